// The ".xls" writer: a BIFF8 workbook stream (Excel 97-2003) in a compound file. Texts go into
// the shared string table as UTF-16, so any script survives; numbers as NUMBER records, each
// column's number format in a FORMAT record that its cells' XF names; booleans as BOOLERR records.

#include "platform/excel/biff.h"

#include "platform/app/progress.h"
#include "platform/excel/workbookreader.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace jxc::excel::detail {

namespace {

constexpr int kMaxRecordData = 8224;
constexpr quint16 kCellXf = 15;    // the first cell format after the 15 style formats
constexpr quint16 kHeaderXf = 16;  // the same in bold
constexpr quint16 kBandXf = 17;    // bold and centred over its merged columns
constexpr quint16 kFirstCustomFormat = 164;  // below are the built-in number formats

void put16(QByteArray& b, quint16 v)
{
    char le[2];
    qToLittleEndian(v, le);
    b.append(le, 2);
}

void put32(QByteArray& b, quint32 v)
{
    char le[4];
    qToLittleEndian(v, le);
    b.append(le, 4);
}

void putDouble(QByteArray& b, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    char le[8];
    qToLittleEndian(bits, le);
    b.append(le, 8);
}

void set32(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

void putUtf16(QByteArray& b, QStringView s) { b.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2); }

void record(QByteArray& out, quint16 type, const QByteArray& body)
{
    put16(out, type);
    put16(out, static_cast<quint16>(body.size()));
    out.append(body);
}

// A short name (font, sheet): one-byte length, then UTF-16.
QByteArray shortString(QStringView s)
{
    QByteArray b;
    b.append(static_cast<char>(s.size()));
    b.append('\x01');
    putUtf16(b, s);
    return b;
}

QByteArray bof(quint16 kind)
{
    QByteArray b;
    put16(b, 0x0600);  // BIFF8
    put16(b, kind);
    put16(b, 0x0DBB);  // build
    put16(b, 0x07CC);  // year
    put32(b, 0x00000041);
    put32(b, 0x00000006);
    return b;
}

QByteArray font(bool bold)
{
    QByteArray b;
    put16(b, 220);  // 11 points in twentieths
    put16(b, bold ? 0x0001 : 0);  // older readers take the bold flag from here
    put16(b, 0x7FFF);  // automatic colour
    put16(b, bold ? 700 : 400);
    put16(b, 0);
    b.append('\0');     // no underline
    b.append('\x02');   // family: roman
    b.append('\x86');   // GB2312 character set
    b.append('\0');
    b.append(shortString(u"宋体"));
    return b;
}

QByteArray xf(quint16 font, bool style, bool centred = false, quint16 numberFormat = 0)
{
    QByteArray b;
    put16(b, font);
    put16(b, numberFormat);              // 0: General
    put16(b, style ? 0xFFF5 : 0x0001);   // locked; a style format has no parent
    b.append(centred ? '\x22' : '\x20');  // bottom aligned, centred or by the cell's kind
    b.append('\0');
    b.append('\0');
    // A cell format sets its font, alignment, borders, pattern and protection, and its number
    // format when it has one.
    b.append(style ? '\0' : numberFormat ? '\xFC' : '\xF8');
    put32(b, 0);                         // no borders
    put32(b, 0);
    put16(b, 0x20C0);                    // default pattern colours
    return b;
}

// The shared string table split into SST and CONTINUE records, with the index of every bucket of
// strings that EXTSST needs.
struct StringTable {
    std::vector<QByteArray> bodies;  // SST first, then CONTINUE
    struct Mark {
        size_t record;
        int offset;  // within the record, its 4-byte header included
    };
    std::vector<Mark> marks;  // the start of every dsst-th string
    quint16 dsst = 8;
};

StringTable stringTable(const QStringList& strings, quint32 total)
{
    StringTable t;
    t.dsst = static_cast<quint16>(std::max<qsizetype>(8, strings.size() / 128 + 1));
    QByteArray head;
    put32(head, total);
    put32(head, static_cast<quint32>(strings.size()));
    t.bodies.push_back(head);
    for (qsizetype i = 0; i < strings.size(); ++i) {
        QStringView s = strings[i];
        // A string that does not fit the rest of the record starts a new one: then only texts
        // of more than 8,220 characters span three records, which freexl misreads.
        if (!t.bodies.back().isEmpty() && t.bodies.back().size() + 3 + s.size() * 2 > kMaxRecordData) {
            t.bodies.emplace_back();
        }
        if (i % t.dsst == 0) t.marks.push_back({t.bodies.size() - 1, 4 + static_cast<int>(t.bodies.back().size())});
        QByteArray* body = &t.bodies.back();
        put16(*body, static_cast<quint16>(s.size()));
        body->append('\x01');
        while (!s.isEmpty()) {
            qsizetype room = (kMaxRecordData - body->size()) / 2;
            if (room == 0) {
                // A string carried on into the next record starts it with its flags again.
                t.bodies.emplace_back();
                body = &t.bodies.back();
                body->append('\x01');
                room = (kMaxRecordData - 1) / 2;
            }
            const qsizetype n = std::min(room, s.size());
            putUtf16(*body, s.first(n));
            s = s.sliced(n);
        }
    }
    return t;
}

// The cell formats of the table's numbers beyond the fixed ones: one FORMAT record for each number
// format code, one XF record for each code plain or bold.
struct NumberFormats {
    quint16 firstXf = 0;                     // the first of their XFs, after the fixed ones
    std::vector<QString> codes;              // format 164 onwards
    std::vector<std::pair<quint16, bool>> xfs;  // (format, bold), XF firstXf onwards
    QHash<QString, quint16> xfOf;            // "b"/"n" + code -> XF

