#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/excel/workbookreader.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/skinsheet.h"
#include "support/diskfaults.h"
#include "support/skincolours.h"
#include "support/zippart.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace jxc;
using namespace jxc::grid;
using jxc::test::zipPart;

namespace {

// Five goods lines; the grid shows code, name, quantity and amount with a money format.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.path() + QStringLiteral("/t.mdb");
        db::Connection::createDatabase(path);
        c.open(path);
        c.exec(QStringLiteral("create table jxc_t (id INTEGER PRIMARY KEY AUTOINCREMENT, g_sn TEXT, g_name TEXT, "
                              "sl REAL, je REAL, g_jy INTEGER)"));
        const struct {
            const char* sn;
            const char* name;
            double sl, je;
        } rows[] = {{"1001", "螺丝", 2, 10.5}, {"1002", "螺母", 3, 1234.5}, {"1003", "垫片", -1, -3},
                    {"1004", "大螺丝", 5, 20}, {"1005", "钉子", 0, 0.25}};
        for (const auto& r : rows)
            c.exec(QStringLiteral("insert into jxc_t (g_sn,g_name,sl,je) values (?,?,?,?)"),
                   {QString::fromUtf8(r.sn), QString::fromUtf8(r.name), r.sl, r.je});
        q.setConnection(&c);
        q.open(QStringLiteral("select * from jxc_t order by id"));
        grid.setQuery(&q);
        grid.addColumn(QStringLiteral("g_sn"), QStringLiteral("编码"), 60);
        grid.addColumn(QStringLiteral("g_name"), QStringLiteral("名称"), 120)->setSummary(SummaryKind::Count, QStringLiteral("记录数：0"));
        grid.addColumn(QStringLiteral("sl"), QStringLiteral("数量"))->setDisplayFormat(QStringLiteral("#0.00;-#.00"));
        grid.addColumn(QStringLiteral("je"), QStringLiteral("金额"))
            ->setDisplayFormat(QStringLiteral("￥,0.00;-￥,0.00"))
            .setSummary(SummaryKind::Sum, QStringLiteral("#,0.00;-#,0.00"));
    }

    QTemporaryDir dir;
    QString path;
    db::Connection c;
    db::Query q;
    DBGrid grid;
};

}  // namespace

TEST_F(GridTest, ShowsFieldsThroughTheirDisplayFormats)
{
    ASSERT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.displayText(1, QStringLiteral("je")), QStringLiteral("￥1,234.50"));
    EXPECT_EQ(grid.displayText(2, QStringLiteral("je")), QStringLiteral("-￥3.00"));
    EXPECT_EQ(grid.displayText(2, QStringLiteral("sl")), QStringLiteral("-1.00"));
    EXPECT_EQ(grid.displayText(0, QStringLiteral("g_name")), QStringLiteral("螺丝"));
    // The model hands the same text to the view.
    EXPECT_EQ(grid.view()->model()->index(1, 3).data().toString(), QStringLiteral("￥1,234.50"));
    // A column whose field the query lacks shows nothing and does no harm.
    grid.addColumn(QStringLiteral("no_such_field"))->setVisible(false);
    EXPECT_EQ(grid.displayText(0, QStringLiteral("no_such_field")), QString());
}

TEST_F(GridTest, FooterFollowsTheFilterAndTheRows)
{
    EXPECT_EQ(grid.footerText(QStringLiteral("je")), QStringLiteral("1,262.25"));
    EXPECT_EQ(grid.footerText(QStringLiteral("g_name")), QStringLiteral("记录数：5"));

    grid.setFilter(Filter::containsAny({QStringLiteral("g_name"), QStringLiteral("g_sn")}, QStringLiteral("螺丝")));
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.footerText(QStringLiteral("je")), QStringLiteral("30.50"));
    EXPECT_EQ(grid.footerText(QStringLiteral("g_name")), QStringLiteral("记录数：2"));
    // The query itself still holds every row.
    EXPECT_EQ(q.recordCount(), 5);

    // Rows added to the data set count at once.
    c.exec(QStringLiteral("insert into jxc_t (g_sn,g_name,sl,je) values ('1006','小螺丝',1,100)"));
    q.refresh();
    EXPECT_EQ(grid.footerText(QStringLiteral("je")), QStringLiteral("130.50"));

    grid.clearFilter();
    EXPECT_EQ(grid.footerText(QStringLiteral("je")), QStringLiteral("1,362.25"));

    grid.column(QStringLiteral("sl"))->setSummary(SummaryKind::Text, QStringLiteral("合计："));
    EXPECT_EQ(grid.footerText(QStringLiteral("sl")), QStringLiteral("合计："));
    grid.column(QStringLiteral("je"))->setSummaryText([](double v) { return QStringLiteral("共%1元").arg(v); });
    EXPECT_EQ(grid.footerText(QStringLiteral("je")), QStringLiteral("共1362.25元"));
}

// Auto width shares the view by the columns' own widths (60, 120, 80, 80), so a name column
// keeps twice a code column's room; a hidden column's share goes to the others; a grid too narrow
// for its shares still shows the whole count under its column.
TEST_F(GridTest, AutoWidthSharesTheViewByTheColumnsOwnWidths)
{
    grid.setFooterVisible(true);
    grid.setAutoColumnWidth(true);
    grid.resize(700, 240);
    grid.show();
    QApplication::processEvents();
    QHeaderView* h = grid.view()->horizontalHeader();
    auto shownTotal = [&] {
        int total = 0;
        for (int i = 0; i < h->count(); ++i) total += h->isSectionHidden(i) ? 0 : h->sectionSize(i);
        return total;
    };
    const int room = grid.view()->viewport()->width();
    EXPECT_EQ(shownTotal(), room);
    EXPECT_NEAR(h->sectionSize(1), 2 * h->sectionSize(0), 2);
    EXPECT_NEAR(h->sectionSize(2), h->sectionSize(3), 2);

    grid.column(QStringLiteral("sl"))->setVisible(false);
    QApplication::processEvents();
    EXPECT_EQ(shownTotal(), room);
    EXPECT_NEAR(h->sectionSize(1), 2 * h->sectionSize(0), 2);
    EXPECT_NEAR(h->sectionSize(1), 3 * h->sectionSize(3) / 2, 2);

    grid.resize(150, 240);
    QApplication::processEvents();
    const QFontMetrics fm = grid.findChild<QWidget*>(QStringLiteral("gridFooter"))->fontMetrics();
    // The footer draws its text 3 pixels in from each side of the column.
    EXPECT_GE(h->sectionSize(1) - 6, fm.horizontalAdvance(grid.footerText(QStringLiteral("g_name"))));
    grid.hide();
}

