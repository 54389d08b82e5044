#pragma once
// The purchase windows opened as the main window opens them and driven offscreen as an operator
// with a scanner and a keyboard would: keys pressed where the focus is, scans typed with Enter,
// modal windows played by script. Clock pinned to 2024-03-05, operator "admin", every cggl
// right, suppliers S1 (the default) and S2 "东方五金".

#include "purchasing/purchasingfixture.h"

#include "platform/ui/form.h"
#include "purchasing/forms/cgjh.h"
#include "purchasing/forms/cgth.h"
#include "support/keyboard.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>

#include <functional>

namespace jxc::test {

class PurchaseWindowTest : public ReceiptTest {
protected:
    void SetUp() override;
    void TearDown() override;
    QStringList shown() const;
    // The script of a dialog, run once the dialog is the active window, as the operator finds it.
    void onModal(const QString& name, const std::function<void(ui::Form*)>& script);
    // Opens the kept window `name` as the menu does and plays `script` in it at 1366 x 720; the
    // window is closed afterwards as by Esc (answer any close question in the script).
    void runWindow(const QString& name, const std::function<void(ui::Form*)>& script);
    // The templates shipped with the program, copied into this test's program folder.
    void shipTemplates(const QStringList& names);
    // The text of the preview that `print` shows.
    QString previewText(const std::function<void()>& print);
};

class CgjhWindowTest : public PurchaseWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void run(const std::function<void(TF_Cgjh*)>& script);
};

// The return window: negative stock and supplier goods lists off, G2 with 5 in stock.
class CgthWindowTest : public PurchaseWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void run(const std::function<void(TF_Cgth*)>& script);
    // th_yfje/th_sfje/th_jsfs/ghs_sn of a return.
    QString returnHeader(const QString& no);
};

}  // namespace jxc::test
