// The add-goods window driven offscreen as the catalogue and the document windows open it, with
// its dialogs answered by script and a fake camera.

#include "masterdatafixture.h"

#include "core/datamodule.h"
#include "core/handover.h"
#include "core/settings.h"
#include "core/windowregistry.h"
#include "masterdata/forms/camerasource.h"
#include "masterdata/forms/goodsdicts.h"
#include "masterdata/forms/masterdatawindows.h"
#include "masterdata/forms/spxxgl_add.h"
#include "masterdata/forms/spxxgl_dw.h"
#include "masterdata/forms/spxxgl_pic.h"
#include "masterdata/forms/spxxgl_sele.h"
#include "masterdata/goodspicture.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"
#include "platform/ui/skinsheet.h"
#include "support/diskfaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace jxc;

namespace {

// Runs the add-goods window without a user: a test names the caller, passes a script to open, and
// the script works the controls while the window is modal. Dialogs opened on the way are answered
// by scripts registered beforehand under their window names, by queued answers and by a fake
// camera. What the window did is then read from its controls, the database, the picture folder and
// the global curGoodsSn. Options, caller and handed-over codes are globals, so SetUp fixes the
// starting values and TearDown releases the window and clears the handover.
class AddWindowTest : public test::MasterdataTest {
protected:
    // The option strings and price flags are set before a window is asked for, so the window meets
    // the same settings in each test. The base fixture comes first because the goods stored here
    // need its database.
    void SetUp() override
    {
        MasterdataTest::SetUp();
        registerMasterdataWindows();
        useCamera(true, false);
        csFzdw = QStringLiteral("True");
        csSpbh = QStringLiteral("True");
        csPyjm = QStringLiteral("False");
        csCs013 = QStringLiteral("True");
        showCostPrice = true;
        showSalePrice = true;
        storeGoods(QStringLiteral("C1"), {}, QStringLiteral("个"));
        // C1 is the item that the component tests pick; its name 螺丝 is what the component dialog
        // must show.
        c().exec(QStringLiteral("update jxc_goods set g_name='螺丝',g_jy=0 where g_sn='C1'"));
    }
    // Undoes SetUp in reverse: the window is released while the database is still there, and the
    // base fixture goes last. Releasing it keeps typed text and grid rows from reaching the next
    // test. The null check covers a SetUp that failed before the windows were registered.
    void TearDown() override
    {
        setCameraSourceFactory({});
        if (const WindowFactory* f = findWindow(QStringLiteral("TF_Spxxgl_Add"))) f->release();
        clearHandoverValues();
        MasterdataTest::TearDown();
    }
    void useCamera(bool there, bool shotFails)
    {
        // The flags are captured by value because the factory is called later, when a camera
        // dialog asks for its source, and this call has long returned.
        setCameraSourceFactory([there, shotFails] { return std::make_unique<test::FakeCamera>(there, shotFails); });
    }
    // Goes through the registry as the program does, so registerMasterdataWindows must have run;
    // there is no null check.
    TF_Spxxgl_Add* window() { return static_cast<TF_Spxxgl_Add*>(findWindow(QStringLiteral("TF_Spxxgl_Add"))->instance()); }
    // Opens the window for `caller` and plays `script` in it; returns the modal result.
    int open(const QString& caller, std::function<void(TF_Spxxgl_Add*)> script)
    {
        // The caller key decides how the window behaves: whether stock is shown, whether saving
        // closes it and whether the new code is handed back.
        djCaller = caller;
        // Emptied first, so a code found here after the window closes comes from this run.
        curGoodsSn.clear();
        // Registered before showModal, which does not return until the window is closed.
        dialogs->onModal(QStringLiteral("TF_Spxxgl_Add"), [script](ui::Form* f) { script(static_cast<TF_Spxxgl_Add*>(f)); });
        return window()->showModal();
    }
    // Clicks through the class panel as a user would. The ASSERT macros return from this helper
    // alone, so a failed one is recorded but the calling script goes on.
    static void chooseDefaultClass(TF_Spxxgl_Add* w)
    {
        w->gc_nameClick();
        ASSERT_TRUE(w->classPanel->isVisible());
        ASSERT_TRUE(w->tvClass->selectByText(QStringLiteral("默认类别")));
        w->btnClassOKClick();
        EXPECT_FALSE(w->classPanel->isVisible());
    }
    // findText gives -1 for a unit that is not in the list, which leaves the box without a choice
    // instead of stopping the test.
    static void chooseUnit(QComboBox* box, const QString& unit) { box->setCurrentIndex(box->findText(unit)); }
};

TEST_F(AddWindowTest, CatalogueModeCreatesGoodsWithUnitsBarcodesKitAndPhoto)
{
    // The four dialog scripts are registered up front because each dialog opens inside a click in
    // the main script, which cannot continue until that dialog has closed.
    dialogs->onModal(QStringLiteral("TF_Spxxgl_Dw"), [](ui::Form* f) {
        auto* d = static_cast<TF_Spxxgl_Dw*>(f);
        d->ComDw->setCurrentIndex(d->ComDw->findText(QStringLiteral("套")));
        d->g_zhxs->setValue(12);
        EXPECT_DOUBLE_EQ(d->g_jj->value(), 24);  // 12 x the preset purchase price 2
        d->g_sptm->setText(QStringLiteral("U1"));
        d->btnSaveClick();
    });
    dialogs->onModal(QStringLiteral("TF_Spxxgl_Tm"), [](ui::Form* f) {
        auto* d = static_cast<TF_Spxxgl_Tm*>(f);
        d->g_sptm->setText(QStringLiteral("B1"));
        d->g_tmbz->setText(QStringLiteral("大包"));
        d->btnSaveClick();
    });
    // Opens when the goods panel is confirmed with C1 selected, hence the expected name.
    dialogs->onModal(QStringLiteral("TF_Spxxgl_Sele"), [](ui::Form* f) {
        auto* d = static_cast<TF_Spxxgl_Sele*>(f);
        EXPECT_EQ(d->windowTitle(), u"添加配料");
        EXPECT_EQ(d->g_name->text(), u"螺丝");
        d->pl_sl->setValue(2.5);
        d->btnOKClick();
    });
    dialogs->onModal(QStringLiteral("TF_Spxxgl_Pic"), [](ui::Form* f) {
        auto* d = static_cast<TF_Spxxgl_Pic*>(f);
        EXPECT_TRUE(d->btnShot->isEnabled());
        d->btnShotClick();
        d->btnSaveClick();
    });
    QString proposedNext;
    const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
    open(QStringLiteral("spxxgl"), [&](TF_Spxxgl_Add* w) {
        EXPECT_TRUE(w->g_kc->isVisible());
        chooseDefaultClass(w);
        // Choosing the class is what fills in the code: 20000001 is the first one, and after
        // saving the window proposes 20000002.
        EXPECT_EQ(w->g_sn->text(), u"20000001");
        w->g_name->setText(QStringLiteral("pen-01"));
        chooseUnit(w->ComDw, QStringLiteral("台"));
        w->g_sptm->setText(QStringLiteral("OWN"));
        // Has to be set before btnDwAddClick, since the unit dialog multiplies this 2 by its
        // factor.
        w->g_jj->setValue(2);
        w->g_kc->setValue(10);
        w->g_pjjj->setValue(2.5);
        // Stock 10 times cost 2.5.
        EXPECT_DOUBLE_EQ(w->tcbze->value(), 25);
        w->chkZp->setChecked(true);
        w->btnDwAddClick();
        w->btnTmAddClick();
        EXPECT_EQ(w->gridDw->rowCount(), 1);
        EXPECT_EQ(w->gridTm->rowCount(), 1);
        w->chkTssp->setChecked(true);
        w->btnPlAddClick();
        ASSERT_TRUE(w->goodsPanel->isVisible());
        ASSERT_TRUE(w->gridGoods->locate(QStringLiteral("g_sn"), QStringLiteral("C1")));
        w->btnGoodsOKClick();
        EXPECT_EQ(w->gridPl->rowCount(), 1);
        // The footer adds up the component quantities; with one line of 2.5 it shows 2.50.
        EXPECT_EQ(w->gridPl->footerText(QStringLiteral("pl_sl")), u"2.50");
        w->N_ShotClick();
        // The shot is kept under a working name for now; saving gives it the name that belongs to
        // the goods code.
        EXPECT_EQ(w->cameraPhoto(), u"jxc.jpg");
        EXPECT_FALSE(w->Image_Pic->pixmap().isNull());
        // JXC_SCREENSHOT_DIR set: both tabs in a light and a dark skin, for a person to look at.
        for (const char* skin : {"iMaginary", "TheAsphaltWorld"}) {
            if (shots.isEmpty()) break;
            QFile sheet(QStringLiteral(JXC_TEST_SOURCE_DIR "/../assets/skinfiles/%1.skinres").arg(QLatin1String(skin)));
            ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
            qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
            for (int tab : {0, 1}) {
                w->cxPageControl1->setCurrentIndex(tab);
                w->grab().save(shots + QStringLiteral("/spxxgl_add_%1_tab%2.png").arg(QLatin1String(skin)).arg(tab + 1));
            }
            w->cxPageControl1->setCurrentIndex(0);
            qApp->setStyleSheet({});
        }
        w->saveValue();
        // Catalogue mode: the window stays, in the same class, with the next code and the gift tick.
        EXPECT_TRUE(w->isVisible());
        // Read inside the script, while the window is still showing the state it has after saving.
        proposedNext = w->g_sn->text();
        EXPECT_EQ(w->gc_name->text(), u"默认类别");
        EXPECT_TRUE(w->chkZp->isChecked());
        EXPECT_TRUE(w->g_name->text().isEmpty());
        EXPECT_EQ(w->gridDw->rowCount(), 0);
    });
    EXPECT_EQ(proposedNext, u"20000002");
    // The catalogue needs no code back, unlike the purchase caller in the next test.
    EXPECT_TRUE(curGoodsSn.isEmpty());
    EXPECT_EQ(text(QStringLiteral("select g_name from jxc_goods where g_sn='20000001'")), u"pen-01");
    // The goods row takes over the extra unit from the dialog: 套 with factor 12.
    EXPECT_EQ(text(QStringLiteral("select dw_name2 from jxc_goods where g_sn='20000001'")), u"套");
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_zhxs from jxc_goods where g_sn='20000001'")), 12);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_hyj from jxc_goods where g_sn='20000001'")), 25);
    EXPECT_EQ(text(QStringLiteral("select g_iszp from jxc_goods where g_sn='20000001'")), u"True");
    EXPECT_EQ(text(QStringLiteral("select g_tssp from jxc_goods where g_sn='20000001'")), u"True");
    EXPECT_EQ(text(QStringLiteral("select g_sptm from jxc_goodsdw where g_sn='20000001'")), u"U1");
    EXPECT_EQ(text(QStringLiteral("select g_tmbz from jxc_goodstm where g_sn='20000001' and g_sptm='B1'")), u"大包");
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select pl_sl from jxc_plxx where g_sn='20000001' and pl_gsn='C1'")), 2.5);
    // The opening stock is also written as a line of its own, flagged qc, with the same 10.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_kc from jxc_goodslist where g_sn='20000001' and gl_flag='qc'")), 10);
    EXPECT_TRUE(QFile::exists(masterdata::goodsPicturePath(QStringLiteral("20000001"))));
    // The working shot must be gone once the goods have their picture, or it could turn up with
    // the next item.
    EXPECT_FALSE(QFile::exists(masterdata::cameraWorkPath()));
    // Fails when a dialog appeared that no script or queued answer was meant for, and names it.
    EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(u',').toStdString();
}

