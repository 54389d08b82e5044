// The requisition return window and its dialogs driven offscreen as the main window opens them:
// open requisition lines through the picker and the line editor (its bound), the save and the
// pending tab's audit, the "待退回单据查询" tab with its whole return and write-off, the query
// tab's department box, and a return entered by keys alone. Clock pinned to 2024-03-05, operator
// "admin" with every right.

#include "support/posting/docfixture.h"
#include "support/keyboard.h"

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
#include "stockdocs/forms/bmth.h"
#include "stockdocs/forms/bmth_add.h"
#include "stockdocs/forms/bmth_sele.h"
#include "stockdocs/forms/modidately.h"
#include "stockdocs/forms/stockdocswindows.h"

#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

// The tests open the real return window as a modal form and hand it a script that presses its
// buttons, after which they read the grids, dialog texts and database rows. The fixture first
// books a receipt of goods G1 and an audited requisition, which the returns draw on. A return
// passes from the picker and its line editor to a draft, then is saved as pending and audited; the
// audit puts stock back and raises the requisition's returned quantity. Scripts and answers must
// be registered before the click that needs them, because a modal call does not come back until
// its form has closed.
const QString kLy = QStringLiteral("LY24030210001");

// Shared world for the tests: one audited requisition kLy with 3 boxes of 6 open, 42 pieces of G1
// in stock, and full rights. Tests that need another state change it by SQL or by the document
// helpers, normally before run() so that the window opens on it.
class BmthWindowTest : public DocTest {
protected:
    // The order matters: the base fixture comes first because the connection and the operator's
    // role are used right after it, and the goods must exist before the receipt, and the stock
    // before the requisition is audited. The audits are checked with EXPECT, so a failed one is
    // reported here although the test body still runs.
    void SetUp() override
    {
        DocTest::SetUp();
        clearHandoverValues();
        registerMasterdataWindows();
        registerStockdocsWindows();
        // Set again for each test because the cost case of the rights tests turns this global off
        // and TearDown does not put it back.
        showCostPrice = true;
        csCs026 = QStringLiteral("1");
        csShdj = QStringLiteral("0");
        // The sales rights are a string with one digit per right, here twenty ones. The rights
        // tests overwrite a single position, so the length must stay 20 for their indexes to fit.
        c().exec(QStringLiteral("update jxc_role set xsgl='11111111111111111111' where r_sn=?"), {adminRole});
        addGoods(QStringLiteral("G1"));
        c().exec(QStringLiteral("update jxc_goods set dw_name='个',g_name='扳手',gc_sn='1000' where g_sn='G1'"));
        // 60 pieces at 5; 3 boxes of 6 at 30 taken by the factory department: 42 left.
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 60, 5}});
        EXPECT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
        // The fields are goods, quantity in boxes, price per box and pieces per box. 3 boxes at 6
        // pieces take 18 from the 60 received, and the full return value would be 3 × 30 = 90.
        writeRequisition(kLy, QStringLiteral("2024-03-02"), {{QStringLiteral("G1"), 3, 30, 6}});
        c().exec(QStringLiteral("update jxc_bmlysp set dw_name='箱' where gl_djh=?"), {kLy});
        EXPECT_TRUE(audit(kLy).isDone());
    }
    // Fails the test if a dialog appeared that no script or queued answer was waiting for, then
    // takes down the windows. This must precede the base TearDown, which the dialog recorder and
    // the database belong to.
    void TearDown() override
    {
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        for (const char* w : {"TF_Bmth", "TF_Bmly", "TF_Xmgl", "TF_Xmgl_Add", "TF_Xmgl_Modi", "TF_ModiDateLy", "TF_ModiDate",
                              "TF_Dept"}) {
            // A window opened with Keep::Kept outlives its closing, so its factory has to release
            // it before the registration goes; otherwise the next test could meet a form still
            // holding this test's data. Factories without a release function are skipped.
            if (const WindowFactory* f = findWindow(QString::fromLatin1(w)); f && f->release) f->release();
            unregisterWindow(QString::fromLatin1(w));
        }
        clearHandoverValues();
        csCs026.clear();
        csShdj.clear();
        // The currency sign is set by a single test and not by SetUp, so clearing it here keeps it
        // out of the amounts the other tests compare as text.
        csHbfh.clear();
        DocTest::TearDown();
    }
    // Registers a script for a dialog and makes that dialog the active window first. The pending
    // events are processed before the script runs so that the initial focus has settled, which the
    // tests that send keys to the focused widget rely on.
    void onModal(const QString& name, const std::function<void(ui::Form*)>& script)
    {
        dialogs->onModal(name, [script](ui::Form* f) {
            f->activateWindow();
            QApplication::processEvents();
            script(f);
        });
    }
    // Opens the return window through the same registry call as the program and runs the script
    // while it is modal. The script is copied into the handler, but what it captures by reference
    // must live until openWindow returns, which holds for locals of the calling test.
    void run(const std::function<void(TF_Bmth*)>& script)
    {
        dialogs->onModal(QStringLiteral("TF_Bmth"), [script](ui::Form* f) {
            f->resize(1366, 720);
            QApplication::processEvents();
            script(static_cast<TF_Bmth*>(f));
        });
        openWindow(QStringLiteral("TF_Bmth"), Keep::Kept);
    }
    // To the focused control, or to the window on top when a closed dialog left no focus behind.
    static void key(int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QWidget* to = QApplication::focusWidget();
        if (!to) to = QApplication::activeModalWidget();
        ASSERT_NE(to, nullptr);
        QApplication::sendEvent(to, &e);
    }
    // Sends text one character at a time with key code 0, so the widget takes the character from
    // the event's text. The focus is looked up afresh for each character. There is no fallback as
    // in key(), so a widget must hold the focus when this is called.
    static void type(const QString& text)
    {
        for (const QChar ch : text) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(QApplication::focusWidget(), &e);
        }
    }
    // The report templates beside the program folder of the test.
    void shipTemplates(std::initializer_list<const char*> names)
    {
        QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
        // When the variable is not set, the build folder is taken to be the parent of the folder
        // the test program runs from.
        if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        QDir().mkpath(dir->file(QStringLiteral("report")));
        for (const char* n : names) {
            const QString name = QStringLiteral("report/") + QString::fromLatin1(n);
            ASSERT_TRUE(QFile::copy(build + QStringLiteral("/app/") + name, dir->file(name))) << n;
        }
    }
    // The pages `print` previews, rendered to HTML; "" when no preview showed.
    QString previewText(const std::function<void()>& print)
    {
        QString html;
        dialogs->onModal(QStringLiteral("TF_ReportPreview"), [&](ui::Form* p) {
            const QString path = dir->file(QStringLiteral("preview.html"));
            static_cast<report::PreviewForm*>(p)->exportTo(report::PreviewForm::Export::Html, path);
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) html = QString::fromUtf8(file.readAll());
        });
        print();
        return html;
    }
    // An audited return of 2 boxes of the requisition's line, saved on the 4th.
    void auditedReturn(const QString& no = QStringLiteral("LT24030410001"))
    {
        writeRequisitionReturn(no, QStringLiteral("2024-03-04"),
                               {{QStringLiteral("G1"), 2, 30, 6, 0, {}, kLy, lineId(QStringLiteral("jxc_bmlysp"), kLy)}});
        c().exec(QStringLiteral("update jxc_bmlysp set dw_name='箱' where gl_djh=?"), {no});
        ASSERT_TRUE(audit(no).isDone());
    }
};

