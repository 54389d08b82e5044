#pragma once
// The window kit: what every window is built with, so that windows read alike and none wires its
// own exception routing or key handling.
//
//   wire(sender, signal, receiver, handler)  connects a signal to a handler that runs guarded (an
//                     exception it throws reaches the application's handler, as one escaping an
//                     event would). The handler is a member function of the receiver, taking no
//                     arguments or the signal's, or any callable.
//   ButtonRow         a row of push buttons, right-aligned by default; add() makes and wires one.
//   FieldGrid         labelled fields: "标签：" beside its control, one row each, notes and wide
//                     rows in between; the label's buddy is its field.
//   Form::keys()      the window's key map (keymap.h): F5 the default action, Esc, Enter moving
//                     to the next control, and any key a window adds.
//
// A window with two fields and two buttons:
//
//   TF_Dept::TF_Dept()
//   {
//       auto* lay = new QVBoxLayout(this);
//       auto* fields = new ui::FieldGrid(this);
//       tName = fields->field(QStringLiteral("部门名称："), new QLineEdit(this));
//       tNote = fields->field(QStringLiteral("备　　注："), new QLineEdit(this));
//       fields->note(lMsg = new QLabel(this));
//       lay->addLayout(fields);
//       auto* row = new ui::ButtonRow(this);
//       btnOK = row->add(QStringLiteral("确定(F5)"), this, &TF_Dept::btnOKClick);
//       btnCancel = row->add(QStringLiteral("退出(Esc)"), this, &TF_Dept::btnCancelClick);
//       lay->addLayout(row);
//       ui::wire(tName, &QLineEdit::textEdited, this, &TF_Dept::tNameChange);
//       keys().defaultAction([this] { btnOKClick(); })
//             .escape([this] { btnCancelClick(); })
//             .enterMovesFocus();
//   }

#include "platform/ui/application.h"
#include "platform/ui/form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include <type_traits>
#include <utility>

class QLabel;

namespace jxc::ui {

namespace detail {

template <class Receiver, class Handler, class... Args>
void invokeHandler(Receiver* receiver, Handler& handler, Args&&... args)
{
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        if constexpr (std::is_invocable_v<Handler, Receiver*, Args...>) (receiver->*handler)(std::forward<Args>(args)...);
        else (receiver->*handler)();
    } else {
        if constexpr (std::is_invocable_v<Handler&, Args...>) handler(std::forward<Args>(args)...);
        else handler();
    }
}

}  // namespace detail

// Connects `signal` of `sender` to `handler` in `receiver`'s context; the handler runs guarded.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection wire(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, [receiver, handler](auto&&... args) mutable {
        guarded([&] { detail::invokeHandler(receiver, handler, std::forward<decltype(args)>(args)...); });
    });
}

// A row of push buttons. Right-aligned: a stretch comes first; Align::Left adds none, so the
// window can put a check box or a stretch of its own in front.
class ButtonRow : public QHBoxLayout {
public:
    enum class Align { Right, Left };
    explicit ButtonRow(QWidget* owner, Align align = Align::Right);

    // A button captioned `text`; a click runs `handler` of `receiver`, guarded.
    template <class Receiver, class Handler>
    QPushButton* add(const QString& text, Receiver* receiver, Handler handler)
    {
        QPushButton* b = add(text);
        wire(b, &QPushButton::clicked, receiver, handler);
        return b;
    }
    // A button captioned `text`, to be wired by the window.
    QPushButton* add(const QString& text);
    // A control the window made itself.
    template <class W>
    W* add(W* w)
    {
        addWidget(w);
        applyMinimumWidth(w);
        return w;
    }
    ButtonRow& stretch()
    {
        addStretch(1);
        return *this;
    }
    // Every button of the row, those added before and after, at least `width` pixels wide.
    ButtonRow& minimumButtonWidth(int width);

private:
    void applyMinimumWidth(QWidget* w);
    QWidget* owner_;
    int minimumWidth_ = 0;
};

// The small "…" button beside a name box that opens its picker. The skins pad push buttons so much
// that the sign alone no longer fits and shows as a dot; this one is drawn without padding and is
// no Tab stop (the picker opens from the box by key).
QPushButton* pickButton(QWidget* parent);

// Texts a window sets off in colour: alert (red: a price to watch, a figure to check, a warning)
// and notice (blue: a hint beside a list). The skin sheet gives each a shade that reads on its own
// ground, light or dark; without a skin the light shades stand.
void markAlert(QWidget* w);
void markNotice(QWidget* w);

// Labelled fields in two columns: the caption at the left, its control at the right.
class FieldGrid : public QGridLayout {
public:
    explicit FieldGrid(QWidget* owner);

    // A row "caption field"; the caption's buddy is the field. Returns the field.
    template <class W>
    W* field(const QString& caption, W* w)
    {
        addRow(caption, w);
        return w;
    }
    // A row with only a field column (a hint under the field above).
    template <class W>
    W* note(W* w)
    {
        addWidget(w, next_++, 1);
        return w;
    }
    // A row across both columns.
    template <class W>
    W* span(W* w, Qt::Alignment align = {})
    {
        addWidget(w, next_++, 0, 1, 2, align);
        return w;
    }
    // The caption of a field added with field().
    QLabel* captionOf(const QWidget* field) const;

private:
    void addRow(const QString& caption, QWidget* w);
    QWidget* owner_;
    int next_ = 0;
};

}  // namespace jxc::ui
