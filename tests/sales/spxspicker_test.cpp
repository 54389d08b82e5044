// The sales window's goods picker, line editor, price levels and gifts driven offscreen as a
// clerk would: F2 opens the picker, several goods go in at once and are corrected in the staged
// grid, F5 confirms into the entry; the line editor takes a price level; gifts come from the gift
// picker and are changed in the gift editor; and the same on a pending sale. Clock pinned to
// 2024-03-05, operator "admin", every xsgl right; G (retail 7.5, stock 20) and H (retail 12,
// levels 11/10/9, stock 50), the gift goods Z (stock 10, cost 2), customers K1 retail and K2 at
// level 2.

#include "sales/salesfixture.h"

#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "masterdata/forms/masterdatawindows.h"
#include "platform/db/dberror.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"
#include "sales/forms/goodsinfobox.h"
#include "sales/forms/price.h"
#include "sales/forms/saleswindows.h"
#include "sales/forms/spxs.h"
#include "sales/forms/spxs_add.h"
#include "sales/forms/spxs_pending.h"
#include "sales/forms/spxs_sele.h"
#include "sales/forms/spxs_sele2.h"
#include "sales/forms/xsth_sele.h"
#include "sales/salesline.h"
#include "sales/salespicker.h"
#include "support/keyboard.h"

#include <QApplication>
#include <QHeaderView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace jxc;
using test::press;
using test::typeInto;

namespace {

class SpxsPickerTest : public test::SalesTest {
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
        for (QString* s : {&csKc, &csJhzk, &csXgdj, &csTmzdsc, &csHcj}) *s = QStringLiteral("1");
        csTmzdsc = QStringLiteral("0");
        csHcj = QStringLiteral("0");
        c().exec(QStringLiteral("update jxc_role set xsgl='111111111111111111111111',qtcz='1111111111111' where r_sn=?"), {adminRole});
        addGoods(QStringLiteral("Z"), 2.0, 10.0);
        c().exec(QStringLiteral("update jxc_goods set g_iszp=-1,g_sj=15,dw_name='个',g_jy=0 where g_sn='Z'"));
        c().exec(QStringLiteral("update jxc_goods set g_jy=0,g_xspl=5 where g_sn='H'"));
        c().exec(QStringLiteral("update jxc_goods set g_jy=0,g_xspl=1 where g_sn='G'"));
    }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        for (const char* w : {"TF_Spxs", "TF_Wxcx", "TF_Wxfk", "TF_Spxxgl_Add", "TF_Spxs_Add", "TF_Spxs_Add2", "TF_Spxs_Sele",
                              "TF_Spxs_Sele2"}) {
            if (const WindowFactory* f = findWindow(QString::fromLatin1(w)); f && f->release) f->release();
            unregisterWindow(QString::fromLatin1(w));
        }
        clearHandoverValues();
        for (QString* s : {&csActivatets, &csKc, &csJhzk, &csXgdj, &csTmzdsc, &csHcj}) s->clear();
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
    // The window active again after a dialog it opened has closed, as it is for the clerk.
    static void backTo(QWidget* w)
    {
        w->activateWindow();
        QApplication::processEvents();
    }
    static int rowOf(grid::DBGrid* g, const QString& goods)
    {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->value(r, QStringLiteral("g_sn")).toString() == goods) return r;
        return -1;
    }
};

