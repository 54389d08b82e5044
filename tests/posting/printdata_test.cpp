// Print lines and report variables of the goods documents, and the print-format chooser.

#include "core/datamodule.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/report/report.h"
#include "posting/forms/prinsele.h"
#include "posting/forms/printvars.h"
#include "posting/forms/viewdocument.h"
#include "posting/printdata.h"
#include "support/posting/postingfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace jxc;
using namespace jxc::posting;

namespace {

// Shared ground for the print tests. Each test writes document rows straight into the tables, then
// calls preparePrintData for the print lines or printVariables for the report values. The layout
// settings are globals that the code under test reads, so SetUp puts them in a known state and a
// test changes only those it is about.
class PrintDataTest : public test::PostingTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first: the statements below need the connection that c() returns.
        PostingTest::SetUp();
        adminName = QStringLiteral("张三");
        // Starting state: "0" in csDysx leaves the goods-code sort off, and "0" in csCs005 and
        // csCs006 leaves sales and purchase receipts unpadded. Tests turn them on one at a time.
        csDysx = QStringLiteral("0");
        csCs005 = QStringLiteral("0");
        csCs006 = QStringLiteral("0");
        // Every test article belongs to this class. The row has to exist, because print lines
        // whose goods have an unknown class are left out, as the CT1 check further down shows.
        c().exec(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name) values ('0001','五金')"));
        // Created out of code order on purpose, so a print sorted by code cannot be mistaken for
        // one that follows the order of the goods table.
        for (const char* sn : {"G3", "G1", "G2"}) {
            addGoods(QString::fromLatin1(sn));
            // Names end in the code, for example 螺丝G1, so an expected name also tells which
            // article was printed.
            c().exec(QStringLiteral("update jxc_goods set gc_sn='0001', g_name=? where g_sn=?"),
                     {QStringLiteral("螺丝") + QString::fromLatin1(sn), QString::fromLatin1(sn)});
        }
    }
    // Adds n sale lines of quantity 1 at price 10. The codes cycle downwards, G3, G2, G1, G3 and
    // so on, so seven lines hold G3 three times and the other two twice each.
    void addSaleLines(const QString& number, int n)
    {
        for (int i = 0; i < n; ++i) {
            c().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,g_tmbz,t_zp) values (?,?,10,1,10,1,'','')"),
                     {number, QStringLiteral("G%1").arg(3 - i % 3)});
        }
    }
    // The print rows: goods code of each ("" for a blank row).
    QStringList printed(const QString& number, const QString& code)
    {
        // preparePrintData does more than build a query: it also writes a log entry and leaves
        // rows in jxc_tempspxf under the current adminName, so each call to this helper has those
        // effects too.
        const PrintData d = preparePrintData(c(), number, code);
        db::Query q(&c(), QStringLiteral("p"));
        q.open(d.sql, d.params);
        QStringList out;
        // With no print rows eof() holds at once and the list stays empty, which is what the
        // NoLines case expects.
        for (q.first(); !q.eof(); q.next()) {
            out << q.field(QStringLiteral("g_sn")).asString();
        }
        return out;
    }
};

// One padding example: the sale lines entered, the rows-per-page setting as the text a user would
// store, and the number of rows expected in print.
struct PaddingCase {
    const char* name;
    int lines;
    const char* perPage;
    int rows;
};
class PaddingTest : public PrintDataTest, public ::testing::WithParamInterface<PaddingCase> {};

TEST_P(PaddingTest, PadsSalesToWholePages)
{
    const auto& p = GetParam();
    // csCs005 is the setting for sales; purchase receipts take theirs from csCs006. It has to be
    // set before printed() is called, since the padding happens while the print data is prepared.
    csCs005 = QString::fromLatin1(p.perPage);
    addSaleLines(QStringLiteral("XS001"), p.lines);
    const QStringList rows = printed(QStringLiteral("XS001"), QStringLiteral("XS"));
    EXPECT_EQ(rows.size(), p.rows);
    // A null QString compares equal to an empty one, so this counts the blank rows. Seven lines at
    // five per page give ten rows, three of them blank.
    EXPECT_EQ(rows.count(QString()), p.rows - p.lines);
}