// Follows one line through its whole life: 3 boxes taken, 2 returned and audited, 1 written off.
// The three steps build on each other in the database, so the later figures hold only if the
// earlier ones did.
TEST_F(BmthWindowTest, AReturnIsPickedBoundedSavedAuditedAndItsRestWrittenOff)
{
    run([&](TF_Bmth* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("部门退回"));
        ASSERT_EQ(w->cxPage->count(), 4);
        EXPECT_EQ(w->cxPage->tabText(3), QStringLiteral("待退回单据查询"));
        // The number proposed for a new return carries the pinned date, 240305, so it would differ
        // under a running clock.
        EXPECT_EQ(w->number(), QStringLiteral("LT24030510001"));
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("默认部门"));
        EXPECT_EQ(djCaller, QStringLiteral("bmth"));

        // Registered before btnAddOldClick below opens the picker. The editor's script is nested
        // inside for the same reason: it has to be in place before btnSeleClick opens the editor
        // from within the picker.
        onModal(QStringLiteral("TF_Bmth_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Bmth_Add*>(f);
            EXPECT_EQ(p->windowTitle(), QStringLiteral("退回商品添加"));
            ASSERT_EQ(p->goodsGrid1->rowCount(), 1);
            // The list's count reads like every other list's: "记录数：" and the figure beside it.
            EXPECT_EQ(p->goodsGrid1->footerText(QStringLiteral("g_sn")), QStringLiteral("记录数："));
            EXPECT_EQ(p->goodsGrid1->footerText(QStringLiteral("g_name")), QStringLiteral("1"));
            EXPECT_EQ(p->goodsGrid1->value(0, QStringLiteral("ly_sl")).toString(), QStringLiteral("3"));
            EXPECT_EQ(p->goodsGrid1->value(0, QStringLiteral("ly_hhsl")).toString(), QStringLiteral("0"));
            EXPECT_EQ(p->goodsGrid1->value(0, QStringLiteral("gl_djh")).toString(), kLy);
            p->goodsGrid1->setFocusedRow(0);
            onModal(QStringLiteral("TF_Bmth_Sele"), [&](ui::Form* e) {
                auto* s = static_cast<TF_Bmth_Sele*>(e);
                EXPECT_EQ(s->windowTitle(), QStringLiteral("退回商品设置"));
                EXPECT_DOUBLE_EQ(s->tsl->value(), 3);  // the whole open rest
                EXPECT_DOUBLE_EQ(s->tcbj->value(), 30);
                EXPECT_EQ(s->lLydh->text(), kLy);
                // 3.5 exceeds the 3 open boxes, so the editor refuses and stays open, which is
                // what lets the script correct the quantity to 2 and confirm a second time in the
                // same dialog.
                s->tsl->setValue(3.5);
                s->btnOKClick();
                EXPECT_EQ(dialogs->lastText(), QStringLiteral("退回数量不能大于剩余数量！"));
                s->tsl->setValue(2);
                s->btnOKClick();
            });
            p->btnSeleClick();
            ASSERT_EQ(p->stagedGrid->rowCount(), 1);
            p->btnOKClick();
        });
        w->btnAddOldClick();
        ASSERT_TRUE(w->hasLines());
        // 2 boxes at 30 each. The entry shows the value as a positive amount, while the saved
        // header below holds it as -60 next to ly_flag -1.
        EXPECT_EQ(w->tsfje->text(), QStringLiteral("60.00"));
        // The lines return the department's requisitions: it stays while they are there.
        EXPECT_FALSE(w->btnSelePartner->isEnabled());

        // The answer to the question that saving asks. It must be queued first, since the question
        // is put and answered inside btnOKClick.
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnOKClick();
        // Saving leaves the window on a new, empty return, so the next number is proposed; the
        // saved one is found under the earlier number with status 0, not yet audited.
        EXPECT_EQ(w->number(), QStringLiteral("LT24030510002"));
        EXPECT_EQ(rows(QStringLiteral("select gl_djh,de_sn,ly_zje,ly_flag,xm_name,ly_status from jxc_bmlyd where ly_flag=-1")),
                  QStringLiteral("LT24030510001:100001:-60:-1:默认项目:0"));

        w->cxPage->setCurrentIndex(1);
        docframe::PendingTab* pending = w->pendingTab();
        ASSERT_TRUE(pending->hasRows());
        dialogs->queueAnswer(ui::Answer::Yes);
        pending->btn_CheckClick();
        EXPECT_FALSE(pending->hasRows());
        // The audit books pieces, not boxes: 42 + 2 × 6 = 54. The requisition's line below counts
        // in its own unit and so reads 2.
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 54);
        EXPECT_DOUBLE_EQ(real(QStringLiteral("select ly_hhsl from jxc_bmlysp where gl_djh=?"), {kLy}), 2);

        // The open requisition: 18 taken, 12 back, 6 open; its line 3 / 2.
        w->cxPage->setCurrentIndex(3);
        ASSERT_EQ(w->cxGrid41View->rowCount(), 1);
        EXPECT_EQ(w->cxGrid41View->value(0, QStringLiteral("zsl")).toString(), QStringLiteral("18"));
        EXPECT_EQ(w->cxGrid41View->value(0, QStringLiteral("hhsl")).toString(), QStringLiteral("12"));
        EXPECT_EQ(w->cxGrid41View->value(0, QStringLiteral("dtsl")).toString(), QStringLiteral("6"));
        ASSERT_EQ(w->cxGrid42View->rowCount(), 1);
        EXPECT_EQ(w->cxGrid42View->value(0, QStringLiteral("ly_sl")).toString(), QStringLiteral("3"));
        EXPECT_EQ(w->cxGrid42View->value(0, QStringLiteral("ly_hhsl")).toString(), QStringLiteral("2"));

        // "取消退回": No keeps it open, Yes writes the rest off.
        dialogs->queueAnswer(ui::Answer::No);
        w->btn_QxckClick();
        EXPECT_EQ(dialogs->lastText(), stockdocs::kWriteOffQuestion);
        EXPECT_EQ(w->cxGrid41View->rowCount(), 1);
        // Taken after the refused attempt and before the accepted one, so the later comparison
        // shows whether the write-off itself adds a log row.
        const QString log = text(QStringLiteral("select count(*) from jxc_log"));
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btn_QxckClick();
        EXPECT_EQ(w->cxGrid41View->rowCount(), 0);
        // The remaining box is recorded as cancelled: 3 taken = 2 returned + 1 written off. With
        // nothing open the requisition leaves the list, and as no goods came back the stock stays
        // at 54.
        EXPECT_DOUBLE_EQ(real(QStringLiteral("select ly_qxsl from jxc_bmlysp where gl_djh=?"), {kLy}), 1);
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 54);
        EXPECT_EQ(text(QStringLiteral("select count(*) from jxc_log")), log);
        w->cxPage->setCurrentIndex(0);
    });
}

