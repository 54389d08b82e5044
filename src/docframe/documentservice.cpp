/*
 * Keeps the lines of a document being entered, turns them into a saved document and serves the
 * picker's staged rows and the line editor. A draft is nothing but lines under a number with the
 * operator's name and no header; writing the header is what makes them a document, and from then
 * on the draft queries no longer see them. Staged rows wait in jxc_tempspxf until they are
 * confirmed into a draft or a pending document. Each route that adds entry lines first makes sure
 * the number is still usable and may move the drafts to a new one, which the caller gets back
 * through its number argument.
 */
#include "docframe/documentservice.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "core/units.h"
#include "docframe/pendingservice.h"
#include "platform/format/numtext.h"
#include "posting/amountcheck.h"
#include "posting/auditcommand.h"
#include "posting/context.h"
#include "posting/discount.h"
#include "posting/rounding.h"

namespace jxc::docframe {

using posting::col;

namespace {

// The partner the window chose, when it is no longer in its table: deleted on another workstation
// while the window was open, before any document named it. A header saved under it would name
// nobody, in no pending list, neither auditable nor deletable. "" when it is there or the kind
// names none.
QString partnerGoneText(const posting::DocTypeInfo& t, const QString& code, const QString& shown)
{
    const char* table = nullptr;
    const char* word = nullptr;
    switch (t.side) {
    case posting::Side::Supplier: table = "jxc_ghsxx"; word = "供货商"; break;
    case posting::Side::Customer: table = "jxc_khxx"; word = "客户"; break;
    case posting::Side::Department: table = "jxc_dept"; word = "部门"; break;
    case posting::Side::None: return {};
    }
    // The header's partner column and the code column of the partner's table have the same name,
    // so one name serves both the select and its condition. An empty name means the kind stores no
    // partner, and nothing is looked up.
    if (!*t.h.partner) return {};
    const QString column = col(t.h.partner);
    if (!getSqlValue(QStringLiteral("select %1 from %2 where %1=? limit 1").arg(column, QLatin1String(table)), {code})
             .isEmpty())
        return {};
    const QString what = QString::fromUtf8(word);
    const QString name = shown.trimmed().isEmpty() ? code : shown.trimmed();
    return QStringLiteral("%1“%2”已被删除（可能已在其他工作站删除），单据没有保存！\r\n\r\n请重新选择%1后再保存。").arg(what, name);
}

}  // namespace

// Takes the global settings as one snapshot. save() reads it once and passes it on, so the
// question asked, the rounding of the totals and the audit decision of one save rest on the same
// values.
EntrySettings EntrySettings::current()
{
    EntrySettings s;
    s.moneyDecimals = jxc::moneyDecimals;
    s.totalDecimals = jxc::totalDecimals.toInt();
    s.ownTotals = isTrueFlag(csZjews);
    s.extraUnits = isTrueFlag(csFzdw);
    s.raiseOnRescan = isTrueFlag(csBarcode);
    s.priceRule = csCgdj;
    s.auditOnSave = isFlagNotOff(csShdj);
    return s;
}

double EntrySettings::amount(double v) const
{
    return ownTotals ? posting::roundTo(v, totalDecimals) : posting::keep8(v);
}

// Empty text and text that is no number both give 0 with ok false, while a typed 0 gives 0 with ok
// true. Callers that treat a missing number differently from a zero must look at ok, not at the
// result.
double typedNumber(const QString& text, bool* ok)
{
    bool good = false;
    const QString t = text.trimmed();
    const double v = t.isEmpty() ? 0.0 : fmt::textToFloat(t, 0.0, &good);
    if (ok) *ok = good && !t.isEmpty();
    return good ? v : 0.0;
}

// Fills only what the arguments and the posting catalogue give. The partner refusal, the staged
// column lists, the header sign and the editor's places keep their defaults until the caller sets
// them. The kind holds a pointer to the catalogue entry, so that entry must outlive it.
DocKind documentKind(posting::DocType type, const QString& entryKey, const QString& pendingKey, const QString& queryTab,
                     const QString& pendingLog)
{
    DocKind k;
    k.type = &posting::docTypeInfo(type);
    k.entryKey = entryKey;
    k.pendingKey = pendingKey;
    k.confirmPending = QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的单据，可以在“待审核"
                                      "\r\n\r\n单据”面板中，进行修改及审核操作！");
    k.confirmAudit = QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“%1”中取消审核！").arg(queryTab);
    k.pendingLog = pendingLog;
    return k;
}

DocumentService::DocumentService(const DocKind& kind) : kind_(kind) {}

DocumentService::~DocumentService() = default;

// Only the header table is handed to the numbering here, so the proposal may already carry draft
// lines. Callers that need a usable number test it with isDraftNumber() and fall back to
// nextFreeNumber().
QString DocumentService::proposeNumber(const QString& date) const
{
    return getDocNo(kind_.header(), QStringLiteral("gl_djh"), kind_.prefix(), date);
}

