// The requisition being entered and its pending side, headless: the line editor's writes, the
// picker's staging, the save's header, the copy of a whole purchase receipt, "删除" of a goods
// item's lines, and the pending list's delete, total and change of date. Clock pinned to
// 2024-03-05, operator "admin", 2 decimals.

#include "support/posting/docfixture.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "docframe/pendingservice.h"
#include "stockdocs/requisitionpending.h"
#include "stockdocs/requisitionservice.h"

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

using stockdocs::RequisitionLine;

// The tests share one stock position, G1 at 4.5 and G2 at 5, and most of the expected prices
// follow from these two costs. The entry service and the pending service are separate objects that
// meet only in the database.
class RequisitionServiceTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // In stock by an audited receipt: 10 of G1 at 4.50, 60 of G2 at 5.
        addGoods(QStringLiteral("G1"));
        addGoods(QStringLiteral("G2"));
        c().exec(QStringLiteral("update jxc_goods set dw_name='个' where g_sn in ('G1','G2')"));
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 10, 4.5}, {QStringLiteral("G2"), 60, 5}});
        EXPECT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
        // Unlike the goods, the box is given no cost of its own here, so its price has to come
        // from the piece: 6 x 5 = 30.
        c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm) values ('G2','箱',6,'BOX2')"));
        // The project is held by the service and not passed with each save; it shows up as xm_name
        // in the saved header.
        service.setProject(QStringLiteral("默认项目"));
        csShdj = QStringLiteral("0");
    }
    void TearDown() override
    {
        csShdj.clear();
        DocTest::TearDown();
    }
    static QString today() { return QStringLiteral("2024-03-05"); }
    // Asks for the number afresh each time. The operator's own drafts do not use a number up, so
    // draft(proposal(), ...) followed by save(proposal()) means the same document; once that is
    // saved, the next proposal moves on.
    QString proposal() { return service.proposeNumber(today()); }
    // The lines under the number as "goods unit qty x price = amount zsl base".
    QString lines(const QString& no)
    {
        return rows(QStringLiteral("select g_sn,dw_name,ly_sl,ly_dj,ly_zje,ly_zsl from jxc_bmlysp where gl_djh=? order by id"),
                    {no}, QStringLiteral(" "));
    }
    // Like the window's save with a fixed date and note. The final number may differ from the one
    // passed in and comes back through saved.
    cmd::Outcome save(const QString& no, QString* saved = nullptr, const QString& dept = QStringLiteral("100001"))
    {
        docframe::SaveInput in;
        in.number = no;
        in.date = today();
        in.partnerText = dept.isEmpty() ? QString() : QStringLiteral("默认部门");
        in.partnerCode = dept;
        in.note = QStringLiteral("备注");
        return cmd::run([&](const cmd::Answers& a) { return service.save(in, a, saved); }, yesToAll(), {});
    }
    // Writes a line straight into the table, past the service: factor 1, unit 个, the amount as the
    // unrounded product, and no header. The operator can be chosen, which is how tests let someone
    // else hold a number.
    void draft(const QString& no, const QString& goods, double qty, double price, const QString& op = QStringLiteral("admin"))
    {
        c().exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_zsl,g_zhxs,ly_flag,a_name,dw_name) "
                                "values (?,?,?,?,?,?,1,1,?,'个')"),
                 {no, goods, qty, price, qty * price, qty, op});
    }

    stockdocs::RequisitionService service;
    stockdocs::RequisitionPendingService pending;
};

