#pragma once
// The sale the sales pickers and line editors work on, read from the sales window by djCaller:
// the entry's number, date and customer ("xs"), or the pending sale selected on its pending tab
// ("sh"), and the row an editor opens on.

#include "sales/salesline.h"

namespace jxc {

sales::SaleContext currentSaleContext();
// The line an editor in `mode` edits: the entry's current line ("spxs") or the pending sale's
// current line ("spxs_modish"); 0 otherwise or without the sales window.
qint64 currentSaleLineId(const QString& mode);
// The entry's number after lines went under a redrawn one.
void showEntryNumber(const QString& number);

}  // namespace jxc
