// The purchase return window driven offscreen as an operator with a keyboard would: the supplier
// chosen by typing and Enter, goods through the return picker and its line editor, F5 saving
// even with the supplier panel open, F9 on the supplier list, the whole-receipt hand-over at
// activation. Clock pinned to 2024-03-05, operator "admin".

#include "purchasing/cgjhwindowfixture.h"

#include "core/datamodule.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "masterdata/forms/masterdatawindows.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "purchasing/forms/cgth.h"
#include "purchasing/forms/cgth_add.h"
#include "purchasing/forms/cgth_sele.h"
#include "purchasing/forms/purchasingwindows.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace jxc;
using test::CgthWindowTest;
using test::press;
using test::typeInto;

namespace {

TEST_F(CgthWindowTest, AReturnIsEnteredAndSavedWithTheSupplierFixedWhileLinesExist)
{
    run([&](TF_Cgth* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("采购退货"));
        EXPECT_EQ(w->number(), QStringLiteral("CT24030510001"));
        EXPECT_FALSE(w->RzPanel_Tm->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w->tPartner);
        // Goods need a supplier.
        w->tPartner->clear();
        w->btnAddOldClick();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("请选择供货商！"));
        // Typed, the panel opens; F5 there saves (nothing to save) instead of taking the row.
        typeInto(w->tPartner, QStringLiteral("555"));
        ASSERT_TRUE(w->RzPanelPartner->isVisible());
        press(Qt::Key_F5);
        EXPECT_EQ(dialogs->lastText(), docframe::kNoLinesText);
        // Enter takes it.
        w->tPartner->setFocus();
        press(Qt::Key_Return);
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("东方五金"));
        EXPECT_EQ(curGhsSn, QStringLiteral("S2"));

        onModal(QStringLiteral("TF_Cgth_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Cgth_Add*>(f);
            EXPECT_EQ(p->windowTitle(), QStringLiteral("增加商品(采购退货)"));
            EXPECT_FALSE(p->btnAdd->isVisible());
            EXPECT_EQ(p->tDefaultQty, nullptr);
            // Enter in the search box filters and stays there.
            typeInto(p->tkey, QStringLiteral("G1"));
            press(Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), p->tkey);
            ASSERT_EQ(p->goodsGrid1->rowCount(), 1);
            // One goods: the return editor, 2 at the default price.
            onModal(QStringLiteral("TF_Cgth_Sele"), [](ui::Form* e) {
                auto* s = static_cast<TF_Cgth_Sele*>(e);
                EXPECT_EQ(s->windowTitle(), QStringLiteral("商品信息(采购退货)"));
                EXPECT_EQ(s->lPrice->text(), QStringLiteral("退货单价："));
                EXPECT_FALSE(s->tzje->isVisible());
                EXPECT_DOUBLE_EQ(s->tsl->value(), 1.0);
                s->tsl->selectAll();
                typeInto(s->tsl, QStringLiteral("2"));
                press(Qt::Key_F5);
            });
            press(Qt::Key_F8);
            EXPECT_EQ(p->stagedGrid->rowCount(), 1);
            p->activateWindow();
            QApplication::processEvents();
            press(Qt::Key_F5);
        });
        w->btnAddOldClick();
        ASSERT_EQ(w->cxGridView->rowCount(), 1);
        EXPECT_EQ(w->yfje->text(), QStringLiteral("25.00"));
        EXPECT_DOUBLE_EQ(w->tsfje->value(), 25.0);
        EXPECT_FALSE(w->tPartner->isEnabled());
        EXPECT_FALSE(w->btnSelePartner->isEnabled());
        // The last line deleted frees the supplier again.
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnDelClick();
        EXPECT_TRUE(w->tPartner->isEnabled());
        EXPECT_EQ(w->yfje->text(), QStringLiteral("0.00"));

        // Added again through the picker's multi-add; F5 saves.
        onModal(QStringLiteral("TF_Cgth_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Cgth_Add*>(f);
            for (int r = 0; r < p->goodsGrid1->rowCount(); ++r) p->goodsGrid1->selectRow(r);
            p->btnSeleClick();
            EXPECT_EQ(p->stagedGrid->rowCount(), 2);  // G3 has no stock and is not listed
            // The return's staged rows are not edited in place.
            EXPECT_FALSE(p->stagedGrid->setCellValue(0, QStringLiteral("ts_sl"), QStringLiteral("5")));
            EXPECT_FALSE(p->stagedGrid->setCellValue(0, QStringLiteral("ts_dj"), QStringLiteral("5")));
            press(Qt::Key_F5);
        });
        w->btnAddOldClick();
        ASSERT_EQ(w->cxGridView->rowCount(), 2);
        w->activateWindow();
        QApplication::processEvents();
        w->tsfje->setValue(10);
        dialogs->queueAnswer(ui::Answer::Yes);
        w->tnote->setFocus();
        press(Qt::Key_F5);
        EXPECT_EQ(dialogs->lastText(), purchasing::returnKind().confirmPending);
        EXPECT_EQ(w->number(), QStringLiteral("CT24030510002"));
        EXPECT_EQ(w->cxGridView->rowCount(), 0);
        EXPECT_TRUE(w->tPartner->isEnabled());
    });
    // G1 at 12.5 and G2 at 3.46.
    EXPECT_EQ(returnHeader(QStringLiteral("CT24030510001")), QStringLiteral("-15.96/-10/1/S2"));
}

