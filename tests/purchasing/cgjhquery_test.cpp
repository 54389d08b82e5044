// The receipt window's query tab driven offscreen: views by radio, the details following the row,
// the date presets, the commands that work only in the document view, the whole-receipt
// hand-overs, the cancel of an audit and the list prints. Clock pinned to 2024-03-05.

#include "purchasing/cgjhwindowfixture.h"

#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/settings.h"
#include "docframe/forms/querytab.h"
#include "masterdata/forms/masterdatawindows.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/preview.h"
#include "posting/cancelaudit.h"
#include "posting/forms/cancelflow.h"
#include "purchasing/forms/cgjh.h"
#include "purchasing/forms/purchasingwindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace jxc;
using docframe::QueryTab;
using docframe::QueryView;

namespace {

// Sends one key press to whichever widget holds the focus at that moment, looked up afresh on each
// call, so consecutive presses follow the focus as it moves. The event carries no text: it suits
// command keys such as F2 or Esc, not typing.
void pressHere(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // With no focus widget the assertion ends this helper alone; the calling test goes on with a
    // failure recorded.
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QKeyEvent e(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &e);
    // sendEvent delivers the key at once, but work the window posts in answer to it runs only when
    // the event loop turns.
    QApplication::processEvents();
}

// Reads one field of every row in the grid's own row order, so comparing the result checks order
// as well as content. Values are plain, not formatted as in the footer: 37.5 here, where a footer
// shows 43.50.
QStringList column(grid::DBGrid* g, const char* field)
{
    QStringList values;
    for (int r = 0; r < g->rowCount(); ++r) values << g->value(r, QString::fromLatin1(field)).toString();
    return values;
}

// Each test starts from three audited receipts: two in March, inside the period the tab opens
// with, and one of 2024-02-29 just outside it. The tests tell the periods apart by counting 2 or 3
// receipts, so a receipt added here changes the expected rows and sums below.
class CgjhQueryTest : public test::PurchaseWindowTest {
protected:
    void SetUp() override
    {
        PurchaseWindowTest::SetUp();
        c().exec(QStringLiteral("update jxc_ghsxx set ghs_jm='DFWJ' where ghs_sn='S2'"));
        // 2 x 12.5 + 3 x 2 makes 31 for this receipt, which belongs to the supplier shown as
        // 供货商S1.
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 2, 12.5}, {QStringLiteral("G2"), 3, 2}});
        writeReceipt(QStringLiteral("CJ24030510001"), QStringLiteral("2024-03-05"),
                     {{QStringLiteral("G1"), 1, 12.5}, {QStringLiteral("00000000"), 1, -2.5}}, 10, 0, QStringLiteral("S2"));
        c().exec(QStringLiteral("update jxc_jhd set j_yfje=12.5,j_sfje=10,j_yhje=2.5 where gl_djh='CJ24030510001'"));
        writeReceipt(QStringLiteral("CJ24022910001"), QStringLiteral("2024-02-29"), {{QStringLiteral("G2"), 1, 2}});
        // The audit is what brings the receipts into the lists under test, as the cancel tests
        // show by the row that leaves. A failure here keeps the test body from running.
        for (const char* no : {"CJ24030110001", "CJ24030510001", "CJ24022910001"}) ASSERT_TRUE(audit(QString::fromLatin1(no)).isDone());
    }
    // Opens the window, shows its query tab and plays `script` on it.
    void run(const std::function<void(TF_Cgjh*, QueryTab*)>& script)
    {
        // The cast below is unchecked, so the name given here and the type cast to must stay the
        // same window.
        runWindow(QStringLiteral("TF_Cgjh"), [script](ui::Form* f) {
            auto* w = static_cast<TF_Cgjh*>(f);
            // The window is activated and events are processed before the page is turned, because
            // the scripts rely on a real focus widget. Page 2 is the query tab, and entering it
            // runs the query, so a script finds the lists already filled.
            w->activateWindow();
            QApplication::processEvents();
            w->cxPage->setCurrentIndex(2);
            QApplication::processEvents();
            script(w, w->queryTab);
        });
    }
    // The list templates shipped with the program, in this test's program folder.
    void shipTemplates()
    {
        // The class name is needed: this method hides the base one of the same name, and an
        // unqualified call would not find the version that takes a list. A test that prints must
        // call this first; AMissingTemplateIsSaidAndNothingIsShown relies on not having done so.
        PurchaseWindowTest::shipTemplates(
            {QStringLiteral("cgjhdjb.fr3"), QStringLiteral("cgjhhzb.fr3"), QStringLiteral("cgjhmxb.fr3"), QStringLiteral("cgjhdsh.fr3")});
    }
    // The stored state of a receipt, read from the database and not from the window: "1" once
    // audited, "0" while pending.
    QString status(const char* no)
    {
        return text(QStringLiteral("select j_status from jxc_jhd where gl_djh=?"), {QString::fromLatin1(no)});
    }
};

