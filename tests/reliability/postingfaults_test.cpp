// The audit and the cancel of each document type the posting fixture writes (purchases, sales and
// the internal stock documents: requisitions and their returns, production receipts and rework
// returns, stock takes), with every one of their statements made to fail in turn: the account
// set stays exactly as it was, the invariants hold, and the error reaches the operator as a
// message.

#include "reliability/faults.h"
#include "reliability/invariants.h"

#include "core/handover.h"
#include "core/settings.h"
#include "platform/ui/application.h"
#include "support/posting/docfixture.h"
#include "posting/forms/auditflow.h"
#include "posting/forms/cancelflow.h"
#include "posting/discount.h"

using namespace jxc;
using posting::DocType;

namespace {

// One row of the document matrix. It is a plain aggregate so that the table at the end can be
// written as brace lists, and SetUp, number() and both tests read it through GetParam().
struct Case {
    const char* name;
    // Two letters for the type, the date as yymmdd, then a serial: CJ24030210001 is CJ, 240302,
    // 10001. The date part has to agree with the date SetUp writes the document on, which is
    // 2024-03-02, or 2024-03-04 for a stock take.
    const char* number;
    DocType type;
    bool fifo;
    // Read only in the CJ and XS branches of SetUp; setting it for another type changes nothing.
    bool discount;
};

// GoogleTest finds this overload by argument lookup when it prints a parameter. Without it the
// struct would be printed as raw bytes, pointers included.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PostingFaults : public test::DocTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // Set before the first audit, so that the earlier receipt and sale are posted under the
        // same costing as the document under test.
        if (GetParam().fifo) csCs032 = QStringLiteral("1");
        addGoods(QStringLiteral("G1"));
        addGoods(QStringLiteral("G2"));
        // Earlier business the document lands between: a receipt before it and a sale after it,
        // so that its posting re-chains later ledger rows and balances.
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"),
                     {{QStringLiteral("G1"), 10, 5}, {QStringLiteral("G2"), 20, 3, 2}}, 100);
        // A fatal failure in SetUp keeps the test body from running, so a fault found later never
        // stems from earlier business that did not post.
        ASSERT_EQ(audit(QStringLiteral("CJ24030110001")).status, cmd::Status::Done);
        writeSale(QStringLiteral("XS24030310001"), QStringLiteral("2024-03-03"),
                  {{QStringLiteral("G1"), 4, 9, 1, 5}, {QStringLiteral("G2"), 3, 4, 1, 1.5}}, 30);
        ASSERT_EQ(audit(QStringLiteral("XS24030310001")).status, cmd::Status::Done);

        const QString no = QString::fromLatin1(GetParam().number);
        const QString date = QStringLiteral("2024-03-02");
        const bool disc = GetParam().discount;
        switch (GetParam().type) {
        case DocType::CJ:
            // The lines come to 5 x 6 + 2 x 4 = 38. With a discount 35 is paid, and applyDiscount
            // below gets both figures, a difference of 3.
            writeReceipt(no, date, {{QStringLiteral("G1"), 5, 6}, {QStringLiteral("G2"), 2, 4}}, disc ? 35 : -1,
                         disc ? 0 : 1);
            if (disc) posting::applyDiscount(c(), DocType::CJ, no, 35, 38);
            break;
        case DocType::CT:
            writePurchaseReturn(no, date, {{QStringLiteral("G1"), 2, 5, 1, 0, {}, QStringLiteral("CJ24030110001")}});
            break;
        case DocType::XS:
            // Same pattern as the receipt: 3 x 9 + 1 x 7 = 34, of which 30 is paid in the discount
            // case, 4 less.
            writeSale(no, date, {{QStringLiteral("G1"), 3, 9, 1, 5}, {QStringLiteral("G2"), 1, 7, 1, 1.5}},
                      disc ? 30 : -1, disc ? 0 : 1);
            if (disc) posting::applyDiscount(c(), DocType::XS, no, 30, 34);
            break;
        case DocType::XT:
            writeSalesReturn(no, date, {{QStringLiteral("G1"), 1, 9, 1, 5, {}, QStringLiteral("XS24030310001")}});
            break;
        case DocType::LY:
            // G2 goes out with factor 2, so its quantity of 2 is 4 in stock units, just as the
            // earlier receipt's 20 were 40.
            writeRequisition(no, date, {{QStringLiteral("G1"), 3, 5}, {QStringLiteral("G2"), 2, 3, 2}});
            break;
        case DocType::LT: {
            // Returned against an audited requisition of the day before.
            const QString ly = QStringLiteral("LY24030110001");
            writeRequisition(ly, QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 4, 5}, {QStringLiteral("G2"), 3, 3}});
            // The requisition is written and audited first because the return's lines below name
            // its number and the ids of its rows.
            ASSERT_EQ(audit(ly).status, cmd::Status::Done);
            writeRequisitionReturn(no, date,
                                   {{QStringLiteral("G1"), 2, 5, 1, 0, {}, ly, lineId(QStringLiteral("jxc_bmlysp"), ly, 0)},
                                    {QStringLiteral("G2"), 1, 3, 1, 0, {}, ly, lineId(QStringLiteral("jxc_bmlysp"), ly, 1)}});
            break;
        }
        case DocType::SC:
            writeProductionReceipt(no, date, {{QStringLiteral("G1"), 4, 7}, {QStringLiteral("G2"), 2, 2.5}});
            break;
        case DocType::ST:
            writeReworkReturn(no, date, {{QStringLiteral("G1"), 2, 5}, {QStringLiteral("G2"), 1, 3}});
            break;
        default:
            // After the sale, for a stock take with business after it cannot be cancelled; counted
            // against the book stock of that day: G1 10 - 4 = 6 counted 8, G2 40 - 3 = 37 counted 35.
            writeStockTake(no, QStringLiteral("2024-03-04"), {{QStringLiteral("G1"), 8, 6}, {QStringLiteral("G2"), 35, 37}});
            break;
        }
        // The starting point must already be sound; otherwise a fault reported after the command
        // could not be blamed on it.
        ASSERT_EQ(test::invariantFaults(c()), QStringList());
    }

    QString number() const { return QString::fromLatin1(GetParam().number); }

    // Runs `command` once per statement with that statement failing: afterwards the database
    // equals its checksum from before, the invariants hold and the error was shown.
    void everyStatementFails(const std::function<void()>& command, const std::function<void()>& answers)
    {
        const test::Checksum before = test::databaseChecksum(c());
        // A rehearsal inside an outer transaction: the command runs to its end to record its
        // statements, then the rollback takes its work back. It needs its answers queued like a
        // real run.
        c().begin();
        answers();
        const test::StatementTrace trace = test::traceStatements(command);
        c().rollback();
        // Dialogs and spare answers of the rehearsal must go, or the first failing run would start
        // with them.
        dialogs->shown.clear();
        dialogs->answers.clear();
        ASSERT_EQ(test::checksumDifferences(before, test::databaseChecksum(c())), QStringList());
        // Guards against an empty proof: a command that was refused early would issue few
        // statements and leave little to fail.
        ASSERT_GT(trace.count, 10);
        RecordProperty("statements", trace.count);
        for (int n : test::faultPoints(trace.count, 150)) {
            answers();
            const QString error = test::runFailingAt(n, command);
            // Statement numbers start at 1 while the list starts at 0, so statement 1 is sql[0].
            const QString where =
                QStringLiteral("statement %1 of %2: %3").arg(n).arg(trace.count).arg(trace.sql[n - 1].left(160));
            ASSERT_EQ(error, QString()) << "the window let the error through: " << where.toStdString();
            // The text belongs to this very n, so neither another message nor a run that completed
            // without failing passes.
            ASSERT_TRUE(dialogs->lastText().contains(test::injectedFailureText(n)))
                << where.toStdString() << " -> shown: " << dialogs->texts().join(QLatin1Char('|')).toStdString();
            // Comes before the checksum, which reads through the same connection: a transaction
            // left open would also carry over into the next run.
            ASSERT_EQ(c().transactionDepth(), 0) << where.toStdString();
            ASSERT_EQ(test::checksumDifferences(before, test::databaseChecksum(c())), QStringList()) << where.toStdString();
            // A run that failed before its question leaves its Yes unused; clearing keeps every
            // run starting with the same queue.
            dialogs->shown.clear();
            dialogs->answers.clear();
        }
        // Last, the command runs with no failure and outside the rehearsal's transaction, so its
        // result stays for the caller to check. It also shows that the failed attempts did not
        // block a later one.
        answers();
        command();
        EXPECT_EQ(test::invariantFaults(c()), QStringList());
        EXPECT_EQ(test::fifoLinkFaults(c()), QStringList());
    }
};

