#include "platform/report/report.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/format/formatfloat.h"
#include "platform/format/numtext.h"
#include "platform/report/barcode.h"
#include "platform/report/textlayout.h"
#include "platform/win/filewrite.h"
#include "platform/win/programdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace jxc::report {

namespace {

// Stands for [TotalPages#] until the last page is known.
const QChar kTotalPagesMark(0xE000);

PrintHook& printHook()
{
    static PrintHook hook;
    return hook;
}

bool defaultPrintHook(QPrinter& printer, bool askUser)
{
    if (!askUser) {
        return true;
    }
    QPrintDialog dlg(&printer);
    return dlg.exec() == QDialog::Accepted;
}

int alignFlags(const ReportObject& o)
{
    int f = 0;
    if (o.align == QLatin1String("center")) f |= Qt::AlignHCenter;
    else if (o.align == QLatin1String("right")) f |= Qt::AlignRight;
    else f |= Qt::AlignLeft;
    if (o.valign == QLatin1String("top")) f |= Qt::AlignTop;
    else if (o.valign == QLatin1String("bottom")) f |= Qt::AlignBottom;
    else f |= Qt::AlignVCenter;
    return f;
}

// A text drawn without rules: nothing of it needs to line up with its neighbours' grown boxes.
bool keepsOwnBox(const ReportObject& o)
{
    return o.kind == ObjectKind::Text && o.frame.isEmpty();
}

// How many lines a text may take before it prints smaller: one for a text marked to shrink (unless
// it breaks lines of its own), its cap otherwise; 0: as many as it needs.
int lineLimit(const ReportObject& o, const QString& text)
{
    if (o.shrink && !text.contains(QLatin1Char('\n'))) {
        return 1;
    }
    return o.maxLines;
}

// The smallest size a text may shrink to: half its own, 4 pt at least.
double smallestSize(double size)
{
    return std::min(size, std::max(4.0, size / 2));
}

// The largest size, in quarter points from `size` down to `smallest`, at which `text` set in
// `font` takes no more than `limit` lines; `smallest` when none does.
double fittingSize(QFont font, const QString& text, int limit, double size, double smallest, double room)
{
    font.setPointSizeF(size);
    if (limit <= 0 || size <= smallest || fitText(font, text, room).lines.size() <= limit) {
        return std::max(size, smallest);
    }
    // On fewer lines than `limit` the text is never wider than `limit` rooms: a first guess from
    // above, then down in quarter points.
    double s = std::floor(size * limit * room / std::max(textWidth(font, text), 0.01) * 4) / 4;
    for (s = std::clamp(s, smallest, size); s > smallest; s -= 0.25) {
        font.setPointSizeF(s);
        if (fitText(font, text, room).lines.size() <= limit) {
            return s;
        }
    }
    return smallest;
}

// The first `count` lines of `fit`, the last one ending in an ellipsis that shows the rest is cut.
FittedText cutToLines(const QFont& font, const FittedText& fit, int count, double room)
{
    QStringList lines = fit.lines.mid(0, count);
    const QString ellipsis(QChar(0x2026));
    QString last = lines.back();
    while (!last.isEmpty() && textWidth(font, last + ellipsis) > room) {
        last.chop(last.back().isLowSurrogate() && last.size() > 1 ? 2 : 1);
    }
    lines.back() = last + ellipsis;
    FittedText out = fitText(font, lines.join(QLatin1Char('\n')), room);
    return out;
}

}  // namespace

void setPrintHook(PrintHook hook)
{
    printHook() = std::move(hook);
}

// ---------------------------------------------------------------------------------------------
// Preparation: the template laid out over the rows into pages.

class Preparer {
public:
    Preparer(const Report& r, PreparedReport& out) : r_(r), t_(r.templ_), out_(out) {}
    void run();

private:
    struct Rows {
        const db::Query* q = nullptr;
        std::vector<int> rows;  // visible rows of the query that print
    };
    struct Range {
        int from = 0, to = -1;  // positions in the master data set's rows
    };
    struct Value {
        QString text;
        bool numeric = false;
        double number = 0;
    };

