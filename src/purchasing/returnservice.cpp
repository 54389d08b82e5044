/*
 * Enters purchase returns, either line by line or by copying a whole audited receipt. Editor lines
 * and default staging check the stock first, and a shortage is refused or put to the operator.
 * Staged rows are confirmed later, and changes to a pending return go through ReturnPendingService
 * so that its header amounts follow. Prices, sorting and most of the document kind come from the
 * receipt's helpers.
 */
#include "purchasing/returnservice.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "core/units.h"
#include "docframe/goodslist.h"
#include "docframe/goodslookup.h"
#include "posting/rounding.h"
#include "purchasing/receiptservice.h"
#include "purchasing/returnpending.h"

#include <algorithm>
#include <cmath>

namespace jxc::purchasing {

using docframe::EntrySettings;
using posting::keep8;
using posting::roundTo;

const docframe::DocKind& returnKind()
{
    static const docframe::DocKind kind = [] {
        // No extra column is passed, so unlike a receipt's staged rows those of a return do not
        // carry t_lh onto the lines.
        docframe::DocKind k = purchaseKind(posting::DocType::CT, QStringLiteral("cgth"), QStringLiteral("退货查询"),
                                           QStringLiteral("增加未审核退货单"));
        k.headerSign = -1;
        // A return sends back what the receipt booked, its discount line included.
        k.totalSkipsDiscountGoods = false;
        k.fixedSettlement = 1;
        return k;
    }();
    return kind;
}

ReturnService::ReturnService() : DocumentService(returnKind()) {}

// Rounds half away from zero at 0 to 15 decimals: 2.346 at two decimals becomes 234.6, then 235,
// then 2.35.
double ReturnService::editorPrice(double price, int decimals)
{
    const double scale = std::pow(10.0, std::clamp(decimals, 0, 15));
    const double r = std::round(price * scale) / scale;
    // A tiny negative price such as -0.001 rounds to negative zero; this turns it into plain zero
    // so that no minus sign shows.
    return r == 0.0 ? 0.0 : r;
}

namespace {

// The stock is counted in base units. Goods without a row read as 0, so a return of them counts as
// a shortage.
double stockOf(const QString& goods)
{
    return getSqlValue(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {goods}).toDouble();
}

}  // namespace

cmd::Outcome ReturnService::writeEditorLine(const ReturnLine& l, const cmd::Answers& answers)
{
    docframe::EditorRow row;
    const cmd::Outcome start = docframe::editorRowStart(l, kReturnQtyNotPositive, &row);
    if (!start.isDone()) return start;
    const EntrySettings s = EntrySettings::current();
    // Compared in base units: 2 boxes of 12 are 24 and exceed a stock of 20, although the typed
    // quantity is only 2.
    if (row.totalQty > keep8(stockOf(l.goods))) {
        // With the csKc flag off a shortage ends the call. With it on, ask either returns an
        // outcome, which goes to the caller before anything is written, or lets the write go on.
        if (!isTrueFlag(csKc)) return cmd::Outcome::refused(kReturnShortageRefusal);
        if (auto q = answers.ask(kReturnShortageQuestion)) return *q;
    }
    if (!QStringList{QStringLiteral("cgth"), QStringLiteral("cgth_add"), QStringLiteral("cgth_modi"), QStringLiteral("cgth_modish")}
             .contains(l.mode))
        return cmd::Outcome::nothing();
    row.price = editorPrice(l.price, s.moneyDecimals);
    // The amount follows from the rounded price, so 2.346 for quantity 3 is 2.35 times 3, or 7.05,
    // before the amount's own rounding. A receipt line keeps its typed total instead.
    row.amount = s.amount(row.price * row.qty);
    row.note = safeSqlText(l.note.trimmed());
    row.newColumns = {{QStringLiteral("g_xlh"), QString(), QString()}};
    // A pending return audited elsewhere meanwhile has books for lines: nothing is written.
    ReturnPendingService pending;
    return writeEditorRow(row, pending);
}

// Stages one base unit of each admitted goods. The shortage questions are settled before the
// transaction opens, so it is not held while the operator decides.
cmd::Outcome ReturnService::stageDefaults(const QStringList& goods, const std::function<bool(const QString&)>& askShortage)
{
    if (goods.isEmpty()) return cmd::Outcome::nothing();
    QString message;
    const QStringList admitted =
        docframe::admitByStock(goods, kReturnShortageQuestion, kReturnShortageRefusal, askShortage, &message);
    const EntrySettings s = EntrySettings::current();
    const QString column = purchasePriceColumn(s.priceRule);
    db::Transaction tx(currentDb());
    for (const QString& g : admitted) {
        const auto staged = docframe::stagedGoods(g, column, s.moneyDecimals);
        // One goods without staging data is left out; the others are still staged.
        if (!staged) continue;
        const double p = staged->price;
        const double amount = s.ownTotals ? roundTo(p, s.totalDecimals) : p;
        execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,t_ph,g_zhxs,ts_zsl,dw_name,g_sptm,g_xlh) "
                               "values (?,?,1,?,1,?,'',1,1,?,?,'')"),
                {g, p, amount, adminName, staged->unit, staged->barcode});
    }
    tx.commit();
    // The message from the stock check goes out with the success, so the caller can show it even
    // though rows were staged.
    return cmd::Outcome::done(message);
}

