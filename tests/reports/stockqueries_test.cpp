// The statements of the stock query, the reminders and the document query, run against the
// database: which goods, customers and documents they list, with which values, in which order.

#include "reports/reportfixture.h"

#include "reports/stockqueries.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace jxc;
using namespace jxc::reports;

namespace {

// Readable failures: the texts compared as UTF-8.
std::string utf8(const QString& s) { return s.toStdString(); }
// Both sides become std::string, which gtest prints as readable text. The expected text must be a
// u"" literal, as fromUtf16 takes char16_t. Being a macro, it makes a failure point to the calling
// test line.
#define EXPECT_TEXT(actual, expected) EXPECT_EQ(utf8(actual), utf8(QString::fromUtf16(expected)))

// Base of the statement tests. The statement builders return SQL text with its parameters;
// column() runs such a pair and turns one field into a string, so a test states the expected rows
// and their order in a single literal.
class StockQueries : public test::ReportTest {
protected:
    // Sales price and average cost are fixed at 3 and 2, so expected values follow from the stock
    // alone. The pinyin code is left empty, so a pinyin search cannot hit these goods. The factor
    // zhxs is a QVariant so that it can be null.
    static void goods(const char* sn, double kc, const QVariant& zhxs = 1, int zdkc = 0, int jy = 0,
                      const char* gc = "1000", const char* tm = "")
    {
        currentDb().exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,gc_sn,g_kc,g_zhxs,g_zdkc,g_jy,g_sj,g_pjjj,"
                                        "g_sptm,dw_name,gg_name,color_name) values (?,?,'',?,?,?,?,?,3,2,?,'个','','')"),
                         {QString::fromUtf8(sn), QStringLiteral("商品") + QString::fromUtf8(sn), QString::fromUtf8(gc), kc,
                          zhxs, zdkc, jy, QString::fromUtf8(tm)});
    }
    static QString column(const LedgerReportSql& sql, const QString& field)
    {
        db::Query q(&currentDb(), QStringLiteral("rows"));
        q.open(sql.sql, sql.params);
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            // Null is written as "-", which keeps it apart from 0 and from an empty text. A
            // statement without rows gives an empty string.
            const db::Field f = q.field(field);
            out << (f.isNull() ? QStringLiteral("-") : f.asString());
        }
        return out.join(QLatin1Char(' '));
    }
    // The default input sets no class, key, range or sort, so stock() lists everything the query
    // admits.
    static QString stock(StockQueryInput in = {}) { return column(stockQuerySql(in), QStringLiteral("g_sn")); }
};

// The second unit's stock for a stock and a conversion factor: cut toward zero, empty without a
// factor.
struct SecondUnitCase {
    double stock;
    // An empty QVariant() stores null, which is a separate case from a factor of 0.
    QVariant factor;
    const char* shown;  // "-" for empty
};

class SecondUnitStock : public StockQueries, public ::testing::WithParamInterface<SecondUnitCase> {};

TEST_P(SecondUnitStock, CutTowardZero)
{
    const SecondUnitCase& c = GetParam();
    goods("9000001", c.stock, c.factor);
    StockQueryInput in;
    // The code as key narrows the list to the one goods entered above; the count is asserted
    // before the field is read.
    in.key = QStringLiteral("9000001");
    db::Query q(&currentDb(), QStringLiteral("rows"));
    const LedgerReportSql sql = stockQuerySql(in);
    q.open(sql.sql, sql.params);
    ASSERT_EQ(q.recordCount(), 1);
    const db::Field f = q.field(QStringLiteral("fzkc"));
    if (QByteArray(c.shown) == "-")
        EXPECT_TRUE(f.isNull());
    else
        EXPECT_DOUBLE_EQ(f.asFloat(), QByteArray(c.shown).toDouble());
}

