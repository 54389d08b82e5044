/*
 * Fills requisitions with lines priced at cost, taken from the line editor, the goods picker, a
 * copied receipt, a scanned barcode or the components of a kit. Picked goods wait in jxc_tempspxf,
 * while copying, scanning and kit issue insert into jxc_bmlysp inside callbacks that are handed
 * the document number. Most prices come from getCostPrice for the document's date, but a kit uses
 * the average held in g_pjjj. Stock shortages are put to the user or refused before any line is
 * inserted. The header total is summed from the stored lines, so these must be in place when the
 * header is saved.
 */
#include "stockdocs/requisitionservice.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "core/units.h"
#include "docframe/goodslist.h"
#include "docframe/goodslookup.h"
#include "posting/costprice.h"
#include "posting/rounding.h"
#include "stockdocs/requisitionpending.h"

#include <vector>

namespace jxc::stockdocs {

using docframe::EntrySettings;
using posting::keep8;
using posting::roundTo;

const docframe::DocKind& requisitionKind()
{
    static const docframe::DocKind kind = [] {
        docframe::DocKind k = docframe::documentKind(posting::DocType::LY, QStringLiteral("bmly"), QStringLiteral("bmlysh"),
                                                     QStringLiteral("部门领用查询"), QStringLiteral("增加未审核部门领用单"));
        k.totalSkipsDiscountGoods = false;
        k.partnerRefusal = QStringLiteral("请选择领用部门！");
        // Matched by position with the list below. The trailing literals 1 and '' fill ly_flag and
        // gl_djh2, so a staged line is marked as a requisition with no source document.
        k.stagedColumns = QStringLiteral("ts_dj,ts_sl,ts_zje,ts_zsl,g_sn,a_name,t_ph,g_zhxs,dw_name,g_sptm,1,''");
        k.lineColumnsFromStaged = QStringLiteral("ly_dj,ly_sl,ly_zje,ly_zsl,g_sn,a_name,t_ph,g_zhxs,dw_name,g_sptm,ly_flag,gl_djh2");
        return k;
    }();
    return kind;
}

RequisitionService::RequisitionService() : DocumentService(requisitionKind()) {}

// getCostPrice gives the cost of one base unit, and the factor turns it into that of the asked
// unit: 2.5 with a factor of 12 gives 30. With extra units switched off the unit is ignored and
// the result stays 2.5.
double RequisitionService::unitCost(const QString& goods, const QString& date, const QString& unit) const
{
    const double cost = posting::getCostPrice(currentDb(), goods, date);
    if (unit.isEmpty() || !EntrySettings::current().extraUnits) return keep8(cost);
    return keep8(cost * getUnitFactor(goods, unit));
}

// Compares in base units: 2 boxes of 12 against a stock of 20 is 24 and gives a message, while a
// need equal to the stock gives none. negativeStock decides whether that message is a question or
// a plain refusal. Both sides pass through keep8 so that floating-point residue cannot turn an
// exact match into a shortage.
QString RequisitionService::editorStockMessage(double stock, double qty, double factor, bool negativeStock)
{
    if (keep8(qty * factor) <= keep8(stock)) return {};
    return negativeStock ? kStockBelowEditorQuestion : kStockBelowEditorText;
}

// No stock is tested here; editorStockMessage is a separate step for the caller. The price goes
// through keep8 and not the money decimals, unlike a production line, so the cost keeps its finer
// digits.
cmd::Outcome RequisitionService::writeEditorLine(const RequisitionLine& l)
{
    docframe::EditorRow row;
    const cmd::Outcome start = docframe::editorRowStart(l, kQtyNotPositiveText, &row);
    if (!start.isDone()) return start;
    row.price = keep8(l.price);
    row.amount = EntrySettings::current().amount(row.price * row.qty);
    row.note = safeSqlText(l.note.trimmed()).left(64);
    RequisitionPendingService pending;
    return writeEditorRow(row, pending);
}

// Opens no transaction of its own; stageBatch wraps the calls in one. A code missing from
// jxc_goods is still staged, with unit and barcode empty.
void RequisitionService::stageGoods(const QString& goods, const QString& date)
{
    const EntrySettings s = EntrySettings::current();
    const double c = unitCost(goods, date);
    db::Query& q = openSelect(QStringLiteral("select dw_name,g_sptm from jxc_goods where g_sn=?"), {goods});
    const QString unit = q.isEmpty() ? QString() : q.field(QStringLiteral("dw_name")).asString();
    const QString barcode = q.isEmpty() ? QString() : q.field(QStringLiteral("g_sptm")).asString();
    // Unit and barcode are copied out above because the insert needs them after the query is
    // closed.
    q.close();
    execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,t_ph,ts_sl,ts_zje,ts_dzl,a_name,g_zhxs,ts_zsl,dw_name,g_sptm) "
                           "values (?,?,'',1,?,1,?,1,1,?,?)"),
            {goods, c, s.amount(c), adminName, unit, barcode});
}