TEST_F(AddWindowTest, PurchaseModeHidesStockSavesZeroAndHandsTheCodeBack)
{
    bool stockShown = true;
    const int result = open(QStringLiteral("cgjh"), [&](TF_Spxxgl_Add* w) {
        stockShown = w->g_kc->isVisible();
        chooseDefaultClass(w);
        w->g_name->setText(QStringLiteral("杯子"));
        // The field is hidden for this caller but is filled all the same, to show that saving
        // stores 0 and not the 5 left in it.
        w->g_kc->setValue(5);
        w->saveValue();
    });
    EXPECT_FALSE(stockShown);
    // Saving closes the window as accepted and leaves the new code in curGoodsSn for the document
    // that asked.
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(curGoodsSn, u"20000001");
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_kc from jxc_goods where g_sn='20000001'")), 0);

    // The same prefix with another ending shows the stock again, so the whole key counts.
    // stockShown is false at this point, so true can only come from this second run.
    open(QStringLiteral("cgjh_wsh"), [&](TF_Spxxgl_Add* w) { stockShown = w->g_kc->isVisible(); });
    EXPECT_TRUE(stockShown);
}

TEST_F(AddWindowTest, EscAfterTreeAndKitCopyLeavesNoCode)
{
    // Makes C1 a kit with one component, so it can serve as the source to copy from.
    c().exec(QStringLiteral("update jxc_goods set g_tssp=-1 where g_sn='C1'"));
    c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl,a_name) values ('C1','00000000',1,'x')"));
    open(QStringLiteral("xs"), [&](TF_Spxxgl_Add* w) {
        chooseDefaultClass(w);
        w->chkTssp->setChecked(true);
        w->btnPlCopyClick();
        // The goods panel serves two purposes: mode 1 means picking a kit whose lines are copied,
        // and confirming sets it back to 0. If it stayed at 1, the next plain pick would copy as
        // well.
        EXPECT_EQ(w->goodsPanelMode(), u"1");
        ASSERT_TRUE(w->gridGoods->locate(QStringLiteral("g_sn"), QStringLiteral("C1")));
        w->btnGoodsOKClick();
        EXPECT_EQ(w->goodsPanelMode(), u"0");
        EXPECT_EQ(w->gridPl->rowCount(), 1);
        // The event is handed straight to the handler, which makes the test independent of where
        // the focus is.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        w->FormKeyDown(&esc);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_TRUE(curGoodsSn.isEmpty());
    // Proposed codes start with 2, so this finds a row if closing with Esc had saved anything.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn like '2%'")), 0);
}

TEST_F(AddWindowTest, OtherKeysStayOpenAfterSave)
{
    bool visible = false;
    open(QStringLiteral("sctk_wsh"), [&](TF_Spxxgl_Add* w) {
        chooseDefaultClass(w);
        w->g_name->setText(QStringLiteral("杯子"));
        w->saveValue();
        // Has to be read within the script, because after open returns the window is closed in
        // either case.
        visible = w->isVisible();
    });
    EXPECT_TRUE(visible);
    // This caller keeps the window open and gets no code back, though the goods themselves are
    // saved.
    EXPECT_TRUE(curGoodsSn.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='20000001'")), 1);
}

TEST_F(AddWindowTest, ScanBoxTakesFivePartsOnly)
{
    open(QStringLiteral("spxxgl"), [&](TF_Spxxgl_Add* w) {
        // Four parts and six parts, separated by the full-width comma. Both are ignored as a
        // whole: the text stays in the box and the name stays empty.
        for (const char* t : {"x，名称，规格，厂商", "x，名称，规格，厂商，电话，多"}) {
            w->tewm->setText(QString::fromUtf8(t));
            w->tewmEnter();
            EXPECT_EQ(w->tewm->text(), QString::fromUtf8(t));
            EXPECT_TRUE(w->g_name->text().isEmpty());
        }
        w->tewm->setText(QStringLiteral("x，名称，规格，厂商，电话"));
        // The key handler looks at where the focus is, so the scan box must have it before F5 is
        // tried.
        w->tewm->setFocus();
        // The scan box keeps the window's keys: F5 does not save from it.
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        EXPECT_FALSE(w->FormKeyDown(&f5));
        w->tewmEnter();
        EXPECT_EQ(w->g_name->text(), u"名称");
        EXPECT_EQ(w->gg_name->text(), u"规格");
        // The fourth and fifth parts share one field, joined by a space.
        EXPECT_EQ(w->g_sccs->text(), u"厂商 电话");
        EXPECT_TRUE(w->tewm->text().isEmpty());
    });
}

TEST_F(AddWindowTest, RefusalsAreShownAndQuestionsAsked)
{
    // Occupies the code 20000001 and the barcode 690, so that the two checks after the class check
    // each have something to collide with.
    storeGoods(QStringLiteral("20000001"), QStringLiteral("690"));
    open(QStringLiteral("spxxgl"), [&](TF_Spxxgl_Add* w) {
        // The refusals come one at a time: first the missing class, then the code in use, then the
        // barcode. Each step mends one so that the next can show.
        w->saveValue();
        EXPECT_EQ(dialogs->lastText(), u"类别名称必须填写！");
        chooseDefaultClass(w);
        w->g_sn->setText(QStringLiteral("20000001"));
        w->g_name->setText(QStringLiteral("杯子"));
        w->saveValue();
        EXPECT_EQ(dialogs->lastText(), u"商品编号已经存在，请重新输入！");
        w->g_sn->setText(QStringLiteral("20000009"));
        w->g_sptm->setText(QStringLiteral("690"));
        // The answer is queued before saving because the question is asked in the middle of
        // saveValue. A used barcode is a question, not a refusal: No saves nothing, Yes saves the
        // same entries.
        dialogs->queueAnswer(ui::Answer::No);
        w->saveValue();
        EXPECT_EQ(dialogs->lastText(), u"商品条码已经存在，确认输入吗？");
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='20000009'")), 0);
        dialogs->queueAnswer(ui::Answer::Yes);
        w->saveValue();
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='20000009'")), 1);
    });
}

TEST_F(AddWindowTest, PhotoButtonRefusesAnotherItemsCode)
{
    open(QStringLiteral("spxxgl"), [&](TF_Spxxgl_Add* w) {
        // With no class chosen there is no code yet, and a picture is filed under the code.
        w->btnPicClick();
        EXPECT_EQ(dialogs->lastText(), u"请选择商品类别！");
        // C1 belongs to stored goods, so a shot taken now could replace their picture.
        w->g_sn->setText(QStringLiteral("C1"));
        w->btnPicClick();
        EXPECT_EQ(dialogs->lastText(), u"商品编号已经存在，请重新输入！");
    });
    // Both refusals must come before the camera dialog is opened, not after a shot has been taken.
    EXPECT_FALSE(dialogs->modalsShown.contains(QStringLiteral("TF_Spxxgl_Pic")));
}

// picture/ on a full disk: the camera's shot is said as not kept, at once; a browsed picture after
// the goods are saved, which stand without it.
TEST_F(AddWindowTest, APictureThatCannotBeWrittenIsSaidAndTheGoodsAreSaved)
{
    test::SmallDisk disk(1024);
    JXC_NEEDS_SMALL_DISK(disk);
    // The folder has to go first, because a link cannot be created where something already exists.
    // From here on, writing to the picture folder means writing to the small disk.
    QDir(masterdata::pictureDir()).removeRecursively();
    ASSERT_TRUE(QFile::link(disk.path(), masterdata::pictureDir()));
    // Filled after linking, so the failure comes from writing the picture and not from preparing
    // the folder.
    disk.fill();
    // The reason given in both messages; the two checks below put different first sentences in
    // front of it.
    const QString full = QStringLiteral("磁盘空间不足，文件没有写入。请清理文件夹 %1 所在磁盘的空间后再试。（No space left on device）")
                             .arg(QDir::toNativeSeparators(masterdata::pictureDir()));
    QImage browsed(64, 64, QImage::Format_RGB32);
    browsed.fill(Qt::green);
    // The picture to browse for lies in the test's own folder, away from the full disk, so it can
    // be read and only storing it fails.
    const QString file = QDir(dir->path()).filePath(QStringLiteral("浏览.png"));
    ASSERT_TRUE(browsed.save(file));
    dialogs->queueFile(file);
    dialogs->onModal(QStringLiteral("TF_Spxxgl_Pic"), [](ui::Form* f) {
        auto* d = static_cast<TF_Spxxgl_Pic*>(f);
        d->btnShotClick();
        d->btnSaveClick();
    });
    open(QStringLiteral("spxxgl"), [&](TF_Spxxgl_Add* w) {
        chooseDefaultClass(w);
        w->g_name->setText(QStringLiteral("pen-01"));
        chooseUnit(w->ComDw, QStringLiteral("台"));
        w->N_ShotClick();
        // Comparing the whole list, not just the last text, shows that the failed shot is reported
        // once and before the goods are saved.
        EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("拍摄的商品图片 %1 没有保存。\r\n\r\n")
                                                    .arg(QDir::toNativeSeparators(masterdata::cameraWorkPath())) + full});
        // The failed shot is forgotten, so saving does not look for a file that was never written.
        EXPECT_TRUE(w->cameraPhoto().isEmpty());
        w->N_BrowseClick();
        w->saveValue();
    });
    EXPECT_EQ(text(QStringLiteral("select g_name from jxc_goods where g_sn='20000001'")), u"pen-01");
    // The second message comes from the browsed picture. The goods were checked just before: a
    // missing picture does not undo them.
    ASSERT_EQ(dialogs->texts().size(), 2);
    EXPECT_EQ(dialogs->texts()[1], QStringLiteral("商品已保存，但商品图片 %1 没有保存。\r\n\r\n")
                                       .arg(QDir::toNativeSeparators(masterdata::goodsPicturePath(QStringLiteral("20000001")))) +
                                       full);
    // Not even an empty or half-written picture may remain in the folder.
    EXPECT_EQ(QDir(masterdata::pictureDir()).entryList(QDir::Files), QStringList());
}

