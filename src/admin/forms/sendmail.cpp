#include "admin/forms/sendmail.h"

#include "admin/dailymail.h"
#include "core/forms/mainform.h"
#include "core/oplog.h"
#include "core/settings.h"
#include "core/windowregistry.h"
#include "platform/app/progress.h"
#include "platform/db/query.h"
#include "platform/format/datetime.h"
#include "platform/grid/dbgrid.h"
#include "platform/win/programdir.h"

#include <QFile>

namespace jxc {

TF_SendMail::TF_SendMail()
{
    setObjectName(QStringLiteral("F_SendMail"));
    setWindowTitle(QStringLiteral("发送邮件"));
}

namespace {
// A mail waits on the server up to its time-outs: sent on a worker, while the program stays
// painted, its clock runs and the step's window says what it waits for.
net::SmtpResult sendAside(const QString& step, const net::SmtpAccount& account, const net::MailMessage& m,
                          const net::SmtpOptions& options)
{
    progress::Step s(step);
    net::SmtpResult sent;
    progress::runAside(s, [&] { sent = net::sendMail(account, m, options); });
    return sent;
}
}  // namespace

net::SmtpOptions& TF_SendMail::options()
{
    static net::SmtpOptions o;
    return o;
}

QString TF_SendMail::exportAttachment(const admin::DailyAttachment& a, const QDate& day)
{
    const WindowFactory* factory = findWindow(a.window);
    if (!factory) return {};
    ui::Form* window = factory->instance();
    auto* grid = window ? window->findChild<grid::DBGrid*>(a.grid) : nullptr;
    if (!grid || !grid->query()) return {};
    db::Query* q = grid->query();
    // The window may be open with rows of its own (the timer runs while other windows are open):
    // they come back after the export.
    const bool wasOpen = q->isOpen();
    const QString ownSql = q->sql();
    const db::Params ownParams = q->params();
    // A list read on demand comes back read so, whole rows and not only its keys.
    const bool onDemand = q->isOnDemand();
    const db::Query::OnDemand ownList = q->onDemandSpec();
    const QString d = fmt::dateText(day);
    // Never shown, the window has not given its columns their patterns; which columns the
    // workbook holds stays the mail's own.
    window->applyColumnFormats();
    q->open(a.sql, a.dated ? db::Params{d, d + QStringLiteral(" 23:59:59")} : db::Params{});
    const QString path = win::programPath(a.fileName);
    grid->exportToFile(path);
    if (wasOpen && onDemand) q->openOnDemand(ownList);
    else if (wasOpen) q->open(ownSql, ownParams);
    else q->close();
    return path;
}

void TF_SendMail::sendmail()
{
    attached_.clear();
    const QDate today = fmt::today();
    const admin::StoredMail stored = admin::readStoredMail();
    if (stored.lastDate == fmt::dateText(today) || !stored.send) {
        mailDue = QStringLiteral("0");
        return;
    }
    const std::optional<net::SmtpAccount> account = admin::mailAccount(stored.settings);
    const QDate day = today.addDays(-1);

    // The workbooks go whatever happens next; one that was written before an export failed too.
    struct Cleanup {
        QStringList* files;
        ~Cleanup()
        {
            for (const QString& f : *files) QFile::remove(f);
        }
    } cleanup{&attached_};
    if (account) {
        for (const admin::DailyAttachment& a : admin::dailyAttachments()) {
            if (!stored.settings.attach[a.flag]) continue;
            const QString path = exportAttachment(a, day);
            if (!path.isEmpty()) attached_ << path;
        }
    }
    admin::markDailyMailDay(today);
    mailDue = QStringLiteral("0");
    if (!account) {
        writeLog(admin::dailyMailFailedNote(admin::kNoPublicMailbox));
        return;
    }

    net::MailMessage m;
    m.to = stored.settings.email;
    m.subject = admin::dailySubject(day);
    m.text = admin::dailyBody(day);
    for (const QString& f : attached_) m.attachments << net::MailAttachment{f, {}};
    // A failure is not shown: the mail runs from a timer, and today is already recorded. The log
    // keeps why, for whoever wonders where yesterday's figures went.
    const net::SmtpResult sent = sendAside(QStringLiteral("正在发送每日报表邮件…"), *account, m, options());
    if (!sent.ok) writeLog(admin::dailyMailFailedNote(sent.error));
}

net::SmtpResult TF_SendMail::testmail(const admin::MailSettings& shown)
{
    const std::optional<net::SmtpAccount> account = admin::mailAccount(shown);
    if (!account) return {false, admin::kNoPublicMailbox};
    net::MailMessage m;
    m.to = shown.email.trimmed();
    m.subject = admin::kTestSubject;
    m.text = admin::kTestBody;
    return sendAside(QStringLiteral("正在发送测试邮件…"), *account, m, options());
}

void installDailyMail()
{
    TF_MainForm::sendMailHook() = [] {
        TF_SendMail mail;
        mail.sendmail();
    };
}

}  // namespace jxc
