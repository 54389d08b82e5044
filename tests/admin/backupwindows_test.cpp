// The backup windows driven offscreen: the settings stored, the stamped copy written and checked,
// old stamped copies pruned, a missing folder, the guide's small backup, the restore page.

#include "admin/accountsets.h"
#include "admin/backupsettings.h"
#include "admin/dataclearing.h"
#include "admin/forms/backupwindows.h"
#include "core/backup.h"
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/db/copy.h"
#include "platform/db/failure.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/format/datetime.h"
#include "platform/ui/timer.h"
#include "platform/win/programdir.h"
#include "support/diskfaults.h"
#include "support/posting/postingfixture.h"
#include "windowkeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>

using namespace jxc;

namespace {

class BackupWindows : public test::PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        ztName = QStringLiteral("默认帐套");
        ztDbName = QStringLiteral("jxc.mdb");
        folder = dir->file(QStringLiteral("备份"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        ztName.clear();
        ztDbName.clear();
        PostingTest::TearDown();
    }
    // Shows a window of the class made for this one use, playing `script` inside it.
    template <class W>
    void play(std::function<void(W*)> script)
    {
        auto w = std::make_unique<W>();
        w->FormCreate();
        dialogs->onModal(w->className(), [script](ui::Form* f) { script(static_cast<W*>(f)); });
        w->showModal();
    }
    QString backupRow()
    {
        return rows(QStringLiteral("select case when back_auto<>0 then 1 else 0 end,back_sj,back_days,back_path,case when back_exit<>0 then 1 else 0 end from jxc_backup"));
    }
    void touch(const QString& name, const QDateTime& modified)
    {
        QFile f(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();  // closing must not write, or the time set here is lost
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    // The file restored from on the restore page of the backup window, its bar full: the one box
    // said, or "" when there was not just one.
    QString restoreOnThePage(const QString& file)
    {
        dialogs->queueFile(file);
        play<TF_Backup>([](TF_Backup* w) {
            w->pages->setCurrentIndex(1);
            w->btnFile->click();
            test::pressIn(w, Qt::Key_F5);
            EXPECT_EQ(w->progressRestore->value(), 100);
        });
        EXPECT_EQ(dialogs->texts().size(), 1);
        return dialogs->texts().size() == 1 ? dialogs->texts()[0] : QString();
    }
    // The backup window asked to copy into `folder`, keeping five days, and the copy failing.
    void backUpIntoFolderFailing()
    {
        dialogs->queueFolder(folder);
        play<TF_Backup>([](TF_Backup* w) {
            w->btnPath->click();
            w->comDays->setCurrentText(QStringLiteral("5"));
            w->btnOK->click();
            EXPECT_EQ(w->progressBackup->value(), 0);
        });
    }

    QString folder;
};

TEST_F(BackupWindows, BackUpStoresTheSettingsWritesTheStampedCopyAndPrunesOldCopies)
{
    fmt::setClock([] { return QDateTime(QDate(2024, 7, 10), QTime(8, 5, 9)); });
    const QDateTime eight(QDate(2024, 7, 2), QTime(8, 0)), six(QDate(2024, 7, 4), QTime(8, 0));
    touch(QStringLiteral("分店24_07_02_08_00_00.DAT"), eight);
    touch(QStringLiteral("分店24_07_04_08_00_00.DAT"), six);
    touch(QStringLiteral("客户资料.DAT"), eight.addDays(-30));
    dialogs->queueFolder(folder);  // chosen without a trailing separator
    play<TF_Backup>([](TF_Backup* w) {
        EXPECT_FALSE(w->spinHours->isEnabled());
        w->chkAuto->click();
        EXPECT_TRUE(w->spinHours->isEnabled());
        w->spinHours->setValue(6);
        w->comDays->setCurrentText(QStringLiteral("7"));
        w->btnPath->click();
        test::pressIn(w, Qt::Key_F5);
        EXPECT_EQ(w->progressBackup->value(), 100);
    });
    EXPECT_EQ(dialogs->texts(), QStringList{admin::kBackupDone});
    EXPECT_EQ(files(), (QStringList{QStringLiteral("分店24_07_04_08_00_00.DAT"), QStringLiteral("客户资料.DAT"),
                                    QStringLiteral("默认帐套24_07_10_08_05_09.DAT")}));
    EXPECT_EQ(backupRow(), QStringLiteral("1:6:7:") + folder + QStringLiteral(":1"));
    EXPECT_EQ(backAuto, QStringLiteral("1"));
    EXPECT_EQ(backExit, QStringLiteral("1"));
    // The copy is a sound database of the set.
    db::Connection copy;
    copy.openFile(folder + QStringLiteral("/默认帐套24_07_10_08_05_09.DAT"));
    EXPECT_EQ(copy.integrityCheck(), QStringLiteral("ok"));
    EXPECT_TRUE(copy.tableExists(QStringLiteral("jxc_xtcs")));
}

TEST_F(BackupWindows, AFolderThatIsNotThereOrACopyThatFailsWritesNoCopy)
{
    const QString missing = dir->file(QStringLiteral("不存在"));
    dialogs->queueFolder(missing);
    play<TF_Backup>([](TF_Backup* w) {
        w->btnPath->click();
        w->btnOK->click();
    });
    EXPECT_EQ(dialogs->texts(), QStringList{admin::kBackupFolderMissing});
    EXPECT_EQ(backupRow(), QStringLiteral("0:12:15:") + missing + QStringLiteral(":1"));  // the settings stay saved
    EXPECT_FALSE(QFileInfo::exists(missing));

    // A folder where the copy cannot be written: a failure with the file's name, nothing pruned.
    touch(QStringLiteral("旧24_01_01_00_00_00.DAT"), QDateTime(QDate(2023, 1, 1), QTime(0, 0)));
    const QString target = folder + QStringLiteral("/默认帐套24_03_05_10_22_00.DAT");
    ASSERT_TRUE(QDir().mkpath(target));
    dialogs->shown.clear();
    backUpIntoFolderFailing();
    EXPECT_EQ(dialogs->texts(),
              QStringList{admin::backupFailedText(target, db::fileNotReplacedText(target))});
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/旧24_01_01_00_00_00.DAT")));
}

// A file where the backup folder (or a folder on its way) should be is named, as the backups at
// exit name it, never said to be a folder that is not there: making that folder, as that box
// would have the clerk do, cannot work while the file stands. Nothing is written, the file keeps
// its content.
TEST_F(BackupWindows, AFileWhereTheFolderShouldBeIsNamed)
{
    const QString blocker = dir->file(QStringLiteral("备份盘"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("in the way");
    }
    for (const QString& path : {blocker, blocker + QStringLiteral("/三月")}) {
        SCOPED_TRACE(path.toStdString());
        dialogs->shown.clear();
        dialogs->queueFolder(path);
        play<TF_Backup>([](TF_Backup* w) {
            w->btnPath->click();
            w->btnOK->click();
            EXPECT_EQ(w->progressBackup->value(), 0);
        });
        ASSERT_EQ(dialogs->texts().size(), 1);
        const QString said = dialogs->texts()[0];
        EXPECT_TRUE(said.startsWith(QStringLiteral("备份失败！\r\n") + path + QStringLiteral("/默认帐套")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("%1 是一个文件，不是文件夹").arg(QDir::toNativeSeparators(blocker))))
            << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("不存在"))) << said.toStdString();
        EXPECT_EQ(backupRow(), QStringLiteral("0:12:15:") + path + QStringLiteral(":1"));  // the settings stay saved
    }
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("in the way"));
}

// A folder on a disk with too little room: the box says so and names the folder; no part of the
// copy stays in it.
TEST_F(BackupWindows, ACopyThatFindsNoRoomSaysWhyAndLeavesNoPartOfIt)
{
    struct Room {
        Room() { db::setBackupRoom(4); }  // pages: far less than a set takes
        ~Room() { db::setBackupRoom(0); }
    } room;
    dialogs->queueFolder(folder);
    play<TF_Backup>([](TF_Backup* w) {
        w->btnPath->click();
        w->btnOK->click();
        EXPECT_EQ(w->progressBackup->value(), 0);
    });
    ASSERT_EQ(dialogs->texts().size(), 1);
    const QString box = dialogs->texts()[0];
    const QString target = folder + QStringLiteral("/默认帐套24_03_05_10_22_00.DAT");
    EXPECT_TRUE(box.startsWith(admin::backupFailedText(target, QStringLiteral("磁盘空间不足")))) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("请清理文件夹 %1 所在磁盘的空间").arg(QDir::toNativeSeparators(folder)))) << box.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A set damaged where no window has read yet, backed up from the backup window and before a
