// The production receipt and the rework return being entered and pending, headless: the line
// editor's writes, the picker's staging and its confirmation by kind, the barcode box, the save's
// header, the pending side's header amounts and deletions, the query views' signed figures and
// the line import. Clock pinned, operator "admin", 2 decimals.

#include "support/posting/docfixture.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "docframe/goodslookup.h"
#include "docframe/queryviews.h"
#include "stockdocs/productionimport.h"
#include "stockdocs/productionpending.h"
#include "stockdocs/productionquery.h"
#include "stockdocs/productionservice.h"

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

using stockdocs::ProductionLine;
using stockdocs::ProductionService;

// Proposed numbers carry this date as 240612, so the expected SC24061210001 and ST24061210001
// below depend on it.
const QString kDate = QStringLiteral("2024-06-12");

// The tests start from 8 of P1 in stock at an average of 4. The two services share the same tables
// and differ by their flag: false draws SC numbers and writes lines with sign 1, true draws ST
// numbers and writes sign -1. Quantities and amounts on the lines stay positive either way; the
// header and the query views carry the sign in their figures.
class ProductionServiceTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // P1: 8 at 4 received; a box of 6 as its extra unit with its own average 25.
        addGoods(QStringLiteral("P1"));
        c().exec(QStringLiteral("update jxc_goods set dw_name='个',g_sptm='770001' where g_sn='P1'"));
        // The audit that follows turns this receipt into stock and average cost. The quantity of 8
        // matters later: a rework of 9 has to exceed it.
        writeReceipt(QStringLiteral("CJ24061010001"), QStringLiteral("2024-06-10"), {{QStringLiteral("P1"), 8, 4}});
        EXPECT_TRUE(audit(QStringLiteral("CJ24061010001")).isDone());
        // The box's average of 25 deliberately differs from 6 x 4 = 24, so a test can tell the
        // stored figure from one worked out of the piece's average.
        c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_pjjj) values ('P1','箱',6,'BOX1',25)"));
        // With "0" a saved document stays pending. The one test that wants the audit attempted as
        // part of the save sets "1" itself.
        csShdj = QStringLiteral("0");
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT has ended a test early, so a setting switched
        // on by a test is emptied here whichever way it ended.
        csShdj.clear();
        csFzdw.clear();
        csBarcode.clear();
        csCgdj.clear();
        DocTest::TearDown();
    }
    // The lines under the number as "goods unit qty x price = amount base flag".
    QString lines(const QString& no)
    {
        // Columns are joined by the blank passed here and rows by a comma, in the order they were
        // inserted. A line without a unit therefore shows two blanks in a row, as in "P1  2 5 10 2
        // 1".
        return rows(QStringLiteral("select g_sn,dw_name,sc_sl,sc_dj,sc_zje,sc_zsl,sc_flag from jxc_scrksp where gl_djh=? order by id"),
                    {no}, QStringLiteral(" "));
    }
    // Saves with a fixed date and note and answers yes to whatever the save asks. An empty dept
    // leaves both the department's text and its code empty, which is the case the save refuses.
    cmd::Outcome save(ProductionService& s, const QString& no, QString* saved = nullptr, const QString& dept = QStringLiteral("100002"))
    {
        docframe::SaveInput in;
        in.number = no;
        in.date = kDate;
        in.partnerText = dept.isEmpty() ? QString() : QStringLiteral("生产部");
        in.partnerCode = dept;
        in.note = QStringLiteral("备注");
        return cmd::run([&](const cmd::Answers& a) { return s.save(in, a, saved); }, yesToAll(), {});
    }
    // The mode decides where the line goes: scrk_add stages a new row, scrk changes a line still
    // being entered by its id, and scrk_modi2 changes a line of the pending document named by
    // number. The line is local, so a number the service writes back into it is lost; a test that
    // needs it builds its own ProductionLine.
    cmd::Outcome edit(ProductionService& s, const QString& mode, qint64 id, double qty, double price, const QString& unit = QStringLiteral("个"),
                      const QString& number = {})
    {
        ProductionLine l{mode, QStringLiteral("P1"), id, number, kDate, price, qty, unit, QStringLiteral("说明")};
        return s.writeEditorLine(l);
    }

    ProductionService receipt{false};
    ProductionService rework{true};
};

