// The stock take's commands under fault: each statement of the save (with and without audit on
// save), of the pending audit, of the import's transfer and of the cancel of every later document
// fails once in turn; the database stays exactly as it was and the error reaches the caller.

#include "reliability/commandfaults.h"
#include "reliability/invariants.h"

#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "stockdocs/stocktakecancel.h"
#include "stockdocs/stocktakeimport.h"
#include "stockdocs/stocktakeservice.h"
#include "support/posting/docfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace jxc;

namespace {

class StockTakeFaults : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        csShdj = QStringLiteral("0");
        addGoods(QStringLiteral("G1"));
        addGoods(QStringLiteral("G2"));
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"),
                     {{QStringLiteral("G1"), 6, 10}, {QStringLiteral("G2"), 10, 4}});
        ASSERT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
    }
    void TearDown() override
    {
        csShdj.clear();
        DocTest::TearDown();
    }
    static QString date() { return QStringLiteral("2024-03-05"); }

    stockdocs::StockTakeService stockTakes;
};

TEST_F(StockTakeFaults, SaveSaveWithAuditAndAudit)
{
    for (const char* auditOnSave : {"0", "1"}) {
        SCOPED_TRACE(auditOnSave);
        csShdj = QString::fromLatin1(auditOnSave);
        QString no = stockTakes.proposeNumber(date());
        ASSERT_TRUE(stockTakes.stageBatch({QStringLiteral("G1"), QStringLiteral("G2")}, no).isDone());
        ASSERT_TRUE(stockTakes.confirmStaged(no, date()).isDone());
        execSql(QStringLiteral("update jxc_kcpdsp set pd_sl=pd_sl+1 where gl_djh=?"), {no});
        docframe::SaveInput in;
        in.number = no;
        in.date = date();
        QString saved;
        test::everyStatementLeavesNothing(c(), [&] {
            const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return stockTakes.save(in, a, &saved); },
                                            test::yesToAll(), {});
            ASSERT_EQ(o.status, cmd::Status::Done) << o.message.toStdString();
        });
        if (QLatin1String(auditOnSave) == QLatin1String("0")) {
            stockdocs::StockTakePendingService pending;
            test::everyStatementLeavesNothing(c(), [&] { ASSERT_TRUE(pending.audit(saved).isDone()); });
        }
        EXPECT_EQ(stock(QStringLiteral("G1")), 7);
        // The next round counts again from what this one left.
        ASSERT_TRUE(cancel(saved).isDone());
        execSql(QStringLiteral("delete from jxc_kcpd"));
        execSql(QStringLiteral("delete from jxc_kcpdsp"));
    }
}

TEST_F(StockTakeFaults, ImportTransfer)
{
    stockdocs::StockTakeLineImport import(stockTakes);
    const QString proposal = stockTakes.proposeNumber(date());
    c().exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values (?,'G2',1,10,'other')"), {proposal});
    import.setDocument(proposal, date());
    import.stage({{QStringLiteral("5"), QStringLiteral("G1")}, {QStringLiteral("1"), QStringLiteral("NONE")}});
    test::everyStatementLeavesNothing(c(), [&] {
        stockdocs::StockTakeLineImport copy(import);
        ASSERT_TRUE(copy.importRows().isDone());
    });
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_kcpdsp where a_name='admin'")), QStringLiteral("1"));
}

// The read stages its rows in batches: a failure anywhere leaves the scratch rows as they were.
TEST_F(StockTakeFaults, ImportRead)
{
    stockdocs::StockTakeLineImport import(stockTakes);
    import.setDocument(stockTakes.proposeNumber(date()), date());
    std::vector<QStringList> sheet{{QStringLiteral("5"), QStringLiteral("G1")}, {QStringLiteral("2"), QStringLiteral("g2")}};
    for (int i = 0; i < 300; ++i) sheet.push_back({QString::number(i), QStringLiteral("NONE%1").arg(i)});
    test::everyStatementLeavesNothing(c(), [&] { import.stage(sheet); });
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_tempspxf where a_name='admin' and ts_dzl=0")),
              QStringLiteral("2"));
}

TEST_F(StockTakeFaults, CancelOfEveryLaterDocument)
{
    writeStockTake(QStringLiteral("PD24030410001"), QStringLiteral("2024-03-04"), {{QStringLiteral("G1"), 5, 6}});
    ASSERT_TRUE(audit(QStringLiteral("PD24030410001")).isDone());
    writeSale(QStringLiteral("XS24030510001"), date(), {{QStringLiteral("G1"), 2, 15}});
    writeReceipt(QStringLiteral("CJ24030610001"), QStringLiteral("2024-03-06"), {{QStringLiteral("G2"), 3, 4}});
    ASSERT_TRUE(audit(QStringLiteral("XS24030510001")).isDone());
    ASSERT_TRUE(audit(QStringLiteral("CJ24030610001")).isDone());
    test::everyStatementLeavesNothing(
        c(),
        [&] {
            stockdocs::BulkCancelResult r;
            ASSERT_TRUE(stockdocs::runCancelAfterLastStockTake(c(), test::yesToAll(), &r).isDone());
            ASSERT_EQ(r.cancelled, 2);
        },
        {}, [](const std::string&) { EXPECT_TRUE(dlgFlag2.isEmpty()); });
    EXPECT_EQ(stock(QStringLiteral("G1")), 5);
}

}  // namespace

namespace {

// 5,000 goods received 10 each at averages of three decimals (1.001 to 1.997), counted with whole
// differences from -3 to +3: the booked amounts, rounded to the cent each, sum to what integer
// arithmetic on thousandths gives (a shortage of 1.045 books -1.04: the rounding's nudge), and the
// books hold afterwards.
TEST_F(StockTakeFaults, FiveThousandLinesToTheCent)
{
    test::usePostingSettings({2, 3, 2, true, false});
    constexpr int kGoods = 5000;
    std::vector<test::DocLine> receipt, count;
    qint64 cents = 0;
    {
        db::Transaction tx(c());
        for (int i = 0; i < kGoods; ++i) {
            const QString g = QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0'));
            addGoods(g);
            const int milli = 1000 + 1 + i % 997;
            const int diff = i % 7 - 3;
            receipt.push_back({g, 10, milli / 1000.0});
            count.push_back({g, 10.0 + diff, 10});
            // The engine's rounding adds 0.000000001 before rounding half away from zero, so an
            // exact half cent goes up on either side: floor((tenths + 5) / 10) cents.
            const qint64 tenths = static_cast<qint64>(milli) * diff;
            const qint64 up = tenths + 5;
            cents += up >= 0 ? up / 10 : -((-up + 9) / 10);
        }
        writeReceipt(QStringLiteral("CJ24030110002"), QStringLiteral("2024-03-02"), receipt);
        writeStockTake(QStringLiteral("PD24030510001"), date(), count);
        tx.commit();
    }
    ASSERT_TRUE(audit(QStringLiteral("CJ24030110002")).isDone());
    ASSERT_TRUE(audit(QStringLiteral("PD24030510001")).isDone());

    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_goodslist where gl_djh='PD24030510001'")),
              QString::number(kGoods - kGoods / 7 - (kGoods % 7 > 3 ? 1 : 0)));
    const double booked = db::scalarText(c(), QStringLiteral("select sum(gl_zje) from jxc_goodslist where gl_djh='PD24030510001'")).toDouble();
    EXPECT_EQ(std::llround(booked * 100), cents);
    EXPECT_EQ(test::invariantFaults(c()), QStringList{});
}

}  // namespace
