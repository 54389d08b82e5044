#include "masterdata/goodspicture.h"

#include "platform/win/programdir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace jxc::masterdata {

QString pictureDir() { return win::programPath(QStringLiteral("picture")); }

QString goodsPicturePath(const QString& code)
{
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
    if (image.isNull() || !out.open(QIODevice::WriteOnly) ||
        !image.convertToFormat(QImage::Format_RGB32).save(&out, "JPEG", 90))
        return {};
    return bytes;
}

// Puts `bytes` whole in the place of picture/<destination>; a failure said as of the program's own
// folder, which the clerk did not choose.
bool putInPlace(QByteArray bytes, const QString& destination, win::WriteFailure* failed)
{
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
    const QString ext = QFileInfo(source).suffix().toLower();
    if (ext == u"jpg") {
        QFile in(source);
        return in.open(QIODevice::ReadOnly) && putInPlace(in.readAll(), destination, failed);
    }
    if (ext != u"bmp" && ext != u"gif" && ext != u"png") return false;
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

}  // namespace jxc::masterdata
