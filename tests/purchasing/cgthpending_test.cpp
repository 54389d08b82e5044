// The return window's pending and query tabs driven offscreen: 审核数据 with the stock test, the
// audit dialog from the list's popup, the last line's deletion, the list prints and previews,
// the query views with their footers, the cancel of an audit and F2 from the entry tab. Clock
// pinned to 2024-03-05, operator "admin"; G1 has 100 in stock, G2 5.

#include "purchasing/cgjhwindowfixture.h"

#include "core/settings.h"
#include "posting/stockledger.h"
#include "docframe/forms/pendingtab.h"
#include "docframe/forms/querytab.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "purchasing/forms/cgth_check.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <tuple>

using namespace jxc;
using docframe::PendingTab;
using docframe::QueryTab;
using docframe::QueryView;
using test::press;
using test::typeInto;

namespace {

// Adds an opening stock ledger to the return window's fixture, with helpers that bring a tab to
// the front before handing it out, so a test sees the tab as it is after being entered. The other
// helpers reduce grids, statuses and the log to plain values that can be compared.
class CgthTabsTest : public test::CgthWindowTest {
protected:
    void SetUp() override
    {
        CgthWindowTest::SetUp();
        // The opening stock in the ledger, so that the postings count from it.
        for (const auto& [goods, qty, price] : {std::tuple{"G1", 100.0, 12.5}, std::tuple{"G2", 5.0, 10.0}}) {
            // The opening amount is quantity times price: 100 x 12.5 = 1250 for G1 and 5 x 10 = 50
            // for G2.
            posting::recalcStockLedger(
                c(), addLedger(QString::fromLatin1(goods), QStringLiteral("2024-01-01"), QStringLiteral("qc"), qty, qty * price, price), false);
        }
    }
    static PendingTab* pendingTab(TF_Cgth* w)
    {
        // Selecting the page that is already current signals no change, so a test that wants the
        // tab entered again must visit another page in between. The events are processed so that
        // work queued by the change is done before the tab is used.
        w->cxPage->setCurrentIndex(1);
        QApplication::processEvents();
        return w->pendingTab();
    }
    static QueryTab* queryTab(TF_Cgth* w)
    {
        w->cxPage->setCurrentIndex(2);
        QApplication::processEvents();
        return w->queryTab;
    }
    static QStringList column(grid::DBGrid* g, const char* field)
    {
        // Values come back in row order, so one comparison checks both content and sorting. An
        // empty grid gives an empty list.
        QStringList values;
        for (int r = 0; r < g->rowCount(); ++r) values << g->value(r, QString::fromLatin1(field)).toString();
        return values;
    }
    QString statusOf(const QString& no) { return status(QStringLiteral("jxc_thd"), QStringLiteral("th_status"), no); }
    qint64 logs() { return count(QStringLiteral("select count(*) from jxc_log")); }
};

// Audits a pending return of 6 against a stock of 5 under both values of csKc. With "0" the audit
// is refused outright; with "1" the operator is asked and the answer decides.
TEST_F(CgthTabsTest, AuditingAllAsksOrRefusesForShortStock)
{
    struct Row {
        const char* kc;
        QList<ui::Answer> answers;  // after the audit-all question
        const char* shown;          // the stock text's end
        const char* status;
        double stock;
    };
    // 6 x G2 against 5 in stock.
    const Row table[] = {
        {"0", {}, "“G2”：不能退货！", "0", 5},
        {"1", {ui::Answer::No}, "“G2”：退货将会出现负库存，是否继续？", "0", 5},
        {"1", {ui::Answer::Yes}, "“G2”：退货将会出现负库存，是否继续？", "1", -1},
    };
    // The row that really posts has to stay last: its audited return is not removed and leaves the
    // stock at -1, while the other rows expect to start from 5.
    int n = 0;
    for (const Row& r : table) {
        SCOPED_TRACE(r.shown + std::string(" ") + r.status);
        // The counter gives each row its own number: CT24030510001, then 2 and 3 at the end.
        const QString no = QStringLiteral("CT2403051000%1").arg(++n);
        writePurchaseReturn(no, today(), {{QStringLiteral("G2"), 6, 10}});
        csKc = QString::fromLatin1(r.kc);
        run([&](TF_Cgth* w) {
            PendingTab* t = pendingTab(w);
            // An ASSERT inside a script leaves only the script. The checks after run are still
            // carried out.
            ASSERT_EQ(t->cxGrid2View->rowCount(), 1);
            EXPECT_TRUE(t->btn_Check->isEnabled());
            // Answers are queued in the order of the questions: first Yes to auditing everything,
            // then the row's answer to the stock question. The refusing row queues no second
            // answer.
            dialogs->queueAnswer(ui::Answer::Yes);
            for (ui::Answer a : r.answers) dialogs->queueAnswer(a);
            t->btn_CheckClick();
            EXPECT_EQ(dialogs->lastText(), QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n") + QString::fromUtf8(r.shown));
        });
        EXPECT_EQ(statusOf(no), QString::fromLatin1(r.status));
        // Refused or answered No, the stock stays at 5; answered Yes, it becomes 5 - 6 = -1.
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("G2")), r.stock);
        // The pending return goes whole: lines without a header would be this operator's drafts.
        c().exec(QStringLiteral("delete from jxc_thsp where gl_djh in (select gl_djh from jxc_thd where th_status=0)"));
        // Headers go after the lines, because the statement above finds the lines through the
        // headers that are still pending.
        c().exec(QStringLiteral("delete from jxc_thd where th_status=0"));
    }
}

