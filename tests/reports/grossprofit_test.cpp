// The gross profit and shipment cost reports: their statements against the database (worked
// figures of one goods item, the profit rate, the class, counterparty and key conditions) and the
// two windows driven offscreen (the two views, the rights, the class tree, print and export).

#include "reports/reportfixture.h"

#include "core/datamodule.h"
#include "core/forms/windowopen.h"
#include "platform/format/datetime.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"
#include "platform/report/preview.h"
#include "reports/forms/reportframe.h"
#include "reports/forms/reportswindows.h"
#include "reports/forms/xsmltj.h"
#include "reports/grossprofit.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace jxc;
using namespace jxc::reports;
using namespace Qt::StringLiterals;

namespace {

// Writes ledger rows straight into jxc_goodslist, runs the statements the two report windows build
// from them, and compares the flattened rows as text. The base fixture supplies the rows, the July
// period and the query helpers; the window fixture below adds a fixed clock, window registration
// and release, and reads the grids instead of the queries. Line and summary views are checked
// against the same rows, so the two must agree. Rows, and in the rights cases the two global
// rights, have to be in place before a window is activated, because activation runs the query and
// the checks read its result.
class GrossProfitTest : public test::ReportTest {
protected:
    // Filled by position in the tests, so the order of the fields matters. The trailing defaults
    // let a plain customer row of goods 1000001 be given by its first six values.
    struct Line {
        const char* flag;
        const char* number;
        const char* date;
        double qty;
        double price;
        double cost;  // cost price
        const char* goods = "1000001";
        const char* who = "100001";  // 普通客户; departments by their bare code
        const char* whoName = "普通客户";
        const char* address = "";  // ck_name
    };
    // A ledger row as the audit writes it: amount, cost total and profit follow from the figures
    // (returns carry negative quantities).
    static void line(const Line& l)
    {
        // The narrow literals hold UTF-8 with Chinese text, so they go through fromUtf8;
        // fromLatin1 would garble the names and addresses.
        const QString goods = QString::fromUtf8(l.goods);
        // Two goods items are known here: 1000002 gets the screw's name, and any other code gets
        // the wrench's, so a third item needs its own branch.
        const QString name = goods == u"1000002" ? u"螺丝钉"_s : u"扳手"_s;
        const QString jm = goods == u"1000002" ? u"LSD"_s : u"BS"_s;
        // A sale of 5 at 6 with cost 3 gives amount 30, cost total 15 and profit 15. A return of
        // -2 gives -12, -6 and -6, so plain sums net returns against sales.
        const double amount = l.qty * l.price, costTotal = l.qty * l.cost;
        // The parameters follow the column list, not the order of Line: the price is bound before
        // the quantity. Unit, specification, colour and t_ph are literals in the statement and
        // take no parameter.
        currentDb().exec(u"insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gg_name,color_name,"
                         "ghs_sn,ghs_name,ck_name,t_ph,gl_dj,gl_sl,gl_zje,gl_cbj,gl_zcb,gl_lr) "
                         "values (?,?,?,?,?,?,'个','','',?,?,?,'',?,?,?,?,?,?)"_s,
                         {QString::fromUtf8(l.flag), QString::fromUtf8(l.number), QString::fromUtf8(l.date), goods, name,
                          jm, QString::fromUtf8(l.who), QString::fromUtf8(l.whoName), QString::fromUtf8(l.address),
                          l.price, l.qty, amount, l.cost, costTotal, amount - costTotal});
    }
    // Goods A in July: receipt 20 @ 3, sale 5 @ 6, customer return 2 @ 6, at a cost of 3.
    static void goodsA()
    {
        // The receipt is the counter-example: neither report may list it, though it falls in the
        // period and carries the same counterparty code as the sale.
        line({"cj", "CJ2407020001", "2024-07-02", 20, 3, 3, "1000001", "100001", "普通供货商"});
        line({"xs", "XS2407040001", "2024-07-04", 5, 6, 3});
        line({"xt", "XT2407080001", "2024-07-08", -2, 6, 3});
    }
    // Class, counterparty and key stay at their defaults, so a test narrows its own copy by one
    // condition at a time.
    static LedgerReportInput july()
    {
        LedgerReportInput in;
        in.from = QDate(2024, 7, 1);
        in.to = QDate(2024, 7, 31);
        return in;
    }
    // Returns the caller's query so that the call can be nested in rows(); the reference is good
    // only while that query lives.
    static db::Query& open(const LedgerReportSql& sql, db::Query& q)
    {
        q.open(sql.sql, sql.params);
        return q;
    }
    // "field=value" of every row, rows joined by "; ", for a few fields.
    static QString rows(db::Query& q, const QStringList& fields)
    {
        // The rows keep the order of the query, so each expected text checks the sorting as well
        // as the values. No rows give an empty text.
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList r;
            for (const QString& f : fields) {
                const QVariant v = q.field(f).value();
                // Anything that is not a string is printed as a number with ten significant
                // digits, so 50.0 reads "50" whatever numeric type the driver delivers. A null or
                // non-numeric value of such a type reads "0".
                r << (v.typeId() == QMetaType::QString ? v.toString() : QString::number(v.toDouble(), 'g', 10));
            }
            out << r.join(u',');
        }
        return out.join(u"; "_s);
    }
    // Runs the line view's statement, built from the spec's query for the current database. The
    // rows are turned into text before the local query goes out of scope.
    QString lineRows(const ReportWindowSpec& spec, const LedgerReportInput& in, const QStringList& fields)
    {
        db::Query q(&currentDb(), u"lines"_s);
        return rows(open(ledgerReportSql(currentDb(), spec.query, in), q), fields);
    }
    // The counterpart of lineRows for the summary view, whose statement comes from a function in
    // the spec; the spec must therefore have a summary.
    QString summaryRows(const ReportWindowSpec& spec, const LedgerReportInput& in, const QStringList& fields)
    {
        db::Query q(&currentDb(), u"sums"_s);
        return rows(open(spec.summary->sql(in), q), fields);
    }
};

