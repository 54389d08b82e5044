// The stock query, the reminders, the document query and the designer window driven offscreen:
// what they list and show, the rights, the hand-over to the ledger detail, the pickers, the
// layout, the previews and the designer saving back to the template files.

#include "reports/reportfixture.h"

#include "core/forms/gridmsg.h"
#include "core/windowregistry.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"
#include "platform/report/designer.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "platform/win/programdir.h"
#include "reports/forms/bbsj.h"
#include "reports/forms/djcx.h"
#include "reports/forms/kcbj.h"
#include "reports/forms/kccx.h"
#include "reports/forms/reportframe.h"
#include "reports/forms/reportswindows.h"
#include "support/keyboard.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace jxc;
using namespace Qt::StringLiterals;

namespace {

// Base of the window tests below: it registers the report windows, frees the four under test
// afterwards, and offers helpers that read a grid as the user sees it and send keys without a real
// keyboard.
class StockWindows : public test::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        registerReportsWindows();
    }
    void TearDown() override
    {
        F_Kccx.free();
        F_Kcbj.free();
        F_Djcx.free();
        F_Bbsj.free();
        // These globals carry a picked customer, a handed-over goods code and a role from one
        // window to another. Left set, they would narrow the lists or change the rights of the
        // next test.
        curKhSn.clear();
        toJxcmxGoodsSn.clear();
        adminRole.clear();
        // A dialog that no test prepared for is collected rather than shown; its text becomes the
        // failure message here.
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(u"; "_s).toStdString();
        ReportTest::TearDown();
    }
    // Adds goods with stock kc, minimum zdkc and zhxs base units to the second unit. The sale
    // price is fixed at 3 and the average cost at 2, so the expected amounts are the stock times 3
    // and times 2.
    static void goods(const char* sn, double kc, int zdkc, double zhxs = 1)
    {
        currentDb().exec(u"insert into jxc_goods (g_sn,g_name,g_jm,gc_sn,g_kc,g_zdkc,g_zhxs,g_sj,g_pjjj,dw_name,dw_name2) "
                         "values (?,?,'','1000',?,?,?,3,2,'个','箱')"_s,
                         {QString::fromUtf8(sn), u"商品"_s + QString::fromUtf8(sn), kc, zdkc, zhxs});
    }
    // The width the list gives `field`'s column on screen.
    static int shownWidth(const grid::DBGrid* g, const QString& field)
    {
        // Reads the section of the header, which is the width after the columns have been laid
        // out, not the width stored in the column. Gives -1 for a field without a column.
        for (int i = 0; i < g->columnCount(); ++i)
            if (g->columnAt(i)->fieldName() == field) return g->view()->horizontalHeader()->sectionSize(i);
        return -1;
    }
    static QString shown(const grid::DBGrid* g, const QString& field)
    {
        // Values are joined in row order, so one comparison checks which rows are listed, how many
        // there are and how they are sorted.
        QStringList out;
        for (int i = 0; i < g->rowCount(); ++i) out << g->value(i, field).toString();
        return out.join(u' ');
    }
    static int rowOf(const grid::DBGrid* g, const QString& field, const QString& value)
    {
        // Finds the first match, or -1 if there is none; a caller that goes on to use the row as
        // an index must know that the value is listed.
        for (int i = 0; i < g->rowCount(); ++i)
            if (g->value(i, field).toString() == value) return i;
        return -1;
    }
    static QColor textColour(grid::DBGrid* g, int row, const QString& field)
    {
        // The field must be one of the grid's columns: otherwise the loop stops at columnCount and
        // the index names no cell. A cell without a colour of its own gives an invalid QColor,
        // which is how callers tell marked from plain.
        int col = 0;
        while (col < g->columnCount() && g->columnAt(col)->fieldName() != field) ++col;
        QAbstractItemModel* m = g->view()->model();
        return m->data(m->index(row, col), Qt::ForegroundRole).value<QColor>();
    }
    static void press(QWidget* w, int key, const QString& text = {})
    {
        // sendEvent delivers at once, so the widget's handlers have run when press returns. A key
        // that stands for a character needs its text as well, as the customer picker test does
        // with "c".
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &e);
    }
    static void formKey(ui::Form* f, int key)
    {
        // Calls the form's key handler directly, so shortcuts such as F2, F5 and Esc can be tested
        // whatever widget has the focus.
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        f->FormKeyDown(&e);
    }
};

// ---- stock query ------------------------------------------------------------------------------