cmd::Outcome RequisitionService::stageBatch(const QStringList& goods, const QString& date,
                                            const std::function<bool(const QString&)>& askShortage)
{
    if (goods.isEmpty()) return cmd::Outcome::nothing();
    if (goods.size() > docframe::kBatchLimit) return cmd::Outcome::refused(docframe::kBatchLimitText);
    QString message;
    // Shortages are settled before the transaction opens, so no transaction is held while the user
    // is thinking. Only the admitted goods are staged, and the message travels with a done
    // outcome, even if none were admitted.
    const QStringList admitted = docframe::admitByStock(goods, kPickerStockQuestion, kPickerStockText, askShortage, &message);
    db::Transaction tx(currentDb());
    for (const QString& g : admitted) stageGoods(g, date);
    tx.commit();
    return cmd::Outcome::done(message);
}

// Without anyStock the list keeps goods with stock above 0, which hides both zero and negative
// stock.
QString RequisitionService::goodsListSql(bool byClass, bool anyStock, const QString& order)
{
    docframe::GoodsListSpec s;
    s.conditions = anyStock ? QString() : QStringLiteral(" and a.g_kc>0");
    s.byClass = byClass;
    s.order = order;
    return docframe::goodsListSql(s);
}

// An unknown receipt ends as nothing, with number and note untouched. The note is filled in before
// the copy starts, so it is set even if startCopy then refuses.
cmd::Outcome RequisitionService::copyReceipt(QString& number, const QString& date, const QString& receipt, QString* note)
{
    if (getSqlValue(QStringLiteral("select id from jxc_jhd where gl_djh=? order by id limit 1"), {receipt}).isEmpty())
        return cmd::Outcome::nothing();
    if (note) *note = getSqlValue(QStringLiteral("select j_note from jxc_jhd where gl_djh=? order by id limit 1"), {receipt});
    const EntrySettings s = EntrySettings::current();
    return startCopy(number, date, [&](const QString& n) {
        struct Line {
            QString goods;
            double qty, factor, totalQty;
            QString note, unit, barcode;
        };
        std::vector<Line> lines;
        {
            // All lines are read into the vector and the query closed before the first insert, so
            // reading and writing do not overlap. The discount goods are left out.
            db::Query& q = openSelect(QStringLiteral("select g_sn,jh_sl,g_zhxs,jh_zsl,t_ph,dw_name,g_sptm from jxc_jhsp "
                                                     "where gl_djh=? and g_sn<>? order by id"),
                                      {receipt, posting::discountGoods()});
            for (q.first(); !q.eof(); q.next())
                lines.push_back({q.field(QStringLiteral("g_sn")).asString(), q.field(QStringLiteral("jh_sl")).asFloat(),
                                 q.field(QStringLiteral("g_zhxs")).asFloat(), q.field(QStringLiteral("jh_zsl")).asFloat(),
                                 q.field(QStringLiteral("t_ph")).asString(), q.field(QStringLiteral("dw_name")).asString(),
                                 q.field(QStringLiteral("g_sptm")).asString()});
            q.close();
        }
        // The cost per base unit once per goods item; a line in an extra unit is priced per its unit.
        QHash<QString, double> cost;
        for (const Line& l : lines) {
            if (!cost.contains(l.goods)) cost.insert(l.goods, posting::getCostPrice(currentDb(), l.goods, date));
            // A factor that is missing or not above 0 counts as 1, otherwise the line would be
            // priced at 0 or below. With a cost of 2.5, a line of 3 boxes of 12 gets price 30 and
            // amount 90.
            const double factor = posting::sign8(l.factor) > 0 ? l.factor : 1.0;
            const double price = keep8(cost.value(l.goods) * factor);
            // gl_djh2 keeps the receipt's number on every copied line, and quantities and unit are
            // carried over; only price and amount are worked out anew.
            execSql(QStringLiteral("insert into jxc_bmlysp (gl_djh,ly_sl,ly_dj,ly_zje,g_sn,a_name,ly_flag,t_ph,gl_djh2,g_zhxs,ly_zsl,"
                                   "dw_name,g_sptm) values (?,?,?,?,?,?,1,?,?,?,?,?,?)"),
                    {n, keep8(l.qty), price, s.amount(price * l.qty), l.goods, adminName, l.note, receipt, factor,
                     keep8(l.totalQty), l.unit, l.barcode});
        }
        return cmd::Outcome::done();
    });
}

