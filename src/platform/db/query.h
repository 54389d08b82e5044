#pragma once
// Query: the data set of the system. SQL text with bound "?" values; open() reads the whole
// result at once (a static cursor: statements run while walking it cannot disturb the walk); the
// current row is read through fields by name; a row can be edited, appended or removed and is
// written back to its table by `id`, also when the result is a join (only the columns that come
// from the table of the `id` column are written).

#include "platform/db/connection.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace jxc::db {

class Query;
class Statement;

// Yes/no columns ("table.column", lower case) read back as "True"/"False", as the original did.
// The schema registers its yes/no columns at start.
void registerBooleanColumns(const QStringList& tableDotColumn);
bool isBooleanColumn(const QString& table, const QString& column);

// A handle on one column of a query's current row.
class Field {
public:
    Field(const Query* q, int col) : q_(q), col_(col) {}
    bool isValid() const { return col_ >= 0; }
    QString name() const;
    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    double asFloat() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    bool asBool() const;
    void setValue(const QVariant& v) const;  // the query must be in edit or insert state

private:
    const Query* q_;
    int col_;
};

class Query : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Query(QObject* parent = nullptr);
    Query(Connection* conn, const QString& name, QObject* parent = nullptr);

    void setConnection(Connection* conn) { conn_ = conn; }
    Connection* connection() const { return conn_; }

    // The SQL and its bound values; setting either closes the query.
    void setSql(const QString& sql, const Params& params = {});
    const QString& sql() const { return sql_; }
    const Params& params() const { return params_; }

    void open();
    void open(const QString& sql, const Params& params = {})
    {
        setSql(sql, params);
        open();
    }
    // Reopens with the same SQL, keeping the current row by its id (or position) when it still exists.
    void refresh();
    void close();
    bool isOpen() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    // Runs the SQL as a statement; returns the number of rows changed.
    int execSql();

    // Rows on demand, for a long list of which a window shows a screenful: `keySql` reads every row
    // in its order with the few columns read for every row (filters, locate, the selection), its
    // first column an integer key; the other columns come from `rowSql` a block of rows at a time,
    // when a row of the block is first read. `rowSql` names every column of the data set (the key
    // columns among them, under the same names) and holds "%1" where a block's keys go, as in
    // "... where a.id in (%1)". refresh() re-reads the keys. Read-only: no edit, append or remove.
    struct OnDemand {
        QString keySql;
        Params keyParams;
        QString rowSql;
    };
    void openOnDemand(const OnDemand& spec);
    bool isOnDemand() const { return lazy_; }
    // What the query reads on demand (when isOnDemand()).
    const OnDemand& onDemandSpec() const { return lazySpec_; }
    // Blocks of rows read so far (how much of a list on demand has been read).
    int blocksRead() const;

    // Fills the query with rows that did not come from a database (a workbook sheet). Read-only.
    void setRows(const QStringList& columns, std::vector<std::vector<QVariant>> rows);

    // Navigation over the rows that pass the filter.
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const { return recordCount() == 0; }
    void first();
    void last();
    void next();
    void prior();
    int recordCount() const;
    int recNo() const { return cur_; }  // 0-based; -1 when empty
    void setRecNo(int row);
    // Moves to the first row whose field equals the value (texts compared without case when asked).
    bool locate(const QString& field, const QVariant& value, bool caseInsensitive = false);

    // Columns.
    int fieldCount() const { return static_cast<int>(cols_.size()); }
    QString fieldName(int col) const { return cols_[col].name; }
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    QStringList fieldNames() const;
    Field field(const QString& name) const;
    Field fieldByName(const QString& name) const { return field(name); }
    Field field(int col) const { return Field(this, col); }

    // Cells of a visible row, for grids and exports.
    QVariant value(int row, int col) const;
    QString text(int row, int col) const;

    // Filter: only rows for which the predicate holds are visible. Empty = no filter.
    using Predicate = std::function<bool(const Query&, int rawRow)>;
    void setFilter(Predicate p);
    bool filtered() const { return static_cast<bool>(filter_); }
    QVariant rawValue(int rawRow, int col) const { return at(rawRow, col); }
    int rawRowCount() const;

    // Editing.
    void setUpdateTable(const QString& table) { updateTable_ = table; }
    QString updateTable() const;
    void append();
    void edit();
    void post();
    void cancel();
    void remove();

    // Rendering of one stored value as the original did (numbers via floatToText, yes/no as
    // "True"/"False", NULL as "").
    static QString render(const QVariant& v, bool isBool);

Q_SIGNALS:
    void changed();         // opened, closed, refiltered, rows added or removed
    void rowChanged(int row);  // a visible row's values changed
    void currentChanged();

private:
    friend class Field;
    struct Column {
        QString name;
        QString table;   // origin table, "" for expressions
        QString origin;  // origin column
        bool isBool = false;
    };
    const QVariant& cell(int col) const;
    const QVariant& at(int rawRow, int col) const;
    void describe(Statement& st);
    // Every row of a stepped statement (`row`: whether it stands on one) into `into`, row-major.
    void readRows(Statement& st, bool row, std::vector<QVariant>& into);
    // Browsing from the first row of what was just read.
    void opened(bool fromDb);
    void openLazy();
    QString blockSql() const;
    void loadBlock(size_t block) const;
    void checkWritable() const;
    QVariant& cellRef(int col);
    int rawRow(int visibleRow) const { return filter_ ? view_[visibleRow] : visibleRow; }
    void rebuildView();
    void moveTo(int row);
    void checkBrowse() const;
    int idColumn() const;

    Connection* conn_ = nullptr;
    QString sql_;
    Params params_;
    State state_ = State::Inactive;
    std::vector<Column> cols_;
    std::vector<QVariant> cells_;  // row-major
    // Rows on demand: the key statement's columns for every row (row-major), where each column of
    // the data set stands among them (-1: only in the blocks), and the blocks read so far.
    bool lazy_ = false;
    OnDemand lazySpec_;
    int eagerCount_ = 0;
    std::vector<QVariant> eager_;
    std::vector<int> eagerOf_;
    int keyCol_ = -1;
    mutable std::vector<std::unique_ptr<std::vector<QVariant>>> blocks_;
    std::vector<int> view_;        // visible row -> raw row, when filtered
    Predicate filter_;
    int cur_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    bool fromDb_ = false;
    QString updateTable_;
    // Edit state: the row's values before editing, and which columns changed.
    std::vector<QVariant> saved_;
    std::vector<bool> dirty_;
};

}  // namespace jxc::db

namespace jxc::db {
// The first column of the first row as text (rendered as Query::asString does), "" when there is
// no row or the value is NULL. Only the first row is read. `found` tells whether a row came back.
QString scalarText(Connection& c, const QString& sql, const Params& params = {}, bool* found = nullptr);
}  // namespace jxc::db
