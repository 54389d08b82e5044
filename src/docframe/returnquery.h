#pragma once
// ReturnQuerySource: the statements of a return window's query tab (the purchase return, the
// customer return): audited returns (their stored, negative amounts), per-goods totals of their
// lines, the returns' stock-ledger rows with positive quantities and amounts, a return's own lines
// under a document and a goods item's return rows. The one search text matches the number, the
// partner's name or its short code. Each kind gives its tables and texts.

#include "docframe/queryviews.h"

namespace jxc::docframe {

struct ReturnQueryTables {
    QString header;         // "jxc_thd"
    QString lines;          // "jxc_thsp"
    QString dateColumn;     // "th_thrq"
    QString partnerTable;   // "jxc_ghsxx"
    QString partnerPrefix;  // "ghs": ghs_sn, ghs_name, ghs_jm
    QString kindText;       // "采购退货": the document view's type column
    QString ledgerFlag;     // "ct"
    // The ledger rows' partner name: from the partner table, or as the row keeps it (ghs_name).
    bool ledgerNameFromPartner = true;
    // Goods columns shown beside a return's own lines after the name, spec, colour and maker.
    QString detailGoodsColumns;
};

class ReturnQuerySource : public QuerySource {
public:
    explicit ReturnQuerySource(ReturnQueryTables tables) : t_(std::move(tables)) {}
    QuerySql list(QueryView view, const QueryFilter& f) const override;
    QuerySql documentDetail(const QString& number) const override;
    QuerySql goodsDetail(const QString& goods, const QueryFilter& f) const override;

private:
    QuerySql documents(const QueryFilter& f) const;
    QuerySql goodsTotals(const QueryFilter& f) const;
    QuerySql returnRows(const QueryFilter& f, const QString& goods) const;
    QStringList searchColumns() const;
    ReturnQueryTables t_;
};

}  // namespace jxc::docframe
