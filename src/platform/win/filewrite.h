#pragma once
// Files the program writes for the clerk (workbooks, report exports, report templates): written
// whole or not at all, and a failure said by its cause in the program's words with what to do,
// the system's or the library's own words in brackets after it. One set of sentences for every
// writer, so that a full disk reads alike wherever it is met.

#include <QByteArray>
#include <QString>

#include <functional>

namespace jxc::win {

// Why a write failed, as far as the clerk (or whoever looks after the computer) can do something
// about it.
enum class WriteFault { None, DiskFull, NoRight, ReadOnly, NoFolder, FileInPlace, Other };

// From the system's error number: no room (or the operator's quota), no permission, a disk that
// only reads, a folder that is not there, a file standing where the folder (or one on its way)
// should be; anything else Other, 0 too.
WriteFault writeFault(int error);

// Where a write failed: the folder of the file the clerk asked for, the system's temporary folder
// that a writer works in first, or a folder the program itself keeps its files in (picture/, the
// one-instance lock's folder). The advice differs: another folder of the clerk's serves for the
// first; the others the clerk does not choose, only room made there or the administrator helps.
struct WritePlace {
    enum class Kind { Target, Temporary, Own };
    QString folder;
    Kind kind = Kind::Target;
};
inline WritePlace targetFolder(const QString& folder) { return {folder, WritePlace::Kind::Target}; }
inline WritePlace temporaryFolder(const QString& folder) { return {folder, WritePlace::Kind::Temporary}; }
inline WritePlace ownFolder(const QString& folder) { return {folder, WritePlace::Kind::Own}; }

struct WriteFailure {
    WriteFault fault = WriteFault::None;
    WritePlace place;
    QString words;  // the system's or the library's own, for support
    bool failed() const { return fault != WriteFault::None; }
};

// The cause as the clerk reads it; `otherwise` the writer's own sentence for a cause none of the
// others names. The words follow in brackets.
//   {DiskFull, 文件夹 D:\报表, "No space left on device"} ->
//   "磁盘空间不足，文件没有写入。请清理文件夹 D:\报表 所在磁盘的空间后再试。（No space left on device）"
QString writeFailureText(const WriteFailure& failure, const QString& otherwise);

// `head` saying what was not written ("不能写入文件 D:\a.pdf"): alone with the words for a cause
// without a sentence, the cause on lines of its own under it otherwise.
QString writeFailureMessage(const QString& head, const WriteFailure& failure);

// Puts the bytes `chunk` gives (in order, an empty array at the end) in the place of `path`: they
// are written beside it and moved over it only once every write and the close went through, so
// that an existing file keeps its content on any failure and nothing half written stays. A
// failure of `chunk` itself (an exception) leaves the same. Returns what failed; failed() false
// when the file is in place.
WriteFailure saveWhole(const QString& path, const std::function<QByteArray()>& chunk);
WriteFailure saveWhole(const QString& path, QByteArray bytes);

// saveWhole for a file in a folder of the program's own (Layout/, report/): the folder is made
// where it is missing, and a failure is said as of that folder, which the clerk did not choose.
WriteFailure saveOwnFile(const QString& path, QByteArray bytes);

// Why no new file can be written in `place`: its folder missing, not to be written by the system
// user, on a disk that only reads, or without room for a few KB (a work file written and removed
// at once). failed() false when one can. For a writer whose library keeps the system's error to
// itself.
WriteFailure whyNotWritable(const WritePlace& place);

// The file that stands where `folder` or a folder on its way should be (what ENOTDIR means): the
// nearest of them that is there and is no folder; `folder` itself when none is (moved since).
//   "/srv/帐套/Layout/旧" with a file "/srv/帐套/Layout" -> "/srv/帐套/Layout"
QString fileInPlaceOf(const QString& folder);

// The system user the program runs as: whom the administrator gives the rights to.
QString systemUser();

}  // namespace jxc::win