// Only an audited receipt supplies the header. The line statement takes the new number, the
// operator and the receipt's number in that order, and its two column lists must stay aligned.
// Quantities are copied as positive values, and ordering by id keeps the receipt's line order.
cmd::Outcome ReturnService::copyReceipt(const QString& receipt, QString& number, const QString& date, docframe::DocumentCopy* out)
{
    // The payable is what the lines add up to, so a receipt's discount line does not move the
    // supplier's balance when the return is posted.
    return copyWholeDocument(QStringLiteral("select a.ghs_sn,b.ghs_name,a.j_note,a.j_sfje from jxc_jhd a,jxc_ghsxx b "
                                            "where a.ghs_sn=b.ghs_sn and a.gl_djh=? and a.j_status=1"),
                             QStringLiteral("insert into jxc_thsp (gl_djh,th_dj,th_sl,th_zje,g_sn,a_name,t_ph,g_zhxs,th_zsl,dw_name,"
                                            "g_sptm) select ?,jh_dj,jh_sl,jh_zje,g_sn,?,t_ph,g_zhxs,jh_zsl,dw_name,g_sptm from "
                                            "jxc_jhsp where gl_djh=? order by id"),
                             receipt, number, date, out);
}

cmd::Outcome ReturnService::confirmStagedInto(const QString& number)
{
    // As for receipts, the staged rows are confirmed inside changeLines, and the base class is
    // named to avoid recursion.
    return ReturnPendingService().changeLines(number, [&] { return DocumentService::confirmStagedInto(number); });
}

void ReturnService::updateCheckShdjYfje(const QString& number) { ReturnPendingService().updateHeaderAmounts(number); }

QString ReturnService::goodsListSql(bool supplierGoods, bool byClass, bool anyStock, const QString& order)
{
    docframe::GoodsListSpec s;
    // The text is appended to an existing condition, hence the leading "and"; without anyStock,
    // goods at zero or negative stock drop out.
    s.conditions = anyStock ? QString() : QStringLiteral(" and a.g_kc>0");
    s.byClass = byClass;
    // Pending receipts count too.
    if (supplierGoods) s.partnerGoods = docframe::partnerGoods(QStringLiteral("jxc_jhsp"), QStringLiteral("jxc_jhd"), QStringLiteral("ghs_sn"));
    s.order = order;
    return docframe::goodsListSql(s);
}

// The flags must equal those given to goodsListSql, because they decide which values are bound.
QVariantList ReturnService::goodsListParams(bool supplierGoods, bool byClass, const QString& supplier, const QString& classSn)
{
    return docframe::goodsListParams(byClass, classSn, supplierGoods, supplier);
}

// The last flag is ignored; passing true to the receipt's version selects the "a." prefix and
// reuses its list of sortable fields.
QString ReturnService::goodsListOrder(const QString& field, bool descending, bool)
{
    // The lists always name the goods table "a".
    return ReceiptService::goodsListOrder(field, descending, true);
}

// Names and values are matched by position, so extend both lists together.
void ReturnService::headerExtras(const docframe::SaveInput&, QStringList& columns, QVariantList& values) const
{
    columns << QStringLiteral("ck_sn") << QStringLiteral("u_sn") << QStringLiteral("th_qk");
    values << QString() << QString() << 0;
}

}  // namespace jxc::purchasing
