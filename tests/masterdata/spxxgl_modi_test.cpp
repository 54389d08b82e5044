// The modify-goods window and the gift picker's quick add window, driven offscreen as the
// catalogue and the gift picker open them: by registry name, with their dialogs played by script.

#include "masterdatafixture.h"

#include "core/datamodule.h"
#include "core/handover.h"
#include "core/settings.h"
#include "core/windowregistry.h"
#include "masterdata/addgoods.h"
#include "masterdata/forms/cgjh_goods_add.h"
#include "masterdata/forms/goodsdicts.h"
#include "masterdata/forms/masterdatawindows.h"
#include "masterdata/forms/spxxgl_dw.h"
#include "masterdata/forms/spxxgl_modi.h"
#include "masterdata/forms/spxxgl_pic.h"
#include "masterdata/goodspicture.h"
#include "platform/db/query.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"
#include "platform/win/programdir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

using namespace jxc;

namespace {

// Types into a field as a keyboard does: each key pressed and released.
void typeKeys(QWidget* field, const QString& text)
{
    // The focus change is processed before the first key, so whatever the field does on gaining
    // focus is over before its text is selected and typed over.
    field->setFocus();
    QApplication::processEvents();
    // Selecting the old text lets the first key replace it: 4 followed by the keys of 10 becomes
    // 10, not 410 or 104.
    if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &release);
    }
}

// Puts a small valid JPEG where the goods picture of this code is looked for. The folder is made
// first because QImage::save() does not create directories. A failed ASSERT leaves this helper but
// not the test that called it.
void writePicture(const QString& code)
{
    QDir().mkpath(masterdata::pictureDir());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::cyan);
    ASSERT_TRUE(image.save(masterdata::goodsPicturePath(code), "JPEG"));
}

// JXC_SCREENSHOT_DIR set: the window (and, on a real display, the whole screen) in a light and a
// dark skin, for a person to look at.
void screenshots(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
    // Without the variable nothing is drawn or saved, so an ordinary run passes straight through
    // the calls in the tests.
    if (dir.isEmpty()) return;
    for (const char* skin : {"iMaginary", "TheAsphaltWorld"}) {
        QFile sheet(QStringLiteral(JXC_TEST_SOURCE_DIR "/../assets/skinfiles/%1.skinres").arg(QLatin1String(skin)));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        QApplication::processEvents();
        const QString base = dir + QStringLiteral("/%1_%2").arg(name, QLatin1String(skin));
        w->grab().save(base + QStringLiteral(".png"));
        // The offscreen platform has no desktop worth grabbing. On a real display the whole screen
        // is saved too, with its size in the file name so that runs at different resolutions do
        // not overwrite each other.
        if (QGuiApplication::platformName() != u"offscreen") {
            QScreen* screen = QGuiApplication::primaryScreen();
            screen->grabWindow(0).save(base + QStringLiteral("_%1x%2.png").arg(screen->size().width()).arg(screen->size().height()));
        }
        // The style sheet belongs to the whole application, so it is emptied again before the
        // checks that follow.
        qApp->setStyleSheet({});
    }
}

