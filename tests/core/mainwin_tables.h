/*
 * Creates the tables through execSql, then seeds a skin row for 'admin' and a jxc_xtcs row holding
 * -1. It is one inline function, so several test sources can include the header without a
 * duplicate definition.
 */
#pragma once
// The tables the main window's tests touch, until the schema catalogue is on this branch.

#include "core/dbo.h"

namespace jxc::test {

inline void createMainWindowTables()
{
    // A table that already exists is kept with the columns it has; a changed column list here
    // takes effect only in a fresh database.
    const char* ddl[] = {
        "create table if not exists jxc_skin (id integer primary key autoincrement, skin_name text, a_name text)",
        "create table if not exists jxc_mryt (id integer primary key autoincrement, mr_ts text, mr_state text, mr_rq text)",
        "create table if not exists jxc_backup (id integer primary key autoincrement, back_auto integer, back_sj integer, "
        "back_days integer, back_path text, back_exit integer)",
        "create table if not exists jxc_xtcs (id integer primary key autoincrement, cs_mryt integer)",
        "create table if not exists jxc_admin (id integer primary key autoincrement, a_sn text, a_name text, a_pwd text, r_sn text)",
        "create table if not exists jxc_role (id integer primary key autoincrement, r_sn text, r_name text, cggl text, xsgl text, "
        "kcgl text, wlzk text, tjgl text, qtcz text, rcgl text)",
        "create table if not exists jxc_log (id integer primary key autoincrement, log_time text, a_name text, log_note text)",
    };
    for (const char* s : ddl) execSql(QString::fromUtf8(s));
    // The inserts have no such guard: calling this twice on one database leaves two rows in each
    // table.
    execSql(QStringLiteral("insert into jxc_skin (skin_name,a_name) values ('iMaginary','admin')"));
    execSql(QStringLiteral("insert into jxc_xtcs (cs_mryt) values (-1)"));
}

}  // namespace jxc::test
