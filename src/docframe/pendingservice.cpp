/*
 * Lists the documents whose header status is 0 and changes them under a guard. Each command opens
 * a transaction, asks refusalFor whether the header may still be changed, writes, and commits
 * last, so an early return leaves the tables as they were. Line changes go on to
 * updateHeaderAmounts, which derives the header's sums from the lines again. pendingHeaderWhere
 * and pendingKeys form a pair that restricts header writes to the same row the guard looked at.
 * The free functions supply document numbers and the values stored by a confirmed audit.
 */
#include "docframe/pendingservice.h"

#include "core/dbo.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "platform/db/likepattern.h"
#include "posting/auditcommand.h"
#include "posting/rounding.h"

namespace jxc::docframe {

// With ownTotals set and totalDecimals 2, 12.346 becomes 12.35; otherwise the amount goes through
// keep8 only.
double checkedPaid(double paid)
{
    const EntrySettings s = EntrySettings::current();
    return s.ownTotals ? posting::roundTo(paid, s.totalDecimals) : posting::keep8(paid);
}

// The cut comes last, so the limit holds for the sanitised text that is stored.
QString checkedNote(const QString& note) { return safeNameText(note.trimmed()).left(200); }

// Prepares the SQL and the checked values now and returns a closure that runs them later.
// Everything is captured by value, so the closure does not depend on the dialog's data staying
// alive.
posting::HeaderEdit returnCheckEdit(posting::DocType type, const ReturnCheck& in)
{
    const posting::DocTypeInfo& t = posting::docTypeInfo(type);
    const QString header = posting::col(t.header);
    // Looks for status 1 because the header is already marked audited when the edit runs. If
    // several audited headers share the number, the one with the highest id is taken.
    const QString find = QStringLiteral("select id from %1 where gl_djh=? and %2=1 order by id desc limit 1").arg(header, posting::col(t.h.status));
    const QString store = QStringLiteral("update %1 set %2=?,%3=? where id=?").arg(header, posting::col(t.h.paid), posting::col(t.h.note));
    const double paid = checkedPaid(in.paid);
    const QString note = checkedNote(in.note);
    const QString number = in.number;
    return [find, store, number, paid, note] {
        const qint64 id = getSqlValue(find, {number}).toLongLong();
        // The operator's positive amount is stored negated: 100 typed becomes -100.
        currentDb().exec(store, {posting::keep8(-paid), note, id});
    };
}

using posting::col;

// Lines can hold a number that no header has yet, so both tables are asked. Both results share
// prefix, date and length, so comparing them as text picks the higher serial: CJ24030510008 wins
// over CJ24030510003.
QString nextFreeNumber(const DocKind& kind, const QString& date)
{
    const QString byHeaders = getDocNo(kind.header(), QStringLiteral("gl_djh"), kind.prefix(), date);
    const QString byLines = getDocNo(kind.lines(), QStringLiteral("gl_djh"), kind.prefix(), date);
    return std::max(byHeaders, byLines);
}

QString numberAfter(const QString& number)
{
    // Characters 9 to 13 are the daily serial ("CJ24030510001").
    bool ok = false;
    const int serial = number.mid(8, 5).toInt(&ok);
    // A text of another length, or without a numeric serial, comes back unchanged, so a caller
    // cannot assume the result differs from its argument.
    if (!ok || number.size() != 13) return number;
    return number.left(8) + QString::number(serial + 1);
}

// Stores the addresses of doc and of the setting, not copies, so both must outlive the PendingKind
// and any service built from it. deleteLog has to be set before lastLineLog, which is built from
// it.
PendingKind entryPendingKind(const DocKind& doc, const QString& partnerTable, const QString& partnerPrefix,
                             const QString& partnerNoun, const QString& documentName, const QString* paidKeptSetting)
{
    PendingKind k;
    k.doc = &doc;
    k.partnerTable = partnerTable;
    k.partnerPrefix = partnerPrefix;
    k.allPartnersTexts = {QStringLiteral("全部") + partnerNoun, QStringLiteral("当前") + partnerNoun};
    k.deleteLog = QStringLiteral("删除") + documentName + QStringLiteral("：");
    k.lastLineLog = QStringLiteral("因删除单据的所有商品而") + k.deleteLog;
    k.paidKeptSetting = paidKeptSetting;
    return k;
}

PendingService::PendingService(const PendingKind& kind) : kind_(kind) {}

PendingService::~PendingService() = default;

// The unpaid rest is payable less paid less discount, with null read as 0: 100, 60 and 5 give 35.
// An empty column name means the kind lacks that column, and its term is left out. The join drops
// headers whose partner code has no row in the partner table.
QString PendingService::listSql() const
{
    const posting::HeaderColumns& h = doc().type->h;
    const QString& p = kind_.partnerPrefix;
    QString unpaid;
    if (*h.payable) {
        unpaid = QStringLiteral(",coalesce(a.%1,0)-coalesce(a.%2,0)%3 as wfje")
                     .arg(col(h.payable), col(h.paid),
                          *h.discount ? QStringLiteral("-coalesce(a.%1,0)").arg(col(h.discount)) : QString());
    }
    return QStringLiteral("select a.*,b.%1name%2 from %3 a,%4 b where a.%5=b.%1sn and a.%6=0 and "
                          "(b.%1name like ? escape '\\' or b.%1jm like ? escape '\\' or b.%1sn like ? escape '\\') and "
                          "(a.gl_djh like ? escape '\\' or a.%7 like ? escape '\\') order by a.gl_djh,a.id")
        .arg(p, unpaid, doc().header(), kind_.partnerTable, col(h.partner), col(h.status), col(h.note));
}

// The values follow the placeholders of listSql: three times the partner pattern, then twice the
// key pattern. An override of one must keep to the other. The panel's texts for all partners are
// turned into an empty filter instead of being searched for as names.
QVariantList PendingService::listParams(const QString& partner, const QString& key) const
{
    QString n = safeSqlText(partner.trimmed());
    if (kind_.allPartnersTexts.contains(n)) n.clear();
    const QString k = safeSqlText(key.trimmed());
    const QString pn = db::likeContains(n);
    const QString pk = db::likeContains(k);
    return {pn, pn, pn, pk, pk};
}

// The inner join hides lines whose goods are not in jxc_goods, though they still count in the sums
// of updateHeaderAmounts.
QString PendingService::linesSql() const
{
    return QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz from %1 a,jxc_goods b "
                          "where a.g_sn=b.g_sn and a.gl_djh=? order by a.id")
        .arg(doc().lines());
}

