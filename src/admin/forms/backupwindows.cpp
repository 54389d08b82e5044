/*
 * Copies the set in use into a folder and, in the fuller of the two windows, also edits the
 * automatic backup settings and restores a set from a file. Both windows build their common rows
 * with addBackupRows and end in copyInto, which moves the progress bar and reports the outcome.
 * Stored settings reach the widgets on activation and are saved when OK is pressed, before the
 * copy starts. backAuto, backHours and backExit hold the same settings in memory; applyBackupTimer
 * reads the first two, so they have to be set before it is called.
 */
#include "admin/forms/backupwindows.h"

#include "admin/accountsets.h"
#include "admin/backupsettings.h"
#include "core/backup.h"
#include "core/dbo.h"
#include "core/forms/mainform.h"
#include "core/forms/setrestore.h"
#include "core/forms/uifont.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/app/messages.h"
#include "platform/db/copy.h"
#include "platform/format/datetime.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/kit.h"
#include "platform/win/filewrite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jxc {

namespace {

const QString kChooseFolder = QStringLiteral("选择备份目录");

QLineEdit* readOnlyPath(QWidget* owner)
{
    auto* e = new QLineEdit(owner);
    e->setReadOnly(true);
    e->setMinimumWidth(300);
    return e;
}

QPushButton* browseButton(QWidget* owner, const QString& tip)
{
    auto* b = new QPushButton(QStringLiteral("浏览..."), owner);
    b->setToolTip(tip);
    return b;
}

QPushButton* infoButton(QWidget* owner)
{
    auto* b = new QPushButton(owner->style()->standardIcon(QStyle::SP_MessageBoxInformation), QStringLiteral("说明"), owner);
    b->setToolTip(QStringLiteral("自动备份的说明"));
    return b;
}

// A bar without its percentage, which some skins paint in the bar's own colour.
QProgressBar* newProgressBar(QWidget* owner)
{
    auto* bar = new QProgressBar(owner);
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    return bar;
}

// The copy of the set in use into `folder`: "备份完成！" or "备份失败！" with the file and why.
bool copyInto(const QString& folder, QProgressBar* progress)
{
    // The bar marks stages, not measured progress: backupSet is not given it, so it stands at 20
    // during the copy and then jumps to 100, or back to 0 on failure.
    progress->setValue(20);
    // backUp passes a folder that has already been through admin::backupFolder, while TF_Backup2
    // passes the bare path. Both work here as long as applying backupFolder a second time leaves
    // its own result unchanged.
    const QString target = admin::backupFolder(folder) + backupFileName(ztName, fmt::now());
    if (QString why; !backupSet(currentDb(), ztName, target, folder, &why)) {
        progress->setValue(0);
        ui::showInfo(admin::backupFailedText(target, why));
        return false;
    }
    progress->setValue(100);
    ui::showInfo(admin::kBackupDone);
    return true;
}

// The rows both backup windows share, from `row` on (five rows): the folder with its chooser, the
// exit flag, the progress, the information button and its panel.
template <class W>
void addBackupRows(QWidget* page, QGridLayout* g, int row, W& w)
{
    auto* pathLabel = new QLabel(QStringLiteral("备份路径："), page);
    g->addWidget(pathLabel, row, 0);
    // The widgets are stored straight into the window's members, so W needs tpath, btnPath,
    // chkExit, btnInfo, pnlNote and btnNoteClose under these names. Wiring the signals is left to
    // the window's constructor.
    w.tpath = readOnlyPath(page);
    pathLabel->setBuddy(w.tpath);
    g->addWidget(w.tpath, row, 1);
    w.btnPath = browseButton(page, kChooseFolder);
    g->addWidget(w.btnPath, row, 2);
    w.chkExit = new QCheckBox(QStringLiteral("系统退出时自动备份"), page);
    g->addWidget(w.chkExit, row + 1, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("备份进度："), page), row + 2, 0);
    auto* progress = newProgressBar(page);
    g->addWidget(progress, row + 2, 1, 1, 2);
    // The two windows name their bar differently (progressBackup and progress). backupProgress()
    // returns a reference to the pointer, so this assignment sets the member itself.
    w.backupProgress() = progress;
    w.btnInfo = infoButton(page);
    g->addWidget(w.btnInfo, row + 3, 0, 1, 1, Qt::AlignLeft);
    w.pnlNote = makeBackupNote(page, &w.btnNoteClose);
    g->addWidget(w.pnlNote, row + 4, 0, 1, 3);
    // The stretch goes to the first row after the shared five and pushes them to the top. From row
    // 3 they fill rows 3 to 7 and row 8 stretches; from row 0 it is row 5.
    g->setRowStretch(row + 5, 1);
}

}  // namespace

