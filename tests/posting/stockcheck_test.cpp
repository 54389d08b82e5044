/*
 * Checks the text that the negative-stock check returns for a document: an empty string when
 * nothing is short, otherwise a message naming one goods item. Each test adds goods with a stock
 * figure, inserts document lines straight into the line table of a kind, and runs the check by
 * number and kind code. Two tests pin how lines are summed and which item is named; the
 * parameterised one pins the wording for each kind with negative stock allowed and refused.
 */
#include "support/posting/postingfixture.h"

#include "core/settings.h"
#include "posting/stockcheck.h"

namespace jxc::test {

class StockCheckTest : public PostingTest {
protected:
    // The test of the kind with `code`, negative stock as the settings say; "" for no kind.
    QString check(const QString& number, const QString& code)
    {
        const posting::DocTypeInfo* t = posting::docTypeByCode(code);
        // The setting is read at each call, so a test that changes it must do so before calling
        // this.
        return t ? posting::checkNegativeStock(c(), t->type, number, isTrueFlag(csKc)) : QString();
    }

    void line(const QString& table, const QString& qtyColumn, const QString& number, const QString& goods, double qty)
    {
        // Table and column names cannot be bound as parameters, so they are spliced in; the values
        // are bound.
        c().exec(QStringLiteral("insert into %1 (gl_djh,g_sn,%2) values (?,?,?)").arg(table, qtyColumn),
                 {number, goods, qty});
    }
};

// Two lines of one goods item (3 + 4 = 7) against a stock of 6 are short though each alone is not.
TEST_F(StockCheckTest, SumsTheLinesOfOneGoodsItem)
{
    // Average price 0, stock 6.
    addGoods(QStringLiteral("G1"), 0.0, 6.0);
    line(QStringLiteral("jxc_lsxssp"), QStringLiteral("ls_zsl"), QStringLiteral("XS1"), QStringLiteral("G1"), 3);
    EXPECT_EQ(check(QStringLiteral("XS1"), QStringLiteral("XS")), QString());
    line(QStringLiteral("jxc_lsxssp"), QStringLiteral("ls_zsl"), QStringLiteral("XS1"), QStringLiteral("G1"), 4);
    EXPECT_EQ(check(QStringLiteral("XS1"), QStringLiteral("XS")),
              QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：不能销售！"));
    // An unknown code ends in the helper; the next case is a known kind whose number has no lines.
    EXPECT_EQ(check(QStringLiteral("XS1"), QStringLiteral("XX")), QString());
    EXPECT_EQ(check(QStringLiteral("XS2"), QStringLiteral("XS")), QString());
}

// Of two short goods the smaller code is named; the discount line (quantity 0 against the factory
// pseudo goods item) is never short; 0.1 + 0.2 against 0.3 is not short.
TEST_F(StockCheckTest, NamesTheSmallestShortCode)
{
    // B2 goes in before B1, here and in the lines, so insertion order cannot yield the expected
    // B1.
    addGoods(QStringLiteral("B2"), 0.0, 1.0);
    addGoods(QStringLiteral("B1"), 0.0, 1.0);
    addGoods(QStringLiteral("A9"), 0.0, 0.3);
    const QString t = QStringLiteral("jxc_jhsp"), q = QStringLiteral("jh_zsl"), n = QStringLiteral("CJ1");
    line(t, q, n, QStringLiteral("A9"), 0.1);
    // In doubles 0.1 + 0.2 is 0.30000000000000004; an exact comparison with 0.3 would name A9,
    // which sorts before B1.
    line(t, q, n, QStringLiteral("A9"), 0.2);
    line(t, q, n, QStringLiteral("00000000"), 0);
    line(t, q, n, QStringLiteral("B2"), 2);
    line(t, q, n, QStringLiteral("B1"), 2);
    EXPECT_EQ(check(n, QStringLiteral("CJ")),
              QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“B1”：不能出库！"));
}

struct Ending {
    const char* type;
    const char* table;
    const char* qty;
    bool allowed;
    // Starts at the closing quote after the goods code and holds Chinese, hence read as UTF-8.
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Ending.
void PrintTo(const Ending& e, std::ostream* os)
{
    *os << e.type << (e.allowed ? " asks" : " refuses");
}

class StockCheckEnding : public StockCheckTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(StockCheckEnding, WordsTheMessageByTypeAndSetting)
{
    const Ending& e = GetParam();
    usePostingSettings({.negativeStock = e.allowed});
    addGoods(QStringLiteral("G9"), 0.0, 1.0);
    // 2 against a stock of 1 is short in every case, so only the wording varies.
    line(QString::fromLatin1(e.table), QString::fromLatin1(e.qty), QStringLiteral("N1"), QStringLiteral("G9"), 2);
    EXPECT_EQ(check(QStringLiteral("N1"), QString::fromLatin1(e.type)),
              QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G9") + QString::fromUtf8(e.text));
}

// LY and LT share a table and column, as do SC and ST, yet their texts differ: the wording must
// follow the kind, not the table.
INSTANTIATE_TEST_SUITE_P(
    Types, StockCheckEnding,
    ::testing::Values(Ending{"CJ", "jxc_jhsp", "jh_zsl", true, "”：出库将会出现负库存，是否继续？"},
                      Ending{"CJ", "jxc_jhsp", "jh_zsl", false, "”：不能出库！"},
                      Ending{"CT", "jxc_thsp", "th_zsl", true, "”：退货将会出现负库存，是否继续？"},
                      Ending{"CT", "jxc_thsp", "th_zsl", false, "”：不能退货！"},
                      Ending{"XS", "jxc_lsxssp", "ls_zsl", true, "”：销售将会出现负库存，是否继续？"},
                      Ending{"XS", "jxc_lsxssp", "ls_zsl", false, "”：不能销售！"},
                      Ending{"XT", "jxc_xsthsp", "th_zsl", true, "”：出库将会出现负库存，是否继续？"},
                      Ending{"XT", "jxc_xsthsp", "th_zsl", false, "”：不能出库！"},
                      Ending{"LY", "jxc_bmlysp", "ly_zsl", true, "”：领用将会出现负库存，是否继续？"},
                      Ending{"LY", "jxc_bmlysp", "ly_zsl", false, "”：不能领用！"},
                      Ending{"LT", "jxc_bmlysp", "ly_zsl", true, "”：出库将会出现负库存，是否继续？"},
                      Ending{"LT", "jxc_bmlysp", "ly_zsl", false, "”：不能出库！"},
                      Ending{"SC", "jxc_scrksp", "sc_zsl", true, "”：出库将会出现负库存，是否继续？"},
                      Ending{"SC", "jxc_scrksp", "sc_zsl", false, "”：不能出库！"},
                      Ending{"ST", "jxc_scrksp", "sc_zsl", true, "”：退货将会出现负库存，是否继续？"},
                      Ending{"ST", "jxc_scrksp", "sc_zsl", false, "”：不能退货！"}),
    [](const ::testing::TestParamInfo<Ending>& i) {
        // The code alone would occur twice, and test names must be unique: CJAsks, CJRefuses.
        return std::string(i.param.type) + (i.param.allowed ? "Asks" : "Refuses");
    });

}  // namespace jxc::test
