#pragma once
// TEMPORARY: stand-ins for the login state, settings cache, rights, log and password check that
// the login issue brings; removed as soon as those land on main.

#include <QString>

namespace jxc {

extern QString adminName, adminRole, ztName, ztDbName;
extern QString backAuto, backExit, mailDue, csMryt, csTx, csWxzf, companyShortName;
extern int backHours, uiFontSize;
extern QString fromMenuFlag, toThDjh, toBmlyDjh, dlgFlag;

void loadSettings();
bool hasRight(const QString& column, int position);
void writeLog(const QString& note);
bool verifyPassword(const QString& adminName, const QString& typed);

}  // namespace jxc

namespace jxc {
bool isTrueFlag(const QString& flag);
}
