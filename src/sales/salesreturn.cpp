#include "sales/salesreturn.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "core/units.h"
#include "docframe/goodslist.h"
#include "platform/format/numtext.h"
#include "posting/costprice.h"
#include "posting/rounding.h"
#include "sales/salesreturnpending.h"

namespace jxc::sales {

using docframe::EntrySettings;
using posting::keep8;
using posting::roundTo;

const docframe::DocKind& salesReturnKind()
{
    static const docframe::DocKind kind = [] {
        docframe::DocKind k = docframe::documentKind(posting::DocType::XT, QStringLiteral("xsth"), QStringLiteral("xsth_wsh"),
                                                     QStringLiteral("退货查询"), QStringLiteral("增加未审核顾客退货单"));
        k.headerSign = -1;
        // A return gives back what the sale booked, its discount line included.
        k.totalSkipsDiscountGoods = false;
        k.fixedSettlement = 1;
        k.partnerRefusal = QStringLiteral("请选择客户！");
        // The discounted amount of a return line is its amount.
        const QString common = QStringLiteral(",g_sn,a_name,t_ph,g_zhxs,dw_name,g_sptm,g_xlh");
        k.stagedColumns = QStringLiteral("ts_dj,ts_sl,ts_dzl,ts_zje,ts_zje,ts_zsl,ts_cbj,ts_zcb") + common;
        k.lineColumnsFromStaged = QStringLiteral("th_dj,th_sl,th_dzl,th_zje,th_zhje,th_zsl,th_cbj,th_zcb") + common;
        return k;
    }();
    return kind;
}

SalesReturnService::SalesReturnService() : DocumentService(salesReturnKind()) {}

namespace {

// The values one line gets from what the editor or the picker confirmed.
struct LineValues {
    double price = 0, qty = 0, amount = 0, factor = 1, totalQty = 0, cost = 0, totalCost = 0;
    QString unit, barcode, note;
};

LineValues lineValues(const QString& goods, const QString& givenUnit, double price, double qty, const QString& date,
                      const QString& note)
{
    const EntrySettings s = EntrySettings::current();
    LineValues v;
    v.unit = givenUnit.isEmpty() ? getSqlValue(QStringLiteral("select dw_name from jxc_goods where g_sn=?"), {goods}) : givenUnit;
    v.factor = s.extraUnits ? keep8(getUnitFactor(goods, v.unit)) : 1.0;
    if (v.factor <= 0) v.factor = 1.0;
    v.qty = keep8(qty);
    v.totalQty = keep8(v.qty * v.factor);
    v.price = roundTo(price, s.moneyDecimals);
    v.amount = s.amount(v.price * v.qty);
    v.cost = keep8(posting::getCostPrice(currentDb(), goods, date.left(10)) * v.factor);
    v.totalCost = s.amount(v.cost * v.qty);
    v.barcode = getUnitBarcode(goods, v.unit);
    v.note = safeSqlText(note.trimmed());
    return v;
}

}  // namespace

cmd::Outcome SalesReturnService::writeEditorLine(const SalesReturnLine& l)
{
    // A unit whose factor is 0 would take back no stock: refused as every goods editor does.
    const cmd::Outcome start = docframe::editorStart(l.goods, l.qty, l.unit, kReturnQtyText, nullptr, nullptr);
    if (!start.isDone()) return start;
    // A return's lines come from its picker or a sale's copy, never from a new entry line.
    if (docframe::editorTarget(l.mode) == docframe::EditorTarget::NewEntry) return cmd::Outcome::nothing();
    const LineValues v = lineValues(l.goods, l.unit, l.price, l.qty, l.date, l.note);
    const posting::LineColumns& c = kind().type->l;
    docframe::EditorRow row{docframe::editorTarget(l.mode), l.id, l.number, l.goods, true, v.price, v.qty, v.amount, v.totalQty,
                            v.factor, v.note, v.unit, v.barcode,
                            // The discounted amount of a return line is its amount.
                            {{QString(), QStringLiteral("th_zhje"), v.amount},
                             {QStringLiteral("ts_cbj"), posting::col(c.costPrice), v.cost},
                             {QStringLiteral("ts_zcb"), posting::col(c.cost), v.totalCost}},
                            {{QStringLiteral("g_xlh"), QString(), QString()}},
                            {}};
    // Audited elsewhere meanwhile: its lines are books now, and nothing is written.
    SalesReturnPendingService pending;
    return writeEditorRow(row, pending);
}

cmd::Outcome SalesReturnService::stageDefaults(const QStringList& goods, const QString& customer, const QString& date)
{
    if (goods.isEmpty()) return cmd::Outcome::nothing();
    db::Transaction tx(currentDb());
    for (const QString& g : goods) {
        if (getSqlValue(QStringLiteral("select g_sn from jxc_goods where g_sn=?"), {g}).isEmpty()) continue;
        const double price = fmt::textToFloat(getSalePrice(customer, g));
        const LineValues v = lineValues(g, {}, price, 1, date, {});
        execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_zsl,g_zhxs,dw_name,g_sptm,ts_cbj,ts_zcb,"
                               "t_ph,a_name,g_xlh) values (?,?,?,?,1,?,1,?,?,?,?,'',?,'')"),
                {g, v.price, v.qty, v.amount, v.qty, v.unit, v.barcode, v.cost, v.totalCost, adminName});
    }
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome SalesReturnService::copySale(const QString& sale, QString& number, const QString& date, docframe::DocumentCopy* out)
{
    // Only an audited sale: a pending one took nothing from stock that could come back. The amount
    // due is what the copied lines add up to (the sale's discount line among them), and what is
    // paid back is what the customer paid, not the discount.
    return copyWholeDocument(QStringLiteral("select a.kh_sn,b.kh_name,a.ls_note,a.ls_sfje from jxc_lsxsd a,jxc_khxx b "
                                            "where a.kh_sn=b.kh_sn and a.gl_djh=? and a.ls_status=1"),
                             QStringLiteral("insert into jxc_xsthsp (gl_djh,th_dj,th_sl,th_zje,th_dzl,th_zhje,g_sn,a_name,g_xlh,t_ph,"
                                            "g_zhxs,th_zsl,dw_name,g_sptm,th_cbj,th_zcb) select ?,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zje,"
                                            "g_sn,?,g_xlh,t_ph,g_zhxs,ls_zsl,dw_name,g_sptm,ls_cbj,ls_zcb from jxc_lsxssp where "
                                            "gl_djh=? order by id"),
                             sale, number, date, out);
}

