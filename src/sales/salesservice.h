#pragma once
// The sale being entered (XS, jxc_lsxsd/jxc_lsxssp), widget-free: the document frame's draft
// service with the sale's own commands: the barcode scan at the customer's price, the in-grid
// change of a line's price, quantity or discount rate, the save with its prepayment question,
// header and balancing of a sale settled by the payment, and the audit with its prepayment
// question and discount. Each command is one transaction on the current account set; a refusal
// or a No writes nothing.

#include "docframe/cellchange.h"
#include "docframe/documentservice.h"
#include "docframe/goodslookup.h"

#include <QString>

namespace jxc::sales {

const docframe::DocKind& salesKind();

inline const QString kStockShortText = QStringLiteral("库存数量小于销售数量，不能出库！");
inline const QString kStockShortQuestion = QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?");
inline const QString kNoLinesForPaymentText = QStringLiteral("单据中没有业务发生，不能收款！");
using docframe::kBarcodeNotFound;

// "商品的最低折扣为：“0.8”，…已恢复到无折扣状态！" for the lowest rate setting as written.
QString minimumRateText(const QString& minimum);
// The lowest rate setting (cs_zdzk) as the floor of a typed rate, below which the rate is 1 again
// with minimumRateText.
docframe::RateFloor lowestRate();
// The question of a customer whose prepayment does not cover the unpaid part; `prepay` as shown.
QString prepaymentQuestion(const QString& prepay);
// The question when the customer's prepayment (minus its running balance) is below `unpaid`
// and the prepayment warning (cs_cs001) is on; "" otherwise.
QString prepaymentShortfall(const QString& customer, double unpaid);

// The price level column of a customer type ("1003" -> "g_sj3"); "" for retail ("1000") and any
// type that names no level 1 to 5.
QString levelColumn(const QString& customerType);

// Which cell of a line an in-grid edit changes.
using LineCell = docframe::GoodsCell;
// The cell of a grid field ("ls_dj", "ls_sl", "ls_dzl"); false for any other field.
bool lineCellOf(const QString& field, LineCell* cell);

// A typed price, quantity or rate of a sales line (the entry's or a pending sale's; the caller
// gives the transaction of a pending one): a price empty, negative or not a number counts as 0;
// a quantity or rate empty, not above 0 or not a number as 1; a rate below the lowest rate
// (cs_zdzk) becomes 1 and the Done outcome carries minimumRateText. The amount and, with a
// quantity, the base quantity and the cost follow; the discounted price ls_zhje stays.
cmd::Outcome changeLine(qint64 lineId, LineCell cell, const QString& value);

// The audit of one sale (the save's audit on save, the pending tab's audit): the stock question
// or refusal, then the prepayment question of a sale booked to the receivable, then the engine's
// audit, which stores the received difference as the discount of a sale settled by the payment.
cmd::Outcome auditSale(const QString& number, const cmd::Answers& answers = {});

class SalesService : public docframe::DocumentService {
public:
    SalesService();

    // The entry grid's query: the name shown with the barcode note and the gift mark.
    QString draftSql() const override;

    // Enter in the barcode box for the customer `customer`: the goods by code or barcode (the
    // smallest code first; with extra units also by an extra unit's barcode or an extra barcode);
    // the customer's price, or an extra unit's own price or level price; the cost at `date`;
    // the stock tested against one base unit before anything is written (a refusal, or the
    // question with negative stock allowed); with cs_barcode the operator's line of that goods
    // and barcode raised by one. `number` may be redrawn.
    cmd::Outcome scan(QString& number, const QString& date, const QString& customer, const QString& code,
                      const cmd::Answers& answers = {});

protected:
    void headerExtras(const docframe::SaveInput&, QStringList& columns, QVariantList& values) const override;
    QString questionBeforeSave(const docframe::SaveInput& in, const docframe::EntrySettings& s) const override;
    cmd::Outcome auditSaved(const QString& number, const cmd::Answers& answers) override;
};

}  // namespace jxc::sales
