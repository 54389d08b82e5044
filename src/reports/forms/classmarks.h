#pragma once
// The goods class panel of the report windows: a framed tree over the goods classes (Q_GClass5)
// with "确定" and "退出" that floats under the window's class box (tsplb), leaves and branches
// drawn by their images and the current class bold in red where the window marks it.

#include <QString>

#include <functional>

class QFrame;
class QPushButton;
class QTreeWidgetItem;
class QWidget;

namespace jxc::grid {
class DBTreeView;
}

namespace jxc::reports {

void markClassTree(grid::DBTreeView* tree, QTreeWidgetItem* current);

struct ClassPanel {
    QFrame* frame = nullptr;
    grid::DBTreeView* tree = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* exit = nullptr;
};

// The panel over `window`, hidden; its buttons run `ok` and `exit`.
ClassPanel makeClassPanel(QWidget* window, const std::function<void()>& ok, const std::function<void()>& exit);
// Reads the classes afresh: the first leaf's branch in view, the root (whose code is empty)
// current; with `marks` nothing marked yet.
void reloadClassTree(grid::DBTreeView* tree, bool marks);
// Under the class box `box`, within the window and over its grid, the focus in the tree.
void showClassPanel(QWidget* window, QWidget* box, QFrame* panel, grid::DBTreeView* tree);
// Hidden again. The focus goes back to the class box: left to itself it would fall on the first
// button of the window's row, which the clerk's next Enter or Space would press.
void hideClassPanel(QFrame* panel, QWidget* box);
// The code of the class the tree stands on; "" while the classes are not read.
QString currentClassCode();

}  // namespace jxc::reports
