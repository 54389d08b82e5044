/*
 * Creates and resets account-set tables from the schema catalogue, so no column lists are kept
 * here. The single-table routines and the bulk ones all end in createTableFromCatalog. The bulk
 * routines commit only after their last table.
 */
#include "core/createtable.h"

#include "core/schemacatalog.h"
#include "platform/db/dberror.h"

namespace jxc {

// X(Goods, jxc_goods) becomes createGoodsTable, which passes the name "jxc_goods".
#define JXC_DEFINE_CREATE_TABLE(Name, table) \
    void create##Name##Table(db::Connection& c) { createTableFromCatalog(c, QStringLiteral(#table)); }
JXC_CREATE_TABLE_ROUTINES(JXC_DEFINE_CREATE_TABLE)
#undef JXC_DEFINE_CREATE_TABLE

void createXtcsTable(const QString& suffix, db::Connection& c)
{
    // The definition is looked up under this name, while the table made carries the suffix: "_a"
    // gives jxc_xtcs_a.
    const QString table = QStringLiteral("jxc_xtcs");
    createTableFromCatalog(c, table, table + suffix);
}

void createAllTables(db::Connection& c)
{
    db::Transaction tx(c);
    for (const TableDef& t : schemaCatalog()) createTableFromCatalog(c, t.name);
    tx.commit();
    // A new set's planner starts out knowing its tables, which then grow from their factory rows.
    c.refreshStatistics();
}

void resetBusinessTables(db::Connection& c)
{
    const QString general = QStringLiteral("100001");
    db::Transaction tx(c);
    c.exec(QStringLiteral("update jxc_goods set g_kc=?, ghs_sn=?, g_hyj=?, dw_name2=dw_name, g_zhxs=?"),
           {0.0, general, 0.0, 1.0});
    c.exec(QStringLiteral("update jxc_ghsxx set ghs_lwje=?"), {0.0});
    c.exec(QStringLiteral("update jxc_khxx set kh_lwje=?"), {0.0});
    for (const TableDef& t : schemaCatalog()) {
        if (t.recreatedByReset) createTableFromCatalog(c, t.name);
    }
    tx.commit();
}

void resetBusinessData(db::Connection& c)
{
    db::Transaction tx(c);
    // Opens its own transaction inside this one. The partner tables are recreated afterwards,
    // replacing the rows whose balances it has just zeroed.
    resetBusinessTables(c);
    createGhsxxTable(c);
    createKhxxTable(c);
    tx.commit();
}

void createAccountSetList(db::Connection& c) { createTableFromCatalog(c, accountSetListTable().name); }

}  // namespace jxc
