#pragma once
// TF_Wxfk "微信支付宝付款": charges the customer of a sale by the payment code scanned from the
// customer's phone. Created by the sales window for one use: it hands the sales number in payDocNo
// and the amount in dlgValue, and reads dlgValue back when this window closes. dlgValue changes
// only when the gateway confirmed the payment, and then to the amount it confirmed.

#include "sales/payment.h"
#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace jxc {

class TF_Wxfk : public ui::Form {
    Q_OBJECT
public:
    TF_Wxfk();
    QString className() const override { return QStringLiteral("TF_Wxfk"); }

    void FormActivate() override;
    void btnFkClick();
    void btnFkcxClick();
    void btnCancelClick();

    QLineEdit* tzje;        // 付款金额
    QLineEdit* tddh;        // 销售单号
    QLineEdit* tsqm;        // 授权码
    QLabel* lHint;
    QPlainTextEdit* rfk;    // 返回信息
    QPushButton* btnFk;
    QPushButton* btnFkcx;
    QPushButton* btnCancel;

    // The exchange with the gateway; its time-outs may be shortened (tests).
    sales::PaymentSession& session() { return session_; }

private:
    void showStep(const sales::PaymentStep& step);
    sales::PaymentSession session_;
};

}  // namespace jxc
