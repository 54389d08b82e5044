/*
 * Drives the main window as an operator would, by clicks, keys and timer handlers, then checks
 * which modal windows opened, which boxes were shown and what reached the database. Most tests
 * work through the fixture's `dialogs`: `onModal` gives the code to run while a named window is
 * up, `queueAnswer` supplies the reply to a question, and both must be set before the call that
 * triggers them. Document numbers pass between windows through global strings, so tests seed those
 * and read them back. Restore and backup tests also damage, copy and compare the current set.
 */
#include "core/appstate.h"
#include "core/backup.h"
#include "core/forms/mainform.h"
#include "core/forms/setrestore.h"
#include "core/forms/mryt.h"
#include "core/forms/skin.h"
#include "core/product.h"
#include "core/forms/xtsd.h"
#include "core/handover.h"
#include "core/mainwin_support.h"
#include "platform/db/copy.h"
#include "platform/db/dberror.h"
#include "platform/db/failure.h"
#include "support/diskfaults.h"
#include "support/keyboard.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>

#include <algorithm>

using namespace jxc;
using namespace jxc::test;

namespace {

// Gives each test a fresh main window and empty hand-over globals. The window is built but not
// shown, so a test that needs login, activation or focus shows it itself.
class MainFormTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // These three are globals that outlive a test; a number left by one test would otherwise
        // open a follow-up window in the next.
        fromMenuFlag.clear();
        toThDjh.clear();
        toBmlyDjh.clear();
        form = std::make_unique<TF_MainForm>();
    }
    void TearDown() override
    {
        // The form is destroyed first, while the skin and the base fixture's state it was built on
        // still exist.
        form.reset();
        F_Skin.free();
        MainWindowTest::TearDown();
    }
    std::unique_ptr<TF_MainForm> form;
};

// One click on a gated button, with the rights held and the outcome expected.
struct GateCase {
    const char* label;
    // Object name of the button, as `gateClick` takes it.
    const char* button;
    // The rights column that decides the case; the test empties the other columns first.
    const char* column;
    // The rights text stored in that column, usually built by `rightsWith` from the positions
    // granted.
    QString rights;
    const char* opens;  // "" = refused
    // The function name that ends the refusal text, in UTF-8; it is compared when `opens` is
    // empty.
    const char* refusal;
};

// Joins the main window fixture with the table of gate cases below, so each row runs as a test of
// its own with its own form.
class GateTest : public MainFormTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, RefusesWithTheFunctionNameOrOpensTheWindow)
{
    const GateCase& c = GetParam();
    StandIns windows({QStringLiteral("TF_Cgjh"), QStringLiteral("TF_Kccx"), QStringLiteral("TF_Spxs"),
                      QStringLiteral("TF_Djcx"), QStringLiteral("TF_Yfkgl")});
    // Every other column grants nothing, so only the case's column decides.
    for (const char* col : {"cggl", "xsgl", "kcgl", "wlzk", "tjgl", "qtcz"}) setRights(QString::fromLatin1(col), QString());
    setRights(QString::fromLatin1(c.column), c.rights);
    // The stock query has a second gate of its own, position 10 of `kcgl`. It is granted here so
    // that the outcome depends on the panel's column alone; the second gate is tested separately
    // below.
    if (QString::fromLatin1(c.opens) == QStringLiteral("TF_Kccx")) setRights(QStringLiteral("kcgl"), rightsWith({10}));
    // The handler does nothing: these cases ask whether the window opens, not what happens in it.
    dialogs->onModal(QString::fromLatin1(c.opens), [](ui::Form*) {});

    form->gateClick(QString::fromLatin1(c.button));

    // A refusal means no window and exactly one box. For PurchaseNone the text is the fixed
    // opening plus "采购入库！", giving "您没有权限进行采购入库！".
    if (QString::fromLatin1(c.opens).isEmpty()) {
        EXPECT_TRUE(dialogs->modalsShown.isEmpty());
        EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("您没有权限进行") + QString::fromUtf8(c.refusal)});
        EXPECT_EQ(dialogs->shown.at(0).title, QStringLiteral("系统提示"));
    } else {
        EXPECT_EQ(dialogs->modalsShown, QStringList{QString::fromLatin1(c.opens)});
        EXPECT_TRUE(dialogs->texts().isEmpty());
    }
}

// The purchase cases show that a position counts, not just any right: 12 opens the window, while
// 3, 4 and 13 together do not. PurchaseShortText stores a single character, so a position past the
// end of the text has to read as not granted. Payables likewise opens with 6 and is refused with
// 5.
INSTANTIATE_TEST_SUITE_P(
    Gates, GateTest,
    ::testing::Values(
        GateCase{"PurchaseCancelAuditOnly", "btn_Menu1_Btn1", "cggl", GateTest::rightsWith({12}), "TF_Cgjh", ""},
        GateCase{"PurchaseNone", "btn_Menu1_Btn1", "cggl", GateTest::rightsWith({3, 4, 13}), "", "采购入库！"},
        GateCase{"PurchaseShortText", "btn_Menu1_Btn1", "cggl", QStringLiteral("0"), "", "采购入库！"},
        GateCase{"SalesEntry", "btn_Menu2_Btn1", "xsgl", GateTest::rightsWith({2}), "TF_Spxs", ""},
        GateCase{"PayablesTable", "btn_Menu8_Btn6", "wlzk", GateTest::rightsWith({6}), "TF_Yfkgl", ""},
        GateCase{"PayablesTableNone", "btn_Menu8_Btn6", "wlzk", GateTest::rightsWith({5}), "", "应付帐表！"},
        GateCase{"DocumentQuery", "btn_Djcx", "tjgl", GateTest::rightsWith({10}), "TF_Djcx", ""},
        GateCase{"StockQueryFromPurchase", "img_Menu1_Cangku", "cggl", GateTest::rightsWith({11}), "TF_Kccx", ""},
        GateCase{"StockQueryPanelRefused", "img_Menu4_Cangku", "tjgl", GateTest::rightsWith({1, 2, 3}), "",
                 "商品库存查询！"}),
    [](const auto& info) { return std::string(info.param.label); });

// Position 11 of `cggl` passes the purchase panel's gate, but `kcgl` holds 1, 2, 4 and 5 without
// 10, so the second gate refuses. The refusal names the stock query, the same text the panel's
// gate gives.
TEST_F(MainFormTest, StockQueryNeedsItsOwnRightAfterThePanelsPosition)
{
    StandIns windows({QStringLiteral("TF_Kccx")});
    setRights(QStringLiteral("cggl"), rightsWith({11}));
    setRights(QStringLiteral("kcgl"), rightsWith({1, 2, 4, 5}));
    form->gateClick(QStringLiteral("img_Menu1_Cangku"));
    EXPECT_TRUE(dialogs->modalsShown.isEmpty());
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("您没有权限进行商品库存查询！"));
}