TEST_F(StockWindows, StockQueryMarksGoodsBelowTheirMinimumAndSums)
{
    // Turns on the second-unit column; StockQueryRights shows that it is hidden by default.
    csCs003 = u"1"_s;
    goods("9000001", 9, 10);
    goods("9000002", 10, 10);
    // Negative stock in threes: -5 / 3 is cut toward zero to -1, where rounding down would give
    // -2.
    goods("9000003", -5, 0, 3);
    TF_Kccx* w = F_Kccx.get();
    w->FormActivate();
    grid::DBGrid* g = w->cxGrid1;
    const int below = rowOf(g, u"g_sn"_s, u"9000001"_s);
    const int at = rowOf(g, u"g_sn"_s, u"9000002"_s);
    ASSERT_GE(below, 0);
    ASSERT_GE(at, 0);
    EXPECT_TRUE(textColour(g, below, u"g_name"_s).isValid()) << "below the minimum: red";
    EXPECT_FALSE(textColour(g, at, u"g_name"_s).isValid()) << "at the minimum: plain";
    EXPECT_EQ(g->value(rowOf(g, u"g_sn"_s, u"9000003"_s), u"fzkc"_s).toDouble(), -1);
    EXPECT_TRUE(g->column(u"fzkc"_s)->visible());
    // 9 + 10 - 5 = 14, to which the fixture's own two goods add nothing; at the sale price of 3
    // that makes 42 in the next check.
    EXPECT_DOUBLE_EQ(g->summaryValue(u"g_kc"_s), 14);
    EXPECT_DOUBLE_EQ(g->summaryValue(u"hsje"_s), 42);
    EXPECT_EQ(g->footerText(u"g_sn"_s), u"记录数：");
    EXPECT_EQ(g->footerText(u"g_name"_s), QString::number(g->rowCount()));

    // The range narrows once the box is ticked; its edits follow the box.
    EXPECT_FALSE(w->tKc1->isEnabled());
    w->cbKc->click();
    EXPECT_TRUE(w->tKc1->isEnabled());
    // From 9 to 9.5 leaves the goods with stock 9 and shuts out the one with 10, so the upper
    // bound is tested as well as the lower.
    w->tKc1->setValue(9);
    w->tKc2->setValue(9.5);
    formKey(w, Qt::Key_F2);
    EXPECT_EQ(shown(g, u"g_sn"_s), u"9000001");
    // The range has to go before the key is tried: 9000003 has a stock of -5 and would stay hidden
    // behind 9 to 9.5.
    w->cbKc->click();
    w->tKey->setText(u"9000003"_s);
    press(w->tKey, Qt::Key_Return);
    EXPECT_EQ(shown(g, u"g_sn"_s), u"9000003") << "Enter in the key box queries";
}

// A list longer than one read: what the window says of it (the count, the sums, a search, a
// range, the order, the export) covers every row while only the rows in sight are read.
TEST_F(StockWindows, ALongListIsReadAsItComesIntoSightAndTheFooterCoversItAll)
{
    csCs003 = u"1"_s;
    {
        // One transaction holds the 300 inserts, and the block ends it before the window opens its
        // query. The code is i padded to six digits after a 9, so i = 6 becomes 9000006.
        db::Transaction tx(currentDb());
        // Stock -2..4 in turn, the second unit of 2: 300 goods beside the fixture's two.
        for (int i = 0; i < 300; ++i) goods(u"9%1"_s.arg(i, 6, 10, QLatin1Char('0')).toLatin1().constData(), i % 7 - 2, 0, 2);
        // The fixture's two goods hold no stock figure: 0, so that they sort among the others.
        currentDb().exec(u"update jxc_goods set g_kc=0 where g_kc is null"_s);
        tx.commit();
    }
    TF_Kccx* w = F_Kccx.get();
    w->resize(1000, 600);
    w->show();
    QApplication::processEvents();
    grid::DBGrid* g = w->cxGrid1;
    db::Query& rows = F_DataModule->Q_Kccx;
    // Both amounts are derived from the stock because the added goods share the prices 3 and 2,
    // while the fixture's two have stock 0 and so add nothing at whatever price. fzkc is passed
    // separately: it is cut toward zero row by row and does not follow from the total.
    auto expectFooter = [g](const char* count, double kc, double fzkc) {
        EXPECT_EQ(g->footerText(u"g_name"_s), QString::fromLatin1(count));
        EXPECT_DOUBLE_EQ(g->summaryValue(u"g_kc"_s), kc);
        EXPECT_DOUBLE_EQ(g->summaryValue(u"hsje"_s), kc * 3);
        EXPECT_DOUBLE_EQ(g->summaryValue(u"kcpjje"_s), kc * 2);
        EXPECT_DOUBLE_EQ(g->summaryValue(u"fzkc"_s), fzkc);
    };
    EXPECT_TRUE(rows.isOnDemand());
    // 42 runs of -2..4 sum to 294, the last six (-2..3) to 3; halves cut toward zero: 42 × 3 + 1.
    expectFooter("302", 297, 127);
    // 302 rows fill four blocks and part of a fifth. With at most two read while the footer is
    // already complete, the count and sums cannot come from adding up the rows in the grid.
    EXPECT_LE(rows.blocksRead(), 2) << "5 blocks of 64 rows";
    // Jumps past blocks not yet read, to i = 299. 299 % 7 = 5 gives a stock of 3, and 3 / 2 is cut
    // to 1.
    g->focusLast();
    EXPECT_EQ(rows.field(u"g_name"_s).asString(), u"商品9000299");
    EXPECT_EQ(rows.field(u"gc_name"_s).asString(), u"默认类别");
    EXPECT_EQ(rows.field(u"fzkc"_s).asFloat(), 1) << "stock 3 in twos";

    // 9000100..9000199: stock 99 in all, 42 in the second unit.
    w->tKey->setText(u"90001"_s);
    formKey(w, Qt::Key_F2);
    // Of these hundred, 14 full runs of seven sum to 98 in stock and 14 × 3 = 42 in the second
    // unit. The two left over, 9000198 and 9000199, have 0 and 1 in stock and add 1 and 0.
    expectFooter("100", 99, 42);
    EXPECT_EQ(g->value(99, u"g_sn"_s).toString(), u"9000199");
    w->tKey->clear();
    w->cbKc->click();
    w->tKc1->setValue(2);
    w->tKc2->setValue(3);
    formKey(w, Qt::Key_F2);
    // Both bounds count. In 300 goods the stocks 2 and 3 occur 43 times each: 86 rows, 43 × 5 =
    // 215 in stock, and one second unit for each row.
    expectFooter("86", 215, 86);
    w->cbKc->click();
    formKey(w, Qt::Key_F2);

    // A header click orders the whole list in the database and stays on the focused goods item; a
    // key typed and not yet queried does not narrow it.
    g->setFocusedRow(rowOf(g, u"g_sn"_s, u"9000150"_s));
    w->tKey->setText(u"9000001"_s);
    g->sortBy(u"g_kc"_s, Qt::DescendingOrder);
    EXPECT_EQ(g->value(0, u"g_sn"_s).toString(), u"9000006") << "the first stock of 4, by code";
    EXPECT_EQ(g->value(g->rowCount() - 1, u"g_kc"_s).toDouble(), -2);
    // The focus follows the goods item and not the row number, although the new order moves the
    // item to another row.
    EXPECT_EQ(g->value(g->focusedRow(), u"g_sn"_s).toString(), u"9000150");
    // Still 302: had the sort taken up the typed key 9000001, a single row would be left.
    expectFooter("302", 297, 127);
    EXPECT_LE(rows.blocksRead(), 3);

    // The export writes every row in the list's order.
    const grid::ExportTable t = g->exportTable();
    ASSERT_EQ(t.rows.size(), 302u);
    EXPECT_EQ(t.rows.front()[0].text, u"9000006");
    // Descending by stock and then ascending by code, the list ends with the highest code of stock
    // -2, which is the last multiple of 7 below 300: 294.
    EXPECT_EQ(t.rows.back()[1].text, u"商品9000294");
    w->close();
}