TEST_F(CgthTabsTest, ThePendingTabHasAPlainSupplierFieldAndTheLastLineTakesTheHeaderWithoutALog)
{
    writePurchaseReturn(QStringLiteral("CT24030510001"), today(), {{QStringLiteral("G1"), 2, 12.5}, {QStringLiteral("G2"), 1, 10}});
    writePurchaseReturn(QStringLiteral("CT24030510002"), today(), {{QStringLiteral("G1"), 1, 12.5}}, QStringLiteral("S2"));
    // Counted after both returns are written, so whatever their writing may log does not enter the
    // comparison at the end.
    const qint64 before = logs();
    run([&](TF_Cgth* w) {
        PendingTab* t = pendingTab(w);
        EXPECT_EQ(w->cxPage->tabText(1), QStringLiteral("退货审核"));
        EXPECT_EQ(t->tchkKey->objectName(), QStringLiteral("tSptxt"));
        EXPECT_FALSE(t->btnSearchGhs->isVisible());
        EXPECT_FALSE(t->ghsname->isVisible());
        EXPECT_EQ(t->listPopup->actions().size(), 2);
        // Nothing paid back yet: -35 and -12.5 unpaid.
        EXPECT_EQ(t->cxGrid2View->footerText(QStringLiteral("wfje")), QStringLiteral("-47.50"));
        // Typing a supplier opens no panel; Enter searches.
        typeInto(t->tGhsName, QStringLiteral("东方"));
        EXPECT_FALSE(t->RzPanel_Ghs2->isVisible());
        press(Qt::Key_Return);
        // Part of the name is enough: 东方 finds 东方五金, which is S2, and leaves out the return from
        // S1.
        ASSERT_EQ(column(t->cxGrid2View, "gl_djh"), QStringList{QStringLiteral("CT24030510002")});
        // Its only line deleted: the header goes, silently.
        dialogs->queueAnswer(ui::Answer::Yes);
        // The return has a single line, so deleting it also removes the header. The empty list
        // then shows in the disabled btnAdd.
        t->btnDeleClick();
        EXPECT_EQ(t->cxGrid2View->rowCount(), 0);
        EXPECT_FALSE(t->btnAdd->isEnabled());
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thd where gl_djh='CT24030510002'")), 0);
    EXPECT_EQ(logs(), before);
}

// Follows the sign of the amounts through the audit dialog: the header holds them negative, the
// dialog shows them positive, and the amount typed there is stored negative again.
TEST_F(CgthTabsTest, TheAuditDialogShowsTheAmountsPositiveAndStoresThePaidAmountNegative)
{
    writePurchaseReturn(QStringLiteral("CT24030510001"), today(), {{QStringLiteral("G1"), 4, 12.5}});
    // The paid amount starts equal to the full 4 x 12.5 = 50, so the 30 stored later can only come
    // from the dialog. There is a single return, hence no condition on its number.
    c().exec(QStringLiteral("update jxc_thd set th_sfje=-50,th_note='破损'"));
    run([&](TF_Cgth* w) {
        PendingTab* t = pendingTab(w);
        // The script has to be registered before the popup action is triggered, because the dialog
        // plays out within that call.
        onModal(QStringLiteral("TF_Cgth_Check"), [&](ui::Form* f) {
            auto* d = static_cast<TF_Cgth_Check*>(f);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("单据审核确认"));
            EXPECT_EQ(d->sh_yfje->text(), QStringLiteral("50.00"));
            EXPECT_DOUBLE_EQ(d->tsfje->value(), 50.0);
            EXPECT_EQ(d->comJsfs, nullptr);
            EXPECT_EQ(d->lJsfs->text(), QStringLiteral("余款记入应付帐款"));
            EXPECT_EQ(d->tnote->text(), QStringLiteral("破损"));
            EXPECT_EQ(QApplication::focusWidget(), d->tsfje);
            // Everything is selected so that the typed 30 replaces the 50.00 instead of being
            // added to it.
            d->tsfje->selectAll();
            typeInto(d->tsfje, QStringLiteral("30"));
            press(Qt::Key_F5);
        });
        t->popCheck->trigger();
        EXPECT_EQ(t->cxGrid2View->rowCount(), 0);
    });
    // 50 owed and 30 paid are stored as -50 and -30. The audit also takes the 4 pieces out of
    // stock, 100 - 4 = 96.
    EXPECT_EQ(returnHeader(QStringLiteral("CT24030510001")), QStringLiteral("-50/-30/1/S1"));
    EXPECT_EQ(statusOf(QStringLiteral("CT24030510001")), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 96.0);
}

TEST_F(CgthTabsTest, F2OnTheEntryTabRunsTheQueryOverThePeriodFromThePreviousMonth)
{
    writePurchaseReturn(QStringLiteral("CT24021510001"), QStringLiteral("2024-02-15"), {{QStringLiteral("G1"), 1, 12.5}});
    // One day before the period begins. With the clock at 2024-03-05 the period starts on
    // 2024-02-01, so this return must stay out while the one of 2024-02-15 is found.
    writePurchaseReturn(QStringLiteral("CT24013110001"), QStringLiteral("2024-01-31"), {{QStringLiteral("G1"), 1, 12.5}});
    for (const char* no : {"CT24021510001", "CT24013110001"}) ASSERT_TRUE(audit(QString::fromLatin1(no)).isDone());
    run([&](TF_Cgth* w) {
        // The key press goes to the widget with the focus, so the window has to be active before
        // F2 is sent.
        w->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(w->cxPage->currentIndex(), 0);
        QueryTab* q = w->queryTab;
        EXPECT_EQ(q->tdate1->date(), QDate(2024, 2, 1));
        // Nothing has been queried when the window opens, so the row found below is the work of
        // F2.
        EXPECT_EQ(q->listGrid(QueryView::Documents)->rowCount(), 0);
        press(Qt::Key_F2);
        // The query ran where it shows; the entry stayed, and no picker opened.
        EXPECT_EQ(w->cxPage->currentIndex(), 0);
        EXPECT_EQ(column(q->listGrid(QueryView::Documents), "gl_djh"), QStringList{QStringLiteral("CT24021510001")});
        EXPECT_FALSE(dialogs->modalsShown.contains(QStringLiteral("TF_Cgth_Add")));
    });
}

TEST_F(CgthTabsTest, F5OnThePendingTabSavesTheReturnBeingEntered)
{
    // A line left from before: shown at activation with its total.
    c().exec(QStringLiteral("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name,th_zsl,g_zhxs,dw_name) "
                            "values ('CT24030510001','G1',12.5,2,25,'admin',2,1,'个')"));
    // The draft line has no header yet. It is shown because it carries this operator's name, and
    // its total is 2 x 12.5 = 25.
    run([&](TF_Cgth* w) {
        EXPECT_EQ(w->yfje->text(), QStringLiteral("25.00"));
        PendingTab* t = pendingTab(w);
        // The focus is put in the pending list to show that F5 saves the entry even when pressed
        // from another tab.
        t->cxGrid2View->view()->setFocus();
        QApplication::processEvents();
        dialogs->queueAnswer(ui::Answer::Yes);
        press(Qt::Key_F5);
        EXPECT_EQ(dialogs->lastText(), purchasing::returnKind().confirmPending);
        EXPECT_EQ(w->cxGridView->rowCount(), 0);
    });
    // The line was entered with positive amounts, while the saved header holds -25 both as owed
    // and as paid. S1 is the default supplier.
    EXPECT_EQ(returnHeader(QStringLiteral("CT24030510001")), QStringLiteral("-25/-25/1/S1"));
}

TEST_F(CgthTabsTest, TheQueryTabShowsItsViewsAndCancelsAnAudit)
{
    // This return comes to 2 x 12.5 + 10 = 35 and the next one to 12.5, which gives the footer's
    // -47.50. Across both, G1 adds up to 3 pieces in two lines and G2 to 1 in one line, so there
    // are three lines in all.
    writePurchaseReturn(QStringLiteral("CT24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 2, 12.5}, {QStringLiteral("G2"), 1, 10}});
    writePurchaseReturn(QStringLiteral("CT24030510001"), today(), {{QStringLiteral("G1"), 1, 12.5}}, QStringLiteral("S2"));
    for (const char* no : {"CT24030110001", "CT24030510001"}) ASSERT_TRUE(audit(QString::fromLatin1(no)).isDone());
    run([&](TF_Cgth* w) {
        QueryTab* q = queryTab(w);
        EXPECT_EQ(q->tPartner->objectName(), QStringLiteral("tchkKey"));
        EXPECT_FALSE(q->btnPartner->isVisible());
        grid::DBGrid* docs = q->listGrid(QueryView::Documents);
        EXPECT_EQ(column(docs, "gl_djh"), QStringList({QStringLiteral("CT24030510001"), QStringLiteral("CT24030110001")}));
        EXPECT_EQ(docs->footerText(QStringLiteral("gl_djh")), QStringLiteral("单据合计："));
        EXPECT_EQ(docs->footerText(QStringLiteral("th_thrq")), QStringLiteral("2"));
        EXPECT_EQ(docs->footerText(QStringLiteral("yfje")), QStringLiteral("-47.50"));
        // The newest return is listed first, so row 1 is the one of 2024-03-01. The label and the
        // detail grid follow the focused row.
        docs->setFocusedRow(1);
        EXPECT_EQ(q->detailLabel(QueryView::Documents)->text(), QStringLiteral("CT24030110001  供货商S1"));
        EXPECT_EQ(column(q->detailGrid(QueryView::Documents), "th_sl"), QStringList({QStringLiteral("2"), QStringLiteral("1")}));

        q->radios[1]->click();
        grid::DBGrid* goods = q->listGrid(QueryView::GoodsTotals);
        EXPECT_EQ(goods->footerText(QStringLiteral("g_sn")), QStringLiteral("品种合计："));
        EXPECT_EQ(column(goods, "sl"), QStringList({QStringLiteral("3"), QStringLiteral("1")}));
        q->radios[2]->click();
        EXPECT_EQ(q->listGrid(QueryView::Lines)->footerText(QStringLiteral("gl_kdrq")), QStringLiteral("记录数：3"));
        // The cancel works on the document view only.
        q->btnUnChkClick();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("取消审核只能在单据表进行！"));

        q->radios[0]->click();
        // The cancel acts on the focused document, so the row is chosen again after returning to
        // the document view. The queued Yes answers the confirmation, whose text names the number.
        docs->setFocusedRow(1);
        dialogs->queueAnswer(ui::Answer::Yes);
        q->btnUnChk->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("您的操作将取消当前选中的已审核单据：CT24030110001，确认吗？"));
        EXPECT_EQ(column(docs, "gl_djh"), QStringList{QStringLiteral("CT24030510001")});
    });
    EXPECT_EQ(statusOf(QStringLiteral("CT24030110001")), QStringLiteral("0"));
    // The two audits took 2 + 1 pieces of G1 and left 97; the cancel gives 2 back, making 99. For
    // G2 it is 5 - 1 + 1 = 5.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 99.0);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G2")), 5.0);
}

// Entering the query tab again empties the search and queries the view chosen last; a new
// activation of the window goes back to the document view.
TEST_F(CgthTabsTest, EnteringTheQueryTabAgainKeepsTheChosenView)
{
    writePurchaseReturn(QStringLiteral("CT24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 2, 12.5}});
    ASSERT_TRUE(audit(QStringLiteral("CT24030110001")).isDone());
    run([&](TF_Cgth* w) {
        QueryTab* q = queryTab(w);
        q->radios[1]->click();
        // A supplier that matches nothing empties the list, so seeing G1 after the tab is entered
        // again proves that the search text was dropped and the query run anew.
        q->tPartner->setText(QStringLiteral("无此供货商"));
        q->btnSearchClick();
        EXPECT_EQ(q->listGrid(QueryView::GoodsTotals)->rowCount(), 0);
        // The detour over the pending tab is needed, since selecting the current page again would
        // not count as entering it.
        pendingTab(w);
        q = queryTab(w);
        EXPECT_EQ(q->view(), QueryView::GoodsTotals);
        EXPECT_TRUE(q->radios[1]->isChecked());
        EXPECT_TRUE(q->tPartner->text().isEmpty());
        EXPECT_EQ(column(q->listGrid(QueryView::GoodsTotals), "g_sn"), QStringList{QStringLiteral("G1")});
    });
    // The window is kept between the two runs, so this opening is a new activation of it, and the
    // view chosen in the first run must not survive.
    run([&](TF_Cgth* w) {
        QueryTab* q = queryTab(w);
        EXPECT_EQ(q->view(), QueryView::Documents);
        EXPECT_TRUE(q->radios[0]->isChecked());
        EXPECT_EQ(column(q->listGrid(QueryView::Documents), "gl_djh"), QStringList{QStringLiteral("CT24030110001")});
    });
}

TEST_F(CgthTabsTest, OnlyTheAuditAndItsCancelHaveRightsOfTheirOwn)
{
    writePurchaseReturn(QStringLiteral("CT24030510001"), today(), {{QStringLiteral("G1"), 1, 12.5}});
    writePurchaseReturn(QStringLiteral("CT24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 1, 12.5}});
    ASSERT_TRUE(audit(QStringLiteral("CT24030110001")).isDone());
    // Entry alone (position 3), then with the audit (4) and its cancel (13).
    for (const char* rights : {"0010000000000000000", "0011000000001000000"}) {
        SCOPED_TRACE(rights);
        // Positions count from one and the string from zero: position 4 is index 3 and position 13
        // is index 12. The two rights are switched together here, so index 3 stands for both.
        const bool all = rights[3] == '1';
        // The rights are written before the window opens, so that this activation works with them.
        c().exec(QStringLiteral("update jxc_role set cggl=? where r_sn=?"), {QString::fromLatin1(rights), adminRole});
        run([&](TF_Cgth* w) {
            PendingTab* t = pendingTab(w);
            EXPECT_TRUE(t->btnAdd->isEnabled());
            EXPECT_TRUE(t->btnDele->isEnabled());
            EXPECT_TRUE(t->btn_Dele->isEnabled());
            // 审核数据 can be pressed either way: without the right it says so.
            EXPECT_TRUE(t->btn_Check->isEnabled());
            QueryTab* q = queryTab(w);
            EXPECT_EQ(q->btnUnChk->isEnabled(), all);
            EXPECT_EQ(q->cancelActions.first()->isEnabled(), all);
            if (!all) {
                q->btnUnChkClick();
                // Without the right the cancel does nothing and shows nothing, whereas the audit
                // answers with a text. The whole list of texts is compared, so no other dialog may
                // have come up.
                EXPECT_TRUE(dialogs->texts().isEmpty());
                t->btn_CheckClick();
                EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("您没有权限进行审核数据！")});
            }
        });
    }
    // Neither return changed its status in either pass: the refused calls had no effect, and with
    // full rights only the enabled states are looked at.
    EXPECT_EQ(statusOf(QStringLiteral("CT24030110001")), QStringLiteral("1"));
    EXPECT_EQ(statusOf(QStringLiteral("CT24030510001")), QStringLiteral("0"));
}

TEST_F(CgthTabsTest, ListsPrintAndSavedReturnsPreviewFromTheShippedTemplates)
{
    // The templates have to be in the program folder before the first print below asks for one.
    shipTemplates({QStringLiteral("cgth.fr3"), QStringLiteral("cgthdsh.fr3"), QStringLiteral("cgthdjb.fr3"), QStringLiteral("cgthhzb.fr3"),
                   QStringLiteral("cgthmxb.fr3")});
    writePurchaseReturn(QStringLiteral("CT24030510001"), today(), {{QStringLiteral("G1"), 2, 12.5}}, QStringLiteral("S2"));
    writePurchaseReturn(QStringLiteral("CT24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G2"), 1, 10}});
    ASSERT_TRUE(audit(QStringLiteral("CT24030110001")).isDone());
    run([&](TF_Cgth* w) {
        PendingTab* t = pendingTab(w);
        QString html = previewText([&] { t->btn_PrinClick(); });
        EXPECT_TRUE(html.contains(QStringLiteral("CT24030510001"))) << html.toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("东方五金")));
        // This previews the selected return itself, where the call before it printed the pending
        // list. Both must carry the supplier's name.
        html = previewText([&] { t->btn_ChaKanClick(); });
        EXPECT_TRUE(html.contains(QStringLiteral("东方五金"))) << html.toStdString();
        QueryTab* q = queryTab(w);
        for (int v = 0; v < 3; ++v) {
            SCOPED_TRACE(v);
            q->radios[static_cast<size_t>(v)]->click();
            // Each view prints its own list. All three must show the start of the query period,
            // 2024-02-01.
            html = previewText([&] { q->btnPrint->click(); });
            EXPECT_TRUE(html.contains(QStringLiteral("2024-02-01"))) << html.toStdString();
            // View 1 totals by goods and is checked by the goods number G2; the other two are
            // checked by the document number.
            EXPECT_TRUE(html.contains(v == 1 ? QStringLiteral("G2") : QStringLiteral("CT24030110001")));
        }
    });
}

