#pragma once
// DBGrid: the table view of the windows, bound to a db::Query.
//
// Columns are bound by field name (a column whose field the query lacks shows nothing) and carry
// caption, width, visibility, alignment, a display format, an editor kind, read-only or editable
// with a validate callback, a footer summary and, in banded views, a band. Rows are read from the
// query only as they are painted, so a grid over 100,000 rows opens and scrolls at once.
//
// The grid is data-aware: the focused row is the query's current record, and an edit goes through
// Field::setValue and post(). Its own filter (the filter row, or one set by the window) and a
// local sort only change what the grid shows; filter() can be put on another data set for a print.
// In re-query sort mode a header click only reports the column: the window re-opens its query with
// an ORDER BY taken from orderByClause(), which accepts only fields from a fixed list.

#include "platform/db/query.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/gridfilter.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QSettings;
class QTableView;

class QFontMetrics;

namespace jxc::grid {

class DBGrid;
class GridModel;
class FooterStrip;
class BandStrip;
class FilterStrip;
class ColumnStrip;
class GridDelegate;
class GridView;

enum class EditorKind { Text, Money, Quantity, Combo, CheckBox, Image };

enum class SummaryKind {
    None,
    Sum,    // sum of the shown rows, through the summary format
    Count,  // number of shown rows, through the summary format ("记录数：0")
    Text,   // the summary format shown as it is ("合计：")
    // Figured by the window over more than the rows shown (the whole filtered set of a list read
    // on demand): the figure setGivenSummary hands, through the summary format; nothing summed here.
    Given,
};

// A validate callback sees the new value and may change it; returning false refuses the edit
// (the cell keeps its old value).
using Validator = std::function<bool(QVariant& value)>;

class Column {
public:
    Column(DBGrid* grid, const QString& field) : grid_(grid), field_(field) {}

    const QString& fieldName() const { return field_; }

    QString caption() const { return caption_; }
    Column& setCaption(const QString& c);
    int width() const { return width_; }
    Column& setWidth(int w);
    bool visible() const { return visible_; }
    Column& setVisible(bool v);
    // Numbers stand right and texts left in every grid, unless the window set an alignment.
    Qt::Alignment alignment() const;
    Column& setAlignment(Qt::Alignment a);
    // A money or quantity column: a number editor, a display format or a sum under it.
    bool isNumber() const;

    // Display format, decimal places, editor class; the display-format routines fill it.
    fmt::NumberFormat& format() { return format_; }
    const fmt::NumberFormat& format() const { return format_; }
    Column& setDisplayFormat(const QString& pattern);
    Column& setFormat(const fmt::NumberFormat& f);

    EditorKind editor() const { return editor_; }
    Column& setEditor(EditorKind k);
    bool readOnly() const { return readOnly_; }
    Column& setReadOnly(bool r);
    Column& setValidator(Validator v);
    const Validator& validator() const { return validate_; }
    QStringList comboItems() const { return comboItems_; }
    Column& setComboItems(const QStringList& items);
    // Image columns: the value is an index into the images.
    QList<QIcon> images() const { return images_; }
    Column& setImages(const QList<QIcon>& images);

    // Footer summary. The summary's format is a formatFloat pattern for sums and counts, the
    // text itself for SummaryKind::Text. A text callback, when set, turns the computed value into
    // the shown text instead.
    SummaryKind summaryKind() const { return summaryKind_; }
    QString summaryFormat() const { return summaryFormat_; }
    Column& setSummary(SummaryKind kind, const QString& format = {});
    Column& setSummaryFormat(const QString& format);
    Column& setSummaryText(std::function<QString(double value)> f);
    const std::function<QString(double)>& summaryTextFunction() const { return summaryTextFn_; }
    // The figure of a SummaryKind::Given summary, asked for each time it is shown or exported.
    Column& setGivenSummary(std::function<double()> value);
    QColor summaryColor() const { return summaryColor_; }
    Column& setSummaryColor(const QColor& c);
    // The text colour of the column's cells (a row colour, when the grid gives one, wins).
    QColor textColor() const { return textColor_; }
    Column& setTextColor(const QColor& c);

