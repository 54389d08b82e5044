#pragma once

#include "docframe/forms/docwindow.h"

namespace jxc {

// The supplier field and its finder panel as the receipt and the return both show them: the
// enabled suppliers, searched by code, name, short code, phone or address. Each window adds its
// own caption, buttons and columns.
docframe::PartnerSpec supplierPanel();

}  // namespace jxc
