#include "platform/db/pgengine.h"

#include "platform/db/dberror.h"
#include "platform/db/failure.h"
#include "platform/db/pgconnect.h"

#include <QHash>

#include <libpq-fe.h>

#include <poll.h>
#include <sys/socket.h>

#include <charconv>
#include <chrono>
#include <cstring>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace jxc::db::detail {

namespace {

// Type ids of the server's built-in types that the values are read by.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700;

// Every write transaction takes this transaction-level lock first: the writers of one database
// (advisory locks belong to a database) follow one another, as BEGIN IMMEDIATE makes them on
// SQLite. Readers take no lock and never wait. A writer that finds the lock free takes it in the BEGIN's round trip; one that finds it taken
// waits for it as a long step (see waitForWriterTurn).
constexpr int kWriterLock = 727401;
constexpr const char* kBeginWrite = "BEGIN; SELECT pg_try_advisory_xact_lock(727401)";

// The class of the session-level locks a connection holds for as long as it lives (tryHold); the
// two-number keys of the server are apart from the one-number key of the writer lock.
constexpr int kHoldClass = 727403;

// A workstation that stops answering inside a transaction (frozen, asleep, its network gone)
// keeps the writer lock of its set, and every other workstation would wait for it. The server
// ends such a session after 30 s, which no command comes near (between two of its statements a
// command spends milliseconds), and the transaction is rolled back whole. A writer waits for the
// lock a little longer than that, so that a dead holder alone never makes it fail.
constexpr int kIdleInTransactionSeconds = 30;
// How long a connection keeps its prepared statements, and so their plans (see revive()). A new
// set's ledger grows by hundreds of rows a second while several workstations audit, and plans
// made on the nearly empty table read it whole: the first audits ran at half speed for as long as
// they were kept (10 s). Preparing the statements again costs a round trip each every few seconds.
constexpr int kPlanLifetimeSeconds = 3;
// Inside one command a table may grow from a page to tens of thousands of rows (an import, a
// recompute, a stock take's lines), and a plan made on its first page reads it whole for every
// row after: a 40,000-row goods import ran 20 times slower by its end. The statements are prepared
// afresh each time the command has run twice as many statements as when they were last prepared
// (after 1,000, 2,000, 4,000 ...), so no plan serves a table that has more than doubled since it
// was made, at the cost of a dozen preparations in the longest command. Short commands (an audit,
// a save) never come near the first.
constexpr qint64 kReplanFirst = 1000;

// Keepalives on both ends find a peer that is gone without a word (power, cable) within about
// 30 s: after 10 s of silence, 4 probes 5 s apart; data left unacknowledged gives up after 30 s.
// Over a local socket they do not apply, and nothing is lost there.
constexpr const char* kServerKeepalives =
    "SET tcp_keepalives_idle=10; SET tcp_keepalives_interval=5; SET tcp_keepalives_count=4;";

// A batch of writes is sent in one go and its results read at the end; a few thousand results
// fit the socket buffers, so neither side waits on the other.
constexpr int kBatchLimit = 2000;

// What each new database gets before its tables: case-insensitive text for every text column,
// the numbering's IsNumeric, and round(real, digits), which the server only has for exact numbers.
constexpr const char* kDatabaseSetup =
    "CREATE EXTENSION IF NOT EXISTS citext;"
    "CREATE OR REPLACE FUNCTION isnumeric(v text) RETURNS boolean LANGUAGE sql IMMUTABLE AS "
    "$$ SELECT coalesce(v ~ '^\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eEdD][+-]?[0-9]+)?\\s*$', false) $$;"
    "CREATE OR REPLACE FUNCTION isnumeric(v double precision) RETURNS boolean LANGUAGE sql IMMUTABLE AS "
    "$$ SELECT v IS NOT NULL $$;"
    "CREATE OR REPLACE FUNCTION round(v double precision, d integer) RETURNS double precision LANGUAGE sql "
    "IMMUTABLE AS $$ SELECT round(v::numeric, d)::double precision $$;";

// The '?' placeholders as $1, $2, ...; text in quotes, quoted names and comments stay as they are.
QByteArray numberPlaceholders(const QByteArray& sql, int* count)
{
    QByteArray out;
    out.reserve(sql.size() + 16);
    int n = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const char ch = sql[i];
        if (ch == '\'' || ch == '"') {
            const qsizetype end = sql.indexOf(ch, i + 1);
            const qsizetype stop = end < 0 ? sql.size() - 1 : end;
            out += sql.mid(i, stop - i + 1);
            i = stop;
        } else if (ch == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const qsizetype end = sql.indexOf('\n', i);
            const qsizetype stop = end < 0 ? sql.size() - 1 : end;
            out += sql.mid(i, stop - i + 1);
            i = stop;
        } else if (ch == '?') {
            out += '$' + QByteArray::number(++n);
        } else {
            out += ch;
        }
    }
    *count = n;
    return out;
}

bool isDdl(const QByteArray& sql)
{
    const QByteArray head = sql.trimmed().left(6).toLower();
    return head.startsWith("create") || head.startsWith("alter") || head.startsWith("drop");
}

class PgEngine;

class PgCursor : public Cursor {
public:
    PgCursor(PgEngine& e, const QString& sql);
    ~PgCursor() override;

    int parameterCount() const override { return params_; }
    void bindNull(int i) override { set(i, 0, QByteArray(), true); }
    void bindReal(int i, double v) override { set(i, kFloat8, QByteArray::number(v, 'g', 17), false); }
    void bindInteger(int i, qint64 v) override { set(i, kInt8, QByteArray::number(v), false); }
    // Text goes untyped, so the server reads it as the type its place asks for (a case-insensitive
    // text beside a text column, a number beside a number), as SQLite's column affinity does.
    void bindText(int i, const QByteArray& t) override { set(i, 0, t, false); }
    void bindBlob(int i, const QByteArray& b) override { set(i, kBytea, b, false, 1); }
    void clearBindings() override
    {
        for (int i = 1; i <= params_; ++i) bindNull(i);
    }

    bool started() const override { return started_; }
    bool step() override;
    void reset() override;
    void runBatched() override;
    // Outside a transaction nothing else would send it: it runs at its first step.
    bool sendsAhead() const override;
    void send() override;
    // The result of a read sent ahead, as the batch it went with is read.
    void deliver(PGresult* r)
    {
        clearResult();
        res_ = r;
        row_ = -1;
        awaited_ = false;
    }
    int changes() const override { return changes_; }

