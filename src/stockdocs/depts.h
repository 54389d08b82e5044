#pragma once
// Projects (jxc_xmb) and departments (jxc_dept), widget-free. A project is a name the
// requisitions and their returns carry (xm_name); a department is the counterparty of the internal
// stock documents, which keep its code and, on the stock-ledger rows, its name. Each command is one
// transaction; names are stored sanitised and compared in that stored form, bound.

#include "platform/app/command.h"

#include <QString>

namespace jxc::stockdocs {

inline const QString kProjectNameRequired = QStringLiteral("项目名称必须填写！");
inline const QString kProjectNameTaken = QStringLiteral("项目名称不能重复！");
inline const QString kBuiltInProject = QStringLiteral("系统内置项目，不能删除！");
inline const QString kDeleteProjectQuestion = QStringLiteral("您确定要删除当前项目吗！");
inline const QString kDeptNameRequired = QStringLiteral("部门名称必须填写！");
inline const QString kDeptInUse = QStringLiteral("该部门已经在使用，不能删除！");
inline const QString kDeleteDeptQuestion = QStringLiteral("您确定要删除该部门信息吗！");
// The project every account set has and keeps.
inline const QString kBuiltInProjectSn = QStringLiteral("100001");

// The name as stored: trimmed and sanitised.
QString storedProjectName(const QString& typed);

// A new project with the next code; refuses an empty name and a name another project has.
cmd::Outcome addProject(const QString& name, QString* code = nullptr);
// Renames the project of row `id`; refuses as addProject. When the stored name changes, the
// documents and the stock ledger that carry the old name carry the new one.
cmd::Outcome renameProject(qint64 id, const QString& name);
// Deletes the project of row `id`, never the built-in one. Documents keep the name they carry.
cmd::Outcome deleteProject(qint64 id);

// Whether a production or requisition document (pending or audited) names the department.
bool departmentInUse(const QString& code);
// A new department with the next code; refuses an empty name. Names may repeat.
cmd::Outcome addDepartment(const QString& name, QString* code = nullptr);
// Renames the department of row `id`; the stock-ledger rows with its code and the old name follow.
cmd::Outcome renameDepartment(qint64 id, const QString& name);
// Deletes the department of row `id` unless a document names it.
cmd::Outcome deleteDepartment(qint64 id);

}  // namespace jxc::stockdocs
