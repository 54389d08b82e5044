// One workstation of the two-workstation check, stepped by the test through its standard input so
// that both workstations do each step at the same moment:
//
//   probe <program folder> <operator> <date> <goods> <quantity> <price>
//   prints "ready", then on each line it reads does the next step and prints its result:
//     1. draws the next purchase receipt number for <date>   -> "drew <number>"
//     2. saves its draft receipt under that number             -> "wrote"
//     3. audits the number, answering every question with Yes -> "audit <done|nothing|refused> <reason> <text>"
//   An error prints "error <message>" and ends the probe with status 1.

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
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

using namespace jxc;

namespace {

void say(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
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

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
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
