#pragma once
// CheckDialog "单据审核确认": the audit of one pending document with the amount actually paid, the
// settlement (or, where a kind has none, the fixed text saying where the rest goes) and the note
// as the operator confirms them. The kind audits in one transaction: the header's values and the
// posting go together or not at all. Created per use; it always closes after "审核通过(F5)",
// whatever happened.

#include "platform/app/command.h"
#include "platform/ui/form.h"
#include "posting/doctypes.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc::grid {
class CurrencyEdit;
}

namespace jxc::docframe {

class PendingTab;

class CheckDialog : public ui::Form {
    Q_OBJECT
public:
    // The selected pending document's values, as the dialog shows them (a return's positive).
    struct Document {
        QString number, partnerName, date, maker, note;
        double payable = 0;
        double paid = 0;
        int settlement = 0;
    };
    void setDocument(const Document& d) { document_ = d; }

    void FormActivate() override;
    void btnOKClick();
    // Whether the document was audited and posted by this dialog.
    bool audited() const { return audited_; }

    QLabel* gl_djh = nullptr;
    QLabel* sh_rq = nullptr;
    QLabel* sh_yfje = nullptr;
    QLabel* a_name = nullptr;
    grid::CurrencyEdit* tsfje = nullptr;
    QComboBox* comJsfs = nullptr;  // kinds with a settlement box
    QLabel* lJsfs = nullptr;       // the others: where the rest always goes
    QLineEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    struct Kind {
        posting::DocType type;
        QString partnerCaption;  // "供货商："
        QString payableCaption;  // "应付金额："
        QString paidCaption;     // "实付金额："
        // The settlement box's list ("cg"); "": no box, restText stands there instead.
        QString settlements;
        QString restText;        // "余款记入应付帐款"
        bool restCaptioned = false;  // restText stands under the caption "结算方式：" too
        int noteLength = 250;
    };
    explicit CheckDialog(const Kind& kind);
    // The partner's name as shown.
    QLabel* partnerLabel() const { return partner_; }
    // The paid amount as the audit takes it: the kind's rounding; shown back before the audit.
    virtual double checkedPaid(double paid) const { return paid; }
    // The audit with the confirmed values: paid already checked, note as typed. By default a
    // return's, its rest always to the partner's account: minus the paid amount and the note.
    virtual cmd::Outcome audit(const QString& number, double paid, int settlement, const QString& note);

private:
    Kind kind_;
    QLabel* partner_ = nullptr;
    Document document_;
    bool audited_ = false;
};

// Shows `dlg` for the selected document of a pending tab, its stored amounts times the kind's
// header sign (a return's negative amounts read positive).
void showCheckDialog(CheckDialog& dlg, const PendingTab& tab);

}  // namespace jxc::docframe
