/*
 * Windows that maintain the partners' small lookup lists and let a partner editor pick from them.
 * DictPanelForm builds the grid, the hidden edit panel and the keys once; the DictPanelKind handed
 * up by a derived constructor supplies the table, the fields and the engine calls. Activation
 * opens a query of the shared data module, changes go through cmd::run to the masterdata
 * functions, and a refresh then brings the result into the grid. A chosen type travels back in
 * handedBack and chosenType, set when dlgCaller names an editor that expects it and read by the
 * opener after the modal window ends.
 */
#include "masterdata/forms/partnerdictforms.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "core/textsafe.h"
#include "masterdata/partnerdicts.h"
#include "masterdata/partnerservice.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QTableView>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jxc {

// ---- supplier types and regions ----------------------------------------------------------------

DictPanelForm::DictPanelForm(DictPanelKind kind) : kind_(std::move(kind)), query_(kind_.query)
{
    // Runs before the derived constructors, which can therefore add their columns to cxGrid and
    // their rows to pageLayout_. query_ is initialised from kind_, not from the moved-from
    // parameter, so kind_ has to stay declared ahead of query_ in the class.
    setWindowTitle(QStringLiteral("基本资料设置"));
    resize(480, 420);
    auto* lay = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    tabs->addTab(page, kind_.tab);
    lay->addWidget(tabs, 1);
    auto* pl = pageLayout_ = new QVBoxLayout(page);
    cxGrid = new grid::DBGrid(page);
    cxGrid->setQuery(query_);
    cxGrid->setAutoColumnWidth(true);
    pl->addWidget(cxGrid, 1);

    RzPanel_Operate = new QFrame(page);
    RzPanel_Operate->setFrameShape(QFrame::StyledPanel);
    auto* fields = new ui::FieldGrid(RzPanel_Operate);
    RzPanel_Operate->setLayout(fields);
    tname = fields->field(kind_.nameCaption, new QLineEdit(RzPanel_Operate));
    // The limit comes with the kind: 32 characters for a supplier type, 16 for a region.
    tname->setMaxLength(kind_.nameLength);
    chkDefault = fields->note(new QCheckBox(QStringLiteral("默认选择"), RzPanel_Operate));
    auto* prow = new ui::ButtonRow(RzPanel_Operate);
    btnOK = prow->add(QStringLiteral("确定"), this, &DictPanelForm::btnOKClick);
    btnPanelExit = prow->add(QStringLiteral("退出"), this, &DictPanelForm::btnPanelExitClick);
    // ButtonRow is a layout while the field grid spans a widget, hence the holder around it.
    auto* holder = new QWidget(RzPanel_Operate);
    holder->setLayout(prow);
    fields->span(holder);
    pl->addWidget(RzPanel_Operate);
    RzPanel_Operate->hide();

    auto* row = new ui::ButtonRow(this);
    btnAdd = row->add(QStringLiteral("添加"), this, &DictPanelForm::btnAddClick);
    btnModi = row->add(QStringLiteral("修改"), this, &DictPanelForm::btnModiClick);
    btnDel = row->add(QStringLiteral("删除"), this, &DictPanelForm::btnDelClick);
    btnExit = row->add(QStringLiteral("退出"), this, [this] { btnExitClick(); });
    lay->addLayout(row);
    // Double-clicking a row is a shortcut for "修改"; on an empty list setModiValue returns before
    // the panel opens.
    ui::wire(cxGrid, &grid::DBGrid::cellDoubleClicked, this, &DictPanelForm::setModiValue);
    // Enter in the name confirms the panel; Esc closes the panel first, then the window.
    ui::wire(tname, &QLineEdit::returnPressed, this, &DictPanelForm::btnOKClick);
    // With the panel hidden the default key does nothing, so it cannot save a name left over from
    // an earlier edit.
    keys()
        .defaultAction([this] {
            if (RzPanel_Operate->isVisible()) btnOKClick();
        })
        .escape([this] {
            if (RzPanel_Operate->isVisible()) btnPanelExitClick();
            else closeForm();
        });
}

