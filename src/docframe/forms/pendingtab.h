#pragma once
// PendingTab: the pending tab of the document window frame. The list of every operator's saved,
// unaudited documents with its search (number or note, and the partner, with a filter panel where
// the kind has one),
// the lines of the selected document with 新增商品 / 修改商品 / 删除商品 and in-grid price and
// quantity, 审核数据 over the listed rows and the audit of the selected one, delete, the change of
// date, partner and note, preview, the list print, export, the popups and the keys.
//
// Commands go through the kind's PendingService (one transaction each, refused once another
// workstation audited the document, after which the list is refreshed). Each carries the header
// row the list showed (posting::ListedDocument) through its questions and dialogs: a document
// deleted, re-dated or replaced under its number meanwhile is refused, and no other is touched. The kind fills the
// columns, its audit, picker, line editor, in-grid change and preview through the hooks below.

#include "docframe/forms/docwindow.h"
#include "masterdata/forms/partnerfilter.h"
#include "docframe/pendingservice.h"
#include "posting/forms/viewdocument.h"

#include <optional>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace jxc::ui {
class KeyMap;
}

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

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

// The caption of the audit of every listed document, and the function its refusal names.
inline const QString kAuditAllCaption = QStringLiteral("审核数据");

// The tab's commands, for the kind's order of the buttons and of the list's popup.
enum class PendingCommand { View, Delete, ChangeDate, Audit, AuditOne, Print, PrintInRow, Export, Exit };

struct PendingMenuItem {
    PendingCommand command;
    QString caption;
};

class TF_ModiDateJh;

// A column of a pending list or of its line grid, as a kind declares it. The first column counts
// the rows ("记录数：0"); money and quantities are right-aligned and take their formats, their
// footers too where they are summed; money shows only to whom the kind's right lets see it.
struct PendingColumn {
    enum class Kind { Text, Money, Quantity, Hidden };
    QString field;
    QString caption;
    int width = 0;
    Kind kind = Kind::Text;
    bool sum = false;
    bool editable = false;  // changed in the grid
};
using PendingColumns = QList<PendingColumn>;

struct PendingTabSpec {
    QString partnerFieldLabel;   // "供货商名称："; "": the list has no partner field
    QString partnerLabel;        // "供货商：" above the lines; "": no partner shown there
    bool partnerPanel = true;    // the partner field opens the filter panel; false: a plain field
    QString keyFieldName = QStringLiteral("tchkKey");       // the number-or-note field
    // The caption and hint of that field; a kind searched by number alone says so.
    QString keyLabel = QStringLiteral("请输入单据相关信息进行查询：");
    QString keyHint = QStringLiteral("输入单据号或备注进行查询");
    QString searchButtonName = QStringLiteral("btnSearch2");
    PartnerFilterTexts filter;
    QStringList explanation;     // the lines under "说明："
    QString rightColumn;         // "cggl"
    // Rights on rightColumn; 0: everyone.
    int auditRight = 2;          // 审核数据 and the audit of the selected document
    int addRight = 16;           // 新增商品
    int deleteRight = 17;        // 删除单据, 删除商品
    // The question before the audit of the selected document.
    QString auditOneQuestion = kAuditOneQuestion;
    QString printTemplate;       // "cgjhdsh.fr3"
    QString printDataset;        // "cgjhaaa"
    // "连续打印" (PrintInRow in the buttons): how one listed document prints.
    std::optional<DocumentPreview> printInRow;
    QString changeDateCaption;   // "修改"
    QString giftCaption;         // "添加赠品": a line command adding gifts; "": none
    // The change dialog's partner box: shown column and condition; "" for the kind's partner
    // prefix's name column and its partners not forbidden ("ghs_name", "where coalesce(ghs_forbid,0)=0").
    QString partnerNameColumn;
    QString partnerWhere;
    // The change dialog of the kind; nullptr: TF_ModiDateJh. Shown modally, kept by its owner.
    std::function<TF_ModiDateJh*()> dateDialog;
    // The command buttons (ChangeDate captioned changeDateCaption) and the list's popup, in order.
    QList<PendingCommand> buttons{PendingCommand::View,  PendingCommand::Delete, PendingCommand::ChangeDate,
                                  PendingCommand::Audit, PendingCommand::Print,  PendingCommand::Export,
                                  PendingCommand::Exit};
    // The list's and the line grid's columns; empty where the kind adds its own.
    PendingColumns listColumns;
    PendingColumns lineColumns;
    QList<PendingMenuItem> listPopup{{PendingCommand::AuditOne, QStringLiteral("单据审核(&W)")},
                                     {PendingCommand::View, QStringLiteral("查看单据(&X)")},
                                     {PendingCommand::Delete, QStringLiteral("删除单据(&Y)")},
                                     {PendingCommand::Export, QStringLiteral("导出Excel表(&E)")},
                                     {PendingCommand::Print, QStringLiteral("打印(&Z)")}};
};