// One rule for every grid: numbers (a display format, a number editor, a sum under the column)
// stand right, texts left, unless the window set an alignment of its own.
TEST_F(GridTest, NumbersStandRightAndTextsLeftByTheColumnsKind)
{
    grid.addColumn(QStringLiteral("g_jy"), QStringLiteral("件数"))->setSummary(SummaryKind::Sum);
    grid.addColumn(QStringLiteral("id"), QStringLiteral("序号"))->setAlignment(Qt::AlignCenter);
    auto align = [&](int column) {
        return Qt::Alignment(grid.view()->model()->index(0, column).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(align(0), Qt::AlignLeft);   // 编码
    EXPECT_EQ(align(1), Qt::AlignLeft);   // 名称 with its count
    EXPECT_EQ(align(2), Qt::AlignRight);  // 数量 by its format
    EXPECT_EQ(align(3), Qt::AlignRight);  // 金额
    EXPECT_EQ(align(4), Qt::AlignRight);  // a sum without a format
    EXPECT_EQ(align(5), Qt::AlignHCenter);
}

// A narrow auto-width grid never cuts an amount: "￥1,234.50" stays whole while the names give way.
TEST_F(GridTest, AutoWidthNeverCutsAnAmount)
{
    grid.setFooterVisible(true);
    grid.setAutoColumnWidth(true);
    grid.column(QStringLiteral("je"))->setWidth(40);
    grid.resize(330, 240);
    grid.show();
    QApplication::processEvents();
    QHeaderView* h = grid.view()->horizontalHeader();
    const QFontMetrics fm = grid.view()->fontMetrics();
    EXPECT_GE(h->sectionSize(3) - 6, fm.horizontalAdvance(grid.displayText(1, QStringLiteral("je"))));
    EXPECT_GE(h->sectionSize(2) - 6, fm.horizontalAdvance(grid.displayText(1, QStringLiteral("sl"))));
    grid.hide();
}

// A grid that keeps its columns' own widths (60, 120, 80, 80) shares a wider view as any auto-width
// grid, but a narrower one scrolls: no column goes below its own width.
TEST_F(GridTest, AutoWidthKeepingOwnWidthsScrollsInsteadOfCutting)
{
    grid.setAutoColumnWidth(true);
    grid.setAutoWidthKeepsOwnWidths(true);
    QHeaderView* h = grid.view()->horizontalHeader();
    struct Case {
        int width;
        bool scrolls;
    };
    for (const Case& k : {Case{700, false}, Case{200, true}}) {
        SCOPED_TRACE(k.width);
        grid.resize(k.width, 240);
        grid.show();
        QApplication::processEvents();
        const int room = grid.view()->viewport()->width();
        EXPECT_EQ(h->length() > room, k.scrolls);
        if (!k.scrolls) {
            EXPECT_EQ(h->length(), room);
        }
        for (int i = 0; i < h->count(); ++i) EXPECT_GE(h->sectionSize(i), grid.columnAt(i)->width()) << i;
    }
    grid.hide();
}

// A skin's header font raises the header's smallest section (its widest character) above the share
// of a narrow column (30 of 300 here); the auto width still fills the view exactly, the narrow
// columns at that smallest size, so no scroll bar comes up to hide the last row.
TEST_F(GridTest, AutoWidthFitsWhenTheHeaderRaisesTheSmallestSection)
{
    DBGrid g;
    g.setQuery(&q);
    g.addColumn(QStringLiteral("g_sn"), QStringLiteral("编码"), 120);
    g.addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 30);
    g.addColumn(QStringLiteral("je"), QStringLiteral("金额"), 30);
    g.addColumn(QStringLiteral("g_name"), QStringLiteral("名称"), 120);
    QHeaderView* h = g.view()->horizontalHeader();
    h->setMinimumSectionSize(45);
    g.setAutoColumnWidth(true);
    g.resize(300, 200);
    g.show();
    QApplication::processEvents();
    const int room = g.view()->viewport()->width();
    ASSERT_LT(room * 30 / 300, 45);
    EXPECT_EQ(h->length(), room);
    for (int i = 0; i < h->count(); ++i) EXPECT_GE(h->sectionSize(i), 45) << i;
    g.hide();
}

// A narrow column of a grid with room to spare (a picked-goods list's 规格型号, 20 of 340) shows its
// caption whole, in the light and in a dark skin, and the columns still fill the view exactly; a
// narrower view gives it what the other columns' floors leave.
TEST_F(GridTest, AutoWidthShowsEveryCaptionWholeWhereTheViewHasRoom)
{
    // The margins a header keeps on the two sides of a caption: the plain style's 2 pixels, the
    // skins' padding of 4.
    const struct {
        const char* skin;
        int margins;
    } cases[] = {{"", 4}, {"Office2013White", 8}, {"TheAsphaltWorld", 8}};
    for (const auto& [skin, margins] : cases) {
        SCOPED_TRACE(skin);
        qApp->setStyleSheet(*skin ? test::shippedSkinSheet(QString::fromLatin1(skin)) : QString());
        DBGrid g;
        g.setQuery(&q);
        g.addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 200);
        g.addColumn(QStringLiteral("g_sn"), QStringLiteral("规格型号"), 20);
        g.addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 60);
        g.addColumn(QStringLiteral("je"), QStringLiteral("金额"), 60);
        g.setAutoColumnWidth(true);
        QHeaderView* h = g.view()->horizontalHeader();
        g.resize(420, 200);
        g.show();
        QApplication::processEvents();
        const int room = g.view()->viewport()->width();
        ASSERT_LT(room * 20 / 340, h->fontMetrics().horizontalAdvance(QStringLiteral("规格型号")));
        EXPECT_GE(h->sectionSize(1), h->fontMetrics().horizontalAdvance(QStringLiteral("规格型号")) + margins);
        EXPECT_GT(h->sectionSize(0), h->sectionSize(1));
        EXPECT_EQ(h->length(), room);
        // Too narrow for every caption with its margins: the short one still shows its characters,
        // and the view stays filled exactly, no scroll bar.
        g.resize(200, 200);
        QApplication::processEvents();
        EXPECT_GE(h->sectionSize(1), h->fontMetrics().horizontalAdvance(QStringLiteral("规格型号")));
        EXPECT_EQ(h->length(), g.view()->viewport()->width());
        g.hide();
    }
    qApp->setStyleSheet({});
}

TEST_F(GridTest, FilterRowAndFilterOnAnotherDataSet)
{
    Filter f;
    f.add(QStringLiteral("g_name"), FilterOp::Contains, QStringLiteral("螺"));
    f.add(QStringLiteral("g_sn"), FilterOp::StartsWith, QStringLiteral("100"));
    f.add(QStringLiteral("g_name"), FilterOp::Equals, QStringLiteral("螺母"));
    grid.setFilter(f);
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.displayText(0, QStringLiteral("g_sn")), QStringLiteral("1002"));
    EXPECT_EQ(grid.filterText(), QStringLiteral("(g_name like '%螺%') and (g_sn like '100%') and (g_name = '螺母')"));

    // A report's data set over the same table gets the same rows.
    db::Query report(&c, QStringLiteral("Q_Report"));
    report.open(QStringLiteral("select g_sn, g_name from jxc_t"));
    grid.applyFilterTo(report);
    ASSERT_EQ(report.recordCount(), 1);
    EXPECT_EQ(report.field(QStringLiteral("g_sn")).asString(), QStringLiteral("1002"));
    grid.clearFilter();
    grid.applyFilterTo(report);
    EXPECT_EQ(report.recordCount(), 5);
}

