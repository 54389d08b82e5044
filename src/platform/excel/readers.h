#pragma once
// Inside the workbook readers: the two file formats and the common step from cells to a table.

#include "platform/excel/workbookreader.h"

#include <QString>

#include <vector>

namespace jxc::excel::detail {

// "无法读取Excel文件：<path>" followed by the reason, as a db::DbError.
[[noreturn]] void failRead(const QString& path, const QString& reason);
[[noreturn]] void failNotWorkbook(const QString& path);
[[noreturn]] void failEncrypted(const QString& path);
[[noreturn]] void failMissingSheet(const QString& path, const QString& sheet);

// "B5" for row 4, column 1 (both counted from 0).
QString cellName(int row, int col);

// Collects a sheet's cells in any order and applies the header-row rule.
class SheetBuilder {
public:
    SheetBuilder(const QString& path, const QString& sheet) : path_(path), sheet_(sheet) {}
    // Row and column count from 0. Empty texts are skipped: they neither widen the table nor
    // make a header row.
    void add(int row, int col, QString text);
    SheetData finish();

private:
    struct Cell {
        int row;
        int col;
        QString text;
    };
    QString path_;
    QString sheet_;
    std::vector<Cell> cells_;
    bool ordered_ = true;
};

QStringList xlsxSheetNames(const QString& path);
SheetData readXlsxSheet(const QString& path, const QString& sheet);
QStringList xlsSheetNames(const QString& path);
SheetData readXlsSheet(const QString& path, const QString& sheet);

// Excel date serials (days since 1899-12-30, or 1904-01-01) as texts.
enum class DateKind { None, Date, DateTime, Time };
QString serialText(double serial, DateKind kind, bool date1904);

}  // namespace jxc::excel::detail
