// The production receipt and rework return windows and their dialogs driven offscreen as the main
// window opens them: a department's products picked, saved and audited at once, defective ones
// returned and listed with their signs, a saved return previewed from the query tab, a receipt
// entered by scanner and keys alone, the line editor's price and total, F2 of the rework on every
// tab. Clock pinned to 2024-03-05, operator "admin" with every right.

#include "support/posting/docfixture.h"

#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "docframe/forms/pendingtab.h"
#include "docframe/forms/querytab.h"
#include "masterdata/forms/partnerfilter.h"
#include "masterdata/forms/masterdatawindows.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/preview.h"
#include "stockdocs/forms/scrk.h"
#include "stockdocs/forms/scrk_add.h"
#include "stockdocs/forms/scrk_import.h"
#include "stockdocs/forms/scrk_sele.h"
#include "stockdocs/forms/stockdocswindows.h"

#include <QApplication>
#include <QTableView>
#include <QHeaderView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

// Each test opens a window through run, which registers a script under the window's name, then
// opens it; the script drives the live form by its click handlers, its fields and sent key events.
// Scripts nest: the one for a dialog is registered, and the answer to a question queued, just
// before the action that brings it up. SetUp leaves every test the same stock of P1, and results
// are read from the form while it is open and from the tables. Settings and handover values are
// globals, so SetUp and TearDown reset them around each test.
class ScrkWindowTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        clearHandoverValues();
        registerMasterdataWindows();
        registerStockdocsWindows();
        showCostPrice = true;
        // With "1" a save audits the document in the same step, as the first test's sc_status of 1
        // shows. Tests that need a saved but unaudited document set "0" before they open the
        // window.
        csShdj = QStringLiteral("1");
        c().exec(QStringLiteral("update jxc_role set cggl='11111111111111111111',qtcz='11111111111111111111' where r_sn=?"), {adminRole});
        // P1: 8 at 4 received.
        addGoods(QStringLiteral("P1"));
        c().exec(QStringLiteral("update jxc_goods set dw_name='件',g_name='成品一' where g_sn='P1'"));
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("P1"), 8, 4}});
        // The audit puts the 8 pieces into stock, worth 32 at an average of 4. The price of 4 the
        // editor offers and the refusal to send 9 back both rest on this.
        EXPECT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
    }
    void TearDown() override
    {
        // Dialogs recorded as unexpected fail the test here, after its scripts have run, with
        // their texts in the message.
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        for (const char* w : {"TF_Scrk", "TF_Sctk", "TF_Bmly", "TF_Xmgl", "TF_Xmgl_Add", "TF_Xmgl_Modi", "TF_ModiDateLy", "TF_ModiDate",
                              "TF_Dept"}) {
            // run opens windows with Keep::Kept, so a form can outlast its test. It is released
            // through its factory, which has to be looked up before the name is unregistered
            // below; a name without a factory or a release function is passed over.
            if (const WindowFactory* f = findWindow(QString::fromLatin1(w)); f && f->release) f->release();
            unregisterWindow(QString::fromLatin1(w));
        }
        clearHandoverValues();
        // These settings would otherwise carry over into the next test. showCostPrice is not among
        // them because SetUp sets it to true each time.
        for (QString* s : {&csShdj, &csBarcode, &csFzdw, &csHbfh}) s->clear();
        DocTest::TearDown();
    }
    void onModal(const QString& name, const std::function<void(ui::Form*)>& script)
    {
        // The script is captured by value because it runs later, when the dialog opens. The dialog
        // is activated and pending events are processed first, so that focusWidget, which type and
        // key send to, lies inside it.
        dialogs->onModal(name, [script](ui::Form* f) {
            f->activateWindow();
            QApplication::processEvents();
            script(f);
        });
    }
    void run(const QString& window, const std::function<void(TF_Scrk*)>& script)
    {
        // The script has to be registered before openWindow below, since it runs while that call
        // has the window open. The tests read the tables as soon as run returns.
        dialogs->onModal(window, [script](ui::Form* f) {
            f->resize(1366, 720);
            QApplication::processEvents();
            // The cast is unchecked, so run may be given only windows whose form is a TF_Scrk.
            // Both the receipt and the rework window are driven through this one class.
            script(static_cast<TF_Scrk*>(f));
        });
        openWindow(window, Keep::Kept);
    }
    // Picks the first goods row through the editor with `qty` at the editor's price.
    void pickOne(TF_Scrk* w, double qty, double expectedPrice, const QString& caption)
    {
        // The picker's script is registered before btnAddOldClick opens the picker, and the
        // editor's before btnSeleClick. Capturing by reference holds because both run before
        // pickOne returns.
        onModal(QStringLiteral("TF_Scrk_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Scrk_Add*>(f);
            EXPECT_EQ(p->windowTitle(), QStringLiteral("添加商品"));
            // A failed ASSERT in a script leaves only that lambda; the code that opened the dialog
            // carries on, so later failures may just follow from this one.
            ASSERT_GE(p->goodsGrid1->rowCount(), 1);
            p->goodsGrid1->setFocusedRow(0);
            onModal(QStringLiteral("TF_Scrk_Sele"), [&](ui::Form* e) {
                auto* s = static_cast<TF_Scrk_Sele*>(e);
                EXPECT_EQ(s->windowTitle(), caption);
                EXPECT_DOUBLE_EQ(s->tgpjjj->value(), expectedPrice);
                s->tsl->setValue(qty);
                s->btnOKClick();
            });
            // This click opens the editor, whose confirmed row is staged; the picker's own OK then
            // turns what is staged into lines of the document.
            p->btnSeleClick();
            p->btnOKClick();
        });
        w->btnAddOldClick();
    }
    static void type(const QString& text)
    {
        // Each character goes out as a key press with text but key code 0, so it reaches a field
        // as typed text and not as a function key. The focus widget is read anew for each
        // character, so typing follows a change of focus.
        for (const QChar ch : text) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(QApplication::focusWidget(), &e);
        }
    }
    static void key(int k)
    {
        // Sends the key code without text, for Enter and the function keys. Some widget must hold
        // the focus, since the event goes straight to it.
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &e);
    }
    // The report templates beside the program folder of the test.
    void shipTemplate(const QString& name)
    {
        // The templates are looked for under the build folder named by the environment, or else
        // under the parent of the test program's own folder.
        QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
        if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        QDir().mkpath(dir->file(QStringLiteral("report")));
        // QFile::copy neither creates folders nor overwrites, so the report folder is made first
        // and a template can be shipped only once into the same test folder.
        ASSERT_TRUE(QFile::copy(build + QStringLiteral("/app/report/") + name, dir->file(QStringLiteral("report/") + name)));
    }
};