TEST_F(AddWindowTest, CameraWithoutDeviceOrShotChangesNothing)
{
    // No camera at all: the factory is replaced before the dialog is created.
    useCamera(false, false);
    QDir().mkpath(masterdata::pictureDir());
    QImage old(4, 4, QImage::Format_RGB32);
    old.fill(Qt::yellow);
    ASSERT_TRUE(old.save(masterdata::goodsPicturePath(QStringLiteral("G7")), "JPEG"));
    // The size of the stored picture is the measure for whether the dialog touched the file.
    const qint64 size = QFileInfo(masterdata::goodsPicturePath(QStringLiteral("G7"))).size();
    // The dialog takes the goods code from this global, so it is set before the dialog is created.
    picFileName = QStringLiteral("G7");
    TF_Spxxgl_Pic camera;
    dialogs->onModal(QStringLiteral("TF_Spxxgl_Pic"), [](ui::Form* f) {
        auto* d = static_cast<TF_Spxxgl_Pic*>(f);
        EXPECT_FALSE(d->btnShot->isEnabled());
        EXPECT_FALSE(d->Image1->pixmap().isNull());  // the stored picture is shown
        // Saving without a shot closes the dialog and writes nothing; the size is compared again
        // afterwards.
        d->btnSaveClick();
        EXPECT_FALSE(d->isVisible());
    });
    camera.showModal();
    EXPECT_EQ(QFileInfo(masterdata::goodsPicturePath(QStringLiteral("G7"))).size(), size);

    // Now the camera is there but taking the picture fails. A new dialog is created after the
    // switch, so that it gets the new camera.
    useCamera(true, true);
    TF_Spxxgl_Pic failing;
    dialogs->onModal(QStringLiteral("TF_Spxxgl_Pic"), [](ui::Form* f) {
        auto* d = static_cast<TF_Spxxgl_Pic*>(f);
        d->btnShotClick();
        // A failed shot must not count as one, or saving would replace the stored picture with
        // nothing.
        EXPECT_FALSE(d->hasShot());
    });
    failing.showModal();
    EXPECT_EQ(dialogs->lastText(), u"不能拍照，请检查摄像头！");
}

