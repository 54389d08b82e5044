// The sales window's query tab, prints, kit issue and line import driven offscreen as a clerk
// would: the three views, the cancel of an audit and the whole-sale return from the document view
// only, the list prints with their templates, printing the listed sales in a row, the export of
// the per-goods grid of a window never shown, F3 with the kit picker and the import window by
// keys. Clock pinned to 2024-03-05, operator "admin", every xsgl right.

#include "sales/salesfixture.h"

#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "docframe/forms/docframewindows.h"
#include "docframe/forms/printinrow.h"
#include "docframe/forms/querytab.h"
#include "docframe/forms/spxs_clsele.h"
#include "docframe/lineimport.h"
#include "masterdata/forms/masterdatawindows.h"
#include "masterdata/goodsimport.h"
#include "core/datamodule.h"
#include "platform/db/dberror.h"
#include "platform/excel/workbookwriter.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "sales/forms/saleswindows.h"
#include "sales/forms/spxs.h"
#include "sales/forms/spxs_import.h"
#include "sales/forms/spxs_pending.h"
#include "sales/kitissue.h"
#include "sales/salesquery.h"
#include "support/keyboard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace jxc;
using docframe::QueryTab;
using docframe::QueryView;

namespace {

// A key pressed in window `w`: on its focused control, or on the window itself.
void pressOn(QWidget* w, int key, const QString& text = {})
{
    // The focus is used only when it lies in window w, because an open picker or dialog can hold
    // the application's focus while a key is meant for another window. sendEvent delivers at once
    // and does not take ownership, so the event can live on the stack; a modal window opened by
    // the key has run to its end before the call returns.
    QWidget* focus = QApplication::focusWidget();
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(focus && focus->window() == w ? focus : w, &e);
    QApplication::processEvents();
}

// Reads a field down the rows of the grid as text, in row order, so a comparison with a list
// checks the sorting as well as the contents. An empty grid gives an empty list.
QStringList column(grid::DBGrid* g, const char* field)
{
    QStringList values;
    for (int r = 0; r < g->rowCount(); ++r) values << g->value(r, QString::fromLatin1(field)).toString();
    return values;
}

// Fixture with three audited sales whose figures recur in the tests: G 2 x 7.5 = 15 on the 1st, H
// 3 x 10 = 30 to K2 on the 4th, and G 1 x 7.5 in the last minute of the 5th, 52.50 together. The
// next free number of the day is therefore XS24030510002.
class SpxsQueryTest : public test::SalesTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the statements and sales below need its connection
        // and its master data.
        SalesTest::SetUp();
        clearHandoverValues();
        registerMasterdataWindows();
        registerDocframeWindows();
        registerSalesWindows();
        showCostPrice = true;
        showSalePrice = true;
        csActivatets = QStringLiteral("0");
        c().exec(QStringLiteral("update jxc_role set xsgl='111111111111111111111111',qtcz='1111111111111' where r_sn=?"), {adminRole});
        // K2 gets a name of its own so that labels, titles and the customer box can be told apart
        // from the default customer.
        c().exec(QStringLiteral("update jxc_khxx set kh_name='东方商行' where kh_sn='K2'"));
        writeSale(QStringLiteral("XS24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G"), 2, 7.5, 1, 5}});
        writeSale(QStringLiteral("XS24030410001"), QStringLiteral("2024-03-04"), {{QStringLiteral("H"), 3, 10, 1, 8}}, -1, 1,
                  QStringLiteral("K2"));
        writeSale(QStringLiteral("XS24030510001"), QStringLiteral("2024-03-05 23:59:30"), {{QStringLiteral("G"), 1, 7.5, 1, 5}});
        // The query tab lists audited sales, so each one must pass its audit here. A failed ASSERT
        // in SetUp keeps the test body from running on half the data.
        for (const char* no : {"XS24030110001", "XS24030410001", "XS24030510001"}) ASSERT_TRUE(audit(QString::fromLatin1(no)).isDone());
    }
    void TearDown() override
    {
        // Dialogs that no test prepared for are collected rather than shown; a test that met one
        // fails here with the text.
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        // The print hooks capture locals of the test by reference, so a hook must not outlive the
        // test that set it.
        report::setPrintHook({});
        // The windows are opened as kept ones and would otherwise live on into the next test with
        // their view, filter and dates. Release goes before unregister, since the factory that
        // holds the release function is found through the registry, and both go before the base
        // fixture takes its data down.
        for (const char* w : {"TF_Spxs", "TF_Spxs_Import", "TF_Spxs_Clsele"}) {
            if (const WindowFactory* f = findWindow(QString::fromLatin1(w)); f && f->release) f->release();
            unregisterWindow(QString::fromLatin1(w));
        }
        // These are globals shared by the whole test program; left set, they would steer the next
        // test's windows.
        clearHandoverValues();
        csActivatets.clear();
        spxsReport.clear();
        SalesTest::TearDown();
    }
    // Opens the sales window as the menu does and plays `script` on the tab `page`.
    void run(int page, const std::function<void(TF_Spxs*)>& script)
    {
        // The script has to be registered before openWindow, which blocks while the modal window
        // is up; the script runs inside that call. Tests can therefore capture their locals by
        // reference and check them right after run returns.
        dialogs->onModal(QStringLiteral("TF_Spxs"), [script, page](ui::Form* f) {
            auto* w = static_cast<TF_Spxs*>(f);
            w->resize(1366, 720);
            QApplication::processEvents();
            w->cxPage->setCurrentIndex(page);
            QApplication::processEvents();
            script(w);
        });
        fromMenuFlag = QStringLiteral("0");
        openWindow(QStringLiteral("TF_Spxs"), Keep::Kept);
    }
    // Copies print templates from the build tree into the test's own report directory. QFile::copy
    // does not overwrite, so a name shipped twice in one test fails. The ASSERT leaves this helper
    // only, not the calling test.
    void shipTemplates(const QStringList& names)
    {
        // The build directory comes from the environment when it is set, else it is taken to be
        // the parent of the directory the test program lies in.
        QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
        if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        // QFile::copy does not create directories, so the target must exist first.
        QDir().mkpath(dir->file(QStringLiteral("report")));
        for (const QString& t : names) {
            const QString name = QStringLiteral("report/") + t;
            ASSERT_TRUE(QFile::copy(build + QStringLiteral("/app/") + name, dir->file(name))) << t.toStdString();
        }
    }
    // The text of the preview that `print` shows; with JXC_SCREENSHOT_DIR its pages are kept as
    // PNG files named after `shot` for a person to look at.
    QString previewText(const std::function<void()>& print, const QString& shot = {})
    {
        // Filled by the handler while print() blocks in the preview, so it is complete when print
        // returns. If no preview opens or the file cannot be read it stays empty, which would
        // satisfy an EXPECT_FALSE on its own; pair such a check with one for text that must be
        // there.
        QString html;
        dialogs->onModal(QStringLiteral("TF_ReportPreview"), [&](ui::Form* p) {
            auto* preview = static_cast<report::PreviewForm*>(p);
            const QString path = dir->file(QStringLiteral("preview.html"));
            // The HTML export turns the laid-out pages into text that can be searched for titles,
            // numbers and sums.
            preview->exportTo(report::PreviewForm::Export::Html, path);
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) html = QString::fromUtf8(file.readAll());
            const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
            // The pages are written as JPEG, and only when both the directory and a shot name are
            // given.
            if (!shots.isEmpty() && !shot.isEmpty()) preview->exportTo(report::PreviewForm::Export::Jpeg, shots + u'/' + shot + QStringLiteral(".jpg"));
        });
        print();
        return html;
    }
    QString status(const QString& no) { return text(QStringLiteral("select ls_status from jxc_lsxsd where gl_djh=?"), {no}); }
};