TEST_F(GridTest, YesNoFilterSelectsTheSameRowsOfAPrintDataSet)
{
    c.exec(QStringLiteral("create table jxc_yn (id INTEGER PRIMARY KEY AUTOINCREMENT, g_name TEXT, g_tj BIT)"));
    for (const auto& [name, yes] : {std::pair{"甲", -1}, std::pair{"乙", 0}, std::pair{"丙", -1}}) {
        c.exec(QStringLiteral("insert into jxc_yn (g_name,g_tj) values (?,?)"), {QString::fromUtf8(name), yes});
    }
    db::Query shown(&c, QStringLiteral("Q_Shown"));
    shown.open(QStringLiteral("select * from jxc_yn order by id"));
    DBGrid g;
    g.setQuery(&shown);
    g.addColumn(QStringLiteral("g_name"));
    g.addColumn(QStringLiteral("g_tj"))->setEditor(EditorKind::CheckBox);
    // The print query computes the column, so it knows nothing of yes/no and holds -1/0.
    db::Query print(&c, QStringLiteral("Q_GoodsPrin"));
    print.open(QStringLiteral("select g_name, g_tj+0 as g_tj from jxc_yn order by id"));
    for (const auto& [op, word, rows] : {std::tuple{FilterOp::Equals, "True", 2}, std::tuple{FilterOp::Equals, "false", 1},
                                        std::tuple{FilterOp::Contains, "Tru", 2}}) {
        Filter f;
        f.add(QStringLiteral("g_tj"), op, QString::fromLatin1(word));
        g.setFilter(f);
        EXPECT_EQ(g.rowCount(), rows) << word;
        g.applyFilterTo(print);
        EXPECT_EQ(print.recordCount(), rows) << word;
    }
}

TEST_F(GridTest, EditsGoThroughTheValidatorAndAreWritten)
{
    Column* sl = grid.column(QStringLiteral("sl"));
    sl->setReadOnly(false).setEditor(EditorKind::Quantity);
    sl->setValidator([](QVariant& v) {
        if (v.toDouble() < 0) return false;  // refused
        if (v.toDouble() > 100) v = 100.0;   // changed
        return true;
    });
    EXPECT_FALSE(grid.setCellValue(0, QStringLiteral("sl"), -5.0));
    EXPECT_EQ(db::scalarText(c, QStringLiteral("select sl from jxc_t where g_sn='1001'")), QStringLiteral("2"));
    EXPECT_EQ(grid.displayText(0, QStringLiteral("sl")), QStringLiteral("2.00"));

    EXPECT_TRUE(grid.setCellValue(0, QStringLiteral("sl"), 250.0));
    EXPECT_EQ(db::scalarText(c, QStringLiteral("select sl from jxc_t where g_sn='1001'")), QStringLiteral("100"));
    EXPECT_EQ(grid.displayText(0, QStringLiteral("sl")), QStringLiteral("100.00"));

    // Through the model, as the in-place editor does it.
    EXPECT_TRUE(grid.view()->model()->setData(grid.view()->model()->index(1, 2), 7.5));
    EXPECT_EQ(db::scalarText(c, QStringLiteral("select sl from jxc_t where g_sn='1002'")), QStringLiteral("7.5"));
    // A cell the window does not let edit now refuses.
    grid.setCellEditable([](int row, const QString&) { return row != 3; });
    EXPECT_FALSE(grid.setCellValue(3, QStringLiteral("sl"), 1.0));
    EXPECT_FALSE(grid.view()->model()->flags(grid.view()->model()->index(3, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.view()->model()->flags(grid.view()->model()->index(2, 2)) & Qt::ItemIsEditable);
    // A read-only column refuses.
    EXPECT_FALSE(grid.setCellValue(0, QStringLiteral("g_name"), QStringLiteral("x")));
    EXPECT_FALSE(grid.view()->model()->flags(grid.view()->model()->index(0, 1)) & Qt::ItemIsEditable);
}

// A footer shows its whole figure: a sum wider than its column widens the column, in a grid of
// fixed widths and in one that shares its width, instead of losing its leading digits.
TEST_F(GridTest, AFooterSumWiderThanItsColumnIsShownWhole)
{
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared width" : "own widths");
        grid.setAutoColumnWidth(shared);
        grid.setFooterVisible(true);
        grid.resize(400, 200);
        grid.column(QStringLiteral("je"))->setWidth(40);
        c.exec(QStringLiteral("update jxc_t set je=? where g_sn='1001'"), {999999999980.0});
        q.open(QStringLiteral("select * from jxc_t order by id"));
        const QString shown = grid.footerText(QStringLiteral("je"));
        // 999999999980 + 1234.5 - 3 + 20 + 0.25
        EXPECT_EQ(shown, QStringLiteral("1,000,000,001,231.75"));
        const QFontMetrics fm(grid.font());
        EXPECT_GE(grid.view()->horizontalHeader()->sectionSize(3), fm.horizontalAdvance(shown) + 6);
        c.exec(QStringLiteral("update jxc_t set je=10.5 where g_sn='1001'"));
    }
}

// A line's amount is shown whole too: its cell carries the currency sign the footer's sum drops,
// so a column just wide enough for the footer cut "￥999,999,999,980.00" to "￥999,999,999,98…".
TEST_F(GridTest, ALineFigureAsWideAsTheSumIsShownWhole)
{
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared width" : "own widths");
        grid.setAutoColumnWidth(shared);
        grid.setFooterVisible(true);
        grid.resize(400, 200);
        grid.column(QStringLiteral("je"))->setWidth(40);
        c.exec(QStringLiteral("update jxc_t set je=? where g_sn='1001'"), {999999999980.0});
        c.exec(QStringLiteral("update jxc_t set je=0 where g_sn<>'1001'"));
        q.open(QStringLiteral("select * from jxc_t order by id"));
        const QString cell = grid.displayText(0, QStringLiteral("je"));
        EXPECT_EQ(cell, QStringLiteral("￥999,999,999,980.00"));
        const QFontMetrics fm(grid.view()->font());
        EXPECT_GE(grid.view()->horizontalHeader()->sectionSize(3), fm.horizontalAdvance(cell) + 6);
        c.exec(QStringLiteral("update jxc_t set je=10.5 where g_sn='1001'"));
    }
}

TEST_F(GridTest, SortLocateFocusAndSelection)
{
    grid.sortBy(QStringLiteral("je"), Qt::DescendingOrder);
    EXPECT_EQ(grid.displayText(0, QStringLiteral("g_sn")), QStringLiteral("1002"));
    EXPECT_EQ(grid.displayText(4, QStringLiteral("g_sn")), QStringLiteral("1003"));

    // The focused row is the query's current record.
    ASSERT_TRUE(grid.locate(QStringLiteral("g_sn"), QStringLiteral("1004")));
    EXPECT_EQ(grid.focusedRow(), 1);
    EXPECT_EQ(q.field(QStringLiteral("g_name")).asString(), QStringLiteral("大螺丝"));
    q.locate(QStringLiteral("g_sn"), QStringLiteral("1005"));
    EXPECT_EQ(grid.focusedRow(), 3);
    EXPECT_FALSE(grid.locate(QStringLiteral("g_sn"), QStringLiteral("9999")));

    grid.setMultiSelect(true);
    grid.clearSelection();
    grid.selectRow(4);
    grid.selectRow(0);
    grid.selectRow(2);
    EXPECT_EQ(grid.selectedRows(), (QList<int>{4, 0, 2}));
}

