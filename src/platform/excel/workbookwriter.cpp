#include "platform/excel/workbookwriter.h"

#include "platform/db/dberror.h"
#include "platform/excel/biff.h"
#include "platform/excel/workbookreader.h"
#include "platform/format/datetime.h"

#include <algorithm>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <filesystem>

namespace jxc::excel {

namespace detail {

OutCell outCell(const QVariant& v)
{
    OutCell c;
    if (!v.isValid() || v.isNull()) return c;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        c.kind = OutCell::Number;
        c.number = v.toDouble();
        return c;
    case QMetaType::QDate: c.text = fmt::dateText(v.toDate()); break;
    case QMetaType::QDateTime: c.text = fmt::dateTimeText(v.toDateTime()); break;
    default: c.text = v.toString(); break;
    }
    c.kind = c.text.isEmpty() ? OutCell::Blank : OutCell::Text;
    return c;
}

}  // namespace detail

namespace {

[[noreturn]] void failWrite(const QString& path, const QString& reason)
{
    throw db::DbError(QStringLiteral("无法写入Excel文件：%1\r\n\r\n%2").arg(QFileInfo(path).fileName(), reason), path);
}

// Refuses a table that the format cannot hold, before anything is written.
void checkFits(const QString& path, const TableData& t, qsizetype maxRows, qsizetype maxCols, const QString& format)
{
    const qsizetype rows = static_cast<qsizetype>(t.rows.size()) + (t.headers.isEmpty() ? 0 : 1) + (t.bands.empty() ? 0 : 1);
    if (rows > maxRows) {
        failWrite(path, QStringLiteral("共%1行，超过了%2格式最多的%3行！").arg(rows).arg(format).arg(maxRows));
    }
    qsizetype cols = t.headers.size();
    for (const auto& r : t.rows) cols = std::max(cols, static_cast<qsizetype>(r.size()));
    if (cols > maxCols) {
        failWrite(path, QStringLiteral("共%1列，超过了%2格式最多的%3列！").arg(cols).arg(format).arg(maxCols));
    }
    auto checkText = [&](const QVariant& v, qsizetype row, qsizetype col) {
        if (v.typeId() == QMetaType::QString && v.toString().size() > kMaxCellChars) {
            failWrite(path, QStringLiteral("第%1行第%2列的内容超过%3个字符，Excel单元格容纳不下！")
                                .arg(row + 1)
                                .arg(col + 1)
                                .arg(kMaxCellChars));
        }
    };
    const qsizetype bandRows = t.bands.empty() ? 0 : 1;
    for (const TableData::Band& b : t.bands) {
        if (b.first < 0 || b.last < b.first || b.last >= maxCols) failWrite(path, QStringLiteral("带区“%1”的列不正确！").arg(b.caption));
        checkText(b.caption, 0, b.first);
    }
    for (qsizetype c = 0; c < t.headers.size(); ++c) checkText(t.headers[c], bandRows, c);
    const qsizetype first = bandRows + (t.headers.isEmpty() ? 0 : 1);
    for (size_t r = 0; r < t.rows.size(); ++r) {
        for (size_t c = 0; c < t.rows[r].size(); ++c) checkText(t.rows[r][c], first + r, c);
    }
}

// A sheet name holds at most 31 characters and none of those Excel reserves.
QString sheetName(const QString& wanted)
{
    QString name = wanted.left(31);
    for (QChar& ch : name) {
        if (QStringLiteral("[]:*?/\\").contains(ch)) ch = u'_';
    }
    return name.trimmed().isEmpty() ? QStringLiteral("Sheet1") : name;
}

QString cannotCreate() { return QStringLiteral("文件不能写入，请检查文件是否正被其他程序打开，或者文件夹是否允许写入！"); }

}  // namespace

void writeXlsx(const QString& path, const TableData& table, const QString& sheet)
{
    checkFits(path, table, 1048576, 16384, QStringLiteral(".xlsx"));
    // Written beside the target and moved over it only when complete.
    const QString part = path + QStringLiteral(".part");
    const QByteArray partName = QFile::encodeName(part);
    lxw_workbook* wb = workbook_new(partName.constData());
    if (!wb) failWrite(path, cannotCreate());
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName(sheet).toUtf8().constData());
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* band = workbook_add_format(wb);
    format_set_bold(band);
    format_set_align(band, LXW_ALIGN_CENTER);
    lxw_format* red = workbook_add_format(wb);
    format_set_bold(red);
    format_set_font_color(red, LXW_COLOR_RED);

    lxw_error err = ws ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (size_t c = 0; err == LXW_NO_ERROR && c < table.widths.size(); ++c) {
        if (table.widths[c] > 0) {
            const auto col = static_cast<lxw_col_t>(c);
            err = worksheet_set_column(ws, col, col, detail::widthChars(table.widths[c]), nullptr);
        }
    }
    auto put = [&](lxw_row_t row, lxw_col_t col, const QVariant& v, lxw_format* f) {
        const detail::OutCell cell = detail::outCell(v);
        if (cell.kind == detail::OutCell::Number) return worksheet_write_number(ws, row, col, cell.number, f);
        if (cell.kind == detail::OutCell::Text) return worksheet_write_string(ws, row, col, cell.text.toUtf8().constData(), f);
        return LXW_NO_ERROR;
    };
    lxw_row_t row = 0;
    if (!table.bands.empty()) {
        for (const TableData::Band& b : table.bands) {
            if (err != LXW_NO_ERROR) break;
            const auto first = static_cast<lxw_col_t>(b.first), last = static_cast<lxw_col_t>(b.last);
            // A range of one cell is no merge to the library.
            err = first == last ? put(row, first, b.caption, band)
                                : worksheet_merge_range(ws, row, first, row, last, b.caption.toUtf8().constData(), band);
        }
        ++row;
    }
    if (!table.headers.isEmpty()) {
        for (qsizetype c = 0; err == LXW_NO_ERROR && c < table.headers.size(); ++c) {
            const bool required = std::find(table.redHeaders.begin(), table.redHeaders.end(), c) != table.redHeaders.end();
            err = put(row, static_cast<lxw_col_t>(c), table.headers[c], required ? red : bold);
        }
        ++row;
    }
    for (const auto& r : table.rows) {
        for (size_t c = 0; err == LXW_NO_ERROR && c < r.size(); ++c) err = put(row, static_cast<lxw_col_t>(c), r[c], nullptr);
        ++row;
    }
    // workbook_close frees the workbook whatever happened before.
    const lxw_error closed = workbook_close(wb);
    if (err != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        QFile::remove(part);
        failWrite(path, closed == LXW_ERROR_CREATING_XLSX_FILE || closed == LXW_ERROR_CREATING_TMPFILE
                            ? cannotCreate()
                            : QString::fromUtf8(lxw_strerror(err != LXW_NO_ERROR ? err : closed)));
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(partName.toStdString()),
                            std::filesystem::path(QFile::encodeName(path).toStdString()), ec);
    if (ec) {
        QFile::remove(part);
        failWrite(path, cannotCreate());
    }
}

void writeXls(const QString& path, const TableData& table, const QString& sheet)
{
    checkFits(path, table, 65536, 256, QStringLiteral(".xls"));
    const QByteArray file = detail::compoundFile(QStringLiteral("Workbook"), detail::biffWorkbook(table, sheetName(sheet)));
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.commit()) {
        failWrite(path, cannotCreate());
    }
}

}  // namespace jxc::excel
