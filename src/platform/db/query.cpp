/*
 * Runs a select, holds its rows in memory and writes single-row edits back to one table by id.
 * Opening a query describes its columns, reads the cells and lands on the first visible row; a
 * Field handle then reads or changes the current row's cells. Rows are addressed in two ways:
 * visible numbers, which pass through the filter's view_, and raw numbers, which index the stored
 * cells. In the on-demand mode a key statement is read in full and the remaining columns arrive in
 * blocks through at(). Edits stay in memory until post(), which moving to another row also
 * triggers.
 */
#include "platform/db/query.h"

#include "platform/db/dberror.h"
#include "platform/db/statement.h"
#include "platform/format/numtext.h"

#include <QHash>
#include <QSet>


#include <cmath>

namespace jxc::db {

namespace {

QSet<QString>& booleanColumns()
{
    // A function-local static is built at its first use, so registration works however early in
    // start-up it runs.
    static QSet<QString> set;
    return set;
}


}  // namespace

void registerBooleanColumns(const QStringList& tableDotColumn)
{
    for (const QString& s : tableDotColumn) booleanColumns().insert(s.toLower());
}

bool isBooleanColumn(const QString& table, const QString& column)
{
    // An expression has no origin table, so it can't be looked up as a yes/no column.
    if (table.isEmpty()) return false;
    return booleanColumns().contains(table.toLower() + QLatin1Char('.') + column.toLower());
}

// ---- Field ------------------------------------------------------------------------------------

QString Field::name() const { return col_ >= 0 ? q_->cols_[col_].name : QString(); }

QVariant Field::value() const { return q_->cell(col_); }

bool Field::isNull() const { return q_->cell(col_).isNull(); }

QString Field::asString() const { return Query::render(q_->cell(col_), q_->cols_[col_].isBool); }

// NULL and a missing current row both read as 0, since cell() then returns a null value. Text goes
// through the project's own parser instead of QVariant's conversion.
double Field::asFloat() const
{
    const QVariant& v = q_->cell(col_);
    switch (v.typeId()) {
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::LongLong:
        return static_cast<double>(v.toLongLong());
    case QMetaType::QString:
        return fmt::textToFloat(v.toString());
    default:
        return v.isNull() ? 0.0 : v.toDouble();
    }
}

qint64 Field::asLargeInt() const
{
    const QVariant& v = q_->cell(col_);
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Double:
        // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives
        // -3.
        return std::llround(v.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        const qint64 i = v.toString().trimmed().toLongLong(&ok);
        // Whole-number text is parsed directly, so long integers don't lose digits in a double.
        // Only text that isn't an integer takes the way through a float and is rounded.
        return ok ? i : std::llround(fmt::textToFloat(v.toString()));
    }
    default:
        return v.isNull() ? 0 : v.toLongLong();
    }
}

int Field::asInteger() const { return static_cast<int>(asLargeInt()); }

// A number is true when it isn't zero, so both 1 and the -1 that setValue() stores count as true.
// Text is true when it spells "true" in whatever case or parses to a non-zero number; NULL is
// false.
bool Field::asBool() const
{
    const QVariant& v = q_->cell(col_);
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || fmt::textToFloat(t) != 0.0;
    }
    return asFloat() != 0.0;
}

// Changes only the cell in memory and marks its column; the table sees it at post(). The handle
// holds a const Query, hence the cast.
void Field::setValue(const QVariant& v) const
{
    auto* q = const_cast<Query*>(q_);
    if (q->state_ != Query::State::Edit && q->state_ != Query::State::Insert) {
        throw DbError(QStringLiteral("数据集不在编辑状态"), q->conn_ ? q->conn_->fileName() : QString());
    }
    // Values are brought to the kinds that the readers and render() switch on: integers to
    // LongLong, float to Double. A bool becomes -1 or 0.
    QVariant stored = v;
    if (v.typeId() == QMetaType::Bool) stored = QVariant(static_cast<qlonglong>(v.toBool() ? -1 : 0));
    else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::Long)
        stored = QVariant(v.toLongLong());
    else if (v.typeId() == QMetaType::Float) stored = QVariant(v.toDouble());
    q->cellRef(col_) = stored;
    // post() writes only marked columns, so a cell changed without this mark would never reach the
    // table.
    q->dirty_[col_] = true;
}

