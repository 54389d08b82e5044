#pragma once
// "备份/恢复数据库" (backup settings, a backup at once, and the restore of the set in use) and the
// guide's "备份当前数据库".

#include "platform/ui/form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace jxc::ui {
class Timer;
}

namespace jxc {

// The panel "说明：" both backup windows open from their information button.
QFrame* makeBackupNote(QWidget* owner, QPushButton** closeButton);

class TF_Backup : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Backup"); }
    TF_Backup();

    void FormActivate() override;
    void chkAutoClick();
    void btnPathClick();
    void btnFileClick();
    void pageChange();
    void btnOKClick();
    void escapePressed();

    QTabWidget* pages;
    QCheckBox* chkAuto;
    QSpinBox* spinHours;
    QComboBox* comDays;
    QLineEdit* tpath;
    QPushButton* btnPath;
    QCheckBox* chkExit;
    QProgressBar* progressBackup;
    QPushButton* btnInfo;
    QFrame* pnlNote;
    QPushButton* btnNoteClose;
    QLineEdit* tfile;
    QPushButton* btnFile;
    QProgressBar* progressRestore;
    QPushButton *btnOK, *btnExit;
    QProgressBar*& backupProgress() { return progressBackup; }

private:
    void backUp();
    void restore();
    // The backup page from the set's stored settings.
    void showSettings();
};

class TF_Backup2 : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Backup2"); }
    TF_Backup2();

    void FormActivate() override;
    void btnPathClick();
    void btnOKClick();
    void escapePressed();

    QLineEdit* tpath;
    QPushButton* btnPath;
    QCheckBox* chkExit;
    QProgressBar* progress;
    QPushButton* btnInfo;
    QFrame* pnlNote;
    QPushButton* btnNoteClose;
    QPushButton *btnOK, *btnExit;
    QProgressBar*& backupProgress() { return progress; }
};

// Puts the main window's backup timer in line with the settings cache: running every backHours
// while backAuto is "1" (timed afresh when `retime`), stopped otherwise.
void applyBackupTimer(bool retime);
void applyBackupTimer(ui::Timer& timer, bool retime);

}  // namespace jxc
