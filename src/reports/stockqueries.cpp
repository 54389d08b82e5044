/*
 * Composes SQL text and the values bound to it for the stock list, the low-stock and receivable
 * reminders and the document search; nothing is executed here. Both forms of the stock list share
 * their figures, joins, conditions and ordering, so they yield the same rows in the same sequence.
 * Placeholders are positional, so a fragment has to be appended to the text in the same order as
 * its values go into the parameter list. The document search and the line lookup are both driven
 * by one table of document kinds, which supplies their table and column names.
 */
#include "reports/stockqueries.h"

#include "core/datepreset.h"
#include "core/textsafe.h"
#include "reports/sqlparts.h"

namespace jxc::reports {

namespace {

// The second unit's stock is cut toward zero alike on every engine (a plain cast rounds on some);
// a goods item without a factor shows nothing there instead of failing the query.
const QString kSecondUnitStock = QStringLiteral(
    "case when a.g_zhxs is null or a.g_zhxs=0 then null "
    "when a.g_kc>=0 then floor(a.g_kc/a.g_zhxs) else -floor(-a.g_kc/a.g_zhxs) end");
// Has to stay below kSecondUnitStock: strings at namespace level are initialised in the order they
// stand, and this one copies that text. Stock -7 with factor 3 gives fzkc -floor(7/3) = -2, where
// a plain floor would give -3.
const QString kFigures = QStringLiteral("a.g_kc*a.g_sj as hsje,a.g_kc*a.g_pjjj as kcpjje,") + kSecondUnitStock +
                         QStringLiteral(" as fzkc");
// The where is already open, so whatever is appended has to begin with " and ". Being an inner
// join, it leaves out goods whose gc_sn has no class row.
const QString kFrom = QStringLiteral(" from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn");

// What a sortable field is ordered by.
QString sortExpression(const QString& field)
{
    static const QStringList goodsColumns{
        QStringLiteral("g_sn"),   QStringLiteral("g_name"),     QStringLiteral("dw_name"), QStringLiteral("gg_name"),
        QStringLiteral("g_kc"),   QStringLiteral("g_pjjj"),     QStringLiteral("g_sj"),    QStringLiteral("g_zdkc"),
        QStringLiteral("hj_name"), QStringLiteral("color_name"), QStringLiteral("dw_name2"), QStringLiteral("g_zhxs"),
        QStringLiteral("g_sccs"), QStringLiteral("g_bz")};
    const QString f = field.toLower();
    // Only a listed name reaches the statement.
    if (goodsColumns.contains(f)) return QStringLiteral("a.") + f;
    if (f == u"gc_name") return QStringLiteral("b.gc_name");
    // The computed figures are ordered by their full expression, which has to match the one in
    // kFigures; otherwise the list would be sorted by something other than the value it shows.
    if (f == u"hsje") return QStringLiteral("a.g_kc*a.g_sj");
    if (f == u"kcpjje") return QStringLiteral("a.g_kc*a.g_pjjj");
    if (f == u"fzkc") return kSecondUnitStock;
    // Empty marks a field that cannot be sorted by: order() then falls back to the code and
    // stockQuerySorts() answers false.
    return {};
}

// " and ..." of the query bar, with its values.
QString conditions(const StockQueryInput& in, db::Params& p)
{
    // A null g_jy counts as 0 and keeps the item in the list; a bare a.g_jy=0 would drop it.
    QString sql = QStringLiteral(" and a.g_sn<>'00000000' and coalesce(a.g_jy,0)=0");
    if (!in.classCode.isEmpty()) sql += classAndBelow(QStringLiteral("a.gc_sn"), in.classCode, p);
    sql += containsKey({QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm"),
                        QStringLiteral("a.gg_name"), QStringLiteral("a.dw_name"), QStringLiteral("a.color_name"),
                        QStringLiteral("a.g_sptm")},
                       safeSqlText(in.key.trimmed()), p);
    // Both ends are included: 5 to 10 keeps stock 5 and stock 10. Null stock fails the comparison,
    // so such goods drop out once a range is set.
    if (in.stockRange) {
        sql += QStringLiteral(" and a.g_kc>=? and a.g_kc<=?");
        p << in.stockRange->first << in.stockRange->second;
    }
    return sql;
}

QString order(const StockQueryInput& in)
{
    const QString by = sortExpression(in.sortField);
    if (by.isEmpty()) return QStringLiteral(" order by a.g_sn");
    // The direction applies to the chosen column alone: g_kc descending gives "order by a.g_kc
    // desc,a.g_sn", with the code still ascending among equals. Sorting by the code itself needs
    // no second key.
    return QStringLiteral(" order by ") + by + (in.descending ? QStringLiteral(" desc") : QString()) +
           (by == u"a.g_sn" ? QString() : QStringLiteral(",a.g_sn"));
}

}  // namespace

LedgerReportSql stockQuerySql(const StockQueryInput& in)
{
    LedgerReportSql out;
    out.sql = QStringLiteral("select a.*,b.gc_name,") + kFigures + kFrom + conditions(in, out.params) + order(in);
    return out;
}

db::Query::OnDemand stockQueryOnDemand(const StockQueryInput& in)
{
    db::Query::OnDemand d;
    d.keySql = QStringLiteral("select a.id,a.g_kc,") + kFigures + kFrom + conditions(in, d.keyParams) + order(in);
    // The %1 stays in the text for the list of ids. keySql has already filtered them, so no
    // condition is repeated and no value is bound. There is no order by either, so the rows may
    // arrive in any sequence and the order has to be taken from the key list.
    d.rowSql = QStringLiteral("select a.*,b.gc_name,") + kFigures + kFrom + QStringLiteral(" and a.id in (%1)");
    return d;
}

// Asks the same lookup as order(), so the answer cannot drift from what the statement does.
bool stockQuerySorts(const QString& field) { return !sortExpression(field).isEmpty(); }

LedgerReportSql stockAlarmSql(const QString& key)
{
    LedgerReportSql out;
    // The comparison is strict: with a minimum of 10, stock 9 is listed and stock 10 is not.
    QString sql = QStringLiteral(
        "select g_sn,g_name,dw_name,gg_name,color_name,g_zdkc,g_kc as kc from jxc_goods "
        "where g_kc<g_zdkc and g_sn<>'00000000' and coalesce(g_jy,0)=0");
    sql += containsKey({QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("gg_name")},
                       safeSqlText(key.trimmed()), out.params);
    out.sql = sql + QStringLiteral(" order by g_kc,g_sn");
    return out;
}

LedgerReportSql receivableReminderSql(const std::optional<QString>& customerCode)
{
    // Where each test stands matters. The type test is inside the numbering, or a newer row of
    // another type under the same code could take rn=1 and hide the customer. The balance test is
    // outside it: for balances 100 and then 0, testing inside would bring back the settled 100.
    LedgerReportSql out;
    // The latest row per customer by (date, id) through a window function: a sum of date and code
    // would add numbers on some engines. The balance is compared at the stored precision, so a
    // balance chained down to zero is not listed.
    QString sql = QStringLiteral(
        "select a.*,b.kh_name,b.kh_tele,b.kh_address from jxc_ysyfk a,jxc_khxx b,"
        "(select id as lastid from (select id,row_number() over (partition by k_ghskh order by k_rq desc,id desc) as rn "
        "from jxc_ysyfk where k_type='kh') r where rn=1) c "
        "where a.id=c.lastid and a.k_ghskh=b.kh_sn and coalesce(b.kh_forbid,0)=0 and abs(a.k_ljje)>=0.000000005");
    if (customerCode) {
        sql += QStringLiteral(" and a.k_ghskh=?");
        out.params << *customerCode;
    }
    out.sql = sql + QStringLiteral(" order by a.k_ghskh,a.k_rq,a.id");
    return out;
}

const QList<DocumentKind>& documentKinds()
{
    static const QString supplier = QStringLiteral("jxc_ghsxx b where a.ghs_sn=b.ghs_sn");
    static const QString customer = QStringLiteral("jxc_khxx b where a.kh_sn=b.kh_sn");
    static const QString dept = QStringLiteral("jxc_dept b where a.de_sn=b.de_sn");
    static const QString ghs = QStringLiteral("b.ghs_name");
    static const QString kh = QStringLiteral("b.kh_name");
    static const QString de = QStringLiteral("b.de_name");
    auto s = [](const char16_t* t) { return QString::fromUtf16(t); };
    // Entries are filled by position in DocumentKind's field order; swapping two strings would
    // still compile. SC and ST share their tables and sort 14 and are told apart by sc_flag; LY
    // and LT share theirs with sort 15 and are told apart by the start of gl_djh. Without those
    // conditions a document would be listed under both kinds.
    static const QList<DocumentKind> kinds = {
        {s(u"CJ"), s(u"采购进货单"), 1, s(u"jxc_jhd"), s(u"j_jhrq"), s(u"j_yfje"), s(u"j_sfje"), s(u"j_note"), s(u"j_status"), {},
         supplier, ghs, s(u"jxc_jhsp"), s(u"jh_sl")},
        {s(u"CT"), s(u"采购退货单"), 2, s(u"jxc_thd"), s(u"th_thrq"), s(u"th_yfje"), s(u"th_sfje"), s(u"th_note"), s(u"th_status"),
         {}, supplier, ghs, s(u"jxc_thsp"), s(u"th_sl")},
        {s(u"XS"), s(u"商品销售单"), 4, s(u"jxc_lsxsd"), s(u"ls_xsrq"), s(u"ls_yfje"), s(u"ls_sfje"), s(u"ls_note"),
         s(u"ls_status"), {}, customer, kh, s(u"jxc_lsxssp"), s(u"ls_sl")},
        {s(u"XT"), s(u"顾客退货单"), 5, s(u"jxc_xsthd"), s(u"th_xsrq"), s(u"th_yfje"), s(u"th_sfje"), s(u"th_note"),
         s(u"th_status"), {}, customer, kh, s(u"jxc_xsthsp"), s(u"th_sl")},
        {s(u"SC"), s(u"生产入库单"), 14, s(u"jxc_scrkd"), s(u"sc_rq"), {}, {}, s(u"sc_note"), s(u"sc_status"), s(u"a.sc_flag=1"),
         dept, de, s(u"jxc_scrksp"), s(u"sc_sl")},
        {s(u"ST"), s(u"生产退库单"), 14, s(u"jxc_scrkd"), s(u"sc_rq"), {}, {}, s(u"sc_note"), s(u"sc_status"), s(u"a.sc_flag=-1"),
         dept, de, s(u"jxc_scrksp"), s(u"sc_sl")},
        {s(u"LY"), s(u"部门领用单"), 15, s(u"jxc_bmlyd"), s(u"ly_rq"), {}, {}, s(u"ly_note"), s(u"ly_status"),
         s(u"substr(a.gl_djh,1,2)='LY'"), dept, de, s(u"jxc_bmlysp"), s(u"ly_sl")},
        {s(u"LT"), s(u"部门退回单"), 15, s(u"jxc_bmlyd"), s(u"ly_rq"), {}, {}, s(u"ly_note"), s(u"ly_status"),
         s(u"substr(a.gl_djh,1,2)='LT'"), dept, de, s(u"jxc_bmlysp"), s(u"ly_sl")},
    };
    return kinds;
}

// The pointer leads into the static list, so it stays valid until the program ends and is not the
// caller's to delete. Case counts: "XS0001" finds a kind, "xs0001" does not, nor does a number
// shorter than two characters.
const DocumentKind* documentKindOf(const QString& number)
{
    const QString prefix = number.left(2);
    for (const DocumentKind& k : documentKinds())
        if (k.prefix == prefix) return &k;
    return nullptr;
}

LedgerReportSql documentQuerySql(const QDate& from, const QDate& to, const QString& key)
{
    LedgerReportSql out;
    db::Params& p = out.params;
    const QString k = safeSqlText(key.trimmed());
    QStringList selects;
    for (const DocumentKind& d : documentKinds()) {
        // The selects of a union need the same number of columns, so a kind without amounts, such
        // as SC, supplies a literal 0.
        const QString payable = d.payableColumn.isEmpty() ? QStringLiteral("0") : QStringLiteral("a.") + d.payableColumn;
        const QString paid = d.paidColumn.isEmpty() ? QStringLiteral("0") : QStringLiteral("a.") + d.paidColumn;
        // Each arg call fills the lowest-numbered markers left: the first %1 to %6, the second %7,
        // the third %8 to %10, so the calls cannot be reordered. The partner join brings its own
        // where, which is why the status test follows with and.
        QString s = QStringLiteral("select a.gl_djh as djh,a.%1 as rq,%2 as yfje,%3 as sfje,'%4' as zflx,a.%5 as dnote,"
                                   "a.a_name,%6 as ghskh,%7 as dsort from %8 a,%9 and a.%10=1")
                        .arg(d.dateColumn, payable, paid, d.text, d.noteColumn, d.partnerName)
                        .arg(d.sort)
                        .arg(d.headerTable, d.partnerJoin, d.statusColumn);
        if (!d.extraCondition.isEmpty()) s += QStringLiteral(" and ") + d.extraCondition;
        s += QStringLiteral(" and a.%1>=? and a.%1<=?").arg(d.dateColumn);
        // Bound anew for each kind, because each select has its own two date markers, and before
        // containsKey adds the values of the text that follows them.
        p << periodStartText(from) << periodEndText(to);
        s += containsKey({QStringLiteral("a.gl_djh"), QStringLiteral("a.") + d.noteColumn}, k, p);
        selects << s;
    }
    // The kinds cannot overlap, so nothing is to be removed between them; within a kind, by date
    // and number.
    out.sql = QStringLiteral("select * from (") + selects.join(QStringLiteral(" union all ")) +
              QStringLiteral(") DERIVEDTBL order by dsort,rq,djh");
    return out;
}

LedgerReportSql documentLinesSql(const QString& number)
{
    LedgerReportSql out;
    const DocumentKind* d = documentKindOf(number);
    // Leaves both the statement and the values empty, so a caller has to check for that before
    // running it.
    if (!d) return out;
    // The prefix picks table and quantity column: a CT number reads th_sl from jxc_thsp. The unit
    // comes from the line itself, while name, spec and color are those the goods table holds now.
    out.sql = QStringLiteral("select a.%1 as sl,b.g_sn,b.g_name,a.dw_name,b.gg_name,b.color_name from %2 a,jxc_goods b "
                             "where a.g_sn=b.g_sn and a.gl_djh=? order by a.id")
                  .arg(d->lineQtyColumn, d->lineTable);
    out.params << number;
    return out;
}

// Integer division drops a half: a window of 900 gives 320, one of 1001 gives 370.
int documentLinesPanelHeight(int windowHeight) { return windowHeight <= 650 ? 245 : (windowHeight - 260) / 2; }

}  // namespace jxc::reports
