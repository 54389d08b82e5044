// The daily report mail and the test mail against the tests' own mail server: the schedule, the
// texts, the attachments read back from the mail, the rows of the attachments' queries, and every
// failure of the connection ending quietly with one attempt a day.

#include "admin/dailymail.h"
#include "admin/forms/adminwindows.h"
#include "admin/forms/sendmail.h"
#include "admin/mailconfig.h"

#include "core/forms/mainform.h"
#include "core/settings.h"
#include "core/windowregistry.h"
#include "docframe/forms/docwindow.h"
#include "docframe/forms/querytab.h"
#include "platform/db/query.h"
#include "platform/excel/workbookreader.h"
#include "platform/excel/workbookwriter.h"
#include "platform/format/datetime.h"
#include "platform/grid/dbgrid.h"
#include "platform/win/programdir.h"
#include "platform/win/registry.h"
#include "reports/forms/reportswindows.h"
#include "sales/forms/saleswindows.h"
#include "support/posting/postingfixture.h"
#include "support/tls/smtpserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// A window of the tests stands in for the inbound statistics under its class name: a grid named as
// the mail looks for it, with the statistics' columns, so that these tests see the mail's own work.
class InboundStandIn : public ui::Form {
public:
    // Builds the grid on the database that is current at this moment, so an instance must not be
    // carried over into another test; the fixture's TearDown frees it.
    InboundStandIn()
    {
        auto* lay = new QVBoxLayout(this);
        auto* g = new grid::DBGrid(this);
        // The mail finds the grid by this object name.
        g->setObjectName(QStringLiteral("cxGrid1"));
        query.setConnection(&currentDb());
        g->setQuery(&query);
        // The captions become the headings of the exported sheet, and cellsOf looks columns up by
        // them. They are Chinese and need UTF-8, while the field names are plain ASCII.
        for (const auto& [field, caption] : std::vector<std::pair<const char*, const char*>>{
                 {"gl_djh", "单据号"}, {"gl_kdrq", "入库日期"}, {"ghs_name", "相关单位"}, {"g_sn", "商品编号"},
                 {"g_name", "商品名称"}, {"gl_dj", "单价"}, {"gl_sl", "数量"}, {"gl_zje", "总金额"}})
            g->addColumn(QString::fromLatin1(field), QString::fromUtf8(caption));
        lay->addWidget(g);
    }
    QString className() const override { return QStringLiteral("TF_Rktj"); }
    db::Query query;
};
// The holder behind the factory registered in SetUp: get() hands out the window and free() drops
// it.
ui::FormInstance<InboundStandIn> F_InboundStandIn;

