// The requisition window and its dialogs driven offscreen as the main window opens them: the
// department panel and the project box at activation, goods through the picker and the line
// editor, "删除" of a goods item's lines, the save, the pending tab's audit, the "综合查询" tab,
// the whole-receipt hand-over, the project and department windows. Clock pinned to 2024-03-05,
// operator "admin" with every right.

#include "support/posting/docfixture.h"

#include "core/datamodule.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "docframe/forms/docframewindows.h"
#include "docframe/forms/pendingtab.h"
#include "docframe/forms/querytab.h"
#include "docframe/forms/spxs_clsele.h"
#include "masterdata/forms/masterdatawindows.h"
#include "platform/db/query.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "stockdocs/forms/bmly.h"
#include "stockdocs/forms/bmly_add.h"
#include "stockdocs/forms/bmly_sele.h"
#include "stockdocs/forms/dept.h"
#include "stockdocs/forms/modidately.h"
#include "stockdocs/forms/stockdocswindows.h"
#include "stockdocs/forms/xmgl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

// Shared fixture for the tests below. Windows open modally, so a test can't drive one after the
// opening call returns: it hands over a script first, and the script runs while the window is up.
// Scripts nest the same way, a dialog's script being registered just before the click that opens
// it. An ASSERT inside a script leaves only that script; the checks after run() still execute, so
// they must not rely on the script having finished.
class BmlyWindowTest : public DocTest {
protected:
    // Leaves G1 with stock 10 at cost 4.50, the figures the later expectations are worked out
    // from. The settings and the role's rights are written before a window opens, so each script
    // starts under known ones.
    void SetUp() override
    {
        DocTest::SetUp();
        clearHandoverValues();
        registerMasterdataWindows();
        registerDocframeWindows();
        registerStockdocsWindows();
        showCostPrice = true;
        // "1" turns projects on: the project box of the entry tab and the project columns of the
        // lists depend on it.
        csCs026 = QStringLiteral("1");
        csShdj = QStringLiteral("0");
        c().exec(QStringLiteral("update jxc_role set xsgl='11111111111111111111' where r_sn=?"), {adminRole});
        addGoods(QStringLiteral("G1"));
        c().exec(QStringLiteral("update jxc_goods set dw_name='个',g_name='扳手' where g_sn='G1'"));
        // Only the audit brings the receipt into stock. Changing 10 or 4.5 here changes stock,
        // cost and total expectations in many of the tests.
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 10, 4.5}});
        EXPECT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
    }
    // Undoes SetUp in reverse, with the base class last. The hand-over values and settings are
    // globals that outlive a test, so one left set would leak into the next.
    void TearDown() override
    {
        // A dialog that no script or queued answer accounted for fails the test here, even when
        // its other checks passed. That is why each test queues its answers explicitly.
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        for (const char* w : {"TF_Bmly", "TF_Xmgl", "TF_Xmgl_Add", "TF_Xmgl_Modi", "TF_ModiDateLy", "TF_ModiDate", "TF_Dept", "TF_Spxs_Clsele"}) {
            // Release comes before unregistering, because the factory can only be found while its
            // name is registered. Windows opened with Keep::Kept would otherwise carry their state
            // into the next test. A name without a factory or a release function is passed over.
            if (const WindowFactory* f = findWindow(QString::fromLatin1(w)); f && f->release) f->release();
            unregisterWindow(QString::fromLatin1(w));
        }
        clearHandoverValues();
        csCs026.clear();
        csShdj.clear();
        DocTest::TearDown();
    }
    // Registers a script for the next dialog of that name. The window is activated and pending
    // events are handled first, so that focus has settled before the script runs: press() and the
    // focus checks depend on the active window. The script is captured by value because it runs
    // after this call has returned.
    void onModal(const QString& name, const std::function<void(ui::Form*)>& script)
    {
        dialogs->onModal(name, [script](ui::Form* f) {
            f->activateWindow();
            QApplication::processEvents();
            script(f);
        });
    }
    // Opens the requisition window and runs the script inside it at 1366 x 720. The handler has to
    // be in place before openWindow, which returns only when the window is done, so code after
    // run() sees what was left in the database.
    void run(const std::function<void(TF_Bmly*)>& script)
    {
        dialogs->onModal(QStringLiteral("TF_Bmly"), [script](ui::Form* f) {
            f->resize(1366, 720);
            QApplication::processEvents();
            script(static_cast<TF_Bmly*>(f));
        });
        openWindow(QStringLiteral("TF_Bmly"), Keep::Kept);
    }
    // A key pressed in window `w`: on its focused control, or on the window itself.
    static void press(QWidget* w, int key)
    {
        // The focused widget counts only if it belongs to w; with focus elsewhere or nowhere the
        // window gets the key itself. Only the press is sent, without a release, and events are
        // processed afterwards so the caller can check the result at once.
        QWidget* focus = QApplication::focusWidget();
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(focus && focus->window() == w ? focus : w, &e);
        QApplication::processEvents();
    }
};