void DictPanelForm::FormActivate()
{
    applyUiFontSize(this);
    // The table name is a literal from the derived constructors, not user input. Ordering by id is
    // also what btnOKClick counts on when it looks for a new row at the end.
    openSql(*query_, QStringLiteral("select * from ") + kind_.table + QStringLiteral(" order by id"));
    setBtnStatus(true);
}

// The query belongs to the data module, so closing it also empties any other grid bound to it; the
// partner editor's region panel opens Q_Zone again for this reason.
void DictPanelForm::FormClose() { query_->close(); }

// Guards the methods that read the current row; currentId and the field reads in setModiValue
// expect a row to be there.
bool DictPanelForm::hasRows() const { return query_->isOpen() && !query_->isEmpty(); }
qint64 DictPanelForm::currentId() const { return query_->field(QStringLiteral("id")).asLargeInt(); }

// One flag drives both states, so the panel and the two buttons cannot get out of step. Focus goes
// to the grid when browsing and to the name when editing.
void DictPanelForm::setBtnStatus(bool flag)
{
    btnAdd->setEnabled(flag);
    btnModi->setEnabled(flag);
    RzPanel_Operate->setVisible(!flag);
    if (flag) cxGrid->view()->setFocus();
    else tname->setFocus();
}

void DictPanelForm::btnAddClick()
{
    // The mode has to be set before the panel is confirmed, since btnOKClick derives the id from
    // it. The fields are cleared because they may still hold the row edited last.
    mode = QStringLiteral("Add");
    tname->clear();
    chkDefault->setChecked(false);
    setBtnStatus(false);
}

void DictPanelForm::setModiValue()
{
    if (!hasRows()) return;
    mode = QStringLiteral("Modi");
    tname->setText(query_->field(kind_.nameField).asString());
    chkDefault->setChecked(query_->field(kind_.defaultField).asBool());
    setBtnStatus(false);
}

void DictPanelForm::btnModiClick() { setModiValue(); }

void DictPanelForm::btnOKClick()
{
    // "Modi" takes the current row's id; in "Add" the id stays 0, which makes the engine insert
    // and further down tells that a new row should be focused.
    const qint64 id = mode == QLatin1String("Modi") ? currentId() : 0;
    const QString name = tname->text();
    const bool isDefault = chkDefault->isChecked();
    const cmd::Outcome r = cmd::run([&](const cmd::Answers&) { return kind_.save(id, name, isDefault); });
    // A refusal leaves the panel open with the typed name, so the user can correct it. Other
    // outcomes, including one with nothing to change, go on to refresh and close the panel.
    if (r.status == cmd::Status::Refused) return;
    query_->refresh();
    if (id == 0) cxGrid->focusLast();
    setBtnStatus(true);
}

void DictPanelForm::btnPanelExitClick() { setBtnStatus(true); }

void DictPanelForm::btnDelClick()
{
    if (!hasRows()) return;
    const qint64 id = currentId();
    // Unlike the save, the delete receives the answers, so the engine can take the user's replies
    // into account.
    const cmd::Outcome r = cmd::run([&](const cmd::Answers& a) { return kind_.remove(id, a); });
    // The list is read again even when the engine reports nothing to do, so the grid shows the
    // table's present state.
    if (r.isDone() || r.status == cmd::Status::Nothing) query_->refresh();
}

// The kind takes the address of a query inside F_DataModule, so the data module must exist before
// this window is constructed; the region window below has the same need.
TF_Ghsgl_Type::TF_Ghsgl_Type()
    : DictPanelForm({&F_DataModule->Q_GhsType, QStringLiteral("jxc_ghstype"), QStringLiteral("供货商类型设置"),
                     QStringLiteral("供货商类型："), 32, QStringLiteral("gt_name"), QStringLiteral("gt_default"),
                     &masterdata::saveSupplierType, &masterdata::deleteSupplierType})
{
    cxGrid->addColumn(QStringLiteral("gt_sn"), QStringLiteral("编号"), 70);
    cxGrid->addColumn(QStringLiteral("gt_name"), QStringLiteral("供货商类型"), 160);
    cxGrid->addColumn(QStringLiteral("gt_default"), QStringLiteral("默认选择"), 70)->setEditor(grid::EditorKind::CheckBox);
    refuseSearchSigns(tname);
}