// Fixes the clock, the registered windows and the mail options, so that a test needs just a
// server, configure() and some ledger rows before it calls sendmail().
class DailyMail : public test::PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // Yesterday is therefore 2024-07-09, the day whose rows the mail must report.
        fmt::setClock([] { return QDateTime(QDate(2024, 7, 10), QTime(9, 30)); });
        registerAdminWindows();
        registerReportsWindows();
        registerSalesWindows();
        // Has to follow registerReportsWindows(), so that this entry is the one found under the
        // name TF_Rktj.
        registerWindow(QStringLiteral("TF_Rktj"), {[] { return static_cast<ui::Form*>(F_InboundStandIn.get()); },
                                                   [] { F_InboundStandIn.free(); }});
        // options() returns a reference to shared state, so the changes below would leak into
        // later tests without this copy.
        saved_ = TF_SendMail::options();
        // Short limits keep the case of a server that does not answer down to seconds.
        TF_SendMail::options().connectTimeoutMs = 2000;
        TF_SendMail::options().totalTimeoutMs = 3000;
        // Lets the client accept the test server's certificate during its encrypted login.
        TF_SendMail::options().extraCaFile = test::FakeSmtpServer::caFile();
        addGoods(QStringLiteral("G1"));
    }
    // Undoes SetUp in reverse: the window goes while its database still exists, the registry
    // entries of the reports come back, then the options, and the base class comes last.
    void TearDown() override
    {
        unregisterWindow(QStringLiteral("TF_Rktj"));
        F_InboundStandIn.free();
        registerReportsWindows();
        TF_SendMail::options() = saved_;
        PostingTest::TearDown();
    }

    // Makes a mail due with exactly one attachment, by default the inbound statistics. Calling it
    // again makes the mail due once more on the same day, because it sets the last date back.
    void configure(const QString& server, int type = admin::MailOwn, const QString& fj = QStringLiteral("e_fj3"))
    {
        // The last mail is dated 2024-07-08, two days before the fixed clock. All four attachment
        // switches are cleared so that nothing from an earlier call remains.
        c().exec(QStringLiteral("update jxc_email set e_send=1,e_lx=?,e_email='manager@example.org',e_smtp=?,"
                                "e_sqpwd='Auth16LettersPwd',e_fj1=0,e_fj2=0,e_fj3=0,e_fj4=0,e_date='2024-07-08'"),
                 {type, server});
        // A column name cannot be bound as a parameter, so it is put into the text; it comes from
        // the tests themselves.
        c().exec(QStringLiteral("update jxc_email set %1=1").arg(fj));
        // Comes last because mailDue is worked out from the stored row.
        loadSettings();
    }
    // Adds one ledger row of any kind, not just receipts: the flag decides whether it counts as
    // inbound, such as cj and sc, or outbound, such as xs and ly. The number and the partner's
    // name are filled in afterwards through the row's id.
    void receipt(const QString& number, const QString& date, const QString& flag = QStringLiteral("cj"))
    {
        const qint64 id = addLedger(QStringLiteral("G1"), date, flag, 2, 20, 10);
        c().exec(QStringLiteral("update jxc_goodslist set gl_djh=?, ghs_name='华东五金' where id=?"), {number, id});
    }
    // The stored day of the last attempt, successful or not.
    QString lastDate() { return text(QStringLiteral("select e_date from jxc_email")); }
    // The first column of a sheet that a mail carried, read back as a user's workbook program would.
    static QStringList cellsOf(const QByteArray& workbook, const QString& column)
    {
        // The reader works on a file, so the attachment is written to a folder that disappears
        // with this object.
        QTemporaryDir d;
        const QString path = d.filePath(QStringLiteral("sheet.xls"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(workbook);
        f.close();
        const excel::SheetData s = excel::readSheet(path, excel::sheetNames(path).value(0));
        // A missing column gives -1 and then one empty string per row, so the comparison fails on
        // visible blanks instead of reading out of range.
        const int col = static_cast<int>(s.columns.indexOf(column));
        QStringList out;
        for (const auto& row : s.rows) out << (col >= 0 ? row[col].toString() : QString());
        return out;
    }
    // The same above the footer row that ends the export of a grid showing a footer.
    static QStringList cellsAboveFooter(const QByteArray& workbook, const QString& column)
    {
        QStringList out = cellsOf(workbook, column);
        // Reports an empty sheet as a failure of its own, and the test below keeps removeLast()
        // away from an empty list.
        EXPECT_FALSE(out.isEmpty());
        if (!out.isEmpty()) out.removeLast();
        return out;
    }
    // Workbooks left in the program folder. The tests expect none after a mail, whether it was
    // sent or failed.
    static QStringList programFolderWorkbooks()
    {
        return QDir(win::programDir()).entryList({QStringLiteral("*.xls")}, QDir::Files);
    }

    net::SmtpOptions saved_;
};

TEST_F(DailyMail, MailsYesterdaysInboundStatisticsOnce)
{
    test::FakeSmtpServer server;
    configure(server.hostPort());
    // Confirms the starting point: without a due mail the rest would test nothing.
    EXPECT_EQ(mailDue, QStringLiteral("1"));
    // Five rows around the limits of 9 July. The two inbound ones of that day belong in the sheet;
    // one row is a day late, one is a single second early, and the last is a sale.
    receipt(QStringLiteral("CJ24070910001"), QStringLiteral("2024-07-09"));
    receipt(QStringLiteral("SC24070910001"), QStringLiteral("2024-07-09 21:15:00"), QStringLiteral("sc"));
    receipt(QStringLiteral("CJ24071010001"), QStringLiteral("2024-07-10"));
    receipt(QStringLiteral("CJ24070810001"), QStringLiteral("2024-07-08 23:59:59"));
    receipt(QStringLiteral("XS24070910001"), QStringLiteral("2024-07-09"), QStringLiteral("xs"));

    // As the main window's mail timer runs it.
    ASSERT_TRUE(static_cast<bool>(TF_MainForm::sendMailHook()));
    // Goes through the hook rather than calling sendmail() directly, which also proves that the
    // admin windows' registration installed it.
    TF_MainForm::sendMailHook()();

    const auto mails = server.mails();
    // A fatal check, since the lines below index the first mail.
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].from, QByteArray("manager@example.org"));
    // With an own mailbox the configured address is sender, recipient and login name at once.
    EXPECT_EQ(mails[0].to, QByteArrayList{"manager@example.org"});
    EXPECT_EQ(mails[0].session.user, QByteArray("manager@example.org"));
    EXPECT_EQ(mails[0].session.password, QByteArray("Auth16LettersPwd"));
    const test::ParsedMail m = test::parseMail(mails[0].data);
    EXPECT_EQ(m.subject, QStringLiteral("2024-07-09 日数据报表"));
    EXPECT_EQ(m.text, QStringLiteral("2024-07-09 日数据报表，详见附件。"));
    ASSERT_EQ(m.attachments.size(), 1);
    // The blank before the extension is part of the expected name.
    EXPECT_EQ(m.attachments[0].name, QStringLiteral("入库统计表 .xls"));
    // Newest first, yesterday's with and without a time of day; not today's, not the sale.
    EXPECT_EQ(cellsOf(m.attachments[0].content, QStringLiteral("单据号")),
              (QStringList{QStringLiteral("SC24070910001"), QStringLiteral("CJ24070910001")}));

    EXPECT_EQ(lastDate(), QStringLiteral("2024-07-10"));
    EXPECT_EQ(mailDue, QStringLiteral("0"));
    EXPECT_TRUE(programFolderWorkbooks().isEmpty());

    // The same day again: nothing.
    TF_SendMail again;
    // A fresh object has no memory of the first mail, so what stops it must be the recorded date
    // or the due flag.
    again.sendmail();
    EXPECT_EQ(server.mails().size(), 1u);
    // Not even a connection is opened the second time.
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(DailyMail, FailuresAreQuietTriedOnceADayAndLoggedWithTheirReason)
{
    // Runs the same scheduled mail against four misbehaving servers; the outcome must be the same
    // in each case except for the reason in the log.
    struct Case {
        const char* name;
        test::SmtpServerOptions server;
        const char* reason;  // what the log's note says after "数据邮件发送失败："
    };
    test::SmtpServerOptions refusing;
    refusing.refuseAuth = true;
    test::SmtpServerOptions silent;
    silent.silent = true;
    test::SmtpServerOptions noRecipient;
    noRecipient.refuseRecipients = true;
    test::SmtpServerOptions clear;
    clear.offerStartTls = false;
    // The second reason breaks off after the code 535, because the server's own reply follows it
    // in the note.
    for (const Case& k : {Case{"no encryption", clear, "邮件服务器不支持加密连接，为保护邮箱授权密码，邮件未发送。"},Case{"refused login", refusing, "邮件服务器拒绝登录，请检查邮箱完整地址和邮箱授权密码。（535"},
                          Case{"silent server", silent, "没有及时答复"},
                          Case{"refused recipient", noRecipient, "邮件服务器拒绝了收件人 manager@example.org"}}) {
        SCOPED_TRACE(k.name);
        // The log is compared from its first character, so the note of the case before has to go.
        execSql(QStringLiteral("delete from jxc_log"));
        test::FakeSmtpServer server(k.server);
        // Sets the last date back to 8 July; otherwise the attempt of the previous case would keep
        // this one from being tried.
        configure(server.hostPort());
        receipt(QStringLiteral("CJ24070910001"), QStringLiteral("2024-07-09"));
        QElapsedTimer t;
        t.start();
        TF_SendMail mail;
        mail.sendmail();
        // The configured limits are 2 and 3 seconds, so 8 leaves room for building the workbook on
        // a slow machine.
        EXPECT_LT(t.elapsed(), 8000) << "bounded by the time-outs";
        EXPECT_TRUE(dialogs->texts().isEmpty());
        EXPECT_TRUE(server.mails().empty());
        // The workbook was made although the mail failed, so the cleanup checked next had a real
        // file to deal with.
        EXPECT_EQ(mail.attached().size(), 1);
        EXPECT_TRUE(programFolderWorkbooks().isEmpty());
        // The date is stored for a failed attempt too, which is what limits the mail to one try a
        // day.
        EXPECT_EQ(lastDate(), QStringLiteral("2024-07-10"));
        EXPECT_EQ(mailDue, QStringLiteral("0"));
        // Works the flag out again from the database, as a restart of the program would, so it
        // cannot be right in memory alone.
        loadSettings();
        EXPECT_EQ(mailDue, QStringLiteral("0")) << "not due again today";
        const int connections = server.connections();
        TF_SendMail again;
        again.sendmail();
        // The count is compared with the earlier one, as some cases connect before they fail.
        EXPECT_EQ(server.connections(), connections);
        const QString logged = rows(QStringLiteral("select a_name,log_note from jxc_log"));
        EXPECT_TRUE(logged.startsWith(adminName + QStringLiteral(":数据邮件发送失败：")) && logged.contains(QString::fromUtf8(k.reason)))
            << logged.toStdString();
        // The note quotes the server's reply, and the mailbox password must not slip into it.
        EXPECT_FALSE(logged.contains(QStringLiteral("Auth16LettersPwd")));
    }
}

