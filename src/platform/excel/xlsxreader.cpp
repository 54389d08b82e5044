// The ".xlsx" reader: a zip package of XML parts. workbook.xml lists the sheets, its
// relationships name each sheet's part, sharedStrings.xml holds the texts that cells refer to
// by number, styles.xml tells which cells carry a date format.

#include "platform/app/progress.h"
#include "platform/excel/readers.h"

#include "platform/format/datetime.h"
#include "platform/format/numtext.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace jxc::excel::detail {

namespace {

// Excel's sheet limits; a reference beyond them comes from a damaged file.
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;
// The XML reader holds a whole text or tag in memory before it hands it on, and a level of
// nesting for each open element. A cell's text of 32767 characters, each written as a character
// reference, is some 330 KB; Excel writes a handful of levels.
constexpr qint64 kMaxXmlRun = 1 << 20;
constexpr int kMaxXmlDepth = 256;

// The zip package, one part open at a time.
class Package {
public:
    explicit Package(const QString& path) : path_(path)
    {
        zip_ = unzOpen64(QFile::encodeName(path).constData());
        if (!zip_) failNotWorkbook(path);
    }
    ~Package() { unzClose(zip_); }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    const QString& path() const { return path_; }
    bool has(const QString& part) { return unzLocateFile(zip_, part.toUtf8().constData(), 2) == UNZ_OK; }
    unzFile handle() { return zip_; }

private:
    QString path_;
    unzFile zip_ = nullptr;
};

// One part of the package as a stream for QXmlStreamReader, inflated as it is read.
class PartDevice : public QIODevice {
public:
    PartDevice(Package& pkg, const QString& part) : pkg_(pkg), part_(part)
    {
        if (!pkg.has(part)) failNotWorkbook(pkg.path());
        const int rc = unzOpenCurrentFile(pkg.handle());
        // A password-protected zip entry is not how Excel protects a workbook, but it is just as
        // unreadable.
        if (rc != UNZ_OK) failNotWorkbook(pkg.path());
        open(QIODevice::ReadOnly);
    }
    ~PartDevice() override
    {
        if (isOpen()) unzCloseCurrentFile(pkg_.handle());
    }
    bool isSequential() const override { return true; }
    const QString& part() const { return part_; }
    const QString& path() const { return pkg_.path(); }
    // Why the part was cut off while it was read, "" while it was not: the XML reader then sees
    // the part end early, and the reason must win over the parse error that follows.
    const QString& tooLarge() const { return tooLarge_; }
    void failIfTooLarge() const
    {
        if (!tooLarge_.isEmpty()) failTooLarge(pkg_.path(), tooLarge_);
    }
    // After the XML is read: the end of the part must match its checksum. What follows the
    // document's end is read within the same limits.
    void finish()
    {
        char rest[4096];
        while (readData(rest, sizeof rest) > 0) {
        }
        failIfTooLarge();
        const int rc = unzCloseCurrentFile(pkg_.handle());
        QIODevice::close();
        if (rc != UNZ_OK || failed_) failNotWorkbook(pkg_.path());
    }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        if (!tooLarge_.isEmpty()) return -1;
        const int n = unzReadCurrentFile(pkg_.handle(), data, static_cast<unsigned>(std::min<qint64>(max, 1 << 20)));
        if (n < 0) {
            failed_ = true;
            return -1;
        }
        inflated_ += n;
        if (inflated_ > kMaxPartBytes) return cut(QStringLiteral("“%1”解压后超过%2MB！").arg(part_).arg(kMaxPartBytes >> 20));
        for (int i = 0; i < n; ++i) {
            if (data[i] == '<') {
                run_ = 0;
            } else if (++run_ > kMaxXmlRun) {
                return cut(QStringLiteral("“%1”中有超过%2KB的一段文字或标记！").arg(part_).arg(kMaxXmlRun >> 10));
            }
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 cut(const QString& why)
    {
        tooLarge_ = why;
        return -1;
    }
    Package& pkg_;
    QString part_;
    QString tooLarge_;
    qint64 inflated_ = 0;
    qint64 run_ = 0;
    bool failed_ = false;
};

// The XML of a part, read token by token with its depth counted: every reader of a part goes
// through next(), so that no nesting, text or part passes the limits unnoticed.
class PartXml {
public:
    PartXml(Package& pkg, const QString& part) : dev_(pkg, part), xml_(&dev_) {}
    QXmlStreamReader::TokenType next()
    {
        const auto token = xml_.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth_ > kMaxXmlDepth) {
                failTooLarge(path(), QStringLiteral("“%1”的元素嵌套超过%2层！").arg(dev_.part()).arg(kMaxXmlDepth));
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth_;
        } else if (token == QXmlStreamReader::Invalid) {
            dev_.failIfTooLarge();
        }
        return token;
    }
    bool atEnd() const { return xml_.atEnd(); }
    QStringView name() const { return xml_.name(); }
    QXmlStreamAttributes attributes() const { return xml_.attributes(); }
    QStringView text() const { return xml_.text(); }
    bool isCharacters() const { return xml_.isCharacters(); }
    const QString& path() const { return path_; }
    // The text of the current element with its children's, at most `maxChars` characters; a
    // longer text is refused as soon as it passes the bound, with `what` named.
    template <typename What>
    QString elementText(qsizetype maxChars, const What& what)
    {
        QString text;
        for (int level = 1; level > 0 && !atEnd();) {
            const auto token = next();
            if (token == QXmlStreamReader::StartElement) {
                ++level;
            } else if (token == QXmlStreamReader::EndElement) {
                --level;
            } else if (token == QXmlStreamReader::Characters) {
                if (text.size() + xml_.text().size() > maxChars) failTooLarge(path(), what());
                if (text.isEmpty())
                    text = xml_.text().toString();
                else
                    text += xml_.text();
            }
        }
        // A text grown by appending keeps room for twice its length: thousands of long texts
        // would take twice the memory they need.
        if (text.capacity() > text.size()) text.squeeze();
        return text;
    }
    void skipElement()
    {
        for (int level = 1; level > 0 && !atEnd();) {
            const auto token = next();
            if (token == QXmlStreamReader::StartElement) ++level;
            else if (token == QXmlStreamReader::EndElement) --level;
        }
    }
    // After the last token: a malformed part is a damaged file, a part cut off a file too large.
    void finish()
    {
        dev_.failIfTooLarge();
        if (xml_.hasError()) failNotWorkbook(path());
        dev_.finish();
    }

private:
    PartDevice dev_;
    QXmlStreamReader xml_;
    QString path_ = dev_.path();
    int depth_ = 0;
};

// Reads a part with `handle` called on every start element; a malformed part is a damaged file.
template <typename Handler>
void parsePart(Package& pkg, const QString& part, Handler handle)
{
    PartXml xml(pkg, part);
    while (!xml.atEnd()) {
        if (xml.next() == QXmlStreamReader::StartElement) handle(xml);
        progress::tick();
    }
    xml.finish();
}

// The lists a workbook's own parts give (relationships, sheets, number formats, cell styles):
// Excel keeps each to some tens of thousands.
constexpr qsizetype kMaxListed = 65536;

void checkListed(const PartXml& xml, qsizetype count, const QString& part)
{
    if (count > kMaxListed) failTooLarge(xml.path(), QStringLiteral("“%1”的条目超过%2个！").arg(part).arg(kMaxListed));
}

QString attr(const PartXml& xml, QStringView name)
{
    for (const QXmlStreamAttribute& a : xml.attributes()) {
        if (a.name() == name) return a.value().toString();
    }
    return {};
}

// Relationship targets are relative to the folder of the part that names them.
QString resolve(const QString& base, const QString& target)
{
    if (target.startsWith(QLatin1Char('/'))) return QDir::cleanPath(target.mid(1));
    const int slash = base.lastIndexOf(QLatin1Char('/'));
    return QDir::cleanPath(base.left(slash + 1) + target);
}

struct Relationship {
    QString type;  // the last segment of the type URI: "officeDocument", "worksheet", ...
    QString target;
};

QHash<QString, Relationship> relationships(Package& pkg, const QString& part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    const QString relsPart = part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
    QHash<QString, Relationship> rels;
    if (!pkg.has(relsPart)) return rels;
    parsePart(pkg, relsPart, [&](PartXml& xml) {
        if (xml.name() != u"Relationship" || attr(xml, u"TargetMode") == u"External") return;
        checkListed(xml, rels.size() + 1, relsPart);
        const QString type = attr(xml, u"Type");
        rels.insert(attr(xml, u"Id"), {type.mid(type.lastIndexOf(QLatin1Char('/')) + 1), resolve(part, attr(xml, u"Target"))});
    });
    return rels;
}

struct Workbook {
    QStringList names;
    QStringList parts;  // the sheet's XML part, by position
    QString sharedStrings;
    QString styles;
    bool date1904 = false;
};

Workbook openWorkbook(Package& pkg)
{
    QString main;
    for (const Relationship& r : relationships(pkg, QStringLiteral("/"))) {
        if (r.type == u"officeDocument") main = r.target;
    }
    if (main.isEmpty()) main = QStringLiteral("xl/workbook.xml");
    if (!pkg.has(main)) failNotWorkbook(pkg.path());
    const auto rels = relationships(pkg, main);

    Workbook wb;
    parsePart(pkg, main, [&](PartXml& xml) {
        if (xml.name() == u"workbookPr") {
            const QString v = attr(xml, u"date1904");
            wb.date1904 = v == u"1" || v == u"true";
        } else if (xml.name() == u"sheet") {
            // Chart sheets hold no cells and are no tables.
            const auto rel = rels.constFind(attr(xml, u"id"));
            if (rel == rels.cend() || rel->type != u"worksheet") return;
            checkListed(xml, wb.names.size() + 1, main);
            wb.names << attr(xml, u"name");
            wb.parts << rel->target;
        }
    });
    for (const Relationship& r : rels) {
        if (r.type == u"sharedStrings") wb.sharedStrings = r.target;
        if (r.type == u"styles") wb.styles = r.target;
    }
    return wb;
}

// Names a text in the refusal of one longer than a cell may hold; built only then.
using Where = std::function<QString()>;

QString tooLongText(const Where& where) { return QStringLiteral("%1内容过长（超过%2个字符）！").arg(where()).arg(kMaxCellChars); }

// The text of a string item (<si> or <is>): its runs joined, phonetic guides left out.
QString stringItem(PartXml& xml, const Where& where)
{
    const auto tooLong = [&] { return tooLongText(where); };
    QString text;
    int phonetic = 0;
    for (int level = 1; level > 0 && !xml.atEnd();) {
        const auto token = xml.next();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"rPh") {
                ++phonetic;
                ++level;
            } else if (xml.name() == u"t") {
                const QString t = xml.elementText(kMaxCellChars, tooLong);
                if (!phonetic) text += t;
                if (text.size() > kMaxCellChars) failTooLarge(xml.path(), tooLong());
            } else {
                ++level;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"rPh") --phonetic;
            --level;
        }
    }
    if (text.capacity() > text.size()) text.squeeze();
    return text;
}

