#pragma once
// The main window. Its first show belongs to the start-up sequence: caption, skin of the start-up
// database, the modal login, then the tip-and-reminders timer.

#include "platform/ui/form.h"
#include "platform/ui/timer.h"

#include <functional>

class QLabel;

namespace jxc {

class TF_MainForm : public ui::Form {
    Q_OBJECT
public:
    TF_MainForm();
    QString className() const override { return QStringLiteral("TF_MainForm"); }

    void FormShow() override;

    // Steps of the first show that other parts of the program supply: applying a skin and the
    // start-up login (false = the operator gave up, the program ends).
    static std::function<void(const QString& skinName)>& applySkinHook();
    static std::function<bool()>& loginHook();

    QLabel* homeUrl = nullptr;
    QLabel* homeUrl_Left = nullptr;
    QLabel* statusText = nullptr;
    ui::Timer Timer1;
    bool firstShown = false;
    QString startupSkin;
};

extern TF_MainForm* F_MainForm;

inline const QString kDefaultSkin = QStringLiteral("iMaginary");

}  // namespace jxc
