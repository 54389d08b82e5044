// How a window is driven offscreen: open it through the dialog service, play the user in a script,
// answer its questions from a queue, check what it showed. Later window tests follow this pattern.

#include "platform/grid/currencyedit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/kit.h"
#include "platform/ui/skinsheet.h"
#include "platform/ui/timer.h"
#include "platform/ui/application.h"
#include "platform/db/dberror.h"
#include "platform/db/failure.h"
#include "support/diskfaults.h"
#include "support/skincolours.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QToolButton>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QElapsedTimer>
#include <QTableView>
#include <QFileDialog>
#include <QAbstractButton>
#include <QGroupBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTranslator>
#include <QTreeView>
#include <QTreeWidget>
#include <QMessageBox>
#include <QScreen>
#include <QProgressBar>
#include <QTimer>
#include <QDir>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <QTemporaryDir>
#include <QThread>
#include <QFile>
#include <QFileInfo>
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
        wire(btnOK, &QPushButton::clicked, this, &TF_Sample::btnOKClick);
        keys().defaultAction([this] { btnOKClick(); });
        closeOnEscape();
    }
    QString className() const override { return QStringLiteral("TF_Sample"); }

    void FormShow() override { ++shows; }
    void FormActivate() override { edit->clear(); }
    bool FormCloseQuery() override { return !vetoClose; }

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

// Queued file and folder names are handed out in order, each once; a dialog past the queue gets no
// name and is noted as unexpected, as a question past the answers is.
TEST(FormOffscreen, QueuedFilesAndFoldersAreTakenInOrderThenNoted)
{
    ScriptedDialogs d;
    d.queueFile(QStringLiteral("/tmp/a.xlsx"));
    d.queueFile(QStringLiteral("/tmp/b.xlsx"));
    d.queueFolder(QStringLiteral("/tmp/backup"));
    d.queueAnswer(Answer::Yes);
    EXPECT_EQ(d.openFileName(QStringLiteral("打开"), {}, {}), QStringLiteral("/tmp/a.xlsx"));
    EXPECT_EQ(d.saveFileName(QStringLiteral("保存"), {}, {}), QStringLiteral("/tmp/b.xlsx"));
    EXPECT_EQ(d.openFileName(QStringLiteral("导入"), {}, {}), QString());
    EXPECT_EQ(d.folderName(QStringLiteral("备份到"), {}), QStringLiteral("/tmp/backup"));
    EXPECT_EQ(d.folderName(QStringLiteral("恢复自"), {}), QString());
    EXPECT_TRUE(askYesNo(QStringLiteral("是否继续？")));
    EXPECT_EQ(d.unexpected, (QStringList{QStringLiteral("open file: 导入"), QStringLiteral("folder: 恢复自")}));
}

// The real question boxes answer to Y, N and C typed alone, the letters their buttons show.
struct QuestionKeyCase {
    const char* name;
    BoxKind kind;
    int key;
    Answer answer;
};

class QuestionKeys : public testing::TestWithParam<QuestionKeyCase> {};

TEST_P(QuestionKeys, ALetterAnswersTheBox)
{
    setDialogs(nullptr);
    QStringList captions;
    bool unanswered = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons()) captions << b->text();
        // Typed where the focus stands: on the default button as the box opens.
        QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : box->defaultButton();
        QKeyEvent e(QEvent::KeyPress, GetParam().key, Qt::NoModifier, QString(QChar(GetParam().key)).toLower());
        QApplication::sendEvent(at, &e);
        // A letter that answers nothing leaves the box up: close it so the test cannot hang.
        QTimer::singleShot(1000, box, [box, &unanswered] {
            unanswered = true;
            box->done(0);
        });
    });
    const Answer a = dialogs().messageBox(GetParam().kind, QStringLiteral("信息提醒"), QStringLiteral("是否保存？"));
    EXPECT_FALSE(unanswered);
    EXPECT_EQ(a, GetParam().answer);
    QStringList wanted{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")};
    if (GetParam().kind == BoxKind::YesNoCancel) wanted << QStringLiteral("取消(&C)");
    captions.sort();
    wanted.sort();
    EXPECT_EQ(captions, wanted);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuestionKeys,
                         testing::Values(QuestionKeyCase{"YesNoByN", BoxKind::YesNo, Qt::Key_N, Answer::No},
                                         QuestionKeyCase{"YesNoByY", BoxKind::YesNo, Qt::Key_Y, Answer::Yes},
                                         QuestionKeyCase{"ThreeWayByN", BoxKind::YesNoCancel, Qt::Key_N, Answer::No},
                                         QuestionKeyCase{"ThreeWayByC", BoxKind::YesNoCancel, Qt::Key_C, Answer::Cancel},
                                         QuestionKeyCase{"ThreeWayByY", BoxKind::YesNoCancel, Qt::Key_Y, Answer::Yes},
                                         // Enter takes the default: 是, or 否 where a Yes replaces data.
                                         QuestionKeyCase{"YesNoByEnter", BoxKind::YesNo, Qt::Key_Return, Answer::Yes},
                                         QuestionKeyCase{"NoByDefaultByEnter", BoxKind::NoYes, Qt::Key_Return, Answer::No},
                                         QuestionKeyCase{"NoByDefaultByY", BoxKind::NoYes, Qt::Key_Y, Answer::Yes}),
                         [](const testing::TestParamInfo<QuestionKeyCase>& i) { return std::string(i.param.name); });

