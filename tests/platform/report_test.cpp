// The report engine: template files, variables as values, data bands with sums and groups,
// pagination, the exports and the default templates, the preview and the designer played by
// scripts.

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/excel/workbookreader.h"
#include "platform/report/barcode.h"
#include "platform/report/designer.h"
#include "platform/report/preview.h"
#include "support/skincolours.h"
#include "platform/report/report.h"
#include "platform/report/textlayout.h"
#include "platform/ui/dialogs.h"
#include "support/diskfaults.h"
#include "support/fixtures.h"
#include "platform/win/filewrite.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QDir>
#include <QLabel>
#include <QTreeWidget>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTableWidget>
#include <QLineEdit>
#include <QMouseEvent>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>

using namespace jxc;
using namespace jxc::report;

namespace {

// The name under which the query is bound with setDataset. The data bands carry it in their
// dataset field and the expressions spell it out, as in [frxDBDataset1."g_name"], so the three
// must agree for a row's value to be found.
const QString kDs = QStringLiteral("frxDBDataset1");

// Builds a text box 6 mm high whose top is left at its default. Tests that need another height, a
// frame, a line cap or shrinking change the returned object before they hand it to makeBand.
// TextsBesideAWrappedTextStandLevelWithItsFirstLine counts on the 6 mm, so a change here moves its
// expected numbers.
ReportObject textObject(double left, double width, const QString& text, const QString& format = {})
{
    ReportObject o;
    o.left = left;
    o.width = width;
    o.height = 6;
    o.text = text;
    o.format = format;
    return o;
}

// The objects are taken by value and moved into the band, so the band owns copies: a later change
// to the caller's object no longer reaches it. Conditions, columns and late objects are set on the
// returned band or through bands.back(). The dataset stays empty for bands that do not repeat over
// rows.
Band makeBand(BandType type, double height, std::vector<ReportObject> objects, const QString& dataset = {})
{
    Band b;
    b.type = type;
    b.height = height;
    b.dataset = dataset;
    b.objects = std::move(objects);
    return b;
}

// Lines of a document in a real database: name, quantity, price, amount, class.
class ReportTest : public ::testing::Test {
protected:
    // Creates a real database file in the test's own folder and ties the query to it. Tests that
    // need rows with sums or groups fill the table through addLines; the others hand rows straight
    // to q.setRows and leave the table empty.
    void SetUp() override
    {
        const QString path = dir.path() + QStringLiteral("/t.mdb");
        db::Connection::createDatabase(path);
        conn.open(path);
        conn.exec(QStringLiteral("create table lines (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT, g_name TEXT, "
                                 "gc_name TEXT, jh_sl REAL, jh_dj REAL, jh_zje REAL)"));
        q.setConnection(&conn);
    }
    // Inserts n rows in one transaction and then opens the query on them, so the rows are
    // committed before they are read. The first n / 2 rows get the class 五金 and the rest 电器; the
    // division is whole, so three rows split into one and two.
    void addLines(int n)
    {
        db::Transaction t(conn);
        for (int i = 0; i < n; ++i) {
            // Quantities run 1, 2, 3, 1, ... and prices 2.5, 3.5, 4.5, 5.5, ..., which makes the
            // first four amounts 2.5, 7, 13.5 and 5.5. The sums expected in the tests below are
            // built on these numbers.
            const double qty = 1 + i % 3, price = 2.5 + i;
            conn.exec(QStringLiteral("insert into lines (gl_djh,g_name,gc_name,jh_sl,jh_dj,jh_zje) values (?,?,?,?,?,?)"),
                      {QStringLiteral("CJ240305001"), QStringLiteral("螺丝%1号").arg(i + 1),
                       i < n / 2 ? QStringLiteral("五金") : QStringLiteral("电器"), qty, price, qty * price});
        }
        t.commit();
        // Ordering by id keeps the rows of one class together and the printed order equal to the
        // insertion order; the group test and the page sums both depend on it.
        q.open(QStringLiteral("select * from lines order by id"));
    }
    // Every text of the prepared report, page by page, line by line, cells joined with "|".
    QStringList lines() const
    {
        QStringList out;
        for (const auto& row : rep.textRows()) {
            // An empty cell still adds its separator, so a blank row of two cells reads "|" and
            // can be told from a row that was not printed at all.
            out << QStringList(row.begin(), row.end()).join(QLatin1Char('|'));
        }
        return out;
    }

    // Members are destroyed in reverse order, so the report, the query and the connection are gone
    // before this folder and the database file in it are removed. Moving it below conn would
    // delete the file under an open connection.
    QTemporaryDir dir;
    db::Connection conn;
    db::Query q;
    Report rep;
};

// Fills a template with the five object kinds used here and with values away from the usual ones,
// then compares the whole loaded template with the one written. An attribute that the writer or
// the reader forgets shows up as an inequality, so a new attribute should get a value here as
// well.
TEST_F(ReportTest, TemplateSurvivesSaveAndLoad)
{
    Template t;
    t.title = QStringLiteral("采购进货单");
    t.page.width = 241;
    t.page.height = 140;
    t.page.landscape = true;
    t.page.marginLeft = 5;
    // The text holds <, >, & and quotation marks on purpose: they have a meaning in XML and must
    // come back unchanged from the file.
    auto title = textObject(0, 100, QStringLiteral("[comName]<采购>&\"单\""));
    title.bold = true;
    title.fontSize = 16;
    title.align = QStringLiteral("center");
    title.frame = QStringLiteral("LB");
    ReportObject ln;
    ln.kind = ObjectKind::Line;
    ln.height = 0;
    ln.lineWidth = 0.5;
    ReportObject code;
    code.kind = ObjectKind::Barcode;
    code.barcodeType = QStringLiteral("EAN13");
    code.showText = false;
    code.text = QStringLiteral("[frxDBDataset1.\"g_sptm\"]");
    ReportObject pic;
    pic.kind = ObjectKind::Picture;
    pic.text = QStringLiteral("picture/[frxDBDataset1.\"g_sn\"].jpg");
    ReportObject box;
    box.kind = ObjectKind::Rect;
    t.bands.push_back(makeBand(BandType::ReportTitle, 20, {title, ln}));
    t.bands.push_back(makeBand(BandType::GroupHeader, 6, {box}));
    // The condition is set through back() because makeBand has no parameter for it; it must follow
    // the push_back of the group header directly, before another band becomes the last one.
    t.bands.back().condition = QStringLiteral("[frxDBDataset1.\"gc_name\"]");
    auto note = textObject(30, 20, QStringLiteral("[frxDBDataset1.\"t_ph\"]"));
    note.maxLines = 2;
    t.bands.push_back(makeBand(BandType::MasterData, 6, {textObject(0, 30, QStringLiteral("[frxDBDataset1.\"jh_zje\"]"), QStringLiteral("#,0.00")), note, code, pic}, kDs));
    t.bands.push_back(makeBand(BandType::PageFooter, 8, {textObject(0, 30, QStringLiteral("第[Page#]页 共[TotalPages#]页"))}));

    rep.setTemplate(t);
    // Nothing in this test creates the report folder, so saving has to create it on the way to the
    // file.
    const QString path = dir.path() + QStringLiteral("/report/x.fr3");
    rep.saveToFile(path);
    Report again;
    ASSERT_TRUE(again.loadFromFile(path));
    EXPECT_EQ(again.templ(), t);
    // Saving what was loaded writes the same file.
    const QString path2 = dir.path() + QStringLiteral("/report/y.fr3");
    again.saveToFile(path2);
    QFile a(path), b(path2);
    // Both files must really open: two failed opens would read as two empty arrays and the
    // comparison below would pass without having compared anything.
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

// The report first gets a template with a band in it, so the test can tell that loading a file
// that does not exist empties the template instead of keeping the previous one. The load answers
// false without throwing, and preparing still yields one page, without items.
TEST_F(ReportTest, MissingTemplateGivesAnEmptyReport)
{
    rep.setTemplate(Template::fromXml(QStringLiteral("<report><band type=\"Summary\" height=\"5\"><text>x</text></band></report>")));
    EXPECT_FALSE(rep.loadFromFile(dir.path() + QStringLiteral("/report/none.fr3")));
    EXPECT_TRUE(rep.templ().isEmpty());
    rep.prepareReport();
    ASSERT_EQ(rep.pageCount(), 1);
    EXPECT_TRUE(rep.prepared().pages[0].items.empty());
}

// The text is well-formed XML and wrong only in the band's type. An unknown type ends in a
// DbError, unlike a file that does not exist, which merely gives false.
TEST_F(ReportTest, DamagedTemplateIsRefused)
{
    const QString path = dir.path() + QStringLiteral("/bad.fr3");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<report><band type=\"Nonsense\"/></report>");
    // Closing flushes the written text to the disk before the report reads the same path through
    // its own file handle.
    f.close();
    EXPECT_THROW(rep.loadFromFile(path), db::DbError);
}

// A variable holds a value: whatever it looks like, it prints as written.
class VariableValueTest : public ReportTest, public ::testing::WithParamInterface<const char*> {};

// The value is put into the text once and not evaluated again. To make a second evaluation
// visible, the names the values mention do exist: two rows are bound for the field and the sum,
// and x is a variable with a text of its own.
TEST_P(VariableValueTest, PrintsLiterally)
{
    addLines(2);
    const QString value = QString::fromUtf8(GetParam());
    Template t;
    t.bands.push_back(makeBand(BandType::ReportTitle, 10, {textObject(0, 150, QStringLiteral("名称：[comName]"))}));
    rep.setTemplate(t);
    rep.setDataset(kDs, &q);
    rep.setVariable(QStringLiteral("comName"), value);
    // For the value "[x]" a second round of evaluation would print this text instead of the three
    // characters [x].
    rep.setVariable(QStringLiteral("x"), QStringLiteral("不应出现"));
    rep.prepareReport();
    EXPECT_EQ(lines(), QStringList{QStringLiteral("名称：") + value});
}

// The values copy the forms an expression can take: a variable, a string concatenation, a system
// value, a field, an aggregate, and plain quotation marks.
INSTANTIATE_TEST_SUITE_P(Values, VariableValueTest,
                         ::testing::Values("[x]", "'东风'+'公司'", "[Page#]", "[frxDBDataset1.\"g_name\"]",
                                           "[SUM(frxDBDataset1.\"jh_zje\")]", "O'Brien \"五金\"", ""));

// The variable is set as ComName, read as comname and looked for as comName after the clearing, so
// both the lookup and the existence check are met with a spelling other than the stored one.
TEST_F(ReportTest, VariablesClearAndCompareWithoutCase)
{
    rep.setVariable(QStringLiteral("ComName"), QStringLiteral("甲"));
    EXPECT_EQ(rep.variable(QStringLiteral("comname")), QStringLiteral("甲"));
    rep.clearVariables();
    EXPECT_FALSE(rep.hasVariable(QStringLiteral("comName")));
}

// Checks the order of the bands, the formats and the aggregates on three rows, then repeats the
// run with two filters at work. The sums must follow the rows that are printed, not those that the
// query has loaded.
TEST_F(ReportTest, DataBandPrintsEachRowAndTheSum)
{
    addLines(3);  // amounts 2.5, 7, 13.5
    Template t;
    t.bands.push_back(makeBand(BandType::ColumnHeader, 6, {textObject(0, 40, QStringLiteral("商品")), textObject(40, 30, QStringLiteral("金额"))}));
    t.bands.push_back(makeBand(BandType::MasterData, 6,
                               {textObject(0, 40, QStringLiteral("[frxDBDataset1.\"g_name\"]")),
                                textObject(40, 30, QStringLiteral("[frxDBDataset1.\"jh_zje\"]"), QStringLiteral("#,0.00"))},
                               kDs));
    // COUNT takes the dataset's name and SUM a field of it. Over the three rows they give 3 and
    // 2.5 + 7 + 13.5 = 23, which the format writes as ￥23.00.
    t.bands.push_back(makeBand(BandType::Summary, 6,
                               {textObject(0, 40, QStringLiteral("合计[COUNT(frxDBDataset1)]行")),
                                textObject(40, 30, QStringLiteral("[SUM(frxDBDataset1.\"jh_zje\")]"), QStringLiteral("￥,0.00"))}));
    rep.setTemplate(t);
    rep.setDataset(kDs, &q);
    rep.prepareReport();
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("商品|金额"), QStringLiteral("螺丝1号|2.50"), QStringLiteral("螺丝2号|7.00"),
                                    QStringLiteral("螺丝3号|13.50"), QStringLiteral("合计3行|￥23.00")}));

    // The query's own filter decides which rows print, and a binding filter narrows them further.
    q.setFilter([](const db::Query& query, int raw) { return query.rawValue(raw, query.fieldIndex(QStringLiteral("jh_zje"))).toDouble() > 5; });
    // Binding the same name again replaces the earlier binding. The query's filter keeps the
    // amounts above 5, so 7 (quantity 2) and 13.5 (quantity 3) remain; this filter asks for a
    // quantity below 3 and drops the second, which leaves one row and the sum 7.00.
    rep.setDataset(kDs, &q, [](const db::Query& query, int row) { return query.value(row, query.fieldIndex(QStringLiteral("jh_sl"))).toDouble() < 3; });
    rep.prepareReport();
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("商品|金额"), QStringLiteral("螺丝2号|7.00"), QStringLiteral("合计1行|￥7.00")}));
}

