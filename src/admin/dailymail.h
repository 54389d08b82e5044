#pragma once
// The daily report mail's rules, without windows: the four attachments (their flag, file name, the
// window whose grid is exported and the rows it is opened with), the texts, the schedule kept in
// jxc_email.e_date, and the account a mail type sends with. The exporting and sending is the mail
// form's (forms/sendmail.h).

#include "admin/systemsettings.h"
#include "platform/net/smtp.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace jxc::admin {

struct DailyAttachment {
    int flag;          // 0..3: e_fj1..e_fj4
    QString fileName;  // written into the program folder
    QString window;    // the window class that owns the grid
    QString grid;      // the grid's object name in that window
    QString sql;       // the rows; when `dated`, with two bound values: the day's first and last moment
    bool dated = true;
};

// In the order of the flags. "入库统计表 .xls" keeps the blank its receivers know it by.
const std::vector<DailyAttachment>& dailyAttachments();

// d + " 日数据报表", and that followed by "，详见附件。", for the day `d`.
QString dailySubject(const QDate& day);
QString dailyBody(const QDate& day);
// Why a mail of the public mailbox type cannot go on an installation without one.
// The values are named where they are written: the window shows none of them.
inline const QString kNoPublicMailbox =
    QStringLiteral("本机没有设置公共邮箱（registry.ini 中 [Mail] 一节的 PublicHost、PublicSender 和 PublicPassword），"
                   "无法使用公共邮箱发送，请改用自己的邮箱和授权密码。");
// The failure shown by the test mail: "邮件发送失败！", the reason on the next line.
QString mailFailedText(const QString& reason);
// The operation log's note of a daily mail that failed, with the reason.
QString dailyMailFailedNote(const QString& reason);
inline const QString kTestSubject = QStringLiteral("测试邮件");
inline const QString kTestBody = QStringLiteral("测试邮件，没有其他信息了。");

// The stored mail row (MailSettings with the day of the last daily mail).
struct StoredMail {
    MailSettings settings;
    bool send = false;
    QString lastDate;  // e_date
};
StoredMail readStoredMail(db::Connection& c = currentDb());

// Records today as the day of the daily mail, before anything is sent: one attempt a day.
void markDailyMailDay(const QDate& today, db::Connection& c = currentDb());

// The account a mail of these settings is sent with: its own mailbox (type 1: the address logs in
// with the password at the server), or the installation's public mailbox (type 2). Nothing when
// the type cannot send (无, or a public mailbox the installation does not have).
std::optional<net::SmtpAccount> mailAccount(const MailSettings& mail);

}  // namespace jxc::admin
