#include "stockdocs/forms/scrk_pending.h"

#include "core/forms/gridformat.h"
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

docframe::PendingTabSpec productionPendingSpec(bool rework)
{
    docframe::PendingTabSpec s = internalPendingSpec();
    s.searchButtonName = QStringLiteral("btnSearch2");
    s.rightColumn = QStringLiteral("cggl");
    s.auditRight = rework ? 8 : 6;
    s.printTemplate = rework ? QStringLiteral("sctkdsh.fr3") : QStringLiteral("scrkdsh.fr3");
    s.printDataset = rework ? QStringLiteral("sctkdsh") : QStringLiteral("scrkdsh");
    s.listPopup = {{PendingCommand::View, QStringLiteral("查看单据(&Y)")}, {PendingCommand::AuditOne, QStringLiteral("审核单据(&Z)")}};
    return s;
}

}  // namespace

ScrkPendingTab::ScrkPendingTab(TF_Scrk& window, stockdocs::ProductionPendingService& pending, stockdocs::ProductionService& entry)
    : PendingTab(window, productionPendingSpec(entry.rework()), pending, entry), scrk_(window)
{
    build();
}

void ScrkPendingTab::addListColumns(grid::DBGrid* g)
{
    const bool rework = scrk_.rework();
    g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    g->addColumn(QStringLiteral("sc_rq"), rework ? QStringLiteral("返工日期") : QStringLiteral("生产日期"), 85);
    grid::Column* total = g->addColumn(QStringLiteral("sc_yfje"), QStringLiteral("生产成本"), 90);
    total->setSummary(grid::SummaryKind::Sum);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addColumn(QStringLiteral("de_name"), rework ? QStringLiteral("返工部门") : QStringLiteral("生产部门"), 120);
    g->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    g->addColumn(QStringLiteral("sc_note"), QStringLiteral("备注"), 160);
    for (const char* hidden : {"id", "de_sn", "sc_status", "sc_flag"}) g->addColumn(QString::fromLatin1(hidden))->setVisible(false);
    g->setAutoColumnWidth(true);
}

void ScrkPendingTab::addLineColumns(grid::DBGrid* g)
{
    g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 110)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45);
    g->addColumn(QStringLiteral("sc_dj"), QStringLiteral("单价"), 75);
    g->addColumn(QStringLiteral("sc_sl"), QStringLiteral("生产数量"), 70)->setSummary(grid::SummaryKind::Sum);
    g->addColumn(QStringLiteral("sc_zje"), QStringLiteral("总成本"), 85)->setSummary(grid::SummaryKind::Sum);
    g->addColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 90);
    for (const char* f : {"sc_dj", "sc_sl", "sc_zje"}) g->column(QString::fromLatin1(f))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addColumn(QStringLiteral("id"))->setVisible(false);
    g->setAutoColumnWidth(true);
}

void ScrkPendingTab::applyColumnRules()
{
    grid::Column* total = cxGrid2View->column(QStringLiteral("sc_yfje"));
    setMoneyColumnFormat(total);
    setMoneySummaryFormat(total);
    total->setVisible(showCostPrice);
    grid::DBGrid* lines = cxGrid3View;
    for (const char* f : {"sc_dj", "sc_zje"}) {
        setMoneyColumnFormat(lines->column(QString::fromLatin1(f)));
        lines->column(QString::fromLatin1(f))->setVisible(showCostPrice);
    }
    setMoneySummaryFormat(lines->column(QStringLiteral("sc_zje")));
    setQtyColumnFormat(lines->column(QStringLiteral("sc_sl")));
    setQtySummaryFormat(lines->column(QStringLiteral("sc_sl")));
    lines->column(QStringLiteral("color_name"))->setVisible(isTrueFlag(csYs));
    lines->column(QStringLiteral("t_ph"))->setVisible(isFlagNotOff(csPossk));
    // The list print shows costs: only to whom costs are shown.
    if (btn_Prin) btn_Prin->setEnabled(showCostPrice);
}

void ScrkPendingTab::openPicker(const QString& number) { runScrkAdd(scrk_, number, true); }

void ScrkPendingTab::openLineEditor(const QString& number, qint64 lineId, const QString& goods)
{
    runScrkSele(scrk_, QStringLiteral("scrk_modi2"), goods, lineId, number, currentDate());
}

void ScrkPendingTab::preview(const QString& number)
{
    if (!hasLines()) return;
    scrk_.previewSaved(number);
}

}  // namespace jxc
