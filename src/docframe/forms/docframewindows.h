#pragma once
// The windows of the document frame that other modules open by name.

namespace jxc {

void registerDocframeWindows();

}  // namespace jxc
