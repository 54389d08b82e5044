// The checker must see each kind of damage it is meant to catch; otherwise every harness that
// relies on it proves nothing.

#include "reliability/invariants.h"

#include "posting/balances.h"
#include "support/posting/postingfixture.h"
#include "posting/stockledger.h"

using namespace jxc;

namespace {

// Builds a small, consistent account set in a fixture, damages it with plain SQL and checks that
// the invariant, FIFO-link, checksum and integrity functions report what changed. The expected
// texts below depend on the fixture's numbers, so changing a quantity in the setup means
// rechecking them. The parameterized test first requires a set without faults and then applies one
// damage from the table. The checksum tests compare against a snapshot taken before the change,
// mostly inside a transaction that is rolled back.
const QString kNo = QStringLiteral("CJ24030110001");

// A small sound account set: goods G1 received, sold and received again (the first receipt an
// audited document with its supplier row and FIFO layer), supplier S1 with two ledger rows.
class InvariantsBase : public test::PostingTest {
protected:
    // The order matters: ledger rows go in first, then their running columns are recalculated, so
    // the set agrees with itself. Stock ends at 10 - 4 + 5 = 11.
    void SetUp() override
    {
        PostingTest::SetUp();
        addGoods(QStringLiteral("G1"));
        first = addLedger(QStringLiteral("G1"), QStringLiteral("2024-03-01"), QStringLiteral("cj"), 10, 50, 5);
        second = addLedger(QStringLiteral("G1"), QStringLiteral("2024-03-02"), QStringLiteral("xs"), 4, 36, 9);
        addLedger(QStringLiteral("G1"), QStringLiteral("2024-03-03"), QStringLiteral("cj"), 5, 40, 8);
        c().exec(QStringLiteral("update jxc_goodslist set gl_djh=? where id=?"), {kNo, first});
        // Starting at the first row brings all three rows into the chain; starting later would
        // leave the earlier running columns as inserted.
        posting::recalcStockLedger(c(), first, false);

        c().exec(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_lwje) values ('S1','S1',0)"));
        const qint64 k = addPartnerRow(QStringLiteral("S1"), QStringLiteral("ghs"), QStringLiteral("2024-03-01"), 0, 50, 20);
        c().exec(QStringLiteral("update jxc_ysyfk set gl_djh=? where id=?"), {kNo, k});
        lastPartnerRow = addPartnerRow(QStringLiteral("S1"), QStringLiteral("ghs"), QStringLiteral("2024-03-04"), 0, 0, 10);
        // The start date lies before both partner rows, so both are rechained. The supplier was
        // inserted with balance 0 and must exist by now to receive the final balance.
        posting::recalcBalances(c(), QStringLiteral("S1"), posting::Side::Supplier, QStringLiteral("2024-01-01"));

        // Status 1 makes the header audited, which the ledger rows carrying this number need. The
        // single goods line below sets the limit of one stock row for the document.
        c().exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,j_status) values (?,'S1',1)"), {kNo});
        c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_sl) values (?,'G1',10)"), {kNo});
        // The layer has given up 10 - 6 = 4, the quantity sold, but no consumption row is written.
        // invariantFaults accepts that; fifoLinkFaults reports it.
        c().exec(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,g_sn,gl_sl,gl_sysl) values ('cj',?,'G1',10,6)"), {kNo});
    }

    // Row ids kept for the damages that target one particular row.
    qint64 first = 0, second = 0, lastPartnerRow = 0;
};

struct Damage {
    const char* name;
    const char* sql;  // "?" stands for the second ledger row's id, or the last partner row's
    // A fragment to be found in the joined fault lines, not a whole line.
    const char* expected;
};

// googletest finds this by argument-dependent lookup and prints the case's name in place of raw
// bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class InvariantsSee : public InvariantsBase, public ::testing::WithParamInterface<Damage> {};

TEST_P(InvariantsSee, TheDamage)
{
    // Without this check, a fault already in the fixture could pass for the one the damage should
    // cause.
    ASSERT_EQ(test::invariantFaults(c()), QStringList());
    const QString sql = QString::fromUtf8(GetParam().sql);
    // The id is picked from the statement's text: one that mentions jxc_ysyfk gets the partner
    // row, any other the second stock row.
    const qint64 id = sql.contains(QStringLiteral("jxc_ysyfk")) ? lastPartnerRow : second;
    // Statements without a placeholder get an empty parameter list, so the id is bound only where
    // it is used.
    c().exec(sql, sql.contains(QLatin1Char('?')) ? db::Params{id} : db::Params{});
    const QStringList faults = test::invariantFaults(c());
    // One damage may break several invariants, so other faults are allowed beside the expected
    // one.
    EXPECT_TRUE(faults.join(QLatin1Char('\n')).contains(QString::fromUtf8(GetParam().expected)))
        << faults.join(QLatin1Char('\n')).toStdString();
}

