/*
 * Shows the records of a db::Query as a table with filter boxes, bands, a footer, export and a
 * stored layout. Changes of the query, the filter or the local sort lead to rebuildRows, which
 * maps grid rows to query rows, resets the model, recomputes the sums and puts the focus back. Row
 * arguments are grid rows, and queryRow translates them before the query is read. The query's
 * current record and the grid's focused row follow each other, with focusGuard_ keeping one move
 * from echoing back. A column's logical index is the same in columns_, the model, the header and
 * the filter boxes; only its place on screen differs.
 */
#include "platform/grid/dbgrid.h"

#include "platform/app/progress.h"
#include "platform/db/dberror.h"
#include "platform/excel/workbookreader.h"
#include "platform/format/numtext.h"
#include "platform/grid/dbgrid_p.h"
#include "platform/grid/gridexport.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/win/filewrite.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleValidator>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace jxc::grid {

using namespace detail;

// ---- DBGrid -----------------------------------------------------------------------------------

DBGrid::DBGrid(QWidget* parent) : QWidget(parent)
{
    view_ = new GridView(this);
    // Focus given to the grid lands in its table, where it shows and the keys work; the grid
    // itself is no extra, invisible stop on the way through a window.
    setFocusProxy(view_);
    model_ = new GridModel(this);
    view_->setModel(model_);
    view_->setItemDelegate(new GridDelegate(this));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    view_->setWordWrap(false);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* vh = view_->verticalHeader();
    vh->setSectionResizeMode(QHeaderView::Fixed);
    vh->setDefaultSectionSize(view_->fontMetrics().height() + 8);
    vh->hide();
    QHeaderView* hh = view_->horizontalHeader();
    hh->setSectionsMovable(true);
    hh->setHighlightSections(false);
    hh->setSectionsClickable(true);
    hh->setDefaultAlignment(Qt::AlignCenter);

    // The strips are hidden explicitly because the code asks them isHidden(), which tells what was
    // set even while the window itself is not yet shown.
    bandStrip_ = new BandStrip(this);
    filterStrip_ = new FilterStrip(this);
    footer_ = new FooterStrip(this);
    footer_->setObjectName(QStringLiteral("gridFooter"));
    bandStrip_->hide();
    filterStrip_->hide();
    footer_->hide();

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(filterStrip_);
    lay->addWidget(bandStrip_);
    lay->addWidget(view_, 1);
    lay->addWidget(footer_);

    connect(hh, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Only widths given while automatic widths are off become the column's own. fitColumns
        // shares the room out by width_, so storing its results there would make each fit distort
        // the next. A size of 0 comes from hiding a section and is no width to remember.
        if (!autoWidth_ && logical >= 0 && logical < columnCount() && size > 0) columns_[static_cast<size_t>(logical)]->width_ = size;
        updateStrips();
    });
    connect(hh, &QHeaderView::sectionMoved, this, [this] { updateStrips(); });
    connect(hh, &QHeaderView::geometriesChanged, this, [this] { updateStrips(); });
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateStrips(); });
    connect(hh, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (sortMode_ == SortMode::None || logical < 0 || logical >= columnCount()) return;
        const QString f = columns_[static_cast<size_t>(logical)]->fieldName();
        // A click on the sorted column turns the order round; a click on another one starts
        // ascending.
        const bool same = f.compare(sortField_, Qt::CaseInsensitive) == 0;
        sortBy(f, same && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    // The selection model is the one setModel created above. Setting another model later would
    // give the view a new one and leave these connections on the old.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { onViewCurrentChanged(); });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& sel, const QItemSelection& desel) {
                // Keeps the selected rows in the order they were picked. The signal lists single
                // cells, so a row turns up once per column: it is dropped only when the whole row
                // is no longer selected and added only when not yet in the list.
                for (const QModelIndex& i : desel.indexes()) {
                    if (!view_->selectionModel()->isRowSelected(i.row(), {})) selectionOrder_.removeAll(i.row());
                }
                for (const QModelIndex& i : sel.indexes()) {
                    if (!selectionOrder_.contains(i.row())) selectionOrder_ << i.row();
                }
            });
    connect(view_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        Q_EMIT cellClicked(i.row(), columns_[static_cast<size_t>(i.column())]->fieldName());
    });
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        Q_EMIT cellDoubleClicked(i.row(), columns_[static_cast<size_t>(i.column())]->fieldName());
    });
    // Both are watched: keys arrive at the view, mouse releases and the resizing that matters to
    // column widths at its viewport.
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
}

DBGrid::~DBGrid()
{
    // The base class would cut these connections only after the members are gone; a signal from
    // the query in between would run into destroyed rows and columns.
    for (const auto& c : queryConns_) disconnect(c);
}

// Puts the grid on another query, or on none with null, which leaves it without rows. The grid
// does not own the query: it drops its old connections here and lets go by itself when the query
// is destroyed.
void DBGrid::setQuery(db::Query* q)
{
    for (const auto& c : queryConns_) disconnect(c);
    queryConns_.clear();
    query_ = q;
    if (q) {
        queryConns_ << connect(q, &db::Query::changed, this, [this] {
            // A query read again closes first: an open editor waits for the rows to come back.
            if (view_->editing() && query_ && !query_->isOpen()) return;
            rebuildRows();
        });
        queryConns_ << connect(q, &db::Query::rowChanged, this, [this](int) {
            // The filter and the local sort are not applied again here, so a changed row keeps its
            // place until the next rebuildRows.
            model_->refreshAll();
            recomputeSummaries();
        });
        queryConns_ << connect(q, &db::Query::currentChanged, this, [this] { syncFocusFromQuery(); });
        queryConns_ << connect(q, &QObject::destroyed, this, [this] {
            // Cleared before the rebuild: when destroyed is emitted the db::Query part of the
            // object is already gone and must not be read.
            query_ = nullptr;
            rebuildRows();
        });
    }
    rebuildRows();
}

