#pragma once
// The print data of the goods documents: the lines a document template prints (the print query
// Q_GoodsPrin is opened with them) and the report variables of a saved document's header.

#include "platform/db/connection.h"
#include "posting/doctypes.h"

#include <QString>

#include <utility>
#include <vector>

namespace jxc::posting {

// The SQL of a document's print lines and its bound values.
struct PrintData {
    QString sql;
    db::Params params;
    bool isEmpty() const { return sql.isEmpty(); }
};

// The print lines of document `number` of type `code` (CJ, CT, XS, XT, PD, SC, ST, LY, LT): its
// lines joined with their goods (and class), in the order the settings ask. A sales (purchase
// receipt) print with cs_cs005 (cs_cs006) = N pads the lines with blank rows to a multiple of N
// through the operator's scratch rows of jxc_tempspxf. Writes the print entry of the operation
// log. An unknown code gives empty print data (and a log entry with an empty note). The scratch
// rows and the log entry are written in one transaction.
PrintData preparePrintData(db::Connection& c, const QString& number, const QString& code);
// preparePrintData on the data module's connection, then opens its print query Q_GoodsPrin with
// it (closed when the print data is empty).
void openPrintData(const QString& number, const QString& code);

// The report variables of a saved document: values, set as they are (never as expressions).
struct PrintVariables {
    bool clearFirst = false;  // the report's variables are cleared before these are set
    std::vector<std::pair<QString, QString>> values;
    QString value(const QString& name) const;  // "" when not set
};

// The variables of document `number` for the key "cgjh", "cgth", "spxs", "xsth", "scrk", "bmly"
// or "kcpd": the company values and the header's values; any other key gives none.
PrintVariables printVariables(db::Connection& c, const QString& number, const QString& key);

// A partner's print values by its code: a supplier's ghsName, ghsLxr, ghsTele and ghsAddress, a
// customer's khName, khLxr, khTele, khAddress and, `withNote`, khNote; empty texts for a code no
// partner has.
std::vector<std::pair<QString, QString>> partnerPrintValues(db::Connection& c, Side side, const QString& code,
                                                            bool withNote = false);

}  // namespace jxc::posting
