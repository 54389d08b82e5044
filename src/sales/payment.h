#pragma once
// Barcode payment (WeChat Pay / Alipay) through the payment service provider's gateway: the signed
// XML requests "unified.trade.micropay" (charge a scanned payment code) and "unified.trade.query"
// (ask how a charge stands), posted over verified HTTPS; the reading of the XML replies; the
// payment rows of jxc_wxfk. Widget-free: the payment window (TF_Wxfk) shows what a
// PaymentSession returns.
//
// A charge counts as paid only when the gateway confirms it: a trusted "支付成功" reply, or a query
// that reports SUCCESS. Everything else (a network error, an unreadable or wrongly signed reply, a
// refusal, a pending state) leaves the sale's received amount alone.
//
// A sale is charged at most once. The payment window is made for one use, but a sale's charge
// outlives it: what the till learnt of a sale's charge (gone out with its end unknown, or
// confirmed) is kept for the sale, by the account set and the sales number, for as long as the
// program runs, and the window opened again for the sale takes it up. What must outlive the
// program stands in jxc_wxfk: a confirmed payment's row (one per order number, whether the charge
// itself or a query confirmed it), and a pending one's "需要查询" row.
//
// The exchange waits on the network on a worker thread, as a long step ("正在等待支付网关答复…" with
// the seconds waited), while the program's own thread keeps its events running; everything that
// touches the database, the settings or the work file stays on the program's thread, before or
// after that wait. Reaching the gateway is bounded at 15 s, the wait for its reply at 90 s without
// a byte.

#include "core/payhelpers.h"
#include "platform/app/command.h"
#include "platform/app/messages.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace jxc::sales {

// ---- Installation settings (registry.ini, key "Payment") ----

// The gateway's https base address ("https://pay.example.com"); the path "/pay/gateway" is added.
QString gatewayBaseAddress();
bool setGatewayBaseAddress(const QString& address);
// A PEM file of a CA trusted besides the system's store (a private gateway); empty: none.
QString gatewayCaFile();
bool setGatewayCaFile(const QString& path);
// base + "/pay/gateway"; empty when no address is set.
QString gatewayUrl();

// ---- Requests ----

// amount (yuan) × 100 as the request and the rows carry it: 8.5 -> "850", 0.29 -> "29",
// 12.345 -> "1234.5".
QString totalFeeText(double amount);

// The parameters in the order they are sent, without the signature.
PayParams micropayParams(const QString& authCode, const QString& mchId, const QString& nonce, const QString& body,
                         const QString& outTradeNo, double amount, const QString& createIp);
PayParams queryParams(const QString& mchId, const QString& nonce, const QString& outTradeNo);

// The entries sorted by their whole "name=value" text without regard to case, then key=<key>.
PayParams signingList(const PayParams& params, const QString& key);
// MD5 of the UTF-8 bytes of joinParams(signingList(params, key)), upper-case hex.
QString signParams(const PayParams& params, const QString& key);
// The values without the characters XML cannot carry (controls but tab and line ends, lone
// surrogates, U+FFFE and U+FFFF).
PayParams xmlSafeParams(const PayParams& params);
// The request as posted: EF BB BF + paramsToXml(params + sign), over xmlSafeParams(params).
QByteArray requestBytes(const PayParams& params, const QString& key);

// The work-file name of a request: the order number reduced to letters, digits, '_' and '-'
// ("pay" when nothing is left) + ".xml". "../x/XS1" -> "xXS1.xml".
QString requestFileName(const QString& outTradeNo);

// ---- Replies ----

// The text of each child element of the root (CDATA included). nullopt when the text is empty, is
// not well-formed XML, or carries a document type declaration.
std::optional<QMap<QString, QString>> parseReply(const QByteArray& reply);
// A reply without "sign" is taken as it stands; one with it must carry the MD5 of its other
// non-empty elements, signed as a request is.
bool replySignatureValid(const QMap<QString, QString>& fields, const QString& key);

// ---- Rows of jxc_wxfk ----

struct PaymentRow {
    QString docNo;          // gl_djh
    QString authCode;
    QString outTradeNo;
    double totalFee = 0;    // fen
    QString createIp;       // mch_create_ip
    QString service;
    QString errCode;
    QString errMsg;
    QString tradeType;
    QString transactionId;
    QString outTransactionId;
    QString mchId;
    QString timeEnd;
    QString flag;           // wx_flag: the caller's key ("spxs")
    QString time;           // wx_time "yyyy-MM-dd HH:mm:ss"
    QString operatorName;   // a_name
};

// Appends one row in its own transaction.
cmd::Outcome recordPayment(const PaymentRow& row);
// Records a payment the gateway confirmed, once per order number (row.outTradeNo), in its own
// transaction: the order's pending "需要查询" row becomes it (keeping its payment code when the row
// brings none), else a row is added. Nothing when a confirmed row of the order stands already (a
// second query that says SUCCESS, another workstation).
cmd::Outcome recordConfirmedPayment(const PaymentRow& row);

// What the stored rows say of the order `outTradeNo`: the amount (yuan) of its confirmed payment,
// and whether a pending row stands for it (with its payment code and amount).
struct StoredCharge {
    std::optional<double> confirmed;
    bool pending = false;
    QString authCode;
    double amount = 0;
};
StoredCharge storedCharge(const QString& outTradeNo);

// ---- What the till knows of a sale's charge ----

