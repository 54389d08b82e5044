/*
 * Lists the operators and edits them through two dialogs, with the shared query Q_Admin as the
 * common state. The list window opens the query on activation and closes it on closing, and the
 * modify dialog reads the query's current row, so it needs the list open on a row. Changes are not
 * made in the query: they run as commands from the admin functions, and the code of the saved
 * operator travels back through savedSn or the outcome's message to reopen, which refreshes the
 * list and moves to that operator.
 */
#include "admin/forms/admin.h"

#include "admin/rightpositions.h"
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/combofill.h"
#include "core/forms/gridformat.h"
#include "core/forms/mainform.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "core/textsafe.h"
#include "platform/app/messages.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace jxc {

namespace {

// The list's constructor already binds this query to the grid, so the data module must exist
// before a TF_Admin is created.
db::Query& operators() { return F_DataModule->Q_Admin; }

// Runs an operator dialog created for this one use; returns the code it saved ("" none).
template <class W>
QString runDialog()
{
    // The dialog lives only for this call, so the code is copied out before it is destroyed. A
    // cancelled dialog never set savedSn and returns an empty text.
    auto w = std::make_unique<W>();
    w->FormCreate();
    w->showModal();
    return w->savedSn;
}

}  // namespace

// ---- the list ---------------------------------------------------------------------------------

TF_Admin::TF_Admin()
{
    setWindowTitle(QStringLiteral("操作员设置"));
    resize(640, 480);
    auto* lay = new QVBoxLayout(this);
    auto* tools = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    btnAdd = tools->add(QStringLiteral("增加"), this, &TF_Admin::btnAddClick);
    btnModi = tools->add(QStringLiteral("修改"), this, &TF_Admin::btnModiClick);
    btnDel = tools->add(QStringLiteral("删除"), this, &TF_Admin::btnDelClick);
    btnExit = tools->add(QStringLiteral("退出"), this, [this] { closeForm(); });
    tools->minimumButtonWidth(64).stretch();
    lay->addLayout(tools);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("请输入操作员的相关信息进行查询："), this));
    tkey = new QLineEdit(this);
    tkey->setMinimumWidth(160);
    refuseSearchSigns(tkey);
    search->addWidget(tkey, 1);
    btnSearch = new QPushButton(QStringLiteral("查询(F2)"), this);
    ui::wire(btnSearch, &QPushButton::clicked, this, &TF_Admin::searchKeys);
    search->addWidget(btnSearch);
    lay->addLayout(search);

    cxGrid = new grid::DBGrid(this);
    cxGrid->setQuery(&operators());
    cxGrid->setFooterVisible(true);
    cxGrid->addColumn(QStringLiteral("a_sn"), QStringLiteral("编号"), 90)->setSummary(grid::SummaryKind::Count, QStringLiteral("数量：0"));
    cxGrid->addColumn(QStringLiteral("a_name"), QStringLiteral("用户名称"), 180);
    cxGrid->addColumn(QStringLiteral("r_name"), QStringLiteral("所属角色"), 180);
    cxGrid->addColumn(QStringLiteral("a_jy"), QStringLiteral("停用"), 60)->setEditor(grid::EditorKind::CheckBox);
    cxGrid->addColumn(QStringLiteral("a_zreoje"), QStringLiteral("最多抹零金额"), 100)->setVisible(false);
    cxGrid->view()->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(cxGrid, 1);

    PopupMenu1 = new QMenu(this);
    // Takes a member function, so the menu entries run the same handlers as the buttons and need
    // no logic of their own.
    auto item = [this](const QString& text, void (TF_Admin::*handler)()) {
        QAction* a = PopupMenu1->addAction(text);
        ui::wire(a, &QAction::triggered, this, handler);
        return a;
    };
    mAdd = item(QStringLiteral("增加(&V)"), &TF_Admin::btnAddClick);
    mModi = item(QStringLiteral("修改(&W)"), &TF_Admin::btnModiClick);
    mDel = item(QStringLiteral("删除(&X)"), &TF_Admin::btnDelClick);
    PopupMenu1->addSeparator();
    mCopy = item(QStringLiteral("复制操作员(&Y)"), &TF_Admin::mCopyClick);
    mPaste = item(QStringLiteral("粘贴操作员(&Z)"), &TF_Admin::mPasteClick);
    cxGrid->setPopupMenu(PopupMenu1);
    ui::wire(cxGrid, &grid::DBGrid::cellDoubleClicked, this, &TF_Admin::btnModiClick);
    ui::wire(tkey, &QLineEdit::returnPressed, this, &TF_Admin::searchKeys);

    keys().on(Qt::Key_F2, [this] { searchKeys(); }).escape([this] { closeForm(); });
}