Column* DBGrid::addColumn(const QString& field, const QString& caption, int width)
{
    // The column, the model's column and the filter box are added together and in the same order,
    // since index i has to mean the same column in all three. Held by unique_ptr, the Column keeps
    // its address as the vector grows; the pointer returned is good until clearColumns.
    columns_.push_back(std::make_unique<Column>(this, field));
    Column* c = columns_.back().get();
    c->caption_ = caption.isEmpty() ? field : caption;
    if (width > 0) c->width_ = width;
    model_->addColumn();
    auto* e = new QLineEdit(filterStrip_);
    filterStrip_->edits.push_back(e);
    connect(e, &QLineEdit::textEdited, this, [this] {
        // Built anew from all boxes at each keystroke, so conditions set by setFilter that no box
        // holds are lost once the clerk types. textEdited comes from typing only, not from
        // setText, so filling the boxes by program does not end up here.
        Filter f;
        for (size_t i = 0; i < filterStrip_->edits.size(); ++i) {
            const QString t = filterStrip_->edits[i]->text();
            if (!t.isEmpty()) f.add(columns_[i]->fieldName(), FilterOp::Contains, t);
        }
        filter_ = f;
        rebuildRows();
        Q_EMIT filterChanged();
    });
    applyColumn(columnCount() - 1);
    return c;
}

Column* DBGrid::column(const QString& field) const
{
    const int i = columnIndex(field);
    return i < 0 ? nullptr : columns_[static_cast<size_t>(i)].get();
}

// The logical index, not the place on screen; -1 when no column shows the field.
int DBGrid::columnIndex(const QString& field) const
{
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i]->fieldName().compare(field, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    }
    return -1;
}

void DBGrid::clearColumns()
{
    // The model lets go of its columns while the Column objects still exist. The filter, the sort
    // field and the bands are not touched and stay for the columns added next.
    model_->removeAllColumns();
    columns_.clear();
    for (QLineEdit* e : filterStrip_->edits) delete e;
    filterStrip_->edits.clear();
    sums_.clear();
    updateStrips();
}

QStringList DBGrid::shownFields() const
{
    QStringList out;
    QHeaderView* h = view_->horizontalHeader();
    // Walks the header from left to right as the clerk sees it, so a column moved by dragging is
    // listed at its new place.
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (!h->isSectionHidden(logical)) out << columns_[static_cast<size_t>(logical)]->fieldName();
    }
    return out;
}

void DBGrid::moveColumn(const QString& field, int shownIndex)
{
    const int logical = columnIndex(field);
    if (logical < 0) return;
    QHeaderView* h = view_->horizontalHeader();
    // shownIndex is a place in the header that counts hidden sections too. It is clamped: 99 in a
    // grid of five columns means place 4.
    h->moveSection(h->visualIndex(logical), std::clamp(shownIndex, 0, h->count() - 1));
}

int DBGrid::addBand(const QString& caption)
{
    bands_ << caption;
    bandStrip_->show();
    updateStrips();
    // The number returned is what a column's band() refers to.
    return bands_.size() - 1;
}

void DBGrid::columnChanged(Column* c)
{
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].get() == c) applyColumn(static_cast<int>(i));
    }
}

void DBGrid::applyColumn(int index)
{
    const Column* c = columns_[static_cast<size_t>(index)].get();
    QHeaderView* h = view_->horizontalHeader();
    // Visibility is set first because fitColumns shares the room among the sections that are not
    // hidden.
    h->setSectionHidden(index, !c->visible());
    if (!autoWidth_ && c->width() > 0) h->resizeSection(index, c->width());
    fitColumns();
    model_->refreshHeader(index);
    model_->refreshAll();
    updateStrips();
}

void DBGrid::setAutoColumnWidth(bool on)
{
    autoWidth_ = on;
    QHeaderView* h = view_->horizontalHeader();
    // This resets every section, those made Fixed included. A window that wants a section left out
    // of the sharing has to fix it after this call.
    h->setSectionResizeMode(QHeaderView::Interactive);
    if (on) {
        fitColumns();
        return;
    }
    // Back to the columns' own widths, which the automatic fitting left untouched in width_.
    for (int i = 0; i < columnCount(); ++i) {
        if (columns_[static_cast<size_t>(i)]->width() > 0) h->resizeSection(i, columns_[static_cast<size_t>(i)]->width());
    }
}

void DBGrid::setAutoWidthKeepsOwnWidths(bool on)
{
    keepOwnWidths_ = on;
    fitColumns();
}

