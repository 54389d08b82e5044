#include "masterdatafixture.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/db/dberror.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace jxc::test {

QWidget* FakeCamera::viewfinder(QWidget* parent)
{
    return there_ ? new QLabel(QStringLiteral("live"), parent) : nullptr;
}

void FakeCamera::capture()
{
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
    db::Connection::setStatementHook({});
    resetSettings();
    adminName.clear();
    adminRole.clear();
    DataModuleTest::TearDown();
}

QString MasterdataTest::text(const QString& sql, const QVariantList& params) { return db::scalarText(c(), sql, params); }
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
    c().exec(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) values (?,?,'',?,?,?)"),
             {sn, name, key, parent, key});
}

void MasterdataTest::failAt(const QString& prefix, int n)
{
    auto seen = std::make_shared<int>(0);
    db::Connection::setStatementHook([prefix, n, seen](int, const QString& sql) {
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
        QApplication::processEvents();
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

void type(QLineEdit* e, const QString& text)
{
    for (QChar ch : text) sendKey(e, 0, QString(ch));
}

}  // namespace jxc::test
