#pragma once
// Who a network client was talking to, as the texts of its failures name it.

#include <QString>

namespace jxc::net {

struct Peer {
    QString name = QStringLiteral("服务器");   // "邮件服务器", "支付网关"
    QString address;                         // as shown: "smtp.163.com:25"; empty: taken from the address used
    QString written;                         // the address as it stands in its setting; empty: the address used
    QString setting = QStringLiteral("服务器"); // where its address is set: "SMTP邮件服务器"
    QString guarded = QStringLiteral("数据");   // what is kept back from a connection that cannot be trusted
    QString caSetting;                       // where an extra CA file is named; empty: nowhere the user sets
    QString secureKind = QStringLiteral("加密（https）服务");  // what an encrypted server of its kind is
    // What to do first when a request went out and no answer told how it ended, for a server whose
    // requests must not simply be sent again (a charge may have gone through); empty: a request
    // that may be sent again, and the advice is to retry.
    QString unsureAdvice;
};

}  // namespace jxc::net
