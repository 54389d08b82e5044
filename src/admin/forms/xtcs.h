#pragma once
// The system settings window: company information, the system settings (their controls built from
// the settings table, systemsettings.h) and the daily report mail, which only the administrator
// role sees. Saving, restoring the factory settings and the test mail are the engine's; the
// window shows values and messages. Freed when it closes.

#include "admin/systemsettings.h"
#include "platform/ui/form.h"

#include <map>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QWidget;

namespace jxc {

class TF_Xtcs : public ui::Form {
    Q_OBJECT
public:
    TF_Xtcs();
    QString className() const override { return QStringLiteral("TF_Xtcs"); }

    void FormActivate() override;

    // 确定(F5) and the F5 key: save, reload the settings cache, close.
    void btnOKClick();
    void btnCancelClick();
    // 恢复默认系统设置.
    void btnDefaultClick();
    // 发送测试邮件(仅测试,不含附件): the mail checks, then a mail with the values on screen.
    void btnTestClick();
    void comEmailTypeChange();
    void presetClick(int index);
    void linkHelpClick();

    // The values the window shows, and showing values (tests read and set them through these).
    admin::XtcsValues shownValues() const;
    void showValues(const admin::XtcsValues& v);
    // The control of a setting (QCheckBox, QRadioButton, QComboBox, QSpinBox, QDoubleSpinBox or
    // QLineEdit), nullptr for the settings never shown.
    QWidget* settingControl(const QString& column) const;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;  // 公司信息
    QWidget* TabSheet2 = nullptr;  // 系统参数
    QWidget* TabSheet3 = nullptr;  // 其他参数
    QLineEdit *tname = nullptr, *tjc = nullptr, *ttele = nullptr, *tlxr = nullptr, *taddress = nullptr;
    QTextEdit* tnote = nullptr;
    QGroupBox* gbPay = nullptr;
    QGroupBox* gbMail = nullptr;
    QComboBox* comEmailType = nullptr;
    QLineEdit *tEmail = nullptr, *tSmtp = nullptr, *tSqpwd = nullptr;
    QToolButton* btnPreset = nullptr;
    QCheckBox* chkFj[4] = {};
    QLabel* lHelp = nullptr;
    QPushButton* btnTest = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr, *btnDefault = nullptr;

private:
    QWidget* buildCompanyPage();
    QWidget* buildSettingsPage();
    QWidget* buildOtherPage();
    QWidget* makeControl(const admin::SettingSpec& s, QWidget* owner);
    void limitNote();
    void readAll();
    bool save();

    std::map<QString, QWidget*> controls_;
    // Values read that the window does not show (kept for the save; see systemsettings.h).
    admin::XtcsValues read_;
    QLabel* lSmtp_ = nullptr;
    QLabel* lSqpwd_ = nullptr;
};

}  // namespace jxc
