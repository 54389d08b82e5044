/*
 * Settles the one base folder that the path functions build on, and answers questions about files
 * and folders on disk. The base is worked out anew on each call: the folder set by
 * setProgramDir(), then the environment variable, then the executable's folder, then the current
 * one.
 */
#include "platform/win/programdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

namespace jxc::win {

namespace {
QString& overrideDir()
{
    static QString dir;
    return dir;
}
}  // namespace

QString programDir()
{
    if (!overrideDir().isEmpty()) return overrideDir();
    const QByteArray env = qgetenv("JXC_PROGRAM_DIR");
    if (!env.isEmpty()) return QDir(QString::fromLocal8Bit(env)).absolutePath();
    // applicationDirPath() needs the application object, so a call made before it exists gets the
    // current folder.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

// An empty `dir` drops the override, and programDir() goes back to its other sources.
void setProgramDir(const QString& dir) { overrideDir() = dir.isEmpty() ? QString() : QDir(dir).absolutePath(); }

QString programPath(const QString& relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/'))) rel.remove(0, 1);
    return programDir() + QLatin1Char('/') + rel;
}

QString dataPath(const QString& file) { return programPath(QStringLiteral("data/") + file); }

QString windowsDir() { return programPath(QStringLiteral("windows")); }

bool isReadOnly(const QString& path)
{
    const QFileInfo fi(path);
    // Looks at the owner's write bit alone; a missing file is not read-only.
    return fi.exists() && !(fi.permissions() & QFileDevice::WriteOwner);
}

bool onReadOnlyDisk(const QString& path)
{
    QString at = QFileInfo(path).absoluteFilePath();
    while (!QFileInfo::exists(at)) {
        const QString up = QFileInfo(at).absolutePath();
        // The root is its own parent, so the climb ends here.
        if (up == at) return false;
        at = up;
    }
    struct statvfs disk {};
    return ::statvfs(QFile::encodeName(at).constData(), &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0;
}

bool clearReadOnly(const QString& path)
{
    QFile f(path);
    if (!f.exists()) return false;
    return f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

bool forceDirectories(const QString& dir) { return QDir().mkpath(dir); }

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0))) return false;
    // Stricter than a path check needs: "a..b" is refused too.
    if (name.contains(QLatin1String(".."))) return false;
    return true;
}

}  // namespace jxc::win