TEST_F(AddWindowTest, NewUnitFromTheDictionaryIsChosenInTheWindow)
{
    dialogs->onModal(QStringLiteral("TF_Dwgl"), [this](ui::Form* f) {
        auto* list = static_cast<TF_Dwgl*>(f);
        // Registered from inside the list's script, because the second dialog opens from a button
        // of the first.
        dialogs->onModal(QStringLiteral("TF_Dwgl_Add"), [](ui::Form* a) {
            auto* add = static_cast<TF_Dwgl_Add*>(a);
            // The ' is expected back as ‘ in the unit box, so the name must be looked up as
            // stored, not as typed.
            add->tName->setText(QStringLiteral("箱'"));
            add->btnSaveClick();
        });
        list->btnAddClick();
        list->btnOKClick();  // the newest unit is the current row
    });
    open(QStringLiteral("spxxgl"), [&](TF_Spxxgl_Add* w) {
        // The first entry is not a unit but the way into the unit list. The handler is called
        // directly after it is selected.
        w->ComDw->setCurrentIndex(0);
        EXPECT_EQ(w->ComDw->currentText(), u"增加新单位...");
        w->ComDwChange();
        EXPECT_EQ(w->ComDw->currentText(), u"箱‘");
        // The box is filled again after the dialog: the special entry keeps its first place and
        // the new unit follows it.
        EXPECT_EQ(w->ComDw->itemText(0), u"增加新单位...");
        EXPECT_EQ(w->ComDw->itemText(1), u"箱‘");
    });
}

