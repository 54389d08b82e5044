#include "stockdocs/stocktakecancel.h"

#include "core/handover.h"
#include "platform/db/dberror.h"
#include "platform/db/statement.h"
#include "posting/cancelaudit.h"
#include "posting/doctypes.h"

#include <map>

namespace jxc::stockdocs {

namespace {

// The kinds the command cancels; a number of any other prefix is counted and left alone.
bool cancellable(const QString& number, posting::DocType& type)
{
    static const QStringList kPrefixes{QStringLiteral("CJ"), QStringLiteral("CT"), QStringLiteral("XS"), QStringLiteral("XT"),
                                       QStringLiteral("SC"), QStringLiteral("ST"), QStringLiteral("LY"), QStringLiteral("LT")};
    return kPrefixes.contains(number.left(2).toUpper()) && posting::docTypeOf(number, type);
}

QString documentQuestion(const QString& number, const QString& question)
{
    return QStringLiteral("单据：%1\r\n\r\n%2").arg(number, question);
}

// dlgFlag2 is "kcpd" while the cancels run and empty afterwards, also when one throws: a flag
// left behind would make every later cancel skip its confirmation.
struct QuietCancels {
    QuietCancels() { dlgFlag2 = QStringLiteral("kcpd"); }
    ~QuietCancels() { dlgFlag2.clear(); }
    QuietCancels(const QuietCancels&) = delete;
    QuietCancels& operator=(const QuietCancels&) = delete;
};

}  // namespace

LastStockTake lastAuditedStockTake(db::Connection& c)
{
    db::Statement st(c, QStringLiteral("select gl_djh,pd_rq from jxc_kcpd where pd_status=1 order by pd_rq desc,id desc limit 1"));
    if (!st.next()) return {};
    return {st.text(0), st.text(1)};
}

QString cancelAfterStockTakeQuestion(const LastStockTake& last)
{
    return QStringLiteral("您的操作将取消审核最后一笔库存盘点单：\r\n\r\n单号：%1，开单日期：%2，\r\n\r\n之后的所有其他业务单据，确认吗？")
        .arg(last.number, last.date);
}

QString BulkCancelResult::summary() const
{
    return QStringLiteral("取消审核完成，共%1个单据，\r\n\r\n取消审核 %2 个单据。").arg(total).arg(cancelled);
}

cmd::Outcome cancelAfterLastStockTake(db::Connection& c, const BulkCancelAnswers& answers, BulkCancelResult* result)
{
    QuietCancels quiet;
    db::Transaction tx(c);
    const LastStockTake last = lastAuditedStockTake(c);
    if (last.number.isEmpty()) return cmd::Outcome::nothing();

    // A ledger row of the stock take's day with a time of day counts as after it.
    QStringList numbers;
    {
        db::Statement st(c, QStringLiteral("select distinct gl_djh from jxc_goodslist where gl_flag<>'pd' and gl_flag<>'qc' "
                                           "and gl_kdrq>? order by gl_djh"));
        st.bind(1, last.date);
        while (st.next()) numbers << st.text(0);
    }
    BulkCancelResult r;
    r.total = static_cast<int>(numbers.size());

    QStringList open;
    for (const QString& n : numbers) {
        posting::DocType t;
        if (cancellable(n, t)) open << n;
    }
    std::map<QString, QString> refusals;   // by number: the last refusal
    std::map<QString, QString> questions;  // by number: the last unanswered question
    for (bool progress = true; progress && !open.isEmpty();) {
        progress = false;
        QStringList still;
        for (const QString& n : open) {
            posting::DocType t;
            cancellable(n, t);
            cmd::Outcome o = posting::cancelAudit(c, t, n, {}, posting::CancelMode::Quiet);
            if (o.status == cmd::Status::Question) {
                const QString asked = documentQuestion(n, o.message);
                if (answers.no.contains(asked)) continue;  // stays audited
                if (answers.yes.accepted(asked)) {
                    cmd::Answers inner;
                    inner.accept(o.message);
                    o = posting::cancelAudit(c, t, n, inner, posting::CancelMode::Quiet);
                } else {
                    questions[n] = asked;
                    refusals.erase(n);
                    still << n;
                    continue;
                }
            }
            if (o.isDone()) {
                ++r.cancelled;
                progress = true;
                refusals.erase(n);
                questions.erase(n);
            } else if (o.status == cmd::Status::Refused) {
                refusals[n] = o.message;
                questions.erase(n);
                still << n;
            }
            // Nothing: not audited (any more); nothing to take back.
        }
        open = still;
    }
    // Questions are asked only for what no pass could cancel without them.
    for (const QString& n : open) {
        const auto q = questions.find(n);
        if (q != questions.end()) return cmd::Outcome::question(q->second);
    }
    for (const QString& n : open) {
        const auto f = refusals.find(n);
        if (f != refusals.end()) r.refusals << f->second;
    }
    tx.commit();
    if (result) *result = r;
    return cmd::Outcome::done(r.summary());
}

cmd::Outcome runCancelAfterLastStockTake(db::Connection& c, const cmd::Answerer& ask, BulkCancelResult* result)
{
    BulkCancelAnswers answers;
    for (;;) {
        cmd::Outcome o = cancelAfterLastStockTake(c, answers, result);
        if (o.status != cmd::Status::Question) return o;
        if (answers.yes.accepted(o.message) || answers.no.contains(o.message))
            throw db::DbError(QStringLiteral("重复的问题：") + o.message);
        if (ask(o.message))
            answers.yes.accept(o.message);
        else
            answers.no << o.message;
    }
}

}  // namespace jxc::stockdocs
