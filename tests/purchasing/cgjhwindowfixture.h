#pragma once
// The purchase receipt window opened from the menu and driven offscreen as an operator with a
// scanner and a keyboard would: keys pressed where the focus is, scans typed with Enter, modal
// windows played by script. Clock pinned to 2024-03-05, operator "admin", every cggl right.

#include "purchasing/purchasingfixture.h"

#include "platform/ui/form.h"
#include "purchasing/forms/cgjh.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>

#include <functional>

namespace jxc::test {

// A key pressed where the focus is, as the operator's keyboard would press it.
void press(int key, const QString& text = {});
// A scanner: the code typed into the focused box, then Enter.
void scan(const QString& code);
// Text typed into a box that has the focus, key by key.
void typeInto(QLineEdit* edit, const QString& text);
// The shipped skin of that name put on the whole program as the program does ("" back to none).
void useSkin(const char* skin);

class CgjhWindowTest : public ReceiptTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the window from the menu and plays `script` in it; the window is closed afterwards
    // as by Esc (answer any close question in the script).
    void run(const std::function<void(TF_Cgjh*)>& script);
    QStringList shown() const;
    // The script of a dialog, run once the dialog is the active window, as the operator finds it.
    void onModal(const QString& name, const std::function<void(ui::Form*)>& script);
};

}  // namespace jxc::test
