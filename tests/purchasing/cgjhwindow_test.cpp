// The purchase receipt window driven offscreen as an operator with a scanner and a keyboard
// would: scans typed into the barcode box with Enter, F2/F5/F9/Esc, the supplier box with its
// panel, the picker and the line editor. Clock pinned to 2024-03-05, operator "admin".

#include "purchasing/cgjhwindowfixture.h"

#include "core/datamodule.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "docframe/forms/laterdate.h"
#include "masterdata/forms/masterdatawindows.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"
#include "platform/db/query.h"
#include "purchasing/forms/cgjh.h"
#include "purchasing/forms/cgjh_add.h"
#include "purchasing/forms/cgjh_sele.h"
#include "purchasing/forms/purchasingwindows.h"
#include "docframe/forms/pendingtab.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"

#include <QCoreApplication>
#include <QDir>
#include <QPrinter>

#include <QApplication>
#include <QCheckBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>

#include <gtest/gtest.h>

using namespace jxc;

namespace {

using test::CgjhWindowTest;
using test::clickCalendarDay;
using test::press;
using test::pressUntil;
using test::pressWith;
using test::scan;
using test::typeHere;
using test::typeInto;

TEST_F(CgjhWindowTest, AReceiptIsScannedAndSavedByKeysAlone)
{
    csBarcode = QStringLiteral("1");
    run([&](TF_Cgjh* w) {
        EXPECT_EQ(w->number(), QStringLiteral("CJ24030510001"));
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("供货商S1"));
        EXPECT_EQ(QApplication::focusWidget(), w->tSptm);
        scan(QStringLiteral("6901"));
        scan(QStringLiteral("6901"));
        scan(QStringLiteral("6902"));
        // A scan's Enter adds the line and presses no button.
        EXPECT_TRUE(dialogs->shown.empty());
        EXPECT_EQ(QApplication::focusWidget(), w->tSptm);
        EXPECT_TRUE(w->tSptm->text().isEmpty());
        EXPECT_EQ(w->cxGridView->rowCount(), 2);
        EXPECT_EQ(w->cxGridView->footerText(QStringLiteral("jh_zje")), QStringLiteral("28.46"));
        EXPECT_TRUE(w->btnModi->isVisible());
        // Paid follows the payable with cs_cgje "0".
        EXPECT_DOUBLE_EQ(w->tyfje->value(), 28.46);
        EXPECT_DOUBLE_EQ(w->tsfje->value(), 28.46);
        dialogs->queueAnswer(ui::Answer::Yes);
        press(Qt::Key_F5);
        EXPECT_EQ(shown(), QStringList{purchasing::receiptKind().confirmPending});
        // Reset for the next receipt, the focus back in the barcode box.
        EXPECT_EQ(w->number(), QStringLiteral("CJ24030510002"));
        EXPECT_EQ(w->cxGridView->rowCount(), 0);
        EXPECT_EQ(QApplication::focusWidget(), w->tSptm);
        EXPECT_TRUE(w->btnOK->isEnabled());
    });
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select j_yfje from jxc_jhd where gl_djh='CJ24030510001'")), 28.46);
    EXPECT_EQ(lines(QStringLiteral("CJ24030510001")),
              (QStringList{QStringLiteral("G1 个 2x12.5=25 zsl2"), QStringLiteral("G2 只 1x3.46=3.46 zsl1")}));
}

TEST_F(CgjhWindowTest, AnUnknownBarcodeSaysSoAndAddsNothing)
{
    run([&](TF_Cgjh* w) {
        scan(QStringLiteral("nope"));
        EXPECT_EQ(shown(), QStringList{purchasing::kBarcodeNotFound});
        EXPECT_EQ(w->cxGridView->rowCount(), 0);
        EXPECT_EQ(QApplication::focusWidget(), w->tSptm);
        // Saving nothing is refused, and 保存(F5) stays usable.
        press(Qt::Key_F5);
        EXPECT_EQ(dialogs->lastText(), docframe::kNoLinesText);
        EXPECT_TRUE(w->btnOK->isEnabled());
    });
}

TEST_F(CgjhWindowTest, TheSupplierIsChosenByTypingArrowsAndF5)
{
    run([&](TF_Cgjh* w) {
        w->tPartner->selectAll();
        typeInto(w->tPartner, QStringLiteral("555"));
        ASSERT_TRUE(w->RzPanelPartner->isVisible());
        EXPECT_EQ(w->partnerGrid->rowCount(), 1);  // by phone number
        press(Qt::Key_F5);
        EXPECT_FALSE(w->RzPanelPartner->isVisible());
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("东方五金"));
        EXPECT_EQ(curGhsSn, QStringLiteral("S2"));
        // The whole list, the arrows move the row, Esc closes only the panel.
        w->tPartner->clear();
        typeInto(w->tPartner, QStringLiteral("供"));
        ASSERT_TRUE(w->RzPanelPartner->isVisible());
        press(Qt::Key_Escape);
        EXPECT_FALSE(w->RzPanelPartner->isVisible());
        EXPECT_TRUE(w->isVisible());
        // A name typed but not chosen keeps the chosen code; an empty box is refused at save.
        w->tSptm->setFocus();
        scan(QStringLiteral("6901"));
        w->tPartner->clear();
        dialogs->queueAnswer(ui::Answer::Yes);
        press(Qt::Key_F5);
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("请选择供货商！"));
        EXPECT_TRUE(w->btnOK->isEnabled());
        dialogs->answers.clear();
        dialogs->queueAnswer(ui::Answer::No);  // closing: the drafts go
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp")), 0);
}

