// The requisition return's audit through the engine: stock comes back at the requisition's cost,
// each return line raises the returned quantity of the requisition line it names, a return above
// what is still open is refused whole, the cancel takes all of it back, FIFO gets a lot.

#include "support/posting/docfixture.h"

#include "core/settings.h"

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

using namespace jxc::posting;

const QString kLy = QStringLiteral("LY24030210001");
const QString kLt = QStringLiteral("LT24030310001");

class ReturnPostingTest : public DocTest {
protected:
    // `qty` base units in stock at `price`, then an audited requisition of `lines`.
    void requisitioned(double qty, double price, const std::vector<DocLine>& lines)
    {
        addGoods(QStringLiteral("G1"));
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), qty, price}});
        ASSERT_EQ(audit(QStringLiteral("CJ24030110001")).status, cmd::Status::Done);
        writeRequisition(kLy, QStringLiteral("2024-03-02"), lines);
        ASSERT_EQ(audit(kLy).status, cmd::Status::Done);
    }
    qint64 reqLine(int n = 0) { return lineId(QStringLiteral("jxc_bmlysp"), kLy, n); }
    // A return line of `qty` against the n-th requisition line, in its unit and at its price.
    DocLine back(double qty, double price, double factor = 1, int n = 0)
    {
        return {QStringLiteral("G1"), qty, price, factor, 0, {}, kLy, reqLine(n)};
    }
    double returned(int n = 0)
    {
        return real(QStringLiteral("select ly_hhsl from jxc_bmlysp where id=?"), {reqLine(n)});
    }
};

TEST_F(ReturnPostingTest, BoxesComeBackAtTheRequisitionCostPerPiece)
{
    // 60 pieces at 5; 3 boxes of 6 at 30 a box taken: 42 left.
    requisitioned(60, 5, {{QStringLiteral("G1"), 3, 30, 6}});
    ASSERT_DOUBLE_EQ(stock(QStringLiteral("G1")), 42);
    writeRequisitionReturn(kLt, QStringLiteral("2024-03-03"), {back(2, 30, 6)});
    ASSERT_EQ(audit(kLt).status, cmd::Status::Done);

    // 2 boxes = 12 pieces at 30 / 6 = 5, amount 60, all negative: stock comes back, 42 + 12 = 54.
    EXPECT_EQ(rows(QStringLiteral("select gl_flag,gl_dj,gl_sl,gl_zje,gl_sysl,ghs_sn,ghs_name,xm_name,id2 from jxc_goodslist "
                                  "where gl_djh=?"),
                   {kLt}),
              QStringLiteral("lt:5:-12:-60:12:100001:默认部门:默认项目:%1").arg(reqLine()));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 54);
    EXPECT_DOUBLE_EQ(average(QStringLiteral("G1")), 5);
    EXPECT_DOUBLE_EQ(returned(), 2);  // in boxes, the line's unit
    // The return's own line keeps naming the requisition line.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlysp where gl_djh=? and id2=?"), {kLt, reqLine()}), 1);
    EXPECT_EQ(status(QStringLiteral("jxc_bmlyd"), QStringLiteral("ly_status"), kLt), QStringLiteral("1"));
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("部门退回单LT24030310001通过审核，共1种商品"));

    // The cancel takes the stock and the returned quantity back.
    ASSERT_EQ(cancel(kLt).status, cmd::Status::Done);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 42);
    EXPECT_DOUBLE_EQ(returned(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {kLt}), 0);
}

struct BoundCase {
    const char* name;
    double first, second;  // two return lines on one requisition line of 8
    double writtenOff;     // on the requisition line before the audit
    bool posted;
};

class ReturnBoundTest : public ReturnPostingTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(ReturnBoundTest, TheLinesOfOneRequisitionLineAreSummedAgainstWhatIsOpen)
{
    const BoundCase& b = GetParam();
    requisitioned(20, 2, {{QStringLiteral("G1"), 8, 2}});
    c().exec(QStringLiteral("update jxc_bmlysp set ly_qxsl=? where id=?"), {b.writtenOff, reqLine()});
    writeRequisitionReturn(kLt, QStringLiteral("2024-03-03"), {back(b.first, 2), back(b.second, 2)});
    const QString before = snapshot();
    const cmd::Outcome o = audit(kLt);
    if (b.posted) {
        ASSERT_EQ(o.status, cmd::Status::Done);
        // Each line once: 12 + first + second, and the requisition line raised by both.
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 12 + b.first + b.second);
        EXPECT_DOUBLE_EQ(returned(), b.first + b.second);
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {kLt}), 2);
    } else {
        EXPECT_EQ(o.status, cmd::Status::Refused);
        EXPECT_EQ(o.message, QStringLiteral("单据：LT24030310001 的商品“G1”退回数量不能大于剩余数量！"));
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(status(QStringLiteral("jxc_bmlyd"), QStringLiteral("ly_status"), kLt), QStringLiteral("0"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReturnBoundTest,
                         ::testing::Values(BoundCase{"FiveAndThreeOfEight", 5, 3, 0, true},
                                           BoundCase{"FiveAndFourOfEight", 5, 4, 0, false},
                                           // 2 written off: 6 open.
                                           BoundCase{"WriteOffCounts", 3, 3, 2, true},
                                           BoundCase{"AboveWhatTheWriteOffLeaves", 4, 3, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReturnPostingTest, AReturnAgainstARequisitionNoLongerAuditedIsRefused)
{
    requisitioned(20, 2, {{QStringLiteral("G1"), 8, 2}});
    writeRequisitionReturn(kLt, QStringLiteral("2024-03-03"), {back(1, 2)});
    ASSERT_EQ(cancel(kLy).status, cmd::Status::Done);
    const QString before = snapshot();
    EXPECT_EQ(audit(kLt).status, cmd::Status::Refused);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ReturnPostingTest, FifoMakesTheReturnALotAtTheRequisitionCost)
{
    csCs032 = QStringLiteral("1");
    requisitioned(10, 1.25, {{QStringLiteral("G1"), 6, 1.25}});
    writeRequisitionReturn(kLt, QStringLiteral("2024-03-03"), {back(4, 1.25)});
    ASSERT_EQ(audit(kLt).status, cmd::Status::Done);
    // 4 at 1.25 = 5.00, all of it still there, keyed by the requisition line.
    EXPECT_EQ(rows(QStringLiteral("select gl_flag,gl_sl,gl_sysl,gl_dj,gl_zje,id2,gl_kdrq from jxc_rklist where gl_djh=?"), {kLt}),
              QStringLiteral("lt:4:4:1.25:5:%1:2024-03-03").arg(reqLine()));
    ASSERT_EQ(cancel(kLt).status, cmd::Status::Done);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_rklist where gl_djh=?"), {kLt}), 0);
}

TEST_F(ReturnPostingTest, OtherKindsStillKeyTheirLinesByThemselves)
{
    requisitioned(10, 2, {{QStringLiteral("G1"), 3, 2}, {QStringLiteral("G1"), 1, 2}});
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlysp where gl_djh=? and id2=id"), {kLy}), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where id2=id")), 1);
}

}  // namespace
}  // namespace jxc::test
