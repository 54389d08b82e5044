#include "sales/payment.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/app/progress.h"
#include "platform/db/connection.h"
#include "platform/format/datetime.h"
#include "platform/format/numtext.h"
#include "platform/format/shownpart.h"
#include "platform/net/https.h"
#include "platform/win/programdir.h"
#include "platform/win/registry.h"

#include <QCryptographicHash>
#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>

namespace jxc::sales {

namespace {

const QString kRegKey = QStringLiteral("Payment");
const QString kRegGateway = QStringLiteral("Gateway");
const QString kRegCaFile = QStringLiteral("CAFile");

// The texts of a query reply's trade_state; any other state has none.
QString tradeStateText(const QString& state)
{
    static const QMap<QString, QString> texts = {
        {QStringLiteral("SUCCESS"), QStringLiteral("SUCCESS—支付成功")},
        {QStringLiteral("REFUND"), QStringLiteral("REFUND—转入退款")},
        {QStringLiteral("NOTPAY"), QStringLiteral("NOTPAY—未支付")},
        {QStringLiteral("CLOSED"), QStringLiteral("CLOSED—已关闭")},
        {QStringLiteral("REVOKED"), QStringLiteral("REVOKED—已冲正")},
        {QStringLiteral("USERPAYING"), QStringLiteral("USERPAYING—用户支付中")},
        {QStringLiteral("PAYERROR"), QStringLiteral("PAYERROR—支付失败(其他原因，如银行返回失败)")},
    };
    return texts.value(state);
}

// Records a row the gateway's answer calls for (a pending one, or a confirmed payment). The answer
// stands whether or not the row could be kept: the cashier is told both.
void keepRecord(const PaymentRow& row, PaymentStep* step, cmd::Outcome (*record)(const PaymentRow&) = recordPayment)
{
    try {
        record(row);
    } catch (const std::exception& e) {
        step->message += QStringLiteral("\n付款记录未能保存：") + QString::fromUtf8(e.what());
    }
}

void insertRow(const PaymentRow& r)
{
    execSql(QStringLiteral("insert into jxc_wxfk (gl_djh,auth_code,out_trade_no,total_fee,mch_create_ip,service,err_code,"
                           "err_msg,trade_type,transaction_id,out_transaction_id,mch_id,time_end,wx_flag,wx_time,a_name) "
                           "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {r.docNo, r.authCode, r.outTradeNo, fmt::round8(r.totalFee), r.createIp, r.service, r.errCode, r.errMsg,
             r.tradeType, r.transactionId, r.outTransactionId, r.mchId, r.timeEnd, r.flag, r.time, r.operatorName});
}

// The sales' charges as the till left them, by the account set and the sales number.
std::map<std::pair<QString, QString>, SaleCharge>& chargeBook()
{
    static std::map<std::pair<QString, QString>, SaleCharge> book;
    return book;
}

std::pair<QString, QString> chargeKey(const QString& sale)
{
    return {currentDb().fileName(), sale};
}

QString yuanText(double yuan)
{
    return fmt::floatToText(yuan);
}

}  // namespace

QString alreadyPaidText(const QString& sale, double amount)
{
    return QStringLiteral("销售单 %1 已经收款 %2 元（支付网关已确认），不能再次收款！").arg(sale, yuanText(amount));
}

std::optional<SaleCharge> keptCharge(const QString& sale)
{
    const auto it = chargeBook().find(chargeKey(sale));
    if (it == chargeBook().end()) return std::nullopt;
    return it->second;
}

void keepCharge(const QString& sale, const SaleCharge& charge)
{
    chargeBook()[chargeKey(sale)] = charge;
}

void forgetKeptCharges()
{
    chargeBook().clear();
}

QString gatewayBaseAddress()
{
    return win::registryRead(kRegKey, kRegGateway).trimmed();
}

bool setGatewayBaseAddress(const QString& address)
{
    return win::registryWrite(kRegKey, kRegGateway, address.trimmed());
}

QString gatewayCaFile()
{
    return win::registryRead(kRegKey, kRegCaFile).trimmed();
}

bool setGatewayCaFile(const QString& path)
{
    return win::registryWrite(kRegKey, kRegCaFile, path.trimmed());
}

QString gatewayUrl()
{
    QString base = gatewayBaseAddress();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base.isEmpty() ? QString() : base + QStringLiteral("/pay/gateway");
}

QString totalFeeText(double amount)
{
    return fmt::floatToText(amount * 100);
}

PayParams micropayParams(const QString& authCode, const QString& mchId, const QString& nonce, const QString& body,
                         const QString& outTradeNo, double amount, const QString& createIp)
{
    return {{QStringLiteral("auth_code"), authCode},
            {QStringLiteral("mch_id"), mchId},
            {QStringLiteral("nonce_str"), nonce},
            {QStringLiteral("body"), body},
            {QStringLiteral("out_trade_no"), outTradeNo},
            {QStringLiteral("total_fee"), totalFeeText(amount)},
            {QStringLiteral("service"), QStringLiteral("unified.trade.micropay")},
            {QStringLiteral("mch_create_ip"), createIp}};
}

PayParams queryParams(const QString& mchId, const QString& nonce, const QString& outTradeNo)
{
    return {{QStringLiteral("mch_id"), mchId},
            {QStringLiteral("nonce_str"), nonce},
            {QStringLiteral("out_trade_no"), outTradeNo},
            {QStringLiteral("service"), QStringLiteral("unified.trade.query")}};
}

PayParams signingList(const PayParams& params, const QString& key)
{
    PayParams sorted = params;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first + QLatin1Char('=') + a.second, b.first + QLatin1Char('=') + b.second,
                                Qt::CaseInsensitive) < 0;
    });
    sorted.append({QStringLiteral("key"), key});
    return sorted;
}