TEST_F(BmlyWindowTest, ARequisitionIsPickedSavedAuditedAndListed)
{
    run([&](TF_Bmly* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("部门领用"));
        EXPECT_EQ(w->cxPage->count(), 4);
        EXPECT_EQ(w->cxPage->tabText(3), QStringLiteral("综合查询"));
        // Every tab fits a 1024-wide screen with room for a frame.
        EXPECT_LE(w->minimumSizeHint().width(), 1000);
        // A proposed number is the prefix LY, the pinned day as 240305 and a five-digit serial
        // that starts at 10001.
        EXPECT_EQ(w->number(), QStringLiteral("LY24030510001"));
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("默认部门"));
        EXPECT_EQ(curDeptSn, QStringLiteral("100001"));
        EXPECT_EQ(w->comXm->currentText(), QStringLiteral("默认项目"));
        EXPECT_TRUE(w->comXm->isVisible());

        // The department panel: opened by its button, F2 goes to its search box.
        w->btnSelePartnerClick();
        ASSERT_TRUE(w->RzPanelPartner->isVisible());
        // Focus is put in the grid first, so the move to the search box can only come from F2.
        w->cxGridView->view()->setFocus();
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &f2);
        EXPECT_EQ(QApplication::focusWidget(), w->tkey);
        // Its search box says what it searches.
        EXPECT_EQ(w->tkey->toolTip(), QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
        // With the panel open F2 belongs to the panel: it must not open the goods picker as well.
        EXPECT_FALSE(dialogs->modalsShown.contains(QStringLiteral("TF_Bmly_Add")));
        // The filter leaves 生产部 as the row that OK takes, and both the shown name and the global
        // department code must follow it.
        w->partnerFilter(QStringLiteral("生产"));
        w->partnerOKClick();
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("生产部"));
        EXPECT_EQ(curDeptSn, QStringLiteral("100002"));
        // By keys: Space in the department box opens the list, Esc closes it and keeps the pick.
        w->tPartner->setFocus();
        press(w, Qt::Key_Space);
        EXPECT_TRUE(w->RzPanelPartner->isVisible());
        press(w, Qt::Key_Escape);
        EXPECT_FALSE(w->RzPanelPartner->isVisible());
        EXPECT_EQ(curDeptSn, QStringLiteral("100002"));

        // The picker, one goods through the editor: 2 at the cost 4.50.
        onModal(QStringLiteral("TF_Bmly_Add"), [&](ui::Form* f) {
            // The picker's script, which runs inside btnAddOldClick further down. It registers the
            // line editor's script in turn, since btnSeleClick opens that editor on top of the
            // picker.
            auto* p = static_cast<TF_Bmly_Add*>(f);
            EXPECT_EQ(p->windowTitle(), QStringLiteral("领用商品添加"));
            ASSERT_EQ(p->goodsGrid1->rowCount(), 1);
            // The list's count reads like every other list's: "记录数：" and the figure beside it.
            EXPECT_EQ(p->goodsGrid1->footerText(QStringLiteral("g_sn")), QStringLiteral("记录数："));
            EXPECT_EQ(p->goodsGrid1->footerText(QStringLiteral("g_name")), QStringLiteral("1"));
            p->goodsGrid1->setFocusedRow(0);
            onModal(QStringLiteral("TF_Bmly_Sele"), [](ui::Form* e) {
                auto* s = static_cast<TF_Bmly_Sele*>(e);
                EXPECT_EQ(s->windowTitle(), QStringLiteral("领用商品设置"));
                // The editor proposes the cost and the stock that the audited receipt gave G1:
                // 4.50 and 10.
                EXPECT_DOUBLE_EQ(s->tcbj->value(), 4.5);
                EXPECT_EQ(s->gkc->text(), QStringLiteral("10"));
                // Colours are off: the colour's caption goes with its value.
                ASSERT_FALSE(isTrueFlag(csYs));
                EXPECT_FALSE(s->colorname->isVisibleTo(s));
                EXPECT_FALSE(s->lColor->isVisibleTo(s));
                s->tsl->setValue(2);
                s->btnOKClick();
            });
            p->btnSeleClick();
            p->btnOKClick();
        });
        w->btnAddOldClick();
        ASSERT_TRUE(w->hasLines());
        // 2 x 4.50 = 9.00.
        EXPECT_EQ(w->tsfje->text(), QStringLiteral("9.00"));

        // An answer is queued before the click that asks for it, because the question is raised
        // and answered within the click.
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnOKClick();
        // The save uses up serial 10001, so the window moves on to the next proposal with an empty
        // grid.
        EXPECT_EQ(w->number(), QStringLiteral("LY24030510002"));
        EXPECT_FALSE(w->hasLines());
        // rows() joins the fields of a row with ":" and the rows with ",". The status 0 at the end
        // marks the requisition as still pending.
        EXPECT_EQ(rows(QStringLiteral("select gl_djh,de_sn,ly_zje,xm_name,ly_status from jxc_bmlyd")),
                  QStringLiteral("LY24030510001:100002:9:默认项目:0"));

        // The pending tab audits it.
        w->cxPage->setCurrentIndex(1);
        docframe::PendingTab* pending = w->pendingTab();
        ASSERT_TRUE(pending->hasRows());
        EXPECT_EQ(pending->currentNumber(), QStringLiteral("LY24030510001"));
        dialogs->queueAnswer(ui::Answer::Yes);
        pending->btn_CheckClick();
        EXPECT_FALSE(pending->hasRows());
        // Saving alone moves no stock; the audit takes the 2 issued from the 10 received and
        // leaves 8.
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 8);
        // The audit also books the issue in the goods ledger under the flag "ly", at cost 4.5 x 2
        // = 9, with the department's name in the ghs_name column.
        EXPECT_EQ(rows(QStringLiteral("select gl_flag,gl_dj,gl_sl,gl_zje,ghs_name,xm_name from jxc_goodslist where gl_flag='ly'")),
                  QStringLiteral("ly:4.5:2:9:生产部:默认项目"));

        // "综合查询" lists the audited line with nothing returned.
        w->cxPage->setCurrentIndex(3);
        ASSERT_EQ(w->cxGrid42View->rowCount(), 1);
        EXPECT_EQ(w->cxGrid42View->value(0, QStringLiteral("ly_sl")).toString(), QStringLiteral("2"));
        EXPECT_EQ(w->cxGrid42View->value(0, QStringLiteral("ly_hhsl")).toString(), QStringLiteral("0"));
        w->cxPage->setCurrentIndex(0);
    });
}

