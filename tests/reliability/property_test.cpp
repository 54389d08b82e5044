// Random business, seeded: receipts, sales, returns against earlier documents, requisitions with
// their returns and write-offs, production receipts and rework returns, back-dated documents,
// discounts, cancels and re-audits. After every step the books agree with themselves.
// The seed is printed; JXC_RELIABILITY_SEED repeats a run, JXC_RELIABILITY_LONG=1 makes it longer.

#include "reliability/faults.h"
#include "reliability/invariants.h"

#include "core/settings.h"
#include "support/posting/docfixture.h"
#include "posting/discount.h"
#include "stockdocs/returnservice.h"

#include <algorithm>
#include <cmath>

#include <random>

using namespace jxc;

namespace {

class RandomBusiness : public test::DocTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        csKc = QStringLiteral("True");  // sales may outrun the stock after the question
        if (GetParam()) csCs032 = QStringLiteral("1");
    }

    std::mt19937 rng;
    int serial = 10001;
    QStringList receipts, sales, requisitions, all;

    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    QString goods() { return QStringLiteral("G%1").arg(between(1, 4)); }
    QString date() { return QDate(2024, 1, 2).addDays(between(0, 88)).toString(QStringLiteral("yyyy-MM-dd")); }
    QString number(const char* prefix, const QString& d)
    {
        return QString::fromLatin1(prefix) + QString(d).remove(QLatin1Char('-')).mid(2) + QString::number(serial++);
    }
    std::vector<test::DocLine> lines(bool sale)
    {
        std::vector<test::DocLine> out;
        for (int i = between(1, 3); i > 0; --i) {
            const double price = between(100, 5000) / 100.0;
            const double factor = between(0, 3) == 0 ? 2 : 1;
            out.push_back({goods(), static_cast<double>(between(1, 12)), price, factor, sale ? price * 0.6 : 0});
        }
        return out;
    }
    // One step of business; returns what it did, for the failure message.
    QString step()
    {
        const int kind = between(0, 11);
        const QString d = date();
        if (kind <= 2 || receipts.isEmpty()) {
            const QString no = number("CJ", d);
            auto l = lines(false);
            double due = 0;
            for (const auto& x : l) due += x.qty * x.price;
            const bool discount = between(0, 3) == 0;
            writeReceipt(no, d, l, discount ? due - 1.5 : -1, discount ? 0 : 1);
            if (discount) posting::applyDiscount(c(), posting::DocType::CJ, no, due - 1.5, due);
            receipts << no;
            all << no;
            return no + QStringLiteral(" audit ") + QString::number(static_cast<int>(audit(no).status));
        }
        if (kind <= 5) {
            const QString no = number("XS", d);
            auto l = lines(true);
            double due = 0;
            for (const auto& x : l) due += x.qty * x.price;
            const bool discount = between(0, 3) == 0;
            writeSale(no, d, l, discount ? due - 2 : -1, discount ? 0 : 1);
            if (discount) posting::applyDiscount(c(), posting::DocType::XS, no, due - 2, due);
            sales << no;
            all << no;
            return no + QStringLiteral(" audit ") + QString::number(static_cast<int>(audit(no).status));
        }
        if (kind == 6) {
            const QString source = receipts[between(0, static_cast<int>(receipts.size()) - 1)];
            const QString g = text(QStringLiteral("select g_sn from jxc_jhsp where gl_djh=? and g_sn<>'00000000' limit 1"), {source});
            if (g.isEmpty()) return QStringLiteral("no return");
            const QString no = number("CT", d);
            writePurchaseReturn(no, d, {{g, static_cast<double>(between(1, 3)), 5, 1, 0, {}, source}});
            all << no;
            return no + QStringLiteral(" audit ") + QString::number(static_cast<int>(audit(no).status));
        }
        if (kind == 7 && !sales.isEmpty()) {
            const QString source = sales[between(0, static_cast<int>(sales.size()) - 1)];
            const QString g = text(QStringLiteral("select g_sn from jxc_lsxssp where gl_djh=? and g_sn<>'00000000' limit 1"), {source});
            if (g.isEmpty()) return QStringLiteral("no return");
            const QString no = number("XT", d);
            writeSalesReturn(no, d, {{g, 1, 9, 1, 4, {}, source}});
            all << no;
            return no + QStringLiteral(" audit ") + QString::number(static_cast<int>(audit(no).status));
        }
        if (kind == 8) {
            const int what = between(0, 3);
            if (what >= 2 && !requisitions.isEmpty()) {
                const QString source = requisitions[between(0, static_cast<int>(requisitions.size()) - 1)];
                if (what == 3) {
                    // The rest of a requisition written off (refused while it is not audited).
                    const auto r = cmd::run(
                        [&](const cmd::Answers& a) { return stockdocs::RequisitionReturnService::writeOff(source, a); },
                        test::yesToAll(), {});
                    return source + QStringLiteral(" write-off ") + QString::number(static_cast<int>(r.status));
                }
                // A return of one of its lines, now and then above what the line has open (refused).
                const QString g = text(QStringLiteral("select g_sn from jxc_bmlysp where gl_djh=? order by id limit 1"), {source});
                const qint64 line = lineId(QStringLiteral("jxc_bmlysp"), source);
                const double open = real(QStringLiteral("select ly_sl-coalesce(ly_hhsl,0)-coalesce(ly_qxsl,0) from jxc_bmlysp "
                                                        "where id=?"),
                                         {line});
                const double factor = real(QStringLiteral("select g_zhxs from jxc_bmlysp where id=?"), {line});
                const double price = real(QStringLiteral("select ly_dj from jxc_bmlysp where id=?"), {line});
                const double qty = std::max(1.0, std::floor(open)) + (between(0, 4) == 0 ? 1 : 0);
                const QString no = number("LT", d);
                writeRequisitionReturn(no, d, {{g, qty, price, factor, 0, {}, source, line}});
                all << no;
                return no + QStringLiteral(" audit ") + QString::number(static_cast<int>(audit(no).status));
            }
            // A requisition at cost: stock leaves without re-averaging.
            const QString no = number("LY", d);
            auto l = lines(false);
            writeRequisition(no, d, l);
            requisitions << no;
            all << no;
            return no + QStringLiteral(" audit ") + QString::number(static_cast<int>(audit(no).status));
        }
        if (kind == 9 || kind == 10) {
            // A production receipt at its cost, or a rework return taking products back out at theirs.
            const bool rework = kind == 10;
            const QString no = number(rework ? "ST" : "SC", d);
            auto l = lines(false);
            if (rework) writeReworkReturn(no, d, l);
            else writeProductionReceipt(no, d, l);
            all << no;
            return no + QStringLiteral(" audit ") + QString::number(static_cast<int>(audit(no).status));
        }
        // Cancel an audited document, or audit a pending one again.
        const QString no = all[between(0, static_cast<int>(all.size()) - 1)];
        const auto r = cancel(no);
        if (r.reason == posting::NotAudited)
            return no + QStringLiteral(" re-audit ") + QString::number(static_cast<int>(audit(no).status));
        return no + QStringLiteral(" cancel ") + QString::number(static_cast<int>(r.status));
    }
};

