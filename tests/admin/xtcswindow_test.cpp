// The settings window driven offscreen: what it shows to the administrator and to other roles,
// the keys, the mail type's rows, the presets, the factory settings button.

#include "admin/forms/adminwindows.h"
#include "admin/forms/sendmail.h"
#include "admin/forms/xtcs.h"
#include "admin/mailconfig.h"

#include "core/forms/windowopen.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/ui/progresswindow.h"
#include "platform/win/registry.h"
#include "support/posting/postingfixture.h"
#include "support/tls/smtpserver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace jxc;

namespace {

// Opens the settings window by name, offscreen, and plays an administrator or another role in it.
// Each test hands open() a script that fills boxes, clicks buttons or sends keys while the window
// is modal; checks on the tables, the cached settings and the recorded dialogs follow once it has
// closed. The role, the mail options and the progress delay are global state, so the fixture and
// the tests set them back. The mail tests talk to fake servers on this machine, with short
// time-outs.
class SettingsWindow : public test::PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // open() asks for the window by its name, so the windows have to be registered before the
        // first test opens one.
        registerAdminWindows();
        adminName = QStringLiteral("admin");
        // This role sees the mail group; the test for other roles replaces it before opening the
        // window.
        adminRole = QStringLiteral("100001");
        ui::setDialogs(dialogs.get());
    }
    void TearDown() override
    {
        adminName.clear();
        adminRole.clear();
        PostingTest::TearDown();
    }

    // Opens the window as the main window's button does and plays the user in it.
    int open(const std::function<void(TF_Xtcs*)>& play)
    {
        // The script is registered before openWindow, which makes the form itself and returns only
        // when it has closed, with Accepted or Rejected. The form pointer is meant for use inside
        // the script alone.
        dialogs->onModal(QStringLiteral("TF_Xtcs"), [play](ui::Form* f) { play(static_cast<TF_Xtcs*>(f)); });
        return openWindow(QStringLiteral("TF_Xtcs"), Keep::Freed);
    }
    static void key(QWidget* w, int k)
    {
        // sendEvent delivers the press at once, so the script goes on only after it was handled. A
        // key sent to a box still reaches the window: F5 on tname saves and Escape leaves.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    template <class W>
    static W* control(TF_Xtcs* f, const char* column)
    {
        // The cast gives null when the column has no control or one of another class; the check
        // then names the column in the failure.
        auto* w = qobject_cast<W*>(f->settingControl(QString::fromLatin1(column)));
        EXPECT_NE(w, nullptr) << column;
        return w;
    }
    void fillMail(TF_Xtcs* f)
    {
        // Index 1 is the own mailbox, the type that needs server and password. With these four
        // values the save's mail checks pass, and a test then spoils just the one it is about.
        f->comEmailType->setCurrentIndex(1);
        f->tEmail->setText(QStringLiteral("manager@example.org"));
        f->tSmtp->setText(QStringLiteral("smtp.example.org"));
        f->tSqpwd->setText(QStringLiteral("secret16letters"));
    }
};

