// The goods catalogue window driven offscreen: searching in both modes with the footer, class
// clicks and the class menu, the delete refusal, disabling, header sorting, copy and paste into
// the add window, the hand-over to the modify window, the print and the windows that come later.

#include "platform/format/datetime.h"
#include "masterdatafixture.h"

#include "core/backup.h"
#include "core/datamodule.h"
#include "core/forms/setrestore.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/windowregistry.h"
#include "masterdata/forms/masterdatawindows.h"
#include "masterdata/forms/spxxgl.h"
#include "masterdata/forms/spxxgl_jmmodi.h"
#include "masterdata/forms/spxxgl_add.h"
#include "masterdata/forms/spxxgl_import.h"
#include "masterdata/forms/spxxgl_modi.h"
#include "masterdata/goodsclass.h"
#include "masterdata/goodspicture.h"
#include "platform/app/messages.h"
#include "platform/app/progress.h"
#include "platform/db/dberror.h"
#include "platform/db/failure.h"
#include "platform/db/statement.h"
#include "platform/excel/workbookreader.h"
#include "platform/excel/workbookwriter.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"
#include "platform/report/preview.h"
#include "platform/report/templatefile.h"
#include "platform/ui/skinsheet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

using namespace jxc;

namespace {

using test::sendKey;
using test::type;

// A window another module will build, registered for the test.
class StandIn : public ui::Form {
public:
    explicit StandIn(QString name) : name_(std::move(name)) {}
    QString className() const override { return name_; }

private:
    QString name_;
};

class CatalogueWindowTest : public test::MasterdataTest {
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        clearHandoverValues();
        registerMasterdataWindows();
        csHcj = QStringLiteral("False");
        csCs003 = QStringLiteral("True");
        showCostPrice = true;
        showSalePrice = true;
        storeClass(3, 2, QStringLiteral("1000001"), QStringLiteral("文具"));
        storeClass(4, 1, QStringLiteral("1001"), QStringLiteral("纸品"));
        item(QStringLiteral("A1"), QStringLiteral("pen-01"), QStringLiteral("1000"), 25, 12);
        item(QStringLiteral("A2"), QStringLiteral("铅笔"), QStringLiteral("1000001"), 30, 12);
        item(QStringLiteral("B1"), QStringLiteral("pen-02"), QStringLiteral("1001"), 7, 1);
        item(QStringLiteral("D1"), QStringLiteral("旧笔"), QStringLiteral("1000"), 100, 1, true);
    }
    void TearDown() override
    {
        for (const QString& name : standIns_) unregisterWindow(name);
        standIns_.clear();
        if (const WindowFactory* f = findWindow(QStringLiteral("TF_Spxxgl"))) f->release();
        if (const WindowFactory* f = findWindow(QStringLiteral("TF_Spxxgl_Add"))) f->release();
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        clearHandoverValues();
        MasterdataTest::TearDown();
    }
    void item(const QString& sn, const QString& name, const QString& cls, double kc, double zhxs, bool off = false)
    {
        c().exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,gg_name,color_name,dw_name,dw_name2,"
                                "gc_sn,gc_cid,g_kc,g_zhxs,g_jy,g_jj,g_sj,g_gdcbj) values (?,?,?,?,'','','个','箱',?,2,?,?,?,"
                                "1.5,2,0)"),
                 {sn, name, QStringLiteral("JM") + sn, QStringLiteral("69") + sn, cls, kc, zhxs, off ? 1 : 0});
    }
    // Opens the catalogue as the main window does and plays `script` in it.
    void open(std::function<void(TF_Spxxgl*)> script)
    {
        dialogs->onModal(QStringLiteral("TF_Spxxgl"), [script](ui::Form* f) { script(static_cast<TF_Spxxgl*>(f)); });
        ASSERT_GE(openWindow(QStringLiteral("TF_Spxxgl"), Keep::Kept), 0);
    }
    void standIn(const QString& name)
    {
        standIns_ << name;
        auto holder = std::make_shared<std::unique_ptr<StandIn>>();
        registerWindow(name, {[holder, name] {
                                  if (!*holder) *holder = std::make_unique<StandIn>(name);
                                  return static_cast<ui::Form*>(holder->get());
                              },
                              [holder] { holder->reset(); }});
    }
    // The codes the list shows, in order.
    static QString shown(const TF_Spxxgl* w)
    {
        QStringList out;
        for (int r = 0; r < w->cxGrid->rowCount(); ++r) out << w->cxGrid->value(r, QStringLiteral("g_sn")).toString();
        return out.join(QLatin1Char(','));
    }
    static void focus(TF_Spxxgl* w, const QString& sn) { ASSERT_TRUE(w->cxGrid->locate(QStringLiteral("g_sn"), sn)); }
    static QString footer(const TF_Spxxgl* w, const char* field)
    {
        return w->cxGrid->footerText(QString::fromLatin1(field));
    }
    bool disabled(const QString& sn)
    {
        db::Query q(&c(), {});
        q.open(QStringLiteral("select g_jy from jxc_goods where g_sn=?"), {sn});
        return q.field(QStringLiteral("g_jy")).asBool();
    }
    void installTemplate(const QString& name)
    {
        QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
        if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        QDir().mkpath(dir->file(QStringLiteral("report")));
        ASSERT_TRUE(QFile::copy(build + QStringLiteral("/app/report/") + name, dir->file(QStringLiteral("report/") + name)));
    }

    QStringList standIns_;
};

