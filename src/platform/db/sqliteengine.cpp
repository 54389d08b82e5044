#include "platform/db/sqliteengine.h"

#include "platform/app/progress.h"

#include "platform/db/copy.h"
#include "platform/db/dberror.h"
#include "platform/db/failure.h"
#include "platform/db/fileprobe.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

namespace jxc::db::detail {

namespace {

// The system's error beside the engine's `rc` on `db`: the engine keeps it for the failures that
// came from the system (an I/O error, a file it could not open); of any other it is an old one.
int systemErrorOf(sqlite3* db, int rc)
{
    const int primary = rc & 0xff;
    return db && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) ? sqlite3_system_errno(db) : 0;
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

QString utf8OrEmpty(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// The writers of a file queue for it in the kernel: a lock on a byte of the file beside the
// database (the one the holds use, far above their keys), taken blocking before BEGIN IMMEDIATE
// and dropped after COMMIT or ROLLBACK. SQLite's own wait sleeps and tries again, up to 100 ms a
// sleep: a writer that wakes a moment after the set came free finds it taken again by a writer
// that never slept, and may lose so for seconds. A blocked lock is handed on as soon as it is
// released. In front of it a second byte, the entry: a writer holds the entry only while it
// waits for the set, so the writer that just finished, coming back at once for its next command,
// queues behind those already waiting instead of taking the set from under them.
constexpr off_t kEntryByte = off_t(1) << 40;
constexpr off_t kWriterByte = kEntryByte + 1;

// The signal that ends a blocked lock wait at its deadline: sent to the waiting thread alone, and
// handled without restarting the wait.
int alarmSignal()
{
    static const int sig = [] {
        const int s = SIGRTMIN + 7;
        struct sigaction sa {};
        sa.sa_handler = [](int) {};
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;  // no SA_RESTART: the wait returns EINTR
        sigaction(s, &sa, nullptr);
        return s;
    }();
    return sig;
}

#ifndef sigev_notify_thread_id
#define sigev_notify_thread_id _sigev_un._tid
#endif

// Interrupts this thread's blocking calls from `deadline` on, again every 20 ms after it (so that
// a signal that came just before the call began is not the last one).
class WaitDeadline {
public:
    explicit WaitDeadline(std::chrono::steady_clock::time_point deadline)
    {
        sigevent ev{};
        ev.sigev_notify = SIGEV_THREAD_ID;
        ev.sigev_signo = alarmSignal();
        ev.sigev_notify_thread_id = gettid();
        if (timer_create(CLOCK_MONOTONIC, &ev, &timer_) != 0) return;
        armed_ = true;
        const auto left = std::max<std::chrono::nanoseconds>(deadline - std::chrono::steady_clock::now(),
                                                              std::chrono::milliseconds(1));
        itimerspec when{};
        when.it_value.tv_sec = static_cast<time_t>(left.count() / 1000000000);
        when.it_value.tv_nsec = static_cast<long>(left.count() % 1000000000);
        when.it_interval.tv_nsec = 20 * 1000000;
        timer_settime(timer_, 0, &when, nullptr);
    }
    ~WaitDeadline()
    {
        if (armed_) timer_delete(timer_);
    }
    WaitDeadline(const WaitDeadline&) = delete;
    WaitDeadline& operator=(const WaitDeadline&) = delete;
    bool armed() const { return armed_; }

private:
    timer_t timer_{};
    bool armed_ = false;
};

// Locks (or unlocks) one byte on an open file description; with `wait` it blocks until it has the
// byte or `deadline` passed. False when another description holds it (and, waiting, went on
// holding it until the deadline).
bool lockByte(int fd, off_t byte, short type, bool wait, std::chrono::steady_clock::time_point deadline)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    if ((errno != EAGAIN && errno != EACCES) || !wait) return false;
    WaitDeadline alarm(deadline);
    if (!alarm.armed()) return false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::fcntl(fd, F_OFD_SETLKW, &fl) == 0) return true;
        if (errno != EINTR) return false;
    }
    return false;
}

// The file a name stands for now (unknown when there is none).
struct FileId {
    bool known = false;
    dev_t dev = 0;
    ino_t ino = 0;
};
FileId fileIdOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {true, st.st_dev, st.st_ino};
}

// The hold keys are the bytes below this one of the lock file (see Engine::tryHold).
constexpr off_t kHoldKeyEnd = off_t(1) << 31;

// The bytes of [from, to) that other open file descriptions lock, found by asking for the first
// lock in the way and then on either side of it. A lock over more than one byte is a removal's
// claim on the whole file (see dropSqliteFile): `claimed`.
void heldBytes(int fd, off_t from, off_t to, std::vector<qint64>& out, bool& claimed)
{
    if (from >= to) return;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = from;
    fl.l_len = to - from;
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0 || fl.l_type == F_UNLCK) return;
    const off_t start = std::max(fl.l_start, from);
    const off_t end = fl.l_len == 0 ? to : std::min(fl.l_start + fl.l_len, to);
    if (end - start == 1) out.push_back(start);
    else claimed = true;
    heldBytes(fd, from, start, out, claimed);
    heldBytes(fd, end, to, out, claimed);
}