    int columnCount() const override;
    ColumnOrigin column(int col) override;
    bool isNull(int col) const override { return !res_ || PQgetisnull(res_, row_, col); }
    double real(int col, bool* null) const override;
    qint64 integer(int col) const override;
    const char* utf8(int col, int* size) const override
    {
        if (!res_) {
            *size = 0;
            return "";
        }
        *size = PQgetlength(res_, row_, col);
        return PQgetvalue(res_, row_, col);
    }
    QVariant value(int col) const override;

private:
    void set(int i, Oid type, const QByteArray& v, bool null, int format = 0)
    {
        if (i < 1 || i > params_) return;
        const size_t k = static_cast<size_t>(i - 1);
        types_[k] = type;
        values_[k] = v;
        nulls_[k] = null;
        formats_[k] = format;
    }
    QByteArray signature() const;
    // The statement's name on the server (prepared now when this connection has not yet) and the
    // bound values as libpq takes them, pointing into values_.
    struct Call {
        QByteArray name;
        std::vector<const char*> values;
        std::vector<int> lengths;
    };
    Call prepareCall();
    void execute();
    void clearResult()
    {
        if (res_) PQclear(res_);
        res_ = nullptr;
    }

    PgEngine& e_;
    QString sql_;
    QByteArray text_;
    int params_ = 0;
    std::vector<Oid> types_;
    std::vector<QByteArray> values_;
    std::vector<char> nulls_;
    std::vector<int> formats_;
    PGresult* res_ = nullptr;
    int row_ = -1;
    int changes_ = 0;
    bool started_ = false;
    bool awaited_ = false;  // sent ahead, its result not read yet
};

class PgEngine : public Engine {
public:
    PgEngine(PGconn* conn, const ServerConfig& server, const QString& database)
        : conn_(conn), server_(server), database_(database), display_(pgDisplayName(server, database)),
          host_(QStringLiteral("%1:%2").arg(server.host).arg(server.port))
    {
    }
    ~PgEngine() override { PQfinish(conn_); }

    PGconn* conn() const { return conn_; }
    void countTrip() { ++trips_; }
    qint64 roundTrips() const override { return trips_; }

    // What every session of the program gets once connected.
    void setUp()
    {
        // Notices (an "if not exists" that found the thing) are not for the user.
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
        // Nothing sent blocks: every wait for the server is one that shows itself and ends (see
        // awaitAnswer), also the wait for a server that takes nothing more in.
        PQsetnonblocking(conn_, 1);
        QByteArray set = "SET lock_timeout='" + QByteArray::number(serverWaits().writer.count()) +
                         "ms'; SET idle_in_transaction_session_timeout='" + QByteArray::number(kIdleInTransactionSeconds) +
                         "s'; " + kServerKeepalives;
        if (PQserverVersion(conn_) >= 120000) set += " SET tcp_user_timeout=30000;";
        // Texts read as SQLite reads them, whatever the server's own default: the LIKE patterns'
        // escape sign '\' is one backslash, not the start of an escape.
        set += " SET standard_conforming_strings=on;";
        PQclear(simple(set));
    }

