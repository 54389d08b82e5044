/*
 * Lists the account sets of jxc_xtzt in a grid and opens a modal dialog for adding, modifying,
 * backing up or restoring one. The list form and its grid share one query of the data module,
 * opened in FormActivate and closed in FormClose together with the list database. An action takes
 * the id of the current row from currentId, and runDialog hands it to the dialog as setId before
 * showing it. The dialogs do their work through admin functions that return a cmd::Outcome, and
 * they close themselves once it is done. After adding, modifying or deleting, reopen reloads the
 * grid.
 */
#include "admin/forms/ztgl.h"

#include "admin/accountsets.h"
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/searchkey.h"
#include "core/forms/setrestore.h"
#include "core/forms/uifont.h"
#include "core/loginstate.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/kit.h"
#include "platform/win/programdir.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace jxc {

namespace {

// One query object serves the grid, currentId and reopen, so opening, closing or refreshing it
// here acts on what the grid shows.
db::Query& sets() { return F_DataModule->QueryXtzt; }

// Runs a dialog created for this one use, on the set `id`; returns it for what it saved.
template <class W>
std::unique_ptr<W> runDialog(qint64 id)
{
    // The id has to be set before showModal, because the dialogs read their set from it when they
    // are activated. The dialog is returned alive so the caller can still read saved and setId
    // after it has closed; a caller that ignores the result destroys it at once.
    auto w = std::make_unique<W>();
    w->setId = id;
    w->FormCreate();
    w->showModal();
    return w;
}

}  // namespace

// ---- the list -----------------------------------------------------------------------------------

TF_Ztgl::TF_Ztgl()
{
    setWindowTitle(QStringLiteral("帐套管理"));
    resize(640, 420);
    auto* lay = new QVBoxLayout(this);
    auto* tools = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    btnAdd = tools->add(QStringLiteral("增加"), this, &TF_Ztgl::btnAddClick);
    btnModi = tools->add(QStringLiteral("修改"), this, &TF_Ztgl::btnModiClick);
    btnBackup = new QPushButton(this);
    btnBackup->setText(QStringLiteral("备份恢复"));
    backupMenu = new QMenu(btnBackup);
    mBackup = backupMenu->addAction(QStringLiteral("备份帐套数据到文件(&Y)"));
    mRestore = backupMenu->addAction(QStringLiteral("从帐套备份文件恢复数据(&Z)"));
    btnBackup->setMenu(backupMenu);
    tools->add(btnBackup);
    btnDel = tools->add(QStringLiteral("删除"), this, &TF_Ztgl::btnDelClick);
    btnExit = tools->add(QStringLiteral("退出"), this, [this] { closeForm(); });
    tools->minimumButtonWidth(64).stretch();
    lay->addLayout(tools);

    cxGrid = new grid::DBGrid(this);
    // The grid is tied to the query while the form is built, and the rows arrive when FormActivate
    // opens it.
    cxGrid->setQuery(&sets());
    cxGrid->setFooterVisible(true);
    cxGrid->addColumn(QStringLiteral("zt_sn"), QStringLiteral("编号"), 90)->setSummary(grid::SummaryKind::Text, QStringLiteral("合计:"));
    // The footer counts the sets under the name column, next to the caption placed under the
    // number column.
    cxGrid->addColumn(QStringLiteral("zt_name"), QStringLiteral("帐套名称"), 200)->setSummary(grid::SummaryKind::Count, QStringLiteral("0"));
    cxGrid->addColumn(QStringLiteral("zt_default"), QStringLiteral("默认帐套"), 70)->setEditor(grid::EditorKind::CheckBox);
    cxGrid->addColumn(QStringLiteral("zt_note"), QStringLiteral("备注"), 200);
    cxGrid->addColumn(QStringLiteral("zt_forbid"), QStringLiteral("是否禁用"), 70)->setVisible(false);
    cxGrid->view()->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(cxGrid, 1);

    ui::wire(mBackup, &QAction::triggered, this, &TF_Ztgl::mBackupClick);
    ui::wire(mRestore, &QAction::triggered, this, &TF_Ztgl::mRestoreClick);
    ui::wire(cxGrid, &grid::DBGrid::cellDoubleClicked, this, &TF_Ztgl::btnModiClick);
    keys().escape([this] { closeForm(); });
}

void TF_Ztgl::FormActivate()
{
    applyUiFontSize(this);
    // The list database is open while the window is; the set in use stays connected.
    connectZtDatabase();
    // Needs the connection made just before. The query selects every field because currentId reads
    // id, which has no column in the grid.
    openSql(sets(), QStringLiteral("select * from jxc_xtzt order by id"));
    cxGrid->view()->setFocus();
}

void TF_Ztgl::FormClose()
{
    // The query is closed before the connection it reads through.
    sets().close();
    closeZtDatabase();
}

// Zero means that there is no current row, and the callers stop on it, so 0 cannot serve as the id
// of a real set.
qint64 TF_Ztgl::currentId() const
{
    if (!sets().isOpen() || sets().isEmpty() || cxGrid->focusedRow() < 0) return 0;
    return cxGrid->value(cxGrid->focusedRow(), QStringLiteral("id")).toLongLong();
}