bool PendingService::isPending(const QString& number) const { return refusalFor(number).isEmpty(); }

QString PendingService::refusalFor(const QString& number) const { return pendingRefusal(doc(), number); }

QString pendingRefusal(const DocKind& doc, const QString& number)
{
    const posting::HeaderColumns& h = doc.type->h;
    const qint64 listed = posting::ListedDocument::expected(doc.type->type, number);
    // Without a listed row the lowest status under the number decides: if a pending and an audited
    // header share it, 0 sorts first and the command may run.
    const QString status =
        listed != 0 ? getSqlValue(QStringLiteral("select %1 from %2 where id=? and gl_djh=?").arg(col(h.status), doc.header()),
                                  {listed, number})
                    : getSqlValue(QStringLiteral("select %1 from %2 where gl_djh=? order by %1 limit 1").arg(col(h.status), doc.header()),
                                  {number});
    // An empty result means that no header matched, which is reported as gone rather than as
    // audited.
    if (status.isEmpty()) return posting::listedDocumentGoneText(number);
    return status.toInt() == 0 ? QString() : kAuditedElsewhereText;
}

namespace {

// The pending header a command changes: the listed row under a ListedDocument scope, else every
// pending header under the number. Bound after the statement's own values: pendingKeys().
QString pendingHeaderWhere(const DocKind& doc, const QString& number)
{
    // The status test stays in both forms, so an audited header under the same number is not
    // changed.
    const QString status = col(doc.type->h.status);
    return posting::ListedDocument::expected(doc.type->type, number) != 0 ? QStringLiteral("id=? and gl_djh=? and %1=0").arg(status)
                                                                          : QStringLiteral("gl_djh=? and %1=0").arg(status);
}

QVariantList pendingKeys(const DocKind& doc, const QString& number)
{
    // Must make the same choice as pendingHeaderWhere, id before number, or the bound values no
    // longer fit the placeholders.
    const qint64 listed = posting::ListedDocument::expected(doc.type->type, number);
    return listed != 0 ? QVariantList{listed, number} : QVariantList{number};
}

}  // namespace

