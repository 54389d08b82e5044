// The supplier and customer windows driven offscreen as an operator would: keys, panels, the
// dictionary hand-backs, the print of the filtered list and the quotes.

#include "masterdata/partnerfixture.h"

#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "masterdata/forms/khbj.h"
#include "masterdata/forms/masterdatawindows.h"
#include "masterdata/forms/partnerdictforms.h"
#include "masterdata/forms/partneredit.h"
#include "masterdata/forms/partnerlist.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/preview.h"
#include "platform/report/templatefile.h"
#include "platform/win/programdir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace jxc;
using masterdata::PartnerSide;

namespace {

// A key typed into `w`, which has the focus as a user's key would find it.
void sendKey(QWidget* w, int key)
{
    // Focus moves only when `w` lacks it, and the events are run so that the change is complete
    // before the key arrives. sendEvent() calls the handlers directly, so when this returns the
    // key has been handled, together with any modal window it opened.
    if (QApplication::focusWidget() != w) {
        w->setFocus();
        QApplication::processEvents();
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// setText() emits textChanged but not textEdited, the signal QLineEdit keeps for a user's typing,
// so it is emitted by hand for filters that listen to it. The text replaces what was in the box.
void type(QLineEdit* e, const QString& text)
{
    e->setFocus();
    QApplication::processEvents();
    e->setText(text);
    Q_EMIT e->textEdited(text);
}

class PartnerWindowTest : public test::PartnerTest {
protected:
    // The hand-over values are no members of a window and outlive a test, so they are emptied on
    // both sides of each one, after the base has set itself up.
    void SetUp() override
    {
        PartnerTest::SetUp();
        clearHandoverValues();
    }
    void TearDown() override
    {
        // Checked before the base is torn down, while `dialogs` is still in use. EXPECT rather
        // than ASSERT lets the clean-up below run after a failure.
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        clearHandoverValues();
        PartnerTest::TearDown();
    }
    // The shipped template, copied into the test's program folder.
    void installTemplate(const QString& name)
    {
        // Without the variable the build folder is taken to be the parent of the folder the test
        // program lies in.
        QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
        if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        QDir().mkpath(dir->file(QStringLiteral("report")));
        // QFile::copy() neither creates folders, hence the mkpath() above, nor overwrites, so a
        // second install of the same template in one test would fail. A failed ASSERT leaves only
        // this helper; the test that called it runs on.
        ASSERT_TRUE(QFile::copy(build + QStringLiteral("/app/report/") + name, dir->file(QStringLiteral("report/") + name)));
    }
    // The next preview, exported as HTML into `html`.
    void readPreviewAsHtml(QString* html)
    {
        // This only registers the handler. `html` is filled later, when a print opens the preview,
        // so the string it points to must live until then and the call must come before the print.
        dialogs->onModal(QStringLiteral("TF_ReportPreview"), [this, html](ui::Form* p) {
            const QString path = dir->file(QStringLiteral("preview.html"));
            static_cast<report::PreviewForm*>(p)->exportTo(report::PreviewForm::Export::Html, path);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            *html = QString::fromUtf8(file.readAll());
        });
    }
    // Captions are joined in the order the grid shows its columns, so one comparison pins both the
    // wording and the order.
    static QString captions(const grid::DBGrid* g)
    {
        QStringList c;
        for (const QString& f : g->shownFields()) c << g->column(f)->caption();
        return c.join(QLatin1Char(','));
    }
    void addSupplier(const QString& name, const QString& type, double opening = 0)
    {
        masterdata::PartnerInput in;
        in.name = name;
        in.type = type;
        in.opening = opening;
        // A refused add ends this helper and marks the test failed, but the test goes on without
        // the supplier.
        ASSERT_EQ(add(PartnerSide::Supplier, in).status, cmd::Status::Done);
    }
};

TEST_F(PartnerWindowTest, SupplierListSearchesDisablesAndCountsWhatItShows)
{
    // The table already holds one supplier, so these two get the codes 100002 and 100003 and the
    // list has three rows.
    addSupplier(QStringLiteral("华东五金"), QStringLiteral("A级供货商"), 500);
    addSupplier(QStringLiteral("华南电子"), QStringLiteral("B级供货商"));
    // The flag is set behind the window's back, so the list has to read it from the table; 100003
    // is 华南电子.
    currentDb().exec(QStringLiteral("update jxc_ghsxx set ghs_forbid=1 where ghs_sn='100003'"));
    registerMasterdataWindows();
    // The handler is registered first and runs inside openWindow(), while the list is on show. It
    // must end by closing the window.
    dialogs->onModal(QStringLiteral("TF_Ghsgl"), [](ui::Form* f) {
        auto* w = static_cast<TF_Ghsgl*>(f);
        EXPECT_EQ(captions(w->cxGrid), QStringLiteral("编号,供货商名称,联系人,联系电话,供货商类型,所属地区,我方应付金额,联系地址,"
                                                      "默认供货商,禁用,简码,备注"));
        // The footer is split over two columns: the label stands under the code, the number under
        // the name.
        EXPECT_EQ(w->cxGrid->footerText(QStringLiteral("ghs_sn")), QStringLiteral("记录数"));
        EXPECT_EQ(w->cxGrid->footerText(QStringLiteral("ghs_name")), QStringLiteral("3"));
        // Rows count from 0: row 0 is the supplier that was there before, row 1 is 华东五金 with its
        // opening amount of 500.
        EXPECT_EQ(w->cxGrid->displayText(1, QStringLiteral("ghs_lwje")), QStringLiteral("￥500.00"));
        // The refused signs never reach the box; F2 searches; disabled suppliers are listed.
        w->tkey->setFocus();
        w->tkey->insert(QStringLiteral("华%'"));
        // Of the three characters inserted only the two signs are dropped; the rest of the input
        // is kept.
        EXPECT_EQ(w->tkey->text(), QStringLiteral("华"));
        sendKey(w->tkey, Qt::Key_F2);
        // Both added names contain 华, the third does not: 2 of 3, the disabled one included.
        EXPECT_EQ(w->cxGrid->footerText(QStringLiteral("ghs_name")), QStringLiteral("2"));
        // 华东五金 has the short code HDWJ, which does not contain HN, so only 华南电子 can remain.
        w->tkey->setText(QStringLiteral("hn"));  // the short code, without regard to case
        sendKey(w->tkey, Qt::Key_F2);
        ASSERT_EQ(w->cxGrid->rowCount(), 1);
        EXPECT_EQ(w->cxGrid->value(0, QStringLiteral("ghs_name")).toString(), QStringLiteral("华南电子"));
        // Drops the search, so that the row numbers below refer to the full list again.
        w->btnAllClick();
        EXPECT_EQ(w->cxGrid->rowCount(), 3);

        // 禁用 shows the flag of the row the menu opens on and toggles it.
        w->cxGrid->setFocusedRow(2);
        Q_EMIT w->PopupMenu1->aboutToShow();
        EXPECT_TRUE(w->mForbid->isChecked());
        // trigger() flips a checkable action before its handler runs, as a click would. The only
        // flag in the table is thereby cleared, so the count drops to 0.
        w->mForbid->trigger();  // now unpressed
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ghsxx where ghs_forbid<>0")), 0);
        // The opposite way round on row 1: 100002 becomes the one disabled supplier, which also
        // shows that the toggle writes to the focused row and no other.
        w->cxGrid->setFocusedRow(1);
        Q_EMIT w->PopupMenu1->aboutToShow();
        EXPECT_FALSE(w->mForbid->isChecked());
        w->mForbid->trigger();
        EXPECT_EQ(text(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_forbid<>0")), QStringLiteral("100002"));
        EXPECT_TRUE(w->btnImport->isEnabled());
        sendKey(w->cxGrid->view(), Qt::Key_Escape);
    });
    // Escape on the grid closes the list, which is why the result is Rejected. The list of modals
    // shows that no second window came up on the way.
    EXPECT_EQ(openWindow(QStringLiteral("TF_Ghsgl"), Keep::Freed), QDialog::Rejected);
    EXPECT_EQ(dialogs->modalsShown, QStringList{QStringLiteral("TF_Ghsgl")});
}

TEST_F(PartnerWindowTest, DetailedSearchShortCodeAndDelete)
{
    addSupplier(QStringLiteral("华东五金"), QStringLiteral("A级供货商"));
    addSupplier(QStringLiteral("华南电子"), QStringLiteral("B级供货商"));
    dialogs->onModal(QStringLiteral("TF_Ghsgl"), [this](ui::Form* f) {
        auto* w = static_cast<TF_Ghsgl*>(f);
        // Registered inside the running handler, just before the click that opens the search
        // window, so one modal runs nested in the other.
        dialogs->onModal(QStringLiteral("TF_Ghsgl_Search"), [](ui::Form* s) {
            auto* d = static_cast<TF_Ghsgl_Search*>(s);
            // The first entry of the type box is blank, and the wanted type is looked up by its
            // text rather than by a position.
            EXPECT_EQ(d->comType->itemText(0), QString());
            d->comType->setCurrentIndex(d->comType->findText(QStringLiteral("A级供货商")));
            // The name is left empty, so the type alone narrows the list: only 100002 is of A级供货商.
            sendKey(d->tname, Qt::Key_F5);
        });
        w->btnFindClick();
        ASSERT_EQ(w->cxGrid->rowCount(), 1);
        EXPECT_EQ(w->cxGrid->value(0, QStringLiteral("ghs_sn")).toString(), QStringLiteral("100002"));

        // The short code of the found row, typed in the editor and saved with F5.
        w->cxGrid->setFocusedRow(0);
        dialogs->onModal(QStringLiteral("TF_Ghsgl_Jm"), [](ui::Form* s) {
            auto* d = static_cast<TF_Ghsgl_Jm*>(s);
            EXPECT_EQ(d->lName->text(), QStringLiteral("华东五金"));
            // No code was given when the supplier was added. It was derived from the first letters
            // of the sounds: hua dong wu jin gives HDWJ.
            EXPECT_EQ(d->tjm->text(), QStringLiteral("HDWJ"));
            // Saving trims the blanks and raises the letters: "  abc12 " is stored as ABC12.
            d->tjm->setText(QStringLiteral("  abc12 "));
            sendKey(d->tjm, Qt::Key_F5);
        });
        w->btnJmClick();
        EXPECT_EQ(text(QStringLiteral("select ghs_jm from jxc_ghsxx where ghs_sn='100002'")), QStringLiteral("ABC12"));
        // The hand-over value must be empty again once the editor has closed, or the next window
        // to read it would find a stale code.
        EXPECT_TRUE(curGoodsSn.isEmpty());

        // Delete: the question, then the row is gone from the list.
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnDelClick();
        // The search by type is still in force and its only match is gone, hence 0. The full list
        // then shows the two suppliers that are left, so nothing else was deleted.
        EXPECT_EQ(w->cxGrid->rowCount(), 0);
        w->btnAllClick();
        EXPECT_EQ(w->cxGrid->rowCount(), 2);
    });
    // Built directly instead of through the registry, so FormCreate() has to be called by hand
    // before the window is shown.
    TF_Ghsgl w;
    w.FormCreate();
    w.showModal();
    // The whole list of messages is compared: neither the search nor the saving of the short code
    // may have shown one.
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("您确定要删除当前供货商吗！")});
}

TEST_F(PartnerWindowTest, SupplierAddedThroughItsWindowWithRegionPanelAndNewType)
{
    dialogs->onModal(QStringLiteral("TF_Ghsgl_Add"), [this](ui::Form* f) {
        auto* w = static_cast<TF_Ghsgl_Add*>(f);
        // A new supplier has no ledger rows yet, so the opening amount can be entered.
        EXPECT_TRUE(w->tLwje->isEnabled());
        EXPECT_EQ(w->comType->currentText(), QString());
        // F5 with an empty name is refused with a message and the window stays open, so the steps
        // below go on in the same one.
        sendKey(w->tName, Qt::Key_F5);
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("供货商名称必须填写！"));
        // The blanks around the name are there on purpose; the row read at the end has the name
        // without them.
        type(w->tName, QStringLiteral("  华东五金 "));
        sendKey(w->tName, Qt::Key_Return);  // Enter moves on
        EXPECT_EQ(QApplication::focusWidget(), w->comType);

        // A new type from the type window, handed back on its 退出.
        dialogs->onModal(QStringLiteral("TF_Ghsgl_Type"), [](ui::Form* t) {
            auto* d = static_cast<TF_Ghsgl_Type*>(t);
            d->btnAddClick();
            EXPECT_TRUE(d->RzPanel_Operate->isVisible());
            d->tname->setText(QStringLiteral("D级供货商"));
            sendKey(d->tname, Qt::Key_F5);
            EXPECT_FALSE(d->RzPanel_Operate->isVisible());
            d->btnExit->click();
        });
        w->btnTypeClick();
        EXPECT_EQ(w->comType->currentText(), QStringLiteral("D级供货商"));
        // The caller's mark must be gone after the hand-back, so that a later dictionary window
        // does not act for this one.
        EXPECT_TRUE(dlgCaller.isEmpty());

        // The region from the panel: filtered by the typed text, picked with Enter.
        w->btnZoneClick();
        EXPECT_TRUE(w->cxPanelZone->isVisible());
        // type() is needed here, not a bare setText(), so that the filter sees an edit. The typed
        // letters are no part of the name 地市区域, yet they leave just that region.
        type(w->tZone, QStringLiteral("dsdq"));
        ASSERT_EQ(w->zoneGrid->rowCount(), 1);
        w->zoneGrid->setFocusedRow(0);
        // Enter on the grid takes the focused row, writes its name into the box and closes the
        // panel.
        sendKey(w->zoneGrid->view(), Qt::Key_Return);
        EXPECT_EQ(w->tZone->text(), QStringLiteral("地市区域"));
        EXPECT_FALSE(w->cxPanelZone->isVisible());

        // F5 is later sent to this same box, so sendKey() moves no focus and no focus-out can turn
        // the text into a value. The save itself has to do it.
        w->tLwje->setFocus();
        w->tLwje->setText(QStringLiteral("500"));  // typed, the box not left: F5 still takes it
        // The box takes the 64 characters a supplier's note keeps.
        w->tNote->setPlainText(QStringLiteral("备").repeated(250));
        EXPECT_EQ(w->tNote->toPlainText().size(), 64);
        sendKey(w->tLwje, Qt::Key_F5);
    });
    TF_Ghsgl_Add w;
    w.FormCreate();
    EXPECT_EQ(w.showModal(), QDialog::Accepted);
    // The four columns in one string: the name trimmed, the type handed back, the region picked
    // from the panel, and the amount typed but never left.
    EXPECT_EQ(row(QStringLiteral("select ghs_name,gt_name,z_name,ghs_lwje from jxc_ghsxx where ghs_sn='100002'")),
              QStringLiteral("华东五金|D级供货商|地市区域|500"));
    EXPECT_EQ(text(QStringLiteral("select ghs_note from jxc_ghsxx where ghs_sn='100002'")).size(), 64);
}

// A statement failing late in the save (the ledger copy of the opening registration): the error is
// shown, nothing of the save stays, the window stays open with what was typed.
TEST_F(PartnerWindowTest, AFailedSaveIsShownAndLeavesNothingBehind)
{
    // The blank and bracket after the table name matter: inserts into jxc_ysyfk_dj do not match
    // and still go through, so the failure comes after part of the save. The hook is static and
    // stays in force until it is replaced by an empty one.
    db::Connection::setStatementHook([](int, const QString& sql) {
        if (sql.startsWith(QStringLiteral("insert into jxc_ysyfk ("))) throw db::DbError(QStringLiteral("磁盘已满"));
    });
    dialogs->onModal(QStringLiteral("TF_Ghsgl_Add"), [this](ui::Form* f) {
        auto* w = static_cast<TF_Ghsgl_Add*>(f);
        w->tName->setText(QStringLiteral("华东五金"));
        w->tZone->setText(QStringLiteral("华南"));
        // An amount other than zero is needed to reach the failing statement; a supplier added
        // without one gets no row in jxc_ysyfk.
        w->tLwje->setValue(500);
        sendKey(w->tName, Qt::Key_F5);
        EXPECT_TRUE(dialogs->lastText().contains(QStringLiteral("磁盘已满"))) << dialogs->lastText().toStdString();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->tName->text(), QStringLiteral("华东五金"));
        // With the hook gone, the second F5 saves the same input, which the window has kept, and
        // closes it.
        db::Connection::setStatementHook({});
        sendKey(w->tName, Qt::Key_F5);
    });
    TF_Ghsgl_Add w;
    w.FormCreate();
    const int rc = w.showModal();
    // Emptied once more in case a failure ended the handler early. Left in place, the hook would
    // break the saves of later tests.
    db::Connection::setStatementHook({});
    EXPECT_EQ(rc, QDialog::Accepted);
    // The retry drew the same code and number: the failed run left nothing that counts.
    EXPECT_EQ(row(QStringLiteral("select ghs_sn,ghs_lwje from jxc_ghsxx where ghs_name='华东五金'")), QStringLiteral("100002|500"));
    // The number is YF, the day 2024-03-05 as 240305, then 10001. A number used up by the failed
    // run would show here as a higher one.
    EXPECT_EQ(column(QStringLiteral("select gl_djh from jxc_ysyfk_dj")), QStringLiteral("YF24030510001"));
    // The region goes through the save twice but may stand in its table only once.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_zone where z_name='华南'")), 1);
}

TEST_F(PartnerWindowTest, ModifyEnablesTheOpeningAmountOnlyWhileItIsTheNewestRow)
{
    // The first supplier gets an opening row in the ledger, which stays its newest because nothing
    // else is booked. The second has neither an opening amount nor a type.
    addSupplier(QStringLiteral("华东五金"), QStringLiteral("A级供货商"), 500);
    addSupplier(QStringLiteral("华南电子"), QString());
    // The modify window takes its supplier from the current row of this shared query, so the query
    // is opened and placed before FormCreate().
    openSql(F_DataModule->Q_Ghsxx, QStringLiteral("select * from jxc_ghsxx order by id"));
    F_DataModule->Q_Ghsxx.locate(QStringLiteral("ghs_sn"), QStringLiteral("100002"));
    dialogs->onModal(QStringLiteral("TF_Ghsgl_Modi"), [](ui::Form* f) {
        auto* w = static_cast<TF_Ghsgl_Modi*>(f);
        EXPECT_EQ(w->tName->text(), QStringLiteral("华东五金"));
        EXPECT_EQ(w->comType->currentText(), QStringLiteral("A级供货商"));
        EXPECT_TRUE(w->tLwje->isEnabled());
        w->tLwje->setValue(800);
        w->btnOK->click();
    });
    {
        TF_Ghsgl_Modi w;
        w.FormCreate();
        EXPECT_EQ(w.showModal(), QDialog::Accepted);
    }
    // The new amount replaces the old in the ledger as well: 500 changed to 800 gives 800 in both
    // columns, not 1300.
    EXPECT_EQ(row(QStringLiteral("select k_yfje,k_ljje from jxc_ysyfk where k_ghskh='100002'")), QStringLiteral("800|800"));
    EXPECT_EQ(text(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn='100002'")), QStringLiteral("800"));

    // Without an opening row the box stays disabled and the balance untouched.
    F_DataModule->Q_Ghsxx.refresh();
    F_DataModule->Q_Ghsxx.locate(QStringLiteral("ghs_sn"), QStringLiteral("100003"));
    dialogs->onModal(QStringLiteral("TF_Ghsgl_Modi"), [](ui::Form* f) {
        auto* w = static_cast<TF_Ghsgl_Modi*>(f);
        EXPECT_FALSE(w->tLwje->isEnabled());
        EXPECT_EQ(w->comType->currentText(), QString());
        // Saving with the box disabled must still succeed, and the count at the end proves that it
        // books no ledger row of its own.
        sendKey(w->tName, Qt::Key_F5);
    });
    TF_Ghsgl_Modi w;
    w.FormCreate();
    EXPECT_EQ(w.showModal(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where k_ghskh='100003'")), 0);
}

TEST_F(PartnerWindowTest, CustomerWindowsKeepATypeAndTheRetailCustomersType)
{
    dialogs->onModal(QStringLiteral("TF_Khgl_Add"), [](ui::Form* f) {
        auto* w = static_cast<TF_Khgl_Add*>(f);
        // A new customer starts with the retail type, whereas the supplier window starts with a
        // blank one.
        EXPECT_EQ(w->comType->currentText(), QStringLiteral("零售客户"));
        w->tName->setText(QStringLiteral("李记商行"));
        // A negative opening amount is accepted and keeps its sign in the table.
        w->tLwje->setValue(-200);
        w->comType->setCurrentIndex(w->comType->findText(QStringLiteral("二级")));
        sendKey(w->tName, Qt::Key_F5);
    });
    {
        TF_Khgl_Add w;
        w.FormCreate();
        EXPECT_EQ(w.showModal(), QDialog::Accepted);
    }
    // The customer row keeps both the code and the name of the type: 二级 is stored with 1002.
    EXPECT_EQ(row(QStringLiteral("select kt_sn,kt_name,kh_lwje from jxc_khxx where kh_sn='100002'")), QStringLiteral("1002|二级|-200"));

    // The built-in customer: its type box is locked, and the type window hands nothing back.
    openSql(F_DataModule->Q_Khxx, QStringLiteral("select a.*,b.kt_name as ktname from jxc_khxx a,jxc_khtype b "
                                                 "where a.kt_sn=b.kt_sn order by a.id"));
    dialogs->onModal(QStringLiteral("TF_Khgl_Modi"), [this](ui::Form* f) {
        auto* w = static_cast<TF_Khgl_Modi*>(f);
        EXPECT_EQ(w->comType->currentText(), QStringLiteral("零售客户"));
        EXPECT_FALSE(w->comType->isEnabled());
        EXPECT_FALSE(w->tLwje->isEnabled());
        dialogs->onModal(QStringLiteral("TF_Khgl_Type"), [](ui::Form* t) {
            auto* d = static_cast<TF_Khgl_Type*>(t);
            // Another row than the customer's own type is confirmed with F5, as one would to hand
            // it back; the locked box must still show 零售客户.
            d->cxGrid->setFocusedRow(3);
            sendKey(d->cxGrid->view(), Qt::Key_F5);
        });
        w->btnTypeClick();
        EXPECT_EQ(w->comType->currentText(), QStringLiteral("零售客户"));
        w->btnCancel->click();
    });
    TF_Khgl_Modi w;
    w.FormCreate();
    w.showModal();
}

TEST_F(PartnerWindowTest, PrintShowsTheFilteredRowsOrSaysTheTemplateIsMissing)
{
    addSupplier(QStringLiteral("华东五金"), QStringLiteral("A级供货商"));
    addSupplier(QStringLiteral("华南电子"), QStringLiteral("B级供货商"));
    QString html;
    dialogs->onModal(QStringLiteral("TF_Ghsgl"), [&](ui::Form* f) {
        auto* w = static_cast<TF_Ghsgl*>(f);
        // The test's program folder has no template yet, so the first print ends with the message
        // and opens no preview.
        w->btnPrintClick();
        EXPECT_EQ(dialogs->lastText(), report::missingTemplateText(QStringLiteral("ghsxx.fr3")));
        // The line above ties the message to the shared helper, this one pins its wording, so a
        // change to the helper does not pass unnoticed.
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("报表模板文件不存在：report/ghsxx.fr3"));
        installTemplate(QStringLiteral("ghsxx.fr3"));
        w->tkey->setText(QStringLiteral("华东"));
        // Setting the text does not search by itself here; searchKeys() is called directly, and
        // the print then has to follow the narrowed list.
        w->searchKeys();
        readPreviewAsHtml(&html);
        w->btnPrintClick();
    });
    TF_Ghsgl w;
    w.FormCreate();
    w.showModal();
    // These checks also prove that the preview opened at all. With `html` left empty, the two
    // negative checks below would pass on their own.
    EXPECT_TRUE(html.contains(QStringLiteral("供货商信息")));
    EXPECT_TRUE(html.contains(QStringLiteral("打印日期：2024-03-05")));
    EXPECT_TRUE(html.contains(QStringLiteral("华东五金")));
    EXPECT_FALSE(html.contains(QStringLiteral("华南电子")));
    EXPECT_FALSE(html.contains(QStringLiteral("普通供货商")));
}

TEST_F(PartnerWindowTest, CustomerListPrintCarriesTheCompanyHeaderAsPlainValues)
{
    installTemplate(QStringLiteral("khxx.fr3"));
    // The text looks like a field reference and also closes a quoted string, so a report that
    // evaluated it would print something else.
    companyName = QStringLiteral("[comTele]'+'公司");  // a value, never an expression
    companyTele = QStringLiteral("020-12345678");
    QString html;
    // Handlers are kept by window name, so the one for the preview can be registered before the
    // one for the list that leads to it.
    readPreviewAsHtml(&html);
    dialogs->onModal(QStringLiteral("TF_Khgl"), [](ui::Form* f) { static_cast<TF_Khgl*>(f)->btnPrintClick(); });
    {
        TF_Khgl w;
        w.FormCreate();
        w.showModal();
    }
    // Both are global values, emptied by hand so that the company header does not reach another
    // test.
    companyName.clear();
    companyTele.clear();
    EXPECT_TRUE(html.contains(QStringLiteral("客户信息")));
    EXPECT_TRUE(html.contains(QStringLiteral("[comTele]'+'公司"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("020-12345678")));
    EXPECT_TRUE(html.contains(QStringLiteral("普通客户")));
}

// The customer search takes the typed text literally: "_" is no wildcard.
TEST_F(PartnerWindowTest, QuoteListSearchesCustomerNamesAsTyped)
{
    // In an SQL LIKE pattern "_" stands for any one character, so an unescaped "A_B" would find
    // "AxB" too and leave two rows.
    for (const char* name : {"A_B", "AxB"}) {
        masterdata::PartnerInput in;
        in.name = QString::fromLatin1(name);
        QString sn;
        ASSERT_EQ(add(PartnerSide::Customer, in, &sn).status, cmd::Status::Done);
        // The quote needs the code the new customer was given, which add() returns through `sn`.
        currentDb().exec(QStringLiteral("insert into jxc_khbj (g_sn,kh_sn,kb_dj) values ('G1',?,1)"), {sn});
    }
    currentDb().exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jy) values ('G1','螺丝',0)"));
    dialogs->onModal(QStringLiteral("TF_Khbj"), [](ui::Form* f) {
        auto* w = static_cast<TF_Khbj*>(f);
        // No customer was handed over, so the window lists the quotes of both.
        EXPECT_EQ(w->cxGrid->rowCount(), 2);
        w->tname2->setText(QStringLiteral("A_B"));
        sendKey(w->tname2, Qt::Key_F2);
        ASSERT_EQ(w->cxGrid->rowCount(), 1);
        EXPECT_EQ(w->cxGrid->value(0, QStringLiteral("kh_name")).toString(), QStringLiteral("A_B"));
    });
    TF_Khbj w;
    w.FormCreate();
    w.showModal();
}

TEST_F(PartnerWindowTest, CustomerQuotesKeptFromTheCustomerList)
{
    // Three goods with different purchase prices; the one coded 00000000 is the discount item,
    // which the choice of goods must leave out.
    currentDb().exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_jy) values ('G1','螺丝','LS',3.5,0),"
                                    "('G2','螺母','LM',2,0),('00000000','折扣',' ',0,0)"));
    dialogs->onModal(QStringLiteral("TF_Khgl"), [this](ui::Form* f) {
        auto* w = static_cast<TF_Khgl*>(f);
        EXPECT_EQ(w->cxGrid->value(0, QStringLiteral("ktname")).toString(), QStringLiteral("零售客户"));
        dialogs->onModal(QStringLiteral("TF_Khbj"), [this](ui::Form* k) {
            auto* q = static_cast<TF_Khbj*>(k);
            // Opened from the customer list, the window names the customer in its title and finds
            // the code in curKhSn, which the list must empty again after it closes.
            EXPECT_EQ(q->windowTitle(), QStringLiteral("客户报价--普通客户"));
            EXPECT_EQ(curKhSn, QStringLiteral("100001"));
            q->btnAddClick();
            EXPECT_EQ(q->goodsGrid->rowCount(), 2);  // without the discount item
            // The goods are filtered as soon as the text changes, without a key, and regardless of
            // case: "lm" finds LM.
            q->tname1->setText(QStringLiteral("lm"));
            ASSERT_EQ(q->goodsGrid->rowCount(), 1);
            q->goodsGrid->setFocusedRow(0);
            // Registered before F5 on the goods grid, which opens the price window for the focused
            // row, here G2.
            dialogs->onModal(QStringLiteral("TF_Khbj_Sele"), [this](ui::Form* s) {
                auto* e = static_cast<TF_Khbj_Sele*>(s);
                EXPECT_EQ(e->windowTitle(), QStringLiteral("添加报价"));
                EXPECT_EQ(e->lName->text(), QStringLiteral("螺母"));
                EXPECT_EQ(e->tbj->value(), 2.0);  // the preset purchase price
                // A price of 0 is refused and the window stays open, so the same one takes 2.6
                // next.
                e->tbj->setValue(0);
                sendKey(e->tnote, Qt::Key_F5);
                EXPECT_EQ(dialogs->lastText(), QStringLiteral("商品价格必须大于0，重新输入！"));
                e->tbj->setValue(2.6);
                sendKey(e->tnote, Qt::Key_F5);
            });
            sendKey(q->goodsGrid->view(), Qt::Key_F5);
            ASSERT_EQ(q->cxGrid->rowCount(), 1);
            EXPECT_EQ(q->cxGrid->value(0, QStringLiteral("kh_name")).toString(), QStringLiteral("普通客户"));
            EXPECT_EQ(q->cxGrid->footerText(QStringLiteral("g_sn")), QStringLiteral("记录数：1"));
            sendKey(q->cxGrid->view(), Qt::Key_Escape);
        });
        w->btnKhbjClick();
        EXPECT_TRUE(curKhSn.isEmpty());
    });
    TF_Khgl w;
    w.FormCreate();
    w.showModal();
    // Only the accepted price is stored, under the customer the list handed over.
    EXPECT_EQ(row(QStringLiteral("select kh_sn,g_sn,kb_dj from jxc_khbj")), QStringLiteral("100001|G2|2.6"));
}

// The supplier types and the regions are one panel window over their own table: a name added,
// renamed from the panel the row fills, and deleted after the question, each in its table.
struct DictCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* label;
    // Makes a new window on each call and leaves it to the caller, who must delete it; the test
    // puts it into a unique_ptr.
    std::function<DictPanelForm*()> make;
    // Table and field names are built into the SQL text, since names cannot be bound as
    // parameters.
    const char* table;
    const char* nameField;
    const char* defaultField;
    // Chinese text in UTF-8, so it is read with fromUtf8(), unlike the plain names above.
    const char* deleteQuestion;
};