// The windows name their filters as "描述|*.a;*.b|…"; Qt's dialog must end up filtering by the
// patterns, or the folder of workbooks looks empty.
TEST(FileFilter, WindowsFiltersBecomeThePatternsQtsDialogFiltersBy)
{
    struct Case {
        const char* filter;
        QStringList entries;
        std::vector<QStringList> patterns;
    };
    const std::vector<Case> cases{
        {"(*.xlsx)|*.xlsx|(*.xls)|*.xls", {"(*.xlsx)", "(*.xls)"}, {{"*.xlsx"}, {"*.xls"}}},
        {"(*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.png", {"(*.bmp *.jpg *.png)"}, {{"*.bmp", "*.jpg", "*.png"}}},
        {"报表模板|*.fr3", {"报表模板 (*.fr3)"}, {{"*.fr3"}}},
        {"Excel 工作簿 (*.xlsx);;Excel 97-2003 工作簿 (*.xls)",
         {"Excel 工作簿 (*.xlsx)", "Excel 97-2003 工作簿 (*.xls)"},
         {{"*.xlsx"}, {"*.xls"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        const QString qt = qtFileFilter(QString::fromUtf8(c.filter));
        QFileDialog dlg;
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setNameFilter(qt);
        EXPECT_EQ(dlg.nameFilters(), c.entries);
        auto* model = dlg.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        for (size_t i = 0; i < c.patterns.size(); ++i) {
            dlg.selectNameFilter(c.entries.value(static_cast<qsizetype>(i)));
            EXPECT_EQ(model->nameFilters(), c.patterns[i]);
        }
    }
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

// The window kit: keys, guarded wiring, button rows and field grids.
namespace {

class TF_KitSample : public Form {
public:
    TF_KitSample()
    {
        auto* lay = new QVBoxLayout(this);
        auto* fields = new FieldGrid(this);
        tCode = fields->field(QStringLiteral("编号："), new QLineEdit(this));
        tName = fields->field(QStringLiteral("名称："), new QLineEdit(this));
        lMsg = fields->note(new QLabel(this));
        lay->addLayout(fields);
        auto* row = new ButtonRow(this);
        btnOK = row->add(QStringLiteral("确定(F5)"), this, &TF_KitSample::btnOKClick);
        lay->addLayout(row);
        keys().defaultAction([this] { btnOKClick(); })
            .on(Qt::Key_Return, [this] { ran << QStringLiteral("enter"); })
            .on(Qt::CTRL | Qt::Key_S, [this] { ran << QStringLiteral("ctrl+s"); })
            .on(Qt::Key_F9, [] { throw std::runtime_error("F9 failed"); });
    }
    QString className() const override { return QStringLiteral("TF_KitSample"); }
    void btnOKClick() { ran << QStringLiteral("ok"); }

    QLineEdit* tCode;
    QLineEdit* tName;
    QLabel* lMsg;
    QPushButton* btnOK;
    QStringList ran;
};

// Collects what reaches the application's exception handler while it lives.
struct CaughtMessages {
    CaughtMessages()
    {
        Application::setExceptionHandler([this](const QString& m) { messages << m; });
    }
    ~CaughtMessages() { Application::setExceptionHandler({}); }
    QStringList messages;
};

bool pressKey(Form* f, QKeyCombination key)
{
    QKeyEvent e(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    return f->FormKeyDown(&e);
}

}  // namespace

TEST(WindowKit, KeyMapRunsTheBoundActionOfEachKey)
{
    CaughtMessages caught;
    TF_KitSample f;
    const struct {
        QKeyCombination key;
        bool handled;
        QString ran;
    } cases[] = {
        {QKeyCombination(Qt::Key_F5), true, QStringLiteral("ok")},
        {QKeyCombination(Qt::Key_Return), true, QStringLiteral("enter")},
        {QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter), true, QStringLiteral("enter")},  // the keypad's Enter is Enter
        {QKeyCombination(Qt::ControlModifier, Qt::Key_S), true, QStringLiteral("ctrl+s")},
        {QKeyCombination(Qt::Key_S), false, QString()},                          // S alone is typing
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_F5), false, QString()},      // another key
        {QKeyCombination(Qt::Key_Escape), false, QString()},                     // nothing bound: left to the control
    };
    for (const auto& c : cases) {
        f.ran.clear();
        EXPECT_EQ(pressKey(&f, c.key), c.handled) << c.key.toCombined();
        EXPECT_EQ(f.ran.join(QLatin1Char(',')), c.ran) << c.key.toCombined();
    }
    // A failing action reaches the application's handler; the key was still the window's.
    EXPECT_TRUE(pressKey(&f, QKeyCombination(Qt::Key_F9)));
    EXPECT_EQ(caught.messages, QStringList{jxc::db::notCompletedText(QStringLiteral("F9 failed"))});
    f.closeOnEscape();
    f.keys().remove(QKeyCombination(Qt::Key_F5));
    EXPECT_FALSE(pressKey(&f, QKeyCombination(Qt::Key_F5)));
    EXPECT_TRUE(f.keys().has(QKeyCombination(Qt::Key_Escape)));
}

// What escapes a handler reaches the clerk in Chinese: a data-layer error as it was raised, out of
// memory with what to do, and any other failure of the standard library as a command that did not
// complete, its own words in brackets for support. Each thrown as the library throws it.
TEST(WindowKit, AnExceptionThatEscapesIsSaidInChinese)
{
    const auto said = [](const std::function<void()>& f) {
        CaughtMessages caught;
        EXPECT_FALSE(guarded(f));
        return caught.messages.value(0);
    };
    const struct {
        const char* name;
        std::function<void()> fails;
        QString expected;
    } rows[] = {
        {"a data-layer error", [] { throw jxc::db::DbError(QStringLiteral("磁盘空间不足")); }, QStringLiteral("磁盘空间不足")},
        {"no memory",
         [] {
             // More than any machine has, asked of the allocator at run time.
             volatile std::size_t huge = std::size_t(1) << 62;
             ::operator delete(::operator new(huge));
         },
         jxc::db::outOfMemoryText(QString::fromLocal8Bit(std::bad_alloc().what()))},
        {"a key not in a map", [] { std::map<int, int>().at(7); },
         jxc::db::notCompletedText(QStringLiteral("map::at"))},
        {"a number that is not one", [] { (void)std::stod("十二"); }, jxc::db::notCompletedText(QStringLiteral("stod"))},
        {"a thread that cannot start",
         [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); },
         jxc::db::notCompletedText(QString::fromLocal8Bit(
             std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)).what()))},
        // Nothing in words: the type stands in the brackets the sentence asks support to be told.
        {"something not an exception", [] { throw 42; }, jxc::db::notCompletedText(QStringLiteral("int"))},
        {"an exception without words", [] { throw std::runtime_error(""); },
         jxc::db::notCompletedText(QStringLiteral("std::runtime_error"))},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString text = said(r.fails);
        EXPECT_EQ(text, r.expected);
        EXPECT_TRUE(text.contains(QStringLiteral("没有完成")) || text == QStringLiteral("磁盘空间不足")) << text.toStdString();
        // A sentence that points to the brackets has them, with something in them.
        if (text.contains(QStringLiteral("括号中的内容")))
            EXPECT_TRUE(text.endsWith(QStringLiteral("）")) && !text.endsWith(QStringLiteral("（）"))) << text.toStdString();
    }
    EXPECT_TRUE(jxc::db::notCompletedText({}).endsWith(QStringLiteral("告诉技术支持。（未知错误）")));
    EXPECT_TRUE(jxc::db::outOfMemoryText().startsWith(QStringLiteral("内存不足，刚才的操作没有完成。请关闭其他程序和不用的窗口")));
}

TEST(WindowKit, EnterMovesToTheNextControlButLeavesButtonsTheirOwnEnter)
{
    ScriptedDialogs d;
    d.onModal(QStringLiteral("TF_KitSample"), [](Form* form) {
        auto* f = static_cast<TF_KitSample*>(form);
        f->keys().remove(QKeyCombination(Qt::Key_Return));
        f->keys().enterMovesFocus();
        f->tCode->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), f->tCode);
        sendKey(f->tCode, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->tName);
        sendKey(f->tName, Qt::Key_Enter);
        EXPECT_EQ(QApplication::focusWidget(), f->btnOK);
        // On a button Enter presses it (its own handling), and the focus stays.
        sendKey(f->btnOK, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->btnOK);
        EXPECT_EQ(f->ran, QStringList{QStringLiteral("ok")});
    });
    TF_KitSample f;
    f.showModal();
    EXPECT_TRUE(d.unexpected.isEmpty());
}

// Right and Left on a focused tab bar go from tab to tab and keep the focus on the bar, even where
// a page's entry code puts the focus into the page, and a window that binds the arrows itself does
// not take them from the bar.
TEST(WindowKit, ArrowsOnAFocusedTabBarStepThroughEveryTabAndKeepTheFocus)
{
    ScriptedDialogs d;
    d.onModal(QStringLiteral("TF_KitSample"), [](Form* f) {
        int arrowsTakenByTheWindow = 0;
        f->keys().when(Qt::Key_Right, [&] { return ++arrowsTakenByTheWindow > 0; });
        auto* pages = new QTabWidget(f);
        std::vector<QLineEdit*> boxes;
        for (const char* caption : {"单据录入", "待审核单据", "单据查询", "统计"}) {
            auto* page = new QWidget;
            boxes.push_back(new QLineEdit(page));
            pages->addTab(page, QString::fromUtf8(caption));
        }
        pages->setTabEnabled(3, false);
        f->layout()->addWidget(pages);
        // As a query tab makes its key box ready on entering.
        QObject::connect(pages, &QTabWidget::currentChanged, f, [&](int i) { boxes[size_t(i)]->setFocus(); });
        QTabBar* bar = pages->tabBar();
        bar->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), bar);
        const struct {
            int key;
            int tab;
        } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 2} /* the disabled last one is passed over */,
                     {Qt::Key_Left, 1}, {Qt::Key_Left, 0}, {Qt::Key_Left, 0}};
        for (const auto& s : steps) {
            sendKey(QApplication::focusWidget(), s.key);
            EXPECT_EQ(pages->currentIndex(), s.tab);
            EXPECT_EQ(QApplication::focusWidget(), bar) << pages->currentIndex();
        }
        EXPECT_EQ(arrowsTakenByTheWindow, 0);
        // Elsewhere the window's own binding still has the key.
        boxes[0]->setFocus();
        sendKey(boxes[0], Qt::Key_Right);
        EXPECT_EQ(arrowsTakenByTheWindow, 1);
    });
    TF_KitSample f;
    f.showModal();
    EXPECT_TRUE(d.unexpected.isEmpty());
}