TEST_F(DailyMail, LogsInOnlyInsideTlsWhenTheServerOffersIt)
{
    const test::TestCert cert = test::makeTestCert(dir->path(), {QStringLiteral("127.0.0.1")});
    // The options hold a pointer to this context. It is declared before the server, so it is
    // destroyed after it.
    const test::TlsServerContext ctx(cert);
    test::SmtpServerOptions o;
    o.startTls = &ctx;
    // Replaces the fixture's certificate file for this test; TearDown puts the old options back.
    TF_SendMail::options().extraCaFile = cert.certFile;
    test::FakeSmtpServer server(o);
    configure(server.hostPort());
    TF_SendMail mail;
    // No ledger rows were added: a day without inbound goods still gets its mail.
    mail.sendmail();
    ASSERT_EQ(server.mails().size(), 1u);
    EXPECT_TRUE(server.mails()[0].session.authInsideTls);
    const QByteArrayList commands = server.commands();
    const qsizetype tls = commands.indexOf("STARTTLS");
    ASSERT_GE(tls, 0);
    // The session flag covers the login that succeeded; this loop also rules out an earlier
    // attempt in plain text.
    for (qsizetype i = 0; i < tls; ++i) EXPECT_FALSE(commands[i].startsWith("AUTH"));
}

TEST_F(DailyMail, PublicMailboxComesFromTheInstallation)
{
    test::FakeSmtpServer server;
    // The own server stays empty, so an address can come only from the installation's settings.
    configure(QString(), admin::MailPublic);
    TF_SendMail first;
    first.sendmail();
    EXPECT_EQ(server.connections(), 0) << "no public mailbox installed: nothing is sent";
    // A missing public mailbox uses up the day's attempt just like a server failure.
    EXPECT_EQ(lastDate(), QStringLiteral("2024-07-10"));
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log where log_note like '数据邮件%'")), QStringLiteral("数据邮件发送失败：") + admin::kNoPublicMailbox);
    // The test mail reports the same reason back to its caller, and mailFailedText puts the
    // heading line before it.
    EXPECT_EQ(admin::mailFailedText(first.testmail(admin::readStoredMail().settings).error),
              QStringLiteral("邮件发送失败！\n") + admin::kNoPublicMailbox);

    win::registryWrite(admin::kMailSection, QStringLiteral("PublicSender"), QStringLiteral("reports@example.net"));
    win::registryWrite(admin::kMailSection, QStringLiteral("PublicHost"), server.hostPort());
    win::registryWrite(admin::kMailSection, QStringLiteral("PublicPassword"), QStringLiteral("PUBLICMAILBOXPWD"));
    // Needed again because the failed attempt above was recorded for today.
    configure(QString(), admin::MailPublic);
    TF_SendMail second;
    second.sendmail();
    const auto mails = server.mails();
    ASSERT_EQ(mails.size(), 1u);
    // The sender is the installed mailbox, while the recipient remains the address from the set.
    EXPECT_EQ(mails[0].from, QByteArray("reports@example.net"));
    EXPECT_EQ(mails[0].to, QByteArrayList{"manager@example.org"});
    EXPECT_EQ(mails[0].session.password, QByteArray("PUBLICMAILBOXPWD"));
}

