// The account report windows driven offscreen: activation, the three views with their options,
// and the recompute dialog (a typed name without a pick, all partners).

#include "financefixture.h"

#include "core/handover.h"
#include "finance/forms/accountreport.h"
#include "platform/grid/dbgrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace jxc;
using finance::AccountReportWindow;

namespace jxc::test {
namespace {

class AccountReportWin : public FinanceTest {
protected:
    void SetUp() override
    {
        FinanceTest::SetUp();
        addPartnerRow(QStringLiteral("100001"), QStringLiteral("kh"), QStringLiteral("2024-02-01"), 0, 120, 0);
        addPartnerRow(QStringLiteral("100001"), QStringLiteral("kh"), QStringLiteral("2024-03-02"), 0, 35, 0);
        addPartnerRow(QStringLiteral("100001"), QStringLiteral("kh"), QStringLiteral("2024-03-03"), 0, 0, 60);
        c().exec(QStringLiteral("update jxc_ysyfk set k_djlx=case when k_sfje<>0 then 'SK' else 'YS' end"));
    }
    void TearDown() override
    {
        delete finance::accountReportWindow(posting::Side::Customer);
        curKhSn.clear();
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        FinanceTest::TearDown();
    }
};

TEST_F(AccountReportWin, ViewsOptionsAndRecompute)
{
    AccountReportWindow* w = finance::accountReportWindow(posting::Side::Customer);
    w->FormActivate();
    // The balances were never chained: the ledger view shows what is stored.
    ASSERT_EQ(w->cxGrid1->rowCount(), 3);
    EXPECT_EQ(w->cxGrid1->value(2, QStringLiteral("k_ljje")).toDouble(), 0);
    EXPECT_FALSE(w->chkAll->isVisibleTo(w));
    w->rHzb->setChecked(true);
    EXPECT_TRUE(w->chkAll->isVisibleTo(w));
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    EXPECT_DOUBLE_EQ(w->cxGrid2->value(0, QStringLiteral("yfje")).toDouble(), 35);

    // A name typed without a pick: refused, nothing recomputed.
    w->tName->setText(QStringLiteral("客户"));
    dialogs->onModal(QStringLiteral("TF_Yskgl_Js"), [](ui::Form* f) {
        auto* d = static_cast<finance::RecomputeDialog*>(f);
        EXPECT_EQ(d->ghsname->text(), QStringLiteral("客户"));
        EXPECT_EQ(d->ksrq->text(), QStringLiteral("2024-03-01"));
        d->btnSaveClick();
    });
    dialogs->queueAnswer(ui::Answer::Yes);
    w->btn_CxjsClick();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("请选择客户！"));
    EXPECT_DOUBLE_EQ(master(QStringLiteral("kh")), 0);

    // All customers from the first day; the summary shown is queried again.
    w->tName->clear();
    w->tdate11->setDate(QDate(2000, 1, 1));
    dialogs->onModal(QStringLiteral("TF_Yskgl_Js"), [](ui::Form* f) { static_cast<finance::RecomputeDialog*>(f)->btnSaveClick(); });
    dialogs->queueAnswer(ui::Answer::Yes);
    w->btn_CxjsClick();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("重新计算完成！"));
    EXPECT_DOUBLE_EQ(master(QStringLiteral("kh")), 95);
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    EXPECT_DOUBLE_EQ(w->cxGrid2->value(0, QStringLiteral("wfje")).toDouble(), 95);

    w->rMxb->setChecked(true);
    EXPECT_FALSE(w->chkZero->isVisibleTo(w));
    // Nothing lies before 2000: two registrations, the collection and the closing row.
    ASSERT_EQ(w->cxGrid3->rowCount(), 4);
    EXPECT_EQ(w->cxGrid3->value(3, QStringLiteral("djlx")).toString(), QStringLiteral("期末应收"));
    EXPECT_DOUBLE_EQ(w->cxGrid3->value(2, QStringLiteral("gl_zje")).toDouble(), -60);
}

}  // namespace
}  // namespace jxc::test