TEST_F(ProductionServiceTest, ThePickerWritesTheWindowsSignUnderItsPrefixOrIntoThePendingDocument)
{
    // Staged by the picker at the average (4) with quantity 1, twice: no duplicate test.
    ASSERT_TRUE(rework.stageBatch({QStringLiteral("P1"), QStringLiteral("P1")}).isDone());
    // Each row is 1 x 4 = 4. Two separate rows, not one with quantity 2, show that picking the
    // same goods again does not merge.
    EXPECT_EQ(rows(QStringLiteral("select ts_dj,ts_sl,ts_zje,ts_dzl from jxc_tempspxf order by id")), QStringLiteral("4:1:4:1,4:1:4:1"));
    QString st = rework.proposeNumber(kDate);
    EXPECT_EQ(st, QStringLiteral("ST24061210001"));
    ASSERT_TRUE(rework.confirmStaged(st, kDate).isDone());
    // Confirming moves both staged rows under the number and gives them the service's sign in
    // sc_flag; the amount of 4 itself stays positive.
    EXPECT_EQ(lines(st), QStringLiteral("P1 个 1 4 4 1 -1,P1 个 1 4 4 1 -1"));

    // From the production pending tab: under the selected number with sign 1, the header following.
    writeProductionReceipt(QStringLiteral("SC24061210001"), kDate, {{QStringLiteral("P1"), 2, 5}});
    ASSERT_TRUE(receipt.stageBatch({QStringLiteral("P1")}).isDone());
    ASSERT_TRUE(receipt.confirmStagedInto(QStringLiteral("SC24061210001")).isDone());
    // The line that was already there comes first and has no unit, because the helper writes none;
    // the picked one follows with the goods' own unit.
    EXPECT_EQ(lines(QStringLiteral("SC24061210001")), QStringLiteral("P1  2 5 10 2 1,P1 个 1 4 4 1 1"));
    // 2 x 5 = 10 from the first line and 1 x 4 from the picked one give 14, written to both header
    // amounts.
    EXPECT_EQ(rows(QStringLiteral("select sc_yfje,sc_sfje from jxc_scrkd where gl_djh='SC24061210001'")), QStringLiteral("14:14"));

    QStringList many;
    for (int i = 0; i < 301; ++i) many << QStringLiteral("P1");
    // 301 is one more than the limit allows, so the whole batch is turned down with the message.
    EXPECT_EQ(receipt.stageBatch(many).message, QStringLiteral("批量添加不能超过300行！"));
}

