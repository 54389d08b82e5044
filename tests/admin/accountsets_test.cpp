// Account sets: a new set made afresh, the one default set, what may not be deleted, and the copy of
// a set to a file and back; then the list window driven offscreen.

#include "admin/accountsets.h"
#include "admin/forms/ztgl.h"
#include "core/appstate.h"
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/startupdb.h"
#include "platform/db/fileprobe.h"
#include "platform/db/copy.h"
#include "platform/db/query.h"
#include "platform/grid/dbgrid.h"
#include "platform/win/programdir.h"
#include "support/diskfaults.h"
#include "support/posting/postingfixture.h"
#include "windowkeys.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace jxc;
using namespace jxc::admin;

namespace {

class AccountSets : public test::PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        ztName = QStringLiteral("默认帐套");
        ztDbName = QStringLiteral("jxc.mdb");
        addGoods(QStringLiteral("G1"));
    }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        closeZtDatabase();
        ztName.clear();
        ztDbName.clear();
        PostingTest::TearDown();
    }
    static QString list(const QString& sql, const QVariantList& params = {})
    {
        connectZtDatabase();
        const QString out = test::rowsText(F_DataModule->ADOConnZT, sql, params);
        closeZtDatabase();
        return out;
    }
    static qint64 idOf(const QString& sn)
    {
        return list(QStringLiteral("select id from jxc_xtzt where zt_sn=?"), {sn}).toLongLong();
    }
    static QString defaults() { return list(QStringLiteral("select zt_sn from jxc_xtzt where zt_default<>0 order by id")); }
    static cmd::Answers yes(const QString& question)
    {
        cmd::Answers a;
        a.accept(question);
        return a;
    }
};

TEST_F(AccountSets, ANewSetHoldsOnlyTheFactoryRows)
{
    EXPECT_EQ(addAccountSet(QStringLiteral("  "), QString()).message, kSetNameRequired);
    const cmd::Outcome r = addAccountSet(QStringLiteral(" 分店 "), QStringLiteral("东街"));
    ASSERT_TRUE(r.isDone());
    EXPECT_EQ(r.message, QStringLiteral("100002"));
    EXPECT_EQ(list(QStringLiteral("select zt_sn,zt_name,zt_default,zt_forbid,zt_note,zt_dbname from jxc_xtzt order by id")),
              QStringLiteral("100001:默认帐套:True:False::jxc.mdb,100002:分店:False:False:东街:jxc_100002.mdb"));
    db::Connection set;
    set.open(win::dataPath(QStringLiteral("jxc_100002.mdb")));
    EXPECT_EQ(db::scalarText(set, QStringLiteral("select count(*) from jxc_goods where g_sn='G1'")), QStringLiteral("0"));
    EXPECT_EQ(test::rowsText(set, QStringLiteral("select a_name from jxc_admin")), QStringLiteral("admin"));
    EXPECT_TRUE(set.tableExists(QStringLiteral("jxc_xtcs")));
    // The set in use is untouched.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='G1'")), 1);
}

TEST_F(AccountSets, OneSetIsTheDefaultAndTheBuiltInOneWhenNoneIs)
{
    ASSERT_TRUE(addAccountSet(QStringLiteral("分店"), {}).isDone());
    ASSERT_TRUE(addAccountSet(QStringLiteral("仓库"), {}).isDone());
    ASSERT_TRUE(modifyAccountSet(idOf(QStringLiteral("100002")), QStringLiteral("分店"), {}, true).isDone());
    EXPECT_EQ(defaults(), QStringLiteral("100002"));
    ASSERT_TRUE(modifyAccountSet(idOf(QStringLiteral("100003")), QStringLiteral("总仓"), QStringLiteral("北"), true).isDone());
    EXPECT_EQ(defaults(), QStringLiteral("100003"));
    EXPECT_EQ(list(QStringLiteral("select zt_name,zt_note from jxc_xtzt where zt_sn='100003'")), QStringLiteral("总仓:北"));
    ASSERT_TRUE(modifyAccountSet(idOf(QStringLiteral("100003")), QStringLiteral("总仓"), {}, false).isDone());
    EXPECT_EQ(defaults(), QStringLiteral("100001"));
    EXPECT_EQ(modifyAccountSet(idOf(QStringLiteral("100003")), QString(), {}, false).message, kSetNameRequired);
}

