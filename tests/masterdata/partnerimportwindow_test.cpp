// The supplier and customer import windows driven as a user does, from the lists' "导入": the
// mapping grid with its check boxes, the listed rows with "全选", the import with its message and
// the statuses left to be read, and the list refreshed afterwards.

#include "masterdata/partnerfixture.h"

#include "core/datamodule.h"
#include "core/forms/windowopen.h"
#include "core/windowregistry.h"
#include "masterdata/forms/masterdatawindows.h"
#include "masterdata/forms/partnerimportform.h"
#include "masterdata/forms/partnerlist.h"
#include "platform/excel/workbookwriter.h"
#include "platform/grid/dbgrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace jxc;
using namespace jxc::masterdata;
using namespace Qt::StringLiterals;

namespace {

// Runs the import windows against a real workbook written into the test's directory and reads the
// outcome back from the database. Dialogs are scripted in advance: a handler for a modal window
// and the file a dialog will return must both be in place before the click or call that opens
// them. One test goes through the supplier list with nested modal windows, one sends key events
// alone, and one calls the customer window's handlers directly. The last two build the window
// themselves, so they also make the create, activate and close calls.
class PartnerImportWindowTest : public test::PartnerTest {
protected:
    // The file name is fixed, so a second call within one test would write to the same path as the
    // first.
    QString book(const QStringList& headers, const std::vector<std::vector<QVariant>>& rows)
    {
        excel::TableData t;
        t.headers = headers;
        t.rows = rows;
        const QString path = dir->file(u"partners.xlsx"_s);
        excel::writeXlsx(path, t);
        return path;
    }
    // JXC_SCREENSHOT_DIR set: the window in a light and a dark skin.
    static void shoot(QWidget* w, const QString& name)
    {
        // An unset or empty variable ends it here, so ordinary runs take no pictures and leave the
        // style alone.
        const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
        if (shots.isEmpty()) return;
        for (const char* skin : {"iMaginary", "TheAsphaltWorld"}) {
            QFile sheet(QStringLiteral(JXC_TEST_SOURCE_DIR "/../assets/skinfiles/%1.skinres").arg(QLatin1String(skin)));
            // A failed assertion returns from this helper only; the calling test is marked failed
            // but goes on.
            ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
            qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
            QApplication::processEvents();
            w->grab().save(shots + u"/%1_%2.png"_s.arg(name, QLatin1String(skin)));
            // The style sheet belongs to the whole application, so it is cleared before the next
            // skin and for later tests.
            qApp->setStyleSheet({});
        }
    }
};

TEST_F(PartnerImportWindowTest, SuppliersAreImportedFromTheListsImport)
{
    registerMasterdataWindows();
    // Five data rows: a full one, a blank one, one named like the built-in supplier, and two with
    // only a name.
    const QString path = book({u"供货商名称"_s, u"联系人"_s, u"期初应付"_s, u"供货商类型"_s, u"所属地区"_s, u"电话"_s},
                              {{u"甲方五金"_s, u"张三"_s, 1500, u"D级供货商"_s, u"华南"_s, u"1"_s},
                               {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                               {u"普通供货商"_s, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                               {u"乙方五金"_s, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                               {u"丙方五金"_s, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}});
    // The handler runs inside openWindow below, which is why capturing the local path by reference
    // works.
    dialogs->onModal(u"TF_Ghsgl"_s, [&](ui::Form* f) {
        auto* list = static_cast<TF_Ghsgl*>(f);
        dialogs->onModal(u"TF_Ghsgl_Import"_s, [&](ui::Form* g) {
            auto* w = static_cast<TF_Ghsgl_Import*>(g);
            EXPECT_EQ(w->windowTitle(), u"导入供货商信息"_s);
            EXPECT_FALSE(w->btnNext->isEnabled());
            EXPECT_TRUE(w->templatePath().endsWith(u"模板文件/供货商模板.xlsx"_s));
            dialogs->queueFile(path);
            w->btnOpen->click();
            EXPECT_EQ(w->gbFields->title(), u"请选择要导入的字段（共6个字段）"_s);
            ASSERT_EQ(w->gridFields->rowCount(), 6);
            EXPECT_EQ(w->gridFields->value(5, u"i_sele"_s).toInt(), 0);  // "电话" is not in the catalogue
            // Mapped by hand: ticked, then its field chosen; unticking the contact drops it.
            EXPECT_FALSE(w->gridFields->setCellValue(5, u"i_fieldname"_s, u"联系电话"_s));
            // The write refused just above shows that a row takes a field only once it is ticked,
            // so the tick comes first.
            EXPECT_TRUE(w->gridFields->setCellValue(5, u"i_sele"_s, true));
            EXPECT_TRUE(w->gridFields->setCellValue(5, u"i_fieldname"_s, u"联系电话"_s));
            EXPECT_TRUE(w->gridFields->setCellValue(1, u"i_sele"_s, false));
            // The mapping is read from the work table before "下一步" is clicked, so unticking must
            // have cleared the stored field at once.
            EXPECT_EQ(text(u"select i_fieldid from jxc_importchk where i_excelfield='联系人'"_s), u""_s);
            shoot(w, u"ghsgl_import_1"_s);
            w->btnNext->click();
            EXPECT_EQ(w->pages->currentIndex(), 1);
            EXPECT_EQ(w->gbData->title(), u"选择要导入的 供货商资料（共4条记录）"_s);
            // The box starts with everything ticked: the first click clears all rows and disables
            // the import, the second ticks them again.
            w->cbAll->click();
            EXPECT_FALSE(w->btnImport->isEnabled());
            w->cbAll->click();
            EXPECT_TRUE(w->btnImport->isEnabled());
            EXPECT_TRUE(w->gridData->setCellValue(3, u"id_sele"_s, false));
            w->btnImport->click();
            // The blank row is not among the 4 listed but counts in the total and as a failure: 甲方
            // and 乙方 succeed, 普通供货商 and the blank row fail, and the unticked 丙方 is cancelled, 2 +
            // 2 + 1 = 5.
            EXPECT_EQ(dialogs->lastText(), u"导入完毕\r\n\r\n共5条记录\r\n\r\n成功导入2条\r\n\r\n失败2条\r\n\r\n取消导入1条"_s);
            EXPECT_EQ(w->pages->currentIndex(), 1);
            EXPECT_EQ(w->gridData->value(1, u"id_status"_s).toString(), u"导入失败,供货商已经存在!"_s);
            EXPECT_EQ(w->gridData->value(0, u"id_image"_s).toInt(), 2);
            shoot(w, u"ghsgl_import_2"_s);
            // Escape closes the import window, which lets the list's click on "导入" return.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w, &esc);
        });
        ASSERT_TRUE(list->btnImport->isEnabled());
        list->btnImport->click();
        // The built-in supplier plus the two imported ones; the list has to reload by itself after
        // the import window closes.
        EXPECT_EQ(list->cxGrid->rowCount(), 3);
        list->closeForm();
    });
    openWindow(u"TF_Ghsgl"_s, Keep::Freed);
    // The contact stays empty because its column was unticked, while the phone arrives through the
    // mapping made by hand.
    EXPECT_EQ(row(u"select ghs_lxr,ghs_tele,gt_name from jxc_ghsxx where ghs_name='甲方五金'"_s), u"|1|D级供货商"_s);
    // The work rows go when the window closes.
    EXPECT_EQ(count(u"select count(*) from jxc_importchk"_s) + count(u"select count(*) from jxc_importdata"_s), 0);
}

// A key pressed where the focus is in the window `w`, as the keyboard would press it.
void pressOn(QWidget* w, int key)
{
    // The target is looked up before the press and kept for the release, so both reach the same
    // widget even if the press moves the focus. Without a focus in this window the events go to
    // the window itself.
    QWidget* focus = QApplication::focusWidget();
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? u" "_s : QString());
    QApplication::sendEvent(focus && focus->window() == w ? focus : w, &e);
    QKeyEvent r(QEvent::KeyRelease, key, Qt::NoModifier, key == Qt::Key_Space ? u" "_s : QString());
    QApplication::sendEvent(focus && focus->window() == w ? focus : w, &r);
    QApplication::processEvents();
}

// Tab until `target` has the focus; false when it is never reached.
bool tabTo(QWidget* w, QWidget* target)
{
    // Twelve presses bound the search, so an unreachable target fails the test instead of hanging
    // it. No key is sent if the target already has the focus.
    for (int i = 0; i < 12 && QApplication::focusWidget() != target; ++i) pressOn(w, Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

TEST_F(PartnerImportWindowTest, TheKeyboardAloneReadsListsAndImports)
{
    const QString path = book({u"供货商名称"_s, u"联系人"_s}, {{u"甲方五金"_s, u"张三"_s}, {u"乙方五金"_s, QVariant()}});
    TF_Ghsgl_Import w;
    w.FormCreate();
    w.show();
    // Qt reports a focus widget only for an active window, so activation and its events come
    // before the focus checks.
    w.activateWindow();
    QApplication::processEvents();
    w.FormActivate();
    EXPECT_EQ(QApplication::focusWidget(), w.btnOpen);
    dialogs->queueFile(path);
    pressOn(&w, Qt::Key_Return);
    ASSERT_EQ(w.gridFields->rowCount(), 2);
    // The read leaves the focus in the mapping's table, where it shows; Tab, Tab: "下一步".
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w.gridFields->view()));
    pressOn(&w, Qt::Key_Tab);
    pressOn(&w, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.btnNext);
    pressOn(&w, Qt::Key_Return);
    ASSERT_EQ(w.pages->currentIndex(), 1);
    ASSERT_TRUE(tabTo(&w, w.btnImport));
    pressOn(&w, Qt::Key_Return);
    EXPECT_EQ(dialogs->lastText(), u"导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入2条\r\n\r\n失败0条\r\n\r\n取消导入0条"_s);
    w.FormClose();
}

TEST_F(PartnerImportWindowTest, CustomerImportAndItsTexts)
{
    TF_Khgl_Import w;
    w.FormCreate();
    w.FormActivate();
    EXPECT_EQ(w.windowTitle(), u"导入客户数据"_s);
    dialogs->queueFile(book({u"客户名称"_s, u"客户类型"_s}, {{u"新客户"_s, u"一级"_s}}));
    w.btnOpenClick();
    w.btnNextClick();
    EXPECT_EQ(w.gbData->title(), u"选择要导入的 客户资料（共1条记录）"_s);
    EXPECT_EQ(w.lNote->text(), u"说明：不能导入重复的客户名称"_s);
    w.btnImportClick();
    // The sheet gives only the type's name, "一级"; the import has to find its code, 1001.
    EXPECT_EQ(text(u"select kt_sn from jxc_khxx where kh_name='新客户'"_s), u"1001"_s);
    shoot(&w, u"khgl_import_2"_s);
    w.FormClose();
}

}  // namespace