// ---- Query ------------------------------------------------------------------------------------

Query::Query(QObject* parent) : QObject(parent) {}

Query::Query(Connection* conn, const QString& name, QObject* parent) : QObject(parent), conn_(conn)
{
    setObjectName(name);
}

// Turns a stored value into display text by its kind; isBool matters only for numbers. Byte arrays
// are taken as UTF-8, and a kind not listed here falls back on QVariant's own text, or "" for
// null.
QString Query::render(const QVariant& v, bool isBool)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
        if (isBool) return v.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        if (isBool) return v.toDouble() != 0.0 ? QStringLiteral("True") : QStringLiteral("False");
        return fmt::floatToText(v.toDouble());
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.isNull() ? QString() : v.toString();
    }
}

void Query::setSql(const QString& sql, const Params& params)
{
    close();
    // Leaves the on-demand mode, otherwise open() would go on using the old key and row statements
    // instead of this SQL.
    lazy_ = false;
    sql_ = sql;
    params_ = params;
}

// Builds cols_ from the statement: the name used for lookup, plus the origin table and column that
// updates and the yes/no test depend on. The two differ for an aliased or suffixed column.
void Query::describe(Statement& st)
{
    const int n = st.columnCount();
    cols_.clear();
    cols_.reserve(n);
    QSet<QString> seen;
    for (int i = 0; i < n; ++i) {
        const ColumnOrigin o = st.column(i);
        Column c;
        c.name = o.name;
        // Duplicate names of a join ("select a.*, b.*") get a suffix, so each can be read.
        if (seen.contains(c.name.toLower())) {
            // Tries suffixes until the name is free, compared without case as fieldIndex() does.
            // Columns id, id, id_1 become id, id_1 and id_1_1: the second takes id_1, so the third
            // finds its own name in use and gets a suffix too.
            int k = 1;
            while (seen.contains(QStringLiteral("%1_%2").arg(c.name).arg(k).toLower())) ++k;
            c.name = QStringLiteral("%1_%2").arg(c.name).arg(k);
        }
        seen.insert(c.name.toLower());
        c.table = o.table;
        c.origin = o.origin;
        // Tested by origin, not by the displayed name, so a yes/no column keeps its kind under an
        // alias.
        c.isBool = isBooleanColumn(c.table, c.origin) || o.declaredBool;
        cols_.push_back(std::move(c));
    }
}

void Query::open()
{
    if (lazy_) {
        openLazy();
        return;
    }
    close();
    if (!conn_) throw DbError(QStringLiteral("查询“%1”没有连接").arg(objectName()));
    Statement st(*conn_, sql_);
    st.bindAll(params_);
    // Step before reading the columns: a cached statement is re-prepared at its first step after
    // the schema changed (a column added), and only then describes the table as it now is.
    const bool row = st.next();
    describe(st);
    readRows(st, row, cells_);
    opened(true);
}

// Appends cell after cell, so the cell of row r and column c ends up at r * n + c, the layout that
// at() and the edit methods count on.
void Query::readRows(Statement& st, bool row, std::vector<QVariant>& into)
{
    const int n = st.columnCount();
    into.clear();
    try {
        for (; row; row = st.next()) {
            for (int i = 0; i < n; ++i) into.push_back(st.value(i));
        }
    } catch (...) {
        // A result that breaks off halfway is dropped whole; without columns rawRowCount() gives
        // 0, so no part of it passes for a full data set.
        cols_.clear();
        into.clear();
        throw;
    }
}

// Common end of the three ways to fill the query. The filter set earlier still applies to the new
// rows.
void Query::opened(bool fromDb)
{
    fromDb_ = fromDb;
    // Must come before rebuildView() and moveTo(): recordCount() gives 0 while the state is
    // Inactive, and the cursor would land on no row.
    state_ = State::Browse;
    rebuildView();
    moveTo(recordCount() > 0 ? 0 : -1);
    Q_EMIT changed();
}

// ---- rows on demand -----------------------------------------------------------------------------

