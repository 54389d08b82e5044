#pragma once
// TF_Xsth_Check "单据审核确认" of a pending customer return: its number, date, customer and maker
// with the amount due shown positive, the amount paid back and the note to confirm; the rest
// always goes to the receivable. "审核通过(F5)" audits in one transaction with th_sfje := -paid
// and the note; no stock question, a return only raises stock. Created per use; it closes after
// "审核通过(F5)" whatever happened.

#include "platform/ui/form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc::grid {
class CurrencyEdit;
}

namespace jxc {

class TF_Xsth_Check : public ui::Form {
    Q_OBJECT
public:
    // The selected pending return as the dialog shows it (amounts positive).
    struct Document {
        QString number, customerName, date, maker, note;
        double payable = 0;
        double paid = 0;
    };

    TF_Xsth_Check();
    QString className() const override { return QStringLiteral("TF_Xsth_Check"); }
    void setDocument(const Document& d) { document_ = d; }

    void FormActivate() override;
    void btnOKClick();
    bool audited() const { return audited_; }

    QLabel* gl_djh = nullptr;
    QLabel* sh_rq = nullptr;
    QLabel* sh_yfje = nullptr;
    QLabel* kh_name = nullptr;
    QLabel* a_name = nullptr;
    grid::CurrencyEdit* tsfje = nullptr;
    QLineEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    Document document_;
    bool audited_ = false;
};

}  // namespace jxc
