/*
 * Checks the Excel readers and writers by making workbooks in temporary folders and reading them
 * back. Tables go out through writeXlsx and writeXls and return through sheetNames, readSheet,
 * cellLook or an ExcelConnection, with each cell compared as the text a user sees. Workbooks the
 * writers cannot make are put together from XML parts, bytes or BIFF records, and the written XML
 * and records are inspected directly for styles and widths. Suites with parameters run one body
 * over both formats, or over tables of damaged files and number patterns. ScriptedDialogs collects
 * the progress steps, and the report interval is a global setting that one test changes and puts
 * back.
 */
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/excel/biff.h"
#include "platform/excel/excelconnection.h"
#include "platform/excel/readers.h"
#include "platform/excel/workbookreader.h"
#include "platform/excel/workbookwriter.h"
#include "platform/app/progress.h"
#include "platform/ui/dialogs.h"
#include "support/diskfaults.h"
#include "support/zippart.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <functional>

using namespace jxc;
using namespace jxc::excel;
using jxc::test::readFile;
using jxc::test::writeFile;
using jxc::test::zipPart;

// Readable failures: texts as UTF-8 rather than bytes.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Literals here are UTF-8 bytes; fromUtf8 decodes them the same way whatever the machine's locale,
// which the Chinese texts need.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// Turns the rows read into plain strings for comparison and checks on the way that each cell is a
// QString. A blank cell must therefore come back as an empty string: a null QVariant or a bare
// double would fail here even if its text looked right.
std::vector<std::vector<QString>> texts(const SheetData& d)
{
    std::vector<std::vector<QString>> out;
    for (const auto& r : d.rows) {
        std::vector<QString> row;
        for (const auto& v : r) {
            EXPECT_EQ(v.typeId(), QMetaType::QString);
            row.push_back(v.toString());
        }
        out.push_back(row);
    }
    return out;
}

// A zip package of the given parts, for workbooks the writers never make.
void writeZip(const QString& path, const std::vector<std::pair<const char*, QByteArray>>& parts)
{
    // In a helper a failed ASSERT ends only the helper. The calling test carries on, so a package
    // that was not written shows up first here and then again as read errors in the test.
    ASSERT_TRUE(test::writeZip(path, parts)) << path.toStdString();
}

// The package's entry point: it leads a reader to xl/workbook.xml. Packages built by
// writeXlsxParts share it, and the other parts are found from the workbook's own relationships.
const QByteArray kRootRels =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";

