#pragma once
// Who is logged in, to which account set, and the company header of that set. Filled by a
// successful login (and the company values by loadSettings); read by every window.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace jxc {

namespace db {
class Connection;
}

// The operator and the account set of the current login.
extern QString adminName;  // a_name of the operator
extern QString adminRole;  // r_sn of the operator's role
extern QString loginIP;    // the machine's local address as text ("" when there is none)
extern QString ztDbName;   // file name of the account set under data/
extern QString ztName;     // shown name of the account set

// The mode handed to the login window: "hb" for a re-login from the main window, "" at start-up.
extern QString dlgFlag;

// The company row of the account set (first row of jxc_company).
extern QString companyName;
extern QString companyTele;
extern QString companyContact;
extern QString companyAddress;
extern QString companyShortName;
extern QString companyNote;

// The company values a print heading may show, under the names every template uses.
std::vector<std::pair<QString, QString>> companyPrintValues();

// Sets them on a report (anything with setVariable(name, value)); values, never expressions,
// so a quote in a company name prints as typed.
template <class Report>
void setCompanyVariables(Report& r)
{
    for (const auto& [name, value] : companyPrintValues()) r.setVariable(name, value);
}

// The first non-loopback IPv4 address of this machine, "" when it has none.
QString localIPAddress();

// The operator row of the login (its id in jxc_admin of the set open on `c`), for the test of
// every write below; -1 when nobody is logged in (tools, tests). A login sets it with adminName.
void setSessionOperator(const db::Connection& c, qint64 id);
// The login's operator id when `c` holds the set of the login, else -1.
qint64 sessionOperatorId(const db::Connection& c);
// The login's operator as it stands, to put back when a new login fails half-way.
struct SessionOperator {
    qint64 id = -1;
    QString set;
};
SessionOperator sessionOperator();
void restoreSessionOperator(const SessionOperator& s);
// Why the session may not write on `c`: "" while the login's operator still stands under the name
// it logged in with (adminName), or when `c` is not the set of a login; else the sentence that
// says what happened and asks to log in again. One lookup by the row's key.
QString sessionOperatorRefusal(db::Connection& c);
// Starts every write on `c` with that test (each outermost transaction, and a write statement run
// outside one): a session whose operator was deleted or renamed on another workstation writes
// nothing more, whatever window it writes from; its command fails with the sentence (DbError)
// before any of its own work.
void guardSessionWrites(db::Connection& c);

// One operator, one workstation: drafts and the document numbers they hold are kept per
// operator, so two clerks logged in as one operator would mix their drafts into one document.
// Holds the operator `name` of the set open on `c` for as long as that connection stays open
// (another login of the operator to the set, from another workstation or another copy of the
// program, is refused meanwhile; a dead workstation's hold goes with its connection). Returns ""
// when held (also for a name the set does not know), else the message for the clerk.
QString holdOperatorLogin(db::Connection& c, const QString& name);

// What a command that would pull the set from under other workstations (a delete, a restore) is
// refused with: the operators logged in there as far as their holds show them, `action` the
// command ("删除", "恢复").
QString setInUseText(const QStringList& operators, const QString& action);
// Who else works in the set open on `c`, this connection left out: "" when nobody, else
// setInUseText. Logins and writers count; with `anyConnection` a workstation connected without a
// login too (what a server sees; a server database is not removed while any is connected).
QString setInUseElsewhere(db::Connection& c, const QString& action, bool anyConnection);

}  // namespace jxc
