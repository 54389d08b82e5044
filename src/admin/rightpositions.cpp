/*
 * Holds the table that gives each right its column and position, and converts between captions,
 * positions and right strings. A position is nothing but the place of a caption in its group's
 * list, so the order of the lists is data: rightPosition and rightText both count on it.
 */
#include "admin/rightpositions.h"

namespace jxc::admin {

namespace {

QStringList captions(std::initializer_list<const char16_t*> texts)
{
    QStringList out;
    for (const char16_t* t : texts) out << QString::fromUtf16(t);
    return out;
}

}  // namespace

const std::vector<RightGroup>& rightGroups()
{
    // Built on the first call and then shared. A caption inserted in the middle moves all later
    // ones and changes what saved right strings grant, so new ones belong at the end of a group.
    // For example, 清除日志 is the 16th of qtcz, the position clearLog asks for.
    static const std::vector<RightGroup> groups = {
        {QStringLiteral("cggl"), QStringLiteral("入库管理"),
         captions({u"采购入库录入", u"采购入库审核", u"采购退货录入", u"采购退货审核", u"生产入库录入", u"生产入库审核",
                   u"次品返工录入", u"次品返工审核", u"入库统计", u"退货统计", u"商品库存查询", u"采购进货取消审核",
                   u"采购退货取消审核", u"生产入库取消审核", u"次品返工取消审核", u"允许在采购进货待审核界面添加商品",
                   u"允许删除采购进货待审核单据", u"采购进货允许增加新商品", u"允许使用采购入库查询功能"})},
        {QStringLiteral("xsgl"), QStringLiteral("出库管理"),
         captions({u"商品销售录入", u"商品销售审核", u"顾客退货录入", u"顾客退货审核", u"部门领用录入", u"部门领用审核",
                   u"部门退回录入", u"部门退回审核", u"出库统计", u"退库统计", u"商品库存查询", u"商品销售取消审核",
                   u"顾客退货取消审核", u"部门领用取消审核", u"部门退回取消审核", u"允许在商品销售待审核界面添加商品",
                   u"允许删除商品销售待审核单据", u"允许使用商品销售查询功能"})},
        {QStringLiteral("kcgl"), QStringLiteral("库存管理"),
         captions({u"库存盘点录入", u"库存盘点审核", u"商品库存查询", u"库存报警", u"库存盘点取消审核"})},
        {QStringLiteral("tjgl"), QStringLiteral("统计报表"),
         captions({u"进销存明细表", u"进销存汇总表", u"收货对帐单", u"发货对帐单", u"发货成本统计", u"销售毛利统计",
                   u"商品库存查询", u"库存核对", u"修改商品均价", u"单据查询"})},
        {QStringLiteral("wlzk"), QStringLiteral("往来帐款"),
         captions({u"应收登记", u"收款登记", u"应收帐表", u"应付登记", u"付款登记", u"应付帐表", u"应收登记审核",
                   u"收款登记审核", u"应付登记审核", u"付款登记审核", u"商品库存查询"})},
        {QStringLiteral("qtcz"), QStringLiteral("其它操作"),
         captions({u"商品管理", u"供货商设置", u"客户设置", u"部门管理", u"系统设置", u"操作员设置", u"角色管理",
                   u"帐套管理", u"报表设计", u"备份/恢复数据库", u"数据清理", u"显示商品成本价", u"显示商品销售价",
                   u"数据结算", u"查看日志", u"清除日志"})},
    };
    return groups;
}

const RightGroup* rightGroup(const QString& column)
{
    // The pointer leads into the static list and stays valid as long as that list.
    for (const RightGroup& g : rightGroups())
        if (g.column == column) return &g;
    return nullptr;
}

int rightPosition(const QString& column, const QString& caption)
{
    const RightGroup* g = rightGroup(column);
    // indexOf gives -1 for an unknown caption, which becomes 0. The column is needed because
    // captions repeat: 商品库存查询 is position 11 in cggl but 3 in kcgl.
    return g ? static_cast<int>(g->children.indexOf(caption)) + 1 : 0;
}

QString rightText(const QList<bool>& ticks)
{
    QString s;
    s.reserve(ticks.size());
    // An unticked right is written as 0, not skipped, so later positions keep their place.
    for (bool t : ticks) s += t ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

}  // namespace jxc::admin