struct SaleCharge {
    QString outTradeNo;               // the order number the charge went out under
    QString authCode;                 // the code it charged, trimmed
    double amount = 0;                // yuan asked
    bool unknown = false;             // it went out and nothing has told yet how it ended
    bool pending = false;             // the gateway asked for a query
    std::optional<double> confirmed;  // the amount (yuan) the gateway confirmed
};
// The charge of the sale numbered `sale` in the account set open now, as the till last left it;
// nullopt when the program has not charged the sale since it started.
std::optional<SaleCharge> keptCharge(const QString& sale);
void keepCharge(const QString& sale, const SaleCharge& charge);
// Forgets every sale's charge (tests).
void forgetKeptCharges();

// ---- One payment window's exchange with the gateway ----

struct PaymentStep {
    QString message;                     // what the window shows; empty: nothing
    ui::BoxKind box = ui::BoxKind::Info; // Plain for "错误提示: " + a transport error
    QString replyText;                   // for "返回信息："; unchanged when nothing came back
    bool replyArrived = false;           // replyText holds a new reply
    qint64 replyCutAtBytes = 0;          // > 0: replyText is the beginning of a reply longer than this
    bool offerQuery = false;             // show "付款查询(F6)": the charge may have reached the gateway
};

class PaymentSession {
public:
    // Values the session takes from the sale and the settings; the window fills them.
    QString docNo;          // out_trade_no and the rows' gl_djh
    QString authCode;       // as scanned (trimmed when used)
    QString amountText;     // yuan, as typed
    QString callerFlag;     // wx_flag of the rows
    int connectTimeoutMs = 15000;   // the connection and the TLS handshake together
    int readTimeoutMs = 90000;      // the reply's longest silence

    // Takes up the sale numbered `sale` (the sales window's number): what the till knows of its
    // charge, else what the stored rows say of its order. docNo becomes the order number its
    // charge went out under. Without it, the session's sale is its docNo.
    void openForSale(const QString& sale);

    // "付款(F5)" and "付款查询(F6)". A sale whose payment is confirmed is not charged again: pay()
    // then says so and sends nothing (the stored rows are looked at again first, as another
    // workstation may have charged the order).
    PaymentStep pay();
    PaymentStep query();

    bool pending() const { return pending_; }
    // A charge went out and nothing has told yet how it ended: the customer may have paid.
    bool chargeUnknown() const { return chargeUnknown_; }
    // The amount (yuan) the gateway confirmed, nullopt while nothing is confirmed.
    std::optional<double> confirmedAmount() const { return confirmed_; }
    // While the charge is unknown: the question before the window is left, and before the sale
    // is charged again; "" otherwise.
    QString leaveQuestion() const;
    QString chargeAgainQuestion() const;
    // What the window says of the sale's charge: confirmed, or unknown; "" otherwise.
    QString stateText() const;

private:
    enum class Kind { Pay, Query };
    PaymentStep exchange(Kind kind, const PayParams& params);
    // What a readable, trusted reply means: its message, the row it calls for, the query offer,
    // and whether it confirms a payment.
    PaymentStep getFkParsed(Kind kind, const QMap<QString, QString>& reply, PaymentStep step);
    double amount() const;
    QString sale() const { return sale_.isEmpty() ? docNo : sale_; }
    // The sale's charge as the session leaves it, kept for the next opening.
    void remember() const;

    // A query that did not tell how the charge ended says so, and that the customer may have paid.
    PaymentStep keepWarning(PaymentStep step) const;

    QString sale_;
    bool pending_ = false;
    bool chargeUnknown_ = false;
    std::optional<double> confirmed_;
    // The charge that went out last: its code and amount (yuan), for the row a query confirms.
    QString chargedCode_;
    std::optional<double> chargedAmount_;
};

// The texts the window shows (the gateway's own texts aside).
inline const QString kPayNoAuthCode = QStringLiteral("授权码不能为空！");
inline const QString kPayNoAmount = QStringLiteral("付款金额必须大于0！");
inline const QString kPayNoGateway = QStringLiteral("未设置支付网关地址，不能收款！");
inline const QString kPayFailed = QStringLiteral("支付失败");
inline const QString kQueryFailed = QStringLiteral("查询失败");
inline const QString kPaySucceeded = QStringLiteral("支付成功");
inline const QString kPayBadSignature = QStringLiteral("返回数据签名错误，支付结果未确认！");
inline const QString kPayPendingNote = QStringLiteral("需要查询");
inline const QString kPayErrorPrefix = QStringLiteral("错误提示: ");
// After a charge went out and no answer told how it ended (no reply in time, the connection broken
// off, a server error): charged again blindly, the customer would pay twice.
inline const QString kPayMayHaveBeenCharged =
    QStringLiteral("顾客可能已经付款，请先按“付款查询(F6)”查明这笔付款的结果，查明之前不要再次收款");
// A query that did not find out how that charge ended (not sent, no answer, an unreadable one):
// the charge is as unknown as before.
inline const QString kPayStillUnknown =
    QStringLiteral("这笔付款的结果仍未查明：顾客可能已经付款，查明之前不要再次收款");
// Before the cause of a query that went wrong on its way: the query, not a charge, is what failed.
inline const QString kQueryNotDone = QStringLiteral("付款查询没有完成。");
// The long step of a request on its way.
inline const QString kPayWaitingForGateway = QStringLiteral("正在等待支付网关答复…");
// "销售单 X 已经收款 36.9 元（支付网关已确认），不能再次收款！"
QString alreadyPaidText(const QString& sale, double amount);

}  // namespace jxc::sales
