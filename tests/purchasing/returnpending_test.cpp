// The saved purchase returns waiting for their audit and the audited ones the query tab finds:
// header amounts after line changes, deletes and their logs, the confirmation dialog's audit
// (also under a failing statement), and the three query views with their signs. Clock pinned to
// 2024-03-05, operator "admin", 2 decimals. G1 has 100 in stock at 12.5; G2 has 10 at 10.

#include "purchasing/purchasingfixture.h"

#include "core/settings.h"
#include "docframe/queryviews.h"
#include "posting/stockledger.h"
#include "purchasing/returnpending.h"
#include "purchasing/returnquery.h"
#include "purchasing/returnservice.h"

#include <gtest/gtest.h>

using namespace jxc;
using docframe::QueryFilter;
using docframe::QueryView;

namespace {

QDate day(const char* text) { return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd")); }

// Pending returns are written straight into the tables, not through the save command, so each test
// sets the exact header amounts it starts from. Stock is opened through ledger rows, so an audit's
// postings count down from 100 and 10.
class ReturnPendingTest : public test::ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        addSupplier(QStringLiteral("S2"));
        c().exec(QStringLiteral("update jxc_ghsxx set ghs_name='东方五金',ghs_jm='DFWJ' where ghs_sn='S2'"));
        // Quantity, amount and unit cost of an opening row agree: 100 x 12.5 = 1250 for G1, and 10
        // x 10 = 100 for G2 below.
        posting::recalcStockLedger(c(), addLedger(QStringLiteral("G1"), QStringLiteral("2024-01-01"), QStringLiteral("qc"), 100, 1250, 12.5),
                                   false);
        posting::recalcStockLedger(c(), addLedger(QStringLiteral("G2"), QStringLiteral("2024-01-01"), QStringLiteral("qc"), 10, 100, 10),
                                   false);
        csKc = QStringLiteral("0");
        csCgje = QStringLiteral("0");
    }
    void TearDown() override
    {
        // The settings are emptied rather than put back to earlier values, so a test must not
        // count on what another one left in them.
        csKc.clear();
        csCgje.clear();
        ReceiptTest::TearDown();
    }
    // A pending return of 4 x G1 at 12.5 and 1 x G2 at 10 (payable 60) with `paid` of it.
    QString pendingReturn(const QString& no, double paid, const QString& supplier = QStringLiteral("S1"),
                          const QString& date = QStringLiteral("2024-03-05"))
    {
        // 4 x 12.5 + 1 x 10 = 60. The header holds a return's amounts negative, so the update
        // below stores a paid 20 as -20.
        writePurchaseReturn(no, date, {{QStringLiteral("G1"), 4, 12.5}, {QStringLiteral("G2"), 1, 10}}, supplier);
        c().exec(QStringLiteral("update jxc_thd set th_sfje=? where gl_djh=?"), {-paid, no});
        return no;
    }
    // Status, payable, paid and note joined by "/", such as "0/-50/-50/": status 0 is pending, 1
    // is audited, and the closing slash is an empty note.
    QString header(const QString& no)
    {
        return rows(QStringLiteral("select th_status,th_yfje,th_sfje,th_note from jxc_thd where gl_djh=?"), {no}, QStringLiteral("/"));
    }
    // Reads the id as the query's single number, which needs the goods to stand on just one line
    // of the return, as pendingReturn writes it.
    qint64 lineOf(const QString& no, const char* goods)
    {
        return count(QStringLiteral("select id from jxc_thsp where gl_djh=? and g_sn=?"), {no, QString::fromLatin1(goods)});
    }
    qint64 logs() { return count(QStringLiteral("select count(*) from jxc_log")); }
    // Wraps the view's statement in a subselect so that a test names only the columns it checks.
    // The wrapper adds no order of its own, so the expected rows follow the order of the inner
    // statement.
    std::string list(QueryView v, const QueryFilter& f, const char* columns)
    {
        const docframe::QuerySql q = query.list(v, f);
        return rows(QStringLiteral("select %1 from (%2) x").arg(QString::fromLatin1(columns), q.sql), q.params).toStdString();
    }
    // Both ends belong to the range: returns dated 2024-03-01 and 2024-03-05 are found, the one of
    // 2024-02-29 is not.
    static QueryFilter march(const QString& text = {}) { return QueryFilter::make(day("2024-03-01"), day("2024-03-05"), text, {}); }

    purchasing::ReturnPendingService pending;
    purchasing::ReturnQuery query;
};