class GoodsWindowsTest : public test::MasterdataTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first and the list query last, because the query is built on the
        // connection c(). TearDown goes the other way and drops the query before the base is torn
        // down.
        MasterdataTest::SetUp();
        registerMasterdataWindows();
        // The photo window gets a fake camera from this factory, so the tests need no device.
        // TearDown puts an empty factory back.
        setCameraSourceFactory([] { return std::make_unique<test::FakeCamera>(true, false); });
        // These settings are globals holding the text True or False. They are set anew for each
        // test because a test may change them, as the quick add test does with csPyjm.
        csFzdw = QStringLiteral("True");
        csSpbh = QStringLiteral("True");
        csPyjm = QStringLiteral("True");
        csCs013 = QStringLiteral("True");
        showCostPrice = true;
        showSalePrice = true;
        listQuery = std::make_unique<db::Query>(&c(), QString());
    }
    void TearDown() override
    {
        setCameraSourceFactory({});
        // The registry can keep a window alive between openings. Releasing the three here stops
        // one test's window, with its field contents, from turning up in the next test. A name
        // that is not registered is skipped.
        for (const char* w : {"TF_Spxxgl_Modi", "TF_Cgjh_Goods_Add", "TF_Spxxgl_Pic"})
            if (const WindowFactory* f = findWindow(QString::fromLatin1(w))) f->release();
        clearHandoverValues();
        listQuery.reset();
        MasterdataTest::TearDown();
    }

    // A goods item as the add window stores it: unit 支, preset price 2, with its opening row.
    void add(const QString& code, const QString& name, double stock = 0, double average = 0)
    {
        masterdata::GoodsDraft d;
        d.className = QStringLiteral("默认类别");
        d.classSn = QStringLiteral("1000");
        d.classCid = QStringLiteral("2");
        d.code = code;
        d.name = name;
        d.unit = QStringLiteral("支");
        d.purchasePrice = 2;
        d.average = average;
        d.openingStock = stock;
        // The item goes through the same command as in the program, so the opening row in
        // jxc_goodslist is written along with jxc_goods. No answers are supplied, and the command
        // has to finish without them.
        ASSERT_TRUE(runWith([d](const cmd::Answers& a) { return masterdata::addGoods(d, a); }, {}).isDone());
    }

    // The catalogue's list, on `code`.
    void listOn(const QString& code)
    {
        // The inner join gives each row its class name, and it also means that an item whose gc_sn
        // has no class row would be missing from the list and could not be located.
        list().open(QStringLiteral("select a.*,b.gc_name from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn "
                                 "order by a.g_sn"));
        ASSERT_TRUE(list().locate(QStringLiteral("g_sn"), code));
    }

    // Opens the modify window as the catalogue does and plays `script` in it.
    int modify(const QString& code, std::function<void(TF_Spxxgl_Modi*)> script)
    {
        // The order matters: the list must stand on the item and the script must be registered
        // before showModal(), which returns after the script has played. setGoods() hands over the
        // list itself, not a code, so the window can move it afterwards.
        listOn(code);
        dialogs->onModal(QStringLiteral("TF_Spxxgl_Modi"),
                         [script](ui::Form* f) { script(static_cast<TF_Spxxgl_Modi*>(f)); });
        const WindowFactory* f = findWindow(QStringLiteral("TF_Spxxgl_Modi"));
        auto* w = static_cast<TF_Spxxgl_Modi*>(f->instance());
        w->setGoods(&list());
        const int result = w->showModal();
        // Released after every run, so that a second modify() in the same test loads its fields
        // from the database again and does not meet the edits of the first.
        f->release();
        return result;
    }

    // Opens the quick add as the gift picker does.
    int quickAdd(std::function<void(TF_Cgjh_Goods_Add*)> script)
    {
        // Emptied first, so that a code found here afterwards was put there by this run and is not
        // left from an earlier one.
        curGoodsSn.clear();
        dialogs->onModal(QStringLiteral("TF_Cgjh_Goods_Add"),
                         [script](ui::Form* f) { script(static_cast<TF_Cgjh_Goods_Add*>(f)); });
        // Unlike modify(), the window is not released afterwards: the quick add test checks that
        // the same instance serves a second opening.
        return findWindow(QStringLiteral("TF_Cgjh_Goods_Add"))->instance()->showModal();
    }

    // Goes the operator's way: button, panel, tree, confirm. What follows depends on csPyjm: with
    // True the code box is left as it is, with False an empty one is filled with the next code,
    // 20000001 in the quick add test.
    static void chooseDefaultClass(TF_Spxxgl_Add* w)
    {
        w->btnClass->click();
        ASSERT_TRUE(w->classPanel->isVisible());
        ASSERT_TRUE(w->tvClass->selectByText(QStringLiteral("默认类别")));
        w->btnClassOKClick();
    }

    // Held by pointer because the connection it needs is ready only once SetUp has run.
    std::unique_ptr<db::Query> listQuery;
    db::Query& list() { return *listQuery; }
};

