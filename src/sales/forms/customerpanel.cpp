/*
 * Builds the description of the customer field from which a document window makes its finder. The
 * list comes from a left join, so a customer without a type is still found. The spec holds
 * pointers to the shared customer query and to curKhSn, not copies of them, so windows built from
 * it share both.
 */
#include "sales/forms/customerpanel.h"

#include "core/bizhelpers.h"
#include "core/datamodule.h"
#include "core/handover.h"

namespace jxc {

docframe::PartnerSpec customerPanel()
{
    docframe::PartnerSpec p;
    p.label = QStringLiteral("客户名称：");
    p.panelLabel = QStringLiteral("查找客户(F2)：");
    p.hint = QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询");
    p.query = &F_DataModule->Q_Khxx;
    // The customer's type by its name in the types' table, as it is named now.
    p.table = QStringLiteral("(select a.*,b.kt_name as ktname from jxc_khxx a left join jxc_khtype b on a.kt_sn=b.kt_sn) k");
    p.prefix = QStringLiteral("kh_");
    // A customer whose kh_forbid is null counts as enabled; a plain kh_forbid=0 would drop such
    // rows.
    p.where = QStringLiteral("coalesce(kh_forbid,0)=0");
    p.addWindow = QStringLiteral("TF_Khgl_Add");
    p.addFlag2 = QStringLiteral("xs");
    p.modiWindow = QStringLiteral("TF_Khgl_Modi");
    p.current = &curKhSn;
    // Functions rather than values, so the default customer is looked up when asked for.
    p.defaultCode = [] { return getDefaultKhSn(); };
    p.defaultName = [] { return getDefaultKhName(); };
    p.columns = {{QStringLiteral("kh_sn"), QStringLiteral("编号"), 70, true},
                 {QStringLiteral("kh_name"), QStringLiteral("客户名称"), 170, true},
                 {QStringLiteral("kh_lxr"), QStringLiteral("联系人"), 70, true},
                 {QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 100, true},
                 {QStringLiteral("kh_address"), QStringLiteral("联系地址"), 160, true},
                 {QStringLiteral("ktname"), QStringLiteral("客户类型"), 80, true},
                 {QStringLiteral("z_name"), QStringLiteral("所属地区"), 70, true},
                 {QStringLiteral("kh_jm"), QStringLiteral("简码"), 60, false}};
    return p;
}

}  // namespace jxc
