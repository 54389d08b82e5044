#pragma once
// TF_Scrk "生产入库" and its twin TF_Sctk "次品返工": one window class on the document frame with
// the kind's values. A department's finished goods are booked into stock at cost (SC), or
// defective ones taken back out to the department (ST). The department panel is the frame's
// partner panel over the departments; lines come from the picker, the line editor and, for the
// receipt only, the barcode box, the new-goods form and the workbook import. "删除" takes every
// line of the selected goods the operator holds. Three tabs: entry, pending and query. scCaller
// says which of the two is open while it is ("scrk" or "sctk").

#include "docframe/forms/docwindow.h"
#include "stockdocs/productionpending.h"
#include "stockdocs/productionquery.h"
#include "stockdocs/productionservice.h"

class QLabel;

namespace jxc::report {
class Report;
}

namespace jxc {

class TF_Scrk : public docframe::DocWindow {
    Q_OBJECT
public:
    // `rework`: the rework return TF_Sctk.
    explicit TF_Scrk(bool rework = false);

    void FormActivate() override;
    void FormClose() override;

    bool rework() const { return production_.rework(); }
    // "scrk" or "sctk".
    QString callerKey() const;

    // The print of the document on screen.
    bool setPrinPara(report::Report& r, const QString& number);
    // The print of a saved document: the template by its number's prefix.
    bool setPrinPara2(report::Report& r, const QString& number);
    void previewSaved(const QString& number);

    stockdocs::ProductionService& production() { return production_; }
    stockdocs::ProductionPendingService& pendingService() { return pending_; }

    QLabel* lZje = nullptr;
    QLabel* tsfje = nullptr;

protected:
    void addGridColumns() override;
    void addBottomFields(QHBoxLayout* row) override;
    void resetEntry() override;
    void applyColumnRules() override;
    void bottomTotals() override;
    cmd::Outcome scanBarcode(QString& number, const QString& code) override;
    void openPicker() override;
    void openLineEditor() override;
    void openNewGoods() override;
    void openImport() override;
    void printEntry(bool preview) override;

private:
    mutable stockdocs::ProductionService production_;
    stockdocs::ProductionPendingService pending_;
    stockdocs::ProductionQuery query_;
};

// TF_Sctk "次品返工": the rework return, the same window with the rework's values.
class TF_Sctk : public TF_Scrk {
    Q_OBJECT
public:
    TF_Sctk() : TF_Scrk(true) {}
};

// The picker and the line editor as the production windows open them, from the entry tab or
// (intoPending) for the selected pending document.
void runScrkAdd(TF_Scrk& window, const QString& number, bool intoPending);
void runScrkSele(TF_Scrk& window, const QString& mode, const QString& goods, qint64 rowId, const QString& number,
                 const QString& date);

}  // namespace jxc
