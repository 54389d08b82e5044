// Inner parts of DBGrid: the column settings, the model over the query, the in-place editors and
// the strips drawn in line with the columns.

#include "platform/grid/dbgrid_p.h"

#include "platform/db/dberror.h"
#include "platform/format/numtext.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/gridexport.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/skinsheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace jxc::grid {

namespace detail {

// Only these three variant types count as stored numbers. A numeric text is left to the parsing in
// toNumber, and a date or a bool is no number here.
bool isNumber(const QVariant& v)
{
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int;
}

// A stored value as a number: numbers as they are, numeric texts parsed, anything else 0.
double toNumber(const QVariant& v, bool* ok)
{
    if (isNumber(v)) {
        if (ok) *ok = true;
        return v.toDouble();
    }
    if (v.typeId() == QMetaType::QString) return fmt::textToFloat(v.toString(), 0.0, ok);
    // An invalid variant or a date ends here. The false in ok lets a caller tell it from a stored
    // 0, as the image cells need, where 0 is the first image.
    if (ok) *ok = false;
    return 0.0;
}

// Yes/no values as stored (-1/0) or as read ("True"/"False").
bool toBool(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        // Any text other than "true" is judged by its number, so "-1" is yes and "0" is no.
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || fmt::textToFloat(t) != 0.0;
    }
    // An invalid variant converts to 0.0, so an empty field shows as an unticked box.
    return v.toDouble() != 0.0;
}

// Cells of these kinds get a plain line edit with a number validator, and their text is parsed to
// a double before it is written.
bool isNumericEditor(EditorKind k) { return k == EditorKind::Money || k == EditorKind::Quantity; }

}  // namespace detail

using namespace detail;


// ---- Column -----------------------------------------------------------------------------------

void Column::changed() { grid_->columnChanged(this); }

// The setters store first and then call changed(), so the grid refreshes from the new value. They
// return the column so that calls can be chained.
Column& Column::setCaption(const QString& c) { caption_ = c; changed(); return *this; }
Column& Column::setWidth(int w) { width_ = w; changed(); return *this; }
Column& Column::setVisible(bool v) { visible_ = v; changed(); return *this; }
Column& Column::setAlignment(Qt::Alignment a)
{
    align_ = a;
    // Remembers that the window chose, so that even a chosen left alignment is kept on a number
    // column.
    alignSet_ = true;
    changed();
    return *this;
}

// Worked out at each call and not stored, so giving the column a number editor or a sum later also
// moves its texts to the right.
Qt::Alignment Column::alignment() const
{
    if (alignSet_) return align_;
    return isNumber() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
}

bool Column::isNumber() const
{
    // Only a Sum makes a number column by its summary. A Count or a Given figure under a name
    // column leaves the names on the left.
    return isNumericEditor(editor_) || format_.currencyEditor || !format_.displayFormat.isEmpty() || summaryKind_ == SummaryKind::Sum;
}
Column& Column::setDisplayFormat(const QString& pattern) { format_.displayFormat = pattern; changed(); return *this; }
Column& Column::setFormat(const fmt::NumberFormat& f) { format_ = f; changed(); return *this; }
Column& Column::setEditor(EditorKind k) { editor_ = k; changed(); return *this; }
Column& Column::setReadOnly(bool r) { readOnly_ = r; changed(); return *this; }
// Nothing is repainted here or in setComboItems: neither changes what a cell shows. The combo
// items are read when an editor is created, so an editor already open keeps its old list.
Column& Column::setValidator(Validator v) { validate_ = std::move(v); return *this; }
Column& Column::setComboItems(const QStringList& items) { comboItems_ = items; return *this; }
Column& Column::setImages(const QList<QIcon>& images) { images_ = images; changed(); return *this; }
Column& Column::setSummary(SummaryKind kind, const QString& format)
{
    summaryKind_ = kind;
    // The format is replaced along with the kind, so a call without one clears the format set
    // before.
    summaryFormat_ = format;
    grid_->recomputeSummaries();
    return *this;
}
Column& Column::setSummaryFormat(const QString& format) { summaryFormat_ = format; grid_->recomputeSummaries(); return *this; }
Column& Column::setSummaryText(std::function<QString(double)> f) { summaryTextFn_ = std::move(f); grid_->recomputeSummaries(); return *this; }
Column& Column::setGivenSummary(std::function<double()> value)
{
    // The summary kind is not touched here; the column needs SummaryKind::Given set through
    // setSummary as well.
    givenSummary_ = std::move(value);
    grid_->recomputeSummaries();
    return *this;
}
Column& Column::setSummaryColor(const QColor& c) { summaryColor_ = c; grid_->updateStrips(); return *this; }
Column& Column::setTextColor(const QColor& c)
{
    textColor_ = c;
    changed();
    return *this;
}
Column& Column::setBand(int band) { band_ = band; changed(); return *this; }

