#pragma once
// Goods pictures: one JPEG per goods code in the program's picture/ folder, plus the camera's
// work file jxc.jpg for an item that has no code yet. No picture is kept in the database.
//
// File names come from goods codes, which are typed: only a plain code (no '/', '\', NUL, not
// "." or "..", no "..") names a picture; for any other code the picture step is skipped.

#include "platform/win/filewrite.h"

#include <QString>

class QImage;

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
// as it is, ".bmp", ".gif" and ".png" are converted; any other extension writes nothing. The
// picture is written whole beside the target and then put in its place, so a failure (a full or
// read-only disk) leaves the old picture as it was and nothing cut. A stale conversion work file
// picture/jxc.bmp is removed for every non-JPEG source.
// Returns whether the picture was written; when it could not be written, `failed` (when given)
// says why. `destination` must be a plain file name.
bool savePic(const QString& source, const QString& destination, win::WriteFailure* failed = nullptr);

// Stores the camera's `image` as picture/<destination>, written whole as savePic writes.
bool savePicture(const QImage& image, const QString& destination, win::WriteFailure* failed = nullptr);

// The note of a goods picture `target` that could not be written, the file named and the cause in
// the shared sentences: after the goods were saved (they stand without it), or of a camera shot.
enum class PictureOf { SavedGoods, CameraShot };
QString pictureNotKeptText(const QString& target, const win::WriteFailure& failed, PictureOf of = PictureOf::SavedGoods);

// Moves picture/<oldCode>.jpg to picture/<newCode>.jpg after a code change. Nothing is moved when
// the old code has no picture, when the new code has one of its own or when a code is not a plain
// file name. Returns why the picture could not be moved (failed() false when it was, or when there
// was nothing to move).
win::WriteFailure renameGoodsPicture(const QString& oldCode, const QString& newCode);
// The note of a picture left under the old code: the goods were saved, the picture file named
// with where it should have gone, the cause in the shared sentences, and how the move is finished
// once the folder takes it: a save of the goods again, or the file chosen by 操作 → 浏览.
QString pictureNotRenamedText(const QString& from, const QString& to, const win::WriteFailure& failed);

// The picture of the goods item saved as `code`, `previous` before the save (the same when its
// code stayed), brought to picture/<code>.jpg: from picture/<previous>.jpg (renameGoodsPicture),
// or from the file where a move that failed at an earlier save of the item left it. A move that
// fails is remembered for the item (while the program runs), so that its next save finishes it.
// Returns why it failed, `from` (when given) getting the file the picture stays in.
win::WriteFailure followGoodsCode(const QString& previous, const QString& code, QString* from = nullptr);
// Forgets a move remembered for the goods item `code`: a picture of its own was stored for it.
void forgetPictureMove(const QString& code);

// A picture file chosen by 浏览 that cannot become a goods picture: it cannot be read (gone, or the
// system user may not read it), or it holds no picture of a kind the program stores (bmp, jpg, png,
// gif) that can be decoded. "" when it can. `when` says what the note follows: the choice itself
// (the file is not taken), or a save (the goods were saved without it).
enum class PictureChoice { Browsing, SavedGoods };
QString pictureSourceProblem(const QString& source, PictureChoice when);

}  // namespace jxc::masterdata