class SqliteEngine;

class SqliteCursor : public Cursor {
public:
    SqliteCursor(SqliteEngine& e, sqlite3_stmt* st, const QString& sql) : e_(e), st_(st), sql_(sql) {}
    ~SqliteCursor() override { sqlite3_finalize(st_); }

    int parameterCount() const override { return sqlite3_bind_parameter_count(st_); }
    void bindNull(int i) override { sqlite3_bind_null(st_, i); }
    void bindReal(int i, double v) override { sqlite3_bind_double(st_, i, v); }
    void bindInteger(int i, qint64 v) override { sqlite3_bind_int64(st_, i, v); }
    void bindText(int i, const QByteArray& t) override
    {
        sqlite3_bind_text(st_, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    void bindBlob(int i, const QByteArray& b) override
    {
        sqlite3_bind_blob(st_, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    }
    void clearBindings() override { sqlite3_clear_bindings(st_); }

    bool started() const override { return sqlite3_stmt_busy(st_) != 0; }
    bool step() override;
    void reset() override { sqlite3_reset(st_); }
    void runBatched() override
    {
        const int rc = sqlite3_step(st_);
        sqlite3_reset(st_);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) fail(rc);
    }
    int changes() const override;

    int columnCount() const override { return sqlite3_column_count(st_); }
    ColumnOrigin column(int i) override
    {
        ColumnOrigin c;
        c.name = utf8OrEmpty(sqlite3_column_name(st_, i));
        c.table = utf8OrEmpty(sqlite3_column_table_name(st_, i));
        c.origin = utf8OrEmpty(sqlite3_column_origin_name(st_, i));
        const QString decl = utf8OrEmpty(sqlite3_column_decltype(st_, i)).toUpper();
        c.declaredBool = decl == QLatin1String("BIT") || decl == QLatin1String("BOOLEAN");
        return c;
    }
    bool isNull(int i) const override { return sqlite3_column_type(st_, i) == SQLITE_NULL; }
    double real(int i, bool* null) const override
    {
        // One look-up of the column serves its type and its value.
        sqlite3_value* v = sqlite3_column_value(st_, i);
        const int type = sqlite3_value_type(v);
        *null = type == SQLITE_NULL;
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) return sqlite3_value_double(v);
        if (type == SQLITE_NULL) return 0.0;
        // Text numbers (a stored '' or '12.5') read as their value, as the original's field reads did.
        if (type == SQLITE_TEXT) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
            bool ok = false;
            const double d = QByteArray(t).trimmed().toDouble(&ok);
            return ok ? d : 0.0;
        }
        return sqlite3_column_double(st_, i);
    }
    qint64 integer(int i) const override { return sqlite3_column_int64(st_, i); }
    const char* utf8(int i, int* size) const override
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        *size = t ? sqlite3_column_bytes(st_, i) : 0;
        return t ? t : "";
    }
    QVariant value(int i) const override
    {
        switch (sqlite3_column_type(st_, i)) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st_, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(st_, i));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i)),
                                              sqlite3_column_bytes(st_, i)));
        case SQLITE_BLOB:
            return QVariant(
                QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, i)), sqlite3_column_bytes(st_, i)));
        default:
            return QVariant();
        }
    }

    [[noreturn]] void fail(int rc);

private:
    SqliteEngine& e_;
    sqlite3_stmt* st_;
    QString sql_;
};

class SqliteEngine : public Engine {
public:
    SqliteEngine(sqlite3* db, const QString& path, bool readOnly = false)
        : db_(db), path_(path), opened_(fileIdOf(path)), readOnly_(readOnly)
    {
    }
    ~SqliteEngine() override
    {
        // SQLite copies the log back only at the close of the file's last connection; while
        // another workstation keeps the file open, the work would stay in the log alone.
        if (!readOnly_) checkpoint();
        // The database first: its open transaction ends before the next writer's turn begins.
        sqlite3_close_v2(db_);
        if (holdsFd_ >= 0) ::close(holdsFd_);
    }

    sqlite3* db() const { return db_; }

    [[noreturn]] void raise(int rc, const QString& sql = {}) const
    {
        throw DbError(sqliteFailureMessage(rc, QString::fromUtf8(sqlite3_errmsg(db_)), path_, systemErrorOf(db_, rc)), path_,
                      rc, sql);
    }