    const Rows* rowsOf(const QString& name);
    Value evaluate(const QString& expr);
    Value sum(const QString& arg, bool count);
    QString expand(const QString& text, const QString& format);
    bool conditionHolds(const QString& condition);
    // What a text object prints for the current rows.
    QString textOf(const ReportObject& o);
    // The one size each shrinking text of a table's data band prints in on every row: the size
    // its widest row needs (down to three quarters of its own), so that neighbouring rows do not
    // differ.
    void measureColumns(const Band& b);
    // A band laid out over the current row: its items (y from the band's top) and its height
    // after its texts stretched.
    struct BandLayout {
        double height = 0;
        std::vector<PageItem> items;
    };
    BandLayout layoutBand(const Band& b);
    void objectItems(const ReportObject& o, const QRectF& rect, std::vector<PageItem>& items, double& need);
    void put(const BandLayout& l, double y);
    double heightOf(const Band* b) { return b ? layoutBand(*b).height : 0; }
    void placeBand(const Band& b);
    // A master band: one row across when it has one column, else the next cell of a row of columns.
    void placeMasterBand(const Band& b);
    void newPage();
    void finishPage();
    double bottomLimit() const;

    const Report& r_;
    const Template& t_;
    PreparedReport& out_;
    QHash<QString, Rows> rowCache_;
    QHash<QString, QImage> images_;
    QHash<const ReportObject*, double> columnSize_;

    const Band* pageHeader_ = nullptr;
    const Band* pageFooter_ = nullptr;
    const Band* columnHeader_ = nullptr;
    QString master_;          // lower-case name of the first master band's data set
    QHash<QString, int> cur_;  // lower-case data set name -> position of the current row
    std::vector<int> lineNo_;  // master position -> its line number, 0 for a blank (padding) row
    Range range_;             // the rows that sums of the master data set cover
    Range pageRange_;         // the master rows printed on the current page
    bool inData_ = false;
    double y_ = 0;
    int pageBody_ = 0;  // bands placed on the page besides headers
    // The row of a multi-column master band being filled: its top, how many cells it holds (0: no
    // row open) and its height so far. y_ stays at the row's bottom.
    double rowTop_ = 0;
    int rowCells_ = 0;
    double rowHeight_ = 0;
    bool finishing_ = false;
};

const Preparer::Rows* Preparer::rowsOf(const QString& name)
{
    const QString key = name.toLower();
    auto it = rowCache_.find(key);
    if (it != rowCache_.end()) {
        return it->q ? &*it : nullptr;
    }
    Rows rows;
    if (const auto* ds = r_.dataset(name); ds && ds->query && ds->query->isOpen()) {
        rows.q = ds->query;
        const int n = ds->query->recordCount();
        rows.rows.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            if (!ds->filter || ds->filter(*ds->query, i)) {
                rows.rows.push_back(i);
            }
        }
    }
    it = rowCache_.insert(key, std::move(rows));
    return it->q ? &*it : nullptr;
}

Preparer::Value Preparer::sum(const QString& arg, bool count)
{
    // SUM(ds."field") / COUNT(ds): over the group, the page or all rows, by the band's place.
    QString ds = arg.trimmed();
    QString field;
    const int dot = ds.indexOf(QLatin1String(".\""));
    if (dot > 0 && ds.endsWith(QLatin1Char('"'))) {
        field = ds.mid(dot + 2, ds.size() - dot - 3);
        ds = ds.left(dot);
    }
    const Rows* rows = rowsOf(ds);
    Value v;
    v.numeric = true;
    if (!rows) {
        v.text = QStringLiteral("0");
        return v;
    }
    int from = 0;
    int to = static_cast<int>(rows->rows.size()) - 1;
    if (ds.toLower() == master_) {
        from = range_.from;
        to = std::min(range_.to, to);
    }
    if (count) {
        v.number = std::max(0, to - from + 1);
    } else {
        const int col = rows->q->fieldIndex(field);
        double s = 0;
        if (col >= 0) {
            for (int i = from; i <= to; ++i) {
                const QVariant x = rows->q->value(rows->rows[static_cast<size_t>(i)], col);
                if (!x.isNull()) {
                    s += x.toDouble();
                }
            }
        }
        v.number = fmt::round8(s);
    }
    v.text = fmt::floatToText(v.number);
    return v;
}

