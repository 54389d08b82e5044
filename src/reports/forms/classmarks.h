#pragma once
// The goods class panel of the report windows: a framed tree over the goods classes (Q_GClass5)
// with "确定" and "退出" that floats under the window's class box (tsplb), leaves and branches
// drawn by their images and the current class bold in red where the window marks it.

#include <QString>

#include <functional>

class QBoxLayout;
class QFrame;
class QLineEdit;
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

// How the tree gives its class besides Enter and "确定": on a click or on a double click; and
// whether the current class is drawn bold in red.
struct ClassPick {
    bool onClick = false;
    bool marks = true;
};

// The panel over `window`, hidden. Its "确定", Enter in the tree and a click (or double click) on
// a class run `ok`; its "退出" runs `exit`.
ClassPanel makeClassPanel(QWidget* window, ClassPick pick, const std::function<void()>& ok,
                          const std::function<void()>& exit);
// "商品类别：" and the read-only class box (tsplb) added to `row`; a click on the box, or Enter,
// Space or Down in it, runs `open`.
QLineEdit* addClassBox(QBoxLayout* row, QWidget* parent, int minWidth, const std::function<void()>& open);
// Reads the classes afresh: the first leaf's branch in view, the root (whose code is empty)
// current; with `marks` nothing marked yet.
void reloadClassTree(grid::DBTreeView* tree, bool marks);
// Under the class box `box`, within the window and over its grid, the focus in the tree.
void showClassPanel(QWidget* box, QFrame* panel, grid::DBTreeView* tree);
// Hidden again. The focus goes back to the class box: left to itself it would fall on the first
// button of the window's row, which the clerk's next Enter or Space would press.
void hideClassPanel(QFrame* panel, QWidget* box);
// The code of the class the tree stands on; "" while the classes are not read.
QString currentClassCode();

}  // namespace jxc::reports