// The shared strings, and in `heldBytes` the memory they take.
std::vector<QString> sharedStrings(Package& pkg, const QString& part, qint64& heldBytes)
{
    std::vector<QString> strings;
    if (part.isEmpty() || !pkg.has(part)) return strings;
    parsePart(pkg, part, [&](PartXml& xml) {
        if (xml.name() != u"si") return;
        if (qint64(strings.size()) >= kMaxSharedStrings) {
            failTooLarge(xml.path(), QStringLiteral("共享字符串超过%1个！").arg(kMaxSharedStrings));
        }
        const size_t n = strings.size() + 1;
        strings.push_back(stringItem(xml, [n] { return QStringLiteral("第%1个共享字符串").arg(n); }));
        heldBytes += qint64(sizeof(QString)) + textBytes(strings.back().size());
        if (heldBytes > kMaxHeldBytes) {
            failTooLarge(xml.path(), QStringLiteral("共享字符串超过%1MB！").arg(kMaxHeldBytes >> 20));
        }
    });
    return strings;
}

// What a number format shows: a date, a time, both, or a plain number. Quoted literals, escaped
// characters and bracketed colours or conditions are not format letters.
DateKind formatKind(const QString& code)
{
    QString letters;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            i = code.indexOf(u'"', i + 1);
            if (i < 0) break;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const int close = code.indexOf(u']', i);
            if (close < 0) break;
            const QString inside = code.mid(i + 1, close - i - 1).toLower();
            // [h], [mm], [ss]: elapsed time.
            if (!inside.isEmpty() && (inside[0] == u'h' || inside[0] == u'm' || inside[0] == u's')) letters += inside;
            i = close;
        } else {
            letters += c.toLower();
        }
    }
    const bool date = letters.contains(u'y') || letters.contains(u'd');
    const bool time = letters.contains(u'h') || letters.contains(u's');
    if (date && time) return DateKind::DateTime;
    if (time) return DateKind::Time;
    if (date || letters.contains(u'm')) return DateKind::Date;
    return DateKind::None;
}

