#pragma once
// Giving an account-set database its tables. Each routine runs in one transaction on the
// connection it is given (the current account set by default): it either completes or leaves
// the database as it was and throws DbError, which reaches the caller or the global handler.

#include "core/dbo.h"

#include <QString>

namespace jxc {

// One create routine per table: drops the table when present, creates it with its columns and
// indexes and inserts its factory rows. The settings table has its own routine below.
#define JXC_CREATE_TABLE_ROUTINES(X)                                                                        \
    X(Skin, jxc_skin) X(Goodsclass, jxc_goodsclass) X(Goods, jxc_goods) X(Color, jxc_color) X(Dw, jxc_dw)   \
    X(Ggxh, jxc_ggxh) X(Ghsxx, jxc_ghsxx) X(Import, jxc_import) X(Importchk, jxc_importchk)                 \
    X(Importdata, jxc_importdata) X(Ghstype, jxc_ghstype) X(Zone, jxc_zone) X(Khxx, jxc_khxx)               \
    X(Khtype, jxc_khtype) X(Admin, jxc_admin) X(Company, jxc_company) X(Goodslist, jxc_goodslist)           \
    X(Jhsp, jxc_jhsp) X(Jhd, jxc_jhd) X(Tempspxf, jxc_tempspxf) X(Wxfk, jxc_wxfk) X(Thd, jxc_thd)           \
    X(Thsp, jxc_thsp) X(Log, jxc_log) X(Lsxssp, jxc_lsxssp) X(Lsxsd, jxc_lsxsd) X(Xsthsp, jxc_xsthsp)       \
    X(Xsthd, jxc_xsthd) X(Backup, jxc_backup) X(Nj, jxc_nj) X(Role, jxc_role) X(Mryt, jxc_mryt)             \
    X(Dept, jxc_dept) X(Ysyfk, jxc_ysyfk) X(Plxx, jxc_plxx) X(Hjxx, jxc_hjxx)                               \
    X(Scrkd, jxc_scrkd) X(Scrksp, jxc_scrksp) X(Bmlyd, jxc_bmlyd) X(Bmlysp, jxc_bmlysp) X(Kcpd, jxc_kcpd)   \
    X(Kcpdsp, jxc_kcpdsp) X(Jxchz, jxc_jxchz) X(Khbj, jxc_khbj) X(Txm, jxc_txm) X(Tm, jxc_tm)               \
    X(Email, jxc_email) X(Numeric, jxc_numeric) X(YsyfkDj, jxc_ysyfk_dj) X(Goodstm, jxc_goodstm)            \
    X(Goodsdw, jxc_goodsdw) X(Goodsdwtmp, jxc_goodsdwtmp) X(Goodstmp, jxc_goodstmp) X(Bqjl, jxc_bqjl)       \
    X(Rklist, jxc_rklist) X(Cklist, jxc_cklist) X(Xmb, jxc_xmb)

#define JXC_DECLARE_CREATE_TABLE(Name, table) void create##Name##Table(db::Connection& c = currentDb());
JXC_CREATE_TABLE_ROUTINES(JXC_DECLARE_CREATE_TABLE)
#undef JXC_DECLARE_CREATE_TABLE

// The settings table jxc_xtcs (+ `suffix`, a plain name part) with the factory settings row, whose
// schema key cs_employdate is empty.
void createXtcsTable(const QString& suffix = {}, db::Connection& c = currentDb());

// Every table of the account set afresh, in catalogue order: all data are lost, ids start at 1,
// only the factory rows remain.
void createAllTables(db::Connection& c = currentDb());

// Clears the business: every document, ledger, work and per-goods side table is recreated with
// its factory rows (departments, shelf, project, mail settings). Goods, classes, dictionaries,
// partners, operators, roles, company and settings stay. What derives from the cleared ledgers is
// reset with them: goods stock and stock value 0, supplier "100001"; partner balances 0; the
// second unit back to the base unit with factor 1, as the extra units are gone.
void resetBusinessTables(db::Connection& c = currentDb());

// resetBusinessTables, then the suppliers and customers back to their factory rows. Goods (with
// zero stock), classes, dictionaries, operators, roles, company and settings stay.
void resetBusinessData(db::Connection& c = currentDb());

// The account-set list jxc_xtzt (in data/codeinfo.dll) with the built-in set jxc.mdb as its row.
void createAccountSetList(db::Connection& c);

}  // namespace jxc
