// The stock ledger detail: the movements of real audits with their running columns (worked
// figures), the ten movement kinds as one table of cases, the key, class and opening-entry
// options, and the window driven offscreen (the hand-over from the stock query, the rights, the
// cancel of a row's document).

#include "support/posting/docfixture.h"

#include "core/datamodule.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "reports/forms/jxcmx.h"
#include "reports/forms/reportswindows.h"
#include "reports/ledgerdetail.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace jxc;
using namespace jxc::reports;
using namespace Qt::StringLiterals;

namespace {

class LedgerDetailTest : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        showCostPrice = true;
        showSalePrice = true;
        c().exec(u"insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_jm,gc_key) values ('螺丝',2,3,'1000100','LS',3)"_s);
    }
    // A goods item in a class ("1000" 默认类别 or its subclass "1000100").
    void goods(const QString& sn, const QString& cls = u"1000"_s)
    {
        addGoods(sn);
        c().exec(u"update jxc_goods set gc_sn=?,g_name=?,g_jm=? where g_sn=?"_s, {cls, u"名"_s + sn, u"JM"_s + sn, sn});
    }
    // Goods A in July: receipt 20 @ 3 (07-02), sale 5 @ 6 at cost 3 (07-04), customer return 2 @ 6 (07-08).
    void goodsA()
    {
        goods(u"A"_s);
        writeReceipt(u"CJ24070210001"_s, u"2024-07-02"_s, {{u"A"_s, 20, 3}});
        ASSERT_TRUE(audit(u"CJ24070210001"_s).isDone());
        writeSale(u"XS24070410001"_s, u"2024-07-04"_s, {{u"A"_s, 5, 6, 1, 3}});
        ASSERT_TRUE(audit(u"XS24070410001"_s).isDone());
        writeSalesReturn(u"XT24070810001"_s, u"2024-07-08"_s, {{u"A"_s, 2, 6, 1, 3}});
        ASSERT_TRUE(audit(u"XT24070810001"_s).isDone());
    }
    static LedgerReportInput july(const QString& key = {})
    {
        LedgerReportInput in;
        in.from = QDate(2024, 7, 1);
        in.to = QDate(2024, 7, 31);
        in.key = key;
        return in;
    }
    // The detail's rows, each as its fields' values joined by ',', rows joined by "; ".
    QString detail(const LedgerDetailOptions& o, const LedgerReportInput& in, const char* fields)
    {
        QStringList out;
        const LedgerReportSql q = ledgerDetailSql(o, in);
        db::Query r(&c(), u"detail"_s);
        r.open(q.sql, q.params);
        const QStringList names = QString::fromLatin1(fields).split(u',');
        for (r.first(); !r.eof(); r.next()) {
            QStringList row;
            for (const QString& f : names) row << r.field(f).asString();
            out << row.join(u',');
        }
        return out.join(u"; "_s);
    }
};

TEST_F(LedgerDetailTest, WorkedFiguresOfOneItemAtPriceAndAtCost)
{
    goodsA();
    const char* fields = "gl_djh,dnote,gl_sqsl,gl_sqje,rksl,rkdj,rkje,cksl,ckdj,ckje,gl_kc,gl_pjjj,gl_kczje";
    // Receipt: in 20 @ 3 = 60, stock 20 at 3 = 60. Sale: before 20/60, out 5 @ 6 = 30, stock 15 at
    // 3 = 45. Return: before 15/45, in 2 @ 6 = 12, stock 17 at 3 = 51.
    EXPECT_EQ(detail({}, july(), fields),
              u"CJ24070210001,采购入库单,0,0,20,3,60,0,0,0,20,3,60; "
              u"XS24070410001,商品销售单,20,60,0,0,0,5,6,30,15,3,45; "
              u"XT24070810001,顾客退货单,15,45,2,6,12,0,0,0,17,3,51");
    // At cost the sale goes out at 3 (5 × 3 = 15) and the return comes in at 3 (2 × 3 = 6).
    EXPECT_EQ(detail({.atCost = true}, july(), "gl_djh,rksl,rkdj,rkje,cksl,ckdj,ckje"),
              u"CJ24070210001,20,3,60,0,0,0; XS24070410001,0,0,0,5,3,15; XT24070810001,2,3,6,0,0,0");
}

// One ledger row of each kind (written as the postings write them, the internal kinds too) and
// where the detail lists it.
struct KindCase {
    const char* name;
    const char* flag;
    double qty;
    double price;
    bool atCost;
    const char* listed;  // dnote,rksl,rkdj,rkje,cksl,ckdj,ckje; "" when not listed
};