TEST_F(CgjhQueryTest, ThreeViewsByRadioAndTheDetailFollowsTheRow)
{
    run([&](TF_Cgjh*, QueryTab* t) {
        // This month to today, the document view, newest first, the first receipt's ledger rows below.
        EXPECT_EQ(t->tdate1->date(), QDate(2024, 3, 1));
        EXPECT_EQ(t->tdate2->date(), QDate(2024, 3, 5));
        grid::DBGrid* docs = t->listGrid(QueryView::Documents);
        EXPECT_EQ(column(docs, "djh"), QStringList({QStringLiteral("CJ24030510001"), QStringLiteral("CJ24030110001")}));
        // 31 + 12.5. The footer adds up the payables of the receipts; the sums of their lines, 31
        // + 10, would give 41.
        EXPECT_EQ(docs->footerText(QStringLiteral("yfje")), QStringLiteral("43.50"));
        EXPECT_EQ(t->detailLabel(QueryView::Documents)->text(), QStringLiteral("CJ24030510001 东方五金"));
        // The ledger rows stand in the order the lines were written, the discount line last,
        // whereas the goods totals below put 00000000 first.
        EXPECT_EQ(column(t->detailGrid(QueryView::Documents), "g_sn"), QStringList({QStringLiteral("G1"), QStringLiteral("00000000")}));
        // The grid has the focus; Down moves to the next receipt and its rows follow.
        EXPECT_TRUE(docs->isAncestorOf(QApplication::focusWidget()));
        pressHere(Qt::Key_Down);
        EXPECT_EQ(t->detailLabel(QueryView::Documents)->text(), QStringLiteral("CJ24030110001 供货商S1"));
        EXPECT_EQ(column(t->detailGrid(QueryView::Documents), "g_sn"), QStringList({QStringLiteral("G1"), QStringLiteral("G2")}));

        // radios is indexed by view: 0 the documents, 1 the goods totals, 2 the single lines.
        t->radios[1]->click();
        EXPECT_EQ(column(t->listGrid(QueryView::GoodsTotals), "g_sn"),
                  QStringList({QStringLiteral("00000000"), QStringLiteral("G1"), QStringLiteral("G2")}));
        // Over the two March receipts: the discount line -2.5, G1 2 x 12.5 + 1 x 12.5 = 37.5, and
        // G2 3 x 2 = 6. The G2 line of February would have made it 8.
        EXPECT_EQ(column(t->listGrid(QueryView::GoodsTotals), "zje"), QStringList({QStringLiteral("-2.5"), QStringLiteral("37.5"), QStringLiteral("6")}));
        // The first row is 00000000, so the detail opens on the discount goods without a click.
        EXPECT_EQ(t->detailLabel(QueryView::GoodsTotals)->text(), QStringLiteral("优惠商品"));

        t->radios[2]->click();
        // Two lines from each March receipt, with quantities 2 + 3 + 1 + 1 = 7; the discount line
        // counts as a quantity of 1.
        EXPECT_EQ(t->listGrid(QueryView::Lines)->rowCount(), 4);
        EXPECT_EQ(t->listGrid(QueryView::Lines)->footerText(QStringLiteral("gl_sl")), QStringLiteral("7.00"));
    });
}

