#pragma once
// The purchase audit dialogs "单据审核确认": the audit of one pending receipt (TF_Cgjh_Check) or
// return (TF_Cgth_Check) with the amount actually paid, the receipt's settlement and the note as
// the operator confirms them. The audit is one transaction: the header's values, the discount
// and the posting go together or not at all. Created per use; it always closes after
// "审核通过(F5)", whatever happened.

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
}

namespace jxc {

class PurchaseCheckDialog : public ui::Form {
    Q_OBJECT
public:
    // The selected pending document's values, as the dialog shows them (a return's positive).
    struct Document {
        QString number, supplierName, date, maker, note;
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
    QLabel* ghs_name = nullptr;
    QLabel* a_name = nullptr;
    grid::CurrencyEdit* tsfje = nullptr;
    QComboBox* comJsfs = nullptr;  // receipts only
    QLabel* lJsfs = nullptr;       // returns: the rest always goes to the payable
    QLineEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    struct Kind {
        posting::DocType type;
        QString payableCaption;  // "应付金额："
        QString paidCaption;     // "实付金额："
        bool settlementBox;      // false: the fixed text "余款记入应付帐款" instead
    };
    explicit PurchaseCheckDialog(const Kind& kind);
    // The audit with the confirmed values: paid already rounded, note as typed.
    virtual cmd::Outcome audit(const QString& number, double paid, int settlement, const QString& note) = 0;

private:
    Kind kind_;
    Document document_;
    bool audited_ = false;
};

class TF_Cgjh_Check : public PurchaseCheckDialog {
    Q_OBJECT
public:
    TF_Cgjh_Check();
    QString className() const override { return QStringLiteral("TF_Cgjh_Check"); }
    using Receipt = Document;
    void setReceipt(const Receipt& r) { setDocument(r); }

protected:
    cmd::Outcome audit(const QString& number, double paid, int settlement, const QString& note) override;
};

// Shows `dlg` for the selected document of a pending tab, its stored amounts times the kind's
// header sign (a return's negative amounts read positive).
void showCheckDialog(PurchaseCheckDialog& dlg, const docframe::PendingTab& tab);

}  // namespace jxc