TEST(WindowKit, WireRunsHandlersGuardedWithOrWithoutTheSignalsArguments)
{
    CaughtMessages caught;
    QLineEdit edit;
    QStringList seen;
    QObject context;
    wire(&edit, &QLineEdit::textChanged, &context, [&](const QString& t) { seen << t; });
    wire(&edit, &QLineEdit::textChanged, &context, [&] { seen << QStringLiteral("changed"); });
    wire(&edit, &QLineEdit::returnPressed, &context, [] { throw std::runtime_error("保存失败"); });
    edit.setText(QStringLiteral("华为"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("华为"), QStringLiteral("changed")}));
    emit edit.returnPressed();  // the throw is routed, not propagated out of the signal
    EXPECT_EQ(caught.messages, QStringList{jxc::db::notCompletedText(QStringLiteral("保存失败"))});

    // A member handler of the receiver, and the connection ends with the receiver.
    auto* f = new TF_KitSample;
    wire(&edit, &QLineEdit::editingFinished, f, &TF_KitSample::btnOKClick);
    emit edit.editingFinished();
    EXPECT_EQ(f->ran, QStringList{QStringLiteral("ok")});
    delete f;
    emit edit.editingFinished();  // no receiver, nothing runs
}

TEST(WindowKit, FieldGridAndButtonRowLayOutAndWire)
{
    TF_KitSample f;
    auto* grid = static_cast<FieldGrid*>(f.layout()->itemAt(0)->layout());
    // The caption sits left of its field and names it for the keyboard (its buddy).
    QLabel* code = grid->captionOf(f.tCode);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->text(), QStringLiteral("编号："));
    EXPECT_EQ(code->buddy(), f.tCode);
    int row = 0, col = 0, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(f.tName), &row, &col, &rs, &cs);
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(1, 1));
    grid->getItemPosition(grid->indexOf(f.lMsg), &row, &col, &rs, &cs);
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(2, 1));  // the note under the fields, no caption
    EXPECT_EQ(grid->captionOf(f.lMsg), nullptr);

    // The row is right-aligned: a stretch before the first button.
    auto* row0 = static_cast<ButtonRow*>(f.layout()->itemAt(1)->layout());
    EXPECT_NE(row0->itemAt(0)->spacerItem(), nullptr);
    row0->minimumButtonWidth(120);
    EXPECT_EQ(f.btnOK->minimumWidth(), 120);
    f.btnOK->click();
    EXPECT_EQ(f.ran, QStringList{QStringLiteral("ok")});
}

namespace {
// Pixels of `img` inside `r` within a small distance of `c`.
int pixelsNear(const QImage& img, const QRect& r, const QColor& c, int tolerance = 40)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < tolerance) ++n;
        }
    }
    return n;
}
}  // namespace

// The system's temporary folder as a clerk's machine may have it: sound, a file in its place, not
// there at all, on a disk that only reads. Each with a text colour of its own, so that each makes
// its glyphs anew.
struct TemporaryFolder {
    const char* name;
    QString (*make)(jxc::test::SmallDisk& disk, const QString& roomy);  // "" where it cannot be made here
    QColor text;
};
void PrintTo(const TemporaryFolder& t, std::ostream* os) { *os << t.name; }

class SkinGlyphs : public ::testing::TestWithParam<TemporaryFolder> {};

// A checked box shows its mark and an unchecked one none, whatever the temporary folder: the marks
// are the skin's images, held in the program's memory. Nothing is written into the temporary
// folder, the folder the program was started in, or the root of the disk.
TEST_P(SkinGlyphs, ACheckBoxShowsItsStateWhateverTheTemporaryFolder)
{
    const TemporaryFolder& t = GetParam();
    QTemporaryDir roomy, started;
    jxc::test::SmallDisk disk(256);
    struct Restore {
        QByteArray temp = qgetenv("TMPDIR");
        QString current = QDir::currentPath();
        QString sheet = qApp->styleSheet();
        ~Restore()
        {
            qputenv("TMPDIR", temp);
            QDir::setCurrent(current);
            qApp->setStyleSheet(sheet);
        }
    } restore;
    const QString temp = t.make(disk, roomy.path());
    if (temp.isEmpty()) GTEST_SKIP() << "this system cannot make the temporary folder";
    qputenv("TMPDIR", QFile::encodeName(temp));
    ASSERT_TRUE(QDir::setCurrent(started.path()));
    const auto everything = [](const QString& path) {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList tempBefore = everything(temp), rootBefore = everything(QStringLiteral("/"));
    const QByteArray tempFile = QFileInfo(temp).isFile() ? jxc::test::readFile(temp) : QByteArray();

    qApp->setStyleSheet(completeSkinSheet(
        QStringLiteral("QComboBox { color: %1; background: #ffffff; border: 1px solid #c5cfda; }").arg(t.text.name())));
    const auto shot = [](bool checked, QRect* indicator) {
        QCheckBox box(QStringLiteral("系统退出时自动备份"));
        box.setChecked(checked);
        box.resize(box.sizeHint());
        box.ensurePolished();
        QStyleOptionButton opt;
        opt.initFrom(&box);
        *indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, &box);
        return box.grab().toImage();
    };
    QRect on, off;
    const QImage ticked = shot(true, &on), unticked = shot(false, &off);
    ASSERT_TRUE(on.isValid());
    ASSERT_EQ(on, off);
    EXPECT_GT(pixelsNear(ticked, on, t.text, 60), 6) << "the checked box shows its mark";
    EXPECT_EQ(pixelsNear(unticked, off, t.text, 60), 0) << "the unchecked box shows none";
    EXPECT_NE(ticked.copy(on), unticked.copy(off));

    EXPECT_EQ(everything(started.path()), QStringList()) << "nothing in the folder the program was started in";
    EXPECT_EQ(everything(temp), tempBefore) << "nothing in the temporary folder";
    if (QFileInfo(temp).isFile()) {
        EXPECT_EQ(jxc::test::readFile(temp), tempFile);
    }
    const QStringList rootAfter = everything(QStringLiteral("/"));
    for (const QString& name : rootAfter)
        EXPECT_TRUE(rootBefore.contains(name) || !name.endsWith(QLatin1String(".png"))) << "written into /: " << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SkinGlyphs,
    ::testing::Values(
        TemporaryFolder{"Sound", [](jxc::test::SmallDisk&, const QString& roomy) { return roomy; }, QColor(0xb0, 0x10, 0x60)},
        TemporaryFolder{"AFileInItsPlace",
                        [](jxc::test::SmallDisk&, const QString& roomy) {
                            const QString file = roomy + QStringLiteral("/tmp");
                            jxc::test::writeFile(file, "not a folder");
                            return file;
                        },
                        QColor(0x10, 0x60, 0xb0)},
        TemporaryFolder{"Missing", [](jxc::test::SmallDisk&, const QString& roomy) { return roomy + QStringLiteral("/gone"); },
                        QColor(0x10, 0xa0, 0x40)},
        TemporaryFolder{"OnADiskThatOnlyReads",
                        [](jxc::test::SmallDisk& disk, const QString&) {
                            return disk.ready() && disk.makeReadOnly() ? disk.path() : QString();
                        },
                        QColor(0xa0, 0x60, 0x10)}),
    [](const auto& info) { return std::string(info.param.name); });

