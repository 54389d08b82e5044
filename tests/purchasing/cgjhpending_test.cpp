// The receipt window's pending tab driven offscreen: the list and its supplier filter panel by
// keys, 审核数据 over the listed receipts, line and document deletes, a receipt audited
// elsewhere meanwhile, the audit dialog, the change-date dialog and the list print. Clock pinned
// to 2024-03-05, operator "admin"; every receipt here is 8 x G1 at 12.5 = 100.

#include "purchasing/cgjhwindowfixture.h"

#include "core/handover.h"
#include "core/settings.h"
#include "docframe/forms/modidatejh.h"
#include "docframe/forms/pendingtab.h"
#include "platform/db/query.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/preview.h"
#include "platform/report/templatefile.h"
#include "posting/auditcommand.h"
#include "posting/forms/auditflow.h"
#include "purchasing/forms/cgjh_add.h"
#include "purchasing/forms/cgjh_check.h"
#include "purchasing/forms/cgjh_sele.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace jxc;
using docframe::PendingTab;
using test::press;
using test::typeInto;

namespace {

class CgjhPendingTest : public test::CgjhWindowTest {
protected:
    // The pending tab shown, as by a click on its caption.
    static PendingTab* pendingTab(TF_Cgjh* w)
    {
        w->cxPage->setCurrentIndex(1);
        QApplication::processEvents();
        return w->pendingTab();
    }
    QStringList listed(PendingTab* t)
    {
        QStringList rows;
        for (int r = 0; r < t->cxGrid2View->rowCount(); ++r) rows << t->cxGrid2View->value(r, QStringLiteral("gl_djh")).toString();
        return rows;
    }
    QString lastLog() { return text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")); }
    QString statusOf(const QString& no) { return status(QStringLiteral("jxc_jhd"), QStringLiteral("j_status"), no); }
};

class CgjhPendingColumns : public CgjhPendingTest, public ::testing::WithParamInterface<bool> {};

// The list's and the lines' figures follow the right to see purchase prices: the amounts and the
// price show only with it, the quantity always; price and quantity can be changed in the grid, the
// amounts sum in the footers with the money decimals, the number column counts.
TEST_P(CgjhPendingColumns, TheAmountsFollowThePriceRight)
{
    const bool right = GetParam();
    savePending(100, 0);
    showCostPrice = right;
    run([&](TF_Cgjh* w) {
        PendingTab* t = pendingTab(w);
        for (const char* f : {"j_yfje", "j_sfje", "wfje"})
            EXPECT_EQ(t->cxGrid2View->column(QString::fromLatin1(f))->visible(), right) << f;
        for (const char* f : {"jh_dj", "jh_zje"}) EXPECT_EQ(t->cxGrid3View->column(QString::fromLatin1(f))->visible(), right) << f;
        EXPECT_TRUE(t->cxGrid3View->column(QStringLiteral("jh_sl"))->visible());
        EXPECT_FALSE(t->cxGrid2View->column(QStringLiteral("ghs_sn"))->visible());
        for (const char* f : {"jh_dj", "jh_sl"}) EXPECT_FALSE(t->cxGrid3View->column(QString::fromLatin1(f))->readOnly()) << f;
        EXPECT_TRUE(t->cxGrid3View->column(QStringLiteral("jh_zje"))->readOnly());
        EXPECT_EQ(t->cxGrid2View->footerText(QStringLiteral("gl_djh")), QStringLiteral("记录数：1"));
        EXPECT_EQ(t->cxGrid2View->footerText(QStringLiteral("j_yfje")), QStringLiteral("100.00"));
        EXPECT_EQ(t->cxGrid3View->footerText(QStringLiteral("jh_zje")), QStringLiteral("100.00"));
        EXPECT_EQ(t->cxGrid3View->footerText(QStringLiteral("jh_sl")), QStringLiteral("8.00"));
    });
    showCostPrice = true;
}

INSTANTIATE_TEST_SUITE_P(Rights, CgjhPendingColumns, ::testing::Values(true, false),
                         [](const auto& i) { return std::string(i.param ? "WithPriceRight" : "WithoutPriceRight"); });

TEST_F(CgjhPendingTest, TheSupplierFilterByKeysLimitsWhatAuditingAllAudits)
{
    const QString a = savePending(100, 0);
    const QString b = savePending(100, 0, QStringLiteral("S2"));
    run([&](TF_Cgjh* w) {
        PendingTab* t = pendingTab(w);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(listed(t), (QStringList{a, b}));
        EXPECT_EQ(t->cxGrid2View->footerText(QStringLiteral("gl_djh")), QStringLiteral("记录数：2"));
        EXPECT_EQ(t->cxGrid2View->footerText(QStringLiteral("wfje")), QStringLiteral("0.00"));
        // The first receipt's supplier and lines are shown, the list has the focus.
        EXPECT_EQ(t->ghsname->text(), QStringLiteral("供货商S1"));
        EXPECT_EQ(t->cxGrid3View->rowCount(), 1);
        EXPECT_EQ(QApplication::focusWidget(), t->cxGrid2View->view());
        // Down in the list shows the second receipt's supplier.
        press(Qt::Key_Down);
        EXPECT_EQ(t->ghsname->text(), QStringLiteral("东方五金"));
        // The supplier by typing: the panel filters, F5 takes the row and runs the query.
        typeInto(t->tGhsName, QStringLiteral("555"));
        ASSERT_TRUE(t->RzPanel_Ghs2->isVisible());
        EXPECT_EQ(t->RzPanel_Ghs2->grid->rowCount(), 1);
        press(Qt::Key_F5);
        EXPECT_FALSE(t->RzPanel_Ghs2->isVisible());
        EXPECT_EQ(t->tGhsName->text(), QStringLiteral("东方五金"));
        EXPECT_EQ(listed(t), QStringList{b});
        // 审核数据 audits the listed receipt only.
        dialogs->queueAnswer(ui::Answer::Yes);
        t->btn_CheckClick();
        EXPECT_EQ(dialogs->lastText(), docframe::kAuditAllQuestion);
        EXPECT_TRUE(listed(t).isEmpty());
        EXPECT_FALSE(t->btnAdd->isEnabled());
        // "查询全部供货商" filters nothing.
        t->btnSearchGhs->click();
        ASSERT_TRUE(t->RzPanel_Ghs2->isVisible());
        t->RzPanel_Ghs2->chkAll->click();
        EXPECT_EQ(t->tGhsName->text(), QStringLiteral("全部供货商"));
        EXPECT_EQ(listed(t), QStringList{a});
        // Esc closes the panel first, the window only then.
        t->btnSearchGhs->click();
        press(Qt::Key_Escape);
        EXPECT_FALSE(t->RzPanel_Ghs2->isVisible());
        EXPECT_TRUE(w->isVisible());
    });
    EXPECT_EQ(statusOf(a), QStringLiteral("0"));
    EXPECT_EQ(statusOf(b), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 8.0);
}

// 审核数据 over two receipts, the first stored with a date no report would find: as with any
// refusal of one of the list's documents, it is named (with its date as stored) and stays
// pending, and the list goes on to audit the other.
TEST_F(CgjhPendingTest, AuditingAllNamesADateNoReportFindsAndGoesOn)
{
    const QString a = savePending(100, 0);
    const QString b = savePending(100, 0);
    c().exec(QStringLiteral("update jxc_jhd set j_jhrq='2024/03/05' where gl_djh=?"), {a});
    run([&](TF_Cgjh* w) {
        PendingTab* t = pendingTab(w);
        ASSERT_EQ(listed(t), (QStringList{a, b}));
        const qsizetype shown = dialogs->texts().size();
        dialogs->queueAnswer(ui::Answer::Yes);
        t->btn_CheckClick();
        EXPECT_EQ(dialogs->texts().mid(shown),
                  (QStringList{docframe::kAuditAllQuestion, test::notADateText(a, QStringLiteral("2024/03/05"))}));
        EXPECT_EQ(listed(t), QStringList{a});
    });
    EXPECT_EQ(statusOf(a), QStringLiteral("0"));
    EXPECT_EQ(statusOf(b), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {a}), 0);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 8.0);
}