// Both halves are needed: the header test keeps new lines out of a saved document, and the line
// test keeps them apart from drafts another operator has under the same number.
bool DocumentService::isDraftNumber(const QString& number) const
{
    return !rowExists(kind_.header(), QStringLiteral("gl_djh"), number) &&
           !isDocNoUsedByOthers(kind_.lines(), QStringLiteral("gl_djh"), number);
}

QString DocumentService::entryNumber(const QString& date) const
{
    // Drafts kept by closing without saving are shown again, whatever was saved since.
    const QString day = kind_.prefix() + docDate(date).toString(QStringLiteral("yyMMdd"));
    // For a document date of 5 March 2024 the pattern is the prefix followed by 240305 and a
    // wildcard. Of several kept drafts of that day the highest number is shown.
    const QString kept = getSqlValue(QStringLiteral("select max(gl_djh) from %1 l where l.gl_djh like ? and l.a_name=? and "
                                                    "not exists (select 1 from %2 h where h.gl_djh=l.gl_djh)")
                                         .arg(kind_.lines(), kind_.header()),
                                     {day + QStringLiteral("%"), adminName});
    // The select looked at this operator's lines only, so the kept number still has to pass the
    // test for other operators' lines before it is shown.
    if (!kept.isEmpty() && isDraftNumber(kept)) return kept;
    const QString proposed = proposeNumber(date);
    return isDraftNumber(proposed) ? proposed : nextFreeNumber(kind_, date);
}

// Defines what a draft is for the queries that count, sum, move and delete one. The placeholders
// stand in the order number, operator, number, and draftParams() must keep that same order. The
// alias, with its dot, goes before the line columns when the query joins another table that could
// share their names.
QString DocumentService::draftWhere(const QString& alias) const
{
    return QStringLiteral("%1gl_djh=? and %1a_name=? and not exists (select 1 from %2 where gl_djh=?)").arg(alias, kind_.header());
}

QString DocumentService::draftSql() const
{
    return QStringLiteral("select b.*,a.g_name,a.g_jm,a.gg_name,a.color_name,a.g_sccs,a.g_kc,a.g_bz from jxc_goods a,%1 b "
                          "where a.g_sn=b.g_sn and %2 order by b.id")
        .arg(kind_.lines(), draftWhere(QStringLiteral("b.")));
}

QVariantList DocumentService::draftParams(const QString& number) const { return {number, adminName, number}; }

// The new number is bound first because it stands in the set clause, then the three values of the
// draft condition. Lines of other operators and lines that already have a header stay under the
// old number.
void DocumentService::moveOwnDrafts(const QString& from, const QString& to)
{
    if (from == to) return;
    execSql(QStringLiteral("update %1 set gl_djh=? where %2").arg(kind_.lines(), draftWhere()),
            QVariantList{to} + draftParams(from));
}

QString DocumentService::numberForLineAdd(const QString& number, const QString& date)
{
    // A saved header or another operator's lines under the number: the lines would land in
    // another document, so the entry moves to a number free in both tables.
    if (isDraftNumber(number)) return number;
    const QString fresh = nextFreeNumber(kind_, date);
    moveOwnDrafts(number, fresh);
    return fresh;
}

// Choosing the number, moving the drafts and writing the lines share one transaction. The caller's
// number changes only after the commit, so when `write` refuses or has a question the window keeps
// the number it had. `write` must use the number it is handed, which may differ from the caller's.
cmd::Outcome DocumentService::addLines(QString& number, const QString& date,
                                       const std::function<cmd::Outcome(const QString&)>& write)
{
    db::Transaction tx(currentDb());
    const QString used = numberForLineAdd(number, date);
    cmd::Outcome o = write(used);
    if (!o.isDone()) return o;
    tx.commit();
    number = used;
    return o;
}

// Stricter than addLines(): even the operator's own lines under the number make it unusable here,
// and they are left where they are instead of being moved along.
cmd::Outcome DocumentService::startCopy(QString& number, const QString& date,
                                        const std::function<cmd::Outcome(const QString&)>& write)
{
    db::Transaction tx(currentDb());
    // The entry's number while nothing at all is under it; else one free in both tables, so the
    // drafts the operator kept there stay as they were and the copy holds the source's lines only.
    const bool empty = !rowExists(kind_.header(), QStringLiteral("gl_djh"), number) &&
                       !rowExists(kind_.lines(), QStringLiteral("gl_djh"), number);
    const QString used = empty ? number : nextFreeNumber(kind_, date);
    cmd::Outcome o = write(used);
    if (!o.isDone()) return o;
    tx.commit();
    number = used;
    return o;
}

