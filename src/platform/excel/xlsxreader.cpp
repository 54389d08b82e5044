// The ".xlsx" reader: a zip package of XML parts. workbook.xml lists the sheets, its
// relationships name each sheet's part, sharedStrings.xml holds the texts that cells refer to
// by number, styles.xml tells which cells carry a date format.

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

#include <memory>

namespace jxc::excel::detail {

namespace {

// Excel's sheet limits; a reference beyond them comes from a damaged file.
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;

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
    PartDevice(Package& pkg, const QString& part) : pkg_(pkg)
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
    // After the XML is read: the end of the part must match its checksum.
    void finish()
    {
        char rest[256];
        while (unzReadCurrentFile(pkg_.handle(), rest, sizeof rest) > 0) {
        }
        const int rc = unzCloseCurrentFile(pkg_.handle());
        QIODevice::close();
        if (rc != UNZ_OK || failed_) failNotWorkbook(pkg_.path());
    }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        const int n = unzReadCurrentFile(pkg_.handle(), data, static_cast<unsigned>(std::min<qint64>(max, 1 << 20)));
        if (n < 0) {
            failed_ = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    Package& pkg_;
    bool failed_ = false;
};

// Reads a part with `handle` called on every start element; a malformed part is a damaged file.
template <typename Handler>
void parsePart(Package& pkg, const QString& part, Handler handle)
{
    PartDevice dev(pkg, part);
    QXmlStreamReader xml(&dev);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) handle(xml);
    }
    if (xml.hasError()) failNotWorkbook(pkg.path());
    dev.finish();
}

QString attr(const QXmlStreamReader& xml, QStringView name)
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
    parsePart(pkg, relsPart, [&](QXmlStreamReader& xml) {
        if (xml.name() != u"Relationship" || attr(xml, u"TargetMode") == u"External") return;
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
    parsePart(pkg, main, [&](QXmlStreamReader& xml) {
        if (xml.name() == u"workbookPr") {
            const QString v = attr(xml, u"date1904");
            wb.date1904 = v == u"1" || v == u"true";
        } else if (xml.name() == u"sheet") {
            // Chart sheets hold no cells and are no tables.
            const auto rel = rels.constFind(attr(xml, u"id"));
            if (rel == rels.cend() || rel->type != u"worksheet") return;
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

// The text of a string item (<si> or <is>): its runs joined, phonetic guides left out.
QString stringItem(QXmlStreamReader& xml)
{
    const QString end = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"rPh") {
                ++phonetic;
            } else if (xml.name() == u"t") {
                const QString t = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (!phonetic) text += t;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"rPh") --phonetic;
            if (xml.name() == end) break;
        }
    }
    return text;
}

std::vector<QString> sharedStrings(Package& pkg, const QString& part)
{
    std::vector<QString> strings;
    if (part.isEmpty() || !pkg.has(part)) return strings;
    parsePart(pkg, part, [&](QXmlStreamReader& xml) {
        if (xml.name() == u"si") strings.push_back(stringItem(xml));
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

// The date kind of each cell style, by the style's number.
std::vector<DateKind> cellStyles(Package& pkg, const QString& part)
{
    std::vector<DateKind> kinds;
    if (part.isEmpty() || !pkg.has(part)) return kinds;
    QHash<int, DateKind> custom;
    bool inCellXfs = false;
    PartDevice dev(pkg, part);
    QXmlStreamReader xml(&dev);
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"numFmt") {
                custom.insert(attr(xml, u"numFmtId").toInt(), formatKind(attr(xml, u"formatCode")));
            } else if (xml.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == u"xf") {
                const int id = attr(xml, u"numFmtId").toInt();
                kinds.push_back(custom.contains(id) ? custom.value(id) : builtinKind(id));
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    if (xml.hasError()) failNotWorkbook(pkg.path());
    dev.finish();
    return kinds;
}

// "B5" -> row 4, column 1. False when the reference is not one.
bool parseRef(QStringView ref, int& row, int& col)
{
    int i = 0, c = 0, r = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        c = c * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        if (c > kMaxCols) return false;
        ++i;
    }
    if (i == 0 || i == ref.size()) return false;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit()) return false;
        r = r * 10 + ref[i].digitValue();
        if (r > kMaxRows) return false;
    }
    if (r == 0) return false;
    row = r - 1;
    col = c - 1;
    return true;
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

// One <c> element: its value as the cell shows it.
QString cellText(QXmlStreamReader& xml, const SheetContext& ctx, const QString& path)
{
    const QString type = attr(xml, u"t");
    const int style = attr(xml, u"s").toInt();
    QString value;
    bool inlineText = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"v") {
                value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml.name() == u"is") {
                value = stringItem(xml);
                inlineText = true;
            } else {
                xml.skipCurrentElement();  // the formula and extensions
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"c") {
            break;
        }
    }
    if (inlineText || type == u"str" || type == u"e") return value;
    if (value.isEmpty()) return value;
    if (type == u"s") {
        bool ok = false;
        const int index = value.toInt(&ok);
        if (!ok || index < 0 || static_cast<size_t>(index) >= ctx.strings.size()) failNotWorkbook(path);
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

QStringList xlsxSheetNames(const QString& path)
{
    Package pkg(path);
    return openWorkbook(pkg).names;
}

SheetData readXlsxSheet(const QString& path, const QString& sheet)
{
    Package pkg(path);
    const Workbook wb = openWorkbook(pkg);
    const qsizetype index = wb.names.indexOf(sheet);
    if (index < 0) failMissingSheet(path, sheet);
    const std::vector<QString> strings = sharedStrings(pkg, wb.sharedStrings);
    const std::vector<DateKind> styles = cellStyles(pkg, wb.styles);
    const SheetContext ctx{strings, styles, wb.date1904};

    SheetBuilder builder(path, sheet);
    int row = -1, col = -1;
    parsePart(pkg, wb.parts[index], [&](QXmlStreamReader& xml) {
        if (xml.name() == u"row") {
            // Rows and cells may leave out their position; they then follow the previous one.
            const QString r = attr(xml, u"r");
            if (r.isEmpty()) {
                ++row;
            } else {
                bool ok = false;
                row = r.toInt(&ok) - 1;
                if (!ok || row < 0 || row >= kMaxRows) failNotWorkbook(path);
            }
            col = -1;
        } else if (xml.name() == u"c") {
            const QString ref = attr(xml, u"r");
            if (ref.isEmpty()) {
                if (++col >= kMaxCols) failNotWorkbook(path);
            } else if (!parseRef(ref, row, col)) {
                failNotWorkbook(path);
            }
            if (row < 0) failNotWorkbook(path);
            builder.add(row, col, cellText(xml, ctx, path));
        }
    });
    return builder.finish();
}

}  // namespace jxc::excel::detail
