// The stock-take window driven offscreen as the main window opens it: no partner box, a count
// entered by keyboard alone through the picker and the count editor, the save, the pending tab's
// audit, and the query tab's two views with "取消盘点之后的全部单据". Clock pinned to 2024-03-05,
// operator "admin" with every stock right.

#include "support/posting/docfixture.h"
#include "support/keyboard.h"

#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "docframe/forms/pendingtab.h"
#include "docframe/forms/querytab.h"
#include "masterdata/forms/masterdatawindows.h"
#include "platform/grid/currencyedit.h"
#include "platform/excel/workbookwriter.h"
#include "platform/grid/dbgrid.h"
#include "stockdocs/forms/kcpd.h"
#include "stockdocs/forms/kcpd_dialogs.h"
#include "stockdocs/forms/modidately.h"
#include "stockdocs/forms/stockdocswindows.h"
#include "stockdocs/stocktakecancel.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

// A key typed into a control (the window's key preview sees it first).
void press(QWidget* at, Qt::Key key, const QString& text = {})
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(at, &e);
}

class KcpdWindowTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        clearHandoverValues();
        registerMasterdataWindows();
        registerStockdocsWindows();
        csShdj = QStringLiteral("0");
        c().exec(QStringLiteral("update jxc_role set kcgl='11111111111111111111' where r_sn=?"), {adminRole});
        addGoods(QStringLiteral("G1"));
        c().exec(QStringLiteral("update jxc_goods set dw_name='个',g_name='扳手' where g_sn='G1'"));
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 10, 4.5}});
        EXPECT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
    }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        for (const char* w : {"TF_Kcpd", "TF_ModiDate"}) {
            if (const WindowFactory* f = findWindow(QString::fromLatin1(w)); f && f->release) f->release();
        }
        clearHandoverValues();
        csShdj.clear();
        DocTest::TearDown();
    }
    void onModal(const QString& name, const std::function<void(ui::Form*)>& script)
    {
        dialogs->onModal(name, [script](ui::Form* f) {
            f->activateWindow();
            QApplication::processEvents();
            script(f);
        });
    }
    void run(const std::function<void(TF_Kcpd*)>& script)
    {
        dialogs->onModal(QStringLiteral("TF_Kcpd"), [script](ui::Form* f) {
            f->resize(1024, 700);
            QApplication::processEvents();
            script(static_cast<TF_Kcpd*>(f));
        });
        openWindow(QStringLiteral("TF_Kcpd"), Keep::Kept);
    }
};