    int band() const { return band_; }
    Column& setBand(int band);

private:
    friend class DBGrid;
    void changed();
    DBGrid* grid_;
    QString field_;
    QString caption_;
    int width_ = 80;
    bool visible_ = true;
    Qt::Alignment align_ = Qt::AlignLeft | Qt::AlignVCenter;
    bool alignSet_ = false;
    fmt::NumberFormat format_;
    EditorKind editor_ = EditorKind::Text;
    bool readOnly_ = true;
    Validator validate_;
    QStringList comboItems_;
    QList<QIcon> images_;
    SummaryKind summaryKind_ = SummaryKind::None;
    QString summaryFormat_;
    std::function<QString(double)> summaryTextFn_;
    std::function<double()> givenSummary_;
    QColor summaryColor_;
    QColor textColor_;
    int band_ = -1;
};

enum class SortMode {
    None,     // header clicks do nothing
    Local,    // the grid sorts the rows it shows
    Requery,  // the grid reports the column; the window re-opens its query in that order
};

// A table of what the grid shows, for the workbook export: the shown columns in shown order, every
// row (not only the painted ones), numbers as the stored numbers with the column's display pattern,
// check columns as booleans, and the footer under them.
struct ExportCell {
    QVariant value;  // double for numeric cells, bool for check columns, QString otherwise
    QString text;    // as the grid shows it
    QString numberFormat;
};
struct ExportTable {
    // A band over a run of neighbouring exported columns, first and last counted from 0.
    struct Band {
        QString caption;
        int first = 0;
        int last = 0;
    };
    std::vector<Band> bands;  // none when the grid has no bands
    QStringList headers;
    QList<int> widths;  // pixels
    std::vector<std::vector<ExportCell>> rows;
    std::vector<ExportCell> footer;  // one cell a column; none when the grid shows no summary
};

class DBGrid : public QWidget {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    void setQuery(db::Query* q);
    db::Query* query() const { return query_; }

    // Columns, in creation order (the shown order may differ after a move or a restored layout).
    Column* addColumn(const QString& field, const QString& caption = {}, int width = -1);
    Column* column(const QString& field) const;
    Column* columnAt(int index) const { return columns_[static_cast<size_t>(index)].get(); }
    int columnCount() const { return static_cast<int>(columns_.size()); }
    void clearColumns();
    // The field names of the visible columns in the order they are shown.
    QStringList shownFields() const;
    void moveColumn(const QString& field, int shownIndex);

    // Bands: a second header row above the columns. Returns the band's index.
    int addBand(const QString& caption);
    int bandCount() const { return bands_.size(); }
    QString bandCaption(int band) const { return bands_.value(band); }

    // Columns share the view's width in proportion to their own widths (on) or keep their own
    // widths (off).
    void setAutoColumnWidth(bool on);
    bool autoColumnWidth() const { return autoWidth_; }
    // With auto width: the columns share a wider view but never go below their own widths; a view
    // narrower than their sum scrolls instead of cutting every text (a goods list beside a class
    // tree).
    void setAutoWidthKeepsOwnWidths(bool on);
    void setFooterVisible(bool on);
    void setFilterRowVisible(bool on);
    bool filterRowVisible() const;
    // Row numbers in the indicator column.
    void setIndicatorVisible(bool on);
    // Per-row text colour; an invalid colour keeps the default.
    void setRowColor(std::function<QColor(int row)> f);
    void setHeaderColor(const QString& field, const QColor& c);

    // Rows as shown (after the grid's filter and sort).
    int rowCount() const;
    QVariant value(int row, const QString& field) const;
    QString displayText(int row, const QString& field) const;
    // The query's row (among the rows its own filter shows) behind a shown row.
    int queryRow(int row) const;

    int focusedRow() const;
    void setFocusedRow(int row);
    // Focuses the first shown row whose field equals the value; false when there is none.
    bool locate(const QString& field, const QVariant& value);
    void focusLast();

    void setMultiSelect(bool on);
    bool multiSelect() const { return multiSelect_; }
    // Selected shown rows in the order the operator selected them.
    QList<int> selectedRows() const;
    void selectRow(int row, bool add = true);
    void clearSelection();

    // Which cells of the editable columns may be edited right now (all when unset).
    void setCellEditable(std::function<bool(int row, const QString& field)> f) { cellEditable_ = std::move(f); }

    // Editing as the in-place editors do it: validate, then Field::setValue and post. Returns
    // false when the column is read-only, the callback refused, or writing failed.
    bool setCellValue(int row, const QString& field, const QVariant& value);