// The window hides the public mailbox's server and password (they come from the installation's
// registry.ini): its failures name the keys there, never the window's fields.
TEST_F(DailyMail, PublicMailboxFailuresNameItsKeysInRegistryIni)
{
    // Each case starts from the public mailbox's values in the registry and sends a test mail, so
    // the schedule plays no part.
    struct Case {
        const char* name;
        test::SmtpServerOptions server;
        bool closedPort;
        QString says;  // the reason, after "邮件发送失败！" and up to the server's words
    };
    test::SmtpServerOptions plain;
    test::SmtpServerOptions refusing;
    refusing.refuseAuth = true;
    test::SmtpServerOptions clear;
    clear.offerStartTls = false;
    const QString where = QStringLiteral("registry.ini 中 [Mail] 一节");
    // The closed-port text keeps a %1 for the port, which is known only once the loop has picked
    // one. The last text advises port 465 on the same host, whatever port was tried.
    for (const Case& k : {Case{"closed port", plain, true,
                               QStringLiteral("无法连接邮件服务器 127.0.0.1:%1，请检查") + where + QStringLiteral(" PublicHost= 所写的地址、端口和网络连接。")},
                          Case{"refused login", refusing, false,
                               QStringLiteral("邮件服务器拒绝登录，请检查") + where + QStringLiteral("的 PublicSender 和 PublicPassword。")},
                          Case{"no encryption", clear, false,
                               QStringLiteral("邮件服务器不支持加密连接，为保护邮箱授权密码，邮件未发送。如果邮箱服务商提供加密端口，请把") + where +
                                   QStringLiteral("的 PublicHost写成 127.0.0.1:465。")}}) {
        SCOPED_TRACE(k.name);
        test::FakeSmtpServer server(k.server);
        int port = server.port();
        if (k.closedPort) {
            // The listener is closed at the end of this block. Its port was free a moment ago and
            // has nobody listening now, so the connection is refused.
            test::LocalListener gone;
            port = gone.port();
        }
        win::registryWrite(admin::kMailSection, QStringLiteral("PublicSender"), QStringLiteral("reports@example.net"));
        win::registryWrite(admin::kMailSection, QStringLiteral("PublicHost"), QStringLiteral("127.0.0.1:%1").arg(port));
        win::registryWrite(admin::kMailSection, QStringLiteral("PublicPassword"), QStringLiteral("PUBLICMAILBOXPWD"));
        // Only the type and the recipient are filled in, as in the window, where the public
        // mailbox's server and password are hidden.
        admin::MailSettings shown;
        shown.type = admin::MailPublic;
        shown.email = QStringLiteral("manager@example.org");
        TF_SendMail mail;
        const net::SmtpResult sent = mail.testmail(shown);
        ASSERT_FALSE(sent.ok);
        // The other two texts have no placeholder to fill.
        const QString says = k.closedPort ? k.says.arg(port) : k.says;
        // Compares the beginning only, because the server's or the system's own words may follow.
        EXPECT_TRUE(sent.error.startsWith(says)) << sent.error.toStdString();
        // These two phrases belong to the fields of an own mailbox, which the user cannot see for
        // a public one.
        EXPECT_FALSE(sent.error.contains(QStringLiteral("SMTP邮件服务器"))) << sent.error.toStdString();
        EXPECT_FALSE(sent.error.contains(QStringLiteral("邮箱完整地址"))) << sent.error.toStdString();
        EXPECT_FALSE(sent.error.contains(QStringLiteral("PUBLICMAILBOXPWD")));
        EXPECT_TRUE(server.mails().empty());
    }
}

