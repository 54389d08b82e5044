#pragma once
// The login window: account set, operator and password. A successful login connects the chosen
// account set and fills the login state, the log and the settings cache; cancelling at start-up
// ends the program.

#include "core/startupdb.h"
#include "platform/ui/form.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc {

class TF_Login : public ui::Form {
    Q_OBJECT
public:
    TF_Login();
    QString className() const override { return QStringLiteral("TF_Login"); }

    void FormActivate() override;
    void FormClose() override;

    void setAdminValue();
    void setPwd();
    void comZtPropertiesChange();
    void comAdminPropertiesChange();
    void btnOKClick();
    void btnCancelClick();

    // Shows the login modally: at start-up (dlgFlag empty) a window made for the occasion, for a
    // re-login (dlgFlag "hb") the kept one. True when an operator logged in.
    static bool execute();

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QComboBox* comZt = nullptr;
    QComboBox* comAdmin = nullptr;
    QLineEdit* tpwd = nullptr;
    QLabel* lMsg = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    QString loginAccepted;  // "1" once logged in, or when a re-login was cancelled
    QString ztListFilling;  // "1" while the lists are filled
    bool loggedIn = false;  // this showing ended in a successful login
    bool ztListUnreadable = false;  // the account-set list could not be read: no login possible
    QString setUnopenable;          // why the chosen account set cannot be opened; "": it opened
    static QString ztListUnreadableText();

private:
    void keepHintRoom();
    // Reads the account-set list into comZt and chooses the set of the list row `chooseId`, or the
    // first (the default set) when it is not listed; then offers its operators.
    void loadSetList(qint64 chooseId);
    // Whether the chosen set is still listed as it was when the list was read; when not, says so,
    // reads the list again and chooses anew, and nothing is done in the set.
    bool chosenSetStillListed();
    std::vector<ListedSet> listedSets;  // the list rows behind comZt's items, in its order
    bool setCheckedWhole = false;  // the chosen set's whole file was looked at
    // Offers nobody to log in to the chosen set, and says why; a set missing, empty or damaged
    // (`restorable`) in the box that offers to restore it from a backup.
    void refuseSet(const QString& text, const QString& note, bool restorable = false);
    void offerRestore();
    bool setRestorable = false;  // setUnopenable names a set its backups can bring back
};

extern ui::FormInstance<TF_Login> F_Login;

}  // namespace jxc