TEST_F(KcpdWindowTest, ACountIsKeyedSavedAuditedAndQueried)
{
    run([&](TF_Kcpd* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("库存盘点"));
        ASSERT_EQ(w->cxPage->count(), 3);
        EXPECT_EQ(w->cxPage->tabText(1), QStringLiteral("待审核盘点单"));
        EXPECT_FALSE(w->tPartner->isVisible());
        // The partner box's room stays empty: the number keeps beside its caption.
        QLabel* numberCaption = nullptr;
        for (QLabel* l : w->findChildren<QLabel*>()) {
            if (l->text() == QStringLiteral("单号")) numberCaption = l;
        }
        ASSERT_NE(numberCaption, nullptr);
        EXPECT_LT(w->jsn->geometry().left() - numberCaption->geometry().right(), 24);
        EXPECT_EQ(w->number(), QStringLiteral("PD24030510001"));

        // F2 opens the picker; F8 takes the focused goods into the count editor, which starts at
        // the stock; the count typed over it, F5 in the editor and F5 in the picker.
        onModal(QStringLiteral("TF_Kcpd_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Kcpd_Add*>(f);
            EXPECT_EQ(p->windowTitle(), QStringLiteral("盘点商品添加"));
            // The staged count shows no amount and no note.
            EXPECT_FALSE(p->stagedGrid->column(QStringLiteral("ts_zje"))->visible());
            EXPECT_FALSE(p->stagedGrid->column(QStringLiteral("t_ph"))->visible());
            ASSERT_GE(p->goodsGrid1->rowCount(), 1);
            p->goodsGrid1->locate(QStringLiteral("g_sn"), QStringLiteral("G1"));
            onModal(QStringLiteral("TF_Kcpd_Sele"), [](ui::Form* e) {
                auto* s = static_cast<TF_Kcpd_Sele*>(e);
                EXPECT_EQ(s->windowTitle(), QStringLiteral("盘点商品设置"));
                EXPECT_EQ(s->gkc->text(), QStringLiteral("10"));
                EXPECT_DOUBLE_EQ(s->tsl->value(), 10);
                press(s->tsl, Qt::Key_1, QStringLiteral("1"));
                press(s->tsl, Qt::Key_2, QStringLiteral("2"));
                press(s->tsl, Qt::Key_F5);
            });
            press(p->tkey, Qt::Key_F8);
            ASSERT_EQ(p->stagedGrid->rowCount(), 1);
            // The same goods again is refused.
            press(p->tkey, Qt::Key_F8);
            EXPECT_EQ(dialogs->lastText(), stockdocs::kCountDuplicateText);
            press(p->tkey, Qt::Key_F5);
        });
        press(w->btnAddOld, Qt::Key_F2);
        ASSERT_TRUE(w->hasLines());
        EXPECT_EQ(rows(QStringLiteral("select g_sn,pd_sl,kc_sl from jxc_kcpdsp")), QStringLiteral("G1:12:10"));
        // The line shows the goods' unit (its table holds none).
        EXPECT_EQ(w->cxGridView->value(0, QStringLiteral("dw_name")).toString(), QStringLiteral("个"));
        EXPECT_TRUE(w->tpdsl->text().startsWith(QStringLiteral("12")));
        EXPECT_TRUE(w->tkcsl->text().startsWith(QStringLiteral("10")));

        dialogs->queueAnswer(ui::Answer::Yes);
        press(w->tnote, Qt::Key_F5);
        EXPECT_EQ(w->number(), QStringLiteral("PD24030510002"));
        EXPECT_EQ(rows(QStringLiteral("select gl_djh,pd_sl,kc_sl,pd_status from jxc_kcpd")), QStringLiteral("PD24030510001:12:10:0"));

        // The pending tab audits it.
        w->cxPage->setCurrentIndex(1);
        docframe::PendingTab* pending = w->pendingTab();
        ASSERT_TRUE(pending->hasRows());
        // Its search finds stock takes by number alone, and says so.
        QStringList captions;
        for (const QLabel* l : pending->findChildren<QLabel*>()) captions << l->text();
        EXPECT_TRUE(captions.contains(QStringLiteral("单据编号："))) << captions.join(u'|').toStdString();
        EXPECT_FALSE(captions.contains(QStringLiteral("请输入单据相关信息进行查询：")));
        dialogs->queueAnswer(ui::Answer::Yes);
        pending->btn_CheckClick();
        EXPECT_FALSE(pending->hasRows());
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 12);

        // The query tab: two views; the bulk cancel only from the document view.
        w->cxPage->setCurrentIndex(2);
        docframe::QueryTab* q = w->queryTab;
        EXPECT_FALSE(q->radios[1]->isVisible());
        ASSERT_EQ(q->listGrid(docframe::QueryView::Documents)->rowCount(), 1);
        q->setView(docframe::QueryView::Lines);
        EXPECT_EQ(q->lDisp->text(), QStringLiteral("商品名称编号："));
        ASSERT_EQ(q->listGrid(docframe::QueryView::Lines)->rowCount(), 1);
        EXPECT_EQ(q->listGrid(docframe::QueryView::Lines)->value(0, QStringLiteral("cysl")).toString(), QStringLiteral("2"));
        // The gain at today's average is money: the footer shows it with the money decimals.
        EXPECT_EQ(q->listGrid(docframe::QueryView::Lines)->footerText(QStringLiteral("ykje")), QStringLiteral("9.00"));
        w->btnUnChkAllClick();
        EXPECT_EQ(dialogs->lastText(), stockdocs::kCancelOnlyInDocumentViewText);
        q->setView(docframe::QueryView::Documents);
        EXPECT_EQ(q->lDisp->text(), QStringLiteral("单据编号信息："));
        q->listGrid(docframe::QueryView::Documents)->setFocusedRow(0);
        QApplication::processEvents();
        ASSERT_EQ(q->detailGrid(docframe::QueryView::Documents)->rowCount(), 1);
        EXPECT_EQ(q->detailGrid(docframe::QueryView::Documents)->footerText(QStringLiteral("ykje")), QStringLiteral("9.00"));
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnUnChkAllClick();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("取消审核完成，共0个单据，\r\n\r\n取消审核 0 个单据。"));
        EXPECT_TRUE(dlgFlag2.isEmpty());
        w->cxPage->setCurrentIndex(0);
    });
}

