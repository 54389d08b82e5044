/*
 * Enters and edits the lines of a purchase receipt, priced by the purchase price setting. Lines
 * arrive by barcode scan, from the line editor, or through staged rows in jxc_tempspxf that are
 * later confirmed onto the document. Changes to a receipt already saved as pending go through
 * ReceiptPendingService, so its header amounts follow the lines. The kind built by purchaseKind
 * and the price and sort helpers are also used for purchase returns.
 */
#include "purchasing/receiptservice.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/textsafe.h"
#include "core/units.h"
#include "docframe/goodslist.h"
#include "docframe/goodslookup.h"
#include "posting/rounding.h"
#include "purchasing/receiptpending.h"

namespace jxc::purchasing {

using docframe::EntrySettings;
using posting::keep8;
using posting::roundTo;

// Builds the part of the kind that receipts and returns share; a key "cgjh" gives the pending key
// "cgjh_wsh". The caller sets what differs, such as the header sign.
docframe::DocKind purchaseKind(posting::DocType type, const QString& key, const QString& queryTab, const QString& pendingLog,
                               const QString& extra)
{
    docframe::DocKind k = docframe::documentKind(type, key, key + QStringLiteral("_wsh"), queryTab, pendingLog);
    k.partnerRefusal = QStringLiteral("请选择供货商！");
    const QString common = QStringLiteral(",g_sn,a_name,t_ph,g_zhxs,dw_name,g_sptm") + (extra.isEmpty() ? QString() : u',' + extra);
    // This list and the one below pair up by position: price, quantity, amount, base quantity,
    // then the common columns. A column added to or moved in one must change in the other too, or
    // staged values land in the wrong line column.
    k.stagedColumns = QStringLiteral("ts_dj,ts_sl,ts_zje,ts_zsl") + common;
    k.lineColumnsFromStaged = QStringList{k.linePrice(), k.lineQty(), k.lineAmount(), k.lineTotalQty()}.join(u',') + common;
    return k;
}

const docframe::DocKind& receiptKind()
{
    static const docframe::DocKind kind = [] {
        docframe::DocKind k = purchaseKind(posting::DocType::CJ, QStringLiteral("cgjh"), QStringLiteral("采购入库查询"),
                                           QStringLiteral("增加未审核进货单"), QStringLiteral("t_lh"));
        k.headerSign = 1;
        k.totalSkipsDiscountGoods = true;
        k.settledByPaid = true;
        k.editor.partNo = {QStringLiteral("t_lh"), QStringLiteral("t_lh")};
        // The receipt's own words: a purchase order, not a document.
        k.confirmPending = QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购单，"
                                          "可以在“待审核采\r\n\r\n购单”面板中，进行修改及审核操作！");
        return k;
    }();
    return kind;
}

// Callers splice the result into SQL text, since a column name cannot be bound, so only these
// three literals may come out, whatever the setting holds.
QString purchasePriceColumn(const QString& rule)
{
    if (rule == QLatin1String("1")) return QStringLiteral("g_scjj");
    if (rule == QLatin1String("2")) return QStringLiteral("g_jj");
    return QStringLiteral("g_pjjj");
}

ReceiptService::ReceiptService() : DocumentService(receiptKind()) {}

double ReceiptService::defaultPrice(const QString& goods, const QString& unit) const
{
    return defaultPurchasePrice(goods, unit);
}

// The base unit is priced from jxc_goods and other units from jxc_goodsdw, so the price column
// must exist under the same name in both tables. The price comes back unrounded; scan rounds its
// own.
double defaultPurchasePrice(const QString& goods, const QString& unit)
{
    const QString column = purchasePriceColumn(EntrySettings::current().priceRule);
    const QString base = getSqlValue(QStringLiteral("select dw_name from jxc_goods where g_sn=?"), {goods});
    if (unit.isEmpty() || unit == base)
        return getSqlValue(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(column), {goods}).toDouble();
    return getSqlValue(QStringLiteral("select %1 from jxc_goodsdw where g_sn=? and dw_name=?").arg(column), {goods, unit})
        .toDouble();
}

