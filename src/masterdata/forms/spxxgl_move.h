#pragma once
// Two dialogs of the goods catalogue that change where things sit in the class tree.
// TF_Spxxgl_Move ("商品类别移动") moves the catalogue's selected class, with its subclasses and
// goods, under or beside a class picked in its own read-only tree; TF_Spxxgl_Class ("修改商品类别")
// picks the class the catalogue's selected goods are put into and hands its code back through
// curGoodsSn (in: the number of selected goods). Both are created for one use and freed after.

#include "masterdata/goodsclassmove.h"
#include "platform/ui/form.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace jxc::grid {
class DBTreeView;
}

namespace jxc {

class TF_Spxxgl_Move : public ui::Form {
    Q_OBJECT
public:
    TF_Spxxgl_Move();
    QString className() const override { return QStringLiteral("TF_Spxxgl_Move"); }

    void FormActivate() override;
    void FormClose() override;
    void DBTreeViewClick();
    // Moves, and on success closes with Accepted so the catalogue reloads its tree and list.
    void btnOKClick();

    // The two classes by row id; the target is the root until a node is clicked.
    qint64 moveSource() const { return sourceId_; }
    qint64 moveTarget() const { return targetId_; }

    QLabel *lSource, *leibie;
    QComboBox* comLb;
    grid::DBTreeView* DBTreeView;
    QPushButton *btnOK, *btnCancel;

private:
    qint64 sourceId_ = 0;
    qint64 targetId_ = 0;
};

class TF_Spxxgl_Class : public ui::Form {
    Q_OBJECT
public:
    TF_Spxxgl_Class();
    QString className() const override { return QStringLiteral("TF_Spxxgl_Class"); }

    void FormActivate() override;
    void FormClose() override;
    void DBTreeViewClick();
    void btnOKClick();
    void btnExitClick();

    const QString& chosenClassSn() const { return chosen_; }

    QLabel *lNum, *lClass;
    grid::DBTreeView* DBTreeView;
    QPushButton *btnOK, *btnExit;

private:
    QString chosen_;
};

}  // namespace jxc
