// The sales window opened as the main window opens it and driven offscreen as a clerk with a
// scanner and a keyboard would: scans typed with Enter, the customer chosen by typing and F5,
// F5 saving, the pending tab's change and audit, closing with unsaved lines, and the bottom row at
// the narrowest screen. Clock pinned to 2024-03-05, operator "admin", every xsgl right; the
// default customer is the factory's 普通客户 (100001).

#include "sales/salesfixture.h"

#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "masterdata/forms/masterdatawindows.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "sales/forms/modidatexs.h"
#include "sales/forms/saleswindows.h"
#include "sales/forms/spxs.h"
#include "sales/forms/spxs_pending.h"
#include "support/keyboard.h"

#include <QApplication>
#include <QTableView>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace jxc;
using test::press;
using test::typeInto;

namespace {

class SpxsWindowTest : public test::SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        clearHandoverValues();
        registerMasterdataWindows();
        registerSalesWindows();
        showCostPrice = true;
        showSalePrice = true;
        csActivatets = QStringLiteral("0");
        c().exec(QStringLiteral("update jxc_role set xsgl='111111111111111111111111',qtcz='1111111111111' where r_sn=?"), {adminRole});
        c().exec(QStringLiteral("update jxc_khxx set kh_tele='5551234',kh_name='东方商行' where kh_sn='K2'"));
    }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        for (const char* w : {"TF_Spxs", "TF_Wxcx", "TF_Wxfk", "TF_Spxxgl_Add"}) {
            if (const WindowFactory* f = findWindow(QString::fromLatin1(w)); f && f->release) f->release();
            unregisterWindow(QString::fromLatin1(w));
        }
        clearHandoverValues();
        csActivatets.clear();
        SalesTest::TearDown();
    }
    void run(const std::function<void(TF_Spxs*)>& script)
    {
        dialogs->onModal(QStringLiteral("TF_Spxs"), [script](ui::Form* f) {
            f->resize(1366, 720);
            QApplication::processEvents();
            script(static_cast<TF_Spxs*>(f));
        });
        fromMenuFlag = QStringLiteral("0");
        openWindow(QStringLiteral("TF_Spxs"), Keep::Kept);
    }
    QStringList shown() const { return dialogs->texts(); }
};

TEST_F(SpxsWindowTest, ASaleIsScannedAndSavedByKeysAlone)
{
    csBarcode = QStringLiteral("1");
    run([&](TF_Spxs* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("商品销售"));
        EXPECT_EQ(w->number(), QStringLiteral("XS24030510001"));
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("普通客户"));
        EXPECT_EQ(QApplication::focusWidget(), w->tSptm);
        test::scan(QStringLiteral("6901"));
        test::scan(QStringLiteral("6901"));
        test::scan(QStringLiteral("6902"));
        EXPECT_TRUE(dialogs->shown.empty());
        EXPECT_EQ(QApplication::focusWidget(), w->tSptm);
        EXPECT_EQ(w->cxGridView->rowCount(), 2);
        // 2 x 7.5 + 12; received follows the receivable with cs_xsje "0".
        EXPECT_DOUBLE_EQ(w->tyfje->value(), 27);
        EXPECT_DOUBLE_EQ(w->tssje->value(), 27);
        dialogs->queueAnswer(ui::Answer::Yes);
        press(Qt::Key_F5);
        EXPECT_EQ(shown(), QStringList{sales::salesKind().confirmPending});
        EXPECT_EQ(w->number(), QStringLiteral("XS24030510002"));
        EXPECT_EQ(w->cxGridView->rowCount(), 0);
        EXPECT_EQ(QApplication::focusWidget(), w->tSptm);
        EXPECT_TRUE(w->btnOK->isEnabled());
    });
    EXPECT_EQ(rows(QStringLiteral("select kh_sn,ls_yfje,ls_sfje,ls_jsfs,ls_status from jxc_lsxsd")), QStringLiteral("100001:27:27:0:0"));
    EXPECT_EQ(lines(QStringLiteral("XS24030510001")), (QStringList{QStringLiteral("G 个 2x7.5=15"), QStringLiteral("H 瓶 1x12=12")}));
}

