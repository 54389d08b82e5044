#include "purchasing/receiptimport.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/textsafe.h"
#include "masterdata/importcells.h"
#include "platform/db/query.h"
#include "posting/rounding.h"
#include "purchasing/receiptservice.h"

namespace jxc::purchasing {

using docframe::LineVerdict;

void ReceiptLineImport::beforeStage()
{
    settings_ = docframe::EntrySettings::current();
    seen_.clear();
}

LineVerdict ReceiptLineImport::stageRow(const QStringList& cells)
{
    const QString code = cell(cells, 0);
    const QString name = cell(cells, 1);
    const QString priceText = cell(cells, 2);
    const QString qtyText = cell(cells, 3);
    const QString note = safeSqlText(cell(cells, 4)).left(64);

    db::Query g(&currentDb(), {});
    g.open(QStringLiteral("select g_name,dw_name,g_sptm from jxc_goods where g_sn=? order by id limit 1"), {code});
    const bool exists = !g.isEmpty();

    std::optional<double> price = masterdata::cellNumber(priceText);
    const std::optional<double> qty = masterdata::cellNumber(qtyText);
    if (exists && price && posting::sign8(*price) == 0) price = service_.defaultPrice(code);

    LineVerdict v;
    if (exists && g.field(QStringLiteral("g_name")).asString() != name) v.set(docframe::kLineWarning, docframe::kNameMismatchText);
    if (!exists) v.set(docframe::kLineRefused, docframe::kGoodsMissingText);
    if (qtyText.isEmpty())
        v.set(docframe::kLineRefused, kQtyEmptyText);
    else if (!qty)
        v.set(docframe::kLineRefused, kQtyNotNumberText);
    else if (posting::sign8(*qty) <= 0)
        v.set(docframe::kLineRefused, kQtyNotPositiveText);
    if (!price)
        v.set(docframe::kLineRefused, kPriceNotNumberText);
    else if (posting::sign8(*price) < 0)
        v.set(docframe::kLineRefused, kPriceNegativeText);
    if (v.importable()) {
        const bool onDrafts =
            !getSqlValue(QStringLiteral("select g_sn from jxc_jhsp where gl_djh=? and a_name=? and g_sn=? limit 1"),
                         {number_, adminName, code})
                 .isEmpty();
        if (onDrafts || seen_.contains(code))
            v.set(docframe::kLineRefused, docframe::kRepeatedGoodsText);
        else
            seen_.insert(code);
    }

    const double p = posting::keep8(price.value_or(0.0));
    const double q = posting::keep8(qty.value_or(0.0));
    const double amount = settings_.ownTotals ? posting::roundTo(q * p, settings_.totalDecimals) : posting::keep8(q * p);
    execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,a_name,ts_zsl,g_zhxs,dw_name,"
                           "g_sptm,t_ph) values (?,?,?,?,?,?,?,?,1,?,?,?)"),
            {code.left(32), p, q, amount, v.code, v.text, adminName, q,
             exists ? g.field(QStringLiteral("dw_name")).asString() : QString(),
             exists ? g.field(QStringLiteral("g_sptm")).asString() : QString(), note});
    return v;
}

void ReceiptLineImport::transfer()
{
    const cmd::Outcome out = service_.addLines(number_, date_, [](const QString& n) {
        execSql(QStringLiteral("insert into jxc_jhsp (gl_djh,jh_dj,jh_sl,jh_zje,g_sn,a_name,jh_zsl,g_zhxs,dw_name,g_sptm,t_ph) "
                               "select ?,ts_dj,ts_sl,ts_zje,g_sn,a_name,ts_zsl,g_zhxs,dw_name,g_sptm,t_ph from jxc_tempspxf "
                               "where a_name=? and (ts_dzl=0 or ts_dzl=1) order by id"),
                {n, adminName});
        return cmd::Outcome::done();
    });
    (void)out;
}

}  // namespace jxc::purchasing