// One row is planted in each table that refers to the item, then the code is changed from 20000001
// to 20000099 through the window. Each row must be found under the new code and none under the
// old.
TEST_F(GoodsWindowsTest, CodeChangeThroughTheWindowCarriesEverywhereAndPutsTheListBack)
{
    add(QStringLiteral("20000001"), QStringLiteral("pen-01"), 5, 2.5);
    add(QStringLiteral("20000009"), QStringLiteral("kit"));
    c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn) values ('CJ24030510001','20000001')"));
    // Here the item is a component: the kit 20000009 stands in g_sn and the pen in pl_gsn. That is
    // why the check below looks at pl_gsn for this table.
    c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('20000009','20000001',1)"));
    c().exec(QStringLiteral("insert into jxc_khbj (g_sn,kh_sn,kb_dj) values ('20000001','200001',3)"));
    c().exec(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,g_sn,gl_sl) values ('cj','CJ1','20000001',5)"));
    c().exec(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values ('20000001',2)"));
    writePicture(QStringLiteral("20000001"));

    const int result = modify(QStringLiteral("20000001"), [&](TF_Spxxgl_Modi* w) {
        EXPECT_EQ(w->windowTitle(), u"修改商品");
        EXPECT_EQ(w->g_sn->text(), u"20000001");
        EXPECT_EQ(w->g_name->text(), u"pen-01");
        EXPECT_EQ(w->gc_name->text(), u"默认类别");
        EXPECT_EQ(w->ComDw->currentText(), u"支");
        EXPECT_DOUBLE_EQ(w->g_kc->value(), 5);
        EXPECT_TRUE(w->g_kc->isEnabled());  // a pending purchase line is no ledger row
        EXPECT_FALSE(w->tewm->isVisible());
        EXPECT_FALSE(w->Image_Pic->pixmap().isNull());
        EXPECT_EQ(dlgFlag2, u"20000001");  // the kit code the line editor reads
        screenshots(w, QStringLiteral("spxxgl_modi"));
        w->chkTssp->setChecked(true);
        screenshots(w, QStringLiteral("spxxgl_modi_kit"));
        // Unticked again before saving, so that the item is stored as ordinary goods and the kit
        // page was opened just for the pictures.
        w->chkTssp->setChecked(false);

        // Neither the name (pinyin mode) nor a chosen class changes the code.
        w->g_sn->setText(QStringLiteral(" 20000099 "));
        w->g_name->setText(QStringLiteral("钢笔"));
        chooseDefaultClass(w);
        // The box keeps its blanks as typed. They are cut off on saving, which is why the code
        // handed back and stored is 20000099 without them.
        EXPECT_EQ(w->g_sn->text(), u" 20000099 ");
        w->saveValue();
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(curGoodsSn.isEmpty());
    EXPECT_TRUE(dlgFlag2.isEmpty());
    EXPECT_EQ(dlgFlag, u"20000099");  // handed back to the catalogue
    // The list was read again and stands on the item under its new code.
    EXPECT_EQ(list().field(QStringLiteral("g_sn")).asString(), u"20000099");
    EXPECT_EQ(list().field(QStringLiteral("g_name")).asString(), u"钢笔");

    // Each entry is a table with its column, completed to a condition below: "jxc_tm where g_sn"
    // becomes select count(*) from jxc_tm where g_sn='20000001'. The rows of jxc_goods and
    // jxc_goodslist come from add(), the others from the inserts above.
    for (const char* place : {"jxc_goods where g_sn", "jxc_goodslist where g_sn", "jxc_jhsp where g_sn",
                              "jxc_plxx where pl_gsn", "jxc_khbj where g_sn", "jxc_rklist where g_sn", "jxc_tm where g_sn"}) {
        const QString p = QLatin1String(place);
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1='20000001'").arg(p)), 0) << place;
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1='20000099'").arg(p)), 1) << place;
    }
    // The opening row carries its own copy of the name, so a rename has to reach it as well as
    // jxc_goods.
    EXPECT_EQ(text(QStringLiteral("select g_name from jxc_goodslist where g_sn='20000099'")), u"钢笔");
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              u"修改商品，原商品信息，编号：20000001，名称：pen-01，规格型号：。新商品信息，编号：20000099，名称：钢笔，"
              u"规格型号：。");
    // The picture is found by code, so its file must move along or the item would lose its photo.
    EXPECT_FALSE(QFile::exists(masterdata::goodsPicturePath(QStringLiteral("20000001"))));
    EXPECT_TRUE(QFile::exists(masterdata::goodsPicturePath(QStringLiteral("20000099"))));
    EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(u',').toStdString();
}

TEST_F(GoodsWindowsTest, StockBoxFollowsTheLedgerAndAFrozenBoxWritesNoStock)
{
    // Without a document row the opening stock is the operator's: the opening row follows it.
    add(QStringLiteral("20000001"), QStringLiteral("pen-01"), 5, 2);
    modify(QStringLiteral("20000001"), [&](TF_Spxxgl_Modi* w) {
        EXPECT_TRUE(w->g_kc->isEnabled());
        w->g_kc->setValue(8);
        w->saveValue();
    });
    // The new figure lands in two places, the item's stock and its opening row. If just one were
    // written, the ledger would no longer add up to the stock: 5 becomes 8 in both.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_kc from jxc_goods where g_sn='20000001'")), 8);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_kc from jxc_goodslist where g_sn='20000001' and gl_flag='qc'")), 8);

    // An audited receipt freezes the box; stock posted while the window is open is kept.
    c().exec(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_kc) "
                            "values ('cj','CJ24030510001','2024-03-05','20000001','pen-01',11)"));
    // The ledger row above says 11, and the item's stock is brought to the same figure. It is that
    // row in jxc_goodslist which freezes the box; in the test before, a line in jxc_rklist left it
    // enabled.
    c().exec(QStringLiteral("update jxc_goods set g_kc=11 where g_sn='20000001'"));
    modify(QStringLiteral("20000001"), [&](TF_Spxxgl_Modi* w) {
        EXPECT_FALSE(w->g_kc->isEnabled());
        EXPECT_DOUBLE_EQ(w->g_kc->value(), 11);
        // Stock moves from 11 to 14 behind the open window, whose box still holds 11. Saving the
        // remark must leave g_kc out, or the 11 read at opening would undo the posting.
        c().exec(QStringLiteral("update jxc_goods set g_kc=14 where g_sn='20000001'"));
        w->g_bz->setText(QStringLiteral("备注"));
        w->saveValue();
    });
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_kc from jxc_goods where g_sn='20000001'")), 14);
    EXPECT_EQ(text(QStringLiteral("select g_bz from jxc_goods where g_sn='20000001'")), u"备注");
    // The opening row stays at the 8 of the first edit: neither the receipt's 11 nor the later 14
    // belongs in it.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_kc from jxc_goodslist where g_sn='20000001' and gl_flag='qc'")), 8);
}

