// A document's date is stored text, and every report selects on that text: a date in another form
// than yyyy-MM-dd would leave the ledger, balance and stock rows of its audit out of all of them.
// The audit of every goods kind (one of them drawing no number at all) refuses such a date, naming
// the document and the date as stored, before anything is written; the same document dated as the
// system writes its kind audits, its rows carrying that date.

#include "support/posting/docfixture.h"

#include "core/numbering.h"
#include "posting/doctypes.h"

#include <gtest/gtest.h>

#include <tuple>

namespace jxc::test {
namespace {

using namespace jxc::posting;

struct Kind {
    const char* name;
    const char* number;
    const char* stamped;  // a date as the system writes it for the kind
};

struct BadDate {
    const char* name;
    const char* date;
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }
void PrintTo(const BadDate& d, std::ostream* os) { *os << '"' << d.date << '"'; }

using Case = std::tuple<Kind, BadDate>;

const QString kRequisition = QStringLiteral("LY24020210001");

class DatedDocuments : public DocTest {
protected:
    // 10 x G1 received at 3 on 02-01, 2 of them taken by a requisition on 02-02: 8 in stock.
    void SetUp() override
    {
        DocTest::SetUp();
        addGoods(QStringLiteral("G1"));
        writeReceipt(QStringLiteral("CJ24020110001"), QStringLiteral("2024-02-01"), {{QStringLiteral("G1"), 10, 3}});
        ASSERT_TRUE(audit(QStringLiteral("CJ24020110001")).isDone());
        writeRequisition(kRequisition, QStringLiteral("2024-02-02"), {{QStringLiteral("G1"), 2, 3}});
        ASSERT_TRUE(audit(kRequisition).isDone());
    }

    // A one-line pending document of the number's kind, dated `date`.
    void write(DocType type, const QString& no, const QString& date)
    {
        const QString g = QStringLiteral("G1");
        switch (type) {
        case DocType::CJ: writeReceipt(no, date, {{g, 2, 3}}); break;
        case DocType::CT: writePurchaseReturn(no, date, {{g, 1, 3}}); break;
        case DocType::SC: writeProductionReceipt(no, date, {{g, 2, 3}}); break;
        case DocType::ST: writeReworkReturn(no, date, {{g, 1, 3}}); break;
        case DocType::XS: writeSale(no, date, {{g, 1, 5, 1, 3}}); break;
        case DocType::XT: writeSalesReturn(no, date, {{g, 1, 5, 1, 3}}); break;
        case DocType::LY: writeRequisition(no, date, {{g, 1, 3}}); break;
        case DocType::LT:
            writeRequisitionReturn(no, date, {{g, 1, 3, 1, 0, {}, kRequisition, lineId(QStringLiteral("jxc_bmlysp"), kRequisition)}});
            break;
        case DocType::PD: writeStockTake(no, date, {{g, 9, 8}}); break;
        }
    }
};

class StoredDate : public DatedDocuments, public ::testing::WithParamInterface<Case> {};

TEST_P(StoredDate, IsRefusedNamingTheDocumentAndNothingIsPosted)
{
    const auto& [kind, bad] = GetParam();
    const QString no = QString::fromLatin1(kind.number), date = QString::fromLatin1(bad.date);
    DocType type = DocType::CJ;
    ASSERT_TRUE(docTypeOf(no, type));
    const DocTypeInfo& t = docTypeInfo(type);
    write(type, no, date);
    const QString before = snapshot();

    const cmd::Outcome o = audit(no);
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_EQ(o.message, notADateText(no, date));
    // No stock-ledger, partner-ledger, balance, stock, layer or log row; the document as it was.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(status(col(t.header), col(t.h.status), no), QStringLiteral("0"));

    // Dated as the system writes it, the same document audits and its rows are found by date.
    const QString stamped = QString::fromLatin1(kind.stamped);
    c().exec(QStringLiteral("update %1 set %2=? where gl_djh=?").arg(col(t.header), col(t.h.date)), {stamped, no});
    const cmd::Outcome fixed = audit(no);
    ASSERT_TRUE(fixed.isDone()) << fixed.message.toStdString();
    EXPECT_EQ(status(col(t.header), col(t.h.status), no), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("select distinct gl_kdrq from jxc_goodslist where gl_djh=?"), {no}), stamped);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=? and gl_kdrq between ? and ?"),
                    {no, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-01 23:59:59")}),
              count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {no}));
}