TEST_F(ProductionServiceTest, TheEditorWritesByModeRefusesNoQuantityAndNeverChangesTheSign)
{
    // Set because this test works in a second unit, the box of 6.
    csFzdw = QStringLiteral("1");
    EXPECT_EQ(edit(receipt, QStringLiteral("scrk_add"), 0, 0, 4).message, QStringLiteral("数量不能为0或负数，重新输入！"));
    // The refusal comes before anything is staged, so no row with quantity 0 is left for a later
    // confirmation to pick up.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
    // A second unit: its factor and base quantity; the price is rounded to the money decimals.
    ASSERT_TRUE(edit(receipt, QStringLiteral("scrk_add"), 0, 2, 25.004, QStringLiteral("箱")).isDone());
    // 25.004 becomes 25 before the amount is taken: 2 x 25 = 50, where 2 x 25.004 = 50.008 would
    // have rounded to 50.01. The base quantity is 2 x 6 = 12, the barcode is the box's own, and
    // the line's note ends up in t_ph.
    EXPECT_EQ(rows(QStringLiteral("select dw_name,ts_sl,ts_dj,ts_zje,ts_zsl,g_zhxs,g_sptm,t_ph from jxc_tempspxf")),
              QStringLiteral("箱:2:25:50:12:6:BOX1:说明"));
    // The box answers its stored 25 and not 24. Called without a unit, as on the next line, the
    // function answers the average of the goods itself.
    EXPECT_DOUBLE_EQ(ProductionService::unitAverage(QStringLiteral("P1"), QStringLiteral("箱")), 25);
    EXPECT_DOUBLE_EQ(ProductionService::unitAverage(QStringLiteral("P1")), 4);

    // A new goods item's line goes to the entry's number, redrawn when another operator holds it.
    c().exec(QStringLiteral("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_flag,a_name) values ('SC24061210001','P1',1,1,'other')"));
    ProductionLine fresh{QStringLiteral("scrk_new"), QStringLiteral("P1"), 0, QStringLiteral("SC24061210001"), kDate, 4, 3, QStringLiteral("个"), {}};
    ASSERT_TRUE(receipt.writeEditorLine(fresh).isDone());
    // The redrawn number is written back into the line passed in. A caller must go on with this
    // value, as the number it started with belongs to the other operator.
    EXPECT_EQ(fresh.number, QStringLiteral("SC24061210002"));
    EXPECT_EQ(lines(fresh.number), QStringLiteral("P1 个 3 4 12 3 1"));

    // A rework's entry line changed by the editor keeps its sign.
    writeReworkReturn(QStringLiteral("ST24061210001"), kDate, {{QStringLiteral("P1"), 1, 4}});
    // The helper writes a header as well. Without it the line is one still being entered, which is
    // what the mode scrk works on.
    c().exec(QStringLiteral("delete from jxc_scrkd where gl_djh='ST24061210001'"));
    ASSERT_TRUE(edit(rework, QStringLiteral("scrk"), lineId(QStringLiteral("jxc_scrksp"), QStringLiteral("ST24061210001")), 5, 4.6).isDone());
    // The line is found by its id alone, no number being passed: 5 x 4.6 = 23 replaces the old
    // amount while the sign stays -1.
    EXPECT_EQ(lines(QStringLiteral("ST24061210001")), QStringLiteral("P1 个 5 4.6 23 5 -1"));

    // A pending rework another operator made: its line keeps its maker's name; the header's
    // negative total follows.
    writeReworkReturn(QStringLiteral("ST24061210002"), kDate, {{QStringLiteral("P1"), 1, 4}});
    // Line and header are both given to another operator, so the edit below is made by someone who
    // is not the document's maker.
    c().exec(QStringLiteral("update jxc_scrksp set a_name='other' where gl_djh='ST24061210002'"));
    c().exec(QStringLiteral("update jxc_scrkd set a_name='other' where gl_djh='ST24061210002'"));
    ASSERT_TRUE(edit(rework, QStringLiteral("scrk_modi2"), lineId(QStringLiteral("jxc_scrksp"), QStringLiteral("ST24061210002")), 2, 4.5,
                     QStringLiteral("个"), QStringLiteral("ST24061210002"))
                    .isDone());
    // The line's amount is the positive 2 x 4.5 = 9; only the header check that follows shows it
    // as -9.
    EXPECT_EQ(rows(QStringLiteral("select a_name,sc_flag,sc_zje from jxc_scrksp where gl_djh='ST24061210002'")), QStringLiteral("other:-1:9"));
    EXPECT_EQ(rows(QStringLiteral("select sc_yfje,sc_sfje from jxc_scrkd where gl_djh='ST24061210002'")), QStringLiteral("-9:-9"));
}