TEST_F(DailyMail, TestMailUsesTheShownValues)
{
    test::FakeSmtpServer server;
    // configure() is not called, so the values can have come from nowhere but this object.
    admin::MailSettings shown;
    shown.type = admin::MailOwn;
    // The blanks on both sides must be gone from the sender address checked below.
    shown.email = QStringLiteral(" tester@example.org ");
    shown.smtp = server.hostPort();
    shown.password = QStringLiteral("typed");
    TF_SendMail mail;
    ASSERT_TRUE(mail.testmail(shown).ok);
    const auto mails = server.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].from, QByteArray("tester@example.org"));
    const test::ParsedMail m = test::parseMail(mails[0].data);
    EXPECT_EQ(m.subject, QStringLiteral("测试邮件"));
    EXPECT_EQ(m.text, QStringLiteral("测试邮件，没有其他信息了。"));
    EXPECT_TRUE(m.attachments.isEmpty());
    // No date was stored beforehand, and sending a test mail must not store one.
    EXPECT_EQ(lastDate(), QString()) << "the schedule is not touched";
}

// The statistics windows themselves, created through the registry and never shown, give the
// outbound and inbound workbooks.
class DailyMailFromWindows : public DailyMail {
protected:
    void SetUp() override
    {
        DailyMail::SetUp();
        // The base SetUp has just put the small test window under this name. It is removed and
        // freed before the reports' own registration can take the name back.
        unregisterWindow(QStringLiteral("TF_Rktj"));
        F_InboundStandIn.free();
        registerReportsWindows();
    }
    void TearDown() override
    {
        // The windows the mail made live on the data module of this test only.
        for (const QString& name : {QStringLiteral("TF_Rktj"), QStringLiteral("TF_Cktj"), QStringLiteral("TF_Kccx")})
            if (const WindowFactory* w = findWindow(name)) w->release();
        DailyMail::TearDown();
    }
};

TEST_F(DailyMailFromWindows, OutboundAndInboundStatistics)
{
    if (!findWindow(QStringLiteral("TF_Rktj")) || !findWindow(QStringLiteral("TF_Cktj")))
        GTEST_SKIP() << "the statistics windows are not part of this build";
    test::FakeSmtpServer server;
    configure(server.hostPort(), admin::MailOwn, QStringLiteral("e_fj2"));
    // Added after configure(), which switches on one attachment and clears the others. The stored
    // switches are what counts, as the settings are not reloaded here.
    c().exec(QStringLiteral("update jxc_email set e_fj3=1"));
    // Two rows for each direction, one with a time of day and one without, plus a sale of 10 July
    // that must stay out.
    receipt(QStringLiteral("CJ24070910001"), QStringLiteral("2024-07-09 10:00:00"));
    receipt(QStringLiteral("SC24070910001"), QStringLiteral("2024-07-09"), QStringLiteral("sc"));
    receipt(QStringLiteral("XS24070910001"), QStringLiteral("2024-07-09 11:00:00"), QStringLiteral("xs"));
    receipt(QStringLiteral("LY24070910001"), QStringLiteral("2024-07-09"), QStringLiteral("ly"));
    receipt(QStringLiteral("XS24071010001"), QStringLiteral("2024-07-10"), QStringLiteral("xs"));
    TF_SendMail mail;
    mail.sendmail();
    ASSERT_EQ(server.mails().size(), 1u);
    const test::ParsedMail m = test::parseMail(server.mails()[0].data);
    ASSERT_EQ(m.attachments.size(), 2);
    // Attachments come in the order of their switches, e_fj2 before e_fj3.
    EXPECT_EQ(m.attachments[0].name, QStringLiteral("出库统计表.xls"));
    EXPECT_EQ(m.attachments[1].name, QStringLiteral("入库统计表 .xls"));
    QStringList outbound = cellsAboveFooter(m.attachments[0].content, QStringLiteral("单据号"));
    QStringList inbound = cellsAboveFooter(m.attachments[1].content, QStringLiteral("单据号"));
    // Both lists are sorted because this test is about which rows are included, not their order.
    outbound.sort();
    inbound.sort();
    EXPECT_EQ(outbound, (QStringList{QStringLiteral("LY24070910001"), QStringLiteral("XS24070910001")}));
    EXPECT_EQ(inbound, (QStringList{QStringLiteral("CJ24070910001"), QStringLiteral("SC24070910001")}));
    EXPECT_TRUE(programFolderWorkbooks().isEmpty());
    // The windows were made for the export and stay, not shown.
    const WindowFactory* w = findWindow(QStringLiteral("TF_Cktj"));
    ASSERT_NE(w, nullptr);
    // Exporting must not make a window pop up in front of the user.
    EXPECT_FALSE(w->instance()->isVisible());
}

