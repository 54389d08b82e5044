#pragma once
// TF_Cgjh_Goods_Add ("增加商品"): the reduced add-goods window of the sales gift picker. The add
// window without barcodes, price levels, extra units and barcodes, scan box or paste; the unit,
// colour and shelf lists start with their "增加新…" items; texts and the opening row are stored
// as the add window stores them (the goods engine's quickAddGoods). A save always hands the new
// code back in curGoodsSn and closes; Esc leaves it empty. Kept for the whole run, and so are the
// dialogs it opens.

#include "masterdata/forms/spxxgl_add.h"

namespace jxc {

class TF_Cgjh_Goods_Add : public TF_Spxxgl_Add {
    Q_OBJECT
public:
    TF_Cgjh_Goods_Add();
    QString className() const override { return QStringLiteral("TF_Cgjh_Goods_Add"); }

    void saveValue() override;
    void setValue() override;
    void setVisible() override;

    QPushButton* btnPhoto = nullptr;  // "点击查看或上传照片"
};

}  // namespace jxc
