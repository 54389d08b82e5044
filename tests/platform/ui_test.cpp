// How a window is driven offscreen: open it through the dialog service, play the user in a script,
// answer its questions from a queue, check what it showed. Later window tests follow this pattern.

#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/timer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace jxc::ui;

namespace {

class TF_Sample : public Form {
public:
    TF_Sample()
    {
        auto* lay = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
        lay->addWidget(edit);
        lay->addWidget(btnOK);
        connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    }
    QString className() const override { return QStringLiteral("TF_Sample"); }

    void FormShow() override { ++shows; }
    void FormActivate() override { edit->clear(); }
    bool FormCloseQuery() override { return !vetoClose; }
    bool FormKeyDown(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F5) {
            btnOKClick();
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        return false;
    }

    void btnOKClick()
    {
        if (edit->text().isEmpty()) {
            showInfo(QStringLiteral("请输入名称！"));
            return;
        }
        if (askYesNo(QStringLiteral("确定要保存吗？"))) {
            saved = edit->text();
            accept();
        }
    }

    // Opens a nested modal window and a box of its own, as document windows do.
    void openChild()
    {
        TF_Sample child;
        child.showModal();
        showInfo(QStringLiteral("子窗口已关闭"));
    }

    QLineEdit* edit;
    QPushButton* btnOK;
    QString saved;
    int shows = 0;
    bool vetoClose = false;
};

void sendKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

}  // namespace

TEST(FormOffscreen, ScriptPlaysTheUserAndAnswersQuestions)
{
    ScriptedDialogs d;
    d.onModal(QStringLiteral("TF_Sample"), [](Form* f) {
        auto* s = static_cast<TF_Sample*>(f);
        s->btnOK->click();  // empty name: refused with a box
        s->edit->setFocus();
        s->edit->setText(QStringLiteral("华为P30"));
        sendKey(s->edit, Qt::Key_F5);  // the form sees the key first
    });
    d.queueAnswer(Answer::Yes);
    TF_Sample f;
    EXPECT_EQ(f.showModal(), QDialog::Accepted);
    EXPECT_EQ(f.saved, QStringLiteral("华为P30"));
    ASSERT_EQ(d.shown.size(), 2u);
    EXPECT_EQ(d.shown[0].title, QStringLiteral("系统提示"));
    EXPECT_EQ(d.shown[0].text, QStringLiteral("请输入名称！"));
    EXPECT_EQ(d.shown[1].title, QStringLiteral("信息提醒"));
    EXPECT_TRUE(d.unexpected.isEmpty()) << d.unexpected.join(QStringLiteral("; ")).toStdString();
}

TEST(FormOffscreen, ActivationRunsOnShowButNotWhenAModalChildReturns)
{
    ScriptedDialogs d;
    int childShows = 0;
    bool parentScripted = false;
    d.onModal(QStringLiteral("TF_Sample"), [&](Form* f) {
        auto* s = static_cast<TF_Sample*>(f);
        if (!parentScripted) {
            parentScripted = true;
            s->edit->setText(QStringLiteral("typed"));
            s->openChild();  // the child is scripted by this same callback
            QApplication::processEvents();
            EXPECT_EQ(s->activations(), 1);
            EXPECT_EQ(s->edit->text(), QStringLiteral("typed"));  // not reset by a false activation
            s->vetoClose = true;
            s->closeForm();
            EXPECT_TRUE(s->isVisible());  // FormCloseQuery vetoed
            s->vetoClose = false;
        } else {
            ++childShows;
        }
    });
    TF_Sample f;
    f.showModal();
    EXPECT_EQ(childShows, 1);
    EXPECT_EQ(f.shows, 1);
    EXPECT_EQ(d.texts(), QStringList{QStringLiteral("子窗口已关闭")});
}

TEST(FormOffscreen, UnscriptedQuestionsAreRecordedNotHung)
{
    ScriptedDialogs d;
    EXPECT_FALSE(askYesNo(QStringLiteral("是否要退出系统？")));
    EXPECT_EQ(askYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？")), Answer::Cancel);
    EXPECT_EQ(d.unexpected.size(), 2);
}

TEST(FormInstance, KeptOrFreed)
{
    FormInstance<TF_Sample> F_Sample;
    EXPECT_FALSE(F_Sample.exists());
    TF_Sample* a = F_Sample.get();
    EXPECT_EQ(F_Sample.get(), a);
    F_Sample.free();
    EXPECT_FALSE(F_Sample.exists());
}

TEST(Timer, ZeroIntervalNeverFiresAndLongIntervalsDoNotOverflow)
{
    Timer t;
    int fired = 0;
    QObject::connect(&t, &Timer::timeout, [&] { ++fired; });
    t.setInterval(0);
    t.setEnabled(true);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 50) QApplication::processEvents();
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(t.isActive());

    t.setInterval(720LL * 3600 * 1000);  // 720 hours: beyond a 32-bit millisecond count
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(t.interval(), 720LL * 3600 * 1000);

    t.setInterval(5);
    clock.restart();
    while (fired < 2 && clock.elapsed() < 2000) QApplication::processEvents();
    EXPECT_GE(fired, 2);
}
