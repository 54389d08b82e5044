/*
 * Repairs the text layer of a finished PDF by editing its bytes. addText has to run first, for the
 * text being drawn: it lays out each character alone and files its glyph in faces_ under the
 * font's PostScript name. fix then walks the cross-reference table to the Type0 fonts, decodes
 * their ToUnicode streams, asks drawnFor for the recorded characters and splices in the streams
 * that changed. Because this moves the objects behind them, it finishes by writing a new
 * cross-reference table.
 */
#include "platform/report/pdftext.h"

#include <QGlyphRun>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <map>
#include <vector>

namespace jxc::report {

namespace {

// A read outside the array gives 0, so an absent or truncated font table looks like one without
// records.
quint16 be16(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size()) return 0;
    // Without the uchar casts a byte of 0x80 or more could be negative and spoil the high byte.
    // The bytes 01 02 give 0x0102 = 258.
    return static_cast<quint16>((static_cast<uchar>(b[at]) << 8) | static_cast<uchar>(b[at + 1]));
}

// The PostScript name of a font (record 6 of its naming table), as the PDF writer names it.
QByteArray postScriptName(const QRawFont& raw)
{
    const QByteArray t = raw.fontTable("name");
    const int count = be16(t, 2);
    const int strings = be16(t, 4);
    for (int i = 0; i < count; ++i) {
        // Records of 12 bytes follow a 6-byte header, so record 2 starts at 6 + 24 = 30. The
        // offset in a record counts from the string storage, not from the table's start.
        const qsizetype r = 6 + qsizetype(i) * 12;
        const int platform = be16(t, r), id = be16(t, r + 6), len = be16(t, r + 8), off = be16(t, r + 10);
        if (id != 6 || strings + off + len > t.size()) continue;
        const QByteArray s = t.mid(strings + off, len);
        // Platform 1 stores one byte per character. The others store two, high byte first, and the
        // loop keeps the low one: 00 41 becomes "A".
        if (platform == 1) return s;
        QByteArray out;
        for (qsizetype k = 0; k + 1 < s.size(); k += 2) out += s[k + 1];
        return out;
    }
    return {};
}

// Decides which character wins a shared glyph in addText. Radicals such as U+2FA6 lie outside
// these ranges.
bool isUnifiedIdeograph(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x3134F);
}

// Writes four digits per UTF-16 unit, so a character beyond U+FFFF becomes its surrogate pair:
// U+20000 gives D840DC00.
QByteArray hex(const QString& text)
{
    QByteArray out;
    for (const QChar ch : text) out += QByteArray::number(ch.unicode(), 16).rightJustified(4, '0').toUpper();
    return out;
}

// One "<hex>" code of a CMap as text (UTF-16BE).
QString fromHex(QByteArrayView h)
{
    QString out;
    // Fewer than four digits left over are dropped, so a two-digit code gives an empty text.
    for (qsizetype i = 0; i + 4 <= h.size(); i += 4) {
        out += QChar(static_cast<char16_t>(QByteArray(h.data() + i, 4).toUShort(nullptr, 16)));
    }
    return out;
}

struct Xref {
    qsizetype at = -1;                                   // where "xref" starts
    std::vector<std::pair<int, qsizetype>> objects;      // object number -> offset (in use)
    QByteArray trailer;                                  // "trailer ... " up to startxref
};