// The partner texts of an entry window's pending list, from the partner's noun: "供货商" gives
// "供货商名称：" and "供货商：", and the filter panel's "全部供货商", "当前供货商", "查询全部供货商",
// "查询当前列表中的供货商" and "供货商名称".
void setPartnerNoun(PendingTabSpec& s, const QString& noun);

// A pending list on which only the audit has a right of its own (`auditRight` on `rightColumn`):
// its partner box a plain field, its buttons 查看单据, 删除单据, 退出, 打印 (the list printed under
// the kind's report prefix: "bmly" gives bmlydsh.fr3), 审核数据, 导出 and the date change captioned
// `changeDateCaption`.
PendingTabSpec auditOnlyPendingSpec(const QString& rightColumn, int auditRight, const QString& reportPrefix,
                                    const QString& changeDateCaption);

// The leading columns of an entry window's pending lines: number, goods, the price and the
// quantity typed in the grid, the amount; `prefix` names the line's own ("jh_": jh_dj, jh_sl,
// jh_zje).
PendingColumns entryLineColumns(const QString& prefix);

class PendingTab : public QWidget {
    Q_OBJECT
public:
    PendingTab(DocWindow& window, PendingTabSpec spec, PendingService& service, DocumentService& entry);
    ~PendingTab() override;

    DocWindow& window() const { return window_; }
    PendingService& service() const { return service_; }

    // Entering the tab: panel hidden, search fields emptied, rights applied, the query.
    void cxPageChange();
    // The tab's keys, looked up before the window's while the tab is shown: F2 the query, F5 the
    // panel's row (and never the entry's save), Esc the panel, Enter, the arrows into the panel,
    // the context-menu key.
    void bindKeys(ui::KeyMap& keys);

    // The search.
    void btnSearch2Click();
    // Reopens the list and positions it on `number` (or its first row).
    void reopenList(const QString& number = {});
    // The lines of the selected document and their commands.
    void setShspList();
    void btnAddClick();
    void btnTab2ModiClick();
    void btnDeleClick();
    void btnZpAdd2Click();
    // Audit and cancel.
    void btn_CheckClick();
    void btnRCheckClick();
    // Delete and change of date.
    void btn_DeleClick();
    void btn_DateClick();
    // The other commands.
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_LxdyClick();
    void btn_ExportClick();

    bool hasRows() const;
    QString currentNumber() const;
    // The header row id the list shows under `number` (the selected row first); -1 when the
    // list shows none. Every command carries it (posting::ListedDocument), so it acts on the
    // document it was opened for or on none.
    qint64 listedId(const QString& number) const;
    QString currentField(const QString& field) const;
    qint64 currentLineId() const;
    bool hasLines() const;

    QLineEdit* tchkKey = nullptr;
    QLineEdit* tGhsName = nullptr;
    QToolButton* btnSearchGhs = nullptr;
    QPushButton* btnSearch2 = nullptr;
    QPushButton* btn_ChaKan = nullptr;
    QPushButton* btn_Dele = nullptr;
    QPushButton* btn_Exit = nullptr;
    QPushButton* btn_Prin = nullptr;
    QPushButton* btn_Lxdy = nullptr;
    QPushButton* btn_Check = nullptr;
    QPushButton* btn_Export = nullptr;
    QPushButton* btn_Date = nullptr;
    QLabel* ghsname = nullptr;
    grid::DBGrid* cxGrid2View = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnTab2Modi = nullptr;
    QPushButton* btnDele = nullptr;
    QPushButton* btnZpAdd2 = nullptr;  // where the kind has gifts
    grid::DBGrid* cxGrid3View = nullptr;
    PartnerFilterPanel* RzPanel_Ghs2 = nullptr;
    QMenu* listPopup = nullptr;
    // The list popup's items the kind has; nullptr for the others.
    QAction* popCheck = nullptr;
    QAction* popView = nullptr;
    QAction* popDelete = nullptr;
    QAction* popExport = nullptr;
    QAction* popPrint = nullptr;
    QMenu* linesPopup = nullptr;
    QAction* popLineAdd = nullptr;
    QAction* popLineModi = nullptr;
    QAction* popLineDel = nullptr;
    QAction* popLineGift = nullptr;