// Padding rounds up to the next multiple: 7 at 5 becomes 10, while 10 stays 10 without an extra
// blank page. A document with no lines gets no blank page either, and both "0" and an empty
// setting turn padding off.
INSTANTIATE_TEST_SUITE_P(Cases, PaddingTest,
                         ::testing::Values(PaddingCase{"Remainder", 7, "5", 10}, PaddingCase{"ExactMultiple", 10, "5", 10},
                                           PaddingCase{"NoLines", 0, "5", 0}, PaddingCase{"Off", 7, "0", 7},
                                           PaddingCase{"Empty", 7, "", 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintDataTest, PaddedRowsByGoodsCodeComeFirstAndTheLogIsWritten)
{
    csCs006 = QStringLiteral("4");
    csDysx = QStringLiteral("1");
    // Entered in the order G2, G1, so the expected G1, G2 can only come from the sort that csDysx
    // switches on.
    for (const char* sn : {"G2", "G1"}) {
        c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_dj,jh_zje) values ('CJ001',?,1,1,1)"), {QString::fromLatin1(sn)});
    }
    // Two lines padded to four. The blank rows carry an empty code, and an empty text sorts before
    // any other, so they land ahead of the goods.
    EXPECT_EQ(printed(QStringLiteral("CJ001"), QStringLiteral("CJ")),
              (QStringList{QString(), QString(), QStringLiteral("G1"), QStringLiteral("G2")}));
    // Only the newest log row is read, which works because nothing else is logged after printed()
    // returns.
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")), QStringLiteral("打印采购进货单"));
    // The temporary print rows are kept per user, and the blank ones are stored there as well: two
    // goods plus two fillers make four.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf where a_name=?"), {adminName}), 4);
}

TEST_F(PrintDataTest, PaddedReceiptByCodePrintsItsNumberOnEveryPage)
{
    // 40 lines padded to 50: the 10 blank rows sort first, the print runs over two pages.
    csCs006 = QStringLiteral("50");
    csDysx = QStringLiteral("1");
    // The header row is needed here, unlike in the row-only tests, because setPrintVariables looks
    // the document up by its number.
    c().exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,j_jhrq,j_yfje,j_sfje,j_yhje,a_name,j_status) "
                            "values ('CJ240305001','','2024-03-05',400,400,0,'张三',1)"));
    for (int i = 0; i < 40; ++i) {
        c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_dj,jh_zje) values ('CJ240305001',?,1,10,10)"),
                 {QStringLiteral("G%1").arg(1 + i % 3)});
    }
    const PrintData d = preparePrintData(c(), QStringLiteral("CJ240305001"), QStringLiteral("CJ"));
    // Declared before the report, so it is destroyed after it; the report is handed the address of
    // this query and reads the rows through it.
    db::Query q(&c(), QStringLiteral("p"));
    q.open(d.sql, d.params);
    report::Report r;
    // The report templates come from the build tree. Without the environment variable, the parent
    // of the test program's directory is used.
    const QString assets = qEnvironmentVariable("JXC_TEST_BINARY_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    ASSERT_TRUE(r.loadFromFile(assets + QStringLiteral("/app/report/cgjh.fr3")));
    setPrintVariables(r, QStringLiteral("CJ240305001"), QStringLiteral("cgjh"));
    r.setDataset(QStringLiteral("frxDBDataset1"), &q);
    r.prepareReport();
    // Checked first and fatally: on a single page the loop below would prove nothing about the
    // number being repeated.
    ASSERT_GE(r.pageCount(), 2);
    for (int p = 0; p < r.pageCount(); ++p) {
        bool number = false;
        for (const auto& it : r.prepared().pages[static_cast<size_t>(p)].items) {
            // The comparison is exact, so label and number must sit together in one printed item
            // on that page.
            number = number || it.text == QStringLiteral("单号：CJ240305001");
        }
        EXPECT_TRUE(number) << "page " << p + 1;
    }
    // Quantities print in the grids' pattern, the total too.
    const auto rows = r.textRows();
    // Forty lines of quantity 1 add up to 40.00. The blank rows must add nothing to the total, and
    // the two decimals must be kept.
    const bool total = std::any_of(rows.begin(), rows.end(), [](const std::vector<QString>& row) {
        return std::find(row.begin(), row.end(), QStringLiteral("40.00")) != row.end();
    });
    EXPECT_TRUE(total);
}