TEST_F(ScrkWindowTest, ADepartmentsProductsAreReceivedAndDefectiveOnesReturnedAtCost)
{
    run(QStringLiteral("TF_Scrk"), [&](TF_Scrk* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("生产入库"));
        EXPECT_EQ(scCaller, QStringLiteral("scrk"));
        // The pinned clock gives the 240305 in the middle, and 10001 is the first number of that
        // day. After the save below the form stands at 10002.
        EXPECT_EQ(w->number(), QStringLiteral("SC24030510001"));
        EXPECT_TRUE(w->btnAddNew->isVisible());
        w->btnSelePartnerClick();
        w->partnerFilter(QStringLiteral("生产"));
        w->partnerOKClick();
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("生产部"));
        // 12 at 5 (60).
        pickOne(w, 12, 4, QStringLiteral("生产入库商品设置"));
        // btnModiClick below needs a line to edit, so the test stops the script here if the pick
        // left none.
        ASSERT_TRUE(w->hasLines());
        onModal(QStringLiteral("TF_Scrk_Sele"), [](ui::Form* e) {
            auto* s = static_cast<TF_Scrk_Sele*>(e);
            s->tgpjjj->setValue(5);
            s->btnOKClick();
        });
        w->btnModiClick();
        EXPECT_EQ(w->tsfje->text(), QStringLiteral("60.00"));
        // The question comes up inside btnOKClick, so its answer must be waiting beforehand.
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnOKClick();
        EXPECT_EQ(dialogs->lastText(),
                  QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“生产入库查询”中取消审核！"));
        // After a save the same form starts the next document, with the following number and a
        // total back at zero.
        EXPECT_EQ(w->number(), QStringLiteral("SC24030510002"));
        EXPECT_EQ(w->tsfje->text(), QStringLiteral("0.00"));
    });
    // 100002 is the number of the department picked by its name 生产部. The last 1 is the status,
    // audited by the save itself.
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,de_sn,sc_yfje,sc_sfje,sc_flag,sc_status from jxc_scrkd")),
              QStringLiteral("SC24030510001:100002:60:60:1:1"));
    // 8 + 12 = 20 worth 32 + 60 = 92 at 4.6.
    EXPECT_EQ(rows(QStringLiteral("select gl_flag,gl_dj,gl_sl,gl_zje,gl_kc,gl_pjjj,gl_kczje from jxc_goodslist where gl_flag='sc'")),
              QStringLiteral("sc:5:12:60:20:4.6:92"));
    // g_scjj takes the price of this receipt, 5, not the new average of 4.6.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_scjj from jxc_goods where g_sn='P1'")), 5);
    // Either state is accepted once the window is closed; the rework window then sets scCaller to
    // its own key when it opens.
    EXPECT_TRUE(scCaller.isEmpty() || scCaller == QLatin1String("scrk"));

    shipTemplate(QStringLiteral("sctkd.fr3"));
    run(QStringLiteral("TF_Sctk"), [&](TF_Scrk* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("次品返工"));
        EXPECT_EQ(scCaller, QStringLiteral("sctk"));
        // The rework window does not create this button at all, so code shared by both windows
        // must test the pointer before using it.
        EXPECT_EQ(w->btnAddNew, nullptr);
        EXPECT_FALSE(w->RzPanel_Tm->isVisible());
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("生产部"));
        // 5 back at the average 4.60 (23).
        pickOne(w, 5, 4.6, QStringLiteral("生产退库商品设置"));
        // The line keeps quantity and sum without a sign, 5 and 5 × 4.6 = 23, and the direction in
        // sc_flag. The query's columns, the document header and the ledger carry the minus
        // themselves.
        EXPECT_EQ(rows(QStringLiteral("select gl_djh,sc_sl,sc_dj,sc_zje,sc_flag from jxc_scrksp where sc_flag=-1")),
                  QStringLiteral("ST24030510001:5:4.6:23:-1"));
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnOKClick();

        // The query's document view shows the return's signs; its preview loads the return's
        // template and logs the print.
        w->cxPage->setCurrentIndex(2);
        grid::DBGrid* docs = w->queryTab->listGrid(docframe::QueryView::Documents);
        // The receipt saved above lies in the same table with the same date, yet only the return
        // is listed: each window's query keeps to its own direction.
        ASSERT_EQ(docs->rowCount(), 1);
        EXPECT_EQ(docs->value(0, QStringLiteral("zsl")).toString(), QStringLiteral("-5"));
        EXPECT_EQ(docs->value(0, QStringLiteral("zje")).toString(), QStringLiteral("-23"));
        // The print names its maker under 制单人 as the purchase and sales documents do.
        QString html;
        // The preview is exported to a file so that its text can be searched. If the file cannot
        // be read, html stays empty and the check after the click fails.
        dialogs->onModal(QStringLiteral("TF_ReportPreview"), [&](ui::Form* p) {
            const QString path = dir->file(QStringLiteral("preview.html"));
            static_cast<report::PreviewForm*>(p)->exportTo(report::PreviewForm::Export::Html, path);
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) html = QString::fromUtf8(file.readAll());
        });
        docs->setFocusedRow(0);
        w->queryTab->btnViewClick();
        EXPECT_TRUE(html.contains(QStringLiteral("制单人：admin"))) << html.toStdString();
        w->cxPage->setCurrentIndex(0);
    });
    // The colon at the end is followed by an empty ghs_sn: a return from a department names no
    // supplier.
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,sc_yfje,sc_flag,sc_status,ghs_sn from jxc_scrkd where sc_flag=-1")),
              QStringLiteral("ST24030510001:-23:-1:1:"));
    // 20 - 5 = 15 pieces and 92 - 23 = 69, which is still 4.6 a piece, because the goods left at
    // the average.
    EXPECT_EQ(rows(QStringLiteral("select gl_sl,gl_zje,gl_kc,gl_pjjj,gl_kczje from jxc_goodslist where gl_flag='st'")),
              QStringLiteral("-5:-23:15:4.6:69"));
    EXPECT_TRUE(dialogs->modalsShown.contains(QStringLiteral("TF_ReportPreview")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note like ?"), {QStringLiteral("打印生产退回单%")}), 1);
}

TEST_F(ScrkWindowTest, AReceiptIsEnteredByScannerAndKeysAlone)
{
    // P3 at 7.125 with barcode 770001; its pack 包 of 4 at 28.5 with barcode 770002.
    usePostingSettings({.ownTotals = true});
    // The settings are made before the window opens, because the scan panel must be visible and
    // its box focused from the start.
    csFzdw = QStringLiteral("1");
    csBarcode = QStringLiteral("1");
    csShdj = QStringLiteral("0");
    addGoods(QStringLiteral("P3"), 7.125);
    c().exec(QStringLiteral("update jxc_goods set dw_name='个',g_sptm='770001' where g_sn='P3'"));
    c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_pjjj) values ('P3','包',4,'770002',28.5)"));
    run(QStringLiteral("TF_Scrk"), [&](TF_Scrk* w) {
        ASSERT_TRUE(w->RzPanel_Tm->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), w->tSptm);
        // The third code carries a full-width comma and an x, and the pack is still found by
        // 770002. That comma is why the codes are converted from UTF-8 and not Latin-1.
        for (const char* code : {"770001", "770001", "770002，x"}) {
            type(QString::fromUtf8(code));
            key(Qt::Key_Return);
        }
        // Two scans of one code make one line of 2. The price 7.125 is rounded to 7.13 before it
        // is multiplied, so the sum is 14.26 and not 14.25. The pack is 1 × 28.5 and counts as 4
        // pieces in sc_zsl, and both lines add up to 42.76.
        EXPECT_EQ(rows(QStringLiteral("select dw_name,sc_sl,sc_dj,sc_zje,sc_zsl from jxc_scrksp order by id")),
                  QStringLiteral("个:2:7.13:14.26:2,包:1:28.5:28.5:4"));
        EXPECT_EQ(w->tsfje->text(), QStringLiteral("42.76"));
        EXPECT_TRUE(w->tSptm->text().isEmpty());
        // F5 saves from the box, Enter answers the question.
        dialogs->queueAnswer(ui::Answer::Yes);
        key(Qt::Key_F5);
        EXPECT_EQ(w->number(), QStringLiteral("SC24030510002"));
    });
    EXPECT_EQ(rows(QStringLiteral("select sc_yfje,sc_sfje,sc_status from jxc_scrkd")), QStringLiteral("42.76:42.76:0"));
}

