// The purchase line import window driven from the receipt window's "单据导入" by keys alone: F2
// reads a workbook, N shows the preview, F5 imports, and the receipt shows the lines with its
// totals; the steps, the counters reset by "上一步", and Esc.

#include "purchasing/cgjhwindowfixture.h"
#include "purchasing/purchasingfixture.h"

#include "core/datamodule.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "masterdata/forms/masterdatawindows.h"
#include "platform/excel/workbookwriter.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "purchasing/forms/cgjh.h"
#include "purchasing/forms/cgjh_import.h"
#include "purchasing/forms/purchasingwindows.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace jxc;
using namespace Qt::StringLiterals;

namespace {

// A key pressed where the focus is in the window `w`, as the operator's keyboard would press it.
void pressOn(QWidget* w, int key, const QString& text = {})
{
    // The key goes to the focused widget only when that widget belongs to `w`; otherwise `w` gets
    // it directly, so a focus left in another window cannot swallow the key. Qt passes an ignored
    // key press up to the parent widgets, which lets the window act on F2, F5 or Esc.
    QWidget* focus = QApplication::focusWidget();
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(focus && focus->window() == w ? focus : w, &e);
    QApplication::processEvents();
}

// Each test gets freshly registered windows, a role with full purchase rights and two goods with
// known names and prices. openReceipt runs a test's script inside the modal receipt window, and
// TearDown fails the test if a dialog appeared that no script expected.
class CgjhImportWindowTest : public test::ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        clearHandoverValues();
        registerMasterdataWindows();
        registerPurchasingWindows();
        csCgdj = u"2"_s;
        c().exec(u"update jxc_role set cggl='11111111111111111111' where r_sn=?"_s, {adminRole});
        // These names and g_jj values are what the import is measured against: G1's name matches
        // the workbook, while G2's g_jj of 3 becomes its price because its workbook row has price
        // 0.
        c().exec(u"update jxc_goods set g_name='测试商品',g_jj=12 where g_sn='G1'"_s);
        c().exec(u"update jxc_goods set g_name='螺母',g_jj=3 where g_sn='G2'"_s);
    }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(u"; "_s).toStdString();
        // The factory has to be looked up and its kept window released before the name is
        // unregistered, since findWindow is the only way here to reach `release`.
        for (const char* w : {"TF_Cgjh", "TF_Cgjh_Sele", "TF_Cgjh_Import"}) {
            if (const WindowFactory* f = findWindow(QString::fromLatin1(w)); f && f->release) f->release();
            unregisterWindow(QString::fromLatin1(w));
        }
        clearHandoverValues();
        ReceiptTest::TearDown();
    }
    // Row values must follow the header order: code, name, price, quantity, note. The file name is
    // fixed, so a second call in the same test replaces the first workbook.
    QString book(const std::vector<std::vector<QVariant>>& rows)
    {
        excel::TableData t;
        t.headers = {u"商品编号"_s, u"商品名称"_s, u"单价"_s, u"数量"_s, u"备注"_s};
        t.rows = rows;
        const QString path = dir->file(u"lines.xlsx"_s);
        excel::writeXlsx(path, t);
        return path;
    }
    // The script is registered before openWindow because the modal window runs inside that call. A
    // failed ASSERT in a script leaves only the lambda, so the checks after openReceipt still run.
    void openReceipt(const std::function<void(TF_Cgjh*)>& script)
    {
        dialogs->onModal(u"TF_Cgjh"_s, [script](ui::Form* f) {
            auto* w = static_cast<TF_Cgjh*>(f);
            w->resize(1024, 700);
            QApplication::processEvents();
            script(w);
            w->btnInOut->setFocus();
        });
        fromMenuFlag = u"0"_s;
        openWindow(u"TF_Cgjh"_s, Keep::Kept);
    }
    // JXC_SCREENSHOT_DIR set: the window as it stands in a light and a dark skin.
    static void shoot(QWidget* w, const QString& name)
    {
        const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
        if (shots.isEmpty()) return;
        for (const char* skin : {"iMaginary", "TheAsphaltWorld"}) {
            test::useSkin(skin);
            QApplication::processEvents();
            w->grab().save(shots + u"/%1_%2.png"_s.arg(name, QLatin1String(skin)));
            // Clearing the style sheet keeps the skin from reaching the checks that follow the
            // screenshot.
            qApp->setStyleSheet({});
        }
    }
};

