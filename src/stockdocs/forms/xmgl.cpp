/*
 * Shows the project table in a searchable list and lets the user add, rename, delete or pick a
 * project. The windows share the data module's project query, which is opened on activation,
 * refreshed after a dialog and closed with the list. The rename dialog finds its row by looking at
 * the list window. For a pick, pickProject sets dlgCaller, runs the list modally and then reads
 * `picked`, which the confirm button fills only while dlgCaller is set.
 */
#include "stockdocs/forms/xmgl.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/combofill.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"
#include "stockdocs/depts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

ui::FormInstance<TF_Xmgl> F_Xmgl;
ui::FormInstance<TF_Xmgl_Add> F_Xmgl_Add;
ui::FormInstance<TF_Xmgl_Modi> F_Xmgl_Modi;

namespace {
db::Query& projects() { return F_DataModule->Q_Xmb; }
}  // namespace

TF_Xmgl::TF_Xmgl()
{
    setWindowTitle(QStringLiteral("项目信息"));
    resize(460, 420);
    auto* lay = new QVBoxLayout(this);
    QHBoxLayout* top = buildSearchRow(lay, QStringLiteral("项目信息："));
    btnSearch = new QPushButton(QStringLiteral("查询(F2)"), this);
    btnSearch->setAutoDefault(false);
    top->addWidget(btnSearch);
    buildList(lay, &projects(), QStringLiteral("xm_sn"), QStringLiteral("项目代码"), QStringLiteral("xm_name"), QStringLiteral("项目名称"));
    ui::wire(btnSearch, &QPushButton::clicked, this, &TF_Xmgl::btnSearchClick);
    ui::wire(tKey, &QLineEdit::returnPressed, this, &TF_Xmgl::btnSearchClick);
    keys().on(Qt::Key_F2, [this] { btnSearchClick(); });
    closeOnEscape();
}

void TF_Xmgl::FormActivate()
{
    applyUiFontSize(this);
    // Drops the pick of an earlier use, so leaving the list without confirming gives pickProject
    // an empty name.
    picked.clear();
    // The order by id matters to btnAddClick, which looks for a new project on the last row.
    openSql(projects(), QStringLiteral("select * from jxc_xmb order by id"));
    cxGrid->clearFilter();
    if (cxGrid->rowCount() > 0) cxGrid->setFocusedRow(0);
    cxGrid->view()->setFocus();
}

void TF_Xmgl::FormClose() { projects().close(); }

void TF_Xmgl::btnSearchClick()
{
    // Filters the rows already loaded, without a new query; a match in either name or code keeps a
    // row.
    cxGrid->setFilter(grid::Filter::containsAny({QStringLiteral("xm_name"), QStringLiteral("xm_sn")}, tKey->text().trimmed()));
    if (cxGrid->rowCount() > 0) cxGrid->setFocusedRow(0);
}

QString TF_Xmgl::currentName() const
{
    const int row = cxGrid->focusedRow();
    return row < 0 || cxGrid->rowCount() == 0 ? QString() : cxGrid->value(row, QStringLiteral("xm_name")).toString();
}

void TF_Xmgl::btnAddClick()
{
    F_Xmgl_Add.get()->showModal();
    projects().refresh();
    cxGrid->focusLast();
}

void TF_Xmgl::btnModiClick()
{
    if (currentId() == 0) return;
    // The id is kept before the dialog runs, because the refresh reloads the rows and the focus
    // has to be put back by id, not by position.
    const qint64 id = currentId();
    F_Xmgl_Modi.get()->showModal();
    projects().refresh();
    cxGrid->locate(QStringLiteral("id"), id);
}

void TF_Xmgl::btnDelClick()
{
    deleteFocused(
        QStringLiteral("xm_sn"),
        [](const QString& code) { return code == stockdocs::kBuiltInProjectSn ? stockdocs::kBuiltInProject : QString(); },
        stockdocs::kDeleteProjectQuestion, stockdocs::deleteProject);
}

void TF_Xmgl::btnOKClick()
{
    if (currentId() == 0) return;
    if (!dlgCaller.isEmpty()) picked = currentName();
    closeForm();
}

// ---- add and rename ----------------------------------------------------------------------------

TF_Xmgl_Add::TF_Xmgl_Add()
{
    buildNameDialog(this, QStringLiteral("增加项目"), QStringLiteral("项目名称："), 16, tname, btnSave, btnExit,
                    [this] { btnSaveClick(); });
    keys().enterMovesFocus();
}

void TF_Xmgl_Add::FormActivate()
{
    applyUiFontSize(this);
    tname->clear();
    tname->setFocus();
}

void TF_Xmgl_Add::btnSaveClick()
{
    // Anything but a completed add keeps the dialog open with the typed name, whereas the rename
    // dialog stays open only on a refusal.
    const cmd::Outcome o = cmd::run([&](const cmd::Answers&) { return stockdocs::addProject(tname->text()); });
    if (!o.isDone()) {
        tname->setFocus();
        return;
    }
    closeForm();
}

TF_Xmgl_Modi::TF_Xmgl_Modi()
{
    buildNameDialog(this, QStringLiteral("修改项目"), QStringLiteral("项目名称："), 16, tname, btnSave, btnExit,
                    [this] { btnSaveClick(); });
    keys().enterMovesFocus();
}

void TF_Xmgl_Modi::FormActivate()
{
    applyUiFontSize(this);
    // peek() may give null, and then id 0 and an empty name are used instead of a row.
    const TF_Xmgl* list = F_Xmgl.peek();
    id_ = list ? list->currentId() : 0;
    tname->setText(list ? list->currentName() : QString());
    tname->selectAll();
    tname->setFocus();
}

void TF_Xmgl_Modi::btnSaveClick()
{
    const cmd::Outcome o = cmd::run([&](const cmd::Answers&) { return stockdocs::renameProject(id_, tname->text()); });
    if (o.status == cmd::Status::Refused) {
        tname->setFocus();
        return;
    }
    closeForm();
}

void fillProjectBox(QComboBox* box, const QString& select)
{
    fillKeyComboBoxWhere(box, QStringLiteral("jxc_xmb"), QStringLiteral("xm_name"), QStringLiteral("xm_sn"), QStringLiteral("id"),
                         QString(), QString());
    const int at = select.isEmpty() ? -1 : box->findText(select);
    // With three projects, a name found at index 2 selects 2 and an unknown name selects 0; an
    // empty box gets -1.
    box->setCurrentIndex(at >= 0 ? at : (box->count() > 0 ? 0 : -1));
}

void pickProject(QComboBox* box, const QString& caller)
{
    dlgCaller = caller;
    TF_Xmgl* list = F_Xmgl.get();
    try {
        list->showModal();
    } catch (...) {
        // dlgCaller is shared state: left set after an exception, it would make the next plain use
        // of the list act as a pick.
        dlgCaller.clear();
        throw;
    }
    dlgCaller.clear();
    // Refilled even without a pick, since projects may have been added, renamed or deleted
    // meanwhile. The current text is taken before the box is refilled; if that project was
    // renamed, the first entry is chosen.
    fillProjectBox(box, list->picked.isEmpty() ? box->currentText() : list->picked);
}

}  // namespace jxc
