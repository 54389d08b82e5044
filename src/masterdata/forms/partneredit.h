#pragma once
// The supplier and customer add and modify windows: the partner's fields, the type box with its
// dictionary window, the region box with its panel, and the opening amount. The modify windows
// edit the partner of the current row of the data module's partner query, as their callers (the
// lists and the document windows) position it. Saving is the partner service's.

#include "masterdata/partnerservice.h"
#include "platform/ui/form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace jxc::grid {
class CurrencyEdit;
class DBGrid;
}  // namespace jxc::grid

namespace jxc {

class PartnerEditForm : public ui::Form {
    Q_OBJECT
public:
    PartnerEditForm(masterdata::PartnerSide side, bool modify);

    void FormActivate() override;
    void FormClose() override;

    void saveValue();
    void btnTypeClick();
    void btnZoneClick();
    void btnZoneAddClick();
    void btnZoneOKClick();
    void tZoneChange();
    // The dlgCaller key of this window: "ghsgl_add", "ghsgl_modi", "khgl_add", "khgl_modi".
    QString callerKey() const;
    // Refills the type box and shows `typeName` (the customer type's key when given).
    void fillTypes();
    void selectType(const QString& typeName);

    QLineEdit* tName;
    QComboBox* comType;
    QPushButton* btnType;
    QLineEdit* tZone;
    QPushButton* btnZone;
    QLineEdit *tLxr, *tTele, *tAddress;
    grid::CurrencyEdit* tLwje;
    QCheckBox *chkDefault, *chkForbid;
    QLabel* lRed;
    QPlainTextEdit* tNote;
    QPushButton *btnOK, *btnCancel;
    QFrame* cxPanelZone;
    grid::DBGrid* zoneGrid;
    QPushButton *btnZoneAdd, *btnZoneOK, *btnZoneExit;

private:
    void limitNote();
    masterdata::PartnerSide side_;
    bool modify_;
    qint64 keptId_ = 0;
    QString keptSn_;
};

class TF_Ghsgl_Add : public PartnerEditForm {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Ghsgl_Add"); }
    TF_Ghsgl_Add();
};

class TF_Ghsgl_Modi : public PartnerEditForm {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Ghsgl_Modi"); }
    TF_Ghsgl_Modi();
};

class TF_Khgl_Add : public PartnerEditForm {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Khgl_Add"); }
    TF_Khgl_Add();
};

class TF_Khgl_Modi : public PartnerEditForm {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Khgl_Modi"); }
    TF_Khgl_Modi();
};

}  // namespace jxc
