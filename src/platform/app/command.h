#pragma once
// What a command (save, audit, cancel, delete, import, settlement) tells its caller, and the one
// runner that plays a command with whoever answers its questions.
//
// A command never asks inside its transaction: when it needs a Yes it rolls back and returns the
// question; the runner asks and runs the command again with that question among the accepted
// ones. Windows run commands with the dialog service's question; tests and the reliability worker
// with a scripted answerer. A question is identified by its text, so a shortage that changes
// between two runs (another workstation sold meanwhile) is asked again.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace jxc::cmd {

enum class Status {
    Done,      // the command did its work (and committed it)
    Nothing,   // nothing to do, nothing written, nothing to show (e.g. no document under the number)
    Refused,   // nothing written; `message` says why ("系统提示")
    Question,  // nothing written; ask `message` (Yes/No) and run again with it accepted
    Declined,  // the operator answered No to `message`: nothing written (set by the runner)
};

struct Outcome {
    Status status = Status::Nothing;
    QString message;
    // The command's own finer reason where callers tell cases apart (e.g. already audited
    // elsewhere); commands declare their own codes, 0 means none.
    int reason = 0;

    static Outcome done(QString message = {}) { return {Status::Done, std::move(message), 0}; }
    static Outcome nothing(int reason = 0) { return {Status::Nothing, {}, reason}; }
    static Outcome refused(QString message, int reason = 0) { return {Status::Refused, std::move(message), reason}; }
    static Outcome question(QString text) { return {Status::Question, std::move(text), 0}; }

    bool isDone() const { return status == Status::Done; }
};

// The questions the operator has said Yes to in this run of a command.
class Answers {
public:
    bool accepted(const QString& question) const { return m_yes.contains(question); }
    void accept(const QString& question) { m_yes.append(question); }
    // Asked once: returns the question when it has not been accepted yet, so a command writes
    //   if (auto q = answers.ask(text)) return *q;
    std::optional<Outcome> ask(const QString& question) const
    {
        if (accepted(question)) return std::nullopt;
        return Outcome::question(question);
    }

private:
    QStringList m_yes;
};

using Command = std::function<Outcome(const Answers&)>;
using Answerer = std::function<bool(const QString& question)>;  // true on Yes
using Shower = std::function<void(const QString& text)>;

// The dialog service's Yes/No question ("信息提醒") and box ("系统提示").
Answerer dialogAnswerer();
Shower dialogShower();

// Runs `command`, asking each question it returns and running it again after a Yes, until it
// ends. A refusal's text goes to `show` (none: not shown). A No ends the run with Declined. A
// question that comes back after it was accepted is a fault of the command and throws.
Outcome run(const Command& command, const Answerer& ask, const Shower& show);
// The same with the dialog service asking and showing, as the windows run commands.
Outcome run(const Command& command);

// An answerer for tests and workers: answers from `script` in order (the questions asked are
// recorded in `asked`), No once the script is used up.
Answerer scriptedAnswerer(QList<bool> script, QStringList* asked = nullptr);

}  // namespace jxc::cmd