cmd::Outcome PendingService::deleteDocument(const QString& number)
{
    db::Transaction tx(currentDb());
    if (const QString r = refusalFor(number); !r.isEmpty()) return cmd::Outcome::refused(r);
    execSql(QStringLiteral("delete from %1 where %2").arg(doc().header(), pendingHeaderWhere(doc(), number)), pendingKeys(doc(), number));
    // An audited copy under the number (a race of two saves) keeps its lines.
    if (!rowExists(doc().header(), QStringLiteral("gl_djh"), number))
        execSql(QStringLiteral("delete from %1 where gl_djh=?").arg(doc().lines()), {number});
    // Logged before the commit, so the entry stands or falls with the deletion.
    writeLog(kind_.deleteLog + number);
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome PendingService::deleteLine(const QString& number, qint64 lineId)
{
    db::Transaction tx(currentDb());
    if (const QString r = refusalFor(number); !r.isEmpty()) return cmd::Outcome::refused(r);
    // A line the list showed that is no longer this document's is never another's to delete.
    if (execSql(QStringLiteral("delete from %1 where id=? and gl_djh=?").arg(doc().lines()), {lineId, number}) == 0)
        return cmd::Outcome::refused(posting::listedDocumentGoneText(number));
    // A discount line alone is no document: it goes with the last goods.
    const bool linesLeft = !getSqlValue(QStringLiteral("select id from %1 where gl_djh=? and g_sn<>? limit 1").arg(doc().lines()),
                                        {number, posting::discountGoods()})
                                .isEmpty();
    // While goods lines remain, the header stays and only its amounts are computed again, after
    // the delete so that the sums leave the line out.
    if (linesLeft) {
        updateHeaderAmounts(number);
        tx.commit();
        return cmd::Outcome::done();
    }
    execSql(QStringLiteral("delete from %1 where %2").arg(doc().header(), pendingHeaderWhere(doc(), number)), pendingKeys(doc(), number));
    // Removes a leftover discount line, but only when no header holds the number any more.
    if (!rowExists(doc().header(), QStringLiteral("gl_djh"), number))
        execSql(QStringLiteral("delete from %1 where gl_djh=?").arg(doc().lines()), {number});
    if (!kind_.lastLineLog.isEmpty()) writeLog(kind_.lastLineLog + number);
    tx.commit();
    cmd::Outcome o = cmd::Outcome::done();
    // Lets the caller tell that the whole document went, not just the line.
    o.reason = kHeaderDeleted;
    return o;
}

cmd::Outcome PendingService::changeLines(const QString& number, const std::function<cmd::Outcome()>& write)
{
    db::Transaction tx(currentDb());
    if (const QString r = refusalFor(number); !r.isEmpty()) return cmd::Outcome::refused(r);
    // The write runs after the guard and before the sums, which must see the changed lines. Its
    // outcome is passed on as it is, including its reason.
    cmd::Outcome o = write();
    if (!o.isDone()) return o;
    updateHeaderAmounts(number);
    tx.commit();
    return o;
}

cmd::Outcome PendingService::changeDocument(const DocumentChange& c, QString* newNumber)
{
    const posting::HeaderColumns& h = doc().type->h;
    db::Transaction tx(currentDb());
    if (const QString r = refusalFor(c.number); !r.isEmpty()) return cmd::Outcome::refused(r);
    // Chosen before the updates, while the tables still show which numbers are taken.
    const QString number = numberForChange(c);
    const QString note = safeNameText(c.note.trimmed()).left(200);
    // The order follows the statement: number, date, partner if the kind has one, note, then the
    // keys. The keys use the old number, under which the row still stands.
    QVariantList values{number, c.date};
    if (*h.partner) values << c.partnerCode;
    values << note << pendingKeys(doc(), c.number);
    execSql(QStringLiteral("update %1 set gl_djh=?,%2=?%3,%4=? where %5")
                .arg(doc().header(), col(h.date), *h.partner ? QStringLiteral(",%1=?").arg(col(h.partner)) : QString(), col(h.note),
                     pendingHeaderWhere(doc(), c.number)),
            values);
    if (number != c.number)
        execSql(QStringLiteral("update %1 set gl_djh=? where gl_djh=?").arg(doc().lines()), {number, c.number});
    tx.commit();
    // Set only after the commit; on a refusal the caller's variable keeps its value.
    if (newNumber) *newNumber = number;
    return cmd::Outcome::done();
}

QString PendingService::numberForChange(const DocumentChange& c) const
{
    // A note or partner change keeps the number, whoever entered the lines; only a new date needs
    // a number of its own day, and never one that lines or a header already hold, nor the one the
    // entry shows (its next line would go into this document).
    if (c.date == c.oldDate) return c.number;
    // Prefix and day form the start of the number: CJ and 2024-03-05 give CJ240305. A proposal
    // made for another day fails this test and is replaced.
    const QString day = doc().prefix() + docDate(c.date).toString(QStringLiteral("yyMMdd"));
    QString number = c.proposed;
    if (!number.startsWith(day) || number == c.number || number == c.entryNumber ||
        rowExists(doc().lines(), QStringLiteral("gl_djh"), number) || rowExists(doc().header(), QStringLiteral("gl_djh"), number))
        number = nextFreeNumber(doc(), c.date);
    // The entry's number may not be in either table yet, so nextFreeNumber can return it. If the
    // tables end at CJ24030510007 and the entry shows CJ24030510008, the document gets
    // CJ24030510009.
    if (number == c.entryNumber) number = numberAfter(number);
    return number;
}

void PendingService::updateHeaderAmounts(const QString& number)
{
    const posting::HeaderColumns& h = doc().type->h;
    // A kind without a payable column has no amounts to follow the lines.
    if (!*h.payable) return;
    const EntrySettings s = EntrySettings::current();
    // Sums the line amounts, optionally without the discount goods, and rounds the sum rather than
    // each line. No matching lines give 0.
    auto sum = [&](bool skipDiscount) {
        const double v = getSqlValue(QStringLiteral("select sum(%1) from %2 where gl_djh=?%3")
                                         .arg(doc().lineAmount(), doc().lines(), skipDiscount ? QStringLiteral(" and g_sn<>?") : QString()),
                                     skipDiscount ? QVariantList{number, posting::discountGoods()} : QVariantList{number})
                             .toDouble();
        return s.ownTotals ? posting::roundTo(v, s.totalDecimals) : posting::keep8(v);
    };
    // For lines of 60 and 40 and a discount line of -5, a kind that skips the discount goods gets
    // payable 100 and paid 95; with a header sign of -1 they are -100 and -95.
    const double payable = posting::keep8(doc().headerSign * sum(doc().totalSkipsDiscountGoods));
    const double paid = posting::keep8(doc().headerSign * sum(false));
    bool keepPaid = false;
    // Paid is kept only if the kind has a settlement column, names a setting, that setting is on,
    // and the pending header's settlement is "1".
    if (*h.settlement && kind_.paidKeptSetting && isTrueFlag(*kind_.paidKeptSetting)) {
        keepPaid = getSqlValue(QStringLiteral("select %1 from %2 where gl_djh=? and %3=0 order by id limit 1")
                                   .arg(col(h.settlement), doc().header(), col(h.status)),
                               {number}) == QLatin1String("1");
    }
    if (keepPaid) {
        // Writes the payable alone, so the paid amount entered earlier survives the line change.
        execSql(QStringLiteral("update %1 set %2=? where gl_djh=? and %3=0").arg(doc().header(), col(h.payable), col(h.status)),
                {payable, number});
        return;
    }
    execSql(QStringLiteral("update %1 set %2=?,%3=? where gl_djh=? and %4=0").arg(doc().header(), col(h.payable), col(h.paid), col(h.status)),
            {payable, paid, number});
}

}  // namespace jxc::docframe
