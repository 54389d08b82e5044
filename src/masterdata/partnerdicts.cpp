/*
 * Adds, renames and deletes the supplier types, regions and customer types that partner rows store
 * by name. Each command commits its one transaction as its last database step, so a refusal, an
 * open question or a missing row returns before anything is committed. Both deletes go through
 * deleteUnusedRow, which searches the partner tables for the name first. Renaming a customer type
 * is the one command here that also rewrites partner rows.
 */
#include "masterdata/partnerdicts.h"

#include "core/dbo.h"
#include "core/numbering.h"
#include "core/pycomm.h"
#include "core/textsafe.h"

namespace jxc::masterdata {

namespace {

// Only the flag matters; the value read is dropped, so callers may select any column.
bool found(const QString& sql, const db::Params& params)
{
    bool f = false;
    db::scalarText(currentDb(), sql, params, &f);
    return f;
}

// Deletes a dictionary row after the question, unless a partner table carries its name in the
// same column.
cmd::Outcome deleteUnusedRow(const QString& table, const QString& column, qint64 id, const QStringList& users,
                             const QString& inUse, const QString& question, const cmd::Answers& answers)
{
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    bool exists = false;
    // Partners hold the name and not the id, so the name has to be fetched before its use can be
    // checked.
    const QString name = db::scalarText(c, QStringLiteral("select %1 from %2 where id=?").arg(column, table), {id}, &exists);
    if (!exists) return cmd::Outcome::nothing();
    // Runs before the question, so nobody is asked to confirm a delete that is then refused.
    for (const QString& user : users)
        if (found(QStringLiteral("select id from %1 where %2=? limit 1").arg(user, column), {name}))
            return cmd::Outcome::refused(inUse);
    if (auto q = answers.ask(question)) return *q;
    c.exec(QStringLiteral("delete from %1 where id=?").arg(table), {id});
    tx.commit();
    return cmd::Outcome::done();
}

}  // namespace

cmd::Outcome saveSupplierType(qint64 id, const QString& typedName, bool isDefault)
{
    if (typedName.trimmed().isEmpty()) return cmd::Outcome::refused(QStringLiteral("供货商类型名称必须填写！"));
    const QString name = safeNameText(typedName.trimmed());
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    // Clears the flag on every row, the edited one included, so it must come before the write that
    // sets it. When the update below matches no row, the function returns without committing this
    // clearing.
    if (isDefault) c.exec(QStringLiteral("update jxc_ghstype set gt_default=0"));
    if (id == 0) {
        c.exec(QStringLiteral("insert into jxc_ghstype (gt_sn,gt_name,gt_default) values (?,?,?)"),
               {getNextSn(QStringLiteral("jxc_ghstype"), QStringLiteral("gt_sn")), name, isDefault});
    } else if (c.exec(QStringLiteral("update jxc_ghstype set gt_name=?,gt_default=? where id=?"), {name, isDefault, id}) == 0) {
        return cmd::Outcome::nothing();
    }
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome deleteSupplierType(qint64 id, const cmd::Answers& answers)
{
    return deleteUnusedRow(QStringLiteral("jxc_ghstype"), QStringLiteral("gt_name"), id, {QStringLiteral("jxc_ghsxx")},
                           QStringLiteral("该类型供货商在使用，不能删除！"), QStringLiteral("您确定要删除当前类型吗！"), answers);
}

cmd::Outcome saveZone(qint64 id, const QString& typedName, bool isDefault)
{
    if (typedName.trimmed().isEmpty()) return cmd::Outcome::refused(QStringLiteral("地区名称必须填写！"));
    const QString name = safeNameText(typedName.trimmed());
    // Built from the sanitised name, so the short code belongs to the text that is stored.
    const QString jm = getAnsiPinyinCode(name);
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    // Clear first and write second, as in saveSupplierType; the other way round would wipe the new
    // default.
    if (isDefault) c.exec(QStringLiteral("update jxc_zone set z_default=0"));
    if (id == 0) {
        c.exec(QStringLiteral("insert into jxc_zone (z_sn,z_name,z_jm,z_default) values (?,?,?,?)"),
               {getNextSn(QStringLiteral("jxc_zone"), QStringLiteral("z_sn")), name, jm, isDefault});
    } else if (c.exec(QStringLiteral("update jxc_zone set z_name=?,z_jm=?,z_default=? where id=?"), {name, jm, isDefault, id}) ==
               0) {
        return cmd::Outcome::nothing();
    }
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome deleteZone(qint64 id, const cmd::Answers& answers)
{
    // The same text whether a supplier or a customer uses the region.
    return deleteUnusedRow(QStringLiteral("jxc_zone"), QStringLiteral("z_name"), id,
                           {QStringLiteral("jxc_ghsxx"), QStringLiteral("jxc_khxx")},
                           QStringLiteral("该地区供货商在使用，不能删除！"), QStringLiteral("您确定要删除当前地区吗！"), answers);
}

// Changes the type row, then the customers that carry both its code and its old name. If type 3
// goes from A to B, a customer with (3, A) becomes (3, B), while (3, C) and (4, A) stay as they
// are.
cmd::Outcome renameCustomerType(const QString& ktSn, const QString& typedName, QString* newName)
{
    if (typedName.trimmed().isEmpty()) return cmd::Outcome::refused(QStringLiteral("级别名称必须填写！"));
    const QString name = safeSqlText(typedName.trimmed());
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    bool exists = false;
    // Has to be read before the update, which overwrites it. If several rows share the code, the
    // one with the lowest id supplies the old name.
    const QString old =
        db::scalarText(c, QStringLiteral("select kt_name from jxc_khtype where kt_sn=? order by id limit 1"), {ktSn}, &exists);
    if (!exists) return cmd::Outcome::nothing();
    c.exec(QStringLiteral("update jxc_khtype set kt_name=? where kt_sn=?"), {name, ktSn});
    // Customers of this type under its old name; a customer of another type that happens to carry
    // the same name keeps it.
    if (name != old)
        c.exec(QStringLiteral("update jxc_khxx set kt_name=? where kt_sn=? and kt_name=?"), {name, ktSn, old});
    tx.commit();
    // Set after the commit, so the caller's string is untouched when the rename is refused or the
    // type is missing.
    if (newName) *newName = name;
    return cmd::Outcome::done();
}

}  // namespace jxc::masterdata
