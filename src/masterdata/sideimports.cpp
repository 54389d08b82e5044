/*
 * Loads rows read from a spreadsheet into the goods tables, keeping a jxc_tempspxf row with a
 * status for each sheet row, so a preview can show why one failed. Prices and locations go through
 * directImport, which checks, writes and records each row in a single pass. Component lines and
 * extra units go through StagedImport: stage() has the subclass check and store each row, and a
 * later import() writes the good ones and clears the staging. That order matters, as import()
 * refuses until stage() has committed.
 */
#include "masterdata/sideimports.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "masterdata/addgoods.h"
#include "masterdata/goodsimport.h"
#include "masterdata/importcells.h"
#include "posting/rounding.h"

namespace jxc::masterdata {

namespace {

// Rows may be shorter than the layout, so a missing trailing cell reads as empty and falls under
// the same checks as a blank one.
QString cell(const QStringList& cells, int i) { return i < cells.size() ? cells[i] : QString(); }

bool valueFound(const QString& sql, const Params& params) { return !getSqlValue(sql, params).isEmpty(); }

bool barcodeUsed(const QString& barcode)
{
    return valueFound(QStringLiteral("select id from jxc_goods where g_sptm=? union select id from jxc_goodsdw where "
                                "g_sptm=? union select id from jxc_goodstm where g_sptm=? limit 1"),
                 {barcode, barcode, barcode});
}

QVariant numberOrNull(const QString& text)
{
    const std::optional<double> v = cellNumber(text);
    return text.isEmpty() || !v ? QVariant() : QVariant(posting::keep8(*v));
}

// The two direct imports: each row checked, written when good, its status kept for the preview.
// `noteColumn`: the cell kept in ts_note (the name of a price row, the location of a location row).
template <typename Check, typename Write>
cmd::Outcome directImport(const SideRows& rows, int noteColumn, SideCounts* countsOut, Check check, Write write)
{
    SideCounts counts;
    db::Transaction tx(currentDb());
    clearTempSpxf();
    for (const QStringList& cells : rows) {
        ++counts.total;
        const QString code = cell(cells, 0);
        QString status = kSideOk;
        QString text = kSideOkText;
        if (!valueFound(QStringLiteral("select g_name from jxc_goods where g_sn=? limit 1"), {code})) {
            status = kSideError;
            text = QStringLiteral("商品不存在");
        }
        // A message from check replaces the missing-goods one: an unknown code with an empty price
        // is shown as 单价不能为空.
        if (const QString why = check(cells); !why.isEmpty()) {
            status = kSideError;
            text = why;
        }
        if (status == kSideOk) {
            // Rows are written in sheet order, so when a code occurs twice and both rows pass, the
            // later value stays.
            write(cells);
            ++counts.ok;
        }
        // ghs_sn carries the status and t_zp its message. ts_dj takes cell 2 in both imports, so a
        // location that is not a number leaves it NULL.
        execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_note,ts_dj,t_zp,ghs_sn,a_name) values (?,?,?,?,?,?)"),
                {code, cell(cells, noteColumn), numberOrNull(cell(cells, 2)), text, status, adminName});
    }
    tx.commit();
    // The rows arrived at once: the planner learns of them now.
    if (counts.ok > 0) currentDb().refreshStatistics();
    if (countsOut) *countsOut = counts;
    return cmd::Outcome::done(sideSummary(counts));
}

}  // namespace

std::optional<SideRows> readSideRows(const QString& path, QString* refusal)
{
    std::optional<ImportSheet> s = readFirstSheet(path, refusal);
    if (!s) return std::nullopt;
    SideRows rows = std::move(s->rows);
    // The emptiness tests and code lookups further on take cells as they are, so surrounding
    // blanks have to go here.
    for (QStringList& r : rows)
        for (QString& c : r) c = c.trimmed();
    return rows;
}

QString sideSummary(const SideCounts& c)
{
    return QStringLiteral("导入完毕\r\n\r\n共%1条记录\r\n\r\n成功导入%2条\r\n\r\n失败%3条").arg(c.total).arg(c.ok).arg(c.failed());
}

// ---- staged imports ----

cmd::Outcome StagedImport::stageFile(const QString& path)
{
    QString refusal;
    std::optional<SideRows> rows = readSideRows(path, &refusal);
    // An unreadable file returns before stage(), so an earlier staging stays ready to import.
    if (!rows) return cmd::Outcome::refused(refusal);
    stage(*rows);
    return cmd::Outcome::done();
}

