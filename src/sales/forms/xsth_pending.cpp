#include "sales/forms/xsth_pending.h"

#include "core/forms/gridformat.h"
#include "core/handover.h"
#include "core/settings.h"
#include "platform/grid/dbgrid.h"
#include "sales/forms/modidatexs.h"
#include "sales/forms/xsth.h"
#include "sales/forms/xsth_add.h"
#include "sales/forms/xsth_check.h"
#include "sales/forms/xsth_sele.h"

#include <QPushButton>

namespace jxc {

namespace {

using docframe::PendingCommand;

docframe::PendingTabSpec xsthPendingSpec(std::function<docframe::TF_ModiDateJh*()> dateDialog)
{
    docframe::PendingTabSpec s;
    // The change dialog of sales, without the amounts: a return's amounts follow its lines.
    s.dateDialog = std::move(dateDialog);
    s.partnerFieldLabel = QStringLiteral("客户信息：");
    s.partnerPanel = false;
    s.keyFieldName = QStringLiteral("tSptxt");
    s.searchButtonName = QStringLiteral("btnSearch3");
    s.explanation = {QStringLiteral("“待审核”的退货单只有变成“已审核”状态后，"), QStringLiteral("才能使库存量、账务等信息发生变化。“已审核”状态"),
                     QStringLiteral("的单据不允许再修改，“待审核”的允许修改。")};
    s.rightColumn = QStringLiteral("xsgl");
    // Only the audit has a right of its own here.
    s.auditRight = 4;
    s.addRight = 0;
    s.deleteRight = 0;
    s.printTemplate = QStringLiteral("xsthdsh.fr3");
    s.printDataset = QStringLiteral("xsthdsh");
    s.changeDateCaption = QStringLiteral("更改");
    s.partnerNameColumn = QStringLiteral("kh_name");
    s.partnerWhere = QStringLiteral("where coalesce(kh_forbid,0)=0");
    s.buttons = {PendingCommand::View,  PendingCommand::Delete, PendingCommand::Exit,      PendingCommand::Print,
                 PendingCommand::Audit, PendingCommand::Export, PendingCommand::ChangeDate};
    s.listPopup = {{PendingCommand::View, QStringLiteral("查看单据(&Y)")}, {PendingCommand::AuditOne, QStringLiteral("审核单据(&Z)")}};
    return s;
}

}  // namespace

XsthPendingTab::XsthPendingTab(TF_Xsth& window, sales::SalesReturnService& returns)
    : PendingTab(window, xsthPendingSpec([this] { return changeDialog(); }), pending_, returns), xsth_(window), returns_(returns)
{
    build();
}

XsthPendingTab::~XsthPendingTab() = default;

docframe::TF_ModiDateJh* XsthPendingTab::changeDialog()
{
    if (!dateDialog_) {
        dateDialog_ = std::make_unique<TF_ModiDateXs>();
        dateDialog_->FormCreate();
    }
    return dateDialog_.get();
}

void XsthPendingTab::addListColumns(grid::DBGrid* g)
{
    g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    g->addColumn(QStringLiteral("th_xsrq"), QStringLiteral("开单日期"), 85);
    for (const auto& [field, caption] : {std::pair{"th_yfje", "应付金额"}, std::pair{"th_sfje", "实付金额"}, std::pair{"wfje", "未付金额"}}) {
        grid::Column* c = g->addColumn(QString::fromLatin1(field), QString::fromUtf8(caption), 90);
        c->setSummary(grid::SummaryKind::Sum);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    g->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160);
    g->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    g->addColumn(QStringLiteral("th_note"), QStringLiteral("备注"), 160);
    for (const char* hidden : {"id", "kh_sn", "ck_sn", "th_status", "th_checker", "th_chkrq", "th_jsfs"})
        g->addColumn(QString::fromLatin1(hidden))->setVisible(false);
    g->setAutoColumnWidth(true);
}

void XsthPendingTab::addLineColumns(grid::DBGrid* g)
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

void XsthPendingTab::applyColumnRules()
{
    grid::DBGrid* list = cxGrid2View;
    for (const char* f : {"th_yfje", "th_sfje", "wfje"}) {
        grid::Column* c = list->column(QString::fromLatin1(f));
        setMoneyColumnFormat(c);
        setMoneySummaryFormat(c);
        c->setVisible(showSalePrice);
    }
    grid::DBGrid* lines = cxGrid3View;
    for (const char* f : {"th_dj", "th_zje"}) {
        setMoneyColumnFormat(lines->column(QString::fromLatin1(f)));
        lines->column(QString::fromLatin1(f))->setVisible(showSalePrice);
    }
    setMoneySummaryFormat(lines->column(QStringLiteral("th_zje")));
    setQtyColumnFormat(lines->column(QStringLiteral("th_sl")));
    setQtySummaryFormat(lines->column(QStringLiteral("th_sl")));
    lines->column(QStringLiteral("color_name"))->setVisible(isTrueFlag(csYs));
    lines->column(QStringLiteral("t_ph"))->setVisible(isFlagNotOff(csPossk));
    // The list prints with the right to see sales prices.
    if (btn_Prin) btn_Prin->setEnabled(showSalePrice);
}

void XsthPendingTab::auditSelected()
{
    TF_Xsth_Check dlg;
    TF_Xsth_Check::Document d;
    d.number = currentNumber();
    d.customerName = currentField(QStringLiteral("kh_name"));
    d.date = currentField(QStringLiteral("th_xsrq")).left(10);
    d.maker = currentField(QStringLiteral("a_name"));
    d.note = currentField(QStringLiteral("th_note"));
    // Stored negative, read as returned.
    d.payable = -currentField(QStringLiteral("th_yfje")).toDouble();
    d.paid = -currentField(QStringLiteral("th_sfje")).toDouble();
    dlg.setDocument(d);
    dlg.FormCreate();
    dlg.showModal();
}

void XsthPendingTab::openPicker(const QString& number)
{
    djCaller = returns_.kind().pendingKey;
    // The pending return's customer and date; the entry's customer stays as it is.
    TF_Xsth_Add picker(returns_, number, currentDate(), currentField(QStringLiteral("kh_sn")), true);
    picker.FormCreate();
    picker.showModal();
    djCaller = returns_.kind().entryKey;
}

void XsthPendingTab::openLineEditor(const QString& number, qint64 lineId, const QString& goods)
{
    djCaller = returns_.kind().pendingKey;
    runXsthSele(QStringLiteral("xsth_modish"), goods, lineId, currentField(QStringLiteral("kh_sn")), currentDate(), number);
    djCaller = returns_.kind().entryKey;
}

void XsthPendingTab::preview(const QString& number) { xsth_.previewSaved(number); }

}  // namespace jxc
