// Workbooks of any size end in bounded memory: a file whose parts expand far beyond its size is
// refused as too large, a large real one is read, and either happens inside 1 GB of address space
// (a probe process reads each file under that ceiling). The imports show the reader's own text.

#include "masterdatafixture.h"

#include "masterdata/goodsimport.h"
#include "masterdata/sideimports.h"
#include "platform/excel/workbookreader.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <functional>

using namespace jxc;
using namespace jxc::masterdata;
using namespace Qt::StringLiterals;

namespace {

// A zip package written part by part, a part's body in pieces: a file whose parts inflate to
// gigabytes is made without ever holding them.
class ZipOut {
public:
    explicit ZipOut(const QString& path) : z_(zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE)) {}
    ~ZipOut() { zipClose(z_, nullptr); }
    bool ok() const { return z_ != nullptr; }
    void open(const char* name)
    {
        zipOpenNewFileInZip64(z_, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 1);
    }
    void write(const QByteArray& bytes) { zipWriteInFileInZip(z_, bytes.constData(), static_cast<unsigned>(bytes.size())); }
    // `unit` `times` over, written in blocks of about 4 MB.
    void repeat(const QByteArray& unit, qint64 times)
    {
        const qint64 perBlock = std::max<qint64>(1, (4 << 20) / unit.size());
        const QByteArray block = unit.repeated(static_cast<qsizetype>(std::min(perBlock, times)));
        for (; times >= perBlock; times -= perBlock) write(block);
        if (times > 0) write(unit.repeated(static_cast<qsizetype>(times)));
    }
    void close() { zipCloseFileInZip(z_); }
    void part(const char* name, const QByteArray& bytes)
    {
        open(name);
        write(bytes);
        close();
    }

private:
    zipFile z_;
};

const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A one-sheet workbook whose sheet data and shared strings the callers write.
void writeBook(const QString& path, const std::function<void(ZipOut&)>& sheetData,
               const std::function<void(ZipOut&)>& sharedStrings = {})
{
    ZipOut z(path);
    ASSERT_TRUE(z.ok());
    z.part("xl/workbook.xml",
           R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns=")" + kMain +
               R"(" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)");
    z.part("xl/_rels/workbook.xml.rels",
           R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)");
    z.open("xl/worksheets/sheet1.xml");
    z.write(R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns=")" + kMain + R"("><sheetData>)");
    sheetData(z);
    z.write("</sheetData></worksheet>");
    z.close();
    if (sharedStrings) {
        z.open("xl/sharedStrings.xml");
        z.write(R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns=")" + kMain + R"(">)");
        sharedStrings(z);
        z.write("</sst>");
        z.close();
    }
}

// A header row of `columns` names.
QByteArray headerRow(int columns)
{
    QByteArray row = R"(<row r="1">)";
    for (int c = 0; c < columns; ++c) row += R"(<c t="inlineStr"><is><t>列)" + QByteArray::number(c + 1) + "</t></is></c>";
    return row + "</row>";
}

struct Probe {
    bool finished = false;
    QString outcome;  // "read <rows> <columns>" or "refused"
    QString text;     // what the import shows when refused
    qint64 peakKb = 0;
    QString output;
};

