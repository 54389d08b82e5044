// The customer return window opened as the main window opens it and driven offscreen as a clerk
// would: goods picked through the return picker and its line editor, saved, audited from the
// pending list's confirmation with a smaller amount paid back and found in the query; a whole
// sale handed over by the sales window; a return entered and audited by keys alone in a light and
// a dark skin; the prints of the entry, of a saved return and of the four lists. Clock pinned to
// 2024-03-05, operator "admin", every xsgl right; G sells at 15 and costs 9 here, the default
// customer is the factory's 普通客户.

#include "sales/salesfixture.h"

#include "core/bizhelpers.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "docframe/forms/pendingtab.h"
#include "docframe/forms/querytab.h"
#include "masterdata/forms/masterdatawindows.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "posting/doctypes.h"
#include "sales/forms/modidatexs.h"
#include "sales/forms/price.h"
#include "sales/forms/saleswindows.h"
#include "sales/forms/xsth.h"
#include "sales/forms/xsth_add.h"
#include "sales/forms/xsth_check.h"
#include "sales/forms/xsth_sele.h"
#include "sales/salesreturn.h"
#include "support/keyboard.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QComboBox>
#include <QDateEdit>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace jxc;
using docframe::QueryView;
using test::press;
using test::pressUntil;
using test::pressWith;
using test::typeHere;
using test::typeInto;

namespace {

QWidget* focus() { return QApplication::focusWidget(); }

class XsthWindowTest : public test::SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        clearHandoverValues();
        registerMasterdataWindows();
        registerSalesWindows();
        showCostPrice = true;
        showSalePrice = true;
        csXt = QStringLiteral("0");
        csZjews = QStringLiteral("0");
        c().exec(QStringLiteral("update jxc_role set xsgl='111111111111111111111111' where r_sn=?"), {adminRole});
        c().exec(QStringLiteral("update jxc_khxx set kh_name='东方商行',kh_tele='5551234' where kh_sn='K2'"));
        c().exec(QStringLiteral("update jxc_goods set g_sj=15,g_pjjj=9 where g_sn='G'"));
        c().exec(QStringLiteral("update jxc_goodslist set gl_pjjj=9,gl_dj=9 where g_sn='G'"));
    }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        for (const char* w : {"TF_Xsth", "TF_Spxs"}) {
            if (const WindowFactory* f = findWindow(QString::fromLatin1(w)); f && f->release) f->release();
            unregisterWindow(QString::fromLatin1(w));
        }
        clearHandoverValues();
        csXt.clear();
        csZjews.clear();
        xsthReport.clear();
        SalesTest::TearDown();
    }
    // Opens the return window as the menu does and plays `script` in it at 1366 x 720; the window
    // closes afterwards as by Esc (any close question is answered in the script).
    void run(const std::function<void(TF_Xsth*)>& script)
    {
        dialogs->onModal(QStringLiteral("TF_Xsth"), [script](ui::Form* f) {
            f->resize(1366, 720);
            QApplication::processEvents();
            script(static_cast<TF_Xsth*>(f));
        });
        openWindow(QStringLiteral("TF_Xsth"), Keep::Kept);
    }
    // The script of a dialog, run once the dialog is the active window.
    void onModal(const QString& name, const std::function<void(ui::Form*)>& script)
    {
        dialogs->onModal(name, [script](ui::Form* f) {
            f->activateWindow();
            QApplication::processEvents();
            script(f);
        });
    }
    void shipTemplates(const QStringList& names)
    {
        QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
        if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        QDir().mkpath(dir->file(QStringLiteral("report")));
        for (const QString& t : names) {
            const QString name = QStringLiteral("report/") + t;
            ASSERT_TRUE(QFile::copy(build + QStringLiteral("/app/") + name, dir->file(name))) << t.toStdString();
        }
    }
    // The text of the preview that `print` shows.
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
    // Status, amount due, amount paid, settlement, customer of a return.
    QString header(const QString& no)
    {
        return rows(QStringLiteral("select th_status,th_yfje,th_sfje,th_jsfs,kh_sn from jxc_xsthd where gl_djh=?"), {no},
                    QStringLiteral("/"));
    }
    double balance(const QString& customer) { return real(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn=?"), {customer}); }
    // A pending return of the customer through the window's own service, as the save writes it.
    QString pendingReturn(const QString& customer, const QString& goods, double qty, double price)
    {
        sales::SalesReturnService returns;
        QString no = returns.proposeNumber(today());
        c().exec(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,th_zhje,th_dzl,th_zsl,g_zhxs,a_name,dw_name,"
                                "th_cbj,th_zcb) values (?,?,?,?,?,?,1,?,1,?,'个',9,?)"),
                 {no, goods, price, qty, qty * price, qty * price, qty, adminName, 9 * qty});
        docframe::SaveInput in = input(no, qty * price, 0, customer);
        QString saved;
        if (!cmd::run([&](const cmd::Answers& a) { return returns.save(in, a, &saved); }, test::yesToAll(), {}).isDone())
            ADD_FAILURE() << "not saved";
        return saved;
    }
};