// Some windows are kept between openings and others are freed on closing. After two openings of
// each, the kept one was created once and never released, while the freed one was created and
// released twice.
TEST_F(MainFormTest, KeptWindowsSurviveFreedWindowsStartAfresh)
{
    StandIns windows({QStringLiteral("TF_Role"), QStringLiteral("TF_Dept")});
    dialogs->onModal(QStringLiteral("TF_Role"), [](ui::Form*) {});
    dialogs->onModal(QStringLiteral("TF_Dept"), [](ui::Form*) {});
    // Two rounds are needed: after one round both kinds of window have been created once, and only
    // the second shows whether the first instance was used again.
    for (int i = 0; i < 2; ++i) {
        form->gateClick(QStringLiteral("btn_Menu6_Btn7"));
        form->gateClick(QStringLiteral("btn_Menu6_Btn4"));
    }
    EXPECT_EQ(windows.created[QStringLiteral("TF_Role")], 1);
    EXPECT_EQ(windows.released[QStringLiteral("TF_Role")], 0);
    EXPECT_EQ(windows.created[QStringLiteral("TF_Dept")], 2);
    EXPECT_EQ(windows.released[QStringLiteral("TF_Dept")], 2);
}

TEST_F(MainFormTest, AnUnbuiltWindowOpensNothingAndSaysSo)
{
    // Only TF_Cgth is registered, so the tile `btn_Menu1_Btn2` counts as built and serves as the
    // counter-example for the tooltip check.
    StandIns windows({QStringLiteral("TF_Cgth")});
    form->show();
    // Timer1's handler opens the tip and stock windows after login. It is stopped right after
    // `show` here and in later tests, so that it cannot add windows to `modalsShown`.
    form->Timer1.setEnabled(false);
    EXPECT_TRUE(form->button(QStringLiteral("btn_Menu1_Btn3"))->toolTip().contains(kWindowNotBuilt));
    EXPECT_FALSE(form->button(QStringLiteral("btn_Menu1_Btn2"))->toolTip().contains(kWindowNotBuilt));
    // A tile, a quick action, the top bar's windows: each unbuilt one answers with the box.
    for (const char* b : {"btn_Menu1_Btn3", "btn_Menu1_Right1", "btn_Bqjl", "btn_ModiPwd", "btn_Djcx"})
        form->button(QString::fromLatin1(b))->click();
    EXPECT_TRUE(dialogs->modalsShown.isEmpty());
    // Five buttons were clicked, so exactly five boxes with the same text are expected, in place
    // of any window.
    EXPECT_EQ(dialogs->texts(), QStringList(5, kWindowNotBuilt));
    // Registered, the same tile opens its window and the box is gone.
    StandIns built({QStringLiteral("TF_Rktj")});
    form->button(QStringLiteral("btn_Menu1_Btn3"))->click();
    EXPECT_EQ(dialogs->modalsShown, QStringList{QStringLiteral("TF_Rktj")});
    // Still five: the sixth click opened the window and added no box.
    EXPECT_EQ(dialogs->texts().size(), 5);
    form->hide();
}

TEST(MainFormLook, TopBarIconsTakeTheButtonTextColourEvenWithoutASkin)
{
    // No skin loaded (its files missing): the icons must not stay white on the plain buttons.
    qApp->setStyleSheet(QString());
    // The form is built after the style sheet is cleared, so its icons are drawn against the plain
    // palette. No fixture is used, as nothing here opens a window.
    TF_MainForm form;
    QToolButton* b = form.button(QStringLiteral("btn_Login"));
    const QColor text = b->palette().color(QPalette::ButtonText);
    // If the palette's button text were white itself, a white icon would pass the search below and
    // the test would prove nothing.
    ASSERT_NE(text.rgb(), QColor(Qt::white).rgb());
    const QImage icon = b->icon().pixmap(b->iconSize()).toImage();
    bool drawnInText = false;
    // Looks for one fully opaque pixel in exactly the text colour. Smoothed edges are partly
    // transparent, so alpha must be 255 to count, and both loops stop at the first hit.
    for (int y = 0; y < icon.height() && !drawnInText; ++y)
        for (int x = 0; x < icon.width() && !drawnInText; ++x) {
            const QColor c = icon.pixelColor(x, y);
            drawnInText = c.alpha() == 255 && c.rgb() == text.rgb();
        }
    EXPECT_TRUE(drawnInText);
}

TEST(MainFormLook, TheRestoredSizeFitsTheScreen)
{
    TF_MainForm form;
    ASSERT_NE(form.screen(), nullptr);
    const QSize avail = form.screen()->availableGeometry().size();
    // The minimum size wins over a screen smaller than it: with 800 pixels available and a minimum
    // of 1000, a width up to 1000 is accepted. On larger screens the available area, without task
    // bars, is the limit.
    EXPECT_LE(form.width(), std::max(avail.width(), form.minimumWidth()));
    EXPECT_LE(form.height(), std::max(avail.height(), form.minimumHeight()));
}

TEST_F(MainFormTest, SalesFromTheMenuSetsTheMenuFlag)
{
    StandIns windows({QStringLiteral("TF_Spxs")});
    // A start value that is neither empty nor "0" tells a handler that never ran apart from one
    // that saw the wrong flag.
    QString seen = QStringLiteral("unset");
    // The flag is read while the sales window is up, since that is when the window would use it.
    dialogs->onModal(QStringLiteral("TF_Spxs"), [&](ui::Form*) { seen = fromMenuFlag; });
    form->gateClick(QStringLiteral("btn_Menu2_Btn1"));
    EXPECT_EQ(seen, QStringLiteral("0"));
}

// The sales window's whole-sale return leaves the sale's number: the customer return opens on it,
// once; a sales window closed without it opens nothing more, whatever was left from before.
TEST_F(MainFormTest, AWholeSaleReturnOpensTheCustomerReturnOnTheSale)
{
    // Both windows are registered, so in the round without a number the return stays closed
    // because nothing was left, not because it is unbuilt.
    StandIns windows({QStringLiteral("TF_Spxs"), QStringLiteral("TF_Xsth")});
    for (const char* left : {"XS24030510001", ""}) {
        SCOPED_TRACE(left);
        // The list keeps growing across openings, so it is emptied to let each round compare it
        // whole.
        dialogs->modalsShown.clear();
        // A stale number from an earlier action. The menu has to clear it before the sales window
        // opens, or closing that window normally would open a return on the wrong sale.
        toThDjh = QStringLiteral("left from before");
        QString seenBySales = QStringLiteral("unset");
        // Plays the sales window: it notes what it finds in the global on opening, then leaves
        // what the round prescribes, a sale number or nothing.
        dialogs->onModal(QStringLiteral("TF_Spxs"), [&](ui::Form*) {
            seenBySales = toThDjh;
            toThDjh = QString::fromLatin1(left);
        });
        QString seenByReturn;
        // Reads the number while the return window is up, because the global is expected to be
        // empty again afterwards.
        dialogs->onModal(QStringLiteral("TF_Xsth"), [&](ui::Form*) { seenByReturn = toThDjh; });
        form->gateClick(QStringLiteral("btn_Menu2_Btn1"));
        EXPECT_TRUE(seenBySales.isEmpty());
        // True when the string has a first character, which separates the round with a number from
        // the one without.
        if (*left) {
            EXPECT_EQ(dialogs->modalsShown, QStringList({QStringLiteral("TF_Spxs"), QStringLiteral("TF_Xsth")}));
            EXPECT_EQ(seenByReturn, QString::fromLatin1(left));
        } else {
            EXPECT_EQ(dialogs->modalsShown, QStringList{QStringLiteral("TF_Spxs")});
        }
        // Used once: whether or not a return opened, no number remains for a later click to pick
        // up.
        EXPECT_TRUE(toThDjh.isEmpty());
    }
}