TEST_F(GoodsWindowsTest, PhotoGoesUnderTheTrimmedCodeAndNeverOverAnotherItemsPicture)
{
    add(QStringLiteral("20000001"), QStringLiteral("pen-01"));
    add(QStringLiteral("20000002"), QStringLiteral("pen-02"));
    writePicture(QStringLiteral("20000002"));
    // The size is kept to compare at the end. A missing file has size 0, so the comparison notices
    // a deleted picture as well as one replaced by a file of another length.
    const qint64 otherSize = QFile(masterdata::goodsPicturePath(QStringLiteral("20000002"))).size();
    QString cameraName;
    dialogs->onModal(QStringLiteral("TF_Spxxgl_Pic"), [&](ui::Form* f) {
        auto* d = static_cast<TF_Spxxgl_Pic*>(f);
        // The name is noted while the camera window is open, as it shows which code the modify
        // window passed on. Shot and save then follow as the operator would click them.
        cameraName = picFileName;
        d->btnShotClick();
        d->btnSaveClick();
    });
    modify(QStringLiteral("20000001"), [&](TF_Spxxgl_Modi* w) {
        // Another item's code: refused before the camera opens, and its picture is not cleared.
        w->g_sn->setText(QStringLiteral("20000002"));
        w->N_ShotClick();
        EXPECT_EQ(dialogs->lastText(), u"商品编号已存在！");
        w->N_ClearClick();
        EXPECT_EQ(dialogs->lastText(), u"商品编号已存在！");
        // The message alone would not prove that the camera stayed shut, so the list of windows
        // shown is checked too.
        EXPECT_FALSE(dialogs->modalsShown.contains(QStringLiteral("TF_Spxxgl_Pic")));

        // A code that is no plain file name opens the camera but writes nothing outside picture/.
        w->g_sn->setText(QStringLiteral("../x"));
        w->N_ShotClick();
        EXPECT_EQ(cameraName, u"../x");
        // Taken as a path, ../x would climb out of the picture folder and end as x.jpg in the
        // program folder, so that is where a stray file is looked for.
        EXPECT_FALSE(QFile::exists(win::programPath(QStringLiteral("x.jpg"))));

        // The item's own code, trimmed: stored at once and shown.
        w->g_sn->setText(QStringLiteral(" 20000001 "));
        w->N_ShotClick();
        EXPECT_EQ(cameraName, u"20000001");
        // The file is there although saveValue() has not been called: photos are stored at the
        // moment they are taken, not with the rest of the form.
        EXPECT_TRUE(QFile::exists(masterdata::goodsPicturePath(QStringLiteral("20000001"))));
        EXPECT_FALSE(w->Image_Pic->pixmap().isNull());
        // The answer is queued before the click because the question is asked, and answered,
        // inside N_ClearClick().
        dialogs->queueAnswer(ui::Answer::Yes);
        w->N_ClearClick();
        EXPECT_EQ(dialogs->lastText(), u"您确定要删除当前会员的照片吗？");
        EXPECT_TRUE(w->Image_Pic->pixmap().isNull());
    });
    // This script never saves, yet the picture is gone: clearing works at once, as taking it does.
    EXPECT_FALSE(QFile::exists(masterdata::goodsPicturePath(QStringLiteral("20000001"))));
    EXPECT_EQ(QFile(masterdata::goodsPicturePath(QStringLiteral("20000002"))).size(), otherSize);
}