TEST_F(ReturnPendingTest, ALineChangeSetsBothAmountsUnlessPaidDefaultsToZero)
{
    struct Row {
        const char* cgje;
        const char* header;  // after G2 (10) is deleted from a return of 60 paid in full
    };
    // Returns always book the rest to the payable, so cs_cgje alone decides whether paid follows.
    for (const Row& r : {Row{"0", "0/-50/-50/"}, Row{"1", "0/-50/-60/"}}) {
        SCOPED_TRACE(r.cgje);
        // Both rounds use the same number, so header and lines of the round before must go first.
        c().exec(QStringLiteral("delete from jxc_thd"));
        c().exec(QStringLiteral("delete from jxc_thsp"));
        csCgje = QString::fromLatin1(r.cgje);
        const QString no = pendingReturn(QStringLiteral("CT24030510001"), 60);
        // Taking G2 out brings the payable from -60 to -50. With "0" the paid amount is set to -50
        // as well; with "1" it keeps the -60 it had.
        ASSERT_TRUE(pending.deleteLine(no, lineOf(no, "G2")).isDone());
        EXPECT_EQ(header(no), QString::fromUtf8(r.header));
    }
}

TEST_F(ReturnPendingTest, TheListFindsBySupplierOrKeyAndShowsTheUnpaidRest)
{
    pendingReturn(QStringLiteral("CT24030510001"), 20);
    pendingReturn(QStringLiteral("CT24030510002"), 60, QStringLiteral("S2"));
    // An empty supplier or key does not filter, so two empty texts list every pending return.
    auto listed = [&](const QString& supplier, const QString& key) {
        const QString sql = QStringLiteral("select gl_djh,wfje from (%1) x").arg(pending.listSql());
        return rows(sql, pending.listParams(supplier, key), QStringLiteral(" ")).toStdString();
    };
    // Stored negative: -60 - (-20) = -40 left unpaid.
    EXPECT_EQ(listed({}, {}), "CT24030510001 -40,CT24030510002 0");
    // The short code is stored as DFWJ, so the lower-case text also proves that case does not
    // matter.
    EXPECT_EQ(listed(QStringLiteral("dfwj"), {}), "CT24030510002 0");
    // The key matches inside the number: "0001" ends the first return's number and occurs nowhere
    // in the second's.
    EXPECT_EQ(listed({}, QStringLiteral("0001")), "CT24030510001 -40");
    // No filter panel here: its texts are searched like any other.
    EXPECT_EQ(listed(QStringLiteral("全部供货商"), {}), "");
}

