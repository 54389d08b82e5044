#include "masterdata/goodspicture.h"

#include "platform/win/programdir.h"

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

bool savePic(const QString& source, const QString& destination)
{
    if (!win::isPlainFileName(destination)) return false;
    const QString ext = QFileInfo(source).suffix().toLower();
    const bool jpeg = ext == u"jpg";
    if (!jpeg && ext != u"bmp" && ext != u"gif" && ext != u"png") return false;
    if (!win::forceDirectories(pictureDir())) return false;

    const QString target = pictureDir() + QLatin1Char('/') + destination;
    const QString work = target + QStringLiteral(".part");
    QFile::remove(work);
    bool written = false;
    if (jpeg) {
        written = QFile::copy(source, work);
    } else {
        QImage image(source);
        written = !image.isNull() && image.convertToFormat(QImage::Format_RGB32).save(work, "JPEG", 90);
        QFile::remove(pictureDir() + QStringLiteral("/jxc.bmp"));
    }
    if (!written) {
        QFile::remove(work);
        return false;
    }
    QFile::remove(target);
    return QFile::rename(work, target);
}

}  // namespace jxc::masterdata