    quint16 xfFor(const QStringList& patterns, size_t col, bool bold)
    {
        return xfFor(numberFormatCode(patterns.value(static_cast<qsizetype>(col))), bold);
    }
    quint16 xfFor(const QString& code, bool bold)
    {
        if (code.isEmpty()) return bold ? kHeaderXf : kCellXf;
        const QString key = (bold ? QStringLiteral("b") : QStringLiteral("n")) + code;
        if (const auto it = xfOf.constFind(key); it != xfOf.cend()) return *it;
        auto known = std::find(codes.begin(), codes.end(), code);
        if (known == codes.end()) known = codes.insert(codes.end(), code);
        xfs.emplace_back(static_cast<quint16>(kFirstCustomFormat + (known - codes.begin())), bold);
        return xfOf[key] = static_cast<quint16>(firstXf + xfs.size() - 1);
    }
};

}  // namespace

double widthChars(int pixels) { return pixels <= 5 ? 0.0 : (pixels - 5) / 7.0; }

QByteArray biffWorkbook(const TableData& table, const QString& sheet)
{
    // Cells first: the strings they use make the shared string table.
    QStringList strings;
    QHash<QString, quint32> index;
    quint32 textCells = 0;
    QByteArray cells;
    quint16 lastCol = 0;
    auto putCell = [&](quint16 row, quint16 col, const OutCell& c, quint16 xfIndex) {
        if (c.kind == OutCell::Blank) return;
        lastCol = std::max<quint16>(lastCol, col + 1);
        QByteArray b;
        put16(b, row);
        put16(b, col);
        put16(b, xfIndex);
        if (c.kind == OutCell::Number) {
            putDouble(b, c.number);
            record(cells, 0x0203, b);  // NUMBER
            return;
        }
        if (c.kind == OutCell::Boolean) {
            b.append(c.number != 0 ? '\x01' : '\0');
            b.append('\0');  // a boolean, not an error
            record(cells, 0x0205, b);  // BOOLERR
            return;
        }
        auto it = index.constFind(c.text);
        if (it == index.cend()) {
            it = index.insert(c.text, static_cast<quint32>(strings.size()));
            strings << c.text;
        }
        put32(b, *it);
        ++textCells;
        record(cells, 0x00FD, b);  // LABELSST
    };
    quint16 row = 0;
    if (!table.bands.empty()) {
        for (const TableData::Band& b : table.bands) {
            putCell(row, static_cast<quint16>(b.first), outCell(b.caption), kBandXf);
            lastCol = std::max<quint16>(lastCol, static_cast<quint16>(b.last + 1));
        }
        ++row;
    }
    if (!table.headers.isEmpty()) {
        for (qsizetype c = 0; c < table.headers.size(); ++c) {
            putCell(row, static_cast<quint16>(c), outCell(table.headers[c]), kHeaderXf);
        }
        ++row;
    }
    NumberFormats formats;
    formats.firstXf = static_cast<quint16>(table.bands.empty() ? kBandXf : kBandXf + 1);
    progress::Step step(kWritingText, kRowsWrittenText, static_cast<qint64>(table.rows.size()));
    for (const auto& r : table.rows) {
        for (size_t c = 0; c < r.size(); ++c) {
            putCell(row, static_cast<quint16>(c), outCell(r[c]), formats.xfFor(table.formats, c, false));
        }
        ++row;
        step.advance();
    }
    if (!table.footer.empty()) {
        for (size_t c = 0; c < table.footer.size(); ++c) {
            putCell(row, static_cast<quint16>(c), outCell(table.footer[c]), formats.xfFor(table.footerFormats, c, true));
        }
        ++row;
    }

    QByteArray out;
    record(out, 0x0809, bof(0x0005));
    QByteArray b;
    put16(b, 0x04B0);  // UTF-16
    record(out, 0x0042, b);  // CODEPAGE
    b.clear();
    for (quint16 v : {0x0000, 0x0000, 0x4000, 0x2000, 0x0038, 0x0000, 0x0000, 0x0001, 0x0258}) put16(b, v);
    record(out, 0x003D, b);  // WINDOW1
    b.clear();
    put16(b, 0);
    record(out, 0x0022, b);  // DATEMODE: 1900
    // Font 4 does not exist in BIFF, so the fifth record is font 5, the bold one.
    for (int i = 0; i < 4; ++i) record(out, 0x0031, font(false));
    record(out, 0x0031, font(true));
    for (size_t i = 0; i < formats.codes.size(); ++i) {
        b.clear();
        put16(b, static_cast<quint16>(kFirstCustomFormat + i));
        const QString& code = formats.codes[i];
        put16(b, static_cast<quint16>(code.size()));
        b.append('\x01');
        putUtf16(b, code);
        record(out, 0x041E, b);  // FORMAT
    }
    for (int i = 0; i < 15; ++i) record(out, 0x00E0, xf(0, true));
    record(out, 0x00E0, xf(0, false));
    record(out, 0x00E0, xf(5, false));
    if (!table.bands.empty()) record(out, 0x00E0, xf(5, false, true));
    for (const auto& [format, bold] : formats.xfs) record(out, 0x00E0, xf(bold ? 5 : 0, false, false, format));
    b.clear();
    put16(b, 0x8000);  // built-in style "Normal" on format 0
    b.append('\0');
    b.append('\xFF');
    record(out, 0x0293, b);  // STYLE
    b.clear();
    put32(b, 0);  // where the sheet starts, set below
    put16(b, 0);  // a visible worksheet
    b.append(shortString(sheet));
    const qsizetype sheetPos = out.size() + 4;
    record(out, 0x0085, b);  // BOUNDSHEET

    const StringTable sst = stringTable(strings, textCells);
    std::vector<qsizetype> recordStart;
    for (size_t i = 0; i < sst.bodies.size(); ++i) {
        recordStart.push_back(out.size());
        record(out, i == 0 ? 0x00FC : 0x003C, sst.bodies[i]);
    }
    b.clear();
    put16(b, sst.dsst);
    for (const auto& m : sst.marks) {
        put32(b, static_cast<quint32>(recordStart[m.record] + m.offset));
        put16(b, static_cast<quint16>(m.offset));
        put16(b, 0);
    }
    record(out, 0x00FF, b);  // EXTSST
    record(out, 0x000A, {});  // EOF

    set32(out, sheetPos, static_cast<quint32>(out.size()));
    record(out, 0x0809, bof(0x0010));
    for (size_t c = 0; c < table.widths.size(); ++c) {
        if (table.widths[c] <= 0) continue;
        b.clear();
        put16(b, static_cast<quint16>(c));
        put16(b, static_cast<quint16>(c));
        put16(b, static_cast<quint16>(std::min(255.0, widthChars(table.widths[c]) + 0.71) * 256));
        put16(b, kCellXf);
        put16(b, 0);
        put16(b, 0);
        record(out, 0x007D, b);  // COLINFO
    }
    b.clear();
    put32(b, 0);
    put32(b, lastCol ? row : 0);
    put16(b, 0);
    put16(b, lastCol);
    put16(b, 0);
    record(out, 0x0200, b);  // DIMENSIONS
    out.append(cells);
    b.clear();
    put16(b, 0x06B6);  // grid lines, headings, zeros shown; the selected sheet
    for (int i = 0; i < 8; ++i) put16(b, i == 3 ? 0x40 : 0);
    record(out, 0x023E, b);  // WINDOW2
    // The bands' merged ranges, at most 1,027 to a record.
    std::vector<const TableData::Band*> merged;
    for (const TableData::Band& band : table.bands) {
        if (band.last > band.first) merged.push_back(&band);
    }
    for (size_t from = 0; from < merged.size(); from += 1027) {
        const size_t n = std::min<size_t>(1027, merged.size() - from);
        b.clear();
        put16(b, static_cast<quint16>(n));
        for (size_t i = from; i < from + n; ++i) {
            put16(b, 0);
            put16(b, 0);
            put16(b, static_cast<quint16>(merged[i]->first));
            put16(b, static_cast<quint16>(merged[i]->last));
        }
        record(out, 0x00E5, b);  // MERGEDCELLS
    }
    record(out, 0x000A, {});  // EOF
    return out;
}

