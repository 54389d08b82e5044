/*
 * Supplies the parts that the sales line editors are put together from. SaleLineEditor's
 * constructor puts the goods' facts on top and prepares an empty grid of boxes; the derived editor
 * fills it through place() and then calls finishLayout(), which adds boxes, history and buttons
 * below. The history grid shows whatever history_ holds, and that query is closed with the form.
 */
#include "sales/forms/goodsinfobox.h"

#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/settings.h"
#include "platform/db/query.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace jxc {

// The group `input` is created here but joins lay_ only in finishLayout(), so the derived class
// can fill it first.
SaleLineEditor::SaleLineEditor(const QString& caption, int width, int height)
{
    setWindowTitle(caption);
    resize(width, height);
    history_ = new db::Query(&currentDb(), QStringLiteral("Q_XsLs"), this);
    lay_ = new QVBoxLayout(this);
    // Copies the returned facts into the GoodsFacts base, so the editor reaches those controls as
    // its own members.
    static_cast<docframe::GoodsFacts&>(*this) = docframe::addGoodsFactsBox(this, lay_, docframe::kSalesFacts);
    input = new QGroupBox(this);
    inputGrid = new QGridLayout(input);
}

// The box stands one column right of its caption: row 2, col 0, span 3 puts the caption in column
// 0 and the box over columns 1 to 3.
QLabel* SaleLineEditor::place(const QString& caption, QWidget* box, int row, int col, int span)
{
    auto* label = new QLabel(caption, input);
    label->setBuddy(box);
    inputGrid->addWidget(label, row, col);
    inputGrid->addWidget(box, row, col + 1, 1, span);
    return label;
}

// A layout cannot be a label's buddy, so the caller names the widget that takes it.
QLabel* SaleLineEditor::place(const QString& caption, QLayout* box, QWidget* buddy, int row, int col, int span)
{
    auto* label = new QLabel(caption, input);
    label->setBuddy(buddy);
    inputGrid->addWidget(label, row, col);
    inputGrid->addLayout(box, row, col + 1, 1, span);
    return label;
}

void SaleLineEditor::finishLayout(const std::function<QList<QPushButton*>(ui::ButtonRow*)>& before)
{
    // Columns 1 and 3 take the spare width: the box columns when captions stand in 0 and 2.
    inputGrid->setColumnStretch(1, 1);
    inputGrid->setColumnStretch(3, 1);
    lay_->addWidget(input);
    cxGridView = addSalesHistoryGrid(this, lay_, history_);
    const docframe::EditorButtons b = docframe::addEditorButtons(this, lay_, [this] { btnOKClick(); }, before);
    btnOK = b.ok;
    btnCancel = b.exit;
}

void SaleLineEditor::FormClose() { history_->close(); }

PriceLevelRow addPriceLevelRow(QWidget* parent)
{
    PriceLevelRow r{};
    r.price = new grid::CurrencyEdit(parent);
    r.price->setObjectName(QStringLiteral("tgsj"));
    r.levels = new QToolButton(parent);
    r.levels->setText(QStringLiteral("…"));
    r.levels->setToolTip(QStringLiteral("商品售价选择"));
    r.row = new QHBoxLayout;
    r.row->addWidget(r.price, 1);
    r.row->addWidget(r.levels);
    return r;
}

// True ends the key's handling here; false lets Enter go on to the editor's own walk.
void bindLevelButtonKeys(ui::Form* form, const PriceLevelRow& r, std::function<void()> open)
{
    form->keys().when(QKeyCombination(Qt::Key_Return), [r, open = std::move(open)] {
        QWidget* f = QApplication::focusWidget();
        if (f == r.levels) {
            open();
            return true;
        }
        // From the price the walk goes on from the button, so it passes the button by.
        if (f == r.price) r.levels->setFocus(Qt::TabFocusReason);
        return false;
    });
}

grid::DBGrid* addSalesHistoryGrid(QWidget* parent, QBoxLayout* lay, db::Query* history)
{
    auto* g = new grid::DBGrid(parent);
    g->setQuery(history);
    g->setAutoColumnWidth(true);
    g->setFooterVisible(true);
    g->addColumn(QStringLiteral("ls_xsrq"), QStringLiteral("销售日期"), 90);
    g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120);
    g->addColumn(QStringLiteral("ls_dj"), QStringLiteral("销售单价"), 80);
    g->addColumn(QStringLiteral("ls_sl"), QStringLiteral("数量"), 60)->setSummary(grid::SummaryKind::Sum);
    g->addColumn(QStringLiteral("ls_zje"), QStringLiteral("总金额"), 80);
    for (const char* f : {"ls_dj", "ls_sl", "ls_zje"}) g->column(QString::fromLatin1(f))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lay->addWidget(g, 1);
    return g;
}

// Kept apart from building the grid, so an editor can apply the current rights and formats each
// time it shows.
void showSalesHistoryColumns(grid::DBGrid* g)
{
    for (const char* money : {"ls_dj", "ls_zje"}) {
        grid::Column* c = g->column(QString::fromLatin1(money));
        setMoneyColumnFormat(c);
        c->setVisible(showSalePrice);
    }
    setQtyColumnFormat(g->column(QStringLiteral("ls_sl")));
    setQtySummaryFormat(g->column(QStringLiteral("ls_sl")));
}

}  // namespace jxc