void StagedImport::stage(const SideRows& rows)
{
    reset();
    db::Transaction tx(currentDb());
    clearTempSpxf();
    for (const QStringList& cells : rows) stageRow(cells);
    tx.commit();
    // Raised only after the commit: reset() has already lowered the flag, so a staging that throws
    // part-way leaves import() refusing.
    staged_ = true;
}

void StagedImport::countRow(const Status& s)
{
    ++counts_.total;
    if (s.code == kSideOk) ++counts_.ok;
}

cmd::Outcome StagedImport::import()
{
    if (!staged_) return cmd::Outcome::refused(kNoDataText);
    db::Transaction tx(currentDb());
    // writeStaged() reads the staging rows, so they may be cleared only after it; both steps share
    // the transaction.
    writeStaged();
    clearTempSpxf();
    tx.commit();
    // The rows arrived at once: the planner learns of them now.
    if (counts_.ok > 0) currentDb().refreshStatistics();
    const QString summary = sideSummary(counts_);
    reset();
    return cmd::Outcome::done(summary);
}

// Used before a staging and after an import, so a second import() without a new staging is
// refused.
void StagedImport::reset()
{
    counts_ = {};
    staged_ = false;
    forgetRows();
}

// ---- bill of materials ----

void BomImport::stageRow(const QStringList& cells)
{
    const QString component = cell(cells, 0);
    const QString quantity = cell(cells, 1);
    Status s;
    // The product's own lines; the draft product "-1" is one per operator.
    if (valueFound(QStringLiteral("select pl_gsn from jxc_plxx where g_sn=? and pl_gsn=? and (g_sn<>? or a_name=?) limit 1"),
              {product_, component, kDraftGoodsSn, adminName}) ||
        seen_.contains(component))
        s.set(kSideError, QStringLiteral("该配料已存在"));
    if (component == product_) s.set(kSideError, QStringLiteral("该配料信息不能加入"));
    if (!valueFound(QStringLiteral("select g_name from jxc_goods where g_sn=? limit 1"), {component}))
        s.set(kSideError, QStringLiteral("商品不存在"));
    const std::optional<double> q = cellNumber(quantity);
    if (quantity.isEmpty())
        s.set(kSideError, QStringLiteral("数量不能为空"));
    else if (!q)
        s.set(kSideError, QStringLiteral("数量必须为数字"));
    else if (posting::sign8(*q) <= 0)
        s.set(kSideError, QStringLiteral("数量不能为零或负数"));
    // Only passing rows are remembered. With component A at quantity 0, then 5, then 3, the first
    // row fails on its quantity, the second passes, and the third is refused as already present.
    if (s.code == kSideOk) seen_ << component;
    // The status goes into ts_dzl as a number here, and writeStaged() picks the rows with 0.
    execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_sl,ts_dzl,ts_note,a_name) values (?,?,?,?,?)"),
            {component, numberOrNull(quantity), s.code.toInt(), s.text, adminName});
    countRow(s);
}

// Takes the good rows in sheet order and skips a component the product already has. Lines of the
// draft product count only when they are this operator's, as in stageRow().
void BomImport::writeStaged()
{
    // Re-tested inside: a line another workstation added meanwhile is not doubled.
    execSql(QStringLiteral("insert into jxc_plxx (g_sn,pl_sl,pl_gsn,a_name) select ?,ts_sl,g_sn,? from jxc_tempspxf t "
                           "where t.a_name=? and t.ts_dzl=0 and not exists (select 1 from jxc_plxx p where p.g_sn=? "
                           "and p.pl_gsn=t.g_sn and (p.g_sn<>? or p.a_name=?)) order by t.id"),
            {product_, adminName, adminName, product_, kDraftGoodsSn, adminName});
}

QString BomImport::previewSql() const
{
    return QStringLiteral("select a.id,a.g_sn,a.ts_sl,a.ts_dzl,a.ts_note,b.g_name,b.dw_name,b.gg_name "
                          "from jxc_tempspxf a left outer join jxc_goods b on a.g_sn=b.g_sn "
                          "where a.a_name=? order by a.id");
}

// ---- extra units ----