// The close button is handed back through closeButton, which is written without a check, so the
// caller must pass a valid address. Pressing the button hides the panel and does not delete it, so
// the same panel can be shown again.
QFrame* makeBackupNote(QWidget* owner, QPushButton** closeButton)
{
    auto* panel = new QFrame(owner);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* lay = new QVBoxLayout(panel);
    lay->addWidget(new QLabel(QStringLiteral("说明："), panel));
    for (const QString& line : {QStringLiteral("1、自动备份的间隔时间从软件启动时开始计算；"),
                                QStringLiteral("2、软件连续运行满所设的小时数后自动备份一次；"),
                                QStringLiteral("3、软件重新启动后，间隔时间从零开始重新计算；"),
                                QStringLiteral("4、备份文件保存在所设的备份路径中。")}) {
        auto* l = new QLabel(line, panel);
        l->setWordWrap(true);
        lay->addWidget(l);
    }
    auto* row = new ui::ButtonRow(panel);
    *closeButton = row->add(QStringLiteral("关闭(Esc)"), panel, [panel] { panel->hide(); });
    lay->addLayout(row);
    // Hidden explicitly, so that showing the window does not show the panel along with it; it
    // appears when the information button calls show().
    panel->hide();
    return panel;
}

void applyBackupTimer(bool retime)
{
    // Without a main window there is no timer to set, and the call does nothing.
    if (F_MainForm) applyBackupTimer(F_MainForm->TimerBackUp, retime);
}

void applyBackupTimer(ui::Timer& t, bool retime)
{
    // The flag is text: a value other than exactly "1", an empty one included, stops the timer.
    if (backAuto != QStringLiteral("1")) {
        t.setEnabled(false);
        return;
    }
    // Hours to milliseconds, so 3 hours give 10,800,000. The cast comes before the multiplication
    // because a 32-bit product would overflow from 597 hours on.
    const qint64 ms = qint64(backHours) * 3600000;
    // A timer already running at the right interval is left alone unless retime is set, so the
    // time it has counted is kept. With a 2-hour interval and 90 minutes gone, the next backup is
    // still 30 minutes away; with retime it is a full 2 hours away.
    if (!retime && t.enabled() && t.interval() == ms) return;
    t.setEnabled(false);
    t.setInterval(ms);
    t.setEnabled(true);
}

// ---- TF_Backup ----------------------------------------------------------------------------------