TEST_F(ScrkWindowTest, TheEditorsTotalSetsThePriceAndAUnitItsOwnCost)
{
    csFzdw = QStringLiteral("1");
    // Money shows with its currency sign, as at a till.
    csHbfh = QStringLiteral("¥");
    c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_pjjj) values ('P1','箱',6,'BOX1',24)"));
    run(QStringLiteral("TF_Scrk"), [&](TF_Scrk* w) {
        onModal(QStringLiteral("TF_Scrk_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Scrk_Add*>(f);
            p->goodsGrid1->setFocusedRow(0);
            onModal(QStringLiteral("TF_Scrk_Sele"), [&](ui::Form* e) {
                auto* s = static_cast<TF_Scrk_Sele*>(e);
                ASSERT_EQ(QApplication::focusWidget(), s->tsl);
                // "-" is not taken; 0 is refused and the editor stays.
                s->tsl->clear();
                type(QStringLiteral("-4"));
                // The minus is dropped as it is typed and the 4 after it is kept, so no negative
                // quantity can come from the keyboard.
                EXPECT_EQ(s->tsl->text(), QStringLiteral("4"));
                s->tsl->setValue(0);
                s->btnOKClick();
                EXPECT_EQ(dialogs->lastText(), QStringLiteral("数量不能为0或负数，重新输入！"));
                EXPECT_TRUE(s->isVisible());
                // 总金额 100 typed with 数量 4 gives 25.
                s->tsl->setFocus();
                // Selecting all makes the typed text replace the old value instead of being added
                // to it.
                s->tsl->selectAll();
                type(QStringLiteral("4"));
                s->tzje->setFocus();
                s->tzje->selectAll();
                type(QStringLiteral("100"));
                // Enter takes over the typed total, and the price follows from it: 100 / 4 = 25.
                key(Qt::Key_Return);
                EXPECT_DOUBLE_EQ(s->tgpjjj->value(), 25);
                EXPECT_DOUBLE_EQ(s->tzje->value(), 100);
                // The box: its own average 24, 4 boxes 96.
                s->comDw->setCurrentIndex(s->comDw->findText(QStringLiteral("箱")));
                // QComboBox does not emit activated when the index is set from code, so the
                // handler is called directly. The new unit's cost replaces the price of 25 worked
                // out before, and the total follows the price again.
                s->comDwChange();
                EXPECT_DOUBLE_EQ(s->tgpjjj->value(), 24);
                EXPECT_DOUBLE_EQ(s->tzje->value(), 96);
                key(Qt::Key_F5);
            });
            p->btnSeleClick();
            // The first 24 is the price of a box, the second is 4 boxes × 6 = 24 pieces. At this
            // point the row is only staged and not yet on the document.
            EXPECT_EQ(rows(QStringLiteral("select dw_name,ts_sl,ts_dj,ts_zje,ts_zsl,g_zhxs from jxc_tempspxf")),
                      QStringLiteral("箱:4:24:96:24:6"));
            p->btnOKClick();
        });
        w->btnAddOldClick();
        EXPECT_EQ(rows(QStringLiteral("select dw_name,sc_sl,sc_dj,sc_zje,sc_zsl,g_zhxs,sc_flag from jxc_scrksp")),
                  QStringLiteral("箱:4:24:96:24:6:1"));
        // Closed without saving: the drafts go.
        dialogs->queueAnswer(ui::Answer::No);
    });
    // Lines are written to jxc_scrksp while the document is still being entered, so closing
    // without saving has to delete them again.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_scrksp")), 0);
}