// ---- GridModel --------------------------------------------------------------------------------

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !g_->query_) return {};
    const Column* c = g_->columnAt(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // Check and image cells give no text, since their value is shown through the check state
        // or the decoration below.
        if (c->editor() == EditorKind::CheckBox || c->editor() == EditorKind::Image) return {};
        return g_->cellText(index.row(), index.column());
    case Qt::EditRole:
        // The stored value, without the display format; the editors are filled from it.
        return g_->value(index.row(), c->fieldName());
    case Qt::CheckStateRole:
        // The empty variant matters: the item delegate draws a check box for any cell that gives a
        // valid check state.
        if (c->editor() != EditorKind::CheckBox) return {};
        return toBool(g_->value(index.row(), c->fieldName())) ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
        if (c->editor() == EditorKind::Image) {
            bool ok = false;
            // A value of 2 shows the third image. A value that is no number, is negative or lies
            // past the list shows none.
            const int i = static_cast<int>(toNumber(g_->value(index.row(), c->fieldName()), &ok));
            if (ok && i >= 0 && i < c->images().size()) return c->images().at(i);
        }
        return {};
    case Qt::TextAlignmentRole:
        return static_cast<int>(c->alignment());
    case Qt::ForegroundRole:
        // An invalid row colour falls through to the column's colour, and with neither set the
        // view's own text colour stays.
        if (g_->rowColor_) {
            const QColor col = g_->rowColor_(index.row());
            if (col.isValid()) return col;
        }
        if (c->textColor().isValid()) return c->textColor();
        return {};
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Row numbers count the shown position from 1, so they stay in place when a sort moves the
    // records.
    if (o == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= g_->columnCount()) return {};
    const Column* c = g_->columnAt(section);
    if (role == Qt::DisplayRole) return c->caption();
    if (role == Qt::ForegroundRole) {
        // The lookup is by the field name in lower case, so the colours must be stored under
        // lower-case keys.
        const QColor col = g_->headerColors_.value(c->fieldName().toLower());
        if (col.isValid()) return col;
    }
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Column* c = g_->columnAt(index.column());
    // The window's callback is asked each time the flags are read, so its answer may differ from
    // row to row and change over time.
    if (!c->readOnly() && (!g_->cellEditable_ || g_->cellEditable_(index.row(), c->fieldName()))) {
        // A check box is ticked in place and opens no editor, so it gets the checkable flag and
        // not the editable one. An image cell gets neither.
        if (c->editor() == EditorKind::CheckBox) f |= Qt::ItemIsUserCheckable;
        else if (c->editor() != EditorKind::Image) f |= Qt::ItemIsEditable;
    }
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid()) return false;
    const QString field = g_->columnAt(index.column())->fieldName();
    if (role == Qt::CheckStateRole) {
        // Both roles go through setCellValue, so a ticked box passes the same checks as a typed
        // value. The state becomes a bool: true for Checked, false for the rest.
        return g_->setCellValue(index.row(), field, value.toInt() == Qt::Checked);
    }
    if (role == Qt::EditRole) return g_->setCellValue(index.row(), field, value);
    return false;
}

// Going from 5 rows to 3 removes rows 0 to 4 and then inserts rows 0 to 2. This is done even when
// the count stays the same, so the views drop their current cell and selection.
void GridModel::resetRows(int count)
{
    if (rows_ > 0) {
        beginRemoveRows({}, 0, rows_ - 1);
        // The count must change between the begin and end calls, because the views ask for it
        // again as soon as the end call tells them.
        rows_ = 0;
        endRemoveRows();
    }
    // With no rows the last index would be -1, a range that beginInsertRows does not accept.
    if (count > 0) {
        beginInsertRows({}, 0, count - 1);
        rows_ = count;
        endInsertRows();
    }
}

void GridModel::addColumn()
{
    // The new column goes last, in step with the grid's creation order. data() looks columns up
    // without a bounds check, so cols_ must not exceed the number of columns the grid holds.
    beginInsertColumns({}, cols_, cols_);
    ++cols_;
    endInsertColumns();
}

