#pragma once
// TF_Wxfk "微信支付宝付款": charges the customer of a sale by the payment code scanned from the
// customer's phone. Created by the sales window for one use: it hands the sales number in payDocNo
// and the amount in dlgValue, and reads dlgValue back when this window closes. dlgValue changes
// only when the gateway confirmed the payment, and then to the amount it confirmed. While a request
// is on its way the window takes no other (付款, 付款查询 and their keys do nothing) and cannot be
// closed.
//
// Opened again for a sale, it takes up what is known of the sale's charge: a sale paid already has
// 付款 off and says so; while a charge's end is unknown 付款查询 is there, charging again and
// leaving the window ask first, naming the risk.

#include "sales/payment.h"
#include "platform/ui/form.h"

#include <functional>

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
    bool FormCloseQuery() override;
    void btnFkClick();
    void btnFkcxClick();
    void btnCancelClick();

    QLineEdit* tzje;        // 付款金额
    QLineEdit* tddh;        // 销售单号
    QLineEdit* tsqm;        // 授权码
    QLabel* lHint;
    QLabel* lState;         // how the sale's charge stands (paid already, or unknown)
    QPlainTextEdit* rfk;    // 返回信息
    QPushButton* btnFk;
    QPushButton* btnFkcx;
    QPushButton* btnCancel;

    // The exchange with the gateway; its time-outs may be shortened (tests).
    sales::PaymentSession& session() { return session_; }
    // A request is on its way.
    bool busy() const { return busy_; }

private:
    // Runs one request of the session with the buttons off, then shows what came of it.
    void exchange(const std::function<sales::PaymentStep()>& request);
    void showStep(const sales::PaymentStep& step);
    // The buttons, the fields that may change and the state line, as the sale's charge stands.
    void showState();
    sales::PaymentSession session_;
    bool busy_ = false;
};

}  // namespace jxc
