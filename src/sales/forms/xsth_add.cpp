#include "sales/forms/xsth_add.h"

#include "core/settings.h"
#include "sales/forms/xsth_sele.h"
#include "sales/salespicker.h"

namespace jxc {

namespace {

docframe::PickerSpec xsthPickerSpec()
{
    docframe::PickerSpec s;
    s.className = QStringLiteral("TF_Xsth_Add");
    s.caption = QStringLiteral("增加商品(销售退货)");
    s.closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    s.stagedWidth = 498;
    // Every row picked is staged at quantity 1, however many: no default quantity, no limit.
    docframe::stageAsPicked(s);
    s.priceField = QStringLiteral("g_sj");
    s.priceCaption = QStringLiteral("预设售价");
    s.showPrices = showSalePrice;
    s.hints = QStringLiteral("可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选　　"
                             "请输入商品编号或名称查询商品,双击列表可以直接选择商品");
    s.addHint = QStringLiteral("把左侧选中的的商品添加到当前的退货单据上!\n快捷键 F8");
    s.stagedPriceCaption = QStringLiteral("价格");
    s.classListCaption = QStringLiteral("操作历史");
    // Lines go one by one here: no "删除全部" on the staged lines.
    s.stagedDeleteAll = false;
    return s;
}

}  // namespace

TF_Xsth_Add::TF_Xsth_Add(sales::SalesReturnService& service, const QString& number, const QString& date,
                         const QString& customer, bool intoPending)
    : GoodsPicker(xsthPickerSpec(), service, number, date, customer, intoPending), returns_(service)
{
    build();
}

QString TF_Xsth_Add::goodsSql(bool, bool byClass, const QString& order) const
{
    return sales::SalesReturnService::goodsListSql(sales::SalesReturnService::soldGoodsOnly(), byClass, order);
}

QVariantList TF_Xsth_Add::goodsParams(bool, bool byClass, const QString& classSn) const
{
    return sales::SalesReturnService::goodsListParams(sales::SalesReturnService::soldGoodsOnly(), byClass, partner(), classSn);
}

QString TF_Xsth_Add::goodsOrder(const QString& field, bool descending, bool) const
{
    // The lists name the goods table "a" either way.
    return sales::SalesPickerService::goodsListOrder(field, descending, true);
}

cmd::Outcome TF_Xsth_Add::stageBatch(const QStringList& goods, double)
{
    // A return only raises stock: nothing to ask, nothing refused.
    return returns_.stageDefaults(goods, partner(), documentDate());
}

void TF_Xsth_Add::openEditorAdd(const QString& goods)
{
    runXsthSele(QStringLiteral("xsth_add"), goods, 0, partner(), documentDate());
}

void TF_Xsth_Add::openEditorModi(qint64 stagedId, const QString& goods)
{
    runXsthSele(QStringLiteral("xsth_modi"), goods, stagedId, partner(), documentDate());
}

}  // namespace jxc