// "A1，5" gives "A1", whereas an ordinary comma stays part of the code. Text that starts with the
// full-width comma gives an empty code, which the scans treat as nothing to do.
QString RequisitionService::scannedCode(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype comma = t.indexOf(QChar(0xFF0C));
    return comma < 0 ? t : t.left(comma).trimmed();
}

cmd::Outcome RequisitionService::scan(QString& number, const QString& date, const QString& barcode, const cmd::Answers& answers)
{
    const QString t = scannedCode(barcode);
    if (t.isEmpty()) return cmd::Outcome::nothing();
    const EntrySettings s = EntrySettings::current();
    const QString goods = docframe::findGoodsByCode(t, s.extraUnits, docframe::LookupOrder::SmallestCode);
    if (goods.isEmpty()) return cmd::Outcome::refused(docframe::kBarcodeNotFound);
    const docframe::ScannedUnit u = docframe::scannedUnit(goods, t, s.extraUnits);
    const double stock = getSqlValue(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {goods}).toDouble();
    // One scanned unit is compared in base units, so a box of 12 is short at a stock of 10. With
    // csKc off this is a refusal; with it on the user is asked, and an outcome returned by ask
    // ends the scan. Standing before addLines, it leaves the number and the lines untouched.
    if (keep8(stock) < keep8(u.factor)) {
        if (!isTrueFlag(csKc)) return cmd::Outcome::refused(kScanStockText);
        if (auto q = answers.ask(kScanStockQuestion)) return *q;
    }
    // The price is for the scanned unit: the base unit's cost times the factor, not an average
    // kept for the extra unit.
    const double price = keep8(u.factor * posting::getCostPrice(currentDb(), goods, date));
    return addLines(number, date, [&](const QString& n) {
        // When an existing line has been raised, the insert below must not run, or the scan would
        // count twice.
        if (s.raiseOnRescan && docframe::raiseScannedLine(kind(), n, goods, t, s)) return cmd::Outcome::done();
        execSql(QStringLiteral("insert into jxc_bmlysp (gl_djh,ly_dj,ly_sl,ly_zje,g_sn,ly_flag,a_name,g_zhxs,ly_zsl,dw_name,g_sptm) "
                               "values (?,?,1,?,?,1,?,?,?,?,?)"),
                {n, price, s.amount(price), goods, adminName, u.factor, u.factor, u.unit, t});
        return cmd::Outcome::done();
    });
}

