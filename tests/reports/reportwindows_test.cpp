// The report windows driven offscreen: activation, the counterparty list and class panel, the
// data filter, the rights, "查看单据" routing, the list print and the export.

#include "reports/reportfixture.h"

#include "core/forms/windowopen.h"
#include "masterdata/forms/partnerfilter.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"
#include "platform/report/preview.h"
#include "posting/forms/viewdocument.h"
#include "reports/forms/reportframe.h"
#include "reports/forms/reportswindows.h"
#include "reports/forms/rktj.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace jxc;
using namespace jxc::reports;
using namespace Qt::StringLiterals;

namespace {

// Fixture for the six statistics and statement windows. A test writes documents with ledger(),
// gets a window through open(), works its widgets or calls its slots directly, and reads the
// result back as one string with shown(). Nothing waits for an event loop: slots are plain calls
// and key events go through sendEvent, so each expectation can follow its action at once.
class ReportWindowTest : public test::ReportTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first and the registration second. Registering is what lets
        // reportWindow() and findWindow() work from a class name such as "TF_Rktj".
        ReportTest::SetUp();
        registerReportsWindows();
    }
    void TearDown() override
    {
        // The list must name every window class that a test of this fixture opens, since a class
        // left out is not released here. A name without a factory is skipped, and the release
        // comes before the base tear-down.
        for (const char* cls : {"TF_Rktj", "TF_Cktj", "TF_Rkthtj", "TF_Cktktj", "TF_Shdzd", "TF_Fhdzd"})
            if (const WindowFactory* f = findWindow(QString::fromLatin1(cls))) f->release();
        // Every test thereby also checks that no unscripted dialog came up. Tests that expect a
        // click to do nothing rely on this and make no check of their own.
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(u"; "_s).toStdString();
        ReportTest::TearDown();
    }
    // The window, activated as the main window shows it (the clock is on 2024-03-05).
    ReportWindow* open(const QString& cls)
    {
        // FormActivate is called by hand, so the first query runs without the window being
        // visible. Tests that depend on visibility, focus or closing call show() themselves.
        ReportWindow* w = reportWindow(cls);
        w->FormActivate();
        return w;
    }
    static QString shown(const grid::DBGrid* g, const QString& field = u"gl_djh"_s)
    {
        // The values are joined in grid order, so one comparison covers the rows present, their
        // number and their order: "SC1 CJ1" means exactly two rows with SC1 on top. An empty grid
        // gives an empty string.
        QStringList out;
        for (int i = 0; i < g->rowCount(); ++i) out << g->value(i, field).toString();
        return out.join(u' ');
    }
    static void releaseKey(QWidget* w, int key, const QString& text = {})
    {
        // A release event does not change the text of a line edit, so tests set the text with
        // setText first and then send the release, which is what makes the window look at it.
        QKeyEvent e(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &e);
    }
    static void pressKey(ui::Form* f, int key)
    {
        // The form's handler is called directly, so the key arrives whichever widget holds the
        // focus.
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        f->FormKeyDown(&e);
    }
    static QAction* filterItem(ReportWindow* w, const QString& caption)
    {
        // The caption has to match in full, mnemonic included, as in "生产入库单(&Z)". The same kind
        // can carry another letter in another window, as "所有单据" does with (&X) and (&V). An
        // unknown caption gives nullptr.
        for (QAction* a : w->PopupMenu_Filter->actions())
            if (a->text() == caption) return a;
        return nullptr;
    }
};

TEST_F(ReportWindowTest, ActivationListsTheMonthAndResetsTheCounterparty)
{
    ledger({"cj", "CJ1", "2024-03-01"});
    // Stamped 18:00 on the last day of the period: an upper bound compared as midnight of 5 March
    // would lose this row.
    ledger({"sc", "SC1", "2024-03-05 18:00:00", "1000001", "100002"});
    // The day before the period starts, so it must stay out of both the rows and the sum.
    ledger({"cj", "FEB", "2024-02-29"});
    // Stands for a counterparty left over from another window. Activation has to clear it, or the
    // list would open already narrowed.
    curGhsSn = u"100009"_s;
    ReportWindow* w = open(u"TF_Rktj"_s);
    EXPECT_EQ(w->windowTitle(), u"入库统计表");
    EXPECT_EQ(w->tdate1->date(), QDate(2024, 3, 1));
    EXPECT_EQ(w->tdate2->date(), QDate(2024, 3, 5));
    EXPECT_TRUE(curGhsSn.isEmpty());
    // Newest first: SC1 of 5 March stands above CJ1 of 1 March.
    EXPECT_EQ(shown(w->cxGrid1), u"SC1 CJ1");
    // The footer splits the record count over two columns, the label under the number and the
    // count itself under the date.
    EXPECT_EQ(w->cxGrid1->footerText(u"gl_djh"_s), u"记录数：");
    EXPECT_EQ(w->cxGrid1->footerText(u"gl_kdrq"_s), u"2");
    EXPECT_EQ(w->cxGrid1->column(u"gl_kdrq"_s)->caption(), u"入库日期");
    EXPECT_DOUBLE_EQ(w->cxGrid1->summaryValue(u"gl_zje"_s), 20);
}

