/*
 * Keeps the catalogue of .fr3 report templates as fixed data: groups of captioned buttons with
 * their files, and a short list of files that have no button. The full list of files is derived
 * from these two, so a template entered in either place appears there without a second edit.
 * Nothing here checks that a file exists on disk.
 */
#include "reports/templateset.h"
#include "platform/format/u16.h"

namespace jxc::reports {

// The list is built on the first call and shared by later ones, so the reference stays valid until
// the program ends. Groups and buttons keep the order in which they are written here.
const QList<TemplateGroup>& designerTemplates()
{
    // In each pair the caption comes first and the file second. Both are plain text, so a swapped
    // pair would go unnoticed by the compiler and put a caption among the file names of
    // shippedTemplates(). Captions do not always follow the file names: sctkd.fr3 is captioned
    // 次品返工单, while the sctkdjb.fr3 report says 生产退库, so search by file when changing an entry.
    static const QList<TemplateGroup> groups = {
        {s(u"表单类"),
         {{s(u"采购入库单"), s(u"cgjh.fr3")},
          {s(u"采购退货单"), s(u"cgth.fr3")},
          {s(u"生产入库单"), s(u"scrkd.fr3")},
          {s(u"次品返工单"), s(u"sctkd.fr3")},
          {s(u"商品销售单"), s(u"spxs.fr3")},
          {s(u"顾客退货单"), s(u"xsth.fr3")},
          {s(u"部门领用单"), s(u"bmlyd.fr3")},
          {s(u"部门退回单"), s(u"bmthd.fr3")},
          {s(u"销售单(不含售价)"), s(u"spxs4.fr3")},
          {s(u"顾客退货单(不含售价)"), s(u"xsth4.fr3")},
          {s(u"采购入库单(无进价)"), s(u"cgjh2.fr3")},
          {s(u"采购退货单(无进价)"), s(u"cgth2.fr3")}}},
        {s(u"入库管理类"),
         {{s(u"待审核采购单"), s(u"cgjhdsh.fr3")},
          {s(u"采购入库单据表"), s(u"cgjhdjb.fr3")},
          {s(u"采购入库汇总表"), s(u"cgjhhzb.fr3")},
          {s(u"采购入库明细表"), s(u"cgjhmxb.fr3")},
          {s(u"采购退货待审核"), s(u"cgthdsh.fr3")},
          {s(u"采购退货单据表"), s(u"cgthdjb.fr3")},
          {s(u"采购退货汇总表"), s(u"cgthhzb.fr3")},
          {s(u"采购退货明细表"), s(u"cgthmxb.fr3")},
          {s(u"生产入库待审核"), s(u"scrkdsh.fr3")},
          {s(u"生产入库单据表"), s(u"scrkdjb.fr3")},
          {s(u"生产入库汇总表"), s(u"scrkhzb.fr3")},
          {s(u"生产入库明细表"), s(u"scrkmxb.fr3")},
          {s(u"生产退库待审核"), s(u"sctkdsh.fr3")},
          {s(u"生产退库单据表"), s(u"sctkdjb.fr3")},
          {s(u"生产退库汇总表"), s(u"sctkhzb.fr3")},
          {s(u"生产退库明细表"), s(u"sctkmxb.fr3")},
          {s(u"入库统计表"), s(u"rktjb.fr3")},
          {s(u"退货统计表"), s(u"thtjb.fr3")}}},
        {s(u"往来账款类"),
         {{s(u"应收款登记表"), s(u"yskdjb.fr3")},
          {s(u"收款登记表"), s(u"skdjb.fr3")},
          {s(u"应收款汇总表"), s(u"yshzb.fr3")},
          {s(u"应付款登记表"), s(u"yfkdjb.fr3")},
          {s(u"付款登记表"), s(u"fkdjb.fr3")},
          {s(u"应付款汇总表"), s(u"yfkhzb.fr3")},
          {s(u"应收款单据表"), s(u"yskmxb.fr3")},
          {s(u"应付款单据表"), s(u"yfkmxb.fr3")},
          {s(u"供货商付款单"), s(u"ysyffkd.fr3")},
          {s(u"客户收款单"), s(u"ysyfskd.fr3")},
          {s(u"欠款单"), s(u"ysyfyfk.fr3")},
          {s(u"客户欠款单"), s(u"ysyfysk.fr3")},
          {s(u"应收款明细表"), s(u"yskglmxb.fr3")},
          {s(u"应付款明细表"), s(u"yfkglmxb.fr3")}}},
        {s(u"统计报表类"),
         {{s(u"进销存明细表"), s(u"jxcmxb.fr3")},
          {s(u"进销存汇总表"), s(u"jxchzb.fr3")},
          {s(u"发货成本单据表"), s(u"fhcbdjb.fr3")},
          {s(u"发货成本汇总表"), s(u"fhcbhzb.fr3")},
          {s(u"销售毛利单据表"), s(u"xsmldjb.fr3")},
          {s(u"销售毛利汇总表"), s(u"xsmlhzb.fr3")},
          {s(u"收货对账单"), s(u"shdzd.fr3")},
          {s(u"发货对账单"), s(u"fhdzd.fr3")}}},
        {s(u"库存管理类"),
         {{s(u"库存盘点待审核"), s(u"kcpddsh.fr3")},
          {s(u"库存盘点单据表"), s(u"kcpddjb.fr3")},
          {s(u"库存盘点明细表"), s(u"kcpdmxb.fr3")},
          {s(u"库存报警表"), s(u"kcbjb.fr3")},
          {s(u"库存查询表"), s(u"kccx.fr3")},
          {s(u"库存盘点单"), s(u"kcpdd.fr3")}}},
        {s(u"系统设置类"),
         {{s(u"商品信息表"), s(u"spxx.fr3")},
          {s(u"供货商信息表"), s(u"ghsxx.fr3")},
          {s(u"客户信息表"), s(u"khxx.fr3")},
          {s(u"商品标价签"), s(u"goodsprice.fr3")}}},
        {s(u"出库管理类"),
         {{s(u"待审核销售单"), s(u"spxsdsh.fr3")},
          {s(u"商品销售据表"), s(u"spxsdjb.fr3")},
          {s(u"商品销售汇总表"), s(u"spxshzb.fr3")},
          {s(u"商品销售明细表"), s(u"spxsmxb.fr3")},
          {s(u"顾客退货待审核"), s(u"xsthdsh.fr3")},
          {s(u"顾客退货单据表"), s(u"xsthdjb.fr3")},
          {s(u"顾客退货汇总表"), s(u"xsthhzb.fr3")},
          {s(u"顾客退货明细表"), s(u"xsthmxb.fr3")},
          {s(u"部门领用待审核"), s(u"bmlydsh.fr3")},
          {s(u"部门领用单据表"), s(u"bmlydjb.fr3")},
          {s(u"部门领用汇总表"), s(u"bmlyhzb.fr3")},
          {s(u"部门领用明细表"), s(u"bmlymxb.fr3")},
          {s(u"部门退回待审核"), s(u"bmthdsh.fr3")},
          {s(u"部门退回单据表"), s(u"bmthdjb.fr3")},
          {s(u"部门退回汇总表"), s(u"bmthhzb.fr3")},
          {s(u"部门退回明细表"), s(u"bmthmxb.fr3")},
          {s(u"出库统计表"), s(u"cktjb.fr3")},
          {s(u"退库统计表"), s(u"tktjb.fr3")},
          {s(u"部门领用综合表"), s(u"bmlyzhb.fr3")}}},
    };
    return groups;
}

// These names must not also stand in designerTemplates(): shippedTemplates() joins the two lists
// without removing duplicates, so a form that gains a button has to be taken out here.
QStringList formsWithoutButton()
{
    return {s(u"scrkd2.fr3"), s(u"sctkd2.fr3"), s(u"bmlyd2.fr3"), s(u"bmthd2.fr3"), s(u"txm.fr3")};
}

// Flattens the groups in their written order and puts the forms without a button at the end, so
// the result runs from cgjh.fr3 to txm.fr3. The list is put together anew on each call and belongs
// to the caller.
QStringList shippedTemplates()
{
    QStringList out;
    for (const TemplateGroup& g : designerTemplates())
        for (const TemplateButton& b : g.buttons) out << b.file;
    return out + formsWithoutButton();
}

}  // namespace jxc::reports
