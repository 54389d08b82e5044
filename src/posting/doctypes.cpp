#include "posting/doctypes.h"

namespace jxc::posting {

namespace {

// Texts are the system's own.
const DocTypeInfo kTypes[] = {
    {DocType::CJ, "CJ", "jxc_jhd", "jxc_jhsp", "j_status", "j_checker", "j_chkrq", "j_jhrq", "ghs_sn", "ghs", "cggl",
     12, "您没有取消审核采购进货单的权限！", "取消审核采购入库单："},
    {DocType::CT, "CT", "jxc_thd", "jxc_thsp", "th_status", "th_checker", "th_chkrq", "th_thrq", "ghs_sn", "ghs",
     "cggl", 13, "您没有取消审核采购退货单的权限！", "取消审核采购退货单："},
    {DocType::SC, "SC", "jxc_scrkd", "jxc_scrksp", "sc_status", "sc_checker", "sc_chkrq", "sc_rq", "", "", "cggl", 14,
     "您没有取消审核生产入库单的权限！", "取消审核生产入库单："},
    {DocType::ST, "ST", "jxc_scrkd", "jxc_scrksp", "sc_status", "sc_checker", "sc_chkrq", "sc_rq", "", "", "cggl", 15,
     "您没有取消审核生产退库单的权限！", "取消审核次品返工单："},
    {DocType::XS, "XS", "jxc_lsxsd", "jxc_lsxssp", "ls_status", "ls_checker", "ls_chkrq", "ls_xsrq", "kh_sn", "kh",
     "xsgl", 12, "您没有取消审核商品销售单的权限！", "取消审核商品销售单："},
    {DocType::XT, "XT", "jxc_xsthd", "jxc_xsthsp", "th_status", "th_checker", "th_chkrq", "th_xsrq", "kh_sn", "kh",
     "xsgl", 13, "您没有取消审核顾客退货单的权限！", "取消审核顾客退货单："},
    {DocType::LY, "LY", "jxc_bmlyd", "jxc_bmlysp", "ly_status", "ly_checker", "ly_chkrq", "ly_rq", "", "", "xsgl", 14,
     "您没有取消审核部门领用单的权限！", "取消审核部门领用单："},
    {DocType::LT, "LT", "jxc_bmlyd", "jxc_bmlysp", "ly_status", "ly_checker", "ly_chkrq", "ly_rq", "", "", "xsgl", 15,
     "您没有取消审核部门退回单的权限！", "取消审核部门退回单："},
    {DocType::PD, "PD", "jxc_kcpd", "jxc_kcpdsp", "pd_status", "pd_checker", "pd_chkrq", "pd_rq", "", "", "kcgl", 5,
     "您没有取消审核库存盘点单的权限！", "取消审核库存盘点单："},
};

}  // namespace

const DocTypeInfo& docTypeInfo(DocType t)
{
    return kTypes[static_cast<int>(t)];
}

bool docTypeOf(const QString& number, DocType& t)
{
    const QString prefix = number.left(2).toUpper();
    for (const DocTypeInfo& k : kTypes)
        if (prefix == QLatin1String(k.code)) {
            t = k.type;
            return true;
        }
    return false;
}

}  // namespace jxc::posting