    std::unique_ptr<Cursor> prepare(const QString& sql) override
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v3(db_, text.constData(), static_cast<int>(text.size()),
                                          SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            raise(rc, sql);
        }
        if (!st) throw DbError(QStringLiteral("空的SQL语句"), path_, 0, sql);
        return std::make_unique<SqliteCursor>(*this, st, sql);
    }

    int execScript(const QString& sql) override
    {
        char* err = nullptr;
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_exec(db_, text.constData(), nullptr, nullptr, &err);
        sqlite3_free(err);
        if (rc != SQLITE_OK) raise(rc, sql);
        return sqlite3_changes(db_);
    }

    qint64 lastInsertId() override { return sqlite3_last_insert_rowid(db_); }

    void begin() override
    {
        // A reader takes no writer's turn: the turn's lock file would be a file written beside it.
        // Its transaction is one snapshot of the file, as the copy and its check need.
        if (readOnly_) {
            execScript(QStringLiteral("BEGIN"));
            return;
        }
        takeTurn();
        try {
            execScript(QStringLiteral("BEGIN IMMEDIATE"));
        } catch (...) {
            endTurn();
            throw;
        }
    }
    void commit() override
    {
        struct End {
            SqliteEngine& e;
            ~End()
            {
                // A COMMIT that failed leaves the transaction open, for the rollback to end.
                if (sqlite3_get_autocommit(e.db_)) e.endTurn();
            }
        } end{*this};
        execScript(QStringLiteral("COMMIT"));
    }
    void rollback() override
    {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        endTurn();
    }
    bool inTransaction() override
    {
        const bool open = !sqlite3_get_autocommit(db_);
        // Rolled back by SQLite on its own (some I/O and busy errors): the turn is over too.
        if (!open) endTurn();
        return open;
    }

    // PASSIVE: copies what no reader of an earlier state still needs from the log, without
    // waiting for anyone, so other workstations' reads and writes go on meanwhile.
    bool checkpoint() override
    {
        if (readOnly_) return true;
        int logged = 0, copied = 0;
        const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
        return rc == SQLITE_OK && copied >= logged;
    }

    // The set's writer lock: in the queue of the entry byte, then the writer byte (see kEntryByte).
    // Refused with the busy text when it is not had within the wait.
    void takeTurn()
    {
        if (hasTurn_) return;
        requireSameFile();
        openLockFile();
        // A writer waits for its turn as long as SQLite's own busy time-out lets it wait (which
        // stays behind the queue for writers that do not queue, such as another tool).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeout());
        bool entered = lockByte(holdsFd_, kEntryByte, F_WRLCK, false, deadline);
        bool got = entered && lockByte(holdsFd_, kWriterByte, F_WRLCK, false, deadline);
        if (!got) {
            // Another instance's command holds the set: the wait is a long step (the busy cursor
            // at once, a window counting the seconds), the program's events running meanwhile.
            progress::Step waiting(writerWaitText(), progress::kSecondsWaited, progress::Counts::Seconds);
            progress::runAside(waiting, [&] {
                if (!entered) entered = lockByte(holdsFd_, kEntryByte, F_WRLCK, true, deadline);
                got = entered && lockByte(holdsFd_, kWriterByte, F_WRLCK, true, deadline);
            });
        }
        if (entered) lockByte(holdsFd_, kEntryByte, F_UNLCK, false, deadline);
        if (!got) {
            throw DbError(busyText(QStringLiteral("database is locked")),
                          path_, SQLITE_BUSY);
        }
        hasTurn_ = true;
    }
    int busyTimeout()
    {
        sqlite3_stmt* st = nullptr;
        int ms = 10000;
        if (sqlite3_prepare_v2(db_, "PRAGMA busy_timeout", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            ms = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return ms;
    }
    void endTurn()
    {
        if (!hasTurn_) return;
        hasTurn_ = false;
        lockByte(holdsFd_, kWriterByte, F_UNLCK, false, {});
    }

    void openLockFile()
    {
        if (holdsFd_ >= 0) return;
        if (readOnly_)
            throw DbError(QStringLiteral("数据库文件 %1 只为读取而打开，不能占用").arg(path_), path_, SQLITE_READONLY);
        const mode_t old = umask(007);  // owner and group, as the data files
        holdsFd_ = ::open(QFile::encodeName(path_ + QStringLiteral("-holds")).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                          0660);
        umask(old);
        if (holdsFd_ < 0) {
            throw DbError(lockFileFailureText(path_, errno),
                          path_);
        }
    }

    // A hold is a lock on byte `key` of a file beside the database, taken on this connection's own
    // open of that file: another open (another connection, another program) is refused it, and the
    // operating system drops it with the connection's file or with a process that dies.
    bool tryHold(qint64 key) override
    {
        if (key < 0) return false;
        openLockFile();
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(key);
        fl.l_len = 1;
        if (::fcntl(holdsFd_, F_OFD_SETLK, &fl) != 0) {
            if (errno == EAGAIN || errno == EACCES) return false;
            throw DbError(lockFileFailureText(path_, errno),
                          path_);
        }
        // A file removed after this connection opened it (its set deleted meanwhile) would take
        // the hold and then every write without a word, and keep none of them.
        try {
            requireSameFile();
        } catch (const DbError&) {
            releaseHold(key);
            throw;
        }
        return true;
    }
    void releaseHold(qint64 key) override
    {
        if (holdsFd_ < 0 || key < 0) return;
        struct flock fl {};
        fl.l_type = F_UNLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(key);
        fl.l_len = 1;
        ::fcntl(holdsFd_, F_OFD_SETLK, &fl);
    }

    OtherUsers otherUsers() override
    {
        OtherUsers out;
        // A reader knows nobody: looking would write the lock file beside the file.
        if (readOnly_) return out;
        openLockFile();
        bool claimed = false;
        heldBytes(holdsFd_, 0, kHoldKeyEnd, out.holds, claimed);
        std::sort(out.holds.begin(), out.holds.end());
        std::vector<qint64> writers;
        heldBytes(holdsFd_, kEntryByte, kWriterByte + 1, writers, claimed);
        out.writing = claimed || !writers.empty();
        out.connected = out.writing || !out.holds.empty();
        return out;
    }

    bool tableExists(const QString& table) override
    {
        return any(QStringLiteral("select 1 from sqlite_master where type='table' and name=? collate nocase"), {table});
    }
    bool columnExists(const QString& table, const QString& column) override
    {
        return any(QStringLiteral("select 1 from pragma_table_info(?) where name=? collate nocase"), {table, column});
    }
    QStringList tables() override
    {
        QStringList out;
        auto c = prepare(QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite%' "
                                        "order by name"));
        while (c->step()) out << c->value(0).toString();
        return out;
    }
    QString columnDecl(ColumnType type) const override
    {
        switch (type) {
        case ColumnType::Id: return QStringLiteral("INTEGER CONSTRAINT StatePrimary PRIMARY KEY AUTOINCREMENT");
        case ColumnType::Real: return QStringLiteral("REAL");
        case ColumnType::Integer: return QStringLiteral("INTEGER");
        case ColumnType::Text: break;
        }
        return QStringLiteral("TEXT COLLATE NOCASE");
    }
    std::vector<std::pair<QString, ColumnType>> columns(const QString& table) override
    {
        std::vector<std::pair<QString, ColumnType>> out;
        auto c = prepare(QStringLiteral("select name,upper(type),pk from pragma_table_info(?) order by cid"));
        c->bindText(1, table.toUtf8());
        while (c->step()) {
            const QString type = c->value(1).toString();
            ColumnType t = ColumnType::Text;
            if (c->integer(2) > 0 && type.startsWith(QLatin1String("INTEGER"))) t = ColumnType::Id;
            else if (type.startsWith(QLatin1String("INT"))) t = ColumnType::Integer;
            else if (type.startsWith(QLatin1String("REAL")) || type.startsWith(QLatin1String("FLOAT")) ||
                     type.startsWith(QLatin1String("DOUBLE")) || type.startsWith(QLatin1String("NUMERIC")))
                t = ColumnType::Real;
            out.emplace_back(c->value(0).toString(), t);
        }
        return out;
    }
    std::vector<std::pair<QString, QString>> indexes(const QString& table) override
    {
        std::vector<std::pair<QString, QString>> out;
        auto c = prepare(QStringLiteral("select name from sqlite_master where type='index' and tbl_name=? collate nocase "
                                        "and sql is not null order by name"));
        c->bindText(1, table.toUtf8());
        QStringList names;
        while (c->step()) names << c->value(0).toString();
        for (const QString& n : names) {
            auto k = prepare(QStringLiteral("select name from pragma_index_info(?) order by seqno"));
            k->bindText(1, n.toUtf8());
            QStringList cols;
            while (k->step()) cols << k->value(0).toString();
            out.emplace_back(n, cols.join(QStringLiteral(", ")));
        }
        return out;
    }
    qint64 lastId(const QString& table) override
    {
        auto c = prepare(QStringLiteral("select seq from sqlite_sequence where name=? collate nocase"));
        c->bindText(1, table.toUtf8());
        return c->step() ? c->integer(0) : 0;
    }
    void setLastId(const QString& table, qint64 id) override
    {
        auto up = prepare(QStringLiteral("update sqlite_sequence set seq=? where name=? collate nocase"));
        up->bindInteger(1, id);
        up->bindText(2, table.toUtf8());
        up->step();
        if (up->changes() > 0) return;
        auto ins = prepare(QStringLiteral("insert into sqlite_sequence (name,seq) values (?,?)"));
        ins->bindText(1, table.toUtf8());
        ins->bindInteger(2, id);
        ins->step();
    }
    void replaceWith(const QString& source, const std::function<void()>& inside) override;
    QString integrityCheck() override
    {
        QStringList lines;
        auto c = prepare(QStringLiteral("PRAGMA integrity_check"));
        while (c->step()) lines << c->value(0).toString();
        return lines.join(QLatin1Char('\n'));
    }
    void refreshStatistics(const QStringList&) override {}
    QString displayName() const override { return path_; }
    EngineKind kind() const override { return EngineKind::SQLite; }

private:
    bool any(const QString& sql, const QVariantList& params)
    {
        auto c = prepare(sql);
        for (int i = 0; i < params.size(); ++i) c->bindText(i + 1, params[i].toString().toUtf8());
        return c->step();
    }

    // Refuses a file that is no longer the one this connection opened under its name.
    void requireSameFile() const
    {
        const FileId now = fileIdOf(path_);
        if (now.known && opened_.known && now.dev == opened_.dev && now.ino == opened_.ino) return;
        throw DbError(replacedFileText(path_), path_, SQLITE_CANTOPEN);
    }

    sqlite3* db_;
    QString path_;
    FileId opened_;
    int holdsFd_ = -1;
    bool hasTurn_ = false;  // holds the writer byte
    bool readOnly_ = false;  // opened by openSqliteReadOnly
};

