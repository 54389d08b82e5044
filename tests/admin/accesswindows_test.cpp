// The role editor, the operator windows, the password change, the log viewer and the notepad,
// driven offscreen as an administrator would: keys, the check tree, the menu, the boxes.

#include "admin/forms/accesswindows.h"
#include "admin/forms/admin.h"
#include "admin/forms/bqjl.h"
#include "admin/forms/pwdmodi.h"
#include "admin/forms/role.h"
#include "admin/forms/viewlog.h"
#include "admin/logview.h"
#include "admin/notepad.h"
#include "admin/operators.h"
#include "admin/rightpositions.h"
#include "admin/roles.h"
#include "core/forms/windowopen.h"
#include "core/loginstate.h"
#include "core/passwords.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "support/posting/postingfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

using namespace jxc;

namespace {

// Drives the administration windows through their real widgets and checks three things: what the
// window shows, which message boxes appeared and in what order, and what was stored. Each test
// queues its scripts and box answers first and then opens a window through play; the script runs
// while that window is modal, and the checks on the stored data follow once it has closed. The
// tests share the fixture's dialog recorder and the global adminName and adminRole, which decide
// whose rights apply.
const QStringList kWindows = {QStringLiteral("TF_Role"), QStringLiteral("TF_Admin"), QStringLiteral("TF_PwdModi"),
                              QStringLiteral("TF_ViewLog"), QStringLiteral("TF_Bqjl")};

// A key typed into `w` as a user's key would reach it: the window's key preview first.
void sendKey(QWidget* w, int key)
{
    // Focus is moved only when it is elsewhere, and the pending events are run so that the focus
    // change has taken effect before the key arrives.
    if (QApplication::focusWidget() != w) {
        w->setFocus();
        QApplication::processEvents();
    }
    // sendEvent delivers synchronously and does not take ownership, so the event can live on the
    // stack and the key's effects can be checked on the next line.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

void type(QLineEdit* e, const QString& text)
{
    // setText does not emit textEdited, which Qt keeps for edits by the user, so the signal is
    // emitted by hand for windows that listen to it.
    e->setFocus();
    e->setText(text);
    Q_EMIT e->textEdited(text);
}

class AccessWindows : public test::PostingTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the logged-in operator is then put in place as the
        // built-in administrator, and the windows are registered so that play can find them by
        // class name.
        PostingTest::SetUp();
        adminName = QStringLiteral("admin");
        adminRole = admin::kBuiltinSn;
        registerAccessWindows();
    }
    void TearDown() override
    {
        // The window factories are released before the base fixture is torn down. findWindow may
        // give null for a name, hence the check.
        for (const QString& w : kWindows)
            if (const WindowFactory* f = findWindow(w)) f->release();
        // A box or dialog the test did not prepare for fails it here, even when the test's own
        // checks passed.
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        adminName.clear();
        adminRole.clear();
        PostingTest::TearDown();
    }
    // Opens a registered window, playing `script` inside it.
    template <class W>
    void play(const QString& className, std::function<void(W*)> script)
    {
        // The script has to be queued before openWindow, which runs it while the window is open.
        // The cast is unchecked, so W must be the class that className names.
        dialogs->onModal(className, [script](ui::Form* f) { script(static_cast<W*>(f)); });
        // A failed ASSERT returns from play only; the calling test carries on with its later
        // checks.
        ASSERT_GE(openWindow(className, Keep::Kept), 0);
    }
    static QTreeWidgetItem* node(QTreeWidget* tree, int group, int position)
    {
        // Groups count from 0 but positions from 1, as places in a rights string do: node(tree, 5,
        // 16) is child 15 of the sixth group.
        return tree->topLevelItem(group)->child(position - 1);
    }
    static QString ticks(QTreeWidget* tree)
    {
        // Builds one digit per child in tree order, with the groups parted by a slash. Two groups
        // of three and two children with only the very first ticked give 100/00.
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QString s;
            for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
                s += tree->topLevelItem(i)->child(j)->checkState(0) == Qt::Checked ? u'1' : u'0';
            out << s;
        }
        return out.join(QLatin1Char('/'));
    }
};

// ---- roles ----------------------------------------------------------------------------------------

