#pragma once
// A line editor's run: the caller hands the editor its mode in dlgFlag and its goods in
// curGoodsSn for as long as the editor is open, and both are cleared when it is done, however it
// ends; an error thrown out of the editor leaves no mode behind for the next window to misread.

#include "core/handover.h"

namespace jxc::docframe {

class EditorHandover {
public:
    EditorHandover(const QString& mode, const QString& goods)
    {
        dlgFlag = mode;
        curGoodsSn = goods;
    }
    ~EditorHandover()
    {
        dlgFlag.clear();
        curGoodsSn.clear();
    }
    EditorHandover(const EditorHandover&) = delete;
    EditorHandover& operator=(const EditorHandover&) = delete;
};

}  // namespace jxc::docframe