// A skin's combo box, enabled and disabled, in a light and a dark skin: its drop-down button is set
// off by one line in the field's border colour and carries an arrow in the field's text colour
// (the border colour when disabled), drawn from the skin's own rule, not the platform's bevel.
TEST(SkinSheet, ComboDropDownsAreFlatWithArrowsInTheSkinsColours)
{
    struct Skin {
        const char* name;
        QColor text, background, border;
    };
    const Skin skins[] = {
        {"light", QColor(0x2c, 0x3e, 0x50), QColor(0xff, 0xff, 0xff), QColor(0xc5, 0xcf, 0xda)},
        {"dark", QColor(0xdf, 0xe6, 0xee), QColor(0x25, 0x2a, 0x31), QColor(0x4b, 0x54, 0x61)},
    };
    const QString previous = qApp->styleSheet();
    for (const Skin& s : skins) {
        SCOPED_TRACE(s.name);
        const QString sheet = QStringLiteral("QLineEdit, QComboBox, QSpinBox, QDateTimeEdit { color: %1; background: %2; border: 1px solid %3; "
                                             "border-radius: 3px; padding: 3px 5px; }")
                                  .arg(s.text.name(), s.background.name(), s.border.name());
        qApp->setStyleSheet(completeSkinSheet(sheet));
        for (bool enabled : {true, false}) {
            QComboBox box;
            box.addItem(QStringLiteral("商品"));
            box.setEnabled(enabled);
            box.resize(160, 30);
            box.ensurePolished();
            const QImage img = box.grab().toImage();
            QStyleOptionComboBox opt;
            opt.initFrom(&box);
            opt.rect = box.rect();
            const QRect arrow = box.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, &box);
            ASSERT_TRUE(arrow.isValid());
            ASSERT_TRUE(box.rect().contains(arrow));
            EXPECT_GT(pixelsNear(img, arrow.adjusted(2, 2, -2, -2), enabled ? s.text : s.border), 8) << "arrow, enabled=" << enabled;
            // The separating line: one column at the button's left edge, border-coloured over most of its height.
            const QRect edge(arrow.left(), arrow.top() + 4, 1, arrow.height() - 8);
            EXPECT_EQ(pixelsNear(img, edge, s.border, 12), edge.height()) << "separator, enabled=" << enabled;

            // A date box with a time of day is drawn as a date box: the same flat arrow button.
            QDateTimeEdit stamp(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
            stamp.setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            stamp.setCalendarPopup(true);
            stamp.setEnabled(enabled);
            stamp.resize(180, 30);
            stamp.ensurePolished();
            const QImage shot = stamp.grab().toImage();
            QStyleOptionComboBox sopt;
            sopt.initFrom(&stamp);
            sopt.editable = true;
            sopt.subControls = QStyle::SC_All;
            const QRect button = stamp.style()->subControlRect(QStyle::CC_ComboBox, &sopt, QStyle::SC_ComboBoxArrow, &stamp);
            ASSERT_TRUE(button.isValid());
            const QRect line(button.left(), button.top() + 4, 1, button.height() - 8);
            EXPECT_EQ(pixelsNear(shot, line, s.border, 12), line.height()) << "date box separator, enabled=" << enabled;
            EXPECT_GT(pixelsNear(shot, button.adjusted(2, 2, -2, -2), enabled ? s.text : s.border), 8) << "date box arrow, enabled=" << enabled;
        }
    }
    // A sheet that styles no combo box is left alone.
    EXPECT_EQ(completeSkinSheet(QStringLiteral("QLabel { color: red; }")), QStringLiteral("QLabel { color: red; }"));
    qApp->setStyleSheet(previous);
}

// A dark skin that styles its fields, tables and titles but neither a grid's corner nor plain
// lists: the corner above the row numbers is drawn like the titles, a list (a file dialog's places,
// a completer's popup) on the fields' ground, never the platform's white under light text.
TEST(SkinSheet, AGridsCornerAndPlainListsFollowADarkSkin)
{
    const QString previous = qApp->styleSheet();
    const QColor title(0x3a, 0x34, 0x49), ground(0x25, 0x2a, 0x31);
    qApp->setStyleSheet(completeSkinSheet(
        QStringLiteral("QComboBox { color: #dfe6ee; background: %2; border: 1px solid #4b5461; } "
                       "QTableView { background: %2; color: #dfe6ee; } QHeaderView::section { background: %1; "
                       "color: #dfe6ee; border: none; padding: 4px; }")
            .arg(title.name(), ground.name())));
    QTableWidget t(3, 2);
    t.resize(240, 140);
    t.show();
    const QImage img = t.grab().toImage();
    const QRect corner(t.frameWidth(), t.frameWidth(), t.verticalHeader()->width(), t.horizontalHeader()->height());
    ASSERT_GT(corner.width(), 4);
    ASSERT_GT(corner.height(), 4);
    const QRect inner = corner.adjusted(2, 2, -2, -2);
    EXPECT_EQ(pixelsNear(img, inner, title, 12), inner.width() * inner.height());

    QListWidget list;
    list.resize(160, 100);
    list.show();
    const QImage li = list.grab().toImage();
    const QRect inside = list.rect().adjusted(6, 6, -6, -6);
    EXPECT_EQ(pixelsNear(li, inside, ground, 12), inside.width() * inside.height());
    qApp->setStyleSheet(previous);
}

// A text marked for attention (a stock take's count, the goods it is for, a price to watch) is red
// and a hint beside a list is blue, in a light and in a dark skin and without a skin, and each reads
// on its ground (contrast of at least 4.5). A colour a window fixed for itself would be lost on one
// of them.
TEST(SkinSheet, AlertAndNoticeTextsReadInLightAndDarkSkins)
{
    const QString previous = qApp->styleSheet();
    const QColor none;
    for (const QColor& ground : {QColor(0xff, 0xff, 0xff), QColor(0x25, 0x2a, 0x31), none}) {
        SCOPED_TRACE(ground.isValid() ? ground.name().toStdString() : std::string("no skin"));
        qApp->setStyleSheet(ground.isValid()
                                ? completeSkinSheet(QStringLiteral(
                                                        "QWidget { color: #7f8c8d; } QDialog, QLabel { background: %1; } "
                                                        "QComboBox, QLineEdit { color: #7f8c8d; background: %1; "
                                                        "border: 1px solid #4b5461; }")
                                                        .arg(ground.name()))
                                : QString());
        QLabel alert(QStringLiteral("小号不锈钢扳手95"));
        jxc::ui::markAlert(&alert);
        QLineEdit price;
        jxc::ui::markAlert(&price);
        price.setStyleSheet(QStringLiteral("font-weight: bold;"));  // a window's own sheet keeps the colour
        QLabel notice(QStringLiteral("(被“禁用”的客户，做销售操作时将不再显示)"));
        jxc::ui::markNotice(&notice);
        for (QWidget* w : {static_cast<QWidget*>(&alert), static_cast<QWidget*>(&price), static_cast<QWidget*>(&notice)})
            w->ensurePolished();
        const QColor paper = ground.isValid() ? ground : alert.palette().color(QPalette::Window);
        const QColor red = alert.palette().color(QPalette::WindowText);
        EXPECT_GT(red.red(), 2 * red.green());
        EXPECT_GT(red.red(), 2 * red.blue());
        EXPECT_GE(jxc::test::contrast(red, paper), 4.5);
        EXPECT_EQ(price.palette().color(QPalette::Text), red);
        const QColor blue = notice.palette().color(QPalette::WindowText);
        EXPECT_GT(blue.blue(), 2 * blue.red());
        EXPECT_GT(blue.blue(), blue.green());
        EXPECT_GE(jxc::test::contrast(blue, paper), 4.5);
        if (!ground.isValid()) continue;
        // An unmarked label keeps the skin's text colour.
        QLabel plain(QStringLiteral("商品名称："));
        plain.ensurePolished();
        EXPECT_EQ(plain.palette().color(QPalette::WindowText), QColor(0x7f, 0x8c, 0x8d));
    }
    qApp->setStyleSheet(previous);
}

