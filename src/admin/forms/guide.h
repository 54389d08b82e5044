/*
 * Declares two windows whose controls are held as public raw pointers, so other code can reach
 * them directly. The first keeps its panels in one stacked widget. The second keeps five pages in
 * another and moves between them through showPage, with page reporting where it stands. Its button
 * handlers are plain methods too, so code can call them without a click.
 */
#pragma once
// "软件数据清理(系统初始化)" and the first-use guide "使用向导" it can hand over to.

#include "platform/ui/form.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace jxc {

class TF_Sjql : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Sjql"); }
    TF_Sjql();

    void FormActivate() override;
    void btnOK1Click();  // 确定(F5)
    void btnOK2Click();  // 确定(F6)

    QStackedWidget* panels;
    QRadioButton *rbManual, *rbGuide;
    QRadioButton *rbKeep, *rbAll;
    QPushButton *btnOK1, *btnExit1, *btnOK2, *btnExit2;
};

class TF_Guide : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Guide"); }
    TF_Guide();

    void FormActivate() override;
    // Shows page 1 .. 5.
    void showPage(int page);
    int page() const;

    void rbUseChange();
    void btnPage1Click();
    void btnNext2Click();
    void btnNext3Click();
    void lblBackupClick();
    void openSetup(const QString& className);

    QLabel* lblHeader;
    QLabel* lblFooter;
    // The empty braces start the five entries as null. The plain pointers around them have no
    // initialiser and stay indeterminate until something assigns them.
    std::array<QLabel*, 5> steps{};
    QStackedWidget* pages;
    // Page 1.
    QRadioButton *rbDemo, *rbReal;
    QPushButton* btnPage1;
    // Page 2.
    QLineEdit *tname, *tjc, *ttele, *taddress;
    QPushButton *btnBack2, *btnNext2;
    // Page 3.
    std::array<QRadioButton*, 4> rbClear{};
    QPushButton *lblBackup, *btnBack3, *btnNext3;
    // Page 4.
    std::array<QPushButton*, 5> btnSetup{};
    QPushButton *btnBack4, *btnNext4;
    // Page 5.
    QRadioButton* rbPurchase;
    QPushButton *btnBack5, *btnFinish;
    QPushButton* btnCancel;
};

}  // namespace jxc
