// Period settlement over a small year of business: what is counted, what goes, what is carried
// forward, and that the books still agree afterwards.

#include "admin/accountsets.h"
#include "admin/dataclearing.h"
#include "admin/forms/nzjs.h"
#include "admin/settlementyear.h"
#include "core/loginstate.h"
#include "platform/db/failure.h"
#include "platform/format/datetime.h"
#include "platform/grid/dbgrid.h"
#include "platform/win/programdir.h"
#include "reliability/invariants.h"
#include "windowkeys.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <memory>

using namespace jxc;
using namespace jxc::admin;

namespace {

using test::kCutoff;

// Settles a seeded year of business at 31 December 2022 and compares ledgers, balances, documents,
// log and statistics with figures worked out by hand. The Settlement tests call the command
// directly with scripted answers; the SettlementWindow tests press the window's buttons and read
// the dialogs it raised. Both start from the rows SettlementYear::SetUp writes, so the expected
// strings change with those quantities and prices. A run asks first, then makes the copy, then
// deletes and carries forward, and there are tests that stop it at the question and at the copy.
class Settlement : public test::SettlementYear {};

TEST_F(Settlement, CountsDeletesAndCarriesForwardUpToTheEndOfTheDay)
{
    const QString hBefore = ledger(QStringLiteral("H"));
    QStringList asked;
    const cmd::Outcome r = settle(cmd::scriptedAnswerer({true}, &asked));
    ASSERT_TRUE(r.isDone()) << r.message.toStdString();
    EXPECT_EQ(r.message, kSettlementDone);
    EXPECT_EQ(asked, QStringList{settleQuestion(kCutoff, kPendingAtCutoff)});
    // The comparison above lets the test go on after a failure, so this stops it before asked[0]
    // is read from an empty list.
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked[0].contains(QStringLiteral("其中还没有审核的单据 1 张也将被删除：CJ22123110001。"))) << asked[0].toStdString();

    // Eight received at 6 less three sold leave 5 at 6, worth 30; that becomes the one qc row,
    // stamped with the last second of the cut-off day. The February receipt keeps its row: 5 at 7
    // is 35, on top of 5 pieces worth 30, which gives 10 and 65.
    EXPECT_EQ(ledger(QStringLiteral("G")),
              QStringLiteral("qc:2022-12-31 23:59:59:5:6:30:0:0:5:30::数据结算结转:数据结算结转,"
                             "cj:2023-02-01 09:00:00:5:7:35:5:30:10:65:CJ23020110001:供货商S1:"));
    EXPECT_EQ(ledger(QStringLiteral("H")), hBefore);  // nothing of it lies before the cut-off
    // The supplier was owed 48 and got 18, so 30 is carried in a row without a document number.
    // February adds 5 at 7 and 2 at 4, together 43, and the running balance reaches 73.
    EXPECT_EQ(partnerRows(QStringLiteral("ghs")),
              QStringLiteral("2022-12-31 23:59:59::0:30:0:30:数据结算结转,2023-02-01 09:00:00:CJ23020110001:0:43:0:73:"));
    EXPECT_EQ(partnerRows(QStringLiteral("kh")), QString());  // settled to nothing

    EXPECT_EQ(rows(QStringLiteral("select gl_djh from jxc_jhd order by gl_djh")), QStringLiteral("CJ23020110001"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh<>'CJ23020110001'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxsd")) + count(QStringLiteral("select count(*) from jxc_lsxssp")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk_dj")), 0);
    // One log entry lies on the last second of the cut-off day and one on the first second after
    // it; the first goes, the second stays.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_time<='2022-12-31 23:59:59'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note='new'")), 1);
    // Purchases: one document, 8 pieces, 8 x 6 = 48. Sales: one document, 3 pieces, 3 x 9 = 27.
    // Had the pending receipt of 1 at 1 been counted, the first row would read 2:9:49.
    EXPECT_EQ(statistics(), QStringLiteral("2022-12-31:采购进货单:1:8:48,2022-12-31:商品销售单:1:3:27"));
    EXPECT_EQ(text(QStringLiteral("select distinct nj_jsrq from jxc_nj")), fmt::dateText(fmt::today()));
    EXPECT_EQ(test::invariantFaults(c()).join(QLatin1Char('\n')).toStdString(), "");
    // Stock and balances go on from the carried rows.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G")), 10);
    EXPECT_DOUBLE_EQ(average(QStringLiteral("G")), 6.5);
}

