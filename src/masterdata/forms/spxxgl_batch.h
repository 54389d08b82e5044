#pragma once
// The catalogue's batch tools: TF_Spxxgl_Pfj ("批量定义批发价") sets a price level as a multiple
// of another price for the focused goods row's class or for all goods; TF_Spxxgl_Dele
// ("批量删除商品") deletes the selected goods that have no business and lists those it kept;
// TF_Spxxgl_Zdkc ("批量设置库存下限") sets the minimum stock of the selected goods. Each is created
// by the catalogue for one use; the selection is taken from the catalogue's list as it opens.

#include "platform/ui/form.h"

#include <QList>

class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace jxc::grid {
class CurrencyEdit;
}

namespace jxc {

class TF_Spxxgl_Pfj : public ui::Form {
    Q_OBJECT
public:
    TF_Spxxgl_Pfj();
    QString className() const override { return QStringLiteral("TF_Spxxgl_Pfj"); }

    void FormActivate() override;
    void btnSaveClick();

    QLabel* lbName;
    QComboBox *comJb, *comFw, *comJs;
    grid::CurrencyEdit* tjgbl;
    QPushButton *btnSave, *btnExit;

private:
    QString classSn_;
};

class TF_Spxxgl_Dele : public ui::Form {
    Q_OBJECT
public:
    TF_Spxxgl_Dele();
    QString className() const override { return QStringLiteral("TF_Spxxgl_Dele"); }

    void FormActivate() override;
    void btnOKClick();

    QLabel* lNum;
    QTextEdit* tnote;
    QPushButton *btnOK, *btnExit;

private:
    QList<qint64> ids_;
};

class TF_Spxxgl_Zdkc : public ui::Form {
    Q_OBJECT
public:
    TF_Spxxgl_Zdkc();
    QString className() const override { return QStringLiteral("TF_Spxxgl_Zdkc"); }

    void FormActivate() override;
    void btnOKClick();

    QLabel* lNum;
    grid::CurrencyEdit* tsl;
    QPushButton *btnOK, *btnExit;

private:
    QList<qint64> ids_;
};

}  // namespace jxc