// The cost the editor shows (with the currency sign, and grouped from a thousand on) is the cost
// staged: a refused quantity and a second F5 keep it.
// Lines picked again onto a draft that already returns most of what is open: the confirmation is
// refused with the engine's text, whether by "确定" or by the close question's Yes, and the picker
// stays open with its staged line; the draft keeps what it had.
TEST_F(BmthWindowTest, AReturnOverWhatIsOpenIsRefusedAndThePickerKeepsItsLine)
{
    // Registers an editor script that enters the given number of boxes and confirms. The number is
    // captured by value because the script runs later, when the editor opens and this call has
    // already returned.
    const auto pick = [&](double boxes) {
        onModal(QStringLiteral("TF_Bmth_Sele"), [boxes](ui::Form* e) {
            auto* s = static_cast<TF_Bmth_Sele*>(e);
            s->tsl->setValue(boxes);
            s->btnOKClick();
        });
    };
    run([&](TF_Bmth* w) {
        const QString no = w->number();
        onModal(QStringLiteral("TF_Bmth_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Bmth_Add*>(f);
            p->goodsGrid1->setFocusedRow(0);
            pick(2);
            p->btnSeleClick();
            p->btnOKClick();
        });
        w->btnAddOldClick();
        // The confirmed line is already stored in jxc_bmlysp under the proposed number although
        // the return has not been saved. That stored draft is what the second pick is added to.
        ASSERT_EQ(count(QStringLiteral("select count(*) from jxc_bmlysp where gl_djh=?"), {no}), 1);

        // 2 boxes on the draft and 2 more staged: 4 of the 3 still open.
        const QString refusal = QStringLiteral("单据：%1 的商品“G1”退回数量不能大于剩余数量！").arg(no);
        onModal(QStringLiteral("TF_Bmth_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Bmth_Add*>(f);
            p->goodsGrid1->setFocusedRow(0);
            // The editor accepts these 2 boxes because they are within the 3 it sees as open; it
            // does not count the 2 on the draft. The sum is tested when the picker is confirmed,
            // which is why the staged row exists before the refusal.
            pick(2);
            p->btnSeleClick();
            ASSERT_EQ(p->stagedGrid->rowCount(), 1);
            p->btnOKClick();
            EXPECT_EQ(dialogs->lastText(), refusal);
            EXPECT_TRUE(p->isVisible());
            EXPECT_EQ(p->stagedGrid->rowCount(), 1);
            // Yes to the close question takes the same path as confirming, so it meets the same
            // refusal and the picker must not close.
            dialogs->queueAnswer(ui::Answer::Yes);
            p->btnCancelClick();
            EXPECT_EQ(dialogs->lastText(), refusal);
            EXPECT_TRUE(p->isVisible());
            EXPECT_EQ(p->stagedGrid->rowCount(), 1);
            // No: the staged line goes and the picker closes.
            dialogs->queueAnswer(ui::Answer::No);
            p->btnCancelClick();
            EXPECT_FALSE(p->isVisible());
        });
        w->btnAddOldClick();
        EXPECT_EQ(rows(QStringLiteral("select ly_sl from jxc_bmlysp where gl_djh=?"), {no}), QStringLiteral("2"));
        // Staged lines live in the table jxc_tempspxf until they are confirmed or dropped. After
        // No nothing may be left there, or the next picker would start with an old line.
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
        // The window closes without saving the draft.
        dialogs->queueAnswer(ui::Answer::No);
    });
}

// The same refusal from the pending tab: a pending return of 2 boxes, 2 more picked into it.
TEST_F(BmthWindowTest, APickIntoAPendingReturnOverWhatIsOpenIsRefusedAndThePickerKeepsItsLine)
{
    const QString no = QStringLiteral("LT24030410001");
    // Left without an audit on purpose: the requisition's returned quantity is still 0, so the
    // picker keeps offering all 3 boxes although 2 are already claimed by this pending return.
    // Picking 2 more makes 4 against 3.
    writeRequisitionReturn(no, QStringLiteral("2024-03-04"),
                           {{QStringLiteral("G1"), 2, 30, 6, 0, {}, kLy, lineId(QStringLiteral("jxc_bmlysp"), kLy)}});
    run([&](TF_Bmth* w) {
        w->cxPage->setCurrentIndex(1);
        docframe::PendingTab* pending = w->pendingTab();
        ASSERT_TRUE(pending->hasRows());
        onModal(QStringLiteral("TF_Bmth_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Bmth_Add*>(f);
            ASSERT_EQ(p->goodsGrid1->rowCount(), 1);
            p->goodsGrid1->setFocusedRow(0);
            onModal(QStringLiteral("TF_Bmth_Sele"), [](ui::Form* e) {
                auto* s = static_cast<TF_Bmth_Sele*>(e);
                s->tsl->setValue(2);
                s->btnOKClick();
            });
            p->btnSeleClick();
            ASSERT_EQ(p->stagedGrid->rowCount(), 1);
            p->btnOKClick();
            EXPECT_EQ(dialogs->lastText(), QStringLiteral("单据：%1 的商品“G1”退回数量不能大于剩余数量！").arg(no));
            EXPECT_TRUE(p->isVisible());
            EXPECT_EQ(p->stagedGrid->rowCount(), 1);
            // The picker still holds its staged line when this script ends, so it asks on closing;
            // No drops the line and leaves the pending return at 2 boxes.
            dialogs->queueAnswer(ui::Answer::No);
        });
        pending->btnAddClick();
        EXPECT_EQ(rows(QStringLiteral("select ly_sl from jxc_bmlysp where gl_djh=?"), {no}), QStringLiteral("2"));
    });
}

