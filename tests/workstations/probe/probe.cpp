// One workstation of the two-workstation check, stepped by the test through its standard input so
// that both workstations do each step at the same moment:
//
//   probe <program folder> <operator> <date> <goods> <quantity> <price>
//   prints "ready", then on each line it reads does the next step and prints its result:
//     1. draws the next purchase receipt number for <date>   -> "drew <number>"
//     2. saves its draft receipt under that number             -> "wrote"
//     3. audits the number, answering every question with Yes -> "audit <done|nothing|refused> <reason> <text>"
//   An error prints "error <message>" and ends the probe with status 1.
//
// Or one of the single-command workstations of the server checks, which also print "ready" and
// then act on each line they read:
//   probe <program folder> <operator> freeze <number>
//     1. audits the receipt, and stops itself (SIGSTOP) once inside the audit's transaction,
//        saying "frozen" first; when continued it goes on: "audit ..." or "failed <code> <message>"
//     2. reads whether the receipt is audited, on the same connection -> "read <count>"
//   probe <program folder> <operator> audit <number>
//     1. audits the receipt -> "audit <status> <reason> <milliseconds>" or "failed <code> <message>"
//   probe <program folder> <operator> login [<set file>]
//     1. logs the operator in to the set (data/jxc.mdb, or data/<set file>) -> "login ok" or
//        "login refused <message>"
//     2. ends (the hold ends with it)
//   probe <program folder> <operator> replace <set code> <name>
//     1. deletes the set with the code from the account-set list, answering its question with Yes
//        (a refusal tried again for a second) -> "deleted <status> <message>"
//     2. adds a set named <name> -> "added <status> <message>" (done: the new set's code)

#include "admin/accountsets.h"
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/serverconfig.h"
#include "core/settings.h"
#include "platform/db/dberror.h"
#include "platform/win/programdir.h"
#include "posting/auditcommand.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

using namespace jxc;

