#pragma once
// Everything modal goes through one service: message boxes, questions, file dialogs and the modal
// showing of windows. The program uses the real one; tests install a ScriptedDialogs that answers
// from a queue, records every text shown and plays the user inside nested modal windows.

#include "platform/app/messages.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QFileDialog;
class QWidget;

namespace jxc::progress {
class Sink;
}

namespace jxc::ui {

class Form;

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Answer messageBox(BoxKind kind, const QString& title, const QString& text) = 0;
    virtual QString openFileName(const QString& caption, const QString& filter, const QString& dir) = 0;
    // `chosenType`, when given, receives the file type chosen in the filter, counted from 0.
    virtual QString saveFileName(const QString& caption, const QString& filter, const QString& fileName,
                                 int* chosenType = nullptr) = 0;
    // The folder chooser; "" when cancelled.
    virtual QString folderName(const QString& caption, const QString& dir) = 0;
    // Shows the window modally; returns its result code (QDialog::Accepted / Rejected).
    virtual int runModal(Form* form) = 0;
    // Where long steps report: the busy cursor and the progress window.
    virtual progress::Sink& progress();
};

// The service in use (the real one unless a test installed another).
Dialogs& dialogs();
// Installs `d` (not owned); nullptr restores the real service. Either way the system's boxes
// (showInfo, askYesNo, ...) go through the installed service from then on.
void setDialogs(Dialogs* d);


// The save dialog where the chosen file type decides the file: a name typed without the extension of
// one of the filter's types gets the chosen type's ("账本" with "Excel 97-2003 工作簿 (*.xls)" chosen
// gives "账本.xls"); a name with one keeps it. A file of that final name is replaced only when the
// clerk answers Yes to replaceFileQuestion; No is taken as a cancel. "" when cancelled.
QString saveFileAs(const QString& caption, const QString& filter, const QString& fileName = {});
// "文件 D:\报表\库存.xlsx 已存在，要替换它吗？"
QString replaceFileQuestion(const QString& path);

// A filter in the form the windows name it, "描述|*.a;*.b|描述|*.c", as Qt's file dialogs take it:
// "描述 (*.a *.b);;描述 (*.c)". A description that already ends in "(…)" is shown without it, so
// "(*.xlsx)|*.xlsx" reads "(*.xlsx)". A filter already in Qt's form passes unchanged.
QString qtFileFilter(const QString& filter);

// A file dialog in Chinese throughout: its captions, and in its list the kinds ("文件夹", "xlsx 文件")
// and the dates ("2026/12/13 20:01", the Chinese short form) that Qt's own translations leave in English.
void speakChinese(QFileDialog& d);

// Real dialogs through Qt.
class QtDialogs : public Dialogs {
public:
    Answer messageBox(BoxKind kind, const QString& title, const QString& text) override;
    QString openFileName(const QString& caption, const QString& filter, const QString& dir) override;
    QString saveFileName(const QString& caption, const QString& filter, const QString& fileName,
                         int* chosenType = nullptr) override;
    QString folderName(const QString& caption, const QString& dir) override;
    int runModal(Form* form) override;
};

// Tests: queued answers, a record of what was shown, scripts that play the user in modal windows.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        BoxKind kind;
        QString title;
        QString text;
    };
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Answers for the next questions, in order. A question with no queued answer is recorded in
    // `unexpected` and answered No (Cancel for three-way questions).
    void queueAnswer(Answer a) { answers.push_back(a); }
    void queueFile(const QString& path) { files.push_back(path); }
    // A file for the next save dialog, saved as the filter's type `type` (from 0) chosen.
    void queueSaveFile(const QString& path, int type)
    {
        files.push_back(path);
        saveTypes.push_back(type);
    }
    // Folders the folder chooser returns, in order; with none queued it is recorded in
    // `unexpected` and cancelled.
    void queueFolder(const QString& path) { folders.push_back(path); }
    // The script for a window, by class name (for example "TF_Login"), run inside its modal loop
    // once it is shown; when the script leaves the window open, it is closed as by Esc.
    using Script = std::function<void(Form*)>;
    void onModal(const QString& className, Script s) { scripts[className] = std::move(s); }

    Answer messageBox(BoxKind kind, const QString& title, const QString& text) override;
    QString openFileName(const QString& caption, const QString& filter, const QString& dir) override;
    QString saveFileName(const QString& caption, const QString& filter, const QString& fileName,
                         int* chosenType = nullptr) override;
    QString folderName(const QString& caption, const QString& dir) override;
    int runModal(Form* form) override;
    // Records each step's reports, then shows them as the program does (offscreen).
    progress::Sink& progress() override;

    QStringList texts() const;       // every box's text in order
    QString lastText() const { return shown.empty() ? QString() : shown.back().text; }

    std::vector<Shown> shown;
    std::deque<Answer> answers;
    std::deque<QString> files;
    std::deque<int> saveTypes;       // the types chosen in save dialogs, in order; none: the first
    std::deque<QString> folders;
    // Every file window opened (save windows too): its caption, filter and the folder or file it
    // opened on, in order.
    struct FileAsked {
        QString caption;
        QString filter;
        QString at;
    };
    std::vector<FileAsked> filesAsked;
    std::map<QString, Script> scripts;
    QStringList modalsShown;         // class names of windows shown modally, in order
    QStringList unexpected;          // questions and windows nobody scripted
    // Long steps in the order they began: the counts each reported and the count it ended at.
    struct StepSeen {
        QString text;
        QString countText;
        qint64 total = 0;
        std::vector<qint64> reports;
        qint64 ended = -1;  // -1 while under way
        bool windowShown = false;  // its progress window was on the screen at some report
    };
    std::vector<StepSeen> steps;
    // Every begin, report and end of a step, with the milliseconds since these dialogs were made
    // and what the window says then: how often, and with what, the program was seen working.
    struct Beat {
        qint64 ms = 0;
        QString text;    // the step's text as shown
        QString count;   // its count line as shown
        int depth = 0;   // steps under way after this beat
    };
    std::vector<Beat> beats;
    // The longest time between two beats while a step was under way, in ms (0: none).
    qint64 longestSilence() const;
    // The longest time the window's words (its text and count line) stayed the same while a step
    // was under way, in ms: a window that reports but says the same thing looks hung all the same.
    qint64 longestStandstill() const;

private:
    class StepRecorder;
    std::unique_ptr<StepRecorder> recorder_;
};

}  // namespace jxc::ui