// clearing: each says the set is damaged, by its name and file, with the folder of its backups,
// never to try again; no copy is left and no earlier backup is pruned.
TEST_F(BackupWindows, ADamagedSetIsSaidDamagedWithTheFolderOfItsBackupsAndNothingIsPruned)
{
    JXC_SKIP_ON_SERVER("the pages of a set file");
    fmt::setClock([] { return QDateTime(QDate(2024, 7, 10), QTime(8, 5, 9)); });
    touch(QStringLiteral("默认帐套24_05_02_08_00_00.DAT"), QDateTime(QDate(2024, 5, 2), QTime(8, 0)));
    ASSERT_TRUE(test::damageTable(currentDb(), QStringLiteral("jxc_goodslist")));
    const auto damaged = [&](const QString& backups) {
        return QStringLiteral("帐套“默认帐套”的数据文件 %1 已损坏，这次没有做成备份。请立即停止在这个帐套中录入业务，"
                              "在“系统维护 → 备份恢复”中用备份文件夹 %2 中最近的一个备份恢复帐套数据后再使用；"
                              "以前的备份都还保留着，一个也没有删除。（database disk image is malformed）")
            .arg(QDir::toNativeSeparators(currentDb().fileName()), QDir::toNativeSeparators(backups));
    };

    backUpIntoFolderFailing();
    const QString target = folder + QStringLiteral("/默认帐套24_07_10_08_05_09.DAT");
    EXPECT_EQ(dialogs->texts(), QStringList{admin::backupFailedText(target, damaged(folder))});
    EXPECT_EQ(files(), QStringList{QStringLiteral("默认帐套24_05_02_08_00_00.DAT")});

    // The copy before a clearing goes into the program folder; the set's backups lie in the folder
    // of its settings.
    const cmd::Outcome before = admin::copyBeforeClearing(QString(), QStringLiteral("备份成功！"));
    EXPECT_EQ(before.status, cmd::Status::Refused);
    EXPECT_EQ(before.message, admin::backupFailedText(win::programPath(QStringLiteral("默认帐套24_07_10_08_05_09.DAT")),
                                                      damaged(folder)));
    EXPECT_FALSE(before.message.contains(QStringLiteral("再试")));
    EXPECT_FALSE(QFileInfo::exists(win::programPath(QStringLiteral("默认帐套24_07_10_08_05_09.DAT"))));
}