TEST_F(BmthWindowTest, TheEditorKeepsTheShownCostThroughARefusedQuantity)
{
    // Both the currency sign and the price are set before the window opens. 1234.5 is large enough
    // to be grouped, so the shown text contains a sign and a comma that must not get lost or
    // misread when the value is taken back from the box.
    csHbfh = QStringLiteral("￥");
    c().exec(QStringLiteral("update jxc_bmlysp set ly_dj=1234.5 where gl_djh=?"), {kLy});
    run([&](TF_Bmth* w) {
        onModal(QStringLiteral("TF_Bmth_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Bmth_Add*>(f);
            ASSERT_EQ(p->goodsGrid1->rowCount(), 1);
            p->goodsGrid1->setFocusedRow(0);
            onModal(QStringLiteral("TF_Bmth_Sele"), [&](ui::Form* e) {
                auto* s = static_cast<TF_Bmth_Sele*>(e);
                EXPECT_EQ(s->tcbj->text(), QStringLiteral("￥1,234.50"));
                ASSERT_EQ(QApplication::focusWidget(), s->tsl);
                // Selecting the text makes the typed digit replace the proposed 3. Without it the
                // 9 would be added to the 3 and a different number would be tested.
                s->tsl->selectAll();
                type(QStringLiteral("9"));
                key(Qt::Key_F5);
                EXPECT_EQ(dialogs->lastText(), QStringLiteral("退回数量不能大于剩余数量！"));
                EXPECT_DOUBLE_EQ(s->tcbj->value(), 1234.5);
                s->tsl->selectAll();
                type(QStringLiteral("1"));
                key(Qt::Key_F5);
            });
            p->btnSeleClick();
            // Reads the staging table rather than the grid: the price must be the plain number
            // 1234.5, not a value cut at the comma or changed by the refusal.
            EXPECT_EQ(rows(QStringLiteral("select ts_sl,ts_dj from jxc_tempspxf where a_name='admin'")), QStringLiteral("1:1234.5"));
            dialogs->queueAnswer(ui::Answer::No);
            p->btnCancelClick();
        });
        w->btnAddOldClick();
    });
}

TEST_F(BmthWindowTest, TheTabsWholeReturnFillsTheEntryWithTheRequisitionsDepartmentAndProject)
{
    // Another requisition of 生产部 for project 乙: 10 at 0.335 with 7 back already.
    c().exec(QStringLiteral("insert into jxc_xmb (xm_sn,xm_name) values ('100002','乙')"));
    // 100002 is the number of both the department 生产部 and the project added above, so the number
    // alone would not reveal a mix-up of the two; the project is therefore compared by its name.
    writeRequisition(QStringLiteral("LY24030310001"), QStringLiteral("2024-03-03"), {{QStringLiteral("G1"), 10, 0.335}},
                     QStringLiteral("100002"), QStringLiteral("乙"));
    ASSERT_TRUE(audit(QStringLiteral("LY24030310001")).isDone());
    // Sets the returned quantity directly, without a return document behind it, leaving 10 - 7 = 3
    // open. A whole return must take those 3 and not the 10 originally issued.
    c().exec(QStringLiteral("update jxc_bmlysp set ly_hhsl=7 where gl_djh='LY24030310001'"));
    run([&](TF_Bmth* w) {
        w->cxPage->setCurrentIndex(3);
        ASSERT_EQ(w->cxGrid41View->rowCount(), 2);
        // Newest first: the 生产部 requisition.
        EXPECT_EQ(w->cxGrid41View->value(0, QStringLiteral("gl_djh")).toString(), QStringLiteral("LY24030310001"));
        w->cxGrid41View->setFocusedRow(0);
        // Takes what is open on the focused requisition into the entry, switches to the entry tab
        // and brings department and project along. The source number is kept in gl_djh2 of the new
        // line.
        w->btn_Zdrk4Click();
        EXPECT_EQ(w->cxPage->currentWidget(), w->cxTab1);
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("生产部"));
        EXPECT_EQ(curDeptSn, QStringLiteral("100002"));
        EXPECT_EQ(w->comXm->currentText(), QStringLiteral("乙"));
        // 3 at 0.335 = 1.005, rounded to 1.01.
        EXPECT_EQ(rows(QStringLiteral("select ly_sl,ly_dj,ly_zje,gl_djh2 from jxc_bmlysp where gl_djh=?"), {w->number()}),
                  QStringLiteral("3:0.335:1.01:LY24030310001"));
        EXPECT_EQ(w->tsfje->text(), QStringLiteral("1.01"));

        // The query tab's department box filters without touching the entry's department.
        w->cxPage->setCurrentIndex(2);
        // Part of a department's name, different from the one in the entry. If the query tab
        // shared the entry's department, curDeptSn would change here and the return would be saved
        // for the wrong department.
        w->queryTab->tPartner->setText(QStringLiteral("默认"));
        w->queryTab->btnSearchClick();
        EXPECT_EQ(curDeptSn, QStringLiteral("100002"));
        w->cxPage->setCurrentIndex(0);
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("生产部"));

        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnOKClick();
    });
    // The number is looked up because the window has already moved on by now. The test saves a
    // single return, so ly_flag -1 finds exactly that document.
    const QString saved = text(QStringLiteral("select gl_djh from jxc_bmlyd where ly_flag=-1"));
    EXPECT_EQ(rows(QStringLiteral("select de_sn,xm_name,ly_zje from jxc_bmlyd where gl_djh=?"), {saved}),
              QStringLiteral("100002:乙:-1.01"));
}