// The pending list sums the counts, the stock and the difference; the lines below show the gain
// or loss at today's average as money to everyone, and the colour only with cs_ys.
TEST_F(KcpdWindowTest, ThePendingListsSumTheCountsAndShowTheGainAtTodaysAverage)
{
    writeStockTake(QStringLiteral("PD24030510001"), QStringLiteral("2024-03-05"), {{QStringLiteral("G1"), 12, 10}});
    for (const char* ys : {"0", "1"}) {
        csYs = QString::fromLatin1(ys);
        run([&](TF_Kcpd* w) {
            w->cxPage->setCurrentIndex(1);
            docframe::PendingTab* pending = w->pendingTab();
            ASSERT_TRUE(pending->hasRows());
            grid::DBGrid* list = pending->cxGrid2View;
            QStringList shown;
            for (const QString& f : list->shownFields()) shown << f + u'=' + list->column(f)->caption();
            EXPECT_EQ(shown.join(u','), QStringLiteral("gl_djh=单据号,pd_rq=盘点日期,pd_sl=盘点数量,kc_sl=库存数量,cysl=差异数量,a_name=操作员,"
                                                       "pd_note=备注"));
            EXPECT_EQ(list->footerText(QStringLiteral("gl_djh")), QStringLiteral("记录数：1"));
            EXPECT_EQ(list->footerText(QStringLiteral("cysl")), QStringLiteral("2.00"));
            grid::DBGrid* lines = pending->cxGrid3View;
            ASSERT_EQ(lines->rowCount(), 1);
            EXPECT_EQ(lines->footerText(QStringLiteral("ykje")), QStringLiteral("9.00"));
            EXPECT_EQ(lines->footerText(QStringLiteral("pd_sl")), QStringLiteral("12.00"));
            EXPECT_TRUE(lines->column(QStringLiteral("g_pjjj"))->visible());
            EXPECT_FALSE(lines->column(QStringLiteral("id"))->visible());
            EXPECT_EQ(lines->column(QStringLiteral("color_name"))->visible(), csYs == u"1");
            w->cxPage->setCurrentIndex(0);
        });
        if (const WindowFactory* f = findWindow(QStringLiteral("TF_Kcpd")); f && f->release) f->release();
    }
    csYs.clear();
}

// "更改日期" of a pending stock take: TF_ModiDate shows its number, date and note without a
// partner; a cancel changes nothing, a new date gives the number of that day to the header and its
// lines with the note as typed.
TEST_F(KcpdWindowTest, ThePendingTabsDateChangeRenumbersTheStockTake)
{
    writeStockTake(QStringLiteral("PD24030510001"), QStringLiteral("2024-03-05"), {{QStringLiteral("G1"), 12, 10}});
    c().exec(QStringLiteral("update jxc_kcpd set pd_note='月末'"));
    run([&](TF_Kcpd* w) {
        w->cxPage->setCurrentIndex(1);
        docframe::PendingTab* pending = w->pendingTab();
        ASSERT_TRUE(pending->hasRows());
        onModal(QStringLiteral("TF_ModiDate"), [](ui::Form* f) { static_cast<TF_ModiDate*>(f)->btnExit->click(); });
        pending->btn_DateClick();
        EXPECT_EQ(pending->currentNumber(), QStringLiteral("PD24030510001"));
        onModal(QStringLiteral("TF_ModiDate"), [](ui::Form* f) {
            auto* d = static_cast<TF_ModiDate*>(f);
            EXPECT_EQ(d->gldjh->text(), QStringLiteral("PD24030510001"));
            EXPECT_EQ(d->dateText(), QStringLiteral("2024-03-05"));
            EXPECT_EQ(d->note(), QStringLiteral("月末"));
            EXPECT_FALSE(d->comGhs->isVisible());
            d->dateCg->setDate(QDate(2024, 3, 4));
            d->dateCgExit();
            d->tnote->setText(QStringLiteral("改期"));
            d->btnSaveClick();
        });
        pending->btn_DateClick();
        EXPECT_EQ(pending->currentNumber(), QStringLiteral("PD24030410001"));
        w->cxPage->setCurrentIndex(0);
    });
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,pd_rq,pd_note,pd_status from jxc_kcpd")), QStringLiteral("PD24030410001:2024-03-04:改期:0"));
    EXPECT_EQ(rows(QStringLiteral("select distinct gl_djh from jxc_kcpdsp")), QStringLiteral("PD24030410001"));
}

