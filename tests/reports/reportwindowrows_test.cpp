// The rows of the ledger report windows, value by value: the grid's columns with their roles and
// rights, the data filter's items, the query's kinds, keys, columns and order, the prints, the
// summary view and the documents "查看单据" opens. The windows' tests drive a few of these; this
// keeps every one of them as the windows show it.

#include "reports/forms/rktj.h"
#include "reports/forms/xsmltj.h"

#include <gtest/gtest.h>

using namespace jxc;
using namespace jxc::reports;
using namespace Qt::StringLiterals;

namespace {

// Gives one text per column as field:caption:width:role:right:band, in the order of the list, so
// moving a column changes the result as much as altering one. An empty caption leaves two colons
// together, as in "id::40:1:0:-1". rowText uses it for the grid's columns and again for those of
// the summary view.
QString columnsText(const QList<ReportColumn>& columns)
{
    QStringList out;
    // Role and right are written as the numbers behind their enumerators, so renumbering either
    // enum changes the expected texts of the windows below. Each arg call fills the lowest marker
    // still open: field and caption go in together as %1 and %2, then width, role, right and band
    // follow in that order.
    for (const ReportColumn& c : columns)
        out << u"%1:%2:%3:%4:%5:%6"_s.arg(c.field, c.caption).arg(c.width).arg(static_cast<int>(c.role))
                   .arg(static_cast<int>(c.right)).arg(c.band);
    return out.join(u' ');
}

// Flattens a window's specification into labelled lines, so that a single comparison covers all
// the values written here. The order of lines and the separators are part of the expected texts: a
// field added here has to be added to each case below, and a field of the specification not
// written here can change without failing this test.
QString rowText(const ReportWindowSpec& w)
{
    QStringList out;
    // Side goes in on its own between two pairs of texts because it is the third marker; for Rktj
    // this gives "TF_Rktj|入库统计表|0|供货商/部门：|商品及相关信息：".
    out << u"%1|%2|%3|%4|%5"_s.arg(w.className, w.caption).arg(static_cast<int>(w.side)).arg(w.counterpartyLabel, w.keyLabel);
    out << u"columns "_s + columnsText(w.columns);
    QStringList filter;
    // The item that chooses no kind has an empty flag and ends at its equals sign, so two items
    // read "所有单据(&X)= 采购入库单(&Y)=cj".
    for (const DataFilterItem& f : w.dataFilter) filter << f.caption + u'=' + f.flag;
    out << u"filter "_s + filter.join(u' ');
    const LedgerReportQuery& q = w.query;
    // Lists are joined by commas and the parts set apart by slashes; an empty list leaves nothing
    // between its slashes. Xsmltj has no department kinds and starts "query xs,xt /  / g_sn". The
    // two figures after "class" are the number of the class filter and whether the class is
    // joined, so "class 2 1" is filter 2 with the join.
    out << u"query %1 / %2 / %3 / class %4 %5 / %6 / %7 / %8 / %9"_s.arg(q.partnerFlags.join(u','), q.deptFlags.join(u','),
                                                                         q.keyColumns.join(u','))
               .arg(static_cast<int>(q.classFilter))
               .arg(q.withClass)
               .arg(q.columns.join(u','), q.extraSelect, q.defaultOrder, q.sortColumns.join(u','));
    // The two rights stand together without a space, cost first: "rights 10" needs the cost right
    // alone, "rights 11" needs both.
    out << u"print %1 %2 title %3 rights %4%5"_s.arg(w.listTemplate, w.listDataset).arg(w.titleVariable)
               .arg(w.needsCostRight)
               .arg(w.needsSaleRight);
    // Nine switches as one digit each, read by position in the order of the calls. Fhcb's
    // "001010100" sets the third, fifth and seventh: closeDataOnClose, classPickOnClick and
    // exportXlsOnly. A switch put in between moves the digits after it in every expected text.
    out << u"options %1%2%3%4%5%6%7%8%9"_s.arg(w.filterSurvivesQuery)
               .arg(w.sortRequery)
               .arg(w.closeDataOnClose)
               .arg(w.classOnlyWhileNamed)
               .arg(w.classPickOnClick)
               .arg(w.classTreeMarks)
               .arg(w.exportXlsOnly)
               .arg(w.exportEvenEmpty)
               .arg(w.printNeedsRows);
    // A window without a summary gets no such line at all, so gaining or losing one shows as a
    // line too many or too few. For dataset and sql only their presence is written, "11" when both
    // are set; what they produce is not checked here.
    if (w.summary)
        out << u"summary %1 / %2 %3 %4%5"_s.arg(columnsText(w.summary->columns), w.summary->listTemplate,
                                                w.summary->listDataset)
                   .arg(w.summary->dataset != nullptr)
                   .arg(w.summary->sql != nullptr);
    QStringList previews;
    // An empty chooser family leaves two colons together, as in "SC::SC:scrk". The prefix and the
    // print type may differ: "ST::SC:scrk" opens ST documents with the print type SC. The order of
    // the list counts too.
    for (const DocumentPreview& p : w.previews) previews << u"%1:%2:%3:%4"_s.arg(p.prefix, p.chooserFamily, p.printType, p.variablesKey);
    out << u"previews "_s + previews.join(u' ');
    // The labels are written even when both values are empty, which gives "search  bands " with
    // two spaces in the middle and one at the end.
    out << u"search "_s + w.searchCaption + u" bands "_s + w.bands.join(u',');
    return out.join(u'\n');
}

// Holds the function and not its result, so a specification is built when its test runs and not
// while the cases are being registered. The expected text is read as UTF-8.
struct RowCase {
    const char* name;
    ReportWindowSpec (*spec)();
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RowCase. Without it a case would be printed as the raw bytes of its pointers.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class ReportWindowRows : public ::testing::TestWithParam<RowCase> {};

// Needs no account set or database: it calls the specification function and compares texts, and no
// statement is run. On a failure the whole actual text is streamed with its line breaks, ready to
// be held against the expected one.
TEST_P(ReportWindowRows, ValuesAsTheWindowShowsThem)
{
    const RowCase& c = GetParam();
    const QString actual = rowText(c.spec());
    EXPECT_EQ(actual, QString::fromUtf8(c.expected)) << actual.toStdString();
}

// Spaces inside the raw strings count. Where a window has no sort columns its query line ends in
// "/ " with a trailing space, as in all cases but Fhdzd, and an editor that strips line ends would
// break those tests. The case name becomes the last part of the test's name, so it must be unique
// and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, ReportWindowRows,
    ::testing::Values(
        RowCase{"Rktj", &rktjSpec,
                 R"row(TF_Rktj|入库统计表|0|供货商/部门：|商品及相关信息：
columns id::40:1:0:-1 gl_flag::40:1:0:-1 gl_djh:单据号:125:2:0:-1 gl_kdrq:入库日期:140:4:0:-1 ghs_name:相关单位:110:0:0:-1 g_sn:商品编号:90:0:0:-1 g_name:商品名称:120:0:0:-1 gl_dj:单价:80:5:0:-1 gl_sl:数量:70:7:0:-1 gl_zje:总金额:90:6:0:-1 dw_name:单位:44:0:0:-1 gg_name:规格型号:90:0:0:-1 color_name:颜色:60:9:0:-1 t_ph:备注:80:11:0:-1 gl_note:单据备注:120:0:0:-1
filter 所有单据(&X)= 采购入库单(&Y)=cj 生产入库单(&Z)=sc
query cj / sc / g_sn,g_name,gg_name,g_jm,gl_note,t_ph / class 0 0 / id,gl_flag,gl_djh,gl_kdrq,ghs_name,g_sn,g_name,gl_dj,gl_sl,gl_zje,dw_name,gg_name,color_name,t_ph,gl_note /  / a.id desc / 
print rktjb.fr3 rktjb title 0 rights 10
options 000000000
previews CJ:cgjh:CJ:cgjh SC::SC:scrk
search  bands )row"},
        RowCase{"Cktj", &cktjSpec,
                 R"row(TF_Cktj|出库统计表|1|客户/部门：|商品及相关信息：
columns id::40:1:0:-1 gl_flag::40:1:0:-1 gl_djh:单据号:125:2:0:-1 gl_kdrq:出库日期:140:4:0:-1 ghs_name:相关单位:110:0:0:-1 g_sn:商品编号:90:0:0:-1 g_name:商品名称:120:0:0:-1 gl_dj:单价:80:5:0:-1 gl_sl:数量:70:7:0:-1 gl_zje:总金额:90:6:0:-1 dw_name:单位:44:0:0:-1 gg_name:规格型号:90:0:0:-1 color_name:颜色:60:9:0:-1 t_ph:备注:80:11:0:-1 gl_note:单据备注:120:0:0:-1
filter 所有单据(&X)= 销售出库单(&Y)=xs 部门领用单(&Z)=ly
query xs / ly / g_sn,g_name,gg_name,g_jm,gl_note,t_ph / class 0 0 / id,gl_flag,gl_djh,gl_kdrq,ghs_name,g_sn,g_name,gl_dj,gl_sl,gl_zje,dw_name,gg_name,color_name,t_ph,gl_note /  / a.id desc / 
print cktjb.fr3 cktjb title 0 rights 11
options 000000000
previews XS:spxs:XS:spxs LY::LY:bmly
search  bands )row"},
        RowCase{"Rkthtj", &rkthtjSpec,
                 R"row(TF_Rkthtj|退货统计表|0|供货商/部门：|商品名称或编码：
columns id::40:1:0:-1 gl_flag::40:1:0:-1 gl_djh:单据号:125:2:0:-1 gl_kdrq:退货日期:140:4:0:-1 ghs_name:相关单位:110:0:0:-1 g_sn:商品编号:90:0:0:-1 g_name:商品名称:120:0:0:-1 gl_dj:单价:80:5:0:-1 gl_sl:数量:70:7:0:-1 gl_zje:总金额:90:6:0:-1 dw_name:单位:44:0:0:-1 gg_name:规格型号:90:0:0:-1 color_name:颜色:60:9:0:-1 t_ph:备注:80:11:0:-1
filter 所有单据(&X)= 采购退单(&Y)=ct 次品返工单(&Z)=st
query ct / st / g_sn,g_name,g_jm / class 0 0 / id,gl_flag,gl_djh,gl_kdrq,ghs_name,g_sn,g_name,gl_dj,gl_sl,gl_zje,dw_name,gg_name,color_name,t_ph /  / a.id desc / 
print thtjb.fr3 thtjb title 0 rights 10
options 000000000
previews CT::CT:cgth ST::SC:scrk
search  bands )row"},
        RowCase{"Cktktj", &cktktjSpec,
                 R"row(TF_Cktktj|退库统计表|1|客户/部门：|商品名称或编码：
columns id::40:1:0:-1 gl_flag::40:1:0:-1 gl_djh:单据号:125:2:0:-1 gl_kdrq:退库日期:140:4:0:-1 ghs_name:相关单位:110:0:0:-1 g_sn:商品编号:90:0:0:-1 g_name:商品名称:120:0:0:-1 gl_dj:单价:80:5:0:-1 gl_sl:数量:70:7:0:-1 gl_zje:总金额:90:6:0:-1 dw_name:单位:44:0:0:-1 gg_name:规格型号:90:0:0:-1 color_name:颜色:60:9:0:-1 t_ph:备注:80:11:0:-1
filter 所有单据(&X)= 顾客退货单(&Y)=xt 部门退回单(&Z)=lt
query xt / lt / g_sn,g_name,g_jm / class 0 0 / id,gl_flag,gl_djh,gl_kdrq,ghs_name,g_sn,g_name,gl_dj,gl_sl,gl_zje,dw_name,gg_name,color_name,t_ph /  / a.id desc / 
print tktjb.fr3 tktjb title 0 rights 11
options 000000000
previews XT::XT:xsth LT::LY:bmly
search  bands )row"},
        RowCase{"Shdzd", &shdzdSpec,
                 R"row(TF_Shdzd|收货对帐单|0|供货商/部门：|商品名称或编码：
columns id::40:1:0:-1 gl_flag::40:1:0:-1 gl_djh:单据号:125:2:0:-1 gl_kdrq:开单日期:140:4:0:-1 ghs_name:相关单位:110:0:0:-1 g_sn:商品编号:90:0:0:-1 g_name:商品名称:120:0:0:-1 gc_name:商品类别:90:0:0:-1 dw_name:单位:44:0:0:-1 gg_name:规格型号:90:0:0:-1 gl_dj:单价:80:5:0:-1 gl_sl:数量:70:7:0:-1 gl_zje:总金额:90:6:0:-1 color_name:颜色:60:9:0:-1 t_ph:备注:80:11:0:-1
filter 所有单据(&V)= 采购入库单(&W)=cj 采购退货单(&X)=ct 生产入库单(&Y)=sc 次品返工单(&Z)=st
query cj,ct / sc,st / g_sn,g_name,g_jm / class 1 1 / id,gl_flag,gl_djh,gl_kdrq,ghs_name,g_sn,g_name,dw_name,gg_name,gl_dj,gl_sl,gl_zje,color_name,t_ph /  / a.gl_kdrq desc,a.gl_djh desc,a.id / 
print shdzd.fr3 shdzd title 0 rights 10
options 001000000
previews CJ:cgjh:CJ:cgjh SC::SC:scrk CT::CT:cgth ST::SC:scrk
search  bands )row"},
        RowCase{"Fhdzd", &fhdzdSpec,
                 R"row(TF_Fhdzd|发货对帐单|1|客户/部门：|商品名称或编码：
columns id::40:1:0:-1 gl_flag::40:1:0:-1 gl_djh:单据号:125:2:0:-1 gl_kdrq:出库日期:140:4:0:-1 ghs_name:相关单位:110:0:0:-1 g_sn:商品编号:90:0:0:-1 g_name:商品名称:120:0:0:-1 gc_name:类别名称:90:0:0:-1 gl_dj:单价:80:5:0:-1 gl_sl:数量:70:7:0:-1 gl_zje:总金额:90:6:0:-1 dw_name:单位:44:0:0:-1 gg_name:规格型号:90:0:0:-1 color_name:颜色:60:9:0:-1 t_ph:备注:80:11:0:-1
filter 所有单据(&V)= 销售出库单(&W)=xs 顾客退货单(&X)=xt 部门领用单(&Y)=ly 部门退回单(&Z)=lt
query xs,xt / ly,lt / g_sn,g_name,g_jm / class 1 1 / id,gl_flag,gl_djh,gl_kdrq,ghs_name,g_sn,g_name,gl_dj,gl_sl,gl_zje,dw_name,gg_name,color_name,t_ph /  / a.gl_kdrq desc,a.gl_djh desc,a.id / a.gl_djh,a.gl_kdrq,a.ghs_name,a.g_sn,a.g_name,c.gc_name,a.gl_dj,a.gl_sl,a.gl_zje,a.dw_name,a.gg_name,a.color_name,a.t_ph
print fhdzd.fr3 fhdzd title 1 rights 11
options 111000000
previews XS:spxs:XS:spxs LY::LY:bmly XT::XT:xsth LT::LY:bmly
search  bands )row"},
        RowCase{"Xsmltj", &xsmltjSpec,
                 R"row(TF_Xsmltj|销售毛利统计表|2|客户/部门：|商品或客户地址：
columns id::40:1:0:-1 gl_flag::40:1:0:-1 gl_djh:单据号:125:3:0:-1 ghs_name:客户名称:110:0:0:-1 g_sn:商品编号:90:0:0:-1 g_name:商品名称:120:0:0:-1 gc_name:商品类别:90:0:0:-1 gl_sl:数量:70:7:0:-1 gl_cbj:成本价:80:5:1:-1 gl_zcb:成本额:90:6:1:-1 gl_dj:销售价:80:5:2:-1 gl_zje:销售额:90:6:2:-1 gl_lr:毛利:90:6:3:-1 lrl:利润率:60:12:0:-1 gl_kdrq:销售日期:140:4:0:-1 dw_name:单位:44:0:0:-1 gg_name:规格型号:90:0:0:-1 color_name:颜色:60:9:0:-1 ck_name:客户地址:120:0:0:-1 t_ph:备注:80:11:0:-1
filter 所有单据(&X)= 销售出库单(&Y)=xs 顾客退货单(&Z)=xt
query xs,xt /  / g_sn,g_name,g_jm,ck_name / class 2 1 / id,gl_flag,gl_djh,ghs_name,g_sn,g_name,gl_sl,gl_cbj,gl_zcb,gl_dj,gl_zje,gl_lr,gl_kdrq,dw_name,gg_name,color_name,ck_name,t_ph / case when a.gl_zje<>0 then a.gl_lr*100.00/a.gl_zje else 0 end as lrl / a.id desc / 
print xsmldjb.fr3 xsmldjb title 0 rights 11
options 001101100
summary kh_name:客户名称:120:3:0:-1 g_sn:商品编号:90:0:0:-1 g_name:商品名称:120:0:0:-1 gc_name:商品类别:90:0:0:-1 dw_name:单位:44:0:0:-1 gg_name:规格型号:90:0:0:-1 color_name:颜色:60:9:0:-1 glzcb:销售成本:90:6:0:-1 zsl:销售数量:80:7:0:-1 zje:销售额:90:6:0:-1 zlr:毛利:90:6:0:-1 lrl:利润率:60:12:0:-1 kh_address:客户地址:120:0:0:-1 / xsmlhzb.fr3 xsmlhzb 11
previews XS:spxs:XS:spxs XT::XT:xsth
search  bands )row"},
        RowCase{"Fhcb", &fhcbSpec,
                 R"row(TF_Fhcb|发货成本统计|1|客户/部门：|商品名称或编码：
columns id::40:1:0:-1 gl_flag::40:1:0:-1 gl_djh:单据号:125:2:0:-1 gl_kdrq:出库日期:140:4:0:-1 ghs_name:相关单位:110:0:0:-1 g_sn:商品编号:90:0:0:-1 g_name:商品名称:120:0:0:-1 gc_name:类别名称:90:0:0:-1 gl_dj:单价:80:5:2:-1 gl_cbj:成本价:80:5:3:-1 gl_sl:数量:70:7:0:-1 gl_zje:总金额:90:6:2:-1 gl_zcb:总成本:90:6:3:-1 dw_name:单位:44:0:0:-1 gg_name:规格型号:90:0:0:-1 color_name:颜色:60:9:0:-1 t_ph:备注:80:11:0:-1
filter 所有单据(&V)= 销售出库单(&W)=xs 顾客退货单(&X)=xt 部门领用单(&Y)=ly 部门退回单(&Z)=lt
query xs,xt / ly,lt / g_sn,g_name,g_jm / class 1 1 / id,gl_flag,gl_djh,gl_kdrq,ghs_name,g_sn,g_name,gl_dj,gl_cbj,gl_sl,gl_zje,gl_zcb,dw_name,gg_name,color_name,t_ph /  / a.id desc / 
print fhcbdjb.fr3 fhcbdjb title 1 rights 11
options 001010100
summary ghs_name:相关单位:120:3:0:-1 g_sn:商品编号:90:0:0:-1 g_name:商品名称:120:0:0:-1 gc_name:类别名称:90:0:0:-1 dw_name:单位:44:0:0:-1 gg_name:规格型号:90:0:0:-1 color_name:颜色:60:9:0:-1 zsl:数量:80:7:0:-1 zje:成本:90:6:0:-1 / fhcbhzb.fr3 fhcbhzb 11
previews XS:spxs:XS:spxs XT::XT:xsth LY::LY:bmly LT::LY:bmly
search  bands )row"}),
    [](const ::testing::TestParamInfo<RowCase>& i) { return std::string(i.param.name); });

}  // namespace
