/*
 * Edits the quantity of one bill-of-materials line beside read-only details of its component.
 * FormActivate() finds the component by curGoodsSn and sets the starting quantity, and dlgFlag
 * decides there and again in btnOKClick() between adding and changing. The form keeps no copy of
 * the handover variables or of the current Q_Plxx row, so they must stay as they are while the
 * window is open.
 */
#include "masterdata/forms/spxxgl_sele.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "masterdata/bom.h"
#include "platform/app/command.h"
#include "platform/grid/currencyedit.h"
#include "platform/ui/kit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace jxc {

TF_Spxxgl_Sele::TF_Spxxgl_Sele()
{
    setWindowTitle(QStringLiteral("修改配料"));
    auto* lay = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* fields = new ui::FieldGrid(group);
    group->setLayout(fields);
    // Builds one read-only line of the details group; the boxes are filled later, in
    // FormActivate().
    auto shown = [&](const QString& caption) {
        auto* e = fields->field(caption, new QLineEdit(group));
        e->setReadOnly(true);
        e->setMinimumWidth(240);
        return e;
    };
    g_sn = shown(QStringLiteral("商品编号："));
    g_name = shown(QStringLiteral("商品名称："));
    gg_name = shown(QStringLiteral("规格型号："));
    dw_name = shown(QStringLiteral("单        位："));
    g_sccs = shown(QStringLiteral("生产厂商："));
    color_name = shown(QStringLiteral("颜        色："));
    g_kc = shown(QStringLiteral("当前库存："));
    g_bz = shown(QStringLiteral("备        注："));
    lay->addWidget(group);
    auto* qty = new ui::FieldGrid(this);
    pl_sl = qty->field(QStringLiteral("配料数量："), new grid::CurrencyEdit(this));
    pl_sl->setObjectName(QStringLiteral("pl_sl"));
    auto* note = qty->note(new QLabel(QStringLiteral("注：配料选择后，生产或销售产品时配料数量将从库存中减去"), this));
    note->setWordWrap(true);
    lay->addLayout(qty);
    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("确定(F5)"), this, &TF_Spxxgl_Sele::btnOKClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);
    keys().defaultAction([this] { btnOKClick(); }).enterMovesFocus();
}

void TF_Spxxgl_Sele::FormActivate()
{
    applyUiFontSize(this);
    db::Query goods(&currentDb(), {});
    goods.open(QStringLiteral("select * from jxc_goods where g_sn=?"), {curGoodsSn});
    g_sn->setText(goods.field(QStringLiteral("g_sn")).asString());
    g_name->setText(goods.field(QStringLiteral("g_name")).asString());
    gg_name->setText(goods.field(QStringLiteral("gg_name")).asString());
    dw_name->setText(goods.field(QStringLiteral("dw_name")).asString());
    g_sccs->setText(goods.field(QStringLiteral("g_sccs")).asString());
    color_name->setText(goods.field(QStringLiteral("color_name")).asString());
    g_kc->setText(goods.field(QStringLiteral("g_kc")).asString());
    g_bz->setText(goods.field(QStringLiteral("g_bz")).asString());
    setQtyEditFormat(pl_sl);
    // Starts from the common quantity format just set and replaces only the display and the
    // length, so its other settings stay. A quantity of 1.5 then shows as 1.50.
    fmt::NumberFormat f = pl_sl->format();
    f.displayFormat = QStringLiteral("0.00;-0.00");
    f.maxLength = 9;
    pl_sl->setFormat(f);
    if (dlgFlag == u"add") {
        setWindowTitle(QStringLiteral("添加配料"));
        // A new line starts at one piece, while a change starts from the quantity of the current
        // row.
        pl_sl->setValue(1);
    } else {
        setWindowTitle(QStringLiteral("修改配料"));
        pl_sl->setValue(F_DataModule->Q_Plxx.field(QStringLiteral("pl_sl")).asFloat());
    }
    pl_sl->setFocus();
    // With the whole number selected, the first key typed replaces it.
    pl_sl->selectAll();
}

void TF_Spxxgl_Sele::btnOKClick()
{
    const double qty = pl_sl->value();
    const cmd::Outcome o = cmd::run([&](const cmd::Answers&) {
        // The product comes first, then the component.
        if (dlgFlag == u"add") return masterdata::addBomLine(dlgFlag2, curGoodsSn, qty);
        // Every flag other than "add" lands here and changes the row by its id.
        return masterdata::setBomLineQty(F_DataModule->Q_Plxx.field(QStringLiteral("id")).asLargeInt(), qty);
    });
    // If the command is not done, the window stays open with the quantity as typed.
    if (o.isDone()) accept();
}

}  // namespace jxc
