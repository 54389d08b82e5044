// The summary window and the two repair dialogs driven offscreen: the difference band and its
// button by mode and setting, the difference check from the summary (current item, question,
// rebuild, message), and the cost-price sync from the ledger detail (its start date, No, the
// detail showing the new cost, the refusal under FIFO costing).

#include "support/posting/docfixture.h"

#include "core/datamodule.h"
#include "core/forms/windowopen.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "reports/forms/jxchz.h"
#include "reports/forms/jxcmx.h"
#include "reports/forms/jxctj.h"
#include "reports/costsync.h"
#include "reports/forms/reportswindows.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace jxc;
using namespace jxc::reports;
using namespace Qt::StringLiterals;

namespace {

// Each test starts from the same three audited documents, whose sale carries a cost the ledger no
// longer agrees with, and drives the real window classes through their click handlers. Modal
// dialogs are answered by handlers registered on the dialogs object before the click that opens
// them.
class RepairWindows : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        showCostPrice = true;
        showSalePrice = true;
        // The difference band needs this at "1" besides the cost box. It is set afresh for each
        // test because DifferenceBandFollowsModeAndSetting leaves it at "0".
        csCs023 = u"1"_s;
        registerReportsWindows();
        // Goods B: receipt 4 @ 20 (07-01), sale 2 @ 30 at cost 20 (07-10), then a receipt 4 @ 26
        // dated 07-05 audited last: the cost at the sale becomes 23, the difference 2 × 3 = 6.
        addGoods(u"B"_s);
        c().exec(u"update jxc_goods set gc_sn='1000',g_name='名B' where g_sn='B'"_s);
        writeReceipt(u"CJ24070110001"_s, u"2024-07-01"_s, {{u"B"_s, 4, 20}});
        writeSale(u"XS24071010001"_s, u"2024-07-10"_s, {{u"B"_s, 2, 30, 1, 20}});
        writeReceipt(u"CJ24070510001"_s, u"2024-07-05"_s, {{u"B"_s, 4, 26}});
        // The audits follow this order, not the document dates. The receipt dated 07-05 must be
        // posted after the sale, so that the sale keeps its cost of 20 while the ledger's average
        // before it becomes (80 + 104) / 8 = 23; audited by date there would be no difference to
        // repair.
        for (const char* no : {"CJ24070110001", "XS24071010001", "CJ24070510001"})
            ASSERT_TRUE(audit(QString::fromLatin1(no)).isDone());
    }
    void TearDown() override
    {
        for (const char* cls : {"TF_Jxchz", "TF_Jxcmx"})
            if (const WindowFactory* f = findWindow(QString::fromLatin1(cls))) f->release();
        // FifoCostingRefusesAndTheDialogStays turns this global on; left at "1" it would make the
        // repairs refuse in the tests that follow.
        csCs032 = u"0"_s;
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(u"; "_s).toStdString();
        DocTest::TearDown();
    }
    // W must be the class registered under cls, since the cast is unchecked. The dates are set
    // after FormActivate, which puts a window back to its starting state, and the search comes
    // last so that the grid holds July.
    template <class W>
    W* inJuly(const char* cls)
    {
        auto* w = static_cast<W*>(reportWindow(QString::fromLatin1(cls)));
        w->FormActivate();
        w->tdate1->setDate(QDate(2024, 7, 1));
        w->tdate2->setDate(QDate(2024, 7, 31));
        w->btnSearch2Click();
        return w;
    }
    // Gives unit cost, cost total and profit joined by colons: 20:40:20 as posted (60 - 40 = 20),
    // 23:46:14 once repaired.
    QString saleCost() { return rows(u"select gl_cbj,gl_zcb,gl_lr from jxc_goodslist where gl_djh='XS24071010001'"_s); }
};

