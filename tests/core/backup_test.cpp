#include "core/backup.h"
#include "core/schemacatalog.h"
#include "core/sysupdate.h"
#include "core/startupdb.h"
#include "platform/format/datetime.h"
#include "platform/win/programdir.h"
#include "core/mainwin_support.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/copy.h"
#include "platform/db/dberror.h"
#include "platform/db/failure.h"
#include "platform/app/progress.h"
#include "platform/db/statement.h"
#include "support/diskfaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>

#include <unistd.h>

using namespace jxc;
using namespace jxc::test;

namespace {

class BackupTest : public MainWindowTest {
protected:
    QString folder() const { return dir->file(QStringLiteral("backups/")); }
    void storeSettings(int days, const QString& path)
    {
        execSql(QStringLiteral("delete from jxc_backup"));
        execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,12,?,?,-1)"),
                {days, path});
    }
    // A file in the backup folder with its modification time `ageDays` days before today's midnight.
    QString touch(const QString& name, double ageDays)
    {
        QDir().mkpath(folder());
        const QString path = folder() + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();  // written before the time is set, or closing would stamp it now
        const QDateTime midnight(fmt::today(), QTime(0, 0));
        f.setFileTime(midnight.addMSecs(qint64(-ageDays * 86400000.0)), QFileDevice::FileModificationTime);
        return path;
    }
};

TEST(BackupNames, StampAndPattern)
{
    EXPECT_EQ(backupFileName(QStringLiteral("默认帐套"), QDateTime(QDate(2024, 3, 5), QTime(10, 22, 7))),
              QStringLiteral("默认帐套24_03_05_10_22_07.DAT"));
    // A set's name never leads the copy out of the chosen folder.
    EXPECT_EQ(backupFileName(QStringLiteral("../总部/分店\\a:b"), QDateTime(QDate(2024, 3, 5), QTime(10, 22, 7))),
              QStringLiteral("__总部_分店_a_b24_03_05_10_22_07.DAT"));
    const std::pair<const char*, bool> names[] = {
        {"默认帐套24_03_05_10_22_07.DAT", true},
        {"other set24_12_31_23_59_59.dat", true},
        {"24_03_05_10_22_07.DAT", true},
        {"customers.DAT", false},
        {"默认帐套24_03_05_10_22.DAT", false},
        {"默认帐套24_03_05_10_22_07.DAT.bak", false},
        {"默认帐套24_03_05_10_22_07.mdb", false},
    };
    for (const auto& [name, stamped] : names) EXPECT_EQ(isBackupFileName(QString::fromUtf8(name)), stamped) << name;
    EXPECT_TRUE(isBuildFolder(QStringLiteral("/home/a/Release/数据备份/")));
    EXPECT_TRUE(isBuildFolder(QStringLiteral("/opt/zzInstall/数据备份/")));
    EXPECT_TRUE(isBuildFolder(QStringLiteral("/src/build-debug/app/")));
    EXPECT_FALSE(isBuildFolder(QStringLiteral("/opt/jxc/数据备份/")));
}

TEST_F(BackupTest, TheCopyIsCompleteOpensOnItsOwnAndReplacesOneOfTheSameSecond)
{
    storeSettings(15, folder().chopped(1));  // no trailing separator: one is added
    QDir().mkpath(folder());
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-05','admin','before')"));
    const QString target = folder() + QStringLiteral("默认帐套24_03_05_10_22_00.DAT");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older copy of the same second");
    old.close();

    const BackupResult r = backupDatabase(ztName);

    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.path, target);
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("-wal")));
    db::Connection copy;
    copy.openFile(target);  // a copy is a file whatever engine the set is on
    EXPECT_EQ(db::scalarText(copy, QStringLiteral("select log_note from jxc_log where log_note='before'")),
              QStringLiteral("before"));
    EXPECT_EQ(copy.tables(), currentDb().tables());
    EXPECT_EQ(db::scalarText(copy, QStringLiteral("select count(*) from jxc_goods")),
              db::scalarText(currentDb(), QStringLiteral("select count(*) from jxc_goods")));
}

TEST_F(BackupTest, AFailedCopyLeavesNoFileAndPrunesNothing)
{
    storeSettings(15, folder() + QStringLiteral("missing/"));
    const QString old = touch(QStringLiteral("默认帐套24_01_01_08_00_00.DAT"), 40);
    const BackupResult r = backupDatabase(ztName);
    EXPECT_FALSE(r.done);
    EXPECT_FALSE(QFile::exists(r.path));
    EXPECT_TRUE(QFile::exists(old));
}

// A disk with too little room for the copy: the reason names the full disk and the folder, and
// nothing of the copy in the making stays behind, nor is anything pruned.
TEST_F(BackupTest, ACopyThatFindsNoRoomSaysSoAndLeavesNothingBehind)
{
    storeSettings(15, folder());
    const QString old = touch(QStringLiteral("默认帐套24_01_01_08_00_00.DAT"), 40);
    db::setBackupRoom(4);  // pages: far less than a set takes
    const BackupResult r = backupDatabase(ztName);
    db::setBackupRoom(0);
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("磁盘空间不足"))) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QDir::toNativeSeparators(folder().chopped(1)))) << r.message.toStdString();
    EXPECT_TRUE(r.message.endsWith(QStringLiteral("（database or disk is full）"))) << r.message.toStdString();
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(old).fileName()});
    // Room again: the next copy is made.
    EXPECT_TRUE(backupDatabase(ztName).done);
}