TEST_F(GridTest, RequerySortGivesOnlyAnAllowedOrderBy)
{
    grid.setSortMode(SortMode::Requery);
    QString reported;
    QObject::connect(&grid, &DBGrid::sortChanged, [&](const QString& f, Qt::SortOrder) { reported = f; });
    const QStringList allowed{QStringLiteral("a.g_sn"), QStringLiteral("g_name")};
    grid.sortBy(QStringLiteral("g_sn"), Qt::DescendingOrder);
    EXPECT_EQ(reported, QStringLiteral("g_sn"));
    EXPECT_EQ(grid.orderByClause(allowed, QStringLiteral(" order by a.id")), QStringLiteral(" order by a.g_sn desc"));
    // The rows stay in the query's order: the window re-queries.
    EXPECT_EQ(grid.displayText(0, QStringLiteral("g_sn")), QStringLiteral("1001"));
    // A column outside the list never reaches the SQL.
    grid.sortBy(QStringLiteral("je"), Qt::AscendingOrder);
    EXPECT_EQ(grid.orderByClause(allowed, QStringLiteral(" order by a.id")), QStringLiteral(" order by a.id"));
    grid.sortBy(QStringLiteral("g_name; drop table jxc_t"), Qt::AscendingOrder);
    EXPECT_EQ(grid.orderByClause(allowed), QString());
}

TEST_F(GridTest, LayoutIsSavedAndRestored)
{
    grid.column(QStringLiteral("g_name"))->setWidth(200);
    grid.column(QStringLiteral("sl"))->setVisible(false);
    grid.moveColumn(QStringLiteral("je"), 0);
    grid.setFilter(Filter::containsAny({QStringLiteral("g_name")}, QStringLiteral("螺")));
    const QString ini = dir.path() + QStringLiteral("/Layout/kccx.ini");
    QDir().mkpath(dir.path() + QStringLiteral("/Layout"));
    grid.storeLayout(ini);
    ASSERT_TRUE(QFile::exists(ini));

    DBGrid other;
    other.setQuery(&q);
    other.addColumn(QStringLiteral("g_sn"), QStringLiteral("编码"), 60);
    other.addColumn(QStringLiteral("g_name"), QStringLiteral("名称"), 120);
    other.addColumn(QStringLiteral("extra"), QStringLiteral("其他"), 50);  // not in the file: stays
    ASSERT_TRUE(other.restoreLayout(ini));
    EXPECT_EQ(other.shownFields(),
              (QStringList{QStringLiteral("je"), QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("extra")}));
    EXPECT_EQ(other.column(QStringLiteral("g_name"))->width(), 200);
    ASSERT_NE(other.column(QStringLiteral("sl")), nullptr);  // created from the file
    EXPECT_FALSE(other.column(QStringLiteral("sl"))->visible());
    EXPECT_EQ(other.column(QStringLiteral("je"))->summaryKind(), SummaryKind::Sum);
    EXPECT_EQ(other.filter(), grid.filter());
    EXPECT_EQ(other.rowCount(), 3);
    EXPECT_EQ(other.footerText(QStringLiteral("je")), QStringLiteral("1,265.00"));

    EXPECT_FALSE(other.restoreLayout(dir.path() + QStringLiteral("/Layout/none.ini")));
}

// A layout that cannot be written (no room left on its disk) keeps the one the clerk had, and the
// failure says why.
TEST_F(GridTest, ALayoutThatCannotBeWrittenKeepsTheOldOneAndSaysWhy)
{
    test::SmallDisk disk(1024);
    JXC_NEEDS_SMALL_DISK(disk);
    const QString ini = disk.file(QStringLiteral("kccx.ini"));
    grid.storeLayout(ini);
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    ASSERT_TRUE(before.contains("g_name"));

    grid.column(QStringLiteral("g_name"))->setWidth(321);
    disk.fill();
    try {
        grid.storeLayout(ini);
        FAIL() << "wrote onto a full disk";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("不能写入布局文件 %1\r\n\r\n磁盘空间不足").arg(ini)))
            << e.message().toStdString();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), (QStringList{QStringLiteral("kccx.ini")}))
        << "nothing half written beside it";
}

// The layout's draft is made in the system's temporary folder first: where that folder is on a
// full disk or one that may only be read, the failure names it with its cause, and the layout file
// the clerk had stays as it was.
TEST_F(GridTest, ALayoutWhoseTemporaryFolderFailsNamesThatFolderAndKeepsTheOldOne)
{
    const QString ini = dir.path() + QStringLiteral("/kccx.ini");
    grid.storeLayout(ini);
    const QByteArray before = test::readFile(ini);
    ASSERT_TRUE(before.contains("g_name"));
    grid.column(QStringLiteral("g_name"))->setWidth(321);
    struct Trouble {
        const char* name;
        std::function<bool(test::SmallDisk&)> make;
        const char* said;  // %1 the temporary folder
        const char* words;
    };
    const Trouble troubles[] = {
        {"full", [](test::SmallDisk& disk) { disk.fill(); return true; },
         "磁盘空间不足，文件没有写入。请清理系统的临时文件夹 %1 所在磁盘的空间后再试。", "No space left on device"},
        {"read only", [](test::SmallDisk& disk) { return disk.makeReadOnly(); },
         "系统的临时文件夹 %1 所在的磁盘只能读取，文件没有写入。请管理员为系统另设一个可以写入的临时文件夹后再试。",
         "Read-only file system"},
    };
    struct Restore {
        QByteArray temp = qgetenv("TMPDIR");
        ~Restore() { qputenv("TMPDIR", temp); }
    } restore;
    for (const Trouble& t : troubles) {
        SCOPED_TRACE(t.name);
        test::SmallDisk disk(1024);
        JXC_NEEDS_SMALL_DISK(disk);
        ASSERT_TRUE(t.make(disk));
        qputenv("TMPDIR", QFile::encodeName(disk.path()));
        try {
            grid.storeLayout(ini);
            ADD_FAILURE() << "wrote the layout through a temporary folder that fails";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("不能写入布局文件 %1\r\n\r\n").arg(ini) +
                                       QString::fromUtf8(t.said).arg(QDir::toNativeSeparators(disk.path())) +
                                       QStringLiteral("（%1）").arg(QString::fromUtf8(t.words)));
        }
        qputenv("TMPDIR", restore.temp);
        EXPECT_EQ(test::readFile(ini), before);
    }
}

