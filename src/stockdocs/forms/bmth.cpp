/*
 * Puts the goods a department drew by requisition back into stock, as a window on the shared
 * department document frame. The constructor hands the frame a window spec, a set of values and
 * the entry service; the frame then calls the overridden hooks to fill the tabs. On the fourth tab
 * the upper grid lists open requisitions and its focused row drives the lower grid of open lines.
 * From there a whole requisition can be turned into the entry draft or its rest written off. Entry
 * lines otherwise come through the picker and the line editor, which work on the same service
 * object through returns().
 */
#include "stockdocs/forms/bmth.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/datepreset.h"
#include "core/forms/gridformat.h"
#include "core/forms/searchkey.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "docframe/forms/querytab.h"
#include "platform/app/messages.h"
#include "platform/db/query.h"
#include "platform/format/datetime.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "platform/ui/kit.h"
#include "posting/forms/printvars.h"
#include "posting/printdata.h"
#include "stockdocs/forms/bmth_pending.h"
#include "stockdocs/forms/bmthquery.h"
#include "stockdocs/forms/deptpanel.h"
#include "stockdocs/forms/internaldoc.h"
#include "stockdocs/forms/xmgl.h"
#include "stockdocs/requisitionservice.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

docframe::DocWindowSpec returnWindowSpec()
{
    docframe::DocWindowSpec s = internalWindowSpec(
        QStringLiteral("TF_Bmth"), QStringLiteral("部门退回"),
        {QStringLiteral("部门退回单"), QStringLiteral("待审核退回单"), QStringLiteral("部门退回查询"), QStringLiteral("待退回单据查询")});
    s.addOldCaption = QStringLiteral("退回商品添加(F2)");
    s.rightColumn = QStringLiteral("xsgl");
    s.addRight = 7;
    s.barcodePanel = false;
    // Replaces the whole partner value, so the hint and the lock below must be set after it or
    // they would be lost.
    s.partner = departmentPanel(QStringLiteral("退回部门："));
    s.partner.hint = QStringLiteral("不存在的地区保存后会自动加入");
    // The lines return requisitions of the department chosen.
    s.partner.lockedWhileLines = true;
    s.deleteQuestion = stockdocs::kDeleteGoodsLinesQuestion;
    return s;
}

// The project lambda keeps a reference to the service, so the returned values must not outlive it;
// in this window both belong to the same object.
DeptDocValues returnValues(stockdocs::RequisitionReturnService& returns)
{
    DeptDocValues v;
    v.projectCaller = QStringLiteral("bmth");
    v.printCode = QStringLiteral("LT");
    v.printKey = QStringLiteral("bmly");
    v.printFile = [] { return QStringLiteral("bmthd.fr3"); };
    v.fourthKeyLabel = QStringLiteral("单据号/单据备注查询：");
    v.setProject = [&returns](const QString& project) { returns.setProject(project); };
    return v;
}

}  // namespace

// returns_ is a member and is constructed only after the base class. At this point its reference
// may be stored but not used, which is why returnValues only captures it in a lambda.
TF_Bmth::TF_Bmth() : DeptDocWindow(returnWindowSpec(), returns_, returnValues(returns_))
{
    // Called in this constructor's body, where virtual calls already reach this class's overrides;
    // from the base constructor they would not.
    build();
    // The entry grid has no right-click menu: its lines come only from the picker.
    cxGridView->setPopupMenu(nullptr);
    // Tab skips the department box; a mouse click still reaches it.
    tPartner->setFocusPolicy(Qt::ClickFocus);
    buildTabs(new BmthPendingTab(*this, pending_, returns_), returnQueryTabSpec(this), query_);
}

void TF_Bmth::addFourthButtons(ui::ButtonRow* row)
{
    btn_Zdrk4 = row->add(QStringLiteral("整单退回"), this, &TF_Bmth::btn_Zdrk4Click);
    btn_Qxck = row->add(QStringLiteral("取消退回"), this, &TF_Bmth::btn_QxckClick);
    row->add(QStringLiteral("导出"), this, &TF_Bmth::btn_Export4Click);
}