TEST_F(SpxsQueryTest, ThreeViewsOfTheAuditedSalesWithTheirDetails)
{
    // Written but not audited: this sale falls inside the period and must still stay out of the
    // list.
    writeSale(QStringLiteral("XS24030510002"), QStringLiteral("2024-03-05"), {{QStringLiteral("G"), 1, 7.5, 1, 5}});
    run(2, [&](TF_Spxs* w) {
        QueryTab* t = w->queryTab;
        // The dates the tab opens with, ending on the pinned today; the three sales of SetUp lie
        // inside them.
        EXPECT_EQ(t->tdate1->date(), QDate(2024, 3, 1));
        EXPECT_EQ(t->tdate2->date(), QDate(2024, 3, 5));
        // The sale of the last minute of the 5th is listed, the pending one is not.
        grid::DBGrid* docs = t->listGrid(QueryView::Documents);
        EXPECT_EQ(docs->objectName(), QStringLiteral("cxGrid11"));
        // Newest first. The sale of 23:59:30 shows that the end date takes in its whole day,
        // although the stamp is later than the bare date 2024-03-05.
        EXPECT_EQ(column(docs, "djh"),
                  QStringList({QStringLiteral("XS24030510001"), QStringLiteral("XS24030410001"), QStringLiteral("XS24030110001")}));
        EXPECT_EQ(docs->footerText(QStringLiteral("yfje")), QStringLiteral("52.50"));
        // Rows count from 0, so this is the second one, the sale of the 4th. The label and the
        // detail grid follow the focused row without a further click.
        docs->setFocusedRow(1);
        EXPECT_EQ(t->detailLabel(QueryView::Documents)->text(), QStringLiteral("XS24030410001 东方商行"));
        EXPECT_EQ(column(t->detailGrid(QueryView::Documents), "g_sn"), QStringList{QStringLiteral("H")});

        t->radios[1]->click();
        grid::DBGrid* goods = t->listGrid(QueryView::GoodsTotals);
        EXPECT_EQ(goods->objectName(), QStringLiteral("cxGrid33"));
        // One row per goods: G sold 2 + 1 = 3 in two sales, H 3 in one.
        EXPECT_EQ(column(goods, "sl"), QStringList({QStringLiteral("3"), QStringLiteral("3")}));
        EXPECT_EQ(t->detailLabel(QueryView::GoodsTotals)->text(), QStringLiteral("G"));
        // The details under G are its two sales, here with the oldest first, the reverse of the
        // document list.
        EXPECT_EQ(column(t->detailGrid(QueryView::GoodsTotals), "gl_djh"),
                  QStringList({QStringLiteral("XS24030110001"), QStringLiteral("XS24030510001")}));

        t->radios[2]->click();
        grid::DBGrid* lines = t->listGrid(QueryView::Lines);
        EXPECT_EQ(lines->rowCount(), 3);
        // The profit: (7.5 - 5) x 2 + (10 - 8) x 3 + 2.5.
        EXPECT_EQ(lines->footerText(QStringLiteral("lr")), QStringLiteral("13.50"));
        // The footer carries its caption under the date and the number of rows under the document
        // number.
        EXPECT_EQ(lines->footerText(QStringLiteral("gl_kdrq")), QStringLiteral("记录数："));
        EXPECT_EQ(lines->footerText(QStringLiteral("gl_djh")), QStringLiteral("3"));
        // Read on demand, the columns beyond the footers' come with their rows.
        EXPECT_EQ(column(lines, "g_sn"), QStringList({QStringLiteral("G"), QStringLiteral("H"), QStringLiteral("G")}));
    });
}

