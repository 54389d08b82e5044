#pragma once
// Who is logged in, to which account set, and the company header of that set. Filled by a
// successful login (and the company values by loadSettings); read by every window.

#include <QString>

namespace jxc {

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

// The first non-loopback IPv4 address of this machine, "" when it has none.
QString localIPAddress();

}  // namespace jxc
