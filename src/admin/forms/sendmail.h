#pragma once
// The mail form: never shown, it sends the daily report mail (sendmail, run by the main window's
// mail timer) and the settings window's test mail (testmail). The daily mail's attachments are the
// grids of their windows, created through the window registry without being shown; a window that
// is not part of this program yet gives no attachment.
//
// Neither mail shows anything itself: the daily mail is silent whatever happens to the connection
// (today is recorded before it connects, so there is one attempt a day) and writes a failure with
// its reason into the operation log; the test mail tells its caller whether it went, and why not.

#include "admin/dailymail.h"
#include "platform/net/smtp.h"
#include "platform/ui/form.h"

#include <QStringList>

namespace jxc {

class TF_SendMail : public ui::Form {
    Q_OBJECT
public:
    TF_SendMail();
    QString className() const override { return QStringLiteral("TF_SendMail"); }

    // The daily mail when it is due (sets mailDue to "0" whenever it returns).
    void sendmail();
    // The test mail with the values a settings window shows: ok when the server took it, else why not.
    net::SmtpResult testmail(const admin::MailSettings& shown);

    // The files the last sendmail attached (already deleted), in flag order.
    const QStringList& attached() const { return attached_; }

    // Time-outs and extra trust for every mail of the process (tests shorten them).
    static net::SmtpOptions& options();

private:
    QString exportAttachment(const admin::DailyAttachment& a, const QDate& day);
    QStringList attached_;
};

// Installs the daily mail as the main window's mail hook.
void installDailyMail();

}  // namespace jxc
