// The ".xls" reader: BIFF workbooks through freexl, which already gives date cells as
// 'YYYY-MM-DD' texts. freexl tells neither a cell's number format nor a boolean from a number:
// for those the workbook stream is walked here.

#include "platform/app/progress.h"
#include "platform/excel/readers.h"

#include "platform/format/numtext.h"

#include <QFile>
#include <QHash>
#include <QtEndian>

#include <freexl.h>

namespace jxc::excel::detail {

namespace {

class XlsFile {
public:
    explicit XlsFile(const QString& path) : path_(path)
    {
        const int rc = freexl_open(QFile::encodeName(path).constData(), &handle_);
        if (rc != FREEXL_OK || !handle_) {
            handle_ = nullptr;
            failOpen(rc);
        }
        unsigned int protection = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK &&
            protection == FREEXL_BIFF_OBFUSCATED) {
            failEncrypted(path);
        }
    }
    ~XlsFile()
    {
        if (handle_) freexl_close(handle_);
    }
    XlsFile(const XlsFile&) = delete;
    XlsFile& operator=(const XlsFile&) = delete;

    const void* handle() const { return handle_; }

    QStringList sheetNames() const
    {
        unsigned int count = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) failNotWorkbook(path_);
        QStringList names;
        for (unsigned short i = 0; i < count; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle_, i, &name) != FREEXL_OK || !name) failNotWorkbook(path_);
            names << QString::fromUtf8(name);
        }
        return names;
    }

private:
    [[noreturn]] void failOpen(int rc) const
    {
        if (rc == FREEXL_FILE_NOT_FOUND) failRead(path_, QStringLiteral("文件不存在或者不能打开！"));
        // A password-protected ".xlsx" is a compound file that holds the encrypted package in
        // place of a workbook stream.
        if (rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND && isEncryptedPackage()) failEncrypted(path_);
        failNotWorkbook(path_);
    }

    bool isEncryptedPackage() const
    {
        QFile f(path_);
        if (!f.open(QIODevice::ReadOnly)) return false;
        const QString name = QStringLiteral("EncryptedPackage");
        const QByteArray utf16(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
        // Directory entries sit in the file's sectors; names are UTF-16, little-endian.
        while (!f.atEnd()) {
            const qint64 at = f.pos();
            const QByteArray block = f.read(1 << 20);
            if (block.contains(utf16)) return true;
            if (f.atEnd()) break;
            f.seek(at + block.size() - utf16.size());
        }
        return false;
    }

    QString path_;
    const void* handle_ = nullptr;
};

QString cellText(const FreeXL_CellValue& v)
{
    switch (v.type) {
    case FREEXL_CELL_INT: return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE: return fmt::floatToText(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return QString::fromUtf8(v.value.text_value);
    default: return {};
    }
}

quint16 le16(const QByteArray& b, qsizetype at)
{
    return at + 2 <= b.size() ? qFromLittleEndian<quint16>(b.constData() + at) : 0;
}
quint32 le32(const QByteArray& b, qsizetype at)
{
    return at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + at) : 0;
}

// The "Workbook" stream of a compound file, read through its sector chains; streams of the mini
// stream (below 4,096 bytes) are not read, no workbook being that small.
QByteArray workbookStream(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) failRead(path, QStringLiteral("文件不存在或者不能打开！"));
    const QByteArray file = f.readAll();
    const int shift = le16(file, 0x1E);
    if (shift < 7 || shift > 16) failNotWorkbook(path);
    const qsizetype sector = qsizetype(1) << shift;
    auto sectorAt = [&](quint32 n) { return file.mid((qsizetype(n) + 1) * sector, sector); };
    std::vector<quint32> fatSectors;
    for (int i = 0; i < 109; ++i) fatSectors.push_back(le32(file, 0x4C + 4 * i));
    for (quint32 d = le32(file, 0x44), n = 0; d < 0xFFFFFFFA && n < le32(file, 0x48); ++n) {
        const QByteArray s = sectorAt(d);
        for (qsizetype i = 0; i + 4 < sector; i += 4) fatSectors.push_back(le32(s, i));
        d = le32(s, sector - 4);
    }
    std::vector<quint32> fat;
    for (quint32 i = 0; i < le32(file, 0x2C) && i < fatSectors.size(); ++i) {
        const QByteArray s = sectorAt(fatSectors[i]);
        for (qsizetype k = 0; k < sector; k += 4) fat.push_back(le32(s, k));
    }
    auto chain = [&](quint32 start) {
        QByteArray out;
        for (size_t steps = 0; start < fat.size() && steps <= fat.size(); ++steps, start = fat[start]) out += sectorAt(start);
        return out;
    };
    const QByteArray dir = chain(le32(file, 0x30));
    for (qsizetype e = 0; e + 128 <= dir.size(); e += 128) {
        const int chars = std::max(0, le16(dir, e + 0x40) / 2 - 1);
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + e), std::min(chars, 31));
        if (dir[e + 0x42] != 2 || (name != u"Workbook" && name != u"Book")) continue;
        const quint32 size = le32(dir, e + 0x78);
        if (size < 4096) failNotWorkbook(path);
        return chain(le32(dir, e + 0x74)).left(size);
    }
    failNotWorkbook(path);
}