TEST_F(CgjhPendingTest, DeletingLinesAndDocumentsAsksAndLogs)
{
    const QString a = savePending(110, 0, QStringLiteral("S1"), QStringLiteral("G2"));
    const QString b = savePending(100, 0);
    run([&](TF_Cgjh* w) {
        PendingTab* t = pendingTab(w);
        ASSERT_EQ(t->cxGrid3View->rowCount(), 2);
        // The quantity typed in the grid: payable and paid follow.
        t->cxGrid3View->setFocusedRow(1);
        ASSERT_TRUE(t->cxGrid3View->setCellValue(1, QStringLiteral("jh_sl"), QStringLiteral("4")));
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(real(QStringLiteral("select j_yfje from jxc_jhd where gl_djh=?"), {a}), 120.0);
        EXPECT_EQ(t->cxGrid2View->value(t->cxGrid2View->focusedRow(), QStringLiteral("j_yfje")).toDouble(), 120.0);
        // The last two lines go one by one; the second takes the header with it.
        for (int i = 0; i < 2; ++i) {
            dialogs->queueAnswer(ui::Answer::Yes);
            t->btnDeleClick();
            EXPECT_EQ(dialogs->lastText(), docframe::kDeleteLineQuestion);
        }
        EXPECT_EQ(lastLog(), QStringLiteral("因删除单据的所有商品而删除采购进货单：") + a);
        EXPECT_EQ(listed(t), QStringList{b});
        // No declines: nothing goes.
        dialogs->queueAnswer(ui::Answer::No);
        t->btn_DeleClick();
        EXPECT_EQ(dialogs->lastText(), docframe::kDeletePendingQuestion);
        EXPECT_EQ(listed(t), QStringList{b});
        dialogs->queueAnswer(ui::Answer::Yes);
        t->popDelete->trigger();
        EXPECT_TRUE(listed(t).isEmpty());
        EXPECT_FALSE(t->btnTab2Modi->isEnabled());
    });
    EXPECT_EQ(lastLog(), QStringLiteral("删除采购进货单：") + b);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd")), 0);
}