void DBGrid::fitColumns()
{
    // Shares in proportion to the columns' own widths: equal shares cut names and the count's
    // "记录数：" in narrow grids while a unit column stands half empty. A column with a footer
    // keeps room for its whole text (a count a few more digits) whatever its share.
    if (!autoWidth_ || fitting_) return;
    // The steps from here: take off the fixed sections, find a floor for each remaining column,
    // give each the larger of its floor and its share, then trade single pixels until the sum
    // equals the room.
    int room = view_->viewport()->width();
    QHeaderView* h = view_->horizontalHeader();
    QList<int> shown;
    int declared = 0;
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (logical < 0 || logical >= columnCount() || h->isSectionHidden(logical)) continue;
        // A section the window fixed keeps its width; the others share the rest.
        if (h->sectionResizeMode(logical) == QHeaderView::Fixed) {
            room -= h->sectionSize(logical);
            continue;
        }
        shown << logical;
        // Counted as at least 1, here and in the share below, so that declared cannot be 0 when it
        // divides.
        declared += std::max(columns_[static_cast<size_t>(logical)]->width(), 1);
    }
    if (room <= 0 || shown.isEmpty()) return;
    // Too narrow for the columns' own widths: each keeps its own and the view scrolls.
    if (keepOwnWidths_ && room < declared) room = declared;
    // Resizing a section can bring or remove a scroll bar, which resizes the viewport and calls
    // this method again through eventFilter; the flag stops that inner call.
    fitting_ = true;
    const QFontMetrics fm = footer_->fontMetrics();
    const QFontMetrics cellMetrics = view_->fontMetrics();
    // A skin's title padding raises the header's smallest section; a share below it would be
    // widened by the header and push the last column behind a scroll bar.
    const int smallest = std::max(16, h->minimumSectionSize());
    const auto n = static_cast<size_t>(shown.size());
    std::vector<int> widths(n), floors(n);
    int total = 0;
    for (size_t k = 0; k < n; ++k) {
        const Column* c = columns_[static_cast<size_t>(shown[static_cast<qsizetype>(k)])].get();
        floors[k] = smallest;
        if (!footer_->isHidden() && c->summaryKind() != SummaryKind::None) {
            const QString text = footerText(c->fieldName()) + (c->summaryKind() == SummaryKind::Count ? QStringLiteral("000") : QString());
            floors[k] = std::max(floors[k], fm.horizontalAdvance(text) + 12);
        }
        // A price or an amount is read whole or not at all ("￥200.…" is no price): a number
        // column keeps room for four digits before the point, a summed one for its lines.
        if (!c->format().displayFormat.isEmpty() && c->summaryKind() != SummaryKind::Count)
            floors[k] = std::max(floors[k], cellFigureWidth(c, cellMetrics));
    }
    // A caption cut on both sides ("格型") is read as another word: where the view has room for
    // every caption whole, none goes below its own; where it has not, each short caption gets the
    // same part of what it lacks that the room left above the other floors allows.
    int floorTotal = 0;
    int lacking = 0;
    std::vector<int> lacks(n);
    for (size_t k = 0; k < n; ++k) {
        // What the caption needs beyond the floor so far; 0 when the floor already covers it.
        lacks[k] = std::max(0, captionWidth(shown[static_cast<qsizetype>(k)]) - floors[k]);
        floorTotal += floors[k];
        lacking += lacks[k];
    }
    const int spare = room - floorTotal;
    // With captions lacking 30 and 10 pixels and 20 to spare, they get 30 * 20 / 40 = 15 and 10 *
    // 20 / 40 = 5. With 40 or more to spare each gets all it lacks.
    if (lacking > 0 && spare > 0) {
        for (size_t k = 0; k < n; ++k)
            floors[k] += lacking <= spare ? lacks[k] : static_cast<int>(static_cast<qint64>(lacks[k]) * spare / lacking);
    }
    for (size_t k = 0; k < n; ++k) {
        const Column* c = columns_[static_cast<size_t>(shown[static_cast<qsizetype>(k)])].get();
        // Own widths 100, 200 and 300 in a room of 300 give shares of 50, 100 and 150. A floor of
        // 80 lifts the first to 80, so the total is 330 and the loop below takes 30 back. The
        // product is formed in 64 bits so that large widths do not overflow.
        widths[k] = std::max(floors[k], static_cast<int>(static_cast<qint64>(room) * std::max(c->width(), 1) / declared));
        total += widths[k];
    }
    // The rounding's few pixels go to the last column; what the floors took above the shares is
    // given back by the columns with the most room above their floors.
    if (total < room) widths[n - 1] += room - total;
    // One pixel per round, from the column furthest above its floor. Going on with 80, 100 and
    // 150, where the other floors are 16, the third has the most to give throughout and ends at
    // 120.
    for (int excess = total - room; excess > 0; --excess) {
        size_t widest = n;
        for (size_t k = 0; k < n; ++k) {
            if (widths[k] > floors[k] && (widest == n || widths[k] - floors[k] > widths[widest] - floors[widest])) widest = k;
        }
        // All columns are down to their floors: the rest of the excess stays and the view scrolls.
        if (widest == n) break;
        --widths[widest];
    }
    for (size_t k = 0; k < n; ++k) h->resizeSection(shown[static_cast<qsizetype>(k)], widths[k]);
    fitting_ = false;
}

// Widens columns whose footer text does not fit. With automatic widths fitColumns does this
// through its floors; otherwise sections only grow here, and the sectionResized handler keeps the
// new size as the column's own width.
void DBGrid::fitFooters()
{
    if (footer_->isHidden()) return;
    if (autoWidth_) {
        fitColumns();
        return;
    }
    const QFontMetrics fm = footer_->fontMetrics();
    QHeaderView* h = view_->horizontalHeader();
    for (int i = 0; i < columnCount(); ++i) {
        const Column* c = columns_[static_cast<size_t>(i)].get();
        if (c->summaryKind() == SummaryKind::None || h->isSectionHidden(i)) continue;
        int need = fm.horizontalAdvance(footerText(c->fieldName())) + 12;
        if (c->summaryKind() == SummaryKind::Sum && !c->format().displayFormat.isEmpty())
            need = std::max(need, cellFigureWidth(c, view_->fontMetrics()));
        if (h->sectionSize(i) < need) h->resizeSection(i, need);
    }
}

int DBGrid::captionWidth(int logical) const
{
    // Measured as the header draws it, the skin's padding and border included.
    QHeaderView* h = view_->horizontalHeader();
    QStyleOptionHeader opt;
    opt.initFrom(h);
    opt.orientation = Qt::Horizontal;
    opt.section = logical;
    opt.text = model_->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    return h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h).width();
}

int DBGrid::cellFigureWidth(const Column* c, const QFontMetrics& cellMetrics) const
{
    // The lines of a summed column are as wide as their sum at most (when they share a sign), but
    // in the cells' own format: "￥19,999,989,980,000.01" under a footer of "39,999,979,960,000.02"
    // is wider than the footer and lost its cents.
    double widest = 9999.99;
    // Without a sum the widest figure assumed is 9999.99, which "￥#,0.00" shows as "￥9,999.99".
    // The sum replaces it only when larger in size, and goes in with its sign so that a minus is
    // measured too.
    if (c->summaryKind() == SummaryKind::Sum) {
        const double sum = summaryValue(c->fieldName());
        if (std::abs(sum) > widest) widest = sum;
    }
    return cellMetrics.horizontalAdvance(fmt::formatFloat(c->format().displayFormat, widest)) + 12;
}

void DBGrid::setFooterVisible(bool on)
{
    footer_->setVisible(on);
    // Needed when the footer is hidden: fitFooters returns at once then, while the columns should
    // give back the room their footer texts claimed.
    fitColumns();
    fitFooters();
    updateStrips();
}

void DBGrid::setFilterRowVisible(bool on)
{
    // Shown before updateStrips, which lays out the boxes only of a strip that is not hidden.
    filterStrip_->setVisible(on);
    updateStrips();
}