// With sales stamped by the time of day, the date box shows the clock when the entry starts, the
// clerk may set it, and the sale keeps the time shown; without, the date alone.
TEST_F(SpxsWindowTest, TheTimeOfDayIsShownAndKeptWhenSalesCarryIt)
{
    csBarcode = QStringLiteral("1");
    csCs014 = QStringLiteral("1");
    run([&](TF_Spxs* w) {
        EXPECT_EQ(w->dateCg->text(), QStringLiteral("2024-03-05 10:22:00"));
        w->dateCg->setTime(QTime(9, 15, 30));
        test::scan(QStringLiteral("6901"));
        dialogs->queueAnswer(ui::Answer::Yes);
        press(Qt::Key_F5);
        // The next sale starts from the clock again.
        EXPECT_EQ(w->dateCg->text(), QStringLiteral("2024-03-05 10:22:00"));
    });
    csCs014 = QStringLiteral("0");
    run([&](TF_Spxs* w) {
        EXPECT_EQ(w->dateCg->text(), QStringLiteral("2024-03-05"));
        test::scan(QStringLiteral("6902"));
        dialogs->queueAnswer(ui::Answer::Yes);
        press(Qt::Key_F5);
    });
    EXPECT_EQ(rows(QStringLiteral("select ls_xsrq from jxc_lsxsd order by id")),
              QStringLiteral("2024-03-05 09:15:30,2024-03-05"));
}

TEST_F(SpxsWindowTest, TheCustomerIsChosenByTypingAndF5TakesTheRowNotTheSave)
{
    run([&](TF_Spxs* w) {
        w->tPartner->selectAll();
        typeInto(w->tPartner, QStringLiteral("555"));
        ASSERT_TRUE(w->RzPanelPartner->isVisible());
        EXPECT_EQ(w->partnerGrid->rowCount(), 1);  // by phone number
        press(Qt::Key_F5);
        EXPECT_TRUE(dialogs->shown.empty());
        EXPECT_FALSE(w->RzPanelPartner->isVisible());
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("东方商行"));
        EXPECT_EQ(curKhSn, QStringLiteral("K2"));
        // Esc closes the panel only.
        w->tPartner->clear();
        typeInto(w->tPartner, QStringLiteral("客户"));
        ASSERT_TRUE(w->RzPanelPartner->isVisible());
        press(Qt::Key_Escape);
        EXPECT_FALSE(w->RzPanelPartner->isVisible());
        EXPECT_TRUE(w->isVisible());
        // A name typed but not chosen keeps the chosen customer; an empty box is refused.
        EXPECT_EQ(curKhSn, QStringLiteral("K2"));
        w->tSptm->setFocus();
        test::scan(QStringLiteral("6902"));
        w->tPartner->clear();
        press(Qt::Key_F5);
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("请选择客户！"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxsd")), 0);
        dialogs->queueAnswer(ui::Answer::No);
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp")), 0);
}

TEST_F(SpxsWindowTest, AKeyedRateBelowTheLowestIsSaidAndUndone)
{
    csZdzk = QStringLiteral("0.8");
    csJhzk = QStringLiteral("1");
    run([&](TF_Spxs* w) {
        test::scan(QStringLiteral("6901"));
        grid::Column* rate = w->cxGridView->column(QStringLiteral("ls_dzl"));
        ASSERT_TRUE(rate->visible());
        EXPECT_TRUE(w->cxGridView->setCellValue(0, QStringLiteral("ls_dzl"), QStringLiteral("0.5")));
        QApplication::processEvents();
        EXPECT_EQ(dialogs->lastText(), sales::minimumRateText(QStringLiteral("0.8")));
        EXPECT_EQ(rows(QStringLiteral("select ls_dzl,ls_zje from jxc_lsxssp")), QStringLiteral("1:7.5"));
        dialogs->queueAnswer(ui::Answer::No);
    });
    csJhzk.clear();
}

struct CloseCase {
    const char* name;
    ui::Answer answer;
    int headers;
    int lines;
    bool stays;
};

class SpxsWindowClose : public SpxsWindowTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(SpxsWindowClose, UnsavedLinesAreAskedAbout)
{
    const CloseCase& k = GetParam();
    // Another operator's draft under another number is never touched.
    draft(QStringLiteral("XS24030510007"), QStringLiteral("G"), 1, 7.5, {}, QStringLiteral("other"));
    bool stayed = false;
    run([&](TF_Spxs* w) {
        test::scan(QStringLiteral("6901"));
        dialogs->queueAnswer(k.answer);
        if (k.answer == ui::Answer::Yes) dialogs->queueAnswer(ui::Answer::Yes);
        press(Qt::Key_Escape);
        stayed = w->isVisible();
        EXPECT_EQ(shown().value(0), docframe::kUnsavedQuestion);
        if (stayed) {
            dialogs->queueAnswer(ui::Answer::No);
            w->closeForm();
        }
    });
    EXPECT_EQ(stayed, k.stays);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxsd")), k.headers);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where a_name='admin'")), k.lines);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where a_name='other'")), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, SpxsWindowClose,
                         testing::Values(CloseCase{"YesSaves", ui::Answer::Yes, 1, 1, false},
                                         CloseCase{"NoDeletesTheOwnDrafts", ui::Answer::No, 0, 0, false},
                                         CloseCase{"CancelStays", ui::Answer::Cancel, 0, 0, true}),
                         [](const testing::TestParamInfo<CloseCase>& i) { return std::string(i.param.name); });