TEST_F(BmthWindowTest, TheQueryAndOpenRequisitionTabsTakeTheDepartmentFromThePanel)
{
    writeRequisition(QStringLiteral("LY24030310001"), QStringLiteral("2024-03-03"), {{QStringLiteral("G1"), 1, 5}},
                     QStringLiteral("100002"));
    ASSERT_TRUE(audit(QStringLiteral("LY24030310001")).isDone());
    run([&](TF_Bmth* w) {
        // The open-requisition tab: the button's panel lists every department, typing filters it,
        // Enter takes the row and searches; Esc hides the panel and leaves the window open.
        w->cxPage->setCurrentIndex(3);
        ASSERT_EQ(w->cxGrid41View->rowCount(), 2);
        // Clicking opens the panel and puts the focus into the department box. The typed text
        // below therefore goes there without a further click, and the panel's rows shrink from 5
        // to 1 as it arrives.
        w->btnBm4->click();
        ASSERT_TRUE(w->deptPanel4->shown());
        EXPECT_EQ(QApplication::focusWidget(), w->tBmmc4);
        EXPECT_EQ(w->deptPanel4->grid->rowCount(), 5);
        type(QStringLiteral("生产"));
        EXPECT_EQ(w->deptPanel4->grid->rowCount(), 1);
        key(Qt::Key_Return);
        EXPECT_FALSE(w->deptPanel4->shown());
        EXPECT_EQ(w->tBmmc4->text(), QStringLiteral("生产部"));
        ASSERT_EQ(w->cxGrid41View->rowCount(), 1);
        EXPECT_EQ(w->cxGrid41View->value(0, QStringLiteral("gl_djh")).toString(), QStringLiteral("LY24030310001"));
        w->btnBm4->click();
        // F2 with the panel shown returns to the box that filters it.
        w->cxGrid41View->view()->setFocus();
        key(Qt::Key_F2);
        EXPECT_EQ(QApplication::focusWidget(), w->tBmmc4);
        EXPECT_TRUE(w->deptPanel4->shown());
        // Escape has to be used up by the panel. If it reached the window, the window would close,
        // and the department already chosen must also survive.
        key(Qt::Key_Escape);
        EXPECT_FALSE(w->deptPanel4->shown());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->tBmmc4->text(), QStringLiteral("生产部"));

        // The query tab: department box with its button, the key box labelled by the view.
        w->cxPage->setCurrentIndex(2);
        docframe::QueryTab* q = w->queryTab;
        EXPECT_EQ(q->lPartner->text(), QStringLiteral("领用部门："));
        EXPECT_EQ(q->lDisp->text(), QStringLiteral("单据编号信息："));
        ASSERT_NE(q->tKey, nullptr);
        q->btnPartner->click();
        ASSERT_TRUE(q->panel->shown());
        // The second row is chosen so that the result differs from the entry's own department,
        // 100001; otherwise the later check on curDeptSn could not tell the two apart.
        q->panel->grid->setFocusedRow(1);
        // F5 takes the panel's row; it saves nothing (the entry has no lines to save).
        key(Qt::Key_F5);
        EXPECT_FALSE(q->panel->shown());
        EXPECT_EQ(q->tPartner->text(), QStringLiteral("生产部"));
        // Only the box: the entry's department stays.
        EXPECT_EQ(curDeptSn, QStringLiteral("100001"));
        // Brings the tab into a state that differs from its starting one, with another view and a
        // key typed in, so that the reset on coming back can be seen.
        q->radios[1]->setChecked(true);
        EXPECT_EQ(q->lDisp->text(), QStringLiteral("商品名称编号："));
        q->tKey->setText(QStringLiteral("G1"));
        // Coming back to the tab empties the key, keeps the department and goes back to the
        // document view.
        w->cxPage->setCurrentIndex(0);
        w->cxPage->setCurrentIndex(2);
        EXPECT_EQ(q->tPartner->text(), QStringLiteral("生产部"));
        EXPECT_TRUE(q->tKey->text().isEmpty());
        EXPECT_EQ(q->view(), docframe::QueryView::Documents);
        EXPECT_EQ(q->lDisp->text(), QStringLiteral("单据编号信息："));
        w->cxPage->setCurrentIndex(0);
    });
}

// "查询(F2)" on the open-requisition tab: a requisition stamped on the period's last day is in it,
// the key box narrows the list, and the lines below follow the first requisition listed even where
// it stands on the row that was focused before; a key nothing holds leaves both lists empty.
TEST_F(BmthWindowTest, TheOpenRequisitionSearchTakesTheLastDayWholeAndTheKey)
{
    const QString late = QStringLiteral("LY24030510001");
    writeRequisition(late, QStringLiteral("2024-03-05"), {{QStringLiteral("G1"), 5, 5}});
    ASSERT_TRUE(audit(late).isDone());
    // The time of day is written after the audit, since the helper is given a bare date. Compared
    // as text, 2024-03-05 16:40:00 sorts after 2024-03-05, so an upper bound made of the date
    // alone would miss this requisition.
    c().exec(QStringLiteral("update jxc_bmlyd set ly_rq='2024-03-05 16:40:00' where gl_djh=?"), {late});
    run([&](TF_Bmth* w) {
        w->cxPage->setCurrentIndex(3);
        ASSERT_EQ(w->cxGrid41View->rowCount(), 2);
        EXPECT_EQ(w->cxGrid41View->value(0, QStringLiteral("gl_djh")).toString(), late);
        ASSERT_EQ(w->cxGrid42View->rowCount(), 1);
        EXPECT_EQ(w->cxGrid42View->value(0, QStringLiteral("ly_sl")).toString(), QStringLiteral("5"));
        // The search replaces the requisition in row 0 by another one while the row index stays 0.
        // The lines below must still change from quantity 5 to quantity 3, so reloading them
        // cannot depend on the row number changing.
        w->tKey4->setText(kLy);
        w->btnSearch4Click();
        ASSERT_EQ(w->cxGrid41View->rowCount(), 1);
        EXPECT_EQ(w->cxGrid41View->value(0, QStringLiteral("gl_djh")).toString(), kLy);
        ASSERT_EQ(w->cxGrid42View->rowCount(), 1);
        EXPECT_EQ(w->cxGrid42View->value(0, QStringLiteral("ly_sl")).toString(), QStringLiteral("3"));
        EXPECT_EQ(QApplication::focusWidget(), w->cxGrid41View->view());
        // Nothing holds the key: no requisition, and no lines left below.
        w->tKey4->setText(QStringLiteral("无此单"));
        w->btnSearch4Click();
        EXPECT_EQ(w->cxGrid41View->rowCount(), 0);
        EXPECT_EQ(w->cxGrid42View->rowCount(), 0);
        w->cxPage->setCurrentIndex(0);
    });
}

