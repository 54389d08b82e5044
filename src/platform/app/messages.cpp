/*
 * Boxes and questions alike go through message(), which hands them to the one installed handler
 * or, without one, logs them and answers by kind. Setting an empty handler brings that fallback
 * back.
 */
#include "platform/app/messages.h"

#include <QDebug>

namespace jxc::ui {

namespace {
MessageHandler& handler()
{
    // Built on first use, so a handler can be installed even while other files' statics are being
    // initialised.
    static MessageHandler h;
    return h;
}

Answer message(BoxKind kind, const QString& title, const QString& text)
{
    if (handler()) return handler()(kind, title, text);
    qWarning().noquote() << title << text;
    if (kind == BoxKind::YesNo || kind == BoxKind::NoYes) return Answer::No;
    if (kind == BoxKind::YesNoCancel) return Answer::Cancel;
    return Answer::Ok;
}
}  // namespace

void setMessageHandler(MessageHandler h) { handler() = std::move(h); }

void showInfo(const QString& text) { message(BoxKind::Info, kTitleInfo, text); }

void showPlain(const QString& text) { message(BoxKind::Plain, kTitleInfo, text); }

bool askYesNo(const QString& text) { return message(BoxKind::YesNo, kTitleAsk, text) == Answer::Yes; }

bool askNoByDefault(const QString& text) { return message(BoxKind::NoYes, kTitleAsk, text) == Answer::Yes; }

Answer askYesNoCancel(const QString& text) { return message(BoxKind::YesNoCancel, kTitleAsk, text); }

}  // namespace jxc::ui