TEST_F(ReportWindowTest, CounterpartyFollowsThePickNotTheTypedName)
{
    ledger({"cj", "CJ1", "2024-03-02", "1000001", "100001"});
    ledger({"sc", "SC1", "2024-03-02", "1000001", "100003"});
    ReportWindow* w = open(u"TF_Rktj"_s);
    w->show();
    // The text only narrows the list that drops down; it is not a choice until a row of that list
    // is taken.
    w->tGhsName->setText(u"设备"_s);
    releaseKey(w->tGhsName, Qt::Key_A, u"a"_s);
    ASSERT_TRUE(w->RzPanel_Ghs->shown());
    w->RzPanel_Ghs->ok();  // "确定(F5)" takes 设备部, the department d100003
    // The code of a department carries a leading "d" in curGhsSn, although the row was entered
    // with plain 100003. Taking the row also runs the query: CJ1, of counterparty 100001, is gone
    // without a search click.
    EXPECT_EQ(curGhsSn, u"d100003");
    EXPECT_EQ(shown(w->cxGrid1), u"SC1");

    w->tGhsName->setText(u"普通供货商"_s);  // typed, not picked
    // The search goes by curGhsSn and not by the text, so another name typed into the box still
    // lists the rows of d100003. Emptying the box is what drops the choice, as the next search
    // shows.
    w->btnSearch2Click();
    EXPECT_EQ(shown(w->cxGrid1), u"SC1");
    w->tGhsName->clear();
    w->btnSearch2Click();
    EXPECT_TRUE(curGhsSn.isEmpty());
    EXPECT_EQ(shown(w->cxGrid1), u"SC1 CJ1");

    // Esc closes the whole window, also with the list open.
    releaseKey(w->tGhsName, Qt::Key_B, u"b"_s);
    ASSERT_TRUE(w->RzPanel_Ghs->shown());
    pressKey(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

// The list under the counterparty box is worked from the box: Down and Up move its row, Enter
// takes it. With the list hidden Enter is the box's own, and F5, no key of this window, filters
// the list as any typed key does.
TEST_F(ReportWindowTest, CounterpartyListIsWorkedFromTheBox)
{
    ReportWindow* w = open(u"TF_Rktj"_s);
    w->show();
    w->btnGhsSeleClick();
    ASSERT_TRUE(w->RzPanel_Ghs->shown());
    grid::DBGrid* list = w->RzPanel_Ghs->grid;
    ASSERT_GT(list->rowCount(), 2);
    // Traced from row 1: Down goes to 2, Down to 3, Up back to 2. Starting away from the first row
    // and ending on neither the start nor the top shows that both directions work.
    list->setFocusedRow(1);
    for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w->tGhsName, &e);
        // An accepted key is not passed on to the parent widgets, so the arrows do not act on the
        // window as well.
        EXPECT_TRUE(e.isAccepted());
    }
    ASSERT_EQ(list->focusedRow(), 2);
    // Read before Enter is sent, because taking the row hides the list and nothing guarantees its
    // rows afterwards.
    const QString name = list->value(2, u"ghs_name"_s).toString();
    const QString code = list->value(2, u"ghs_sn"_s).toString();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->tGhsName, &enter);
    EXPECT_FALSE(w->RzPanel_Ghs->shown());
    EXPECT_EQ(w->tGhsName->text(), name);
    EXPECT_EQ(curGhsSn, code);

    // Hidden, Enter picks nothing and the arrows leave the list alone.
    curGhsSn = u"kept"_s;
    // The marker "kept" would be overwritten if Enter still took a row of the hidden list. The
    // same event object can be sent twice because sendEvent does not take ownership of it.
    QApplication::sendEvent(w->tGhsName, &enter);
    EXPECT_EQ(curGhsSn, u"kept");
    releaseKey(w->tGhsName, Qt::Key_F5);
    EXPECT_TRUE(w->RzPanel_Ghs->shown());
    w->close();
}