void TF_Admin::FormActivate()
{
    applyUiFontSize(this);
    // a.* also brings in id, r_sn and a_zreoje, which the list does not show but the handlers and
    // the modify dialog read. The join leaves out an operator whose role code has no row in
    // jxc_role.
    openSql(operators(), QStringLiteral("select a.*,b.r_name from jxc_admin a,jxc_role b where a.r_sn=b.r_sn order by a.id"));
    // A copied operator does not outlive an activation, and paste stays disabled until something
    // is copied again.
    copied_.reset();
    mPaste->setEnabled(false);
    cxGrid->view()->setFocus();
}

void TF_Admin::FormClose() { operators().close(); }

// Guards the handlers that read the current row, which does not exist while the query is closed or
// empty.
bool TF_Admin::hasRows() const { return operators().isOpen() && !operators().isEmpty(); }

void TF_Admin::reopen(const QString& sn)
{
    operators().refresh();
    // An empty code, as after a cancelled dialog, refreshes the list without looking for an
    // operator.
    if (!sn.isEmpty()) cxGrid->locate(QStringLiteral("a_sn"), sn);
}

void TF_Admin::searchKeys()
{
    const QString key = safeSqlText(tkey->text().trimmed());
    // Matches the key against name and code through the grid's filter; the query's own text stays
    // as FormActivate set it.
    cxGrid->setFilter(grid::Filter::containsAny({QStringLiteral("a_name"), QStringLiteral("a_sn")}, key));
}

void TF_Admin::btnAddClick() { reopen(runDialog<TF_Admin_Add>()); }

void TF_Admin::btnModiClick()
{
    if (!hasRows()) return;
    reopen(runDialog<TF_Admin_Modi>());
    // The logged-in operator may have renamed himself: the status bar names him as he is now.
    if (F_MainForm) F_MainForm->showLoginState();
}

void TF_Admin::btnDelClick()
{
    if (!hasRows()) return;
    // Read before the command runs, so the deletion keeps to this operator whatever happens to the
    // current row meanwhile.
    const qint64 id = operators().field(QStringLiteral("id")).asLargeInt();
    const cmd::Outcome r = cmd::run([id](const cmd::Answers& a) { return admin::deleteOperator(id, a); });
    // The list is read again after Nothing as well as after a deletion; a refusal leaves it as it
    // is.
    if (r.isDone() || r.status == cmd::Status::Nothing) operators().refresh();
}

void TF_Admin::mCopyClick()
{
    if (!hasRows()) return;
    // The copy is held in the window, not on the clipboard. A copy that yields nothing also drops
    // the earlier one and disables paste.
    copied_ = admin::copyOperator(operators().field(QStringLiteral("id")).asLargeInt());
    mPaste->setEnabled(copied_.has_value());
}

void TF_Admin::mPasteClick()
{
    if (!copied_) return;
    // A local copy keeps the command independent of copied_, which FormActivate resets. copied_
    // itself is left filled, so the same operator can be pasted more than once.
    const admin::CopiedOperator copy = *copied_;
    const cmd::Outcome r = cmd::run([&](const cmd::Answers&) { return admin::pasteOperator(copy); });
    // On success the message is the new operator's code, not a text to show.
    if (r.isDone()) reopen(r.message);
}

// ---- the dialogs --------------------------------------------------------------------------------

