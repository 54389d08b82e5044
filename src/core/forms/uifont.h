#pragma once
// Every window takes the font size of the settings (uiFontSize) when it is activated.

#include "core/settings.h"

#include <QWidget>

namespace jxc {

inline void applyUiFontSize(QWidget* w)
{
    if (uiFontSize <= 0) return;
    QFont f = w->font();
    f.setPointSize(uiFontSize);
    w->setFont(f);
}

}  // namespace jxc
