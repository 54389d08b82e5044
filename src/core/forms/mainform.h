#pragma once
// The main window: the hub of the program. A top bar of general commands, six module panels
// chosen on the left bar, each with its function buttons (each gated by the operator's rights,
// see windowregistry.h) and a strip of shortcuts, and a footer with the account set, the
// operator, a clock and hints. It runs the tip-and-reminders timer after a login, the automatic
// backup and the daily mail, and asks before the program ends.

#include "core/windowregistry.h"
#include "platform/ui/form.h"
#include "platform/ui/timer.h"

#include <QPixmap>
#include <QTimer>

#include <functional>
#include <map>

class QFrame;
class QGridLayout;
class QLabel;
class QScrollArea;
class QToolButton;
class QWidget;

namespace jxc {

class TF_MainForm : public ui::Form {
    Q_OBJECT
public:
    TF_MainForm();
    QString className() const override { return QStringLiteral("TF_MainForm"); }

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

    // Steps of the first show that other parts of the program supply: applying a skin and the
    // start-up login (false = the operator gave up, the program ends). The login hook also serves
    // the re-login button, with dlgFlag "hb".
    static std::function<void(const QString& skinName)>& applySkinHook();
    // Applies the start-up database's skin (or the default one) and returns its name.
    static QString applyStartupSkin();
    static std::function<bool()>& loginHook();
    // The daily report mail (the mail form's sendmail), run by the mail timer.
    static std::function<void()>& sendMailHook();

    // Panels.
    void menu1_btnClick() { showPanel(1); }
    void menu2_btnClick() { showPanel(2); }
    void menu3_btnClick() { showPanel(3); }
    void menu4_btnClick() { showPanel(4); }
    void menu5_btnClick() { showPanel(5); }
    void menu6_btnClick() { showPanel(6); }
    void showPanel(int n);
    int currentPanel() const { return currentPanel_; }

    // A function button of the gate table: the right test, then its window.
    void gateClick(const QString& button);
    // The purchase receipt and the windows it hands a receipt over to.
    void btn_Menu1_Btn1Click();
    void dispMsg(const QString& functionName);
    void showSkinChooser();
    // F2: the screen lock over a main window that shows nothing until it is unlocked.
    void lockScreen();

    // Top bar and footer.
    void btn_BqjlClick();
    void btn_LoginClick();
    void btn_ModiPwdClick();
    void btn_DjcxClick() { gateClick(QStringLiteral("btn_Djcx")); }
    void btn_HelpClick();
    void btn_RjbzClick();
    void btn_SpjcClick();
    void btn_TcxtClick() { closeForm(); }
    void RzStatusPane_HelpClick();
    // The footer's operator and account set, after a login.
    void showLoginState();

    // Timers.
    void Timer1Timer();
    // A failure goes into the operation log; a set found damaged is also said on the screen, once
    // for the set until a restore.
    void TimerBackUpTimer();
    void TimeremailTimer();

    int deleteBackupFiles(const QString& folder);

    // A button by its name ("btn_Menu1_Btn1", "menu3_btn", "btn_Menu2_Right1", "btn_Tcxt").
    QToolButton* button(const QString& name) const;
    QWidget* panel(int n) const { return panels_.at(n); }

    QFrame* RzPanel_Top = nullptr;
    QFrame* RzPanel_Left = nullptr;
    QFrame* RzPanel_Foot = nullptr;
    QWidget* RzPanel_Client = nullptr;
    QLabel* homeUrl = nullptr;
    QLabel* homeUrl_Left = nullptr;
    QLabel* lTitle = nullptr;
    QLabel* RzStatusPane_Rj = nullptr;
    QLabel* RzStatusPane_Admin = nullptr;
    QLabel* RzStatusPane_Clock = nullptr;
    QLabel* RzStatusPane_Btns = nullptr;
    QLabel* RzStatusPane_Help = nullptr;

    ui::Timer Timer1;
    ui::Timer TimerBackUp;
    ui::Timer Timeremail;
    QTimer clockTimer;
    bool firstShown = false;
    QString startupSkin;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildTopBar();
    void buildLeftBar();
    QWidget* buildPanel(int n);
    QFrame* buildFooter();
    QToolButton* addButton(const QString& name, QToolButton* b);
    void refreshTooltips();
    void layoutTiles(int panel);
    int tilesPerRow(int panel) const;
    bool moveFocus(int dx, int dy);
    void elideTitle();
    void colourTopIcons();
    void updateClock();

    std::map<QString, QToolButton*> buttons_;
    std::map<int, QWidget*> panels_;
    std::map<int, std::vector<QToolButton*>> tiles_;
    std::vector<QToolButton*> topButtons_;
    std::map<int, QGridLayout*> grids_;
    std::map<int, int> perRow_;
    std::map<int, QScrollArea*> scrolls_;
    QString titleText_;
    qreal titleSkinSize_ = 0;  // the skin's point size of the title, 0: not read yet
    bool fittingTitle_ = false;
    int currentPanel_ = 0;
    bool exitConfirmed_ = false;
    QString damageShownFor_;  // the set (ztDbName) whose damage the timed backup has said
    int damageShownBefore_ = 0;  // restoresMade() when it said it: a restore since makes it new
    QPixmap bg_;
};

extern TF_MainForm* F_MainForm;

inline const QString kDefaultSkin = QStringLiteral("iMaginary");

}  // namespace jxc