QByteArray compoundFile(const QString& streamName, QByteArray stream)
{
    constexpr quint32 kSector = 512;
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;
    // Streams below 4096 bytes would belong in the mini stream; padding keeps to one kind of
    // sector. Readers stop at the workbook's EOF records.
    if (stream.size() < 4096) stream.append(QByteArray(4096 - stream.size(), '\0'));
    const auto streamSize = static_cast<quint32>(stream.size());
    const quint32 dataSectors = (streamSize + kSector - 1) / kSector;
    stream.append(QByteArray(dataSectors * kSector - stream.size(), '\0'));

    quint32 fatSectors = 0, difatSectors = 0;
    for (;;) {
        const quint32 total = dataSectors + 1 + fatSectors + difatSectors;
        const quint32 fat = (total + 127) / 128;
        const quint32 difat = fat > 109 ? (fat - 109 + 126) / 127 : 0;
        if (fat == fatSectors && difat == difatSectors) break;
        fatSectors = fat;
        difatSectors = difat;
    }
    const quint32 dirSector = dataSectors;
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + fatSectors;

    std::vector<quint32> fat(fatSectors * 128, kFree);
    for (quint32 i = 0; i < dataSectors; ++i) fat[i] = i + 1 < dataSectors ? i + 1 : kEnd;
    fat[dirSector] = kEnd;
    for (quint32 i = 0; i < fatSectors; ++i) fat[firstFat + i] = kFatSect;
    for (quint32 i = 0; i < difatSectors; ++i) fat[firstDifat + i] = kDifSect;

    QByteArray out;
    out.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(QByteArray(16, '\0'));
    put16(out, 0x003E);
    put16(out, 0x0003);
    put16(out, 0xFFFE);
    put16(out, 9);  // 512-byte sectors
    put16(out, 6);  // 64-byte mini sectors
    out.append(QByteArray(6, '\0'));
    put32(out, 0);
    put32(out, fatSectors);
    put32(out, dirSector);
    put32(out, 0);
    put32(out, 4096);
    put32(out, kEnd);
    put32(out, 0);
    put32(out, difatSectors ? firstDifat : kEnd);
    put32(out, difatSectors);
    for (quint32 i = 0; i < 109; ++i) put32(out, i < fatSectors ? firstFat + i : kFree);

    out.append(stream);

    auto entry = [&](QStringView name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        putUtf16(e, name);
        e.append(QByteArray(64 - e.size(), '\0'));
        put16(e, name.isEmpty() ? 0 : static_cast<quint16>((name.size() + 1) * 2));
        e.append(static_cast<char>(type));
        e.append('\x01');  // black
        put32(e, kFree);
        put32(e, kFree);
        put32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        out.append(e);
    };
    entry(u"Root Entry", 5, 1, kEnd, 0);
    entry(QStringView(streamName).first(std::min<qsizetype>(streamName.size(), 31)), 2, kFree, 0, streamSize);
    entry(u"", 0, kFree, 0, 0);
    entry(u"", 0, kFree, 0, 0);

    for (quint32 v : fat) put32(out, v);
    for (quint32 d = 0; d < difatSectors; ++d) {
        for (quint32 i = 0; i < 127; ++i) {
            const quint32 n = 109 + d * 127 + i;
            put32(out, n < fatSectors ? firstFat + n : kFree);
        }
        put32(out, d + 1 < difatSectors ? firstDifat + d + 1 : kEnd);
    }
    return out;
}

}  // namespace jxc::excel::detail