Preparer::Value Preparer::evaluate(const QString& raw)
{
    const QString expr = raw.trimmed();
    Value v;
    if (expr.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0) {
        v.text = QString::number(out_.pages.size());
        return v;
    }
    if (expr.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0) {
        v.text = QString(kTotalPagesMark);
        return v;
    }
    if (expr.compare(QLatin1String("Line#"), Qt::CaseInsensitive) == 0) {
        const int pos = cur_.value(master_, -1);
        if (pos >= 0 && pos < static_cast<int>(lineNo_.size()) && lineNo_[static_cast<size_t>(pos)] > 0) {
            v.number = lineNo_[static_cast<size_t>(pos)];
            v.text = QString::number(lineNo_[static_cast<size_t>(pos)]);
            v.numeric = true;
        }
        return v;
    }
    const int paren = expr.indexOf(QLatin1Char('('));
    if (paren > 0 && expr.endsWith(QLatin1Char(')'))) {
        const QString fn = expr.left(paren).trimmed().toUpper();
        if (fn == QLatin1String("SUM") || fn == QLatin1String("COUNT")) {
            return sum(expr.mid(paren + 1, expr.size() - paren - 2), fn == QLatin1String("COUNT"));
        }
    }
    const int dot = expr.indexOf(QLatin1String(".\""));
    if (dot > 0 && expr.endsWith(QLatin1Char('"'))) {
        const QString ds = expr.left(dot);
        const QString field = expr.mid(dot + 2, expr.size() - dot - 3);
        const Rows* rows = rowsOf(ds);
        if (!rows || rows->rows.empty()) {
            return v;
        }
        const int pos = std::clamp(cur_.value(ds.toLower(), 0), 0, static_cast<int>(rows->rows.size()) - 1);
        const int row = rows->rows[static_cast<size_t>(pos)];
        const int col = rows->q->fieldIndex(field);
        if (col < 0) {
            return v;
        }
        const QVariant x = rows->q->value(row, col);
        if (x.isNull()) {
            return v;
        }
        v.text = rows->q->text(row, col);
        const auto type = x.typeId();
        v.numeric = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
        v.number = x.toDouble();
        if (!v.numeric) {
            // Amounts kept in text columns still take a number format.
            bool ok = false;
            v.number = v.text.trimmed().toDouble(&ok);
            v.numeric = ok && !v.text.trimmed().isEmpty();
        }
        return v;
    }
    // A variable: its value as it is, never looked into again.
    v.text = r_.variable(expr);
    bool ok = false;
    v.number = v.text.trimmed().toDouble(&ok);
    v.numeric = ok;
    return v;
}

QString Preparer::expand(const QString& text, const QString& format)
{
    QString out;
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n) {
        const int open = text.indexOf(QLatin1Char('['), i);
        if (open < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        // The closing bracket: quotes may hold one (ds."a]b").
        int close = -1;
        bool quoted = false;
        for (int k = open + 1; k < n; ++k) {
            if (text[k] == QLatin1Char('"')) {
                quoted = !quoted;
            } else if (text[k] == QLatin1Char(']') && !quoted) {
                close = k;
                break;
            }
        }
        if (close < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, open - i);
        const Value v = evaluate(text.mid(open + 1, close - open - 1));
        out += (!format.isEmpty() && v.numeric && !v.text.isEmpty()) ? fmt::formatFloat(format, v.number) : v.text;
        i = close + 1;
    }
    return out;
}

double Preparer::bottomLimit() const
{
    return t_.page.height - t_.page.marginBottom - (pageFooter_ ? pageFooter_->height : 0);
}

bool Preparer::conditionHolds(const QString& condition)
{
    // "<left> = <right>" or "<left> <> <right>"; the operator stands outside brackets.
    int depth = 0;
    bool quoted = false;
    const int n = static_cast<int>(condition.size());
    for (int k = 0; k < n; ++k) {
        const QChar c = condition[k];
        if (depth > 0 && c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('[')) {
            ++depth;
        } else if (!quoted && c == QLatin1Char(']')) {
            depth = std::max(0, depth - 1);
        } else if (depth == 0 && (c == QLatin1Char('=') || (c == QLatin1Char('<') && k + 1 < n && condition[k + 1] == QLatin1Char('>')))) {
            const bool equal = c == QLatin1Char('=');
            const QString left = expand(condition.left(k), {}).trimmed();
            const QString right = expand(condition.mid(k + (equal ? 1 : 2)), {}).trimmed();
            return (left == right) == equal;
        }
    }
    return false;
}

QString Preparer::textOf(const ReportObject& o)
{
    if (!o.blankIf.isEmpty() && conditionHolds(o.blankIf)) {
        return {};
    }
    return expand(o.text, o.format.contains(QLatin1Char('[')) ? expand(o.format, {}) : o.format);
}

