/*
 * Saves and deletes the extra units and extra barcodes of a goods item. The mode picks the tables,
 * jxc_goodsdwtmp and jxc_goodstmp for drafts or jxc_goodsdw and jxc_goodstm for stored items, and
 * whether a row is inserted or updated. Each save refuses blank required input first, then runs
 * its duplicate tests and its write in one transaction, and a refusal returns before the commit.
 * Changes to stored units also call syncGoodsSecondUnit before the commit, so both are committed
 * together.
 */
#include "masterdata/extraunits.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "masterdata/addgoods.h"
#include "posting/rounding.h"

namespace jxc::masterdata {

using posting::keep8;

namespace {

// The limit is appended last, so on a union it applies to the whole result. A hit is recognised by
// non-empty text; this works because callers select the column they compare with a non-empty
// value.
bool found(const QString& sql, const Params& p) { return !getSqlValue(sql + QStringLiteral(" limit 1"), p).isEmpty(); }

// Whether the barcode is a stored goods barcode, extra barcode or extra unit's barcode; the row
// `exceptId` of `exceptTable` does not count.
bool storedBarcodeUsed(const QString& barcode, const QString& exceptTable, qint64 exceptId)
{
    // Ids are counted per table, so the exception goes only into the part for `exceptTable`; the
    // same id elsewhere is another row.
    auto part = [&](const QString& table) {
        return table == exceptTable ? QStringLiteral("select g_sptm from %1 where g_sptm=? and id<>?").arg(table)
                                    : QStringLiteral("select g_sptm from %1 where g_sptm=?").arg(table);
    };
    // The values must follow the placeholders part by part. For barcode "690" with row 7 of
    // jxc_goodsdw excepted they are "690", 7, "690", "690".
    Params p;
    QStringList parts;
    for (const QString& t : {QStringLiteral("jxc_goodsdw"), QStringLiteral("jxc_goods"), QStringLiteral("jxc_goodstm")}) {
        parts << part(t);
        p << barcode;
        if (t == exceptTable) p << exceptId;
    }
    return found(parts.join(QStringLiteral(" union ")), p);
}

// Gives 14 values in the order of kUnitColumns and kUnitSets; a column added to one of the three
// must be added to all at the same place. The purchase price fills four columns in a row: g_jj,
// g_cbj, g_scjj and g_pjjj.
Params unitValues(const ExtraUnit& u)
{
    const double jj = keep8(u.purchasePrice);
    return {u.unit, u.barcode.trimmed(), keep8(u.factor), jj, jj, jj, jj, keep8(u.salePrice), keep8(u.levels[0]),
            keep8(u.levels[1]), keep8(u.levels[2]), keep8(u.levels[3]), keep8(u.levels[4]), keep8(u.retail)};
}

const QString kUnitColumns = QStringLiteral("dw_name,g_sptm,g_zhxs,g_jj,g_cbj,g_scjj,g_pjjj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,"
                                            "g_sj5,g_lsj");
const QString kUnitSets = QStringLiteral("dw_name=?,g_sptm=?,g_zhxs=?,g_jj=?,g_cbj=?,g_scjj=?,g_pjjj=?,g_sj=?,g_sj1=?,"
                                         "g_sj2=?,g_sj3=?,g_sj4=?,g_sj5=?,g_lsj=?");

}  // namespace

ExtraMode extraModeFromKey(const QString& key)
{
    if (key == u"spxxgl_modi") return ExtraMode::Modi;
    if (key == u"spxxgl_add2") return ExtraMode::Add2;
    if (key == u"spxxgl_modi2") return ExtraMode::Modi2;
    return ExtraMode::Add;
}

// Overwrites the prices already in `u`. With factor 12, a purchase price of 2.5 gives 30 and a
// sales price of 3 gives 36. Nothing is rounded here; unitValues applies keep8 when the unit is
// saved.
void deriveUnitPrices(ExtraUnit& u, const BasePrices& base)
{
    u.purchasePrice = u.factor * base.purchasePrice;
    u.salePrice = u.factor * base.salePrice;
    for (size_t i = 0; i < u.levels.size(); ++i) u.levels[i] = u.factor * base.levels[i];
}

cmd::Outcome saveExtraUnit(ExtraMode mode, const ExtraUnit& u, const GoodsContext& goods)
{
    const QString unit = u.unit.trimmed();
    const QString barcode = u.barcode.trimmed();
    // kAddUnitItem is the combo's entry for adding a unit, not a unit name.
    if (unit.isEmpty() || unit == kAddUnitItem) return cmd::Outcome::refused(kUnitRequired);
    // The test uses the keep8 value because that is the factor stored.
    if (!(keep8(u.factor) > 0)) return cmd::Outcome::refused(kFactorPositive);

    db::Transaction tx(currentDb());
    // An edited row must not count as its own duplicate; 0 means that a new row has none to leave
    // out.
    const qint64 self = isEditMode(mode) ? u.id : 0;
    if (isDraftMode(mode)) {
        if (mode == ExtraMode::Add && unit == goods.baseUnit.trimmed()) return cmd::Outcome::refused(kUnitIsBaseUnit);
        // A unit may have no barcode, so several units can leave it empty without counting as
        // repeated.
        if (!barcode.isEmpty() &&
            found(QStringLiteral("select g_sptm from jxc_goodsdwtmp where g_sptm=? and a_name=? and id<>?"),
                  {barcode, adminName, self}))
            return cmd::Outcome::refused(kBarcodeRepeated);
        if (found(QStringLiteral("select dw_name from jxc_goodsdwtmp where dw_name=? and a_name=? and id<>?"),
                  {unit, adminName, self}))
            return cmd::Outcome::refused(kUnitRepeated);
        if (mode == ExtraMode::Add) {
            // Two values of its own plus the 14 from unitValues match the 16 placeholders.
            execSql(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,a_name,%1) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                        .arg(kUnitColumns),
                    Params{kDraftGoodsSn, adminName} + unitValues(u));
        } else {
            // The unit values are bound first because the set part precedes the where part. The
            // operator's name keeps the update off other operators' drafts.
            execSql(QStringLiteral("update jxc_goodsdwtmp set %1 where id=? and a_name=?").arg(kUnitSets),
                    unitValues(u) + Params{u.id, adminName});
        }
    } else {
        // The calling window's barcode is compared as it stands there, besides the stored ones of
        // all goods.
        if (!barcode.isEmpty() &&
            (barcode == goods.baseBarcode.trimmed() || storedBarcodeUsed(barcode, QStringLiteral("jxc_goodsdw"), self)))
            return cmd::Outcome::refused(kBarcodeRepeated);
        // Unit names need to differ only within one item, so this test is limited to its g_sn,
        // unlike the barcode test.
        if (unit == goods.baseUnit.trimmed() ||
            found(QStringLiteral("select dw_name from jxc_goodsdw where dw_name=? and g_sn=? and id<>?"),
                  {unit, goods.goodsSn, self}))
            return cmd::Outcome::refused(kUnitRepeated);
        if (mode == ExtraMode::Add2) {
            execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,%1) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)").arg(kUnitColumns),
                    Params{goods.goodsSn} + unitValues(u));
        } else {
            execSql(QStringLiteral("update jxc_goodsdw set %1 where id=?").arg(kUnitSets), unitValues(u) + Params{u.id});
        }
        // Runs after the write so that the derivation sees the new or changed unit.
        syncGoodsSecondUnit(goods.goodsSn);
    }
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome saveExtraBarcode(ExtraMode mode, qint64 id, const QString& barcode, const QString& note,
                              const GoodsContext& goods)
{
    const QString b = barcode.trimmed();
    const QString n = note.trimmed();
    // The barcode is the point of this row, so it may not be empty here, while the note may.
    if (b.isEmpty()) return cmd::Outcome::refused(kBarcodeRequired);
    db::Transaction tx(currentDb());
    const qint64 self = isEditMode(mode) ? id : 0;
    if (isDraftMode(mode)) {
        if (found(QStringLiteral("select g_sptm from jxc_goodstmp where g_sptm=? and id<>?"), {b, self}))
            return cmd::Outcome::refused(kBarcodeRepeated);
        if (mode == ExtraMode::Add) {
            execSql(QStringLiteral("insert into jxc_goodstmp (g_sn,g_sptm,g_tmbz,a_name) values (?,?,?,?)"),
                    {kDraftGoodsSn, b, n, adminName});
        } else {
            execSql(QStringLiteral("update jxc_goodstmp set g_sptm=?,g_tmbz=? where id=? and a_name=?"), {b, n, id, adminName});
        }
    } else {
        // Only jxc_goodstm gets the own-row exception, so a barcode that belongs to an extra unit
        // is refused in an edit too.
        if (b == goods.baseBarcode.trimmed() || storedBarcodeUsed(b, QStringLiteral("jxc_goodstm"), self))
            return cmd::Outcome::refused(kBarcodeRepeated);
        if (mode == ExtraMode::Add2) {
            execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values (?,?,?)"), {goods.goodsSn, b, n});
        } else {
            execSql(QStringLiteral("update jxc_goodstm set g_sptm=?,g_tmbz=? where id=?"), {b, n, id});
        }
    }
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome deleteExtraUnit(bool draft, qint64 id, const cmd::Answers& answers)
{
    if (auto q = answers.ask(kDeleteUnitQuestion)) return *q;
    db::Transaction tx(currentDb());
    if (draft) {
        if (execSql(QStringLiteral("delete from jxc_goodsdwtmp where id=? and a_name=?"), {id, adminName}) == 0)
            return cmd::Outcome::nothing();
    } else {
        // The goods code has to be read before the delete, since afterwards no row tells which
        // item to derive again.
        const QString goods = getSqlValue(QStringLiteral("select g_sn from jxc_goodsdw where id=?"), {id});
        if (execSql(QStringLiteral("delete from jxc_goodsdw where id=?"), {id}) == 0) return cmd::Outcome::nothing();
        syncGoodsSecondUnit(goods);
    }
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome deleteExtraBarcode(bool draft, qint64 id, const cmd::Answers& answers)
{
    if (auto q = answers.ask(kDeleteBarcodeQuestion)) return *q;
    db::Transaction tx(currentDb());
    // Draft deletes also match the operator's name, so another operator's row gives a count of 0
    // and the outcome is nothing.
    const int n = draft ? execSql(QStringLiteral("delete from jxc_goodstmp where id=? and a_name=?"), {id, adminName})
                        : execSql(QStringLiteral("delete from jxc_goodstm where id=?"), {id});
    if (n == 0) return cmd::Outcome::nothing();
    tx.commit();
    return cmd::Outcome::done();
}

}  // namespace jxc::masterdata
