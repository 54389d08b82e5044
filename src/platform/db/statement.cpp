#include "platform/db/statement.h"

#include <sqlite3.h>

namespace jxc::db {

namespace {
// The connection's cache binds on preparation; the statement is bound here afterwards, so it is
// prepared with as many NULLs as it has placeholders (the engine's SQL has no '?' in literals).
Params placeholders(const QString& sql)
{
    return Params(sql.count(QLatin1Char('?')), QVariant());
}
}  // namespace

Statement::Statement(Connection& c, const QString& sql, Mode mode)
    : c_(c), sql_(sql), mode_(mode), st_(mode == Quiet ? c.prepareOwn(sql) : c.prepare(sql, placeholders(sql)))
{
}

Statement::~Statement()
{
    if (mode_ == Quiet) {
        sqlite3_finalize(st_);
        return;
    }
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

Statement& Statement::bind(int index, double v)
{
    sqlite3_bind_double(st_, index, v);
    return *this;
}

Statement& Statement::bind(int index, qint64 v)
{
    sqlite3_bind_int64(st_, index, v);
    return *this;
}

Statement& Statement::bind(int index, const QString& v)
{
    return bind(index, v.toUtf8());
}

Statement& Statement::bind(int index, const QByteArray& utf8)
{
    sqlite3_bind_text(st_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindValue(int index, const QVariant& v)
{
    Connection::bindValue(st_, index, v);
    return *this;
}

bool Statement::next()
{
    // The first step of a run is the statement's start: that is where the fault hook looks.
    if (mode_ == Cached && !sqlite3_stmt_busy(st_)) c_.beforeStatement(sql_);
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(st_);
    c_.raise(rc, sql_);
}

void Statement::run()
{
    while (next()) {
    }
    sqlite3_reset(st_);
}

void Statement::runAgain()
{
    if (mode_ == Cached) c_.beforeStatement(sql_);
    const int rc = sqlite3_step(st_);
    sqlite3_reset(st_);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) c_.raise(rc, sql_);
}

void Statement::reset()
{
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(st_);
}

QString Statement::columnName(int col) const
{
    return QString::fromUtf8(sqlite3_column_name(st_, col));
}

bool Statement::isNull(int col) const
{
    return sqlite3_column_type(st_, col) == SQLITE_NULL;
}

double Statement::real(int col) const
{
    bool null = false;
    return real(col, &null);
}

double Statement::real(int col, bool* null) const
{
    const int type = sqlite3_column_type(st_, col);
    *null = type == SQLITE_NULL;
    if (type == SQLITE_NULL) return 0.0;
    // Text numbers (a stored '' or '12.5') read as their value, as the original's field reads did.
    if (type == SQLITE_TEXT) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
        bool ok = false;
        const double v = QByteArray(t).trimmed().toDouble(&ok);
        return ok ? v : 0.0;
    }
    return sqlite3_column_double(st_, col);
}

const char* Statement::utf8(int col, int* size) const
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
    *size = t ? sqlite3_column_bytes(st_, col) : 0;
    return t ? t : "";
}

qint64 Statement::integer(int col) const
{
    return sqlite3_column_int64(st_, col);
}

QString Statement::text(int col) const
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(st_, col)) : QString();
}

QVariant Statement::value(int col) const
{
    return Connection::columnValue(st_, col);
}

}  // namespace jxc::db