TEST_F(CgjhPendingTest, AReceiptAuditedElsewhereIsRefusedAndTheListRefreshed)
{
    const QString a = savePending(100, 0);
    run([&](TF_Cgjh* w) {
        PendingTab* t = pendingTab(w);
        ASSERT_EQ(listed(t), QStringList{a});
        ASSERT_TRUE(audit(a).isDone());  // another workstation
        dialogs->queueAnswer(ui::Answer::Yes);
        t->btn_DeleClick();
        EXPECT_EQ(dialogs->lastText(), docframe::kAuditedElsewhereText);
        EXPECT_TRUE(listed(t).isEmpty());
    });
    EXPECT_EQ(statusOf(a), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=?"), {a}), 1);
}

// Another workstation deletes the listed receipt and a new one takes its number at once: this
// list's audit dialog, delete, line add and line edit act on the receipt it showed or on none,
// say so, and read the list again. The new receipt keeps its lines and amounts.
TEST_F(CgjhPendingTest, AStaleListNeverActsOnTheReceiptNowUnderItsNumber)
{
    csXsjgts = QStringLiteral("1");
    const QString a = savePending(100, 0);
    const auto replaced = [&] {
        c().exec(QStringLiteral("delete from jxc_jhsp where gl_djh=?"), {a});
        c().exec(QStringLiteral("delete from jxc_jhd where gl_djh=?"), {a});
        adminName = QStringLiteral("other");
        writeReceipt(a, QStringLiteral("2024-03-05"), {{QStringLiteral("G1"), 3, 11}});
        adminName = QStringLiteral("admin");
    };
    const QString gone = posting::listedDocumentGoneText(a);
    QString theirs;
    run([&](TF_Cgjh* w) {
        PendingTab* t = pendingTab(w);
        ASSERT_EQ(listed(t), QStringList{a});
        replaced();
        theirs = rows(QStringLiteral("select j_status,j_yfje,j_sfje,a_name from jxc_jhd where gl_djh=?"), {a}) +
                 rows(QStringLiteral("select g_sn,jh_sl,jh_zje,a_name from jxc_jhsp where gl_djh=?"), {a});
        onModal(QStringLiteral("TF_Cgjh_Check"), [&](ui::Form* f) {
            auto* d = static_cast<TF_Cgjh_Check*>(f);
            d->tsfje->selectAll();
            typeInto(d->tsfje, QStringLiteral("90"));
            press(Qt::Key_F5);
        });
        t->popCheck->trigger();
        EXPECT_EQ(dialogs->lastText(), gone);
        // Read again: the row listed now is the new receipt, and it may be worked on.
        ASSERT_EQ(listed(t), QStringList{a});
        replaced();
        dialogs->queueAnswer(ui::Answer::Yes);
        t->btn_DeleClick();
        EXPECT_EQ(dialogs->lastText(), gone);
        replaced();
        dialogs->queueAnswer(ui::Answer::Yes);
        t->btnDeleClick();
        EXPECT_EQ(dialogs->lastText(), gone);
        replaced();
        t->btnTab2ModiClick();
        EXPECT_EQ(dialogs->lastText(), gone);
        replaced();
        t->btnAddClick();
        EXPECT_EQ(dialogs->lastText(), gone);
        EXPECT_EQ(listed(t), QStringList{a});
    });
    csXsjgts.clear();
    EXPECT_EQ(rows(QStringLiteral("select j_status,j_yfje,j_sfje,a_name from jxc_jhd where gl_djh=?"), {a}) +
                  rows(QStringLiteral("select g_sn,jh_sl,jh_zje,a_name from jxc_jhsp where gl_djh=?"), {a}),
              theirs);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note like '删除%'")), 0);
    ASSERT_TRUE(audit(a).isDone());
}

// The audit dialog of a receipt deleted on another workstation while it was open (its number not
// taken again) says so, as the audit of a listed row does, and the list is read again.
TEST_F(CgjhPendingTest, TheAuditDialogOfAReceiptDeletedMeanwhileSaysSo)
{
    csXsjgts = QStringLiteral("1");
    const QString a = savePending(100, 0);
    run([&](TF_Cgjh* w) {
        PendingTab* t = pendingTab(w);
        ASSERT_EQ(listed(t), QStringList{a});
        onModal(QStringLiteral("TF_Cgjh_Check"), [&](ui::Form*) {
            c().exec(QStringLiteral("delete from jxc_jhsp where gl_djh=?"), {a});
            c().exec(QStringLiteral("delete from jxc_jhd where gl_djh=?"), {a});
            press(Qt::Key_F5);
        });
        t->popCheck->trigger();
        EXPECT_EQ(dialogs->lastText(), posting::staleAuditText(a, posting::NoLines));
        EXPECT_TRUE(listed(t).isEmpty());
    });
    csXsjgts.clear();
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist")), 0);
}

// A picker or line editor working on a pending receipt that another workstation deletes: the
// refusal is said once, the window closes without writing (every way out: 确定, 取消 then 是, and
// the editor's 确定), and the list behind is read again.
TEST_F(CgjhPendingTest, APickerOrEditorOnAReceiptDeletedMeanwhileClosesAndTheListIsReadAgain)
{
    enum class Way { PickerOk, PickerCancelYes, EditorOk };
    for (const Way way : {Way::PickerOk, Way::PickerCancelYes, Way::EditorOk}) {
        SCOPED_TRACE(static_cast<int>(way));
        const QString a = savePending(100, 0);
        const QString keep = savePending(100, 0, QStringLiteral("S2"));
        const auto deletedElsewhere = [&] {
            c().exec(QStringLiteral("delete from jxc_jhsp where gl_djh=?"), {a});
            c().exec(QStringLiteral("delete from jxc_jhd where gl_djh=?"), {a});
        };
        const auto stillOpen = [](ui::Form* f) {
            if (!f->isVisible()) return false;
            f->hide();  // no hang: the test fails instead
            return true;
        };
        run([&](TF_Cgjh* w) {
            PendingTab* t = pendingTab(w);
            ASSERT_EQ(listed(t), (QStringList{a, keep}));
            ASSERT_EQ(t->currentNumber(), a);
            const int boxes = static_cast<int>(dialogs->shown.size());
            if (way == Way::EditorOk) {
                onModal(QStringLiteral("TF_Cgjh_Sele"), [&](ui::Form* f) {
                    auto* e = static_cast<TF_Cgjh_Sele*>(f);
                    e->tsl->selectAll();
                    typeInto(e->tsl, QStringLiteral("3"));
                    deletedElsewhere();
                    press(Qt::Key_F5);
                    EXPECT_FALSE(stillOpen(f));
                });
                t->btnTab2ModiClick();
            } else {
                onModal(QStringLiteral("TF_Cgjh_Add"), [&](ui::Form* f) {
                    auto* p = static_cast<TF_Cgjh_Add*>(f);
                    QApplication::processEvents();
                    typeInto(p->tkey, QStringLiteral("g2"));
                    ASSERT_EQ(p->goodsGrid1->rowCount(), 1);
                    p->goodsGrid1->setFocusedRow(0);
                    p->AutoSelect();
                    ASSERT_EQ(p->stagedGrid->rowCount(), 1);
                    deletedElsewhere();
                    if (way == Way::PickerOk) {
                        press(Qt::Key_F5);
                    } else {
                        dialogs->queueAnswer(ui::Answer::Yes);
                        press(Qt::Key_Escape);
                    }
                    EXPECT_FALSE(stillOpen(f));
                });
                t->btnAddClick();
            }
            // Said once; the list shows what is pending now, the other receipt selected.
            EXPECT_EQ(dialogs->texts().mid(boxes).count(posting::listedDocumentGoneText(a)), 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(listed(t), QStringList{keep});
            EXPECT_EQ(t->currentNumber(), keep);
            EXPECT_EQ(t->cxGrid3View->rowCount(), 1);
        });
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=?"), {a}), 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
        EXPECT_EQ(rows(QStringLiteral("select g_sn,jh_sl from jxc_jhsp where gl_djh=?"), {keep}), QStringLiteral("G1:8"));
        c().exec(QStringLiteral("delete from jxc_jhsp"));
        c().exec(QStringLiteral("delete from jxc_jhd"));
    }
}

// 审核数据 by an operator without the audit right says the right is missing, as the other gates
// do, and audits nothing; with the right back it audits.
TEST_F(CgjhPendingTest, AuditingAllWithoutTheAuditRightSaysSo)
{
    const QString a = savePending(100, 0);
    c().exec(QStringLiteral("update jxc_role set cggl='10111111111111111111' where r_sn=?"), {adminRole});
    run([&](TF_Cgjh* w) {
        PendingTab* t = pendingTab(w);
        ASSERT_EQ(listed(t), QStringList{a});
        ASSERT_TRUE(t->btn_Check->isEnabled());
        t->btn_Check->click();
        EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("您没有权限进行审核数据！")});
        EXPECT_EQ(listed(t), QStringList{a});
        // The right given meanwhile on another workstation: the next press audits.
        c().exec(QStringLiteral("update jxc_role set cggl='11111111111111111111' where r_sn=?"), {adminRole});
        dialogs->queueAnswer(ui::Answer::Yes);
        t->btn_Check->click();
        EXPECT_EQ(dialogs->lastText(), docframe::kAuditAllQuestion);
        EXPECT_TRUE(listed(t).isEmpty());
    });
    EXPECT_EQ(statusOf(a), QStringLiteral("1"));
}

