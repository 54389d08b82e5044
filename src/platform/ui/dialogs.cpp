#include "platform/ui/dialogs.h"

#include "platform/ui/form.h"
#include "platform/ui/showmark.h"
#include "platform/ui/progresswindow.h"

#include <QApplication>
#include <functional>
#include <memory>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <optional>

namespace jxc::ui {

namespace {
Dialogs* installed = nullptr;

QtDialogs& realDialogs()
{
    static QtDialogs d;
    return d;
}

// Marks the opener for the time a modal thing of its own is open.
class ModalScope {
public:
    ModalScope() : opener_(Form::activeForm())
    {
        if (opener_) opener_->beginModalChild();
    }
    ~ModalScope()
    {
        if (opener_) opener_->endModalChild();
    }

private:
    QPointer<Form> opener_;
};
}  // namespace

Dialogs& dialogs() { return installed ? *installed : realDialogs(); }

namespace {
// Long steps report to whichever service is installed when they report.
class ProgressForward : public progress::Sink {
public:
    void begin(const progress::Step& step) override { dialogs().progress().begin(step); }
    void report(const progress::Step& step) override { dialogs().progress().report(step); }
    void end(const progress::Step& step) override { dialogs().progress().end(step); }
};
}  // namespace

progress::Sink& Dialogs::progress() { return ProgressWindows::instance(); }

void setDialogs(Dialogs* d)
{
    installed = d;
    static ProgressForward forward;
    progress::setSink(&forward);
    setMessageHandler([](BoxKind kind, const QString& title, const QString& text) {
        return dialogs().messageBox(kind, title, text);
    });
}

// ---- QtDialogs ---------------------------------------------------------------------------------

Answer QtDialogs::messageBox(BoxKind kind, const QString& title, const QString& text)
{
    ModalScope scope;
    QMessageBox box(Form::activeForm());
    box.setWindowTitle(title);
    // A box is answered, not minimised or maximised: only the close button in its title bar.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A message that quotes a stored name shows it as it is.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    const bool question = kind == BoxKind::YesNo || kind == BoxKind::NoYes || kind == BoxKind::YesNoCancel;
    box.setIcon(kind == BoxKind::Plain ? QMessageBox::NoIcon : question ? QMessageBox::Question : QMessageBox::Information);
    // Wide enough for its whole caption under any window manager (title bar buttons and icon beside it).
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int width = std::max(280, box.fontMetrics().horizontalAdvance(title) + 160);
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    // A question answers to the letters a clerk knows from message boxes: Y, N and C, typed alone
    // or with Alt, wherever the focus stands in the box.
    const QString yesText = QStringLiteral("是(&Y)"), noText = QStringLiteral("否(&N)"), cancelText = QStringLiteral("取消(&C)");
    QPushButton* ok = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* cancel = nullptr;
    switch (kind) {
    case BoxKind::Info:
    case BoxKind::Plain:
        ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        break;
    case BoxKind::YesNo:
    case BoxKind::NoYes:
        yes = box.addButton(yesText, QMessageBox::YesRole);
        no = box.addButton(noText, QMessageBox::NoRole);
        box.setDefaultButton(kind == BoxKind::NoYes ? no : yes);
        box.setEscapeButton(no);
        break;
    case BoxKind::YesNoCancel:
        yes = box.addButton(yesText, QMessageBox::YesRole);
        no = box.addButton(noText, QMessageBox::NoRole);
        cancel = box.addButton(cancelText, QMessageBox::RejectRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(cancel);
        break;
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == yes) return Answer::Yes;
    if (clicked && clicked == no) return Answer::No;
    if (clicked && clicked == cancel) return Answer::Cancel;
    if (kind == BoxKind::YesNo || kind == BoxKind::NoYes) return Answer::No;
    if (kind == BoxKind::YesNoCancel) return Answer::Cancel;
    return Answer::Ok;
}

QString qtFileFilter(const QString& filter)
{
    if (!filter.contains(u'|') || filter.contains(QStringLiteral(";;"))) return filter;
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i].trimmed();
        if (label.endsWith(u')') && label.contains(u'(')) label = label.left(label.lastIndexOf(u'(')).trimmed();
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        const QString list = QLatin1Char('(') + patterns.join(u' ') + QLatin1Char(')');
        entries << (label.isEmpty() ? list : label + QLatin1Char(' ') + list);
    }
    return entries.join(QStringLiteral(";;"));
}

namespace {

// The file list's kind and date columns as a Chinese Explorer shows them. Qt's file list names its
// kinds with texts its Chinese translation lacks and writes dates in the system's locale, which on
// a machine without a Chinese one is English.
class ChineseFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant v = QIdentityProxyModel::data(index, role);
        if (role != Qt::DisplayRole) return v;
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files) return v;
        const QModelIndex source = mapToSource(index);
        if (index.column() == 2) {
            if (files->isDir(source)) return QStringLiteral("文件夹");
            const QString suffix = files->fileInfo(source).suffix();
            return suffix.isEmpty() ? QStringLiteral("文件") : suffix + QStringLiteral(" 文件");
        }
        if (index.column() == 3) {
            const QDateTime t = files->lastModified(source);
            return t.isValid() ? QLocale(QLocale::Chinese, QLocale::China).toString(t, QLocale::ShortFormat) : QString();
        }
        return v;
    }
};

}  // namespace