TEST_F(ReportWindowTest, CounterpartyListHidesWhenTheBoxIsLeft)
{
    ReportWindow* w = open(u"TF_Rktj"_s);
    w->show();
    // Qt sends focus events only within the active window. Without this call setFocus would just
    // note the widget, and the code that hides the list on leaving the box would not run.
    QApplication::setActiveWindow(w);
    w->tGhsName->setFocus();
    w->tGhsName->setText(u"设备"_s);
    releaseKey(w->tGhsName, Qt::Key_A, u"a"_s);
    ASSERT_TRUE(w->RzPanel_Ghs->shown());
    // Into the list itself (a click on a row): it stays.
    w->RzPanel_Ghs->grid->view()->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(w->RzPanel_Ghs->shown());
    // Back in the box, so that the next step is a move from the box to another field and not one
    // from the list.
    w->tGhsName->setFocus(Qt::MouseFocusReason);
    // Tabbed on to the next box: the list no longer hangs over the grid, the choice is unchanged.
    w->tKey->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(w->RzPanel_Ghs->shown());
    // Leaving the box is no pick: the typed text stays, yet no code is set from it.
    EXPECT_TRUE(curGhsSn.isEmpty());
    EXPECT_EQ(w->tGhsName->text(), u"设备");
    w->close();
}

TEST_F(ReportWindowTest, DataFilterWorksOnLoadedRows)
{
    ledger({"cj", "CJ1", "2024-03-02"});
    ledger({"sc", "SC1", "2024-03-02", "1000001", "100002"});
    ReportWindow* w = open(u"TF_Rktj"_s);
    // Kept for the comparison at the end: the data filter is applied to the rows already loaded
    // and never becomes part of the statement, so even the query run by F2 has the same text.
    const QString sql = w->lastQuery().sql;
    ledger({"cj", "CJ2", "2024-03-03"});  // not seen until the next query
    filterItem(w, u"生产入库单(&Z)"_s)->trigger();
    EXPECT_EQ(shown(w->cxGrid1), u"SC1");
    filterItem(w, u"所有单据(&X)"_s)->trigger();
    // CJ2 is in the database by now but missing here, which shows that choosing a filter does not
    // query again.
    EXPECT_EQ(shown(w->cxGrid1), u"SC1 CJ1");
    filterItem(w, u"采购入库单(&Y)"_s)->trigger();
    EXPECT_EQ(shown(w->cxGrid1), u"CJ1");
    // F2 does query, and it also drops the filter set just before: SC1 is back beside the newly
    // found CJ2.
    pressKey(w, Qt::Key_F2);
    EXPECT_EQ(shown(w->cxGrid1), u"CJ2 SC1 CJ1") << "each query shows all its rows";
    EXPECT_EQ(w->lastQuery().sql, sql);
}

TEST_F(ReportWindowTest, ShippingStatementKeepsItsFilterAndSortsByQuery)
{
    // The last value differs per row (30, 5, 20) so that the orders can be told apart: by price
    // ascending XT1 LY1 XS1, by date descending LY1 XT1 XS1.
    ledger({"xs", "XS1", "2024-03-02", "1000002", "100001", "", "", 30});
    ledger({"xt", "XT1", "2024-03-03", "1000001", "100001", "", "", 5});
    ledger({"ly", "LY1", "2024-03-04", "1000001", "100002", "", "", 20});
    ReportWindow* w = open(u"TF_Fhdzd"_s);
    EXPECT_EQ(shown(w->cxGrid1), u"LY1 XT1 XS1");
    filterItem(w, u"顾客退货单(&X)"_s)->trigger();
    // The same key clears the filter in TF_Rktj. Here the query runs again and the filter is then
    // applied to the new rows.
    pressKey(w, Qt::Key_F2);
    EXPECT_EQ(shown(w->cxGrid1), u"XT1") << "the filter survives the query here";
    filterItem(w, u"所有单据(&V)"_s)->trigger();

    // A header click in this window is answered by a new query: the sort column becomes the
    // closing "order by" of the statement instead of reordering the loaded rows.
    w->cxGrid1->sortBy(u"gl_dj"_s, Qt::AscendingOrder);  // the header of "单价"
    EXPECT_TRUE(w->lastQuery().sql.endsWith(u" order by a.gl_dj asc")) << w->lastQuery().sql.toStdString();
    EXPECT_EQ(shown(w->cxGrid1), u"XT1 LY1 XS1");
    w->cxGrid1->sortBy(u"g_name"_s, Qt::DescendingOrder);  // "商品名称"
    EXPECT_TRUE(w->lastQuery().sql.endsWith(u" order by a.g_name desc")) << w->lastQuery().sql.toStdString();
    EXPECT_EQ(w->cxGrid1->rowCount(), 3);

    // A key holding "order" leaves the statement whole.
    w->tKey->setText(u"order"_s);
    w->btnSearch2Click();
    // Changing the sort means replacing the tail of the statement. A search for the first "order"
    // could hit the key instead and cut the condition off. No row matches the key, so 0 rows is
    // the correct result.
    w->cxGrid1->sortBy(u"gl_dj"_s, Qt::DescendingOrder);
    EXPECT_EQ(w->cxGrid1->rowCount(), 0);
    w->tKey->clear();
    w->btnSearch2Click();
    // The search keeps the sort chosen while the list was empty, price descending: 30, 20, 5.
    EXPECT_EQ(shown(w->cxGrid1), u"XS1 LY1 XT1");
    // No sort left: the default order again, never an empty grid.
    w->cxGrid1->clearSort();
    // The handler is called directly after the sort was removed, so it finds no sort column and
    // has to fall back to date descending.
    w->cxGrid1ViewDataControllerSortingChanged();
    EXPECT_EQ(shown(w->cxGrid1), u"LY1 XT1 XS1");
}

