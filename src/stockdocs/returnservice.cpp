/*
 * Turns open lines of audited requisitions into return lines. openLine reads one requisition line
 * and its open rest, and the editor, the staging, the confirmation and the whole return measure
 * against it. Lines reach a document either through the staging table jxc_tempspxf and a
 * confirmation, which checks the sums first, or directly through wholeReturn. The source line's id
 * travels in ghs_sn while staged and in id2 once written. Lines keep the positive sign of their
 * quantities, and headerExtras negates the total for the header.
 */
#include "stockdocs/returnservice.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/textsafe.h"
#include "posting/rounding.h"
#include "stockdocs/requisitionservice.h"
#include "stockdocs/returnpending.h"

#include <QHash>

#include <vector>

namespace jxc::stockdocs {

using docframe::EntrySettings;
using posting::keep8;
using posting::roundTo;

const docframe::DocKind& requisitionReturnKind()
{
    static const docframe::DocKind kind = [] {
        docframe::DocKind k = docframe::documentKind(posting::DocType::LT, QStringLiteral("bmth"), QStringLiteral("bmthsh"),
                                                     QStringLiteral("部门退回查询"), QStringLiteral("增加未审核部门退回单"));
        k.headerSign = -1;
        k.totalSkipsDiscountGoods = false;
        k.partnerRefusal = QStringLiteral("请选择领用部门！");
        // A staged return keeps the requisition line in the supplier column, a return line in id2.
        k.editor.source = {QStringLiteral("ghs_sn"), QStringLiteral("id2")};
        return k;
    }();
    return kind;
}

RequisitionReturnService::RequisitionReturnService() : DocumentService(requisitionReturnKind()) {}

// With 10 taken, 3 returned and 2 written off, 5 stay open. A line that was not found has 0 open,
// so no positive quantity can pass against it.
double OpenLine::open() const { return found ? keep8(qty - returned - writtenOff) : 0; }

namespace {

// A line of an audited requisition, found by its id.
const char* const kOpenLineFrom =
    " from jxc_goods a,jxc_bmlysp b,jxc_bmlyd c where coalesce(a.g_jy,0)=0 and a.g_sn<>'00000000' and a.g_sn=b.g_sn "
    "and b.gl_djh=c.gl_djh and c.ly_status=1 and c.ly_flag=1 and coalesce(b.ly_flag,1)=1";

// The open rest of a line, in the line's unit, as SQL over the alias b.
const char* const kOpenRest = "(coalesce(b.ly_sl,0)-coalesce(b.ly_hhsl,0)-coalesce(b.ly_qxsl,0))";

// Returns live in the same table with ly_flag -1, so the status alone would also accept an audited
// return.
bool isAuditedRequisition(const QString& number)
{
    return !getSqlValue(QStringLiteral("select id from jxc_bmlyd where gl_djh=? and ly_status=1 and ly_flag=1 order by id limit 1"),
                        {number})
                .isEmpty();
}

}  // namespace

// Reads the database at each call, so callers see the current rest and not one remembered by a
// dialog. An unknown id, a disabled goods item or a requisition that is not audited gives the
// default struct with found false.
OpenLine RequisitionReturnService::openLine(qint64 id)
{
    OpenLine l;
    db::Query& q = openSelect(QStringLiteral("select a.g_name,a.gg_name,a.color_name,a.g_sccs,a.g_bz,a.g_kc,b.id,b.gl_djh,b.g_sn,"
                                             "b.ly_sl,b.ly_hhsl,b.ly_qxsl,b.ly_dj,b.g_zhxs,b.dw_name,b.g_sptm")
                                  + QLatin1String(kOpenLineFrom) + QStringLiteral(" and b.id=? order by c.id limit 1"),
                              {id});
    if (!q.isEmpty()) {
        auto text = [&](const char* f) { return q.field(QString::fromLatin1(f)).asString(); };
        auto real = [&](const char* f) { return q.field(QString::fromLatin1(f)).asFloat(); };
        l.found = true;
        l.id = id;
        l.requisition = text("gl_djh");
        l.goods = text("g_sn");
        l.name = text("g_name");
        l.spec = text("gg_name");
        l.colour = text("color_name");
        l.maker = text("g_sccs");
        l.goodsNote = text("g_bz");
        l.unit = text("dw_name");
        l.barcode = text("g_sptm");
        l.stock = real("g_kc");
        l.qty = real("ly_sl");
        l.returned = real("ly_hhsl");
        l.writtenOff = real("ly_qxsl");
        l.price = real("ly_dj");
        // A factor that is not above 0 becomes 1, so the base quantity then equals the line
        // quantity instead of dropping to 0.
        l.factor = posting::sign8(real("g_zhxs")) > 0 ? real("g_zhxs") : 1.0;
    }
    q.close();
    return l;
}

// Bind the department first and, with byClass, the goods class second. The column kt_sl is the
// open rest in the line's unit.
QString RequisitionReturnService::openLinesSql(bool byClass)
{
    return QStringLiteral("select a.g_name,a.g_jm,a.gg_name,a.color_name,b.*,%1 as kt_sl").arg(QLatin1String(kOpenRest))
           + QLatin1String(kOpenLineFrom) + QStringLiteral(" and round(%1,8)>0 and c.de_sn=?").arg(QLatin1String(kOpenRest))
           + (byClass ? QStringLiteral(" and a.gc_sn=?") : QString()) + QStringLiteral(" order by b.gl_djh,b.g_sn,b.id");
}

// The check against 0 needs no data and comes first; the upper bound waits for the callback. From
// the dialog only quantity, price and note are taken, while goods, unit, factor and barcode come
// from the requisition line.
cmd::Outcome RequisitionReturnService::writeEditorLine(const ReturnLine& l)
{
    if (keep8(l.qty) <= 0) return cmd::Outcome::refused(kQtyNotPositiveText);
    const EntrySettings s = EntrySettings::current();
    docframe::EditorRow row;
    row.target = docframe::editorTarget(l.mode);
    row.id = l.id;
    row.number = l.number;
    RequisitionReturnPendingService pending;
    return writeEditorRow(row, pending, [&](docframe::EditorRow& r) {
        // The bound is read inside the command's transaction.
        const OpenLine src = openLine(l.sourceLine);
        // A quantity equal to the open rest passes. Only this row is compared; overrun adds up
        // several rows for the same source line when staged rows are confirmed.
        if (keep8(l.qty) > src.open()) return cmd::Outcome::refused(kReturnAboveOpenText);
        r.qty = keep8(l.qty);
        r.price = keep8(l.price);
        r.amount = s.amount(r.price * r.qty);
        // Cut after safeSqlText, so the limit of 60 characters holds for the text that is stored.
        r.note = safeSqlText(l.note.trimmed()).left(60);
        // Base quantity: 3 units at factor 12 are stored as 36.
        r.totalQty = keep8(r.qty * src.factor);
        r.factor = src.factor;
        r.unit = src.unit;
        r.barcode = src.barcode;
        // A staged return remembers the line and the requisition it returns against.
        r.goods = src.goods;
        // The id is stored as text here; overrun and insertStagedReturnLines cast it back to an
        // integer.
        r.newColumns = {{kind().editor.source.staged, QString(), QString::number(src.id)},
                        {QStringLiteral("t_zp"), QString(), src.requisition}};
        return cmd::Outcome::done();
    });
}

// An empty or too long list is answered before the transaction opens. An id given twice is staged
// twice with the full rest, which overrun then refuses at confirmation.
cmd::Outcome RequisitionReturnService::stageLines(const QList<qint64>& lines)
{
    if (lines.isEmpty()) return cmd::Outcome::nothing();
    if (lines.size() > docframe::kBatchLimit) return cmd::Outcome::refused(docframe::kBatchLimitText);
    const EntrySettings s = EntrySettings::current();
    db::Transaction tx(currentDb());
    for (qint64 id : lines) {
        const OpenLine src = openLine(id);
        const double q = src.open();
        // Lines with nothing left are skipped without a message, and the outcome is Done even if
        // that leaves no row staged.
        if (q <= 0) continue;
        // The 1 goes to ts_dzl, because the confirmation only takes rows where it is above 0. The
        // columns ghs_sn and t_zp later become id2 and gl_djh2.
        execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,t_ph,ts_sl,ts_zje,ts_dzl,a_name,ghs_sn,t_zp,g_zhxs,ts_zsl,"
                               "dw_name,g_sptm) values (?,?,'',?,?,1,?,?,?,?,?,?,?)"),
                {src.goods, src.price, q, s.amount(src.price * q), adminName, QString::number(src.id), src.requisition,
                 src.factor, keep8(q * src.factor), src.unit, src.barcode});
    }
    tx.commit();
    return cmd::Outcome::done();
}

