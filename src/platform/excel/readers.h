#pragma once
// Inside the workbook readers: the two file formats and the common step from cells to a table.

#include "platform/excel/workbookreader.h"

#include <QString>

#include <vector>

namespace jxc::excel::detail {

// "无法读取Excel文件：<path>" followed by the reason, as a ReadError.
[[noreturn]] void failRead(const QString& path, const QString& reason);
[[noreturn]] void failNotWorkbook(const QString& path);
[[noreturn]] void failEncrypted(const QString& path);
[[noreturn]] void failMissingSheet(const QString& path, const QString& sheet);
// A TooLargeError for `path`.
[[noreturn]] void failTooLarge(const QString& path, const QString& reason);

// The memory a text of `chars` characters takes on the heap (header, characters, allocator).
inline qint64 textBytes(qsizetype chars) { return 32 + 2 * qint64(chars); }

// "B5" for row 4, column 1 (both counted from 0).
QString cellName(int row, int col);

// Collects a sheet's cells in any order, straight into its rows, and applies the header-row rule.
// Every cell is checked against the limits as it arrives: a sheet too large is refused on the
// cell that passes a limit, before the rest of the file is read.
class SheetBuilder {
public:
    // `heldBytes`: what the reader already holds for this sheet (its shared strings).
    SheetBuilder(const QString& path, const QString& sheet, qint64 heldBytes = 0)
        : path_(path), sheet_(sheet), baseBytes_(heldBytes)
    {
    }
    // Row and column count from 0. Empty texts are skipped: they neither widen the table nor
    // make a header row. `shared`: the text is a copy of one the reader already holds (a shared
    // string), which costs no memory of its own.
    void add(int row, int col, QString text, bool shared = false);
    SheetData finish();

private:
    QString path_;
    QString sheet_;
    qint64 baseBytes_ = 0;
    qint64 cells_ = 0;
    qint64 textBytes_ = 0;
    // Rows from the header row down, each as wide as its last cell (absolute column numbers);
    // an invalid QVariant is a cell not given.
    std::vector<std::vector<QVariant>> rows_;
    int firstRow_ = -1;
    int lastRow_ = -1;
    int minCol_ = 0;
    int maxCol_ = 0;
};

QStringList xlsxSheetNames(const QString& path);
SheetData readXlsxSheet(const QString& path, const QString& sheet);
QStringList xlsSheetNames(const QString& path);
SheetData readXlsSheet(const QString& path, const QString& sheet);

CellLook xlsxCellLook(const QString& path, const QString& sheet, int row, int col);
CellLook xlsCellLook(const QString& path, const QString& sheet, int row, int col);
// The code of a built-in number format ("" for General, "0.00" for 2).
QString builtinFormatCode(int id);

// Excel date serials (days since 1899-12-30, or 1904-01-01) as texts.
enum class DateKind { None, Date, DateTime, Time };
QString serialText(double serial, DateKind kind, bool date1904);

}  // namespace jxc::excel::detail