TEST_F(GoodsWindowsTest, SameNameQuestionAnsweredNoWritesNothing)
{
    add(QStringLiteral("20000001"), QStringLiteral("pen-01"), 5);
    add(QStringLiteral("20000002"), QStringLiteral("铅笔"));
    // Counted after both items are added, so that log lines from adding them do not disturb the
    // comparison at the end.
    const qint64 logs = count(QStringLiteral("select count(*) from jxc_log"));
    modify(QStringLiteral("20000001"), [&](TF_Spxxgl_Modi* w) {
        // With chkAlert ticked, a name that another item already has is asked about. Here 20000002
        // holds 铅笔 and 20000001 is being renamed to it.
        w->chkAlert->setChecked(true);
        w->g_sn->setText(QStringLiteral("20000077"));
        w->g_name->setText(QStringLiteral("铅笔"));
        w->g_kc->setValue(9);
        dialogs->queueAnswer(ui::Answer::No);
        w->saveValue();
        EXPECT_EQ(dialogs->lastText(), u"商品名称已经存在，确认修改吗？");
        // After a No the window stays open with the edits in it, so the operator can choose
        // another name.
        EXPECT_TRUE(w->isVisible());
    });
    // The old code is still the one handed to the catalogue, since 20000077 was never stored.
    EXPECT_EQ(dlgFlag, u"20000001");
    // One condition covers code, name and stock together, so a write of just one of the three
    // changed fields would bring the count to 0.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='20000001' and g_name='pen-01' and g_kc=5")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where g_sn='20000077'")), 0);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_kc from jxc_goodslist where g_sn='20000001'")), 5);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log")), logs);
}