TEST_F(SpxsPickerTest, ManyGoodsArePickedWithF2CorrectedInTheGridAndConfirmedWithF5)
{
    run([&](TF_Spxs* w) {
        dialogs->onModal(QStringLiteral("TF_Spxs_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Spxs_Add*>(f);
            QApplication::processEvents();  // the window comes up active
            EXPECT_EQ(p->windowTitle(), QStringLiteral("增加商品(商品销售)"));
            EXPECT_EQ(QApplication::focusWidget(), p->tkey);
            // The gift goods are sold too; the most sold first.
            ASSERT_EQ(p->goodsGrid1->rowCount(), 3);
            EXPECT_EQ(p->goodsGrid1->value(0, QStringLiteral("g_sn")).toString(), QStringLiteral("H"));
            EXPECT_TRUE(p->btnAdd->isVisible());
            // Typing filters in place, whatever the case.
            typeInto(p->tkey, QStringLiteral("h"));
            EXPECT_EQ(p->goodsGrid1->rowCount(), 1);
            p->tkey->clear();
            p->hcjSx();
            p->tDefaultQty->setValue(2);
            p->goodsGrid1->clearSelection();
            p->goodsGrid1->selectRow(rowOf(p->goodsGrid1, QStringLiteral("H")));
            p->goodsGrid1->selectRow(rowOf(p->goodsGrid1, QStringLiteral("G")));
            p->btnSeleClick();
            EXPECT_TRUE(dialogs->shown.empty());
            ASSERT_EQ(p->stagedGrid->rowCount(), 2);
            // On a 1024 screen the narrow staged list still shows its count whole, its columns
            // within its width.
            p->resize(984, 688);
            QApplication::processEvents();
            const QHeaderView* header = p->stagedGrid->view()->horizontalHeader();
            EXPECT_LE(header->length(), p->stagedGrid->view()->viewport()->width());
            // So is the goods list beside it, its price and stock in sight.
            EXPECT_LE(p->goodsGrid1->view()->horizontalHeader()->length(), p->goodsGrid1->view()->viewport()->width());
            const QFontMetrics fm = p->stagedGrid->findChild<QWidget*>(QStringLiteral("gridFooter"))->fontMetrics();
            EXPECT_EQ(p->stagedGrid->footerText(QStringLiteral("g_name")), QStringLiteral("记录数：2"));
            EXPECT_GE(header->sectionSize(0) - 6, fm.horizontalAdvance(QStringLiteral("记录数：2")));
            // F8 adds nothing here.
            press(Qt::Key_F8);
            EXPECT_EQ(p->stagedGrid->rowCount(), 2);
            // Newest first: G at the top. Its rate 0.6 is below the lowest 0.8: said, back to 1.
            csZdzk = QStringLiteral("0.8");
            p->stagedGrid->setFocusedRow(rowOf(p->stagedGrid, QStringLiteral("G")));
            EXPECT_TRUE(p->stagedGrid->setCellValue(p->stagedGrid->focusedRow(), QStringLiteral("ts_dzl"), QStringLiteral("0.6")));
            QApplication::processEvents();
            EXPECT_EQ(dialogs->lastText(), sales::minimumRateText(QStringLiteral("0.8")));
            p->stagedGrid->setFocusedRow(rowOf(p->stagedGrid, QStringLiteral("H")));
            EXPECT_TRUE(p->stagedGrid->setCellValue(p->stagedGrid->focusedRow(), QStringLiteral("ts_dzl"), QStringLiteral("0.9")));
            QApplication::processEvents();
            press(Qt::Key_F5);
        });
        press(Qt::Key_F2);
        // H 2 x 12 x 0.9 = 21.6, then G 2 x 7.5 = 15, in picking order.
        EXPECT_EQ(lines(w->number()), (QStringList{QStringLiteral("H 瓶 2x12=21.6"), QStringLiteral("G 个 2x7.5=15")}));
        EXPECT_DOUBLE_EQ(w->tyfje->value(), 36.6);
        EXPECT_EQ(djCaller, QStringLiteral("xs"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
        dialogs->queueAnswer(ui::Answer::No);  // closing: the drafts go
    });
    csZdzk.clear();
}

// This workstation's operator renamed on another workstation while the picker is open with picks:
// every way out (确定, 取消, the close box) says the rename and closes the picker without writing (the picks stay as the
// rename left them), so 重新登录 can be reached; the entry's 保存 says the rename as well, not
// "no business", and the window closes.
enum class PickerWayOut { Ok, Cancel, CloseBox };

class SpxsRenamedPicker : public SpxsPickerTest, public ::testing::WithParamInterface<PickerWayOut> {
protected:
    void TearDown() override
    {
        setSessionOperator(c(), -1);
        adminName = QStringLiteral("admin");
        SpxsPickerTest::TearDown();
    }
};

TEST_P(SpxsRenamedPicker, EveryWayOutSaysTheRenameAndClosesWithoutWriting)
{
    const qint64 me = text(QStringLiteral("select id from jxc_admin where a_name='admin'")).toLongLong();
    setSessionOperator(c(), me);
    const QString refusal = QStringLiteral("本工作站登录的操作员“admin”已改名为“老王”，刚才的操作没有保存！");
    QString entry;
    QString picks;
    run([&](TF_Spxs* w) {
        entry = w->number();
        draft(entry, QStringLiteral("G"), 1, 7.5);
        w->openGridViewData(entry);
        dialogs->onModal(QStringLiteral("TF_Spxs_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Spxs_Add*>(f);
            QApplication::processEvents();
            p->goodsGrid1->clearSelection();
            p->goodsGrid1->selectRow(rowOf(p->goodsGrid1, QStringLiteral("H")));
            p->goodsGrid1->selectRow(rowOf(p->goodsGrid1, QStringLiteral("Z")));
            p->btnSeleClick();
            ASSERT_EQ(p->stagedGrid->rowCount(), 2);
            // Renamed elsewhere: the name goes with every row that holds it (the operator's row last,
            // as this workstation's writes are refused from then on).
            for (const char* table : {"jxc_tempspxf", "jxc_lsxssp"})
                c().exec(QStringLiteral("update %1 set a_name='老王' where a_name='admin'").arg(QLatin1String(table)));
            c().exec(QStringLiteral("update jxc_admin set a_name='老王' where id=?"), {me});
            picks = rows(QStringLiteral("select g_sn,ts_sl,a_name from jxc_tempspxf order by id"));
            const int boxes = static_cast<int>(dialogs->shown.size());
            switch (GetParam()) {
            case PickerWayOut::Ok: press(Qt::Key_F5); break;
            case PickerWayOut::Cancel: press(Qt::Key_Escape); break;
            case PickerWayOut::CloseBox: p->close(); break;
            }
            // No question whether to save what cannot be saved: the rename, once.
            const QStringList said = dialogs->texts().mid(boxes);
            ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(said.first().startsWith(refusal)) << said.first().toStdString();
            EXPECT_FALSE(p->isVisible());
            if (p->isVisible()) p->hide();  // no hang: the test fails instead
        });
        press(Qt::Key_F2);
        // The entry's save says the rename too.
        backTo(w);
        w->btnOKClick();
        EXPECT_TRUE(dialogs->lastText().startsWith(refusal)) << dialogs->lastText().toStdString();
        // Closing without saving: the drafts cannot be deleted either, and the window closes.
        dialogs->queueAnswer(ui::Answer::No);
    });
    EXPECT_EQ(rows(QStringLiteral("select g_sn,ts_sl,a_name from jxc_tempspxf order by id")), picks);
    EXPECT_EQ(rows(QStringLiteral("select g_sn,ls_sl,a_name from jxc_lsxssp where gl_djh=?"), {entry}), QStringLiteral("G:1:老王"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxsd")), 0);
}

std::string wayOutName(const ::testing::TestParamInfo<PickerWayOut>& i)
{
    switch (i.param) {
    case PickerWayOut::Ok: return "Ok";
    case PickerWayOut::Cancel: return "Cancel";
    case PickerWayOut::CloseBox: return "CloseBox";
    }
    return {};
}

INSTANTIATE_TEST_SUITE_P(WaysOut, SpxsRenamedPicker,
                         ::testing::Values(PickerWayOut::Ok, PickerWayOut::Cancel, PickerWayOut::CloseBox), wayOutName);

// The class tab lists the goods of the class the arrow keys reach, as a click there would; beside
// the tree its goods list keeps its columns' own widths and scrolls instead of cutting them.
TEST_F(SpxsPickerTest, TheArrowKeysInTheClassTreeListTheClassReached)
{
    c().exec(QStringLiteral("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_jm,gc_key) values "
                            "('饮料',1,3,'1001','YL',3),('日用',1,4,'1002','RY',4)"));
    c().exec(QStringLiteral("update jxc_goods set gc_sn='1001' where g_sn='H'"));
    c().exec(QStringLiteral("update jxc_goods set gc_sn='1002' where g_sn in ('G','Z')"));
    run([&](TF_Spxs*) {
        dialogs->onModal(QStringLiteral("TF_Spxs_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Spxs_Add*>(f);
            QApplication::processEvents();  // the window comes up active
            p->resize(984, 688);
            p->cxPage->setCurrentIndex(1);
            QApplication::processEvents();
            // The first class without sub-classes, 默认类别, holds none of them.
            EXPECT_EQ(p->goodsGrid2->rowCount(), 0);
            p->classTree->setFocus();
            const QStringList expected[] = {{QStringLiteral("H")}, {QStringLiteral("G"), QStringLiteral("Z")}};
            for (const QStringList& goods : expected) {
                press(Qt::Key_Down);
                QStringList listed;
                for (int r = 0; r < p->goodsGrid2->rowCount(); ++r) listed << p->goodsGrid2->value(r, QStringLiteral("g_sn")).toString();
                EXPECT_EQ(listed, goods) << p->classTree->currentText().toStdString();
            }
            const QHeaderView* h = p->goodsGrid2->view()->horizontalHeader();
            for (int i = 0; i < p->goodsGrid2->columnCount(); ++i) {
                if (!h->isSectionHidden(i)) EXPECT_GE(h->sectionSize(i), p->goodsGrid2->columnAt(i)->width()) << i;
            }
            press(Qt::Key_Escape);
        });
        press(Qt::Key_F2);
    });
}

TEST_F(SpxsPickerTest, TheLineEditorTakesAPriceLevelAndWritesTheLine)
{
    csCs013 = QStringLiteral("1");
    run([&](TF_Spxs* w) {
        test::scan(QStringLiteral("6902"));
        ASSERT_EQ(w->cxGridView->rowCount(), 1);
        dialogs->onModal(QStringLiteral("TF_Spxs_Sele"), [&](ui::Form* f) {
            auto* e = static_cast<TF_Spxs_Sele*>(f);
            QApplication::processEvents();  // the window comes up active
            EXPECT_EQ(e->windowTitle(), QStringLiteral("商品信息(商品销售)"));
            EXPECT_EQ(e->gsn->text(), QStringLiteral("H"));
            EXPECT_EQ(QApplication::focusWidget(), e->tsl);
            EXPECT_DOUBLE_EQ(e->tgsj->value(), 12);
            dialogs->onModal(QStringLiteral("TF_Price"), [](ui::Form* f) {
                auto* p = static_cast<TF_Price*>(f);
                QApplication::processEvents();  // the window comes up active
                EXPECT_EQ(p->gsn->text(), QStringLiteral("H"));
                EXPECT_DOUBLE_EQ(p->tspsj[3]->value(), 9);
                p->btnSj[1]->click();
            });
            e->btnSpsjClick();
            EXPECT_DOUBLE_EQ(e->tgsj->value(), 11);
            backTo(e);
            e->tsl->setFocus();
            e->tsl->selectAll();
            typeInto(e->tsl, QStringLiteral("3"));
            EXPECT_DOUBLE_EQ(e->tzje->value(), 33);
            // Enter walks on; F5 writes.
            press(Qt::Key_Return);
            EXPECT_NE(QApplication::focusWidget(), e->tsl);
            press(Qt::Key_F5);
        });
        w->btnModiClick();
        EXPECT_EQ(lines(w->number()), QStringList{QStringLiteral("H 瓶 3x11=33")});
        EXPECT_DOUBLE_EQ(w->tyfje->value(), 33);
        // Esc in the editor and in the level picker changes nothing.
        dialogs->onModal(QStringLiteral("TF_Spxs_Sele"), [&](ui::Form* f) {
            auto* e = static_cast<TF_Spxs_Sele*>(f);
            QApplication::processEvents();  // the window comes up active
            dialogs->onModal(QStringLiteral("TF_Price"), [](ui::Form*) {
                QApplication::processEvents();
                press(Qt::Key_Escape); });
            e->btnSpsjClick();
            EXPECT_DOUBLE_EQ(e->tgsj->value(), 11);
            backTo(e);
            press(Qt::Key_Escape);
        });
        w->btnModiClick();
        EXPECT_EQ(lines(w->number()), QStringList{QStringLiteral("H 瓶 3x11=33")});
        // By keyboard alone: Enter walks from the quantity to the price and on to the rate, past
        // the level button; Shift+Tab reaches the button, Enter there opens the levels, where Tab
        // walks the buttons and Enter takes the second level.
        dialogs->onModal(QStringLiteral("TF_Spxs_Sele"), [&](ui::Form* f) {
            auto* e = static_cast<TF_Spxs_Sele*>(f);
            QApplication::processEvents();  // the window comes up active
            ASSERT_EQ(QApplication::focusWidget(), e->tsl);
            press(Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), e->tgsj);
            press(Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), e->tdzl);
            press(Qt::Key_Backtab);
            ASSERT_EQ(QApplication::focusWidget(), e->btnSpsj);
            dialogs->onModal(QStringLiteral("TF_Price"), [](ui::Form* f) {
                auto* p = static_cast<TF_Price*>(f);
                QApplication::processEvents();
                ASSERT_EQ(QApplication::focusWidget(), p->btnSj[0]);
                press(Qt::Key_Tab);
                press(Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), p->btnSj[2]);
                press(Qt::Key_Return);
            });
            press(Qt::Key_Return);
            EXPECT_DOUBLE_EQ(e->tgsj->value(), 10);
            backTo(e);
            press(Qt::Key_F5);
        });
        w->btnModiClick();
        EXPECT_EQ(lines(w->number()), QStringList{QStringLiteral("H 瓶 3x10=30")});
        dialogs->queueAnswer(ui::Answer::No);
    });
}

TEST_F(SpxsPickerTest, GiftsComeFromTheGiftPickerAndTheirLinesOpenTheGiftEditor)
{
    run([&](TF_Spxs* w) {
        ASSERT_TRUE(w->btnZpAdd->isEnabled());
        dialogs->onModal(QStringLiteral("TF_Spxs_Add2"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Spxs_Add2*>(f);
            QApplication::processEvents();  // the window comes up active
            EXPECT_EQ(p->windowTitle(), QStringLiteral("增加商品(商品赠送)"));
            ASSERT_EQ(p->goodsGrid1->rowCount(), 1);
            EXPECT_FALSE(p->goodsGrid1->multiSelect());
            EXPECT_EQ(p->tDefaultQty, nullptr);
            dialogs->onModal(QStringLiteral("TF_Spxs_Sele2"), [](ui::Form* f) {
                auto* e = static_cast<TF_Spxs_Sele2*>(f);
                QApplication::processEvents();  // the window comes up active
                EXPECT_EQ(e->windowTitle(), QStringLiteral("商品信息(商品赠送)"));
                EXPECT_EQ(QApplication::focusWidget(), e->tsl);
                e->tsl->selectAll();
                typeInto(e->tsl, QStringLiteral("2"));
                press(Qt::Key_F5);
            });
            p->goodsGrid1->setFocusedRow(0);
            // By keyboard: the context-menu key opens the goods list's popup (Enter there adds
            // nothing); its first item adds the gift through the gift editor.
            p->goodsGrid1->view()->setFocus();
            press(Qt::Key_Menu);
            QMenu* menu = p->goodsGrid1->popupMenu();
            ASSERT_NE(menu, nullptr);
            ASSERT_TRUE(menu->isVisible());
            EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("选中此商品(&V)"));
            menu->hide();
            menu->actions().first()->trigger();
            ASSERT_EQ(p->stagedGrid->rowCount(), 1);
            // A second add of the same gift is refused.
            p->btnSeleClick();
            EXPECT_EQ(dialogs->lastText(), sales::kGiftDuplicateText);
            backTo(p);
            press(Qt::Key_F5);
        });
        w->btnZpAddClick();
        EXPECT_EQ(rows(QStringLiteral("select g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zcb,t_zp,coalesce(ls_cbj2,-1) from jxc_lsxssp")),
                  QStringLiteral("Z:0:2:0:1:4:(赠品):-1"));
        ASSERT_EQ(w->cxGridView->rowCount(), 1);
        EXPECT_EQ(w->cxGridView->value(0, QStringLiteral("g_name")).toString(), QStringLiteral("Z(赠品)"));
        // 修改 on the gift line opens the gift editor; its write gives the line its own cost.
        dialogs->onModal(QStringLiteral("TF_Spxs_Sele2"), [](ui::Form*) {
                QApplication::processEvents();
                press(Qt::Key_F5); });
        w->btnModiClick();
        EXPECT_EQ(dialogs->modalsShown.filter(QStringLiteral("TF_Spxs_Sele")).last(), QStringLiteral("TF_Spxs_Sele2"));
        EXPECT_EQ(rows(QStringLiteral("select ls_sl,ls_cbj2 from jxc_lsxssp")), QStringLiteral("2:2"));
        dialogs->queueAnswer(ui::Answer::No);
    });
}