TEST_F(ReportTest, BlankRowsPrintEmptyAndDoNotCount)
{
    // The padded print data: rows of the left join without a line.
    q.setRows({QStringLiteral("g_name"), QStringLiteral("jh_zje")},
              {{QStringLiteral("螺丝"), 12.0}, {QVariant(), QVariant()}});
    // The second row holds null values. They print as empty cells even under the number format, so
    // there is no 0.00 in the expected lines, and the sum stays at 12.00.
    Template t;
    t.bands.push_back(makeBand(BandType::MasterData, 6,
                               {textObject(0, 40, QStringLiteral("[frxDBDataset1.\"g_name\"]")),
                                textObject(40, 30, QStringLiteral("[frxDBDataset1.\"jh_zje\"]"), QStringLiteral("#,0.00"))},
                               kDs));
    t.bands.push_back(makeBand(BandType::Summary, 6, {textObject(40, 30, QStringLiteral("[SUM(frxDBDataset1.\"jh_zje\")]"), QStringLiteral("#,0.00"))}));
    rep.setTemplate(t);
    rep.setDataset(kDs, &q);
    rep.prepareReport();
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("螺丝|12.00"), QStringLiteral("|"), QStringLiteral("12.00")}));
}

// Ten labels in four columns on a 190 mm wide printable area (gap 2 mm: columns 46 mm wide,
// 48 mm apart) lie in three rows, across then down; the summary starts below the last row, and
// rows that do not fit move whole to the next page. The columns survive a save and load.
TEST_F(ReportTest, MultiColumnBandFillsAcrossThenDown)
{
    std::vector<std::vector<QVariant>> rows;
    for (int i = 1; i <= 10; ++i) rows.push_back({QStringLiteral("L%1").arg(i)});
    q.setRows({QStringLiteral("g_name")}, std::move(rows));
    Template t;
    Band labels = makeBand(BandType::MasterData, 30, {textObject(1, 40, QStringLiteral("[frxDBDataset1.\"g_name\"]"))}, kDs);
    labels.columns = 4;
    labels.columnGap = 2;
    t.bands.push_back(labels);
    t.bands.push_back(makeBand(BandType::Summary, 6, {textObject(0, 40, QStringLiteral("共[COUNT(frxDBDataset1)]张"))}));
    // The template goes through its XML form before it is used, so the layout below runs on the
    // columns and the gap as they were read back, not as they were set.
    t = Template::fromXml(t.toXml());
    ASSERT_EQ(t.bands.front().columns, 4);
    EXPECT_DOUBLE_EQ(t.bands.front().columnGap, 2);
    rep.setTemplate(t);
    rep.setDataset(kDs, &q);
    rep.prepareReport();
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("L1|L2|L3|L4"), QStringLiteral("L5|L6|L7|L8"), QStringLiteral("L9|L10"),
                                    QStringLiteral("共10张")}));
    // Positions are looked up by text, which works because no two printed texts are equal here; a
    // repeated text would overwrite the earlier position.
    std::map<QString, QPointF> at;
    for (const auto& it : rep.prepared().pages.front().items) at[it.text] = it.rect.topLeft();
    EXPECT_DOUBLE_EQ(at[QStringLiteral("L2")].x() - at[QStringLiteral("L1")].x(), 48);
    // The margin is 10, the object stands 1 mm inside its column, and the fourth column starts
    // three steps of 48 mm to the right: 10 + 1 + 144 = 155 mm.
    EXPECT_DOUBLE_EQ(at[QStringLiteral("L4")].x(), 10 + 1 + 3 * 48);
    EXPECT_DOUBLE_EQ(at[QStringLiteral("L5")].y() - at[QStringLiteral("L1")].y(), 30);
    EXPECT_DOUBLE_EQ(at[QStringLiteral("L5")].x(), at[QStringLiteral("L1")].x());
    // The last row holds two labels of four, yet it takes its full 30 mm: the summary starts one
    // whole row height below L9.
    EXPECT_DOUBLE_EQ(at[QStringLiteral("共10张")].y(), at[QStringLiteral("L9")].y() + 30);

    // 277 mm of page body hold nine rows of 30 mm: the tenth row (labels 37..40) starts page 2.
    rows.clear();
    // The vector was moved into the query above, so it was cleared before this refill. The report
    // holds a pointer to the query, which is why the new rows show at the next prepareReport
    // without another setDataset.
    for (int i = 1; i <= 40; ++i) rows.push_back({QStringLiteral("L%1").arg(i)});
    q.setRows({QStringLiteral("g_name")}, std::move(rows));
    rep.prepareReport();
    ASSERT_EQ(rep.pageCount(), 2);
    QStringList second;
    for (const auto& it : rep.prepared().pages[1].items) second << it.text;
    EXPECT_EQ(second, (QStringList{QStringLiteral("L37"), QStringLiteral("L38"), QStringLiteral("L39"), QStringLiteral("L40"),
                                   QStringLiteral("共40张")}));
}

// Follows 14 rows over three pages and checks what belongs to the page and not to the report: the
// repeated header, the page number, the page's own sum and the fixed place of the footer.
TEST_F(ReportTest, PagesBreakWithHeadersFootersAndPageSums)
{
    // Page 100 mm high, margins 10: a 10 mm header from 10 to 20, the footer's 10 mm above the
    // bottom margin, so rows of 10 mm fit from 20 to 80: six a page. 14 rows: 6, 6, 2.
    addLines(14);
    Template t;
    t.page.height = 100;
    t.bands.push_back(makeBand(BandType::PageHeader, 10, {textObject(0, 60, QStringLiteral("页眉[frxDBDataset1.\"gl_djh\"]"))}));
    t.bands.push_back(makeBand(BandType::MasterData, 10, {textObject(0, 40, QStringLiteral("[frxDBDataset1.\"g_name\"]"))}, kDs));
    // The total of pages is known once the last page is laid out, yet the footer of page 1 must
    // already print it. The sum in a page footer starts afresh on each page: 1+2+3+1+2+3 = 12 for
    // six rows.
    t.bands.push_back(makeBand(BandType::PageFooter, 10,
                               {textObject(0, 40, QStringLiteral("第[Page#]页共[TotalPages#]页")),
                                textObject(40, 40, QStringLiteral("本页[SUM(frxDBDataset1.\"jh_sl\")]"))}));
    rep.setTemplate(t);
    rep.setDataset(kDs, &q);
    rep.prepareReport();
    ASSERT_EQ(rep.pageCount(), 3);
    const QStringList all = lines();
    // Quantities run 1,2,3,1,2,3,...: pages sum 12, 12 and 1+2.
    EXPECT_EQ(all.filter(QStringLiteral("页共")),
              (QStringList{QStringLiteral("第1页共3页|本页12"), QStringLiteral("第2页共3页|本页12"), QStringLiteral("第3页共3页|本页3")}));
    EXPECT_EQ(all.filter(QStringLiteral("页眉")).size(), 3);
    EXPECT_EQ(all.filter(QStringLiteral("螺丝")).size(), 14);
    // The footer stands at the bottom of the page, the last row above it.
    for (const auto& page : rep.prepared().pages) {
        for (const auto& it : page.items) {
            // The row texts are recognised by 螺丝 and the footer by its leading 第. With the page
            // 100 mm high, 10 mm of margin and 10 mm of footer, 80 mm is both the lowest edge a
            // row may reach and the top of the footer.
            if (it.text.contains(QStringLiteral("螺丝"))) {
                EXPECT_LE(it.rect.bottom(), 80.0 + 1e-9);
            }
            if (it.text.startsWith(QStringLiteral("第"))) {
                EXPECT_DOUBLE_EQ(it.rect.top(), 80.0);
            }
        }
    }
}

