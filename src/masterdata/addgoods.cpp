#include "masterdata/addgoods.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/pycomm.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "masterdata/goodspicture.h"
#include "platform/format/datetime.h"
#include "posting/rounding.h"

#include <QFile>

#include <cmath>

namespace jxc::masterdata {

using posting::keep8;

namespace {

bool exists(const QString& sql, const Params& params) { return !getSqlValue(sql, params).isEmpty(); }

bool codeTaken(const QString& code)
{
    return exists(QStringLiteral("select g_sn from jxc_goods where g_sn=? limit 1"), {code});
}

// Whether a barcode is already some goods item's, extra barcode's or extra unit's (any operator's
// draft units included when asked).
bool barcodeUsed(const QString& barcode, bool draftUnitsToo)
{
    QString sql = QStringLiteral(
        "select id from jxc_goods where g_sptm=? union select id from jxc_goodstm where g_sptm=? "
        "union select id from jxc_goodsdw where g_sptm=?");
    Params p{barcode, barcode, barcode};
    if (draftUnitsToo) {
        sql += QStringLiteral(" union select id from jxc_goodsdwtmp where g_sptm=?");
        p << barcode;
    }
    return exists(sql + QStringLiteral(" limit 1"), p);
}

// Drops the operator's draft extra barcodes and extra units that would repeat a barcode (or the
// base unit), newest first, and adopts the rest under `code`.
void adoptDraftUnitsAndBarcodes(const QString& code, const QString& ownBarcode, const QString& baseUnit)
{
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select id,g_sptm from jxc_goodstmp where g_sn=? and a_name=? order by id desc"),
           {kDraftGoodsSn, adminName});
    for (q.first(); !q.eof(); q.next()) {
        const QString b = q.field(QStringLiteral("g_sptm")).asString().trimmed();
        if (b == ownBarcode || barcodeUsed(b, true))
            execSql(QStringLiteral("delete from jxc_goodstmp where id=?"), {q.field(QStringLiteral("id")).value()});
    }

    q.open(QStringLiteral("select id,g_sptm,dw_name from jxc_goodsdwtmp where g_sn=? and a_name=? order by id desc"),
           {kDraftGoodsSn, adminName});
    for (q.first(); !q.eof(); q.next()) {
        const QString b = q.field(QStringLiteral("g_sptm")).asString().trimmed();
        const bool drop = b.isEmpty() ? q.field(QStringLiteral("dw_name")).asString() == baseUnit
                                      : (b == ownBarcode || barcodeUsed(b, false));
        if (drop) execSql(QStringLiteral("delete from jxc_goodsdwtmp where id=?"), {q.field(QStringLiteral("id")).value()});
    }

    const int units = execSql(
        QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,"
                       "g_lsj,g_scjj,g_cbj,g_pjjj) select ?,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,"
                       "g_sj5,g_lsj,g_scjj,g_cbj,g_pjjj from jxc_goodsdwtmp where g_sn=? and a_name=? order by id"),
        {code, kDraftGoodsSn, adminName});
    if (units > 0) syncGoodsSecondUnit(code);
    execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) select ?,g_sptm,g_tmbz from jxc_goodstmp "
                           "where g_sn=? and a_name=? order by id"),
            {code, kDraftGoodsSn, adminName});
    // Adopted drafts go at once: left behind, they would make the next save's barcode test drop
    // another operator's barcodes.
    execSql(QStringLiteral("delete from jxc_goodsdwtmp where g_sn=? and a_name=?"), {kDraftGoodsSn, adminName});
    execSql(QStringLiteral("delete from jxc_goodstmp where g_sn=? and a_name=?"), {kDraftGoodsSn, adminName});
}

void storePictures(const GoodsDraft& d, const QString& code)
{
    if (goodsPicturePath(code).isEmpty()) return;
    const QString target = code + QStringLiteral(".jpg");
    if (!d.browsedPicture.trimmed().isEmpty()) savePic(d.browsedPicture.trimmed(), target);
    if (d.cameraShot && QFile::exists(cameraWorkPath())) {
        if (savePic(cameraWorkPath(), target)) QFile::remove(cameraWorkPath());
    }
}

}  // namespace

