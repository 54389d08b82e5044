#pragma once
// "今日事件提醒": goods below their minimum stock, and customers who still owe money (for roles that
// see receivables). Opened after each login when the reminders are on; freed when it closes.

#include "platform/ui/form.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace jxc::grid {
class DBGrid;
}

namespace jxc {

class TF_Kcbj : public ui::Form {
    Q_OBJECT
public:
    TF_Kcbj();
    QString className() const override { return QStringLiteral("TF_Kcbj"); }

    void FormActivate() override;
    void FormClose() override;

    void btnSearchClick();   // the stock page's query
    void btnSearch2Click();  // the receivables page's query
    void pageChanged(int index);
    void btn_PrinClick();
    void btn_ExportClick();
    void btnKhSeleClick();
    void btnOkClick();
    void btnExitClick();
    void cbAllClick();
    // A key going down in the customer box, before it takes effect.
    void tKhNameKeyDown();
    bool pickerShown() const;
    bool receivablesPageShown() const;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;  // stock
    QWidget* TabSheet2 = nullptr;  // receivables
    QLineEdit* tKey = nullptr;
    QPushButton* btnSearch = nullptr;
    grid::DBGrid* cxGrid1 = nullptr;
    QLineEdit* tKhName = nullptr;
    QPushButton* btnKhSele = nullptr;
    QPushButton* btnSearch2 = nullptr;
    grid::DBGrid* cxGrid2 = nullptr;
    QPushButton* btn_Prin = nullptr;
    QPushButton* btn_Export = nullptr;
    QPushButton* btn_Exit = nullptr;
    QFrame* RzPanel_Kh = nullptr;
    QCheckBox* cbAll = nullptr;
    grid::DBGrid* cxGrid3 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showPicker();
};

extern ui::FormInstance<TF_Kcbj> F_Kcbj;

}  // namespace jxc