TEST_P(PostingFaults, AuditLeavesNothingHalfPosted)
{
    const DocType type = GetParam().type;
    // The guard turns an exception into a dialog, which is what the helper looks for; an error
    // that got past it would come back from runFailingAt instead.
    everyStatementFails([&] { ui::guarded([&] { posting::runAudit(type, number()); }); },
                        [&] { dialogs->queueAnswer(ui::Answer::Yes); });
    // Header table and status column come from the type's description, so one check serves every
    // document type.
    EXPECT_EQ(status(QString::fromLatin1(posting::docTypeInfo(type).header),
                     QString::fromLatin1(posting::docTypeInfo(type).h.status), number()),
              QStringLiteral("1"));
}

TEST_P(PostingFaults, CancelLeavesNothingHalfReversed)
{
    const DocType type = GetParam().type;
    // The audit is only preparation here and runs without faults; the checksum in
    // everyStatementFails is taken after it, so a failed cancel must leave the document audited.
    ASSERT_EQ(audit(number()).status, cmd::Status::Done);
    ASSERT_EQ(test::invariantFaults(c()), QStringList());
    everyStatementFails(
        [&] {
            // This global outlives a run. Clearing it inside the command means the "ok" checked at
            // the end can only come from the final run.
            unChkResult.clear();
            ui::guarded([&] { posting::runCancelAudit(type, number()); });
        },
        [&] {
            // Enough for up to three questions in one cancel; what a failing run does not use is
            // dropped before the next.
            for (int i = 0; i < 3; ++i) dialogs->queueAnswer(ui::Answer::Yes);
        });
    EXPECT_EQ(unChkResult, QStringLiteral("ok"));
    EXPECT_EQ(status(QString::fromLatin1(posting::docTypeInfo(type).header),
                     QString::fromLatin1(posting::docTypeInfo(type).h.status), number()),
              QStringLiteral("0"));
}

