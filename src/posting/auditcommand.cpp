#include "posting/auditcommand.h"

#include "core/dbo.h"
#include "core/numbering.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "posting/amountcheck.h"
#include "posting/postdocument.h"
#include "posting/renumber.h"
#include "platform/db/statement.h"
#include "posting/postingsteps.h"
#include "posting/stockcheck.h"

#include <optional>

namespace jxc::posting {

namespace {
thread_local const ListedDocument* innermost = nullptr;
}

ListedDocument::ListedDocument(DocType type, const QString& number, qint64 headerId)
    : type_(type), number_(number), id_(headerId), outer_(innermost)
{
    innermost = this;
}

ListedDocument::~ListedDocument() { innermost = outer_; }

qint64 ListedDocument::expected(DocType type, const QString& number)
{
    for (const ListedDocument* d = innermost; d; d = d->outer_)
        if (d->type_ == type && d->number_ == number) return d->id_;
    return 0;
}

bool ListedDocument::innermostGone(db::Connection& c)
{
    const ListedDocument* d = innermost;
    if (!d) return false;
    const DocTypeInfo& t = docTypeInfo(d->type_);
    bool found = false;
    const QString status = db::scalarText(
        c, QStringLiteral("select %1 from %2 where id=? and gl_djh=?").arg(col(t.h.status), col(t.header)), {d->id_, d->number_},
        &found);
    return !found || status.toInt() != 0;
}

QString listedDocumentGoneText(const QString& number)
{
    return QStringLiteral("单据 %1 已被删除或修改，刚才的操作没有执行！\r\n\r\n（可能已在其他工作站删除、审核或改了日期，"
                          "列表已重新读取，请重新选择单据）")
        .arg(number);
}

QString checkAuditAllowed(const QString& number, const QString& date)
{
    // Asked before the audit's questions; the audit itself checks again inside its transaction.
    if (!storedDateRefusal(date, number).isEmpty()) return QStringLiteral("ok");  // the audit says it
    const QString settled = settledPeriodRefusal(currentDb(), date, number);
    return settled.isEmpty() ? QStringLiteral("ok") : settled;
}

cmd::Outcome auditDocument(db::Connection& c, DocType type, const QString& number, const cmd::Answers& answers,
                           const HeaderEdit& editHeader)
{
    if (!canPost(type)) throw db::DbError(QStringLiteral("单据类型不能由此审核：") + number);
    const DocTypeInfo& t = docTypeInfo(type);
    const CommandContext x = CommandContext::current();
    db::Transaction tx(c);
    const QString deletePending =
        QStringLiteral("delete from %1 where %2=0 and gl_djh=?").arg(col(t.header), col(t.h.status));
    DocHeader h;
    QString missing;
    QString cutoff;  // of the last settlement, "" none
    {
        // The reads that open the audit do not depend on each other: on a server they go out
        // together, each round trip being time for which every other workstation waits for the set.
        db::Statement lines(c, QStringLiteral("select count(*) from %1 where gl_djh=?").arg(col(t.lines)));
        lines.bind(1, number).send();
        std::optional<db::Statement> headers;
        if (const QString sql = headersUnderNumberSql(type); !sql.isEmpty()) {
            headers.emplace(c, sql);
            headers->bind(1, number).send();
        }
        std::optional<db::Statement> header;
        header.emplace(c, headerSql(t, false));
        header->bind(1, number).send();
        std::optional<PartnerCheck> partner;
        partner.emplace(c, t, number);
        // The settled cut-off: nothing below writes what it reads.
        db::Statement settled(c, settledCutoffSql());
        settled.bindAll(settledCutoffParams()).send();

        if (!lines.next() || lines.integer(0) == 0) return cmd::Outcome::nothing(NoLines);
        const qint64 shared = headers && headers->next() ? headers->integer(0) : -1;
        if (renumberDrafts(c, type, number, shared)) {
            // Drafts moved: what was read ahead is of before; read it again.
            header.emplace(c, headerSql(t, false));
            header->bind(1, number);
            partner.emplace(c, t, number);
        }
        h = headerFrom(*header, number);
        if (h.found && !h.audited) missing = partner->missing(h);
        cutoff = settled.next() ? settled.text(0).left(10) : QString();
    }
    if (!h.found) return cmd::Outcome::nothing(NotFound);
    // A list older than the document: the row it showed is gone or holds another number now.
    if (const qint64 listed = ListedDocument::expected(type, number); listed != 0 && listed != h.id)
        return cmd::Outcome::refused(listedDocumentGoneText(number));
    if (h.audited) {
        c.exec(deletePending, {number});
        tx.commit();
        return cmd::Outcome::nothing(AlreadyAudited);
    }
    // Reports select on the stored text: a document dated so that none of them would find it is
    // refused before its own writes (drafts renumbered above go back with the rollback).
    if (const QString date = storedDateRefusal(h.date, number); !date.isEmpty()) return cmd::Outcome::refused(date);
    if (const QString settled = settledPeriodRefusal(cutoff, h.date, number); !settled.isEmpty())
        return cmd::Outcome::refused(settled);
    if (!missing.isEmpty()) return cmd::Outcome::refused(missing);

    const QString overrun = sourceOverrun(c, type, number);
    if (!overrun.isEmpty()) return cmd::Outcome::refused(overrun);

    if (t.auditTestsStock) {
        const QString shortage = checkNegativeStock(c, type, number, x.negativeStock);
        if (!shortage.isEmpty()) {
            if (!x.negativeStock) return cmd::Outcome::refused(shortage);
            if (auto q = answers.ask(shortage)) return *q;
        }
    }

    QString set = QStringLiteral("%1=1,%2=?,%3=?").arg(col(t.h.status), col(t.h.checker), col(t.h.checkDate));
    // A receipt settled by the amount paid keeps the difference as its discount.
    if (t.discount.applies && t.side == Side::Supplier)
        set += QStringLiteral(",%1=case when %2=0 then coalesce(%3,0)-coalesce(%4,0) else %1 end")
                   .arg(col(t.h.discount), col(t.h.settlement), col(t.h.payable), col(t.h.paid));
    sendWrite(c, QStringLiteral("update %1 set %2 where id=?").arg(col(t.header), set), {x.operatorName, x.today, h.id});
    if (editHeader) {
        editHeader();
        h = readHeader(c, t, number, h.id);
    }
    sendWrite(c, deletePending, {number});

    // After the audit dialogs' edits: what is posted must be figures the books hold, in lines that
    // all have a conversion factor. One pass over the lines answers both; it goes out with the
    // writes before it and is read before the posting (a stock take, which has no factors, once
    // the posting has had its answers). A figure out of range refuses the audit and the whole
    // transaction is rolled back.
    UnholdableCheck held(c, type, number, t.direction != StockDirection::Count);
    held.send();
    held.requireFactors();
    postDocument(c, x, type, h);
    if (const QString unholdable = held.refusal(QStringLiteral("审核")); !unholdable.isEmpty())
        return cmd::Outcome::refused(unholdable);
    tx.commit();
    return cmd::Outcome::done();
}

}  // namespace jxc::posting