TEST_F(BackupWindows, AnEmptyPathIsRefusedAndALongOneIsUsedButNotStored)
{
    // As a save leaves it whose folder was too long to store.
    execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,1,7,'',0)"));
    play<TF_Backup>([](TF_Backup* w) { w->btnOK->click(); });
    EXPECT_EQ(dialogs->texts(), QStringList{admin::kBackupPathRequired});
    EXPECT_EQ(backupRow(), QStringLiteral("0:1:7::0"));

    const QString deep = folder + QLatin1Char('/') + QString(130 - folder.size(), QLatin1Char('d'));
    ASSERT_GT(deep.size(), admin::kBackupPathStored);
    ASSERT_TRUE(QDir().mkpath(deep));
    dialogs->shown.clear();
    dialogs->queueFolder(deep);
    play<TF_Backup>([](TF_Backup* w) {
        w->btnPath->click();
        w->btnOK->click();
    });
    EXPECT_EQ(dialogs->texts(), QStringList{admin::kBackupDone});
    EXPECT_EQ(text(QStringLiteral("select back_path from jxc_backup")), QString());
    EXPECT_EQ(QDir(deep).entryList(QDir::Files).size(), 1);
}

// The guide's backup shows only the folder and the exit flag; the timed backup's switch, its
// interval and the days kept are stored as the exit backup stores them into a set without
// settings, and the backup window opened afterwards shows them.
TEST_F(BackupWindows, TheGuidesBackupStoresTheFactoryIntervalAndDaysWhichTheBackupWindowShows)
{
    ASSERT_TRUE(backupDatabase(ztName).done);
    const QString exitRow = backupRow();
    ASSERT_EQ(exitRow, QStringLiteral("0:12:15:") + defaultBackupFolder() + QStringLiteral(":1"));
    execSql(QStringLiteral("delete from jxc_backup"));
    ASSERT_TRUE(QDir(defaultBackupFolder()).removeRecursively());

    dialogs->queueFolder(folder);
    play<TF_Backup2>([](TF_Backup2* w) {
        w->btnPath->click();
        EXPECT_TRUE(w->chkExit->isChecked());  // the factory setting
        test::pressIn(w, Qt::Key_F5);
        EXPECT_TRUE(w->isVisible());  // it stays open for another copy
        EXPECT_EQ(w->progress->value(), 100);
    });
    EXPECT_EQ(dialogs->texts(), QStringList{admin::kBackupDone});
    EXPECT_EQ(backupRow(), QStringLiteral("0:12:15:") + folder + QStringLiteral(":1"));
    EXPECT_EQ(backupRow().section(QLatin1Char(':'), 0, 2), exitRow.section(QLatin1Char(':'), 0, 2));
    EXPECT_EQ(files(), QStringList{QStringLiteral("默认帐套24_03_05_10_22_00.DAT")});
    play<TF_Backup>([this](TF_Backup* w) {
        const auto flag = [](const QCheckBox* b) { return b->isChecked() ? QStringLiteral("on") : QStringLiteral("off"); };
        const struct {
            const char* what;
            QString shown;
            QString expected;
        } cases[] = {
            {"自动备份", flag(w->chkAuto), QStringLiteral("off")},
            {"每隔…小时", QString::number(w->spinHours->value()), QStringLiteral("12")},
            {"保留最近…天", w->comDays->currentText(), QStringLiteral("15")},
            {"备份路径", w->tpath->text(), folder},
            {"系统退出时自动备份", flag(w->chkExit), QStringLiteral("on")},
        };
        for (const auto& c : cases) EXPECT_EQ(c.shown, c.expected) << c.what;
    });
}

