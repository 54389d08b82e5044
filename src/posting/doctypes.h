#pragma once
// The goods document types and what the audit and the cancel need to know of each: tables,
// columns, rights, texts. One table, so that every type is posted and reversed by the same steps.

#include <QString>

namespace jxc::posting {

enum class DocType { CJ, CT, SC, ST, XS, XT, LY, LT, PD };

struct DocTypeInfo {
    DocType type;
    const char* code;         // "CJ" ... ; also the stock-test type
    const char* header;       // header table
    const char* lines;        // line table
    const char* status;       // status column of the header
    const char* checker;
    const char* checkDate;
    const char* date;         // document date column of the header
    const char* partner;      // partner column of the header ("" when the type has no partner ledger)
    const char* side;         // "ghs", "kh" or ""
    const char* rightColumn;  // cancel right
    int rightPosition;
    const char* noRight;      // refusal when the operator lacks the cancel right
    const char* cancelLog;    // log text before the number
};

const DocTypeInfo& docTypeInfo(DocType t);
// The type of a document number by its two-letter prefix; false for other prefixes.
bool docTypeOf(const QString& number, DocType& t);

inline QString col(const char* name) { return QString::fromLatin1(name); }

// The pseudo goods that carries document discounts and round-offs.
inline QString discountGoods() { return QStringLiteral("00000000"); }

}  // namespace jxc::posting
