/*
 * Puts goods lines into a production receipt or a rework return by four routes: the line editor, a
 * staged batch, a barcode scan, and staged rows moved onto a pending document. One flag given at
 * construction selects the document kind, and the same statements serve both because the direction
 * sits in sc_flag. Batch rows wait in jxc_tempspxf until they are copied with the column lists set
 * in the kind, while a scan inserts into jxc_scrksp itself. Work on a pending document goes
 * through a ProductionPendingService built with the same flag.
 */
#include "stockdocs/productionservice.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "core/units.h"
#include "docframe/goodslist.h"
#include "docframe/goodslookup.h"
#include "posting/rounding.h"
#include "stockdocs/productionpending.h"
#include "stockdocs/requisitionservice.h"

namespace jxc::stockdocs {

using docframe::EntrySettings;
using posting::keep8;
using posting::roundTo;

// Both kinds are built once, on first use, and kept in function statics, so the returned reference
// stays valid for as long as a service holds it.
const docframe::DocKind& productionKind(bool rework)
{
    static const auto make = [](bool r) {
        // The rework return asks the same, its query tab's name included.
        docframe::DocKind k = docframe::documentKind(r ? posting::DocType::ST : posting::DocType::SC, QStringLiteral("scrk"),
                                                     r ? QStringLiteral("sctk_wsh") : QStringLiteral("scrk_wsh"), QStringLiteral("生产入库查询"),
                                                     r ? QStringLiteral("增加次品返工商品") : QStringLiteral("增加未审核生产入库单"));
        k.headerSign = r ? -1 : 1;
        k.totalSkipsDiscountGoods = false;
        k.partnerRefusal = QStringLiteral("请选择生产部门！");
        // This list and the one below pair up by position. The sixth entry is the literal 1 or -1
        // that lands in sc_flag, so a column added to one list needs its partner at the same place
        // in the other.
        k.stagedColumns = QStringLiteral("ts_dj,ts_sl,ts_zje,g_sn,a_name,%1,t_ph,g_zhxs,ts_zsl,dw_name,g_sptm").arg(r ? -1 : 1);
        k.lineColumnsFromStaged = QStringLiteral("sc_dj,sc_sl,sc_zje,g_sn,a_name,sc_flag,t_ph,g_zhxs,sc_zsl,dw_name,g_sptm");
        return k;
    };
    static const docframe::DocKind receipt = make(false);
    static const docframe::DocKind reworkKind = make(true);
    return rework ? reworkKind : receipt;
}

ProductionService::ProductionService(bool rework) : DocumentService(productionKind(rework)), rework_(rework) {}

// An empty unit or the goods' base unit reads the average from jxc_goods, another unit reads its
// own row in jxc_goodsdw. A result that is not a number comes out as 0.
double ProductionService::unitAverage(const QString& goods, const QString& unit)
{
    const QString base = getSqlValue(QStringLiteral("select dw_name from jxc_goods where g_sn=?"), {goods});
    if (unit.isEmpty() || unit == base)
        return keep8(getSqlValue(QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"), {goods}).toDouble());
    // Ordering by id makes the choice repeatable should a goods item have two rows for one unit:
    // the oldest id wins.
    return keep8(getSqlValue(QStringLiteral("select g_pjjj from jxc_goodsdw where g_sn=? and dw_name=? order by id limit 1"), {goods, unit})
                     .toDouble());
}

double ProductionService::editorAmount(double qty, double price)
{
    return EntrySettings::current().amount(qty * price);
}

// editorRowStart fills the row and its outcome is passed straight back unless it is done, so
// nothing after it runs on a refused input.
cmd::Outcome ProductionService::writeEditorLine(ProductionLine& l)
{
    docframe::EditorRow row;
    const cmd::Outcome start = docframe::editorRowStart(l, kProductionQtyText, &row);
    if (!start.isDone()) return start;
    // The price is rounded before the amount is taken from it, so the two agree on paper: with two
    // money decimals 1.236 becomes 1.24, and 3 units are worked out from 3.72, not 3.708.
    row.price = roundTo(l.price, EntrySettings::current().moneyDecimals);
    row.amount = editorAmount(row.qty, row.price);
    // The line's note column holds 64 characters; a new goods item's first line carries none.
    if (row.target != docframe::EditorTarget::NewEntry) row.note = safeSqlText(l.note.trimmed()).left(64);
    row.newColumns = {{QString(), QStringLiteral("sc_flag"), sign()}};
    ProductionPendingService pending(rework_);
    const cmd::Outcome o = writeEditorRow(row, pending);
    // Copied back before the outcome is looked at, so the caller holds the number the row ended
    // with even when the write is refused.
    l.number = row.number;
    return o;
}

// Both size tests come before the transaction opens, so an empty or oversized batch touches
// nothing.
cmd::Outcome ProductionService::stageBatch(const QStringList& goods)
{
    if (goods.isEmpty()) return cmd::Outcome::nothing();
    if (goods.size() > docframe::kBatchLimit) return cmd::Outcome::refused(docframe::kBatchLimitText);
    const EntrySettings s = EntrySettings::current();
    db::Transaction tx(currentDb());
    for (const QString& g : goods) {
        // Produced goods are taken in at their average cost.
        const auto staged = docframe::stagedGoods(g, QStringLiteral("g_pjjj"), s.moneyDecimals);
        // A code that yields no staged goods is skipped without a message, so a batch can return
        // done with fewer rows than it was given.
        if (!staged) continue;
        const double price = staged->price;
        // For a quantity of 1 the amount is the price itself, rounded again only with ownTotals:
        // 12.36 at one total decimal is stored as 12.4. Factor and base quantity are both 1
        // because the row is in the base unit.
        execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,t_ph,g_zhxs,ts_zsl,dw_name,g_sptm) "
                               "values (?,?,1,?,1,?,'',1,1,?,?)"),
                {g, price, s.ownTotals ? roundTo(price, s.totalDecimals) : price, adminName, staged->unit, staged->barcode});
    }
    tx.commit();
    return cmd::Outcome::done();
}

