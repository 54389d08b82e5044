// Goods maintenance against a set in use by two operators: the owner (admin) changes and deletes
// goods while 李四 has goods picked, a draft and a pending document, before and after a settlement.
// Each action is compared with the set before it, row by row; after each, no row names goods that
// do not exist and the ledger agrees with the documents.

#include "admin/settlement.h"
#include "core/loginstate.h"
#include "core/schemacatalog.h"
#include "masterdata/goodsbatch.h"
#include "masterdata/goodscatalog.h"
#include "masterdata/goodsmodify.h"
#include "reliability/invariants.h"
#include "reports/stocksummary.h"
#include "sales/salespicker.h"
#include "support/goodsopened.h"
#include "support/posting/docfixture.h"

#include "platform/db/query.h"

using namespace jxc;
using namespace jxc::masterdata;

namespace {

const QDate kCutoff(2023, 12, 31);
const QString kToday = QStringLiteral("2024-03-05");

class GoodsMaintenance : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        c().exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn) values ('100002','李四','100001')"));
        for (const char* g : {"C001", "C003", "C004"}) addGoods(QString::fromLatin1(g));
        addGoods(QStringLiteral("C002"), 3.0);
        c().exec(QStringLiteral("update jxc_goods set g_name='商品'||g_sn"));
        // C001: 20 received at 2 in March 2023, 3 sold at 5 in April: 17 at 2 = 34 on hand.
        writeReceipt(QStringLiteral("CJ23030110001"), QStringLiteral("2023-03-01 09:00:00"), {{QStringLiteral("C001"), 20, 2}});
        EXPECT_TRUE(audit(QStringLiteral("CJ23030110001")).isDone());
        writeSale(QStringLiteral("XS23040110001"), QStringLiteral("2023-04-01 10:00:00"), {{QStringLiteral("C001"), 3, 5}});
        EXPECT_TRUE(audit(QStringLiteral("XS23040110001")).isDone());
        // C004: 5 received and 5 sold in 2023, nothing on hand.
        writeReceipt(QStringLiteral("CJ23050110001"), QStringLiteral("2023-05-01 09:00:00"), {{QStringLiteral("C004"), 5, 4}});
        EXPECT_TRUE(audit(QStringLiteral("CJ23050110001")).isDone());
        writeSale(QStringLiteral("XS23060110001"), QStringLiteral("2023-06-01 10:00:00"), {{QStringLiteral("C004"), 5, 6}});
        EXPECT_TRUE(audit(QStringLiteral("XS23060110001")).isDone());
        // 李四: a pending receipt of C002 after the cut-off, a draft sale line of C002 under a number
        // with no header, and C002 x 7 picked for a sale but not confirmed.
        asOperator(QStringLiteral("李四"), [&] {
            writeReceipt(QStringLiteral("CJ24020110001"), QStringLiteral("2024-02-01 09:00:00"), {{QStringLiteral("C002"), 4, 3}}, 0);
            c().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zsl,g_zhxs,a_name) "
                                    "values ('XS24030510009','C002',6,2,12,1,2,1,?)"),
                     {adminName});
            // As the sale's picker stages a row: 7 at 6 = 42.
            c().exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,t_zp,t_ph,g_zhxs,ts_zsl,"
                                    "dw_name,g_sptm,ts_cbj,ts_zcb,ts_cbj2,t_lh,t_khdh,ts_note) "
                                    "values ('C002',6,7,42,1,?,'','',1,7,'个','',0,0,0,'','','')"),
                     {adminName});
        });
        ASSERT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf where g_sn='C002' and a_name='李四'")), 1);
    }

    void TearDown() override
    {
        adminName = QStringLiteral("admin");
        DocTest::TearDown();
    }

    static sales::SaleContext saleEntry() { return {QStringLiteral("xs"), QStringLiteral("XS24030510010"), kToday, QStringLiteral("K1")}; }

    template <typename F>
    void asOperator(const QString& name, F f)
    {
        const QString was = adminName;
        adminName = name;
        f();
        adminName = was;
    }

    static GoodsChange opened(const QString& code) { return test::openedGoods(code); }
    cmd::Outcome save(const GoodsChange& ch)
    {
        return cmd::run([&](const cmd::Answers& a) { return modifyGoods(ch, a); }, test::yesToAll(), {});
    }
    cmd::Outcome remove(const QString& code)
    {
        return cmd::run([&](const cmd::Answers& a) { return deleteGoods(code, a); }, test::yesToAll(), {});
    }
    static cmd::Outcome settle()
    {
        return cmd::run([](const cmd::Answers& a) { return admin::settlePeriod(kCutoff, a); }, test::yesToAll(), {});
    }

    // Every row of every goods-code column, the code column first: the set as the action sees it.
    QStringList codeRows()
    {
        QStringList out;
        for (const ColumnRef& col : goodsCodeColumns()) {
            db::Query q(&c(), {});
            q.open(QStringLiteral("select * from %1 where %2<>'' order by id").arg(col.table, col.column));
            for (q.first(); !q.eof(); q.next()) {
                QStringList row{col.table + QLatin1Char('.') + col.column};
                for (int i = 0; i < q.fieldCount(); ++i) row << q.field(i).asString();
                out << row.join(QLatin1Char('|'));
            }
        }
        return out;
    }
    // Rows of a goods-code column naming goods that do not exist (the add window's draft code "-1"
    // is no goods yet).
    QStringList orphans()
    {
        QStringList out;
        for (const ColumnRef& col : goodsCodeColumns()) {
            const QString found =
                rows(QStringLiteral("select %2 from %1 where %2<>'' and %2<>'-1' and %2 not in (select g_sn from jxc_goods)")
                         .arg(col.table, col.column));
            if (!found.isEmpty()) out << col.table + QLatin1Char('.') + col.column + QStringLiteral(": ") + found;
        }
        return out;
    }
    void expectBooksWhole()
    {
        EXPECT_EQ(orphans().join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(test::invariantFaults(c()).join(QLatin1Char('\n')).toStdString(), "");
    }
    QString ledger(const QString& goods)
    {
        return rows(QStringLiteral("select gl_flag,round(gl_sl,2),round(gl_dj,2),round(gl_zje,2),round(gl_sqsl,2),"
                                   "round(gl_sqje,2),round(gl_kc,2),round(gl_pjjj,2),round(gl_kczje,2),round(gl_zcb,2) "
                                   "from jxc_goodslist where g_sn=? order by gl_kdrq,id"),
                    {goods});
    }
    // The 进销存汇总 row at cost: opening, in, out, closing (quantity/amount) and the difference.
    QString summary(const QString& goods, const QDate& from, const QDate& to)
    {
        reports::StockSummaryInput in;
        in.from = from;
        in.to = to;
        in.atCost = true;
        in.periodOnly = false;
        in.operatorName = adminName;
        EXPECT_TRUE(reports::buildStockSummary(c(), in).isDone());
        const reports::LedgerReportSql q = reports::stockSummarySql(in);
        db::Query r(&c(), QStringLiteral("sums"));
        r.open(q.sql, q.params);
        if (!r.locate(QStringLiteral("g_sn"), goods)) return QStringLiteral("no row");
        auto f = [&](const char* n) { return QString::number(r.field(QString::fromLatin1(n)).asFloat(), 'f', 2); };
        return f("gl_kc") + u'/' + f("gl_kczje") + u' ' + f("rksl") + u'/' + f("rkzje") + u' ' + f("cksl") + u'/' +
               f("ckzje") + u' ' + f("glkc") + u'/' + f("glkczje") + QStringLiteral(" 差额 ") + f("cesl") + u'/' + f("ceje");
    }
};

