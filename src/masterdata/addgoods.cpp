#include "masterdata/addgoods.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/pycomm.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "masterdata/goodspicture.h"
#include "platform/db/statement.h"
#include "platform/format/datetime.h"
#include "posting/rounding.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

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

// barcodeUsed for a draft row of `draft` as a column of its read, keyed on the stored barcode, so
// that each engine compares with the column's own collation as barcodeUsed does.
QString usedAsStored(const char* draft, bool draftUnitsToo)
{
    QStringList tests;
    for (const char* t : {"jxc_goods", "jxc_goodstm", "jxc_goodsdw", "jxc_goodsdwtmp"}) {
        if (!draftUnitsToo && std::strcmp(t, "jxc_goodsdwtmp") == 0) break;
        tests << QStringLiteral("exists (select 1 from %1 x where x.g_sptm=%2.g_sptm)").arg(QLatin1String(t), QLatin1String(draft));
    }
    return QStringLiteral("case when %1 then 1 else 0 end").arg(tests.join(QStringLiteral(" or ")));
}

struct DraftRow {
    bool unit = false;  // an extra unit (else an extra barcode)
    qint64 id = 0;
    QString barcode;    // as stored
    bool null = false;  // the barcode is NULL
    QString unitName;
    bool used = false;  // the stored barcode is already in use (see usedAsStored)
};

// The operator's draft extra units and extra barcodes, in one read, each with its barcode's test.
std::vector<DraftRow> operatorsDraftRows()
{
    static const QString sql =
        QStringLiteral("select 1,id,g_sptm,dw_name,%1 from jxc_goodsdwtmp where g_sn=? and a_name=? "
                       "union all select 0,id,g_sptm,'',%2 from jxc_goodstmp where g_sn=? and a_name=?")
            .arg(usedAsStored("jxc_goodsdwtmp", false), usedAsStored("jxc_goodstmp", true));
    std::vector<DraftRow> rows;
    db::Statement s(currentDb(), sql);
    s.bindAll({kDraftGoodsSn, adminName, kDraftGoodsSn, adminName});
    while (s.next())
        rows.push_back({s.integer(0) == 1, s.integer(1), s.text(2), s.isNull(2), s.text(3), s.integer(4) == 1});
    return rows;
}

// A stored barcode whose test can key on it as it stands: what the extra-unit and extra-barcode
// windows write (trimmed, and an extra barcode never empty). Anything else (whitespace around it,
// NULL, an empty extra barcode) is tested trimmed.
bool testableAsStored(const DraftRow& r)
{
    if (r.null || r.barcode.isEmpty()) return r.unit;
    return r.barcode == r.barcode.trimmed();
}

// Drops the operator's draft extra barcodes and extra units that would repeat a barcode (or the
// base unit), and adopts the rest under `code`. Every test sees the tables as they were before
// the first drop: a draft barcode is tested against goods, extra barcodes, extra units and every
// operator's draft units; a draft unit against goods, extra barcodes and extra units, and one
// without a barcode is dropped only when it names the base unit (exactly). The item's own
// barcode needs no test of its own: its goods row, already written, holds it.
void adoptDraftUnitsAndBarcodes(const QString& code, const QString& ownBarcode, const QString& baseUnit)
{
    const std::vector<DraftRow> drafts = operatorsDraftRows();
    if (drafts.empty()) return;
    const bool asStored = std::all_of(drafts.begin(), drafts.end(), testableAsStored);
    bool anyUnit = false;
    bool anyBarcode = false;
    std::vector<const DraftRow*> dropped;
    for (const DraftRow& r : drafts) {
        (r.unit ? anyUnit : anyBarcode) = true;
        const QString b = r.barcode.trimmed();
        const bool drop = r.unit && b.isEmpty() ? r.unitName == baseUnit
                          : asStored            ? r.used
                                                : b == ownBarcode || barcodeUsed(b, !r.unit);
        if (drop) dropped.push_back(&r);
    }
    for (const DraftRow* r : dropped) {
        execSql(r->unit ? QStringLiteral("delete from jxc_goodsdwtmp where id=?")
                        : QStringLiteral("delete from jxc_goodstmp where id=?"),
                {r->id});
    }

    if (anyUnit) {
        const int adopted = execSql(
            QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,"
                           "g_lsj,g_scjj,g_cbj,g_pjjj) select ?,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,"
                           "g_sj5,g_lsj,g_scjj,g_cbj,g_pjjj from jxc_goodsdwtmp where g_sn=? and a_name=? order by id"),
            {code, kDraftGoodsSn, adminName});
        if (adopted > 0) syncGoodsSecondUnit(code);
    }
    if (anyBarcode) {
        execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) select ?,g_sptm,g_tmbz from jxc_goodstmp "
                               "where g_sn=? and a_name=? order by id"),
                {code, kDraftGoodsSn, adminName});
    }
    // Adopted drafts go at once: left behind, they would make the next save's barcode test drop
    // another operator's barcodes.
    if (anyUnit) execSql(QStringLiteral("delete from jxc_goodsdwtmp where g_sn=? and a_name=?"), {kDraftGoodsSn, adminName});
    if (anyBarcode) execSql(QStringLiteral("delete from jxc_goodstmp where g_sn=? and a_name=?"), {kDraftGoodsSn, adminName});
}