// What the purchase window leaves behind when it closes, the rights held at that moment, and the
// windows and refusal that should follow.
struct HandOverCase {
    const char* label;
    const char* thDjh;       // left by the purchase window
    const char* bmlyDjh;
    QString xsgl;            // rights for the requisition
    QStringList expected;    // windows shown, in order
    // Ends the refusal text as in GateCase; empty means that no box is expected.
    const char* refusal;
};

// Runs the purchase window's hand-over once for each row of the table below, on a fresh form.
class HandOverTest : public MainFormTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOverTest, PurchaseWindowHandsOverOnlyWhatItLeftAndWhatTheOperatorMayOpen)
{
    const HandOverCase& c = GetParam();
    StandIns windows({QStringLiteral("TF_Cgjh"), QStringLiteral("TF_Cgth"), QStringLiteral("TF_Bmly")});
    // Only the requisition's right varies between the cases; this column is set before the click
    // because the follow-up window is gated after the purchase window closes.
    setRights(QStringLiteral("xsgl"), c.xsgl);
    toThDjh = QStringLiteral("left from before");
    QString thSeenByCgjh;
    // Plays the purchase window: it records the return number found on opening, which must be
    // empty despite the stale value set above, then leaves the case's two numbers.
    dialogs->onModal(QStringLiteral("TF_Cgjh"), [&](ui::Form*) {
        thSeenByCgjh = toThDjh;
        toThDjh = QString::fromLatin1(c.thDjh);
        toBmlyDjh = QString::fromLatin1(c.bmlyDjh);
    });
    QString thSeenByCgth;
    dialogs->onModal(QStringLiteral("TF_Cgth"), [&](ui::Form*) { thSeenByCgth = toThDjh; });
    dialogs->onModal(QStringLiteral("TF_Bmly"), [](ui::Form*) {});

    form->btn_Menu1_Btn1Click();

    EXPECT_TRUE(thSeenByCgjh.isEmpty());
    EXPECT_EQ(dialogs->modalsShown, c.expected);
    // The return window must see the number the purchase window left, not the stale one, and must
    // see it before the global is cleared.
    if (c.expected.contains(QStringLiteral("TF_Cgth"))) {
        EXPECT_EQ(thSeenByCgth, QString::fromLatin1(c.thDjh));
    }
    if (*c.refusal) {
        EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("您没有权限进行") + QString::fromUtf8(c.refusal)});
    } else {
        EXPECT_TRUE(dialogs->texts().isEmpty());
    }
    // Both numbers are gone whatever happened, also when the requisition was refused. A number
    // kept after a refusal would be acted on later, perhaps under another operator.
    EXPECT_TRUE(toThDjh.isEmpty());
    EXPECT_TRUE(toBmlyDjh.isEmpty());
}

