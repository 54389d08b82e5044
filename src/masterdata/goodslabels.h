#pragma once
// Barcode labels and price tags without their windows: the shared label queue (one row per goods
// item with the number of labels wanted; printing leaves it as it is), the label rows a print
// shows, and the price-tag queries of the catalogue.
//
// Labels are joined to goods by code, not by barcode: two goods sharing a barcode never print
// each other's labels, and goods without a barcode print none. The label rows are built in
// memory for each print, so operators printing at once never clear each other's rows.

#include "masterdata/goodscatalog.h"
#include "platform/app/command.h"
#include "platform/db/query.h"

#include <QList>
#include <QString>

namespace jxc::masterdata {

inline const QString kLabelCodeRequired = QStringLiteral("请输入商品编号！");
inline const QString kLabelGoodsUnknown = QStringLiteral("系统中没有所查询的商品，请核对后输入！");
inline const QString kLabelNoBarcode = QStringLiteral("该商品没有商品条码，不能打印条码！");
inline const QString kLabelCountPositive = QStringLiteral("打印数量必须大于0！");
inline const QString kLabelCountNotNegative = QStringLiteral("数量不能小于0！");
inline const QString kLabelAccumulateQuestion = QStringLiteral("商品编号已经存在，是否累加条码数量？");
inline const QString kLabelDeleteQuestion = QStringLiteral("您确定要删除选中的商品条码吗？");
inline const QString kLabelDataset = QStringLiteral("frxDBDataset1");
inline const QString kLabelTemplate = QStringLiteral("report/txm.fr3");
inline const QString kPriceTagTemplate = QStringLiteral("report/goodsprice.fr3");

// The queue as the window's grid shows it (queue order), and the picker's goods: enabled goods
// with a barcode, the built-in item left out.
QString labelQueueSql();
QString labelPickerSql();

// "增加(F4)": queues `count` labels of the goods with the typed code (trimmed and sanitised as
// every typed key). Refusals: empty code, unknown goods, goods without a barcode, a count below 1.
// A queued code asks kLabelAccumulateQuestion; Yes adds the count to its row.
cmd::Outcome addLabel(const QString& typedCode, int count, const cmd::Answers& answers);
// "修改": sets the count of the queue row `queueId`; 0 keeps the row and prints none; a negative
// count is refused.
cmd::Outcome changeLabelCount(qint64 queueId, int count);
// "删除": removes the goods' row from the queue after kLabelDeleteQuestion.
cmd::Outcome deleteLabel(const QString& goodsSn, const cmd::Answers& answers);

// Fills `q` with one row per label: each queued goods item with a barcode `tm_sl` times, in queue
// order; columns id (1, 2, ...), tm_code (the barcode), g_sn, g_name, dw_name, gg_name,
// color_name, g_sj. Returns the number of labels.
int openLabelRows(db::Query& q);

// Price tags of the catalogue ("打印所有商品的标价签"): the goods of the search (name, code, short
// code or specification containing the text), or without a search text the selected class's own
// goods (no class selected: all), enabled goods only unless disabled goods are shown; the
// built-in item never. Every row carries gc_name and `company`.
BoundSql priceTagsSql(const QString& searchText, const QString& classSn, bool showDisabled, const QString& company);
// Price tags of the selected rows ("打印被选择商品的标价签"), in row order; none selected gives no row.
BoundSql priceTagsSql(const QList<qint64>& ids, const QString& company);

}  // namespace jxc::masterdata
