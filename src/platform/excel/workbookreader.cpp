/*
 * Turns a workbook file into sheet names, cell looks or a table of texts. The public functions at
 * the end look at the file's first bytes and hand over to the xlsx or the xls reader. SheetBuilder
 * makes a table from loose cells: add() places each one and checks the limits, then finish()
 * squares the rows off and takes the first as column names. Failures leave as exceptions,
 * ReadError or TooLargeError, whose messages name the file without its folder.
 */
#include "platform/excel/workbookreader.h"

#include "platform/db/dberror.h"
#include "platform/excel/readers.h"
#include "platform/format/datetime.h"
#include "platform/format/numtext.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace jxc::excel {

QString tooLargeText(const QString& path, const QString& reason)
{
    return QStringLiteral("无法读取Excel文件：%1\r\n\r\n文件太大，不能导入：%2\r\n\r\n请把数据分成几个较小的文件后再导入。")
        .arg(QFileInfo(path).fileName(), reason);
}

ReadError::ReadError(const QString& path, const QString& reason)
    : db::DbError(QStringLiteral("无法读取Excel文件：%1\r\n\r\n%2").arg(QFileInfo(path).fileName(), reason), path), reason_(reason)
{
}

namespace detail {

void failRead(const QString& path, const QString& reason) { throw ReadError(path, reason); }

void failNotWorkbook(const QString& path)
{
    failRead(path, QStringLiteral("文件不是Excel工作簿，或者文件已经损坏！"));
}

void failEncrypted(const QString& path)
{
    failRead(path, QStringLiteral("工作簿设置了打开密码，请在Excel中取消密码后再导入！"));
}

void failMissingSheet(const QString& path, const QString& sheet)
{
    failRead(path, QStringLiteral("工作簿中没有工作表“%1”！").arg(sheet));
}

QString cellName(int row, int col)
{
    QString letters;
    // Column letters have no zero digit, hence the c - 1 in both places. Column 27 starts as c =
    // 28: 27 % 26 = 1 gives "B", then c = 27 / 26 = 1 gives "A", so "AB".
    for (int c = col + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

QString builtinFormatCode(int id)
{
    static const char* const codes[] = {"", "0", "0.00", "#,##0", "#,##0.00"};
    if (id >= 0 && id < 5) return QString::fromLatin1(codes[id]);
    if (id == 49) return QStringLiteral("@");
    // The bracketed id keeps such formats distinct from each other: 14 gives "[14]".
    return QStringLiteral("[%1]").arg(id);  // a built-in format not spelled out here
}

void failTooLarge(const QString& path, const QString& reason) { throw TooLargeError(tooLargeText(path, reason), path); }

void SheetBuilder::add(int row, int col, QString text, bool shared)
{
    if (text.isEmpty()) return;
    if (text.size() > kMaxCellChars) {
        failTooLarge(path_, QStringLiteral("工作表“%1”的单元格%2内容过长（超过%3个字符）！")
                                .arg(sheet_, cellName(row, col))
                                .arg(kMaxCellChars));
    }
    // Counts cells as they arrive, so a position given twice counts twice.
    if (++cells_ > kMaxSheetCells) {
        failTooLarge(path_, QStringLiteral("工作表“%1”的单元格超过%2个！").arg(sheet_).arg(kMaxSheetCells));
    }
    if (!shared) textBytes_ += textBytes(text.size());

    if (firstRow_ < 0) {
        firstRow_ = lastRow_ = row;
        minCol_ = maxCol_ = col;
    } else if (row < firstRow_) {
        // rows_[0] must stay the sheet's row firstRow_. With the first cell in row 5 and the next
        // in row 3, two empty rows go in front and firstRow_ becomes 3.
        rows_.insert(rows_.begin(), static_cast<size_t>(firstRow_ - row), {});
        firstRow_ = row;
    }
    lastRow_ = std::max(lastRow_, row);
    minCol_ = std::min(minCol_, col);
    maxCol_ = std::max(maxCol_, col);
    // A sparse sheet with a far-away cell would otherwise ask for billions of empty cells.
    const qint64 table = qint64(maxCol_ - minCol_ + 1) * (qint64(lastRow_) - firstRow_ + 1);
    if (table > kMaxTableCells) {
        failTooLarge(path_, QStringLiteral("工作表“%1”的行列范围超过%2个单元格！").arg(sheet_).arg(kMaxTableCells));
    }
    // Charges for the whole rectangle, not just the cells given, because finish() will pad every
    // row to full width.
    const qint64 held = baseBytes_ + textBytes_ + table * qint64(sizeof(QVariant)) +
                        (qint64(lastRow_) - firstRow_ + 1) * qint64(sizeof(std::vector<QVariant>));
    if (held > kMaxHeldBytes) {
        failTooLarge(path_, QStringLiteral("工作表“%1”的内容超过%2MB！").arg(sheet_).arg(kMaxHeldBytes >> 20));
    }

    const auto at = static_cast<size_t>(row - firstRow_);
    // Rows skipped over stay empty vectors until finish() pads them.
    if (at >= rows_.size()) rows_.resize(at + 1);
    std::vector<QVariant>& cells = rows_[at];
    if (static_cast<size_t>(col) >= cells.size()) {
        // Rows are mostly as wide as the ones before: one allocation per row.
        if (cells.empty()) cells.reserve(static_cast<size_t>(maxCol_) + 1);
        cells.resize(static_cast<size_t>(col) + 1);
    }
    // Later cells of the same position win, as they would on a second write.
    cells[static_cast<size_t>(col)] = QVariant(std::move(text));
}

SheetData SheetBuilder::finish()
{
    // Past this check at least one cell was stored, so rows_.front() below exists and is the first
    // row with any text.
    if (cells_ == 0) {
        failRead(path_, QStringLiteral("工作表“%1”没有标题行，第一行应当是各列的名称！").arg(sheet_));
    }
    const auto width = static_cast<size_t>(maxCol_ - minCol_ + 1);
    const QVariant empty{QString()};
    for (std::vector<QVariant>& r : rows_) {
        r.resize(static_cast<size_t>(maxCol_) + 1);
        // Drops the unused columns on the left, which add() kept so that it could index by
        // absolute column. Cells in C to E give minCol_ 2 and maxCol_ 4: each row grows to 5
        // cells, loses 2 and ends 3 wide.
        r.erase(r.begin(), r.begin() + minCol_);
        for (QVariant& v : r) {
            if (!v.isValid()) v = empty;
        }
    }

    SheetData out;
    QSet<QString> taken;
    const std::vector<QVariant>& header = rows_.front();
    for (size_t c = 0; c < width; ++c) {
        const QString text = header[c].toString();
        // The number is the column's place in the trimmed table, from 1, not its letter in the
        // sheet.
        QString name = text.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : text;
        // Names must differ regardless of case. Headers "Qty", "qty", "QTY" become "Qty", "qty1",
        // "QTY2": the third finds "qty1" taken and moves on to 2.
        if (taken.contains(name.toLower())) {
            int n = 1;
            while (taken.contains((name + QString::number(n)).toLower())) ++n;
            name += QString::number(n);
        }
        taken.insert(name.toLower());
        out.columns << name;
    }
    rows_.erase(rows_.begin());
    // The rows leave without a copy. The counters and row bounds are not reset, so a builder
    // serves one sheet only.
    out.rows = std::move(rows_);
    rows_.clear();
    return out;
}

QString serialText(double serial, DateKind kind, bool date1904)
{
    // Beyond the year 9999 or before the epoch the cell shows no date; keep the number.
    if (kind == DateKind::None || !std::isfinite(serial) || serial < 0 || serial > 2958465.99999) {
        return fmt::floatToText(serial);
    }
    // Round to whole seconds before splitting off the days, so that a time just short of midnight
    // carries into the next day. 1.999999 gives 172800 seconds, which is day 2 at 00:00:00, never
    // a time of 24:00:00.
    const qint64 seconds = std::llround(serial * 86400.0);
    qint64 days = seconds / 86400;
    const int secs = static_cast<int>(seconds % 86400);
    QDate epoch(1899, 12, 30);
    if (date1904) {
        epoch = QDate(1904, 1, 1);
    } else if (days < 61) {
        // Excel counts a 29 February 1900 that never was; serials before it are one day off.
        epoch = QDate(1899, 12, 31);
        // Serial 60, the day that never was, shows as 28 February 1900 like serial 59; 61 falls on
        // 1 March by the usual epoch.
        if (days == 60) days = 59;
    }
    const QDate date = epoch.addDays(days);
    const QTime time = QTime(0, 0).addSecs(secs);
    switch (kind) {
    case DateKind::Date: return fmt::dateText(date);
    case DateKind::Time: return time.toString(QStringLiteral("HH:mm:ss"));
    default: return fmt::dateTimeText(QDateTime(date, time));
    }
}

}  // namespace detail

namespace {

enum class Kind { Xlsx, Xls };

// The content decides and the extension plays no part, so a renamed workbook still reaches the
// right reader. A file shorter than a signature matches neither and is refused.
Kind kindOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        detail::failRead(path, QStringLiteral("文件不存在或者不能打开！"));
    }
    const QByteArray head = f.read(8);
    if (head.startsWith("PK\x03\x04")) return Kind::Xlsx;
    if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return Kind::Xls;
    // Does not return, so no value is needed after it.
    detail::failNotWorkbook(path);
}

}  // namespace

QStringList sheetNames(const QString& path)
{
    return kindOf(path) == Kind::Xlsx ? detail::xlsxSheetNames(path) : detail::xlsSheetNames(path);
}

CellLook cellLook(const QString& path, const QString& sheet, int row, int col)
{
    return kindOf(path) == Kind::Xlsx ? detail::xlsxCellLook(path, sheet, row, col) : detail::xlsCellLook(path, sheet, row, col);
}

SheetData readSheet(const QString& path, const QString& sheet)
{
    return kindOf(path) == Kind::Xlsx ? detail::readXlsxSheet(path, sheet) : detail::readXlsSheet(path, sheet);
}

}  // namespace jxc::excel