DateKind builtinKind(int id)
{
    switch (id) {
    case 18: case 19: case 20: case 21: case 32: case 33: case 34: case 35: case 45: case 46: case 47: case 55:
    case 56:
        return DateKind::Time;
    case 22: return DateKind::DateTime;
    default: break;
    }
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return DateKind::Date;
    return DateKind::None;
}

// The number format of each cell style, by the style's number: its id and, for a format the
// workbook spells out itself, its code.
struct StyleFormat {
    int id = 0;
    std::optional<QString> code;
};
std::vector<StyleFormat> styleFormats(Package& pkg, const QString& part)
{
    std::vector<StyleFormat> formats;
    if (part.isEmpty() || !pkg.has(part)) return formats;
    QHash<int, QString> custom;
    bool inCellXfs = false;
    PartXml xml(pkg, part);
    while (!xml.atEnd()) {
        const auto token = xml.next();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"numFmt") {
                checkListed(xml, custom.size() + 1, part);
                custom.insert(attr(xml, u"numFmtId").toInt(), attr(xml, u"formatCode"));
            } else if (xml.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == u"xf") {
                checkListed(xml, qsizetype(formats.size()) + 1, part);
                const int id = attr(xml, u"numFmtId").toInt();
                formats.push_back({id, custom.contains(id) ? std::optional<QString>(custom.value(id)) : std::nullopt});
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    xml.finish();
    return formats;
}

// The date kind of each cell style, by the style's number.
std::vector<DateKind> cellStyles(Package& pkg, const QString& part)
{
    std::vector<DateKind> kinds;
    for (const StyleFormat& f : styleFormats(pkg, part)) kinds.push_back(f.code ? formatKind(*f.code) : builtinKind(f.id));
    return kinds;
}

// A row Excel cannot hold makes the sheet too large, not the file damaged: a sheet with more rows
// than Excel's is refused as any other sheet beyond the reader's limits.
[[noreturn]] void failBeyondRows(const QString& path, const QString& sheet)
{
    failTooLarge(path, QStringLiteral("工作表“%1”超过%2行！").arg(sheet).arg(kMaxRows));
}

// A row number of `digits`, kMaxRows + 1 for any beyond Excel's; -1 when it is no row number.
qint64 rowNumber(QStringView digits)
{
    if (digits.isEmpty()) return -1;
    qint64 r = 0;
    for (const QChar ch : digits) {
        if (!ch.isDigit()) return -1;
        r = std::min<qint64>(r * 10 + ch.digitValue(), kMaxRows + 1);
    }
    return r == 0 ? -1 : r;
}

enum class Ref { Cell, NotARef, BeyondRows };

// "B5" -> row 4, column 1. A column beyond Excel's makes no reference.
Ref parseRef(QStringView ref, int& row, int& col)
{
    int i = 0, c = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        c = c * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        if (c > kMaxCols) return Ref::NotARef;
        ++i;
    }
    if (i == 0) return Ref::NotARef;
    const qint64 r = rowNumber(ref.mid(i));
    if (r < 0) return Ref::NotARef;
    if (r > kMaxRows) return Ref::BeyondRows;
    row = static_cast<int>(r - 1);
    col = c - 1;
    return Ref::Cell;
}

