// The exports of prepared pages: PDF, images, HTML, RTF and the workbook.

#include "platform/db/dberror.h"
#include "platform/report/pdftext.h"
#include "platform/report/report.h"
#include "platform/report/textlayout.h"
#include "platform/win/filewrite.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "platform/excel/workbookwriter.h"

namespace jxc::report {

namespace {

// What the clerk reads when `path` is not written: the cause where the system named one.
[[noreturn]] void cannotWrite(const QString& path, const win::WriteFailure& failure = {})
{
    // Does not return, so callers need no exit of their own after it. Without a failure object the
    // message names the path but no cause.
    throw db::DbError(win::writeFailureMessage(QStringLiteral("不能写入文件 %1").arg(path), failure), path);
}

// Every export lands whole or not at all: a file cut short by a full disk is never left.
void writeWhole(const QString& path, const QByteArray& bytes)
{
    const win::WriteFailure failed = win::saveWhole(path, bytes);
    if (failed.failed()) cannotWrite(path, failed);
}

// The text items of a page grouped into lines: items whose top edges lie within 0.5 mm, each line
// left to right, the lines top to bottom.
std::vector<std::vector<const PageItem*>> textLines(const PreparedPage& page)
{
    // Pointers into page.items, valid only while the page is unchanged. The stable sorts keep
    // items with equal edges in the order the page lists them.
    std::vector<const PageItem*> texts;
    for (const auto& it : page.items) {
        if (it.kind == PageItem::Kind::Text) {
            texts.push_back(&it);
        }
    }
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        return a->rect.top() < b->rect.top();
    });
    std::vector<std::vector<const PageItem*>> lines;
    double top = -1e9;
    for (const auto* it : texts) {
        // The distance is measured from the line's first item, not its last, so small steps cannot
        // chain: tops of 10.0, 10.4 and 10.6 give a line of two and a new one for 10.6.
        if (lines.empty() || it->rect.top() - top > 0.5) {
            lines.emplace_back();
            top = it->rect.top();
        }
        lines.back().push_back(it);
    }
    for (auto& l : lines) {
        std::stable_sort(l.begin(), l.end(), [](const PageItem* a, const PageItem* b) {
            return a->rect.left() < b->rect.left();
        });
    }
    return lines;
}

QString cssAlign(int flags)
{
    if (flags & Qt::AlignHCenter) return QStringLiteral("center");
    if (flags & Qt::AlignRight) return QStringLiteral("right");
    return QStringLiteral("left");
}

QString mm(double v)
{
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

QByteArray rtfText(const QString& s)
{
    QByteArray out;
    for (const QChar c : s) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += '\\';
            out += static_cast<char>(u);
        } else if (c == QLatin1Char('\n')) {
            out += "\\line ";
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            // RTF's \u takes a signed 16-bit number, followed by a fallback character.
            out += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
        }
    }
    return out;
}

// An inch of 25.4 mm has 1440 twips: a width of 210 mm gives 11906.
int twips(double mmValue)
{
    return qRound(mmValue * 1440.0 / 25.4);
}

}  // namespace

void Report::exportPdf(const QString& path)
{
    ensurePrepared();
    writePdf(path, 0, pageCount() - 1);
}

// Writes the pages from first to last, counted from 0 and both included. The PDF is built in
// memory, passed through the text map and only then saved.
void Report::writePdf(const QString& path, int first, int last)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PdfTextMap textMap;
    {
        // The inner block ends the painter and the writer before bytes is read, so the PDF is
        // finished when textMap gets it.
        QPdfWriter w(&buffer);
        w.setResolution(300);
        w.setCreator(QStringLiteral("jxc"));
        w.setTitle(templ_.title);
        w.setPageSize(QPageSize(QSizeF(prepared_.width, prepared_.height), QPageSize::Millimeter));
        w.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        QPainter p;
        if (!p.begin(&w)) {
            cannotWrite(path);
        }
        // Device dots per millimetre, about 11.81 at 300 dots per inch; the page items are
        // measured in millimetres.
        const double k = w.resolution() / 25.4;
        for (int i = first; i <= last; ++i) {
            if (i > first) {
                w.newPage();
            }
            const auto& page = prepared_.pages[static_cast<size_t>(i)];
            for (const auto& it : page.items) {
                if (it.kind == PageItem::Kind::Text && !it.text.isEmpty()) {
                    textMap.addText(textFont(it.fontFamily, it.fontSize, it.bold, it.italic), it.text);
                }
            }
            paintPage(p, page, k);
        }
        if (!p.end()) {
            cannotWrite(path);
        }
    }
    writeWhole(path, textMap.fix(bytes));
}

