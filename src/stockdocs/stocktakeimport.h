#pragma once
// The stock take's import of counted quantities, widget-free: column 0 the counted quantity,
// column 1 the goods code. Each row captures the goods item's book stock as it is read. A row is
// not imported when its quantity is empty, not a number or below 0 (0 is a count), when the code
// names no goods item, or, for a row otherwise good, when the goods item is on the stock take
// already (any operator's line) or was named by an earlier good row of the workbook: a goods item
// is counted once, and a row with a bad count says its own fault rather than the repeat. The good
// rows join the operator's lines under the stock take's number (redrawn when another operator
// holds it).

#include "docframe/lineimport.h"

#include <QByteArray>
#include <QSet>

#include <QVariantList>

#include <unordered_map>
#include <vector>

namespace jxc::stockdocs {

class StockTakeService;

inline const QString kCountEmptyText = QStringLiteral("数量不能为空");
inline const QString kCountNotNumberText = QStringLiteral("数量不是有效数字");
inline const QString kCountBelowZeroText = QStringLiteral("数量不能为负数");
inline const QString kCountGoodsUnknownText = QStringLiteral("商品编号不正确");

class StockTakeLineImport : public docframe::DocumentLineImport {
public:
    explicit StockTakeLineImport(StockTakeService& service);

    QString previewSql() const override;

protected:
    // The goods the sheet names and the goods on the stock take, each read once for the sheet.
    void readAhead(const std::vector<QStringList>& rows) override;
    docframe::LineVerdict stageRow(const QStringList& cells) override;
    void afterRows() override;
    void transfer() override;
    QString summary(const docframe::LineImportCounts& c) const override { return docframe::lineImportSummary(c, false); }
    // A count covers the whole store: thousands of lines at once.
    QStringList filledTables() const override { return {QStringLiteral("jxc_kcpdsp")}; }

private:
    struct GoodsFacts {
        QString unit;
        double price = 0;
        double stock = 0;
    };

    // A read's look-ups by code, folded as the database compares codes (ASCII case ignored).
    std::unordered_map<QByteArray, GoodsFacts> goods_;
    QSet<QByteArray> counted_;  // on the stock take, or named by an earlier good row
    std::vector<QVariantList> staged_;  // the scratch rows of the read, written after its last row
};

}  // namespace jxc::stockdocs