    [[noreturn]] void fail(const PGresult* res, const QString& sql) const
    {
        const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
        QByteArray code = state ? QByteArray(state) : QByteArray();
        if (code.isEmpty()) code = drainState_;
        QString msg = QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(conn_)).trimmed();
        if (msg.isEmpty()) msg = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        const bool lost = PQstatus(conn_) == CONNECTION_BAD || code.startsWith("08") || code.startsWith("57P");
        // The server's own word for it is often lost with the connection (the reset that answers
        // a frozen workstation's next statement drops it): a session that was lost after sitting
        // in its transaction for the limit was ended by the server for that.
        const bool idleTooLong =
            inTx_ && std::chrono::steady_clock::now() - lastAnswer_ >= std::chrono::seconds(kIdleInTransactionSeconds);
        if (code == "25P03" || (lost && idleTooLong)) {
            // The server has rolled the transaction back before it ended the session.
            throw DbError(QStringLiteral("本工作站停顿超过 %1 秒，数据库服务器 %2 已结束它的连接：刚才的操作没有保存，"
                                         "已全部撤销，请重新操作。")
                              .arg(kIdleInTransactionSeconds)
                              .arg(host_),
                          display_, kServerSessionEnded, sql);
        }
        if (lost) {
            if (committing_) {
                throw DbError(QStringLiteral("提交时与数据库服务器 %1 的连接断开，不能确定刚才的操作是否已保存，请查看后再继续"
                                             "（%2）")
                                  .arg(host_, msg),
                              display_, kServerConnectionLost, sql);
            }
            if (inTx_) {
                throw DbError(QStringLiteral("与数据库服务器 %1 的连接已断开：刚才的操作没有保存，已全部撤销，请重新操作"
                                             "（%2）")
                                  .arg(host_, msg),
                              display_, kServerConnectionLost, sql);
            }
            throw DbError(QStringLiteral("与数据库服务器 %1 的连接已断开，请重新操作（%2）").arg(host_, msg), display_,
                          kServerConnectionLost, sql);
        }
        refuse(code, msg, sql);
    }
    // A statement the server refused, the session still there: in the program's words, the
    // server's after them.
    [[noreturn]] void refuse(const QByteArray& state, const QString& msg, const QString& sql) const
    {
        if (state == "55P03" || state == "40001" || state == "40P01")
            throw DbError(busyText(msg), display_, kServerBusy, sql);
        throw DbError(serverFailureText(state, msg, host_), display_, serverFailureCode(state), sql);
    }

    // A session the server ended is replaced by a new one before the next command, never in the
    // middle of one: what a transaction wrote before the loss is gone, and going on without it
    // would commit half a command.
    void revive() override
    {
        if (inTx_ || pipelined_) return;
        if (PQstatus(conn_) == CONNECTION_OK && !abandoned_) {
            // A session ended while this workstation sat idle (a restart of the server, an
            // administrator) has left its farewell unread on the socket: nothing was lost, and
            // the command about to start goes to a new session without a word. The server's last
            // word and the end of the connection may come apart: read until nothing more is there.
            for (;;) {
                pollfd p{PQsocket(conn_), POLLIN, 0};
                if (p.fd < 0 || ::poll(&p, 1, 0) <= 0) break;
                if (!PQconsumeInput(conn_) || PQstatus(conn_) != CONNECTION_OK) break;
            }
        }
        if (PQstatus(conn_) == CONNECTION_OK && !abandoned_) {
            if (!names_.empty() &&
                std::chrono::steady_clock::now() - preparedSince_ >= std::chrono::seconds(kPlanLifetimeSeconds)) {
                // The server keeps the plan a statement got in its first runs; on a new set those
                // ran on nearly empty tables, and the plan then reads whole tables once they have
                // grown (an audit slowed to a tenth within a few thousand audits). Statements
                // prepared afresh are planned for the tables as they are now.
                forgetStatements();
            }
            return;
        }
        PGconn* fresh = connectOrThrow(server_, database_);
        PQfinish(conn_);
        conn_ = fresh;
        abandoned_ = false;
        names_.clear();  // the statements prepared went with the session
        preparedSince_ = std::chrono::steady_clock::now();
        inserted_ = false;
        queued_ = 0;
        drainState_.clear();
        setUp();
        // The holds went with the session too; each is taken again when nobody took it meanwhile.
        const std::set<qint64> held = std::move(holds_);
        holds_.clear();
        for (const qint64 key : held) tryHold(key);
    }

    bool tryHold(qint64 key) override
    {
        if (holds_.count(key)) return true;
        PGresult* r = simple("SELECT pg_try_advisory_lock(" + QByteArray::number(kHoldClass) + ", " +
                             QByteArray::number(static_cast<qint32>(key)) + ")");
        const bool got = PQntuples(r) == 1 && QByteArray(PQgetvalue(r, 0, 0)) == "t";
        PQclear(r);
        if (got) holds_.insert(key);
        return got;
    }
    void releaseHold(qint64 key) override
    {
        if (!holds_.erase(key) || PQstatus(conn_) != CONNECTION_OK) return;
        PQclear(simple("SELECT pg_advisory_unlock(" + QByteArray::number(kHoldClass) + ", " +
                       QByteArray::number(static_cast<qint32>(key)) + ")"));
    }

    OtherUsers otherUsers() override
    {
        // The client sessions on this database other than this one, and the holds among their
        // locks (two-number advisory locks of the hold class).
        PGresult* r = simple(
            "SELECT (SELECT count(*) FROM pg_stat_activity WHERE datname=current_database() AND pid<>pg_backend_pid() "
            "AND backend_type='client backend'), "
            "(SELECT string_agg(l.objid::text, ',' ORDER BY l.objid) FROM pg_locks l JOIN pg_database d ON d.oid=l.database "
            "WHERE d.datname=current_database() AND l.locktype='advisory' AND l.objsubid=2 AND l.granted AND l.classid=" +
            QByteArray::number(kHoldClass) +
            " AND l.pid<>pg_backend_pid()), "
            "EXISTS (SELECT 1 FROM pg_locks l JOIN pg_database d ON d.oid=l.database WHERE d.datname=current_database() "
            "AND l.locktype='advisory' AND l.objsubid=1 AND l.granted AND l.objid=" +
            QByteArray::number(kWriterLock) + " AND l.pid<>pg_backend_pid())");
        OtherUsers out;
        out.connected = QByteArray(PQgetvalue(r, 0, 0)).toLongLong() > 0;
        for (const QByteArray& key : QByteArray(PQgetvalue(r, 0, 1)).split(','))
            if (!key.isEmpty()) out.holds.push_back(key.toLongLong());
        out.writing = QByteArray(PQgetvalue(r, 0, 2)) == "t";
        PQclear(r);
        return out;
    }

    // Runs a statement without parameters and returns its result; throws on an error.
    PGresult* simple(const QByteArray& sql)
    {
        flush();
        ++trips_;
        PGresult* r = exec(sql);
        check(r, QString::fromUtf8(sql));
        return r;
    }
    // Sends a statement without parameters and waits for its answer, as PQexec does; unchecked.
    PGresult* exec(const QByteArray& sql, ServerWait* wait = nullptr)
    {
        if (PQsendQuery(conn_, sql.constData()) != 1) return nullptr;
        return answer(QString::fromUtf8(sql), wait);
    }
    // exec() for a statement whose failure the caller passes over (a rollback after a failure,
    // an unlock): a server that gives no answer is given up all the same, without a word here.
    void execQuietly(const QByteArray& sql)
    {
        try {
            PQclear(exec(sql));
        } catch (const DbError&) {
        }
    }
    // The answer to what was just sent, as PQexec returns it: the last result, or the first
    // error; nullptr when the connection broke before any came (its message says why). The wait
    // is `wait`, or one for an answer. Past its limit the connection is given up.
    PGresult* answer(const QString& sql, ServerWait* wait = nullptr)
    {
        std::optional<ServerWait> own;
        if (!wait) wait = &own.emplace(ServerWait::Kind::Answer, host_);
        PGresult* kept = nullptr;
        for (;;) {
            if (!awaitAnswer(conn_, *wait)) {
                if (kept) PQclear(kept);
                giveUp(sql, wait->limitSeconds());
            }
            PGresult* r = PQgetResult(conn_);
            if (!r) break;
            if (kept && PQresultStatus(kept) == PGRES_FATAL_ERROR) {
                PQclear(r);
                continue;
            }
            if (kept) PQclear(kept);
            kept = r;
        }
        return kept;
    }
    // A server that gave no answer within the limit (stopped, its machine hanging, the network
    // between cut in a way no keepalive sees): the connection is closed on this side, so that the
    // server rolls the transaction back whenever it goes on, and the command is said as one whose
    // connection was lost. The next command connects afresh.
    [[noreturn]] void giveUp(const QString& sql, int seconds)
    {
        const SilentDuring when = committing_ ? SilentDuring::Commit : inTx_ ? SilentDuring::Transaction : SilentDuring::Idle;
        if (const int fd = PQsocket(conn_); fd >= 0) ::shutdown(fd, SHUT_RDWR);
        PQconsumeInput(conn_);
        abandoned_ = true;
        pipelined_ = false;
        queued_ = 0;
        for (PgCursor* reader : readers_)
            if (reader) reader->deliver(nullptr);
        readers_.clear();
        throw DbError(serverSilentText(host_, seconds, when), display_, kServerConnectionLost, sql);
    }
    // A catalogue question with one text value ($1), checked like any statement; `what` names it
    // in an error.
    PGresult* withOneValue(const char* sql, const QByteArray& value, const QString& what)
    {
        const char* values[1] = {value.constData()};
        flush();
        ++trips_;
        PGresult* r = PQsendQueryParams(conn_, sql, 1, nullptr, values, nullptr, nullptr, 0) == 1 ? answer(what) : nullptr;
        check(r, what);
        return r;
    }
    void check(PGresult* r, const QString& sql)
    {
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY) {
            lastAnswer_ = std::chrono::steady_clock::now();
            return;
        }
        struct Clear {
            PGresult* r;
            ~Clear() { PQclear(r); }
        } guard{r};
        fail(r, sql);
    }

    // The name of the server-side statement for this text and these parameter types, prepared
    // on first use.
    QByteArray statement(const QByteArray& text, const QByteArray& sig, int n, const Oid* types, const QString& sql)
    {
        if (QByteArray known = preparedName(text, sig); !known.isEmpty()) return known;
        QByteArray key = sig;
        key += '\0';
        key += text;
        if (names_.size() >= 4000) forgetStatements();
        const QByteArray name = "j" + QByteArray::number(++statementNo_);
        ++trips_;
        PGresult* r = PQsendPrepare(conn_, name.constData(), text.constData(), n, types) == 1 ? answer(sql) : nullptr;
        check(r, sql);
        PQclear(r);
        names_.emplace(key, name);
        return name;
    }
    void forgetStatements()
    {
        preparedSince_ = std::chrono::steady_clock::now();
        if (names_.empty()) return;
        names_.clear();
        PQclear(simple("DEALLOCATE ALL"));
    }
    void afterStatement(const QByteArray& text)
    {
        // A changed table changes what a prepared "select *" returns: prepare afresh.
        if (isDdl(text)) forgetStatements();
        if (text.trimmed().left(6).compare("insert", Qt::CaseInsensitive) == 0) inserted_ = true;
    }

    // Batched writes: queued in pipeline mode, sent and read back in one go.
    void queue(const QByteArray& name, int n, const char* const* values, const int* lengths, const int* formats,
               const QString& sql, PgCursor* reader = nullptr)
    {
        if (!pipelined_) {
            if (PQenterPipelineMode(conn_) != 1) fail(nullptr, sql);
            pipelined_ = true;
            batchError_.clear();
            batchSql_.clear();
        }
        if (PQsendQueryPrepared(conn_, name.constData(), n, values, lengths, formats, 0) != 1) {
            const QString msg = QString::fromUtf8(PQerrorMessage(conn_));
            flushQuietly();
            if (PQstatus(conn_) == CONNECTION_BAD) fail(nullptr, sql);
            refuse({}, msg, sql);
        }
        if (batchSql_.isEmpty()) batchSql_ = sql;
        readers_.push_back(reader);
        if (++queued_ >= kBatchLimit) flush();
    }
    // A read sent ahead whose cursor goes away before the batch is read: its result is dropped.
    void forgetReader(const PgCursor* reader)
    {
        for (PgCursor*& r : readers_)
            if (r == reader) r = nullptr;
    }
    // Sends what is queued and reads its results; the first error is thrown.
    void flush()
    {
        if (!pipelined_) return;
        QString error = drain();
        if (!error.isEmpty()) {
            if (PQstatus(conn_) == CONNECTION_BAD) fail(nullptr, batchSql_);
            refuse(drainState_, error, batchSql_);
        }
    }
    // flush() for a command already failing or ending: nothing is thrown.
    void flushQuietly()
    {
        if (!pipelined_) return;
        try {
            drain();
        } catch (const DbError&) {
            // A server given up on: the connection is closed and the batch gone with it.
        }
    }
    // Reads every queued result; `last` (when given) keeps the result of the last query sent.
    QString drain(PGresult** last = nullptr)
    {
        QString error;
        drainState_.clear();
        ++trips_;
        PQpipelineSync(conn_);
        ServerWait wait(ServerWait::Kind::Answer, host_);
        size_t query = 0;  // whose results are being read, in the order sent
        for (;;) {
            if (!awaitAnswer(conn_, wait)) {
                if (last && *last) {
                    PQclear(*last);
                    *last = nullptr;
                }
                giveUp(batchSql_, wait.limitSeconds());
            }
            PGresult* r = PQgetResult(conn_);
            if (!r) {
                // The end of one query's results; on a lost connection no more come.
                if (PQstatus(conn_) == CONNECTION_BAD) {
                    if (error.isEmpty()) error = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
                    break;
                }
                ++query;
                continue;
            }
            const ExecStatusType st = PQresultStatus(r);
            if (st == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            if ((st == PGRES_FATAL_ERROR || st == PGRES_PIPELINE_ABORTED) && error.isEmpty()) {
                const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
                drainState_ = state ? QByteArray(state) : QByteArray();
                error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
                if (error.isEmpty()) error = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
            }
            if (query < readers_.size() && readers_[query]) {
                readers_[query]->deliver(r);
                readers_[query] = nullptr;  // a query's further results (none for a read) are not its
            } else if (last) {
                if (*last) PQclear(*last);
                *last = r;
            } else {
                PQclear(r);
            }
        }
        PQexitPipelineMode(conn_);
        pipelined_ = false;
        queued_ = 0;
        // A reader whose result never came (a lost connection) reads no rows.
        for (PgCursor* reader : readers_)
            if (reader) reader->deliver(nullptr);
        readers_.clear();
        if (error.isEmpty()) lastAnswer_ = std::chrono::steady_clock::now();
        return error;
    }

    bool pipelined() const { return pipelined_; }

    // COMMIT sent with the writes still queued: the transaction's last writes cost no round trip
    // of their own. When one of them fails the server skips the COMMIT and the transaction stays
    // open in error, to be rolled back as any failed command's is.
    PGresult* commitWithQueued()
    {
        if (PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) != 1) {
            flush();
            return simple("COMMIT");
        }
        PGresult* r = nullptr;
        const QString error = drain(&r);
        if (error.isEmpty() && r) {
            check(r, QStringLiteral("COMMIT"));
            return r;
        }
        if (r && PQresultStatus(r) == PGRES_FATAL_ERROR) {
            check(r, QStringLiteral("COMMIT"));  // the COMMIT itself was refused
            return r;
        }
        if (r) PQclear(r);
        if (PQstatus(conn_) == CONNECTION_BAD || error.isEmpty()) fail(nullptr, batchSql_);
        refuse(drainState_, error, batchSql_);
    }

    // A statement that reads (or whose outcome is read) while writes are queued: it goes with
    // them, so the writes cost no round trip of their own. An error of a queued write is thrown
    // as flush() throws it; the statement's own as every statement's.
    PGresult* sendWithQueued(const QByteArray& name, int n, const char* const* values, const int* lengths,
                             const int* formats, const QString& sql)
    {
        if (PQsendQueryPrepared(conn_, name.constData(), n, values, lengths, formats, 0) != 1) {
            const QString msg = QString::fromUtf8(PQerrorMessage(conn_));
            flushQuietly();
            if (PQstatus(conn_) == CONNECTION_BAD) fail(nullptr, sql);
            refuse({}, msg, sql);
        }
        PGresult* r = nullptr;
        const QString error = drain(&r);
        if (error.isEmpty()) return r;
        // The statement itself failed when it is the one refused; otherwise a write before it.
        if (r && PQresultStatus(r) == PGRES_FATAL_ERROR) {
            check(r, sql);
            return r;
        }
        if (r) PQclear(r);
        if (PQstatus(conn_) == CONNECTION_BAD) fail(nullptr, sql);
        refuse(drainState_, error, batchSql_);
    }

    // The name of the statement when it is prepared already; empty when it must be prepared.
    QByteArray preparedName(const QByteArray& text, const QByteArray& sig) const
    {
        QByteArray key = sig;
        key += '\0';
        key += text;
        auto it = names_.find(key);
        return it == names_.end() ? QByteArray() : it->second;
    }

    std::unique_ptr<Cursor> prepare(const QString& sql) override { return std::make_unique<PgCursor>(*this, sql); }

    int execScript(const QString& sql) override
    {
        const QByteArray text = sql.toUtf8();
        PGresult* r = simple(text);
        const int n = QByteArray(PQcmdTuples(r)).toInt();
        PQclear(r);
        afterStatement(text);
        return n;
    }

    qint64 lastInsertId() override
    {
        if (!inserted_) return 0;
        flush();
        const bool inTx = PQtransactionStatus(conn_) == PQTRANS_INTRANS;
        // lastval() fails when no identity was drawn yet; inside a transaction that failure must
        // not end the transaction.
        if (inTx) PQclear(simple("SAVEPOINT jxc_lastid"));
        ++trips_;
        PGresult* r = exec("SELECT lastval()");
        qint64 id = 0;
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) id = QByteArray(PQgetvalue(r, 0, 0)).toLongLong();
        PQclear(r);
        if (inTx) PQclear(simple(id ? "RELEASE jxc_lastid" : "ROLLBACK TO jxc_lastid; RELEASE jxc_lastid"));
        return id;
    }

    void begin() override
    {
        inTx_ = true;
        txRuns_ = 0;
        replanAt_ = kReplanFirst;
        try {
            PGresult* r = simple(kBeginWrite);
            const bool got = PQntuples(r) == 1 && QByteArray(PQgetvalue(r, 0, 0)) == "t";
            PQclear(r);
            if (!got) waitForWriterTurn();
        } catch (const DbError&) {
            // The writer lock not had in time: the transaction just begun must not stay open, or
            // the next command would find it aborted.
            inTx_ = false;
            if (PQstatus(conn_) == CONNECTION_OK && !abandoned_) {
                ++trips_;
                execQuietly("ROLLBACK");
            }
            throw;
        }
    }
    // Another workstation's command holds the set (an import, a settlement, a restore): this one
    // waits its turn as a long step, the busy cursor at once and a window counting the seconds,
    // until the server's limit on a lock wait refuses it as busy.
    void waitForWriterTurn()
    {
        ServerWait wait(ServerWait::Kind::Writer, host_);
        const QByteArray sql = "SET LOCAL lock_timeout='" + QByteArray::number(serverWaits().writer.count()) +
                               "ms'; SELECT pg_advisory_xact_lock(" + QByteArray::number(kWriterLock) + ")";
        ++trips_;
        PGresult* r = exec(sql, &wait);
        check(r, QString::fromUtf8(sql));
        PQclear(r);
    }
    void commit() override
    {
        struct Committing {
            PgEngine& e;
            ~Committing()
            {
                e.committing_ = false;
                e.inTx_ = false;
            }
        } ending{*this};
        committing_ = true;
        PGresult* r = pipelined_ ? commitWithQueued() : simple("COMMIT");
        // A transaction that failed earlier ends in a rollback, which COMMIT reports as such.
        const bool rolledBack = QByteArray(PQcmdStatus(r)) == "ROLLBACK";
        PQclear(r);
        if (rolledBack) throw DbError(QStringLiteral("事务已被数据库服务器回滚，操作未保存"), display_);
    }
    void rollback() override
    {
        inTx_ = false;
        flushQuietly();
        if (abandoned_) return;
        ++trips_;
        execQuietly("ROLLBACK");
    }
    bool inTransaction() override
    {
        flushQuietly();
        if (abandoned_) {
            // Given up on: the server rolls back whatever the transaction held.
            inTx_ = false;
            return false;
        }
        const PGTransactionStatusType st = PQtransactionStatus(conn_);
        const bool open = st == PQTRANS_INTRANS || st == PQTRANS_INERROR;
        // A lost session took its transaction with it.
        if (!open && PQstatus(conn_) == CONNECTION_BAD) inTx_ = false;
        return open;
    }

    bool tableExists(const QString& table) override
    {
        return any("SELECT 1 FROM pg_tables WHERE schemaname=current_schema() AND tablename=lower($1)", {table});
    }
    bool columnExists(const QString& table, const QString& column) override
    {
        // The catalogue itself: the information_schema view takes milliseconds to plan, and the
        // upgrade probes columns by the thousand.
        return any("SELECT 1 FROM pg_attribute a JOIN pg_class c ON c.oid=a.attrelid "
                   "WHERE c.relnamespace=current_schema()::regnamespace AND c.relname=lower($1) "
                   "AND a.attname=lower($2) AND a.attnum>0 AND NOT a.attisdropped",
                   {table, column});
    }
    QStringList tables() override
    {
        PGresult* r = simple("SELECT tablename FROM pg_tables WHERE schemaname=current_schema() ORDER BY tablename");
        QStringList out;
        for (int i = 0; i < PQntuples(r); ++i) out << QString::fromUtf8(PQgetvalue(r, i, 0));
        PQclear(r);
        return out;
    }
    QString columnDecl(ColumnType type) const override
    {
        switch (type) {
        // Identity values come from a sequence, which never hands out a number twice.
        case ColumnType::Id: return QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        case ColumnType::Real: return QStringLiteral("double precision");
        case ColumnType::Integer: return QStringLiteral("integer");
        case ColumnType::Text: break;
        }
        // No width: SQLite never enforced the widths of the schema, and the server must not start to.
        return QStringLiteral("citext");
    }
    std::vector<std::pair<QString, ColumnType>> columns(const QString& table) override
    {
        std::vector<std::pair<QString, ColumnType>> out;
        // The catalogue itself: the information schema's view of it costs ten times as much, and
        // a copy or a checksum asks once per table.
        PGresult* r = withOneValue("SELECT a.attname, t.typname, a.attidentity<>'' FROM pg_attribute a "
                                   "JOIN pg_type t ON t.oid=a.atttypid JOIN pg_class c ON c.oid=a.attrelid "
                                   "WHERE c.relnamespace=current_schema()::regnamespace AND c.relname=$1 "
                                   "AND c.relkind='r' AND a.attnum>0 AND NOT a.attisdropped ORDER BY a.attnum",
                                   table.toLower().toUtf8(), QStringLiteral("pg_attribute"));
        for (int i = 0; i < PQntuples(r); ++i) {
            const QByteArray udt = PQgetvalue(r, i, 1);
            ColumnType type = ColumnType::Text;
            if (QByteArray(PQgetvalue(r, i, 2)) == "t") type = ColumnType::Id;
            else if (udt.startsWith("int")) type = ColumnType::Integer;
            else if (udt.startsWith("float") || udt == "numeric") type = ColumnType::Real;
            out.emplace_back(QString::fromUtf8(PQgetvalue(r, i, 0)), type);
        }
        PQclear(r);
        return out;
    }
    std::vector<std::pair<QString, QString>> indexes(const QString& table) override
    {
        std::vector<std::pair<QString, QString>> out;
        PGresult* r = withOneValue("SELECT i.relname, pg_get_indexdef(x.indexrelid) FROM pg_index x "
                                   "JOIN pg_class i ON i.oid=x.indexrelid JOIN pg_class c ON c.oid=x.indrelid "
                                   "JOIN pg_namespace n ON n.oid=c.relnamespace WHERE n.nspname=current_schema() "
                                   "AND c.relname=$1 AND NOT x.indisprimary ORDER BY i.relname",
                                   table.toLower().toUtf8(), QStringLiteral("pg_index"));
        for (int i = 0; i < PQntuples(r); ++i) {
            // "CREATE INDEX name ON public.t USING btree (a, b)": the column list in the last brackets.
            const QString def = QString::fromUtf8(PQgetvalue(r, i, 1));
            const qsizetype open = def.lastIndexOf(QLatin1Char('('));
            const qsizetype close = def.lastIndexOf(QLatin1Char(')'));
            if (open < 0 || close < open) continue;
            out.emplace_back(QString::fromUtf8(PQgetvalue(r, i, 0)), def.mid(open + 1, close - open - 1));
        }
        PQclear(r);
        return out;
    }
    qint64 lastId(const QString& table) override
    {
        const QByteArray seq = identitySequence(table);
        if (seq.isEmpty()) return 0;
        PGresult* r = simple("SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM " + seq);
        const qint64 id = PQntuples(r) ? QByteArray(PQgetvalue(r, 0, 0)).toLongLong() : 0;
        PQclear(r);
        return id;
    }
    void setLastId(const QString& table, qint64 id) override
    {
        const QByteArray seq = identitySequence(table);
        if (seq.isEmpty()) return;
        const QByteArray sql = id > 0 ? "SELECT setval('" + seq + "', " + QByteArray::number(id) + ", true)"
                                      : "SELECT setval('" + seq + "', 1, false)";
        PQclear(simple(sql));
    }
    QString integrityCheck() override
    {
        // The server keeps its files consistent itself; what can be asked is that it answers.
        PQclear(simple("SELECT 1"));
        return QStringLiteral("ok");
    }
    void refreshStatistics(const QStringList& tables) override
    {
        QStringList names;
        for (const QString& t : tables) names << quoteIdent(t.toLower());
        PQclear(simple(("ANALYZE " + names.join(QStringLiteral(", "))).toUtf8()));
    }
    QString displayName() const override { return display_; }
    EngineKind kind() const override { return EngineKind::PostgreSQL; }

    // The table and column names of a result column's origin, looked up once per column.
    std::pair<QString, QString> origin(Oid table, int column)
    {
        const quint64 key = (quint64(table) << 16) | quint64(column & 0xffff);
        auto it = origins_.find(key);
        if (it != origins_.end()) return it->second;
        const QByteArray sql = "SELECT c.relname, a.attname FROM pg_class c JOIN pg_attribute a ON a.attrelid=c.oid "
                               "WHERE c.oid=" + QByteArray::number(table) + " AND a.attnum=" + QByteArray::number(column);
        PGresult* r = simple(sql);
        std::pair<QString, QString> o;
        if (PQntuples(r) == 1) o = {QString::fromUtf8(PQgetvalue(r, 0, 0)), QString::fromUtf8(PQgetvalue(r, 0, 1))};
        PQclear(r);
        origins_.emplace(key, o);
        return o;
    }

