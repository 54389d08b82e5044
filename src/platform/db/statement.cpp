/*
 * Runs one SQL statement on a connection: values are bound by position, the statement is stepped
 * row by row, and columns are read from the current row. The work is passed on to the engine
 * statement behind cur_, which is either owned here through own_ or borrowed from the connection.
 * In Cached mode, the connection's beforeStatement hook is called before a run starts; Quiet
 * statements skip it.
 */
#include "platform/db/statement.h"

#include "platform/db/dberror.h"
#include "platform/db/engine.h"

namespace jxc::db {

Statement::Statement(Connection& c, const QString& sql, Mode mode) : c_(c), sql_(sql), mode_(mode)
{
    c_.requireOpen();
    if (mode == Quiet) {
        own_ = c_.engine_->prepare(sql);
        cur_ = own_.get();
    } else {
        // acquire() may fill own_ instead of lending a statement, so own_, not the mode, tells the
        // destructor who owns it.
        cur_ = c_.acquire(sql, own_);
    }
}

Statement::~Statement()
{
    // An owned statement goes away with own_. A borrowed one is handed back without its position
    // or bound values, so the next user of the same SQL inherits neither.
    if (own_) return;
    cur_->reset();
    cur_->clearBindings();
    c_.release(sql_);
}

Statement& Statement::bind(int index, double v)
{
    cur_->bindReal(index, v);
    return *this;
}

Statement& Statement::bind(int index, qint64 v)
{
    cur_->bindInteger(index, v);
    return *this;
}

namespace {

// A text as both engines store it: without NUL characters, which no user means and which the
// server cannot keep (its texts would end there, silently cut).
QByteArray withoutNul(QByteArray utf8)
{
    if (utf8.contains('\0')) utf8.removeIf([](char c) { return c == '\0'; });
    return utf8;
}

}  // namespace

Statement& Statement::bind(int index, const QString& v)
{
    cur_->bindText(index, withoutNul(v.toUtf8()));
    return *this;
}

Statement& Statement::bind(int index, const QByteArray& utf8)
{
    cur_->bindText(index, withoutNul(utf8));
    return *this;
}

Statement& Statement::bindValue(int index, const QVariant& v)
{
    if (v.isNull() || !v.isValid()) {
        cur_->bindNull(index);
        return *this;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        // True is stored as -1, not 1, so SQL comparing such a column with 1 would miss it.
        cur_->bindInteger(index, v.toBool() ? -1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        cur_->bindInteger(index, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        cur_->bindReal(index, v.toDouble());
        break;
    case QMetaType::QByteArray:
        // A byte array in a variant is bound as a blob with its NUL bytes kept, whereas bind()
        // with a QByteArray treats it as text and drops them.
        cur_->bindBlob(index, v.toByteArray());
        break;
    default:
        cur_->bindText(index, withoutNul(v.toString().toUtf8()));
        break;
    }
    return *this;
}

Statement& Statement::bindAll(const Params& params)
{
    const int n = cur_->parameterCount();
    if (params.size() != n) {
        throw DbError(QStringLiteral("SQL参数个数不符：需要%1个，给出%2个").arg(n).arg(params.size()), c_.fileName(), 0,
                      sql_);
    }
    // Parameters count from 1 and the list from 0: params[0] goes to parameter 1.
    for (int i = 0; i < n; ++i) bindValue(i + 1, params[i]);
    return *this;
}

void Statement::send()
{
    if (!cur_->sendsAhead() || cur_->started()) return;
    // The hook is called here because next() skips it once the statement counts as started.
    if (mode_ == Cached) c_.beforeStatement(sql_);
    cur_->send();
}

bool Statement::next()
{
    // The first step of a run is the statement's start: that is where the fault hook looks.
    if (mode_ == Cached && !cur_->started()) c_.beforeStatement(sql_);
    return cur_->step();
}

void Statement::run()
{
    c_.guardAutocommitWrite();
    while (next()) {
    }
    // Only the position is reset; unlike reset(), this does not call clearBindings().
    cur_->reset();
}

void Statement::runAgain()
{
    c_.guardAutocommitWrite();
    if (mode_ == Cached) c_.beforeStatement(sql_);
    cur_->runBatched();
}

void Statement::reset()
{
    cur_->reset();
    cur_->clearBindings();
}

int Statement::changes() const { return cur_->changes(); }

int Statement::columnCount() const { return cur_->columnCount(); }

QString Statement::columnName(int col) const { return cur_->column(col).name; }

ColumnOrigin Statement::column(int col) const { return cur_->column(col); }

bool Statement::isNull(int col) const { return cur_->isNull(col); }

double Statement::real(int col) const
{
    bool null = false;
    return cur_->real(col, &null);
}

double Statement::real(int col, bool* null) const { return cur_->real(col, null); }

const char* Statement::utf8(int col, int* size) const { return cur_->utf8(col, size); }

qint64 Statement::integer(int col) const { return cur_->integer(col); }

QString Statement::text(int col) const
{
    int size = 0;
    const char* t = cur_->utf8(col, &size);
    // A null column gives a null QString, which callers can tell from an empty text.
    return cur_->isNull(col) ? QString() : QString::fromUtf8(t, size);
}

QVariant Statement::value(int col) const { return cur_->value(col); }

}  // namespace jxc::db