TEST_F(CgjhWindowTest, DraftsLeftOpenAreShownAgainAndClosingAsksAboutThem)
{
    run([&](TF_Cgjh* w) {
        scan(QStringLiteral("6901"));
        dialogs->queueAnswer(ui::Answer::Cancel);
        press(Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());  // Cancel keeps the window
        EXPECT_EQ(dialogs->lastText(), docframe::kUnsavedQuestion);
        // Yes saves, here declined at the confirmation: the window closes and the draft stays.
        dialogs->queueAnswer(ui::Answer::Yes);
        dialogs->queueAnswer(ui::Answer::No);
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd")), 0);
    run([&](TF_Cgjh* w) {
        EXPECT_EQ(w->number(), QStringLiteral("CJ24030510001"));
        EXPECT_EQ(w->cxGridView->rowCount(), 1);
        EXPECT_DOUBLE_EQ(w->tyfje->value(), 12.5);
        dialogs->queueAnswer(ui::Answer::No);
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp")), 0);
}

// The set replaced under an open receipt (a restore): the window closes asking nothing, for its
// lines were of the set as it was; the drafts of the set there now are neither saved nor deleted.
TEST_F(CgjhWindowTest, OverAReplacedSetTheWindowClosesWithoutAskingAndTouchesNoDraft)
{
    run([&](TF_Cgjh* w) {
        scan(QStringLiteral("6901"));
        dialogs->shown.clear();
        EXPECT_TRUE(ui::Form::closeOverReplacedData());
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(dialogs->shown.empty());
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd")), 0);
}

TEST_F(CgjhWindowTest, TheGridsCellsAndTheLineEditorChangeALine)
{
    run([&](TF_Cgjh* w) {
        scan(QStringLiteral("6901"));
        w->cxGridView->setFocusedRow(0);
        ASSERT_TRUE(w->cxGridView->setCellValue(0, QStringLiteral("jh_sl"), QStringLiteral("4")));
        QApplication::processEvents();
        EXPECT_EQ(lines(w->number()), QStringList{QStringLiteral("G1 个 4x12.5=50 zsl4")});
        EXPECT_DOUBLE_EQ(w->tyfje->value(), 50.0);
        // The editor: quantity 3 and a typed total of 100 make the price 33.33.
        onModal(QStringLiteral("TF_Cgjh_Sele"), [](ui::Form* f) {
            auto* e = static_cast<TF_Cgjh_Sele*>(f);
            EXPECT_EQ(QApplication::focusWidget(), e->tsl);
            // The goods' earlier receipts: price, quantity and amount stand right, decimals in line.
            for (const char* col : {"jh_dj", "jh_sl", "jh_zje"})
                EXPECT_TRUE(e->cxGridView->column(QString::fromLatin1(col))->alignment() & Qt::AlignRight) << col;
            e->tsl->selectAll();
            typeInto(e->tsl, QStringLiteral("-3"));  // the minus sign is swallowed
            EXPECT_EQ(e->tsl->text(), QStringLiteral("3"));
            e->tzje->selectAll();
            typeInto(e->tzje, QStringLiteral("100"));
            press(Qt::Key_F5);
        });
        w->cxGridView->view()->setFocus();
        w->btnModiClick();
        EXPECT_EQ(lines(w->number()), QStringList{QStringLiteral("G1 个 3x33.33=100 zsl3")});
        EXPECT_DOUBLE_EQ(w->tyfje->value(), 100.0);
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnDelClick();
        EXPECT_EQ(w->cxGridView->rowCount(), 0);
        EXPECT_FALSE(w->btnModi->isVisible());
    });
}

// The picker leads the clerk through its three steps, each named just left of its control, and says
// what to do with goods the catalogue lacks beside "添加新商品".
TEST_F(CgjhWindowTest, ThePickerNamesItsStepsAndWhatTheNewGoodsButtonIsFor)
{
    run([&](TF_Cgjh* w) {
        onModal(QStringLiteral("TF_Cgjh_Add"), [](ui::Form* f) {
            auto* p = static_cast<TF_Cgjh_Add*>(f);
            QApplication::processEvents();
            auto labelLeftOf = [p](const QString& text, QWidget* control) {
                for (QLabel* l : p->findChildren<QLabel*>()) {
                    if (l->text() != text) continue;
                    const QRect a(l->mapTo(p, QPoint(0, 0)), l->size());
                    const QRect b(control->mapTo(p, QPoint(0, 0)), control->size());
                    return a.right() <= b.left() && a.top() < b.bottom() && b.top() < a.bottom();
                }
                return false;
            };
            EXPECT_TRUE(labelLeftOf(QStringLiteral("步骤一："), p->lSearch));
            EXPECT_TRUE(labelLeftOf(QStringLiteral("步骤二："), p->btnSele));
            EXPECT_TRUE(labelLeftOf(QStringLiteral("步骤三："), p->btnOK));
            EXPECT_TRUE(labelLeftOf(QStringLiteral("如果是新的商品项目,即商品名称不在列表中,请点"), p->btnAdd));
            // With them the picker still fits a 1024 wide screen, every button whole.
            EXPECT_LE(p->minimumSizeHint().width(), 1024);
            p->resize(1024, 700);
            QApplication::processEvents();
            for (QWidget* b : std::initializer_list<QWidget*>{p->btnAdd, p->btnSele, p->btnModi, p->btnDel, p->btnOK, p->btnCancel}) {
                const QRect r(b->mapTo(p, QPoint(0, 0)), b->size());
                EXPECT_TRUE(p->rect().contains(r)) << b->objectName().toStdString() << " " << b->property("text").toString().toStdString();
                EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry())) << b->property("text").toString().toStdString();
                EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->property("text").toString().toStdString();
            }
            QStringList texts;
            for (QLabel* l : p->findChildren<QLabel*>()) texts << l->text();
            EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("请输入商品编号或名称查询商品,双击列表或按回车键可以选择商品")))
                << texts.join(u'|').toStdString();
        });
        w->btnAddOldClick();
    });
}

// 添加新商品 sits on the line under 加入所选商品: Tab reaches them as the clerk reads them, step two
// first, and Shift+Tab goes back the same way.
TEST_F(CgjhWindowTest, ThePickersTabFollowsItsButtonsOnTheScreen)
{
    run([&](TF_Cgjh* w) {
        onModal(QStringLiteral("TF_Cgjh_Add"), [](ui::Form* f) {
            auto* p = static_cast<TF_Cgjh_Add*>(f);
            QApplication::processEvents();
            ASSERT_TRUE(p->btnAdd->isVisible());
            ASSERT_GE(p->btnAdd->mapTo(p, QPoint(0, 0)).y(), p->btnSele->mapTo(p, QPoint(0, 0)).y() + p->btnSele->height());
            p->tkey->setFocus();
            QList<QWidget*> reached;
            for (int i = 0; i < 4; ++i) {
                press(Qt::Key_Tab);
                reached << QApplication::focusWidget();
            }
            EXPECT_EQ(reached, (QList<QWidget*>{p->tDefaultQty, p->chkPartner, p->btnSele, p->btnAdd}));
            pressWith(Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), p->btnSele);
            pressWith(Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), p->chkPartner);
            press(Qt::Key_Escape);
        });
        w->btnAddOldClick();
    });
}

