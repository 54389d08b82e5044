/*
 * Puts the purchase windows into a known state and opens them through the window registry. Each
 * SetUp runs its base first, then overwrites global settings, role rights and supplier rows, and
 * each TearDown clears those settings before handing back to its base. A test's script travels
 * from run to runWindow, which registers it as the modal handler for a window name and then opens
 * that window, so the script plays inside the opening call. The checks a test makes after run
 * therefore see what the script did.
 */
#include "purchasing/cgjhwindowfixture.h"

#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "masterdata/forms/masterdatawindows.h"
#include "platform/db/query.h"
#include "platform/report/preview.h"
#include "purchasing/forms/purchasingwindows.h"
#include "support/skincolours.h"

#include <QDateTimeEdit>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace jxc::test {

void PurchaseWindowTest::SetUp()
{
    ReceiptTest::SetUp();
    clearHandoverValues();
    registerMasterdataWindows();
    registerPurchasingWindows();
    showCostPrice = true;
    csCgje = QStringLiteral("0");
    c().exec(QStringLiteral("update jxc_role set cggl='11111111111111111111' where r_sn=?"), {adminRole});
    // S2 has to exist before its name and phone can be set below. The default mark is first taken
    // from every supplier and then given to S1, which leaves exactly one default.
    addSupplier(QStringLiteral("S2"));
    c().exec(QStringLiteral("update jxc_ghsxx set ghs_default=0"));
    c().exec(QStringLiteral("update jxc_ghsxx set ghs_default=-1,ghs_forbid=0 where ghs_sn='S1'"));
    c().exec(QStringLiteral("update jxc_ghsxx set ghs_name='东方五金',ghs_tele='5551234',ghs_forbid=0 where ghs_sn='S2'"));
}

void PurchaseWindowTest::TearDown()
{
    EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
    // The kept windows go with this test's account set.
    for (const char* w : {"TF_Cgjh", "TF_Cgth", "TF_Cgjh_Sele", "TF_Spxxgl_Add", "TF_ModiDateJh"}) {
        // The release comes before the unregistering because the factory is found by its
        // registered name. A name that is not registered, or a factory without a release function,
        // is passed over.
        if (const WindowFactory* f = findWindow(QString::fromLatin1(w)); f && f->release) f->release();
        unregisterWindow(QString::fromLatin1(w));
    }
    clearHandoverValues();
    csCgje.clear();
    ReceiptTest::TearDown();
}

QStringList PurchaseWindowTest::shown() const { return dialogs->texts(); }

void PurchaseWindowTest::onModal(const QString& name, const std::function<void(ui::Form*)>& script)
{
    // The script is copied into the handler, since the handler runs after this call has returned.
    dialogs->onModal(name, [script](ui::Form* f) {
        f->activateWindow();
        QApplication::processEvents();
        script(f);
    });
}

void PurchaseWindowTest::runWindow(const QString& name, const std::function<void(ui::Form*)>& script)
{
    dialogs->onModal(name, [script](ui::Form* f) {
        f->resize(1366, 720);
        QApplication::processEvents();
        script(f);
    });
    fromMenuFlag = QStringLiteral("0");
    openWindow(name, Keep::Kept);
}

void PurchaseWindowTest::shipTemplates(const QStringList& names)
{
    QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
    // Without the environment variable, the build folder is taken to be the parent of the test
    // program's folder.
    if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    QDir().mkpath(dir->file(QStringLiteral("report")));
    for (const QString& t : names) {
        const QString name = QStringLiteral("report/") + t;
        // QFile::copy refuses to overwrite, so a template may be shipped once per test. A failed
        // copy ends this helper but not the test that called it.
        ASSERT_TRUE(QFile::copy(build + QStringLiteral("/app/") + name, dir->file(name))) << t.toStdString();
    }
}

QString PurchaseWindowTest::previewText(const std::function<void()>& print)
{
    QString html;
    // The handler writes into locals by reference, so the preview has to appear while print()
    // runs. If none appears, or the exported file cannot be opened, the result is an empty string.
    dialogs->onModal(QStringLiteral("TF_ReportPreview"), [&](ui::Form* p) {
        const QString path = dir->file(QStringLiteral("preview.html"));
        static_cast<report::PreviewForm*>(p)->exportTo(report::PreviewForm::Export::Html, path);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) html = QString::fromUtf8(file.readAll());
    });
    print();
    return html;
}

void CgjhWindowTest::SetUp()
{
    PurchaseWindowTest::SetUp();
    csActivatets = QStringLiteral("0");
}

void CgjhWindowTest::TearDown()
{
    csActivatets.clear();
    PurchaseWindowTest::TearDown();
}

void CgjhWindowTest::run(const std::function<void(TF_Cgjh*)>& script)
{
    // The cast is unchecked and relies on the window name and the form class belonging together.
    runWindow(QStringLiteral("TF_Cgjh"), [script](ui::Form* f) { script(static_cast<TF_Cgjh*>(f)); });
}

void CgthWindowTest::SetUp()
{
    PurchaseWindowTest::SetUp();
    csKc = QStringLiteral("0");
    csCt = QStringLiteral("0");
    c().exec(QStringLiteral("update jxc_goods set g_kc=5 where g_sn='G2'"));
}

void CgthWindowTest::TearDown()
{
    csKc.clear();
    csCt.clear();
    PurchaseWindowTest::TearDown();
}

void CgthWindowTest::run(const std::function<void(TF_Cgth*)>& script)
{
    runWindow(QStringLiteral("TF_Cgth"), [script](ui::Form* f) { script(static_cast<TF_Cgth*>(f)); });
}

QString CgthWindowTest::returnHeader(const QString& no)
{
    db::Query q(&c(), QStringLiteral("q"));
    q.open(QStringLiteral("select th_yfje,th_sfje,th_jsfs,ghs_sn from jxc_thd where gl_djh=?"), {no});
    QStringList v;
    // Only the first row is read, joined as in "-50/-30/1/S1". An unknown number gives an empty
    // string.
    for (int i = 0; !q.isEmpty() && i < q.fieldCount(); ++i) v << q.field(i).asString();
    return v.join(QLatin1Char('/'));
}

}  // namespace jxc::test
