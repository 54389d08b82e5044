#include "admin/operators.h"

#include "admin/rightpositions.h"
#include "core/dbo.h"
#include "core/numbering.h"
#include "core/passwords.h"
#include "core/textsafe.h"
#include "platform/format/numtext.h"

namespace jxc::admin {

namespace {

bool roleExists(const QString& roleSn)
{
    return !roleSn.isEmpty() && !getSqlValue(QStringLiteral("select id from jxc_role where r_sn=?"), {roleSn}).isEmpty();
}

// The checks shared by add and modify that need no database: name, then passwords. Returns the
// stored form of the name, or the refusal.
std::optional<cmd::Outcome> checkTyped(const OperatorInput& in)
{
    if (in.name.trimmed().isEmpty()) return cmd::Outcome::refused(kOperatorNameRequired);
    if (in.password.trimmed() != in.password2.trimmed()) return cmd::Outcome::refused(kOperatorPasswordsDiffer);
    return std::nullopt;
}

bool nameTakenByOther(const QString& name, qint64 id)
{
    return !getSqlValue(QStringLiteral("select id from jxc_admin where a_name=? and id<>?"), {name, id}).isEmpty();
}

}  // namespace

cmd::Outcome addOperator(const OperatorInput& in)
{
    if (auto refused = checkTyped(in)) return *refused;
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
    if (sn.isEmpty()) return cmd::Outcome::nothing();
    if (nameTakenByOther(name, id)) return cmd::Outcome::refused(kOperatorNameTaken);
    const bool builtin = sn == kBuiltinSn;
    // The built-in operator always holds the built-in role and can never be locked out.
    const QString role = builtin ? kBuiltinSn : in.roleSn;
    const bool disabled = builtin ? false : in.disabled;
    if (!roleExists(role)) return cmd::Outcome::refused(kOperatorRoleGone);
    execSql(QStringLiteral("update jxc_admin set a_name=?,r_sn=?,a_zreoje=?,a_jy=?,a_jyt=? where id=?"),
            {name, role, fmt::round8(in.zreoje), disabled, disabled ? 1 : 0, id});
    if (!in.password.trimmed().isEmpty())
        execSql(QStringLiteral("update jxc_admin set a_pwd=? where id=?"), {hashPassword(in.password), id});
    tx.commit();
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
    if (!getSqlValue(QStringLiteral("select a_name from jxc_jhd where a_name=? union select a_name from jxc_lsxsd where a_name=?"),
                     {name, name})
             .isEmpty())
        return cmd::Outcome::refused(kOperatorHasBusiness);
    if (sn == kBuiltinSn) return cmd::Outcome::refused(kBuiltinOperatorNotDeleted);
    if (auto question = answers.ask(kOperatorDeleteQuestion)) return *question;
    execSql(QStringLiteral("delete from jxc_admin where id=?"), {id});
    tx.commit();
    return cmd::Outcome::done();
}

std::optional<CopiedOperator> copyOperator(qint64 id)
{
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select a_name,r_sn,a_pwd,a_zreoje from jxc_admin where id=?"), {id});
    if (q.isEmpty()) return std::nullopt;
    return CopiedOperator{kCopyPrefix + q.field(QStringLiteral("a_name")).asString(), q.field(QStringLiteral("r_sn")).asString(),
                          q.field(QStringLiteral("a_pwd")).asString(), q.field(QStringLiteral("a_zreoje")).asFloat()};
}

cmd::Outcome pasteOperator(const CopiedOperator& copy)
{
    db::Transaction tx(currentDb());
    if (!roleExists(copy.roleSn)) return cmd::Outcome::refused(kOperatorRoleGone);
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
    for (; !q.eof() && id < 0; q.next())
        if (verifyPassword(q.field(QStringLiteral("a_pwd")).asString(), current)) id = q.field(QStringLiteral("id")).asLargeInt();
    if (id < 0) return cmd::Outcome::refused(kCurrentPasswordWrong);
    execSql(QStringLiteral("update jxc_admin set a_pwd=? where id=?"), {hashPassword(newPassword), id});
    tx.commit();
    return cmd::Outcome::done(kPasswordChanged);
}

}  // namespace jxc::admin
