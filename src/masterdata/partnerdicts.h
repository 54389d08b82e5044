#pragma once
// The dictionaries partners refer to by name: supplier types, regions and the names of the six
// fixed customer types. One transaction per command; delete questions are returned, not asked.

#include "platform/app/command.h"

#include <QString>

namespace jxc::masterdata {

// Adds (id 0) or renames (id of the row) a supplier type. Default ("默认选择") on one row clears it
// on the others. A renamed type is not carried into the suppliers: they keep the old name.
cmd::Outcome saveSupplierType(qint64 id, const QString& typedName, bool isDefault);
// Refused while a supplier carries the type's name.
cmd::Outcome deleteSupplierType(qint64 id, const cmd::Answers& answers);

// Adds (id 0) or renames (id of the row) a region, with the pinyin short code of its name.
cmd::Outcome saveZone(qint64 id, const QString& typedName, bool isDefault);
// Refused while a supplier or a customer carries the region's name.
cmd::Outcome deleteZone(qint64 id, const cmd::Answers& answers);

// Renames a customer type and gives its customers the new name. `newName` receives the stored
// name.
cmd::Outcome renameCustomerType(const QString& ktSn, const QString& typedName, QString* newName = nullptr);

}  // namespace jxc::masterdata