TEST_F(GridTest, BandsAndEventsAndIndicator)
{
    const int b0 = grid.addBand(QStringLiteral("商品"));
    const int b1 = grid.addBand(QStringLiteral("数额"));
    grid.column(QStringLiteral("g_sn"))->setBand(b0);
    grid.column(QStringLiteral("g_name"))->setBand(b0);
    grid.column(QStringLiteral("sl"))->setBand(b1);
    EXPECT_EQ(grid.bandCount(), 2);
    EXPECT_EQ(grid.bandCaption(b1), QStringLiteral("数额"));

    int clicked = -1, dbl = -1;
    QString field;
    QObject::connect(&grid, &DBGrid::cellClicked, [&](int r, const QString& f) { clicked = r; field = f; });
    QObject::connect(&grid, &DBGrid::cellDoubleClicked, [&](int r, const QString&) { dbl = r; });
    Q_EMIT grid.view()->clicked(grid.view()->model()->index(2, 1));
    Q_EMIT grid.view()->doubleClicked(grid.view()->model()->index(3, 0));
    EXPECT_EQ(clicked, 2);
    EXPECT_EQ(field, QStringLiteral("g_name"));
    EXPECT_EQ(dbl, 3);
    EXPECT_EQ(grid.view()->model()->headerData(4, Qt::Vertical).toInt(), 5);
}

TEST_F(GridTest, CheckBoxColumnWritesYesNoAndKeysAndRightButtonReach)
{
    c.exec(QStringLiteral("update jxc_t set g_jy=0"));
    q.refresh();
    grid.addColumn(QStringLiteral("g_jy"), QStringLiteral("停用"))->setEditor(EditorKind::CheckBox).setReadOnly(false);
    QAbstractItemModel* m = grid.view()->model();
    const QModelIndex cell = m->index(1, 4);
    EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(m->flags(cell) & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(m->setData(cell, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(db::scalarText(c, QStringLiteral("select g_jy from jxc_t where g_sn='1002'")), QStringLiteral("-1"));
    EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), Qt::Checked);

    QList<int> down, up;
    QPoint menuAt;
    QObject::connect(&grid, &DBGrid::keyDown, [&](int k) { down << k; });
    QObject::connect(&grid, &DBGrid::keyUp, [&](int k) { up << k; });
    QObject::connect(&grid, &DBGrid::rightButtonUp, [&](const QPoint& p) { menuAt = p; });
    grid.resize(600, 300);
    grid.setFocusedRow(0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(grid.view(), &press);
    QApplication::sendEvent(grid.view(), &release);
    EXPECT_EQ(down, QList<int>{Qt::Key_Down});
    EXPECT_EQ(up, QList<int>{Qt::Key_Down});
    EXPECT_EQ(grid.focusedRow(), 1);  // the arrow moved the focus, and the query with it
    EXPECT_EQ(q.field(QStringLiteral("g_sn")).asString(), QStringLiteral("1002"));

    const QRect r = grid.view()->visualRect(m->index(2, 1));
    QMouseEvent rel(QEvent::MouseButtonRelease, QPointF(r.center()), QPointF(grid.view()->viewport()->mapToGlobal(r.center())),
                    Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid.view()->viewport(), &rel);
    EXPECT_EQ(menuAt, grid.view()->viewport()->mapToGlobal(r.center()));
    EXPECT_EQ(grid.focusedRow(), 2);  // the row under the cursor is focused
}
// Ctrl+End and Ctrl+Home go to the last and the first row and stay in the column, with the row
// selected in a multi-select list as in a single-select one.
TEST_F(GridTest, CtrlEndAndCtrlHomeGoToTheLastAndFirstRowInTheSameColumn)
{
    grid.resize(600, 300);
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-select" : "single-select");
        grid.setMultiSelect(multi);
        grid.setFocusedRow(1);
        grid.view()->setCurrentIndex(grid.view()->model()->index(1, 1));
        for (const auto& [key, row] : {std::pair{Qt::Key_End, 4}, std::pair{Qt::Key_Home, 0}}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
            QApplication::sendEvent(grid.view(), &press);
            EXPECT_EQ(grid.focusedRow(), row);
            EXPECT_EQ(grid.view()->currentIndex().column(), 1);
            EXPECT_EQ(grid.selectedRows(), QList<int>{row});
            EXPECT_EQ(q.recNo(), row);
        }
    }
}

// A multi-select list shows its focused row also when it is not selected (a list read again keeps
// the focus on the item but selects nothing): the row is tinted with the selection colour.
TEST_F(GridTest, AMultiSelectListTintsItsFocusedRowWhenItIsNotSelected)
{
    grid.setMultiSelect(true);
    grid.resize(600, 300);
    grid.show();
    const auto ground = [&](int row) {
        QApplication::processEvents();
        const QImage img = grid.view()->viewport()->grab().toImage();
        const QRect cell = grid.view()->visualRect(grid.view()->model()->index(row, 2));
        return img.pixelColor(cell.left() + 2, cell.center().y());  // left of the right-aligned figure
    };
    grid.setFocusedRow(0);
    const QColor plain = ground(2);
    grid.setFocusedRow(2);
    ASSERT_TRUE(grid.selectedRows().isEmpty());
    const QColor focused = ground(2);
    EXPECT_NE(focused, plain);
    // The tint leans to the selection colour.
    const QColor highlight = grid.view()->palette().highlight().color();
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    EXPECT_LT(distance(focused, highlight), distance(plain, highlight));
    // Moving on takes the tint along.
    grid.setFocusedRow(3);
    EXPECT_EQ(ground(2), plain);
    grid.hide();
}

TEST_F(GridTest, ExportsEveryShownRowReadBackAlike)
{
    grid.column(QStringLiteral("sl"))->setVisible(false);
    grid.setFilter(Filter::containsAny({QStringLiteral("g_name")}, QStringLiteral("螺")));
    // Exported as stored, shown through the column's format: 20.004 shows as ￥20.00 on screen
    // and in the workbook, and keeps its last digits there.
    c.exec(QStringLiteral("update jxc_t set je=20.004 where g_sn='1004'"));
    q.refresh();
    const ExportTable t = grid.exportTable();
    ASSERT_EQ(t.headers, (QStringList{QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("金额")}));
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[1][2].value.toDouble(), 1234.5);
    EXPECT_EQ(t.rows[1][2].text, QStringLiteral("￥1,234.50"));
    EXPECT_EQ(t.rows[1][0].value.toString(), QStringLiteral("1002"));

    for (const char* name : {"out.xlsx", "out.xls"}) {
        const QString file = dir.path() + QLatin1Char('/') + QLatin1String(name);
        grid.exportToFile(file);
        // Each in its own format: a compound file for ".xls", a zip package for ".xlsx".
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray magic = f.read(4);
        EXPECT_EQ(magic, file.endsWith(QLatin1String(".xls")) ? QByteArray("\xD0\xCF\x11\xE0") : QByteArray("PK\x03\x04")) << name;
        const QStringList sheets = excel::sheetNames(file);
        ASSERT_FALSE(sheets.isEmpty()) << name;
        const excel::SheetData d = excel::readSheet(file, sheets.first());
        EXPECT_EQ(d.columns, t.headers) << name;
        ASSERT_EQ(d.rows.size(), 3u) << name;
        EXPECT_EQ(d.rows[0][1].toString(), QStringLiteral("螺丝")) << name;
        EXPECT_EQ(d.rows[1][0].toString(), QStringLiteral("1002")) << name;
        EXPECT_EQ(d.rows[1][2].toString(), QStringLiteral("1234.5")) << name;
        EXPECT_EQ(d.rows[2][2].toString(), QStringLiteral("20.004")) << name;
        EXPECT_EQ(excel::cellLook(file, sheets.first(), 3, 2),
                  (excel::CellLook{excel::CellLook::Number, QStringLiteral("\"￥\"#,##0.00;-\"￥\"#,##0.00")}))
            << name;
    }
}