void UnitImport::stageRow(const QStringList& cells)
{
    const QString code = cell(cells, 0);
    const QString name = cell(cells, 1);
    const QString unit = cell(cells, 2);
    const QString factorText = cell(cells, 3);
    const QString barcode = cell(cells, 4);
    Status s;
    db::Query g(&currentDb(), {});
    g.open(QStringLiteral("select g_name,dw_name from jxc_goods where g_sn=? order by id limit 1"), {code});
    if (g.isEmpty())
        s.set(kSideError, QStringLiteral("商品不存在"));
    else if (g.field(QStringLiteral("g_name")).asString() != name)
        s.set(kSideMismatch, QStringLiteral("商品名称和编号不一致"));
    const std::optional<double> factor = cellNumber(factorText);
    // Text that is no number passes this test and is caught below; 0 meets both tests, 1 only this
    // one, and 12 neither.
    if (factorText.isEmpty() || (factor && (posting::same8(*factor, 0) || posting::same8(*factor, 1))))
        s.set(kSideError, QStringLiteral("转换系数不能为0或1"));
    if (!factorText.isEmpty()) {
        if (!factor)
            s.set(kSideError, QStringLiteral("转换系数必须为数字"));
        else if (posting::sign8(*factor) <= 0)
            s.set(kSideError, QStringLiteral("转换系数不能为零或负数"));
    }
    if (!barcode.isEmpty() && (barcodeUsed(barcode) || seenBarcodes_.contains(barcode)))
        s.set(kSideError, QStringLiteral("商品条码已存在"));
    // The line break keeps code and unit apart: without it, code "1" with unit "2x" and code "12"
    // with unit "x" would share a key.
    const QString unitKey = code + QLatin1Char('\n') + unit;
    if (unit.isEmpty())
        s.set(kSideError, QStringLiteral("单位不能为空"));
    else if ((!g.isEmpty() && g.field(QStringLiteral("dw_name")).asString() == unit) || seenUnits_.contains(unitKey))
        s.set(kSideError, QStringLiteral("单位不能重复"));
    // Only passing rows are remembered, so a failed row does not block a corrected one further
    // down the sheet. A unit already in jxc_goodsdw was not refused above, because writeStaged()
    // replaces it.
    if (s.code == kSideOk) {
        if (!barcode.isEmpty()) seenBarcodes_ << barcode;
        seenUnits_ << unitKey;
    }
    // A new unit name enters the dictionary at once, whatever becomes of the row.
    if (!unit.isEmpty() && !valueFound(QStringLiteral("select dw_name from jxc_dw where dw_name=? limit 1"), {unit}))
        execSql(QStringLiteral("insert into jxc_dw (dw_sn,dw_name) values (?,?)"),
                {getNextSn(QStringLiteral("jxc_dw"), QStringLiteral("dw_sn")), unit});
    execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_sl,ts_note,ghs_sn,a_name,dw_name,g_sptm) "
                           "values (?,?,?,?,?,?,?)"),
            {code, numberOrNull(factorText), s.text, s.code, adminName, unit, barcode});
    countRow(s);
}

void UnitImport::writeStaged()
{
    // The imported unit replaces an extra unit of the same goods and name; only here, only for the
    // rows that are imported.
    execSql(QStringLiteral("delete from jxc_goodsdw where exists (select 1 from jxc_tempspxf t where t.a_name=? and "
                           "t.ghs_sn=? and t.g_sn=jxc_goodsdw.g_sn and t.dw_name=jxc_goodsdw.dw_name)"),
            {adminName, kSideOk});
    // Prices and costs of the extra unit are the goods item's own times the factor: g_sj 2.5 with
    // factor 12 gives 30. Only g_lsj starts at 0. This must follow the delete, which would
    // otherwise remove the new rows as well.
    execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,"
                           "g_lsj,g_scjj,g_cbj,g_pjjj) select a.g_sn,a.dw_name,a.g_sptm,a.ts_sl,b.g_jj*a.ts_sl,"
                           "b.g_sj*a.ts_sl,b.g_sj1*a.ts_sl,b.g_sj2*a.ts_sl,b.g_sj3*a.ts_sl,b.g_sj4*a.ts_sl,"
                           "b.g_sj5*a.ts_sl,0,b.g_scjj*a.ts_sl,b.g_cbj*a.ts_sl,b.g_pjjj*a.ts_sl "
                           "from jxc_tempspxf a,jxc_goods b where a.g_sn=b.g_sn and a.ghs_sn=? and a.a_name=? "
                           "order by a.id"),
            {kSideOk, adminName});
    // The goods' second unit follows its first extra unit.
    db::Query q(&currentDb(), {});
    // Runs after the insert so the new units are there to follow, and before import() clears the
    // rows it reads. The distinct makes each goods code come up once.
    q.open(QStringLiteral("select distinct g_sn from jxc_tempspxf where a_name=? and ghs_sn=?"), {adminName, kSideOk});
    for (q.first(); !q.eof(); q.next()) syncGoodsSecondUnit(q.field(QStringLiteral("g_sn")).asString());
}

