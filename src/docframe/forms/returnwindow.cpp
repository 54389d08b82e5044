/*
 * Runs the entry of a return: its bottom fields, the copy of a handed-over document, printing and
 * the amount passed on when saving. On activation the frame goes first, then a number left in
 * toThDjh is taken once and given to the derived window, which can fill the entry through
 * takeCopy. The amount due lives in a label and the amount paid in an edit; reset and copy write
 * both, saving reads the paid one. buildReturn has to run before the rest, as the other methods
 * use the widgets it creates.
 */
#include "docframe/forms/returnwindow.h"

#include "core/datamodule.h"
#include "core/forms/gridformat.h"
#include "core/forms/searchkey.h"
#include "core/handover.h"
#include "core/settings.h"
#include "docframe/forms/settlementfields.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/ui/keymap.h"
#include "posting/forms/viewdocument.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jxc::docframe {

// The partner flags are set after the caller's PartnerSpec is moved in; set earlier, they would be
// overwritten by it. Whatever the caller put in those three is replaced.
DocWindowSpec returnWindowSpec(const ReturnSide& side, PartnerSpec partner)
{
    DocWindowSpec s;
    s.addOldCaption = QStringLiteral("添加商品(F2)");
    s.rightColumn = side.rightColumn;
    s.addRight = 3;
    s.queryRight = 0;
    s.keepDateSetting = false;
    s.barcodePanel = false;
    s.entryPopup = {QStringLiteral("增加商品(&V)"), QStringLiteral("修改商品(&W)"), QStringLiteral("删除商品(&X)")};
    s.partner = std::move(partner);
    s.partner.neededBeforeGoods = true;
    s.partner.lockedWhileLines = true;
    s.partner.orderBox = false;
    return s;
}

ReturnWindow::ReturnWindow(DocWindowSpec spec, DocumentService& service, ReturnSide side)
    : DocWindow(std::move(spec), service), side_(std::move(side))
{
}

// build() comes first because the steps after it need its results: the factory needs the tabs, and
// the note field must exist before its signs are restricted.
void ReturnWindow::buildReturn(const std::function<PendingTab*()>& pending, QueryTabSpec query, const QuerySource& source)
{
    build();
    setPendingTab(pending());
    setQueryTab(std::move(query), source);
    // The note takes no sign the searches refuse.
    refuseSearchSigns(tnote);
    // F5 saves the entry from whichever tab shows: neither list tab has a panel to take a row from.
    pendingKeys().on(Qt::Key_F5, [this] { btnOKClick(); });
    queryKeys().on(Qt::Key_F5, [this] { btnOKClick(); });
}

// Works on a copy of the entry's number, which copyInto may replace. Unless the outcome is done,
// it returns before the window is touched, so number, partner and lines change together or not at
// all.
void ReturnWindow::takeCopy(const std::function<cmd::Outcome(QString& number, DocumentCopy* copy)>& copyInto)
{
    QString n = number();
    DocumentCopy copy;
    cmd::Outcome o;
    ui::guarded([&] { o = copyInto(n, &copy); });
    if (!o.isDone()) return;
    setNumber(n);
    tPartner->setText(copy.partnerName);
    *spec().partner.current = copy.partnerCode;
    tnote->setText(copy.note);
    openGridViewData(n);
    updateBottomJe();
    // The due and paid amounts are set after updateBottomJe, so that the copied document's own
    // figures are the ones left standing.
    showDue(copy.payable);
    paid_->setValue(copy.paid);
}

// The columns added last are hidden but stay in the grid under their field names.
void ReturnWindow::addGridColumns()
{
    addGoodsColumns(QStringLiteral("th_"), false);
    cxGridView->addColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 100);
    for (const char* hidden : {"id", "g_jm", "g_sccs", "g_kc", "g_bz", "gl_djh", "a_name", "g_xlh"})
        cxGridView->addColumn(QString::fromLatin1(hidden))->setVisible(false);
}

