// The extra-unit and extra-barcode dialogs' saves in their four modes.

#include "masterdatafixture.h"

#include "masterdata/extraunits.h"

using namespace jxc;
using namespace jxc::masterdata;

namespace {

// Each test starts with two stored goods: G1 with main barcode MAIN, and G2 with OTHERMAIN plus an
// extra barcode TM2 and a unit barcode DW2. A new barcode can therefore clash in three different
// tables. The tests hand a unit or barcode to a save together with one of the two contexts below,
// then read the tables to see what was written.
class ExtraUnitsTest : public test::MasterdataTest {
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        storeGoods(QStringLiteral("G1"), QStringLiteral("MAIN"), QStringLiteral("个"));
        storeGoods(QStringLiteral("G2"), QStringLiteral("OTHERMAIN"), QStringLiteral("个"));
        c().exec(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values ('G2','TM2','')"));
        c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('G2','箱','DW2',6)"));
    }
    // Builds a unit in memory only. The id and the prices are left as ExtraUnit sets them, so a
    // test that edits an existing row has to fill in the id itself.
    ExtraUnit unit(const QString& name, const QString& barcode = {}, double factor = 12)
    {
        ExtraUnit u;
        u.unit = name;
        u.barcode = barcode;
        u.factor = factor;
        return u;
    }
    // Both contexts carry the same base unit and main barcode and differ only in the goods code.
    // The code -1 goes with the draft modes and ends up in the draft row; G1 is a goods item that
    // is already stored.
    const GoodsContext adding{QStringLiteral("个"), QStringLiteral("MAIN"), QStringLiteral("-1")};
    const GoodsContext modifying{QStringLiteral("个"), QStringLiteral("MAIN"), QStringLiteral("G1")};
};

TEST_F(ExtraUnitsTest, UnitRefusalsByMode)
{
    // One draft row (箱, D1) and one stored row of G1 (盒, S1) give the repeat cases something to
    // collide with in each table.
    draftUnit(QStringLiteral("箱"), QStringLiteral("D1"), 6);
    c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('G1','盒','S1',2)"));
    struct Case {
        const char* what;
        ExtraMode mode;
        ExtraUnit u;
        QString message;
    };
    // The message tells which check refused the unit, so each row breaks one rule and keeps its
    // other values acceptable. The base unit 个 is the case where the mode changes the answer: Add
    // says it is the base unit, Add2 says it is a repeat. A unit of one blank counts as empty.
    const std::vector<Case> cases = {
        {"empty unit", ExtraMode::Add, unit(QStringLiteral(" ")), kUnitRequired},
        {"add item", ExtraMode::Add2, unit(QStringLiteral("增加新单位...")), kUnitRequired},
        {"factor 0", ExtraMode::Add, unit(QStringLiteral("包"), {}, 0), kFactorPositive},
        {"factor negative", ExtraMode::Modi2, unit(QStringLiteral("包"), {}, -2), kFactorPositive},
        {"base unit, add window", ExtraMode::Add, unit(QStringLiteral("个")), kUnitIsBaseUnit},
        {"base unit, modify window", ExtraMode::Add2, unit(QStringLiteral("个")), kUnitRepeated},
        {"draft barcode", ExtraMode::Add, unit(QStringLiteral("包"), QStringLiteral("D1")), kBarcodeRepeated},
        {"draft unit", ExtraMode::Add, unit(QStringLiteral("箱")), kUnitRepeated},
        {"stored main barcode", ExtraMode::Add2, unit(QStringLiteral("包"), QStringLiteral("OTHERMAIN")), kBarcodeRepeated},
        {"own main barcode", ExtraMode::Add2, unit(QStringLiteral("包"), QStringLiteral("MAIN")), kBarcodeRepeated},
        {"stored extra barcode", ExtraMode::Add2, unit(QStringLiteral("包"), QStringLiteral("TM2")), kBarcodeRepeated},
        {"stored unit barcode", ExtraMode::Add2, unit(QStringLiteral("包"), QStringLiteral("DW2")), kBarcodeRepeated},
        {"stored unit", ExtraMode::Add2, unit(QStringLiteral("盒")), kUnitRepeated},
    };
    for (const Case& k : cases) {
        // The context has to match the mode: a draft mode is saved under -1, the others under G1.
        const cmd::Outcome o = saveExtraUnit(k.mode, k.u, isDraftMode(k.mode) ? adding : modifying);
        EXPECT_EQ(o.status, cmd::Status::Refused) << k.what;
        EXPECT_EQ(o.message, k.message) << k.what;
    }
    // A refused save must leave no row behind. The one draft is the 箱 from the top of the test;
    // the two stored units are 箱 of G2 and 盒 of G1.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsdwtmp")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsdw")), 2);
    // Another goods item's unit name is no repeat in the modify window.
    EXPECT_TRUE(saveExtraUnit(ExtraMode::Add2, unit(QStringLiteral("箱")), modifying).isDone());
}

// Every save here passes the id of the row being edited. The repeat checks must leave that row
// out, or its own unit name and barcode would be reported as repeats.
TEST_F(ExtraUnitsTest, EditingARowWithoutChangingItIsAccepted)
{
    draftUnit(QStringLiteral("箱"), QStringLiteral("D1"), 6);
    ExtraUnit draft = unit(QStringLiteral("箱"), QStringLiteral("D1"), 8);
    // The id has to be read straight after the insert, since the next insert on this connection
    // would replace it.
    draft.id = c().lastInsertId();
    EXPECT_TRUE(saveExtraUnit(ExtraMode::Modi, draft, adding).isDone());
    // The factor went from 6 to 8, which shows that the row was really written and not just
    // accepted.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_zhxs from jxc_goodsdwtmp where id=?"), {draft.id}), 8);

    c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('G1','盒','S1',2)"));
    ExtraUnit stored = unit(QStringLiteral("盒"), QStringLiteral("S1"), 3);
    stored.id = c().lastInsertId();
    EXPECT_TRUE(saveExtraUnit(ExtraMode::Modi2, stored, modifying).isDone());
    // The second unit follows at once in the modify window's modes.
    EXPECT_EQ(text(QStringLiteral("select dw_name2 from jxc_goods where g_sn='G1'")), u"盒");
    // The factor is copied to the goods row along with the unit name: 3 is the edited value, not
    // the 2 first inserted.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_zhxs from jxc_goods where g_sn='G1'")), 3);

    c().exec(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values ('G1','T1','')"));
    const qint64 tm = c().lastInsertId();
    // Only the note changes, from empty to 大包; the barcode T1 is sent again unchanged.
    EXPECT_TRUE(saveExtraBarcode(ExtraMode::Modi2, tm, QStringLiteral("T1"), QStringLiteral("大包"), modifying).isDone());
    EXPECT_EQ(text(QStringLiteral("select g_tmbz from jxc_goodstm where id=?"), {tm}), u"大包");
}

TEST_F(ExtraUnitsTest, DraftUnitStoresPricesAndOperator)
{
    ExtraUnit u = unit(QStringLiteral("箱"), QStringLiteral(" D9 "), 12);
    // Prices are derived before the save, as base price times factor. The retail price is
    // overwritten afterwards, so the 50 found in the table at the end shows that the save keeps
    // what it is given and does not derive again.
    deriveUnitPrices(u, BasePrices{2.5, 4, {3.5, 3.4, 3.3, 3.2, 3.1}});
    u.retail = 50;
    EXPECT_DOUBLE_EQ(u.purchasePrice, 30);  // 12 x 2.5
    EXPECT_DOUBLE_EQ(u.salePrice, 48);      // 12 x 4
    EXPECT_DOUBLE_EQ(u.levels[4], 37.2);    // 12 x 3.1
    ASSERT_TRUE(saveExtraUnit(ExtraMode::Add, u, adding).isDone());
    db::Query q(&c(), {});
    q.open(QStringLiteral("select * from jxc_goodsdwtmp"));
    ASSERT_EQ(q.recordCount(), 1);
    // The goods code comes from the context, while the operator name is added by the save, as no
    // argument here carries it.
    EXPECT_EQ(q.field(QStringLiteral("g_sn")).asString(), u"-1");
    EXPECT_EQ(q.field(QStringLiteral("a_name")).asString(), u"admin");
    // The barcode was given as " D9 " and is stored without the blanks.
    EXPECT_EQ(q.field(QStringLiteral("g_sptm")).asString(), u"D9");
    // The one purchase price of 30 fills all four of these columns.
    for (const char* col : {"g_jj", "g_scjj", "g_cbj", "g_pjjj"}) EXPECT_DOUBLE_EQ(q.field(QString::fromLatin1(col)).asFloat(), 30);
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("g_lsj")).asFloat(), 50);
}