// A one-sheet ".xlsx" with the given sheet data, shared strings and styles.
void writeXlsxParts(const QString& path, const QByteArray& sheetData, const QByteArray& sst = {},
                    const QByteArray& styles = {}, const QByteArray& workbookPr = {})
{
    // Two sheets are listed, but rId9 leads to a chart sheet, so a reader has to look at the
    // relationship's type to know that only "数据" holds cells. workbookPr goes in before the
    // sheets, where the date1904 switch belongs.
    const QByteArray wb = R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)" +
                          workbookPr +
                          R"(<sheets><sheet name="数据" sheetId="1" r:id="rId1"/><sheet name="图表" sheetId="2" r:id="rId9"/></sheets></workbook>)";
    // The relationships are the same for each package: shared strings and styles are named even
    // when their parts are left out below, and the chart sheet's part is never written. A reader
    // must cope with targets that do not exist, and with one given as an absolute path ("/xl/...")
    // beside relative ones.
    const QByteArray rels =
        R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="/xl/chartsheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";
    // The caller's fragment is pasted in unescaped, so it has to be XML already; the damaged-file
    // cases use this to get broken markup into an otherwise normal package.
    const QByteArray sheet = R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
                             sheetData + "</sheetData></worksheet>";
    std::vector<std::pair<const char*, QByteArray>> parts{
        {"_rels/.rels", kRootRels},
        {"xl/workbook.xml", wb},
        {"xl/_rels/workbook.xml.rels", rels},
        {"xl/worksheets/sheet1.xml", sheet},
    };
    // An empty argument leaves the part out altogether instead of writing an empty one, so callers
    // that pass {} test a workbook without that part.
    if (!sst.isEmpty()) {
        parts.push_back({"xl/sharedStrings.xml", R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + sst + "</sst>"});
    }
    if (!styles.isEmpty()) {
        parts.push_back({"xl/styles.xml", R"(<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + styles + "</styleSheet>"});
    }
    writeZip(path, parts);
}

// Rows chosen for what is easily lost on the way: leading zeros, a 13-digit number, 0.1 + 0.2, a
// value that would print with an exponent, a line break, the word TRUE as text, and null beside
// empty strings. kSampleTexts holds the expected result row for row, so the two change together.
TableData sampleTable()
{
    TableData t;
    t.headers = QStringList{S("商品编号"), S("商品名称"), S("数量"), S("单价"), S("备注"), S("日期")};
    // Pixels per column. The 0 leaves the fourth column without a width of its own, and the sixth
    // column has no entry at all; the width tests count on just four widths being written.
    t.widths = {80, 200, 60, 0, 120};
    t.rows = {
        {S("00000001"), S("可口可乐 330ml"), 12, 12.5, QVariant(), QDate(2024, 3, 5)},
        {S("00000002"), S("红富士苹果（特级）"), -3, 0.1 + 0.2, S("含税"), QVariant()},
        {S("6901234567890"), S("Ünïcödé ‘引号’"), qint64(6901234567890), 1e-5, QString(), S("")},
        {S("00000004"), S("可口可乐 330ml"), 0, 1234567.891, S("第二行\n换行"), S("TRUE")},
    };
    return t;
}

// What sampleTable reads back as. 0.1 + 0.2 is stored as 0.30000000000000004 but shown as 0.3,
// 1e-5 is spelled out as 0.00001, the date becomes ISO text, and null and empty cells both end up
// as an empty string.
const std::vector<std::vector<QString>> kSampleTexts = {
    {S("00000001"), S("可口可乐 330ml"), S("12"), S("12.5"), S(""), S("2024-03-05")},
    {S("00000002"), S("红富士苹果（特级）"), S("-3"), S("0.3"), S("含税"), S("")},
    {S("6901234567890"), S("Ünïcödé ‘引号’"), S("6901234567890"), S("0.00001"), S(""), S("")},
    {S("00000004"), S("可口可乐 330ml"), S("0"), S("1234567.891"), S("第二行\n换行"), S("TRUE")},
};

// One file format under test: how to write it, and how far the reading side can follow. The limits
// differ by format so that the large tests can go as far as each reader allows.
struct Format {
    const char* name;
    const char* suffix;
    std::function<void(const QString&, const TableData&)> write;
    // The longest text read back: freexl misreads .xls texts that span more than two records
    // (over about 8,200 characters), though the file holds them correctly.
    int longestText;
    // The most rows read back: freexl refuses a sheet that uses the last of the 65,536 rows.
    int mostRows;
};

// gtest finds this by argument lookup, so it has to stay in the same namespace as Format. Without
// it a failure would print the struct's raw bytes.
void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

// Runs each test once per Format. The temporary folder belongs to the fixture, so each test starts
// with an empty one and its files go away with it.
class RoundTrip : public ::testing::TestWithParam<Format> {
protected:
    QTemporaryDir dir;
    // Appends the format's suffix, so a test names only the base: "goods" becomes goods.xlsx or
    // goods.xls.
    QString file(const char* base) const { return dir.filePath(QString::fromUtf8(base) + QString::fromUtf8(GetParam().suffix)); }
};

// The file name is Chinese on purpose, so opening a path outside ASCII is covered for the writer
// and for both read functions. No sheet name is given, which makes it "Sheet1".
TEST_P(RoundTrip, TextsAndNumbersReadBackAsTheUserSeesThem)
{
    const QString path = file("导出");
    GetParam().write(path, sampleTable());
    EXPECT_EQ(sheetNames(path), QStringList{S("Sheet1")});
    const SheetData d = readSheet(path, S("Sheet1"));
    EXPECT_EQ(d.columns, sampleTable().headers);
    EXPECT_EQ(texts(d), kSampleTexts);
}

// A long write and read say so as they go: the rows counted up to the last, the same step texts
// for both formats.
TEST_P(RoundTrip, RowsWrittenAndReadAreReportedAsTheyGo)
{
    TableData t;
    t.headers = {S("编号"), S("名称")};
    for (int i = 0; i < 3000; ++i) t.rows.push_back({QString::number(i), S("商品%1").arg(i)});
    const QString path = file("progress");
    // Has to exist before the write starts: the steps checked below are the ones it collects while
    // it lives.
    ui::ScriptedDialogs dialogs;
    // With no minimum time between reports each row is reported, which the count of at least 3,000
    // below relies on. At the usual interval a quick write of this size would report only a few
    // times.
    progress::setReportInterval(0);
    GetParam().write(path, t);
    const SheetData d = readSheet(path, S("Sheet1"));
    // The interval is shared by the whole process. The test of 50,000 rows reckons with reports
    // every 100 ms, so it must be put back before other tests run.
    progress::setReportInterval(100);
    EXPECT_EQ(d.rows.size(), 3000u);

    // Writing, (for .xlsx) saving the packed file, reading: in that order.
    std::vector<QString> order;
    for (const auto& st : dialogs.steps) order.push_back(st.text);
    // Only .xlsx has a separate saving step, because its parts are packed into a zip once the rows
    // are written.
    const bool packed = QString::fromUtf8(GetParam().suffix) == S(".xlsx");
    const std::vector<QString> expected =
        packed ? std::vector<QString>{excel::kWritingText, kSavingText, kReadingText} : std::vector<QString>{excel::kWritingText, kReadingText};
    EXPECT_EQ(order, expected);
    // Stops the test here if the number of steps is off, since the lines below index the first and
    // last step.
    ASSERT_EQ(dialogs.steps.size(), packed ? 3u : 2u);
    const auto& written = dialogs.steps[0];
    EXPECT_EQ(written.text, excel::kWritingText);
    EXPECT_EQ(written.countText, kRowsWrittenText);
    EXPECT_EQ(written.total, 3000);
    // One report per row at the least; more are allowed, so the test checks that they never go
    // backwards, start at 1 and end at 3,000 instead of comparing the whole list.
    ASSERT_GE(written.reports.size(), 3000u);
    EXPECT_TRUE(std::is_sorted(written.reports.begin(), written.reports.end()));
    EXPECT_EQ(written.reports.front(), 1);
    EXPECT_EQ(written.ended, 3000);
    const auto& read = dialogs.steps.back();
    EXPECT_EQ(read.text, kReadingText);
    EXPECT_EQ(read.countText, kRowsReadText);
    ASSERT_FALSE(read.reports.empty());
    EXPECT_TRUE(std::is_sorted(read.reports.begin(), read.reports.end()));
    EXPECT_EQ(read.ended, 3001) << "the header row and 3,000 rows";
    // A busy cursor set for the long step must be taken off again, or the application would go on
    // looking busy.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A goods list of 50,000 rows as a clerk exports it: the window is told something at least every
// second and its words move as often, from the first row to the file in its place, the packing
// and the copy after the last row included.
TEST_P(RoundTrip, AFiftyThousandRowListKeepsTheWindowMovingToTheEnd)
{
    // As wide as the goods list: codes and names, five prices, stock, flags and the like.
    TableData t;
    t.headers = {S("商品编号"), S("商品名称"), S("商品类别"), S("单位"), S("产品规格"), S("颜色"), S("最低库存"), S("当前库存"),
                 S("赠品"), S("禁用"), S("预设进价"), S("预设售价"), S("售价1"), S("售价2"), S("售价3"), S("商品条码"),
                 S("货架"), S("生产厂商"), S("供货商"), S("备注")};
    // The list of formats stops at the fifteenth column, so the last five columns have none.
    // Columns 7 and 8 are stock figures and columns 11 to 15 prices.
    const QString money = S("￥,0.00;-￥,0.00"), figure = S("#,0.00;-#,0.00");
    t.formats = {{}, {}, {}, {}, {}, {}, figure, figure, {}, {}, money, money, money, money, money};
    // Row 9, for example, has code "00000009", a true gift flag because 9 % 9 is 0, and the remark
    // "备注9"; row 10 has a null remark because 10 % 3 is not 0. Names differ in each row while
    // makers and suppliers repeat, so the string table gets both new and known texts.
    for (int i = 0; i < 50000; ++i) {
        t.rows.push_back({QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), S("测试商品第%1号").arg(i), S("默认类别"), S("个"),
                          S("%1×%2").arg(i % 40).arg(i % 7), S("白"), 10, i % 500, i % 9 == 0, false, 12.5 + i % 100,
                          19.9 + i % 37, 18.5 + i % 37, 17.5 + i % 37, 16.5 + i % 37, qint64(6901234000000) + i, S("默认货架"),
                          S("厂家%1").arg(i % 61), S("供应商%1").arg(i % 83), i % 3 ? QString() : S("备注%1").arg(i % 17)});
    }
    ui::ScriptedDialogs dialogs;
    GetParam().write(file("goods"), t);
    // Reports come every 100 ms. A seconds count moves at each whole second and is seen at the
    // first report after it, so its words stand still a second and at most one silence more,
    // however busy the machine; a stretch that counted nothing would stand still for all of it.
    const qint64 silence = dialogs.longestSilence();
    // Milliseconds between one report and the next. It is measured first because the limit on the
    // next line is built from it: a longest silence of 120 allows words that stand still for
    // 1,125.
    EXPECT_LE(silence, 1000);
    EXPECT_LE(dialogs.longestStandstill(), 1000 + silence + 5);
    // The rows, then (.xlsx) the file packed, checked and put in place, a step that counts seconds.
    std::vector<QString> order;
    // Each step's text and its count text are joined, so one comparison covers the order of the
    // steps and what each of them counts.
    for (const auto& st : dialogs.steps) order.push_back(st.text + u'|' + st.countText);
    std::vector<QString> expected{excel::kWritingText + u'|' + kRowsWrittenText};
    // Packing has no rows to count, so its step shows seconds instead; that keeps the words moving
    // after the last row.
    if (QString::fromUtf8(GetParam().suffix) == S(".xlsx")) expected.push_back(kSavingText + u'|' + progress::kSecondsTaken);
    EXPECT_EQ(order, expected);
}

// Takes the route of an import: set a path, list the tables, open one by a select, then read
// fields by their column name.
TEST_P(RoundTrip, ThroughTheConnectionAsATableByColumnName)
{
    const QString path = file("goods");
    GetParam().write(path, sampleTable());
    ExcelConnection conn;
    conn.setPath(path);
    // Setting the path does not open the workbook yet; listing the tables right after works
    // without a separate call to open.
    EXPECT_FALSE(conn.isOpen());
    const QStringList tables = conn.tableNames();
    // Sheets appear as tables with a "$" after the name, and the select puts that name in square
    // brackets. The plain sheet name is what sheetNames returns.
    ASSERT_EQ(tables, QStringList{S("Sheet1$")});
    db::Query q;
    conn.openSheet(q, S("select * from [") + tables.first() + S("]"));
    ASSERT_EQ(q.recordCount(), 4);
    // Moves to the first record explicitly before reading fields, so the test does not lean on
    // where openSheet leaves the cursor.
    q.first();
    EXPECT_EQ(q.field(S("商品名称")).asString(), S("可口可乐 330ml"));
    EXPECT_EQ(q.field(S("单价")).asString(), S("12.5"));
    q.next();
    EXPECT_EQ(q.field(S("备注")).asString(), S("含税"));

    db::Query header;
    // A condition that is never true asks for the columns alone: the field names are there and no
    // record is.
    conn.openSheet(header, S("select * from [Sheet1$] where 1>2"));
    EXPECT_EQ(header.fieldNames(), sampleTable().headers);
    EXPECT_EQ(header.recordCount(), 0);

    db::Query missing;
    // A sheet that does not exist raises DbError when it is opened; it does not give an empty
    // query.
    EXPECT_THROW(conn.openSheet(missing, S("select * from [Sheet2$]")), db::DbError);
}

TEST_P(RoundTrip, ManyLongChineseTexts)
{
    // Long, mostly distinct texts cross record boundaries in the .xls string table.
    TableData t;
    t.headers = QStringList{S("名称"), S("说明")};
    QString unit = S("进销存管理系统商品资料");
    // The unit has 11 characters and is repeated 1 to 70 times, so lengths run from 12 to 774 with
    // the number at the end. That number also keeps the texts distinct; equal ones could share one
    // entry in the string table and leave it too small to cross many records.
    for (int i = 0; i < 3000; ++i) {
        t.rows.push_back({S("商品%1").arg(i), unit.repeated(1 + i % 70) + QString::number(i)});
    }
    // One text at the greatest length the format's reader can return: kMaxCellChars for .xlsx,
    // 8,000 for .xls.
    t.rows.push_back({S("长"), QString(GetParam().longestText, QChar(u'货'))});
    const QString path = file("long");
    GetParam().write(path, t);
    const SheetData d = readSheet(path, S("Sheet1"));
    // The sizes must agree before the loop indexes both tables. The ASSERTs inside it stop at the
    // first wrong row instead of printing thousands.
    ASSERT_EQ(d.rows.size(), t.rows.size());
    for (size_t i = 0; i < t.rows.size(); ++i) {
        ASSERT_EQ(d.rows[i][0].toString(), t.rows[i][0].toString()) << i;
        ASSERT_EQ(d.rows[i][1].toString(), t.rows[i][1].toString()) << i;
    }
}

TEST_P(RoundTrip, AFullSheetOfTheOldFormatsSize)
{
    // Nearly all an .xls sheet holds; a file this big needs more than the compound file header's
    // 109 allocation sectors.
    TableData t;
    t.headers = QStringList{S("A"), S("B"), S("C"), S("D"), S("E"), S("F"), S("G"), S("H"), S("I"), S("J")};
    // The header takes one of the rows, hence r + 1: a limit of 65,536 gives 65,535 data rows, and
    // 65,535 gives 65,534.
    for (int r = 0; r + 1 < GetParam().mostRows; ++r) {
        std::vector<QVariant> row;
        // Each cell gets its own value, so a shifted row or column shows. The .5 keeps them from
        // being whole numbers, so they go through the path for fractions.
        for (int c = 0; c < 10; ++c) row.emplace_back(r * 10 + c + 0.5);
        t.rows.push_back(std::move(row));
    }
    const QString path = file("big");
    GetParam().write(path, t);
    const SheetData d = readSheet(path, S("Sheet1"));
    ASSERT_EQ(d.rows.size(), t.rows.size());
    EXPECT_EQ(d.rows[0][0].toString(), S("0.5"));
    // For 65,535 data rows the last cell is 65,534 * 10 + 9 and a half, read back as "655349.5".
    EXPECT_EQ(d.rows.back()[9].toString(), QString::number((t.rows.size() - 1) * 10 + 9) + S(".5"));
}

TEST_P(RoundTrip, OpensInLibreOffice)
{
    const QString soffice = QStandardPaths::findExecutable(S("soffice"));
    // Skips instead of failing where the program is missing, so the suite still runs on machines
    // without it.
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    const QString path = file("lo");
    GetParam().write(path, sampleTable());
    // Figures through the screen's formats, check cells and a footer: shown as the grid shows them.
    TableData shown;
    shown.headers = QStringList{S("数量"), S("金额"), S("禁用")};
    shown.formats = QStringList{S("#0.00;-#.00"), S("￥,0.00;-￥,0.00")};
    shown.rows = {{1.235, 50.625, true}, {-0.5, -1234.5, false}};
    shown.footer = {S("合计"), -1183.875};
    // The footer and its formats are shorter than the header row on purpose; the missing third
    // cell appears as the empty field at the end of the last CSV line.
    shown.footerFormats = QStringList{QString(), S("#,0.00;-#,0.00")};
    // Needs a base name other than "lo": the conversion keeps only the base name, so two equal
    // ones would end in the same CSV file.
    const QString formatted = file("lofmt");
    GetParam().write(formatted, shown);
    QProcess p;
    // A profile inside the temporary folder keeps this run apart from a LibreOffice that is
    // already open and from the user's settings. In the filter options 44 is the comma, 34 the
    // double quote and 76 UTF-8, which is how the result is decoded below.
    p.start(soffice, {S("--headless"), S("-env:UserInstallation=file://") + dir.filePath(S("profile")), S("--convert-to"),
                      S("csv:Text - txt - csv (StarCalc):44,34,76"), S("--outdir"), dir.filePath(S("csv")), path, formatted});
    // Waits up to two minutes, as a first start with a new profile is slow. Without an end to wait
    // for, the CSV files could be read before they are there.
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString csv = QString::fromUtf8(readFile(dir.filePath(S("csv/lo.csv"))));
    EXPECT_TRUE(csv.startsWith(S("商品编号,商品名称,数量,单价,备注,日期"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(S("00000001,可口可乐 330ml,12,12.5,,2024-03-05"))) << csv.toStdString();
    const QString fmt = QString::fromUtf8(readFile(dir.filePath(S("csv/lofmt.csv"))));
    // LibreOffice reads the old format's true/false cells as the numbers 1 and 0.
    const bool xls = QLatin1String(GetParam().suffix) == QLatin1String(".xls");
    // The expected lines differ between the formats in these two words only.
    const QString yes = xls ? S("1") : S("TRUE"), no = xls ? S("0") : S("FALSE");
    // The header line is dropped by mid(1). 1.235 shows as 1.24 and 50.625 as ￥50.63; -0.5 shows
    // as -.50 because the negative section "-#.00" asks for no leading zero. Amounts with a
    // thousands comma come out quoted, or CSV would split them into two fields.
    EXPECT_EQ(fmt.split(u'\n', Qt::SkipEmptyParts).mid(1),
              (QStringList{S("1.24,￥50.63,") + yes, S("-.50,\"-￥1,234.50\",") + no, S("合计,\"-1,183.88\",")}))
        << fmt.toStdString();
}

// The stored figures with the screen's formats: a spreadsheet shows what the screen shows and
// keeps every digit; check columns as true/false cells; a bold footer row of sums under them.
TEST_P(RoundTrip, NumbersKeepTheirFiguresUnderTheirColumnsFormats)
{
    TableData t;
    t.headers = QStringList{S("名称"), S("预设进价"), S("金额"), S("禁用")};
    t.formats = QStringList{QString(), S("#0.00;-#.00"), S("￥,0.00;-￥,0.00")};
    t.rows = {{S("螺丝"), 1.235, 50.625, true}, {S("螺母"), -0.5, 20.004, false}};
    // The sum 70.629 is 50.625 + 20.004. The null cells stay empty in the file, which is checked
    // below for the second column.
    t.footer = {S("记录数：2"), QVariant(), 70.629, QVariant()};
    t.footerFormats = QStringList{QString(), QString(), S("#,0.00;-#,0.00")};
    const QString path = file("formats");
    GetParam().write(path, t);

    const SheetData d = readSheet(path, S("Sheet1"));
    // Two rows and the footer: to the reader a footer is one more data row. The unrounded figures
    // below show that a format changes only how a number looks, not what is stored.
    ASSERT_EQ(d.rows.size(), 3u);
    EXPECT_EQ(d.rows[0][1].toString(), S("1.235"));
    EXPECT_EQ(d.rows[0][2].toString(), S("50.625"));
    EXPECT_EQ(d.rows[1][2].toString(), S("20.004"));
    EXPECT_EQ(d.rows[2][2].toString(), S("70.629"));
    EXPECT_EQ(d.rows[2][0].toString(), S("记录数：2"));

    const QString sheet = S("Sheet1");
    using K = CellLook::Kind;
    // The column patterns in spreadsheet notation: "#0.00" becomes "0.00", the lone comma becomes
    // "#,##0", and the currency sign is quoted as literal text.
    const QString qty = S("0.00;-#.00"), money = S("\"￥\"#,##0.00;-\"￥\"#,##0.00");
    // cellLook counts rows and columns from 0 with the header as row 0, so rows 1 and 2 are the
    // data, row 3 is the footer and row 4 lies below the table.
    EXPECT_EQ(cellLook(path, sheet, 1, 0), (CellLook{K::Text, S("")}));
    EXPECT_EQ(cellLook(path, sheet, 1, 1), (CellLook{K::Number, qty}));
    EXPECT_EQ(cellLook(path, sheet, 2, 1), (CellLook{K::Number, qty}));
    EXPECT_EQ(cellLook(path, sheet, 1, 2), (CellLook{K::Number, money}));
    EXPECT_EQ(cellLook(path, sheet, 1, 3), (CellLook{K::Boolean, S("")}));
    EXPECT_EQ(cellLook(path, sheet, 2, 3), (CellLook{K::Boolean, S("")}));
    // The footer cell takes its format from footerFormats: its code has no currency sign, though
    // the column above has one.
    EXPECT_EQ(cellLook(path, sheet, 3, 2), (CellLook{K::Number, S("#,##0.00;-#,##0.00")}));
    // A null footer cell stays Empty even in a column that has a number format, just like a cell
    // outside the table.
    EXPECT_EQ(cellLook(path, sheet, 3, 1), (CellLook{K::Empty, S("")}));
    EXPECT_EQ(cellLook(path, sheet, 4, 0), (CellLook{K::Empty, S("")}));
}

INSTANTIATE_TEST_SUITE_P(Excel, RoundTrip,
                         ::testing::Values(Format{"xlsx", ".xlsx", [](const QString& p, const TableData& t) { writeXlsx(p, t); }, kMaxCellChars, 65536},
                                           Format{"xls", ".xls", [](const QString& p, const TableData& t) { writeXls(p, t); }, 8000, 65535}),
                         [](const auto& info) { return std::string(info.param.name); });

// Feeds the reader each kind of cell a real workbook may hold. The one entry in cellStyleXfs is a
// trap: a cell's s attribute counts in cellXfs alone, so a reader that counted both lists would be
// off by one and take plain numbers for dates.
TEST(ExcelRead, XlsxCellsAsShown)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("cells.xlsx"));
    // Styles: 0 general, 1 built-in date, 2 custom date and time, 3 built-in time, 4 custom
    // number with a quoted "d" that is no date, 5 a Chinese date format.
    const QByteArray styles =
        R"(<numFmts count="3"><numFmt numFmtId="164" formatCode="yyyy/m/d\ h:mm"/><numFmt numFmtId="165" formatCode="0.00&quot;d&quot;;[Red]\-0.00"/><numFmt numFmtId="166" formatCode="[$-804]yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/></numFmts>)"
        R"(<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>)"
        R"(<cellXfs count="6"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="20"/><xf numFmtId="165"/><xf numFmtId="166"/></cellXfs>)";
    // String 2 is rich text: its runs join to "红富士 ", the space at the end is kept because of
    // xml:space, and the phonetic reading in rPh is not part of the text.
    const QByteArray sst =
        R"(<si><t>编号</t></si><si><t>名称</t></si><si><r><t>红</t></r><r><rPr><b/></rPr><t xml:space="preserve">富士 </t></r><rPh sb="0" eb="1"><t>ホン</t></rPh></si><si><t>数量</t></si>)";
    // The table starts at B2: row 2 is the header. C2 is empty, so that column is "F2"; the
    // second "编号" gets a number. Row 3 leaves out positions; row 5 is blank inside the table.
    const QByteArray cells =
        R"(<row r="2"><c r="B2" t="s"><v>0</v></c><c r="D2" t="s"><v>1</v></c><c r="E2" t="s"><v>3</v></c><c r="F2" t="s"><v>0</v></c><c r="G2" t="inlineStr"><is><t>日期</t></is></c></row>)"
        R"(<row><c r="B3"><v>1</v></c><c t="s"><v>2</v></c><c/><c t="b"><v>1</v></c><c t="inlineStr"><is><t>甲</t></is></c><c s="1"><v>45356</v></c></row>)"
        R"(<row r="4"><c r="B4" t="str"><f>A1&amp;"x"</f><v>公式文本</v></c><c r="E4" s="4"><v>7</v></c><c r="F4" t="e"><v>#N/A</v></c><c r="G4" s="2"><v>45356.431944444441</v></c></row>)"
        R"(<row r="6"><c r="B6"><v>0.30000000000000004</v></c><c r="C6" s="3"><v>0.5</v></c><c r="E6" t="b"><v>0</v></c><c r="G6" s="5"><v>45356</v></c></row>)";
    writeXlsxParts(path, cells, sst, styles);

    EXPECT_EQ(sheetNames(path), QStringList{S("数据")});  // the chart sheet is no table
    const SheetData d = readSheet(path, S("数据"));
    // "F2" is numbered within the table, where C is the second column, not by its place in the
    // sheet. The repeated "编号" becomes "编号1", so that fields can be found by a name that is
    // unique.
    EXPECT_EQ(d.columns, (QStringList{S("编号"), S("F2"), S("名称"), S("数量"), S("编号1"), S("日期")}));
    // Traced for row 3: the row has no number and follows row 2; B3 is given, so the next cells
    // are C3 to G3, and the empty element still takes up D3. In row 4 the formula cell yields its
    // stored result, and 0.431944 of a day is 10:22. Row 5 is not in the file but comes back as a
    // blank row, so later rows keep their places.
    const std::vector<std::vector<QString>> want = {
        {S("1"), S("红富士 "), S(""), S("TRUE"), S("甲"), S("2024-03-05")},
        {S("公式文本"), S(""), S(""), S("7"), S("#N/A"), S("2024-03-05 10:22:00")},
        {S(""), S(""), S(""), S(""), S(""), S("")},
        {S("0.3"), S("12:00:00"), S(""), S("FALSE"), S(""), S("2024-03-05")},
    };
    EXPECT_EQ(texts(d), want);
}