TEST_F(DailyMailFromWindows, AWindowShowingItsOwnRowsGetsThemBack)
{
    if (!findWindow(QStringLiteral("TF_Rktj"))) GTEST_SKIP() << "the statistics windows are not part of this build";
    test::FakeSmtpServer server;
    configure(server.hostPort());
    receipt(QStringLiteral("CJ24070910001"), QStringLiteral("2024-07-09"));
    // A June row for the window to show, well outside the day that the mail asks for.
    receipt(QStringLiteral("CJ24060110001"), QStringLiteral("2024-06-01"));
    // As the window would have it open on a June query when the mail's timer comes.
    auto* grid = findWindow(QStringLiteral("TF_Rktj"))->instance()->findChild<grid::DBGrid*>(QStringLiteral("cxGrid1"));
    ASSERT_NE(grid, nullptr);
    const QString june = QStringLiteral("select * from jxc_goodslist where gl_kdrq like ? order by id");
    // The date is a bound parameter, so giving the rows back takes the old parameter as well as
    // the old SQL text.
    grid->query()->open(june, {QStringLiteral("2024-06%")});
    TF_SendMail mail;
    mail.sendmail();
    ASSERT_EQ(server.mails().size(), 1u);
    // While the mail is built, the same grid delivers yesterday's rows instead of June's.
    EXPECT_EQ(cellsAboveFooter(test::parseMail(server.mails()[0].data).attachments.value(0).content, QStringLiteral("单据号")),
              QStringList{QStringLiteral("CJ24070910001")});
    ASSERT_TRUE(grid->query()->isOpen());
    EXPECT_EQ(grid->query()->sql(), june);
    // One row, the June one: the parameter came back too, since the same text with another value
    // would select something else.
    EXPECT_EQ(grid->query()->recordCount(), 1);
    EXPECT_EQ(grid->query()->field(QStringLiteral("gl_djh")).asString(), QStringLiteral("CJ24060110001"));
}

TEST_F(DailyMailFromWindows, StockWorkbookComesFromTheStockQueryGrid)
{
    if (!findWindow(QStringLiteral("TF_Kccx"))) GTEST_SKIP() << "the stock query is not part of this build";
    // The negative stock makes the rounding visible: -5 at 3 to the second unit is -1.67, which
    // gives -1 when cut toward zero but -2 when rounded down.
    c().exec(QStringLiteral("update jxc_goods set g_kc=-5,g_zhxs=3,gc_sn='1000',g_jy=0 where g_sn='G1'"));
    test::FakeSmtpServer server;
    configure(server.hostPort(), admin::MailOwn, QStringLiteral("e_fj4"));
    TF_SendMail mail;
    mail.sendmail();
    ASSERT_EQ(server.mails().size(), 1u);
    const test::ParsedMail m = test::parseMail(server.mails()[0].data);
    ASSERT_EQ(m.attachments.size(), 1);
    EXPECT_EQ(m.attachments[0].name, QStringLiteral("商品库存.xls"));
    EXPECT_EQ(cellsAboveFooter(m.attachments[0].content, QStringLiteral("商品编号")), QStringList{QStringLiteral("G1")});
    EXPECT_EQ(cellsAboveFooter(m.attachments[0].content, QStringLiteral("单位2库存")), QStringList{QStringLiteral("-1")})
        << "cut toward zero";
    EXPECT_TRUE(programFolderWorkbooks().isEmpty());
}

// Covers a grid whose query reads its rows only when they are needed. The mail borrows that query,
// and afterwards the window must be back in the same mode with readable rows.
TEST_F(DailyMailFromWindows, AStockQueryReadOnDemandGetsItsWholeRowsBack)
{
    const WindowFactory* f = findWindow(QStringLiteral("TF_Kccx"));
    if (!f) GTEST_SKIP() << "the stock query is not part of this build";
    c().exec(QStringLiteral("update jxc_goods set gc_sn='1000',g_jy=0 where g_sn='G1'"));
    ui::Form* window = f->instance();
    // Activating the window is what opens its query, without showing the window.
    window->FormActivate();
    auto* grid = window->findChild<grid::DBGrid*>(QStringLiteral("cxGrid1"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->query()->isOnDemand());
    // Read before the mail as the value to compare with. If it were empty, the last check would
    // also accept a row holding nothing but its keys.
    const QString name = grid->value(0, QStringLiteral("g_name")).toString();
    ASSERT_FALSE(name.isEmpty());
    test::FakeSmtpServer server;
    configure(server.hostPort(), admin::MailOwn, QStringLiteral("e_fj4"));
    TF_SendMail mail;
    mail.sendmail();
    ASSERT_EQ(server.mails().size(), 1u);
    EXPECT_TRUE(grid->query()->isOnDemand());
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->value(0, QStringLiteral("g_name")).toString(), name) << "the whole row, not only its keys";
}

