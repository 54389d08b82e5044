#pragma once
// What the sales line editors (sale, gift, customer return) share: the goods' facts at the top
// (code, name, specification, unit, maker, colour, stock and note, read-only, two pairs a row), the
// price box with its level button, and the goods' earlier sales below.

#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace jxc {
namespace db {
class Query;
}
namespace grid {
class CurrencyEdit;
class DBGrid;
}  // namespace grid
namespace ui {
class Form;
}

struct GoodsInfoLabels {
    QLabel *gsn, *gname, *ggname, *dwname, *gsccs, *colorname, *gkc, *gbz;
    QLabel* lColor;  // the colour's caption, hidden with the colour
};

// Adds the box to `lay` and returns its value labels.
GoodsInfoLabels addGoodsInfoBox(QWidget* parent, QBoxLayout* lay);

// The price box with the level button "…" beside it, in one row for the editor's grid.
struct PriceLevelRow {
    grid::CurrencyEdit* price;
    QToolButton* levels;
    QHBoxLayout* row;
};
PriceLevelRow addPriceLevelRow(QWidget* parent);
// Tab reaches the level button and Enter there runs `open`; Enter's walk from the price passes it
// by. The editor's Enter walk (enterMovesFocus) goes on from the button.
void bindLevelButtonKeys(ui::Form* form, const PriceLevelRow& r, std::function<void()> open);

// The goods' earlier sales over `history` (date, number, price, quantity with its sum, amount),
// added to `lay` with the room left.
grid::DBGrid* addSalesHistoryGrid(QWidget* parent, QBoxLayout* lay, db::Query* history);

}  // namespace jxc