// Finds the goods and its price first and opens the document only once there is something to
// write, so an empty or unknown barcode returns before addLines can touch the number.
cmd::Outcome ReceiptService::scan(QString& number, const QString& date, const QString& barcode)
{
    const QString t = barcode.trimmed();
    if (t.isEmpty()) return cmd::Outcome::nothing();
    const EntrySettings s = EntrySettings::current();
    const QString goods = docframe::findGoodsByCode(t, s.extraUnits, docframe::LookupOrder::GoodsFirst);
    if (goods.isEmpty()) return cmd::Outcome::refused(kBarcodeNotFound);

    const QString column = purchasePriceColumn(s.priceRule);
    const docframe::ScannedUnit u = docframe::scannedUnit(goods, t, s.extraUnits, {column});
    // An extra unit carries its own price; otherwise the price is that of the goods itself.
    double price = u.extraUnit ? u.unitValues.value(column).toDouble()
                               : getSqlValue(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(column), {goods}).toDouble();
    price = roundTo(price, s.moneyDecimals);

    return addLines(number, date, [&](const QString& n) {
        // A raised line ends the scan here, so a repeated scan does not also insert a second line.
        // Both branches write under n, the number addLines passes in, because the caller's number
        // may be redrawn.
        if (s.raiseOnRescan && docframe::raiseScannedLine(kind(), n, goods, t, s)) return cmd::Outcome::done();
        // The quantity is 1, so the amount is the price, rounded once more when totals have their
        // own decimals: 2.37 with one total decimal gives 2.4.
        const double amount = s.ownTotals ? roundTo(price, s.totalDecimals) : price;
        // The factor is written twice, as g_zhxs and as the base quantity: one scanned box of 12
        // has jh_sl 1 and jh_zsl 12.
        execSql(QStringLiteral("insert into jxc_jhsp (gl_djh,jh_dj,jh_sl,jh_zje,g_sn,a_name,g_zhxs,jh_zsl,dw_name,g_sptm) "
                               "values (?,?,1,?,?,?,?,?,?,?)"),
                {n, price, amount, goods, adminName, u.factor, u.factor, u.unit, t});
        return cmd::Outcome::done();
    });
}

namespace {

// The columns of an entry line and of a staged row that an in-grid change writes.
constexpr docframe::GoodsCellColumns kLineColumns{"jxc_jhsp", "jh_dj", "jh_sl", "jh_zsl", "jh_zje", "", "", "", false};
// Filled by position, with the base quantity ahead of the amount, the reverse of the order in
// purchaseKind's lists.
constexpr docframe::GoodsCellColumns kStagedColumns{"jxc_tempspxf", "ts_dj", "ts_sl", "ts_zsl", "ts_zje", "ts_dzl", "", "", false};

}  // namespace

cmd::Outcome ReceiptService::setChange(qint64 lineId, const QString& value, CellKind kind)
{
    return docframe::changeGoodsCell(kLineColumns, lineId, kind, value);
}

cmd::Outcome ReceiptService::setStagedChange(qint64 stagedId, const QString& value, CellKind kind)
{
    return docframe::changeGoodsCell(kStagedColumns, stagedId, kind, value);
}

// Checks the input, completes price and amount, and leaves the write to writeEditorRow, which gets
// the pending service for lines of a receipt already saved. An unlisted mode writes nothing.
cmd::Outcome ReceiptService::writeEditorLine(EditorLine& l)
{
    docframe::EditorRow row;
    const cmd::Outcome start = docframe::editorRowStart(l, kQtyNotPositive, &row);
    if (!start.isDone()) return start;
    if (!QStringList{QStringLiteral("cgjh_new"), QStringLiteral("cgjh"), QStringLiteral("cgjh_add"), QStringLiteral("cgjh_modi"),
                     QStringLiteral("cgjh_modish")}
             .contains(l.mode))
        return cmd::Outcome::nothing();
    const EntrySettings s = EntrySettings::current();
    double price = l.price;
    // A total typed without a price yields the price: total 100 for quantity 3 gives 33.33 at two
    // decimals. The quantity was checked above, so it is not zero here.
    if (keep8(l.total) > 0 && keep8(price) == 0) price = l.total / l.qty;
    row.price = roundTo(price, s.moneyDecimals);
    // The typed total is kept as the amount and not recomputed from the rounded price, so 100
    // stays 100 and does not become 99.99.
    row.amount = keep8(l.total);
    row.note = safeSqlText(l.note.trimmed());
    row.columns = {{kind().editor.partNo.staged, kind().editor.partNo.line, safeSqlText(l.partNo.trimmed())}};
    ReceiptPendingService pending;
    const cmd::Outcome o = writeEditorRow(row, pending);
    // The number may have been redrawn during the write, so it goes back to the caller whatever
    // the outcome.
    l.number = row.number;
    return o;
}