void Preparer::measureColumns(const Band& b)
{
    const QString name = b.dataset.toLower();
    const Rows* rows = b.columns <= 1 ? rowsOf(name) : nullptr;
    if (!rows) {
        return;
    }
    const auto saved = cur_.constFind(name);
    const int savedPos = saved != cur_.constEnd() ? *saved : -1;
    for (const auto& o : b.objects) {
        if (o.kind != ObjectKind::Text || (!o.shrink && o.maxLines <= 0)) {
            continue;
        }
        const double own = o.fontSize > 0 ? o.fontSize : t_.page.fontSize;
        const QFont font = textFont(o.fontFamily.isEmpty() ? t_.page.fontFamily : o.fontFamily, own, o.bold, o.italic);
        const double room = o.width - 2 * kTextPadding;
        // One far longer text does not make the whole column small: the column shrinks to three
        // quarters at most, and a text that needs less shrinks further on its own.
        const double least = std::max(smallestSize(own), std::ceil(own * 3) / 4);
        double size = own;
        for (int i = 0; i < static_cast<int>(rows->rows.size()) && size > least; ++i) {
            cur_[name] = i;
            const QString text = textOf(o);
            if (!text.isEmpty()) {
                // A row that fits the size found so far needs no smaller one.
                size = std::min(size, fittingSize(font, text, lineLimit(o, text), size, least, room));
            }
        }
        columnSize_.insert(&o, size);
    }
    if (savedPos >= 0) {
        cur_[name] = savedPos;
    } else {
        cur_.remove(name);
    }
}

void Preparer::objectItems(const ReportObject& o, const QRectF& rect, std::vector<PageItem>& items, double& need)
{
    PageItem it;
    it.rect = rect;
    it.lineWidth = o.lineWidth;
    switch (o.kind) {
    case ObjectKind::Text: {
        it.kind = PageItem::Kind::Text;
        it.text = textOf(o);
        it.fontFamily = o.fontFamily.isEmpty() ? t_.page.fontFamily : o.fontFamily;
        it.fontSize = o.fontSize > 0 ? o.fontSize : t_.page.fontSize;
        it.bold = o.bold;
        it.italic = o.italic;
        it.flags = alignFlags(o);
        it.frame = o.frame;
        if (!it.text.isEmpty()) {
            // A text never clips: it breaks into lines and its box grows, or, marked to shrink,
            // it prints smaller on one line (down to half its size) before it breaks; capped at a
            // number of lines, it prints smaller until it fits them and is cut when even the
            // smallest size does not. In a table column every row takes the column's size, and only
            // a text too long for that shrinks further.
            const double room = o.width - 2 * kTextPadding;
            const auto column = columnSize_.constFind(&o);
            const double own = it.fontSize;
            const double size = column != columnSize_.constEnd() ? *column : own;
            QFont font = textFont(it.fontFamily, size, it.bold, it.italic);
            FittedText fit = fitText(font, it.text, room);
            it.fontSize = size;
            if (const int limit = lineLimit(o, it.text); limit > 0 && fit.lines.size() > limit) {
                it.fontSize = fittingSize(font, it.text, limit, size, smallestSize(own), room);
                font.setPointSizeF(it.fontSize);
                fit = fitText(font, it.text, room);
                if (o.maxLines > 0 && fit.lines.size() > o.maxLines) {
                    fit = cutToLines(font, fit, o.maxLines, room);
                    it.text = fit.lines.join(QLatin1Char('\n'));
                }
            }
            it.lines = fit.lines;
            if (fit.height > o.height + 1e-6) {
                need = fit.height + 2 * kTextGrowPadding;
            }
        }
        items.push_back(std::move(it));
        break;
    }
    case ObjectKind::Line:
        it.kind = PageItem::Kind::Line;
        items.push_back(std::move(it));
        break;
    case ObjectKind::Rect:
        it.kind = PageItem::Kind::Rect;
        items.push_back(std::move(it));
        break;
    case ObjectKind::Picture: {
        const QString file = expand(o.text, {}).trimmed();
        if (file.isEmpty()) {
            break;
        }
        const QString path = QFileInfo(file).isAbsolute() ? file : win::programPath(file);
        auto img = images_.find(path);
        if (img == images_.end()) {
            img = images_.insert(path, QImage(path));
        }
        if (!img->isNull()) {
            it.kind = PageItem::Kind::Image;
            it.image = *img;
            items.push_back(std::move(it));
        }
        break;
    }
    case ObjectKind::Barcode: {
        const QString data = expand(o.text, {}).trimmed();
        if (data.isEmpty()) {
            break;
        }
        if (!renderBarcode(o.barcodeType, data, rect, o.showText, items)) {
            // Data the symbology cannot carry prints as text, so the label is not blank.
            it.kind = PageItem::Kind::Text;
            it.text = data;
            it.fontFamily = t_.page.fontFamily;
            it.fontSize = t_.page.fontSize;
            it.flags = Qt::AlignCenter;
            items.push_back(std::move(it));
        }
        break;
    }
    }
}