TEST_F(ScrkWindowTest, TheReworksF2AddsOnEveryTabAndAPendingReturnIsAuditedWithItsStockTest)
{
    csShdj = QStringLiteral("0");
    // Nine pieces are one more than the 8 that SetUp left in stock. The return is written straight
    // to the tables and not audited, so the window opens with it on the pending tab.
    writeReworkReturn(QStringLiteral("ST24030410001"), QStringLiteral("2024-03-04"), {{QStringLiteral("P1"), 9, 4}}, QStringLiteral("100002"));
    run(QStringLiteral("TF_Sctk"), [&](TF_Scrk* w) {
        w->cxPage->setCurrentIndex(1);
        docframe::PendingTab* pending = w->pendingTab();
        ASSERT_TRUE(pending->hasRows());
        onModal(QStringLiteral("TF_Scrk_Add"), [](ui::Form* f) { static_cast<TF_Scrk_Add*>(f)->btnCancelClick(); });
        key(Qt::Key_F2);
        EXPECT_TRUE(dialogs->modalsShown.contains(QStringLiteral("TF_Scrk_Add")));
        // 9 back from a stock of 8 without negative stock: refused, the return stays pending.
        dialogs->queueAnswer(ui::Answer::Yes);
        pending->btnRCheckClick();
        // Asked first as every pending list of the internal documents asks.
        const QStringList asked = dialogs->texts();
        // Guards the index size - 2 below. The question and then the refusal are expected as the
        // last two texts, whatever came before.
        ASSERT_GE(asked.size(), 2);
        EXPECT_EQ(asked[asked.size() - 2], QStringLiteral("您确定要审核当前选中的单据吗！"));
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“P1”：不能退货！"));
        EXPECT_TRUE(pending->hasRows());
        w->cxPage->setCurrentIndex(0);
    });
    // A refused audit changes nothing: the status stays 0 and the stock stays 8.
    EXPECT_EQ(status(QStringLiteral("jxc_scrkd"), QStringLiteral("sc_status"), QStringLiteral("ST24030410001")), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("P1")), 8);
}

