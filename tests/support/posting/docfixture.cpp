/*
 * Writes stock documents straight into the database tables, with status 0 and no checker, then
 * runs the audit or its cancelling on them and reads back the result. A write method stores the
 * goods lines first and then one header whose totals are summed from the same lines, both tied by
 * the number in gl_djh. auditWith() and cancelWith() find the document type from that number alone
 * and run the command with an answerer for its questions. SetUp() has to run before the write
 * methods, as their rows carry adminName.
 */
#include "support/posting/docfixture.h"

#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/db/query.h"

namespace jxc::test {

using namespace jxc::posting;

void DocTest::SetUp()
{
    PostingTest::SetUp();
    adminName = QStringLiteral("admin");
    adminRole = QStringLiteral("100001");
    csXsjgts = QStringLiteral("1");
    csCs032 = QStringLiteral("0");
    addSupplier(QStringLiteral("S1"));
    addCustomer(QStringLiteral("K1"));
}

void DocTest::addSupplier(const QString& code)
{
    c().exec(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_lwje) values (?,?,0)"),
             {code, QStringLiteral("供货商") + code});
}

void DocTest::addCustomer(const QString& code, const QString& address)
{
    c().exec(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_address,kh_lwje) values (?,?,?,0)"),
             {code, QStringLiteral("客户") + code, address});
}

namespace {
// Sums quantity times price in the unit of the document, without the factor: 2 at 30 and 3 at 10
// give 90, and no lines give 0.
double total(const std::vector<DocLine>& lines)
{
    double t = 0;
    for (const DocLine& l : lines) t += l.qty * l.price;
    return t;
}
}  // namespace

// A negative `paid` stands for payment in full, while 0 is stored as nothing paid. For 2 at 30
// with a factor of 12 the line gets jh_zje 60 and jh_zsl 24, and the header gets j_yfje 60.
void DocTest::writeReceipt(const QString& no, const QString& date, const std::vector<DocLine>& lines, double paid,
                           int method, const QString& supplier)
{
    for (const DocLine& l : lines)
        c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,jh_dj,jh_sl,jh_zje,g_sn,jh_zsl,g_zhxs,a_name,t_ph,t_lh,"
                                "dw_name,g_sptm,g_tmbz) values (?,?,?,?,?,?,?,?,'','','','','')"),
                 {no, l.price, l.qty, l.qty * l.price, l.goods, l.qty * l.factor, l.factor, adminName});
    const double due = total(lines);
    c().exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,j_jhrq,j_yfje,j_sfje,j_note,a_name,j_status,j_checker,"
                            "j_chkrq,j_yhje,j_jsfs,gl_djh2,ck_sn,u_sn) values (?,?,?,?,?,'',?,0,'','',0,?,'','','')"),
             {no, supplier, date, due, paid < 0 ? due : paid, adminName, method});
}

// The amounts on the lines stay positive and only the header's total turns negative: 2 at 30 give
// th_zje 60 and th_yfje -60. Each line's `source` goes into gl_djh2, and th_sfje is 0.
void DocTest::writePurchaseReturn(const QString& no, const QString& date, const std::vector<DocLine>& lines,
                                  const QString& supplier)
{
    for (const DocLine& l : lines)
        c().exec(QStringLiteral("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name,th_zsl,g_zhxs,gl_djh2,"
                                "t_ph,dw_name,g_sptm,g_tmbz) values (?,?,?,?,?,?,?,?,?,'','','','')"),
                 {no, l.goods, l.price, l.qty, l.qty * l.price, adminName, l.qty * l.factor, l.factor, l.source});
    const double due = total(lines);
    c().exec(QStringLiteral("insert into jxc_thd (gl_djh,ghs_sn,th_thrq,th_yfje,th_sfje,th_note,a_name,th_status,"
                            "th_checker,th_chkrq,th_jsfs) values (?,?,?,?,0,'',?,0,'','',1)"),
             {no, supplier, date, -due, adminName});
}

// As in writeReceipt(), a negative `received` means the full total. The price is bound twice, as
// ls_dj and ls_zhje, with ls_dzl fixed at 1. Cost is counted per document unit: 2 at a cost of 20
// with a factor of 12 give ls_zcb 40, while ls_zsl is 24.
void DocTest::writeSale(const QString& no, const QString& date, const std::vector<DocLine>& lines, double received,
                        int method, const QString& customer)
{
    for (const DocLine& l : lines)
        c().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,a_name,ls_dzl,ls_zhje,ls_cbj,"
                                "ls_zcb,ls_zsl,g_zhxs,t_zp,g_tmbz,t_ph,t_lh,t_khdh,dw_name,g_sptm) "
                                "values (?,?,?,?,?,?,1,?,?,?,?,?,?,'','','','','','')"),
                 {no, l.goods, l.price, l.qty, l.qty * l.price, adminName, l.price, l.cost, l.qty * l.cost,
                  l.qty * l.factor, l.factor, l.gift});
    const double due = total(lines);
    c().exec(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ls_xsrq,ls_yfje,ls_sfje,ls_note,a_name,ls_status,"
                            "ls_checker,ls_chkrq,ls_jsfs,gl_djh2,ls_lr) values (?,?,?,?,?,'',?,0,'','',?,'',0)"),
             {no, customer, date, due, received < 0 ? due : received, adminName, method});
}

