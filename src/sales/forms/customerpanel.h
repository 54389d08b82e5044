#pragma once

#include "docframe/forms/docwindow.h"

namespace jxc {

// The customer field and its finder panel as the sales window and the customer return both show
// them: the enabled customers with their type's name, searched by code, name, short code, phone,
// contact or address; the add and modify windows of the customer list. Each window adds its own
// caption and rules.
docframe::PartnerSpec customerPanel();

}  // namespace jxc