// A copy that fails its check: the set is looked at. A damaged set (a page of a table no login
// reads written over) is said as damaged, by its name and file, with the folder of its backups to
// restore from, and never as a reason to try again; a sound set whose copy was spoiled keeps the
// copy's own sentence. Neither leaves a file or prunes an old backup.
TEST_F(BackupTest, ACopyThatFailsItsCheckSaysWhetherTheSetItselfIsDamaged)
{
    JXC_SKIP_ON_SERVER("the pages of a set file");
    storeSettings(15, folder());
    const QString old = touch(QStringLiteral("默认帐套24_01_01_08_00_00.DAT"), 40);
    const QString file = QDir::toNativeSeparators(currentDb().fileName());
    const QString backups = QDir::toNativeSeparators(folder().chopped(1));
    struct Spoiling {
        ~Spoiling() { db::setBeforeCopyCheck({}); }
    } spoiling;

    // A sound set whose copy is spoiled between its writing and its check.
    const int pageSize = db::scalarText(currentDb(), QStringLiteral("PRAGMA page_size")).toInt();
    db::setBeforeCopyCheck([pageSize](const QString& copy) { ASSERT_TRUE(damagePage(copy, 2, pageSize)); });
    QString why;
    db::CopyFault fault;
    EXPECT_FALSE(db::backupWithReason(currentDb(), folder() + QStringLiteral("a.DAT"), &why, &fault));
    EXPECT_EQ(why, db::copyCheckFailedText());
    EXPECT_FALSE(fault.setDamaged);
    BackupResult r = backupDatabase(ztName);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, db::copyCheckFailedText());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(old).fileName()});
    db::setBeforeCopyCheck({});

    // The set itself damaged.
    ASSERT_TRUE(damageTable(currentDb(), QStringLiteral("jxc_goodslist")));
    EXPECT_FALSE(db::backupWithReason(currentDb(), folder() + QStringLiteral("a.DAT"), &why, &fault));
    EXPECT_TRUE(fault.setDamaged);
    EXPECT_TRUE(why.contains(QStringLiteral("帐套数据已损坏"))) << why.toStdString();
    EXPECT_FALSE(why.contains(QStringLiteral("再试"))) << why.toStdString();
    r = backupDatabase(ztName);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, QStringLiteral("帐套“默认帐套”的数据文件 %1 已损坏，这次没有做成备份。请立即停止在这个帐套中录入业务，"
                                        "在“系统维护 → 备份恢复”中用备份文件夹 %2 中最近的一个备份恢复帐套数据后再使用；"
                                        "以前的备份都还保留着，一个也没有删除。（database disk image is malformed）")
                             .arg(file, backups));
    EXPECT_TRUE(db::saysFileCause(r.message));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(old).fileName()});

    // The timed backup logs the same sentence, and hands it on to be shown.
    execSql(QStringLiteral("delete from jxc_log"));
    const QString shown = automaticBackup(ztName, kTimedBackup);
    EXPECT_EQ(shown, backupFailedText(r.path, r.message, kTimedBackup + QStringLiteral("失败！")));
    EXPECT_EQ(getSqlValue(QStringLiteral("select log_note from jxc_log")),
              (kTimedBackup + QStringLiteral("失败：") + r.message).left(200));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(old).fileName()});
}

// A copy that fails its check while the set itself cannot be looked at (held by another user, or,
// here, its file out of reach for that moment): whether it is damaged is not known, so the clerk is
// not told merely to try again, but how to find out.
TEST_F(BackupTest, ACopyThatFailsItsCheckWhereTheSetCannotBeLookedAtSaysHowToFindOut)
{
    JXC_SKIP_ON_SERVER("the pages of a set file");
    storeSettings(15, folder());
    const QString file = currentDb().fileName();
    const QString away = file + QStringLiteral(".away");
    struct Spoiling {
        QString file, away;
        ~Spoiling()
        {
            db::setBeforeCopyCheck({});
            if (QFileInfo::exists(away)) QFile::rename(away, file);
        }
    } spoiling{file, away};
    ASSERT_TRUE(QDir().mkpath(folder()));
    const int pageSize = db::scalarText(currentDb(), QStringLiteral("PRAGMA page_size")).toInt();
    db::setBeforeCopyCheck([&](const QString& copy) {
        ASSERT_TRUE(damagePage(copy, 2, pageSize));
        ASSERT_TRUE(QFile::rename(file, away));
    });
    QString why;
    db::CopyFault fault;
    EXPECT_FALSE(db::backupWithReason(currentDb(), folder() + QStringLiteral("a.DAT"), &why, &fault));
    ASSERT_TRUE(QFile::rename(away, file));
    EXPECT_FALSE(fault.setDamaged);
    EXPECT_TRUE(why.startsWith(QStringLiteral("备份的副本没有通过检查，已删除；帐套的数据文件 %1 这时不能读取（可能正被其他用户占用），"
                                              "没能检查它本身是否已损坏。")
                                   .arg(QDir::toNativeSeparators(file))))
        << why.toStdString();
    EXPECT_FALSE(why.contains(QStringLiteral("请再试一次"))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("请让其他用户退出这个帐套后再备份一次"))) << why.toStdString();
    EXPECT_TRUE(db::saysFileCause(why));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(BackupTest, NoCopyOfAClosedConnectionOrOfWorkNotYetCommitted)
{
    db::Connection closed;
    EXPECT_FALSE(closed.backupTo(folder() + QStringLiteral("x24_01_01_00_00_00.DAT")));
    QDir().mkpath(folder());
    const QString target = folder() + QStringLiteral("x24_01_01_00_00_01.DAT");
    {
        db::Transaction t(currentDb());
        execSql(QStringLiteral("insert into jxc_log (log_note) values ('pending')"));
        EXPECT_FALSE(currentDb().backupTo(target));
    }
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(currentDb().backupTo(target));
}

TEST_F(BackupTest, PruningByAgeAndByNameAfterAGoodCopy)
{
    storeSettings(15, folder());
    const QString old = touch(QStringLiteral("默认帐套24_02_10_08_00_00.DAT"), 15.5);
    const QString recent = touch(QStringLiteral("默认帐套24_02_20_08_00_00.DAT"), 14.9);
    const QString otherSet = touch(QStringLiteral("分店24_01_10_08_00_00.dat"), 30);
    const QString unrelated = touch(QStringLiteral("customers.DAT"), 300);
    const QString unstamped = touch(QStringLiteral("默认帐套.DAT"), 300);

    ASSERT_TRUE(backupDatabase(ztName).done);

    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(recent));
    EXPECT_FALSE(QFile::exists(otherSet));  // a stamped copy of another set in the same folder
    EXPECT_TRUE(QFile::exists(unrelated));
    EXPECT_TRUE(QFile::exists(unstamped));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("默认帐套24_03_05_10_22_00.DAT")));
}

TEST_F(BackupTest, ZeroOrEmptyDaysKeepEverything)
{
    for (const QVariant& days : {QVariant(0), QVariant()}) {
        execSql(QStringLiteral("delete from jxc_backup"));
        execSql(QStringLiteral("insert into jxc_backup (back_days,back_path) values (?,?)"), {days, folder()});
        const QString old = touch(QStringLiteral("默认帐套20_01_01_08_00_00.DAT"), 1500);
        EXPECT_EQ(deleteBackupFiles(folder()), 0);
        EXPECT_TRUE(QFile::exists(old));
    }
}