TEST_F(ReportWindowTest, ClassPanelFiltersByTheClassLastClicked)
{
    ledger({"cj", "CJ1", "2024-03-02", "1000001"});
    // The goods 1000002 belong to 螺丝 (1000100), a class below 默认类别. The two rows therefore tell a
    // filter on the class alone from one that takes in its subclasses.
    ledger({"cj", "CJ2", "2024-03-03", "1000002"});
    ReportWindow* w = open(u"TF_Shdzd"_s);
    w->show();
    EXPECT_EQ(shown(w->cxGrid1), u"CJ2 CJ1");
    EXPECT_TRUE(w->DBTreeView->currentIsRoot());
    EXPECT_TRUE(w->tsplb->text().isEmpty());
    w->tsplbClick();
    ASSERT_TRUE(w->RzPanel_GClass->isVisible());
    ASSERT_TRUE(w->DBTreeView->selectByText(u"默认类别"_s));
    // Confirming copies the name of the class into the box and queries at once.
    w->btnOk2Click();
    EXPECT_EQ(w->tsplb->text(), u"默认类别");
    EXPECT_EQ(shown(w->cxGrid1), u"CJ1") << "the class itself only, not 1000100";

    w->tsplbClick();
    ASSERT_TRUE(w->DBTreeView->selectByText(u"螺丝"_s));
    // Leaving by "退出" keeps the old name in the box, but the tree stays on 螺丝. The next search
    // reads the tree, so the box shows 默认类别 while the rows are those of 螺丝.
    w->btnExit2Click();
    EXPECT_FALSE(w->RzPanel_GClass->isVisible());
    EXPECT_EQ(w->tsplb->text(), u"默认类别");
    w->btnSearch2Click();
    EXPECT_EQ(shown(w->cxGrid1), u"CJ2") << "the class clicked still filters";

    // A new activation puts the tree back on its root, and the root means no class condition, so
    // both rows return.
    w->FormActivate();
    EXPECT_TRUE(w->DBTreeView->currentIsRoot());
    EXPECT_EQ(shown(w->cxGrid1), u"CJ2 CJ1");

    // Closing the statement closes its data sets; the statistics windows keep theirs.
    w->closeForm();
    // The data sets belong to the shared F_DataModule and not to the window. TF_Rktj uses the same
    // Q_Rktj, and it is still open after that window closes, so closing behaviour differs by kind
    // of window.
    EXPECT_FALSE(F_DataModule->Q_Rktj.isOpen());
    EXPECT_FALSE(F_DataModule->Q_GClass5.isOpen());
    ReportWindow* stats = open(u"TF_Rktj"_s);
    stats->show();
    stats->closeForm();
    EXPECT_TRUE(F_DataModule->Q_Rktj.isOpen());
}