TEST_F(ProductionServiceTest, ScansRaiseTheLineAtTheUnitsCostWithTheirOwnTotals)
{
    // P3 at 7.125 with barcode 770003; its pack 包 of 4 at 28.5 with barcode 770004.
    usePostingSettings({.ownTotals = true});
    csFzdw = QStringLiteral("1");
    // With this setting at 1 a repeated scan raises the quantity of the line already there, which
    // is why two scans of 770003 end as one line of 2.
    csBarcode = QStringLiteral("1");
    addGoods(QStringLiteral("P3"), 7.125);
    c().exec(QStringLiteral("update jxc_goods set dw_name='个',g_sptm='770003' where g_sn='P3'"));
    c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_pjjj) values ('P3','包',4,'770004',28.5)"));
    QString no = receipt.proposeNumber(kDate);
    // The third code carries text after a full-width comma, which the scan drops before looking
    // the code up. That comma is not ASCII, so the codes have to be read as UTF-8.
    for (const char* code : {"770003", "770003", "770004，x"}) ASSERT_TRUE(receipt.scan(no, kDate, QString::fromUtf8(code)).isDone());
    // 2 at 7.13 = 14.26; 1 包 (4) at 28.50.
    EXPECT_EQ(lines(no), QStringLiteral("P3 个 2 7.13 14.26 2 1,P3 包 1 28.5 28.5 4 1"));
    // 14.26 + 28.5 = 42.76, the sum of the amounts as stored on the lines.
    EXPECT_DOUBLE_EQ(ProductionService::linesTotal(no), 42.76);
    EXPECT_EQ(receipt.scan(no, kDate, QStringLiteral("nothing")).message, docframe::kBarcodeNotFound);
}

TEST_F(ProductionServiceTest, TheSaveWritesTheSignedTotalAndTheKindsLog)
{
    QString no = receipt.proposeNumber(kDate);
    // Nothing stands under the number yet, and a document without lines is refused even though its
    // department is given.
    EXPECT_EQ(save(receipt, no).message, QStringLiteral("单据中没有业务发生，不能保存！"));
    ASSERT_TRUE(edit(receipt, QStringLiteral("scrk_add"), 0, 12, 5).isDone());
    // The editor has only staged its row so far. It counts for the save once the confirmation has
    // put it under the number.
    ASSERT_TRUE(receipt.confirmStaged(no, kDate).isDone());
    // The refusal leaves the lines where they are: the next save under the same number succeeds
    // without entering them again.
    EXPECT_EQ(save(receipt, no, nullptr, {}).message, QStringLiteral("请选择生产部门！"));
    QString saved;
    ASSERT_TRUE(save(receipt, no, &saved).isDone());
    // 12 x 5 = 60 goes into both amounts with sign 1 and status 0. The department is held in
    // de_sn, while ghs_sn stays empty.
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,de_sn,sc_rq,sc_flag,sc_yfje,sc_sfje,sc_status,ghs_sn,sc_note from jxc_scrkd")),
              QStringLiteral("SC24061210001:100002:2024-06-12:1:60:60:0::备注"));
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("增加未审核生产入库单SC24061210001，共1种商品"));

    QString st = rework.proposeNumber(kDate);
    ASSERT_TRUE(edit(rework, QStringLiteral("scrk_add"), 0, 5, 4.6).isDone());
    ASSERT_TRUE(rework.confirmStaged(st, kDate).isDone());
    ASSERT_TRUE(save(rework, st).isDone());
    // 5 x 4.6 = 23 is saved as -23 in both amounts, so sums over headers of both kinds need no
    // look at sc_flag.
    EXPECT_EQ(rows(QStringLiteral("select sc_flag,sc_yfje,sc_sfje,ghs_sn from jxc_scrkd where gl_djh=?"), {st}), QStringLiteral("-1:-23:-23:"));
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("增加次品返工商品ST24061210001，共1种商品"));
}

