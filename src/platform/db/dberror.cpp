#include "platform/db/dberror.h"

namespace jxc::db {

DbError::DbError(const QString& message, const QString& fileName, int code, const QString& sql)
    : std::runtime_error(message.toStdString()), message_(message), fileName_(fileName), sql_(sql), code_(code)
{
}

}  // namespace jxc::db