cmd::Outcome SalesReturnService::confirmStagedInto(const QString& number)
{
    return SalesReturnPendingService().changeLines(number, [&] { return DocumentService::confirmStagedInto(number); });
}

bool SalesReturnService::soldGoodsOnly() { return isFlagNotOff(csXt); }

QString SalesReturnService::goodsListSql(bool soldOnly, bool byClass, const QString& order)
{
    docframe::GoodsListSpec s;
    s.byClass = byClass;
    // Pending sales count too.
    if (soldOnly) s.partnerGoods = docframe::partnerGoods(QStringLiteral("jxc_lsxssp"), QStringLiteral("jxc_lsxsd"), QStringLiteral("kh_sn"));
    s.order = order;
    s.defaultOrder = QStringLiteral(" order by a.g_xspl desc,a.g_sn");
    return docframe::goodsListSql(s);
}

QVariantList SalesReturnService::goodsListParams(bool soldOnly, bool byClass, const QString& customer, const QString& classSn)
{
    return docframe::goodsListParams(byClass, classSn, soldOnly, customer);
}

void SalesReturnService::headerExtras(const docframe::SaveInput&, QStringList& columns, QVariantList& values) const
{
    columns << QStringLiteral("ck_sn") << QStringLiteral("u_sn") << QStringLiteral("th_qk");
    values << QString() << QString() << 0;
}

}  // namespace jxc::sales