TEST_F(XsthWindowTest, PickedGoodsAreSavedAuditedFromTheConfirmationAndQueried)
{
    run([&](TF_Xsth* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("顾客退货"));
        EXPECT_EQ(QStringList({w->cxPage->tabText(0), w->cxPage->tabText(1), w->cxPage->tabText(2)}),
                  QStringList({QStringLiteral("销售退货"), QStringLiteral("待审核退货单"), QStringLiteral("退货查询")}));
        EXPECT_EQ(w->number(), QStringLiteral("XT24030510001"));
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("普通客户"));
        EXPECT_FALSE(w->RzPanel_Tm->isVisible());
        EXPECT_EQ(w->btnAddOld->text(), QStringLiteral("添加商品(F2)"));
        // Goods need a customer.
        w->tPartner->clear();
        w->btnAddOldClick();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("请选择客户！"));
        typeInto(w->tPartner, QStringLiteral("K1"));
        ASSERT_TRUE(w->RzPanelPartner->isVisible());
        press(Qt::Key_Return);
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("客户K1"));
        EXPECT_EQ(curKhSn, QStringLiteral("K1"));

        onModal(QStringLiteral("TF_Xsth_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Xsth_Add*>(f);
            EXPECT_EQ(p->windowTitle(), QStringLiteral("增加商品(销售退货)"));
            EXPECT_EQ(p->tDefaultQty, nullptr);
            EXPECT_FALSE(p->btnAdd->isVisible());
            EXPECT_EQ(p->stagedBox->width(), 498);
            // Enter in the search box filters and stays there.
            typeInto(p->tkey, QStringLiteral("G"));
            press(Qt::Key_Return);
            EXPECT_EQ(focus(), p->tkey);
            ASSERT_TRUE(p->goodsGrid1->locate(QStringLiteral("g_sn"), QStringLiteral("G")));
            onModal(QStringLiteral("TF_Xsth_Sele"), [&](ui::Form* e) {
                auto* s = static_cast<TF_Xsth_Sele*>(e);
                EXPECT_EQ(s->windowTitle(), QStringLiteral("商品信息(销售退货)"));
                EXPECT_EQ(s->lPrice->text(), QStringLiteral("退货单价："));
                EXPECT_DOUBLE_EQ(s->tgsj->value(), 15.0);
                EXPECT_DOUBLE_EQ(s->tsl->value(), 1.0);
                EXPECT_EQ(focus(), s->tsl);
                // Nothing is returned at 0: said, and the editor stays for the correction.
                s->tsl->selectAll();
                typeInto(s->tsl, QStringLiteral("0"));
                press(Qt::Key_F5);
                EXPECT_EQ(dialogs->lastText(), sales::kReturnQtyText);
                EXPECT_TRUE(s->isVisible());
                s->tsl->setFocus();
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
        EXPECT_EQ(rows(QStringLiteral("select g_sn,th_dj,th_sl,th_zje,th_zhje,th_cbj,th_zcb,th_zsl from jxc_xsthsp")),
                  QStringLiteral("G:15:2:30:30:9:18:2"));
        EXPECT_EQ(w->lysje->text(), QStringLiteral("30.00"));
        EXPECT_DOUBLE_EQ(w->tssje->value(), 30.0);
        EXPECT_FALSE(w->tPartner->isEnabled());
        EXPECT_FALSE(w->btnSelePartner->isEnabled());
        w->activateWindow();
        QApplication::processEvents();
        w->tnote->setFocus();
        dialogs->queueAnswer(ui::Answer::Yes);
        press(Qt::Key_F5);
        EXPECT_EQ(dialogs->lastText(), sales::salesReturnKind().confirmPending);
        EXPECT_EQ(w->number(), QStringLiteral("XT24030510002"));
        EXPECT_EQ(w->cxGridView->rowCount(), 0);
        EXPECT_EQ(header(QStringLiteral("XT24030510001")), QStringLiteral("0/-30/-30/1/K1"));

        // The pending list's 审核单据(&Z): the confirmation shows the amounts as returned; 25 is
        // paid back.
        w->cxPage->setCurrentIndex(1);
        QApplication::processEvents();
        docframe::PendingTab* t = w->pendingTab();
        ASSERT_EQ(t->cxGrid2View->rowCount(), 1);
        ASSERT_NE(t->popCheck, nullptr);
        EXPECT_EQ(t->popCheck->text(), QStringLiteral("审核单据(&Z)"));
        onModal(QStringLiteral("TF_Xsth_Check"), [](ui::Form* f) {
            auto* d = static_cast<TF_Xsth_Check*>(f);
            EXPECT_EQ(d->gl_djh->text(), QStringLiteral("XT24030510001"));
            EXPECT_EQ(d->kh_name->text(), QStringLiteral("客户K1"));
            EXPECT_EQ(d->sh_yfje->text(), QStringLiteral("30.00"));
            EXPECT_DOUBLE_EQ(d->tsfje->value(), 30.0);
            // The settlement is named, not chosen.
            QStringList labels;
            for (QLabel* l : d->findChildren<QLabel*>()) labels << l->text();
            EXPECT_TRUE(labels.contains(QStringLiteral("结算方式：")));
            EXPECT_TRUE(labels.contains(QStringLiteral("余款记入应收帐款")));
            d->tsfje->selectAll();
            typeInto(d->tsfje, QStringLiteral("25"));
            press(Qt::Key_F5);
        });
        t->popCheck->trigger();
        EXPECT_EQ(t->cxGrid2View->rowCount(), 0);

        // The query: the amounts as stored, the rest owed to the customer.
        w->cxPage->setCurrentIndex(2);
        QApplication::processEvents();
        grid::DBGrid* docs = w->queryTab->listGrid(QueryView::Documents);
        ASSERT_EQ(docs->rowCount(), 1);
        EXPECT_EQ(docs->footerText(QStringLiteral("yfje")), QStringLiteral("-30.00"));
        EXPECT_EQ(docs->footerText(QStringLiteral("sfje")), QStringLiteral("-25.00"));
        EXPECT_EQ(docs->footerText(QStringLiteral("wfje")), QStringLiteral("-5.00"));
    });
    EXPECT_EQ(header(QStringLiteral("XT24030510001")), QStringLiteral("1/-30/-25/1/K1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthd where th_qk=0 and coalesce(ck_sn,'')=''")), 1);
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log where log_note like ? order by id"), {QStringLiteral("增加未审核顾客退货单%")}),
              QStringLiteral("增加未审核顾客退货单XT24030510001，共1种商品"));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G")), 22.0);
}