// Opens no transaction of its own; the caller holds one, as stageGoods does.
void ReceiptService::stageRow(const QString& goods, double qty, const EntrySettings& s)
{
    const auto g = docframe::stagedGoods(goods, purchasePriceColumn(s.priceRule), s.moneyDecimals);
    // Goods that yield no staging data are skipped without a message.
    if (!g) return;
    const double amount = s.amount(qty * g->price);
    // The row is in the base unit with factor 1, so ts_sl and ts_zsl both take the same quantity.
    execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,t_ph,g_zhxs,ts_zsl,dw_name,g_sptm) "
                           "values (?,?,?,?,1,?,'',1,?,?,?)"),
            {goods, g->price, keep8(qty), amount, adminName, keep8(qty), g->unit, g->barcode});
}

void ReceiptService::stageGoods(const QString& goods, double qty)
{
    db::Transaction tx(currentDb());
    stageRow(goods, qty, EntrySettings::current());
    tx.commit();
}

cmd::Outcome ReceiptService::confirmStagedInto(const QString& number)
{
    ReceiptPendingService pending;
    // The qualified call reaches the base class version; an unqualified one would come back to
    // this override and recurse.
    return pending.changeLines(number, [&] { return DocumentService::confirmStagedInto(number); });
}

// Columns and values pair up by position, so each name appended needs its value at the same place.
void ReceiptService::headerExtras(const docframe::SaveInput&, QStringList& columns, QVariantList& values) const
{
    columns << QStringLiteral("ck_sn") << QStringLiteral("u_sn") << QStringLiteral("j_yhje") << QStringLiteral("j_th");
    values << QString() << QString() << 0 << 0;
}

// Bind the goods code first and then, with bySupplier, the supplier code. Newest means the highest
// document number, then the highest line id, not the latest date.
QString ReceiptService::historySql(bool bySupplier)
{
    return QStringLiteral("select b.j_jhrq,a.* from jxc_jhsp a,jxc_jhd b where b.j_status=1 and a.gl_djh=b.gl_djh and a.g_sn=?%1 "
                          "order by a.gl_djh desc,a.id desc limit 10")
        .arg(bySupplier ? QStringLiteral(" and b.ghs_sn=?") : QString());
}

QString ReceiptService::goodsListSql(bool bySupplier, bool byClass, const QString& order)
{
    docframe::GoodsListSpec s;
    s.byClass = byClass;
    // Naming j_status here limits the supplier's goods to audited receipts; the return's list
    // leaves it out.
    if (bySupplier)
        s.partnerGoods =
            docframe::partnerGoods(QStringLiteral("jxc_jhsp"), QStringLiteral("jxc_jhd"), QStringLiteral("ghs_sn"), QStringLiteral("j_status"));
    s.order = order;
    return docframe::goodsListSql(s);
}

// Pass the same two flags as to goodsListSql, or the values will not match the placeholders in the
// statement.
QVariantList ReceiptService::goodsListParams(bool bySupplier, bool byClass, const QString& supplier, const QString& classSn)
{
    return docframe::goodsListParams(byClass, classSn, bySupplier, supplier);
}

// The field ends up in SQL text, so it is matched in lower case against this fixed list. The
// supplier list needs the "a." prefix on its columns.
QString ReceiptService::goodsListOrder(const QString& field, bool descending, bool bySupplier)
{
    static const QStringList fields{QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("dw_name"),
                                    QStringLiteral("gg_name"), QStringLiteral("color_name"), QStringLiteral("g_pjjj"),
                                    QStringLiteral("g_jj"), QStringLiteral("g_scjj"), QStringLiteral("kc_sl")};
    return docframe::goodsListOrder(fields, field.toLower(), descending, bySupplier ? QStringLiteral("a.") : QString());
}

}  // namespace jxc::purchasing
