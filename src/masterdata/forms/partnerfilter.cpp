/*
 * Builds a floating grid of partners under a text box, narrows it as the user types, and hands the
 * chosen row back to the window. Rows are read from the database by one select and then filtered
 * in the grid, so a keystroke on an open panel runs no SQL. Every choice, by row or by check box,
 * ends in take(), which stores the code, fills the box and runs the window's callback. The flag
 * filled_ records that the rows are loaded, and the presence of list_.current decides whether they
 * are reused between openings.
 */
#include "masterdata/forms/partnerfilter.h"

#include "core/dbo.h"
#include "core/forms/floatpanel.h"
#include "platform/db/query.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace jxc {

PartnerFilterPanel::PartnerFilterPanel(QWidget* host, QLineEdit* field, PartnerFilterList list, PartnerFilterTexts texts,
                                       std::function<void()> query)
    : QFrame(host), field_(field), list_(std::move(list)), texts_(std::move(texts)), query_(std::move(query))
{
    styleFloatPanel(this);
    rows_ = new db::Query(&currentDb(), QStringLiteral("Q_PartnerFilter"), this);
    auto* lay = new QVBoxLayout(this);
    auto* top = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    chkAll = top->add(new QCheckBox(texts_.allCaption, this));
    chkCurrent = top->add(new QCheckBox(texts_.currentCaption, this));
    // The report windows have no texts that stand for "no filter": an empty box is that.
    chkAll->setVisible(!texts_.all.isEmpty());
    // The boxes are hidden, not left out, so the other methods can untick them without a null
    // check.
    chkCurrent->setVisible(!texts_.current.isEmpty());
    top->stretch();
    btnOK = top->add(QStringLiteral("确定(F5)"), this, &PartnerFilterPanel::ok);
    btnExit = top->add(QStringLiteral("退出(Esc)"), this, &PartnerFilterPanel::exit);
    // ClickFocus keeps these controls out of the Tab order, so Tab from the box goes past them,
    // while a click still moves the focus inside the panel, which fieldLeft() accepts.
    for (QWidget* w : std::initializer_list<QWidget*>{chkAll, chkCurrent, btnOK, btnExit}) w->setFocusPolicy(Qt::ClickFocus);
    btnOK->setAutoDefault(false);
    btnExit->setAutoDefault(false);
    lay->addLayout(top);
    grid = new grid::DBGrid(this);
    grid->setQuery(rows_);
    grid->setAutoColumnWidth(true);
    const QString& x = list_.prefix;
    grid->addColumn(x + QStringLiteral("sn"), QStringLiteral("编号"), 70);
    grid->addColumn(x + QStringLiteral("name"), texts_.nameCaption, 180);
    grid->addColumn(x + QStringLiteral("lxr"), QStringLiteral("联系人"), 70);
    grid->addColumn(x + QStringLiteral("tele"), QStringLiteral("联系电话"), 100);
    grid->addColumn(x + QStringLiteral("address"), QStringLiteral("联系地址"), 160);
    if (list_.codeAndNameOnly)
        for (const char* f : {"lxr", "tele", "address"}) grid->column(x + QString::fromLatin1(f))->setVisible(false);
    lay->addWidget(grid, 1);
    hide();
    ui::wire(grid, &grid::DBGrid::cellDoubleClicked, this, &PartnerFilterPanel::ok);
    // clicked fires for the user's clicks only, so the setChecked(false) calls in fieldEdited()
    // and showAll() do not run a query. Unticking does nothing.
    ui::wire(chkAll, &QCheckBox::clicked, this, [this](bool on) {
        if (on) take(QString(), texts_.all);
    });
    ui::wire(chkCurrent, &QCheckBox::clicked, this, [this](bool on) {
        if (on) take(QString(), texts_.current);
    });
}

// Without departments, table jxc_ghsxx with the condition coalesce(ghs_forbid,0)=0 gives "select *
// from jxc_ghsxx where coalesce(ghs_forbid,0)=0 order by id".
QString PartnerFilterPanel::listSql() const
{
    const QString where = list_.where.isEmpty() ? QString() : QStringLiteral(" where ") + list_.where;
    if (!list_.departments) return QStringLiteral("select * from %1%2 order by id").arg(list_.table, where);
    // A department stands under "d" + its code; `||` joins texts on both engines, where `+`
    // would add numbers on SQLite and turn the department into a supplier-like code.
    const QString& x = list_.prefix;
    // Both halves of the union must list the same columns in the same order. A department with
    // code 01 comes out as d01, and the empty texts fill the columns it has no value for.
    return QStringLiteral("select %1sn,%1name,%1tele,%1address,%1lxr,%1jm from %2%3 union "
                          "select 'd' || de_sn as %1sn,de_name as %1name,'' as %1tele,'' as %1address,"
                          "'' as %1lxr,'' as %1jm from jxc_dept order by %1sn")
        .arg(x, list_.table, where);
}

