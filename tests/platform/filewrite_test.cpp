// The files written for the clerk (the workbooks, the report exports, the report template) on
// places where they cannot be written, the failures real ones: a disk without room, a folder the
// operator may not write, a disk that only reads, each at the target's folder or at the system's
// temporary folder that the .xlsx writer works in first. Each failure names its true cause in
// the program's words with the system's or the library's after them; nothing cut is left behind
// and a file already there keeps its content. A writer that needs no temporary folder writes as
// usual when only that folder fails.

#include "platform/db/dberror.h"
#include "platform/excel/workbookwriter.h"
#include "platform/report/report.h"
#include "platform/win/filewrite.h"
#include "support/diskfaults.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace jxc;
using jxc::test::readFile;
using jxc::test::writeFile;

namespace {

QString utf8(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
}

excel::TableData manyRows(int n)
{
    excel::TableData t;
    t.headers = QStringList{utf8("商品编号"), utf8("商品名称"), utf8("数量")};
    for (int i = 0; i < n; ++i)
        t.rows.push_back({QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), utf8("红富士苹果（特级）%1").arg(i), i});
    return t;
}

// A page of forty long lines: each export of it, and the template itself, is larger than the room
// a full disk leaves, so that a write is cut in the middle.
report::Template manyLines()
{
    report::Band title;
    title.type = report::BandType::ReportTitle;
    title.height = 250;
    for (int i = 0; i < 40; ++i) {
        report::ReportObject o;
        o.top = i * 6;
        o.width = 190;
        o.text = utf8("第%1行：红富士苹果（特级）二十斤装，产地山东烟台，冷库存放，保质期六十天，按箱出售").arg(i + 1);
        title.objects.push_back(o);
    }
    report::Template t;
    t.title = utf8("商品清单");
    t.bands.push_back(title);
    return t;
}

// A place that fails. The target folder and, once the old files stand in it, the fault made;
// `fault` returns the folder at fault ("" where this system cannot make it).
struct FailingPlace {
    const char* name;
    bool temporary;  // the system's temporary folder is at fault, the target's is sound
    QString (*target)(test::SmallDisk& disk, const QString& roomy);
    QString (*fault)(test::SmallDisk& disk, const QString& roomy, const QString& target);
    const char* said;   // the sentence of the cause, %1 the folder at fault
    const char* words;  // the system's or the library's, in brackets after it
};
void PrintTo(const FailingPlace& p, std::ostream* os) { *os << p.name; }

// The folder `name` beside the disk, created.
QString beside(const QString& roomy, const char* name)
{
    const QString folder = roomy + QLatin1Char('/') + utf8(name);
    QDir().mkpath(folder);
    return folder;
}

QString onTheDisk(test::SmallDisk& disk, const QString&) { return disk.path(); }
QString besideTheDisk(test::SmallDisk&, const QString& roomy) { return beside(roomy, "报表"); }

QString readOnlyFolder(const QString& folder)
{
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    return folder;
}

QString temporaryFolder(const QString& folder)
{
    qputenv("TMPDIR", QFile::encodeName(folder));
    return QDir::tempPath();
}

const FailingPlace kPlaces[] = {
    // The target's disk has 4 KB left, less than any of the files: each is cut there.
    {"TargetDiskFull", false, onTheDisk,
     [](test::SmallDisk& disk, const QString&, const QString& target) {
         disk.leaveRoom(4096);
         return target;
     },
     "磁盘空间不足，文件没有写入。请清理文件夹 %1 所在磁盘的空间后再试。", "No space left on device"},
    // A folder the operator may read but not write.
    {"TargetFolderNotWritable", false, [](test::SmallDisk&, const QString& roomy) { return beside(roomy, "只读"); },
     [](test::SmallDisk&, const QString&, const QString& target) { return readOnlyFolder(target); },
     "没有写入文件夹 %1 的权限，文件没有写入。请另选一个文件夹保存，或请管理员开放它的写权限后再试。", "Permission denied"},
    // A write-protected medium.
    {"TargetDiskReadOnly", false, onTheDisk,
     [](test::SmallDisk& disk, const QString&, const QString& target) { return disk.makeReadOnly() ? target : QString(); },
     "文件夹 %1 所在的磁盘只能读取，文件没有写入。请另选一个文件夹保存。", "Read-only file system"},
    // The temporary folder's disk has 32 KB left: the .xlsx library's parts are cut there.
    {"TemporaryDiskFull", true, besideTheDisk,
     [](test::SmallDisk& disk, const QString&, const QString&) {
         disk.leaveRoom(32 * 1024);
         return temporaryFolder(disk.path());
     },
     "磁盘空间不足，文件没有写入。请清理系统的临时文件夹 %1 所在磁盘的空间后再试。",
     "Zip generic error ZIP_ERRNO while creating the xlsx file."},
    // The system's temporary folder may not be written: choosing another target would not help.
    {"TemporaryFolderNotWritable", true, besideTheDisk,
     [](test::SmallDisk&, const QString& roomy, const QString&) {
         return temporaryFolder(readOnlyFolder(beside(roomy, "临时")));
     },
     "没有写入系统的临时文件夹 %1 的权限，文件没有写入。请管理员开放它的写权限后再试。", "Permission denied"},
    {"TemporaryDiskReadOnly", true, besideTheDisk,
     [](test::SmallDisk& disk, const QString&, const QString&) {
         return disk.makeReadOnly() ? temporaryFolder(disk.path()) : QString();
     },
     "系统的临时文件夹 %1 所在的磁盘只能读取，文件没有写入。请管理员为系统另设一个可以写入的临时文件夹后再试。",
     "Read-only file system"},
};