TEST_F(StockWindows, MinimumStockStandsAsAQuantity)
{
    const int places = qtyDecimals;
    // qtyDecimals is global, so the guard puts it back on every way out of the test, including a
    // failed ASSERT, which returns early.
    const auto restore = qScopeGuard([places] { qtyDecimals = places; });
    qtyDecimals = 2;
    goods("9000001", 9, 10);
    TF_Kccx* w = F_Kccx.get();
    w->FormActivate();
    grid::DBGrid* g = w->cxGrid1;
    const grid::Column* zdkc = g->column(u"g_zdkc"_s);
    // Checked first because two empty formats would pass the comparison below without any
    // formatting being in place.
    EXPECT_FALSE(zdkc->format().displayFormat.isEmpty());
    EXPECT_EQ(zdkc->format().displayFormat, g->column(u"g_kc"_s)->format().displayFormat);
    EXPECT_TRUE(zdkc->alignment() & Qt::AlignRight);
    EXPECT_EQ(g->displayText(rowOf(g, u"g_sn"_s, u"9000001"_s), u"g_zdkc"_s), u"10.00");
}

TEST_F(StockWindows, StockQueryOpensOnTheKeyBox)
{
    TF_Kccx* w = F_Kccx.get();
    w->show();
    QApplication::setActiveWindow(w);
    w->FormActivate();
    EXPECT_EQ(w->focusWidget(), w->tKey);
    // Moves the focus away, so that the second activation has to bring it back; without this the
    // last check would pass even if FormActivate did nothing.
    w->btn_Mx->setFocus();
    w->FormActivate();
    EXPECT_EQ(w->focusWidget(), w->tKey) << "again on the next activation";
    w->close();
}

// The first two fields are the rights given to the user; the other four are what the window must
// then show or enable.
struct RightsCase {
    bool cost;
    bool sale;
    bool costPrice, salePrice, amounts, print;
};

class StockQueryRights : public StockWindows, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(StockQueryRights, PriceColumnsAndPrintFollowTheRights)
{
    const RightsCase& c = GetParam();
    // The rights are set before the window is fetched and activated, so that FormActivate already
    // works with them.
    showCostPrice = c.cost;
    showSalePrice = c.sale;
    TF_Kccx* w = F_Kccx.get();
    w->FormActivate();
    EXPECT_EQ(w->cxGrid1->column(u"g_pjjj"_s)->visible(), c.costPrice);
    EXPECT_EQ(w->cxGrid1->column(u"g_sj"_s)->visible(), c.salePrice);
    EXPECT_EQ(w->cxGrid1->column(u"hsje"_s)->visible(), c.amounts);
    EXPECT_EQ(w->cxGrid1->column(u"kcpjje"_s)->visible(), c.amounts);
    EXPECT_EQ(w->btn_Prin->isEnabled(), c.print);
    EXPECT_FALSE(w->cxGrid1->column(u"fzkc"_s)->visible()) << "second unit off by default";
}

// Either right alone shows its own price column, but the amounts and printing need both. That
// holds for hsje too, which is reckoned at the sale price and is still hidden from a user who may
// not see costs.
INSTANTIATE_TEST_SUITE_P(Cases, StockQueryRights,
                         ::testing::Values(RightsCase{true, true, true, true, true, true},
                                           RightsCase{true, false, true, false, false, false},
                                           RightsCase{false, true, false, true, false, false}));

// Stands in for the ledger detail: records what it was handed while it is shown.
class DetailStandIn : public ui::Form {
public:
    // Matches the name the window is registered under and the one the onModal handler waits for.
    QString className() const override { return u"TF_Jxcmx"_s; }
};