class LedgerDetailKinds : public LedgerDetailTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(LedgerDetailKinds, KindSidesAndSigns)
{
    const KindCase& k = GetParam();
    goods(u"A"_s);
    const qint64 id = addLedger(u"A"_s, u"2024-07-05"_s, QString::fromLatin1(k.flag), k.qty, k.qty * k.price, k.price);
    // The cost side of sales and returns: cost price 4, the cost total signed as the quantity.
    c().exec(u"update jxc_goodslist set gl_djh=?,gl_cbj=4,gl_zcb=?*4 where id=?"_s,
             {QString::fromLatin1(k.flag).toUpper() + u"2407051"_s, k.qty, id});
    EXPECT_EQ(detail({.atCost = k.atCost}, july(), "dnote,rksl,rkdj,rkje,cksl,ckdj,ckje"), QString::fromUtf8(k.listed));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LedgerDetailKinds,
    ::testing::Values(
        KindCase{"Opening", "qc", 5, 2, false, "期初数,5,2,10,0,0,0"},
        KindCase{"OpeningOfNothing", "qc", 0, 2, false, ""},
        KindCase{"Receipt", "cj", 3, 2, false, "采购入库单,3,2,6,0,0,0"},
        KindCase{"PurchaseReturn", "ct", -3, 4, false, "采购退货单,0,0,0,3,4,12"},
        KindCase{"Sale", "xs", 2, 6, false, "商品销售单,0,0,0,2,6,12"},
        KindCase{"SaleAtCost", "xs", 2, 6, true, "商品销售单,0,0,0,2,4,8"},
        KindCase{"NegativeSale", "xs", -2, 6, false, "顾客退货单,2,6,12,0,0,0"},
        KindCase{"NegativeSaleAtCost", "xs", -2, 6, true, "顾客退货单,2,4,8,0,0,0"},
        KindCase{"CustomerReturn", "xt", -1, 6, false, "顾客退货单,1,6,6,0,0,0"},
        KindCase{"CustomerReturnAtCost", "xt", -1, 6, true, "顾客退货单,1,4,4,0,0,0"},
        KindCase{"StockTakeShortfall", "pd", -2, 3, false, "库存盘点单,-2,3,-6,0,0,0"},
        KindCase{"StockTakeAtCostUnchanged", "pd", -2, 3, true, "库存盘点单,-2,3,-6,0,0,0"},
        KindCase{"Production", "sc", 4, 5, false, "生产入库单,4,5,20,0,0,0"},
        KindCase{"ReworkReturn", "st", -1, 5, false, "次品返工单,0,0,0,1,5,5"},
        KindCase{"Requisition", "ly", 4, 3, false, "部门领用单,0,0,0,4,3,12"},
        KindCase{"RequisitionAtCostUnchanged", "ly", 4, 3, true, "部门领用单,0,0,0,4,3,12"},
        KindCase{"RequisitionReturn", "lt", -1, 3, false, "部门退回单,1,3,3,0,0,0"},
        KindCase{"UnknownKind", "zz", 1, 1, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LedgerDetailTest, KeyClassAndPeriodNarrowTheGoods)
{
    goods(u"A"_s);
    goods(u"AB"_s, u"1000100"_s);
    addLedger(u"A"_s, u"2024-07-02"_s, u"cj"_s, 1, 1, 1);
    addLedger(u"AB"_s, u"2024-07-03"_s, u"cj"_s, 1, 1, 1);
    addLedger(u"A"_s, u"2024-06-30"_s, u"cj"_s, 1, 1, 1);               // before the period
    addLedger(u"A"_s, u"2024-07-31 23:59:30"_s, u"cj"_s, 1, 1, 1);      // in its last minute
    addLedger(u"GONE"_s, u"2024-07-03"_s, u"cj"_s, 1, 1, 1);            // a goods item deleted since
    struct Case {
        const char* key;
        bool exact;
        const char* cls;
        const char* listed;
    };
    const Case cases[] = {
        {"", false, "", "A,A,AB"},
        {"A", false, "", "A,A,AB"},
        {"A", true, "", "A,A"},       // the code itself, not the codes containing it
        {"名AB", true, "", "AB"},     // or the name
        {"JMA", true, "", "A,A"},     // or the short code
        {"B", false, "", "AB"},
        {"", false, "1000100", "AB"},
        {"", false, "1000", "A,A,AB"},  // the class with its subclasses
        {"A'%", false, "", ""},         // signs are searched for as typed, never SQL
    };
    for (const Case& k : cases) {
        LedgerReportInput in = july(QString::fromUtf8(k.key));
        in.classCode = QString::fromLatin1(k.cls);
        EXPECT_EQ(detail({.exact = k.exact}, in, "g_sn").replace(u"; "_s, u","_s), QString::fromLatin1(k.listed))
            << k.key << " exact " << k.exact << " class " << k.cls;
    }
}

TEST_F(LedgerDetailTest, OpeningEntriesIgnoreThePeriodAndMayHideZero)
{
    goods(u"A"_s);
    goods(u"B"_s);
    const qint64 a = addLedger(u"A"_s, u"2023-01-01"_s, u"qc"_s, 5, 10, 2);
    c().exec(u"update jxc_goodslist set gl_kc=5,gl_kczje=10,gl_pjjj=2 where id=?"_s, {a});
    addLedger(u"B"_s, u"2024-07-01"_s, u"qc"_s, 0, 0, 0);
    addLedger(u"A"_s, u"2024-07-02"_s, u"cj"_s, 1, 1, 1);  // a movement: not an opening entry
    EXPECT_EQ(detail({.openingOnly = true}, july(), "g_sn,dnote,gl_sqsl,gl_sqje,gl_kc,rksl"),
              u"A,期初数,5,10,5,0; B,期初数,0,0,0,0");
    EXPECT_EQ(detail({.openingOnly = true, .hideZero = true}, july(), "g_sn"), u"A");
    EXPECT_EQ(detail({.exact = true, .openingOnly = true}, july(u"B"_s), "g_sn"), u"B");
}

class LedgerDetailWindow : public LedgerDetailTest {
protected:
    void SetUp() override
    {
        LedgerDetailTest::SetUp();
        registerReportsWindows();
    }
    void TearDown() override
    {
        if (const WindowFactory* f = findWindow(u"TF_Jxcmx"_s)) f->release();
        toJxcmxGoodsSn.clear();
        unChkResult.clear();
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(u"; "_s).toStdString();
        LedgerDetailTest::TearDown();
    }
    TF_Jxcmx* window() { return static_cast<TF_Jxcmx*>(reportWindow(u"TF_Jxcmx"_s)); }
    // The window on all time, as "所有时间" leaves it.
    TF_Jxcmx* allTime()
    {
        TF_Jxcmx* w = window();
        w->FormActivate();
        w->tdate1->setDate(QDate(2000, 1, 1));
        w->tdate2->setDate(QDate(9999, 12, 31));
        w->btnSearch1Click();
        return w;
    }
    static QString shown(const grid::DBGrid* g, const QString& field = u"gl_djh"_s)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) out << g->value(r, field).toString();
        return out.join(u' ');
    }
};