TEST_F(BackupTest, FactorySettingsOnlyForADatabaseThatNeverHadAny)
{
    // Stored by the user: both flags off and an own folder; a backup keeps them.
    storeSettings(30, folder());
    execSql(QStringLiteral("update jxc_backup set back_exit=0"));
    QDir().mkpath(folder());
    ASSERT_TRUE(backupDatabase(ztName).done);
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_backup")), QStringLiteral("1"));
    EXPECT_EQ(getSqlValue(QStringLiteral("select back_days||'|'||back_path from jxc_backup")),
              QStringLiteral("30|") + folder());
    EXPECT_FALSE(QFileInfo::exists(defaultBackupFolder()));

    execSql(QStringLiteral("delete from jxc_backup"));
    ASSERT_TRUE(backupDatabase(ztName).done);
    EXPECT_EQ(getSqlValue(QStringLiteral("select back_sj||'|'||back_days||'|'||back_path from jxc_backup")),
              QStringLiteral("12|15|") + defaultBackupFolder());
    loadSettings();
    EXPECT_EQ(backExit, QStringLiteral("1"));
    EXPECT_NE(backAuto, QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(defaultBackupFolder() + QStringLiteral("默认帐套24_03_05_10_22_00.DAT")));
}

TEST(BackupBuildFolder, NoSettingsAndNoCopyInABuildFolder)
{
    QTemporaryDir base;
    const QString programDir = base.path() + QStringLiteral("/Release");
    QDir().mkpath(programDir + QStringLiteral("/data"));
    win::setProgramDir(programDir);
    ui::ScriptedDialogs dialogs;
    ASSERT_TRUE(ensureStartupDatabases());
    createDataModule();
    F_DataModule->DataModuleCreate();
    const BackupResult r = backupDatabase(QStringLiteral("默认帐套"));
    EXPECT_FALSE(r.done);
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_backup")), QStringLiteral("0"));
    EXPECT_FALSE(QFileInfo::exists(programDir + QStringLiteral("/数据备份")));
    destroyDataModule();
    win::setProgramDir({});
}

// A file as a restore may find and must leave it: its bytes, its time and what lies beside it.
struct FileState {
    QByteArray bytes;
    QDateTime modified;
    QStringList beside;
    bool operator==(const FileState&) const = default;
};

void PrintTo(const FileState& f, std::ostream* os)
{
    *os << f.bytes.size() << " bytes, header " << f.bytes.mid(16, 4).toHex().toStdString() << ", modified "
        << f.modified.toString(Qt::ISODateWithMs).toStdString() << ", beside [" << f.beside.join(u' ').toStdString() << "]";
}

FileState fileState(const QString& path)
{
    FileState s;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) s.bytes = f.readAll();
    s.modified = QFileInfo(path).lastModified();
    for (const char* suffix : {"-wal", "-shm", "-holds", "-journal"})
        if (QFileInfo::exists(path + QLatin1String(suffix))) s.beside << QString::fromLatin1(suffix);
    return s;
}

// Dates the file back by days, as an old backup is: a write would date it now.
void dateBack(const QString& path, int days)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-days), QFileDevice::FileModificationTime));
}

class RestoreTest : public BackupTest {
protected:
    QString copyPath() const { return dir->file(QStringLiteral("copy.DAT")); }
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dir->file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

// The backup is only read: it keeps its bytes (its header still names the journal it was written
// with) and its time, by which the pruning of old backups goes, and nothing is left beside it.
TEST_F(RestoreTest, TheBackupRestoredFromKeepsItsBytesAndItsTime)
{
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-05','admin','in the copy')"));
    ASSERT_TRUE(currentDb().backupTo(copyPath()));
    dateBack(copyPath(), 20);
    const FileState before = fileState(copyPath());
    ASSERT_EQ(before.bytes.mid(18, 2), QByteArray("\x01\x01", 2));
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-06','admin','later')"));

    const RestoreResult r = restoreDatabase(copyPath());

    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_log where log_note='later'")), QStringLiteral("0"));
    EXPECT_EQ(fileState(copyPath()), before);
}

// A sound backup in a folder the operator may only read (a colleague's share, a write-protected
// stick): the folder and the file are another user's, who lets everybody read them.
TEST_F(RestoreTest, ABackupInAFolderTheOperatorMayOnlyReadRestores)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs a folder of another user";
    const QString share = dir->file(QStringLiteral("share"));
    ASSERT_TRUE(QDir().mkpath(share));
    const QString copy = share + QStringLiteral("/copy.DAT");
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-05','admin','in the copy')"));
    ASSERT_TRUE(currentDb().backupTo(copy));
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-06','admin','later')"));
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (const QString& path : {copy, share}) {
        ASSERT_EQ(chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        ASSERT_TRUE(QFile::setPermissions(path, readOnly | QFileDevice::WriteOwner |
                                                    (path == share ? QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                                         QFileDevice::ExeOther
                                                                   : QFileDevice::Permissions())));
    }
    const FileState before = fileState(copy);

    RestoreResult r;
    {
        test::WithoutOverride asAClerk;
        if (!asAClerk.binding()) GTEST_SKIP() << "the superuser's rights cannot be given up here";
        r = restoreDatabase(copy);
    }

    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_log where log_note='later'")), QStringLiteral("0"));
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_log where log_note='in the copy'")), QStringLiteral("1"));
    EXPECT_EQ(fileState(copy), before);
}

TEST_F(RestoreTest, AValidCopyBringsItsRowsAndSettingsBack)
{
    storeSettings(15, folder());
    execSql(QStringLiteral("update jxc_backup set back_auto=1"));
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-05','admin','in the copy')"));
    ASSERT_TRUE(currentDb().backupTo(copyPath()));

    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-06','admin','later')"));
    execSql(QStringLiteral("update jxc_backup set back_auto=0"));
    currentDb().exec(QStringLiteral("create table zz_later (id integer)"));
    loadSettings();
    ASSERT_NE(backAuto, QStringLiteral("1"));

    const RestoreResult r = restoreDatabase(copyPath());

    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(backAuto, QStringLiteral("1"));  // the cache holds the copy's settings
    EXPECT_FALSE(currentDb().tableExists(QStringLiteral("zz_later")));
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_log where log_note='later'")), QStringLiteral("0"));
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_log where log_note='in the copy'")), QStringLiteral("1"));
    // The set keeps working after it: new rows get fresh ids.
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-07','admin','after')"));
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(distinct id) from jxc_log")),
              getSqlValue(QStringLiteral("select count(*) from jxc_log")));
}

