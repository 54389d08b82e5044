// The quote import window driven by keys alone: F2 reads, N shows the preview with the customer
// column, F5 imports and the window closes; the quotes are replaced.

#include "support/posting/docfixture.h"

#include "core/datamodule.h"
#include "core/forms/windowopen.h"
#include "core/loginstate.h"
#include "core/windowregistry.h"
#include "docframe/forms/docframewindows.h"
#include "docframe/forms/khbj_import.h"
#include "platform/excel/workbookwriter.h"
#include "platform/grid/dbgrid.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace jxc;
using namespace Qt::StringLiterals;

namespace {

// The key goes to the focused widget when that lies in w, otherwise to w itself. A key the focused
// widget ignores travels up through its parents, so the window's own keys work from any field.
// Pending events are then run, so the caller sees their effects.
void pressOn(QWidget* w, int key)
{
    QWidget* focus = QApplication::focusWidget();
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(focus && focus->window() == w ? focus : w, &e);
    QApplication::processEvents();
}

class KhbjImportWindowTest : public test::DocTest {
protected:
    void TearDown() override
    {
        // The registration outlives a test, so the window's name is taken out again before the
        // base fixture is torn down.
        unregisterWindow(u"TF_Khbj_Import"_s);
        DocTest::TearDown();
    }
};

TEST_F(KhbjImportWindowTest, QuotesAreImportedByKeysAlone)
{
    addGoods(u"10000001"_s);
    c().exec(u"update jxc_goods set g_name='螺丝' where g_sn='10000001'"_s);
    c().exec(u"insert into jxc_khxx (kh_sn,kh_name) values ('100002','北方公司')"_s);
    // An older quote at 9 for the same customer and goods, which the import has to replace.
    c().exec(u"insert into jxc_khbj (g_sn,kh_sn,kb_dj,kb_note,kb_date,a_name) values ('10000001','100002',9,'','2023-01-01','x')"_s);
    excel::TableData t;
    t.headers = {u"客户名称"_s, u"商品编号"_s, u"商品名称"_s, u"单价"_s};
    // The first row is good. The second names a customer absent from jxc_khxx, so it must be
    // refused.
    t.rows = {{u"北方公司"_s, u"10000001"_s, u"螺丝"_s, 10.5}, {u"南方公司"_s, u"10000001"_s, u"螺丝"_s, 9}};
    const QString path = dir->file(u"q.xlsx"_s);
    excel::writeXlsx(path, t);

    registerDocframeWindows();
    // The handler has to be in place before openWindow, which returns only after the modal window
    // has closed. Everything inside runs while the window is open.
    dialogs->onModal(u"TF_Khbj_Import"_s, [&](ui::Form* f) {
        f->activateWindow();
        QApplication::processEvents();
        auto* w = static_cast<TF_Khbj_Import*>(f);
        EXPECT_EQ(w->windowTitle(), u"导入客户报价"_s);
        EXPECT_TRUE(w->templatePath().endsWith(u"模板文件/客户报价模板.xlsx"_s));
        // The file is queued before F2, because the key is handled within pressOn and the file
        // choice is answered there.
        dialogs->queueFile(path);
        pressOn(w, Qt::Key_F2);
        // Clicking a disabled button does nothing, so this stops here if the file was not read. An
        // ASSERT in the handler leaves only the handler, and the checks after openWindow still
        // run.
        ASSERT_TRUE(w->btnNext->isEnabled());
        w->btnNext->click();
        ASSERT_EQ(w->cxGrid->rowCount(), 2);
        // The refused row stays in the preview, with the customer's name in ts_note and the reason
        // in t_ph.
        EXPECT_EQ(w->cxGrid->value(1, u"ts_note"_s).toString(), u"南方公司"_s);
        EXPECT_EQ(w->cxGrid->value(1, u"t_ph"_s).toString(), u"客户不存在"_s);
        EXPECT_EQ(w->cxGrid->value(0, u"g_name"_s).toString(), u"螺丝"_s);
        // A picture is saved only when the environment variable names a folder.
        const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
        if (!shots.isEmpty()) w->grab().save(shots + u"/khbj_import_2.png"_s);
        pressOn(w, Qt::Key_F5);
    });
    EXPECT_GE(openWindow(u"TF_Khbj_Import"_s, Keep::Freed), 0);
    // Two rows read, one imported and one failed, matching the two rows of the sheet.
    EXPECT_EQ(dialogs->lastText(), u"导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败1条\r\n\r\n重复的商品不能导入！"_s);
    EXPECT_EQ(text(u"select kb_dj from jxc_khbj where kh_sn='100002' and g_sn='10000001'"_s), u"10.5"_s);
    // One quote in all: 10.5 took the place of 9 instead of being added beside it, and the refused
    // row left nothing.
    EXPECT_EQ(count(u"select count(*) from jxc_khbj"_s), 1);
}

// A verdict is read in the preview, not guessed from a cut-off "…": the longest one, the price
// refusal, fits its column at the window's own size.
TEST_F(KhbjImportWindowTest, TheLongestVerdictFitsItsColumn)
{
    addGoods(u"10000001"_s);
    c().exec(u"insert into jxc_khxx (kh_sn,kh_name) values ('100002','北方公司')"_s);
    excel::TableData t;
    t.headers = {u"客户名称"_s, u"商品编号"_s, u"商品名称"_s, u"单价"_s};
    // The customer and goods exist, so the price of 0 is what gets the row refused. The goods name
    // is left empty.
    t.rows = {{u"北方公司"_s, u"10000001"_s, QVariant(), 0}};
    const QString path = dir->file(u"q.xlsx"_s);
    excel::writeXlsx(path, t);

    registerDocframeWindows();
    dialogs->onModal(u"TF_Khbj_Import"_s, [&](ui::Form* f) {
        auto* w = static_cast<TF_Khbj_Import*>(f);
        dialogs->queueFile(path);
        pressOn(w, Qt::Key_F2);
        w->btnNext->click();
        ASSERT_EQ(w->cxGrid->rowCount(), 1);
        const QString verdict = w->cxGrid->value(0, u"t_ph"_s).toString();
        EXPECT_EQ(verdict, u"商品价格必须大于0，重新输入！"_s);
        QTableView* v = w->cxGrid->view();
        // The field's place among the shown fields serves as the view's column number. It is -1
        // for a field not shown, which the next check catches.
        const int col = w->cxGrid->shownFields().indexOf(u"t_ph"_s);
        ASSERT_GE(col, 0);
        // The text is measured in the view's own font with 8 pixels added, so a verdict 200 wide
        // needs a column of at least 208.
        EXPECT_LE(v->fontMetrics().horizontalAdvance(verdict) + 8, v->columnWidth(col));
        // Escape closes the window without importing, which lets openWindow return.
        pressOn(w, Qt::Key_Escape);
    });
    EXPECT_GE(openWindow(u"TF_Khbj_Import"_s, Keep::Freed), 0);
}

}  // namespace
