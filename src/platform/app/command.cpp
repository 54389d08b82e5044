/*
 * Plays a command until it returns something other than a question, carrying the accepted
 * questions from run to run in one local Answers. The one-argument run plugs in the dialogs for
 * asking and showing; scriptedAnswerer takes the place of the asking half.
 */
#include "platform/app/command.h"

#include "platform/app/messages.h"

#include <memory>
#include <stdexcept>

namespace jxc::cmd {

Answerer dialogAnswerer()
{
    return [](const QString& q) { return ui::askYesNo(q); };
}

Shower dialogShower()
{
    return [](const QString& text) { ui::showInfo(text); };
}

Outcome run(const Command& command, const Answerer& ask, const Shower& show)
{
    Answers answers;
    for (;;) {
        Outcome r = command(answers);
        switch (r.status) {
        case Status::Question:
            if (answers.accepted(r.message))
                throw std::logic_error("command asked an accepted question again: " + r.message.toStdString());
            if (!ask || !ask(r.message)) return {Status::Declined, r.message, r.reason};
            answers.accept(r.message);
            break;
        case Status::Refused:
            if (show) show(r.message);
            return r;
        default:
            return r;
        }
    }
}

Outcome run(const Command& command) { return run(command, dialogAnswerer(), dialogShower()); }

Answerer scriptedAnswerer(QList<bool> script, QStringList* asked)
{
    // Shared, since copying a std::function copies its lambda: each copy must use up the same
    // script. With {true}, the first question gets Yes, the second No.
    auto rest = std::make_shared<QList<bool>>(std::move(script));
    return [rest, asked](const QString& q) {
        if (asked) asked->append(q);
        return rest->isEmpty() ? false : rest->takeFirst();
    };
}

}  // namespace jxc::cmd
