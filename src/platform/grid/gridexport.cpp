#include "platform/grid/gridexport.h"

#include "platform/excel/workbookwriter.h"
#include "platform/format/numtext.h"

namespace jxc::grid {

namespace {

// Decimals the positive section of a display pattern shows at most ("#,0.00;-#,0.00" -> 2), -1
// for a pattern without a decimal point.
int patternDecimals(const QString& pattern)
{
    const QString positive = pattern.section(QLatin1Char(';'), 0, 0);
    const int point = positive.indexOf(QLatin1Char('.'));
    if (point < 0) return pattern.isEmpty() ? -1 : 0;
    int n = 0;
    for (int i = point + 1; i < positive.size(); ++i) {
        if (positive[i] == u'0' || positive[i] == u'#') ++n;
    }
    return n;
}

}  // namespace

void writeWorkbook(const QString& path, const ExportTable& table)
{
    excel::TableData data;
    data.headers = table.headers;
    for (const ExportTable::Band& b : table.bands) data.bands.push_back({b.caption, b.first, b.last});
    data.widths.assign(table.widths.begin(), table.widths.end());
    data.rows.reserve(table.rows.size());
    for (const auto& row : table.rows) {
        std::vector<QVariant> out;
        out.reserve(row.size());
        for (const ExportCell& c : row) {
            if (c.value.typeId() == QMetaType::Double) {
                // A number keeps being a number, with the decimals the grid shows of it.
                const int d = patternDecimals(c.numberFormat);
                out.emplace_back(d < 0 ? c.value.toDouble() : fmt::roundMoney(c.value.toDouble(), d));
            } else {
                out.push_back(c.value);
            }
        }
        data.rows.push_back(std::move(out));
    }
    if (path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) excel::writeXls(path, data);
    else excel::writeXlsx(path, data);
}

}  // namespace jxc::grid