TEST_F(ProductionServiceTest, AReworkAuditedOnSaveOverTheStockStaysSavedAndPending)
{
    // Now the save goes on to audit the document it has just written.
    csShdj = QStringLiteral("1");
    QString st = rework.proposeNumber(kDate);
    // 9 against the 8 in stock: enough to save, too much to audit.
    ASSERT_TRUE(edit(rework, QStringLiteral("scrk_add"), 0, 9, 4).isDone());
    ASSERT_TRUE(rework.confirmStaged(st, kDate).isDone());
    const cmd::Outcome o = save(rework, st);
    ASSERT_TRUE(o.isDone());
    // The outcome is Done and still carries a message. Done speaks for the save, the text for the
    // audit that did not go through, so a caller must not read a message as a failed save.
    EXPECT_EQ(o.message, QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“P1”：不能退货！"));
    EXPECT_EQ(status(QStringLiteral("jxc_scrkd"), QStringLiteral("sc_status"), st), QStringLiteral("0"));
    // The failed audit leaves no trace in the stock: still 8, with the document pending under its
    // number.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("P1")), 8);
}

TEST_F(ProductionServiceTest, PendingDeletionsAndTheQueryViewsSignedFigures)
{
    stockdocs::ProductionPendingService pending{true};
    // Two equal lines of 4 each give a header of -8. Being alike in goods, quantity and price,
    // they can only be told apart by id.
    writeReworkReturn(QStringLiteral("ST24061210001"), kDate, {{QStringLiteral("P1"), 1, 4}, {QStringLiteral("P1"), 1, 4}});
    const qint64 before = count(QStringLiteral("select count(*) from jxc_log"));
    // Deleting one line: the header's negative total follows; the last line takes the header along
    // without a log.
    ASSERT_TRUE(pending.deleteLine(QStringLiteral("ST24061210001"), lineId(QStringLiteral("jxc_scrksp"), QStringLiteral("ST24061210001"))).isDone());
    // One of the two lines is left, so the header goes from -8 to -4.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select sc_yfje from jxc_scrkd where gl_djh='ST24061210001'")), -4);
    // The line's id is looked up anew, since the first one was deleted with its line.
    ASSERT_TRUE(pending.deleteLine(QStringLiteral("ST24061210001"), lineId(QStringLiteral("jxc_scrksp"), QStringLiteral("ST24061210001"))).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_scrkd")), 0);
    // Neither line deletion wrote a log entry, not even the one that removed the header. Deleting
    // the document whole, below, does.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log")), before);
    // The document deleted whole is logged by its kind.
    writeReworkReturn(QStringLiteral("ST24061210002"), kDate, {{QStringLiteral("P1"), 1, 4}});
    ASSERT_TRUE(pending.deleteDocument(QStringLiteral("ST24061210002")).isDone());
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")), QStringLiteral("删除生产退库单：ST24061210002"));

    // The pending list holds its kind only; the query's document view signs the rework.
    writeProductionReceipt(QStringLiteral("SC24061210001"), kDate, {{QStringLiteral("P1"), 12, 5}});
    writeReworkReturn(QStringLiteral("ST24061310001"), QStringLiteral("2024-06-13"), {{QStringLiteral("P1"), 5, 4.6}});
    // A production receipt is pending at the same time, so a count of 1 shows the list keeping to
    // the rework kind.
    EXPECT_EQ(count(QStringLiteral("select count(*) from (") + pending.listSql() + QStringLiteral(") x"), pending.listParams({}, {})), 1);
    ASSERT_TRUE(audit(QStringLiteral("SC24061210001")).isDone());
    ASSERT_TRUE(audit(QStringLiteral("ST24061310001")).isDone());
    // The upper bound carries its time, so documents of the last day still fall into the range.
    const docframe::QueryFilter f{QStringLiteral("2024-06-01"), QStringLiteral("2024-06-30 23:59:59"), {}};
    stockdocs::ProductionQuery query{true};
    const docframe::QuerySql d = query.list(docframe::QueryView::Documents, f);
    // 5 x 4.6 = 23 appears as -5 and -23, negative here although the rework's lines are stored
    // with positive figures.
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,zsl,zje,scnote,de_name from (") + d.sql + QStringLiteral(") x"), d.params),
              QStringLiteral("ST24061310001:-5:-23:退库单:默认部门"));
    const docframe::QuerySql g = query.list(docframe::QueryView::GoodsTotals, f);
    EXPECT_EQ(rows(QStringLiteral("select g_sn,zsl,zje from (") + g.sql + QStringLiteral(") x"), g.params), QStringLiteral("P1:-5:-23"));
    const docframe::QuerySql l = query.list(docframe::QueryView::Lines, f);
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,gl_sl,gl_zje from (") + l.sql + QStringLiteral(") x"), l.params),
              QStringLiteral("ST24061310001:-5:-23"));
    // The same view built for the other kind gives positive figures, 12 x 5 = 60. The receipt from
    // SetUp lies in the date range too and appears in neither kind's list.
    const docframe::QuerySql r = stockdocs::ProductionQuery{false}.list(docframe::QueryView::Documents, f);
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,zsl,zje,scnote from (") + r.sql + QStringLiteral(") x"), r.params),
              QStringLiteral("SC24061210001:12:60:入库单"));
}