// A workbook reads like its grid: check columns as true/false cells, captions without stray
// blanks, and the footer's figures as the last row under their columns, with the footer's formats.
TEST_F(GridTest, ExportReadsLikeTheGrid)
{
    grid.addColumn(QStringLiteral("g_jy"), QStringLiteral("禁用 "))->setEditor(EditorKind::CheckBox);
    c.exec(QStringLiteral("update jxc_t set g_jy=1 where g_sn='1002'"));
    q.refresh();
    grid.setFooterVisible(true);
    using K = excel::CellLook::Kind;
    for (const char* name : {"grid.xlsx", "grid.xls"}) {
        const QString file = dir.path() + QLatin1Char('/') + QLatin1String(name);
        grid.exportToFile(file);
        const QString sheet = excel::sheetNames(file).value(0);
        const excel::SheetData d = excel::readSheet(file, sheet);
        EXPECT_EQ(d.columns.last(), QStringLiteral("禁用")) << name;
        ASSERT_EQ(d.rows.size(), 6u) << name;
        EXPECT_EQ(excel::cellLook(file, sheet, 2, 4).kind, K::Boolean) << name;
        EXPECT_EQ(excel::cellLook(file, sheet, 1, 4).kind, K::Boolean) << name;
        EXPECT_NE(d.rows[1][4].toString(), d.rows[0][4].toString()) << name;  // true and false
        // The footer: the count through "记录数：0", the sum through its grouped pattern.
        EXPECT_EQ(d.rows[5][1].toString(), QStringLiteral("5")) << name;
        EXPECT_EQ(excel::cellLook(file, sheet, 6, 1), (excel::CellLook{K::Number, QStringLiteral("\"记录数：\"0")})) << name;
        EXPECT_EQ(d.rows[5][3].toString(), QStringLiteral("1262.25")) << name;
        EXPECT_EQ(excel::cellLook(file, sheet, 6, 3), (excel::CellLook{K::Number, QStringLiteral("#,##0.00;-#,##0.00")}))
            << name;
        EXPECT_EQ(excel::cellLook(file, sheet, 6, 2).kind, K::Empty) << name;
    }
    // No footer shown, no footer row.
    grid.setFooterVisible(false);
    const QString plain = dir.path() + QStringLiteral("/plain.xlsx");
    grid.exportToFile(plain);
    EXPECT_EQ(excel::readSheet(plain, QStringLiteral("Sheet1")).rows.size(), 5u);
}

// A banded grid's workbook reads on its own: the band row stands above the captions, each band
// over its own columns, merged there, in both formats.
TEST_F(GridTest, ExportKeepsTheBandRowAboveTheCaptions)
{
    grid.column(QStringLiteral("g_name"))->setBand(grid.addBand(QStringLiteral("商品")));
    const int in = grid.addBand(QStringLiteral("本期入库"));
    grid.column(QStringLiteral("sl"))->setBand(in);
    grid.column(QStringLiteral("je"))->setBand(in);
    for (const char* name : {"bands.xlsx", "bands.xls"}) {
        const QString file = dir.path() + QLatin1Char('/') + QLatin1String(name);
        grid.exportToFile(file);
        const excel::SheetData d = excel::readSheet(file, excel::sheetNames(file).value(0));
        // 编码 has no band: its band cell is empty and the reader names it by position.
        EXPECT_EQ(d.columns, (QStringList{QStringLiteral("F1"), QStringLiteral("商品"), QStringLiteral("本期入库"), QStringLiteral("F4")})) << name;
        ASSERT_EQ(d.rows.size(), 6u) << name;
        QStringList captions;
        for (const QVariant& v : d.rows[0]) captions << v.toString();
        EXPECT_EQ(captions, (QStringList{QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("金额")})) << name;
        EXPECT_EQ(d.rows[2][1].toString(), QStringLiteral("螺母")) << name;
        EXPECT_EQ(d.rows[2][3].toString(), QStringLiteral("1234.5")) << name;
    }
    // The merge of 本期入库 over 数量 and 金额 (columns 2 and 3 of row 0), and no merge of the
    // one-column band.
    QFile xls(dir.path() + QStringLiteral("/bands.xls"));
    ASSERT_TRUE(xls.open(QIODevice::ReadOnly));
    const QByteArray merged("\xE5\x00\x0A\x00\x01\x00\x00\x00\x00\x00\x02\x00\x03\x00", 14);
    EXPECT_TRUE(xls.readAll().contains(merged));
    const QString sheet = zipPart(dir.path() + QStringLiteral("/bands.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.contains(QStringLiteral("<mergeCells count=\"1\"><mergeCell ref=\"C1:D1\"/></mergeCells>"))) << sheet.toStdString();
}

// The chosen file type decides the format and the extension added; a typed extension of one of
// the offered types stands.
TEST_F(GridTest, ExportAsksForTheFileName)
{
    ui::ScriptedDialogs dialogs;
    ui::setDialogs(&dialogs);
    EXPECT_FALSE(grid.exportWithDialog());  // cancelled: nothing written
    dialogs.unexpected.clear();
    const struct {
        const char* typed;
        int type;
        const char* written;
    } cases[] = {{"list", 0, "list.xlsx"},   {"old", 1, "old.xls"},        {"a.xlsx", 1, "a.xlsx"},
                 {"b.XLS", 0, "b.XLS"},      {"c.2026", 1, "c.2026.xls"}};
    for (const auto& k : cases) {
        dialogs.queueSaveFile(dir.path() + QLatin1Char('/') + QLatin1String(k.typed), k.type);
        EXPECT_TRUE(grid.exportWithDialog()) << k.typed;
        const QString file = dir.path() + QLatin1Char('/') + QLatin1String(k.written);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << k.written;
        const bool xls = QString::fromLatin1(k.written).endsWith(QLatin1String(".xls"), Qt::CaseInsensitive);
        EXPECT_EQ(f.read(4), xls ? QByteArray("\xD0\xCF\x11\xE0") : QByteArray("PK\x03\x04")) << k.written;
    }
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/old.xlsx")));
    EXPECT_TRUE(dialogs.unexpected.isEmpty()) << dialogs.unexpected.join(u',').toStdString();
    ui::setDialogs(nullptr);
}