// The drawn items of a text, by its start.
std::vector<const PageItem*> itemsStartingWith(const PreparedReport& r, const QString& start)
{
    // The pointers lead into the prepared report that was passed in, so they must not be used
    // after it is prepared again or destroyed. Items come in page order, then in the order they
    // lie on the page, and the match is by prefix: a start shared by two texts gives both.
    std::vector<const PageItem*> out;
    for (const auto& page : r.pages) {
        for (const auto& it : page.items) {
            if (it.kind == PageItem::Kind::Text && it.text.startsWith(start)) {
                out.push_back(&it);
            }
        }
    }
    return out;
}

// Puts two ways of dealing with long texts into one row: the name wraps and makes its row taller,
// the size text keeps to one line and gets a smaller font. Then it refits the printed texts to see
// that their boxes hold them.
TEST_F(ReportTest, TextsStretchTheirRowOrShrinkAndNeverClip)
{
    const QString longName = QStringLiteral("加厚型不锈钢十字沉头自攻螺丝钉带垫片防锈处理工业级五金配件套装组合装四十字");
    q.setRows({QStringLiteral("g_name"), QStringLiteral("gg_name"), QStringLiteral("jh_zje")},
              {{QStringLiteral("短名"), QStringLiteral("M6"), 1.0},
               {longName, QStringLiteral("18mm×10m加长型"), 2.0},
               {QStringLiteral("短名2"), QStringLiteral("M8"), 3.0},
               {QStringLiteral("短名3"), QStringLiteral("18mm×10m"), 4.0}});
    ReportObject name = textObject(0, 40, QStringLiteral("[frxDBDataset1.\"g_name\"]"));
    ReportObject spec = textObject(40, 22, QStringLiteral("[frxDBDataset1.\"gg_name\"]"));
    spec.shrink = true;
    ReportObject amount = textObject(62, 20, QStringLiteral("[frxDBDataset1.\"jh_zje\"]"));
    // The loop goes over pointers so that it changes the three objects themselves, and it has to
    // run before makeBand copies them into the band.
    for (ReportObject* o : {&name, &spec, &amount}) {
        o->height = 7;
        o->frame = QStringLiteral("LTRB");
    }
    Template t;
    t.bands.push_back(makeBand(BandType::MasterData, 7, {name, spec, amount}, kDs));
    t.bands.push_back(makeBand(BandType::Summary, 6, {textObject(0, 40, QStringLiteral("合计"))}));
    rep.setTemplate(t);
    rep.setDataset(kDs, &q);
    rep.prepareReport();
    const auto longItem = itemsStartingWith(rep.prepared(), QStringLiteral("加厚"));
    ASSERT_EQ(longItem.size(), 1u);
    // The name breaks into lines that hold every character, and its row grows as one.
    EXPECT_GE(longItem[0]->lines.size(), 2);
    // Joining the lines without a separator must give back the whole name, so wrapping may neither
    // drop a character nor add a hyphen.
    EXPECT_EQ(longItem[0]->lines.join(QString()), longName);
    const double rowHeight = longItem[0]->rect.height();
    EXPECT_GT(rowHeight, 7.0);
    const auto specItem = itemsStartingWith(rep.prepared(), QStringLiteral("18mm×10m加"));
    ASSERT_EQ(specItem.size(), 1u);
    // The neighbouring cell takes the height of the grown row and keeps its top, so the frames of
    // one row meet in straight lines.
    EXPECT_DOUBLE_EQ(specItem[0]->rect.height(), rowHeight);
    EXPECT_DOUBLE_EQ(specItem[0]->rect.top(), longItem[0]->rect.top());
    // The goods size text (规格) shrinks to one line instead.
    EXPECT_EQ(specItem[0]->lines, QStringList{QStringLiteral("18mm×10m加长型")});
    EXPECT_LT(specItem[0]->fontSize, 10.0);
    // The rest of its column prints in one size on every row, the short texts too: the size the
    // widest of them needs. The far longer one does not pull the column below three quarters.
    const auto column = itemsStartingWith(rep.prepared(), QStringLiteral("M6"));
    ASSERT_EQ(column.size(), 1u);
    // M6 would fit at the full 10 pt; it is smaller because its column shares the size that
    // 18mm×10m needs. The lower bound of 7.5 pt is three quarters of 10.
    EXPECT_LT(column[0]->fontSize, 10.0);
    EXPECT_GE(column[0]->fontSize, 7.5);
    EXPECT_LT(specItem[0]->fontSize, column[0]->fontSize);
    for (const char* other : {"M8", "18mm×10m"}) {
        const auto item = itemsStartingWith(rep.prepared(), QString::fromUtf8(other));
        ASSERT_GE(item.size(), 1u) << other;
        // The prefix 18mm×10m also finds the longer text of the second row, which has its own
        // smaller size. The short one comes later in the rows, so the last match is the one to
        // compare.
        EXPECT_EQ(item.back()->fontSize, column[0]->fontSize) << other;
        EXPECT_EQ(item.back()->lines.size(), 1) << other;
    }
    // The next row starts below the grown one, the summary below that.
    const auto next = itemsStartingWith(rep.prepared(), QStringLiteral("短名2"));
    ASSERT_EQ(next.size(), 1u);
    EXPECT_DOUBLE_EQ(next[0]->rect.top(), longItem[0]->rect.bottom());
    // Every text fits the box it is drawn in, a padding's width to spare.
    for (const auto& page : rep.prepared().pages) {
        for (const auto& it : page.items) {
            if (it.kind != PageItem::Kind::Text || it.text.isEmpty()) continue;
            // Measures the text again with the font that was chosen and with the box width less
            // the padding on both sides. The same lines must come out and their height must fit
            // the box; otherwise the drawing would differ from the layout.
            const FittedText fit = fitText(textFont(it.fontFamily, it.fontSize, it.bold, it.italic), it.text,
                                           it.rect.width() - 2 * kTextPadding);
            EXPECT_LE(fit.height, it.rect.height() + 1e-6) << it.text.toStdString();
            EXPECT_EQ(fit.lines, it.lines) << it.text.toStdString();
        }
    }
}

// The first pixel row, from the top, where anything dark is drawn between two x positions (mm);
// -1 when nothing is.
int firstInkRow(const QImage& img, double fromMm, double toMm, double dpi)
{
    // Converts millimetres to pixels: at 200 dpi one millimetre is about 7.87 pixels, so 60 mm
    // starts at column 472. The range is clamped to the image, and the rows are searched from the
    // top, so the first dark pixel found lies in the highest inked row.
    const double k = dpi / 25.4;
    const int x0 = std::max(0, int(fromMm * k)), x1 = std::min(img.width(), int(toMm * k));
    for (int y = 0; y < img.height(); ++y) {
        for (int x = x0; x < x1; ++x) {
            if (qGray(img.pixel(x, y)) < 128) {
                return y;
            }
        }
    }
    return -1;
}

TEST_F(ReportTest, TextsBesideAWrappedTextStandLevelWithItsFirstLine)
{
    // A header row of a document: phone, a long address that wraps to three lines, the date.
    Template t;
    // With the left and top margins at zero, an object's position in the template is also its
    // position on the page image, and the ranges given to firstInkRow can be read off the objects.
    t.page.marginLeft = 0;
    t.page.marginTop = 0;
    auto phone = textObject(0, 50, QStringLiteral("电话：13805741234"));
    auto address = textObject(60, 40, QStringLiteral("地址：浙江省宁波市鄞州区姜山镇工业园区科技路一千二百三十四号"));
    auto date = textObject(110, 50, QStringLiteral("日期：2024-03-05"));
    for (ReportObject* o : {&phone, &address, &date}) o->top = 2;
    t.bands.push_back(makeBand(BandType::PageHeader, 10, {phone, address, date}));
    rep.setTemplate(t);
    rep.prepareReport();
    const auto wrapped = itemsStartingWith(rep.prepared(), QStringLiteral("地址"));
    ASSERT_EQ(wrapped.size(), 1u);
    ASSERT_GE(wrapped[0]->lines.size(), 3);
    constexpr double dpi = 200;
    const QImage img = pageImage(rep.prepared(), 0, dpi);
    const int addressTop = firstInkRow(img, 60, 100, dpi);
    ASSERT_GE(addressTop, 0);
    // The two ranges are the boxes of the phone and the date, left and right of the address at 60
    // to 100 mm. They do not overlap the address, so ink found in them belongs to the neighbour
    // alone.
    for (const auto& [from, to] : {std::pair{0.0, 50.0}, std::pair{110.0, 160.0}}) {
        const int top = firstInkRow(img, from, to, dpi);
        ASSERT_GE(top, 0);
        // Level within a quarter millimetre, where centring beside three lines puts them a line lower.
        EXPECT_LE(std::abs(top - addressTop), 2) << "text at " << from << " mm";
    }
    // The band still grows to hold the address, and the texts keep the boxes they need.
    EXPECT_GT(wrapped[0]->rect.height(), 6.0);
    for (const char* start : {"电话", "日期"}) {
        const auto item = itemsStartingWith(rep.prepared(), QString::fromUtf8(start));
        ASSERT_EQ(item.size(), 1u);
        // The neighbours stay at 6 mm although the band grows, unlike the framed cells in the test
        // above, which take the height of their whole row.
        EXPECT_DOUBLE_EQ(item[0]->rect.height(), 6.0) << start;
    }
}

