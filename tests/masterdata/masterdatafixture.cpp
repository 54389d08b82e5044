/*
 * Puts each masterdata test into a known session and gives it row builders, injected statement
 * failures, simulated keys and picture folders that fail. The session state set in SetUp() is
 * global, so TearDown() has to undo it before the next test. The builders write straight into the
 * tables through c(), past the program's own checks. A failing folder is used in order: link(),
 * put files in, fail(), then heal(), with said() giving the expected message.
 */
#include "masterdatafixture.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "masterdata/goodspicture.h"
#include "platform/db/dberror.h"
#include "platform/win/filewrite.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace jxc::test {

QWidget* FakeCamera::viewfinder(QWidget* parent)
{
    // Null stands for a missing camera; otherwise the label belongs to `parent`.
    return there_ ? new QLabel(QStringLiteral("live"), parent) : nullptr;
}

void FakeCamera::capture()
{
    // A call emits either failed() or captured(), before it returns, so directly connected slots
    // have already run by then.
    if (shotFails_) {
        Q_EMIT failed();
        return;
    }
    QImage shot(32, 24, QImage::Format_RGB32);
    shot.fill(Qt::magenta);
    Q_EMIT captured(shot);
}

void MasterdataTest::SetUp()
{
    DataModuleTest::SetUp();
    adminName = QStringLiteral("admin");
    adminRole = QStringLiteral("100001");
    moneyDecimals = 2;
    qtyDecimals = 2;
    totalDecimals = QStringLiteral("2");
}

void MasterdataTest::TearDown()
{
    // The hook is shared by all connections and goes first, so a failure armed by failAt() cannot
    // hit the statements of the teardown or of the next test.
    db::Connection::setStatementHook({});
    resetSettings();
    adminName.clear();
    adminRole.clear();
    DataModuleTest::TearDown();
}

QString MasterdataTest::text(const QString& sql, const QVariantList& params) { return db::scalarText(c(), sql, params); }
// Text that is not a number, the empty text included, reads as 0 here and in count().
double MasterdataTest::real(const QString& sql, const QVariantList& params) { return text(sql, params).toDouble(); }
qint64 MasterdataTest::count(const QString& sql, const QVariantList& params) { return text(sql, params).toLongLong(); }

void MasterdataTest::storeGoods(const QString& sn, const QString& barcode, const QString& unit)
{
    c().exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_sptm,dw_name,dw_name2,g_zhxs,gc_sn,gc_cid) "
                            "values (?,?,?,?,?,1,'1000',2)"),
             {sn, sn, barcode, unit, unit});
}

void MasterdataTest::draftUnit(const QString& unit, const QString& barcode, double factor, const QString& op)
{
    // An empty `op` takes adminName at the time of the call, so a test that switches operators
    // drafts for the new one.
    c().exec(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,"
                            "g_sj5,g_lsj,g_scjj,g_cbj,g_pjjj,a_name) values ('-1',?,?,?,0,0,0,0,0,0,0,0,0,0,0,?)"),
             {unit, barcode, factor, op.isEmpty() ? adminName : op});
}

void MasterdataTest::draftBarcode(const QString& barcode, const QString& op)
{
    c().exec(QStringLiteral("insert into jxc_goodstmp (g_sn,g_sptm,g_tmbz,a_name) values ('-1',?,'',?)"),
             {barcode, op.isEmpty() ? adminName : op});
}

void MasterdataTest::storeClass(int key, int parent, const QString& sn, const QString& name)
{
    // The key is stored twice, as gc_key and as gc_cid.
    c().exec(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) values (?,?,'',?,?,?)"),
             {sn, name, key, parent, key});
}

void MasterdataTest::failAt(const QString& prefix, int n)
{
    // Held by shared pointer so that copies of the hook count together.
    auto seen = std::make_shared<int>(0);
    db::Connection::setStatementHook([prefix, n, seen](int, const QString& sql) {
        // Equality makes it fail once: with n = 2 the first match passes, the second throws and
        // the third passes again.
        if (sql.startsWith(prefix) && ++*seen == n) throw db::DbError(QStringLiteral("injected failure"));
    });
}

cmd::Outcome MasterdataTest::runWith(const cmd::Command& command, QList<bool> answers, QStringList* asked)
{
    return cmd::run(command, cmd::scriptedAnswerer(std::move(answers), asked), {});
}

void sendKey(QWidget* w, int key, const QString& text)
{
    if (QApplication::focusWidget() != w) {
        w->setFocus();
        // Lets the focus change settle before the key arrives.
        QApplication::processEvents();
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

void type(QLineEdit* e, const QString& text)
{
    // Key code 0 leaves only the text to go by, and each character is an event of its own, so the
    // edit passes through every intermediate text.
    for (QChar ch : text) sendKey(e, 0, QString(ch));
}

void PrintTo(const FailingPictureFolder& f, std::ostream* os) { *os << f.name; }

const FailingPictureFolder kPictureDiskFull{"DiskFull", "磁盘空间不足，文件没有写入。请清理文件夹 %1 所在磁盘的空间后再试。",
                                            "No space left on device"};
const FailingPictureFolder kPictureDiskReadOnly{
    "DiskReadOnly", "文件夹 %1 所在的磁盘只能读取，文件没有写入。请管理员让这个磁盘可以写入后再试。", "Read-only file system"};
const FailingPictureFolder kPictureFolderNotWritable{
    "FolderNotWritable",
    "本工作站的系统用户 %2 没有写入文件夹 %1 的权限，文件没有写入。请管理员给系统用户 %2 开放这个文件夹的写权限后再试。",
    "Permission denied"};

FailingPictureFolderPlace::FailingPictureFolderPlace(const FailingPictureFolder& how) : how_(how) {}

bool FailingPictureFolderPlace::link()
{
    // QFile::link() does not replace an existing entry, so the folder must be gone first.
    QDir(masterdata::pictureDir()).removeRecursively();
    const bool permissions = how_.name == std::string("FolderNotWritable");
    return QFile::link(permissions ? another_.path() : disk_.path(), masterdata::pictureDir());
}

bool FailingPictureFolderPlace::fail()
{
    const std::string name = how_.name;
    // The name picks the fault; whatever is not one of these two names gets the full disk.
    if (name == "FolderNotWritable") return another_.shut();
    if (name == "DiskReadOnly") return disk_.makeReadOnly();
    disk_.fill();
    return true;
}

bool FailingPictureFolderPlace::heal()
{
    const std::string name = how_.name;
    if (name == "FolderNotWritable") {
        another_.open();
        return true;
    }
    if (name == "DiskReadOnly") return disk_.makeWritable();
    return QFile::remove(disk_.file(QStringLiteral(".filler")));
}

QString FailingPictureFolderPlace::said() const
{
    // The last %1 belongs to the bracket alone, because arg() binds before the plus: a full disk
    // ends in "（No space left on device）".
    return QString::fromUtf8(how_.said)
               .replace(QStringLiteral("%1"), QDir::toNativeSeparators(masterdata::pictureDir()))
               .replace(QStringLiteral("%2"), win::systemUser()) +
           QStringLiteral("（%1）").arg(QString::fromUtf8(how_.words));
}

}  // namespace jxc::test
