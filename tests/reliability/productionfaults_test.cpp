// The production receipt's and the rework return's commands under fault: each statement of the
// save (with and without audit on save), of the audit (FIFO layers written or consumed) and of the
// line import's transfer fails once in turn; the database stays exactly as it was and the error
// reaches the caller.

#include "reliability/commandfaults.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "stockdocs/productionimport.h"
#include "stockdocs/productionservice.h"
#include "support/posting/docfixture.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

class ProductionFaults : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        csCs032 = QStringLiteral("1");
        addGoods(QStringLiteral("G1"));
        addGoods(QStringLiteral("G2"));
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"),
                     {{QStringLiteral("G1"), 6, 10}, {QStringLiteral("G2"), 10, 4}});
        ASSERT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
    }
    void TearDown() override
    {
        csShdj.clear();
        csCs032.clear();
        DocTest::TearDown();
    }
    static QString date() { return QStringLiteral("2024-03-05"); }
};

TEST_F(ProductionFaults, SaveSaveWithAuditAndAuditOfBothKinds)
{
    for (const bool rework : {false, true}) {
        for (const char* auditOnSave : {"0", "1"}) {
            SCOPED_TRACE(std::string(rework ? "rework " : "receipt ") + auditOnSave);
            csShdj = QString::fromLatin1(auditOnSave);
            stockdocs::ProductionService service(rework);
            QString no = service.proposeNumber(date());
            ASSERT_TRUE(service.stageBatch({QStringLiteral("G1"), QStringLiteral("G2")}).isDone());
            ASSERT_TRUE(service.confirmStaged(no, date()).isDone());
            docframe::SaveInput in;
            in.number = no;
            in.date = date();
            in.partnerText = QStringLiteral("默认部门");
            in.partnerCode = QStringLiteral("100001");
            QString saved;
            test::everyStatementLeavesNothing(c(), [&] {
                const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return service.save(in, a, &saved); },
                                                cmd::scriptedAnswerer({true, true, true}), {});
                ASSERT_EQ(o.status, cmd::Status::Done) << o.message.toStdString();
                ASSERT_TRUE(o.message.isEmpty()) << o.message.toStdString();
            });
            if (QLatin1String(auditOnSave) == QLatin1String("0"))
                test::everyStatementLeavesNothing(c(), [&] { ASSERT_TRUE(test::auditWith(saved, test::yesToAll()).isDone()); });
        }
    }
}

TEST_F(ProductionFaults, ImportTransfer)
{
    stockdocs::ProductionService service(false);
    stockdocs::ProductionLineImport import(service);
    const QString proposal = service.proposeNumber(date());
    c().exec(QStringLiteral("insert into jxc_scrksp (gl_djh,g_sn,a_name) values (?,'G2','other')"), {proposal});
    import.setDocument(proposal, date());
    import.stage({{QStringLiteral("G1"), QStringLiteral("G1"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("甲")},
                  {QStringLiteral("NONE"), QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("1"), {}}});
    // Each run imports from a copy, so a failed or rolled-back run leaves the staged state as it was.
    test::everyStatementLeavesNothing(c(), [&] {
        stockdocs::ProductionLineImport copy(import);
        ASSERT_TRUE(copy.importRows().isDone());
    });
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_scrksp where a_name='admin' and sc_flag=1")), QStringLiteral("1"));
}

}  // namespace