// The readability measure the sheet and the grid's strips share, against known figures: black on
// white is 21, a colour on itself 1, either order alike, and the mid grey that reads 4.5 on white.
struct ContrastCase {
    QColor a, b;
    double ratio;
};
class SkinContrast : public ::testing::TestWithParam<ContrastCase> {};
TEST_P(SkinContrast, MatchesTheKnownRatioInEitherOrder)
{
    const ContrastCase& c = GetParam();
    EXPECT_NEAR(jxc::ui::contrastRatio(c.a, c.b), c.ratio, 0.01);
    EXPECT_NEAR(jxc::ui::contrastRatio(c.b, c.a), c.ratio, 0.01);
}
INSTANTIATE_TEST_SUITE_P(Colours, SkinContrast,
                         ::testing::Values(ContrastCase{Qt::black, Qt::white, 21.0}, ContrastCase{Qt::red, Qt::red, 1.0},
                                           ContrastCase{QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
                                           ContrastCase{QColor(0xd0, 0x10, 0x10), Qt::white, 5.58}));

TEST(SkinLuminance, RunsFromBlackToWhite)
{
    EXPECT_DOUBLE_EQ(jxc::ui::relLuminance(Qt::black), 0.0);
    EXPECT_DOUBLE_EQ(jxc::ui::relLuminance(Qt::white), 1.0);
    EXPECT_LT(jxc::ui::relLuminance(QColor(0x25, 0x2a, 0x31)), 0.18);  // a dark skin's ground counts as dark
}

// A light skin that colours every widget's text alike: a disabled menu command ("粘贴操作员" before
// anything was copied) is drawn in a paler colour than the usable ones, and a skin's own colour for
// it is kept.
TEST(SkinSheet, DisabledMenuItemsAreSetOffFromUsableOnes)
{
    const QString previous = qApp->styleSheet();
    const QColor text(0x2c, 0x3e, 0x50);
    const QString base = QStringLiteral("QWidget { color: %1; } QComboBox { color: %1; background: #ffffff; "
                                        "border: 1px solid #c5cfda; }")
                             .arg(text.name());
    for (const QString& sheet : {base, base + QStringLiteral(" QMenu::item:disabled { color: #ff0000; }")}) {
        const bool own = sheet.contains(QStringLiteral("#ff0000"));
        SCOPED_TRACE(own ? "the skin's own colour" : "the shared one");
        qApp->setStyleSheet(completeSkinSheet(sheet));
        QMenu menu;
        QAction* usable = menu.addAction(QStringLiteral("复制操作员(&Y)"));
        QAction* unusable = menu.addAction(QStringLiteral("粘贴操作员(&Z)"));
        unusable->setEnabled(false);
        menu.ensurePolished();
        menu.resize(menu.sizeHint());
        const QImage img = menu.grab().toImage();
        EXPECT_GT(pixelsNear(img, menu.actionGeometry(usable), text, 30), 20);
        EXPECT_EQ(pixelsNear(img, menu.actionGeometry(unusable), text, 30), 0);
        if (own) EXPECT_GT(pixelsNear(img, menu.actionGeometry(unusable), QColor(0xff, 0, 0), 60), 20);
    }
    qApp->setStyleSheet(previous);
}

// A window whose frame, drawn by a window manager, reaches outside the screen's available area is
// fitted: the whole frame inside, the title bar first, never smaller than the window's minimum.
TEST(FormPlacement, TheFrameIsFittedIntoTheAvailableArea)
{
    struct Case {
        const char* name;
        QRect client;
        QMargins frame;
        QRect available;
        QSize minimum;
        QRect expected;
    };
    const QMargins openbox(1, 20, 1, 5);
    const Case cases[] = {
        // Restored from maximised at 1366x768: 768 high, its title bar above the screen.
        {"restoredTooTall", QRect(33, 0, 1280, 768), openbox, QRect(0, 0, 1366, 768), QSize(1024, 680), QRect(33, 20, 1280, 743)},
        // Inside already: unchanged.
        {"inside", QRect(100, 100, 800, 500), openbox, QRect(0, 0, 1366, 768), QSize(), QRect(100, 100, 800, 500)},
        // Hanging over the right and bottom edges of a panel-reduced area: moved in, size kept.
        {"movedIn", QRect(500, 400, 800, 500), openbox, QRect(0, 30, 1024, 738), QSize(), QRect(223, 263, 800, 500)},
        // A minimum larger than the area: the title bar stays in view, the bottom goes off.
        {"minimumWins", QRect(0, 0, 1024, 800), openbox, QRect(0, 0, 1024, 600), QSize(1024, 680), QRect(1, 20, 1024, 680)},
    };
    for (const Case& c : cases) {
        const QRect got = Form::fitFrame(c.client, c.frame, c.available, c.minimum);
        EXPECT_EQ(got, c.expected) << c.name;
        const QRect frame = got.marginsAdded(c.frame);
        if (c.minimum.height() + 25 <= c.available.height()) {
            EXPECT_TRUE(c.available.contains(frame)) << c.name;
        }
        EXPECT_GE(frame.top(), c.available.top()) << c.name;
    }
}

// A kept window opens centred on the main window, at the same place each time; once the clerk
// moved it, it opens where it was left.
TEST(FormPlacement, AKeptWindowOpensWhereItOpenedBefore)
{
    ScriptedDialogs d;
    Form main;
    main.setGeometry(60, 40, 600, 420);
    Form::setMainForm(&main);
    main.show();
    TF_Sample f;
    f.resize(240, 120);
    std::vector<QRect> seen;
    const QPoint clerk(30, 25);  // the frame's corner
    int opens = 0;
    d.onModal(QStringLiteral("TF_Sample"), [&](Form* w) {
        seen.push_back(w->frameGeometry());
        if (++opens == 3) w->move(clerk);  // the clerk drags it aside
    });
    for (int i = 0; i < 5; ++i) f.showModal();
    Form::setMainForm(nullptr);
    ASSERT_EQ(seen.size(), 5u);
    // Centred on the main window, to a pixel or two of its frame.
    EXPECT_LE((seen[0].center() - main.geometry().center()).manhattanLength(), 4) << seen[0].center().x() << "," << seen[0].center().y();
    EXPECT_EQ(f.size(), QSize(240, 120));
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
    EXPECT_EQ(seen[3].topLeft(), clerk);
    EXPECT_EQ(seen[4].topLeft(), clerk);
}

// A window without a frame around it (frameless, or on a display without a window manager) that
// grows past its screen as it is shown, as a list over many goods sizing itself does, is fitted
// into the screen's available area: none is left wider than a 1024 screen.
TEST(FormPlacement, AWindowWithoutAFrameIsFittedIntoItsScreen)
{
    Form f;
    f.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    f.resize(300, 200);
    f.show();
    const QRect available = f.screen()->availableGeometry();
    f.resize(available.width() + 380, 300);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 400) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_LE(f.width(), available.width());
    EXPECT_TRUE(available.contains(f.geometry())) << f.x() << "," << f.y() << " " << f.width() << "x" << f.height();
}