TEST_F(SpxsWindowTest, APendingSaleIsChangedAndAuditedOnThePendingTab)
{
    csXsje = QStringLiteral("1");
    run([&](TF_Spxs* w) {
        test::scan(QStringLiteral("6901"));
        test::scan(QStringLiteral("6902"));
        // Received stays 0 with cs_xsje "1"; settled by the payment the whole 19.5 is a discount
        // unless typed: type 19.
        w->tssje->setValue(19);
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnOKClick();
        w->cxPage->setCurrentWidget(w->cxTab2);
        SpxsPendingTab* p = w->pending();
        ASSERT_EQ(p->cxGrid2View->rowCount(), 1);
        EXPECT_EQ(p->ghsname->text(), QStringLiteral("普通客户"));
        EXPECT_EQ(p->cxGrid3View->rowCount(), 3);  // with the discount line
        EXPECT_TRUE(p->btnZpAdd2->isEnabled());    // gifts go where goods may be added
        // 修改: on account now, received 10, to the customer K2.
        dialogs->onModal(QStringLiteral("TF_ModiDateXs"), [&](ui::Form* f) {
            auto* d = static_cast<TF_ModiDateXs*>(f);
            EXPECT_EQ(d->gldjh->text(), QStringLiteral("XS24030510001"));
            EXPECT_TRUE(d->tsfje->isVisible());
            EXPECT_DOUBLE_EQ(d->tsfje->value(), 19);
            EXPECT_EQ(d->comJsfs->currentIndex(), 0);
            d->tsfje->setValue(10);
            d->comJsfs->setCurrentIndex(1);
            d->comGhs->setCurrentIndex(d->comGhs->findText(QStringLiteral("东方商行")));
            d->btnSaveClick();
        });
        p->btn_DateClick();
        EXPECT_EQ(rows(QStringLiteral("select kh_sn,ls_yfje,ls_sfje,ls_jsfs from jxc_lsxsd")), QStringLiteral("K2:19.5:10:1"));
        EXPECT_EQ(p->cxGrid3View->rowCount(), 2);  // the discount line went
        // 审核数据 over the list.
        dialogs->queueAnswer(ui::Answer::Yes);
        p->btn_CheckClick();
        EXPECT_EQ(p->cxGrid2View->rowCount(), 0);
    });
    EXPECT_EQ(rows(QStringLiteral("select ls_status,ls_yhje from jxc_lsxsd")), QStringLiteral("1:0"));
    EXPECT_EQ(stock(QStringLiteral("G")), 19);
    EXPECT_EQ(text(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn='K2'")), QStringLiteral("9.5"));
}

TEST_F(SpxsWindowTest, F6HandsTheSaleToThePaymentWindowAndTakesBackTheAmount)
{
    csWxzf = QStringLiteral("1");
    csMchid = QStringLiteral("m");
    csKey = QStringLiteral("k");
    run([&](TF_Spxs* w) {
        ASSERT_TRUE(w->btnWxsk->isVisible());
        press(Qt::Key_F6);
        EXPECT_EQ(dialogs->lastText(), sales::kNoLinesForPaymentText);
        test::scan(QStringLiteral("6901"));
        QString handed;
        dialogs->onModal(QStringLiteral("TF_Wxfk"), [&](ui::Form* f) {
            handed = payDocNo + QLatin1Char('/') + dlgValue;
            dlgValue = QStringLiteral("5");  // what the gateway confirmed
            f->closeForm();
        });
        press(Qt::Key_F6);
        EXPECT_EQ(handed, QStringLiteral("XS24030510001/7.5"));
        EXPECT_DOUBLE_EQ(w->tssje->value(), 5);
        EXPECT_TRUE(payDocNo.isEmpty());
        EXPECT_TRUE(dlgValue.isEmpty());
        dialogs->queueAnswer(ui::Answer::No);
    });
    for (QString* s : {&csWxzf, &csMchid, &csKey}) s->clear();
}

// Where `w` lies in `in`.
QRect placeIn(const QWidget* w, const QWidget* in) { return {w->mapTo(in, QPoint(0, 0)), w->size()}; }

// The bottom row with 原始单号 shown, at the narrowest screen the program is used on and a wide
// one, without a skin and in a light and a dark one: the window is no wider than the screen and
// the rows' fields and 保存/退出 lie side by side without overlapping, the note keeps room to be
// read; so do the header's fields and the entry buttons.
TEST_F(SpxsWindowTest, TheWindowFitsAt1024)
{
    csYsdh = QStringLiteral("1");
    csWxzf = QStringLiteral("1");
    csMchid = QStringLiteral("m");
    csKey = QStringLiteral("k");
    run([&](TF_Spxs* w) {
        test::scan(QStringLiteral("6901"));
        ASSERT_TRUE(w->tsn2->isVisible());
        ASSERT_TRUE(w->btnWxsk->isVisible());
        for (const QSize size : {QSize(1366, 740), QSize(1024, 740)}) {
            for (const char* skin : {"", "iMaginary", "TheAsphaltWorld"}) {
                test::useSkin(skin);
                w->resize(size);
                QApplication::processEvents();
                SCOPED_TRACE(std::string(skin) + " " + std::to_string(size.width()));
                EXPECT_LE(w->width(), size.width()) << "the window is held wider than the screen";
                EXPECT_GE(w->tnote->width(), 120) << "the note has no room to be read";
                QWidget* tab = w->cxTab1;
                for (const QList<QWidget*>& row :
                     {QList<QWidget*>{w->tnote, w->lYf, w->tyfje, w->lSf, w->tssje, w->comJsfs, w->btnOK, w->btnCancel},
                      QList<QWidget*>{w->tPartner, w->btnSelePartner, w->dateCg, w->LSN2, w->tsn2},
                      QList<QWidget*>{w->btnAddOld, w->btnModi, w->btnDel, w->btnPrin, w->btnInOut, w->btnKit, w->btnZpAdd, w->btnAddNew2,
                                      w->btnWxsk}}) {
                    for (int i = 0; i < row.size(); ++i) {
                        EXPECT_TRUE(tab->rect().contains(placeIn(row[i], tab))) << "#" << i << " leaves the window";
                        for (int j = i + 1; j < row.size(); ++j)
                            EXPECT_FALSE(placeIn(row[i], tab).intersects(placeIn(row[j], tab))) << "#" << i << " overlaps #" << j;
                    }
                }
            }
        }
        qApp->setStyleSheet({});
        dialogs->queueAnswer(ui::Answer::No);
    });
    for (QString* s : {&csYsdh, &csWxzf, &csMchid, &csKey}) s->clear();
}

// After the gift picker the new gift line is the current one, as after any pick, so that Enter
// or the menu key acts on it; Enter on a line opens its editor.
TEST_F(SpxsWindowTest, TheGiftJustAddedIsTheCurrentLineAndEnterEditsIt)
{
    draft(QStringLiteral("XS24030510001"), QStringLiteral("G"), 2, 7.5);
    draft(QStringLiteral("XS24030510001"), QStringLiteral("H"), 1, 12);
    run([&](TF_Spxs* w) {
        ASSERT_EQ(w->cxGridView->rowCount(), 2);
        w->cxGridView->setFocusedRow(0);
        ASSERT_TRUE(w->btnZpAdd->isEnabled());
        dialogs->onModal(QStringLiteral("TF_Spxs_Add2"), [&](ui::Form*) {
            draft(QStringLiteral("XS24030510001"), QStringLiteral("G"), 1, 0, QStringLiteral("(赠品)"));
        });
        w->btnZpAddClick();
        ASSERT_EQ(w->cxGridView->rowCount(), 3);
        EXPECT_EQ(w->cxGridView->focusedRow(), 2);
        EXPECT_EQ(w->cxGridView->value(w->cxGridView->focusedRow(), QStringLiteral("t_zp")).toString(), QStringLiteral("(赠品)"));
        w->activateWindow();
        QApplication::processEvents();
        w->cxGridView->view()->setFocus();
        QApplication::processEvents();
        bool editing = false;
        dialogs->onModal(QStringLiteral("TF_Spxs_Sele"), [&](ui::Form*) { editing = true; });
        dialogs->onModal(QStringLiteral("TF_Spxs_Sele2"), [&](ui::Form*) { editing = true; });
        press(Qt::Key_Return);
        EXPECT_TRUE(editing);
        dialogs->queueAnswer(ui::Answer::No);
    });
}

TEST_F(SpxsWindowTest, TabComesRoundEveryControlOfTheEntryTab)
{
    run([&](TF_Spxs* w) {
        ASSERT_TRUE(w->btnAddNew2->isVisible());
        w->tPartner->setFocus();
        QApplication::processEvents();
        QList<QWidget*> reached;
        int gridStops = 0;
        QWidget* last = w->tPartner;
        for (int i = 0; i < 80 && (i == 0 || QApplication::focusWidget() != w->tPartner); ++i) {
            press(Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            // A stop is where the focus lands from elsewhere: the date box's sections are one.
            if (w->cxGridView->isAncestorOf(f) && !w->cxGridView->isAncestorOf(last)) ++gridStops;
            if (f && !reached.contains(f)) reached << f;
            last = f;
        }
        // The kind's own buttons once cut the round short: Tab went from them into the grid and
        // from the grid back to them, and the note, the amounts and save were never reached.
        EXPECT_EQ(QApplication::focusWidget(), w->tPartner);
        for (QWidget* c : std::initializer_list<QWidget*>{w->btnAddOld, w->btnInOut, w->btnZpAdd, w->btnAddNew2, w->tnote, w->tssje,
                                                          w->comJsfs, w->btnOK, w->btnCancel, w->tSptm}) {
            const QString name = c->objectName().isEmpty() ? c->property("text").toString() : c->objectName();
            if (c->isVisible() && c->isEnabled()) EXPECT_TRUE(reached.contains(c)) << name.toStdString();
        }
        EXPECT_EQ(gridStops, 1);
    });
}

// JXC_SCREENSHOT_DIR set: both tabs, the customer panel and the change dialog, at two sizes, in a
// light and a dark skin, for a person to look at.
TEST_F(SpxsWindowTest, Screenshots)
{
    const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
    if (shots.isEmpty()) GTEST_SKIP() << "JXC_SCREENSHOT_DIR not set";
    csYsdh = QStringLiteral("1");
    run([&](TF_Spxs* w) {
        test::scan(QStringLiteral("6901"));
        test::scan(QStringLiteral("6902"));
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnOKClick();
        test::scan(QStringLiteral("6901"));
        w->comJsfs->setCurrentIndex(1);
        for (const char* skin : {"iMaginary", "TheAsphaltWorld"}) {
            test::useSkin(skin);
            for (const QSize size : {QSize(1366, 740), QSize(1024, 740)}) {
                const QString tail = QStringLiteral("%1_%2.png").arg(QLatin1String(skin)).arg(size.width());
                w->resize(size);
                w->cxPage->setCurrentWidget(w->cxTab1);
                QApplication::processEvents();
                w->grab().save(shots + QStringLiteral("/spxs_") + tail);
                w->btnSelePartnerClick();
                QApplication::processEvents();
                w->grab().save(shots + QStringLiteral("/spxs_panel_") + tail);
                w->partnerExitClick();
                w->cxPage->setCurrentWidget(w->cxTab2);
                QApplication::processEvents();
                w->grab().save(shots + QStringLiteral("/spxs_pending_") + tail);
                dialogs->onModal(QStringLiteral("TF_ModiDateXs"), [&](ui::Form* f) {
                    QApplication::processEvents();
                    f->grab().save(shots + QStringLiteral("/modidatexs_") + tail);
                });
                w->pending()->btn_DateClick();
            }
        }
        qApp->setStyleSheet({});
        w->cxPage->setCurrentWidget(w->cxTab1);
        dialogs->queueAnswer(ui::Answer::No);
    });
    csYsdh.clear();
}

}  // namespace
