/*
 * Adapts the shared goods picker to purchase returns. The frame asks it for the list's SQL,
 * parameters and order, which the return service supplies, and then either stages several goods at
 * once or opens the return's line editor for one. The supplier setting is read anew in each of the
 * three list methods, so they must all use the same test.
 */
#include "purchasing/forms/cgth_add.h"

#include "core/settings.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "purchasing/forms/cgjh_add.h"
#include "purchasing/forms/cgth_sele.h"

namespace jxc {

namespace {

docframe::PickerSpec returnPickerSpec()
{
    docframe::PickerSpec s = purchasePickerSpec(QStringLiteral("TF_Cgth_Add"), QStringLiteral("增加商品(采购退货)"), QStringLiteral("g_jj"));
    docframe::stageAsPicked(s);
    s.hints = QStringLiteral("可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选　　"
                             "请输入商品编号或名称查询商品,双击列表可以选择商品");
    s.addHint = QStringLiteral("把左侧选中的的商品添加到当前的退货单据上!\n快捷键 F8");
    s.specCaption = QStringLiteral("规格");
    s.goodsFooter = QStringLiteral("合计数量");
    return s;
}

// The supplier rule of the lists: set unless switched off, an empty setting counting as set.
bool supplierGoodsOnly() { return isFlagNotOff(csCt); }

}  // namespace

TF_Cgth_Add::TF_Cgth_Add(purchasing::ReturnService& service, const QString& number, const QString& date,
                         const QString& supplier, bool intoPending)
    : GoodsPicker(returnPickerSpec(), service, number, date, supplier, intoPending), returns_(service)
{
    // Called from this constructor because virtual calls made in the base constructor would not
    // reach the overrides below. The extra column needs the staged grid, so it follows.
    build();
    stagedGrid->addColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"))->setVisible(false);
}

// The frame's own by-supplier choice is ignored; the setting decides. With csCt empty the supplier
// condition is on.
QString TF_Cgth_Add::goodsSql(bool, bool byClass, const QString& order) const
{
    return purchasing::ReturnService::goodsListSql(supplierGoodsOnly(), byClass, isTrueFlag(csKc), order);
}

// Takes the same two conditions as goodsSql, since the values must match the placeholders of that
// statement in number and order.
QVariantList TF_Cgth_Add::goodsParams(bool, bool byClass, const QString& classSn) const
{
    return purchasing::ReturnService::goodsListParams(supplierGoodsOnly(), byClass, partner(), classSn);
}

QString TF_Cgth_Add::goodsOrder(const QString& field, bool descending, bool) const
{
    return purchasing::ReturnService::goodsListOrder(field, descending, supplierGoodsOnly());
}

// The quantity passed in is not used. A message that comes with success is shown here and then
// dropped by returning a plain done.
cmd::Outcome TF_Cgth_Add::stageBatch(const QStringList& goods, double)
{
    const cmd::Outcome o = returns_.stageDefaults(goods, [](const QString& q) { return ui::askYesNo(q); });
    if (!o.message.isEmpty()) ui::showInfo(o.message);
    return o.isDone() ? cmd::Outcome::done() : o;
}

// Row 0 because no staged row exists yet; openEditorModi passes the real id.
void TF_Cgth_Add::openEditorAdd(const QString& goods)
{
    runCgthSele(QStringLiteral("cgth_add"), goods, 0, partner());
}

void TF_Cgth_Add::openEditorModi(qint64 stagedId, const QString& goods)
{
    runCgthSele(QStringLiteral("cgth_modi"), goods, stagedId, partner());
}

}  // namespace jxc
