#pragma once
// What every line editor shows of its goods item above its boxes: code, name, specification,
// unit, maker, colour, stock and note, as read-only value labels filled from the goods row. A kind
// lays them out its own way (two pairs a row in a box, or one a row on its field grid) with its own
// captions; the labels, their reading and the colour switch are one.

#include <QString>

class QBoxLayout;
class QLabel;
class QWidget;

namespace jxc::ui {
class FieldGrid;
}

namespace jxc::docframe {

struct GoodsFacts {
    QLabel *gsn = nullptr, *gname = nullptr, *ggname = nullptr, *dwname = nullptr, *gsccs = nullptr,
           *colorname = nullptr, *gkc = nullptr, *gbz = nullptr;
    QLabel* lColor = nullptr;  // the colour's caption, shown and hidden with the colour
};

// How a kind captions its facts: the unit, colour and note captions (code, name, specification,
// maker and stock read alike everywhere) and whether the colour stands before the maker.
struct GoodsFactsStyle {
    QString unit;
    QString colour;
    QString note;
    bool colourFirst = false;
};
inline const GoodsFactsStyle kSalesFacts{QStringLiteral("单        位："), QStringLiteral("颜        色："),
                                         QStringLiteral("备        注："), false};
inline const GoodsFactsStyle kPurchaseFacts{QStringLiteral("单位："), QStringLiteral("颜色："), QStringLiteral("备注："), true};
inline const GoodsFactsStyle kStockDocFacts{QStringLiteral("单　　位："), QStringLiteral("颜　　色："),
                                            QStringLiteral("备　　注："), false};

// The facts two pairs a row in a box added to `lay`; a long name or note wraps inside its column
// and never widens the editor.
GoodsFacts addGoodsFactsBox(QWidget* parent, QBoxLayout* lay, const GoodsFactsStyle& style);
// The facts one a row on `grid`, each value at least 220 wide.
GoodsFacts addGoodsFactsRows(ui::FieldGrid* grid, QWidget* owner, const GoodsFactsStyle& style);

// Fills the labels from the goods row of `goods` (all blank for a goods not found) and shows the
// colour with its caption only where colours are on (cs_ys). Returns the stock shown, as a number
// (0 for a goods not found).
double showGoodsFacts(const GoodsFacts& f, const QString& goods);

}  // namespace jxc::docframe