TEST_F(CgthWindowTest, AWholeReceiptArrivesFilledAndTheHandOverIsUsedOnce)
{
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 10, 10}}, 95, 0);
    c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,jh_zsl,g_zhxs,a_name,t_ph,dw_name,g_sptm) "
                            "values ('CJ24030110001','00000000',0,0,-5,0,1,'admin','','','')"));
    c().exec(QStringLiteral("update jxc_jhd set j_yhje=5,j_note='三月到货'"));
    ASSERT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
    toThDjh = QStringLiteral("CJ24030110001");
    run([&](TF_Cgth* w) {
        EXPECT_TRUE(toThDjh.isEmpty());
        EXPECT_EQ(w->cxGridView->rowCount(), 2);
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("供货商S1"));
        EXPECT_EQ(curGhsSn, QStringLiteral("S1"));
        EXPECT_EQ(w->tnote->text(), QStringLiteral("三月到货"));
        EXPECT_EQ(w->yfje->text(), QStringLiteral("95.00"));
        EXPECT_DOUBLE_EQ(w->tsfje->value(), 95.0);
        EXPECT_FALSE(w->tPartner->isEnabled());
        EXPECT_TRUE(w->btnModi->isVisible());
        dialogs->queueAnswer(ui::Answer::Yes);  // the close question: save
        dialogs->queueAnswer(ui::Answer::Yes);  // the save's question
    });
    EXPECT_EQ(returnHeader(QStringLiteral("CT24030510001")), QStringLiteral("-95/-95/1/S1"));

    // A receipt that cannot be read: nothing copied, the entry as after any reset.
    toThDjh = QStringLiteral("CJ99999999999");
    run([&](TF_Cgth* w) {
        EXPECT_TRUE(toThDjh.isEmpty());
        EXPECT_EQ(w->number(), QStringLiteral("CT24030510002"));
        EXPECT_EQ(w->cxGridView->rowCount(), 0);
        EXPECT_TRUE(w->tPartner->isEnabled());
    });
}

// A whole receipt handed over while the operator keeps drafts of the day: the return shows the
// receipt's lines alone under a number of its own; the kept drafts stay, shown again next time.
TEST_F(CgthWindowTest, AWholeReceiptStartsAReturnOfItsOwnBesideTheKeptDrafts)
{
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 2, 10}}, 30, 0);
    ASSERT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
    const QString kept = QStringLiteral("CT24030510001");
    c().exec(QStringLiteral("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,th_zsl,g_zhxs,a_name) values (?,'G2',6,5,30,5,1,'admin')"),
             {kept});
    toThDjh = QStringLiteral("CJ24030110001");
    QString copy;
    run([&](TF_Cgth* w) {
        copy = w->number();
        EXPECT_NE(copy, kept);
        ASSERT_EQ(w->cxGridView->rowCount(), 1);
        EXPECT_EQ(w->cxGridView->value(0, QStringLiteral("g_sn")).toString(), QStringLiteral("G1"));
        EXPECT_EQ(w->yfje->text(), QStringLiteral("20.00"));
        EXPECT_DOUBLE_EQ(w->tsfje->value(), 30.0);
        dialogs->queueAnswer(ui::Answer::No);  // closing: the copy goes
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh=?"), {copy}), 0);
    EXPECT_EQ(rows(QStringLiteral("select g_sn,th_sl,a_name from jxc_thsp")), QStringLiteral("G2:5:admin"));
    run([&](TF_Cgth* w) {
        EXPECT_EQ(w->number(), kept);
        ASSERT_EQ(w->cxGridView->rowCount(), 1);
        EXPECT_EQ(w->cxGridView->value(0, QStringLiteral("g_sn")).toString(), QStringLiteral("G2"));
        dialogs->queueAnswer(ui::Answer::No);
    });
}

TEST_F(CgthWindowTest, F9EditsTheSuppliersRowWithOrWithoutThePanelAndEscClosesThePanelFirst)
{
    int edited = 0;
    onModal(QStringLiteral("TF_Ghsgl_Modi"), [&](ui::Form*) { ++edited; });
    run([&](TF_Cgth* w) {
        w->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w->tPartner);
        press(Qt::Key_F9);
        EXPECT_EQ(edited, 1);
        w->activateWindow();
        QApplication::processEvents();
        w->btnSelePartnerClick();
        ASSERT_TRUE(w->RzPanelPartner->isVisible());
        EXPECT_FALSE(w->comSx->isVisible());
        EXPECT_EQ(w->btnPartnerAdd, nullptr);
        w->tkey->setFocus();
        press(Qt::Key_F9);
        EXPECT_EQ(edited, 2);
        w->activateWindow();
        QApplication::processEvents();
        w->tkey->setFocus();
        QApplication::processEvents();
        press(Qt::Key_Escape);
        EXPECT_FALSE(w->RzPanelPartner->isVisible());
        EXPECT_TRUE(w->isVisible());
        // The note refuses the signs the searches refuse.
        typeInto(w->tnote, QStringLiteral("a'b%c"));
        EXPECT_EQ(w->tnote->text(), QStringLiteral("abc"));
    });
}