// Writes one image per page and returns the paths in page order. The first keeps the given name
// and the others get a number: sale.png, sale_2.png, sale_3.png.
QStringList Report::exportImages(const QString& path, double dpi)
{
    ensurePrepared();
    const QFileInfo fi(path);
    QDir().mkpath(fi.absolutePath());
    QStringList files;
    const int n = std::max(1, pageCount());
    for (int i = 0; i < n; ++i) {
        const QString file = i == 0 ? path
                                    : fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + QLatin1Char('_') +
                                          QString::number(i + 1) + QLatin1Char('.') + fi.suffix();
        // Encoded first, in the format its suffix names, so that the file is written whole.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!pageImage(prepared_, i, dpi).save(&buffer, fi.suffix().toLower().toLatin1().constData(), 90)) {
            cannotWrite(file);
        }
        writeWhole(file, bytes);
        files << file;
    }
    return files;
}

// Each prepared page becomes a box with relative position, and its items are placed absolutely
// inside it, so their millimetres count from the page's corner as in the layout.
void Report::exportHtml(const QString& path)
{
    ensurePrepared();
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                        "<style>body{background:#eee}.page{position:relative;background:#fff;margin:8mm auto;"
                        "box-shadow:0 0 3px #999;overflow:hidden}.page div{position:absolute;box-sizing:border-box;"
                        "overflow:hidden;white-space:pre}.page img{position:absolute;object-fit:contain}</style>\n"
                        "</head><body>\n")
             .arg(templ_.title.toHtmlEscaped());
    for (const auto& page : prepared_.pages) {
        h += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n").arg(mm(prepared_.width), mm(prepared_.height));
        for (const auto& it : page.items) {
            const QRectF& r = it.rect;
            const QString box = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                                    .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
            switch (it.kind) {
            case PageItem::Kind::Text: {
                QString style = box + QStringLiteral("padding:0 1mm;font-family:'%1','%2';font-size:%3pt;text-align:%4;")
                                          .arg(it.fontFamily, QStringLiteral("Noto Sans CJK SC"))
                                          .arg(it.fontSize)
                                          .arg(cssAlign(it.flags));
                if (it.flags & Qt::AlignVCenter) style += QStringLiteral("display:flex;align-items:center;");
                // In a flex box the text becomes an item of its own that text-align no longer
                // moves across the box, so the horizontal place is given again as justify-content.
                if (it.flags & Qt::AlignVCenter && !(it.flags & Qt::AlignLeft)) {
                    style += QStringLiteral("justify-content:%1;").arg(it.flags & Qt::AlignRight ? QStringLiteral("flex-end")
                                                                                                 : QStringLiteral("center"));
                }
                if (it.bold) style += QStringLiteral("font-weight:bold;");
                if (it.italic) style += QStringLiteral("font-style:italic;");
                const QString border = mm(it.lineWidth) + QStringLiteral(" solid #000;");
                if (it.frame.contains(QLatin1Char('L'))) style += QStringLiteral("border-left:") + border;
                if (it.frame.contains(QLatin1Char('T'))) style += QStringLiteral("border-top:") + border;
                if (it.frame.contains(QLatin1Char('R'))) style += QStringLiteral("border-right:") + border;
                if (it.frame.contains(QLatin1Char('B'))) style += QStringLiteral("border-bottom:") + border;
                // The lines as the pages break them.
                const QString shown = it.lines.isEmpty() ? it.text : it.lines.join(QLatin1Char('\n'));
                // Both values go in through one arg call, which fills the two places at once; with
                // chained calls a %2 inside the first value would be taken for a place mark. The
                // style white-space:pre keeps the joined line breaks.
                h += QStringLiteral("<div style=\"%1\">%2</div>\n").arg(style, shown.toHtmlEscaped());
                break;
            }
            case PageItem::Kind::Line: {
                // Lines of the templates run across or down.
                const bool across = std::abs(r.height()) < std::abs(r.width());
                // A line drawn leftwards or upwards has a negative size, which CSS does not
                // accept. The div gets no thickness of its own; its border is the line.
                const QRectF n = r.normalized();
                h += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;%5:%6 solid #000\"></div>\n")
                         .arg(mm(n.left()), mm(n.top()), across ? mm(n.width()) : QStringLiteral("0"),
                              across ? QStringLiteral("0") : mm(n.height()),
                              across ? QStringLiteral("border-top") : QStringLiteral("border-left"), mm(it.lineWidth));
                break;
            }
            case PageItem::Kind::Rect:
                h += QStringLiteral("<div style=\"%1border:%2 solid #000\"></div>\n").arg(box, mm(it.lineWidth));
                break;
            case PageItem::Kind::FilledRect:
                h += QStringLiteral("<div style=\"%1background:#000\"></div>\n").arg(box);
                break;
            case PageItem::Kind::Image: {
                // Embedded as base64 PNG, so the HTML needs no image files beside it.
                QByteArray png;
                QBuffer buf(&png);
                buf.open(QIODevice::WriteOnly);
                it.image.save(&buf, "PNG");
                h += QStringLiteral("<img style=\"%1\" src=\"data:image/png;base64,%2\">\n")
                         .arg(box, QString::fromLatin1(png.toBase64()));
                break;
            }
            }
        }
        h += QStringLiteral("</div>\n");
    }
    h += QStringLiteral("</body></html>\n");
    writeWhole(path, h.toUtf8());
}