// The two statements come from the caller and must keep to a fixed shape. The header select takes
// the source number and returns partner code, partner name, note and paid amount in that order;
// the line insert takes the new number, the operator and the source number. A source that is not
// found changes nothing.
cmd::Outcome DocumentService::copyWholeDocument(const QString& headerSql, const QString& linesSql, const QString& source,
                                                QString& number, const QString& date, DocumentCopy* out)
{
    DocumentCopy copy;
    const QString from = source.trimmed();
    db::Query& q = openSelect(headerSql, {from});
    if (q.isEmpty()) {
        q.close();
        return cmd::Outcome::nothing();
    }
    copy.partnerCode = q.field(0).asString();
    copy.partnerName = q.field(1).asString();
    copy.note = q.field(2).asString();
    copy.paid = posting::keep8(q.field(3).asFloat());
    q.close();
    const cmd::Outcome o = startCopy(number, date, [&](const QString& n) {
        copy.lines = execSql(linesSql, {n, adminName, from});
        // The sum is read back inside the same transaction, after the insert, and works because
        // startCopy() hands out a number without a header; entryTotal() counts draft lines only.
        copy.payable = entryTotal(n);
        return cmd::Outcome::done();
    });
    if (!o.isDone()) return o;
    // The result is handed over only after the commit, so a copy that did not happen leaves the
    // caller's structure as it was.
    if (out) *out = copy;
    return o;
}

// Changing the date from 5 to 6 March makes a number of the 5th fail the prefix test, so the
// operator's drafts move to a number of the 6th. Going back to the 5th draws a number again; the
// earlier one is not remembered.
QString DocumentService::redrawForDate(const QString& number, const QString& date)
{
    db::Transaction tx(currentDb());
    // A number of the day that is still the operator's to use stays; else the next one after the
    // saved headers, or one free in both tables when other lines hold that.
    const QString day = kind_.prefix() + docDate(date).toString(QStringLiteral("yyMMdd"));
    if (number.startsWith(day) && isDraftNumber(number)) {
        tx.commit();
        return number;
    }
    QString fresh = getDocNo(kind_.header(), QStringLiteral("gl_djh"), kind_.prefix(), date);
    if (!isDraftNumber(fresh)) fresh = nextFreeNumber(kind_, date);
    moveOwnDrafts(number, fresh);
    tx.commit();
    return fresh;
}

// The subquery names the line table itself, since the delete gives it no alias. A line that is
// gone, belongs to another operator or has been saved meanwhile counts as nothing done, not as a
// refusal.
cmd::Outcome DocumentService::deleteLine(qint64 id)
{
    db::Transaction tx(currentDb());
    // Only a draft line of the operator: never a line of a saved document.
    const int n = execSql(QStringLiteral("delete from %1 where id=? and a_name=? and not exists (select 1 from %2 h where h.gl_djh=%1.gl_djh)")
                              .arg(kind_.lines(), kind_.header()),
                          {id, adminName});
    tx.commit();
    return n > 0 ? cmd::Outcome::done() : cmd::Outcome::nothing();
}

cmd::Outcome DocumentService::deleteOwnLinesOfGoods(const QString& number, const QString& goods)
{
    db::Transaction tx(currentDb());
    const int n = execSql(QStringLiteral("delete from %1 where g_sn=? and %2").arg(kind_.lines(), draftWhere()),
                          QVariantList{goods} + draftParams(number));
    tx.commit();
    return n > 0 ? cmd::Outcome::done() : cmd::Outcome::nothing();
}

cmd::Outcome DocumentService::deleteOwnDrafts(const QString& number)
{
    db::Transaction tx(currentDb());
    execSql(QStringLiteral("delete from %1 where %2").arg(kind_.lines(), draftWhere()), draftParams(number));
    tx.commit();
    return cmd::Outcome::done();
}

// Gives 0 as soon as a header exists under the number, even if the operator wrote those lines.
// save() uses this to notice that its draft has become a saved document.
int DocumentService::ownLineCount(const QString& number) const
{
    return getSqlValue(QStringLiteral("select count(*) from %1 where %2").arg(kind_.lines(), draftWhere()), draftParams(number)).toInt();
}

double DocumentService::entryTotal(const QString& number) const { return entryTotal(number, EntrySettings::current()); }

double DocumentService::entryTotal(const QString& number, const EntrySettings& s) const
{
    // A kind without amounts (the stock take) has no payable.
    if (!*kind_.type->l.amount) return 0;
    // The condition and its parameter are added under the same test, and the parameter comes last
    // because the condition stands behind the draft's. With lines of 60 and 40 and a discount line
    // of -5, a kind that skips the discount goods gets 100, one that does not gets 95.
    const QString skip = kind_.totalSkipsDiscountGoods ? QStringLiteral(" and g_sn<>?") : QString();
    QVariantList params = draftParams(number);
    if (kind_.totalSkipsDiscountGoods) params << posting::discountGoods();
    const double y = getSqlValue(QStringLiteral("select sum(%1) from %2 where %3%4")
                                     .arg(kind_.lineAmount(), kind_.lines(), draftWhere(), skip),
                                 params)
                         .toDouble();
    return s.amount(y);
}

QString DocumentService::saveQuestion(const EntrySettings& s) const
{
    return s.auditOnSave ? kind_.confirmAudit : kind_.confirmPending;
}

