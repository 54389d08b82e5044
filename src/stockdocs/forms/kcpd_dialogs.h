#pragma once
// The stock take's dialogs, each created by TF_Kcpd for one use and freed:
// - TF_Kcpd_Add "盘点商品添加": the goods picker on the internal pickers' frame. Every enabled
//   goods item with its stock; several rows staged at once with counted = book = the listed
//   stock, one row through the count editor; a goods item staged already or on the stock take is
//   refused (once per command); no limit on the rows, no new goods, no edits in place.
// - TF_Kcpd_Sele "盘点商品设置": the count of one goods item, by dlgFlag for an entry line
//   ("kcpd"), a new or a staged row of the picker ("kcpd_add", "kcpd_modi") or a pending stock
//   take's line ("kcpd_modi2"). 0 is a count; below 0 is refused.
// - TF_Kcpd_Import "盘点数据导入": counted quantities from a workbook onto the entry's stock take.

#include "platform/ui/form.h"
#include "stockdocs/forms/internalimport.h"
#include "stockdocs/forms/internalpicker.h"
#include "stockdocs/forms/stock_sele.h"
#include "stockdocs/stocktakeimport.h"

class QLabel;
class QPushButton;

namespace jxc::grid {
class CurrencyEdit;
}
namespace jxc::stockdocs {
class StockTakeService;
}

namespace jxc {

class TF_Kcpd;

class TF_Kcpd_Add : public InternalGoodsPicker {
    Q_OBJECT
public:
    TF_Kcpd_Add(TF_Kcpd& window, stockdocs::StockTakeService& service, const QString& number, const QString& date,
                bool intoPending);
    void FormActivate() override;

protected:
    QString goodsSql(bool byPartner, bool byClass, const QString& order) const override;
    cmd::Outcome stageBatch(const QStringList& goods, double qty) override;
    void openEditorAdd(const QString& goods) override;
    void openEditorModi(qint64 stagedId, const QString& goods) override;

private:
    TF_Kcpd& window_;
    stockdocs::StockTakeService& stockTakes_;
};

// The goods facts (gsn … gbz, lColor) and the buttons come from the internal documents' editor frame.
class TF_Kcpd_Sele : public StockLineEditor {
    Q_OBJECT
public:
    // `rowId`: the line or staged row edited; `number`: the stock take's.
    TF_Kcpd_Sele(stockdocs::StockTakeService& service, qint64 rowId, QString number);
    QString className() const override { return QStringLiteral("TF_Kcpd_Sele"); }

    void FormActivate() override;
    void btnOKClick() override;

    grid::CurrencyEdit* tsl = nullptr;

private:
    stockdocs::StockTakeService& service_;
    qint64 rowId_;
    QString number_;
    double stock_ = 0;
};

class TF_Kcpd_Import : public InternalLineImportForm<stockdocs::StockTakeLineImport> {
    Q_OBJECT
public:
    explicit TF_Kcpd_Import(TF_Kcpd* window);
    QString className() const override { return QStringLiteral("TF_Kcpd_Import"); }
};

}  // namespace jxc