TEST_F(BmlyWindowTest, AScannerEntersARequisitionByKeysAlone)
{
    c().exec(QStringLiteral("update jxc_goods set g_sptm='6901' where g_sn='G1'"));
    // Set before the window opens, so the barcode box is there and holds the focus from the start.
    csBarcode = QStringLiteral("1");
    run([&](TF_Bmly* w) {
        ASSERT_TRUE(w->RzPanel_Tm->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), w->tSptm);
        // Types like a scanner: each character goes out as a key event with text but no key code,
        // and Return ends the code. The focused widget is looked up again for each event, so a box
        // that loses focus midway would show up as a failure.
        auto scan = [](const QString& code) {
            for (const QChar ch : code) {
                QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(QApplication::focusWidget(), &e);
            }
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(QApplication::focusWidget(), &enter);
        };
        // The text from the full-width comma on must not prevent the match: this scan and the
        // plain one both count as 6901. They add up on one line of quantity 2, 2 x 4.5 = 9,
        // instead of making two lines.
        scan(QStringLiteral("6901，abc"));
        scan(QStringLiteral("6901"));
        EXPECT_EQ(rows(QStringLiteral("select g_sn,ly_sl,ly_dj,ly_zje,g_sptm from jxc_bmlysp")), QStringLiteral("G1:2:4.5:9:6901"));
        EXPECT_EQ(w->tsfje->text(), QStringLiteral("9.00"));
        // The box hides no line of the grid and no command button, on a narrow screen and a wide
        // one, with the buttons a line brings shown.
        ASSERT_TRUE(w->btnDel->isVisible());
        for (const QSize size : {QSize(1024, 740), QSize(1366, 720)}) {
            w->resize(size);
            QApplication::processEvents();
            // geometry() is measured in the parent's coordinates, so these comparisons mean
            // something only for widgets placed directly on the same tab page as the box.
            const QRect box = w->RzPanel_Tm->geometry();
            EXPECT_FALSE(box.intersects(w->cxGridView->geometry())) << size.width();
            for (QPushButton* b : w->cxTab1->findChildren<QPushButton*>())
                if (b->isVisible()) EXPECT_FALSE(box.intersects(b->geometry())) << size.width() << " " << b->text().toStdString();
            EXPECT_TRUE(w->cxTab1->rect().contains(box)) << size.width();
        }
        // An unknown code stays in the box so the operator can read what was scanned. It is
        // cleared by hand before the save that follows.
        scan(QStringLiteral("nothing"));
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
        EXPECT_EQ(w->tSptm->text(), QStringLiteral("nothing"));
        w->tSptm->clear();
        // F5 saves from the box.
        dialogs->queueAnswer(ui::Answer::Yes);
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &f5);
        EXPECT_EQ(w->number(), QStringLiteral("LY24030510002"));
    });
    // The query names no number: it relies on this save having written the only header in the
    // table.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ly_zje from jxc_bmlyd")), 9);
    // TearDown does not reset this setting. It stands outside the script, so it is also reached
    // when an ASSERT in the script gives up early.
    csBarcode.clear();
}

// "添加(F8)" of the department panel opens the department list: the list's own right holds here
// as on its tile, whoever reaches it.
TEST_F(BmlyWindowTest, TheDepartmentPanelsAddNeedsTheDepartmentListsRight)
{
    // Two opposite masks: the first grants everything but the fourth flag, the second nothing but
    // the fourth. Together they show that this flag alone decides, since a check on another
    // position would fail in one of the passes.
    for (const char* qtcz : {"1110111111111111", "0001000000000000"}) {
        c().exec(QStringLiteral("update jxc_role set qtcz=? where r_sn=?"), {QString::fromLatin1(qtcz), adminRole});
        // Both records are emptied for each pass, because the checks below compare against the
        // whole list and would otherwise still see the first pass.
        dialogs->shown.clear();
        dialogs->modalsShown.clear();
        // Registered in the refused pass too, where the window must not open. If it opened after
        // all, it would close at once and the check on modalsShown would report it.
        onModal(QStringLiteral("TF_Dept"), [](ui::Form* f) { f->closeForm(); });
        run([&](TF_Bmly* w) {
            w->btnSelePartner->click();
            ASSERT_TRUE(w->partnerPanelShown());
            press(w, Qt::Key_F8);
        });
        // Index 3 is the fourth flag. Granted means the list opens with no message; refused means
        // exactly one message and no list.
        const bool granted = qtcz[3] == '1';
        EXPECT_EQ(dialogs->modalsShown.contains(QStringLiteral("TF_Dept")), granted) << qtcz;
        EXPECT_EQ(dialogs->texts(), granted ? QStringList() : QStringList{QStringLiteral("您没有权限进行部门管理！")}) << qtcz;
    }
}

