/*
 * Checks each row of an import sheet, stages it with its verdict, and then copies the accepted
 * rows into jxc_bmlysp. Refused rows are staged as well, so transfer has to pick out the rows
 * marked 0 or 1 for the operator. Prices come from the service's unitCost, the same source that
 * picked goods use.
 */
#include "stockdocs/requisitionimport.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/textsafe.h"
#include "masterdata/importcells.h"
#include "platform/db/query.h"
#include "posting/rounding.h"
#include "stockdocs/requisitionservice.h"

namespace jxc::stockdocs {

using docframe::LineVerdict;

RequisitionLineImport::RequisitionLineImport(RequisitionService& service) : DocumentLineImport(service), service_(service) {}

LineVerdict RequisitionLineImport::stageRow(const QStringList& cells)
{
    const QString code = cell(cells, 0);
    const QString name = cell(cells, 1);
    const QString qtyText = cell(cells, 2);
    const QString note = safeSqlText(cell(cells, 3)).left(64);

    db::Query g(&currentDb(), {});
    g.open(QStringLiteral("select g_name,dw_name,g_sptm from jxc_goods where g_sn=? order by id limit 1"), {code});
    const bool exists = !code.isEmpty() && !g.isEmpty();
    const std::optional<double> qty = masterdata::cellNumber(qtyText);

    LineVerdict v;
    // The name is compared only for a known code, so an unknown one gets the refusal without a
    // pointless name warning.
    if (exists && g.field(QStringLiteral("g_name")).asString() != name) v.set(docframe::kLineWarning, docframe::kNameMismatchText);
    if (!exists) v.set(docframe::kLineRefused, docframe::kGoodsMissingText);
    docframe::checkLineQty(v, qtyText, qty);

    docframe::GoodsRow row;
    row.code = code.left(32);
    row.note = note;
    row.unit = exists ? g.field(QStringLiteral("dw_name")).asString() : QString();
    row.barcode = exists ? g.field(QStringLiteral("g_sptm")).asString() : QString();
    // Cost is looked up only for a row that can be imported; a refused one is staged at price 0.
    row.price = v.importable() ? service_.unitCost(code, date()) : 0.0;
    row.qty = posting::keep8(qty.value_or(0.0));
    row.verdict = v;
    stageGoodsRow(row, true);
    return v;
}

void RequisitionLineImport::transfer()
{
    // The first placeholder is the document number, the second the operator. Factor 1 is written
    // because imported quantities are in the base unit, and ordering by id keeps the staging
    // order.
    transferRows(QStringLiteral("insert into jxc_bmlysp (gl_djh,ly_sl,ly_dj,ly_zje,g_sn,a_name,ly_flag,t_ph,gl_djh2,g_zhxs,ly_zsl,"
                                "dw_name,g_sptm) select ?,ts_sl,ts_dj,ts_zje,g_sn,a_name,1,t_ph,'',1,ts_zsl,dw_name,g_sptm "
                                "from jxc_tempspxf where a_name=? and (ts_dzl=0 or ts_dzl=1) order by id"));
}

}  // namespace jxc::stockdocs
