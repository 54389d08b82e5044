#include "sales/forms/goodsinfobox.h"

#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/form.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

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

}  // namespace jxc
