/*
 * Stores each goods picture as a JPEG file named after the goods code and keeps that file with the
 * item when its code changes. savePic and savePicture both end in putInPlace, which makes the
 * folder and writes the file. followGoodsCode calls renameGoodsPicture and remembers a failed move
 * in a map held in memory, so that the item's next save tries again; forgetPictureMove drops that
 * memory. The text functions turn failures into notes for the operator.
 */
#include "masterdata/goodspicture.h"

#include "platform/win/programdir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <map>

namespace jxc::masterdata {

QString pictureDir() { return win::programPath(QStringLiteral("picture")); }

QString goodsPicturePath(const QString& code)
{
    // An empty path means "no picture" to callers; building one from a code with separators could
    // point outside the folder.
    if (!win::isPlainFileName(code)) return {};
    return pictureDir() + QLatin1Char('/') + code + QStringLiteral(".jpg");
}

QString cameraWorkPath() { return pictureDir() + QLatin1Char('/') + kCameraWorkName + QStringLiteral(".jpg"); }

namespace {

// The JPEG of `image` as the program stores goods pictures; empty when it cannot be made.
QByteArray jpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    // The conversion drops any alpha channel, which JPEG cannot hold. Each failure gives empty
    // bytes, which putInPlace turns into false.
    if (image.isNull() || !out.open(QIODevice::WriteOnly) ||
        !image.convertToFormat(QImage::Format_RGB32).save(&out, "JPEG", 90))
        return {};
    return bytes;
}

// Puts `bytes` whole in the place of picture/<destination>; a failure said as of the program's own
// folder, which the clerk did not choose.
bool putInPlace(QByteArray bytes, const QString& destination, win::WriteFailure* failed)
{
    // Nothing to write is not a write failure: `failed` stays untouched, so callers have to look
    // at the return value too.
    if (bytes.isEmpty()) return false;
    win::WriteFailure why;
    if (!win::forceDirectories(pictureDir())) why = win::whyNotWritable(win::ownFolder(pictureDir()));
    else why = win::saveWhole(pictureDir() + QLatin1Char('/') + destination, std::move(bytes));
    if (!why.failed()) return true;
    why.place = win::ownFolder(why.place.folder);
    if (failed) *failed = why;
    return false;
}

}  // namespace

bool savePic(const QString& source, const QString& destination, win::WriteFailure* failed)
{
    if (!win::isPlainFileName(destination)) return false;
    // Lower-cased, so "A.JPG" counts as jpg; "jpeg" is not in the list and is refused.
    const QString ext = QFileInfo(source).suffix().toLower();
    if (ext == u"jpg") {
        QFile in(source);
        // The bytes are copied without decoding, so a JPEG loses no quality by being compressed
        // again.
        return in.open(QIODevice::ReadOnly) && putInPlace(in.readAll(), destination, failed);
    }
    if (ext != u"bmp" && ext != u"gif" && ext != u"png") return false;
    // Loaded completely before the next line removes jxc.bmp, so the order also holds when the
    // source is that very file. An undecodable source gives a null image and ends in false.
    const QImage image(source);
    QFile::remove(pictureDir() + QStringLiteral("/jxc.bmp"));
    return putInPlace(jpegOf(image), destination, failed);
}

bool savePicture(const QImage& image, const QString& destination, win::WriteFailure* failed)
{
    return win::isPlainFileName(destination) && putInPlace(jpegOf(image), destination, failed);
}

QString pictureNotKeptText(const QString& target, const win::WriteFailure& failed, PictureOf of)
{
    const QString file = QDir::toNativeSeparators(target);
    const QString head = of == PictureOf::SavedGoods ? QStringLiteral("商品已保存，但商品图片 %1 没有保存。").arg(file)
                                                     : QStringLiteral("拍摄的商品图片 %1 没有保存。").arg(file);
    return win::writeFailureMessage(head, failed);
}