// A requisition dated with its time of day (data brought over from an older book) shows the whole
// stamp in the open-requisition list, on a narrow screen and a wide one.
TEST_F(BmthWindowTest, TheOpenRequisitionListShowsADateWithItsTimeWhole)
{
    const QString stamp = QStringLiteral("2024-03-02 09:15:00");
    c().exec(QStringLiteral("update jxc_bmlyd set ly_rq=? where gl_djh=?"), {stamp, kLy});
    run([&](TF_Bmth* w) {
        // Both widths run in the same window. Each pass ends on the entry tab, so the next one
        // enters the list tab again after the resize.
        for (const int width : {1024, 1366}) {
            SCOPED_TRACE(width);
            w->resize(width, 740);
            w->cxPage->setCurrentIndex(3);
            // Lets the resize and the tab change reach the layout before the column width is read;
            // without it the old width could be measured.
            QApplication::processEvents();
            grid::DBGrid* g = w->cxGrid41View;
            ASSERT_EQ(g->rowCount(), 1);
            ASSERT_EQ(g->displayText(0, QStringLiteral("ly_rq")), stamp);
            int col = -1;
            // Finds the view's column by its field name, so the test does not depend on the order
            // of the columns. An index of -1 means the field is missing and stops the test before
            // the width is asked for.
            for (int i = 0; i < g->columnCount(); ++i)
                if (g->columnAt(i)->fieldName() == QLatin1String("ly_rq")) col = i;
            ASSERT_GE(col, 0);
            QTableView* v = g->view();
            // The text is measured in the view's own font, and 8 more pixels must fit beside it,
            // so a column just as wide as the stamp fails.
            EXPECT_LE(v->fontMetrics().horizontalAdvance(stamp) + 8, v->horizontalHeader()->sectionSize(col));
            w->cxPage->setCurrentIndex(0);
        }
    });
}

// Shows that the focus lands where the next key is needed at each step: F2 opens the picker, Enter
// searches, F8 opens the editor, and F5 confirms in the editor, the picker and the entry in turn.
// No widget is clicked in between.
TEST_F(BmthWindowTest, AReturnIsEnteredByKeysAlone)
{
    run([&](TF_Bmth* w) {
        // F2 is sent to the focused widget, so the entry's line grid gets the focus first. The
        // picker's script must stand before that key, because key() returns only once the picker
        // has closed.
        w->cxGridView->view()->setFocus();
        onModal(QStringLiteral("TF_Bmth_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Bmth_Add*>(f);
            ASSERT_EQ(QApplication::focusWidget(), p->tkey);
            type(QStringLiteral("扳手"));
            key(Qt::Key_Return);
            ASSERT_EQ(p->goodsGrid1->rowCount(), 1);
            onModal(QStringLiteral("TF_Bmth_Sele"), [&](ui::Form* e) {
                auto* s = static_cast<TF_Bmth_Sele*>(e);
                ASSERT_EQ(QApplication::focusWidget(), s->tsl);
                s->tsl->selectAll();
                type(QStringLiteral("1"));
                key(Qt::Key_F5);
            });
            key(Qt::Key_F8);
            ASSERT_EQ(p->stagedGrid->rowCount(), 1);
            key(Qt::Key_F5);
        });
        key(Qt::Key_F2);
        ASSERT_TRUE(w->hasLines());
        EXPECT_EQ(w->tsfje->text(), QStringLiteral("30.00"));
        dialogs->queueAnswer(ui::Answer::Yes);
        key(Qt::Key_F5);
        EXPECT_EQ(w->number(), QStringLiteral("LT24030510002"));
    });
    EXPECT_EQ(rows(QStringLiteral("select ly_sl,ly_zje from jxc_bmlysp where gl_djh='LT24030510001'")), QStringLiteral("1:30"));
}

TEST_F(BmthWindowTest, TheReturnOnScreenSavedPendingAndListedIsPrinted)
{
    shipTemplates({"bmthd.fr3", "bmthdsh.fr3", "bmthdjb.fr3", "bmthhzb.fr3", "bmthmxb.fr3"});
    auditedReturn();
    // A pending return, and a draft of 1 box under today's proposal.
    writeRequisitionReturn(QStringLiteral("LT24030410002"), QStringLiteral("2024-03-04"),
                           {{QStringLiteral("G1"), 1, 30, 6, 0, {}, kLy, lineId(QStringLiteral("jxc_bmlysp"), kLy)}});
    // A draft line without a header, stored under the number the window will propose today and for
    // the operator admin. The window picks it up on opening, which is why it has lines before
    // anything is entered. 1 box gives 6 pieces and an amount of 30.
    c().exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_zsl,g_zhxs,ly_flag,a_name,dw_name,gl_djh2) "
                            "values ('LT24030510001','G1',1,30,30,6,6,-1,'admin','箱',?)"),
             {kLy});
    run([&](TF_Bmth* w) {
        ASSERT_TRUE(w->hasLines());
        // This note exists on the screen and is not saved. Its presence in the first print shows
        // that the entry is printed as it stands, and its absence further down shows that a saved
        // return is printed from its stored data.
        w->tnote->setText(QStringLiteral("屏幕上的"));
        const QString entry = previewText([&] { w->btnPrin_X->trigger(); });
        for (const QString& t : {QStringLiteral("LT24030510001"), QStringLiteral("默认部门"), QStringLiteral("扳手"),
                                 QStringLiteral("屏幕上的"), QStringLiteral("2024-03-05"), QStringLiteral("制单人：admin")})
            EXPECT_TRUE(entry.contains(t)) << t.toStdString();
        EXPECT_EQ(w->keepOnActivate, QStringLiteral("0"));

        w->cxPage->setCurrentIndex(1);
        docframe::PendingTab* pending = w->pendingTab();
        ASSERT_TRUE(pending->hasRows());
        EXPECT_TRUE(previewText([&] { pending->btn_PrinClick(); }).contains(QStringLiteral("LT24030410002")));

        // The saved return from the query tab, then each view's list.
        w->cxPage->setCurrentIndex(2);
        grid::DBGrid* docs = w->queryTab->listGrid(docframe::QueryView::Documents);
        // One row although two returns are stored: the pending one is not listed here, just the
        // audited one.
        ASSERT_EQ(docs->rowCount(), 1);
        docs->setFocusedRow(0);
        const QString saved = previewText([&] { w->queryTab->btnViewClick(); });
        EXPECT_TRUE(saved.contains(QStringLiteral("LT24030410001")));
        EXPECT_TRUE(saved.contains(QStringLiteral("扳手")));
        EXPECT_FALSE(saved.contains(QStringLiteral("屏幕上的")));
        for (docframe::QueryView v : {docframe::QueryView::Documents, docframe::QueryView::GoodsTotals, docframe::QueryView::Lines}) {
            w->queryTab->setView(v);
            const QString list = previewText([&] { w->queryTab->btnPrintClick(); });
            // None of the returns is dated 2024-03-01, so finding that date shows that the list
            // prints more than its documents' own dates. The goods totals are summed over
            // documents, so for that view the goods name is looked for instead of a number.
            EXPECT_TRUE(list.contains(QStringLiteral("2024-03-01"))) << static_cast<int>(v);
            EXPECT_TRUE(list.contains(v == docframe::QueryView::GoodsTotals ? QStringLiteral("扳手") : QStringLiteral("LT24030410001")))
                << static_cast<int>(v);
        }
        w->cxPage->setCurrentIndex(0);
        // The draft line is still in the entry, so the window asks on closing; No leaves it
        // unsaved.
        dialogs->queueAnswer(ui::Answer::No);
    });
}