TEST_F(StockWindows, DetailOpensTheLedgerOfTheRowsItemAndFreesIt)
{
    adminRole = u"100001"_s;  // the detail is the ledger-detail report: its right is needed
    goods("9000001", 3, 0);
    // A QPointer turns null when the form is deleted, so the factory can tell whether one exists,
    // and a second release would delete nothing.
    QPointer<DetailStandIn> detail;
    int released = 0;
    // Takes the place of the ledger detail registered in SetUp. The first function creates the
    // window or hands back the existing one, the second frees it and counts how often that was
    // asked.
    registerWindow(u"TF_Jxcmx"_s, {[&detail] {
                                        if (!detail) detail = new DetailStandIn;
                                        return static_cast<ui::Form*>(detail.data());
                                    },
                                    [&detail, &released] {
                                        ++released;
                                        delete detail.data();
                                    }});
    QString handed, caption;
    // The goods code has to be read while the detail is open, for the global is expected to be
    // empty again once btn_MxClick returns.
    dialogs->onModal(u"TF_Jxcmx"_s, [&](ui::Form* f) {
        handed = toJxcmxGoodsSn;
        caption = f->windowTitle();
        F_DataModule->Q_GClass5.close();  // the detail shares the class list
    });
    TF_Kccx* w = F_Kccx.get();
    w->FormActivate();
    w->cxGrid1->setFocusedRow(rowOf(w->cxGrid1, u"g_sn"_s, u"9000001"_s));
    w->btn_MxClick();
    EXPECT_EQ(handed, u"9000001");
    EXPECT_EQ(caption, u"商品库存明细表(商品9000001)");
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(toJxcmxGoodsSn.isEmpty());
    EXPECT_TRUE(F_DataModule->Q_GClass5.isOpen()) << "the class list is back";
    // Both functions hold references to locals of this test, so the registration must not outlive
    // it.
    unregisterWindow(u"TF_Jxcmx"_s);
}

TEST_F(StockWindows, DetailShowsOnlyThatItemsLedgerUnderItsCaption)
{
    adminRole = u"100001"_s;
    // Two rows for 1000001 and one for 1000002 between them: a detail opened without the goods
    // filter would list three.
    ledger({"cj", "CJ240302100001", "2024-03-02", "1000001"});
    ledger({"cj", "CJ240302100002", "2024-03-02", "1000002"});
    ledger({"xs", "XS240303100001", "2024-03-03", "1000001"});
    QString caption, goods;
    int rows = 0;
    dialogs->onModal(u"TF_Jxcmx"_s, [&](ui::Form* f) {
        caption = f->windowTitle();
        auto* detail = static_cast<reports::ReportWindow*>(f);
        rows = detail->cxGrid1->rowCount();
        QStringList codes;
        for (int i = 0; i < rows; ++i) codes << detail->cxGrid1->value(i, u"g_sn"_s).toString();
        // With the repeats removed, goods is a single code only if every row belongs to the same
        // item; rows still holds the full count.
        codes.removeDuplicates();
        goods = codes.join(u' ');
    });
    TF_Kccx* w = F_Kccx.get();
    w->FormActivate();
    w->cxGrid1->setFocusedRow(rowOf(w->cxGrid1, u"g_sn"_s, u"1000001"_s));
    // Here the detail is opened by Enter on the list, the other way in besides btn_MxClick.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->cxGrid1->view(), &enter);
    EXPECT_EQ(caption, u"商品库存明细表(扳手)");
    EXPECT_EQ(goods, u"1000001");
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(toJxcmxGoodsSn.isEmpty());
}

TEST_F(StockWindows, StockQueryLayoutIsSavedAndRestored)
{
    TF_Kccx* w = F_Kccx.get();
    w->FormActivate();
    layoutEditFlag = u"1"_s;
    w->cxGrid1->column(u"g_name"_s)->setWidth(233);
    dialogs->queueAnswer(ui::Answer::Ok);
    w->N_LayoutClick();
    EXPECT_EQ(dialogs->lastText(), u"布局调整成功！");
    EXPECT_TRUE(QFile::exists(gridLayoutPath(u"kccx"_s)));
    // Changed after saving, so that 233 can only come back from the layout file when the window is
    // activated again.
    w->cxGrid1->column(u"g_name"_s)->setWidth(90);
    w->FormActivate();
    EXPECT_EQ(w->cxGrid1->column(u"g_name"_s)->width(), 233);
}

TEST_F(StockWindows, StockQueryClassPanelNarrowsToTheClassAndItsSubclasses)
{
    TF_Kccx* w = F_Kccx.get();
    w->FormActivate();
    EXPECT_EQ(shown(w->cxGrid1, u"g_sn"_s), u"1000001 1000002") << "the root: every class";
    w->tsplbClick();
    // The panel is a two-step choice: selecting in the tree changes nothing in the list until
    // btnOk2Click takes the class over and queries.
    ASSERT_TRUE(w->DBTreeView->selectByText(u"螺丝"_s));
    w->btnOk2Click();
    EXPECT_EQ(w->tsplb->text(), u"螺丝");
    EXPECT_FALSE(w->RzPanel_GClass->isVisibleTo(w));
    EXPECT_EQ(shown(w->cxGrid1, u"g_sn"_s), u"1000002");
}

