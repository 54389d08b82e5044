/*
 * The add and modify windows for suppliers and customers, all four run by one form that is told
 * its side and mode at construction. Activation either blanks the fields or fills them from the
 * current row of the side's shared query; saveValue gathers them into a PartnerInput and passes it
 * to the engine's add or modify call. Types are chosen in a modal dictionary window that knows its
 * opener by dlgCaller, regions in a panel beside the fields whose grid shows the shared Q_Zone. In
 * modify mode the shared query must already stand on the partner when the window activates.
 */
#include "masterdata/forms/partneredit.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/combofill.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "core/textsafe.h"
#include "masterdata/forms/partnerdictforms.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTableView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace jxc {

using masterdata::PartnerSide;

namespace {

// Limit for a customer's note; suppliers have their own constant in the engine.
constexpr int kNoteLength = 200;

// The limit holds for text set by code too: QLineEdit cuts a longer value on setText, so a stored
// value beyond it would load shortened.
QLineEdit* lineEdit(QWidget* owner, int maxLength)
{
    auto* e = new QLineEdit(owner);
    e->setMaxLength(maxLength);
    return e;
}

// A field with a small button beside it, as one row of the field grid.
QWidget* withButton(QWidget* owner, QWidget* field, QPushButton* button)
{
    auto* w = new QWidget(owner);
    auto* h = new QHBoxLayout(w);
    // Without its own margins the pair lines up with the plain fields of the grid. The layout
    // makes both widgets children of the wrapper, whatever parent they were created with.
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(field, 1);
    h->addWidget(button);
    button->setFixedWidth(48);
    // Focus given to the wrapper goes on to the field, not to the button.
    w->setFocusProxy(field);
    return w;
}

// Both queries belong to the data module and are shared with the lists, so their current row is
// the partner the user picked there.
db::Query& partnerQuery(PartnerSide side)
{
    return side == PartnerSide::Supplier ? F_DataModule->Q_Ghsxx : F_DataModule->Q_Khxx;
}

}  // namespace

