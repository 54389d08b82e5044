#pragma once
// What the internal stock document windows (requisition and its return, production receipt, rework
// return) have
// in common beyond the document frame and its department panel: the bold total of every
// operator's lines, the project box beside it, and the print variables of a document still on screen (its header is not
// saved yet, so the window's fields give them).

#include "core/displayformat.h"
#include "platform/app/command.h"
#include "platform/ui/form.h"
#include "posting/forms/viewdocument.h"

#include <QList>
#include <QString>

#include <functional>

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace jxc::db {
class Query;
}
namespace jxc::grid {
class DBGrid;
}
namespace jxc::report {
class Report;
}
namespace jxc::docframe {
class QueryTab;
struct QueryTabSpec;
struct DocWindowSpec;
}
namespace jxc::ui {
class ButtonRow;
class KeyMap;
}

namespace jxc {

// The question before the audit of the document selected in a pending list, in every window of
// this module.
inline const QString kAuditSelectedQuestion = QStringLiteral("您确定要审核当前选中的单据吗！");

// The window values every internal document starts from: "开单日期：", a date never carried over
// from the last document whatever cs_djrq says, and "删除" taking every line of the selected goods.
docframe::DocWindowSpec internalWindowSpec(const QString& className, const QString& caption, const QStringList& tabCaptions);

// "总金额：" and its value label (red, bold) for the bottom row.
QLabel* makeTotalLabel(QWidget* owner, QLabel** caption);
// The project box with its list button and the total (requisition and return), added to `row`.
struct ProjectAndTotal {
    QLabel* lXm = nullptr;
    QComboBox* comXm = nullptr;
    QToolButton* btnXm = nullptr;
    QLabel* lZje = nullptr;
    QLabel* tsfje = nullptr;
};
ProjectAndTotal addProjectAndTotal(QWidget* owner, QHBoxLayout* row);

// The entry grid: goods, unit, spec and colour, the price `<prefix>_dj`, the quantity
// `<prefix>_sl` under `qtyCaption`, the cost `<prefix>_zje` and the note; then `hidden`, in order.
void addInternalLineColumns(grid::DBGrid* g, const QString& prefix, const QString& qtyCaption, const QStringList& hidden);
// Its rules: the colour by cs_ys, the note unless cs_possk is off, price and cost only with the
// right to see costs, the money and quantity formats.
void applyInternalLineRules(grid::DBGrid* g, const QString& prefix);
// The query tab at the window's activation: the period, the department box emptied and the
// document view chosen (queried when the tab shows).
void resetInternalQuery(docframe::QueryTab* tab);

class PartnerFilterPanel;
struct PartnerFilterList;

// The departments as a filter panel lists them: code and name, the typed text looked for in both.
PartnerFilterList departmentFilterList();

// The query tab's filter boxes: the department box `departmentLabel` (typed, matched as part of
// the name, or filled from the department panel by its button) and the key box whose label
// names what the view looks in: the number in the document view, the goods in the other two.
// Entering the tab empties the key box and keeps the department.
void useDepartmentAndKeyBoxes(docframe::QueryTabSpec& spec, const QString& departmentLabel);

// The query tab's keys beyond the frame's: F5 takes the department panel's row while it shows,
// else runs `save` (the entry's document saves from any tab); F2 goes back to the department box
// while the panel shows, else runs `f2` (the query when empty).
void bindInternalQueryKeys(docframe::QueryTab* tab, ui::KeyMap& keys, std::function<void()> save,
                           std::function<void()> f2 = {});

// A department box beyond the query tab (the open-requisition tab): its button after `field` in
// `row`, showing every department; a pick fills the box with the name and runs `search`. While
// the panel shows, the tab's keys take F5 and Enter as its "确定", Esc as its "退出", Up and Down
// as its rows; otherwise F5 runs `f5` and Enter in `field` or one of `searchBoxes` runs `search`.
struct DepartmentPicker {
    QPushButton* button = nullptr;
    PartnerFilterPanel* panel = nullptr;
};
DepartmentPicker addDepartmentPicker(QWidget* host, ui::ButtonRow* row, QLineEdit* field, QList<QLineEdit*> searchBoxes,
                                     ui::KeyMap& keys, std::function<void()> search, std::function<void()> f5);

// The filter row of the fourth tab ("综合查询", "待退回单据查询"): "开单日期：" from and to with the
// date presets, the key box under `keyLabel`, "领用部门：" with its department panel, "查询(F2)".
// On `keys`: F2 searches, or goes back to the department box while its panel shows; F5 runs `f5`
// unless the panel takes it; Enter in a box searches.
struct InternalSearchRow {
    QDateEdit* from = nullptr;  // tdate41
    QDateEdit* to = nullptr;    // tdate42
    QLineEdit* key = nullptr;   // tKey4
    QLineEdit* department = nullptr;  // tBmmc4
    DepartmentPicker picker;

    // The window's activation: this month up to today, both boxes empty, the panel hidden.
    void reset() const;
    // The window closing its data sets.
    void close() const;
};
InternalSearchRow addInternalSearchRow(QWidget* tab, QBoxLayout* layout, const QString& keyLabel, ui::KeyMap& keys,
                                       std::function<void()> search, std::function<void()> f5);

// A dictionary window (departments, projects): its search box and, below it, the list over a
// query with the code and name columns and the hidden id, and the buttons "增加", "修改", "删除",
// "确定" and "退出(Esc)" (a double click is "确定"). Each dictionary gives its query, columns and
// commands, and its own search row.
class DictionaryWindow : public ui::Form {
    Q_OBJECT
public:
    virtual void btnAddClick() = 0;
    virtual void btnModiClick() = 0;
    virtual void btnDelClick() = 0;
    virtual void btnOKClick() = 0;
    // The id of the focused row; 0 without one.
    qint64 currentId() const;

    QLineEdit* tKey = nullptr;
    grid::DBGrid* cxGrid = nullptr;
    QPushButton *btnAdd = nullptr, *btnModi = nullptr, *btnDel = nullptr, *btnOK = nullptr, *btnExit = nullptr;

protected:
    // The search row on `layout`: "caption" and the key box tKey (16 characters, no search
    // signs). Returned so that a window can add its own search button.
    QHBoxLayout* buildSearchRow(QBoxLayout* layout, const QString& caption);
    // "删除": the focused row, unless `refusal` of its `codeField` says why not, once `question`
    // is answered yes; then the list is read again.
    void deleteFocused(const QString& codeField, const std::function<QString(const QString& code)>& refusal,
                       const QString& question, const std::function<cmd::Outcome(qint64 id)>& remove);
    void buildList(QBoxLayout* layout, db::Query* query, const QString& codeField, const QString& codeCaption,
                   const QString& nameField, const QString& nameCaption);
};

// The add and rename dialogs of a dictionary, titled `title`: one name box captioned `caption`
// (at most `maxLength` characters, no search signs) over "保存(F5)", which runs `save` as F5
// does, and "退出(Esc)", which closes as Esc does.
void buildNameDialog(ui::Form* f, const QString& title, const QString& caption, int maxLength, QLineEdit*& name,
                     QPushButton*& btnSave, QPushButton*& btnExit, const std::function<void()>& save);

// The variables of the document on screen: number, quantity format, company, date, department,
// note, an empty checker and check date.
void setOnScreenVariables(report::Report& r, const QString& number, const QString& date, const QString& department,
                          const QString& note);

}  // namespace jxc
