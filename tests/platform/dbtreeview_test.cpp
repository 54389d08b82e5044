// DBTreeView: nodes from key/parent/text rows, selection positions the query, in-place edit.

#include "platform/db/query.h"
#include "platform/grid/dbtreeview.h"

#include <QLineEdit>
#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace jxc;
using namespace jxc::grid;

namespace {

class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 所有类别 (1) with 默认类别 (2) and 手机 (4); 国产 (3) under 默认类别; 孤儿 (6) points at itself
        // and 循环 (7) / (8) point at each other.
        q.setRows({QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_name")},
                  {{1, 0, QStringLiteral("所有类别")},
                   {2, 1, QStringLiteral("默认类别")},
                   {3, 2, QStringLiteral("国产")},
                   {4, 1, QStringLiteral("手机")},
                   {5, 4, QStringLiteral("国产")}});
        tree.setQuery(&q, QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_name"));
    }
    db::Query q;
    DBTreeView tree;
};

TEST_F(TreeViewTest, BuildsTheTreeFromParentLinksAndStartsAtTheRoot)
{
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), u"所有类别");
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tree.nodeCount(), 5);
    EXPECT_TRUE(tree.currentIsRoot());
    EXPECT_EQ(tree.currentKey().toString(), u"1");
    EXPECT_TRUE(tree.currentItem()->font(0).bold());
    EXPECT_EQ(tree.currentItem()->foreground(0).color(), QColor(Qt::red));
}

TEST_F(TreeViewTest, SelectingANodePositionsTheQuery)
{
    ASSERT_TRUE(tree.selectByText(QStringLiteral("国产")));  // the first of the two, in display order
    EXPECT_EQ(q.field(QStringLiteral("gc_key")).asString(), u"3");
    EXPECT_FALSE(tree.currentIsRoot());
    ASSERT_TRUE(tree.selectByKey(5));
    EXPECT_EQ(q.field(QStringLiteral("gc_pid")).asString(), u"4");
    ASSERT_TRUE(tree.selectByIndex(1));
    EXPECT_EQ(tree.currentText(), u"默认类别");
    // The previous node is plain again.
    EXPECT_FALSE(tree.topLevelItem(0)->child(1)->child(0)->font(0).bold());
    EXPECT_FALSE(tree.selectByKey(99));
    EXPECT_FALSE(tree.selectByIndex(5));
    EXPECT_EQ(tree.firstChildlessNode()->text(0), u"国产");
    EXPECT_EQ(tree.firstChildlessNode()->data(0, Qt::UserRole + 1).toString(), u"3");
}

TEST_F(TreeViewTest, ReloadKeepsTheCurrentKeyAndSurvivesCycles)
{
    ASSERT_TRUE(tree.selectByKey(4));
    q.setRows({QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_name")},
              {{1, 0, QStringLiteral("所有类别")},
               {4, 1, QStringLiteral("手机")},
               {6, 6, QStringLiteral("孤儿")},
               {7, 8, QStringLiteral("甲")},
               {8, 7, QStringLiteral("乙")}});
    tree.reload();
    EXPECT_EQ(tree.currentKey().toString(), u"4");
    EXPECT_EQ(tree.nodeCount(), 5);  // no node lost in a cycle
}

TEST_F(TreeViewTest, InPlaceEditReportsTheEditedText)
{
    tree.show();
    ASSERT_TRUE(tree.selectByKey(4));
    QString edited;
    int calls = 0;
    tree.editCurrent([&](const QString& text) {
        edited = text;
        ++calls;
    });
    auto* editor = tree.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("平板"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &press);
    QApplication::processEvents();  // the view commits a finished edit from its event queue,
    QApplication::processEvents();  // and the receiver runs after that
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(edited, u"平板");
}

// A window rebuilds the nodes when a rename ends. An edit ended by moving to another node is
// committed while the view moves its current node: the rebuild waits for that move to finish, and
// the tree ends on the node moved to. A reload drops an edit still open.
TEST_F(TreeViewTest, EditEndedByMovingElsewhereRebuildsAfterTheMove)
{
    tree.show();
    ASSERT_TRUE(tree.selectByKey(4));
    QStringList ended;
    tree.editCurrent([&](const QString& text) {
        ended << text;
        q.setRows({QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_name")},
                  {{1, 0, QStringLiteral("所有类别")}, {2, 1, QStringLiteral("默认类别")}, {4, 1, text}});
        tree.reload();
    });
    auto* editor = tree.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("平板"));
    QTreeWidgetItem* other = tree.topLevelItem(0)->child(0);
    ASSERT_EQ(other->text(0), u"默认类别");
    tree.setCurrentItem(other);  // commits the edit on the way
    EXPECT_TRUE(ended.isEmpty());  // not under the move
    QApplication::processEvents();
    EXPECT_EQ(ended, QStringList{QStringLiteral("平板")});
    EXPECT_EQ(tree.nodeCount(), 3);
    EXPECT_EQ(tree.currentKey().toString(), u"2");
    ASSERT_TRUE(tree.selectByKey(4));
    EXPECT_EQ(tree.currentText(), u"平板");

    tree.editCurrent([&](const QString& text) { ended << text; });
    tree.reload();
    QApplication::processEvents();
    tree.currentItem()->setText(0, QStringLiteral("手机"));
    QApplication::processEvents();
    EXPECT_EQ(ended.size(), 1);
}

}  // namespace
