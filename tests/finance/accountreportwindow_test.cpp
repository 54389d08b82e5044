// The account report windows driven offscreen: activation, the three views with their options,
// and the recompute dialog (a typed name without a pick, all partners).

#include "financefixture.h"

#include "core/handover.h"
#include "finance/forms/accountreport.h"
#include "platform/excel/workbookreader.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/preview.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QDateEdit>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace jxc;
using finance::AccountReportWindow;

namespace jxc::test {
namespace {

class AccountReportWin : public FinanceTest {
protected:
    void SetUp() override
    {
        FinanceTest::SetUp();
        addPartnerRow(QStringLiteral("100001"), QStringLiteral("kh"), QStringLiteral("2024-02-01"), 0, 120, 0);
        addPartnerRow(QStringLiteral("100001"), QStringLiteral("kh"), QStringLiteral("2024-03-02"), 0, 35, 0);
        addPartnerRow(QStringLiteral("100001"), QStringLiteral("kh"), QStringLiteral("2024-03-03"), 0, 0, 60);
        c().exec(QStringLiteral("update jxc_ysyfk set k_djlx=case when k_sfje<>0 then 'SK' else 'YS' end"));
    }
    void TearDown() override
    {
        delete finance::accountReportWindow(posting::Side::Customer);
        curKhSn.clear();
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        FinanceTest::TearDown();
    }
};

TEST_F(AccountReportWin, ViewsOptionsAndRecompute)
{
    AccountReportWindow* w = finance::accountReportWindow(posting::Side::Customer);
    w->FormActivate();
    // The balances were never chained: the ledger view shows what is stored.
    ASSERT_EQ(w->cxGrid1->rowCount(), 3);
    EXPECT_EQ(w->cxGrid1->value(2, QStringLiteral("k_ljje")).toDouble(), 0);
    EXPECT_FALSE(w->chkAll->isVisibleTo(w));
    w->rHzb->setChecked(true);
    EXPECT_TRUE(w->chkAll->isVisibleTo(w));
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    EXPECT_DOUBLE_EQ(w->cxGrid2->value(0, QStringLiteral("yfje")).toDouble(), 35);

    // A name typed without a pick: refused, nothing recomputed.
    w->tName->setText(QStringLiteral("客户"));
    dialogs->onModal(QStringLiteral("TF_Yskgl_Js"), [](ui::Form* f) {
        auto* d = static_cast<finance::RecomputeDialog*>(f);
        EXPECT_EQ(d->ghsname->text(), QStringLiteral("客户"));
        EXPECT_EQ(d->ksrq->text(), QStringLiteral("2024-03-01"));
        d->btnSaveClick();
    });
    dialogs->queueAnswer(ui::Answer::Yes);
    w->btn_CxjsClick();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("请选择客户！"));
    EXPECT_DOUBLE_EQ(master(QStringLiteral("kh")), 0);

    // All customers from the first day; the summary shown is queried again.
    w->tName->clear();
    w->tdate11->setDate(QDate(2000, 1, 1));
    dialogs->onModal(QStringLiteral("TF_Yskgl_Js"), [](ui::Form* f) { static_cast<finance::RecomputeDialog*>(f)->btnSaveClick(); });
    dialogs->queueAnswer(ui::Answer::Yes);
    w->btn_CxjsClick();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("重新计算完成！"));
    EXPECT_DOUBLE_EQ(master(QStringLiteral("kh")), 95);
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    EXPECT_DOUBLE_EQ(w->cxGrid2->value(0, QStringLiteral("wfje")).toDouble(), 95);

    w->rMxb->setChecked(true);
    EXPECT_FALSE(w->chkZero->isVisibleTo(w));
    // Nothing lies before 2000: two registrations, the collection and the closing row.
    ASSERT_EQ(w->cxGrid3->rowCount(), 4);
    EXPECT_EQ(w->cxGrid3->value(3, QStringLiteral("djlx")).toString(), QStringLiteral("期末应收"));
    EXPECT_DOUBLE_EQ(w->cxGrid3->value(2, QStringLiteral("gl_zje")).toDouble(), -60);
}