// The price of a row whose price cell is 0, by the purchase price setting.
struct PriceCase {
    const char* name;
    // The value given to csCgdj: "0" takes the average, "1" the last price and "2" the preset
    // price.
    const char* rule;
    double price;
};

// Built on the service fixture so that each case gets a fresh P1 with its average of 4, the figure
// the first case expects.
class ProductionImportPrices : public ProductionServiceTest, public testing::WithParamInterface<PriceCase> {};

TEST_P(ProductionImportPrices, AZeroPriceTakesTheSettingsPrice)
{
    // Average 4 (the receipt), last price 6, preset price 7.
    c().exec(QStringLiteral("update jxc_goods set g_scjj=6,g_jj=7 where g_sn='P1'"));
    csCgdj = QString::fromLatin1(GetParam().rule);
    // The import works for the kind of the service it is given. A row's cells are code, name,
    // price, quantity and note, and the document has to be set before rows are staged.
    stockdocs::ProductionLineImport import{receipt};
    import.setDocument(QStringLiteral("SC24061210001"), kDate);
    import.stage({{QStringLiteral("P1"), QStringLiteral("P1"), QStringLiteral("0"), QStringLiteral("2"), {}}});
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ts_dj from jxc_tempspxf")), GetParam().price);
}

// The three prices 4, 6 and 7 all differ, so a setting that picked the wrong source could not pass
// by chance.
INSTANTIATE_TEST_SUITE_P(Cases, ProductionImportPrices,
                         testing::Values(PriceCase{"Average", "0", 4}, PriceCase{"LastPrice", "1", 6}, PriceCase{"PresetPrice", "2", 7}),
                         [](const testing::TestParamInfo<PriceCase>& i) { return std::string(i.param.name); });

// One row of the production import and its verdict, the later rule overriding the earlier.
struct ProductionRowCase {
    const char* name;
    const char* code;
    const char* goodsName;
    const char* price;
    const char* qty;
    // The text expected in ts_note. It is Chinese, as some of the cells are, so the test reads
    // these strings as UTF-8.
    const char* verdict;
};

class ProductionImportRows : public ProductionServiceTest, public testing::WithParamInterface<ProductionRowCase> {};

TEST_P(ProductionImportRows, EachRowSaysItsOwnFault)
{
    const ProductionRowCase& r = GetParam();
    stockdocs::ProductionLineImport import{receipt};
    import.setDocument(QStringLiteral("SC24061210001"), kDate);
    import.stage({{QString::fromUtf8(r.code), QString::fromUtf8(r.goodsName), QString::fromUtf8(r.price), QString::fromUtf8(r.qty), {}}});
    // One row is staged per case, so the single note found is that row's verdict.
    EXPECT_EQ(text(QStringLiteral("select ts_note from jxc_tempspxf where a_name='admin'")), QString::fromUtf8(r.verdict));
}

