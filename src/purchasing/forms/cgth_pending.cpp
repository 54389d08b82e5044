#include "purchasing/forms/cgth_pending.h"

#include "core/forms/gridformat.h"
#include "core/settings.h"
#include "platform/grid/dbgrid.h"
#include "purchasing/forms/cgth.h"
#include "purchasing/forms/cgth_add.h"
#include "purchasing/forms/cgth_check.h"
#include "purchasing/forms/cgth_sele.h"

namespace jxc {

namespace {

using docframe::PendingCommand;

docframe::PendingTabSpec returnPendingSpec()
{
    docframe::PendingTabSpec s;
    s.partnerFieldLabel = QStringLiteral("供货商信息：");
    s.partnerPanel = false;
    s.keyFieldName = QStringLiteral("tSptxt");
    s.searchButtonName = QStringLiteral("btnSearch3");
    s.explanation = {QStringLiteral("“待审核”的退货单只有变成“已审核”状态后，"), QStringLiteral("才能使库存量、账务等信息发生变化。“已审核”状态"),
                     QStringLiteral("的单据不允许再修改，“待审核”的允许修改。")};
    s.rightColumn = QStringLiteral("cggl");
    // Only the audit has a right of its own here.
    s.auditRight = 4;
    s.addRight = 0;
    s.deleteRight = 0;
    s.printTemplate = QStringLiteral("cgthdsh.fr3");
    s.printDataset = QStringLiteral("cgthdsh");
    s.changeDateCaption = QStringLiteral("更改");
    s.partnerNameColumn = QStringLiteral("ghs_name");
    s.partnerWhere = QStringLiteral("where coalesce(ghs_forbid,0)=0");
    s.buttons = {PendingCommand::View,  PendingCommand::Delete, PendingCommand::Exit,      PendingCommand::Print,
                 PendingCommand::Audit, PendingCommand::Export, PendingCommand::ChangeDate};
    s.listPopup = {{PendingCommand::View, QStringLiteral("查看单据(&Y)")}, {PendingCommand::AuditOne, QStringLiteral("审核单据(&Z)")}};
    return s;
}

}  // namespace

CgthPendingTab::CgthPendingTab(TF_Cgth& window, purchasing::ReturnService& returns)
    : PendingTab(window, returnPendingSpec(), pending_, returns), cgth_(window), returns_(returns)
{
    build();
}

void CgthPendingTab::addListColumns(grid::DBGrid* g)
{
    g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    g->addColumn(QStringLiteral("th_thrq"), QStringLiteral("开单日期"), 85);
    for (const auto& [field, caption] : {std::pair{"th_yfje", "应收金额"}, std::pair{"th_sfje", "实收金额"}, std::pair{"wfje", "未付金额"}}) {
        grid::Column* c = g->addColumn(QString::fromLatin1(field), QString::fromUtf8(caption), 90);
        c->setSummary(grid::SummaryKind::Sum);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    g->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 160);
    g->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    g->addColumn(QStringLiteral("th_note"), QStringLiteral("备注"), 160);
    for (const char* hidden : {"id", "ghs_sn", "ck_sn", "th_status", "th_checker", "th_chkrq", "th_jsfs"})
        g->addColumn(QString::fromLatin1(hidden))->setVisible(false);
    g->setAutoColumnWidth(true);
}

void CgthPendingTab::addLineColumns(grid::DBGrid* g)
{
    g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("th_dj"), QStringLiteral("单价"), 75);
    g->addColumn(QStringLiteral("th_sl"), QStringLiteral("数量"), 65)->setSummary(grid::SummaryKind::Sum);
    g->addColumn(QStringLiteral("th_zje"), QStringLiteral("总金额"), 85)->setSummary(grid::SummaryKind::Sum);
    g->addColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 90);
    g->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 60);
    for (const char* f : {"th_dj", "th_sl", "th_zje"}) g->column(QString::fromLatin1(f))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addColumn(QStringLiteral("id"))->setVisible(false);
    g->setAutoColumnWidth(true);
}

void CgthPendingTab::applyColumnRules()
{
    grid::DBGrid* list = cxGrid2View;
    for (const char* f : {"th_yfje", "th_sfje", "wfje"}) {
        grid::Column* c = list->column(QString::fromLatin1(f));
        setMoneyColumnFormat(c);
        setMoneySummaryFormat(c);
        c->setVisible(showCostPrice);
    }
    grid::DBGrid* lines = cxGrid3View;
    for (const char* f : {"th_dj", "th_zje"}) {
        setMoneyColumnFormat(lines->column(QString::fromLatin1(f)));
        lines->column(QString::fromLatin1(f))->setVisible(showCostPrice);
    }
    setMoneySummaryFormat(lines->column(QStringLiteral("th_zje")));
    setQtyColumnFormat(lines->column(QStringLiteral("th_sl")));
    setQtySummaryFormat(lines->column(QStringLiteral("th_sl")));
    lines->column(QStringLiteral("color_name"))->setVisible(isTrueFlag(csYs));
    lines->column(QStringLiteral("t_ph"))->setVisible(isFlagNotOff(csPossk));
}

void CgthPendingTab::auditSelected()
{
    TF_Cgth_Check dlg;
    showCheckDialog(dlg, *this);
}

void CgthPendingTab::openPicker(const QString& number)
{
    TF_Cgth_Add picker(returns_, number, currentDate(), currentField(QStringLiteral("ghs_sn")), true);
    picker.FormCreate();
    picker.showModal();
}

void CgthPendingTab::openLineEditor(const QString& number, qint64 lineId, const QString& goods)
{
    runCgthSele(QStringLiteral("cgth_modish"), goods, lineId, currentField(QStringLiteral("ghs_sn")), number);
}

void CgthPendingTab::preview(const QString& number) { cgth_.previewSaved(number); }

}  // namespace jxc
