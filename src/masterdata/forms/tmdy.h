#pragma once
// TF_Tmdy ("条码打印"): the shared barcode label queue. Goods are found by typing or scanning in
// the search box (a picker panel narrows as one types), queued with a number of labels, changed
// (TF_Tmdy_Modi, "条码数量") or taken out, and printed through report/txm.fr3, whose layout the
// "条码设置" button opens in the designer. Printing leaves the queue as it is. Opened from the
// goods catalogue's "条码" button for one use.

#include "platform/ui/form.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc::grid {
class CurrencyEdit;
class DBGrid;
}  // namespace jxc::grid

namespace jxc {

class TF_Tmdy : public ui::Form {
    Q_OBJECT
public:
    TF_Tmdy();
    QString className() const override { return QStringLiteral("TF_Tmdy"); }

    void FormActivate() override;
    void FormClose() override;

    // Search box and picker.
    void tgsnKeyUp();
    void tgsnEnter();
    void btnFindClick();
    void goodsGridDblClick();
    void showPicker();
    void hidePicker();
    // Queue.
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnPrintClick();
    void btnSetupClick();

    QPushButton *btnModi, *btnDel, *btnPrint, *btnSetup, *btnExit;
    QLineEdit* tgsn;
    QPushButton *btnFind, *btnAdd;
    grid::CurrencyEdit* tsl;
    grid::DBGrid* cxGrid;
    QFrame* RzPanel_Goods;
    grid::DBGrid* goodsGrid;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void placePicker();
    bool queueHasRows() const;
    void reopenQueue(const QString& locateSn = {});
    void focusSearch();
};

class TF_Tmdy_Modi : public ui::Form {
    Q_OBJECT
public:
    TF_Tmdy_Modi();
    QString className() const override { return QStringLiteral("TF_Tmdy_Modi"); }

    // The queue row to change: its id, goods code and count.
    void setRow(qint64 id, const QString& goodsSn, int count);
    void FormActivate() override;
    void btnSaveClick();

    QLabel* lgsn;
    grid::CurrencyEdit* tsl;
    QPushButton *btnSave, *btnExit;

private:
    qint64 id_ = 0;
    int count_ = 0;
};

}  // namespace jxc