// Reads the one plain table that the last startxref points to and expects it to list all the
// file's objects. On each early return `at` stays -1, which fix takes as "leave the PDF alone".
Xref readXref(const QByteArray& pdf)
{
    Xref x;
    const qsizetype sx = pdf.lastIndexOf("startxref");
    if (sx < 0) return x;
    // The offset stands on the line after the keyword, which is 9 bytes long. Text that is no
    // number converts to 0 and is refused below.
    const qsizetype at = pdf.mid(sx + 9, 32).trimmed().split('\n').value(0).trimmed().toLongLong();
    if (at <= 0 || at >= sx || !pdf.mid(at, 4).startsWith("xref")) return x;
    const qsizetype trailer = pdf.indexOf("trailer", at);
    if (trailer < 0) return x;
    const QList<QByteArray> lines = pdf.mid(at + 4, trailer - at - 4).split('\n');
    int number = 0;
    int left = 0;
    for (QByteArray l : lines) {
        l = l.trimmed();
        if (l.isEmpty()) continue;
        const QList<QByteArray> parts = l.split(' ');
        // `left` counts the entries still due in a subsection, so a two-field line is a header
        // only at 0. After "3 2" the next two lines are objects 3 and 4.
        if (left == 0 && parts.size() == 2) {
            number = parts[0].toInt();
            left = parts[1].toInt();
            continue;
        }
        // Free entries are not kept, but they still advance the number, or every later object in
        // the subsection would be misnumbered.
        if (parts.size() >= 3 && parts[2] == "n") x.objects.emplace_back(number, parts[0].toLongLong());
        ++number;
        --left;
    }
    x.at = at;
    x.trailer = pdf.mid(trailer, sx - trailer);
    return x;
}

}  // namespace

void PdfTextMap::addText(const QFont& font, const QString& text)
{
    const QString key = font.key();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character; the loop then steps over its second half.
        qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, len);
        i += len - 1;
        // Laying out is the costly part, so each character is done once per font. The font's key
        // belongs in the entry because another font may draw the same character with another
        // glyph.
        if (ch[0].isSpace() || seen_.contains(key + ch)) continue;
        seen_.insert(key + ch);
        const char32_t code = ch.toUcs4().value(0);
        QTextLayout layout(ch, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // Qt may substitute another font for a character that `font` lacks. The run's own raw font
        // is therefore the one that names the face.
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QList<quint32> glyphs = run.glyphIndexes();
            if (glyphs.size() != 1) continue;
            const QRawFont raw = run.rawFont();
            const QByteArray ps = postScriptName(raw);
            if (ps.isEmpty()) continue;
            Face& face = faces_[ps];
            if (!face.raw.isValid()) face.raw = raw;
            auto it = face.drawn.find(glyphs[0]);
            if (it == face.drawn.end()) {
                face.drawn.insert(glyphs[0], code);
            } else if (!isUnifiedIdeograph(*it) && isUnifiedIdeograph(code)) {
                *it = code;
            }
        }
    }
}

// Looks up the glyph that `shown` has in the face, then the character recorded for that glyph:
// U+2FA6 leads to the shared glyph and on to 金. An unknown face, a missing glyph (0) or an
// unrecorded one gives `shown` back.
char32_t PdfTextMap::drawnFor(const QByteArray& psName, char32_t shown) const
{
    const auto face = faces_.constFind(psName);
    if (face == faces_.constEnd()) return shown;
    const QList<quint32> g = face->raw.glyphIndexesForString(QString::fromUcs4(&shown, 1));
    if (g.size() != 1 || g[0] == 0) return shown;
    return face->drawn.value(g[0], shown);
}