TEST_F(ScrkWindowTest, ANewGoodsHandedBackByTheGoodsFormBecomesAReceiptLine)
{
    csShdj = QStringLiteral("0");
    run(QStringLiteral("TF_Scrk"), [&](TF_Scrk* w) {
        ASSERT_TRUE(w->btnAddNew->isEnabled());
        // The goods form saves an item and hands its code back to the production key.
        onModal(QStringLiteral("TF_Spxxgl_Add"), [](ui::Form*) {
            EXPECT_EQ(djCaller, QStringLiteral("scrk"));
            // This assignment stands for the goods form's save: the window reads the code from
            // curGoodsSn when the form closes. P1 already exists from SetUp, so no item needs
            // creating.
            curGoodsSn = QStringLiteral("P1");
        });
        onModal(QStringLiteral("TF_Scrk_Sele"), [](ui::Form* e) {
            auto* s = static_cast<TF_Scrk_Sele*>(e);
            // The flag tells the shared line editor that it was opened for goods just created and
            // not from the picker.
            EXPECT_EQ(dlgFlag, QStringLiteral("scrk_new"));
            EXPECT_EQ(s->gsn->text(), QStringLiteral("P1"));
            s->tsl->setValue(2);
            s->tnote->setText(QStringLiteral("不写"));
            s->btnOKClick();
        });
        w->btnAddNewClick();
        // The line goes onto the document without being staged by hand, 2 × 4 = 8. The empty field
        // at the end is t_ph: the note typed in the editor does not reach it on this path.
        EXPECT_EQ(rows(QStringLiteral("select gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,t_ph from jxc_scrksp")),
                  QStringLiteral("SC24030510001:P1:2:4:8:1:"));
        EXPECT_EQ(w->tsfje->text(), QStringLiteral("8.00"));
        // Both handover values must be empty again, or the next dialog would start from this item.
        EXPECT_TRUE(dlgFlag.isEmpty());
        EXPECT_TRUE(curGoodsSn.isEmpty());
        dialogs->queueAnswer(ui::Answer::No);
    });
}

