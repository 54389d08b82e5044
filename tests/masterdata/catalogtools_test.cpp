// The catalogue's tree and batch windows driven offscreen from the catalogue: the class move with
// its refusals and the reloaded tree, the reassignment of the selected goods, the price level, the
// batch delete that stays open with its notes, the minimum stock, the label window with its picker,
// queue, count dialog and print, and the price tags. With JXC_SCREENSHOT_DIR set, each window is
// saved at both screen sizes in a light and a dark skin for a person to look at.

#include "masterdatafixture.h"

#include "core/datamodule.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/windowregistry.h"
#include "masterdata/forms/masterdatawindows.h"
#include "masterdata/forms/spxxgl.h"
#include "masterdata/forms/spxxgl_batch.h"
#include "masterdata/forms/spxxgl_move.h"
#include "masterdata/forms/tmdy.h"
#include "masterdata/goodsclassmove.h"
#include "masterdata/goodslabels.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"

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
#include <QTextEdit>

using namespace jxc;
using namespace Qt::StringLiterals;

namespace {

using test::sendKey;
using test::type;

// Types over a number box as a user does: into the box that has the focus.
void enter(grid::CurrencyEdit* e, const QString& text)
{
    e->setFocus();
    QApplication::processEvents();
    e->selectAll();
    e->setText(text);
}

// Saves the window in a light and a dark skin when JXC_SCREENSHOT_DIR is set.
void shoot(QWidget* w, const QString& name)
{
    const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
    if (shots.isEmpty()) return;
    for (const QSize screen : {QSize(1024, 768), QSize(1366, 768)}) {
        if (w->width() > screen.width() - 16) w->resize(screen.width() - 16, w->height());
        for (const char* skin : {"Office2013White", "TheAsphaltWorld"}) {
            QFile sheet(QStringLiteral(JXC_TEST_SOURCE_DIR "/../assets/skinfiles/%1.skinres").arg(QLatin1String(skin)));
            if (!sheet.open(QIODevice::ReadOnly)) continue;
            qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
            QApplication::processEvents();
            w->grab().save(shots + QStringLiteral("/%1_%2_%3.png").arg(name, QLatin1String(skin)).arg(screen.width()));
        }
    }
    qApp->setStyleSheet({});
}

// Seven top classes of keys 3..9 named by their codes "1001".."1007", a child "1003100" (key 13)
// of key 5, goods in key 5, its child and 默认类别.
class CatalogToolsTest : public test::MasterdataTest {
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        clearHandoverValues();
        registerMasterdataWindows();
        csHcj = QStringLiteral("False");
        showCostPrice = true;
        showSalePrice = true;
        for (int k = 3; k <= 9; ++k) storeClass(k, 1, QString::number(1001 + k - 3), QString::number(1001 + k - 3));
        storeClass(13, 5, u"1003100"_s, u"签字笔"_s);
        item(u"50000001"_s, u"pen-01"_s, u"1003"_s, u"6901234567892"_s, 12);
        item(u"50000002"_s, u"pen-02"_s, u"1003100"_s, u"6901234567893"_s, 20);
        item(u"20000001"_s, u"铅笔"_s, u"1000"_s, u""_s, 3);
    }
    void TearDown() override
    {
        if (const WindowFactory* f = findWindow(u"TF_Spxxgl"_s)) f->release();
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(u"; "_s).toStdString();
        clearHandoverValues();
        MasterdataTest::TearDown();
    }
    void item(const QString& sn, const QString& name, const QString& cls, const QString& barcode, double price)
    {
        c().exec(u"insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,gg_name,color_name,dw_name,gc_sn,gc_cid,g_kc,g_jy,g_sj,"
                 "g_zdkc,g_sccs) values (?,?,'',?,'M6','','个',?,5,0,0,?,0,'宁波')"_s,
                 {sn, name, barcode, cls, price});
    }
    void open(std::function<void(TF_Spxxgl*)> script)
    {
        dialogs->onModal(u"TF_Spxxgl"_s, [script](ui::Form* f) { script(static_cast<TF_Spxxgl*>(f)); });
        ASSERT_GE(openWindow(u"TF_Spxxgl"_s, Keep::Kept), 0);
    }
    static void select(TF_Spxxgl* w, const QStringList& codes)
    {
        w->cxGrid->clearSelection();
        for (const QString& sn : codes) {
            ASSERT_TRUE(w->cxGrid->locate(u"g_sn"_s, sn));
            w->cxGrid->selectRow(w->cxGrid->focusedRow());
        }
    }
    void installTemplate(const QString& name)
    {
        QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
        if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + u"/.."_s;
        QDir().mkpath(dir->file(u"report"_s));
        ASSERT_TRUE(QFile::copy(build + u"/app/report/"_s + name, dir->file(u"report/"_s + name)));
    }
    // The codes of the classes in the tree's order under the root.
    QString topCodes()
    {
        return rows(u"select gc_sn from jxc_goodsclass where gc_pid=1 order by gc_key"_s);
    }
    QString rows(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        db::Query q(&c(), {});
        q.open(sql, params);
        for (q.first(); !q.eof(); q.next()) out << q.field(0).asString();
        return out.join(u',');
    }
    // Plays the print preview: the text of its pages.
    // With JXC_SCREENSHOT_DIR set, the pages are also saved as images named after `shot`.
    QString previewText(const std::function<void()>& print, const QString& shot = {})
    {
        QString text;
        dialogs->onModal(u"TF_ReportPreview"_s, [&](ui::Form* p) {
            const QString path = dir->file(u"preview.html"_s);
            auto* preview = static_cast<report::PreviewForm*>(p);
            preview->exportTo(report::PreviewForm::Export::Html, path);
            const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
            if (!shot.isEmpty() && !shots.isEmpty()) {
                preview->exportTo(report::PreviewForm::Export::Jpeg, shots + u"/"_s + shot + u".jpg"_s);
                shoot(preview, shot + u"_preview"_s);
            }
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            text = QString::fromUtf8(file.readAll());
        });
        print();
        return text;
    }
};

