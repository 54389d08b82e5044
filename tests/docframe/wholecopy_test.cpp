// A whole audited document copied into a new document (purchase return of a receipt, customer
// return of a sale, requisition of a receipt) while the operator keeps drafts of the day under
// the entry's number: the copy holds the source's lines alone under a number of its own, and the
// kept drafts stay as they were. Clock pinned to 2024-03-05, operator "admin".

#include "support/posting/docfixture.h"

#include "core/loginstate.h"
#include "docframe/documentcopy.h"
#include "docframe/pendingservice.h"
#include "purchasing/returnservice.h"
#include "sales/salesreturn.h"
#include "stockdocs/requisitionservice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace jxc;

namespace {

class FrameServiceWholeCopy;

struct CopyCase {
    const char* name;
    const char* lines;  // the copy's line table
    const char* qty;    // its quantity column
    const char* amount;  // its amount column
    bool returnsPayable;  // the copy gives the window its payable (the returns)
    // The kind's service and its copy of the audited source into `number`.
    std::function<std::unique_ptr<docframe::DocumentService>()> service;
    std::function<cmd::Outcome(docframe::DocumentService&, QString& number, docframe::DocumentCopy* copy)> copy;
    // The source written and audited by the fixture.
    std::function<void(FrameServiceWholeCopy&)> source;
};

class FrameServiceWholeCopy : public test::DocTest, public ::testing::WithParamInterface<CopyCase> {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        addGoods(QStringLiteral("G1"), 10.0, 100.0);
        addGoods(QStringLiteral("G2"), 4.0, 100.0);
    }

public:
    using DocTest::audit;
    using DocTest::writeReceipt;
    using DocTest::writeSale;

    // A draft line the operator kept (closing without saving) under `no`: 5 x G2 at 4.
    void keptDraft(const QString& no, const QString& op = QStringLiteral("admin"))
    {
        const CopyCase& k = GetParam();
        c().exec(QStringLiteral("insert into %1 (gl_djh,g_sn,%2,%3,a_name) values (?,'G2',5,20,?)")
                     .arg(QLatin1String(k.lines), QLatin1String(k.qty), QLatin1String(k.amount)),
                 {no, op});
    }
    // The lines under `no`: goods x quantity by operator, in entry order.
    QString linesOf(const QString& no)
    {
        const CopyCase& k = GetParam();
        return rows(QStringLiteral("select g_sn,%1,a_name from %2 where gl_djh=? order by id").arg(QLatin1String(k.qty), QLatin1String(k.lines)),
                    {no});
    }
};

// The audited source: 2 x G1 at 10, 20 paid; the sale the same.
void auditedReceipt(FrameServiceWholeCopy& t)
{
    t.writeReceipt(QStringLiteral("CJ24030410001"), QStringLiteral("2024-03-04"), {{QStringLiteral("G1"), 2, 10}}, 20);
    ASSERT_TRUE(t.audit(QStringLiteral("CJ24030410001")).isDone());
}

void auditedSale(FrameServiceWholeCopy& t)
{
    t.writeSale(QStringLiteral("XS24030410001"), QStringLiteral("2024-03-04"), {{QStringLiteral("G1"), 2, 10}}, 20);
    ASSERT_TRUE(t.audit(QStringLiteral("XS24030410001")).isDone());
}

TEST_P(FrameServiceWholeCopy, TheCopyHoldsTheSourcesLinesAloneAndTheKeptDraftsStay)
{
    const CopyCase& k = GetParam();
    k.source(*this);
    auto service = k.service();
    const QString today = QStringLiteral("2024-03-05");
    // The entry opens on the drafts kept earlier today; another operator keeps some too.
    keptDraft(service->entryNumber(today));
    const QString kept = service->entryNumber(today);
    const QString others = docframe::numberAfter(kept);
    keptDraft(others, QStringLiteral("other"));
    const QString keptBefore = linesOf(kept);
    ASSERT_EQ(keptBefore, QStringLiteral("G2:5:admin"));

    QString number = kept;
    docframe::DocumentCopy copy;
    ASSERT_TRUE(k.copy(*service, number, &copy).isDone());
    EXPECT_NE(number, kept);
    EXPECT_NE(number, others);
    EXPECT_TRUE(number.startsWith(kept.left(8))) << number.toStdString();
    EXPECT_EQ(linesOf(number), QStringLiteral("G1:2:admin"));
    EXPECT_EQ(service->ownLineCount(number), 1);
    if (k.returnsPayable) {
        // What the copy is due is the source's 20, not the kept G2 on top of it.
        EXPECT_DOUBLE_EQ(copy.payable, 20.0);
        EXPECT_DOUBLE_EQ(service->entryTotal(number), 20.0);
    }
    EXPECT_EQ(linesOf(kept), keptBefore);
    EXPECT_EQ(linesOf(others), QStringLiteral("G2:5:other"));
    // The kept drafts are what the entry shows again once the copy is gone.
    ASSERT_TRUE(service->deleteOwnDrafts(number).isDone());
    EXPECT_EQ(service->entryNumber(today), kept);
    EXPECT_EQ(linesOf(kept), keptBefore);
}

TEST_P(FrameServiceWholeCopy, WithNothingUnderTheEntrysNumberTheCopyTakesIt)
{
    const CopyCase& k = GetParam();
    k.source(*this);
    auto service = k.service();
    const QString entry = service->entryNumber(QStringLiteral("2024-03-05"));
    QString number = entry;
    docframe::DocumentCopy copy;
    ASSERT_TRUE(k.copy(*service, number, &copy).isDone());
    EXPECT_EQ(number, entry);
    EXPECT_EQ(linesOf(number), QStringLiteral("G1:2:admin"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameServiceWholeCopy,
    ::testing::Values(
        CopyCase{"PurchaseReturnOfAReceipt", "jxc_thsp", "th_sl", "th_zje", true,
                 [] { return std::make_unique<purchasing::ReturnService>(); },
                 [](docframe::DocumentService& s, QString& n, docframe::DocumentCopy* copy) {
                     return static_cast<purchasing::ReturnService&>(s).copyReceipt(QStringLiteral("CJ24030410001"), n,
                                                                                  QStringLiteral("2024-03-05"), copy);
                 },
                 auditedReceipt},
        CopyCase{"CustomerReturnOfASale", "jxc_xsthsp", "th_sl", "th_zje", true,
                 [] { return std::make_unique<sales::SalesReturnService>(); },
                 [](docframe::DocumentService& s, QString& n, docframe::DocumentCopy* copy) {
                     return static_cast<sales::SalesReturnService&>(s).copySale(QStringLiteral("XS24030410001"), n,
                                                                               QStringLiteral("2024-03-05"), copy);
                 },
                 auditedSale},
        CopyCase{"RequisitionOfAReceipt", "jxc_bmlysp", "ly_sl", "ly_zje", false,
                 [] { return std::make_unique<stockdocs::RequisitionService>(); },
                 [](docframe::DocumentService& s, QString& n, docframe::DocumentCopy*) {
                     return static_cast<stockdocs::RequisitionService&>(s).copyReceipt(n, QStringLiteral("2024-03-05"),
                                                                                       QStringLiteral("CJ24030410001"));
                 },
                 auditedReceipt}),
    [](const ::testing::TestParamInfo<CopyCase>& i) { return std::string(i.param.name); });

}  // namespace