TEST_F(SpxsPickerTest, APendingSaleTakesGoodsAtItsCustomersPriceAndItsLinesAreChangedInTheEditor)
{
    csCs013 = QStringLiteral("1");
    const QString no = QStringLiteral("XS24030410001");
    writeSale(no, QStringLiteral("2024-03-04"), {{QStringLiteral("G"), 1, 7.5, 1, 5}}, -1, 1, QStringLiteral("K2"));
    run([&](TF_Spxs* w) {
        w->cxPage->setCurrentWidget(w->cxTab2);
        SpxsPendingTab* p = w->pending();
        ASSERT_EQ(p->cxGrid2View->rowCount(), 1);
        dialogs->onModal(QStringLiteral("TF_Spxs_Add"), [&](ui::Form* f) {
            auto* picker = static_cast<TF_Spxs_Add*>(f);
            QApplication::processEvents();  // the window comes up active
            EXPECT_EQ(picker->picker().sale().customer, QStringLiteral("K2"));
            EXPECT_EQ(picker->picker().sale().date, QStringLiteral("2024-03-04"));
            picker->goodsGrid1->clearSelection();
            picker->goodsGrid1->selectRow(rowOf(picker->goodsGrid1, QStringLiteral("H")));
            picker->goodsGrid1->selectRow(rowOf(picker->goodsGrid1, QStringLiteral("Z")));
            picker->btnSeleClick();
            press(Qt::Key_F5);
        });
        p->btnAddClick();
        EXPECT_EQ(djCaller, QStringLiteral("xs"));
        // H at K2's level 2: 10; Z 15.
        EXPECT_EQ(amounts(no), QStringLiteral("G:7.5,H:10,Z:15"));
        EXPECT_EQ(rows(QStringLiteral("select ls_yfje from jxc_lsxsd")), QStringLiteral("32.5"));

        // 修改商品 on H: the editor works for K2 at the sale's date; quantity 2.
        p->cxGrid3View->locate(QStringLiteral("g_sn"), QStringLiteral("H"));
        dialogs->onModal(QStringLiteral("TF_Spxs_Sele"), [&](ui::Form* f) {
            auto* e = static_cast<TF_Spxs_Sele*>(f);
            QApplication::processEvents();  // the window comes up active
            EXPECT_EQ(e->sale.customer, QStringLiteral("K2"));
            EXPECT_EQ(e->sale.number, no);
            EXPECT_DOUBLE_EQ(e->tgsj->value(), 10);
            e->tsl->selectAll();
            typeInto(e->tsl, QStringLiteral("2"));
            press(Qt::Key_F5);
        });
        p->btnTab2ModiClick();
        EXPECT_EQ(amounts(no), QStringLiteral("G:7.5,H:20,Z:15"));
        EXPECT_EQ(rows(QStringLiteral("select ls_yfje from jxc_lsxsd")), QStringLiteral("42.5"));

        // Gifts on the pending sale.
        dialogs->onModal(QStringLiteral("TF_Spxs_Add2"), [&](ui::Form* f) {
            dialogs->onModal(QStringLiteral("TF_Spxs_Sele2"), [](ui::Form*) {
                QApplication::processEvents();
                press(Qt::Key_F5); });
            QApplication::processEvents();
            press(Qt::Key_Return);  // Enter in the search box does nothing of its own
            EXPECT_EQ(static_cast<TF_Spxs_Add2*>(f)->stagedGrid->rowCount(), 0);
            static_cast<TF_Spxs_Add2*>(f)->btnSeleClick();
            backTo(f);
            press(Qt::Key_F5);
        });
        p->btnZpAdd2Click();
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and t_zp='(赠品)'"), {no}), 1);
    });
}

