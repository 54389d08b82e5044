#pragma once
// The backup settings of the account set, the single row of jxc_backup, as the backup windows
// show and store them.

#include <QString>
#include <QStringList>

namespace jxc::admin {

inline const QString kBackupFolderMissing = QStringLiteral("备份失败，文件夹不存在！");
// A stored path longer than this is used for the copy at hand but not stored.
inline constexpr int kBackupPathStored = 128;

struct BackupSettings {
    bool autoBackup = false;
    int hours = 1;        // 1 .. 24
    QString days = QStringLiteral("7");  // one of backupDayChoices()
    QString path;
    bool onExit = false;
};

// "5", "7", "10", "15".
QStringList backupDayChoices();

// The stored settings; a days value not among the choices (0 included) reads "7", hours outside
// 1 .. 24 read 1. With no row yet, the factory settings the exit backup writes (none in a build
// folder).
BackupSettings readBackupSettings();
// Replaces the row, in one transaction; the path only when it has at most 128 characters.
void saveBackupSettings(const BackupSettings& s);
// What the guide's backup stores: the path and the exit flag, with the factory settings' timed
// backup flag, interval and days kept (FactoryBackupSettings).
void saveGuideBackupSettings(const QString& path, bool onExit);

// Makes the factory folder when `path` is it, as the exit backup does; any other folder is the
// clerk's to make.
void makeFactoryFolder(const QString& path);

// The folder as a copy's prefix: trimmed, with a separator at the end.
QString backupFolder(const QString& path);

}  // namespace jxc::admin
