// The purchase return's commands under fault: each statement of the save, of the whole-receipt
// copy and of the changes of a pending return's lines (picker and line editor) fails once in turn; the database stays exactly as it was and the error reaches the caller.

#include "reliability/commandfaults.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "purchasing/returnservice.h"
#include "support/posting/docfixture.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// The return's tests share one audited receipt with a discount line, the source of the copies and
// of the stock the returns draw on. Its discount makes the amount paid differ from the sum of the
// goods, so a copy that lost the third line would show.
class ReturnFaults : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        csShdj = QStringLiteral("0");
        csKc = QStringLiteral("1");
        addGoods(QStringLiteral("G1"), 10.0, 0.0, 10.0);
        addGoods(QStringLiteral("G2"), 4.0, 0.0, 4.0);
        // An audited receipt of 100 paid 95 with its discount line.
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"),
                     {{QStringLiteral("G1"), 6, 10}, {QStringLiteral("G2"), 10, 4}}, 95, 0);
        // The discount is an ordinary row under the goods number 00000000: 6 x 10 + 10 x 4 - 5 =
        // 95, the amount paid above.
        c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,jh_zsl,g_zhxs,a_name,t_ph,dw_name,g_sptm) "
                                "values ('CJ24030110001','00000000',0,0,-5,0,1,'admin','','','')"));
        // No condition is needed, as this receipt is the sole one in the test. The header's
        // discount and the line must both be in place before the audit posts the document.
        c().exec(QStringLiteral("update jxc_jhd set j_yhje=5"));
        ASSERT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
    }
    void TearDown() override
    {
        csShdj.clear();
        csKc.clear();
        DocTest::TearDown();
    }
    static QString date() { return QStringLiteral("2024-03-05"); }

    purchasing::ReturnService returns;
};

TEST_F(ReturnFaults, WholeReceiptCopy)
{
    const QString proposal = returns.proposeNumber(date());
    // Another operator holds the proposal: the copy draws a number and moves nothing of theirs.
    c().exec(QStringLiteral("insert into jxc_thsp (gl_djh,g_sn,a_name) values (?,'G2','other')"), {proposal});
    auto runIt = [&] {
        // The number and the copy's result start afresh in each run, so nothing from a failed run
        // reaches the next.
        QString no = proposal;
        docframe::DocumentCopy copy;
        ASSERT_TRUE(returns.copyReceipt(QStringLiteral("CJ24030110001"), no, date(), &copy).isDone());
        // G1, G2 and the discount line.
        ASSERT_EQ(copy.lines, 3);
    };
    test::everyStatementLeavesNothing(c(), runIt);
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_thsp where a_name='admin'")), QStringLiteral("3"));
}

TEST_F(ReturnFaults, SaveAndSaveWithAudit)
{
    // The first round leaves its return pending, the second has it audited within the save. Both
    // copy the same receipt, each under its own number.
    for (const char* auditOnSave : {"0", "1"}) {
        SCOPED_TRACE(auditOnSave);
        csShdj = QString::fromLatin1(auditOnSave);
        QString no = returns.proposeNumber(date());
        docframe::DocumentCopy copy;
        ASSERT_TRUE(returns.copyReceipt(QStringLiteral("CJ24030110001"), no, date(), &copy).isDone());
        docframe::SaveInput in;
        in.number = no;
        in.date = date();
        // Partner and amount come from what the copy reported, so the save matches the lines it
        // finds under the number.
        in.partnerText = copy.partnerName;
        in.partnerCode = copy.partnerCode;
        in.paid = copy.paid;
        auto runIt = [&] {
            const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return returns.save(in, a); },
                                            cmd::scriptedAnswerer({true, true, true}), {});
            ASSERT_EQ(o.status, cmd::Status::Done) << o.message.toStdString();
        };
        test::everyStatementLeavesNothing(c(), runIt);
    }
    // Two returns were saved, and the one from the round with audit on save is the one with status
    // 1.
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_thd where th_status=1")), QStringLiteral("1"));
}

TEST_F(ReturnFaults, APendingReturnsLinesFromThePickerAndTheEditor)
{
    const QString no = QStringLiteral("CT24030510001");
    writePurchaseReturn(no, date(), {{QStringLiteral("G1"), 2, 10}});
    // A staged picker row of the same operator: 3 x 4 = 12 of G2, to be added to the return's 2 x
    // 10 = 20 of G1.
    c().exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,t_ph,g_zhxs,ts_zsl,dw_name,g_sptm,g_xlh) "
                            "values ('G2',4,3,12,1,'admin','',1,3,'','','')"));
    test::everyStatementLeavesNothing(c(), [&] { ASSERT_TRUE(returns.confirmStagedInto(no).isDone()); });
    // 20 + 12 = 32, negative because a return lowers what is owed to the supplier.
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select th_yfje from jxc_thd where gl_djh=?"), {no}), QStringLiteral("-32"));

    purchasing::ReturnLine l;
    l.mode = QStringLiteral("cgth_modish");
    l.goods = QStringLiteral("G1");
    // The id points at the existing G1 line, so the editor rewrites it and adds no second one.
    l.id = db::scalarText(c(), QStringLiteral("select id from jxc_thsp where gl_djh=? and g_sn='G1'"), {no}).toLongLong();
    l.number = no;
    l.price = 10;
    l.qty = 1;
    // Stock 6 of G1 is enough: no question.
    test::everyStatementLeavesNothing(c(), [&] { ASSERT_TRUE(returns.writeEditorLine(l).isDone()); });
    // The quantity is replaced, not added: 1 x 10 + 12 = 22. This builds on the picker's row,
    // which stayed after the run that got through.
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select th_yfje from jxc_thd where gl_djh=?"), {no}), QStringLiteral("-22"));
}

}  // namespace