TEST_F(RequisitionServiceTest, PickedAtCostSavedAndAuditedStockFallsAtCost)
{
    // The picker's editor: 2 of G1 at its cost 4.50.
    const double cost = service.unitCost(QStringLiteral("G1"), today());
    EXPECT_DOUBLE_EQ(cost, 4.5);
    ASSERT_TRUE(service.writeEditorLine({QStringLiteral("bmly_add"), QStringLiteral("G1"), 0, {}, {}, cost, 2, QStringLiteral("个"), {}})
                    .isDone());
    QString no = proposal();
    // Until this call the row exists only in the staging table; afterwards it stands under the
    // number and the staging is empty.
    ASSERT_TRUE(service.confirmStaged(no, today()).isDone());
    EXPECT_EQ(lines(no), QStringLiteral("G1 个 2 4.5 9 2"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 0);

    QString saved;
    ASSERT_TRUE(save(no, &saved).isDone());
    // The total of 9 is the 2 x 4.5 of the one line. Status 0 is a pending document, and ck_sn and
    // u_sn stay empty.
    EXPECT_EQ(rows(QStringLiteral("select ly_zje,xm_name,ly_flag,ly_status,de_sn,ck_sn,u_sn,ly_note from jxc_bmlyd where gl_djh=?"),
                   {saved}),
              QStringLiteral("9:默认项目:1:0:100001:::备注"));
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("增加未审核部门领用单LY24030510001，共1种商品"));

    ASSERT_EQ(audit(saved).status, cmd::Status::Done);
    // In the goods movements the department takes the columns ghs_sn and ghs_name, and the kind is
    // marked ly. The quantity is positive although the goods leave the stock.
    EXPECT_EQ(rows(QStringLiteral("select gl_flag,gl_dj,gl_sl,gl_zje,ghs_sn,ghs_name from jxc_goodslist where gl_djh=?"), {saved}),
              QStringLiteral("ly:4.5:2:9:100001:默认部门"));
    // 10 received less 2 issued; saving alone had not been what the movements recorded, as these
    // checks follow the audit.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 8);
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("部门领用单LY24030510001通过审核，共1种商品"));
}

TEST_F(RequisitionServiceTest, TheHeaderTotalIsTheSumOfTheLinesSavedUnderTheFinalNumber)
{
    // Another operator's drafts hold the proposal: the operator's lines move and the header's total
    // is theirs alone, not the 100 of the other's.
    const QString no = proposal();
    // 10 x 10 = 100 under the very number the operator is about to save.
    draft(no, QStringLiteral("G1"), 10, 10, QStringLiteral("other"));
    draft(no, QStringLiteral("G1"), 2, 4.5);
    draft(no, QStringLiteral("G2"), 1, 5);
    QString saved;
    ASSERT_TRUE(save(no, &saved).isDone());
    // The number was held, so the save drew another. Everything after it has to use saved and not
    // the proposal.
    EXPECT_NE(saved, no);
    // 2 x 4.5 + 1 x 5 = 14, summed over the lines that moved to the new number.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ly_zje from jxc_bmlyd where gl_djh=?"), {saved}), 14);

    // Saving without a department is refused and writes nothing.
    draft(proposal(), QStringLiteral("G1"), 1, 4.5);
    const cmd::Outcome o = save(proposal(), nullptr, QString());
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_EQ(o.message, QStringLiteral("请选择领用部门！"));
}

TEST_F(RequisitionServiceTest, EditorPricesExtraUnitsPerUnitAndRefusesANonPositiveQuantity)
{
    csFzdw = QStringLiteral("1");
    // 5 a piece, 30 a box of 6.
    EXPECT_DOUBLE_EQ(service.unitCost(QStringLiteral("G2"), today(), QStringLiteral("箱")), 30);
    // Naming the goods' own unit gives the plain cost, with no factor applied.
    EXPECT_DOUBLE_EQ(service.unitCost(QStringLiteral("G2"), today(), QStringLiteral("个")), 5);
    QString no = proposal();
    draft(no, QStringLiteral("G2"), 1, 5);
    const qint64 id = lineId(QStringLiteral("jxc_bmlysp"), no);
    // The mode bmly rewrites the line with this id in place, unit included: 3 boxes at 30 are 90,
    // and 3 x 6 = 18 pieces.
    ASSERT_TRUE(service.writeEditorLine({QStringLiteral("bmly"), QStringLiteral("G2"), id, {}, {}, 30, 3, QStringLiteral("箱"), QStringLiteral("n")})
                    .isDone());
    EXPECT_EQ(lines(no), QStringLiteral("G2 箱 3 30 90 18"));
    // The barcode follows the change of unit and is now the box's.
    EXPECT_EQ(text(QStringLiteral("select g_sptm from jxc_bmlysp where id=?"), {id}), QStringLiteral("BOX2"));
    const cmd::Outcome o =
        service.writeEditorLine({QStringLiteral("bmly"), QStringLiteral("G2"), id, {}, {}, 30, 0, QStringLiteral("箱"), {}});
    EXPECT_EQ(o.message, stockdocs::kQtyNotPositiveText);
    // The refused edit has left the line as the previous one wrote it.
    EXPECT_EQ(lines(no), QStringLiteral("G2 箱 3 30 90 18"));
}