// The first requisition line that the lines under `number` (and the operator's staged rows)
// would return beyond what it has open, as the refusal naming the goods; "" when all fit.
QString RequisitionReturnService::overrun(const QString& number, bool withStaged) const
{
    // Document lines are converted from the base quantity back to the line's unit, so 36 at factor
    // 12 counts as 3 and can be added to ts_sl and compared with open(). Lines of all operators
    // under the number count.
    QString sql = QStringLiteral("select id2 as src,g_sn,1.0*coalesce(ly_zsl,0)/(case when coalesce(g_zhxs,0)>0 then g_zhxs else 1 end) "
                                 "as q,id from jxc_bmlysp where gl_djh=?");
    db::Params params{number};
    if (withStaged) {
        // With a plain union, a staged row equal to a document line in all four columns would be
        // merged with it and the sum would come out too low.
        sql += QStringLiteral(" union all select cast(ghs_sn as integer),g_sn,coalesce(ts_sl,0),id+0 from jxc_tempspxf "
                              "where a_name=? and ts_dzl>0 and coalesce(g_sn,'')<>'' and coalesce(ghs_sn,'')<>''");
        params << adminName;
    }
    // QHash has no fixed iteration order, so the sources are remembered as first met and the
    // refusal names the same goods each time.
    std::vector<qint64> order;
    QHash<qint64, std::pair<QString, double>> sum;
    {
        db::Query& q = openSelect(sql + QStringLiteral(" order by 4"), params);
        for (q.first(); !q.eof(); q.next()) {
            const qint64 src = q.field(QStringLiteral("src")).asInteger();
            if (!sum.contains(src)) {
                order.push_back(src);
                sum.insert(src, {q.field(QStringLiteral("g_sn")).asString(), 0});
            }
            sum[src].second += q.field(QStringLiteral("q")).asFloat();
        }
        q.close();
    }
    for (qint64 src : order) {
        const auto& [goods, qty] = sum[src];
        // Several rows may return one source line: 4 on the document and 3 staged against 6 open
        // make 7 and are refused. The sum is rounded because 0.1 added three times is slightly
        // above 0.3 in double.
        if (keep8(qty) > openLine(src).open())
            return QStringLiteral("单据：%1 的商品“%2”退回数量不能大于剩余数量！").arg(number, goods);
    }
    return {};
}