TEST_F(ScrkWindowTest, ThePickerConfirmedWithNothingStagedStaysOpen)
{
    run(QStringLiteral("TF_Scrk"), [&](TF_Scrk* w) {
        onModal(QStringLiteral("TF_Scrk_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Scrk_Add*>(f);
            ASSERT_EQ(p->stagedGrid->rowCount(), 0);
            p->btnOKClick();
            EXPECT_NE(p->result(), QDialog::Accepted);
            // Something staged: confirmed, and the picker closes.
            p->goodsGrid1->setFocusedRow(0);
            // The editor is confirmed untouched, so the quantity it opens with must already be
            // above 0, which it would refuse.
            onModal(QStringLiteral("TF_Scrk_Sele"), [](ui::Form* e) { static_cast<TF_Scrk_Sele*>(e)->btnOKClick(); });
            p->btnSeleClick();
            ASSERT_EQ(p->stagedGrid->rowCount(), 1);
            p->btnOKClick();
            EXPECT_EQ(p->result(), QDialog::Accepted);
        });
        w->btnAddOldClick();
        EXPECT_TRUE(w->hasLines());
        dialogs->queueAnswer(ui::Answer::No);
    });
}

TEST_F(ScrkWindowTest, TheQueryTabsDepartmentComesFromThePanelAndTheSummaryDetailKeepsToItsDepartment)
{
    // 设备部 renamed 生产部: two departments of one name, each receiving P1.
    c().exec(QStringLiteral("update jxc_dept set de_name='生产部' where de_sn='100003'"));
    writeProductionReceipt(QStringLiteral("SC24030410001"), QStringLiteral("2024-03-04"), {{QStringLiteral("P1"), 1, 4}},
                           QStringLiteral("100002"));
    writeProductionReceipt(QStringLiteral("SC24030410002"), QStringLiteral("2024-03-04"), {{QStringLiteral("P1"), 2, 4}},
                           QStringLiteral("100003"));
    for (const char* n : {"SC24030410001", "SC24030410002"}) ASSERT_TRUE(audit(QString::fromLatin1(n)).isDone());
    run(QStringLiteral("TF_Scrk"), [&](TF_Scrk* w) {
        // The filter row with both boxes fits a 1024-wide screen.
        w->resize(1024, 720);
        QApplication::processEvents();
        // Qt does not shrink a window below its minimum size, so a filter row that needed more
        // room would show as a width above 1024.
        EXPECT_LE(w->width(), 1024);
        w->cxPage->setCurrentIndex(2);
        docframe::QueryTab* q = w->queryTab;
        EXPECT_EQ(q->lPartner->text(), QStringLiteral("部门："));
        EXPECT_EQ(q->lDisp->text(), QStringLiteral("单据编号信息："));
        ASSERT_TRUE(q->btnPartner->isVisible());
        q->btnPartner->click();
        ASSERT_TRUE(q->panel->shown());
        q->panel->grid->setFocusedRow(1);
        q->panel->ok();
        EXPECT_EQ(q->tPartner->text(), QStringLiteral("生产部"));
        // One department was chosen, yet both receipts are listed, because the two departments
        // share the name shown in the box.
        EXPECT_EQ(q->listGrid(docframe::QueryView::Documents)->rowCount(), 2);
        q->tKey->setText(QStringLiteral("10002"));
        q->btnSearchClick();
        ASSERT_EQ(q->listGrid(docframe::QueryView::Documents)->rowCount(), 1);

        // The summary: a row per department; each row's detail is its own department's receipt.
        q->tKey->clear();
        q->setView(docframe::QueryView::GoodsTotals);
        // The same box now searches goods instead of document numbers, which is why the number
        // typed before was cleared first.
        EXPECT_EQ(q->lDisp->text(), QStringLiteral("商品名称编号："));
        grid::DBGrid* totals = q->listGrid(docframe::QueryView::GoodsTotals);
        // Goods and department name are the same for both receipts, so two rows mean that the
        // summary groups by department number.
        ASSERT_EQ(totals->rowCount(), 2);
        for (int r = 0; r < 2; ++r) {
            totals->setFocusedRow(r);
            grid::DBGrid* detail = q->detailGrid(docframe::QueryView::GoodsTotals);
            ASSERT_EQ(detail->rowCount(), 1);
            // The expected receipt is chosen by the row's own de_sn, so the order of the two rows
            // does not matter.
            EXPECT_EQ(detail->value(0, QStringLiteral("gl_djh")).toString(),
                      totals->value(r, QStringLiteral("de_sn")).toString() == QLatin1String("100002") ? QStringLiteral("SC24030410001")
                                                                                                   : QStringLiteral("SC24030410002"));
        }
        w->cxPage->setCurrentIndex(0);
    });
}