TEST_F(RepairWindows, DifferenceBandFollowsModeAndSetting)
{
    auto* w = inJuly<TF_Jxchz>("TF_Jxchz");
    EXPECT_TRUE(w->chkBq->isChecked());
    EXPECT_FALSE(w->chkCbj->isChecked());
    EXPECT_FALSE(w->differencesShown());
    // isVisibleTo(w) asks whether the button would show if w did, so the check does not depend on
    // the window being on screen.
    EXPECT_FALSE(w->btn_Jgtb->isVisibleTo(w));
    w->chkCbj->click();
    EXPECT_TRUE(w->differencesShown());
    EXPECT_TRUE(w->btn_Jgtb->isVisibleTo(w));
    EXPECT_TRUE(w->cxGrid1->column(u"ceje"_s)->visible());
    EXPECT_DOUBLE_EQ(w->cxGrid1->summaryValue(u"ceje"_s), 6);
    csCs023 = u"0"_s;
    w->btnSearch1Click();
    EXPECT_FALSE(w->differencesShown()) << "at cost, but the setting does not ask for the band";
    EXPECT_FALSE(w->cxGrid1->column(u"ceje"_s)->visible());
    EXPECT_FALSE(w->btn_Jgtb->isVisibleTo(w));
    w->FormActivate();
    EXPECT_FALSE(w->chkCbj->isChecked()) << "each showing starts at price";
}

TEST_F(RepairWindows, DifferenceCheckOfTheCurrentItemRebuildsTheSummary)
{
    auto* w = inJuly<TF_Jxchz>("TF_Jxchz");
    w->chkCbj->click();
    ASSERT_EQ(w->cxGrid1->rowCount(), 1);
    w->cxGrid1->setFocusedRow(0);
    QString label;
    QDate start;
    // Registered before the click because btn_JgtbClick returns only after the dialog has closed;
    // the handler runs while it is open and copies out what the checks below need.
    dialogs->onModal(u"TF_Jxctj_Cehd"_s, [&](ui::Form* f) {
        auto* d = static_cast<TF_Jxctj_Cehd*>(f);
        label = d->lblMsg->text();
        start = d->tdate1->date();
        EXPECT_TRUE(d->rCurrent->isChecked());
        // Queued before the save, since the question is asked inside btnSaveClick.
        dialogs->queueAnswer(ui::Answer::Yes);
        d->btnSaveClick();
    });
    w->btn_JgtbClick();
    EXPECT_EQ(label, u"当前商品：B  名B");
    EXPECT_EQ(start, QDate(2024, 7, 1)) << "from the summary's start";
    EXPECT_EQ(dialogs->texts(), (QStringList{u"金额核对会修改数据，\r\n\r\n并且不可恢复。现在是否核对？"_s, u"单价同步完成！"_s}));
    EXPECT_EQ(saleCost(), u"23:46:14");
    EXPECT_DOUBLE_EQ(w->cxGrid1->summaryValue(u"ceje"_s), 0) << "rebuilt";
}

TEST_F(RepairWindows, DifferenceCheckOfAllItemsStaysOnTheCurrentOne)
{
    // "A" comes first in the summary and has no difference: it is left alone, and the rebuilt
    // summary stays on B, where the clerk was.
    addGoods(u"A"_s);
    c().exec(u"update jxc_goods set gc_sn='1000',g_name='名A' where g_sn='A'"_s);
    writeReceipt(u"CJ24070210002"_s, u"2024-07-02"_s, {{u"A"_s, 5, 3}});
    ASSERT_TRUE(audit(u"CJ24070210002"_s).isDone());
    // The id is part of the snapshot, so deleting A's rows and writing them again with equal costs
    // would show up as a change too.
    const QString before = rows(u"select id,gl_cbj,gl_zcb,gl_pjjj from jxc_goodslist where g_sn='A'"_s);
    auto* w = inJuly<TF_Jxchz>("TF_Jxchz");
    w->chkCbj->click();
    ASSERT_EQ(w->cxGrid1->rowCount(), 2);
    w->cxGrid1->setFocusedRow(1);
    dialogs->onModal(u"TF_Jxctj_Cehd"_s, [&](ui::Form* f) {
        auto* d = static_cast<TF_Jxctj_Cehd*>(f);
        d->rAll->setChecked(true);
        dialogs->queueAnswer(ui::Answer::Yes);
        d->btnSaveClick();
    });
    w->btn_JgtbClick();
    EXPECT_EQ(saleCost(), u"23:46:14");
    EXPECT_EQ(rows(u"select id,gl_cbj,gl_zcb,gl_pjjj from jxc_goodslist where g_sn='A'"_s), before);
    EXPECT_DOUBLE_EQ(w->cxGrid1->summaryValue(u"ceje"_s), 0);
    ASSERT_EQ(w->cxGrid1->focusedRow(), 1);
    EXPECT_EQ(w->cxGrid1->value(1, u"g_sn"_s).toString(), u"B");
}