// A sale stamped with its time shows the whole stamp in the date column of every view, not
// "2024-03-05 2…".
TEST_F(SpxsQueryTest, ASalesTimeStampIsShownWholeInEveryView)
{
    run(2, [&](TF_Spxs* w) {
        QueryTab* t = w->queryTab;
        // Where each view keeps its sale date. The per-goods list has no date to check, so its
        // detail grid is used: the view opens on G, and the sale of 23:59:30 is one of G's.
        const struct {
            QueryView view;
            bool detail;
            const char* field;
        } dates[] = {{QueryView::Documents, false, "rq"}, {QueryView::GoodsTotals, true, "gl_kdrq"}, {QueryView::Lines, false, "gl_kdrq"}};
        for (const auto& d : dates) {
            t->setView(d.view);
            grid::DBGrid* g = d.detail ? t->detailGrid(d.view) : t->listGrid(d.view);
            const QString field = QString::fromLatin1(d.field);
            const QStringList stamps = column(g, d.field);
            ASSERT_TRUE(stamps.contains(QStringLiteral("2024-03-05 23:59:30"))) << d.field;
            QTableView* v = g->view();
            // The position among the shown fields serves as the view's column number. A hidden
            // field gives -1, which the next check stops before it is used as a column.
            const int col = g->shownFields().indexOf(field);
            ASSERT_GE(col, 0) << d.field;
            // The stamp's text width plus 8 pixels must fit the column, measured in the view's own
            // font so that the check holds on machines with other fonts.
            EXPECT_LE(v->fontMetrics().horizontalAdvance(QStringLiteral("2024-03-05 23:59:30")) + 8, v->columnWidth(col)) << d.field;
        }
    });
}