TEST_F(CgthWindowTest, TheReturnOnScreenIsPreviewedFromItsFields)
{
    shipTemplates({QStringLiteral("cgth.fr3")});
    QString html;
    run([&](TF_Cgth* w) {
        onModal(QStringLiteral("TF_Cgth_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Cgth_Add*>(f);
            p->goodsGrid1->locate(QStringLiteral("g_sn"), QStringLiteral("G1"));
            p->AutoSelect();
            press(Qt::Key_F5);
        });
        w->btnAddOldClick();
        w->tnote->setText(QStringLiteral("急退"));
        html = previewText([&] { w->btnPrin_X->trigger(); });
        // The preview kept the entry as it was.
        EXPECT_EQ(w->cxGridView->rowCount(), 1);
        EXPECT_EQ(w->keepOnActivate, QStringLiteral("0"));
        dialogs->queueAnswer(ui::Answer::No);
    });
    EXPECT_TRUE(html.contains(QStringLiteral("供货商S1"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("急退")));
    EXPECT_TRUE(html.contains(QStringLiteral("拾贰元伍角")));  // 12.50 in capitals
    // As the saved return will print: the capitals with their sign word, the maker filled.
    EXPECT_TRUE(html.contains(QStringLiteral("负壹拾贰元伍角"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("制单人：") + adminName));
}

// JXC_SCREENSHOT_DIR set: the entry tab with lines and the supplier panel, at two sizes, in a
// light and a dark skin, and the picker and the editor, for a person to look at.
TEST_F(CgthWindowTest, Screenshots)
{
    const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
    if (shots.isEmpty()) GTEST_SKIP() << "JXC_SCREENSHOT_DIR not set";
    run([&](TF_Cgth* w) {
        onModal(QStringLiteral("TF_Cgth_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Cgth_Add*>(f);
            for (int r = 0; r < p->goodsGrid1->rowCount(); ++r) p->goodsGrid1->selectRow(r);
            p->btnSeleClick();
            f->resize(1024, 700);
            QApplication::processEvents();
            f->grab().save(shots + QStringLiteral("/cgth_add_1024.png"));
            press(Qt::Key_F5);
        });
        w->btnAddOldClick();
        for (const char* skin : {"iMaginary", "TheAsphaltWorld"}) {
            test::useSkin(skin);
            for (const QSize size : {QSize(1366, 740), QSize(1024, 740)}) {
                w->resize(size);
                QApplication::processEvents();
                w->grab().save(shots + QStringLiteral("/cgth_%1_%2.png").arg(QLatin1String(skin)).arg(size.width()));
                w->btnSelePartnerClick();
                QApplication::processEvents();
                w->grab().save(shots + QStringLiteral("/cgth_panel_%1_%2.png").arg(QLatin1String(skin)).arg(size.width()));
                w->partnerExitClick();
            }
            onModal(QStringLiteral("TF_Cgth_Sele"), [&](ui::Form* f) {
                QApplication::processEvents();
                f->grab().save(shots + QStringLiteral("/cgth_sele_%1.png").arg(QLatin1String(skin)));
            });
            w->btnModiClick();
            qApp->setStyleSheet({});
        }
        dialogs->queueAnswer(ui::Answer::No);
    });
}

// A purchase line editor whose database fails as it opens (the goods it shows cannot be read): the
// error goes on to the caller, and the mode and goods handed to the editor are gone with it, so
// the next window does not read them as its own.
TEST_F(CgthWindowTest, ALineEditorFailingAsItOpensLeavesNoModeBehind)
{
    const struct {
        const char* editor;
        std::function<void()> run;
    } cases[] = {
        {"TF_Cgjh_Sele", [] { runCgjhSele(QStringLiteral("cgjh_add"), QStringLiteral("G2"), 0, QString(), QStringLiteral("2024-03-05"), QString()); }},
        {"TF_Cgth_Sele", [] { runCgthSele(QStringLiteral("cgth_add"), QStringLiteral("G2"), 0, QString()); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.editor);
        onModal(QString::fromLatin1(k.editor), [](ui::Form*) {});
        failAt(QStringLiteral("select * from jxc_goods where"), 1);
        EXPECT_THROW(k.run(), db::DbError);
        clearFailure();
        EXPECT_TRUE(dialogs->modalsShown.contains(QString::fromLatin1(k.editor)));
        EXPECT_TRUE(dlgFlag.isEmpty()) << dlgFlag.toStdString();
        EXPECT_TRUE(curGoodsSn.isEmpty()) << curGoodsSn.toStdString();
    }
}

}  // namespace