// A backup and a restore of a set of some megabytes say how far they are as they copy, on either
// engine (a file's pages, a server's rows), and end where the copy ends.
TEST_F(RestoreTest, TheCopiesReportTheirProgressToTheEnd)
{
    const QString note(1000, QLatin1Char('x'));
    {
        db::Transaction tx(currentDb());
        for (int i = 0; i < 4000; ++i)
            execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-05','admin',?)"), {note});
        tx.commit();
    }
    dialogs->steps.clear();
    progress::setReportInterval(0);
    const bool copied = currentDb().backupTo(copyPath());
    const RestoreResult r = copied ? restoreDatabase(copyPath()) : RestoreResult{};
    progress::setReportInterval(100);
    ASSERT_TRUE(copied);
    ASSERT_TRUE(r.done) << r.message.toStdString();

    // The backup says it backs up; the restore says it restores, its working copy too, and names
    // the stretches that count only their seconds: the checks of the file and of its working copy,
    // the old tables dropped, the transaction written. (A set the backup's size needs no compaction.)
    QStringList said;
    for (const auto& s : dialogs->steps)
        if (!s.text.isEmpty() && (said.isEmpty() || said.back() != s.text)) said << s.text;
    EXPECT_EQ(said, (QStringList{QStringLiteral("正在备份数据…"), db::kRestoringText, db::kCheckingText,
                                 db::kRestoringText, db::kCheckingText, db::kClearingText, db::kWritingText}));
    // Each count of copied pages and rows, and of the rows checked after the copy: rising,
    // reported more than once, to its end.
    int counted = 0;
    for (const auto& s : dialogs->steps) {
        if ((s.total == 0 && s.countText.isEmpty()) || s.countText == progress::kSecondsTaken) continue;
        ++counted;
        SCOPED_TRACE(QStringLiteral("%1 of %2, %3 reports").arg(s.ended).arg(s.total).arg(s.reports.size()).toStdString());
        ASSERT_GE(s.reports.size(), 2u);
        EXPECT_TRUE(std::is_sorted(s.reports.begin(), s.reports.end()));
        EXPECT_LT(s.reports.front(), s.ended);
        if (s.total > 0) EXPECT_EQ(s.ended, s.total) << "the pages of a file, all copied";
        else EXPECT_GE(s.ended, 4000) << "the rows copied";
    }
    // The backup (a server's copied by rows, then checked), the restore's working copy, the
    // restore's copy and its check.
    EXPECT_EQ(counted, test::onServer() ? 5 : 4);
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_log where log_note=?"), {note}), QStringLiteral("4000"));
}