TEST_F(CgjhPendingTest, TheAuditDialogTakesThePaidAmountAndClosesAfterF5)
{
    csXsjgts = QStringLiteral("1");
    const QString a = savePending(100, 0);
    run([&](TF_Cgjh* w) {
        PendingTab* t = pendingTab(w);
        onModal(QStringLiteral("TF_Cgjh_Check"), [&](ui::Form* f) {
            auto* d = static_cast<TF_Cgjh_Check*>(f);
            EXPECT_EQ(d->gl_djh->text(), a);
            EXPECT_EQ(d->sh_yfje->text(), QStringLiteral("100.00"));
            EXPECT_EQ(d->ghs_name->text(), QStringLiteral("供货商S1"));
            EXPECT_EQ(d->comJsfs->currentText(), QStringLiteral("按实付款结算"));
            EXPECT_EQ(QApplication::focusWidget(), d->tsfje);
            d->tsfje->selectAll();
            typeInto(d->tsfje, QStringLiteral("90"));
            press(Qt::Key_F5);
            EXPECT_FALSE(d->btnOK->isEnabled());
        });
        t->popCheck->trigger();
        EXPECT_TRUE(listed(t).isEmpty());
    });
    csXsjgts.clear();
    EXPECT_EQ(statusOf(a), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select j_yhje from jxc_jhd where gl_djh=?"), {a}), 10.0);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select jh_zje from jxc_jhsp where gl_djh=? and g_sn='00000000'"), {a}), -10.0);
}