// The requisition opens with position 14 of `xsgl` and is refused with 1 to 4. WholeReturn opens
// the purchase return with just position 5 there, so that column's position 14 is not what the
// return depends on.
INSTANTIATE_TEST_SUITE_P(
    HandOvers, HandOverTest,
    ::testing::Values(
        HandOverCase{"NormalClose", "", "", MainWindowTest::rightsWith({5}), {QStringLiteral("TF_Cgjh")}, ""},
        HandOverCase{"WholeReturn", "CJ24030510001", "", MainWindowTest::rightsWith({5}),
                     {QStringLiteral("TF_Cgjh"), QStringLiteral("TF_Cgth")}, ""},
        HandOverCase{"WholeRequisition", "", "CJ24030510001", MainWindowTest::rightsWith({14}),
                     {QStringLiteral("TF_Cgjh"), QStringLiteral("TF_Bmly")}, ""},
        HandOverCase{"RequisitionRefused", "", "CJ24030510001", MainWindowTest::rightsWith({1, 2, 3, 4}),
                     {QStringLiteral("TF_Cgjh")}, "部门领用！"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MainFormTest, ClosingAModalModuleWindowDoesNotRunActivation)
{
    StandIns windows({QStringLiteral("TF_Kcpd")});
    form->show();
    form->Timer1.setEnabled(false);
    // Lets the events of the first show run out, so that its activation is counted in `before` and
    // not mistaken for one caused by the modal window.
    QApplication::processEvents();
    const int before = form->activations();
    // Activation switches to panel 1, so standing on panel 3 makes an unwanted activation visible
    // in a second way besides the counter.
    form->showPanel(3);
    dialogs->onModal(QStringLiteral("TF_Kcpd"), [](ui::Form* w) { w->accept(); });
    // A number is put in the hand-over global to check that opening and closing an unrelated
    // window leaves it alone.
    toThDjh = QStringLiteral("XS24030510001");
    form->gateClick(QStringLiteral("btn_Menu3_Btn4"));
    // An activation caused by the closing window could still be queued; the counter means
    // something only after the queue is worked off.
    QApplication::processEvents();
    EXPECT_EQ(dialogs->modalsShown, QStringList{QStringLiteral("TF_Kcpd")});
    EXPECT_EQ(form->activations(), before);
    EXPECT_EQ(form->currentPanel(), 3);
    EXPECT_EQ(toThDjh, QStringLiteral("XS24030510001"));
    form->hide();
}

TEST_F(MainFormTest, ActivationShowsPanelOneAndArmsTheTimersItsSettingsAskFor)
{
    // One row of backup settings, and whether activation should start the backup timer for it.
    struct Case {
        const char* label;
        QVariant auto_;
        QVariant hours;
        bool backupArmed;
    };
    // Zero hours must not arm the timer even when backup is on, as an interval of 0 would fire
    // without pause. 1000 hours is 3,600,000,000 ms, above the 2,147,483,647 a 32-bit signed
    // interval can hold, and still has to be kept exactly.
    const Case cases[] = {
        {"off", false, 12, false},
        {"zero hours never fires", true, 0, false},
        {"every 2 hours", true, 2, true},
        {"beyond Qt's 24.8 days", true, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Leaves the inserted row as the only settings row, so no earlier case can be read
        // instead.
        execSql(QStringLiteral("delete from jxc_backup"));
        execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (?,?,15,'',0)"),
                {c.auto_, c.hours});
        // A new window for each case, so a timer armed by the case before cannot pass as armed by
        // this one.
        TF_MainForm w;
        // Starts away from panel 1, so that the change to it can be credited to `FormActivate`.
        w.showPanel(4);
        w.FormActivate();
        EXPECT_EQ(w.currentPanel(), 1);
        // The window itself is never shown, so `isVisible` would be false for both panels;
        // `isVisibleTo` tells what would show if it were.
        EXPECT_TRUE(w.panel(1)->isVisibleTo(&w));
        EXPECT_FALSE(w.panel(4)->isVisibleTo(&w));
        EXPECT_EQ(w.TimerBackUp.isActive(), c.backupArmed);
        if (c.backupArmed) {
            // Computed in 64 bits: 2 hours gives 7,200,000 ms, while 1000 hours would overflow an
            // `int`.
            EXPECT_EQ(w.TimerBackUp.interval(), c.hours.toLongLong() * 3600000);
        }
        EXPECT_FALSE(w.Timeremail.isActive());
    }
}

TEST_F(MainFormTest, PaymentRecordsButtonFollowsTheSettingEachTimePanelTwoIsShown)
{
    // The same form is used for all five values, so the button has to follow the setting again at
    // each click instead of keeping what it was built with. The expectation comes from
    // `isTrueFlag`, so the button and the rest of the program read the flag alike.
    for (const char* flag : {"True", "False", "", "1", "0"}) {
        csWxzf = QString::fromLatin1(flag);
        form->menu2_btnClick();
        EXPECT_EQ(form->button(QStringLiteral("btn_Menu2_BtnC"))->isVisibleTo(form.get()), isTrueFlag(csWxzf)) << flag;
    }
}

TEST_F(MainFormTest, TipAfterLoginUnlessTheSettingIsOff)
{
    StandIns windows({QStringLiteral("TF_Kcbj")});
    // The two settings and the windows expected from them, in order of opening.
    struct Case {
        const char* mryt;
        const char* tx;
        QStringList shown;
    };
    // An empty setting counts as on, so a set that never stored one still shows both windows.
    // "False" and "0" both turn a window off, and each setting acts alone. When both are on, the
    // tip comes before the stock window.
    const Case cases[] = {
        {"", "", {QStringLiteral("TF_Mryt"), QStringLiteral("TF_Kcbj")}},
        {"False", "True", {QStringLiteral("TF_Kcbj")}},
        {"True", "0", {QStringLiteral("TF_Mryt")}},
        {"0", "False", {}},
    };
    dialogs->onModal(QStringLiteral("TF_Mryt"), [](ui::Form*) {});
    dialogs->onModal(QStringLiteral("TF_Kcbj"), [](ui::Form*) {});
    for (const Case& c : cases) {
        csMryt = QString::fromLatin1(c.mryt);
        csTx = QString::fromLatin1(c.tx);
        dialogs->modalsShown.clear();
        // The timer is switched on and its handler called directly, so the check below proves that
        // the handler itself switches it off. Without that the windows would come back at every
        // tick.
        form->Timer1.setEnabled(true);
        form->Timer1Timer();
        EXPECT_FALSE(form->Timer1.enabled());
        EXPECT_EQ(dialogs->modalsShown, c.shown) << c.mryt << "/" << c.tx;
    }
}

TEST_F(MainFormTest, FirstShowLogsInThenShowsTheOperatorAndTheAccountSet)
{
    // Emptied so that the name in the status bar can only come from the login hook.
    adminName.clear();
    // The hook takes the place of the login window. It sets the operator and the account set as a
    // successful login does, and returning true lets the start go on.
    TF_MainForm::loginHook() = [] {
        adminName = QStringLiteral("admin");
        ztName = QStringLiteral("分店帐套");
        return true;
    };
    form->show();
    // The hook is static and would otherwise answer the logins of later tests.
    TF_MainForm::loginHook() = {};
    form->Timer1.setEnabled(false);
    EXPECT_EQ(form->RzStatusPane_Admin->text(), QStringLiteral("操作员：admin"));
    EXPECT_EQ(form->RzStatusPane_Rj->text(), QStringLiteral("当前帐套:分店帐套"));
    // Showing the window activates it exactly once, after the login, which is why the panes
    // already hold the new names.
    EXPECT_EQ(form->activations(), 1);
    EXPECT_EQ(form->currentPanel(), 1);
    form->hide();
}

TEST_F(MainFormTest, ACancelledStartUpLoginEndsTheProgramWithoutActivation)
{
    // False stands for a login that was cancelled.
    TF_MainForm::loginHook() = [] { return false; };
    form->show();
    TF_MainForm::loginHook() = {};
    EXPECT_TRUE(programEnding());
    // Timer1 must not be running, or the tip windows would open over a program that is already
    // ending.
    EXPECT_FALSE(form->Timer1.enabled());
    EXPECT_TRUE(form->RzStatusPane_Help->text().isEmpty());  // activation did nothing
    form->hide();
}

TEST_F(MainFormTest, MailTimerSendsOnceThenStops)
{
    int sent = 0;
    TF_MainForm::sendMailHook() = [&] { ++sent; };
    // The interval plays no part in the result, since the handler is called directly; the timer
    // only has to be running so that its stopping can be seen.
    form->Timeremail.setInterval(120000);
    form->Timeremail.setEnabled(true);
    form->TimeremailTimer();
    // The hook holds a reference to the local `sent`, so it has to be removed before this test
    // returns.
    TF_MainForm::sendMailHook() = {};
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(form->Timeremail.isActive());
}

TEST_F(MainFormTest, KeysLockTheScreenAndAskBeforeLeaving)
{
    // Gives the operator a known password, which the lock must be opened with further down.
    execSql(QStringLiteral("update jxc_admin set a_pwd='pw' where a_name='admin'"));
    dialogs->onModal(QStringLiteral("TF_Xtsd"), [this](ui::Form* f) {
        auto* lock = static_cast<TF_Xtsd*>(f);
        // Nothing of the account set shows behind the lock.
        for (QWidget* part : std::initializer_list<QWidget*>{form->RzPanel_Top, form->RzPanel_Left, form->RzPanel_Client, form->RzPanel_Foot})
            EXPECT_FALSE(part->isVisibleTo(form.get()));
        // The caption shows in the task bar even when the panels are hidden, so the bracketed part
        // has to go from it as well.
        EXPECT_FALSE(form->windowTitle().contains(QStringLiteral("[")));
        lock->tpwd->setText(QStringLiteral("pw"));
        // Unlocks with the right password, so the lock closes and `FormKeyDown` can return.
        lock->btnOKClick();
    });
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // True means the form handled the key. The event is passed straight to the handler, so the
    // form need not be visible or have the focus.
    EXPECT_TRUE(form->FormKeyDown(&f2));
    EXPECT_EQ(dialogs->modalsShown, QStringList{QStringLiteral("TF_Xtsd")});

    // Shown now, as the check after Escape that the window is still open needs a visible window to
    // begin with.
    form->show();
    form->Timer1.setEnabled(false);
    dialogs->queueAnswer(ui::Answer::No);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(form->FormKeyDown(&esc));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("是否要退出系统？")});
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(programEnding());
    form->hide();
}