// A mailed workbook shows its figures as the window's own export of the same day: each money and
// quantity column carries the pattern the shown window gives it, under places of its own settings.
struct MailedLook {
    const char* flag;    // the attachment's switch
    const char* window;  // the window it is exported from
    const char* grid;    // and its grid
    // Plain function pointers, because the sales window needs its tab and view chosen while the
    // others just need activating.
    void (*show)(ui::Form*);  // what the clerk does to see the grid
    const char* money;   // a money column's field and caption
    const char* moneyCaption;
    const char* qty;     // a quantity column's field and caption
    const char* qtyCaption;
};
// Names a failing case by its window.
void PrintTo(const MailedLook& p, std::ostream* os) { *os << p.window; }

class DailyMailLooks : public DailyMailFromWindows, public ::testing::WithParamInterface<MailedLook> {};

TEST_P(DailyMailLooks, NumbersCarryTheShownWindowsFormats)
{
    const MailedLook& p = GetParam();
    const WindowFactory* f = findWindow(QString::fromLatin1(p.window));
    if (!f) GTEST_SKIP() << "the window is not part of this build";
    // Set before the mail goes out, so that the workbook and the window shown later work from the
    // same settings.
    c().exec(QStringLiteral("update jxc_xtcs set cs_xsws=3, cs_cbjs=1"));
    // One set of data serves all the cases: stock for the stock grid, a ledger row for the
    // outbound statistics, and an audited sale with its line for the sales window.
    c().exec(QStringLiteral("update jxc_goods set g_kc=5,g_pjjj=3,gc_sn='1000',g_jy=0 where g_sn='G1'"));
    receipt(QStringLiteral("XS24070910001"), QStringLiteral("2024-07-09"), QStringLiteral("xs"));
    c().exec(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ls_xsrq,ls_status) values ('XS24070910001','100001','2024-07-09',1)"));
    c().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zje) values ('XS24070910001','G1',3,37.5)"));
    test::FakeSmtpServer server;
    configure(server.hostPort(), admin::MailOwn, QString::fromLatin1(p.flag));
    TF_SendMail mail;
    mail.sendmail();
    ASSERT_EQ(server.mails().size(), 1u);
    const test::ParsedMail m = test::parseMail(server.mails()[0].data);
    ASSERT_EQ(m.attachments.size(), 1);
    QTemporaryDir d;
    const QString path = d.filePath(QStringLiteral("sheet.xls"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(m.attachments[0].content);
    out.close();
    const QString sheet = excel::sheetNames(path).value(0);
    // Positions are taken from the headings, so the test does not depend on the order of the
    // columns.
    const QStringList captions = excel::readSheet(path, sheet).columns;

    // Only now shown: the patterns the clerk sees, which the mail must not have needed.
    ui::Form* window = f->instance();
    p.show(window);
    auto* grid = window->findChild<grid::DBGrid*>(QString::fromLatin1(p.grid));
    ASSERT_NE(grid, nullptr);
    // The same column is found by field name in the grid and by caption in the workbook.
    for (const auto& [field, caption] : {std::pair{p.money, p.moneyCaption}, std::pair{p.qty, p.qtyCaption}}) {
        const QString shown = grid->column(QString::fromLatin1(field))->format().displayFormat;
        // An empty pattern would make the comparison below meaningless.
        ASSERT_FALSE(shown.isEmpty()) << field;
        const int col = static_cast<int>(captions.indexOf(QString::fromUtf8(caption)));
        ASSERT_GE(col, 0) << caption;
        // Row 1 is the first one under the headings, which are row 0.
        const excel::CellLook look = excel::cellLook(path, sheet, 1, col);
        // A figure exported as text could look right and still be useless for sums.
        EXPECT_EQ(look.kind, excel::CellLook::Number) << field;
        // The grid's pattern and the workbook's format code are written differently, so the shown
        // pattern is translated before comparing.
        EXPECT_EQ(look.numberFormat, excel::numberFormatCode(shown)) << field << " shown as " << shown.toStdString();
    }
}

void activate(ui::Form* w) { w->FormActivate(); }
// The sales window's 商品销售查询 tab, in its per-goods view.
void salesByGoods(ui::Form* w)
{
    // Unchecked cast: this function may be used only for a window built on DocWindow.
    auto* sales = static_cast<docframe::DocWindow*>(w);
    // The tab is entered before its view is chosen, the way a clerk would reach it.
    sales->queryTab->enter();
    sales->queryTab->setView(docframe::QueryView::GoodsTotals);
}

// Each case pairs an attachment's switch with the window and grid it is exported from, one column
// for money and one for quantity.
INSTANTIATE_TEST_SUITE_P(
    DailyMailWindows, DailyMailLooks,
    ::testing::Values(MailedLook{"e_fj1", "TF_Spxs", "cxGrid33", salesByGoods, "zje", "总金额", "sl", "数量"},
                      MailedLook{"e_fj2", "TF_Cktj", "cxGrid1", activate, "gl_zje", "总金额", "gl_sl", "数量"},
                      MailedLook{"e_fj4", "TF_Kccx", "cxGrid1", activate, "kcpjje", "库存金额", "g_kc", "当前库存"}));

// The rows the attachments are made of, on the engine under test.
class DailyMailRows : public DailyMail {};

// Runs the attachment's query directly, without a mail or a window, so a wrong row shows up in the
// sums themselves.
TEST_F(DailyMailRows, SalesSummaryCountsAuditedSalesOfExistingCustomers)
{
    addGoods(QStringLiteral("G2"));
    c().exec(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name) values ('100002','星河商行')"));
    // Writes a sale head and one line, priced at 10 a piece, so the money is ten times the
    // quantity.
    const auto sale = [&](const QString& number, const QString& customer, const QString& date, int status, double qty,
                          const QString& goods) {
        c().exec(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ls_xsrq,ls_status) values (?,?,?,?)"),
                 {number, customer, date, status});
        c().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zje) values (?,?,?,?)"),
                 {number, goods, qty, qty * 10});
    };
    // The first two sales count: 3 + 2 = 5 pieces for 30 + 20 = 50. The others drop out for status
    // 0, for a customer who is not on file, and for the next day. Their quantities are large and
    // different, so a wrongly counted one can be told from the total.
    sale(QStringLiteral("XS24070910001"), QStringLiteral("100001"), QStringLiteral("2024-07-09 08:00:00"), 1, 3, QStringLiteral("G1"));
    sale(QStringLiteral("XS24070910002"), QStringLiteral("100002"), QStringLiteral("2024-07-09"), 1, 2, QStringLiteral("G1"));
    sale(QStringLiteral("XS24070910003"), QStringLiteral("100002"), QStringLiteral("2024-07-09"), 0, 50, QStringLiteral("G1"));
    sale(QStringLiteral("XS24070910004"), QStringLiteral("100404"), QStringLiteral("2024-07-09"), 1, 70, QStringLiteral("G2"));
    sale(QStringLiteral("XS24071010001"), QStringLiteral("100001"), QStringLiteral("2024-07-10"), 1, 90, QStringLiteral("G1"));
    // Only the summed columns: each goods item's own columns are the goods table's.
    QString sql = admin::dailyAttachments()[0].sql;
    // The text must match the query's column list exactly; otherwise nothing is cut out and the
    // comparison fails.
    sql.replace(QStringLiteral("a.g_sn,a.g_name,a.dw_name,a.g_kc,a.gg_name,a.color_name,a.g_sccs,a.g_bz,"), QString());
    // The two parameters span the whole day, from the bare date to its last second, so both the
    // sale without a time and the one at 08:00:00 fall inside. G2 gives no row, as its one sale is
    // left out.
    EXPECT_EQ(rows(sql,
                   {QStringLiteral("2024-07-09"), QStringLiteral("2024-07-09 23:59:59")}),
              QStringLiteral("5:50"));
}

