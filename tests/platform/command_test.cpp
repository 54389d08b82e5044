// The command runner: questions asked once each, a No writes nothing, refusals shown.

#include "platform/app/command.h"

#include <gtest/gtest.h>

using namespace jxc::cmd;

namespace {

// A command that needs two Yes answers before it writes, and counts its writes.
struct TwoQuestions {
    int writes = 0;
    int runs = 0;
    // Each run starts again from the top with the answers so far. An unanswered question is
    // returned at once, so the write is reached only when both have a Yes.
    Outcome operator()(const Answers& a)
    {
        ++runs;
        if (auto q = a.ask(QStringLiteral("库存不足，确定要审核吗？"))) return *q;
        if (auto q = a.ask(QStringLiteral("确定要取消审核吗？"))) return *q;
        ++writes;
        return Outcome::done();
    }
};

}  // namespace

TEST(CommandRunner, AsksEachQuestionOnceAndWritesAfterTheLastYes)
{
    TwoQuestions c;
    QStringList asked;
    // std::ref makes the runner work on this object; a copy would leave the counters checked below
    // at zero.
    const Outcome r = run(std::ref(c), scriptedAnswerer({true, true}, &asked), {});
    EXPECT_EQ(r.status, Status::Done);
    EXPECT_EQ(c.writes, 1);
    // The first run stops at question one, the second at question two, and the third writes.
    EXPECT_EQ(c.runs, 3);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("库存不足，确定要审核吗？"), QStringLiteral("确定要取消审核吗？")}));
}

TEST(CommandRunner, NoEndsTheRunWithNothingWritten)
{
    // No at once, Yes then No, and no answers at all, which counts as a No.
    for (const QList<bool>& script : {QList<bool>{false}, QList<bool>{true, false}, QList<bool>{}}) {
        TwoQuestions c;
        QStringList asked;
        const Outcome r = run(std::ref(c), scriptedAnswerer(script, &asked), {});
        EXPECT_EQ(r.status, Status::Declined);
        EXPECT_EQ(r.message, asked.last());
        EXPECT_EQ(c.writes, 0);
        // The empty script still has its first question asked, hence at least 1; the others give 1
        // and 2.
        EXPECT_EQ(asked.size(), std::max<qsizetype>(1, script.size()));
    }
}

TEST(CommandRunner, RefusalIsShownAndReturned)
{
    QStringList shown;
    const Outcome r = run([](const Answers&) { return Outcome::refused(QStringLiteral("单据已审核！"), 7); },
                          scriptedAnswerer({}), [&](const QString& t) { shown << t; });
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(r.reason, 7);
    EXPECT_EQ(shown, QStringList{QStringLiteral("单据已审核！")});

    shown.clear();
    // An outcome of nothing keeps its reason but shows no text. No question is asked, so the
    // answerer may be empty.
    EXPECT_EQ(run([](const Answers&) { return Outcome::nothing(3); }, {}, [&](const QString& t) { shown << t; }).reason, 3);
    EXPECT_TRUE(shown.isEmpty());
}

TEST(CommandRunner, AQuestionRepeatedAfterYesIsAFaultNotALoop)
{
    // It ignores its answers and asks the same again. Three Yes are scripted, so the throw comes
    // from the repetition, not from answers running out.
    auto stubborn = [](const Answers&) { return Outcome::question(QStringLiteral("再问一次？")); };
    EXPECT_THROW(run(stubborn, scriptedAnswerer({true, true, true}), {}), std::logic_error);
}