TEST_F(SpxsQueryTest, TheViewIsChosenByKeysAlone)
{
    run(2, [&](TF_Spxs* w) {
        QueryTab* t = w->queryTab;
        // Back from the list, Tab reaches the view choice on the chosen view, and the arrow keys
        // choose the next views; a view chosen otherwise is where Tab arrives the next time.
        auto backToTheViews = [&] {
            t->listGrid(t->view())->view()->setFocus();
            QApplication::processEvents();
            // Shift+Tab until a radio button has the focus, at most 30 times, so that a broken tab
            // order ends in a failed comparison and not in an endless loop.
            for (int i = 0; i < 30 && !qobject_cast<QRadioButton*>(QApplication::focusWidget()); ++i) test::press(Qt::Key_Backtab);
            return QApplication::focusWidget();
        };
        EXPECT_EQ(backToTheViews(), t->radios[0]);
        test::press(Qt::Key_Right);
        EXPECT_EQ(t->view(), QueryView::GoodsTotals);
        test::press(Qt::Key_Right);
        EXPECT_EQ(t->view(), QueryView::Lines);
        EXPECT_EQ(t->listGrid(QueryView::Lines)->rowCount(), 3);
        t->radios[1]->click();
        // The view was Lines, chosen by arrow keys; after the click the way back must end on the
        // clicked button, not on the one the keys left.
        EXPECT_EQ(backToTheViews(), t->radios[1]);
    });
}