TEST_F(ReportWindowTest, PricesAndPrintFollowTheWindowsRights)
{
    ledger({"xs", "XS1", "2024-03-02"});
    ledger({"cj", "CJ1", "2024-03-02"});
    showCostPrice = true;
    showSalePrice = false;
    struct Case {
        const char* cls;
        bool prices;
    };
    // The two rights are set to opposite values so that a window reading the wrong one fails.
    // TF_Rktj and TF_Shdzd go by showCostPrice, TF_Cktj and TF_Fhdzd by showSalePrice. Without the
    // right, price and amount are hidden and the print is off, while the export stays available.
    for (const Case c : {Case{"TF_Cktj", false}, Case{"TF_Rktj", true}, Case{"TF_Fhdzd", false}, Case{"TF_Shdzd", true}}) {
        ReportWindow* w = open(QString::fromLatin1(c.cls));
        EXPECT_EQ(w->cxGrid1->column(u"gl_dj"_s)->visible(), c.prices) << c.cls;
        EXPECT_EQ(w->cxGrid1->column(u"gl_zje"_s)->visible(), c.prices) << c.cls;
        EXPECT_EQ(w->btn_Prin->isEnabled(), c.prices) << c.cls;
        EXPECT_TRUE(w->btn_Export->isEnabled()) << c.cls;
    }
    // The export still writes the rows shown.
    ReportWindow* w = open(u"TF_Cktj"_s);
    const QString path = dir->file(u"out.xlsx"_s);
    // The path has to be queued before the click, since the file dialog asks for it while
    // btn_ExportClick is running.
    dialogs->queueFile(path);
    w->btn_ExportClick();
    EXPECT_TRUE(QFileInfo(path).size() > 0);
}

TEST_F(ReportWindowTest, ColourAndLineNoteFollowTheSettings)
{
    struct Case {
        const char* ys;
        const char* possk;
        bool colour;
        bool note;
    };
    // An empty setting counts as switched on. "0" and "False" both switch off, and "1" switches
    // on, so neither setting may be tested for "1" alone.
    for (const Case c : {Case{"", "", true, true}, Case{"0", "False", false, false}, Case{"1", "0", true, false}}) {
        // Set before open(), because the columns are shown or hidden when the window is opened.
        csYs = QString::fromLatin1(c.ys);
        csPossk = QString::fromLatin1(c.possk);
        ReportWindow* w = open(u"TF_Rkthtj"_s);
        EXPECT_EQ(w->cxGrid1->column(u"color_name"_s)->visible(), c.colour) << c.ys;
        EXPECT_EQ(w->cxGrid1->column(u"t_ph"_s)->visible(), c.note) << c.possk;
        // A null result means that the column does not exist in this window, unlike the two above,
        // which exist and are only hidden.
        EXPECT_EQ(w->cxGrid1->column(u"gl_note"_s), nullptr) << "the return statistics have no document note";
    }
}

TEST_F(ReportWindowTest, EmptyGridCopiesAndExportsNothing)
{
    ReportWindow* w = open(u"TF_Cktktj"_s);
    // A known text on the clipboard makes an unwanted copy visible, even one of an empty string.
    QApplication::clipboard()->setText(u"before"_s);
    w->btnCopyClick();
    EXPECT_EQ(QApplication::clipboard()->text(), u"before");
    w->btn_ExportClick();  // no file dialog: an unscripted one would be recorded
    // With no row to view this has to return without a message; the check in TearDown would report
    // one.
    w->btn_ChaKanClick();
    ledger({"xt", "XT2403020001", "2024-03-02"});
    w->btnSearch2Click();
    w->btnCopyClick();
    EXPECT_EQ(QApplication::clipboard()->text(), u"XT2403020001");
}

// Per number prefix: the template, the print data's type and the variables' key.
// What every report window does: it opens with the key box focused, so that a stray Space or
// Enter does not press its first button (导出, 取消审核, 差额核对), and its buttons, query bar and
// options fit a 1024-pixel screen (the window manager's frame takes a few pixels of it).
class EveryReportWindow : public test::ReportTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        registerReportsWindows();
    }
    void TearDown() override
    {
        // Only the window named by the parameter was created, so only that one is released.
        if (const WindowFactory* f = findWindow(QString::fromLatin1(GetParam()))) f->release();
        ReportTest::TearDown();
    }
};

TEST_P(EveryReportWindow, OpensOnTheKeyBox)
{
    ReportWindow* w = reportWindow(QString::fromLatin1(GetParam()));
    w->show();
    QApplication::setActiveWindow(w);
    EXPECT_EQ(w->focusWidget(), w->tKey);
    // The focus is moved away first; otherwise the second expectation would hold even if the
    // activation did nothing about the focus.
    w->btnSearch2->setFocus();
    w->FormActivate();
    EXPECT_EQ(w->focusWidget(), w->tKey) << "again on the next activation";
    w->close();
}

