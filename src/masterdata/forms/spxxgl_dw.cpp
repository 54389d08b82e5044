/*
 * Edits one extra unit or one extra barcode of a goods item in two small modal forms that share a
 * pattern. The caller fills the static context and dlgFlag first; FormActivate turns dlgFlag into
 * a mode, then loads the current row of the matching query or resets the boxes. Saving gathers the
 * boxes and passes them with the mode, row id and context to a masterdata function through
 * cmd::run. The form is accepted only when that outcome is done, so a refused save leaves the
 * input on screen. The unit form also derives prices from the conversion factor while a new unit
 * is being entered.
 */
#include "masterdata/forms/spxxgl_dw.h"

#include "core/datamodule.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "core/settings.h"
#include "masterdata/addgoods.h"
#include "masterdata/forms/dictcallers.h"
#include "masterdata/forms/goodsdicts.h"
#include "platform/app/command.h"
#include "platform/app/messages.h"
#include "platform/grid/currencyedit.h"
#include "platform/ui/kit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace jxc {

using masterdata::ExtraMode;

// Static, so the caller can set them before an instance exists, and they keep their values between
// openings. A caller therefore has to set them each time, or the form works with the previous
// item's context.
masterdata::GoodsContext TF_Spxxgl_Dw::goods;
masterdata::BasePrices TF_Spxxgl_Dw::basePrices;
// Separate from TF_Spxxgl_Dw::goods: setting one does not set the other.
masterdata::GoodsContext TF_Spxxgl_Tm::goods;

namespace {
// One key ties together the registration of the unit combo, its filling and the opening of the
// unit list. All of them must use the same text.
const QString kDwCaller = QStringLiteral("spxxgl_dw");
const QString kDwLevelCaptions[5] = {QStringLiteral("一级批发价："), QStringLiteral("二级批发价："),
                                   QStringLiteral("三级批发价："), QStringLiteral("四级批发价："),
                                   QStringLiteral("五级批发价：")};
}  // namespace

TF_Spxxgl_Dw::TF_Spxxgl_Dw()
{
    setWindowTitle(QStringLiteral("辅助单位设置"));
    auto* lay = new QVBoxLayout(this);
    auto* fields = new ui::FieldGrid(this);
    ComDw = fields->field(QStringLiteral("单        位："), new QComboBox(this));
    ComDw->setObjectName(QStringLiteral("ComDw"));
    ComDw->setMinimumWidth(200);
    g_zhxs = fields->field(QStringLiteral("转换系数："), new grid::CurrencyEdit(this));
    g_zhxs->setObjectName(QStringLiteral("g_zhxs"));
    // The factor gets four decimals, so 0.0833 can be entered and 12 shows as 12.0000.
    // FormActivate applies the money format to the price boxes but leaves this box out, which
    // keeps its four places.
    fmt::NumberFormat four = g_zhxs->format();
    four.decimalPlaces = 4;
    four.displayFormat = QStringLiteral("0.0000");
    g_zhxs->setFormat(four);
    g_sptm = fields->field(QStringLiteral("商品条码："), new QLineEdit(this));
    g_sptm->setObjectName(QStringLiteral("g_sptm"));
    g_sptm->setMaxLength(64);
    g_jj = fields->field(QStringLiteral("预设进价："), new grid::CurrencyEdit(this));
    g_sj = fields->field(QStringLiteral("预设售价："), new grid::CurrencyEdit(this));
    for (int i = 0; i < 5; ++i) g_sjn[i] = fields->field(kDwLevelCaptions[i], new grid::CurrencyEdit(this));
    fields->note(new QLabel(QStringLiteral("不同级别的客户对应不同的批发价格。\n零级别的客户使用预设售价。"), this));
    g_lsj = fields->field(QStringLiteral("零  售  价："), new grid::CurrencyEdit(this));
    fields->note(new QLabel(QStringLiteral("零售价不参与任何业务，可以打印。"), this));
    lay->addLayout(fields);
    auto* row = new ui::ButtonRow(this);
    btnSave = row->add(QStringLiteral("保存(F5)"), this, &TF_Spxxgl_Dw::btnSaveClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);
    registerDictionaryCombo(kDwCaller, masterdata::Dictionary::Unit, ComDw);
    ui::wire(ComDw, &QComboBox::activated, this, &TF_Spxxgl_Dw::ComDwChange);
    ui::wire(g_zhxs, &grid::CurrencyEdit::valueChanged, this, &TF_Spxxgl_Dw::g_zhxsChange);
    keys().defaultAction([this] { btnSaveClick(); }).enterMovesFocus();
    // Captions are looked up once the boxes are in the grid, so that FormActivate can hide a box
    // and its caption together.
    for (int i = 0; i < 5; ++i) levelCaptions_[i] = fields->captionOf(g_sjn[i]);
}

