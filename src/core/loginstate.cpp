#include "core/loginstate.h"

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

QString localIPAddress()
{
    const auto addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress& a : addresses) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    }
    return {};
}

}  // namespace jxc