struct SheetContext {
    const std::vector<QString>& strings;
    const std::vector<DateKind>& styles;
    bool date1904;
};

QString numberText(const QString& v, DateKind kind, bool date1904)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) return v;
    return serialText(d, kind, date1904);
}

// One <c> element: its value as the cell shows it; `shared` tells a copy of a shared string.
// `where` names the cell in a refusal.
QString cellText(PartXml& xml, const SheetContext& ctx, const Where& where, bool& shared)
{
    shared = false;
    const QString type = attr(xml, u"t");
    const int style = attr(xml, u"s").toInt();
    QString value;
    bool inlineText = false;
    for (int level = 1; level > 0 && !xml.atEnd();) {
        const auto token = xml.next();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"v") {
                value = xml.elementText(kMaxCellChars, [&] { return tooLongText(where); });
            } else if (xml.name() == u"is") {
                value = stringItem(xml, where);
                inlineText = true;
            } else {
                xml.skipElement();  // the formula and extensions
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --level;
        }
    }
    if (inlineText || type == u"str" || type == u"e") return value;
    if (value.isEmpty()) return value;
    if (type == u"s") {
        bool ok = false;
        const int index = value.toInt(&ok);
        if (!ok || index < 0 || static_cast<size_t>(index) >= ctx.strings.size()) failNotWorkbook(xml.path());
        shared = true;
        return ctx.strings[static_cast<size_t>(index)];
    }
    if (type == u"b") return value == u"1" || value == u"true" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type == u"d") {
        const QDateTime t = QDateTime::fromString(value, Qt::ISODate);
        if (!t.isValid()) return value;
        return t.time() == QTime(0, 0) ? fmt::dateText(t.date()) : fmt::dateTimeText(t);
    }
    const DateKind kind = style >= 0 && static_cast<size_t>(style) < ctx.styles.size() ? ctx.styles[static_cast<size_t>(style)]
                                                                                         : DateKind::None;
    return numberText(value, kind, ctx.date1904);
}

}  // namespace