TEST_F(ExtraUnitsTest, BarcodeRefusalsByMode)
{
    // This draft belongs to bob, while the saves below store their rows under admin, so a draft
    // barcode is taken for everyone.
    draftBarcode(QStringLiteral("D1"), QStringLiteral("bob"));
    c().exec(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values ('G1','T1','')"));
    // The id of G1's own row T1. The Modi2 case passes it, so the refusal there comes from TM2 on
    // G2 and not from the row being edited.
    const qint64 own = c().lastInsertId();
    struct Case {
        const char* what;
        ExtraMode mode;
        qint64 id;
        QString barcode;
        QString message;
    };
    const std::vector<Case> cases = {
        {"empty", ExtraMode::Add, 0, QStringLiteral("  "), kBarcodeRequired},
        {"any operator's draft", ExtraMode::Add, 0, QStringLiteral("D1"), kBarcodeRepeated},
        {"main barcode", ExtraMode::Add2, 0, QStringLiteral("MAIN"), kBarcodeRepeated},
        {"other goods", ExtraMode::Add2, 0, QStringLiteral("OTHERMAIN"), kBarcodeRepeated},
        {"extra unit", ExtraMode::Add2, 0, QStringLiteral("DW2"), kBarcodeRepeated},
        {"extra barcode elsewhere", ExtraMode::Modi2, own, QStringLiteral("TM2"), kBarcodeRepeated},
    };
    for (const Case& k : cases) {
        const cmd::Outcome o =
            saveExtraBarcode(k.mode, k.id, k.barcode, {}, isDraftMode(k.mode) ? adding : modifying);
        EXPECT_EQ(o.status, cmd::Status::Refused) << k.what;
        EXPECT_EQ(o.message, k.message) << k.what;
    }
    // Blanks around both the barcode and the note are cut off before the row is stored.
    EXPECT_TRUE(saveExtraBarcode(ExtraMode::Add, 0, QStringLiteral(" N1 "), QStringLiteral(" 注 "), adding).isDone());
    EXPECT_EQ(text(QStringLiteral("select g_tmbz from jxc_goodstmp where g_sptm='N1' and a_name='admin'")), u"注");
}

TEST_F(ExtraUnitsTest, DeletingAStoredUnitMovesTheSecondUnit)
{
    // Neither unit has a barcode, and both are accepted, so empty barcodes do not count as repeats
    // of each other. The factors 12 and 6 show later which unit the goods row follows.
    for (const char* name : {"A", "B"}) {
        ExtraUnit u = unit(QString::fromLatin1(name), {}, name[0] == 'A' ? 12 : 6);
        ASSERT_TRUE(saveExtraUnit(ExtraMode::Add2, u, modifying).isDone());
    }
    // The unit saved first stays the second unit; adding B does not replace it.
    EXPECT_EQ(text(QStringLiteral("select dw_name2 from jxc_goods where g_sn='G1'")), u"A");
    const qint64 a = text(QStringLiteral("select id from jxc_goodsdw where dw_name='A'")).toLongLong();
    QStringList asked;
    // Answering no must end the call as Declined. The same id is then deleted with a yes, so the
    // row has to survive this first attempt.
    EXPECT_EQ(runWith([a](const cmd::Answers& ans) { return deleteExtraUnit(false, a, ans); }, {false}, &asked).status,
              cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{kDeleteUnitQuestion});
    EXPECT_TRUE(runWith([a](const cmd::Answers& ans) { return deleteExtraUnit(false, a, ans); }, {true}).isDone());
    // With A gone, the goods row takes over the remaining unit, both its name and its factor of 6.
    EXPECT_EQ(text(QStringLiteral("select dw_name2 from jxc_goods where g_sn='G1'")), u"B");
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_zhxs from jxc_goods where g_sn='G1'")), 6);
}

}  // namespace