TEST_F(RestoreTest, WhatIsNotASoundCopyOfAnAccountSetIsRefusedAndTheSetUntouched)
{
    ASSERT_TRUE(currentDb().backupTo(copyPath()));
    QFile whole(copyPath());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();
    ASSERT_GT(bytes.size(), 8192);

    const QString other = writeFile(QStringLiteral("other.db"), {});  // an empty file is an empty database
    {
        db::Connection o;
        o.openFile(other);
        o.exec(QStringLiteral("create table jxc_xtcs (id integer)"));  // one of the two tables only
        // Another program's file keeps the journal the engine starts with.
        o.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    struct Case {
        const char* what;
        QString file;
    };
    const Case cases[] = {
        {"an empty file", writeFile(QStringLiteral("empty.DAT"), {})},
        {"a text file", writeFile(QStringLiteral("notes.DAT"), "就是一段文字，不是数据库\n")},
        {"a truncated copy", writeFile(QStringLiteral("cut.DAT"), bytes.left(bytes.size() / 2))},
        {"a damaged copy", writeFile(QStringLiteral("damaged.DAT"),
                                     bytes.left(4096) + QByteArray(bytes.size() - 4096, '\xA5'))},
        {"another program's database", other},
        {"a missing file", dir->file(QStringLiteral("missing.DAT"))},
        {"no file", QString()},
    };
    const db::DatabaseSums before = db::databaseSums(currentDb());
    for (const Case& c : cases) {
        if (QFileInfo::exists(c.file)) dateBack(c.file, 3);
        // Refused as it was: nothing is written into the file or beside it.
        const FileState file = fileState(c.file);
        const RestoreResult r = restoreDatabase(c.file);
        EXPECT_FALSE(r.done) << c.what;
        EXPECT_FALSE(r.message.isEmpty()) << c.what;
        EXPECT_EQ(db::databaseSums(currentDb()), before) << c.what;
        EXPECT_EQ(fileState(c.file), file) << c.what;
    }
    EXPECT_EQ(restoreDatabase(dir->file(QStringLiteral("empty.DAT"))).message,
              QStringLiteral("恢复文件 %1 是空文件，不是备份").arg(dir->file(QStringLiteral("empty.DAT"))));
}

// The system's temporary folder, where a restore brings the backup to this version's tables, on a
// disk with no room, on a disk that may only be read, and as a folder the operator may not write:
// the clerk reads that folder as it is set for the system and its cause, and nothing that blames
// the sound backup; the set stays as it was.
struct TemporaryTrouble {
    const char* name;
    // Makes the trouble in the disk or beside it, returning the folder to be the temporary one
    // ("" where this system cannot make it).
    std::function<QString(SmallDisk&, const QString& roomy)> make;
    const char* said;   // %1 the temporary folder
    const char* words;  // the system's
};

void PrintTo(const TemporaryTrouble& t, std::ostream* os) { *os << t.name; }

class RestoreTemporaryFolder : public RestoreTest, public ::testing::WithParamInterface<TemporaryTrouble> {};

TEST_P(RestoreTemporaryFolder, IsNamedWithItsCauseAndTheBackupIsNotBlamed)
{
    const TemporaryTrouble& t = GetParam();
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-05','admin','in the copy')"));
    ASSERT_TRUE(currentDb().backupTo(copyPath()));
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-06','admin','later')"));
    const db::DatabaseSums before = db::databaseSums(currentDb());

    QTemporaryDir roomy;
    SmallDisk disk(1024);
    JXC_NEEDS_SMALL_DISK(disk);
    struct Restore {
        QByteArray temp = qgetenv("TMPDIR");
        ~Restore() { qputenv("TMPDIR", temp); }
    } restore;
    WithoutOverride asAClerk;
    const QString temporary = t.make(disk, roomy.path());
    if (temporary.isEmpty() || !asAClerk.binding()) GTEST_SKIP() << "this system cannot make the place";
    qputenv("TMPDIR", QFile::encodeName(temporary));

    const RestoreResult r = restoreDatabase(copyPath());

    EXPECT_FALSE(r.done);
    const QString native = QDir::toNativeSeparators(QDir::tempPath());
    EXPECT_EQ(r.message, QStringLiteral("恢复要先把恢复文件 %1 复制到系统的临时文件夹中整理，这一步没有完成，没有恢复。"
                                        "恢复文件本身没有问题，当前数据没有改变。\r\n\r\n")
                                 .arg(QDir::toNativeSeparators(copyPath())) +
                             QString::fromUtf8(t.said).arg(native) + QStringLiteral("（%1）").arg(QString::fromUtf8(t.words)));
    for (const char* blame : {"没能读出", "不是完好", "不能读取"})
        EXPECT_FALSE(r.message.contains(QString::fromUtf8(blame))) << blame;
    EXPECT_EQ(db::databaseSums(currentDb()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Troubles, RestoreTemporaryFolder,
    ::testing::Values(
        // Every byte of the disk taken: the working copy is cut at its first pages.
        TemporaryTrouble{"DiskFull",
                         [](SmallDisk& disk, const QString&) {
                             disk.fill();
                             return disk.path();
                         },
                         "磁盘空间不足，文件没有写入。请清理系统的临时文件夹 %1 所在磁盘的空间后再试。",
                         "No space left on device"},
        TemporaryTrouble{"DiskReadOnly",
                         [](SmallDisk& disk, const QString&) { return disk.makeReadOnly() ? disk.path() : QString(); },
                         "系统的临时文件夹 %1 所在的磁盘只能读取，文件没有写入。请管理员为系统另设一个可以写入的临时文件夹后再试。",
                         "Read-only file system"},
        TemporaryTrouble{"FolderNotWritable",
                         [](SmallDisk&, const QString& roomy) {
                             const QString folder = roomy + QStringLiteral("/临时");
                             QDir().mkpath(folder);
                             QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
                             return folder;
                         },
                         "没有写入系统的临时文件夹 %1 的权限，文件没有写入。请管理员开放它的写权限后再试。",
                         "Permission denied"}),
    [](const ::testing::TestParamInfo<TemporaryTrouble>& i) { return std::string(i.param.name); });

// Backups of another version or of a foreign hand, each a copy of this set changed by a few
// statements: a newer program's backup (a later schema key, a table this version does not know) and
// one that lacks what this version needs are refused in words before anything is replaced; an older
// version's backup is brought up to date.
struct OtherBackup {
    const char* name;
    std::vector<const char*> changes;  // run on the copy
    const char* refusal;               // a part of the reason; nullptr: restored
};

void PrintTo(const OtherBackup& c, std::ostream* os) { *os << c.name; }

class RestoreOther : public RestoreTest, public ::testing::WithParamInterface<OtherBackup> {};

TEST_P(RestoreOther, RefusedBeforeAnythingIsReplacedOrRestoredWhole)
{
    const OtherBackup& k = GetParam();
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-05','admin','in the copy')"));
    ASSERT_TRUE(currentDb().backupTo(copyPath()));
    {
        db::Connection copy;
        copy.openFile(copyPath());
        for (const char* sql : k.changes) copy.exec(QString::fromUtf8(sql));
    }
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-06','admin','later')"));
    const db::DatabaseSums before = db::databaseSums(currentDb());

    const RestoreResult r = restoreDatabase(copyPath());

    if (k.refusal) {
        EXPECT_FALSE(r.done);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(k.refusal))) << r.message.toStdString();
        EXPECT_TRUE(db::databaseSums(currentDb()) == before) << "the set changed";
        return;
    }
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_log where log_note='later'")), QStringLiteral("0"));
    EXPECT_EQ(getSqlValue(QStringLiteral("select cs_employdate from jxc_xtcs")), kSchemaKey);
    // Every table and column of this version is there, and the set works on.
    for (const TableDef& t : schemaCatalog()) {
        ASSERT_TRUE(currentDb().tableExists(t.name)) << t.name.toStdString();
        for (const ColumnDef& col : t.columns)
            EXPECT_TRUE(currentDb().columnExists(t.name, col.name)) << t.name.toStdString() << "." << col.name.toStdString();
    }
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-07','admin','after')"));
}

INSTANTIATE_TEST_SUITE_P(
    Versions, RestoreOther,
    ::testing::Values(
        OtherBackup{"NewerSchemaKey", {"update jxc_xtcs set cs_employdate='2099-01-01'"}, "较新版本"},
        OtherBackup{"NewerWithATableThisVersionDoesNotKnow",
                    {"update jxc_xtcs set cs_employdate='2099-01-01'", "create table jxc_future (id integer primary key, v text)"},
                    "较新版本"},
        // This version's key, so no upgrade step stands in for what is missing.
        OtherBackup{"GoodsWithoutAColumn",
                    {"update jxc_xtcs set cs_employdate='2026-12-15'", "alter table jxc_goods drop column g_bz"},
                    "数据表 jxc_goods 缺少字段 g_bz"},
        OtherBackup{"WithoutATable", {"update jxc_xtcs set cs_employdate='2026-12-15'", "drop table jxc_bqjl"},
                    "缺少数据表 jxc_bqjl"},
        // The upgrade step of 2023-04-27 adds the contact note the older copy lacks.
        OtherBackup{"OlderVersion", {"update jxc_xtcs set cs_employdate='2023-04-01'", "alter table jxc_company drop column c_note"}, nullptr}),
    [](const auto& i) { return std::string(i.param.name); });

// A set damaged where the login does not read (the goods list) and where it does (the operators),
// restored from a sound backup: the damaged file cannot be emptied table by table, so it is kept
// beside the set, with the work entered after the backup, and the set's file is replaced whole. The
// set then passes its check and holds the backup's rows and nothing of the later work; the backup
// keeps its bytes and its time.
class RestoreOverDamage : public RestoreTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RestoreOverDamage, ReplacesTheFileWholeAndKeepsTheDamagedOneBesideIt)
{
    JXC_SKIP_ON_SERVER("the pages of a set file");
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-05','admin','in the copy')"));
    // Once through a restore first, which brings a backup to this version's rows: the backup then
    // comes back exactly as it is.
    ASSERT_TRUE(currentDb().backupTo(copyPath()));
    ASSERT_TRUE(restoreDatabase(copyPath()).done);
    ASSERT_TRUE(currentDb().backupTo(copyPath()));
    dateBack(copyPath(), 3);
    const FileState backup = fileState(copyPath());
    const db::DatabaseSums backupSums = [&] {
        db::Connection c;
        c.openFileReadOnly(copyPath());
        return db::databaseSums(c);
    }();
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-06','admin','later')"));
    currentDb().exec(QStringLiteral("create table zz_later (id integer)"));
    const QString file = currentDb().fileName();
    ASSERT_TRUE(damageTable(currentDb(), QString::fromUtf8(GetParam())));
    ASSERT_TRUE(db::fileDamaged(file));