TEST_F(AccessWindows, RoleEditorSavesTheTickedPositions)
{
    play<TF_Role>(QStringLiteral("TF_Role"), [this](TF_Role* w) {
        EXPECT_EQ(w->cxGrid->footerText(QStringLiteral("r_sn")), QStringLiteral("记录数：1"));
        // A nested dialog's script is queued before the click that opens it, because the click
        // does not return until that dialog has closed.
        dialogs->onModal(QStringLiteral("TF_Role_Add"), [](ui::Form* f) {
            auto* e = static_cast<TF_Role_Add*>(f);
            EXPECT_EQ(e->windowTitle(), QStringLiteral("增加角色"));
            // The six groups, all ticked for a new role.
            ASSERT_EQ(e->chkTree->topLevelItemCount(), 6);
            EXPECT_EQ(e->chkTree->topLevelItem(5)->text(0), QStringLiteral("其它操作"));
            EXPECT_EQ(node(e->chkTree, 5, 16)->text(0), QStringLiteral("清除日志"));
            EXPECT_TRUE(e->chkSele->isChecked());
            EXPECT_EQ(e->chkTree->topLevelItem(0)->checkState(0), Qt::Checked);
            EXPECT_FALSE(ticks(e->chkTree).contains(u'0'));
            e->chkSele->click();  // unticks every node
            EXPECT_FALSE(ticks(e->chkTree).contains(u'1'));
            // Three ticks in a larger group leave its parent partially checked, which is checked
            // below.
            for (int p : {1, 2, 3}) node(e->chkTree, 0, p)->setCheckState(0, Qt::Checked);
            node(e->chkTree, 3, 10)->setCheckState(0, Qt::Checked);
            EXPECT_EQ(e->chkTree->topLevelItem(0)->checkState(0), Qt::PartiallyChecked);
            // No name yet: refused, the dialog stays.
            sendKey(e->tname, Qt::Key_F5);
            EXPECT_TRUE(e->isVisible());
            type(e->tname, QStringLiteral("采购员"));
            sendKey(e->tname, Qt::Key_F5);
        });
        w->btnAdd->click();
        EXPECT_EQ(w->cxGrid->footerText(QStringLiteral("r_sn")), QStringLiteral("记录数：2"));
        // After the save the role query stands on the new role, so the btnModi click below opens
        // that one.
        EXPECT_EQ(F_DataModule->Q_Role.field(QStringLiteral("r_name")).asString(), QStringLiteral("采购员"));

        // Modifying reads the ticks back from the stored strings.
        dialogs->onModal(QStringLiteral("TF_Role_Add"), [](ui::Form* f) {
            auto* e = static_cast<TF_Role_Add*>(f);
            EXPECT_EQ(e->tname->text(), QStringLiteral("采购员"));
            // Positions 1 to 3 of the first group come back as a leading 111, and position 10 of
            // the fourth group as 0000000001.
            EXPECT_EQ(ticks(e->chkTree), QStringLiteral("1110000000000000000/000000000000000000/00000/0000000001/"
                                                        "00000000000/0000000000000000"));
            // Ticking a group node ticks all its children; the wlzk column is checked below to be
            // all ones.
            e->chkTree->topLevelItem(4)->setCheckState(0, Qt::Checked);  // the whole 往来帐款 group
            e->btnOK->click();
        });
        w->btnModi->click();
        // The built-in role is not opened.
        w->cxGrid->locate(QStringLiteral("r_sn"), admin::kBuiltinSn);
        w->btnModi->click();
    });
    // The first text comes from F5 without a name, the second from trying to modify the built-in
    // role.
    EXPECT_EQ(dialogs->texts(), (QStringList{admin::kRoleNameRequired, admin::kBuiltinRoleNotModified}));
    // The columns cggl to qtcz hold the six groups in tree order. rcgl has no group in the tree
    // and stays empty, which is why the expected row ends in a colon.
    EXPECT_EQ(rows(QStringLiteral("select r_sn,cggl,xsgl,kcgl,tjgl,wlzk,qtcz,rcgl from jxc_role where r_name='采购员'")),
              QStringLiteral("100002:1110000000000000000:000000000000000000:00000:0000000001:11111111111:0000000000000000:"));
    // Two openings, one to add and one to modify: the third attempt, on the built-in role, never
    // reached the dialog.
    EXPECT_EQ(dialogs->modalsShown.count(QStringLiteral("TF_Role_Add")), 2);
}

TEST_F(AccessWindows, RoleListDeletesAfterTheQuestion)
{
    ASSERT_TRUE(admin::saveRole(0, {QStringLiteral("仓管员"), {}}).isDone());
    // One answer is enough, since the role in use is refused before any question is asked.
    dialogs->queueAnswer(ui::Answer::Yes);
    play<TF_Role>(QStringLiteral("TF_Role"), [](TF_Role* w) {
        w->btnDel->click();  // the built-in role, held by admin
        w->cxGrid->locate(QStringLiteral("r_name"), QStringLiteral("仓管员"));
        w->btnDel->click();
        EXPECT_EQ(w->cxGrid->rowCount(), 1);
    });
    EXPECT_EQ(dialogs->texts(), (QStringList{admin::kRoleInUse, admin::kRoleDeleteQuestion}));
}