namespace {
// Rows read at a time: a screenful and a little more, one statement.
constexpr int kBlockRows = 64;
}  // namespace

void Query::openOnDemand(const OnDemand& spec)
{
    close();
    sql_ = spec.keySql;
    params_ = spec.keyParams;
    lazySpec_ = spec;
    lazy_ = true;
    open();
}

// The number of marks is the same for each block, also a short last one, so the SQL text never
// varies and one prepared statement fits them all.
QString Query::blockSql() const
{
    QStringList marks;
    for (int i = 0; i < kBlockRows; ++i) marks << QStringLiteral("?");
    return lazySpec_.rowSql.arg(marks.join(QLatin1Char(',')));
}

// Opens in two steps: the row statement, run without keys, supplies the columns; the key statement
// then supplies the row order and its own columns for every row. No block is read here unless the
// filter asks for a column outside the key statement.
void Query::openLazy()
{
    close();
    if (!conn_) throw DbError(QStringLiteral("查询“%1”没有连接").arg(objectName()));
    {
        // The data set's columns: the row statement with no key.
        Statement rows(*conn_, blockSql());
        // An "in" list of nothing but NULLs matches no row, so this run yields columns and no
        // data.
        for (int i = 1; i <= kBlockRows; ++i) rows.bindValue(i, QVariant());
        while (rows.next()) {}
        describe(rows);
    }
    Statement st(*conn_, lazySpec_.keySql);
    st.bindAll(lazySpec_.keyParams);
    bool row = st.next();
    eagerCount_ = st.columnCount();
    // Maps data set columns to key statement columns. With row columns id, name, amount and key
    // columns id, amount it becomes 0, -1, 1: name alone has to come from the blocks.
    eagerOf_.assign(cols_.size(), -1);
    for (int i = 0; i < eagerCount_; ++i) {
        const int col = fieldIndex(st.columnName(i));
        if (col < 0) {
            cols_.clear();
            throw DbError(QStringLiteral("%1: 找不到字段 '%2'").arg(objectName(), st.columnName(i)),
                          conn_->fileName(), 0, lazySpec_.keySql);
        }
        eagerOf_[static_cast<size_t>(col)] = i;
        // The key's position among the row statement's columns, which may differ from its first
        // place in the key statement; loadBlock() reads the key there.
        if (i == 0) keyCol_ = col;
    }
    readRows(st, row, eager_);
    blocks_.clear();
    // Rounds up so that a partial last block gets a slot: 130 rows give (130 + 63) / 64 = 3
    // blocks, of 64, 64 and 2 rows. The slots stay empty until at() needs them.
    blocks_.resize((static_cast<size_t>(rawRowCount()) + kBlockRows - 1) / kBlockRows);
    opened(true);
}

// Reads one block and stores it only when complete, so a statement that throws leaves the slot
// empty and the next access tries again. It is const because reading a cell triggers it; blocks_
// is mutable for that reason.
void Query::loadBlock(size_t block) const
{
    // With 130 rows, block 2 starts at raw row 128 and holds min(64, 130 - 128) = 2 rows.
    const int first = static_cast<int>(block) * kBlockRows;
    const int count = std::min(kBlockRows, rawRowCount() - first);
    const size_t n = cols_.size();
    auto cells = std::make_unique<std::vector<QVariant>>(static_cast<size_t>(count) * n);
    // SQL promises no order for the rows of an "in" list, so each returned row finds its place by
    // key rather than by its position in the result.
    QHash<qint64, int> rowOfKey;
    for (int r = 0; r < count; ++r) {
        // The key statement's columns stand as they were read; a row gone meanwhile keeps only those.
        for (size_t c = 0; c < n; ++c) {
            if (eagerOf_[c] >= 0) (*cells)[r * n + c] = eager_[static_cast<size_t>(first + r) * eagerCount_ + eagerOf_[c]];
        }
        rowOfKey.insert(eager_[static_cast<size_t>(first + r) * eagerCount_].toLongLong(), r);
    }
    Statement st(*conn_, blockSql());
    for (int i = 0; i < kBlockRows; ++i) {
        // Marks beyond the last row of a short block are bound to NULL, which matches nothing.
        st.bindValue(i + 1, i < count ? eager_[static_cast<size_t>(first + i) * eagerCount_] : QVariant());
    }
    while (st.next()) {
        const auto it = rowOfKey.constFind(st.integer(keyCol_));
        if (it == rowOfKey.cend()) continue;
        for (size_t c = 0; c < n; ++c) {
            // Columns of the key statement are not overwritten, so values used for filtering and
            // those shown stay the same even if the table changed in between.
            if (eagerOf_[c] < 0) (*cells)[static_cast<size_t>(*it) * n + c] = st.value(static_cast<int>(c));
        }
    }
    blocks_[block] = std::move(cells);
}