    const RestoreResult r = restoreDatabase(copyPath());

    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(db::scalarText(currentDb(), QStringLiteral("pragma quick_check")), QStringLiteral("ok"));
    {
        const db::DatabaseSums now = db::databaseSums(currentDb());
        for (const auto& [t, sum] : backupSums)
            EXPECT_TRUE(now.count(t) && now.at(t) == sum) << t.toStdString();
        EXPECT_EQ(now.size(), backupSums.size());
    }
    EXPECT_FALSE(currentDb().tableExists(QStringLiteral("zz_later")));
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_log where log_note='later'")), QStringLiteral("0"));
    EXPECT_EQ(fileState(copyPath()), backup);
    // The damaged file beside the set, named for what it is, with the later work in it.
    ASSERT_FALSE(r.kept.isEmpty());
    EXPECT_EQ(QFileInfo(r.kept).absolutePath(), QFileInfo(file).absolutePath());
    EXPECT_TRUE(QFileInfo(r.kept).fileName().startsWith(QFileInfo(file).fileName() + QStringLiteral(".已损坏_")))
        << r.kept.toStdString();
    EXPECT_TRUE(db::fileDamaged(r.kept));
    {
        db::Connection kept;
        kept.openFileReadOnly(r.kept);
        EXPECT_EQ(db::scalarText(kept, QStringLiteral("select count(*) from jxc_log where log_note='later'")),
                  QStringLiteral("1"));
    }
    const QString said = restoreDoneText(r.note, r.kept);
    EXPECT_TRUE(said.startsWith(kRestoreDone)) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(r.kept))) << said.toStdString();
    // The set works on: a login's write and new rows with fresh ids.
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-07','admin','after')"));
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(distinct id) from jxc_log")),
              getSqlValue(QStringLiteral("select count(*) from jxc_log")));
}

INSTANTIATE_TEST_SUITE_P(Tables, RestoreOverDamage, ::testing::Values("jxc_goodslist", "jxc_admin"),
                         [](const auto& i) { return std::string(i.param); });

// A backup whose pages are of another size than the set's (an older release's) replaces a damaged
// set as well, and the set goes on writing ahead through its log.
TEST_F(RestoreTest, ABackupOfAnotherPageSizeReplacesADamagedSet)
{
    JXC_SKIP_ON_SERVER("the pages of a set file");
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-05','admin','in the copy')"));
    ASSERT_TRUE(currentDb().backupTo(copyPath()));
    {
        db::Connection copy;
        copy.openFile(copyPath());
        db::scalarText(copy, QStringLiteral("PRAGMA journal_mode=DELETE"));
        copy.exec(QStringLiteral("PRAGMA page_size=1024"));
        copy.exec(QStringLiteral("VACUUM"));
        ASSERT_EQ(db::scalarText(copy, QStringLiteral("PRAGMA page_size")), QStringLiteral("1024"));
    }
    ASSERT_NE(db::scalarText(currentDb(), QStringLiteral("PRAGMA page_size")), QStringLiteral("1024"));
    ASSERT_TRUE(damageTable(currentDb(), QStringLiteral("jxc_goodslist")));

    const RestoreResult r = restoreDatabase(copyPath());

    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_FALSE(r.kept.isEmpty());
    EXPECT_EQ(db::scalarText(currentDb(), QStringLiteral("pragma quick_check")), QStringLiteral("ok"));
    EXPECT_EQ(db::scalarText(currentDb(), QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_log where log_note='in the copy'")), QStringLiteral("1"));
}

// A damaged set that another workstation is logged in to is not restored over: refused as any set
// in use, its file as it was, and no copy of it left about.
TEST_F(RestoreTest, ADamagedSetInUseElsewhereIsRefusedAndNothingIsKept)
{
    JXC_SKIP_ON_SERVER("the pages of a set file");
    ASSERT_TRUE(currentDb().backupTo(copyPath()));
    const QString file = currentDb().fileName();
    ASSERT_TRUE(damageTable(currentDb(), QStringLiteral("jxc_goodslist")));
    db::Connection elsewhere;
    elsewhere.open(file);
    ASSERT_TRUE(elsewhere.tryHold(1));
    const QByteArray before = readFile(file);

    const RestoreResult r = restoreDatabase(copyPath());

    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.message.contains(QStringLiteral("正在另一台工作站使用该帐套，不能恢复"))) << r.message.toStdString();
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList({QStringLiteral("*已损坏*")}, QDir::Files), QStringList());
}

// A sound set is still restored table by table, and no file is kept beside it.
TEST_F(RestoreTest, ASoundSetKeepsNoFileBesideIt)
{
    ASSERT_TRUE(currentDb().backupTo(copyPath()));
    const RestoreResult r = restoreDatabase(copyPath());
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_TRUE(r.kept.isEmpty());
    if (currentDb().engine() == db::EngineKind::SQLite)
        EXPECT_EQ(QDir(QFileInfo(currentDb().fileName()).absolutePath()).entryList({QStringLiteral("*已损坏*")}, QDir::Files),
                  QStringList());
}

// A foreign hand's table "x; drop table …" is one more table, its index "a, b" one more index, and
// an index on an expression, which has no column to rebuild it by, is left out; none stops the
// restore.
TEST_F(RestoreTest, OddNamesOfAForeignBackupStayNames)
{
    ASSERT_TRUE(currentDb().backupTo(copyPath()));
    {
        db::Connection copy;
        copy.openFile(copyPath());
        copy.exec(QStringLiteral("create table \"x; drop table jxc_goods; --\" (id integer primary key autoincrement, \"v w\" text)"));
        copy.exec(QStringLiteral("insert into \"x; drop table jxc_goods; --\" (\"v w\") values ('kept')"));
        copy.exec(QStringLiteral("create index \"odd index\" on jxc_goods (lower(g_name))"));
        copy.exec(QStringLiteral("create index \"a, b\" on \"x; drop table jxc_goods; --\" (\"v w\" desc)"));
    }
    const QString goods = getSqlValue(QStringLiteral("select count(*) from jxc_goods"));
    const RestoreResult r = restoreDatabase(copyPath());
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_goods")), goods);
    EXPECT_EQ(getSqlValue(QStringLiteral("select \"v w\" from \"x; drop table jxc_goods; --\"")), QStringLiteral("kept"));
    QStringList indexes;
    for (const QString& t : {QStringLiteral("jxc_goods"), QStringLiteral("x; drop table jxc_goods; --")})
        for (const auto& ix : db::tableShape(currentDb(), t).indexes) indexes << ix.first;
    EXPECT_TRUE(indexes.contains(QStringLiteral("a, b"))) << indexes.join(u'|').toStdString();
    EXPECT_FALSE(indexes.contains(QStringLiteral("odd index")));
}