// ---- operators ------------------------------------------------------------------------------------

TEST_F(AccessWindows, OperatorsAreAddedModifiedCopiedAndPasted)
{
    // This role gets the code 100002 and is second in the dialog's role list, hence index 1 below.
    ASSERT_TRUE(admin::saveRole(0, {QStringLiteral("采购员"), {QStringLiteral("111")}}).isDone());
    play<TF_Admin>(QStringLiteral("TF_Admin"), [this](TF_Admin* w) {
        EXPECT_FALSE(w->mPaste->isEnabled());
        EXPECT_FALSE(w->cxGrid->column(QStringLiteral("a_zreoje"))->visible());
        dialogs->onModal(QStringLiteral("TF_Admin_Add"), [](ui::Form* f) {
            auto* d = static_cast<OperatorDialog*>(f);
            EXPECT_EQ(d->comRole->currentText(), QStringLiteral("系统管理员"));  // the first role
            EXPECT_EQ(d->tpwd->echoMode(), QLineEdit::Password);
            type(d->tname, QStringLiteral("王五"));
            // Enter moves on to the role list.
            sendKey(d->tname, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), d->comRole);
            d->comRole->setCurrentIndex(1);
            type(d->tpwd, QStringLiteral("Pw.7"));
            type(d->tpwd2, QStringLiteral("Pw.8"));
            // The dialog stays open after the refusal with its other fields intact, so correcting
            // the second password and pressing F5 again saves the operator.
            sendKey(d->tpwd2, Qt::Key_F5);  // refused: the passwords differ
            type(d->tpwd2, QStringLiteral("Pw.7"));
            d->tzreoje->setValue(0.5);
            sendKey(d->tpwd2, Qt::Key_F5);
        });
        w->btnAdd->click();
        EXPECT_EQ(w->cxGrid->footerText(QStringLiteral("a_sn")), QStringLiteral("数量：2"));
        // The grid's focus has moved to the operator just added, and the modify and copy steps
        // below act on that row.
        EXPECT_EQ(w->cxGrid->displayText(w->cxGrid->focusedRow(), QStringLiteral("r_name")), QStringLiteral("采购员"));

        // Modifying opens with empty passwords; left empty they keep the stored one.
        dialogs->onModal(QStringLiteral("TF_Admin_Modi"), [](ui::Form* f) {
            auto* d = static_cast<OperatorDialog*>(f);
            EXPECT_EQ(d->tname->text(), QStringLiteral("王五"));
            EXPECT_EQ(d->comRole->currentText(), QStringLiteral("采购员"));
            EXPECT_EQ(d->tpwd->text(), QString());
            EXPECT_DOUBLE_EQ(d->tzreoje->value(), 0.5);
            EXPECT_TRUE(d->comRole->isEnabled());
            // Set before the copy is taken, to show that a pasted operator does not inherit it:
            // the final rows have a_jy True for 王五 and False for both copies.
            d->chkJy->setChecked(true);
            d->btnOK->click();
        });
        w->btnModi->click();

        w->mCopy->trigger();
        EXPECT_TRUE(w->mPaste->isEnabled());
        w->mPaste->trigger();
        // One copy can be pasted repeatedly; two pastes take the count from 2 to 4.
        w->mPaste->trigger();
        EXPECT_EQ(w->cxGrid->footerText(QStringLiteral("a_sn")), QStringLiteral("数量：4"));
        // The key matches part of a name, here both copies, and below an operator's code; F2 and
        // Enter both start the search.
        type(w->tkey, QStringLiteral("复制"));
        sendKey(w->tkey, Qt::Key_F2);
        EXPECT_EQ(w->cxGrid->rowCount(), 2);
        type(w->tkey, QStringLiteral("100001"));
        sendKey(w->tkey, Qt::Key_Return);
        EXPECT_EQ(w->cxGrid->rowCount(), 1);
        w->cxGrid->locate(QStringLiteral("a_sn"), admin::kBuiltinSn);

        // The built-in operator: role and 停用 fixed; deleting it is refused.
        dialogs->onModal(QStringLiteral("TF_Admin_Modi"), [](ui::Form* f) {
            auto* d = static_cast<OperatorDialog*>(f);
            EXPECT_FALSE(d->comRole->isEnabled());
            EXPECT_FALSE(d->chkJy->isEnabled());
            // Escape leaves the dialog without saving, and the row of 100001 is unchanged in the
            // final check.
            sendKey(d->tname, Qt::Key_Escape);
        });
        w->btnModi->click();
        w->btnDel->click();
    });
    EXPECT_EQ(dialogs->texts(), (QStringList{admin::kOperatorPasswordsDiffer, admin::kBuiltinOperatorNotDeleted}));
    // A copy is named with 复制, the source's name and its own new code, as in 复制 王五100003, so names
    // stay distinct. Role and a_zreoje are carried over.
    EXPECT_EQ(rows(QStringLiteral("select a_sn,a_name,r_sn,a_zreoje,a_jy,a_jyt from jxc_admin order by id"), {}, QStringLiteral("|")),
              QStringLiteral("100001|admin|100001|0|False|0,100002|王五|100002|0.5|True|1,"
                             "100003|复制 王五100003|100002|0.5|False|0,100004|复制 王五100004|100002|0.5|False|0"));
    // A result of 0 or more is a match. It shows both that the modification with empty passwords
    // kept the old one and that the copies took it over.
    for (const char* name : {"王五", "复制 王五100003", "复制 王五100004"})
        EXPECT_GE(matchOperatorPassword(QString::fromUtf8(name), QStringLiteral("Pw.7")), 0) << name;
}