win::WriteFailure renameGoodsPicture(const QString& oldCode, const QString& newCode)
{
    const QString from = goodsPicturePath(oldCode);
    const QString to = goodsPicturePath(newCode);
    // All these cases return an empty failure, the same as a successful move. Testing the target
    // first matters: QFile::rename refuses an existing target, and that would be reported as an
    // error although the new code simply has its own picture.
    if (from.isEmpty() || to.isEmpty() || from == to || !QFile::exists(from) || QFile::exists(to)) return {};
    QFile file(from);
    if (file.rename(to)) return {};
    // Qt keeps the system's error number to itself: the folder is asked why (no right, a disk that
    // only reads, no room); a cause it cannot find is said in the library's words.
    win::WriteFailure why = win::whyNotWritable(win::ownFolder(pictureDir()));
    // The folder shows no cause, so Qt's own error text is used and the result still counts as
    // failed.
    if (!why.failed()) why = {win::WriteFault::Other, win::ownFolder(pictureDir()), file.errorString()};
    why.place = win::ownFolder(pictureDir());
    return why;
}

QString pictureNotRenamedText(const QString& from, const QString& to, const win::WriteFailure& failed)
{
    const QString head = QStringLiteral("商品已保存，但商品图片 %1 没有改为新编号的 %2，该商品暂时没有图片。")
                             .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to));
    // Two ways are named because the remembered move ends with the program: until then another
    // save finishes it, afterwards the file has to be chosen by hand.
    return win::writeFailureMessage(head, failed) +
           QStringLiteral("\r\n\r\n图片文件夹可以写入以后，在“修改商品”中再保存一次这个商品，图片就会改为新编号的；"
                          "如果本程序在那之前退出过，请在“修改商品”中用商品图片的“操作 → 浏览”选择图片文件 %1 后保存。")
               .arg(QDir::toNativeSeparators(from));
}

namespace {

// Goods code -> the code whose picture file still holds its picture, after a move that failed.
std::map<QString, QString>& picturesLeftBehind()
{
    // Created at first use and shared by all callers until the program exits.
    static std::map<QString, QString> left;
    return left;
}

}  // namespace

win::WriteFailure followGoodsCode(const QString& previous, const QString& code, QString* from)
{
    std::map<QString, QString>& left = picturesLeftBehind();
    QString source = previous;
    // If A to B failed, left[B] is A. Saving again as B retries A to B; changing B to C moves A
    // straight to C. The old entry is erased first and, if the move fails again, stored under the
    // new code, so no entry stays under a code the item has given up.
    if (const auto it = left.find(previous); it != left.end()) {
        source = it->second;
        left.erase(it);
    }
    const win::WriteFailure moved = renameGoodsPicture(source, code);
    if (moved.failed()) left[code] = source;
    // Set after a success as well, when the file is no longer there; it tells where the picture is
    // only if the move failed.
    if (from) *from = goodsPicturePath(source);
    return moved;
}

// Erasing a code that has no entry does nothing, so this may be called after any stored picture.
void forgetPictureMove(const QString& code) { picturesLeftBehind().erase(code); }

QString pictureSourceProblem(const QString& source, PictureChoice when)
{
    const QString head = when == PictureChoice::Browsing ? QStringLiteral("所选的文件不能作为商品图片。")
                                                         : QStringLiteral("商品已保存，但商品图片没有保存。");
    const QString file = QDir::toNativeSeparators(source);
    QFile in(source);
    // Opened first, so that a missing or forbidden file gets its own message and is not called a
    // damaged picture.
    if (!in.open(QIODevice::ReadOnly))
        return head + QStringLiteral("\r\n\r\n图片文件 %1 不能读取。请确认文件还在，并且本工作站的系统用户 %2 "
                                     "有读取它的权限，再重新选择图片。（%3）")
                          .arg(file, win::systemUser(), in.errorString());
    const QString ext = QFileInfo(source).suffix().toLower();
    const bool known = ext == u"jpg" || ext == u"bmp" || ext == u"gif" || ext == u"png";
    QImageReader reader(&in);
    // The extensions are those savePic accepts. canRead only looks at the start of the data, so
    // read() decodes the image to catch files damaged further on.
    if (!known || !reader.canRead() || reader.read().isNull())
        return head + QStringLiteral("\r\n\r\n文件 %1 不是完好的 bmp、jpg、png 或 gif 图片，读不出其中的图像。"
                                     "请另选一个图片文件。")
                          .arg(file);
    return {};
}

}  // namespace jxc::masterdata