const Kind kKinds[] = {
    {"Receipt", "CJ24030110001", "2024-03-01"},
    {"PurchaseReturn", "CT24030110001", "2024-03-01"},
    {"Production", "SC24030110001", "2024-03-01"},
    {"ReworkReturn", "ST24030110001", "2024-03-01"},
    // A sale may carry the time it was entered (the setting of sales dates with the time of day).
    {"Sale", "XS24030110001", "2024-03-01 10:22:00"},
    {"SalesReturn", "XT24030110001", "2024-03-01"},
    {"Requisition", "LY24030110001", "2024-03-01"},
    {"RequisitionReturn", "LT24030110001", "2024-03-01"},
    {"StockTake", "PD24030110001", "2024-03-01"},
};

const BadDate kBadDates[] = {
    {"Slashes", "2024/03/01"},
    {"Unpadded", "2024-3-1"},
    {"DigitsOnly", "20240301"},
    {"Empty", ""},
};

INSTANTIATE_TEST_SUITE_P(Kinds, StoredDate, ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kBadDates)),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
                         });

// ---- a settled period ------------------------------------------------------------------------------
//
// A settlement carries every goods item's stock and every partner's balance forward as rows dated
// at the end of its cut-off day. A document dated on or before that day would sort before those
// rows and read its running stock from before the settlement, so its audit is refused naming the
// cut-off, whatever the kind; the cancel of an audit of that time goes on as before.

const QString kCutoffDay = QStringLiteral("2024-02-29");

class SettledFebruary : public DatedDocuments {
protected:
    // What a settlement at the end of February leaves: its statistics row and a carried row (a
    // customer's balance, of a customer the documents here do not name).
    void settleFebruary()
    {
        c().exec(QStringLiteral("insert into jxc_nj (nj_jsrq,nj_year,nj_xm,nj_ds,nj_sl,nj_je) values ('2024-03-01',?,'采购进货单',1,10,30)"),
                 {kCutoffDay});
        c().exec(QStringLiteral("insert into jxc_ysyfk (k_type,k_ghskh,k_rq,gl_djh,k_djtxt,k_note,k_yfje,k_ljje) "
                                "values ('kh','K9',?,'','数据结算结转','数据结算结转',5,5)"),
                 {kCutoffDay + QStringLiteral(" 23:59:00")});
    }
};

class SettledPeriod : public SettledFebruary, public ::testing::WithParamInterface<Kind> {};

TEST_P(SettledPeriod, AuditIsRefusedNamingTheCutoffAndNothingIsPosted)
{
    const Kind& kind = GetParam();
    const QString no = QString::fromLatin1(kind.number);
    DocType type = DocType::CJ;
    ASSERT_TRUE(docTypeOf(no, type));
    const DocTypeInfo& t = docTypeInfo(type);
    // On the cut-off day itself, at a time after the carried rows' too.
    write(type, no, QStringLiteral("2024-02-29 23:59:59"));
    settleFebruary();
    const QString before = snapshot();

    EXPECT_EQ(checkAuditAllowed(no, QStringLiteral("2024-02-29")).contains(kCutoffDay), true);
    const cmd::Outcome o = audit(no);
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_TRUE(o.message.contains(no) && o.message.contains(kCutoffDay) && o.message.contains(QStringLiteral("不能审核")))
        << o.message.toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(status(col(t.header), col(t.h.status), no), QStringLiteral("0"));

    // Dated the day after the cut-off, the same document audits.
    const QString stamped = QString::fromLatin1(kind.stamped);
    c().exec(QStringLiteral("update %1 set %2=? where gl_djh=?").arg(col(t.header), col(t.h.date)), {stamped, no});
    EXPECT_EQ(checkAuditAllowed(no, stamped), QStringLiteral("ok"));
    const cmd::Outcome fixed = audit(no);
    ASSERT_TRUE(fixed.isDone()) << fixed.message.toStdString();
    EXPECT_EQ(status(col(t.header), col(t.h.status), no), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettledPeriod, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& i) { return std::string(i.param.name); });