bool DBGrid::filterRowVisible() const { return !filterStrip_->isHidden(); }

void DBGrid::setIndicatorVisible(bool on) { view_->verticalHeader()->setVisible(on); }

void DBGrid::setRowColor(std::function<QColor(int)> f)
{
    rowColor_ = std::move(f);
    model_->refreshAll();
}

void DBGrid::setHeaderColor(const QString& field, const QColor& c)
{
    // Kept under the lower-case name, as fields are matched without regard to case. The colour may
    // be set before its column exists.
    headerColors_.insert(field.toLower(), c);
    const int i = columnIndex(field);
    if (i >= 0) model_->refreshHeader(i);
}

int DBGrid::rowCount() const
{
    if (!query_) return 0;
    return mapped_ ? static_cast<int>(rows_.size()) : query_->recordCount();
}

// Translates a grid row into the query's row. With rows_ holding 4, 0, 2 the grid's row 1 is
// record 0; without a map the two numbers are equal. A row out of range gives -1, which cellText
// and setCellValue test for.
int DBGrid::queryRow(int row) const
{
    if (row < 0 || row >= rowCount()) return -1;
    return mapped_ ? rows_[static_cast<size_t>(row)] : row;
}

QVariant DBGrid::value(int row, const QString& field) const
{
    if (!query_) return {};
    return query_->value(queryRow(row), query_->fieldIndex(field));
}

QString DBGrid::cellText(int row, int col) const
{
    const Column* c = columns_[static_cast<size_t>(col)].get();
    const int fi = query_ ? query_->fieldIndex(c->fieldName()) : -1;
    const int qr = queryRow(row);
    if (fi < 0 || qr < 0) return {};
    const QVariant v = query_->value(qr, fi);
    // A null stays blank; passed through the pattern it could read as a zero amount.
    if (v.isNull()) return {};
    const QString& pattern = c->format().displayFormat;
    if (!pattern.isEmpty()) {
        bool ok = false;
        const double d = toNumber(v, &ok);
        // A value that is no number skips the pattern and is shown as the query writes it.
        if (ok) return fmt::formatFloat(pattern, d);
    }
    return query_->text(qr, fi);
}

QString DBGrid::displayText(int row, const QString& field) const
{
    const int col = columnIndex(field);
    if (col >= 0) return cellText(row, col);
    if (!query_) return {};
    // A field without a column can still be asked for; it comes as the query's own text, with no
    // pattern applied.
    return query_->text(queryRow(row), query_->fieldIndex(field));
}

// Works out which records show and in what order, then brings model, sums and focus in line. rows_
// is filled only when a filter or a local sort asks for it; otherwise mapped_ stays false and grid
// rows are query rows. A filter keeping records 0, 2 and 3 of five leaves rows_ as 0, 2, 3.
void DBGrid::rebuildRows()
{
    rows_.clear();
    mapped_ = false;
    const int n = query_ ? query_->recordCount() : 0;
    const bool localSort = sortMode_ == SortMode::Local && !sortField_.isEmpty() && query_ && query_->hasField(sortField_);
    if (query_ && (!filter_.isEmpty() || localSort)) {
        mapped_ = true;
        rows_.reserve(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r) {
            if (filter_.isEmpty() || filter_.matchesRow(*query_, r, false)) rows_.push_back(r);
        }
        if (localSort) {
            const int fi = query_->fieldIndex(sortField_);
            // The sort values are read once per row before sorting, not at each comparison. The
            // vector is indexed by query row, hence its size of n although a filter may leave
            // fewer rows.
            struct Key {
                bool num;
                double d;
                QString s;
            };
            std::vector<Key> keys(static_cast<size_t>(n));
            for (int r : rows_) {
                const QVariant v = query_->value(r, fi);
                Key& k = keys[static_cast<size_t>(r)];
                // A null sorts as the number 0, among the zeros and apart from the texts.
                k.num = isNumber(v) || v.isNull();
                k.d = v.isNull() ? 0.0 : v.toDouble();
                if (!k.num) k.s = query_->text(r, fi);
            }
            const bool desc = sortOrder_ == Qt::DescendingOrder;
            // Rising order puts numbers before texts. Rows with equal keys keep the query's order,
            // in falling order as well, because the comparison is turned round rather than the
            // finished list.
            std::stable_sort(rows_.begin(), rows_.end(), [&](int a, int b) {
                const Key& x = keys[static_cast<size_t>(a)];
                const Key& y = keys[static_cast<size_t>(b)];
                int c;
                if (x.num && y.num) c = x.d < y.d ? -1 : (x.d > y.d ? 1 : 0);
                else if (x.num != y.num) c = x.num ? -1 : 1;
                else c = x.s.compare(y.s);
                return desc ? c > 0 : c < 0;
            });
        }
    }
    // Taken before the reset below clears the current index; setFocusedRow uses it to return to
    // the same column.
    if (view_->currentIndex().isValid()) lastColumn_ = view_->currentIndex().column();
    if (view_->editing() && model_->rowCount() == rowCount()) {
        // Read again under an open editor (the amounts of a line after the cell before it was
        // written): the editor stays with what the clerk is typing, and so does the current cell.
        model_->refreshAll();
    } else {
        // Resetting a model clears its selection without a selectionChanged signal, so the list
        // kept from that signal has to be emptied by hand.
        selectionOrder_.clear();
        model_->resetRows(rowCount());
    }
    recomputeSummaries();
    // Comes last, since a row can be focused only once the model has the new rows.
    syncFocusFromQuery();
}

// Counts and sums cover the rows shown, so a filter changes them. Given and Text summaries keep 0
// here: summaryValue asks a Given one's function each time, and footerText takes a Text one from
// its format.
void DBGrid::recomputeSummaries()
{
    sums_.assign(columns_.size(), 0.0);
    const int n = rowCount();
    for (size_t i = 0; i < columns_.size(); ++i) {
        const Column* c = columns_[i].get();
        if (c->summaryKind() == SummaryKind::Count) {
            sums_[i] = n;
        } else if (c->summaryKind() == SummaryKind::Sum && query_) {
            const int fi = query_->fieldIndex(c->fieldName());
            if (fi < 0) continue;
            double s = 0.0;
            for (int r = 0; r < n; ++r) s += toNumber(query_->value(queryRow(r), fi));
            // Takes off the binary noise of adding up: ten times 0.1 adds to 0.9999999999999999
            // and is kept as 1.
            sums_[i] = fmt::round8(s);
        }
    }
    // After the sums, because the widths are measured on the footer texts made from them.
    fitFooters();
    updateStrips();
}

