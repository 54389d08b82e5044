#pragma once
// The data-access routines through which all SQL of the system runs. Every value enters SQL as a
// bound "?" parameter; the SQL text itself is always written by the program.

#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QString>

namespace jxc {

using db::Params;

// Closes the query and gives it the SQL (and values); runs nothing.
void setSqlText(db::Query& q, const QString& sql, const Params& params = {});
// setSqlText, then opens the query; the caller reads and closes it.
void openSql(db::Query& q, const QString& sql, const Params& params = {});
// openSql on the shared QuerySelect, which is returned.
db::Query& openSelect(const QString& sql, const Params& params = {});
// The first field of the first row as text; "" when there is no row or the field is NULL.
QString getSqlValue(const QString& sql, const Params& params = {});
// The same on the account-set list.
QString getZtSqlValue(const QString& sql, const Params& params = {});
// Runs a statement on the current account set; returns the rows changed.
int execSql(const QString& sql, const Params& params = {});
// Drops the table when it exists; never fails. `table` must be a plain identifier.
void dropTable(const QString& table);

// Points the account-set connection at data/<fileName> and connects; throws on failure.
void connectDatabase(const QString& fileName);
// Opens the account-set list data/codeinfo.dll; closeZtDatabase closes it when open.
void connectZtDatabase();
void closeZtDatabase();
// Targets the Excel connection at a workbook, leaving it closed; closeExcel closes it.
void connectExcel(const QString& path);
void closeExcel();

// The current account set's connection (F_DataModule->ADOConn).
db::Connection& currentDb();

// Whether `name` is a plain SQL identifier (letters, digits, '_'), for the few routines that
// take a table or column name from their caller.
bool isSqlIdentifier(const QString& name);

}  // namespace jxc
