/*
 * Adds, changes and deletes suppliers and customers, together with the opening balance each may
 * start with. One set of functions serves both sides: partnerSideInfo supplies the table, column
 * names, ledger side and messages, and the code branches only where the two tables differ.
 * rowValues brings typed input into its stored form, and writeOpening records an opening amount as
 * a registration plus a ledger row. Each command checks and asks first, writes afterwards and
 * commits last, so an early return commits nothing. Balances are not computed here but by
 * posting::recalcBalances, which has to follow a change to the opening rows.
 */
#include "masterdata/partnerservice.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/pycomm.h"
#include "core/textsafe.h"
#include "platform/format/datetime.h"
#include "posting/balances.h"
#include "posting/rounding.h"

namespace jxc::masterdata {

namespace {

// The values are positional and must keep the order of PartnerSideInfo's fields. The text 期初应付款 is
// also data: it is stored in k_djtxt, and openingEditable, modifyPartner and hasBusiness recognise
// opening rows by it. Changing it would make opening rows already stored look like business.
const PartnerSideInfo kSupplier{
    QStringLiteral("jxc_ghsxx"),
    QStringLiteral("ghs_"),
    QStringLiteral("ghs"),
    posting::Side::Supplier,
    QStringLiteral("YF"),
    QStringLiteral("期初应付款"),
    QStringLiteral("供货商的期初应付款"),
    QStringLiteral("供货商名称必须填写！"),
    QStringLiteral("供货商名称已经存在，确认重复添加吗？"),
    QStringLiteral("供货商名称已经存在，确认可以重复吗？"),
    QStringLiteral("该供货商已发生过业务，不能删除！"),
    QStringLiteral("该供货商为系统内置供货商，不能删除！"),
    QStringLiteral("您确定要删除当前供货商吗！"),
};

// Same order as kSupplier. "YS" is passed to getDocNo for the opening's number and stored as its
// k_djlx.
const PartnerSideInfo kCustomer{
    QStringLiteral("jxc_khxx"),
    QStringLiteral("kh_"),
    QStringLiteral("kh"),
    posting::Side::Customer,
    QStringLiteral("YS"),
    QStringLiteral("期初应收款"),
    QStringLiteral("客户的期初应收款"),
    QStringLiteral("客户名称必须填写！"),
    QStringLiteral("客户已经存在，确认重复添加吗？"),
    QStringLiteral("客户已经存在，确认可以重复吗？"),
    QStringLiteral("该客户已发生过业务，不能删除！"),
    QStringLiteral("该客户为系统内置客户，不能删除！"),
    QStringLiteral("您确定要删除当前客户吗！"),
};

// The opening amount may no longer be changed: something was posted for the supplier since.
const QString kOpeningLocked = QStringLiteral("该供货商已发生过业务，期初应付不能再修改！");

// Answers whether a row exists; the selected value is ignored.
bool found(const QString& sql, const db::Params& params)
{
    bool f = false;
    db::scalarText(currentDb(), sql, params, &f);
    return f;
}

// The row values both windows write, in their stored form.
struct PartnerRow {
    // typeSn is filled for customers only; a supplier refers to its type by name.
    QString name, jm, contact, tele, address, note, zone, type, typeSn;
};

// Can read the database: a customer without a type code gets one looked up, so callers run it
// inside their transaction.
PartnerRow rowValues(PartnerSide side, const PartnerInput& in)
{
    PartnerRow r;
    const QString name = in.name.trimmed();
    r.name = safeNameText(name);
    // The short code is taken from the name as typed, before sanitising, and then sanitised
    // itself.
    r.jm = safeNameText(getAnsiPinyinCode(name));
    r.contact = safeNameText(in.contact.trimmed());
    r.tele = safeNameText(in.tele.trimmed());
    r.address = safeSqlText(in.address.trimmed());
    const QString note = in.note.trimmed();
    // An explicit limit wins: 200 from the import keeps 200 characters. With no limit a supplier's
    // note is cut to kSupplierNoteKept, while a customer's gets -1 and is kept whole.
    const int keep = in.noteChars > 0 ? in.noteChars : (side == PartnerSide::Supplier ? kSupplierNoteKept : -1);
    r.note = safeNameText(keep > 0 ? note.left(keep) : note);
    r.zone = safeNameText(in.zone.trimmed());
    // Stored for suppliers exactly as passed in; the import sanitises it beforehand.
    r.type = in.type;
    if (side == PartnerSide::Customer) {
        r.typeSn = in.typeSn;
        r.type = in.type.trimmed();
        if (r.typeSn.isEmpty()) {
            // A customer always has a type: the first one, retail as the types are created.
            db::Query q(&currentDb(), QStringLiteral("khtype"));
            q.open(QStringLiteral("select kt_sn,kt_name from jxc_khtype order by id limit 1"));
            if (!q.isEmpty()) {
                r.typeSn = q.field(QStringLiteral("kt_sn")).asString();
                r.type = q.field(QStringLiteral("kt_name")).asString().trimmed();
            }
        }
    }
    return r;
}

// The registration and its ledger copy for an opening amount; the chain and the partner's balance
// come from the ledger routine.
void writeOpening(const PartnerSideInfo& s, const QString& sn, double amount, const QString& note)
{
    db::Connection& c = currentDb();
    // Rows a deleted partner of the same code may have left behind.
    c.exec(QStringLiteral("delete from jxc_ysyfk_dj where k_type=? and k_ghskh=?"), {s.side, sn});
    c.exec(QStringLiteral("delete from jxc_ysyfk where k_type=? and k_ghskh=?"), {s.side, sn});
    // The registration is written as already audited: the same day is its date and its audit date,
    // and the operator is both its author and its checker.
    const QString day = fmt::dateText(fmt::today());
    const QString number = getDocNo(QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), s.docPrefix, day);
    c.exec(QStringLiteral("insert into jxc_ysyfk_dj (gl_djh,k_rq,k_type,k_ghskh,k_djlx,k_djtxt,k_fkfs,k_yfje,k_ljje,"
                          "k_sfje,k_yhje,k_qcje,k_flag,k_note,u_sn,a_name,k_check,k_checker,k_chkrq) "
                          "values (?,?,?,?,?,?,?,?,?,0,0,0,1,?,'',?,?,?,?)"),
           {number, day, s.side, sn, s.docPrefix, s.openingText, s.openingText, amount, amount,
            note.isEmpty() ? s.openingNote : note,
            adminName, true, adminName, day});
    // Has to be read before the next insert on this connection, which would replace it.
    const qint64 id = c.lastInsertId();
    // By the registration's own id: another workstation may have drawn the same number meanwhile.
    c.exec(QStringLiteral("insert into jxc_ysyfk (k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_ljje,k_yfje,k_type,"
                          "k_djlx,k_djtxt,k_note,k_flag,k_rq,gl_djh) "
                          "select k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_ljje,k_yfje,k_type,k_djlx,k_djtxt,"
                          "k_note,k_flag,k_rq,gl_djh from jxc_ysyfk_dj where id=?"),
           {id});
    // Runs after both rows exist, because addPartner stores a balance of 0 and leaves the real one
    // to this call.
    posting::recalcBalances(c, sn, s.ledger, day);
}

// Touches every row, including the one being saved, so callers run it before they write that row's
// own flag.
void clearOtherDefaults(const PartnerSideInfo& s)
{
    currentDb().exec(QStringLiteral("update %1 set %2=0").arg(s.table, s.column("default")));
}

}  // namespace

