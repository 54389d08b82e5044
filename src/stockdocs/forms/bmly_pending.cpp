#include "stockdocs/forms/bmly_pending.h"

#include "core/forms/gridformat.h"
#include "core/settings.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "stockdocs/forms/bmly.h"
#include "stockdocs/forms/modidately.h"

namespace jxc {

using docframe::PendingCommand;

docframe::PendingTabSpec internalPendingSpec()
{
    docframe::PendingTabSpec s;
    s.keyFieldName = QStringLiteral("tchkKey");
    s.searchButtonName = QStringLiteral("btnSearch3");
    s.partnerPanel = false;
    s.auditOneQuestion = kAuditSelectedQuestion;
    s.explanation = {QStringLiteral("“待审核”的入库单只有变成“已审核”状态后，"),
                     QStringLiteral("才会使库存量、帐务等信息发生变化。“已审核”状态的单据"),
                     QStringLiteral("不允许再修改，“待审核”的单据允许修改")};
    s.rightColumn = QStringLiteral("xsgl");
    s.auditRight = 6;
    s.addRight = 0;
    s.deleteRight = 0;
    s.printTemplate = QStringLiteral("bmlydsh.fr3");
    s.printDataset = QStringLiteral("bmlydsh");
    s.changeDateCaption = QStringLiteral("更改");
    s.partnerNameColumn = QStringLiteral("de_name");
    s.partnerWhere = QStringLiteral("where 1=1");
    s.dateDialog = [] { return F_ModiDateLy.get(); };
    s.buttons = {PendingCommand::View,  PendingCommand::Delete, PendingCommand::Exit,      PendingCommand::Print,
                 PendingCommand::Audit, PendingCommand::Export, PendingCommand::ChangeDate};
    s.listPopup = {{PendingCommand::View, QStringLiteral("查看单据(&Y)")}, {PendingCommand::AuditOne, QStringLiteral("单据审核(&Z)")}};
    return s;
}

BmlyPendingTab::BmlyPendingTab(TF_Bmly& window, stockdocs::RequisitionPendingService& pending,
                               stockdocs::RequisitionService& entry)
    : PendingTab(window, internalPendingSpec(), pending, entry), bmly_(window)
{
    build();
}

void BmlyPendingTab::addListColumns(grid::DBGrid* g) { addInternalPendingListColumns(g); }

void BmlyPendingTab::addLineColumns(grid::DBGrid* g) { addInternalPendingLineColumns(g); }

void BmlyPendingTab::applyColumnRules() { applyInternalPendingColumnRules(cxGrid2View, cxGrid3View); }

void addInternalPendingListColumns(grid::DBGrid* g)
{
    g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    g->addColumn(QStringLiteral("ly_rq"), QStringLiteral("开单日期"), 85);
    grid::Column* total = g->addColumn(QStringLiteral("ly_zje"), QStringLiteral("总金额"), 90);
    total->setSummary(grid::SummaryKind::Sum);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addColumn(QStringLiteral("de_name"), QStringLiteral("部门名称"), 120);
    g->addColumn(QStringLiteral("xm_name"), QStringLiteral("项目名称"), 100);
    g->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    g->addColumn(QStringLiteral("ly_note"), QStringLiteral("备注"), 160);
    for (const char* hidden : {"id", "de_sn", "ly_status", "ly_flag"}) g->addColumn(QString::fromLatin1(hidden))->setVisible(false);
    g->setAutoColumnWidth(true);
}

void addInternalPendingLineColumns(grid::DBGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("ly_dj"), QStringLiteral("单价"), 75);
    g->addColumn(QStringLiteral("ly_sl"), QStringLiteral("数量"), 65)->setSummary(grid::SummaryKind::Sum);
    g->addColumn(QStringLiteral("ly_zje"), QStringLiteral("总金额"), 85)->setSummary(grid::SummaryKind::Sum);
    g->addColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 90);
    for (const char* f : {"ly_dj", "ly_sl", "ly_zje"}) g->column(QString::fromLatin1(f))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addColumn(QStringLiteral("id"))->setVisible(false);
    g->setAutoColumnWidth(true);
}

void applyInternalPendingColumnRules(grid::DBGrid* list, grid::DBGrid* lines)
{
    grid::Column* total = list->column(QStringLiteral("ly_zje"));
    setMoneyColumnFormat(total);
    setMoneySummaryFormat(total);
    total->setVisible(showCostPrice);
    list->column(QStringLiteral("xm_name"))->setVisible(isTrueFlag(csCs026));
    for (const char* f : {"ly_dj", "ly_zje"}) {
        setMoneyColumnFormat(lines->column(QString::fromLatin1(f)));
        lines->column(QString::fromLatin1(f))->setVisible(showCostPrice);
    }
    setMoneySummaryFormat(lines->column(QStringLiteral("ly_zje")));
    setQtyColumnFormat(lines->column(QStringLiteral("ly_sl")));
    setQtySummaryFormat(lines->column(QStringLiteral("ly_sl")));
    lines->column(QStringLiteral("color_name"))->setVisible(isTrueFlag(csYs));
    lines->column(QStringLiteral("t_ph"))->setVisible(isFlagNotOff(csPossk));
}

void BmlyPendingTab::openPicker(const QString& number) { runBmlyAdd(bmly_, number, true); }

void BmlyPendingTab::openLineEditor(const QString& number, qint64 lineId, const QString& goods)
{
    runBmlySele(bmly_, QStringLiteral("bmly_modi2"), goods, lineId, number, currentDate());
}

void BmlyPendingTab::preview(const QString& number)
{
    if (!hasLines()) return;
    bmly_.previewSaved(number);
}

}  // namespace jxc
