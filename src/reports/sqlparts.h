#pragma once
// The conditions the report statements are built of, with their values bound in order:
// a typed key looked for in any of several columns, a column equal to one of several values (the
// ledger's movement kinds), a goods class with its subclasses.

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

namespace jxc::reports {

// " and (c1<test> or c2<test> ...)" with `value` bound once per column: anyColumn({"a.g_sn",
// "a.g_name"}, "=?", code, p) -> " and (a.g_sn=? or a.g_name=?)".
QString anyColumn(const QStringList& columns, const QString& test, const QVariant& value, db::Params& p);

// The columns containing `key` (already made safe), as anyColumn with an escaped LIKE; "" for an
// empty key.
QString containsKey(const QStringList& columns, const QString& key, db::Params& p);

// "(column=? or column=? ...)" with the values bound.
QString equalsAny(const QString& column, const QStringList& values, db::Params& p);

// The ledger rows of the chosen counterparty `who`, columns prefixed with `alias` ("a." or ""):
// with none, every kind of `partnerFlags` and `deptFlags`; a department ("d" + its code, where
// the report has department kinds), its kinds under its bare code; a partner, the partner kinds
// under its code. " and (gl_flag=? or gl_flag=?) and ghs_sn=?".
QString counterpartyCondition(const QString& alias, const QString& who, const QStringList& partnerFlags,
                              const QStringList& deptFlags, db::Params& p);

// " and <column> like ? escape '\'" with the class code bound as a prefix: the class and the
// classes below it.
QString classAndBelow(const QString& column, const QString& classCode, db::Params& p);

}  // namespace jxc::reports