// An answer to the exit question together with the stored backup settings, and what leaving should
// then do.
struct ExitCase {
    const char* label;
    ui::Answer answer;
    bool withRow;      // backup settings stored before
    // Both settings are written only when `withRow` is set; the other rows leave them empty.
    QVariant backAuto;
    QVariant backExit;
    bool ends;
    // Number of .DAT files expected in the backup folder afterwards.
    int copies;
};

// Each case gets its own form and starts from the fixture's set-up, which the log and file counts
// below rely on.
class ExitTest : public MainFormTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTest, TheExitQuestionAndWhatLeavingDoes)
{
    const ExitCase& c = GetParam();
    // The closing slash matters: the file name is appended directly to the stored path.
    const QString folder = dir->file(QStringLiteral("copies/"));
    QDir().mkpath(folder);
    if (c.withRow) {
        execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (?,12,15,?,?)"),
                {c.backAuto, folder, c.backExit});
    }
    // Has to follow the insert, so that the program works with the case's settings.
    loadSettings();
    dialogs->queueAnswer(c.answer);
    form->show();
    form->Timer1.setEnabled(false);

    form->btn_TcxtClick();

    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("是否要退出系统？")});
    EXPECT_EQ(dialogs->shown.at(0).title, QStringLiteral("信息提醒"));
    EXPECT_EQ(programEnding(), c.ends);
    EXPECT_EQ(form->isVisible(), !c.ends);
    // The log row is written only when the program really ends; answering No leaves no trace.
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_log where log_note='退出系统'")),
              c.ends ? QStringLiteral("1") : QStringLiteral("0"));
    // Without a stored row the copy goes to the default folder, which the program has to create
    // itself; the test makes only the other one.
    const QString where = c.withRow ? folder : dir->file(QStringLiteral("数据备份/"));
    const QStringList copies = QDir(where).entryList({QStringLiteral("*.DAT")}, QDir::Files);
    EXPECT_EQ(copies.size(), c.copies);
    // Leaving a database without settings stores a row of defaults: every 12 hours, 15 days, the
    // default folder. The file name joins the account set's name with the time as
    // yy_MM_dd_HH_mm_ss, so 24_03_05_10_22_00 is 5 March 2024, 10:22:00.
    if (!c.withRow && c.ends) {
        // The factory settings of a database that never had any.
        EXPECT_EQ(getSqlValue(QStringLiteral("select back_sj||'/'||back_days||'/'||back_path from jxc_backup")),
                  QStringLiteral("12/15/") + where);
        EXPECT_EQ(copies.value(0), QStringLiteral("默认帐套24_03_05_10_22_00.DAT"));
    }
    // Settings the user stored must survive the exit, not be overwritten by the defaults, even
    // with both switches off.
    if (c.withRow) {
        EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_backup where back_path=?"), {folder}),
                  QStringLiteral("1"));
    }
    form->hide();
}

// The exit copy hangs on `back_exit` alone: YesAutomaticOnly has timed backup on and still makes
// no copy on leaving. A fresh database does make one, since its defaults include the exit backup.
INSTANTIATE_TEST_SUITE_P(
    Exit, ExitTest,
    ::testing::Values(ExitCase{"No", ui::Answer::No, false, {}, {}, false, 0},
                      ExitCase{"YesFreshDatabase", ui::Answer::Yes, false, {}, {}, true, 1},
                      ExitCase{"YesBackupOnExit", ui::Answer::Yes, true, false, true, true, 1},
                      ExitCase{"YesAutomaticOnly", ui::Answer::Yes, true, true, false, true, 0},
                      ExitCase{"YesBothOffKeepsUserSettings", ui::Answer::Yes, true, false, false, true, 0}),
    [](const auto& info) { return std::string(info.param.label); });

// A disk without room for the copy: the exit backup says that it was not made and why, in the
// words the backup window gives for the same failure, before the program ends; the timed one
// asks nobody and only logs it. Both leave a log row and no part of a copy.
TEST_F(MainFormTest, AnAutomaticBackupThatFindsNoRoomIsLoggedAndTheExitOneIsSaid)
{
    // One way into the automatic backup: the name used in its messages, and whether the operator
    // gets a box.
    struct Case {
        const char* label;
        bool onExit;
        QString name;
        bool box;
    };
    const Case cases[] = {
        {"timed", false, kTimedBackup, false},
        {"on exit", true, kExitBackup, true},
    };
    const QString folder = dir->file(QStringLiteral("copies/"));
    const QString target = folder + QStringLiteral("默认帐套24_03_05_10_22_00.DAT");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The limit is global to the backup code. Lifting it in a destructor works also when an ASSERT
    // returns from the test early.
    struct Room {
        Room() { db::setBackupRoom(4); }  // pages: far less than a set takes
        ~Room() { db::setBackupRoom(0); }
    } room;
    // The reason the backup window is given for this copy.
    QString why;
    // The copy is tried once directly to learn the reason text. The cases then compare with it
    // word for word, and the target name matches because the same time goes into the file name.
    ASSERT_FALSE(db::backupWithReason(currentDb(), target, &why));
    ASSERT_TRUE(why.startsWith(QStringLiteral("磁盘空间不足"))) << why.toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Settings and log are emptied for each case, so the single log row counted below belongs
        // to this one.
        execSql(QStringLiteral("delete from jxc_backup"));
        execSql(QStringLiteral("delete from jxc_log"));
        // Exactly one of the two switches is on, so the copy that fails is known to be the one
        // under test.
        execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (?,1,15,?,?)"),
                {!c.onExit, folder, c.onExit});
        loadSettings();
        dialogs->shown.clear();
        // A new window for each case keeps anything the previous one remembers about failures out
        // of this one.
        TF_MainForm w;
        if (c.onExit) {
            dialogs->queueAnswer(ui::Answer::Yes);
            w.show();
            w.Timer1.setEnabled(false);
            w.btn_TcxtClick();
            EXPECT_TRUE(programEnding());
        } else {
            w.TimerBackUpTimer();
        }
        // The whole box text is expected, built from the target, the reason and a heading such as
        // the backup's name followed by "失败！".
        QStringList said{backupFailedText(target, why, c.name + QStringLiteral("失败！"))};
        // The exit question comes first, since the backup runs only after the answer Yes.
        if (c.onExit) said.prepend(QStringLiteral("是否要退出系统？"));
        EXPECT_EQ(dialogs->texts(), c.box ? said : QStringList());
        const QString logged = c.name + QStringLiteral("失败：") + why;
        // The note is compared after a cut to 200 characters, the length at which a long reason is
        // stored.
        EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_log where log_note=?"), {logged.left(200)}),
                  QStringLiteral("1"));
        // Hidden files are listed too, so a partial copy under a hidden name would also be found.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        w.hide();
    }
}