TEST_F(SpxsQueryTest, CancelAndTheWholeSaleReturnWorkFromTheDocumentViewOnly)
{
    // Taken after the audit in SetUp, so the 3 H of the sale are already out of stock and
    // cancelling must bring them back: before + 3.
    const double before = stock(QStringLiteral("H"));
    run(2, [&](TF_Spxs* w) {
        QueryTab* t = w->queryTab;
        // From the per-goods view the three buttons each answer with a message and change nothing;
        // the order of the texts is the order of the clicks.
        t->radios[1]->click();
        t->btnUnChk->click();
        t->wholeButtons[0]->click();
        t->btnLxdy->click();
        EXPECT_EQ(dialogs->texts(), QStringList({QStringLiteral("取消审核只能在单据表进行！"), QStringLiteral("整单退货只能在单据表进行！"),
                                                 QStringLiteral("连续打印只能在“单据表”进行。")}));
        EXPECT_TRUE(w->isVisible());
        t->radios[0]->click();
        t->listGrid(QueryView::Documents)->setFocusedRow(1);
        // Answers are queued before the click, because the click does not return until the
        // question has been answered.
        dialogs->queueAnswer(ui::Answer::Yes);
        t->btnUnChk->click();
        EXPECT_EQ(unChkResult, QStringLiteral("ok"));
        // The list is read again after the cancel: the sale is pending once more and drops out.
        EXPECT_EQ(column(t->listGrid(QueryView::Documents), "djh"), QStringList({QStringLiteral("XS24030510001"), QStringLiteral("XS24030110001")}));
    });
    // The refused return of the first run must not have handed a document number over.
    EXPECT_TRUE(toThDjh.isEmpty());
    EXPECT_EQ(status(QStringLiteral("XS24030410001")), QStringLiteral("0"));
    // Cancelling also removes the goods movements that the audit had written for the sale.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh='XS24030410001'")), 0);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("H")), before + 3);

    bool closed = false;
    run(2, [&](TF_Spxs* w) {
        // The kept window is still on the document view. With the sale of the 4th gone, row 1 is
        // now XS24030110001.
        w->queryTab->listGrid(QueryView::Documents)->setFocusedRow(1);
        w->queryTab->wholeButtons[0]->click();
        QApplication::processEvents();
        // Read inside the script, since after run the window is closed in any case and would prove
        // nothing.
        closed = !w->isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(toThDjh, QStringLiteral("XS24030110001"));
}

TEST_F(SpxsQueryTest, ListPrintsShowTheirTemplatesWithTitlePeriodAndRows)
{
    shipTemplates({QStringLiteral("spxsdjb.fr3"), QStringLiteral("spxshzb.fr3"), QStringLiteral("spxsmxb.fr3"), QStringLiteral("spxsdsh.fr3")});
    companyName = QStringLiteral("示例商贸");
    // Stays pending: it belongs on the pending list's print, and its 2 x 12 must not get into the
    // 52.50 of the per-goods print.
    writeSale(QStringLiteral("XS24030510002"), QStringLiteral("2024-03-05"), {{QStringLiteral("H"), 2, 12, 1, 8}}, 20, 1, QStringLiteral("K2"));
    run(2, [&](TF_Spxs* w) {
        QueryTab* t = w->queryTab;
        const QString all = previewText([&] { t->btnPrint->click(); }, QStringLiteral("spxsdjb"));
        EXPECT_TRUE(all.contains(QStringLiteral("所有客户销售单据"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("示例商贸")));
        EXPECT_TRUE(all.contains(QStringLiteral("2024-03-01")));
        EXPECT_TRUE(all.contains(QStringLiteral("XS24030110001")));
        // The customer box names the title; the grid's filter chooses the rows.
        t->tPartner->setText(QStringLiteral("东方"));
        t->btnSearchClick();
        // The filter matches part of a number: 0304 occurs in XS24030410001 but not in
        // XS24030110001.
        t->listGrid(QueryView::Documents)->setFilter(grid::Filter::containsAny({QStringLiteral("djh")}, QStringLiteral("0304")));
        const QString one = previewText([&] { t->btnPrint->click(); });
        EXPECT_TRUE(one.contains(QStringLiteral("东方销售单据"))) << one.toStdString();
        EXPECT_TRUE(one.contains(QStringLiteral("XS24030410001")));
        EXPECT_FALSE(one.contains(QStringLiteral("XS24030110001")));
        // The sums expected below take in both customers' sales, so the box is emptied before the
        // view changes.
        t->tPartner->clear();
        t->radios[1]->click();
        const QString goods = previewText([&] { t->btnPrint->click(); }, QStringLiteral("spxshzb"));
        EXPECT_TRUE(goods.contains(QStringLiteral("销售商品汇总表"))) << goods.toStdString();
        EXPECT_TRUE(goods.contains(QStringLiteral("52.50")));  // 15 + 30 + 7.5
        t->radios[2]->click();
        const QString lines = previewText([&] { t->btnPrint->click(); }, QStringLiteral("spxsmxb"));
        EXPECT_TRUE(lines.contains(QStringLiteral("销售商品明细表"))) << lines.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("13.50")));  // the profit's sum
        // The pending list.
        w->cxPage->setCurrentIndex(1);
        QApplication::processEvents();
        const QString pending = previewText([&] { w->pending()->btn_Prin->click(); }, QStringLiteral("spxsdsh"));
        EXPECT_TRUE(pending.contains(QStringLiteral("待审核销售单"))) << pending.toStdString();
        EXPECT_TRUE(pending.contains(QStringLiteral("XS24030510002")));
    });
    companyName.clear();
}

TEST_F(SpxsQueryTest, PrintingInARowPrintsEveryListedSaleWithoutPreviewWhileActivationIdles)
{
    shipTemplates({QStringLiteral("spxs.fr3")});
    csCs010 = QStringLiteral("1");  // the chooser is never shown here
    QStringList printed;
    run(2, [&](TF_Spxs* w) {
        // The hook stands in for the printer. It checks that no print dialog is asked for, and
        // sends the output to a numbered PDF file so that the test needs no real printer.
        report::setPrintHook([&](QPrinter& printer, bool askUser) {
            EXPECT_FALSE(askUser);
            printed << QStringLiteral("page");
            // The print progress hands the activation back: it must change nothing.
            w->tnote->setText(QStringLiteral("留着"));
            w->FormActivate();
            EXPECT_EQ(w->tnote->text(), QStringLiteral("留着"));
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir->file(QStringLiteral("p%1.pdf").arg(printed.size())));
            return true;
        });
        dialogs->queueAnswer(ui::Answer::Yes);
        w->queryTab->btnLxdy->click();
        // One question covers the whole run, not one for each sale.
        EXPECT_EQ(dialogs->texts(), QStringList{docframe::kPrintInRowQuestion});
        EXPECT_TRUE(w->suspendActivate.isEmpty());
        // A No prints nothing.
        dialogs->queueAnswer(ui::Answer::No);
        w->queryTab->btnLxdy->click();
        // A printer that cannot be used is said once and ends the run; the window is left as it
        // was, its activation free and the lines of the print let go.
        report::setPrintHook([&](QPrinter&, bool) -> bool {
            printed << QStringLiteral("refused");
            throw db::DbError(QStringLiteral("打印机不能使用。"));
        });
        dialogs->queueAnswer(ui::Answer::Yes);
        w->queryTab->btnLxdy->click();
        EXPECT_EQ(dialogs->texts().count(QStringLiteral("打印机不能使用。")), 1);
        EXPECT_TRUE(w->suspendActivate.isEmpty());
        EXPECT_FALSE(F_DataModule->Q_GoodsPrin.isOpen());
    });
    csCs010.clear();
    // Three sales give three pages, all from the first Yes. The same hook was still in place for
    // the No, so a print there would have raised the count. The single refusal below shows that
    // the run stopped at the first sale and did not try the other two.
    EXPECT_EQ(printed.count(QStringLiteral("page")), 3);
    EXPECT_EQ(printed.count(QStringLiteral("refused")), 1);
    EXPECT_FALSE(dialogs->modalsShown.contains(QStringLiteral("TF_ReportPreview")));
    EXPECT_FALSE(dialogs->modalsShown.contains(QStringLiteral("TF_PrinSele")));
}

