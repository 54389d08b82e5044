#include "platform/db/connection.h"

#include "platform/db/dberror.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <unordered_map>

namespace jxc::db {

namespace {

Connection::StatementHook& hookSlot()
{
    static Connection::StatementHook hook;
    return hook;
}
int hookCount = 0;

bool isFileError(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Jet's IsNumeric as the numbering routines use it: optional blanks and sign, digits with at most
// one decimal point, an optional exponent. "12", " -1.5", "1e5" are numeric; "", "12a", "1.2.3" not.
void isNumericFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    if (type != SQLITE_TEXT) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QString t = QString::fromUtf8(s).trimmed();
    bool ok = false;
    if (!t.isEmpty()) {
        QString norm = t;
        norm.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
        const double v = norm.toDouble(&ok);
        ok = ok && std::isfinite(v);
    }
    sqlite3_result_int(ctx, ok ? 1 : 0);
}

}  // namespace

struct Connection::Cache {
    std::unordered_map<QString, sqlite3_stmt*> stmts;
    void clear()
    {
        for (auto& [sql, st] : stmts) sqlite3_finalize(st);
        stmts.clear();
    }
};

Connection::Connection() : cache_(std::make_unique<Cache>()) {}

Connection::~Connection() { close(); }

void Connection::open(const QString& path)
{
    close();
    if (!QFileInfo::exists(path)) {
        throw DbError(QStringLiteral("找不到数据库文件 %1").arg(path), path, SQLITE_CANTOPEN);
    }
    sqlite3* db = nullptr;
    const QByteArray p = path.toUtf8();
    int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw DbError(QStringLiteral("无法打开数据库文件 %1：%2").arg(path, msg), path, rc);
    }
    db_ = db;
    path_ = path;
    depth_ = 0;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 10000);
    sqlite3_create_function_v2(db_, "isnumeric", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, isNumericFunc,
                               nullptr, nullptr, nullptr);
    try {
        // Reading the schema here makes a file that is not a database fail at connect time.
        exec(QStringLiteral("select count(*) from sqlite_master"));
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
        exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    } catch (...) {
        close();
        throw;
    }
}

void Connection::close()
{
    if (!db_) return;
    cache_->clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    depth_ = 0;
}

void Connection::createFile(const QString& path)
{
    if (QFileInfo::exists(path)) {
        throw DbError(QStringLiteral("数据库文件已存在 %1").arg(path), path);
    }
    sqlite3* db = nullptr;
    const QByteArray p = path.toUtf8();
    const mode_t old = umask(007);  // owner and group only
    int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        // An empty SQLite file is zero bytes long; writing the header makes it a database.
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA user_version=0; VACUUM;", nullptr, nullptr, nullptr);
    }
    umask(old);
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        QFile::remove(path);
        throw DbError(QStringLiteral("无法创建数据库文件 %1：%2").arg(path, msg), path, rc);
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::WriteGroup);
}

void Connection::raise(int rc, const QString& sql) const
{
    QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("数据库未连接");
    if (isFileError(rc)) {
        msg = QStringLiteral("数据库文件 %1 无法使用：%2").arg(path_, msg);
    } else if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        msg = QStringLiteral("数据库正被其他操作员使用，请稍后再试（%1）").arg(msg);
    }
    throw DbError(msg, path_, rc, sql);
}

void Connection::setStatementHook(StatementHook hook)
{
    hookSlot() = std::move(hook);
    hookCount = 0;
}

void Connection::beforeStatement(const QString& sql) const
{
    if (auto& hook = hookSlot()) hook(++hookCount, sql);
}

void Connection::bindValue(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (v.isNull() || !v.isValid()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, index, v.toBool() ? -1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        sqlite3_bind_int64(st, index, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, index, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

QVariant Connection::columnValue(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default:
        return QVariant();
    }
}

sqlite3_stmt* Connection::prepareOwn(const QString& sql)
{
    if (!db_) throw DbError(QStringLiteral("数据库未连接"), path_);
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        raise(rc, sql);
    }
    if (!st) throw DbError(QStringLiteral("空的SQL语句"), path_, 0, sql);
    return st;
}

sqlite3_stmt* Connection::prepare(const QString& sql, const Params& params)
{
    if (!db_) throw DbError(QStringLiteral("数据库未连接"), path_);
    sqlite3_stmt* st = nullptr;
    auto it = cache_->stmts.find(sql);
    if (it != cache_->stmts.end()) {
        st = it->second;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    } else {
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v3(db_, text.constData(), static_cast<int>(text.size()),
                                          SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            raise(rc, sql);
        }
        if (!st) throw DbError(QStringLiteral("空的SQL语句"), path_, 0, sql);
        if (cache_->stmts.size() >= 512) cache_->clear();
        cache_->stmts.emplace(sql, st);
    }
    const int n = sqlite3_bind_parameter_count(st);
    if (params.size() != n) {
        throw DbError(QStringLiteral("SQL参数个数不符：需要%1个，给出%2个").arg(n).arg(params.size()), path_, 0, sql);
    }
    for (int i = 0; i < n; ++i) bindValue(st, i + 1, params[i]);
    return st;
}

int Connection::exec(const QString& sql, const Params& params)
{
    if (!db_) throw DbError(QStringLiteral("数据库未连接"), path_);
    if (params.isEmpty() && sql.contains(QLatin1Char(';'))) {
        // A script of several statements (schema creation); run each in turn.
        beforeStatement(sql);
        char* err = nullptr;
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_exec(db_, text.constData(), nullptr, nullptr, &err);
        sqlite3_free(err);
        if (rc != SQLITE_OK) raise(rc, sql);
        return sqlite3_changes(db_);
    }
    sqlite3_stmt* st = prepare(sql, params);
    beforeStatement(sql);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(st);
        raise(rc, sql);
    }
    sqlite3_reset(st);
    return sqlite3_changes(db_);
}

