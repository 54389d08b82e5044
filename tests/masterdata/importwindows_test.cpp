// The import windows driven as a user does: the wizard's panels, class choice, mapping edits and
// import; the side imports' keys, file dialogs, previews and closing messages.

#include "masterdatafixture.h"

#include "core/datamodule.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/windowregistry.h"
#include "masterdata/forms/camerasource.h"
#include "masterdata/forms/masterdatawindows.h"
#include "masterdata/forms/spxxgl_add.h"
#include "masterdata/forms/sideimportforms.h"
#include "masterdata/forms/spxxgl_import.h"
#include "masterdata/goodsimport.h"
#include "platform/excel/workbookwriter.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

using namespace jxc;
using namespace jxc::masterdata;
using namespace Qt::StringLiterals;

namespace {

// Stands in for a camera where a window needs a CameraSource: it reports itself unavailable,
// offers no viewfinder, and answers a capture with failed() at once.
class NoCamera : public CameraSource {
public:
    bool available() const override { return false; }
    QWidget* viewfinder(QWidget*) override { return nullptr; }
    void start() override {}
    void stop() override {}
    void capture() override { Q_EMIT failed(); }
};

// Drives the import windows without showing them: the tests call FormCreate and FormActivate
// themselves, then call the button handlers or send keys. File choices are queued in dialogs
// beforehand, and messages are read back from it.
class ImportWindowTest : public test::MasterdataTest {
protected:
    // The default name means that a later call replaces the earlier workbook. A test that needs
    // two at once must pass names. Cells are QVariants, so a row can mix text, numbers and blanks.
    QString book(const QStringList& headers, const std::vector<std::vector<QVariant>>& rows,
                 const QString& name = u"w.xlsx"_s)
    {
        excel::TableData t;
        t.headers = headers;
        t.rows = rows;
        const QString path = dir->file(name);
        excel::writeXlsx(path, t);
        return path;
    }
    // JXC_SCREENSHOT_DIR set: the window as it stands in a light and a dark skin, for a person to
    // look at.
    static void shoot(QWidget* w, const QString& name)
    {
        const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
        if (shots.isEmpty()) return;
        for (const char* skin : {"iMaginary", "TheAsphaltWorld"}) {
            QFile sheet(QStringLiteral(JXC_TEST_SOURCE_DIR "/../assets/skinfiles/%1.skinres").arg(QLatin1String(skin)));
            // A failed ASSERT returns only from shoot; the calling test runs on, though it is
            // marked as failed.
            ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
            qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
            // Not shown: a show would run the window's activation.
            w->ensurePolished();
            // A window that was never shown has not been laid out yet, so the layout is run by
            // hand before the picture is taken.
            w->layout()->activate();
            w->grab().save(shots + QStringLiteral("/%1_%2.png").arg(name, QLatin1String(skin)));
            // The style sheet belongs to the whole application and would otherwise carry over into
            // later steps and tests.
            qApp->setStyleSheet({});
        }
    }
    static void press(QWidget* w, int key)
    {
        // sendEvent delivers the key directly to the window before it returns, so no focus is
        // needed and the result can be checked on the next line.
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

TEST_F(ImportWindowTest, TheWizardWalksFromTheClassToTheImport)
{
    // Builds a chain of classes: 文具 (3) and under it 笔 (4). That gives the test a class with a
    // child, which cannot be chosen, and a leaf, which can.
    storeClass(3, 1, u"1001"_s, u"文具"_s);
    storeClass(4, 3, u"1001100"_s, u"笔"_s);
    TF_Spxxgl_Import w;
    w.FormCreate();
    w.FormActivate();
    EXPECT_EQ(w.pages->currentIndex(), 0);
    EXPECT_FALSE(w.lUsage->text().isEmpty());
    shoot(&w, u"import_1"_s);

    w.btnStartClick();
    EXPECT_EQ(w.pages->currentIndex(), 1);
    EXPECT_EQ(w.leibie->text(), u"默认类别");  // the first node without children
    EXPECT_TRUE(w.btnClassNext->isEnabled());
    ASSERT_TRUE(w.tvClass->selectByText(u"文具"_s));  // has a child
    EXPECT_FALSE(w.btnClassNext->isEnabled());
    ASSERT_TRUE(w.tvClass->selectByText(u"所有类别"_s));  // the root: per-row classes
    EXPECT_TRUE(w.btnClassNext->isEnabled());
    EXPECT_EQ(w.classSn(), u"");
    ASSERT_TRUE(w.tvClass->selectByText(u"笔"_s));
    EXPECT_EQ(w.classSn(), u"1001100");
    EXPECT_EQ(w.classCid(), u"4");
    shoot(&w, u"import_2"_s);
    w.btnClassNextClick();
    EXPECT_EQ(w.pages->currentIndex(), 2);
    // Next stays off until a workbook has been read, and a cancelled file dialog must not turn it
    // on.
    EXPECT_FALSE(w.btnFieldNext->isEnabled());

    dialogs->queueFile({});  // a cancelled file dialog: nothing shown, nothing read
    w.btnOpenClick();
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_FALSE(w.btnFieldNext->isEnabled());

    // Four of the five headers are matched to goods fields by themselves; 说明 is left for the test
    // to map by hand.
    dialogs->queueFile(book({u"商品名称"_s, u"单位"_s, u"商品条码"_s, u"所在库位"_s, u"说明"_s},
                            {{u"橡皮"_s, u"块"_s, u""_s, u"B1"_s, u"x"_s}, {u"尺子"_s, u"把"_s, u""_s, u"B2"_s, u"y"_s}}));
    w.btnOpenClick();
    EXPECT_EQ(w.gbFields->title(), u"请选择要导入的字段（共5个字段）");
    ASSERT_EQ(w.gridFields->rowCount(), 5);
    EXPECT_EQ(w.gridFields->value(0, u"i_fieldname"_s).toString(), u"商品名称");
    EXPECT_EQ(w.gridFields->value(4, u"i_sele"_s).toInt(), 0);  // "说明" is not in the catalogue
    // The field can be chosen only on a ticked row; ticking it and choosing a caption maps it.
    EXPECT_FALSE(w.gridFields->setCellValue(4, u"i_fieldname"_s, u"备注"_s));
    EXPECT_TRUE(w.gridFields->setCellValue(4, u"i_sele"_s, true));
    EXPECT_TRUE(w.gridFields->setCellValue(4, u"i_fieldname"_s, u"备注"_s));
    // The grid edit is written through to jxc_importchk: choosing the caption 备注 stores the field
    // name g_bz for that column.
    EXPECT_EQ(text(u"select i_fieldid from jxc_importchk where i_excelfield='说明'"_s), u"g_bz");
    EXPECT_EQ(w.gridFields->value(4, u"i_fieldname"_s).toString(), u"备注");
    // Unticking clears the field.
    EXPECT_TRUE(w.gridFields->setCellValue(4, u"i_sele"_s, false));
    EXPECT_EQ(text(u"select i_fieldid from jxc_importchk where i_excelfield='说明'"_s), u"");
    EXPECT_TRUE(w.btnFieldNext->isEnabled());
    shoot(&w, u"import_3"_s);

    w.btnFieldNextClick();
    EXPECT_EQ(w.pages->currentIndex(), 3);
    EXPECT_EQ(w.gbData->title(), u"选择要导入的 商品资料（共2条记录）");
    EXPECT_EQ(w.gridData->value(0, u"id_exceldata"_s).toString(), u"[40000001]橡皮");  // class number 4
    // The box starts ticked, so the first click unticks every row and turns the import off, and
    // the second click restores both.
    w.cbAll->click();
    EXPECT_FALSE(w.btnImport->isEnabled());
    EXPECT_EQ(w.gridData->value(0, u"id_sele"_s).toInt(), 0);
    w.cbAll->click();
    EXPECT_TRUE(w.btnImport->isEnabled());
    press(&w, Qt::Key_F5);
    EXPECT_EQ(dialogs->lastText(), u"导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入2条\r\n\r\n失败0条\r\n\r\n取消导入0条");
    EXPECT_EQ(w.pages->currentIndex(), 3);  // the statuses stay to be read
    EXPECT_EQ(w.gridData->value(1, u"id_status"_s).toString(), u"导入成功");
    // The row carries no class of its own; it gets 1001100 from 笔, the class chosen on the second
    // panel.
    EXPECT_EQ(text(u"select gc_sn from jxc_goods where g_name='尺子'"_s), u"1001100");
    // The workbook has y under 说明, but that column was unticked again before the import, so
    // nothing reaches g_bz.
    EXPECT_EQ(text(u"select g_bz from jxc_goods where g_name='尺子'"_s), u"");
    shoot(&w, u"import_4"_s);

    // The data and mapping rows are working data of this one import, and closing the window
    // empties both tables.
    w.FormClose();
    EXPECT_EQ(count(u"select count(*) from jxc_importdata"_s), 0);
    EXPECT_EQ(count(u"select count(*) from jxc_importchk"_s), 0);
}

// Goes through three stops in one window: a file that is no workbook, a workbook without a usable
// row, and one whose columns lack required fields.
TEST_F(ImportWindowTest, TheWizardSaysWhatStopsAnImport)
{
    TF_Spxxgl_Import w;
    w.FormCreate();
    w.FormActivate();
    w.btnStartClick();
    w.btnClassNextClick();
    QFile f(dir->file(u"damaged.xlsx"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first four bytes are those of a zip archive, which an xlsx file is, so the start looks
    // right and only the rest is damaged.
    f.write("PK\x03\x04garbage");
    f.close();
    dialogs->queueFile(f.fileName());
    w.btnOpenClick();
    EXPECT_EQ(dialogs->lastText(), notExcelText(u"文件不是Excel工作簿，或者文件已经损坏！"_s));
    EXPECT_FALSE(w.btnFieldNext->isEnabled());

    // The only row has no goods name, so it yields no data. The required columns are missing here
    // too, but the lack of data is reported first.
    dialogs->queueFile(book({u"商品名称"_s, u"单位"_s}, {{u""_s, u"个"_s}}));
    w.btnOpenClick();
    w.btnFieldNextClick();
    w.btnImportClick();
    EXPECT_EQ(dialogs->lastText(), kNoDataText);

    // The same two headers, now with a usable row, let the check get as far as the missing fields,
    // and the message names both.
    dialogs->queueFile(book({u"商品名称"_s, u"单位"_s}, {{u"a"_s, u"个"_s}}));
    w.btnOpenClick();
    w.btnFieldNextClick();
    w.btnImportClick();
    EXPECT_EQ(dialogs->lastText(), u"导入字段中缺少：商品条码、所在库位，不能进行导入操作！");
}

TEST_F(ImportWindowTest, TheImportWindowsAreRegisteredByName)
{
    // Windows are looked up by their class name as text, so a name that is misspelt or left out
    // would not show at compile time.
    registerMasterdataWindows();
    for (const char* name : {"TF_Spxxgl_Import", "TF_Spxxgl_PlImport", "TF_Spxxgl_ImportFzdw", "TF_Spxxgl_ImportDj",
                             "TF_Spxxgl_ImportKw"})
        EXPECT_TRUE(isWindowBuilt(QString::fromLatin1(name))) << name;
}

TEST_F(ImportWindowTest, BillOfMaterialsImportWithKeys)
{
    storeGoods(u"P1"_s);
    storeGoods(u"C1"_s);
    storeGoods(u"C2"_s);
    // Tells the import window which kit the components belong to; it is set before the window is
    // created.
    dlgFlag2 = u"P1"_s;
    // Opened while P1 has no components, as the editor's list would be. The import has to reopen
    // it for the count of 1 at the end.
    F_DataModule->Q_Plxx.open(u"select * from jxc_plxx where g_sn='P1' order by id"_s);
    TF_Spxxgl_PlImport w;
    w.FormCreate();
    w.FormActivate();
    EXPECT_FALSE(w.btnNext->isEnabled());
    press(&w, Qt::Key_F5);  // nothing to import from the first panel
    EXPECT_TRUE(dialogs->texts().isEmpty());

    // One row for each outcome: C1 is good, C9 is not a stored article, and C2 has no quantity.
    // Hence 1 imported and 2 failed out of 3.
    dialogs->queueFile(book({u"商品编号"_s, u"数量"_s}, {{u"C1"_s, 2}, {u"C9"_s, 1}, {u"C2"_s, u""_s}}));
    press(&w, Qt::Key_F2);
    EXPECT_TRUE(w.btnNext->isEnabled());
    w.btnNextClick();
    ASSERT_EQ(w.cxGrid->rowCount(), 3);
    EXPECT_EQ(w.cxGrid->value(1, u"ts_note"_s).toString(), u"商品不存在");
    EXPECT_EQ(w.cxGrid->value(2, u"ts_note"_s).toString(), u"数量不能为空");
    w.cxGrid->cellClicked(0, u"g_name"_s);  // the selected column's header is drawn red
    const int nameColumn = w.cxGrid->shownFields().indexOf(u"g_name"_s);
    QAbstractItemModel* model = w.cxGrid->view()->model();
    EXPECT_EQ(model->headerData(nameColumn, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // The neighbouring column has no colour of its own, so only the clicked header is marked.
    EXPECT_FALSE(model->headerData(nameColumn + 1, Qt::Horizontal, Qt::ForegroundRole).isValid());
    EXPECT_EQ(model->headerData(2, Qt::Vertical, Qt::DisplayRole).toInt(), 3);  // rows numbered from 1
    shoot(&w, u"plimport_2"_s);
    press(&w, Qt::Key_F5);
    EXPECT_EQ(dialogs->lastText(), u"导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入1条\r\n\r\n失败2条");
    EXPECT_EQ(F_DataModule->Q_Plxx.recordCount(), 1);  // the editor's list reopened
    EXPECT_EQ(count(u"select count(*) from jxc_tempspxf"_s), 0);
    // The value is global and would otherwise be seen by later tests.
    dlgFlag2.clear();
}

TEST_F(ImportWindowTest, ExtraUnitsLeftWithoutImportKeepTheOldUnit)
{
    storeGoods(u"G1"_s, u""_s, u"个"_s);
    // The unit 箱 is already stored with a factor of 10, while the workbook offers 24. The preview
    // alone must not change the stored value.
    c().exec(u"insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('G1','箱','',10)"_s);
    TF_Spxxgl_ImportFzdw w;
    w.FormCreate();
    w.FormActivate();
    dialogs->queueFile(book({u"商品编号"_s, u"商品名称"_s, u"单位"_s, u"转换系数"_s, u"商品条码"_s},
                            {{u"G1"_s, u"G1"_s, u"箱"_s, 24, u""_s}}));
    press(&w, Qt::Key_F2);
    // N and P work as the next and previous buttons.
    press(&w, Qt::Key_N);
    EXPECT_EQ(w.pages->currentIndex(), 1);
    EXPECT_EQ(w.cxGrid->value(0, u"ts_note"_s).toString(), u"可顺利导入");
    press(&w, Qt::Key_P);  // back: the activation again
    EXPECT_EQ(w.pages->currentIndex(), 0);
    EXPECT_FALSE(w.btnNext->isEnabled());
    w.FormClose();
    // Still 10 and not 24: reading and previewing filled only jxc_tempspxf, which closing the
    // window clears.
    EXPECT_EQ(text(u"select g_zhxs from jxc_goodsdw where g_sn='G1' and dw_name='箱'"_s), u"10");
    EXPECT_EQ(count(u"select count(*) from jxc_tempspxf"_s), 0);
}

// One workbook read twice in one opening of the window (打开文件, 下一步, 上一步, 打开文件, 下一步):
// the second read judges its rows as the first did, not against the rows of the first.
TEST_F(ImportWindowTest, AWorkbookReadTwiceInOneWindowIsJudgedAlike)
{
    storeGoods(u"G1"_s, u""_s, u"个"_s);
    storeGoods(u"P1"_s);
    storeGoods(u"C1"_s);
    // The two workbooks exist side by side, so each gets its own file name.
    const QString units = book({u"商品编号"_s, u"商品名称"_s, u"单位"_s, u"转换系数"_s, u"商品条码"_s},
                               {{u"G1"_s, u"G1"_s, u"箱"_s, 24, u"69001"_s}}, u"units.xlsx"_s);
    const QString parts = book({u"商品编号"_s, u"数量"_s}, {{u"C1"_s, 2}}, u"parts.xlsx"_s);
    dlgFlag2 = u"P1"_s;
    F_DataModule->Q_Plxx.open(u"select * from jxc_plxx where g_sn='P1' order by id"_s);
    TF_Spxxgl_ImportFzdw unitWindow;
    TF_Spxxgl_PlImport partWindow;
    // Both windows are driven through their common base SideImportForm, so the same steps apply to
    // either.
    const struct {
        const char* name;
        SideImportForm* w;
        QString path;
    } windows[] = {{"extra units", &unitWindow, units}, {"bill of materials", &partWindow, parts}};
    for (const auto& k : windows) {
        // Adds the window's name to failure messages, and the inner trace adds which of the two
        // reads it was.
        SCOPED_TRACE(k.name);
        k.w->FormCreate();
        k.w->FormActivate();
        for (int read = 1; read <= 2; ++read) {
            SCOPED_TRACE(read);
            dialogs->queueFile(k.path);
            press(k.w, Qt::Key_F2);
            ASSERT_TRUE(k.w->btnNext->isEnabled());
            k.w->btnNextClick();
            ASSERT_EQ(k.w->pages->currentIndex(), 1);
            // Rows left over from the first read would make this 2 on the second.
            ASSERT_EQ(k.w->cxGrid->rowCount(), 1);
            EXPECT_EQ(k.w->cxGrid->value(0, u"ts_note"_s).toString(), u"可顺利导入");
            // Returns to the first panel, where the next round opens the file again.
            k.w->btnPrevClick();
        }
        k.w->FormClose();
    }
    dlgFlag2.clear();
}

TEST_F(ImportWindowTest, PriceImportOffersTheLevelsOnlyWithTheSetting)
{
    storeGoods(u"G1"_s);
    TF_Spxxgl_ImportDj w;
    w.FormCreate();
    // The setting is read on activation, so changing it and activating again rebuilds the list: 2
    // choices without the price levels, 7 with them.
    csCs013 = u"0"_s;
    w.FormActivate();
    EXPECT_EQ(w.comDj->count(), 2);
    csCs013 = u"1"_s;
    w.FormActivate();
    EXPECT_EQ(w.comDj->count(), 7);
    // Unlike the bill of materials import, this one lets the user go on without a workbook; the
    // file is asked for when the import starts on the second panel.
    EXPECT_TRUE(w.btnNext->isEnabled());
    press(&w, Qt::Key_N);
    // The level decides which price column is written; for this one it is g_sj2, checked below.
    w.comDj->setCurrentText(u"二级批发价"_s);

    dialogs->queueFile({});  // cancelled: nothing changes, nothing is shown
    press(&w, Qt::Key_F5);
    EXPECT_TRUE(dialogs->texts().isEmpty());

    // The blank goods name does not stop G1, which is found by its code. X is not stored and
    // becomes the one failure.
    dialogs->queueFile(book({u"商品编号"_s, u"商品名称"_s, u"单价"_s}, {{u"G1"_s, u""_s, 6.5}, {u"X"_s, u""_s, 1}}));
    press(&w, Qt::Key_F5);
    EXPECT_EQ(dialogs->lastText(), u"导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败1条");
    EXPECT_EQ(text(u"select g_sj2 from jxc_goods where g_sn='G1'"_s), u"6.5");
    ASSERT_EQ(w.cxGrid->rowCount(), 2);  // the statuses shown; the window stays open
    // In this window the result of a row stands in t_zp, not in ts_note as in the windows with a
    // preview.
    EXPECT_EQ(w.cxGrid->value(1, u"t_zp"_s).toString(), u"商品不存在");
    EXPECT_EQ(w.pages->currentIndex(), 1);
    shoot(&w, u"importdj_2"_s);
    w.btnPrevClick();
    shoot(&w, u"importdj_1"_s);
}

TEST_F(ImportWindowTest, LocationImportOfADamagedWorkbookSaysSo)
{
    storeGoods(u"G1"_s);
    TF_Spxxgl_ImportKw w;
    w.FormCreate();
    w.FormActivate();
    w.btnNextClick();
    QFile f(dir->file(u"bad.xls"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These four bytes begin the compound file format of old xls workbooks; what follows is not a
    // valid file.
    f.write("\xD0\xCF\x11\xE0 broken");
    f.close();
    dialogs->queueFile(f.fileName());
    w.btnImportClick();
    EXPECT_EQ(dialogs->lastText(), notExcelText(u"文件不是Excel工作簿，或者文件已经损坏！"_s));

    // The same window takes a good workbook after the failed one, without being closed or
    // activated again.
    dialogs->queueFile(book({u"商品编号"_s, u"商品名称"_s, u"库位"_s}, {{u"G1"_s, u""_s, u"C3"_s}}));
    w.btnImportClick();
    EXPECT_EQ(dialogs->lastText(), u"导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条");
    EXPECT_EQ(text(u"select hj_name from jxc_goods where g_sn='G1'"_s), u"C3");
}

TEST_F(ImportWindowTest, TheAddWindowImportsAKitsComponentsAsTheOperatorsDraftLines)
{
    registerMasterdataWindows();
    // Set before the add window is opened, so that the window does not depend on a real camera.
    setCameraSourceFactory([] { return std::make_unique<NoCamera>(); });
    storeGoods(u"C1"_s);
    storeGoods(u"C2"_s);
    // Draft lines of a kit not yet saved stand under the code -1, told apart by operator in
    // a_name. This one belongs to someone else and must neither be counted nor removed.
    c().exec(u"insert into jxc_plxx (g_sn,pl_gsn,pl_sl,a_name) values ('-1','C1',1,'other')"_s);
    dialogs->queueFile(book({u"商品编号"_s, u"数量"_s}, {{u"C1"_s, 2}, {u"C2"_s, 3}}));
    // Both handlers are registered before any window opens. This one runs nested inside the other,
    // when the add window's import button opens the import window.
    dialogs->onModal(u"TF_Spxxgl_PlImport"_s, [](ui::Form* f) {
        auto* w = static_cast<TF_Spxxgl_PlImport*>(f);
        press(w, Qt::Key_F2);
        w->btnNextClick();
        press(w, Qt::Key_F5);
    });
    dialogs->onModal(u"TF_Spxxgl_Add"_s, [this](ui::Form* f) {
        auto* w = static_cast<TF_Spxxgl_Add*>(f);
        w->btnPlImportClick();
        // Checked after btnPlImportClick has returned, when the nested window has done its import.
        EXPECT_EQ(dialogs->lastText(), u"导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入2条\r\n\r\n失败0条");
        EXPECT_EQ(w->gridPl->rowCount(), 2);  // the list reopened with the new lines
        EXPECT_EQ(count(u"select count(*) from jxc_plxx where g_sn='-1' and a_name='admin'"_s), 2);
        // Closes the add window from inside its handler once the checks are made.
        f->closeForm();
    });
    djCaller.clear();
    findWindow(u"TF_Spxxgl_Add"_s)->instance()->showModal();
    // Proves that the nested handler's window really was opened by the button.
    EXPECT_TRUE(dialogs->modalsShown.contains(u"TF_Spxxgl_PlImport"_s));
    EXPECT_EQ(count(u"select count(*) from jxc_plxx where a_name='other'"_s), 1);  // another operator's draft stays
    // The window, the camera factory and the handover values all outlive a test, so each is put
    // back for the next one.
    findWindow(u"TF_Spxxgl_Add"_s)->release();
    setCameraSourceFactory({});
    clearHandoverValues();
}

}  // namespace