TEST_F(CgjhPendingTest, TheChangeDialogMovesTheReceiptToItsNewDateAndKeepsADisabledSupplier)
{
    const QString a = savePending(100, 0);
    c().exec(QStringLiteral("update jxc_ghsxx set ghs_forbid=1 where ghs_sn='S1'"));
    run([&](TF_Cgjh* w) {
        PendingTab* t = pendingTab(w);
        onModal(QStringLiteral("TF_ModiDateJh"), [&](ui::Form* f) {
            auto* d = static_cast<docframe::TF_ModiDateJh*>(f);
            EXPECT_EQ(d->gldjh->text(), a);
            // The disabled supplier is the receipt's own and stays chosen.
            EXPECT_EQ(d->partnerCode(), QStringLiteral("S1"));
            EXPECT_EQ(d->comGhs->currentText(), QStringLiteral("供货商S1"));
            // A later date asks; leaving the box proposes that day's number; back again, the first.
            d->dateCg->setFocus();
            dialogs->queueAnswer(ui::Answer::Yes);
            d->dateCg->setDate(QDate(2024, 3, 8));
            EXPECT_TRUE(dialogs->lastText().startsWith(QStringLiteral("您选择的日期：2024-03-08，")));
            d->tnote->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(d->gldjh->text(), QStringLiteral("CJ24030810001"));
            d->dateCg->setFocus();
            d->dateCg->setDate(QDate(2024, 3, 5));
            d->tnote->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(d->gldjh->text(), a);
            d->dateCg->setFocus();
            d->dateCg->setDate(QDate(2024, 3, 1));
            d->tnote->setText(QStringLiteral("改到月初"));
            press(Qt::Key_F5);
        });
        t->btn_Date->click();
        EXPECT_EQ(listed(t), QStringList{QStringLiteral("CJ24030110001")});
        EXPECT_EQ(t->currentNumber(), QStringLiteral("CJ24030110001"));
        // The entry keeps its number: still of its date, and no header holds it.
        EXPECT_EQ(w->number(), QStringLiteral("CJ24030510002"));
    });
    EXPECT_EQ(text(QStringLiteral("select j_jhrq||' '||ghs_sn||' '||j_note from jxc_jhd")), QStringLiteral("2024-03-01 S1 改到月初"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh='CJ24030110001'")), 1);
    EXPECT_EQ(dateDlgFlag, QString());
}

// Another workstation saves the number the empty entry shows: back on the entry tab the number
// is drawn again, and the entry's save does not touch that receipt.
TEST_F(CgjhPendingTest, TheEntryRedrawsANumberAnotherSaveTookWhenItIsShownAgain)
{
    run([&](TF_Cgjh* w) {
        const QString shown = w->number();
        adminName = QStringLiteral("other");
        writeReceipt(shown, QStringLiteral("2024-03-05"), {{QStringLiteral("G1"), 2, 12.5}});
        adminName = QStringLiteral("admin");
        pendingTab(w);
        w->cxPage->setCurrentIndex(0);
        QApplication::processEvents();
        EXPECT_NE(w->number(), shown);
        EXPECT_FALSE(w->hasLines());
        w->btnOKClick();
        EXPECT_EQ(dialogs->lastText(), docframe::kNoLinesText);
    });
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,jh_sl,a_name from jxc_jhsp")), QStringLiteral("CJ24030510001:2:other"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd")), 1);
}