// Kit K is 3 x A (average 2.346, stock 20) and 3 x G1 (4.50, stock 10) per set.
TEST_F(BmlyWindowTest, F3IssuesAKitFromThePickerAtCost)
{
    // K itself is the kit; the flag g_tssp=1 set below makes it one, and its parts come from
    // jxc_plxx as kit, part and quantity per set.
    addGoods(QStringLiteral("K"));
    addGoods(QStringLiteral("A"), 2.346, 20.0);
    c().exec(QStringLiteral("update jxc_goods set g_tssp=1,g_name='工具套装' where g_sn='K'"));
    c().exec(QStringLiteral("update jxc_goods set dw_name='个' where g_sn='A'"));
    for (const auto& [part, qty] : {std::pair{"A", 3.0}, std::pair{"G1", 3.0}})
        c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('K',?,?)"), {QString::fromLatin1(part), qty});
    run([&](TF_Bmly* w) {
        ASSERT_TRUE(w->btnAddNew->isEnabled());
        EXPECT_EQ(w->btnAddNew->text(), QStringLiteral("材料套料领用(F3)"));
        onModal(QStringLiteral("TF_Spxs_Clsele"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Spxs_Clsele*>(f);
            // The picker is told through this global which window called it, and chooses its
            // columns accordingly.
            EXPECT_EQ(dlgFlag, QStringLiteral("bmly"));
            // The requisition sees the kits' cost, not their price.
            EXPECT_TRUE(p->cxGridView->column(QStringLiteral("g_pjjj"))->visible());
            EXPECT_FALSE(p->cxGridView->column(QStringLiteral("g_sj"))->visible());
            EXPECT_EQ(p->gsn->text(), QStringLiteral("K"));
            // 4 sets x 3 per set = 12 of each part. A has 20 in stock and is covered, G1 has only
            // 10.
            p->tsl->setValue(4);
            press(p, Qt::Key_F5);
        });
        // G1: 12 needed, 10 in stock.
        dialogs->queueAnswer(ui::Answer::Yes);
        press(w, Qt::Key_F3);
        // The question comes once for the whole kit, although two parts were checked; the queued
        // Yes lets G1 through at 12 against 10.
        EXPECT_EQ(dialogs->texts(), QStringList{stockdocs::kKitStockQuestion});
        // The unit cost is stored rounded, but the amount is worked out from the unrounded
        // average: 12 x 2.346 = 28.152 gives 28.15, where 12 x 2.35 would give 28.20. G1 adds 12 x
        // 4.5 = 54, and the total is 82.15.
        EXPECT_EQ(rows(QStringLiteral("select g_sn,ly_sl,ly_dj,ly_zje from jxc_bmlysp where gl_djh=? order by id"), {w->number()}),
                  QStringLiteral("A:12:2.35:28.15,G1:12:4.5:54"));
        EXPECT_EQ(w->cxGridView->rowCount(), 2);
        EXPECT_EQ(w->tsfje->text(), QStringLiteral("82.15"));
        EXPECT_EQ(w->tnote->text(), QStringLiteral("工具套装：【数量：4】  配料领用出库。"));
        // The globals that steer the picker must be empty again after use, or a later opening
        // would take this call's purpose for its own.
        EXPECT_TRUE(dlgFlag.isEmpty());
        EXPECT_TRUE(dlgFlag2.isEmpty());
        // Esc in the picker issues nothing; F3 on another tab opens no picker.
        onModal(QStringLiteral("TF_Spxs_Clsele"), [&](ui::Form* f) { press(f, Qt::Key_Escape); });
        press(w, Qt::Key_F3);
        EXPECT_EQ(w->cxGridView->rowCount(), 2);
        // The count is taken before the tab changes and compared afterwards, because the two
        // earlier openings are already in the list.
        const qsizetype opened = dialogs->modalsShown.count(QStringLiteral("TF_Spxs_Clsele"));
        w->cxPage->setCurrentIndex(3);
        press(w, Qt::Key_F3);
        EXPECT_EQ(dialogs->modalsShown.count(QStringLiteral("TF_Spxs_Clsele")), opened);
        w->cxPage->setCurrentIndex(0);
        dialogs->queueAnswer(ui::Answer::No);
    });
}

