#pragma once
// Reading workbooks: the sheet list and one sheet's cells as texts.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace jxc::excel {

struct SheetData {
    QStringList columns;                       // the first row
    std::vector<std::vector<QVariant>> rows;   // the rows below it, every cell a QString
};

// Sheet names in workbook order. Throws db::DbError with a Chinese message when the file cannot
// be read as a workbook.
QStringList sheetNames(const QString& path, bool xls);
SheetData readSheet(const QString& path, bool xls, const QString& sheet);

}  // namespace jxc::excel