TEST_F(AccessWindows, PasswordChangeChecksThenCloses)
{
    ASSERT_TRUE(admin::addOperator({QStringLiteral("王五"), admin::kBuiltinSn, QStringLiteral("Pw.7"), QStringLiteral("Pw.7"), 0, false}).isDone());
    adminName = QStringLiteral("王五");
    play<TF_PwdModi>(QStringLiteral("TF_PwdModi"), [](TF_PwdModi* w) {
        EXPECT_EQ(w->tadmin->text(), QStringLiteral("王五"));
        EXPECT_EQ(w->focusWidget(), w->tpwd);
        // Differs from the stored password only in the case of its first letter, and is refused.
        type(w->tpwd, QStringLiteral("pw.7"));
        type(w->tnewpwd, QStringLiteral("新1"));
        type(w->tnewpwd2, QStringLiteral("新1"));
        sendKey(w->tnewpwd2, Qt::Key_F5);
        // The current password has still not been corrected, yet the message is about the new
        // pair: the two new entries are compared before the current password is checked.
        type(w->tnewpwd2, QStringLiteral("新2"));
        sendKey(w->tnewpwd2, Qt::Key_F5);
        EXPECT_TRUE(w->isVisible());
        type(w->tpwd, QStringLiteral("Pw.7"));
        type(w->tnewpwd2, QStringLiteral("新1"));
        sendKey(w->tnewpwd2, Qt::Key_F5);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(dialogs->texts(), (QStringList{admin::kCurrentPasswordWrong, admin::kNewPasswordsDiffer, admin::kPasswordChanged}));
    EXPECT_GE(matchOperatorPassword(QStringLiteral("王五"), QStringLiteral("新1")), 0);
}

// ---- the log ----------------------------------------------------------------------------------------

TEST_F(AccessWindows, LogViewerListsTheMonthAndClearsWithItsRight)
{
    // The pinned day is 2024-03-05; the window opens on the month so far.
    for (const char* time : {"2024-02-29 09:00:00", "2024-03-01 00:00:00", "2024-03-05 23:59:30"})
        c().exec(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values (?,'admin','登录系统')"), {QString::fromUtf8(time)});
    // The rights are given by group. Only the sixth string is filled, and it stops short of
    // position 16, 清除日志, so this role may view the log but not clear it.
    ASSERT_TRUE(admin::saveRole(0, {QStringLiteral("查看员"), {{}, {}, {}, {}, {}, QStringLiteral("000000000000001")}}).isDone());
    ASSERT_TRUE(admin::addOperator({QStringLiteral("王五"), QStringLiteral("100002"), {}, {}, 0, false}).isDone());
    adminName = QStringLiteral("王五");
    adminRole = QStringLiteral("100002");
    play<TF_ViewLog>(QStringLiteral("TF_ViewLog"), [](TF_ViewLog* w) {
        EXPECT_FALSE(w->btnClear->isVisibleTo(w));
        EXPECT_EQ(w->tdate1->date(), QDate(2024, 3, 1));
        // Both ends of the range count: midnight on March 1 and 23:59:30 on March 5 are listed,
        // February 29 is not. The newest entry comes first.
        EXPECT_EQ(w->cxGrid->footerText(QStringLiteral("log_time")), QStringLiteral("记录数：2"));
        EXPECT_EQ(w->cxGrid->displayText(0, QStringLiteral("log_time")), QStringLiteral("2024-03-05 23:59:30"));
        // The handler checks the right itself and does not rely on the button being hidden; the
        // refusal is the first text expected below.
        w->btnClearClick();  // as if it were reached without the button
    });
    adminName = QStringLiteral("admin");
    adminRole = admin::kBuiltinSn;
    // A single Yes is queued for two clicks on btnClear. The first click, on an empty list, must
    // not ask, or it would use up the answer.
    dialogs->queueAnswer(ui::Answer::Yes);
    play<TF_ViewLog>(QStringLiteral("TF_ViewLog"), [](TF_ViewLog* w) {
        EXPECT_TRUE(w->btnClear->isVisibleTo(w));
        type(w->tkey, QStringLiteral("王五"));
        sendKey(w->tkey, Qt::Key_Return);
        EXPECT_EQ(w->cxGrid->rowCount(), 0);
        w->btnClear->click();  // nothing listed: nothing to clear
        w->tkey->clear();
        sendKey(w->tkey, Qt::Key_F2);
        EXPECT_EQ(w->cxGrid->rowCount(), 2);
        w->btnClear->click();
        EXPECT_EQ(w->cxGrid->rowCount(), 0);
    });
    EXPECT_EQ(dialogs->texts(), (QStringList{QStringLiteral("您没有权限进行清除日志！"), admin::kClearLogQuestion}));
    // The whole table is empty, including the February entry that the window never listed:
    // clearing is not limited to the dates shown.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log")), 0);
}

// ---- the notepad --------------------------------------------------------------------------------------

TEST_F(AccessWindows, NotepadStoresOnCloseInsertsTheTimeAndFinds)
{
    // Opening and closing without typing is enough to store a note, the placeholder text read back
    // below.
    play<TF_Bqjl>(QStringLiteral("TF_Bqjl"), [](TF_Bqjl* w) { EXPECT_EQ(w->RichEdit1->toPlainText(), QString()); });
    QTextDocument stored;
    // The note is stored as HTML, so it goes through a document to compare its text without the
    // markup.
    stored.setHtml(admin::readNote());
    EXPECT_EQ(stored.toPlainText(), admin::kEmptyNote);

    play<TF_Bqjl>(QStringLiteral("TF_Bqjl"), [](TF_Bqjl* w) {
        EXPECT_EQ(w->cxFontSize->value(), 12);
        EXPECT_EQ(w->cxFontName->currentText(), QStringLiteral("宋体"));
        EXPECT_EQ(w->RichEdit1->toPlainText(), QStringLiteral("无内容"));
        w->RichEdit1->setPlainText(QStringLiteral("会议 王五 报价，再问王五"));
        // setPlainText leaves the cursor at the start; without this move the time would be
        // inserted before the text.
        w->RichEdit1->moveCursor(QTextCursor::End);
        w->btnTime->click();
        // With nothing selected, bold applies to what is inserted next, so only the exclamation
        // mark should carry the font weight looked for below.
        w->btnBold->click();
        w->RichEdit1->insertPlainText(QStringLiteral("!"));
        // The blanks around the key are dropped: the text does contain the key with its blanks,
        // but that match would start at 2, whereas 王 is at 3. The search also finds this first
        // occurrence although the cursor stood at the end.
        type(w->tfind, QStringLiteral(" 王五 "));
        sendKey(w->tfind, Qt::Key_F5);
        const QTextCursor c = w->RichEdit1->textCursor();
        EXPECT_EQ(c.selectionStart(), 3);
        EXPECT_EQ(c.selectedText(), QStringLiteral("王"));
        type(w->tfind, QStringLiteral("不存在"));
        sendKey(w->tfind, Qt::Key_F5);
        // A search without a match leaves the earlier selection in place.
        EXPECT_EQ(w->RichEdit1->textCursor().selectionStart(), 3);
    });
    stored.setHtml(admin::readNote());
    EXPECT_EQ(stored.toPlainText(), QStringLiteral("会议 王五 报价，再问王五2024-03-05 10:22!"));
    EXPECT_TRUE(admin::readNote().contains(QStringLiteral("font-weight:700"))) << admin::readNote().toStdString();
    // Two closings have stored the note, yet there is one row: the second replaced the first.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bqjl")), 1);
}

}  // namespace
