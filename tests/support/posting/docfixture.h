#pragma once
// Documents written the way the document windows write them: lines first (under the number and
// the operator), then the pending header. Audits and cancels are run through the engine's
// commands with the command runner, answering every question with Yes.

#include "support/posting/postingfixture.h"

#include "platform/app/command.h"
#include "posting/auditcommand.h"
#include "posting/cancelaudit.h"

#include <QString>

#include <vector>

namespace jxc::test {

struct DocLine {
    QString goods;
    double qty;           // in the line's unit
    double price;         // per line unit
    double factor = 1;    // base units per line unit
    double cost = 0;      // sales: cost price per line unit as entered
    QString gift = {};    // sales: gift mark
    QString source = {};  // returns: the document the line returns against
    qint64 sourceLine = 0;  // requisition returns: the requisition line returned (its id)
};

// The answerer that says Yes to everything.
cmd::Answerer yesToAll();

// Audits or cancels the document of `number` (its kind by its prefix) with `answer` answering
// the questions; the connection is the current account set.
cmd::Outcome auditWith(const QString& number, const cmd::Answerer& answer);
cmd::Outcome cancelWith(const QString& number, const cmd::Answerer& answer);

class DocTest : public PostingTest {
protected:
    void SetUp() override;

    void addSupplier(const QString& code);
    void addCustomer(const QString& code, const QString& address = QStringLiteral("东街1号"));

    // Payable = the lines' total; paid < 0 means paid in full. Method 1: the rest to the balance.
    void writeReceipt(const QString& no, const QString& date, const std::vector<DocLine>& lines, double paid = -1,
                      int method = 1, const QString& supplier = QStringLiteral("S1"));
    void writePurchaseReturn(const QString& no, const QString& date, const std::vector<DocLine>& lines,
                             const QString& supplier = QStringLiteral("S1"));
    void writeSale(const QString& no, const QString& date, const std::vector<DocLine>& lines, double received = -1,
                   int method = 1, const QString& customer = QStringLiteral("K1"));
    void writeSalesReturn(const QString& no, const QString& date, const std::vector<DocLine>& lines,
                          const QString& customer = QStringLiteral("K1"));

    // The internal kinds, with a factory department ("100001" 默认部门) and the factory project.
    // A requisition return's lines name the requisition and its line (DocLine::source, sourceLine).
    void writeRequisition(const QString& no, const QString& date, const std::vector<DocLine>& lines,
                          const QString& department = QStringLiteral("100001"),
                          const QString& project = QStringLiteral("默认项目"));
    void writeRequisitionReturn(const QString& no, const QString& date, const std::vector<DocLine>& lines,
                                const QString& department = QStringLiteral("100001"),
                                const QString& project = QStringLiteral("默认项目"));
    void writeProductionReceipt(const QString& no, const QString& date, const std::vector<DocLine>& lines,
                                const QString& department = QStringLiteral("100001"));
    void writeReworkReturn(const QString& no, const QString& date, const std::vector<DocLine>& lines,
                           const QString& department = QStringLiteral("100001"));
    // A stock take: DocLine::qty is the counted quantity, DocLine::price the book stock captured
    // with the line (both in base units).
    void writeStockTake(const QString& no, const QString& date, const std::vector<DocLine>& lines);
    // The id of the n-th line (from 0, in id order) of a document in a line table.
    qint64 lineId(const QString& lineTable, const QString& no, int n = 0);

    // Audits, answering a stock question with Yes.
    cmd::Outcome audit(const QString& no) { return auditWith(no, yesToAll()); }
    // Cancels, answering every question with Yes.
    cmd::Outcome cancel(const QString& no) { return cancelWith(no, yesToAll()); }

    double stock(const QString& goods);
    double average(const QString& goods);
    QString status(const QString& headerTable, const QString& statusColumn, const QString& no);
    // Every row of the tables the postings write, as text: a before/after comparison.
    QString snapshot();
};

}  // namespace jxc::test
