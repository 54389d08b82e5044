#pragma once
// DeptDocWindow: what the department requisition and its return share on the document frame. The
// department is chosen in its panel (the box beside it is read-only, 16 characters); the project
// box and the bold total; the pending and query tabs with their keys (F5 saves the entry's
// document from any tab, F2 goes to the panel's search box while it shows, else adds goods); the
// fourth tab's search row over its Q_Bmlycx2 and its row of buttons closed by "退出"; and the print
// of the document on screen (mode "1") and of a saved one (mode "2"). Each kind gives its values
// (DeptDocValues), its fourth tab's commands and grids, and adds its own columns and rules after
// the shared ones.

#include "docframe/forms/docwindow.h"
#include "docframe/queryviews.h"
#include "stockdocs/forms/internaldoc.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

namespace jxc::report {
class Report;
}
namespace jxc::ui {
class ButtonRow;
}

namespace jxc {

class PartnerFilterPanel;

struct DeptDocValues {
    QString projectCaller;   // "bmly": the project list's caller
    QString printCode;       // "LY": the print data's kind
    QString printKey;        // "bmly": the report variables' kind of a saved document
    std::function<QString()> printFile;  // the template, by the operator's rights
    QString fourthKeyLabel;  // the fourth tab's key box
    // The project box's text for the save (saved whether the box shows or not).
    std::function<void(const QString&)> setProject;
};

class DeptDocWindow : public docframe::DocWindow {
    Q_OBJECT
public:
    void btnXmClick();
    virtual void btnSearch4Click() = 0;
    bool setPrinPara(report::Report& report, const QString& number, const QString& mode);
    void previewSaved(const QString& number);

    QLabel* lXm = nullptr;
    QComboBox* comXm = nullptr;
    QToolButton* btnXm = nullptr;
    QLabel* lZje = nullptr;
    QLabel* tsfje = nullptr;
    // The fourth tab's search row.
    QDateEdit* tdate41 = nullptr;
    QDateEdit* tdate42 = nullptr;
    QLineEdit* tKey4 = nullptr;
    QLineEdit* tBmmc4 = nullptr;
    PartnerFilterPanel* deptPanel4 = nullptr;
    grid::DBGrid* cxGrid42View = nullptr;
    db::Query* Q_Bmlycx2 = nullptr;

    void FormClose() override;

protected:
    DeptDocWindow(docframe::DocWindowSpec spec, docframe::DocumentService& service, DeptDocValues values);
    // After build(): the department box, the pending tab, the query tab over `query`, the fourth
    // tab (its search row, then buildFourthTab), the note box and the keys.
    void buildTabs(docframe::PendingTab* pending, docframe::QueryTabSpec querySpec, const docframe::QuerySource& query);
    // The fourth tab's commands, before its "退出"; then the tab below its search row and buttons.
    virtual void addFourthButtons(ui::ButtonRow* row) = 0;
    virtual void buildFourthTab(QWidget* tab, QVBoxLayout* layout) = 0;

    void resetEntry() override;
    void applyColumnRules() override;
    void fillSaveInput(docframe::SaveInput& in) const override;
    void printEntry(bool preview) override;
    void fourthTabShown() override { btnSearch4Click(); }

    // A fourth tab's statement over its search row: the period (its last day whole), the key and
    // the department box, both sanitised.
    using FourthStatement =
        std::function<docframe::QuerySql(const QString& from, const QString& to, const QString& key, const QString& department)>;
    // "查询(F2)" on the fourth tab: `statement` opened on `query`, its first row focused, then
    // `afterOpen`, and `grid` takes the focus while the tab shows.
    void searchFourthTab(const FourthStatement& statement, db::Query* query, grid::DBGrid* grid,
                         const std::function<void()>& afterOpen = {});

    InternalSearchRow search4_;

private:
    DeptDocValues values_;
};

}  // namespace jxc