// The note of a picture that could not be written, "" when there is none or it was written.
QString storePictures(const GoodsDraft& d, const QString& code)
{
    if (goodsPicturePath(code).isEmpty()) return {};
    const QString target = code + QStringLiteral(".jpg");
    win::WriteFailure failed;
    QString problem;
    if (const QString browsed = d.browsedPicture.trimmed(); !browsed.isEmpty()) {
        problem = pictureSourceProblem(browsed, PictureChoice::SavedGoods);
        if (problem.isEmpty()) savePic(browsed, target, &failed);
    }
    // The camera's shot goes over a browsed picture; its work file stays where it could not be
    // put, for another try.
    if (d.cameraShot && QFile::exists(cameraWorkPath()) && savePic(cameraWorkPath(), target, &failed)) {
        failed = {};
        problem.clear();
        QFile::remove(cameraWorkPath());
    }
    if (failed.failed()) return pictureNotKeptText(goodsPicturePath(code), failed);
    return problem;
}

}  // namespace

std::optional<cmd::Outcome> requiredGoodsFields(const GoodsFields& d)
{
    if (d.className.trimmed().isEmpty()) return cmd::Outcome::refused(kNeedClass);
    if (d.code.trimmed().isEmpty()) return cmd::Outcome::refused(kNeedCode);
    if (d.name.trimmed().isEmpty()) return cmd::Outcome::refused(kNeedName);
    return std::nullopt;
}

std::optional<cmd::Outcome> checkGoodsDraft(const GoodsDraft& d)
{
    if (auto refused = requiredGoodsFields(d)) return refused;
    if (d.unit.trimmed() == kAddUnitItem) return cmd::Outcome::refused(kBadUnit);
    if (d.color.trimmed() == kAddColorItem) return cmd::Outcome::refused(kBadColor);
    return std::nullopt;
}

QString openingRowDate() { return QStringLiteral("%1-01-01").arg(fmt::today().year() - 5); }

GoodsTexts storedGoodsTexts(const GoodsFields& d)
{
    return {safeNameText(d.name.trimmed()), safeBasicText(d.spec.trimmed()), safeNameText(d.origin.trimmed()),
            safeNameText(d.note.trimmed())};
}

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
    // The supplier's name as stored, '' when there is no such supplier.
    execSql(QStringLiteral(
                "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gg_name,color_name,gl_dj,"
                "gl_sl,gl_sysl,gl_kc,gl_zje,gl_pjjj,gl_kczje,gl_lr,gl_dqkc,gl_sqsl,gl_sqje,a_name,ghs_sn,ghs_name,"
                "gl_note,u_name,ck_sn,ck_name,gl_fdmc,g_xlh,gl_checker,gl_chkrq,t_ph) "
                "values ('qc','',?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,0,0,?,?,coalesce((select ghs_name from jxc_ghsxx "
                "where ghs_sn=? order by id limit 1),''),?,'','','','','','','','')"),
            {date, code, name, jm, unit, spec, color, keep8(price), keep8(stock), keep8(stock), keep8(stock),
             keep8(price * stock), keep8(average), keep8(average * stock), adminName, supplier, supplier,
             kOpeningNote});
}

QString supplierOrBuiltin(const QString& sn) { return sn.isEmpty() ? kBuiltinSupplier : sn; }

