/*
 * Words the two refusals caused by another workstation's use of a database, and fills the data
 * layer's exception.
 */
#include "platform/db/dberror.h"

namespace jxc::db {

QString busyText(const QString& detail)
{
    return QStringLiteral("另一台工作站正在处理本帐套的数据，请稍后再试。（%1）").arg(detail);
}

QString databaseInUseText(const QString& name)
{
    return QStringLiteral("另一台工作站正在使用数据库 %1，不能删除！").arg(name);
}

// The base class gets a UTF-8 copy, so what() carries the same text as message().
DbError::DbError(const QString& message, const QString& fileName, int code, const QString& sql)
    : std::runtime_error(message.toStdString()), message_(message), fileName_(fileName), sql_(sql), code_(code)
{
}

}  // namespace jxc::db