TEST_F(GoodsMaintenance, CodeChangeCarriesIntoAnotherOperatorsPicksDraftAndPendingDocument)
{
    // Every row naming C002, with the code replaced, is what the set holds after the change.
    QStringList expected = codeRows();
    for (QString& r : expected) r.replace(QStringLiteral("|C002|"), QStringLiteral("|C002X|"));
    GoodsChange ch = opened(QStringLiteral("C002"));
    ch.draft.code = QStringLiteral("C002X");
    const cmd::Outcome o = save(ch);
    ASSERT_TRUE(o.isDone()) << o.message.toStdString();
    const QStringList after = codeRows();
    EXPECT_EQ(after.filter(QStringLiteral("|C002|")), QStringList{});
    // Every row stands as it was under the new code (the goods row itself is rewritten by the save).
    for (const QString& r : expected)
        if (!r.startsWith(QStringLiteral("jxc_goods.")))
            EXPECT_TRUE(after.contains(r)) << r.toStdString();
    // Beside them only the opening row the save adds for goods that had none.
    EXPECT_EQ(after.size(), expected.size() + 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where g_sn='C002X' and gl_flag='qc'")), 1);

    // 李四 confirms his picks: the line shows in his grid and counts once in the amount due.
    asOperator(QStringLiteral("李四"), [&] {
        sales::SalesPickerService picker(saleEntry(), false);
        QString number = saleEntry().number;
        ASSERT_TRUE(picker.confirmStaged(number, kToday).isDone());
        db::Query grid(&c(), {});
        grid.open(picker.draftSql(), picker.draftParams(number));
        double shown = 0;
        int lines = 0;
        for (grid.first(); !grid.eof(); grid.next(), ++lines) {
            EXPECT_EQ(grid.field(QStringLiteral("g_sn")).asString(), u"C002X");
            shown += grid.field(QStringLiteral("ls_zje")).asFloat();
        }
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=?"), {number}), lines);
        EXPECT_DOUBLE_EQ(picker.entryTotal(number), shown);
    });
    // His pending receipt is audited under the new code: 4 at 3 in stock.
    ASSERT_TRUE(audit(QStringLiteral("CJ24020110001")).isDone());
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("C002X")), 4);
    expectBooksWhole();
}