const PartnerSideInfo& partnerSideInfo(PartnerSide side)
{
    return side == PartnerSide::Supplier ? kSupplier : kCustomer;
}

// The same trimming and sanitising that rowValues applies to the name, so a comparison with the
// table uses like for like.
QString storedPartnerName(const QString& typed) { return safeNameText(typed.trimmed()); }

// exceptId leaves one row out of the search; modifyPartner passes the partner's own id, or an
// unchanged name would count as its own duplicate.
bool partnerNameExists(PartnerSide side, const QString& typedName, qint64 exceptId)
{
    const PartnerSideInfo& s = partnerSideInfo(side);
    return found(QStringLiteral("select id from %1 where %2=? and id<>? limit 1").arg(s.table, s.column("name")),
                 {storedPartnerName(typedName), exceptId});
}

// Returns a question instead of adding when the name is taken and the answers do not settle it;
// the caller then calls again with the answer. Otherwise the row, a new region and any opening
// entry are written in one transaction.
cmd::Outcome addPartner(PartnerSide side, const PartnerInput& in, const cmd::Answers& answers, QString* newSn)
{
    const PartnerSideInfo& s = partnerSideInfo(side);
    if (in.name.trimmed().isEmpty()) return cmd::Outcome::refused(s.nameRequired);
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    // A duplicate name is allowed once confirmed, so names are not unique and other code has to go
    // by the code in sn.
    if (partnerNameExists(side, in.name))
        if (auto q = answers.ask(s.existsOnAdd)) return *q;
    const PartnerRow r = rowValues(side, in);
    // Before the insert, so the new row's default flag survives.
    if (in.isDefault) clearOtherDefaults(s);
    const QString sn = getNextSn(s.table, s.column("sn"));
    if (side == PartnerSide::Supplier) {
        // The balance column starts at 0 even when an opening amount is given; writeOpening brings
        // it up to date below.
        c.exec(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_note,"
                              "ghs_lwje,ghs_default,ghs_forbid,ghs_pl,gt_name,z_name) values (?,?,?,?,?,?,?,0,?,?,0,?,?)"),
               {sn, r.name, r.jm, r.contact, r.tele, r.address, r.note, in.isDefault, in.forbid, r.type, r.zone});
    } else {
        c.exec(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_note,kh_lwje,"
                              "kh_default,kh_forbid,kh_pl,kt_sn,kt_name,z_name) values (?,?,?,?,?,?,?,0,?,?,0,?,?,?)"),
               {sn, r.name, r.jm, r.contact, r.tele, r.address, r.note, in.isDefault, in.forbid, r.typeSn, r.type,
                r.zone});
    }
    addZoneIfMissing(r.zone);
    // A missing amount counts as 0. The sign is tested after rounding, so an amount that rounds to
    // 0 writes no ledger rows, while 500 writes a registration and a ledger row of 500 each.
    const double amount = posting::keep8(in.opening.value_or(0.0));
    if (posting::sign8(amount) != 0) writeOpening(s, sn, amount, in.openingNote);
    tx.commit();
    if (newSn) *newSn = sn;
    return cmd::Outcome::done();
}

