#pragma once
// First-in first-out cost layers. Inbound postings turn their movements into layers (jxc_rklist)
// with a remaining quantity; outbound postings consume the oldest layers of the goods item and
// record each take (jxc_cklist), so that a cancel can give the quantities back. Stock and the
// moving average are not touched here. The routines run inside the caller's transaction (or in
// their own when called alone, adding no savepoint inside a command); the postings call them only while
// the FIFO costing setting is on.
//
// Quantities are in base units. A line's cost price is per line unit, so a sale's cost per line
// unit is its cost divided by the line quantity, and a layer's unit cost is per base unit.

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

namespace jxc::posting {

struct DocTypeInfo;

// The consumption of a whole outbound document `number` dated `date`, its lines in id order, as
// its kind's FIFO role says: the oldest layers (a sale's lines then get their FIFO cost, as
// fifoAllocate gives one line), the named receipt's layers first (a purchase return line with a
// source), the production layers first; a customer return's lines without a source are costed
// by setSalesReturnCost. The open layers of the document's goods are read once; the earlier
// consumption of the document is deleted first. Other kinds take nothing. The audit has set the
// lines' id2 to their ids.
void fifoTakeDocument(db::Connection& c, const DocTypeInfo& t, const QString& number, const QString& date);

// Consumes the oldest open layers of `goods` (any date) for one outbound line of document
// `number`, kind "xs", "ct", "ly" or "st", `qty` base units. A quantity of 0 or less takes nothing.
// For kind "xs" the sales line (id2 `lineId2` of the document) gets its FIFO cost: what the layers
// do not cover is costed at the line's entered cost price; ls_zcb becomes the cost and ls_cbj the
// cost per line unit (0 for a line of quantity 0).
void fifoAllocate(db::Connection& c, const QString& number, const QString& goods, const QString& date, qint64 lineId2,
                  const QString& kind, double qty);
// The layers of receipt `receipt` first, then the oldest of any source; kind "ct".
void fifoAllocateFromReceipt(db::Connection& c, const QString& number, const QString& goods, const QString& date, qint64 lineId2,
                             const QString& receipt, double qty);
// Production layers first, then the oldest of any source, both under `kind` ("st").
void fifoAllocateFromProduction(db::Connection& c, const QString& number, const QString& goods, const QString& date,
                                qint64 lineId2, const QString& kind, double qty);

// Prices every line of `goods` in customer return `number`: the cost per base unit of the audited
// purchase line of the goods entered last among those dated on or before `date`, else the first
// dated after it, else the goods' average cost, else 0; th_cbj is that cost per line unit and
// th_zcb the base quantity times it.
void setSalesReturnCost(db::Connection& c, const QString& number, const QString& goods, const QString& date);

// Gives the consumption of document `number` back to its layers (never above a layer's own
// quantity) and deletes the consumption rows.
void fifoUndo(db::Connection& c, const QString& number);

// Layer writes; each first deletes the document's layers.
// One layer per stock-ledger row of the document: purchase receipts ("cj", keyed by the row's
// id2), production receipts ("sc", keyed by the row's own id) and requisition returns ("lt",
// quantity and amount turned positive, keyed by the row's id2).
void writeLedgerLayers(db::Connection& c, const QString& number, const QString& kind, const QString& date);
// One layer per customer-return line at the line's cost.
void writeSalesReturnLayers(db::Connection& c, const QString& number, const QString& date);

// The outbound documents that took from the layers of `receipt`, in the order of their first take;
// at most `limit` numbers in `numbers`, and how many there are in all.
struct LayerTakers {
    QStringList numbers;
    int total = 0;
};
LayerTakers fifoTakers(db::Connection& c, const QString& receipt, int limit);

void deleteLayers(db::Connection& c, const QString& number);
void deleteConsumption(db::Connection& c, const QString& number);

}  // namespace jxc::posting