qint64 Connection::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

void Connection::begin()
{
    if (depth_ == 0) {
        exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        exec(QStringLiteral("SAVEPOINT sp%1").arg(depth_));
    }
    ++depth_;
}

void Connection::commit()
{
    if (depth_ <= 0) return;
    if (depth_ == 1) {
        exec(QStringLiteral("COMMIT"));
    } else {
        exec(QStringLiteral("RELEASE sp%1").arg(depth_ - 1));
    }
    --depth_;
}

void Connection::rollback()
{
    if (depth_ <= 0 || !db_) return;
    --depth_;
    if (sqlite3_get_autocommit(db_)) {
        // SQLite has already rolled the whole transaction back (after some I/O or busy errors).
        depth_ = 0;
        return;
    }
    if (depth_ == 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray sp = QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1").arg(depth_).toUtf8();
        sqlite3_exec(db_, sp.constData(), nullptr, nullptr, nullptr);
    }
}

bool Connection::tableExists(const QString& table)
{
    sqlite3_stmt* st = prepare(QStringLiteral("select 1 from sqlite_master where type='table' and name=? collate nocase"),
                               {table});
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_reset(st);
    return found;
}

bool Connection::columnExists(const QString& table, const QString& column)
{
    sqlite3_stmt* st =
        prepare(QStringLiteral("select 1 from pragma_table_info(?) where name=? collate nocase"), {table, column});
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_reset(st);
    return found;
}

namespace {

// Owns a second connection to a file for the copy and its check.
class RawDb {
public:
    RawDb(const QString& path, int flags)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK) close();
    }
    ~RawDb() { close(); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    sqlite3* get() const { return db_; }
    void close()
    {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// First column of the first row as text; empty on any error.
QString rawScalar(sqlite3* db, const char* sql)
{
    QString out;
    sqlite3_stmt* st = nullptr;
    if (db && sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        if (const unsigned char* t = sqlite3_column_text(st, 0)) out = QString::fromUtf8(reinterpret_cast<const char*>(t));
    }
    sqlite3_finalize(st);
    return out;
}

const char* const kSchemaCount = "select count(*) from sqlite_master";

}  // namespace

bool Connection::backupTo(const QString& target)
{
    if (!db_ || target.isEmpty() || depth_ > 0) return false;
    const QString tmp = target + QStringLiteral(".part");
    QFile::remove(tmp);
    bool ok = false;
    {
        RawDb dest(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (dest.get()) {
            sqlite3_backup* b = sqlite3_backup_init(dest.get(), "main", db_, "main");
            if (b) {
                // One step copies every page under one read transaction of the source: a
                // consistent snapshot even while other connections write.
                const int rc = sqlite3_backup_step(b, -1);
                ok = sqlite3_backup_finish(b) == SQLITE_OK && rc == SQLITE_DONE;
            }
            // A single file that opens on its own, without a write-ahead log beside it.
            if (ok) ok = rawScalar(dest.get(), "pragma journal_mode=delete").compare(QStringLiteral("delete"), Qt::CaseInsensitive) == 0;
        }
    }
    if (ok) {
        RawDb check(tmp, SQLITE_OPEN_READONLY);
        ok = check.get() && rawScalar(check.get(), "pragma quick_check") == QStringLiteral("ok") &&
             rawScalar(check.get(), kSchemaCount) == rawScalar(db_, kSchemaCount);
    }
    if (ok) {
        QFile::setPermissions(tmp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                       QFileDevice::WriteGroup);
        // Replaces an earlier copy of the same name only now that the new one is good.
        if (QFileInfo::exists(target) && !QFile::remove(target)) ok = false;
        if (ok) ok = QFile::rename(tmp, target);
    }
    if (!ok) QFile::remove(tmp);
    return ok;
}

Transaction::Transaction(Connection& c) : c_(c) { c_.begin(); }

Transaction::~Transaction()
{
    if (!done_) c_.rollback();
}

void Transaction::commit()
{
    c_.commit();
    done_ = true;
}

}  // namespace jxc::db