std::optional<cmd::Outcome> checkGoodsDraft(const GoodsDraft& d)
{
    if (d.className.trimmed().isEmpty()) return cmd::Outcome::refused(kNeedClass);
    if (d.code.trimmed().isEmpty()) return cmd::Outcome::refused(kNeedCode);
    if (d.name.trimmed().isEmpty()) return cmd::Outcome::refused(kNeedName);
    if (d.unit.trimmed() == kAddUnitItem) return cmd::Outcome::refused(kBadUnit);
    if (d.color.trimmed() == kAddColorItem) return cmd::Outcome::refused(kBadColor);
    return std::nullopt;
}

QString openingRowDate() { return QStringLiteral("%1-01-01").arg(fmt::today().year() - 5); }

void adoptDraftBom(const QString& code, bool kit)
{
    if (kit) {
        execSql(QStringLiteral("update jxc_plxx set g_sn=? where g_sn=? and a_name=?"), {code, kDraftGoodsSn, adminName});
    } else {
        execSql(QStringLiteral("delete from jxc_plxx where g_sn=? and a_name=?"), {kDraftGoodsSn, adminName});
    }
}

void insertOpeningRow(const QString& date, const QString& code, const QString& name, const QString& jm,
                      const QString& unit, const QString& spec, const QString& color, double price, double stock,
                      double average, const QString& supplier)
{
    const QString supplierName =
        getSqlValue(QStringLiteral("select ghs_name from jxc_ghsxx where ghs_sn=? order by id limit 1"), {supplier});
    execSql(QStringLiteral(
                "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gg_name,color_name,gl_dj,"
                "gl_sl,gl_sysl,gl_kc,gl_zje,gl_pjjj,gl_kczje,gl_lr,gl_dqkc,gl_sqsl,gl_sqje,a_name,ghs_sn,ghs_name,"
                "gl_note,u_name,ck_sn,ck_name,gl_fdmc,g_xlh,gl_checker,gl_chkrq,t_ph) "
                "values ('qc','',?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,0,0,?,?,?,?,'','','','','','','','')"),
            {date, code, name, jm, unit, spec, color, keep8(price), keep8(stock), keep8(stock), keep8(stock),
             keep8(price * stock), keep8(average), keep8(average * stock), adminName, supplier, supplierName,
             kOpeningNote});
}