TEST_P(RandomBusiness, KeepsTheBooksSoundAfterEveryStep)
{
    const unsigned seed = test::runSeed();
    rng.seed(seed);
    // Each goods item's ledger begins with a sale as often as with a receipt: a first row that
    // takes stock out keeps the average it was posted with, so a full recompute still gives the
    // stored figures.
    const QString opening = QStringLiteral("2024-01-01");
    for (int g = 1; g <= 4; ++g) {
        const QString goods = QStringLiteral("G%1").arg(g);
        addGoods(goods);
        const bool sale = between(0, 1) == 0;
        const QString no = number(sale ? "XS" : "CJ", opening);
        if (sale) {
            writeSale(no, opening, {{goods, 2, 9, 1, 4}});
            sales << no;
        } else {
            writeReceipt(no, opening, {{goods, 5, 2.0 + g}});
            receipts << no;
        }
        all << no;
        ASSERT_EQ(audit(no).status, cmd::Status::Done) << no.toStdString();
    }

    const int steps = test::longRuns() ? 2000 : 250;
    QStringList done;
    for (int i = 0; i < steps; ++i) {
        done << step();
        const QStringList faults = test::invariantFaults(c());
        ASSERT_TRUE(faults.isEmpty()) << "seed " << seed << ", step " << i << " (" << done.last().toStdString()
                                      << "):\n" << faults.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_GT(count(QStringLiteral("select count(*) from jxc_goodslist")), 100);
    EXPECT_GT(count(QStringLiteral("select count(*) from jxc_log where log_note like '取消%'")), 0);
}

INSTANTIATE_TEST_SUITE_P(Costing, RandomBusiness, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Fifo" : "Average"; });

// Cancelling a receipt must not delete FIFO layers a sale has already taken from: the sale's takes
// would name layers that are gone, and a re-audit would cost the same goods out twice.
class FifoLinks : public test::DocTest {};

TEST_F(FifoLinks, AReceiptASaleTookFromCannotBeCancelledUntilTheSaleIs)
{
    csCs032 = QStringLiteral("1");
    addGoods(QStringLiteral("G1"));
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 10, 5}});
    writeReceipt(QStringLiteral("CJ24030210001"), QStringLiteral("2024-03-02"), {{QStringLiteral("G1"), 10, 6}});
    writeSale(QStringLiteral("XS24030310001"), QStringLiteral("2024-03-03"), {{QStringLiteral("G1"), 4, 9, 1, 5}});
    for (const char* no : {"CJ24030110001", "CJ24030210001", "XS24030310001"})
        ASSERT_EQ(audit(QString::fromLatin1(no)).status, cmd::Status::Done);
    const test::Checksum before = test::databaseChecksum(c());
    // The sale took its 4 from the first receipt's layer: that receipt stays audited.
    const auto refused = cancel(QStringLiteral("CJ24030110001"));
    EXPECT_EQ(refused.status, cmd::Status::Refused);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("先进先出"))) << refused.message.toStdString();
    EXPECT_EQ(test::checksumDifferences(before, test::databaseChecksum(c())), QStringList());
    // The untouched second receipt can go; after the sale is cancelled, so can the first.
    EXPECT_EQ(cancel(QStringLiteral("CJ24030210001")).status, cmd::Status::Done);
    EXPECT_EQ(cancel(QStringLiteral("XS24030310001")).status, cmd::Status::Done);
    EXPECT_EQ(cancel(QStringLiteral("CJ24030110001")).status, cmd::Status::Done);
    const QStringList faults = test::fifoLinkFaults(c());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
