/*
 * Shows a floating partner list below one fixed text field and turns a choice into that field's
 * text followed by a query. Typing goes through fieldEdited and the button through showAll; both
 * load the list when needed, place the panel and filter the loaded rows. A row or a ticked box
 * ends in take, which fills the field, hides the panel and calls the query callback. Loading has
 * to come before filtering, as the filter puts the focus on the first row that is left.
 */
#include "docframe/forms/partnerfilter.h"

#include "core/dbo.h"
#include "platform/db/query.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace jxc::docframe {

PartnerFilterPanel::PartnerFilterPanel(QWidget* tab, QLineEdit* field, const PartnerSpec& partner,
                                       PartnerFilterTexts texts, std::function<void()> query)
    : QFrame(tab), field_(field), partner_(partner), texts_(std::move(texts)), query_(std::move(query))
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setProperty("floatPanel", true);
    list_ = new db::Query(&currentDb(), QStringLiteral("Q_PartnerFilter"), this);
    auto* lay = new QVBoxLayout(this);
    auto* top = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    chkAll = top->add(new QCheckBox(texts_.allCaption, this));
    chkCurrent = top->add(new QCheckBox(texts_.currentCaption, this));
    top->stretch();
    btnOK = top->add(QStringLiteral("确定(F5)"), this, &PartnerFilterPanel::ok);
    btnExit = top->add(QStringLiteral("退出(Esc)"), this, &PartnerFilterPanel::exit);
    // Tab passes these controls by, so the keyboard stays with the field while the panel is open;
    // a mouse click still reaches them.
    for (QWidget* w : std::initializer_list<QWidget*>{chkAll, chkCurrent, btnOK, btnExit}) w->setFocusPolicy(Qt::ClickFocus);
    btnOK->setAutoDefault(false);
    btnExit->setAutoDefault(false);
    lay->addLayout(top);
    grid = new grid::DBGrid(this);
    grid->setQuery(list_);
    grid->setAutoColumnWidth(true);
    const QString& x = partner_.prefix;
    grid->addColumn(x + QStringLiteral("sn"), QStringLiteral("编号"), 70);
    grid->addColumn(x + QStringLiteral("name"), texts_.nameCaption, 180);
    grid->addColumn(x + QStringLiteral("lxr"), QStringLiteral("联系人"), 70);
    grid->addColumn(x + QStringLiteral("tele"), QStringLiteral("联系电话"), 100);
    grid->addColumn(x + QStringLiteral("address"), QStringLiteral("联系地址"), 160);
    lay->addWidget(grid, 1);
    hide();
    ui::wire(grid, &grid::DBGrid::cellDoubleClicked, this, &PartnerFilterPanel::ok);
    // clicked comes from the operator, not from setChecked, so the unticking in fieldEdited and
    // showAll does not land here and start a query.
    ui::wire(chkAll, &QCheckBox::clicked, this, [this](bool on) {
        if (on) take(texts_.all);
    });
    ui::wire(chkCurrent, &QCheckBox::clicked, this, [this](bool on) {
        if (on) take(texts_.current);
    });
}

void PartnerFilterPanel::fill()
{
    // The connection is set again before each load, so the list follows whatever currentDb()
    // returns at that moment.
    list_->setConnection(&currentDb());
    list_->open(QStringLiteral("select * from %1%2 order by id")
                    .arg(partner_.table, partner_.where.isEmpty() ? QString() : QStringLiteral(" where ") + partner_.where));
}

// Fits the panel into the tab below the field. In a tab 1000 wide the width is 720; a field at x
// 200 puts the panel at 120, and one at 500 is held at 270 so the right edge keeps its margin. The
// inner max keeps the upper bound of clamp from falling below 10 in a narrow tab.
void PartnerFilterPanel::place()
{
    QWidget* tab = parentWidget();
    const QPoint below = field_->mapTo(tab, QPoint(0, field_->height() + 2));
    const int w = std::min(tab->width() - 20, 720);
    const int x = std::clamp(below.x() - 80, 10, std::max(10, tab->width() - w - 10));
    setGeometry(x, below.y(), w, std::max(120, std::min(tab->height() - below.y() - 10, 300)));
    raise();
}

void PartnerFilterPanel::filter(const QString& text)
{
    const QString t = text.trimmed();
    // The two no-filter texts may stand in the field as ordinary text; searched for literally,
    // they would be looked up as partner names.
    const QString key = t == texts_.all || t == texts_.current ? QString() : t;
    const QString& x = partner_.prefix;
    grid->setFilter(grid::Filter::containsAny({x + QStringLiteral("name"), x + QStringLiteral("jm"), x + QStringLiteral("sn"),
                                               x + QStringLiteral("tele"), x + QStringLiteral("address")},
                                              key));
    if (grid->rowCount() > 0) grid->setFocusedRow(0);
}

// The rows are loaded when the panel goes from hidden to shown. Further typing filters what is
// already loaded, without another trip to the database.
void PartnerFilterPanel::fieldEdited()
{
    chkAll->setChecked(false);
    chkCurrent->setChecked(false);
    if (!isVisible()) {
        fill();
        show();
    }
    place();
    filter(field_->text());
}

void PartnerFilterPanel::showAll()
{
    chkAll->setChecked(false);
    chkCurrent->setChecked(false);
    fill();
    filter(QString());
    show();
    place();
    field_->setFocus();
}

// The field gets its text before the query runs, so a query that reads the field sees the choice.
void PartnerFilterPanel::take(const QString& text)
{
    field_->setText(text);
    hide();
    field_->setFocus();
    query_();
}

void PartnerFilterPanel::ok()
{
    const int row = grid->focusedRow();
    // With no row to take, the panel stays open and the field keeps its text.
    if (row < 0 || grid->rowCount() == 0) return;
    take(grid->value(row, partner_.prefix + QStringLiteral("name")).toString());
}

void PartnerFilterPanel::exit()
{
    hide();
    field_->setFocus();
}

void PartnerFilterPanel::moveRow(int delta)
{
    const int n = grid->rowCount();
    if (n == 0) return;
    // The ends hold: with 5 rows, row 4 and delta 1 give 4. With no focused row (-1), either
    // direction gives row 0.
    grid->setFocusedRow(std::clamp(grid->focusedRow() + delta, 0, n - 1));
}

}  // namespace jxc::docframe