void PartnerFilterPanel::fill()
{
    // The connection is set again on each fill, so the rows come from the database that is current
    // now, not the one at construction.
    rows_->setConnection(&currentDb());
    rows_->open(listSql());
    filled_ = true;
}

void PartnerFilterPanel::reload()
{
    hide();
    fill();
    grid->setFilter(grid::Filter());
}

// Clearing filled_ makes the next opening read the rows again, which the closed query needs.
void PartnerFilterPanel::closeList()
{
    hide();
    rows_->close();
    filled_ = false;
}

void PartnerFilterPanel::place()
{
    // The width follows the host up to a limit: a host 600 wide gives 580, one 1000 wide gives
    // 720.
    placeFloatPanel(this, field_, std::min(parentWidget()->width() - 20, 720), 80, 120, 300);
}

void PartnerFilterPanel::filter(const QString& text)
{
    // A box still showing one of the no-filter texts must not be searched for literally, or the
    // list would come up empty; it becomes an empty key.
    const QString t = text.trimmed();
    const bool anyText = !texts_.all.isEmpty() && (t == texts_.all || t == texts_.current);
    const QString key = anyText ? QString() : t;
    const QStringList suffixes = list_.filterFields.isEmpty()
                                     ? QStringList{QStringLiteral("name"), QStringLiteral("jm"), QStringLiteral("sn"),
                                                   QStringLiteral("tele"), QStringLiteral("address")}
                                     : list_.filterFields;
    QStringList fields;
    for (const QString& s : suffixes) fields << list_.prefix + s;
    grid->setFilter(grid::Filter::containsAny(fields, key));
    // The first match gets the focus so that ok() has a row to take without an arrow key being
    // pressed.
    if (grid->rowCount() > 0) grid->setFocusedRow(0);
}

void PartnerFilterPanel::fieldEdited()
{
    chkAll->setChecked(false);
    chkCurrent->setChecked(false);
    if (!isVisible()) {
        // The document tabs read the list afresh each time it opens; the report windows read it
        // once per activation.
        if (!list_.current || !filled_) fill();
        show();
    }
    place();
    filter(field_->text());
}

void PartnerFilterPanel::showAll()
{
    chkAll->setChecked(false);
    chkCurrent->setChecked(false);
    if (!list_.current || !filled_) fill();
    filter(QString());
    show();
    place();
    field_->setFocus();
}

// The code and the text are set before query_() runs, so the window's query sees the new choice.
// The check boxes pass an empty code, which clears the one kept from an earlier row.
void PartnerFilterPanel::take(const QString& code, const QString& text)
{
    if (list_.current) *list_.current = code;
    field_->setText(text);
    hide();
    field_->setFocus();
    query_();
}

void PartnerFilterPanel::ok()
{
    const int row = grid->focusedRow();
    // With no row to take, the panel stays open and no query runs.
    if (row < 0 || grid->rowCount() == 0) return;
    const QString& x = list_.prefix;
    take(grid->value(row, x + QStringLiteral("sn")).toString(), grid->value(row, x + QStringLiteral("name")).toString());
}

// Leaves the box's text and the stored code as they are and runs no query.
void PartnerFilterPanel::exit()
{
    hide();
    field_->setFocus();
}

void PartnerFilterPanel::fieldLeft(const QFocusEvent* e)
{
    // Other reasons, such as switching to another application or opening a popup menu, leave the
    // panel open. Qt has already moved the focus when the focus-out event arrives, so
    // focusWidget() is the receiving control.
    const Qt::FocusReason r = e->reason();
    if (!shown() || (r != Qt::TabFocusReason && r != Qt::BacktabFocusReason && r != Qt::MouseFocusReason)) return;
    QWidget* to = QApplication::focusWidget();
    if (!to || !isAncestorOf(to)) hide();
}

void PartnerFilterPanel::moveRow(int delta)
{
    const int n = grid->rowCount();
    // An empty grid must return here, since std::clamp needs its upper bound not to be below the
    // lower one. With 5 rows, Down on row 4 stays on 4 and Up on row 0 stays on 0.
    if (n == 0) return;
    grid->setFocusedRow(std::clamp(grid->focusedRow() + delta, 0, n - 1));
}

}  // namespace jxc
