#include "platform/excel/workbookwriter.h"

#include "platform/app/progress.h"
#include "platform/db/dberror.h"
#include "platform/excel/biff.h"
#include "platform/excel/workbookreader.h"
#include "platform/format/datetime.h"
#include "platform/format/formatfloat.h"
#include "platform/win/filewrite.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <utility>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <minizip/unzip.h>
#include <xlsxwriter.h>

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
    case QMetaType::Bool:
        c.kind = OutCell::Boolean;
        c.number = v.toBool() ? 1 : 0;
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

// Characters a number format shows as they are; any other literal is quoted, since letters, "%",
// "@", "*", "_" and the like mean something to a spreadsheet.
bool plainInFormat(QChar c) { return QStringView(u"-+() $:/").contains(c); }

// One section of a display pattern as a section of a number format code. The digits are gathered
// into one number where the first of them stands, in the spreadsheet's own spelling: grouping as
// "#,##0", "#0" as "0", the decimals as the pattern keeps them ("0" always shown, "#" when
// significant). Literals keep their places around it.
QString sectionCode(const QString& section)
{
    int intCount = 0, firstZero = -1, fracCount = 0, minFrac = 0;
    bool grouping = false, point = false;
    QString out, literal;
    qsizetype numberAt = -1;
    auto flushLiteral = [&] {
        QString run;  // quoted characters share one pair of quotes
        auto closeRun = [&] {
            if (!run.isEmpty()) out += u'"' + run + u'"';
            run.clear();
        };
        for (const QChar c : literal) {
            if (plainInFormat(c) || c == u'"') {
                closeRun();
                out += c == u'"' ? QStringLiteral("\\\"") : QString(c);
            } else {
                run += c;
            }
        }
        closeRun();
        literal.clear();
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = section.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            literal += section.mid(i + 1, stop - i - 1);
            i = stop;
        } else if (c == u',') {
            grouping = true;
        } else if (c == u'.' || c == u'0' || c == u'#') {
            flushLiteral();
            if (numberAt < 0) numberAt = out.size();
            if (c == u'.') {
                point = true;
            } else if (point) {
                ++fracCount;
                if (c == u'0') minFrac = fracCount;
            } else {
                if (c == u'0' && firstZero < 0) firstZero = intCount;
                ++intCount;
            }
        } else {
            literal += c;
        }
    }
    flushLiteral();
    if (numberAt < 0) return out;  // a text without a number
    const int zeros = firstZero < 0 ? 0 : intCount - firstZero;
    QString number;
    if (grouping) {
        number = QString(std::max(intCount - zeros, 4 - zeros), u'#') + QString(zeros, u'0');
        number.insert(1, u',');
    } else {
        number = zeros > 0 ? QString(zeros, u'0') : QStringLiteral("#");
    }
    if (fracCount > 0) number += u'.' + QString(minFrac, u'0') + QString(fracCount - minFrac, u'#');
    out.insert(numberAt, number);
    return out;
}

[[noreturn]] void failWrite(const QString& path, const QString& reason)
{
    throw db::DbError(QStringLiteral("无法写入Excel文件：%1\r\n\r\n%2").arg(QFileInfo(path).fileName(), reason), path);
}