TEST_F(BmlyWindowTest, BothQueryTabsTakeTheirDepartmentFromTheListAndTheKeyFromABoxOfItsOwn)
{
    // One requisition for each of two departments. Without the last argument the fixture writes
    // department 100001, so filtering by either one leaves a single row.
    writeRequisition(QStringLiteral("LY24030510001"), QStringLiteral("2024-03-05"), {{QStringLiteral("G1"), 1, 4.5}});
    writeRequisition(QStringLiteral("LY24030510002"), QStringLiteral("2024-03-05"), {{QStringLiteral("G1"), 2, 4.5}},
                     QStringLiteral("100002"));
    for (const char* no : {"LY24030510001", "LY24030510002"}) ASSERT_TRUE(audit(QString::fromLatin1(no)).isDone());
    run([&](TF_Bmly* w) {
        w->cxPage->setCurrentIndex(2);
        docframe::QueryTab* q = w->queryTab;
        grid::DBGrid* docs = q->listGrid(docframe::QueryView::Documents);
        EXPECT_EQ(q->lDisp->text(), QStringLiteral("单据编号信息："));
        EXPECT_EQ(docs->rowCount(), 2);
        // The department button lists the departments; F5 takes 生产部 and queries.
        q->btnPartner->click();
        ASSERT_TRUE(q->panel->shown());
        EXPECT_EQ(q->panel->grid->rowCount(), count(QStringLiteral("select count(*) from jxc_dept")));
        // locate() focuses the row that F5 then takes. With the panel open F5 means "take this
        // department", although on the entry tab the same key saves.
        ASSERT_TRUE(q->panel->grid->locate(QStringLiteral("de_sn"), QStringLiteral("100002")));
        press(w, Qt::Key_F5);
        EXPECT_FALSE(q->panel->shown());
        EXPECT_EQ(q->tPartner->text(), QStringLiteral("生产部"));
        ASSERT_EQ(docs->rowCount(), 1);
        EXPECT_EQ(docs->value(0, QStringLiteral("gl_djh")).toString(), QStringLiteral("LY24030510002"));
        // The entry keeps its department; nothing was saved by that F5.
        EXPECT_EQ(curDeptSn, QStringLiteral("100001"));
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("默认部门"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlyd")), 2);
        // The key box narrows within the department: the other department's number lists nothing.
        q->tKey->setFocus();
        // "0001" occurs in LY24030510001 but not in LY24030510002. An empty list therefore proves
        // that department and key apply together; the key alone would have found the other
        // department's requisition.
        q->tKey->setText(QStringLiteral("0001"));
        press(w, Qt::Key_Return);
        EXPECT_EQ(docs->rowCount(), 0);
        // View and period are moved away from their defaults, to a month without requisitions, so
        // the reset checked below can't pass by accident.
        q->setView(docframe::QueryView::GoodsTotals);
        EXPECT_EQ(q->lDisp->text(), QStringLiteral("商品名称编号："));
        q->tdate1->setDate(QDate(2024, 1, 1));
        q->tdate2->setDate(QDate(2024, 1, 31));
        // Back on the tab: the department stays, the key box and its label start again, and so
        // do the period (this month up to today) and the document view, which is queried over it.
        w->cxPage->setCurrentIndex(0);
        w->cxPage->setCurrentIndex(2);
        EXPECT_EQ(q->tPartner->text(), QStringLiteral("生产部"));
        EXPECT_TRUE(q->tKey->text().isEmpty());
        EXPECT_EQ(q->view(), docframe::QueryView::Documents);
        EXPECT_TRUE(q->radios[0]->isChecked());
        EXPECT_EQ(q->lDisp->text(), QStringLiteral("单据编号信息："));
        // The pinned clock makes "this month up to today" the 1st to the 5th of March 2024.
        EXPECT_EQ(q->tdate1->date(), QDate(2024, 3, 1));
        EXPECT_EQ(q->tdate2->date(), QDate(2024, 3, 5));
        EXPECT_EQ(docs->rowCount(), 1);

        // "综合查询": its own department button and list; F5 takes the row there too.
        w->cxPage->setCurrentIndex(3);
        ASSERT_EQ(w->cxGrid42View->rowCount(), 2);
        // This tab keeps its own department panel and box, separate from those of the third tab,
        // where 生产部 is still chosen. Both rows listed above show that the choice there does not
        // carry over.
        w->SpeedButton1->click();
        ASSERT_TRUE(w->deptPanel4->shown());
        ASSERT_TRUE(w->deptPanel4->grid->locate(QStringLiteral("de_sn"), QStringLiteral("100001")));
        press(w, Qt::Key_F5);
        EXPECT_FALSE(w->deptPanel4->shown());
        EXPECT_EQ(w->tBmmc4->text(), QStringLiteral("默认部门"));
        ASSERT_EQ(w->cxGrid42View->rowCount(), 1);
        EXPECT_EQ(w->cxGrid42View->value(0, QStringLiteral("gl_djh")).toString(), QStringLiteral("LY24030510001"));
        EXPECT_EQ(curDeptSn, QStringLiteral("100001"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlyd")), 2);
        w->cxPage->setCurrentIndex(0);
    });
}

// "查询(F2)" on "综合查询": the key box narrows the lines to a requisition's number, and the list
// takes the focus.
TEST_F(BmlyWindowTest, TheFourthTabsSearchTakesTheKey)
{
    writeRequisition(QStringLiteral("LY24030410001"), QStringLiteral("2024-03-04"), {{QStringLiteral("G1"), 1, 4.5}});
    writeRequisition(QStringLiteral("LY24030510001"), QStringLiteral("2024-03-05"), {{QStringLiteral("G1"), 2, 4.5}});
    ASSERT_TRUE(audit(QStringLiteral("LY24030410001")).isDone());
    ASSERT_TRUE(audit(QStringLiteral("LY24030510001")).isDone());
    run([&](TF_Bmly* w) {
        w->cxPage->setCurrentIndex(3);
        ASSERT_EQ(w->cxGrid42View->rowCount(), 2);
        // Both requisitions match without a key, so the drop from two rows to one is the key's
        // doing.
        w->tKey4->setText(QStringLiteral("LY24030410001"));
        w->btnSearch4Click();
        ASSERT_EQ(w->cxGrid42View->rowCount(), 1);
        EXPECT_EQ(w->cxGrid42View->value(0, QStringLiteral("gl_djh")).toString(), QStringLiteral("LY24030410001"));
        EXPECT_EQ(QApplication::focusWidget(), w->cxGrid42View->view());
        w->cxPage->setCurrentIndex(0);
    });
}

// A requisition whose date carries its time (data brought over from an older book) shows the whole
// stamp in the date column of every query list, on a narrow screen and a wide one: no
// "2024-03-05 14…".
TEST_F(BmlyWindowTest, ADateWithItsTimeIsShownWholeInEveryQueryList)
{
    const QString stamp = QStringLiteral("2024-03-05 14:30:00");
    writeRequisition(QStringLiteral("LY24030510001"), stamp, {{QStringLiteral("G1"), 1, 4.5}});
    ASSERT_TRUE(audit(QStringLiteral("LY24030510001")).isDone());
    run([&](TF_Bmly* w) {
        // Both widths are tried in the same opened window, so the columns must also fit after a
        // resize and not just at first show.
        for (const int width : {1024, 1366}) {
            SCOPED_TRACE(width);
            w->resize(width, 740);
            docframe::QueryTab* q = w->queryTab;
            // Pairs a grid with the name of its date column, which differs: the line list calls it
            // gl_kdrq, the others ly_rq.
            struct Shown {
                grid::DBGrid* grid;
                const char* field;
            };
            std::vector<Shown> lists;
            w->cxPage->setCurrentIndex(2);
            for (const auto view : {docframe::QueryView::Documents, docframe::QueryView::Lines}) {
                // Setting the view is what fills its grid, so each view is visited once before its
                // grid is measured.
                q->setView(view);
                lists.push_back({q->listGrid(view), view == docframe::QueryView::Lines ? "gl_kdrq" : "ly_rq"});
            }
            q->setView(docframe::QueryView::GoodsTotals);
            // For the goods totals the date stands in the detail grid, not in the list above it.
            lists.push_back({q->detailGrid(docframe::QueryView::GoodsTotals), "ly_rq"});
            w->cxPage->setCurrentIndex(3);
            lists.push_back({w->cxGrid42View, "ly_rq"});
            // Lets the resize and the column layout take effect before any section is measured.
            QApplication::processEvents();
            for (const Shown& l : lists) {
                const QString field = QString::fromLatin1(l.field);
                ASSERT_EQ(l.grid->rowCount(), 1) << l.field;
                // The cell must hold the full stamp first; a wide enough column would prove
                // nothing if the text itself had lost its time.
                ASSERT_EQ(l.grid->displayText(0, field), stamp) << l.field;
                QTableView* v = l.grid->view();
                int col = -1;
                // The header knows columns by index only, so the field's position is looked up.
                // The ASSERT after it keeps a -1 from reaching sectionSize.
                for (int i = 0; i < l.grid->columnCount(); ++i)
                    if (l.grid->columnAt(i)->fieldName() == field) col = i;
                ASSERT_GE(col, 0) << l.field;
                // The text's width plus 8 pixels for the cell's margins must fit the column;
                // beyond that the view would cut the stamp with an ellipsis.
                EXPECT_LE(v->fontMetrics().horizontalAdvance(stamp) + 8, v->horizontalHeader()->sectionSize(col)) << l.field;
            }
        }
        w->cxPage->setCurrentIndex(0);
    });
}

// The project columns of the pending list and of both query lists follow the project setting
// alike: without projects none of them shows a project name.
TEST_F(BmlyWindowTest, ProjectColumnsFollowTheProjectSettingOnEveryTab)
{
    writeRequisition(QStringLiteral("LY24030510001"), QStringLiteral("2024-03-05"), {{QStringLiteral("G1"), 1, 4.5}});
    ASSERT_TRUE(audit(QStringLiteral("LY24030510001")).isDone());
    // Off comes first and on second, so the columns must not only hide but come back when the
    // window is opened again under the other setting.
    for (const char* setting : {"0", "1"}) {
        SCOPED_TRACE(setting);
        csCs026 = QString::fromLatin1(setting);
        const bool shown = csCs026 == QStringLiteral("1");
        run([&](TF_Bmly* w) {
            w->cxPage->setCurrentIndex(1);
            EXPECT_EQ(w->pendingTab()->cxGrid2View->column(QStringLiteral("xm_name"))->visible(), shown);
            w->cxPage->setCurrentIndex(2);
            docframe::QueryTab* q = w->queryTab;
            EXPECT_EQ(q->listGrid(docframe::QueryView::Documents)->column(QStringLiteral("xm_name"))->visible(), shown);
            EXPECT_EQ(q->listGrid(docframe::QueryView::Lines)->column(QStringLiteral("xm_name"))->visible(), shown);
        });
    }
}

TEST_F(BmlyWindowTest, DeleteTakesEveryLineOfTheGoodsAndTheReceiptHandOverIsCopied)
{
    // Two lines of the same goods, at price 7 and left unaudited, so the goods' cost stays at 4.50
    // and can be told apart from the receipt's price.
    writeReceipt(QStringLiteral("CJ24030410001"), QStringLiteral("2024-03-04"),
                 {{QStringLiteral("G1"), 3, 7}, {QStringLiteral("G1"), 1, 7}});
    // The hand-over is a global set before the window opens. The window takes it at activation and
    // empties it, so the next opening does not copy the receipt again.
    toBmlyDjh = QStringLiteral("CJ24030410001");
    run([&](TF_Bmly* w) {
        EXPECT_TRUE(toBmlyDjh.isEmpty());
        // The quantities come from the receipt, but the unit price is the cost 4.5 and not 7. Each
        // line keeps the receipt's number in gl_djh2. Total: (3 + 1) x 4.5 = 18.00.
        EXPECT_EQ(rows(QStringLiteral("select ly_sl,ly_dj,gl_djh2 from jxc_bmlysp order by id")),
                  QStringLiteral("3:4.5:CJ24030410001,1:4.5:CJ24030410001"));
        EXPECT_EQ(w->tsfje->text(), QStringLiteral("18.00"));
        // One Yes covers both lines: the deletion goes by goods and not by row, and the draft
        // table ends up empty.
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnDelClick();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("您确定要删除当前选中的产品吗！"));
        EXPECT_FALSE(w->hasLines());
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlysp")), 0);
    });
    // A receipt that is gone: nothing copied, the hand-over cleared, the window usable.
    toBmlyDjh = QStringLiteral("CJ99999999999");
    run([&](TF_Bmly* w) {
        EXPECT_TRUE(toBmlyDjh.isEmpty());
        EXPECT_FALSE(w->hasLines());
        EXPECT_FALSE(w->tPartner->text().isEmpty());
    });
}

TEST_F(BmlyWindowTest, DraftsLeftUnderTheProposalShowTheirTotalAndAPreviewThenASaveStartsAfresh)
{
    // Drafts the operator left under today's proposal: shown with their total at activation.
    c().exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_zsl,g_zhxs,ly_flag,a_name,dw_name) "
                            "values ('LY24030510001','G1',2,4.5,9,2,1,1,'admin','个')"));
    // The report template comes from the build tree: from the directory named in the environment,
    // or else the one above the test binary. It is copied into the test's own directory before the
    // window opens, and a failed copy ends the test here.
    QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
    if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    QDir().mkpath(dir->file(QStringLiteral("report")));
    ASSERT_TRUE(QFile::copy(build + QStringLiteral("/app/report/bmlyd.fr3"), dir->file(QStringLiteral("report/bmlyd.fr3"))));
    run([&](TF_Bmly* w) {
        ASSERT_TRUE(w->hasLines());
        EXPECT_EQ(w->tsfje->text(), QStringLiteral("9.00"));
        // An empty script is enough, since only the opening of the preview matters; that is
        // checked after the window is gone.
        dialogs->onModal(QStringLiteral("TF_ReportPreview"), [](ui::Form*) {});
        // The preview comes before the save on purpose: it shows the drafts, and they must survive
        // it for the save to have lines.
        w->btnPrin_X->trigger();
        EXPECT_EQ(w->keepOnActivate, QStringLiteral("0"));
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnOKClick();
        // The saved number holds a header now: the next proposal, no lines, total 0.
        EXPECT_EQ(w->number(), QStringLiteral("LY24030510002"));
        EXPECT_FALSE(w->hasLines());
        EXPECT_EQ(w->tsfje->text(), QStringLiteral("0.00"));
    });
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ly_zje from jxc_bmlyd where gl_djh='LY24030510001'")), 9);
    EXPECT_TRUE(dialogs->modalsShown.contains(QStringLiteral("TF_ReportPreview")));
}