QString UnitImport::previewSql() const
{
    return QStringLiteral("select a.id,a.g_sn,a.ts_sl,a.ts_note,a.ghs_sn,a.dw_name,a.g_sptm,b.g_name,b.gg_name,"
                          "b.color_name from jxc_tempspxf a left outer join jxc_goods b on a.g_sn=b.g_sn "
                          "where a.a_name=? order by a.id");
}

// ---- prices ----

namespace {

// The text is both the label offered and the key looked up, the column is the jxc_goods field it
// stands for, and level marks prices offered only with wholesale levels.
struct PriceChoice {
    const char16_t* text;
    const char16_t* column;
    bool level;
};
const PriceChoice kPriceChoices[] = {
    {u"预设售价", u"g_sj", false},    {u"预设进价", u"g_jj", false},    {u"一级批发价", u"g_sj1", true},
    {u"二级批发价", u"g_sj2", true},  {u"三级批发价", u"g_sj3", true},  {u"四级批发价", u"g_sj4", true},
    {u"五级批发价", u"g_sj5", true},  {u"零售价", u"g_lsj", true},
};

}  // namespace

QStringList priceChoices(bool wholesaleLevels)
{
    QStringList out;
    for (const PriceChoice& c : kPriceChoices) {
        if (QStringView(c.column) == u"g_lsj") continue;  // a column the box never offers
        if (!c.level || wholesaleLevels) out << QString::fromUtf16(c.text);
    }
    return out;
}

// Also resolves 零售价, though priceChoices() leaves it out. An unknown text gives an empty string,
// which importPrices() refuses.
QString priceColumn(const QString& choice)
{
    for (const PriceChoice& c : kPriceChoices)
        if (choice == QStringView(c.text)) return QString::fromUtf16(c.column);
    return {};
}

cmd::Outcome importPrices(const SideRows& rows, const QString& choice, SideCounts* counts)
{
    const QString column = priceColumn(choice);
    if (column.isEmpty()) return cmd::Outcome::refused(QStringLiteral("请选择导入的单价！"));
    // A column name cannot be bound as a parameter, so it is put into the statement; it comes from
    // the fixed table, not from the caller's text.
    const QString update = QStringLiteral("update jxc_goods set %1=? where g_sn=?").arg(column);
    return directImport(
        rows, 1, counts,
        [](const QStringList& cells) -> QString {
            const QString price = cell(cells, 2);
            if (price.isEmpty()) return QStringLiteral("单价不能为空");
            const std::optional<double> v = cellNumber(price);
            if (!v) return QStringLiteral("单价必须为数字");
            if (posting::sign8(*v) < 0) return QStringLiteral("单价不能为负数");
            return {};
        },
        [&update](const QStringList& cells) {
            // Dereferenced without a test because directImport() calls this only after the check
            // above has accepted the same cell.
            execSql(update, {posting::keep8(*cellNumber(cell(cells, 2))), cell(cells, 0)});
        });
}

QString pricePreviewSql()
{
    return QStringLiteral("select a.id,a.g_sn,a.ts_dj,a.t_zp,a.ghs_sn,b.g_name,b.gg_name from jxc_tempspxf a "
                          "left outer join jxc_goods b on a.g_sn=b.g_sn where a.a_name=? order by a.id");
}

// The location is the third cell, and the second is not read. A good row overwrites the hj_name of
// the goods item.
cmd::Outcome importLocations(const SideRows& rows, SideCounts* counts)
{
    return directImport(
        rows, 2, counts,
        [](const QStringList& cells) -> QString {
            return cell(cells, 2).isEmpty() ? QStringLiteral("库位不能为空") : QString();
        },
        [](const QStringList& cells) {
            execSql(QStringLiteral("update jxc_goods set hj_name=? where g_sn=?"), {cell(cells, 2), cell(cells, 0)});
        });
}

// ts_note holds the location here, because importLocations() passes cell 2 as the note column; the
// price import keeps the name there.
QString locationPreviewSql()
{
    return QStringLiteral("select a.id,a.g_sn,a.ts_note,a.t_zp,a.ghs_sn from jxc_tempspxf a where a.a_name=? "
                          "order by a.id");
}

}  // namespace jxc::masterdata