double DBGrid::summaryValue(const QString& field) const
{
    const int i = columnIndex(field);
    if (i < 0) return 0.0;
    const Column* c = columns_[static_cast<size_t>(i)].get();
    if (c->summaryKind() == SummaryKind::Given) return c->givenSummary_ ? fmt::round8(c->givenSummary_()) : 0.0;
    // A column added since the last recomputeSummaries has no entry yet and counts as 0.
    return static_cast<size_t>(i) >= sums_.size() ? 0.0 : sums_[static_cast<size_t>(i)];
}

QString DBGrid::footerText(const QString& field) const
{
    const Column* c = column(field);
    if (!c) return {};
    const double v = summaryValue(field);
    switch (c->summaryKind()) {
    case SummaryKind::None:
        return {};
    case SummaryKind::Text:
        return c->summaryFormat();
    case SummaryKind::Given:
    case SummaryKind::Sum:
        // A text function takes precedence over the pattern. exportTable makes the same
        // distinction and then writes the footer as text, not as a figure.
        if (c->summaryTextFunction()) return c->summaryTextFunction()(v);
        return fmt::formatFloat(c->summaryFormat(), v);
    case SummaryKind::Count:
        if (c->summaryTextFunction()) return c->summaryTextFunction()(v);
        return fmt::formatFloat(c->summaryFormat().isEmpty() ? QStringLiteral("0") : c->summaryFormat(), v);
    }
    return {};
}

bool DBGrid::hasEditableColumns() const
{
    for (const auto& c : columns_) {
        if (c->visible() && !c->readOnly() && c->editor() != EditorKind::Image) return true;
    }
    return false;
}

bool DBGrid::editing() const { return view_->editing(); }

QTableView* DBGrid::view() const { return view_; }

// Whether the current cell is the first or last one shown, by the columns' order on screen. Also
// true without a current cell or without a shown column, as there is no further cell to go to.
bool DBGrid::atEdgeCell(bool last) const
{
    const QModelIndex cur = view_->currentIndex();
    if (!cur.isValid()) return true;
    if (cur.row() != (last ? rowCount() - 1 : 0)) return false;
    const QStringList shown = shownFields();
    if (shown.isEmpty()) return true;
    return columnIndex(last ? shown.last() : shown.first()) == cur.column();
}