// Where a row has two faults, the case fixes which one is told: an empty quantity wins over an
// unknown code, and a negative price over a wrong name. An empty quantity and a zero one have
// different texts, while an empty price is no fault at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProductionImportRows,
    testing::Values(ProductionRowCase{"Correct", "P1", "P1", "5", "2", "可顺利导入"},
                    ProductionRowCase{"OtherName", "P1", "别名", "5", "2", "商品名称和编号不一致"},
                    ProductionRowCase{"UnknownCode", "NONE", "NONE", "5", "2", "商品不存在"},
                    ProductionRowCase{"EmptyQuantity", "P1", "P1", "5", "", "数量不能为空"},
                    ProductionRowCase{"UnknownCodeEmptyQuantity", "NONE", "NONE", "5", "", "数量不能为空"},
                    ProductionRowCase{"ZeroQuantity", "P1", "P1", "5", "0", "数量不能为零或负数"},
                    ProductionRowCase{"NegativeQuantity", "P1", "P1", "5", "-2", "数量不能为零或负数"},
                    ProductionRowCase{"QuantityNotANumber", "P1", "P1", "5", "abc", "数量不是有效数字"},
                    ProductionRowCase{"EmptyPriceIsTheDefault", "P1", "P1", "", "2", "可顺利导入"},
                    // No goods come in below nothing: a negative price is refused, not made the default.
                    ProductionRowCase{"NegativePrice", "P1", "P1", "-5", "2", "单价不能为负数"},
                    ProductionRowCase{"NegativeCent", "P1", "P1", "-0.01", "2", "单价不能为负数"},
                    ProductionRowCase{"NegativePriceOtherName", "P1", "别名", "-5", "2", "单价不能为负数"}),
    [](const testing::TestParamInfo<ProductionRowCase>& i) { return std::string(i.param.name); });

TEST_F(ProductionServiceTest, ImportRowsHaveTheirVerdictAndTheGoodOnesBecomeReceiptLines)
{
    addGoods(QStringLiteral("P2"));
    c().exec(QStringLiteral("update jxc_goods set dw_name='件' where g_sn='P2'"));
    stockdocs::ProductionLineImport import{receipt};
    import.setDocument(QStringLiteral("SC24061210001"), kDate);
    // The document is set but nothing has been staged, which is refused before any line is
    // written.
    EXPECT_EQ(import.importRows().message, QStringLiteral("模板中没有数据，不能进行导入操作！"));
    // 70 characters that take three bytes each in UTF-8. The check at the end expects 64 of them
    // to be kept, so the limit counts characters and not bytes.
    const QString longNote(70, QChar(0x7EB8));
    import.stage({{QStringLiteral("P1"), QStringLiteral("P1"), QStringLiteral("5"), QStringLiteral("2"), longNote},
                  {QStringLiteral("P2"), QStringLiteral("别名"), QStringLiteral("5"), QStringLiteral("1"), {}},
                  {QStringLiteral("NONE"), QStringLiteral("NONE"), QStringLiteral("5"), QStringLiteral("1"), {}},
                  {QStringLiteral("P1"), QStringLiteral("P1"), QStringLiteral("5"), {}, {}},
                  {QStringLiteral("P1"), QStringLiteral("P1"), QStringLiteral("5"), QStringLiteral("0"), {}},
                  {QStringLiteral("P1"), QStringLiteral("P1"), QStringLiteral("五元"), QStringLiteral("1"), {}},
                  {QStringLiteral("P1"), QStringLiteral("P1"), QStringLiteral("5"), QStringLiteral("一"), {}},
                  {QStringLiteral("P1"), QStringLiteral("P1"), QStringLiteral("-5"), QStringLiteral("3"), {}}});
    // ts_dzl grades the row: 0 is importable, 1 is a warning that is still imported, 2 is refused.
    // Of these eight rows the first two will become lines.
    EXPECT_EQ(rows(QStringLiteral("select ts_dzl,ts_note from jxc_tempspxf order by id")),
              QStringLiteral("0:可顺利导入,1:商品名称和编号不一致,2:商品不存在,2:数量不能为空,2:数量不能为零或负数,"
                             "2:单价不是有效数字,2:数量不是有效数字,2:单价不能为负数"));
    const cmd::Outcome o = import.importRows();
    ASSERT_TRUE(o.isDone());
    // Eight rows read and six of them refused; the row with the other name counts as a success.
    EXPECT_EQ(o.message, docframe::lineImportSummary({8, 6}));
    // The units come from the goods, as the sheet has no cell for them: 2 x 5 = 10 in 个 and 1 x 5
    // = 5 in 件.
    EXPECT_EQ(lines(QStringLiteral("SC24061210001")), QStringLiteral("P1 个 2 5 10 2 1,P2 件 1 5 5 1 1"));
    EXPECT_EQ(text(QStringLiteral("select t_ph from jxc_scrksp order by id limit 1")), longNote.left(64));
}