TEST_F(SettingsWindow, AdministratorSavesWithF5AndTheSettingsApplyAtOnce)
{
    // Pins the value before the save, so that the 8 afterwards shows a change.
    EXPECT_EQ(moneyDecimals, 2);
    const int r = open([this](TF_Xtcs* f) {
        EXPECT_FALSE(f->gbMail->isHidden());
        EXPECT_TRUE(f->gbPay->isHidden());
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet1);
        EXPECT_EQ(f->tjc->text(), text(QStringLiteral("select c_jc from jxc_company")));
        f->tname->setText(QStringLiteral("星河贸易有限公司"));
        f->tjc->setText(QStringLiteral("星河"));
        // Only the plain text reaches c_note; bold, italics and paragraph marks are dropped.
        f->tnote->setHtml(QStringLiteral("<p><b>开票</b>请提前<i>联系</i></p>"));
        // 9 is above the limit, and 8 is what ends up in the row and in moneyDecimals.
        control<QSpinBox>(f, "cs_xsws")->setValue(9);
        control<QCheckBox>(f, "cs_tx")->setChecked(false);
        control<QComboBox>(f, "cs_cs031")->setCurrentIndex(2);
        fillMail(f);
        // Counted from 0, place 2 is the third attachment, e_fj3. One tick is enough to turn on
        // e_send, and mailDue follows.
        f->chkFj[2]->setChecked(true);
        key(f->tname, Qt::Key_F5);
    });
    EXPECT_EQ(r, QDialog::Accepted);
    // A save that succeeds says nothing; a refusal would have left its message here.
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("select c_name,c_jc,c_note from jxc_company")),
              QStringLiteral("星河贸易有限公司:星河:开票请提前联系"));
    EXPECT_EQ(rows(QStringLiteral("select cs_xsws,cs_tx,cs_cs031 from jxc_xtcs")), QStringLiteral("8:False:2"));
    EXPECT_EQ(rows(QStringLiteral("select e_lx,e_fj3,e_send from jxc_email")), QStringLiteral("1:True:True"));
    // Applied without waiting for the main window.
    EXPECT_EQ(moneyDecimals, 8);
    EXPECT_EQ(uiFontSize, 10);
    EXPECT_EQ(companyName, QStringLiteral("星河贸易有限公司"));
    EXPECT_EQ(mailDue, QStringLiteral("1"));
}

TEST_F(SettingsWindow, EachCompanyBoxTakesNoMoreThanTheSaveKeeps)
{
    // Each box filled beyond any limit and saved: the row holds exactly what the box showed.
    struct Box {
        const char* column;
        std::function<QString(TF_Xtcs*, const QString&)> fill;  // types the text, gives what the box took
    };
    // Makes a fill function for one line edit out of a pointer to member. The pointer is captured
    // by value because the inner lambda lives on in boxes after this call has returned.
    const auto line = [](QLineEdit* TF_Xtcs::*box) {
        return [box](TF_Xtcs* f, const QString& t) {
            (f->*box)->setText(t);
            return (f->*box)->text();
        };
    };
    const std::vector<Box> boxes{
        {"c_name", line(&TF_Xtcs::tname)},
        {"c_jc", line(&TF_Xtcs::tjc)},
        {"c_tele", line(&TF_Xtcs::ttele)},
        {"c_lxr", line(&TF_Xtcs::tlxr)},
        {"c_address", line(&TF_Xtcs::taddress)},
        {"c_note", [](TF_Xtcs* f, const QString& t) {
             f->tnote->setPlainText(t);
             return f->tnote->toPlainText();
         }}};
    QString typed;
    for (int i = 0; i < 300; ++i) typed += QChar(u'一' + i);  // no two characters alike: a cut shows where
    std::map<std::string, QString> shown;
    // The texts are collected in shown because the boxes are gone once open() returns, and the
    // comparison with the table comes after that.
    open([&](TF_Xtcs* f) {
        for (const Box& b : boxes) shown[b.column] = b.fill(f, typed);
        key(f->tname, Qt::Key_F5);
    });
    ASSERT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(QLatin1Char(';')).toStdString();
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.column);
        EXPECT_FALSE(shown[b.column].isEmpty());
        // All boxes get the same 300 characters and give back what their limits let through. A box
        // that took more than the save keeps would show a longer text than the column holds, and
        // the user would lose the end unseen.
        EXPECT_EQ(text(QStringLiteral("select %1 from jxc_company").arg(QString::fromLatin1(b.column))), shown[b.column]);
    }
    // The same 16 characters to which the save command cuts a short name.
    EXPECT_EQ(shown["c_jc"].size(), 16);
}

TEST_F(SettingsWindow, RefusedSaveKeepsTheWindowOpenAndEscLeavesWithoutSaving)
{
    const QString before = rows(QStringLiteral("select * from jxc_xtcs"));
    const int r = open([this](TF_Xtcs* f) {
        fillMail(f);
        f->tEmail->setText(QStringLiteral("manager"));
        // An edit that must not be stored, so that the comparison after closing has something to
        // catch.
        control<QCheckBox>(f, "cs_tx")->setChecked(false);
        f->btnOK->click();
        // The refused save must not close the window, or the user's entries would be lost with it.
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("邮箱地址不对，请重新输入！"));
        key(f->tname, Qt::Key_Escape);
    });
    EXPECT_EQ(r, QDialog::Rejected);
    EXPECT_EQ(rows(QStringLiteral("select * from jxc_xtcs")), before);
}