TEST_F(BackupWindows, UntilSettingsAreStoredBothWindowsShowWhatTheExitBackupWrites)
{
    // What the exit backup writes into a set without settings, taken back out again.
    const QString factory = defaultBackupFolder();
    ASSERT_TRUE(backupDatabase(ztName).done);
    const QString exitRow = backupRow();
    ASSERT_EQ(exitRow, QStringLiteral("0:12:15:") + factory + QStringLiteral(":1"));
    execSql(QStringLiteral("delete from jxc_backup"));
    ASSERT_TRUE(QDir(factory).removeRecursively());

    // A backup from the window, the clerk changing nothing: the exit backup stays on.
    play<TF_Backup>([&](TF_Backup* w) {
        EXPECT_EQ(w->tpath->text(), factory);
        EXPECT_TRUE(w->chkExit->isChecked());
        EXPECT_FALSE(w->chkAuto->isChecked());
        EXPECT_EQ(w->spinHours->value(), 12);
        EXPECT_EQ(w->comDays->currentText(), QStringLiteral("15"));
        test::pressIn(w, Qt::Key_F5);
    });
    EXPECT_EQ(backupRow(), exitRow);
    EXPECT_EQ(backExit, QStringLiteral("1"));
    EXPECT_EQ(QDir(factory).entryList(QDir::Files), QStringList{QStringLiteral("默认帐套24_03_05_10_22_00.DAT")});

    execSql(QStringLiteral("delete from jxc_backup"));
    ASSERT_TRUE(QDir(factory).removeRecursively());
    fmt::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(11, 0)); });
    play<TF_Backup2>([&](TF_Backup2* w) {
        EXPECT_EQ(w->tpath->text(), factory);
        EXPECT_TRUE(w->chkExit->isChecked());
        test::pressIn(w, Qt::Key_F5);
    });
    EXPECT_EQ(rows(QStringLiteral("select back_path,case when back_exit<>0 then 1 else 0 end from jxc_backup")),
              factory + QStringLiteral(":1"));
    EXPECT_EQ(QDir(factory).entryList(QDir::Files), QStringList{QStringLiteral("默认帐套24_03_05_11_00_00.DAT")});
    EXPECT_EQ(dialogs->texts(), (QStringList{admin::kBackupDone, admin::kBackupDone}));
}

