#include "stockdocs/forms/deptpanel.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/handover.h"

namespace jxc {

QString departmentName(const QString& code)
{
    return getSqlValue(QStringLiteral("select de_name from jxc_dept where de_sn=? order by id limit 1"), {code});
}

namespace {

// The department kept from the last pick when it still exists, else the first.
QString defaultDepartment()
{
    if (!curDeptSn.isEmpty() && !departmentName(curDeptSn).isEmpty()) return curDeptSn;
    return getSqlValue(QStringLiteral("select de_sn from jxc_dept order by id limit 1"));
}

}  // namespace

docframe::PartnerSpec departmentPanel(const QString& label)
{
    docframe::PartnerSpec p;
    p.label = label;
    p.panelLabel = QStringLiteral("查找部门F2)：");
    p.hint = QStringLiteral("点击右边的按钮选择部门");
    p.panelHint = QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询");
    p.query = &F_DataModule->Q_Dept2;
    p.table = QStringLiteral("jxc_dept");
    p.prefix = QStringLiteral("de_");
    p.addWindow = QStringLiteral("TF_Dept");
    p.current = &curDeptSn;
    // Both read the department before the frame stores the default code.
    p.defaultCode = [] { return defaultDepartment(); };
    p.defaultName = [] { return departmentName(defaultDepartment()); };
    p.columns = {{QStringLiteral("de_sn"), QStringLiteral("编号"), 80, true},
                 {QStringLiteral("de_name"), QStringLiteral("部门名称"), 220, true}};
    p.orderBox = false;
    return p;
}

}  // namespace jxc