// Enter on a line of the entry grid opens its editor, as in the sale and as the menu key's 修改商品.
TEST_F(XsthWindowTest, EnterOnALineOpensItsEditor)
{
    c().exec(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,th_zhje,th_dzl,th_zsl,g_zhxs,a_name,dw_name) "
                            "values ('XT24030510001','G',15,2,30,30,1,2,1,?,'个')"),
             {adminName});
    run([&](TF_Xsth* w) {
        ASSERT_EQ(w->cxGridView->rowCount(), 1);
        w->cxGridView->view()->setFocus();
        QApplication::processEvents();
        QString editing;
        onModal(QStringLiteral("TF_Xsth_Sele"), [&](ui::Form* f) { editing = f->windowTitle(); });
        press(Qt::Key_Return);
        EXPECT_EQ(editing, QStringLiteral("商品信息(销售退货)"));
        dialogs->queueAnswer(ui::Answer::No);
    });
}

TEST_F(XsthWindowTest, AWholeSaleArrivesFilledAndAVanishedOneLeavesAnEmptyReturn)
{
    // 4 x 25, a gift and a discount of 5; the customer paid 95.
    writeSale(QStringLiteral("XS24030110001"), QStringLiteral("2024-03-01"),
              {{QStringLiteral("G"), 4, 25, 1, 9}, {QStringLiteral("H"), 1, 0, 1, 8, QStringLiteral("赠")},
               {posting::discountGoods(), 0, 0}},
              95);
    c().exec(QStringLiteral("update jxc_lsxssp set ls_zje=-5,ls_zhje=-5 where g_sn='00000000'"));
    c().exec(QStringLiteral("update jxc_lsxsd set ls_note='月结' where gl_djh='XS24030110001'"));
    ASSERT_TRUE(audit(QStringLiteral("XS24030110001")).isDone());
    const double before = balance(QStringLiteral("K1"));
    toThDjh = QStringLiteral("XS24030110001");
    run([&](TF_Xsth* w) {
        EXPECT_TRUE(toThDjh.isEmpty());
        EXPECT_EQ(w->cxGridView->rowCount(), 3);
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("客户K1"));
        EXPECT_EQ(curKhSn, QStringLiteral("K1"));
        EXPECT_FALSE(w->tPartner->isEnabled());
        EXPECT_EQ(w->tnote->text(), QStringLiteral("月结"));
        EXPECT_EQ(w->lysje->text(), QStringLiteral("95.00"));
        EXPECT_DOUBLE_EQ(w->tssje->value(), 95.0);
        EXPECT_TRUE(w->btnModi->isVisible());
        dialogs->queueAnswer(ui::Answer::Yes);  // the close question: save
        dialogs->queueAnswer(ui::Answer::Yes);  // the save's question
    });
    EXPECT_EQ(rows(QStringLiteral("select g_sn,th_dj,th_sl,th_zje,th_cbj from jxc_xsthsp where gl_djh='XT24030510001' order by id")),
              QStringLiteral("G:25:4:100:9,H:0:1:0:8,00000000:0:0:-5:0"));
    EXPECT_EQ(header(QStringLiteral("XT24030510001")), QStringLiteral("0/-95/-95/1/K1"));
    ASSERT_TRUE(audit(QStringLiteral("XT24030510001")).isDone());
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("K1")), before);

    // A sale that is gone: nothing copied, the entry as after any reset.
    toThDjh = QStringLiteral("XS20010110001");
    run([&](TF_Xsth* w) {
        EXPECT_TRUE(toThDjh.isEmpty());
        EXPECT_EQ(w->number(), QStringLiteral("XT24030510002"));
        EXPECT_EQ(w->cxGridView->rowCount(), 0);
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("普通客户"));
        EXPECT_TRUE(w->tPartner->isEnabled());
    });
}