// A file of the final name, however it was typed (the extension added or written), is replaced
// only after the clerk said Yes to the program's question; No writes nothing and is a cancel. A
// new name asks nothing.
TEST_F(GridTest, ExportReplacesAFileOnlyAfterAYes)
{
    ui::ScriptedDialogs dialogs;
    const QString existing = dir.path() + QStringLiteral("/stock_q.xlsx");
    const struct {
        const char* typed;
        ui::Answer answer;
        bool replaced;
    } cases[] = {{"stock_q", ui::Answer::No, false},
                 {"stock_q.xlsx", ui::Answer::No, false},
                 {"stock_q", ui::Answer::Yes, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        {
            QFile old(existing);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        dialogs.shown.clear();
        dialogs.queueSaveFile(dir.path() + QLatin1Char('/') + QLatin1String(k.typed), 0);
        dialogs.queueAnswer(k.answer);
        EXPECT_EQ(grid.exportWithDialog(), k.replaced);
        EXPECT_EQ(dialogs.texts(), QStringList{ui::replaceFileQuestion(existing)});
        EXPECT_EQ(dialogs.shown.front().kind, ui::BoxKind::YesNo);
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.read(4), k.replaced ? QByteArray("PK\x03\x04") : QByteArray("old"));
    }
    EXPECT_TRUE(ui::replaceFileQuestion(existing).contains(QDir::toNativeSeparators(existing)));
    dialogs.shown.clear();
    dialogs.queueSaveFile(dir.path() + QStringLiteral("/stock_new"), 1);
    EXPECT_TRUE(grid.exportWithDialog());
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/stock_new.xls")));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(dialogs.unexpected.isEmpty()) << dialogs.unexpected.join(u',').toStdString();
}

namespace {
double luminance(const QColor& c)
{
    const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
// The strongest contrast of any pixel in `r` against `ground` (1 = nothing to see), and that pixel.
double strongestContrast(const QImage& img, const QRect& r, const QColor& ground, QColor* strongest = nullptr)
{
    double best = 1;
    const double lg = luminance(ground);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const double l = luminance(img.pixelColor(x, y));
            const double k = (std::max(l, lg) + 0.05) / (std::min(l, lg) + 0.05);
            if (k > best && strongest) *strongest = img.pixelColor(x, y);
            best = std::max(best, k);
        }
    }
    return best;
}
// Degrees between two hues on the colour wheel.
int hueDistance(int a, int b)
{
    const int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
}
}  // namespace

// In a dark skin (and a light one), the footer's sums and an empty check box in a cell can be read:
// the footer takes the rows' colours, not the application's light default, and a summary colour
// meant for a light ground (navy, the red of a stock sum) keeps its hue in a shade that reads; the
// box is framed visibly.
TEST_F(GridTest, FooterAndCheckBoxCellsReadInDarkAndLightSkins)
{
    struct Skin {
        const char* name;
        const char* text;
        const char* rows;
        const char* alternate;
        const char* field;
        const char* border;
    };
    const Skin skins[] = {
        {"dark", "#dfe6ee", "#252a31", "#2f353e", "#252a31", "#4b5461"},
        {"light", "#2c3e50", "#ffffff", "#f6f9fc", "#ffffff", "#c5cfda"},
    };
    c.exec(QStringLiteral("update jxc_t set g_jy=0"));
    q.refresh();
    grid.addColumn(QStringLiteral("g_jy"), QStringLiteral("停用"), 60)->setEditor(EditorKind::CheckBox);
    grid.setFooterVisible(true);
    grid.resize(500, 260);
    const QString previous = qApp->styleSheet();
    for (const QColor& sumColor : {QColor(0x00, 0x00, 0x80), QColor(0xe5, 0x39, 0x35)})
    for (const Skin& s : skins) {
        SCOPED_TRACE(s.name + (u' ' + sumColor.name()).toStdString());
        grid.column(QStringLiteral("je"))->setSummaryColor(sumColor);
        qApp->setStyleSheet(jxc::ui::completeSkinSheet(
            QStringLiteral("QWidget { color: %1; } QDialog { background: %2; } "
                           "QLineEdit, QComboBox { color: %1; background: %4; border: 1px solid %5; } "
                           "QTableView { background: %2; alternate-background-color: %3; }")
                .arg(QString::fromLatin1(s.text), QString::fromLatin1(s.rows), QString::fromLatin1(s.alternate),
                     QString::fromLatin1(s.field), QString::fromLatin1(s.border))));
        grid.show();
        QApplication::processEvents();
        const QImage img = grid.grab().toImage();

        QWidget* footer = nullptr;
        for (QWidget* w : grid.findChildren<QWidget*>()) {
            if (w->isVisible() && w->parentWidget() == &grid && w->y() > grid.view()->geometry().bottom()) footer = w;
        }
        ASSERT_NE(footer, nullptr);
        const QRect fr = footer->geometry();
        const QColor footerGround = img.pixelColor(fr.left() + 1, fr.center().y());
        const QHeaderView* h = grid.view()->horizontalHeader();
        for (int logical : {1, 3}) {  // 名称 (a count), 金额 (a sum in its own colour)
            const int x = grid.view()->viewport()->mapTo(&grid, QPoint(h->sectionViewportPosition(logical), 0)).x();
            const QRect sum(x + 2, fr.top() + 2, h->sectionSize(logical) - 4, fr.height() - 4);
            QColor strongest;
            EXPECT_GE(strongestContrast(img, sum, footerGround, &strongest), 4.5) << logical;
            if (logical == 3) {
                EXPECT_LE(hueDistance(strongest.hslHue(), sumColor.hslHue()), 15) << strongest.name().toStdString();
                EXPECT_GE(strongest.hslSaturationF(), 0.4) << strongest.name().toStdString();
            }
        }

        // The empty check box of row 0: something in the cell stands out from the row's ground.
        const QRect cell = grid.view()->visualRect(grid.view()->model()->index(0, 4));
        const QRect inGrid(grid.view()->viewport()->mapTo(&grid, cell.topLeft()), cell.size());
        const QColor cellGround = img.pixelColor(inGrid.left() + 1, inGrid.top() + 1);
        EXPECT_GE(strongestContrast(img, inGrid.adjusted(1, 1, -1, -1), cellGround), 3.0);
        grid.hide();
    }
    qApp->setStyleSheet(previous);
}

