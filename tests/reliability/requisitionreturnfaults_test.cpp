// The requisition return's commands under fault: each statement of the audit (with FIFO lots), of
// the whole return from the open-requisition tab and of the write-off fails once in turn; the
// database stays exactly as it was and the error reaches the caller.

#include "reliability/commandfaults.h"

#include "core/settings.h"
#include "stockdocs/returnservice.h"
#include "support/posting/docfixture.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

const QString kLy = QStringLiteral("LY24030210001");

class RequisitionReturnFaults : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        csCs032 = QStringLiteral("1");
        addGoods(QStringLiteral("G1"));
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 40, 2}});
        ASSERT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
        writeRequisition(kLy, QStringLiteral("2024-03-02"), {{QStringLiteral("G1"), 4, 12, 6}, {QStringLiteral("G1"), 3, 2}});
        ASSERT_TRUE(audit(kLy).isDone());
    }
    void TearDown() override
    {
        csCs032.clear();
        DocTest::TearDown();
    }
    qint64 reqLine(int n) { return lineId(QStringLiteral("jxc_bmlysp"), kLy, n); }

    stockdocs::RequisitionReturnService returns;
};

TEST_F(RequisitionReturnFaults, Audit)
{
    // Two lines on the first requisition line and one on the second.
    writeRequisitionReturn(QStringLiteral("LT24030310001"), QStringLiteral("2024-03-03"),
                           {{QStringLiteral("G1"), 1, 12, 6, 0, {}, kLy, reqLine(0)},
                            {QStringLiteral("G1"), 2, 12, 6, 0, {}, kLy, reqLine(0)},
                            {QStringLiteral("G1"), 1, 2, 1, 0, {}, kLy, reqLine(1)}});
    test::everyStatementLeavesNothing(c(), [&] { ASSERT_TRUE(audit(QStringLiteral("LT24030310001")).isDone()); });
    EXPECT_EQ(rows(QStringLiteral("select ly_hhsl from jxc_bmlysp where gl_djh=? order by id"), {kLy}), QStringLiteral("3,1"));
}

TEST_F(RequisitionReturnFaults, WholeReturnAndWriteOff)
{
    const QString proposal = returns.proposeNumber(QStringLiteral("2024-03-05"));
    // Another operator's draft holds the proposal: the number is drawn again.
    c().exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,a_name) values (?,'G1','other')"), {proposal});
    test::everyStatementLeavesNothing(c(), [&] {
        QString no = proposal;
        ASSERT_TRUE(returns.wholeReturn(no, QStringLiteral("2024-03-05"), kLy, true).isDone());
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlysp where a_name='admin' and ly_flag=-1")), 2);
    test::everyStatementLeavesNothing(c(), [&] {
        ASSERT_TRUE(cmd::run([](const cmd::Answers& a) { return stockdocs::RequisitionReturnService::writeOff(kLy, a); },
                             test::yesToAll(), {})
                        .isDone());
    });
    EXPECT_EQ(rows(QStringLiteral("select ly_qxsl from jxc_bmlysp where gl_djh=? order by id"), {kLy}), QStringLiteral("4,3"));
}

}  // namespace