// A set damaged in a table the windows read, met after login: the box that ends the program for it
// offers the restore from the newest sound backup of the set in its folder. Taken, the set is
// restored in place and the clerk logs in to it again, the program going on; declined, the program
// ends as before, the set left as it was.
class DamageMetAfterLogin : public MainFormTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DamageMetAfterLogin, TheBoxThatEndsTheProgramOffersTheRestore)
{
    // The test damages and compares the set's own file, which needs a set stored as a local file.
    JXC_SKIP_ON_SERVER("the pages of a set file");
    const bool taken = GetParam();
    const QString folder = dir->file(QStringLiteral("copies/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    execSql(QStringLiteral("delete from jxc_backup"));
    execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,12,15,?,0)"), {folder});
    // Two log rows date the content: this one is written before the copy and "later" after it.
    // After a restore just the first may be left, which shows that the data came from the backup.
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-04','admin','in the copy')"));
    ASSERT_TRUE(currentDb().backupTo(folder + QStringLiteral("默认帐套24_03_04_09_00_00.DAT")));
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-05','admin','later')"));
    ASSERT_TRUE(damageTable(currentDb(), QStringLiteral("jxc_goodslist")));
    QString message;
    // Reading the damaged table produces the real database error, whose text is then passed on as
    // a window would pass it.
    try {
        getSqlValue(QStringLiteral("select * from jxc_goodslist"));
    } catch (const db::DbError& e) {
        message = e.message();
    }
    ASSERT_TRUE(db::saysSetDamaged(message)) << "[" << message.toStdString() << "]";
    // The file's bytes before the offer, to prove that declining leaves the set untouched.
    const QByteArray damaged = test::readFile(currentDb().fileName());

    int logins = 0;
    TF_MainForm::loginHook() = [&] {
        ++logins;
        return true;
    };
    form->show();
    form->Timer1.setEnabled(false);
    // Showing the form has already logged in once; from here on only logins caused by the restore
    // count.
    logins = 0;
    // The offer works on the main window through this global. It is set back before the fixture
    // destroys the form, so that it never points to a dead window.
    F_MainForm = form.get();
    dialogs->shown.clear();
    dialogs->queueAnswer(taken ? ui::Answer::Yes : ui::Answer::Cancel);
    // True for both answers: the damage has been dealt with, either by a restore or by ending the
    // program.
    EXPECT_TRUE(offerRestoreOfDamagedSet(message));
    F_MainForm = nullptr;
    TF_MainForm::loginHook() = {};

    ASSERT_GE(dialogs->texts().size(), 1);
    const QString question = dialogs->texts()[0];
    // The question opens with the original error and says that the program ends without a restore,
    // then names the newest backup with its time read from the file name: 24_03_04_09_00_00
    // becomes 2024-03-04 09:00:00.
    EXPECT_TRUE(question.startsWith(message + QStringLiteral("\r\n\r\n不恢复时，系统将退出！"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("最近的备份是 默认帐套24_03_04_09_00_00.DAT（2024-03-04 09:00:00 备份）")))
        << question.toStdString();
    if (taken) {
        EXPECT_FALSE(programEnding());
        EXPECT_EQ(logins, 1);
        // Two boxes: the offer and the result of the restore.
        ASSERT_EQ(dialogs->texts().size(), 2);
        EXPECT_TRUE(dialogs->texts()[1].startsWith(kRestoreDone)) << dialogs->texts()[1].toStdString();
        EXPECT_EQ(db::scalarText(currentDb(), QStringLiteral("pragma quick_check")), QStringLiteral("ok"));
        // One of the two rows is left: "in the copy" came back, while "later" was written after
        // the backup and is lost.
        EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_log where log_note in ('in the copy','later')")),
                  QStringLiteral("1"));
        // No value is checked; the read would throw if the table were still damaged.
        getSqlValue(QStringLiteral("select * from jxc_goodslist"));  // the windows read it again
    } else {
        EXPECT_TRUE(programEnding());
        EXPECT_EQ(logins, 0);
        EXPECT_EQ(dialogs->texts().size(), 1);
        // Declining must not alter a byte, so the damaged file stays available for another attempt
        // at rescue.
        EXPECT_EQ(test::readFile(currentDb().fileName()), damaged);
    }
    form->hide();
}

// Runs the test for both answers; true is the restore.
INSTANTIATE_TEST_SUITE_P(Answers, DamageMetAfterLogin, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "Restored" : "Declined"); });

// A window with unsaved work in the set: it asks before it closes, as a document with lines does,
// unless that work went with the set.
class WindowWithWork : public ui::Form {
public:
    // The list belongs to the test and has to outlive the window, as only its address is kept.
    WindowWithWork(QString name, QStringList* closed) : name_(std::move(name)), closed_(closed) {}
    QString className() const override { return name_; }
    // `dataReplaced` is asked first, so after a restore the window closes without the question.
    // Otherwise the answer decides whether it may close.
    bool FormCloseQuery() override { return dataReplaced() || ui::askYesNo(QStringLiteral("单据还没有保存，是否退出？")); }
    // Adds the name on closing, so the shared list shows the order in which windows closed.
    void FormClose() override { *closed_ << name_; }

private:
    QString name_;
    QStringList* closed_;
};

// Damage met in a window opened from another: once the set is restored, both windows close, the
// topmost first and without a question about work that went with the set, before the re-login
// opens over the main window alone. Opened again, a window reads the restored set.
TEST_F(MainFormTest, WindowsOpenOverTheMainWindowCloseAfterARestoreBeforeTheReLogin)
{
    JXC_SKIP_ON_SERVER("the pages of a set file");
    const QString folder = dir->file(QStringLiteral("copies/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    execSql(QStringLiteral("delete from jxc_backup"));
    execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,12,15,?,0)"), {folder});
    ASSERT_TRUE(currentDb().backupTo(folder + QStringLiteral("默认帐套24_03_04_09_00_00.DAT")));
    ASSERT_TRUE(damageTable(currentDb(), QStringLiteral("jxc_goodslist")));
    QString message;
    try {
        getSqlValue(QStringLiteral("select * from jxc_goodslist"));
    } catch (const db::DbError& e) {
        message = e.message();
    }
    ASSERT_TRUE(db::saysSetDamaged(message)) << message.toStdString();

    QStringList closed;
    // Both write to the same list, which is declared before them and therefore destroyed after
    // them.
    WindowWithWork outer(QStringLiteral("TF_Cgjh"), &closed), inner(QStringLiteral("TF_Cgjh_Add"), &closed);
    int logins = 0;
    // Starts as true, the failing value, so that the final check also fails when no login took
    // place.
    bool windowsOpenAtLogin = true;
    TF_MainForm::loginHook() = [&] {
        ++logins;
        windowsOpenAtLogin = outer.isVisible() || inner.isVisible();
        return true;
    };
    form->show();
    form->Timer1.setEnabled(false);
    logins = 0;  // the first show's
    // The login at the first show found both windows closed and set this to false, so it is put
    // back to the failing value.
    windowsOpenAtLogin = true;
    F_MainForm = form.get();
    dialogs->shown.clear();
    bool restored = false;
    // While the outer window is up it opens the inner one, which nests two modal loops over the
    // main window as in real use.
    dialogs->onModal(QStringLiteral("TF_Cgjh"), [&](ui::Form*) { inner.showModal(); });
    dialogs->onModal(QStringLiteral("TF_Cgjh_Add"), [&](ui::Form*) {
        dialogs->queueAnswer(ui::Answer::Yes);
        // Runs in the innermost window. When the call returns, both windows have closed and the
        // new login is over, though the two `showModal` calls are still on the stack.
        restored = offerRestoreOfDamagedSet(message);
        EXPECT_FALSE(inner.isVisible());
        EXPECT_FALSE(outer.isVisible());
    });
    outer.showModal();
    F_MainForm = nullptr;
    TF_MainForm::loginHook() = {};

    EXPECT_TRUE(restored);
    // Inner before outer: a window must not close while one opened from it is still up.
    EXPECT_EQ(closed, (QStringList{QStringLiteral("TF_Cgjh_Add"), QStringLiteral("TF_Cgjh")}));
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(windowsOpenAtLogin);
    ASSERT_EQ(dialogs->texts().size(), 2);  // the offer and the restore's result: no question of the windows
    EXPECT_TRUE(dialogs->texts()[1].startsWith(kRestoreDone)) << dialogs->texts()[1].toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(db::scalarText(currentDb(), QStringLiteral("pragma quick_check")), QStringLiteral("ok"));

    // Closed as the clerk closes it, the window still asks.
    dialogs->shown.clear();
    // Replaces the handler registered earlier for this name, so the inner window is not opened
    // this time.
    dialogs->onModal(QStringLiteral("TF_Cgjh"), [&](ui::Form* w) {
        dialogs->queueAnswer(ui::Answer::Yes);
        w->closeForm();
    });
    // The same window object is shown again. Its question has to return, so the mark that its data
    // was replaced may not outlast the restore.
    outer.showModal();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("单据还没有保存，是否退出？")});
    form->hide();
}