// Looks only at the supplier's newest ledger row by id. While that is the opening row the amount
// may change; once a row with another k_djtxt follows, it is locked. Customers are not editable
// here at all.
bool openingEditable(PartnerSide side, const QString& sn)
{
    if (side != PartnerSide::Supplier) return false;
    const PartnerSideInfo& s = partnerSideInfo(side);
    const QString newest = db::scalarText(
        currentDb(), QStringLiteral("select k_djtxt from jxc_ysyfk where k_type=? and k_ghskh=? order by id desc limit 1"),
        {s.side, sn});
    return newest == s.openingText;
}

// Checks the name, the partner's existence, duplicates and the opening lock before its first
// update. The partner is found by sn, but the updates to its own row go by id.
cmd::Outcome modifyPartner(PartnerSide side, const QString& sn, const PartnerInput& in, const cmd::Answers& answers)
{
    const PartnerSideInfo& s = partnerSideInfo(side);
    if (in.name.trimmed().isEmpty()) return cmd::Outcome::refused(s.nameRequired);
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    db::Query row(&c, QStringLiteral("partner"));
    row.open(QStringLiteral("select * from %1 where %2=? order by id limit 1").arg(s.table, s.column("sn")), {sn});
    if (row.isEmpty()) return cmd::Outcome::nothing();
    const qint64 id = row.field(QStringLiteral("id")).asLargeInt();
    // Kept for the stock-ledger rename further down, which has to match rows by the name they
    // still carry.
    const QString oldName = row.field(s.column("name")).asString();

    if (partnerNameExists(side, in.name, id))
        if (auto q = answers.ask(s.existsOnModify)) return *q;
    // This local flag hides the function writeOpening for the rest of the body. An opening amount
    // passed for a customer is ignored.
    const bool writeOpening = side == PartnerSide::Supplier && in.opening.has_value();
    // Tested before any write, and only if an amount was passed, so a supplier with later business
    // can still have its other fields changed.
    if (writeOpening && !openingEditable(side, sn)) return cmd::Outcome::refused(kOpeningLocked);

    // Not const, because the built-in customer's type is replaced below whatever was typed.
    PartnerRow r = rowValues(side, in);
    if (in.isDefault) clearOtherDefaults(s);
    if (side == PartnerSide::Supplier) {
        c.exec(QStringLiteral("update jxc_ghsxx set ghs_name=?,ghs_jm=?,ghs_lxr=?,ghs_tele=?,ghs_address=?,ghs_note=?,"
                              "ghs_default=?,ghs_forbid=?,gt_name=?,z_name=? where id=?"),
               {r.name, r.jm, r.contact, r.tele, r.address, r.note, in.isDefault, in.forbid, r.type, r.zone, id});
    } else {
        if (sn == kBuiltInPartner) {
            // The built-in customer stays a retail customer, under its type's current name.
            r.typeSn = row.field(QStringLiteral("kt_sn")).asString();
            r.type = db::scalarText(c, QStringLiteral("select kt_name from jxc_khtype where kt_sn=? order by id limit 1"),
                                    {r.typeSn})
                         .trimmed();
        }
        c.exec(QStringLiteral("update jxc_khxx set kh_name=?,kh_jm=?,kh_lxr=?,kh_tele=?,kh_address=?,kh_note=?,"
                              "kh_default=?,kh_forbid=?,kt_sn=?,kt_name=?,z_name=? where id=?"),
               {r.name, r.jm, r.contact, r.tele, r.address, r.note, in.isDefault, in.forbid, r.typeSn, r.type, r.zone,
                id});
    }
    addZoneIfMissing(r.zone);
    // Compares stored forms, so an edit that differs only in outer blanks leaves the stock ledger
    // alone.
    if (r.name != oldName) {
        // Only the partner's own stock-ledger rows: a customer or department of the same name
        // keeps its rows.
        const QString flags = side == PartnerSide::Supplier ? QStringLiteral("'cj','ct','qc'") : QStringLiteral("'xs','xt'");
        // Matches code, old name and document flag together. The flags go in as a quoted list
        // because one placeholder cannot stand for several values.
        c.exec(QStringLiteral("update jxc_goodslist set ghs_name=? where ghs_sn=? and ghs_name=? and gl_flag in (%1)")
                   .arg(flags),
               {r.name, sn, oldName});
    }
    if (writeOpening) {
        // Unlike addPartner this has no test for 0: an opening changed from 500 to 0 keeps its
        // rows, now with 0. If the supplier has no opening row, openingEditable has already
        // refused.
        const double amount = posting::keep8(*in.opening);
        for (const QString& table : {QStringLiteral("jxc_ysyfk"), QStringLiteral("jxc_ysyfk_dj")})
            c.exec(QStringLiteral("update %1 set k_ljje=?,k_yfje=? where k_type=? and k_ghskh=? and k_djtxt=?").arg(table),
                   {amount, amount, s.side, sn, s.openingText});
        // The rows above were changed in place, so the balances built on them have to be worked
        // out again before the commit.
        posting::recalcBalances(c, sn, s.ledger, QString());
    }
    tx.commit();
    return cmd::Outcome::done();
}

