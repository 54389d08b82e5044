#pragma once
// The windows of this module that others open by class name (the main window's gates, the
// hand-overs between modules) are registered here, in one call that main() makes at start-up.
// The program links its modules as static libraries, where a registration that relied on a
// static object's constructor would be dropped with its unreferenced object file.

namespace jxc {

class TF_Spxxgl;

void registerMasterdataWindows();

// The goods catalogue's one instance, whose selection the batch tools act on; nullptr when it is
// not open.
TF_Spxxgl* catalogueWindow();

}  // namespace jxc