TEST_F(BmlyWindowTest, APendingRequisitionGetsANewDateDepartmentAndNoteThroughTheChangeDialog)
{
    writeRequisition(QStringLiteral("LY24030510001"), QStringLiteral("2024-03-05"), {{QStringLiteral("G1"), 1, 4.5}});
    // Another operator's drafts hold the 4th's first number.
    c().exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,a_name) values ('LY24030410001','G1',1,'other')"));
    run([&](TF_Bmly* w) {
        w->cxPage->setCurrentIndex(1);
        ASSERT_TRUE(w->pendingTab()->hasRows());
        // The dialog's script, registered before btn_DateClick opens it.
        onModal(QStringLiteral("TF_ModiDateLy"), [](ui::Form* f) {
            auto* d = static_cast<TF_ModiDateLy*>(f);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("修改开单日期"));
            EXPECT_EQ(d->comGhs->currentText(), QStringLiteral("默认部门"));
            d->dateCg->setDate(QDate(2024, 3, 4));
            // Setting the date in code does not leave the box, so its exit handler is called
            // directly; this is the step that proposes a number for the new day. Serial 10001 of
            // the 4th is held by drafts without a header, hence 10002.
            d->dateCgExit();
            EXPECT_EQ(d->number(), QStringLiteral("LY24030410002"));
            d->comGhs->setCurrentIndex(d->comGhs->findText(QStringLiteral("生产部")));
            d->tnote->setText(QStringLiteral("改期"));
            d->btnSaveClick();
        });
        w->pendingTab()->btn_DateClick();
        // The list must come back standing on the requisition under its new number, not lose it
        // because the old one is gone.
        EXPECT_EQ(w->pendingTab()->currentNumber(), QStringLiteral("LY24030410002"));
        w->cxPage->setCurrentIndex(0);
    });
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,ly_rq,de_sn,ly_note from jxc_bmlyd")),
              QStringLiteral("LY24030410002:2024-03-04:100002:改期"));
    // The line has to move to the new number together with its header, or the requisition would be
    // left without goods. The other operator's draft under 10001 is not counted here.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlysp where gl_djh='LY24030410002'")), 1);
}