void speakChinese(QFileDialog& d)
{
    // Qt's own dialog: the platform's would neither take the list below nor speak Chinese.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setProxyModel(new ChineseFileList(&d));
    d.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围："));
    d.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
}

namespace {

// The file dialog with its words in Chinese, as the rest of the program speaks.
QString runFileDialog(const QString& caption, const QString& filter, const QString& initial, bool save,
                      int* chosenType = nullptr)
{
    const QString title = !caption.isEmpty() ? caption : save ? QStringLiteral("另存为") : QStringLiteral("打开");
    QFileDialog d(Form::activeForm(), title, QString(), qtFileFilter(filter));
    speakChinese(d);
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // saveFileAs asks itself, of the name with its extension.
    if (save) d.setOption(QFileDialog::DontConfirmOverwrite);
    d.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    d.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型："));
    d.setLabelText(QFileDialog::Accept, save ? QStringLiteral("保存") : QStringLiteral("打开"));
    if (!initial.isEmpty()) {
        const QFileInfo fi(initial);
        if (fi.isDir()) {
            d.setDirectory(initial);
        } else {
            if (initial.contains(u'/')) d.setDirectory(fi.absolutePath());
            d.selectFile(fi.fileName());
        }
    }
    if (d.exec() != QDialog::Accepted) return {};
    if (chosenType) *chosenType = std::max<int>(0, static_cast<int>(d.nameFilters().indexOf(d.selectedNameFilter())));
    return d.selectedFiles().value(0);
}

// The extensions a file type of a Qt filter names, "Excel 工作簿 (*.xlsx)" -> "xlsx".
QStringList typeSuffixes(const QString& type)
{
    QStringList out;
    const qsizetype open = type.lastIndexOf(u'(');
    for (const QString& p : type.mid(open + 1).remove(u')').split(u' ', Qt::SkipEmptyParts)) {
        if (p.startsWith(QLatin1String("*.")) && p.size() > 2 && p.indexOf(u'*', 1) < 0) out << p.mid(2);
    }
    return out;
}

}  // namespace

QString saveFileAs(const QString& caption, const QString& filter, const QString& fileName)
{
    int type = 0;
    QString path = dialogs().saveFileName(caption, filter, fileName, &type);
    if (path.isEmpty()) return path;
    const QStringList types = qtFileFilter(filter).split(QStringLiteral(";;"));
    const QString name = QFileInfo(path).fileName();
    bool hasOfferedSuffix = false;
    for (const QString& t : types) {
        for (const QString& suffix : typeSuffixes(t)) {
            hasOfferedSuffix = hasOfferedSuffix || name.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive);
        }
    }
    const QStringList chosen = typeSuffixes(types.value(type));
    if (!chosen.isEmpty() && !hasOfferedSuffix) path += QLatin1Char('.') + chosen.first();
    // Asked here, once the name is final: the file dialog could not ask of a name whose extension
    // it never saw, and it asks no more, so the question is the same however the name was typed.
    if (QFileInfo::exists(path) && !askYesNo(replaceFileQuestion(path))) return {};
    return path;
}

QString replaceFileQuestion(const QString& path)
{
    return QStringLiteral("文件 %1 已存在，要替换它吗？").arg(QDir::toNativeSeparators(path));
}

QString QtDialogs::openFileName(const QString& caption, const QString& filter, const QString& dir)
{
    ModalScope scope;
    return runFileDialog(caption, filter, dir, false);
}

QString QtDialogs::saveFileName(const QString& caption, const QString& filter, const QString& fileName, int* chosenType)
{
    ModalScope scope;
    return runFileDialog(caption, filter, fileName, true, chosenType);
}

QString QtDialogs::folderName(const QString& caption, const QString& dir)
{
    ModalScope scope;
    QFileDialog d(Form::activeForm(), caption, dir);
    speakChinese(d);
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    d.setLabelText(QFileDialog::FileName, QStringLiteral("文件夹："));
    d.setLabelText(QFileDialog::Accept, QStringLiteral("选择"));
    if (d.exec() != QDialog::Accepted) return {};
    return d.selectedFiles().value(0);
}

int QtDialogs::runModal(Form* form)
{
    ModalScope scope;
    return form->exec();
}

// ---- ScriptedDialogs ---------------------------------------------------------------------------

namespace {
// The next scripted reply of one kind; none left: the call is noted as unexpected and the caller
// gives what a user closing the dialog would.
template <typename T>
std::optional<T> takeScripted(std::deque<T>& queue, QStringList& unexpected, const QString& call)
{
    if (queue.empty()) {
        unexpected << call;
        return std::nullopt;
    }
    T next = std::move(queue.front());
    queue.pop_front();
    return next;
}
}  // namespace