// Line notes in a 20 mm column capped at two lines: the notes of one document and how their
// column prints. The cap shrinks them to one size for the column, three quarters of their own at
// least; a note that needs less shrinks further on its own, and what even the least size cannot
// hold in two lines is cut with an ellipsis.
struct NoteCase {
    // The name becomes the end of the test's name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    std::vector<const char*> notes;
    double column;  // the size the notes print in; 0: below their own 10 pt, from 7.5 pt up
    double longest; // the size of the longest note; 0: the column's; -1: below it, above 5 pt
    bool cut;       // the longest note is cut
};

// GoogleTest finds this function by the type of its argument and uses it to print the parameter.
// It has to stay in the namespace of NoteCase; without it the parameter would be shown as raw
// bytes.
void PrintTo(const NoteCase& c, std::ostream* os)
{
    *os << c.name;
}

class LineNoteTest : public ReportTest, public ::testing::WithParamInterface<NoteCase> {};

// Prints the notes as a framed column beside the names, then takes the column's font size from a
// note that is not the longest and checks each note against it: the size, the number of lines, the
// row height, and whether the text is whole or cut as the case says.
TEST_P(LineNoteTest, KeepsToTwoLinesInOneSize)
{
    const NoteCase& c = GetParam();
    std::vector<std::vector<QVariant>> rows;
    for (const char* n : c.notes) {
        rows.push_back({QStringLiteral("螺丝"), QString::fromUtf8(n)});
    }
    q.setRows({QStringLiteral("g_name"), QStringLiteral("t_ph")}, std::move(rows));
    ReportObject name = textObject(0, 40, QStringLiteral("[frxDBDataset1.\"g_name\"]"));
    ReportObject note = textObject(40, 20, QStringLiteral("[frxDBDataset1.\"t_ph\"]"));
    note.maxLines = 2;
    for (ReportObject* o : {&name, &note}) {
        o->height = 7;
        o->frame = QStringLiteral("LTRB");
    }
    Template t;
    t.bands.push_back(makeBand(BandType::MasterData, 7, {name, note}, kDs));
    rep.setTemplate(t);
    rep.setDataset(kDs, &q);
    rep.prepareReport();

    std::vector<const PageItem*> items;
    for (const auto& it : rep.prepared().pages.at(0).items) {
        // The left margin of 10 mm puts the names at 10 and the notes at 50, so the limit of 40
        // picks the notes. An empty note yields an item too; that keeps the items parallel to the
        // notes, which the size check below makes sure of.
        if (it.kind == PageItem::Kind::Text && it.rect.left() > 40) items.push_back(&it);
    }
    ASSERT_EQ(items.size(), c.notes.size());
    size_t longest = 0;
    for (size_t i = 1; i < c.notes.size(); ++i) {
        // Lengths are compared in bytes. The notes consist of Chinese characters of three bytes
        // each in UTF-8, so the longest in bytes is also the longest in characters. Of two equally
        // long notes the first is kept.
        if (std::strlen(c.notes[i]) > std::strlen(c.notes[longest])) longest = i;
    }
    // The longest note may have shrunk on its own, so the column's size is read from another one:
    // the first note, or the second when the first is the longest. A case therefore needs at least
    // two notes.
    const double column = items[longest == 0 ? 1 : 0]->fontSize;
    if (c.column > 0) {
        EXPECT_DOUBLE_EQ(column, c.column);
    } else {
        EXPECT_LT(column, 10.0);
        EXPECT_GE(column, 7.5);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const PageItem& it = *items[i];
        const QString written = QString::fromUtf8(c.notes[i]);
        if (written.isEmpty()) {
            EXPECT_TRUE(it.text.isEmpty());
            continue;
        }
        // A case with -1 gives no exact size for its longest note: it must be smaller than the
        // rest of the column but still above the least size of 5 pt, which is reserved for the
        // note that is cut.
        if (i == longest && c.longest < 0) {
            EXPECT_LT(it.fontSize, column) << c.notes[i];
            EXPECT_GT(it.fontSize, 5.0) << c.notes[i];
        } else {
            EXPECT_EQ(it.fontSize, i == longest && c.longest > 0 ? c.longest : column) << c.notes[i];
        }
        EXPECT_LE(it.lines.size(), 2) << c.notes[i];
        // The row is no taller than two lines of the note.
        const QFont font = textFont(it.fontFamily, it.fontSize, false, false);
        // The line break in the sample forces two lines whatever the width, so this is the height
        // of two lines in the note's own font plus the padding above and below. A row may reach
        // that or its designed 7 mm, whichever is more.
        const double twoLines = fitText(font, QStringLiteral("字\n字"), 18).height + 2 * kTextGrowPadding;
        EXPECT_LE(it.rect.height(), std::max(7.0, twoLines) + 1e-6) << c.notes[i];
        const QString shown = it.lines.join(QString());
        if (c.cut && i == longest) {
            ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            // Without the ellipsis the shown text must be the beginning of the note: the cut takes
            // characters from the end and leaves the rest as written.
            EXPECT_TRUE(written.startsWith(shown.chopped(1))) << shown.toStdString();
            EXPECT_GT(shown.size(), 10);
        } else {
            EXPECT_EQ(shown, written);
        }
    }
}

// The four cases climb in length: notes that fit at 10 pt, a column that shrinks as a whole, one
// note that must go below the column's 7.5 pt, and one that even 5 pt cannot hold. The second ends
// with an empty note, which must print nothing and still keep its place among the items.
INSTANTIATE_TEST_SUITE_P(
    Notes, LineNoteTest,
    ::testing::Values(NoteCase{"Short", {"急用", "月底前结清"}, 10.0, 0, false},
                      NoteCase{"ShrinksToTwoLines", {"急用", "送货前请电话联系王师傅", ""}, 0, 0, false},
                      NoteCase{"OneLongerShrinksOnItsOwn", {"急用", "送货时请电话联系仓库王师傅", "月底前结清"}, 7.5, -1, false},
                      NoteCase{"CutAtTheLeastSize", {"急用", "送货时请先电话联系仓库王师傅并从东门进入卸货区域签收后把回单带回财务室核对", "月底前结清"}, 7.5, 5.0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportTest, ContinuationPagesRepeatTheColumnHeaderAndTotalsKeepALine)
{
    // Page 100 mm high, margins 10, footer 10: 70 mm for a 10 mm column header and 10 mm rows.
    // Six rows fill page 1; with a 10 mm summary the sixth goes over with it.
    q.setRows({QStringLiteral("g_name")}, {});
    std::vector<std::vector<QVariant>> rows;
    for (int i = 0; i < 6; ++i) rows.push_back({QStringLiteral("行%1").arg(i + 1)});
    rows.insert(rows.begin(), {QVariant()});  // a padding row first, as the padded print ordered by code has
    q.setRows({QStringLiteral("g_name")}, std::move(rows));
    Template t;
    // The room for rows on a page is 100 - 20 - 10 (footer) - 10 (column header) = 60 mm. The
    // padding row and 行1 to 行5 fill page 1; 行6 opens page 2 under a repeated column header and is
    // followed by the total.
    t.page.height = 100;
    t.bands.push_back(makeBand(BandType::ColumnHeader, 10, {textObject(0, 40, QStringLiteral("商品名称"))}));
    t.bands.push_back(makeBand(BandType::MasterData, 10,
                               {textObject(0, 10, QStringLiteral("[Line#]")), textObject(10, 40, QStringLiteral("[frxDBDataset1.\"g_name\"]"))},
                               kDs));
    ReportObject blanked = textObject(60, 30, QStringLiteral("[frxDBDataset1.\"g_name\"]"));
    // The object prints its text except where this condition holds. It is the third cell of the
    // row, so the row of 行3 reads "3|行3|" while its neighbours show the name twice.
    blanked.blankIf = QStringLiteral("[frxDBDataset1.\"g_name\"] = 行3");
    t.bands.back().objects.push_back(blanked);
    t.bands.push_back(makeBand(BandType::Summary, 10, {textObject(0, 40, QStringLiteral("合计[COUNT(frxDBDataset1)]"))}));
    t.bands.push_back(makeBand(BandType::PageFooter, 10, {textObject(0, 40, QStringLiteral("第[Page#]页"))}));
    rep.setTemplate(t);
    rep.setDataset(kDs, &q);
    rep.prepareReport();
    ASSERT_EQ(rep.pageCount(), 2);
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("商品名称"), QStringLiteral("||"), QStringLiteral("1|行1|行1"),
                                    QStringLiteral("2|行2|行2"), QStringLiteral("3|行3|"), QStringLiteral("4|行4|行4"),
                                    QStringLiteral("5|行5|行5"), QStringLiteral("第1页"), QStringLiteral("商品名称"),
                                    QStringLiteral("6|行6|行6"), QStringLiteral("合计7"), QStringLiteral("第2页")}));
}

// Checks that a header opens and a footer closes each run of rows with the same class, and that
// the group's sum starts again at zero while the summary's sum runs on over both groups.
TEST_F(ReportTest, GroupsPrintHeadersFootersAndGroupSums)
{
    addLines(4);  // 五金: amounts 2.5, 7; 电器: 13.5, 5.5
    Template t;
    Band header = makeBand(BandType::GroupHeader, 6, {textObject(0, 40, QStringLiteral("类别：[frxDBDataset1.\"gc_name\"]"))});
    // The group changes when this value differs from that of the row before, so the rows have to
    // arrive sorted by class; addLines inserts them that way.
    header.condition = QStringLiteral("[frxDBDataset1.\"gc_name\"]");
    t.bands.push_back(header);
    t.bands.push_back(makeBand(BandType::MasterData, 6, {textObject(0, 40, QStringLiteral("[frxDBDataset1.\"g_name\"]"))}, kDs));
    t.bands.push_back(makeBand(BandType::GroupFooter, 6,
                               {textObject(0, 40, QStringLiteral("小计[SUM(frxDBDataset1.\"jh_zje\")]"), QStringLiteral("0.00"))}));
    t.bands.push_back(makeBand(BandType::Summary, 6, {textObject(0, 40, QStringLiteral("总计[SUM(frxDBDataset1.\"jh_zje\")]"))}));
    rep.setTemplate(t);
    rep.setDataset(kDs, &q);
    rep.prepareReport();
    // 2.5 + 7 = 9.50 and 13.5 + 5.5 = 19.00 carry the footer's format, which reaches the number
    // although words stand before it in the same text. The summary has no format and prints 28.5
    // as it is.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("类别：五金"), QStringLiteral("螺丝1号"), QStringLiteral("螺丝2号"), QStringLiteral("小计9.50"),
                                    QStringLiteral("类别：电器"), QStringLiteral("螺丝3号"), QStringLiteral("螺丝4号"), QStringLiteral("小计19.00"),
                                    QStringLiteral("总计28.5")}));
}

