/*
 * Maintains the list of departments: search, add, rename and delete. The list form works on a
 * query owned by the data module, opened on activation and closed with the form. Adding and
 * renaming share one small dialog, which learns its mode from the global dlgFlag; the list sets
 * that flag before showing the dialog, then clears it and refreshes.
 */
#include "stockdocs/forms/dept.h"
#include "stockdocs/forms/internaldoc.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"
#include "stockdocs/depts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

namespace {
db::Query& departments() { return F_DataModule->Q_Dept; }
}  // namespace

TF_Dept::TF_Dept()
{
    setWindowTitle(QStringLiteral("部门管理"));
    resize(460, 420);
    auto* lay = new QVBoxLayout(this);
    buildSearchRow(lay, QStringLiteral("部门信息："));
    buildList(lay, &departments(), QStringLiteral("de_sn"), QStringLiteral("部门编号"), QStringLiteral("de_name"), QStringLiteral("部门名称"));
    ui::wire(tKey, &QLineEdit::textChanged, this, &TF_Dept::tKeyChange);
    closeOnEscape();
}

void TF_Dept::FormActivate()
{
    applyUiFontSize(this);
    openSql(departments(), QStringLiteral("select * from jxc_dept order by id"));
    // Applies the text still in the search box to the freshly opened list.
    tKeyChange();
    cxGrid->view()->setFocus();
}

void TF_Dept::FormClose() { departments().close(); }

void TF_Dept::tKeyChange()
{
    cxGrid->setFilter(grid::Filter::containsAny({QStringLiteral("de_name"), QStringLiteral("de_sn")}, tKey->text().trimmed()));
    // If filtering leaves rows but no focus, the first one is focused, so that the edit buttons
    // have a row to act on.
    if (cxGrid->rowCount() > 0 && cxGrid->focusedRow() < 0) cxGrid->setFocusedRow(0);
}

void TF_Dept::btnAddClick()
{
    dlgFlag = QStringLiteral("add");
    {
        TF_Dept_Sele w;
        w.FormCreate();
        w.showModal();
    }
    dlgFlag.clear();
    departments().refresh();
    // The list is ordered by id, so a department just added stands at the end as long as ids grow.
    cxGrid->focusLast();
}

void TF_Dept::btnModiClick()
{
    const qint64 id = currentId();
    // 0 means that no row is selected.
    if (id == 0) return;
    dlgFlag = QStringLiteral("modi");
    {
        TF_Dept_Sele w(id);
        w.FormCreate();
        w.showModal();
    }
    dlgFlag.clear();
    departments().refresh();
    // The refresh can move the focus, so the renamed row is found again by its id.
    cxGrid->locate(QStringLiteral("id"), id);
}

void TF_Dept::btnDelClick()
{
    deleteFocused(
        QStringLiteral("de_sn"),
        [](const QString& code) { return stockdocs::departmentInUse(code) ? stockdocs::kDeptInUse : QString(); },
        stockdocs::kDeleteDeptQuestion, stockdocs::deleteDepartment);
}

void TF_Dept::btnOKClick()
{
    // The calling document window's department panel shows the changes; no department is handed
    // back, the panel is where the clerk picks.
    if ((dlgCaller == QLatin1String("scrk") || dlgCaller == QLatin1String("bmly")) && F_DataModule->Q_Dept2.isOpen())
        F_DataModule->Q_Dept2.refresh();
    closeForm();
}

TF_Dept_Sele::TF_Dept_Sele(qint64 id) : id_(id)
{
    buildNameDialog(this, QStringLiteral("部门信息"), QStringLiteral("部门名称："), 32, tname, btnSave, btnExit,
                    [this] { btnSaveClick(); });
}

void TF_Dept_Sele::FormActivate()
{
    applyUiFontSize(this);
    // For a rename the name is read fresh from the table by id; for a new department the box
    // starts empty.
    tname->setText(dlgFlag == QLatin1String("modi") ? getSqlValue(QStringLiteral("select de_name from jxc_dept where id=?"), {id_})
                                                    : QString());
    tname->selectAll();
    tname->setFocus();
}

void TF_Dept_Sele::btnSaveClick()
{
    // The mode comes from dlgFlag, not from id_, so the flag must stay set until the dialog has
    // closed.
    const bool rename = dlgFlag == QLatin1String("modi");
    const cmd::Outcome o = cmd::run([&](const cmd::Answers&) {
        return rename ? stockdocs::renameDepartment(id_, tname->text()) : stockdocs::addDepartment(tname->text());
    });
    // Only a refusal keeps the dialog open, with the typed name ready to be corrected.
    if (o.status == cmd::Status::Refused) {
        tname->setFocus();
        return;
    }
    closeForm();
}

}  // namespace jxc