void GridModel::removeAllColumns()
{
    if (cols_ == 0) return;
    beginRemoveColumns({}, 0, cols_ - 1);
    cols_ = 0;
    endRemoveColumns();
}

void GridModel::refreshAll()
{
    if (rows_ <= 0 || cols_ <= 0) return;
    // Only an open editor splits the refresh; otherwise one signal covers the whole table.
    const QModelIndex e = g_->view_->editing() ? g_->view_->currentIndex() : QModelIndex();
    if (!e.isValid()) {
        Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
        return;
    }
    // Everything around the cell being typed in: a change over it would put the stored value back
    // into its editor under the clerk's keys.
    const int r = e.row(), c = e.column();
    // With 10 rows, 6 columns and the editor at row 4, column 2, the four signals cover rows 0 to
    // 3, cells 0 to 1 and 3 to 5 of row 4, and rows 5 to 9. Each test skips a part that would be
    // empty at an edge.
    if (r > 0) Q_EMIT dataChanged(index(0, 0), index(r - 1, cols_ - 1));
    if (c > 0) Q_EMIT dataChanged(index(r, 0), index(r, c - 1));
    if (c < cols_ - 1) Q_EMIT dataChanged(index(r, c + 1), index(r, cols_ - 1));
    if (r < rows_ - 1) Q_EMIT dataChanged(index(r + 1, 0), index(rows_ - 1, cols_ - 1));
}

// ---- GridDelegate -----------------------------------------------------------------------------

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Column* c = g_->columnAt(index.column());
    if (c->editor() == EditorKind::Combo) {
        auto* cb = new QComboBox(parent);
        // The list only suggests: a text that is not among the items can be typed and is written
        // as it stands.
        cb->setEditable(true);
        cb->addItems(c->comboItems());
        return cb;
    }
    // A number cell is edited as the number boxes are, as text: the item views' own editor for a
    // number (a spin box) takes any magnitude and steps the value on the arrow keys.
    QWidget* w = nullptr;
    if (isNumericEditor(c->editor())) {
        auto* le = new QLineEdit(parent);
        le->setFrame(false);
        le->setAlignment(c->alignment());
        w = le;
    } else {
        w = QStyledItemDelegate::createEditor(parent, option, index);
    }
    // This also catches the line edit that the base class makes for a text value. An editor of
    // another class passes without limits.
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        if (isNumericEditor(c->editor())) {
            // The cell takes what the line editors take: a stored value wider than that is shown
            // whole, and only what is typed is bounded.
            auto* v = new EntryValidator(le);
            // Zero is a real setting and allows whole numbers only; a negative value means that no
            // limit was given.
            if (c->format().decimalPlaces >= 0) v->setDecimals(c->format().decimalPlaces);
            if (c->format().maxLength > 0) v->setMaxChars(c->format().maxLength);
            le->setValidator(v);
        } else if (c->format().maxLength > 0) {
            le->setMaxLength(c->format().maxLength);
        }
    }
    return w;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Taken from the edit role and not from the shown text, so signs or separators of the display
    // format do not get into the editor.
    const QString text = db::Query::render(index.data(Qt::EditRole), false);
    if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        cb->setCurrentText(text);
    } else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
        le->setText(text);
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const Column* c = g_->columnAt(index.column());
    QString text;
    if (auto* cb = qobject_cast<QComboBox*>(editor)) text = cb->currentText();
    else if (auto* le = qobject_cast<QLineEdit*>(editor)) text = le->text();
    else return QStyledItemDelegate::setModelData(editor, model, index);
    // The number is parsed first, so that setCellValue receives the double 12.5 and not the text
    // "12.50".
    if (isNumericEditor(c->editor())) model->setData(index, fmt::textToFloat(text), Qt::EditRole);
    else model->setData(index, text, Qt::EditRole);
}

// In a multi-select list the focused row need not be selected (a list read again, a row found by
// its code): it is tinted, so that the row a command works on stays in sight.
void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!g_->multiSelect() || (option.state & QStyle::State_Selected) || index.row() != g_->focusedRow()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    // drawControl paints from the option alone, so the text, icon and check state of the cell must
    // be filled in first.
    initStyleOption(&opt, index);
    QColor tint = option.palette.highlight().color();
    // An alpha of 70 out of 255 lets the ground show through, which keeps the tint apart from a
    // real selection.
    tint.setAlpha(70);
    opt.backgroundBrush = tint;
    const QWidget* w = option.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
}