TEST_F(ReportTest, BarcodesDrawBarsAndRefusedDataPrintsAsText)
{
    std::vector<PageItem> items;
    // Twelve digits are given; the thirteenth of an EAN-13 is a check digit worked out from them.
    // Below the bars the first digit stands apart and the next six form the left half, which is
    // the 901234 looked for below.
    EXPECT_TRUE(renderBarcode(QStringLiteral("EAN13"), QStringLiteral("690123456789"), QRectF(0, 0, 40, 15), true, items));
    const auto bars = std::count_if(items.begin(), items.end(), [](const PageItem& i) { return i.kind == PageItem::Kind::FilledRect; });
    // An EAN-13 symbol has 30 bars, two for each of the twelve encoded digits and six in the
    // guards, so more than 20 shows that the whole symbol was drawn and not a fragment of it.
    EXPECT_GT(bars, 20);
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const PageItem& i) { return i.text.contains(QStringLiteral("901234")); }));
    for (const char* type : {"CODE128", "CODE39", "QR"}) {
        std::vector<PageItem> more;
        EXPECT_TRUE(renderBarcode(QString::fromLatin1(type), QStringLiteral("AB12"), QRectF(0, 0, 30, 30), false, more)) << type;
        EXPECT_FALSE(more.empty()) << type;
    }
    std::vector<PageItem> none;
    // Data the symbology cannot encode gives false and leaves the item list empty, so no
    // half-drawn symbol is left behind and the caller can print the data as text in its place.
    EXPECT_FALSE(renderBarcode(QStringLiteral("EAN13"), QStringLiteral("螺丝"), QRectF(0, 0, 40, 15), true, none));
    EXPECT_TRUE(none.empty());
}

// Runs pdftotext on the file and reads its standard output. The -layout option keeps texts of one
// printed line on one line. A program that does not start, or takes longer than 30 seconds, gives
// an empty string, which then fails the caller's checks for the texts.
QString pdfLayoutText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) {
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The print data of a purchase receipt, as the print query gives it.
void fillReceipt(db::Query& q, int lines)
{
    // The order of these names is the order of the values in each row below; a column added here
    // needs its value at the same place there.
    const QStringList cols{QStringLiteral("gl_djh"), QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("gg_name"),
                           QStringLiteral("color_name"), QStringLiteral("dw_name"), QStringLiteral("jh_sl"), QStringLiteral("jh_dj"),
                           QStringLiteral("jh_zje"), QStringLiteral("t_ph")};
    std::vector<std::vector<QVariant>> rows;
    for (int i = 0; i < lines; ++i) {
        // Quantity and price repeat after 7 and 11 rows, so neighbouring lines differ. The first
        // three lines give 10 × 12.5 = 125, 11 × 13.5 = 148.5 and 12 × 14.5 = 174, the 447.50 that
        // the PDF test looks for.
        const double qty = 10 + i % 7, price = 12.5 + (i % 11);
        // Only the first line has the name 不锈钢螺丝M6; the others are numbered by their index, so the
        // last of 30 lines is 六角螺母29号. Tests use these two names to find the first and the last
        // line.
        rows.push_back({QStringLiteral("CJ240305001"), QStringLiteral("1001%1").arg(i, 4, 10, QLatin1Char('0')),
                        i == 0 ? QStringLiteral("不锈钢螺丝M6") : QStringLiteral("六角螺母%1号").arg(i), QStringLiteral("M6×20"),
                        QStringLiteral("银色"), QStringLiteral("盒"), qty, price, qty * price, QString()});
    }
    q.setRows(cols, std::move(rows));
}

// Sets the values a receipt prints besides its lines. They are fixed and do not follow
// fillReceipt: the amount in words stays 1050 yuan whatever the lines add up to, so a test can
// tell a printed variable from a computed sum.
void setReceiptVariables(Report& r)
{
    const std::pair<const char*, const char*> vars[] = {
        {"gldjh", "CJ240305001"}, {"comName", "东方五金贸易有限公司"}, {"comTele", "021-64881234"}, {"comAddress", "上海市徐汇区漕溪北路88号"},
        {"ghsName", "宁波永固紧固件厂"},    {"ghsLxr", "王建国"},        {"ghsTele", "13805741234"},
        {"ghsAddress", "浙江省宁波市鄞州区工业园"}, {"jhDate", "2024-03-05"}, {"Note", "月底前结清"},
        {"aName", "张三"}, {"checker", "李四"}, {"chkrq", "2024-03-05"}, {"xxyf", "1050"}, {"xxsf", "1000"},
        {"xxyh", "0"}, {"yf", "壹仟零伍拾元整"}, {"sf", "壹仟元整"}};
    for (const auto& [k, v] : vars) {
        r.setVariable(QString::fromUtf8(k), QString::fromUtf8(v));
    }
}

QString assetsReport(const QString& name)
{
    // The build lays the program folder out in <build>/app; the tests run from <build>/tests.
    QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
    // The variable has precedence; without it the build folder is taken as the parent of the
    // folder the test program lies in.
    if (build.isEmpty()) {
        build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    }
    return build + QStringLiteral("/app/report/") + name;
}

TEST_F(ReportTest, ReceiptPdfHoldsNumberGoodsAndTotal)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    ASSERT_TRUE(rep.loadFromFile(assetsReport(QStringLiteral("cgjh.fr3"))));
    fillReceipt(q, 3);  // amounts 125, 148.5, 174 = 447.5
    rep.setDataset(kDs, &q);
    setReceiptVariables(rep);
    const QString pdf = dir.path() + QStringLiteral("/cgjh.pdf");
    // The report has not been prepared before this call, so the export has to lay out the pages
    // itself.
    rep.exportPdf(pdf);
    const QString text = pdfLayoutText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("CJ240305001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("不锈钢螺丝M6"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("447.50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("壹仟零伍拾元整"))) << text.toStdString();
}

// The 3,755 characters of GB 2312 level 1 (rows 0xB0 to 0xD7; the last row stops at 0xF9), decoded
// by the C library's converter.
QString gb2312Level1()
{
    // The 40 rows of 94 characters would make 3760; the last row stops five places early, which
    // leaves 3755 characters, or 7510 bytes.
    QByteArray bytes;
    for (int hi = 0xB0; hi <= 0xD7; ++hi) {
        for (int lo = 0xA1; lo <= (hi == 0xD7 ? 0xF9 : 0xFE); ++lo) {
            bytes += static_cast<char>(hi);
            bytes += static_cast<char>(lo);
        }
    }
    iconv_t cd = iconv_open("UTF-8", "GB2312");
    // A system without this converter gives an empty string, and the caller's check of the 3755
    // characters stops the test there.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return {};
    }
    // Twice the input is enough room: a character of two bytes in GB 2312 takes three in UTF-8, so
    // 11265 of the 15020 bytes are used.
    QByteArray out(bytes.size() * 2, '\0');
    char* in = bytes.data();
    char* o = out.data();
    size_t inLeft = static_cast<size_t>(bytes.size()), outLeft = static_cast<size_t>(out.size());
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    // The descriptor is closed before the result is looked at, so it is released on the failure
    // path as well.
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) {
        return {};
    }
    // The converter lowers outLeft by what it writes, so what is left in it is the unused tail:
    // 15020 - 3755 = 11265 bytes remain as text.
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return QString::fromUtf8(out);
}

// Draws the whole character set in regular and bold, reads the PDF back as text and compares
// character by character. A glyph that looks right but maps to another code in the PDF would spoil
// searching and copying, and would not be seen on paper.
TEST_F(ReportTest, PdfTextLayerCarriesExactlyTheCharactersDrawn)
{
    const QString all = gb2312Level1();
    ASSERT_EQ(all.size(), 3755);
    // Forty characters a row, regular and bold, through a real template and the PDF export.
    std::vector<std::vector<QVariant>> rows;
    // 3755 characters at 40 a row make 94 rows, the last one with 35; mid() returns what is left
    // when fewer than 40 remain.
    for (qsizetype i = 0; i < all.size(); i += 40) {
        rows.push_back({all.mid(i, 40)});
    }
    q.setRows({QStringLiteral("t")}, std::move(rows));
    ReportObject regular = textObject(0, 190, QStringLiteral("[frxDBDataset1.\"t\"]"));
    ReportObject bold = regular;
    bold.top = 6;
    bold.bold = true;
    Template t;
    t.bands.push_back(makeBand(BandType::MasterData, 12, {regular, bold}, kDs));
    t.bands.push_back(makeBand(BandType::PageFooter, 8, {textObject(0, 60, QStringLiteral("第[Page#]页 金额 胶带"))}));
    rep.setTemplate(t);
    rep.setDataset(kDs, &q);
    // Exported, and printed to a file through the print dialog's printer.
    for (const bool printed : {false, true}) {
        SCOPED_TRACE(printed ? "printed to a file" : "exported");
        const QString pdf = dir.path() + (printed ? QStringLiteral("/printed.pdf") : QStringLiteral("/gb.pdf"));
        if (printed) {
            // Takes the place of the print dialog: it points the printer at a PDF file and answers
            // true, which lets the printing go ahead.
            setPrintHook([&](QPrinter& printer, bool) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(pdf);
                return true;
            });
            const bool done = rep.print(false);
            // The hook refers to local variables of this loop, so it is removed before the ASSERT
            // below, which leaves the function at once when it fails.
            setPrintHook({});
            ASSERT_TRUE(done);
        } else {
            rep.exportPdf(pdf);
        }
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(60000)) << "pdftotext (poppler-utils, installed by scripts/deps) did not run";
        QString text = QString::fromUtf8(p.readAllStandardOutput());
        const QStringList footers = text.split(QLatin1Char('\n')).filter(QStringLiteral("页"));
        ASSERT_FALSE(footers.isEmpty());
        // The character 页 is also one of the characters in the rows, so the filtered list can hold
        // more than footers. Its first entry is the footer of page 1.
        EXPECT_EQ(footers.first().trimmed(), QStringLiteral("第1页 金额 胶带"));
        QString body;
        for (QString line : text.split(QLatin1Char('\n'))) {
            line = line.trimmed();
            // Footers start with 第 and are left out, so the body holds the characters of the rows
            // alone, joined without the page breaks between them.
            if (!line.isEmpty() && !line.startsWith(QStringLiteral("第"))) {
                body += line;
            }
        }
        // Each row twice (regular, bold), in order.
        QString expected;
        for (qsizetype i = 0; i < all.size(); i += 40) {
            expected += all.mid(i, 40) + all.mid(i, 40);
        }
        // Equal lengths are required first, so the loop can index both strings without running
        // past the end of the shorter one.
        ASSERT_EQ(body.size(), expected.size());
        for (qsizetype i = 0; i < body.size(); ++i) {
            ASSERT_EQ(body[i], expected[i]) << "character " << i << " U+" << std::hex << int(expected[i].unicode())
                                            << " reads back as U+" << int(body[i].unicode());
        }
    }
}