TEST_F(SettledFebruary, TheRefusalSaysTheCutoffAndWhy)
{
    writeReceipt(QStringLiteral("CJ24022010001"), QStringLiteral("2024-02-20"), {{QStringLiteral("G1"), 2, 3}});
    settleFebruary();
    EXPECT_EQ(audit(QStringLiteral("CJ24022010001")).message,
              QStringLiteral("单据 CJ24022010001 的日期 2024-02-20 在已经结算的期间内（年终结算截止到 2024-02-29），不能审核！\r\n\r\n"
                             "结算时库存和往来余额已结转到 2024-02-29，之前日期的单据会算错结存。请把单据日期改到 2024-02-29 之后再审核。"));
}

// The cancel of an audit made before the settlement was recorded goes on as before: the
// requisition of 02-02 gives its 2 back.
TEST_F(SettledFebruary, CancelOfAnAuditInThePeriodStillWorks)
{
    settleFebruary();
    const cmd::Outcome o = cancel(kRequisition);
    ASSERT_TRUE(o.isDone()) << o.message.toStdString();
    EXPECT_EQ(status(QStringLiteral("jxc_bmlyd"), QStringLiteral("ly_status"), kRequisition), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 10);
}

struct CutoffSource {
    const char* name;
    const char* sql;  // what a settlement left; "" none
    const char* cutoff;
};
void PrintTo(const CutoffSource& s, std::ostream* os) { *os << s.name; }

class SettledCutoff : public DocTest, public ::testing::WithParamInterface<CutoffSource> {};

// The cut-off is found from the carried rows, whichever ledger kept them: a settlement's statistics
// may have been deleted, or it counted no document and kept none, while the carried rows stand;
// the statistics a clearing kept, the carried rows gone with the ledgers, hold nothing.
TEST_P(SettledCutoff, IsTheLatestTraceOfASettlement)
{
    const CutoffSource& s = GetParam();
    // A receipt's own opening-stock and partner rows, with empty numbers too, are no settlement.
    c().exec(QStringLiteral("insert into jxc_goodslist (g_sn,gl_kdrq,gl_flag,gl_djh,ghs_name) values ('G1','2024-06-01','qc','','')"));
    c().exec(QStringLiteral("insert into jxc_ysyfk (k_type,k_ghskh,k_rq,gl_djh,k_djtxt) values ('ghs','S1','2024-06-01','','期初应付款')"));
    if (*s.sql) c().exec(QString::fromUtf8(s.sql));
    EXPECT_EQ(settledCutoff(c()), QString::fromLatin1(s.cutoff));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SettledCutoff,
    ::testing::Values(
        CutoffSource{"NeverSettled", "", ""},
        CutoffSource{"StatisticsWithoutCarriedRows", "insert into jxc_nj (nj_year,nj_xm) values ('2023-12-31','a'),('2022-12-31','b')", ""},
        CutoffSource{"CarriedStockOnly",
                     "insert into jxc_goodslist (g_sn,gl_kdrq,gl_flag,gl_djh,ghs_name) values ('G1','2023-12-31 23:59:59','qc','','数据结算结转')",
                     "2023-12-31"},
        CutoffSource{"CarriedBalanceOnly",
                     "insert into jxc_ysyfk (k_type,k_ghskh,k_rq,gl_djh,k_djtxt) values ('kh','K1','2023-12-31 23:59:59','','数据结算结转')",
                     "2023-12-31"},
        CutoffSource{"LatestOfAll",
                     "insert into jxc_nj (nj_year,nj_xm) values ('2024-12-31','a');"
                     "insert into jxc_goodslist (g_sn,gl_kdrq,gl_flag,gl_djh,ghs_name) values ('G1','2023-06-30 23:59:59','qc','','数据结算结转');"
                     "insert into jxc_ysyfk (k_type,k_ghskh,k_rq,gl_djh,k_djtxt) values ('kh','K1','2023-09-30 23:59:59','','数据结算结转')",
                     "2023-09-30"}),
    [](const ::testing::TestParamInfo<CutoffSource>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jxc::test