// The daily mail exports the per-goods grid of a sales window that was made but never shown.
TEST_F(SpxsQueryTest, ThePerGoodsGridOfANeverShownWindowExportsAndReadsBack)
{
    const WindowFactory* f = findWindow(QStringLiteral("TF_Spxs"));
    ASSERT_NE(f, nullptr);
    // instance() makes the window without showing it, and the grid found in it belongs to that
    // window; TearDown releases both.
    ui::Form* w = f->instance();
    ASSERT_FALSE(w->isVisible());
    auto* g = w->findChild<grid::DBGrid*>(QStringLiteral("cxGrid33"));
    ASSERT_NE(g, nullptr);
    // The query is built and opened directly on the grid, with the period of SetUp's sales and no
    // other condition, so nothing here depends on the tab having been shown or searched.
    const docframe::QuerySql q = sales::SalesQuery().list(
        QueryView::GoodsTotals, docframe::QueryFilter::make(QDate(2024, 3, 1), QDate(2024, 3, 5), {}, {}));
    g->query()->open(q.sql, q.params);
    const QString path = dir->file(QStringLiteral("商品销售汇总表.xls"));
    g->exportToFile(path);
    const std::optional<masterdata::ImportSheet> sheet = masterdata::readFirstSheet(path);
    ASSERT_TRUE(sheet.has_value());
    // The header row is returned apart as columns, so rows holds G, H and the footer.
    ASSERT_EQ(sheet->rows.size(), 3u) << "two goods and the footer";
    EXPECT_EQ(sheet->columns.value(0), QStringLiteral("商品编号"));
    EXPECT_EQ(sheet->rows[0].value(0), QStringLiteral("G"));
    EXPECT_EQ(sheet->rows[1].value(0), QStringLiteral("H"));
    // The grid's footer closes the sheet: the count under the code, the sums under their columns.
    const QStringList& footer = sheet->rows[2];
    EXPECT_EQ(footer.value(0), QStringLiteral("2"));
    int sums = 0;
    // Starts after the count in column 0. A filled footer cell must equal the sum of the two goods
    // rows above it; columns without a sum are passed over.
    for (qsizetype c = 1; c < footer.size(); ++c) {
        if (footer.value(c).isEmpty()) continue;
        ++sums;
        EXPECT_DOUBLE_EQ(footer.value(c).toDouble(), sheet->rows[0].value(c).toDouble() + sheet->rows[1].value(c).toDouble())
            << sheet->columns.value(c).toStdString();
    }
    // Without a lower bound an empty footer would pass the loop unchecked.
    EXPECT_GE(sums, 3) << "quantity, amount and profit are summed";
}

