#include "masterdata/goodsmodify.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/pycomm.h"
#include "core/schemacatalog.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "masterdata/goodscatalog.h"
#include "masterdata/goodspicture.h"
#include "platform/format/numtext.h"
#include "posting/rounding.h"
#include "posting/stockledger.h"

#include <QFile>

#include <cmath>

namespace jxc::masterdata {

using posting::keep8;

namespace {

bool exists(const QString& sql, const db::Params& params) { return !getSqlValue(sql, params).isEmpty(); }

// Every row that names the goods by its code follows a code change: each goods-code column of the
// catalogue, so that other operators' picked and staged rows, drafts, quotes, barcodes, extra units,
// BOMs and report work rows are renamed with the ledger and the lines. A row left under the old
// code would name goods that no longer exist (a picked row confirmed later becomes a line the grid
// cannot show, yet counts in the document's amount).
void renameGoodsCode(const QString& oldCode, const QString& newCode)
{
    for (const ColumnRef& c : goodsCodeColumns()) {
        if (c.table == u"jxc_goods") continue;  // the row itself is written by id
        execSql(QStringLiteral("update %1 set %2=? where %2=?").arg(c.table, c.column), {newCode, oldCode});
    }
}

}  // namespace

bool codeOfAnotherGoods(const QString& code, qint64 id)
{
    return exists(QStringLiteral("select g_sn from jxc_goods where g_sn=? and id<>? limit 1"), {code, id});
}

bool openingStockEditable(const QString& goodsSn)
{
    // A settlement's carried row stands for the documents it deleted: the stock it carries is theirs.
    return !exists(QStringLiteral("select g_sn from jxc_goodslist where g_sn=? and (gl_djh<>'' or "
                                  "(gl_flag='qc' and gl_note=?)) limit 1"),
                   {goodsSn, kSettlementCarriedText});
}

QString modifyGoodsLogText(const QString& oldCode, const QString& oldName, const QString& oldSpec,
                           const QString& newCode, const QString& newName, const QString& newSpec)
{
    return QStringLiteral("修改商品，原商品信息，编号：") + oldCode + QStringLiteral("，名称：") + oldName +
           QStringLiteral("，规格型号：") + oldSpec + QStringLiteral("。新商品信息，编号：") + newCode +
           QStringLiteral("，名称：") + newName + QStringLiteral("，规格型号：") + newSpec + QStringLiteral("。");
}

cmd::Outcome modifyGoods(const GoodsChange& change, const cmd::Answers& answers, QString* pictureNote)
{
    const GoodsDraft& d = change.draft;
    const QString code = d.code.trimmed();
    if (code.isEmpty()) return cmd::Outcome::refused(kNeedCode);
    if (d.className.trimmed().isEmpty()) return cmd::Outcome::refused(kNeedClass);
    if (d.name.trimmed().isEmpty()) return cmd::Outcome::refused(kNeedName);
    if (d.unit.trimmed() == kAddUnitItem) return cmd::Outcome::refused(kBadUnit);
    if (d.color.trimmed() == kAddColorItem) return cmd::Outcome::refused(kBadColor);
    if (codeOfAnotherGoods(code, change.id)) return cmd::Outcome::refused(kModifyCodeTaken);
    if (change.previousCode == kBuiltinGoodsSn && code != kBuiltinGoodsSn) return cmd::Outcome::refused(kBuiltinKeepsCode);
    const QString barcode = d.barcode.trimmed();
    if (!barcode.isEmpty() &&
        exists(QStringLiteral("select g_sn from jxc_goods where g_sptm=? and id<>? limit 1"), {barcode, change.id})) {
        if (auto q = answers.ask(kBarcodeTakenQuestion)) return *q;
    }
    const QString name = safeNameText(d.name.trimmed());
    if (d.alertSameName &&
        exists(QStringLiteral("select g_sn from jxc_goods where g_name=? and id<>? limit 1"), {name, change.id})) {
        if (auto q = answers.ask(kModifyNameTakenQuestion)) return *q;
    }

    db::Transaction tx(currentDb());
    db::Query old(&currentDb(), {});
    old.open(QStringLiteral("select g_sn,g_name,dw_name,gg_name,color_name,ghs_sn from jxc_goods where id=?"),
             {change.id});
    if (old.isEmpty()) return cmd::Outcome::refused(kGoodsGone);
    const QString oldCode = old.field(QStringLiteral("g_sn")).asString();
    const QString oldName = old.field(QStringLiteral("g_name")).asString();
    const QString oldUnit = old.field(QStringLiteral("dw_name")).asString();
    const QString oldSpec = old.field(QStringLiteral("gg_name")).asString();
    const QString oldColor = old.field(QStringLiteral("color_name")).asString();
    const QString supplier = supplierOrBuiltin(old.field(QStringLiteral("ghs_sn")).asString());
    // The code the rows carry now: another workstation may have renamed the item meanwhile.
    const QString previous = oldCode;
    if (codeOfAnotherGoods(code, change.id)) return cmd::Outcome::refused(kModifyCodeTaken);
    if (previous == kBuiltinGoodsSn && code != kBuiltinGoodsSn) return cmd::Outcome::refused(kBuiltinKeepsCode);
    // A document posted since the window opened freezes the opening stock as well.
    const bool stockEditable = change.stockBoxEnabled && openingStockEditable(previous);

    const QString jm = getAnsiPinyinCode(d.name.trimmed()).left(32);
    const QString spec = safeBasicText(d.spec.trimmed());
    const QString unit = d.unit.trimmed();
    const QString color = d.color.trimmed();
    const double average = d.average != 0 ? posting::roundTo(d.average, moneyDecimals) : d.purchasePrice;
    const double stock = keep8(d.openingStock);

    QString sql = QStringLiteral(
        "update jxc_goods set gc_cid=?,gc_sn=?,g_name=?,g_jm=?,g_sptm=?,gg_name=?,dw_name=?,color_name=?,hj_name=?,"
        "g_zdkc=?,g_jj=?,g_scjj=?,g_pjjj=?,g_sj=?,g_sccs=?,g_bz=?,g_sj1=?,g_sj2=?,g_sj3=?,g_sj4=?,g_sj5=?,"
        "g_hyj=?,g_tssp=?,g_iszp=?,g_gdcbj=?,g_sn=?");
    db::Params p{d.classCid.toInt(), d.classSn, name, jm, barcode, spec, unit, color, d.shelf.trimmed(),
                 static_cast<int>(std::lround(d.minStock)), keep8(d.purchasePrice), keep8(d.purchasePrice),
                 keep8(average), keep8(d.salePrice), safeNameText(d.origin.trimmed()), safeNameText(d.note.trimmed()),
                 keep8(d.levels[0]), keep8(d.levels[1]), keep8(d.levels[2]), keep8(d.levels[3]), keep8(d.levels[4]),
                 keep8(d.costTotal), d.kit, d.gift, d.fixedCost, code};
    // While the box is frozen the stock belongs to the postings, not to what the window read.
    if (stockEditable) {
        sql += QStringLiteral(",g_kc=?");
        p << stock;
    }
    sql += QStringLiteral(" where id=?");
    p << change.id;
    execSql(sql, p);

    writeLog(modifyGoodsLogText(oldCode, oldName, oldSpec, code, d.name.trimmed(), d.spec.trimmed()));

    if (!d.kit) execSql(QStringLiteral("delete from jxc_plxx where g_sn=?"), {previous});

    // The average the ledger gets: the box, or the preset price when the box is empty (0), as the
    // goods row; a 0 would zero the stock value of the latest ledger row.
    const double price = d.average != 0 ? d.average : d.purchasePrice;
    if (stockEditable) {
        const int updated = execSql(
            QStringLiteral("update jxc_goodslist set gl_sl=?,gl_sysl=?,gl_kc=?,gl_dj=?,gl_zje=?,gl_pjjj=?,gl_kczje=? "
                           "where gl_flag='qc' and g_sn=?"),
            {stock, stock, stock, d.purchasePrice, d.purchasePrice * stock, price, stock * price, previous});
        if (updated == 0)
            insertOpeningRow(kModifyOpeningDate, previous, name, jm, unit, spec, color, d.purchasePrice, stock,
                             average, supplier);
    }

    const bool codeChanged = previous != code;
    if (codeChanged) renameGoodsCode(previous, code);
    syncGoodsSecondUnit(code);

    if (name != oldName)
        execSql(QStringLiteral("update jxc_goodslist set g_name=? where g_name=? and g_sn=?"), {name, oldName, code});
    if (unit != oldUnit)
        execSql(QStringLiteral("update jxc_goodslist set dw_name=? where dw_name=? and g_sn=?"), {unit, oldUnit, code});
    if (!posting::same8(d.average, change.averageAtOpening)) {
        db::Query latest(&currentDb(), {});
        latest.open(QStringLiteral("select id,gl_flag,gl_note from jxc_goodslist where g_sn=? "
                                   "order by gl_kdrq desc,id desc limit 1"),
                    {code});
        if (!latest.isEmpty()) {
            const qint64 id = latest.field(QStringLiteral("id")).asLargeInt();
            if (latest.field(QStringLiteral("gl_flag")).asString() == u"qc" &&
                latest.field(QStringLiteral("gl_note")).asString() == kSettlementCarriedText) {
                // A settlement's carried row is an opening row: the walk takes its average from its
                // amount over its quantity. Quantity, price and amount move together, so that the
                // carried stock is worth the new average in the row, in what follows and in the
                // summaries that add the row's amount.
                execSql(QStringLiteral("update jxc_goodslist set gl_dj=?,gl_zje=coalesce(gl_sl,0)*?,gl_pjjj=?,"
                                       "gl_kczje=coalesce(gl_kc,0)*? where id=?"),
                        {price, price, price, price, id});
                posting::recalcStockLedger(currentDb(), id, false);
            } else {
                execSql(QStringLiteral("update jxc_goodslist set gl_pjjj=?,gl_kczje=coalesce(gl_kc,0)*? where id=?"),
                        {price, price, id});
            }
        }
    }
    if (d.spec.trimmed() != oldSpec)
        execSql(QStringLiteral("update jxc_goodslist set gg_name=? where g_sn=?"), {safeNameText(d.spec.trimmed()), code});
    if (color != oldColor)
        execSql(QStringLiteral("update jxc_goodslist set color_name=? where color_name=? and g_sn=?"),
                {color, oldColor, code});
    tx.commit();

    // The picture follows the code unless the new code already has one of its own, also where a
    // move at an earlier save could not be made; a picture browsed now goes over it. Each failure
    // is said after the save, which stands without it.
    QString note;
    QString leftIn;
    if (const win::WriteFailure moved = followGoodsCode(previous, code, &leftIn); moved.failed())
        note = pictureNotRenamedText(leftIn, goodsPicturePath(code), moved);
    const QString browsed = d.browsedPicture.trimmed();
    if (!browsed.isEmpty() && !goodsPicturePath(code).isEmpty()) {
        win::WriteFailure failed;
        if (const QString problem = pictureSourceProblem(browsed, PictureChoice::SavedGoods); !problem.isEmpty())
            note = problem;
        else if (savePic(browsed, code + QStringLiteral(".jpg"), &failed)) {
            // The new picture stands in for the one left under the old code.
            note.clear();
            forgetPictureMove(code);
        }
        else if (failed.failed())
            note = pictureNotKeptText(goodsPicturePath(code), failed);
    }
    if (pictureNote) *pictureNote = note;
    return cmd::Outcome::done(code);
}

QString shortCodeTyped(const QString& typed) { return catalogSearchText(typed); }

QString shortCodeStored(const QString& box)
{
    QString s = box.trimmed();
    for (QChar& ch : s) {
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) ch = QChar(ch.unicode() - 'a' + 'A');
    }
    return safeNameText(s);
}

cmd::Outcome saveGoodsShortCode(qint64 id, const QString& box)
{
    db::Transaction tx(currentDb());
    const int n = execSql(QStringLiteral("update jxc_goods set g_jm=? where id=?"), {shortCodeStored(box).left(32), id});
    tx.commit();
    return n > 0 ? cmd::Outcome::done() : cmd::Outcome::refused(kGoodsGone);
}

double roundDecimalValue(double v, int decimals)
{
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    const double scale = std::pow(10.0, decimals);
    // The shortest decimal text of the scaled value drops the binary noise: 2.345 x 100 is
    // 234.49999999999997 in binary and 234.5 as the value the operator typed.
    const double scaled = fmt::floatToText(v * scale).toDouble();
    const double r = std::round(scaled) / scale;
    return r == 0.0 ? 0.0 : r;
}

cmd::Outcome quickAddGoods(const QuickGoodsDraft& d)
{
    if (auto refused = requiredGoodsFields(d)) return *refused;
    // The quick window holds no barcode, price levels, fixed cost or extra units, and asks nothing.
    return storeNewGoods({.fields = d, .roundAverage = roundDecimalValue});
}

}  // namespace jxc::masterdata
