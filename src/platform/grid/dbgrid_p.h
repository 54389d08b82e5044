#pragma once
// Inner parts of DBGrid: the model over the query, the in-place editors and the strips drawn in
// line with the columns (band captions, filter row, footer).

#include "platform/grid/dbgrid.h"

#include <QAbstractTableModel>
#include <QBasicTimer>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTableView>

namespace jxc::grid {

namespace detail {
bool isNumber(const QVariant& v);
// A stored value as a number: numbers as they are, numeric texts parsed, anything else 0.
double toNumber(const QVariant& v, bool* ok = nullptr);
// Yes/no values as stored (-1/0) or as read ("True"/"False").
bool toBool(const QVariant& v);
bool isNumericEditor(EditorKind k);
}  // namespace detail

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(DBGrid* g) : QAbstractTableModel(g), g_(g) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Replaces the rows (removal then insertion, so the column header keeps its state).
    void resetRows(int count);
    void addColumn();
    void removeAllColumns();
    void refreshAll();
    void refreshHeader(int col) { Q_EMIT headerDataChanged(Qt::Horizontal, col, col); }

private:
    DBGrid* g_;
    int rows_ = 0;
    int cols_ = 0;
};

// The table of the grid. A click on a cell of the focused row opens its editor after the
// double-click interval, as before, but keys typed in that interval open the editor at once and
// reach it: the table's own delayed editing drops them. Tab leaves a grid without editable cells at
// once, and an editable grid from its last cell (Shift+Tab from its first).
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(DBGrid* g) : QTableView(g), g_(g) {}
    bool editing() const { return state() == EditingState; }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void timerEvent(QTimerEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    DBGrid* g_;
    QBasicTimer delayedEdit_;
    QPersistentModelIndex pendingEdit_;
    EditTrigger lastTrigger_ = NoEditTriggers;
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(DBGrid* g) : QStyledItemDelegate(g), g_(g) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    DBGrid* g_;
};

// A row drawn under or over the view, its cells lined up with the shown columns.
class ColumnStrip : public QWidget {
public:
    // A strip keeps its height in a short grid: the table gives up its rows first.
    ColumnStrip(DBGrid* g) : QWidget(g), g_(g) { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); }
    QSize sizeHint() const override;
    // The x position (in strip coordinates) and width of a column, for visible columns.
    bool columnRect(int logical, int& x, int& w) const;

protected:
    DBGrid* g_;
};

class FooterStrip : public ColumnStrip {
public:
    using ColumnStrip::ColumnStrip;

protected:
    void paintEvent(QPaintEvent*) override;
};

class BandStrip : public ColumnStrip {
public:
    using ColumnStrip::ColumnStrip;

protected:
    void paintEvent(QPaintEvent*) override;
};

class FilterStrip : public ColumnStrip {
public:
    using ColumnStrip::ColumnStrip;
    void layoutEdits();
    void showFilter(const Filter& f);
    std::vector<QLineEdit*> edits;  // one per column (logical order)
};

}  // namespace jxc::grid