// Refreshing may move the current row, so it is found again by id. Passing 0 just reloads, as
// after a deletion, when the row is gone.
void TF_Ztgl::reopen(qint64 id)
{
    sets().refresh();
    if (id) cxGrid->locate(QStringLiteral("id"), id);
}

void TF_Ztgl::btnAddClick()
{
    auto w = runDialog<TF_Ztgl_Add>(0);
    // By now setId holds the id of the new row, so the list comes back with the added set
    // selected. A cancelled dialog leaves the list untouched.
    if (w->saved) reopen(w->setId);
}

void TF_Ztgl::btnModiClick()
{
    // The id is noted before the dialog opens, so that reopen can return to the same row.
    const qint64 id = currentId();
    if (!id) return;
    runDialog<TF_Ztgl_Modi>(id);
    // Runs after a cancelled dialog too. It comes before reopen so that a default set assigned
    // here already shows in the reloaded list.
    setDefaultZT();
    reopen(id);
}

// Passes the work on and does not reload the grid; btnModiClick calls reopen for that.
void TF_Ztgl::setDefaultZT() { admin::setDefaultZT(); }

void TF_Ztgl::mBackupClick()
{
    if (const qint64 id = currentId()) runDialog<TF_Ztgl_BackUp>(id);
}

void TF_Ztgl::mRestoreClick()
{
    const qint64 id = currentId();
    if (!id) return;
    // The database name is read afresh from the record. If the set no longer exists, nothing is
    // opened.
    const auto s = admin::readAccountSet(id);
    if (!s) return;
    // The set being worked in is refused before the dialog opens. Case is ignored, so "Shop1" and
    // "shop1" count as the same database.
    if (s->dbName.compare(ztDbName, Qt::CaseInsensitive) == 0) {
        ui::showInfo(admin::kSetInUseNotRestored);
        return;
    }
    runDialog<TF_Ztgl_Restore>(id);
}

void TF_Ztgl::btnDelClick()
{
    const qint64 id = currentId();
    if (!id) return;
    const cmd::Outcome r = cmd::run([id](const cmd::Answers& a) { return admin::deleteAccountSet(id, a); });
    // The list is reloaded for the status Nothing as well as for a finished deletion. Any other
    // outcome leaves the grid and its current row as they are.
    if (r.isDone() || r.status == cmd::Status::Nothing) reopen(0);
}

// ---- add and modify -----------------------------------------------------------------------------

