// The receivables and payables commands under fault: each statement of an audit with a round-off,
// of its cancel, of "审核全部" and of the balance recompute fails once in turn; the database stays
// exactly as it was and the error reaches the caller.

#include "reliability/commandfaults.h"

#include "finance/financefixture.h"

using namespace jxc;
using finance::AccountKind;
using finance::AccountService;

namespace {

// The fixture adds nothing of its own. It gives these tests a suite name of their own while the
// helpers (add, addAudited, addPartnerRow, rows, yes) come from FinanceTest.
class FinanceFaults : public test::FinanceTest {};

TEST_F(FinanceFaults, AuditAndCancelWithRoundOff)
{
    for (AccountKind kind : {AccountKind::Collection, AccountKind::Payment}) {
        // Each payment kind needs the register of its own side: Collection settles Receivable
        // rows, Payment settles Payable rows.
        AccountService reg(kind == AccountKind::Collection ? AccountKind::Receivable : AccountKind::Payable);
        AccountService pay(kind);
        addAudited(reg, QStringLiteral("2024-07-01"), 58.6);
        addAudited(reg, QStringLiteral("2024-07-20"), 10);
        // The figures meet exactly: 58 and 0.6 make the 58.6 registered on 2024-07-01. The 10
        // registered for 2024-07-20 is dated after this document.
        const qint64 id = add(pay, QStringLiteral("2024-07-10"), 58, 0.6);
        test::everyStatementLeavesNothing(c(), [&] { ASSERT_TRUE(pay.audit(id, {}).isDone()); });
        // The cancel needs an audited document, so it must follow the audit above and relies on
        // that one having gone through in the end.
        test::everyStatementLeavesNothing(c(), [&] { ASSERT_TRUE(pay.cancel(id, yes(pay.config().cancelQuestion)).isDone()); });
    }
}

TEST_F(FinanceFaults, AuditAllAndSave)
{
    AccountService ys(AccountKind::Receivable);
    // The ids are passed against date order, 2024-07-03 before 2024-07-01.
    const QList<qint64> ids{add(ys, QStringLiteral("2024-07-03"), 5), add(ys, QStringLiteral("2024-07-01"), 7)};
    test::everyStatementLeavesNothing(c(), [&] {
        int m = 0;
        ASSERT_TRUE(ys.auditAll(ids, yes(finance::kAuditAllQuestion), &m).isDone());
    });
    finance::RegistrationInput in;
    in.partner = QStringLiteral("100001");
    in.date = QStringLiteral("2024-07-02");
    in.amount = 3;
    test::everyStatementLeavesNothing(c(), [&] { ASSERT_TRUE(ys.add(in).isDone()); });
}

TEST_F(FinanceFaults, Recompute)
{
    addPartnerRow(QStringLiteral("100001"), QStringLiteral("kh"), QStringLiteral("2024-06-01"), 0, 100, 0);
    addPartnerRow(QStringLiteral("100001"), QStringLiteral("kh"), QStringLiteral("2024-07-05"), 0, 20, 0);
    addPartnerRow(QStringLiteral("100002"), QStringLiteral("kh"), QStringLiteral("2024-07-06"), 0, 0, 30);
    // A wrong balance is planted so that the recompute has something to correct.
    c().exec(QStringLiteral("update jxc_khxx set kh_lwje=999"));
    test::everyStatementLeavesNothing(c(), [&] {
        ASSERT_TRUE(finance::recomputeBalances(posting::Side::Customer, {}, {}, QStringLiteral("2000-01-01"),
                                               yes(finance::kRecomputeQuestion))
                        .isDone());
    });
    // 100001 has 100 + 20 = 120, and 100002 has only 30 on the other side, so -30. A 999 here
    // would mean that the recompute never took effect.
    EXPECT_EQ(rows(QStringLiteral("select kh_lwje from jxc_khxx order by id")), QStringLiteral("120,-30"));
}

}  // namespace
