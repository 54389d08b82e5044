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

namespace detail {

void failRead(const QString& path, const QString& reason)
{
    throw db::DbError(QStringLiteral("无法读取Excel文件：%1\r\n\r\n%2").arg(QFileInfo(path).fileName(), reason), path);
}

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
    for (int c = col + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

void SheetBuilder::add(int row, int col, QString text)
{
    if (text.isEmpty()) return;
    if (text.size() > kMaxCellChars) {
        failRead(path_, QStringLiteral("工作表“%1”的单元格%2内容过长（超过%3个字符）！")
                            .arg(sheet_, cellName(row, col))
                            .arg(kMaxCellChars));
    }
    if (!cells_.empty()) {
        const Cell& last = cells_.back();
        if (row < last.row || (row == last.row && col <= last.col)) ordered_ = false;
    }
    cells_.push_back({row, col, std::move(text)});
}

// A sparse sheet with a far-away cell would otherwise ask for billions of empty cells.
constexpr qint64 kMaxTableCells = 20'000'000;

SheetData SheetBuilder::finish()
{
    if (cells_.empty()) {
        failRead(path_, QStringLiteral("工作表“%1”没有标题行，第一行应当是各列的名称！").arg(sheet_));
    }
    if (!ordered_) {
        // Later cells of the same position win, as they would on a second write.
        std::stable_sort(cells_.begin(), cells_.end(),
                         [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    }
    int minCol = cells_.front().col, maxCol = minCol;
    for (const Cell& c : cells_) {
        minCol = std::min(minCol, c.col);
        maxCol = std::max(maxCol, c.col);
    }
    const int headerRow = cells_.front().row;
    const int lastRow = cells_.back().row;
    const int width = maxCol - minCol + 1;
    if (qint64(width) * (qint64(lastRow) - headerRow + 1) > kMaxTableCells) {
        failRead(path_, QStringLiteral("工作表“%1”太大，不能导入！").arg(sheet_));
    }

    SheetData out;
    std::vector<QString> header(width);
    auto it = cells_.begin();
    for (; it != cells_.end() && it->row == headerRow; ++it) header[it->col - minCol] = std::move(it->text);
    QSet<QString> taken;
    for (int c = 0; c < width; ++c) {
        QString name = header[c].isEmpty() ? QStringLiteral("F%1").arg(c + 1) : header[c];
        if (taken.contains(name.toLower())) {
            int n = 1;
            while (taken.contains((name + QString::number(n)).toLower())) ++n;
            name += QString::number(n);
        }
        taken.insert(name.toLower());
        out.columns << name;
    }

    const QVariant empty{QString()};
    out.rows.reserve(static_cast<size_t>(lastRow - headerRow));
    for (int r = headerRow + 1; r <= lastRow; ++r) {
        std::vector<QVariant> row(width, empty);
        for (; it != cells_.end() && it->row == r; ++it) row[it->col - minCol] = std::move(it->text);
        out.rows.push_back(std::move(row));
    }
    cells_.clear();
    return out;
}

QString serialText(double serial, DateKind kind, bool date1904)
{
    // Beyond the year 9999 or before the epoch the cell shows no date; keep the number.
    if (kind == DateKind::None || !std::isfinite(serial) || serial < 0 || serial > 2958465.99999) {
        return fmt::floatToText(serial);
    }
    const qint64 seconds = std::llround(serial * 86400.0);
    qint64 days = seconds / 86400;
    const int secs = static_cast<int>(seconds % 86400);
    QDate epoch(1899, 12, 30);
    if (date1904) {
        epoch = QDate(1904, 1, 1);
    } else if (days < 61) {
        // Excel counts a 29 February 1900 that never was; serials before it are one day off.
        epoch = QDate(1899, 12, 31);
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

Kind kindOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        detail::failRead(path, QStringLiteral("文件不存在或者不能打开！"));
    }
    const QByteArray head = f.read(8);
    if (head.startsWith("PK\x03\x04")) return Kind::Xlsx;
    if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return Kind::Xls;
    detail::failNotWorkbook(path);
}

}  // namespace

QStringList sheetNames(const QString& path)
{
    return kindOf(path) == Kind::Xlsx ? detail::xlsxSheetNames(path) : detail::xlsSheetNames(path);
}

SheetData readSheet(const QString& path, const QString& sheet)
{
    return kindOf(path) == Kind::Xlsx ? detail::readXlsxSheet(path, sheet) : detail::readXlsSheet(path, sheet);
}

}  // namespace jxc::excel