private:
    // The sequence behind a table's id column, "" when it has none.
    QByteArray identitySequence(const QString& table)
    {
        // The function reads its argument as a (possibly qualified) name: quoted, any table's is one.
        PGresult* r = withOneValue("SELECT coalesce(pg_get_serial_sequence($1, 'id'), '')",
                                   quoteIdent(table.toLower()).toUtf8(), QStringLiteral("pg_get_serial_sequence"));
        const QByteArray seq = PQntuples(r) ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
        PQclear(r);
        return seq;
    }

    bool any(const char* sql, const QStringList& args)
    {
        flush();
        std::vector<QByteArray> values;
        std::vector<const char*> ptrs;
        for (const QString& a : args) values.push_back(a.toUtf8());
        for (const QByteArray& v : values) ptrs.push_back(v.constData());
        ++trips_;
        PGresult* r = PQsendQueryParams(conn_, sql, static_cast<int>(ptrs.size()), nullptr, ptrs.data(), nullptr, nullptr, 0) == 1
                          ? answer(QString::fromUtf8(sql))
                          : nullptr;
        check(r, QString::fromUtf8(sql));
        const bool found = PQntuples(r) > 0;
        PQclear(r);
        return found;
    }

    PGconn* conn_;
    ServerConfig server_;
    QString database_;
    QString display_;
    QString host_;
    std::set<qint64> holds_;
    QByteArray drainState_;  // the SQLSTATE of the first error of the last batch read
    bool inTx_ = false;      // inside a transaction begun here
    std::chrono::steady_clock::time_point lastAnswer_ = std::chrono::steady_clock::now();  // when it last answered
    std::chrono::steady_clock::time_point preparedSince_ = std::chrono::steady_clock::now();
    bool committing_ = false;
    std::unordered_map<QByteArray, QByteArray> names_;
    std::unordered_map<quint64, std::pair<QString, QString>> origins_;
    qint64 statementNo_ = 0;
    bool pipelined_ = false;
    int queued_ = 0;
    std::vector<PgCursor*> readers_;  // per query queued, in order: the cursor a read sent ahead delivers to
    QString batchError_;
    QString batchSql_;
    bool inserted_ = false;
    qint64 trips_ = 0;  // answers waited for
    bool abandoned_ = false;  // given up on (giveUp): connected afresh before the next command
    qint64 txRuns_ = 0;       // statements run in the transaction
    qint64 replanAt_ = kReplanFirst;