TEST_F(PrintDataTest, SalePrintsItsDiscountLineAuditDateAndAnEmptyDiscountAsZero)
{
    // The discount article has the fixed code 00000000. It is added only if the test database does
    // not already hold it, so the test works with either starting state.
    if (count(QStringLiteral("select count(*) from jxc_goods where g_sn='00000000'")) == 0) {
        addGoods(QStringLiteral("00000000"));
        c().exec(QStringLiteral("update jxc_goods set gc_sn='0001', g_name='优惠商品' where g_sn='00000000'"));
    }
    // The header leaves out ls_yhje on purpose: the column stays unset, and the full sale form
    // must still print it as 0.00.
    c().exec(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ls_xsrq,ls_yfje,ls_sfje,ls_status,ls_checker,ls_chkrq,ls_jsfs,a_name) "
                            "values ('XS240306001','','2024-03-06',23,23,1,'李四','2024-03-06',0,'张三')"));
    // The lines add up to the 23 in the header: 10 x 2 x 0.9 = 18, then 10, then the discount line
    // of -5 with price and quantity zero.
    c().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,g_tmbz,t_zp) values "
                            "('XS240306001','G1',10,2,18,0.9,'',''),('XS240306001','G2',10,1,10,1,'',''),"
                            "('XS240306001','00000000',0,0,-5,1,'','')"));
    const PrintData d = preparePrintData(c(), QStringLiteral("XS240306001"), QStringLiteral("XS"));
    db::Query q(&c(), QStringLiteral("p"));
    q.open(d.sql, d.params);
    report::Report r;
    const QString assets = qEnvironmentVariable("JXC_TEST_BINARY_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    // Both sale templates are filled from the same query and report object. The variables are
    // prepared under the key spxs each time, since the key names the kind of document and not the
    // template file.
    for (const char* name : {"spxs", "spxs4"}) {
        ASSERT_TRUE(r.loadFromFile(assets + QStringLiteral("/app/report/%1.fr3").arg(QString::fromLatin1(name))));
        setPrintVariables(r, QStringLiteral("XS240306001"), QStringLiteral("spxs"));
        r.setDataset(QStringLiteral("frxDBDataset1"), &q);
        r.prepareReport();
        QStringList all;
        std::vector<QString> discount;
        for (const auto& row : r.textRows()) {
            all << QStringList(row.begin(), row.end()).join(QLatin1Char('|'));
            // Finds the discount line by its goods name. The vector is fresh for each template, so
            // a match from the first one cannot hide a missing line in the second.
            if (std::find(row.begin(), row.end(), QStringLiteral("优惠商品")) != row.end()) discount = row;
        }
        const QString text = all.join(QLatin1Char('\n'));
        // The discount line: its name and, where amounts print, its amount; nothing else.
        ASSERT_FALSE(discount.empty()) << name;
        // A zero price, quantity or rate must come out as an empty cell here, not as 0.00.
        for (const QString& cell : discount) {
            EXPECT_TRUE(cell.isEmpty() || cell == QStringLiteral("优惠商品") || cell == QStringLiteral("-5.00"))
                << name << ": " << cell.toStdString();
        }
        EXPECT_TRUE(text.contains(QStringLiteral("审核日期：2024-03-06"))) << name;
        EXPECT_TRUE(text.contains(QStringLiteral("单号：XS240306001"))) << name;
        // Amount checks apply to spxs only. The last one follows G1 across neighbouring cells:
        // rate 0.9, discounted price 10 x 0.9 = 9.00, amount 9 x 2 = 18.00.
        if (QLatin1String(name) == QLatin1String("spxs")) {
            EXPECT_EQ(std::count(discount.begin(), discount.end(), QStringLiteral("-5.00")), 1);
            EXPECT_TRUE(text.contains(QStringLiteral("优惠金额：0.00"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("|0.9|9.00|18.00"))) << text.toStdString();
        }
    }
}

TEST_F(PrintDataTest, GiftNameStockTakeOrderAndMissingClass)
{
    c().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,g_tmbz,t_zp) values ('XS9','G1',5,2,10,1,'(箱)','(赠品)')"));
    const PrintData d = preparePrintData(c(), QStringLiteral("XS9"), QStringLiteral("XS"));
    db::Query q(&c(), QStringLiteral("p"));
    q.open(d.sql, d.params);
    // The printed name joins the article's name with the line's own g_tmbz and t_zp texts, in that
    // order. No first() is needed, as the query stands on its first row once opened.
    EXPECT_EQ(q.field(QStringLiteral("g_name")).asString(), QStringLiteral("螺丝G1(箱)(赠品)"));
    EXPECT_EQ(q.field(QStringLiteral("sj")).asString(), QStringLiteral("5"));

    for (const char* sn : {"G1", "G2", "G3"}) {
        c().exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl) values ('PD1',?,5,7)"), {QString::fromLatin1(sn)});
    }
    // Entered as G1, G2, G3 and expected the other way round. That matches neither ascending code
    // nor the G3, G1, G2 order in which SetUp created the goods.
    EXPECT_EQ(printed(QStringLiteral("PD1"), QStringLiteral("PD")), (QStringList{QStringLiteral("G3"), QStringLiteral("G2"), QStringLiteral("G1")}));

    // Class 9999 has no row in jxc_goodsclass, so G2 drops out of the return's print and only G1
    // remains. The change comes after the stock-take check, which needs all three goods.
    c().exec(QStringLiteral("update jxc_goods set gc_sn='9999' where g_sn='G2'"));
    for (const char* sn : {"G1", "G2"}) {
        c().exec(QStringLiteral("insert into jxc_thsp (gl_djh,g_sn,th_sl,th_dj,th_zje) values ('CT1',?,1,1,1)"), {QString::fromLatin1(sn)});
    }
    EXPECT_EQ(printed(QStringLiteral("CT1"), QStringLiteral("CT")), QStringList{QStringLiteral("G1")});
    // A document code that preparePrintData does not know gives empty print data, even though
    // lines exist under that number.
    EXPECT_TRUE(preparePrintData(c(), QStringLiteral("CT1"), QStringLiteral("ZZ")).isEmpty());
}