// A return entered, saved and audited by keys alone, in a light and in a dark skin: the customer
// typed and taken with F5, F2 for the picker (only what the customer bought), F8 for the editor,
// the amount paid back, F5, the pending page, the menu key and 审核单据(&Z).
class XsthKeyboardTest : public XsthWindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override
    {
        test::useSkin("");
        XsthWindowTest::TearDown();
    }
};

TEST_P(XsthKeyboardTest, AReturnIsEnteredSavedAndAuditedByKeysAlone)
{
    test::useSkin(GetParam());
    csXt = QStringLiteral("1");
    // 东方商行 bought H only (pending sales count too).
    writeSale(QStringLiteral("XS24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("H"), 5, 10, 1, 8}}, -1, 0,
              QStringLiteral("K2"));
    const double price = getSalePrice(QStringLiteral("K2"), QStringLiteral("H")).toDouble();
    ASSERT_GT(price, 0);
    run([&](TF_Xsth* w) {
        ASSERT_EQ(focus(), w->tPartner);
        w->tPartner->selectAll();
        typeHere(QStringLiteral("东方"));
        ASSERT_TRUE(w->RzPanelPartner->isVisible());
        pressWith(Qt::Key_F5, Qt::NoModifier);
        EXPECT_EQ(w->tPartner->text(), QStringLiteral("东方商行"));
        EXPECT_FALSE(w->RzPanelPartner->isVisible());

        onModal(QStringLiteral("TF_Xsth_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Xsth_Add*>(f);
            ASSERT_EQ(focus(), p->tkey);
            ASSERT_EQ(p->goodsGrid1->rowCount(), 1);
            ASSERT_TRUE(pressUntil([&] { return p->goodsGrid1->isAncestorOf(focus()); }, Qt::Key_Tab));
            onModal(QStringLiteral("TF_Xsth_Sele"), [&](ui::Form* e) {
                auto* s = static_cast<TF_Xsth_Sele*>(e);
                // The customer's sales price for H.
                EXPECT_DOUBLE_EQ(s->tgsj->value(), price);
                ASSERT_EQ(focus(), s->tsl);
                typeHere(QStringLiteral("3"));
                pressWith(Qt::Key_F5, Qt::NoModifier);
            });
            pressWith(Qt::Key_F8, Qt::NoModifier);
            ASSERT_EQ(p->stagedGrid->rowCount(), 1);
            // Offscreen nobody hands the activation back as the window manager does.
            p->activateWindow();
            QApplication::processEvents();
            pressWith(Qt::Key_F5, Qt::NoModifier);
        });
        pressWith(Qt::Key_F2, Qt::NoModifier);
        w->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(w->cxGridView->rowCount(), 1);
        EXPECT_DOUBLE_EQ(w->lysje->property("amount").toDouble(), 3 * price);

        ASSERT_TRUE(pressUntil([&] { return focus() == w->tssje; }, Qt::Key_Tab));
        typeHere(QStringLiteral("20"));
        dialogs->queueAnswer(ui::Answer::Yes);
        pressWith(Qt::Key_F5, Qt::NoModifier);
        EXPECT_EQ(dialogs->lastText(), sales::salesReturnKind().confirmPending);
        ASSERT_EQ(w->cxGridView->rowCount(), 0);

        // The pending page, its list, the menu key and 审核单据(&Z).
        pressWith(Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(w->cxPage->currentIndex(), 1);
        docframe::PendingTab* t = w->pendingTab();
        ASSERT_TRUE(pressUntil([&] { return t->cxGrid2View->isAncestorOf(focus()); }, Qt::Key_Tab));
        bool audited = false;
        onModal(QStringLiteral("TF_Xsth_Check"), [&](ui::Form* f) {
            audited = true;
            EXPECT_DOUBLE_EQ(static_cast<TF_Xsth_Check*>(f)->tsfje->value(), 20.0);
            pressWith(Qt::Key_F5, Qt::NoModifier);
        });
        pressWith(Qt::Key_Menu, Qt::NoModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QKeyEvent zKey(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
        QApplication::sendEvent(menu, &zKey);
        QApplication::processEvents();
        EXPECT_TRUE(audited);
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthd where gl_djh='XT24030510001' and th_status=1 and kh_sn='K2' "
                                   "and abs(th_yfje+?)<0.001 and abs(th_sfje+20)<0.001"),
                    {3 * price}),
              1);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("H")), 53.0);
}

INSTANTIATE_TEST_SUITE_P(Skins, XsthKeyboardTest, ::testing::Values("Office2013White", "TheAsphaltWorld"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

TEST_F(XsthWindowTest, TheEntrySavedReturnsAndTheFourListsPrintWithTheirTemplates)
{
    shipTemplates({QStringLiteral("xsth.fr3"), QStringLiteral("xsthdsh.fr3"), QStringLiteral("xsthdjb.fr3"), QStringLiteral("xsthhzb.fr3"),
                   QStringLiteral("xsthmxb.fr3")});
    companyName = QStringLiteral("示例商贸");
    const QString audited = pendingReturn(QStringLiteral("K2"), QStringLiteral("G"), 2, 15);
    c().exec(QStringLiteral("update jxc_xsthd set th_note='破损退回' where gl_djh=?"), {audited});
    ASSERT_TRUE(audit(audited).isDone());
    const QString waiting = pendingReturn(QStringLiteral("K1"), QStringLiteral("H"), 1, 12);
    run([&](TF_Xsth* w) {
        // The return on screen, from the window's fields.
        onModal(QStringLiteral("TF_Xsth_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Xsth_Add*>(f);
            ASSERT_TRUE(p->goodsGrid1->locate(QStringLiteral("g_sn"), QStringLiteral("G")));
            p->AutoSelect();
            press(Qt::Key_F5);
        });
        w->btnAddOldClick();
        ASSERT_EQ(w->cxGridView->rowCount(), 1);
        w->tnote->setText(QStringLiteral("急退"));
        w->tssje->setValue(10);
        const QString entry = previewText([&] { w->btnPrin_X->trigger(); });
        EXPECT_TRUE(entry.contains(QStringLiteral("普通客户"))) << entry.toStdString();
        EXPECT_TRUE(entry.contains(QStringLiteral("急退")));
        EXPECT_TRUE(entry.contains(w->number()));
        EXPECT_TRUE(entry.contains(QStringLiteral("负壹拾伍元")));  // the draft reads as the saved return will
        // The customer owed nothing; 5 of the 15 returned stays owed to the customer.
        EXPECT_TRUE(entry.contains(QStringLiteral("上次欠款：0.00　　累计欠款：-5.00"))) << entry.toStdString();
        EXPECT_EQ(w->cxGridView->rowCount(), 1);
        EXPECT_EQ(w->keepOnActivate, QStringLiteral("0"));

        // The pending list and its 查看单据.
        w->cxPage->setCurrentIndex(1);
        QApplication::processEvents();
        docframe::PendingTab* t = w->pendingTab();
        ASSERT_EQ(t->cxGrid2View->rowCount(), 1);
        const QString pending = previewText([&] { t->btn_Prin->click(); });
        EXPECT_TRUE(pending.contains(QStringLiteral("示例商贸"))) << pending.toStdString();
        EXPECT_TRUE(pending.contains(waiting));
        const QString saved = previewText([&] { t->btn_ChaKan->click(); });
        EXPECT_TRUE(saved.contains(waiting)) << saved.toStdString();
        EXPECT_TRUE(saved.contains(QStringLiteral("客户K1")));
        // The customer being entered stays.
        EXPECT_EQ(curKhSn, text(QStringLiteral("select kh_sn from jxc_khxx where kh_name='普通客户'")));

        // The query's three lists, each with its rows.
        w->cxPage->setCurrentIndex(2);
        QApplication::processEvents();
        docframe::QueryTab* q = w->queryTab;
        ASSERT_EQ(q->listGrid(QueryView::Documents)->rowCount(), 1);
        const QString docs = previewText([&] { q->btnPrint->click(); });
        EXPECT_TRUE(docs.contains(QStringLiteral("顾客退货单据表"))) << docs.toStdString();
        for (const QString& s : {audited, QStringLiteral("东方商行"), QStringLiteral("2024-03-05"), QStringLiteral("破损退回"), QStringLiteral("-30.00")})
            EXPECT_TRUE(docs.contains(s)) << s.toStdString();
        q->radios[1]->click();
        const QString goods = previewText([&] { q->btnPrint->click(); });
        EXPECT_TRUE(goods.contains(QStringLiteral("顾客退货汇总表"))) << goods.toStdString();
        EXPECT_TRUE(goods.contains(QStringLiteral("30.00")));
        q->radios[2]->click();
        const QString lines = previewText([&] { q->btnPrint->click(); });
        EXPECT_TRUE(lines.contains(QStringLiteral("顾客退货明细表"))) << lines.toStdString();
        EXPECT_TRUE(lines.contains(audited));
        EXPECT_TRUE(lines.contains(QStringLiteral("东方商行")));
        EXPECT_TRUE(lines.contains(QStringLiteral("30.00")));
        EXPECT_FALSE(lines.contains(QStringLiteral("-30.00")));
        // 查看单据 of the detail view: the saved return.
        const QString view = previewText([&] { q->btnView->click(); });
        EXPECT_TRUE(view.contains(audited)) << view.toStdString();
        dialogs->queueAnswer(ui::Answer::No);  // the close question: the draft goes
    });
    companyName.clear();
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh='XT24030510003'")), 0);
}

// Entering the query tab again empties the search and queries the view chosen last; a new
// activation of the window goes back to the document view.
TEST_F(XsthWindowTest, EnteringTheQueryTabAgainKeepsTheChosenView)
{
    const QString no = pendingReturn(QStringLiteral("K2"), QStringLiteral("G"), 2, 15);
    ASSERT_TRUE(audit(no).isDone());
    run([&](TF_Xsth* w) {
        w->cxPage->setCurrentIndex(2);
        QApplication::processEvents();
        docframe::QueryTab* q = w->queryTab;
        q->radios[2]->click();
        q->tPartner->setText(QStringLiteral("无此客户"));
        q->btnSearchClick();
        EXPECT_EQ(q->listGrid(QueryView::Lines)->rowCount(), 0);
        w->cxPage->setCurrentIndex(1);
        QApplication::processEvents();
        w->cxPage->setCurrentIndex(2);
        QApplication::processEvents();
        EXPECT_EQ(q->view(), QueryView::Lines);
        EXPECT_TRUE(q->radios[2]->isChecked());
        EXPECT_TRUE(q->tPartner->text().isEmpty());
        EXPECT_EQ(q->listGrid(QueryView::Lines)->rowCount(), 1);
    });
    run([&](TF_Xsth* w) {
        w->cxPage->setCurrentIndex(2);
        QApplication::processEvents();
        EXPECT_EQ(w->queryTab->view(), QueryView::Documents);
        EXPECT_EQ(w->queryTab->listGrid(QueryView::Documents)->rowCount(), 1);
    });
}

// A pending return changed from its tab: goods added for its own customer (the entry's stays),
// the amount paid kept where the setting says it stays, the change dialog without amounts, the
// customer and note changed.
TEST_F(XsthWindowTest, APendingReturnTakesGoodsAndChangesFromItsTab)
{
    csXsje = QStringLiteral("1");
    const QString no = pendingReturn(QStringLiteral("K2"), QStringLiteral("G"), 1, 15);
    run([&](TF_Xsth* w) {
        const QString entryCustomer = curKhSn;
        w->cxPage->setCurrentIndex(1);
        QApplication::processEvents();
        docframe::PendingTab* t = w->pendingTab();
        ASSERT_EQ(t->cxGrid2View->rowCount(), 1);
        EXPECT_TRUE(t->btnAdd->isEnabled());
        onModal(QStringLiteral("TF_Xsth_Add"), [&](ui::Form* f) {
            auto* p = static_cast<TF_Xsth_Add*>(f);
            EXPECT_EQ(p->partner(), QStringLiteral("K2"));
            ASSERT_TRUE(p->goodsGrid1->locate(QStringLiteral("g_sn"), QStringLiteral("H")));
            p->AutoSelect();
            press(Qt::Key_F5);
        });
        t->btnAddClick();
        EXPECT_EQ(curKhSn, entryCustomer);
        EXPECT_EQ(t->cxGrid3View->rowCount(), 2);
        // The amount due follows the lines; what is paid back stays as saved.
        EXPECT_EQ(rows(QStringLiteral("select th_yfje,th_sfje from jxc_xsthd where gl_djh=?"), {no}),
                  QStringLiteral("%1:-15").arg(-(15 + getSalePrice(QStringLiteral("K2"), QStringLiteral("H")).toDouble())));

        onModal(QStringLiteral("TF_ModiDateXs"), [&](ui::Form* f) {
            auto* d = static_cast<TF_ModiDateXs*>(f);
            EXPECT_FALSE(d->tsfje->isVisible());
            EXPECT_FALSE(d->comJsfs->isVisible());
            EXPECT_EQ(d->gldjh->text(), no);
            d->comGhs->setCurrentIndex(d->comGhs->findText(QStringLiteral("客户K1")));
            d->tnote->setText(QStringLiteral("换人退"));
            d->btnSaveClick();
        });
        t->btn_Date->click();
    });
    EXPECT_EQ(rows(QStringLiteral("select kh_sn,th_note,th_status from jxc_xsthd where gl_djh=?"), {no}), QStringLiteral("K1:换人退:0"));
    csXsje = QStringLiteral("0");
}

// The editor with extra units: the box of 12 proposes the box's price, the price levels replace
// it, and the staged row carries the factor into quantity and cost.
TEST_F(XsthWindowTest, TheEditorTakesTheUnitsPriceAndAPriceLevel)
{
    csFzdw = QStringLiteral("1");
    bool written = false;
    onModal(QStringLiteral("TF_Xsth_Sele"), [&](ui::Form* f) {
        auto* e = static_cast<TF_Xsth_Sele*>(f);
        ASSERT_TRUE(e->comDw->isVisible());
        e->comDw->setCurrentIndex(e->comDw->findText(QStringLiteral("箱")));
        e->comDwChange();
        EXPECT_DOUBLE_EQ(e->tgsj->value(), 100.0);
        onModal(QStringLiteral("TF_Price"), [&](ui::Form* p) {
            EXPECT_EQ(dlgFlag2, QStringLiteral("xsth"));
            static_cast<TF_Price*>(p)->choose(1);
        });
        e->btnSpsj->click();
        EXPECT_DOUBLE_EQ(e->tgsj->value(), 11.0);
        e->activateWindow();
        QApplication::processEvents();
        // By keyboard alone: Enter walks from the price past the level button; Shift+Tab reaches
        // it and Enter there opens the levels.
        e->tgsj->setFocus();
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), e->comDw);
        press(Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), e->btnSpsj);
        bool levels = false;
        onModal(QStringLiteral("TF_Price"), [&](ui::Form* p) {
            levels = true;
            static_cast<TF_Price*>(p)->choose(1);
        });
        press(Qt::Key_Return);
        EXPECT_TRUE(levels);
        EXPECT_DOUBLE_EQ(e->tgsj->value(), 11.0);
        e->activateWindow();
        QApplication::processEvents();
        e->tsl->setFocus();
        e->tsl->selectAll();
        typeInto(e->tsl, QStringLiteral("2"));
        press(Qt::Key_F5);
    });
    written = runXsthSele(QStringLiteral("xsth_add"), QStringLiteral("H"), 0, QStringLiteral("K1"), today());
    EXPECT_TRUE(written);
    EXPECT_TRUE(dlgFlag.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("select dw_name,ts_dj,ts_sl,ts_zje,g_zhxs,ts_zsl,ts_cbj,ts_zcb from jxc_tempspxf")),
              QStringLiteral("箱:11:2:22:12:24:96:192"));
    csFzdw = QStringLiteral("0");
}