public:
    // Counts a statement about to run; inside a transaction the statements are prepared afresh
    // each time their number has doubled (see kReplanFirst).
    void countRun()
    {
        if (!inTx_ || ++txRuns_ < replanAt_) return;
        replanAt_ *= 2;
        forgetStatements();
    }
};

PgCursor::PgCursor(PgEngine& e, const QString& sql) : e_(e), sql_(sql)
{
    text_ = numberPlaceholders(sql.toUtf8(), &params_);
    types_.assign(static_cast<size_t>(params_), 0);
    values_.assign(static_cast<size_t>(params_), QByteArray());
    nulls_.assign(static_cast<size_t>(params_), 1);
    formats_.assign(static_cast<size_t>(params_), 0);
}

QByteArray PgCursor::signature() const
{
    QByteArray sig(params_, 't');
    for (int i = 0; i < params_; ++i) {
        const Oid t = types_[static_cast<size_t>(i)];
        sig[i] = t == kFloat8 ? 'd' : t == kInt8 ? 'i' : t == kBytea ? 'b' : 't';
    }
    return sig;
}

PgCursor::Call PgCursor::prepareCall()
{
    e_.countRun();
    Call call;
    const QByteArray sig = signature();
    call.name = e_.preparedName(text_, sig);
    if (call.name.isEmpty()) {
        // Preparing is no batched call: what is queued goes first.
        e_.flush();
        call.name = e_.statement(text_, sig, params_, types_.data(), sql_);
    }
    call.values.resize(static_cast<size_t>(params_));
    call.lengths.resize(static_cast<size_t>(params_));
    for (size_t i = 0; i < call.values.size(); ++i) {
        call.values[i] = nulls_[i] ? nullptr : values_[i].constData();
        call.lengths[i] = static_cast<int>(values_[i].size());
    }
    return call;
}