TEST_F(CgjhWindowTest, ThePickerStagesByKeysAndItsEditorProposesTheLastQuantity)
{
    run([&](TF_Cgjh* w) {
        onModal(QStringLiteral("TF_Cgjh_Add"), [this](ui::Form* f) {
            auto* p = static_cast<TF_Cgjh_Add*>(f);
            EXPECT_EQ(QApplication::focusWidget(), p->tkey);
            EXPECT_EQ(p->goodsGrid1->rowCount(), 3);
            typeInto(p->tkey, QStringLiteral("g2"));
            EXPECT_EQ(p->goodsGrid1->rowCount(), 1);
            // Enter goes to the list, Enter there opens the editor for the one goods.
            press(Qt::Key_Return);
            onModal(QStringLiteral("TF_Cgjh_Sele"), [](ui::Form* f) {
                auto* e = static_cast<TF_Cgjh_Sele*>(f);
                e->tsl->selectAll();
                typeInto(e->tsl, QStringLiteral("5"));
                press(Qt::Key_F5);
            });
            press(Qt::Key_Return);
            EXPECT_EQ(p->stagedGrid->rowCount(), 1);
            // Two goods with the default quantity 2; G2 is staged already: one question, No.
            p->tkey->clear();
            p->hcjSx();
            p->tDefaultQty->setValue(2);
            p->goodsGrid1->clearSelection();
            for (int r = 0; r < p->goodsGrid1->rowCount(); ++r) p->goodsGrid1->selectRow(r);
            dialogs->queueAnswer(ui::Answer::No);
            p->btnSeleClick();
            EXPECT_EQ(dialogs->lastText(), docframe::kDuplicateQuestion);
            EXPECT_EQ(p->stagedGrid->rowCount(), 3);
            // The add mode proposes the quantity last left in the editor.
            onModal(QStringLiteral("TF_Cgjh_Sele"), [](ui::Form* f) {
                EXPECT_DOUBLE_EQ(static_cast<TF_Cgjh_Sele*>(f)->tsl->value(), 5.0);
                press(Qt::Key_F5);
            });
            p->goodsGrid1->clearSelection();
            p->goodsGrid1->locate(QStringLiteral("g_sn"), QStringLiteral("G3"));
            dialogs->queueAnswer(ui::Answer::Yes);
            p->btnSeleClick();
            EXPECT_EQ(p->stagedGrid->rowCount(), 4);
            // A staged row's quantity and price are corrected in place and written at once.
            p->stagedGrid->setFocusedRow(0);
            const qint64 staged = p->currentStagedId();
            EXPECT_TRUE(p->stagedGrid->setCellValue(0, QStringLiteral("ts_sl"), QStringLiteral("7")));
            EXPECT_TRUE(p->stagedGrid->setCellValue(0, QStringLiteral("ts_dj"), QStringLiteral("3")));
            EXPECT_EQ(rows(QStringLiteral("select ts_sl,ts_dj from jxc_tempspxf where id=?"), {staged}), QStringLiteral("7:3"));
            EXPECT_FALSE(p->stagedGrid->setCellValue(0, QStringLiteral("ts_zje"), QStringLiteral("1")));
            p->activateWindow();
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), p->tkey);
            press(Qt::Key_F5);
            EXPECT_EQ(p->stagedGrid->rowCount(), 0);
        });
        press(Qt::Key_F2);
        EXPECT_EQ(w->cxGridView->rowCount(), 4);
        w->activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w->tSptm);
        dialogs->queueAnswer(ui::Answer::No);
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
}

