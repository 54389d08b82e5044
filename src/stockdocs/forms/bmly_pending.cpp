/*
 * Describes the requisition's pending tab as data and supplies the behaviour the shared frame
 * leaves open. internalPendingSpec() starts from the frame's audit-only settings and replaces
 * texts, columns and the date dialog. InternalPendingTab then shows or hides columns by the
 * settings and forwards the preview, and BmlyPendingTab routes adding and changing lines to the
 * requisition's picker and editor, both working on the saved document.
 */
#include "stockdocs/forms/bmly_pending.h"

#include "core/settings.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "stockdocs/forms/bmly.h"
#include "stockdocs/forms/modidately.h"

namespace jxc {

using docframe::PendingCommand;

docframe::PendingTabSpec internalPendingSpec()
{
    docframe::PendingTabSpec s = docframe::auditOnlyPendingSpec(QStringLiteral("xsgl"), 6, QStringLiteral("bmly"), QStringLiteral("更改"));
    s.searchButtonName = QStringLiteral("btnSearch3");
    s.auditOneQuestion = kAuditSelectedQuestion;
    s.explanation = {QStringLiteral("“待审核”的入库单只有变成“已审核”状态后，"),
                     QStringLiteral("才会使库存量、帐务等信息发生变化。“已审核”状态的单据"),
                     QStringLiteral("不允许再修改，“待审核”的单据允许修改")};
    s.partnerNameColumn = QStringLiteral("de_name");
    // An always-true condition, so the partner list is not narrowed.
    s.partnerWhere = QStringLiteral("where 1=1");
    // Looked up when the dialog is wanted, not when the spec is built, so the spec holds no
    // pointer that could be out of date.
    s.dateDialog = [] { return F_ModiDateLy.get(); };
    s.listPopup = {{PendingCommand::View, QStringLiteral("查看单据(&Y)")}, {PendingCommand::AuditOne, QStringLiteral("单据审核(&Z)")}};
    using K = docframe::PendingColumn::Kind;
    s.listColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120},
                     {QStringLiteral("ly_rq"), QStringLiteral("开单日期"), 85},
                     {QStringLiteral("ly_zje"), QStringLiteral("总金额"), 90, K::Money, true},
                     {QStringLiteral("de_name"), QStringLiteral("部门名称"), 120},
                     {QStringLiteral("xm_name"), QStringLiteral("项目名称"), 100},
                     {QStringLiteral("a_name"), QStringLiteral("操作员"), 70},
                     {QStringLiteral("ly_note"), QStringLiteral("备注"), 160}};
    // The hidden columns have neither caption nor width; they declare fields of the document row
    // that are not for display.
    for (const char* hidden : {"id", "de_sn", "ly_status", "ly_flag"})
        s.listColumns.append({QString::fromLatin1(hidden), {}, 0, K::Hidden});
    s.lineColumns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                     {QStringLiteral("g_name"), QStringLiteral("商品名称"), 160},
                     {QStringLiteral("dw_name"), QStringLiteral("单位"), 45},
                     {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80},
                     {QStringLiteral("color_name"), QStringLiteral("颜色"), 50},
                     {QStringLiteral("ly_dj"), QStringLiteral("单价"), 75, K::Money},
                     {QStringLiteral("ly_sl"), QStringLiteral("数量"), 65, K::Quantity, true},
                     {QStringLiteral("ly_zje"), QStringLiteral("总金额"), 85, K::Money, true},
                     {QStringLiteral("t_ph"), QStringLiteral("备注"), 90},
                     {QStringLiteral("id"), {}, 0, K::Hidden}};
    return s;
}

// The preview callback keeps a reference to the window, so the window must outlive the tab.
BmlyPendingTab::BmlyPendingTab(TF_Bmly& window, stockdocs::RequisitionPendingService& pending,
                               stockdocs::RequisitionService& entry)
    : InternalPendingTab(window, internalPendingSpec(), pending, entry,
                         [&window](const QString& number) { window.previewSaved(number); }),
      bmly_(window)
{
    build();
}

InternalPendingTab::InternalPendingTab(docframe::DocWindow& window, docframe::PendingTabSpec spec,
                                       docframe::PendingService& pending, docframe::DocumentService& entry,
                                       std::function<void(const QString&)> previewSaved)
    : PendingTab(window, std::move(spec), pending, entry), previewSaved_(std::move(previewSaved))
{
}

void InternalPendingTab::applyColumnRules()
{
    applyColumnFormats(showCostPrice);
    // The project column is optional and is tested first. The colour and note columns below are
    // used without a test, so a spec passed to this class must keep color_name and t_ph among its
    // line columns.
    if (grid::Column* project = cxGrid2View->column(QStringLiteral("xm_name"))) project->setVisible(isTrueFlag(csCs026));
    cxGrid3View->column(QStringLiteral("color_name"))->setVisible(isTrueFlag(csYs));
    cxGrid3View->column(QStringLiteral("t_ph"))->setVisible(isFlagNotOff(csPossk));
}

void InternalPendingTab::preview(const QString& number)
{
    // A document without lines is not previewed; the command then ends silently.
    if (!hasLines()) return;
    previewSaved_(number);
}

void BmlyPendingTab::openPicker(const QString& number) { runBmlyAdd(bmly_, number, true); }

void BmlyPendingTab::openLineEditor(const QString& number, qint64 lineId, const QString& goods)
{
    // The mode tells the editor that the id is a line of the saved document and not a staged row;
    // the date is the one its cost is worked out for.
    runBmlySele(bmly_, QStringLiteral("bmly_modi2"), goods, lineId, number, currentDate());
}

}  // namespace jxc
