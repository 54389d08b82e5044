#include "core/serverconfig.h"

#include "platform/db/dberror.h"
#include "platform/win/programdir.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace jxc {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

bool readServerConfig(const QString& path, db::ServerConfig* server, QString* error)
{
    if (!QFileInfo::exists(path)) {
        if (error) *error = QStringLiteral("找不到数据库服务器设置文件 %1").arg(path);
        return false;
    }
    QSettings ini(path, QSettings::IniFormat);
    db::ServerConfig s;
    s.host = ini.value(QStringLiteral("server/host")).toString().trimmed();
    bool portOk = true;
    const QString port = ini.value(QStringLiteral("server/port")).toString().trimmed();
    if (!port.isEmpty()) s.port = port.toInt(&portOk);
    s.user = ini.value(QStringLiteral("server/user")).toString().trimmed();
    s.prefix = ini.value(QStringLiteral("server/prefix")).toString().trimmed();
    s.password = ini.value(QStringLiteral("server/password")).toString();
    if (ini.status() != QSettings::NoError || s.host.isEmpty() || !portOk || s.port <= 0 || s.port > 65535) {
        if (error) *error = QStringLiteral("数据库服务器设置文件 %1 无效：需要 host，port 须为端口号").arg(path);
        return false;
    }
    // A password is kept from other users of the machine.
    if (!s.password.isEmpty() && (QFile::permissions(path) & ~(kOwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)))
        QFile::setPermissions(path, kOwnerOnly);
    *server = s;
    return true;
}

bool loadServerConfig(QString* error)
{
    const QString path = win::dataPath(QStringLiteral("server.ini"));
    if (!QFileInfo::exists(path)) {
        db::setServer(std::nullopt);
        return true;
    }
    db::ServerConfig s;
    if (!readServerConfig(path, &s, error)) return false;
    db::setServer(s);
    try {
        db::pingServer(s);
    } catch (const db::DbError& e) {
        db::setServer(std::nullopt);
        if (error) *error = e.message();
        return false;
    }
    return true;
}

bool writeServerConfig(const QString& path, const db::ServerConfig& server)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.setPermissions(kOwnerOnly);
    f.close();
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(QStringLiteral("server/host"), server.host);
    ini.setValue(QStringLiteral("server/port"), server.port);
    ini.setValue(QStringLiteral("server/user"), server.user);
    ini.setValue(QStringLiteral("server/prefix"), server.prefix);
    if (!server.password.isEmpty()) ini.setValue(QStringLiteral("server/password"), server.password);
    ini.sync();
    return ini.status() == QSettings::NoError && QFile::setPermissions(path, kOwnerOnly);
}

}  // namespace jxc