class FileWriteFailure : public ::testing::TestWithParam<FailingPlace> {};

TEST_P(FileWriteFailure, SaysTheTrueCauseAndLeavesNothingCut)
{
    const FailingPlace& p = GetParam();
    QTemporaryDir roomy;
    test::SmallDisk disk(1024);
    JXC_NEEDS_SMALL_DISK(disk);
    // The temporary folder and the permissions as they were, whatever the test finds.
    struct Restore {
        QByteArray temp = qgetenv("TMPDIR");
        QString roomy;
        ~Restore()
        {
            qputenv("TMPDIR", temp);
            QDirIterator it(roomy, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext()) QFile::setPermissions(it.next(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    } restore{qgetenv("TMPDIR"), roomy.path()};
    test::WithoutOverride asAClerk;

    report::Report rep;
    rep.setTemplate(manyLines());
    rep.prepareReport();
    const auto workbook = [](const QString& path) { return utf8("无法写入Excel文件：%1").arg(QFileInfo(path).fileName()); };
    const auto exported = [](const QString& path) { return utf8("不能写入文件 %1").arg(path); };
    const auto templ = [](const QString& path) { return utf8("不能保存报表模板 %1").arg(path); };
    struct Writer {
        const char* file;
        bool temporary;  // works in the system's temporary folder first
        std::function<void(const QString&)> write;
        std::function<QString(const QString&)> head;
    };
    const Writer writers[] = {
        {"stock.xlsx", true, [](const QString& f) { excel::writeXlsx(f, manyRows(3000)); }, workbook},
        {"stock.xls", false, [](const QString& f) { excel::writeXls(f, manyRows(3000)); }, workbook},
        {"清单.pdf", false, [&](const QString& f) { rep.exportPdf(f); }, exported},
        {"清单.xls", false, [&](const QString& f) { rep.exportXls(f); }, workbook},
        {"清单.rtf", false, [&](const QString& f) { rep.exportRtf(f); }, exported},
        {"清单.html", false, [&](const QString& f) { rep.exportHtml(f); }, exported},
        {"清单.jpg", false, [&](const QString& f) { rep.exportImages(f, 96); }, exported},
        {"清单.fr3", false, [&](const QString& f) { rep.saveToFile(f); }, templ},
    };

    const QString target = p.target(disk, roomy.path());
    for (const Writer& w : writers) writeFile(target + QLatin1Char('/') + utf8(w.file), "old");
    const QString atFault = p.fault(disk, roomy.path(), target);
    if (atFault.isEmpty() || !asAClerk.binding()) GTEST_SKIP() << "this system cannot make the place";
    const QString said = utf8(p.said).arg(QDir::toNativeSeparators(atFault)) + utf8("（%1）").arg(utf8(p.words));

    for (const Writer& w : writers) {
        SCOPED_TRACE(w.file);
        const QString path = target + QLatin1Char('/') + utf8(w.file);
        const QStringList before = listing(target), diskBefore = listing(disk.path());
        if (p.temporary && !w.temporary) {
            // The target is sound and the writer has no need of the temporary folder.
            EXPECT_NO_THROW(w.write(path));
            EXPECT_GT(readFile(path).size(), 4096);
        } else {
            try {
                w.write(path);
                ADD_FAILURE() << "wrote where nothing can be written";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.message(), w.head(path) + utf8("\r\n\r\n") + said);
            }
            EXPECT_EQ(readFile(path), QByteArray("old"));
        }
        EXPECT_EQ(listing(target), before);
        EXPECT_EQ(listing(disk.path()), diskBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, FileWriteFailure, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

// A file where a folder should be (the folder itself, or one on its way) is said as that file, named,
// never as a folder that does not exist: creating the folder, as that advice says, cannot work
// while the file stands there. The advice follows the place: the clerk's own folder, a folder of
// the program's, the system's temporary folder. Nothing is written, the file in the way keeps its
// content.
struct FileInTheWay {
    const char* name;
    const char* blocker;  // the file in the way, under the test's folder
    const char* target;   // what is written, under the test's folder; "" for a workbook written through TMPDIR
    std::function<void(const QString&)> write;
    const char* said;  // %1 the file in the way, %2 the folder it stands for
};
void PrintTo(const FileInTheWay& f, std::ostream* os) { *os << f.name; }

class AFileWhereAFolderShouldBe : public ::testing::TestWithParam<FileInTheWay> {};

TEST_P(AFileWhereAFolderShouldBe, IsNamedWithAdviceThatCanBeFollowed)
{
    const FileInTheWay& p = GetParam();
    QTemporaryDir roomy;
    struct Restore {
        QByteArray temp = qgetenv("TMPDIR");
        ~Restore() { qputenv("TMPDIR", temp); }
    } restore;
    const QString blocker = roomy.filePath(utf8(p.blocker));
    writeFile(blocker, "in the way");
    QString target = roomy.filePath(utf8(p.target));
    QString folder = QFileInfo(target).absolutePath();
    if (QString::fromUtf8(p.target).isEmpty()) {
        qputenv("TMPDIR", QFile::encodeName(blocker));
        target = roomy.filePath(utf8("stock.xlsx"));
        folder = blocker;
    }
    const QStringList before = listing(roomy.path());
    try {
        p.write(target);
        ADD_FAILURE() << "wrote through a file";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().endsWith(
            utf8(p.said).arg(QDir::toNativeSeparators(blocker), QDir::toNativeSeparators(folder)) + utf8("（Not a directory）")))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(utf8("不存在"))) << e.message().toStdString();
    }
    EXPECT_EQ(listing(roomy.path()), before);
    EXPECT_EQ(readFile(blocker), QByteArray("in the way"));
}

void throwIfFailed(const QString& path, const win::WriteFailure& f)
{
    if (f.failed()) throw db::DbError(win::writeFailureMessage(utf8("不能写入文件 %1").arg(path), f));
}

INSTANTIATE_TEST_SUITE_P(
    Places, AFileWhereAFolderShouldBe,
    ::testing::Values(
        FileInTheWay{"TheClerksFolderIsAFile", "报表", "报表/清单.pdf",
                     [](const QString& f) { throwIfFailed(f, win::saveWhole(f, QByteArray("pdf"))); },
                     "%1 是一个文件，不是文件夹，文件没有写入。请把这个文件移走或改名，或另选一个文件夹保存。"},
        FileInTheWay{"AFileOnTheWayToTheClerksFolder", "报表", "报表/三月/清单.pdf",
                     [](const QString& f) { throwIfFailed(f, win::saveWhole(f, QByteArray("pdf"))); },
                     "%1 是一个文件，不是文件夹，文件没有写入。请把这个文件移走或改名，或另选一个文件夹保存。"},
        FileInTheWay{"TheProgramsFolderIsAFile", "Layout", "Layout/kccx.ini",
                     [](const QString& f) { throwIfFailed(f, win::saveOwnFile(f, QByteArray("[Columns]"))); },
                     "%1 是一个文件，不是文件夹，文件没有写入。请把这个文件移走或改名后再试。"},
        FileInTheWay{"ATemplateWhoseFolderIsAFile", "report", "report/商品标签.fr3",
                     [](const QString& f) {
                         report::Report rep;
                         rep.loadFromFile(f);
                         rep.saveInPlace();
                     },
                     "%1 是一个文件，不是文件夹，文件没有写入。请把这个文件移走或改名后再试。"},
        FileInTheWay{"TheTemporaryFolderIsAFile", "tmp", "", [](const QString& f) { excel::writeXlsx(f, manyRows(10)); },
                     "系统的临时文件夹 %2 是一个文件，不是文件夹，文件没有写入。请管理员为系统另设一个可以写入的临时文件夹后再试。"}),
    [](const auto& info) { return std::string(info.param.name); });

// A cause without a sentence of its own keeps each writer's sentence, the system's words after it.
TEST(FileWriteFailure, AnyOtherCauseKeepsTheWritersOwnSentence)
{
    const win::WriteFailure other{win::WriteFault::Other, win::targetFolder(utf8("/srv/报表")), utf8("Input/output error")};
    EXPECT_EQ(win::writeFailureMessage(utf8("不能写入文件 /srv/报表/a.pdf"), other), utf8("不能写入文件 /srv/报表/a.pdf（Input/output error）"));
    EXPECT_EQ(win::writeFailureText(other, utf8("文件不能写入！")), utf8("文件不能写入！（Input/output error）"));
    EXPECT_EQ(win::writeFault(EIO), win::WriteFault::Other);
    EXPECT_EQ(win::writeFault(EDQUOT), win::WriteFault::DiskFull);
}

}  // namespace
