#pragma once
// The stock test before a document takes stock out: whether any goods item of the document needs
// more than its current stock. Read only; the caller shows the message and decides.

#include "platform/db/connection.h"
#include "posting/doctypes.h"

#include <QString>

namespace jxc::posting {

// Empty when every goods item of document `number` is covered by its stock g_kc (the line base
// quantities summed per goods item, compared at 8 decimals); else the message naming the first
// short goods code in code order, worded as a question when negative stock is allowed and as a
// refusal otherwise. A stock take gives "".
QString checkNegativeStock(db::Connection& c, DocType type, const QString& number, bool negativeStockAllowed);

}  // namespace jxc::posting
