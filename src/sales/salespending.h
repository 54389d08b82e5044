#pragma once
// The saved sales that wait for their audit (XS, status 0), widget-free: the frame's pending
// service with the sale's values (customers, its logs, the received amount kept while it
// defaults to zero under cs_xsje), its in-grid line change, and the change of a pending sale's
// date, customer, note, received amount and settlement, after which the discount line follows the
// settlement so that header, lines and discount never disagree.

#include "docframe/pendingservice.h"
#include "sales/salesservice.h"

namespace jxc::sales {

const docframe::PendingKind& salesPendingKind();

// What the sales change dialog hands back besides date, customer and note.
struct SaleChange : docframe::DocumentChange {
    double received = 0;  // as typed
    int settlement = 0;   // 0 "按实付款结算", 1 "余款记入应收帐"
};

class SalesPendingService : public docframe::PendingService {
public:
    SalesPendingService();

    // The lines with the name shown with the barcode note and the gift mark.
    QString linesSql() const override;

    // A typed price or quantity of a pending sale's line ("spxssh"), while the sale is pending;
    // its header amounts follow. A rate message of changeLine comes back in the Done outcome.
    cmd::Outcome changeCell(const QString& number, qint64 lineId, LineCell cell, const QString& value);

    // Date, customer, note, received amount and settlement, in one transaction while the sale is
    // pending: a new date gives a new number (a note-only change keeps it); the stored date loses
    // its time of day. Then the discount: settled by the payment with received and receivable
    // apart, the difference goes onto the discount line (or over the lines, by cs_xsjgts); in every
    // other case a discount line goes. Then the header's amounts from the lines, the received
    // amount of a sale booked to the receivable staying as typed.
    cmd::Outcome changeSale(const SaleChange& change, QString* newNumber = nullptr);
};

}  // namespace jxc::sales
