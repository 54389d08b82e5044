#pragma once
// The restore offered in the box that stops the work for a damaged or missing account set: the
// advice "restore it from a backup" followed there and then, without a way in to 系统维护 first.

#include <QString>

namespace jxc {

// The box's question: `fault` (what stops the work), then what a restore means and which backup
// would be taken: `latest` with its time `latestTime` in `folder`, or none found there. A set file
// still there (`damagedFile` not empty) is kept beside it, not deleted: the box says so, and says
// where it stays when no backup is found.
QString setRestoreQuestion(const QString& fault, const QString& setName, const QString& folder, const QString& latest,
                           const QString& latestTime, const QString& damagedFile);

// Says `fault` and offers to restore the set `setName`, whose database is `setPath`, from a backup
// now: the newest sound one in its backup folder, or another backup file chosen in the file dialog,
// which opens on the set's own backups; a backup of another set is asked about first.
// `current`: the set is the one connected as currentDb() (restored in place, its settings read
// again, and every window open over the main window closed, as it showed the set as it was);
// otherwise it is opened for the restore alone. The result is said in a box. True when the
// set was restored, for the caller to let the clerk log in to it; false when the clerk declined,
// chose no file, or the restore was refused (said).
bool offerSetRestore(const QString& setName, const QString& setPath, const QString& fault, bool current);

// The last-resort handler's part for a damaged set: `message` (an error raised and not caught)
// says that the set connected as currentDb() is damaged. Offers its restore in the box that says
// it (offerSetRestore); once restored, the clerk logs in to it again from the main window. The
// start-up set (data/jxc.mdb), whose damage ends the program, ends it when the clerk declines.
// False when the message says no damage of that set: the handler says it as before.
bool offerRestoreOfDamagedSet(const QString& message);

// Before the backup `file` is restored over the set `setName` (its database `setPath`): when the
// backup is of another set, asks whether to put that set's data in its place, naming both, 否 the
// default (otherSetBackupQuestion). True when the restore may go on.
bool otherSetBackupAccepted(const QString& file, const QString& setPath, const QString& setName);

// The set file `file` (a file under data/) by the name the account-set list gives it; the file's
// own name when the list does not name it.
QString listedSetName(const QString& file);

}  // namespace jxc
