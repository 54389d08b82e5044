#include "sales/forms/goodsinfobox.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace jxc {

GoodsInfoLabels addGoodsInfoBox(QWidget* parent, QBoxLayout* lay)
{
    auto* info = new QGroupBox(parent);
    auto* ig = new QGridLayout(info);
    auto label = [&](const QString& caption, int row, int col, QLabel** captionOut = nullptr) {
        auto* c = new QLabel(caption, info);
        ig->addWidget(c, row, col);
        if (captionOut) *captionOut = c;
        auto* value = new QLabel(info);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A long name or note wraps inside its column and never widens the dialog.
        value->setWordWrap(true);
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        ig->addWidget(value, row, col + 1);
        return value;
    };
    GoodsInfoLabels l{};
    l.gsn = label(QStringLiteral("商品编号："), 0, 0);
    l.gname = label(QStringLiteral("商品名称："), 0, 2);
    l.ggname = label(QStringLiteral("规格型号："), 1, 0);
    l.dwname = label(QStringLiteral("单        位："), 1, 2);
    l.gsccs = label(QStringLiteral("生产厂商："), 2, 0);
    l.colorname = label(QStringLiteral("颜        色："), 2, 2, &l.lColor);
    l.gkc = label(QStringLiteral("当前库存："), 3, 0);
    l.gbz = label(QStringLiteral("备        注："), 3, 2);
    ig->setColumnStretch(1, 1);
    ig->setColumnStretch(3, 1);
    lay->addWidget(info);
    return l;
}

}  // namespace jxc