// A delete refused: the refusal in Chinese names what holds the goods, and the set is exactly as
// before.
struct Refusal {
    const char* name;
    const char* goods;
    bool settleFirst;
    const char* extra;  // a statement run first, "" for none
    const char* said;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class GoodsMaintenanceRefusal : public GoodsMaintenance, public ::testing::WithParamInterface<Refusal> {};

TEST_P(GoodsMaintenanceRefusal, LeavesTheSetAsItWas)
{
    const Refusal& k = GetParam();
    if (k.settleFirst) ASSERT_TRUE(settle().isDone());
    for (const QString& sql : QString::fromUtf8(k.extra).split(QLatin1Char(';'), Qt::SkipEmptyParts)) c().exec(sql);
    const test::Checksum before = test::databaseChecksum(c());
    const cmd::Outcome o = remove(QString::fromLatin1(k.goods));
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_EQ(o.message, QString::fromUtf8(k.said));
    EXPECT_EQ(test::checksumDifferences(before, test::databaseChecksum(c())).join(QLatin1Char(',')).toStdString(), "");
    expectBooksWhole();
}

INSTANTIATE_TEST_SUITE_P(
    Deletes, GoodsMaintenanceRefusal,
    ::testing::Values(
        Refusal{"PendingDocumentOfAnotherOperator", "C002", false, "",
                "该商品已发生过业务，单据号：CJ24020110001 不能删除！"},
        Refusal{"DraftOfAnotherOperator", "C002", false, "delete from jxc_jhsp where g_sn='C002'",
                "该商品在操作员 李四 正在录入、还没有保存的单据 XS24030510009 中，不能删除！"},
        Refusal{"PicksOfAnotherOperator", "C002", false,
                "delete from jxc_jhsp where g_sn='C002'; delete from jxc_lsxssp where g_sn='C002'",
                "该商品已被操作员 李四 选中，还没有确定到单据中，不能删除！请先在选择商品的窗口中确定或删除该商品。"},
        // The carried row has no document number: before the settlement the receipt refused it.
        Refusal{"StockCarriedBySettlement", "C001", true, "", "该商品有数据结算结转的库存记录，不能删除！"}),
    [](const auto& info) { return std::string(info.param.name); });

// A delete that goes ahead, alone or in the batch delete: the goods item leaves with every row of
// its code (its opening or carried row, extra unit, barcode, quote, queued label), and every other
// row of the set stays as it was.
struct Removal {
    const char* name;
    const char* goods;
    bool settleFirst;
    const char* extra;  // statements run before the settlement, "" for none
};
void PrintTo(const Removal& r, std::ostream* os) { *os << r.name; }

class GoodsMaintenanceRemoval : public GoodsMaintenance, public ::testing::WithParamInterface<std::tuple<Removal, bool>> {};

TEST_P(GoodsMaintenanceRemoval, TakesTheGoodsWithItsRowsAndNothingElse)
{
    const auto& [k, batch] = GetParam();
    const QString code = QString::fromLatin1(k.goods);
    for (const QString& sql : QString::fromUtf8(k.extra).split(QLatin1Char(';'), Qt::SkipEmptyParts)) c().exec(sql);
    if (k.settleFirst) ASSERT_TRUE(settle().isDone());
    c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs) values (?,'箱',12)"), {code});
    c().exec(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm) values (?,'6900000000077')"), {code});
    c().exec(QStringLiteral("insert into jxc_khbj (g_sn,kh_sn,kb_dj) values (?,'200001',3)"), {code});
    c().exec(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values (?,2)"), {code});
    const QString mark = QLatin1Char('|') + code + QLatin1Char('|');
    QStringList others = codeRows();
    ASSERT_GE(others.filter(mark).size(), 6);  // the goods row, its ledger row and the four above
    others.erase(std::remove_if(others.begin(), others.end(), [&](const QString& r) { return r.contains(mark); }), others.end());

    if (batch) {
        masterdata::BatchDeleteResult r;
        const QList<qint64> ids{count(QStringLiteral("select id from jxc_goods where g_sn=?"), {code})};
        const cmd::Outcome o =
            cmd::run([&](const cmd::Answers& a) { return deleteGoodsBatch(ids, a, &r); }, test::yesToAll(), {});
        ASSERT_TRUE(o.isDone()) << o.message.toStdString();
        EXPECT_EQ(o.message, QStringLiteral("成功删除：1  个商品信息。"));
        EXPECT_EQ(r.notes, QStringList{});
    } else {
        const cmd::Outcome o = remove(code);
        ASSERT_TRUE(o.isDone()) << o.message.toStdString();
    }
    EXPECT_EQ(codeRows(), others);
    expectBooksWhole();
}

INSTANTIATE_TEST_SUITE_P(
    Deletes, GoodsMaintenanceRemoval,
    ::testing::Combine(
        ::testing::Values(
            // An opening stock of 4 at 2 entered in the add window, no document yet.
            Removal{"OpeningStockOnly", "C003", false,
                    "update jxc_goods set g_kc=4,g_pjjj=2,g_hyj=8 where g_sn='C003';"
                    "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_dj,gl_zje,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,"
                    "gl_kczje) values ('qc','','2024-01-10','C003',4,2,8,0,0,4,2,8)"},
            // Received and sold out before the cut-off: the settlement carried 0 at 0.
            Removal{"NothingLeftButCarried", "C004", true, ""},
            // Never stocked, its opening row at 0 carried by the settlement.
            Removal{"NeverStockedButCarried", "C003", true,
                    "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_dj,gl_zje,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,"
                    "gl_kczje) values ('qc','','2023-01-10','C003',0,0,0,0,0,0,0,0)"}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_Batch" : "_Single");
    });

TEST_F(GoodsMaintenance, PicksAreRefusedOneStatementAtATime)
{
    // The delete tests each hold inside its transaction too: a pick made after the question.
    c().exec(QStringLiteral("delete from jxc_jhsp where g_sn='C002'"));
    c().exec(QStringLiteral("delete from jxc_lsxssp where g_sn='C002'"));
    c().exec(QStringLiteral("delete from jxc_tempspxf where g_sn='C002'"));
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return deleteGoods(QStringLiteral("C002"), a); },
                                    [&](const QString&) {
                                        c().exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_sl,ts_dzl,a_name) "
                                                                "values ('C002',1,1,'李四')"));
                                        return true;
                                    },
                                    {});
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='C002'")), 1);
    expectBooksWhole();
}