struct StockCase {
    const char* name;
    // The stock is counted in base units and the quantity in the line's unit; the factor converts
    // the second into the first before they are compared.
    double stock, qty, factor;
    // Whether stock may go below zero. It turns the refusal into a question.
    bool negative;
    const char* expected;
};

// The function under test is static and takes plain figures, so no document fixture and no
// database are needed.
class EditorStockTest : public ::testing::TestWithParam<StockCase> {};

TEST_P(EditorStockTest, TheLineUnitsBaseQuantityIsTestedAgainstTheStock)
{
    const StockCase& s = GetParam();
    EXPECT_EQ(stockdocs::RequisitionService::editorStockMessage(s.stock, s.qty, s.factor, s.negative),
              QString::fromUtf8(s.expected));
}

// 2 x 12 = 24 exceeds 20, though the bare 2 would not. In the last case 3 x 0.1 comes out as
// slightly more than 0.3 in floating point, so the comparison needs a tolerance or an exact fit
// would be refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorStockTest,
    ::testing::Values(StockCase{"TwoBoxesOf12Against20Refused", 20, 2, 12, false, "库存数量小于销售数量，不能出库！"},
                      StockCase{"TwoBoxesOf12Against20Asked", 20, 2, 12, true, "库存数量小于销售数量，销售后将产生负库存，继续销售吗?"},
                      StockCase{"OneBoxFits", 20, 1, 12, false, ""},
                      StockCase{"ExactlyTheStockFits", 0.3, 3, 0.1, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequisitionServiceTest, TheWholeReceiptIsCopiedAtCostPerLineUnit)
{
    csFzdw = QStringLiteral("1");
    // The fields are goods, quantity, price and factor. The receipt's prices of 33 and 7 differ
    // from the costs of 30 and 4.5, so a copy that took over the receipt's price would show.
    writeReceipt(QStringLiteral("CJ24030410001"), QStringLiteral("2024-03-04"),
                 {{QStringLiteral("G2"), 3, 33, 6}, {QStringLiteral("G1"), 2, 7}, {posting::discountGoods(), 1, -5}});
    c().exec(QStringLiteral("update jxc_jhd set j_note='整单' where gl_djh='CJ24030410001'"));
    // The update also reaches the G2 line of the receipt from SetUp, which does no harm as only
    // the named receipt is copied.
    c().exec(QStringLiteral("update jxc_jhsp set dw_name='箱' where g_sn='G2'"));
    QString no = proposal();
    QString note;
    ASSERT_TRUE(service.copyReceipt(no, today(), QStringLiteral("CJ24030410001"), &note).isDone());
    // 3 boxes of 6 at 5 a piece: 30 a box, 90; 2 of G1 at its cost 4.5. The discount goods stays.
    // The copy keeps each line's unit as the receipt has it.
    EXPECT_EQ(lines(no), QStringLiteral("G2 箱 3 30 90 18,G1  2 4.5 9 2"));
    // Each copied line remembers the receipt it came from in gl_djh2, and the factor of 6 comes
    // along with the unit.
    EXPECT_EQ(rows(QStringLiteral("select distinct gl_djh2,g_zhxs from jxc_bmlysp where g_sn='G2'")), QStringLiteral("CJ24030410001:6"));
    EXPECT_EQ(note, QStringLiteral("整单"));

    QString other = no;
    // An unknown receipt is answered with Nothing and not with a refusal. The note is optional and
    // left out here.
    EXPECT_EQ(service.copyReceipt(other, today(), QStringLiteral("CJ00000000000")).status, cmd::Status::Nothing);
}

TEST_F(RequisitionServiceTest, AMultiAddStagesAtCostAndAnswersTheShortageOnceForAll)
{
    addGoods(QStringLiteral("G3"));
    addGoods(QStringLiteral("G4"));
    // The goods without stock stand between and after the others, so skipping one must not end the
    // batch.
    const QStringList goods{QStringLiteral("G1"), QStringLiteral("G3"), QStringLiteral("G2"), QStringLiteral("G4")};
    int asked = 0;
    // Builds an answerer that counts its calls and checks the question's text. The count is
    // captured by reference to be read later, the answer by value because the parameter is gone
    // once this lambda has returned.
    auto answer = [&](bool yes) {
        return [&asked, yes](const QString& q) {
            ++asked;
            EXPECT_EQ(q, stockdocs::kPickerStockQuestion);
            return yes;
        };
    };
    // Without negative stock: the two without stock are skipped, said once.
    const cmd::Outcome o = service.stageBatch(goods, today(), answer(true));
    ASSERT_TRUE(o.isDone());
    EXPECT_EQ(o.message, stockdocs::kPickerStockText);
    // The answerer would have said yes, but it is never reached: without negative stock there is
    // nothing to decide.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(rows(QStringLiteral("select g_sn,ts_sl,ts_dj,ts_zje,ts_zsl,g_zhxs from jxc_tempspxf order by id")),
              QStringLiteral("G1:1:4.5:4.5:1:1,G2:1:5:5:1:1"));
    // With it: asked once, a Yes stages them too.
    c().exec(QStringLiteral("delete from jxc_tempspxf"));
    // Allows negative stock, so the shortage of G3 and G4 becomes a question.
    csKc = QStringLiteral("1");
    ASSERT_TRUE(service.stageBatch(goods, today(), answer(true)).isDone());
    // Two goods are short and the question is still put once, for the batch as a whole.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 4);
    // More than 300 rows stage nothing.
    QStringList many;
    for (int i = 0; i < 301; ++i) many << QStringLiteral("G1");
    EXPECT_EQ(service.stageBatch(many, today(), answer(true)).message, docframe::kBatchLimitText);
    // The four rows staged before are untouched: an oversized batch neither adds rows nor clears
    // what is there.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 4);
    csKc.clear();
}

