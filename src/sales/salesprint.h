#pragma once
// The report variables of a sale printed from the entry tab before it is saved: its header is not
// in the database yet, so the window's fields give the values (the saved sale's come from the
// posting engine's print variables). Widget-free.

#include "platform/db/connection.h"

#include <QList>
#include <QString>

#include <utility>

namespace jxc::sales {

// What the entry tab shows.
struct EntryPrint {
    QString number;
    QString customer;      // curKhSn
    QString customerName;  // the customer box, trimmed
    QString date;          // as printed: with the time of day where sales carry it
    QString note;          // as typed, untrimmed
    QString number2;       // 原始单号, trimmed
    QString operatorName;
    QString qtyFormat;     // the quantity pattern, so that the sale prints alike before and after saving
    double payable = 0;
    double received = 0;
    int settlement = 0;    // 0 settled by the payment, 1 the rest to the receivable
};

// The variables after the company values, as name and value: the customer's contact, the dates,
// the amounts in figures and capitals, and ljqkje, the customer's balance once this sale is
// booked (today's balance, plus the unpaid rest when it goes to the receivable; the difference
// of a sale settled by the payment is a discount, not a debt).
QList<std::pair<QString, QString>> entryPrintVariables(db::Connection& c, const EntryPrint& e);

}  // namespace jxc::sales
