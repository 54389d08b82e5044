#pragma once
// The system's message boxes and questions, as engine code asks for them. Widget-free: the window
// layer installs the handler that shows them (or, in tests, answers them by script); without one,
// a box is only logged and a question answered No.

#include <QString>

#include <functional>

namespace jxc::ui {

enum class Answer { Ok, Yes, No, Cancel };

enum class BoxKind {
    Info,         // "系统提示", OK, information icon
    Plain,        // "系统提示", OK, no icon (the global exception handler)
    YesNo,        // "信息提醒", Yes/No
    YesNoCancel,  // "信息提醒", Yes/No/Cancel
    NoYes,        // "信息提醒", Yes/No with No the default: a question whose Yes replaces data
};

inline const QString kTitleInfo = QStringLiteral("系统提示");
inline const QString kTitleAsk = QStringLiteral("信息提醒");

void showInfo(const QString& text);
void showPlain(const QString& text);
bool askYesNo(const QString& text);  // true on Yes
// The same with 否 the default button, for a Yes that cannot be taken back: Enter answers No.
bool askNoByDefault(const QString& text);
Answer askYesNoCancel(const QString& text);

using MessageHandler = std::function<Answer(BoxKind kind, const QString& title, const QString& text)>;
void setMessageHandler(MessageHandler h);

}  // namespace jxc::ui
