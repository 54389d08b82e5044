// The sale's picker and line editors under fault: the multi-add staging, the in-grid change of a
// staged row, the confirmation into the entry and into a pending sale, every write of the line
// editor and of the gift editor, and the gift picker's staging. Each statement fails once in
// turn; the database stays exactly as it was and the error reaches the caller.

#include "reliability/commandfaults.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "sales/salesline.h"
#include "sales/salespicker.h"
#include "support/posting/docfixture.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// Drives the picker and line editors through a harness that repeats one command while its database
// statements fail in turn. The fixture supplies two goods, one priced and one used as the gift,
// with matching ledger rows. Within a test the steps build on each other: once a command has got
// through, its rows stay and are the input of the next, so their order matters. The closing query
// of each test then checks the amounts or marks that the successful runs left behind.
class SalesPickerFaults : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        adminName = QStringLiteral("admin");
        csKc = QStringLiteral("1");
        // Cost 4 and stock 30 here, and 2 and 10 for Z1, must agree with the ledger rows inserted
        // below: 30 x 4 = 120 and 10 x 2 = 20.
        addGoods(QStringLiteral("G1"), 4.0, 30.0);
        addGoods(QStringLiteral("Z1"), 2.0, 10.0);
        // The selling price decides the amounts expected later: three of G1 at 10 make 30, while
        // Z1 at price 0 adds nothing whatever its quantity.
        c().exec(QStringLiteral("update jxc_goods set g_sj=10,g_sptm='6901',dw_name='个' where g_sn='G1'"));
        c().exec(QStringLiteral("update jxc_goods set g_sj=0,g_iszp=-1,dw_name='个' where g_sn='Z1'"));
        // Their opening stock in the ledger, which the books' checks start from.
        c().exec(QStringLiteral("insert into jxc_goodslist (g_sn,gl_kdrq,gl_flag,gl_djh,gl_sl,gl_dj,gl_zje,gl_kc,gl_pjjj,gl_kczje,gl_sqsl,gl_sqje) "
                                "values ('G1','2024-01-01','qc','',30,4,120,30,4,120,0,0),('Z1','2024-01-01','qc','',10,2,20,10,2,20,0,0)"));
    }
    void TearDown() override
    {
        // These settings are global to the process, so they are emptied here or the next test
        // would start with this one's values.
        for (QString* s : {&csKc, &adminName}) s->clear();
        DocTest::TearDown();
    }
    // Runs the command under the fault harness and insists on Done when no error is thrown. A
    // refusal also leaves the database untouched, so without the status check a command that
    // declined to run could pass for one that cleaned up after itself. The command is called
    // repeatedly and must therefore build its own changeable input on each call.
    void everyStatementFails(const std::function<cmd::Outcome()>& command)
    {
        test::everyStatementLeavesNothing(c(), [&] {
            const cmd::Outcome r = command();
            ASSERT_EQ(r.status, cmd::Status::Done) << r.message.toStdString();
        });
    }
    static cmd::Outcome yes(const cmd::Command& command) { return cmd::run(command, test::yesToAll(), {}); }
    // The flag switches only the kind, sh for a pending sale and xs for the entry; number, date
    // and customer stay the same.
    sales::SaleContext sale(bool pending = false) const
    {
        return {pending ? QStringLiteral("sh") : QStringLiteral("xs"), kNumber, QStringLiteral("2024-03-05"), QStringLiteral("K1")};
    }
    qint64 firstId(const QString& table) { return db::scalarText(c(), QStringLiteral("select min(id) from %1").arg(table)).toLongLong(); }
    inline static const QString kNumber = QStringLiteral("XS24030510001");
};

TEST_F(SalesPickerFaults, StagingChangingAndConfirmingIntoTheEntry)
{
    sales::SalesPickerService p(sale(), false);
    everyStatementFails([&] {
        return p.stageBatch({QStringLiteral("G1"), QStringLiteral("Z1")}, 2, kNumber, [](const QString&) { return true; });
    });
    // The lowest id is the G1 row, staged first. Its quantity goes from 2 to 3, which the final
    // check sees as G1:3:30, while Z1 keeps its 2.
    everyStatementFails([&] { return p.changeStaged(firstId(QStringLiteral("jxc_tempspxf")), sales::StagedCell::Qty, QStringLiteral("3")); });
    everyStatementFails([&] {
        // A fresh copy for each attempt, so whatever a failed confirmation does to the number
        // cannot carry over into the next one.
        QString no = kNumber;
        return p.confirmStaged(no, QStringLiteral("2024-03-05"));
    });
    EXPECT_EQ(rows(QStringLiteral("select g_sn,ls_sl,ls_zje from jxc_lsxssp order by id")), QStringLiteral("G1:3:30,Z1:2:0"));
}