// A receipt and a rework return dated with their time of day (data brought over from an older
// book) show the whole stamp in the date column of each query view, on a narrow screen and a wide
// one.
TEST_F(ScrkWindowTest, ADateWithItsTimeIsShownWholeInEveryQueryView)
{
    const QString stamp = QStringLiteral("2024-03-04 16:45:00");
    writeProductionReceipt(QStringLiteral("SC24030410001"), stamp, {{QStringLiteral("P1"), 3, 4}});
    writeReworkReturn(QStringLiteral("ST24030410001"), stamp, {{QStringLiteral("P1"), 1, 4}});
    for (const char* n : {"SC24030410001", "ST24030410001"}) ASSERT_TRUE(audit(QString::fromLatin1(n)).isDone());
    // Each entry names a view, whether its list or its detail grid holds the date, and the date's
    // field there, since the fields differ between views.
    const struct {
        docframe::QueryView view;
        bool detail;
        const char* field;
    } dates[] = {{docframe::QueryView::Documents, false, "sc_rq"},
                 {docframe::QueryView::GoodsTotals, true, "sc_rq"},
                 {docframe::QueryView::Lines, false, "gl_kdrq"}};
    for (const char* window : {"TF_Scrk", "TF_Sctk"}) {
        SCOPED_TRACE(window);
        run(QString::fromLatin1(window), [&](TF_Scrk* w) {
            for (const int width : {1024, 1366}) {
                w->resize(width, 720);
                w->cxPage->setCurrentIndex(2);
                docframe::QueryTab* q = w->queryTab;
                for (const auto& d : dates) {
                    q->setView(d.view);
                    QApplication::processEvents();
                    grid::DBGrid* g = d.detail ? q->detailGrid(d.view) : q->listGrid(d.view);
                    const QString field = QString::fromLatin1(d.field);
                    ASSERT_GE(g->rowCount(), 1) << d.field;
                    // The shown text is checked first, so that the width measured below is that of
                    // what the cell really holds.
                    ASSERT_EQ(g->displayText(0, field), stamp) << d.field;
                    int col = -1;
                    for (int i = 0; i < g->columnCount(); ++i)
                        if (g->columnAt(i)->fieldName() == field) col = i;
                    ASSERT_GE(col, 0) << d.field;
                    // The 8 pixels leave room for the cell's margins. The position found in the
                    // grid's columns serves as the header's section number.
                    EXPECT_LE(g->view()->fontMetrics().horizontalAdvance(stamp) + 8, g->view()->horizontalHeader()->sectionSize(col))
                        << width << " " << d.field;
                }
                q->setView(docframe::QueryView::Documents);
            }
            w->cxPage->setCurrentIndex(0);
        });
    }
}