bool SqliteCursor::step()
{
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(rc);
}

void SqliteCursor::fail(int rc)
{
    sqlite3_reset(st_);
    e_.raise(rc, sql_);
}

int SqliteCursor::changes() const { return sqlite3_changes(e_.db()); }

// Owns a second connection to a file for the copy and its check.
class RawDb {
public:
    RawDb(const QString& path, int flags) : RawDb(QFile::encodeName(path), flags) {}
    RawDb(const QByteArray& name, int flags)
    {
        rc_ = sqlite3_open_v2(name.constData(), &db_, flags, nullptr);
        if (rc_ != SQLITE_OK) {
            error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc_));
            systemError_ = systemErrorOf(db_, rc_);
            close();
        }
    }
    ~RawDb() { close(); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    sqlite3* get() const { return db_; }
    // Why it did not open.
    int rc() const { return rc_; }
    const QString& error() const { return error_; }
    int systemError() const { return systemError_; }
    void close()
    {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_OK;
    QString error_;
    int systemError_ = 0;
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
// Pages a backup copies between two looks at the clock (2 MB at the default page size).
constexpr int kBackupStepPages = 512;

// SQLite's allocation statistics take a process-wide lock around every allocation; nothing here
// reads them. The setting only holds when made before the library's first use, hence at load.
const bool kNoMemoryStatistics = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
}();

}  // namespace