// The picker's class area: the tree and the same classes as a flat list, a click in either
// listing the class's goods.
TEST_F(XsthWindowTest, ThePickersClassTabsListTheChosenClassesGoods)
{
    c().exec(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) values ('2000','五金','WJ',3,1,3)"));
    c().exec(QStringLiteral("update jxc_goods set gc_sn='1000' where g_sn='G'"));
    c().exec(QStringLiteral("update jxc_goods set gc_sn='2000' where g_sn='H'"));
    sales::SalesReturnService returns;
    TF_Xsth_Add picker(returns, QStringLiteral("XT24030510001"), today(), QStringLiteral("K1"));
    onModal(QStringLiteral("TF_Xsth_Add"), [&](ui::Form*) {
        ASSERT_NE(picker.classTabs, nullptr);
        EXPECT_EQ(picker.classTabs->tabText(0), QStringLiteral("分类列表"));
        EXPECT_EQ(picker.classTabs->tabText(1), QStringLiteral("操作历史"));
        picker.cxPage->setCurrentIndex(1);
        picker.classTabs->setCurrentIndex(1);
        QApplication::processEvents();
        auto goodsOf = [&](const char* className) {
            for (int r = 0; r < picker.classList->rowCount(); ++r) {
                if (picker.classList->value(r, QStringLiteral("gc_name")).toString() != QString::fromUtf8(className)) continue;
                Q_EMIT picker.classList->cellClicked(r, QStringLiteral("gc_name"));
                QStringList goods;
                for (int g = 0; g < picker.goodsGrid2->rowCount(); ++g) goods << picker.goodsGrid2->value(g, QStringLiteral("g_sn")).toString();
                return goods;
            }
            return QStringList{QStringLiteral("no class")};
        };
        EXPECT_EQ(goodsOf("五金"), QStringList{QStringLiteral("H")});
        EXPECT_EQ(goodsOf("默认类别"), QStringList{QStringLiteral("G")});
    });
    picker.FormCreate();
    picker.showModal();
}

