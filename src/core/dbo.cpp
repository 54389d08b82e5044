/*
 * Wraps the connections and shared queries of the one global data module. Calls reach them through
 * dm(), which throws when the module does not exist, while the two close functions do nothing in
 * that case. The shared queries are reused from call to call, so results must be read before the
 * next call that closes or reopens the same query.
 */
#include "core/dbo.h"

#include "core/datamodule.h"
#include "platform/db/dberror.h"
#include "platform/win/programdir.h"

#include <QRegularExpression>

namespace jxc {

namespace {
TF_DataModule& dm()
{
    if (!F_DataModule) throw db::DbError(QStringLiteral("数据模块尚未创建"));
    return *F_DataModule;
}
}  // namespace

db::Connection& currentDb() { return dm().ADOConn; }

bool isSqlIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

void setSqlText(db::Query& q, const QString& sql, const Params& params) { q.setSql(sql, params); }

void openSql(db::Query& q, const QString& sql, const Params& params)
{
    setSqlText(q, sql, params);
    q.open();
}

db::Query& openSelect(const QString& sql, const Params& params)
{
    // The next openSelect replaces these rows, so two results from it cannot be walked side by
    // side.
    db::Query& q = dm().QuerySelect;
    openSql(q, sql, params);
    return q;
}

QString getSqlValue(const QString& sql, const Params& params)
{
    TF_DataModule& d = dm();
    // Ends any read still running on QueryTmp. A loop over QueryTmp must therefore not call
    // getSqlValue or execSql.
    d.QueryTmp.close();
    return db::scalarText(d.ADOConn, sql, params);
}

QString getZtSqlValue(const QString& sql, const Params& params)
{
    TF_DataModule& d = dm();
    d.QueryTmpZT.close();
    return db::scalarText(d.ADOConnZT, sql, params);
}

int execSql(const QString& sql, const Params& params)
{
    TF_DataModule& d = dm();
    d.QueryTmp.close();
    return d.ADOConn.exec(sql, params);
}

void dropTable(const QString& table)
{
    // A name cannot be bound as a parameter and is joined into the text, so any other name is
    // silently ignored.
    if (!isSqlIdentifier(table)) return;
    try {
        execSql(QStringLiteral("drop table if exists ") + table);
    } catch (const db::DbError&) {
        // A table that cannot be dropped is simply left as it is.
    }
}

void connectDatabase(const QString& fileName)
{
    TF_DataModule& d = dm();
    // The old connection goes first; if open throws, the previous account set is not reopened.
    d.ADOConn.close();
    d.ADOConn.open(win::dataPath(fileName));
}

void connectZtDatabase()
{
    TF_DataModule& d = dm();
    d.ADOConnZT.close();
    d.ADOConnZT.open(win::dataPath(QStringLiteral("codeinfo.dll")));
}

void closeZtDatabase()
{
    if (F_DataModule) F_DataModule->ADOConnZT.close();
}

void connectExcel(const QString& path)
{
    TF_DataModule& d = dm();
    d.XLSConn.close();
    d.XLSConn.setPath(path);
}

void closeExcel()
{
    if (F_DataModule) F_DataModule->XLSConn.close();
}

}  // namespace jxc