TEST_F(SalesPickerFaults, GiftStagingAndConfirmingIntoAPendingSale)
{
    // The pending sale has to exist first, because the gift is confirmed into it by number. Its G1
    // line also shows that the gift mark lands on Z1 alone.
    writeSale(kNumber, QStringLiteral("2024-03-05"), {{QStringLiteral("G1"), 1, 10, 1, 4}});
    sales::SalesPickerService gifts(sale(true), true);
    everyStatementFails([&] { return yes([&](const cmd::Answers& a) { return gifts.stageGift(QStringLiteral("Z1"), a); }); });
    everyStatementFails([&] { return gifts.confirmStagedInto(kNumber); });
    EXPECT_EQ(rows(QStringLiteral("select g_sn,t_zp from jxc_lsxssp order by id")), QStringLiteral("G1:,Z1:(赠品)"));
}

TEST_F(SalesPickerFaults, EveryWriteOfTheLineEditors)
{
    writeSale(kNumber, QStringLiteral("2024-03-05"), {{QStringLiteral("G1"), 1, 10, 1, 4}});
    // A number of its own keeps the new entry line apart from the pending sale's line, so that
    // each can be found below by its document number.
    const QString draft = QStringLiteral("XS24030510002");
    // The two adding modes come first because they create the entry line and the staged row that
    // the changing modes below work on.
    for (const QString& mode : {sales::mode::kEntryNew, sales::mode::kStagedAdd}) {
        sales::SaleLine l;
        l.mode = mode;
        l.goods = QStringLiteral("G1");
        l.sale = {QStringLiteral("xs"), draft, QStringLiteral("2024-03-05"), QStringLiteral("K1")};
        l.price = 10;
        l.qty = 2;
        l.total = 20;
        l.cost = 4;
        l.unit = QStringLiteral("个");
        everyStatementFails([&] {
            // Each attempt writes from a copy, so the template line stays as it was set up.
            sales::SaleLine copy = l;
            return yes([&](const cmd::Answers& a) { return sales::writeSaleLine(copy, a); });
        });
    }
    struct Target {
        QString mode;
        QString number;
        qint64 id;
    };
    // The ids are read only now, after the adding runs have left their rows in place. A changing
    // mode needs the id of an existing row.
    const qint64 pendingLine = db::scalarText(c(), QStringLiteral("select id from jxc_lsxssp where gl_djh=?"), {kNumber}).toLongLong();
    const qint64 entryLine = db::scalarText(c(), QStringLiteral("select id from jxc_lsxssp where gl_djh=?"), {draft}).toLongLong();
    const qint64 stagedRow = firstId(QStringLiteral("jxc_tempspxf"));
    for (const Target& t : {Target{sales::mode::kEntry, draft, entryLine}, Target{sales::mode::kStaged, draft, stagedRow},
                            Target{sales::mode::kPending, kNumber, pendingLine}}) {
        SCOPED_TRACE(t.mode.toStdString());
        sales::SaleLine l;
        l.mode = t.mode;
        l.goods = QStringLiteral("G1");
        l.id = t.id;
        l.sale = {t.mode == sales::mode::kPending ? QStringLiteral("sh") : QStringLiteral("xs"), t.number, QStringLiteral("2024-03-05"),
                  QStringLiteral("K1")};
        l.price = 12;
        l.qty = 3;
        l.total = 36;
        l.cost = 4;
        l.unit = QStringLiteral("个");
        everyStatementFails([&] { return yes([&](const cmd::Answers& a) { return sales::writeSaleLine(l, a); }); });
        // The gift is written over the row that was just changed, using the same id. For the
        // pending sale this takes its only line from 3 x 12 = 36 to a gift at price 0, which is
        // why the amount checked at the end is 0.
        sales::GiftLine g{t.mode, QStringLiteral("Z1"), t.id, l.sale, 2, QStringLiteral("赠"), {}, {}};
        everyStatementFails([&] { return yes([&](const cmd::Answers& a) { return sales::writeGiftLine(g, a); }); });
    }
    // Adding has no row to point to yet, so the id is 0, unlike the changing modes above.
    sales::GiftLine add{sales::mode::kStagedAdd, QStringLiteral("Z1"), 0, sale(), 1, {}, {}, {}};
    everyStatementFails([&] { return yes([&](const cmd::Answers& a) { return sales::writeGiftLine(add, a); }); });
    // The pending sale's amount follows its gift line: price 0.
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select ls_yfje from jxc_lsxsd where gl_djh=?"), {kNumber}), QStringLiteral("0"));
}

}  // namespace
