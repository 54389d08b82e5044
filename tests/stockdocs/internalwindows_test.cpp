// What the internal documents' windows share, kind by kind: the pending tab's columns under the
// cost right and the settings, and the line import onto the entry (its preview columns, the
// lines and number the window shows afterwards). Clock pinned to 2024-03-05, operator "admin"
// with every right of the modules.

#include "support/posting/docfixture.h"

#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/settings.h"
#include "docframe/forms/docwindow.h"
#include "docframe/forms/lineimportform.h"
#include "docframe/forms/pendingtab.h"
#include "masterdata/forms/masterdatawindows.h"
#include "platform/db/query.h"
#include "platform/excel/workbookwriter.h"
#include "platform/grid/dbgrid.h"
#include "stockdocs/forms/deptdoc.h"
#include "stockdocs/forms/stockdocswindows.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

class InternalWindowTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        clearHandoverValues();
        registerMasterdataWindows();
        registerStockdocsWindows();
        c().exec(QStringLiteral("update jxc_role set xsgl='11111111111111111111',cggl='11111111111111111111',"
                                "kcgl='11111111111111111111',qtcz='11111111111111111111' where r_sn=?"),
                 {adminRole});
        addGoods(QStringLiteral("G1"), 4.5, 10.0);
        c().exec(QStringLiteral("update jxc_goods set dw_name='个',g_name='扳手' where g_sn='G1'"));
    }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        for (const char* w : {"TF_Bmly", "TF_Bmth", "TF_Scrk", "TF_Sctk", "TF_Kcpd", "TF_ModiDateLy", "TF_ModiDate"}) {
            if (const WindowFactory* f = findWindow(QString::fromLatin1(w)); f && f->release) f->release();
            unregisterWindow(QString::fromLatin1(w));
        }
        clearHandoverValues();
        for (QString* s : {&csYs, &csPossk, &csCs026}) s->clear();
        showCostPrice = true;
        DocTest::TearDown();
    }
    void run(const QString& window, const std::function<void(docframe::DocWindow*)>& script)
    {
        dialogs->onModal(window, [script](ui::Form* f) {
            f->resize(1366, 720);
            QApplication::processEvents();
            script(static_cast<docframe::DocWindow*>(f));
        });
        openWindow(window, Keep::Kept);
    }
};

struct PendingColumnsCase {
    const char* window;
    const char* listMoney;                 // the list's total
    std::vector<const char*> lineMoney;    // the lines' price and total
    const char* lineQty;
    bool project;                          // the list names the project
};

class InternalPendingColumns : public InternalWindowTest, public ::testing::WithParamInterface<PendingColumnsCase> {};

// The money of the list and the lines shows only with the right to see costs; the colour only
// while cs_ys is on, the note unless cs_possk is off, the project (where the kind has one) while
// cs_cs026 is on.
TEST_P(InternalPendingColumns, FollowTheCostRightAndTheSettings)
{
    const PendingColumnsCase& k = GetParam();
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "all on" : "all off");
        showCostPrice = on;
        csYs = on ? QStringLiteral("1") : QStringLiteral("0");
        csPossk = on ? QStringLiteral("1") : QStringLiteral("0");
        csCs026 = on ? QStringLiteral("1") : QStringLiteral("0");
        run(QString::fromLatin1(k.window), [&](docframe::DocWindow* w) {
            w->cxPage->setCurrentIndex(1);
            grid::DBGrid* list = w->pendingTab()->cxGrid2View;
            grid::DBGrid* lines = w->pendingTab()->cxGrid3View;
            EXPECT_EQ(list->column(QString::fromLatin1(k.listMoney))->visible(), on);
            for (const char* f : k.lineMoney) EXPECT_EQ(lines->column(QString::fromLatin1(f))->visible(), on) << f;
            EXPECT_EQ(lines->column(QStringLiteral("color_name"))->visible(), on);
            EXPECT_EQ(lines->column(QStringLiteral("t_ph"))->visible(), on);
            grid::Column* project = list->column(QStringLiteral("xm_name"));
            ASSERT_EQ(project != nullptr, k.project);
            if (project) {
                EXPECT_EQ(project->visible(), on);
            }
            // The quantity takes its format whatever the rights.
            EXPECT_EQ(lines->column(QString::fromLatin1(k.lineQty))->editor(), grid::EditorKind::Quantity);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, InternalPendingColumns,
                         ::testing::Values(PendingColumnsCase{"TF_Bmly", "ly_zje", {"ly_dj", "ly_zje"}, "ly_sl", true},
                                           PendingColumnsCase{"TF_Bmth", "ly_zje", {"ly_dj", "ly_zje"}, "ly_sl", true},
                                           PendingColumnsCase{"TF_Scrk", "sc_yfje", {"sc_dj", "sc_zje"}, "sc_sl", false},
                                           PendingColumnsCase{"TF_Sctk", "sc_yfje", {"sc_dj", "sc_zje"}, "sc_sl", false}),
                         [](const auto& info) { return std::string(info.param.window).substr(3); });

class InternalEntryTotal : public InternalWindowTest, public ::testing::WithParamInterface<const char*> {};

// The entry's total shows with the right to see costs, and its caption with it: without the right
// the requisition left "总金额：" standing beside nothing.
TEST_P(InternalEntryTotal, ItsCaptionFollowsTheFigure)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "may see costs" : "may not see costs");
        showCostPrice = on;
        run(QString::fromLatin1(GetParam()), [&](docframe::DocWindow* w) {
            auto* total = w->findChild<QLabel*>(QStringLiteral("tsfje"));
            ASSERT_NE(total, nullptr);
            QLabel* caption = nullptr;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text() == QStringLiteral("总金额：")) caption = l;
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(!total->isHidden(), on);
            EXPECT_EQ(!caption->isHidden(), on);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, InternalEntryTotal, ::testing::Values("TF_Bmly", "TF_Bmth", "TF_Scrk", "TF_Sctk"),
                         [](const auto& info) { return std::string(info.param).substr(3); });