// Prints the shipped receipt template with 30 lines, which needs two pages, and checks by vertical
// position that page 2 runs from the page header over the column header and at least the last line
// to the totals.
TEST_F(ReportTest, ThirtyLineReceiptContinuesWithItsColumnHeaderAndKeepsItsTotals)
{
    ASSERT_TRUE(rep.loadFromFile(assetsReport(QStringLiteral("cgjh.fr3"))));
    fillReceipt(q, 30);
    rep.setDataset(kDs, &q);
    setReceiptVariables(rep);
    rep.prepareReport();
    ASSERT_EQ(rep.pageCount(), 2);
    // Page 2's first text under the page header is the column header, then at least one line,
    // then the totals.
    std::vector<const PageItem*> texts;
    for (const auto& it : rep.prepared().pages[1].items) {
        if (it.kind == PageItem::Kind::Text) texts.push_back(&it);
    }
    // Finds a text by its whole content and returns the end iterator when there is none; the four
    // ASSERTs below are needed before the results are dereferenced.
    const auto at = [&texts](const QString& text) {
        return std::find_if(texts.begin(), texts.end(), [&text](const PageItem* it) { return it->text == text; });
    };
    const auto header = at(QStringLiteral("商品编号"));
    const auto number = at(QStringLiteral("单号：CJ240305001"));
    const auto line = at(QStringLiteral("六角螺母29号"));
    const auto total = at(QStringLiteral("合　　计"));
    ASSERT_NE(header, texts.end());
    ASSERT_NE(number, texts.end());
    ASSERT_NE(line, texts.end());
    ASSERT_NE(total, texts.end());
    EXPECT_LT((*number)->rect.top(), (*header)->rect.top());
    EXPECT_LT((*header)->rect.top(), (*line)->rect.top());
    EXPECT_LT((*line)->rect.top(), (*total)->rect.top());
}

// Every default document template loads and prints its data set and variables.
struct DefaultTemplate {
    // The file name without its extension also becomes the name of the test, so a template may
    // appear once in the list. The quantity column gives the prefix from which the price and
    // amount columns are named.
    const char* file;
    const char* title;
    const char* qtyColumn;
};
class DefaultTemplateTest : public ReportTest, public ::testing::WithParamInterface<DefaultTemplate> {};

TEST_P(DefaultTemplateTest, PrintsTitleNumberAndLines)
{
    const auto& c = GetParam();
    ASSERT_TRUE(rep.loadFromFile(assetsReport(QString::fromLatin1(c.file))));
    // Everything stands inside the margins.
    const auto& page = rep.templ().page;
    for (const auto& band : rep.templ().bands) {
        for (const auto& o : band.objects) {
            // The right edge of an object, measured from the left margin, must not exceed the page
            // width less both side margins; the tiny allowance absorbs rounding in the sum.
            EXPECT_LE(o.left + o.width, page.width - page.marginLeft - page.marginRight + 1e-9) << o.text.toStdString();
        }
    }
    const QString qty = QString::fromLatin1(c.qtyColumn);
    // Keeps the name up to and including the underscore: jh_sl gives jh_, and from that the
    // columns jh_dj and jh_zje of the same document are built.
    const QString prefix = qty.left(qty.indexOf(QLatin1Char('_')) + 1);
    const QStringList cols{QStringLiteral("gl_djh"), QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("gg_name"),
                           QStringLiteral("color_name"), QStringLiteral("dw_name"), qty, prefix + QStringLiteral("dj"),
                           prefix + QStringLiteral("zje"), QStringLiteral("kc_sl"), QStringLiteral("cysl")};
    std::vector<std::vector<QVariant>> rows;
    for (int i = 0; i < 40; ++i) {
        rows.push_back({QStringLiteral("XX240305007"), QStringLiteral("10010%1").arg(i), QStringLiteral("商品%1").arg(i + 1),
                        QStringLiteral("500g"), QStringLiteral("红"), QStringLiteral("箱"), 2.0, 10.0, 20.0, 3.0, -1.0});
    }
    q.setRows(cols, std::move(rows));
    rep.setDataset(kDs, &q);
    setReceiptVariables(rep);
    // Has to come after setReceiptVariables, which sets the same variable to the receipt's number;
    // the later value is the one that prints.
    rep.setVariable(QStringLiteral("gldjh"), QStringLiteral("XX240305007"));
    rep.setVariable(QStringLiteral("deName"), QStringLiteral("装配车间"));
    rep.prepareReport();
    ASSERT_GE(rep.pageCount(), 2);
    const QString all = lines().join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QString::fromUtf8(c.title)));
    EXPECT_TRUE(all.contains(QStringLiteral("XX240305007")));
    EXPECT_TRUE(all.contains(QStringLiteral("商品40")));
    EXPECT_TRUE(all.contains(QStringLiteral("东方五金贸易有限公司")));
    EXPECT_TRUE(all.contains(QStringLiteral("共%1页").arg(rep.pageCount())));
    // The quantities' total: 40 × 2.
    EXPECT_TRUE(all.contains(QStringLiteral("|80"))) << all.toStdString();
    // Looking at the pages: JXC_REPORT_SAMPLES=<folder> writes each as PDF.
    const QString samples = qEnvironmentVariable("JXC_REPORT_SAMPLES");
    // Without the variable an ordinary test run writes no samples.
    if (!samples.isEmpty()) {
        rep.exportPdf(samples + QLatin1Char('/') + QString::fromLatin1(c.file).replace(QStringLiteral(".fr3"), QStringLiteral(".pdf")));
    }
}

// The last argument cuts the file name at its dot, because a test name may not contain one:
// cgjh.fr3 becomes cgjh.
INSTANTIATE_TEST_SUITE_P(
    Documents, DefaultTemplateTest,
    ::testing::Values(DefaultTemplate{"cgjh.fr3", "采购进货单", "jh_sl"}, DefaultTemplate{"cgjh2.fr3", "采购进货单", "jh_sl"},
                      DefaultTemplate{"cgth.fr3", "采购退货单", "th_sl"}, DefaultTemplate{"cgth2.fr3", "采购退货单", "th_sl"},
                      DefaultTemplate{"spxs.fr3", "商品销售单", "ls_sl"}, DefaultTemplate{"spxs4.fr3", "商品销售单", "ls_sl"},
                      DefaultTemplate{"xsth.fr3", "顾客退货单", "th_sl"}, DefaultTemplate{"xsth4.fr3", "顾客退货单", "th_sl"},
                      DefaultTemplate{"scrkd.fr3", "生产入库单", "sc_sl"}, DefaultTemplate{"scrkd2.fr3", "生产入库单", "sc_sl"},
                      DefaultTemplate{"sctkd.fr3", "次品返工单", "sc_sl"}, DefaultTemplate{"sctkd2.fr3", "次品返工单", "sc_sl"},
                      DefaultTemplate{"bmlyd.fr3", "部门领用单", "ly_sl"}, DefaultTemplate{"bmlyd2.fr3", "部门领用单", "ly_sl"},
                      DefaultTemplate{"bmthd.fr3", "部门退回单", "ly_sl"}, DefaultTemplate{"bmthd2.fr3", "部门退回单", "ly_sl"},
                      DefaultTemplate{"kcpdd.fr3", "库存盘点单", "pd_sl"}),
    [](const auto& info) { return std::string(info.param.file).substr(0, std::string(info.param.file).find('.')); });

// Writes one prepared receipt of several pages in four formats and reads each file back, looking
// for a known text and for the right number of pages.
TEST_F(ReportTest, ExportsWriteTheirFiles)
{
    ASSERT_TRUE(rep.loadFromFile(assetsReport(QStringLiteral("cgjh.fr3"))));
    fillReceipt(q, 60);
    rep.setDataset(kDs, &q);
    setReceiptVariables(rep);
    rep.prepareReport();
    ASSERT_GE(rep.pageCount(), 2);

    const QString html = dir.path() + QStringLiteral("/r.html");
    rep.exportHtml(html);
    QFile h(html);
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    const QString htmlText = QString::fromUtf8(h.readAll());
    EXPECT_TRUE(htmlText.contains(QStringLiteral("不锈钢螺丝M6")));
    EXPECT_EQ(htmlText.count(QStringLiteral("class=\"page\"")), rep.pageCount());

    const QString rtf = dir.path() + QStringLiteral("/r.rtf");
    rep.exportRtf(rtf);
    QFile r(rtf);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    const QByteArray rtfText = r.readAll();
    EXPECT_TRUE(rtfText.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtfText.contains("CJ240305001"));
    // 不 is U+4E0D = 19981.
    EXPECT_TRUE(rtfText.contains("\\u19981?"));
    // The break stands between pages, so there is one fewer than there are pages.
    EXPECT_EQ(rtfText.count("\\page"), rep.pageCount() - 1);

    // The workbook: a row per line of texts; the reader takes the first row as column names.
    const QString xls = dir.path() + QStringLiteral("/r.xls");
    rep.exportXls(xls);
    const auto sheet = excel::readSheet(xls, excel::sheetNames(xls).value(0));
    EXPECT_EQ(sheet.columns.value(0), QStringLiteral("东方五金贸易有限公司"));
    bool lineFound = false;
    for (const auto& row : sheet.rows) {
        // The goods number is the first cell of a line and the name the second. Rows of one cell,
        // such as headings, are passed over before the second cell is read.
        lineFound = lineFound || (row.size() > 1 && row[1].toString() == QStringLiteral("不锈钢螺丝M6"));
    }
    EXPECT_TRUE(lineFound);

    const QStringList images = rep.exportImages(dir.path() + QStringLiteral("/r.jpg"), 50);
    ASSERT_EQ(images.size(), rep.pageCount());
    // The given name gets the page's number, counted from 1, before its extension: the second page
    // of r.jpg is r_2.jpg.
    EXPECT_EQ(images[1], dir.path() + QStringLiteral("/r_2.jpg"));
    QImage first(images[0]);
    // The second argument of the export is the resolution: 210 mm / 25.4 × 50 dpi is 413.4, so the
    // image is 413 pixels wide.
    EXPECT_EQ(first.width(), qRound(210 / 25.4 * 50));
}