// The receipt window's query tab goes back to the document view whenever it is entered, and
// queries it; the period typed stays until the next activation.
TEST_F(CgjhQueryTest, EnteringTheTabAgainShowsTheDocumentView)
{
    // The view is moved away from the documents first and checked with ASSERT, since otherwise the
    // return to the document view would prove nothing.
    run([&](TF_Cgjh* w, QueryTab* t) {
        t->radios[2]->click();
        ASSERT_EQ(t->view(), QueryView::Lines);
        ASSERT_EQ(t->listGrid(QueryView::Lines)->rowCount(), 4);
        t->tdate1->setDate(QDate(2024, 2, 1));
        w->cxPage->setCurrentIndex(0);
        QApplication::processEvents();
        w->cxPage->setCurrentIndex(2);
        QApplication::processEvents();
        EXPECT_EQ(t->view(), QueryView::Documents);
        // The radios are checked besides view(), because the buttons and the view shown must
        // change together.
        EXPECT_TRUE(t->radios[0]->isChecked());
        EXPECT_FALSE(t->radios[2]->isChecked());
        EXPECT_EQ(t->tdate1->date(), QDate(2024, 2, 1));
        // Queried over the period typed: the receipt of 2024-02-29 joins the two of March.
        EXPECT_EQ(t->listGrid(QueryView::Documents)->rowCount(), 3);
    });
}