TEST_F(CgjhImportWindowTest, LinesAreImportedIntoTheReceiptByKeysAlone)
{
    // One row for each case: G1 is complete, G2 has no name and price 0, and G9 has no quantity.
    const QString path = book({{u"G1"_s, u"测试商品"_s, 5, 2.5, u"a"_s},
                               {u"G2"_s, QVariant(), 0, 3, QVariant()},
                               {u"G9"_s, u"X"_s, 1, QVariant(), QVariant()}});
    openReceipt([&](TF_Cgjh* w) {
        // Kept to show later that importing lines leaves the receipt under the same number.
        const QString number = w->number();
        // Registered before btnInOut is clicked below, because the import window opens and closes
        // within that click.
        dialogs->onModal(u"TF_Cgjh_Import"_s, [&](ui::Form* f) {
            f->activateWindow();
            QApplication::processEvents();
            auto* im = static_cast<TF_Cgjh_Import*>(f);
            EXPECT_EQ(im->windowTitle(), u"采购单据导入"_s);
            EXPECT_EQ(im->pages->currentIndex(), 0);
            EXPECT_EQ(im->gbFirst->title(), u"第一步：准备导入数据"_s);
            EXPECT_FALSE(im->btnNext->isEnabled());
            EXPECT_TRUE(im->templatePath().endsWith(u"模板文件/采购进货单模板.xlsx"_s));
            // F5 before a read: nothing to import.
            pressOn(im, Qt::Key_F5);
            EXPECT_EQ(dialogs->lastText(), docframe::kLineNoDataText);
            // The file must be queued before F2, which asks for it at once.
            dialogs->queueFile(path);
            pressOn(im, Qt::Key_F2);
            ASSERT_TRUE(im->btnNext->isEnabled());
            EXPECT_EQ(QApplication::focusWidget(), im->btnNext);
            // Alt+N is the button's mnemonic; a click of the focused button by Space does the same.
            im->btnNext->click();
            EXPECT_EQ(im->pages->currentIndex(), 1);
            EXPECT_EQ(im->gbSecond->title(), u"选择要导入的 商品"_s);
            ASSERT_EQ(im->cxGrid->rowCount(), 3);
            QStringList heads;
            for (int c = 1; c <= 7; ++c) heads << im->cxGrid->view()->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_EQ(heads, (QStringList{u"商品编号"_s, u"商品名称"_s, u"单位"_s, u"规格型号"_s, u"单价"_s, u"数量"_s, u"提示信息"_s}));
            // The empty name in G2's row counts as a mismatch, yet the preview shows the name from
            // the goods table. The note is only a warning: this line is still imported.
            EXPECT_EQ(im->cxGrid->value(1, u"ts_note"_s).toString(), u"商品名称和编号不一致"_s);
            EXPECT_EQ(im->cxGrid->value(1, u"g_name"_s).toString(), u"螺母"_s);
            EXPECT_EQ(im->cxGrid->value(2, u"ts_note"_s).toString(), u"数量不能为空"_s);
            EXPECT_EQ(im->cxGrid->view()->model()->headerData(0, Qt::Vertical).toString(), u"1"_s);
            shoot(im, u"cgjh_import_2"_s);
            // Tab leaves the preview for the buttons; Enter presses "上一步", which resets the
            // counters: F5 then has nothing until the next read.
            EXPECT_EQ(QApplication::focusWidget(), im->cxGrid->view());
            pressOn(im, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), im->btnPrev);
            pressOn(im, Qt::Key_Return);
            EXPECT_EQ(im->pages->currentIndex(), 0);
            shoot(im, u"cgjh_import_1"_s);
            pressOn(im, Qt::Key_F5);
            EXPECT_EQ(dialogs->lastText(), docframe::kLineNoDataText);
            // Going back dropped the earlier read, so the file has to be queued and read once
            // more.
            dialogs->queueFile(path);
            pressOn(im, Qt::Key_F2);
            // F5 on step one imports without the preview.
            pressOn(im, Qt::Key_F5);
        });
        w->btnInOut->click();
        // G1 and G2 make the 2 imported lines; G9 fails for its missing quantity, and 2 + 1 gives
        // the 3 records.
        EXPECT_EQ(dialogs->lastText(),
                  u"导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条\r\n\r\n重复的商品不能导入！"_s);
        EXPECT_EQ(w->number(), number);
        // G1 keeps the workbook price of 5 although its g_jj is 12; only G2's zero price is
        // replaced, by 3.
        EXPECT_EQ(lines(number), (QStringList{u"G1 个 2.5x5=12.5 zsl2.5"_s, u"G2 只 3x3=9 zsl3"_s}));
        EXPECT_EQ(w->cxGridView->rowCount(), 2);
        // The total is 2.5 x 5 + 3 x 3 = 12.5 + 9 = 21.5.
        EXPECT_DOUBLE_EQ(w->tyfje->value(), 21.5);
        EXPECT_TRUE(w->btnModi->isEnabled());
        shoot(w, u"cgjh_after_import"_s);
        dialogs->queueAnswer(ui::Answer::No);
    });
    // Checked after the receipt has closed: the import must leave no rows behind in the temporary
    // table.
    EXPECT_EQ(count(u"select count(*) from jxc_tempspxf"_s), 0);
}

TEST_F(CgjhImportWindowTest, EscClosesAndAFileThatIsNotAWorkbookIsSaid)
{
    QFile f(dir->file(u"bad.xlsx"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two bytes of plain text under an .xlsx name: the refusal has to come from the content, not
    // from the extension.
    f.write("no");
    f.close();
    openReceipt([&](TF_Cgjh* w) {
        dialogs->onModal(u"TF_Cgjh_Import"_s, [&](ui::Form* f) {
            f->activateWindow();
            QApplication::processEvents();
            dialogs->queueFile(dir->file(u"bad.xlsx"_s));
            pressOn(f, Qt::Key_F2);
            EXPECT_EQ(dialogs->lastText(), masterdata::notExcelText(u"文件不是Excel工作簿，或者文件已经损坏！"_s));
            pressOn(f, Qt::Key_Escape);
        });
        // click() on a disabled button does nothing, so without this check the import script would
        // silently never run.
        ASSERT_TRUE(w->btnInOut->isEnabled());
        w->btnInOut->click();
        // The exact list shows that the import window opened once, after the receipt, and that no
        // other modal window followed the refused file.
        EXPECT_EQ(dialogs->modalsShown.join(u','), u"TF_Cgjh,TF_Cgjh_Import"_s);
        EXPECT_EQ(w->cxGridView->rowCount(), 0);
    });
}

}  // namespace