// Only the text items are written, as textLines collects no others; their frames become cell
// borders. The paper size comes from the prepared pages and the margins from the template.
void Report::exportRtf(const QString& path)
{
    ensurePrepared();
    const auto& pg = templ_.page;
    QByteArray o = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\n";
    o += "\\paperw" + QByteArray::number(twips(prepared_.width)) + "\\paperh" + QByteArray::number(twips(prepared_.height));
    o += "\\margl" + QByteArray::number(twips(pg.marginLeft)) + "\\margr" + QByteArray::number(twips(pg.marginRight));
    o += "\\margt" + QByteArray::number(twips(pg.marginTop)) + "\\margb" + QByteArray::number(twips(pg.marginBottom));
    if (prepared_.width > prepared_.height) {
        o += "\\landscape";
    }
    o += "\n";
    for (size_t i = 0; i < prepared_.pages.size(); ++i) {
        if (i > 0) {
            o += "\\page\n";
        }
        // Each line of texts becomes one table row whose cells stand where the texts stood.
        for (const auto& line : textLines(prepared_.pages[i])) {
            // RTF wants the cell edges of a row before the cell contents, so both are collected
            // side by side and joined at the end. Each \cellx in defs needs its \cell in cells.
            QByteArray defs = "\\trowd\\trgaph57";
            QByteArray cells;
            double right = pg.marginLeft;
            for (const auto* it : line) {
                // A gap wider than 0.5 mm becomes an empty cell. With a left margin of 10, a text
                // from 20 to 50 gives a spacer ending at 567 twips and its own cell ending at
                // 2268, both measured from the margin.
                if (it->rect.left() > right + 0.5) {
                    right = it->rect.left();
                    defs += "\\cellx" + QByteArray::number(twips(right - pg.marginLeft));
                    cells += "\\pard\\intbl\\cell ";
                }
                // Cell edges must keep growing, so a text that overlaps its neighbour still gets
                // at least 1 mm: after an edge at 50, a text ending at 50 is closed at 51.
                right = std::max(right + 1, it->rect.right());
                for (const char side : {'L', 'T', 'R', 'B'}) {
                    // Border words apply to the cell whose \cellx follows, so they come before it.
                    // Their width is fixed at 10 twips, half a point, whatever the item's line
                    // width.
                    if (it->frame.contains(QLatin1Char(side))) {
                        const char* name = side == 'L' ? "\\clbrdrl" : side == 'T' ? "\\clbrdrt" : side == 'R' ? "\\clbrdrr" : "\\clbrdrb";
                        defs += QByteArray(name) + "\\brdrs\\brdrw10";
                    }
                }
                defs += "\\cellx" + QByteArray::number(twips(right - pg.marginLeft));
                const QByteArray align = (it->flags & Qt::AlignHCenter) ? "\\qc" : (it->flags & Qt::AlignRight) ? "\\qr" : "\\ql";
                // \fs counts half points, so 10.5 pt is written as 21. Bold is switched off
                // explicitly because \pard resets the paragraph and not the characters.
                cells += "\\pard\\intbl" + align + "\\fs" + QByteArray::number(qRound(it->fontSize * 2)) +
                         (it->bold ? "\\b " : "\\b0 ") + rtfText(it->text) + "\\cell ";
            }
            o += defs + "\n" + cells + "\\row\n";
        }
    }
    o += "}\n";
    writeWhole(path, o);
}

// Reads the pages as they are and prepares none: exportXls calls ensurePrepared first. A text's
// column is its order within the line, so a gap on the page leaves no empty cell.
std::vector<std::vector<QString>> Report::textRows() const
{
    std::vector<std::vector<QString>> rows;
    for (const auto& page : prepared_.pages) {
        for (const auto& line : textLines(page)) {
            std::vector<QString> row;
            for (const auto* it : line) {
                row.push_back(it->text);
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

void Report::exportXls(const QString& path)
{
    ensurePrepared();
    // One row per line of texts; numbers stay texts, as the pages show them formatted.
    excel::TableData table;
    for (const auto& row : textRows()) {
        std::vector<QVariant> cells;
        for (const auto& text : row) {
            cells.emplace_back(text);
        }
        table.rows.push_back(std::move(cells));
    }
    // The workbook writer gets the path itself and does its own writing.
    excel::writeXls(path, table);
}

}  // namespace jxc::report