QString ProductionService::goodsListSql(bool byClass, const QString& order)
{
    docframe::GoodsListSpec s;
    s.byClass = byClass;
    s.order = order;
    return docframe::goodsListSql(s);
}

cmd::Outcome ProductionService::confirmStagedInto(const QString& number)
{
    ProductionPendingService pending(rework_);
    // Inside the pending change's own transaction, so no savepoint of a second one.
    return pending.changeLines(number, [&] {
        insertStaged(number);
        return cmd::Outcome::done();
    });
}

// Code, goods, unit and price are settled first; addLines then supplies the document number to the
// callback, which does the writing.
cmd::Outcome ProductionService::scan(QString& number, const QString& date, const QString& barcode)
{
    const QString t = RequisitionService::scannedCode(barcode);
    if (t.isEmpty()) return cmd::Outcome::nothing();
    const EntrySettings s = EntrySettings::current();
    const QString goods = docframe::findGoodsByCode(t, s.extraUnits, docframe::LookupOrder::SmallestCode);
    if (goods.isEmpty()) return cmd::Outcome::refused(docframe::kBarcodeNotFound);
    const docframe::ScannedUnit u = docframe::scannedUnit(goods, t, s.extraUnits, {QStringLiteral("g_pjjj")});
    // An extra unit brings its own average from scannedUnit, so the price is already per scanned
    // unit and must not be multiplied by the factor.
    const double cost = u.extraUnit ? u.unitValues.value(QStringLiteral("g_pjjj")).toDouble()
                                    : getSqlValue(QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"), {goods}).toDouble();
    const double price = roundTo(cost, s.moneyDecimals);
    return addLines(number, date, [&](const QString& n) {
        // A raised line ends the callback here; falling through would add a second line for the
        // same scan.
        if (s.raiseOnRescan && docframe::raiseScannedLine(kind(), n, goods, t, s)) return cmd::Outcome::done();
        // One scanned unit is stored with its factor as base quantity too: a box of 12 gives sc_sl
        // 1, g_zhxs 12 and sc_zsl 12.
        execSql(QStringLiteral("insert into jxc_scrksp (gl_djh,sc_dj,sc_sl,sc_zje,g_sn,sc_flag,a_name,g_zhxs,sc_zsl,dw_name,g_sptm,t_ph) "
                               "values (?,?,1,?,?,?,?,?,?,?,?,'')"),
                {n, price, s.ownTotals ? roundTo(price, s.totalDecimals) : price, goods, sign(), adminName, u.factor, u.factor,
                 u.unit, t});
        return cmd::Outcome::done();
    });
}

// A number without lines has a null sum, which reads as 0 here.
double ProductionService::linesTotal(const QString& number)
{
    return keep8(getSqlValue(QStringLiteral("select sum(sc_zje) from jxc_scrksp where gl_djh=?"), {number}).toDouble());
}

// Columns and values pair by position, six of each, so they must grow together.
void ProductionService::headerExtras(const docframe::SaveInput&, QStringList& columns, QVariantList& values) const
{
    columns << QStringLiteral("sc_flag") << QStringLiteral("ck_sn") << QStringLiteral("u_sn") << QStringLiteral("ghs_sn")
            << QStringLiteral("sc_chkrq") << QStringLiteral("sc_yhje");
    values << sign() << QString() << QString() << QString() << QString() << 0;
}

// The payable amount passed in is ignored, as the statement copies sc_yfje from the header row
// itself; that row must therefore already be written. A header whose sc_status is no longer 0 is
// left alone.
void ProductionService::balance(const docframe::SaveInput&, const QString& number, double, const docframe::EntrySettings&)
{
    // Nothing is paid for a production document: both header amounts are the lines' total.
    execSql(QStringLiteral("update jxc_scrkd set sc_sfje=sc_yfje where gl_djh=? and sc_status=0"), {number});
}

}  // namespace jxc::stockdocs