// Both search modes on the same fixture: what the list shows after typing and after Enter, and
// the footer's count and stock sum (enabled goods only; the selected class kept by the sum when
// searching on Enter).
TEST_F(CatalogueWindowTest, SearchFiltersAsTypedOrOnEnterAndTheFooterFollows)
{
    struct Case {
        const char* hcj;
        const char* afterTyping;
        const char* afterEnter;
        const char* footerAfterEnter;
    };
    // The class 纸品 (B1 alone, stock 7) is selected before the search. As typed, "pen" filters
    // the loaded list in place and the sum covers pen-01 and pen-02 (25 + 7) within the selected
    // class (B1 only: 7). On Enter the search re-queries over all classes and the sum keeps the
    // class and ignores the search: 7.
    const Case cases[] = {{"False", "A1,B1", "A1,B1", "7.00"}, {"True", "B1", "A1,B1", "7.00"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hcj);
        csHcj = QString::fromLatin1(k.hcj);
        open([&](TF_Spxxgl* w) {
            EXPECT_EQ(w->lKey->text(), csHcj == u"True" ? QStringLiteral("输入商品相关信息,回车查询(F6)：")
                                                       : QStringLiteral("输入商品相关信息查询商品(F6)："));
            EXPECT_EQ(shown(w), u"A1,A2,B1");
            EXPECT_EQ(footer(w, "g_sn"), u"商品合计:");
            EXPECT_EQ(footer(w, "g_name"), u"3");
            EXPECT_EQ(footer(w, "g_kc"), u"62.00");  // 25 + 30 + 7; the disabled D1 not counted
            ASSERT_TRUE(w->DBTreeView->selectByText(QStringLiteral("纸品")));
            w->DBTreeViewClick();
            EXPECT_EQ(shown(w), u"B1");
            EXPECT_EQ(footer(w, "g_kc"), u"7.00");
            // F6 reaches the box from anywhere; the refused signs are dropped as typed.
            sendKey(w->cxGrid->view(), Qt::Key_F6);
            EXPECT_EQ(QApplication::focusWidget(), w->tkey);
            type(w->tkey, QStringLiteral("p%e'n"));
            EXPECT_EQ(w->tkey->text(), u"pen");
            EXPECT_EQ(shown(w), QString::fromLatin1(k.afterTyping));
            sendKey(w->tkey, Qt::Key_Return);
            EXPECT_EQ(shown(w), QString::fromLatin1(k.afterEnter));
            EXPECT_EQ(footer(w, "g_name"), u"2");
            EXPECT_EQ(footer(w, "g_kc"), QString::fromLatin1(k.footerAfterEnter));
            // The second unit's stock: 25 / 12 rounded to the quantity decimals.
            focus(w, QStringLiteral("A1"));
            EXPECT_EQ(w->cxGrid->displayText(w->cxGrid->focusedRow(), QStringLiteral("fzkc")), u"2.08");
            w->closeForm();
        });
    }
}