TEST_F(Settlement, ASecondRunAsksAgainAndAddsNothing)
{
    ASSERT_TRUE(settle(cmd::scriptedAnswerer({true})).isDone());
    const QString before = snapshot() + statistics();

    QStringList asked;
    EXPECT_EQ(settle(cmd::scriptedAnswerer({false}, &asked)).status, cmd::Status::Declined);
    // A cut-off already settled raises its own question first, and a no there ends the run before
    // the usual one is put.
    EXPECT_EQ(asked, QStringList{settleAgainQuestion(kCutoff)});
    EXPECT_EQ(snapshot() + statistics(), before);

    asked.clear();
    ASSERT_TRUE(settle(cmd::scriptedAnswerer({true, true}, &asked)).isDone());
    // The second question names no pending documents now, since the first run deleted the only
    // one.
    EXPECT_EQ(asked, (QStringList{settleAgainQuestion(kCutoff), settleQuestion(kCutoff)}));
    EXPECT_EQ(snapshot() + statistics(), before);
    EXPECT_EQ(test::invariantFaults(c()).join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(Settlement, NothingHappensWhenDeclinedOrWhenTheCopyBeforeItFails)
{
    const test::Checksum before = test::databaseChecksum(c());
    EXPECT_EQ(settle(cmd::scriptedAnswerer({false})).status, cmd::Status::Declined);
    bool copied = false;
    // The callback takes the place of the backup and runs after the yes. Its refusal ends the
    // settlement, and its message reaches the caller unchanged.
    const cmd::Outcome r = settle(cmd::scriptedAnswerer({true}), [&] {
        copied = true;
        return cmd::Outcome::refused(QStringLiteral("备份失败！"));
    });
    EXPECT_TRUE(copied);
    EXPECT_EQ(r.status, cmd::Status::Refused);
    EXPECT_EQ(r.message, QStringLiteral("备份失败！"));
    EXPECT_EQ(test::checksumDifferences(before, test::databaseChecksum(c())), QStringList());
}

// Every kind counted, each from its own header columns and the lines of its own numbers. Only the
// headers' state matters to the count, so the documents are written audited as they stand.
TEST_F(Settlement, EveryKindIsCountedFromItsOwnDocuments)
{
    const QString g = QStringLiteral("G");
    writePurchaseReturn(QStringLiteral("CT22050110001"), QStringLiteral("2022-05-01"), {{g, 1, 6}});
    writeSalesReturn(QStringLiteral("XT22112010001"), QStringLiteral("2022-11-20"), {{g, 1, 9}});
    writeRequisition(QStringLiteral("LY22060110001"), QStringLiteral("2022-06-01"), {{g, 2, 6}});
    writeRequisitionReturn(QStringLiteral("LT22060210001"), QStringLiteral("2022-06-02"), {{g, 1, 6}});
    writeProductionReceipt(QStringLiteral("SC22070110001"), QStringLiteral("2022-07-01"), {{g, 2, 5}});
    writeReworkReturn(QStringLiteral("ST22070210001"), QStringLiteral("2022-07-02"), {{g, 1, 5}});
    writeStockTake(QStringLiteral("PD22080110001"), QStringLiteral("2022-08-01"), {{g, 4, 5}});
    // A second stock take, still pending, counts nothing.
    writeStockTake(QStringLiteral("PD22080210001"), QStringLiteral("2022-08-02"), {{g, 9, 9}});
    // Requisitions and their returns share a header table, as do production receipts and rework
    // returns, so five updates cover seven kinds. The stock-take update names its number to leave
    // the other one pending.
    for (const char* sql : {"update jxc_thd set th_status=1", "update jxc_xsthd set th_status=1", "update jxc_bmlyd set ly_status=1",
                            "update jxc_scrkd set sc_status=1", "update jxc_kcpd set pd_status=1 where gl_djh='PD22080110001'"})
        c().exec(QString::fromLatin1(sql));

    ASSERT_TRUE(settle(cmd::scriptedAnswerer({true})).isDone());
    // A requisition line {g, 2, 6} gives quantity 2 and amount 12, while the stock take's {g, 4,
    // 5} gives 4 and 5 without multiplying. The seeded purchase and sale stand among the nine
    // rows.
    EXPECT_EQ(rows(QStringLiteral("select nj_xm,nj_ds,round(nj_sl,2),round(nj_je,2) from jxc_nj order by id")).toStdString(),
              "采购进货单:1:8:48,采购退货单:1:1:6,商品销售单:1:3:27,顾客退货单:1:1:9,库存盘点单:1:4:5,"
              "部门领用单:1:2:12,部门退回单:1:1:6,生产入库单:1:2:10,生产退库单:1:1:5");
    // The pending stock take goes as well: it is left out of the statistics but not spared the
    // deletion.
    for (const char* table : {"jxc_thd", "jxc_thsp", "jxc_xsthd", "jxc_xsthsp", "jxc_bmlyd", "jxc_bmlysp", "jxc_scrkd", "jxc_scrksp",
                              "jxc_kcpd", "jxc_kcpdsp"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(table))), 0) << table;
}

// A balance that is zero only after rounding is settled to nothing as well.
// A clearing that keeps the master data takes the carried rows with the ledgers: the settled
// period holds nothing any more, and a receipt dated inside it audits (its statistics stay).
TEST_F(Settlement, AClearingAfterItLiftsTheSettledPeriod)
{
    ASSERT_TRUE(settle(cmd::scriptedAnswerer({true})).isDone());
    EXPECT_EQ(settledCutoff(c()), QStringLiteral("2022-12-31"));
    const cmd::Outcome cleared =
        cmd::run([](const cmd::Answers& a) { return clearData(ClearLevel::KeepMasterData, kClearQuestion, a); },
                 cmd::scriptedAnswerer({true}), {});
    ASSERT_TRUE(cleared.isDone()) << cleared.message.toStdString();
    // No cut-off is found any more although the statistics below remain, so statistics alone do
    // not mark a period as settled.
    EXPECT_EQ(settledCutoff(c()), QString());
    EXPECT_EQ(statistics(), QStringLiteral("2022-12-31:采购进货单:1:8:48,2022-12-31:商品销售单:1:3:27"));

    writeReceipt(QStringLiteral("CJ22060110001"), QStringLiteral("2022-06-01 09:00:00"), {{QStringLiteral("G"), 4, 5}}, 0);
    const cmd::Outcome o = audit(QStringLiteral("CJ22060110001"));
    ASSERT_TRUE(o.isDone()) << o.message.toStdString();
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G")), 4);
    EXPECT_EQ(test::invariantFaults(c()).join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(Settlement, ABalanceZeroAtEightDecimalsLeavesNoRow)
{
    // The balance 0.000000001 rounds to 0 at eight decimals. The count of 0 below covers both
    // halves: this row was deleted and no carried row took its place.
    c().exec(QStringLiteral("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_qcje,k_yfje,k_sfje,k_yhje,k_ljje) "
                            "values ('K9','kh','2022-03-01',0,0.000000001,0,0,0.000000001)"));
    ASSERT_TRUE(settle(cmd::scriptedAnswerer({true})).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where k_ghskh='K9'")), 0);
}

class SettlementWindow : public test::SettlementYear {
protected:
    void SetUp() override
    {
        SettlementYear::SetUp();
        ztName = QStringLiteral("默认帐套");
        ztDbName = QStringLiteral("jxc.mdb");
    }
    void TearDown() override
    {
        // A dialog recorded as unexpected fails the test here, whatever the test itself looked at.
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        ztName.clear();
        ztDbName.clear();
        SettlementYear::TearDown();
    }
    void play(std::function<void(TF_Nzjs*)> script)
    {
        // The test builds the window itself, so it calls FormCreate by hand before showing it. The
        // script is registered under the class name before showModal, because the modal run is
        // what hands the form over. The form dies when play returns and must not be used later.
        auto w = std::make_unique<TF_Nzjs>();
        w->FormCreate();
        dialogs->onModal(QStringLiteral("TF_Nzjs"), [script](ui::Form* f) { script(static_cast<TF_Nzjs*>(f)); });
        w->showModal();
    }
    // The name contains the time 24_03_05_10_22_00, so it matches only while the test clock stands
    // at that moment.
    const QString copy = QStringLiteral("默认帐套(数据结算)24_03_05_10_22_00.DAT");
};

TEST_F(SettlementWindow, SettlesAfterAVerifiedCopyAndListsTheStatistics)
{
    dialogs->queueAnswer(ui::Answer::Yes);
    dialogs->queueAnswer(ui::Answer::Yes);  // the row deleted afterwards
    play([](TF_Nzjs* w) {
        EXPECT_EQ(w->tdate->date(), QDate(2023, 12, 31));
        EXPECT_EQ(w->lNotice->text(), settlementNotice(QDate(2023, 12, 31)));
        EXPECT_TRUE(w->chkBackup->isChecked());
        w->tdate->setDate(kCutoff);
        EXPECT_EQ(w->lNotice->text(), settlementNotice(kCutoff));
        w->btnJs->click();
        EXPECT_TRUE(w->btnJs->isEnabled());
        EXPECT_EQ(w->cxGrid->footerText(QStringLiteral("nj_jsrq")), QStringLiteral("记录数：2"));
        EXPECT_DOUBLE_EQ(w->cxGrid->summaryValue(QStringLiteral("nj_ds")), 2);
        EXPECT_DOUBLE_EQ(w->cxGrid->summaryValue(QStringLiteral("nj_je")), 75);
        // The delete button works on the row the grid stands on, so the sales row is looked up
        // first.
        w->cxGrid->locate(QStringLiteral("nj_xm"), QStringLiteral("商品销售单"));
        w->btnDel->click();
        EXPECT_EQ(w->cxGrid->rowCount(), 1);
    });
    const QString path = win::programPath(copy);
    EXPECT_EQ(dialogs->texts(), (QStringList{settleQuestion(kCutoff, kPendingAtCutoff), QStringLiteral("备份成功！备份文件保存在：") + path,
                                             kSettlementDone, kSettlementDeleteQuestion}));
    db::Connection c;
    // The copy must open as a database by itself. Its three receipts are April, the pending one
    // and February, so it was taken before the deletion.
    c.openFile(path);
    EXPECT_EQ(c.integrityCheck(), QStringLiteral("ok"));
    EXPECT_EQ(db::scalarText(c, QStringLiteral("select count(*) from jxc_jhd")), QStringLiteral("3"));  // as it was before
    EXPECT_EQ(statistics(), QStringLiteral("2022-12-31:采购进货单:1:8:48"));
}

TEST_F(SettlementWindow, AFailedCopySettlesNothing)
{
    const QString path = win::programPath(copy);
    // A directory under the copy's name keeps the file from being put there, which makes the
    // backup fail.
    ASSERT_TRUE(QDir().mkpath(path));
    const QString before = snapshot();
    dialogs->queueAnswer(ui::Answer::Yes);
    play([](TF_Nzjs* w) {
        w->tdate->setDate(kCutoff);
        w->btnJs->click();
        EXPECT_TRUE(w->btnJs->isEnabled());
        EXPECT_EQ(w->cxGrid->rowCount(), 0);
    });
    EXPECT_EQ(dialogs->texts(), (QStringList{settleQuestion(kCutoff, kPendingAtCutoff), backupFailedText(path, db::fileNotReplacedText(path))}));
    EXPECT_EQ(snapshot(), before);
}

TEST(SettlementTexts, DefaultDayAndNotice)
{
    // The proposal is the last day of the year before, even when today is itself a 31 December.
    EXPECT_EQ(defaultSettlementDate(QDate(2024, 1, 1)), QDate(2023, 12, 31));
    EXPECT_EQ(defaultSettlementDate(QDate(2024, 12, 31)), QDate(2023, 12, 31));
    EXPECT_EQ(settlementNotice(QDate(2023, 12, 31)), QStringLiteral("将删除： 2023-12-31 及该日期之前的全部数据！"));
    EXPECT_EQ(settleAgainQuestion(QDate(2023, 12, 31)), QStringLiteral("2023-12-31日期已经结算过了，还要重新结算吗？"));
}

}  // namespace