// F5 pressed while the clerk is still in a number field or a grid cell acts on what was typed:
// the typed text reaches the value (and its change signal) before the window's action runs.
TEST(WindowKit, AKeyActsOnWhatWasTypedLastInANumberFieldOrAGridCell)
{
    ScriptedDialogs d;
    d.onModal(QStringLiteral("TF_KitSample"), [](Form* form) {
        auto* f = static_cast<TF_KitSample*>(form);
        auto* amount = new jxc::grid::CurrencyEdit(f);
        jxc::fmt::NumberFormat money;
        money.decimalPlaces = 2;
        amount->setFormat(money);
        auto* table = new QTableWidget(1, 1, f);
        table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("旧")));
        f->layout()->addWidget(amount);
        f->layout()->addWidget(table);
        amount->show();
        table->show();
        QStringList changes;
        QObject::connect(amount, &jxc::grid::CurrencyEdit::valueChanged, f, [&](double v) { changes << QString::number(v); });
        QStringList seen;
        f->keys().defaultAction([&] { seen << QString::number(amount->value()) + QLatin1Char('|') + table->item(0, 0)->text(); });

        amount->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), amount);
        amount->setText(QStringLiteral("12.345"));  // typed, focus still in the field
        EXPECT_TRUE(pressKey(f, QKeyCombination(Qt::Key_F5)));
        EXPECT_EQ(seen, QStringList{QStringLiteral("12.35|旧")});
        EXPECT_EQ(changes, QStringList{QStringLiteral("12.35")});  // before the action ran
        EXPECT_EQ(QApplication::focusWidget(), amount);

        table->setFocus();
        table->setCurrentCell(0, 0);
        table->editItem(table->item(0, 0));
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("新"));
        EXPECT_TRUE(pressKey(f, QKeyCombination(Qt::Key_F5)));
        EXPECT_EQ(seen.value(1), QStringLiteral("12.35|新"));
    });
    TF_KitSample f;
    f.showModal();
}

// Money always has its places: a field being typed into shows 59.2 as "59.20" (no sign, no
// grouping, so it can be typed over), and taking the focus and leaving it changes nothing.
TEST(WindowKit, ANumberFieldBeingTypedInShowsAllItsPlaces)
{
    struct Case {
        const char* pattern;
        int places;
        double value;
        const char* typed;
        const char* shown;
    };
    for (const Case& k : {Case{"\uFFE5,0.00;-\uFFE5,0.00", 2, 59.2, "59.20", "\uFFE559.20"},
                          Case{"\uFFE5,0.00;-\uFFE5,0.00", 2, -1234.5, "-1234.50", "-\uFFE51,234.50"},
                          Case{"#0.000;-#.000", 3, 6, "6.000", "6.000"}, Case{"#;-#", 0, 6, "6", "6"}}) {
        SCOPED_TRACE(k.typed);
        QWidget win;
        auto* lay = new QVBoxLayout(&win);
        auto* other = new QLineEdit(&win);
        auto* box = new jxc::grid::CurrencyEdit(&win);
        lay->addWidget(other);
        lay->addWidget(box);
        jxc::fmt::NumberFormat f;
        f.displayFormat = QString::fromUtf8(k.pattern);
        f.decimalPlaces = k.places;
        box->setFormat(f);
        box->setValue(k.value);
        win.show();
        win.activateWindow();
        QApplication::processEvents();
        box->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
        EXPECT_EQ(box->text(), QString::fromUtf8(k.typed));
        other->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(box->text(), QString::fromUtf8(k.shown));
        EXPECT_EQ(box->value(), k.value);
    }
}

// A number field out of focus shows its value through its pattern; taking its text as the value
// then (a save that commits every field) keeps the value, also where the pattern shows a currency
// sign, grouping or fewer places. Text put into the field otherwise is still taken.
TEST(WindowKit, CommittingANumberFieldOutOfFocusKeepsItsValue)
{
    struct Case {
        const char* pattern;
        int places;
        double value;
    };
    for (const Case& k : {Case{"\uFFE5,0.00;-\uFFE5,0.00", 2, 1234.5}, Case{"#,0.00;-#,0.00", 2, -98765.25},
                          Case{"#0.00;-#.00", 4, 1.2345}, Case{"#0.00;-#.00", 2, -0.5}}) {
        SCOPED_TRACE(k.pattern);
        jxc::grid::CurrencyEdit box;
        jxc::fmt::NumberFormat f;
        f.displayFormat = QString::fromUtf8(k.pattern);
        f.decimalPlaces = k.places;
        box.setFormat(f);
        box.setValue(k.value);
        box.commit();
        EXPECT_EQ(box.value(), k.value) << box.text().toStdString();
        box.setText(QStringLiteral("12.5"));
        box.commit();
        EXPECT_EQ(box.value(), 12.5);
    }
}

// A money box shows the whole figure the program puts in it, however wide (its width bound cut
// "¥19,999,999,999,980.00" to "¥19,999,999,999", which reads as nineteen billion); the width binds
// only what is typed: a 15-character money box and a 9-character quantity box take no more.
TEST(WindowKit, ANumberBoxShowsItsWholeFigureAndTakesNoMoreTypedThanItsWidth)
{
    const auto typeInto = [](QLineEdit& box, const QString& text) {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(&box, &press);
        }
    };
    jxc::grid::CurrencyEdit money;
    money.setMaximumWidth(110);  // as the sales window's total
    jxc::fmt::NumberFormat f;
    f.displayFormat = QStringLiteral("\uFFE5,0.00;-\uFFE5,0.00");
    f.decimalPlaces = 2;
    f.maxLength = 15;
    money.setFormat(f);
    money.setValue(19999999999980.0);
    EXPECT_EQ(money.text(), QStringLiteral("\uFFE5") + QStringLiteral("19,999,999,999,980.00"));
    // ... and the box is wide enough to show it all, not its last digits.
    EXPECT_GT(money.minimumWidth(), money.fontMetrics().horizontalAdvance(money.text()));
    EXPECT_GE(money.maximumWidth(), money.minimumWidth());
    money.commit();
    EXPECT_EQ(money.value(), 19999999999980.0);
    EXPECT_EQ(money.maxLength(), 15);
    money.clear();
    typeInto(money, QStringLiteral("12345678901234567"));
    EXPECT_EQ(money.text(), QStringLiteral("123456789012345"));

    jxc::grid::CurrencyEdit qty;
    qty.setMaxLength(9);
    EXPECT_EQ(qty.maxLength(), 9);
    qty.clear();
    typeInto(qty, QStringLiteral("999999999999"));
    EXPECT_EQ(qty.text(), QStringLiteral("999999999"));
    qty.commit();
    EXPECT_EQ(qty.value(), 999999999.0);
    // A wider value set by the program is shown whole too.
    qty.setValue(1234567890.5);
    EXPECT_EQ(qty.text(), QStringLiteral("1234567890.5"));
}