// JXC_SCREENSHOT_DIR set: the pending and query tabs at two sizes and the audit dialog, in a light
// and a dark skin, for a person to look at.
TEST_F(CgthTabsTest, Screenshots)
{
    const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
    // The skip comes before any returns are written or a window is opened.
    if (shots.isEmpty()) GTEST_SKIP() << "JXC_SCREENSHOT_DIR not set";
    writePurchaseReturn(QStringLiteral("CT24030510001"), today(), {{QStringLiteral("G1"), 2, 12.5}, {QStringLiteral("G2"), 1, 10}});
    writePurchaseReturn(QStringLiteral("CT24030510002"), today(), {{QStringLiteral("G1"), 1, 12.5}}, QStringLiteral("S2"));
    writePurchaseReturn(QStringLiteral("CT24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 3, 12.5}});
    ASSERT_TRUE(audit(QStringLiteral("CT24030110001")).isDone());
    run([&](TF_Cgth* w) {
        for (const char* skin : {"iMaginary", "TheAsphaltWorld"}) {
            test::useSkin(skin);
            for (const QSize size : {QSize(1366, 740), QSize(1024, 740)}) {
                w->resize(size);
                PendingTab* t = pendingTab(w);
                w->grab().save(shots + QStringLiteral("/cgth_pending_%1_%2.png").arg(QLatin1String(skin)).arg(size.width()));
                QueryTab* q = queryTab(w);
                for (int v = 0; v < 3; ++v) {
                    q->radios[static_cast<size_t>(v)]->click();
                    // Lets the chosen view lay itself out before it is grabbed.
                    QApplication::processEvents();
                    w->grab().save(shots + QStringLiteral("/cgth_query%1_%2_%3.png").arg(v).arg(QLatin1String(skin)).arg(size.width()));
                }
                q->radios[0]->click();
                // The audit dialog is taken once per skin, at the wide size only.
                if (size.width() == 1024) continue;
                pendingTab(w);
                onModal(QStringLiteral("TF_Cgth_Check"), [&](ui::Form* f) {
                    QApplication::processEvents();
                    f->grab().save(shots + QStringLiteral("/cgth_check_%1.png").arg(QLatin1String(skin)));
                    // Escape closes the dialog without auditing, so the return stays pending for
                    // the pictures in the next skin.
                    press(Qt::Key_Escape);
                });
                t->popCheck->trigger();
            }
            // The style sheet belongs to the whole application and would otherwise carry over into
            // later tests.
            qApp->setStyleSheet({});
        }
    });
}

}  // namespace
