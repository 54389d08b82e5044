/*
 * Adds, changes, copies and deletes operators, and changes passwords. Other tables store an
 * operator by name, so the schema catalogue is searched for the columns that hold one, and rename
 * and delete both work from that list. A rename rewrites them all; a delete sorts the tables by
 * operatorRowsOf into those that refuse it, those that keep their rows and those that lose them.
 * The writing commands check and write inside one transaction, and a refusal or an open question
 * returns before the commit.
 */
#include "admin/operators.h"

#include "admin/rightpositions.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/passwords.h"
#include "core/schemacatalog.h"
#include "core/textsafe.h"
#include "platform/db/statement.h"
#include "platform/format/numtext.h"
#include "posting/doctypes.h"

namespace jxc::admin {

namespace {

// An empty code fails without a query, so a form with no role chosen is refused like one whose
// role was deleted.
bool roleExists(const QString& roleSn)
{
    return !roleSn.isEmpty() && !getSqlValue(QStringLiteral("select id from jxc_role where r_sn=?"), {roleSn}).isEmpty();
}

// The checks shared by add and modify that need no database: name, then passwords. Returns the
// stored form of the name, or the refusal.
std::optional<cmd::Outcome> checkTyped(const OperatorInput& in)
{
    if (in.name.trimmed().isEmpty()) return cmd::Outcome::refused(kOperatorNameRequired);
    // Two empty fields pass: addOperator then stores an empty password, while modifyOperator keeps
    // the old one.
    if (in.password.trimmed() != in.password2.trimmed()) return cmd::Outcome::refused(kOperatorPasswordsDiffer);
    // nullopt means that both checks passed and the caller may go on.
    return std::nullopt;
}

// addOperator has no id yet and passes 0; modifyOperator passes its own id, so that keeping one's
// name is not a clash.
bool nameTakenByOther(const QString& name, qint64 id)
{
    return !getSqlValue(QStringLiteral("select id from jxc_admin where a_name=? and id<>?"), {name, id}).isEmpty();
}

// "a=? or b=?", each column after `prefix` ("h.").
QString whereAnyIs(const QStringList& columns, const QString& prefix = {})
{
    // With the columns a_name and x_checker and the prefix "h." this gives "h.a_name=? or
    // h.x_checker=?". The result has no brackets of its own, so a caller that adds another
    // condition must supply them, and it must bind one value per column.
    QStringList terms;
    for (const QString& c : columns) terms << prefix + c + QStringLiteral("=?");
    return terms.join(QStringLiteral(" or "));
}

// The kind of document a table holds the headers or lines of, nullptr for other tables.
const posting::DocTypeInfo* documentTable(const QString& table, bool* lines)
{
    // `lines` is written only on a match, so the caller sets it to false beforehand.
    for (const posting::DocTypeInfo& t : posting::docTypes()) {
        if (table == QLatin1String(t.header) || table == QLatin1String(t.lines)) {
            *lines = table == QLatin1String(t.lines);
            return &t;
        }
    }
    return nullptr;
}

QString otherRowsText(const QString& table)
{
    static const std::pair<const char16_t*, const char16_t*> kTexts[] = {
        {u"jxc_tempspxf", u"选好而还没有确定的商品"},
        {u"jxc_goodslist", u"库存明细账"},
        {u"jxc_ysyfk", u"往来账"},
        {u"jxc_ysyfk_dj", u"收付款登记单"},
        {u"jxc_wxfk", u"移动支付记录"},
        {u"jxc_khbj", u"客户报价"},
        {u"jxc_plxx", u"组合商品的组件"},
    };
    for (const auto& [t, text] : kTexts)
        if (table == QString::fromUtf16(t)) return QString::fromUtf16(text);
    // A table without a text of its own is named by its table name, so the refusal still says
    // where the rows are.
    return QStringLiteral("其他记录（%1）").arg(table);
}

// What of the operator's one table holds the name, "" for nothing: the first document (its kind,
// number and whether it is pending or unsaved) or the kind of rows.
QString businessIn(db::Connection& c, const OperatorNameColumns& t, const QString& name)
{
    const TableDef* def = findTableDef(t.table);
    // Not every table has a document number; for those the query selects '' in its place, which
    // keeps column 0 readable.
    const bool numbered = def && def->column(QStringLiteral("gl_djh"));
    bool lines = false;
    const posting::DocTypeInfo* doc = documentTable(t.table, &lines);
    // Only a header has a status. For other tables the query selects the constant 1, so they never
    // read as pending.
    const QString status = doc && !lines ? QString::fromLatin1(doc->h.status) : QString();
    // Lines of a document whose header names the operator are said with the header.
    const QStringList headerColumns = doc ? QStringList{QStringLiteral("a_name"), QString::fromLatin1(doc->h.checker)} : QStringList();
    // Leaves out lines whose header carries the name as maker or checker. Without it one saved
    // document would be reported twice, once from its header table and once from its lines table.
    const QString covered = lines ? QStringLiteral(" and not exists (select 1 from %1 h where h.gl_djh=%2.gl_djh and (%3))")
                                        .arg(QString::fromLatin1(doc->header), t.table, whereAnyIs(headerColumns, QStringLiteral("h.")))
                                  : QString();
    db::Statement st(c, QStringLiteral("select %1,%2 from %3 where (%4)%5 order by id limit 1")
                            .arg(numbered ? QStringLiteral("gl_djh") : QStringLiteral("''"),
                                 status.isEmpty() ? QStringLiteral("1") : QStringLiteral("coalesce(%1,0)").arg(status), t.table,
                                 whereAnyIs(t.columns), covered));
    // Bind positions count from 1 and follow the order in the text: first the table's own columns,
    // then the header columns inside the not exists. With one line column and two header columns
    // the name is bound three times.
    int n = 0;
    for (int i = 0; i < t.columns.size(); ++i) st.bind(++n, name);
    if (lines)
        for (int i = 0; i < headerColumns.size(); ++i) st.bind(++n, name);
    if (!st.next()) return {};
    const QString number = st.text(0);
    if (!doc) return otherRowsText(t.table) + (number.isEmpty() ? QString() : QLatin1Char(' ') + number);
    posting::DocType type = doc->type;
    // The number decides the kind when docTypeOf recognises it; otherwise the name of the table's
    // own document type is used.
    const QString kind = QString::fromUtf8(posting::docTypeOf(number, type) ? posting::docTypeInfo(type).name : doc->name);
    // A null status was turned into 0 by the coalesce and so counts as pending too.
    if (!lines) return kind + QLatin1Char(' ') + number + (st.integer(1) == 0 ? QStringLiteral("（待审核）") : QString());
    // Lines under a number no saved header holds are an operator's unsaved document.
    if (!number.isEmpty() &&
        !getSqlValue(QStringLiteral("select id from %1 where gl_djh=? limit 1").arg(QString::fromLatin1(doc->header)), {number})
             .isEmpty())
        return kind + QLatin1Char(' ') + number;
    return QStringLiteral("未保存的") + kind + (number.isEmpty() ? QString() : QLatin1Char(' ') + number);
}

}  // namespace

std::vector<OperatorNameColumns> operatorNameColumns()
{
    std::vector<OperatorNameColumns> out;
    for (const TableDef& t : schemaCatalog()) {
        // The operators' own table must stay out: operatorRowsOf would class it as business, and
        // the operator's own row would then refuse every delete.
        if (t.name == QLatin1String("jxc_admin")) continue;
        QStringList columns;
        // Columns are found by their names in the catalogue, so a new table with a_name or a
        // *_checker column joins rename and delete without a change here.
        for (const ColumnDef& col : t.columns)
            if (col.name == QLatin1String("a_name") || col.name.endsWith(QLatin1String("_checker"))) columns << col.name;
        if (!columns.isEmpty()) out.push_back({t.name, columns});
    }
    return out;
}

OperatorRows operatorRowsOf(const QString& table)
{
    if (table == QLatin1String("jxc_log")) return OperatorRows::KeptAsHistory;
    for (const char* t : {"jxc_skin", "jxc_jxchz", "jxc_importchk", "jxc_importdata", "jxc_goodstmp", "jxc_goodsdwtmp"})
        if (table == QLatin1String(t)) return OperatorRows::GoWithOperator;
    // Business is the default, so a table not listed above blocks the delete instead of losing
    // rows. A new per-operator work table has to be added to the list to be cleared with its
    // operator.
    return OperatorRows::Business;
}

cmd::Outcome addOperator(const OperatorInput& in)
{
    if (auto refused = checkTyped(in)) return *refused;
    // The name is brought to its stored form before the duplicate check, which compares it with
    // stored names.
    const QString name = safeNameText(in.name.trimmed());
    db::Transaction tx(currentDb());
    if (nameTakenByOther(name, 0)) return cmd::Outcome::refused(kOperatorNameTaken);
    if (!roleExists(in.roleSn)) return cmd::Outcome::refused(kOperatorRoleGone);
    const QString sn = getNextSn(QStringLiteral("jxc_admin"), QStringLiteral("a_sn"));
    execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd,a_jy,a_jyt) values (?,?,?,?,?,?,0)"),
            {sn, name, in.roleSn, fmt::round8(in.zreoje), hashPassword(in.password), false});
    tx.commit();
    return cmd::Outcome::done(sn);
}

