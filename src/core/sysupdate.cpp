/*
 * Brings the database of an account set up to the current layout by running a fixed list of dated
 * steps. The date text in jxc_xtcs.cs_employdate is the key: a step is considered when the key
 * read at the start sorts below the step's date, and it does its work when one of its probes is
 * missing or it has none. Each step records its own key first and then changes tables and rows in
 * one transaction through a small helper object shared by the whole run. Missing indexes are built
 * after the steps, because they may name columns the steps add.
 */
#include "core/sysupdate.h"

#include "core/createtable.h"
#include "core/dbo.h"
#include "core/pycomm.h"
#include "core/schemacatalog.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace jxc {

namespace {

// One run of the upgrade on one connection, with the small vocabulary the steps are written in.
class Upgrade {
public:
    // Holds only a reference, so the connection must outlive the run.
    explicit Upgrade(db::Connection& c) : c_(c) {}

    // Public so that steps can open their own queries and nested transactions on the same
    // connection, which keeps that work inside the step's transaction.
    db::Connection& c_;
    // The database already has every table and column of the current layout. The steps that
    // rewrite data of an older form then leave it alone, so a lowered key cannot damage it.
    bool currentLayout = false;

    // True when the table is absent, whatever the column. The column name id is not looked up, so
    // a probe such as jxc_email/id asks only whether the table exists.
    bool missing(const QString& table, const QString& column) const
    {
        // Must come first: a step probing a column of a table that does not exist yet is due, and
        // the column look-up below is then not needed.
        if (!c_.tableExists(table)) return true;
        return column.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0 && !c_.columnExists(table, column);
    }

    // Adds a column unless it is there (an older database may already have it from another step).
    // The current layout's declaration wins; a column the layout no longer has gets the step's type.
    void add(const QString& table, const QString& column, const QString& jetType)
    {
        // Makes add() repeatable: several steps name the same column, and a second alter table for
        // it would fail. The table itself is not tested, so it must exist before add() is called.
        if (c_.columnExists(table, column)) return;
        const TableDef* t = findTableDef(table);
        const ColumnDef* col = t ? t->column(column) : nullptr;
        const QString decl = c_.columnDecl(col ? col->type() : typeOf(jetType));
        c_.exec(QStringLiteral("alter table %1 add column %2 %3").arg(table, column, decl));
    }
    void add(const QString& table, const QStringList& columns, const QString& jetType)
    {
        for (const QString& column : columns) add(table, column, jetType);
    }

    // Adds flag or figure columns that older rows lack and sets them to 0 on every row.
    void addZeroed(const QString& table, const QStringList& columns, const QString& jetType)
    {
        // The columns must exist before the update names them. The update has no where clause, so
        // a column of the list that was already there loses its values too; callers therefore run
        // this only behind a probe or another test.
        add(table, columns, jetType);
        QStringList sets;
        // For a_jy and a_pos, say, the joined list would read "a_jy=0,a_pos=0", so one update
        // covers every column of the call.
        for (const QString& c : columns) sets << c + QStringLiteral("=0");
        exec(QStringLiteral("update %1 set %2").arg(table, sets.join(QLatin1Char(','))));
    }

    void exec(const QString& sql, const db::Params& params = {}) { c_.exec(sql, params); }
    // The table is built from the catalogue, in the layout of today and not that of the step's
    // date. Later steps that probe a column of the current layout in it then find it and have
    // nothing to do.
    void recreate(const QString& table) { createTableFromCatalog(c_, table); }

    // Reduces the older type names used in the steps to the three column types of the database
    // layer. It decides only for columns that the current layout does not list.
    static db::ColumnType typeOf(const QString& jetType)
    {
        // The comparison is done in lower case, and numeric is matched by its beginning, so
        // "numeric(28,8)" gives Real whatever its precision.
        const QString t = jetType.toLower();
        if (t.startsWith(QLatin1String("numeric")) || t == QLatin1String("float") || t == QLatin1String("money"))
            return db::ColumnType::Real;
        if (t == QLatin1String("int") || t == QLatin1String("bit") || t == QLatin1String("smallint"))
            return db::ColumnType::Integer;
        // Any other name, varchar included, becomes text, so a misspelt type name is not reported.
        return db::ColumnType::Text;
    }
};

// Something whose absence shows that a step's work has not been done yet. With several probes one
// missing is enough.
struct Probe {
    QString table;
    QString column;
};

// One entry of the upgrade list. The dates are compared as text, which gives calendar order only
// while they are written as year-month-day with leading zeros.
struct Step {
    // Reported in the result of runUpgradeSteps(); it takes no part in choosing or ordering the
    // steps.
    int no;
    QString test;  // the step runs when the key read at the start sorts below this date
    // Usually equal to test, but it may be later: step 31 tests 2019-08-20 and writes 2019-08-21.
    QString key;   // written before the changes
    std::vector<Probe> probes;  // the changes run when one is missing; none: always
    // Runs inside the transaction opened by runUpgradeSteps(). An empty function makes a step that
    // only moves the key on, as steps 31, 34 and 44 do.
    std::function<void(Upgrade&)> changes;
};

// The type names passed to add(). By typeOf(), int and bit both end as Integer, so the difference
// between them does not reach the database.
const QString kText = QStringLiteral("varchar");
const QString kNum = QStringLiteral("numeric(28,8)");
const QString kInt = QStringLiteral("int");
const QString kBit = QStringLiteral("bit");

// Builds numbered column names padded to three digits, both ends included: range("cs_cs", 7, 14)
// gives cs_cs007 to cs_cs014. When from is greater than to, the list is empty.
QStringList range(const QString& prefix, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i) out << prefix + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    return out;
}