// Class key 5 ("1003", with a child) after key 8: the refusals in their order first, then the move;
// the catalogue's tree starts again from the root with the new order.
TEST_F(CatalogToolsTest, MoveDialogRefusesInOrderThenMovesAndTheCatalogueReloads)
{
    open([&](TF_Spxxgl* w) {
        ASSERT_TRUE(w->DBTreeView->selectByKey(5));
        w->DBTreeViewClick();
        dialogs->onModal(u"TF_Spxxgl_Move"_s, [&](ui::Form* f) {
            auto* m = static_cast<TF_Spxxgl_Move*>(f);
            EXPECT_EQ(m->lSource->text(), u"1003");
            EXPECT_EQ(m->leibie->text(), m->DBTreeView->topLevelItem(0)->text(0));  // the root until a click
            EXPECT_EQ(m->comLb->count(), 3);
            m->comLb->setCurrentIndex(1);  // 同级下一行 of the root
            m->btnOK->click();
            EXPECT_EQ(dialogs->lastText(), masterdata::kMoveRootSibling);
            ASSERT_TRUE(m->DBTreeView->selectByKey(5));
            m->btnOK->click();
            EXPECT_EQ(dialogs->lastText(), masterdata::kMoveSameClass);
            ASSERT_TRUE(m->DBTreeView->selectByKey(13));
            EXPECT_EQ(m->leibie->text(), u"签字笔");
            m->comLb->setCurrentIndex(0);
            m->btnOK->click();
            EXPECT_EQ(dialogs->lastText(), masterdata::kMoveIntoOwnSubtree);
            // Keyboard alone: the arrow keys choose the target, F5 moves.
            ASSERT_TRUE(m->DBTreeView->selectByKey(8));
            EXPECT_EQ(m->leibie->text(), u"1006");
            shoot(m, u"spxxgl_move"_s);
            m->comLb->setCurrentIndex(1);
            sendKey(m->DBTreeView, Qt::Key_F5);
            EXPECT_EQ(dialogs->lastText(), u"类别移动成功！");
            EXPECT_FALSE(m->isVisible());
        });
        w->N_MoveClick();
        EXPECT_TRUE(w->DBTreeView->currentIsRoot());
        EXPECT_EQ(w->cxGrid->rowCount(), 3);
        w->closeForm();
    });
    EXPECT_EQ(topCodes(), u"1000,1001,1002,1004,1005,1006,1008,1007");
    EXPECT_EQ(text(u"select gc_key||':'||gc_cid from jxc_goodsclass where gc_sn='1008'"_s), u"8:5");
    EXPECT_EQ(rows(u"select gc_sn||':'||g_sn from jxc_goods where g_sn like '5%' order by g_sn"_s),
              u"1008:50000001,1008100:50000002");
    EXPECT_EQ(count(u"select count(*) from jxc_goodsclass where gc_pid=8"_s), 1);  // its child follows
}