// From a list that holds the focus, Ctrl+Tab and Ctrl+Shift+Tab turn the window's pages.
TEST_F(CgjhQueryTest, CtrlTabTurnsThePageFromAList)
{
    run([&](TF_Cgjh* w, QueryTab* t) {
        ASSERT_TRUE(t->listGrid(QueryView::Documents)->isAncestorOf(QApplication::focusWidget()));
        // The query tab is the last of three pages, so going forward wraps round to page 0.
        pressHere(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(w->cxPage->currentIndex(), 0);
        // Qt reports Shift+Tab as Key_Backtab, so the test sends that key with both modifiers.
        // From page 0 it wraps back to 2, and the next press steps to 1.
        pressHere(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(w->cxPage->currentIndex(), 2);
        pressHere(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(w->cxPage->currentIndex(), 1);
    });
}

TEST_F(CgjhQueryTest, DatePresetsSetThePeriodAndQuery)
{
    run([&](TF_Cgjh*, QueryTab* t) {
        QList<QAction*> items;
        // Separators are actions of the menu too; leaving them out makes the index count the
        // presets alone, from 0 for 今天 to 7 for 所有时间.
        for (QAction* a : t->btnMenu->menu()->actions())
            if (!a->isSeparator()) items << a;
        ASSERT_EQ(items.size(), 8);
        items[0]->trigger();  // 今天: today's receipt only
        EXPECT_EQ(t->tdate1->date(), QDate(2024, 3, 5));
        EXPECT_EQ(t->tdate2->date(), QDate(2024, 3, 5));
        EXPECT_EQ(column(t->listGrid(QueryView::Documents), "djh"), QStringList({QStringLiteral("CJ24030510001")}));
        items[7]->trigger();  // 所有时间
        EXPECT_EQ(t->tdate1->date(), QDate(2000, 1, 1));
        EXPECT_EQ(t->tdate2->date(), QDate(9999, 12, 31));
        EXPECT_EQ(t->listGrid(QueryView::Documents)->rowCount(), 3);
        // A period typed into the boxes runs with F2.
        t->tdate1->setDate(QDate(2024, 2, 1));
        // The receipt is dated on the very last day of this period, so finding it also shows that
        // the end date is included.
        t->tdate2->setDate(QDate(2024, 2, 29));
        t->tdate2->setFocus();
        pressHere(Qt::Key_F2);
        EXPECT_EQ(column(t->listGrid(QueryView::Documents), "djh"), QStringList({QStringLiteral("CJ24022910001")}));
    });
}

TEST_F(CgjhQueryTest, CommandsOfTheDocumentViewAreRefusedInTheOtherViews)
{
    run([&](TF_Cgjh* w, QueryTab* t) {
        t->radios[1]->click();
        // No answer is queued, for each button should give a plain message and stop. The order of
        // the texts below is the order of the clicks: cancel, then the two whole-receipt buttons.
        t->btnUnChk->click();
        for (QPushButton* b : t->wholeButtons) b->click();
        EXPECT_EQ(dialogs->texts(), QStringList({QStringLiteral("取消审核只能在单据表进行！"), QStringLiteral("整单退货只能在单据表进行！"),
                                                 QStringLiteral("整单领用只能在单据表进行！")}));
        EXPECT_TRUE(w->isVisible());
    });
    // The hand-over values are globals that outlive the window, so they can be checked after run
    // has returned.
    EXPECT_TRUE(toThDjh.isEmpty());
    EXPECT_TRUE(toBmlyDjh.isEmpty());
    EXPECT_EQ(status("CJ24030510001"), QStringLiteral("1"));
}

TEST_F(CgjhQueryTest, WholeReceiptHandOversLeaveTheNumberAndClose)
{
    // Round 0 presses 整单退货 and expects the number in toThDjh; round 1 presses 整单领用 and expects it
    // in toBmlyDjh. The other value must stay empty in both.
    for (int i = 0; i < 2; ++i) {
        // Without this the number left by round 0 would still stand in toThDjh and fail the
        // emptiness check of round 1.
        clearHandoverValues();
        bool closed = false;
        run([&](TF_Cgjh* w, QueryTab* t) {
            // Row 1 is the older receipt, as the list runs newest first. Choosing a row other than
            // the initial one shows that the number comes from the focused row.
            t->listGrid(QueryView::Documents)->setFocusedRow(1);
            t->wholeButtons[i]->click();
            QApplication::processEvents();
            // Noted while the script still has the window; the pointer is not to be used after
            // run.
            closed = !w->isVisible();
        });
        EXPECT_TRUE(closed) << i;
        EXPECT_EQ(i == 0 ? toThDjh : toBmlyDjh, QStringLiteral("CJ24030110001"));
        EXPECT_TRUE((i == 0 ? toBmlyDjh : toThDjh).isEmpty());
    }
}

TEST_F(CgjhQueryTest, CancelAuditSendsTheReceiptBackToPending)
{
    run([&](TF_Cgjh*, QueryTab* t) {
        grid::DBGrid* docs = t->listGrid(QueryView::Documents);
        docs->setFocusedRow(1);
        // The answer is queued before the click because the question is asked and answered within
        // it.
        dialogs->queueAnswer(ui::Answer::Yes);
        t->btnUnChk->click();
        EXPECT_EQ(unChkResult, QStringLiteral("ok"));
        // The same grid is read again without a new search: the cancel itself refreshes the list,
        // and the detail moves to the receipt that is left.
        EXPECT_EQ(column(docs, "djh"), QStringList({QStringLiteral("CJ24030510001")}));
        EXPECT_EQ(t->detailLabel(QueryView::Documents)->text(), QStringLiteral("CJ24030510001 东方五金"));
    });
    EXPECT_EQ(status("CJ24030110001"), QStringLiteral("0"));
    // The cancel takes the receipt's rows out of the ledger as well as turning its status back.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh='CJ24030110001'")), 0);
}

// The list was read before another workstation cancelled the audit: the clerk is told, nothing
// is asked or reversed twice, and the list shows the receipt gone from the audited ones.
TEST_F(CgjhQueryTest, ACancelFromAStaleListIsSaidAndTheListCatchesUp)
{
    run([&](TF_Cgjh*, QueryTab* t) {
        grid::DBGrid* docs = t->listGrid(QueryView::Documents);
        docs->setFocusedRow(1);
        ASSERT_EQ(docs->value(1, QStringLiteral("djh")).toString(), QStringLiteral("CJ24030110001"));
        // Cancels the audit directly through the posting layer with a scripted yes. The window
        // takes no part in it, so its list still shows the receipt as audited.
        const cmd::Outcome elsewhere = cmd::run(
            [&](const cmd::Answers& a) { return posting::cancelAudit(c(), posting::DocType::CJ, QStringLiteral("CJ24030110001"), a); },
            cmd::scriptedAnswerer({true}), {});
        ASSERT_TRUE(elsewhere.isDone());
        // Taken after the cancel made elsewhere and before the click, so the comparison at the end
        // covers exactly what the button does to the data.
        const QString before = snapshot();
        t->btnUnChk->click();
        EXPECT_TRUE(unChkResult.isEmpty());
        // The one text is the notice; a confirmation question would appear here as a second entry.
        EXPECT_EQ(dialogs->texts(), QStringList{posting::staleCancelText(QStringLiteral("CJ24030110001"))});
        EXPECT_EQ(column(docs, "djh"), QStringList({QStringLiteral("CJ24030510001")}));
        EXPECT_EQ(snapshot(), before);
    });
}

TEST_F(CgjhQueryTest, TheDocumentListPrintsWhatTheGridFilterLeaves)
{
    shipTemplates();
    companyName = QStringLiteral("示例商贸");
    run([&](TF_Cgjh*, QueryTab* t) {
        // 东方 matches 东方五金, the supplier of CJ24030510001, and leaves out the receipt of 供货商S1.
        t->listGrid(QueryView::Documents)->setFilter(grid::Filter::containsAny({QStringLiteral("ghs_name")}, QStringLiteral("东方")));
        const QString html = previewText([&] { t->btnPrint->click(); });
        EXPECT_TRUE(html.contains(QStringLiteral("供货商采购业务单据表"))) << html.toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("示例商贸")));
        // The receipt of that day is filtered out, so this date is looked for as the start of the
        // period.
        EXPECT_TRUE(html.contains(QStringLiteral("2024-03-01")));
        EXPECT_TRUE(html.contains(QStringLiteral("CJ24030510001")));
        EXPECT_FALSE(html.contains(QStringLiteral("CJ24030110001")));

        // The per-goods list prints whole, with its sums.
        t->radios[1]->click();
        const QString goods = previewText([&] { t->btnPrint->click(); });
        EXPECT_TRUE(goods.contains(QStringLiteral("优惠商品"))) << goods.toStdString();
        // The filter was set on the document grid alone, so this sum still covers both March
        // receipts.
        EXPECT_TRUE(goods.contains(QStringLiteral("41.00")));  // 37.5 + 6 - 2.5
    });
    // A global that later tests would otherwise print as well.
    companyName.clear();
}

TEST_F(CgjhQueryTest, AMissingTemplateIsSaidAndNothingIsShown)
{
    // No templates were put in place for this test. The message names the file the per-line view
    // needs, and no preview window may follow it.
    run([&](TF_Cgjh*, QueryTab* t) {
        t->radios[2]->click();
        t->btnPrint->click();
        EXPECT_EQ(dialogs->texts(), QStringList({QStringLiteral("报表模板文件不存在：report/cgjhmxb.fr3")}));
    });
    EXPECT_FALSE(dialogs->modalsShown.contains(QStringLiteral("TF_ReportPreview")));
}

TEST_F(CgjhQueryTest, ViewingADocumentPreviewsReceiptsOnly)
{
    QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
    if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    // QFile::copy does not create folders, so the report folder must exist first.
    QDir().mkpath(dir->file(QStringLiteral("report")));
    ASSERT_TRUE(QFile::copy(build + QStringLiteral("/app/report/cgjh.fr3"), dir->file(QStringLiteral("report/cgjh.fr3"))));
    cgjhReport = QStringLiteral("cgjh.fr3");
    // Returns one G1 against the receipt of 2024-03-01. Once audited it has a ledger row among
    // G1's details, giving the test a row that is not a receipt.
    writePurchaseReturn(QStringLiteral("CT24030510001"), QStringLiteral("2024-03-05"),
                        {{QStringLiteral("G1"), 1, 12.5, 1, 0, {}, QStringLiteral("CJ24030110001")}});
    ASSERT_TRUE(audit(QStringLiteral("CT24030510001")).isDone());
    int previews = 0;
    run([&](TF_Cgjh*, QueryTab* t) {
        // Counts the preview windows, so a document that opens none can be told from one that
        // does.
        dialogs->onModal(QStringLiteral("TF_ReportPreview"), [&](ui::Form*) { ++previews; });
        // The per-goods detail of G1: its two receipts and the return.
        t->radios[1]->click();
        // Row 1 is G1, because 00000000 sorts before it.
        t->listGrid(QueryView::GoodsTotals)->setFocusedRow(1);
        grid::DBGrid* detail = t->detailGrid(QueryView::GoodsTotals);
        EXPECT_EQ(column(detail, "gl_djh"),
                  QStringList({QStringLiteral("CJ24030110001"), QStringLiteral("CJ24030510001"), QStringLiteral("CT24030510001")}));
        // Row 2 is the return CT24030510001: viewing it leaves the count at 0, while row 0, a
        // receipt, raises it to 1.
        detail->setFocusedRow(2);
        t->btnViewClick();
        EXPECT_EQ(previews, 0);
        detail->setFocusedRow(0);
        t->btnViewClick();
        EXPECT_EQ(previews, 1);
        // The per-line view: its grid's row.
        t->radios[2]->click();
        t->btnViewClick();
        EXPECT_EQ(previews, 2);
    });
    cgjhReport.clear();
}

TEST_F(CgjhQueryTest, ExportWritesTheShownViewAndNothingWhenItIsEmpty)
{
    const QString path = dir->file(QStringLiteral("lines.xlsx"));
    run([&](TF_Cgjh*, QueryTab* t) {
        t->radios[2]->click();
        dialogs->queueFile(path);
        t->btnExportClick();
        EXPECT_TRUE(QFile::exists(path));
        // An empty view asks for no file.
        t->tdate1->setDate(QDate(2024, 1, 1));
        t->tdate2->setDate(QDate(2024, 1, 31));
        t->btnSearchClick();
        ASSERT_EQ(t->listGrid(QueryView::Lines)->rowCount(), 0);
        // A file name is queued although none should be asked for. It must still be waiting
        // afterwards, hence the size of 1: the first name was used up, this one was not.
        dialogs->queueFile(dir->file(QStringLiteral("empty.xlsx")));
        t->btnExportClick();
        EXPECT_EQ(dialogs->files.size(), 1u);
        EXPECT_FALSE(QFile::exists(dir->file(QStringLiteral("empty.xlsx"))));
    });
}

TEST_F(CgjhQueryTest, TheSupplierFilterWorksByKeysAlone)
{
    run([&](TF_Cgjh* w, QueryTab* t) {
        t->tPartner->setFocus();
        QApplication::processEvents();
        for (const QChar ch : QStringLiteral("东方")) {
            // The characters travel as the event's text with key code 0, since they have no key of
            // their own; pressHere could not send them.
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(t->tPartner, &e);
        }
        QApplication::processEvents();
        ASSERT_TRUE(t->panel->shown());
        EXPECT_EQ(t->panel->grid->rowCount(), 1);
        // Esc closes the panel, not the window; typing opens it again; Enter takes the row.
        pressHere(Qt::Key_Escape);
        EXPECT_FALSE(t->panel->shown());
        EXPECT_TRUE(w->isVisible());
        // Stands in for further typing: the box still holds 东方, so the panel opens again on the
        // same single supplier.
        t->panel->fieldEdited();
        pressHere(Qt::Key_Return);
        EXPECT_FALSE(t->panel->shown());
        EXPECT_EQ(t->tPartner->text(), QStringLiteral("东方五金"));
        // Taking the supplier also runs the query, with no F2 or button needed.
        EXPECT_EQ(column(t->listGrid(QueryView::Documents), "djh"), QStringList({QStringLiteral("CJ24030510001")}));
        // F5 on this tab saves nothing and asks nothing.
        pressHere(Qt::Key_F5);
        EXPECT_TRUE(dialogs->shown.empty());
        // The supplier button's panel: "查询全部供货商" lists every supplier's receipts again.
        t->panel->showAll();
        t->panel->chkAll->click();
        EXPECT_EQ(t->tPartner->text(), QStringLiteral("全部供货商"));
        // Two and not three: the supplier filter is lifted, but the period is still March.
        EXPECT_EQ(t->listGrid(QueryView::Documents)->rowCount(), 2);
    });
}

// JXC_SCREENSHOT_DIR set: the query tab's three views and its supplier panel, at two sizes, in a
// light and a dark skin, for a person to look at.
TEST_F(CgjhQueryTest, Screenshots)
{
    const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
    if (shots.isEmpty()) GTEST_SKIP() << "JXC_SCREENSHOT_DIR not set";
    run([&](TF_Cgjh* w, QueryTab* t) {
        for (const char* skin : {"iMaginary", "TheAsphaltWorld"}) {
            test::useSkin(skin);
            for (const QSize size : {QSize(1366, 740), QSize(1024, 740)}) {
                w->resize(size);
                for (int v = 0; v < 3; ++v) {
                    t->radios[v]->click();
                    QApplication::processEvents();
                    // Files are named by view, skin and width, for example
                    // cgjhquery1_iMaginary_1366.png.
                    w->grab().save(shots + QStringLiteral("/cgjhquery%1_%2_%3.png").arg(v).arg(QLatin1String(skin)).arg(size.width()));
                }
                t->radios[0]->click();
                t->panel->showAll();
                QApplication::processEvents();
                w->grab().save(shots + QStringLiteral("/cgjhquery_panel_%1_%2.png").arg(QLatin1String(skin)).arg(size.width()));
                // The panel is closed before the next size, or it would cover the lists in the
                // pictures of the views.
                t->panel->exit();
            }
            // The style sheet belongs to the application, not the window, so it is cleared after
            // each skin and does not carry over into other tests.
            qApp->setStyleSheet({});
        }
    });
}

}  // namespace
