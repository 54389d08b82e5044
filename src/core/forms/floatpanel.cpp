/*
 * Frames a panel and drops it under a box, working in the coordinates of the panel's parent, which
 * must also be an ancestor of the box for mapTo to hold.
 */
#include "core/forms/floatpanel.h"

#include <QFrame>

#include <algorithm>

namespace jxc {

void styleFloatPanel(QFrame* panel)
{
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    panel->setProperty("floatPanel", true);
}

void placeFloatPanel(QWidget* panel, const QWidget* box, int width, int xShift, int minHeight, int maxHeight)
{
    const QWidget* window = panel->parentWidget();
    const QPoint below = box->mapTo(window, QPoint(0, box->height() + 2));
    // The inner max keeps the upper bound from falling below 10, which std::clamp requires. With a
    // window 800 wide and a panel 300 wide the bound is 490, so a box at 600 with no shift gives
    // 490.
    const int x = std::clamp(below.x() - xShift, 10, std::max(10, window->width() - width - 10));
    // minHeight is applied last and so wins over the room left: near the window's bottom the panel
    // keeps that height.
    panel->setGeometry(x, below.y(), width,
                       std::max(minHeight, std::min(window->height() - below.y() - 10, maxHeight)));
    panel->raise();
}

}  // namespace jxc