namespace {

// Call this only after overrun has passed with the staged rows included. Its filter matches the
// staged half of that check, so each row written was also counted. The cleanup must follow the
// insert, which reads the staged rows.
void insertStagedReturnLines(const QString& number)
{
    execSql(QStringLiteral("insert into jxc_bmlysp (gl_djh,ly_sl,ly_dj,ly_zje,g_sn,a_name,ly_flag,t_ph,ly_hhsl,ly_qxsl,gl_djh2,id2,"
                           "g_zhxs,ly_zsl,dw_name,g_sptm) select ?,ts_sl,ts_dj,ts_zje,g_sn,a_name,-1,t_ph,0,0,t_zp,"
                           "cast(ghs_sn as integer),case when coalesce(g_zhxs,0)>0 then g_zhxs else 1 end,ts_zsl,dw_name,g_sptm "
                           "from jxc_tempspxf where a_name=? and ts_dzl>0 and coalesce(g_sn,'')<>'' and coalesce(ghs_sn,'')<>'' order by id"),
            {number, adminName});
    clearTempSpxf();
}

}  // namespace

cmd::Outcome RequisitionReturnService::confirmStaged(QString& number, const QString& date)
{
    // The check and the insert use n, the number addLines has settled on, since the caller's
    // number may be redrawn.
    return addLines(number, date, [this](const QString& n) {
        const QString refusal = overrun(n, true);
        if (!refusal.isEmpty()) return cmd::Outcome::refused(refusal);
        insertStagedReturnLines(n);
        return cmd::Outcome::done();
    });
}

cmd::Outcome RequisitionReturnService::confirmStagedInto(const QString& number)
{
    RequisitionReturnPendingService pending;
    // The document already exists, so its number is fixed and no redraw is needed. The check comes
    // before the insert, so a refusal leaves the staged rows in place.
    return pending.changeLines(number, [&] {
        const QString refusal = overrun(number, true);
        if (!refusal.isEmpty()) return cmd::Outcome::refused(refusal);
        insertStagedReturnLines(number);
        return cmd::Outcome::done();
    });
}

