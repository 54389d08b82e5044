#pragma once
// The loading window: fixes the process's date formats, sets the product constants, does the
// registry and engine-library steps, and closes after three one-second progress texts.

#include "platform/ui/form.h"
#include "platform/ui/timer.h"

class QLabel;

namespace jxc {

class TF_Loading : public ui::Form {
    Q_OBJECT
public:
    TF_Loading();
    QString className() const override { return QStringLiteral("TF_Loading"); }

    void FormActivate() override;
    void Timer1Timer();
    void setRegDEP();
    // The engine-library copy into the Windows folder stand-in.
    void copyEngineLibrary();

    QLabel* Image1 = nullptr;
    QLabel* lMsg = nullptr;
    ui::Timer Timer1;
    int step = 0;
};

inline const QString kRegLayersKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers");

}  // namespace jxc
