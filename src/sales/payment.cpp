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

// Records a row the gateway's answer calls for. The answer stands whether or not the row could be
// kept: the cashier is told both.
void keepRecord(const PaymentRow& row, PaymentStep* step)
{
    try {
        recordPayment(row);
    } catch (const std::exception& e) {
        step->message += QStringLiteral("\n付款记录未能保存：") + QString::fromUtf8(e.what());
    }
}

}  // namespace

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
    execSql(QStringLiteral("insert into jxc_wxfk (gl_djh,auth_code,out_trade_no,total_fee,mch_create_ip,service,err_code,"
                           "err_msg,trade_type,transaction_id,out_transaction_id,mch_id,time_end,wx_flag,wx_time,a_name) "
                           "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {r.docNo, r.authCode, r.outTradeNo, fmt::round8(r.totalFee), r.createIp, r.service, r.errCode, r.errMsg,
             r.tradeType, r.transactionId, r.outTransactionId, r.mchId, r.timeEnd, r.flag, r.time, r.operatorName});
    tx.commit();
    return cmd::Outcome::done();
}

double PaymentSession::amount() const
{
    return fmt::textToFloat(amountText);
}

PaymentStep PaymentSession::pay()
{
    pending_ = false;
    PaymentStep step;
    if (authCode.trimmed().isEmpty()) {
        step.message = kPayNoAuthCode;
        return step;
    }
    if (!(amount() > 0)) {
        step.message = kPayNoAmount;
        return step;
    }
    // A new charge: whatever was unknown of an earlier one, the cashier has moved on from it.
    step = exchange(Kind::Pay, micropayParams(authCode.trimmed(), csMchid, getNonceStr(), companyShortName, docNo,
                                              amount(), loginIP));
    chargeUnknown_ = step.offerQuery;
    return step;
}

PaymentStep PaymentSession::keepWarning(PaymentStep step) const
{
    if (chargeUnknown_ && !step.message.isEmpty()) step.message += QLatin1Char('\n') + kPayStillUnknown + QStringLiteral("。");
    return step;
}

PaymentStep PaymentSession::query()
{
    return exchange(Kind::Query, queryParams(csMchid, getNonceStr(), docNo));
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
    auto shown = [&](const char* name) { return fmt::shownPart(field(name), fmt::kShownInBox); };
    const QString failed = kind == Kind::Pay ? kPayFailed : kQueryFailed;
    PaymentRow row;
    row.authCode = authCode.trimmed();
    row.totalFee = fmt::textToFloat(totalFeeText(amount()));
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
    const double charged = feeOk && fee > 0 ? fee / 100 : amount();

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
    const QString state = field("trade_state");
    if (!state.isEmpty()) {
        step.message = tradeStateText(state) + QStringLiteral(" 付款金额：") + shown("total_fee") + QStringLiteral(" 分");
        step.offerQuery = true;
        // A known state ends the doubt; a payment still being made (or a state we do not know) does not.
        if (state != QLatin1String("USERPAYING") && !tradeStateText(state).isEmpty()) chargeUnknown_ = false;
        if (state == QLatin1String("SUCCESS")) {
            pending_ = false;
            confirmed_ = charged;
        }
        return step;
    }
    step.message = kPaySucceeded;
    row.docNo = field("out_trade_no");
    row.outTradeNo = row.docNo;
    row.service = field("service");
    row.errCode = field("err_code");
    row.errMsg = field("err_msg");
    confirmed_ = charged;
    pending_ = false;
    keepRecord(row, &step);
    return step;
}

}  // namespace jxc::sales
