#pragma once
// DBTreeView: the data-bound tree of the goods windows (the class trees), over a db::Query with a
// key, a parent and a text field. The root is the row whose parent has no row; every other row
// hangs under the row whose key is its parent. The current node positions the query on its row,
// so a window reads the class it acts on from the query, as from a grid.
//
// Leaves and branches carry their own image; the selected node is drawn bold and red. Clicks,
// double clicks and right-button releases are reported; the text of a node can be edited in place,
// and the window stores the edited text in its end callback.

#include "platform/db/query.h"

#include <QTreeWidget>

#include <functional>

namespace jxc::grid {

class DBTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit DBTreeView(QWidget* parent = nullptr);

    void setQuery(db::Query* query, const QString& keyField, const QString& parentField, const QString& textField);
    db::Query* query() const { return query_; }

    // Builds the nodes from the query's rows again (the query is opened when it is not); the node
    // of the same key stays current when it still exists, else the first node.
    void reload();

    // The current node's key (invalid when the tree is empty).
    QVariant currentKey() const;
    QString currentText() const;
    // Whether the current node is the root.
    bool currentIsRoot() const;
    bool isEmptyTree() const { return topLevelItemCount() == 0; }

    // Selecting a node makes it current, shows it and positions the query.
    bool selectByIndex(int index);  // in display order, depth first; 0 is the root
    bool selectByKey(const QVariant& key);
    bool selectByText(const QString& text);  // the first node whose text equals it
    void expandCurrent();
    // The first node (display order) without children; nullptr for an empty tree.
    QTreeWidgetItem* firstChildlessNode() const;
    int nodeCount() const;

    // Starts the in-place edit of the current node's text; `onEnd` gets the edited text once the
    // edit has ended (also unchanged), from the event queue, so it may rebuild the nodes; Esc
    // cancels without a call, and so does a reload while the edit is open.
    void editCurrent(std::function<void(const QString& text)> onEnd);

Q_SIGNALS:
    void nodeClicked();
    void nodeDoubleClicked();
    void popupRequested(const QPoint& globalPos);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void onCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void positionQuery();
    QList<QTreeWidgetItem*> allNodes() const;
    void decorate(QTreeWidgetItem* item);

    db::Query* query_ = nullptr;
    QString keyField_;
    QString parentField_;
    QString textField_;
    std::function<void(const QString&)> editEnd_;
    QTreeWidgetItem* editing_ = nullptr;
    bool loading_ = false;
};

}  // namespace jxc::grid