Preparer::BandLayout Preparer::layoutBand(const Band& b)
{
    constexpr double eps = 1e-6;
    const double x0 = t_.page.marginLeft;
    const size_t n = b.objects.size();
    std::vector<std::vector<PageItem>> items(n);
    std::vector<double> need(n);
    for (size_t k = 0; k < n; ++k) {
        const auto& o = b.objects[k];
        need[k] = o.height;
        objectItems(o, QRectF(x0 + o.left, o.top, o.width, o.height), items[k], need[k]);
    }
    // Stretching, top to bottom: an object moves down by the most that an object wholly above it
    // grew, and grows to what its text needs; the objects of one row (same top and height) grow
    // together, so the rules of a table row stay in line; objects that reach the band's bottom
    // reach its new bottom. A text without rules keeps the box its own lines need: centred in a
    // row grown by a neighbour it would stand beside the neighbour's second line, not its first.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&b](size_t x, size_t y) { return b.objects[x].top < b.objects[y].top; });
    std::vector<double> top(n), height(n);
    auto bottomOf = [&b](size_t k) { return b.objects[k].top + b.objects[k].height; };
    for (size_t i = 0; i < n;) {
        const double rowTop = b.objects[order[i]].top;
        size_t j = i;
        while (j < n && std::abs(b.objects[order[j]].top - rowTop) < eps) {
            ++j;
        }
        double shift = 0;
        for (size_t m = 0; m < i; ++m) {
            const size_t a = order[m];
            if (bottomOf(a) <= rowTop + eps) {
                shift = std::max(shift, top[a] + height[a] - bottomOf(a));
            }
        }
        for (size_t m = i; m < j; ++m) {
            const size_t k = order[m];
            top[k] = rowTop + shift;
            height[k] = std::max(b.objects[k].height, need[k]);
        }
        for (size_t m = i; m < j; ++m) {
            for (size_t m2 = i; m2 < j; ++m2) {
                const size_t k = order[m], k2 = order[m2];
                if (!keepsOwnBox(b.objects[k]) && std::abs(b.objects[k].height - b.objects[k2].height) < eps) {
                    height[k] = std::max(height[k], height[k2]);
                }
            }
        }
        i = j;
    }
    double grow = 0;
    for (size_t k = 0; k < n; ++k) {
        grow = std::max(grow, top[k] + height[k] - bottomOf(k));
    }
    BandLayout out;
    out.height = b.height + grow;
    for (size_t k = 0; k < n; ++k) {
        const auto& o = b.objects[k];
        if (grow > eps && o.height > eps && !keepsOwnBox(o) && std::abs(bottomOf(k) - b.height) < eps) {
            height[k] = out.height - top[k];
        }
        const double dy = top[k] - o.top;
        for (auto& it : items[k]) {
            const bool whole = std::abs(it.rect.top() - o.top) < eps && std::abs(it.rect.height() - o.height) < eps;
            it.rect.translate(0, dy);
            if (whole && it.kind != PageItem::Kind::Image) {
                it.rect.setHeight(height[k]);
            }
            out.items.push_back(std::move(it));
        }
    }
    return out;
}

void Preparer::put(const BandLayout& l, double y)
{
    auto& items = out_.pages.back().items;
    for (const auto& it : l.items) {
        items.push_back(it);
        items.back().rect.translate(0, y);
    }
}

