/*
 * Lists goods for a sale or its gifts, stages the chosen ones as rows of jxc_tempspxf under the
 * operator's name, and moves them into a sale. The gift flag picks the document kind and narrows
 * the goods list. stageRow prices a row from the customer, stageGift stages at 0, and both take
 * the cost at the sale's date. Staged rows can be edited with changeStaged until confirmStagedInto
 * puts them into a pending sale.
 */
#include "sales/salespicker.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/units.h"
#include "docframe/goodslist.h"
#include "docframe/goodslookup.h"
#include "platform/format/numtext.h"
#include "posting/costprice.h"
#include "posting/rounding.h"
#include "sales/salespending.h"
#include "sales/salesservice.h"

namespace jxc::sales {

using docframe::EntrySettings;
using posting::keep8;

namespace {

// The staged row's columns and the line's, in the same order; `ownCost` adds ts_cbj2 -> ls_cbj2.
docframe::DocKind pickerKind(bool ownCost)
{
    docframe::DocKind k = salesKind();
    // The two lists pair by position, so a column added to one needs its partner in the other.
    // ts_zje stands twice because it fills both ls_zje and ls_zhje, and the literal '' fills
    // g_tmbz.
    QString staged = QStringLiteral("ts_dj,ts_sl,ts_dzl,ts_zje,ts_zje,ts_zsl,ts_cbj,ts_zcb,g_sn,a_name,t_ph,g_zhxs,dw_name,g_sptm,'',"
                                    "t_zp,t_lh,t_khdh");
    QString lines = QStringLiteral("ls_dj,ls_sl,ls_dzl,ls_zje,ls_zhje,ls_zsl,ls_cbj,ls_zcb,g_sn,a_name,t_ph,g_zhxs,dw_name,g_sptm,"
                                   "g_tmbz,t_zp,t_lh,t_khdh");
    if (ownCost) {
        staged += QStringLiteral(",ts_cbj2");
        lines += QStringLiteral(",ls_cbj2");
    }
    k.stagedColumns = staged;
    k.lineColumnsFromStaged = lines;
    return k;
}

double listedStock(const QString& goods)
{
    return getSqlValue(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {goods}).toDouble();
}

}  // namespace

const docframe::DocKind& salesPickerKind()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const docframe::DocKind kind = pickerKind(true);
    return kind;
}

const docframe::DocKind& giftPickerKind()
{
    static const docframe::DocKind kind = pickerKind(false);
    return kind;
}

SalesPickerService::SalesPickerService(SaleContext sale, bool gifts)
    : DocumentService(gifts ? giftPickerKind() : salesPickerKind()), sale_(std::move(sale)), gifts_(gifts)
{
}

QString SalesPickerService::goodsListSql(bool byCustomer, bool byClass, const QString& order) const
{
    docframe::GoodsListSpec s;
    if (gifts_) s.conditions = QStringLiteral(" and coalesce(a.g_iszp,0)<>0");
    // Appended, so a gift list keeps its gift condition beside the stock one.
    if (!isTrueFlag(csKc)) s.conditions += QStringLiteral(" and a.g_kc>0");
    s.byClass = byClass;
    // The gift picker offers every gift goods item, whoever the customer.
    if (byCustomer && !gifts_)
        s.partnerGoods =
            docframe::partnerGoods(QStringLiteral("jxc_lsxssp"), QStringLiteral("jxc_lsxsd"), QStringLiteral("kh_sn"), QStringLiteral("ls_status"));
    s.order = order;
    s.defaultOrder = QStringLiteral(" order by a.g_xspl desc,a.g_sn");
    return docframe::goodsListSql(s);
}

QVariantList SalesPickerService::goodsListParams(bool byCustomer, bool byClass, const QString& classSn) const
{
    // The customer test must match the one in goodsListSql, or the values would no longer fit the
    // statement's placeholders; the gift list therefore passes false even with byCustomer set.
    return docframe::goodsListParams(byClass, classSn, byCustomer && !gifts_, sale_.customer);
}

QString SalesPickerService::goodsListOrder(const QString& field, bool descending, bool)
{
    // A field is lowered before it is looked up, so these entries must be in lower case.
    static const QStringList fields{QStringLiteral("g_sn"),  QStringLiteral("g_name"),     QStringLiteral("dw_name"),
                                    QStringLiteral("gg_name"), QStringLiteral("color_name"), QStringLiteral("g_sj"),
                                    QStringLiteral("kc_sl")};
    // The code last, so equal values keep one order on every engine.
    return docframe::goodsListOrder(fields, field.toLower(), descending, QStringLiteral("a."), QStringLiteral(",a.g_sn"));
}