CellLook xlsxCellLook(const QString& path, const QString& sheet, int row, int col)
{
    Package pkg(path);
    const Workbook wb = openWorkbook(pkg);
    const qsizetype index = wb.names.indexOf(sheet);
    if (index < 0) failMissingSheet(path, sheet);
    const std::vector<StyleFormat> formats = styleFormats(pkg, wb.styles);
    const QString target = cellName(row, col);
    CellLook look;
    parsePart(pkg, wb.parts[index], [&](PartXml& xml) {
        if (xml.name() != u"c" || attr(xml, u"r") != target) return;
        const QString type = attr(xml, u"t");
        const auto style = static_cast<size_t>(std::max(0, attr(xml, u"s").toInt()));
        const StyleFormat f = style < formats.size() ? formats[style] : StyleFormat{};
        look.numberFormat = f.code ? *f.code : builtinFormatCode(f.id);
        bool value = false;
        for (int level = 1; level > 0 && !xml.atEnd();) {
            const auto token = xml.next();
            if (token == QXmlStreamReader::StartElement) {
                value = value || xml.name() == u"v" || xml.name() == u"is";
                ++level;
            } else if (token == QXmlStreamReader::EndElement) {
                --level;
            }
        }
        if (!value) look.kind = CellLook::Empty;
        else if (type == u"b") look.kind = CellLook::Boolean;
        else if (type == u"s" || type == u"str" || type == u"inlineStr") look.kind = CellLook::Text;
        else look.kind = CellLook::Number;
    });
    return look;
}

QStringList xlsxSheetNames(const QString& path)
{
    Package pkg(path);
    return openWorkbook(pkg).names;
}

SheetData readXlsxSheet(const QString& path, const QString& sheet)
{
    progress::Step step(kReadingText, kRowsReadText);
    Package pkg(path);
    const Workbook wb = openWorkbook(pkg);
    const qsizetype index = wb.names.indexOf(sheet);
    if (index < 0) failMissingSheet(path, sheet);
    qint64 heldBytes = 0;
    const std::vector<QString> strings = sharedStrings(pkg, wb.sharedStrings, heldBytes);
    const std::vector<DateKind> styles = cellStyles(pkg, wb.styles);
    const SheetContext ctx{strings, styles, wb.date1904};

    SheetBuilder builder(path, sheet, heldBytes);
    int row = -1, col = -1;
    parsePart(pkg, wb.parts[index], [&](PartXml& xml) {
        if (xml.name() == u"row") {
            // Rows and cells may leave out their position; they then follow the previous one.
            const QString r = attr(xml, u"r");
            if (r.isEmpty()) {
                ++row;
            } else {
                // Blanks and a plus sign around the number are read as before.
                QStringView digits = QStringView(r).trimmed();
                if (digits.startsWith(u'+')) digits = digits.mid(1);
                const qint64 n = rowNumber(digits);
                if (n < 0) failNotWorkbook(path);
                row = static_cast<int>(n - 1);
            }
            if (row >= kMaxRows) failBeyondRows(path, sheet);
            col = -1;
            step.setDone(row + 1);
        } else if (xml.name() == u"c") {
            const QString ref = attr(xml, u"r");
            if (ref.isEmpty()) {
                if (++col >= kMaxCols) failNotWorkbook(path);
            } else {
                switch (parseRef(ref, row, col)) {
                case Ref::Cell: break;
                case Ref::NotARef: failNotWorkbook(path);
                case Ref::BeyondRows: failBeyondRows(path, sheet);
                }
            }
            if (row < 0) failNotWorkbook(path);
            bool shared = false;
            QString text = cellText(
                xml, ctx, [&] { return QStringLiteral("工作表“%1”的单元格%2").arg(sheet, cellName(row, col)); }, shared);
            builder.add(row, col, std::move(text), shared);
        }
    });
    return builder.finish();
}

}  // namespace jxc::excel::detail