TEST_F(DailyMailRows, StockListsEnabledGoodsWithTheirSecondUnit)
{
    c().exec(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_key,gc_pid) values ('9000','五金',90,0)"));
    // Removes the fixture's goods, so that the expected list can be complete.
    c().exec(QStringLiteral("delete from jxc_goods"));
    // All items share purchase price 4, sale price 9 and average price 3, so the amounts differ
    // through the stock alone.
    const auto goods = [&](const char* sn, double kc, double zhxs, int disabled) {
        c().exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,gc_sn,g_kc,g_jj,g_sj,g_pjjj,g_zhxs,g_jy) "
                                "values (?,?,'9000',?,4,9,3,?,?)"),
                 {QString::fromLatin1(sn), QString::fromLatin1(sn), kc, zhxs, disabled});
    };
    // This item is enabled and has stock, yet it must not be listed: the query leaves out the
    // number 00000000.
    goods("00000000", 5, 1, 0);
    goods("A1", 25, 12, 0);
    goods("A2", -25, 12, 0);
    // Disabled, and therefore absent from the result.
    goods("A3", 7, 1, 1);
    const admin::DailyAttachment& a = admin::dailyAttachments()[3];
    db::Query q(&c(), QStringLiteral("stock"));
    q.open(a.sql);
    QStringList got;
    // Builds one text per row: number, class name, stock at purchase price, stock at average
    // price, stock in the second unit.
    for (; !q.eof(); q.next()) {
        got << q.field(QStringLiteral("g_sn")).asString() + QLatin1Char(':') + q.field(QStringLiteral("gc_name")).asString() +
                   QLatin1Char(':') + q.field(QStringLiteral("hsje")).asString() + QLatin1Char(':') +
                   q.field(QStringLiteral("kcpjje")).asString() + QLatin1Char(':') + q.field(QStringLiteral("fzkc")).asString();
    }
    // 核算金额 at the preset purchase price 4; 25/12 cut toward zero both ways.
    EXPECT_EQ(got, (QStringList{QStringLiteral("A1:五金:100:75:2"), QStringLiteral("A2:五金:-100:-75:-2")}));
}

}  // namespace