TEST_F(SettingsWindow, OtherRolesDoNotSeeTheMailButSavingKeepsIt)
{
    // The other role's save has to hand this row back with server, password, attachment and e_send
    // intact, although that role never sees the boxes.
    c().exec(QStringLiteral("update jxc_email set e_lx=1,e_email='manager@example.org',e_smtp='smtp.example.org',"
                            "e_sqpwd='Pw',e_fj2=1,e_send=1,e_date='2024-03-04'"));
    // A role of its own that holds the settings (其它操作 position 5) and nothing else.
    c().exec(QStringLiteral("insert into jxc_role (r_sn,r_name,qtcz) values ('100002','设置员','0000100000000000')"));
    adminRole = QStringLiteral("100002");
    open([this](TF_Xtcs* f) {
        EXPECT_TRUE(f->gbMail->isHidden());
        f->tname->setText(QStringLiteral("星河贸易有限公司"));
        f->btnOK->click();
    });
    // The row is rewritten all the same: e_date held 2024-03-04 before and is empty now.
    EXPECT_EQ(rows(QStringLiteral("select e_lx,e_email,e_smtp,e_sqpwd,e_fj2,e_send,e_date from jxc_email")),
              QStringLiteral("1:manager@example.org:smtp.example.org:Pw:True:True:"));
}

TEST_F(SettingsWindow, MailTypeAndPresets)
{
    // This entry replaces the server behind the second item of the menu; it is written before the
    // window opens.
    win::registryWrite(admin::kMailSection, QStringLiteral("Preset2"), QStringLiteral("smtp.corp.example.cn"));
    open([](TF_Xtcs* f) {
        // Controls on a tab page that is not current count as hidden. Without this line the checks
        // for hidden boxes would pass for the wrong reason, and the one for the visible server box
        // would fail.
        f->PageControl1->setCurrentWidget(f->TabSheet3);
        f->comEmailType->setCurrentIndex(2);
        EXPECT_FALSE(f->tSmtp->isVisibleTo(f));
        EXPECT_FALSE(f->tSqpwd->isVisibleTo(f));
        EXPECT_FALSE(f->btnPreset->isVisibleTo(f));
        f->comEmailType->setCurrentIndex(1);
        EXPECT_TRUE(f->tSmtp->isVisibleTo(f));
        EXPECT_EQ(f->tSqpwd->echoMode(), QLineEdit::Password);
        const QList<QAction*> items = f->btnPreset->menu()->actions();
        // Inside a lambda an ASSERT leaves only the lambda, which is enough to protect the indexes
        // below.
        ASSERT_EQ(items.size(), 3);
        EXPECT_EQ(items[0]->text(), QStringLiteral("163邮箱SMTP(&X)"));
        EXPECT_EQ(items[2]->text(), QStringLiteral("新浪邮箱SMTP(&Z)"));
        items[0]->trigger();
        EXPECT_EQ(f->tSmtp->text(), QStringLiteral("smtp.163.com"));
        items[1]->trigger();
        EXPECT_EQ(f->tSmtp->text(), QStringLiteral("smtp.corp.example.cn"));
    });
}

TEST_F(SettingsWindow, MailHelpLineIsALink)
{
    open([](TF_Xtcs* f) {
        f->PageControl1->setCurrentWidget(f->TabSheet3);
        // Labels that are not told otherwise show their text as it is once polished: the help
        // line would show its markup instead of the link.
        f->lHelp->ensurePolished();
        // The format is checked beside the text, because the markup alone does not tell whether it
        // is drawn as a link.
        EXPECT_EQ(f->lHelp->textFormat(), Qt::RichText);
        EXPECT_EQ(f->lHelp->text(), QStringLiteral("<a href=\"readme3.htm\" style=\"color:#4a9be8\">如何申请邮箱授权密码</a>"));
    });
}