// The timed backup that finds the set damaged says so on the screen, once for the set, not every
// hour; each time it goes into the log. A copy made again (the set restored) lets later damage be
// said again.
TEST_F(MainFormTest, TheTimedBackupSaysADamagedSetOnTheScreenOnce)
{
    JXC_SKIP_ON_SERVER("the pages of a set file");
    const QString folder = dir->file(QStringLiteral("copies/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    execSql(QStringLiteral("delete from jxc_backup"));
    execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (-1,1,15,?,0)"), {folder});
    loadSettings();
    // A table other than the log is damaged, so the log can still be written and counted.
    ASSERT_TRUE(damageTable(currentDb(), QStringLiteral("jxc_goodslist")));
    execSql(QStringLiteral("delete from jxc_log"));
    dialogs->shown.clear();
    // The handler is called twice, as two hourly ticks, with no sound copy made in between.
    form->TimerBackUpTimer();
    form->TimerBackUpTimer();
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, ui::BoxKind::Info);
    const QString said = dialogs->texts()[0];
    EXPECT_TRUE(said.startsWith(kTimedBackup + QStringLiteral("失败！"))) << said.toStdString();
    // The box names the account set and its file, so the reader knows which set is meant.
    EXPECT_TRUE(said.contains(QStringLiteral("帐套“默认帐套”的数据文件 %1 已损坏").arg(currentDb().fileName()))) << said.toStdString();
    // The folder appears in the platform's spelling, without the closing slash of the stored path.
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(QDir::cleanPath(folder)))) << said.toStdString();
    // The `%` in the argument is the wildcard of `like`, so any reason matches. Two rows for two
    // ticks: the log is not silenced along with the box.
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_log where log_note like ?"), {kTimedBackup + QStringLiteral("失败：%")}),
              QStringLiteral("2"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Damage said once by the timed backup, then the set restored: damage met again after the restore
// is said again, once, though no timed copy was made in between.
TEST_F(MainFormTest, TheTimedBackupSaysDamageMetAfterARestoreAgain)
{
    JXC_SKIP_ON_SERVER("the pages of a set file");
    const QString folder = dir->file(QStringLiteral("copies/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    execSql(QStringLiteral("delete from jxc_backup"));
    execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (-1,1,15,?,0)"), {folder});
    loadSettings();
    // Lies outside the timed backup's folder and is written by a direct call, so the timed backup
    // knows nothing of it and its folder can be checked for emptiness at the end.
    const QString backup = dir->file(QStringLiteral("sound.DAT"));
    ASSERT_TRUE(currentDb().backupTo(backup));
    ASSERT_TRUE(damageTable(currentDb(), QStringLiteral("jxc_goodslist")));
    dialogs->shown.clear();
    form->TimerBackUpTimer();
    form->TimerBackUpTimer();
    ASSERT_EQ(dialogs->texts().size(), 1);

    // The restore alone has to reset the memory of damage already reported, as no timed copy
    // succeeds between the two damages.
    const RestoreResult r = restoreDatabase(backup);
    ASSERT_TRUE(r.done) << r.message.toStdString();
    ASSERT_TRUE(damageTable(currentDb(), QStringLiteral("jxc_goodslist")));
    dialogs->shown.clear();
    form->TimerBackUpTimer();
    // The second tick after the new damage stays silent again, so the restore allows one more box
    // and does not end the rule of saying it once.
    form->TimerBackUpTimer();
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts()[0].contains(QStringLiteral("帐套“默认帐套”的数据文件 %1 已损坏").arg(currentDb().fileName())))
        << dialogs->texts()[0].toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

}  // namespace

// The main window at the smallest and a large screen: tiles wrap without touching, inside their
// panel; the header's title is never under a top-bar button.
class MainFormSize : public MainFormTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(MainFormSize, TilesNeverOverlapAndTheTitleIsNeverCovered)
{
    // A long name puts the title under pressure at the narrowest size, where it may need two
    // lines.
    companyShortName = QStringLiteral("一个名字相当长的贸易有限公司名称");
    test::useSkin("iMaginary");
    // A maximized window would not take the size given by `resize`.
    form->setWindowState(Qt::WindowNoState);
    form->show();
    form->Timer1.setEnabled(false);
    form->resize(GetParam());
    std::vector<int> firstColumn;
    for (int n = 1; n <= 6; ++n) {
        form->showPanel(n);
        // Lets the layout of the newly shown panel settle before positions are read.
        QApplication::processEvents();
        QWidget* panel = form->panel(n);
        const QRect inside = panel->rect();
        std::vector<QRect> rects;
        // Starts at the right edge and shrinks to the leftmost tile found.
        int left = inside.right();
        for (QToolButton* b : panel->findChildren<QToolButton*>()) {
            // The search goes through all descendants, so buttons that are hidden or not marked as
            // tiles are passed over. A tile may sit in a nested container, hence the mapping to
            // the panel's coordinates below.
            if (!b->isVisibleTo(panel) || !b->property("tile").toBool()) continue;
            const QRect r(b->mapTo(panel, QPoint(0, 0)), b->size());
            // A tile lies within the panel's width; below its bottom only inside the scrolling area.
            EXPECT_TRUE(r.left() >= inside.left() && r.right() <= inside.right()) << n << " " << b->objectName().toStdString();
            // Each tile is compared with those before it, which covers every pair once.
            for (const QRect& o : rects) EXPECT_FALSE(r.intersects(o)) << n << " " << b->objectName().toStdString();
            rects.push_back(r);
            left = std::min(left, r.left());
        }
        // Without a tile the checks above would have passed without testing anything.
        EXPECT_FALSE(rects.empty());
        firstColumn.push_back(left);
    }
    // However few tiles a panel has, they start at the left as every other panel's.
    for (int n = 2; n <= 6; ++n) EXPECT_EQ(firstColumn[static_cast<size_t>(n - 1)], firstColumn[0]) << "panel " << n;
    QWidget* top = form->RzPanel_Top;
    const QRect title(form->lTitle->mapTo(top, QPoint(0, 0)), form->lTitle->size());
    for (QToolButton* b : top->findChildren<QToolButton*>())
        EXPECT_FALSE(title.intersects(QRect(b->mapTo(top, QPoint(0, 0)), b->size()))) << b->objectName().toStdString();
    // From the smallest screen up, the program's name and the company are shown whole, in the
    // skin's size or smaller, on two lines where one is too short (the title takes the room the
    // buttons leave, not its minimum).
    EXPECT_EQ(QString(form->lTitle->text()).replace(u'\n', QStringLiteral("  ")),
              productTitle() + QStringLiteral("  ·  ") + companyShortName);
    // Measures with the font the title really uses, which may have been made smaller to fit; each
    // line is measured alone because a break starts a new width.
    const QFontMetrics fm(form->lTitle->font());
    for (const QString& line : form->lTitle->text().split(u'\n'))
        EXPECT_LE(fm.horizontalAdvance(line), form->lTitle->width()) << line.toStdString();
    // Shortened, the title still says whose it is in its tooltip.
    if (form->lTitle->text() != form->lTitle->toolTip() && !form->lTitle->toolTip().isEmpty()) {
        // U+2026 is the ellipsis, so a text that differs from its tooltip has to show that it was
        // cut.
        EXPECT_TRUE(form->lTitle->text().endsWith(QChar(0x2026)));
    }
    form->hide();
    // The name and the skin are global and have to be put back for the tests that follow.
    companyShortName.clear();
    test::useSkin("");
}

// The width alone names each case, which works because the three widths differ.
INSTANTIATE_TEST_SUITE_P(Screens, MainFormSize, ::testing::Values(QSize(1024, 680), QSize(1366, 730), QSize(1920, 1040)),
                         [](const auto& info) { return std::to_string(info.param.width()); });

// By keyboard alone the top bar is reached too: Tab runs from the navigation through the tiles and
// the quick actions to the top-bar buttons, the arrows move along the bar, Enter presses one.
TEST_F(MainFormTest, TabReachesTheTopBarAfterTheQuickActions)
{
    // The checks run inside the form's own modal loop, where the window is up and can hold the
    // keyboard focus.
    dialogs->onModal(QStringLiteral("TF_MainForm"), [this](ui::Form*) {
        form->Timer1.setEnabled(false);
        form->showPanel(1);
        QToolButton* nav = form->button(QStringLiteral("menu1_btn"));
        nav->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), nav);
        QStringList kinds;  // the kind of each button Tab reaches, until the focus comes round
        bool round = false;
        // The limit of 60 ends the loop when Tab never returns to the start; `round` then stays
        // false and the check below fails.
        for (int i = 0; i < 60 && !round; ++i) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(QApplication::focusWidget(), &tab);
            QWidget* w = QApplication::focusWidget();
            round = w == nav;
            // A kind is added only when it differs from the last one, so a row of tiles is
            // recorded as one "tile".
            for (const char* kind : {"menuButton", "tile", "rightButton", "topButton"}) {
                if (w && w->property(kind).toBool() && (kinds.isEmpty() || kinds.last() != QLatin1String(kind)))
                    kinds << QLatin1String(kind);
            }
        }
        // The navigation is one stop (the arrows move within it); after the top bar Tab comes round.
        EXPECT_TRUE(round);
        // The list starts with the tiles because the navigation button had the focus already; it
        // is recorded last, when Tab comes back to it.
        EXPECT_EQ(kinds, (QStringList{QStringLiteral("tile"), QStringLiteral("rightButton"), QStringLiteral("topButton"),
                                      QStringLiteral("menuButton")}));
        QToolButton* help = form->button(QStringLiteral("btn_Help"));
        help->setFocus(Qt::TabFocusReason);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(help, &right);
        EXPECT_EQ(QApplication::focusWidget(), form->button(QStringLiteral("btn_Rjbz")));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &enter);
        EXPECT_EQ(dialogs->modalsShown.last(), QStringLiteral("TF_Rjbz"));
        // Closes the form from inside its modal loop, so that `showModal` below returns.
        form->closeForm();
    });
    // Closing the main window asks whether to leave, so the answer has to be waiting before the
    // loop starts.
    dialogs->queueAnswer(ui::Answer::Yes);
    form->showModal();
}

