#pragma once
// LaterDateGuard: the question that a day after today, chosen in a document's date box, asks, and
// how long its answer holds. "否" puts today back and refuses later days without asking again
// until the calendar closes up or the box is left (the click that chose the day sets it once more
// when its button is let go, after the answer); "是" lets later days stand until then. Dropping the
// calendar down again asks afresh. The guard watches the box and its calendar: the owner's
// handlers run when the calendar closes up (`closeUp`) and when the focus leaves the box for
// another control (`leave`); each of them calls closedUp(). The owner releases the guard in its
// destructor: the box goes after the owner's own part, and the focus it gives up then is no
// leaving that the owner could still answer.

#include <QObject>

#include <functional>

class QDate;
class QDateTimeEdit;

namespace jxc::docframe {

class LaterDateGuard : public QObject {
    Q_OBJECT
public:
    LaterDateGuard(QDateTimeEdit* box, std::function<void()> closeUp, std::function<void()> leave);

    // The box's date changed: a later day is asked about, or put back to today after a "否".
    void changed();
    // The calendar closed up or the box was left: a refused day gives way to today, and the next
    // later day is asked about again.
    void closedUp();
    // Starts afresh (a new document, the dialog shown again): the next later day is asked about.
    void forget() { answer_ = Answer::None; }
    // Sets the box's date without asking.
    void setQuietly(const QDate& d);
    // From now on the owner's handlers are not called.
    void release();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    enum class Answer { None, No, Yes };
    void putToday();

    QDateTimeEdit* box_;
    std::function<void()> closeUp_;
    std::function<void()> leave_;
    Answer answer_ = Answer::None;
    bool quiet_ = false;
};

}  // namespace jxc::docframe
