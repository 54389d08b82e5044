#pragma once
// A goods list as the exports and imports meet it: code, name, barcode, unit, prices, stock and a
// note on every third row, the rows the workbook benchmarks write and read.

#include "platform/excel/workbookwriter.h"

namespace jxc::bench {

inline excel::TableData goodsTable(int rows)
{
    using excel::TableData;
    TableData t;
    t.headers = QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("条码"),
                            QStringLiteral("单位"), QStringLiteral("进价"), QStringLiteral("售价"),
                            QStringLiteral("库存"), QStringLiteral("备注")};
    t.rows.reserve(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        t.rows.push_back({QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("测试商品第%1号").arg(i),
                          qint64(6901234000000) + i, QStringLiteral("个"), 12.5 + i % 100, 19.9 + i % 37, i % 500,
                          i % 3 ? QString() : QStringLiteral("备注%1").arg(i % 17)});
    }
    return t;
}

}  // namespace jxc::bench
