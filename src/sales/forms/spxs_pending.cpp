#include "sales/forms/spxs_pending.h"

#include "core/forms/gridformat.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/settings.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "posting/forms/auditflow.h"
#include "posting/forms/viewdocument.h"
#include "sales/forms/modidatexs.h"
#include "sales/forms/spxs.h"

#include <QPushButton>
#include <QTimer>

namespace jxc {

namespace {

docframe::PendingTabSpec salesPendingSpec()
{
    docframe::PendingTabSpec s;
    s.partnerFieldLabel = QStringLiteral("客户名称：");
    s.partnerLabel = QStringLiteral("客户：");
    s.filter = {QStringLiteral("全部客户"), QStringLiteral("当前客户"), QStringLiteral("查询全部客户"),
                QStringLiteral("查询当前列表中的客户"), QStringLiteral("客户名称")};
    s.explanation = {QStringLiteral("“待审核”的销售单不会使库存减少，"), QStringLiteral("不影响帐务，且允许修改。“已审核”的单据会影响"),
                     QStringLiteral("帐务，且不允许修改。")};
    s.rightColumn = QStringLiteral("xsgl");
    s.auditRight = 2;
    s.addRight = 16;
    s.deleteRight = 17;
    s.printTemplate = QStringLiteral("spxsdsh.fr3");
    s.printDataset = QStringLiteral("spxsdsh");
    s.changeDateCaption = QStringLiteral("修改");
    s.giftCaption = QStringLiteral("添加赠品");
    s.partnerNameColumn = QStringLiteral("kh_name");
    s.partnerWhere = QStringLiteral("where coalesce(kh_forbid,0)=0");
    using C = docframe::PendingCommand;
    s.buttons = {C::View, C::Delete, C::Exit, C::Print, C::PrintInRow, C::Audit, C::Export, C::ChangeDate};
    s.printInRow = salesPreview();
    return s;
}

const QString kGiftMark = QStringLiteral("(赠品)");

}  // namespace

SpxsPendingTab::SpxsPendingTab(TF_Spxs& window, sales::SalesService& sales) : PendingTab(window, salesPendingSpec(), pending_, sales)
{
    build();
}

void SpxsPendingTab::addListColumns(grid::DBGrid* g)
{
    g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    g->addColumn(QStringLiteral("ls_xsrq"), QStringLiteral("开单日期"), 85);
    for (const auto& [field, caption] : {std::pair{"ls_yfje", "应收金额"}, std::pair{"ls_sfje", "实收金额"}, std::pair{"wfje", "未付金额"}}) {
        grid::Column* c = g->addColumn(QString::fromLatin1(field), QString::fromUtf8(caption), 90);
        c->setSummary(grid::SummaryKind::Sum);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    g->addColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 90);
    g->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160);
    g->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    g->addColumn(QStringLiteral("ls_note"), QStringLiteral("备注"), 160);
    for (const char* hidden : {"ls_yhje", "id", "kh_sn", "ck_sn", "ls_status", "ls_checker", "ls_chkrq", "ls_th", "ls_jsfs", "ls_lr"})
        g->addColumn(QString::fromLatin1(hidden))->setVisible(false);
    g->setAutoColumnWidth(true);
}

void SpxsPendingTab::addLineColumns(grid::DBGrid* g)
{
    g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45);
    g->addColumn(QStringLiteral("ls_dj"), QStringLiteral("单价"), 75)->setReadOnly(false);
    grid::Column* qty = g->addColumn(QStringLiteral("ls_sl"), QStringLiteral("数量"), 65);
    qty->setReadOnly(false);
    qty->setSummary(grid::SummaryKind::Sum);
    g->addColumn(QStringLiteral("ls_zje"), QStringLiteral("总金额"), 85)->setSummary(grid::SummaryKind::Sum);
    g->addColumn(QStringLiteral("ls_zcb"), QStringLiteral("总成本"), 80)->setSummary(grid::SummaryKind::Sum);
    g->addColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 90);
    g->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 60);
    for (const char* f : {"ls_dj", "ls_sl", "ls_zje", "ls_zcb"}) g->column(QString::fromLatin1(f))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const char* hidden : {"id", "t_zp"}) g->addColumn(QString::fromLatin1(hidden))->setVisible(false);
    g->setAutoColumnWidth(true);
}