// Values sit just off the sound state: stock 12 against 11, a layer remainder of 10.5 against 10
// received. PostedTwiceToStock gives the second row the first one's number, hence 2 rows for 1
// line. The names become test name suffixes, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Damages, InvariantsSee,
    ::testing::Values(
        Damage{"RunningStock", "update jxc_goodslist set gl_kc=gl_kc+1 where id=?", "gl_kc is"},
        Damage{"StockBefore", "update jxc_goodslist set gl_sqsl=0 where id=?", "gl_sqsl is"},
        Damage{"RunningValue", "update jxc_goodslist set gl_kczje=null where id=?", "gl_kczje is NULL"},
        Damage{"Movement", "update jxc_goodslist set gl_sl=3 where id=?", "gl_kc is"},
        Damage{"GoodsStock", "update jxc_goods set g_kc=12 where g_sn='G1'", "goods G1: stock 12.00000000, its last"},
        Damage{"GoodsAverage", "update jxc_goods set g_pjjj=1 where g_sn='G1'", "goods G1: average"},
        Damage{"StockWithoutLedger", "insert into jxc_goods (g_sn,g_kc) values ('G9',3)", "goods G9: stock 3.00000000 without"},
        Damage{"PartnerChain", "update jxc_ysyfk set k_ljje=k_ljje+1 where id=?", "k_ljje"},
        Damage{"PartnerBalance", "update jxc_ghsxx set ghs_lwje=1 where ghs_sn='S1'", "partner ghs/S1: balance 1.00000000"},
        Damage{"BalanceWithoutLedger", "insert into jxc_khxx (kh_sn,kh_lwje) values ('K9',5)", "partner kh/K9"},
        Damage{"PendingWithRows", "update jxc_jhd set j_status=0", "rows in jxc_goodslist without an audited header"},
        Damage{"DeletedWithRows", "delete from jxc_jhd", "rows in jxc_ysyfk without an audited header"},
        Damage{"PostedTwiceToPartner", "update jxc_ysyfk set gl_djh='CJ24030110001' where id=?", "2 partner ledger rows"},
        Damage{"PostedTwiceToStock", "update jxc_goodslist set gl_djh='CJ24030110001' where id=?", "2 stock ledger rows for 1 lines"},
        Damage{"TwoAuditedHeaders", "insert into jxc_jhd (gl_djh,j_status) values ('CJ24030110001',1)", "2 audited headers"},
        Damage{"LayerAboveReceipt", "update jxc_rklist set gl_sysl=10.5", "FIFO layer"},
        Damage{"LayerBelowZero", "update jxc_rklist set gl_sysl=-0.01", "FIFO layer"}),
    [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

class FifoLinkCheck : public InvariantsBase {};

TEST_F(FifoLinkCheck, MatchesLayersWithTheirConsumption)
{
    // A layer is identified by document number and id2, which gives the "/1" in the message.
    c().exec(QStringLiteral("update jxc_rklist set id2=1"));
    EXPECT_EQ(test::fifoLinkFaults(c()),
              QStringList{QStringLiteral("FIFO layers CJ24030110001/1: taken 4.00000000, consumption rows 0.00000000")});
    // gl_djh2 and rkid together name the layer, and quantity 4 matches what it lacks.
    c().exec(QStringLiteral("insert into jxc_cklist (gl_djh,gl_djh2,rkid,g_sn,gl_sl) values ('XS24030210001',?,1,'G1',4)"),
             {kNo});
    EXPECT_EQ(test::fifoLinkFaults(c()), QStringList());
    c().exec(QStringLiteral("update jxc_cklist set rkid=2"));
    EXPECT_TRUE(test::fifoLinkFaults(c()).join(QLatin1Char('|')).contains(QStringLiteral("its layer CJ24030110001/2 is gone")));
}

class Checksums : public InvariantsBase {};

TEST_F(Checksums, SeeEveryKindOfChangeAndNothingElse)
{
    const test::Checksum before = test::databaseChecksum(c());
    EXPECT_EQ(test::checksumDifferences(before, test::databaseChecksum(c())), QStringList());

    struct Change {
        const char* sql;
        // The checksum entry expected to differ, which may be "(schema)" instead of a table.
        const char* table;
    };
    const Change changes[] = {
        {"update jxc_goods set g_name='G1x' where g_sn='G1'", "jxc_goods"},
        {"update jxc_jhsp set a_name=''", "jxc_jhsp"},  // NULL became empty
        {"create index ix_probe on jxc_log(id)", "(schema)"},
        {"delete from jxc_rklist", "jxc_rklist"},
    };
    for (const Change& ch : changes) {
        // Also proves that the previous round's rollback restored everything, so differences do
        // not carry over.
        ASSERT_EQ(test::checksumDifferences(before, test::databaseChecksum(c())), QStringList()) << ch.sql;
        c().begin();
        c().exec(QString::fromUtf8(ch.sql));
        // Comparing the whole list also proves that no other entry moved; the new index, for
        // instance, leaves the hash of jxc_log alone.
        EXPECT_EQ(test::checksumDifferences(before, test::databaseChecksum(c())), QStringList{QString::fromUtf8(ch.table)})
            << ch.sql;
        c().rollback();
    }
    // An autoincrement counter that moved is a change too, though the row is gone again (on
    // SQLite, where a rollback puts the counter back).
    if (c().engine() != db::EngineKind::SQLite) return;
    // No transaction here, so the counter stays advanced while the rows of jxc_log end as they
    // began. This has to follow the loop, whose rounds need a database equal to the snapshot.
    c().exec(QStringLiteral("insert into jxc_log (log_note) values ('x')"));
    c().exec(QStringLiteral("delete from jxc_log where log_note='x'"));
    EXPECT_EQ(test::checksumDifferences(before, test::databaseChecksum(c())), QStringList{QStringLiteral("(last ids)")});
}

TEST_F(Checksums, LeaveOutIgnoredColumns)
{
    // Both checksums must ignore the same columns, otherwise jxc_goods would differ even without
    // an update.
    const test::Checksum before = test::databaseChecksum(c(), {QStringLiteral("g_name")});
    c().exec(QStringLiteral("update jxc_goods set g_name='other'"));
    EXPECT_EQ(test::checksumDifferences(before, test::databaseChecksum(c(), {QStringLiteral("g_name")})), QStringList());
}

TEST_F(Checksums, IntegrityCheckOfASoundFileIsOk)
{
    EXPECT_EQ(test::integrityCheck(c()), QStringLiteral("ok"));
}

}  // namespace
