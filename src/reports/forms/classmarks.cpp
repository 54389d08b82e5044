#include "reports/forms/classmarks.h"

#include "platform/grid/dbtreeview.h"

#include <QStyle>
#include <QTreeWidgetItem>

namespace jxc::reports {

void markClassTree(grid::DBTreeView* tree, QTreeWidgetItem* current)
{
    // Readable on the light and the dark skins.
    const QColor red(0xe5, 0x39, 0x35);
    const QIcon leaf = tree->style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon branch = tree->style()->standardIcon(QStyle::SP_DirIcon);
    QList<QTreeWidgetItem*> todo;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) todo << tree->topLevelItem(i);
    while (!todo.isEmpty()) {
        QTreeWidgetItem* it = todo.takeFirst();
        for (int i = 0; i < it->childCount(); ++i) todo << it->child(i);
        it->setIcon(0, it->childCount() == 0 ? leaf : branch);
        QFont f = tree->font();
        f.setBold(it == current);
        it->setFont(0, f);
        if (it == current)
            it->setForeground(0, QBrush(red));
        else
            it->setData(0, Qt::ForegroundRole, QVariant());
    }
}

}  // namespace jxc::reports
