#pragma once
// Operators: add, modify, delete, paste a copied operator, and the change of one's own password.
// Each command is one transaction that re-checks inside it what it refuses on. Passwords are kept
// as the login compares them: the salted hash of the typed text's stored form, checked
// case-sensitively; an empty password stays empty.

#include "platform/app/command.h"

#include <QString>

#include <optional>
#include <vector>

namespace jxc::admin {

inline const QString kOperatorNameRequired = QStringLiteral("用户名称必须填写！");
inline const QString kOperatorPasswordsDiffer = QStringLiteral("两次密码输入不一致！");
inline const QString kOperatorNameTaken = QStringLiteral("用户名称不能重复！");
inline const QString kOperatorHasBusiness = QStringLiteral("该操作员已发生过业务，不能删除！");
inline const QString kBuiltinOperatorNotDeleted = QStringLiteral("内置系统管理员不能删除！");
inline const QString kOperatorDeleteQuestion = QStringLiteral("您确定要删除当前操作员吗！");
// A role deleted on another workstation while the dialog was open.
inline const QString kOperatorRoleGone = QStringLiteral("所属角色已不存在，请重新选择！");
inline const QString kNewPasswordsDiffer = QStringLiteral("两次密码输入不一致，不能修改密码！");
inline const QString kCurrentPasswordWrong = QStringLiteral("当前密码错误，不能修改密码！");
inline const QString kPasswordChanged = QStringLiteral("密码修改成功！");
// The name a pasted operator gets: this, the copied name, then its own new code.
inline const QString kCopyPrefix = QStringLiteral("复制 ");

struct OperatorInput {
    QString name;       // as typed; stored trimmed through safeNameText
    QString roleSn;     // r_sn of the chosen role
    QString password;   // as typed, twice
    QString password2;
    double zreoje = 0;  // 抹零金额
    bool disabled = false;
};

// A table of the set that stores operators' names, with those columns (the maker's a_name and the
// checker's *_checker), as the schema catalogue declares them.
struct OperatorNameColumns {
    QString table;
    QStringList columns;
};
// Every such table but the operators' own, in the catalogue's order.
std::vector<OperatorNameColumns> operatorNameColumns();
// What a delete does with an operator's rows in each of them: the operation log keeps them as what
// happened; per-operator preferences and work tables (the skin, a report's or an import's work
// rows, the new-goods window's staging) go with the operator; every other row is business that
// refuses the delete.
enum class OperatorRows { Business, KeptAsHistory, GoWithOperator };
OperatorRows operatorRowsOf(const QString& table);

// Adds an operator with the next code, enabled. Refused, in this order: an empty name, the two
// passwords differ, the name taken (in its stored form), the role gone. Done carries the new code.
cmd::Outcome addOperator(const OperatorInput& in);

// Modifies the operator with the id: name, role, round-off and the disabled flag; the password
// only when one was typed (both edits empty keep the stored one). The built-in operator keeps its
// role and stays enabled. Refused as addOperator, the name compared with the other operators'.
// Nothing when the operator is gone. A new name is carried into every row that stores the old one
// (operatorNameColumns), so the operator's documents, drafts, picks and ledger rows stay theirs;
// a session logged in as the operator elsewhere is asked to log in again at its next write, and
// this session's own name follows when it renames its own operator.
cmd::Outcome modifyOperator(qint64 id, const OperatorInput& in);

// Deletes the operator with the id after the question. Refused, in this order: any business row
// under the operator's name (operatorRowsOf; the refusal names the first document of each kind:
// saved, pending or unsaved, picks, ledger rows), the built-in operator. The rows that go with the
// operator are deleted with it. Nothing when the operator is gone.
cmd::Outcome deleteOperator(qint64 id, const cmd::Answers& answers);

// What "复制操作员" remembers of an operator: the name to paste ("复制 " + name), the role, the
// stored password and the round-off.
struct CopiedOperator {
    QString name;
    QString roleSn;
    QString storedPassword;
    double zreoje = 0;
};
// The operator with the id as a copy; nullopt when it is gone.
std::optional<CopiedOperator> copyOperator(qint64 id);
// Appends an enabled operator from the copy with the next code, named the copy's name followed by
// that code ("复制 王五100007"); it logs in with the copied operator's password. Refused when the
// role is gone. Done carries the new code.
cmd::Outcome pasteOperator(const CopiedOperator& copy);

// Changes the password of the operator named `operatorName`: the repeated new password must equal
// the new one, `current` must be the operator's password; an empty new password is accepted.
// Done carries "密码修改成功！".
cmd::Outcome changePassword(const QString& operatorName, const QString& current, const QString& newPassword,
                            const QString& repeated);

}  // namespace jxc::admin
