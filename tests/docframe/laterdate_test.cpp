// The question that a later day asks in a document's date box, typed or clicked in the calendar,
// and how long its answer holds: a refused day stays refused while the calendar is open (its
// button let go chooses the day once more), the box left or the calendar dropped down again
// asks afresh, and a date the window sets itself asks nothing.

#include "support/fixtures.h"
#include "support/keyboard.h"

#include "docframe/forms/laterdate.h"
#include "platform/ui/form.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace jxc;
using namespace Qt::StringLiterals;

namespace {

const QString kQuestion9 = u"您选择的日期：2024-03-09，\r\n\r\n大于计算机的当前日期：2024-03-05，\r\n\r\n确认继续吗？"_s;

// A window with a date box under the guard, as the document windows and the change dialog have
// it, and a second control to leave the box for.
class DateBoxWindow : public ui::Form {
public:
    DateBoxWindow()
    {
        auto* lay = new QVBoxLayout(this);
        date = new QDateEdit(QDate(2024, 3, 5), this);
        date->setDisplayFormat(u"yyyy-MM-dd"_s);
        date->setCalendarPopup(true);
        other = new QLineEdit(this);
        lay->addWidget(date);
        lay->addWidget(other);
        guard = new docframe::LaterDateGuard(
            date,
            [this] {
                ++closeUps;
                guard->closedUp();
            },
            [this] {
                ++leaves;
                guard->closedUp();
            });
        connect(date, &QDateEdit::dateChanged, this, [this] { guard->changed(); });
    }
    QString day() const { return date->date().toString(u"yyyy-MM-dd"_s); }

    QDateEdit* date;
    QLineEdit* other;
    docframe::LaterDateGuard* guard;
    int closeUps = 0;
    int leaves = 0;
};

class LaterDateTest : public test::DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        w = std::make_unique<DateBoxWindow>();
        w->show();
        w->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(u"; "_s).toStdString();
        DataModuleTest::TearDown();
    }
    std::unique_ptr<DateBoxWindow> w;
};

struct ClickCase {
    const char* name;
    const char* day;
    std::optional<ui::Answer> answer;  // none: nothing is asked
    bool closedByQuestion;
    const char* kept;
};

void PrintTo(const ClickCase& k, std::ostream* os) { *os << k.name; }

class LaterDateClicks : public LaterDateTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(LaterDateClicks, TheAnswerDecidesTheDayAndTheNextDropDownAsksAgain)
{
    const ClickCase& k = GetParam();
    if (k.answer) dialogs->queueAnswer(*k.answer);
    test::clickCalendarDay(w->date, QString::fromLatin1(k.day), k.closedByQuestion);
    EXPECT_EQ(dialogs->texts(), k.answer ? QStringList{kQuestion9} : QStringList{});
    EXPECT_EQ(w->day(), QString::fromLatin1(k.kept));
    EXPECT_EQ(w->closeUps, 1);
    // Dropped down again, the later day is asked about afresh, whatever the first answer was.
    const qsizetype before = dialogs->texts().size();
    if (w->day() != u"2024-03-05"_s) w->guard->setQuietly(QDate(2024, 3, 5));
    dialogs->queueAnswer(ui::Answer::Yes);
    test::clickCalendarDay(w->date, u"9"_s);
    EXPECT_EQ(dialogs->texts().size(), before + 1);
    EXPECT_EQ(w->day(), u"2024-03-09"_s);
}

INSTANTIATE_TEST_SUITE_P(Cases, LaterDateClicks,
                         ::testing::Values(ClickCase{"Refused", "9", ui::Answer::No, false, "2024-03-05"},
                                           ClickCase{"RefusedWhileTheQuestionClosesTheCalendar", "9", ui::Answer::No, true,
                                                     "2024-03-05"},
                                           ClickCase{"Accepted", "9", ui::Answer::Yes, false, "2024-03-09"},
                                           ClickCase{"AnEarlierDayAsksNothing", "1", std::nullopt, false, "2024-03-01"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(LaterDateTest, ARefusalHoldsUntilTheBoxIsLeftAndADateSetQuietlyAsksNothing)
{
    w->date->setFocus();
    QApplication::processEvents();
    dialogs->queueAnswer(ui::Answer::No);
    w->date->setDate(QDate(2024, 3, 9));
    EXPECT_EQ(w->day(), u"2024-03-05"_s);
    // Refused: another later day goes back to today without a second question.
    w->date->setDate(QDate(2024, 3, 12));
    EXPECT_EQ(w->day(), u"2024-03-05"_s);
    EXPECT_EQ(dialogs->texts(), QStringList{kQuestion9});
    EXPECT_EQ(w->leaves, 0);

    w->other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->leaves, 1);
    dialogs->queueAnswer(ui::Answer::Yes);
    w->date->setDate(QDate(2024, 3, 9));
    EXPECT_EQ(w->day(), u"2024-03-09"_s);
    EXPECT_EQ(dialogs->texts().size(), 2);

    w->guard->forget();
    w->guard->setQuietly(QDate(2024, 3, 20));
    EXPECT_EQ(w->day(), u"2024-03-20"_s);
    EXPECT_EQ(dialogs->texts().size(), 2);
}

}  // namespace
