/*
 * Builds the parts a department requisition and its return share on the document frame, and runs
 * their fourth-tab search and their printing. buildTabs wires the pending, query and fourth tabs
 * and keeps the search row in search4_, whose boxes searchFourthTab later turns into an SQL
 * statement. The frame then calls back through the overrides for reset, column rules, save and
 * close. What differs between the two kinds comes from values_ and from the pure virtual methods
 * of the subclass.
 */
#include "stockdocs/forms/deptdoc.h"

#include "core/dbo.h"
#include "core/forms/searchkey.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "docframe/forms/querytab.h"
#include "platform/db/query.h"
#include "platform/format/datetime.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/report.h"
#include "platform/ui/kit.h"
#include "posting/forms/printvars.h"
#include "stockdocs/forms/xmgl.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

DeptDocWindow::DeptDocWindow(docframe::DocWindowSpec spec, docframe::DocumentService& service, DeptDocValues values)
    : DocWindow(std::move(spec), service), values_(std::move(values))
{
}

void DeptDocWindow::buildTabs(docframe::PendingTab* pending, docframe::QueryTabSpec querySpec,
                              const docframe::QuerySource& query)
{
    // The department is chosen in its panel, never typed.
    tPartner->setReadOnly(true);
    tPartner->setMaxLength(16);
    setPendingTab(pending);
    setQueryTab(std::move(querySpec), query);

    QWidget* tab = cxTab4;
    Q_Bmlycx2 = new db::Query(&currentDb(), QStringLiteral("Q_Bmlycx2"), this);
    // Both callbacks call members through this when a key or button fires, so btnSearch4Click
    // reaches the subclass's override although the row is built here.
    search4_ = addInternalSearchRow(tab, fourthLayout(), values_.fourthKeyLabel, fourthKeys(), [this] { btnSearch4Click(); },
                                    [this] { btnOKClick(); });
    // These pointers name the same widgets search4_ holds, so a reset of the row also shows in
    // tdate41, tKey4 and the others.
    tdate41 = search4_.from;
    tdate42 = search4_.to;
    tKey4 = search4_.key;
    tBmmc4 = search4_.department;
    deptPanel4 = search4_.picker.panel;
    auto* buttons = new ui::ButtonRow(tab, ui::ButtonRow::Align::Left);
    addFourthButtons(buttons);
    buttons->add(QStringLiteral("退出"), this, [this] { closeForm(); });
    buttons->stretch();
    fourthLayout()->addLayout(buttons);
    // This runs before buildFourthTab, so push buttons added there are not covered and must set
    // autoDefault themselves.
    for (QPushButton* b : tab->findChildren<QPushButton*>()) b->setAutoDefault(false);
    buildFourthTab(tab, fourthLayout());

    refuseSearchSigns(tnote);
    tnote->setMaxLength(100);
    // F5 saves the entry's document whichever tab shows (the pending tab has no partner panel).
    pendingKeys().on(Qt::Key_F5, [this] { btnOKClick(); });
    // No f2 is passed, so with the panel hidden F2 runs the query tab's own search.
    bindInternalQueryKeys(queryTab, queryKeys(), [this] { btnOKClick(); });
    // While the department panel shows, F2 goes to its search box.
    keys().on(Qt::Key_F2, [this] {
        if (partnerPanelShown()) {
            tkey->setFocus();
            return;
        }
        if (cxPage->currentWidget() == cxTab1 && btnAddOld->isEnabled()) btnAddOldClick();
    });
}

void DeptDocWindow::resetEntry()
{
    resetInternalQuery(queryTab);
    fillProjectBox(comXm);
    tsfje->setText(moneyText(0));
    search4_.reset();
}

void DeptDocWindow::applyColumnRules()
{
    // The prefix makes the rules look up ly_dj, ly_sl and ly_zje, so the grid must already have
    // those columns.
    applyInternalLineRules(cxGridView, QStringLiteral("ly"));
    // The total follows the same right as the price and cost columns; otherwise it would reveal a
    // cost the grid hides.
    lZje->setVisible(showCostPrice);
    tsfje->setVisible(showCostPrice);
    const bool projects = isTrueFlag(csCs026);
    for (QWidget* w : std::initializer_list<QWidget*>{lXm, comXm, btnXm}) w->setVisible(projects);
}

void DeptDocWindow::fillSaveInput(docframe::SaveInput&) const
{
    // The project box's text is saved whether the box shows or not.
    values_.setProject(comXm->currentText());
}

void DeptDocWindow::FormClose()
{
    DocWindow::FormClose();
    Q_Bmlycx2->close();
    search4_.close();
}

void DeptDocWindow::btnXmClick() { pickProject(comXm, values_.projectCaller); }

void DeptDocWindow::searchFourthTab(const FourthStatement& statement, db::Query* query, grid::DBGrid* grid,
                                    const std::function<void()>& afterOpen)
{
    // The end bound gets 23:59:59 appended, so a document entered at 15:00 on the last day still
    // falls inside the period. An empty key or department is passed on as empty text, and the
    // statement decides what that means.
    const docframe::QuerySql q =
        statement(fmt::dateText(tdate41->date()), fmt::dateText(tdate42->date()) + QStringLiteral(" 23:59:59"),
                  safeSqlText(tKey4->text().trimmed()), safeSqlText(tBmmc4->text().trimmed()));
    // Set again on each search, so the query uses the connection currentDb() gives now and not the
    // one from construction.
    query->setConnection(&currentDb());
    query->open(q.sql, q.params);
    if (grid->rowCount() > 0) grid->setFocusedRow(0);
    // Runs after the first row is focused, so it can read that row; it also runs when the result
    // is empty and must cope with having no row.
    if (afterOpen) afterOpen();
    if (cxPage->currentWidget() == cxTab4) grid->view()->setFocus();
}


bool DeptDocWindow::setPrinPara(report::Report& r, const QString& n, const QString& mode)
{
    // On false no variables have been set. The template is asked for at each print, so printFile
    // can answer by the rights in force then.
    if (!loadDocumentPrint(r, n, values_.printCode, values_.printFile())) return false;
    // Any mode other than "2" takes its values from the window's fields, so a saved document must
    // be printed with exactly "2".
    if (mode == QLatin1String("2")) setPrintVariables(r, n, values_.printKey);
    else setOnScreenVariables(r, n, dateText(), tPartner->text().trimmed(), tnote->text());
    return true;
}

void DeptDocWindow::previewSaved(const QString& n)
{
    previewPrint([&](report::Report& r) { return setPrinPara(r, n, QStringLiteral("2")); });
}

void DeptDocWindow::printEntry(bool preview)
{
    if (!hasLines()) return;
    printOnScreen(keepOnActivate, preview, [&](report::Report& r) { return setPrinPara(r, number(), QStringLiteral("1")); });
    setButtons();
}

}  // namespace jxc