int Query::blocksRead() const
{
    int k = 0;
    for (const auto& b : blocks_) k += b ? 1 : 0;
    return k;
}

int Query::rawRowCount() const
{
    if (cols_.empty()) return 0;
    if (lazy_) return eagerCount_ == 0 ? 0 : static_cast<int>(eager_.size() / static_cast<size_t>(eagerCount_));
    return static_cast<int>(cells_.size() / cols_.size());
}

// Single access point to a stored cell by raw row, for both modes; neither index is checked. On
// demand, a key column is answered from eager_ without a statement, while another column may run
// one. Raw row 70 lies in block 1 at row 6.
const QVariant& Query::at(int raw, int col) const
{
    if (!lazy_) return cells_[static_cast<size_t>(raw) * cols_.size() + col];
    if (const int e = eagerOf_[static_cast<size_t>(col)]; e >= 0)
        return eager_[static_cast<size_t>(raw) * eagerCount_ + e];
    const size_t block = static_cast<size_t>(raw) / kBlockRows;
    if (!blocks_[block]) loadBlock(block);
    return (*blocks_[block])[static_cast<size_t>(raw % kBlockRows) * cols_.size() + col];
}

// The edit methods index cells_, which stays empty on demand because the values live in eager_ and
// blocks_.
void Query::checkWritable() const
{
    if (lazy_) throw DbError(QStringLiteral("该数据集不能写回数据库"), conn_ ? conn_->fileName() : QString(), 0, sql_);
}

void Query::setRows(const QStringList& columns, std::vector<std::vector<QVariant>> rows)
{
    close();
    lazy_ = false;
    cols_.clear();
    for (const QString& name : columns) cols_.push_back(Column{name, {}, {}, false});
    cells_.clear();
    cells_.reserve(rows.size() * cols_.size());
    for (auto& r : rows) {
        // Brings each row to the number of columns, padding short ones with nulls and cutting long
        // ones; a row of another length would shift all cells after it.
        r.resize(cols_.size());
        for (auto& v : r) cells_.push_back(std::move(v));
    }
    opened(false);
}

void Query::refresh()
{
    if (!isOpen()) {
        open();
        return;
    }
    const int idc = idColumn();
    QVariant id;
    // The id and position are taken before open(), because closing resets the cursor.
    const int pos = cur_;
    if (idc >= 0 && cur_ >= 0) id = cell(idc);
    open();
    if (id.isValid() && !id.isNull()) {
        if (locate(fieldName(idc), id)) return;
    }
    // The old row is gone or has no id, so the cursor stays at the same place as far as possible:
    // position 9 with 9 rows left becomes 8.
    if (pos >= 0 && recordCount() > 0) setRecNo(std::min(pos, recordCount() - 1));
}

// Drops the rows and an unposted edit, but keeps the SQL, the columns, the filter and the
// on-demand mode, so open() can run again. Closing a closed query emits nothing.
void Query::close()
{
    if (state_ == State::Inactive) return;
    state_ = State::Inactive;
    cells_.clear();
    eager_.clear();
    blocks_.clear();
    view_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    saved_.clear();
    dirty_.clear();
    Q_EMIT changed();
}

int Query::execSql()
{
    close();
    if (!conn_) throw DbError(QStringLiteral("查询“%1”没有连接").arg(objectName()));
    return conn_->exec(sql_, params_);
}

// Without a filter view_ stays empty and rawRow() passes numbers through. On demand, a predicate
// that reads a column outside the key statement makes at() load every block, which defeats the
// mode.
void Query::rebuildView()
{
    view_.clear();
    if (!filter_) return;
    const int n = rawRowCount();
    for (int r = 0; r < n; ++r) {
        if (filter_(*this, r)) view_.push_back(r);
    }
}