// The catalogue open while its set is restored under it (damage met mid-work, restored from the
// box that says it), having read the set when all its goods were gone: it closes, for what it
// shows is of the set as it was. Opened again, it shows the restored goods with their footer, and
// a search finds them.
TEST_F(CatalogueWindowTest, RestoredUnderItTheWindowClosesAndOpensOnTheRestoredGoods)
{
    JXC_SKIP_ON_SERVER("the pages of a set file");
    ztName = QStringLiteral("默认帐套");
    ztDbName = QStringLiteral("jxc.mdb");
    const QString folder = dir->file(QStringLiteral("copies/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    c().exec(QStringLiteral("delete from jxc_backup"));
    c().exec(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,12,15,?,0)"),
             {folder});
    ASSERT_TRUE(c().backupTo(folder + QStringLiteral("默认帐套24_03_04_09_00_00.DAT")));
    c().exec(QStringLiteral("delete from jxc_goods"));

    open([&](TF_Spxxgl* w) {
        EXPECT_EQ(shown(w), u"");
        EXPECT_EQ(footer(w, "g_name"), u"0");
        ASSERT_TRUE(test::damageTable(c(), QStringLiteral("jxc_goodslist")));
        QString message;
        try {
            text(QStringLiteral("select * from jxc_goodslist"));
        } catch (const db::DbError& e) {
            message = e.message();
        }
        dialogs->queueAnswer(ui::Answer::Yes);
        ASSERT_TRUE(db::saysSetDamaged(message)) << message.toStdString();
        EXPECT_TRUE(offerRestoreOfDamagedSet(message)) << message.toStdString();
        EXPECT_FALSE(w->isVisible());
    });
    ASSERT_EQ(dialogs->texts().size(), 2);
    EXPECT_TRUE(dialogs->texts()[1].startsWith(kRestoreDone)) << dialogs->texts()[1].toStdString();

    open([&](TF_Spxxgl* w) {
        EXPECT_EQ(shown(w), u"A1,A2,B1");
        EXPECT_EQ(footer(w, "g_name"), u"3");
        type(w->tkey, QStringLiteral("pen"));
        w->btnSearchClick();
        EXPECT_EQ(shown(w), u"A1,B1");
        w->closeForm();
    });
    ztName.clear();
    ztDbName.clear();
}

TEST_F(CatalogueWindowTest, ClassClickShowsSubclassesAndTheClassMenuFollowsTheNode)
{
    open([&](TF_Spxxgl* w) {
        ASSERT_TRUE(w->DBTreeView->selectByText(QStringLiteral("默认类别")));
        w->DBTreeViewClick();
        EXPECT_EQ(shown(w), u"A1,A2");  // A2 sits in the subclass 文具
        EXPECT_EQ(footer(w, "g_kc"), u"55.00");
        // By keyboard: Enter on a class shows it; Enter on a row modifies it.
        w->DBTreeView->setFocus();
        w->DBTreeView->selectByText(QStringLiteral("纸品"));
        sendKey(w->DBTreeView, Qt::Key_Return);
        EXPECT_EQ(shown(w), u"B1");
        QString modified;
        dialogs->onModal(QStringLiteral("TF_Spxxgl_Modi"),
                         [&](ui::Form* f) { modified = static_cast<TF_Spxxgl_Modi*>(f)->g_sn->text(); });
        sendKey(w->cxGrid->view(), Qt::Key_Return);
        EXPECT_EQ(modified, u"B1");

        // The menu on the root creates only; on the default class it does not delete.
        w->DBTreeView->selectByIndex(0);
        w->classMenuPopup();
        EXPECT_TRUE(w->N_Create->isEnabled());
        EXPECT_FALSE(w->N_Rename->isEnabled());
        EXPECT_FALSE(w->N_Delete->isEnabled());
        EXPECT_FALSE(w->N_Move->isEnabled());
        w->DBTreeView->selectByText(QStringLiteral("默认类别"));
        w->classMenuPopup();
        EXPECT_TRUE(w->N_Rename->isEnabled());
        EXPECT_FALSE(w->N_Delete->isEnabled());

        // A class whose subclass holds goods is not deleted.
        w->DBTreeView->selectByText(QStringLiteral("纸品"));
        w->classMenuPopup();
        EXPECT_TRUE(w->N_Delete->isEnabled());
        w->N_DeleteClick();
        EXPECT_EQ(dialogs->lastText(), masterdata::kClassHasGoods);

        // A class created under the root, found again by its short code, deleted after the question.
        w->DBTreeView->selectByIndex(0);
        const int before = w->DBTreeView->nodeCount();
        w->N_CreateClick();
        EXPECT_EQ(w->DBTreeView->nodeCount(), before + 1);
        EXPECT_EQ(w->DBTreeView->currentText(), masterdata::kNewClassName);
        w->DBTreeView->selectByIndex(0);
        w->tname->setText(QStringLiteral("xl"));
        w->btnClassSearchClick();
        EXPECT_EQ(w->DBTreeView->currentText(), masterdata::kNewClassName);
        EXPECT_EQ(shown(w), u"");
        dialogs->queueAnswer(ui::Answer::Yes);
        w->N_DeleteClick();
        EXPECT_EQ(w->DBTreeView->nodeCount(), before);
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsclass where gc_name=?"), {masterdata::kNewClassName}), 0);
        w->closeForm();
    });
}

TEST_F(CatalogueWindowTest, DeleteSaysWhichDocumentUsesTheGoodsAndOtherwiseDeletes)
{
    c().exec(QStringLiteral("insert into jxc_jhd (gl_djh,j_status) values ('CJ24030510001',0)"));
    c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn) values ('CJ24030510001','A1')"));
    c().exec(QStringLiteral("update jxc_goods set g_kc=0 where g_sn='B1'"));
    open([&](TF_Spxxgl* w) {
        focus(w, QStringLiteral("A1"));
        w->btnDelClick();
        EXPECT_EQ(dialogs->lastText(), u"该商品已发生过业务，单据号：CJ24030510001 不能删除！");
        EXPECT_EQ(shown(w), u"A1,A2,B1");
        focus(w, QStringLiteral("B1"));
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnDelClick();
        EXPECT_EQ(dialogs->lastText(), masterdata::kGoodsDeleteQuestion);
        EXPECT_EQ(shown(w), u"A1,A2");
        EXPECT_EQ(footer(w, "g_kc"), u"55.00");
        w->closeForm();
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='B1'")), 0);
}

TEST_F(CatalogueWindowTest, DisablingShowsTheDisabledGoodsAndTheBatchToggleFlipsEachRow)
{
    open([&](TF_Spxxgl* w) {
        focus(w, QStringLiteral("A1"));
        w->goodsMenuPopup();
        EXPECT_FALSE(w->N_Forbid->isChecked());
        w->N_Forbid->trigger();  // now down
        EXPECT_TRUE(disabled(QStringLiteral("A1")));
        // The changed row stays in sight: disabled goods and the built-in item are listed now.
        EXPECT_TRUE(w->chkDisp->isChecked());
        EXPECT_EQ(shown(w), u"00000000,A1,A2,B1,D1");
        EXPECT_EQ(footer(w, "g_kc"), u"37.00");  // A2 and B1 are the enabled ones

        // A mixed selection: A1 (disabled) comes back, B1 goes.
        w->cxGrid->clearSelection();
        for (const char* sn : {"A1", "B1"}) {
            focus(w, QString::fromLatin1(sn));
            w->cxGrid->selectRow(w->cxGrid->focusedRow(), true);
        }
        EXPECT_EQ(w->selectedIds().size(), 2);
        dialogs->queueAnswer(ui::Answer::Yes);
        w->N_BatchForbidClick();
        EXPECT_EQ(dialogs->lastText(), masterdata::kBatchDisableQuestion);
        EXPECT_FALSE(disabled(QStringLiteral("A1")));
        EXPECT_TRUE(disabled(QStringLiteral("B1")));

        // The built-in item stays disabled.
        focus(w, QStringLiteral("00000000"));
        w->goodsMenuPopup();
        EXPECT_TRUE(w->N_Forbid->isChecked());
        w->N_Forbid->trigger();
        EXPECT_TRUE(disabled(QStringLiteral("00000000")));

        // Unticking the box hides them again.
        w->chkDisp->setChecked(false);
        EXPECT_EQ(shown(w), u"A1,A2");
        w->closeForm();
    });
}

TEST_F(CatalogueWindowTest, HeaderSortRequeriesAndUnsortingKeepsTheOrder)
{
    open([&](TF_Spxxgl* w) {
        w->cxGrid->sortBy(QStringLiteral("g_kc"), Qt::DescendingOrder);
        EXPECT_EQ(shown(w), u"A2,A1,B1");  // 30, 25, 7
        EXPECT_TRUE(w->goods().sql().contains(QStringLiteral("order by a.g_kc desc")));
        // The second unit's stock sorts by its value: 25/12 = 2.08, 30/12 = 2.5, 7/1 = 7.
        w->cxGrid->sortBy(QStringLiteral("fzkc"), Qt::DescendingOrder);
        EXPECT_EQ(shown(w), u"B1,A2,A1");
        w->cxGrid->clearSort();
        EXPECT_EQ(shown(w), u"B1,A2,A1");
        // The sort stays on a search in place.
        type(w->tkey, QStringLiteral("A"));
        EXPECT_EQ(shown(w), u"A2,A1");
        w->closeForm();
    });
}

TEST_F(CatalogueWindowTest, OneCopyServesOnePasteIntoTheAddWindow)
{
    QString pastedName;
    QString caller;
    dialogs->onModal(QStringLiteral("TF_Spxxgl_Add"), [&](ui::Form* f) {
        auto* add = static_cast<TF_Spxxgl_Add*>(f);
        pastedName = add->g_name->text();
        caller = djCaller;
        add->closeForm();
    });
    open([&](TF_Spxxgl* w) {
        w->goodsMenuPopup();
        EXPECT_FALSE(w->N_Paste->isEnabled());
        focus(w, QStringLiteral("A2"));
        w->N_CopyClick();
        w->goodsMenuPopup();
        EXPECT_TRUE(w->N_Paste->isEnabled());
        w->N_PasteClick();
        EXPECT_EQ(pastedName, u"铅笔");
        EXPECT_EQ(caller, u"spxxgl");
        EXPECT_TRUE(dlgFlag2.isEmpty());
        EXPECT_TRUE(djCaller.isEmpty());
        w->goodsMenuPopup();
        EXPECT_FALSE(w->N_Paste->isEnabled());
        w->closeForm();
    });
}

TEST_F(CatalogueWindowTest, ModifyOpensTheRegisteredWindowAndComesBackOnTheCodeItHandsBack)
{
    dialogs->onModal(QStringLiteral("TF_Spxxgl_Modi"), [&](ui::Form* f) {
        auto* modi = static_cast<TF_Spxxgl_Modi*>(f);
        EXPECT_EQ(dlgCaller, u"spxxgl_modi");
        EXPECT_EQ(modi->g_sn->text(), u"A2");
        // The modify window renames the item and hands the new code back.
        modi->g_sn->setText(QStringLiteral("A9"));
        modi->saveValue();
    });
    open([&](TF_Spxxgl* w) {
        focus(w, QStringLiteral("A2"));
        // A double click is "修改".
        Q_EMIT w->cxGrid->cellDoubleClicked(w->cxGrid->focusedRow(), QStringLiteral("g_name"));
        EXPECT_EQ(shown(w), u"A1,A9,B1");
        EXPECT_EQ(w->goods().field(QStringLiteral("g_sn")).asString(), u"A9");
        // The class tree stays on the class the list shows (all classes).
        EXPECT_EQ(w->DBTreeView->currentItem(), w->DBTreeView->topLevelItem(0));
        EXPECT_TRUE(dlgFlag.isEmpty());
        EXPECT_TRUE(dlgCaller.isEmpty());
        w->closeForm();
    });
    EXPECT_EQ(text(QStringLiteral("select count(*) from jxc_goods where g_sn='A9'")), u"1");
}

// "修改简码(&U)" opens the registered short-code window on the focused item, which stores the
// code and leaves the list on the same item.
TEST_F(CatalogueWindowTest, ShortCodeOpensTheRegisteredWindowOnTheFocusedItem)
{
    EXPECT_TRUE(isWindowBuilt(QStringLiteral("TF_Spxxgl_JmModi")));
    dialogs->onModal(QStringLiteral("TF_Spxxgl_JmModi"), [&](ui::Form* f) {
        auto* jm = static_cast<TF_Spxxgl_JmModi*>(f);
        EXPECT_EQ(jm->lName->text(), u"铅笔");
        EXPECT_EQ(jm->tjm->text(), u"JMA2");
        jm->tjm->setText(QStringLiteral("qb"));
        jm->btnSaveClick();
    });
    open([&](TF_Spxxgl* w) {
        focus(w, QStringLiteral("A2"));
        w->N_JmClick();
        EXPECT_EQ(w->goods().field(QStringLiteral("g_sn")).asString(), u"A2");
        EXPECT_EQ(w->goods().field(QStringLiteral("g_jm")).asString(), u"QB");
        w->closeForm();
    });
    EXPECT_EQ(text(QStringLiteral("select g_jm from jxc_goods where g_sn='A2'")), u"QB");
}

// A long list reads a screenful of rows, not all of them; what the window says of the list (count,
// red stock sum, a search, the export and the selection) still covers the whole filtered set.
TEST_F(CatalogueWindowTest, ALongListIsReadAsItComesIntoSightAndTheFooterCoversItAll)
{
    {
        db::Transaction tx(c());
        for (int i = 0; i < 700; ++i)
            item(QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("毛巾%1").arg(i), QStringLiteral("1001"), 2, 1);
        tx.commit();
    }
    const QString xlsx = dir->file(QStringLiteral("list.xlsx"));
    open([&](TF_Spxxgl* w) {
        EXPECT_TRUE(w->goods().isOnDemand());
        EXPECT_EQ(footer(w, "g_name"), u"703");
        EXPECT_EQ(footer(w, "g_kc"), u"1462.00");  // 25 + 30 + 7 + 700 × 2
        EXPECT_LE(w->goods().blocksRead(), 3);      // 11 blocks of 64 rows
        // As typed: "毛巾1" is 毛巾1, 毛巾10–19, 毛巾100–199: 111 rows of stock 2.
        type(w->tkey, QStringLiteral("毛巾1"));
        EXPECT_EQ(footer(w, "g_name"), u"111");
        EXPECT_EQ(footer(w, "g_kc"), u"222.00");
        EXPECT_LE(w->goods().blocksRead(), 3);
        w->cxGrid->focusLast();
        EXPECT_EQ(w->goods().field(QStringLiteral("g_name")).asString(), u"毛巾199");
        EXPECT_EQ(w->goods().field(QStringLiteral("gc_name")).asString(), u"纸品");
        w->cxGrid->view()->selectAll();
        EXPECT_EQ(w->selectedIds().size(), 111);
        w->cxGrid->exportToFile(xlsx);
        const grid::ExportTable t = w->cxGrid->exportTable();
        ASSERT_EQ(t.rows.size(), 111u);
        EXPECT_EQ(t.rows.back()[1].text, u"毛巾199");
        w->closeForm();
    });
    EXPECT_TRUE(QFile::exists(xlsx));
}

// 50,000 goods exported as the clerk exports the list: from the click to the file in its place
// (the rows gathered, written, packed, read back and copied) the window is told something at least
// every second and its words move as often.
TEST_F(CatalogueWindowTest, ExportingFiftyThousandGoodsKeepsTheWindowMovingToTheEnd)
{
    {
        db::Transaction tx(c());
        db::Statement add(c(), QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,gg_name,color_name,dw_name,"
                                              "dw_name2,gc_sn,gc_cid,g_kc,g_zhxs,g_jy,g_jj,g_sj,g_gdcbj) "
                                              "values (?,?,?,?,'','','个','箱','1001',2,?,1,0,?,?,0)"));
        for (int i = 0; i < 50000; ++i) {
            const QString sn = QStringLiteral("M%1").arg(i, 7, 10, QLatin1Char('0'));
            add.bind(1, sn).bind(2, QStringLiteral("毛巾%1").arg(i)).bind(3, QStringLiteral("MJ%1").arg(i));
            add.bind(4, QStringLiteral("69") + sn).bind(5, double(i % 500)).bind(6, 1.5 + i % 100).bind(7, 2.5 + i % 37);
            add.runAgain();
        }
        tx.commit();
    }
    const QString xlsx = dir->file(QStringLiteral("goods.xlsx"));
    dialogs->queueSaveFile(xlsx, 0);
    open([&](TF_Spxxgl* w) {
        dialogs->beats.clear();
        dialogs->steps.clear();
        w->btnExportClick();
        w->closeForm();
    });
    EXPECT_TRUE(QFile::exists(xlsx));
    // Reports come every 100 ms. A seconds count moves at each whole second and is seen at the
    // first report after it, so its words stand still a second and at most one silence more,
    // however busy the machine; a stretch that counted nothing would stand still for all of it.
    const qint64 silence = dialogs->longestSilence();
    EXPECT_LE(silence, 1000);
    EXPECT_LE(dialogs->longestStandstill(), 1000 + silence + 5);
    // The rows gathered from the list, written, then the file packed, checked and put in place.
    QStringList order;
    for (const auto& st : dialogs->steps) order << st.text + u'|' + st.countText;
    const QStringList expected{excel::kWritingText + u'|', u'|' + excel::kRowsReadText,
                               excel::kWritingText + u'|' + excel::kRowsWrittenText,
                               excel::kSavingText + u'|' + progress::kSecondsTaken};
    EXPECT_EQ(order.join(u", ").toStdString(), expected.join(u", ").toStdString());
    ASSERT_EQ(dialogs->steps.size(), 4u);
    EXPECT_EQ(dialogs->steps[1].ended, 50003) << "the 50,000 and three goods of every test, the disabled one not listed";
    EXPECT_EQ(dialogs->steps[2].ended, 50003);
}

// The exported list holds the books' figures under the screen's formats, in the file type chosen:
// 预设进价 1.235 shows as 1.24 and stays 1.235, so that the list edited and imported again keeps it;
// the footer's stock sum stays a number.
TEST_F(CatalogueWindowTest, ExportKeepsTheStoredPricesInTheChosenFileType)
{
    c().exec(QStringLiteral("update jxc_goods set g_jj=1.235 where g_sn='A1'"));
    const struct {
        int type;
        const char* written;
        QByteArray magic;
    } cases[] = {{0, "goods.xlsx", QByteArray("PK\x03\x04")}, {1, "goods.xls", QByteArray("\xD0\xCF\x11\xE0")}};
    for (const auto& k : cases) {
        const QString path = dir->file(QString::fromLatin1(k.written));
        dialogs->queueSaveFile(dir->file(QStringLiteral("goods")), k.type);
        QString shownPrice, priceFormat, stockSumFormat;
        open([&](TF_Spxxgl* w) {
            stockSumFormat = w->cxGrid->column(QStringLiteral("g_kc"))->summaryFormat();
            EXPECT_EQ(footer(w, "g_kc"), u"62.00");
            ASSERT_TRUE(w->cxGrid->locate(QStringLiteral("g_sn"), QStringLiteral("A1")));
            shownPrice = w->cxGrid->displayText(w->cxGrid->focusedRow(), QStringLiteral("g_jj"));
            priceFormat = w->cxGrid->column(QStringLiteral("g_jj"))->format().displayFormat;
            w->btnExportClick();
            w->closeForm();
        });
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << k.written;
        EXPECT_EQ(f.read(4), k.magic) << k.written;
        EXPECT_TRUE(shownPrice.endsWith(QStringLiteral("1.24"))) << shownPrice.toStdString();
        const QString sheet = excel::sheetNames(path).value(0);
        const excel::SheetData d = excel::readSheet(path, sheet);
        const qsizetype price = d.columns.indexOf(QStringLiteral("预设进价"));
        const qsizetype off = d.columns.indexOf(QStringLiteral("禁用"));
        const qsizetype code = d.columns.indexOf(QStringLiteral("商品编号"));
        ASSERT_GE(price, 0) << d.columns.join(u',').toStdString();
        ASSERT_GE(off, 0) << d.columns.join(u',').toStdString();
        ASSERT_GE(code, 0) << d.columns.join(u',').toStdString();
        int row = -1;
        for (size_t r = 0; r < d.rows.size(); ++r) {
            if (d.rows[r][static_cast<size_t>(code)].toString() == u"A1") row = static_cast<int>(r);
        }
        ASSERT_GE(row, 0) << k.written;
        EXPECT_EQ(d.rows[static_cast<size_t>(row)][static_cast<size_t>(price)].toString(), QStringLiteral("1.235")) << k.written;
        const excel::CellLook look = excel::cellLook(path, sheet, row + 1, static_cast<int>(price));
        EXPECT_EQ(look.kind, excel::CellLook::Number) << k.written;
        EXPECT_FALSE(look.numberFormat.isEmpty()) << k.written;
        EXPECT_EQ(look.numberFormat, excel::numberFormatCode(priceFormat)) << k.written;
        EXPECT_EQ(excel::cellLook(path, sheet, row + 1, static_cast<int>(off)).kind, excel::CellLook::Boolean) << k.written;
        // The footer's stock sum, figured over the whole list, is a number under the footer's format
        // as every grid's sums are: 25 + 30 + 7 of the enabled goods.
        const qsizetype stock = d.columns.indexOf(QStringLiteral("当前库存"));
        ASSERT_GE(stock, 0) << d.columns.join(u',').toStdString();
        EXPECT_EQ(d.rows.back()[static_cast<size_t>(stock)].toString(), QStringLiteral("62")) << k.written;
        const excel::CellLook sum = excel::cellLook(path, sheet, static_cast<int>(d.rows.size()), static_cast<int>(stock));
        EXPECT_EQ(sum.kind, excel::CellLook::Number) << k.written;
        EXPECT_FALSE(sum.numberFormat.isEmpty()) << k.written;
        EXPECT_EQ(sum.numberFormat, excel::numberFormatCode(stockSumFormat)) << k.written;
    }
}

TEST_F(CatalogueWindowTest, MinimumStockStandsAsAQuantity)
{
    c().exec(QStringLiteral("update jxc_goods set g_zdkc=5 where g_sn='A1'"));
    open([&](TF_Spxxgl* w) {
        const grid::Column* zdkc = w->cxGrid->column(QStringLiteral("g_zdkc"));
        EXPECT_FALSE(zdkc->format().displayFormat.isEmpty());
        EXPECT_EQ(zdkc->format().displayFormat, w->cxGrid->column(QStringLiteral("g_kc"))->format().displayFormat);
        EXPECT_TRUE(zdkc->alignment() & Qt::AlignRight);
        focus(w, QStringLiteral("A1"));
        EXPECT_EQ(w->cxGrid->displayText(w->cxGrid->focusedRow(), QStringLiteral("g_zdkc")), u"5.00");
        w->closeForm();
    });
}

TEST_F(CatalogueWindowTest, CommandsWaitForTheirWindows)
{
    open([&](TF_Spxxgl* w) {
        EXPECT_TRUE(w->btnTm->isEnabled());
        EXPECT_TRUE(w->btnImport->isEnabled());
        EXPECT_TRUE(w->btnOtherImport->isEnabled());
        w->goodsMenuPopup();
        for (QAction* a : {w->N_Class, w->N_BatchDel, w->N_Zdkc, w->N_Pfj, w->N_PriceSele, w->N_PriceAll, w->N_Modi,
                           w->N_Del, w->N_Copy, w->N_Forbid, w->N_Jm, w->N_Print, w->N_Pic})
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
        w->closeForm();
    });
    // A window that is not installed leaves its command disabled, with the reason as its tip.
    unregisterWindow(QStringLiteral("TF_Spxxgl_Zdkc"));
    unregisterWindow(QStringLiteral("TF_Tmdy"));
    standIn(QStringLiteral("TF_Spxxgl_Import"));
    dialogs->onModal(QStringLiteral("TF_Spxxgl_Import"), [](ui::Form* f) { f->closeForm(); });
    open([&](TF_Spxxgl* w) {
        EXPECT_FALSE(w->btnTm->isEnabled());
        EXPECT_EQ(w->btnTm->toolTip(), kWindowNotBuilt);
        w->goodsMenuPopup();
        EXPECT_TRUE(w->N_BatchDel->isEnabled());
        EXPECT_FALSE(w->N_Zdkc->isEnabled());
        w->btnImport->click();
        EXPECT_EQ(dialogs->modalsShown.last(), u"TF_Spxxgl_Import");
        w->closeForm();
    });
}

// The import wizard leaves its statuses open to be read after "导入完毕": the catalogue behind it
// shows the imported goods and their opening stock in the footer at once, not only once the
// wizard closes.
TEST_F(CatalogueWindowTest, TheListAndItsFooterFollowAnImportWhileTheWizardIsOpen)
{
    excel::TableData t;
    t.headers = QStringList{QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("商品条码"),
                            QStringLiteral("所在库位"), QStringLiteral("期初库存"), QStringLiteral("成本总额")};
    t.rows = {{QStringLiteral("回形针"), QStringLiteral("盒"), QString(), QString(), 8, 40},
              {QStringLiteral("便签纸"), QStringLiteral("本"), QString(), QString(), 3.5, 7}};
    const QString book = dir->file(QStringLiteral("goods.xlsx"));
    excel::writeXlsx(book, t);
    bool imported = false;
    open([&](TF_Spxxgl* cat) {
        EXPECT_EQ(footer(cat, "g_name"), u"3");
        EXPECT_EQ(footer(cat, "g_kc"), u"62.00");
        dialogs->onModal(QStringLiteral("TF_Spxxgl_Import"), [&](ui::Form* f) {
            auto* w = static_cast<TF_Spxxgl_Import*>(f);
            w->btnStartClick();
            ASSERT_TRUE(w->tvClass->selectByText(QStringLiteral("纸品")));
            w->btnClassNextClick();
            dialogs->queueFile(book);
            w->btnOpenClick();
            w->btnFieldNextClick();
            w->btnImportClick();
            ASSERT_TRUE(dialogs->lastText().startsWith(QStringLiteral("导入完毕"))) << dialogs->lastText().toStdString();
            imported = true;
            // The wizard still open on its statuses; the catalogue already read again.
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(footer(cat, "g_name"), u"5");
            EXPECT_EQ(footer(cat, "g_kc"), u"73.50");  // 62 + 8 + 3.5
            QStringList names;
            for (int r = 0; r < cat->cxGrid->rowCount(); ++r) names << cat->cxGrid->value(r, QStringLiteral("g_name")).toString();
            EXPECT_TRUE(names.contains(QStringLiteral("回形针"))) << names.join(u',').toStdString();
            EXPECT_TRUE(names.contains(QStringLiteral("便签纸"))) << names.join(u',').toStdString();
            w->closeForm();
        });
        cat->btnImport->click();
        EXPECT_EQ(footer(cat, "g_kc"), u"73.50");
        cat->closeForm();
    });
    EXPECT_TRUE(imported);
}

// "单击显示图片": a click on a row shows its picture, a row without one hides the box, and so does
// a click on the picture; "查看图片(&D)" hands the file name to the viewer.
TEST_F(CatalogueWindowTest, PictureOnClickFollowsTheClickedRow)
{
    QDir().mkpath(masterdata::pictureDir());
    QImage shot(40, 30, QImage::Format_RGB32);
    shot.fill(Qt::darkCyan);
    ASSERT_TRUE(shot.save(masterdata::goodsPicturePath(QStringLiteral("A1")), "JPG"));
    dialogs->onModal(QStringLiteral("TF_Spxxgl_Pic2"), [](ui::Form* f) { f->closeForm(); });
    open([&](TF_Spxxgl* w) {
        auto click = [w](const char* sn) {
            focus(w, QString::fromLatin1(sn));
            Q_EMIT w->cxGrid->cellClicked(w->cxGrid->focusedRow(), QStringLiteral("g_name"));
        };
        click("A1");
        EXPECT_FALSE(w->Image_Pic->isVisible());  // not asked for
        w->chkPic->setChecked(true);
        click("A1");
        EXPECT_TRUE(w->Image_Pic->isVisible());
        EXPECT_FALSE(w->Image_Pic->pixmap().isNull());
        click("B1");
        EXPECT_FALSE(w->Image_Pic->isVisible());
        click("A1");
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w->Image_Pic, &press);
        EXPECT_FALSE(w->Image_Pic->isVisible());
        w->N_PicClick();
        EXPECT_EQ(picFileName, u"A1.jpg");
        EXPECT_EQ(dialogs->modalsShown.last(), u"TF_Spxxgl_Pic2");
        w->closeForm();
    });
}