namespace {

// What every connection of the program's own has, reading or writing: the engine's full error
// codes, a wait for another writer instead of an immediate refusal, and the SQL functions the
// program's queries call.
void prepareConnection(sqlite3* db)
{
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyWaitMs);
    sqlite3_create_function_v2(db, "isnumeric", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, isNumericFunc, nullptr,
                               nullptr, nullptr);
}

// What an open that could not set up the write-ahead log (a full disk) leaves beside the file: an
// empty log and a shared-memory file cut short of its first 32 KiB, or none. The log files of
// another connection were there before this open, and its shared-memory file is whole; they stay.
void removeCutLogFiles(const QString& path, bool walBefore, bool shmBefore)
{
    const QString wal = path + QStringLiteral("-wal");
    const QString shm = path + QStringLiteral("-shm");
    const QFileInfo w(wal), s(shm);
    if (shmBefore || (s.exists() && s.size() >= 32768)) return;
    if (s.exists()) QFile::remove(shm);
    if (!walBefore && w.exists() && w.size() == 0) QFile::remove(wal);
}

}  // namespace

std::unique_ptr<Engine> openSqlite(const QString& path)
{
    if (!QFileInfo::exists(path)) throw DbError(missingFileText(path), path, SQLITE_CANTOPEN);
    const bool walBefore = QFileInfo::exists(path + QStringLiteral("-wal"));
    const bool shmBefore = QFileInfo::exists(path + QStringLiteral("-shm"));
    sqlite3* db = nullptr;
    const QByteArray p = path.toUtf8();
    // A connection is used by one thread at a time (Connection itself is not shared), so SQLite's
    // own per-call locking is pure cost: the walks read a dozen columns per row through it.
    int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int systemError = systemErrorOf(db, rc);
        sqlite3_close(db);
        throw DbError(openFailureText(path, rc, msg, systemError), path, rc);
    }
    auto engine = std::make_unique<SqliteEngine>(db, path);
    prepareConnection(db);
    try {
        // Reading the schema here makes a file that is not a database fail at connect time.
        engine->execScript(QStringLiteral("select count(*) from sqlite_master"));
        engine->execScript(QStringLiteral("PRAGMA journal_mode=WAL"));
    } catch (const DbError&) {
        engine.reset();
        removeCutLogFiles(path, walBefore, shmBefore);
        throw;
    }
    engine->execScript(QStringLiteral("PRAGMA synchronous=FULL"));
    engine->execScript(QStringLiteral("PRAGMA foreign_keys=OFF"));
    // Lists of every goods item or ledger row are read whole, and a recompute rewrites every row
    // of an item from a date on inside one transaction: up to 256 MiB of pages kept, enough for a
    // million rows of one item, whose pages would otherwise spill into the log mid-transaction and
    // be read back from it (the default 2 MiB is read again from the file on each list). Pages are
    // taken only as they are read, so a small account set uses no more memory than before.
    engine->execScript(QStringLiteral("PRAGMA cache_size=-262144"));
    return engine;
}

