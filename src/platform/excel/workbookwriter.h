#pragma once
// Writing workbooks: the grid exports and the daily mail's attachments. One sheet, a bold header
// row (with a band row above it when the table has bands), column widths, and below it the rows:
// numbers as numbers (with their column's number format), booleans as true/false cells, everything
// else as text; last a bold footer row when the table has one.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace jxc::excel {

struct TableData {
    QStringList headers;                      // the bold first row; none when empty
    std::vector<int> widths;                  // column widths in pixels as on screen; 0 or missing: default
    std::vector<std::vector<QVariant>> rows;  // numeric variants become numbers, bool true/false cells,
                                              // null or "" an empty cell, dates "yyyy-MM-dd", anything
                                              // else its text
    // Per column, the display pattern (fmt::formatFloat notation) its numbers are shown through,
    // written as the cells' number format; "" or missing: General.
    QStringList formats;
    // The footer row under the rows (a grid's sums), with its own patterns; none when empty.
    std::vector<QVariant> footer;
    QStringList footerFormats;
    std::vector<int> redHeaders;              // header cells drawn red (.xlsx): the columns a model
                                              // workbook requires
    // Captions over groups of columns ("上期结存" over its 数量 and 金额), written as a bold row
    // above the headers, each caption merged over its columns; none when empty.
    struct Band {
        QString caption;
        int first = 0;  // columns, counted from 0
        int last = 0;
    };
    std::vector<Band> bands;
};

// The spreadsheet number format code that shows a number as the display pattern does
// ("#,0.00;-#,0.00" -> "#,##0.00;-#,##0.00", "￥,0.00;-￥,0.00" -> "\"￥\"#,##0.00;-\"￥\"#,##0.00");
// "" (General) for an empty pattern.
QString numberFormatCode(const QString& displayPattern);

// Writes the table as an ".xlsx" (Office Open XML) workbook with one sheet. The file appears
// whole or not at all: an existing file is replaced only when the new one is complete. Throws
// db::DbError with a Chinese message when the file cannot be written (its cause: no room on the
// disk, no right to write the folder, or another, with the system's or the library's words) or
// the table does not fit the format (1,048,576 rows, 16,384 columns, 32,767 characters a cell).
void writeXlsx(const QString& path, const TableData& table, const QString& sheet = QStringLiteral("Sheet1"));

// The same as an ".xls" (Excel 97-2003) workbook; that format holds at most 65,536 rows (the
// header included) and 256 columns.
void writeXls(const QString& path, const TableData& table, const QString& sheet = QStringLiteral("Sheet1"));

}  // namespace jxc::excel