QByteArray PdfTextMap::fix(const QByteArray& pdf) const
{
    const Xref x = readXref(pdf);
    if (x.at < 0 || faces_.isEmpty()) return pdf;
    std::vector<qsizetype> starts;
    std::map<int, qsizetype> offsetOf;
    for (const auto& [n, off] : x.objects) {
        starts.push_back(off);
        offsetOf[n] = off;
    }
    std::sort(starts.begin(), starts.end());
    // The table holds only starts, so an object is taken to end where the next one in the file
    // begins, or at the table itself. With starts 15, 120 and 300, the object at 120 ends at 300.
    auto objectEnd = [&](qsizetype off) {
        const auto next = std::upper_bound(starts.begin(), starts.end(), off);
        return next == starts.end() ? x.at : *next;
    };
    // The Type0 fonts: their PostScript name and their ToUnicode stream.
    static const QRegularExpression fontRe(QStringLiteral("/BaseFont\\s*/([^\\s/<>\\[\\]]+)[\\s\\S]*?/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression codeRe(QStringLiteral("<([0-9A-Fa-f]+)>"));
    struct Replacement {
        qsizetype from, to;
        QByteArray bytes;
    };
    // Replacements are collected first and applied at the end, so the old offsets stay valid while
    // the fonts are read.
    std::vector<Replacement> repl;
    for (const auto& [n, off] : x.objects) {
        const QByteArray obj = pdf.mid(off, objectEnd(off) - off);
        if (!obj.contains("/Type0")) continue;
        const auto m = fontRe.match(QString::fromLatin1(obj));
        if (!m.hasMatch()) continue;
        QByteArray ps = m.captured(1).toLatin1();
        // An embedded subset's name carries a prefix, as in "ABCDEF+Name"; the keys of faces_ have
        // none.
        if (const qsizetype plus = ps.indexOf('+'); plus >= 0) ps = ps.mid(plus + 1);
        const auto mapAt = offsetOf.find(m.captured(2).toInt());
        if (mapAt == offsetOf.end() || !faces_.contains(ps)) continue;
        const qsizetype from = mapAt->second;
        const qsizetype to = objectEnd(from);
        const QByteArray mapObj = pdf.mid(from, to - from);
        const qsizetype s = mapObj.indexOf("stream");
        const qsizetype e = mapObj.lastIndexOf("endstream");
        // A filtered stream cannot be read as text here, so the table is corrected only in a PDF
        // that leaves it uncompressed.
        if (s < 0 || e < s || mapObj.left(s).contains("/Filter")) continue;
        qsizetype bodyStart = s + 6;
        if (mapObj.mid(bodyStart, 2) == "\r\n") bodyStart += 2;
        else if (mapObj.mid(bodyStart, 1) == "\n") bodyStart += 1;
        const QString cmap = QString::fromLatin1(mapObj.mid(bodyStart, e - bodyStart));
        // Every code -> text pair of the table.
        std::map<uint, QString> map;
        qsizetype pos = 0;
        // One line that cannot be read gives up the whole table: rewriting it from a partial map
        // would lose the pairs that were not understood.
        bool bad = false;
        for (;;) {
            const qsizetype chars = cmap.indexOf(QLatin1String("beginbfchar"), pos);
            const qsizetype ranges = cmap.indexOf(QLatin1String("beginbfrange"), pos);
            if (chars < 0 && ranges < 0) break;
            // Both kinds of section may alternate, so the one that starts first is read next.
            const bool isRange = chars < 0 || (ranges >= 0 && ranges < chars);
            const qsizetype begin = isRange ? ranges + 12 : chars + 11;
            const qsizetype end = cmap.indexOf(isRange ? QLatin1String("endbfrange") : QLatin1String("endbfchar"), begin);
            if (end < 0) {
                bad = true;
                break;
            }
            for (const QString& line : cmap.mid(begin, end - begin).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                QStringList codes;
                for (auto it = codeRe.globalMatch(line); it.hasNext();) codes << it.next().captured(1);
                if (codes.isEmpty()) continue;
                if (!isRange && codes.size() == 2) {
                    map[codes[0].toUInt(nullptr, 16)] = fromHex(codes[1].toLatin1());
                } else if (isRange && codes.size() >= 3) {
                    const uint lo = codes[0].toUInt(nullptr, 16), hi = codes[1].toUInt(nullptr, 16);
                    if (line.contains(QLatin1Char('['))) {
                        // With a bracketed list each code has its own text: <0003> <0005> [<0041>
                        // <0042> <0043>] maps 3, 4 and 5 to A, B and C. A list shorter than the
                        // range ends the loop early.
                        for (uint c = lo; c <= hi && 2 + (c - lo) < static_cast<uint>(codes.size()); ++c) {
                            map[c] = fromHex(codes[static_cast<qsizetype>(2 + (c - lo))].toLatin1());
                        }
                    } else {
                        const QString first = fromHex(codes[2].toLatin1());
                        // Without a list the last UTF-16 unit counts up with the code: <0010>
                        // <0012> <0041> maps 0x10 to A, 0x11 to B and 0x12 to C.
                        for (uint c = lo; c <= hi && !first.isEmpty(); ++c) {
                            QString t = first;
                            t.back() = QChar(static_cast<char16_t>(first.back().unicode() + (c - lo)));
                            map[c] = t;
                        }
                    }
                } else {
                    bad = true;
                }
            }
            pos = end;
        }
        if (bad || map.empty()) continue;
        bool changed = false;
        for (auto& [cid, text] : map) {
            const QList<uint> u = text.toUcs4();
            // A code that stands for several characters, such as a ligature, keeps its text.
            if (u.size() != 1) continue;
            const char32_t drawn = drawnFor(ps, u[0]);
            if (drawn != u[0]) {
                text = QString::fromUcs4(&drawn, 1);
                changed = true;
            }
        }
        if (!changed) continue;
        QByteArray body =
            "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
            "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
            "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        std::vector<std::pair<uint, QString>> entries;
        for (const auto& [cid, text] : map) {
            if (!text.isEmpty() && text != QString(QChar(0))) entries.emplace_back(cid, text);
        }
        // A CMap section may hold at most 100 entries, so 250 are written as 100, 100 and 50.
        for (size_t i = 0; i < entries.size(); i += 100) {
            const size_t n = std::min<size_t>(100, entries.size() - i);
            body += QByteArray::number(static_cast<qulonglong>(n)) + " beginbfchar\n";
            for (size_t k = i; k < i + n; ++k) {
                body += '<' + QByteArray::number(entries[k].first, 16).rightJustified(4, '0').toUpper() + "> <" +
                        hex(entries[k].second) + ">\n";
            }
            body += "endbfchar\n";
        }
        body += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        // Keeping the "n 0 obj" head keeps the object's number, so the font's reference to it
        // still holds.
        const QByteArray head = mapObj.left(mapObj.indexOf("obj") + 3);
        repl.push_back({from, to,
                        head + "\n<< /Length " + QByteArray::number(body.size()) + " >>\nstream\n" + body +
                            "\nendstream\nendobj\n"});
    }
    if (repl.empty()) return pdf;
    // The splice below copies forward only, so it needs the replacements in file order.
    std::sort(repl.begin(), repl.end(), [](const Replacement& a, const Replacement& b) { return a.from < b.from; });
    QByteArray out;
    out.reserve(pdf.size() + 4096);
    qsizetype copied = 0;
    for (const auto& r : repl) {
        out += pdf.mid(copied, r.from - copied);
        out += r.bytes;
        copied = r.to;
    }
    out += pdf.mid(copied, x.at - copied);
    // An offset moves by the growth of the replacements that end at or before it. If bytes 100 to
    // 200 become 130 bytes long, the object at 200 moves to 230 and the one at 100 stays.
    auto moved = [&repl](qsizetype off) {
        qsizetype d = 0;
        for (const auto& r : repl) {
            if (r.to <= off) d += r.bytes.size() - (r.to - r.from);
        }
        return off + d;
    };
    // The cross-reference table again, with the new offsets.
    int size = 0;
    for (const auto& [n, off] : x.objects) size = std::max(size, n + 1);
    std::map<int, qsizetype> sorted(offsetOf.begin(), offsetOf.end());
    const qsizetype xrefAt = out.size();
    out += "xref\n0 " + QByteArray::number(size) + "\n0000000000 65535 f \n";
    for (int n = 1; n < size; ++n) {
        const auto it = sorted.find(n);
        // Numbers without an object get a free entry, because the single subsection has to cover 0
        // to size - 1 without gaps.
        if (it == sorted.end()) {
            out += "0000000000 65535 f \n";
        } else {
            // Entries have a fixed length of 20 bytes, line end included, hence the padding and
            // the space before the newline.
            out += QByteArray::number(moved(it->second)).rightJustified(10, '0') + " 00000 n \n";
        }
    }
    // Object numbers have not changed, so the old trailer's references remain valid; only the
    // table's position is new.
    out += x.trailer;
    out += "startxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

}  // namespace jxc::report