TEST_F(CatalogToolsTest, CancelledMoveLeavesTheTreeAndTheSelection)
{
    open([&](TF_Spxxgl* w) {
        ASSERT_TRUE(w->DBTreeView->selectByKey(5));
        dialogs->onModal(u"TF_Spxxgl_Move"_s, [](ui::Form* f) {
            sendKey(static_cast<TF_Spxxgl_Move*>(f)->DBTreeView, Qt::Key_Escape);
        });
        w->N_MoveClick();
        EXPECT_EQ(w->DBTreeView->currentKey().toInt(), 5);
        w->closeForm();
    });
    EXPECT_EQ(topCodes(), u"1000,1001,1002,1003,1004,1005,1006,1007");
}

// "修改类别(&Q)": the count goes in through curGoodsSn, the root is refused, the chosen code comes
// back and the selected goods move with their codes.
TEST_F(CatalogToolsTest, ReassignmentPutsTheSelectedGoodsIntoTheChosenClass)
{
    open([&](TF_Spxxgl* w) {
        select(w, {u"50000001"_s, u"20000001"_s});
        dialogs->onModal(u"TF_Spxxgl_Class"_s, [&](ui::Form* f) {
            auto* d = static_cast<TF_Spxxgl_Class*>(f);
            EXPECT_EQ(d->lNum->text(), u"2");
            EXPECT_TRUE(curGoodsSn.isEmpty());
            EXPECT_TRUE(d->lClass->text().isEmpty());
            sendKey(d->DBTreeView, Qt::Key_F5);
            EXPECT_EQ(dialogs->lastText(), u"请选择商品类别！");
            ASSERT_TRUE(d->DBTreeView->selectByKey(13));
            EXPECT_EQ(d->lClass->text(), u"签字笔");
            shoot(d, u"spxxgl_class"_s);
            sendKey(d->DBTreeView, Qt::Key_Return);
            EXPECT_FALSE(d->isVisible());
        });
        w->N_ClassClick();
        EXPECT_TRUE(curGoodsSn.isEmpty());
        // Esc hands nothing back.
        dialogs->onModal(u"TF_Spxxgl_Class"_s, [&](ui::Form* f) {
            auto* d = static_cast<TF_Spxxgl_Class*>(f);
            ASSERT_TRUE(d->DBTreeView->selectByKey(3));
            sendKey(d->DBTreeView, Qt::Key_Escape);
        });
        w->N_ClassClick();
        w->closeForm();
    });
    EXPECT_EQ(rows(u"select g_sn||':'||gc_sn||':'||gc_cid from jxc_goods where gc_sn='1003100' order by g_sn"_s),
              u"20000001:1003100:13,50000001:1003100:13,50000002:1003100:5");
}

// Price level 三级批发价 = 预设售价 × 0.85 for the focused row's class only (its subclass keeps
// its price), saved with F5 and closed without a question.
TEST_F(CatalogToolsTest, PriceLevelOfTheFocusedClass)
{
    open([&](TF_Spxxgl* w) {
        ASSERT_TRUE(w->cxGrid->locate(u"g_sn"_s, u"50000001"_s));
        dialogs->onModal(u"TF_Spxxgl_Pfj"_s, [&](ui::Form* f) {
            auto* d = static_cast<TF_Spxxgl_Pfj*>(f);
            EXPECT_EQ(d->lbName->text(), u"1003");
            EXPECT_EQ(d->tjgbl->value(), 1.0);
            EXPECT_EQ(d->comJs->itemText(8), u"成本均价");
            d->comJb->setCurrentIndex(2);
            enter(d->tjgbl, u"0.85"_s);
            shoot(d, u"spxxgl_pfj"_s);
            sendKey(d->tjgbl, Qt::Key_F5);
            EXPECT_FALSE(d->isVisible());
        });
        w->N_Pfj->trigger();
        EXPECT_DOUBLE_EQ(w->goods().field(u"g_sj3"_s).asFloat(), 10.2);  // the list is read again
        w->closeForm();
    });
    EXPECT_DOUBLE_EQ(real(u"select g_sj3 from jxc_goods where g_sn='50000001'"_s), 10.2);  // 12 × 0.85
    EXPECT_DOUBLE_EQ(real(u"select coalesce(g_sj3,0) from jxc_goods where g_sn='50000002'"_s), 0);
}