// Printing goes through the hook: the printer writes a PDF, the dialog is never opened.
class PrintTest : public ReportTest {
protected:
    // The hook captures locals of the test by reference. Removing it here also covers a test that
    // stops early, so no later test calls into variables that are gone.
    void TearDown() override { setPrintHook({}); }
};

// Prints twice through the same hook. The first time it answers false, as a cancelled dialog does:
// print returns false and no file appears. The second time it accepts. The recorded flags show
// that the hook is asked both times and learns whether the user should be.
TEST_F(PrintTest, PrintAsksThroughTheHookAndHonoursCancel)
{
    ASSERT_TRUE(rep.loadFromFile(assetsReport(QStringLiteral("cgjh.fr3"))));
    fillReceipt(q, 2);
    rep.setDataset(kDs, &q);
    const QString out = dir.path() + QStringLiteral("/printed.pdf");
    std::vector<bool> asked;
    bool accept = false;
    setPrintHook([&](QPrinter& printer, bool askUser) {
        asked.push_back(askUser);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        return accept;
    });
    EXPECT_FALSE(rep.print(true));
    EXPECT_FALSE(QFile::exists(out));
    accept = true;
    EXPECT_TRUE(rep.print(false));
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

class ReportWindowTest : public jxc::test::DataModuleTest {
protected:
    // The receipt template on a receipt of `lines` lines, its variables set.
    void openReceipt(int lines)
    {
        ASSERT_TRUE(rep.loadFromFile(assetsReport(QStringLiteral("cgjh.fr3"))));
        fillReceipt(q, lines);
        rep.setDataset(kDs, &q);
        setReceiptVariables(rep);
    }
    Report rep;
    db::Query q;
};

TEST_F(ReportWindowTest, PreviewPagesAndExportsThroughTheDialogs)
{
    openReceipt(80);
    const QString pdf = dir->file(QStringLiteral("导出.pdf"));
    // One file name is queued. The PDF export takes it, and the HTML export finds none left, which
    // counts as a cancelled file dialog and must return false.
    dialogs->queueFile(pdf);
    int pages = 0, lastPage = -1;
    // The script runs inside showReport while the preview is open. It stores what it sees in the
    // locals captured by reference, and they are checked after the window has closed.
    dialogs->onModal(QStringLiteral("TF_ReportPreview"), [&](ui::Form* f) {
        auto* p = static_cast<PreviewForm*>(f);
        pages = p->pageCount();
        // A page number beyond the end goes to the last page; the counting starts at 0, so that is
        // pages - 1.
        p->showPage(99);
        lastPage = p->page();
        p->setZoom(2.0);
        EXPECT_GT(p->pageView()->width(), 1400);
        EXPECT_TRUE(p->exportAs(PreviewForm::Export::Pdf));
        EXPECT_FALSE(p->exportAs(PreviewForm::Export::Html));  // no file given
    });
    rep.showReport();
    EXPECT_EQ(dialogs->modalsShown, QStringList{QStringLiteral("TF_ReportPreview")});
    EXPECT_GE(pages, 3);
    EXPECT_EQ(lastPage, pages - 1);
    EXPECT_TRUE(QFile::exists(pdf));
}

// A page wider than the preview (a landscape list on a small screen) opens at the page's width,
// not cut at its right; a page that fits opens at actual size.
TEST_F(ReportWindowTest, APageWiderThanThePreviewOpensAtItsWidth)
{
    for (const double width : {100.0, 600.0}) {
        // Loads the template again on each round, so the width set below applies to this round
        // alone. The change is made in the loaded template, not in the file.
        openReceipt(3);
        rep.templ().page.width = width;
        double zoom = 0;
        int shown = 0, view = 0;
        dialogs->onModal(QStringLiteral("TF_ReportPreview"), [&](ui::Form* f) {
            auto* p = static_cast<PreviewForm*>(f);
            zoom = p->zoom();
            shown = p->pageView()->width();
            view = p->pageView()->parentWidget()->width();
        });
        rep.showReport();
        if (width > 500) {
            EXPECT_LT(zoom, 1.0);
            EXPECT_LE(shown, view);
            // The lower bound makes sure the page is fitted to the view and not merely made small:
            // it has to fill more than three quarters of the width.
            EXPECT_GT(shown, view * 3 / 4);
        } else {
            EXPECT_DOUBLE_EQ(zoom, 1.0);
        }
    }
}

// The preview's bar in every skin: 导出 is a button like 打印 beside it, as tall, wide enough for
// its caption and menu arrow side by side, its caption standing out from its face; its menu offers
// every export.
TEST_F(ReportWindowTest, ThePreviewsExportButtonReadsInEverySkin)
{
    openReceipt(3);
    const QStringList skins = test::shippedSkins();
    ASSERT_GE(skins.size(), 20);
    dialogs->onModal(QStringLiteral("TF_ReportPreview"), [&](ui::Form* f) {
        QPushButton* print = nullptr;
        QPushButton* exportButton = nullptr;
        for (QPushButton* b : f->findChildren<QPushButton*>()) {
            if (b->text() == u"打印") print = b;
            if (b->text() == u"导出") exportButton = b;
        }
        ASSERT_NE(print, nullptr);
        ASSERT_NE(exportButton, nullptr) << "导出 is not a push button";
        ASSERT_NE(exportButton->menu(), nullptr);
        EXPECT_EQ(exportButton->menu()->actions().size(), 5);
        for (const QString& skin : skins) {
            SCOPED_TRACE(skin.toStdString());
            qApp->setStyleSheet(test::shippedSkinSheet(skin));
            // Lets the new style sheet take effect, with its polishing and layout, before sizes
            // and colours are read.
            QApplication::processEvents();
            EXPECT_EQ(exportButton->height(), print->height());
            EXPECT_GE(exportButton->width(), exportButton->sizeHint().width());
            const QImage img = exportButton->grab().toImage();
            const QColor text = exportButton->palette().color(QPalette::ButtonText);
            EXPECT_GE(test::contrast(text, test::face(img)), 3.0) << text.name().toStdString() << " on " << test::face(img).name().toStdString();
        }
        // The style sheet belongs to the application and would otherwise stay in force for the
        // tests that follow.
        qApp->setStyleSheet({});
    });
    rep.showReport();
}

TEST_F(ReportWindowTest, DesignerEditsAndSavesBackToTheFile)
{
    const QString path = dir->file(QStringLiteral("report/cgjh.fr3"));
    QDir().mkpath(dir->file(QStringLiteral("report")));
    // Works on a copy in the test's own folder, since saving in the designer writes back to the
    // file the report was loaded from.
    ASSERT_TRUE(QFile::copy(assetsReport(QStringLiteral("cgjh.fr3")), path));
    // This local report hides the fixture's member of the same name; the edits made through the
    // designer reach it, and the result is checked through a third report that reads the file
    // anew.
    Report rep;
    ASSERT_TRUE(rep.loadFromFile(path));
    const size_t bands = rep.templ().bands.size();
    int master = 0;
    while (rep.templ().bands[size_t(master)].type != BandType::MasterData) ++master;
    dialogs->onModal(QStringLiteral("TF_ReportDesigner"), [&](ui::Form* f) {
        auto* d = static_cast<DesignerForm*>(f);
        EXPECT_EQ(d->outline()->topLevelItemCount(), 1);
        // Columns of the master band: a whole count of at least 1, a gap not below 0.
        d->select(master);
        // The rejected values leave the property as it was, and setProperty says so by returning
        // false. The accepted ones are checked again in the saved file at the end.
        EXPECT_EQ(d->property(QStringLiteral("栏数")), QStringLiteral("1"));
        for (const char* bad : {"0", "2.5", "x"}) EXPECT_FALSE(d->setProperty(QStringLiteral("栏数"), QString::fromLatin1(bad))) << bad;
        EXPECT_FALSE(d->setProperty(QStringLiteral("栏间距"), QStringLiteral("-1")));
        EXPECT_TRUE(d->setProperty(QStringLiteral("栏数"), QStringLiteral("4")));
        EXPECT_TRUE(d->setProperty(QStringLiteral("栏间距"), QStringLiteral("2.5")));
        // Selecting -1 leaves the bands and reaches the properties of the report itself, its title
        // and page width.
        d->select(-1);
        EXPECT_TRUE(d->setProperty(QStringLiteral("标题"), QStringLiteral("进货单(本店)")));
        EXPECT_FALSE(d->setProperty(QStringLiteral("宽度"), QStringLiteral("宽")));
        d->select(0, 2);
        // The line cap: a whole count, 0 for none.
        for (const char* bad : {"-1", "1.5", "x"}) EXPECT_FALSE(d->setProperty(QStringLiteral("最多行数"), QString::fromLatin1(bad))) << bad;
        EXPECT_TRUE(d->setProperty(QStringLiteral("最多行数"), QStringLiteral("2")));
        EXPECT_EQ(d->property(QStringLiteral("最多行数")), QStringLiteral("2"));
        EXPECT_EQ(d->property(QStringLiteral("内容")), QStringLiteral("采购进货单"));
        EXPECT_TRUE(d->setProperty(QStringLiteral("内容"), QStringLiteral("进货单")));
        // The new title band goes to the front and becomes the current one, so the barcode added
        // next lands in it. The old bands move down by one, which is why the checks below use
        // index 1 and master + 1.
        d->addBand(BandType::ReportTitle);
        d->addObject(ObjectKind::Barcode);
        EXPECT_TRUE(d->save());
        EXPECT_FALSE(d->isModified());
    });
    rep.designReport();
    Report again;
    ASSERT_TRUE(again.loadFromFile(path));
    EXPECT_EQ(again.templ().title, QStringLiteral("进货单(本店)"));
    ASSERT_EQ(again.templ().bands.size(), bands + 1);
    EXPECT_EQ(again.templ().bands[0].type, BandType::ReportTitle);
    EXPECT_EQ(again.templ().bands[0].objects.at(0).kind, ObjectKind::Barcode);
    EXPECT_EQ(again.templ().bands[1].objects.at(2).text, QStringLiteral("进货单"));
    EXPECT_EQ(again.templ().bands[1].objects.at(2).maxLines, 2);
    EXPECT_EQ(again.templ().bands[size_t(master) + 1].columns, 4);
    EXPECT_DOUBLE_EQ(again.templ().bands[size_t(master) + 1].columnGap, 2.5);
}

// The designer saves a template only to its own place in the program's report folder; where that
// folder cannot be written (a disk that only reads, a folder of another user), the box says what
// can be done there (a disk that may be written, the administrator's rights), never to choose
// another folder, which the designer does not offer. The template keeps its content.
class DesignerSave : public jxc::test::DataModuleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DesignerSave, ToAFolderThatCannotBeWrittenSaysWhatCanBeDone)
{
    const std::string name = GetParam();
    jxc::test::SmallDisk disk(1024);
    std::unique_ptr<jxc::test::WithoutOverride> asAClerk;
    QString folder = dir->file(QStringLiteral("report"));
    if (name == "DiskReadOnly") {
        JXC_NEEDS_SMALL_DISK(disk);
        folder = disk.file(QStringLiteral("report"));
    }
    // Gives the folder back to the running user with full rights when the test ends, on an early
    // return too, so that the temporary folder can be removed. The result of chown is taken and
    // ignored because a destructor has no way to report it.
    struct Restore {
        QByteArray folder;
        ~Restore()
        {
            [[maybe_unused]] const int owned = ::chown(folder.constData(), ::geteuid(), ::getegid());
            ::chmod(folder.constData(), 0700);
        }
    } restore{QFile::encodeName(folder)};
    const QString path = folder + QStringLiteral("/cgjh.fr3");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(assetsReport(QStringLiteral("cgjh.fr3")), path));
    const QByteArray before = jxc::test::readFile(path);
    QString said;
    if (name == "DiskReadOnly") {
        // The disk becomes read-only after the template has been copied to it; the other order
        // would make the copy itself fail.
        if (!disk.makeReadOnly()) GTEST_SKIP() << "the disk cannot be made read-only here";
        said = QStringLiteral("文件夹 %1 所在的磁盘只能读取，文件没有写入。请管理员让这个磁盘可以写入后再试。（Read-only file system）")
                   .arg(QDir::toNativeSeparators(folder));
    } else {
        // Another user's folder that the operator may only read.
        ASSERT_EQ(::chmod(restore.folder.constData(), 0555), 0);
        if (::geteuid() == 0) {
            // As the superuser the test can hand the folder to another user id, so that it really
            // is somebody else's; an ordinary user cannot, and the mode without write bits has to
            // do.
            ASSERT_EQ(::chown(restore.folder.constData(), 65534, 65534), 0);
        }
        // The superuser's override is given up last, because the chown above still needs it.
        // Without this step a test run as root could write to the folder in spite of its mode.
        asAClerk = std::make_unique<jxc::test::WithoutOverride>();
        if (!asAClerk->binding()) GTEST_SKIP() << "the superuser's rights cannot be given up here";
        // The user's name appears twice in the message. The arg call with both values fills all
        // places in one pass, so a percent sign in the folder's name is not taken for a place to
        // fill.
        said = QStringLiteral("本工作站的系统用户 %2 没有写入文件夹 %1 的权限，文件没有写入。请管理员给系统用户 %2 "
                              "开放这个文件夹的写权限后再试。（Permission denied）")
                   .arg(QDir::toNativeSeparators(folder), jxc::win::systemUser());
    }
    Report rep;
    ASSERT_TRUE(rep.loadFromFile(path));
    dialogs->onModal(QStringLiteral("TF_ReportDesigner"), [&](ui::Form* f) {
        auto* d = static_cast<DesignerForm*>(f);
        d->select(-1);
        EXPECT_TRUE(d->setProperty(QStringLiteral("标题"), QStringLiteral("进货单(本店)")));
        QPushButton* save = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("保存")) save = b;
        ASSERT_NE(save, nullptr);
        // The save goes through the button, since the message box is what is being checked. The
        // failed save must leave the designer modified, so closing asks once more and takes the
        // queued No.
        save->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("不能保存报表模板 %1\r\n\r\n%2").arg(path, said));
        EXPECT_TRUE(d->isModified());
        EXPECT_TRUE(dialogs->files.empty()) << "no other place is asked for";
        dialogs->answers.push_back(ui::Answer::No);  // "报表已修改，是否保存？": leave without saving
    });
    rep.designReport();
    // The rights come back before the file is read and before the folder is restored at the end of
    // the test.
    asAClerk.reset();
    EXPECT_EQ(jxc::test::readFile(path), before);
    EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Folders, DesignerSave, ::testing::Values("DiskReadOnly", "FolderNotWritable"),
                         [](const auto& info) { return std::string(info.param); });

