#include "admin/backupsettings.h"

#include "core/backup.h"
#include "core/dbo.h"
#include "platform/db/statement.h"
#include "platform/win/programdir.h"

namespace jxc::admin {

QStringList backupDayChoices()
{
    return {QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("15")};
}

BackupSettings readBackupSettings()
{
    BackupSettings s;
    db::Statement st(currentDb(), QStringLiteral("select back_auto,back_sj,back_days,back_path,back_exit from jxc_backup order by id limit 1"));
    if (!st.next()) {
        // No row yet: the settings the exit backup will write, so that a save from a window keeps
        // the exit backup on unless the clerk unticks it.
        if (const std::optional<FactoryBackupSettings> f = factoryBackupSettings()) {
            s.autoBackup = f->autoBackup;
            s.hours = f->hours;
            s.days = QString::number(f->days);
            s.path = f->folder;
            s.onExit = f->onExit;
        }
        return s;
    }
    s.autoBackup = st.integer(0) != 0;
    const int hours = static_cast<int>(st.integer(1));
    s.hours = hours >= 1 && hours <= 24 ? hours : 1;
    const QString days = QString::number(st.integer(2));
    s.days = backupDayChoices().contains(days) ? days : QStringLiteral("7");
    s.path = st.text(3);
    s.onExit = st.integer(4) != 0;
    return s;
}

void saveBackupSettings(const BackupSettings& s)
{
    const QString path = s.path.trimmed();
    db::Transaction tx(currentDb());
    execSql(QStringLiteral("delete from jxc_backup"));
    execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (?,?,?,?,?)"),
            {s.autoBackup, s.hours, s.days.toInt(), path.size() <= kBackupPathStored ? path : QString(),
             s.onExit});
    tx.commit();
}

void saveGuideBackupSettings(const QString& path, bool onExit)
{
    // The factory's interval and days, whatever folder the program runs from: the guide shows
    // neither, and the backup window opened afterwards must show what the set keeps.
    const FactoryBackupSettings f;
    db::Transaction tx(currentDb());
    execSql(QStringLiteral("delete from jxc_backup"));
    execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (?,?,?,?,?)"),
            {f.autoBackup, f.hours, f.days, path.trimmed(), onExit});
    tx.commit();
}

void makeFactoryFolder(const QString& path)
{
    const std::optional<FactoryBackupSettings> f = factoryBackupSettings();
    if (f && backupFolder(path) == f->folder) win::forceDirectories(f->folder);
}

QString backupFolder(const QString& path)
{
    QString folder = path.trimmed();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
    return folder;
}

}  // namespace jxc::admin