namespace {

// Anything besides the opening rows that names the partner: a document of its side, pending or
// audited (a pending one would otherwise be left naming nobody, in no list and neither auditable
// nor deletable), or a ledger row or registration other than the opening ones.
bool hasBusiness(PartnerSide side, const QString& sn)
{
    const PartnerSideInfo& s = partnerSideInfo(side);
    const bool supplier = side == PartnerSide::Supplier;
    // Any row with the partner's code counts, whatever its state, and the first hit ends the
    // search.
    for (const QString& table : supplier ? QStringList{QStringLiteral("jxc_jhd"), QStringLiteral("jxc_thd")}
                                         : QStringList{QStringLiteral("jxc_lsxsd"), QStringLiteral("jxc_xsthd")})
        if (found(QStringLiteral("select id from %1 where %2=? limit 1").arg(table, s.column("sn")), {sn})) return true;
    for (const QString& table : {QStringLiteral("jxc_ysyfk"), QStringLiteral("jxc_ysyfk_dj")}) {
        // coalesce matters here: a NULL k_djtxt compared with <> gives NULL, and the row would be
        // missed. As '' it differs from the opening text and counts as business.
        if (found(QStringLiteral("select id from %1 where k_type=? and k_ghskh=? and coalesce(k_djtxt,'')<>? limit 1")
                      .arg(table),
                  {s.side, sn, s.openingText}))
            return true;
    }
    return false;
}

}  // namespace