TEST_F(AccountReportWin, StatementOnA1024ScreenKeepsNumbersAndTotalsWhole)
{
    AccountReportWindow* w = finance::accountReportWindow(posting::Side::Customer);
    w->FormActivate();
    w->resize(1016, 640);
    w->show();
    w->rMxb->setChecked(true);
    QApplication::processEvents();
    QHeaderView* h = w->cxGrid3->view()->horizontalHeader();
    const QFontMetrics fm = w->cxGrid3->view()->fontMetrics();
    const auto width = [&](const char* field) {
        for (int i = 0; i < w->cxGrid3->columnCount(); ++i)
            if (w->cxGrid3->columnAt(i)->fieldName() == QLatin1String(field)) return h->sectionSize(i);
        ADD_FAILURE() << field;
        return 0;
    };
    // A sales number of thirteen characters, and a year's quantity total of a busy shop.
    EXPECT_GT(width("gl_djh"), fm.horizontalAdvance(QStringLiteral("XS23010110001")) + 6);
    EXPECT_GT(width("gl_sl"), fm.horizontalAdvance(QStringLiteral("300000.00")) + 6);
    // A stamped sale's date, and the closing row's at the end of the day.
    EXPECT_GT(width("k_rq"), fm.horizontalAdvance(QStringLiteral("2024-03-05 23:59:59")) + 6);
    w->close();
}

// The statement printed names whom it is for, or all customers; the export writes the view shown;
// "查看单据" opens nothing for a collection row (only sales and returns have a document to show).
TEST_F(AccountReportWin, StatementPrintExportAndViewDocument)
{
    QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
    if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    QDir().mkpath(dir->file(QStringLiteral("report")));
    ASSERT_TRUE(QFile::copy(build + QStringLiteral("/app/report/yskglmxb.fr3"), dir->file(QStringLiteral("report/yskglmxb.fr3"))));
    auto printed = [this](AccountReportWindow* w) {
        QString html;
        dialogs->onModal(QStringLiteral("TF_ReportPreview"), [this, &html](ui::Form* p) {
            const QString path = dir->file(QStringLiteral("preview.html"));
            static_cast<report::PreviewForm*>(p)->exportTo(report::PreviewForm::Export::Html, path);
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) html = QString::fromUtf8(file.readAll());
        });
        w->btn_PrinClick();
        return html;
    };

    AccountReportWindow* w = finance::accountReportWindow(posting::Side::Customer);
    w->FormActivate();
    w->tdate11->setDate(QDate(2024, 3, 1));
    w->tdate12->setDate(QDate(2024, 3, 31));
    w->btnSearch1Click();
    // A collection row in the ledger view: no preview.
    ASSERT_GT(w->cxGrid1->rowCount(), 0);
    int collection = -1;
    for (int r = 0; r < w->cxGrid1->rowCount(); ++r)
        if (w->cxGrid1->value(r, QStringLiteral("k_sfje")).toDouble() == 60) collection = r;
    ASSERT_GE(collection, 0);
    w->cxGrid1->setFocusedRow(collection);
    w->btn_ChaKanClick();
    EXPECT_FALSE(dialogs->modalsShown.contains(QStringLiteral("TF_ReportPreview")));

    w->rMxb->setChecked(true);
    ASSERT_GT(w->cxGrid3->rowCount(), 0);
    QString html = printed(w);
    EXPECT_TRUE(html.contains(QStringLiteral("所有客户"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("期末应收")));
    w->tName->setText(QStringLiteral(" 客户甲 "));
    html = printed(w);
    EXPECT_TRUE(html.contains(QStringLiteral("客户甲")));
    EXPECT_FALSE(html.contains(QStringLiteral("所有客户")));

    // Exported under a name without its extension: the workbook gets ".xls", the statement's rows
    // and under them the grid's footer.
    dialogs->queueFile(dir->file(QStringLiteral("statement")));
    w->btn_ExportClick();
    const QString xls = dir->file(QStringLiteral("statement.xls"));
    ASSERT_TRUE(QFile::exists(xls));
    const excel::SheetData sheet = excel::readSheet(xls, excel::sheetNames(xls).value(0));
    EXPECT_EQ(static_cast<int>(sheet.rows.size()), w->cxGrid3->rowCount() + 1);
}

}  // namespace
}  // namespace jxc::test
