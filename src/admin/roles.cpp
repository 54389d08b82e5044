/*
 * Saves and deletes roles, whose rights are one string per module column. The column names come
 * from rightGroups(), and the values are bound in the same order, so the statements follow that
 * table when it changes. Operators refer to a role by its code, which is set once on insert and
 * never updated here.
 */
#include "admin/roles.h"

#include "admin/rightpositions.h"
#include "core/dbo.h"
#include "core/numbering.h"
#include "core/textsafe.h"

namespace jxc::admin {

namespace {

// The right strings in the column order of the statements below, rcgl last and empty.
QStringList columnsInOrder()
{
    QStringList cols;
    for (const RightGroup& g : rightGroups()) cols << g.column;
    return cols;
}

}  // namespace

cmd::Outcome saveRole(qint64 id, const RoleInput& in)
{
    const QString trimmed = in.name.trimmed();
    if (trimmed.isEmpty()) return cmd::Outcome::refused(kRoleNameRequired);
    const QString name = safeNameText(trimmed);
    const QStringList cols = columnsInOrder();

    db::Transaction tx(currentDb());
    QString sn;
    if (id != 0) {
        sn = getSqlValue(QStringLiteral("select r_sn from jxc_role where id=?"), {id});
        if (sn.isEmpty()) return cmd::Outcome::nothing();
        if (sn == kBuiltinSn) return cmd::Outcome::refused(kBuiltinRoleNotModified);
    }
    // For a new role the id is 0; for an existing one its own row is left out, so it can be saved
    // under its old name.
    if (!getSqlValue(QStringLiteral("select id from jxc_role where r_name=? and id<>?"), {name, id}).isEmpty())
        return cmd::Outcome::refused(kRoleNameTaken);

    db::Params values{name};
    // value(i) gives an empty string past the end of a short list, so the number of values still
    // matches the columns.
    for (int i = 0; i < cols.size(); ++i) values << in.rights.value(i);
    values << QString();  // rcgl gates nothing and is kept empty
    if (id == 0) {
        sn = getNextSn(QStringLiteral("jxc_role"), QStringLiteral("r_sn"));
        // The insert names r_sn first, so the code goes before the name.
        values.prepend(sn);
        // One mark per value: code, name, six rights and rcgl make 9, that is 8 times "?," and a
        // last "?".
        const QString marks = QStringLiteral("?,").repeated(values.size() - 1) + QLatin1Char('?');
        execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,%1,rcgl) values (%2)").arg(cols.join(QLatin1Char(',')), marks),
                values);
    } else {
        values << id;
        // The join puts "=?" between the columns and the text after %1 supplies the last one; the
        // id comes last for the where.
        execSql(QStringLiteral("update jxc_role set r_name=?,%1=?,rcgl=? where id=?").arg(cols.join(QStringLiteral("=?,"))),
                values);
    }
    tx.commit();
    return cmd::Outcome::done(sn);
}

cmd::Outcome deleteRole(qint64 id, const cmd::Answers& answers)
{
    db::Transaction tx(currentDb());
    const QString sn = getSqlValue(QStringLiteral("select r_sn from jxc_role where id=?"), {id});
    if (sn.isEmpty()) return cmd::Outcome::nothing();
    // Checked in the deleting transaction, since operators would be left with a code that has no
    // role.
    if (!getSqlValue(QStringLiteral("select r_sn from jxc_admin where r_sn=?"), {sn}).isEmpty())
        return cmd::Outcome::refused(kRoleInUse);
    if (sn == kBuiltinSn) return cmd::Outcome::refused(kBuiltinRoleNotDeleted);
    if (auto q = answers.ask(kRoleDeleteQuestion)) return *q;
    execSql(QStringLiteral("delete from jxc_role where id=?"), {id});
    tx.commit();
    return cmd::Outcome::done();
}

}  // namespace jxc::admin
