/*
 * Builds the description from which the query tab of a production window is set up, in one of two
 * variants, receipt or rework, chosen by the window it is given. Three views are filled in, one
 * row per document, per department and goods item, and per line, each with its columns, its print
 * template and the field that holds the document number. The column keys have to match the field
 * names that the SQL in ProductionQuery returns. Callbacks for showing amounts, opening a document
 * and cancelling an audit are attached last.
 */
#include "stockdocs/forms/scrkquery.h"

#include "core/settings.h"
#include "posting/forms/cancelflow.h"
#include "stockdocs/forms/scrk.h"
#include "stockdocs/forms/internaldoc.h"

namespace jxc {

using docframe::column;
using docframe::ColumnFooter;
using docframe::ColumnRule;

docframe::QueryTabSpec productionQueryTabSpec(TF_Scrk* window)
{
    // Read once here: captions, templates, the right's number and the cancel function are all
    // settled while the spec is built, so a spec belongs to one kind and does not follow a later
    // change of the window.
    const bool r = window->rework();
    // The receipt's captions, or the rework's.
    const QString date = r ? QStringLiteral("返工日期") : QStringLiteral("生产日期");
    const QString qty = r ? QStringLiteral("返工数量") : QStringLiteral("生产数量");
    const QString dept = r ? QStringLiteral("返工部门") : QStringLiteral("生产部门");
    // The same key serves as a column in the grids and as documentField in all three views, so the
    // number of a chosen row is read from the field that the grid shows.
    const QString n = QStringLiteral("gl_djh");

    docframe::QueryTabSpec s;
    s.periodLabel = QStringLiteral("查询日期：");
    useDepartmentAndKeyBoxes(s, QStringLiteral("部门："));
    s.documentPrefix = r ? QStringLiteral("ST") : QStringLiteral("SC");
    s.rightColumn = QStringLiteral("cggl");
    // Both kinds use the same right column and differ only in this number, so the two values must
    // not be merged.
    s.cancelRight = r ? 15 : 14;

    // One row per document, fed by the Documents case of ProductionQuery::list. There zsl is the
    // sum over the document's lines, zje is the header's sc_sfje under another name, and scnote is
    // a constant text put in by the query.
    docframe::QueryViewSpec& d = s.views[0];
    d.radioCaption = QStringLiteral("单据表");
    d.columns = {column(n, QStringLiteral("单据号"), 120, ColumnRule::Plain, ColumnFooter::Count),
                 column(QStringLiteral("sc_rq"), date, docframe::kStampWidth),
                 column(QStringLiteral("scnote"), QStringLiteral("单据类型"), 70),
                 column(QStringLiteral("zsl"), qty, 80, ColumnRule::Qty, ColumnFooter::Sum),
                 column(QStringLiteral("zje"), QStringLiteral("生产成本"), 90, ColumnRule::Money, ColumnFooter::Sum),
                 column(QStringLiteral("de_name"), dept, 110),
                 column(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
                 column(QStringLiteral("sc_note"), QStringLiteral("备注"), 140),
                 column(QStringLiteral("sc_checker"), QStringLiteral("审核人"), 70),
                 column(QStringLiteral("sc_chkrq"), QStringLiteral("审核日期"), 90)};
    d.detailCaption = QStringLiteral("单据的详细信息：");
    // The caption over the detail grid is followed by these fields of the chosen row, so both must
    // be among the fields of the list query.
    d.detailLabelFields = {n, QStringLiteral("de_name")};
    d.detailLabelSeparator = QStringLiteral("  ");
    // These keys come from documentDetail, which returns the stored line as it is. The quantity is
    // therefore sc_sl without a sign, unlike scsl in the next view's detail. The unit price has no
    // sum in the footer, since adding unit prices gives no meaningful figure.
    d.detailColumns = {column(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100, ColumnRule::Plain,
                              ColumnFooter::Count),
                       column(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
                       column(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
                       column(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
                       column(QStringLiteral("sc_dj"), QStringLiteral("单价"), 80, ColumnRule::Money),
                       column(QStringLiteral("sc_sl"), qty, 80, ColumnRule::Qty, ColumnFooter::Sum),
                       column(QStringLiteral("sc_zje"), r ? QStringLiteral("返工成本") : QStringLiteral("生产成本"), 90,
                              ColumnRule::Money, ColumnFooter::Sum),
                       column(QStringLiteral("t_ph"), QStringLiteral("备注"), 100, ColumnRule::Note)};
    d.documentField = n;
    d.reportTemplate = r ? QStringLiteral("sctkdjb.fr3") : QStringLiteral("scrkdjb.fr3");
    d.reportDataset = r ? QStringLiteral("sctkdjb") : QStringLiteral("scrkdjb");

    // One row per department and goods item, from the GoodsTotals case. An item made by two
    // departments appears twice, which is why the detail label names the department as well as the
    // goods.
    docframe::QueryViewSpec& g = s.views[1];
    g.radioCaption = QStringLiteral("汇总表");
    g.columns = {column(QStringLiteral("de_name"), dept, 110, ColumnRule::Plain, ColumnFooter::Count),
                 column(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100),
                 column(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
                 column(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
                 column(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
                 column(QStringLiteral("color_name"), QStringLiteral("颜色"), 60, ColumnRule::Colour),
                 column(QStringLiteral("zsl"), qty, 80, ColumnRule::Qty, ColumnFooter::Sum),
                 column(QStringLiteral("zje"), QStringLiteral("总成本"), 90, ColumnRule::Money, ColumnFooter::Sum)};
    g.detailCaption = r ? QStringLiteral("返工明细：") : QStringLiteral("生产明细：");
    g.detailLabelFields = {QStringLiteral("de_name"), QStringLiteral("g_name")};
    g.detailLabelSeparator = QStringLiteral("--");
    // scsl and sczje exist only in the result of goodsDetailInGroup, where the stored values are
    // multiplied by the line's sc_flag: a line of 5 pieces with flag -1 shows as -5. Renaming
    // either alias there empties the column here.
    g.detailColumns = {column(n, QStringLiteral("单据号"), 120, ColumnRule::Plain, ColumnFooter::Count),
                       column(QStringLiteral("sc_rq"), date, docframe::kStampWidth),
                       column(QStringLiteral("sc_dj"), QStringLiteral("单价"), 80, ColumnRule::Money),
                       column(QStringLiteral("scsl"), qty, 80, ColumnRule::Qty, ColumnFooter::Sum),
                       column(QStringLiteral("sczje"), r ? QStringLiteral("返工成本") : QStringLiteral("生产成本"), 90,
                              ColumnRule::Money, ColumnFooter::Sum),
                       column(QStringLiteral("de_name"), QStringLiteral("部门名称"), 110),
                       column(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
                       column(QStringLiteral("sc_checker"), QStringLiteral("审核人"), 70),
                       column(QStringLiteral("sc_chkrq"), QStringLiteral("审核日期"), 90),
                       column(QStringLiteral("t_ph"), QStringLiteral("备注"), 100, ColumnRule::Note)};
    g.documentField = n;
    // A total covers many documents and its query returns no gl_djh, so the number has to come
    // from the chosen detail row, and the list row itself opens nothing.
    g.documentFromDetail = true;
    g.listOpensDocument = false;
    g.reportTemplate = r ? QStringLiteral("sctkhzb.fr3") : QStringLiteral("scrkhzb.fr3");
    g.reportDataset = r ? QStringLiteral("sctkhzb") : QStringLiteral("scrkhzb");

    // One row per line, read from jxc_goodslist, whose fields start with gl_ instead of sc_. The
    // department stands in ghs_name there, the same field the Lines case filters by. This view
    // sets no detail columns, as each row is already a single line.
    docframe::QueryViewSpec& l = s.views[2];
    l.radioCaption = QStringLiteral("明细表");
    l.columns = {column(n, QStringLiteral("单据号"), 120, ColumnRule::Plain, ColumnFooter::Count),
                 column(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), docframe::kStampWidth),
                 column(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100),
                 column(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
                 column(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
                 column(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
                 column(QStringLiteral("gl_dj"), QStringLiteral("单价"), 80, ColumnRule::Money),
                 column(QStringLiteral("gl_sl"), QStringLiteral("数量"), 80, ColumnRule::Qty, ColumnFooter::Sum),
                 column(QStringLiteral("gl_zje"), QStringLiteral("总成本"), 90, ColumnRule::Money, ColumnFooter::Sum),
                 column(QStringLiteral("ghs_name"), dept, 110),
                 column(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
                 column(QStringLiteral("gl_checker"), QStringLiteral("审核人"), 70),
                 column(QStringLiteral("gl_chkrq"), QStringLiteral("审核日期"), 90),
                 column(QStringLiteral("gl_note"), QStringLiteral("备注"), 100, ColumnRule::Note)};
    l.documentField = n;
    l.reportTemplate = r ? QStringLiteral("sctkmxb.fr3") : QStringLiteral("scrkmxb.fr3");
    l.reportDataset = r ? QStringLiteral("sctkmxb") : QStringLiteral("scrkmxb");

    // Reads showCostPrice at each call instead of storing its value now, so a change made after
    // the tab was built still takes effect.
    s.amountsShown = [] { return showCostPrice; };
    // Keeps the bare window pointer, so the spec and its copies must not be used after the window
    // is gone.
    s.viewDocument = [window](const QString& number) { window->previewSaved(number); };
    // The kind is decided here and not inside the callback. Each kind has its own posting
    // function, and the lambda carries only the document number.
    if (r) s.cancelAudit = [](const QString& number) { return posting::cancelAuditReworkReturn(number); };
    else s.cancelAudit = [](const QString& number) { return posting::cancelAuditProduction(number); };
    return s;
}

}  // namespace jxc
