#include "core/loginstate.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace jxc {

QString adminName;
QString adminRole;
QString loginIP;
QString ztDbName;
QString ztName;
QString dlgFlag;

QString companyName;
QString companyTele;
QString companyContact;
QString companyAddress;
QString companyShortName;
QString companyNote;

std::vector<std::pair<QString, QString>> companyPrintValues()
{
    return {{QStringLiteral("comName"), companyName},
            {QStringLiteral("comTele"), companyTele},
            {QStringLiteral("comLxr"), companyContact},
            {QStringLiteral("comNote"), companyNote},
            {QStringLiteral("comAddress"), companyAddress}};
}

QString localIPAddress()
{
    const auto addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress& a : addresses) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    }
    return {};
}

QString holdOperatorLogin(db::Connection& c, const QString& name)
{
    qint64 id = -1;
    {
        db::Statement st(c, QStringLiteral("select id from jxc_admin where a_name=? order by id"));
        st.bind(1, name);
        if (st.next()) id = st.integer(0);
    }
    if (id < 0 || c.tryHold(id)) return {};
    return QStringLiteral("操作员“%1”已在另一台工作站登录本帐套，同一操作员不能同时在两处登录！\r\n"
                          "请先在那里退出，或换一个操作员登录。")
        .arg(name);
}

}  // namespace jxc
