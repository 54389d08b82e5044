#pragma once
// A receipt being entered: goods with barcodes, an extra unit and an extra barcode, the receipt
// service, and the rows of a document written out as "goods unit qty x price = amount zsl base".

#include "support/posting/docfixture.h"

#include "purchasing/receiptservice.h"

#include <QStringList>

namespace jxc::test {

class ReceiptTest : public DocTest {
protected:
    void SetUp() override;
    void TearDown() override;
    static QString today() { return QStringLiteral("2024-03-05"); }
    QString proposal() { return service.proposeNumber(today()); }
    // The operator's lines under the number, in entry order.
    QStringList lines(const QString& no);
    // The operator's staged rows, in staging order.
    QStringList stagedRows();
    void draft(const QString& no, const QString& goods, double qty, double price);
    void draftOf(const QString& op, const QString& no, const QString& goods);
    cmd::Outcome save(const QString& no, double paid, int settlement, QList<bool> answers, QString* saved = nullptr,
                      QStringList* asked = nullptr);
    // Saves a pending receipt of 8 x G1 at 12.5 (100), and 2 x `extra` at 5 when given, for the
    // supplier; returns its number.
    QString savePending(double paid, int settlement, const QString& supplier = QStringLiteral("S1"), const QString& extra = {});

    purchasing::ReceiptService service;
};

}  // namespace jxc::test