QString signParams(const PayParams& params, const QString& key)
{
    const QByteArray digest = QCryptographicHash::hash(joinParams(signingList(params, key)).toUtf8(), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex()).toUpper();
}

PayParams xmlSafeParams(const PayParams& params)
{
    PayParams out = params;
    for (auto& p : out) {
        QString clean;
        clean.reserve(p.second.size());
        for (qsizetype i = 0; i < p.second.size(); ++i) {
            const QChar c = p.second.at(i);
            if (c.isHighSurrogate() && i + 1 < p.second.size() && p.second.at(i + 1).isLowSurrogate()) {
                clean += c;
                clean += p.second.at(++i);
                continue;
            }
            const char16_t u = c.unicode();
            const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) || (u >= 0xE000 && u < 0xFFFE);
            if (allowed) clean += c;
        }
        p.second = clean;
    }
    return out;
}

QByteArray requestBytes(const PayParams& params, const QString& key)
{
    // Signed as sent: what XML cannot carry is left out of both.
    PayParams body = xmlSafeParams(params);
    body.append({QStringLiteral("sign"), signParams(body, key)});
    return QByteArray("\xEF\xBB\xBF") + paramsToXml(body).toUtf8();
}

QString requestFileName(const QString& outTradeNo)
{
    QString name;
    for (const QChar ch : outTradeNo) {
        const ushort u = ch.unicode();
        if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '-') name += ch;
    }
    if (name.isEmpty()) name = QStringLiteral("pay");
    return name + QStringLiteral(".xml");
}

std::optional<QMap<QString, QString>> parseReply(const QByteArray& reply)
{
    QByteArray bytes = reply;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    if (bytes.trimmed().isEmpty()) return std::nullopt;
    QXmlStreamReader xml(bytes);
    QMap<QString, QString> fields;
    int depth = 0;
    QString current;
    QString text;
    bool sawRoot = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return std::nullopt;  // no entity definitions from a reply
        case QXmlStreamReader::StartElement:
            ++depth;
            sawRoot = true;
            if (depth == 2) {
                current = xml.name().toString();
                text.clear();
            }
            break;
        case QXmlStreamReader::Characters:
            if (depth == 2) text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 2) fields.insert(current, text);
            --depth;
            break;
        default:
            break;
        }
    }
    if (xml.hasError() || !sawRoot) return std::nullopt;
    return fields;
}

