#include "sales/forms/wxfk.h"

#include "core/forms/uifont.h"
#include "core/handover.h"
#include "platform/format/numtext.h"
#include "platform/format/shownpart.h"
#include "platform/ui/kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace jxc {

TF_Wxfk::TF_Wxfk()
{
    setWindowTitle(QStringLiteral("微信支付宝付款"));
    resize(460, 360);
    auto* lay = new QVBoxLayout(this);
    auto* fields = new ui::FieldGrid(this);

    auto* amountRow = new QWidget(this);
    auto* amountLay = new QHBoxLayout(amountRow);
    amountLay->setContentsMargins(0, 0, 0, 0);
    tzje = new QLineEdit(amountRow);
    tzje->setMaxLength(10);
    tzje->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amountLay->addWidget(tzje, 1);
    amountLay->addWidget(new QLabel(QStringLiteral("元"), amountRow));
    fields->field(QStringLiteral("付款金额："), amountRow);
    fields->captionOf(amountRow)->setBuddy(tzje);

    tddh = fields->field(QStringLiteral("销售单号："), new QLineEdit(this));
    tddh->setMaxLength(32);
    tsqm = fields->field(QStringLiteral("授权码："), new QLineEdit(this));
    tsqm->setMaxLength(64);
    lHint = fields->note(new QLabel(QStringLiteral("手机微信钱包或支付宝付款的二维码"), this));
    rfk = fields->field(QStringLiteral("返回信息："), new QPlainTextEdit(this));
    rfk->setReadOnly(true);
    rfk->setTabChangesFocus(true);
    lay->addLayout(fields, 1);
    // How the sale's charge stands, when it is paid already or its end is unknown.
    lState = new QLabel(this);
    lState->setWordWrap(true);
    QFont bold = lState->font();
    bold.setBold(true);
    lState->setFont(bold);
    lState->setVisible(false);
    lay->addWidget(lState);

    auto* row = new ui::ButtonRow(this);
    btnFk = row->add(QStringLiteral("付款(F5)"), this, &TF_Wxfk::btnFkClick);
    btnFkcx = row->add(QStringLiteral("付款查询(F6)"), this, &TF_Wxfk::btnFkcxClick);
    btnCancel = row->add(QStringLiteral("退出(Esc)"), this, &TF_Wxfk::btnCancelClick);
    row->minimumButtonWidth(90);
    lay->addLayout(row);
    for (QPushButton* b : {btnFk, btnFkcx, btnCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    btnFkcx->setVisible(false);

    // Enter only moves on: the Enter a scanner sends after the code must never pay by itself.
    keys().defaultAction([this] { btnFkClick(); })
        .on(Qt::Key_F6, [this] {
            if (!btnFkcx->isHidden()) btnFkcxClick();
        })
        .escape([this] { btnCancelClick(); })
        .on(Qt::Key_Return, [this] { focusNextChild(); });
}

void TF_Wxfk::FormActivate()
{
    // Coming back to the window in the middle of a request must not drop the session it waits on.
    if (busy_) return;
    applyUiFontSize(this);
    rfk->clear();
    btnFkcx->setVisible(false);
    tsqm->clear();
    tzje->setText(dlgValue);
    // The sale's charge outlives this window: opened again, it takes up what is known of it.
    session_ = sales::PaymentSession{};
    session_.openForSale(payDocNo);
    session_.callerFlag = dateDlgFlag;  // a payment a query confirms is recorded for the caller too
    tddh->setText(session_.docNo);
    showState();
    tsqm->setFocus();
}

void TF_Wxfk::showState()
{
    const bool unknown = session_.chargeUnknown();
    const bool paid = session_.confirmedAmount().has_value();
    // While a charge is unknown the query asks about the order it went out under; once paid, the
    // sale is charged no more.
    if (unknown) btnFkcx->setVisible(true);
    btnFk->setEnabled(!paid);
    tddh->setReadOnly(unknown || paid);
    tzje->setReadOnly(paid);
    tsqm->setReadOnly(paid);
    const QString state = session_.stateText();
    lState->setText(state);
    lState->setVisible(!state.isEmpty());
}

void TF_Wxfk::btnFkClick()
{
    if (busy_) return;
    // Charged again while the first charge's end is unknown, the customer may pay twice.
    if (const QString q = session_.chargeAgainQuestion(); !q.isEmpty() && !ui::askYesNo(q)) return;
    session_.docNo = tddh->text();
    session_.authCode = tsqm->text();
    session_.amountText = tzje->text();
    session_.callerFlag = dateDlgFlag;
    exchange([this] { return session_.pay(); });
}

void TF_Wxfk::btnFkcxClick()
{
    if (busy_) return;
    session_.docNo = tddh->text();
    exchange([this] { return session_.query(); });
}

void TF_Wxfk::exchange(const std::function<sales::PaymentStep()>& request)
{
    // The program's events run while the gateway is awaited: one request at a time, and the
    // window stays until its answer is in, whatever happened to it.
    sales::PaymentStep step;
    {
        busy_ = true;
        for (QPushButton* b : {btnFk, btnFkcx, btnCancel}) b->setEnabled(false);
        const auto idleAgain = qScopeGuard([this] {
            busy_ = false;
            for (QPushButton* b : {btnFk, btnFkcx, btnCancel}) b->setEnabled(true);
            showState();
        });
        step = request();
    }
    showStep(step);
}

void TF_Wxfk::showStep(const sales::PaymentStep& step)
{
    if (step.replyArrived)
        rfk->setPlainText(fmt::shownPart(step.replyText, fmt::kShownInEdit, QStringLiteral("返回信息"), step.replyCutAtBytes));
    if (step.offerQuery) btnFkcx->setVisible(true);
    if (step.message.isEmpty()) return;
    if (step.box == ui::BoxKind::Plain) ui::showPlain(step.message);
    else ui::showInfo(step.message);
}

bool TF_Wxfk::FormCloseQuery()
{
    if (busy_) return false;
    // Left while the charge is unknown, the cashier is told what is at stake and where to find
    // out later.
    const QString q = session_.leaveQuestion();
    return q.isEmpty() || ui::askYesNo(q);
}

void TF_Wxfk::btnCancelClick()
{
    if (busy_) return;
    // The sale takes the amount only when the gateway confirmed it; otherwise dlgValue stays
    // as the sale handed it over.
    if (session_.confirmedAmount()) dlgValue = fmt::floatToText(*session_.confirmedAmount());
    closeForm();
}

}  // namespace jxc
