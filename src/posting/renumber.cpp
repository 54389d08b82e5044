/*
 * Gives operators' drafts that met on one document number numbers of their own. The SQL is written
 * once as templates, and fill() puts in the table and column names of the document type.
 * renumberDrafts moves whole headers with their lines, separateForeignDrafts moves lines whose
 * operator has no header there, and ownLinesByMaker goes the other way and hands such lines to the
 * document's maker. Both moving functions take their new numbers from drawNumber, inside the
 * transaction that uses them.
 */
#include "posting/renumber.h"

#include "core/numbering.h"
#include "posting/postingsteps.h"
#include "platform/db/statement.h"

#include <vector>

namespace jxc::posting {

namespace {

// Only names from the type's table are put into the text; values stay bound as "?". The braces are
// part of the key, so {L} does not match inside {LO}.
QString fill(const char* sqlTemplate, const DocTypeInfo& t)
{
    return QString::fromUtf8(sqlTemplate)
        .replace(QStringLiteral("{H}"), col(t.header))
        .replace(QStringLiteral("{S}"), col(t.h.status))
        .replace(QStringLiteral("{D}"), col(t.h.date))
        .replace(QStringLiteral("{L}"), col(t.lines))
        .replace(QStringLiteral("{O}"), col(t.h.maker))
        .replace(QStringLiteral("{LO}"), col(t.l.owner));
}

// Reads the first column of the first row; no row counts as 0.
qint64 countOf(db::Connection& c, const QString& sql, const QString& number)
{
    db::Statement st(c, sql);
    st.bind(1, number);
    return st.next() ? st.integer(0) : 0;
}

// The next number of the type for a date, drawn the way new documents draw theirs (from the line
// table). A number that a header already holds without lines is passed over, so that two
// renumbered groups never end up sharing a number again.
QString drawNumber(db::Connection& c, const DocTypeInfo& t, const QString& date)
{
    QString candidate = getDocNo(QLatin1String(t.lines), QStringLiteral("gl_djh"), QLatin1String(t.code), date);
    const QString taken = fill("select (select count(*) from {H} where gl_djh=?)+(select count(*) from {L} where gl_djh=?)", t);
    for (;;) {
        db::Statement st(c, taken);
        st.bind(1, candidate).bind(2, candidate);
        if (!st.next() || st.integer(0) == 0) return candidate;
        // The first 8 characters stay and the rest counts up as a number: a tail of 1009 becomes
        // 1010. The loop then tests the new candidate against headers and lines again.
        candidate = candidate.left(8) + QString::number(candidate.mid(8).toInt() + 1);
    }
}

}  // namespace

QString headersUnderNumberSql(DocType type)
{
    const DocTypeInfo& t = docTypeInfo(type);
    return t.renumbersDrafts ? fill("select count(*) from {H} where gl_djh=?", t) : QString();
}

QString linesUnderNumberSql(DocType type)
{
    // With a pending header of A and lines of A, B and B this gives 3 and 2; once a header there
    // is audited it gives 3 and 0. Lines under a number without any header are not counted as
    // drafts. The outer coalesce turns the empty sum of no lines into 0.
    return fill("select count(*),coalesce(sum(case when not exists (select 1 from {H} h where h.gl_djh=l.gl_djh and "
                "(coalesce(h.{O},'')=coalesce(l.{LO},'') or h.{S}=1)) and exists (select 1 from {H} h where h.gl_djh=l.gl_djh) "
                "then 1 else 0 end),0) from {L} l where l.gl_djh=?",
                docTypeInfo(type));
}

int separateForeignDrafts(db::Connection& c, DocType type, const QString& number)
{
    const DocTypeInfo& t = docTypeInfo(type);
    Work tx(c);
    QString date;
    {
        db::Statement st(c, fill("select {D} from {H} where gl_djh=? order by id limit 1", t));
        st.bind(1, number);
        if (st.next()) date = st.text(0);
    }
    std::vector<QString> owners;
    // Without a header there is no date to draw for, so nothing moves and the result is 0.
    if (!date.isEmpty()) {
        // Owners are collected first, since the loop below changes the very lines this select
        // reads. A null owner and an empty one form one group, here and in the update.
        db::Statement st(c, fill("select distinct coalesce(l.{LO},'') from {L} l where l.gl_djh=? and not exists (select 1 "
                                 "from {H} h where h.gl_djh=l.gl_djh and (coalesce(h.{O},'')=coalesce(l.{LO},'') or h.{S}=1))",
                                 t));
        st.bind(1, number);
        while (st.next()) owners.push_back(st.text(0));
    }
    for (const QString& op : owners) {
        // A draft's date is stored text: one not of the form yyyy-MM-dd is named with its number.
        docDate(date, number);
        // Earlier groups have already been moved in this transaction, so drawNumber sees their
        // numbers as taken.
        const QString fresh = drawNumber(c, t, date);
        db::Statement lines(c, fill("update {L} set gl_djh=? where gl_djh=? and coalesce({LO},'')=?", t));
        lines.bind(1, fresh).bind(2, number).bind(3, op);
        lines.run();
    }
    tx.commit();
    return static_cast<int>(owners.size());
}

void ownLinesByMaker(db::Connection& c, DocType type, const QString& number)
{
    const DocTypeInfo& t = docTypeInfo(type);
    // The last condition is needed: without a pending header the inner select would give null and
    // wipe the owner. Afterwards no line under the number is foreign any more, so drafts that
    // should leave must be separated before this runs.
    c.exec(fill("update {L} set {LO}=(select h.{O} from {H} h where h.gl_djh={L}.gl_djh and h.{S}=0 order by h.id limit 1) "
                "where gl_djh=? and not exists (select 1 from {H} h where h.gl_djh={L}.gl_djh and coalesce(h.{O},'')=coalesce({L}.{LO},'')) "
                "and exists (select 1 from {H} h where h.gl_djh={L}.gl_djh and h.{S}=0)",
                t),
           {number});
}

bool renumberDrafts(db::Connection& c, DocType type, const QString& number, qint64 headers)
{
    const DocTypeInfo* t = &docTypeInfo(type);
    if (!t->renumbersDrafts) return false;

    Work tx(c);
    // A negative count means the caller has not read it.
    if (headers < 0) headers = countOf(c, headersUnderNumberSql(type), number);
    if (headers <= 1) {
        tx.commit();
        return false;
    }

    bool haveHolder = false;
    {
        // If several audited headers share the number, the one with the highest id is the holder.
        // Only its operator's pending headers are deleted; the lines stay under the number.
        db::Statement st(c, fill("select {O} from {H} where gl_djh=? and {S}=1 order by id desc limit 1", *t));
        st.bind(1, number);
        if (st.next()) {
            haveHolder = true;
            const QString holder = st.text(0);
            // Ends the read before rows of the same table are deleted.
            st.reset();
            db::Statement del(c, fill("delete from {H} where {S}=0 and {O}=? and gl_djh=?", *t));
            del.bind(1, holder).bind(2, number);
            del.run();
            if (countOf(c, fill("select count(*) from {H} where {S}=0 and gl_djh=?", *t), number) == 0) {
                tx.commit();
                return true;
            }
        }
    }

    struct Group {
        QString op;
        qint64 rid;
        QString date;
    };
    std::vector<Group> groups;
    {
        // One group per operator: the lowest id among its pending headers, with that header's own
        // date.
        db::Statement st(c, fill("select a.op,a.rid,h.{D} from (select {O} as op,min(id) as rid from {H} "
                             "where {S}=0 and gl_djh=? group by {O}) a join {H} h on h.id=a.rid "
                             "order by a.op",
                             *t));
        st.bind(1, number);
        while (st.next()) groups.push_back({st.text(0), st.integer(1), st.text(2)});
    }

    // Without a holder the first group is left as it is. Pending headers 4 (B), 7 (A) and 9 (B)
    // give the groups A/7 and B/4: A keeps the number, header 4 and B's lines get a new one, and
    // header 9 is deleted. With a holder, group 0 moves too.
    for (size_t i = haveHolder ? 0 : 1; i < groups.size(); ++i) {
        const Group& g = groups[i];
        // A draft's date is stored text: one not of the form yyyy-MM-dd is named with its number.
        docDate(g.date, number);
        const QString renumbered = drawNumber(c, *t, g.date);
        db::Statement header(c, fill("update {H} set gl_djh=? where id=?", *t));
        header.bind(1, renumbered).bind(2, g.rid);
        header.run();
        db::Statement lines(c, fill("update {L} set gl_djh=? where gl_djh=? and {LO}=?", *t));
        lines.bind(1, renumbered).bind(2, number).bind(3, g.op);
        lines.run();
        db::Statement copies(c, fill("delete from {H} where {S}=0 and gl_djh=? and {O}=? and id<>?", *t));
        copies.bind(1, number).bind(2, g.op).bind(3, g.rid);
        copies.run();
    }
    tx.commit();
    return true;
}

}  // namespace jxc::posting