TEST_F(BmlyWindowTest, TheStockTakesChangeDialogProposesANumberOfTheNewDayFromItsLines)
{
    // Only a line exists for this number, no stock-take header, so a proposal that looked at
    // headers alone would give 10001 again.
    c().exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values ('PD24030110001','G1',1,1,'other')"));
    TF_ModiDate* d = F_ModiDate.get();
    // The dialog is filled by its caller and opened directly, without the window registry; the
    // results are read back from the same object after it closes.
    d->setStockTake(QStringLiteral("PD24030510001"), QStringLiteral("2024-03-05"), QStringLiteral("月末"));
    onModal(QStringLiteral("TF_ModiDate"), [](ui::Form* f) {
        auto* m = static_cast<TF_ModiDate*>(f);
        EXPECT_FALSE(m->comGhs->isVisible());
        m->dateCg->setDate(QDate(2024, 3, 1));
        m->dateCgExit();
        EXPECT_EQ(m->number(), QStringLiteral("PD24030110002"));
        m->btnSaveClick();
    });
    // Cleared beforehand, so the "1" below can only come from the save inside the dialog.
    dateDlgFlag.clear();
    d->showModal();
    EXPECT_EQ(dateDlgFlag, QStringLiteral("1"));
    EXPECT_EQ(d->dateText(), QStringLiteral("2024-03-01"));
    // The note was not touched in the dialog and must come back as it was handed in.
    EXPECT_EQ(d->note(), QStringLiteral("月末"));
}

