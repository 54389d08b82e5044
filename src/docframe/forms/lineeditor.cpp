/*
 * Gives a line editor its bottom button row and key handling, and closes an editor whose listed
 * document is gone.
 */
#include "docframe/forms/lineeditor.h"

#include "core/dbo.h"
#include "platform/ui/form.h"
#include "platform/ui/kit.h"
#include "posting/auditcommand.h"

#include <QBoxLayout>
#include <QPushButton>

namespace jxc::docframe {

EditorButtons addEditorButtons(ui::Form* editor, QBoxLayout* lay, const std::function<void()>& ok,
                               const std::function<QList<QPushButton*>(ui::ButtonRow*)>& before)
{
    auto* row = new ui::ButtonRow(editor);
    // The kind's buttons enter the row first, so they stand before 确定 and 退出; the returned list
    // serves to switch off their auto-default too.
    QList<QPushButton*> buttons = before ? before(row) : QList<QPushButton*>{};
    EditorButtons b;
    b.ok = row->add(QStringLiteral("确定(F5)"), editor, ok);
    b.exit = row->add(QStringLiteral("退出(Esc)"), editor, [editor] { editor->closeForm(); });
    buttons << b.ok << b.exit;
    for (QPushButton* button : buttons) button->setAutoDefault(false);
    lay->addLayout(row);
    editor->keys().defaultAction(ok).enterMovesFocus();
    editor->closeOnEscape();
    return b;
}

bool closeWhenListedGone(ui::Form& editor)
{
    // False leaves the editor open and untouched for another try.
    if (!posting::ListedDocument::innermostGone(currentDb())) return false;
    editor.closeForm();
    return true;
}

}  // namespace jxc::docframe
