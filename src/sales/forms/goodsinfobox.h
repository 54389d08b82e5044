#pragma once
// What the sales line editors (sale, gift, customer return) share: their frame (the goods' facts
// at the top in the sales captions, the kind's boxes, the goods' earlier sales below and the
// buttons), the price box with its level button, and the run of an editor on a sale.

#include "docframe/forms/lineeditor.h"
#include "docframe/forms/goodsfacts.h"
#include "platform/ui/form.h"
#include "sales/salesline.h"

#include <QDialog>

#include <functional>

class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QToolButton;
class QVBoxLayout;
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
class ButtonRow;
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

// The frame of a sales line editor: the goods' facts on top, the kind's boxes below them as
// caption-box pairs on `inputGrid`, the goods' earlier sales (`history_`, read by the kind) under
// the boxes and the buttons at the bottom. Enter walks the boxes, F5 confirms, Esc leaves.
class SaleLineEditor : public ui::Form, public docframe::GoodsFacts {
    Q_OBJECT
public:
    virtual void btnOKClick() = 0;
    void FormClose() override;

    QPushButton *btnOK = nullptr, *btnCancel = nullptr;
    grid::DBGrid* cxGridView = nullptr;

protected:
    SaleLineEditor(const QString& caption, int width, int height);
    // `caption` at (row, col) of the boxes' grid with its box (or the row of controls `box`, whose
    // caption's buddy is `buddy`) beside it over `span` columns. Returns the caption.
    QLabel* place(const QString& caption, QWidget* box, int row, int col, int span = 1);
    QLabel* place(const QString& caption, QLayout* box, QWidget* buddy, int row, int col, int span = 1);
    // Lays the boxes, the history and the buttons out once the kind has made its boxes; `before`
    // adds the kind's buttons in front of 确定(F5).
    void finishLayout(const std::function<QList<QPushButton*>(ui::ButtonRow*)>& before = {});

    QGroupBox* input = nullptr;
    QGridLayout* inputGrid = nullptr;
    db::Query* history_ = nullptr;

private:
    QVBoxLayout* lay_ = nullptr;
};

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