void Preparer::newPage()
{
    out_.pages.emplace_back();
    y_ = t_.page.marginTop;
    rowCells_ = 0;
    pageBody_ = 0;
    pageRange_ = {cur_.value(master_, 0), cur_.value(master_, 0) - 1};
    auto place = [this](const Band* b) {
        if (b) {
            const BandLayout l = layoutBand(*b);
            put(l, y_);
            y_ += l.height;
        }
    };
    if (out_.pages.size() == 1) {
        place(t_.band(BandType::ReportTitle));
    }
    place(pageHeader_);
    if (inData_) {
        place(columnHeader_);
    }
}

void Preparer::finishPage()
{
    if (!pageFooter_) {
        return;
    }
    const Range saved = range_;
    range_ = pageRange_;
    put(layoutBand(*pageFooter_), bottomLimit());
    range_ = saved;
}

void Preparer::placeMasterBand(const Band& b)
{
    if (b.columns <= 1) {
        placeBand(b);
        return;
    }
    const double printable = t_.page.width - t_.page.marginLeft - t_.page.marginRight;
    const double pitch = (printable - (b.columns - 1) * b.columnGap) / b.columns + b.columnGap;
    BandLayout l = layoutBand(b);
    if (rowCells_ == 0 || rowCells_ >= b.columns) {
        // A new row below the last; it moves whole to the next page when it does not fit.
        if (pageBody_ > 0 && y_ + l.height > bottomLimit() + 1e-6) {
            finishPage();
            newPage();
            l = layoutBand(b);
        }
        rowTop_ = y_;
        rowCells_ = 0;
        rowHeight_ = 0;
    }
    for (auto& it : l.items) {
        it.rect.translate(rowCells_ * pitch, 0);
    }
    put(l, rowTop_);
    ++rowCells_;
    rowHeight_ = std::max(rowHeight_, l.height);
    y_ = rowTop_ + rowHeight_;
    ++pageBody_;
}

void Preparer::placeBand(const Band& b)
{
    // Whatever follows a row of columns starts below it.
    rowCells_ = 0;
    // A band that does not fit moves whole to the next page, laid out again there (its page
    // number may show).
    BandLayout l = layoutBand(b);
    if (pageBody_ > 0 && y_ + l.height > bottomLimit() + 1e-6) {
        finishPage();
        newPage();
        l = layoutBand(b);
    }
    put(l, y_);
    y_ += l.height;
    ++pageBody_;
}