// The customer's balances on a sale: L the latest balance, Y the receivable, S the amount received.
struct BalanceCase {
    const char* name;
    const char* status;
    const char* method;
    double latest;
    const char* before;
    const char* after;
};
class SaleBalanceTest : public PrintDataTest, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(SaleBalanceTest, ShowsTheBalanceBeforeAndAfter)
{
    const auto& b = GetParam();
    c().exec(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_lxr,kh_tele,kh_address,kh_note) values ('K1','[x] 商行','李','1','路','备')"));
    // The balance row is dated before the sale and carries the case's latest balance in k_ljje,
    // the starting point for both printed figures.
    c().exec(QStringLiteral("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_qcje,k_yfje,k_sfje,k_ljje) values ('K1','kh','2024-03-01',0,0,0,?)"),
             {b.latest});
    // Every case uses the same sale, 300 receivable and 100 received, so the sale moves the
    // balance by 200 wherever it counts.
    c().exec(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,ls_status,ls_jsfs,a_name,ls_note) "
                            "values ('XS1','K1','2024-03-05',300,100,0,?,?,'张三','')"),
             {QString::fromLatin1(b.status), QString::fromLatin1(b.method)});
    const PrintVariables v = printVariables(c(), QStringLiteral("XS1"), QStringLiteral("spxs"));
    EXPECT_TRUE(v.clearFirst);
    // khqk is the balance before the sale and ljqkje the one after it.
    EXPECT_EQ(v.value(QStringLiteral("khqk")), QString::fromLatin1(b.before));
    EXPECT_EQ(v.value(QStringLiteral("ljqkje")), QString::fromLatin1(b.after));
    // The receivable is given twice, in Chinese capitals for the form and as plain digits. The
    // customer's square brackets must come through unchanged.
    EXPECT_EQ(v.value(QStringLiteral("yf")), QStringLiteral("叁佰元整"));
    EXPECT_EQ(v.value(QStringLiteral("xxyf")), QStringLiteral("300"));
    EXPECT_EQ(v.value(QStringLiteral("khName")), QStringLiteral("[x] 商行"));
}

