#include "stockdocs/forms/bmly_add.h"

#include "core/settings.h"
#include "docframe/forms/pendingtab.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "stockdocs/forms/bmly.h"
#include "stockdocs/requisitionservice.h"

namespace jxc {

namespace {

docframe::PickerSpec requisitionPickerSpec()
{
    docframe::PickerSpec s;
    s.className = QStringLiteral("TF_Bmly_Add");
    s.caption = QStringLiteral("领用商品添加");
    s.closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    s.stagedWidth = 457;
    s.multiAdd = false;
    s.canAddNewGoods = false;
    s.newGoods = false;
    s.duplicateTest = false;
    s.enterStaysInSearch = true;
    s.priceField = QStringLiteral("g_pjjj");
    s.priceCaption = QStringLiteral("单价");
    s.showPrices = showCostPrice;
    s.hints = QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品　　"
                             "可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选");
    s.goodsFooter = QStringLiteral("记录数");
    return s;
}

}  // namespace

TF_Bmly_Add::TF_Bmly_Add(TF_Bmly& window, stockdocs::RequisitionService& service, const QString& number, const QString& date,
                         bool intoPending)
    : GoodsPicker(requisitionPickerSpec(), service, number, date, QString(), intoPending), window_(window),
      requisitions_(service)
{
    build();
    // Requisitions are priced at cost.
    stagedGrid->column(QStringLiteral("ts_dj"))->setCaption(QStringLiteral("单价"));
}

QString TF_Bmly_Add::goodsSql(bool, bool byClass, const QString& order) const
{
    return stockdocs::RequisitionService::goodsListSql(byClass, isTrueFlag(csKc), order);
}

QVariantList TF_Bmly_Add::goodsParams(bool, bool byClass, const QString& classSn) const
{
    return byClass ? QVariantList{classSn} : QVariantList{};
}

QString TF_Bmly_Add::goodsOrder(const QString& field, bool descending, bool) const
{
    // The lists' columns, the stock sorted by the goods' stock.
    static const QStringList sortable{QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("dw_name"),
                                      QStringLiteral("gg_name"), QStringLiteral("color_name"), QStringLiteral("g_pjjj")};
    QString column = field == QLatin1String("kc_sl") ? QStringLiteral("g_kc") : field;
    if (!sortable.contains(column) && column != QLatin1String("g_kc")) return {};
    return QStringLiteral(" order by a.%1%2,a.g_sn").arg(column, descending ? QStringLiteral(" desc") : QString());
}

cmd::Outcome TF_Bmly_Add::stageBatch(const QStringList& goods, double)
{
    const cmd::Outcome o = requisitions_.stageBatch(goods, documentDate(), [](const QString& q) { return ui::askYesNo(q); });
    if (o.isDone() && !o.message.isEmpty()) ui::showInfo(o.message);
    return o.isDone() ? cmd::Outcome::done() : o;
}

void TF_Bmly_Add::openEditorAdd(const QString& goods)
{
    // One row: the editor tests the stock and stages it.
    runBmlySele(window_, QStringLiteral("bmly_add"), goods, 0, number(), documentDate());
}

void TF_Bmly_Add::openEditorModi(qint64 stagedId, const QString& goods)
{
    runBmlySele(window_, QStringLiteral("bmly_modi"), goods, stagedId, number(), documentDate());
}

void runBmlyAdd(TF_Bmly& window, const QString& number, bool intoPending)
{
    const QString date = intoPending ? window.pendingTab()->currentField(QStringLiteral("ly_rq")).left(10) : window.dateText();
    TF_Bmly_Add picker(window, window.requisitions(), number, date, intoPending);
    picker.FormCreate();
    picker.showModal();
    if (!intoPending && picker.number() != window.number()) window.setNumber(picker.number());
}

}  // namespace jxc
