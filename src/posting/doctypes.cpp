/*
 * Holds the constant table from which the posting steps take their table names, column names,
 * signs and texts. A step finds a kind's row by enum value, number prefix, code or print key, and
 * pastes the row's names into its SQL. The names are not checked when the table is built, so a
 * wrong one shows only when a statement using it runs. Rows are filled by position, and
 * neighbouring fields often share a type, so a field inserted in the middle of a struct can shift
 * the values after it without a compile error.
 */
#include "posting/doctypes.h"

namespace jxc::posting {

namespace {

// Here a is the document line, b the goods and c the goods class. Because c is named, a row using
// this list needs withClass set, as CJ, CT, SC and ST have; PD leaves withClass off and names only
// a and b.
constexpr const char* kPurchasePrint = "b.g_name,b.gg_name,b.color_name,b.g_sccs,b.hj_name,b.g_bz,c.gc_name";
// Shared by LY and LT; it differs from the purchase list only in lacking b.g_sccs.
constexpr const char* kRequisitionPrint = "b.g_name,b.gg_name,b.color_name,b.hj_name,b.g_bz,c.gc_name";
// Chinese texts are UTF-8 and must be read through text(); col() decodes Latin-1 and would garble
// them.
constexpr const char* kConfirm = "您的操作将取消当前选中的已审核单据：%1，确认吗？";
// With applies false, applyDiscount returns before it reads the other fields, so their empty texts
// never reach SQL. Only CJ and XS carry a rule of their own.
constexpr DiscountRule kNoDiscount{false, "", "", ""};
// Production receipts and rework returns share one header and line table, requisitions and
// department returns one header table.
constexpr HeaderColumns kProductionHeader{"gl_djh", "sc_rq", "de_sn", "sc_status", "sc_checker", "sc_chkrq", "sc_note",
                                          "a_name", "sc_yfje", "sc_sfje", "sc_yhje", "", "", ""};
// The ninth entry repeats sc_zsl, so the ledger row's remaining quantity is in base units. The
// source is empty because ST prefers layers by their flag "sc", not by a document number. The last
// two fields of LineColumns are left to their defaults.
constexpr LineColumns kProductionLines{"g_sn", "sc_sl", "sc_zsl", "g_zhxs", "sc_dj", "sc_zje", "", "",
                                       "sc_zsl", "", "a_name", "", "", "t_ph,id2"};
// The empty texts hold the places of the money, settlement, second number and profit columns;
// without them xm_name would land in payable instead of project.
constexpr HeaderColumns kRequisitionHeader{"gl_djh", "ly_rq", "de_sn", "ly_status", "ly_checker", "ly_chkrq", "ly_note",
                                           "a_name", "", "", "", "", "", "", "xm_name"};

// Texts are the system's own. Rows in the order of DocType.
const std::vector<DocTypeInfo> kTypes{
    {DocType::CJ, "CJ", "cj", "采购进货单", "jxc_jhd", "jxc_jhsp",
     {"gl_djh", "j_jhrq", "ghs_sn", "j_status", "j_checker", "j_chkrq", "j_note", "a_name", "j_yfje", "j_sfje",
      "j_yhje", "j_jsfs", "gl_djh2", ""},
     {"g_sn", "jh_sl", "jh_zsl", "g_zhxs", "jh_dj", "jh_zje", "", "", "jh_zsl", "", "a_name", "", "", "t_ph,id2,g_xlh,t_lh"},
     Side::Supplier, StockDirection::In, 1, true, GoodsReversal::BackOutAverage, FifoRole::Layers,
     false, true, true, true, 1, 0,
     {true, "", "jh_dj,jh_sl,g_sn,t_ph,g_zhxs,jh_zsl,dw_name,g_sptm,g_tmbz", "0,0,'00000000','',1,0,'','',''"},
     {"cgjh", kPurchasePrint, true, true, "", "打印采购进货单", 6, true},
     "进货单%1通过审核，共%2种商品", kConfirm, "”：出库将会出现负库存，是否继续？", "”：不能出库！",
     "cggl", 12, "您没有取消审核采购进货单的权限！", "取消审核采购入库单："},
    {DocType::CT, "CT", "ct", "采购退货单", "jxc_thd", "jxc_thsp",
     {"gl_djh", "th_thrq", "ghs_sn", "th_status", "th_checker", "th_chkrq", "th_note", "a_name", "th_yfje", "th_sfje",
      "", "th_jsfs", "", ""},
     // The return's ledger row keeps the quantity in the line's unit as its remaining quantity.
     {"g_sn", "th_sl", "th_zsl", "g_zhxs", "th_dj", "th_zje", "", "", "th_sl", "gl_djh2", "a_name", "", "", "t_ph,id2,g_xlh"},
     Side::Supplier, StockDirection::Out, -1, true, GoodsReversal::BackOutAverage, FifoRole::ConsumeReceiptFirst,
     true, false, true, true, -1, 0, kNoDiscount,
     {"cgth", kPurchasePrint, true, true, " order by a.id", "打印采购退货单", 0, true},
     "采购退货单%1通过审核，共%2种商品", kConfirm, "”：退货将会出现负库存，是否继续？", "”：不能退货！",
     "cggl", 13, "您没有取消审核采购退货单的权限！", "取消审核采购退货单："},
    {DocType::SC, "SC", "sc", "生产入库单", "jxc_scrkd", "jxc_scrksp",
     kProductionHeader, kProductionLines,
     Side::Department, StockDirection::In, 1, true, GoodsReversal::BackOutAverageOrPrice, FifoRole::Layers,
     false, true, false, false, 1, 0, kNoDiscount,
     {"scrk", kPurchasePrint, true, false, " order by a.id", "打印生产入库单", 0, false},
     "生产入库单%1通过审核，共%2种商品", kConfirm, "”：出库将会出现负库存，是否继续？", "”：不能出库！",
     "cggl", 14, "您没有取消审核生产入库单的权限！", "取消审核生产入库单："},
    {DocType::ST, "ST", "st", "生产退库单", "jxc_scrkd", "jxc_scrksp",
     kProductionHeader, kProductionLines,
     Side::Department, StockDirection::Out, -1, true, GoodsReversal::BackOutAverage, FifoRole::ConsumeProductionFirst,
     true, false, false, false, -1, 0, kNoDiscount,
     {"scrk", kPurchasePrint, true, false, " order by a.id", "打印生产退回单", 0, false},
     "生产退库单%1通过审核，共%2种商品", kConfirm, "”：退货将会出现负库存，是否继续？", "”：不能退货！",
     "cggl", 15, "您没有取消审核生产退库单的权限！", "取消审核次品返工单："},
    {DocType::XS, "XS", "xs", "商品销售单", "jxc_lsxsd", "jxc_lsxssp",
     {"gl_djh", "ls_xsrq", "kh_sn", "ls_status", "ls_checker", "ls_chkrq", "ls_note", "a_name", "ls_yfje", "ls_sfje",
      "ls_yhje", "ls_jsfs", "gl_djh2", "ls_lr"},
     {"g_sn", "ls_sl", "ls_zsl", "g_zhxs", "ls_dj", "ls_zje", "ls_cbj", "ls_zcb", "ls_zsl", "", "a_name", "", "", "g_xlh,t_ph,id2,t_lh,t_khdh"},
     Side::Customer, StockDirection::Out, 1, false, GoodsReversal::StockOnly, FifoRole::Consume,
     true, false, false, true, 0, 1,
     {true, "t_zp", "ls_dj,ls_sl,g_sn,ls_dzl,ls_zhje,t_ph,t_zp,g_zhxs,ls_zsl,dw_name,g_sptm,ls_cbj,ls_zcb,g_tmbz",
      "0,0,'00000000',1,0,'','',1,0,'','',0,0,''"},
     // The sales line's printed name is the goods name, the barcode note and the gift mark.
     {"spxs",
      "(coalesce(b.g_name,'')||coalesce(a.g_tmbz,'')||coalesce(a.t_zp,'')) as g_name,b.gg_name,b.color_name,"
      "a.ls_dj*a.ls_dzl as sj,b.g_sccs,b.hj_name,b.g_bz,c.gc_name,b.g_sj5,b.dw_name2,b.g_zhxs as zhxs2,b.g_kc",
      true, false, "", "打印商品销售单", 5, true},
     "审核销售单%1，共%2种商品", kConfirm, "”：销售将会出现负库存，是否继续？", "”：不能销售！",
     "xsgl", 12, "您没有取消审核商品销售单的权限！", "取消审核商品销售单："},
    {DocType::XT, "XT", "xt", "顾客退货单", "jxc_xsthd", "jxc_xsthsp",
     {"gl_djh", "th_xsrq", "kh_sn", "th_status", "th_checker", "th_chkrq", "th_note", "a_name", "th_yfje", "th_sfje",
      "", "th_jsfs", "", "th_lr"},
     {"g_sn", "th_sl", "th_zsl", "g_zhxs", "th_dj", "th_zje", "th_cbj", "th_zcb", "th_zsl", "gl_djh2", "a_name", "",
      "", "g_xlh,t_ph,id2"},
     Side::Customer, StockDirection::In, -1, false, GoodsReversal::StockOnly, FifoRole::LineLayers,
     false, true, false, true, 0, -1, kNoDiscount,
     {"xsth", "b.g_name,b.gg_name,b.color_name,b.g_sccs,b.hj_name,b.g_bz,c.gc_name,b.g_sj5", true, false,
      " order by a.id", "打印顾客退货单", 0, true},
     "顾客退货单%1通过审核，共%2种商品", kConfirm, "”：出库将会出现负库存，是否继续？", "”：不能出库！",
     "xsgl", 13, "您没有取消审核顾客退货单的权限！", "取消审核顾客退货单："},
    {DocType::LY, "LY", "ly", "部门领用单", "jxc_bmlyd", "jxc_bmlysp",
     kRequisitionHeader,
     {"g_sn", "ly_sl", "ly_zsl", "g_zhxs", "ly_dj", "ly_zje", "", "", "ly_zsl", "", "a_name", "", "", "t_ph,id2",
      "ly_hhsl", "ly_qxsl"},
     Side::Department, StockDirection::Out, 1, false, GoodsReversal::StockOnly, FifoRole::Consume,
     true, false, true, false, 0, 0, kNoDiscount,
     {"bmly", kRequisitionPrint, true, false, " order by a.id", "打印部门领用单", 0, false},
     "部门领用单%1通过审核，共%2种商品", kConfirm, "”：领用将会出现负库存，是否继续？", "”：不能领用！",
     "xsgl", 14, "您没有取消审核部门领用单的权限！", "取消审核部门领用单："},
    {DocType::LT, "LT", "lt", "部门退回单", "jxc_bmlyd", "jxc_bmlysp",
     kRequisitionHeader,
     {"g_sn", "ly_sl", "ly_zsl", "g_zhxs", "ly_dj", "ly_zje", "", "", "ly_zsl", "gl_djh2", "a_name", "", "ly_hhsl", "t_ph,id2"},
     Side::Department, StockDirection::In, -1, false, GoodsReversal::StockOnly, FifoRole::Layers,
     false, true, false, false, 0, 0, kNoDiscount,
     {"bmly", kRequisitionPrint, true, false, " order by a.id", "打印部门退回单", 0, false},
     "部门退回单%1通过审核，共%2种商品", kConfirm, "”：出库将会出现负库存，是否继续？", "”：不能出库！",
     "xsgl", 15, "您没有取消审核部门退回单的权限！", "取消审核部门退回单：", LineKey::SourceLine},
    {DocType::PD, "PD", "pd", "库存盘点单", "jxc_kcpd", "jxc_kcpdsp",
     {"gl_djh", "pd_rq", "", "pd_status", "pd_checker", "pd_chkrq", "pd_note", "a_name", "", "", "", "", "", ""},
     {"g_sn", "pd_sl", "pd_sl", "", "", "", "", "", "pd_sl", "", "a_name", "kc_sl", "", ""},
     Side::None, StockDirection::Count, 1, true, GoodsReversal::StockOnly, FifoRole::None,
     false, false, false, false, 0, 0, kNoDiscount,
     {"kcpd", "b.g_name,b.dw_name,b.gg_name,b.color_name,b.hj_name,a.pd_sl-a.kc_sl as cysl", false, false,
      " order by a.id desc", "打印库存盘点单", 0, false},
     "库存盘点单通过%1审核，共%2个商品", "您的操作将取消当前的单据，确认吗？", "", "",
     "kcgl", 5, "您没有取消审核库存盘点单的权限！", "取消审核库存盘点单："},
};

}  // namespace

// The table is built during static initialisation, so static objects in other source files must
// not call this from their constructors.
const std::vector<DocTypeInfo>& docTypes()
{
    return kTypes;
}

// The enum value is the row index, with no range check: XS is 4 and reads the fifth row. A new
// kind must therefore take the same place in DocType and in kTypes, or later kinds would silently
// get another kind's tables.
const DocTypeInfo& docTypeInfo(DocType t)
{
    return kTypes[static_cast<size_t>(t)];
}

// The prefix is upper-cased first, so "cj0001" gives CJ. On false, t keeps its old value, and an
// empty or one-character number matches nothing.
bool docTypeOf(const QString& number, DocType& t)
{
    const DocTypeInfo* k = docTypeByCode(number.left(2).toUpper());
    if (k) t = k->type;
    return k != nullptr;
}

// The comparison is case-sensitive: "CJ" is found, "cj" gives nullptr. The pointer leads into the
// constant table and must not be deleted.
const DocTypeInfo* docTypeByCode(const QString& code)
{
    for (const DocTypeInfo& k : kTypes)
        if (code == QLatin1String(k.code)) return &k;
    return nullptr;
}

// Print keys are not unique, and the first row wins: "scrk" gives SC, not ST, and "bmly" gives LY,
// not LT. Each pair shares its print columns and order, but the log texts differ, so the result
// does not tell which of the two kinds a document is.
const DocTypeInfo* docTypeByPrintKey(const QString& key)
{
    for (const DocTypeInfo& k : kTypes)
        if (key == QLatin1String(k.print.key)) return &k;
    return nullptr;
}

// Department and None both give an empty string. Because of the default branch, a Side value added
// later would do so too, without a compiler warning about an unhandled case.
QString sideCode(Side s)
{
    switch (s) {
    case Side::Supplier: return QStringLiteral("ghs");
    case Side::Customer: return QStringLiteral("kh");
    default: return {};
    }
}

}  // namespace jxc::posting
