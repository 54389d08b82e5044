/*
 * Gives the shared goods-row import its sales parts: rows are staged in jxc_tempspxf under the
 * operator's name, then that operator's rows with status 0 or 1 are copied into jxc_lsxssp in id
 * order.
 */
#include "sales/salesimport.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "platform/format/numtext.h"
#include "sales/salesservice.h"

namespace jxc::sales {

// ts_zje fills both ls_zje and ls_zhje, and ts_cbj both ls_cbj and ls_cbj2.
SalesLineImport::SalesLineImport(SalesService& service)
    : GoodsLineImport(service,
                      {.rateColumn = true,
                       .lineTable = QStringLiteral("jxc_lsxssp"),
                       .transferSql = QStringLiteral(
                           "insert into jxc_lsxssp (gl_djh,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,g_sn,a_name,t_zp,ls_zsl,g_zhxs,"
                           "dw_name,g_sptm,ls_cbj,ls_zcb,t_ph,g_tmbz,ls_cbj2,t_lh,t_khdh) "
                           "select ?,ts_dj,ts_sl,ts_zje,ts_dzl,ts_zje,g_sn,a_name,'',ts_zsl,g_zhxs,dw_name,g_sptm,ts_cbj,"
                           "ts_zcb,t_ph,'',ts_cbj,'','' from jxc_tempspxf "
                           "where a_name=? and (ghs_sn='0' or ghs_sn='1') order by id")})
{
}

// Needs setSale first, which sets customer_.
double SalesLineImport::priceForZero(const QString& code) { return fmt::textToFloat(getSalePrice(customer_, code)); }

void SalesLineImport::writeRow(const docframe::GoodsRow& r)
{
    // With g_zhxs fixed at 1, the quantity is also ts_zsl. Quantity 3, price 10, rate 0.8 and cost
    // 6 stage 24 and 18: the rate leaves the cost alone.
    execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,ghs_sn,a_name,ts_zsl,g_zhxs,dw_name,"
                           "g_sptm,ts_cbj,ts_zcb,t_ph) values (?,?,?,?,?,?,?,?,?,1,?,?,?,?,?)"),
            {r.code, r.price, r.qty, total(r.qty * r.price * r.rate), r.rate, r.verdict.text,
             QString::number(r.verdict.code), adminName, r.qty, r.unit, r.barcode, r.cost, total(r.qty * r.cost), r.note});
}

}  // namespace jxc::sales