TEST_F(BackupWindows, EscapeClosesTheNoteFirst)
{
    play<TF_Backup>([](TF_Backup* w) {
        EXPECT_FALSE(w->pnlNote->isVisible());
        w->btnInfo->click();
        EXPECT_TRUE(w->pnlNote->isVisible());
        test::pressIn(w, Qt::Key_Escape);
        EXPECT_FALSE(w->pnlNote->isVisible());
        EXPECT_TRUE(w->isVisible());
        test::pressIn(w, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
}

TEST_F(BackupWindows, RestorePageRefusesWhatIsNoCopyAndRestoresACopy)
{
    const QString copy = folder + QStringLiteral("/copy.DAT");
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-01','admin','in the copy')"));
    ASSERT_TRUE(currentDb().backupTo(copy));
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-02','admin','later')"));
    const QString text = folder + QStringLiteral("/notes.DAT");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("一段文字\n");
    }
    dialogs->queueFile(text);
    dialogs->queueFile(copy);
    play<TF_Backup>([](TF_Backup* w) {
        w->pages->setCurrentIndex(1);
        test::pressIn(w, Qt::Key_F5);
        w->btnFile->click();
        test::pressIn(w, Qt::Key_F5);
        EXPECT_EQ(w->progressRestore->value(), 0);
        w->btnFile->click();
        test::pressIn(w, Qt::Key_F5);
        EXPECT_EQ(w->progressRestore->value(), 100);
    });
    const QStringList shown = dialogs->texts();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], admin::kRestorePathRequired);
    // The reason names the file, and the file is named once.
    EXPECT_EQ(shown[1], QStringLiteral("恢复失败！\r\n恢复文件 %1 不是完好的数据库").arg(text)) << shown[1].toStdString();
    EXPECT_EQ(shown[1].count(text), 1) << shown[1].toStdString();
    EXPECT_EQ(shown[2], admin::kRestoreComplete);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note='later'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note='in the copy'")), 1);
}

// A backup of another set chosen on the restore page (the advice once given for a damaged set not
// logged in to): asked first, both sets named, 否 the default; 否 leaves the set in use as it was.
TEST_F(BackupWindows, ABackupOfAnotherSetIsAskedAboutAndNoLeavesTheSetInUse)
{
    ASSERT_TRUE(admin::addAccountSet(QStringLiteral("分店"), {}).isDone());
    connectZtDatabase();
    const qint64 branch = db::scalarText(F_DataModule->ADOConnZT, QStringLiteral("select id from jxc_xtzt where zt_sn='100002'")).toLongLong();
    closeZtDatabase();
    QString copy;
    ASSERT_TRUE(admin::backupAccountSet(branch, folder, &copy).isDone());
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-02','admin','the set in use')"));
    const db::DatabaseSums before = db::databaseSums(currentDb());
    dialogs->queueAnswer(ui::Answer::No);
    dialogs->queueFile(copy);
    play<TF_Backup>([](TF_Backup* w) {
        w->pages->setCurrentIndex(1);
        w->btnFile->click();
        test::pressIn(w, Qt::Key_F5);
        EXPECT_EQ(w->progressRestore->value(), 0);
    });
    ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs->shown[0].kind, ui::BoxKind::NoYes);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(QStringLiteral("恢复文件 %1 是帐套“分店”的备份，不是帐套“默认帐套”的备份。")
                                                      .arg(QDir::toNativeSeparators(copy))))
        << dialogs->shown[0].text.toStdString();
    EXPECT_TRUE(db::databaseSums(currentDb()) == before);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note='the set in use'")), 1);
}