TEST_P(EveryReportWindow, FitsA1024PixelScreen)
{
    ReportWindow* w = reportWindow(QString::fromLatin1(GetParam()));
    w->show();
    // 1016 is the 1024-pixel screen less 8 pixels for the frame. The minimum size hint is the
    // least width the layout can be squeezed to, so one more button or a longer caption can break
    // this.
    EXPECT_LE(w->minimumSizeHint().width(), 1016);
    w->close();
}

// Both rules above run for each class named here, so a new report window is covered by adding its
// name.
INSTANTIATE_TEST_SUITE_P(Windows, EveryReportWindow,
                         ::testing::Values("TF_Rktj", "TF_Cktj", "TF_Rkthtj", "TF_Cktktj", "TF_Shdzd", "TF_Fhdzd",
                                           "TF_Xsmltj", "TF_Fhcb", "TF_Jxcmx", "TF_Jxchz"));

// The windows with a goods class panel.
class ClassPanelWindow : public EveryReportWindow {};

TEST_P(ClassPanelWindow, KeyboardPickLeavesTheFocusOnTheClassBox)
{
    ReportWindow* w = reportWindow(QString::fromLatin1(GetParam()));
    w->show();
    QApplication::setActiveWindow(w);
    w->FormActivate();
    ASSERT_NE(w->tsplb, nullptr);
    w->tsplb->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // Down opens the panel and also moves the focus into the tree, so the next key already belongs
    // to the tree.
    QApplication::sendEvent(w->tsplb, &down);
    ASSERT_TRUE(w->RzPanel_GClass->isVisible());
    ASSERT_EQ(w->focusWidget(), w->DBTreeView);
    ASSERT_TRUE(w->DBTreeView->selectByText(u"默认类别"_s));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->DBTreeView, &enter);
    EXPECT_EQ(w->tsplb->text(), u"默认类别");
    EXPECT_FALSE(w->RzPanel_GClass->isVisible());
    // Never on a button of the row, which the next Enter would press.
    EXPECT_EQ(w->focusWidget(), w->tsplb) << (w->focusWidget() ? w->focusWidget()->metaObject()->className() : "none");

    // Left with "退出" the same.
    QApplication::sendEvent(w->tsplb, &down);
    ASSERT_EQ(w->focusWidget(), w->DBTreeView);
    w->btnExit2Click();
    // Both ways out, confirming and "退出", must hand the focus back explicitly: hiding the widget
    // that holds it would let Qt move it on to a neighbour.
    EXPECT_EQ(w->focusWidget(), w->tsplb);
    w->close();
}

// The class box opens the panel on a click, Enter, Space or Down; typing into it does not.
TEST_P(ClassPanelWindow, ClassBoxOpensThePanelOnAClickEnterSpaceOrDown)
{
    ReportWindow* w = reportWindow(QString::fromLatin1(GetParam()));
    w->show();
    QApplication::setActiveWindow(w);
    w->FormActivate();
    ASSERT_NE(w->tsplb, nullptr);
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space), int(Qt::Key_Down)}) {
        w->tsplb->setFocus();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w->tsplb, &press);
        EXPECT_TRUE(w->RzPanel_GClass->isVisible()) << "key " << key;
        // Closed again after each key, so that every key has to open the panel itself and cannot
        // pass on the one opened before it.
        w->btnExit2Click();
    }
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s);
    QApplication::sendEvent(w->tsplb, &letter);
    EXPECT_FALSE(w->RzPanel_GClass->isVisible());
    // A point inside the box in its own coordinates. The constructor wants the global position as
    // well, and no button is listed as held because the left one has just been let go.
    const QPointF at(4, 4);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->tsplb->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w->tsplb, &release);
    EXPECT_TRUE(w->RzPanel_GClass->isVisible());
    EXPECT_EQ(w->focusWidget(), w->DBTreeView);
    w->close();
}

INSTANTIATE_TEST_SUITE_P(Windows, ClassPanelWindow,
                         ::testing::Values("TF_Shdzd", "TF_Fhdzd", "TF_Xsmltj", "TF_Fhcb", "TF_Jxcmx"));

// One document number opened from one window, with the preview expected for it. An empty templ
// means that the window has no preview for this prefix, and type and key are then not looked at.
struct RouteCase {
    const char* window;
    const char* number;
    const char* templ;
    const char* type;
    const char* key;
};