// Workbooks saved by another program (LibreOffice Calc, from a CSV file): its own shared
// strings, styles and number records, a Chinese sheet name.
class ForeignWorkbook : public ::testing::TestWithParam<const char*> {};

// The same expectations hold for both files, so the two readers must agree on text, numbers,
// dates, true/false cells and blanks. The quantity column mixes numbers with "A-01", which must
// not turn its neighbours into blanks.
TEST_P(ForeignWorkbook, ReadsAsTheUserSeesIt)
{
    // JXC_TEST_SOURCE_DIR is put in by the build, so the fixtures are found whatever the working
    // directory.
    const QString path = QDir(QStringLiteral(JXC_TEST_SOURCE_DIR "/platform")).filePath(S("fixtures/goods_lo") + S(GetParam()));
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_EQ(sheetNames(path), QStringList{S("商品")});
    const SheetData d = readSheet(path, S("商品"));
    EXPECT_EQ(d.columns, (QStringList{S("商品编号"), S("商品名称"), S("数量"), S("单价"), S("入库日期"), S("已审核"), S("备注")}));
    const std::vector<std::vector<QString>> want = {
        {S("1"), S("可口可乐 330ml"), S("12"), S("12.5"), S("2024-03-05"), S("TRUE"), S("")},
        {S("2"), S("红富士苹果（特级）"), S("-3"), S("0.3"), S("2023-12-31"), S("FALSE"), S("含税")},
        {S("6901234567890"), S("混合列"), S("A-01"), S("1234567.891"), S(""), S(""), S("第三行")},
    };
    EXPECT_EQ(texts(d), want);
}

