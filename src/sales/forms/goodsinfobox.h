#pragma once
// What the sales line editors (sale, gift, customer return) share besides the goods' facts at the
// top (docframe/forms/goodsfacts.h, in the sales captions): the price box with its level button,
// and the goods' earlier sales below.

#include "docframe/forms/editorhandover.h"
#include "sales/salesline.h"

#include <QDialog>

#include <functional>

class QBoxLayout;
class QHBoxLayout;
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
// The history's formats of the day and its prices and amounts shown only to who may see sale prices.
void showSalesHistoryColumns(grid::DBGrid* g);

// Shows a sale's line editor (the sale's or the gift's) in `mode` for `goods` on `sale`, `rowId`
// the row it changes; returns whether it wrote.
template <class Editor>
bool runSaleLineEditor(const QString& mode, const QString& goods, const sales::SaleContext& sale, qint64 rowId)
{
    const docframe::EditorHandover handover(mode, goods);
    Editor e;
    e.sale = sale;
    e.rowId = rowId;
    e.FormCreate();
    return e.showModal() == QDialog::Accepted;
}

}  // namespace jxc
