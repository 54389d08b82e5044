#pragma once
// DocumentCopy: what a whole document copied into a return's entry gives the return window: the
// document's partner and note, the copied lines' count and sum (the discount line among them) and
// what was paid on the document.

#include <QString>

namespace jxc::docframe {

struct DocumentCopy {
    QString partnerCode;
    QString partnerName;
    QString note;
    double payable = 0;
    double paid = 0;
    int lines = 0;
};

}  // namespace jxc::docframe
