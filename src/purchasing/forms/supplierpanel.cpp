/*
 * Builds the supplier field and finder that the receipt and return windows start from; each then
 * changes its own copy of the spec.
 */
#include "purchasing/forms/supplierpanel.h"

#include "core/bizhelpers.h"
#include "core/datamodule.h"
#include "core/handover.h"

namespace jxc {

docframe::PartnerSpec supplierPanel()
{
    docframe::PartnerSpec p;
    p.label = QStringLiteral("供货商：");
    p.hint = QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询");
    // Takes the address of a data module member, so F_DataModule must exist before this is called.
    p.query = &F_DataModule->Q_Ghsxx;
    p.table = QStringLiteral("jxc_ghsxx");
    p.prefix = QStringLiteral("ghs_");
    // A null flag counts as 0, so a supplier without one is still listed.
    p.where = QStringLiteral("coalesce(ghs_forbid,0)=0");
    p.modiWindow = QStringLiteral("TF_Ghsgl_Modi");
    // Points to the shared current supplier, so both windows work on the same variable.
    p.current = &curGhsSn;
    p.defaultCode = [] { return getDefaultGhsSn(); };
    p.defaultName = [] { return getDefaultGhsName(); };
    p.columns = {{QStringLiteral("ghs_sn"), QStringLiteral("编号"), 70, true},
                 {QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 180, true},
                 {QStringLiteral("ghs_lxr"), QStringLiteral("联系人"), 70, true},
                 {QStringLiteral("ghs_tele"), QStringLiteral("联系电话"), 100, true},
                 {QStringLiteral("ghs_address"), QStringLiteral("联系地址"), 160, true},
                 {QStringLiteral("gt_name"), QStringLiteral("供货商类型"), 80, true},
                 {QStringLiteral("ghs_jm"), QStringLiteral("简码"), 60, false}};
    return p;
}

}  // namespace jxc