TEST_F(AccountSets, TheDefaultTheBuiltInAndTheSetInUseAreNotDeleted)
{
    ASSERT_TRUE(addAccountSet(QStringLiteral("分店"), {}).isDone());
    ASSERT_TRUE(addAccountSet(QStringLiteral("仓库"), {}).isDone());
    ASSERT_TRUE(modifyAccountSet(idOf(QStringLiteral("100002")), QStringLiteral("分店"), {}, true).isDone());
    ztDbName = QStringLiteral("jxc_100003.mdb");
    struct Case {
        const char* sn;
        QString refusal;
    };
    for (const Case& k : {Case{"100002", kDefaultSetNotDeleted}, Case{"100001", kBuiltinSetNotDeleted},
                          Case{"100003", kSetInUseNotDeleted}}) {
        const cmd::Outcome r = deleteAccountSet(idOf(QString::fromLatin1(k.sn)), yes(kSetDeleteQuestion));
        EXPECT_EQ(r.status, cmd::Status::Refused) << k.sn;
        EXPECT_EQ(r.message, k.refusal) << k.sn;
    }
    ztDbName = QStringLiteral("jxc.mdb");
    const qint64 id = idOf(QStringLiteral("100003"));
    EXPECT_EQ(deleteAccountSet(id, {}).status, cmd::Status::Question);
    ASSERT_TRUE(deleteAccountSet(id, yes(kSetDeleteQuestion)).isDone());
    EXPECT_EQ(list(QStringLiteral("select zt_sn from jxc_xtzt order by id")), QStringLiteral("100001,100002"));
    EXPECT_FALSE(db::Connection::databaseExists(win::dataPath(QStringLiteral("jxc_100003.mdb"))));
    // Nothing of it is left in the folder: not its journals, not the lock file of its writers.
    if (!test::onServer())
        EXPECT_EQ(QDir(win::dataPath(QString())).entryList({QStringLiteral("jxc_100003*")}, QDir::Files), QStringList());
    EXPECT_EQ(deleteAccountSet(id, yes(kSetDeleteQuestion)).status, cmd::Status::Nothing);
}