TEST_F(GrossProfitTest, WorkedFiguresOfOneItem)
{
    goodsA();
    // The rate is profit over amount in percent: 15 of 30 for the sale and -6 of -12 for the
    // return, both 50, as the two signs cancel.
    EXPECT_EQ(lineRows(xsmltjSpec(), july(), {u"gl_djh"_s, u"gl_sl"_s, u"gl_zcb"_s, u"gl_zje"_s, u"gl_lr"_s, u"lrl"_s}),
              u"XT2407080001,-2,-6,-12,-6,50; XS2407040001,5,15,30,15,50")
        << "sales and returns only, newest first; the rate of a return is that of its own line";
    // Cost 15 - 6 = 9, quantity 5 - 2 = 3, amount 30 - 12 = 18 and profit 15 - 6 = 9; the rate is
    // taken from the sums, 9 of 18.
    EXPECT_EQ(summaryRows(xsmltjSpec(), july(),
                          {u"kh_name"_s, u"g_sn"_s, u"gc_name"_s, u"glzcb"_s, u"zsl"_s, u"zje"_s, u"zlr"_s, u"lrl"_s}),
              u"普通客户,1000001,默认类别,9,3,18,9,50")
        << "one row: the sale net of the return";
    // Here zje is the cost total, 15 - 6 = 9, and not the sales amount of 18 that the gross profit
    // summary returns under the same field name.
    EXPECT_EQ(summaryRows(fhcbSpec(), july(), {u"ghs_name"_s, u"g_sn"_s, u"zsl"_s, u"zje"_s}), u"普通客户,1000001,3,9");
    EXPECT_EQ(lineRows(fhcbSpec(), july(), {u"gl_djh"_s, u"gl_cbj"_s, u"gl_zcb"_s}),
              u"XT2407080001,3,-6; XS2407040001,3,15");
}

TEST_F(GrossProfitTest, ProfitRateIsZeroWithoutAnAmount)
{
    line({"xs", "XS2407040001", "2024-07-04", 2, 0, 3});  // a gift line: no amount, a cost
    line({"xs", "XS2407050001", "2024-07-05", 1, 8, 6, "1000002"});
    // The gift line has amount 0 and cost 2 × 3 = 6, so its profit is -6 and the rate must come
    // out as 0 instead of a division by zero. The other line earns 8 - 6 = 2 of 8, which is 25.
    EXPECT_EQ(lineRows(xsmltjSpec(), july(), {u"gl_djh"_s, u"gl_lr"_s, u"lrl"_s}),
              u"XS2407050001,2,25; XS2407040001,-6,0");
    EXPECT_EQ(summaryRows(xsmltjSpec(), july(), {u"g_sn"_s, u"zlr"_s, u"lrl"_s}), u"1000002,2,25; 1000001,-6,0");
}

