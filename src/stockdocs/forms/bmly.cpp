/*
 * Runs the requisition window: its entry tab, pending tab, document query and line summary.
 * Widgets collect what the user picks, scans or hands over, and RequisitionService does the
 * writing. Commands that may change the document number work on a local copy or reference, and the
 * window adopts the number after the command is done. Other windows talk to this one through
 * globals: toBmlyDjh brings a receipt to copy, and dlgFlag and dlgFlag2 carry the kit picker's
 * caller and answer.
 */
#include "stockdocs/forms/bmly.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/datepreset.h"
#include "core/forms/gridformat.h"
#include "core/forms/searchkey.h"
#include "core/forms/windowopen.h"
#include "core/windowregistry.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "docframe/forms/querytab.h"
#include "docframe/forms/spxs_clsele.h"
#include "platform/app/messages.h"
#include "platform/db/query.h"
#include "platform/format/datetime.h"
#include "platform/format/formatfloat.h"
#include "platform/format/numtext.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "platform/ui/kit.h"
#include "posting/forms/printvars.h"
#include "posting/printdata.h"
#include "stockdocs/forms/bmly_import.h"
#include "stockdocs/forms/bmly_pending.h"
#include "stockdocs/forms/bmlyquery.h"
#include "stockdocs/forms/deptpanel.h"
#include "stockdocs/forms/internaldoc.h"
#include "stockdocs/forms/xmgl.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// One name for both the test whether the kit picker exists and the call that opens it, so the two
// cannot drift apart.
const QString kKitPicker = QStringLiteral("TF_Spxs_Clsele");

docframe::DocWindowSpec requisitionWindowSpec()
{
    docframe::DocWindowSpec s =
        internalWindowSpec(QStringLiteral("TF_Bmly"), QStringLiteral("部门领用"),
                           {QStringLiteral("部门领用单"), QStringLiteral("待审核领用单"), QStringLiteral("部门领用查询"), QStringLiteral("综合查询")});
    s.addOldCaption = QStringLiteral("领用商品添加(F2)");
    s.addNewCaption = QStringLiteral("材料套料领用(F3)");
    s.addNewRights = {5};
    s.importCaption = QStringLiteral("导入商品");
    s.rightColumn = QStringLiteral("xsgl");
    s.addRight = 5;
    s.barcodePanel = true;
    s.partner = departmentPanel(QStringLiteral("领用部门："));
    s.deleteQuestion = stockdocs::kDeleteGoodsLinesQuestion;
    return s;
}

// The project setter keeps a reference to the service, so the service must live as long as the
// window that holds these values.
DeptDocValues requisitionValues(stockdocs::RequisitionService& requisitions)
{
    DeptDocValues v;
    v.projectCaller = QStringLiteral("bmly");
    v.printCode = QStringLiteral("LY");
    v.printKey = QStringLiteral("bmly");
    // Without the right to see costs the template without prices.
    v.printFile = [] { return showCostPrice ? QStringLiteral("bmlyd.fr3") : QStringLiteral("bmlyd2.fr3"); };
    v.fourthKeyLabel = QStringLiteral("单据号/商品信息/备注：");
    v.setProject = [&requisitions](const QString& project) { requisitions.setProject(project); };
    return v;
}

}  // namespace

TF_Bmly::TF_Bmly() : DeptDocWindow(requisitionWindowSpec(), requisitions_, requisitionValues(requisitions_))
{
    // Runs in this constructor because virtual calls made while the base class is being
    // constructed would not reach the overrides of this class. The partner box is adjusted after
    // it.
    build();
    // Sixteen characters at most: narrow enough for the project box beside it on a 1024-wide screen.
    tPartner->setMinimumWidth(110);
    tPartner->setMaximumWidth(240);
    // Tab reaches it and Space opens the department list, so a keyboard alone can change it.
    tPartner->setToolTip(QStringLiteral("按空格键或点击右边的按钮选择部门"));
    // Returning false passes the key on, so Space still types a blank in other fields and does not
    // reopen a department list that is already shown.
    keys().when(QKeyCombination(Qt::Key_Space), [this] {
        if (QApplication::focusWidget() != tPartner || partnerPanelShown()) return false;
        btnSelePartnerClick();
        return true;
    });
    buildTabs(new BmlyPendingTab(*this, pending_, requisitions_), requisitionQueryTabSpec(this), query_);
    // F3 issues a kit on the entry tab, with the right to add goods; the requisition has no F9.
    keys().on(Qt::Key_F3, [this] {
        if (!partnerPanelShown() && cxPage->currentWidget() == cxTab1 && btnAddOld->isEnabled()) btnAddNewClick();
    });
    keys().on(Qt::Key_F9, [] {});
}