// The batch delete keeps goods with business and lists them, deletes the rest, says how many and
// stays open; the minimum stock rounds to a whole number and closes.
TEST_F(CatalogToolsTest, BatchDeleteStaysOpenWithItsNotesAndMinimumStockCloses)
{
    c().exec(u"insert into jxc_jhsp (gl_djh,g_sn) values ('CJ25030510001','50000001')"_s);
    c().exec(u"insert into jxc_jhd (gl_djh,j_status) values ('CJ25030510001',0)"_s);
    open([&](TF_Spxxgl* w) {
        select(w, {u"50000001"_s, u"20000001"_s});
        dialogs->onModal(u"TF_Spxxgl_Zdkc"_s, [&](ui::Form* f) {
            auto* d = static_cast<TF_Spxxgl_Zdkc*>(f);
            EXPECT_EQ(d->lNum->text(), u"2");
            enter(d->tsl, u"2.5"_s);
            shoot(d, u"spxxgl_zdkc"_s);
            dialogs->queueAnswer(ui::Answer::Yes);
            sendKey(d->tsl, Qt::Key_Return);
            EXPECT_EQ(dialogs->lastText(), u"成功修改：2  个商品信息。");
            EXPECT_FALSE(d->isVisible());
        });
        w->N_Zdkc->trigger();
        select(w, {u"50000001"_s, u"20000001"_s});  // the list was read again
        dialogs->onModal(u"TF_Spxxgl_Dele"_s, [&](ui::Form* f) {
            auto* d = static_cast<TF_Spxxgl_Dele*>(f);
            EXPECT_EQ(d->lNum->text(), u"2");
            dialogs->queueAnswer(ui::Answer::No);
            d->btnOK->click();
            EXPECT_TRUE(d->tnote->toPlainText().isEmpty());
            dialogs->queueAnswer(ui::Answer::Yes);
            sendKey(d->btnOK, Qt::Key_F5);
            EXPECT_EQ(dialogs->lastText(), u"成功删除：1  个商品信息。");
            EXPECT_EQ(d->tnote->toPlainText(),
                      u"商品编号：50000001 商品名称：pen-01  已发生过业务，单据号：CJ25030510001 不能删除！");
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(w->cxGrid->rowCount(), 2);  // the list behind is read again
            shoot(d, u"spxxgl_dele"_s);
        });
        w->N_BatchDel->trigger();
        w->closeForm();
    });
    EXPECT_EQ(rows(u"select g_sn||':'||g_zdkc from jxc_goods where g_sn<>'00000000' order by g_sn"_s),
              u"50000001:3,50000002:0");
}

