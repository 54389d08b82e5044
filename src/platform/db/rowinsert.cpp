#include "platform/db/rowinsert.h"

#include "platform/db/dberror.h"
#include "platform/db/statement.h"

#include <algorithm>
#include <exception>

namespace jxc::db {

RowInsert::RowInsert(Connection& c, const QString& table, const QStringList& columns)
    : c_(c), table_(table), columns_(columns), unwinding_(std::uncaught_exceptions())
{
    if (columns_.isEmpty()) throw DbError(QStringLiteral("插入表 %1 时没有指定字段").arg(table_));
    slice_ = std::max(1, kMaxValues / static_cast<int>(columns_.size()));
}

RowInsert::~RowInsert() noexcept(false)
{
    // Left by an exception: the caller's transaction rolls back, nothing more to write.
    if (rows_ > 0 && std::uncaught_exceptions() == unwinding_) send();
}

QString RowInsert::sql(int rows) const
{
    const QString row = QLatin1Char('(') + QStringList(columns_.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    return QStringLiteral("insert into %1 (%2) values %3")
        .arg(table_, columns_.join(QLatin1Char(',')), QStringList(rows, row).join(QLatin1Char(',')));
}

void RowInsert::add(const Params& row)
{
    if (row.size() != columns_.size())
        throw DbError(QStringLiteral("插入表 %1 的一行有 %2 个值，应为 %3 个").arg(table_).arg(row.size()).arg(columns_.size()));
    pending_ += row;
    if (++rows_ < slice_) return;
    // Full slices share one prepared statement; the server sends them in a batch.
    if (!full_) full_ = std::make_unique<Statement>(c_, sql(slice_));
    full_->bindAll(pending_);
    full_->runAgain();
    pending_.clear();
    rows_ = 0;
}

void RowInsert::send()
{
    // The rest goes in pieces of 2^k rows, largest first: a few statements, and only a few
    // statement texts for the connection to prepare and keep however many rows were added.
    const int width = static_cast<int>(columns_.size());
    int from = 0;
    for (int piece = 1 << 30; rows_ > 0; piece >>= 1) {
        if (piece > rows_) continue;
        Statement st(c_, sql(piece));
        st.bindAll(pending_.mid(from * width, piece * width));
        st.runAgain();
        from += piece;
        rows_ -= piece;
    }
    pending_.clear();
}

}  // namespace jxc::db