// A BIFF8 string of `lengthBytes` (1 or 2) length bytes, a flags byte and its characters.
QString biffString(const QByteArray& b, qsizetype at, int lengthBytes)
{
    const int n = lengthBytes == 1 ? static_cast<quint8>(b.at(at)) : le16(b, at);
    const bool wide = b.at(at + lengthBytes) & 1;
    const char* chars = b.constData() + at + lengthBytes + 1;
    if (at + lengthBytes + 1 + n * (wide ? 2 : 1) > b.size()) return {};
    return wide ? QString::fromUtf16(reinterpret_cast<const char16_t*>(chars), n) : QString::fromLatin1(chars, n);
}

}  // namespace

CellLook xlsCellLook(const QString& path, const QString& sheet, int row, int col)
{
    const QByteArray w = workbookStream(path);
    QHash<int, QString> codes;  // FORMAT records by id
    std::vector<int> xfFormats;  // the number format of each XF
    qsizetype sheetAt = -1;
    auto records = [&](qsizetype at, const auto& each) {
        while (at + 4 <= w.size()) {
            const quint16 type = le16(w, at), size = le16(w, at + 2);
            const QByteArray body = w.mid(at + 4, size);
            at += 4 + size;
            if (type == 0x000A || !each(type, body)) return;  // EOF
        }
    };
    records(0, [&](quint16 type, const QByteArray& b) {
        if (type == 0x041E) codes.insert(le16(b, 0), biffString(b, 2, 2));  // FORMAT
        if (type == 0x00E0) xfFormats.push_back(le16(b, 2));                // XF
        if (type == 0x0085 && biffString(b, 6, 1) == sheet) sheetAt = le32(b, 0);  // BOUNDSHEET
        return true;
    });
    if (sheetAt < 0) failMissingSheet(path, sheet);
    CellLook look;
    auto found = [&](CellLook::Kind kind, int xf) {
        look.kind = kind;
        const int id = xf < static_cast<int>(xfFormats.size()) ? xfFormats[static_cast<size_t>(xf)] : 0;
        look.numberFormat = codes.contains(id) ? codes.value(id) : builtinFormatCode(id);
        return false;
    };
    records(sheetAt, [&](quint16 type, const QByteArray& b) {
        if (type == 0x00BD && le16(b, 0) == row) {  // MULRK: runs of numbers
            const int first = le16(b, 2);
            if (col >= first && (col - first) * 6 + 10 <= b.size()) return found(CellLook::Number, le16(b, 4 + (col - first) * 6));
            return true;
        }
        if (le16(b, 0) != row || le16(b, 2) != col) return true;
        switch (type) {
        case 0x0203: case 0x027E: return found(CellLook::Number, le16(b, 4));  // NUMBER, RK
        case 0x00FD: case 0x0204: return found(CellLook::Text, le16(b, 4));    // LABELSST, LABEL
        case 0x0205: return b.at(7) ? true : found(CellLook::Boolean, le16(b, 4));  // BOOLERR, not an error
        case 0x0201: return found(CellLook::Empty, le16(b, 4));                // BLANK
        default: return true;
        }
    });
    return look;
}

QStringList xlsSheetNames(const QString& path)
{
    return XlsFile(path).sheetNames();
}

SheetData readXlsSheet(const QString& path, const QString& sheet)
{
    progress::Step step(kReadingText, kRowsReadText);
    XlsFile xls(path);
    const qsizetype index = xls.sheetNames().indexOf(sheet);
    if (index < 0) failMissingSheet(path, sheet);
    if (freexl_select_active_worksheet(xls.handle(), static_cast<unsigned short>(index)) != FREEXL_OK) {
        failNotWorkbook(path);
    }
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(xls.handle(), &rows, &cols) != FREEXL_OK) failNotWorkbook(path);
    SheetBuilder builder(path, sheet);
    step.setTotal(rows);
    for (unsigned int r = 0; r < rows; ++r) {
        step.setDone(r + 1);
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(xls.handle(), r, c, &v) != FREEXL_OK) failNotWorkbook(path);
            builder.add(static_cast<int>(r), c, cellText(v));
        }
    }
    return builder.finish();
}

}  // namespace jxc::excel::detail