TF_Backup::TF_Backup()
{
    setWindowTitle(QStringLiteral("备份/恢复数据库"));
    auto* lay = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    lay->addWidget(pages, 1);

    auto* backupPage = new QWidget(pages);
    auto* b = new QGridLayout(backupPage);
    chkAuto = new QCheckBox(QStringLiteral("自动备份"), backupPage);
    b->addWidget(chkAuto, 0, 0, 1, 2);
    auto* hours = new QHBoxLayout;
    hours->addWidget(new QLabel(QStringLiteral("每隔"), backupPage));
    spinHours = new QSpinBox(backupPage);
    // A QSpinBox clamps what it is given, so a stored 0 shows as 1 and a stored 48 as 24, and the
    // clamped number is what the next OK saves.
    spinHours->setRange(1, 24);
    hours->addWidget(spinHours);
    hours->addWidget(new QLabel(QStringLiteral("小时备份一次"), backupPage));
    hours->addStretch(1);
    b->addLayout(hours, 1, 0, 1, 3);
    auto* days = new QHBoxLayout;
    auto* daysLabel = new QLabel(QStringLiteral("保留最近："), backupPage);
    days->addWidget(daysLabel);
    comDays = new QComboBox(backupPage);
    comDays->addItems(admin::backupDayChoices());
    daysLabel->setBuddy(comDays);
    days->addWidget(comDays);
    days->addWidget(new QLabel(QStringLiteral("天的备份"), backupPage));
    days->addStretch(1);
    b->addLayout(days, 2, 0, 1, 3);
    // Rows 0 to 2 hold the automatic backup flag, the interval and the days, so the shared rows
    // begin at 3.
    addBackupRows(backupPage, b, 3, *this);
    pages->addTab(backupPage, QStringLiteral("备份数据"));

    auto* restorePage = new QWidget(pages);
    auto* r = new QGridLayout(restorePage);
    auto* fileLabel = new QLabel(QStringLiteral("恢复文件："), restorePage);
    r->addWidget(fileLabel, 0, 0);
    tfile = readOnlyPath(restorePage);
    fileLabel->setBuddy(tfile);
    r->addWidget(tfile, 0, 1);
    btnFile = browseButton(restorePage, QStringLiteral("选择恢复文件"));
    r->addWidget(btnFile, 0, 2);
    r->addWidget(new QLabel(QStringLiteral("恢复进度："), restorePage), 1, 0);
    progressRestore = newProgressBar(restorePage);
    r->addWidget(progressRestore, 1, 1, 1, 2);
    r->setRowStretch(2, 1);
    pages->addTab(restorePage, QStringLiteral("恢复数据"));

    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("确定(F5)"), this, &TF_Backup::btnOKClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);

    ui::wire(chkAuto, &QCheckBox::toggled, this, &TF_Backup::chkAutoClick);
    ui::wire(btnPath, &QPushButton::clicked, this, &TF_Backup::btnPathClick);
    ui::wire(btnFile, &QPushButton::clicked, this, &TF_Backup::btnFileClick);
    ui::wire(btnInfo, &QPushButton::clicked, this, [this] { pnlNote->show(); });
    // Wired after both tabs are in place: adding the first tab emits currentChanged, and
    // pageChange uses tfile and progressRestore, which are created with the second.
    ui::wire(pages, &QTabWidget::currentChanged, this, &TF_Backup::pageChange);
    keys().defaultAction([this] { btnOKClick(); }).escape([this] { escapePressed(); });
}

void TF_Backup::FormActivate()
{
    applyUiFontSize(this);
    // If the restore page was in front, this emits currentChanged and pageChange then drops the
    // restore file chosen earlier.
    pages->setCurrentIndex(0);
    pnlNote->hide();
    showSettings();
    chkAuto->setFocus();
}

void TF_Backup::showSettings()
{
    progressBackup->setValue(0);
    const admin::BackupSettings s = admin::readBackupSettings();
    tpath->setText(s.path);
    chkAuto->setChecked(s.autoBackup);
    chkExit->setChecked(s.onExit);
    spinHours->setValue(s.hours);
    // The list is not editable, so a stored value that is missing from backupDayChoices leaves the
    // selection as it was.
    comDays->setCurrentText(s.days);
    // Called directly because toggled stays silent when the state does not change: loading "off"
    // into an unticked box would otherwise leave the hours enabled.
    chkAutoClick();
}

// Disabling the box only blocks editing; backUp still saves the number it shows.
void TF_Backup::chkAutoClick() { spinHours->setEnabled(chkAuto->isChecked()); }

void TF_Backup::btnPathClick()
{
    const QString folder = ui::dialogs().folderName(kChooseFolder, tpath->text());
    // An empty answer means no folder was chosen, and the path shown stays.
    if (!folder.isEmpty()) tpath->setText(folder);
}

void TF_Backup::btnFileClick()
{
    const QString file = ui::dialogs().openFileName(QStringLiteral("选择恢复文件"), QStringLiteral("(*.dat)|*.dat|(*.*)|*.*"),
                                                     tfile->text());
    if (file.isEmpty()) return;
    tfile->setText(file);
    // The bar told of the file chosen before.
    progressRestore->setValue(0);
}

void TF_Backup::pageChange()
{
    // Runs on a change in either direction, so a restore file has to be picked again after a visit
    // to the backup page.
    tfile->clear();
    progressRestore->setValue(0);
}

void TF_Backup::escapePressed()
{
    // Escape works in two steps: the first press puts away an open note, the next closes the
    // window.
    if (pnlNote->isVisible()) pnlNote->hide();
    else closeForm();
}

void TF_Backup::btnOKClick()
{
    if (pages->currentIndex() == 0) backUp();
    else restore();
}