void TF_Spxxgl_Dw::FormActivate()
{
    applyUiFontSize(this);
    dlgCaller = kDwCaller;
    mode_ = masterdata::extraModeFromKey(dlgFlag);
    // Setting g_zhxs below emits valueChanged. The flag keeps g_zhxsChange from deriving prices
    // while the boxes are being loaded, and it is cleared only after the last value is in.
    filling_ = true;
    fillDictionaryCombo(ComDw, kDwCaller, masterdata::Dictionary::Unit);
    for (grid::CurrencyEdit* e : {g_jj, g_sj, g_lsj}) setMoneyEditFormat(e);
    for (grid::CurrencyEdit* e : g_sjn) setMoneyEditFormat(e);
    // Edit modes take their values from the row the query stands on, so the caller has to leave it
    // positioned on the row to edit. The id read here is what saving sends back.
    if (masterdata::isEditMode(mode_)) {
        db::Query& q = F_DataModule->Q_GoodsDw;
        id_ = q.field(QStringLiteral("id")).asLargeInt();
        g_sptm->setText(q.field(QStringLiteral("g_sptm")).asString());
        g_zhxs->setValue(q.field(QStringLiteral("g_zhxs")).asFloat());
        g_jj->setValue(q.field(QStringLiteral("g_jj")).asFloat());
        g_sj->setValue(q.field(QStringLiteral("g_sj")).asFloat());
        // Box index i belongs to field g_sj(i+1): i = 0 reads g_sj1 and i = 4 reads g_sj5.
        for (int i = 0; i < 5; ++i) g_sjn[i]->setValue(q.field(QStringLiteral("g_sj%1").arg(i + 1)).asFloat());
        g_lsj->setValue(q.field(QStringLiteral("g_lsj")).asFloat());
        // Needs the combo filled above. A unit name that is not in the list gives index -1, which
        // leaves no unit selected.
        ComDw->setCurrentIndex(ComDw->findText(q.field(QStringLiteral("dw_name")).asString()));
    } else {
        // Id 0 stands for a row that does not exist yet. The factor starts at 1 and the prices at
        // 0; they stay 0 until the factor is changed or a price is typed.
        id_ = 0;
        g_zhxs->setValue(1);
        g_sptm->clear();
        for (grid::CurrencyEdit* e : {g_jj, g_sj, g_lsj}) e->setValue(0);
        for (grid::CurrencyEdit* e : g_sjn) e->setValue(0);
    }
    // Hiding the level prices does not clear them. btnSaveClick reads the boxes whether visible or
    // not, so an edited unit keeps its stored level prices when the setting is off.
    const bool levels = isTrueFlag(csCs013);
    for (int i = 0; i < 5; ++i) {
        g_sjn[i]->setVisible(levels);
        if (levelCaptions_[i]) levelCaptions_[i]->setVisible(levels);
    }
    filling_ = false;
    ComDw->setFocus();
}

void TF_Spxxgl_Dw::ComDwChange()
{
    // The list carries an extra entry that opens the unit dictionary instead of naming a unit. The
    // activated signal comes from user choices only, so the setCurrentIndex calls in this file do
    // not lead here.
    if (ComDw->currentText() != masterdata::kAddUnitItem) return;
    // Clears the choice first, so that the add entry is never left standing as the unit to save.
    ComDw->setCurrentIndex(-1);
    // A count of 1 means the add entry is the only one, so there are no units to choose from yet.
    if (ComDw->count() <= 1) {
        ui::showInfo(QStringLiteral("请添加商品单位！"));
    }
    openDictionaryList(masterdata::Dictionary::Unit, kDwCaller);
    // Set again after the list has been opened, so that dlgCaller names this form whatever value
    // it held in between.
    dlgCaller = kDwCaller;
}