TEST_F(SpxsQueryTest, F3IssuesAKitFromThePicker)
{
    addGoods(QStringLiteral("K"), 0.0, 0.0);
    addGoods(QStringLiteral("A"), 3.0, 50.0);
    addGoods(QStringLiteral("B"), 8.0, 2.0);
    // g_tssp=1 makes K a kit that the picker offers; its name is what the filter and the note
    // below look for.
    c().exec(QStringLiteral("update jxc_goods set g_tssp=1,g_name='套件K' where g_sn='K'"));
    c().exec(QStringLiteral("update jxc_goods set g_sj2=4.375,dw_name='个' where g_sn='A'"));
    c().exec(QStringLiteral("update jxc_goods set g_sj2=10,dw_name='套' where g_sn='B'"));
    // One set of K takes 2 A and 1 B.
    for (const auto& [part, qty] : {std::pair{"A", 2.0}, std::pair{"B", 1.0}})
        c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('K',?,?)"), {QString::fromLatin1(part), qty});
    run(0, [&](TF_Spxs* w) {
        curKhSn = QStringLiteral("K2");
        w->tPartner->setText(QStringLiteral("东方商行"));
        w->tnote->setText(QStringLiteral("先写的备注"));
        dialogs->onModal(QStringLiteral("TF_Spxs_Clsele"), [&](ui::Form* f) {
            // pressOn looks at the application's focus, so the picker has to be the active window
            // before keys are sent to it.
            f->activateWindow();
            QApplication::processEvents();
            auto* p = static_cast<TF_Spxs_Clsele*>(f);
            EXPECT_EQ(dlgFlag, QStringLiteral("spxs"));
            // The sale sees the preset price, not the cost; the first kit is chosen with its parts.
            EXPECT_TRUE(p->cxGridView->column(QStringLiteral("g_sj"))->visible());
            EXPECT_FALSE(p->cxGridView->column(QStringLiteral("g_pjjj"))->visible());
            EXPECT_EQ(p->gsn->text(), QStringLiteral("K"));
            EXPECT_EQ(p->cxGrid1View->rowCount(), 2);
            // Typing filters the kits; a number of sets of 0 is refused.
            p->tkey->setText(QStringLiteral("套件"));
            EXPECT_EQ(p->cxGridView->rowCount(), 1);
            p->tsl->setValue(0);
            pressOn(p, Qt::Key_F5);
            EXPECT_EQ(dialogs->lastText(), kKitSetsText);
            EXPECT_TRUE(p->isVisible());
            p->tsl->setValue(3);
            pressOn(p, Qt::Key_F5);
        });
        // Answers the stock question that the F5 with 3 sets brings up. It is queued before F3,
        // which returns only when the picker has closed.
        dialogs->queueAnswer(ui::Answer::Yes);
        pressOn(w, Qt::Key_F3);
        EXPECT_EQ(dialogs->texts(), QStringList({kKitSetsText, sales::kKitStockQuestion}));
        EXPECT_EQ(w->cxGridView->rowCount(), 2);
        // Three sets at the preset prices: A 6 x 4.375 = 26.25 and B 3 x 10 = 30, together 56.25.
        EXPECT_DOUBLE_EQ(w->tyfje->value(), 56.25);
        // The kit's text replaces the note typed before, and the cursor at 0 shows the text from
        // its beginning.
        EXPECT_EQ(w->tnote->text(), QStringLiteral("套件K：【数量：3】 配料出库。"));
        EXPECT_EQ(w->tnote->cursorPosition(), 0);
        // The flags told the picker who had called it; left set, they would mislead the next
        // window that reads them.
        EXPECT_TRUE(dlgFlag.isEmpty());
        EXPECT_TRUE(dlgFlag2.isEmpty());
        // Esc in the picker issues nothing.
        dialogs->onModal(QStringLiteral("TF_Spxs_Clsele"), [&](ui::Form* f) { pressOn(f, Qt::Key_Escape); });
        pressOn(w, Qt::Key_F3);
        EXPECT_EQ(w->cxGridView->rowCount(), 2);
        // For the question about unsaved lines, which comes when the script ends and the window
        // closes. No discards the drafts, as the check after run confirms under the number this
        // entry had.
        dialogs->queueAnswer(ui::Answer::No);
    });
    EXPECT_EQ(lines(QStringLiteral("XS24030510002")), QStringList());
}

TEST_F(SpxsQueryTest, TheImportWindowWorksByKeysAlone)
{
    excel::TableData t;
    t.headers = {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价"), QStringLiteral("折扣"),
                 QStringLiteral("数量"), QStringLiteral("备注")};
    // G comes without a price or rate, and X9 is not among the goods, so one row can be imported
    // and one must fail.
    t.rows = {{QStringLiteral("G"), QStringLiteral("G"), QVariant(), QVariant(), 2, QStringLiteral("n")},
              {QStringLiteral("X9"), QStringLiteral("x"), 1, QVariant(), 1, QVariant()}};
    const QString path = dir->file(QStringLiteral("sale.xlsx"));
    excel::writeXlsx(path, t);
    run(0, [&](TF_Spxs* w) {
        dialogs->onModal(QStringLiteral("TF_Spxs_Import"), [&](ui::Form* f) {
            f->activateWindow();
            QApplication::processEvents();
            auto* imp = static_cast<TF_Spxs_Import*>(f);
            EXPECT_EQ(imp->windowTitle(), QStringLiteral("销售单数据导入"));
            EXPECT_EQ(imp->pages->currentIndex(), 0);
            // Answers the file dialog that F2 opens.
            dialogs->queueFile(path);
            pressOn(imp, Qt::Key_F2);
            pressOn(imp, Qt::Key_N, QStringLiteral("n"));
            EXPECT_EQ(imp->pages->currentIndex(), 1);
            EXPECT_EQ(imp->cxGrid->rowCount(), 2);
            // Back on step 1 the read is gone: the workbook is opened again.
            pressOn(imp, Qt::Key_P, QStringLiteral("p"));
            EXPECT_EQ(imp->pages->currentIndex(), 0);
            EXPECT_FALSE(imp->btnNext->isEnabled());
            dialogs->queueFile(path);
            pressOn(imp, Qt::Key_F2);
            // F5 straight from step 1 imports what was just read, without passing through step 2.
            pressOn(imp, Qt::Key_F5);
        });
        w->btnInOut->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败1条\r\n\r\n重复的商品不能导入！"));
        EXPECT_EQ(w->cxGridView->rowCount(), 1);
        // The empty price cell falls back on the price of G: 2 x 7.5 = 15.
        EXPECT_DOUBLE_EQ(w->tyfje->value(), 15);
        // The window is kept; F5 again without a new read imports nothing.
        dialogs->onModal(QStringLiteral("TF_Spxs_Import"), [&](ui::Form* f) { pressOn(f, Qt::Key_F5); });
        w->btnInOut->click();
        EXPECT_EQ(dialogs->lastText(), docframe::kLineNoDataText);
        // The imported line is still unsaved, so closing the window asks about it.
        dialogs->queueAnswer(ui::Answer::No);
    });
}