void TF_Backup::backUp()
{
    const QString path = tpath->text().trimmed();
    if (path.isEmpty()) {
        ui::showInfo(admin::kBackupPathRequired);
        return;
    }
    admin::BackupSettings s;
    s.autoBackup = chkAuto->isChecked();
    s.hours = spinHours->value();
    s.days = comDays->currentText();
    s.path = path;
    s.onExit = chkExit->isChecked();
    // Saved before the folder is checked and the copy is made, so the settings stand even when the
    // backup then fails.
    admin::saveBackupSettings(s);
    // The values in memory are updated ahead of applyBackupTimer, which would otherwise time by
    // the old interval or flag.
    backExit = s.onExit ? QStringLiteral("1") : QStringLiteral("0");
    backAuto = s.autoBackup ? QStringLiteral("1") : QStringLiteral("0");
    backHours = s.hours;
    applyBackupTimer(true);

    const QString folder = admin::backupFolder(path);
    admin::makeFactoryFolder(path);
    if (!QDir(folder).exists()) {
        // A file standing in the folder's place is named by the copy's own failure, as the
        // backups at exit and on the hour name it: making the folder cannot work while it stands.
        if (!QFileInfo(win::fileInPlaceOf(folder)).isFile()) {
            ui::showInfo(admin::kBackupFolderMissing);
            return;
        }
    }
    // Old copies go only once the new one is safely there.
    if (copyInto(folder, progressBackup)) deleteBackupFiles(folder);
}

void TF_Backup::restore()
{
    const QString file = tfile->text().trimmed();
    if (file.isEmpty()) {
        ui::showInfo(admin::kRestorePathRequired);
        return;
    }
    // Nothing has been changed up to here, so turning the file down leaves the set in use and the
    // page as they were.
    if (!otherSetBackupAccepted(file, currentDb().fileName(), ztName)) return;
    progressRestore->setValue(20);
    const RestoreResult r = restoreDatabase(file);
    if (!r.done) {
        progressRestore->setValue(0);
        ui::showInfo(admin::restoreFailedText(file, r.message));
        return;
    }
    // The restored set's backup settings drive the timer from now on, and the backup page shows
    // them: saved from what it showed before, they would go back over the restored ones.
    applyBackupTimer(true);
    showSettings();
    progressRestore->setValue(100);
    ui::showInfo(admin::restoreDoneText(r.note, r.kept));
    // Any other window open showed the set as it was.
    ui::Form::closeOverReplacedData(this);
}

// ---- TF_Backup2 ---------------------------------------------------------------------------------

TF_Backup2::TF_Backup2()
{
    setWindowTitle(QStringLiteral("备份当前数据库"));
    auto* lay = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    auto* page = new QWidget(pages);
    auto* g = new QGridLayout(page);
    // This window has no interval or days, so the shared rows start at the top of its grid.
    addBackupRows(page, g, 0, *this);
    pages->addTab(page, QStringLiteral("备份数据"));
    lay->addWidget(pages, 1);

    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("确定(F5)"), this, &TF_Backup2::btnOKClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);

    ui::wire(btnPath, &QPushButton::clicked, this, &TF_Backup2::btnPathClick);
    ui::wire(btnInfo, &QPushButton::clicked, this, [this] { pnlNote->show(); });
    keys().defaultAction([this] { btnOKClick(); }).escape([this] { escapePressed(); });
}

void TF_Backup2::FormActivate()
{
    applyUiFontSize(this);
    pnlNote->hide();
    progress->setValue(0);
    const admin::BackupSettings s = admin::readBackupSettings();
    tpath->setText(s.path);
    chkExit->setChecked(s.onExit);
    btnPath->setFocus();
}

void TF_Backup2::btnPathClick()
{
    const QString folder = ui::dialogs().folderName(kChooseFolder, tpath->text());
    if (!folder.isEmpty()) tpath->setText(folder);
}

void TF_Backup2::escapePressed()
{
    if (pnlNote->isVisible()) pnlNote->hide();
    else closeForm();
}

void TF_Backup2::btnOKClick()
{
    const QString path = tpath->text().trimmed();
    if (path.isEmpty()) {
        ui::showInfo(admin::kBackupPathRequired);
        return;
    }
    // Passes on just the two settings this window shows, the path and the exit flag.
    admin::saveGuideBackupSettings(path, chkExit->isChecked());
    admin::makeFactoryFolder(path);
    // The result is not used: unlike backUp, this window does not go on to deleteBackupFiles after
    // a good copy.
    copyInto(path, progress);
}

}  // namespace jxc