// ---- GridView ---------------------------------------------------------------------------------

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // A click on a selected cell is handled here and not by the base class, so that the editor
    // opens only after the double-click time has passed.
    if (trigger == SelectedClicked) {
        // The second release of a double click is no click of its own.
        const bool afterDouble = lastTrigger_ == DoubleClicked;
        // Overwritten at once, so only one release is swallowed. A double click runs as release
        // (timer starts), DoubleClicked (timer stops), release (refused here); the next single
        // click counts again.
        lastTrigger_ = trigger;
        if (afterDouble || !(editTriggers() & SelectedClicked) || !index.isValid() || !(index.flags() & Qt::ItemIsEditable))
            return false;
        // Waits for a double click, which opens the line rather than the cell.
        pendingEdit_ = index;
        delayedEdit_.start(QApplication::doubleClickInterval(), this);
        // True says the click was taken, although the editor opens only when the timer fires.
        return true;
    }
    // NoEditTriggers is no request to edit, so it leaves the waiting cell alone. Any real trigger
    // cancels the wait.
    if (trigger != NoEditTriggers) {
        lastTrigger_ = trigger;
        delayedEdit_.stop();
    }
    return QTableView::edit(index, trigger, event);
}

void GridView::timerEvent(QTimerEvent* e)
{
    // The base view runs timers of its own and must still get their events.
    if (e->timerId() != delayedEdit_.timerId()) {
        QTableView::timerEvent(e);
        return;
    }
    // The timer repeats until it is stopped.
    delayedEdit_.stop();
    // During the wait the clerk may have moved on or opened an editor, so both are checked again.
    // The base edit is called directly to leave lastTrigger_ alone, and AllEditTriggers forces the
    // editor open.
    if (pendingEdit_.isValid() && pendingEdit_ == currentIndex() && !editing()) QTableView::edit(pendingEdit_, AllEditTriggers, nullptr);
}

bool GridView::focusNextPrevChild(bool next)
{
    // Going back, next is false and the edge is the first cell of the first row. Returning true
    // tells Qt that the focus has been dealt with.
    if (!g_->hasEditableColumns() || g_->atEdgeCell(next)) {
        g_->leaveGrid(next);
        return true;
    }
    return QTableView::focusNextPrevChild(next);
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in the last cell's editor ends the edit and leaves the grid instead of starting over.
    const bool forward = hint == QAbstractItemDelegate::EditNextItem;
    // The edge is tested before the base call, which would move the current cell on. NoHint then
    // closes the editor without opening another.
    if ((forward || hint == QAbstractItemDelegate::EditPreviousItem) && g_->atEdgeCell(forward)) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        g_->leaveGrid(forward);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

bool GridDelegate::eventFilter(QObject* editor, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) && (ke->modifiers() & Qt::ControlModifier)) {
            auto* w = qobject_cast<QWidget*>(editor);
            // Shift+Tab usually arrives as Key_Backtab, but Key_Tab with Shift held counts as
            // going back too.
            const bool forward = ke->key() == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier);
            // The value is committed before the close, because closing gives the editor up for
            // deletion.
            Q_EMIT commitData(w);
            Q_EMIT closeEditor(w, QAbstractItemDelegate::NoHint);
            g_->leaveGrid(forward);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

// ---- strips -----------------------------------------------------------------------------------

QSize ColumnStrip::sizeHint() const { return {100, fontMetrics().height() + 8}; }

// Finds a column's left edge and width in the strip's own coordinates. A hidden column returns
// false and leaves x and w unset, so callers must test the result before using them.
bool ColumnStrip::columnRect(int logical, int& x, int& w) const
{
    QHeaderView* h = g_->view_->horizontalHeader();
    if (h->isSectionHidden(logical)) return false;
    // With the viewport 41 pixels into the grid and the strip at 1, the origin is 40, and a
    // section at 100 starts at 140. Scrolling is already in the section's position. This holds
    // while the strip is a direct child of the grid.
    const int origin = g_->view_->viewport()->mapTo(g_, QPoint(0, 0)).x() - pos().x();
    x = origin + h->sectionViewportPosition(logical);
    w = h->sectionSize(logical);
    return true;
}