class ScriptedDialogs::StepRecorder : public progress::Sink {
public:
    explicit StepRecorder(ScriptedDialogs& d) : d_(d) {}
    void begin(const progress::Step& step) override
    {
        open_.push_back(d_.steps.size());
        d_.steps.push_back({step.text(), step.countText(), step.total(), {}, -1, false});
        beat(step);
        ProgressWindows::instance().begin(step);
    }
    void report(const progress::Step& step) override
    {
        ProgressWindows::instance().report(step);
        if (open_.empty()) return;
        StepSeen& seen = d_.steps[open_.back()];
        seen.reports.push_back(step.done());
        if (ProgressWindows::instance().window()) seen.windowShown = true;
        beat(step);
    }
    void end(const progress::Step& step) override
    {
        if (!open_.empty()) {
            d_.steps[open_.back()].ended = step.done();
            d_.steps[open_.back()].total = step.total();  // a copy learns its size as it goes
            open_.pop_back();
        }
        beat(step.outer() ? *step.outer() : step);
        ProgressWindows::instance().end(step);
    }

private:
    void beat(const progress::Step& shown)
    {
        d_.beats.push_back({clock_.elapsed(), progressStepText(shown), progressCountText(shown), static_cast<int>(open_.size())});
    }

    ScriptedDialogs& d_;
    std::vector<size_t> open_;
    QElapsedTimer clock_ = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
};

qint64 ScriptedDialogs::longestSilence() const
{
    qint64 longest = 0;
    for (size_t i = 1; i < beats.size(); ++i)
        if (beats[i - 1].depth > 0) longest = std::max(longest, beats[i].ms - beats[i - 1].ms);
    return longest;
}

qint64 ScriptedDialogs::longestStandstill() const
{
    qint64 longest = 0;
    qint64 since = 0;  // when the words last changed
    for (size_t i = 0; i < beats.size(); ++i) {
        const Beat& b = beats[i];
        const bool under = i > 0 && beats[i - 1].depth > 0;
        if (under) longest = std::max(longest, b.ms - since);
        if (!under || b.text != beats[i - 1].text || b.count != beats[i - 1].count) since = b.ms;
    }
    return longest;
}

ScriptedDialogs::ScriptedDialogs() : recorder_(std::make_unique<StepRecorder>(*this)) { setDialogs(this); }

progress::Sink& ScriptedDialogs::progress() { return *recorder_; }

ScriptedDialogs::~ScriptedDialogs()
{
    if (&dialogs() == this) setDialogs(nullptr);
}

Answer ScriptedDialogs::messageBox(BoxKind kind, const QString& title, const QString& text)
{
    shown.push_back({kind, title, text});
    if (kind == BoxKind::Info || kind == BoxKind::Plain) return Answer::Ok;
    if (const auto a = takeScripted(answers, unexpected, QStringLiteral("question: ") + text)) return *a;
    return kind == BoxKind::YesNoCancel ? Answer::Cancel : Answer::No;
}

QString ScriptedDialogs::openFileName(const QString& caption, const QString& filter, const QString& dir)
{
    filesAsked.push_back({caption, filter, dir});
    return takeScripted(files, unexpected, QStringLiteral("open file: ") + caption).value_or(QString());
}

QString ScriptedDialogs::saveFileName(const QString& caption, const QString& filter, const QString& fileName, int* chosenType)
{
    const int type = saveTypes.empty() ? 0 : saveTypes.front();
    if (!saveTypes.empty()) saveTypes.pop_front();
    if (chosenType) *chosenType = type;
    return openFileName(caption, filter, fileName);
}

QString ScriptedDialogs::folderName(const QString& caption, const QString&)
{
    return takeScripted(folders, unexpected, QStringLiteral("folder: ") + caption).value_or(QString());
}

QStringList ScriptedDialogs::texts() const
{
    QStringList t;
    for (const auto& s : shown) t << s.text;
    return t;
}

int ScriptedDialogs::runModal(Form* form)
{
    ModalScope scope;
    const QString name = form->className();
    modalsShown << name;
    auto it = scripts.find(name);
    Script script;
    if (it != scripts.end()) {
        script = it->second;
    } else {
        unexpected << QStringLiteral("window: ") + name;
    }
    QPointer<Form> guard(form);
    // The script runs inside the window's own modal loop, as a user would act once it is up; events
    // run during its show handlers too (a wait on the server), and a window closed there would
    // leave its loop, started afterwards, running for ever.
    auto play = std::make_shared<std::function<void()>>();
    *play = [guard, script, weak = std::weak_ptr<std::function<void()>>(play)] {
        if (!guard) return;
        if (guard->property(kInShowProperty).toInt() > 0) {
            if (auto again = weak.lock()) QTimer::singleShot(0, guard.data(), *again);
            return;
        }
        if (script) script(guard);
        if (guard && guard->isVisible()) guard->reject();
    };
    QTimer::singleShot(0, form, *play);
    return form->exec();
}

}  // namespace jxc::ui