// "确定" (F5) with nothing staged does nothing: the picker stays open and no line is made; with a
// goods item staged it confirms and closes.
TEST_F(KcpdWindowTest, ThePickerConfirmedWithNothingStagedStaysOpen)
{
    run([&](TF_Kcpd* w) {
        onModal(QStringLiteral("TF_Kcpd_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Kcpd_Add*>(f);
            ASSERT_EQ(p->stagedGrid->rowCount(), 0);
            press(p->tkey, Qt::Key_F5);
            EXPECT_NE(p->result(), QDialog::Accepted);
            p->btnOKClick();
            EXPECT_NE(p->result(), QDialog::Accepted);
            p->goodsGrid1->locate(QStringLiteral("g_sn"), QStringLiteral("G1"));
            onModal(QStringLiteral("TF_Kcpd_Sele"), [](ui::Form* e) { press(static_cast<TF_Kcpd_Sele*>(e)->tsl, Qt::Key_F5); });
            press(p->tkey, Qt::Key_F8);
            ASSERT_EQ(p->stagedGrid->rowCount(), 1);
            // The staged line leads with its goods code, the line count under it; both the book
            // stock and the count are totalled.
            EXPECT_EQ(p->stagedGrid->shownFields().value(0), QStringLiteral("g_sn"));
            EXPECT_EQ(p->stagedGrid->value(0, QStringLiteral("g_sn")).toString(), QStringLiteral("G1"));
            EXPECT_EQ(p->stagedGrid->footerText(QStringLiteral("g_sn")), QStringLiteral("记录数：1"));
            EXPECT_EQ(p->stagedGrid->footerText(QStringLiteral("ts_dj")), QStringLiteral("10.00"));
            EXPECT_EQ(p->stagedGrid->footerText(QStringLiteral("ts_sl")), QStringLiteral("10.00"));
            press(p->tkey, Qt::Key_F5);
            EXPECT_EQ(p->result(), QDialog::Accepted);
        });
        press(w->btnAddOld, Qt::Key_F2);
        EXPECT_EQ(rows(QStringLiteral("select g_sn,pd_sl,kc_sl from jxc_kcpdsp")), QStringLiteral("G1:10:10"));
        dialogs->queueAnswer(ui::Answer::No);
    });
}

// On a 1024-wide screen the staged lines' captions show whole.
TEST_F(KcpdWindowTest, ThePickersStagedCaptionsFitANarrowScreen)
{
    run([&](TF_Kcpd* w) {
        onModal(QStringLiteral("TF_Kcpd_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Kcpd_Add*>(f);
            p->resize(1024, 660);
            QApplication::processEvents();
            QTableView* v = p->stagedGrid->view();
            for (int i = 0; i < p->stagedGrid->columnCount(); ++i) {
                const grid::Column* c = p->stagedGrid->columnAt(i);
                if (!c->visible()) continue;
                EXPECT_GE(v->horizontalHeader()->sectionSize(i), v->fontMetrics().horizontalAdvance(c->caption()) + 6)
                    << c->caption().toStdString();
            }
            p->btnCancelClick();
        });
        press(w->btnAddOld, Qt::Key_F2);
    });
}