// A picker's new goods come from the kind's add-goods window and go on into the kind's editor:
// the sale picker's button opens the full add window, the gift picker's list menu the quick one;
// nothing saved there opens no editor.
struct NewGoodsCase {
    const char* name;
    bool gift;
    const char* addWindow;
    const char* editor;
    const char* saved;  // the code the add window hands back, "" for none
};

class SpxsNewGoodsTest : public SpxsPickerTest, public ::testing::WithParamInterface<NewGoodsCase> {};

TEST_P(SpxsNewGoodsTest, ThePickersNewGoodsGoFromTheKindsAddWindowToItsEditor)
{
    const NewGoodsCase& c = GetParam();
    QString edited;
    run([&](TF_Spxs* w) {
        dialogs->onModal(QLatin1String(c.gift ? "TF_Spxs_Add2" : "TF_Spxs_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Spxs_Add*>(f);
            QApplication::processEvents();  // the window comes up active
            dialogs->onModal(QLatin1String(c.addWindow), [&](ui::Form* a) {
                curGoodsSn = QLatin1String(c.saved);
                a->closeForm();
            });
            dialogs->onModal(QLatin1String(c.editor), [&](ui::Form* e) {
                QApplication::processEvents();
                edited = static_cast<SaleLineEditor*>(e)->gsn->text();
                e->closeForm();
            });
            if (c.gift) {
                QAction* add = nullptr;
                for (QAction* a : p->goodsGrid1->popupMenu()->actions())
                    if (a->text() == u"添加新商品(&W)") add = a;
                ASSERT_NE(add, nullptr);
                add->trigger();
            } else {
                ASSERT_TRUE(p->btnAdd->isEnabled());
                p->btnAddClick();
            }
            EXPECT_TRUE(dialogs->modalsShown.contains(QLatin1String(c.addWindow)));
            p->closeForm();
        });
        if (c.gift) w->btnZpAddClick();
        else press(Qt::Key_F2);
        dialogs->queueAnswer(ui::Answer::No);  // closing: the drafts go
    });
    EXPECT_EQ(edited, QLatin1String(c.saved));
    EXPECT_EQ(dialogs->modalsShown.contains(QLatin1String(c.editor)), *c.saved != 0);
}

