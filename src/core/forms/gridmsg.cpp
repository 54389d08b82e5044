/*
 * Runs a grid's layout command in two steps that share layoutEditFlag. The first run shows the
 * tip, whose confirmation sets the flag to "1"; the next run finds it set, stores the layout and
 * clears it. The menu caption is computed from the same flag. There is one flag, not one for each
 * grid, so loading a layout for one list also ends an edit begun in another.
 */
#include "core/forms/gridmsg.h"

#include "core/handover.h"
#include "platform/db/dberror.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/kit.h"
#include "platform/win/programdir.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace jxc {

ui::FormInstance<TF_GridMsg> F_GridMsg;

TF_GridMsg::TF_GridMsg()
{
    setWindowTitle(QStringLiteral("列表信息界面布局调整操作提示"));
    auto* lay = new QVBoxLayout(this);
    for (const QString& line : {QStringLiteral("操作提示："), QStringLiteral("您可以用鼠标调整当前列表中的列的宽度，"),
                                QStringLiteral("可以使用鼠标移动列的位置。"), QStringLiteral("调整结束后使用"),
                                QStringLiteral("鼠标右键"), QStringLiteral("保存调整的结果。")})
        lay->addWidget(new QLabel(line, this));
    auto* buttons = new ui::ButtonRow(this);
    btnOK = buttons->add(QStringLiteral("确定(F5)"), this, &TF_GridMsg::btnOKClick);
    btnCancel = buttons->add(QStringLiteral("退出(Esc)"), this, &TF_GridMsg::btnCancelClick);
    lay->addLayout(buttons);
    keys().defaultAction([this] { btnOKClick(); }).escape([this] { btnCancelClick(); });
}

// Clearing here means that cancelling needs no code of its own: the flag stays empty and the next
// layout command shows the tip again.
void TF_GridMsg::FormActivate() { layoutEditFlag.clear(); }

void TF_GridMsg::btnOKClick()
{
    layoutEditFlag = QStringLiteral("1");
    accept();
}

void TF_GridMsg::btnCancelClick() { reject(); }

QString gridLayoutPath(const QString& name) { return win::programPath(QStringLiteral("Layout/") + name + QStringLiteral(".ini")); }

void showGridMsg(grid::DBGrid* view)
{
    // The modal result is not looked at; the flag set by btnOKClick carries the answer to the next
    // command.
    F_GridMsg.get()->showModal();
    view->setAutoColumnWidth(false);
}

void saveGridLayout(const QString& name, grid::DBGrid* view)
{
    // The name becomes part of a path, so anything but a plain file name is refused before the
    // grid writes. Loading skips such a name silently, while saving raises, since the operator is
    // waiting for a result.
    if (!win::isPlainFileName(name)) throw db::DbError(QStringLiteral("布局名称无效：%1").arg(name));
    view->storeLayout(gridLayoutPath(name));  // Layout/ made where it is missing
    ui::showInfo(QStringLiteral("布局调整成功！"));
    // Cleared only after the store succeeded: when storing raises, the flag stays "1" and the next
    // command tries to save again.
    layoutEditFlag.clear();
}

void gridLayoutCommand(const QString& name, grid::DBGrid* view)
{
    if (layoutEditFlag == u"1")
        saveGridLayout(name, view);
    else
        showGridMsg(view);
}

QString gridLayoutCaption()
{
    return layoutEditFlag == u"1" ? QStringLiteral("保存当前列表布局(&B)") : QStringLiteral("定义列表布局(&B)");
}

GridLayoutMenu makeGridLayoutMenu(QWidget* window, grid::DBGrid* view, std::function<void()> command)
{
    GridLayoutMenu m;
    m.menu = new QMenu(window);
    m.command = m.menu->addAction(gridLayoutCaption());
    ui::wire(m.command, &QAction::triggered, window, std::move(command));
    // The struct is captured by value: it holds just two pointers, and the local m is gone by the
    // time the grid is clicked. The caption is set before the popup because the flag may have
    // changed since the menu was built.
    ui::wire(view, &grid::DBGrid::rightButtonUp, window, [m](const QPoint& at) {
        m.command->setText(gridLayoutCaption());
        m.menu->popup(at);
    });
    return m;
}

void loadGridLayout(const QString& name, grid::DBGrid* view)
{
    // Cleared ahead of the early returns, so a list with no stored layout also starts with the
    // command in its first step.
    layoutEditFlag.clear();
    if (!win::isPlainFileName(name)) return;
    const QString path = gridLayoutPath(name);
    if (!QFile::exists(path)) return;
    view->setAutoColumnWidth(false);
    view->restoreLayout(path);
}

}  // namespace jxc
