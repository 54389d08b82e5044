#pragma once
// ReturnWindow: the document window of a return (to a supplier, from a customer) on the frame.
// Its entry has no barcode box and no in-grid edits; under the lines stand the amount due, a
// label (the return's lines' sum), and the amount paid back, the rest always booked to the
// partner's account ("余款记入应付帐款"). Its activation may take a whole document handed over
// by another window (toThDjh); the pending and query tabs are the frame's return tabs. The
// window adds its partner side, the totals' rule, the print of the return on screen and the
// copy of a handed-over document.

#include "docframe/documentcopy.h"
#include "docframe/forms/docwindow.h"
#include "docframe/forms/returntabs.h"

#include <functional>

class QLabel;

namespace jxc::grid {
class CurrencyEdit;
}
namespace jxc::report {
class Report;
}

namespace jxc::docframe {

class QuerySource;

// The window values both returns share: goods through "添加商品(F2)" (right 3) and the entry's
// popup, no barcode box, the date not kept from the previous document, the query tab for
// everyone, the partner needed before goods and fixed while lines exist, no order box. The
// window adds its class name, caption, tab captions and date label.
DocWindowSpec returnWindowSpec(const ReturnSide& side, PartnerSpec partner);

class ReturnWindow : public DocWindow {
    Q_OBJECT
public:
    ReturnWindow(DocWindowSpec spec, DocumentService& service, ReturnSide side);

    void FormActivate() override;
    bool FormCloseQuery() override;

    // The return on screen, its variables from the window's fields (not saved yet).
    virtual bool setPrinPara(report::Report& report, const QString& number) = 0;

    QLabel* lYf = nullptr;
    QLabel* lSf = nullptr;
    QLabel* lJsfs = nullptr;

protected:
    // Builds the window with its pending tab (made once the tabs exist) and its query tab.
    void buildReturn(const std::function<PendingTab*()>& pending, QueryTabSpec query, const QuerySource& source);
    // The document handed over in toThDjh (already cleared), copied into the entry.
    virtual void takeHandedOver(const QString& number) = 0;
    // The entry takes a whole document that `copy` copies under the entry's number (which it may
    // draw again); a failed copy is shown and leaves the reset entry as it is. The copy's partner,
    // note and lines stand on screen, with its sum due and its paid amount whatever the settings
    // would propose.
    void takeCopy(const std::function<cmd::Outcome(QString& number, DocumentCopy* copy)>& copy);

    void addGridColumns() override;
    void addBottomFields(QHBoxLayout* row) override;
    void resetEntry() override;
    void applyColumnRules() override;
    void fillSaveInput(SaveInput& in) const override;
    void printEntry(bool preview) override;

    // The amount due shown and the one it stands for; the amount paid back as typed.
    void showDue(double amount);
    double shownDue() const;
    double paid() const;
    QLabel* dueLabel() const { return due_; }
    grid::CurrencyEdit* paidEdit() const { return paid_; }
    const ReturnSide& side() const { return side_; }

private:
    ReturnSide side_;
    QLabel* due_ = nullptr;
    grid::CurrencyEdit* paid_ = nullptr;
};

}  // namespace jxc::docframe