void TF_Bmly::addFourthButtons(ui::ButtonRow* row)
{
    row->add(QStringLiteral("查看单据"), this, &TF_Bmly::btn_ChaKan4Click);
    row->add(QStringLiteral("打印"), this, &TF_Bmly::btn_Prin4Click);
    row->add(QStringLiteral("导出"), this, &TF_Bmly::btn_Export4Click);
}

void TF_Bmly::buildFourthTab(QWidget* tab, QVBoxLayout* lay)
{
    SpeedButton1 = search4_.picker.button;
    // The grid shows Q_Bmlycx2, the same query the fourth tab's search fills and its print hands
    // to the report, so all three work on the same rows.
    cxGrid42View = docframe::makeQueryGrid(tab, Q_Bmlycx2, requisitionSummaryColumns());
    lay->addWidget(cxGrid42View, 1);
    ui::wire(cxGrid42View, &grid::DBGrid::cellDoubleClicked, this, [this] { btn_ChaKan4Click(); });
}

void TF_Bmly::addGridColumns()
{
    addInternalLineColumns(cxGridView, QStringLiteral("ly"), QStringLiteral("领用数量"),
                           {QStringLiteral("id"), QStringLiteral("g_jm"), QStringLiteral("g_sccs"), QStringLiteral("g_kc"), QStringLiteral("g_bz"),
                            QStringLiteral("gl_djh"), QStringLiteral("a_name"), QStringLiteral("ly_zsl"), QStringLiteral("g_zhxs"),
                            QStringLiteral("g_sptm")});
}

void TF_Bmly::addHeaderFields(QHBoxLayout* row)
{
    // The project names the whole document, so it stands in the header beside the department
    // and the date; the bottom row keeps the total and the note.
    lXm = new QLabel(QStringLiteral("项目名称："), cxTab1);
    comXm = new QComboBox(cxTab1);
    comXm->setObjectName(QStringLiteral("comXm"));
    comXm->setMinimumWidth(120);
    // The box grows with its longest project name, which is why the department box beside it has a
    // maximum width.
    comXm->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lXm->setBuddy(comXm);
    btnXm = new QToolButton(cxTab1);
    btnXm->setObjectName(QStringLiteral("btnXm"));
    btnXm->setText(QStringLiteral("…"));
    btnXm->setToolTip(QStringLiteral("项目管理"));
    // Tab reaches it from the project box: the project list is opened by keys alone.
    btnXm->setFocusPolicy(Qt::TabFocus);
    row->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{lXm, comXm, btnXm}) row->addWidget(w);
    ui::wire(btnXm, &QToolButton::clicked, this, &TF_Bmly::btnXmClick);
}

void TF_Bmly::addBottomFields(QHBoxLayout* row)
{
    // The call returns the amount label and hands back its caption through lZje, so it must come
    // before both are placed in the row.
    tsfje = makeTotalLabel(cxTab1, &lZje);
    row->addWidget(lZje);
    row->addWidget(tsfje);
}

void TF_Bmly::resetEntry()
{
    // This can switch the kit button off but not on: it stays enabled if it was enabled already
    // and the picker window exists.
    btnAddNew->setEnabled(btnAddNew->isEnabled() && isWindowBuilt(kKitPicker));
    DeptDocWindow::resetEntry();
}

void TF_Bmly::applyColumnRules()
{
    DeptDocWindow::applyColumnRules();
    // The summary grid belongs to this window, so the cost rule is applied to it here, after the
    // base class has treated its own grids.
    docframe::applyQueryColumnRules(cxGrid42View, requisitionSummaryColumns(), showCostPrice);
}

// The total is taken from the lines stored under the current number, not added up from the grid.
void TF_Bmly::bottomTotals() { tsfje->setText(moneyText(stockdocs::RequisitionService::linesTotal(number()))); }

void TF_Bmly::FormActivate()
{
    // Read before the base activation, so a change made to the flag there does not count. When it
    // is "1" a waiting receipt is left for a later activation.
    const bool kept = keepOnActivate == QLatin1String("1");
    DocWindow::FormActivate();
    if (!kept) takeWholeReceipt();
}

void TF_Bmly::takeWholeReceipt()
{
    // A receipt that no longer exists copies nothing; the hand-over is cleared either way.
    const QString receipt = toBmlyDjh;
    // Cleared before the copy starts, so a failed copy is not tried again the next time the window
    // is activated.
    toBmlyDjh.clear();
    if (receipt.isEmpty()) return;
    // The copy may replace the number, so it works on a local one and the window keeps its own
    // until the copy is done.
    QString n = number();
    QString note;
    cmd::Outcome o;
    // If guarded stops an error, o keeps its default value; the test below relies on that not
    // counting as done.
    ui::guarded([&] { o = requisitions_.copyReceipt(n, dateText(), receipt, &note); });
    if (!o.isDone()) return;
    // The number has to be set first, because the total at the end is read under the window's
    // current number.
    setNumber(n);
    tnote->setText(note);
    openGridViewData(n);
    updateBottomJe();
}

