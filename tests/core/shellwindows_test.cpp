// The small windows of the application shell: skins, tip of the day, screen lock, help hub.

#include "core/forms/about.h"
#include "core/forms/mryt.h"
#include "core/forms/rjbz.h"
#include "core/forms/skin.h"
#include "core/forms/xtsd.h"
#include "core/mainwin_support.h"
#include "core/passwords.h"
#include "platform/format/datetime.h"
#include "platform/win/programdir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>

#include <cmath>

using namespace jxc;
using namespace jxc::test;

namespace {

// Runs the shell windows against a main window, with skin files written as a test needs them. The
// skin window and the application's style sheet outlast a single test, so both are dropped at the
// end.
class ShellTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        // The skin window goes while the things set up by the base are still there, hence before
        // its TearDown.
        F_Skin.free();
        // The sheet belongs to the QApplication and would colour the widgets of later tests.
        if (qApp) qApp->setStyleSheet(QString());
        MainWindowTest::TearDown();
    }
    // A skin file whose sheet names the skin, so the sheet in force shows which one was loaded.
    void writeSkin(const QString& name)
    {
        // Creates the folder where needed and succeeds if it is already there, so the helper can
        // be called once per skin.
        QDir().mkpath(win::programPath(QStringLiteral("skinfiles")));
        QFile f(TF_Skin::skinFile(name));
        // A failed ASSERT leaves this helper but not the test that called it, which goes on
        // without the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("/* %1 */ QLabel { color: black; }").arg(name).toUtf8());
    }
    // Reads the stored choice of an operator, as opposed to TF_Skin::currentSkin(), which tells
    // what is in force.
    static QString skinOf(const QString& op)
    {
        return getSqlValue(QStringLiteral("select skin_name from jxc_skin where a_name=?"), {op});
    }
};

// A Qt message handler is a plain function pointer, so the lambda given to it cannot capture. The
// list is therefore a static reached through this function, and must be cleared before use.
QStringList& styleWarnings()
{
    static QStringList w;
    return w;
}

TEST_F(ShellTest, SkinChooserOffersTheTwentyNamesAndEveryShippedSkinParses)
{
    EXPECT_EQ(TF_Skin::skinNames().size(), 20);
    EXPECT_TRUE(TF_Skin::skinNames().contains(QStringLiteral("iMaginary")));
    // The skins laid out beside the program by the build.
    const QString shipped = QFileInfo(QStringLiteral(JXC_APP_BINARY)).absolutePath() + QStringLiteral("/skinfiles/");
    if (!QDir(shipped).exists()) GTEST_SKIP() << "no laid-out program folder";
    // ChangeSkin looks for its files under the program folder, so that points at the built program
    // for this loop and goes back to the test's own folder afterwards.
    win::setProgramDir(QFileInfo(QStringLiteral(JXC_APP_BINARY)).absolutePath());
    styleWarnings().clear();
    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        styleWarnings() << m;
    });
    for (const QString& name : TF_Skin::skinNames()) {
        // ChangeSkin returns the skin it really loaded. A missing file would give the name of the
        // default instead and fail here.
        EXPECT_EQ(F_Skin.get()->ChangeSkin(name), name);
        QLabel probe(QStringLiteral("样式"));
        // Polishing applies the sheet to a real widget, so that complaints about it arrive while
        // the handler is installed.
        probe.ensurePolished();
    }
    qInstallMessageHandler(previous);
    win::setProgramDir(dir->path());
    EXPECT_EQ(styleWarnings(), QStringList());
}

TEST_F(ShellTest, AnOperatorWithoutASkinGetsTheDefaultRowOnce)
{
    adminName = QStringLiteral("王会计");
    // The default is the one skin file present, so nothing else could be loaded.
    writeSkin(QStringLiteral("iMaginary"));
    F_Skin.get()->setAdminSkin();
    // The second call must find the row the first one added; a second insert would make the count
    // 2.
    F_Skin.get()->setAdminSkin();
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_skin where a_name=?"), {adminName}), QStringLiteral("1"));
    EXPECT_EQ(skinOf(adminName), QStringLiteral("iMaginary"));
    EXPECT_EQ(TF_Skin::currentSkin(), QStringLiteral("iMaginary"));
}