// The label window, by keyboard: typing narrows the picker, Enter on a single hit takes its code,
// F3 sets the count, F4 queues; a queued code asks before adding; refusals leave the queue; "修改"
// sets 0 (kept, prints none) and refuses a negative count; "打印" previews the labels and keeps
// the queue; "删除" asks.
TEST_F(CatalogToolsTest, LabelWindowQueuesChangesPrintsAndDeletes)
{
    open([&](TF_Spxxgl* w) {
        dialogs->onModal(u"TF_Tmdy"_s, [&](ui::Form* f) {
            auto* t = static_cast<TF_Tmdy*>(f);
            EXPECT_FALSE(t->RzPanel_Goods->isVisible());
            EXPECT_EQ(t->tsl->value(), 1.0);
            type(t->tgsn, u"pen"_s);
            EXPECT_TRUE(t->RzPanel_Goods->isVisible());
            EXPECT_EQ(t->goodsGrid->rowCount(), 2);
            shoot(t, u"tmdy_picker"_s);
            type(t->tgsn, u"-02"_s);
            EXPECT_EQ(t->goodsGrid->rowCount(), 1);
            sendKey(t->tgsn, Qt::Key_Return);
            EXPECT_EQ(t->tgsn->text(), u"50000002");
            EXPECT_FALSE(t->RzPanel_Goods->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), t->tsl);
            enter(t->tsl, u"3"_s);
            sendKey(t->tsl, Qt::Key_F4);
            EXPECT_EQ(t->cxGrid->rowCount(), 1);
            EXPECT_TRUE(t->tgsn->text().isEmpty());
            // Again with 2: Yes adds to the row.
            type(t->tgsn, u"50000002"_s);
            sendKey(t->tgsn, Qt::Key_F3);
            enter(t->tsl, u"2"_s);
            dialogs->queueAnswer(ui::Answer::Yes);
            sendKey(t->tsl, Qt::Key_Return);
            EXPECT_EQ(text(u"select tm_sl from jxc_tm where g_sn='50000002'"_s), u"5");
            // Refusals.
            sendKey(t->tgsn, Qt::Key_F4);
            EXPECT_EQ(dialogs->lastText(), u"请输入商品编号！");
            type(t->tgsn, u"99999999"_s);
            sendKey(t->tgsn, Qt::Key_F4);
            EXPECT_EQ(dialogs->lastText(), u"系统中没有所查询的商品，请核对后输入！");
            sendKey(t->tgsn, Qt::Key_F2);
            type(t->tgsn, u"20000001"_s);
            sendKey(t->tgsn, Qt::Key_F4);
            EXPECT_EQ(dialogs->lastText(), u"该商品没有商品条码，不能打印条码！");
            EXPECT_EQ(t->cxGrid->rowCount(), 1);
            // Print: said when the template is missing; five labels of the queued goods, the
            // queue kept.
            t->btnPrint->click();
            EXPECT_EQ(dialogs->lastText(), u"报表模板文件不存在：report/txm.fr3");
            installTemplate(u"txm.fr3"_s);
            const QString html = previewText([t] { t->btnPrint->click(); }, u"txm"_s);
            EXPECT_EQ(html.count(u"pen-02"_s), 5);
            EXPECT_TRUE(html.contains(u"6901234567893"_s));
            EXPECT_EQ(t->cxGrid->rowCount(), 1);
            // 条码设置: the designer on the label template, with the queue's labels to show.
            QString designed;
            dialogs->onModal(u"TF_ReportDesigner"_s, [&](ui::Form* f) { designed = f->windowTitle(); });
            t->btnSetup->click();
            EXPECT_EQ(dialogs->modalsShown.last(), u"TF_ReportDesigner");
            EXPECT_TRUE(designed.contains(u"txm.fr3"_s)) << designed.toStdString();
            shoot(t, u"tmdy"_s);
            // 修改: a negative count is refused, 0 is kept.
            dialogs->onModal(u"TF_Tmdy_Modi"_s, [&](ui::Form* m) {
                auto* d = static_cast<TF_Tmdy_Modi*>(m);
                EXPECT_EQ(d->lgsn->text(), u"50000002");
                EXPECT_EQ(d->tsl->value(), 5.0);
                enter(d->tsl, u"-1"_s);
                sendKey(d->tsl, Qt::Key_F5);
                EXPECT_EQ(dialogs->lastText(), u"数量不能小于0！");
                enter(d->tsl, u"0"_s);
                shoot(d, u"tmdy_modi"_s);
                sendKey(d->tsl, Qt::Key_Return);
                EXPECT_FALSE(d->isVisible());
            });
            t->btnModi->click();
            EXPECT_EQ(text(u"select tm_sl from jxc_tm where g_sn='50000002'"_s), u"0");
            // 删除: No keeps, Yes removes.
            dialogs->queueAnswer(ui::Answer::No);
            t->btnDel->click();
            EXPECT_EQ(t->cxGrid->rowCount(), 1);
            dialogs->queueAnswer(ui::Answer::Yes);
            t->btnDel->click();
            EXPECT_EQ(dialogs->shown.back().text, masterdata::kLabelDeleteQuestion);
            EXPECT_EQ(t->cxGrid->rowCount(), 0);
        });
        w->btnTm->click();
        w->closeForm();
    });
}

// Price tags: with a search text the class is ignored; the selected rows only; the company prints.
TEST_F(CatalogToolsTest, PriceTagsOfTheSearchOrOfTheSelectedRows)
{
    companyShortName = u"华东商行"_s;
    installTemplate(u"goodsprice.fr3"_s);
    open([&](TF_Spxxgl* w) {
        ASSERT_TRUE(w->DBTreeView->selectByKey(2));
        w->DBTreeViewClick();
        w->tkey->setText(u"pen"_s);
        const QString all = previewText([w] { w->N_PriceAll->trigger(); }, u"goodsprice"_s);
        EXPECT_TRUE(all.contains(u"pen-01"_s) && all.contains(u"pen-02"_s));
        EXPECT_FALSE(all.contains(u"铅笔"_s));
        EXPECT_TRUE(all.contains(u"华东商行"_s));
        EXPECT_TRUE(all.contains(u"标价签"_s));
        w->tkey->clear();
        w->hcjSx();
        select(w, {u"50000002"_s});
        const QString one = previewText([w] { w->N_PriceSele->trigger(); });
        EXPECT_TRUE(one.contains(u"pen-02"_s));
        EXPECT_FALSE(one.contains(u"pen-01"_s));
        w->closeForm();
    });
    companyShortName.clear();
}

}  // namespace
