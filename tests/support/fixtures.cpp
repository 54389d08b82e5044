#include "support/fixtures.h"

#include "core/appstate.h"
#include "core/serverconfig.h"
#include "core/startupdb.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/format/datetime.h"
#include "platform/win/programdir.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

namespace jxc::test {

const std::optional<db::ServerConfig>& testServer()
{
    static const std::optional<db::ServerConfig> server = []() -> std::optional<db::ServerConfig> {
        if (qEnvironmentVariable("JXC_DB_ENGINE") != QLatin1String("pg")) return std::nullopt;
        db::ServerConfig s;
        s.host = qEnvironmentVariable("JXC_PG_HOST", QStringLiteral("localhost"));
        s.port = qEnvironmentVariableIntValue("JXC_PG_PORT");
        if (s.port == 0) s.port = 5432;
        s.user = qEnvironmentVariable("JXC_PG_USER");
        s.prefix = QStringLiteral("t%1_").arg(QCoreApplication::applicationPid());
        return s;
    }();
    return server;
}

QStringList rowTexts(db::Connection& c, const QString& sql, const QVariantList& params, const QString& sep)
{
    db::Query q(&c, QStringLiteral("rows"));
    q.open(sql, params);
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList values;
        for (int i = 0; i < q.fieldCount(); ++i) values << q.field(i).asString();
        rows << values.join(sep);
    }
    return rows;
}

QString rowsText(db::Connection& c, const QString& sql, const QVariantList& params, const QString& sep)
{
    return rowTexts(c, sql, params, sep).join(QLatin1Char(','));
}

std::unique_ptr<db::Connection> openCopyAlone(const QString& file, const QString& folder)
{
    const QString copy = folder + QLatin1Char('/') + QFileInfo(file).fileName();
    QFile::remove(copy);
    if (!QFile::copy(file, copy)) throw std::runtime_error("cannot copy " + file.toStdString());
    auto c = std::make_unique<db::Connection>();
    c->openFile(copy);
    return c;
}

void idleFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TempProgramDir::TempProgramDir()
{
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    win::setProgramDir(dir_.path());
    if (const auto& s = testServer()) writeServerConfig(file(QStringLiteral("data/server.ini")), *s);
}

TempProgramDir::~TempProgramDir() { win::setProgramDir({}); }

namespace {

// The start-up databases take most of a second to create table by table on the server, so each
// build of a test program creates them once, as a pattern kept on the server, and every test
// copies the pattern. The build's time is in the pattern's name: a changed schema gets a new one.
QString startupPatternPrefix()
{
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    const QByteArray key =
        exe.canonicalFilePath().toUtf8() + QByteArray::number(exe.lastModified().toMSecsSinceEpoch());
    return QStringLiteral("jxcpat%1_").arg(
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Md5).toHex().left(12)));
}

// What ensureStartupDatabases() gives, copied from the pattern; false when that failed.
bool copyStartupPattern()
{
    const db::ServerConfig test = *testServer();
    db::ServerConfig pattern = test;
    pattern.prefix = startupPatternPrefix();
    const QString names[] = {QStringLiteral("jxc.mdb"), QStringLiteral("codeinfo.dll")};
    {
        // The test processes of one program start together; one of them makes the pattern.
        QLockFile lock(QDir::temp().filePath(pattern.prefix + QStringLiteral("lock")));
        if (!lock.lock()) return false;
        db::setServer(pattern);
        bool made = true;
        try {
            // The list is made last: without it the pattern is unfinished and made afresh.
            if (!db::Connection::databaseExists(names[1])) {
                db::dropServerDatabases(pattern);
                made = ensureStartupDatabases();
            }
        } catch (const db::DbError&) {
            made = false;
        }
        db::setServer(test);
        if (!made) return false;
    }
    for (const QString& n : names) db::copyServerDatabase(test, pattern.databaseName(n), test.databaseName(n));
    return true;
}

}  // namespace

QDateTime DataModuleTest::pinnedNow() { return QDateTime(QDate(2024, 3, 5), QTime(10, 22, 0)); }

void DataModuleTest::SetUp()
{
    dir = std::make_unique<TempProgramDir>();
    dialogs = std::make_unique<ui::ScriptedDialogs>();
    fmt::setClock([] { return pinnedNow(); });
    resetProgramEnd();
    ASSERT_TRUE(onServer() ? copyStartupPattern() : ensureStartupDatabases());
    createDataModule();
    F_DataModule->DataModuleCreate();
}

void DataModuleTest::TearDown()
{
    destroyDataModule();
    fmt::setClock({});
    dialogs.reset();
    dir.reset();
    resetProgramEnd();
}

QStringList besideFiles(const QString& path)
{
    QStringList found;
    for (const char* suffix : {"-wal", "-shm", "-holds", "-journal"})
        if (QFileInfo::exists(path + QLatin1String(suffix))) found << QString::fromLatin1(suffix);
    return found;
}

}  // namespace jxc::test
