/*
 * Keeps string values in one INI file that is loaded afresh on every call, so a value written by
 * another instance is seen at the next read. A write loads, changes and saves the whole file under
 * a lock. The rest hands files and addresses to the desktop.
 */
#include "platform/win/registry.h"

#include "platform/app/messages.h"
#include "platform/win/inifile.h"
#include "platform/win/programdir.h"

#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QUrl>

namespace jxc::win {

namespace {
QString iniPath() { return programPath(QStringLiteral("registry.ini")); }
}  // namespace

QString registryRead(const QString& key, const QString& name, bool* found)
{
    IniFile ini;
    // An unreadable file looks to the caller like a missing value.
    if (!ini.load(iniPath())) {
        if (found) *found = false;
        return {};
    }
    return ini.value(key, name, found);
}

bool registryWrite(const QString& key, const QString& name, const QString& data)
{
    // Several instances may start together; the lock keeps one from dropping another's value.
    QLockFile lock(iniPath() + QStringLiteral(".lock"));
    if (!lock.tryLock(5000)) return false;
    IniFile ini;
    // Loaded only once the lock is held. Going on after a failed load would save a file holding
    // just this one value.
    if (!ini.load(iniPath())) return false;
    ini.setValue(key, name, data);
    return ini.save(iniPath());
}

bool shellOpen(const QString& pathOrUrl)
{
    const QUrl url = QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl) : QUrl(pathOrUrl);
    // QDesktopServices lives in QtGui; the engine stays widget-free, so ask xdg-open directly.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString()});
}

bool openPage(const QString& pathOrUrl)
{
    const bool local = !pathOrUrl.contains(QLatin1String("://"));
    if (local && !QFileInfo::exists(pathOrUrl)) {
        ui::showInfo(QStringLiteral("找不到页面 %1！").arg(pathOrUrl));
        return false;
    }
    // True means that xdg-open was started, not that the page was shown.
    if (shellOpen(pathOrUrl)) return true;
    ui::showInfo(QStringLiteral("不能打开 %1：\r\n没有找到可以打开它的程序（需要 xdg-open）。").arg(pathOrUrl));
    return false;
}

}  // namespace jxc::win
