/*
 * Turns a Template into XML text and back. toXml walks page, bands and objects and leaves out many
 * values that equal their defaults; fromXml starts from a default Template and overwrites what the
 * text gives, so both directions rely on the same defaults. Unknown elements are skipped, while a
 * wrong root, an unknown band type or broken XML ends in db::DbError through bad(). The two name
 * tables serve both writing and reading, which keeps the tags in step.
 */
#include "platform/report/template.h"

#include "platform/db/dberror.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>

namespace jxc::report {

namespace {

struct BandName {
    BandType type;
    const char* name;
};
// Searched by value in both directions, so the order is free. A band type without a row here would
// be written with an empty type, which fromXml then rejects.
constexpr std::array<BandName, 8> kBandNames{{
    {BandType::ReportTitle, "ReportTitle"},
    {BandType::PageHeader, "PageHeader"},
    {BandType::ColumnHeader, "ColumnHeader"},
    {BandType::GroupHeader, "GroupHeader"},
    {BandType::MasterData, "MasterData"},
    {BandType::GroupFooter, "GroupFooter"},
    {BandType::Summary, "Summary"},
    {BandType::PageFooter, "PageFooter"},
}};

// Indexed by ObjectKind when writing, and the index is cast back to ObjectKind when reading: the
// order must stay that of the enum.
constexpr std::array<const char*, 5> kObjectNames{"text", "line", "rect", "picture", "barcode"};

QString num(double v)
{
    return QString::number(v, 'g', 10);
}

// A missing, empty or unreadable number gives the fallback, so "6mm" counts as not given. The
// range is not checked here; callers clamp where it matters.
double attrNum(const QXmlStreamAttributes& a, const char* name, double fallback)
{
    const auto s = a.value(QLatin1String(name));
    if (s.isEmpty()) {
        return fallback;
    }
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : fallback;
}

// Unlike attrNum, an attribute that is present but empty counts: font="" gives an empty text, not
// the fallback.
QString attrText(const QXmlStreamAttributes& a, const char* name, const QString& fallback = {})
{
    return a.hasAttribute(QLatin1String(name)) ? a.value(QLatin1String(name)).toString() : fallback;
}

// Only "1" and "true", in this exact case, mean true. Other non-empty text is false even when the
// fallback is true.
bool attrBool(const QXmlStreamAttributes& a, const char* name, bool fallback)
{
    const auto s = a.value(QLatin1String(name));
    if (s.isEmpty()) {
        return fallback;
    }
    return s == QLatin1String("1") || s == QLatin1String("true");
}

[[noreturn]] void bad(const QString& why)
{
    throw db::DbError(QStringLiteral("报表模板格式不正确：%1").arg(why));
}

// Expects the reader on the object's start tag and leaves it on the matching end tag, so the band
// loop in fromXml can go straight to the next element.
ReportObject readObject(QXmlStreamReader& r, ObjectKind kind)
{
    // Taken as a copy before readElementText moves the reader on and the tag's attributes are
    // gone.
    const auto a = r.attributes();
    ReportObject o;
    o.kind = kind;
    o.name = attrText(a, "name");
    o.left = attrNum(a, "left", 0);
    o.top = attrNum(a, "top", 0);
    o.width = attrNum(a, "width", o.width);
    o.height = attrNum(a, "height", o.height);
    o.format = attrText(a, "format");
    o.fontFamily = attrText(a, "font");
    // 0 stands for the page's font size, which is why toXml writes a size only above 0.
    o.fontSize = attrNum(a, "size", 0);
    o.bold = attrBool(a, "bold", false);
    o.italic = attrBool(a, "italic", false);
    o.align = attrText(a, "align", o.align);
    o.valign = attrText(a, "valign", o.valign);
    o.wrap = attrBool(a, "wrap", false);
    o.shrink = attrBool(a, "shrink", false);
    // The fraction is cut, then the count is held to 0..100: 2.9 gives 2, 250 gives 100, -3 gives
    // 0, which means no cap.
    o.maxLines = std::clamp(int(attrNum(a, "maxLines", 0)), 0, 100);
    o.blankIf = attrText(a, "blankIf");
    o.frame = attrText(a, "frame");
    o.lineWidth = attrNum(a, "lineWidth", o.lineWidth);
    o.barcodeType = attrText(a, "type", o.barcodeType);
    o.showText = attrBool(a, "showText", true);
    // A child element inside an object raises an error on the reader; it surfaces at the hasError
    // check in fromXml.
    o.text = r.readElementText();
    return o;
}

}  // namespace

QString bandTypeName(BandType t)
{
    for (const auto& b : kBandNames) {
        if (b.type == t) {
            return QLatin1String(b.name);
        }
    }
    return {};
}

bool bandTypeFromName(const QString& name, BandType* t)
{
    // Case is ignored for band types, so "masterdata" is accepted; element tags are compared
    // exactly. On failure *t keeps its value.
    for (const auto& b : kBandNames) {
        if (name.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0) {
            *t = b.type;
            return true;
        }
    }
    return false;
}

QString objectKindName(ObjectKind k)
{
    return QLatin1String(kObjectNames[static_cast<size_t>(k)]);
}

// The pointer goes into the bands vector, so adding or removing bands can invalidate it.
const Band* Template::band(BandType t) const
{
    for (const auto& b : bands) {
        if (b.type == t) {
            return &b;
        }
    }
    return nullptr;
}

QString Template::toXml() const
{
    QString out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    if (!title.isEmpty()) {
        w.writeAttribute(QStringLiteral("title"), title);
    }
    // Attributes written after writeEmptyElement still belong to that element, until the next
    // element begins.
    w.writeEmptyElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("width"), num(page.width));
    w.writeAttribute(QStringLiteral("height"), num(page.height));
    w.writeAttribute(QStringLiteral("left"), num(page.marginLeft));
    w.writeAttribute(QStringLiteral("top"), num(page.marginTop));
    w.writeAttribute(QStringLiteral("right"), num(page.marginRight));
    w.writeAttribute(QStringLiteral("bottom"), num(page.marginBottom));
    w.writeAttribute(QStringLiteral("orientation"), page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("font"), page.fontFamily);
    w.writeAttribute(QStringLiteral("size"), num(page.fontSize));
    // An untouched object supplies the defaults to compare with, so a changed default in
    // ReportObject is followed here without an edit.
    const ReportObject plain;
    for (const auto& b : bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("type"), bandTypeName(b.type));
        if (!b.name.isEmpty()) {
            w.writeAttribute(QStringLiteral("name"), b.name);
        }
        w.writeAttribute(QStringLiteral("height"), num(b.height));
        if (!b.dataset.isEmpty()) {
            w.writeAttribute(QStringLiteral("dataset"), b.dataset);
        }
        if (!b.condition.isEmpty()) {
            w.writeAttribute(QStringLiteral("condition"), b.condition);
        }
        // A single column needs no gap, so a columnGap set together with columns 1 is not kept and
        // reads back as 0.
        if (b.columns > 1) {
            w.writeAttribute(QStringLiteral("columns"), QString::number(b.columns));
            w.writeAttribute(QStringLiteral("columnGap"), num(b.columnGap));
        }
        for (const auto& o : b.objects) {
            w.writeStartElement(objectKindName(o.kind));
            auto put = [&w](const char* n, const QString& v) { w.writeAttribute(QLatin1String(n), v); };
            if (!o.name.isEmpty()) {
                put("name", o.name);
            }
            put("left", num(o.left));
            put("top", num(o.top));
            put("width", num(o.width));
            put("height", num(o.height));
            // Text-only settings are written for texts alone: a bold flag or frame set on a line
            // or picture is lost in a round trip.
            if (o.kind == ObjectKind::Text) {
                if (!o.format.isEmpty()) put("format", o.format);
                if (!o.fontFamily.isEmpty()) put("font", o.fontFamily);
                if (o.fontSize > 0) put("size", num(o.fontSize));
                if (o.bold) put("bold", QStringLiteral("1"));
                if (o.italic) put("italic", QStringLiteral("1"));
                if (o.align != plain.align) put("align", o.align);
                if (o.valign != plain.valign) put("valign", o.valign);
                if (o.wrap) put("wrap", QStringLiteral("1"));
                if (o.shrink) put("shrink", QStringLiteral("1"));
                if (o.maxLines > 0) put("maxLines", QString::number(o.maxLines));
                if (!o.blankIf.isEmpty()) put("blankIf", o.blankIf);
                if (!o.frame.isEmpty()) put("frame", o.frame);
            }
            if (o.lineWidth != plain.lineWidth) {
                put("lineWidth", num(o.lineWidth));
            }
            if (o.kind == ObjectKind::Barcode) {
                put("type", o.barcodeType);
                // Written only when off, because readObject takes a missing showText as true.
                if (!o.showText) put("showText", QStringLiteral("0"));
                if (o.fontSize > 0) put("size", num(o.fontSize));
            }
            // The text has to come after all attributes: once characters are written the start tag
            // is closed.
            if (!o.text.isEmpty()) {
                w.writeCharacters(o.text);
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

Template Template::fromXml(const QString& xml)
{
    Template t;
    QXmlStreamReader r(xml);
    // Text that is empty or not XML at all also ends here, since no start element can be read.
    if (!r.readNextStartElement() || r.name() != QLatin1String("report")) {
        bad(QStringLiteral("没有 report 元素"));
    }
    t.title = attrText(r.attributes(), "title");
    while (r.readNextStartElement()) {
        // Copied before the child elements are read, as the band branch still needs the band's own
        // attributes.
        const auto a = r.attributes();
        if (r.name() == QLatin1String("page")) {
            t.page.width = attrNum(a, "width", t.page.width);
            t.page.height = attrNum(a, "height", t.page.height);
            t.page.marginLeft = attrNum(a, "left", t.page.marginLeft);
            t.page.marginTop = attrNum(a, "top", t.page.marginTop);
            t.page.marginRight = attrNum(a, "right", t.page.marginRight);
            t.page.marginBottom = attrNum(a, "bottom", t.page.marginBottom);
            t.page.landscape = attrText(a, "orientation") == QLatin1String("landscape");
            t.page.fontFamily = attrText(a, "font", t.page.fontFamily);
            t.page.fontSize = attrNum(a, "size", t.page.fontSize);
            // Moves past the page's end tag. Without it the next readNextStartElement would meet
            // that end tag, return false and end the loop before the bands.
            r.skipCurrentElement();
        } else if (r.name() == QLatin1String("band")) {
            Band b;
            if (!bandTypeFromName(attrText(a, "type"), &b.type)) {
                bad(QStringLiteral("未知的带区类型 %1").arg(attrText(a, "type")));
            }
            b.name = attrText(a, "name");
            b.height = attrNum(a, "height", b.height);
            b.dataset = attrText(a, "dataset");
            b.condition = attrText(a, "condition");
            // A count out of reason (a typing slip in a hand-edited file) is held to 1..20.
            b.columns = std::clamp(int(attrNum(a, "columns", 1)), 1, 20);
            // A negative gap would make columns overlap, so it becomes 0.
            b.columnGap = std::max(0.0, attrNum(a, "columnGap", 0));
            while (r.readNextStartElement()) {
                const auto tag = r.name().toString();
                // The position in the table is the kind: "rect" is found at index 2, which is
                // ObjectKind::Rect.
                const auto k = std::find_if(kObjectNames.begin(), kObjectNames.end(),
                                            [&tag](const char* n) { return tag == QLatin1String(n); });
                if (k == kObjectNames.end()) {
                    r.skipCurrentElement();
                    continue;
                }
                b.objects.push_back(readObject(r, static_cast<ObjectKind>(k - kObjectNames.begin())));
            }
            t.bands.push_back(std::move(b));
        } else {
            r.skipCurrentElement();
        }
    }
    // readNextStartElement returns false both at an end tag and on an error, so the loops end
    // quietly on a truncated file. This check keeps a half-read template from being returned.
    if (r.hasError()) {
        bad(r.errorString());
    }
    return t;
}

}  // namespace jxc::report