PartnerEditForm::PartnerEditForm(PartnerSide side, bool modify) : side_(side), modify_(modify)
{
    const bool supplier = side == PartnerSide::Supplier;
    setWindowTitle(supplier ? (modify ? QStringLiteral("修改供货商") : QStringLiteral("添加供货商"))
                            : (modify ? QStringLiteral("修改客户") : QStringLiteral("增加客户")));
    auto* outer = new QHBoxLayout(this);
    auto* lay = new QVBoxLayout;
    outer->addLayout(lay, 1);
    auto* fields = new ui::FieldGrid(this);

    tName = fields->field(supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："), lineEdit(this, 128));
    tName->setMinimumWidth(300);
    comType = new QComboBox(this);
    btnType = new QPushButton(QStringLiteral("..."), this);
    btnType->setToolTip(supplier ? QStringLiteral("供货商类型设置") : QStringLiteral("客户类型"));
    fields->field(supplier ? QStringLiteral("供货商类型：") : QStringLiteral("客户类型："), withButton(this, comType, btnType));
    // The two sides allow different lengths: 16 characters for a supplier's region and contact, 32
    // for a customer's.
    tZone = lineEdit(this, supplier ? 16 : 32);
    tZone->setPlaceholderText(QStringLiteral("不存在的地区保存后会自动加入"));
    tZone->setToolTip(QStringLiteral("不存在的地区保存后会自动加入"));
    btnZone = new QPushButton(QStringLiteral("..."), this);
    btnZone->setToolTip(QStringLiteral("选择所属地区"));
    fields->field(QStringLiteral("所属地区："), withButton(this, tZone, btnZone));
    tLxr = fields->field(QStringLiteral("联系人："), lineEdit(this, supplier ? 16 : 32));
    tTele = fields->field(QStringLiteral("联系电话："), lineEdit(this, 32));
    tLwje = fields->field(supplier ? QStringLiteral("期初应付：") : QStringLiteral("期初应收："), new grid::CurrencyEdit(this));
    setFixedMoneyEditFormat(tLwje, QStringLiteral("￥,0.00;￥-,0.00"), 10);
    auto* checks = new QWidget(this);
    auto* ch = new QHBoxLayout(checks);
    ch->setContentsMargins(0, 0, 0, 0);
    chkDefault = new QCheckBox(supplier ? QStringLiteral("默认供货商") : QStringLiteral("默认客户"), checks);
    chkForbid = new QCheckBox(QStringLiteral("禁用"), checks);
    ch->addWidget(chkDefault);
    ch->addWidget(chkForbid);
    ch->addStretch(1);
    fields->note(checks);
    lRed = fields->span(new QLabel(supplier ? QStringLiteral("(期初应付:新增此供应商时,我方目前欠此供应商的货款金额.\n"
                                                             "可以在往来帐款的应付款功能中输入期初金额.)")
                                            : QStringLiteral("(期初应收:新增此客户时,此客户目前欠我方的货款金额,可以在往来帐款\n"
                                                             "中的应收款功能输入期初金额.)"),
                                   this));
    ui::markAlert(lRed);
    tAddress = fields->field(QStringLiteral("联系地址："), lineEdit(this, 128));
    tNote = fields->field(QStringLiteral("备        注："), new QPlainTextEdit(this));
    tNote->setTabChangesFocus(true);
    tNote->setFixedHeight(64);
    // QPlainTextEdit has no maximum length of its own, so the limit is enforced after each change.
    ui::wire(tNote, &QPlainTextEdit::textChanged, this, &PartnerEditForm::limitNote);
    lay->addLayout(fields);
    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("确定(F5)"), this, &PartnerEditForm::saveValue);
    btnCancel = row->add(QStringLiteral("取消(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);

    // The region panel, beside the fields while it is open.
    cxPanelZone = new QFrame(this);
    cxPanelZone->setFrameShape(QFrame::StyledPanel);
    auto* zl = new QVBoxLayout(cxPanelZone);
    zoneGrid = new grid::DBGrid(cxPanelZone);
    zoneGrid->setQuery(&F_DataModule->Q_Zone);
    zoneGrid->setAutoColumnWidth(true);
    zoneGrid->addColumn(QStringLiteral("z_sn"), QStringLiteral("编号"), 60);
    zoneGrid->addColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 100);
    zoneGrid->addColumn(QStringLiteral("z_jm"), QStringLiteral("简码"), 60);
    zoneGrid->addColumn(QStringLiteral("z_default"), QStringLiteral("默认选择"))->setVisible(false);
    zoneGrid->setMinimumWidth(260);
    zl->addWidget(zoneGrid, 1);
    auto* zrow = new ui::ButtonRow(cxPanelZone);
    btnZoneAdd = zrow->add(QStringLiteral("添加(F8)"), this, &PartnerEditForm::btnZoneAddClick);
    btnZoneOK = zrow->add(QStringLiteral("确定(F5)"), this, &PartnerEditForm::btnZoneOKClick);
    btnZoneExit = zrow->add(QStringLiteral("退出(Esc)"), this, [this] { cxPanelZone->hide(); tZone->setFocus(); });
    zl->addLayout(zrow);
    outer->addWidget(cxPanelZone);
    cxPanelZone->hide();

    ui::wire(btnType, &QPushButton::clicked, this, &PartnerEditForm::btnTypeClick);
    ui::wire(btnZone, &QPushButton::clicked, this, &PartnerEditForm::btnZoneClick);
    // textEdited fires for typing only. Filling the box in FormActivate or from the region grid
    // therefore does not filter the grid, and btnZoneClick has to apply the filter itself.
    ui::wire(tZone, &QLineEdit::textEdited, this, &PartnerEditForm::tZoneChange);
    ui::wire(zoneGrid, &grid::DBGrid::cellDoubleClicked, this, &PartnerEditForm::btnZoneOKClick);
    ui::wire(zoneGrid, &grid::DBGrid::keyDown, this, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) btnZoneOKClick();
    });

    // Enter and Tab walk the fields in the order they stand.
    QWidget* order[] = {tName, comType, btnType, tZone, btnZone, tLxr, tTele, tLwje, chkDefault, chkForbid, tAddress, tNote, btnOK, btnCancel};
    // Links each widget to the one before it, starting with tName to comType. A new field must be
    // put into the array at its visible place, or the keyboard skips from the intended order.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // F5 saves and Esc closes, also while the region panel is open; Esc there hides the panel first.
    keys().defaultAction([this] { saveValue(); })
        .escape([this] {
            if (cxPanelZone->isVisible()) {
                cxPanelZone->hide();
                tZone->setFocus();
            } else {
                closeForm();
            }
        })
        .on(Qt::Key_F8, [this] {
            // F8 works only while the region panel shows, as its button does.
            if (cxPanelZone->isVisible()) btnZoneAddClick();
        })
        .enterMovesFocus();
}