void Preparer::run()
{
    out_ = PreparedReport{};
    out_.width = t_.page.width;
    out_.height = t_.page.height;
    pageHeader_ = t_.band(BandType::PageHeader);
    pageFooter_ = t_.band(BandType::PageFooter);
    columnHeader_ = t_.band(BandType::ColumnHeader);
    std::vector<const Band*> masters, groupHeaders, groupFooters;
    for (const auto& b : t_.bands) {
        if (b.type == BandType::MasterData) masters.push_back(&b);
        if (b.type == BandType::GroupHeader) groupHeaders.push_back(&b);
        if (b.type == BandType::GroupFooter) groupFooters.push_back(&b);
    }
    // Footers are written inner first: footer i closes header (n - 1 - i).
    std::reverse(groupFooters.begin(), groupFooters.end());
    if (!masters.empty()) {
        master_ = masters.front()->dataset.toLower();
    }
    const Rows* rows = master_.isEmpty() ? nullptr : rowsOf(master_);
    const int n = rows ? static_cast<int>(rows->rows.size()) : 0;
    range_ = {0, n - 1};
    // Line numbers count the document's lines; a row whose every field is empty is padding.
    lineNo_.assign(static_cast<size_t>(n), 0);
    for (int i = 0, line = 0; i < n; ++i) {
        const int row = rows->rows[static_cast<size_t>(i)];
        bool blank = true;
        for (int c = 0; c < rows->q->fieldCount() && blank; ++c) {
            blank = rows->q->value(row, c).isNull();
        }
        lineNo_[static_cast<size_t>(i)] = blank ? 0 : ++line;
    }
    const Band* summary = t_.band(BandType::Summary);
    for (const Band* m : masters) {
        measureColumns(*m);
    }

    newPage();

    if (n > 0) {
        inData_ = true;
        if (columnHeader_) {
            placeBand(*columnHeader_);
        }
        const size_t levels = groupHeaders.size();
        std::vector<QString> keys(levels);
        std::vector<int> starts(levels, 0);
        auto closeGroups = [&](size_t fromLevel, int lastRow) {
            for (size_t g = levels; g-- > fromLevel;) {
                if (g < groupFooters.size()) {
                    range_ = {starts[g], lastRow};
                    cur_[master_] = lastRow;
                    placeBand(*groupFooters[g]);
                }
            }
            range_ = {0, n - 1};
        };
        for (int i = 0; i < n; ++i) {
            cur_[master_] = i;
            size_t changed = levels;
            for (size_t g = 0; g < levels; ++g) {
                const QString key = expand(groupHeaders[g]->condition, {});
                if (i == 0 || key != keys[g]) {
                    changed = std::min(changed, g);
                }
                keys[g] = key;
            }
            if (i > 0 && changed < levels) {
                closeGroups(changed, i - 1);
                cur_[master_] = i;
            }
            if (i == n - 1 && summary && pageRange_.to >= pageRange_.from) {
                // The totals never stand on a page without a line of the table: when the last
                // line and what follows it do not fit, the last line goes over with them.
                double rest = heightOf(masters.front()) + heightOf(summary);
                for (size_t g = changed; g < levels; ++g) {
                    rest += heightOf(groupHeaders[g]);
                }
                for (const Band* f : groupFooters) {
                    rest += heightOf(f);
                }
                if (y_ + rest > bottomLimit() + 1e-6) {
                    finishPage();
                    newPage();
                }
            }
            for (size_t g = changed; g < levels; ++g) {
                starts[g] = i;
                placeBand(*groupHeaders[g]);
            }
            placeMasterBand(*masters.front());
            pageRange_.to = i;
        }
        closeGroups(0, n - 1);
        inData_ = false;
    }
    // Further master bands print their data sets one after the other, without groups.
    rowCells_ = 0;
    for (size_t m = 1; m < masters.size(); ++m) {
        const QString name = masters[m]->dataset.toLower();
        const Rows* more = rowsOf(name);
        const int count = more ? static_cast<int>(more->rows.size()) : 0;
        for (int i = 0; i < count; ++i) {
            cur_[name] = i;
            placeMasterBand(*masters[m]);
        }
    }
    if (summary) {
        placeBand(*summary);
    }
    finishPage();

    const QString total = QString::number(out_.pages.size());
    for (auto& page : out_.pages) {
        for (auto& it : page.items) {
            if (it.kind == PageItem::Kind::Text && it.text.contains(kTotalPagesMark)) {
                it.text.replace(kTotalPagesMark, total);
                for (auto& line : it.lines) {
                    line.replace(kTotalPagesMark, total);
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Painting.

void paintPage(QPainter& p, const PreparedPage& page, double k)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QString lastFamily;
    double lastSize = -1;
    bool lastBold = false, lastItalic = false;
    for (const auto& it : page.items) {
        const QRectF r(it.rect.left() * k, it.rect.top() * k, it.rect.width() * k, it.rect.height() * k);
        const QPen pen(Qt::black, std::max(it.lineWidth * k, 1.0), Qt::SolidLine, Qt::FlatCap);
        switch (it.kind) {
        case PageItem::Kind::Text: {
            if (it.fontFamily != lastFamily || it.fontSize != lastSize || it.bold != lastBold || it.italic != lastItalic) {
                p.setFont(textFont(it.fontFamily, it.fontSize, it.bold, it.italic));
                lastFamily = it.fontFamily;
                lastSize = it.fontSize;
                lastBold = it.bold;
                lastItalic = it.italic;
            }
            p.setPen(Qt::black);
            if (!it.text.isEmpty()) {
                // The lines as preparation broke them; a device that sets them a little wider
                // lets them run into the padding rather than cut them.
                const double pad = kTextPadding * k;
                const QString text = it.lines.isEmpty() ? it.text : it.lines.join(QLatin1Char('\n'));
                p.drawText(r.adjusted(pad, 0, -pad, 0), it.flags | Qt::TextDontClip, text);
            }
            if (!it.frame.isEmpty()) {
                p.setPen(pen);
                if (it.frame.contains(QLatin1Char('L'))) p.drawLine(r.topLeft(), r.bottomLeft());
                if (it.frame.contains(QLatin1Char('T'))) p.drawLine(r.topLeft(), r.topRight());
                if (it.frame.contains(QLatin1Char('R'))) p.drawLine(r.topRight(), r.bottomRight());
                if (it.frame.contains(QLatin1Char('B'))) p.drawLine(r.bottomLeft(), r.bottomRight());
            }
            break;
        }
        case PageItem::Kind::Line:
            p.setPen(pen);
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PageItem::Kind::Rect:
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        case PageItem::Kind::FilledRect:
            p.fillRect(r, Qt::black);
            break;
        case PageItem::Kind::Image: {
            const QSizeF s = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            const QRectF target(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2,
                                s.width(), s.height());
            p.drawImage(target, it.image);
            break;
        }
        }
    }
    p.restore();
}

QImage pageImage(const PreparedReport& r, int pageIndex, double dpi)
{
    const double k = dpi / 25.4;
    QImage img(qMax(1, qRound(r.width * k)), qMax(1, qRound(r.height * k)), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    if (pageIndex >= 0 && pageIndex < static_cast<int>(r.pages.size())) {
        QPainter p(&img);
        paintPage(p, r.pages[static_cast<size_t>(pageIndex)], k);
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// Report.

Report::Report(QObject* parent) : QObject(parent) {}
Report::~Report() = default;

void Report::clear()
{
    templ_.clear();
    fileName_.clear();
    prepared_ = PreparedReport{};
    isPrepared_ = false;
}

bool Report::loadFromFile(const QString& path)
{
    clear();
    fileName_ = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    templ_ = Template::fromXml(QString::fromUtf8(f.readAll()));
    return true;
}

namespace {
void templateWritten(const QString& path, const win::WriteFailure& failed)
{
    if (failed.failed())
        throw db::DbError(win::writeFailureMessage(QStringLiteral("不能保存报表模板 %1").arg(path), failed), path);
}
}  // namespace

void Report::saveToFile(const QString& path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    templateWritten(path, win::saveWhole(path, templ_.toXml().toUtf8()));
}

void Report::saveInPlace() const { templateWritten(fileName_, win::saveOwnFile(fileName_, templ_.toXml().toUtf8())); }

void Report::setVariable(const QString& name, const QString& value)
{
    vars_.insert(name.trimmed().toLower(), {name.trimmed(), value});
}

QString Report::variable(const QString& name) const
{
    return vars_.value(name.trimmed().toLower()).second;
}

bool Report::hasVariable(const QString& name) const
{
    return vars_.contains(name.trimmed().toLower());
}

QStringList Report::variableNames() const
{
    QStringList out;
    for (const auto& v : vars_) {
        out << v.first;
    }
    return out;
}

void Report::setDataset(const QString& name, const db::Query* query, RowFilter filter)
{
    removeDataset(name);
    sets_.push_back({name, query, std::move(filter)});
}

void Report::removeDataset(const QString& name)
{
    std::erase_if(sets_, [&name](const Dataset& d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; });
}

QStringList Report::datasetNames() const
{
    QStringList out;
    for (const auto& d : sets_) {
        out << d.name;
    }
    return out;
}

const Report::Dataset* Report::dataset(const QString& name) const
{
    for (const auto& d : sets_) {
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &d;
        }
    }
    return nullptr;
}

void Report::prepareReport()
{
    Preparer(*this, prepared_).run();
    isPrepared_ = true;
}

void Report::ensurePrepared()
{
    if (!isPrepared_) {
        prepareReport();
    }
}

bool Report::print(bool showDialog)
{
    prepareReport();
    QPrinter printer(QPrinter::HighResolution);
    const double w = prepared_.width, h = prepared_.height;
    printer.setPageSize(QPageSize(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Millimeter));
    printer.setPageOrientation(w > h ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setFromTo(0, 0);
    printer.setDocName(templ_.title.isEmpty() ? QFileInfo(fileName_).completeBaseName() : templ_.title);
    const PrintHook& hook = printHook();
    if (!(hook ? hook(printer, showDialog) : defaultPrintHook(printer, showDialog))) {
        return false;
    }
    const int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), pageCount()) - 1 : pageCount() - 1;
    // Printed to a file: the printer's own PDF maps glyphs shared with radicals back to the
    // radicals, so the file goes the export's way and can be searched and copied from.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        writePdf(printer.outputFileName(), first, last);
        return true;
    }
    QPainter p;
    if (!p.begin(&printer)) {
        throw db::DbError(QStringLiteral("打印机不能使用。"));
    }
    const double k = printer.resolution() / 25.4;
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            printer.newPage();
        }
        paintPage(p, prepared_.pages[static_cast<size_t>(i)], k);
    }
    p.end();
    return true;
}

}  // namespace jxc::report