// Enter on a check box is not the check box's key (Space toggles it): the window's default button
// takes it, and where Enter moves on, it moves on from the check box.
TEST(WindowKit, EnterOnACheckBoxPressesTheDefaultButtonOrMovesOn)
{
    ScriptedDialogs d;
    d.onModal(QStringLiteral("TF_KitSample"), [](Form* form) {
        auto* f = static_cast<TF_KitSample*>(form);
        auto* check = new QCheckBox(QStringLiteral("启动时显示"), f);
        f->layout()->addWidget(check);
        check->show();
        f->keys().remove(QKeyCombination(Qt::Key_Return));
        f->keys().defaultButton(f->btnOK);
        check->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), check);
        sendKey(check, Qt::Key_Return);
        EXPECT_EQ(f->ran, QStringList{QStringLiteral("ok")});
        EXPECT_FALSE(check->isChecked());

        f->keys().remove(QKeyCombination(Qt::Key_Return));
        f->keys().enterMovesFocus();
        f->tCode->setFocus();
        check->setFocus();
        QApplication::processEvents();
        sendKey(check, Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), check);
    });
    TF_KitSample f;
    f.showModal();
}

// A date box drops its calendar down by the keys of a drop-down list, and those keys no longer step
// the date; the keys reach the box as ever where it has no calendar, and the window's own F4 wins.
TEST(WindowKit, AltDownOrF4DropsADateBoxsCalendarWithoutChangingTheDate)
{
    ScriptedDialogs d;
    d.onModal(QStringLiteral("TF_KitSample"), [](Form* form) {
        auto* f = static_cast<TF_KitSample*>(form);
        auto* box = new QDateEdit(QDate(2024, 12, 5), f);
        box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        box->setCalendarPopup(true);
        f->layout()->addWidget(box);
        box->show();
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
        } drops[] = {{Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Up, Qt::AltModifier}, {Qt::Key_F4, Qt::NoModifier}};
        for (const auto& c : drops) {
            box->setFocus();
            QApplication::processEvents();
            ASSERT_TRUE(box->hasFocus());
            QKeyEvent press(QEvent::KeyPress, c.key, c.mods);
            QApplication::sendEvent(QApplication::focusWidget(), &press);
            QApplication::processEvents();
            QCalendarWidget* calendar = box->calendarWidget();
            ASSERT_NE(calendar, nullptr);
            EXPECT_TRUE(calendar->isVisible()) << c.key;
            EXPECT_EQ(box->date(), QDate(2024, 12, 5)) << c.key;
            EXPECT_EQ(calendar->selectedDate(), QDate(2024, 12, 5)) << c.key;
            calendar->window()->hide();
            QApplication::processEvents();
        }
        // Without a calendar the box keeps Alt+Down to itself.
        box->setCalendarPopup(false);
        box->setFocus();
        box->setCurrentSection(QDateTimeEdit::YearSection);
        QKeyEvent step(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
        QApplication::sendEvent(box, &step);
        QApplication::processEvents();
        EXPECT_EQ(box->date(), QDate(2023, 12, 5));
        // A window that binds F4 keeps it.
        box->setCalendarPopup(true);
        box->setFocus();
        f->keys().on(Qt::Key_F4, [f] { f->ran << QStringLiteral("F4"); });
        QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        QApplication::sendEvent(box, &f4);
        QApplication::processEvents();
        EXPECT_EQ(f->ran, QStringList{QStringLiteral("F4")});
        EXPECT_FALSE(box->calendarWidget()->isVisible());
    });
    TF_KitSample f;
    f.showModal();
    EXPECT_TRUE(d.unexpected.isEmpty());
}

// In every shipped skin a box, a button and a grid with the focus look different from the same
// control without it, some pixels by a contrast of 3 or more: a clerk on the keyboard alone sees
// where the next key goes.
TEST(SkinSheet, TheFocusedControlIsMarkedInEverySkin)
{
    const QString previous = qApp->styleSheet();
    const QStringList skins = jxc::test::shippedSkins();
    ASSERT_EQ(skins.size(), 20);
    for (const QString& skin : skins) {
        SCOPED_TRACE(skin.toStdString());
        qApp->setStyleSheet(jxc::test::shippedSkinSheet(skin));
        QDialog win;
        auto* lay = new QVBoxLayout(&win);
        auto* other = new QLineEdit(&win);
        auto* edit = new QLineEdit(QStringLiteral("螺丝"), &win);
        auto* button = new QPushButton(QStringLiteral("保存(F5)"), &win);
        button->setAutoDefault(false);
        auto* table = new QTableWidget(3, 2, &win);
        // The windows' pages: Tab reaches their tab bar, where the arrow keys change the page.
        auto* pages = new QTabWidget(&win);
        pages->addTab(new QWidget, QStringLiteral("商品销售单"));
        pages->addTab(new QWidget, QStringLiteral("待审核销售单"));
        QTabBar* tabs = pages->tabBar();
        for (QWidget* w : std::initializer_list<QWidget*>{other, edit, button, table, pages}) lay->addWidget(w);
        win.resize(300, 320);
        win.show();
        win.activateWindow();
        QApplication::processEvents();
        for (QWidget* w : std::initializer_list<QWidget*>{edit, button, table, static_cast<QWidget*>(tabs)}) {
            other->setFocus();
            QApplication::processEvents();
            const QImage plain = w->grab().toImage();
            w->setFocus();
            QApplication::processEvents();
            ASSERT_TRUE(w->hasFocus());
            const QImage focused = w->grab().toImage();
            ASSERT_EQ(plain.size(), focused.size());
            double best = 1.0;
            for (int y = 0; y < plain.height(); ++y)
                for (int x = 0; x < plain.width(); ++x)
                    best = std::max(best, jxc::test::contrast(plain.pixelColor(x, y), focused.pixelColor(x, y)));
            EXPECT_GE(best, 3.0) << w->metaObject()->className();
        }
    }
    qApp->setStyleSheet(previous);
}

// A dialog shows one focus frame: its default button (Enter presses it) is set off from the other
// buttons, but not in the frame of the box that has the focus, in any shipped skin. The dark skin
// drew both in one orange, and a clerk could not tell where the typing went.
TEST(SkinSheet, ADefaultButtonIsNotFramedLikeTheFocus)
{
    const QString previous = qApp->styleSheet();
    // The colour of a control's left edge, halfway down.
    const auto edge = [](QWidget* w) {
        const QImage shot = w->grab().toImage();
        return shot.pixelColor(0, shot.height() / 2);
    };
    const auto apart = [](const QColor& a, const QColor& b) {
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
    };
    for (const QString& skin : jxc::test::shippedSkins()) {
        SCOPED_TRACE(skin.toStdString());
        qApp->setStyleSheet(jxc::test::shippedSkinSheet(skin));
        QDialog win;
        auto* lay = new QVBoxLayout(&win);
        auto* amount = new QLineEdit(&win);
        auto* ok = new QPushButton(QStringLiteral("确定(F5)"), &win);
        auto* quit = new QPushButton(QStringLiteral("退出(Esc)"), &win);
        quit->setAutoDefault(false);
        ok->setDefault(true);
        for (QWidget* w : std::initializer_list<QWidget*>{amount, ok, quit}) lay->addWidget(w);
        win.show();
        win.activateWindow();
        amount->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(amount->hasFocus());
        ASSERT_TRUE(ok->isDefault());
        const QColor focusFrame = edge(amount);
        EXPECT_GT(apart(edge(ok), focusFrame), 40) << edge(ok).name().toStdString() << " beside the focus's " << focusFrame.name().toStdString();
        EXPECT_GT(apart(edge(ok), edge(quit)), 20) << "the default button looks like the others";
    }
    qApp->setStyleSheet(previous);
}