// The arrow down from the picker's search box goes into the list at its first goods, as Enter
// does, and on down the list: it did nothing there, and the Enter that followed found no goods.
TEST_F(CgjhWindowTest, ThePickersArrowDownGoesFromTheSearchIntoTheList)
{
    run([&](TF_Cgjh* w) {
        onModal(QStringLiteral("TF_Cgjh_Add"), [this](ui::Form* f) {
            auto* p = static_cast<TF_Cgjh_Add*>(f);
            ASSERT_EQ(QApplication::focusWidget(), p->tkey);
            ASSERT_GE(p->goodsGrid1->rowCount(), 2);
            press(Qt::Key_Down);
            EXPECT_EQ(QApplication::focusWidget(), p->goodsGrid1->view());
            EXPECT_EQ(p->goodsGrid1->focusedRow(), 0);
            press(Qt::Key_Down);
            EXPECT_EQ(p->goodsGrid1->focusedRow(), 1);
            const QString second = p->goodsGrid1->value(1, QStringLiteral("g_sn")).toString();
            onModal(QStringLiteral("TF_Cgjh_Sele"), [](ui::Form*) { press(Qt::Key_F5); });
            press(Qt::Key_Return);
            ASSERT_EQ(p->stagedGrid->rowCount(), 1);
            EXPECT_EQ(p->stagedGrid->value(0, QStringLiteral("g_name")).toString(),
                      p->goodsGrid1->value(1, QStringLiteral("g_name")).toString())
                << second.toStdString();
            p->activateWindow();
            QApplication::processEvents();
            press(Qt::Key_F5);
        });
        press(Qt::Key_F2);
        EXPECT_EQ(w->cxGridView->rowCount(), 1);
        dialogs->queueAnswer(ui::Answer::No);
    });
}