    db::Query* Q_Shdj = nullptr;
    db::Query* Q_Shsp = nullptr;

protected:
    // Builds the tab; the kind's constructor calls it once.
    void build();
    // By default the columns the tab declares (listColumns, lineColumns).
    virtual void addListColumns(grid::DBGrid* g);
    virtual void addLineColumns(grid::DBGrid* g);
    // Column visibility and formats (price rights, settings).
    virtual void applyColumnRules() {}
    // The formats of the declared columns; money shown when `moneyShown`.
    void applyColumnFormats(bool moneyShown);
    // The audit of one listed document (`checkDj`); Done when it was audited now.
    virtual cmd::Outcome checkDj(const QString& number);
    // 审核数据 over the listed (number, date) rows, in list order: by default the hook and checkDj
    // for each, a refusal shown per document. auditedRowId gives each row's header id as listed.
    virtual void auditRows(const QList<std::pair<QString, QString>>& rows);
    // 单据审核(&W): by default the question and checkDj without the hook.
    virtual void auditSelected();
    // The kind's picker into the pending document, its line editor on a line.
    virtual void openPicker(const QString& number) = 0;
    virtual void openLineEditor(const QString& number, qint64 lineId, const QString& goods) = 0;
    // An in-grid price or quantity of a line, written inside changeLines.
    virtual cmd::Outcome changeCell(qint64 lineId, const QString& field, const QString& value) = 0;
    // 查看单据 of the selected document.
    virtual void preview(const QString& number) = 0;
    // 修改 of the selected document: the change dialog (TF_ModiDateJh or the kind's) with the hooks
    // below; returns the number the document has afterwards, "" when nothing changed (a refusal is
    // shown here).
    QString changeSelected(const QString& number);
    // The selected document in the change dialog: by default its number, date, note and its
    // partner among the kind's partners.
    virtual void putInChangeDialog(TF_ModiDateJh& dlg, const QString& number, const QString& date);
    // The kind's own values of the change dialog, set after the document's (a sale's amounts).
    virtual void fillChangeDialog(TF_ModiDateJh& dlg) { (void)dlg; }
    // The change the dialog confirmed, in one transaction: by default date, partner and note
    // (changeDocument); `changed` receives the number the document has afterwards.
    virtual cmd::Outcome applyChange(const DocumentChange& change, TF_ModiDateJh& dlg, QString* changed);
    // The gift line command: whether the kind's gift picker is there yet, and the picker itself.
    virtual bool giftPickerReady() const { return false; }
    virtual void openGiftPicker(const QString& number) { (void)number; }
    // The header's date column value of the selected row.
    QString currentDate() const;
    // During 审核数据: the header id listed under `number`, -1 for none.
    qint64 auditedRowId(const QString& number) const;

    // Shows a refusal; a document audited elsewhere also refreshes the list.
    void showOutcome(const cmd::Outcome& o);

private:
    void applyRights();
    void setLineButtons();
    void afterLineChange(qint64 focusId);
    // Lines added to the selected pending document through `open` (a picker) while the pending
    // key is the caller, when `button` is enabled and the document is still pending.
    void addThrough(QPushButton* button, const std::function<void(const QString&)>& open);
    void popupAt(grid::DBGrid* g, QMenu* m, const QPoint& global);
    void runCommand(PendingCommand c);

    DocWindow& window_;
    PendingTabSpec spec_;
    PendingService& service_;
    DocumentService& entry_;
    bool canDelete_ = false;
    bool canAdd_ = false;
    bool auditAllowed_ = false;
    QString shownNumber_;
    QHash<QString, qint64> listedIds_;
};

}  // namespace jxc::docframe