TEST_F(AccountSets, ASetIsCopiedToAFileAndBack)
{
    ASSERT_TRUE(addAccountSet(QStringLiteral("分/店"), {}).isDone());
    const qint64 id = idOf(QStringLiteral("100002"));
    const QString folder = dir->file(QStringLiteral("备份"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString path;
    EXPECT_EQ(backupAccountSet(id, QString(), &path).message, kBackupPathRequired);
    ASSERT_TRUE(backupAccountSet(id, folder, &path).isDone());
    // The name as stored ("/" is kept as its full-width form), in the folder.
    EXPECT_EQ(path, folder + QStringLiteral("/分／店24_03_05_10_22_00.DAT"));
    {
        db::Connection set;
        set.open(win::dataPath(QStringLiteral("jxc_100002.mdb")));
        set.exec(QStringLiteral("insert into jxc_goods (g_sn,g_name) values ('X','added later')"));
        ASSERT_EQ(db::scalarText(set, QStringLiteral("select count(*) from jxc_goods where g_sn='X'")), QStringLiteral("1"));
    }
    EXPECT_EQ(restoreAccountSet(id, QString()).message, kRestorePathRequired);
    ASSERT_TRUE(restoreAccountSet(id, path).isDone());
    db::Connection set;
    set.open(win::dataPath(QStringLiteral("jxc_100002.mdb")));
    EXPECT_EQ(db::scalarText(set, QStringLiteral("select count(*) from jxc_goods where g_sn='X'")), QStringLiteral("0"));
    // A backup a newer version wrote is refused, in words, and the set stays as it is.
    const QString newer = folder + QStringLiteral("/newer.DAT");
    ASSERT_TRUE(QFile::copy(path, newer));
    {
        db::Connection copy;
        copy.openFile(newer);
        copy.exec(QStringLiteral("update jxc_xtcs set cs_employdate='2099-01-01'"));
    }
    set.exec(QStringLiteral("insert into jxc_goods (g_sn,g_name) values ('Y','after the restore')"));
    const cmd::Outcome refused = restoreAccountSet(id, newer);
    EXPECT_FALSE(refused.isDone());
    EXPECT_TRUE(refused.message.startsWith(QStringLiteral("恢复失败！"))) << refused.message.toStdString();
    EXPECT_TRUE(refused.message.contains(QStringLiteral("较新版本"))) << refused.message.toStdString();
    EXPECT_EQ(refused.message.count(newer), 1) << refused.message.toStdString();
    EXPECT_EQ(db::scalarText(set, QStringLiteral("select count(*) from jxc_goods where g_sn='Y'")), QStringLiteral("1"));
    // The set in use is restored from the backup window only.
    EXPECT_EQ(restoreAccountSet(idOf(QStringLiteral("100001")), path).message, kSetInUseNotRestored);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='G1'")), 1);
}

// A copy that cannot be made says why: the folder that is not there, the disk without room for it.
TEST_F(AccountSets, ABackupThatCannotBeMadeSaysWhy)
{
    ASSERT_TRUE(addAccountSet(QStringLiteral("分店"), {}).isDone());
    const qint64 id = idOf(QStringLiteral("100002"));
    const QString folder = dir->file(QStringLiteral("备份"));
    const QString target = folder + QStringLiteral("/分店24_03_05_10_22_00.DAT");
    EXPECT_EQ(backupAccountSet(id, folder).message,
              backupFailedText(target, QStringLiteral("文件夹 %1 不存在。").arg(QDir::toNativeSeparators(folder))));
    ASSERT_TRUE(QDir().mkpath(folder));
    db::setBackupRoom(4);  // pages: far less than a set takes
    const cmd::Outcome full = backupAccountSet(id, folder);
    db::setBackupRoom(0);
    EXPECT_EQ(full.status, cmd::Status::Refused);
    EXPECT_TRUE(full.message.startsWith(backupFailedText(target, QStringLiteral("磁盘空间不足")))) << full.message.toStdString();
    EXPECT_TRUE(full.message.contains(QDir::toNativeSeparators(folder))) << full.message.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A set not in use whose file is damaged, backed up from 帐套管理 into a folder chosen for this
// one copy: said as damaged by its name and file, with the folder where its backups are (its own
// backup settings' folder, or the factory folder while it has none), not the folder just chosen,
// which may hold none; no copy is left, nothing pruned.
TEST_F(AccountSets, ADamagedSetIsSaidDamagedWithTheFolderOfItsOwnBackupsAndNoCopyIsLeft)
{
    JXC_SKIP_ON_SERVER("the pages of a set file");
    ASSERT_TRUE(addAccountSet(QStringLiteral("分店"), QString()).isDone());
    const QString file = win::dataPath(QStringLiteral("jxc_100002.mdb"));
    const QString own = dir->file(QStringLiteral("分店的备份"));
    {
        db::Connection set;
        set.open(file);
        set.exec(QStringLiteral("delete from jxc_backup"));
        ASSERT_TRUE(test::damageTable(set, QStringLiteral("jxc_goodslist")));
    }
    const QString folder = dir->file(QStringLiteral("备份"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString old = folder + QStringLiteral("/分店24_01_01_08_00_00.DAT");
    test::writeFile(old, "an earlier backup");
    const auto said = [&](const QString& backups) {
        return backupFailedText(folder + QStringLiteral("/分店24_03_05_10_22_00.DAT"),
                                QStringLiteral("帐套“分店”的数据文件 %1 已损坏，这次没有做成备份。请立即停止在这个帐套中录入业务，"
                                               "在“帐套管理”中选中帐套“分店”，用“备份恢复 → 从帐套备份文件恢复数据”选择备份文件夹 %2 "
                                               "中最近的一个备份恢复后再使用；以前的备份都还保留着，一个也没有删除。"
                                               "（database disk image is malformed）")
                                    .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(backups)));
    };
    cmd::Outcome r = backupAccountSet(idOf(QStringLiteral("100002")), folder);
    EXPECT_EQ(r.status, cmd::Status::Refused);
    EXPECT_EQ(r.message, said(win::programPath(QStringLiteral("数据备份"))));
    {
        db::Connection set;
        set.open(file);
        set.exec(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,12,15,?,-1)"),
                 {own});
    }
    r = backupAccountSet(idOf(QStringLiteral("100002")), folder);
    EXPECT_EQ(r.message, said(own));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("分店24_01_01_08_00_00.DAT")});
}

// A set whose file is gone, emptied or damaged (where the login reads, and in its first page, so
// that it does not open at all), restored from 帐套管理 while logged in to another set: the file is
// made afresh or replaced whole, the set holds the backup's rows and nothing of the later work, and a
// damaged file is kept beside it and named in the success.
struct SetFileFault {
    const char* name;
    std::function<void(const QString& file)> spoil;
    bool kept;  // a damaged file is kept beside the set
};
void PrintTo(const SetFileFault& c, std::ostream* os) { *os << c.name; }

class RestoreBrokenSet : public AccountSets, public ::testing::WithParamInterface<SetFileFault> {};

TEST_P(RestoreBrokenSet, FromTheListWindowWhileLoggedInToAnother)
{
    JXC_SKIP_ON_SERVER("a set's file");
    ASSERT_TRUE(addAccountSet(QStringLiteral("分店"), {}).isDone());
    const qint64 id = idOf(QStringLiteral("100002"));
    const QString file = win::dataPath(QStringLiteral("jxc_100002.mdb"));
    const QString folder = dir->file(QStringLiteral("备份"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto goods = [&](const QString& sn) {
        db::Connection set;
        set.open(file);
        return db::scalarText(set, QStringLiteral("select count(*) from jxc_goods where g_sn=?"), {sn});
    };
    {
        db::Connection set;
        set.open(file);
        set.exec(QStringLiteral("insert into jxc_goods (g_sn,g_name) values ('B','in the backup')"));
    }
    QString backup;
    ASSERT_TRUE(backupAccountSet(id, folder, &backup).isDone());
    const QByteArray backupBytes = test::readFile(backup);
    {
        db::Connection set;
        set.open(file);
        set.exec(QStringLiteral("insert into jxc_goods (g_sn,g_name) values ('L','later')"));
    }
    GetParam().spoil(file);
    // A file that is no backup is refused, and the set's file stays as it was (a deleted one gone).
    const bool there = QFileInfo::exists(file);
    const QByteArray spoiled = there ? test::readFile(file) : QByteArray();
    const QString notABackup = folder + QStringLiteral("/not a backup.DAT");
    test::writeFile(notABackup, "not a backup");
    EXPECT_EQ(restoreAccountSet(id, notABackup).status, cmd::Status::Refused);
    EXPECT_EQ(QFileInfo::exists(file), there);
    if (there) EXPECT_EQ(test::readFile(file), spoiled);
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList({QStringLiteral("*已损坏*")}, QDir::Files), QStringList());

    const cmd::Outcome r = restoreAccountSet(id, backup);

    ASSERT_TRUE(r.isDone()) << r.message.toStdString();
    EXPECT_TRUE(r.message.startsWith(kRestoreComplete)) << r.message.toStdString();
    EXPECT_EQ(db::quickCheckFile(file), QString());
    EXPECT_EQ(goods(QStringLiteral("B")), QStringLiteral("1"));
    EXPECT_EQ(goods(QStringLiteral("L")), QStringLiteral("0"));
    EXPECT_EQ(test::readFile(backup), backupBytes);
    const QStringList kept = QDir(QFileInfo(file).absolutePath())
                                 .entryList({QStringLiteral("jxc_100002.mdb.已损坏_*")}, QDir::Files);
    if (GetParam().kept) {
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(r.message.contains(QDir::toNativeSeparators(QFileInfo(file).absolutePath() + u'/' + kept[0])))
            << r.message.toStdString();
    } else {
        EXPECT_EQ(kept, QStringList());
    }
    // The set in use was not touched, and the restored one is logged in to.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='G1'")), 1);
    EXPECT_EQ(checkAccountSet(QStringLiteral("jxc_100002.mdb")).text, QString());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RestoreBrokenSet,
    ::testing::Values(
        SetFileFault{"Deleted", [](const QString& f) { ASSERT_TRUE(QFile::remove(f)); }, false},
        SetFileFault{"Emptied",
                     [](const QString& f) {
                         QFile file(f);
                         ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                     },
                     false},
        SetFileFault{"DamagedWhereTheLoginReads",
                     [](const QString& f) {
                         db::Connection set;
                         set.open(f);
                         ASSERT_TRUE(test::damageTable(set, QStringLiteral("jxc_admin")));
                     },
                     true},
        SetFileFault{"DamagedSoThatItDoesNotOpen",
                     [](const QString& f) {
                         int pageSize = 0;
                         {
                             db::Connection set;
                             set.open(f);
                             pageSize = db::scalarText(set, QStringLiteral("PRAGMA page_size")).toInt();
                             db::scalarText(set, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                         }
                         ASSERT_TRUE(test::damagePage(f, 1, pageSize));
                     },
                     true}),
    [](const auto& i) { return std::string(i.param.name); });

// On the server a set whose database was dropped is restored from 帐套管理 the same way while
// logged in to another set: the database is made again for the restore, and dropped again when the
// backup is refused, so that a refused restore leaves the server as it found it.
TEST_F(AccountSets, ADroppedServerSetIsMadeAgainByItsRestoreAndNotByARefusedOne)
{
    if (!test::onServer()) GTEST_SKIP() << "a database of the server (the file's cases are RestoreBrokenSet)";
    ASSERT_TRUE(addAccountSet(QStringLiteral("分店"), {}).isDone());
    const qint64 id = idOf(QStringLiteral("100002"));
    const QString file = win::dataPath(QStringLiteral("jxc_100002.mdb"));
    {
        db::Connection set;
        set.open(file);
        set.exec(QStringLiteral("insert into jxc_goods (g_sn,g_name) values ('B','in the backup')"));
    }
    const QString folder = dir->file(QStringLiteral("备份"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString backup;
    ASSERT_TRUE(backupAccountSet(id, folder, &backup).isDone());
    db::dropDatabase(file);
    ASSERT_FALSE(db::Connection::databaseExists(file));

    const QString notABackup = folder + QStringLiteral("/not a backup.DAT");
    test::writeFile(notABackup, "not a backup");
    EXPECT_EQ(restoreAccountSet(id, notABackup).status, cmd::Status::Refused);
    EXPECT_FALSE(db::Connection::databaseExists(file));

    const cmd::Outcome r = restoreAccountSet(id, backup);
    ASSERT_TRUE(r.isDone()) << r.message.toStdString();
    db::Connection set;
    set.open(file);
    EXPECT_EQ(db::scalarText(set, QStringLiteral("select g_name from jxc_goods where g_sn='B'")), QStringLiteral("in the backup"));
    EXPECT_EQ(checkAccountSetWritable(set).text, QString());
}

// A set not logged in to whose file holds nothing a backup could restore, backed up from 帐套管理:
// refused with the damage sentence (not "备份完成！" over a copy with no tables), no file left in the
// folder, and the set's file left byte for byte (an empty one was given a header when it was opened
// for writing, after which the login no longer knew it for the set and offered no restore).
struct BrokenSetFile {
    const char* name;
    std::function<void(const QString& file)> spoil;
    const char* why;  // in the brackets of the damage sentence
};
void PrintTo(const BrokenSetFile& c, std::ostream* os) { *os << c.name; }

class BrokenSetBackup : public AccountSets, public ::testing::WithParamInterface<BrokenSetFile> {};

TEST_P(BrokenSetBackup, IsRefusedAndTheSetsFileStaysAsItWas)
{
    JXC_SKIP_ON_SERVER("a set's file");
    ASSERT_TRUE(addAccountSet(QStringLiteral("分店"), {}).isDone());
    const QString file = win::dataPath(QStringLiteral("jxc_100002.mdb"));
    GetParam().spoil(file);
    for (const char* suffix : {"-wal", "-shm", "-holds"}) QFile::remove(file + QLatin1String(suffix));
    const QByteArray before = test::readFile(file);
    const QString folder = dir->file(QStringLiteral("备份"));
    ASSERT_TRUE(QDir().mkpath(folder));

    const cmd::Outcome r = backupAccountSet(idOf(QStringLiteral("100002")), folder);

    EXPECT_EQ(r.status, cmd::Status::Refused);
    EXPECT_TRUE(r.message.startsWith(backupFailedText(folder + QStringLiteral("/分店24_03_05_10_22_00.DAT"),
                                                      QStringLiteral("帐套“分店”的数据文件 %1 已损坏，这次没有做成备份。")
                                                          .arg(QDir::toNativeSeparators(file)))))
        << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("在“帐套管理”中选中帐套“分店”"))) << r.message.toStdString();
    EXPECT_TRUE(r.message.endsWith(QStringLiteral("（%1）").arg(QString::fromUtf8(GetParam().why)))) << r.message.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(test::readFile(file), before);
    EXPECT_EQ(test::besideFiles(file), QStringList());
    // The login still knows it for the set and offers its restore.
    const SetRefusal atLogin = checkAccountSet(QStringLiteral("jxc_100002.mdb"));
    EXPECT_TRUE(atLogin.restorable) << atLogin.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSetBackup,
    ::testing::Values(BrokenSetFile{"Empty",
                                    [](const QString& f) {
                                        QFile file(f);
                                        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                                    },
                                    "文件是空的"},
                      BrokenSetFile{"FirstPageWrittenOver",
                                    [](const QString& f) {
                                        {
                                            db::Connection set;
                                            set.open(f);
                                            db::scalarText(set, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                                        }
                                        ASSERT_TRUE(test::damagePage(f, 1, 4096));
                                    },
                                    "file is not a database"},
                      // What the backup that opened an empty set for writing left: a header, no table.
                      BrokenSetFile{"AHeaderAndNoTable",
                                    [](const QString& f) {
                                        ASSERT_TRUE(QFile::remove(f));
                                        db::Connection::createDatabase(f);
                                    },
                                    "没有帐套的数据表"}),
    [](const auto& i) { return std::string(i.param.name); });

// A backup carries the code of the set it was made of. Restored into another set from 帐套管理, it
// is asked about first, both sets named and 否 the default; 否 leaves the other set as it was, 是
// restores. A backup of the set itself, and one made before backups carried their set, are
// restored without the question.
TEST_F(AccountSets, ABackupOfAnotherSetIsAskedAboutBeforeItIsRestored)
{
    ASSERT_TRUE(addAccountSet(QStringLiteral("分店"), {}).isDone());
    ASSERT_TRUE(addAccountSet(QStringLiteral("仓库"), {}).isDone());
    const qint64 branch = idOf(QStringLiteral("100002"));
    const qint64 store = idOf(QStringLiteral("100003"));
    const QString storeFile = win::dataPath(QStringLiteral("jxc_100003.mdb"));
    const QString folder = dir->file(QStringLiteral("备份"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto company = [](const QString& file) {
        db::Connection set;
        set.open(win::dataPath(file));
        return db::scalarText(set, QStringLiteral("select c_name from jxc_company"));
    };
    {
        db::Connection set;
        set.open(win::dataPath(QStringLiteral("jxc_100002.mdb")));
        set.exec(QStringLiteral("update jxc_company set c_name='分店公司'"));
    }
    {
        db::Connection set;
        set.open(storeFile);
        set.exec(QStringLiteral("update jxc_company set c_name='仓库公司'"));
    }
    QString branchBackup;
    ASSERT_TRUE(backupAccountSet(branch, folder, &branchBackup).isDone());
    EXPECT_EQ(db::copySetMark(branchBackup), 100002);
    QString storeBackup;
    ASSERT_TRUE(backupAccountSet(store, folder, &storeBackup).isDone());
    EXPECT_EQ(db::copySetMark(storeBackup), 100003);
    db::Connection store1;
    store1.open(storeFile);
    const db::DatabaseSums storeSums = db::databaseSums(store1);
    store1.close();
    const QByteArray storeBytes = db::server() ? QByteArray() : test::readFile(storeFile);

    // 帐套管理 → 从帐套备份文件恢复数据 of 仓库 with 分店's backup, answered 否, then 是.
    auto w = std::make_unique<TF_Ztgl>();
    w->FormCreate();
    const auto restoreFromList = [&](const QString& file) {
        dialogs->onModal(QStringLiteral("TF_Ztgl"), [&](ui::Form* f) {
            auto* z = static_cast<TF_Ztgl*>(f);
            z->cxGrid->locate(QStringLiteral("zt_sn"), QStringLiteral("100003"));
            dialogs->queueFile(file);
            dialogs->onModal(QStringLiteral("TF_Ztgl_Restore"), [](ui::Form* d) {
                auto* r = static_cast<TF_Ztgl_Restore*>(d);
                r->btnPath->click();
                test::pressIn(r, Qt::Key_F5);
                if (r->isVisible()) r->closeForm();
            });
            z->mRestore->trigger();
        });
        w->showModal();
    };
    dialogs->queueAnswer(ui::Answer::No);
    restoreFromList(branchBackup);
    ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs->shown[0].kind, ui::BoxKind::NoYes);
    EXPECT_EQ(dialogs->shown[0].text,
              QStringLiteral("恢复文件 %1 是帐套“分店”的备份，不是帐套“仓库”的备份。用它恢复，帐套“仓库”现有的数据将全部换成帐套“分店”备份时的数据。"
                             "\r\n\r\n确定要用帐套“分店”的备份恢复帐套“仓库”吗？")
                  .arg(QDir::toNativeSeparators(branchBackup)));
    EXPECT_EQ(company(QStringLiteral("jxc_100003.mdb")), QStringLiteral("仓库公司"));
    {
        db::Connection set;
        set.open(storeFile);
        EXPECT_TRUE(db::databaseSums(set) == storeSums);
    }
    if (!db::server()) EXPECT_EQ(test::readFile(storeFile), storeBytes);

    dialogs->queueAnswer(ui::Answer::Yes);
    restoreFromList(branchBackup);
    ASSERT_EQ(dialogs->shown.size(), 3u) << dialogs->texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs->shown[1].text, dialogs->shown[0].text);
    EXPECT_TRUE(dialogs->shown[2].text.startsWith(kRestoreComplete)) << dialogs->shown[2].text.toStdString();
    EXPECT_EQ(company(QStringLiteral("jxc_100003.mdb")), QStringLiteral("分店公司"));

    // Its own backup, and a copy that carries no set (made before backups did), ask nothing.
    restoreFromList(storeBackup);
    ASSERT_EQ(dialogs->shown.size(), 4u) << dialogs->texts().join(u'|').toStdString();
    EXPECT_TRUE(dialogs->shown[3].text.startsWith(kRestoreComplete)) << dialogs->shown[3].text.toStdString();
    EXPECT_EQ(company(QStringLiteral("jxc_100003.mdb")), QStringLiteral("仓库公司"));
    const QString unmarked = folder + QStringLiteral("/分店24_01_01_08_00_00.DAT");
    {
        db::Connection set;
        set.open(win::dataPath(QStringLiteral("jxc_100002.mdb")));
        ASSERT_TRUE(db::backupWithReason(set, unmarked, nullptr));
    }
    EXPECT_EQ(db::copySetMark(unmarked), 0);
    restoreFromList(unmarked);
    ASSERT_EQ(dialogs->shown.size(), 5u) << dialogs->texts().join(u'|').toStdString();
    EXPECT_TRUE(dialogs->shown[4].text.startsWith(kRestoreComplete)) << dialogs->shown[4].text.toStdString();
    EXPECT_EQ(company(QStringLiteral("jxc_100003.mdb")), QStringLiteral("分店公司"));
}

// The built-in set backed up from 帐套管理 while another set is in use, after its file was removed:
// the last-resort handler says the file is not found, not that its format is unknown, and ends.
TEST_F(AccountSets, ABackupOfTheBuiltInSetWhoseFileIsGoneSaysItIsNotFound)
{
    JXC_SKIP_ON_SERVER("a set's file removed");
    ASSERT_TRUE(addAccountSet(QStringLiteral("分店"), {}).isDone());
    ztDbName = QStringLiteral("jxc_100002.mdb");  // logged in to the other set
    const QString mdb = win::dataPath(QStringLiteral("jxc.mdb"));
    ASSERT_TRUE(QFile::remove(mdb));
    const QString folder = dir->file(QStringLiteral("备份"));
    ASSERT_TRUE(QDir().mkpath(folder));
    resetProgramEnd();
    try {
        backupAccountSet(idOf(QStringLiteral("100001")), folder);
        ADD_FAILURE() << "backed up a set whose file is gone";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(F_DataModule->ApplicationEvents1Exception(e.message()));
        EXPECT_TRUE(programEnding());
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("找不到数据库文件 %1\r\n\r\n系统将退出！").arg(mdb));
    }
    resetProgramEnd();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// 帐套管理 over a set damaged where the login reads: its backup into a folder chosen for the once
// names the folder where the set's backups are, and its restore from that backup brings it back,
// the damaged file kept and named.
TEST_F(AccountSets, TheListWindowBacksUpADamagedSetNamingItsOwnFolderAndRestoresIt)
{
    JXC_SKIP_ON_SERVER("the pages of a set file");
    ASSERT_TRUE(addAccountSet(QStringLiteral("分店"), {}).isDone());
    const qint64 id = idOf(QStringLiteral("100002"));
    const QString file = win::dataPath(QStringLiteral("jxc_100002.mdb"));
    const QString own = dir->file(QStringLiteral("分店的备份"));
    const QString once = dir->file(QStringLiteral("这一次"));
    ASSERT_TRUE(QDir().mkpath(own));
    ASSERT_TRUE(QDir().mkpath(once));
    {
        db::Connection set;
        set.open(file);
        set.exec(QStringLiteral("delete from jxc_backup"));
        set.exec(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,12,15,?,-1)"),
                 {own});
    }
    QString backup;
    ASSERT_TRUE(backupAccountSet(id, own, &backup).isDone());
    {
        db::Connection set;
        set.open(file);
        ASSERT_TRUE(test::damageTable(set, QStringLiteral("jxc_admin")));
    }
    auto w = std::make_unique<TF_Ztgl>();
    w->FormCreate();
    dialogs->onModal(QStringLiteral("TF_Ztgl"), [&](ui::Form* f) {
        auto* z = static_cast<TF_Ztgl*>(f);
        z->cxGrid->locate(QStringLiteral("zt_sn"), QStringLiteral("100002"));
        dialogs->queueFolder(once);
        dialogs->onModal(QStringLiteral("TF_Ztgl_BackUp"), [](ui::Form* d) {
            auto* b = static_cast<TF_Ztgl_BackUp*>(d);
            b->btnPath->click();
            test::pressIn(b, Qt::Key_F5);
            EXPECT_TRUE(b->isVisible());  // refused: the window stays for another try
            b->closeForm();
        });
        z->mBackup->trigger();
        dialogs->queueFile(backup);
        dialogs->onModal(QStringLiteral("TF_Ztgl_Restore"), [](ui::Form* d) {
            auto* r = static_cast<TF_Ztgl_Restore*>(d);
            r->btnPath->click();
            test::pressIn(r, Qt::Key_F5);
        });
        z->mRestore->trigger();
    });
    w->showModal();
    ASSERT_EQ(dialogs->texts().size(), 2);
    const QString backupSaid = dialogs->texts()[0];
    EXPECT_TRUE(backupSaid.contains(QStringLiteral("选择备份文件夹 %1 中最近的一个备份恢复").arg(QDir::toNativeSeparators(own))))
        << backupSaid.toStdString();
    EXPECT_FALSE(backupSaid.contains(QStringLiteral("备份文件夹 %1 中").arg(QDir::toNativeSeparators(once))))
        << backupSaid.toStdString();
    // One piece of advice, the one this window follows next: 备份恢复 would restore only the set
    // logged in to, putting this set's backup over it.
    EXPECT_TRUE(backupSaid.contains(QStringLiteral("在“帐套管理”中选中帐套“分店”，用“备份恢复 → 从帐套备份文件恢复数据”")))
        << backupSaid.toStdString();
    EXPECT_FALSE(backupSaid.contains(QStringLiteral("系统维护"))) << backupSaid.toStdString();
    const QString restoreSaid = dialogs->texts()[1];
    EXPECT_TRUE(restoreSaid.startsWith(kRestoreComplete)) << restoreSaid.toStdString();
    EXPECT_TRUE(restoreSaid.contains(QDir::toNativeSeparators(file) + QStringLiteral(".已损坏_"))) << restoreSaid.toStdString();
    EXPECT_EQ(checkAccountSet(QStringLiteral("jxc_100002.mdb")).text, QString());
    EXPECT_EQ(QDir(once).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(AccountSets, TheListWindowAddsModifiesAndDeletes)
{
    auto w = std::make_unique<TF_Ztgl>();
    w->FormCreate();
    dialogs->onModal(QStringLiteral("TF_Ztgl"), [this](ui::Form* f) {
        auto* z = static_cast<TF_Ztgl*>(f);
        EXPECT_EQ(z->cxGrid->footerText(QStringLiteral("zt_sn")), QStringLiteral("合计:"));
        EXPECT_EQ(z->cxGrid->footerText(QStringLiteral("zt_name")), QStringLiteral("1"));
        dialogs->onModal(QStringLiteral("TF_Ztgl_Add"), [](ui::Form* d) {
            auto* a = static_cast<TF_Ztgl_Add*>(d);
            test::pressIn(a, Qt::Key_F5);  // no name yet
            EXPECT_TRUE(a->isVisible());
            a->tname->setText(QStringLiteral("分店"));
            test::pressIn(a, Qt::Key_F5);
        });
        z->btnAdd->click();
        EXPECT_EQ(z->cxGrid->footerText(QStringLiteral("zt_name")), QStringLiteral("2"));
        EXPECT_EQ(z->cxGrid->value(z->cxGrid->focusedRow(), QStringLiteral("zt_name")).toString(), QStringLiteral("分店"));
        dialogs->onModal(QStringLiteral("TF_Ztgl_Modi"), [](ui::Form* d) {
            auto* m = static_cast<TF_Ztgl_Modi*>(d);
            EXPECT_EQ(m->tname->text(), QStringLiteral("分店"));
            EXPECT_FALSE(m->chkDefault->isChecked());
            m->chkDefault->click();
            m->btnOK->click();
        });
        z->btnModi->click();
        z->btnDel->click();  // now the default
        z->cxGrid->locate(QStringLiteral("zt_sn"), QStringLiteral("100001"));
        z->mRestore->trigger();  // the set in use
        z->btnDel->click();      // the built-in set
    });
    w->showModal();
    EXPECT_EQ(dialogs->texts(), (QStringList{kSetNameRequired, kDefaultSetNotDeleted, kSetInUseNotRestored, kBuiltinSetNotDeleted}));
    EXPECT_EQ(defaults(), QStringLiteral("100002"));
    EXPECT_FALSE(F_DataModule->ADOConnZT.isOpen());  // the list closes with the window
    EXPECT_TRUE(currentDb().isOpen());
}

}  // namespace