void TF_Spxxgl_Dw::g_zhxsChange()
{
    // Prices follow the factor only in ExtraMode::Add, the mode for which basePrices is handed
    // over. In the other modes a changed factor leaves the prices as they are.
    if (filling_ || mode_ != ExtraMode::Add) return;
    masterdata::ExtraUnit u;
    u.factor = g_zhxs->value();
    // Only the factor is filled in; the purchase, sale and five level prices are then copied from
    // the result. Each factor change overwrites prices typed before it, while the retail price
    // g_lsj is not touched.
    masterdata::deriveUnitPrices(u, basePrices);
    g_jj->setValue(u.purchasePrice);
    g_sj->setValue(u.salePrice);
    for (int i = 0; i < 5; ++i) g_sjn[i]->setValue(u.levels[i]);
}

void TF_Spxxgl_Dw::btnSaveClick()
{
    masterdata::ExtraUnit u;
    u.id = id_;
    u.unit = ComDw->currentText();
    u.factor = g_zhxs->value();
    u.barcode = g_sptm->text();
    u.purchasePrice = g_jj->value();
    u.salePrice = g_sj->value();
    for (int i = 0; i < 5; ++i) u.levels[i] = g_sjn[i]->value();
    u.retail = g_lsj->value();
    // The lambda may capture by reference because cmd::run hands back the outcome before this
    // method goes on, while u is still alive.
    const cmd::Outcome o = cmd::run([&](const cmd::Answers&) { return masterdata::saveExtraUnit(mode_, u, goods); });
    if (o.isDone()) accept();
}

TF_Spxxgl_Tm::TF_Spxxgl_Tm()
{
    setWindowTitle(QStringLiteral("一品多码设置"));
    auto* lay = new QVBoxLayout(this);
    auto* fields = new ui::FieldGrid(this);
    g_sptm = fields->field(QStringLiteral("商品条码："), new QLineEdit(this));
    g_sptm->setObjectName(QStringLiteral("g_sptm"));
    g_sptm->setMaxLength(60);
    g_sptm->setMinimumWidth(220);
    g_tmbz = fields->field(QStringLiteral("条码备注："), new QLineEdit(this));
    g_tmbz->setObjectName(QStringLiteral("g_tmbz"));
    // QLineEdit applies the limit to text set by code as well, so it also holds for the remark
    // loaded in FormActivate.
    g_tmbz->setMaxLength(16);
    auto* note = fields->note(new QLabel(QStringLiteral("条码备注在商品销售或POS销售时会出现在商品名称后面"), this));
    note->setWordWrap(true);
    lay->addLayout(fields);
    auto* row = new ui::ButtonRow(this);
    btnSave = row->add(QStringLiteral("保存(F5)"), this, &TF_Spxxgl_Tm::btnSaveClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);
    keys().defaultAction([this] { btnSaveClick(); }).enterMovesFocus();
}

void TF_Spxxgl_Tm::FormActivate()
{
    applyUiFontSize(this);
    mode_ = masterdata::extraModeFromKey(dlgFlag);
    // Same scheme as the unit form, but on Q_GoodsTmp: edit modes need the query on the row to
    // change, and id 0 marks a new barcode.
    if (masterdata::isEditMode(mode_)) {
        db::Query& q = F_DataModule->Q_GoodsTmp;
        id_ = q.field(QStringLiteral("id")).asLargeInt();
        g_sptm->setText(q.field(QStringLiteral("g_sptm")).asString());
        g_tmbz->setText(q.field(QStringLiteral("g_tmbz")).asString());
    } else {
        id_ = 0;
        g_sptm->clear();
        g_tmbz->clear();
    }
    g_sptm->setFocus();
}

void TF_Spxxgl_Tm::btnSaveClick()
{
    const cmd::Outcome o = cmd::run([&](const cmd::Answers&) {
        return masterdata::saveExtraBarcode(mode_, id_, g_sptm->text(), g_tmbz->text(), goods);
    });
    if (o.isDone()) accept();
}

}  // namespace jxc