TF_Ghsgl_Add::TF_Ghsgl_Add() : PartnerEditForm(PartnerSide::Supplier, false) {}
TF_Ghsgl_Modi::TF_Ghsgl_Modi() : PartnerEditForm(PartnerSide::Supplier, true) {}
TF_Khgl_Add::TF_Khgl_Add() : PartnerEditForm(PartnerSide::Customer, false) {}
TF_Khgl_Modi::TF_Khgl_Modi() : PartnerEditForm(PartnerSide::Customer, true) {}

// Joins side and mode, so a supplier under modification gives "ghsgl_modi". The type windows
// compare these strings literally; a change here must be made there too.
QString PartnerEditForm::callerKey() const
{
    return (side_ == PartnerSide::Supplier ? QStringLiteral("ghsgl_") : QStringLiteral("khgl_")) +
           (modify_ ? QStringLiteral("modi") : QStringLiteral("add"));
}

void PartnerEditForm::limitNote()
{
    // The box takes what the save keeps.
    const int length = side_ == PartnerSide::Supplier ? masterdata::kSupplierNoteKept : kNoteLength;
    const QString t = tNote->toPlainText();
    if (t.size() <= length) return;
    // setPlainText raises textChanged again and so re-enters this method, which ends at the length
    // check because the text now fits. With a limit of 200, pasting up to 203 characters keeps the
    // first 200.
    tNote->setPlainText(t.left(length));
    // Replacing the text puts the cursor at the start, so it is moved back to the end for further
    // typing.
    tNote->moveCursor(QTextCursor::End);
}

// Supplier types are known by name alone, while the customer box also carries each type's kt_sn as
// its key, which saveValue reads back with getComboKey.
void PartnerEditForm::fillTypes()
{
    if (side_ == PartnerSide::Supplier)
        fillCxComboBox(comType, QStringLiteral("jxc_ghstype"), QStringLiteral("gt_name"), QStringLiteral("id"), QStringLiteral("1"), {});
    else
        fillKeyComboBox(comType, QStringLiteral("jxc_khtype"), QStringLiteral("kt_name"), QStringLiteral("kt_sn"), QStringLiteral("id"), {});
}

// A name that is not in the list gives index -1: the box then shows no type, and saveValue would
// send an empty one.
void PartnerEditForm::selectType(const QString& typeName)
{
    comType->setCurrentIndex(comType->findText(typeName.trimmed()));
}

void PartnerEditForm::FormActivate()
{
    applyUiFontSize(this);
    // The types must be loaded before selectType can find the partner's own among them.
    fillTypes();
    cxPanelZone->hide();
    openSql(F_DataModule->Q_Zone, QStringLiteral("select * from jxc_zone order by id"));
    zoneGrid->clearFilter();
    const bool supplier = side_ == PartnerSide::Supplier;
    if (!modify_) {
        // A new partner starts on the first type listed.
        comType->setCurrentIndex(0);
        for (QLineEdit* e : {tName, tZone, tLxr, tTele, tAddress}) e->clear();
        tNote->clear();
        chkDefault->setChecked(false);
        chkForbid->setChecked(false);
        tLwje->setValue(0);
        tLwje->setEnabled(true);
    } else {
        const db::Query& q = partnerQuery(side_);
        // Maps the common column names to those of the side, so one block of code loads both kinds
        // of partner.
        const auto& s = masterdata::partnerSideInfo(side_);
        auto f = [&](const QString& name) { return q.field(name).asString(); };
        keptId_ = q.field(QStringLiteral("id")).asLargeInt();
        // saveValue identifies the partner by this kept value, so the save still reaches the right
        // one if the shared query changes its row while the window is open.
        keptSn_ = f(s.column("sn"));
        tName->setText(f(s.column("name")));
        tLxr->setText(f(s.column("lxr")));
        tTele->setText(f(s.column("tele")));
        tAddress->setText(f(s.column("address")));
        tNote->setPlainText(f(s.column("note")));
        tZone->setText(f(QStringLiteral("z_name")));
        chkDefault->setChecked(q.field(s.column("default")).asBool());
        chkForbid->setChecked(q.field(s.column("forbid")).asBool());
        if (supplier) {
            selectType(f(QStringLiteral("gt_name")));
        } else {
            // The type's current name when the caller's query joined it, else the stored one.
            selectType(q.hasField(QStringLiteral("ktname")) ? f(QStringLiteral("ktname")) : f(QStringLiteral("kt_name")));
            // The built-in customer's type cannot be changed, so its box is locked.
            comType->setEnabled(keptSn_ != masterdata::kBuiltInPartner);
        }
        tLwje->setValue(q.field(s.column("lwje")).asFloat());
        // The engine decides whether the opening amount may still change; saveValue takes the
        // disabled box as the sign to leave the amount out.
        tLwje->setEnabled(masterdata::openingEditable(side_, keptSn_));
    }
    tName->setFocus();
}

