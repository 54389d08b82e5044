#pragma once
// The statements of the ledger report windows (in/out statistics, receiving and shipping
// statements, and the windows built alike): which ledger rows a window lists for a period, a
// counterparty, a goods key and a goods class, in which order. Every value is bound; the order
// comes from a fixed list of columns, never from typed text.

#include "platform/db/connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace jxc::reports {

// How the goods class narrows the rows: not at all, the class itself only, or the class with its
// subclasses (codes that begin with its code).
enum class ClassFilter { None, Equal, Prefix };

// The movements a window lists and how it reads them.
struct LedgerReportQuery {
    QStringList partnerFlags;  // gl_flag of partner movements: {"cj"}, {"cj","ct"}
    QStringList deptFlags;     // gl_flag of department movements: {"sc"}, {"sc","st"}
    QStringList keyColumns;    // the ledger columns the goods key is looked for in
    ClassFilter classFilter = ClassFilter::None;
    // Joins the goods and their class (the class column and the class filter): rows whose goods
    // item or class no longer exists drop out.
    bool withClass = false;
    // The ledger columns read (the grid's, its data filter's and the list print's).
    QStringList columns;
    // Computed columns read beside them ("<expression> as <name>" over the ledger as a).
    QString extraSelect;
    QString defaultOrder;  // "a.id desc"
    // The grid fields a sort may order by, qualified where the joined tables share the name.
    QStringList sortColumns;
};

// What the query bar holds.
struct LedgerReportInput {
    QDate from;
    QDate to;
    // The chosen counterparty: a partner's code, "d" + a department's code, or empty (all).
    QString counterparty;
    QString key;        // as typed (trimmed and made safe here)
    QString classCode;  // gc_sn of the chosen class; empty: no class filter
    // " order by ..." from DBGrid::orderByClause over sortColumns; empty: the default order.
    QString orderBy;
};

struct LedgerReportSql {
    QString sql;
    db::Params params;
};

// The statement as it runs best on `c`'s engine and the spread of its ledger's dates (which it may
// read); every engine lists the same rows in the same order.
LedgerReportSql ledgerReportSql(db::Connection& c, const LedgerReportQuery& q, const LedgerReportInput& in);

}  // namespace jxc::reports
