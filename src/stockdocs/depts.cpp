/*
 * Keeps the project and department lists and carries a changed name into the rows that copied it.
 * Each command cleans the typed name first, then opens a transaction, tests, writes and commits;
 * an early return leaves without a commit. Project names must be unique because other tables refer
 * to a project by its name, whereas departments are tied by code and may share a name.
 */
#include "stockdocs/depts.h"

#include "core/dbo.h"
#include "core/numbering.h"
#include "core/textsafe.h"

namespace jxc::stockdocs {

QString storedProjectName(const QString& typed) { return safeNameText(typed.trimmed()); }

namespace {

// The refusal of a name, or "" when it can be stored for the row `id` (0: a new row).
QString projectNameProblem(const QString& stored, qint64 id)
{
    // Tests the cleaned text, so a name that cleaning leaves empty is refused as well.
    if (stored.isEmpty()) return kProjectNameRequired;
    // Leaving out the row's own id lets a project keep its name: row 7 can be saved again under
    // the name it has. A new row passes 0 to compare with every row.
    if (!getSqlValue(QStringLiteral("select id from jxc_xmb where xm_name=? and id<>? limit 1"), {stored, id}).isEmpty())
        return kProjectNameTaken;
    return {};
}

}  // namespace

cmd::Outcome addProject(const QString& name, QString* code)
{
    const QString stored = storedProjectName(name);
    db::Transaction tx(currentDb());
    const QString problem = projectNameProblem(stored, 0);
    if (!problem.isEmpty()) return cmd::Outcome::refused(problem);
    // The code is drawn in the same transaction as the insert that uses it.
    const QString sn = getNextSn(QStringLiteral("jxc_xmb"), QStringLiteral("xm_sn"));
    execSql(QStringLiteral("insert into jxc_xmb (xm_sn,xm_name) values (?,?)"), {sn, stored});
    tx.commit();
    // Set after the commit, so a caller does not receive the code of a row that was not stored.
    if (code) *code = sn;
    return cmd::Outcome::done();
}

cmd::Outcome renameProject(qint64 id, const QString& name)
{
    const QString stored = storedProjectName(name);
    db::Transaction tx(currentDb());
    const QString problem = projectNameProblem(stored, id);
    if (!problem.isEmpty()) return cmd::Outcome::refused(problem);
    const QString old = getSqlValue(QStringLiteral("select xm_name from jxc_xmb where id=?"), {id});
    // An empty result can mean a missing row or an empty name; the second lookup tells them apart,
    // and a missing row changes nothing.
    if (old.isEmpty() && !rowExists(QStringLiteral("jxc_xmb"), QStringLiteral("id"), QString::number(id)))
        return cmd::Outcome::nothing();
    // The same stored name needs no write, so the transaction ends without a commit.
    if (old == stored) return cmd::Outcome::done();
    execSql(QStringLiteral("update jxc_xmb set xm_name=? where id=?"), {stored, id});
    execSql(QStringLiteral("update jxc_goodslist set xm_name=? where xm_name=?"), {stored, old});
    execSql(QStringLiteral("update jxc_bmlyd set xm_name=? where xm_name=?"), {stored, old});
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome deleteProject(qint64 id)
{
    db::Transaction tx(currentDb());
    // A missing row yields "", which differs from the built-in code; the delete then touches no
    // row and still reports done.
    if (getSqlValue(QStringLiteral("select xm_sn from jxc_xmb where id=?"), {id}) == kBuiltInProjectSn)
        return cmd::Outcome::refused(kBuiltInProject);
    execSql(QStringLiteral("delete from jxc_xmb where id=?"), {id});
    tx.commit();
    return cmd::Outcome::done();
}

bool departmentInUse(const QString& code)
{
    // Returns one row when either table has the code and none otherwise, so an empty value means
    // unused.
    return !getSqlValue(QStringLiteral("select 1 where exists(select 1 from jxc_scrkd where de_sn=?) "
                                       "or exists(select 1 from jxc_bmlyd where de_sn=?)"),
                        {code, code})
                .isEmpty();
}

cmd::Outcome addDepartment(const QString& name, QString* code)
{
    const QString stored = safeSqlText(name.trimmed());
    if (stored.isEmpty()) return cmd::Outcome::refused(kDeptNameRequired);
    db::Transaction tx(currentDb());
    const QString sn = getNextSn(QStringLiteral("jxc_dept"), QStringLiteral("de_sn"));
    execSql(QStringLiteral("insert into jxc_dept (de_sn,de_name) values (?,?)"), {sn, stored});
    tx.commit();
    if (code) *code = sn;
    return cmd::Outcome::done();
}

cmd::Outcome renameDepartment(qint64 id, const QString& name)
{
    const QString stored = safeSqlText(name.trimmed());
    if (stored.isEmpty()) return cmd::Outcome::refused(kDeptNameRequired);
    db::Transaction tx(currentDb());
    db::Query& q = openSelect(QStringLiteral("select de_sn,de_name from jxc_dept where id=?"), {id});
    if (q.isEmpty()) {
        // Both paths close the query, this one before leaving and the other before the updates
        // run.
        q.close();
        return cmd::Outcome::nothing();
    }
    // The code is read along with the old name because the ledger update below matches on both.
    const QString code = q.field(QStringLiteral("de_sn")).asString();
    const QString old = q.field(QStringLiteral("de_name")).asString();
    q.close();
    execSql(QStringLiteral("update jxc_dept set de_name=? where id=?"), {stored, id});
    // Supplier or customer rows that share the code carry another name and stay as they are.
    if (old != stored)
        execSql(QStringLiteral("update jxc_goodslist set ghs_name=? where ghs_sn=? and ghs_name=?"), {stored, code, old});
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome deleteDepartment(qint64 id)
{
    db::Transaction tx(currentDb());
    const QString code = getSqlValue(QStringLiteral("select de_sn from jxc_dept where id=?"), {id});
    // The use test works on the code, so it is fetched first; a row without one ends the command
    // unchanged.
    if (code.isEmpty()) return cmd::Outcome::nothing();
    if (departmentInUse(code)) return cmd::Outcome::refused(kDeptInUse);
    execSql(QStringLiteral("delete from jxc_dept where id=?"), {id});
    tx.commit();
    return cmd::Outcome::done();
}

}  // namespace jxc::stockdocs
