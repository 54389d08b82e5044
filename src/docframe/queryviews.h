#pragma once
// The query tab's data, widget-free: the period and partner filter every view shares, and the
// statements of a kind's three views (its audited documents, its per-goods totals, its ledger
// lines) with their details. The query tab of the frame opens what a kind's QuerySource returns;
// all values are bound.

#include "platform/db/connection.h"
#include "platform/db/likepattern.h"
#include "platform/db/query.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace jxc::docframe {

enum class QueryView { Documents = 0, GoodsTotals = 1, Lines = 2 };

struct QueryFilter {
    QString from;     // "2024-03-01"
    QString to;       // "2024-03-15 23:59:59"
    QString partner;  // sanitised; "" matches every partner
    QString key;      // the key box where the tab has one, sanitised; "" matches everything

    // The filter of a period and the partner box as typed; `anyPartner` are the box's texts that
    // stand for no filter ("全部供货商", "当前供货商").
    static QueryFilter make(const QDate& from, const QDate& to, const QString& partnerText,
                            const QStringList& anyPartner);
    // "%partner%" for a " like ? escape '\'": a typed _ or % matches only itself.
    QString partnerPattern() const { return db::likeContains(partner); }
    QString keyPattern() const { return db::likeContains(key); }
};

struct QuerySql {
    QString sql;
    db::Params params;
};

// " and (c1 like ? escape '\' or c2 like ? ...)" with `pattern` bound to each of `columns`; nothing
// without columns.
void matchAny(QuerySql& q, const QStringList& columns, const QString& pattern);
// The partner box's text in any of `columns`; nothing when none was typed.
void matchPartner(QuerySql& q, const QueryFilter& f, const QStringList& columns);
// The statement of a period: `head` ends with the period's two markers, which take the filter's
// bounds after head's own values; the partner box is matched in `partnerColumns`, then `tail`
// follows (grouping, order).
QuerySql periodQuery(QuerySql head, const QueryFilter& f, const QStringList& partnerColumns, const QString& tail);

class QuerySource {
public:
    virtual ~QuerySource() = default;
    // The list of a view for the filter.
    virtual QuerySql list(QueryView view, const QueryFilter& f) const = 0;
    // The stock-ledger rows of one document (the document view's detail).
    virtual QuerySql documentDetail(const QString& number) const = 0;
    // The ledger rows of one goods item in the period (the per-goods view's detail).
    virtual QuerySql goodsDetail(const QString& goods, const QueryFilter& f) const = 0;
    // The same within one group of the per-goods list (the department a row totals): the kinds
    // whose list groups by more than the goods narrow the detail to the row's group.
    virtual QuerySql goodsDetailInGroup(const QString& goods, const QString& /*group*/, const QueryFilter& f) const
    {
        return goodsDetail(goods, f);
    }
    // The list of a view to read on demand instead of whole: its keys in order with the columns
    // every row is needed for at once (the footers' sums), the other columns a screenful at a
    // time. For long lists of wide rows; nothing (the default): the view is read whole.
    virtual std::optional<db::Query::OnDemand> listOnDemand(QueryView, const QueryFilter&) const { return std::nullopt; }
};

}  // namespace jxc::docframe
