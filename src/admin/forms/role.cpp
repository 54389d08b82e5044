/*
 * Lists the roles and edits one of them in a modal check tree of rights. The two windows share the
 * query Q_Role and the global dlgFlag: the list sets the mode, and the editor reads the mode and,
 * for a modification, the query's current row. Saving turns the ticks into one text per right
 * group. The saved role's code travels back in savedSn, so the list can move to that row after its
 * refresh.
 */
#include "admin/forms/role.h"

#include "admin/rightpositions.h"
#include "admin/roles.h"
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace jxc {

namespace {
db::Query& roles() { return F_DataModule->Q_Role; }
}  // namespace

// ---- the list ---------------------------------------------------------------------------------

TF_Role::TF_Role()
{
    setWindowTitle(QStringLiteral("角色管理"));
    resize(520, 440);
    auto* lay = new QVBoxLayout(this);
    auto* tools = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    btnAdd = tools->add(QStringLiteral("增加"), this, &TF_Role::btnAddClick);
    btnModi = tools->add(QStringLiteral("修改"), this, &TF_Role::btnModiClick);
    btnDel = tools->add(QStringLiteral("删除"), this, &TF_Role::btnDelClick);
    btnExit = tools->add(QStringLiteral("退出"), this, [this] { closeForm(); });
    tools->minimumButtonWidth(64).stretch();
    lay->addLayout(tools);

    cxGrid = new grid::DBGrid(this);
    cxGrid->setQuery(&roles());
    cxGrid->setFooterVisible(true);
    cxGrid->addColumn(QStringLiteral("r_sn"), QStringLiteral("角色编号"), 100)
        ->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    cxGrid->addColumn(QStringLiteral("r_name"), QStringLiteral("角色名称"), 240);
    cxGrid->view()->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(cxGrid, 1);
    ui::wire(cxGrid, &grid::DBGrid::cellDoubleClicked, this, &TF_Role::btnModiClick);
    keys().escape([this] { closeForm(); });
}

void TF_Role::FormActivate()
{
    applyUiFontSize(this);
    openSql(roles(), QStringLiteral("select * from jxc_role order by id"));
    cxGrid->view()->setFocus();
}

void TF_Role::FormClose() { roles().close(); }

bool TF_Role::hasRows() const { return roles().isOpen() && !roles().isEmpty(); }

// The editor reads dlgFlag when it is activated and again when it saves, so the mode must be set
// before the dialog is shown and cleared only after it has closed.
void TF_Role::openEditor(const QString& mode)
{
    dlgFlag = mode;
    QString saved;
    {
        TF_Role_Add w;
        w.FormCreate();
        w.showModal();
        // Copied out because the dialog is destroyed at the end of this block. It stays empty when
        // the editor was cancelled, and the list then skips the search.
        saved = w.savedSn;
    }
    dlgFlag.clear();
    // The refresh has to come before locate, since a role just added is not yet among the rows
    // read earlier.
    roles().refresh();
    if (!saved.isEmpty()) cxGrid->locate(QStringLiteral("r_sn"), saved);
}

void TF_Role::btnAddClick() { openEditor(QStringLiteral("add")); }

void TF_Role::btnModiClick()
{
    if (!hasRows()) return;
    // The built-in role is recognised by its code, not its name, and is turned away before the
    // editor opens.
    if (roles().field(QStringLiteral("r_sn")).asString() == admin::kBuiltinSn) {
        ui::showInfo(admin::kBuiltinRoleNotModified);
        return;
    }
    openEditor(QStringLiteral("modi"));
}

void TF_Role::btnDelClick()
{
    if (!hasRows()) return;
    const qint64 id = roles().field(QStringLiteral("id")).asLargeInt();
    const cmd::Outcome r = cmd::run([id](const cmd::Answers& a) { return admin::deleteRole(id, a); });
    // Nothing also reads the list again. A refusal leaves the rows as they are.
    if (r.isDone() || r.status == cmd::Status::Nothing) roles().refresh();
}

// ---- the editor ---------------------------------------------------------------------------------

TF_Role_Add::TF_Role_Add()
{
    setWindowTitle(QStringLiteral("增加角色"));
    resize(460, 600);
    auto* lay = new QVBoxLayout(this);

    auto* info = new QGroupBox(QStringLiteral("角色信息"), this);
    auto* fields = new ui::FieldGrid(info);
    info->setLayout(fields);
    tname = fields->field(QStringLiteral("角色名称："), new QLineEdit(info));
    tname->setMaxLength(16);
    refuseSearchSigns(tname);
    lay->addWidget(info);

    auto* rights = new QGroupBox(QStringLiteral("操作权限"), this);
    auto* rl = new QVBoxLayout(rights);
    chkTree = new QTreeWidget(rights);
    chkTree->setObjectName(QStringLiteral("chkTree"));
    chkTree->setHeaderHidden(true);
    chkTree->setColumnCount(1);
    rl->addWidget(chkTree, 1);
    lay->addWidget(rights, 1);

    auto* row = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    chkSele = row->add(new QCheckBox(QStringLiteral("全选"), this));
    row->stretch();
    btnOK = row->add(QStringLiteral("确定(F5)"), this, &TF_Role_Add::btnOKClick);
    btnCancel = row->add(QStringLiteral("取消(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);

    ui::wire(chkSele, &QCheckBox::clicked, this, &TF_Role_Add::chkSeleClick);
    keys().defaultAction([this] { btnOKClick(); }).escape([this] { closeForm(); }).enterMovesFocus();
}

void TF_Role_Add::FormActivate()
{
    applyUiFontSize(this);
    // Must come before setChkTree, which fills in the stored name when modifying; clearing
    // afterwards would wipe it.
    tname->clear();
    setChkTree();
    if (dlgFlag == QLatin1String("add")) {
        chkSele->setChecked(true);
        // The handler is wired to clicked, which setChecked does not emit, so the ticks of a new
        // role are set by calling it directly.
        chkSeleClick();
    }
    tname->setFocus();
}

// Rebuilds the tree from admin::rightGroups(). When modifying, each group's ticks come from the
// text in that group's own column of the current role. When adding, that text is empty and
// FormActivate ticks everything afterwards.
void TF_Role_Add::setChkTree()
{
    chkTree->clear();
    const bool modi = dlgFlag == QLatin1String("modi");
    if (modi) tname->setText(roles().field(QStringLiteral("r_name")).asString());
    for (const admin::RightGroup& g : admin::rightGroups()) {
        auto* group = new QTreeWidgetItem(chkTree, {g.caption});
        // A group shows whether all, some or none of its positions are ticked, and ticks or
        // clears them all.
        group->setFlags(group->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        const QString granted = modi ? roles().field(g.column).asString() : QString();
        for (int i = 0; i < g.children.size(); ++i) {
            auto* child = new QTreeWidgetItem(group, {g.children[i]});
            child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
            // Positions in the stored text count from 1 while children count from 0: the first
            // child (i = 0) reads position 1, the third reads position 3. Reordering a group's
            // children would therefore attach stored rights to other captions.
            child->setCheckState(0, rightAt(granted, i + 1) ? Qt::Checked : Qt::Unchecked);
        }
        group->setExpanded(true);
    }
}

void TF_Role_Add::chkSeleClick()
{
    const Qt::CheckState state = chkSele->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < chkTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = chkTree->topLevelItem(i);
        // Only the children are set; each group derives its own state from them because it is
        // auto-tristate.
        for (int j = 0; j < group->childCount(); ++j) group->child(j)->setCheckState(0, state);
    }
}

// Gathers the tree into one text per group, in the order rightGroups() gave when the tree was
// built. With the first and third of three children ticked, ticks is true, false, true before
// rightText encodes it. Partly ticked groups need no special handling, as only the children are
// read.
void TF_Role_Add::btnOKClick()
{
    admin::RoleInput in;
    in.name = tname->text();
    for (int i = 0; i < chkTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = chkTree->topLevelItem(i);
        QList<bool> ticks;
        for (int j = 0; j < group->childCount(); ++j) ticks << (group->child(j)->checkState(0) == Qt::Checked);
        in.rights << admin::rightText(ticks);
    }
    // An id of 0 stands for a new role; otherwise it is the id of the list's current row, so that
    // row must not move while the editor is open.
    const qint64 id = dlgFlag == QLatin1String("modi") ? roles().field(QStringLiteral("id")).asLargeInt() : 0;
    const cmd::Outcome r = cmd::run([&](const cmd::Answers&) { return admin::saveRole(id, in); });
    // A refusal keeps the editor open with its ticks intact and returns the cursor to the name.
    if (r.status == cmd::Status::Refused) {
        tname->setFocus();
        return;
    }
    // The message of a save is the role's code rather than text for the user; openEditor looks it
    // up in r_sn.
    savedSn = r.message;
    accept();
}

}  // namespace jxc