// Moving a pending return to another day also gives it a number of that day, here from LT240305 to
// LT240304. The header and its lines have to change together, and the link to the requisition must
// survive for the later audit to find its line.
TEST_F(BmthWindowTest, APendingReturnGetsANewDateAndNoteThroughTheChangeDialog)
{
    writeRequisitionReturn(QStringLiteral("LT24030510001"), QStringLiteral("2024-03-05"),
                           {{QStringLiteral("G1"), 1, 30, 6, 0, {}, kLy, lineId(QStringLiteral("jxc_bmlysp"), kLy)}});
    run([&](TF_Bmth* w) {
        w->cxPage->setCurrentIndex(1);
        ASSERT_TRUE(w->pendingTab()->hasRows());
        onModal(QStringLiteral("TF_ModiDateLy"), [](ui::Form* f) {
            auto* d = static_cast<TF_ModiDateLy*>(f);
            EXPECT_EQ(d->comGhs->currentText(), QStringLiteral("默认部门"));
            d->dateCg->setDate(QDate(2024, 3, 4));
            // Setting the date in code does not leave the field as a user would, so the exit
            // handler that works out the new number is called directly, before the save.
            d->dateCgExit();
            EXPECT_EQ(d->number(), QStringLiteral("LT24030410001"));
            d->tnote->setText(QStringLiteral("改期"));
            d->btnSaveClick();
        });
        w->pendingTab()->btn_DateClick();
        // The list has to follow the document to its new number; the old one no longer exists.
        EXPECT_EQ(w->pendingTab()->currentNumber(), QStringLiteral("LT24030410001"));
        w->cxPage->setCurrentIndex(0);
    });
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,ly_rq,de_sn,ly_note,ly_flag from jxc_bmlyd where ly_flag=-1")),
              QStringLiteral("LT24030410001:2024-03-04:100001:改期:-1"));
    // The line's own number has changed with the header while gl_djh2 still names the requisition.
    // If the lines had kept the old number, the header would stand without them.
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,gl_djh2 from jxc_bmlysp where ly_flag=-1")), QStringLiteral("LT24030410001:") + kLy);
    // Audited under its new number, it raises the requisition's line.
    ASSERT_TRUE(audit(QStringLiteral("LT24030410001")).isDone());
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ly_hhsl from jxc_bmlysp where gl_djh=?"), {kLy}), 1);
}

// What each right gates: the operator lacks one, the window shows it.
struct RightCase {
    const char* name;
    // Positions count from 1 while the string index starts at 0: for 8 the test clears index 7,
    // giving 11111110111111111111.
    int xsgl;  // the position taken away; 0: the cost right (qtcz 12) instead
    // Runs while the window is open. These functions stand outside the fixture and cannot use its
    // members, so they reach the dialog recorder through the global ui::dialogs().
    std::function<void(TF_Bmth*)> check;
};

class BmthRights : public BmthWindowTest, public testing::WithParamInterface<RightCase> {};

TEST_P(BmthRights, ALackingRightDisablesOrHidesWhatItGates)
{
    // Done while the operator still has full rights, so that taking one away cannot affect the
    // preparation. It also puts an audited return into the query tab for the cases that look at
    // it.
    auditedReturn();
    const RightCase& k = GetParam();
    if (k.xsgl > 0) {
        QString rights(20, QLatin1Char('1'));
        rights[k.xsgl - 1] = QLatin1Char('0');
        c().exec(QStringLiteral("update jxc_role set xsgl=? where r_sn=?"), {rights, adminRole});
    } else {
        showCostPrice = false;
    }
    run([&](TF_Bmth* w) {
        k.check(w);
        w->cxPage->setCurrentIndex(0);
    });
    // The check calls the cancel command directly, past the disabled button. Status 1 afterwards
    // proves that the command itself refused, since a new return starts at 0 and gets 1 from its
    // audit.
    if (k.xsgl == 15) {
        EXPECT_EQ(status(QStringLiteral("jxc_bmlyd"), QStringLiteral("ly_status"), QStringLiteral("LT24030410001")), QStringLiteral("1"));
    }
}