namespace {

void say(const QString& line)
{
    // One line each: a message of several lines is said on one.
    std::fputs((QString(line).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

bool waitForTurn()
{
    std::string line;
    return static_cast<bool>(std::getline(std::cin, line));
}

// The draft as the receipt window saves it: the line under the operator, then the pending header.
void writeDraft(const QString& number, const QString& date, const QString& goods, double qty, double price)
{
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    c.exec(QStringLiteral("insert into jxc_jhsp (gl_djh,jh_dj,jh_sl,jh_zje,g_sn,jh_zsl,g_zhxs,a_name,t_ph,t_lh,"
                          "dw_name,g_sptm,g_tmbz) values (?,?,?,?,?,?,1,?,'','','','','')"),
           {number, price, qty, qty * price, goods, qty, adminName});
    c.exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,j_jhrq,j_yfje,j_sfje,j_note,a_name,j_status,j_checker,"
                          "j_chkrq,j_yhje,j_jsfs,gl_djh2,ck_sn,u_sn) values (?,'S1',?,?,?,'',?,0,'','',0,1,'','','')"),
           {number, date, qty * price, qty * price, adminName});
    tx.commit();
}

QString statusName(cmd::Status s)
{
    switch (s) {
    case cmd::Status::Done: return QStringLiteral("done");
    case cmd::Status::Nothing: return QStringLiteral("nothing");
    case cmd::Status::Refused: return QStringLiteral("refused");
    case cmd::Status::Question: return QStringLiteral("question");
    case cmd::Status::Declined: return QStringLiteral("declined");
    }
    return {};
}

QString auditLine(const QString& number, qint64* ms = nullptr)
{
    QElapsedTimer t;
    t.start();
    try {
        const cmd::Outcome r = cmd::run(
            [&](const cmd::Answers& a) { return posting::auditDocument(currentDb(), posting::DocType::CJ, number, a); },
            [](const QString&) { return true; }, {});
        if (ms) *ms = t.elapsed();
        return QStringLiteral("audit %1 %2").arg(statusName(r.status)).arg(r.reason);
    } catch (const db::DbError& e) {
        return QStringLiteral("failed %1 %2").arg(e.code()).arg(e.message());
    }
}

// The single-command workstations (see the top of the file).
int single(const QString& mode, const QStringList& args)
{
    say(QStringLiteral("ready"));
    if (!waitForTurn()) return 1;
    if (mode == QLatin1String("login")) {
        if (!args.value(4).isEmpty()) connectDatabase(args.value(4));
        const QString refused = holdOperatorLogin(currentDb(), adminName);
        say(refused.isEmpty() ? QStringLiteral("login ok") : QStringLiteral("login refused ") + refused);
        waitForTurn();
        return 0;
    }
    if (mode == QLatin1String("replace")) {
        connectZtDatabase();
        const QString id = getZtSqlValue(QStringLiteral("select id from jxc_xtzt where zt_sn=?"), {args.value(4)});
        closeZtDatabase();
        cmd::Answers yes;
        yes.accept(admin::kSetDeleteQuestion);
        // A server lets go of a session that just ended a moment later: a refusal is tried again
        // for a second before it is said.
        QElapsedTimer tried;
        tried.start();
        cmd::Outcome deleted = admin::deleteAccountSet(id.toLongLong(), yes);
        while (deleted.status == cmd::Status::Refused && tried.elapsed() < 1000) {
            QThread::msleep(20);
            deleted = admin::deleteAccountSet(id.toLongLong(), yes);
        }
        say(QStringLiteral("deleted %1 %2").arg(statusName(deleted.status), deleted.message));
        if (!waitForTurn()) return 1;
        const cmd::Outcome added = admin::addAccountSet(args.value(5), {});
        say(QStringLiteral("added %1 %2").arg(statusName(added.status), added.message));
        return 0;
    }
    const QString number = args.value(4);
    if (mode == QLatin1String("audit")) {
        qint64 ms = 0;
        const QString r = auditLine(number, &ms);
        say(r.startsWith(QLatin1String("audit")) ? r + QLatin1Char(' ') + QString::number(ms) : r);
        return 0;
    }
    // freeze: the third statement inside the transaction finds the writer lock taken and some of
    // the audit done; the workstation stops answering there, as a frozen or sleeping one does.
    int inside = -1;
    db::Connection::setStatementHook([&inside](int, const QString& sql) {
        if (sql == QLatin1String("BEGIN IMMEDIATE")) {
            if (inside < 0) inside = 0;
            return;
        }
        if (inside >= 0 && ++inside == 3) {
            say(QStringLiteral("frozen"));
            std::raise(SIGSTOP);
        }
    });
    say(auditLine(number));
    db::Connection::setStatementHook({});
    if (!waitForTurn()) return 1;
    try {
        say(QStringLiteral("read ") +
            getSqlValue(QStringLiteral("select count(*) from jxc_jhd where gl_djh=? and j_status=1"), {number}));
    } catch (const db::DbError& e) {
        say(QStringLiteral("failed %1 %2").arg(e.code()).arg(e.message()));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(3);
    const bool isSingle = mode == QLatin1String("freeze") || mode == QLatin1String("audit") || mode == QLatin1String("login") ||
                          mode == QLatin1String("replace");
    if (args.size() != 7 && !isSingle) {
        std::fprintf(stderr, "usage: probe <program folder> <operator> <date> <goods> <quantity> <price>\n");
        return 2;
    }
    win::setProgramDir(args[1]);
    QString serverError;
    if (!loadServerConfig(&serverError)) {
        say(QStringLiteral("error ") + serverError);
        return 1;
    }
    createDataModule();
    int status = 0;
    try {
        F_DataModule->DataModuleCreate();
        // The settings of the test's account set: 2 decimals, negative stock refused.
        qtyDecimals = 2;
        moneyDecimals = 2;
        totalDecimals = QStringLiteral("2");
        csZjews = QStringLiteral("False");
        csKc = QStringLiteral("False");
        csCs032 = QStringLiteral("0");
        adminName = args[2];
        adminRole = QStringLiteral("100001");
        if (isSingle) {
            status = single(mode, args);
            destroyDataModule();
            return status;
        }
        const QString date = args[3];
        say(QStringLiteral("ready"));

        if (!waitForTurn()) return 1;
        const QString number = getDocNo(QStringLiteral("jxc_jhsp"), QStringLiteral("gl_djh"), QStringLiteral("CJ"), date);
        say(QStringLiteral("drew ") + number);

        if (!waitForTurn()) return 1;
        writeDraft(number, date, args[4], args[5].toDouble(), args[6].toDouble());
        say(QStringLiteral("wrote"));

        if (!waitForTurn()) return 1;
        const cmd::Outcome r = cmd::run(
            [&](const cmd::Answers& a) { return posting::auditDocument(currentDb(), posting::DocType::CJ, number, a); },
            [](const QString&) { return true; }, {});
        say(QStringLiteral("audit %1 %2 %3").arg(statusName(r.status)).arg(r.reason).arg(r.message));
    } catch (const db::DbError& e) {
        say(QStringLiteral("error ") + e.message());
        status = 1;
    }
    destroyDataModule();
    return status;
}
