/*
 * Declares the columns, captions, reports and callbacks of the query tabs as data, which the
 * document frame turns into grids. internalQueryTabSpec() builds the three views, documents,
 * summary and lines, from a small set of values, so that document kinds differ only in those
 * values. requisitionQueryTabSpec() passes the requisition's values, and
 * requisitionSummaryColumns() separately lists the columns of the combined query.
 */
#include "stockdocs/forms/bmlyquery.h"

#include "core/settings.h"
#include "posting/forms/cancelflow.h"
#include "stockdocs/forms/bmly.h"
#include "stockdocs/forms/internaldoc.h"

namespace jxc {

using docframe::column;
using docframe::ColumnFooter;
using docframe::ColumnRule;
using docframe::QueryColumn;

docframe::QueryTabSpec internalQueryTabSpec(const InternalQueryValues& v, DeptDocWindow* window)
{
    // Put in front of the captions that depend on the document kind: "领用" gives "领用日期", "领用数量" and
    // "领用部门".
    const QString verb = v.verb;
    // For captions put together at run time and for field names that come from the values; fixed
    // ones go straight to column(). The field name is read as Latin-1, so it must be plain ASCII.
    auto named = [&](const char* field, const QString& caption, int width, ColumnRule rule = ColumnRule::Plain,
                     ColumnFooter footer = ColumnFooter::None) {
        return column(QString::fromLatin1(field), caption, width, rule, footer);
    };
    docframe::QueryTabSpec s;
    s.periodLabel = QStringLiteral("查询日期：");
    useDepartmentAndKeyBoxes(s, QStringLiteral("领用部门："));
    s.documentPrefix = v.prefix;
    s.rightColumn = QStringLiteral("xsgl");
    s.cancelRight = v.cancelRight;
    // The requisitions and their returns are looked for in the current month each time the tab
    // is entered.
    s.periodOnEnter = true;

    // The references d, g and l point into s.views, which must already hold three entries here;
    // adding or removing views while they are in use could leave them dangling.
    docframe::QueryViewSpec& d = s.views[0];
    d.radioCaption = QStringLiteral("单据表");
    d.columns = {column("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Count),
                 named("ly_rq", verb + QStringLiteral("日期"), docframe::kStampWidth),
                 column("zje", "总成本", 90, ColumnRule::Money, ColumnFooter::Sum),
                 column("de_name", "生产部门", 110),
                 column("xm_name", "项目名称", 100, ColumnRule::Project),
                 column("a_name", "操作员", 70),
                 column("ly_note", "备注", 140),
                 column("ly_checker", "审核人", 70),
                 column("ly_chkrq", "审核日期", 90)};
    d.detailCaption = QStringLiteral("单据的详细信息：");
    d.detailLabelFields = {QStringLiteral("gl_djh"), QStringLiteral("de_name")};
    d.detailLabelSeparator = QStringLiteral("  ");
    // The unit price has a money rule but no footer, because adding up unit prices gives no
    // meaningful figure; quantity and total are summed, and the number column counts the rows.
    d.detailColumns = {column("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Count),
                       column("g_sn", "商品编号", 100),
                       column("g_name", "商品名称", 180),
                       column("gg_name", "规格型号", 90),
                       column("color_name", "颜色", 60, ColumnRule::Colour),
                       column("dw_name", "单位", 50),
                       column("ly_dj", "单价", 80, ColumnRule::Money),
                       named("ly_sl", verb + QStringLiteral("数量"), 80, ColumnRule::Qty, ColumnFooter::Sum),
                       column("ly_zje", "总成本", 90, ColumnRule::Money, ColumnFooter::Sum),
                       column("t_ph", "备注", 100, ColumnRule::Note)};
    d.documentField = QStringLiteral("gl_djh");
    // Template and dataset share one stem: "bmly" gives the template "bmlydjb.fr3" and the dataset
    // "bmlydjb". The other two views do the same with "hzb" and "mxb", so a new prefix needs
    // report files under all three names.
    d.reportTemplate = v.templates + QStringLiteral("djb.fr3");
    d.reportDataset = v.templates + QStringLiteral("djb");

    docframe::QueryViewSpec& g = s.views[1];
    g.radioCaption = QStringLiteral("汇总表");
    // A summary row stands for a department and a goods item with total quantity and cost, and so
    // has no document number or date.
    g.columns = {named("de_name", verb + QStringLiteral("单位"), 110, ColumnRule::Plain, ColumnFooter::Count),
                 column("g_sn", "商品编号", 100),
                 column("g_name", "商品名称", 180),
                 column("dw_name", "单位", 50),
                 column("gg_name", "规格型号", 90),
                 column("color_name", "颜色", 60, ColumnRule::Colour),
                 column("zsl", "总数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 column("zje", "总成本", 90, ColumnRule::Money, ColumnFooter::Sum)};
    g.detailCaption = verb + QStringLiteral("明细：");
    g.detailLabelFields = {QStringLiteral("de_name"), QStringLiteral("g_name")};
    g.detailLabelSeparator = QStringLiteral("--");
    g.detailColumns = {column("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Count),
                       named("ly_rq", verb + QStringLiteral("日期"), docframe::kStampWidth),
                       named("de_name", verb + QStringLiteral("部门"), 110),
                       column("ly_dj", "单价", 80, ColumnRule::Money),
                       named(v.detailQtyField, verb + QStringLiteral("数量"), 80, ColumnRule::Qty, ColumnFooter::Sum),
                       column("ly_zje", "总成本", 90, ColumnRule::Money, ColumnFooter::Sum),
                       column("a_name", "操作员", 70),
                       column("ly_checker", "审核人", 70),
                       column("ly_chkrq", "审核日期", 90),
                       column("t_ph", "备注", 100, ColumnRule::Note)};
    g.documentField = QStringLiteral("gl_djh");
    // The document number is found only in the detail rows of this view, so it is taken from
    // there, and the list itself opens no document.
    g.documentFromDetail = true;
    g.listOpensDocument = false;
    g.reportTemplate = v.templates + QStringLiteral("hzb.fr3");
    g.reportDataset = v.templates + QStringLiteral("hzb");

    docframe::QueryViewSpec& l = s.views[2];
    l.radioCaption = QStringLiteral("明细表");
    // Each row is a document line that carries its own number, so this view needs no detail grid.
    // Its fields have other names than in the first two views: gl_dj, gl_sl and gl_zje for the
    // amounts, and ghs_name for the department.
    l.columns = {column("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Count),
                 named("gl_kdrq", verb + QStringLiteral("日期"), docframe::kStampWidth),
                 column("g_sn", "商品编号", 100),
                 column("g_name", "商品名称", 160),
                 column("dw_name", "单位", 50),
                 column("gg_name", "规格型号", 90),
                 column("color_name", "颜色", 60, ColumnRule::Colour),
                 column("gl_dj", "单价", 80, ColumnRule::Money),
                 column("gl_sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 column("gl_zje", "总成本", 90, ColumnRule::Money, ColumnFooter::Sum),
                 named("ghs_name", verb + QStringLiteral("部门"), 110),
                 column("xm_name", "项目名称", 100, ColumnRule::Project),
                 column("a_name", "操作员", 70),
                 column("gl_checker", "审核人", 70),
                 column("gl_chkrq", "审核日期", 90),
                 column("t_ph", "备注", 100, ColumnRule::Note)};
    l.documentField = QStringLiteral("gl_djh");
    l.reportTemplate = v.templates + QStringLiteral("mxb.fr3");
    l.reportDataset = v.templates + QStringLiteral("mxb");

    // Reads the setting at each call, so a later change of showCostPrice is followed without
    // building the spec again.
    s.amountsShown = [] { return showCostPrice; };
    // The window is captured as a bare pointer and must live as long as the spec's callbacks can
    // be called.
    s.viewDocument = [window](const QString& number) { window->previewSaved(number); };
    s.cancelAudit = v.cancel;
    return s;
}

docframe::QueryTabSpec requisitionQueryTabSpec(TF_Bmly* window)
{
    // The values are positional, so their order must match the fields of InternalQueryValues: the
    // two texts "LY" and "bmly" could be swapped without a compile error. 14 is the cancel right,
    // used together with the column "xsgl".
    return internalQueryTabSpec({QStringLiteral("LY"), QStringLiteral("领用"), QStringLiteral("bmly"), 14, "ly_sl",
                                 &posting::cancelAuditRequisition},
                                window);
}

QList<QueryColumn> requisitionSummaryColumns()
{
    // There is no price or cost column here, so hiding costs takes nothing away from this list.
    // Taken, returned and used-up quantities each get their own sum. gl_djh and gl_djh2 are
    // separate fields with separate captions and must not be merged.
    return {column("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Count),
            column("ly_rq", "领用日期", docframe::kStampWidth),
            column("g_sn", "商品编号", 90),
            column("g_name", "商品名称", 150),
            column("dw_name", "单位", 45),
            column("gg_name", "规格型号", 80),
            column("ly_sl", "领用数量", 75, ColumnRule::Qty, ColumnFooter::Sum),
            column("ly_hhsl", "退回数量", 75, ColumnRule::Qty, ColumnFooter::Sum),
            column("ly_qxsl", "消耗数量", 75, ColumnRule::Qty, ColumnFooter::Sum),
            column("de_name", "领用部门", 90),
            column("color_name", "颜色", 50, ColumnRule::Colour),
            column("t_ph", "说明", 90),
            column("gl_djh2", "领用单号", 110),
            column("a_name", "操作员", 60),
            column("ly_checker", "审核人", 60),
            column("ly_chkrq", "审核日期", 85),
            column("ly_note", "单据备注", 120)};
}

}  // namespace jxc
