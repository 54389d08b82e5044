#pragma once
// Reading a skin's colours off drawn widgets: contrast as people see it, a control's face, and the
// shipped skins as the program puts them on.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

namespace jxc::test {

double luminance(const QColor& c);
// 1 (the same) to 21 (black on white); text wants 4.5, a control's caption at least 3.
double contrast(const QColor& a, const QColor& b);
// The colour most of the image is painted in: a button's face.
QColor face(const QImage& img);

// The file names of the skins in `dir` ("*.skinres").
QStringList skinFiles(const QString& dir);
// The style sheet of the skin `name` in `dir` ("TheAsphaltWorld" or "TheAsphaltWorld.skinres"),
// completed with the rules every skin shares, as the program applies it; empty when unreadable.
QString skinSheet(const QString& dir, const QString& name);

#ifdef JXC_TEST_SOURCE_DIR
// The same for the skins the program ships.
inline QString shippedSkinDir() { return QStringLiteral(JXC_TEST_SOURCE_DIR "/../assets/skinfiles"); }
inline QStringList shippedSkins() { return skinFiles(shippedSkinDir()); }
inline QString shippedSkinSheet(const QString& name) { return skinSheet(shippedSkinDir(), name); }
#endif

}  // namespace jxc::test