TEST_F(AddWindowTest, LineEditorShowsTheStoredQuantity)
{
    // The editor works on the current row of this dataset, with dlgFlag telling it to change a
    // line and curGoodsSn naming the component. All three must be ready before it opens.
    c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl,a_name) values ('P','C1',2.5,'admin')"));
    openSql(F_DataModule->Q_Plxx, QStringLiteral("select * from jxc_plxx"));
    dlgFlag = QStringLiteral("modi");
    curGoodsSn = QStringLiteral("C1");
    TF_Spxxgl_Sele editor;
    QString shown;
    dialogs->onModal(QStringLiteral("TF_Spxxgl_Sele"), [&](ui::Form* f) {
        auto* d = static_cast<TF_Spxxgl_Sele*>(f);
        // Moves the focus off the quantity, so the text read next is the one shown when nobody is
        // typing there.
        d->btnOK->setFocus();
        shown = d->pl_sl->displayText();
        EXPECT_EQ(d->windowTitle(), u"修改配料");
        // Zero is refused when changing a line, too, and the message is read while the editor is
        // still open.
        d->pl_sl->setValue(0);
        d->btnOKClick();
        EXPECT_EQ(dialogs->lastText(), u"配料数量必须大于0，重新输入！");
    });
    editor.showModal();
    EXPECT_EQ(shown, u"2.50");
}

}  // namespace

