// The commands on a pending purchase receipt under fault: the confirmation dialog's audit (header
// values, discount line and posting; for a return too), the delete, the change of date, supplier and note, and a
// line's delete with the header's amounts. Each statement fails once in turn; the database stays
// exactly as it was and the error reaches the caller.

#include "reliability/commandfaults.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "posting/discount.h"
#include "purchasing/receiptpending.h"
#include "purchasing/receiptservice.h"
#include "purchasing/returnpending.h"
#include "support/posting/docfixture.h"

#include <gtest/gtest.h>

using namespace jxc;
using posting::DocType;

namespace {

class PendingFaults : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        adminName = QStringLiteral("admin");
        csXsjgts = QStringLiteral("1");
        addGoods(QStringLiteral("G1"));
        addGoods(QStringLiteral("G2"));
        addSupplier(QStringLiteral("S2"));
        // An audited receipt before, so the posting re-chains; the pending one settled by the
        // amount paid with its discount line: 5 x 6 + 2 x 4 = 38, paid 35.
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 10, 5}}, 50);
        ASSERT_EQ(audit(QStringLiteral("CJ24030110001")).status, cmd::Status::Done);
        writeReceipt(kNumber, QStringLiteral("2024-03-02"), {{QStringLiteral("G1"), 5, 6}, {QStringLiteral("G2"), 2, 4}}, 35, 0);
        posting::applyDiscount(c(), DocType::CJ, kNumber, 35, 38);
    }
    void TearDown() override
    {
        csXsjgts.clear();
        adminName.clear();
        DocTest::TearDown();
    }
    void everyStatementFails(const std::function<cmd::Outcome()>& command)
    {
        test::everyStatementLeavesNothing(c(), [&] {
            const cmd::Outcome r = command();
            ASSERT_EQ(r.status, cmd::Status::Done) << r.message.toStdString();
        });
    }
    inline static const QString kNumber = QStringLiteral("CJ24030210001");
    purchasing::ReceiptPendingService pending;
};

TEST_F(PendingFaults, TheDialogsAuditWithANewDiscount)
{
    everyStatementFails([&] { return purchasing::auditChecked({kNumber, 30, 0, QStringLiteral("核对")}); });
    EXPECT_EQ(status(QStringLiteral("jxc_jhd"), QStringLiteral("j_status"), kNumber), QStringLiteral("1"));
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select jh_zje from jxc_jhsp where gl_djh=? and g_sn='00000000'"), {kNumber}),
              QStringLiteral("-8"));
}

TEST_F(PendingFaults, TheDialogsAuditOnAccountDropsTheDiscountLine)
{
    everyStatementFails([&] { return purchasing::auditChecked({kNumber, 20, 1, {}}); });
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_jhsp where gl_djh=? and g_sn='00000000'"), {kNumber}),
              QStringLiteral("0"));
}

TEST_F(PendingFaults, TheReturnDialogsAuditWithItsPaidAmount)
{
    // 3 of the 10 G1 received go back: payable 15, 12 received back.
    const QString no = QStringLiteral("CT24030310001");
    writePurchaseReturn(no, QStringLiteral("2024-03-03"), {{QStringLiteral("G1"), 3, 5}});
    everyStatementFails([&] { return purchasing::auditCheckedReturn({no, 12, QStringLiteral("核对")}); });
    for (const auto& [column, value] : {std::pair{"th_status", "1"}, std::pair{"th_yfje", "-15"}, std::pair{"th_sfje", "-12"}}) {
        EXPECT_EQ(db::scalarText(c(), QStringLiteral("select %1 from jxc_thd where gl_djh=?").arg(QLatin1String(column)), {no}),
                  QLatin1String(value));
    }
}

TEST_F(PendingFaults, DeleteChangeAndLineDelete)
{
    everyStatementFails([&] {
        docframe::DocumentChange change{kNumber, QStringLiteral("2024-03-02"), QStringLiteral("CJ24030410001"),
                                        QStringLiteral("2024-03-04"), QStringLiteral("S2"), QStringLiteral("改期")};
        return pending.changeDocument(change);
    });
    const QString moved = QStringLiteral("CJ24030410001");
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select ghs_sn from jxc_jhd where gl_djh=?"), {moved}), QStringLiteral("S2"));
    const qint64 line = db::scalarText(c(), QStringLiteral("select id from jxc_jhsp where gl_djh=? and g_sn='G2'"), {moved}).toLongLong();
    everyStatementFails([&] { return pending.deleteLine(moved, line); });
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select j_yfje from jxc_jhd where gl_djh=?"), {moved}), QStringLiteral("30"));
    everyStatementFails([&] { return pending.deleteDocument(moved); });
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_jhsp where gl_djh=?"), {moved}), QStringLiteral("0"));
}

// Another operator's draft line under the receipt's number (sets of the earlier program hold them):
// the delete, the audit and that operator's entry each move it to a number of its own, whatever
// statement fails first.
TEST_F(PendingFaults, AnotherOperatorsDraftUnderTheReceiptMovesApart)
{
    const auto otherDraft = [&] {
        c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,a_name,jh_zsl,g_zhxs) values (?,'G1',6,1,6,'other',1,1)"),
                 {kNumber});
    };
    const auto apart = [&] {
        EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_jhsp where a_name='other' and gl_djh like 'CJ240302%' "
                                                     "and gl_djh<>? and gl_djh not in (select gl_djh from jxc_jhd)"),
                                 {kNumber}),
                  QStringLiteral("1"));
    };
    otherDraft();
    everyStatementFails([&] { return purchasing::auditChecked({kNumber, 30, 0, QStringLiteral("核对")}); });
    apart();
    // Posted with its own lines only: 5 of G1.
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select sum(gl_sl) from jxc_goodslist where gl_djh=? and g_sn='G1'"), {kNumber}),
              QStringLiteral("5"));
    c().exec(QStringLiteral("delete from jxc_jhsp where a_name='other'"));

    writeReceipt(QStringLiteral("CJ24030210002"), QStringLiteral("2024-03-02"), {{QStringLiteral("G2"), 1, 4}});
    c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,a_name,jh_zsl,g_zhxs) values "
                            "('CJ24030210002','G1',6,1,6,'other',1,1)"));
    everyStatementFails([&] { return pending.deleteDocument(QStringLiteral("CJ24030210002")); });
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_jhsp where a_name='other'")), QStringLiteral("1"));
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_jhsp where gl_djh='CJ24030210002'")), QStringLiteral("0"));
    c().exec(QStringLiteral("delete from jxc_jhsp where a_name='other'"));

    writeReceipt(QStringLiteral("CJ24030210003"), QStringLiteral("2024-03-02"), {{QStringLiteral("G2"), 1, 4}});
    c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,a_name,jh_zsl,g_zhxs) values "
                            "('CJ24030210003','G1',6,1,6,'other',1,1)"));
    adminName = QStringLiteral("other");
    purchasing::ReceiptService entry;
    QString shown;
    test::everyStatementLeavesNothing(c(), [&] { shown = entry.entryNumber(QStringLiteral("2024-03-02")); });
    EXPECT_NE(shown, QStringLiteral("CJ24030210003"));
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_jhsp where a_name='other' and gl_djh=?"), {shown}),
              QStringLiteral("1"));
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_jhsp where gl_djh='CJ24030210003'")), QStringLiteral("1"));
}

}  // namespace