void TF_Bmth::buildFourthTab(QWidget* tab, QVBoxLayout* lay)
{
    Q_Bmlycx1 = new db::Query(&currentDb(), QStringLiteral("Q_Bmlycx1"), this);
    btnBm4 = search4_.picker.button;
    auto* split = new QSplitter(Qt::Vertical, tab);
    cxGrid41View = docframe::makeQueryGrid(split, Q_Bmlycx1, openRequisitionColumns());
    cxGrid41View->setToolTip(QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。"));
    cxGrid42View = docframe::makeQueryGrid(split, Q_Bmlycx2, openLineColumns());
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    lay->addWidget(split, 1);
    // The open lines follow the requisition selected by click or keys.
    ui::wire(cxGrid41View, &grid::DBGrid::focusedRowChanged, this, [this] { setDjcx(); });
}

void TF_Bmth::addGridColumns()
{
    addInternalLineColumns(cxGridView, QStringLiteral("ly"), QStringLiteral("退回数量"),
                           {QStringLiteral("id"), QStringLiteral("id2"), QStringLiteral("gl_djh2"), QStringLiteral("g_jm"), QStringLiteral("g_sccs"),
                            QStringLiteral("g_kc"), QStringLiteral("g_bz"), QStringLiteral("gl_djh"), QStringLiteral("a_name"), QStringLiteral("ly_zsl"),
                            QStringLiteral("g_zhxs"), QStringLiteral("g_sptm")});
}

void TF_Bmth::addBottomFields(QHBoxLayout* row)
{
    const ProjectAndTotal p = addProjectAndTotal(cxTab1, row);
    lXm = p.lXm;
    comXm = p.comXm;
    btnXm = p.btnXm;
    lZje = p.lZje;
    tsfje = p.tsfje;
    ui::markAlert(tsfje);
    ui::wire(btnXm, &QToolButton::clicked, this, &TF_Bmth::btnXmClick);
    setTabOrder(tnote, comXm);
}

void TF_Bmth::applyColumnRules()
{
    // The base treats its own grids. The two query grids are built by this window, so they get
    // their rules here, from the same column lists they were built with.
    DeptDocWindow::applyColumnRules();
    docframe::applyQueryColumnRules(cxGrid41View, openRequisitionColumns(), showCostPrice);
    docframe::applyQueryColumnRules(cxGrid42View, openLineColumns(), showCostPrice);
}

void TF_Bmth::bottomTotals()
{
    tsfje->setText(moneyText(stockdocs::RequisitionReturnService::linesTotal(number())));
}

void TF_Bmth::FormActivate()
{
    DocWindow::FormActivate();
    // These hand-over values are shared by several forms, so each activation sets them again.
    // runBmthAdd also changes djCaller while the picker is open and puts "bmth" back afterwards.
    djCaller = QStringLiteral("bmth");
    dlgFlag2 = QStringLiteral("bmth");
}

void TF_Bmth::FormClose()
{
    DeptDocWindow::FormClose();
    Q_Bmlycx1->close();
    dlgFlag2.clear();
}

void TF_Bmth::openPicker() { runBmthAdd(*this, number(), false); }

void TF_Bmth::openLineEditor()
{
    const int row = cxGridView->focusedRow();
    if (row < 0 || !hasLines()) return;
    // Two different ids go along: id2 is the requisition line being returned, currentLineId() the
    // line of this return that is edited.
    runBmthSele(*this, QStringLiteral("bmly"), cxGridView->value(row, QStringLiteral("id2")).toLongLong(), currentLineId(),
                number());
}

void TF_Bmth::btnSearch4Click()
{
    searchFourthTab(&stockdocs::RequisitionReturnQuery::openRequisitions, Q_Bmlycx1, cxGrid41View, [this] { setDjcx(); });
}

// Gives an empty string when no row is focused or the list is empty; each caller tests for that
// before doing anything.
QString TF_Bmth::selectedRequisition() const
{
    const int row = cxGrid41View->focusedRow();
    if (row < 0 || cxGrid41View->rowCount() == 0) return {};
    return cxGrid41View->value(row, QStringLiteral("gl_djh")).toString();
}

void TF_Bmth::setDjcx()
{
    const QString n = selectedRequisition();
    if (n.isEmpty()) {
        // Without a selection the detail is closed, so that lines of the requisition shown before
        // do not stay on screen.
        Q_Bmlycx2->close();
        return;
    }
    const docframe::QuerySql q = stockdocs::RequisitionReturnQuery::openLinesOf(n);
    Q_Bmlycx2->setConnection(&currentDb());
    Q_Bmlycx2->open(q.sql, q.params);
}

void TF_Bmth::btn_Zdrk4Click()
{
    const QString source = selectedRequisition();
    if (source.isEmpty()) return;
    // A local copy, so the window keeps its number unless the command is done.
    QString n = number();
    stockdocs::WholeReturn w;
    // w brings back the department and project of the requisition. They are needed here because
    // the list is not tied to the department now shown in the entry tab.
    const cmd::Outcome o =
        cmd::run([&](const cmd::Answers&) { return returns_.wholeReturn(n, dateText(), source, true, &w); });
    // A refusal can mean that the list is out of date, so it is searched again; the entry tab
    // stays as it was.
    if (o.status == cmd::Status::Refused) btnSearch4Click();
    if (!o.isDone()) return;
    // The number is set before the totals are updated, because bottomTotals sums the lines of
    // number().
    setNumber(n);
    curDeptSn = w.department;
    tPartner->setText(w.departmentName);
    // Index -1 clears the box. findText also gives -1 for a project that is not in the list, so
    // the box never keeps the previous document's project.
    comXm->setCurrentIndex(w.project.isEmpty() ? -1 : comXm->findText(w.project));
    openGridViewData(n);
    updateBottomJe();
    cxPage->setCurrentWidget(cxTab1);
}

void TF_Bmth::btn_QxckClick()
{
    const QString source = selectedRequisition();
    if (source.isEmpty()) return;
    // The answers are passed on to the service, and the list is searched again whatever the
    // outcome, so it shows what is still open.
    cmd::run([&](const cmd::Answers& a) { return stockdocs::RequisitionReturnService::writeOff(source, a); });
    btnSearch4Click();
}

void TF_Bmth::btn_Export4Click()
{
    if (cxGrid41View->rowCount() > 0) cxGrid41View->exportWithDialog();
}

}  // namespace jxc
