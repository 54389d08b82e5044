#include "core/serverconfig.h"

#include "platform/db/dberror.h"
#include "platform/win/programdir.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <map>

namespace jxc {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

const QStringList& knownKeys()
{
    static const QStringList keys{QStringLiteral("host"), QStringLiteral("port"), QStringLiteral("user"),
                                  QStringLiteral("prefix"), QStringLiteral("password")};
    return keys;
}

// A value as written: an unquoted comma makes the reader split it into a list, which a password
// may well hold.
QString iniText(const QVariant& v)
{
    return v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString();
}

}  // namespace

bool readServerConfig(const QString& path, db::ServerConfig* server, QString* error)
{
    if (!QFileInfo::exists(path)) {
        if (error) *error = QStringLiteral("找不到数据库服务器设置文件 %1").arg(path);
        return false;
    }
    const QString invalid = QStringLiteral("数据库服务器设置文件 %1 无效：").arg(path);
    const auto refuse = [&](const QString& why) {
        if (error) *error = invalid + why;
        return false;
    };
    QSettings ini(path, QSettings::IniFormat);
    const QStringList keys = ini.allKeys();
    if (ini.status() != QSettings::NoError)
        return refuse(ini.status() == QSettings::AccessError ? QStringLiteral("文件不能读取，请检查它的权限。")
                                                             : QStringLiteral("文件的格式有误。"));
    // Every setting of the file is one the program reads: a misspelt section or key would
    // otherwise be passed over, and the server named by what is left (port 5432 for a "prot=").
    // Section and key are read in any case, as the system's own settings files are.
    std::map<QString, QString> values;
    for (const QString& key : keys) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : key.left(slash);
        const QString name = key.mid(slash + 1);
        if (slash < 0)
            return refuse(QStringLiteral("设置 %1= 不在 [server] 节中，请在它前面加一行 [server]。").arg(name));
        if (section.compare(QLatin1String("server"), Qt::CaseInsensitive) != 0)
            return refuse(QStringLiteral("不认识的节 [%1]，服务器的设置要写在 [server] 节中。").arg(section));
        if (!knownKeys().contains(name, Qt::CaseInsensitive))
            return refuse(QStringLiteral("[server] 节中有不认识的设置 %1=，能用的设置是 %2。")
                              .arg(name, knownKeys().join(QStringLiteral("、"))));
        values[name.toLower()] = iniText(ini.value(key));
    }
    db::ServerConfig s;
    s.host = values[QStringLiteral("host")].trimmed();
    const QString port = values[QStringLiteral("port")].trimmed();
    s.user = values[QStringLiteral("user")].trimmed();
    s.prefix = values[QStringLiteral("prefix")].trimmed();
    s.password = values[QStringLiteral("password")];
    if (s.host.isEmpty()) return refuse(QStringLiteral("[server] 节中需要 host=（数据库服务器的名称或地址）。"));
    if (!port.isEmpty()) {
        bool portOk = false;
        s.port = port.toInt(&portOk);
        if (!portOk || s.port <= 0 || s.port > 65535)
            return refuse(QStringLiteral("port=%1 不是端口号（1～65535 之间的整数）。").arg(port));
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
        db::setServerSettingsReader({});
        return true;
    }
    db::ServerConfig s;
    if (!readServerConfig(path, &s, error)) return false;
    db::setServer(s);
    // A password fixed in the file while the program runs counts from the next connection on.
    db::setServerSettingsReader([path]() -> std::optional<db::ServerConfig> {
        db::ServerConfig now;
        if (!readServerConfig(path, &now, nullptr)) return std::nullopt;
        return now;
    });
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