// The two kinds of step that only add columns to one table: due while the first column is
// missing, keyed by their date. Zeroed columns are set to 0 on every row.
Step addedColumns(int no, const QString& date, const QString& table, const QStringList& columns, const QString& jetType)
{
    // The first column stands for the whole group, so the list must not be empty, and a set that
    // has the first column is taken to have the rest. The lambda captures by value because the
    // step outlives this call's arguments.
    return {no, date, date, {{table, columns.first()}},
            [table, columns, jetType](Upgrade& u) { u.add(table, columns, jetType); }};
}
Step zeroedColumns(int no, const QString& date, const QString& table, const QStringList& columns, const QString& jetType)
{
    // The probe matters more here than for plain added columns: without it a set with a lowered
    // key would have figures entered since then put back to 0.
    return {no, date, date, {{table, columns.first()}},
            [table, columns, jetType](Upgrade& u) { u.addZeroed(table, columns, jetType); }};
}

// Sets of the earlier program hold drafts of several operators under one number (there every entry
// proposed the next header number): an operator's lines among another's drafts, or under a header
// another operator saved. Here a line under a saved header is that document's only when it carries
// the document's maker (what the pending tab writes carries it), and an operator's drafts are
// never under another's number. Lines posted with an audited document take its maker's name; any
// other operator's lines under a pending header, and all but the first operator's lines under a
// number without header, move together to a free number of their own of that day. Nothing else
// about a line changes.
void separateMeetingDrafts(Upgrade& u)
{
    // Header table, line table and the header's status column, whose name differs from document to
    // document; status 1 marks the saved documents.
    struct Kind {
        const char* header;
        const char* lines;
        const char* status;
    };
    static const Kind kinds[] = {{"jxc_jhd", "jxc_jhsp", "j_status"},     {"jxc_thd", "jxc_thsp", "th_status"},
                                 {"jxc_lsxsd", "jxc_lsxssp", "ls_status"}, {"jxc_xsthd", "jxc_xsthsp", "th_status"},
                                 {"jxc_bmlyd", "jxc_bmlysp", "ly_status"}, {"jxc_scrkd", "jxc_scrksp", "sc_status"},
                                 {"jxc_kcpd", "jxc_kcpdsp", "pd_status"}};
    db::Connection& c = u.c_;
    for (const Kind& k : kinds) {
        const QString h = QLatin1String(k.header);
        const QString l = QLatin1String(k.lines);
        const QString s = QLatin1String(k.status);
        // A set made before this kind of document existed has no drafts of it, and the statements
        // below would fail on the missing table.
        if (!c.tableExists(h) || !c.tableExists(l)) continue;
        // True for a line when no header under its number carries the line's operator. A null and
        // an empty a_name count as the same operator. The line table is named in full, without an
        // alias, so that the text fits both the update and the select below.
        const QString notMaker = QStringLiteral("not exists (select 1 from %1 h where h.gl_djh=%2.gl_djh and "
                                                "coalesce(h.a_name,'')=coalesce(%2.a_name,''))")
                                     .arg(h, l);
        // Must run before the moves are collected: a line that takes its saved header's maker here
        // no longer satisfies notMaker, so it stays with its document and is not moved. If several
        // saved headers share the number, the one with the highest id gives the name.
        u.exec(QStringLiteral("update %1 set a_name=(select h.a_name from %2 h where h.gl_djh=%1.gl_djh and h.%3=1 order by h.id desc "
                              "limit 1) where exists (select 1 from %2 h where h.gl_djh=%1.gl_djh and h.%3=1) and %4")
                   .arg(l, h, s, notMaker));
        // All lines of one operator under one number, which move as a unit.
        struct Move {
            QString number;
            QString op;
        };
        // The moves are collected before any is made, so that the updates do not change the rows
        // the two queries are reading.
        std::vector<Move> moves;
        {
            db::Query q(&c, QStringLiteral("q"));
            // What is left under a number with a header belongs to pending documents, since lines
            // under saved ones were settled above. Every operator found here is not the maker and
            // has to leave the number.
            q.open(QStringLiteral("select distinct gl_djh,coalesce(a_name,'') from %1 where exists (select 1 from %2 h where "
                                  "h.gl_djh=%1.gl_djh) and %3 order by 1,2")
                       .arg(l, h, notMaker));
            for (; !q.eof(); q.next()) moves.push_back({q.field(0).asString(), q.field(1).asString()});
            // Numbers with lines but no header. Within a number the operators come in the order of
            // their lowest line id, so the first group is the operator who began the draft.
            q.open(QStringLiteral("select gl_djh,coalesce(a_name,''),min(id) from %1 where not exists (select 1 from %2 h where "
                                  "h.gl_djh=%1.gl_djh) group by gl_djh,coalesce(a_name,'') order by 1,3")
                       .arg(l, h));
            QString last;
            for (; !q.eof(); q.next()) {
                const QString number = q.field(0).asString();
                // The first group of a number only sets last and keeps the number; each further
                // group of the same number is moved. With lines of A (lowest id 5) and B (lowest
                // id 9) under one number, A stays and B moves.
                if (number == last) moves.push_back({number, q.field(1).asString()});
                last = number;
            }
        }
        // On drafts already separated both queries return nothing, so this loop does no work and
        // the step needs no test of currentLayout.
        for (const Move& m : moves) {
            const QString day = m.number.left(8);
            // Read again for every move, over headers and lines together: the number given to the
            // previous move is by then in the line table, so two operators leaving the same number
            // do not receive the same new one.
            const QString largest = db::scalarText(c, QStringLiteral("select max(n) from (select gl_djh as n from %1 where gl_djh like ? "
                                                                     "union all select gl_djh as n from %2 where gl_djh like ?) x")
                                                          .arg(h, l),
                                                   {day + QStringLiteral("%"), day + QStringLiteral("%")});
            bool ok = false;
            // The serial is the five characters after the first eight. A shorter number, or one
            // whose serial is not numeric, counts as 0.
            const int serial = largest.size() > 12 ? largest.mid(8, 5).toInt(&ok) : 0;
            // The floor of 10000 makes the first number of a day end in 10001. With 2026121510007
            // as the largest, the serial is 10007 and the fresh number 2026121510008.
            const QString fresh = day + QString::number(std::max(ok ? serial : 0, 10000) + 1);
            // The operator is compared with the same coalesce as in the queries, so lines with a
            // null a_name, collected as an empty name, are found again.
            u.exec(QStringLiteral("update %1 set gl_djh=? where gl_djh=? and coalesce(a_name,'')=?").arg(l), {fresh, m.number, m.op});
        }
    }
}

