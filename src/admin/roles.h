#pragma once
// Saving and deleting roles. Each command is one transaction that re-checks, inside it, what it
// refuses on (the name taken, the role in use, the built-in role), so two workstations never
// write two roles of one name or delete a role that an operator just received.

#include "platform/app/command.h"

#include <QString>
#include <QStringList>

namespace jxc::admin {

inline const QString kRoleNameRequired = QStringLiteral("角色名称必须填写！");
inline const QString kRoleNameTaken = QStringLiteral("角色名称已经存在，请重新输入！");
inline const QString kBuiltinRoleNotModified = QStringLiteral("系统管理员不能修改！");
inline const QString kBuiltinRoleNotDeleted = QStringLiteral("系统管理员不能删除！");
inline const QString kRoleInUse = QStringLiteral("该角色已在使用，不能删除！");
inline const QString kRoleDeleteQuestion = QStringLiteral("您确定要删除选中的角色吗？");

struct RoleInput {
    QString name;        // as typed; stored trimmed through safeNameText
    QStringList rights;  // one right string per group of rightGroups(), in that order
};

// Adds a role (id 0: the next code) or modifies the role with the id: its name and right strings,
// rcgl written empty. Refused: an empty name, a name another role has (compared in its stored
// form), the built-in role. Nothing when the role to modify is gone. Done carries the role's code.
cmd::Outcome saveRole(qint64 id, const RoleInput& in);

// Deletes the role with the id after the question. Refused, in this order: an operator holds it,
// it is the built-in role. Nothing when it is gone.
cmd::Outcome deleteRole(qint64 id, const cmd::Answers& answers);

}  // namespace jxc::admin