TEST_F(RestoreTest, TheSetsOwnFileIsRefused)
{
    if (currentDb().engine() != db::EngineKind::SQLite) GTEST_SKIP() << "a server database is no file";
    const db::DatabaseSums before = db::databaseSums(currentDb());
    const RestoreResult r = restoreDatabase(currentDb().fileName());
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.message.contains(QStringLiteral("当前数据库本身"))) << r.message.toStdString();
    EXPECT_EQ(db::databaseSums(currentDb()), before);
}

TEST_F(RestoreTest, NotInsideAnOpenTransaction)
{
    ASSERT_TRUE(currentDb().backupTo(copyPath()));
    db::Transaction t(currentDb());
    EXPECT_FALSE(restoreDatabase(copyPath()).done);
    EXPECT_EQ(currentDb().transactionDepth(), 1);
}

// Grows the set by `mb` thousand rows of 1 KB, some 1.4 MB each, as years of work do.
void growBy(db::Connection& c, int mb)
{
    const QString note(1000, QLatin1Char('x'));
    db::Transaction tx(c);
    db::Statement st(c,
                     QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-05','admin',?)"));
    for (int i = 0; i < mb * 1000; ++i) {
        st.bind(1, note);
        st.runAgain();
    }
    tx.commit();
}

qint64 sizeOf(const QString& file) { return QFileInfo(file).size(); }

// A small backup restored over a set grown large: the set's file, and the next backup of it, are
// the size of the backup, not of the set it replaced, and nothing is left in the log beside it.
TEST_F(RestoreTest, ASmallBackupOverALargeSetLeavesAFileAndBackupsOfItsOwnSize)
{
    JXC_SKIP_ON_SERVER("its size on the disk");
    ASSERT_TRUE(currentDb().backupTo(copyPath()));
    const qint64 backup = sizeOf(copyPath());
    growBy(currentDb(), 30);
    ASSERT_TRUE(currentDb().checkpoint());
    const QString set = currentDb().fileName();
    ASSERT_GT(sizeOf(set), 30'000'000);

    const RestoreResult r = restoreDatabase(copyPath());

    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(r.note, QString());
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_log where log_time='2024-03-05'")),
              QStringLiteral("0"));
    EXPECT_LE(sizeOf(set), backup * 5 / 4) << "the set's file";
    EXPECT_EQ(sizeOf(set + QStringLiteral("-wal")), 0) << "the log beside it";
    const QString next = dir->file(QStringLiteral("next.DAT"));
    ASSERT_TRUE(currentDb().backupTo(next));
    EXPECT_LE(sizeOf(next), backup * 5 / 4) << "the next backup";
}