// Esc on the open class panel closes the panel and leaves the window open; the next Esc closes it.
TEST_F(StockWindows, StockQueryEscClosesTheClassPanelBeforeTheWindow)
{
    TF_Kccx* w = F_Kccx.get();
    w->show();
    QApplication::setActiveWindow(w);
    w->FormActivate();
    // Down in the class box opens the panel, as tsplbClick does with the mouse.
    press(w->tsplb, Qt::Key_Down);
    ASSERT_TRUE(w->RzPanel_GClass->isVisibleTo(w));
    formKey(w, Qt::Key_Escape);
    EXPECT_FALSE(w->RzPanel_GClass->isVisibleTo(w));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->focusWidget(), w->tsplb);
    formKey(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

// A class picked by keyboard, or the panel left with 退出, hands the focus back to the class box,
// never to 查看明细, which the next Enter would press.
TEST_F(StockWindows, StockQueryClassPanelHandsTheFocusBackToTheClassBox)
{
    TF_Kccx* w = F_Kccx.get();
    w->show();
    QApplication::setActiveWindow(w);
    w->FormActivate();
    press(w->tsplb, Qt::Key_Down);
    ASSERT_EQ(w->focusWidget(), w->DBTreeView);
    ASSERT_TRUE(w->DBTreeView->selectByText(u"螺丝"_s));
    // Enter in the tree picks the class and closes the panel without going through btnOk2Click, so
    // the focus has to be handed back on this path as well.
    press(w->DBTreeView, Qt::Key_Return);
    EXPECT_EQ(w->tsplb->text(), u"螺丝");
    EXPECT_FALSE(w->RzPanel_GClass->isVisibleTo(w));
    EXPECT_EQ(w->focusWidget(), w->tsplb);

    press(w->tsplb, Qt::Key_Down);
    ASSERT_EQ(w->focusWidget(), w->DBTreeView);
    w->btnExit2Click();
    EXPECT_EQ(w->focusWidget(), w->tsplb);
    w->close();
}

TEST_F(StockWindows, StockQueryPrintsWhatTheGridFilterShows)
{
    installTemplate(u"kccx.fr3"_s);
    goods("9000001", 3, 0);
    goods("9000002", 4, 0);
    TF_Kccx* w = F_Kccx.get();
    w->FormActivate();
    // This filter lives in the grid, while the report reads Q_Kccx. The window must carry it over
    // to the query for the print and take it off afterwards, which the last check covers.
    w->cxGrid1->setFilter(grid::Filter::containsAny({u"g_sn"_s}, u"9000002"_s));
    QString html;
    // Prepared before the print click, because the preview is open only while btn_PrinClick runs.
    readPreviewAsHtml(&html);
    w->btn_PrinClick();
    EXPECT_TRUE(html.contains(u"商品9000002"));
    EXPECT_FALSE(html.contains(u"商品9000001"));
    EXPECT_TRUE(html.contains(u"所有类别")) << "the class printed";
    EXPECT_FALSE(F_DataModule->Q_Kccx.filtered()) << "the filter is removed afterwards";
}

// ---- reminders --------------------------------------------------------------------------------

class ReminderWindow : public StockWindows {
protected:
    void SetUp() override
    {
        StockWindows::SetUp();
        db::Connection& c = currentDb();
        c.exec(u"insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kt_sn) values ('200001','华联商场','HLSC',0,'1000')"_s);
        c.exec(u"insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kt_sn) values ('200002','大华超市','DHCS',0,'1000')"_s);
        // 华联商场 gets two rows on the same day, first 60 and then -12.5. The figure is a running
        // balance, so the page must show the later row, neither the 60 nor the sum of 47.5.
        for (const auto& [who, date, ljje] : {std::tuple{"200001", "2024-03-01", 60.0}, std::tuple{"200001", "2024-03-01", -12.5},
                                              std::tuple{"200002", "2024-03-02", 30.0}})
            c.exec(u"insert into jxc_ysyfk (gl_djh,k_rq,k_ljje,k_type,k_ghskh) values ('XS1',?,?,'kh',?)"_s,
                   {QString::fromUtf8(date), ljje, QString::fromUtf8(who)});
    }
};

TEST_F(ReminderWindow, ListsGoodsBelowMinimumAndOwingCustomers)
{
    goods("9000001", 9, 10);
    goods("9000002", 10, 10);
    TF_Kcbj* w = F_Kcbj.get();
    w->FormActivate();
    // 9000002 stands exactly at its minimum of 10 and is not listed; only stock below the minimum
    // counts.
    EXPECT_EQ(shown(w->cxGrid1, u"g_sn"_s), u"9000001");
    EXPECT_EQ(w->cxGrid1->footerText(u"g_sn"_s), u"记录数：1");
    EXPECT_FALSE(w->receivablesPageShown());
    w->PageControl1->setCurrentWidget(w->TabSheet2);
    EXPECT_EQ(shown(w->cxGrid2, u"kh_name"_s), u"华联商场 大华超市");
    const int row = rowOf(w->cxGrid2, u"kh_name"_s, u"华联商场"_s);
    EXPECT_EQ(w->cxGrid2->displayText(row, u"k_ljje"_s), u"-￥12.50");
    EXPECT_TRUE(textColour(w->cxGrid2, row, u"k_ljje"_s).isValid()) << "the amount owed in red";
    EXPECT_FALSE(textColour(w->cxGrid2, row, u"kh_name"_s).isValid());
    // -12.5 + 30 = 17.5: each customer enters the total once, with the latest balance.
    EXPECT_DOUBLE_EQ(w->cxGrid2->summaryValue(u"k_ljje"_s), 17.5);
    EXPECT_FALSE(w->btn_Prin->isVisible() && w->btn_Prin->isVisibleTo(w)) << "no print on the receivables page";
}

TEST_F(ReminderWindow, EachPageOpensOnItsBox)
{
    TF_Kcbj* w = F_Kcbj.get();
    w->show();
    QApplication::setActiveWindow(w);
    w->FormActivate();
    EXPECT_EQ(w->focusWidget(), w->tKey) << "not on 打印";
    w->PageControl1->setCurrentWidget(w->TabSheet2);
    EXPECT_EQ(w->focusWidget(), w->tKhName);
    w->PageControl1->setCurrentWidget(w->TabSheet1);
    EXPECT_EQ(w->focusWidget(), w->tKey);
    w->btn_Export->setFocus();
    w->FormActivate();
    EXPECT_EQ(w->focusWidget(), w->tKey) << "again on the next activation";
    w->close();
}

TEST_F(ReminderWindow, ReceivablesPageShowsTheRoundOffTypeWhole)
{
    TF_Kcbj* w = F_Kcbj.get();
    w->show();
    w->FormActivate();
    w->PageControl1->setCurrentWidget(w->TabSheet2);
    // Lets the pending layout run first, since the section widths read below are only final after
    // it.
    QApplication::processEvents();
    const QTableView* v = w->cxGrid2->view();
    int column = -1;
    for (int i = 0; i < w->cxGrid2->columnCount(); ++i)
        if (w->cxGrid2->columnAt(i)->fieldName() == QLatin1String("k_djtxt")) column = i;
    // Without the column the index would stay -1 and the width below would be meaningless, so the
    // test stops here.
    ASSERT_GE(column, 0);
    // The longest type a collection leaves on the ledger.
    EXPECT_GT(v->horizontalHeader()->sectionSize(column), v->fontMetrics().horizontalAdvance(u"增加应收款(抹零)"_s) + 6);
    w->close();
}

// On a 1024-wide screen a long goods name is shown whole: the columns share the page rather than
// leave half of it empty beside a cut name.
TEST_F(ReminderWindow, ALongGoodsNameIsShownWholeOnANarrowScreen)
{
    const QString name = u"不锈钢内六角圆柱头螺钉 M8×40 GB/T70.1"_s;
    goods("9000001", 9, 10);
    currentDb().exec(u"update jxc_goods set g_name=? where g_sn='9000001'"_s, {name});
    TF_Kcbj* w = F_Kcbj.get();
    w->resize(960, 600);
    w->show();
    w->FormActivate();
    QApplication::processEvents();
    ASSERT_EQ(w->cxGrid1->displayText(0, u"g_name"_s), name);
    // Measured in the view's own font, with 6 pixels to spare, so that the name is not cut at the
    // cell's edge.
    EXPECT_GT(shownWidth(w->cxGrid1, u"g_name"_s), w->cxGrid1->view()->fontMetrics().horizontalAdvance(name) + 6);
    w->close();
}

TEST_F(ReminderWindow, ReceivablesTabNeedsTheRight)
{
    adminRole = u"100001"_s;
    // The two strings differ in their third character alone, and with it the tab goes and comes
    // back. The second FormActivate is enough to pick up the change; the window is not built anew.
    currentDb().exec(u"update jxc_role set wlzk='1101111111111' where r_sn='100001'"_s);
    TF_Kcbj* w = F_Kcbj.get();
    w->FormActivate();
    EXPECT_FALSE(w->PageControl1->isTabVisible(w->PageControl1->indexOf(w->TabSheet2)));
    currentDb().exec(u"update jxc_role set wlzk='1111111111111' where r_sn='100001'"_s);
    w->FormActivate();
    EXPECT_TRUE(w->PageControl1->isTabVisible(w->PageControl1->indexOf(w->TabSheet2)));
    adminRole.clear();
}

TEST_F(ReminderWindow, CustomerPickerFiltersByTheTextBeforeTheKey)
{
    TF_Kcbj* w = F_Kcbj.get();
    w->FormActivate();
    w->PageControl1->setCurrentWidget(w->TabSheet2);
    w->tKhName->setText(u"dh"_s);
    // The box still holds "dh" when the picker opens on this key, and that text finds the customer
    // whose kh_jm is DHCS.
    press(w->tKhName, Qt::Key_C, u"c"_s);
    ASSERT_TRUE(w->pickerShown());
    EXPECT_EQ(shown(w->cxGrid3, u"kh_sn"_s), u"200002") << "pinyin, case-insensitive, before the key";
    // F5 takes the picker's current row: it fills the code and the name and runs the query for
    // that customer at once.
    formKey(w, Qt::Key_F5);
    EXPECT_FALSE(w->pickerShown());
    EXPECT_EQ(curKhSn, u"200002");
    EXPECT_EQ(w->tKhName->text(), u"大华超市");
    EXPECT_EQ(shown(w->cxGrid2, u"kh_name"_s), u"大华超市");

    // A typed name without a pick filters on the code picked last.
    w->tKhName->setText(u"华联"_s);
    formKey(w, Qt::Key_F2);
    EXPECT_EQ(shown(w->cxGrid2, u"kh_name"_s), u"大华超市");
    // This text stands for no customer filter, so the query drops the code picked earlier and
    // lists both again.
    w->tKhName->setText(u"全部客户"_s);
    formKey(w, Qt::Key_F2);
    EXPECT_EQ(shown(w->cxGrid2, u"kh_name"_s), u"华联商场 大华超市");

    // Esc hides the picker first, then closes.
    w->btnKhSeleClick();
    ASSERT_TRUE(w->pickerShown());
    formKey(w, Qt::Key_Escape);
    EXPECT_FALSE(w->pickerShown());
    w->btnKhSeleClick();
    // The box for all customers clears the code and the name and closes the picker in one click.
    w->cbAll->click();
    EXPECT_TRUE(curKhSn.isEmpty());
    EXPECT_TRUE(w->tKhName->text().isEmpty());
    EXPECT_FALSE(w->pickerShown());
}

// ---- document query ---------------------------------------------------------------------------

class DocumentWindow : public StockWindows {
protected:
    void SetUp() override
    {
        StockWindows::SetUp();
        db::Connection& c = currentDb();
        // One sale with two lines (2 + 3 = 5) and one receipt with a single line of 7. The
        // different quantities and units show which document's lines are on display.
        c.exec(u"insert into jxc_lsxsd (gl_djh,kh_sn,ls_xsrq,ls_status,ls_yfje,ls_sfje,ls_note) "
               "values ('XS24030210003','100001','2024-03-02',1,50,50,'加急')"_s);
        c.exec(u"insert into jxc_jhd (gl_djh,ghs_sn,j_jhrq,j_status,j_yfje,j_sfje,j_note) "
               "values ('CJ24030110001','100001','2024-03-01',1,80,0,'')"_s);
        c.exec(u"insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,dw_name) values ('XS24030210003','1000001',2,'个')"_s);
        c.exec(u"insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,dw_name) values ('XS24030210003','1000002',3,'个')"_s);
        c.exec(u"insert into jxc_jhsp (gl_djh,g_sn,jh_sl,dw_name) values ('CJ24030110001','1000002',7,'盒')"_s);
    }
};

TEST_F(DocumentWindow, LinesFollowTheListRow)
{
    TF_Djcx* w = F_Djcx.get();
    w->FormActivate();
    EXPECT_EQ(w->tdate1->date(), QDate(2024, 3, 1));
    EXPECT_EQ(shown(w->cxGrid1, u"djh"_s), u"CJ24030110001 XS24030210003");
    EXPECT_EQ(w->lblDj->text(), u"单据CJ24030110001的详细内容：");
    EXPECT_EQ(shown(w->cxGrid2, u"sl"_s), u"7");
    w->cxGrid1->setFocusedRow(1);
    // setFocusedRow sends no key event, so the release of Down is delivered by hand, as it would
    // arrive when the user moves through the list with the arrows.
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(w->cxGrid1->view(), &up);
    EXPECT_EQ(w->lblDj->text(), u"单据XS24030210003的详细内容：");
    EXPECT_EQ(shown(w->cxGrid2, u"g_sn"_s), u"1000001 1000002");
    EXPECT_DOUBLE_EQ(w->cxGrid2->summaryValue(u"sl"_s), 5);
    EXPECT_EQ(w->cxGrid1->footerText(u"djh"_s), u"单据合计：");

    // 加急 is the sale's note, so the key box also searches the notes and not just the numbers.
    w->tKey->setText(u"加急"_s);
    formKey(w, Qt::Key_F2);
    EXPECT_EQ(shown(w->cxGrid1, u"djh"_s), u"XS24030210003");
    w->tKey->setText(u"无此单据"_s);
    formKey(w, Qt::Key_F2);
    EXPECT_EQ(w->cxGrid1->rowCount(), 0);
    // An empty list must clear the caption and the lines too; otherwise they would still show the
    // document that was current before.
    EXPECT_TRUE(w->lblDj->text().isEmpty());
    EXPECT_EQ(w->cxGrid2->rowCount(), 0);
}

// A line's long goods name is shown whole in a window 1000 wide: the line columns share the list
// rather than leave half of it empty beside a cut name.
TEST_F(DocumentWindow, ALongGoodsNameOfALineIsShownWhole)
{
    const QString name = u"不锈钢内六角圆柱头螺钉 M8×40 GB/T70.1"_s;
    currentDb().exec(u"update jxc_goods set g_name=? where g_sn='1000002'"_s, {name});
    TF_Djcx* w = F_Djcx.get();
    w->resize(1000, 650);
    w->show();
    w->FormActivate();
    QCoreApplication::processEvents();
    ASSERT_EQ(w->cxGrid2->displayText(0, u"g_name"_s), name);
    EXPECT_GT(shownWidth(w->cxGrid2, u"g_name"_s), w->cxGrid2->view()->fontMetrics().horizontalAdvance(name) + 6);
    w->hide();
}

TEST_F(DocumentWindow, LinesPanelFollowsTheWindowHeight)
{
    TF_Djcx* w = F_Djcx.get();
    w->show();
    w->resize(1000, 650);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->RzPanel2->height(), 245);
    w->resize(1000, 900);
    QCoreApplication::processEvents();
    // 250 pixels more of window give the lines panel 75 more, so the document list above takes the
    // larger share of the gain.
    EXPECT_EQ(w->RzPanel2->height(), 320);
    w->hide();
}

