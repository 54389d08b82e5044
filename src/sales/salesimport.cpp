#include "sales/salesimport.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/textsafe.h"
#include "masterdata/importcells.h"
#include "platform/db/query.h"
#include "platform/format/numtext.h"
#include "posting/rounding.h"
#include "sales/salesservice.h"

namespace jxc::sales {

using docframe::LineVerdict;
using posting::keep8;

void SalesLineImport::beforeStage()
{
    settings_ = docframe::EntrySettings::current();
    seen_.clear();
}

LineVerdict SalesLineImport::stageRow(const QStringList& cells)
{
    const QString code = cell(cells, 0);
    const QString name = cell(cells, 1);
    const QString priceText = cell(cells, 2);
    const QString rateText = cell(cells, 3);
    const QString qtyText = cell(cells, 4);
    const QString note = safeSqlText(cell(cells, 5)).left(64);

    db::Query g(&currentDb(), {});
    g.open(QStringLiteral("select g_name,dw_name,g_sptm,g_pjjj from jxc_goods where g_sn=? order by id limit 1"), {code});
    const bool exists = !g.isEmpty();

    std::optional<double> price = masterdata::cellNumber(priceText);
    const std::optional<double> qty = masterdata::cellNumber(qtyText);
    // The customer's price where the sheet gives none.
    if (exists && price && posting::sign8(*price) == 0) price = fmt::textToFloat(getSalePrice(customer_, code));
    std::optional<double> rate = masterdata::cellNumber(rateText);
    if (!rate || posting::sign8(*rate) == 0) rate = 1.0;

    LineVerdict v;
    if (exists && g.field(QStringLiteral("g_name")).asString() != name) v.set(docframe::kLineWarning, docframe::kNameMismatchText);
    if (!exists) v.set(docframe::kLineRefused, docframe::kGoodsMissingText);
    if (qtyText.isEmpty())
        v.set(docframe::kLineRefused, docframe::kQtyEmptyText);
    else if (!qty)
        v.set(docframe::kLineRefused, docframe::kQtyNotNumberText);
    else if (posting::sign8(*qty) <= 0)
        v.set(docframe::kLineRefused, docframe::kQtyNotPositiveText);
    if (!price)
        v.set(docframe::kLineRefused, docframe::kPriceNotNumberText);
    else if (posting::sign8(*price) < 0)
        v.set(docframe::kLineRefused, docframe::kPriceNegativeText);
    if (v.importable()) {
        const bool onDrafts =
            !getSqlValue(QStringLiteral("select g_sn from jxc_lsxssp where gl_djh=? and a_name=? and g_sn=? limit 1"),
                         {number_, adminName, code})
                 .isEmpty();
        if (onDrafts || seen_.contains(code))
            v.set(docframe::kLineRefused, docframe::kRepeatedGoodsText);
        else
            seen_.insert(code);
    }

    const double p = keep8(price.value_or(0.0));
    const double q = keep8(qty.value_or(0.0));
    const double r = keep8(*rate);
    const double cost = exists ? keep8(g.field(QStringLiteral("g_pjjj")).asFloat()) : 0.0;
    auto total = [&](double v) { return settings_.ownTotals ? posting::roundTo(v, settings_.totalDecimals) : keep8(v); };
    execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,ghs_sn,a_name,ts_zsl,g_zhxs,dw_name,"
                           "g_sptm,ts_cbj,ts_zcb,t_ph) values (?,?,?,?,?,?,?,?,?,1,?,?,?,?,?)"),
            {code.left(32), p, q, total(q * p * r), r, v.text, QString::number(v.code), adminName, q,
             exists ? g.field(QStringLiteral("dw_name")).asString() : QString(),
             exists ? g.field(QStringLiteral("g_sptm")).asString() : QString(), cost, total(q * cost), note});
    return v;
}

void SalesLineImport::transfer()
{
    const cmd::Outcome out = service_.addLines(number_, date_, [](const QString& n) {
        execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,g_sn,a_name,t_zp,ls_zsl,g_zhxs,"
                               "dw_name,g_sptm,ls_cbj,ls_zcb,t_ph,g_tmbz,ls_cbj2,t_lh,t_khdh) "
                               "select ?,ts_dj,ts_sl,ts_zje,ts_dzl,ts_zje,g_sn,a_name,'',ts_zsl,g_zhxs,dw_name,g_sptm,ts_cbj,"
                               "ts_zcb,t_ph,'',ts_cbj,'','' from jxc_tempspxf "
                               "where a_name=? and (ghs_sn='0' or ghs_sn='1') order by id"),
                {n, adminName});
        return cmd::Outcome::done();
    });
    (void)out;
}

}  // namespace jxc::sales