    // Sorting.
    void setSortMode(SortMode m);
    SortMode sortMode() const { return sortMode_; }
    void sortBy(const QString& field, Qt::SortOrder order);  // as a header click
    void clearSort();
    QString sortField() const { return sortField_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    // " order by <field> asc|desc" when the sort field is one of `allowed` (compared without case;
    // the text written is the allowed entry), otherwise `fallback`. Nothing typed ever reaches it.
    QString orderByClause(const QStringList& allowed, const QString& fallback = {}) const;

    // Filtering.
    void setFilter(const Filter& f);
    const Filter& filter() const { return filter_; }
    void clearFilter();
    QString filterText() const { return filter_.text(); }
    // Puts the grid's filter on another data set (a report's); an empty filter removes its filter.
    void applyFilterTo(db::Query& other) const;

    // Footer: the computed value and the shown text of a column's summary.
    double summaryValue(const QString& field) const;
    QString footerText(const QString& field) const;
    // Paints the footer again (a SummaryKind::Given figure changed).
    void refreshFooter()
    {
        fitFooters();
        updateStrips();
    }

    void setPopupMenu(QMenu* m) { popup_ = m; }
    QMenu* popupMenu() const { return popup_; }

    // Export of every shown row to a workbook (.xlsx, or .xls by the extension); works for a grid
    // whose window was never shown.
    ExportTable exportTable() const;
    void exportToFile(const QString& path) const;
    // Asks for a file name ("(*.xlsx)|*.xlsx|(*.xls)|*.xls") and exports; false when cancelled.
    bool exportWithDialog(const QString& fileName = {}) const;

    // Layout: shown order, widths, visibility, filter and summaries, in an ini file in a folder of
    // the program's own, made where it is missing (a failure is said as of that folder).
    void storeLayout(const QString& path) const;
    // Restores what the file holds: stored columns the grid lacks are created, columns the file
    // does not name stay as they are. False when the file does not exist.
    bool restoreLayout(const QString& path);

    QTableView* view() const;

    // Keyboard: Tab walks the cells of a grid with editable columns and leaves it after the last
    // cell of the last row (Shift+Tab before the first); Ctrl+Tab and Ctrl+Shift+Tab leave it
    // forward and back from any cell. A grid without editable columns is one stop for Tab.
    bool hasEditableColumns() const;
    // Moves the focus to the window's next (previous) control outside the grid.
    void leaveGrid(bool forward);
    // Whether the current cell is the last (first) shown cell of the last (first) row.
    bool atEdgeCell(bool last) const;
    // An in-place editor is open.
    bool editing() const;
    // The grid that holds `w` (a cell's editor, the table), or null.
    static DBGrid* gridOf(QWidget* w);

Q_SIGNALS:
    void cellClicked(int row, const QString& field);
    void cellDoubleClicked(int row, const QString& field);
    void keyDown(int key);
    void keyUp(int key);
    void rightButtonUp(const QPoint& globalPos);
    void focusedRowChanged(int row);
    void sortChanged(const QString& field, Qt::SortOrder order);  // field "" when unsorted
    void filterChanged();
    void valueEdited(int row, const QString& field);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class Column;
    friend class GridModel;
    friend class FooterStrip;
    friend class BandStrip;
    friend class FilterStrip;
    friend class ColumnStrip;
    friend class GridDelegate;
    friend class GridView;

    void writeLayout(QSettings& s) const;
    void columnChanged(Column* c);
    void applyColumn(int index);
    int columnIndex(const QString& field) const;
    void rebuildRows();
    void recomputeSummaries();
    void syncFocusFromQuery();
    void onViewCurrentChanged();
    void updateStrips();
    void fitColumns();  // auto width: the view's width shared by the columns' own widths
    // A footer's figure is shown whole, never cut to its last digits: a column narrower than its
    // footer's text is widened to it (with auto width, through the shares' floors).
    void fitFooters();
    // Room for a number column's figures in its cells' format: four digits before the point, and
    // a summed column's sum.
    int cellFigureWidth(const Column* c, const QFontMetrics& cellMetrics) const;
    // The width the header needs for the caption of column `logical`, whole.
    int captionWidth(int logical) const;
    QString cellText(int row, int col) const;

    db::Query* query_ = nullptr;
    std::vector<std::unique_ptr<Column>> columns_;
    QStringList bands_;
    GridView* view_;
    GridModel* model_;
    FooterStrip* footer_;
    BandStrip* bandStrip_;
    FilterStrip* filterStrip_;
    QMenu* popup_ = nullptr;
    bool autoWidth_ = false;
    bool keepOwnWidths_ = false;
    bool fitting_ = false;
    bool multiSelect_ = false;
    SortMode sortMode_ = SortMode::Local;
    QString sortField_;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    Filter filter_;
    std::vector<int> rows_;  // shown row -> query row; empty with no filter and no local sort
    bool mapped_ = false;
    std::vector<double> sums_;
    int focusGuard_ = 0;
    int lastColumn_ = -1;  // the current column before the rows were read again
    QList<int> selectionOrder_;
    std::function<QColor(int)> rowColor_;
    std::function<bool(int, const QString&)> cellEditable_;
    QHash<QString, QColor> headerColors_;
    QList<QMetaObject::Connection> queryConns_;
};

}  // namespace jxc::grid