// -5 / 3 is -1.67 and must give -1, where rounding down or to the nearest would give -2; 5 / 3 is
// 1.67 and gives 1. 0.5 / 2 gives a real 0, not an empty value. A factor of 0 or null gives empty
// instead of a division error.
INSTANTIATE_TEST_SUITE_P(Cases, SecondUnitStock,
                         ::testing::Values(SecondUnitCase{-5, 3, "-1"}, SecondUnitCase{5, 3, "1"},
                                           SecondUnitCase{-2.5, 2, "-1"}, SecondUnitCase{2.5, 2, "1"},
                                           SecondUnitCase{-6, 3, "-2"}, SecondUnitCase{0.5, 2, "0"},
                                           SecondUnitCase{4, 0, "-"}, SecondUnitCase{4, QVariant(), "-"}));

TEST_F(StockQueries, ListsEnabledGoodsByClassKeyAndRange)
{
    // This entry is enabled and put into an ordinary class, so that nothing but its code can be
    // the reason for its absence below.
    currentDb().exec(QStringLiteral("update jxc_goods set g_jy=0,gc_sn='1000' where g_sn='00000000'"));
    goods("9000003", 0, 1, 0, 0, "1000100", "6901234");
    goods("9000002", 4);
    goods("9000001", -1);
    goods("9000004", 0, 1, 0, 1);  // disabled
    // The fixture's goods hold no stock figure: they do not meet a numeric range.
    EXPECT_TEXT(stock(), u"1000001 1000002 9000001 9000002 9000003") << "by code; disabled and 00000000 never";

    StockQueryInput sub;
    sub.classCode = QStringLiteral("1000100");
    EXPECT_TEXT(stock(sub), u"1000002 9000003") << "the class with its subclasses";
    StockQueryInput barcode;
    // The key is trimmed and may match inside the barcode: "01234" is the end of 6901234.
    barcode.key = QStringLiteral(" 01234 ");
    EXPECT_TEXT(stock(barcode), u"9000003");
    StockQueryInput pinyin;
    pinyin.key = QStringLiteral("lsd");
    EXPECT_TEXT(stock(pinyin), u"1000002") << "case-insensitive over the pinyin code";
    StockQueryInput zero;
    // Both ends count, so 0 to 0 finds stock of exactly 0. The fixture's goods have no figure at
    // all, and null is not taken for 0.
    zero.stockRange = std::make_pair(0.0, 0.0);
    EXPECT_TEXT(stock(zero), u"9000003");
    StockQueryInput range;
    // -1 lies on the lower bound and is included; 9000002 with a stock of 4 is above 3.5.
    range.stockRange = std::make_pair(-1.0, 3.5);
    EXPECT_TEXT(stock(range), u"9000001 9000003");
}

TEST_F(StockQueries, ValuesStockAtSalesPriceAndCost)
{
    goods("9000001", 4);
    StockQueryInput in;
    in.key = QStringLiteral("9000001");
    // Stock 4 at sales price 3 makes 12, and at average cost 2 makes 8 in the next line.
    EXPECT_TEXT(column(stockQuerySql(in), QStringLiteral("hsje")), u"12");
    EXPECT_TEXT(column(stockQuerySql(in), QStringLiteral("kcpjje")), u"8");
    EXPECT_TEXT(column(stockQuerySql(in), QStringLiteral("gc_name")), u"默认类别");
}

// The list read on demand holds what the whole statement holds, row by row, in the order the clerk
// chose by a header (the code breaking ties; a field the list cannot sort by: by code).
struct StockSortCase {
    // The field arrives as the grid names it, in any letter case, and codes is the expected order
    // of the three goods.
    const char* field;
    bool descending;
    const char16_t* codes;
};

class StockQuerySort : public StockQueries, public ::testing::WithParamInterface<StockSortCase> {};