void Query::setFilter(Predicate p)
{
    filter_ = std::move(p);
    if (!isOpen()) return;
    rebuildView();
    moveTo(recordCount() > 0 ? 0 : -1);
    Q_EMIT changed();
}

int Query::recordCount() const
{
    if (state_ == State::Inactive) return 0;
    return filter_ ? static_cast<int>(view_.size()) : rawRowCount();
}

// Clamps the target into the visible rows and emits currentChanged() even if the row is the same.
// It does not post a pending edit; the public moves call checkBrowse() first.
void Query::moveTo(int row)
{
    const int n = recordCount();
    if (n == 0) {
        cur_ = -1;
        eof_ = bof_ = true;
    } else {
        cur_ = std::clamp(row, 0, n - 1);
        // Landing on the last row does not set eof_; only next() from there does. A loop of
        // first(), eof() and next() therefore still handles the last row.
        eof_ = bof_ = false;
    }
    Q_EMIT currentChanged();
}

// Posts a pending edit before the cursor leaves the row. If post() throws, the move doesn't happen
// and the edit stays open.
void Query::checkBrowse() const
{
    if (state_ == State::Edit || state_ == State::Insert) {
        const_cast<Query*>(this)->post();
    }
}

void Query::first()
{
    checkBrowse();
    moveTo(0);
}

void Query::last()
{
    checkBrowse();
    moveTo(recordCount() - 1);
}

void Query::next()
{
    checkBrowse();
    if (cur_ + 1 >= recordCount()) {
        // The cursor remains on the last row and no signal goes out; only the flag tells that the
        // walk is over.
        eof_ = true;
        return;
    }
    ++cur_;
    bof_ = false;
    Q_EMIT currentChanged();
}

void Query::prior()
{
    checkBrowse();
    if (cur_ <= 0) {
        bof_ = true;
        return;
    }
    --cur_;
    eof_ = false;
    Q_EMIT currentChanged();
}

void Query::setRecNo(int row)
{
    checkBrowse();
    moveTo(row);
}

int Query::fieldIndex(const QString& name) const
{
    for (size_t i = 0; i < cols_.size(); ++i) {
        if (cols_[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    }
    return -1;
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const auto& c : cols_) names << c.name;
    return names;
}

Field Query::field(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0) {
        throw DbError(QStringLiteral("%1: 找不到字段 '%2'").arg(objectName().isEmpty() ? QStringLiteral("Query") : objectName(), name),
                      conn_ ? conn_->fileName() : QString());
    }
    return Field(this, i);
}

// With no current row or a column out of range this returns a shared null, so reading a field of
// an empty data set gives a null value instead of failing.
const QVariant& Query::cell(int col) const
{
    static const QVariant null;
    if (cur_ < 0 || col < 0 || col >= fieldCount()) return null;
    return at(rawRow(cur_), col);
}

// Indexes cells_ directly and without checks: it needs a current row and a query that is not on
// demand.
QVariant& Query::cellRef(int col) { return cells_[static_cast<size_t>(rawRow(cur_)) * cols_.size() + col]; }

QVariant Query::value(int row, int col) const
{
    if (row < 0 || row >= recordCount() || col < 0 || col >= fieldCount()) return {};
    return at(rawRow(row), col);
}

QString Query::text(int row, int col) const
{
    if (col < 0 || col >= fieldCount()) return {};
    return render(value(row, col), cols_[col].isBool);
}

