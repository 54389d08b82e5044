#include "sales/forms/goodsinfobox.h"

#include "core/forms/gridformat.h"
#include "core/settings.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/form.h"

#include <QApplication>
#include <QBoxLayout>
#include <QToolButton>

namespace jxc {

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
