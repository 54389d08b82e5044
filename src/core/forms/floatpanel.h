#pragma once
// The floating panels of the windows: a framed panel over the window's controls (a partner or
// class list, a picker) dropped under the box it serves and kept inside its window.

class QFrame;
class QWidget;

namespace jxc {

// Framed and painted in the skin's dialog colours, so that the controls below do not show through.
void styleFloatPanel(QFrame* panel);

// Places `panel` (a child of the window it floats over) 2 pixels under `box`, `width` wide and
// `xShift` pixels left of the box, at least 10 pixels inside the window's sides, as high as the
// window leaves below it less 10 pixels, within `minHeight` and `maxHeight`; and raises it.
void placeFloatPanel(QWidget* panel, const QWidget* box, int width, int xShift, int minHeight, int maxHeight);

}  // namespace jxc
