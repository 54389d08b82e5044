/*
 * Joins the caller's column declarations as given, without quoting a name, and adds the fill
 * factor for PostgreSQL only.
 */
#include "platform/db/tablesql.h"

namespace jxc::db {

QString createTableSql(Connection& c, const QString& table, const QStringList& columnDecls)
{
    QString sql = QStringLiteral("create table %1 (%2)").arg(table, columnDecls.join(QStringLiteral(", ")));
    if (c.engine() == EngineKind::PostgreSQL) sql += QStringLiteral(" with (fillfactor=90)");
    return sql;
}

}  // namespace jxc::db
