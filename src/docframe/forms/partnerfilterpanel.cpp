/*
 * Shows a floating partner list below whichever field is handed in and reports the choice through
 * the chosen signal. The panel remembers the field from the last fieldEdited or showUnfiltered
 * call, and placing, hiding and taking a text all work on that one. Rows are read by openList and
 * then narrowed by filter without a new query. A button, a double click or a ticked box ends in
 * takeText, which writes the field, hides the panel and emits chosen last.
 */
#include "docframe/forms/partnerfilterpanel.h"

#include "core/dbo.h"
#include "platform/db/query.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc::docframe {

PartnerFilterPanel::PartnerFilterPanel(const PartnerSpec& partner, PartnerFilterTexts texts, QWidget* parent)
    : QFrame(parent), partner_(partner), texts_(std::move(texts))
{
    setObjectName(QStringLiteral("RzPanel_Ghs2"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setProperty("floatPanel", true);
    list_ = new db::Query(&currentDb(), QStringLiteral("Q_PartnerFilter"), this);
    auto* lay = new QVBoxLayout(this);
    auto* top = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    chkGhsAll = top->add(new QCheckBox(texts_.allCheck, this));
    chkGhsCurr = top->add(new QCheckBox(texts_.currentCheck, this));
    top->stretch();
    btnOK2 = top->add(QStringLiteral("确定(F5)"), this, &PartnerFilterPanel::btnOK2Click);
    btnExit2 = top->add(QStringLiteral("退出(Esc)"), this, &PartnerFilterPanel::hidePanel);
    // The buttons take the focus by mouse but not by Tab, and do not act as automatic defaults for
    // Enter.
    for (QPushButton* b : {btnOK2, btnExit2}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::ClickFocus);
    }
    lay->addLayout(top);
    cxGrid4View = new grid::DBGrid(this);
    cxGrid4View->setQuery(list_);
    cxGrid4View->setAutoColumnWidth(true);
    cxGrid4View->setFooterVisible(true);
    // Code, name, contact, phone, address: the first five columns of the partner list.
    for (int i = 0; i < partner_.columns.size() && i < 5; ++i) {
        const PartnerSpec::Column& c = partner_.columns[i];
        grid::Column* col = cxGrid4View->addColumn(c.field, c.caption, c.width);
        // The count sits under the first column; the caption given here is its text before a list
        // is loaded.
        if (i == 0) col->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    }
    // filter() searches this field as well, though the operator does not see the column.
    cxGrid4View->addColumn(partner_.prefix + QStringLiteral("jm"))->setVisible(false);
    lay->addWidget(cxGrid4View, 1);
    hide();

    ui::wire(cxGrid4View, &grid::DBGrid::cellDoubleClicked, this, [this] { btnOK2Click(); });
    // Reacts to the operator's click when it ticks the box. The unticking done by setChecked
    // elsewhere does not emit clicked, so it cannot choose a text.
    ui::wire(chkGhsAll, &QCheckBox::clicked, this, [this](bool on) {
        if (on) takeText(texts_.allText);
    });
    ui::wire(chkGhsCurr, &QCheckBox::clicked, this, [this](bool on) {
        if (on) takeText(texts_.currentText);
    });
}

PartnerFilterPanel::~PartnerFilterPanel() = default;

// Spaces around the text do not count: a field holding only blanks filters nothing, just like an
// empty one.
bool PartnerFilterPanel::filtersNothing(const QString& text) const
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == texts_.allText || t == texts_.currentText;
}

void PartnerFilterPanel::openList()
{
    list_->setConnection(&currentDb());
    // The partner's condition is stored without the word "where", which is added here when there
    // is a condition.
    list_->open(QStringLiteral("select * from %1%2 order by id")
                    .arg(partner_.table, partner_.where.isEmpty() ? QString() : QStringLiteral(" where ") + partner_.where));
}

void PartnerFilterPanel::filter(const QString& text)
{
    const QString& x = partner_.prefix;
    const QString key = filtersNothing(text) ? QString() : text.trimmed();
    cxGrid4View->setFilter(grid::Filter::containsAny(
        {x + QStringLiteral("name"), x + QStringLiteral("jm"), x + QStringLiteral("sn"), x + QStringLiteral("tele"),
         x + QStringLiteral("address")},
        key));
    // Puts the first remaining row in focus, so that confirming right after typing takes the top
    // match.
    if (cxGrid4View->rowCount() > 0) cxGrid4View->setFocusedRow(0);
}

void PartnerFilterPanel::place()
{
    QWidget* host = parentWidget();
    // Until a field has been handed in there is nothing to place the panel under.
    if (!host || !field_) return;
    const QPoint below = field_->mapTo(host, QPoint(0, field_->height() + 2));
    const int w = std::min(host->width() - 8, 700);
    const int h = std::min(host->height() - below.y() - 4, 280);
    // A host 800 wide gives a width of 700. A field at x 300 asks for 240, but the limit is 800 -
    // 700 - 4 = 96, so the panel starts there. The inner max keeps the bounds of clamp in order in
    // a narrow host.
    const int x = std::clamp(below.x() - 60, 4, std::max(4, host->width() - w - 4));
    // Little room below the field does not shrink the panel under 140: a height of 96 is raised to
    // 140.
    setGeometry(x, below.y(), w, std::max(h, 140));
    raise();
}

void PartnerFilterPanel::fieldEdited(QLineEdit* field)
{
    // The field is remembered first because place() measures from it and takeText() later writes
    // into it.
    field_ = field;
    chkGhsAll->setChecked(false);
    chkGhsCurr->setChecked(false);
    if (!isVisible()) {
        openList();
        show();
    }
    place();
    filter(field->text());
}

void PartnerFilterPanel::showUnfiltered(QLineEdit* field)
{
    field_ = field;
    chkGhsAll->setChecked(false);
    chkGhsCurr->setChecked(false);
    // Reads the list again even if the panel is already showing, unlike typing, which reuses the
    // loaded rows.
    openList();
    filter(QString());
    show();
    place();
    field->setFocus();
}

void PartnerFilterPanel::hidePanel()
{
    hide();
    if (field_) field_->setFocus();
}

void PartnerFilterPanel::btnOK2Click()
{
    const int row = cxGrid4View->focusedRow();
    if (row < 0 || cxGrid4View->rowCount() == 0) return;
    takeText(cxGrid4View->value(row, partner_.prefix + QStringLiteral("name")).toString());
}

void PartnerFilterPanel::moveRow(int delta)
{
    const int n = cxGrid4View->rowCount();
    if (n == 0) return;
    // Stops at both ends: on the last of 8 rows, 7 + 1 is held at 7, and without a focused row the
    // first one is chosen.
    cxGrid4View->setFocusedRow(std::clamp(cxGrid4View->focusedRow() + delta, 0, n - 1));
}

void PartnerFilterPanel::takeText(const QString& text)
{
    if (field_) field_->setText(text);
    hide();
    if (field_) field_->setFocus();
    // Emitted last, so the owner finds the text in the field, the panel hidden and the focus back
    // when its search starts.
    emit chosen(text);
}

}  // namespace jxc::docframe