cmd::Outcome addGoods(const GoodsDraft& d, const cmd::Answers& answers)
{
    if (auto refused = checkGoodsDraft(d)) return *refused;
    const QString code = d.code.trimmed();
    const QString barcode = d.barcode.trimmed();
    const QString name = safeNameText(d.name.trimmed());
    if (codeTaken(code)) return cmd::Outcome::refused(kCodeTaken);
    if (!barcode.isEmpty() && exists(QStringLiteral("select g_sn from jxc_goods where g_sptm=? limit 1"), {barcode})) {
        if (auto q = answers.ask(kBarcodeTakenQuestion)) return *q;
    }
    // The stored name is the sanitised one, so that is what a repeat looks like.
    if (d.alertSameName && exists(QStringLiteral("select g_name from jxc_goods where g_name=? limit 1"), {name})) {
        if (auto q = answers.ask(kNameTakenQuestion)) return *q;
    }

    db::Transaction tx(currentDb());
    if (codeTaken(code)) return cmd::Outcome::refused(kCodeTaken);

    QString supplier = getDefaultGhsSn();
    if (supplier.isEmpty()) supplier = kBuiltinSupplier;
    const QString jm = getAnsiPinyinCode(d.name.trimmed()).left(32);
    const double purchase = (d.purchasePrice == 0 && d.average != 0) ? d.average : d.purchasePrice;
    const double average = d.average != 0 ? posting::roundTo(d.average, moneyDecimals) : purchase;
    const double stock = keep8(d.openingStock);
    const QString spec = safeBasicText(d.spec.trimmed());
    const QString unit = d.unit.trimmed();
    const QString color = d.color.trimmed();

    execSql(QStringLiteral(
                "insert into jxc_goods (g_sn,g_name,g_jm,g_zhxs,dw_name2,g_jj,g_sj,g_zdkc,g_tjsp,g_sccs,g_bz,"
                "g_kc,g_scjj,g_cbj,g_cgpl,g_xspl,g_jy,g_sptm,g_pjjj,ghs_sn,gc_cid,"
                "gc_sn,dw_name,gg_name,color_name,g_clxs,g_tym,g_tcje,g_dzll,g_tjqx,"
                "g_dxdz,g_tj,g_hyj,g_yjlx,hj_name,g_tssp,g_jgpl,g_plpl,g_iszp,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_gdcbj) "
                "values (?,?,?,1,?,?,?,?,0,?,?,?,?,?,0,0,0,?,?,?,?,?,?,?,?,0,NULL,NULL,1,0,0,0,?,NULL,?,?,0,0,?,?,?,?,?,?,?)"),
            {code, name, jm, unit, keep8(purchase), keep8(d.salePrice), static_cast<int>(std::lround(d.minStock)),
             safeNameText(d.origin.trimmed()), safeNameText(d.note.trimmed()), stock, keep8(purchase), keep8(purchase),
             barcode, keep8(average), supplier, d.classCid.toInt(), d.classSn, unit, spec, color, keep8(d.costTotal),
             d.shelf.trimmed(), d.kit, d.gift, keep8(d.levels[0]), keep8(d.levels[1]), keep8(d.levels[2]),
             keep8(d.levels[3]), keep8(d.levels[4]), d.fixedCost});

    adoptDraftBom(code, d.kit);
    // Every item gets its opening row, also with stock 0.
    insertOpeningRow(openingRowDate(), code, name, jm, unit, spec, color, purchase, stock, average, supplier);

    adoptDraftUnitsAndBarcodes(code, barcode, unit);
    tx.commit();

    storePictures(d, code);
    return cmd::Outcome::done(code);
}

void syncGoodsSecondUnit(const QString& goodsSn)
{
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select g_zhxs,dw_name from jxc_goodsdw where g_zhxs>0 and g_sn=? order by id limit 1"),
           {goodsSn});
    if (!q.isEmpty()) {
        const double factor = q.field(QStringLiteral("g_zhxs")).asFloat();
        execSql(QStringLiteral("update jxc_goods set g_zhxs=?,dw_name2=? where g_sn=?"),
                {factor, q.field(QStringLiteral("dw_name")).asString(), goodsSn});
    } else {
        execSql(QStringLiteral("update jxc_goods set dw_name2=dw_name,g_zhxs=1 where g_sn=?"), {goodsSn});
    }
}

void clearDraftRows()
{
    db::Transaction tx(currentDb());
    execSql(QStringLiteral("delete from jxc_plxx where g_sn=? and a_name=?"), {kDraftGoodsSn, adminName});
    execSql(QStringLiteral("delete from jxc_goodsdwtmp where a_name=?"), {adminName});
    execSql(QStringLiteral("delete from jxc_goodstmp where a_name=?"), {adminName});
    tx.commit();
}

std::optional<ScannedGoods> parseScanText(const QString& text)
{
    const QStringList parts = text.trimmed().split(QChar(0xFF0C));
    if (parts.size() != 5) return std::nullopt;
    return ScannedGoods{parts[1], parts[2], parts[3] + QLatin1Char(' ') + parts[4]};
}

double costTotalOf(double stock, double average) { return stock * average; }

std::optional<double> averageOf(double costTotal, double stock)
{
    if (costTotal == 0 || stock == 0) return std::nullopt;
    return costTotal / stock;
}

}  // namespace jxc::masterdata
