#include "purchasing/cgjhwindowfixture.h"

#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "masterdata/forms/masterdatawindows.h"
#include "purchasing/forms/purchasingwindows.h"
#include "support/skincolours.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace jxc::test {

// A key pressed where the focus is, as the operator's keyboard would press it.
void press(int key, const QString& text)
{
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
}

// A scanner: the code typed into the focused box, then Enter.
void scan(const QString& code)
{
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(w);
    ASSERT_NE(edit, nullptr) << "the focus is not in a text box";
    for (const QChar ch : code) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &e);
    }
    press(Qt::Key_Return);
}

// Text typed into a box that has the focus, key by key.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QApplication::processEvents();
    for (const QChar ch : text) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &e);
    }
    QApplication::processEvents();
}

void useSkin(const char* skin)
{
    if (!*skin) {
        qApp->setStyleSheet({});
        return;
    }
    const QString sheet = shippedSkinSheet(QString::fromLatin1(skin));
    ASSERT_FALSE(sheet.isEmpty()) << skin;
    qApp->setStyleSheet(sheet);
}

void CgjhWindowTest::SetUp()
{
    ReceiptTest::SetUp();
    clearHandoverValues();
    registerMasterdataWindows();
    registerPurchasingWindows();
    showCostPrice = true;
    csCgje = QStringLiteral("0");
    csActivatets = QStringLiteral("0");
    c().exec(QStringLiteral("update jxc_role set cggl='11111111111111111111' where r_sn=?"), {adminRole});
    addSupplier(QStringLiteral("S2"));
    c().exec(QStringLiteral("update jxc_ghsxx set ghs_default=0"));
    c().exec(QStringLiteral("update jxc_ghsxx set ghs_default=-1,ghs_forbid=0 where ghs_sn='S1'"));
    c().exec(QStringLiteral("update jxc_ghsxx set ghs_name='东方五金',ghs_tele='5551234',ghs_forbid=0 where ghs_sn='S2'"));
}

void CgjhWindowTest::TearDown()
{
    EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
    // The kept windows go with this test's account set.
    for (const char* w : {"TF_Cgjh", "TF_Cgjh_Sele", "TF_Spxxgl_Add", "TF_ModiDateJh"}) {
        if (const WindowFactory* f = findWindow(QString::fromLatin1(w)); f && f->release) f->release();
        unregisterWindow(QString::fromLatin1(w));
    }
    clearHandoverValues();
    csCgje.clear();
    csActivatets.clear();
    ReceiptTest::TearDown();
}

void CgjhWindowTest::run(const std::function<void(TF_Cgjh*)>& script)
{
    dialogs->onModal(QStringLiteral("TF_Cgjh"), [script](ui::Form* f) {
        auto* w = static_cast<TF_Cgjh*>(f);
        w->resize(1366, 720);
        QApplication::processEvents();
        script(w);
    });
    fromMenuFlag = QStringLiteral("0");
    openWindow(QStringLiteral("TF_Cgjh"), Keep::Kept);
}

QStringList CgjhWindowTest::shown() const { return dialogs->texts(); }

void CgjhWindowTest::onModal(const QString& name, const std::function<void(ui::Form*)>& script)
{
    dialogs->onModal(name, [script](ui::Form* f) {
        f->activateWindow();
        QApplication::processEvents();
        script(f);
    });
}

}  // namespace jxc::test
