#pragma once
// What every line editor's window shares beyond its goods facts (goodsfacts.h): the hand-over of
// its mode and goods while it is open, and its button row.

#include "core/handover.h"

#include <QComboBox>
#include <QLineEdit>
#include <QList>

#include <functional>

class QBoxLayout;
class QPushButton;

namespace jxc::ui {
class ButtonRow;
class Form;
}  // namespace jxc::ui

namespace jxc::docframe {

// A line editor's run: the caller hands the editor its mode in dlgFlag and its goods in
// curGoodsSn for as long as the editor is open, and both are cleared when it is done, however it
// ends; an error thrown out of the editor leaves no mode behind for the next window to misread.
class EditorHandover {
public:
    EditorHandover(const QString& mode, const QString& goods)
    {
        dlgFlag = mode;
        curGoodsSn = goods;
    }
    ~EditorHandover()
    {
        dlgFlag.clear();
        curGoodsSn.clear();
    }
    EditorHandover(const EditorHandover&) = delete;
    EditorHandover& operator=(const EditorHandover&) = delete;
};

// The boxes whose text a goods line editor's confirm takes as it stands, where the kind has them.
struct EditorBoxes {
    const QComboBox* unit = nullptr;
    const QLineEdit* note = nullptr;
    const QLineEdit* partNo = nullptr;
    const QLineEdit* orderNo = nullptr;
};

// The line a goods line editor confirms, in its kind's struct: the mode and goods it was handed,
// the row it opened on and the texts of its boxes, each where the struct has it. The kind adds its
// figures, read its own way, and its document.
template <class Line>
Line editorLine(qint64 id, const EditorBoxes& boxes = {})
{
    Line l;
    l.mode = dlgFlag;
    if constexpr (requires { l.goods; }) l.goods = curGoodsSn;
    l.id = id;
    const auto take = [](QString& to, const auto* box) {
        if (!box) return;
        if constexpr (requires { box->currentText(); })
            to = box->currentText();
        else
            to = box->text();
    };
    if constexpr (requires { l.unit; }) take(l.unit, boxes.unit);
    if constexpr (requires { l.note; }) take(l.note, boxes.note);
    if constexpr (requires { l.partNo; }) take(l.partNo, boxes.partNo);
    if constexpr (requires { l.orderNo; }) take(l.orderNo, boxes.orderNo);
    return l;
}

// The editor's buttons at the foot of `lay`: the kind's own (`before`), then 确定(F5) running `ok`
// and 退出(Esc) closing the editor. None is a default button, so Enter walks the boxes; F5
// confirms and Esc leaves from anywhere.
struct EditorButtons {
    QPushButton* ok = nullptr;
    QPushButton* exit = nullptr;
};
EditorButtons addEditorButtons(ui::Form* editor, QBoxLayout* lay, const std::function<void()>& ok,
                               const std::function<QList<QPushButton*>(ui::ButtonRow*)>& before = {});

// After a refused confirm (said already): an editor opened from the pending list on a document
// deleted, audited or renumbered meanwhile closes, having written nothing, since nothing the clerk
// corrects in it brings the document back; the list behind is read again when it has closed.
// Returns whether it closed; an editor of the entry's own drafts stays for the clerk to correct.
bool closeWhenListedGone(ui::Form& editor);

}  // namespace jxc::docframe