TEST_F(GoodsMaintenance, AverageChangedAfterASettlementMovesTheCarriedRowWhole)
{
    ASSERT_TRUE(settle().isDone());
    // Carried: 17 at 2 = 34.
    EXPECT_EQ(ledger(QStringLiteral("C001")), QStringLiteral("qc:17:2:34:0:0:17:2:34:0"));
    GoodsChange ch = opened(QStringLiteral("C001"));
    EXPECT_FALSE(ch.stockBoxEnabled);
    ch.draft.average = 3;
    ASSERT_TRUE(save(ch).isDone());
    // 17 at 3 = 51: quantity, price and amount of the carried row together.
    EXPECT_EQ(ledger(QStringLiteral("C001")), QStringLiteral("qc:17:3:51:0:0:17:3:51:0"));
    EXPECT_DOUBLE_EQ(average(QStringLiteral("C001")), 3);

    // A sale of 2 at 5 the same day, entered at the average 3 as its cost: 15 left at 3 = 45,
    // its cost 2 x 3 = 6.
    writeSale(QStringLiteral("XS24030510001"), kToday + QStringLiteral(" 11:00:00"), {{QStringLiteral("C001"), 2, 5, 1, 3}});
    ASSERT_TRUE(audit(QStringLiteral("XS24030510001")).isDone());
    EXPECT_EQ(ledger(QStringLiteral("C001")), QStringLiteral("qc:17:3:51:0:0:17:3:51:0,xs:2:5:10:17:51:15:3:45:6"));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("C001")), 15);
    // 进销存汇总 over the year after the cut-off: opens at 17/51, 2 out at cost 6, closes at 15/45;
    // 51 - 6 - 45 = 0 left over.
    EXPECT_EQ(summary(QStringLiteral("C001"), QDate(2024, 1, 1), QDate(2024, 3, 31)),
              QStringLiteral("17.00/51.00 0.00/0.00 2.00/6.00 15.00/45.00 差额 0.00/0.00"));
    // Over a period holding the cut-off the carried row is an inbound of 17/51: 0 + 51 - 6 - 45 = 0.
    EXPECT_EQ(summary(QStringLiteral("C001"), QDate(2023, 12, 1), QDate(2024, 3, 31)),
              QStringLiteral("0.00/0.00 17.00/51.00 2.00/6.00 15.00/45.00 差额 0.00/0.00"));
    expectBooksWhole();
}

