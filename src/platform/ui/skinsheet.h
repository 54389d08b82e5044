#pragma once
// What every skin shares, derived from the skin's own colours so that twenty style sheets need not
// repeat it: the drop-down button of combo and date boxes and the step buttons of number boxes are
// flat, set off by a line in the field's border colour, with arrows in the field's text colour;
// check boxes (alone and in grid cells) are framed like the fields, their marks in the text colour;
// scroll bars are flat, on the fields' ground, and so are plain lists the skin leaves alone; a grid's
// corner button is drawn like its column titles; disabled menu items and check boxes are set off
// from enabled ones.
// A style sheet that gives these buttons a border cannot fall back to the platform's arrows, and it
// cannot draw a triangle, so the arrows and marks are drawn once per colour and held in memory as
// resources of the program: never written to a disk.

#include <QColor>
#include <QString>

namespace jxc::ui {

// `sheet` with the shared rules appended. The colours come from the sheet's rule for QComboBox
// ("color:" and "border: …px solid …"); a sheet that styles no combo box comes back unchanged.
QString completeSkinSheet(const QString& sheet);

// A colour's relative luminance (0 black to 1 white) and the contrast ratio of two colours (1 to 21,
// either order): what the sheet and the grid's strips judge a text readable on its ground by.
double relLuminance(const QColor& c);
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace jxc::ui