// The class narrows the gross profit report to the class with its subclasses, the shipment cost
// report to the class itself; both views alike.
struct ClassCase {
    const char* name;
    // A function pointer and not a finished spec, so the spec is built while the test runs and not
    // when the cases are registered at program start.
    ReportWindowSpec (*spec)();
    const char* classCode;
    const char* goods;  // the goods items listed, by code
};

class GrossProfitClass : public GrossProfitTest, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(GrossProfitClass, ClassNarrowsBothViews)
{
    const ClassCase& c = GetParam();
    // The item with the higher code gets the later date, so newest first in the line view equals
    // code descending in the gross profit summary, and one expected text serves both.
    line({"xs", "XS1", "2024-07-04", 1, 6, 3, "1000001"});
    line({"xs", "XS2", "2024-07-05", 1, 6, 3, "1000002"});  // class 1000100, under 1000
    LedgerReportInput in = july();
    in.classCode = QString::fromUtf8(c.classCode);
    EXPECT_EQ(lineRows(c.spec(), in, {u"g_sn"_s}), QString::fromUtf8(c.goods));
    // The gross profit summary orders by goods code descending, the shipment cost one ascending.
    QStringList goods = QString::fromUtf8(c.goods).split(u"; "_s, Qt::SkipEmptyParts);
    if (c.spec().className == u"TF_Fhcb") std::sort(goods.begin(), goods.end());
    EXPECT_EQ(summaryRows(c.spec(), in, {u"g_sn"_s}), goods.join(u"; "_s));
}

