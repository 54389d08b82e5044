/*
 * Checks each row of a quote sheet against the goods and customer tables, stages it with its
 * verdict in jxc_tempspxf, then moves the importable rows into jxc_khbj. Refused rows are staged
 * too, so the verdict column, not a row's presence, decides what transfer takes. Rows are staged
 * under the operator's name, and transfer reads only that operator's.
 */
#include "docframe/quoteimport.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "masterdata/importcells.h"
#include "masterdata/partnerservice.h"
#include "platform/db/query.h"
#include "platform/format/datetime.h"
#include "posting/rounding.h"

namespace jxc::docframe {

LineVerdict QuoteImport::stageRow(const QStringList& cells)
{
    const QString customer = cell(cells, 0);
    const QString code = cell(cells, 1);
    const QString name = cell(cells, 2);
    const std::optional<double> price = masterdata::cellNumber(cell(cells, 3));

    db::Query g(&currentDb(), {});
    g.open(QStringLiteral("select g_name,dw_name from jxc_goods where g_sn=? order by id limit 1"), {code});
    const bool exists = !g.isEmpty();
    // Customer names are stored sanitised; the sheet holds them as typed.
    const QString khSn = customer.isEmpty()
                             ? QString()
                             : getSqlValue(QStringLiteral("select kh_sn from jxc_khxx where kh_name=? order by id limit 1"),
                                           {masterdata::storedPartnerName(customer)});

    LineVerdict v;
    if (exists && g.field(QStringLiteral("g_name")).asString() != name) v.set(kLineWarning, kNameMismatchText);
    if (!exists) v.set(kLineRefused, kGoodsMissingText);
    if (khSn.isEmpty()) v.set(kLineRefused, kCustomerMissingText);
    if (!price)
        v.set(kLineRefused, kQuotePriceNotNumberText);
    else if (posting::sign8(*price) <= 0)
        v.set(kLineRefused, masterdata::kQuotePriceRequiredText);
    // Only a row still importable claims a key, so a refused row does not block a later good one
    // for the same customer and goods.
    if (v.importable()) {
        // The line break keeps the parts apart: customer 1 with goods 23 and customer 12 with
        // goods 3 would otherwise both give 123.
        const QString key = khSn + QLatin1Char('\n') + code;
        if (seen_.contains(key))
            v.set(kLineRefused, kRepeatedGoodsText);
        else
            seen_.insert(key);
    }

    // A price that could not be read is staged as 0; ts_dzl takes the verdict code that transfer
    // filters on.
    execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_note,ts_dzl,a_name,hy_sn,t_ph,dw_name) "
                           "values (?,?,?,?,?,?,?,?)"),
            {code.left(32), posting::keep8(price.value_or(0.0)), customer.left(200), v.code, adminName, khSn, v.text,
             exists ? g.field(QStringLiteral("dw_name")).asString() : QString()});
    return v;
}

void QuoteImport::transfer()
{
    // The delete must come before the insert, or it would match the new quotes as well. A customer
    // and goods pair with only refused rows keeps its old quote.
    execSql(QStringLiteral("delete from jxc_khbj where exists (select t.id from jxc_tempspxf t where t.a_name=? and "
                           "(t.ts_dzl=0 or t.ts_dzl=1) and t.hy_sn=jxc_khbj.kh_sn and t.g_sn=jxc_khbj.g_sn)"),
            {adminName});
    execSql(QStringLiteral("insert into jxc_khbj (g_sn,kh_sn,kb_dj,kb_note,kb_date,a_name) select g_sn,hy_sn,ts_dj,'',?,? "
                           "from jxc_tempspxf where a_name=? and (ts_dzl=0 or ts_dzl=1) order by id"),
            {fmt::dateText(fmt::today()), adminName, adminName});
}

}  // namespace jxc::docframe