// The + 1 steps over the dot, since gtest allows only letters, digits and underscores in test
// names.
INSTANTIATE_TEST_SUITE_P(Excel, ForeignWorkbook, ::testing::Values(".xlsx", ".xls"),
                         [](const auto& info) { return std::string(info.param + 1); });

// Numbers and texts in one column each keep their value; the column is not given one type that
// would blank out the others. The 13-digit barcode must also be spelled in full, without an
// exponent.
TEST(ExcelRead, MixedColumnsReadAsText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("mixed.xlsx"));
    writeXlsxParts(path,
                   R"(<row r="1"><c r="A1" t="inlineStr"><is><t>条码</t></is></c></row>)"
                   R"(<row r="2"><c r="A2"><v>6901234567890</v></c></row>)"
                   R"(<row r="3"><c r="A3" t="inlineStr"><is><t>A-01</t></is></c></row>)"
                   R"(<row r="4"><c r="A4"><v>12</v></c></row>)");
    const SheetData d = readSheet(path, S("数据"));
    EXPECT_EQ(texts(d), (std::vector<std::vector<QString>>{{S("6901234567890")}, {S("A-01")}, {S("12")}}));
}

// With date1904 set, serial 0 is the first of January 1904, so the flag in the workbook part has
// to reach the conversion of each cell. The cell uses style 1, built-in format 14, which marks it
// as a date.
TEST(ExcelRead, Dates1904)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("mac.xlsx"));
    writeXlsxParts(path, R"(<row r="1"><c r="A1" t="inlineStr"><is><t>日期</t></is></c></row><row r="2"><c r="A2" s="1"><v>0</v></c></row>)",
                   {}, R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs>)",
                   R"(<workbookPr date1904="1"/>)");
    EXPECT_EQ(texts(readSheet(path, S("数据"))), (std::vector<std::vector<QString>>{{S("1904-01-01")}}));
}