TEST_P(StockQuerySort, OnDemandListHoldsTheWholeRowsInTheChosenOrder)
{
    const StockSortCase& c = GetParam();
    // The figures give each sort field its own picture. For 9000001, 9000002 and 9000003 the stock
    // is 4, -6, 1; the sales value 12, -18, 3; the factor 3, 4, 1; the second unit's stock 1, -1,
    // 1, with a tie between the first and the last.
    goods("9000003", 1, 1, 0, 0, "1000100");
    goods("9000001", 4, 3);
    goods("9000002", -6, 4);
    StockQueryInput in;
    in.key = QStringLiteral("900000");
    in.sortField = QString::fromLatin1(c.field);
    in.descending = c.descending;
    db::Query lazy(&currentDb(), QStringLiteral("lazy"));
    // Opened on demand, the list may fetch its rows piecemeal, so it needs a complete and stable
    // order. A tie left open could repeat or skip goods between fetches.
    lazy.openOnDemand(stockQueryOnDemand(in));
    ASSERT_TRUE(lazy.isOnDemand());
    db::Query whole(&currentDb(), QStringLiteral("whole"));
    const LedgerReportSql sql = stockQuerySql(in);
    whole.open(sql.sql, sql.params);
    QStringList codes;
    ASSERT_EQ(lazy.recordCount(), whole.recordCount());
    for (int r = 0; r < lazy.recordCount(); ++r) {
        codes << lazy.value(r, lazy.fieldIndex(QStringLiteral("g_sn"))).toString();
        for (const char* f : {"g_sn", "g_name", "gc_name", "g_kc", "g_zdkc", "hsje", "kcpjje", "fzkc", "dw_name"}) {
            const QString field = QString::fromLatin1(f);
            // The position is looked up by name in each query separately, so the two statements
            // need not list their columns in the same order.
            EXPECT_EQ(lazy.text(r, lazy.fieldIndex(field)), whole.text(r, whole.fieldIndex(field))) << f << " of row " << r;
        }
    }
    EXPECT_TEXT(codes.join(QLatin1Char(' ')), c.codes);
}

// Ties are broken by ascending code even when the sort descends: all g_zdkc are 0 and the result
// is 1, 2, 3. "KCPJJE" is accepted in capitals. "g_name desc;" is no known field, so it does not
// reach the statement and the list falls back to ascending code, with descending ignored.
INSTANTIATE_TEST_SUITE_P(Cases, StockQuerySort,
                         ::testing::Values(StockSortCase{"", false, u"9000001 9000002 9000003"},
                                           StockSortCase{"g_sn", true, u"9000003 9000002 9000001"},
                                           StockSortCase{"g_kc", false, u"9000002 9000003 9000001"},
                                           StockSortCase{"hsje", true, u"9000001 9000003 9000002"},
                                           StockSortCase{"KCPJJE", false, u"9000002 9000003 9000001"},
                                           StockSortCase{"fzkc", false, u"9000002 9000001 9000003"},
                                           StockSortCase{"g_zhxs", true, u"9000002 9000001 9000003"},
                                           StockSortCase{"g_zdkc", true, u"9000001 9000002 9000003"},
                                           StockSortCase{"g_name desc;", true, u"9000001 9000002 9000003"}));

TEST_F(StockQueries, AlarmListsGoodsBelowTheirMinimum)
{
    // Stock -1 is below the minimum 0, so by its figures this entry would raise an alarm; it must
    // be left out all the same.
    currentDb().exec(QStringLiteral("update jxc_goods set g_jy=0,g_kc=-1,g_zdkc=0 where g_sn='00000000'"));
    goods("9000001", 9, 1, 10);
    // The comparison is strict: 10 against a minimum of 10 raises no alarm, 9 does.
    goods("9000002", 10, 1, 10);   // at the minimum
    goods("9000003", 2, 1, 10);
    goods("9000004", 1, 1, 10, 1);  // disabled
    const QString sn = QStringLiteral("g_sn");
    EXPECT_TEXT(column(stockAlarmSql(QString()), sn), u"9000003 9000001") << "lowest stock first";
    EXPECT_TEXT(column(stockAlarmSql(QStringLiteral("0001")), sn), u"9000001");
    EXPECT_TEXT(column(stockAlarmSql(QStringLiteral("无此商品")), sn), u"");
    // The stocks 2 and 9 confirm the order, lowest first.
    EXPECT_TEXT(column(stockAlarmSql(QString()), QStringLiteral("kc")), u"2 9");
}

