#pragma once
// Reading workbooks: the sheet list and one sheet's cells as texts.
//
// The file's content decides how it is read (a zip package is read as ".xlsx", a compound file as
// ".xls"), so a workbook saved under the other extension still reads.
//
// A sheet reads as a table: its first used row holds the column names (an empty name becomes
// "F<n>", the n-th column; a repeated name gets a number appended so that every column can be
// reached by name), the rows below are the records, every value the text a user sees in the cell:
// numbers in their shortest form (12 -> "12", 12.5 -> "12.5"), cells formatted as dates as
// "yyyy-MM-dd", times as "HH:mm:ss", booleans as "TRUE"/"FALSE" (in ".xls" files "1"/"0": freexl
// gives them as numbers), empty and missing cells as "".
// Any fault throws db::DbError with a Chinese message and nothing is returned half read.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace jxc::excel {

struct SheetData {
    QStringList columns;                       // the first row
    std::vector<std::vector<QVariant>> rows;   // the rows below it, every cell a QString
};

// Sheet names in workbook order.
QStringList sheetNames(const QString& path);
SheetData readSheet(const QString& path, const QString& sheet);

// The longest text a cell may hold (Excel's own limit); a longer cell is refused.
constexpr int kMaxCellChars = 32767;

}  // namespace jxc::excel