// A stored date that is not a date: the change dialog shows it as stored and proposes today, so a
// save gives the receipt a real date and a number of that day, never the entry's.
TEST_F(CgjhPendingTest, TheChangeDialogShowsAStoredDateThatIsNotADateAndProposesToday)
{
    const QString a = savePending(100, 0);
    c().exec(QStringLiteral("update jxc_jhd set j_jhrq='2024/03/01' where gl_djh=?"), {a});
    const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
    run([&](TF_Cgjh* w) {
        PendingTab* t = pendingTab(w);
        const QString entry = w->number();
        onModal(QStringLiteral("TF_ModiDateJh"), [&](ui::Form* f) {
            auto* d = static_cast<docframe::TF_ModiDateJh*>(f);
            QApplication::processEvents();
            EXPECT_TRUE(d->storedDate->isVisible());
            EXPECT_EQ(d->storedDate->text(), QStringLiteral("单据的日期“2024/03/01”不是有效的日期，已先改为今天，请选好开单日期后保存。"));
            EXPECT_EQ(d->dateText(), QStringLiteral("2024-03-05"));
            if (!shots.isEmpty()) f->grab().save(shots + QStringLiteral("/modidate_stored.png"));
            press(Qt::Key_F5);
        });
        t->btn_Date->click();
        ASSERT_EQ(t->cxGrid2View->rowCount(), 1);
        EXPECT_NE(t->currentNumber(), entry);
        EXPECT_NE(t->currentNumber(), a);
        EXPECT_EQ(w->number(), entry);
        // A sound date: the note is gone the next time.
        onModal(QStringLiteral("TF_ModiDateJh"), [&](ui::Form* f) {
            EXPECT_FALSE(static_cast<docframe::TF_ModiDateJh*>(f)->storedDate->isVisible());
            press(Qt::Key_Escape);
        });
        t->btn_Date->click();
    });
    EXPECT_EQ(text(QStringLiteral("select j_jhrq from jxc_jhd")), QStringLiteral("2024-03-05"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp a,jxc_jhd b where a.gl_djh=b.gl_djh")), 1);
}

// The change dialog's supplier box offers the suppliers not forbidden, the receipt's own first.
TEST_F(CgjhPendingTest, TheChangeDialogOffersTheSuppliersNotForbidden)
{
    savePending(100, 0);
    c().exec(QStringLiteral("update jxc_ghsxx set ghs_forbid=1 where ghs_sn='S2'"));
    QStringList offered;
    run([&](TF_Cgjh* w) {
        onModal(QStringLiteral("TF_ModiDateJh"), [&](ui::Form* f) {
            auto* d = static_cast<docframe::TF_ModiDateJh*>(f);
            for (int i = 0; i < d->comGhs->count(); ++i) offered << d->comGhs->itemText(i);
            press(Qt::Key_Escape);
        });
        pendingTab(w)->btn_Date->click();
    });
    EXPECT_TRUE(offered.contains(QStringLiteral("供货商S1"))) << offered.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("东方五金"))) << offered.join(QLatin1Char('|')).toStdString();
}