// The search box keeps the focus while a count is keyed: Down and Up there choose the goods F8
// takes.
TEST_F(KcpdWindowTest, TheArrowsInThePickersSearchChooseTheGoods)
{
    addGoods(QStringLiteral("G12"));
    run([&](TF_Kcpd* w) {
        onModal(QStringLiteral("TF_Kcpd_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Kcpd_Add*>(f);
            p->tkey->setFocus();
            p->tkey->setText(QStringLiteral("G1"));
            press(p->tkey, Qt::Key_Return);
            ASSERT_EQ(p->goodsGrid1->rowCount(), 2);
            p->goodsGrid1->locate(QStringLiteral("g_sn"), QStringLiteral("G1"));
            const int g1 = p->goodsGrid1->focusedRow();
            press(p->tkey, Qt::Key_Down);
            EXPECT_EQ(p->goodsGrid1->focusedRow(), 1 - g1);
            press(p->tkey, Qt::Key_Down);
            EXPECT_EQ(p->goodsGrid1->focusedRow(), 1);
            press(p->tkey, Qt::Key_Up);
            press(p->tkey, Qt::Key_Up);
            EXPECT_EQ(p->goodsGrid1->focusedRow(), 0);
            EXPECT_EQ(QApplication::focusWidget(), p->tkey);
            const QString chosen = p->goodsGrid1->value(0, QStringLiteral("g_sn")).toString();
            onModal(QStringLiteral("TF_Kcpd_Sele"), [](ui::Form* e) { press(static_cast<TF_Kcpd_Sele*>(e)->tsl, Qt::Key_F5); });
            press(p->tkey, Qt::Key_F8);
            EXPECT_EQ(rows(QStringLiteral("select g_sn from jxc_tempspxf where a_name='admin'")), chosen);
            dialogs->queueAnswer(ui::Answer::No);
            press(p->tkey, Qt::Key_Escape);
        });
        press(w->btnAddOld, Qt::Key_F2);
    });
}

// The import by keys: F2 reads the workbook, Enter on 下一步 shows the verdicts, F5 imports into
// the entry. Its step one says in red that goods are found by code alone; step two is captioned
// for data; the longest verdict fits its column.
TEST_F(KcpdWindowTest, TheImportReadsChecksAndImportsByKeys)
{
    excel::TableData t;
    t.headers = {QStringLiteral("盘点数量"), QStringLiteral("商品编号")};
    t.rows = {{7, QStringLiteral("G1")}, {QStringLiteral("x"), QStringLiteral("G1")}, {2, QStringLiteral("NOPE")}};
    const QString path = dir->file(QStringLiteral("counts.xlsx"));
    excel::writeXlsx(path, t);
    c().exec(QStringLiteral("update jxc_goods set g_sj=1280 where g_sn='G1'"));
    test::useSkin("TheAsphaltWorld");
    run([&](TF_Kcpd* w) {
        onModal(QStringLiteral("TF_Kcpd_Import"), [&](ui::Form* f) {
            auto* im = static_cast<TF_Kcpd_Import*>(f);
            auto* note = im->gbFirst->findChild<QLabel*>(QStringLiteral("lCodeNote"));
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->text(), QStringLiteral("注：只能导入商品编号准确的信息"));
            EXPECT_TRUE(note->isVisible());
            // The note and the instructions' caption in the skin's attention colour, the steps not.
            QColor caption, step;
            for (QLabel* l : im->gbFirst->findChildren<QLabel*>()) {
                if (l->text() == QStringLiteral("操作说明：")) caption = l->palette().color(QPalette::WindowText);
                if (l->text() == QStringLiteral("否则，会导致导入操作失败。")) step = l->palette().color(QPalette::WindowText);
            }
            EXPECT_EQ(caption, note->palette().color(QPalette::WindowText));
            EXPECT_NE(caption, step);
            dialogs->queueFile(path);
            press(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_F2);
            ASSERT_TRUE(im->btnNext->isEnabled());
            ASSERT_EQ(QApplication::focusWidget(), im->btnNext);
            press(im->btnNext, Qt::Key_Return);
            EXPECT_EQ(im->gbSecond->title(), QStringLiteral("选择要导入的 数据"));
            ASSERT_EQ(im->cxGrid->rowCount(), 3);
            // The goods stands on the good row above, but the row's own fault is its count.
            EXPECT_EQ(im->cxGrid->value(1, QStringLiteral("ts_note")).toString(), stockdocs::kCountNotNumberText);
            // The goods' price and the count read as money (its places and groups; this set has no
            // currency sign) and quantity do everywhere, on the right.
            EXPECT_EQ(im->cxGrid->displayText(0, QStringLiteral("ts_dj")), QStringLiteral("1,280.00"));
            EXPECT_EQ(im->cxGrid->displayText(0, QStringLiteral("ts_sl")), QStringLiteral("7.00"));
            EXPECT_EQ(im->cxGrid->displayText(2, QStringLiteral("ts_dj")), QStringLiteral("0.00"));
            for (const char* f : {"ts_dj", "ts_sl"})
                EXPECT_EQ(im->cxGrid->column(QString::fromLatin1(f))->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight) << f;
            QTableView* v = im->cxGrid->view();
            const int col = im->cxGrid->shownFields().indexOf(QStringLiteral("ts_note"));
            ASSERT_GE(col, 0);
            for (const QString& verdict : {stockdocs::kCountGoodsUnknownText, stockdocs::kCountNotNumberText})
                EXPECT_LE(v->fontMetrics().horizontalAdvance(verdict) + 8, v->columnWidth(col)) << verdict.toStdString();
            press(QApplication::focusWidget(), Qt::Key_F5);
        });
        w->btnInOutClick();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入1条\r\n\r\n失败2条"));
        EXPECT_EQ(rows(QStringLiteral("select g_sn,pd_sl,kc_sl from jxc_kcpdsp")), QStringLiteral("G1:7:10"));
        EXPECT_EQ(w->cxGridView->value(0, QStringLiteral("dw_name")).toString(), QStringLiteral("个"));
        dialogs->queueAnswer(ui::Answer::No);
    });
    qApp->setStyleSheet({});
}