cmd::Outcome modifyOperator(qint64 id, const OperatorInput& in)
{
    if (auto refused = checkTyped(in)) return *refused;
    const QString name = safeNameText(in.name.trimmed());
    db::Transaction tx(currentDb());
    const QString sn = getSqlValue(QStringLiteral("select a_sn from jxc_admin where id=?"), {id});
    // An empty code is taken as a missing row, so a concurrent delete ends here and writes
    // nothing.
    if (sn.isEmpty()) return cmd::Outcome::nothing();
    if (nameTakenByOther(name, id)) return cmd::Outcome::refused(kOperatorNameTaken);
    // The built-in operator is known by its code, which no update here changes; its name may be
    // changed freely.
    const bool builtin = sn == kBuiltinSn;
    // The built-in operator always holds the built-in role and can never be locked out.
    const QString role = builtin ? kBuiltinSn : in.roleSn;
    const bool disabled = builtin ? false : in.disabled;
    if (!roleExists(role)) return cmd::Outcome::refused(kOperatorRoleGone);
    // Must be read before the update below. Afterwards it would equal the new name, and the rows
    // under the old one would not be carried along.
    const QString old = getSqlValue(QStringLiteral("select a_name from jxc_admin where id=?"), {id});
    // The disabled flag is stored twice, as a boolean in a_jy and as 0 or 1 in a_jyt; both have to
    // be written together to agree.
    execSql(QStringLiteral("update jxc_admin set a_name=?,r_sn=?,a_zreoje=?,a_jy=?,a_jyt=? where id=?"),
            {name, role, fmt::round8(in.zreoje), disabled, disabled ? 1 : 0, id});
    // The password has a statement of its own, so leaving the fields blank does not touch the
    // stored hash.
    if (!in.password.trimmed().isEmpty())
        execSql(QStringLiteral("update jxc_admin set a_pwd=? where id=?"), {hashPassword(in.password), id});
    // Documents, drafts, picks and ledger rows know their operator by name only: the name moves
    // with the operator, or the documents would belong to nobody and the operator could be
    // deleted from under them.
    if (old != name)
        for (const OperatorNameColumns& t : operatorNameColumns())
            for (const QString& column : t.columns)
                execSql(QStringLiteral("update %1 set %2=? where %2=?").arg(t.table, column), {name, old});
    // One commit covers the operator and all renamed rows, so no document is left under a name
    // that has no operator.
    tx.commit();
    // Done only after the commit: a failed transaction must not leave the session under a name the
    // database does not hold.
    if (old != name && sessionOperatorId(currentDb()) == id) adminName = name;
    return cmd::Outcome::done(sn);
}