TEST_F(GoodsMaintenance, OpeningStockAfterASettlementIsFrozenAsBeforeIt)
{
    // Before the settlement the audited receipt froze C001's opening stock; after it the carried
    // row stands for the deleted documents and keeps it frozen.
    EXPECT_FALSE(openingStockEditable(QStringLiteral("C001")));
    ASSERT_TRUE(settle().isDone());
    EXPECT_FALSE(openingStockEditable(QStringLiteral("C001")));
    EXPECT_FALSE(openingStockEditable(QStringLiteral("C004")));
    EXPECT_TRUE(openingStockEditable(QStringLiteral("C003")));  // never carried, never used
    const QString carried = ledger(QStringLiteral("C001"));

    // A window opened before the settlement (its box still enabled) saves the rest, not the stock:
    // the carried amount is not rewritten as the preset price x quantity.
    GoodsChange ch = opened(QStringLiteral("C001"));
    ch.stockBoxEnabled = true;
    ch.draft.openingStock = 99;
    ch.draft.purchasePrice = 9;
    ch.draft.name = QStringLiteral("笔");
    ASSERT_TRUE(save(ch).isDone());
    EXPECT_EQ(ledger(QStringLiteral("C001")), carried);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("C001")), 17);
    EXPECT_EQ(text(QStringLiteral("select g_name from jxc_goods where g_sn='C001'")), u"笔");

    // A sale of 2 at 5 the same day at the average 2 as its cost: 15 left at 2 = 30, its cost
    // 2 x 2 = 4; 34 - 4 - 30 = 0.
    writeSale(QStringLiteral("XS24030510001"), kToday + QStringLiteral(" 11:00:00"), {{QStringLiteral("C001"), 2, 5, 1, 2}});
    ASSERT_TRUE(audit(QStringLiteral("XS24030510001")).isDone());
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("C001")), 15);
    EXPECT_EQ(summary(QStringLiteral("C001"), QDate(2024, 1, 1), QDate(2024, 3, 31)),
              QStringLiteral("17.00/34.00 0.00/0.00 2.00/4.00 15.00/30.00 差额 0.00/0.00"));
    expectBooksWhole();
}

}  // namespace
