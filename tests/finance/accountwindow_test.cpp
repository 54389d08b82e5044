// The registration list windows driven offscreen: add through the dialog (with audit on save, also
// outside the list's period), the dialog's partner and number, modify refusals, the row menu, and
// "审核全部" with its report.

#include "financefixture.h"

#include "core/handover.h"
#include "finance/forms/accountlist.h"
#include "masterdata/forms/partnerfilter.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace jxc;
using finance::AccountKind;
using finance::AccountListWindow;

namespace jxc::test {
namespace {

class AccountWindow : public FinanceTest {
protected:
    void SetUp() override
    {
        FinanceTest::SetUp();
        adminRole = QStringLiteral("100001");
        // The editors show the amount with the currency sign when they do not have the focus.
        csHbfh = QStringLiteral("￥");
        c().exec(QStringLiteral("update jxc_role set wlzk='1111111111111' where r_sn=?"), {adminRole});
    }
    void TearDown() override
    {
        for (AccountKind k : {AccountKind::Receivable, AccountKind::Payable, AccountKind::Collection})
            delete finance::accountListWindow(k);
        csShdj.clear();
        curKhSn.clear();
        curGhsSn.clear();
        adminRole.clear();
        csHbfh.clear();
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        FinanceTest::TearDown();
    }
    AccountListWindow* open(AccountKind k)
    {
        AccountListWindow* w = finance::accountListWindow(k);
        w->FormActivate();
        return w;
    }
    // The dialog, played: the shown partner and number are recorded, then date, amount, round-off.
    void playDialog(const QString& cls, const QDate& date, double amount, double roundOff = 0)
    {
        dialogs->onModal(cls, [=, this](ui::Form* f) {
            auto* d = static_cast<finance::AccountDialog*>(f);
            shownName = d->partnerName->text();
            shownBalance = d->balance->text();
            d->dateCg->setDate(date);
            shownNumber = d->gldjh->text();
            d->tgsj->setValue(amount);
            if (d->tmlje) d->tmlje->setValue(roundOff);
            d->btnOKClick();
        });
    }
    QString shownName, shownBalance, shownNumber;
};

TEST_F(AccountWindow, AddWithAuditOnSaveAndTheDialogsPartner)
{
    csShdj = QStringLiteral("1");
    AccountListWindow* w = open(AccountKind::Receivable);
    w->btn_AddClick();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("请选择客户！"));

    // Picked, then the name box cleared: still registers for the picked partner.
    w->partner() = QStringLiteral("100001");
    w->tName->clear();
    playDialog(QStringLiteral("TF_Yskdj_Sele"), QDate(2024, 3, 4), 80);
    w->btn_AddClick();
    EXPECT_EQ(shownName, QStringLiteral("客户甲"));
    EXPECT_EQ(shownBalance, QString());
    EXPECT_EQ(shownNumber, QStringLiteral("YS24030410001"));
    EXPECT_EQ(w->cxGrid1->rowCount(), 1);
    EXPECT_DOUBLE_EQ(master(QStringLiteral("kh")), 80);

