/*
 * Copies a grid's export table into the structure the workbook writers take, then picks the writer
 * by the ending of the path.
 */
#include "platform/grid/gridexport.h"

#include "platform/excel/workbookwriter.h"

namespace jxc::grid {

void writeWorkbook(const QString& path, const ExportTable& table)
{
    excel::TableData data;
    data.headers = table.headers;
    for (const ExportTable::Band& b : table.bands) data.bands.push_back({b.caption, b.first, b.last});
    data.widths.assign(table.widths.begin(), table.widths.end());
    // The stored figures, each column's numbers shown through its display pattern.
    data.rows.reserve(table.rows.size());
    for (const auto& row : table.rows) {
        std::vector<QVariant> out;
        out.reserve(row.size());
        for (size_t c = 0; c < row.size(); ++c) {
            out.push_back(row[c].value);
            // Formats are kept per column, not per cell. If column 2 is the first with a pattern,
            // the list is padded to "", "", pattern; a later row's pattern for that column
            // replaces it.
            if (!row[c].numberFormat.isEmpty()) {
                while (data.formats.size() <= static_cast<qsizetype>(c)) data.formats << QString();
                data.formats[static_cast<qsizetype>(c)] = row[c].numberFormat;
            }
        }
        data.rows.push_back(std::move(out));
    }
    // Footer values and formats grow together, empty formats included, so equal positions belong
    // together.
    for (const ExportCell& c : table.footer) {
        data.footer.push_back(c.value);
        data.footerFormats << c.numberFormat;
    }
    if (path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) excel::writeXls(path, data);
    else excel::writeXlsx(path, data);
}

}  // namespace jxc::grid
