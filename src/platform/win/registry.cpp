#include "platform/win/registry.h"

#include "platform/app/messages.h"
#include "platform/win/programdir.h"

#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QUrl>

namespace jxc::win {

namespace {
QString iniPath() { return programPath(QStringLiteral("registry.ini")); }

// QSettings treats '/' and '\' in keys as group separators; keep a value name (a file path) whole.
QString encodeName(const QString& name) { return QString::fromLatin1(name.toUtf8().toPercentEncoding()); }
}  // namespace

QString registryRead(const QString& key, const QString& name, bool* found)
{
    QSettings s(iniPath(), QSettings::IniFormat);
    s.beginGroup(encodeName(key));
    const bool has = s.contains(encodeName(name));
    if (found) *found = has;
    return has ? s.value(encodeName(name)).toString() : QString();
}

bool registryWrite(const QString& key, const QString& name, const QString& data)
{
    QSettings s(iniPath(), QSettings::IniFormat);
    s.beginGroup(encodeName(key));
    s.setValue(encodeName(name), data);
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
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
    if (shellOpen(pathOrUrl)) return true;
    ui::showInfo(QStringLiteral("不能打开 %1：\r\n没有找到可以打开它的程序（需要 xdg-open）。").arg(pathOrUrl));
    return false;
}

}  // namespace jxc::win
