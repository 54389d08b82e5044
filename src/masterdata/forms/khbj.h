#pragma once
// Customer price quotes: the list TF_Khbj for the customer the customer list hands over in
// curKhSn (with a goods panel to pick the goods item of a new quote), and the quote editor
// TF_Khbj_Sele.

#include "platform/ui/form.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc::grid {
class CurrencyEdit;
class DBGrid;
}  // namespace jxc::grid

namespace jxc {

class TF_Khbj : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Khbj"); }
    TF_Khbj();
    void FormActivate() override;
    void FormClose() override;

    void btnSearchClick();
    void tname1Change();
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnImportClick();
    void btnExportClick();
    void btnGoodsOKClick();
    void showGoodsPanel();
    void hideGoodsPanel();

    QPushButton *btnAdd, *btnModi, *btnDel, *btnImport, *btnExport, *btnExit;
    QLineEdit *tname1, *tname2;
    QPushButton *btnGoods, *btnSearch;
    grid::DBGrid* cxGrid;
    QFrame* RzPanel_Goods;
    grid::DBGrid* goodsGrid;
    QPushButton *btnGoodsOK, *btnGoodsExit;

private:
    void runEditor(const QString& mode);
};

class TF_Khbj_Sele : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Khbj_Sele"); }
    TF_Khbj_Sele();
    void FormActivate() override;
    void btnOKClick();

    QGroupBox* groupGoods;
    QLabel *lSn, *lName, *lGg, *lDw, *lSccs, *lColor, *lKc, *lBz;
    grid::CurrencyEdit* tbj;
    QLineEdit* tnote;
    QPushButton *btnOK, *btnCancel;

private:
    qint64 quoteId_ = 0;
};

}  // namespace jxc