TEST_F(GoodsWindowsTest, ExtraUnitsAndBarcodesAreTheItemsOwnRowsChangedAtOnce)
{
    add(QStringLiteral("20000001"), QStringLiteral("pen-01"), 30);
    // The scripts below note dlgFlag each time they play, which shows the mode in which the modify
    // window opens the two dialogs.
    QStringList modes;
    QString unitToAdd;
    dialogs->onModal(QStringLiteral("TF_Spxxgl_Dw"), [&](ui::Form* f) {
        auto* d = static_cast<TF_Spxxgl_Dw*>(f);
        modes << dlgFlag;
        d->ComDw->setCurrentIndex(d->ComDw->findText(unitToAdd));
        // One script serves both units, as unitToAdd is captured by reference and changed by the
        // loop: 箱 gets 12, 盒 gets 6.
        d->g_zhxs->setValue(unitToAdd == u"箱" ? 12 : 6);
        d->btnSaveClick();
    });
    dialogs->onModal(QStringLiteral("TF_Spxxgl_Tm"), [&](ui::Form* f) {
        auto* d = static_cast<TF_Spxxgl_Tm*>(f);
        modes << dlgFlag;
        d->g_sptm->setText(QStringLiteral("6901"));
        d->btnSaveClick();
    });
    // The units must exist before the dialog is played: findText() gives -1 for a name not in the
    // box, and then no unit would be selected.
    c().exec(QStringLiteral("insert into jxc_dw (dw_sn,dw_name) values ('100091','箱'),('100092','盒')"));
    modify(QStringLiteral("20000001"), [&](TF_Spxxgl_Modi* w) {
        EXPECT_EQ(w->cxPageControl1->count(), 2);
        for (const char* unit : {"箱", "盒"}) {
            unitToAdd = QString::fromUtf8(unit);
            w->btnDwAddClick();
        }
        w->btnTmAddClick();
        EXPECT_EQ(w->gridDw->rowCount(), 2);
        EXPECT_EQ(w->gridTm->rowCount(), 1);
        // The item itself carries the first of its extra units. 箱 was added before 盒 and so stands
        // in dw_name2, though 盒 came last.
        EXPECT_EQ(text(QStringLiteral("select dw_name2 from jxc_goods where g_sn='20000001'")), u"箱");
        // "删除" of the first unit: at once, and the second unit is derived again.
        ASSERT_TRUE(w->gridDw->locate(QStringLiteral("dw_name"), QStringLiteral("箱")));
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnDwDelClick();
        EXPECT_EQ(dialogs->lastText(), u"您确定要删除该辅助单位吗！");
        EXPECT_EQ(w->gridDw->rowCount(), 1);
        EXPECT_EQ(dlgCaller, u"spxxgl_modi");
        // "删除" of the barcode asks its own question, and a No keeps it.
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodstm where g_sn='20000001' and g_sptm='6901'")), 1);
        dialogs->queueAnswer(ui::Answer::No);
        w->btnTmDelClick();
        EXPECT_EQ(dialogs->lastText(), u"您确定要删除该条码吗！");
        EXPECT_EQ(w->gridTm->rowCount(), 1);
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnTmDelClick();
        EXPECT_EQ(w->gridTm->rowCount(), 0);
    });  // left by Esc: what the dialogs stored stays
    // Three openings, two for units and one for the barcode, all in the same mode.
    EXPECT_EQ(modes, (QStringList{QStringLiteral("spxxgl_add2"), QStringLiteral("spxxgl_add2"), QStringLiteral("spxxgl_add2")}));
    // With 箱 deleted, 盒 moves up as the item's second unit and brings its own factor: g_zhxs goes
    // from 12 to 6.
    EXPECT_EQ(text(QStringLiteral("select dw_name2 from jxc_goods where g_sn='20000001'")), u"盒");
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_zhxs from jxc_goods where g_sn='20000001'")), 6);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodstm where g_sn='20000001' and g_sptm='6901'")), 0);
    // Nothing is left in the temporary table: for an item that exists, the units go straight to
    // its own rows.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsdwtmp")), 0);
}

TEST_F(GoodsWindowsTest, OpeningArithmeticRunsOnKeysNotOnLoading)
{
    add(QStringLiteral("20000001"), QStringLiteral("pen-01"), 4, 2);
    // The stored total is made to disagree with 4 x 2 = 8 on purpose. Had loading the fields run
    // the arithmetic, the box would show 8 and the stored 99 would be lost on the next save.
    c().exec(QStringLiteral("update jxc_goods set g_hyj=99 where g_sn='20000001'"));
    modify(QStringLiteral("20000001"), [&](TF_Spxxgl_Modi* w) {
        EXPECT_DOUBLE_EQ(w->tcbze->value(), 99);  // as stored, not 4 x 2
        typeKeys(w->g_kc, QStringLiteral("10"));
        EXPECT_DOUBLE_EQ(w->tcbze->value(), 20);  // 10 x 2, before the box is left
        w->g_kc->commit();
        // The total works backwards onto the average, with the stock as divisor. The 10 is
        // committed first, so the division has a settled quantity.
        typeKeys(w->tcbze, QStringLiteral("35"));
        EXPECT_DOUBLE_EQ(w->g_pjjj->value(), 3.5);  // 35 / 10
        // Once the fields are loaded, a value set from code counts as a change as well: 10 x 3 =
        // 30.
        w->g_pjjj->setValue(3);
        EXPECT_DOUBLE_EQ(w->tcbze->value(), 30);
    });
}