// Joins the cost columns of a sale with the signs of a purchase return: positive lines, a negative
// th_yfje and 0 in th_sfje. `source` is stored line by line, so the lines of one return may carry
// different ones.
void DocTest::writeSalesReturn(const QString& no, const QString& date, const std::vector<DocLine>& lines,
                               const QString& customer)
{
    for (const DocLine& l : lines)
        c().exec(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name,th_dzl,th_zhje,th_cbj,"
                                "th_zcb,th_zsl,g_zhxs,gl_djh2,t_ph,dw_name,g_sptm,g_tmbz) "
                                "values (?,?,?,?,?,?,1,?,?,?,?,?,?,'','','','')"),
                 {no, l.goods, l.price, l.qty, l.qty * l.price, adminName, l.price, l.cost, l.qty * l.cost,
                  l.qty * l.factor, l.factor, l.source});
    const double due = total(lines);
    c().exec(QStringLiteral("insert into jxc_xsthd (gl_djh,kh_sn,th_xsrq,th_yfje,th_sfje,th_note,a_name,th_status,"
                            "th_checker,th_chkrq,th_jsfs,th_lr) values (?,?,?,?,0,'',?,0,'','',1,0)"),
             {no, customer, date, -due, adminName});
}

namespace {
// Requisitions and their returns share the tables; the flag tells them apart (1 and -1), the
// return's header keeps its total negative.
void writeBmly(db::Connection& c, const QString& no, const QString& date, const std::vector<DocLine>& lines,
               const QString& department, const QString& project, int flag)
{
    // The amounts here carry no sign, so ly_flag alone marks a line as a return. A sourceLine of 0
    // or less is stored as NULL in id2.
    for (const DocLine& l : lines)
        c.exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_flag,ly_zsl,g_zhxs,a_name,t_ph,"
                              "gl_djh2,id2,ly_hhsl,ly_qxsl,dw_name,g_sptm) values (?,?,?,?,?,?,?,?,?,'',?,?,0,0,'','')"),
               {no, l.goods, l.qty, l.price, l.qty * l.price, flag, l.qty * l.factor, l.factor, adminName, l.source,
                l.sourceLine > 0 ? QVariant(l.sourceLine) : QVariant()});
    c.exec(QStringLiteral("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_checker,ly_chkrq,ly_status,u_sn,"
                          "ly_note,xm_name,ly_flag,a_name) values (?,'',?,?,?,'','',0,'','',?,?,?)"),
           {no, department, date, flag * total(lines), project, flag, adminName});
}

// Uses the flag as writeBmly() does, but its header has two amounts, sc_yfje and sc_sfje, and both
// get the signed total: lines worth 60 with flag -1 give -60 in each.
void writeScrk(db::Connection& c, const QString& no, const QString& date, const std::vector<DocLine>& lines,
               const QString& department, int flag)
{
    for (const DocLine& l : lines)
        c.exec(QStringLiteral("insert into jxc_scrksp (gl_djh,g_sn,sc_dj,sc_sl,sc_zje,sc_flag,sc_zsl,g_zhxs,a_name,t_ph,"
                              "dw_name,g_sptm,g_tmbz) values (?,?,?,?,?,?,?,?,?,'','','','')"),
               {no, l.goods, l.price, l.qty, l.qty * l.price, flag, l.qty * l.factor, l.factor, adminName});
    const double amount = flag * total(lines);
    c.exec(QStringLiteral("insert into jxc_scrkd (gl_djh,ghs_sn,de_sn,ck_sn,sc_rq,sc_yfje,sc_sfje,sc_status,sc_checker,"
                          "sc_chkrq,sc_flag,u_sn,sc_note,a_name,sc_yhje) values (?,'',?,'',?,?,?,0,'','',?,'','',?,0)"),
           {no, department, date, amount, amount, flag, adminName});
}
}  // namespace

void DocTest::writeRequisition(const QString& no, const QString& date, const std::vector<DocLine>& lines,
                               const QString& department, const QString& project)
{
    writeBmly(c(), no, date, lines, department, project, 1);
}