cmd::Outcome deleteOperator(qint64 id, const cmd::Answers& answers)
{
    db::Transaction tx(currentDb());
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select a_sn,a_name from jxc_admin where id=?"), {id});
    if (q.isEmpty()) return cmd::Outcome::nothing();
    const QString sn = q.field(QStringLiteral("a_sn")).asString();
    const QString name = q.field(QStringLiteral("a_name")).asString();
    // Fetched once, for the search for business rows and for the clean-up after the delete.
    const std::vector<OperatorNameColumns> tables = operatorNameColumns();
    // Every business table is searched before refusing, so the message lists one finding per table
    // instead of stopping at the first.
    QStringList business;
    for (const OperatorNameColumns& t : tables)
        if (operatorRowsOf(t.table) == OperatorRows::Business)
            if (const QString what = businessIn(currentDb(), t, name); !what.isEmpty()) business << what;
    if (!business.isEmpty())
        return cmd::Outcome::refused(kOperatorHasBusiness + QStringLiteral("\r\n\r\n该操作员名下有：\r\n") +
                                     business.join(QStringLiteral("\r\n")));
    // Comes after the business check, so a built-in operator with documents is refused with the
    // list of them.
    if (sn == kBuiltinSn) return cmd::Outcome::refused(kBuiltinOperatorNotDeleted);
    // Each call runs the checks above from the start, so the call that brings the answer also sees
    // business entered while the question was open.
    if (auto question = answers.ask(kOperatorDeleteQuestion)) return *question;
    execSql(QStringLiteral("delete from jxc_admin where id=?"), {id});
    // The name is bound once for each column that whereAnyIs puts into the condition. Log rows are
    // neither searched nor deleted.
    for (const OperatorNameColumns& t : tables)
        if (operatorRowsOf(t.table) == OperatorRows::GoWithOperator)
            execSql(QStringLiteral("delete from %1 where %2").arg(t.table, whereAnyIs(t.columns)),
                    QVariantList(t.columns.size(), name));
    tx.commit();
    return cmd::Outcome::done();
}

