#include "platform/grid/gridfilter.h"

namespace jxc::grid {

bool operator==(const FilterCondition& a, const FilterCondition& b)
{
    return a.field.compare(b.field, Qt::CaseInsensitive) == 0 && a.op == b.op && a.value == b.value;
}

bool Filter::operator==(const Filter& o) const { return anyOf_ == o.anyOf_ && conds_ == o.conds_; }

Filter Filter::containsAny(const QStringList& fields, const QString& key)
{
    Filter f(true);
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

}  // namespace

bool Filter::matchesRow(const db::Query& q, int row, bool raw) const
{
    if (conds_.empty()) return true;
    for (const FilterCondition& c : conds_) {
        const int col = q.fieldIndex(c.field);
        const bool hit = col >= 0 && conditionHolds(c, raw ? db::Query::render(q.rawValue(row, col), false) : q.text(row, col));
        if (anyOf_ && hit) return true;
        if (!anyOf_ && !hit) return false;
    }
    return !anyOf_;
}

db::Query::Predicate Filter::predicate() const
{
    if (conds_.empty()) return {};
    Filter copy = *this;
    return [copy](const db::Query& q, int rawRow) { return copy.matches(q, rawRow); };
}

QString Filter::text() const
{
    QStringList parts;
    for (const FilterCondition& c : conds_) {
        QString v = c.value;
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