// The widgets are children of the entry tab, which deletes them. The due label can be selected for
// copying but not typed in, and Tab leads from the note to the paid amount.
void ReturnWindow::addBottomFields(QHBoxLayout* row)
{
    QWidget* owner = cxTab1;
    lYf = new QLabel(side_.payableCaption + QStringLiteral("："), owner);
    due_ = new QLabel(owner);
    if (!side_.dueName.isEmpty()) due_->setObjectName(side_.dueName);
    due_->setMinimumWidth(100);
    due_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    due_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = due_->font();
    bold.setBold(true);
    due_->setFont(bold);
    lSf = new QLabel(side_.paidCaption + QStringLiteral("："), owner);
    paid_ = new grid::CurrencyEdit(owner);
    if (!side_.paidName.isEmpty()) paid_->setObjectName(side_.paidName);
    paid_->setMaximumWidth(110);
    lSf->setBuddy(paid_);
    lJsfs = new QLabel(QStringLiteral("余款记入应付帐款"), owner);
    for (QWidget* w : std::initializer_list<QWidget*>{lYf, due_, lSf, paid_, lJsfs}) row->addWidget(w);
    setTabOrder(tnote, paid_);
}

// Checking the radio directly, rather than calling setView, changes the choice without the query
// that setView runs.
void ReturnWindow::resetEntry()
{
    queryTab->resetPeriod();
    // The document view is the one chosen at each activation; it is queried when the tab shows.
    if (queryTab->view() != QueryView::Documents) queryTab->radios[0]->setChecked(true);
    showDue(0);
    paid_->setValue(0);
}

void ReturnWindow::applyColumnRules()
{
    const bool amounts = !side_.amountsShown || side_.amountsShown();
    applyGoodsColumnRules(QStringLiteral("th_"), amounts);
    setMoneyEditFormat(paid_);
    // The label lJsfs is not in this list, so the booking text stays visible when the amounts are
    // hidden. Hiding does not clear paid_, whose value still goes into the save.
    for (QWidget* w : std::initializer_list<QWidget*>{lYf, due_, lSf, paid_}) w->setVisible(amounts);
}

// Keeps the number itself in a property beside the formatted text, so shownDue need not parse a
// text that may be rounded. Before the first call the property is unset and reads as 0.
void ReturnWindow::showDue(double amount)
{
    due_->setText(moneyText(amount));
    due_->setProperty("amount", amount);
}

double ReturnWindow::shownDue() const { return due_->property("amount").toDouble(); }

double ReturnWindow::paid() const { return typedAmount(paid_); }

void ReturnWindow::fillSaveInput(SaveInput& in) const { in.paid = paid(); }

void ReturnWindow::FormActivate()
{
    // Read before the frame's activation, which may change the flag. A kept entry, such as one
    // returning from its print, is not overwritten, and a number waiting in toThDjh stays there.
    const bool kept = keepOnActivate == QLatin1String("1");
    DocWindow::FormActivate();
    if (kept) return;
    const QString handed = toThDjh;
    // Used once, whether or not the document can still be read.
    toThDjh.clear();
    if (!handed.isEmpty()) takeHandedOver(handed);
}

// A number not yet taken is dropped before the frame decides on closing, so it cannot reach a
// later activation.
bool ReturnWindow::FormCloseQuery()
{
    toThDjh.clear();
    return DocWindow::FormCloseQuery();
}

// Without lines nothing is printed. The report's variables come from setPrinPara of the derived
// window, under the entry's current number, and the buttons are set again afterwards.
void ReturnWindow::printEntry(bool preview)
{
    if (!hasLines()) return;
    // The entry stays on screen however the print window comes back.
    printOnScreen(keepOnActivate, preview, [&](report::Report& r) { return setPrinPara(r, number()); });
    setButtons();
}

}  // namespace jxc::docframe