// The 1900 count has a 29 February 1900 that never existed as day 60. So 59 is 28 February and 61
// is 1 March, and the steps before and after the gap differ by one.
TEST(ExcelRead, SerialDates)
{
    using excel::detail::DateKind;
    // The cases worth knowing: a Date drops the fraction of 45356.75; 45356.999999 is 86,399.9
    // seconds into the day, which rounds to midnight and must carry into the next date; -1 is no
    // date and stays a number, as does a serial of kind None.
    struct Case {
        double serial;
        DateKind kind;
        const char* text;
    } cases[] = {
        {1, DateKind::Date, "1900-01-01"},        {59, DateKind::Date, "1900-02-28"},
        {61, DateKind::Date, "1900-03-01"},       {45356, DateKind::Date, "2024-03-05"},
        {45356.75, DateKind::Date, "2024-03-05"}, {45356.999999, DateKind::DateTime, "2024-03-06 00:00:00"},
        {0.25, DateKind::Time, "06:00:00"},       {-1, DateKind::Date, "-1"},
        {45356.5, DateKind::None, "45356.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(excel::detail::serialText(c.serial, c.kind, false), S(c.text)) << c.serial;
}

// The .xls a writer makes with a FILEPASS record after the workbook's BOF: what a workbook
// saved with a password to open looks like to a reader.
QByteArray encryptedXls()
{
    TableData t;
    t.headers = QStringList{S("a")};
    // An ordinary workbook stream to start from. Its records stay as they are; the inserted record
    // alone makes it look protected.
    QByteArray stream = excel::detail::biffWorkbook(t, S("Sheet1"));
    const QByteArray filepass("\x2F\x00\x06\x00\x00\x00\x01\x00\x01\x00", 10);  // XOR obfuscation
    // The first record is a 4-byte header and a 16-byte body, so position 20 is right behind it.
    // The new record takes 10 bytes: type, length 6 and six bytes of content.
    stream.insert(20, filepass);
    // The sheet's position in BOUNDSHEET moves with it.
    const qsizetype bs = stream.indexOf(QByteArray("\x85\x00", 2), 20);
    // The 4 skips the record's type and length. The first field of the body is the sheet's
    // absolute position in the stream, and the sheet now starts 10 bytes later: 700 would become
    // 710.
    quint32 pos = qFromLittleEndian<quint32>(stream.constData() + bs + 4);
    qToLittleEndian<quint32>(pos + 10, stream.data() + bs + 4);
    return excel::detail::compoundFile(S("Workbook"), stream);
}

// One damaged or unsuitable file: make creates it in the given folder and sets the path, and
// reason is what the user must be told. The name becomes the test's name, so it has to be unique
// and of letters and digits.
struct BadInput {
    const char* name;
    std::function<void(const QString& dir, QString& path)> make;
    const char* reason;  // part of the message
    // The sheet to ask for. Files from the writers have "Sheet1"; those from writeXlsxParts have
    // "数据" and must say so, or the test would meet the message about a missing sheet instead.
    const char* sheet = "Sheet1";
};

class ExcelBadInput : public ::testing::TestWithParam<BadInput> {};

// Goes through the connection as the application does. Whichever call finds the fault, it must
// raise a DbError that names the file, gives the expected reason and carries the full path;
// another kind of exception fails the test.
TEST_P(ExcelBadInput, ClearMessageAndNothingRead)
{
    QTemporaryDir dir;
    QString path;
    GetParam().make(dir.path(), path);
    try {
        ExcelConnection conn;
        conn.setPath(path);
        db::Query q;
        conn.openSheet(q, S("select * from [%1$]").arg(S(GetParam().sheet)));
        // Reached only if nothing was thrown. FAIL returns from the test without throwing, so the
        // handler below does not catch it.
        FAIL() << "read without error";
    } catch (const db::DbError& e) {
        // The text shows only the file's name, while fileName() below returns the whole path.
        EXPECT_TRUE(e.message().startsWith(S("无法读取Excel文件：") + QFileInfo(path).fileName())) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(S(GetParam().reason))) << e.message().toStdString();
        EXPECT_EQ(e.fileName(), path);
    }
}

// Cases pair a file with its message. Damage of many kinds shares the words "不是Excel工作簿"; a
// password, a missing sheet, a missing header row and excessive size have their own.
const BadInput kBadInputs[] = {
    {"Missing", [](const QString& d, QString& p) { p = d + S("/没有.xlsx"); }, "文件不存在"},
    {"TextFile", [](const QString& d, QString& p) { p = d + S("/a.xlsx"); writeFile(p, "编号,名称\n1,x\n"); }, "不是Excel工作簿"},
    {"EmptyFile", [](const QString& d, QString& p) { p = d + S("/a.xls"); writeFile(p, {}); }, "不是Excel工作簿"},
    {"ZipWithoutWorkbook",
     [](const QString& d, QString& p) {
         p = d + S("/a.xlsx");
         // A sound zip that belongs to another kind of document: being a zip is not enough, a
         // workbook must be found in it.
         writeZip(p, {{"word/document.xml", "<document/>"}});
     },
     "不是Excel工作簿"},
    {"TruncatedXlsx",
     [](const QString& d, QString& p) {
         p = d + S("/a.xlsx");
         writeXlsx(p, sampleTable());
         const QByteArray all = readFile(p);
         // A zip keeps its directory at the end, so half a file has lost the list of its parts.
         writeFile(p, all.left(all.size() / 2));
     },
     "不是Excel工作簿"},
    {"BrokenXml",
     [](const QString& d, QString& p) {
         p = d + S("/a.xlsx");
         // The fragment stops inside a tag, so the closing tags that follow make the XML malformed
         // after one good row. That row must not be returned as if it were the whole sheet.
         writeXlsxParts(p, "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row><row><c");
     },
     "不是Excel工作簿", "数据"},
    {"SharedStringOutOfRange",
     [](const QString& d, QString& p) {
         p = d + S("/a.xlsx");
         // The table holds one string and the cell asks for index 3.
         writeXlsxParts(p, R"(<row r="1"><c r="A1" t="s"><v>3</v></c></row>)", "<si><t>x</t></si>");
     },
     "不是Excel工作簿", "数据"},
    {"DamagedXls",
     [](const QString& d, QString& p) {
         p = d + S("/a.xls");
         writeXls(p, sampleTable());
         QByteArray all = readFile(p);
         // The compound file header takes the first 512 bytes, so 600 leaves it whole and cuts off
         // what it points to. The file is recognised by its start and fails only further on.
         writeFile(p, all.left(600));
     },
     "不是Excel工作簿"},
    {"EncryptedXlsx",
     [](const QString& d, QString& p) {
         p = d + S("/a.xlsx");
         // A password-protected .xlsx is not a zip but a compound file with a stream of this name.
         // The reader has to go by the content, not the suffix, and the filler bytes are not
         // looked at for the message.
         writeFile(p, excel::detail::compoundFile(S("EncryptedPackage"), QByteArray(5000, '\x5A')));
     },
     "设置了打开密码"},
    {"EncryptedXls", [](const QString& d, QString& p) { p = d + S("/a.xls"); writeFile(p, encryptedXls()); }, "设置了打开密码"},
    {"MissingSheetXlsx", [](const QString& d, QString& p) { p = d + S("/a.xlsx"); writeXlsx(p, sampleTable()); }, "没有工作表“Sheet2”", "Sheet2"},
    {"MissingSheetXls", [](const QString& d, QString& p) { p = d + S("/a.xls"); writeXls(p, sampleTable()); }, "没有工作表“Sheet2”", "Sheet2"},
    {"NoHeaderRowXlsx", [](const QString& d, QString& p) { p = d + S("/a.xlsx"); writeXlsx(p, TableData{}); }, "没有标题行"},
    {"NoHeaderRowXls", [](const QString& d, QString& p) { p = d + S("/a.xls"); writeXls(p, TableData{}); }, "没有标题行"},
    {"CellTooLarge",
     [](const QString& d, QString& p) {
         p = d + S("/a.xlsx");
         // One character over the limit, in the second row, so that the message has to name the
         // right cell, A2.
         writeXlsxParts(p, R"(<row r="1"><c r="A1" t="inlineStr"><is><t>名称</t></is></c></row><row r="2"><c r="A2" t="inlineStr"><is><t>)" +
                               QByteArray(kMaxCellChars + 1, 'x') + "</t></is></c></row>");
     },
     "单元格A2内容过长", "数据"},
    {"CellBeyondTheSheet",
     [](const QString& d, QString& p) {
         p = d + S("/a.xlsx");
         // XFD is the last of the 16,384 columns; XFE is the one after it.
         writeXlsxParts(p, R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)");
     },
     "不是Excel工作簿", "数据"},
    // A row Excel cannot hold: the sheet is too large, whether the row or its cell says so; a row
    // numbered 0 is a damaged file.
    {"RowBeyondTheSheet",
     [](const QString& d, QString& p) {
         p = d + S("/a.xlsx");
         // The cell has no position of its own, so the row's number alone has to be caught:
         // 1,048,577 is one more than a sheet holds.
         writeXlsxParts(p, R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="1048577"><c><v>1</v></c></row>)");
     },
     "文件太大，不能导入：工作表“数据”超过1048576行", "数据"},
    {"CellBeyondTheLastRow",
     [](const QString& d, QString& p) {
         p = d + S("/a.xlsx");
         // Here the row is an ordinary 1 and only the cell's reference is too far down.
         writeXlsxParts(p, R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1048577"><v>1</v></c></row>)");
     },
     "文件太大，不能导入：工作表“数据”超过1048576行", "数据"},
    {"RowNumberedZero",
     [](const QString& d, QString& p) {
         p = d + S("/a.xlsx");
         writeXlsxParts(p, R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="0"><c><v>1</v></c></row>)");
     },
     "不是Excel工作簿", "数据"},
    {"SparseSheetTooLarge",
     [](const QString& d, QString& p) {
         p = d + S("/a.xlsx");
         // Both cells lie within the sheet's limits, but the table between them would be 1,048,576
         // by 16,384, over 17 thousand million cells. The size must be judged by the area to be
         // filled, not by the cells present or by the file's length.
         writeXlsxParts(p, R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="1048576"><c r="XFD1048576"><v>1</v></c></row>)");
     },
     "太大", "数据"},
    // Limits of the reader that hold whatever the file's size: a text or tag the XML reader would
    // hold whole, and nesting it would keep a level of for each.
    {"TextRunTooLong",
     [](const QString& d, QString& p) {
         p = d + S("/a.xlsx");
         // 2 << 20 is 2,097,152 characters in one run. The cell is over its own limit too, yet the
         // expected words are those for a file that is too large: the limit on a run strikes
         // before the cell's length is judged.
         writeXlsxParts(p, R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" + QByteArray(2 << 20, 'x') + "</t></is></c></row>");
     },
     "文件太大", "数据"},
    {"NestedTooDeep",
     [](const QString& d, QString& p) {
         p = d + S("/a.xlsx");
         // Well-formed XML with 300 levels inside a cell; only the depth is wrong, so the message
         // speaks of size and not of damage.
         writeXlsxParts(p, R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="2"><c r="A2">)" + QByteArray("<x>").repeated(300) +
                               QByteArray("</x>").repeated(300) + "</c></row>");
     },
     "文件太大", "数据"},
};

INSTANTIATE_TEST_SUITE_P(Excel, ExcelBadInput, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExcelWrite, TooManyRowsForXlsIsRefusedAndTheOldFileKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("old.xls"));
    writeFile(path, "old");
    TableData t;
    t.headers = QStringList{S("a")};
    // With the header this makes 65,537 rows, one more than .xls can hold.
    t.rows.assign(65536, std::vector<QVariant>{1});
    try {
        writeXls(path, t);
        FAIL() << "wrote 65,537 rows into .xls";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(S("超过了.xls格式最多的65536行"))) << e.message().toStdString();
    }
    // The refusal must come before the target is touched, so a failed export does not cost the
    // user the earlier file.
    EXPECT_EQ(readFile(path), QByteArray("old"));
    // Now header and data fill the sheet exactly. It is not read back, because the reader refuses
    // a sheet that uses the last row.
    t.rows.pop_back();
    writeXls(path, t);
    // A number cell takes 18 bytes in the stream, a 4-byte header and 14 bytes of body, so a
    // smaller file would lack rows.
    EXPECT_GT(QFileInfo(path).size(), 65535 * 18);
}

