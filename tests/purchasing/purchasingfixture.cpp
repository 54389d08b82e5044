/*
 * Prepares the database state that receipt tests start from, and reads document lines back as
 * short strings they can compare. Setup fills the settings and adds three goods on top of the base
 * fixture. Draft lines are then written straight into jxc_jhsp, and a save passes the receipt
 * service only a header, so the lines must be in the table first. Writers and readers both go by
 * the current adminName.
 */
#include "purchasing/purchasingfixture.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/db/query.h"

namespace jxc::test {

void ReceiptTest::SetUp()
{
    DocTest::SetUp();
    csShdj = QStringLiteral("0");
    csBarcode = QStringLiteral("0");
    csFzdw = QStringLiteral("0");
    csCgdj = QStringLiteral("0");
    csCgje = QStringLiteral("1");
    // G1 个 at 12.5, also sold by the 箱 of 12 (barcode BOX1, 140) and under the barcode ALT1;
    // G2 只 with three different purchase prices; G3 件.
    addGoods(QStringLiteral("G1"), 12.5, 100.0, 11.0);
    addGoods(QStringLiteral("G2"), 3.456, 0.0, 5.005);
    addGoods(QStringLiteral("G3"), 1.0, 0.0, 1.0);
    c().exec(QStringLiteral("update jxc_goods set g_sptm='6901',dw_name='个',gc_sn='1000',g_cgpl=1,g_jy=0 where g_sn='G1'"));
    // With 4.004 here beside the 3.456 and 5.005 given to addGoods, the price on a line shows
    // which of the three was picked.
    c().exec(QStringLiteral("update jxc_goods set g_sptm='6902',dw_name='只',gc_sn='1001',g_cgpl=5,g_scjj=4.004,g_jy=0 where g_sn='G2'"));
    c().exec(QStringLiteral("update jxc_goods set g_sptm='6903',dw_name='件',gc_sn='1001',g_cgpl=0,g_jy=0 where g_sn='G3'"));
    c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_pjjj,g_scjj,g_jj) values ('G1','箱','BOX1',12,140,141,142)"));
    c().exec(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm) values ('G1','ALT1')"));
}

void ReceiptTest::TearDown()
{
    // The settings outlive the test object, so they are emptied here or the next test would
    // inherit them.
    csShdj.clear();
    csBarcode.clear();
    csFzdw.clear();
    csCgdj.clear();
    csCgje.clear();
    DocTest::TearDown();
}

QStringList ReceiptTest::lines(const QString& no)
{
    db::Query q(&c(), QStringLiteral("q"));
    // Another operator's lines under the same number are left out.
    q.open(QStringLiteral("select * from jxc_jhsp where gl_djh=? and a_name=? order by id"), {no, adminName});
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        auto f = [&](const char* name) { return q.field(QString::fromLatin1(name)).asString(); };
        // Eight G1 at 12.5 reads "G1 个 8x12.5=100 zsl8".
        rows << QStringLiteral("%1 %2 %3x%4=%5 zsl%6").arg(f("g_sn"), f("dw_name"), f("jh_sl"), f("jh_dj"), f("jh_zje"), f("jh_zsl"));
    }
    return rows;
}

QStringList ReceiptTest::stagedRows()
{
    db::Query q(&c(), QStringLiteral("q"));
    // Staged rows are found by operator alone, with no document number.
    q.open(QStringLiteral("select * from jxc_tempspxf where a_name=? order by id"), {adminName});
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        auto f = [&](const char* name) { return q.field(QString::fromLatin1(name)).asString(); };
        rows << QStringLiteral("%1 %2 %3x%4=%5 zsl%6").arg(f("g_sn"), f("dw_name"), f("ts_sl"), f("ts_dj"), f("ts_zje"), f("ts_zsl"));
    }
    return rows;
}

void ReceiptTest::draft(const QString& no, const QString& goods, double qty, double price)
{
    // The unit comes from the goods row, so an unknown goods code inserts nothing and raises no
    // error. With g_zhxs at 1, jh_zsl equals the quantity.
    c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,a_name,jh_zsl,g_zhxs,dw_name) "
                            "select ?,g_sn,?,?,?,?,?,1,dw_name from jxc_goods where g_sn=?"),
             {no, price, qty, qty * price, adminName, qty, goods});
}

void ReceiptTest::draftOf(const QString& op, const QString& no, const QString& goods)
{
    // draft() stamps its row with adminName, so the name is swapped for the call.
    const QString me = adminName;
    adminName = op;
    draft(no, goods, 1, 1);
    adminName = me;
}

cmd::Outcome ReceiptTest::save(const QString& no, double paid, int settlement, QList<bool> answers, QString* saved,
                               QStringList* asked)
{
    docframe::SaveInput in;
    in.number = no;
    in.date = today();
    in.partnerText = QStringLiteral("供货商S1");
    in.partnerCode = QStringLiteral("S1");
    in.paid = paid;
    in.settlement = settlement;
    // The outcome goes back unjudged, so a test can also check a refusal.
    return cmd::run([&](const cmd::Answers& a) { return service.save(in, a, saved); }, cmd::scriptedAnswerer(answers, asked),
                    [](const QString&) {});
}

QString ReceiptTest::savePending(double paid, int settlement, const QString& supplier, const QString& extra)
{
    const QString no = proposal();
    draft(no, QStringLiteral("G1"), 8, 12.5);
    if (!extra.isEmpty()) draft(no, extra, 2, 5);
    docframe::SaveInput in;
    in.number = no;
    in.date = today();
    in.partnerText = supplier;
    in.partnerCode = supplier;
    in.paid = paid;
    in.settlement = settlement;
    QString saved;
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return service.save(in, a, &saved); }, cmd::scriptedAnswerer({true}),
                                    [](const QString&) {});
    // A failed preparation stops the test here with the service's message, instead of handing on a
    // number that was never saved.
    if (!o.isDone()) throw db::DbError(QStringLiteral("the receipt was not saved: ") + o.message);
    return saved;
}

}  // namespace jxc::test