// A goods item goes onto the receipt once, as the closing message says: a repeat of a line already
// on the receipt or of an earlier importable row is refused, the code compared as the database
// compares it; a row refused for its own fault does not take the goods.
TEST_F(ProductionServiceTest, ImportTakesEachGoodsItemOnce)
{
    for (const char* sn : {"P2", "P3"}) addGoods(QString::fromLatin1(sn));
    const QString no = QStringLiteral("SC24061210001");
    // P2 is put on the receipt beforehand, so the sheet's P2 row is a repeat of an existing line
    // and not of another row.
    c().exec(QStringLiteral("insert into jxc_scrksp (gl_djh,g_sn,a_name,sc_sl,sc_dj,sc_zje,sc_zsl,sc_flag,dw_name) "
                            "values (?,'P2','admin',1,3,3,1,1,'件')"),
             {no});
    stockdocs::ProductionLineImport import{receipt};
    import.setDocument(no, kDate);
    import.stage({{QStringLiteral("P1"), QStringLiteral("P1"), QStringLiteral("5"), QStringLiteral("2"), {}},
                  {QStringLiteral("p1"), QStringLiteral("P1"), QStringLiteral("5"), QStringLiteral("1"), {}},
                  {QStringLiteral("P1"), QStringLiteral("别名"), QStringLiteral("5"), QStringLiteral("1"), {}},
                  {QStringLiteral("P1"), QStringLiteral("P1"), QStringLiteral("5"), QStringLiteral("0"), {}},
                  {QStringLiteral("P2"), QStringLiteral("P2"), QStringLiteral("5"), QStringLiteral("1"), {}},
                  {QStringLiteral("P3"), QStringLiteral("P3"), QStringLiteral("5"), QStringLiteral("-1"), {}},
                  {QStringLiteral("P3"), QStringLiteral("P3"), QStringLiteral("6"), QStringLiteral("3"), {}}});
    // Row by row: P1 is taken; p1 is the same goods; P1 under another name is a repeat, which
    // outranks the mere warning; P1 with quantity 0 tells its own fault; P2 is already on the
    // receipt; P3 with -1 is refused and so leaves P3 free for the last row.
    EXPECT_EQ(rows(QStringLiteral("select ts_dzl,ts_note from jxc_tempspxf order by id")),
              QStringLiteral("0:可顺利导入,2:重复的商品,2:重复的商品,2:数量不能为零或负数,2:重复的商品,"
                             "2:数量不能为零或负数,0:可顺利导入"));
    const cmd::Outcome o = import.importRows();
    ASSERT_TRUE(o.isDone());
    // Seven rows, of which only the first and the last are imported, leave five failures.
    EXPECT_EQ(o.message, docframe::lineImportSummary({7, 5}));
    // The earlier P2 line keeps its quantity and price: a refused repeat adds nothing to it. P3
    // has no unit, and its 3 x 6 = 18 comes from the second P3 row.
    EXPECT_EQ(lines(no), QStringLiteral("P2 件 1 3 3 1 1,P1 个 2 5 10 2 1,P3  3 6 18 3 1"));
}

}  // namespace
}  // namespace jxc::test