void DocTest::writeRequisitionReturn(const QString& no, const QString& date, const std::vector<DocLine>& lines,
                                     const QString& department, const QString& project)
{
    writeBmly(c(), no, date, lines, department, project, -1);
}

void DocTest::writeProductionReceipt(const QString& no, const QString& date, const std::vector<DocLine>& lines,
                                     const QString& department)
{
    writeScrk(c(), no, date, lines, department, 1);
}

void DocTest::writeReworkReturn(const QString& no, const QString& date, const std::vector<DocLine>& lines,
                                const QString& department)
{
    writeScrk(c(), no, date, lines, department, -1);
}

// A DocLine is read differently here: `qty` is the counted quantity and `price` the booked one,
// not money. A line of qty 8 and price 10 is stored as pd_sl 8 and kc_sl 10, and the header holds
// the sums of both.
void DocTest::writeStockTake(const QString& no, const QString& date, const std::vector<DocLine>& lines)
{
    double counted = 0, booked = 0;
    for (const DocLine& l : lines) {
        c().exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values (?,?,?,?,?)"),
                 {no, l.goods, l.qty, l.price, adminName});
        counted += l.qty;
        booked += l.price;
    }
    c().exec(QStringLiteral("insert into jxc_kcpd (gl_djh,pd_sl,kc_sl,pd_rq,pd_status,pd_note,pd_checker,pd_chkrq,a_name) "
                            "values (?,?,?,?,0,'','','',?)"),
             {no, counted, booked, date, adminName});
}

// `n` counts from 0 in rising order of id, so 1 gives the second line. The table name is put into
// the text because SQL cannot bind one as a parameter.
qint64 DocTest::lineId(const QString& lineTable, const QString& no, int n)
{
    return static_cast<qint64>(real(QStringLiteral("select id from %1 where gl_djh=? order by id limit 1 offset %2")
                                        .arg(lineTable)
                                        .arg(n),
                                    {no}));
}

cmd::Answerer yesToAll()
{
    return [](const QString&) { return true; };
}

namespace {
// An unknown number marks the test as failed but does not stop it: the caller goes on with `t`,
// which is CJ unless docTypeOf() has changed it.
DocType typeOf(const QString& no)
{
    DocType t = DocType::CJ;
    if (!docTypeOf(no, t)) ADD_FAILURE() << "no document type for " << no.toStdString();
    return t;
}
}  // namespace

// The lambda borrows `t` and `no` by reference, so it must not be kept beyond this call. The
// database is asked for inside it, when the command runs.
cmd::Outcome auditWith(const QString& no, const cmd::Answerer& answer)
{
    const DocType t = typeOf(no);
    return cmd::run([&](const cmd::Answers& a) { return auditDocument(currentDb(), t, no, a); }, answer, {});
}

cmd::Outcome cancelWith(const QString& no, const cmd::Answerer& answer)
{
    const DocType t = typeOf(no);
    return cmd::run([&](const cmd::Answers& a) { return cancelAudit(currentDb(), t, no, a); }, answer, {});
}

double DocTest::stock(const QString& goods)
{
    return real(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {goods});
}

double DocTest::average(const QString& goods)
{
    return real(QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"), {goods});
}

// Should the number occur twice in the table, the row with the lowest id counts.
QString DocTest::status(const QString& headerTable, const QString& statusColumn, const QString& no)
{
    return text(QStringLiteral("select %1 from %2 where gl_djh=? order by id limit 1").arg(statusColumn, headerTable), {no});
}

// Gives the whole content of the listed tables as one text, so that comparing two calls shows
// whether an action left a trace in them. jxc_log is among them, so a log entry alone makes the
// texts differ. A table added to the list needs an id column.
QString DocTest::snapshot()
{
    QString out;
    const char* tables[] = {"jxc_goods", "jxc_goodslist", "jxc_ysyfk", "jxc_ghsxx", "jxc_khxx", "jxc_jhd", "jxc_jhsp",
                            "jxc_thd", "jxc_thsp", "jxc_lsxsd", "jxc_lsxssp", "jxc_xsthd", "jxc_xsthsp", "jxc_khbj",
                            "jxc_rklist", "jxc_cklist", "jxc_log", "jxc_bmlyd", "jxc_bmlysp", "jxc_scrkd",
                            "jxc_scrksp", "jxc_kcpd", "jxc_kcpdsp"};
    for (const char* t : tables) {
        db::Query q(&c(), QString());
        // Without a fixed order the engine could return the same rows in another sequence, and the
        // texts would differ.
        q.open(QStringLiteral("select * from %1 order by id").arg(QLatin1String(t)));
        out += QLatin1String(t) + QLatin1Char('\n');
        for (q.first(); !q.eof(); q.next()) {
            for (int i = 0; i < q.fieldCount(); ++i) out += q.field(i).asString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}

}  // namespace jxc::test