QByteArray readOnlyUri(const QString& path)
{
    // Without a write-ahead log beside it the file holds everything committed, and is read as an
    // unchanging file: no lock, no shared-memory file. With one, the engine must read the log too,
    // through the shared-memory file that already lies beside it.
    const QFileInfo info(path);
    QString uri = QString::fromLatin1(QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded()) + QStringLiteral("?mode=ro");
    if (!QFileInfo::exists(path + QStringLiteral("-wal"))) uri += QStringLiteral("&immutable=1");
    return uri.toUtf8();
}

std::unique_ptr<Engine> openSqliteReadOnly(const QString& path)
{
    if (!QFileInfo::exists(path)) throw DbError(missingFileText(path), path, SQLITE_CANTOPEN);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(readOnlyUri(path).constData(), &db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int systemError = systemErrorOf(db, rc);
        sqlite3_close(db);
        throw DbError(openFailureText(path, rc, msg, systemError), path, rc);
    }
    auto engine = std::make_unique<SqliteEngine>(db, path, true);
    prepareConnection(db);
    // No journal mode and no other setting that the file keeps: nothing of the file changes.
    engine->execScript(QStringLiteral("select count(*) from sqlite_master"));
    return engine;
}

namespace {

// Makes the empty database file `path`, which does not exist; on a failure nothing of it is left,
// and the engine's code, words and the system's error say why.
int makeSqliteFile(const QString& path, QString* detail, int* systemError)
{
    sqlite3* db = nullptr;
    const QByteArray p = path.toUtf8();
    const mode_t old = umask(007);  // owner and group only
    int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        // An empty SQLite file is zero bytes long; writing the header makes it a database.
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA user_version=0; VACUUM;", nullptr, nullptr, nullptr);
    }
    umask(old);
    *detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    *systemError = systemErrorOf(db, rc);
    sqlite3_close(db);
    // A file it may not make the engine tries once more for reading, and reports that try's error
    // (no such file): the folder's own refusal says why.
    if ((rc & 0xff) == SQLITE_CANTOPEN && *systemError == ENOENT) {
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0 && errno != ENOENT) *systemError = errno;
    }
    if (rc != SQLITE_OK) {
        // Nobody else has a file that was made just now: its log files go with it.
        removeSqliteFiles(path);
        return rc;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::WriteGroup);
    return SQLITE_OK;
}

}  // namespace

void createSqliteFile(const QString& path)
{
    if (QFileInfo::exists(path)) {
        throw DbError(QStringLiteral("数据库文件已存在 %1").arg(path), path);
    }
    QString detail;
    int systemError = 0;
    const int rc = makeSqliteFile(path, &detail, &systemError);
    if (rc != SQLITE_OK) throw DbError(createFailureText(path, rc, detail, systemError), path, rc);
}

QString createCopyFile(const QString& path)
{
    removeSqliteFiles(path);
    QString detail;
    int systemError = 0;
    const int rc = makeSqliteFile(path, &detail, &systemError);
    return rc == SQLITE_OK ? QString() : copyFailureText(rc, detail, path, systemError);
}

void dropSqliteFile(const QString& path)
{
    // Every byte of the lock file, taken at once or not at all: no hold (a login) and no writer's
    // turn of another connection, and none can be taken until the files are gone. A connection
    // that opened the file before finds it gone when it takes a hold or its turn.
    const QString holds = path + QStringLiteral("-holds");
    const mode_t old = umask(007);
    const int fd = ::open(QFile::encodeName(holds).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
    umask(old);
    if (fd < 0) {
        throw DbError(lockFileFailureText(path, errno),
                      path);
    }
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } close{fd};
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;  // to the end, however far
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        if (errno == EAGAIN || errno == EACCES) throw DbError(databaseInUseText(path), path, kDatabaseInUse);
        throw DbError(lockFileFailureText(path, errno),
                      path);
    }
    // The lock file last: whoever opens it meanwhile meets the claim.
    for (const QString& f : sqliteFiles(path)) {
        if (QFileInfo::exists(f) && !QFile::remove(f)) throw DbError(QStringLiteral("不能删除文件 %1").arg(f), path);
    }
}

