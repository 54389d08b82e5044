// A workstation for the crash and concurrency runs of the reliability harness: opens the account
// set in the program folder it is given and, until its time is up, audits the pending documents
// among those named and cancels the audited ones, in a random order, answering every question
// with Yes. Errors (a busy database, a refusal) are counted and the loop goes on.
//
// worker <program folder> <seed> <milliseconds> <fifo 0|1> <document number>...
// Prints "audits <n> cancels <n> errors <n>" when its time is up.

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/serverconfig.h"
#include "core/settings.h"
#include "platform/db/dberror.h"
#include "platform/win/programdir.h"
#include "posting/auditcommand.h"
#include "posting/cancelaudit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <random>

using namespace jxc;
using namespace jxc::posting;

namespace {

bool isAudited(const QString& number, DocType type)
{
    const DocTypeInfo& t = docTypeInfo(type);
    return getSqlValue(QStringLiteral("select count(*) from %1 where gl_djh=? and %2=1").arg(col(t.header), col(t.h.status)),
                       {number}) != QLatin1String("0");
}

// true when the document changed state.
bool toggle(const QString& number)
{
    DocType type;
    if (!docTypeOf(number, type)) return false;
    const bool audited = isAudited(number, type);
    const cmd::Outcome r = cmd::run(
        [&](const cmd::Answers& a) {
            return audited ? cancelAudit(currentDb(), type, number, a) : auditDocument(currentDb(), type, number, a);
        },
        [](const QString&) { return true; }, {});
    return r.isDone();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: worker <program folder> <seed> <milliseconds> <fifo> <number>...\n");
        return 2;
    }
    win::setProgramDir(args[1]);
    QString serverError;
    if (!loadServerConfig(&serverError)) {
        std::fprintf(stderr, "%s\n", serverError.toUtf8().constData());
        return 3;
    }
    std::mt19937 rng(args[2].toUInt());
    const qint64 limit = args[3].toLongLong();
    const QStringList numbers = args.mid(5);

    createDataModule();
    try {
        F_DataModule->DataModuleCreate();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 3;
    }
    // The settings the harness's account set is tested with (the posting fixture's): 2 decimals,
    // negative stock allowed after the question, the operator with every right.
    qtyDecimals = 2;
    moneyDecimals = 2;
    totalDecimals = QStringLiteral("2");
    csZjews = QStringLiteral("False");
    csKc = QStringLiteral("True");
    csXsjgts = QStringLiteral("1");
    csCs032 = args[4] == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    adminName = QStringLiteral("admin");
    adminRole = QStringLiteral("100001");

    // Tells the harness that start-up is over, so its kill timing measures posting time, not
    // process start-up on a busy machine.
    std::printf("ready\n");
    std::fflush(stdout);

    int audits = 0, cancels = 0, errors = 0;
    QElapsedTimer clock;
    clock.start();
    std::uniform_int_distribution<int> pick(0, static_cast<int>(numbers.size()) - 1);
    while (clock.elapsed() < limit) {
        const QString number = numbers[pick(rng)];
        DocType type;
        docTypeOf(number, type);
        try {
            const bool wasAudited = isAudited(number, type);
            if (toggle(number)) ++(wasAudited ? cancels : audits);
        } catch (const db::DbError&) {
            ++errors;
        }
    }
    std::printf("audits %d cancels %d errors %d\n", audits, cancels, errors);
    std::fflush(stdout);
    destroyDataModule();
    return 0;
}
