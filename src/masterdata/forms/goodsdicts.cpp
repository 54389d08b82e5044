/*
 * Runs the list and add dialogs of three small dictionaries from one pair of classes, where dict_
 * chooses the texts, the columns, the query and the add dialog. openDictionaryList sets dlgCaller
 * around the modal list, and the list shows a query of F_DataModule that is opened on activation
 * and closed with the form. Adding and deleting run as commands, and refillDictionaryCombo then
 * brings the box named by dlgCaller up to date.
 */
#include "masterdata/forms/goodsdicts.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "masterdata/forms/dictcallers.h"
#include "platform/app/command.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"

#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace jxc {

namespace {

// textsOf fills these by position, so the order of the fields must match its lists.
struct Texts {
    QString listTitle, addTitle, nameCaption, codeCaption, nameColumnCaption;
};

Texts textsOf(masterdata::Dictionary d)
{
    switch (d) {
    case masterdata::Dictionary::Color:
        return {QStringLiteral("颜色管理"), QStringLiteral("颜色"), QStringLiteral("颜色名称："), QStringLiteral("编号"),
                QStringLiteral("颜色名称")};
    case masterdata::Dictionary::Unit:
        return {QStringLiteral("单位管理"), QStringLiteral("增加单位"), QStringLiteral("单位名称："), QStringLiteral("编号"),
                QStringLiteral("单位名称")};
    // Shelf leaves the switch for the return below, which gives every path a result.
    case masterdata::Dictionary::Shelf: break;
    }
    return {QStringLiteral("货架信息"), QStringLiteral("增加货架信息"), QStringLiteral("货架名称："),
            QStringLiteral("货架编号"), QStringLiteral("货架名称")};
}

}  // namespace

DictAddForm::DictAddForm(masterdata::Dictionary d) : dict_(d)
{
    const Texts t = textsOf(d);
    setWindowTitle(t.addTitle);
    auto* lay = new QVBoxLayout(this);
    auto* fields = new ui::FieldGrid(this);
    tName = fields->field(t.nameCaption, new QLineEdit(this));
    tName->setObjectName(QStringLiteral("tName"));
    // The limit comes from the dictionary's specification, so each dictionary can have its own
    // length.
    tName->setMaxLength(masterdata::dictionarySpec(d).nameLength);
    tName->setMinimumWidth(220);
    lay->addLayout(fields);
    auto* row = new ui::ButtonRow(this);
    btnSave = row->add(QStringLiteral("保存(F5)"), this, &DictAddForm::btnSaveClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);
    keys().defaultAction([this] { btnSaveClick(); }).enterMovesFocus();
}

void DictAddForm::FormActivate()
{
    applyUiFontSize(this);
    tName->clear();
    tName->setFocus();
}

void DictAddForm::btnSaveClick()
{
    const cmd::Outcome o = cmd::run([this](const cmd::Answers&) { return masterdata::addDictionaryEntry(dict_, tName->text()); });
    // Any outcome but a finished one leaves the dialog open with the typed name still in it.
    if (!o.isDone()) return;
    // The colour dialog refills its caller's box at once, with the newest colour chosen.
    if (dict_ == masterdata::Dictionary::Color) {
        // The name is taken from the "spxxgl_add" layout whatever dlgCaller holds; the refill then
        // looks for it in the caller's own layout. first() needs a list that is not empty.
        const QStringList names = masterdata::callerComboItems(dict_, QStringLiteral("spxxgl_add"));
        if (!names.isEmpty()) refillDictionaryCombo(dlgCaller, dict_, names.first());
    }
    accept();
}

