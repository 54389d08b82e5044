#include "platform/excel/workbookreader.h"

#include "platform/db/dberror.h"

namespace jxc::excel {

// The readers come with the Excel work; until then a workbook cannot be read.
QStringList sheetNames(const QString& path, bool)
{
    throw db::DbError(QStringLiteral("暂不能读取Excel文件：%1").arg(path), path);
}

SheetData readSheet(const QString& path, bool, const QString&)
{
    throw db::DbError(QStringLiteral("暂不能读取Excel文件：%1").arg(path), path);
}

}  // namespace jxc::excel