QStringList sqliteFiles(const QString& path)
{
    QStringList out{path};
    for (const char* suffix : {"-journal", "-wal", "-shm", "-holds"}) out << path + QLatin1String(suffix);
    return out;
}

void removeSqliteFiles(const QString& path)
{
    for (const QString& f : sqliteFiles(path)) QFile::remove(f);
}

QString copyFailureText(int code, const QString& detail, const QString& file, int systemError)
{
    // A folder that takes no new file (the engine may report a file it may not make as no such
    // file, after it tried once more for reading): the copy never began.
    const bool refused = systemError == EACCES || systemError == EPERM || systemError == EROFS;
    const bool notMade = (code & 0xff) == SQLITE_CANTOPEN && (systemError == ENOENT || !systemErrorSaysWhy(systemError));
    if (refused || notMade)
        return copyFolderRefusedText(QFileInfo(file).absolutePath(), detail);
    return fileFailureText(code, detail, file, systemError);
}

namespace {

std::function<void(const QString&)> beforeCopyCheck;

}  // namespace

bool sqliteBackup(const QString& source, const QString& target, int roomPages, QString* why, bool readOnlySource,
                  CopyFault* fault, qint32 setMark)
{
    // A connection of its own reads what is committed, as the connection asking for the copy
    // (outside a transaction) would.
    RawDb from = readOnlySource ? RawDb(readOnlyUri(source), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)
                                : RawDb(source, SQLITE_OPEN_READWRITE);
    if (!from.get()) {
        if (why) *why = fileFailureText(from.rc(), from.error(), source, from.systemError());
        return false;
    }
    sqlite3_busy_timeout(from.get(), kBusyWaitMs);
    sqlite3* src = from.get();
    const QString tmp = target + QStringLiteral(".part");
    removeSqliteFiles(tmp);
    QString failure;
    int writeError = 0;
    bool spoiled = false;  // the copy failed in a way a damaged set would make it
    // The engine gives a write that found no room as a full database, without the system's error.
    const auto writeErrorOf = [](int rc, int systemError) {
        return (rc & 0xff) == SQLITE_FULL && systemError == 0 ? ENOSPC : systemError;
    };
    {
        RawDb dest(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!dest.get()) {
            failure = copyFailureText(dest.rc(), dest.error(), tmp, dest.systemError());
            writeError = dest.systemError();
        } else {
            if (roomPages > 0) rawScalar(dest.get(), QByteArray("pragma max_page_count=" + QByteArray::number(roomPages)).constData());
            int rc = SQLITE_ERROR;
            // Every page under one read transaction of the source, held across the steps: a
            // consistent snapshot even while other connections write. The steps are there to
            // count the pages on the progress window.
            sqlite3_exec(src, "begin", nullptr, nullptr, nullptr);
            rawScalar(src, kSchemaCount);
            if (sqlite3_backup* b = sqlite3_backup_init(dest.get(), "main", src, "main")) {
                progress::Step pages({});
                do {
                    if (sqlite3_backup_pagecount(b) > 0 && sqlite3_backup_remaining(b) <= kBackupStepPages) {
                        // The last step also writes the copy out to the disk, for seconds on a
                        // large set: aside, its seconds counted. Both connections are the copy's own.
                        progress::Step syncing({}, progress::kSecondsTaken, progress::Counts::Seconds);
                        progress::runAside(syncing, [&] { rc = sqlite3_backup_step(b, kBackupStepPages); });
                    } else {
                        rc = sqlite3_backup_step(b, kBackupStepPages);
                    }
                    pages.setTotal(sqlite3_backup_pagecount(b));
                    pages.setDone(sqlite3_backup_pagecount(b) - sqlite3_backup_remaining(b));
                } while (rc == SQLITE_OK);
                const int end = sqlite3_backup_finish(b);
                if (rc == SQLITE_DONE) rc = end == SQLITE_OK ? SQLITE_DONE : end;
            } else {
                rc = sqlite3_extended_errcode(dest.get());
            }
            const int systemError = systemErrorOf(dest.get(), rc);
            sqlite3_exec(src, "commit", nullptr, nullptr, nullptr);
            if (rc != SQLITE_DONE) {
                failure = copyFailureText(rc, QString::fromUtf8(sqlite3_errstr(rc)), tmp, systemError);
                writeError = writeErrorOf(rc, systemError);
                // Pages the engine could not read back as pages of a database: the set may be damaged.
                spoiled = (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
            }
            // The set the copy was made from, in its header, where no table of the copy changes
            // for it (0: none said).
            if (failure.isEmpty()) rawScalar(dest.get(), QByteArray("pragma user_version=" + QByteArray::number(setMark)).constData());
            // A single file that opens on its own, without a write-ahead log beside it.
            if (failure.isEmpty() &&
                rawScalar(dest.get(), "pragma journal_mode=delete").compare(QStringLiteral("delete"), Qt::CaseInsensitive) != 0) {
                const int code = sqlite3_extended_errcode(dest.get());
                failure = copyFailureText(code, QString::fromUtf8(sqlite3_errmsg(dest.get())), tmp,
                                          systemErrorOf(dest.get(), code));
                writeError = writeErrorOf(code, systemErrorOf(dest.get(), code));
            }
        }
    }
    if (failure.isEmpty()) {
        if (beforeCopyCheck) beforeCopyCheck(tmp);
        // The check reads the whole copy in one call: aside, its seconds counted. Both connections
        // are this copy's own.
        progress::Step checking({}, progress::kSecondsTaken, progress::Counts::Seconds);
        progress::runAside(checking, [&] {
            RawDb check(tmp, SQLITE_OPEN_READONLY);
            if (!check.get() || rawScalar(check.get(), "pragma quick_check") != QStringLiteral("ok") ||
                rawScalar(check.get(), kSchemaCount) != rawScalar(src, kSchemaCount)) {
                failure = copyCheckFailedText();
                spoiled = true;
            }
        });
    }
    bool damaged = false;
    if (spoiled) {
        // A copy holds the set's pages as they are: one of a damaged set fails its check however
        // often it is made. The set itself is looked at, read only, as a file being checked is,
        // as long as the copy's check took.
        progress::Step looking({}, progress::kSecondsTaken, progress::Counts::Seconds);
        QString report;
        bool unreadable = false;
        progress::runAside(looking, [&] { report = quickCheckFile(source, {}, &unreadable); });
        damaged = !report.isEmpty() && !unreadable;
        if (damaged)
            failure = fileFailureText(SQLITE_CORRUPT, QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT)), source);
        else if (unreadable)
            // Held past the wait, or a read that failed: another copy made now would be judged
            // no better, so the clerk is told how to find out.
            failure = copyCheckNotRunText(source, report);
    }
    if (fault) {
        fault->setDamaged = damaged;
        fault->writeError = damaged ? 0 : writeError;
    }
    if (failure.isEmpty()) {
        QFile::setPermissions(tmp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                       QFileDevice::WriteGroup);
        failure = moveCopyInPlace(tmp, target);
    }
    if (failure.isEmpty()) return true;
    removeSqliteFiles(tmp);
    if (why) *why = failure;
    return false;
}