// Pending: the sale is not yet in the balance, so 50 becomes 50 + 300 - 100 = 250. Audited: it is
// already included, so 250 is the result and 250 - 200 = 50 came before. With a later sale the
// latest balance still counts as the result, giving 150 and 350. With method "0" the sale leaves
// the balance alone.
INSTANTIATE_TEST_SUITE_P(Cases, SaleBalanceTest,
                         ::testing::Values(BalanceCase{"Pending", "0", "1", 50, "50", "250"},
                                           BalanceCase{"Audited", "1", "1", 250, "50", "250"},
                                           BalanceCase{"AuditedThenAnotherSale", "1", "1", 350, "150", "350"},
                                           BalanceCase{"SettledByAmountReceived", "0", "0", 50, "50", "50"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintDataTest, ReturnsAndPurchaseCapitals)
{
    c().exec(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name) values ('K2','客')"));
    c().exec(QStringLiteral("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_qcje,k_yfje,k_sfje,k_ljje) values ('K2','kh','2024-03-01',0,0,0,500)"));
    c().exec(QStringLiteral("insert into jxc_xsthd (gl_djh,kh_sn,th_xsrq,th_yfje,th_sfje,th_status,th_jsfs,a_name) values ('XT1','K2','2024-03-05',-120,-20,0,1,'张三')"));
    const PrintVariables xt = printVariables(c(), QStringLiteral("XT1"), QStringLiteral("xsth"));
    // Return amounts are stored negative, and this one is unaudited: 500 + (-120) - (-20) = 400.
    EXPECT_EQ(xt.value(QStringLiteral("ljqkje")), QStringLiteral("400"));
    // A sales return prints its amount in capitals without the sign, while the purchase return
    // below keeps it as 负.
    EXPECT_EQ(xt.value(QStringLiteral("yf")), QStringLiteral("壹佰贰拾元整"));
    // Its maker prints under 制单人 as a purchase return's does.
    EXPECT_EQ(xt.value(QStringLiteral("aName")), QStringLiteral("张三"));

    c().exec(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name) values ('S1','厂')"));
    c().exec(QStringLiteral("insert into jxc_thd (gl_djh,ghs_sn,th_thrq,th_yfje,th_sfje,a_name) values ('CT1','S1','2024-03-05',-35.6,0,'李四')"));
    const PrintVariables ct = printVariables(c(), QStringLiteral("CT1"), QStringLiteral("cgth"));
    EXPECT_EQ(ct.value(QStringLiteral("yf")), QStringLiteral("负叁拾伍元陆角"));
    EXPECT_EQ(ct.value(QStringLiteral("ghsName")), QStringLiteral("厂"));
    EXPECT_EQ(ct.value(QStringLiteral("aName")), QStringLiteral("李四"));

    // The internal documents keep what the template or the caller set.
    companyName = QStringLiteral("东方公司");
    c().exec(QStringLiteral("insert into jxc_dept (de_sn,de_name) values ('D1','车间')"));
    c().exec(QStringLiteral("insert into jxc_bmlyd (gl_djh,de_sn,ly_rq,ly_note) values ('LY1','D1','2024-03-05','急')"));
    report::Report r;
    // Set beforehand to tell the two kinds apart: the requisition adds its values beside this one,
    // while the purchase return clears the report's variables before setting its own.
    r.setVariable(QStringLiteral("title"), QStringLiteral("留"));
    setPrintVariables(r, QStringLiteral("LY1"), QStringLiteral("bmly"));
    EXPECT_EQ(r.variable(QStringLiteral("title")), QStringLiteral("留"));
    EXPECT_EQ(r.variable(QStringLiteral("deName")), QStringLiteral("车间"));
    EXPECT_EQ(r.variable(QStringLiteral("comName")), QStringLiteral("东方公司"));
    setPrintVariables(r, QStringLiteral("CT1"), QStringLiteral("cgth"));
    EXPECT_FALSE(r.hasVariable(QStringLiteral("title")));
    // An unknown report key yields no values at all, even for a document number that exists.
    EXPECT_TRUE(printVariables(c(), QStringLiteral("CT1"), QStringLiteral("other")).values.empty());
}

// The internal documents name their maker under 制单人, as the purchase and sales documents do.
struct MakerCase {
    const char* name;
    const char* key;
    const char* insert;
};
class InternalMakerTest : public PrintDataTest, public ::testing::WithParamInterface<MakerCase> {};

TEST_P(InternalMakerTest, PrintsTheMaker)
{
    // Added for all cases, though only the receipt and the requisition refer to a department; the
    // stock take has none.
    c().exec(QStringLiteral("insert into jxc_dept (de_sn,de_name) values ('D1','车间')"));
    c().exec(QString::fromUtf8(GetParam().insert));
    const PrintVariables v = printVariables(c(), QStringLiteral("DOC1"), QString::fromLatin1(GetParam().key));
    EXPECT_EQ(v.value(QStringLiteral("aName")), QStringLiteral("王五"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InternalMakerTest,
    ::testing::Values(
        MakerCase{"ProductionReceipt", "scrk", "insert into jxc_scrkd (gl_djh,de_sn,sc_rq,a_name) values ('DOC1','D1','2024-03-05','王五')"},
        MakerCase{"Requisition", "bmly", "insert into jxc_bmlyd (gl_djh,de_sn,ly_rq,a_name) values ('DOC1','D1','2024-03-05','王五')"},
        MakerCase{"StockTake", "kcpd", "insert into jxc_kcpd (gl_djh,pd_rq,a_name) values ('DOC1','2024-03-05','王五')"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintDataTest, ChooserSetsTheTemplateAtTheClick)
{
    cgjhReport = QStringLiteral("cgjh2.fr3");
    bool secondChecked = false;
    QString caption;
    // Registered before the chooser opens, because choosePrintFormat shows a modal dialog and the
    // handler acts as the user while it is up.
    dialogs->onModal(QStringLiteral("TF_PrinSele"), [&](ui::Form* f) {
        auto* d = static_cast<TF_PrinSele*>(f);
        secondChecked = d->rPrin2->isChecked();
        caption = d->rPrin2->text();
        // The click alone stores the new template. Leaving with Escape afterwards does not bring
        // the old one back, hence cgjh.fr3 is expected below.
        d->rPrin1->click();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        d->FormKeyDown(&esc);
    });
    choosePrintFormat(QStringLiteral("cgjh"));
    EXPECT_TRUE(secondChecked);
    EXPECT_EQ(caption, QStringLiteral("采购进货单(无进价)"));
    EXPECT_EQ(cgjhReport, QStringLiteral("cgjh.fr3"));
    // The document type held for the dialog must be empty again once the chooser has returned.
    EXPECT_TRUE(prinDjType.isEmpty());

    // With no template stored yet, the dialog must open with the first format selected.
    spxsReport.clear();
    dialogs->onModal(QStringLiteral("TF_PrinSele"), [&](ui::Form* f) {
        auto* d = static_cast<TF_PrinSele*>(f);
        secondChecked = d->rPrin2->isChecked();
        EXPECT_TRUE(d->rPrin1->isChecked());
        d->rPrin2->click();
        d->btnOKClick();
    });
    choosePrintFormat(QStringLiteral("spxs"));
    EXPECT_EQ(spxsReport, QStringLiteral("spxs4.fr3"));
}

// A partner's print values by its code: a supplier's four, a customer's with the note only where
// asked, empty texts under the same names for a code no partner has.
struct PartnerValuesCase {
    const char* name;
    Side side;
    const char* code;
    bool withNote;
    const char* expected;  // name=value;...
};
class PartnerPrintValuesTest : public PrintDataTest, public ::testing::WithParamInterface<PartnerValuesCase> {};

TEST_P(PartnerPrintValuesTest, NamesThePartnersFields)
{
    c().exec(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_lxr,ghs_tele,ghs_address) values ('S1','厂','王','1','路')"));
    c().exec(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_lxr,kh_tele,kh_address,kh_note) values ('K1','客','李','2','街','备')"));
    const auto& p = GetParam();
    QStringList got;
    // Joined as name=value pairs so that one comparison covers the whole list, and a missing or
    // extra entry shows in the failure text.
    for (const auto& [name, value] : partnerPrintValues(c(), p.side, QString::fromLatin1(p.code), p.withNote))
        got << name + QLatin1Char('=') + value;
    EXPECT_EQ(got.join(QLatin1Char(';')), QString::fromUtf8(p.expected));
}

// The note flag matters for customers only: a supplier asked for with it still gives the same four
// values.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartnerPrintValuesTest,
    ::testing::Values(PartnerValuesCase{"Supplier", Side::Supplier, "S1", false, "ghsName=厂;ghsLxr=王;ghsTele=1;ghsAddress=路"},
                      PartnerValuesCase{"SupplierHasNoNote", Side::Supplier, "S1", true, "ghsName=厂;ghsLxr=王;ghsTele=1;ghsAddress=路"},
                      PartnerValuesCase{"Customer", Side::Customer, "K1", false, "khName=客;khLxr=李;khTele=2;khAddress=街"},
                      PartnerValuesCase{"CustomerWithNote", Side::Customer, "K1", true, "khName=客;khLxr=李;khTele=2;khAddress=街;khNote=备"},
                      PartnerValuesCase{"UnknownSupplier", Side::Supplier, "S9", false, "ghsName=;ghsLxr=;ghsTele=;ghsAddress="}),
    [](const auto& info) { return std::string(info.param.name); });

// One document's print by its row: the chooser only where the row's setting asks, the template
// chosen there, the saved document's variables only where asked; a missing template loads
// nothing and leaves no print data open.
TEST_F(PrintDataTest, ADocumentPrintLoadsByItsRow)
{
    const QString assets = qEnvironmentVariable("JXC_TEST_BINARY_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    // Templates are looked up in a report folder under the test's own directory. Only these two
    // are copied there, which is what makes cgjh9.fr3 missing later on.
    QDir().mkpath(dir->file(QStringLiteral("report")));
    for (const char* t : {"cgjh.fr3", "cgjh2.fr3"}) {
        const QString name = QStringLiteral("report/") + QString::fromLatin1(t);
        ASSERT_TRUE(QFile::copy(assets + QStringLiteral("/app/") + name, dir->file(name))) << t;
    }
    c().exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,j_jhrq,j_yfje,j_sfje,j_yhje,a_name,j_status) "
                            "values ('CJ240305001','','2024-03-05',10,10,0,'张三',1)"));
    c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_dj,jh_zje) values ('CJ240305001','G1',1,10,10)"));
    int asked = 0;
    // Stands in for the user and counts how often the chooser appears. It always picks the second
    // format, so a changed cgjhReport proves that the choice was taken.
    dialogs->onModal(QStringLiteral("TF_PrinSele"), [&](ui::Form* f) {
        ++asked;
        auto* d = static_cast<TF_PrinSele*>(f);
        d->rPrin2->click();
        d->btnOKClick();
    });
    // Taken once, before the settings below are changed. The checks hold only if loading reads
    // csCs011 and cgjhReport at the time of the call, not when the row was made.
    const DocumentPreview row = purchaseReceiptPreview();
    const QString chooserSetting = csCs011;
    cgjhReport = QStringLiteral("cgjh.fr3");
    csCs011 = QStringLiteral("1");
    report::Report saved;
    // The last argument asks for the saved document's variables. The chooser must run before the
    // template is loaded, so that the format picked there is the one used.
    ASSERT_TRUE(loadDocumentPrint(saved, row, QStringLiteral("CJ240305001"), true));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(cgjhReport, QStringLiteral("cgjh2.fr3"));
    EXPECT_EQ(saved.variable(QStringLiteral("aName")), QStringLiteral("张三"));
    // A successful load leaves the print data open for the report to read, and closing it is the
    // caller's job. The test does so after each load, so the final check on a closed query means
    // something.
    EXPECT_TRUE(F_DataModule->Q_GoodsPrin.isOpen());
    F_DataModule->Q_GoodsPrin.close();

    csCs011 = QStringLiteral("0");
    report::Report onScreen;
    ASSERT_TRUE(loadDocumentPrint(onScreen, row, QStringLiteral("CJ240305001"), false));
    // Still one: with csCs011 at "0" the chooser is skipped and the stored template is used as it
    // is.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(onScreen.hasVariable(QStringLiteral("aName")));
    F_DataModule->Q_GoodsPrin.close();

    report::Report missing;
    // Variables are asked for here too, yet none may be set once the template has failed to load.
    // The user is told which file it was.
    EXPECT_FALSE(loadDocumentPrint(missing, previewRow(QStringLiteral("CJ"), QStringLiteral("cgjh9.fr3"), QStringLiteral("CJ"),
                                                       QStringLiteral("cgjh")),
                                   QStringLiteral("CJ240305001"), true));
    EXPECT_FALSE(missing.hasVariable(QStringLiteral("aName")));
    EXPECT_FALSE(F_DataModule->Q_GoodsPrin.isOpen());
    EXPECT_TRUE(dialogs->lastText().contains(QStringLiteral("cgjh9.fr3"))) << dialogs->lastText().toStdString();
    // Both settings are globals, so they are put back to keep this test from affecting later ones.
    cgjhReport.clear();
    csCs011 = chooserSetting;
}

}  // namespace