cmd::Outcome RequisitionReturnService::wholeReturn(QString& number, const QString& date, const QString& source, bool replace,
                                                   WholeReturn* result)
{
    const EntrySettings s = EntrySettings::current();
    WholeReturn w;
    const cmd::Outcome o = addLines(number, date, [&](const QString& n) {
        // Checked before the delete below, so a refusal does not cost the operator the lines
        // already entered.
        if (!isAuditedRequisition(source)) return cmd::Outcome::refused(kRequisitionNotAuditedText.arg(source));
        // Lines that other operators have under the same number stay.
        if (replace) execSql(QStringLiteral("delete from jxc_bmlysp where gl_djh=? and a_name=?"), {n, adminName});
        // The whole open rest of each line; from the picker, lines already on the draft are left.
        QString sql = QStringLiteral("select b.id,%1 as q from jxc_bmlysp b where b.gl_djh=? and round(%1,8)>0")
                          .arg(QLatin1String(kOpenRest));
        // A requisition line counts as present whatever quantity the draft returns of it: with 2
        // of 10 on the draft, the other 8 are not added.
        if (!replace) sql += QStringLiteral(" and not exists(select 1 from jxc_bmlysp d where d.gl_djh=? and d.a_name=? and d.id2=b.id)");
        sql += QStringLiteral(" order by b.id");
        db::Params params{source};
        if (!replace) params << n << adminName;
        QList<qint64> ids;
        {
            db::Query& q = openSelect(sql, params);
            for (q.first(); !q.eof(); q.next()) ids << q.field(QStringLiteral("id")).asInteger();
            q.close();
        }
        for (qint64 id : ids) {
            const OpenLine src = openLine(id);
            const double q = src.open();
            // The tab's whole return rounds every amount to the total decimals; the picker's keeps
            // the line rule.
            const double amount = replace ? roundTo(q * src.price, s.totalDecimals) : s.amount(src.price * q);
            // Goods, price, unit and barcode are copied from the requisition line in SQL, and its
            // number and id become gl_djh2 and id2. Both counters for returned and written-off
            // quantities start at 0.
            execSql(QStringLiteral("insert into jxc_bmlysp (gl_djh,ly_sl,ly_dj,ly_zje,g_sn,a_name,ly_flag,t_ph,ly_hhsl,ly_qxsl,"
                                   "gl_djh2,id2,g_zhxs,ly_zsl,dw_name,g_sptm) select ?,?,ly_dj,?,g_sn,?,-1,t_ph,0,0,gl_djh,id,?,?,"
                                   "dw_name,g_sptm from jxc_bmlysp where id=?"),
                    {n, q, amount, adminName, src.factor, keep8(q * src.factor), id});
            ++w.lines;
        }
        // With replace the operator's old lines are already deleted at this point, so the call
        // continues to Done even when it wrote no line.
        if (w.lines == 0 && !replace) return cmd::Outcome::nothing();
        // The left join still yields de_sn and the project when the department has no row of its
        // own.
        db::Query& h = openSelect(QStringLiteral("select a.de_sn,a.xm_name,c.de_name from jxc_bmlyd a left join jxc_dept c on "
                                                 "c.de_sn=a.de_sn where a.gl_djh=? and a.ly_status=1 order by a.id,c.id limit 1"),
                                  {source});
        if (!h.isEmpty()) {
            w.department = h.field(QStringLiteral("de_sn")).asString();
            w.departmentName = h.field(QStringLiteral("de_name")).asString();
            w.project = h.field(QStringLiteral("xm_name")).asString();
        }
        h.close();
        return cmd::Outcome::done();
    });
    // Copied for every outcome, so test the outcome first. After a refusal or Nothing from the
    // callback it holds the defaults.
    if (result) *result = w;
    return o;
}

// The question is settled before the transaction opens. The write-off is set, not added to: with
// 10 taken, 4 returned and 1 written off earlier it becomes 6, which leaves 0 open.
cmd::Outcome RequisitionReturnService::writeOff(const QString& source, const cmd::Answers& answers)
{
    if (auto q = answers.ask(kWriteOffQuestion)) return *q;
    db::Transaction tx(currentDb());
    if (!isAuditedRequisition(source)) return cmd::Outcome::refused(kRequisitionNotAuditedText.arg(source));
    // Only the open lines: a line returned in full keeps its write-off as it is.
    execSql(QStringLiteral("update jxc_bmlysp set ly_qxsl=round(coalesce(ly_sl,0)-coalesce(ly_hhsl,0),8) where gl_djh=? and "
                           "round(coalesce(ly_sl,0)-coalesce(ly_hhsl,0)-coalesce(ly_qxsl,0),8)>0"),
            {source});
    // Must run second, because the update above can store a negative value when more was returned
    // than taken.
    execSql(QStringLiteral("update jxc_bmlysp set ly_qxsl=0 where ly_qxsl<0 and gl_djh=?"), {source});
    tx.commit();
    return cmd::Outcome::done();
}

double RequisitionReturnService::linesTotal(const QString& number)
{
    // Without lines the sum is null and reads as 0. The sign is that of the lines; both writers of
    // the header total negate it.
    return keep8(getSqlValue(QStringLiteral("select sum(ly_zje) from jxc_bmlysp where gl_djh=?"), {number}).toDouble());
}

void RequisitionReturnService::headerExtras(const docframe::SaveInput& in, QStringList& columns, QVariantList& values) const
{
    // Minus the total of the lines the header is saved over (the save has settled the number).
    columns << QStringLiteral("ly_zje") << QStringLiteral("ly_flag") << QStringLiteral("xm_name") << QStringLiteral("ck_sn")
            << QStringLiteral("u_sn") << QStringLiteral("ly_chkrq");
    // Values pair with the columns by position, so change both lists together. The -1 is the
    // ly_flag by which the pending list recognises a return.
    values << keep8(-linesTotal(in.number)) << -1 << project_ << QString() << QString() << QString();
}

}  // namespace jxc::stockdocs