// Refuses a table that the format cannot hold, before anything is written.
void checkFits(const QString& path, const TableData& t, qsizetype maxRows, qsizetype maxCols, const QString& format)
{
    const qsizetype rows = static_cast<qsizetype>(t.rows.size()) + (t.headers.isEmpty() ? 0 : 1) + (t.bands.empty() ? 0 : 1) +
                           (t.footer.empty() ? 0 : 1);
    if (rows > maxRows) {
        failWrite(path, QStringLiteral("共%1行，超过了%2格式最多的%3行！").arg(rows).arg(format).arg(maxRows));
    }
    qsizetype cols = t.headers.size();
    for (const auto& r : t.rows) cols = std::max(cols, static_cast<qsizetype>(r.size()));
    cols = std::max(cols, static_cast<qsizetype>(t.footer.size()));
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
    for (size_t c = 0; c < t.footer.size(); ++c) checkText(t.footer[c], first + static_cast<qsizetype>(t.rows.size()), c);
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

// The shared sentences of a failed write, the workbook's own for a cause none of them names.
using win::WriteFault;
using win::writeFault;

QString writeFailureText(WriteFault fault, const win::WritePlace& place, const QString& words)
{
    return win::writeFailureText({fault, place, words}, cannotCreate());
}

win::WritePlace tempPlace(const QString& folder) { return win::temporaryFolder(folder); }

// The workbook put in the place of `path` whole, or nothing: an existing file keeps its content on
// any failure. `chunk` gives the bytes in order, an empty array at the end.
void saveWhole(const QString& path, const std::function<QByteArray()>& chunk)
{
    const win::WriteFailure failed = win::saveWhole(path, chunk);
    if (failed.failed()) failWrite(path, win::writeFailureText(failed, cannotCreate()));
}

// Why a package the library wrote is not whole, "" when it is. The library does not check its
// writes into its temporary files: on a disk without room a part is cut short and the package
// closes as if nothing happened. A cut part is no well-formed XML, or fails its checksum.
QString packageFault(const QString& file)
{
    unzFile z = unzOpen64(QFile::encodeName(file).constData());
    if (!z) return QStringLiteral("the package cannot be opened");
    QString fault;
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (int rc = unzGoToFirstFile(z); rc == UNZ_OK && fault.isEmpty(); rc = unzGoToNextFile(z)) {
        char name[512] = {};
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(z, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(z) != UNZ_OK) {
            fault = QStringLiteral("the package's directory is damaged");
            break;
        }
        const QString part = QString::fromUtf8(name);
        const bool xml = part.endsWith(QLatin1String(".xml")) || part.endsWith(QLatin1String(".rels"));
        QXmlStreamReader reader;
        int n = 0;
        while ((n = unzReadCurrentFile(z, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
            if (!xml) continue;
            reader.addData(QByteArray(buffer.constData(), n));
            // Invalid with PrematureEndOfDocumentError: it waits for more.
            while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) {}
            if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError) break;
        }
        // The checksum is compared once the whole part was read.
        const bool intact = unzCloseCurrentFile(z) == UNZ_OK && n == 0;
        if (xml && (reader.hasError() || !reader.atEnd())) {
            fault = part + QStringLiteral(": ") + reader.errorString();
        } else if (!intact) {
            fault = part + QStringLiteral(": damaged");
        }
    }
    unzClose(z);
    return fault;
}

}  // namespace

QString numberFormatCode(const QString& displayPattern)
{
    if (displayPattern.isEmpty()) return {};
    const QStringList parts = fmt::patternSections(displayPattern);
    const QString positive = sectionCode(parts[0]);
    QStringList code{positive};
    if (parts.size() >= 2) {
        // An empty section shows nothing in a spreadsheet, but the positive one (behind a "-" for
        // negatives) on screen.
        code << (parts[1].isEmpty() ? QStringLiteral("-") + positive : sectionCode(parts[1]));
        if (parts.size() >= 3) code << (parts[2].isEmpty() ? positive : sectionCode(parts[2]));
    }
    return code.join(u';');
}