void PartnerEditForm::FormClose()
{
    // Closing loses nothing for the next use, as each activation opens the regions again.
    if (side_ == PartnerSide::Supplier) F_DataModule->Q_Zone.close();
}

void PartnerEditForm::saveValue()
{
    // A number typed into the focused amount box counts before the box is left.
    if (tLwje->text() != tLwje->displayText()) Q_EMIT tLwje->editingFinished();
    masterdata::PartnerInput in;
    in.name = tName->text();
    in.type = comType->currentText();
    // The type's name is sent for both sides, its key only for customers, whose box was filled
    // with keys.
    if (side_ == PartnerSide::Customer) in.typeSn = getComboKey(comType, comType->currentIndex());
    in.zone = tZone->text();
    in.contact = tLxr->text();
    in.tele = tTele->text();
    in.address = tAddress->text();
    in.note = tNote->toPlainText();
    in.isDefault = chkDefault->isChecked();
    in.forbid = chkForbid->isChecked();
    // For a locked amount the field stays as PartnerInput initialises it, so the figure on display
    // is not sent as an edit. Adding always sends the amount, zero included.
    if (!modify_ || tLwje->isEnabled()) in.opening = tLwje->value();
    const cmd::Outcome r = cmd::run([&](const cmd::Answers& a) {
        return modify_ ? masterdata::modifyPartner(side_, keptSn_, in, a) : masterdata::addPartner(side_, in, a);
    });
    // An unchanged partner closes the window just like a saved one. After other outcomes it stays
    // open with the entries intact.
    if (r.isDone() || r.status == cmd::Status::Nothing) {
        // The customer query is refreshed only if open, since this window can also be opened while
        // no customer list is loaded.
        if (side_ == PartnerSide::Customer && !modify_ && partnerQuery(side_).isOpen()) partnerQuery(side_).refresh();
        accept();
    }
}

void PartnerEditForm::btnTypeClick()
{
    // Must be set before the dictionary opens, because it decides on leaving whether to hand a
    // type back. It is cleared afterwards so that a later opening from elsewhere is not mistaken
    // for this one.
    dlgCaller = callerKey();
    QString chosen;
    bool handed = false;
    if (side_ == PartnerSide::Supplier) {
        TF_Ghsgl_Type w;
        w.FormCreate();
        w.showModal();
        // The window lives on the stack of this block, so its result is copied out before it is
        // destroyed.
        handed = w.handedBack;
        chosen = w.chosenType;
    } else {
        TF_Khgl_Type w;
        w.FormCreate();
        w.showModal();
        handed = w.handedBack;
        chosen = w.chosenType;
    }
    dlgCaller.clear();
    if (handed) {
        // The dictionary may have added, renamed or deleted types, so the box is filled anew
        // before the chosen name is looked up in it.
        fillTypes();
        selectType(chosen);
    }
}

void PartnerEditForm::btnZoneClick()
{
    cxPanelZone->show();
    // Narrows the grid to the text already in the region box, which may have been put there
    // without typing.
    tZoneChange();
    zoneGrid->view()->setFocus();
}

void PartnerEditForm::tZoneChange()
{
    const QString key = safeSqlText(tZone->text().trimmed()).toUpper();
    zoneGrid->setFilter(grid::Filter::containsAny({QStringLiteral("z_sn"), QStringLiteral("z_name"), QStringLiteral("z_jm")}, key));
}

void PartnerEditForm::btnZoneAddClick()
{
    dlgCaller = callerKey();
    {
        TF_Zone w;
        w.FormCreate();
        w.showModal();
    }
    // TF_Zone works on the same Q_Zone and closes it in its FormClose, so the panel's grid would
    // be left empty without this. Reading it again also brings in regions just added.
    openSql(F_DataModule->Q_Zone, QStringLiteral("select * from jxc_zone order by id"));
    dlgCaller.clear();
}

void PartnerEditForm::btnZoneOKClick()
{
    const int row = zoneGrid->focusedRow();
    // Nothing is taken when no row has the focus or the filter has left none; the panel then stays
    // open.
    if (row < 0 || zoneGrid->rowCount() == 0) return;
    // The name is read from the grid by its focused row, and setText does not raise textEdited, so
    // the filter is not run again.
    tZone->setText(zoneGrid->value(row, QStringLiteral("z_name")).toString());
    cxPanelZone->hide();
    tZone->setFocus();
}

}  // namespace jxc
