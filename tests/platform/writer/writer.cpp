// A writer for the fair-wait test of the data layer: opens the database it is given (on the
// server of the environment when JXC_DB_ENGINE=pg, under the given prefix) and, until its time is
// up, writes one row a transaction, holding the set for `hold` milliseconds each time, as an audit
// does. Each transaction's time is taken from before it asks for the set to after its commit.
//
// writer <database> <milliseconds> <hold ms> [<server prefix>]
// Prints "writes <n> errors <n> longest-ms <ms>" when its time is up.

#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

using namespace jxc;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: writer <database> <milliseconds> <hold ms> [<server prefix>]\n");
        return 2;
    }
    if (qEnvironmentVariable("JXC_DB_ENGINE") == QLatin1String("pg")) {
        db::ServerConfig s;
        s.host = qEnvironmentVariable("JXC_PG_HOST", QStringLiteral("localhost"));
        s.port = qEnvironmentVariableIntValue("JXC_PG_PORT");
        if (s.port == 0) s.port = 5432;
        s.user = qEnvironmentVariable("JXC_PG_USER");
        s.prefix = args.value(4);
        db::setServer(s);
    }
    db::Connection c;
    c.open(args[1]);
    const qint64 limit = args[2].toLongLong();
    const unsigned long hold = args[3].toULong();
    std::printf("ready\n");
    std::fflush(stdout);
    std::getchar();  // all start together

    int writes = 0, errors = 0;
    qint64 longest = 0;
    QElapsedTimer clock, one;
    clock.start();
    while (clock.elapsed() < limit) {
        one.start();
        try {
            db::Transaction tx(c);
            c.exec(QStringLiteral("insert into t (name) values (?)"), {QString::number(QCoreApplication::applicationPid())});
            QThread::msleep(hold);
            tx.commit();
            ++writes;
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
            ++errors;
        }
        longest = std::max(longest, one.elapsed());
    }
    std::printf("writes %d errors %d longest-ms %lld\n", writes, errors, static_cast<long long>(longest));
    std::fflush(stdout);
    return 0;
}