// Moves the focus to the next or previous control of the window outside the grid. The focus chain
// is a ring, so the loop ends after one round back at the view; if nothing suitable was met, the
// focus stays.
void DBGrid::leaveGrid(bool forward)
{
    QWidget* win = window();
    QWidget* from = view_;
    for (QWidget* n = forward ? from->nextInFocusChain() : from->previousInFocusChain(); n && n != from;
         n = forward ? n->nextInFocusChain() : n->previousInFocusChain()) {
        // A part of a compound control (the text of a date box) stands for the control.
        QWidget* t = n;
        while (t->focusProxy()) t = t->focusProxy();
        if (t == this || isAncestorOf(t) || t->window() != win) continue;
        // TabFocus is one bit of the policy, so it is masked out: a control with StrongFocus
        // passes, one that takes focus by click only does not.
        if (!t->isVisibleTo(win) || !t->isEnabled() || (t->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
        t->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

// The grid that w is or lies in. The climb ends at w's window, so a dialog whose parent is a grid
// does not count as part of it.
DBGrid* DBGrid::gridOf(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (auto* g = qobject_cast<DBGrid*>(w)) return g;
        if (w->isWindow()) break;
    }
    return nullptr;
}

int DBGrid::focusedRow() const
{
    const QModelIndex i = view_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DBGrid::setFocusedRow(int row)
{
    if (row < 0 || row >= rowCount() || columnCount() == 0) return;
    // The column stays where the clerk was, also when the rows were read again in between.
    int col = view_->currentIndex().isValid() ? view_->currentIndex().column() : lastColumn_;
    // A column that is gone or hidden since gives way to the first section of the header.
    if (col < 0 || col >= columnCount() || view_->isColumnHidden(col)) col = view_->horizontalHeader()->logicalIndex(0);
    if (col < 0) col = 0;
    // In a multi-select grid moving the focus leaves the selection as it is; a caller that wants
    // the row selected adds selectRow, as Ctrl+Home and Ctrl+End do.
    const auto flags = multiSelect_ ? QItemSelectionModel::NoUpdate
                                    : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    // This raises currentRowChanged, and through onViewCurrentChanged the query moves to the same
    // record unless focusGuard_ is held.
    view_->selectionModel()->setCurrentIndex(model_->index(row, col), flags);
    view_->scrollTo(model_->index(row, col));
}

void DBGrid::focusLast() { setFocusedRow(rowCount() - 1); }

// Focuses the first shown row whose field equals the value. Rows the filter hides are not
// searched, and without a hit the focus stays.
bool DBGrid::locate(const QString& field, const QVariant& value)
{
    if (!query_) return false;
    const int fi = query_->fieldIndex(field);
    if (fi < 0) return false;
    const bool numeric = isNumber(value);
    const QString wanted = value.toString();
    for (int r = 0; r < rowCount(); ++r) {
        const QVariant v = query_->value(queryRow(r), fi);
        // Two numbers are compared at 8 decimals, so 0.1 + 0.2 finds a stored 0.3. Otherwise the
        // texts must be equal, upper and lower case included.
        const bool hit = numeric && isNumber(v) ? fmt::round8(v.toDouble()) == fmt::round8(value.toDouble())
                                                : query_->text(queryRow(r), fi) == wanted;
        if (hit) {
            setFocusedRow(r);
            return true;
        }
    }
    return false;
}

// Brings the focused row to the query's current record. When there is no such record, or the
// filter hides it, row stays -1 and the grid's focus is left alone.
void DBGrid::syncFocusFromQuery()
{
    if (focusGuard_ > 0 || !query_ || columnCount() == 0) return;
    const int qr = query_->recNo();
    int row = -1;
    if (qr >= 0) {
        if (!mapped_) {
            row = qr < rowCount() ? qr : -1;
        } else {
            const auto it = std::find(rows_.begin(), rows_.end(), qr);
            if (it != rows_.end()) row = static_cast<int>(it - rows_.begin());
        }
    }
    // While held, the focus change made below does not send the query to a record again from
    // onViewCurrentChanged.
    ++focusGuard_;
    if (view_->editing() && focusedRow() >= 0) {
        // Moving away would end the edit under the clerk's keys: the query follows the grid.
        ui::guarded([&] { query_->setRecNo(queryRow(focusedRow())); });
    } else if (row >= 0) {
        setFocusedRow(row);
    }
    --focusGuard_;
}

void DBGrid::onViewCurrentChanged()
{
    // The tint of the focused row moves with it (the view repaints only the two current cells).
    if (multiSelect_) view_->viewport()->update();
    const int row = focusedRow();
    if (focusGuard_ == 0 && query_ && row >= 0) {
        // The other half of the pair: the currentChanged signal that setRecNo may raise finds the
        // guard and syncFocusFromQuery returns at once.
        ++focusGuard_;
        ui::guarded([&] { query_->setRecNo(queryRow(row)); });
        --focusGuard_;
    }
    // Sent in each case, also when the query led the move, and with -1 when no row is current.
    Q_EMIT focusedRowChanged(row);
}

void DBGrid::setMultiSelect(bool on)
{
    multiSelect_ = on;
    view_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QList<int> DBGrid::selectedRows() const
{
    QList<int> out = selectionOrder_;
    // With nothing in the list the focused row stands in, but only if the view has it selected.
    if (out.isEmpty() && focusedRow() >= 0 && view_->selectionModel()->isRowSelected(focusedRow(), {})) out << focusedRow();
    return out;
}

void DBGrid::selectRow(int row, bool add)
{
    if (row < 0 || row >= rowCount()) return;
    // Adding to the selection works in multi-select grids only; elsewhere the row replaces the one
    // before. The focused row does not move.
    auto flags = QItemSelectionModel::Rows | (add && multiSelect_ ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    view_->selectionModel()->select(model_->index(row, 0), flags);
}

void DBGrid::clearSelection()
{
    view_->selectionModel()->clearSelection();
    selectionOrder_.clear();
}

// Writes one cell through the query as a whole edit: go to the record, edit, set, post. It returns
// false, with nothing written, for a read-only or unknown column, a row out of range, or a refusal
// by cellEditable_ or the column's validator. False also comes back when the guarded write fails.
bool DBGrid::setCellValue(int row, const QString& field, const QVariant& value)
{
    const Column* c = column(field);
    if (!c || c->readOnly() || !query_) return false;
    if (cellEditable_ && !cellEditable_(row, field)) return false;
    const int fi = query_->fieldIndex(field);
    const int qr = queryRow(row);
    if (fi < 0 || qr < 0) return false;
    QVariant v = value;
    if (c->validator() && !c->validator()(v)) return false;
    bool ok = false;
    // Held so that moving the query to the row being written does not pull the grid's focus along.
    ++focusGuard_;
    ok = ui::guarded([&] {
        query_->setRecNo(qr);
        query_->edit();
        try {
            query_->field(fi).setValue(v);
            query_->post();
        } catch (...) {
            // Takes the record out of its edit state before the error goes on to ui::guarded;
            // otherwise the half-made edit would stay open.
            query_->cancel();
            throw;
        }
    });
    --focusGuard_;
    if (!ok) return false;
    // Done before the signal, so that a listener reading summaryValue gets the new totals.
    recomputeSummaries();
    Q_EMIT valueEdited(row, field);
    return true;
}

void DBGrid::setSortMode(SortMode m)
{
    sortMode_ = m;
    view_->horizontalHeader()->setSortIndicatorShown(m != SortMode::None && !sortField_.isEmpty());
}

void DBGrid::sortBy(const QString& field, Qt::SortOrder order)
{
    sortField_ = field;
    sortOrder_ = order;
    QHeaderView* h = view_->horizontalHeader();
    const int i = columnIndex(field);
    h->setSortIndicatorShown(i >= 0);
    if (i >= 0) h->setSortIndicator(i, order);
    // Only the local mode reorders rows here. In the other modes the call changes the indicator
    // and sends sortChanged, and orderByClause gives the choice as SQL.
    if (sortMode_ == SortMode::Local) rebuildRows();
    Q_EMIT sortChanged(field, order);
}

void DBGrid::clearSort()
{
    sortField_.clear();
    sortOrder_ = Qt::AscendingOrder;
    view_->horizontalHeader()->setSortIndicatorShown(false);
    if (sortMode_ == SortMode::Local) rebuildRows();
    Q_EMIT sortChanged(QString(), Qt::AscendingOrder);
}

// Gives the sort as an SQL clause. The field name itself never enters the text: it only selects an
// entry of allowed, compared without its table prefix. With "a.name" allowed and the sort on
// "Name", rising, the result is " order by a.name asc". No sort, or a field not in the list, gives
// the fallback.
QString DBGrid::orderByClause(const QStringList& allowed, const QString& fallback) const
{
    if (sortField_.isEmpty()) return fallback;
    for (const QString& a : allowed) {
        const QString bare = a.mid(a.lastIndexOf(QLatin1Char('.')) + 1);
        if (bare.compare(sortField_, Qt::CaseInsensitive) == 0) {
            return QStringLiteral(" order by ") + a +
                   (sortOrder_ == Qt::DescendingOrder ? QStringLiteral(" desc") : QStringLiteral(" asc"));
        }
    }
    return fallback;
}

void DBGrid::setFilter(const Filter& f)
{
    filter_ = f;
    filterStrip_->showFilter(f);
    rebuildRows();
    Q_EMIT filterChanged();
}

void DBGrid::clearFilter() { setFilter(Filter()); }

void DBGrid::applyFilterTo(db::Query& other) const { other.setFilter(filter_.predicate()); }

void DBGrid::updateStrips()
{
    if (!filterStrip_->isHidden()) filterStrip_->layoutEdits();
    footer_->update();
    bandStrip_->update();
}

bool DBGrid::eventFilter(QObject* o, QEvent* e)
{
    // Not consumed: the viewport still gets the event after the columns have been fitted to its
    // new width.
    if (o == view_->viewport() && e->type() == QEvent::Resize) fitColumns();
    if (o == view_) {
        if (e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            // Sent before the keys are dealt with, so listeners also hear of those consumed below.
            // Repeats of a held key are included here, while keyUp leaves them out.
            Q_EMIT keyDown(ke->key());
            if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) && (ke->modifiers() & Qt::ControlModifier)) {
                // Forward only for Tab without Shift; Backtab, or Tab reported together with
                // Shift, goes back.
                leaveGrid(ke->key() == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier));
                return true;
            }
            // Ctrl+Home and Ctrl+End go to the first and the last row in the same column, the row
            // selected as an arrow key selects it: the table's own move goes to a corner cell,
            // scrolling the codes out of sight and, in a multi-select list, selecting nothing.
            if ((ke->key() == Qt::Key_Home || ke->key() == Qt::Key_End) && ke->modifiers() == Qt::ControlModifier &&
                rowCount() > 0) {
                const int row = ke->key() == Qt::Key_Home ? 0 : rowCount() - 1;
                setFocusedRow(row);
                if (multiSelect_) selectRow(row, false);
                return true;
            }
        } else if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat()) {
            Q_EMIT keyUp(static_cast<QKeyEvent*>(e)->key());
        } else if (e->type() == QEvent::Resize) {
            updateStrips();
        }
    } else if (o == view_->viewport() && e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::RightButton) {
            const QModelIndex i = view_->indexAt(me->position().toPoint());
            // The row under the mouse gets the focus first, so that the menu acts on it. In a
            // multi-select grid the focus and the selection stay as they were.
            if (i.isValid() && !multiSelect_) setFocusedRow(i.row());
            const QPoint global = me->globalPosition().toPoint();
            Q_EMIT rightButtonUp(global);
            if (popup_) popup_->popup(global);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---- export -----------------------------------------------------------------------------------

ExportTable DBGrid::exportTable() const
{
    // Gathers the grid as it is seen: shown columns in their order on screen, rows after filter
    // and sort, widths as drawn. Image columns are left out, so positions in cols, not logical
    // indexes, number the bands' first and last columns.
    ExportTable t;
    std::vector<int> cols;
    for (const QString& f : shownFields()) {
        const int i = columnIndex(f);
        const Column* c = columns_[static_cast<size_t>(i)].get();
        if (c->editor() == EditorKind::Image) continue;
        // A column moved out of its band's run opens a run of its own, as the band strip draws
        // the band over the run's columns only.
        const int at = static_cast<int>(cols.size());
        if (c->band() >= 0 && c->band() < bands_.size()) {
            // A band is lengthened only by a direct neighbour. Columns in bands A, A, B, A give
            // the runs A 0-1, B 2 and A 3.
            if (!t.bands.empty() && t.bands.back().last == at - 1 && columns_[static_cast<size_t>(cols.back())]->band() == c->band())
                t.bands.back().last = at;
            else
                t.bands.push_back({bands_.value(c->band()), at, at});
        }
        cols.push_back(i);
        t.headers << c->caption().trimmed();
        t.widths << view_->horizontalHeader()->sectionSize(i);
    }
    const int n = rowCount();
    // Seconds on a list of tens of thousands of rows: counted, so that the window's words move.
    progress::Step gathered({}, excel::kRowsReadText, n);
    t.rows.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        gathered.advance();
        std::vector<ExportCell> row;
        row.reserve(cols.size());
        for (int i : cols) {
            const Column* c = columns_[static_cast<size_t>(i)].get();
            const QVariant v = value(r, c->fieldName());
            ExportCell cell;
            if (c->editor() == EditorKind::CheckBox) {
                cell.value = toBool(v);
                cell.text = toBool(v) ? QStringLiteral("True") : QStringLiteral("False");
            } else {
                cell.text = cellText(r, i);
                if (isNumber(v)) {
                    // Numbers go out as numbers with the column's pattern beside them, so the
                    // workbook gets the full value and not the rounded text.
                    cell.value = v.toDouble();
                    cell.numberFormat = c->format().displayFormat;
                } else {
                    cell.value = cell.text;
                }
            }
            row.push_back(std::move(cell));
        }
        t.rows.push_back(std::move(row));
    }
    // The footer as it stands under the columns: a sum or count as its figure through the
    // summary's pattern, a text as it is.
    bool summed = false;
    for (int i : cols) summed = summed || columns_[static_cast<size_t>(i)]->summaryKind() != SummaryKind::None;
    if (summed && !footer_->isHidden()) {
        // One cell for each exported column, an empty one where there is no summary, so that the
        // footer lines up with the columns.
        for (int i : cols) {
            const Column* c = columns_[static_cast<size_t>(i)].get();
            ExportCell cell;
            cell.text = footerText(c->fieldName());
            const bool figure = (c->summaryKind() == SummaryKind::Sum || c->summaryKind() == SummaryKind::Count ||
                                 c->summaryKind() == SummaryKind::Given) &&
                                !c->summaryTextFunction();
            if (figure) {
                cell.value = summaryValue(c->fieldName());
                cell.numberFormat = c->summaryKind() == SummaryKind::Count && c->summaryFormat().isEmpty()
                                        ? QStringLiteral("0")
                                        : c->summaryFormat();
            } else {
                cell.value = cell.text;
            }
            t.footer.push_back(std::move(cell));
        }
    }
    return t;
}

void DBGrid::exportToFile(const QString& path) const
{
    // The rows are gathered before the writer counts them: one step over both.
    progress::Step step(excel::kWritingText);
    writeWorkbook(path, exportTable());
}

bool DBGrid::exportWithDialog(const QString& fileName) const
{
    // The chosen type gives the extension, and the extension the format.
    const QString path = ui::saveFileAs(QString(), QStringLiteral("Excel 工作簿 (*.xlsx);;Excel 97-2003 工作簿 (*.xls)"), fileName);
    // An empty path means that no file was chosen, and nothing is written.
    if (path.isEmpty()) return false;
    exportToFile(path);
    return true;
}

// ---- layout -----------------------------------------------------------------------------------

void DBGrid::storeLayout(const QString& path) const
{
    // Written aside first and put in place whole: a write that fails (a full disk, a folder that
    // may not be written) keeps the layout the clerk had and says why.
    const QString head = QStringLiteral("不能写入布局文件 %1").arg(path);
    // The draft is made in the system's temporary folder: where that folder fails it, the folder
    // and its cause are said, not the layout file's own folder.
    errno = 0;
    QTemporaryDir aside;
    // Read at once, before a later call can overwrite errno. A valid folder counts as 0, whatever
    // errno may have picked up on the way.
    int error = aside.isValid() ? 0 : errno;
    const QString draft = aside.filePath(QStringLiteral("layout.ini"));
    QByteArray bytes;
    {
        QSettings s(draft, QSettings::IniFormat);
        writeLayout(s);
        errno = 0;
        // Forces the settings to disk now, since the draft is read back just below while s is
        // still alive. errno is cleared just before, so a value found afterwards stems from this
        // write.
        s.sync();
        // The first cause is kept: a folder that could not be made is not covered up by the failed
        // write that follows from it.
        if (error == 0 && s.status() != QSettings::NoError) error = errno;
        QFile written(draft);
        if (!aside.isValid() || s.status() != QSettings::NoError || !written.open(QIODevice::ReadOnly))
            throw db::DbError(win::writeFailureMessage(
                head, {win::writeFault(error), win::temporaryFolder(QDir::tempPath()),
                       error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : aside.errorString()}));
        bytes = written.readAll();
    }
    // Layouts live in a folder of the program's (Layout/), not one the clerk chose: the advice is
    // for that folder (rights, a disk that may be written), never to choose another.
    const win::WriteFailure failed = win::saveOwnFile(path, bytes);
    if (failed.failed()) throw db::DbError(win::writeFailureMessage(head, failed));
}

void DBGrid::writeLayout(QSettings& s) const
{
    QHeaderView* h = view_->horizontalHeader();
    s.beginWriteArray(QStringLiteral("Columns"), columnCount());
    // Written from left to right as shown; the order of the entries is the only record of the
    // columns' places, and restoreLayout moves the columns by it.
    for (int v = 0; v < h->count(); ++v) {
        const Column* c = columns_[static_cast<size_t>(h->logicalIndex(v))].get();
        s.setArrayIndex(v);
        s.setValue(QStringLiteral("Field"), c->fieldName());
        s.setValue(QStringLiteral("Caption"), c->caption());
        // The column's own width, not the section's present size, so automatic fitting does not
        // find its way into the file.
        s.setValue(QStringLiteral("Width"), c->width());
        s.setValue(QStringLiteral("Visible"), c->visible());
        // Stored as a number, as is the filter's Op below: changing the order of SummaryKind or
        // FilterOp would give stored layouts another meaning.
        s.setValue(QStringLiteral("Summary"), static_cast<int>(c->summaryKind()));
        s.setValue(QStringLiteral("SummaryFormat"), c->summaryFormat());
    }
    s.endArray();
    s.beginGroup(QStringLiteral("Filter"));
    s.setValue(QStringLiteral("AnyOf"), filter_.anyOf());
    s.endGroup();
    s.beginWriteArray(QStringLiteral("FilterConditions"), static_cast<int>(filter_.conditions().size()));
    for (size_t i = 0; i < filter_.conditions().size(); ++i) {
        const FilterCondition& c = filter_.conditions()[i];
        s.setArrayIndex(static_cast<int>(i));
        s.setValue(QStringLiteral("Field"), c.field);
        s.setValue(QStringLiteral("Op"), static_cast<int>(c.op));
        s.setValue(QStringLiteral("Value"), c.value);
    }
    s.endArray();
}

// Applies a stored layout. Without the file it returns false and leaves the grid as it was. The
// sort is not part of a layout.
bool DBGrid::restoreLayout(const QString& path)
{
    if (!QFile::exists(path)) return false;
    QSettings s(path, QSettings::IniFormat);
    const int n = s.beginReadArray(QStringLiteral("Columns"));
    QStringList order;
    for (int i = 0; i < n; ++i) {
        s.setArrayIndex(i);
        const QString field = s.value(QStringLiteral("Field")).toString();
        if (field.isEmpty()) continue;
        Column* c = column(field);
        // A field the grid has no column for gets one. Columns the file does not name remain and
        // end up behind those it does.
        if (!c) c = addColumn(field, s.value(QStringLiteral("Caption")).toString());
        c->width_ = s.value(QStringLiteral("Width"), c->width_).toInt();
        c->visible_ = s.value(QStringLiteral("Visible"), true).toBool();
        c->summaryKind_ = static_cast<SummaryKind>(s.value(QStringLiteral("Summary"), 0).toInt());
        c->summaryFormat_ = s.value(QStringLiteral("SummaryFormat")).toString();
        order << field;
        applyColumn(columnIndex(field));
    }
    s.endArray();
    // Done once all columns exist, and from the left: putting a column at place i does not disturb
    // places 0 to i - 1, which are already right.
    for (int i = 0; i < order.size(); ++i) moveColumn(order[i], i);
    s.beginGroup(QStringLiteral("Filter"));
    Filter f(s.value(QStringLiteral("AnyOf"), false).toBool());
    s.endGroup();
    const int m = s.beginReadArray(QStringLiteral("FilterConditions"));
    for (int i = 0; i < m; ++i) {
        s.setArrayIndex(i);
        f.add(s.value(QStringLiteral("Field")).toString(), static_cast<FilterOp>(s.value(QStringLiteral("Op")).toInt()),
              s.value(QStringLiteral("Value")).toString());
    }
    s.endArray();
    // Called even when no condition was stored, which clears the filter in force. It also rebuilds
    // the rows and so computes the sums for the summary kinds set directly above.
    setFilter(f);
    return true;
}

}  // namespace jxc::grid