// The document number and the cost right go in; the template, the print type and the variables key
// are what must come out.
struct ViewCase {
    const char* number;
    bool cost;
    const char* templ;
    const char* type;
    const char* key;
};

class DocumentPreviewRows : public StockWindows, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(DocumentPreviewRows, PrefixChoosesTheForm)
{
    const ViewCase& c = GetParam();
    showCostPrice = c.cost;
    // Kept in a local so that the list is still alive while r, a pointer obtained from it, is
    // used.
    const QList<DocumentPreview> rows = TF_Djcx::previews();
    const DocumentPreview* r = previewFor(rows, QString::fromLatin1(c.number));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->templateName(), QString::fromLatin1(c.templ));
    EXPECT_EQ(r->printType, QString::fromLatin1(c.type));
    EXPECT_EQ(r->variablesKey, QString::fromLatin1(c.key));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DocumentPreviewRows,
    ::testing::Values(ViewCase{"XS1", true, "spxs.fr3", "XS", "spxs"}, ViewCase{"XT1", false, "xsth.fr3", "XT", "xsth"},
                      ViewCase{"CJ1", true, "cgjh.fr3", "CJ", "cgjh"}, ViewCase{"CT1", false, "cgth2.fr3", "CT", "cgth"},
                      ViewCase{"SC1", true, "scrkd.fr3", "SC", "scrk"}, ViewCase{"ST1", true, "sctkd.fr3", "SC", "scrk"},
                      ViewCase{"ST1", false, "sctkd2.fr3", "SC", "scrk"}, ViewCase{"LY1", false, "bmlyd2.fr3", "LY", "bmly"},
                      ViewCase{"LT1", true, "bmthd.fr3", "LY", "bmly"}, ViewCase{"LT1", false, "bmthd2.fr3", "LY", "bmly"}));