// Reads `path` in the probe process under an address space of `mib` MiB.
Probe probe(const QString& path, int mib = 1024)
{
    QProcess p;
    p.start(QStringLiteral(JXC_WORKBOOK_PROBE), {path, QString::number(mib)});
    Probe r;
    if (!p.waitForFinished(300'000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.output = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
    QStringList out = r.output.split(u'\n', Qt::SkipEmptyParts);
    out.removeIf([](const QString& line) { return line.startsWith(u"address space"_s); });
    r.finished = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && !out.isEmpty() &&
                 out.last().startsWith(u"peak "_s);
    if (!r.finished) return r;
    r.peakKb = out.last().mid(5).toLongLong();
    r.outcome = out.first();
    if (r.outcome == u"refused"_s) r.text = out.mid(1, out.size() - 2).join(u'\n');
    return r;
}

struct SizeCase {
    const char* name;
    std::function<void(const QString& path)> make;
    const char* outcome;           // "refused", or the "read ..." line
    const char* reason = nullptr;  // part of the refusal, when it names a limit
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class WorkbookSize : public ::testing::TestWithParam<SizeCase> {};

// Every file here is a few megabytes at most, except the real one of about 100 MB.
const SizeCase kSizeCases[] = {
    // 20 million cells of "1", ten to a row: some 600 KB on disk.
    {"CellsBomb",
     [](const QString& p) {
         writeBook(p, [](ZipOut& z) {
             z.write(headerRow(10));
             z.repeat("<row>" + QByteArray("<c><v>1</v></c>").repeated(10) + "</row>", 2'000'000);
         });
     },
     "refused"},
    // 20,000 shared strings of 32,767 characters, each cell of 20,000 rows naming one.
    {"SharedStringsBomb",
     [](const QString& p) {
         writeBook(
             p,
             [](ZipOut& z) {
                 z.write(headerRow(1));
                 z.repeat(R"(<row><c t="s"><v>0</v></c></row>)", 20'000);
             },
             [](ZipOut& z) { z.repeat("<si><t>" + QByteArray(excel::kMaxCellChars, 'a') + "</t></si>", 20'000); });
     },
     "refused"},
    // One text of 600 million characters.
    {"LongTextBomb",
     [](const QString& p) {
         writeBook(p, [](ZipOut& z) {
             z.write(headerRow(1));
             z.write(R"(<row r="2"><c t="inlineStr"><is><t>)");
             z.repeat(QByteArray(1 << 20, 'a'), 600);
             z.write("</t></is></c></row>");
         });
     },
     "refused"},
    // Fifty million open elements inside one cell.
    {"DepthBomb",
     [](const QString& p) {
         writeBook(p, [](ZipOut& z) {
             z.write(headerRow(1));
             z.write(R"(<row r="2"><c>)");
             z.repeat("<x>", 50'000'000);
         });
     },
     "refused"},
    // 600 MB of elements the reader passes over.
    {"PartBomb",
     [](const QString& p) {
         writeBook(p, [](ZipOut& z) {
             z.write(headerRow(1));
             z.repeat("<x/>", 150'000'000);
         });
     },
     "refused"},
    // A sheet just inside the limits, every cell a number of its own: read.
    {"LargestReadable",
     [](const QString& p) {
         writeBook(p, [](ZipOut& z) {
             z.write(headerRow(8));
             QByteArray rows;
             for (int r = 0; r < 490'000; ++r) {
                 rows += "<row>";
                 for (int c = 0; c < 8; ++c) rows += "<c><v>" + QByteArray::number(1000000.0 + r * 8 + c + 0.25, 'f', 2) + "</v></c>";
                 rows += "</row>";
                 if (rows.size() > (4 << 20)) {
                     z.write(rows);
                     rows.clear();
                 }
             }
             z.write(rows);
         });
     },
     "read 490000 8"},
    // A real goods list of about 100 MB: 46,000 goods with long descriptions in Chinese that do
    // not compress, as shared strings.
    {"RealHundredMegabytes",
     [](const QString& p) {
         QRandomGenerator rng(7);
         constexpr int goods = 46'000;
         writeBook(
             p,
             [](ZipOut& z) {
                 z.write(R"(<row r="1"><c t="inlineStr"><is><t>商品编号</t></is></c><c t="inlineStr"><is><t>商品名称</t></is></c><c t="inlineStr"><is><t>数量</t></is></c></row>)");
                 QByteArray rows;
                 for (int r = 0; r < goods; ++r) {
                     rows += R"(<row><c><v>)" + QByteArray::number(10000000 + r) + R"(</v></c><c t="s"><v>)" +
                             QByteArray::number(r) + R"(</v></c><c><v>)" + QByteArray::number(r % 97) + "</v></c></row>";
                 }
                 z.write(rows);
             },
             [&rng](ZipOut& z) {
                 for (int r = 0; r < goods; ++r) {
                     QString text;
                     text.reserve(1000);
                     for (int i = 0; i < 1000; ++i) text += QChar(char16_t(0x4E00 + rng.bounded(20000)));
                     z.write("<si><t>" + text.toUtf8() + "</t></si>");
                 }
             });
         ASSERT_GT(QFileInfo(p).size(), 100'000'000);
     },
     "read 46000 3"},
    // Excel's last row, unnumbered rows counted down to it: read.
    {"ExcelsLastRow",
     [](const QString& p) {
         writeBook(p, [](ZipOut& z) {
             z.write(headerRow(1));
             z.repeat("<row><c><v>1</v></c></row>", 1'048'575);
         });
     },
     "read 1048575 1"},
    // One row more, unnumbered as above: the sheet holds more rows than Excel allows.
    {"RowsBeyondExcel",
     [](const QString& p) {
         writeBook(p, [](ZipOut& z) {
             z.write(headerRow(1));
             z.repeat("<row><c><v>1</v></c></row>", 1'048'576);
         });
     },
     "refused", "超过1048576行"},
    // A row numbered past Excel's last, in a file of a few hundred bytes.
    {"RowNumberedBeyondExcel",
     [](const QString& p) {
         writeBook(p, [](ZipOut& z) {
             z.write(headerRow(1));
             z.write(R"(<row r="1048577"><c><v>1</v></c></row>)");
         });
     },
     "refused", "超过1048576行"},
    // A cell of a numbered row whose reference is past Excel's last row, far past any integer.
    {"CellNumberedBeyondExcel",
     [](const QString& p) {
         writeBook(p, [](ZipOut& z) {
             z.write(headerRow(1));
             z.write(R"(<row r="2"><c r="A99999999999999999999"><v>1</v></c></row>)");
         });
     },
     "refused", "超过1048576行"},
};

TEST_P(WorkbookSize, ReadOrRefusedWithinOneGigabyte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"book.xlsx"_s);
    GetParam().make(path);
    ASSERT_LT(QFileInfo(path).size(), 120'000'000);
    const Probe r = probe(path);
    ASSERT_TRUE(r.finished) << "the read did not end normally: " << r.output.toStdString();
    EXPECT_EQ(r.outcome, QString::fromUtf8(GetParam().outcome)) << r.text.toStdString();
    if (r.outcome == u"refused"_s) {
        EXPECT_TRUE(r.text.contains(u"文件太大"_s)) << r.text.toStdString();
        EXPECT_NE(r.text, kNotExcelText);
        // Refused by a limit of the reader, long before memory ran out.
        EXPECT_FALSE(r.text.contains(u"内存"_s)) << r.text.toStdString();
        if (GetParam().reason) {
            EXPECT_TRUE(r.text.contains(QString::fromUtf8(GetParam().reason))) << r.text.toStdString();
        }
    }
    EXPECT_LT(r.peakKb, 1024 * 1024);
    std::printf("[ peak     ] %s: %lld MB for a file of %.1f MB\n", GetParam().name, r.peakKb / 1024,
                QFileInfo(path).size() / 1e6);
}

INSTANTIATE_TEST_SUITE_P(Files, WorkbookSize, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A workbook within the limits on a machine with too little memory for it: the import says so
// instead of ending the program.
TEST(WorkbookSizeMemory, OutOfMemoryIsRefusedWithAMessage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"book.xlsx"_s);
    const SizeCase& largest = kSizeCases[5];
    ASSERT_STREQ(largest.name, "LargestReadable");
    largest.make(path);
    const Probe r = probe(path, 200);
    ASSERT_TRUE(r.finished) << "the read did not end normally: " << r.output.toStdString();
    EXPECT_EQ(r.outcome, u"refused"_s);
    EXPECT_TRUE(r.text.contains(u"文件太大"_s) && r.text.contains(u"内存"_s)) << r.text.toStdString();
}

// The imports show the reader's text for a workbook too large, not the one for a file that is
// not a workbook.
class WorkbookSizeImports : public test::MasterdataTest {};

TEST_F(WorkbookSizeImports, ImportsSayTheFileIsTooLarge)
{
    struct TooLarge {
        const char* file;
        QByteArray rows;
    };
    const TooLarge books[] = {
        // Two cells a sheet apart ask for more than the table may hold.
        {"wide.xlsx", R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="1048576"><c r="XFD1048576"><v>1</v></c></row>)"},
        // A row past Excel's last is more than a sheet may hold.
        {"long.xlsx", R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="1048577"><c r="A1048577"><v>1</v></c></row>)"},
    };
    GoodsImport goods;
    for (const TooLarge& book : books) {
        SCOPED_TRACE(book.file);
        const QString path = dir->file(QString::fromLatin1(book.file));
        writeBook(path, [&book](ZipOut& z) { z.write(book.rows); });
        const QString expected = excel::tooLargeText(path, {}).section(u"\r\n\r\n"_s, 0, 0);

        const cmd::Outcome g = goods.readColumns(path);
        EXPECT_FALSE(g.isDone());
        EXPECT_TRUE(g.message.startsWith(expected) && g.message.contains(u"文件太大"_s)) << g.message.toStdString();

        QString refusal;
        EXPECT_FALSE(readSideRows(path, &refusal));
        EXPECT_TRUE(refusal.contains(u"文件太大"_s)) << refusal.toStdString();
    }

    // A file that is no workbook keeps its own text.
    const QString text = dir->file(u"a.xlsx"_s);
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("编号,名称\n");
    f.close();
    EXPECT_EQ(goods.readColumns(text).message, notExcelText(u"文件不是Excel工作簿，或者文件已经损坏！"_s));
}

}  // namespace