// Over 50,000 goods the picker reads a screenful, not the catalogue, and everything still works
// as over three: the search and the class narrow the list in the database (letters in either
// case, % and _ as themselves), Enter goes from the box to the list and from there to the editor,
// F8 stages the selection, the end of the list is read when it is scrolled to, and F5 hands the
// staged lines to the receipt.
TEST_F(CgjhWindowTest, ThePickerOver50000GoodsReadsOnDemandAndKeepsItsKeys)
{
    c().exec(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) values "
                            "('1001','批量类别','PLLB',3,1,3)"));
    // P100000 to P149999 after G2, G1 and G3 in the list's order (g_cgpl desc, g_sn).
    c().exec(QStringLiteral(
        "with recursive n(i) as (select 100000 union all select i+1 from n where i<149999) "
        "insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,dw_name,gc_sn,g_cgpl,g_jy,g_kc,g_jj) "
        "select 'P'||cast(i as varchar(8)),'批量商品'||cast(i as varchar(8)),'PLSP'||cast(i as varchar(8)),"
        "'TM'||cast(i as varchar(8)),'个','1001',0,0,0,1 from n"));
    run([&](TF_Cgjh* w) {
        onModal(QStringLiteral("TF_Cgjh_Add"), [this](ui::Form* f) {
            auto* p = static_cast<TF_Cgjh_Add*>(f);
            db::Query* list = p->goodsGrid1->query();
            ASSERT_EQ(p->goodsGrid1->rowCount(), 50003);
            ASSERT_TRUE(list->isOnDemand());
            EXPECT_LE(list->blocksRead(), 2);
            EXPECT_EQ(p->goodsGrid1->footerText(QStringLiteral("g_name")), QStringLiteral("50003"));
            EXPECT_EQ(p->goodsGrid1->value(3, QStringLiteral("g_name")).toString(), QStringLiteral("批量商品100000"));
            // Scrolled to the end: the last rows are read, not those between.
            p->goodsGrid1->setFocusedRow(50002);
            EXPECT_EQ(p->goodsGrid1->value(50002, QStringLiteral("g_name")).toString(), QStringLiteral("批量商品149999"));
            EXPECT_LE(list->blocksRead(), 4);

            typeInto(p->tkey, QStringLiteral("p14999"));
            ASSERT_EQ(p->goodsGrid1->rowCount(), 10);
            EXPECT_EQ(p->goodsGrid1->value(0, QStringLiteral("g_sn")).toString(), QStringLiteral("P149990"));
            p->tkey->setText(QStringLiteral("TM12345_"));
            p->hcjSx();
            EXPECT_EQ(p->goodsGrid1->rowCount(), 0);
            p->tkey->clear();
            typeInto(p->tkey, QStringLiteral("批量商品12345"));
            EXPECT_EQ(p->goodsGrid1->rowCount(), 10);  // 123450 to 123459

            // Enter to the list, Enter there to the editor for its first goods.
            press(Qt::Key_Return);
            EXPECT_EQ(p->goodsGrid1->focusedRow(), 0);
            onModal(QStringLiteral("TF_Cgjh_Sele"), [](ui::Form* f) {
                auto* e = static_cast<TF_Cgjh_Sele*>(f);
                e->tsl->selectAll();
                typeInto(e->tsl, QStringLiteral("4"));
                press(Qt::Key_F5);
            });
            press(Qt::Key_Return);
            ASSERT_EQ(p->stagedGrid->rowCount(), 1);
            EXPECT_EQ(p->stagedGrid->value(0, QStringLiteral("g_name")).toString(), QStringLiteral("批量商品123450"));

            // The class tab lists its class from the database; F8 stages the selected rows.
            p->cxPage->setCurrentIndex(1);
            ASSERT_TRUE(p->classTree->selectByText(QStringLiteral("批量类别")));
            p->cxPageChange();
            EXPECT_TRUE(p->goodsGrid2->query()->isOnDemand());
            EXPECT_EQ(p->goodsGrid2->rowCount(), 10);
            p->tkey->clear();
            p->hcjSx();
            EXPECT_EQ(p->goodsGrid2->rowCount(), 50002);  // G2, G3 and the 50,000
            p->goodsGrid2->clearSelection();
            for (int r = 40000; r < 40003; ++r) p->goodsGrid2->selectRow(r);
            p->activateWindow();
            QApplication::processEvents();
            p->goodsGrid2->view()->setFocus();
            press(Qt::Key_F8);
            EXPECT_EQ(p->stagedGrid->rowCount(), 4);
            EXPECT_LE(p->goodsGrid2->query()->blocksRead(), 3);
            press(Qt::Key_F5);
        });
        press(Qt::Key_F2);
        EXPECT_EQ(w->cxGridView->rowCount(), 4);
        dialogs->queueAnswer(ui::Answer::No);
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
}

// With the search on Enter the database is asked when Enter is pressed, not on every key.
TEST_F(CgjhWindowTest, ThePickerSearchesOnEnterWhenTheSettingSaysSo)
{
    csHcj = QStringLiteral("1");
    run([&](TF_Cgjh*) {
        onModal(QStringLiteral("TF_Cgjh_Add"), [](ui::Form* f) {
            auto* p = static_cast<TF_Cgjh_Add*>(f);
            EXPECT_EQ(p->lSearch->text(), QStringLiteral("输入商品编号或名称,回车查询："));
            typeInto(p->tkey, QStringLiteral("g2"));
            EXPECT_EQ(p->goodsGrid1->rowCount(), 3);
            press(Qt::Key_Return);
            ASSERT_EQ(p->goodsGrid1->rowCount(), 1);
            EXPECT_EQ(p->goodsGrid1->value(0, QStringLiteral("g_sn")).toString(), QStringLiteral("G2"));
            EXPECT_TRUE(p->goodsGrid1->isAncestorOf(QApplication::focusWidget()));
            EXPECT_EQ(p->goodsGrid1->focusedRow(), 0);
        });
        press(Qt::Key_F2);
    });
    csHcj.clear();
}

TEST_F(CgjhWindowTest, AFailedSaveIsShownRollsBackAndLeavesSaveUsable)
{
    run([&](TF_Cgjh* w) {
        scan(QStringLiteral("6901"));
        failAt(QStringLiteral("insert into jxc_jhd"), 1);
        dialogs->queueAnswer(ui::Answer::Yes);
        press(Qt::Key_F5);
        clearFailure();
        EXPECT_TRUE(dialogs->lastText().contains(QStringLiteral("injected failure")));
        EXPECT_TRUE(w->btnOK->isEnabled());
        EXPECT_EQ(w->cxGridView->rowCount(), 1);
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd")), 0);
        dialogs->queueAnswer(ui::Answer::Yes);
        press(Qt::Key_F5);
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd")), 1);
        EXPECT_EQ(w->cxGridView->rowCount(), 0);
    });
}

TEST_F(CgjhWindowTest, AFutureDateIsAskedAndLeavingThePickerRedrawsTheNumber)
{
    run([&](TF_Cgjh* w) {
        scan(QStringLiteral("6901"));
        w->dateCg->setFocus();
        dialogs->queueAnswer(ui::Answer::No);
        w->dateCg->setDate(QDate(2024, 3, 9));
        EXPECT_EQ(w->dateText(), QStringLiteral("2024-03-05"));
        dialogs->queueAnswer(ui::Answer::Yes);
        w->laterDate->forget();
        w->dateCg->setDate(QDate(2024, 3, 9));
        EXPECT_EQ(w->dateText(), QStringLiteral("2024-03-09"));
        w->tSptm->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(w->number(), QStringLiteral("CJ24030910001"));
        EXPECT_EQ(w->cxGridView->rowCount(), 1);
        dialogs->queueAnswer(ui::Answer::No);
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp")), 0);
}

// The calendar, dropped down by keys, is clicked on a later day. The press asks; "否" keeps today
// although letting the button go chooses that day once more, and the number stays today's while
// the question is open. "是" keeps the day, and F5 in the date box saves it under its own number.
TEST_F(CgjhWindowTest, ALaterDayClickedInTheCalendarIsAskedAndARefusalHolds)
{
    const QString question = QStringLiteral("您选择的日期：2024-03-09，\r\n\r\n大于计算机的当前日期：2024-03-05，\r\n\r\n确认继续吗？");
    run([&](TF_Cgjh* w) {
        scan(QStringLiteral("6901"));
        dialogs->queueAnswer(ui::Answer::No);
        clickCalendarDay(w->dateCg, QStringLiteral("9"));
        EXPECT_EQ(shown(), QStringList{question});
        EXPECT_EQ(w->dateText(), QStringLiteral("2024-03-05"));
        EXPECT_EQ(w->number(), QStringLiteral("CJ24030510001"));
        // The same where the question closes the calendar before the button is let go.
        dialogs->queueAnswer(ui::Answer::No);
        clickCalendarDay(w->dateCg, QStringLiteral("9"), true);
        EXPECT_EQ(shown(), (QStringList{question, question}));
        EXPECT_EQ(w->dateText(), QStringLiteral("2024-03-05"));

        dialogs->queueAnswer(ui::Answer::Yes);
        clickCalendarDay(w->dateCg, QStringLiteral("9"));
        EXPECT_EQ(shown(), (QStringList{question, question, question}));
        EXPECT_EQ(w->dateText(), QStringLiteral("2024-03-09"));
        ASSERT_TRUE(w->dateCg->hasFocus());
        dialogs->queueAnswer(ui::Answer::Yes);
        press(Qt::Key_F5);
    });
    EXPECT_EQ(text(QStringLiteral("select j_jhrq from jxc_jhd where gl_djh='CJ24030910001'")), QStringLiteral("2024-03-09"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh='CJ24030910001'")), 1);
}

TEST_F(CgjhWindowTest, TheEntryIsPreviewedFromItsFieldsAndPrintedOnSaveFromTheDatabase)
{
    QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
    if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    QDir().mkpath(dir->file(QStringLiteral("report")));
    ASSERT_TRUE(QFile::copy(build + QStringLiteral("/app/report/cgjh.fr3"), dir->file(QStringLiteral("report/cgjh.fr3"))));
    cgjhReport = QStringLiteral("cgjh.fr3");
    csCs016 = QStringLiteral("1");
    int printed = 0;
    report::setPrintHook([&](QPrinter& printer, bool askUser) {
        EXPECT_FALSE(askUser);  // the print on save asks nothing
        ++printed;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir->file(QStringLiteral("printed.pdf")));
        return true;
    });
    QString html;
    run([&](TF_Cgjh* w) {
        scan(QStringLiteral("6901"));
        w->tnote->setText(QStringLiteral("急件"));
        dialogs->onModal(QStringLiteral("TF_ReportPreview"), [&](ui::Form* p) {
            const QString path = dir->file(QStringLiteral("preview.html"));
            static_cast<report::PreviewForm*>(p)->exportTo(report::PreviewForm::Export::Html, path);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            html = QString::fromUtf8(file.readAll());
        });
        w->btnPrin_X->trigger();
        // The preview kept the entry as it was.
        EXPECT_EQ(w->cxGridView->rowCount(), 1);
        EXPECT_EQ(w->keepOnActivate, QStringLiteral("0"));
        w->activateWindow();
        QApplication::processEvents();
        dialogs->queueAnswer(ui::Answer::Yes);
        press(Qt::Key_F5);
        EXPECT_EQ(printed, 1) << shown().join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(shown().size(), 1) << dialogs->lastText().toStdString();
        EXPECT_TRUE(QFile::exists(dir->file(QStringLiteral("printed.pdf"))));
        // Saved, printed and reset for the next receipt all the same.
        EXPECT_EQ(w->number(), QStringLiteral("CJ24030510002"));
        EXPECT_EQ(w->cxGridView->rowCount(), 0);
    });
    report::setPrintHook({});
    csCs016.clear();
    EXPECT_TRUE(html.contains(QStringLiteral("供货商S1"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("急件")));
    EXPECT_TRUE(html.contains(QStringLiteral("拾贰元伍角")));  // 12.50 in capitals
}

// Where `w` lies in `in`.
QRect placeIn(const QWidget* w, const QWidget* in) { return {w->mapTo(in, QPoint(0, 0)), w->size()}; }

// The bottom row with 原始单号 shown, on the narrowest screen the program is used on and on a wide
// one, without a skin and in a light and a dark one: the window is no wider than the screen (no
// page of it holds it wider), the settlement box beside 实付金额 shows each of its choices whole,
// and the row's fields and 保存/退出 lie side by side in the window without overlapping.
TEST_F(CgjhWindowTest, TheBottomRowFitsItsFieldsWhole)
{
    csYsdh = QStringLiteral("1");
    run([&](TF_Cgjh* w) {
        QComboBox* box = w->comJsfs;
        ASSERT_TRUE(w->tsn2->isVisible());
        ASSERT_EQ(box->count(), 2);
        for (const QSize size : {QSize(1366, 740), QSize(1024, 740)}) {
            for (const char* skin : {"", "iMaginary", "TheAsphaltWorld"}) {
                test::useSkin(skin);
                w->resize(size);
                QApplication::processEvents();
                const std::string where = std::string(skin) + " " + std::to_string(size.width());
                SCOPED_TRACE(where);
                EXPECT_LE(w->width(), size.width()) << "the window is held wider than the screen";
                for (int i = 0; i < box->count(); ++i) {
                    QStyleOptionComboBox opt;
                    opt.initFrom(box);
                    opt.currentText = box->itemText(i);
                    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
                    EXPECT_GE(field.width(), box->fontMetrics().horizontalAdvance(box->itemText(i))) << box->itemText(i).toStdString();
                }
                QWidget* tab = w->cxTab1;
                const QList<QWidget*> row{w->tnote, w->lYf, w->tyfje, w->lSf, w->tsfje, box, w->LSN2, w->tsn2, w->btnOK, w->btnCancel};
                for (int i = 0; i < row.size(); ++i) {
                    EXPECT_TRUE(tab->rect().contains(placeIn(row[i], tab))) << "#" << i << " leaves the window";
                    EXPECT_LE(std::abs(placeIn(row[i], tab).center().y() - placeIn(w->btnOK, tab).center().y()), 2) << "#" << i;
                    for (int j = i + 1; j < row.size(); ++j)
                        EXPECT_FALSE(placeIn(row[i], tab).intersects(placeIn(row[j], tab))) << "#" << i << " overlaps #" << j;
                }
            }
        }
        test::useSkin("");
    });
    csYsdh.clear();
}

// JXC_SCREENSHOT_DIR set: the entry tab with lines and the supplier panel, at two sizes, in a
// light and a dark skin, for a person to look at.
TEST_F(CgjhWindowTest, Screenshots)
{
    const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
    if (shots.isEmpty()) GTEST_SKIP() << "JXC_SCREENSHOT_DIR not set";
    run([&](TF_Cgjh* w) {
        scan(QStringLiteral("6901"));
        scan(QStringLiteral("6902"));
        w->comJsfs->setCurrentIndex(1);  // the longer choice
        w->LSN2->show();
        w->tsn2->show();
        for (const char* skin : {"iMaginary", "TheAsphaltWorld"}) {
            test::useSkin(skin);
            for (const QSize size : {QSize(1366, 740), QSize(1024, 740)}) {
                w->resize(size);
                QApplication::processEvents();
                w->grab().save(shots + QStringLiteral("/cgjh_%1_%2.png").arg(QLatin1String(skin)).arg(size.width()));
                w->btnSelePartnerClick();
                QApplication::processEvents();
                w->grab().save(shots + QStringLiteral("/cgjh_panel_%1_%2.png").arg(QLatin1String(skin)).arg(size.width()));
                w->partnerExitClick();
            }
            qApp->setStyleSheet({});
        }
        onModal(QStringLiteral("TF_Cgjh_Add"), [&](ui::Form* f) {
            f->resize(1024, 700);
            QApplication::processEvents();
            f->grab().save(shots + QStringLiteral("/cgjh_add_1024.png"));
        });
        w->btnAddOldClick();
        onModal(QStringLiteral("TF_Cgjh_Sele"), [&](ui::Form* f) {
            QApplication::processEvents();
            f->grab().save(shots + QStringLiteral("/cgjh_sele.png"));
        });
        w->btnModiClick();
        dialogs->queueAnswer(ui::Answer::No);
    });
}

}  // namespace

namespace {

// A receipt entered, saved and audited by keys alone, in a light and in a dark skin: the supplier
// reached backwards from the barcode box, a scan, quantity and price typed into the grid's cells,
// the grid left with Ctrl+Tab, the paid amount, F5, the pending page, the menu key and 单据审核.
class CgjhKeyboardTest : public CgjhWindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override
    {
        test::useSkin("");
        CgjhWindowTest::TearDown();
    }
};

TEST_P(CgjhKeyboardTest, AReceiptIsEnteredSavedAndAuditedByKeysAlone)
{
    test::useSkin(GetParam());
    run([&](TF_Cgjh* w) {
        const auto focus = [] { return QApplication::focusWidget(); };
        ASSERT_EQ(focus(), w->tSptm);
        ASSERT_TRUE(pressUntil([&] { return focus() == w->tPartner; }, Qt::Key_Backtab, Qt::ShiftModifier));
        typeHere(QStringLiteral("东方"));
        ASSERT_TRUE(w->RzPanelPartner->isVisible());
        pressWith(Qt::Key_F5, Qt::NoModifier);
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("东方五金"));
        ASSERT_EQ(focus(), w->tSptm);
        scan(QStringLiteral("6901"));
        ASSERT_EQ(w->cxGridView->rowCount(), 1);

        // Into the grid, onto 数量: 20, then back to 单价: 19.9.
        ASSERT_TRUE(pressUntil([&] { return w->cxGridView->isAncestorOf(focus()); }, Qt::Key_Tab));
        QTableView* v = w->cxGridView->view();
        const auto at = [&](const char* field) {
            return v->currentIndex().isValid() && w->cxGridView->columnAt(v->currentIndex().column())->fieldName() == QLatin1String(field);
        };
        ASSERT_TRUE(pressUntil([&] { return at("jh_sl"); }, Qt::Key_Tab));
        typeHere(QStringLiteral("20"));
        pressWith(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(at("jh_dj"));
        typeHere(QStringLiteral("19.9"));
        pressWith(Qt::Key_Return, Qt::NoModifier);
        EXPECT_EQ(lines(w->number()), QStringList{QStringLiteral("G1 个 20x19.9=398 zsl20")});

        // Out of the grid forwards, on to the paid amount.
        pressWith(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(focus(), w->tnote);
        ASSERT_TRUE(pressUntil([&] { return focus() == w->tsfje; }, Qt::Key_Tab));
        typeHere(QStringLiteral("300"));
        dialogs->queueAnswer(ui::Answer::Yes);
        pressWith(Qt::Key_F5, Qt::NoModifier);
        EXPECT_EQ(shown(), QStringList{purchasing::receiptKind().confirmPending});

        // The pending page, its list, the menu key and 单据审核.
        pressWith(Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(w->cxPage->currentIndex(), 1);
        docframe::PendingTab* t = w->pendingTab();
        ASSERT_TRUE(pressUntil([&] { return t->cxGrid2View->isAncestorOf(focus()); }, Qt::Key_Tab));
        bool audited = false;
        onModal(QStringLiteral("TF_Cgjh_Check"), [&](ui::Form*) {
            audited = true;
            pressWith(Qt::Key_F5, Qt::NoModifier);
        });
        pressWith(Qt::Key_Menu, Qt::NoModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QKeyEvent wKey(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, QStringLiteral("w"));
        QApplication::sendEvent(menu, &wKey);
        QApplication::processEvents();
        EXPECT_TRUE(audited);
    });
    EXPECT_TRUE(lines(QStringLiteral("CJ24030510001")).contains(QStringLiteral("G1 个 20x19.9=398 zsl20")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd where gl_djh='CJ24030510001' and ghs_sn='S2' and j_status=1 "
                                   "and abs(j_yfje-398)<0.001 and abs(j_sfje-300)<0.001")),
              1);
}

INSTANTIATE_TEST_SUITE_P(Skins, CgjhKeyboardTest, ::testing::Values("Office2013White", "TheAsphaltWorld"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace

namespace {

// Stored names with markup signs are shown as they are, in the line editor's labels and in the
// window's boxes: no label of either takes them for rich text.
TEST_F(CgjhWindowTest, NamesWithMarkupSignsAreShownAsTheyAre)
{
    for (const QString& name : {QStringLiteral("a<b>c"), QStringLiteral("R&D <i>x</i> &amp;")}) {
        SCOPED_TRACE(name.toStdString());
        c().exec(QStringLiteral("update jxc_goods set g_name=? where g_sn='G1'"), {name});
        run([&](TF_Cgjh* w) {
            scan(QStringLiteral("6901"));
            ASSERT_EQ(w->cxGridView->rowCount(), 1);
            bool opened = false;
            onModal(QStringLiteral("TF_Cgjh_Sele"), [&](ui::Form* f) {
                opened = true;
                auto* e = static_cast<TF_Cgjh_Sele*>(f);
                EXPECT_EQ(e->gname->text(), name);
                for (QLabel* l : f->findChildren<QLabel*>()) {
                    if (l->text().contains(u'<') || l->text().contains(u'&'))
                        EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->text().toStdString();
                }
            });
            w->cxGridView->setFocusedRow(0);
            w->btnModiClick();
            EXPECT_TRUE(opened);
            dialogs->queueAnswer(ui::Answer::No);  // closing: the draft goes
        });
    }
}

}  // namespace

namespace {

// The picker's 参考进价 is the price a new line of the goods gets, under each price rule (average,
// last purchase, preset).
TEST_F(CgjhWindowTest, ThePickersReferencePriceIsThePriceTheLineGets)
{
    c().exec(QStringLiteral("update jxc_goods set g_pjjj=195.44,g_scjj=199,g_jj=210 where g_sn='G1'"));
    const QString before = csCgdj;
    for (const auto& [rule, price] : {std::pair{"0", 195.44}, std::pair{"1", 199.0}, std::pair{"2", 210.0}}) {
        SCOPED_TRACE(rule);
        csCgdj = QString::fromLatin1(rule);
        run([&](TF_Cgjh* w) {
            double shown = -1;
            onModal(QStringLiteral("TF_Cgjh_Add"), [&](ui::Form* f) {
                auto* p = static_cast<TF_Cgjh_Add*>(f);
                ASSERT_TRUE(p->goodsGrid1->locate(QStringLiteral("g_sn"), QStringLiteral("G1")));
                for (int i = 0; i < p->goodsGrid1->columnCount(); ++i) {
                    const grid::Column* col = p->goodsGrid1->columnAt(i);
                    if (col->caption() == QStringLiteral("参考进价"))
                        shown = p->goodsGrid1->value(p->goodsGrid1->focusedRow(), col->fieldName()).toDouble();
                }
            });
            w->activateWindow();
            w->tSptm->setFocus();
            QApplication::processEvents();
            press(Qt::Key_F2);
            EXPECT_DOUBLE_EQ(shown, price);
            w->activateWindow();
            w->tSptm->setFocus();
            QApplication::processEvents();
            scan(QStringLiteral("6901"));
            ASSERT_EQ(w->cxGridView->rowCount(), 1);
            EXPECT_DOUBLE_EQ(w->cxGridView->value(0, QStringLiteral("jh_dj")).toDouble(), price);
            dialogs->queueAnswer(ui::Answer::No);
        });
    }
    csCgdj = before;
}

}  // namespace

namespace {

// A goods with a 100-character name (and as long a note): the line editor keeps to a 1024 by 768
// screen with its buttons in reach, and the next goods does not find it widened.
TEST_F(CgjhWindowTest, TheLineEditorFitsASmallScreenWhateverTheNameLength)
{
    const QString name = QString(50, QChar(0x87BA)) + QStringLiteral("LongName").repeated(7).left(50);
    ASSERT_EQ(name.size(), 100);
    c().exec(QStringLiteral("update jxc_goods set g_name=?,g_bz=? where g_sn='G1'"), {name, name});
    run([&](TF_Cgjh* w) {
        scan(QStringLiteral("6901"));
        scan(QStringLiteral("6902"));
        ASSERT_EQ(w->cxGridView->rowCount(), 2);
        for (int row : {0, 1}) {
            SCOPED_TRACE(row);
            bool opened = false;
            onModal(QStringLiteral("TF_Cgjh_Sele"), [&](ui::Form* f) {
                opened = true;
                QApplication::processEvents();
                EXPECT_LE(f->minimumSizeHint().width(), 1024);
                EXPECT_LE(f->width(), 1024);
                EXPECT_LE(f->height(), 768);
                for (QPushButton* b : f->findChildren<QPushButton*>()) {
                    if (!b->isVisible()) continue;
                    const QRect r(b->mapTo(f, QPoint(0, 0)), b->size());
                    EXPECT_TRUE(f->rect().contains(r)) << b->text().toStdString();
                }
            });
            w->cxGridView->setFocusedRow(row);
            w->btnModiClick();
            EXPECT_TRUE(opened);
        }
        dialogs->queueAnswer(ui::Answer::No);
    });
}

}  // namespace

namespace {

// A receipt prints alike before and after it is saved: quantities through the quantity pattern
// (3.50, not 3.5), the same capitals.
TEST_F(CgjhWindowTest, TheDraftAndTheSavedReceiptPrintAlike)
{
    shipTemplates({QStringLiteral("cgjh.fr3")});
    cgjhReport = QStringLiteral("cgjh.fr3");
    QString draft, saved;
    run([&](TF_Cgjh* w) {
        scan(QStringLiteral("6901"));
        w->cxGridView->setFocusedRow(0);
        ASSERT_TRUE(w->cxGridView->setCellValue(0, QStringLiteral("jh_sl"), QStringLiteral("3.5")));
        QApplication::processEvents();
        draft = previewText([&] { w->btnPrin_X->trigger(); });
        w->activateWindow();
        QApplication::processEvents();
        dialogs->queueAnswer(ui::Answer::Yes);
        press(Qt::Key_F5);
        saved = previewText([&] { w->previewSaved(QStringLiteral("CJ24030510001")); });
    });
    for (const QString* html : {&draft, &saved}) {
        SCOPED_TRACE(html == &draft ? "draft" : "saved");
        EXPECT_TRUE(html->contains(QStringLiteral("3.50"))) << html->toStdString();
        EXPECT_TRUE(html->contains(QStringLiteral("肆拾叁元柒角伍分")));  // 43.75
    }
}

}  // namespace
