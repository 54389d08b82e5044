/*
 * Builds and drives the floating goods class tree. makeClassPanel creates it hidden; a window then
 * fills it with reloadClassTree, opens and closes it with showClassPanel and hideClassPanel, and
 * asks currentClassCode for the choice. The panels built here share the query Q_GClass5: reloading
 * reopens it, and the chosen code is read from its current record, not from a tree node.
 */
#include "reports/forms/classmarks.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/floatpanel.h"
#include "platform/grid/dbtreeview.h"
#include "platform/ui/kit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>

namespace jxc::reports {

namespace {

// Runs `hook` on each event of the watched widget; true from it swallows the event.
class EventHook : public QObject {
public:
    // The watched widget becomes the parent, so Qt deletes the hook with it. That is why callers
    // create one with new and keep no pointer.
    EventHook(QWidget* watched, std::function<bool(QEvent*)> hook) : QObject(watched), hook_(std::move(hook))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override { return hook_(e); }

private:
    std::function<bool(QEvent*)> hook_;
};

bool isKey(QEvent* e, std::initializer_list<int> keys)
{
    // The type is tested first because the cast to QKeyEvent is valid only for key events.
    return e->type() == QEvent::KeyPress && std::ranges::find(keys, static_cast<QKeyEvent*>(e)->key()) != keys.end();
}

}  // namespace

// Visits every node each time, since the previously marked one has to lose its colour and bold
// face. A null `current` matches no node, so only the icons are set.
void markClassTree(grid::DBTreeView* tree, QTreeWidgetItem* current)
{
    // Readable on the light and the dark skins.
    const QColor red(0xe5, 0x39, 0x35);
    const QIcon leaf = tree->style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon branch = tree->style()->standardIcon(QStyle::SP_DirIcon);
    QList<QTreeWidgetItem*> todo;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) todo << tree->topLevelItem(i);
    while (!todo.isEmpty()) {
        // Taken from the front while children join at the end, so the tree is walked level by
        // level without recursion.
        QTreeWidgetItem* it = todo.takeFirst();
        for (int i = 0; i < it->childCount(); ++i) todo << it->child(i);
        it->setIcon(0, it->childCount() == 0 ? leaf : branch);
        // Starts from the tree's own font, which clears an earlier bold on nodes that are no
        // longer current.
        QFont f = tree->font();
        f.setBold(it == current);
        it->setFont(0, f);
        if (it == current)
            it->setForeground(0, QBrush(red));
        else
            it->setData(0, Qt::ForegroundRole, QVariant());
    }
}

ClassPanel makeClassPanel(QWidget* window, ClassPick pick, const std::function<void()>& ok,
                          const std::function<void()>& exit)
{
    ClassPanel p;
    p.frame = new QFrame(window);
    styleFloatPanel(p.frame);
    auto* lay = new QVBoxLayout(p.frame);
    p.tree = new grid::DBTreeView(p.frame);
    p.tree->setQuery(&F_DataModule->Q_GClass5, QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_name"));
    lay->addWidget(p.tree, 1);
    auto* row = new ui::ButtonRow(p.frame);
    p.ok = row->add(QStringLiteral("确定"), p.frame, ok);
    p.exit = row->add(QStringLiteral("退出"), p.frame, exit);
    // In a Qt dialog, an auto-default button can be pressed by Enter typed elsewhere; Enter in the
    // tree has its own handler below.
    p.ok->setAutoDefault(false);
    p.exit->setAutoDefault(false);
    lay->addLayout(row);
    p.frame->hide();
    grid::DBTreeView* tree = p.tree;
    // Just one of the two signals is connected, so a double click does not run `ok` through both.
    ui::wire(tree, pick.onClick ? &grid::DBTreeView::nodeClicked : &grid::DBTreeView::nodeDoubleClicked, p.frame, ok);
    if (pick.marks)
        ui::wire(tree, &QTreeWidget::currentItemChanged, p.frame,
                 [tree](QTreeWidgetItem* current, QTreeWidgetItem*) { markClassTree(tree, current); });
    // Returning true keeps Enter from the tree's own key handling once `ok` has run.
    new EventHook(tree, [ok](QEvent* e) {
        if (!isKey(e, {Qt::Key_Return, Qt::Key_Enter})) return false;
        ok();
        return true;
    });
    return p;
}

QLineEdit* addClassBox(QBoxLayout* row, QWidget* parent, int minWidth, const std::function<void()>& open)
{
    auto* label = new QLabel(QStringLiteral("商品类别："), parent);
    row->addWidget(label);
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("tsplb"));
    box->setReadOnly(true);
    box->setMinimumWidth(minWidth);
    label->setBuddy(box);
    row->addWidget(box, 1);
    new EventHook(box, [open](QEvent* e) {
        if (e->type() == QEvent::MouseButtonRelease) {
            open();
            // The release still reaches the box, unlike the keys below, which are swallowed after
            // opening the panel.
            return false;
        }
        if (!isKey(e, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Down})) return false;
        open();
        return true;
    });
    return box;
}

void reloadClassTree(grid::DBTreeView* tree, bool marks)
{
    db::Query& classes = F_DataModule->Q_GClass5;
    classes.setConnection(&currentDb());
    // Ordered by gc_key, the key column the tree is built on.
    openSql(classes, QStringLiteral("select * from jxc_goodsclass order by gc_key"));
    tree->reload();
    if (marks) markClassTree(tree, nullptr);
    // A null result skips this step. Otherwise each ancestor is expanded, up to the top level,
    // before the leaf is made current.
    if (QTreeWidgetItem* leaf = tree->firstChildlessNode()) {
        for (QTreeWidgetItem* up = leaf->parent(); up; up = up->parent()) up->setExpanded(true);
        tree->setCurrentItem(leaf);
    }
    // Moves the selection off the leaf, which was made current just to bring its branch into view.
    tree->selectByIndex(0);
}

void showClassPanel(QWidget* box, QFrame* panel, grid::DBTreeView* tree)
{
    placeFloatPanel(panel, box, 280, 0, 160, 360);
    panel->show();
    tree->setFocus();
}

void hideClassPanel(QFrame* panel, QWidget* box)
{
    // The focus moves before the panel is hidden, and only if it is inside the panel; a focus
    // elsewhere in the window stays where it is.
    if (panel->isAncestorOf(QApplication::focusWidget())) box->setFocus();
    panel->hide();
}

QString currentClassCode()
{
    const db::Query& classes = F_DataModule->Q_GClass5;
    // gc_sn is the class code, distinct from the gc_key that links the tree. A closed or empty
    // query gives an empty string instead of a field read without a record.
    return classes.isOpen() && !classes.isEmpty() ? classes.field(QStringLiteral("gc_sn")).asString() : QString();
}

}  // namespace jxc::reports