TEST_F(SettingsWindow, FactorySettingsButton)
{
    // Both values lie away from the factory ones, 2 and on, so the restore has something to
    // change.
    c().exec(QStringLiteral("update jxc_xtcs set cs_xsws=5, cs_tx=0"));
    dialogs->queueAnswer(ui::Answer::Yes);
    open([this](TF_Xtcs* f) {
        EXPECT_EQ(control<QSpinBox>(f, "cs_xsws")->value(), 5);
        // Typed but never saved, so that reading the company again is seen to drop it.
        f->tname->setText(QStringLiteral("未保存的名称"));
        f->btnDefault->click();
        // The button turns to the settings page, and the controls there show the factory values at
        // once, without the window being opened again.
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet2);
        EXPECT_EQ(control<QSpinBox>(f, "cs_xsws")->value(), 2);
        EXPECT_TRUE(control<QCheckBox>(f, "cs_tx")->isChecked());
        // The company is read again as stored.
        EXPECT_EQ(f->tname->text(), text(QStringLiteral("select c_name from jxc_company")));
    });
    EXPECT_EQ(dialogs->texts(), (QStringList{QStringLiteral("您的操作要恢复系统默认设置，确认吗？"),
                                             QStringLiteral("默认系统设置已恢复！")}));
    EXPECT_EQ(moneyDecimals, 2);
}

TEST_F(SettingsWindow, ControlsComeFromTheTable)
{
    open([this](TF_Xtcs* f) {
        int shown = 0;
        for (const admin::SettingSpec& s : admin::systemSettings()) {
            QWidget* w = f->settingControl(s.column);
            if (s.place == admin::SettingPlace::Hidden) {
                EXPECT_EQ(w, nullptr) << s.column.toStdString();
                continue;
            }
            ASSERT_NE(w, nullptr) << s.column.toStdString();
            ++shown;
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                EXPECT_EQ(b->text(), s.caption);
            }
            if (auto* c = qobject_cast<QComboBox*>(w)) {
                EXPECT_EQ(c->count(), s.items.size());
            }
        }
        // 53 settings have a control; the other 5 of the table's 58 are Hidden and give a null
        // pointer above. A setting added to the table or made Hidden moves this number.
        EXPECT_EQ(shown, 54 - 1);
        // The numbering pair: one of the two.
        auto* pyjm = control<QAbstractButton>(f, "cs_pyjm");
        pyjm->click();
        EXPECT_FALSE(control<QAbstractButton>(f, "cs_spbh")->isChecked());
        // The window fits a 1024 by 768 screen with room for a frame.
        const QSize hint = f->sizeHint();
        EXPECT_LE(hint.width(), 1000);
        EXPECT_LE(hint.height(), 700);
    });
}