TEST_F(GoodsWindowsTest, QuickAddHandsTheCodeBackAndEscHandsNothing)
{
    // With this set to False the code comes from the class, so choosing one below is enough to
    // give the new item its code.
    csPyjm = QStringLiteral("False");
    QString colourCaller;
    dialogs->onModal(QStringLiteral("TF_Color"), [&](ui::Form* f) {
        colourCaller = dlgCaller;
        auto* list = static_cast<TF_Color*>(f);
        // The inner script is registered while the colour list is open, before btnAddClick() opens
        // the window it belongs to. It adds 银, and the OK then takes the list's current colour
        // back to the goods window.
        dialogs->onModal(QStringLiteral("TF_Color_Add"), [](ui::Form* a) {
            auto* add = static_cast<TF_Color_Add*>(a);
            add->tName->setText(QStringLiteral("银"));
            add->btnSaveClick();
        });
        list->btnAddClick();
        list->btnOKClick();
    });
    // Kept for comparison with the instance found after both runs.
    ui::Form* const window = findWindow(QStringLiteral("TF_Cgjh_Goods_Add"))->instance();
    const int result = quickAdd([&](TF_Cgjh_Goods_Add* w) {
        EXPECT_EQ(w->ComDw->itemText(0), u"增加新单位...");
        // Entry 0 of each list is a command, not a value. So -1 means nothing chosen, and the
        // first real entry, as for the shelf, has index 1.
        EXPECT_EQ(w->ComDw->currentIndex(), -1);
        EXPECT_EQ(w->comColor->itemText(0), u"增加新颜色...");
        EXPECT_EQ(w->comColor->currentIndex(), -1);
        EXPECT_EQ(w->comHjxx->itemText(0), u"增加新货架...");
        EXPECT_EQ(w->comHjxx->currentIndex(), 1);  // the first shelf
        EXPECT_FALSE(w->g_sptm->isVisible());
        EXPECT_FALSE(w->g_sjn[0]->isVisible());
        EXPECT_FALSE(w->tewm->isVisible());
        EXPECT_FALSE(w->btnPlClear->isVisible());
        EXPECT_EQ(w->cxPageControl1->count(), 1);
        EXPECT_TRUE(w->g_kc->isVisible());
        // The picture is filed under the goods code, so without one the photo button refuses. This
        // has to be tried before a class is chosen, as that fills the code.
        w->btnPhoto->click();
        EXPECT_EQ(dialogs->lastText(), u"请输入商品编号！");

        // Choosing entry 0 opens the colour list. The box must come back on the colour picked
        // there and not stay on the command entry.
        w->comColor->setCurrentIndex(0);
        w->comColorChange();
        EXPECT_EQ(w->comColor->currentText(), u"银");
        chooseDefaultClass(w);
        EXPECT_EQ(w->g_sn->text(), u"20000001");
        // The quote and the percent sign are there to be replaced: they are stored as the
        // full-width ‘ and ％.
        w->g_name->setText(QStringLiteral("赠品'%"));
        w->g_pjjj->setValue(2.5);
        screenshots(w, QStringLiteral("cgjh_goods_add"));
        // F5 saves and closes the window, Esc in the second run closes it without saving. The keys
        // go straight to the form's handler, so no focus is needed.
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        w->FormKeyDown(&f5);
    });
    EXPECT_EQ(colourCaller, u"cgjh_goods_add");
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(curGoodsSn, u"20000001");
    // Stored as the add window stores it: the name sanitised, the opening row dated.
    EXPECT_EQ(text(QStringLiteral("select g_name from jxc_goods where g_sn='20000001'")), u"赠品‘％");
    EXPECT_EQ(text(QStringLiteral("select gl_kdrq from jxc_goodslist where g_sn='20000001' and gl_flag='qc'")),
              u"2019-01-01");
    EXPECT_EQ(text(QStringLiteral("select color_name from jxc_goods where g_sn='20000001'")), u"银");
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_pjjj from jxc_goods where g_sn='20000001'")), 2.5);
    // The average price of 2.5 is stored as such and not copied into the preset purchase price,
    // which stays 0.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_jj from jxc_goods where g_sn='20000001'")), 0);

    quickAdd([](TF_Cgjh_Goods_Add* w) {
        // The lists keep what the last item had; the fields start empty.
        EXPECT_TRUE(w->g_name->text().isEmpty());
        chooseDefaultClass(w);
        w->g_name->setText(QStringLiteral("不存"));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        w->FormKeyDown(&esc);
    });
    // quickAdd() emptied the code at the start and Esc set none, so the picker can tell from the
    // empty text that nothing was added.
    EXPECT_TRUE(curGoodsSn.isEmpty());
    // The pattern leaves out the item 00000000. The one match is the gift from the first run; a
    // stored 不存 would make it two.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn like '2%'")), 1);
    // Kept for the whole run.
    EXPECT_EQ(findWindow(QStringLiteral("TF_Cgjh_Goods_Add"))->instance(), window);
    EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(u',').toStdString();
}

}  // namespace