namespace {
// A summary colour as it reads on the strip's ground: as chosen where it reads clearly; else the
// same hue made lighter on a dark ground (darker on a light one) until it does, so a red stock sum
// stays red in a dark skin; the text colour only where no shade of the hue reads.
QColor readableOn(const QColor& own, const QColor& ground, const QColor& text)
{
    if (!own.isValid()) return text;
    if (ui::contrastRatio(own, ground) >= 4.5) return own;
    const bool darkGround = ui::relLuminance(ground) < 0.18;
    float h, s, l, a;
    own.getHslF(&h, &s, &l, &a);
    h = std::max(h, 0.0f);  // -1: a grey, no hue to keep
    for (int step = 1; step <= 20; ++step) {
        // Each step goes a twentieth of the way to white or black. From a lightness of 0.5, step
        // 10 gives 0.75 on a dark ground and 0.25 on a light one. The first shade that reads is
        // taken, so the colour moves no further than it must.
        const float shade = darkGround ? l + (1.0f - l) * step / 20.0f : l * (20 - step) / 20.0f;
        const QColor c = QColor::fromHslF(h, s, shade);
        if (ui::contrastRatio(c, ground) >= 4.5) return c;
    }
    return text;
}
}  // namespace

// The strips under and over the rows take the rows' own colours (a skin styles the table, not
// these plain widgets): in a dark skin a strip in the application's light default palette would
// carry the skin's light text on a light ground.
void FooterStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = g_->view_->palette();
    const QColor ground = pal.alternateBase().color(), text = pal.text().color();
    p.fillRect(rect(), ground);
    p.setPen(pal.mid().color());
    p.drawLine(0, 0, width(), 0);
    for (int i = 0; i < g_->columnCount(); ++i) {
        int x, w;
        const Column* c = g_->columnAt(i);
        // The order matters: x and w hold values only once columnRect has returned true.
        if (c->summaryKind() == SummaryKind::None || !columnRect(i, x, w)) continue;
        p.setPen(readableOn(c->summaryColor(), ground, text));
        // Three pixels stay free on each side: a column at 100, 80 wide, has its text between 103
        // and 177. The figure follows the alignment of the cells above it.
        p.drawText(QRect(x + 3, 0, w - 6, height()), static_cast<int>(c->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                   g_->footerText(c->fieldName()));
    }
}

void BandStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = g_->view_->palette();
    p.fillRect(rect(), pal.alternateBase());
    for (int b = 0; b < g_->bandCount(); ++b) {
        // Starting values that any shown column replaces. A band with no shown column keeps left
        // above right and is skipped below.
        int left = INT_MAX, right = INT_MIN;
        for (int i = 0; i < g_->columnCount(); ++i) {
            int x, w;
            if (g_->columnAt(i)->band() != b || !columnRect(i, x, w)) continue;
            // Columns are visited in creation order, which need not be the shown order, so both
            // edges are searched for. Columns at 0 to 80 and 80 to 200 give one box from 0 to 200.
            left = std::min(left, x);
            right = std::max(right, x + w);
        }
        if (left >= right) continue;
        const QRect r(left, 0, right - left, height());
        p.setPen(pal.mid().color());
        // A rectangle drawn with a one-pixel pen reaches one pixel past its width and height, so
        // it is shrunk to keep the right and bottom lines inside.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(pal.text().color());
        p.drawText(r, Qt::AlignCenter, g_->bandCaption(b));
    }
}

void FilterStrip::layoutEdits()
{
    // Box i belongs to column i in creation order, so the boxes follow their columns when these
    // are moved, resized or scrolled.
    for (int i = 0; i < static_cast<int>(edits.size()); ++i) {
        int x, w;
        if (columnRect(i, x, w)) {
            edits[static_cast<size_t>(i)]->setGeometry(x, 0, w, height());
            edits[static_cast<size_t>(i)]->show();
        } else {
            // Only hidden and not cleared: the box still has its text when the column is shown
            // again.
            edits[static_cast<size_t>(i)]->hide();
        }
    }
}

void FilterStrip::showFilter(const Filter& f)
{
    for (QLineEdit* e : edits) e->clear();
    // The boxes stay empty for an any-of filter, which is not shown column by column.
    if (f.anyOf()) return;
    for (const FilterCondition& c : f.conditions()) {
        const int i = g_->columnIndex(c.field);
        // A condition on a field without a column, or with another operator, is left out of the
        // row. If two Contains conditions name the same field, the box shows the later one.
        if (i >= 0 && c.op == FilterOp::Contains) edits[static_cast<size_t>(i)]->setText(c.value);
    }
}

}  // namespace jxc::grid