class PreviewRouting : public test::ReportTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(PreviewRouting, PrefixChoosesTemplateTypeAndKey)
{
    const RouteCase& c = GetParam();
    showCostPrice = false;
    // The CJ, XS and XT rows are expected to return these very names, so their templates follow
    // the settings. Names such as scrkd.fr3 appear in no setting here.
    cgjhReport = u"cgjh2.fr3"_s;
    spxsReport = u"spxs4.fr3"_s;
    xsthReport = u"xsth.fr3"_s;
    // The map holds functions, so only the spec of the window under test is built. The window has
    // to be a key of the map, since the result of value() is called straight away.
    const QMap<QString, ReportWindowSpec (*)()> specs{
        {u"TF_Rktj"_s, &rktjSpec},   {u"TF_Cktj"_s, &cktjSpec},   {u"TF_Rkthtj"_s, &rkthtjSpec},
        {u"TF_Cktktj"_s, &cktktjSpec}, {u"TF_Shdzd"_s, &shdzdSpec}, {u"TF_Fhdzd"_s, &fhdzdSpec}};
    const QList<DocumentPreview> rows = specs.value(QString::fromLatin1(c.window))().previews;
    // The result is a pointer, so the list is kept in a named local for as long as it is used.
    const DocumentPreview* r = previewFor(rows, QString::fromLatin1(c.number));
    if (!*c.templ) {
        EXPECT_EQ(r, nullptr);
        return;
    }
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->templateName(), QString::fromLatin1(c.templ));
    EXPECT_EQ(r->printType, QString::fromLatin1(c.type));
    EXPECT_EQ(r->variablesKey, QString::fromLatin1(c.key));
}

// The window decides as well as the prefix: XS has no preview in TF_Rktj but gives spxs4.fr3 in
// TF_Cktj. Returns share type and key with their receipts and differ in the template: ST prints as
// SC with sctkd.fr3, LT as LY with bmthd.fr3. "X" is shorter than a prefix and must simply find
// nothing. Test names combine window and prefix, so that pair has to stay unique.
INSTANTIATE_TEST_SUITE_P(
    Windows, PreviewRouting,
    ::testing::Values(RouteCase{"TF_Rktj", "CJ240302100001", "cgjh2.fr3", "CJ", "cgjh"},
                      RouteCase{"TF_Rktj", "SC240302100001", "scrkd.fr3", "SC", "scrk"},
                      RouteCase{"TF_Rktj", "XS240302100001", "", "", ""},
                      RouteCase{"TF_Cktj", "XS240302100001", "spxs4.fr3", "XS", "spxs"},
                      RouteCase{"TF_Cktj", "LY240302100001", "bmlyd.fr3", "LY", "bmly"},
                      RouteCase{"TF_Rkthtj", "CT240302100001", "cgth2.fr3", "CT", "cgth"},
                      RouteCase{"TF_Rkthtj", "ST240302100001", "sctkd.fr3", "SC", "scrk"},
                      RouteCase{"TF_Cktktj", "XT240302100001", "xsth.fr3", "XT", "xsth"},
                      RouteCase{"TF_Cktktj", "LT240302100001", "bmthd.fr3", "LY", "bmly"},
                      RouteCase{"TF_Shdzd", "ST240302100001", "sctkd.fr3", "SC", "scrk"},
                      RouteCase{"TF_Shdzd", "CT240302100001", "cgth2.fr3", "CT", "cgth"},
                      RouteCase{"TF_Fhdzd", "LT240302100001", "bmthd.fr3", "LY", "bmly"},
                      RouteCase{"TF_Fhdzd", "CJ240302100001", "", "", ""},
                      RouteCase{"TF_Fhdzd", "X", "", "", ""}),
    [](const auto& info) { return std::string(info.param.window) + "_" + std::string(info.param.number).substr(0, 2); });

TEST_F(ReportWindowTest, ChooserOnlyForReceiptsAndSalesByTheirSettings)
{
    const QList<DocumentPreview> rows{purchaseReceiptPreview(), salesPreview(), customerReturnPreview(),
                                      purchaseReturnPreview(), previewRow(u"SC"_s, u"scrkd.fr3"_s, u"SC"_s, u"scrk"_s)};
    struct Case {
        const char* cs011;
        const char* cs010;
        const char* asking;  // prefixes whose preview asks for the format
    };
    // csCs011 governs CJ and csCs010 governs XS, independently of each other. The other three rows
    // never ask, and with both set the answer follows the order of rows: "CJ XS".
    for (const Case c : {Case{"", "", ""}, Case{"1", "", "CJ"}, Case{"", "1", "XS"}, Case{"1", "1", "CJ XS"}}) {
        csCs011 = QString::fromLatin1(c.cs011);
        csCs010 = QString::fromLatin1(c.cs010);
        QStringList asking;
        for (const DocumentPreview& r : rows)
            if (previewAsksFormat(r)) asking << r.prefix;
        EXPECT_EQ(asking.join(u' '), QString::fromLatin1(c.asking)) << c.cs011 << "/" << c.cs010;
    }
}