TEST_F(ReturnPendingTest, TheLastLinesDeletionTakesTheHeaderSilentlyWhileADocumentsDeletionIsLogged)
{
    const QString a = pendingReturn(QStringLiteral("CT24030510001"), 0);
    const QString b = pendingReturn(QStringLiteral("CT24030510002"), 0);
    const qint64 before = logs();
    // Deleting 4 x 12.5 leaves G2's 10. The return had 0 paid, yet paid becomes -10 too, because
    // cs_cgje is "0" here.
    ASSERT_TRUE(pending.deleteLine(a, lineOf(a, "G1")).isDone());
    EXPECT_EQ(header(a), QStringLiteral("0/-10/-10/"));
    const cmd::Outcome last = pending.deleteLine(a, lineOf(a, "G2"));
    ASSERT_TRUE(last.isDone());
    // The outcome is still a success; its reason is what tells the caller that the header went
    // with the last line.
    EXPECT_EQ(last.reason, docframe::PendingService::kHeaderDeleted);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thd where gl_djh=?"), {a}), 0);
    // Counted after both line deletions, so neither the ordinary one nor the one that removed the
    // header wrote a log.
    EXPECT_EQ(logs(), before);

    ASSERT_TRUE(pending.deleteDocument(b).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh=?"), {b}), 0);
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")), QStringLiteral("删除采购退货单：CT24030510002"));
}

TEST_F(ReturnPendingTest, TheDialogsAuditStoresMinusThePaidAmountAndKeepsThePayable)
{
    const QString no = pendingReturn(QStringLiteral("CT24030510001"), 60);
    const double balance = real(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn='S1'"));
    // The operator's figure is positive and replaces the 60 stored as paid; the audit turns it
    // into -45 and leaves the payable at -60.
    purchasing::ReturnCheckInput in{no, 45, QStringLiteral("改为45")};
    ASSERT_TRUE(purchasing::auditCheckedReturn(in).isDone());
    EXPECT_EQ(header(no), QStringLiteral("1/-60/-45/改为45"));
    // The audit posts the stock: 100 - 4 = 96 of G1 and 10 - 1 = 9 of G2.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 96.0);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G2")), 9.0);
    // The 15 not received back stays owed: the supplier's balance falls by 60 - 45.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn='S1'")), balance - 15);
}

TEST_F(ReturnPendingTest, ADialogAuditFailingAnywhereLeavesEverythingAsItWas)
{
    const QString no = pendingReturn(QStringLiteral("CT24030510001"), 60);
    // Taken once, before the loop: every failed round must bring back exactly this state, so all
    // rounds can share the one return.
    const QString before = snapshot();
    const QString headerBefore = header(no);
    purchasing::ReturnCheckInput in{no, 30, QStringLiteral("失败")};
    // The header edit, the stock ledger and the supplier's ledger: each failure rolls back whole.
    for (const char* statement : {"update jxc_thd set th_sfje", "insert into jxc_goodslist", "insert into jxc_ysyfk"}) {
        SCOPED_TRACE(statement);
        failAt(QString::fromLatin1(statement), 1);
        EXPECT_THROW(purchasing::auditCheckedReturn(in), db::DbError);
        // Lifted before the next round sets another failing statement, and before the last audit,
        // which has to succeed.
        clearFailure();
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(header(no), headerBefore);
    }
    // The same input now goes through, so the failed attempts left nothing behind that would block
    // a later audit.
    ASSERT_TRUE(purchasing::auditCheckedReturn(in).isDone());
    EXPECT_EQ(header(no), QStringLiteral("1/-60/-30/失败"));
}

// Three audited returns and one pending one, placed so that a view which lets in a pending return
// or one dated before the range changes the exact strings below.
class ReturnQueryTest : public ReturnPendingTest {
protected:
    void SetUp() override
    {
        ReturnPendingTest::SetUp();
        // March: 60 of S1 paid 20, 60 of S2 paid in full; February: one more of S1; one pending.
        pendingReturn(QStringLiteral("CT24030110001"), 20, QStringLiteral("S1"), QStringLiteral("2024-03-01"));
        pendingReturn(QStringLiteral("CT24030510001"), 60, QStringLiteral("S2"));
        pendingReturn(QStringLiteral("CT24022910001"), 0, QStringLiteral("S1"), QStringLiteral("2024-02-29"));
        pendingReturn(QStringLiteral("CT24030510002"), 0);
        // The three audits take 12 of 100 G1 and 3 of 10 G2, so none meets a shortage.
        // CT24030510002 is left out on purpose and stays pending. A fatal failure here keeps the
        // test body from running.
        for (const char* no : {"CT24030110001", "CT24030510001", "CT24022910001"}) ASSERT_TRUE(audit(QString::fromLatin1(no)).isDone()) << no;
    }
};

TEST_F(ReturnQueryTest, TheDocumentViewShowsTheStoredAmountsNewestNumberFirst)
{
    // The amounts keep the header's sign: -60 - (-20) = -40 unpaid for S1. The pending return and
    // the February one are absent.
    EXPECT_EQ(list(QueryView::Documents, march(), "gl_djh,ghs_name,yfje,sfje,wfje,gtype"),
              "CT24030510001:东方五金:-60:-60:0:采购退货,CT24030110001:供货商S1:-60:-20:-40:采购退货");
    // One text for number, name and short code.
    for (const char* text : {"0110001", "供货商S1", "dfwj"}) {
        SCOPED_TRACE(text);
        const std::string rows = list(QueryView::Documents, march(QString::fromUtf8(text)), "gl_djh");
        // Rows are joined by commas, so no comma together with a text that is not empty means
        // exactly one return.
        EXPECT_EQ(rows.find(','), std::string::npos) << rows;
        EXPECT_FALSE(rows.empty());
    }
    // Unlike the header, the return's lines hold quantity and amount positive.
    const docframe::QuerySql detail = query.documentDetail(QStringLiteral("CT24030110001"));
    EXPECT_EQ(rows(QStringLiteral("select g_sn,g_name,th_sl,th_zje from (%1) x").arg(detail.sql), detail.params),
              QStringLiteral("G1:G1:4:50,G2:G2:1:10"));
}

TEST_F(ReturnQueryTest, GoodsAndLineViewsShowWhatWasReturnedPositive)
{
    // Sums over the two audited March returns: 4 + 4 = 8 of G1 for 100, 1 + 1 = 2 of G2 for 20.
    // February's would make it 12 and 3.
    EXPECT_EQ(list(QueryView::GoodsTotals, march(), "g_sn,sl,zje"), "G1:8:100,G2:2:20");
    EXPECT_EQ(list(QueryView::GoodsTotals, march(QStringLiteral("东方")), "g_sn,sl,zje"), "G1:4:50,G2:1:10");
    EXPECT_EQ(list(QueryView::Lines, march(QStringLiteral("东方")), "gl_djh,g_sn,sl,zje"), "CT24030510001:G1:4:50,CT24030510001:G2:1:10");
    // A typed _ is itself: "S_" is no supplier's code, name or number.
    EXPECT_EQ(list(QueryView::Documents, march(QStringLiteral("S_")), "gl_djh"), "");
    EXPECT_EQ(list(QueryView::GoodsTotals, march(QStringLiteral("S_")), "g_sn"), "");
    EXPECT_EQ(list(QueryView::Lines, march(QStringLiteral("S_")), "gl_djh"), "");
    // The detail takes the same filter as the totals, so its rows add up to the 2 and 20 shown for
    // G2 above.
    const docframe::QuerySql detail = query.goodsDetail(QStringLiteral("G2"), march());
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,sl,zje from (%1) x").arg(detail.sql), detail.params),
              QStringLiteral("CT24030110001:1:10,CT24030510001:1:10"));
}

}  // namespace