ZtglDialog::ZtglDialog(bool modify)
{
    auto* lay = new QVBoxLayout(this);
    auto* fields = new ui::FieldGrid(this);
    tname = fields->field(QStringLiteral("帐套名称："), new QLineEdit(this));
    tnote = fields->field(QStringLiteral("帐套备注："), new QLineEdit(this));
    for (QLineEdit* e : {tname, tnote}) {
        e->setMaxLength(32);
        e->setMinimumWidth(240);
    }
    refuseSearchSigns(tname);
    // chkDefault stays null in the add dialog, so code shared by both dialogs must test it before
    // use.
    if (modify) chkDefault = fields->span(new QCheckBox(QStringLiteral("默认帐套"), this));
    lay->addLayout(fields);
    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("确定(F5)"), this, &ZtglDialog::btnOKClick);
    btnCancel = row->add(QStringLiteral("取消(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);
    keys().defaultAction([this] { btnOKClick(); }).escape([this] { closeForm(); }).enterMovesFocus();
}

// The steps common to adding and modifying; the derived class supplies save. An outcome that is
// not done leaves the dialog open with its text and saved at false, so the user can correct the
// entry and try again.
void ZtglDialog::btnOKClick()
{
    const cmd::Outcome r = cmd::run([this](const cmd::Answers&) { return save(); });
    if (!r.isDone()) return;
    saved = true;
    closeForm();
}

TF_Ztgl_Add::TF_Ztgl_Add() : ZtglDialog(false) { setWindowTitle(QStringLiteral("建立新帐套")); }

void TF_Ztgl_Add::FormActivate()
{
    applyUiFontSize(this);
    tname->clear();
    tnote->clear();
    tname->setFocus();
}

cmd::Outcome TF_Ztgl_Add::save()
{
    // On success the message carries the number of the new set, which is used to look up its id.
    // If no row is found, setId becomes 0 and the list is reloaded without selecting a row.
    const cmd::Outcome r = admin::addAccountSet(tname->text(), tnote->text());
    if (r.isDone())
        setId = getZtSqlValue(QStringLiteral("select id from jxc_xtzt where zt_sn=?"), {r.message}).toLongLong();
    return r;
}

TF_Ztgl_Modi::TF_Ztgl_Modi() : ZtglDialog(true) { setWindowTitle(QStringLiteral("修改帐套")); }

void TF_Ztgl_Modi::FormActivate()
{
    applyUiFontSize(this);
    // A set that cannot be read gives empty fields and a cleared box instead of the values left
    // from before.
    const auto s = admin::readAccountSet(setId);
    tname->setText(s ? s->name : QString());
    tnote->setText(s ? s->note : QString());
    chkDefault->setChecked(s && s->isDefault);
    tname->setFocus();
    // The name is selected after it has the focus, so typing replaces it at once.
    tname->selectAll();
}

// chkDefault can be used without a test because this class passes true to the base constructor.
cmd::Outcome TF_Ztgl_Modi::save() { return admin::modifyAccountSet(setId, tname->text(), tnote->text(), chkDefault->isChecked()); }

// ---- backup and restore of one set --------------------------------------------------------------

ZtglCopyDialog::ZtglCopyDialog(bool restore) : restore_(restore)
{
    // One class serves both directions. The flag picks the texts here, and later the kind of path
    // to choose and the command to run.
    setWindowTitle(restore ? QStringLiteral("从备份文件恢复帐套数据") : QStringLiteral("帐套数据备份到文件"));
    auto* lay = new QVBoxLayout(this);
    auto* info = new QGroupBox(QStringLiteral("帐套信息"), this);
    auto* infoFields = new ui::FieldGrid(info);
    lname = infoFields->field(QStringLiteral("帐套名称："), new QLabel(info));
    lnote = infoFields->field(QStringLiteral("帐套备注："), new QLabel(info));
    infoFields->setColumnStretch(1, 1);
    info->setLayout(infoFields);
    lay->addWidget(info);
    auto* pathRow = new QHBoxLayout;
    auto* pathLabel = new QLabel(QStringLiteral("备份位置："), this);
    pathRow->addWidget(pathLabel);
    tpath = new QLineEdit(this);
    // The path cannot be typed, so it comes from the browse button, which offers existing choices
    // of the right kind for the direction.
    tpath->setReadOnly(true);
    tpath->setMinimumWidth(300);
    pathLabel->setBuddy(tpath);
    pathRow->addWidget(tpath, 1);
    btnPath = new QPushButton(QStringLiteral("浏览..."), this);
    btnPath->setToolTip(restore ? QStringLiteral("选择备份文件") : QStringLiteral("选择备份目录"));
    pathRow->addWidget(btnPath);
    lay->addLayout(pathRow);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(new QLabel(QStringLiteral("备份进度："), this));
    progress = new QProgressBar(this);
    progress->setRange(0, 100);
    progress->setTextVisible(false);  // some skins paint the percentage in the bar's own colour
    progressRow->addWidget(progress, 1);
    lay->addLayout(progressRow);
    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("确定(F5)"), this, &ZtglCopyDialog::btnOKClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);
    ui::wire(btnPath, &QPushButton::clicked, this, &ZtglCopyDialog::btnPathClick);
    keys().defaultAction([this] { btnOKClick(); }).escape([this] { closeForm(); });
}

void ZtglCopyDialog::FormActivate()
{
    applyUiFontSize(this);
    const auto s = admin::readAccountSet(setId);
    lname->setText(s ? s->name : QString());
    lnote->setText(s ? s->note : QString());
    // The dialog starts without a path, and the focus goes to the browse button because that is
    // the first thing needed.
    tpath->clear();
    progress->setValue(0);
    btnPath->setFocus();
}

void ZtglCopyDialog::btnPathClick()
{
    // A restore asks for a backup file, a backup for a folder. The current path is passed as the
    // starting point, and a cancelled choice returns an empty string, which keeps the earlier
    // path.
    const QString chosen = restore_ ? ui::dialogs().openFileName(QStringLiteral("选择备份文件"),
                                                                  QStringLiteral("(*.dat)|*.dat|(*.*)|*.*"), tpath->text())
                                    : ui::dialogs().folderName(QStringLiteral("选择备份目录"), tpath->text());
    if (!chosen.isEmpty()) tpath->setText(chosen);
}

void ZtglCopyDialog::btnOKClick()
{
    const QString path = tpath->text().trimmed();
    if (path.isEmpty()) {
        ui::showInfo(restore_ ? admin::kRestorePathRequired : admin::kBackupPathRequired);
        return;
    }
    if (restore_) {
        const auto s = admin::readAccountSet(setId);
        // Before restoring, the chosen file is held against the data path and name of this set. If
        // the answer is no, the method returns with the set unchanged and the dialog still open
        // for another file.
        if (s && !otherSetBackupAccepted(path, win::dataPath(s->dbName), s->name)) return;
    }
    // The bar shows stages and does not follow the copying: 20 before the command starts, 100 when
    // it is done, and back to 0 otherwise.
    progress->setValue(20);
    const cmd::Outcome r = restore_ ? admin::restoreAccountSet(setId, path) : admin::backupAccountSet(setId, path);
    progress->setValue(r.isDone() ? 100 : 0);
    // The message is shown while the dialog is still open. It then closes if the work was done and
    // otherwise stays, with the path kept for another try.
    if (!r.message.isEmpty()) ui::showInfo(r.message);
    if (r.isDone()) closeForm();
}

}  // namespace jxc