TEST_F(ReportWindowTest, ViewDocumentPreviewsTheReworkReturnsLines)
{
    installTemplate(u"sctkd.fr3"_s);
    // The ledger row only puts the document into the list. The preview reads the document itself,
    // so its header and line are entered here under the same number.
    currentDb().exec(u"insert into jxc_scrkd (gl_djh,de_sn,sc_rq,sc_status,sc_flag) values ('ST240302100001','100002','2024-03-02',1,1)"_s);
    currentDb().exec(u"insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag) "
                     "values ('ST240302100001','1000002',3,2,6,1)"_s);
    ledger({"st", "ST240302100001", "2024-03-02", "1000002", "100002"});
    ReportWindow* w = open(u"TF_Rkthtj"_s);
    QString html;
    // Has to be arranged before the click, because the preview is opened and read while
    // btn_ChaKanClick is still running.
    readPreviewAsHtml(&html);
    w->btn_ChaKanClick();
    EXPECT_TRUE(html.contains(u"螺丝钉")) << html.toStdString();
    // The data set that feeds the print must be closed again once the preview is done.
    EXPECT_FALSE(F_DataModule->Q_GoodsPrin.isOpen());
    // Enter on the row does the same.
    html.clear();
    // The text was emptied and the reader arranged anew, so the check below cannot pass on the
    // html of the first preview.
    readPreviewAsHtml(&html);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->cxGrid1->view(), &enter);
    EXPECT_TRUE(html.contains(u"螺丝钉"));
}

TEST_F(ReportWindowTest, MissingTemplateIsSaidAndNothingPreviewed)
{
    ledger({"sc", "SC240302100001", "2024-03-02", "1000001", "100002"});
    ReportWindow* w = open(u"TF_Rktj"_s);
    // The message waits for an answer during the click, so the answer is queued first. The same
    // holds for the print button below.
    dialogs->queueAnswer(ui::Answer::Ok);
    w->btn_ChaKanClick();
    EXPECT_TRUE(dialogs->lastText().contains(u"scrkd.fr3")) << dialogs->lastText().toStdString();
    EXPECT_FALSE(dialogs->modalsShown.contains(u"TF_ReportPreview"_s));
    dialogs->queueAnswer(ui::Answer::Ok);
    w->btn_PrinClick();
    EXPECT_TRUE(dialogs->lastText().contains(u"rktjb.fr3"));
}

TEST_F(ReportWindowTest, ListPrintHoldsEveryRowThePeriodAndTheCompany)
{
    // All the list templates are installed, so the print cannot stop at the missing-template
    // message.
    for (const char* t : {"rktjb.fr3", "cktjb.fr3", "thtjb.fr3", "tktjb.fr3", "shdzd.fr3", "fhdzd.fr3"}) installTemplate(QString::fromLatin1(t));
    // The apostrophe has to come through to the print unchanged; it would end a quoted string if
    // the name were pasted into an expression or statement.
    companyName = u"华联五金'商行"_s;
    ledger({"xs", "XS240302100001", "2024-03-02", "1000001", "100001"});
    ledger({"ly", "LY240303100001", "2024-03-03", "1000002", "100002"});
    ReportWindow* w = open(u"TF_Fhdzd"_s);
    filterItem(w, u"销售出库单(&W)"_s)->trigger();  // the print is not narrowed by it
    QString html;
    readPreviewAsHtml(&html);
    w->btn_PrinClick();
    for (const QString& part : {u"XS240302100001"_s, u"LY240303100001"_s, u"2024-03-01"_s, u"2024-03-05"_s,
                                u"华联五金'商行"_s, u"发货对帐单"_s, u"默认类别"_s})
        EXPECT_TRUE(html.contains(part.toHtmlEscaped()) || html.contains(part)) << part.toStdString();
    // The name is a global, so it is emptied again for the tests that follow.
    companyName.clear();
}

}  // namespace