// 22 cases for two tests, 44 in all. Each document runs with and without FIFO, and receipts and
// sales also with a discount. The names become part of the test names, so they must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Documents, PostingFaults,
    ::testing::Values(Case{"Receipt", "CJ24030210001", DocType::CJ, false, false},
                      Case{"ReceiptFifo", "CJ24030210001", DocType::CJ, true, false},
                      Case{"ReceiptDiscount", "CJ24030210001", DocType::CJ, false, true},
                      Case{"ReceiptFifoDiscount", "CJ24030210001", DocType::CJ, true, true},
                      Case{"PurchaseReturn", "CT24030210001", DocType::CT, false, false},
                      Case{"PurchaseReturnFifo", "CT24030210001", DocType::CT, true, false},
                      Case{"Sale", "XS24030210001", DocType::XS, false, false},
                      Case{"SaleFifo", "XS24030210001", DocType::XS, true, false},
                      Case{"SaleDiscount", "XS24030210001", DocType::XS, false, true},
                      Case{"SaleFifoDiscount", "XS24030210001", DocType::XS, true, true},
                      Case{"CustomerReturn", "XT24030210001", DocType::XT, false, false},
                      Case{"CustomerReturnFifo", "XT24030210001", DocType::XT, true, false},
                      Case{"Requisition", "LY24030210001", DocType::LY, false, false},
                      Case{"RequisitionFifo", "LY24030210001", DocType::LY, true, false},
                      Case{"RequisitionReturn", "LT24030210001", DocType::LT, false, false},
                      Case{"RequisitionReturnFifo", "LT24030210001", DocType::LT, true, false},
                      Case{"ProductionReceipt", "SC24030210001", DocType::SC, false, false},
                      Case{"ProductionReceiptFifo", "SC24030210001", DocType::SC, true, false},
                      Case{"ReworkReturn", "ST24030210001", DocType::ST, false, false},
                      Case{"ReworkReturnFifo", "ST24030210001", DocType::ST, true, false},
                      Case{"StockTake", "PD24030410001", DocType::PD, false, false},
                      Case{"StockTakeFifo", "PD24030410001", DocType::PD, true, false}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