// The two names are those PartnerEditForm::callerKey builds for suppliers. An empty list still
// hands back, with an empty type, so the editor refills its box. Esc goes straight to closeForm
// and hands nothing back.
void TF_Ghsgl_Type::btnExitClick()
{
    if (dlgCaller == QLatin1String("ghsgl_add") || dlgCaller == QLatin1String("ghsgl_modi")) {
        handedBack = true;
        chosenType = hasRows() ? query_->field(kind_.nameField).asString().trimmed() : QString();
    }
    closeForm();
}

TF_Zone::TF_Zone()
    : DictPanelForm({&F_DataModule->Q_Zone, QStringLiteral("jxc_zone"), QStringLiteral("所属地区设置"),
                     QStringLiteral("所属地区："), 16, QStringLiteral("z_name"), QStringLiteral("z_default"),
                     &masterdata::saveZone, &masterdata::deleteZone})
{
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("输入地区信息查询："), cxGrid->parentWidget()));
    tKey = new QLineEdit(cxGrid->parentWidget());
    refuseSearchSigns(tKey);
    search->addWidget(tKey, 1);
    // Index 0 puts the search row above the grid that the base constructor has already added.
    pageLayout_->insertLayout(0, search);
    cxGrid->addColumn(QStringLiteral("z_sn"), QStringLiteral("编号"), 70);
    cxGrid->addColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 140);
    cxGrid->addColumn(QStringLiteral("z_jm"), QStringLiteral("简码"), 70);
    cxGrid->addColumn(QStringLiteral("z_default"), QStringLiteral("默认选择"), 70)->setEditor(grid::EditorKind::CheckBox);
    ui::wire(tKey, &QLineEdit::textChanged, this, &TF_Zone::tKeyChange);
}

// The order matters: the base activation ends with the focus on the grid, so the search box can
// take it only afterwards. The key is cleared first so that an old search does not narrow the
// newly opened list.
void TF_Zone::FormActivate()
{
    tKey->clear();
    DictPanelForm::FormActivate();
    tKey->setFocus();
}

// One key is matched against number, name and short code. It is trimmed and upper-cased, so " bj "
// searches as "BJ", apart from what safeSqlText changes.
void TF_Zone::tKeyChange()
{
    const QString key = safeSqlText(tKey->text().trimmed()).toUpper();
    cxGrid->setFilter(grid::Filter::containsAny({QStringLiteral("z_sn"), QStringLiteral("z_name"), QStringLiteral("z_jm")}, key));
}


// ---- customer types ----------------------------------------------------------------------------

TF_Khgl_Type::TF_Khgl_Type()
{
    setWindowTitle(QStringLiteral("客户类型"));
    resize(360, 320);
    auto* lay = new QVBoxLayout(this);
    cxGrid = new grid::DBGrid(this);
    cxGrid->setQuery(&F_DataModule->Q_Khtype);
    cxGrid->setAutoColumnWidth(true);
    cxGrid->addColumn(QStringLiteral("kt_sn"), QStringLiteral("类型编号"), 80);
    cxGrid->addColumn(QStringLiteral("kt_name"), QStringLiteral("类型名称"), 160);
    cxGrid->addColumn(QStringLiteral("kt_default"))->setVisible(false);
    lay->addWidget(cxGrid, 1);
    auto* row = new ui::ButtonRow(this);
    btnModi = row->add(QStringLiteral("修改"), this, &TF_Khgl_Type::btnModiClick);
    btnOK = row->add(QStringLiteral("确定"), this, &TF_Khgl_Type::btnOKClick);
    btnExit = row->add(QStringLiteral("退出"), this, [this] { closeForm(); });
    lay->addLayout(row);
    ui::wire(cxGrid, &grid::DBGrid::cellDoubleClicked, this, &TF_Khgl_Type::btnOKClick);
    ui::wire(cxGrid, &grid::DBGrid::keyDown, this, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) btnOKClick();
    });
    keys().defaultAction([this] { btnOKClick(); }).escape([this] { closeForm(); });
}

void TF_Khgl_Type::FormActivate()
{
    applyUiFontSize(this);
    openSql(F_DataModule->Q_Khtype, QStringLiteral("select * from jxc_khtype order by id"));
    cxGrid->view()->setFocus();
}

