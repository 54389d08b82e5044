#pragma once
// "帐套管理": the account sets of the list database, with the dialogs that add, modify, back up
// and restore one. The set in use stays connected all the while.

#include "platform/app/command.h"
#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;

namespace jxc::grid {
class DBGrid;
}

namespace jxc {

class TF_Ztgl : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Ztgl"); }
    TF_Ztgl();

    void FormActivate() override;
    void FormClose() override;
    void btnAddClick();
    void btnModiClick();
    void mBackupClick();
    void mRestoreClick();
    void btnDelClick();
    // Makes the built-in set the default when no set is, and shows the list again.
    void setDefaultZT();

    QPushButton *btnAdd, *btnModi, *btnDel, *btnExit;
    QPushButton* btnBackup;  // its menu holds the backup and the restore
    QMenu* backupMenu;
    QAction *mBackup, *mRestore;
    grid::DBGrid* cxGrid;

private:
    // The id of the current row; 0 without rows.
    qint64 currentId() const;
    void reopen(qint64 id);
};

// The fields the add and modify dialogs share.
class ZtglDialog : public ui::Form {
    Q_OBJECT
public:
    explicit ZtglDialog(bool modify);
    void btnOKClick();

    QLineEdit *tname, *tnote;
    QCheckBox* chkDefault = nullptr;
    QPushButton *btnOK, *btnCancel;
    // The row modified (set by the opener); the row saved once a save went through.
    qint64 setId = 0;
    bool saved = false;

protected:
    virtual cmd::Outcome save() = 0;
};

class TF_Ztgl_Add : public ZtglDialog {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Ztgl_Add"); }
    TF_Ztgl_Add();
    void FormActivate() override;

protected:
    cmd::Outcome save() override;
};

class TF_Ztgl_Modi : public ZtglDialog {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Ztgl_Modi"); }
    TF_Ztgl_Modi();
    void FormActivate() override;

protected:
    cmd::Outcome save() override;
};

// The backup and restore dialogs of one set.
class ZtglCopyDialog : public ui::Form {
    Q_OBJECT
public:
    explicit ZtglCopyDialog(bool restore);
    void FormActivate() override;
    void btnPathClick();
    void btnOKClick();

    QLabel *lname, *lnote;
    QLineEdit* tpath;
    QPushButton* btnPath;
    QProgressBar* progress;
    QPushButton *btnOK, *btnExit;
    qint64 setId = 0;  // set by the opener

private:
    bool restore_;
};

class TF_Ztgl_BackUp : public ZtglCopyDialog {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Ztgl_BackUp"); }
    TF_Ztgl_BackUp() : ZtglCopyDialog(false) {}
};

class TF_Ztgl_Restore : public ZtglCopyDialog {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Ztgl_Restore"); }
    TF_Ztgl_Restore() : ZtglCopyDialog(true) {}
};

}  // namespace jxc