// A later day clicked in the change dialog's calendar and refused stays refused, and the number
// shown stays the receipt's own; accepted, F5 moves the receipt to that day's number.
TEST_F(CgjhPendingTest, TheChangeDialogsCalendarHoldsARefusedLaterDay)
{
    const QString a = savePending(100, 0);
    run([&](TF_Cgjh* w) {
        PendingTab* t = pendingTab(w);
        onModal(QStringLiteral("TF_ModiDateJh"), [&](ui::Form* f) {
            auto* d = static_cast<docframe::TF_ModiDateJh*>(f);
            dialogs->queueAnswer(ui::Answer::No);
            test::clickCalendarDay(d->dateCg, QStringLiteral("8"));
            EXPECT_TRUE(dialogs->lastText().startsWith(QStringLiteral("您选择的日期：2024-03-08，")));
            EXPECT_EQ(d->dateText(), QStringLiteral("2024-03-05"));
            EXPECT_EQ(d->gldjh->text(), a);
            dialogs->queueAnswer(ui::Answer::No);
            test::clickCalendarDay(d->dateCg, QStringLiteral("8"), true);
            EXPECT_EQ(d->dateText(), QStringLiteral("2024-03-05"));
            dialogs->queueAnswer(ui::Answer::Yes);
            test::clickCalendarDay(d->dateCg, QStringLiteral("8"));
            EXPECT_EQ(d->dateText(), QStringLiteral("2024-03-08"));
            press(Qt::Key_F5);
        });
        t->btn_Date->click();
        EXPECT_EQ(listed(t), QStringList{QStringLiteral("CJ24030810001")});
    });
    EXPECT_EQ(text(QStringLiteral("select j_jhrq from jxc_jhd")), QStringLiteral("2024-03-08"));
}