void SpxsPendingTab::applyColumnRules()
{
    grid::DBGrid* list = cxGrid2View;
    // Sales stamped with their time need room for it.
    list->column(QStringLiteral("ls_xsrq"))->setWidth(isTrueFlag(csCs014) ? 135 : 85);
    for (const char* f : {"ls_yfje", "ls_sfje", "wfje"}) {
        grid::Column* c = list->column(QString::fromLatin1(f));
        setMoneyColumnFormat(c);
        setMoneySummaryFormat(c);
        c->setVisible(showSalePrice);
    }
    grid::DBGrid* lines = cxGrid3View;
    for (const char* f : {"ls_dj", "ls_zje", "ls_zcb"}) setMoneyColumnFormat(lines->column(QString::fromLatin1(f)));
    for (const char* f : {"ls_zje", "ls_zcb"}) setMoneySummaryFormat(lines->column(QString::fromLatin1(f)));
    setQtyColumnFormat(lines->column(QStringLiteral("ls_sl")));
    setQtySummaryFormat(lines->column(QStringLiteral("ls_sl")));
    lines->column(QStringLiteral("ls_dj"))->setVisible(showSalePrice);
    lines->column(QStringLiteral("ls_zje"))->setVisible(showSalePrice);
    lines->column(QStringLiteral("ls_zcb"))->setVisible(showCostPrice);
    lines->column(QStringLiteral("ls_dj"))->setReadOnly(!isFlagNotOff(csXgdj));
    lines->column(QStringLiteral("color_name"))->setVisible(isTrueFlag(csYs));
    lines->column(QStringLiteral("t_ph"))->setVisible(isFlagNotOff(csPossk));
    // The list prints with the right to see sales prices.
    if (btn_Prin) btn_Prin->setEnabled(showSalePrice);
}

cmd::Outcome SpxsPendingTab::checkDj(const QString& number)
{
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return sales::auditSale(number, a); });
    // The list may be older than the document: say why nothing happened.
    if (o.status == cmd::Status::Nothing) {
        const QString text = posting::staleAuditText(number, o.reason);
        if (!text.isEmpty()) ui::showInfo(text);
    }
    return o;
}

void SpxsPendingTab::openPicker(const QString&) { openWindowOrSay(QStringLiteral("TF_Spxs_Add"), Keep::Freed); }

void SpxsPendingTab::openLineEditor(const QString&, qint64, const QString& goods)
{
    const bool gift = cxGrid3View->value(cxGrid3View->focusedRow(), QStringLiteral("t_zp")).toString() == kGiftMark;
    dlgFlag = QStringLiteral("spxs_modish");
    curGoodsSn = goods;
    openWindowOrSay(gift ? QStringLiteral("TF_Spxs_Sele2") : QStringLiteral("TF_Spxs_Sele"), Keep::Freed);
}

cmd::Outcome SpxsPendingTab::changeCell(qint64 lineId, const QString& field, const QString& value)
{
    sales::LineCell cell;
    if (!sales::lineCellOf(field, &cell)) return cmd::Outcome::nothing();
    const cmd::Outcome o = sales::changeLine(lineId, cell, value);
    if (!o.message.isEmpty()) {
        const QString text = o.message;
        QTimer::singleShot(0, this, [text] { ui::showInfo(text); });
    }
    return o;
}

void SpxsPendingTab::preview(const QString& number) { viewDocument(number, {salesPreview()}); }

bool SpxsPendingTab::giftPickerReady() const { return isWindowBuilt(QStringLiteral("TF_Spxs_Add2")); }

void SpxsPendingTab::openGiftPicker(const QString&) { openWindowOrSay(QStringLiteral("TF_Spxs_Add2"), Keep::Freed); }

QString SpxsPendingTab::changeSelected(const QString& number)
{
    const QString oldDate = currentDate();
    dateDlgFlag.clear();
    TF_ModiDateXs dlg;
    dlg.FormCreate();
    dlg.setDocument(number, oldDate, currentField(QStringLiteral("ls_note")), QStringLiteral("jxc_khxx"), QStringLiteral("kh_name"),
                    QStringLiteral("kh_sn"), QStringLiteral("where coalesce(kh_forbid,0)=0"), currentField(QStringLiteral("kh_sn")));
    dlg.setAmounts(currentField(QStringLiteral("ls_yfje")).toDouble(), currentField(QStringLiteral("ls_sfje")).toDouble(),
                   currentField(QStringLiteral("ls_jsfs")).toInt());
    dlg.showModal();
    if (dateDlgFlag.isEmpty()) return {};
    dateDlgFlag.clear();
    sales::SaleChange c;
    c.number = number;
    c.oldDate = oldDate;
    c.proposed = dlg.number();
    c.date = dlg.dateText();
    c.partnerCode = dlg.partnerCode();
    c.note = dlg.note();
    c.received = dlg.paid();
    c.settlement = dlg.settlement();
    QString changed;
    const cmd::Outcome o = pending_.changeSale(c, &changed);
    if (!o.isDone()) {
        showOutcome(o);
        return {};
    }
    return changed;
}

}  // namespace jxc
