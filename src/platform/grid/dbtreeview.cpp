/*
 * Fills a tree widget from a query's rows and keeps the query on the row of the current node.
 * Setting the query stores its field names and builds the nodes; a later reload builds them afresh
 * and looks for the old key. Whether a click or a select method moves the current node, the change
 * arrives in onCurrentChanged, which restyles the two nodes and then positions the query. loading_
 * holds that positioning back while nodes are replaced. One in-place edit at a time waits in
 * editing_ and editEnd_ until the item reports its change.
 */
#include "platform/grid/dbtreeview.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>

namespace jxc::grid {

namespace {
// The key sits beside the shown text under a role of its own, so nodes with equal texts can still
// be told apart.
constexpr int kKeyRole = Qt::UserRole + 1;
}

DBTreeView::DBTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    // No click or key starts an edit by itself; editCurrent does so through editItem.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The current node shows itself bold and red; a selection fill would hide the red text.
    setStyleSheet(QStringLiteral("QTreeView::item:selected { background: transparent; color: #e02020; }"));
    connect(this, &QTreeWidget::currentItemChanged, this, &DBTreeView::onCurrentChanged);
    connect(this, &QTreeWidget::itemClicked, this, [this] { Q_EMIT nodeClicked(); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { Q_EMIT nodeDoubleClicked(); });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        // itemChanged also reports the font and colour changes made by onCurrentChanged, so a node
        // other than the one being edited is ignored.
        if (loading_ || item != editing_) return;
        // Both members are emptied before the call is queued: a further change of the item cannot
        // report the edit twice, and the receiver may start a new edit. The text is copied into
        // the queued call because the item may be deleted by then.
        editing_ = nullptr;
        auto end = std::move(editEnd_);
        editEnd_ = {};
        if (!end) return;
        // The edit is committed from inside the view's own work (a click on another node moves
        // the current node as it commits): the receiver, which rebuilds the nodes, runs once
        // that work is over, never under it.
        QMetaObject::invokeMethod(
            this, [end = std::move(end), text = item->text(0)] { end(text); }, Qt::QueuedConnection);
    });
}

void DBTreeView::setQuery(db::Query* query, const QString& keyField, const QString& parentField, const QString& textField)
{
    // Only the pointer is kept, so the query must outlive its use here. With a null query, reload
    // just empties the tree.
    query_ = query;
    keyField_ = keyField;
    parentField_ = parentField;
    textField_ = textField;
    reload();
}

void DBTreeView::reload()
{
    // Read before clear() deletes the nodes, as the key lives in the current item.
    const QVariant keep = currentKey();
    loading_ = true;
    // An edit still open is dropped with its node.
    editing_ = nullptr;
    editEnd_ = {};
    clear();
    if (query_) {
        if (!query_->isOpen()) query_->open();
        struct Row {
            QString key;
            QString parent;
            QString text;
        };
        // The rows are read in full before any node is linked, so a child may come before its
        // parent. With rows (key 3, parent 1) and (key 1, parent 0), node 3 finds node 1 in byKey,
        // while node 1 finds no 0 and goes to the top.
        std::vector<Row> rows;
        QHash<QString, QTreeWidgetItem*> byKey;
        for (query_->first(); !query_->eof(); query_->next()) {
            rows.push_back({query_->field(keyField_).asString(), query_->field(parentField_).asString(),
                            query_->field(textField_).asString()});
        }
        for (const Row& r : rows) {
            auto* item = new QTreeWidgetItem(QStringList{r.text});
            item->setData(0, kKeyRole, r.key);
            byKey.insert(r.key, item);
        }
        QList<QTreeWidgetItem*> tops;
        for (const Row& r : rows) {
            QTreeWidgetItem* item = byKey.value(r.key);
            // A row that names itself as parent, or a parent without a row, gives null here. For a
            // loop of A under B and B under A, A is hung under B first; the walk up from A then
            // meets B, so B becomes a top node that keeps A.
            QTreeWidgetItem* parent = r.parent == r.key ? nullptr : byKey.value(r.parent);
            // A parent inside the node's own subtree would make a cycle: the node goes to the top.
            for (QTreeWidgetItem* p = parent; p; p = p->parent())
                if (p == item) parent = nullptr;
            if (parent) parent->addChild(item);
            else if (!tops.contains(item)) tops << item;
        }
        // The nodes are finished before they join the view, which then takes them in at once; the
        // style's icons are looked up once, not once per node (a skin's style sheet makes each
        // look-up slow).
        const QIcon branch = style()->standardIcon(QStyle::SP_DirIcon);
        const QIcon leaf = style()->standardIcon(QStyle::SP_FileIcon);
        // Needs the finished links, since the child count picks the icon. The editable flag is not
        // among an item's default flags, and editItem opens no editor without it.
        std::function<void(QTreeWidgetItem*)> decorate = [&](QTreeWidgetItem* item) {
            item->setIcon(0, item->childCount() > 0 ? branch : leaf);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            for (int i = 0; i < item->childCount(); ++i) decorate(item->child(i));
        };
        for (QTreeWidgetItem* item : tops) decorate(item);
        // The tree takes ownership of the top nodes, and through them of their children.
        addTopLevelItems(tops);
        expandToDepth(0);
    }
    // Must come before the selection below, which positions the query only while loading_ is
    // false; the reading loop has left the query at its end.
    loading_ = false;
    if (!(keep.isValid() && selectByKey(keep))) selectByIndex(0);
}

