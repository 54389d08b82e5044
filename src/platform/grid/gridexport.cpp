#include "platform/grid/gridexport.h"

#include "platform/db/dberror.h"

namespace jxc::grid {

void writeWorkbook(const QString& path, const ExportTable& table)
{
    Q_UNUSED(table);
    throw db::DbError(QStringLiteral("不能导出到 %1：没有表格写入程序").arg(path));
}

}  // namespace jxc::grid