// JXC_SCREENSHOT_DIR set: the three tabs, the picker, the editor and the import, at two sizes, in
// a light and a dark skin, for a person to look at.
TEST_F(KcpdWindowTest, Screenshots)
{
    const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
    if (shots.isEmpty()) GTEST_SKIP() << "JXC_SCREENSHOT_DIR not set";
    writeStockTake(QStringLiteral("PD24030410001"), QStringLiteral("2024-03-04"), {{QStringLiteral("G1"), 9, 10}});
    excel::TableData t;
    t.headers = {QStringLiteral("盘点数量"), QStringLiteral("商品编号")};
    t.rows = {{7, QStringLiteral("G1")}, {QStringLiteral("x"), QStringLiteral("G1")}, {2, QStringLiteral("NOPE")}};
    const QString sheet = dir->file(QStringLiteral("counts.xlsx"));
    excel::writeXlsx(sheet, t);
    run([&](TF_Kcpd* w) {
        c().exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values (?,'G1',12,10,'admin')"), {w->number()});
        w->openGridViewData(w->number());
        w->updateBottomJe();
        for (const char* skin : {"iMaginary", "TheAsphaltWorld"}) {
            test::useSkin(skin);
            for (const QSize size : {QSize(1366, 740), QSize(1024, 740)}) {
                const QString tail = QStringLiteral("%1_%2.png").arg(QLatin1String(skin)).arg(size.width());
                w->resize(size);
                for (int tab = 0; tab < 3; ++tab) {
                    w->cxPage->setCurrentIndex(tab);
                    QApplication::processEvents();
                    w->grab().save(shots + QStringLiteral("/kcpd_tab%1_").arg(tab) + tail);
                }
                w->cxPage->setCurrentIndex(0);
                onModal(QStringLiteral("TF_Kcpd_Add"), [&](ui::Form* f) {
                    QApplication::processEvents();
                    f->grab().save(shots + QStringLiteral("/kcpd_add_") + tail);
                    auto* p = static_cast<TF_Kcpd_Add*>(f);
                    onModal(QStringLiteral("TF_Kcpd_Sele"), [&](ui::Form* e) {
                        QApplication::processEvents();
                        e->grab().save(shots + QStringLiteral("/kcpd_sele_") + tail);
                    });
                    p->goodsGrid1->locate(QStringLiteral("g_sn"), QStringLiteral("G1"));
                    c().exec(QStringLiteral("delete from jxc_kcpdsp where a_name='admin' and gl_djh<>'PD24030410001'"));
                    p->btnSeleClick();
                    f->close();
                });
                w->btnAddOldClick();
                onModal(QStringLiteral("TF_Kcpd_Import"), [&](ui::Form* f) {
                    QApplication::processEvents();
                    f->grab().save(shots + QStringLiteral("/kcpd_import_") + tail);
                    auto* im = static_cast<TF_Kcpd_Import*>(f);
                    dialogs->queueFile(sheet);
                    im->btnOpenClick();
                    im->btnNext3Click();
                    QApplication::processEvents();
                    f->grab().save(shots + QStringLiteral("/kcpd_import2_") + tail);
                    f->close();
                });
                w->btnInOutClick();
            }
        }
        qApp->setStyleSheet({});
        dialogs->queueAnswer(ui::Answer::No);
    });
}

}  // namespace
}  // namespace jxc::test