bool replySignatureValid(const QMap<QString, QString>& fields, const QString& key)
{
    const QString sign = fields.value(QStringLiteral("sign"));
    if (sign.isEmpty()) return true;
    PayParams params;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        if (it.key() != QLatin1String("sign") && !it.value().isEmpty()) params.append({it.key(), it.value()});
    return signParams(params, key).compare(sign.trimmed(), Qt::CaseInsensitive) == 0;
}

cmd::Outcome recordPayment(const PaymentRow& r)
{
    db::Transaction tx(currentDb());
    insertRow(r);
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome recordConfirmedPayment(const PaymentRow& r)
{
    db::Transaction tx(currentDb());
    qint64 pendingId = -1;
    QString pendingCode;
    {
        db::Query q(&currentDb(), QStringLiteral("orderRows"));
        openSql(q, QStringLiteral("select id,err_msg,auth_code from jxc_wxfk where out_trade_no=? order by id desc"), {r.outTradeNo});
        for (q.first(); !q.eof(); q.next()) {
            // The order's payment stands already: one payment, one row.
            if (q.field(QStringLiteral("err_msg")).asString() != kPayPendingNote) return cmd::Outcome::nothing();
            if (pendingId < 0) {
                pendingId = q.field(QStringLiteral("id")).asLargeInt();
                pendingCode = q.field(QStringLiteral("auth_code")).asString();
            }
        }
    }
    if (pendingId < 0) {
        insertRow(r);
    } else {
        // The row that waited for this answer is the payment now: the list shows one row of it.
        execSql(QStringLiteral("update jxc_wxfk set gl_djh=?,auth_code=?,total_fee=?,mch_create_ip=?,service=?,err_code=?,"
                               "err_msg=?,trade_type=?,transaction_id=?,out_transaction_id=?,mch_id=?,time_end=?,wx_flag=?,"
                               "wx_time=?,a_name=? where id=?"),
                {r.docNo, r.authCode.isEmpty() ? pendingCode : r.authCode, fmt::round8(r.totalFee), r.createIp, r.service,
                 r.errCode, r.errMsg, r.tradeType, r.transactionId, r.outTransactionId, r.mchId, r.timeEnd, r.flag, r.time,
                 r.operatorName, pendingId});
    }
    tx.commit();
    return cmd::Outcome::done();
}

StoredCharge storedCharge(const QString& outTradeNo)
{
    StoredCharge out;
    if (outTradeNo.isEmpty()) return out;
    db::Query q(&currentDb(), QStringLiteral("orderRows"));
    openSql(q, QStringLiteral("select err_msg,auth_code,total_fee from jxc_wxfk where out_trade_no=? order by id desc"), {outTradeNo});
    for (q.first(); !q.eof(); q.next()) {
        const double yuan = q.field(QStringLiteral("total_fee")).asFloat() / 100;
        if (q.field(QStringLiteral("err_msg")).asString() != kPayPendingNote) {
            if (!out.confirmed) out.confirmed = yuan;
        } else if (!out.pending) {
            out.pending = true;
            out.authCode = q.field(QStringLiteral("auth_code")).asString();
            out.amount = yuan;
        }
    }
    return out;
}

double PaymentSession::amount() const
{
    return fmt::textToFloat(amountText);
}

void PaymentSession::openForSale(const QString& saleNo)
{
    // Whatever the session knew, it knows of this sale only what is kept or stored for it.
    sale_ = saleNo;
    docNo = saleNo;
    pending_ = chargeUnknown_ = false;
    confirmed_.reset();
    chargedCode_.clear();
    chargedAmount_.reset();
    const std::optional<SaleCharge> kept = keptCharge(saleNo);
    if (kept) {
        if (!kept->outTradeNo.isEmpty()) docNo = kept->outTradeNo;
        chargeUnknown_ = kept->unknown;
        pending_ = kept->pending;
        confirmed_ = kept->confirmed;
        chargedCode_ = kept->authCode;
        if (kept->amount > 0) chargedAmount_ = kept->amount;
    }
    const StoredCharge stored = storedCharge(docNo);
    // A charge the gateway asked to be queried, from before the program last started: its end is
    // as unknown as the row says, until a query here tells it.
    if (!kept && stored.pending) {
        chargeUnknown_ = pending_ = true;
        chargedCode_ = stored.authCode;
        chargedAmount_ = stored.amount;
    }
    if (!confirmed_ && stored.confirmed) {
        confirmed_ = stored.confirmed;
        chargeUnknown_ = pending_ = false;
    }
}

PaymentStep PaymentSession::pay()
{
    PaymentStep step;
    if (confirmed_) {
        step.message = alreadyPaidText(sale(), *confirmed_);
        return step;
    }
    if (authCode.trimmed().isEmpty()) {
        step.message = kPayNoAuthCode;
        return step;
    }
    if (!(amount() > 0)) {
        step.message = kPayNoAmount;
        return step;
    }
    // Another workstation, or this one before the program last started, may have been paid for
    // the order already.
    if (const StoredCharge stored = storedCharge(docNo); stored.confirmed) {
        confirmed_ = stored.confirmed;
        chargeUnknown_ = pending_ = false;
        remember();
        step.message = alreadyPaidText(sale(), *confirmed_);
        return step;
    }
    pending_ = false;
    chargedCode_ = authCode.trimmed();
    chargedAmount_ = amount();
    // An earlier charge of the order whose end is unknown stays unknown whatever becomes of this
    // one, unless the gateway confirms the order paid: a refusal of this one ("订单已支付") tells
    // nothing of the earlier.
    const bool earlierUnknown = chargeUnknown_;
    step = exchange(Kind::Pay, micropayParams(chargedCode_, csMchid, getNonceStr(), companyShortName, docNo, amount(), loginIP));
    chargeUnknown_ = !confirmed_ && (earlierUnknown || step.offerQuery);
    if (earlierUnknown && !step.offerQuery) step = keepWarning(step);
    remember();
    return step;
}

PaymentStep PaymentSession::keepWarning(PaymentStep step) const
{
    if (chargeUnknown_ && !step.message.isEmpty()) step.message += QLatin1Char('\n') + kPayStillUnknown + QStringLiteral("。");
    return step;
}

PaymentStep PaymentSession::query()
{
    const PaymentStep step = exchange(Kind::Query, queryParams(csMchid, getNonceStr(), docNo));
    remember();
    return step;
}

void PaymentSession::remember() const
{
    if (sale().isEmpty()) return;
    SaleCharge c;
    c.outTradeNo = docNo;
    c.authCode = chargedCode_;
    c.amount = chargedAmount_.value_or(0);
    c.unknown = chargeUnknown_;
    c.pending = pending_;
    c.confirmed = confirmed_;
    keepCharge(sale(), c);
}

QString PaymentSession::leaveQuestion() const
{
    if (!chargeUnknown_) return {};
    return QStringLiteral("销售单 %1 的这笔付款%2还没有查明结果：顾客可能已经付款。退出后，这笔付款不记入销售单的实收金额；"
                          "查明之前不要向顾客再次收款。再按“微信收款(F6)”打开本窗口，仍可以按“付款查询(F6)”查明。\n"
                          "确定要退出吗？")
        .arg(sale(), chargedAmount_ ? QStringLiteral("（%1 元）").arg(yuanText(*chargedAmount_)) : QString());
}

QString PaymentSession::chargeAgainQuestion() const
{
    if (!chargeUnknown_) return {};
    return QStringLiteral("销售单 %1 的上一笔付款%2还没有查明结果：顾客可能已经付款，再次收款可能让顾客付两次。"
                          "请先按“付款查询(F6)”查明。\n仍要再次收款吗？")
        .arg(sale(), chargedAmount_ ? QStringLiteral("（%1 元）").arg(yuanText(*chargedAmount_)) : QString());
}

QString PaymentSession::stateText() const
{
    if (confirmed_) return QStringLiteral("销售单 %1 已收款 %2 元，不能再次收款。").arg(sale(), yuanText(*confirmed_));
    if (chargeUnknown_)
        return QStringLiteral("销售单 %1 的付款%2还没有查明结果，顾客可能已经付款：请按“付款查询(F6)”查明，查明之前不要再次收款。")
            .arg(sale(), chargedAmount_ ? QStringLiteral("（%1 元）").arg(yuanText(*chargedAmount_)) : QString());
    return {};
}

PaymentStep PaymentSession::exchange(Kind kind, const PayParams& params)
{
    PaymentStep step;
    const QString url = gatewayUrl();
    if (url.isEmpty()) {
        step.message = kPayNoGateway;
        return step;
    }
    // The request is kept as a work file while it is on its way, as the gateway's logs expect to
    // match it; the name comes from the order number, reduced to a plain file name.
    const QByteArray bytes = requestBytes(params, csKey);
    const QString workFile = win::programPath(QStringLiteral("tmp/") + requestFileName(docNo));
    if (win::forceDirectories(win::programPath(QStringLiteral("tmp")))) {
        QFile f(workFile);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    }
    net::HttpsRequest request;
    request.url = url;
    request.body = bytes;
    request.headers = {{"Content-Type", "text/xml; charset=UTF-8"},
                       {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
                       {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}};
    request.connectTimeoutMs = connectTimeoutMs;
    request.readTimeoutMs = readTimeoutMs;
    request.extraCaFile = gatewayCaFile();
    request.peer.name = QStringLiteral("支付网关");
    request.peer.written = gatewayBaseAddress();
    request.peer.setting = QStringLiteral("registry.ini 中 [Payment] 一节 Gateway= 所写");
    request.peer.caSetting = QStringLiteral("registry.ini 中 [Payment] 一节的 CAFile");
    if (kind == Kind::Pay) {
        request.peer.guarded = QStringLiteral("收款信息");
        request.peer.unsureAdvice = kPayMayHaveBeenCharged;
    } else {
        // A query charges nobody: it may simply be asked again.
        request.peer.guarded = QStringLiteral("查询信息");
    }
    net::HttpsReply reply;
    {
        // Only the network waits aside: the request and its reply are this call's own.
        progress::Step wait(kPayWaitingForGateway, progress::kSecondsWaited, progress::Counts::Seconds);
        progress::runAside(wait, [&request, &reply] { reply = net::httpsPost(request); });
    }
    QFile::remove(workFile);

    step.replyArrived = true;
    step.replyText = QString::fromUtf8(reply.body);
    if (step.replyText.startsWith(QChar(0xFEFF))) step.replyText.remove(0, 1);
    if (reply.cut) step.replyCutAtBytes = request.maxReplyBytes;
    // Without a reply we can read and trust, a charge may or may not have gone through: the
    // cashier asks the gateway. A request that never left (no connection, no trust), or that was
    // sent on to another address, charged nobody: there is nothing to ask. A query that fails
    // leaves an earlier charge as unknown as it was, and says so.
    const bool unknownOutcome = kind == Kind::Pay;
    if (!reply.ok || reply.status != 200) {
        step.box = ui::BoxKind::Plain;
        const QString cause = reply.ok ? net::refusedText(request, reply) : reply.error;
        step.message = kPayErrorPrefix + (kind == Kind::Query ? kQueryNotDone + cause : cause);
        step.offerQuery = unknownOutcome && reply.maybeDelivered && reply.status / 100 != 3;
        return kind == Kind::Query ? keepWarning(step) : step;
    }
    const auto fields = parseReply(reply.body);
    if (!fields) {
        step.message = kind == Kind::Pay ? kPayFailed : kQueryFailed;
        step.offerQuery = unknownOutcome;
        return kind == Kind::Query ? keepWarning(step) : step;
    }
    if (!replySignatureValid(*fields, csKey)) {
        step.message = kPayBadSignature;
        step.offerQuery = unknownOutcome;
        return kind == Kind::Query ? keepWarning(step) : step;
    }
    return getFkParsed(kind, *fields, step);
}

PaymentStep PaymentSession::getFkParsed(Kind kind, const QMap<QString, QString>& f, PaymentStep step)
{
    auto field = [&](const char* name) { return f.value(QString::fromLatin1(name)); };
    // The gateway's own words in a box: a runaway one would hold the till while the box laid it out.
    auto shown = [&](const char* name) { return fmt::shownInBox(field(name)); };
    const QString failed = kind == Kind::Pay ? kPayFailed : kQueryFailed;
    // A query's row is the charge's: its code and amount, whatever the window shows now.
    const QString code = kind == Kind::Query && !chargedCode_.isEmpty() ? chargedCode_ : authCode.trimmed();
    const double asked = chargedAmount_.value_or(amount());
    PaymentRow row;
    row.authCode = code;
    row.totalFee = fmt::textToFloat(totalFeeText(asked));
    row.createIp = loginIP;
    row.mchId = csMchid;
    row.flag = callerFlag;
    row.time = fmt::dateTimeText(fmt::now());
    row.operatorName = adminName;
    row.tradeType = field("trade_type");
    row.transactionId = field("transaction_id");
    row.outTransactionId = field("out_transaction_id");
    row.timeEnd = field("time_end");
    // The confirmed amount is what the gateway says it charged, else what was asked.
    bool feeOk = false;
    const double fee = fmt::textToFloat(field("total_fee"), 0, &feeOk);
    const double charged = feeOk && fee > 0 ? fee / 100 : asked;

    if (field("status") != QLatin1String("0")) {
        step.message = failed;
        return kind == Kind::Query ? keepWarning(step) : step;
    }
    if (field("result_code") != QLatin1String("0")) {
        step.message = field("err_msg").isEmpty() ? failed : shown("err_msg");
        // Only a trade state tells how the charge ended: whatever else the gateway says of a
        // query leaves it as unknown as before.
        if (kind == Kind::Query) step = keepWarning(step);
        if (field("need_query") == QLatin1String("Y")) {
            // A query that again asks for a query leaves the one pending row as it is.
            if (kind == Kind::Pay) {
                row.docNo = docNo;
                row.outTradeNo = docNo;
                row.errMsg = kPayPendingNote;
                keepRecord(row, &step);
            }
            step.offerQuery = true;
            pending_ = true;
        }
        return step;
    }
    // A confirmed payment is recorded alike whether the charge's own answer or a query told it:
    // under the order it was charged for, with the gateway's numbers, once.
    auto recordConfirmed = [&] {
        row.docNo = field("out_trade_no").isEmpty() ? docNo : field("out_trade_no");
        row.outTradeNo = row.docNo;
        row.service = field("service");
        row.errCode = field("err_code");
        row.errMsg = field("err_msg");
        if (kind == Kind::Query) row.totalFee = fmt::textToFloat(totalFeeText(charged));
        confirmed_ = charged;
        pending_ = false;
        chargeUnknown_ = false;
        keepRecord(row, &step, recordConfirmedPayment);
    };
    const QString state = field("trade_state");
    if (!state.isEmpty()) {
        const QString known = tradeStateText(state);
        step.message = (known.isEmpty() ? fmt::shownInBox(state) : known) + QStringLiteral(" 付款金额：") + shown("total_fee") +
                       QStringLiteral(" 分");
        step.offerQuery = true;
        if (state == QLatin1String("SUCCESS")) {
            recordConfirmed();
        } else if (state == QLatin1String("USERPAYING") || known.isEmpty()) {
            // A payment still being made, or a state we do not know: the amount is not a paid one,
            // and the charge is as unknown as ever.
            chargeUnknown_ = true;
            step = keepWarning(step);
        } else {
            // The charge ended without a payment.
            chargeUnknown_ = false;
        }
        return step;
    }
    step.message = kPaySucceeded;
    recordConfirmed();
    return step;
}

}  // namespace jxc::sales