// GoogleTest finds this by its name and parameter type and uses it in failure messages instead of
// dumping the bytes of the struct.
void PrintTo(const DictCase& c, std::ostream* os) { *os << c.label; }

class DictPanelWindowTest : public PartnerWindowTest, public ::testing::WithParamInterface<DictCase> {};

TEST_P(DictPanelWindowTest, AddsRenamesAndDeletesInItsOwnTable)
{
    const DictCase& k = GetParam();
    const QString table = QString::fromLatin1(k.table);
    const QString nameField = QString::fromLatin1(k.nameField);
    const QString defaultField = QString::fromLatin1(k.defaultField);
    // "" when no row has the name, else its default mark as "1" or "0".
    const auto named = [&](const QString& name) {
        db::Query q(&currentDb(), QStringLiteral("named"));
        // Only the identifiers are put in by arg(); the searched name is bound to the "?".
        q.open(QStringLiteral("select %1 from %2 where %3=?").arg(defaultField, table, nameField), {name});
        return q.isEmpty() ? QString() : q.field(0).asBool() ? QStringLiteral("1") : QStringLiteral("0");
    };
    // The tables come with rows of their own, so the counts below are relative to this one.
    const int before = count(QStringLiteral("select count(*) from ") + table);
    std::unique_ptr<DictPanelForm> w(k.make());
    // The window is never shown, so its create, activate and close steps are called by hand in the
    // order a shown window would run them.
    w->FormCreate();
    w->FormActivate();
    EXPECT_EQ(w->cxGrid->rowCount(), before);

    w->btnAddClick();
    // isVisible() would be false for any child of a window not shown. isVisibleTo() tells whether
    // the panel would appear along with the window.
    ASSERT_TRUE(w->RzPanel_Operate->isVisibleTo(w.get()));
    w->tname->setText(QStringLiteral("测试甲"));
    w->chkDefault->setChecked(true);
    w->btnOKClick();
    EXPECT_FALSE(w->RzPanel_Operate->isVisibleTo(w.get()));
    EXPECT_EQ(named(QStringLiteral("测试甲")), QStringLiteral("1"));
    ASSERT_EQ(w->cxGrid->rowCount(), before + 1);

    // The panel of the new row, the last one, carries its name and its default mark.
    w->btnModiClick();
    // The mode decides what OK does: in "Modi" it changes the row, so the old name must vanish and
    // the new one appear with its mark cleared.
    EXPECT_EQ(w->mode, QStringLiteral("Modi"));
    EXPECT_EQ(w->tname->text(), QStringLiteral("测试甲"));
    EXPECT_TRUE(w->chkDefault->isChecked());
    w->tname->setText(QStringLiteral("测试乙"));
    w->chkDefault->setChecked(false);
    w->btnOKClick();
    EXPECT_EQ(named(QStringLiteral("测试甲")), QString());
    EXPECT_EQ(named(QStringLiteral("测试乙")), QStringLiteral("0"));

    dialogs->queueAnswer(ui::Answer::Yes);
    w->btnDelClick();
    EXPECT_EQ(dialogs->lastText(), QString::fromUtf8(k.deleteQuestion));
    EXPECT_EQ(named(QStringLiteral("测试乙")), QString());
    // Back to the first count: the rename added no row and the delete took just one.
    EXPECT_EQ(w->cxGrid->rowCount(), before);
    w->FormClose();
}

// The label ends the full name, as in
// Dictionaries/DictPanelWindowTest.AddsRenamesAndDeletesInItsOwnTable/Regions, so one table's run
// can be filtered by it.
INSTANTIATE_TEST_SUITE_P(
    Dictionaries, DictPanelWindowTest,
    ::testing::Values(DictCase{"SupplierTypes", [] { return static_cast<DictPanelForm*>(new TF_Ghsgl_Type); }, "jxc_ghstype",
                               "gt_name", "gt_default", "您确定要删除当前类型吗！"},
                      DictCase{"Regions", [] { return static_cast<DictPanelForm*>(new TF_Zone); }, "jxc_zone", "z_name",
                               "z_default", "您确定要删除当前地区吗！"}),
    [](const ::testing::TestParamInfo<DictCase>& i) { return std::string(i.param.label); });

}  // namespace
