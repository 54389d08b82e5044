#pragma once
// The report template: what a `.fr3` file of the system holds, in our own XML format (described in
// docs/report-format.md). A page setup and, in print order, bands that carry objects. Positions
// and sizes are millimetres; an object's position is relative to its band.

#include <QString>
#include <QStringList>

#include <vector>

namespace jxc::report {

enum class BandType {
    ReportTitle,   // once, at the top of the first page
    PageHeader,    // at the top of every page
    ColumnHeader,  // below the page header, on every page that prints data rows
    GroupHeader,   // before the rows of each group (its condition's value changes)
    MasterData,    // once per row of its data set
    GroupFooter,   // after the rows of each group
    Summary,       // once, after the last row
    PageFooter,    // at the bottom of every page
};

QString bandTypeName(BandType t);
// false when `name` is not a band type name
bool bandTypeFromName(const QString& name, BandType* t);

enum class ObjectKind { Text, Line, Rect, Picture, Barcode };
QString objectKindName(ObjectKind k);

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    double left = 0, top = 0, width = 40, height = 6;  // mm, relative to the band
    // Text: the text with [expressions]; Picture: the file (relative to the program folder, may hold
    // expressions); Barcode: the data to encode (may hold expressions).
    QString text;
    QString format;                 // number display pattern for the values of the expressions
    QString fontFamily;             // empty: the page's font
    double fontSize = 0;            // points; 0: the page's size
    bool bold = false;
    bool italic = false;
    QString align = QStringLiteral("left");     // left, center, right
    QString valign = QStringLiteral("middle");  // top, middle, bottom
    bool wrap = false;
    bool shrink = false;            // a text too wide for one line prints smaller instead of breaking
    // More lines than this (0: no cap) print smaller until they fit, and what the smallest size
    // still cannot hold is cut with an ellipsis: a long line note keeps its row low.
    int maxLines = 0;
    QString blankIf;                // "<left> = <right>" or "<left> <> <right>": the text prints empty
    QString frame;                  // borders drawn around a text: any of "L", "T", "R", "B"
    double lineWidth = 0.2;         // mm, for lines, rectangles and frames
    QString barcodeType = QStringLiteral("CODE128");  // EAN13, CODE128, CODE39, QR
    bool showText = true;           // barcode: print the human-readable text

    bool operator==(const ReportObject&) const = default;
};

struct Band {
    BandType type = BandType::MasterData;
    QString name;
    double height = 6;     // mm
    QString dataset;       // MasterData: the data set whose rows it prints
    QString condition;     // GroupHeader: the expression whose value starts a new group
    // MasterData: rows side by side in this many columns of equal width (the page's printable
    // width less the gaps), filling across, then down; objects are placed relative to their column.
    int columns = 1;
    double columnGap = 0;  // mm between two columns
    std::vector<ReportObject> objects;

    bool operator==(const Band&) const = default;
};

struct PageSetup {
    double width = 210, height = 297;                        // mm, as printed (after orientation)
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    bool landscape = false;
    QString fontFamily = QStringLiteral("Arial");
    double fontSize = 10;

    bool operator==(const PageSetup&) const = default;
};

struct Template {
    QString title;  // shown in the preview's caption
    PageSetup page;
    std::vector<Band> bands;

    bool isEmpty() const { return bands.empty(); }
    void clear() { *this = Template{}; }
    // The first band of the type, nullptr when there is none.
    const Band* band(BandType t) const;

    // XML text <-> template. fromXml throws db::DbError (a Chinese message) when the text is not a
    // template.
    QString toXml() const;
    static Template fromXml(const QString& xml);

    bool operator==(const Template&) const = default;
};

}  // namespace jxc::report