TEST_F(MainFormTest, ArrowsMoveBetweenTilesAndEnterOpensOne)
{
    StandIns windows({QStringLiteral("TF_Rktj"), QStringLiteral("TF_Cgth")});
    dialogs->onModal(QStringLiteral("TF_MainForm"), [this](ui::Form*) {
        form->Timer1.setEnabled(false);
        form->showPanel(1);
        QToolButton* first = form->button(QStringLiteral("btn_Menu1_Btn1"));
        first->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), first);
        // Sends the key to whichever widget has the focus at that moment, so successive presses
        // follow the focus; the form takes it when none has.
        auto press = [this](int key) {
            QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
            QWidget* to = QApplication::focusWidget();
            QApplication::sendEvent(to ? to : form.get(), &e);
        };
        press(Qt::Key_Right);
        EXPECT_EQ(QApplication::focusWidget(), form->button(QStringLiteral("btn_Menu1_Btn2")));
        press(Qt::Key_Left);
        EXPECT_EQ(QApplication::focusWidget(), first);
        // Down moves a whole row: a tile of the next row.
        press(Qt::Key_Down);
        QWidget* below = QApplication::focusWidget();
        ASSERT_NE(below, nullptr);
        EXPECT_NE(below, first);
        // Compares heights in the form's coordinates and not a tile name, since the tile below
        // depends on how many fit in a row.
        EXPECT_GT(below->mapTo(form.get(), QPoint(0, 0)).y(), first->mapTo(form.get(), QPoint(0, 0)).y());
        // The navigation: Down changes the panel.
        form->button(QStringLiteral("menu1_btn"))->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Down);
        EXPECT_EQ(form->currentPanel(), 2);
        // The tile pressed next is on panel 1, and a button on a hidden panel cannot take the
        // focus.
        form->showPanel(1);
        // Enter opens the focused tile (采购退货).
        form->button(QStringLiteral("btn_Menu1_Btn2"))->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
        EXPECT_EQ(dialogs->modalsShown.last(), QStringLiteral("TF_Cgth"));
        form->closeForm();
    });
    dialogs->queueAnswer(ui::Answer::Yes);
    form->showModal();
}
