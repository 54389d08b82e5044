#pragma once
// The account-set schema, declared once: the 58 tables in creation order, each with its columns
// (the Jet type kept as documentation, the SQLite declaration used), the rows a new table gets,
// the indexes of the hot paths and whether the business-data reset recreates it. Creation, the
// resets, the upgrade's table and column steps and the schema tests all derive from it.
//
// Type mapping: Counter -> "INTEGER CONSTRAINT StatePrimary PRIMARY KEY AUTOINCREMENT" (ids are
// never reused, other rows point at them); varchar/nvarchar/text -> "TEXT COLLATE NOCASE" (Jet
// compared text without case); numeric -> "REAL" (no integer division); int/smallint/bit ->
// "INTEGER" (a true flag is stored as -1).

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace jxc {

struct ColumnDef {
    QString name;
    QString jetType;  // "varchar (32)", "numeric(28,8)", "bit", ... ("Counter" for id)
    QString sqlType;  // the SQLite declaration after the name
    bool isBit() const { return jetType == QLatin1String("bit"); }
    bool isText() const;
    db::ColumnType type() const;
};

// One value of a factory row, as text; the column's type decides what is stored ("1" in a bit
// column is stored as -1, "" in a text column as ''). "{productCompany}", "{productBrand}" and
// "{productHotline}" stand for the product constants. Columns a row does not name stay NULL.
struct FactoryValue {
    QString column;
    QString text;
};
using FactoryRow = std::vector<FactoryValue>;

struct TableDef {
    QString name;                     // "jxc_goods"
    std::vector<ColumnDef> columns;   // "id" first, then the columns in their order
    std::vector<FactoryRow> factoryRows;
    QStringList indexes;              // each an indexed column list, "g_sn, gl_kdrq, id"
    bool recreatedByReset = false;    // emptied by resetBusinessTables

    const ColumnDef* column(const QString& name) const;
    QStringList columnNames() const;
};

// The 58 account-set tables in the order createAllTables makes them.
const std::vector<TableDef>& schemaCatalog();
// The account-set list table jxc_xtzt of data/codeinfo.dll, with the built-in set's row.
const TableDef& accountSetListTable();
// A table of the catalogue (or jxc_xtzt) by name, without regard to case; nullptr when unknown.
const TableDef* findTableDef(const QString& name);

// "create table <name> (id INTEGER CONSTRAINT StatePrimary ..., <column> <decl>, ...)" with the
// declarations of the connection's engine; a name other than the definition's own makes the same
// table under that name.
QString createTableSql(db::Connection& c, const TableDef& t, const QString& asName = {});
// "create index ..." statements of the table's indexes.
QStringList createIndexSql(const TableDef& t, const QString& asName = {});
// "drop index if exists ..." statements of indexes that sets made earlier carry and a wider one of
// the catalogue now stands in for.
QStringList retiredIndexSql();
// Every yes/no column as "table.column" (lower case), jxc_xtzt's included.
QStringList booleanColumns();
// A table's column, by name.
struct ColumnRef {
    QString table;
    QString column;
};
// Every column of the catalogue that holds a goods code, in the catalogue's order: the goods
// table's own, the ledger, document lines, every operator's picked and staged rows, quotes,
// extra units, barcodes, label queue, FIFO layers, report work rows, and both roles of a bill of
// materials (the kit's g_sn, the component's pl_gsn). A goods code is named g_sn wherever it is
// stored and a code of another goods item in the same row ends in "_gsn": a table added to the
// catalogue is covered by the code change and the delete without a list to keep.
std::vector<ColumnRef> goodsCodeColumns();
// The value a factory row stores in `c` for `text`.
QVariant factoryValue(const ColumnDef& c, const QString& text);

// Drops `table` when present, creates it from the catalogue with its indexes and inserts its
// factory rows, in one transaction. With `asName` the same table is made under that name.
// Throws DbError for a table the catalogue does not know.
void createTableFromCatalog(db::Connection& c, const QString& table, const QString& asName = {});
// Adds a column of the catalogue to an existing table when it lacks it (an older layout).
// Returns whether it was added. Throws DbError when the catalogue does not know the column.
bool addColumnIfMissing(db::Connection& c, const QString& table, const QString& column);

}  // namespace jxc