cmd::Outcome DocumentService::auditSaved(const QString& number, const cmd::Answers& answers)
{
    return posting::auditDocument(currentDb(), kind_.type->type, number, answers);
}

void DocumentService::headerExtras(const SaveInput&, QStringList&, QVariantList&) const {}

// With lines of 105, a paid amount of 100 and discount mode 0, the header stores 100 as payable.
// In the other modes it keeps 105.
double DocumentService::headerPayable(const SaveInput& in, double payable, const EntrySettings&) const
{
    // Settled by the amount paid with the difference spread over the lines: the lines then add
    // up to the paid amount, and so does the header.
    if (kind_.settledByPaid && in.settlement == 0 && posting::CommandContext::current().discountMode == QLatin1String("0"))
        return in.paid;
    return payable;
}

// Hands the paid amount and the payable to the discount posting only when the document is settled
// by the amount paid and the two differ. The payable passed is the sum of the lines, not the
// figure headerPayable() may have put in the header.
void DocumentService::balance(const SaveInput& in, const QString& number, double payable, const EntrySettings&)
{
    if (!kind_.settledByPaid || in.settlement != 0 || posting::same8(in.paid, payable)) return;
    posting::applyDiscount(currentDb(), kind_.type->type, number, in.paid, payable);
}

void DocumentService::writeHeader(const SaveInput& in, const QString& number, double payable, const EntrySettings& s)
{
    const posting::HeaderColumns& h = kind_.type->h;
    // Status 0 and an empty checker make every new header a pending one. Auditing on save starts
    // from that state too, so a document whose audit is refused is simply left pending.
    QStringList cols{col(h.number), col(h.date), col(h.note), col(h.maker), col(h.status), col(h.checker)};
    QVariantList vals{number, in.date, safeSqlText(in.note.trimmed()), adminName, 0, QString()};
    if (*h.partner) {
        cols << col(h.partner);
        vals << in.partnerCode;
    }
    if (*h.payable) {
        cols << col(h.payable) << col(h.paid);
        // A return with sign -1 stores a payable of 80 and a paid amount of 50 as -80 and -50. The
        // sign is applied here only; the input and the line sums stay positive or negative as they
        // came.
        vals << posting::keep8(kind_.headerSign * headerPayable(in, payable, s)) << posting::keep8(kind_.headerSign * in.paid);
    }
    if (*h.settlement) {
        cols << col(h.settlement);
        vals << (kind_.fixedSettlement >= 0 ? kind_.fixedSettlement : in.settlement);
    }
    if (*h.number2) {
        cols << col(h.number2);
        vals << in.number2.trimmed();
    }
    // An override has to append exactly one value for each column. The question marks are counted
    // from the columns and the values are bound by position, so a missing value would shift or
    // break the insert.
    headerExtras(in, cols, vals);
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    execSql(QStringLiteral("insert into %1 (%2) values (%3)").arg(kind_.header(), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            vals);
}

// Runs in two stages. Refusals and questions come first, outside the transaction, so that no
// transaction is open while the operator is being asked; then the tests that other workstations
// can upset are repeated inside it, followed by the writing. Leaving early in the second stage
// skips the commit and leaves the caller's number untouched.
cmd::Outcome DocumentService::save(const SaveInput& given, const cmd::Answers& answers, QString* savedNumber)
{
    const EntrySettings s = EntrySettings::current();
    // The operator deleted or renamed on another workstation: the drafts went with the name, so
    // "no business" would be untrue; the session is told why it can save nothing.
    if (const QString gone = sessionOperatorRefusal(currentDb()); !gone.isEmpty()) return cmd::Outcome::refused(gone);
    if (ownLineCount(given.number) == 0) return cmd::Outcome::refused(kNoLinesText);
    // A name typed without choosing a row leaves the code of the earlier choice; an empty box or
    // no code at all is refused alike. A kind without partner (the stock take) tests none.
    if (*kind_.type->h.partner && (given.partnerText.trimmed().isEmpty() || given.partnerCode.trimmed().isEmpty()))
        return cmd::Outcome::refused(kind_.partnerRefusal);
    {
        const QString refusal = refusalOfSave(given);
        if (!refusal.isEmpty()) return cmd::Outcome::refused(refusal);
    }
    if (const QString gone = partnerGoneText(*kind_.type, given.partnerCode, given.partnerText); !gone.isEmpty())
        return cmd::Outcome::refused(gone);
    const QString before = questionBeforeSave(given, s);
    // An outcome handed back by ask() ends the call before anything is written. The special
    // question goes before the general one, so the operator settles it before confirming the save
    // itself.
    if (!before.isEmpty())
        if (auto q = answers.ask(before)) return *q;
    if (auto q = answers.ask(saveQuestion(s))) return *q;

    SaveInput in = given;
    // With own totals at 2 decimals a paid 99.996 becomes 100. The payable is rounded by the same
    // setting in entryTotal(), so the two can be compared without a leftover fraction looking like
    // a discount.
    if (s.ownTotals) in.paid = posting::roundTo(in.paid, s.totalDecimals);

    db::Transaction tx(currentDb());
    // Another workstation may have written what the refusal tests since it was asked.
    {
        const QString refusal = refusalOfSave(given);
        if (!refusal.isEmpty()) return cmd::Outcome::refused(refusal);
    }
    if (const QString gone = partnerGoneText(*kind_.type, given.partnerCode, given.partnerText); !gone.isEmpty())
        return cmd::Outcome::refused(gone);
    // Lines under a saved header are that document's, never this draft's: with none left to
    // save, nothing is written.
    QString number = in.number;
    if (ownLineCount(number) == 0) return cmd::Outcome::refused(kNoLinesText);
    // A header under the number would already have made the count above 0, so what is met here is
    // another operator's lines under it. Only this operator's lines move to the fresh number.
    if (!isDraftNumber(number)) {
        const QString fresh = nextFreeNumber(kind_, in.date);
        moveOwnDrafts(number, fresh);
        number = fresh;
    }
    // The payable of the lines that are saved: the operator's, under the final number.
    const double payable = entryTotal(number, s);
    // Payable and line count must be taken before writeHeader(). Both read draft lines, and once
    // the header is in, the same queries would find none and give 0.
    const int lineCount = ownLineCount(number);
    in.number = number;
    writeHeader(in, number, payable, s);
    balance(in, number, payable, s);
    {
        // Tested after the header and the balancing, so that it covers the figures as they will be
        // stored. A refusal here returns before the commit.
        const QString unholdable = posting::unholdableNumbers(currentDb(), kind_.type->type, number, QStringLiteral("保存"));
        if (!unholdable.isEmpty()) return cmd::Outcome::refused(unholdable);
    }

    QString message;
    if (s.auditOnSave) {
        const QString allowed = posting::checkAuditAllowed(number, in.date);
        // An audit that is not allowed does not stop the save. The document is committed as
        // pending and the reason travels in the message of the Done outcome.
        if (allowed != QLatin1String("ok")) {
            message = allowed;
        } else {
            cmd::Outcome audit = auditSaved(number, answers);
            // A question from the audit returns before the commit, so the save has to be run again
            // with the answer. A refused audit, by contrast, falls through to the commit with its
            // message.
            if (audit.status == cmd::Status::Question) return audit;
            if (audit.status == cmd::Status::Refused) message = audit.message;
        }
    } else {
        writeLog(kind_.pendingLog + number + QStringLiteral("，共") + QString::number(lineCount) + QStringLiteral("种商品"));
    }
    tx.commit();
    if (savedNumber) *savedNumber = number;
    return cmd::Outcome::done(message);
}

// Only rows with a rate above 0 are listed, newest first. g_sj is the price after discount: a
// price of 100 at a rate of 0.9 shows 90.
QString DocumentService::stagedSql()
{
    return QStringLiteral("select b.g_name,b.gg_name,b.color_name,a.*,a.ts_dj*a.ts_dzl as g_sj from jxc_tempspxf a,jxc_goods b "
                          "where a.a_name=? and a.ts_dzl>0 and a.g_sn=b.g_sn order by a.id desc");
}

QVariantList DocumentService::stagedParams() const { return {adminName}; }

// The staged rows are searched for this operator only, the document's lines whoever wrote them.
bool DocumentService::isDuplicate(const QString& goods, const QString& number) const
{
    if (!getSqlValue(QStringLiteral("select g_sn from jxc_tempspxf where g_sn=? and a_name=? limit 1"), {goods, adminName})
             .isEmpty())
        return true;
    return !getSqlValue(QStringLiteral("select g_sn from %1 where g_sn=? and gl_djh=? limit 1").arg(kind_.lines()),
                        {goods, number})
                .isEmpty();
}

cmd::Outcome DocumentService::deleteStaged(qint64 id)
{
    db::Transaction tx(currentDb());
    execSql(QStringLiteral("delete from jxc_tempspxf where id=? and a_name=?"), {id, adminName});
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome DocumentService::stageBatch(const QStringList& goods, double qty, const QString& number,
                                        const std::function<bool(const QString&)>& ask)
{
    if (goods.size() > kBatchLimit) return cmd::Outcome::refused(kBatchLimitText);
    if (goods.isEmpty()) return cmd::Outcome::nothing();
    if (posting::keep8(qty) <= 0) return cmd::Outcome::refused(kDefaultQtyText);
    QStringList duplicates;
    for (const QString& g : goods)
        if (isDuplicate(g, number)) duplicates << g;
    // One question covers all duplicates of the batch. Without an `ask` callback, or when it is
    // answered no, they are left out and the remaining goods go on.
    const bool addDuplicates = !duplicates.isEmpty() && ask && ask(kDuplicateQuestion);
    QStringList rest;
    for (const QString& g : goods) {
        // Goods picked twice in one action, or already staged, stay one question.
        if (!addDuplicates && duplicates.contains(g)) continue;
        rest << g;
    }
    QString refusal;
    // Questions about admission are asked before the transaction opens. Goods turned away do not
    // stop the others: the refusal text becomes the message of a Done outcome.
    const QStringList admitted = admitBatch(rest, ask, &refusal);
    const EntrySettings s = EntrySettings::current();
    db::Transaction tx(currentDb());
    for (const QString& g : admitted) stageRow(g, qty, s);
    tx.commit();
    return cmd::Outcome::done(refusal);
}

// Opens no transaction of its own; both confirming methods call it inside theirs, so the inserted
// lines and the emptied stage belong together. The two column lists are matched by position, and
// ordering by id keeps the lines in the order they were staged. Rows without a goods code are
// deleted first so that they never become lines.
void DocumentService::insertStaged(const QString& number)
{
    execSql(QStringLiteral("delete from jxc_tempspxf where (g_sn='' or g_sn is null) and a_name=?"), {adminName});
    if (kind_.stagedSkipsGoodsOnDocument)
        execSql(QStringLiteral("insert into %1 (gl_djh,%2) select ?,%3 from jxc_tempspxf where a_name=? and g_sn not in "
                               "(select g_sn from %1 where gl_djh=?) order by id")
                    .arg(kind_.lines(), kind_.lineColumnsFromStaged, kind_.stagedColumns),
                {number, adminName, number});
    else
        execSql(QStringLiteral("insert into %1 (gl_djh,%2) select ?,%3 from jxc_tempspxf where a_name=? order by id")
                    .arg(kind_.lines(), kind_.lineColumnsFromStaged, kind_.stagedColumns),
                {number, adminName});
    clearTempSpxf();
}

cmd::Outcome DocumentService::confirmStaged(QString& number, const QString& date)
{
    return addLines(number, date, [this](const QString& n) {
        insertStaged(n);
        return cmd::Outcome::done();
    });
}

// The ending of the mode alone decides where the editor writes. A mode ending in _modi2 does not
// end in _modi, so it reaches the pending case; an unknown ending counts as an existing entry
// line.
EditorTarget editorTarget(const QString& mode)
{
    if (mode.endsWith(QLatin1String("_add"))) return EditorTarget::NewStaged;
    if (mode.endsWith(QLatin1String("_modi"))) return EditorTarget::Staged;
    if (mode.endsWith(QLatin1String("_modi2")) || mode.endsWith(QLatin1String("_modish"))) return EditorTarget::Pending;
    if (mode.endsWith(QLatin1String("_new"))) return EditorTarget::NewEntry;
    return EditorTarget::Entry;
}

cmd::Outcome editorStart(const QString& goods, double qty, const QString& unit, const QString& qtyText, double* factor,
                         QString* barcode)
{
    if (posting::keep8(qty) <= 0) return cmd::Outcome::refused(qtyText);
    if (getSqlValue(QStringLiteral("select g_sn from jxc_goods where g_sn=?"), {goods}).isEmpty())
        return cmd::Outcome::refused(kNoGoodsText);
    // With extra units switched off the factor is 1 whatever the unit says. The outputs are set
    // only after every test has passed, so a refusal leaves them as they were.
    const double f = EntrySettings::current().extraUnits ? getUnitFactor(goods, unit) : 1.0;
    if (posting::sign8(f) <= 0) return cmd::Outcome::refused(kZeroFactorText);
    if (factor) *factor = f;
    if (barcode) *barcode = getUnitBarcode(goods, unit);
    return cmd::Outcome::done();
}

// Goods with a stock below 1 count as short, 0.5 included. Take A with 5 and B with 0: with csKc
// on, a yes admits both and a no admits only A without a refusal text; with it off, only A is
// admitted and the refusal text is set.
QStringList admitByStock(const QStringList& goods, const QString& question, const QString& refusalText,
                         const std::function<bool(const QString&)>& ask, QString* refusal)
{
    QStringList shortGoods;
    for (const QString& g : goods)
        if (posting::keep8(getSqlValue(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {g}).toDouble()) < 1)
            shortGoods << g;
    if (shortGoods.isEmpty()) return goods;
    if (isTrueFlag(csKc)) {
        if (ask && ask(question)) return goods;
    } else if (refusal) {
        *refusal = refusalText;
    }
    QStringList admitted;
    for (const QString& g : goods)
        if (!shortGoods.contains(g)) admitted << g;
    return admitted;
}

cmd::Outcome editorRowStart(const EditorInput& in, const QString& qtyText, EditorRow* row)
{
    const cmd::Outcome start = editorStart(in.goods, in.qty, in.unit, qtyText, &row->factor, &row->barcode);
    if (!start.isDone()) return start;
    row->target = editorTarget(in.mode);
    row->id = in.id;
    row->number = in.number;
    row->date = in.date;
    row->goods = in.goods;
    row->unit = in.unit;
    row->qty = posting::keep8(in.qty);
    // A quantity of 2 in a unit with factor 12 gives a base quantity of 24. Price, amount and note
    // are not filled here and remain the caller's to set.
    row->totalQty = posting::keep8(row->qty * row->factor);
    return start;
}

namespace {

// The staged row's or the line's columns of an editor's values, in the order they are bound
// (the figures first, then the kind's own, then a new row's); note, unit and barcode are named
// alike on both.
void editorColumns(const DocKind& k, const EditorRow& r, bool staged, QStringList& columns, QVariantList& values)
{
    if (r.figures) {
        if (staged)
            columns << QStringLiteral("ts_dj") << QStringLiteral("ts_sl") << QStringLiteral("ts_zje") << QStringLiteral("t_ph")
                    << QStringLiteral("ts_zsl") << QStringLiteral("g_zhxs") << QStringLiteral("dw_name") << QStringLiteral("g_sptm");
        else
            columns << k.linePrice() << k.lineQty() << k.lineAmount() << QStringLiteral("t_ph") << k.lineTotalQty()
                    << col(k.type->l.factor) << QStringLiteral("dw_name") << QStringLiteral("g_sptm");
        // This order must match both column lists above, as values are bound by position only.
        values << r.price << r.qty << r.amount << r.note << r.totalQty << r.factor << r.unit << r.barcode;
    }
    const auto add = [&](const QList<EditorColumn>& list) {
        for (const EditorColumn& c : list) {
            // An empty name means that kind of row has no place for the value; column and value
            // are then skipped together, which keeps the two lists in step.
            const QString& name = staged ? c.staged : c.line;
            if (name.isEmpty()) continue;
            columns << name;
            values << c.value;
        }
    };
    add(r.columns);
    if (r.target == EditorTarget::NewStaged || r.target == EditorTarget::NewEntry) add(r.newColumns);
}

// The rows written (an insert: 1).
int writeEditorStatement(const DocKind& k, const EditorRow& r)
{
    const bool staged = r.target == EditorTarget::NewStaged || r.target == EditorTarget::Staged;
    QStringList columns;
    QVariantList values;
    editorColumns(k, r, staged, columns, values);
    if (r.target == EditorTarget::NewStaged || r.target == EditorTarget::NewEntry) {
        columns << QStringLiteral("g_sn") << (staged ? QStringLiteral("a_name") : col(k.type->l.owner));
        values << r.goods << adminName;
        if (!staged) {
            columns << QStringLiteral("gl_djh");
            values << r.number;
        }
        // The discount rate of a kind without one means nothing to a line editor; 1 keeps the row
        // in the picker's staged list.
        if (staged && !columns.contains(QStringLiteral("ts_dzl"))) {
            columns << QStringLiteral("ts_dzl");
            values << 1;
        }
        const QStringList marks(values.size(), QStringLiteral("?"));
        execSql(QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(staged ? QStringLiteral("jxc_tempspxf") : k.lines(), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                values);
        return 1;
    }
    // Used for staged rows and entry lines, which only their own operator may change. The pending
    // case below replaces this condition with the document number.
    const QString owner = staged ? QStringLiteral("a_name") : col(k.type->l.owner);
    QString where = QStringLiteral(" where id=? and %1=?").arg(owner);
    if (r.target == EditorTarget::Pending) {
        // The line stays the document's, whoever edits it: its operator is not rewritten, so it
        // never becomes the editor's draft.
        values << r.id << r.number;
        where = QStringLiteral(" where id=? and gl_djh=?");
    } else {
        values << r.id << adminName;
        // An entry line under a number a saved header took is that document's now.
        if (!staged) where += QStringLiteral(" and not exists (select 1 from %1 h where h.gl_djh=%2.gl_djh)").arg(k.header(), k.lines());
    }
    // Turns the names into assignments. The values of the id and owner or number were appended
    // after the figures, matching the where clause that follows the set clause.
    for (QString& c : columns) c += QStringLiteral("=?");
    return execSql(QStringLiteral("update %1 set %2").arg(staged ? QStringLiteral("jxc_tempspxf") : k.lines(), columns.join(QLatin1Char(',')))
                       + where,
                   values);
}

}  // namespace

// Runs the same write in one of three frames, depending on the target: through the pending service
// for a line of a pending document, through addLines() for a new entry line, and in a plain
// transaction for the rest. `fill` is called inside the frame, before the statement, so it can
// complete the row or stop the write with its own outcome.
cmd::Outcome DocumentService::writeEditorRow(EditorRow& row, PendingService& pending, const std::function<cmd::Outcome(EditorRow&)>& fill)
{
    auto write = [&]() -> cmd::Outcome {
        if (fill) {
            const cmd::Outcome o = fill(row);
            if (!o.isDone()) return o;
        }
        // A pending line the list showed that is no longer under its document: nothing is
        // written, and no other document's line is.
        if (writeEditorStatement(kind_, row) == 0 && row.target == EditorTarget::Pending)
            return cmd::Outcome::refused(posting::listedDocumentGoneText(row.number));
        return cmd::Outcome::done();
    };
    if (row.target == EditorTarget::Pending) return pending.changeLines(row.number, write);
    if (row.target == EditorTarget::NewEntry) {
        const QString proposed = row.number;
        QString number = proposed;
        const cmd::Outcome o = addLines(number, row.date, [&](const QString& n) {
            // The row takes the number addLines() settled on before `fill` and the insert see it.
            // If the operation does not succeed, the proposed number is put back, so the row never
            // names a number that was not committed.
            row.number = n;
            return write();
        });
        row.number = o.isDone() ? number : proposed;
        return o;
    }
    db::Transaction tx(currentDb());
    const cmd::Outcome o = write();
    if (o.isDone()) tx.commit();
    return o;
}

// Reads the row being edited under alias names that are the same for staged rows and lines, so the
// part after the select need not know which it was. A new row, or one that is gone, comes back
// with found unset and the default values.
EditorValues DocumentService::editorValues(const QString& mode, qint64 id) const
{
    EditorValues v;
    const EditorTarget target = editorTarget(mode);
    if (target == EditorTarget::NewStaged || target == EditorTarget::NewEntry) return v;
    const bool staged = target == EditorTarget::Staged;
    const posting::LineColumns& l = kind_.type->l;
    // Each value under one name on either row; a kind without prices (a stock take) has its
    // quantity only, and its lines no note or unit.
    const bool figures = *l.price;
    // The quantity is the one column read for every kind; the others join only where the kind
    // names them.
    QStringList columns{(staged ? QStringLiteral("ts_sl") : col(l.qty)) + QStringLiteral(" as v_qty")};
    if (figures)
        columns << (staged ? QStringLiteral("ts_dj") : col(l.price)) + QStringLiteral(" as v_price")
                << (staged ? QStringLiteral("ts_zje") : col(l.amount)) + QStringLiteral(" as v_amount")
                << QStringLiteral("t_ph as v_note") << QStringLiteral("dw_name as v_unit");
    const EditorPlaces& p = kind_.editor;
    const std::pair<const EditorPlace*, const char*> own[] = {{&p.rate, "v_rate"},
                                                              {&p.partNo, "v_partno"},
                                                              {&p.orderNo, "v_orderno"},
                                                              {&p.ownCost, "v_owncost"},
                                                              {&p.source, "v_source"}};
    for (const auto& [place, alias] : own) {
        const QString& name = staged ? place->staged : place->line;
        if (!name.isEmpty()) columns << name + QStringLiteral(" as ") + QLatin1String(alias);
    }
    QVariantList params{id};
    if (staged) params << adminName;
    db::Query& q =
        openSelect(QStringLiteral("select %1 from %2 where id=?%3")
                       .arg(columns.join(QLatin1Char(',')), staged ? QStringLiteral("jxc_tempspxf") : kind_.lines(),
                            staged ? QStringLiteral(" and a_name=?") : QString()),
                   params);
    if (q.isEmpty()) {
        q.close();
        return v;
    }
    // A value the kind has no column for keeps its default.
    const auto text = [&](const char* alias) {
        return q.hasField(QLatin1String(alias)) ? q.field(QLatin1String(alias)).asString() : QString();
    };
    v.found = true;
    const std::pair<const char*, double EditorValues::*> numbers[] = {{"v_qty", &EditorValues::qty},
                                                                      {"v_price", &EditorValues::price},
                                                                      {"v_amount", &EditorValues::amount},
                                                                      {"v_rate", &EditorValues::rate},
                                                                      {"v_owncost", &EditorValues::ownCost}};
    // A null or empty field leaves the default of EditorValues in place instead of overwriting it
    // with 0.
    for (const auto& [alias, member] : numbers)
        if (!text(alias).isEmpty()) v.*member = q.field(QLatin1String(alias)).asFloat();
    const std::pair<const char*, QString EditorValues::*> texts[] = {{"v_note", &EditorValues::note},
                                                                     {"v_unit", &EditorValues::unit},
                                                                     {"v_partno", &EditorValues::partNo},
                                                                     {"v_orderno", &EditorValues::orderNo}};
    for (const auto& [alias, member] : texts) v.*member = text(alias);
    v.source = text("v_source").toLongLong();
    q.close();
    return v;
}

// Unlike confirmStaged(), this never moves to another number: the lines belong in this very
// document or nowhere. The pending test is made inside the transaction, just before the insert,
// and a refusal leaves the staged rows untouched.
cmd::Outcome DocumentService::confirmStagedInto(const QString& number)
{
    db::Transaction tx(currentDb());
    // Only into the pending document the picker was opened for.
    if (const QString r = pendingRefusal(kind_, number); !r.isEmpty()) return cmd::Outcome::refused(r);
    insertStaged(number);
    tx.commit();
    return cmd::Outcome::done();
}

}  // namespace jxc::docframe
