// The batch tools: price levels by class or for all goods, batch delete with its refusal lines and
// side rows, minimum stock as a whole number.

#include "masterdatafixture.h"

#include "masterdata/goodsbatch.h"
#include "masterdata/goodspicture.h"

#include <QDir>
#include <QFile>

using namespace jxc;
using namespace jxc::masterdata;
using namespace Qt::StringLiterals;

namespace {

// Helpers for goods with known prices, shared by the price and stock tests and, through
// BatchDeleteTest, by the delete tests. A test stores its goods, runs a batch tool on them and
// reads single columns back.
class GoodsBatchTest : public test::MasterdataTest {
protected:
    // A goods item of class `classSn` with its preset sales price and third level.
    qint64 priced(const QString& sn, const QString& classSn, double sj, double sj3)
    {
        // The class id gc_cid is 2 for every row, whatever class code is passed. Two goods of
        // different classes therefore differ only in gc_sn.
        c().exec(u"insert into jxc_goods (g_sn,g_name,gc_sn,gc_cid,g_sj,g_sj3) values (?,?,?,2,?,?)"_s,
                 {sn, u"pen-"_s + sn, classSn, sj, sj3});
        return idOf(sn);
    }
    // The helper count returns the first value of the query as an integer, so it serves here to
    // read an id.
    qint64 idOf(const QString& sn) { return count(u"select id from jxc_goods where g_sn=?"_s, {sn}); }
    double price(const QString& sn, const char* column)
    {
        // A column name cannot be a bound parameter, so it is placed in the SQL text. Pass only
        // fixed column names.
        return real(u"select %1 from jxc_goods where g_sn=?"_s.arg(QLatin1String(column)), {sn});
    }
};

TEST_F(GoodsBatchTest, PriceLevelOfTheExactClassOrOfAllGoods)
{
    // The subclass code begins with 1000, so a match by prefix would also catch P2 and turn its
    // third level into 17.
    storeClass(3, 2, u"1000100"_s);
    priced(u"P1"_s, u"1000"_s, 10, 1);
    priced(u"P2"_s, u"1000100"_s, 20, 2);  // in a subclass: not "当前类别"
    int changed = 0;
    // "三级批发价" = "预设售价" × 0.85 for "当前类别".
    ASSERT_TRUE(setPriceLevel(2, 0, 0.85, PriceRange::ExactClass, u"1000"_s, &changed).isDone());
    // Level index 2 writes g_sj3 and base index 0 reads g_sj: 10 x 0.85 = 8.5. P2 keeps its 2.
    EXPECT_DOUBLE_EQ(price(u"P1"_s, "g_sj3"), 8.5);
    EXPECT_DOUBLE_EQ(price(u"P2"_s, "g_sj3"), 2);
    // Compared with a fresh count and not a fixed number, so other goods in the class do not
    // disturb the check.
    EXPECT_EQ(changed, count(u"select count(*) from jxc_goods where gc_sn='1000'"_s));

    // "预设售价" raised by itself × 1.1 over all goods, the built-in one included (0 stays 0).
    ASSERT_TRUE(setPriceLevel(5, 0, 1.1, PriceRange::AllGoods, {}, &changed).isDone());
    // Level index 5 writes g_sj, the very column that base index 0 reads, so 10 becomes 11 and 20
    // becomes 22.
    EXPECT_DOUBLE_EQ(price(u"P1"_s, "g_sj"), 11);
    EXPECT_DOUBLE_EQ(price(u"P2"_s, "g_sj"), 22);
    EXPECT_EQ(changed, count(u"select count(*) from jxc_goods"_s));
    EXPECT_DOUBLE_EQ(price(u"00000000"_s, "g_sj"), 0);
}

TEST_F(GoodsBatchTest, EachBaseReadsItsOwnColumn)
{
    // The position in this array is the base index given to setPriceLevel, so the order must stay
    // the same as the tool's own.
    const char* const bases[] = {"g_sj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_jj", "g_scjj", "g_pjjj"};
    ASSERT_EQ(priceBaseNames().size(), 9);
    ASSERT_EQ(priceLevelNames().size(), 6);
    priced(u"P1"_s, u"1000"_s, 0, 0);
    // All nine columns are filled again in each round because the call overwrites g_sj5, which is
    // itself base 5. Without that, round 5 would read the 15 left by round 4 and give 45 instead
    // of 3 x 6 = 18.
    for (int b = 0; b < 9; ++b) {
        // Every base column holds its own figure 1..9; the fifth level is written from base b.
        for (int i = 0; i < 9; ++i)
            c().exec(u"update jxc_goods set %1=? where g_sn='P1'"_s.arg(QLatin1String(bases[i])), {i + 1});
        ASSERT_TRUE(setPriceLevel(4, b, 3, PriceRange::ExactClass, u"1000"_s).isDone());
        EXPECT_DOUBLE_EQ(price(u"P1"_s, "g_sj5"), 3.0 * (b + 1)) << bases[b];
    }
    // Levels run from 0 to 5 and bases from 0 to 8. The first index past either end changes
    // nothing and is reported as Nothing.
    EXPECT_EQ(setPriceLevel(6, 0, 1, PriceRange::AllGoods, {}).status, cmd::Status::Nothing);
    EXPECT_EQ(setPriceLevel(0, 9, 1, PriceRange::AllGoods, {}).status, cmd::Status::Nothing);
}

// Adds five goods: three that business documents hold, one (20000002) that may go although rows in
// many tables name it, and a kit that contains that one. The tests compare what is left after a
// declined, a completed and a failed batch.
class BatchDeleteTest : public GoodsBatchTest {
protected:
    void SetUp() override
    {
        GoodsBatchTest::SetUp();
        c().exec(u"insert into jxc_goods (g_sn,g_name,gc_sn,gc_cid) values ('20000001','pen-01','1000',2),"
                  "('20000002','Y','1000',2),('20000003','Z','1000',2),('20000004','W','1000',2),"
                  "('20000005','KIT','1000',2)"_s);
        // X: on a purchase line. Z: a sales ledger row. W: a pending stock-take line.
        c().exec(u"insert into jxc_jhsp (gl_djh,g_sn) values ('CJ25030510001','20000001')"_s);
        c().exec(u"insert into jxc_jhd (gl_djh,j_status) values ('CJ25030510001',0)"_s);
        c().exec(u"insert into jxc_goodslist (gl_flag,gl_djh,g_sn) values ('xs','XS25030510002','20000003')"_s);
        c().exec(u"insert into jxc_kcpdsp (gl_djh,g_sn) values ('PD25030510003','20000004')"_s);
        c().exec(u"insert into jxc_kcpd (gl_djh,pd_status) values ('PD25030510003',0)"_s);
        // Y: an opening row, an extra unit and barcode, a quote, a queued label, a kit component.
        c().exec(u"insert into jxc_goodslist (gl_flag,gl_djh,g_sn) values ('qc','','20000002')"_s);
        c().exec(u"insert into jxc_goodsdw (g_sn,dw_name,g_zhxs) values ('20000002','箱',12)"_s);
        c().exec(u"insert into jxc_goodstm (g_sn,g_sptm) values ('20000002','6900000000001')"_s);
        c().exec(u"insert into jxc_khbj (g_sn,kh_sn,kb_dj) values ('20000002','200001',3)"_s);
        c().exec(u"insert into jxc_tm (g_sn,tm_sl) values ('20000002',2)"_s);
        c().exec(u"insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('20000005','20000002',1)"_s);
        // The folder must exist first, since opening a file for writing does not create it. The
        // empty file is closed when f goes out of scope.
        QDir().mkpath(pictureDir());
        QFile f(goodsPicturePath(u"20000002"_s));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The refusal lines are expected in this order. The kit 20000005 is left out on purpose, so it
    // must still be there afterwards.
    QList<qint64> selection()
    {
        return {idOf(u"00000000"_s), idOf(u"20000001"_s), idOf(u"20000002"_s), idOf(u"20000003"_s),
                idOf(u"20000004"_s)};
    }
    // Counts the rows that name 20000002: one kit line and one row in each of six tables, so 7
    // before a delete and 0 after it.
    qint64 rowsOfY()
    {
        qint64 n = count(u"select count(*) from jxc_plxx where g_sn='20000002' or pl_gsn='20000002'"_s);
        for (const char* t : {"jxc_goods", "jxc_goodslist", "jxc_goodsdw", "jxc_goodstm", "jxc_khbj", "jxc_tm"})
            n += count(u"select count(*) from %1 where g_sn='20000002'"_s.arg(QLatin1String(t)));
        return n;
    }
};

TEST_F(BatchDeleteTest, RefusedGoodsAreListedAndTheRestGoWithTheirSideRows)
{
    BatchDeleteResult r;
    QStringList asked;
    const QList<qint64> ids = selection();
    EXPECT_EQ(runWith([&](const cmd::Answers& a) { return deleteGoodsBatch(ids, a, &r); }, {false}, &asked).status,
              cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{kBatchDeleteQuestion});
    // A declined question leaves all seven rows in place, before the same selection is sent again
    // with a yes.
    EXPECT_EQ(rowsOfY(), 7);

    const cmd::Outcome o = runWith([&](const cmd::Answers& a) { return deleteGoodsBatch(ids, a, &r); }, {true});
    ASSERT_TRUE(o.isDone());
    EXPECT_EQ(o.message, u"成功删除：1  个商品信息。");
    // Refused goods do not stop the batch: of five selected, one is deleted and four get a line in
    // notes.
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(r.notes, (QStringList{
                           u"商品编号：00000000 商品名称：优惠商品  为系统内置商品，不能删除！"_s,
                           u"商品编号：20000001 商品名称：pen-01  已发生过业务，单据号：CJ25030510001 不能删除！"_s,
                           u"商品编号：20000003 商品名称：Z  已发生过业务，单据号：XS25030510002 不能删除！"_s,
                           u"商品编号：20000004 商品名称：W  已发生过业务，单据号：PD25030510003 不能删除！"_s,
                       }));
    EXPECT_EQ(rowsOfY(), 0);
    EXPECT_FALSE(QFile::exists(goodsPicturePath(u"20000002"_s)));
    // The four refused goods and the kit remain; the kit has only lost its component line.
    EXPECT_EQ(count(u"select count(*) from jxc_goods where g_sn in ('00000000','20000001','20000003','20000004','20000005')"_s), 5);
}

TEST_F(BatchDeleteTest, FailureKeepsEveryRowAndThePicture)
{
    c().exec(u"insert into jxc_goods (g_sn,g_name,gc_sn,gc_cid) values ('20000006','V','1000',2)"_s);
    // The order matters: 20000002 is deleted first, so its rows are already gone when the second
    // goods row fails. Finding all seven again shows that the batch is one transaction.
    const QList<qint64> ids{idOf(u"20000002"_s), idOf(u"20000006"_s)};
    // The blank after the table name keeps the pattern from matching tables such as jxc_goodsdw.
    failAt(u"delete from jxc_goods "_s, 2);  // the second goods row
    EXPECT_ANY_THROW(runWith([&](const cmd::Answers& a) { return deleteGoodsBatch(ids, a, nullptr); }, {true}));
    // The hook is set on the class and not on one connection, so it has to be cleared here or it
    // would stay in force for later statements.
    db::Connection::setStatementHook({});
    EXPECT_EQ(c().transactionDepth(), 0);
    EXPECT_EQ(rowsOfY(), 7);
    EXPECT_EQ(count(u"select count(*) from jxc_goods where g_sn='20000006'"_s), 1);
    // A removed file cannot be rolled back, so the picture may only go once the rows are sure to
    // be deleted.
    EXPECT_TRUE(QFile::exists(goodsPicturePath(u"20000002"_s)));
}

TEST_F(GoodsBatchTest, MinimumStockIsAWholeNumberRoundedHalfAwayFromZero)
{
    const QList<qint64> ids{priced(u"P1"_s, u"1000"_s, 0, 0), priced(u"P2"_s, u"1000"_s, 0, 0)};
    priced(u"P3"_s, u"1000"_s, 0, 0);
    // Four goods now hold 9: P1, P2, P3 and the built-in one. Only the first two are in the
    // selection.
    c().exec(u"update jxc_goods set g_zdkc=9"_s);
    QStringList asked;
    EXPECT_EQ(runWith([&](const cmd::Answers& a) { return setMinimumStock(ids, 1, a); }, {false}, &asked).status,
              cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{kMinimumStockQuestion});
    EXPECT_EQ(count(u"select count(*) from jxc_goods where g_zdkc=9"_s), 4);

    // The halves decide the rule: 2.5 gives 3 and -2.5 gives -3, where rounding to even would give
    // 2 and -2. Negative figures and zero are accepted.
    const struct {
        double typed;
        int stored;
    } cases[] = {{2.5, 3}, {2.49, 2}, {-2.5, -3}, {0, 0}, {7.0, 7}};
    for (const auto& k : cases) {
        const cmd::Outcome o = runWith([&](const cmd::Answers& a) { return setMinimumStock(ids, k.typed, a); }, {true});
        ASSERT_TRUE(o.isDone());
        EXPECT_EQ(o.message, u"成功修改：2  个商品信息。");
        EXPECT_EQ(count(u"select count(*) from jxc_goods where g_zdkc=?"_s, {k.stored}), 2) << k.typed;
        // Reading the value as text would show a fraction left in the column.
        EXPECT_EQ(text(u"select g_zdkc from jxc_goods where g_sn='P1'"_s), QString::number(k.stored)) << k.typed;
    }
    // Five runs over the selection have not touched the goods item outside it.
    EXPECT_EQ(text(u"select g_zdkc from jxc_goods where g_sn='P3'"_s), u"9");
}

}  // namespace