// Scans the visible rows from the top; an unknown field gives false before a pending edit is
// posted. When nothing matches, the cursor stays where it was. On demand, a column outside the key
// statement loads blocks up to the hit.
bool Query::locate(const QString& fieldName, const QVariant& value, bool caseInsensitive)
{
    const int col = fieldIndex(fieldName);
    if (col < 0) return false;
    checkBrowse();
    const QString wanted = value.toString();
    const bool numeric = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
                         value.typeId() == QMetaType::Double;
    for (int r = 0; r < recordCount(); ++r) {
        const QVariant& v = at(rawRow(r), col);
        bool hit;
        if (numeric && (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double)) {
            // Two numbers are compared as numbers, so an integer 3 finds a stored 3.0.
            hit = fmt::round8(v.toDouble()) == fmt::round8(value.toDouble());
        } else {
            // Otherwise the rendered text is compared: a yes/no cell is found by "True" or
            // "False", and a NULL cell by an empty text.
            hit = render(v, cols_[col].isBool)
                      .compare(wanted, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
        }
        if (hit) {
            moveTo(r);
            return true;
        }
    }
    return false;
}

// Both the origin and the table must match, so in a join the id of another table is never used to
// address the row to update or delete.
int Query::idColumn() const
{
    const QString table = updateTable();
    for (size_t i = 0; i < cols_.size(); ++i) {
        if (cols_[i].origin.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0 &&
            cols_[i].table.compare(table, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// A table set with setUpdateTable() wins. The result is empty when no column has an origin table,
// and post() then refuses.
QString Query::updateTable() const
{
    if (!updateTable_.isEmpty()) return updateTable_;
    // The table of the first "id" column decides; a single-table select has only one.
    for (const auto& c : cols_) {
        if (!c.table.isEmpty() && c.origin.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0) return c.table;
    }
    for (const auto& c : cols_) {
        if (!c.table.isEmpty()) return c.table;
    }
    return {};
}

void Query::append()
{
    if (state_ == State::Inactive) throw DbError(QStringLiteral("数据集未打开"));
    checkWritable();
    checkBrowse();
    cells_.resize(cells_.size() + cols_.size());
    const int raw = rawRowCount() - 1;
    // The new row is shown without asking the filter, since its cells are still null and the user
    // has to reach it to fill it in.
    if (filter_) view_.push_back(raw);
    cur_ = recordCount() - 1;
    eof_ = bof_ = false;
    dirty_.assign(cols_.size(), false);
    saved_.clear();
    state_ = State::Insert;
    Q_EMIT changed();
    Q_EMIT currentChanged();
}

void Query::edit()
{
    // Calling edit() again must not copy the row anew, or cancel() would restore values that were
    // already changed.
    if (state_ == State::Edit || state_ == State::Insert) return;
    if (state_ == State::Inactive || cur_ < 0) throw DbError(QStringLiteral("没有可修改的记录"));
    checkWritable();
    saved_.assign(cells_.begin() + static_cast<long>(rawRow(cur_) * cols_.size()),
                  cells_.begin() + static_cast<long>((rawRow(cur_) + 1) * cols_.size()));
    dirty_.assign(cols_.size(), false);
    state_ = State::Edit;
}

void Query::cancel()
{
    if (state_ == State::Insert) {
        // The appended row exists only in memory and is removed from there; the cursor falls back
        // to the last remaining row, or to -1 when none is left.
        const int raw = rawRow(cur_);
        cells_.erase(cells_.begin() + static_cast<long>(raw * cols_.size()),
                     cells_.begin() + static_cast<long>((raw + 1) * cols_.size()));
        state_ = State::Browse;
        rebuildView();
        moveTo(std::min(cur_, recordCount() - 1));
        Q_EMIT changed();
    } else if (state_ == State::Edit) {
        std::copy(saved_.begin(), saved_.end(), cells_.begin() + static_cast<long>(rawRow(cur_) * cols_.size()));
        state_ = State::Browse;
        Q_EMIT rowChanged(cur_);
    }
    saved_.clear();
    dirty_.clear();
}

// Writes the current row as one insert or update and returns to browsing. When a statement throws,
// state, marks and saved values are still in place, so the caller can correct the row or cancel.
void Query::post()
{
    if (state_ != State::Edit && state_ != State::Insert) return;
    const QString table = updateTable();
    const int idc = idColumn();
    // An insert can do without an id column, but an update needs one to find its row.
    if (!fromDb_ || table.isEmpty() || (state_ == State::Edit && idc < 0)) {
        throw DbError(QStringLiteral("该数据集不能写回数据库"), conn_ ? conn_->fileName() : QString(), 0, sql_);
    }
    QStringList names;
    Params values;
    for (size_t i = 0; i < cols_.size(); ++i) {
        if (!dirty_[i] || static_cast<int>(i) == idc) continue;
        // Changed cells from a joined table are passed over without an error; they remain changed
        // in memory only.
        if (cols_[i].table.compare(table, Qt::CaseInsensitive) != 0) continue;
        // The table knows the origin name, not the alias or the suffix given in describe().
        names << cols_[i].origin;
        values << cell(static_cast<int>(i));
    }
    const bool inserting = state_ == State::Insert;
    if (inserting) {
        QString sql;
        // An insert without a column list needs its own syntax; this still creates the row when no
        // field was set.
        if (names.isEmpty()) {
            sql = QStringLiteral("insert into %1 default values").arg(table);
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
            sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(QLatin1Char(',')),
                                                                       marks.join(QLatin1Char(',')));
        }
        conn_->exec(sql, values);
        const qint64 newId = conn_->lastInsertId();
        // Read the stored row back, so defaults the table fills in show in the data set.
        QStringList origins;
        std::vector<int> colsOfTable;
        for (size_t i = 0; i < cols_.size(); ++i) {
            if (cols_[i].table.compare(table, Qt::CaseInsensitive) == 0 && !cols_[i].origin.isEmpty()) {
                origins << cols_[i].origin;
                colsOfTable.push_back(static_cast<int>(i));
            }
        }
        if (!origins.isEmpty()) {
            Statement st(*conn_, QStringLiteral("select %1 from %2 where id=?").arg(origins.join(QLatin1Char(',')), table));
            st.bind(1, newId);
            if (st.next()) {
                // Fills only the columns of the written table; joined columns and expressions of
                // the new row keep what they held until the query is reopened.
                for (size_t k = 0; k < colsOfTable.size(); ++k) cellRef(colsOfTable[k]) = st.value(static_cast<int>(k));
            }
        }
    } else if (!names.isEmpty()) {
        QStringList sets;
        for (const QString& n : names) sets << n + QStringLiteral("=?");
        // The id goes last to match the final mark: two changed columns a and b give "set a=?,b=?
        // where id=?" with three values. If nothing changed, no statement runs.
        values << cell(idc);
        conn_->exec(QStringLiteral("update %1 set %2 where id=?").arg(table, sets.join(QLatin1Char(','))), values);
    }
    state_ = State::Browse;
    saved_.clear();
    dirty_.clear();
    Q_EMIT rowChanged(cur_);
}

// Deletes in the database first and in memory after, so a refused delete leaves the row visible. A
// row still being inserted was never stored and is only cancelled.
void Query::remove()
{
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (state_ == State::Inactive || cur_ < 0) throw DbError(QStringLiteral("没有可删除的记录"));
    checkWritable();
    // Restores the stored values, so that the id used below is the one the row was read with.
    if (state_ == State::Edit) cancel();
    const int idc = idColumn();
    if (!fromDb_ || idc < 0) {
        throw DbError(QStringLiteral("该数据集不能写回数据库"), conn_ ? conn_->fileName() : QString(), 0, sql_);
    }
    conn_->exec(QStringLiteral("delete from %1 where id=?").arg(updateTable()), {cell(idc)});
    const int raw = rawRow(cur_);
    cells_.erase(cells_.begin() + static_cast<long>(raw * cols_.size()),
                 cells_.begin() + static_cast<long>((raw + 1) * cols_.size()));
    // Raw numbers behind the erased row moved down by one, so the filter's view must be rebuilt
    // before the cursor is placed.
    rebuildView();
    moveTo(std::min(cur_, recordCount() - 1));
    Q_EMIT changed();
}

}  // namespace jxc::db

namespace jxc::db {

QString scalarText(Connection& c, const QString& sql, const Params& params, bool* found)
{
    Statement st(c, sql);
    st.bindAll(params);
    const bool row = st.next();
    QString out;
    if (row) {
        const ColumnOrigin o = st.column(0);
        out = Query::render(st.value(0), isBooleanColumn(o.table, o.origin));
    }
    // Lets a caller tell a NULL in the row from no row at all, as both return an empty text.
    if (found) *found = row;
    return out;
}

}  // namespace jxc::db