TEST_F(DocumentWindow, ViewDocumentPreviewsTheSale)
{
    installTemplate(u"spxs.fr3"_s);
    TF_Djcx* w = F_Djcx.get();
    w->FormActivate();
    // Row 1 is the sale, as LinesFollowTheListRow establishes. No key release is sent here: the
    // view button goes by the focused row.
    w->cxGrid1->setFocusedRow(1);
    QString html;
    readPreviewAsHtml(&html);
    w->btn_ChaKanClick();
    EXPECT_TRUE(html.contains(u"XS24030210003")) << html.toStdString();
    EXPECT_TRUE(html.contains(u"螺丝钉"));
}

// ---- designer window --------------------------------------------------------------------------

TEST_F(StockWindows, DesignerSavesBackToTheTemplateTheWindowsPrint)
{
    installTemplate(u"sctkd.fr3"_s);
    TF_Bbsj* w = F_Bbsj.get();
    // The launcher's buttons are looked up by the template file they open, not by their caption.
    QPushButton* rework = w->button(u"sctkd.fr3"_s);
    ASSERT_NE(rework, nullptr);
    EXPECT_EQ(rework->text(), u"次品返工单");
    QString opened;
    dialogs->onModal(u"TF_ReportDesigner"_s, [&](ui::Form* f) {
        auto* d = static_cast<report::DesignerForm*>(f);
        opened = w->report()->fileName();
        d->select(0, 0);
        // An ASSERT inside the handler leaves only the handler, not the test. If the change or the
        // save fails, the checks further down still run and fail as well.
        ASSERT_TRUE(d->setProperty(u"内容"_s, u"返工单（改）"_s)) << d->propertyNames().join(u',').toStdString();
        ASSERT_TRUE(d->save());
    });
    rework->click();
    EXPECT_EQ(opened, win::programPath(u"report/sctkd.fr3"_s));
    // The next print of a rework return shows it.
    report::Report again;
    // A fresh report loaded by file name, so the changed text can only have come from the saved
    // file and not from the designer's memory.
    ASSERT_TRUE(report::loadReportTemplate(again, u"sctkd.fr3"_s));
    again.prepareReport();
    bool found = false;
    for (const auto& row : again.textRows())
        for (const QString& cell : row) found = found || cell.contains(u"返工单（改）"_s);
    EXPECT_TRUE(found);

    // Opened again, the designer shows the file as last saved.
    QString text;
    dialogs->onModal(u"TF_ReportDesigner"_s, [&](ui::Form* f) {
        auto* d = static_cast<report::DesignerForm*>(f);
        d->select(0, 0);
        text = d->property(u"内容"_s);
    });
    rework->click();
    EXPECT_EQ(text, u"返工单（改）");
}