TEST_F(LedgerDetailWindow, HandOverFromTheStockQueryAndBackToTheMainWindowsOpening)
{
    goodsA();
    goods(u"AB"_s);
    addLedger(u"AB"_s, u"2024-07-03"_s, u"cj"_s, 1, 1, 1);
    TF_Jxcmx* w = window();
    toJxcmxGoodsSn = u"A"_s;
    w->setWindowTitle(u"商品库存明细表(名A)"_s);
    w->FormActivate();
    EXPECT_EQ(w->windowTitle(), u"商品库存明细表(名A)");
    EXPECT_EQ(w->tKey->text(), u"A");
    EXPECT_TRUE(w->chkJq->isChecked());
    // The window manager may activate it once more while it is open: it stays on the item.
    w->FormActivate();
    EXPECT_EQ(w->windowTitle(), u"商品库存明细表(名A)");
    EXPECT_EQ(w->tKey->text(), u"A");
    toJxcmxGoodsSn.clear();  // as the stock query does once the window is closed
    w->tdate1->setDate(QDate(2024, 7, 1));
    w->tdate2->setDate(QDate(2024, 7, 31));
    w->btnSearch1Click();
    EXPECT_EQ(shown(w->cxGrid1, u"g_sn"_s), u"A A A") << "the one item, not those whose code contains it";
    EXPECT_EQ(w->cxGrid1->footerText(u"gl_djh"_s), u"记录数：3");
    EXPECT_DOUBLE_EQ(w->cxGrid1->summaryValue(u"rksl"_s), 22);
    EXPECT_DOUBLE_EQ(w->cxGrid1->summaryValue(u"rkje"_s), 72);
    EXPECT_DOUBLE_EQ(w->cxGrid1->summaryValue(u"cksl"_s), 5);
    EXPECT_DOUBLE_EQ(w->cxGrid1->summaryValue(u"ckje"_s), 30);

    w->FormActivate();  // from the main window
    EXPECT_EQ(w->windowTitle(), u"进销存明细表");
    EXPECT_TRUE(w->tKey->text().isEmpty());
    EXPECT_FALSE(w->chkJq->isChecked());
}