// Each component becomes a line of its own in its base unit, with the quantity for all sets; the
// kit itself gets no line. A kit without components adds nothing and still returns done.
cmd::Outcome RequisitionService::issueKit(QString& number, const QString& date, const QString& kit, double sets,
                                          const cmd::Answers& answers)
{
    if (keep8(sets) <= 0) return cmd::Outcome::refused(kQtyNotPositiveText);
    const EntrySettings s = EntrySettings::current();
    return addLines(number, date, [&](const QString& n) {
        struct Component {
            QString goods;
            double qty;    // for all the sets, base units
            double stock;
            double cost;   // moving average, unrounded
            QString unit, barcode;
        };
        std::vector<Component> parts;
        {
            // Read inside the transaction: the stock asked about is the stock the lines go out of.
            db::Query& q = openSelect(QStringLiteral("select c.pl_gsn,c.pl_sl,b.g_kc,b.g_pjjj,b.dw_name,b.g_sptm from jxc_plxx c "
                                                     "join jxc_goods b on b.g_sn=c.pl_gsn where c.g_sn=? order by c.id"),
                                      {kit});
            // The quantity per set is multiplied out here, so the stock test and the line use the
            // same figure: 0.5 per set for 10 sets is 5.
            for (q.first(); !q.eof(); q.next())
                parts.push_back({q.field(QStringLiteral("pl_gsn")).asString(), keep8(q.field(QStringLiteral("pl_sl")).asFloat() * sets),
                                 q.field(QStringLiteral("g_kc")).asFloat(), q.field(QStringLiteral("g_pjjj")).asFloat(),
                                 q.field(QStringLiteral("dw_name")).asString(), q.field(QStringLiteral("g_sptm")).asString()});
            q.close();
        }
        // One question covers the whole kit: after the first shortage is accepted the loop stops,
        // so further short components raise no more questions. It runs ahead of the inserts, so
        // leaving here has written no lines.
        for (const Component& c : parts) {
            if (keep8(c.stock - c.qty) < 0) {
                if (auto asked = answers.ask(kKitStockQuestion)) return *asked;
                break;
            }
        }
        for (const Component& c : parts) {
            // The amount comes from the unrounded average, not from the stored price. At two
            // decimals, a cost of 1.2345 for 100 units stores price 1.23 and amount 123.45, where
            // the rounded price would give 123.
            execSql(QStringLiteral("insert into jxc_bmlysp (gl_djh,ly_sl,ly_dj,ly_zje,g_sn,a_name,ly_flag,g_zhxs,ly_zsl,dw_name,g_sptm) "
                                   "values (?,?,?,?,?,?,1,1,?,?,?)"),
                    {n, c.qty, roundTo(c.cost, s.moneyDecimals), roundTo(c.cost * c.qty, s.amountDecimals()), c.goods, adminName, c.qty,
                     c.unit, c.barcode});
        }
        return cmd::Outcome::done();
    });
}

QString RequisitionService::kitNote(const QString& kitName, const QString& sets)
{
    return kitName + QStringLiteral("：【数量：") + sets + QStringLiteral("】  配料领用出库。");
}

// The pending service owns the status check and the header update, so staged rows must go in
// through its changeLines and not by calling insertStaged directly.
cmd::Outcome RequisitionService::confirmStagedInto(const QString& number)
{
    RequisitionPendingService pending;
    // Inside the pending change's own transaction, so no savepoint of a second one.
    return pending.changeLines(number, [&] {
        insertStaged(number);
        return cmd::Outcome::done();
    });
}

// Both the header save and the pending update take their total from here, so the two cannot drift
// apart. No lines means a null sum, read as 0.
double RequisitionService::linesTotal(const QString& number)
{
    return keep8(getSqlValue(QStringLiteral("select sum(ly_zje) from jxc_bmlysp where gl_djh=?"), {number}).toDouble());
}

// Newest rows come first. The join hides a staged row whose code is not in jxc_goods, although the
// row remains staged.
QString RequisitionService::requisitionStagedSql()
{
    return QStringLiteral("select b.g_name,b.gg_name,b.color_name,a.* from jxc_tempspxf a,jxc_goods b where a.a_name=? "
                          "and a.g_sn=b.g_sn order by a.id desc");
}

// The six values follow the order of the six columns.
void RequisitionService::headerExtras(const docframe::SaveInput& in, QStringList& columns, QVariantList& values) const
{
    // The total of the lines the header is saved over (the save has settled the number by now).
    columns << QStringLiteral("ly_zje") << QStringLiteral("ly_flag") << QStringLiteral("xm_name") << QStringLiteral("ck_sn")
            << QStringLiteral("u_sn") << QStringLiteral("ly_chkrq");
    values << linesTotal(in.number) << 1 << project_ << QString() << QString() << QString();
}

}  // namespace jxc::stockdocs