INSTANTIATE_TEST_SUITE_P(Pickers, SpxsNewGoodsTest,
                         ::testing::Values(NewGoodsCase{"Sale", false, "TF_Spxxgl_Add", "TF_Spxs_Sele", "H"},
                                           NewGoodsCase{"SaleNothingSaved", false, "TF_Spxxgl_Add", "TF_Spxs_Sele", ""},
                                           NewGoodsCase{"Gift", true, "TF_Cgjh_Goods_Add", "TF_Spxs_Sele2", "Z"}),
                         [](const auto& info) { return std::string(info.param.name); });

// JXC_SCREENSHOT_DIR set: the picker, the gift picker, the two editors and the level picker at
// the two screen sizes, in a light and a dark skin, for a person to look at.
TEST_F(SpxsPickerTest, Screenshots)
{
    const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
    if (shots.isEmpty()) GTEST_SKIP() << "JXC_SCREENSHOT_DIR not set";
    csCs021 = QStringLiteral("1");
    csFzdw = QStringLiteral("1");
    csCs002 = QStringLiteral("1");
    run([&](TF_Spxs* w) {
        test::scan(QStringLiteral("6902"));
        for (const char* skin : {"iMaginary", "TheAsphaltWorld"}) {
            test::useSkin(skin);
            for (const QSize size : {QSize(1366, 740), QSize(1024, 740)}) {
                const QString tag = QStringLiteral("%1_%2").arg(QLatin1String(skin)).arg(size.width());
                auto shoot = [&](const QString& name) {
                    return [&, name](ui::Form* f) {
                        f->resize(std::min(f->width(), size.width()), std::min(f->height(), size.height()));
                        QApplication::processEvents();
                        f->grab().save(shots + QStringLiteral("/%1_%2.png").arg(name, tag));
                    };
                };
                dialogs->onModal(QStringLiteral("TF_Spxs_Add"), [&](ui::Form* f) {
                    f->resize(size.width() - 40, size.height() - 80);
                    shoot(QStringLiteral("spxs_add"))(f);
                });
                w->btnAddOldClick();
                dialogs->onModal(QStringLiteral("TF_Spxs_Add2"), shoot(QStringLiteral("spxs_add2")));
                w->btnZpAddClick();
                dialogs->onModal(QStringLiteral("TF_Spxs_Sele"), [&](ui::Form* f) {
                    shoot(QStringLiteral("spxs_sele"))(f);
                    dialogs->onModal(QStringLiteral("TF_Price"), shoot(QStringLiteral("price")));
                    static_cast<TF_Spxs_Sele*>(f)->btnSpsjClick();
                });
                w->btnModiClick();
                dialogs->onModal(QStringLiteral("TF_Spxs_Sele2"), shoot(QStringLiteral("spxs_sele2")));
                runSpxsSele2(sales::mode::kStagedAdd, QStringLiteral("Z"), {QStringLiteral("xs"), w->number(), w->dateText(), curKhSn}, 0);
            }
            test::useSkin("");
        }
        dialogs->queueAnswer(ui::Answer::No);
    });
    for (QString* s : {&csCs021, &csFzdw, &csCs002}) s->clear();
}

}  // namespace