QStringList SalesPickerService::admitBatch(const QStringList& goods, const std::function<bool(const QString&)>& ask, QString* refusal)
{
    return docframe::admitByStock(goods, kStockShortQuestion, kPickerStockText, ask, refusal);
}

void SalesPickerService::stageRow(const QString& goods, double qty, const EntrySettings& s)
{
    // The sale's price follows the customer, not a goods column.
    const auto g = docframe::stagedGoods(goods, {}, s.moneyDecimals);
    // Goods without data add no row, and the caller is not told, since nothing is returned.
    if (!g) return;
    const double price = fmt::textToFloat(getSalePrice(sale_.customer, goods));
    const double cost = posting::getCostPrice(currentDb(), goods, sale_.date.left(10));
    const double n = keep8(qty);
    // Price 2.5, cost 1.8 and quantity 3 give an amount of 7.5 and a total cost of 5.4. Only the
    // product is rounded to the amount's decimals. The factor is 1, so n also serves as the base
    // quantity.
    const double amount = s.amount(n * price);
    const double totalCost = s.amount(n * cost);
    execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,t_zp,t_ph,g_zhxs,ts_zsl,dw_name,g_sptm,"
                           "ts_cbj,ts_zcb,ts_cbj2,t_lh,t_khdh,ts_note) values (?,?,?,?,1,?,'','',1,?,?,?,?,?,?,'','','')"),
            {goods, keep8(price), n, amount, adminName, n, g->unit, g->barcode, keep8(cost), totalCost, keep8(cost)});
}

cmd::Outcome SalesPickerService::giftAddCheck(const QString& goods, double stock) const
{
    if (!getSqlValue(QStringLiteral("select g_sn from jxc_tempspxf where g_sn=? and a_name=? limit 1"), {goods, adminName}).isEmpty())
        return cmd::Outcome::refused(kGiftDuplicateText);
    // Only a setting that says "0" or "False" forbids it here: an empty one lets the gift through.
    const bool negativeForbidden = csKc == QLatin1String("0") || csKc == QLatin1String("False");
    if (keep8(stock) <= 0 && negativeForbidden) return cmd::Outcome::refused(kGiftNoStockText);
    return cmd::Outcome::done();
}

cmd::Outcome SalesPickerService::stageGift(const QString& goods, const cmd::Answers& answers)
{
    // Stock of 0.5 is already too little for the one unit staged. The refusal or question comes
    // before the transaction opens, so none is held while an answer is awaited; an outcome
    // returned by ask ends the staging with that outcome.
    if (keep8(listedStock(goods)) < 1) {
        if (!isTrueFlag(csKc)) return cmd::Outcome::refused(kGiftStageShortText);
        if (auto q = answers.ask(kStockShortQuestion)) return *q;
    }
    db::Transaction tx(currentDb());
    db::Query& q = openSelect(QStringLiteral("select dw_name,g_sptm from jxc_goods where g_sn=?"), {goods});
    if (q.isEmpty()) {
        q.close();
        return cmd::Outcome::refused(docframe::kNoGoodsText);
    }
    const QString unit = q.field(QStringLiteral("dw_name")).asString();
    const QString barcode = q.field(QStringLiteral("g_sptm")).asString();
    q.close();
    const double cost = keep8(posting::getCostPrice(currentDb(), goods, sale_.date.left(10)));
    // One unit makes cost and total cost the same, hence the value three times. ts_cbj2 is written
    // here too, though giftPickerKind leaves it out of the columns carried to the sale's lines.
    execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,t_zp,t_ph,g_zhxs,ts_zsl,dw_name,g_sptm,"
                           "ts_cbj,ts_zcb,ts_cbj2,t_lh,t_khdh,ts_note) values (?,0,1,0,1,?,?,'',1,1,?,?,?,?,?,'','','')"),
            {goods, adminName, kGiftMark, unit, barcode, cost, cost, cost});
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome SalesPickerService::changeStaged(qint64 id, StagedCell cell, const QString& value)
{
    static constexpr docframe::GoodsCellColumns kStaged{"jxc_tempspxf", "ts_dj",  "ts_sl",  "ts_zsl", "ts_zje",
                                                        "ts_dzl",       "ts_cbj", "ts_zcb", true};
    return docframe::changeGoodsCell(kStaged, id, cell, value, lowestRate());
}

cmd::Outcome SalesPickerService::confirmStagedInto(const QString& number)
{
    SalesPendingService pending;
    // The base class is named explicitly: a plain call would land in this override again and
    // recurse without end. It runs as the callback of changeLines, which ties it to the sale still
    // being pending.
    return pending.changeLines(number, [&] { return DocumentService::confirmStagedInto(number); });
}

}  // namespace jxc::sales