TEST_F(ScrkWindowTest, WithoutTheCostRightNoPriceTotalOrListPrintShows)
{
    showCostPrice = false;
    // Written without an audit, this receipt gives the pending tab a row, so that its disabled
    // print button comes from the missing right and not from an empty list.
    writeProductionReceipt(QStringLiteral("SC24030410001"), QStringLiteral("2024-03-04"), {{QStringLiteral("P1"), 1, 4}});
    run(QStringLiteral("TF_Scrk"), [&](TF_Scrk* w) {
        EXPECT_FALSE(w->tsfje->isVisible());
        EXPECT_FALSE(w->cxGridView->column(QStringLiteral("sc_dj"))->visible());
        w->cxPage->setCurrentIndex(1);
        ASSERT_TRUE(w->pendingTab()->hasRows());
        EXPECT_FALSE(w->pendingTab()->btn_Prin->isEnabled());
        w->cxPage->setCurrentIndex(2);
        EXPECT_FALSE(w->queryTab->btnPrint->isEnabled());
        w->cxPage->setCurrentIndex(0);
    });
}

// The production import previews the goods rows as the receipt's and the sale's do, with the
// batch note of each row before the verdict.
TEST_F(ScrkWindowTest, TheImportPreviewShowsEachRowsNoteBeforeTheVerdict)
{
    run(QStringLiteral("TF_Scrk"), [](TF_Scrk* w) {
        // The dialog is built directly and never run, since only its columns are examined. Being a
        // local variable, it is destroyed before its parent window.
        TF_Scrk_Import dlg(w);
        const QStringList shown = dlg.cxGrid->shownFields();
        ASSERT_FALSE(shown.isEmpty());
        // The first field is left out of the comparison, and the check above makes sure there is
        // one. The note t_ph must come just before the verdict ts_note.
        EXPECT_EQ(shown.mid(1).join(QLatin1Char(',')), QStringLiteral("g_sn,g_name,dw_name,gg_name,ts_dj,ts_sl,t_ph,ts_note"));
        EXPECT_EQ(dlg.cxGrid->column(QStringLiteral("t_ph"))->caption(), QStringLiteral("备注"));
    });
}

}  // namespace
}  // namespace jxc::test