// The change dialog shows the number the receipt gets: moved to the day the entry shows, never the
// entry's own number, and the number shown is the number saved. Saved with nothing changed, it
// keeps its number.
TEST_F(CgjhPendingTest, TheChangeDialogShowsTheNumberTheReceiptGetsAndNothingChangedKeepsIt)
{
    const QString a = savePending(100, 0);
    const QString before = QStringLiteral("CJ24030410001");
    c().exec(QStringLiteral("update jxc_jhd set gl_djh=?,j_jhrq='2024-03-04' where gl_djh=?"), {before, a});
    c().exec(QStringLiteral("update jxc_jhsp set gl_djh=? where gl_djh=?"), {before, a});
    QString shownNumber;
    run([&](TF_Cgjh* w) {
        PendingTab* t = pendingTab(w);
        const QString entry = w->number();
        ASSERT_EQ(entry, QStringLiteral("CJ24030510001"));
        onModal(QStringLiteral("TF_ModiDateJh"), [&](ui::Form* f) {
            auto* d = static_cast<docframe::TF_ModiDateJh*>(f);
            EXPECT_EQ(d->gldjh->text(), before);
            d->dateCg->setFocus();
            d->dateCg->setDate(QDate(2024, 3, 5));
            d->tnote->setFocus();
            QApplication::processEvents();
            shownNumber = d->gldjh->text();
            EXPECT_NE(shownNumber, entry);
            press(Qt::Key_F5);
        });
        t->btn_Date->click();
        EXPECT_EQ(shownNumber, QStringLiteral("CJ24030510002"));
        EXPECT_EQ(listed(t), QStringList{shownNumber});
        EXPECT_EQ(w->number(), entry);
        // Opened again and saved as it stands: the number stays.
        for (const bool throughTheDateBox : {false, true}) {
            onModal(QStringLiteral("TF_ModiDateJh"), [&](ui::Form* f) {
                auto* d = static_cast<docframe::TF_ModiDateJh*>(f);
                EXPECT_EQ(d->gldjh->text(), shownNumber);
                if (throughTheDateBox) d->dateCg->setFocus();
                press(Qt::Key_F5);
            });
            t->btn_Date->click();
            EXPECT_EQ(listed(t), QStringList{shownNumber}) << throughTheDateBox;
        }
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=?"), {shownNumber}), 1);
    EXPECT_EQ(text(QStringLiteral("select j_jhrq from jxc_jhd")), QStringLiteral("2024-03-05"));
}

TEST_F(CgjhPendingTest, TheListPrintHonoursTheGridsFilterAndAMissingTemplateIsSaid)
{
    const QString a = savePending(100, 0);
    const QString b = savePending(100, 0, QStringLiteral("S2"));
    QString html;
    run([&](TF_Cgjh* w) {
        PendingTab* t = pendingTab(w);
        t->btn_PrinClick();
        EXPECT_EQ(dialogs->lastText(), report::missingTemplateText(QStringLiteral("cgjhdsh.fr3")));
        QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
        if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        QDir().mkpath(dir->file(QStringLiteral("report")));
        ASSERT_TRUE(QFile::copy(build + QStringLiteral("/app/report/cgjhdsh.fr3"), dir->file(QStringLiteral("report/cgjhdsh.fr3"))));
        t->cxGrid2View->setFilter(grid::Filter::containsAny({QStringLiteral("ghs_name")}, QStringLiteral("东方")));
        dialogs->onModal(QStringLiteral("TF_ReportPreview"), [&](ui::Form* p) {
            const QString path = dir->file(QStringLiteral("preview.html"));
            static_cast<report::PreviewForm*>(p)->exportTo(report::PreviewForm::Export::Html, path);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            html = QString::fromUtf8(file.readAll());
        });
        t->btn_PrinClick();
    });
    EXPECT_TRUE(html.contains(b)) << html.toStdString();
    EXPECT_FALSE(html.contains(a));
    EXPECT_TRUE(html.contains(QStringLiteral("待审核采购单")));
}

}  // namespace

namespace {

// JXC_SCREENSHOT_DIR set: the pending tab with its panel and the two dialogs, at two sizes, in a
// light and a dark skin, for a person to look at.
TEST_F(CgjhPendingTest, Screenshots)
{
    const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
    if (shots.isEmpty()) GTEST_SKIP() << "JXC_SCREENSHOT_DIR not set";
    savePending(95, 0, QStringLiteral("S1"), QStringLiteral("G2"));
    savePending(100, 1, QStringLiteral("S2"));
    run([&](TF_Cgjh* w) {
        PendingTab* t = pendingTab(w);
        for (const char* skin : {"iMaginary", "TheAsphaltWorld"}) {
            test::useSkin(skin);
            for (const QSize size : {QSize(1366, 740), QSize(1024, 740)}) {
                w->resize(size);
                QApplication::processEvents();
                w->grab().save(shots + QStringLiteral("/pending_%1_%2.png").arg(QLatin1String(skin)).arg(size.width()));
                typeInto(t->tGhsName, QStringLiteral("供"));
                QApplication::processEvents();
                w->grab().save(shots + QStringLiteral("/pending_panel_%1_%2.png").arg(QLatin1String(skin)).arg(size.width()));
                t->RzPanel_Ghs2->exit();
                t->tGhsName->clear();
            }
            onModal(QStringLiteral("TF_Cgjh_Check"), [&](ui::Form* f) {
                QApplication::processEvents();
                f->grab().save(shots + QStringLiteral("/cgjh_check_%1.png").arg(QLatin1String(skin)));
                press(Qt::Key_Escape);
            });
            t->popCheck->trigger();
            onModal(QStringLiteral("TF_ModiDateJh"), [&](ui::Form* f) {
                QApplication::processEvents();
                f->grab().save(shots + QStringLiteral("/modidate_%1.png").arg(QLatin1String(skin)));
                press(Qt::Key_Escape);
            });
            t->btn_Date->click();
            qApp->setStyleSheet({});
        }
    });
}

}  // namespace