TEST(ExcelWrite, SheetNamesExcelRefusesAreMadeValid)
{
    QTemporaryDir dir;
    const QString wanted = S("进货/退货[2024]:明细?*\\一二三四五六七八九十甲乙丙丁戊己");
    const QString made = S("进货_退货_2024__明细___一二三四五六七八九十甲乙丙丁");
    for (const QString& name : {S("a.xlsx"), S("a.xls")}) {
        const QString path = dir.filePath(name);
        // The last letter of the file name picks the writer; the same test is used in the two
        // tests below.
        name.endsWith(S("x")) ? writeXlsx(path, sampleTable(), wanted) : writeXls(path, sampleTable(), wanted);
        EXPECT_EQ(sheetNames(path), QStringList{made}) << name.toStdString();
    }
}

TEST(ExcelWrite, CellTooLongIsRefused)
{
    QTemporaryDir dir;
    TableData t;
    t.headers = QStringList{S("a")};
    t.rows = {{QString(kMaxCellChars + 1, QChar(u'x'))}};
    for (const QString& name : {S("a.xlsx"), S("a.xls")}) {
        const QString path = dir.filePath(name);
        EXPECT_THROW(name.endsWith(S("x")) ? writeXlsx(path, t) : writeXls(path, t), db::DbError);
        EXPECT_FALSE(QFile::exists(path));
        // The unfinished file under the ".part" name has to go as well, or failed exports would
        // pile up beside the target.
        EXPECT_FALSE(QFile::exists(path + S(".part")));
    }
}

