/*
 * Maintains the label queue jxc_tm and turns it, or the goods catalogue, into rows for printing.
 * addLabel, changeLabelCount and deleteLabel write the queue inside a transaction and report
 * refusals, questions and results as a cmd::Outcome. openLabelRows reads the queue back and
 * expands each count into that many in-memory rows, leaving the table unchanged. Both priceTagsSql
 * overloads run nothing: they return SQL text with its parameters, appended in the order of the
 * question marks.
 */
#include "masterdata/goodslabels.h"

#include "core/dbo.h"
#include "core/numbering.h"
#include "core/textsafe.h"
#include "platform/db/likepattern.h"

#include <optional>

namespace jxc::masterdata {

namespace {

// The first question mark is the company, returned as a column of each row, so company has to be
// the first parameter in both builders. The inner join leaves out goods whose class row does not
// exist.
const QString kPriceTagSelect = QStringLiteral(
    "select a.*,b.gc_name,cast(? as varchar(200)) as company from jxc_goods a,jxc_goodsclass b "
    "where a.gc_sn=b.gc_sn");

}  // namespace

QString labelQueueSql()
{
    return QStringLiteral("select a.*,b.g_name,b.g_sptm,b.g_sj from jxc_tm a,jxc_goods b where a.g_sn=b.g_sn order by a.id");
}

QString labelPickerSql()
{
    return QStringLiteral("select g_sn,g_name,g_jm,g_sptm,g_sj from jxc_goods where g_sn<>'00000000' and g_jy=0 "
                          "and g_sptm<>'' order by g_sn");
}

cmd::Outcome addLabel(const QString& typedCode, int count, const cmd::Answers& answers)
{
    const QString trimmed = typedCode.trimmed();
    if (trimmed.isEmpty()) return cmd::Outcome::refused(kLabelCodeRequired);
    // Check, lookup and writes all use this one sanitised key, so they cannot disagree about which
    // goods are meant.
    const QString code = safeSqlText(trimmed);

    // Refusals first, then the question, then the same reading again inside the transaction.
    auto check = [&]() -> std::optional<cmd::Outcome> {
        db::Query q(&currentDb(), {});
        q.open(QStringLiteral("select g_sptm from jxc_goods where g_sn=?"), {code});
        if (q.isEmpty()) return cmd::Outcome::refused(kLabelGoodsUnknown);
        // A barcode of blanks counts as none, as in openLabelRows, which would skip the row when
        // printing.
        if (q.field(QStringLiteral("g_sptm")).asString().trimmed().isEmpty()) return cmd::Outcome::refused(kLabelNoBarcode);
        if (count < 1) return cmd::Outcome::refused(kLabelCountPositive);
        return std::nullopt;
    };
    const auto queued = [&] { return rowExists(QStringLiteral("jxc_tm"), QStringLiteral("g_sn"), code); };
    if (auto stop = check()) return *stop;
    // Asked before the transaction starts, so an open question returns to the window with nothing
    // written.
    if (queued()) {
        if (auto q = answers.ask(kLabelAccumulateQuestion)) return *q;
    }

    db::Transaction tx(currentDb());
    if (auto stop = check()) return *stop;
    if (queued()) {
        // Queued by another operator after the check: ask before adding to it.
        if (auto q = answers.ask(kLabelAccumulateQuestion)) return *q;
        // The sum is made in the database on the current count, not on one read earlier; a null
        // count is taken as 0. Adding 5 to 3 gives 8, to null gives 5.
        execSql(QStringLiteral("update jxc_tm set tm_sl=coalesce(tm_sl,0)+? where g_sn=?"), {count, code});
    } else {
        execSql(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values (?,?)"), {code, count});
    }
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome changeLabelCount(qint64 queueId, int count)
{
    if (count < 0) return cmd::Outcome::refused(kLabelCountNotNegative);
    db::Transaction tx(currentDb());
    const int n = execSql(QStringLiteral("update jxc_tm set tm_sl=? where id=?"), {count, queueId});
    tx.commit();
    // No row matched means the id has left the queue, which is reported as nothing() and not as a
    // refusal.
    return n > 0 ? cmd::Outcome::done() : cmd::Outcome::nothing();
}

cmd::Outcome deleteLabel(const QString& goodsSn, const cmd::Answers& answers)
{
    if (auto q = answers.ask(kLabelDeleteQuestion)) return *q;
    db::Transaction tx(currentDb());
    const int n = execSql(QStringLiteral("delete from jxc_tm where g_sn=?"), {goodsSn});
    tx.commit();
    return n > 0 ? cmd::Outcome::done() : cmd::Outcome::nothing();
}

int openLabelRows(db::Query& q)
{
    // The order is that of the values pushed below: positions 0 and 1 are computed, and from
    // position 2 on each name is also the field read from src, so it must appear in the select.
    static const QStringList columns{QStringLiteral("id"),      QStringLiteral("tm_code"),  QStringLiteral("g_sn"),
                                     QStringLiteral("g_name"),  QStringLiteral("dw_name"),  QStringLiteral("gg_name"),
                                     QStringLiteral("color_name"), QStringLiteral("g_sj")};
    db::Query src(&currentDb(), {});
    src.open(QStringLiteral("select a.tm_sl,b.g_sptm,b.g_sn,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sj "
                            "from jxc_tm a,jxc_goods b where a.g_sn=b.g_sn and a.tm_sl>0 order by a.id"));
    std::vector<std::vector<QVariant>> rows;
    for (src.first(); !src.eof(); src.next()) {
        const QString barcode = src.field(QStringLiteral("g_sptm")).asString().trimmed();
        if (barcode.isEmpty()) continue;
        const int n = src.field(QStringLiteral("tm_sl")).asInteger();
        for (int i = 0; i < n; ++i) {
            // The id runs on across goods: counts 2 and 3 give ids 1, 2 and then 3, 4, 5.
            std::vector<QVariant> row{qint64(rows.size() + 1), barcode};
            for (int c = 2; c < columns.size(); ++c) row.push_back(src.field(columns[c]).value());
            rows.push_back(std::move(row));
        }
    }
    // Counted before the move, which leaves the size of rows unspecified.
    const int labels = int(rows.size());
    q.setRows(columns, std::move(rows));
    return labels;
}

BoundSql priceTagsSql(const QString& searchText, const QString& classSn, bool showDisabled, const QString& company)
{
    BoundSql b{kPriceTagSelect + QStringLiteral(" and a.g_sn<>?"), {company, kBuiltinGoodsSn}};
    const QString text = searchText.trimmed();
    if (!text.isEmpty()) {
        const QString pattern = db::likeContains(text);
        b.sql += QStringLiteral(" and (a.g_name like ? escape '\\' or a.g_sn like ? escape '\\' or a.g_jm like ? escape '\\' "
                                "or a.gg_name like ? escape '\\')");
        // One pattern for each of the four like tests, since the markers are positional.
        b.params << pattern << pattern << pattern << pattern;
    } else if (!classSn.isEmpty()) {
        // The class narrows the list only without a search text; a search covers all classes.
        b.sql += QStringLiteral(" and a.gc_sn=?");
        b.params << classSn;
    }
    if (!showDisabled) b.sql += QStringLiteral(" and a.g_jy=0");
    b.sql += QStringLiteral(" order by a.g_sn");
    return b;
}

BoundSql priceTagsSql(const QList<qint64>& ids, const QString& company)
{
    BoundSql b{kPriceTagSelect, {company}};
    if (ids.isEmpty()) {
        // An empty "in ()" is not valid in standard SQL; a false condition keeps the query's
        // columns and yields no row.
        b.sql += QStringLiteral(" and 1=0");
        return b;
    }
    QStringList marks;
    for (const qint64 id : ids) {
        marks << QStringLiteral("?");
        b.params << id;
    }
    // Three ids give "in (?,?,?)" with the ids bound after the company. The rows come in id order,
    // whatever the order of the selection.
    b.sql += QStringLiteral(" and a.id in (%1) order by a.id").arg(marks.join(QLatin1Char(',')));
    return b;
}

}  // namespace jxc::masterdata