TEST_F(ShellTest, AMissingSkinFallsBackForTheCurrentOperatorOnly)
{
    writeSkin(QStringLiteral("iMaginary"));
    // No file is written for Pumpkin, so loading it has to fall back to iMaginary and correct the
    // stored row.
    execSql(QStringLiteral("update jxc_skin set skin_name='Pumpkin' where a_name='admin'"));
    // A second operator with the same missing skin shows that the correction is limited to the
    // current operator.
    execSql(QStringLiteral("insert into jxc_skin (skin_name,a_name) values ('Pumpkin','王会计')"));
    EXPECT_EQ(F_Skin.get()->ChangeSkin(QStringLiteral("Pumpkin")), QStringLiteral("iMaginary"));
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("iMaginary")));
    EXPECT_EQ(skinOf(QStringLiteral("admin")), QStringLiteral("iMaginary"));
    EXPECT_EQ(skinOf(QStringLiteral("王会计")), QStringLiteral("Pumpkin"));

    // Before anyone logged in (start-up), nobody's row changes.
    execSql(QStringLiteral("update jxc_skin set skin_name='Pumpkin'"));
    // With no operator name the fallback still happens, but no row belongs to it: both stay on
    // Pumpkin and the count is 2.
    adminName.clear();
    F_Skin.get()->ChangeSkin(QStringLiteral("Pumpkin"));
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_skin where skin_name='Pumpkin'")), QStringLiteral("2"));
}

TEST_F(ShellTest, ChoosingPreviewsAndOnlyConfirmingStores)
{
    // All three files must exist, or the fallback would rewrite a stored choice and blur what is
    // tested.
    for (const char* n : {"iMaginary", "Pumpkin", "Metropolis"}) writeSkin(QString::fromLatin1(n));
    execSql(QStringLiteral("insert into jxc_skin (skin_name,a_name) values ('Metropolis','王会计')"));
    // The step runs while the window is open inside showModal, so the checks after that call see
    // the state once it has closed.
    dialogs->onModal(QStringLiteral("TF_Skin"), [](ui::Form* f) {
        auto* w = static_cast<TF_Skin*>(f);
        EXPECT_EQ(w->comSkin->currentText(), QStringLiteral("iMaginary"));
        w->comSkin->setCurrentText(QStringLiteral("Pumpkin"));
        EXPECT_EQ(TF_Skin::currentSkin(), QStringLiteral("Pumpkin"));  // previewed at once
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        EXPECT_TRUE(w->FormKeyDown(&esc));
    });
    // Sets the skin that Esc must bring back; the chooser also opens on it.
    F_Skin.get()->ChangeSkin(QStringLiteral("iMaginary"));
    F_Skin.get()->showModal();
    EXPECT_EQ(TF_Skin::currentSkin(), QStringLiteral("iMaginary"));  // Esc puts back the skin of before
    EXPECT_EQ(skinOf(QStringLiteral("admin")), QStringLiteral("iMaginary"));

    dialogs->onModal(QStringLiteral("TF_Skin"), [](ui::Form* f) {
        auto* w = static_cast<TF_Skin*>(f);
        w->comSkin->setCurrentText(QStringLiteral("Pumpkin"));
        // Confirming writes the previewed skin to the operator's row; the other operator keeps
        // Metropolis.
        w->btnOKClick();
    });
    F_Skin.get()->showModal();
    EXPECT_EQ(skinOf(QStringLiteral("admin")), QStringLiteral("Pumpkin"));
    EXPECT_EQ(skinOf(QStringLiteral("王会计")), QStringLiteral("Metropolis"));
}

class TipTest : public ShellTest {
protected:
    // Opens the tip window on `day`, runs `steps` in it and returns the tips shown, in order.
    QStringList openTips(const QDate& day, std::function<void(TF_Mryt*)> steps = {})
    {
        // The date decides whether the tip moves on. The day is captured by value because the
        // clock stays set after this function has returned.
        fmt::setClock([day] { return QDateTime(day, QTime(9, 0)); });
        QStringList shown;
        dialogs->onModal(QStringLiteral("TF_Mryt"), [&](ui::Form* f) {
            auto* w = static_cast<TF_Mryt*>(f);
            // Taken before the steps run, so the result holds the tip the window opened on and not
            // those reached by clicking. If the window never opens, the list stays empty.
            shown << w->currentTip;
            if (steps) steps(w);
        });
        showTipOfTheDay();
        return shown;
    }
    // Lists each marked tip as id@date. Two marks would both appear, so comparing with a single
    // entry also shows that the previous mark was removed.
    static QString markedTip()
    {
        return test::rowsText(currentDb(), QStringLiteral("select id, mr_rq from jxc_mryt where mr_state='1' order by id"),
                              {}, QStringLiteral("@"));
    }
};

