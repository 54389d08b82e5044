/*
 * Turns scans, typed cells and audits of a sale into writes on its draft or pending rows. A scan
 * finds the goods, prices them for the customer, tests the stock and only then writes through
 * addLines, while a cell change goes straight to the shared goods-cell command. The save and the
 * audit put the same prepayment question through prepaymentShortfall, the save from the lines
 * being entered and the audit from the stored header. An audit on save runs the same auditSale
 * that other callers use, so both ask in the same order.
 */
#include "sales/salesservice.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/units.h"
#include "platform/format/numtext.h"
#include "posting/auditcommand.h"
#include "posting/balances.h"
#include "posting/costprice.h"
#include "posting/rounding.h"
#include "posting/stockcheck.h"

namespace jxc::sales {

using docframe::EntrySettings;
using posting::keep8;
using posting::roundTo;

namespace {

// The customer type priced from the plain g_sj column; it has no level column of its own.
const QString kRetail = QStringLiteral("1000");

}  // namespace

const docframe::DocKind& salesKind()
{
    // Built once, on the first call, and handed out by reference, so the services share one
    // description.
    static const docframe::DocKind kind = [] {
        docframe::DocKind k = docframe::documentKind(posting::DocType::XS, QStringLiteral("xs"), QStringLiteral("sh"),
                                                     QStringLiteral("商品销售查询"), QStringLiteral("增加未审核销售单"));
        k.headerSign = 1;
        k.totalSkipsDiscountGoods = true;
        k.settledByPaid = true;
        k.partnerRefusal = QStringLiteral("请选择客户！");
        // The sale's pickers stage price, quantity, rate, amount, base quantity, costs and marks.
        const QString common = QStringLiteral(",g_sn,a_name,t_ph,g_zhxs,dw_name,g_sptm,g_tmbz,t_zp,t_lh,t_khdh");
        // This list and the next pair up by position: ts_dj is copied to ls_dj, ts_sl to ls_sl and
        // so on, and the common tail has the same names on both sides. A new column has to go into
        // both lists at the same place, or values land in the wrong columns.
        k.stagedColumns = QStringLiteral("ts_dj,ts_sl,ts_dzl,ts_zje,ts_zsl,ts_cbj,ts_zcb,ts_cbj2") + common;
        k.lineColumnsFromStaged = QStringLiteral("ls_dj,ls_sl,ls_dzl,ls_zje,ls_zsl,ls_cbj,ls_zcb,ls_cbj2") + common;
        k.editor.rate = {QStringLiteral("ts_dzl"), QStringLiteral("ls_dzl")};
        k.editor.partNo = {QStringLiteral("t_lh"), QStringLiteral("t_lh")};
        k.editor.orderNo = {QStringLiteral("t_khdh"), QStringLiteral("t_khdh")};
        k.editor.ownCost = {QStringLiteral("ts_cbj2"), QStringLiteral("ls_cbj2")};
        return k;
    }();
    return kind;
}

QString minimumRateText(const QString& minimum)
{
    return QStringLiteral("商品的最低折扣为：“") + minimum + QStringLiteral("”，") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("打折率不能低于最低折扣！") + QStringLiteral("\r\n\r\n") + QStringLiteral("已恢复到无折扣状态！");
}

QString prepaymentQuestion(const QString& prepay)
{
    return QStringLiteral("该客户当前的预付款余额为：") + prepay + QStringLiteral("，") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("不足以支付本单的金额。") + QStringLiteral("\r\n\r\n") + QStringLiteral("继续保存吗？");
}

QString prepaymentShortfall(const QString& customer, double unpaid)
{
    // With the warning switched off the balance is not even read, and the empty text means there
    // is nothing to ask.
    if (!isTrueFlag(csCs001)) return {};
    // The far-off date asks for the balance with later-dated entries included, not the balance of
    // the sale's own day.
    const QString b = posting::getBalanceAt(currentDb(), customer, posting::Side::Customer, QStringLiteral("9999-12-31"));
    // A running balance below zero is money paid ahead, so the sign is turned: a balance of -300
    // is a prepayment of 300. That covers an unpaid 300 without a question, while an unpaid 300.5
    // asks. A customer who owes 50 has a prepayment of -50, which falls short of an unpaid 0 too.
    const double prepay = keep8(-fmt::textToFloat(b.isEmpty() ? QStringLiteral("0") : b));
    if (prepay >= keep8(unpaid)) return {};
    return prepaymentQuestion(fmt::floatToText(prepay));
}

QString levelColumn(const QString& customerType)
{
    // The length test must come first, because the level is read from the fourth character.
    if (customerType.size() < 4 || customerType == kRetail) return {};
    const QChar level = customerType.at(3);
    // The digit becomes part of a column name in scan's unit lookup, so anything outside 1 to 5
    // has to end here: "1003" gives g_sj3, "1007" gives "".
    if (level < u'1' || level > u'5') return {};
    return QStringLiteral("g_sj") + level;
}

bool lineCellOf(const QString& field, LineCell* cell)
{
    // Field names are matched in lower case. For an unknown field the function returns false and
    // leaves *cell as it was.
    const QString f = field.toLower();
    if (f == u"ls_dj") *cell = LineCell::Price;
    else if (f == u"ls_sl") *cell = LineCell::Qty;
    else if (f == u"ls_dzl") *cell = LineCell::Rate;
    else return false;
    return true;
}

docframe::RateFloor lowestRate()
{
    // The number and the message come from the same setting text, so the user reads the floor
    // exactly as it was written.
    return {docframe::typedNumber(csZdzk, nullptr), minimumRateText(csZdzk)};
}

cmd::Outcome changeLine(qint64 lineId, LineCell cell, const QString& value)
{
    static constexpr docframe::GoodsCellColumns kLine{"jxc_lsxssp", "ls_dj",  "ls_sl",  "ls_zsl", "ls_zje",
                                                      "ls_dzl",     "ls_cbj", "ls_zcb", false};
    // The floor is read again for each change, so an altered setting counts from the next typed
    // cell on.
    return docframe::changeGoodsCell(kLine, lineId, cell, value, lowestRate());
}

namespace {

// The header's values the audit's prepayment question reads.
struct PendingHeader {
    // Tells a missing pending header from one whose amounts are simply 0.
    bool found = false;
    QString customer;
    // 1 brings the prepayment question; 0 makes the audit book the unpaid difference as discount.
    int settlement = 0;
    double payable = 0;
    double paid = 0;
};

PendingHeader pendingHeader(const QString& number)
{
    // Reads a header only while its status is 0, so an audited or unknown number comes back with
    // found false and zero amounts.
    PendingHeader h;
    db::Query& q = openSelect(QStringLiteral("select kh_sn,ls_jsfs,ls_yfje,ls_sfje from jxc_lsxsd where gl_djh=? and ls_status=0 "
                                             "order by id limit 1"),
                              {number});
    if (!q.isEmpty()) {
        h.found = true;
        h.customer = q.field(QStringLiteral("kh_sn")).asString();
        h.settlement = q.field(QStringLiteral("ls_jsfs")).asInteger();
        h.payable = q.field(QStringLiteral("ls_yfje")).asFloat();
        h.paid = q.field(QStringLiteral("ls_sfje")).asFloat();
    }
    // The values are already copied into h, so the query can be closed before returning.
    q.close();
    return h;
}

}  // namespace

cmd::Outcome auditSale(const QString& number, const cmd::Answers& answers)
{
    const PendingHeader h = pendingHeader(number);
    const bool hasLines = !getSqlValue(QStringLiteral("select id from jxc_lsxssp where gl_djh=? limit 1"), {number}).isEmpty();
    // Without a pending header or without lines there is nothing to ask about; the call falls
    // through and auditDocument gives the answer.
    if (h.found && hasLines) {
        // The stock comes first, as the audit tests it; its answer is not asked twice.
        const bool negative = isTrueFlag(csKc);
        // The returned text serves two ends: it is the refusal when negative stock is forbidden
        // and the question when it is allowed.
        const QString shortage = posting::checkNegativeStock(currentDb(), posting::DocType::XS, number, negative);
        if (!shortage.isEmpty()) {
            if (!negative) return cmd::Outcome::refused(shortage);
            // ask gives back an outcome when the audit has to stop here; an empty result means the
            // question is settled and the audit goes on.
            if (auto q = answers.ask(shortage)) return *q;
        }
        if (h.settlement == 1) {
            // Only the part not paid now must be covered: payable 500 with 200 paid asks for a
            // prepayment of 300.
            const QString question = prepaymentShortfall(h.customer, h.payable - h.paid);
            if (!question.isEmpty())
                if (auto q = answers.ask(question)) return *q;
        }
    }
    // Settled by the payment, the difference between receivable and received is the discount.
    const posting::HeaderEdit discount = [number] {
        // The edit looks for status 1, so it counts on the audit having marked the header before
        // it runs. The highest id wins when several rows carry the number.
        const qint64 id = getSqlValue(QStringLiteral("select id from jxc_lsxsd where gl_djh=? and ls_status=1 order by id desc limit 1"), {number})
                              .toLongLong();
        // For settlement 0, receivable 100 and received 95 store a discount of 5. Other
        // settlements keep the discount they have, with null turned into 0.
        execSql(QStringLiteral("update jxc_lsxsd set ls_yhje=case when ls_jsfs=0 then coalesce(ls_yfje,0)-coalesce(ls_sfje,0) "
                               "else coalesce(ls_yhje,0) end where id=?"),
                {id});
    };
    return posting::auditDocument(currentDb(), posting::DocType::XS, number, answers, discount);
}

SalesService::SalesService() : DocumentService(salesKind()) {}

QString SalesService::draftSql() const
{
    // The goods table is joined by g_sn, so a line whose goods row is gone does not appear. The
    // column sj is the price after the rate, a null rate counting as 1: 20 at 0.9 shows 18.
    return QStringLiteral("select b.*,(coalesce(a.g_name,'')||coalesce(b.g_tmbz,'')||coalesce(b.t_zp,'')) as g_name,a.g_jm,a.g_jj,"
                          "a.gg_name,a.color_name,a.g_sccs,a.g_kc,a.g_bz,b.ls_dj*coalesce(b.ls_dzl,1) as sj,a.hj_name "
                          "from jxc_goods a,jxc_lsxssp b where a.g_sn=b.g_sn and %1 order by b.id")
        .arg(draftWhere(QStringLiteral("b.")));
}

cmd::Outcome SalesService::scan(QString& number, const QString& date, const QString& customer, const QString& code,
                                const cmd::Answers& answers)
{
    const QString c = code.trimmed();
    if (c.isEmpty()) return cmd::Outcome::nothing();
    const EntrySettings s = EntrySettings::current();
    const QString goods = docframe::findGoodsByCode(c, s.extraUnits, docframe::LookupOrder::SmallestCode);
    if (goods.isEmpty()) return cmd::Outcome::refused(kBarcodeNotFound);

    const QString type = getKhType(customer);
    const QString level = levelColumn(type);
    // A plain read of the goods' current stock, in base units; the shortage test below uses it
    // before any line exists.
    const double stock = getSqlValue(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {goods}).toDouble();
    const double cost = posting::getCostPrice(currentDb(), goods, date.left(10));
    // The customer's price: the quote or level by the price setting, else the retail price.
    double price = fmt::textToFloat(getSalePrice(customer, goods));

    // One base unit must be in stock, whatever unit the code stands for; nothing is written
    // before this test.
    if (keep8(stock) < 1) {
        if (!isTrueFlag(csKc)) return cmd::Outcome::refused(kStockShortText);
        if (auto q = answers.ask(kStockShortQuestion)) return *q;
    }

    // Asks for the unit's retail price and, for a level customer, its level price too, so the
    // choice below needs no second lookup.
    QStringList unitColumns{QStringLiteral("g_sj")};
    if (!level.isEmpty()) unitColumns << level;
    const docframe::ScannedUnit u = docframe::scannedUnit(goods, c, s.extraUnits, unitColumns);
    if (u.extraUnit) {
        // The extra unit's own price; for a level customer its level price, even when 0.
        price = u.unitValues.value(type == kRetail || level.isEmpty() ? QStringLiteral("g_sj") : level).toDouble();
    }
    // Rounded after the price is final, so the line price, the discounted price and the amount all
    // start from the same figure.
    price = roundTo(price, s.moneyDecimals);
    // The cost is kept per base unit and scaled to the scanned one: cost 2 with factor 12 gives a
    // line cost of 24, while ls_cbj2 below stores the 2.
    const double lineCost = keep8(cost * u.factor);

    // The callback has to write under n, the number addLines hands it, since the number passed in
    // may be replaced.
    return addLines(number, date.left(10), [&](const QString& n) {
        // A successful raise ends the scan here; otherwise a new line is inserted.
        if (s.raiseOnRescan && docframe::raiseScannedLine(kind(), n, goods, c, s, QStringLiteral("ls_dzl"))) return cmd::Outcome::done();
        const double amount = s.ownTotals ? roundTo(price, s.totalDecimals) : price;
        const double totalCost = s.ownTotals ? roundTo(lineCost, s.totalDecimals) : lineCost;
        // Quantity and rate are the literal 1, so the discounted price ls_zhje equals the price.
        // The factor is bound twice, as g_zhxs and as the base quantity ls_zsl, because one unit
        // of factor 12 is 12 base units.
        execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,g_sn,a_name,t_zp,g_zhxs,ls_zsl,"
                               "dw_name,g_sptm,ls_cbj,ls_zcb,ls_cbj2,g_tmbz,t_ph,t_lh,t_khdh) "
                               "values (?,?,1,?,1,?,?,?,'',?,?,?,?,?,?,?,?,'','','')"),
                {n, price, amount, price, goods, adminName, keep8(u.factor), keep8(u.factor), u.unit, c, lineCost, totalCost,
                 keep8(cost), u.note});
        return cmd::Outcome::done();
    });
}

void SalesService::headerExtras(const docframe::SaveInput&, QStringList& columns, QVariantList& values) const
{
    // Columns and values pair up by position, so both lines change together. The discount starts
    // at 0; for a sale settled by the payment the audit fills it in.
    columns << QStringLiteral("ck_sn") << QStringLiteral("u_sn") << QStringLiteral("ls_yhje") << QStringLiteral("ls_th");
    values << QString() << QString() << 0 << 0;
}

QString SalesService::questionBeforeSave(const docframe::SaveInput& in, const EntrySettings& s) const
{
    if (in.settlement != 1) return {};
    // The total comes from the lines under the entry's number, since the question is put before
    // the save.
    return prepaymentShortfall(in.partnerCode, entryTotal(in.number, s) - in.paid);
}

cmd::Outcome SalesService::auditSaved(const QString& number, const cmd::Answers& answers) { return auditSale(number, answers); }

}  // namespace jxc::sales
