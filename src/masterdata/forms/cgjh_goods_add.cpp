#include "masterdata/forms/cgjh_goods_add.h"

#include "core/handover.h"
#include "masterdata/goodsmodify.h"
#include "platform/app/command.h"
#include "platform/grid/currencyedit.h"
#include "platform/ui/kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jxc {

TF_Cgjh_Goods_Add::TF_Cgjh_Goods_Add() : TF_Spxxgl_Add(QStringLiteral("cgjh_goods_add"), QStringLiteral("增加商品"))
{
    setObjectName(QStringLiteral("F_Cgjh_Goods_Add"));
    keepsDialogs_ = true;
    takesPaste_ = false;
    photoNeedsCode_ = QStringLiteral("请输入商品编号！");
    cxPageControl1->removeTab(1);
    for (QWidget* w : barcodeWidgets_ + scanWidgets_ + levelWidgets_) w->hide();
    for (QWidget* w : {static_cast<QWidget*>(chkAlert), static_cast<QWidget*>(chkGdcbj),
                       static_cast<QWidget*>(btnColor), static_cast<QWidget*>(btnHjxx),
                       static_cast<QWidget*>(btnPlClear), static_cast<QWidget*>(btnPlExport)})
        w->hide();
    // Colour and shelf are chosen from their lists, never typed.
    comColor->setEditable(false);
    comHjxx->setEditable(false);
    // The class is chosen in the class panel only.
    gc_name->setReadOnly(true);
    g_sn->setMaxLength(20);
    for (QLineEdit* e : {g_name, gg_name, g_sccs, g_bz}) e->setMaxLength(32);

    // No picture on the window: one button hands the code to the camera.
    for (QWidget* w : photoBox_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->hide();
    btnPhoto = new QPushButton(QStringLiteral("点击查看或上传照片"), photoBox_);
    btnPhoto->setObjectName(QStringLiteral("btnPhoto"));
    static_cast<QVBoxLayout*>(photoBox_->layout())->insertWidget(0, btnPhoto);
    // As wide as the button is in the skin in use.
    photoBox_->setMinimumWidth(0);
    photoBox_->setMaximumWidth(QWIDGETSIZE_MAX);
    photoBox_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Fewer fields than the add window: a smaller window (the bill of materials, hidden until
    // "该商品由其他配料组成" is ticked, makes it grow then).
    groupPl->hide();
    resize(820, 480);
    ui::wire(btnPhoto, &QPushButton::clicked, this, &TF_Spxxgl_Add::btnPicClick);

    keys().enterMovesFocus(false);
}

void TF_Cgjh_Goods_Add::setValue()
{
    // The unit, colour and shelf keep their choice for the next item.
    const int color = comColor->currentIndex();
    const int shelf = comHjxx->currentIndex();
    TF_Spxxgl_Add::setValue();
    comColor->setCurrentIndex(color);
    comHjxx->setCurrentIndex(shelf);
}

void TF_Cgjh_Goods_Add::setVisible()
{
    TF_Spxxgl_Add::setVisible();
    // Every price and cost box shows, whatever the operator may see elsewhere; the gift picker
    // does not read djCaller, so the opening stock shows too.
    for (QWidget* w : costWidgets_ + saleWidgets_) w->setVisible(true);
    for (QWidget* w : levelWidgets_ + barcodeWidgets_ + scanWidgets_) w->setVisible(false);
    chkGdcbj->setVisible(false);
    g_kc->setVisible(true);
}

void TF_Cgjh_Goods_Add::saveValue()
{
    commitEditing();
    masterdata::QuickGoodsDraft d;
    readFields(d);
    const cmd::Outcome o = cmd::run([&d](const cmd::Answers&) { return masterdata::quickAddGoods(d); });
    if (!o.isDone()) return;
    curGoodsSn = o.message;
    accept();
}

}  // namespace jxc