struct ProjectBoxCase {
    const char* window;
    bool inHeader;  // beside the date, else in the bottom row after the note
};

class InternalProjectList : public InternalWindowTest, public ::testing::WithParamInterface<ProjectBoxCase> {};

// The project box and its list are reached by keys alone: Tab from the control before it comes to
// the project box (the requisition's stands in the header after the date, the return's after the
// note), Tab again to its button, and the space bar opens the list, where a clerk adds the
// project the box lacks.
TEST_P(InternalProjectList, OpensByKeysFromTheProjectBox)
{
    const ProjectBoxCase& k = GetParam();
    csCs026 = QStringLiteral("1");
    run(QString::fromLatin1(k.window), [&](docframe::DocWindow* window) {
        auto* w = static_cast<DeptDocWindow*>(window);
        ASSERT_TRUE(w->comXm->isVisible());
        if (k.inHeader) {
            w->dateCg->setFocus();
            w->dateCg->setCurrentSection(QDateTimeEdit::DaySection);
        } else {
            w->tnote->setFocus();
        }
        QApplication::processEvents();
        const auto tab = [] {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(QApplication::focusWidget(), &e);
            QApplication::processEvents();
        };
        tab();
        ASSERT_EQ(QApplication::focusWidget(), w->comXm);
        tab();
        ASSERT_EQ(QApplication::focusWidget(), w->btnXm);
        bool opened = false;
        dialogs->onModal(QStringLiteral("TF_Xmgl"), [&](ui::Form* f) {
            opened = true;
            f->close();
        });
        for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent space(t, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QApplication::sendEvent(w->btnXm, &space);
        }
        QApplication::processEvents();
        EXPECT_TRUE(opened);
    });
}

INSTANTIATE_TEST_SUITE_P(Kinds, InternalProjectList,
                         ::testing::Values(ProjectBoxCase{"TF_Bmly", true}, ProjectBoxCase{"TF_Bmth", false}),
                         [](const auto& info) { return std::string(info.param.window).substr(3); });

struct ImportCase {
    const char* window;
    const char* importForm;
    std::vector<QVariant> row;             // the sheet row of G1
    QStringList previewFields;             // after the status column
    const char* message;                   // the closing message
    const char* lineQuery;                 // the operator's lines afterwards
    const char* lines;
};

class InternalLineImport : public InternalWindowTest, public ::testing::WithParamInterface<ImportCase> {};

// A workbook read and imported from the entry: the preview shows the kind's columns, and the
// window then shows the line under its number with its total.
TEST_P(InternalLineImport, JoinsTheEntryAndTheWindowShowsItsLines)
{
    const ImportCase& k = GetParam();
    excel::TableData t;
    t.headers = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")};
    t.rows = {k.row};
    const QString path = dir->file(QStringLiteral("lines.xlsx"));
    excel::writeXlsx(path, t);
    run(QString::fromLatin1(k.window), [&](docframe::DocWindow* w) {
        const QString number = w->number();
        dialogs->onModal(QString::fromLatin1(k.importForm), [&](ui::Form* f) {
            auto* im = static_cast<docframe::LineImportForm*>(f);
            dialogs->queueFile(path);
            im->btnOpenClick();
            im->btnNext3Click();
            QStringList shown = im->cxGrid->shownFields();
            shown.removeFirst();
            EXPECT_EQ(shown, k.previewFields);
            ASSERT_EQ(im->cxGrid->rowCount(), 1);
            im->btnImportClick();
        });
        w->btnInOutClick();
        EXPECT_EQ(dialogs->lastText().toStdString(), k.message);
        EXPECT_EQ(rows(QString::fromLatin1(k.lineQuery), {number}).toStdString(), k.lines);
        EXPECT_EQ(w->number(), number);
        ASSERT_TRUE(w->hasLines());
        EXPECT_EQ(w->cxGridView->rowCount(), 1);
        EXPECT_TRUE(w->btnDel->isVisible());
        // Closing with the imported lines unsaved: they are dropped.
        dialogs->queueAnswer(ui::Answer::No);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, InternalLineImport,
    ::testing::Values(ImportCase{"TF_Bmly", "TF_Bmly_Import", {QStringLiteral("G1"), QStringLiteral("扳手"), 2, QStringLiteral("甲")},
                                 {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("dw_name"), QStringLiteral("gg_name"),
                                  QStringLiteral("ts_sl"), QStringLiteral("t_ph"), QStringLiteral("ts_note")},
                                 "导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条",
                                 "select g_sn,ly_sl,ly_dj,t_ph from jxc_bmlysp where gl_djh=?", "G1:2:4.5:甲"},
                      ImportCase{"TF_Scrk", "TF_Scrk_Import", {QStringLiteral("G1"), QStringLiteral("扳手"), 3, 2, QStringLiteral("乙")},
                                 {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("dw_name"), QStringLiteral("gg_name"),
                                  QStringLiteral("ts_dj"), QStringLiteral("ts_sl"), QStringLiteral("t_ph"), QStringLiteral("ts_note")},
                                 "导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条\r\n\r\n重复的商品不能导入！",
                                 "select g_sn,sc_sl,sc_dj,t_ph from jxc_scrksp where gl_djh=?", "G1:2:3:乙"}),
    [](const auto& info) { return std::string(info.param.window).substr(3); });

}  // namespace
}  // namespace jxc::test