TEST_F(BmlyWindowTest, ProjectsAreAddedAndPickedIntoTheBoxAndDepartmentsKeptInTheirList)
{
    run([&](TF_Bmly* w) {
        onModal(QStringLiteral("TF_Xmgl"), [&](ui::Form* f) {
            auto* list = static_cast<TF_Xmgl*>(f);
            EXPECT_EQ(list->windowTitle(), QStringLiteral("项目信息"));
            onModal(QStringLiteral("TF_Xmgl_Add"), [](ui::Form* a) {
                auto* add = static_cast<TF_Xmgl_Add*>(a);
                // The first save is refused for its duplicate name and must leave the dialog
                // usable, so that the second name goes in without reopening it.
                add->tname->setText(QStringLiteral("默认项目"));
                add->btnSaveClick();
                add->tname->setText(QStringLiteral("二号线"));
                add->btnSaveClick();
            });
            list->btnAddClick();
            // After adding, the list stands on the new project, which is why OK can take it into
            // the box with no further selection.
            EXPECT_EQ(list->currentName(), QStringLiteral("二号线"));
            list->btnOKClick();
        });
        w->btnXmClick();
        EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("项目名称不能重复！")});
        EXPECT_EQ(w->comXm->currentText(), QStringLiteral("二号线"));
        EXPECT_EQ(w->comXm->count(), 2);
    });

    // A requisition without lines: the header alone is enough to make department 100002 count as
    // in use.
    writeRequisition(QStringLiteral("LY24030110001"), QStringLiteral("2024-03-01"), {}, QStringLiteral("100002"));
    onModal(QStringLiteral("TF_Dept"), [&](ui::Form* f) {
        auto* d = static_cast<TF_Dept*>(f);
        EXPECT_EQ(d->cxGrid->rowCount(), 5);
        d->tKey->setText(QStringLiteral("生产"));
        // Typing filters the list at once. The ASSERT makes sure that 生产部 is the only row before
        // the delete is tried on it.
        ASSERT_EQ(d->cxGrid->rowCount(), 1);
        d->btnDelClick();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("该部门已经在使用，不能删除！"));
        // The filter has to go before the count after adding, since 一车间 does not match it and
        // would not be listed.
        d->tKey->clear();
        onModal(QStringLiteral("TF_Dept_Sele"), [](ui::Form* s) {
            auto* sele = static_cast<TF_Dept_Sele*>(s);
            sele->tname->setText(QStringLiteral("一车间"));
            sele->btnSaveClick();
        });
        d->btnAddClick();
        EXPECT_EQ(d->cxGrid->rowCount(), 6);
    });
    openWindow(QStringLiteral("TF_Dept"), Keep::Freed);
    // The new department gets the next code by itself; the dialog was given only a name.
    EXPECT_EQ(text(QStringLiteral("select de_sn from jxc_dept where de_name='一车间'")), QStringLiteral("100006"));
}

// The project list deletes the focused project once asked, never the built-in one, and reads the
// list again either way.
TEST_F(BmlyWindowTest, AProjectIsDeletedOnlyWhenAskedAndNeverTheBuiltInOne)
{
    c().exec(QStringLiteral("insert into jxc_xmb (xm_sn,xm_name) values ('100002','二号线')"));
    onModal(QStringLiteral("TF_Xmgl"), [&](ui::Form* f) {
        auto* list = static_cast<TF_Xmgl*>(f);
        ASSERT_EQ(list->cxGrid->rowCount(), 2);
        list->cxGrid->setFocusedRow(0);
        list->btnDelClick();
        // The refusal is the only text shown, so the built-in project is turned down before any
        // question is asked.
        EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("系统内置项目，不能删除！")});

        list->cxGrid->setFocusedRow(1);
        // A No must leave both rows. The Yes further down acts on the project focused here, so the
        // focus has to survive the list being read again.
        dialogs->queueAnswer(ui::Answer::No);
        list->btnDelClick();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("您确定要删除当前项目吗！"));
        EXPECT_EQ(list->cxGrid->rowCount(), 2);

        dialogs->queueAnswer(ui::Answer::Yes);
        list->btnDelClick();
        EXPECT_EQ(list->cxGrid->rowCount(), 1);
        EXPECT_EQ(list->currentName(), QStringLiteral("默认项目"));
    });
    openWindow(QStringLiteral("TF_Xmgl"), Keep::Kept);
    // Checked in the table as well, since the grid alone could have dropped the row without
    // deleting it.
    EXPECT_EQ(text(QStringLiteral("select count(*) from jxc_xmb where xm_name<>'默认项目'")), QStringLiteral("0"));
}

}  // namespace
}  // namespace jxc::test