void writeXlsx(const QString& path, const TableData& table, const QString& sheet)
{
    checkFits(path, table, 1048576, 16384, QStringLiteral(".xlsx"));
    progress::Step step(kWritingText, kRowsWrittenText, static_cast<qint64>(table.rows.size()));
    // The library writes into a folder of our own in the temporary folder, its own temporary files
    // too, and the workbook is checked whole there before it takes the target's place.
    const QString temp = QDir::tempPath();
    errno = 0;
    const QTemporaryDir work;
    if (!work.isValid()) {
        const int error = errno;
        failWrite(path, writeFailureText(writeFault(error), tempPlace(temp), work.errorString()));
    }
    const QString made = work.filePath(QStringLiteral("book.xlsx"));
    const QByteArray madeName = QFile::encodeName(made);
    QByteArray workName = QFile::encodeName(work.path());
    lxw_workbook_options options{};
    options.tmpdir = workName.data();
    lxw_workbook* wb = workbook_new_opt(madeName.constData(), &options);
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
    // One format for each number format code, plain or bold (the footer's).
    QHash<QString, lxw_format*> numberFormats;
    auto numberFormat = [&](const QStringList& patterns, size_t col, bool strong) -> lxw_format* {
        const QString code = numberFormatCode(patterns.value(static_cast<qsizetype>(col)));
        if (code.isEmpty()) return strong ? bold : nullptr;
        const QString key = (strong ? QStringLiteral("b") : QStringLiteral("n")) + code;
        lxw_format*& f = numberFormats[key];
        if (!f) {
            f = workbook_add_format(wb);
            format_set_num_format(f, code.toUtf8().constData());
            if (strong) format_set_bold(f);
        }
        return f;
    };
    auto put = [&](lxw_row_t row, lxw_col_t col, const QVariant& v, lxw_format* f) {
        const detail::OutCell cell = detail::outCell(v);
        if (cell.kind == detail::OutCell::Number) return worksheet_write_number(ws, row, col, cell.number, f);
        if (cell.kind == detail::OutCell::Boolean) return worksheet_write_boolean(ws, row, col, cell.number != 0, f);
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
        for (size_t c = 0; err == LXW_NO_ERROR && c < r.size(); ++c) {
            err = put(row, static_cast<lxw_col_t>(c), r[c], numberFormat(table.formats, c, false));
        }
        ++row;
        step.advance();
    }
    for (size_t c = 0; err == LXW_NO_ERROR && c < table.footer.size(); ++c) {
        err = put(row, static_cast<lxw_col_t>(c), table.footer[c], numberFormat(table.footerFormats, c, true));
    }
    // workbook_close frees the workbook whatever happened before; the error number is that of the
    // file operation that failed in it, if one did. The library packs the file in one call, rows
    // counted no more, then the package is read back whole and copied into place: seconds on a
    // large table. A step of its own that counts them, its calls on a worker, so that the program
    // is painted and the window's text moves meanwhile. errno belongs to the thread that packed.
    progress::Step saving(kSavingText, progress::kSecondsTaken, progress::Counts::Seconds);
    lxw_error closed = LXW_NO_ERROR;
    int closeError = 0;
    progress::runAside(saving, [&] {
        errno = 0;
        closed = workbook_close(wb);
        closeError = errno;
    });
    if (err != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        const lxw_error first = err != LXW_NO_ERROR ? err : closed;
        const bool fileFailed = closed == LXW_ERROR_CREATING_XLSX_FILE || closed == LXW_ERROR_CREATING_TMPFILE ||
                                closed == LXW_ERROR_ZIP_FILE_OPERATION;
        failWrite(path, writeFailureText(fileFailed ? writeFault(closeError) : WriteFault::Other, tempPlace(temp),
                                         QString::fromUtf8(lxw_strerror(first))));
    }
    // Cut short can only be a write that found no room (the files were open and being written).
    QString fault;
    progress::runAside(saving, [&] { fault = packageFault(made); });
    if (!fault.isEmpty()) failWrite(path, writeFailureText(WriteFault::DiskFull, tempPlace(temp), fault));
    QFile book(made);
    if (!book.open(QIODevice::ReadOnly)) {
        failWrite(path, writeFailureText(WriteFault::Other, tempPlace(temp), book.errorString()));
    }
    // `book` is read on the worker alone: this thread only waits for it.
    progress::runAside(saving, [&] {
        saveWhole(path, [&] {
            const QByteArray bytes = book.read(1024 * 1024);
            if (bytes.isEmpty() && !book.atEnd()) {
                failWrite(path, writeFailureText(WriteFault::Other, tempPlace(temp), book.errorString()));
            }
            return bytes;
        });
    });
}

void writeXls(const QString& path, const TableData& table, const QString& sheet)
{
    checkFits(path, table, 65536, 256, QStringLiteral(".xls"));
    QByteArray file = detail::compoundFile(QStringLiteral("Workbook"), detail::biffWorkbook(table, sheetName(sheet)));
    saveWhole(path, [&file] { return std::exchange(file, QByteArray()); });
}

}  // namespace jxc::excel