// A return's staged lines are modified or deleted one by one: their menu has no "删除全部".
TEST_F(XsthWindowTest, TheStagedLinesMenuOffersNoDeleteAll)
{
    sales::SalesReturnService returns;
    TF_Xsth_Add picker(returns, QStringLiteral("XT24030510001"), today(), QStringLiteral("K1"));
    picker.FormCreate();
    ASSERT_NE(picker.stagedGrid->popupMenu(), nullptr);
    QStringList items;
    for (const QAction* a : picker.stagedGrid->popupMenu()->actions()) items << a->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("修改(&X)"), QStringLiteral("删除(&Y)")}));
}

// Each right gates its own commands; nothing gates the lists or the pending line commands.
TEST_F(XsthWindowTest, RightsGateAddingAuditingAndCancelling)
{
    struct Case {
        const char* rights;  // xsgl
        bool add, audit, cancel;
    };
    for (const Case& k : {Case{"001100000000100000000000", true, true, true}, Case{"000100000000100000000000", false, true, true},
                          Case{"001000000000100000000000", true, false, true}, Case{"001100000000000000000000", true, true, false}}) {
        SCOPED_TRACE(k.rights);
        c().exec(QStringLiteral("update jxc_role set xsgl=? where r_sn=?"), {QString::fromLatin1(k.rights), adminRole});
        run([&](TF_Xsth* w) {
            EXPECT_EQ(w->btnAddOld->isEnabled(), k.add);
            w->cxPage->setCurrentIndex(1);
            QApplication::processEvents();
            // 审核数据 can be pressed either way: without the right it says so.
            EXPECT_TRUE(w->pendingTab()->btn_Check->isEnabled());
            const int boxes = static_cast<int>(dialogs->shown.size());
            if (!k.audit) {
                w->pendingTab()->btn_CheckClick();
                EXPECT_EQ(dialogs->texts().mid(boxes), QStringList{QStringLiteral("您没有权限进行审核数据！")});
            }
            w->cxPage->setCurrentIndex(2);
            QApplication::processEvents();
            EXPECT_TRUE(w->cxPage->isTabEnabled(2));
            EXPECT_EQ(w->queryTab->btnUnChk->isEnabled(), k.cancel);
        });
    }
}

}  // namespace
