// The goods imports under fault: each statement of the goods import run (goods rows, dictionaries,
// opening rows, statuses) and of the four side imports fails once in turn; the database stays
// exactly as it was and the error reaches the caller.

#include "reliability/commandfaults.h"
#include "reliability/faults.h"
#include "reliability/invariants.h"

#include "core/loginstate.h"
#include "masterdata/goodsimport.h"
#include "masterdata/sideimports.h"
#include "platform/excel/workbookwriter.h"
#include "support/posting/postingfixture.h"

using namespace jxc;
using namespace jxc::masterdata;

namespace {

class ImportFaults : public test::PostingTest {
protected:
    // C1 already owns the unit 箱 with factor 10, which the unit import below meets again with
    // factor 12. P1 is the item whose parts the BOM import loads.
    void SetUp() override
    {
        PostingTest::SetUp();
        adminName = QStringLiteral("admin");
        addGoods(QStringLiteral("C1"), 2.0, 0.0, 2.0);
        addGoods(QStringLiteral("C2"), 3.0, 0.0, 3.0);
        addGoods(QStringLiteral("P1"));
        c().exec(QStringLiteral("update jxc_goods set g_name=g_sn,dw_name='个'"));
        c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('C1','箱','',10)"));
    }
    void TearDown() override
    {
        // adminName outlives the test object, so it is cleared here to keep the operator from
        // leaking into the next test.
        adminName.clear();
        PostingTest::TearDown();
    }

    void everyStatementFails(const std::function<cmd::Outcome()>& command)
    {
        // An injected failure leaves the command as an exception and so passes this assertion by.
        // The assertion judges the runs that return normally, which must end in Done, or the fault
        // runs would be exercising a command that was refused anyway.
        auto runIt = [&] {
            const cmd::Outcome r = command();
            ASSERT_EQ(r.status, cmd::Status::Done) << r.message.toStdString();
        };
        test::everyStatementLeavesNothing(c(), runIt);
    }
};

TEST_F(ImportFaults, GoodsImportWithDictionariesAndOpeningRows)
{
    excel::TableData t;
    t.headers = {QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("商品条码"), QStringLiteral("所在库位"),
                 QStringLiteral("规格型号"), QStringLiteral("颜色"), QStringLiteral("期初库存"), QStringLiteral("成本总额")};
    // The rows differ in their opening stock: 新甲 has 4 at a total cost of 10, 新乙 has the text x,
    // which is no number, and 新丙 has 2 at cost 0. 新甲 also brings a unit, a specification and a
    // colour of its own, so that the dictionaries are written too.
    t.rows = {{QStringLiteral("新甲"), QStringLiteral("新单位"), QStringLiteral("9001"), QStringLiteral("A1"),
               QStringLiteral("新规格"), QStringLiteral("新颜色"), 4, 10},
              {QStringLiteral("新乙"), QStringLiteral("个"), QString(), QString(), QString(), QString(), QStringLiteral("x"), 1},
              {QStringLiteral("新丙"), QStringLiteral("台"), QString(), QString(), QString(), QString(), 2, 0}};
    const QString path = dir->file(QStringLiteral("g.xlsx"));
    excel::writeXlsx(path, t);
    GoodsImport imp;
    ASSERT_TRUE(imp.readColumns(path).isDone());
    GoodsImportOptions o;
    o.classSn = QStringLiteral("1000");
    o.classCid = QStringLiteral("2");
    o.uniqueBarcode = true;
    // Reading the columns and staging the preview happen once, outside the fault runs, so only
    // statements of runImport are made to fail. The same object serves each run, so a failed run
    // must leave it able to import again.
    imp.stagePreview(o);
    everyStatementFails([&] { return imp.runImport(o); });
    // Two of the three rows carry a numeric opening stock (4 and 2), hence two qc rows. Rows left
    // behind by a failed run would raise the count.
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_goodslist where gl_flag='qc' and g_name like '新%'")),
              u"2");
}

TEST_F(ImportFaults, SideImports)
{
    BomImport bom(QStringLiteral("P1"));
    // C2 comes twice, first with quantity 0 and then with 1, so the import has to cope with a zero
    // and a repeated code and still end in Done.
    bom.stage({{QStringLiteral("C1"), QStringLiteral("2")}, {QStringLiteral("C2"), QStringLiteral("0")},
               {QStringLiteral("C2"), QStringLiteral("1")}});
    // Each run imports from a copy, so a failed or rolled-back run leaves the staged state as it was.
    everyStatementFails([&] { return BomImport(bom).import(); });

    UnitImport units;
    // One row meets a stored unit (箱 of C1, 12 against the stored 10), one brings a new unit with
    // a barcode, and one has factor 1.
    units.stage({{QStringLiteral("C1"), QStringLiteral("C1"), QStringLiteral("箱"), QStringLiteral("12"), QString()},
                 {QStringLiteral("C2"), QStringLiteral("C2"), QStringLiteral("包"), QStringLiteral("6"), QStringLiteral("B9")},
                 {QStringLiteral("C2"), QStringLiteral("C2"), QStringLiteral("盒"), QStringLiteral("1"), QString()}});
    everyStatementFails([&] { return UnitImport(units).import(); });

    // X is no goods item of the fixture, yet the run as a whole must still report Done. Both
    // imports below take the same rows, and since these are constant, no copy per run is needed.
    const SideRows rows{{QStringLiteral("C1"), QString(), QStringLiteral("7")},
                        {QStringLiteral("X"), QString(), QStringLiteral("1")},
                        {QStringLiteral("C2"), QString(), QStringLiteral("8")}};
    everyStatementFails([&] { return importPrices(rows, QStringLiteral("预设售价")); });
    everyStatementFails([&] { return importLocations(rows); });
}

}  // namespace