TEST_F(RequisitionServiceTest, ScansFindTheGoodsBeforeAFullWidthCommaInTheirUnitAtCost)
{
    csFzdw = QStringLiteral("1");
    c().exec(QStringLiteral("update jxc_goods set g_sptm='6901' where g_sn='G1'"));
    // The same two scans run under both settings: at 1 the second scan raises the first line to 2,
    // at 0 it adds a line of its own.
    for (const bool raise : {true, false}) {
        SCOPED_TRACE(raise);
        // Without this the second round would find the lines of the first and its expectation
        // would fail.
        c().exec(QStringLiteral("delete from jxc_bmlysp"));
        csBarcode = raise ? QStringLiteral("1") : QStringLiteral("0");
        QString no = proposal();
        // The leading blank is dropped as well as the comma and what follows it, leaving 6901.
        ASSERT_TRUE(service.scan(no, today(), QStringLiteral(" 6901，abc")).isDone());
        ASSERT_TRUE(service.scan(no, today(), QStringLiteral("6901")).isDone());
        EXPECT_EQ(lines(no), raise ? QStringLiteral("G1 个 2 4.5 9 2") : QStringLiteral("G1 个 1 4.5 4.5 1,G1 个 1 4.5 4.5 1"));
    }
    // An extra unit's barcode: one box of 6 at 6 x 5.
    QString no = proposal();
    ASSERT_TRUE(service.scan(no, today(), QStringLiteral("BOX2")).isDone());
    // One box costs 6 x 5 = 30 and counts as 6 in the base quantity.
    EXPECT_EQ(rows(QStringLiteral("select dw_name,ly_dj,ly_zsl,g_sptm from jxc_bmlysp where g_sn='G2'")),
              QStringLiteral("箱:30:6:BOX2"));
    EXPECT_EQ(service.scan(no, today(), QStringLiteral("nothing")).message, QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
    csFzdw.clear();
    csBarcode.clear();
}

TEST_F(RequisitionServiceTest, AScanBeyondTheStockIsRefusedOrAsked)
{
    addGoods(QStringLiteral("G3"));
    QString no = proposal();
    // G3 was given no barcode, so the scan finds it by its goods number. It has no stock, and a
    // single piece is already too many.
    const cmd::Outcome refused = service.scan(no, today(), QStringLiteral("G3"));
    EXPECT_EQ(refused.message, QStringLiteral("库存数量小于领用数量，不能出库！"));
    csKc = QStringLiteral("1");
    QStringList asked;
    const cmd::Outcome declined = cmd::run([&](const cmd::Answers& a) { return service.scan(no, today(), QStringLiteral("G3"), a); },
                                           cmd::scriptedAnswerer({false}, &asked), {});
    // A no from the operator is Declined, which callers can tell from the Refused of a broken
    // rule.
    EXPECT_EQ(declined.status, cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{QStringLiteral("库存数量小于领用数量，领用后将产生负库存，继续领用吗?")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlysp")), 0);
    // The earlier no is not remembered: the same scan asks again and writes its line after a yes.
    ASSERT_TRUE(cmd::run([&](const cmd::Answers& a) { return service.scan(no, today(), QStringLiteral("G3"), a); },
                         cmd::scriptedAnswerer({true}), {})
                    .isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlysp where g_sn='G3'")), 1);
    csKc.clear();
}

// Kit K is 3 x A (average 2.346, stock 20) and 1 x B (average 0.80, stock 3) per set.
class RequisitionKitTest : public RequisitionServiceTest {
protected:
    void SetUp() override
    {
        RequisitionServiceTest::SetUp();
        addGoods(QStringLiteral("K"));
        addGoods(QStringLiteral("A"), 2.346, 20.0);
        addGoods(QStringLiteral("B"), 0.8, 3.0);
        c().exec(QStringLiteral("update jxc_goods set g_tssp=1 where g_sn='K'"));
        // Only A gets a barcode, so the component lines show both a filled and an empty g_sptm.
        c().exec(QStringLiteral("update jxc_goods set dw_name='个',g_sptm='A01' where g_sn='A'"));
        c().exec(QStringLiteral("update jxc_goods set dw_name='套' where g_sn='B'"));
        // One set needs 3 of A and 1 of B. With 20 and 3 in stock, B is the component that runs
        // out first, from the fourth set on.
        for (const auto& [part, qty] : {std::pair{"A", 3.0}, std::pair{"B", 1.0}})
            c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('K',?,?)"), {QString::fromLatin1(part), qty});
    }
    // The number goes in by reference because issuing the kit may redraw it. The list holds the
    // scripted answers, and asked collects the questions put.
    cmd::Outcome issue(QString& no, double sets, QList<bool> answers, QStringList* asked = nullptr, const QString& kit = QStringLiteral("K"))
    {
        return cmd::run([&](const cmd::Answers& a) { return service.issueKit(no, today(), kit, sets, a); },
                        cmd::scriptedAnswerer(answers, asked), [](const QString&) {});
    }
};

TEST_F(RequisitionKitTest, FourSetsBecomeComponentLinesAtAverageCostUnderARedrawnNumber)
{
    // Another operator holds the proposal; the operator's own draft has an amount of 3 decimals.
    const QString held = proposal();
    // The amount of 4.567 has more decimals than the 2 in force, so any recalculation of this line
    // on its way to the new number would show.
    draft(held, QStringLiteral("G1"), 1, 4.567);
    draft(held, QStringLiteral("G2"), 1, 5, QStringLiteral("other"));
    QString no = held;
    QStringList asked;
    // B: 4 needed, 3 in stock. No writes nothing and keeps the number.
    EXPECT_EQ(issue(no, 4, {false}, &asked).status, cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{stockdocs::kKitStockQuestion});
    // Declining happens before the number is redrawn, so the caller can simply try again with the
    // same one.
    EXPECT_EQ(no, held);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlysp where g_sn in ('A','B')")), 0);

    ASSERT_TRUE(issue(no, 4, {true}).isDone());
    EXPECT_NE(no, held);
    // A: 12 shown at 2.35, the amount from 2.346: 28.15; B: 4 at 0.80 = 3.20. The draft keeps its
    // amount, unrounded; the other operator's line stays where it was.
    EXPECT_EQ(lines(no), QStringLiteral("G1 个 1 4.567 4.567 1,A 个 12 2.35 28.15 12,B 套 4 0.8 3.2 4"));
    EXPECT_EQ(rows(QStringLiteral("select g_sn,g_zhxs,ly_flag,g_sptm,a_name from jxc_bmlysp where gl_djh=? and g_sn in ('A','B') order by id"),
                   {no}),
              QStringLiteral("A:1:1:A01:admin,B:1:1::admin"));
    // Only the other operator's line remains under the number both had held.
    EXPECT_EQ(lines(held), QStringLiteral("G2 个 1 5 5 1"));
    EXPECT_EQ(stockdocs::RequisitionService::kitNote(QStringLiteral("套件K"), QStringLiteral("4")),
              QStringLiteral("套件K：【数量：4】  配料领用出库。"));
}

TEST_F(RequisitionKitTest, EnoughStockAsksNothingAndOwnTotalsRoundTheAmounts)
{
    // Amounts now take their decimals from totalDecimals, here 1, while prices go on using their
    // own.
    csZjews = QStringLiteral("1");
    // Kept to be put back at the end, as the value is not simply empty by default.
    const QString decimals = totalDecimals;
    totalDecimals = QStringLiteral("1");
    QString no = proposal();
    QStringList asked;
    // 2 sets need 6 of A and 2 of B, both in stock. The empty answer list goes with the check that
    // no question was put.
    ASSERT_TRUE(issue(no, 2, {}, &asked).isDone());
    EXPECT_TRUE(asked.isEmpty());
    // 6 x 2.346 = 14.076; the price keeps the price decimals.
    EXPECT_EQ(lines(no), QStringLiteral("A 个 6 2.35 14.1 6,B 套 2 0.8 1.6 2"));
    // No sets, and a kit without components.
    EXPECT_EQ(issue(no, 0, {}).message, stockdocs::kQtyNotPositiveText);
    // G1 has no components. Issuing it succeeds without writing anything, so the count stays at
    // the two lines from before.
    ASSERT_TRUE(issue(no, 1, {}, nullptr, QStringLiteral("G1")).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlysp")), 2);
    totalDecimals = decimals;
    csZjews.clear();
}

TEST_F(RequisitionServiceTest, DeleteTakesEveryLineOfTheGoodsTheOperatorHolds)
{
    const QString no = proposal();
    draft(no, QStringLiteral("G1"), 1, 4.5);
    draft(no, QStringLiteral("G2"), 1, 5);
    draft(no, QStringLiteral("G1"), 2, 4.5);
    draft(no, QStringLiteral("G1"), 3, 4.5, QStringLiteral("other"));
    ASSERT_TRUE(service.deleteOwnLinesOfGoods(no, QStringLiteral("G1")).isDone());
    // Both G1 lines of the operator go in one call. The operator's G2 and the other operator's G1
    // stay, although they share the number.
    EXPECT_EQ(rows(QStringLiteral("select g_sn,a_name from jxc_bmlysp order by id")), QStringLiteral("G2:admin,G1:other"));
}

TEST_F(RequisitionServiceTest, PendingListTotalsDeleteAndAuditedElsewhere)
{
    const QString no = proposal();
    draft(no, QStringLiteral("G1"), 2, 4.5);
    draft(no, QStringLiteral("G2"), 1, 5);
    QString saved;
    ASSERT_TRUE(save(no, &saved).isDone());
    // Found by its note, with the department's name and the total; not by another text.
    EXPECT_EQ(rowsText(c(), QStringLiteral("select gl_djh,de_name,zje from (") + pending.listSql() + QStringLiteral(") t"),
                       pending.listParams({}, QStringLiteral("备"))),
              saved + QStringLiteral(":默认部门:14"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from (") + pending.listSql() + QStringLiteral(") t"),
                    pending.listParams({}, QStringLiteral("不在"))),
              0);

    // A line's quantity changes: the header's total follows (every operator's lines).
    const qint64 first = lineId(QStringLiteral("jxc_bmlysp"), saved);
    // bmly_modi2 needs the document's number besides the line's id, as the header has to follow: 4
    // x 4.5 + 5 = 23.
    ASSERT_TRUE(service.writeEditorLine({QStringLiteral("bmly_modi2"), QStringLiteral("G1"), first, saved, {}, 4.5, 4, QStringLiteral("个"), {}})
                    .isDone());
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ly_zje from jxc_bmlyd where gl_djh=?"), {saved}), 23);

    // The last line gone takes the header, without a log.
    const qint64 logs = count(QStringLiteral("select count(*) from jxc_log"));
    ASSERT_TRUE(pending.deleteLine(saved, first).isDone());
    const cmd::Outcome last = pending.deleteLine(saved, lineId(QStringLiteral("jxc_bmlysp"), saved));
    // The reason tells the caller that the header went with the last line, so the document is no
    // longer there to be shown.
    EXPECT_EQ(last.reason, docframe::PendingService::kHeaderDeleted);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlyd where gl_djh=?"), {saved}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log")), logs);

    // A whole pending requisition is deleted and logged; an audited one is refused.
    draft(proposal(), QStringLiteral("G1"), 1, 4.5);
    QString second;
    ASSERT_TRUE(save(proposal(), &second).isDone());
    ASSERT_TRUE(pending.deleteDocument(second).isDone());
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")), QStringLiteral("删除部门领用单：") + second);
    draft(proposal(), QStringLiteral("G1"), 1, 4.5);
    QString third;
    ASSERT_TRUE(save(proposal(), &third).isDone());
    ASSERT_EQ(audit(third).status, cmd::Status::Done);
    EXPECT_EQ(pending.deleteDocument(third).message, docframe::kAuditedElsewhereText);
    // The refusal is complete: the audited document still has its line.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlysp where gl_djh=?"), {third}), 1);
}

// From the pending tab's picker: the staged rows join the selected requisition after its lines in
// the order picked, a row left without goods is dropped, the staging is emptied and the header's
// total follows; a requisition audited elsewhere meanwhile takes nothing and the rows stay staged.
TEST_F(RequisitionServiceTest, PickedRowsJoinAPendingRequisitionUnlessAuditedElsewhere)
{
    const QString no = proposal();
    draft(no, QStringLiteral("G1"), 2, 4.5);
    QString saved;
    ASSERT_TRUE(save(no, &saved).isDone());
    // Stages G2 before G1, the reverse of their numbers, so the order of picking can be told from
    // a sorted one. The extra row has no goods and an amount of 9 that must not reach the total.
    auto stage = [&] {
        ASSERT_TRUE(service.stageBatch({QStringLiteral("G2"), QStringLiteral("G1")}, today(), [](const QString&) { return true; }).isDone());
        c().exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_sl,ts_dj,ts_zje,a_name) values ('',1,9,9,'admin')"));
    };
    stage();
    ASSERT_TRUE(service.confirmStagedInto(saved).isDone());
    EXPECT_EQ(lines(saved), QStringLiteral("G1 个 2 4.5 9 2,G2 个 1 5 5 1,G1 个 1 4.5 4.5 1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
    // 9 + 5 + 4.5 = 18.5; the dropped row's 9 is not in it.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ly_zje from jxc_bmlyd where gl_djh=?"), {saved}), 18.5);

    ASSERT_EQ(audit(saved).status, cmd::Status::Done);
    stage();
    EXPECT_EQ(service.confirmStagedInto(saved).message, docframe::kAuditedElsewhereText);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlysp where gl_djh=?"), {saved}), 3);
    // The two picked rows and the one without goods are all still staged, since the refusal comes
    // before the staging is touched.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 3);
}

TEST_F(RequisitionServiceTest, ANewDateTakesTheNextNumberFreeAmongLinesAndHeaders)
{
    const QString no = QStringLiteral("LY24061810003");
    writeRequisition(no, QStringLiteral("2024-06-18"), {{QStringLiteral("G1"), 1, 4.5}});
    // These two lines have no header, yet they occupy 0001 and 0002 of the new date. A search
    // through headers alone would hand out a number already in use.
    draft(QStringLiteral("LY24061210001"), QStringLiteral("G1"), 1, 4.5, QStringLiteral("other"));
    draft(QStringLiteral("LY24061210002"), QStringLiteral("G1"), 1, 4.5, QStringLiteral("other"));
    // The change names the old number and date first, then the new ones. The wanted 0001 is taken,
    // so it is only a starting point for the search.
    docframe::DocumentChange change{no, QStringLiteral("2024-06-18"), QStringLiteral("LY24061210001"), QStringLiteral("2024-06-12"),
                                    QStringLiteral("100002"), QStringLiteral("改"), {}};
    QString moved;
    ASSERT_TRUE(pending.changeDocument(change, &moved).isDone());
    EXPECT_EQ(moved, QStringLiteral("LY24061210003"));
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,ly_rq,de_sn,ly_note from jxc_bmlyd")), QStringLiteral("LY24061210003:2024-06-12:100002:改"));
    // The line moves with its header; the other operator's lines stay under their own numbers.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlysp where gl_djh='LY24061210003'")), 1);

    // Only the note: the number stays.
    docframe::DocumentChange note{moved, QStringLiteral("2024-06-12"), moved, QStringLiteral("2024-06-12"), QStringLiteral("100002"),
                                  QStringLiteral("只改备注"), {}};
    ASSERT_TRUE(pending.changeDocument(note, &moved).isDone());
    // Number and date are the same before and after, so no new number is drawn, although the
    // document's own number is of course in use.
    EXPECT_EQ(moved, QStringLiteral("LY24061210003"));
}

}  // namespace
}  // namespace jxc::test