void PgCursor::execute()
{
    const Call call = prepareCall();
    clearResult();
    if (e_.pipelined()) {
        res_ = e_.sendWithQueued(call.name, params_, call.values.data(), call.lengths.data(), formats_.data(), sql_);
    } else {
        e_.countTrip();
        res_ = PQsendQueryPrepared(e_.conn(), call.name.constData(), params_, call.values.data(), call.lengths.data(),
                                   formats_.data(), 0) == 1
                   ? e_.answer(sql_)
                   : nullptr;
        e_.check(res_, sql_);
    }
    changes_ = QByteArray(PQcmdTuples(res_)).toInt();
    e_.afterStatement(text_);
    row_ = -1;
}

PgCursor::~PgCursor()
{
    if (awaited_) e_.forgetReader(this);
    clearResult();
}

void PgCursor::reset()
{
    if (awaited_) {
        e_.forgetReader(this);
        awaited_ = false;
    }
    clearResult();
    started_ = false;
}

bool PgCursor::sendsAhead() const
{
    const PGTransactionStatusType st = PQtransactionStatus(e_.conn());
    return st == PQTRANS_INTRANS || st == PQTRANS_ACTIVE;
}

void PgCursor::send()
{
    if (started_ || !sendsAhead()) return;
    const Call call = prepareCall();
    clearResult();
    started_ = true;
    awaited_ = true;
    row_ = -1;
    changes_ = 0;
    try {
        e_.queue(call.name, params_, call.values.data(), call.lengths.data(), formats_.data(), sql_, this);
    } catch (...) {
        // Not sent: the batch was read and the error stands.
        if (awaited_) e_.forgetReader(this);
        awaited_ = false;
        throw;
    }
    e_.afterStatement(text_);
}