// The case names become the last part of the test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BmthRights,
    testing::Values(
        RightCase{"Entry", 7, [](TF_Bmth* w) { EXPECT_FALSE(w->btnAddOld->isEnabled()); }},
        RightCase{"Audit", 8,
                  [](TF_Bmth* w) {
                      EXPECT_TRUE(w->btnAddOld->isEnabled());
                      w->cxPage->setCurrentIndex(1);
                      // Pressable, and without the right it says so.
                      EXPECT_TRUE(w->pendingTab()->btn_Check->isEnabled());
                      w->pendingTab()->btn_CheckClick();
                      EXPECT_EQ(static_cast<ui::ScriptedDialogs&>(ui::dialogs()).lastText(),
                                QStringLiteral("您没有权限进行审核数据！"));
                  }},
        RightCase{"CancelAudit", 15,
                  [](TF_Bmth* w) {
                      w->cxPage->setCurrentIndex(1);
                      EXPECT_TRUE(w->pendingTab()->btn_Check->isEnabled());
                      w->cxPage->setCurrentIndex(2);
                      // A row must be present, otherwise the disabled button could just as well
                      // come from an empty list as from the lacking right.
                      ASSERT_EQ(w->queryTab->listGrid(docframe::QueryView::Documents)->rowCount(), 1);
                      EXPECT_FALSE(w->queryTab->btnUnChk->isEnabled());
                      for (QAction* a : w->queryTab->cancelActions) EXPECT_FALSE(a->isEnabled());
                      // The command itself stays with the audit.
                      w->queryTab->btnUnChkClick();
                  }},
        RightCase{"Cost", 0,
                  [](TF_Bmth* w) {
                      EXPECT_FALSE(w->tsfje->isVisible());
                      EXPECT_FALSE(w->lZje->isVisible());
                      EXPECT_FALSE(w->cxGridView->column(QStringLiteral("ly_dj"))->visible());
                      EXPECT_FALSE(w->cxGridView->column(QStringLiteral("ly_zje"))->visible());
                      w->cxPage->setCurrentIndex(2);
                      EXPECT_FALSE(w->queryTab->btnPrint->isEnabled());
                      // Lacking the cost right blocks printing and hides amounts but leaves
                      // cancelling an audit alone, so the two rights are shown to work separately.
                      EXPECT_TRUE(w->queryTab->btnUnChk->isEnabled());
                      EXPECT_FALSE(w->queryTab->listGrid(docframe::QueryView::Documents)->column(QStringLiteral("zje"))->visible());
                      w->cxPage->setCurrentIndex(3);
                      EXPECT_FALSE(w->cxGrid42View->column(QStringLiteral("ly_dj"))->visible());
                  }}),
    [](const testing::TestParamInfo<RightCase>& i) { return std::string(i.param.name); });

TEST_F(BmthWindowTest, TheWindowFitsANarrowScreenWithThePickersNumberWhole)
{
    run([&](TF_Bmth* w) {
        // The window itself fits, its query tab's filter row with the department and key boxes.
        w->resize(1024, 740);
        QApplication::processEvents();
        // Qt does not shrink a widget below its minimum size, so a layout that needs more room
        // would leave the window wider than 1024 in spite of the resize.
        EXPECT_LE(w->width(), 1024);
        onModal(QStringLiteral("TF_Bmth_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Bmth_Add*>(f);
            p->resize(924, 600);
            QApplication::processEvents();
            ASSERT_EQ(p->goodsGrid1->rowCount(), 1);
            QTableView* v = p->goodsGrid1->view();
            int column = -1;
            for (int i = 0; i < p->goodsGrid1->columnCount(); ++i)
                if (p->goodsGrid1->columnAt(i)->fieldName() == QLatin1String("gl_djh")) column = i;
            ASSERT_GE(column, 0);
            EXPECT_GT(v->horizontalHeader()->sectionSize(column), v->fontMetrics().horizontalAdvance(kLy) + 6);
            // Nothing has been staged, so the picker closes without a question and no answer is
            // queued.
            p->btnCancelClick();
        });
        w->btnAddOldClick();
    });
}

// JXC_SCREENSHOT_DIR set: the four tabs, the picker and the line editor, at two sizes, in a light
// and a dark skin, for a person to look at.
TEST_F(BmthWindowTest, Screenshots)
{
    const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
    // Skipped in ordinary runs, as it writes pictures and compares nothing.
    if (shots.isEmpty()) GTEST_SKIP() << "JXC_SCREENSHOT_DIR not set";
    run([&](TF_Bmth* w) {
        for (const char* skin : {"iMaginary", "TheAsphaltWorld"}) {
            test::useSkin(skin);
            for (const QSize size : {QSize(1366, 740), QSize(1024, 740)}) {
                // The skin and the width go into the file name, for example iMaginary_1366.png, so
                // the four passes do not overwrite each other's pictures.
                const QString tail = QStringLiteral("%1_%2.png").arg(QLatin1String(skin)).arg(size.width());
                w->resize(size);
                onModal(QStringLiteral("TF_Bmth_Add"), [&](ui::Form* f) {
                    auto* p = static_cast<TF_Bmth_Add*>(f);
                    p->resize(size.width() - 100, 600);
                    p->goodsGrid1->setFocusedRow(0);
                    onModal(QStringLiteral("TF_Bmth_Sele"), [&](ui::Form* e) {
                        QApplication::processEvents();
                        e->grab().save(shots + QStringLiteral("/bmth_sele_") + tail);
                        // Confirms the proposed quantity, the whole 3 open boxes, so that the
                        // picker and the entry are pictured with a line in them.
                        static_cast<TF_Bmth_Sele*>(e)->btnOKClick();
                    });
                    p->btnSeleClick();
                    QApplication::processEvents();
                    p->grab().save(shots + QStringLiteral("/bmth_add_") + tail);
                    p->btnOKClick();
                });
                w->btnAddOldClick();
                QApplication::processEvents();
                w->grab().save(shots + QStringLiteral("/bmth_entry_") + tail);
                for (int tab = 1; tab < 4; ++tab) {
                    w->cxPage->setCurrentIndex(tab);
                    QApplication::processEvents();
                    w->grab().save(shots + QStringLiteral("/bmth_tab%1_").arg(tab + 1) + tail);
                }
                // Removes the line picked in this pass. The draft would otherwise still hold the 3
                // boxes, and the next pass, picking 3 more, would be refused with 6 against 3.
                w->cxPage->setCurrentIndex(0);
                w->cxGridView->setFocusedRow(0);
                dialogs->queueAnswer(ui::Answer::Yes);
                w->btnDelClick();
            }
        }
        // The skin is set for the whole application, so it is taken off again before other tests
        // in the same process measure widths.
        qApp->setStyleSheet({});
    });
}

}  // namespace
}  // namespace jxc::test
