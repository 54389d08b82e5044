#include "purchasing/receiptimport.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "purchasing/receiptservice.h"

namespace jxc::purchasing {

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

void ReceiptLineImport::writeRow(const docframe::GoodsRow& r)
{
    execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,a_name,ts_zsl,g_zhxs,dw_name,"
                           "g_sptm,t_ph) values (?,?,?,?,?,?,?,?,1,?,?,?)"),
            {r.code, r.price, r.qty, total(r.qty * r.price), r.verdict.code, r.verdict.text, adminName, r.qty, r.unit,
             r.barcode, r.note});
}

}  // namespace jxc::purchasing