TEST_F(SettingsWindow, TestMailSaysWhetherItWent)
{
    // options() gives a reference to settings that outlive this test, so they are kept here and
    // put back after the window has closed.
    const net::SmtpOptions saved = TF_SendMail::options();
    TF_SendMail::options().connectTimeoutMs = 2000;
    TF_SendMail::options().totalTimeoutMs = 3000;
    TF_SendMail::options().extraCaFile = test::FakeSmtpServer::caFile();
    int closedPort = 0;
    {
        // This server lives only for the block. Its port number is noted and the port released,
        // which leaves an address where nothing answers.
        test::FakeSmtpServer gone;
        closedPort = gone.port();
    }
    test::FakeSmtpServer server;
    test::SmtpServerOptions refusing;
    refusing.refuseAuth = true;
    test::FakeSmtpServer refusingServer(refusing);
    open([&](TF_Xtcs* f) {
        f->PageControl1->setCurrentWidget(f->TabSheet3);
        // Type 无: nothing at all.
        f->btnTest->click();
        // With type 0 the button does nothing: no message, no check of the empty address and no
        // connection.
        EXPECT_TRUE(dialogs->texts().isEmpty());
        fillMail(f);
        f->tEmail->setText(QStringLiteral("tester"));
        f->btnTest->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("邮箱地址不对，请重新输入！"));
        f->tEmail->setText(QStringLiteral("tester@example.org"));
        f->tSmtp->setText(server.hostPort());
        f->btnTest->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("邮件发送成功！"));
        // A failure says why under its first line.
        f->tSmtp->setText(QStringLiteral("127.0.0.1:%1").arg(closedPort));
        f->btnTest->click();
        // The first line says that sending failed and the next one why. Only the beginning is
        // compared; the text goes on after it.
        EXPECT_TRUE(dialogs->lastText().startsWith(
            QStringLiteral("邮件发送失败！\n无法连接邮件服务器 127.0.0.1:%1，请检查").arg(closedPort)))
            << dialogs->lastText().toStdString();
        f->tSmtp->setText(refusingServer.hostPort());
        f->btnTest->click();
        EXPECT_TRUE(dialogs->lastText().startsWith(QStringLiteral("邮件发送失败！\n邮件服务器拒绝登录")))
            << dialogs->lastText().toStdString();
    });
    TF_SendMail::options() = saved;
    // Of the four tries with a filled mail one reached this server: the bad address was stopped
    // before any connection, and the last two went to other ports.
    EXPECT_EQ(server.mails().size(), 1u);
    EXPECT_EQ(server.connections(), 1);
    // Nothing was saved by trying.
    EXPECT_EQ(rows(QStringLiteral("select e_lx,e_email from jxc_email")), QStringLiteral("0:"));
}

// A server that never answers keeps the mail waiting for its time-out: meanwhile the program runs
// (its clock goes on), the busy cursor and then the progress window say that it waits.
TEST_F(SettingsWindow, TestMailWaitingForASilentServerKeepsTheProgramRunning)
{
    const net::SmtpOptions saved = TF_SendMail::options();
    TF_SendMail::options().connectTimeoutMs = 1200;
    TF_SendMail::options().totalTimeoutMs = 1200;
    // The progress window is due after 300 ms and the wait lasts up to 1200 ms, so it has to
    // appear while the mail is waiting.
    ui::ProgressWindows::setShowAfter(300);
    test::SmtpServerOptions quiet;
    quiet.silent = true;
    test::FakeSmtpServer silent(quiet);
    int clockTicks = 0;
    bool busyWhileWaiting = false;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] {
        ++clockTicks;
        // Once true, the flag stays true, so a single tick under the wait cursor is enough.
        // overrideCursor() is null when no cursor is set, hence the test before shape().
        busyWhileWaiting = busyWhileWaiting || (QApplication::overrideCursor() &&
                                                QApplication::overrideCursor()->shape() == Qt::WaitCursor);
    });
    open([&](TF_Xtcs* f) {
        f->PageControl1->setCurrentWidget(f->TabSheet3);
        fillMail(f);
        f->tSmtp->setText(silent.hostPort());
        // Progress recorded while the window opened is dropped, which leaves only the mail's own
        // step for the count of 1 below.
        dialogs->steps.clear();
        // The click returns only when the attempt has ended, so ticks can come only from events
        // handled while it waits.
        clock.start(50);
        f->btnTest->click();
        clock.stop();
        EXPECT_TRUE(dialogs->lastText().startsWith(QStringLiteral("邮件发送失败！"))) << dialogs->lastText().toStdString();
    });
    TF_SendMail::options() = saved;
    ui::ProgressWindows::setShowAfter(2000);
    // 1200 ms at 50 ms a tick would give about 24; asking for 10 leaves room for a slow machine.
    EXPECT_GE(clockTicks, 10) << "the program stood still while the mail waited";
    EXPECT_TRUE(busyWhileWaiting);
    // The cursor and the progress window must be gone after a failure too, or the program would go
    // on looking busy.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(dialogs->steps.size(), 1u);
    EXPECT_EQ(dialogs->steps[0].text, QStringLiteral("正在发送测试邮件…"));
    EXPECT_TRUE(dialogs->steps[0].windowShown);
    EXPECT_EQ(ui::ProgressWindows::instance().window(), nullptr);
}

}  // namespace