OperatorDialog::OperatorDialog(bool modify)
{
    setWindowTitle(modify ? QStringLiteral("修改操作员") : QStringLiteral("增加操作员"));
    auto* lay = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("操作员信息"), this);
    auto* fields = new ui::FieldGrid(box);
    box->setLayout(fields);
    tname = fields->field(QStringLiteral("用户名称："), new QLineEdit(box));
    tname->setMaxLength(16);
    tname->setMinimumWidth(220);
    refuseSearchSigns(tname);
    comRole = fields->field(QStringLiteral("所属角色："), new QComboBox(box));
    tpwd = fields->field(QStringLiteral("用户密码："), new QLineEdit(box));
    tpwd2 = fields->field(QStringLiteral("再次输入密码："), new QLineEdit(box));
    for (QLineEdit* e : {tpwd, tpwd2}) {
        e->setMaxLength(16);
        e->setEchoMode(QLineEdit::Password);
        refuseSearchSigns(e);
    }
    tzreoje = fields->field(QStringLiteral("抹零金额："), new grid::CurrencyEdit(box));
    setFixedMoneyEditFormat(tzreoje, QStringLiteral("0.00"), 6);
    // Only the modify dialog creates this box; in the add dialog chkJy stays null, so shared code
    // must test it before use.
    if (modify) chkJy = fields->note(new QCheckBox(QStringLiteral("停用"), box));
    lay->addWidget(box);

    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("确定(F5)"), this, &OperatorDialog::btnOKClick);
    btnCancel = row->add(QStringLiteral("取消(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);
    keys().defaultAction([this] { btnOKClick(); }).escape([this] { closeForm(); }).enterMovesFocus();
}

void OperatorDialog::fillRoles()
{
    fillKeyComboBox(comRole, QStringLiteral("jxc_role"), QStringLiteral("r_name"), QStringLiteral("r_sn"), QStringLiteral("id"),
                    QString());
    // Index -1 leaves nothing chosen when there are no roles.
    comRole->setCurrentIndex(comRole->count() > 0 ? 0 : -1);
}

void OperatorDialog::btnOKClick()
{
    // An amount still being typed must be committed first, or value() could return the earlier one
    // when the dialog is confirmed from the keyboard.
    tzreoje->commitPendingEdit();
    admin::OperatorInput in;
    in.name = tname->text();
    in.roleSn = getComboKey(comRole, comRole->currentIndex());
    in.password = tpwd->text();
    in.password2 = tpwd2->text();
    in.zreoje = tzreoje->value();
    in.disabled = chkJy && chkJy->isChecked();
    // save is the derived dialog's: adding or modifying. The input is passed on unchecked here,
    // the two passwords included, so the rules for it belong to the command.
    const cmd::Outcome r = cmd::run([&](const cmd::Answers&) { return save(in); });
    // A refusal keeps the dialog open with everything typed, so that it can be corrected. Any
    // other outcome takes the message as the saved code and closes the dialog.
    if (r.status == cmd::Status::Refused) return;
    savedSn = r.message;
    accept();
}

TF_Admin_Add::TF_Admin_Add() : OperatorDialog(false) {}

void TF_Admin_Add::FormActivate()
{
    applyUiFontSize(this);
    tname->clear();
    tpwd->clear();
    tpwd2->clear();
    tzreoje->setValue(0);
    // Fills the list at each activation, so roles added since the last one appear.
    fillRoles();
    tname->setFocus();
}

cmd::Outcome TF_Admin_Add::save(const admin::OperatorInput& in) { return admin::addOperator(in); }

TF_Admin_Modi::TF_Admin_Modi() : OperatorDialog(true)
{
    tpwd->setPlaceholderText(QStringLiteral("不修改密码请留空"));
    tpwd2->setPlaceholderText(QStringLiteral("不修改密码请留空"));
}

void TF_Admin_Modi::FormActivate()
{
    applyUiFontSize(this);
    const db::Query& q = operators();
    // Remembered for save, which then does not depend on where the query stands when the dialog is
    // confirmed.
    id_ = q.field(QStringLiteral("id")).asLargeInt();
    tname->setText(q.field(QStringLiteral("a_name")).asString());
    fillRoles();
    // Must follow fillRoles, which puts the choice back on the first role. That first role also
    // stays chosen when the operator's own role is not in the list.
    for (int i = 0; i < comRole->count(); ++i)
        if (getComboKey(comRole, i) == q.field(QStringLiteral("r_sn")).asString()) comRole->setCurrentIndex(i);
    tpwd->clear();
    tpwd2->clear();
    tzreoje->setValue(q.field(QStringLiteral("a_zreoje")).asFloat());
    chkJy->setChecked(q.field(QStringLiteral("a_jy")).asBool());
    const bool builtin = q.field(QStringLiteral("a_sn")).asString() == admin::kBuiltinSn;
    // The built-in operator's role and disabled state cannot be changed here, though name,
    // password and amount can. btnOKClick still reads both locked fields, so they must hold the
    // stored values set above.
    comRole->setEnabled(!builtin);
    chkJy->setEnabled(!builtin);
    tname->setFocus();
    tname->selectAll();
}

cmd::Outcome TF_Admin_Modi::save(const admin::OperatorInput& in) { return admin::modifyOperator(id_, in); }

}  // namespace jxc
