#include "platform/db/rowupdate.h"

#include "platform/db/dberror.h"
#include "platform/db/statement.h"

#include <exception>

namespace jxc::db {

namespace {

// The server's array type for the values of a column.
QString arrayType(ColumnType t)
{
    switch (t) {
    case ColumnType::Real: return QStringLiteral("float8[]");
    case ColumnType::Text: return QStringLiteral("citext[]");
    case ColumnType::Id:
    case ColumnType::Integer: break;
    }
    return QStringLiteral("int8[]");
}

// A text as an element of an array literal: quoted, with its quotes and backslashes escaped, and
// without NUL characters, as Statement binds texts.
QByteArray quotedElement(const QByteArray& utf8)
{
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (char ch : utf8) {
        if (ch == '\0') continue;
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    out += '"';
    return out;
}

}  // namespace

RowUpdate::RowUpdate(Connection& c, const QString& table, std::vector<RowColumn> set, RowColumn key)
    : c_(c), columns_(std::move(set)), unwinding_(std::uncaught_exceptions())
{
    columns_.push_back(std::move(key));
    const int n = static_cast<int>(columns_.size());
    if (c_.engine() == EngineKind::SQLite) {
        QString sql = QStringLiteral("update %1 set ").arg(table);
        for (int i = 0; i + 1 < n; ++i) {
            if (i) sql += QLatin1Char(',');
            sql += columns_[static_cast<size_t>(i)].name + QStringLiteral("=?");
        }
        sql += QStringLiteral(" where %1=?").arg(columns_.back().name);
        row_ = std::make_unique<Statement>(c_, sql);
        return;
    }
    // update t set a=v.x1,b=v.x2 from unnest($1::float8[],$2::float8[],$3::int8[]) as v(x1,x2,x3) where t.id=v.x3
    QString sets, arrays, names;
    for (int i = 0; i < n; ++i) {
        const RowColumn& col = columns_[static_cast<size_t>(i)];
        const QString x = QStringLiteral("x%1").arg(i + 1);
        if (i + 1 < n) sets += (i ? QStringLiteral(",") : QString()) + col.name + QStringLiteral("=v.") + x;
        arrays += (i ? QStringLiteral(",?::") : QStringLiteral("?::")) + arrayType(col.type);
        names += (i ? QStringLiteral(",") : QString()) + x;
    }
    sliceSql_ = QStringLiteral("update %1 as t set %2 from unnest(%3) as v(%4) where t.%5=v.x%6")
                    .arg(table, sets, arrays, names, columns_.back().name)
                    .arg(n);
    arrays_.assign(static_cast<size_t>(n), QByteArray());
    current_.assign(static_cast<size_t>(n), QByteArray());
    currentNull_.assign(static_cast<size_t>(n), 1);
}

RowUpdate::~RowUpdate() noexcept(false)
{
    // Left by an exception: the caller's transaction rolls back, nothing more to write.
    if (pending_ > 0 && std::uncaught_exceptions() == unwinding_) send();
}

void RowUpdate::bindValue(int index, QByteArray text, bool null)
{
    if (index < 1 || index > static_cast<int>(current_.size())) return;
    current_[static_cast<size_t>(index - 1)] = std::move(text);
    currentNull_[static_cast<size_t>(index - 1)] = null;
}

RowUpdate& RowUpdate::bind(int index, double v)
{
    if (row_) row_->bind(index, v);
    else bindValue(index, QByteArray::number(v, 'g', 17), false);
    return *this;
}

RowUpdate& RowUpdate::bind(int index, qint64 v)
{
    if (row_) row_->bind(index, v);
    else bindValue(index, QByteArray::number(v), false);
    return *this;
}

RowUpdate& RowUpdate::bind(int index, const QString& v)
{
    if (row_) row_->bind(index, v);
    else bindValue(index, quotedElement(v.toUtf8()), false);
    return *this;
}

RowUpdate& RowUpdate::bindNull(int index)
{
    if (row_) row_->bindValue(index, QVariant());
    else bindValue(index, QByteArray(), true);
    return *this;
}

void RowUpdate::add()
{
    if (row_) {
        row_->runAgain();
        return;
    }
    const size_t n = columns_.size();
    // The server compares keys as the column does: a text key without regard to (ASCII) case.
    QByteArray key = currentNull_[n - 1] ? QByteArray() : current_[n - 1];
    if (columns_.back().type == ColumnType::Text) key = key.toLower();
    // A key already in the slice: what is pending first, so that the later values win.
    if (!currentNull_[n - 1] && keys_.count(key)) send();
    for (size_t i = 0; i < n; ++i) {
        arrays_[i] += pending_ == 0 ? '{' : ',';
        arrays_[i] += currentNull_[i] ? QByteArray("NULL") : current_[i];
    }
    if (!currentNull_[n - 1]) keys_.insert(std::move(key));
    if (++pending_ >= kSlice) send();
}

void RowUpdate::send()
{
    if (row_ || pending_ == 0) return;
    Statement st(c_, sliceSql_);
    for (size_t i = 0; i < arrays_.size(); ++i) {
        arrays_[i] += '}';
        st.bind(static_cast<int>(i + 1), arrays_[i]);
        arrays_[i].clear();
    }
    pending_ = 0;
    keys_.clear();
    // Sent with whatever follows up to the next read: a walk costs a round trip per read, not per write.
    st.runAgain();
}

}  // namespace jxc::db