TEST_F(StockWindows, DesignerOnAMissingFileStartsAnEmptyA4ReportSavedUnderItsName)
{
    TF_Bbsj* w = F_Bbsj.get();
    const QString path = win::programPath(u"report/kcbjb.fr3"_s);
    // The file may be there from an earlier run or test, and the case under test needs it to be
    // missing.
    QFile::remove(path);
    dialogs->onModal(u"TF_ReportDesigner"_s, [&](ui::Form* f) {
        const report::Template& t = w->report()->templ();
        EXPECT_TRUE(t.isEmpty());
        // Portrait at 210 wide, the width of A4 in millimetres, is what an empty report starts
        // with.
        EXPECT_FALSE(t.page.landscape);
        EXPECT_EQ(t.page.width, 210);
        EXPECT_EQ(t.page.fontFamily, u"Arial");
        auto* d = static_cast<report::DesignerForm*>(f);
        // Gives the empty report something to save; the file must then appear under the name the
        // button stands for, without a file dialog.
        d->addBand(report::BandType::PageHeader);
        ASSERT_TRUE(d->save());
    });
    w->button(u"kcbjb.fr3"_s)->click();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << "a missing file is no error here";
}

// The launcher's groups stand on the window's own ground in every skin (a light ground under a
// dark skin's white group titles left them unreadable), and Esc closes it as it closes the other
// windows.
TEST_F(StockWindows, DesignerLauncherTakesTheSkinsGroundAndClosesOnEsc)
{
    TF_Bbsj* w = F_Bbsj.get();
    const QStringList skins = test::shippedSkins();
    // Guards the loop below: with an empty or shortened list of skins it would pass while checking
    // little or nothing.
    ASSERT_GE(skins.size(), 20);
    for (const QString& skin : skins) {
        SCOPED_TRACE(skin.toStdString());
        // The sheet is set on the application before the window is shown and grabbed, so each
        // picture is drawn in the skin named by the trace.
        qApp->setStyleSheet(test::shippedSkinSheet(skin));
        w->show();
        QApplication::processEvents();
        auto* group = w->findChild<QGroupBox*>();
        ASSERT_NE(group, nullptr);
        const QImage img = w->grab().toImage();
        // Just left of the first group's frame, beside its title; and the window's own margin.
        const QPoint beside = group->mapTo(w, QPoint(-2, group->height() / 2));
        const QColor ground = img.pixelColor(beside), window = img.pixelColor(2, 2);
        EXPECT_LT(test::contrast(ground, window), 1.1) << ground.name().toStdString() << " on a window of "
                                                         << window.name().toStdString();
        w->hide();
    }
    // The style sheet belongs to the whole application and would otherwise stay in force for the
    // tests that follow.
    qApp->setStyleSheet({});

    bool openAfterEsc = true;
    dialogs->onModal(u"TF_Bbsj"_s, [&](ui::Form* f) {
        QApplication::setActiveWindow(f);
        // The focus is put on a button, so that Esc is tried from where a user would be and has to
        // get from there to the window.
        w->button(u"sctkd.fr3"_s)->setFocus();
        QApplication::processEvents();
        test::press(Qt::Key_Escape);
        // Read before the handler returns, because showModal comes back only after the window has
        // closed, whatever closed it.
        openAfterEsc = f->isVisible();
    });
    w->showModal();
    EXPECT_FALSE(openAfterEsc);
}

}  // namespace
