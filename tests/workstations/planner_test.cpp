// A set made on the server finds its rows through the indexes after its first few hundred audits,
// and so does a set just copied there with thousands of rows: the lookups of an audit (a receipt's
// lines, the stock ledger of a goods item) as the planner plans them. Without a server the same
// holds for SQLite's planner. (How a workstation's connection keeps its plans up with growing
// tables is a check of the data layer.)

#include "core/copyset.h"
#include "core/createtable.h"
#include "core/dbo.h"
#include "core/numbering.h"
#include "platform/db/statement.h"
#include "support/fixtures.h"
#include "support/posting/docfixture.h"

using namespace jxc;

namespace {

// The two lookups every audited line makes, with values of the documents below.
const QString kLines = QStringLiteral("select g_sn,jh_zsl,jh_zje from jxc_jhsp where gl_djh=%1");
const QString kLedger = QStringLiteral("select gl_pjjj from jxc_goodslist where g_sn=%1 and gl_kdrq<=%2 "
                                       "order by gl_kdrq desc, id desc limit 1");

class Planner : public test::DocTest {
protected:
    // The plan of `sql` as text, one line per plan line.
    static QString plan(db::Connection& c, const QString& sql)
    {
        const bool server = c.engine() == db::EngineKind::PostgreSQL;
        db::Statement st(c, (server ? QStringLiteral("explain ") : QStringLiteral("explain query plan ")) + sql,
                         db::Statement::Quiet);
        QStringList lines;
        while (st.next()) lines << st.text(server ? 0 : st.columnCount() - 1);
        return lines.join(QLatin1Char('\n'));
    }
    static bool usesIndex(const QString& plan)
    {
        return plan.contains(QLatin1String("Index")) || plan.contains(QLatin1String("USING INDEX")) ||
               plan.contains(QLatin1String("USING COVERING INDEX"));
    }
    static QString linesFor(const QString& no) { return kLines.arg(QLatin1Char('\'') + no + QLatin1Char('\'')); }
    static QString ledgerFor(const QString& goods) { return kLedger.arg(QStringLiteral("'%1'").arg(goods), QStringLiteral("'2024-12-31'")); }

    static QString number(int i) { return QStringLiteral("CJ240305%1").arg(10001 + i); }

    // Writes and audits `n` three-line receipts over 50 goods items on the current set.
    void auditReceipts(int n)
    {
        for (int i = 0; i < n; ++i) {
            writeReceipt(number(i), QStringLiteral("2024-03-05"),
                         {{goods(i), 1, 2}, {goods(i + 17), 2, 3}, {goods(i + 31), 3, 4}});
            ASSERT_EQ(audit(number(i)).status, cmd::Status::Done) << i;
        }
    }
    static QString goods(int i) { return QStringLiteral("G%1").arg(i % 50); }
};

TEST_F(Planner, ANewSetAndItsCopyFindTheirRowsThroughTheIndexes)
{
    // A set made as the program makes one, the current set from now on.
    const QString file = QStringLiteral("fresh.mdb");
    db::Connection::createDatabase(dir->file(QStringLiteral("data/") + file));
    connectDatabase(file);
    createAllTables(c());
    for (int g = 0; g < 50; ++g) addGoods(goods(g));
    addSupplier(QStringLiteral("S1"));

    const bool server = test::onServer();
    auditReceipts(400);
    EXPECT_TRUE(usesIndex(plan(c(), linesFor(number(7))))) << plan(c(), linesFor(number(7))).toStdString();
    EXPECT_TRUE(usesIndex(plan(c(), ledgerFor(goods(7))))) << plan(c(), ledgerFor(goods(7))).toStdString();
    // Drafts by the thousand besides, which a copy brings over at once.
    c().exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<20000) "
                            "insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zsl,jh_zje,jh_dj,g_zhxs,a_name) "
                            "select 'CJ2403061' || (10000 + i / 10), 'G' || (i % 50), 1, 1, 2, 2, 1, 'admin' from n"));

    // The set copied onto the other engine and back to this one's: its first lookups likewise.
    const SetLocation here = server ? SetLocation{QStringLiteral("fresh"), test::testServer(), false}
                                    : SetLocation{dir->file(QStringLiteral("data/fresh.mdb")), std::nullopt, true};
    const SetLocation there{dir->file(QStringLiteral("data/between.DAT")), std::nullopt, true};
    const SetLocation back = server ? SetLocation{QStringLiteral("copied"), test::testServer(), false}
                                    : SetLocation{dir->file(QStringLiteral("data/copied.mdb")), std::nullopt, true};
    ASSERT_TRUE(copyAccountSet(here, there).ok);
    const CopySetReport r = copyAccountSet(there, back);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    connectDatabase(QStringLiteral("copied.mdb"));
    EXPECT_TRUE(usesIndex(plan(c(), linesFor(number(7))))) << plan(c(), linesFor(number(7))).toStdString();
    EXPECT_TRUE(usesIndex(plan(c(), ledgerFor(goods(7))))) << plan(c(), ledgerFor(goods(7))).toStdString();
}

}  // namespace

// The settled cut-off, which every audit reads first, comes from one entry of each ledger's
// (number, partner or kind, day) index, also where the date index would seem the shorter way: a
// ledger of many documents and none of its rows carried by a settlement.
TEST_F(Planner, TheSettledCutOffReadsOneIndexEntryPerLedger)
{
    c().exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<30000) "
                            "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ghs_name,gl_sl,gl_zje) "
                            "select 'cj', 'CJ2403051' || (10000 + i / 5), '2024-0' || (1 + i % 9) || '-1' || (i % 10), "
                            "'G' || (i % 50), 'S' || (i % 30), 1, 2 from n"));
    c().exec(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ghs_name,gl_sl,gl_zje) "
                            "values ('qc','','2023-12-31','G1','',4,8)"));
    c().exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<20000) "
                            "insert into jxc_ysyfk (gl_djh,k_rq,k_djtxt,k_type,k_ghskh,k_yfje) "
                            "select 'CJ2403051' || (10000 + i / 5), '2024-0' || (1 + i % 9) || '-1' || (i % 10), "
                            "'采购进货', 'gh', 'S' || (i % 30), 2 from n"));
    c().exec(QStringLiteral("analyze"));

    // The values as the audit binds them, written in so that the server plans them as such.
    QString sql = settledCutoffSql();
    for (const QVariant& v : settledCutoffParams()) sql.replace(sql.indexOf(QLatin1Char('?')), 1, QStringLiteral("'%1'").arg(v.toString()));
    const QString p = plan(c(), sql);
    // Every plan line on a ledger names that index: no walk of the table or of another index.
    const std::pair<const char*, const char*> ledgers[] = {{"jxc_goodslist", "ix_jxc_goodslist_gl_djh_ghs_name_gl_kdrq"},
                                                           {"jxc_ysyfk", "ix_jxc_ysyfk_gl_djh_k_djtxt_k_rq"}};
    for (const auto& [table, index] : ledgers) {
        EXPECT_TRUE(p.contains(QLatin1String(index))) << p.toStdString();
        for (const QString& line : p.split(QLatin1Char('\n')))
            if (line.contains(QLatin1String(table))) EXPECT_TRUE(line.contains(QLatin1String(index))) << p.toStdString();
    }
    EXPECT_EQ(settledCutoff(c()), QString());
}