// The bar tells of the file it restored: choosing another file puts it back to 0, and a choice
// given up leaves it as it was.
// The set in use damaged where the windows read: the restore page, as its damage box advises, brings
// it back from the copy and says where the damaged file is kept.
TEST_F(BackupWindows, TheRestorePageBringsBackADamagedSetAndSaysWhereTheDamagedFileIsKept)
{
    JXC_SKIP_ON_SERVER("the pages of a set file");
    const QString copy = folder + QStringLiteral("/copy.DAT");
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-01','admin','in the copy')"));
    ASSERT_TRUE(currentDb().backupTo(copy));
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-02','admin','later')"));
    ASSERT_TRUE(test::damageTable(currentDb(), QStringLiteral("jxc_goodslist")));
    const QString said = restoreOnThePage(copy);
    EXPECT_TRUE(said.startsWith(admin::kRestoreComplete + QStringLiteral("\r\n原来已损坏的数据文件另存为 ") +
                                QDir::toNativeSeparators(currentDb().fileName()) + QStringLiteral(".已损坏_")))
        << said.toStdString();
    EXPECT_EQ(db::scalarText(currentDb(), QStringLiteral("pragma quick_check")), QStringLiteral("ok"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note='later'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note='in the copy'")), 1);
}

// After a restore the backup page shows the restored set's settings: saved from what it showed
// before, they would go back over them.
TEST_F(BackupWindows, AfterARestoreTheBackupPageShowsTheRestoredSettings)
{
    const QString copy = folder + QStringLiteral("/copy.DAT");
    execSql(QStringLiteral("delete from jxc_backup"));
    execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (-1,6,10,?,-1)"),
            {folder});
    ASSERT_TRUE(currentDb().backupTo(copy));
    execSql(QStringLiteral("update jxc_backup set back_auto=0,back_sj=3,back_days=5,back_path=?,back_exit=0"),
            {dir->file(QStringLiteral("别处"))});
    dialogs->queueFile(copy);
    play<TF_Backup>([&](TF_Backup* w) {
        EXPECT_EQ(w->tpath->text(), dir->file(QStringLiteral("别处")));
        w->pages->setCurrentIndex(1);
        w->btnFile->click();
        test::pressIn(w, Qt::Key_F5);
        ASSERT_EQ(w->progressRestore->value(), 100);
        EXPECT_TRUE(w->isVisible());
        w->pages->setCurrentIndex(0);
        EXPECT_EQ(w->tpath->text(), folder);
        EXPECT_TRUE(w->chkAuto->isChecked());
        EXPECT_EQ(w->spinHours->value(), 6);
        EXPECT_EQ(w->comDays->currentText(), QStringLiteral("10"));
        EXPECT_TRUE(w->chkExit->isChecked());
    });
    EXPECT_EQ(dialogs->texts(), QStringList{admin::kRestoreComplete});
}

TEST_F(BackupWindows, TheRestoreBarGoesBackToZeroWhenAnotherFileIsChosen)
{
    const QString copy = folder + QStringLiteral("/copy.DAT");
    ASSERT_TRUE(currentDb().backupTo(copy));
    dialogs->queueFile(copy);
    dialogs->queueFile(QString());  // the dialog cancelled
    dialogs->queueFile(folder + QStringLiteral("/other.DAT"));
    play<TF_Backup>([&](TF_Backup* w) {
        w->pages->setCurrentIndex(1);
        w->btnFile->click();
        test::pressIn(w, Qt::Key_F5);
        ASSERT_EQ(w->progressRestore->value(), 100);
        w->btnFile->click();
        EXPECT_EQ(w->tfile->text(), copy);
        EXPECT_EQ(w->progressRestore->value(), 100);
        w->btnFile->click();
        EXPECT_EQ(w->tfile->text(), folder + QStringLiteral("/other.DAT"));
        EXPECT_EQ(w->progressRestore->value(), 0);
    });
    EXPECT_EQ(dialogs->texts(), QStringList{admin::kRestoreComplete});
}

// A restore over a larger set whose file cannot be cut to size yet (another program is still
// reading the set as it was): the window says it is done, and on the next line why the file keeps
// its size for now.
TEST_F(BackupWindows, ARestoreWhoseFileKeepsItsSizeSaysWhyBesideItsSuccess)
{
    JXC_SKIP_ON_SERVER("its size on the disk");
    const QString copy = folder + QStringLiteral("/copy.DAT");
    ASSERT_TRUE(currentDb().backupTo(copy));
    {
        db::Transaction tx(currentDb());
        for (int i = 0; i < 2000; ++i)
            execSql(QStringLiteral("insert into jxc_log (log_note) values (?)"), {QString(1000, QLatin1Char('x'))});
        tx.commit();
    }
    currentDb().exec(QStringLiteral("PRAGMA busy_timeout=300"));  // how long the reader is waited for
    db::Connection reader;
    reader.open(currentDb().fileName());
    db::Statement reading(reader, QStringLiteral("select log_note from jxc_log"));
    ASSERT_TRUE(reading.next());
    const QString said = restoreOnThePage(copy);
    EXPECT_TRUE(said.startsWith(admin::kRestoreComplete + QStringLiteral("\r\n数据已经恢复并压缩"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("另一个程序正在读取数据库文件 %1").arg(currentDb().fileName())))
        << said.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note=?"), {QString(1000, QLatin1Char('x'))}), 0);
}

TEST(BackupTimer, FollowsTheSwitchAndIsTimedAfreshOnEachSave)
{
    ui::Timer t;
    const QString savedAuto = backAuto;
    const int savedHours = backHours;
    backAuto = QStringLiteral("1");
    backHours = 6;
    applyBackupTimer(t, false);
    EXPECT_TRUE(t.enabled());
    EXPECT_EQ(t.interval(), 6 * 3600000LL);
    backHours = 2;
    applyBackupTimer(t, true);
    EXPECT_TRUE(t.enabled());
    EXPECT_EQ(t.interval(), 2 * 3600000LL);
    // Unticked: a timer already running stops at once.
    backAuto = QStringLiteral("0");
    applyBackupTimer(t, true);
    EXPECT_FALSE(t.enabled());
    backAuto = savedAuto;
    backHours = savedHours;
}

}  // namespace