// The dated steps, in the order they run. Column type changes need nothing on SQLite (its
// columns hold any width, and every amount is already REAL), so the "alter" changes are absent.
const std::vector<Step>& steps()
{
    // Built once, on the first call. The order of the list is the order of execution and is not
    // strictly by date: step 40 (2020-11-28) stands before step 41 (2020-11-02), so the written
    // key can step back for a moment.
    static const std::vector<Step> all = {
        {1, u"2013-10-30"_qs, u"2013-10-30"_qs, {},
         [](Upgrade& u) {
             // Tested separately from the rest of the step, which is why the step has no probes:
             // with a probe on t_zp this rebuild would depend on an unrelated column.
             if (!u.currentLayout) u.recreate(QStringLiteral("jxc_nj"));
             // Stops before the updates when t_zp is already there, because they would blank t_zp
             // and reset g_iszp on rows in use.
             if (!u.missing(QStringLiteral("jxc_lsxssp"), QStringLiteral("t_zp"))) return;
             for (const QString& t : {QStringLiteral("jxc_lsxssp"), QStringLiteral("jxc_goodslist"),
                                      QStringLiteral("jxc_tempspxf")}) {
                 u.add(t, QStringLiteral("t_zp"), kText);
                 u.exec(QStringLiteral("update %1 set t_zp=''").arg(t));
             }
             u.exec(QStringLiteral("update jxc_goods set g_iszp=0"));
         }},
        {2, u"2013-12-08"_qs, u"2013-12-08"_qs, {{u"jxc_skin"_qs, u"a_name"_qs}},
         [](Upgrade& u) {
             u.add(QStringLiteral("jxc_skin"), QStringLiteral("a_name"), kText);
             u.exec(QStringLiteral("update jxc_skin set a_name='admin'"));
             u.exec(QStringLiteral("update jxc_xtcs set cs_xsjgts=-1,cs_activatets=0"));
             // Only rows without a gc_sn are touched, but in those gc_jm is emptied as well, so
             // that neither column is left null.
             u.exec(QStringLiteral("update jxc_goodsclass set gc_sn='',gc_jm='' where gc_sn is null"));
         }},
        {3, u"2013-12-15"_qs, u"2013-12-15"_qs, {{u"jxc_goods"_qs, u"g_sj1"_qs}},
         [](Upgrade& u) {
             u.recreate(QStringLiteral("jxc_import"));
             u.recreate(QStringLiteral("jxc_khtype"));
             u.add(QStringLiteral("jxc_khxx"), {QStringLiteral("kt_sn"), QStringLiteral("kt_name")}, kText);
             u.exec(QStringLiteral("update jxc_khxx set kt_sn='1000',kt_name='零售客户'"));
             const QStringList prices = {QStringLiteral("g_sj1"), QStringLiteral("g_sj2"), QStringLiteral("g_sj3"),
                                         QStringLiteral("g_sj4"), QStringLiteral("g_sj5")};
             u.add(QStringLiteral("jxc_goods"), prices, kNum);
             // All five prices start as copies of g_sj: goods with g_sj 12.5 get 12.5 in each, so
             // whichever price is used gives the old amount until someone changes it.
             u.exec(QStringLiteral("update jxc_goods set g_sj1=g_sj,g_sj2=g_sj,g_sj3=g_sj,g_sj4=g_sj,g_sj5=g_sj"));
         }},
        {4, u"2013-12-18"_qs, u"2013-12-18"_qs, {},
         [](Upgrade& u) {
             // Adds the discount to payables of the old form; on current data it would add it twice.
             if (u.currentLayout) return;
             // A row with j_yfje 100, j_sfje 100 and j_yhje 5 ends with j_yfje 105. Rows where the
             // first two figures differ, or with no j_yhje, are left alone.
             u.exec(QStringLiteral(
                 "update jxc_jhd set j_yfje=j_yfje+j_yhje where j_status=1 and j_yfje=j_sfje and j_yhje<>0"));
             u.exec(QStringLiteral(
                 "update jxc_lsxsd set ls_yfje=ls_yfje+ls_yhje where ls_status=1 and ls_yfje=ls_sfje and ls_yhje<>0"));
         }},
        {5, u"2014-01-01"_qs, u"2014-01-01"_qs, {{u"jxc_zone"_qs, u"z_jm"_qs}},
         [](Upgrade& u) {
             for (const QString& t : {QStringLiteral("jxc_txm"), QStringLiteral("jxc_tm"), QStringLiteral("jxc_import"),
                                      QStringLiteral("jxc_ysyfk_dj")})
                 u.recreate(t);
             // The registrations of the old ledger become audited registration documents.
             const TableDef* dj = findTableDef(QStringLiteral("jxc_ysyfk_dj"));
             // Only columns present in both tables can be copied, since an older ledger may lack
             // some that the current layout declares.
             QStringList shared;
             for (const ColumnDef& col : dj->columns) {
                 const QString n = col.name;
                 // The new table numbers its own rows, and the three check columns get their
                 // values from the select below, so naming them here would list them twice or
                 // carry over old ids.
                 if (n == QLatin1String("id") || n == QLatin1String("k_check") || n == QLatin1String("k_checker") ||
                     n == QLatin1String("k_chkrq"))
                     continue;
                 if (u.c_.columnExists(QStringLiteral("jxc_ysyfk"), n)) shared << n;
             }
             const QString cols = shared.join(QLatin1Char(','));
             // The same column list is used for the target and the select, which keeps the values
             // under their own names. Ordering by id gives the new documents the sequence of the
             // ledger.
             u.exec(QStringLiteral("insert into jxc_ysyfk_dj (%1,k_check,k_checker,k_chkrq) "
                                   "select %1,-1,a_name,k_rq from jxc_ysyfk where k_djlx in ('YF','FK','YS','SK') "
                                   "order by id")
                        .arg(cols));
             u.add(QStringLiteral("jxc_zone"), QStringLiteral("z_jm"), kText);
             db::Query zones(&u.c_, QStringLiteral("zones"));
             zones.open(QStringLiteral("select id,z_name from jxc_zone order by id"));
             for (; !zones.eof(); zones.next()) {
                 // Done row by row because the code is computed by a program function and not by
                 // SQL.
                 u.exec(QStringLiteral("update jxc_zone set z_jm=? where id=?"),
                        {getAnsiPinyinCode(zones.field(QStringLiteral("z_name")).asString().trimmed()),
                         zones.field(QStringLiteral("id")).value()});
             }
         }},
        {6, u"2014-01-02"_qs, u"2014-01-02"_qs, {{u"jxc_xtcs"_qs, u"cs_cgje"_qs}},
         [](Upgrade& u) {
             createXtcsTable({}, u.c_);
             u.recreate(QStringLiteral("jxc_import"));
         }},
        zeroedColumns(7, u"2014-02-08"_qs, u"jxc_backup"_qs, {u"back_days"_qs}, kInt),
        {8, u"2014-02-09"_qs, u"2014-02-09"_qs, {}, [](Upgrade& u) { u.recreate(QStringLiteral("jxc_import")); }},
        {9, u"2014-12-10"_qs, u"2014-12-10"_qs, {{u"jxc_bmlysp"_qs, u"id2"_qs}},
         [](Upgrade& u) {
             u.recreate(QStringLiteral("jxc_tempspxf"));
             u.add(QStringLiteral("jxc_bmlysp"), QStringLiteral("gl_djh2"), kText);
             u.add(QStringLiteral("jxc_bmlysp"), QStringLiteral("id2"), kInt);
             u.add(QStringLiteral("jxc_bmlysp"), {QStringLiteral("ly_hhsl"), QStringLiteral("ly_qxsl")}, kNum);
             u.exec(QStringLiteral("update jxc_bmlysp set gl_djh2='',id2=id,ly_hhsl=0,ly_qxsl=0"));
             u.add(QStringLiteral("jxc_bmlyd"), QStringLiteral("ly_flag"), kInt);
             // The first two letters of the number decide the sign: LY gives 1 and, in the next
             // update, LT gives -1. Rows with another prefix are not touched.
             u.exec(QStringLiteral("update jxc_bmlyd set ly_flag=1 where substr(gl_djh,1,2)='LY'"));
             u.exec(QStringLiteral("update jxc_bmlyd set ly_flag=-1 where substr(gl_djh,1,2)='LT'"));
         }},
        zeroedColumns(10, u"2015-02-21"_qs, u"jxc_xtcs"_qs, {u"cs_djrq"_qs}, kInt),
        {11, u"2015-02-22"_qs, u"2015-02-22"_qs, {{u"jxc_jhsp"_qs, u"jh_zsl"_qs}},
         [](Upgrade& u) {
             for (const QString& t : {QStringLiteral("jxc_tempspxf"), QStringLiteral("jxc_goodstm"),
                                      QStringLiteral("jxc_goodsdw"), QStringLiteral("jxc_goodsdwtmp"),
                                      QStringLiteral("jxc_goodstmp")})
                 u.recreate(t);
             u.add(QStringLiteral("jxc_goodslist"), QStringLiteral("id2"), kInt);
             u.add(QStringLiteral("jxc_goodslist"), {QStringLiteral("gl_cbj"), QStringLiteral("gl_zcb")}, kNum);
             // These zeros are what remains for ledger rows whose goods no longer exist, because
             // the cost update further down changes only rows that find their goods.
             u.exec(QStringLiteral("update jxc_goodslist set gl_cbj=0,gl_zcb=0"));
             u.addZeroed(QStringLiteral("jxc_xtcs"), {QStringLiteral("cs_fzdw")}, kBit);

             // Line tables: total quantity in the base unit, link to themselves, unit and factor.
             struct Lines {
                 QString table, qty, total;
                 QStringList extraNum;
                 // False for jxc_bmlysp, whose id2 step 9 fills, so it is not written again here.
                 bool linkSelf;
             };
             const Lines lines[] = {
                 {u"jxc_jhsp"_qs, u"jh_sl"_qs, u"jh_zsl"_qs, {}, true},
                 {u"jxc_thsp"_qs, u"th_sl"_qs, u"th_zsl"_qs, {}, true},
                 {u"jxc_lsxssp"_qs, u"ls_sl"_qs, u"ls_zsl"_qs, {u"ls_cbj"_qs, u"ls_zcb"_qs}, true},
                 {u"jxc_xsthsp"_qs, u"th_sl"_qs, u"th_zsl"_qs, {u"th_cbj"_qs, u"th_zcb"_qs}, true},
                 {u"jxc_scrksp"_qs, u"sc_sl"_qs, u"sc_zsl"_qs, {}, true},
                 {u"jxc_bmlysp"_qs, u"ly_sl"_qs, u"ly_zsl"_qs, {}, false},
             };
             for (const Lines& l : lines) {
                 u.add(l.table, QStringList{l.total, QStringLiteral("g_zhxs")} + l.extraNum, kNum);
                 u.add(l.table, QStringLiteral("id2"), kInt);
                 u.add(l.table, {QStringLiteral("dw_name"), QStringLiteral("g_sptm")}, kText);
                 // Existing lines were entered in the base unit, so the factor is 1 and the total
                 // equals the quantity. For jxc_lsxssp the list becomes
                 // "g_zhxs=1,ls_zsl=ls_sl,id2=id,ls_cbj=0,ls_zcb=0".
                 QString sets = QStringLiteral("g_zhxs=1,%1=%2").arg(l.total, l.qty);
                 if (l.linkSelf) sets += QStringLiteral(",id2=id");
                 for (const QString& c : l.extraNum) sets += QLatin1Char(',') + c + QStringLiteral("=0");
                 u.exec(QStringLiteral("update %1 set %2").arg(l.table, sets));
             }

             // Costs from the goods' current average cost.
             u.exec(QStringLiteral("update jxc_lsxssp set ls_cbj=g.g_pjjj,ls_zcb=jxc_lsxssp.ls_sl*g.g_pjjj "
                                   "from jxc_goods g where jxc_lsxssp.g_sn=g.g_sn"));
             // A return line of 3 pieces whose goods have g_pjjj 4.5 gets th_cbj 4.5 and th_zcb
             // 13.5. Lines without matching goods keep the 0 set in the loop above, so this must
             // follow it.
             u.exec(QStringLiteral("update jxc_xsthsp set th_cbj=g.g_pjjj,th_zcb=jxc_xsthsp.th_sl*g.g_pjjj "
                                   "from jxc_goods g where jxc_xsthsp.g_sn=g.g_sn"));
             u.exec(QStringLiteral("update jxc_goodslist set gl_cbj=g.g_pjjj,gl_zcb=jxc_goodslist.gl_sl*g.g_pjjj "
                                   "from jxc_goods g where jxc_goodslist.g_sn=g.g_sn"));
             // Ledger rows point at their document line.
             for (const Lines& l : lines) {
                 // Matched by document number and goods. If a document holds the same goods on two
                 // lines, SQL leaves open which of the two ids the ledger row receives; a row that
                 // matches no line of any table keeps its id2.
                 u.exec(QStringLiteral("update jxc_goodslist set id2=s.id from %1 s "
                                       "where s.gl_djh=jxc_goodslist.gl_djh and s.g_sn=jxc_goodslist.g_sn")
                            .arg(l.table));
             }
             for (const Lines& l : lines) copyGoodsUnitToLines(u.c_, l.table);
         }},
        {12, u"2015-02-24"_qs, u"2015-02-24"_qs, {},
         [](Upgrade& u) {
             // Grants the then new right positions to old roles; on current roles it would grant
             // whatever right the next position holds.
             if (u.currentLayout) return;
             // An error here is swallowed: the grant is left out, and the step still ends normally
             // so that the later ones run.
             try {
                 db::Transaction tx(u.c_);
                 // Appends one granted position to the end of both right strings, so "101" becomes
                 // "1011". The role 100001 is left out.
                 u.exec(QStringLiteral("update jxc_role set cggl=cggl||'1',xsgl=xsgl||'1' where r_sn<>'100001'"));
                 tx.commit();
             } catch (const db::DbError&) {
             }
         }},
        zeroedColumns(13, u"2015-02-27"_qs, u"jxc_xtcs"_qs, {u"cs_hcj"_qs}, kBit),
        zeroedColumns(14, u"2015-03-10"_qs, u"jxc_xtcs"_qs, {u"cs_zjews"_qs}, kBit),
        {15, u"2015-03-16"_qs, u"2015-03-16"_qs, {{u"jxc_xtcs"_qs, u"cs_wxzf"_qs}},
         [](Upgrade& u) {
             u.recreate(QStringLiteral("jxc_wxfk"));
             u.add(QStringLiteral("jxc_xtcs"), QStringLiteral("cs_wxzf"), kBit);
             u.add(QStringLiteral("jxc_xtcs"), {QStringLiteral("cs_mchid"), QStringLiteral("cs_key")}, kText);
             u.exec(QStringLiteral("update jxc_xtcs set cs_wxzf=0,cs_mchid='',cs_key=''"));
             u.add(QStringLiteral("jxc_lsxsd"), {QStringLiteral("ls_zftype"), QStringLiteral("ls_transactionid")},
                   kText);
         }},
        zeroedColumns(16, u"2015-03-22"_qs, u"jxc_xtcs"_qs, {u"cs_jews"_qs}, kInt),
        zeroedColumns(17, u"2015-04-22"_qs, u"jxc_xtcs"_qs, QStringList{u"cs_bcqdy"_qs} + range(u"cs_cs"_qs, 1, 3), kBit),
        zeroedColumns(18, u"2015-04-26"_qs, u"jxc_xtcs"_qs, QStringList{u"cs_dysx"_qs} + range(u"cs_cs"_qs, 4, 6), kInt),
        addedColumns(19, u"2016-06-06"_qs, u"jxc_goodslist"_qs, {u"gl_bz"_qs}, kText),
        {20, u"2016-08-08"_qs, u"2016-08-08"_qs, {}, [](Upgrade& u) { u.recreate(QStringLiteral("jxc_jxchz")); }},
        {21, u"2016-08-28"_qs, u"2016-08-28"_qs, {{u"jxc_lsxssp"_qs, u"ls_cbj2"_qs}},
         [](Upgrade& u) {
             u.add(QStringLiteral("jxc_lsxssp"), QStringLiteral("ls_cbj2"), kNum);
             // Starts the second cost as a copy of the first, so old sales lines do not show an
             // empty cost.
             u.exec(QStringLiteral("update jxc_lsxssp set ls_cbj2=ls_cbj"));
             u.recreate(QStringLiteral("jxc_tempspxf"));
         }},
        {22, u"2016-09-02"_qs, u"2016-09-02"_qs, {},
         [](Upgrade& u) {
             // The period-settlement history is kept once the table has its current form.
             if (!u.currentLayout) u.recreate(QStringLiteral("jxc_nj"));
         }},
        {23, u"2018-12-28"_qs, u"2018-12-28"_qs, {{u"jxc_goodsclass"_qs, u"gc_key"_qs}},
         [](Upgrade& u) {
             u.add(QStringLiteral("jxc_goodsclass"), QStringLiteral("gc_key"), kInt);
             u.exec(QStringLiteral("update jxc_goodsclass set gc_key=gc_cid"));
             u.addZeroed(QStringLiteral("jxc_xtcs"), range(QStringLiteral("cs_cs"), 7, 14), kBit);
             // Must follow the zeroing of cs_cs007 to cs_cs014, which includes this column and
             // would otherwise put it back to 0.
             u.exec(QStringLiteral("update jxc_xtcs set cs_cs013=-1"));
             u.recreate(QStringLiteral("jxc_import"));
         }},
        {24, u"2019-03-16"_qs, u"2019-03-16"_qs, {{u"jxc_xtcs"_qs, u"cs_jhzk"_qs}},
         [](Upgrade& u) {
             u.addZeroed(QStringLiteral("jxc_xtcs"), {QStringLiteral("cs_jhzk")}, kBit);
             u.addZeroed(QStringLiteral("jxc_xtcs"), {QStringLiteral("cs_zdzk")}, kNum);
         }},
        zeroedColumns(25, u"2019-04-01"_qs, u"jxc_xtcs"_qs, range(u"cs_cs"_qs, 15, 20), kBit),
        addedColumns(26, u"2019-04-04"_qs, u"jxc_jxchz"_qs, {u"id2"_qs}, kInt),
        addedColumns(27, u"2019-04-27"_qs, u"jxc_tempspxf"_qs, {u"rid"_qs}, kInt),
        zeroedColumns(28, u"2019-05-13"_qs, u"jxc_ysyfk_dj"_qs, {u"k_mlje"_qs}, kNum),
        {29, u"2019-05-25"_qs, u"2019-05-25"_qs, {{u"jxc_xtcs"_qs, u"cs_hbfh"_qs}},
         [](Upgrade& u) {
             u.add(QStringLiteral("jxc_xtcs"), QStringLiteral("cs_hbfh"), kText);
             u.exec(QStringLiteral("update jxc_xtcs set cs_hbfh=?"), {QStringLiteral("￥")});
         }},
        {30, u"2019-05-30"_qs, u"2019-05-30"_qs, {{u"jxc_goods"_qs, u"g_zhxs"_qs}},
         [](Upgrade& u) {
             u.add(QStringLiteral("jxc_goods"), QStringLiteral("g_zhxs"), kNum);
             u.add(QStringLiteral("jxc_goods"), QStringLiteral("dw_name2"), kText);
             u.exec(QStringLiteral("update jxc_goods set g_zhxs=1,dw_name2=dw_name"));
         }},
        {31, u"2019-08-20"_qs, u"2019-08-21"_qs, {}, [](Upgrade&) {}},
        addedColumns(32, u"2019-12-21"_qs, u"jxc_company"_qs, {u"c_lxr"_qs}, kText),
        {33, u"2020-02-13"_qs, u"2020-02-13"_qs, {{u"jxc_tempspxf"_qs, u"id3"_qs}},
         [](Upgrade& u) { u.recreate(QStringLiteral("jxc_tempspxf")); }},
        {34, u"2020-05-21"_qs, u"2020-05-21"_qs, {}, [](Upgrade&) {}},
        {35, u"2020-06-19"_qs, u"2020-06-19"_qs, {{u"jxc_goods"_qs, u"g_tssp"_qs}},
         [](Upgrade& u) {
             u.add(QStringLiteral("jxc_goods"), QStringLiteral("g_tssp"), kBit);
             u.add(QStringLiteral("jxc_goods"), QStringLiteral("g_tsjf"), kNum);
         }},
        {36, u"2020-06-19"_qs, u"2020-06-21"_qs, {},
         [](Upgrade& u) {
             // Fills the kit columns step 35 added; kit flags already set are current data.
             auto where = [&u](const QString& column) {
                 // On an older layout there is no condition and every row is set to 0; on a
                 // current one only the nulls are filled, so a kit flag someone has set survives a
                 // lowered key.
                 return u.currentLayout ? QStringLiteral(" where %1 is null").arg(column) : QString();
             };
             u.exec(QStringLiteral("update jxc_goods set g_tssp=0") + where(QStringLiteral("g_tssp")));
             u.exec(QStringLiteral("update jxc_goods set g_tsjf=0") + where(QStringLiteral("g_tsjf")));
         }},
        {37, u"2020-07-11"_qs, u"2020-07-11"_qs, {},
         [](Upgrade& u) {
             // Tested here and not by a probe, because the column of jxc_tempspxf below has to be
             // added even when jxc_goodstm already has its own. It also keeps remarks already
             // entered from being emptied.
             if (u.missing(QStringLiteral("jxc_goodstm"), QStringLiteral("g_tmbz"))) {
                 for (const QString& t : {QStringLiteral("jxc_goodstm"), QStringLiteral("jxc_goodstmp"),
                                          QStringLiteral("jxc_jhsp"), QStringLiteral("jxc_lsxssp")})
                     u.add(t, QStringLiteral("g_tmbz"), kText);
                 u.exec(QStringLiteral("update jxc_jhsp set g_tmbz=''"));
                 u.exec(QStringLiteral("update jxc_lsxssp set g_tmbz=''"));
             }
             u.add(QStringLiteral("jxc_tempspxf"), QStringLiteral("g_tmbz"), kText);
         }},
        zeroedColumns(38, u"2020-07-24"_qs, u"jxc_goods"_qs, {u"g_lsj"_qs}, kNum),
        {39, u"2020-08-16"_qs, u"2020-08-16"_qs, {{u"jxc_admin"_qs, u"a_pos"_qs}},
         [](Upgrade& u) {
             u.addZeroed(QStringLiteral("jxc_admin"), {QStringLiteral("a_pos")}, kBit);
             // Must follow the zeroing, which covers every operator, including 100001.
             u.exec(QStringLiteral("update jxc_admin set a_pos=-1 where a_sn='100001'"));
         }},
        addedColumns(40, u"2020-11-28"_qs, u"jxc_goods"_qs, {u"g_sptm2"_qs}, kText),
        {41, u"2020-11-02"_qs, u"2020-11-03"_qs, {},
         [](Upgrade& u) {
             u.recreate(QStringLiteral("jxc_importchk"));
             u.recreate(QStringLiteral("jxc_importdata"));
         }},
        {42, u"2020-11-30"_qs, u"2020-12-01"_qs, {}, [](Upgrade& u) { u.recreate(QStringLiteral("jxc_import")); }},
        {43, u"2020-12-23"_qs, u"2020-12-23"_qs, {{u"jxc_email"_qs, u"id"_qs}},
         [](Upgrade& u) { u.recreate(QStringLiteral("jxc_email")); }},
        {44, u"2021-02-20"_qs, u"2021-02-21"_qs, {}, [](Upgrade&) {}},
        zeroedColumns(45, u"2021-02-23"_qs, u"jxc_goods"_qs, {u"g_gdcbj"_qs}, kBit),
        {46, u"2021-04-03"_qs, u"2021-04-03"_qs, {{u"jxc_xtcs"_qs, u"cs_cs021"_qs}},
         [](Upgrade& u) {
             u.addZeroed(QStringLiteral("jxc_xtcs"), range(QStringLiteral("cs_cs"), 21, 30), kBit);
             u.addZeroed(QStringLiteral("jxc_xtcs"), range(QStringLiteral("cs_cs"), 31, 33), kInt);
         }},
        {47, u"2021-05-05"_qs, u"2021-05-05"_qs, {{u"jxc_bqjl"_qs, u"id"_qs}},
         [](Upgrade& u) { u.recreate(QStringLiteral("jxc_bqjl")); }},
        {48, u"2021-05-13"_qs, u"2021-05-13"_qs, {{u"jxc_admin"_qs, u"a_jy"_qs}},
         [](Upgrade& u) {
             u.addZeroed(QStringLiteral("jxc_admin"), {QStringLiteral("a_jy")}, kBit);
             u.addZeroed(QStringLiteral("jxc_admin"), {QStringLiteral("a_jyt")}, kInt);
         }},
        addedColumns(49, u"2021-07-05"_qs, u"jxc_admin"_qs, {u"a_dbsn"_qs, u"a_ip"_qs, u"a_time"_qs}, kText),
        zeroedColumns(50, u"2021-07-15"_qs, u"jxc_goods"_qs, {u"g_tclr"_qs}, kNum),
        {51, u"2021-11-18"_qs, u"2021-11-18"_qs, {{u"jxc_jhsp"_qs, u"t_lh"_qs}},
         [](Upgrade& u) {
             u.add(QStringLiteral("jxc_jhsp"), QStringLiteral("t_lh"), kText);
             u.add(QStringLiteral("jxc_jhd"), QStringLiteral("gl_djh2"), kText);
             u.add(QStringLiteral("jxc_lsxssp"), QStringLiteral("t_lh"), kText);
             u.add(QStringLiteral("jxc_goodslist"), QStringLiteral("t_lh"), kText);
             u.recreate(QStringLiteral("jxc_tempspxf"));
         }},
        {52, u"2021-11-19"_qs, u"2021-11-19"_qs, {{u"jxc_lsxssp"_qs, u"t_khdh"_qs}},
         [](Upgrade& u) {
             u.add(QStringLiteral("jxc_lsxssp"), QStringLiteral("t_khdh"), kText);
             u.add(QStringLiteral("jxc_goodslist"), QStringLiteral("t_khdh"), kText);
             u.recreate(QStringLiteral("jxc_tempspxf"));
         }},
        // The numeric conversion that came with jxc_numeric changes nothing here: amounts are REAL.
        {53, u"2021-12-29"_qs, u"2021-12-29"_qs, {{u"jxc_numeric"_qs, u"id"_qs}},
         [](Upgrade& u) { u.recreate(QStringLiteral("jxc_numeric")); }},
        {54, u"2022-01-07"_qs, u"2022-01-07"_qs, {{u"jxc_tempspxf"_qs, u"ts_cbj2"_qs}},
         [](Upgrade& u) {
             u.add(QStringLiteral("jxc_tempspxf"), QStringLiteral("ts_cbj2"), kNum);
             // When step 21 has already made this column, add() passes over it and its values
             // stay.
             u.add(QStringLiteral("jxc_lsxssp"), QStringLiteral("ls_cbj2"), kNum);
         }},
        {55, u"2022-08-28"_qs, u"2022-08-29"_qs, {}, [](Upgrade& u) { u.recreate(QStringLiteral("jxc_import")); }},
        zeroedColumns(56, u"2022-09-12"_qs, u"jxc_xtcs"_qs, {u"cs_rgf"_qs}, kBit),
        {57, u"2022-12-17"_qs, u"2022-12-17"_qs, {{u"jxc_cklist"_qs, u"id"_qs}},
         [](Upgrade& u) {
             u.add(QStringLiteral("jxc_thsp"), QStringLiteral("gl_djh2"), kText);
             u.add(QStringLiteral("jxc_xsthsp"), QStringLiteral("gl_djh2"), kText);
             u.recreate(QStringLiteral("jxc_rklist"));
             u.recreate(QStringLiteral("jxc_cklist"));
         }},
        {58, u"2023-01-22"_qs, u"2023-01-22"_qs, {},
         [](Upgrade& u) {
             u.add(QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_lr"), kNum);
             u.add(QStringLiteral("jxc_xsthd"), QStringLiteral("th_lr"), kNum);
             // The profit of each sale and customer return is the sum of its ledger rows' profits;
             // read straight from the ledger, so no operator's work rows can take part.
             for (const auto& [table, column] :
                  {std::pair{QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_lr")},
                   std::pair{QStringLiteral("jxc_xsthd"), QStringLiteral("th_lr")}}) {
                 // Ledger rows with gl_lr 12 and -2 give a profit of 10. The exists condition
                 // leaves out documents without such rows, since a sum over no rows is null and
                 // would overwrite what they hold.
                 u.exec(QStringLiteral("update %1 set %2=(select sum(g.gl_lr) from jxc_goodslist g "
                                       "where g.gl_djh=%1.gl_djh and g.gl_flag in ('xs','xt')) "
                                       "where exists (select 1 from jxc_goodslist g "
                                       "where g.gl_djh=%1.gl_djh and g.gl_flag in ('xs','xt'))")
                            .arg(table, column));
             }
         }},
        addedColumns(59, u"2023-03-07"_qs, u"jxc_jxchz"_qs, {u"ck_sn"_qs}, kText),
        addedColumns(60, u"2023-04-27"_qs, u"jxc_company"_qs, {u"c_note"_qs}, kText),
        {61, u"2023-06-05"_qs, u"2023-06-05"_qs, {{u"jxc_xmb"_qs, u"id"_qs}},
         [](Upgrade& u) {
             u.recreate(QStringLiteral("jxc_xmb"));
             u.add(QStringLiteral("jxc_bmlyd"), QStringLiteral("xm_name"), kText);
             u.add(QStringLiteral("jxc_goodslist"), QStringLiteral("xm_name"), kText);
         }},
        {62, u"2026-12-15"_qs, u"2026-12-15"_qs, {}, separateMeetingDrafts},
    };
    return all;
}

// Compares names only: a single table or column of the catalogue that is absent makes it false,
// while differing types, extra columns and missing indexes do not count.
bool hasCurrentLayout(db::Connection& c)
{
    for (const TableDef& t : schemaCatalog()) {
        if (!c.tableExists(t.name)) return false;
        for (const ColumnDef& col : t.columns) {
            if (!c.columnExists(t.name, col.name)) return false;
        }
    }
    return true;
}

}  // namespace

// Overwrites the unit and barcode on every line whose goods exist, including values already there;
// lines without matching goods keep theirs. It opens no transaction of its own, and step 11 calls
// it inside the step's.
void copyGoodsUnitToLines(db::Connection& c, const QString& table)
{
    // The name goes into the SQL as text, since a table name cannot be bound as a parameter, so
    // anything but a plain identifier is refused before the statement is built.
    if (!isSqlIdentifier(table)) throw db::DbError(QStringLiteral("数据表名无效 %1").arg(table));
    c.exec(QStringLiteral("update %1 set dw_name=g.dw_name,g_sptm=g.g_sptm from jxc_goods g where %1.g_sn=g.g_sn")
               .arg(table));
}

void createMissingIndexes(db::Connection& c)
{
    // One transaction for dropping and creating, so a failure does not leave the old indexes gone
    // and the new ones half made.
    db::Transaction tx(c);
    for (const QString& sql : retiredIndexSql()) c.exec(sql);
    for (const TableDef& t : schemaCatalog()) {
        // Tables absent from this database are passed over, so the function can also run on a set
        // that lacks some of them.
        if (t.indexes.isEmpty() || !c.tableExists(t.name)) continue;
        for (QString sql : createIndexSql(t)) {
            // Lets the function run on every upgrade without failing on indexes that exist. The
            // replacement looks for exactly "create index " in lower case; a statement written
            // another way would go through unchanged.
            sql.replace(QStringLiteral("create index "), QStringLiteral("create index if not exists "));
            c.exec(sql);
        }
    }
    tx.commit();
}

// Answers without changing anything, by the same text comparison as runUpgradeSteps(). It ignores
// the probes, so it can be true when the run will only move the key on.
bool upgradeDue(db::Connection& c)
{
    const QString key = db::scalarText(c, QStringLiteral("select cs_employdate from jxc_xtcs"));
    // An empty key sorts below every date and makes all steps due. The latest date in the list is
    // 2026-12-15, so a key from that day on gives false.
    return std::any_of(steps().begin(), steps().end(), [&key](const Step& s) { return key < s.test; });
}

// Returns the numbers of the steps whose key was written, in the order they ran. A failing step
// ends the run with its exception, so the caller then gets no list and the later steps are not
// tried in this run.
std::vector<int> runUpgradeSteps(db::Connection& c)
{
    // The key is read once; every step compares with it, not with what earlier steps wrote.
    const QString startKey = db::scalarText(c, QStringLiteral("select cs_employdate from jxc_xtcs"));
    Upgrade u(c);
    // Judged once, before the first step. A set that lacks a single column at the start counts as
    // old for the whole run, even after the steps have added it.
    u.currentLayout = hasCurrentLayout(c);
    std::vector<int> ran;
    for (const Step& s : steps()) {
        // With a start key of 2020-06-18, step 35 writes 2020-06-19, and step 36, whose test is
        // that same date, still runs because startKey has not changed. Comparing with the written
        // key would skip it.
        if (!(startKey < s.test)) continue;
        bool due = s.probes.empty();
        // Looked up only now, after the earlier steps have committed, so a column or table they
        // made already counts as present.
        for (const Probe& p : s.probes) due = due || u.missing(p.table, p.column);
        // The key names the step before its work, so a step that fails is not tried again at the
        // next login; its own changes are undone whole.
        c.exec(QStringLiteral("update jxc_xtcs set cs_employdate=?"), {s.key});
        // Recorded before the due test, so the result also holds steps that found their changes
        // already made.
        ran.push_back(s.no);
        if (!due) continue;
        // Begun after the key was written: undoing the step's changes therefore does not take the
        // key back.
        db::Transaction tx(c);
        s.changes(u);
        tx.commit();
    }
    return ran;
}

void upgradeDatabase()
{
    runUpgradeSteps(currentDb());
    // Comes last because an index can be built only on columns that exist; if a step fails, this
    // is not reached.
    createMissingIndexes(currentDb());
}

}  // namespace jxc