namespace {

// A sales line editor whose database fails as it opens (the goods it shows cannot be read): the
// error goes on to the caller, and the mode and goods handed to the editor are gone with it, so
// the next window does not read them as its own.
struct FailingEditorCase {
    const char* name;
    const char* editor;
    std::function<void()> run;
};

class SpxsEditorFailure : public SpxsPickerTest, public testing::WithParamInterface<FailingEditorCase> {};

TEST_P(SpxsEditorFailure, LeavesNoModeBehind)
{
    const FailingEditorCase& k = GetParam();
    dialogs->onModal(QString::fromLatin1(k.editor), [](ui::Form*) {});
    failAt(QStringLiteral("select * from jxc_goods where"), 1);
    EXPECT_THROW(k.run(), db::DbError);
    clearFailure();
    EXPECT_TRUE(dialogs->modalsShown.contains(QString::fromLatin1(k.editor)));
    EXPECT_TRUE(dlgFlag.isEmpty()) << dlgFlag.toStdString();
    EXPECT_TRUE(curGoodsSn.isEmpty()) << curGoodsSn.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpxsEditorFailure,
    testing::Values(
        FailingEditorCase{"Sale", "TF_Spxs_Sele",
                          [] { runSpxsSele(sales::mode::kStagedAdd, QStringLiteral("H"), sales::SaleContext{}, 0); }},
        FailingEditorCase{"Gift", "TF_Spxs_Sele2",
                          [] { runSpxsSele2(sales::mode::kStagedAdd, QStringLiteral("Z"), sales::SaleContext{}, 0); }},
        FailingEditorCase{"CustomerReturn", "TF_Xsth_Sele",
                          [] { runXsthSele(QStringLiteral("xsth_add"), QStringLiteral("H"), 0, QStringLiteral("K1"), QStringLiteral("2024-03-05")); }}),
    [](const testing::TestParamInfo<FailingEditorCase>& i) { return std::string(i.param.name); });

}  // namespace
