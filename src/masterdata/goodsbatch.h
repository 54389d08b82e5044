#pragma once
// The catalogue's batch tools on many goods at once: a price level as a multiple of another
// price, the delete of the selected goods that have no business yet, and their minimum stock.
// Each is one transaction; the questions are asked before it and the goods re-read inside.

#include "masterdata/goodscatalog.h"
#include "platform/app/command.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace jxc::masterdata {

inline const QString kBatchDeleteQuestion = QStringLiteral("您确定要删除选中商品信息吗！");
inline const QString kMinimumStockQuestion = QStringLiteral("您确定要修改选中商品的最低库存吗！");

// The level box's entries ("一级批发价".."五级批发价", "预设售价") and the base box's entries
// ("预设售价", "一级批发价".."五级批发价", "预设进价", "上次进价", "成本均价"), in their order.
QStringList priceLevelNames();
QStringList priceBaseNames();

enum class PriceRange {
    ExactClass = 0,  // "当前类别": the goods of that class, not of its subclasses
    AllGoods = 1,    // "全部商品": every goods item, the built-in one included
};

// Level := base × factor, rounded to 8 decimals, for the goods of class `classSn` or all goods.
// `level` and `base` are indexes into the two lists above (out of range: Nothing). `changed`
// receives the number of goods rows written.
cmd::Outcome setPriceLevel(int level, int base, double factor, PriceRange range, const QString& classSn,
                           int* changed = nullptr);

// Deletes the selected goods (row ids, in selection order) after the question. The built-in
// item and goods held (goodsHold, every ledger row but an opening row counting as business) stay, each with a line in `notes`; the rest go with every side row the single delete takes,
// their pictures after the commit. Done carries "成功删除：<n>  个商品信息。".
struct BatchDeleteResult {
    int deleted = 0;
    QStringList notes;
};
cmd::Outcome deleteGoodsBatch(const QList<qint64>& ids, const cmd::Answers& answers, BatchDeleteResult* result);

// Sets the minimum stock of the selected goods after the question. The column holds whole numbers:
// the value is rounded half away from zero (2.5 -> 3). Done carries "成功修改：<n>  个商品信息。".
cmd::Outcome setMinimumStock(const QList<qint64>& ids, double value, const cmd::Answers& answers);

// "商品编号：<g> 商品名称：<n>  为系统内置商品，不能删除！" and
// "商品编号：<g> 商品名称：<n>  已发生过业务，单据号：<number> 不能删除！"
QString batchBuiltinLine(const QString& goodsSn, const QString& name);
QString batchInUseLine(const QString& goodsSn, const QString& name, const QString& number);
// The line of any hold: batchInUseLine for a document, else the code and name before the single
// delete's sentence.
QString batchHoldLine(const QString& goodsSn, const QString& name, const GoodsHold& hold);

}  // namespace jxc::masterdata