void SqliteEngine::replaceWith(const QString& source, const std::function<void()>& inside)
{
    if (readOnly_) throw DbError(QStringLiteral("数据库文件 %1 只为读取而打开，不能恢复").arg(path_), path_, SQLITE_READONLY);
    // The writer's turn keeps this program's other writers and every other workstation's out while
    // the pages change; no engine lock of ours is open meanwhile, as the engine's backup requires.
    takeTurn();
    struct End {
        SqliteEngine& e;
        ~End() { e.endTurn(); }
    } end{*this};
    if (inside) inside();
    RawDb from(readOnlyUri(source), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (!from.get()) throw DbError(fileFailureText(from.rc(), from.error(), source, from.systemError()), path_, from.rc());
    // A file written ahead through its log takes only pages of its own size: a source of another
    // size (a backup of an older release) is copied with the log set aside for the time.
    const bool otherPageSize = rawScalar(db_, "pragma page_size") != rawScalar(from.get(), "pragma page_size");
    if (otherPageSize) execScript(QStringLiteral("PRAGMA journal_mode=DELETE"));
    struct Log {
        SqliteEngine& e;
        bool back;
        ~Log()
        {
            if (back) sqlite3_exec(e.db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        }
    } log{*this, otherPageSize};
    sqlite3_backup* b = sqlite3_backup_init(db_, "main", from.get(), "main");
    if (!b) raise(sqlite3_extended_errcode(db_));
    // The old pages are written over as they are, never read as tables: damage in them stops
    // nothing.
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(b, kBackupStepPages);
    } while (rc == SQLITE_OK);
    const int finished = sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE) rc = finished;
    if (rc != SQLITE_DONE && rc != SQLITE_OK) raise(rc);
}

QString moveCopyInPlace(const QString& copy, const QString& target)
{
    // Replaces an earlier copy of the same name only now that the new one is good.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return fileNotReplacedText(target);
    if (!QFile::rename(copy, target)) return copyNotMovedText(target);
    return {};
}

}  // namespace jxc::db::detail

namespace jxc::db {

void setBeforeCopyCheck(std::function<void(const QString& copy)> hook) { detail::beforeCopyCheck = std::move(hook); }

}  // namespace jxc::db