TEST_F(CatalogueWindowTest, PrintSaysAMissingTemplateAndOtherwisePrintsWhatTheListShows)
{
    companyName = QStringLiteral("华东商行");
    QString html;
    open([&](TF_Spxxgl* w) {
        w->btnPrintClick();
        EXPECT_EQ(dialogs->lastText(), u"报表模板文件不存在：report/spxx.fr3");
        installTemplate(QStringLiteral("spxx.fr3"));
        type(w->tkey, QStringLiteral("pen"));
        dialogs->onModal(QStringLiteral("TF_ReportPreview"), [&](ui::Form* p) {
            const QString path = dir->file(QStringLiteral("preview.html"));
            static_cast<report::PreviewForm*>(p)->exportTo(report::PreviewForm::Export::Html, path);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            html = QString::fromUtf8(file.readAll());
        });
        w->btnPrintClick();
        w->closeForm();
    });
    companyName.clear();
    for (const char* s : {"华东商行", "商品类别：所有类别", "pen-01", "pen-02", "商品数：2"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(html.contains(QStringLiteral("铅笔")));
    // The print date, as the partner lists print it.
    EXPECT_TRUE(html.contains(QStringLiteral("打印日期：") + fmt::dateText(fmt::today())));
}

}  // namespace

// A filled catalogue on the small screen: every button, label and box of the toolbar and the
// search rows shows its whole text, the tree and the list keep their room. With
// JXC_SCREENSHOT_DIR set, the window is also saved at both screen sizes in a light and a dark
// skin for a person to look at.
TEST_F(CatalogueWindowTest, FitsTheSmallScreenWithoutClippedControls)
{
    const char16_t* const kinds[] = {u"优质", u"加厚", u"家用", u"工业", u"进口"};
    const char16_t* const things[] = {u"不锈钢螺丝", u"签字笔", u"纯棉毛巾", u"陶瓷水杯", u"铝合金扳手", u"插座"};
    storeClass(5, 4, QStringLiteral("1001100"), QStringLiteral("办公用品"));
    storeClass(6, 5, QStringLiteral("1001100100"), QStringLiteral("书写工具"));
    storeClass(7, 1, QStringLiteral("1002"), QStringLiteral("五金工具"));
    for (int i = 0; i < 40; ++i) {
        const QString sn = QStringLiteral("2%1").arg(i, 7, 10, QLatin1Char('0'));
        item(sn, QString::fromUtf16(kinds[i % 5]) + QString::fromUtf16(things[i % 6]),
             i % 3 == 0 ? QStringLiteral("1001100100") : QStringLiteral("1002"), (i * 37) % 200, i % 4 == 0 ? 12 : 1);
    }
    c().exec(QStringLiteral("update jxc_goods set gg_name='M6×20',color_name='蓝色',hj_name='默认货架',g_sccs='宁波' "
                            "where g_sn like '2%'"));
    const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
    for (const QSize screen : {QSize(1024, 768), QSize(1366, 768)}) {
        open([&](TF_Spxxgl* w) {
            w->resize(std::min(1240, screen.width() - 16), 728);
            QApplication::processEvents();
            EXPECT_GT(w->DBTreeView->width(), 150);
            EXPECT_GT(w->cxGrid->width(), 600);
            for (QWidget* c : w->findChildren<QWidget*>()) {
                if (!c->isVisible() || c->parentWidget() == w->cxGrid->view()->viewport()) continue;
                if (qobject_cast<QPushButton*>(c) || qobject_cast<QCheckBox*>(c) || qobject_cast<QLabel*>(c)) {
                    if (c == w->Image_Pic) continue;
                    EXPECT_GE(c->width(), c->sizeHint().width()) << c->metaObject()->className() << " "
                                                                  << c->property("text").toString().toStdString();
                }
            }
            if (shots.isEmpty()) return;
            w->DBTreeView->expandAll();
            ASSERT_TRUE(w->DBTreeView->selectByText(QStringLiteral("办公用品")));
            w->DBTreeViewClick();
            w->DBTreeView->selectByIndex(0);
            w->DBTreeViewClick();
            w->cxGrid->setFocusedRow(3);
            for (const char* skin : {"Office2013White", "TheAsphaltWorld", "Stardust"}) {
                QFile sheet(QStringLiteral(JXC_TEST_SOURCE_DIR "/../assets/skinfiles/%1.skinres").arg(QLatin1String(skin)));
                ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
                qApp->setStyleSheet(ui::completeSkinSheet(QString::fromUtf8(sheet.readAll())));
                QApplication::processEvents();
                w->grab().save(shots + QStringLiteral("/spxxgl_%1_%2.png").arg(QLatin1String(skin)).arg(screen.width()));
            }
            qApp->setStyleSheet({});
            w->closeForm();
        });
    }
}
