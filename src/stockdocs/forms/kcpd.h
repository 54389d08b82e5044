#pragma once
// TF_Kcpd "库存盘点": the stock take on the document frame, without a partner. Lines come from the
// picker (counted = book = the listed stock), the count editor and the import of counted
// quantities; the bottom shows the book and counted sums of the number's lines. Three tabs:
// entry, "待审核盘点单" (the audit refused while business is dated after a stock take's day, the
// date change under the save's guards) and "库存盘点查询" (单据表, 明细表) with the cancel of one
// stock take and "取消盘点之后的全部单据". Keys act on the entry tab only.

#include "docframe/forms/docwindow.h"
#include "stockdocs/stocktakequery.h"
#include "stockdocs/stocktakeservice.h"

class QLabel;

namespace jxc::report {
class Report;
}

namespace jxc {

class TF_Kcpd : public docframe::DocWindow {
    Q_OBJECT
public:
    TF_Kcpd();

    bool FormKeyDown(QKeyEvent* e) override;

    // "取消盘点之后的全部单据".
    void btnUnChkAllClick();

    // The print of the stock take on screen (mode "1") and of a saved one (mode "2").
    bool setPrinPara(report::Report& report, const QString& number, const QString& mode);
    void previewSaved(const QString& number);

    stockdocs::StockTakeService& stockTakes() { return stockTakes_; }
    stockdocs::StockTakePendingService& pendingService() { return pending_; }

    QLabel* tkcsl = nullptr;  // 库存数量
    QLabel* tpdsl = nullptr;  // 盘点数量

protected:
    void addGridColumns() override;
    void addBottomFields(QHBoxLayout* row) override;
    void resetEntry() override;
    void applyColumnRules() override;
    void bottomTotals() override;
    void openPicker() override;
    void openLineEditor() override;
    void openImport() override;
    void printEntry(bool preview) override;

private:
    mutable stockdocs::StockTakeService stockTakes_;
    stockdocs::StockTakePendingService pending_;
    stockdocs::StockTakeQuery query_;
};

// The picker and the count editor as the stock take opens them. `intoPending`: the lines go to
// the saved pending stock take `number`.
void runKcpdAdd(TF_Kcpd& window, const QString& number, bool intoPending);
void runKcpdSele(TF_Kcpd& window, const QString& mode, const QString& goods, qint64 rowId, const QString& number);

}  // namespace jxc