// An empty class code means no narrowing. Class 1000 yields both items for gross profit but only
// 1000001 for shipment cost, since 1000002 sits in the subclass. The case names become parts of
// the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(Windows, GrossProfitClass,
                         ::testing::Values(ClassCase{"ProfitAll", &xsmltjSpec, "", "1000002; 1000001"},
                                           ClassCase{"ProfitTop", &xsmltjSpec, "1000", "1000002; 1000001"},
                                           ClassCase{"ProfitSub", &xsmltjSpec, "1000100", "1000002"},
                                           ClassCase{"CostTop", &fhcbSpec, "1000", "1000001"},
                                           ClassCase{"CostSub", &fhcbSpec, "1000100", "1000002"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GrossProfitTest, ShipmentCostCounterpartiesAndStoredNames)
{
    line({"xs", "XS1", "2024-07-04", 5, 6, 3});
    line({"xs", "XS2", "2024-07-05", 1, 6, 3, "1000001", "100009", "普通客户"});  // another customer of the same name
    line({"ly", "LY1", "2024-07-06", 4, 0, 3, "1000001", "100003", "设备部"});
    line({"lt", "LT1", "2024-07-07", -1, 0, 3, "1000001", "100003", "设备部"});
    line({"cj", "CJ1", "2024-07-01", 9, 3, 3, "1000001", "100003", "设备部"});  // not shipped
    const ReportWindowSpec w = fhcbSpec();
    // The two customers called 普通客户 merge into 5 + 1 = 6 pieces at cost 18, while the department
    // nets 4 - 1 = 3 pieces at 9. The receipt CJ1 would have added 9 pieces to the department.
    EXPECT_EQ(summaryRows(w, july(), {u"ghs_name"_s, u"zsl"_s, u"zje"_s}), u"普通客户,6,18; 设备部,3,9")
        << "grouped by the stored name";
    LedgerReportInput customer = july();
    customer.counterparty = u"100001"_s;
    // Narrowing goes by code and not by name: XS2 has the same customer name but code 100009, so
    // it drops out and 5 pieces at cost 15 remain.
    EXPECT_EQ(lineRows(w, customer, {u"gl_djh"_s}), u"XS1");
    EXPECT_EQ(summaryRows(w, customer, {u"zsl"_s, u"zje"_s}), u"5,15");
    LedgerReportInput dept = july();
    // The leading d marks the counterparty as a department; the ledger rows themselves hold the
    // bare code 100003.
    dept.counterparty = u"d100003"_s;
    EXPECT_EQ(lineRows(w, dept, {u"gl_djh"_s}), u"LT1 LY1"_s.replace(u' ', u"; "_s));
    EXPECT_EQ(summaryRows(w, dept, {u"zsl"_s, u"zje"_s}), u"3,9");
    // The gross profit report knows no departments: its rows are sales and returns only.
    EXPECT_EQ(lineRows(xsmltjSpec(), july(), {u"gl_djh"_s}), u"XS2; XS1");
}

TEST_F(GrossProfitTest, GrossProfitKeyFindsTheCustomersAddressAndDropsVanishedCustomers)
{
    line({"xs", "XS1", "2024-07-04", 1, 6, 3, "1000001", "100001", "普通客户", "东街5号"});
    line({"xs", "XS2", "2024-07-05", 1, 6, 3, "1000002", "100001", "普通客户", "西街"});
    line({"xs", "XS3", "2024-07-06", 1, 6, 3, "1000002", "GONE", "已删客户"});
    struct Case {
        const char* key;
        const char* lines;
        const char* summary;
    };
    // The line view keeps XS3 of the vanished customer, while the summary lists 1000002 once, for
    // XS2. Lower case lsd finds the short code LSD. As a wildcard, 5% would match the 5 in the
    // address of XS1, and the last key would match every row if it were read as SQL; both must
    // find nothing.
    const Case cases[] = {
        {"", "XS3; XS2; XS1", "1000002; 1000001"},
        {"东街", "XS1", "1000001"},
        {"lsd", "XS3; XS2", "1000002"},
        {"5%", "", ""},  // a sign made safe matches itself only
        {"x') or ('1'='1", "", ""},
    };
    for (const Case& c : cases) {
        LedgerReportInput in = july();
        in.key = QString::fromUtf8(c.key);
        EXPECT_EQ(lineRows(xsmltjSpec(), in, {u"gl_djh"_s}), QString::fromUtf8(c.lines)) << c.key;
        EXPECT_EQ(summaryRows(xsmltjSpec(), in, {u"g_sn"_s}), QString::fromUtf8(c.summary))
            << c.key << ": the customer GONE no longer exists";
    }
    // The same address key that found XS1 in the gross profit report finds nothing here.
    LedgerReportInput in = july();
    in.key = u"东街"_s;
    EXPECT_EQ(lineRows(fhcbSpec(), in, {u"gl_djh"_s}), u"") << "the shipment cost key is the goods only";
}

// ---- the windows --------------------------------------------------------------------------------

class GrossProfitWindowTest : public GrossProfitTest {
protected:
    // The base fixture comes first, then the windows are registered so that they can be found by
    // class name. The clock has to be fixed before a window opens, since its default period comes
    // from it.
    void SetUp() override
    {
        GrossProfitTest::SetUp();
        registerReportsWindows();
        // The windows open on the month of the worked figures.
        fmt::setClock([] { return QDateTime(QDate(2024, 7, 20), QTime(10, 0)); });
    }
    void TearDown() override
    {
        // Both windows are released whichever of them the test opened, and before the base fixture
        // is torn down, so neither outlives the set-up it was opened on.
        for (const char* cls : {"TF_Xsmltj", "TF_Fhcb"})
            if (const WindowFactory* f = findWindow(QString::fromLatin1(cls))) f->release();
        // A dialog that no test scripted is recorded instead of blocking the run; this check turns
        // it into a failure of the test that caused it.
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(u"; "_s).toStdString();
        GrossProfitTest::TearDown();
    }
    // Calls the activation handler directly, which queries and returns the window to its line
    // view. This name hides the base's open() for queries in the window tests; lineRows and
    // summaryRows still reach it from the base class.
    ReportWindow* open(const QString& cls)
    {
        ReportWindow* w = reportWindow(cls);
        w->FormActivate();
        return w;
    }
    // Reads the raw values in grid order, joined by single blanks; the text formatted for display
    // is checked through displayText instead.
    static QString shown(const grid::DBGrid* g, const QString& field)
    {
        QStringList out;
        for (int i = 0; i < g->rowCount(); ++i) out << g->value(i, field).toString();
        return out.join(u' ');
    }
};

TEST_F(GrossProfitWindowTest, TwoViewsEachChoiceQueriesAgain)
{
    goodsA();
    ReportWindow* w = open(u"TF_Xsmltj"_s);
    // Qt reports a child widget as visible only when its window is shown, so the panel checks
    // below depend on this call.
    w->show();
    EXPECT_EQ(w->windowTitle(), u"销售毛利统计表");
    EXPECT_TRUE(w->rDjb->isChecked());
    EXPECT_TRUE(w->RzPanel_Djb->isVisible());
    EXPECT_FALSE(w->RzPanel_Hzb->isVisible());
    EXPECT_EQ(shown(w->cxGrid1, u"gl_djh"_s), u"XT2407080001 XS2407040001");
    EXPECT_EQ(shown(w->cxGrid1, u"lrl"_s), u"50 50");
    EXPECT_EQ(w->cxGrid1->footerText(u"gl_kdrq"_s), u"2");
    // The count is read at the list's left edge as well, in sight on a narrow screen.
    EXPECT_EQ(w->cxGrid1->footerText(u"gl_djh"_s), u"记录数：2");
    // The totals net the return: 5 - 2 = 3, 15 - 6 = 9, 30 - 12 = 18 and 15 - 6 = 9. Only the
    // first pair names its type; the others take it from that one.
    for (const auto& [field, sum] : {std::pair{"gl_sl", 3.0}, {"gl_zcb", 9.0}, {"gl_zje", 18.0}, {"gl_lr", 9.0}})
        EXPECT_DOUBLE_EQ(w->cxGrid1->summaryValue(QString::fromLatin1(field)), sum) << field;

    line({"xs", "XS2407100001", "2024-07-10", 1, 10, 3});  // seen by the next query only
    // The row added after opening turns up in the totals below, which proves that choosing a view
    // runs its query again.
    w->rHzb->click();
    EXPECT_TRUE(w->RzPanel_Hzb->isVisible());
    EXPECT_FALSE(w->RzPanel_Djb->isVisible());
    EXPECT_EQ(shown(w->cxGrid2, u"kh_name"_s), u"普通客户");
    EXPECT_EQ(w->cxGrid2->footerText(u"kh_name"_s), u"记录数：1");
    // The new sale of 1 at 10 with cost 3 adds to the earlier totals: 9 + 3 = 12, 3 + 1 = 4, 18 +
    // 10 = 28 and 9 + 7 = 16.
    for (const auto& [field, sum] : {std::pair{"glzcb", 12.0}, {"zsl", 4.0}, {"zje", 28.0}, {"zlr", 16.0}})
        EXPECT_DOUBLE_EQ(w->cxGrid2->summaryValue(QString::fromLatin1(field)), sum) << field;

    // With the summary chosen the data filter and "查看单据" do nothing.
    w->filterPopUpMenu(u"xs"_s);
    EXPECT_TRUE(w->cxGrid1->filterText().isEmpty());
    w->btn_ChaKanClick();
    EXPECT_TRUE(dialogs->modalsShown.isEmpty());

    w->rDjb->click();
    EXPECT_EQ(shown(w->cxGrid1, u"gl_djh"_s), u"XS2407100001 XT2407080001 XS2407040001");
    // With the line view chosen the same call does filter, by the movement kind, and leaves just
    // the customer return.
    w->filterPopUpMenu(u"xt"_s);
    EXPECT_EQ(shown(w->cxGrid1, u"gl_djh"_s), u"XT2407080001");

    // Each showing starts on the line view again.
    w->rHzb->click();
    w->FormActivate();
    EXPECT_TRUE(w->rDjb->isChecked());
    EXPECT_FALSE(w->RzPanel_Hzb->isVisible());
}

TEST_F(GrossProfitWindowTest, ProfitRateReadsAsAPercentageWithTwoDecimals)
{
    line({"xs", "XS2407040001", "2024-07-04", 1, 3, 2});  // profit 1 of 3: 33.333…
    ReportWindow* w = open(u"TF_Xsmltj"_s);
    ASSERT_EQ(w->cxGrid1->rowCount(), 1);
    // Rounding to 33.33 belongs to the displayed text, so this reads displayText and not the
    // value.
    EXPECT_EQ(w->cxGrid1->displayText(0, u"lrl"_s), u"33.33");
    w->rHzbClick();
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    EXPECT_EQ(w->cxGrid2->displayText(0, u"lrl"_s), u"33.33");
}

// Which line columns and whether "打印" a pair of rights shows; the summary columns always show.
struct RightsCase {
    const char* cls;
    bool cost;
    bool sale;
    // Joined by blanks in the order in which the test walks the columns, so a case must list them
    // in that same order.
    const char* shownFields;  // of the price and amount columns
};

class GrossProfitRights : public GrossProfitWindowTest, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(GrossProfitRights, LineColumnsAndPrintFollowTheRights)
{
    const RightsCase& c = GetParam();
    // The rights are globals and have to be set before the window opens, as the columns and the
    // print button are read straight after activation.
    showCostPrice = c.cost;
    showSalePrice = c.sale;
    ReportWindow* w = open(QString::fromLatin1(c.cls));
    QStringList visible;
    // A window need not have all of these columns; column() may give null, and such a column
    // counts as not shown.
    for (const char* f : {"gl_cbj", "gl_zcb", "gl_dj", "gl_zje", "gl_lr"})
        if (grid::Column* col = w->cxGrid1->column(QString::fromLatin1(f)); col && col->visible()) visible << QString::fromLatin1(f);
    EXPECT_EQ(visible.join(u' '), QString::fromLatin1(c.shownFields));
    // Printing needs both rights, whereas export stays available under any combination.
    EXPECT_EQ(w->btn_Prin->isEnabled(), c.cost && c.sale);
    EXPECT_TRUE(w->btn_Export->isEnabled());
    for (const ReportColumn& col : w->spec().summary->columns)
        if (col.role != ColumnRole::Colour) EXPECT_TRUE(w->cxGrid2->column(col.field)->visible()) << col.field.toStdString();
}

// The profit column needs both rights, since either price could be worked out from it and the
// other. With the cost right alone the gross profit window keeps its cost columns, but the
// shipment cost window shows none of the five.
INSTANTIATE_TEST_SUITE_P(
    Windows, GrossProfitRights,
    ::testing::Values(RightsCase{"TF_Xsmltj", true, true, "gl_cbj gl_zcb gl_dj gl_zje gl_lr"},
                      RightsCase{"TF_Xsmltj", false, true, "gl_dj gl_zje"},
                      RightsCase{"TF_Xsmltj", true, false, "gl_cbj gl_zcb"},
                      RightsCase{"TF_Xsmltj", false, false, ""},
                      RightsCase{"TF_Fhcb", true, true, "gl_cbj gl_zcb gl_dj gl_zje"},
                      RightsCase{"TF_Fhcb", false, true, "gl_dj gl_zje"},
                      RightsCase{"TF_Fhcb", true, false, ""}),
    [](const auto& info) {
        // Drops the leading TF_ and spells out the rights, giving for example Xsmltj_Cost_NoSale,
        // so that each case has a unique test name.
        return std::string(info.param.cls).substr(3) + (info.param.cost ? "_Cost" : "_NoCost") + (info.param.sale ? "_Sale" : "_NoSale");
    });

TEST_F(GrossProfitWindowTest, ClassTreePicksByDoubleClickOrByOneClick)
{
    line({"xs", "XS1", "2024-07-04", 1, 6, 3, "1000001"});
    line({"xs", "XS2", "2024-07-05", 1, 6, 3, "1000002"});
    // Gross profit: a class clicked and left with "退出" does not narrow while the box is empty.
    ReportWindow* w = open(u"TF_Xsmltj"_s);
    w->show();
    w->tsplbClick();
    // Makes the class current without any click signal, so the steps after it decide alone whether
    // the class is picked.
    ASSERT_TRUE(w->DBTreeView->selectByText(u"螺丝"_s));
    // Kept to check later that the bold font is taken back. The pointer is used again after the
    // tree has been reopened, so this relies on the items not being rebuilt in between.
    QTreeWidgetItem* picked = w->DBTreeView->currentItem();
    EXPECT_TRUE(picked->font(0).bold()) << "the current class is drawn bold";
    w->btnExit2Click();
    w->btnSearch2Click();
    EXPECT_EQ(shown(w->cxGrid1, u"gl_djh"_s), u"XS2 XS1");
    w->tsplbClick();
    emit w->DBTreeView->nodeClicked();  // one click does not pick here
    EXPECT_TRUE(w->RzPanel_GClass->isVisible());
    // The double click does three things at once: it closes the panel, writes the class into the
    // box and queries, which leaves the one item of the subclass.
    emit w->DBTreeView->nodeDoubleClicked();
    EXPECT_FALSE(w->RzPanel_GClass->isVisible());
    EXPECT_EQ(w->tsplb->text(), u"螺丝");
    EXPECT_EQ(shown(w->cxGrid1, u"gl_djh"_s), u"XS2");
    w->tsplbClick();
    ASSERT_TRUE(w->DBTreeView->selectByText(u"默认类别"_s));
    EXPECT_FALSE(picked->font(0).bold());
    w->btnOk2Click();
    EXPECT_EQ(shown(w->cxGrid1, u"gl_djh"_s), u"XS2 XS1") << "the class with its subclasses";

    // Shipment cost: one click queries at once, by the class itself.
    ReportWindow* f = open(u"TF_Fhcb"_s);
    f->show();
    f->tsplbClick();
    ASSERT_TRUE(f->DBTreeView->selectByText(u"默认类别"_s));
    emit f->DBTreeView->nodeClicked();
    EXPECT_FALSE(f->RzPanel_GClass->isVisible());
    EXPECT_EQ(f->tsplb->text(), u"默认类别");
    // The same class listed both documents in the gross profit window; here XS2 is missing because
    // its item belongs to the subclass.
    EXPECT_EQ(shown(f->cxGrid1, u"gl_djh"_s), u"XS1");
}

TEST_F(GrossProfitWindowTest, ExportWritesTheChosenViewAsXlsOnlyWithRows)
{
    ReportWindow* w = open(u"TF_Fhcb"_s);
    w->btn_ExportClick();  // no rows: no file dialog (an unscripted one would be recorded)
    goodsA();
    // The rows were added after the window had opened, so choosing the summary is also what loads
    // them. Sale and return net into the single row expected here and in the export.
    w->rHzbClick();
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    // The name is given without an extension; the check below expects the export to have added
    // .xls.
    const QString path = dir->file(u"cost"_s);
    dialogs->queueFile(path);
    w->btn_ExportClick();
    EXPECT_GT(QFileInfo(path + u".xls"_s).size(), 0);
    EXPECT_EQ(w->cxGrid2->exportTable().rows.size(), 1u);
}

TEST_F(GrossProfitWindowTest, PrintLoadsTheChosenViewsTemplate)
{
    for (const char* t : {"fhcbdjb.fr3", "fhcbhzb.fr3", "xsmlhzb.fr3"}) installTemplate(QString::fromLatin1(t));
    goodsA();
    // A requisition has no sales amount but a cost, so it brings a department into the shipment
    // cost pages.
    line({"ly", "LY2407090001", "2024-07-09", 4, 0, 3, "1000001", "100003", "设备部"});
    struct Case {
        const char* cls;
        bool summary;
        QStringList parts;
    };
    const Case cases[] = {
        {"TF_Fhcb", false, {u"发货成本统计"_s, u"XS2407040001"_s, u"LY2407090001"_s, u"设备部"_s}},
        {"TF_Fhcb", true, {u"发货成本汇总表"_s, u"设备部"_s, u"普通客户"_s}},
        {"TF_Xsmltj", true, {u"销售毛利汇总表"_s, u"普通客户"_s, u"默认类别"_s}},
    };
    for (const Case& c : cases) {
        ReportWindow* w = open(QString::fromLatin1(c.cls));
        if (c.summary) w->rHzbClick();
        QString html;
        // Has to be set before the print click: the preview is modal, and this handler runs while
        // it is open and fills html by reference. A failed ASSERT leaves only the lambda, after
        // which html stays empty and the text checks below fail too.
        dialogs->onModal(u"TF_ReportPreview"_s, [this, &html](ui::Form* p) {
            const QString path = dir->file(u"preview.html"_s);
            static_cast<report::PreviewForm*>(p)->exportTo(report::PreviewForm::Export::Html, path);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            html = QString::fromUtf8(file.readAll());
        });
        w->btn_PrinClick();
        for (const QString& part : c.parts) EXPECT_TRUE(html.contains(part)) << c.cls << " " << part.toStdString();
        // Document numbers belong to the line view, so finding one here would mean that the wrong
        // view or template was printed.
        if (c.summary) EXPECT_FALSE(html.contains(u"XS2407040001")) << c.cls;
    }
}

}  // namespace