// Lists each node before its children, collapsed ones included. A root with children A (which has
// A1) and B gives root 0, A 1, A1 2, B 3; selectByIndex counts the same way. The list is built
// anew on each call.
QList<QTreeWidgetItem*> DBTreeView::allNodes() const
{
    QList<QTreeWidgetItem*> out;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        out << item;
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i) walk(topLevelItem(i));
    return out;
}

int DBTreeView::nodeCount() const { return static_cast<int>(allNodes().size()); }

QVariant DBTreeView::currentKey() const
{
    const QTreeWidgetItem* item = currentItem();
    return item ? item->data(0, kKeyRole) : QVariant();
}

QString DBTreeView::currentText() const { return currentItem() ? currentItem()->text(0) : QString(); }

bool DBTreeView::currentIsRoot() const { return currentItem() && !currentItem()->parent(); }

bool DBTreeView::selectByIndex(int index)
{
    const QList<QTreeWidgetItem*> nodes = allNodes();
    // An index out of range, such as 0 in an empty tree, leaves the current node as it is.
    if (index < 0 || index >= nodes.size()) return false;
    setCurrentItem(nodes[index]);
    scrollToItem(nodes[index]);
    return true;
}

bool DBTreeView::selectByKey(const QVariant& key)
{
    // Keys are compared as texts, so the number 12 finds the node stored as "12".
    for (QTreeWidgetItem* item : allNodes()) {
        if (item->data(0, kKeyRole).toString() == key.toString()) {
            setCurrentItem(item);
            scrollToItem(item);
            return true;
        }
    }
    return false;
}

bool DBTreeView::selectByText(const QString& text)
{
    // The match is exact and regards case, unlike the grid filters.
    for (QTreeWidgetItem* item : allNodes()) {
        if (item->text(0) == text) {
            setCurrentItem(item);
            scrollToItem(item);
            return true;
        }
    }
    return false;
}

void DBTreeView::expandCurrent()
{
    if (currentItem()) currentItem()->setExpanded(true);
}

// In this order the result is the node reached from the first top node by taking the first child
// until there is none.
QTreeWidgetItem* DBTreeView::firstChildlessNode() const
{
    for (QTreeWidgetItem* item : allNodes())
        if (item->childCount() == 0) return item;
    return nullptr;
}

void DBTreeView::editCurrent(std::function<void(const QString&)> onEnd)
{
    QTreeWidgetItem* item = currentItem();
    if (!item) return;
    // Set before the editor opens, so that a commit finds its node and callback in place. Without
    // a current node, onEnd is dropped uncalled.
    editing_ = item;
    editEnd_ = std::move(onEnd);
    editItem(item, 0);
}

void DBTreeView::onCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    // Either node may be null: there is no previous one at the first selection and no current one
    // once the tree is cleared.
    if (previous) {
        QFont f = previous->font(0);
        f.setBold(false);
        previous->setFont(0, f);
        // An empty value removes the node's own colour, so the style's text colour applies again.
        previous->setData(0, Qt::ForegroundRole, QVariant());
    }
    if (current) {
        QFont f = current->font(0);
        f.setBold(true);
        current->setFont(0, f);
        current->setForeground(0, QColor(Qt::red));
    }
    if (!loading_) positionQuery();
}

void DBTreeView::positionQuery()
{
    if (!query_ || !query_->isOpen() || !currentItem()) return;
    query_->locate(keyField_, currentItem()->data(0, kKeyRole));
}

void DBTreeView::mouseReleaseEvent(QMouseEvent* e)
{
    QTreeWidget::mouseReleaseEvent(e);
    if (e->button() == Qt::RightButton) {
        // The node under the pointer becomes current before the signal, so the receiver finds the
        // query on that node's row. Over blank space the current node stays and the signal is
        // still sent.
        if (QTreeWidgetItem* item = itemAt(e->position().toPoint())) setCurrentItem(item);
        Q_EMIT popupRequested(e->globalPosition().toPoint());
    }
}

}  // namespace jxc::grid