// Removes the partner with its opening rows, and takes care of what still refers to it. Refusals
// come before the question, so the user is only asked about a delete that can go ahead.
cmd::Outcome deletePartner(PartnerSide side, const QString& sn, const cmd::Answers& answers)
{
    const PartnerSideInfo& s = partnerSideInfo(side);
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    if (!found(QStringLiteral("select id from %1 where %2=? limit 1").arg(s.table, s.column("sn")), {sn}))
        return cmd::Outcome::nothing();
    // Comes before the built-in test, so a built-in partner with business gets the business
    // message.
    if (hasBusiness(side, sn)) return cmd::Outcome::refused(s.hasBusiness);
    if (sn == kBuiltInPartner) return cmd::Outcome::refused(s.builtIn);
    if (auto q = answers.ask(s.deleteQuestion)) return *q;

    c.exec(QStringLiteral("delete from %1 where %2=?").arg(s.table, s.column("sn")), {sn});
    // hasBusiness has just ruled out other rows, so only opening entries are left to delete here.
    // Left behind, they could be taken for those of a later partner with the same code.
    c.exec(QStringLiteral("delete from jxc_ysyfk_dj where k_type=? and k_ghskh=?"), {s.side, sn});
    c.exec(QStringLiteral("delete from jxc_ysyfk where k_type=? and k_ghskh=?"), {s.side, sn});
    // Goods of a deleted supplier move to the default supplier and do not keep a code that names
    // nobody.
    if (side == PartnerSide::Supplier)
        c.exec(QStringLiteral("update jxc_goods set ghs_sn=? where ghs_sn=?"), {getDefaultGhsSn(), sn});
    else  // the customer's own prices go with the customer
        c.exec(QStringLiteral("delete from jxc_khbj where kh_sn=?"), {sn});
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome setPartnerForbid(PartnerSide side, qint64 id, bool forbid)
{
    const PartnerSideInfo& s = partnerSideInfo(side);
    db::Transaction tx(currentDb());
    // The number of changed rows tells a missing id apart from a success; no separate lookup is
    // needed.
    const int n = currentDb().exec(QStringLiteral("update %1 set %2=? where id=?").arg(s.table, s.column("forbid")),
                                   {forbid, id});
    tx.commit();
    return n > 0 ? cmd::Outcome::done() : cmd::Outcome::nothing();
}

// Replaces the generated short code with a typed one, trimmed and in capitals: " abc " becomes
// "ABC" before sanitising. modifyPartner builds the code from the name again, so a later save
// there overwrites it.
cmd::Outcome setPartnerShortCode(PartnerSide side, qint64 id, const QString& typed)
{
    const PartnerSideInfo& s = partnerSideInfo(side);
    db::Transaction tx(currentDb());
    const int n = currentDb().exec(QStringLiteral("update %1 set %2=? where id=?").arg(s.table, s.column("jm")),
                                   {safeNameText(typed.trimmed().toUpper()), id});
    tx.commit();
    return n > 0 ? cmd::Outcome::done() : cmd::Outcome::nothing();
}

}  // namespace jxc::masterdata
