// A document's date is stored text, and every report selects on that text: a date in another form
// than yyyy-MM-dd would leave the ledger, balance and stock rows of its audit out of all of them.
// The audit of every goods kind (one of them drawing no number at all) refuses such a date, naming
// the document and the date as stored, before anything is written; the same document dated as the
// system writes its kind audits, its rows carrying that date.

#include "support/posting/docfixture.h"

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

class StoredDate : public DocTest, public ::testing::WithParamInterface<Case> {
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

}  // namespace
}  // namespace jxc::test