bool PgCursor::step()
{
    if (!started_) {
        started_ = true;
        try {
            execute();
        } catch (...) {
            res_ = nullptr;  // check() has cleared it
            throw;
        }
    } else if (awaited_) {
        // Sent ahead and not yet read with another statement: read the batch now.
        e_.flush();
    }
    if (!res_) return false;
    if (row_ + 1 < PQntuples(res_)) {
        ++row_;
        return true;
    }
    return false;
}

void PgCursor::runBatched()
{
    if (PQtransactionStatus(e_.conn()) != PQTRANS_INTRANS && PQtransactionStatus(e_.conn()) != PQTRANS_ACTIVE) {
        // Outside a transaction nothing would send the batch: run it at once.
        reset();
        step();
        reset();
        return;
    }
    e_.countRun();
    const QByteArray sig = signature();
    QByteArray name = e_.preparedName(text_, sig);
    if (name.isEmpty()) {
        // Preparing is not a batched call: it happens before the batch resumes.
        e_.flush();
        name = e_.statement(text_, sig, params_, types_.data(), sql_);
    }
    std::vector<const char*> values(static_cast<size_t>(params_));
    std::vector<int> lengths(static_cast<size_t>(params_));
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = nulls_[i] ? nullptr : values_[i].constData();
        lengths[i] = static_cast<int>(values_[i].size());
    }
    e_.queue(name, params_, values.data(), lengths.data(), formats_.data(), sql_);
    changes_ = 0;
}

int PgCursor::columnCount() const { return res_ ? PQnfields(res_) : 0; }

ColumnOrigin PgCursor::column(int col)
{
    ColumnOrigin c;
    if (!res_) return c;
    c.name = QString::fromUtf8(PQfname(res_, col));
    const Oid table = PQftable(res_, col);
    const int attnum = PQftablecol(res_, col);
    if (table != InvalidOid && attnum > 0) std::tie(c.table, c.origin) = e_.origin(table, attnum);
    c.declaredBool = PQftype(res_, col) == kBool;
    return c;
}

double PgCursor::real(int col, bool* null) const
{
    *null = isNull(col);
    if (*null) return 0.0;
    const char* v = PQgetvalue(res_, row_, col);
    const int n = PQgetlength(res_, row_, col);
    const Oid t = PQftype(res_, col);
    if (t == kBool) return v[0] == 't' ? 1.0 : 0.0;
    double d = 0.0;
    const char* b = v;
    const char* e = v + n;
    while (b < e && (*b == ' ' || *b == '\t')) ++b;
    if (b < e && *b == '+') ++b;
    const auto r = std::from_chars(b, e, d);
    if (r.ec != std::errc()) {
        // "NaN", "Infinity" and texts that are no numbers.
        bool ok = false;
        const double q = QByteArray(v, n).trimmed().toDouble(&ok);
        return ok ? q : 0.0;
    }
    return d;
}

qint64 PgCursor::integer(int col) const
{
    if (isNull(col)) return 0;
    const char* v = PQgetvalue(res_, row_, col);
    const int n = PQgetlength(res_, row_, col);
    const Oid t = PQftype(res_, col);
    if (t == kBool) return v[0] == 't' ? 1 : 0;
    qint64 i = 0;
    const auto r = std::from_chars(v, v + n, i);
    if (r.ec == std::errc() && r.ptr == v + n) return i;
    bool null = false;
    return static_cast<qint64>(real(col, &null));
}

QVariant PgCursor::value(int col) const
{
    if (isNull(col)) return QVariant();
    const char* v = PQgetvalue(res_, row_, col);
    const int n = PQgetlength(res_, row_, col);
    switch (PQftype(res_, col)) {
    case kBool:
        return QVariant(static_cast<qlonglong>(v[0] == 't' ? 1 : 0));
    case kInt8:
    case kInt2:
    case kInt4:
    case kOid:
        return QVariant(static_cast<qlonglong>(integer(col)));
    case kFloat4:
    case kFloat8:
    case kNumeric: {
        bool null = false;
        return QVariant(real(col, &null));
    }
    case kBytea: {
        size_t len = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &len);
        QByteArray b(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(len));
        PQfreemem(raw);
        return QVariant(b);
    }
    default:
        return QVariant(QString::fromUtf8(v, n));
    }
}

std::unique_ptr<Engine> openWith(const ServerConfig& s, const QString& database)
{
    auto e = std::make_unique<PgEngine>(connectOrThrow(s, database), s, database);
    e->setUp();
    return e;
}

}  // namespace

std::unique_ptr<Engine> openPg(const ServerConfig& server, const QString& database) { return openWith(server, database); }

std::unique_ptr<Engine> openPgUri(const QString& uri)
{
    const auto [s, db] = parseUri(uri);
    return openWith(s, db);
}