    // Dated before the list's period: saved and audited all the same, not listed.
    playDialog(QStringLiteral("TF_Yskdj_Sele"), QDate(2024, 1, 10), 20);
    w->btn_AddClick();
    // The balance reads as money does everywhere, with its two places.
    EXPECT_EQ(shownBalance, QStringLiteral("￥80.00"));
    EXPECT_EQ(w->cxGrid1->rowCount(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk_dj where k_check<>0")), 2);
    EXPECT_DOUBLE_EQ(master(QStringLiteral("kh")), 100);

    // An audited row refuses a modify; the row menu offers the cancel.
    w->cxGrid1->setFocusedRow(0);
    w->btn_ModiClick();
    EXPECT_EQ(dialogs->lastText(), finance::kAuditedNoModify);
    dialogs->queueAnswer(ui::Answer::Yes);
    w->btnRCheckClick();
    EXPECT_DOUBLE_EQ(master(QStringLiteral("kh")), 20);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk_dj where k_check<>0")), 1);
}

TEST_F(AccountWindow, ModifyKeepsTheNumberAndAuditAllReports)
{
    csShdj = QStringLiteral("0");
    AccountListWindow* w = open(AccountKind::Collection);
    w->partner() = QStringLiteral("100001");
    playDialog(QStringLiteral("TF_Ysksk_Sele"), QDate(2024, 3, 1), 30, 0.5);
    w->btn_AddClick();
    playDialog(QStringLiteral("TF_Ysksk_Sele"), QDate(2024, 3, 2), 10);
    w->btn_AddClick();
    ASSERT_EQ(w->cxGrid1->rowCount(), 2);
    const QString first = text(QStringLiteral("select gl_djh from jxc_ysyfk_dj order by id limit 1"));

    // The older one, re-dated: its number stays, on screen and in the table.
    w->cxGrid1->locate(QStringLiteral("gl_djh"), first);
    playDialog(QStringLiteral("TF_Ysksk_Sele"), QDate(2024, 3, 5), 31, 0.5);
    w->btn_ModiClick();
    EXPECT_EQ(shownNumber, first);
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,k_rq,k_sfje from jxc_ysyfk_dj order by id limit 1")),
              QStringLiteral("%1:2024-03-05:31").arg(first));

    dialogs->queueAnswer(ui::Answer::Yes);
    w->btn_CheckClick();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("审核完成，共 2 个单据，\r\n\r\n审核成功 2 个单据。"));
    EXPECT_DOUBLE_EQ(master(QStringLiteral("kh")), -41.5);
    w->cxGrid1->setFocusedRow(0);
    w->cxGrid1->locate(QStringLiteral("gl_djh"), first);
    w->btn_DeleClick();
    EXPECT_EQ(dialogs->lastText(), finance::kAuditedNoDelete);
}

TEST_F(AccountWindow, PartnerListHidesWhenTheBoxIsLeft)
{
    AccountListWindow* w = open(AccountKind::Receivable);
    w->show();
    QApplication::setActiveWindow(w);
    w->tName->setFocus();
    w->tName->setText(QStringLiteral("客户"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(w->tName, &release);
    ASSERT_TRUE(w->picker->shown());
    w->btnSearch1->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(w->picker->shown());
    EXPECT_TRUE(w->partner().isEmpty()) << "leaving the box picks nothing";
    w->close();
}

// The partner box works its list: typing shows it, Down moves its row, Enter takes it and
// queries; with the list hidden Enter queries, and F5 (the window's "take the row") is no typing.
TEST_F(AccountWindow, PartnerListIsWorkedFromTheBox)
{
    for (AccountKind kind : {AccountKind::Receivable, AccountKind::Payable}) {
        AccountListWindow* w = open(kind);
        const bool customers = kind == AccountKind::Receivable;
        w->show();
        QApplication::setActiveWindow(w);
        w->tName->setFocus();
        EXPECT_EQ(w->tName->objectName(), customers ? QStringLiteral("tKhName1") : QStringLiteral("tkey"));
        w->btnGhsSeleClick();
        ASSERT_TRUE(w->picker->shown());
        const grid::DBGrid* list = w->picker->grid;
        ASSERT_EQ(list->rowCount(), 1) << "the disabled partner is not listed";
        w->picker->exit();
        QKeyEvent f5(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(w->tName, &f5);
        EXPECT_FALSE(w->picker->shown());
        QKeyEvent typed(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(w->tName, &typed);
        ASSERT_TRUE(w->picker->shown());
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(w->tName, &down);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w->tName, &enter);
        EXPECT_FALSE(w->picker->shown());
        EXPECT_EQ(w->partner(), QStringLiteral("100001"));
        EXPECT_EQ(w->tName->text(), customers ? QStringLiteral("客户甲") : QStringLiteral("供货商甲"));

        // Hidden, Enter runs the query: a registration saved meanwhile shows.
        add(w->service(), QStringLiteral("2024-03-02"), 12);
        ASSERT_EQ(w->cxGrid1->rowCount(), 0);
        QApplication::sendEvent(w->tName, &enter);
        EXPECT_EQ(w->cxGrid1->rowCount(), 1);
        w->close();
    }
}

TEST_F(AccountWindow, TheNewRegistrationBecomesTheCurrentRow)
{
    csShdj = QStringLiteral("0");
    AccountListWindow* w = open(AccountKind::Receivable);
    w->partner() = QStringLiteral("100001");
    playDialog(QStringLiteral("TF_Yskdj_Sele"), QDate(2024, 3, 1), 30);
    w->btn_AddClick();
    const QString first = shownNumber;
    playDialog(QStringLiteral("TF_Yskdj_Sele"), QDate(2024, 3, 2), 10);
    w->btn_AddClick();
    const QString second = shownNumber;
    ASSERT_NE(first, second);
    ASSERT_EQ(w->cxGrid1->rowCount(), 2);
    // The list runs newest first; the row current before the add was the first registration.
    EXPECT_EQ(w->cxGrid1->value(w->cxGrid1->focusedRow(), QStringLiteral("gl_djh")).toString(), second);

    // "修改" right after the add opens the new one.
    playDialog(QStringLiteral("TF_Yskdj_Sele"), QDate(2024, 3, 2), 12);
    w->btn_ModiClick();
    EXPECT_EQ(shownNumber, second);
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,k_yfje from jxc_ysyfk_dj order by id")),
              QStringLiteral("%1:30,%2:12").arg(first, second));
}

}  // namespace
}  // namespace jxc::test
