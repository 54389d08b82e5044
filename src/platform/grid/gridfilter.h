#pragma once
// The filter of a grid: conditions on fields joined by AND (the filter row) or OR (the search
// boxes of the lists: a key in any of several columns). Texts are compared without regard to case,
// on the text a field shows. The same filter can be put on another data set, so that a print shows
// the rows the operator filtered.

#include "platform/db/query.h"

#include <QString>

#include <vector>

namespace jxc::grid {

enum class FilterOp {
    Contains,    // like '%v%'
    Equals,      // = 'v'
    StartsWith,  // like 'v%'
};

struct FilterCondition {
    QString field;
    FilterOp op = FilterOp::Contains;
    QString value;
};

class Filter {
public:
    Filter() = default;
    explicit Filter(bool anyOf) : anyOf_(anyOf) {}

    // A filter that keeps rows in which any of the fields contains the key (an empty key: none).
    static Filter containsAny(const QStringList& fields, const QString& key);

    Filter& add(const QString& field, FilterOp op, const QString& value);
    bool anyOf() const { return anyOf_; }
    void setAnyOf(bool any) { anyOf_ = any; }
    const std::vector<FilterCondition>& conditions() const { return conds_; }
    bool isEmpty() const { return conds_.empty(); }
    void clear() { conds_.clear(); }

    // Whether a row of the query passes (a field the query lacks never matches): a raw row, or
    // one of the rows the query's own filter shows.
    bool matches(const db::Query& q, int rawRow) const { return matchesRow(q, rawRow, true); }
    bool matchesRow(const db::Query& q, int row, bool raw) const;
    // A predicate for db::Query::setFilter; empty when the filter is empty.
    db::Query::Predicate predicate() const;
    // Readable text: (g_name like '%螺丝%') or (g_jm like '%LS%').
    QString text() const;

    bool operator==(const Filter& o) const;

private:
    bool anyOf_ = false;
    std::vector<FilterCondition> conds_;
};

bool operator==(const FilterCondition& a, const FilterCondition& b);

}  // namespace jxc::grid
