#pragma once
// The installation's mail values: the hosts behind the three server presets of the settings
// window, and the public mailbox that mail type 使用公共邮箱发送 sends from. Both live in the
// program folder's registry.ini (section "Mail"), never in the program: without a public mailbox
// there, that mail type cannot send.

#include "platform/net/smtp.h"

#include <QString>

namespace jxc::admin {

// The presets "163邮箱SMTP(&X)", "QQ邮箱SMTP(&Y)", "新浪邮箱SMTP(&Z)" (index 0..2): their captions
// and hosts (registry.ini Mail/Preset1..3 replace the usual host names).
QString presetSmtpCaption(int index);
QString presetSmtpHost(int index);
constexpr int kPresetCount = 3;

struct PublicMailbox {
    QString sender;    // Mail/PublicSender
    QString host;      // Mail/PublicHost, "host" or "host:port"
    QString password;  // Mail/PublicPassword
    bool configured() const { return !sender.isEmpty() && !host.isEmpty() && !password.isEmpty(); }
};
PublicMailbox publicMailbox();
// How a send's failure names the public mailbox's values: registry.ini [Mail] PublicHost,
// PublicSender and PublicPassword, which the settings window does not show.
net::SmtpSettingNames publicMailboxNames();

inline const QString kMailSection = QStringLiteral("Mail");

}  // namespace jxc::admin
