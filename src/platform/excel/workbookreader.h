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
// Any fault throws db::DbError with a Chinese message (a ReadError or a TooLargeError) and nothing
// is returned half read.

#include "platform/db/dberror.h"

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

// What one cell is as the file stores it, and the number format it is shown through: for checking
// that a written workbook shows what the screen shows.
struct CellLook {
    enum Kind { Empty, Number, Text, Boolean } kind = Empty;
    QString numberFormat;  // the number format code; "" for General
    bool operator==(const CellLook&) const = default;
};
// The cell at `row`, `col` of the sheet, both counted from 0 from the sheet's first cell (A1).
CellLook cellLook(const QString& path, const QString& sheet, int row, int col);

// What a long read or write of a workbook shows while it works, and how its count reads.
inline const QString kReadingText = QStringLiteral("正在读取Excel文件…");
inline const QString kRowsReadText = QStringLiteral("已读 %1 行");
inline const QString kWritingText = QStringLiteral("正在写入Excel文件…");
inline const QString kRowsWrittenText = QStringLiteral("已写 %1 行");
inline const QString kSavingText = QStringLiteral("正在保存Excel文件…");

// The longest text a cell may hold (Excel's own limit); a longer cell is refused.
constexpr int kMaxCellChars = 32767;

// How much a sheet may hold. A workbook of a few megabytes whose parts are mostly repeats expands
// to billions of cells or characters; these bounds are checked while the file is read, so such a
// file is refused as soon as one is passed, and any read stays well inside 1 GB of memory. A real
// workbook of goods or document lines is far below every one of them.
constexpr qint64 kMaxPartBytes = qint64(512) << 20;     // one XML part, inflated
constexpr qint64 kMaxSheetCells = 4'000'000;            // cells with a value
constexpr qint64 kMaxTableCells = 8'000'000;            // columns x rows from the header row down
constexpr qint64 kMaxSharedStrings = 4'000'000;
constexpr qint64 kMaxHeldBytes = qint64(600) << 20;     // what the texts and the table take in memory

// A workbook that cannot be read: missing or not to be opened, not a workbook or damaged, locked by
// a password, without the sheet asked for, or a sheet without a header row. The message names the
// file ("无法读取Excel文件：a.xlsx" and the reason); `reason()` is the reason alone
// ("工作簿设置了打开密码，请在Excel中取消密码后再导入！"), for a caller that says the refusal in its
// own words first.
class ReadError : public db::DbError {
public:
    ReadError(const QString& path, const QString& reason);
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// A workbook refused because it is too large to read (a limit above passed, or no memory left for
// it). The message names the file and says that it is too large, never that it is not Excel.
class TooLargeError : public db::DbError {
public:
    using db::DbError::DbError;
};

// The message of a TooLargeError for `path`, with the limit that was passed.
QString tooLargeText(const QString& path, const QString& reason);

}  // namespace jxc::excel