// JXC_SCREENSHOT_DIR set: the query tab's three views, the kit picker and the import window on
// both steps, at two sizes, in a light and a dark skin, for a person to look at.
TEST_F(SpxsQueryTest, Screenshots)
{
    const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
    // The skip ends the test body here, so an ordinary run writes no pictures.
    if (shots.isEmpty()) GTEST_SKIP() << "JXC_SCREENSHOT_DIR not set";
    addGoods(QStringLiteral("K"), 0.0, 0.0);
    c().exec(QStringLiteral("update jxc_goods set g_tssp=1,g_name='套件K' where g_sn='K'"));
    c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('K','G',2)"));
    run(2, [&](TF_Spxs* w) {
        for (const char* skin : {"iMaginary", "TheAsphaltWorld"}) {
            test::useSkin(skin);
            for (const QSize size : {QSize(1366, 740), QSize(1024, 740)}) {
                w->resize(size);
                // Set anew for each size, because the second half of the skin loop leaves the
                // window on the entry tab.
                w->cxPage->setCurrentIndex(2);
                for (int v = 0; v < 3; ++v) {
                    w->queryTab->radios[v]->click();
                    QApplication::processEvents();
                    w->grab().save(shots + QStringLiteral("/spxsquery%1_%2_%3.png").arg(v).arg(QLatin1String(skin)).arg(size.width()));
                }
            }
            w->cxPage->setCurrentIndex(0);
            dialogs->onModal(QStringLiteral("TF_Spxs_Clsele"), [&](ui::Form* f) {
                QApplication::processEvents();
                f->grab().save(shots + QStringLiteral("/spxs_clsele_%1.png").arg(QLatin1String(skin)));
                // Closes the picker; btnKitClick below does not return until it is gone.
                pressOn(f, Qt::Key_Escape);
            });
            w->btnKitClick();
            dialogs->onModal(QStringLiteral("TF_Spxs_Import"), [&](ui::Form* f) {
                auto* imp = static_cast<TF_Spxs_Import*>(f);
                QApplication::processEvents();
                f->grab().save(shots + QStringLiteral("/spxs_import1_%1.png").arg(QLatin1String(skin)));
                // The second step shows what a workbook read: one row of each verdict.
                excel::TableData t;
                t.headers = {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价"), QStringLiteral("折扣"),
                             QStringLiteral("数量"), QStringLiteral("备注")};
                t.rows = {{QStringLiteral("G"), QStringLiteral("G"), QVariant(), QVariant(), 2, QStringLiteral("n")},
                          {QStringLiteral("H"), QStringLiteral("别名"), 8, 0.75, 2, QVariant()},
                          {QStringLiteral("X9"), QStringLiteral("x"), 1, QVariant(), 1, QVariant()}};
                const QString path = dir->file(QStringLiteral("shot.xlsx"));
                excel::writeXlsx(path, t);
                dialogs->queueFile(path);
                pressOn(f, Qt::Key_F2);
                imp->btnNext3Click();
                QApplication::processEvents();
                f->grab().save(shots + QStringLiteral("/spxs_import2_%1.png").arg(QLatin1String(skin)));
                // Leaves without importing, so the entry stays empty and closing the sales window
                // needs no queued answer.
                pressOn(f, Qt::Key_Escape);
            });
            w->btnInOut->click();
            // The skin is a style sheet on the whole application and would otherwise carry over
            // into later tests.
            qApp->setStyleSheet({});
        }
    });
}

}  // namespace