TEST(ExcelWrite, UnwritablePlaceGivesAMessage)
{
    QTemporaryDir dir;
    for (const QString& name : {S("nofolder/a.xlsx"), S("nofolder/a.xls")}) {
        const QString path = dir.filePath(name);
        try {
            // Declared inside the try block, so it is gone by the time the cursor is checked after
            // the handler.
            ui::ScriptedDialogs dialogs;
            name.endsWith(S("x")) ? writeXlsx(path, sampleTable()) : writeXls(path, sampleTable());
            FAIL() << "wrote into a missing folder";
        } catch (const db::DbError& e) {
            // "a.xls" is also how "a.xlsx" begins, so one check serves both formats.
            EXPECT_TRUE(e.message().startsWith(S("无法写入Excel文件：a.xls"))) << e.message().toStdString();
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "busy cursor left after a failed write";
    }
}

TEST(ExcelWrite, XlsxHeaderIsBoldAndWidthsSet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("a.xlsx"));
    writeXlsx(path, sampleTable());
    const QString styles = zipPart(path, "xl/styles.xml");
    const QString sheet = zipPart(path, "xl/worksheets/sheet1.xml");
    // Cell format 1 is the bold one: its font carries <b/>.
    EXPECT_TRUE(styles.contains(S("<font><b/>"))) << styles.toStdString();
    // Header cells carry format 1, and data cells have no s attribute, which means format 0. The
    // type "s" shows that texts go through the shared strings in both.
    EXPECT_TRUE(sheet.contains(S("<c r=\"A1\" s=\"1\" t=\"s\">"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(S("<c r=\"A2\" t=\"s\">"))) << sheet.toStdString();
    // 64 pixels are Excel's 8.43 characters; 80 are 10.71.
    EXPECT_TRUE(sheet.contains(S("<col min=\"1\" max=\"1\" width=\"11.42578125\""))) << sheet.toStdString();
    // The fourth width is 0, so no element is written for it. The width of the first column is 80
    // / 7 cut down to whole 256ths: 2925 / 256 is 11.42578125.
    EXPECT_FALSE(sheet.contains(S("<col min=\"4\""))) << sheet.toStdString();
}

TEST(ExcelWrite, XlsHeaderIsBoldAndWidthsSet)
{
    // Read the BIFF records back: the header cells use the bold format, data cells the plain
    // one, and the given widths are there.
    const QByteArray s = excel::detail::biffWorkbook(sampleTable(), S("Sheet1"));
    std::vector<std::pair<quint16, QByteArray>> recs;
    // A BIFF stream is a chain of records: two bytes of type, two of length, then the body. The
    // condition makes sure a whole 4-byte header is left before it is read.
    for (qsizetype at = 0; at + 4 <= s.size();) {
        const quint16 type = qFromLittleEndian<quint16>(s.constData() + at);
        const quint16 len = qFromLittleEndian<quint16>(s.constData() + at + 2);
        recs.push_back({type, s.mid(at + 4, len)});
        at += 4 + len;
    }
    std::vector<quint16> fontWeights, xfFonts, colWidths;
    int headerCells = 0, dataCells = 0;
    for (const auto& [type, body] : recs) {
        // Offsets count from the start of the record's body, as the type and length were taken off
        // above.
        const auto u16 = [&](int off) { return qFromLittleEndian<quint16>(body.constData() + off); };
        // Picks out four things: the weight from font records (0x0031), the font number from cell
        // formats (0x00E0), the width from column records (0x007D), and below the row and format
        // of text and number cells (0x00FD and 0x0203).
        if (type == 0x0031) fontWeights.push_back(u16(6));
        if (type == 0x00E0) xfFonts.push_back(u16(0));
        if (type == 0x007D) colWidths.push_back(u16(4));
        if (type == 0x00FD || type == 0x0203) {
            const quint16 xf = u16(4);
            // Row 0 is the header and must use format 16; other rows use 15, the first format for
            // cells after the 15 style formats. The sample has no column formats, so no further
            // ones appear.
            ASSERT_EQ(xf, u16(0) == 0 ? 16 : 15);
            (u16(0) == 0 ? headerCells : dataCells)++;
        }
    }
    // Numbers 0 to 16, so that index 16 on the next check exists.
    ASSERT_EQ(xfFonts.size(), 17u);
    // Font numbers skip 4: font 5 is the fifth record.
    EXPECT_EQ(xfFonts[16], 5);
    // Index 4 is that fifth record; 700 is bold and 400 is normal weight.
    EXPECT_EQ(fontWeights[4], 700);
    EXPECT_EQ(fontWeights[0], 400);
    EXPECT_EQ(headerCells, 6);
    EXPECT_GT(dataCells, 0);
    // Excel keeps widths in 1/256 of a character, about 7 pixels: 64 pixels are its 8.43.
    const int pixels[] = {80, 200, 60, 120};
    // Five widths were given and the 0 is left out, so the last entry here belongs to the fifth
    // column.
    ASSERT_EQ(colWidths.size(), 4u);
    // 80 pixels give 2,925.7 and 60 give 2,194.3. The tolerance of 2 leaves room for how the
    // writer rounds.
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(colWidths[i], pixels[i] * 256 / 7.0, 2.0) << i;
}

// The display patterns in a spreadsheet's own number format notation.
struct FormatCase {
    // The pattern as columns and footers carry it, in TableData's formats and footerFormats.
    const char* pattern;
    // The code expected in the workbook; cellLook returns codes in the same notation.
    const char* code;
};

class NumberFormatCode : public ::testing::TestWithParam<FormatCase> {};

// The two notations look alike but differ in meaning. A lone comma in "#,0" becomes "#,##0",
// literal text is put in double quotes, and "%" is quoted because a spreadsheet would otherwise
// show 0.5 as 50%. An empty negative section is filled in as the positive one with a minus sign.
TEST_P(NumberFormatCode, SpellsThePatternAsASpreadsheetDoes)
{
    EXPECT_EQ(numberFormatCode(S(GetParam().pattern)), S(GetParam().code));
}

// Tests are named by their index, since the patterns hold characters that test names may not. A
// case added in the middle therefore renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Excel, NumberFormatCode,
    ::testing::Values(FormatCase{"", ""},                                                // General
                      FormatCase{"#,0.00;-#,0.00", "#,##0.00;-#,##0.00"},                // grouped money
                      FormatCase{"￥,0.00;-￥,0.00", "\"￥\"#,##0.00;-\"￥\"#,##0.00"},    // with its sign
                      FormatCase{"#,0;-#,0", "#,##0;-#,##0"},                            // no places
                      FormatCase{"$,0.000;-$,0.000", "$#,##0.000;-$#,##0.000"},          // a sign kept plain
                      FormatCase{"#0.00;-#.00", "0.00;-#.00"},                           // quantities: -.50
                      FormatCase{"#0;-#0", "0;-0"},
                      FormatCase{"#;-#", "#;-#"},                                        // zero shows nothing
                      FormatCase{"0.0#", "0.0#"},                                        // optional places
                      FormatCase{"#.##0", "#.000"},                                      // the last "0" fixes all
                      FormatCase{"记录数：0", "\"记录数：\"0"},                              // a counted footer
                      FormatCase{"'合计：'#,0.00", "\"合计：\"#,##0.00"},                    // a quoted literal
                      FormatCase{"0%", "0\"%\""},                                          // shown, never scaled
                      FormatCase{"0 \"件\"", "0 \"件\""},
                      FormatCase{"#,0.00;", "#,##0.00;-#,##0.00"},                       // empty negative section
                      FormatCase{"0.00;-0.00;", "0.00;-0.00;0.00"},                      // empty zero section
                      FormatCase{"0.00;(0.00);'零'", "0.00;(0.00);\"零\""},                  // three sections
                      FormatCase{"合计", "\"合计\""}),                                       // a text alone
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