QString pgDisplayName(const ServerConfig& server, const QString& database)
{
    return hostOf(server) + QLatin1Char('/') + database;
}

QString pgDisplayName(const QString& uri)
{
    const auto [s, db] = parseUri(uri);
    return pgDisplayName(s, db);
}

bool pgDatabaseExists(const ServerConfig& server, const QString& database)
{
    auto admin = openWith(server, QStringLiteral("postgres"));
    auto& e = static_cast<PgEngine&>(*admin);
    const QByteArray name = database.toUtf8();
    PGresult* r = e.withOneValue("SELECT 1 FROM pg_database WHERE datname=$1", name, QStringLiteral("pg_database"));
    const bool found = PQntuples(r) > 0;
    PQclear(r);
    return found;
}

bool pgDatabaseExistsUri(const QString& uri)
{
    const auto [s, db] = parseUri(uri);
    return pgDatabaseExists(s, db);
}

namespace {

// New databases are copies of a template that already has what kDatabaseSetup gives (the text
// extension takes longer to install than the copy takes). Its name carries the set-up's version.
const QString kTemplate = QStringLiteral("jxc_template_1");

void ensureTemplate(PgEngine& admin, const ServerConfig& server)
{
    // One workstation at a time makes the template; the others wait here and then find it.
    PQclear(admin.simple("SELECT pg_advisory_lock(727402)"));
    struct Unlock {
        PgEngine& e;
        ~Unlock() { e.execQuietly("SELECT pg_advisory_unlock(727402)"); }
    } unlock{admin};
    PGresult* r = admin.simple("SELECT 1 FROM pg_database WHERE datname='" + kTemplate.toUtf8() + "'");
    const bool exists = PQntuples(r) > 0;
    PQclear(r);
    if (exists) return;
    // Byte order and ASCII-only case folding, as SQLite's NOCASE compares.
    PQclear(admin.simple("CREATE DATABASE " + quoteIdent(kTemplate).toUtf8() +
                         " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'"));
    try {
        openWith(server, kTemplate)->execScript(QString::fromUtf8(kDatabaseSetup));
    } catch (const DbError&) {
        admin.execQuietly("DROP DATABASE IF EXISTS " + quoteIdent(kTemplate).toUtf8());
        throw;
    }
}

void createFrom(PgEngine& admin, const ServerConfig& server, const QString& database, const QString& source)
{
    QByteArray sql = "CREATE DATABASE " + quoteIdent(database).toUtf8() + " TEMPLATE " + quoteIdent(source).toUtf8();
    // Copying the files (and checkpointing) instead of logging every page is several times faster,
    // also from the near-empty template (40 ms against 400 on a test server): a database is
    // created once per account set, while a checkpoint is what a busy server does anyway. Servers
    // before 15 copy files anyway and know no STRATEGY.
    if (PQserverVersion(admin.conn()) >= 150000) sql += " STRATEGY FILE_COPY";
    PGresult* r = admin.exec(sql);
    if (PQresultStatus(r) == PGRES_COMMAND_OK) {
        PQclear(r);
        return;
    }
    const char* field = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const QByteArray state = field ? QByteArray(field) : QByteArray();
    const QString msg = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
    if (state == "42P04") {
        throw DbError(QStringLiteral("数据库已存在 %1").arg(pgDisplayName(server, database)), pgDisplayName(server, database));
    }
    // A server out of disk room, or one that may not be written.
    if (const int code = serverFailureCode(state))
        throw DbError(serverFailureText(state, msg, hostOf(server)), pgDisplayName(server, database), code);
    throw DbError(QStringLiteral("无法在数据库服务器 %1 上创建数据库 %2：%3").arg(hostOf(server), database, msg),
                  pgDisplayName(server, database));
}

}  // namespace

void createPgDatabase(const ServerConfig& server, const QString& database)
{
    auto engine = openWith(server, QStringLiteral("postgres"));
    auto& admin = static_cast<PgEngine&>(*engine);
    // A user without the right is told which right it lacks, before the server refuses with its
    // "permission denied", which would be read as a right to write.
    PGresult* r = admin.simple("SELECT rolcreatedb OR rolsuper FROM pg_roles WHERE rolname=current_user");
    const bool mayCreate = PQntuples(r) == 0 || QByteArray(PQgetvalue(r, 0, 0)) == "t";
    PQclear(r);
    if (!mayCreate)
        throw DbError(serverNoCreateDbText(hostOf(server), QString::fromUtf8(PQuser(admin.conn())), database, {}),
                      pgDisplayName(server, database), kServerReadOnly);
    ensureTemplate(admin, server);
    createFrom(admin, server, database, kTemplate);
}

void copyPgDatabase(const ServerConfig& server, const QString& source, const QString& target)
{
    auto engine = openWith(server, QStringLiteral("postgres"));
    createFrom(static_cast<PgEngine&>(*engine), server, target, source);
}

void pingPg(const ServerConfig& server) { openWith(server, QStringLiteral("postgres")); }

void dropPgDatabases(const ServerConfig& server)
{
    if (server.prefix.isEmpty()) return;  // never every database of the server
    auto admin = openWith(server, QStringLiteral("postgres"));
    auto& e = static_cast<PgEngine&>(*admin);
    QByteArray like = server.prefix.toLower().toUtf8();
    like.replace("\\", "\\\\").replace("_", "\\_").replace("%", "\\%");
    like += '%';
    PGresult* r = e.withOneValue("SELECT datname FROM pg_database WHERE datname LIKE $1", like, QStringLiteral("pg_database"));
    QStringList names;
    for (int i = 0; i < PQntuples(r); ++i) names << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    for (const QString& n : names)
        PQclear(e.simple("DROP DATABASE IF EXISTS " + quoteIdent(n).toUtf8() + " WITH (FORCE)"));
}

void dropPgDatabase(const ServerConfig& server, const QString& database)
{
    auto admin = openWith(server, QStringLiteral("postgres"));
    auto& e = static_cast<PgEngine&>(*admin);
    // A session in the database makes the server refuse, after waiting some seconds for it to
    // go: one is there already, or one came after the caller looked (see OtherUsers).
    const QByteArray sql = "DROP DATABASE IF EXISTS " + quoteIdent(database).toUtf8();
    e.countTrip();
    PGresult* r = e.exec(sql);
    const char* state = PQresultStatus(r) == PGRES_COMMAND_OK ? nullptr : PQresultErrorField(r, PG_DIAG_SQLSTATE);
    if (state && QByteArray(state) == "55006") {
        PQclear(r);
        const QString name = pgDisplayName(server, database);
        throw DbError(databaseInUseText(name), name, kDatabaseInUse);
    }
    e.check(r, QString::fromUtf8(sql));
    PQclear(r);
}

void createPgDatabaseUri(const QString& uri)
{
    const auto [s, db] = parseUri(uri);
    createPgDatabase(s, db);
}

}  // namespace jxc::db::detail
