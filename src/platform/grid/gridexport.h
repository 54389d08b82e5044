#pragma once
// Writing a grid's export table to a workbook: ".xls" (compared in lower case) as the old binary
// format, anything else as ".xlsx". Throws db::DbError when the file cannot be written.

#include "platform/grid/dbgrid.h"

namespace jxc::grid {

void writeWorkbook(const QString& path, const ExportTable& table);

}  // namespace jxc::grid
