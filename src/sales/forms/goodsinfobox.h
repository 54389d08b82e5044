#pragma once
// The goods' facts at the top of the sales line editors (sale, gift, customer return): code,
// name, specification, unit, maker, colour, stock and note, read-only, two pairs a row.

class QBoxLayout;
class QLabel;
class QWidget;

namespace jxc {

struct GoodsInfoLabels {
    QLabel *gsn, *gname, *ggname, *dwname, *gsccs, *colorname, *gkc, *gbz;
    QLabel* lColor;  // the colour's caption, hidden with the colour
};

// Adds the box to `lay` and returns its value labels.
GoodsInfoLabels addGoodsInfoBox(QWidget* parent, QBoxLayout* lay);

}  // namespace jxc