// Neither way round does the progress window stand still for a second: a small backup over a
// large set (the old tables dropped, the file compacted) and a large backup over a small set (the
// file and its working copy checked, the rows copied and checked, the commit). The disk here is
// slow: dropping the largest table, rewriting the file and copying the log back each take over a
// second, which the window counts as they go.
TEST_F(RestoreTest, NeitherWayRoundDoesTheWindowStandStillForASecond)
{
    const QString small = dir->file(QStringLiteral("small.DAT"));
    const QString large = dir->file(QStringLiteral("large.DAT"));
    ASSERT_TRUE(currentDb().backupTo(small));
    growBy(currentDb(), 10);
    ASSERT_TRUE(currentDb().backupTo(large));

    // The drop a little longer, so that the count of its seconds is seen to move on a busy machine.
    const QString drop = QStringLiteral("drop table \"jxc_log\"");
    const QStringList slow{drop, QStringLiteral("VACUUM"), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")};
    db::Connection::setStatementHook([slow, drop](int, const QString& sql) {
        if (slow.contains(sql)) QThread::msleep(sql == drop ? 1400 : 1100);
    });
    struct Unhook {
        ~Unhook() { db::Connection::setStatementHook({}); }
    } unhook;
    const bool file = currentDb().engine() == db::EngineKind::SQLite;
    struct Case {
        const char* name;
        QString backup;
        QStringList stretches;  // in this order among the texts shown
    };
    const Case cases[] = {
        {"small over large", small,
         file ? QStringList{db::kCheckingText, db::kClearingText, db::kWritingText, db::kCompactingText}
              : QStringList{db::kCheckingText, db::kClearingText, db::kWritingText}},
        {"large over small", large, {db::kCheckingText, db::kClearingText, db::kWritingText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->beats.clear();
        const RestoreResult r = restoreDatabase(c.backup);
        ASSERT_TRUE(r.done) << r.message.toStdString();
        EXPECT_EQ(r.note, QString());
        EXPECT_GT(dialogs->longestSilence(), 0);
        EXPECT_LE(dialogs->longestSilence(), 1000);
        QStringList shown;
        for (const auto& b : dialogs->beats)
            if (shown.isEmpty() || shown.back() != b.text) shown << b.text;
        qsizetype at = 0;
        for (const QString& stretch : c.stretches) {
            at = shown.indexOf(stretch, at);
            EXPECT_GE(at, 0) << stretch.toStdString() << " in " << shown.join(u'|').toStdString();
            if (at < 0) break;
        }
        // The slow drop, counted by its seconds.
        EXPECT_TRUE(std::any_of(dialogs->beats.begin(), dialogs->beats.end(), [](const auto& b) {
            return b.text == db::kClearingText && b.count == progress::kSecondsTaken.arg(1);
        })) << "no second counted while the old tables were dropped";
    }
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_log where log_time='2024-03-05'")),
              QStringLiteral("10000"));
}

// The compaction after a restore where it cannot be made: the data restored stays, and the clerk
// is told why the file keeps its size, in Chinese.
class Compaction : public ::testing::Test {
protected:
    // A set of `rows` rows of 1 KB in the file `path`.
    static void makeSet(const QString& path, int rows)
    {
        db::Connection::createDatabase(path);
        db::Connection c;
        c.open(path);
        c.exec(QStringLiteral("create table t (id %1, note %2)")
                   .arg(c.columnDecl(db::ColumnType::Id), c.columnDecl(db::ColumnType::Text)));
        const QString note(1000, QLatin1Char('n'));
        db::Transaction tx(c);
        for (int i = 0; i < rows; ++i) c.exec(QStringLiteral("insert into t (note) values (?)"), {note});
        tx.commit();
    }
    void SetUp() override
    {
        if (test::onServer()) GTEST_SKIP() << "a server database is no file";
        backup = here.filePath(QStringLiteral("small.DAT"));
        const QString set = here.filePath(QStringLiteral("small.mdb"));
        makeSet(set, 10);
        db::Connection c;
        c.open(set);
        ASSERT_TRUE(c.backupTo(backup));
    }
    // The set to restore over, grown large in the file `set`, and opened as `target`; its size.
    qint64 openLargeSet(const QString& set)
    {
        makeSet(set, 4000);
        target.open(set);
        EXPECT_TRUE(target.checkpoint());
        return sizeOf(set);
    }
    qint64 restoredRows() { return db::scalarText(target, QStringLiteral("select count(*) from t")).toLongLong(); }

    QTemporaryDir here;
    QString backup;
    db::Connection target;
};

TEST_F(Compaction, ADiskThatFilledUpMeanwhileLeavesTheRestoredDataAndSaysSo)
{
    test::SmallDisk disk(16 * 1024);
    JXC_NEEDS_SMALL_DISK(disk);
    const QString set = disk.file(QStringLiteral("jxc.mdb"));
    const qint64 before = openLargeSet(set);
    ASSERT_GT(before, 4'000'000);
    // The disk fills up (another program's files) just as the file is to be rewritten.
    db::Connection::setStatementHook([&disk](int, const QString& sql) {
        if (sql == QLatin1String("VACUUM")) disk.fill();
    });
    const QString note = db::restoreFrom(target, backup, {});
    db::Connection::setStatementHook({});

    EXPECT_TRUE(note.startsWith(
        QStringLiteral("数据已经恢复，但数据库文件 %1 没能压缩，仍有恢复前那么大，以后的备份也会一样大。").arg(set)))
        << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("磁盘空间不足"))) << note.toStdString();
    EXPECT_TRUE(note.endsWith(QStringLiteral("（database or disk is full）"))) << note.toStdString();
    EXPECT_EQ(restoredRows(), 10);
    EXPECT_EQ(sizeOf(set), before);

    // With room again, the restore compacts it.
    ASSERT_TRUE(QFile::remove(disk.file(QStringLiteral(".filler"))));
    EXPECT_EQ(db::restoreFrom(target, backup, {}), QString());
    EXPECT_EQ(restoredRows(), 10);
    EXPECT_LE(sizeOf(set), sizeOf(backup) * 5 / 4);
    target.close();  // while the disk is still there
}

// Another program in the middle of a read of the set as it was: the set is restored and compacted
// (its backups are the small ones), but the file keeps its size as long as that reader needs the
// log; the next copy back after it cuts the file to size, as the clerk is told.
TEST_F(Compaction, AReaderOfTheOldSetKeepsTheFileItsSizeUntilItIsDone)
{
    const QString set = here.filePath(QStringLiteral("jxc.mdb"));
    const qint64 before = openLargeSet(set);
    target.exec(QStringLiteral("PRAGMA busy_timeout=300"));  // how long the reader is waited for
    db::Connection reader;
    reader.open(set);
    auto reading = std::make_unique<db::Statement>(reader, QStringLiteral("select note from t"));
    ASSERT_TRUE(reading->next());

    const QString note = db::restoreFrom(target, backup, {});

    EXPECT_EQ(note, QStringLiteral("数据已经恢复并压缩，以后的备份是恢复后的大小；但另一个程序正在读取数据库文件 %1，"
                                   "文件本身暂时没能缩小，等它读完后，本程序保存数据或退出时会把文件缩小。")
                        .arg(set));
    EXPECT_EQ(restoredRows(), 10);
    EXPECT_EQ(sizeOf(set), before);
    const QString next = here.filePath(QStringLiteral("next.DAT"));
    ASSERT_TRUE(target.backupTo(next));
    EXPECT_LE(sizeOf(next), sizeOf(backup) * 5 / 4);

    reading.reset();
    EXPECT_TRUE(target.checkpoint());  // what the program's copy back does after a save, and its close
    EXPECT_LE(sizeOf(set), sizeOf(backup) * 5 / 4);
}

// A damaged set whose copy cannot be kept beside it, the disk being full: nothing is restored,
// the set stays byte for byte, no part of a copy is left, and the box says the disk is full in the
// words the program uses for every full disk, naming the set's folder.
TEST_F(Compaction, ADamagedSetThatCannotBeKeptForAFullDiskSaysTheDiskIsFull)
{
    test::SmallDisk disk(16 * 1024);
    JXC_NEEDS_SMALL_DISK(disk);
    const QString set = disk.file(QStringLiteral("jxc.mdb"));
    openLargeSet(set);
    ASSERT_TRUE(damageTable(target, QStringLiteral("t")));
    ASSERT_TRUE(db::fileDamaged(set));
    disk.leaveRoom(256 * 1024);
    const QByteArray before = readFile(set);

    QString said;
    try {
        (void)db::restoreFrom(target, backup, {});
        ADD_FAILURE() << "restored over a set whose copy could not be kept";
    } catch (const db::DbError& e) {
        said = e.message();
    }
    EXPECT_TRUE(said.startsWith(QStringLiteral("已损坏的数据文件 %1 没能另存一份，没有恢复，当前数据没有改变。\r\n\r\n"
                                               "磁盘空间不足，文件没有写入。请清理文件夹 %2 所在磁盘的空间后再试。")
                                    .arg(QDir::toNativeSeparators(set), QDir::toNativeSeparators(disk.path()))))
        << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral("（No space left on device）"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("未知错误"))) << said.toStdString();
    EXPECT_EQ(readFile(set), before);
    EXPECT_EQ(QDir(disk.path()).entryList({QStringLiteral("*已损坏*")}, QDir::Files | QDir::Hidden), QStringList());
    target.close();  // while the disk is still there
}

}  // namespace