DictListForm::DictListForm(masterdata::Dictionary d) : dict_(d)
{
    const Texts t = textsOf(d);
    setWindowTitle(t.listTitle);
    resize(380, 420);
    auto* lay = new QVBoxLayout(this);
    cxGrid = new grid::DBGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    const masterdata::DictionarySpec& s = masterdata::dictionarySpec(d);
    cxGrid->addColumn(s.codeColumn, t.codeCaption, 90);
    cxGrid->addColumn(s.nameColumn, t.nameColumnCaption, 200);
    cxGrid->setAutoColumnWidth(true);
    lay->addWidget(cxGrid, 1);
    auto* row = new ui::ButtonRow(this);
    btnAdd = row->add(QStringLiteral("增加"), this, &DictListForm::btnAddClick);
    btnDel = row->add(QStringLiteral("删除"), this, &DictListForm::btnDelClick);
    btnOK = row->add(QStringLiteral("确定"), this, &DictListForm::btnOKClick);
    btnExit = row->add(QStringLiteral("退出"), this, [this] { closeForm(); });
    lay->addLayout(row);
    ui::wire(cxGrid, &grid::DBGrid::cellDoubleClicked, this, &DictListForm::btnOKClick);
    keys().defaultAction([this] { btnOKClick(); });
}

// The query belongs to F_DataModule and not to the form, so it is opened and closed here but never
// deleted.
db::Query* DictListForm::query() const
{
    switch (dict_) {
    case masterdata::Dictionary::Color: return &F_DataModule->Q_Color;
    case masterdata::Dictionary::Unit: return &F_DataModule->Q_Dw;
    case masterdata::Dictionary::Shelf: break;
    }
    return &F_DataModule->Q_Hjxx;
}

void DictListForm::FormActivate()
{
    applyUiFontSize(this);
    const masterdata::DictionarySpec& s = masterdata::dictionarySpec(dict_);
    // Table and order cannot be bound as SQL parameters, so they are put into the text; both come
    // from the specification and not from typed input.
    openSql(*query(), QStringLiteral("select * from %1 order by %2").arg(s.table, s.order));
    cxGrid->setQuery(query());
    cxGrid->view()->setFocus();
}

// btnOKClick reads the chosen name before it accepts, so it does not need the query after this.
void DictListForm::FormClose() { query()->close(); }

void DictListForm::btnAddClick()
{
    // The subclasses add only their className(), so the matching one is built instead of a plain
    // DictAddForm.
    std::unique_ptr<DictAddForm> add;
    switch (dict_) {
    case masterdata::Dictionary::Color: add = std::make_unique<TF_Color_Add>(); break;
    case masterdata::Dictionary::Unit: add = std::make_unique<TF_Dwgl_Add>(); break;
    case masterdata::Dictionary::Shelf: add = std::make_unique<TF_Hjxx_Add>(); break;
    }
    // The result is not looked at: the list is read again after a cancelled dialog too.
    add->showModal();
    // Reopened, the list stands on its first row: the newest entry for colours and units.
    query()->open();
    cxGrid->setQuery(query());
}

void DictListForm::btnDelClick()
{
    // Without a current row there is no code to delete.
    if (query()->isEmpty()) return;
    const masterdata::DictionarySpec& s = masterdata::dictionarySpec(dict_);
    const QString code = query()->field(s.codeColumn).asString();
    const cmd::Outcome o =
        cmd::run([&](const cmd::Answers& a) { return masterdata::deleteDictionaryEntry(dict_, code, a); });
    if (!o.isDone()) return;
    query()->refresh();
    cxGrid->setQuery(query());
    // The refill takes the deleted name out of the caller's box. No name is passed on, so the
    // box's earlier choice is not restored.
    refillDictionaryCombo(dlgCaller, dict_, {});
}

void DictListForm::btnOKClick()
{
    // With an empty list the dialog still closes, and the caller's box stays as it was.
    if (!query()->isEmpty()) {
        refillDictionaryCombo(dlgCaller, dict_, query()->field(masterdata::dictionarySpec(dict_).nameColumn).asString());
    }
    accept();
}

void openDictionaryList(masterdata::Dictionary d, const QString& callerKey)
{
    std::unique_ptr<DictListForm> list;
    switch (d) {
    case masterdata::Dictionary::Color: list = std::make_unique<TF_Color>(); break;
    case masterdata::Dictionary::Unit: list = std::make_unique<TF_Dwgl>(); break;
    case masterdata::Dictionary::Shelf: list = std::make_unique<TF_HJxx>(); break;
    }
    // The earlier key is put back after the modal run, so a list opened while another caller's key
    // is set does not lose that key.
    const QString before = dlgCaller;
    dlgCaller = callerKey;
    list->showModal();
    dlgCaller = before;
}

}  // namespace jxc