// The designer behaves as the other windows: it opens with the focus in its property table,
// its title names the template, a line clicked in the outline opens no edit row, and Esc closes
// it from the outline and the property table alike, asking about changes first.
TEST_F(ReportWindowTest, DesignerClosesByEscFromAnyControl)
{
    const QString path = dir->file(QStringLiteral("report/cgjh.fr3"));
    QDir().mkpath(dir->file(QStringLiteral("report")));
    ASSERT_TRUE(QFile::copy(assetsReport(QStringLiteral("cgjh.fr3")), path));
    ASSERT_TRUE(rep.loadFromFile(path));
    // Sends Esc to whichever widget has the focus, as the keyboard would, so the key has to find
    // its own way from that control to the window. The focus is read at the moment of the call.
    auto pressEsc = [] {
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(at, &e);
        QApplication::processEvents();
    };
    // Three rounds: Esc from the outline, Esc from the property table, and Esc from the outline
    // after a change. The last is the one round that may ask about saving.
    for (const char* where : {"outline", "properties", "changed"}) {
        SCOPED_TRACE(where);
        bool open = true;
        QElapsedTimer clock;
        qint64 opening = -1;
        dialogs->onModal(QStringLiteral("TF_ReportDesigner"), [&](ui::Form* f) {
            // Read before anything else in the script: the clock starts right before designReport,
            // so this is the time the designer takes to open, which must stay under a second.
            opening = clock.elapsed();
            f->activateWindow();
            QApplication::processEvents();
            auto* d = static_cast<DesignerForm*>(f);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("报表设计 - cgjh.fr3"));
            EXPECT_TRUE(d->properties()->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == d->properties());
            QTreeWidget* tree = d->outline();
            tree->setFocus();
            QTreeWidgetItem* line = tree->topLevelItem(0)->child(0);
            const QRect r = tree->visualItemRect(line);
            // The events Qt delivers for a double click, in order. They go to the viewport because
            // visualItemRect gives the item's place in the viewport's coordinates.
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                      QEvent::MouseButtonRelease}) {
                const QPointF at(r.center());
                QMouseEvent e(type, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(tree->viewport(), &e);
            }
            EXPECT_EQ(tree->currentItem(), line);
            for (QLineEdit* editor : tree->viewport()->findChildren<QLineEdit*>()) EXPECT_FALSE(editor->isVisible()) << "an edit row opened";
            if (QString::fromLatin1(where) != QLatin1String("outline")) d->properties()->setFocus();
            if (QString::fromLatin1(where) == QLatin1String("changed")) {
                dialogs->queueAnswer(ui::Answer::No);  // "报表已修改，是否保存？"
                // The answer is queued before this change, since Esc then brings up the question
                // at once. The click above selected a band, so it is the band's name that changes.
                ASSERT_TRUE(d->setProperty(QStringLiteral("名称"), QStringLiteral("标题带")));
                tree->setFocus();
            }
            pressEsc();
            open = f->isVisible();
        });
        clock.start();
        rep.designReport();
        EXPECT_FALSE(open);
        EXPECT_LT(opening, 1000);
    }
    // One question over all three rounds: the two designers left unchanged closed without asking.
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("报表已修改，是否保存？")});
    EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(u'\n').toStdString();
}

// Deletes a band and closes with the answer No. Both the report in memory and the file must be as
// before, so the designer's edits may not remain in the report it was opened from.
TEST_F(ReportWindowTest, DesignerLeftWithoutSavingKeepsTheFile)
{
    const QString path = dir->file(QStringLiteral("report/spxs.fr3"));
    QDir().mkpath(dir->file(QStringLiteral("report")));
    ASSERT_TRUE(QFile::copy(assetsReport(QStringLiteral("spxs.fr3")), path));
    Report rep;
    ASSERT_TRUE(rep.loadFromFile(path));
    // A copy taken before the designer opens; a reference would show the edits themselves and make
    // the comparison below meaningless.
    const Template before = rep.templ();
    dialogs->queueAnswer(ui::Answer::No);  // "报表已修改，是否保存？"
    dialogs->onModal(QStringLiteral("TF_ReportDesigner"), [&](ui::Form* f) {
        auto* d = static_cast<DesignerForm*>(f);
        d->select(0);
        d->deleteSelected();
        d->closeForm();
    });
    rep.designReport();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("报表已修改，是否保存？")});
    EXPECT_EQ(rep.templ(), before);
    Report again;
    ASSERT_TRUE(again.loadFromFile(path));
    EXPECT_EQ(again.templ(), before);
}

}  // namespace
