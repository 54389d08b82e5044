#pragma once
// The windows of this module that others open by class name (the main window's gates, the
// hand-overs between modules) are registered here, in one call that main() makes at start-up.
// The program links its modules as static libraries, where a registration that relied on a
// static object's constructor would be dropped with its unreferenced object file.

namespace jxc {

class TF_Spxs;

void registerSalesWindows();

// The sales window while it exists (its pickers and editors read its number, date and customer);
// nullptr before its first use.
TF_Spxs* salesWindow();

}  // namespace jxc
