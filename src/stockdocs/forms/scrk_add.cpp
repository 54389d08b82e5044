#include "stockdocs/forms/scrk_add.h"

#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/rights.h"
#include "core/settings.h"
#include "docframe/forms/pendingtab.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/application.h"
#include "stockdocs/forms/scrk.h"
#include "stockdocs/productionservice.h"

namespace jxc {

namespace {

docframe::PickerSpec productionPickerSpec(bool rework, bool intoPending)
{
    docframe::PickerSpec s;
    s.className = QStringLiteral("TF_Scrk_Add");
    s.caption = QStringLiteral("添加商品");
    s.closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    s.stagedWidth = 457;
    s.multiAdd = false;
    // New goods are handed back to the receipt's entry and pending tabs and the rework's entry.
    s.canAddNewGoods = hasRight(QStringLiteral("qtcz"), 1) && !(rework && intoPending);
    s.newGoods = true;
    s.duplicateTest = false;
    s.enterStaysInSearch = true;
    s.priceField = QStringLiteral("g_pjjj");
    s.priceCaption = QStringLiteral("成本价");
    s.showPrices = showCostPrice;
    s.hints = QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品　　"
                             "可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选");
    s.goodsFooter = QStringLiteral("记录数");
    // Confirming nothing leaves the picker open for the goods still to pick.
    s.emptyConfirmStays = true;
    return s;
}

}  // namespace

TF_Scrk_Add::TF_Scrk_Add(TF_Scrk& window, const QString& number, const QString& date, bool intoPending)
    : GoodsPicker(productionPickerSpec(window.rework(), intoPending), window.production(), number, date, QString(), intoPending),
      window_(window)
{
    build();
    stagedGrid->column(QStringLiteral("ts_dj"))->setCaption(QStringLiteral("成本价"));
}

QString TF_Scrk_Add::goodsSql(bool, bool byClass, const QString& order) const
{
    return stockdocs::ProductionService::goodsListSql(byClass, order);
}

QVariantList TF_Scrk_Add::goodsParams(bool, bool byClass, const QString& classSn) const
{
    return byClass ? QVariantList{classSn} : QVariantList{};
}

QString TF_Scrk_Add::goodsOrder(const QString& field, bool descending, bool) const
{
    // The lists' columns, the stock sorted by the goods' stock.
    static const QStringList sortable{QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("dw_name"),
                                      QStringLiteral("gg_name"), QStringLiteral("color_name"), QStringLiteral("g_pjjj"),
                                      QStringLiteral("g_kc")};
    const QString column = field == QLatin1String("kc_sl") ? QStringLiteral("g_kc") : field;
    if (!sortable.contains(column)) return {};
    return QStringLiteral(" order by a.%1%2,a.g_sn").arg(column, descending ? QStringLiteral(" desc") : QString());
}

cmd::Outcome TF_Scrk_Add::stageBatch(const QStringList& goods, double)
{
    cmd::Outcome o;
    ui::guarded([&] { o = window_.production().stageBatch(goods); });
    return o;
}

void TF_Scrk_Add::openEditorAdd(const QString& goods)
{
    runScrkSele(window_, QStringLiteral("scrk_add"), goods, 0, number(), documentDate());
}

void TF_Scrk_Add::openEditorModi(qint64 stagedId, const QString& goods)
{
    runScrkSele(window_, QStringLiteral("scrk_modi"), goods, stagedId, number(), documentDate());
}

QString TF_Scrk_Add::openNewGoodsWindow()
{
    // djCaller ("scrk" or "scrk_wsh") makes the add-goods form hand the new code back.
    openWindowOrSay(QStringLiteral("TF_Spxxgl_Add"), Keep::Kept);
    return curGoodsSn;
}

void runScrkAdd(TF_Scrk& window, const QString& number, bool intoPending)
{
    const QString date = intoPending ? window.pendingTab()->currentField(QStringLiteral("sc_rq")).left(10) : window.dateText();
    const QString caller = djCaller;
    djCaller = intoPending ? window.production().kind().pendingKey : QStringLiteral("scrk");
    {
        TF_Scrk_Add picker(window, number, date, intoPending);
        picker.FormCreate();
        picker.showModal();
        if (!intoPending && picker.number() != window.number()) window.setNumber(picker.number());
    }
    djCaller = caller;
}

}  // namespace jxc
