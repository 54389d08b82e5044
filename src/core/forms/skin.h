#pragma once
// The skin chooser. Its one instance lives for the whole run and also applies the skins: the
// start-up database's at first show and each operator's own after every login. A skin is a Qt
// style sheet in skinfiles/<name>.skinres, applied to the whole program at once.

#include "platform/ui/form.h"

#include <QStringList>

class QComboBox;
class QPushButton;
class QLabel;

namespace jxc {

class TF_Skin : public ui::Form {
    Q_OBJECT
public:
    TF_Skin();
    QString className() const override { return QStringLiteral("TF_Skin"); }

    // The names the chooser offers.
    static const QStringList& skinNames();
    // The skin in force.
    static QString currentSkin();
    // The file of a skin: <program folder>/skinfiles/<name>.skinres.
    static QString skinFile(const QString& name);

    // Loads the skin; a missing file loads "iMaginary" instead and, when an operator is logged in,
    // stores "iMaginary" as that operator's skin (other operators keep theirs). Returns the skin
    // applied ("" when not even the fallback exists).
    QString ChangeSkin(const QString& name);
    // The logged-in operator's skin (a row "iMaginary" is added for an operator without one); a
    // missing file leaves the current skin.
    void setAdminSkin();

    void FormActivate() override;
    // Leaving without "确定更换" (Esc, the close box) puts back the skin of before the preview.
    void FormClose() override;
    void comSkinPropertiesChange();
    void btnOKClick();

    QComboBox* comSkin = nullptr;
    QPushButton* btnOK = nullptr;
    QLabel* lHint = nullptr;

private:
    bool filling_ = false;
    bool confirmed_ = false;
    QString skinBefore_;
};

extern ui::FormInstance<TF_Skin> F_Skin;

// The operator's stored skin, adding the row ("iMaginary", operator) when there is none.
QString operatorSkin(const QString& operatorName);

}  // namespace jxc