void TF_Khgl_Type::btnModiClick()
{
    // The rename dialog reads the current type row as it activates, so it must not open without
    // one.
    if (F_DataModule->Q_Khtype.isEmpty()) return;
    TF_Khgl_Type_Sele w;
    w.FormCreate();
    w.showModal();
}

// Hands the type name to the customer editors, which recognise their own request by dlgCaller; for
// other callers the window just closes. For a retail customer handedBack stays false, so the
// editor leaves its type box as it was.
void TF_Khgl_Type::btnOKClick()
{
    db::Query& types = F_DataModule->Q_Khtype;
    if (!types.isOpen() || types.isEmpty()) return;
    const db::Query& customers = F_DataModule->Q_Khxx;
    // A retail customer under modification keeps its type.
    const bool retail = dlgCaller == QLatin1String("khgl_modi") && customers.isOpen() && !customers.isEmpty() &&
                        customers.field(QStringLiteral("kt_sn")).asString() == masterdata::kRetailType;
    if (dlgCaller == QLatin1String("khgl_add") || (dlgCaller == QLatin1String("khgl_modi") && !retail)) {
        handedBack = true;
        chosenType = types.field(QStringLiteral("kt_name")).asString().trimmed();
    }
    closeForm();
}

TF_Khgl_Type_Sele::TF_Khgl_Type_Sele()
{
    setWindowTitle(QStringLiteral("客户类型修改"));
    auto* lay = new QVBoxLayout(this);
    auto* fields = new ui::FieldGrid(this);
    tname = fields->field(QStringLiteral("类型名称："), new QLineEdit(this));
    tname->setMaxLength(16);
    tname->setMinimumWidth(200);
    lay->addLayout(fields);
    auto* row = new ui::ButtonRow(this);
    btnSave = row->add(QStringLiteral("保存(F5)"), this, &TF_Khgl_Type_Sele::btnSaveClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);
    keys().defaultAction([this] { btnSaveClick(); }).escape([this] { closeForm(); });
}

void TF_Khgl_Type_Sele::FormActivate()
{
    applyUiFontSize(this);
    // The type's number is kept from the moment of opening, so the rename goes to this type even
    // if the shared query moves to another row.
    ktSn_ = F_DataModule->Q_Khtype.field(QStringLiteral("kt_sn")).asString();
    tname->setText(F_DataModule->Q_Khtype.field(QStringLiteral("kt_name")).asString());
    tname->setFocus();
}

void TF_Khgl_Type_Sele::btnSaveClick()
{
    const QString typed = tname->text();
    const cmd::Outcome r = cmd::run([&](const cmd::Answers&) { return masterdata::renameCustomerType(ktSn_, typed); });
    // After a refusal the dialog stays open with the typed name.
    if (r.status == cmd::Status::Refused) return;
    F_DataModule->Q_Khtype.refresh();
    // Customer rows can carry the type's name, so an open customer list is read again as well; a
    // closed one is left closed.
    if (F_DataModule->Q_Khxx.isOpen()) F_DataModule->Q_Khxx.refresh();
    accept();
}

// ---- short codes -------------------------------------------------------------------------------

TF_Ghsgl_Jm::TF_Ghsgl_Jm()
{
    setWindowTitle(QStringLiteral("修改简码"));
    auto* lay = new QVBoxLayout(this);
    lName = new QLabel(this);
    lay->addWidget(lName);
    auto* fields = new ui::FieldGrid(this);
    tjm = fields->field(QStringLiteral("简        码："), new QLineEdit(this));
    tjm->setMaxLength(20);
    tjm->setMinimumWidth(200);
    refuseSearchSigns(tjm);
    lay->addLayout(fields);
    auto* row = new ui::ButtonRow(this);
    btnSave = row->add(QStringLiteral("保存(F5)"), this, &TF_Ghsgl_Jm::btnSaveClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);
    keys().defaultAction([this] { btnSaveClick(); }).escape([this] { closeForm(); });
}

// Nothing is written to the database here. Leaving by "退出" or Esc does not touch curGoodsSn, so a
// caller has to clear it before opening the dialog to tell the two endings apart.
void TF_Ghsgl_Jm::btnSaveClick()
{
    curGoodsSn = QStringLiteral("1");
    accept();
}

}  // namespace jxc
