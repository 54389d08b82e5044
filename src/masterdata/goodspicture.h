#pragma once
// Goods pictures: one JPEG per goods code in the program's picture/ folder, plus the camera's
// work file jxc.jpg for an item that has no code yet. No picture is kept in the database.
//
// File names come from goods codes, which are typed: only a plain code (no '/', '\', NUL, not
// "." or "..", no "..") names a picture; for any other code the picture step is skipped.

#include <QString>

namespace jxc::masterdata {

// The camera's work file name (without ".jpg") used while a goods item has no code.
inline const QString kCameraWorkName = QStringLiteral("jxc");

// picture/ in the program folder.
QString pictureDir();
// picture/<code>.jpg, or "" when the code is not a plain file name.
QString goodsPicturePath(const QString& code);
// picture/jxc.jpg
QString cameraWorkPath();

// Stores the picture file `source` as picture/<destination> (a JPEG): a ".jpg" source is copied
// as it is, ".bmp", ".gif" and ".png" are converted; any other extension writes nothing. The file
// is written beside the target first and then moved over it, so a failure leaves the old picture.
// A stale conversion work file picture/jxc.bmp is removed for every non-JPEG source.
// Returns whether the picture was written. `destination` must be a plain file name.
bool savePic(const QString& source, const QString& destination);

}  // namespace jxc::masterdata