cmd::Outcome storeNewGoods(const NewGoods& add)
{
    const GoodsFields& d = add.fields;
    const QString code = d.code.trimmed();
    if (codeTaken(code)) return cmd::Outcome::refused(kCodeTaken);
    if (add.ask) {
        if (auto stop = add.ask()) return *stop;
    }

    db::Transaction tx(currentDb());
    if (codeTaken(code)) return cmd::Outcome::refused(kCodeTaken);

    const QString supplier = supplierOrBuiltin(getDefaultGhsSn());
    const GoodsTexts texts = storedGoodsTexts(d);
    const QString jm = getAnsiPinyinCode(d.name.trimmed()).left(32);
    const bool purchaseIsAverage = add.purchaseFromAverage && d.purchasePrice == 0 && d.average != 0;
    const double purchase = purchaseIsAverage ? d.average : d.purchasePrice;
    const double average = d.average != 0 ? add.roundAverage(d.average, moneyDecimals) : purchase;
    const double stock = keep8(d.openingStock);
    const QString unit = d.unit.trimmed();
    const QString color = d.color.trimmed();

    QString columns = QStringLiteral(
        "g_sn,g_name,g_jm,g_jj,g_sj,g_zdkc,g_tjsp,g_sccs,g_bz,g_kc,g_scjj,g_cbj,g_cgpl,g_xspl,g_jy,g_pjjj,ghs_sn,"
        "gc_cid,gc_sn,dw_name,gg_name,color_name,g_clxs,g_tym,g_tcje,g_dzll,g_tjqx,g_dxdz,g_tj,g_hyj,g_yjlx,hj_name,"
        "g_tssp,g_jgpl,g_plpl,g_iszp");
    QString values = QStringLiteral("?,?,?,?,?,?,0,?,?,?,?,?,0,0,0,?,?,?,?,?,?,?,0,NULL,NULL,1,0,0,0,?,NULL,?,?,0,0,?");
    Params p{code, texts.name, jm, keep8(purchase), keep8(d.salePrice), static_cast<int>(std::lround(d.minStock)),
             texts.origin, texts.note, stock, keep8(purchase), keep8(purchase), keep8(average), supplier,
             d.classCid.toInt(), d.classSn, unit, texts.spec, color, keep8(d.costTotal), d.shelf.trimmed(), d.kit,
             d.gift};
    if (const auto& x = add.extras) {
        columns += QStringLiteral(",g_zhxs,dw_name2,g_sptm,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_gdcbj");
        values += QStringLiteral(",1,?,?,?,?,?,?,?,?");
        p << unit << x->barcode;
        for (double level : x->levels) p << keep8(level);
        p << x->fixedCost;
    }
    execSql(QStringLiteral("insert into jxc_goods (%1) values (%2)").arg(columns, values), p);

    adoptDraftBom(code, d.kit);
    // Every item gets its opening row, also with stock 0.
    insertOpeningRow(openingRowDate(), code, texts.name, jm, unit, texts.spec, color, purchase, stock, average,
                     supplier);
    if (add.inTransaction) add.inTransaction(code);
    tx.commit();
    return cmd::Outcome::done(code);
}

cmd::Outcome addGoods(const GoodsDraft& d, const cmd::Answers& answers, QString* pictureNote)
{
    if (auto refused = checkGoodsDraft(d)) return *refused;
    const QString barcode = d.barcode.trimmed();
    const QString unit = d.unit.trimmed();
    // The stored name is the sanitised one, so that is what a repeat looks like.
    const QString name = storedGoodsTexts(d).name;
    const auto ask = [&]() -> std::optional<cmd::Outcome> {
        if (!barcode.isEmpty() &&
            exists(QStringLiteral("select g_sn from jxc_goods where g_sptm=? limit 1"), {barcode})) {
            if (auto q = answers.ask(kBarcodeTakenQuestion)) return q;
        }
        if (d.alertSameName && exists(QStringLiteral("select g_name from jxc_goods where g_name=? limit 1"), {name})) {
            if (auto q = answers.ask(kNameTakenQuestion)) return q;
        }
        return std::nullopt;
    };
    const cmd::Outcome o = storeNewGoods({
        .fields = d,
        .roundAverage = posting::roundTo,
        .purchaseFromAverage = true,
        .extras = GoodsRowExtras{barcode, d.levels, d.fixedCost},
        .ask = ask,
        .inTransaction = [&](const QString& code) { adoptDraftUnitsAndBarcodes(code, barcode, unit); },
    });
    if (o.isDone()) {
        const QString note = storePictures(d, o.message);
        if (pictureNote) *pictureNote = note;
    }
    return o;
}

void syncGoodsSecondUnit(const QString& goodsSn)
{
    std::optional<std::pair<double, QString>> first;
    {
        db::Statement s(currentDb(),
                        QStringLiteral("select g_zhxs,dw_name from jxc_goodsdw where g_zhxs>0 and g_sn=? order by id limit 1"));
        s.bindAll({goodsSn});
        if (s.next()) first.emplace(s.real(0), s.text(1));
    }
    if (first) {
        execSql(QStringLiteral("update jxc_goods set g_zhxs=?,dw_name2=? where g_sn=?"), {first->first, first->second, goodsSn});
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