TEST_F(TipTest, RotatesOneTipADayFromTheFirstAndWraps)
{
    const QDate d(2024, 3, 5);
    EXPECT_EQ(openTips(d), QStringList{QStringLiteral("1")});
    EXPECT_EQ(markedTip(), QStringLiteral("1@2024-03-05"));
    EXPECT_EQ(openTips(d), QStringList{QStringLiteral("1")});  // the same tip all day
    // A later date than the one stored with tip 1 moves on by one, to tip 2.
    EXPECT_EQ(openTips(d.addDays(1)), QStringList{QStringLiteral("2")});
    // Leaves the mark on tip 6 alone, the last one, so that the next day has to wrap to tip 1.
    execSql(QStringLiteral("update jxc_mryt set mr_state=case when id=6 then '1' else '0' end"));
    EXPECT_EQ(openTips(d.addDays(2)), QStringList{QStringLiteral("1")});
}

TEST_F(TipTest, NextAndPreviousWrapAndMarkTheTipShown)
{
    // The window opens on tip 1. Previous wraps back to 6, next returns to 1, five more reach 6
    // (2, 3, 4, 5, 6) and one more wraps to 1. The mark is written with each move, not when the
    // window closes.
    QStringList steps;
    openTips(QDate(2024, 3, 5), [&](TF_Mryt* w) {
        w->btnPrevClick();
        steps << w->currentTip << markedTip();
        w->btnNextClick();
        steps << w->currentTip;
        for (int i = 0; i < 5; ++i) w->btnNextClick();
        steps << w->currentTip;
        w->btnNextClick();
        steps << w->currentTip;
        EXPECT_EQ(w->lMsg->text(), getSqlValue(QStringLiteral("select mr_ts from jxc_mryt where id=1")));
    });
    EXPECT_EQ(steps, (QStringList{QStringLiteral("6"), QStringLiteral("6@2024-03-05"), QStringLiteral("1"),
                                  QStringLiteral("6"), QStringLiteral("1")}));
}