// Takes a_pwd as stored, not a typed password, and already puts the prefix before the name;
// pasteOperator adds the code.
std::optional<CopiedOperator> copyOperator(qint64 id)
{
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select a_name,r_sn,a_pwd,a_zreoje from jxc_admin where id=?"), {id});
    if (q.isEmpty()) return std::nullopt;
    return CopiedOperator{kCopyPrefix + q.field(QStringLiteral("a_name")).asString(), q.field(QStringLiteral("r_sn")).asString(),
                          q.field(QStringLiteral("a_pwd")).asString(), q.field(QStringLiteral("a_zreoje")).asFloat()};
}

// The stored password is inserted as it is. Passing it through hashPassword again would hash the
// hash, and the copied operator's password would no longer match.
cmd::Outcome pasteOperator(const CopiedOperator& copy)
{
    db::Transaction tx(currentDb());
    if (!roleExists(copy.roleSn)) return cmd::Outcome::refused(kOperatorRoleGone);
    // The code also ends the name, so pasting one copy twice gives two different names.
    const QString sn = getNextSn(QStringLiteral("jxc_admin"), QStringLiteral("a_sn"));
    // Enabled (0, not empty): the login offers only operators whose flag is 0.
    execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd,a_jy,a_jyt) values (?,?,?,?,?,?,0)"),
            {sn, copy.name + sn, copy.roleSn, fmt::round8(copy.zreoje), copy.storedPassword, false});
    tx.commit();
    return cmd::Outcome::done(sn);
}

cmd::Outcome changePassword(const QString& operatorName, const QString& current, const QString& newPassword,
                            const QString& repeated)
{
    if (newPassword.trimmed() != repeated.trimmed()) return cmd::Outcome::refused(kNewPasswordsDiffer);
    db::Transaction tx(currentDb());
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select id,a_pwd from jxc_admin where a_name=? order by id"), {operatorName});
    qint64 id = -1;
    // Tries the rows of that name in id order until one accepts the current password; an id of -1
    // afterwards means that none did, or that the name does not exist.
    for (; !q.eof() && id < 0; q.next())
        if (verifyPassword(q.field(QStringLiteral("a_pwd")).asString(), current)) id = q.field(QStringLiteral("id")).asLargeInt();
    if (id < 0) return cmd::Outcome::refused(kCurrentPasswordWrong);
    // Updates by the id that was matched, not by name, so another row of the same name keeps its
    // password.
    execSql(QStringLiteral("update jxc_admin set a_pwd=? where id=?"), {hashPassword(newPassword), id});
    tx.commit();
    return cmd::Outcome::done(kPasswordChanged);
}

}  // namespace jxc::admin