TEST_F(LedgerDetailWindow, OptionsRequeryAndTheZeroOptionFollowsTheOpeningOne)
{
    goodsA();
    addLedger(u"A"_s, u"2023-12-31"_s, u"qc"_s, 0, 0, 0);
    TF_Jxcmx* w = allTime();
    EXPECT_EQ(shown(w->cxGrid1, u"dnote"_s), u"采购入库单 商品销售单 顾客退货单");
    EXPECT_FALSE(w->chkZero->isVisibleTo(w));
    w->chkQcjz->click();
    EXPECT_TRUE(w->chkZero->isVisibleTo(w));
    EXPECT_EQ(shown(w->cxGrid1, u"dnote"_s), u"期初数");
    w->chkZero->click();
    EXPECT_EQ(w->cxGrid1->rowCount(), 0);
    w->chkQcjz->click();
    EXPECT_FALSE(w->chkZero->isVisibleTo(w));
    w->chkCbj->click();
    EXPECT_DOUBLE_EQ(w->cxGrid1->summaryValue(u"ckje"_s), 15) << "the sale at cost";
}

// Which price and amount columns and whether "打印" and "按成本价统计" are offered, by the two rights.
struct DetailRightsCase {
    const char* name;
    bool cost;
    bool sale;
    const char* shownFields;
    bool print;
};

class LedgerDetailRights : public LedgerDetailWindow, public ::testing::WithParamInterface<DetailRightsCase> {};

TEST_P(LedgerDetailRights, ColumnsPrintAndCostOption)
{
    const DetailRightsCase& k = GetParam();
    showCostPrice = k.cost;
    showSalePrice = k.sale;
    TF_Jxcmx* w = window();
    w->FormActivate();
    QStringList visible;
    for (const char* f : {"gl_sqje", "rkdj", "rkje", "ckdj", "ckje", "gl_pjjj", "gl_kczje"})
        if (w->cxGrid1->column(QString::fromLatin1(f))->visible()) visible << QString::fromLatin1(f);
    EXPECT_EQ(visible.join(u' '), QString::fromLatin1(k.shownFields));
    EXPECT_EQ(w->btn_Prin->isEnabled(), k.print);
    EXPECT_EQ(w->chkCbj->isVisibleTo(w), k.cost);
}

INSTANTIATE_TEST_SUITE_P(
    Rights, LedgerDetailRights,
    ::testing::Values(DetailRightsCase{"Both", true, true, "gl_sqje rkdj rkje ckdj ckje gl_pjjj gl_kczje", true},
                      DetailRightsCase{"CostOnly", true, false, "gl_sqje rkdj rkje gl_pjjj gl_kczje", false},
                      DetailRightsCase{"SaleOnly", false, true, "ckdj ckje", false},
                      DetailRightsCase{"Neither", false, false, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LedgerDetailWindow, ColourColumnOnlyWhileTheSettingIsOn)
{
    for (const char* setting : {"", "1"}) {
        csYs = QString::fromLatin1(setting);
        TF_Jxcmx* w = window();
        w->FormActivate();
        EXPECT_EQ(w->cxGrid1->column(u"color_name"_s)->visible(), *setting != 0) << "csYs '" << setting << "'";
    }
}

TEST_F(LedgerDetailWindow, CancelByTheRowsNumber)
{
    goodsA();
    TF_Jxcmx* w = allTime();
    ASSERT_EQ(w->cxGrid1->rowCount(), 3);

    // Refused by the routine: its message is shown, the document stays audited and listed.
    adminName = u"li"_s;
    adminRole = u"200003"_s;
    w->cxGrid1->setFocusedRow(0);
    w->btn_UnChkClick();
    EXPECT_EQ(dialogs->lastText(), u"您没有取消审核采购进货单的权限！");
    EXPECT_EQ(shown(w->cxGrid1), u"CJ24070210001 XS24070410001 XT24070810001");

    // Confirmed: the return is pending again and its row leaves the list.
    adminName = u"admin"_s;
    adminRole = u"100001"_s;
    w->cxGrid1->setFocusedRow(2);
    dialogs->queueAnswer(ui::Answer::Yes);
    w->btn_UnChkClick();
    EXPECT_EQ(unChkResult, u"ok");
    EXPECT_EQ(status(u"jxc_xsthd"_s, u"th_status"_s, u"XT24070810001"_s), u"0");
    EXPECT_EQ(shown(w->cxGrid1), u"CJ24070210001 XS24070410001");

    // Declined: nothing changes.
    w->cxGrid1->setFocusedRow(1);
    dialogs->queueAnswer(ui::Answer::No);
    w->btn_UnChkClick();
    EXPECT_TRUE(unChkResult.isEmpty()) << "cleared before the routine runs";
    EXPECT_EQ(shown(w->cxGrid1), u"CJ24070210001 XS24070410001");
}

}  // namespace
