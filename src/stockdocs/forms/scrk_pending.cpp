/*
 * Shows the pending production documents and lets them be changed, with the spec choosing
 * captions, columns, audit right and print template by kind. The base tab handles the list and
 * calls back here when goods are to be added or a line changed; both calls go on to the picker and
 * editor the entry tab uses, marked as meant for a saved document. Previews go back to the owning
 * window.
 */
#include "stockdocs/forms/scrk_pending.h"

#include "core/settings.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "stockdocs/forms/modidately.h"
#include "stockdocs/forms/bmly_pending.h"
#include "stockdocs/forms/scrk.h"

#include <QPushButton>

namespace jxc {

namespace {

using docframe::PendingCommand;

// Only wording, the audit right and the print names depend on the kind; the field names are the
// same for both, so one set of columns serves either list.
docframe::PendingTabSpec productionPendingSpec(bool rework)
{
    docframe::PendingTabSpec s = internalPendingSpec();
    s.searchButtonName = QStringLiteral("btnSearch2");
    s.rightColumn = QStringLiteral("cggl");
    s.auditRight = rework ? 8 : 6;
    s.printTemplate = rework ? QStringLiteral("sctkdsh.fr3") : QStringLiteral("scrkdsh.fr3");
    s.printDataset = rework ? QStringLiteral("sctkdsh") : QStringLiteral("scrkdsh");
    s.listPopup = {{PendingCommand::View, QStringLiteral("查看单据(&Y)")}, {PendingCommand::AuditOne, QStringLiteral("审核单据(&Z)")}};
    using K = docframe::PendingColumn::Kind;
    s.listColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120},
                     {QStringLiteral("sc_rq"), rework ? QStringLiteral("返工日期") : QStringLiteral("生产日期"), 85},
                     {QStringLiteral("sc_yfje"), QStringLiteral("生产成本"), 90, K::Money, true},
                     {QStringLiteral("de_name"), rework ? QStringLiteral("返工部门") : QStringLiteral("生产部门"), 120},
                     {QStringLiteral("a_name"), QStringLiteral("操作员"), 70},
                     {QStringLiteral("sc_note"), QStringLiteral("备注"), 160}};
    // These columns get no caption and no width: they stay part of the list without being shown.
    for (const char* hidden : {"id", "de_sn", "sc_status", "sc_flag"})
        s.listColumns.append({QString::fromLatin1(hidden), {}, 0, K::Hidden});
    s.lineColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号"), 110},
                     {QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                     {QStringLiteral("g_name"), QStringLiteral("商品名称"), 160},
                     {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80},
                     {QStringLiteral("color_name"), QStringLiteral("颜色"), 50},
                     {QStringLiteral("dw_name"), QStringLiteral("单位"), 45},
                     {QStringLiteral("sc_dj"), QStringLiteral("单价"), 75, K::Money},
                     {QStringLiteral("sc_sl"), QStringLiteral("生产数量"), 70, K::Quantity, true},
                     {QStringLiteral("sc_zje"), QStringLiteral("总成本"), 85, K::Money, true},
                     {QStringLiteral("t_ph"), QStringLiteral("备注"), 90},
                     {QStringLiteral("id"), {}, 0, K::Hidden}};
    return s;
}

}  // namespace

// The preview callback captures the constructor's parameter because scrk_ is not yet initialised
// while the base is being built. It holds a reference, so the window must outlive the tab.
ScrkPendingTab::ScrkPendingTab(TF_Scrk& window, stockdocs::ProductionPendingService& pending, stockdocs::ProductionService& entry)
    : InternalPendingTab(window, productionPendingSpec(entry.rework()), pending, entry,
                         [&window](const QString& number) { window.previewSaved(number); }),
      scrk_(window)
{
    build();
}

void ScrkPendingTab::applyColumnRules()
{
    // The base rules run first, so the print button's state set below is the one that stands. The
    // button is tested for null before use.
    InternalPendingTab::applyColumnRules();
    // The list print shows costs: only to whom costs are shown.
    if (btn_Prin) btn_Prin->setEnabled(showCostPrice);
}

// The true flag makes runScrkAdd use the pending key and take the date for the pending document
// instead of the entry's.
void ScrkPendingTab::openPicker(const QString& number) { runScrkAdd(scrk_, number, true); }

void ScrkPendingTab::openLineEditor(const QString& number, qint64 lineId, const QString& goods)
{
    // The mode "scrk_modi2" tells the service that lineId belongs to a pending document's line,
    // not to an entry line or a staged row.
    runScrkSele(scrk_, QStringLiteral("scrk_modi2"), goods, lineId, number, currentDate());
}

}  // namespace jxc
