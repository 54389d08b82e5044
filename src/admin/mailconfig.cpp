/*
 * Reads the mail values from the registry section kMailSection afresh on each call, so nothing
 * here is cached except the fixed captions and default hosts. A missing value and a blank one both
 * come out as empty text.
 */
#include "admin/mailconfig.h"

#include "platform/win/registry.h"

namespace jxc::admin {

namespace {

QString setting(const QString& name)
{
    bool found = false;
    const QString v = win::registryRead(kMailSection, name, &found);
    return found ? v.trimmed() : QString();
}

}  // namespace

QString presetSmtpCaption(int index)
{
    static const QString captions[kPresetCount] = {QStringLiteral("163邮箱SMTP(&X)"), QStringLiteral("QQ邮箱SMTP(&Y)"),
                                                   QStringLiteral("新浪邮箱SMTP(&Z)")};
    return index >= 0 && index < kPresetCount ? captions[index] : QString();
}

QString presetSmtpHost(int index)
{
    static const QString hosts[kPresetCount] = {QStringLiteral("smtp.163.com"), QStringLiteral("smtp.qq.com"),
                                                QStringLiteral("smtp.sina.com")};
    if (index < 0 || index >= kPresetCount) return {};
    // The registry names count from 1 and the index from 0: index 2 reads Preset3.
    const QString configured = setting(QStringLiteral("Preset%1").arg(index + 1));
    // setting() has trimmed the value, so one of blanks alone also falls back to the built-in
    // host.
    return configured.isEmpty() ? hosts[index] : configured;
}

PublicMailbox publicMailbox()
{
    // The order must follow the fields of PublicMailbox: sender, host, password.
    return {setting(QStringLiteral("PublicSender")), setting(QStringLiteral("PublicHost")),
            setting(QStringLiteral("PublicPassword"))};
}

net::SmtpSettingNames publicMailboxNames()
{
    const QString where = QStringLiteral("registry.ini 中 [Mail] 一节");
    net::SmtpSettingNames n;
    n.host = where + QStringLiteral("的 PublicHost");
    n.hostAddress = where + QStringLiteral(" PublicHost= 所写");
    n.login = where + QStringLiteral("的 PublicSender 和 PublicPassword");
    n.sender = where + QStringLiteral("的 PublicSender");
    return n;
}

}  // namespace jxc::admin
