#pragma once
// A sale being entered: goods G (retail 7.5, cost 5, stock 20, barcode 6901), H (retail 12, cost
// 8, stock 50, level prices 11/10/9, barcode 6902, sold by the 箱 of 12 under BOX1 at 100, level
// 2 at 0) and the customer K1 (retail) and K2 (level 2), the sales service, and the lines of a
// document written out as "goods unit qty x price = amount".

#include "support/posting/docfixture.h"

#include "sales/salespending.h"
#include "sales/salesservice.h"

#include <QStringList>

namespace jxc::test {

class SalesTest : public DocTest {
protected:
    void SetUp() override;
    void TearDown() override;
    static QString today() { return QStringLiteral("2024-03-05"); }
    QString proposal() { return service.proposeNumber(today()); }
    // The operator's lines under the number, in entry order: "G 个 2x7.5=15".
    QStringList lines(const QString& no);
    // Every line under the number: "goods:amount".
    QString amounts(const QString& no);
    // A draft line of the operator (or of `op`).
    void draft(const QString& no, const QString& goods, double qty, double price, const QString& gift = {},
               const QString& op = {});
    docframe::SaveInput input(const QString& no, double received, int settlement, const QString& customer = QStringLiteral("K1"));
    cmd::Outcome save(const docframe::SaveInput& in, QList<bool> answers, QString* saved = nullptr, QStringList* asked = nullptr);
    cmd::Outcome scan(QString& no, const QString& code, QList<bool> answers = {}, QStringList* asked = nullptr,
                      const QString& customer = QStringLiteral("K1"));
    // The customer's running balance set to `balance` (negative: a prepayment).
    void setBalance(const QString& customer, double balance);

    sales::SalesService service;
    sales::SalesPendingService pending;
};

}  // namespace jxc::test