// The file dialogs (export, import, backup folder) list kinds and dates in Chinese on a machine
// whose locale is not: "文件夹" and "xlsx 文件" rather than "Folder", "2026/12/13 20:01" rather than
// "13 Dec 2026".
TEST(Translations, FileDialogsListKindsAndDatesInChinese)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("备份")));
    QFile book(dir.filePath(QStringLiteral("商品.xlsx")));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    book.close();
    QFileDialog d(nullptr, QStringLiteral("导出"), dir.path());
    jxc::ui::speakChinese(d);
    auto* list = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    QAbstractItemModel* m = list->model();
    const QModelIndex root = list->rootIndex();
    for (int i = 0; i < 200 && m->rowCount(root) < 2; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    ASSERT_EQ(m->rowCount(root), 2);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    for (int r = 0; r < 2; ++r) {
        const QString name = m->index(r, 0, root).data().toString();
        const QFileInfo fi(dir.filePath(name));
        EXPECT_EQ(m->index(r, 2, root).data().toString(), fi.isDir() ? QStringLiteral("文件夹") : QStringLiteral("xlsx 文件")) << name.toStdString();
        EXPECT_EQ(m->index(r, 3, root).data().toString(), chinese.toString(fi.lastModified(), QLocale::ShortFormat)) << name.toStdString();
    }
    EXPECT_EQ(d.labelText(QFileDialog::LookIn), QStringLiteral("查找范围："));
}

// A line chosen in a plain outline (the report designer's bands and objects) keeps the selection
// colour under its text while the outline has the focus, in every skin: its text was drawn in the
// selection's text colour on the list's own ground and the line read blank, like an empty edit box.
TEST(SkinSheet, TheChosenLineOfAFocusedOutlineReadsInEverySkin)
{
    const QString previous = qApp->styleSheet();
    for (const QString& skin : jxc::test::shippedSkins()) {
        SCOPED_TRACE(skin.toStdString());
        qApp->setStyleSheet(jxc::test::shippedSkinSheet(skin));
        QTreeWidget tree;
        tree.setHeaderLabel(QStringLiteral("带区和对象"));
        auto* page = new QTreeWidgetItem(&tree, {QStringLiteral("页面")});
        for (const char* t : {"文本 [comName]", "文本 供货商：[ghsName]", "直线"}) new QTreeWidgetItem(page, {QString::fromUtf8(t)});
        tree.expandAll();
        tree.resize(320, 200);
        tree.show();
        tree.activateWindow();
        QApplication::processEvents();
        QTreeWidgetItem* line = page->child(1);
        tree.setCurrentItem(line);
        tree.setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(tree.hasFocus());
        const QRect r = tree.visualItemRect(line);
        const QImage shot = tree.viewport()->grab().toImage();
        // The ground at the line's right end, clear of its text and of the dashed focus mark.
        const QColor ground = shot.pixelColor(r.right() - 6, r.center().y());
        const QColor text = tree.palette().color(QPalette::HighlightedText);
        EXPECT_GE(jxc::test::contrast(ground, text), 3.0) << ground.name().toStdString() << " under " << text.name().toStdString();
    }
    qApp->setStyleSheet(previous);
}

// A progress bar (backup, restore) lies on the fields' ground in every skin, no white strip in a
// dark window, and what it has done is seen on it.
TEST(SkinSheet, ProgressBarsTakeTheFieldsGroundInEverySkin)
{
    const QString previous = qApp->styleSheet();
    for (const QString& skin : jxc::test::shippedSkins()) {
        SCOPED_TRACE(skin.toStdString());
        qApp->setStyleSheet(jxc::test::shippedSkinSheet(skin));
        QWidget w;
        auto* lay = new QVBoxLayout(&w);
        auto* field = new QLineEdit(&w);
        auto* bar = new QProgressBar(&w);
        bar->setRange(0, 100);
        bar->setValue(40);
        bar->setTextVisible(false);
        lay->addWidget(field);
        lay->addWidget(bar);
        w.resize(360, 90);
        w.show();
        QApplication::processEvents();
        const QImage fieldShot = field->grab().toImage();
        const QImage barShot = bar->grab().toImage();
        const QColor fieldGround = fieldShot.pixelColor(fieldShot.width() / 2, fieldShot.height() / 2);
        const QColor empty = barShot.pixelColor(barShot.width() * 4 / 5, barShot.height() / 2);
        const QColor done = barShot.pixelColor(barShot.width() / 5, barShot.height() / 2);
        EXPECT_LT(jxc::test::contrast(empty, fieldGround), 1.3) << empty.name().toStdString() << " beside fields of "
                                                                << fieldGround.name().toStdString();
        EXPECT_GE(jxc::test::contrast(done, empty), 1.5) << done.name().toStdString() << " on " << empty.name().toStdString();
    }
    qApp->setStyleSheet(previous);
}

// A date box's calendar names the month in Chinese on a machine whose locale is not, while the box
// keeps its own date format. Its weeks then start on another day, and the marked day is still the
// box's date.
TEST(Translations, DateBoxCalendarsNameMonthsInChinese)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    jxc::ui::useChineseCalendars();
    QDateEdit box(QDate(2024, 12, 5));
    box.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box.setCalendarPopup(true);
    QCalendarWidget* calendar = box.calendarWidget();
    ASSERT_NE(calendar, nullptr);
    calendar->ensurePolished();
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QStringLiteral("十二月"));
    EXPECT_EQ(box.text(), QStringLiteral("2024-12-05"));
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    const QModelIndexList marked = days->selectionModel()->selectedIndexes();
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(marked.front().data().toString(), QStringLiteral("5"));
    EXPECT_EQ(days->currentIndex(), marked.front());
    QLocale::setDefault(previous);
}

// Qt's own dialogs speak the program's language once its translations are loaded: the print
// dialog's buttons and titles, the file dialog's buttons and columns.
TEST(Translations, ThePrintAndFileDialogsSpeakChinese)
{
    std::unique_ptr<QTranslator> zh(jxc::ui::installChineseTranslations());
    ASSERT_NE(zh, nullptr) << "Qt's Chinese translations (qt6-translations-l10n) are missing";
    const auto texts = [](QWidget* w) {
        QStringList out;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (!b->text().isEmpty()) out << b->text().remove(u'&');
        for (QGroupBox* g : w->findChildren<QGroupBox*>()) out << g->title().remove(u'&');
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->buddy()) out << l->text().remove(u'&');
        return out;
    };
    const QRegularExpression english(QStringLiteral("^[A-Za-z][A-Za-z .:>]+$"));
    QPrinter printer;
    QPrintDialog print(&printer);
    const QStringList p = texts(&print);
    EXPECT_TRUE(p.contains(QStringLiteral("打印(P)"))) << p.join(u'|').toStdString();
    for (const QString& t : p) EXPECT_FALSE(english.match(t).hasMatch()) << t.toStdString();

    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setDirectory(QDir::tempPath());
    QStringList f = texts(&files);
    auto* tree = files.findChild<QTreeView*>();
    ASSERT_NE(tree, nullptr);
    for (int i = 0; i < tree->model()->columnCount(); ++i) f << tree->model()->headerData(i, Qt::Horizontal).toString();
    for (const QString& t : f) EXPECT_FALSE(english.match(t).hasMatch()) << t.toStdString();
}