TEST_F(TipTest, EnterShowsTheNextTip)
{
    QStringList steps;
    openTips(QDate(2024, 3, 5), [&](TF_Mryt* w) {
        steps << w->currentTip;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The key handler is called directly and reports the key as handled. One press moves
        // exactly one tip, from 1 to 2.
        EXPECT_TRUE(w->FormKeyDown(&enter));
        steps << w->currentTip;
        EXPECT_TRUE(w->btnNext->isDefault());
    });
    EXPECT_EQ(steps, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// The help page keeps a readable contrast in every skin (WCAG contrast of text on page >= 4.5).
TEST_F(ShellTest, HelpPageIsReadableInEverySkin)
{
    const QString shipped = QFileInfo(QStringLiteral(JXC_APP_BINARY)).absolutePath() + QStringLiteral("/skinfiles/");
    if (!QDir(shipped).exists()) GTEST_SKIP() << "no laid-out program folder";
    win::setProgramDir(QFileInfo(QStringLiteral(JXC_APP_BINARY)).absolutePath());
    // Relative luminance: each sRGB channel is made linear and then weighted, with 0 for black and
    // 1 for white. Black on white thus gives (1 + 0.05) / (0 + 0.05) = 21, the highest ratio there
    // is.
    const auto luminance = [](const QColor& c) {
        const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    for (const QString& name : TF_Skin::skinNames()) {
        F_Skin.get()->ChangeSkin(name);
        // Built anew for each skin, after the change, so no colours of the previous skin remain.
        TF_Rjbz hub;
        // The window is never shown, and a style sheet reaches a widget's palette when it is
        // polished. Without this the colours read below could be the plain defaults.
        hub.WebBrowser1->ensurePolished();
        hub.WebBrowser1->viewport()->ensurePolished();
        const QPalette p = hub.WebBrowser1->palette();
        const double a = luminance(p.color(QPalette::Base)), b = luminance(p.color(QPalette::Text));
        // The lighter colour goes on top, so dark and light skins are measured alike.
        const double ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
        // EXPECT lets the loop go on, so one run names all the skins that fall short.
        EXPECT_GE(ratio, 4.5) << name.toStdString();
    }
    qApp->setStyleSheet(QString());
    win::setProgramDir(dir->path());
}

TEST_F(TipTest, LeavingStoresTheStartUpChoice)
{
    // Both values are tried in turn, so at least one pass has to change what is stored.
    for (const bool tick : {false, true}) {
        openTips(QDate(2024, 3, 5), [tick](TF_Mryt* w) {
            w->chkDisp->setChecked(tick);
            w->btnExitClick();
        });
        // The tick is read back as the text "True" or "False".
        EXPECT_EQ(getSqlValue(QStringLiteral("select cs_mryt from jxc_xtcs")), tick ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

TEST_F(TipTest, AnEmptyTipTableShowsNothingAndRaisesNothing)
{
    execSql(QStringLiteral("delete from jxc_mryt"));
    EXPECT_NO_THROW(EXPECT_TRUE(openTips(QDate(2024, 3, 5)).isEmpty()));
    // The window must not open at all; a blank one would be listed here.
    EXPECT_TRUE(dialogs->modalsShown.isEmpty());
}

TEST_F(ShellTest, ScreenLockOpensOnlyWithTheLoggedInOperatorsPassword)
{
    execSql(QStringLiteral("update jxc_admin set a_pwd=? where a_name='admin'"), {hashPassword(QStringLiteral("Abc-12"))});
    // Has the same role as admin, so the refusal of "other" comes from whose password it is and
    // not from rights.
    execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,a_pwd,r_sn) values ('100002','王会计',?,'100001')"),
            {hashPassword(QStringLiteral("other"))});
    // Starts as true so that the test fails if the lock window never opens and the step is never
    // run.
    bool closedByEsc = true;
    dialogs->onModal(QStringLiteral("TF_Xtsd"), [&](ui::Form* f) {
        auto* w = static_cast<TF_Xtsd*>(f);
        EXPECT_EQ(w->lAdmin->text(), QStringLiteral("admin"));
        // Another operator's password, the right one in the wrong case, and none at all. After
        // each the window stays and the field is emptied for the next try.
        for (const char* wrong : {"other", "abc-12", ""}) {
            w->tpwd->setText(QString::fromLatin1(wrong));
            w->btnOKClick();
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(w->tpwd->text().isEmpty());
        }
        w->reject();  // Esc and the window manager's close do not release it
        closedByEsc = !w->isVisible();
        // Blanks around the password are ignored, but its case matters, as "abc-12" showed.
        w->tpwd->setText(QStringLiteral(" Abc-12 "));
        w->btnOKClick();
    });
    TF_Xtsd lock;
    lock.showModal();
    EXPECT_FALSE(closedByEsc);
    EXPECT_FALSE(lock.isVisible());
    // One message for each of the three wrong tries, and none for the refused close or the right
    // password.
    EXPECT_EQ(dialogs->texts(), QStringList(3, QStringLiteral("用户密码错误，请重新输入！")));
}

TEST_F(ShellTest, HelpHubShowsTheHelpPageAndOpensTheTipAndTheAboutBox)
{
    QFile page(win::programPath(QStringLiteral("readme.htm")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>帮助</h1></body></html>");
    // Closed before the hub opens, so the whole page is on disk when it is read.
    page.close();
    dialogs->onModal(QStringLiteral("TF_Rjbz"), [](ui::Form* f) {
        auto* w = static_cast<TF_Rjbz*>(f);
        EXPECT_TRUE(w->WebBrowser1->toPlainText().contains(QStringLiteral("帮助")));
        // Opens the tip window from within the hub's own modal step, so it needs its own step,
        // registered below before the hub is shown.
        w->btn_MrytClick();
        w->btn_AboutClick();
    });
    dialogs->onModal(QStringLiteral("TF_Mryt"), [](ui::Form*) {});
    dialogs->onModal(QStringLiteral("TF_About"), [](ui::Form* f) { static_cast<TF_About*>(f)->Image1Click(); });
    TF_Rjbz hub;
    hub.showModal();
    // The hub comes first because it is still open when the other two appear, in the order of the
    // clicks.
    EXPECT_EQ(dialogs->modalsShown,
              (QStringList{QStringLiteral("TF_Rjbz"), QStringLiteral("TF_Mryt"), QStringLiteral("TF_About")}));
}

}  // namespace