namespace {

// The grid as a clerk meets it: in a window between two boxes, quantity and amount editable, the
// keys sent where the focus is, in the same turn of the event loop as the click before them.
class GridKeysTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        win.closeOnEscape();
        auto* lay = new QVBoxLayout(&win);
        before = new QLineEdit(&win);
        g = new DBGrid(&win);
        after = new QLineEdit(&win);
        lay->addWidget(before);
        lay->addWidget(g);
        lay->addWidget(after);
        g->setQuery(&q);
        g->addColumn(QStringLiteral("g_sn"), QStringLiteral("编码"), 60);
        g->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 80)->setReadOnly(false).setEditor(EditorKind::Quantity);
        g->addColumn(QStringLiteral("je"), QStringLiteral("金额"), 80)->setReadOnly(false).setEditor(EditorKind::Money);
        win.resize(420, 320);
        win.show();
        win.activateWindow();
        QApplication::processEvents();
    }

    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QKeyEvent e(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(w, &e);
    }
    void type(const QString& text)
    {
        for (const QChar ch : text) key(0, Qt::NoModifier, QString(ch));
    }
    // A left click on a cell, press and release, without a turn of the event loop after it.
    void click(int row, int col)
    {
        QWidget* vp = g->view()->viewport();
        const QPointF at = g->view()->visualRect(g->view()->model()->index(row, col)).center();
        const QPointF global = vp->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &press);
        QApplication::sendEvent(vp, &release);
    }
    QString stored(const char* field, const char* sn)
    {
        return db::scalarText(c, QStringLiteral("select %1 from jxc_t where g_sn=?").arg(QLatin1String(field)), {QString::fromLatin1(sn)});
    }
    void focusCell(int row, int col)
    {
        g->setFocus();
        g->view()->setCurrentIndex(g->view()->model()->index(row, col));
    }

    ui::Form win;
    QLineEdit* before = nullptr;
    DBGrid* g = nullptr;
    QLineEdit* after = nullptr;
};

}  // namespace

// A quantity typed right after the click on its cell reaches the cell: on the focused row (where a
// click waits for a double click before it edits), on another row, and on a line just read in
// with the rows (a scan re-reads the lines and focuses the new last one).
TEST_F(GridKeysTest, KeysTypedRightAfterAClickReachTheCell)
{
    struct Case {
        const char* name;
        int focused, clicked;
        bool readAgain;
        const char* sn;
    };
    const Case cases[] = {
        {"the focused row", 1, 1, false, "1002"},
        {"another row", 0, 2, false, "1003"},
        {"the new last line after a scan", 0, 5, true, "1006"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.readAgain) {
            c.exec(QStringLiteral("insert into jxc_t (g_sn,g_name,sl,je) values ('1006','新件',1,0)"));
            q.open(QStringLiteral("select * from jxc_t order by id"));
            g->focusLast();
        } else {
            g->setFocusedRow(k.focused);
        }
        g->setFocus();
        click(k.clicked, 1);
        type(QStringLiteral("35"));
        key(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(stored("sl", k.sn), QStringLiteral("35"));
    }
}

// A number cell takes what the line editors take: nine characters. "999999999999" typed into the
// quantity of a sales line stored a quantity of a trillion.
TEST_F(GridKeysTest, ANumberCellTakesNoMoreThanTheLineEditorsNineCharacters)
{
    for (const auto& [col, field] : {std::pair{1, "sl"}, std::pair{2, "je"}}) {
        SCOPED_TRACE(field);
        focusCell(0, col);
        type(QStringLiteral("999999999999"));
        key(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(stored(field, "1001"), QStringLiteral("999999999"));
    }
}

// The rows read again while a cell is being typed (the line's amounts after the cell before it was
// written) neither close the editor nor move it: the rest of the number lands in the same cell.
TEST_F(GridKeysTest, AnEditorStaysOpenWhileTheRowsAreReadAgain)
{
    focusCell(2, 2);
    type(QStringLiteral("4"));
    ASSERT_TRUE(g->editing());
    q.refresh();
    type(QStringLiteral("2"));
    key(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(stored("je", "1003"), QStringLiteral("42"));

    // Read again with no editor open: the next keys still go to the column the clerk was in.
    focusCell(3, 2);
    q.open(QStringLiteral("select * from jxc_t order by id"));
    g->setFocusedRow(3);
    type(QStringLiteral("7"));
    key(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(stored("je", "1004"), QStringLiteral("7"));
}

// Esc in an open cell editor puts the old value back and closes the editor; only the next Esc
// reaches the window.
TEST_F(GridKeysTest, EscInAnEditorRevertsTheCellAndTheNextEscClosesTheWindow)
{
    focusCell(0, 1);
    type(QStringLiteral("7"));
    ASSERT_TRUE(g->editing());
    key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(g->editing());
    EXPECT_EQ(stored("sl", "1001"), QStringLiteral("2"));
    EXPECT_EQ(g->displayText(0, QStringLiteral("sl")), QStringLiteral("2"));
    EXPECT_TRUE(win.isVisible());
    EXPECT_TRUE(g->isAncestorOf(QApplication::focusWidget()));
    key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(win.isVisible());
}

// Tab walks the cells and leaves the grid after its last cell (Shift+Tab before its first);
// Ctrl+Tab and Ctrl+Shift+Tab leave it from any cell, also from an open editor whose text is kept;
// a list without editable cells is one stop.
TEST_F(GridKeysTest, TabAndCtrlTabLeaveTheGrid)
{
    enum Where { Cell, Before, After };
    struct Case {
        const char* name;
        int row, col;
        bool editor;
        int key;
        Qt::KeyboardModifiers mods;
        Where where;
        int toRow, toCol;
    };
    const Case cases[] = {
        {"Tab to the next cell", 0, 0, false, Qt::Key_Tab, Qt::NoModifier, Cell, 0, 1},
        {"Tab at the end of a row", 1, 2, false, Qt::Key_Tab, Qt::NoModifier, Cell, 2, 0},
        {"Tab on the last cell", 4, 2, false, Qt::Key_Tab, Qt::NoModifier, After, 0, 0},
        {"Shift+Tab on the first cell", 0, 0, false, Qt::Key_Backtab, Qt::ShiftModifier, Before, 0, 0},
        {"Ctrl+Tab", 2, 1, false, Qt::Key_Tab, Qt::ControlModifier, After, 0, 0},
        {"Ctrl+Shift+Tab", 2, 1, false, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, Before, 0, 0},
        {"Tab in the last cell's editor", 4, 2, true, Qt::Key_Tab, Qt::NoModifier, After, 0, 0},
        {"Ctrl+Tab in an editor", 2, 1, true, Qt::Key_Tab, Qt::ControlModifier, After, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        focusCell(k.row, k.col);
        if (k.editor) {
            type(QStringLiteral("9"));
            ASSERT_TRUE(g->editing());
        }
        key(k.key, k.mods);
        QApplication::processEvents();
        switch (k.where) {
        case Cell:
            EXPECT_EQ(QApplication::focusWidget(), g->view());
            EXPECT_EQ(g->view()->currentIndex().row(), k.toRow);
            EXPECT_EQ(g->view()->currentIndex().column(), k.toCol);
            break;
        case Before:
            EXPECT_EQ(QApplication::focusWidget(), before);
            break;
        case After:
            EXPECT_EQ(QApplication::focusWidget(), after);
            break;
        }
        EXPECT_FALSE(g->editing());
        if (k.editor) {
            EXPECT_EQ(g->value(k.row, k.col == 1 ? QStringLiteral("sl") : QStringLiteral("je")).toDouble(), 9.0);
        }
    }
    g->column(QStringLiteral("sl"))->setReadOnly(true);
    g->column(QStringLiteral("je"))->setReadOnly(true);
    focusCell(1, 0);
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), g->view());
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
}
