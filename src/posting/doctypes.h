#pragma once
// The goods document kinds, declared once: per kind its tables and columns, how it moves stock
// and FIFO layers, which stock tests its audit and cancel make, its discount line, its print data
// and the texts of its logs, questions and refusals. The audit, the cancel, the draft renumbering,
// the stock test, the discount steps, the print data and the header read all derive from these
// rows; no other file of the engine names a document table. The document windows add only their
// window's own values.
//
// Columns are given without a table alias; "" means the kind has no such column.

#include <QString>

#include <vector>

namespace jxc::posting {

enum class DocType { CJ, CT, SC, ST, XS, XT, LY, LT, PD };

// Whose ledger a document's partner is on: the supplier's and the customer's partner-ledger rows
// (jxc_ysyfk, k_type "ghs"/"kh"); a department is named on the stock-ledger rows only.
enum class Side { None, Supplier, Customer, Department };

// The stock effect of a line: In adds its base quantity, Out takes it, Count sets the difference
// between the counted and the booked quantity.
enum class StockDirection { In, Out, Count };

// What the audit does with FIFO layers (and the cancel undoes): writes one layer per ledger row
// (Layers), one per line at the line's cost (LineLayers), consumes the oldest (Consume), the
// source receipt's first (ConsumeReceiptFirst), production layers first (ConsumeProductionFirst),
// or nothing (None).
enum class FifoRole { None, Layers, LineLayers, Consume, ConsumeReceiptFirst, ConsumeProductionFirst };

// What a line's id2 names once the document is audited: the line itself (Own: FIFO layers and
// takes are keyed by it), or the line of another document it returns against, which the audit
// bounds and raises by the line's quantity (SourceLine: requisition returns).
enum class LineKey { Own, SourceLine };

// The average cost a cancel leaves on the goods row: unchanged (StockOnly), the row's amount
// taken back out of the value while stock remains (BackOutAverage), and with no stock left the
// row's price (BackOutAverageOrPrice).
enum class GoodsReversal { StockOnly, BackOutAverage, BackOutAverageOrPrice };

struct HeaderColumns {
    const char* number;      // "gl_djh"
    const char* date;
    const char* partner;     // the partner or department code
    const char* status;      // 0 pending, 1 audited
    const char* checker;
    const char* checkDate;
    const char* note;
    const char* maker;       // the operator who saved it
    const char* payable;
    const char* paid;
    const char* discount;
    const char* settlement;  // "0": settled by the amount paid
    const char* number2;     // the partner's own number
    const char* profit;
    const char* project = "";  // the project name the stock-ledger rows carry as xm_name
};

struct LineColumns {
    const char* goods;       // "g_sn"
    const char* qty;         // in the line's unit
    const char* totalQty;    // in base units
    const char* factor;      // base units per line unit
    const char* price;       // per line unit
    const char* amount;
    const char* costPrice;   // cost per line unit (sales and customer returns)
    const char* cost;        // the line's cost
    const char* remaining;   // the quantity the ledger row keeps as gl_sysl
    const char* source;      // the document a return line returns against
    const char* owner;       // the operator who entered the line
    const char* booked;      // a stock take's booked quantity (the counted one is totalQty)
    const char* returned;    // on a requisition line: the quantity returned against it so far
    const char* copied;      // line columns the stock-ledger row keeps under the same name
    // On a requisition's own lines: what was returned against each line and what was written off.
    // The audit counts the first afresh from the audited returns and clears the second.
    const char* returnedHere = "";
    const char* writtenOff = "";
};

// How a document settled by the amount paid books the difference: on the discount goods'
// line, or spread over the lines with a quantity (gift lines excluded where the kind has them).
struct DiscountRule {
    bool applies;
    const char* giftColumn;  // lines whose mark here is not empty take no share
    // The columns of the discount line besides number, amount and operator, with their values.
    const char* lineColumns;
    const char* lineValues;
};

struct PrintRule {
    const char* key;          // the print variables' key ("cgjh" ...)
    const char* extra;        // the columns after "a.*"
    bool withClass;           // joined with the goods class
    bool skipEmptyGoods;      // a.g_sn<>''
    const char* order;        // fixed order, or "" for the order of the print-order setting
    const char* log;
    int pagedBy;              // the setting that pads the print to whole pages (0: none, 5, 6)
    bool clearsVariables;     // the report's variables are cleared before these are set
};

struct DocTypeInfo {
    DocType type;
    const char* code;         // "CJ" ...; the number's prefix and the stock test's type
    const char* flag;         // the stock-ledger movement "cj" ...
    const char* name;         // "采购进货单"; the partner-ledger row's text
    const char* header;
    const char* lines;
    HeaderColumns h;
    LineColumns l;
    Side side;
    StockDirection direction;
    int ledgerSign;           // the stock-ledger row's quantity and amount: +line or -line
    bool averaging;           // its ledger movement re-averages the cost (cj ct sc st pd)
    GoodsReversal reversal;   // what the cancel sets on the goods row besides the stock
    FifoRole fifo;
    bool auditTestsStock;     // the audit asks or refuses when stock runs short
    bool cancelTestsStock;    // the cancel does (it takes stock back out)
    bool cancelWalksDiscountLine;  // the cancel reverses the discount goods' row too
    bool renumbersDrafts;     // drafts sharing its number are separated before the audit
    int purchaseCounter;      // what an audit adds to g_cgpl (0: not touched)
    int salesCounter;         // what an audit adds to g_xspl
    DiscountRule discount;
    PrintRule print;
    // Texts.
    const char* auditLog;     // %1 number, %2 count of goods rows
    const char* cancelQuestion;  // %1 number
    const char* stockQuestion;  // the end of the stock message with negative stock allowed
    const char* stockRefusal;   // and without
    const char* rightColumn;  // the cancel right
    int cancelRight;
    const char* noCancelRight;
    const char* cancelLog;    // followed by the number
    LineKey lineKey = LineKey::Own;
};

const DocTypeInfo& docTypeInfo(DocType t);
const std::vector<DocTypeInfo>& docTypes();
// The type of a document number by its two-letter prefix; false for other prefixes.
bool docTypeOf(const QString& number, DocType& t);
// The kind whose print key is `key` ("cgjh" ...); nullptr for other keys.
const DocTypeInfo* docTypeByPrintKey(const QString& key);
// The kind by its code ("CJ" ...); nullptr for other codes.
const DocTypeInfo* docTypeByCode(const QString& code);

// "ghs", "kh" or "" (the partner ledger's k_type).
QString sideCode(Side s);

inline QString col(const char* name) { return QString::fromLatin1(name); }
inline QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The pseudo goods that carries document discounts and round-offs.
inline QString discountGoods() { return QStringLiteral("00000000"); }

}  // namespace jxc::posting
