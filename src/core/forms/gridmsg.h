#pragma once
// Grid layouts: the tip window that starts layout editing, and saving and restoring a grid's
// layout in Layout/<name>.ini. A list window's layout command shows the tip while layoutEditFlag is
// not "1" and saves once it is; its activation restores the layout.

#include "platform/ui/form.h"

#include <functional>

class QAction;
class QMenu;
class QPushButton;

namespace jxc::grid {
class DBGrid;
}

namespace jxc {

class TF_GridMsg : public ui::Form {
    Q_OBJECT
public:
    TF_GridMsg();
    QString className() const override { return QStringLiteral("TF_GridMsg"); }

    void FormActivate() override;
    void btnOKClick();
    void btnCancelClick();

    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

extern ui::FormInstance<TF_GridMsg> F_GridMsg;

// Shows the tip (created on first use, kept afterwards), then switches the grid's automatic column
// widths off so the operator can drag widths, also when the tip was cancelled.
void showGridMsg(grid::DBGrid* view);
// Stores the layout into Layout/<name>.ini (replacing it; the folder is created), shows
// "布局调整成功！" and clears layoutEditFlag. A file that cannot be written raises.
void saveGridLayout(const QString& name, grid::DBGrid* view);
// Clears layoutEditFlag; when the file exists, switches automatic widths off and restores it.
void loadGridLayout(const QString& name, grid::DBGrid* view);
// The list's layout command: the tip while layoutEditFlag is not "1", the layout saved under `name`
// once it is.
void gridLayoutCommand(const QString& name, grid::DBGrid* view);
// The command's caption in the list's menu: "保存当前列表布局(&B)" while the layout is being
// edited, "定义列表布局(&B)" before.
QString gridLayoutCaption();
// The right-click menu of a list whose one item is its layout command: the item runs `command`,
// and its caption follows the layout state each time the menu opens over `view`.
struct GridLayoutMenu {
    QMenu* menu = nullptr;
    QAction* command = nullptr;
};
GridLayoutMenu makeGridLayoutMenu(QWidget* window, grid::DBGrid* view, std::function<void()> command);
// Layout/<name>.ini in the program folder.
QString gridLayoutPath(const QString& name);

}  // namespace jxc