TEST_F(RepairWindows, CostSyncFromTheLedgerDetail)
{
    auto* w = inJuly<TF_Jxcmx>("TF_Jxcmx");
    w->chkCbj->click();
    // No: nothing changes and the dialog closes.
    QDate start;
    bool ticked = true;
    dialogs->onModal(u"TF_Jxctj_Tb"_s, [&](ui::Form* f) {
        auto* d = static_cast<TF_Jxctj_Tb*>(f);
        start = d->tdate1->date();
        ticked = d->chkJg->isChecked();
        dialogs->queueAnswer(ui::Answer::No);
        d->btnSaveClick();
    });
    w->btn_JgtbClick();
    EXPECT_EQ(start, QDate(2024, 2, 1)) << "the first day of the month before the clock's 2024-03-05";
    EXPECT_FALSE(ticked);
    EXPECT_EQ(saleCost(), u"20:40:20");

    dialogs->onModal(u"TF_Jxctj_Tb"_s, [&](ui::Form* f) {
        auto* d = static_cast<TF_Jxctj_Tb*>(f);
        d->tdate1->setDate(QDate(2024, 7, 1));
        // With the box ticked the sale's document line has to follow the ledger row, from 20:40 to
        // 23:46.
        d->chkJg->setChecked(true);
        dialogs->queueAnswer(ui::Answer::Yes);
        d->btnSaveClick();
    });
    w->btn_JgtbClick();
    EXPECT_EQ(dialogs->lastText(), u"单价同步完成！");
    EXPECT_EQ(saleCost(), u"23:46:14");
    EXPECT_EQ(rows(u"select ls_cbj,ls_zcb from jxc_lsxssp"_s), u"23:46");
    EXPECT_DOUBLE_EQ(w->cxGrid1->summaryValue(u"ckje"_s), 46) << "the detail shows the new cost at once";
}

TEST_F(RepairWindows, FifoCostingRefusesAndTheDialogStays)
{
    csCs032 = u"1"_s;
    auto* w = inJuly<TF_Jxcmx>("TF_Jxcmx");
    bool stillOpen = false;
    dialogs->onModal(u"TF_Jxctj_Tb"_s, [&](ui::Form* f) {
        auto* d = static_cast<TF_Jxctj_Tb*>(f);
        d->tdate1->setDate(QDate(2024, 7, 1));
        d->btnSaveClick();
        // Read inside the handler, straight after the save: once btn_JgtbClick has returned the
        // dialog is gone either way, and a refusal could no longer be told from a finished sync.
        stillOpen = d->isVisible();
    });
    w->btn_JgtbClick();
    EXPECT_TRUE(stillOpen);
    // The refusal is the only text, so it comes before the question; that is why no answer is
    // queued here.
    EXPECT_EQ(dialogs->texts(), QStringList{costSyncFifoRefusal()});
    EXPECT_EQ(saleCost(), u"20:40:20");
}

}  // namespace