namespace {

TEST_F(AddWindowTest, ClassMenuFollowsTheTreeAndGoesThroughTheClassService)
{
    open(QStringLiteral("spxxgl"), [&](TF_Spxxgl_Add* w) {
        w->gc_nameClick();
        // setTreeButton sets the menu from the current node, so the test calls it again after each
        // change of selection.
        ASSERT_TRUE(w->tvClass->selectByIndex(0));  // the root
        w->setTreeButton();
        EXPECT_FALSE(w->N_Create->isEnabled());
        EXPECT_FALSE(w->N_Rename->isEnabled());
        EXPECT_FALSE(w->N_Delete->isEnabled());
        ASSERT_TRUE(w->tvClass->selectByText(QStringLiteral("默认类别")));
        w->setTreeButton();
        EXPECT_TRUE(w->N_Create->isEnabled());
        EXPECT_FALSE(w->N_Delete->isEnabled());  // the default class stays
        w->N_CreateClick();
        EXPECT_EQ(w->tvClass->currentText(), u"新类别");
        // The root, the default class and the new one; deleting the new class brings the count
        // back to 2.
        EXPECT_EQ(w->tvClass->nodeCount(), 3);
        w->setTreeButton();
        EXPECT_TRUE(w->N_Delete->isEnabled());
        // Queued first, since N_DeleteClick asks before it deletes.
        dialogs->queueAnswer(ui::Answer::Yes);
        w->N_DeleteClick();
        EXPECT_EQ(dialogs->lastText(), u"您确定要删除当前类别吗?");
        EXPECT_EQ(w->tvClass->nodeCount(), 2);
        // Typing a class's short code finds it.
        w->gc_name->setText(QStringLiteral("MR"));
        w->gc_nameChange();
        EXPECT_EQ(w->tvClass->currentText(), u"默认类别");
        const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
        if (!shots.isEmpty()) w->grab().save(shots + QStringLiteral("/spxxgl_add_class_panel.png"));
    });
    // The table holds as many rows as the tree has nodes, so the deletion reached the database as
    // well as the tree.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsclass")), 2);
}

// A new class's name typed in place and ended by a click on another class: the class is renamed
// and the tree, rebuilt after the click, stays on the class clicked.
TEST_F(AddWindowTest, RenameEndedByAClickElsewhereKeepsTheTreeWhole)
{
    open(QStringLiteral("spxxgl"), [&](TF_Spxxgl_Add* w) {
        w->gc_nameClick();
        ASSERT_TRUE(w->tvClass->selectByText(QStringLiteral("默认类别")));
        w->N_CreateClick();
        // Creating a class opens its name for editing in the tree at once; the editor is found as
        // a child widget of the tree.
        auto* editor = w->tvClass->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("文具"));
        // Moving to another node ends the editing, and with it the name is saved.
        w->tvClass->setCurrentItem(w->tvClass->topLevelItem(0));  // the root, clicked
        // The tree is rebuilt after the click has been dealt with, so pending events must run
        // before the nodes are counted. A rebuild during the click could destroy the item being
        // selected.
        QApplication::processEvents();
        EXPECT_EQ(w->tvClass->nodeCount(), 3);
        EXPECT_TRUE(w->tvClass->currentIsRoot());
        // This selects the renamed class, so it has to come after the check that the root stayed
        // current.
        EXPECT_TRUE(w->tvClass->selectByText(QStringLiteral("文具")));
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsclass where gc_name='文具'")), 1);
}

// The window's smallest size, with every optional field shown and in a skin that pads its controls,
// leaves room for a title bar on a 1024 by 768 screen: a taller one ran off its bottom edge, the
// save button out of reach.
TEST_F(AddWindowTest, FitsA1024By768ScreenInEverySkinItIsUsedIn)
{
    // These switches bring in optional fields and so make the window taller. They are set before
    // it opens.
    csYs = QStringLiteral("True");
    csHuojia = QStringLiteral("True");
    csChandi = QStringLiteral("True");
    for (const char* skin : {"Office2013White", "TheAsphaltWorld"}) {
        QFile sheet(QStringLiteral(JXC_TEST_SOURCE_DIR "/../assets/skinfiles/%1.skinres").arg(QLatin1String(skin)));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        // The skin is completed before use, unlike the raw sheet used for the screenshots above.
        qApp->setStyleSheet(ui::completeSkinSheet(QString::fromUtf8(sheet.readAll())));
        open(QStringLiteral("spxxgl"), [&](TF_Spxxgl_Add* w) {
            QApplication::processEvents();
            // 768 less 48 for the title bar leaves 720 for the window itself.
            EXPECT_LE(w->height(), 768 - 48) << skin;
            EXPECT_LE(w->minimumSizeHint().width(), 1024) << skin;
            w->chkTssp->setChecked(true);
            QApplication::processEvents();
            // Ticking the kit box needs more room, and here the smallest possible height is
            // measured, not the current one.
            EXPECT_LE(w->minimumSizeHint().height(), 768 - 48) << skin;
            w->chkTssp->setChecked(false);
            QApplication::processEvents();
            // After unticking, the window must not have kept a height it grew to while the box was
            // ticked.
            EXPECT_LE(w->height(), 768 - 48) << skin;
            w->closeForm();
        });
    }
    // The style sheet applies to the whole application and the three switches are globals that
    // TearDown does not reset, so they are cleared here for the tests that follow.
    qApp->setStyleSheet({});
    csYs.clear();
    csHuojia.clear();
    csChandi.clear();
}

}  // namespace
