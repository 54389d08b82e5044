#pragma once
// Tip of the day. The tips rotate: a fresh database shows its first tip, each later day the tip
// after the one shown last (by id, wrapping), and the same tip again on the same day. "上一贴" and
// "下一贴" step through them; the tip on screen is marked as the one shown last, with today's date.

#include "platform/ui/form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace jxc {

class TF_Mryt : public ui::Form {
    Q_OBJECT
public:
    TF_Mryt();
    QString className() const override { return QStringLiteral("TF_Mryt"); }

    void FormActivate() override;
    void btnPrevClick();
    void btnNextClick();
    void btnExitClick();

    // Whether there is any tip to show.
    static bool hasTips();

    QGroupBox* gbTip = nullptr;
    QLabel* lMsg = nullptr;
    QCheckBox* chkDisp = nullptr;
    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnExit = nullptr;
    QString currentTip = QStringLiteral("0");  // id of the tip on screen

private:
    // Marks the tip with that id as shown last, today, and shows it.
    void showTip(const QString& id);
};

// Creates the tip window, shows it modally and frees it; does nothing when there are no tips.
void showTipOfTheDay();

}  // namespace jxc
