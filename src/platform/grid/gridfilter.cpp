/*
 * Holds conditions on fields and tests query rows against them, either directly or through a
 * predicate handed to a query. Both ways end in matchesRow, which takes each field's text from
 * cellText and compares it in conditionHolds. The same conditions can also be written out as
 * readable text.
 */
#include "platform/grid/gridfilter.h"

namespace jxc::grid {

// Field names are compared without case but values with it, so "ab" and "AB" count as different
// conditions though they match the same rows.
bool operator==(const FilterCondition& a, const FilterCondition& b)
{
    return a.field.compare(b.field, Qt::CaseInsensitive) == 0 && a.op == b.op && a.value == b.value;
}

bool Filter::operator==(const Filter& o) const { return anyOf_ == o.anyOf_ && conds_ == o.conds_; }

Filter Filter::containsAny(const QStringList& fields, const QString& key)
{
    Filter f(true);
    // The filter stays without conditions and therefore passes all rows.
    if (key.isEmpty()) return f;
    for (const QString& field : fields) f.add(field, FilterOp::Contains, key);
    return f;
}

Filter& Filter::add(const QString& field, FilterOp op, const QString& value)
{
    conds_.push_back({field, op, value});
    return *this;
}

namespace {

bool conditionHolds(const FilterCondition& c, const QString& text)
{
    switch (c.op) {
    case FilterOp::Contains:
        return text.contains(c.value, Qt::CaseInsensitive);
    case FilterOp::Equals:
        return text.compare(c.value, Qt::CaseInsensitive) == 0;
    case FilterOp::StartsWith:
        return text.startsWith(c.value, Qt::CaseInsensitive);
    }
    return false;
}

// A yes/no cell reads "True"/"False" in a grid; a data set that does not know the column as yes/no
// (a print query's computed or joined columns) holds the stored -1/0. A condition on such a word
// takes the number for its truth, so the print selects the rows the grid showed.
QString cellText(const db::Query& q, int row, int col, bool raw, const QString& wanted)
{
    if (!raw) return q.text(row, col);
    const QVariant v = q.rawValue(row, col);
    const auto type = v.typeId();
    const bool number = type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double;
    // The start of a word is enough: "t" or "fal" asks for the truth value, while "-1" leaves the
    // number as stored.
    const bool yesNoWord = !wanted.isEmpty() && (QStringLiteral("true").startsWith(wanted, Qt::CaseInsensitive) ||
                                                 QStringLiteral("false").startsWith(wanted, Qt::CaseInsensitive));
    return db::Query::render(v, number && yesNoWord);
}

}  // namespace

bool Filter::matchesRow(const db::Query& q, int row, bool raw) const
{
    // Needed for the OR case, where the final return would otherwise reject every row of an empty
    // filter.
    if (conds_.empty()) return true;
    for (const FilterCondition& c : conds_) {
        const int col = q.fieldIndex(c.field);
        // A field the query lacks fails the row under AND, and under OR merely adds no hit.
        const bool hit = col >= 0 && conditionHolds(c, cellText(q, row, col, raw, c.value));
        if (anyOf_ && hit) return true;
        if (!anyOf_ && !hit) return false;
    }
    return !anyOf_;
}

db::Query::Predicate Filter::predicate() const
{
    if (conds_.empty()) return {};
    // The predicate owns a copy, so it outlives this filter and does not follow later changes to
    // it.
    Filter copy = *this;
    return [copy](const db::Query& q, int rawRow) { return copy.matches(q, rawRow); };
}

QString Filter::text() const
{
    QStringList parts;
    for (const FilterCondition& c : conds_) {
        QString v = c.value;
        // Quotes are doubled as in SQL: O'Neil becomes O''Neil. Field and value then go in by one
        // arg call, so a "%1" inside a value is not taken for a place marker.
        v.replace(QLatin1Char('\''), QStringLiteral("''"));
        switch (c.op) {
        case FilterOp::Contains:
            parts << QStringLiteral("(%1 like '%%2%')").arg(c.field, v);
            break;
        case FilterOp::Equals:
            parts << QStringLiteral("(%1 = '%2')").arg(c.field, v);
            break;
        case FilterOp::StartsWith:
            parts << QStringLiteral("(%1 like '%2%')").arg(c.field, v);
            break;
        }
    }
    return parts.join(anyOf_ ? QStringLiteral(" or ") : QStringLiteral(" and "));
}

}  // namespace jxc::grid