// Adds customers and balance rows. A balance row carries the running balance after a document, so
// what a customer owes is read from the latest row and is not a sum over the rows.
class Reminders : public StockQueries {
protected:
    static void customer(const char* sn, int forbid = 0)
    {
        currentDb().exec(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kt_sn) values (?,?,'',?,'1000')"),
                         {QString::fromUtf8(sn), QStringLiteral("客户") + QString::fromUtf8(sn), forbid});
    }
    static void balance(const char* who, const char* date, double ljje, const char* type = "kh")
    {
        // The number is made from the date, so two rows of one day share it, and only the order of
        // entry tells them apart.
        currentDb().exec(QStringLiteral("insert into jxc_ysyfk (gl_djh,k_rq,k_ljje,k_type,k_ghskh,k_djtxt) values (?,?,?,?,?,'销售单')"),
                         {QStringLiteral("XS") + QString::fromUtf8(date), QString::fromUtf8(date), ljje, QString::fromUtf8(type),
                          QString::fromUtf8(who)});
    }
    static QString owed(const std::optional<QString>& who = std::nullopt)
    {
        // No value means every customer, while an empty string is a filter on an empty code and
        // finds nobody. The parameter is optional so that the two stay distinct.
        db::Query q(&currentDb(), QStringLiteral("rows"));
        const LedgerReportSql sql = receivableReminderSql(who);
        q.open(sql.sql, sql.params);
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(QStringLiteral("k_ghskh")).asString() + QLatin1Char('=') +
                       QString::number(q.field(QStringLiteral("k_ljje")).asFloat());
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(Reminders, LatestRowPerCustomerWhileItsBalanceIsNotZero)
{
    customer("200001");
    customer("200002");
    customer("200003");
    customer("200004", 1);
    balance("200001", "2024-03-01", 100);
    balance("200001", "2024-03-05", 0);  // settled: the older debt no longer counts
    balance("200002", "2024-03-09", 60);
    balance("200002", "2024-03-09", -12.5);  // same day, higher id (a payment of 72.5): this one
    balance("200002", "2024-02-01", 500);
    // In double arithmetic this leaves a remainder of a few 1e-15 instead of 0. The customer must
    // still count as settled, so the balance cannot be compared with zero exactly.
    balance("200003", "2024-03-02", 100.3 - 100 - 0.3);  // a chained zero
    balance("200004", "2024-03-02", 10);  // disabled customer
    // Rows of type "gh" must neither be listed nor compete for the latest row. Only the "kh" row
    // of 25 counts for 100001, a customer not entered by this test.
    balance("100001", "2024-03-02", 40, "gh");  // a supplier sharing a customer's code
    balance("100001", "2024-03-03", 25);
    EXPECT_TEXT(owed(), u"100001=25 200002=-12.5");
    EXPECT_TEXT(owed(QStringLiteral("200002")), u"200002=-12.5");
    EXPECT_TEXT(owed(QString()), u"") << "a customer never picked filters on an empty code";
}

TEST_F(Reminders, DatesCompareAsDatesNotAsSums)
{
    // A date text plus a code would add numbers on some engines and match the wrong row.
    customer("200001");
    customer("200002");
    balance("200001", "2024-03-02", 30);
    balance("200002", "2024-03-01", 70);
    // The settled row is older than the 70 of 1 March, so it must not hide that debt; the latest
    // date has to be found per customer.
    balance("200002", "2024-02-28", 0);
    EXPECT_TEXT(owed(), u"200001=30 200002=70");
}

class DocumentQuery : public StockQueries {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the insert below needs its database.
        StockQueries::SetUp();
        currentDb().exec(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kt_sn) values ('200001','华联商场','HLSC',0,'1000')"));
    }
    // Writes one document header into any of the six document tables. They hold the same facts
    // under different column names, so the names are worked out from the table and the prefix,
    // while the values are bound as parameters.
    static void header(const char* table, const char* prefix, const char* number, const char* date, int status,
                       const char* who, const char* note = "", double payable = 0, double paid = 0, int flag = 1)
    {
        const QString p = QString::fromUtf8(prefix);
        const QString t = QString::fromUtf8(table);
        // The counterparty is a supplier by default, a customer for sales and their returns, and a
        // department for production and department documents.
        QString whoColumn = QStringLiteral("ghs_sn");
        if (t == u"jxc_lsxsd" || t == u"jxc_xsthd") whoColumn = QStringLiteral("kh_sn");
        if (t == u"jxc_scrkd" || t == u"jxc_bmlyd") whoColumn = QStringLiteral("de_sn");
        // The date column is the prefix with "_rq", as in sc_rq, except for the four tables below,
        // which have names of their own.
        QString dateColumn = p + QStringLiteral("_rq");
        if (t == u"jxc_jhd") dateColumn = QStringLiteral("j_jhrq");
        if (t == u"jxc_thd") dateColumn = QStringLiteral("th_thrq");
        if (t == u"jxc_lsxsd") dateColumn = QStringLiteral("ls_xsrq");
        if (t == u"jxc_xsthd") dateColumn = QStringLiteral("th_xsrq");
        QString cols = QStringLiteral("gl_djh,%1,%2,%3_status,%3_note,a_name").arg(whoColumn, dateColumn, p);
        db::Params v{QString::fromUtf8(number), QString::fromUtf8(who), QString::fromUtf8(date), status, QString::fromUtf8(note),
                     QStringLiteral("张三")};
        // Production and department documents have no payable and paid columns, so payable and
        // paid are dropped for them.
        if (t != u"jxc_scrkd" && t != u"jxc_bmlyd") {
            cols += QStringLiteral(",%1_yfje,%1_sfje").arg(p);
            v << payable << paid;
        }
        // The sign in sc_flag tells a production receipt (1) from a production return (-1), as
        // both are kept in one table.
        if (t == u"jxc_scrkd") {
            cols += QStringLiteral(",sc_flag");
            v << flag;
        }
        // The placeholders are counted from the values, so each column added to cols needs its
        // value added to v in the same order.
        currentDb().exec(QStringLiteral("insert into %1 (%2) values (%3)")
                             .arg(t, cols, QStringList(v.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                         v);
    }
    static QString listed(const QString& key = {}, QDate to = QDate(2024, 7, 31), const QString& field = QStringLiteral("djh"))
    {
        // The period starts on 1 July in every test and only its end can be moved.
        return column(documentQuerySql(QDate(2024, 7, 1), to, key), field);
    }
};

TEST_F(DocumentQuery, ListsAuditedDocumentsOfEveryKindBySortKey)
{
    header("jxc_xsthd", "th", "XT24071200001", "2024-07-12", 1, "200001", "", 30, 10);
    header("jxc_lsxsd", "ls", "XS24071210003", "2024-07-12 09:30:00", 1, "200001", "", 120.5, 100);
    header("jxc_lsxsd", "ls", "XS24071210004", "2024-07-12", 0, "200001");  // pending
    header("jxc_jhd", "j", "CJ24071100001", "2024-07-11", 1, "100001", "", 80, 80);
    header("jxc_bmlyd", "ly", "LT24071300001", "2024-07-13", 1, "100001");
    header("jxc_bmlyd", "ly", "LY24071300001", "2024-07-13", 1, "100001");
    header("jxc_scrkd", "sc", "ST24071300001", "2024-07-13", 1, "100001", "", 0, 0, -1);
    // The supplier code 999999 does not exist, and the document is expected to be left out of the
    // list.
    header("jxc_jhd", "j", "CJ24071100002", "2024-07-11", 1, "999999");  // its supplier is gone
    header("jxc_thd", "th", "CT24071400001", "2024-07-14", 1, "100001", "", 5, 0);

    // The list is not in date order: CT of 14 July stands before XS of 12 July, and ST of 13 July
    // before LT of the same day.
    EXPECT_TEXT(listed(), u"CJ24071100001 CT24071400001 XS24071210003 XT24071200001 ST24071300001 LT24071300001 LY24071300001");
    // The amounts come in the order of the documents above. Kinds without amount columns give 0
    // and not null, which would show as "-".
    EXPECT_TEXT(listed({}, QDate(2024, 7, 31), QStringLiteral("yfje")), u"80 5 120.5 30 0 0 0");
    EXPECT_TEXT(listed({}, QDate(2024, 7, 31), QStringLiteral("sfje")), u"80 0 100 10 0 0 0");
    // Positions 2 to 4 are the XS, XT and ST documents. The ST row gets the title of a return
    // because its sc_flag is -1.
    EXPECT_TEXT(listed({}, QDate(2024, 7, 31), QStringLiteral("zflx")).split(QLatin1Char(' ')).mid(2, 3).join(QLatin1Char(' ')),
              u"商品销售单 顾客退货单 生产退库单");
    // The name comes from the customer for the first two and from the department for the third,
    // although one field carries them all.
    EXPECT_TEXT(listed({}, QDate(2024, 7, 31), QStringLiteral("ghskh")).split(QLatin1Char(' ')).mid(2, 3).join(QLatin1Char(' ')),
              u"华联商场 华联商场 默认部门");
    // With the period ending on 12 July, the sale of 09:30 that day must still be listed; a bound
    // at midnight would lose it.
    EXPECT_TEXT(listed({}, QDate(2024, 7, 12)), u"CJ24071100001 XS24071210003 XT24071200001") << "the last day entirely";
}

TEST_F(DocumentQuery, KeyMatchesNumberOrNoteNotThePartner)
{
    header("jxc_lsxsd", "ls", "XS24071210003", "2024-07-12", 1, "200001", "加急");
    header("jxc_lsxsd", "ls", "XS24071210005", "2024-07-12", 1, "200001", "普通");
    header("jxc_scrkd", "sc", "SC24071300001", "2024-07-13", 1, "100001", "加急返工");
    EXPECT_TEXT(listed(QStringLiteral("加急")), u"XS24071210003 SC24071300001");
    // Part of a number is enough: "10005" is the end of XS24071210005 and occurs in no other
    // number.
    EXPECT_TEXT(listed(QStringLiteral("10005")), u"XS24071210005");
    EXPECT_TEXT(listed(QStringLiteral("华联")), u"");
    EXPECT_TEXT(listed(QStringLiteral("默认部门")), u"");
}

TEST_F(DocumentQuery, LinesComeFromTheTableOfTheNumbersKind)
{
    db::Connection& c = currentDb();
    c.exec(QStringLiteral("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,dw_name) values ('ST24071300001','1000002',-3,'盒')"));
    c.exec(QStringLiteral("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,dw_name) values ('ST24071300001','1000001',2,'个')"));
    // The same number entered among the department lines. Since the prefix ST picks jxc_scrksp,
    // the quantity 9 must not turn up.
    c.exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,dw_name) values ('ST24071300001','1000001',9,'个')"));
    const LedgerReportSql lines = documentLinesSql(QStringLiteral("ST24071300001"));
    // 1000002 was entered first and comes first, though its code is the higher one.
    EXPECT_TEXT(column(lines, QStringLiteral("g_sn")), u"1000002 1000001") << "in entry order";
    EXPECT_TEXT(column(lines, QStringLiteral("sl")), u"-3 2");
    EXPECT_TEXT(column(lines, QStringLiteral("dw_name")), u"盒 个") << "the line's unit";
    // For a number of an unknown kind the statement is empty, so a caller has to test sql before
    // opening it.
    EXPECT_TRUE(documentLinesSql(QStringLiteral("PD24071300001")).sql.isEmpty()) << "stock takes are no kind here";
}

TEST(DocumentQueryPanel, LinesPanelHeightFollowsTheWindow)
{
    // The panel has the same height of 245 at 500 and at 650, so it does not shrink along with a
    // small window. At 900 it has grown to 320, and one more pixel makes no difference.
    EXPECT_EQ(documentLinesPanelHeight(500), 245);
    EXPECT_EQ(documentLinesPanelHeight(650), 245);
    EXPECT_EQ(documentLinesPanelHeight(900), 320);
    EXPECT_EQ(documentLinesPanelHeight(901), 320);
}

}  // namespace
