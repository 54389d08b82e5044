/*
 * Imports goods rows into a purchase receipt: rows are staged per operator, then one statement
 * moves them to the receipt's lines.
 */
#include "purchasing/receiptimport.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "purchasing/receiptservice.h"

namespace jxc::purchasing {

// The first placeholder is the receipt number, the second the operator. Sorting by id keeps the
// staging order, and rows whose ts_dzl is null or neither 0 nor 1 are not copied.
ReceiptLineImport::ReceiptLineImport(ReceiptService& service)
    : GoodsLineImport(service,
                      {.rateColumn = false,
                       .lineTable = QStringLiteral("jxc_jhsp"),
                       .transferSql = QStringLiteral(
                           "insert into jxc_jhsp (gl_djh,jh_dj,jh_sl,jh_zje,g_sn,a_name,jh_zsl,g_zhxs,dw_name,g_sptm,t_ph) "
                           "select ?,ts_dj,ts_sl,ts_zje,g_sn,a_name,ts_zsl,g_zhxs,dw_name,g_sptm,t_ph from jxc_tempspxf "
                           "where a_name=? and (ts_dzl=0 or ts_dzl=1) order by id")}),
      service_(service)
{
}

double ReceiptLineImport::priceForZero(const QString& code) { return service_.defaultPrice(code); }

void ReceiptLineImport::writeRow(const docframe::GoodsRow& r) { stageGoodsRow(r); }

}  // namespace jxc::purchasing