bool TF_Bmly::FormCloseQuery()
{
    // Drops a receipt still waiting, so the next opening does not copy one meant for this session.
    // This happens before the base class decides whether the window may close.
    toBmlyDjh.clear();
    return DocWindow::FormCloseQuery();
}

cmd::Outcome TF_Bmly::scanBarcode(QString& number, const QString& code)
{
    // The box keeps only the code before a full-width comma.
    const QString t = stockdocs::RequisitionService::scannedCode(code);
    // Writes to the box only when the text differs, which avoids a needless change of its content
    // and cursor.
    if (t != tSptm->text()) tSptm->setText(t);
    // The stock question is asked here; a refusal is shown by the frame.
    return cmd::run([&](const cmd::Answers& a) { return requisitions_.scan(number, dateText(), t, a); },
                    cmd::dialogAnswerer(), {});
}

void TF_Bmly::openPicker() { runBmlyAdd(*this, number(), false); }

void TF_Bmly::openLineEditor()
{
    // The editor gets the selected line's goods and id together with the document's number and
    // date; the text "bmly" tells it which kind of line it edits.
    runBmlySele(*this, QStringLiteral("bmly"), currentLineGoods(), currentLineId(), number(), dateText());
}

void TF_Bmly::openImport()
{
    TF_Bmly_Import dlg(this);
    // The form is set up by this explicit call, which has to come before it is shown.
    dlg.FormCreate();
    dlg.showModal();
}

void TF_Bmly::openNewGoods()
{
    // Empties the answer first, so an "ok" left by an earlier dialog cannot pass for this one.
    dlgFlag2.clear();
    dlgFlag = QStringLiteral("bmly");
    // The picker is kept after it closes, because its kit code, name and number of sets are read
    // from it below.
    openWindowOrSay(kKitPicker, Keep::Kept);
    dlgFlag.clear();
    TF_Spxs_Clsele* picker = kitPicker();
    // Both are needed: the answer "ok" and a picker that still exists to be read.
    const bool chosen = dlgFlag2 == QLatin1String("ok") && picker;
    dlgFlag2.clear();
    if (!chosen) return;
    QString n = number();
    // The kit is issued as one command that may ask questions on the way. If it does not end as
    // done, the window's number and note stay as they were.
    const cmd::Outcome o = cmd::run(
        [&](const cmd::Answers& a) { return requisitions_.issueKit(n, dateText(), picker->kitCode(), picker->sets(), a); });
    if (!o.isDone()) return;
    setNumber(n);
    // Replaces the note in the box with one made from the kit's name and the number of sets.
    tnote->setText(stockdocs::RequisitionService::kitNote(picker->kitName(), fmt::floatToText(picker->sets())));
}

void TF_Bmly::btnSearch4Click() { searchFourthTab(&stockdocs::RequisitionQuery::lineSummary, Q_Bmlycx2, cxGrid42View); }

void TF_Bmly::btn_ChaKan4Click()
{
    const int row = cxGrid42View->focusedRow();
    // Without a focused row there is no document number to open, so the click does nothing.
    if (row < 0 || cxGrid42View->rowCount() == 0) return;
    previewSaved(cxGrid42View->value(row, QStringLiteral("gl_djh")).toString());
}

void TF_Bmly::btn_Prin4Click()
{
    if (cxGrid42View->rowCount() == 0) return;
    report::Report r;
    // Stops when the template cannot be loaded, before any value is set.
    if (!report::loadReportTemplate(r, QStringLiteral("bmlyzhb.fr3"))) return;
    // Clears what the template brought along, so the variables set below are the ones the report
    // starts with.
    r.clearVariables();
    const std::pair<const char*, QString> values[] = {
        {"comName", companyName}, {"comTele", companyTele}, {"comLxr", companyContact}, {"comNote", companyNote},
        {"comAddress", companyAddress}, {"date1", fmt::dateText(tdate41->date())}, {"date2", fmt::dateText(tdate42->date())},
    };
    for (const auto& [name, value] : values) r.setVariable(QString::fromLatin1(name), value);
    // The dataset is registered under a fixed name; a template that reads these rows has to refer
    // to them by it.
    r.setDataset(QStringLiteral("bmlyzhb"), Q_Bmlycx2);
    r.showReport();
}

void TF_Bmly::btn_Export4Click()
{
    // An empty summary opens no export dialog.
    if (cxGrid42View->rowCount() > 0) cxGrid42View->exportWithDialog();
}

}  // namespace jxc
