/*
 * Stages the rows of a workbook as scratch rows under the operator's name, then moves the
 * importable ones onto a target that the subclass chooses. Control runs from readFile into stage,
 * which calls beforeStage, readAhead, stageRow per row and afterRows in that order, and later from
 * importRows into transfer. The two halves share the scratch table and counts_, so importRows
 * needs a stage that committed first.
 */
#include "docframe/lineimport.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/textsafe.h"
#include "masterdata/goodsimport.h"
#include "masterdata/importcells.h"
#include "platform/db/query.h"
#include "posting/rounding.h"

namespace jxc::docframe {

QString lineImportSummary(const LineImportCounts& c, bool repeatNote)
{
    return QStringLiteral("导入完毕\r\n\r\n共%1条记录\r\n\r\n成功导入%2条\r\n\r\n失败%3条%4")
        .arg(c.read)
        .arg(c.imported())
        .arg(c.failed)
        .arg(repeatNote ? QStringLiteral("\r\n\r\n重复的商品不能导入！") : QString());
}

void checkLineQty(LineVerdict& v, const QString& text, const std::optional<double>& qty)
{
    // Emptiness is judged on the text, so an empty cell gets its own message. A positive quantity
    // leaves v alone, so an earlier warning survives.
    if (text.isEmpty())
        v.set(kLineRefused, kQtyEmptyText);
    else if (!qty)
        v.set(kLineRefused, kQtyNotNumberText);
    else if (posting::sign8(*qty) <= 0)
        v.set(kLineRefused, kQtyNotPositiveText);
}

bool readLineSheet(const QString& path, std::vector<QStringList>* rows, QString* refusal)
{
    std::optional<masterdata::ImportSheet> s = masterdata::readFirstSheet(path, refusal);
    if (!s) return false;
    *rows = std::move(s->rows);
    return true;
}

LineImport::~LineImport() = default;

QString LineImport::cell(const QStringList& cells, int i) { return i < cells.size() ? cells[i].trimmed() : QString(); }

cmd::Outcome LineImport::readFile(const QString& path)
{
    std::vector<QStringList> rows;
    QString refusal;
    if (!readLineSheet(path, &rows, &refusal)) {
        // With the counters at zero and the scratch rows gone, a failed read leaves nothing of an
        // earlier workbook to import.
        reset();
        db::Transaction tx(currentDb());
        clearTempSpxf();
        tx.commit();
        return cmd::Outcome::refused(refusal);
    }
    stage(rows);
    return cmd::Outcome::done();
}

void LineImport::stage(const std::vector<QStringList>& rows)
{
    reset();
    // Counts reach counts_ only after the commit. If a row throws, the rollback restores the
    // earlier scratch rows, but counts_ is already zero and importRows refuses.
    LineImportCounts counts;
    db::Transaction tx(currentDb());
    clearTempSpxf();
    beforeStage();
    readAhead(rows);
    for (const QStringList& cells : rows) {
        ++counts.read;
        // Warnings count as imported: verdicts 0, 1, 2, 2, 0 give read 5, failed 2, imported 3.
        if (!stageRow(cells).importable()) ++counts.failed;
    }
    afterRows();
    tx.commit();
    counts_ = counts;
}

cmd::Outcome LineImport::importRows()
{
    if (counts_.read == 0) return cmd::Outcome::refused(kLineNoDataText);
    db::Transaction tx(currentDb());
    transfer();
    clearTempSpxf();
    tx.commit();
    if (const QStringList filled = filledTables(); !filled.isEmpty() && counts_.imported() > 0)
        currentDb().refreshStatistics(filled);
    const QString message = summary(counts_);
    reset();
    return cmd::Outcome::done(message);
}

QString LineImport::previewSql() const
{
    // The outer join keeps rows whose code is not in the catalogue, so they show with their
    // verdict.
    return QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name from jxc_tempspxf a left outer join jxc_goods b "
                          "on a.g_sn=b.g_sn where a.a_name=? order by a.id");
}

QVariantList LineImport::previewParams() const { return {adminName}; }

void DocumentLineImport::stageGoodsRow(const GoodsRow& r, bool unitPriced)
{
    // Without the mark the column keeps the table's own value, as the kinds that never set it.
    const QString marked = unitPriced ? QStringLiteral(",ts_zhdj") : QString();
    // The optional column at %1 and its value at %2 must come together, or column and value counts
    // differ. The quantity is bound twice, for ts_sl and ts_zsl, because the factor is 1.
    execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,a_name,ts_zsl,g_zhxs%1,dw_name,"
                           "g_sptm,t_ph) values (?,?,?,?,?,?,?,?,1%2,?,?,?)")
                .arg(marked, unitPriced ? QStringLiteral(",1") : QString()),
            {r.code, r.price, r.qty, total(r.qty * r.price), r.verdict.code, r.verdict.text, adminName, r.qty, r.unit,
             r.barcode, r.note});
}

double DocumentLineImport::total(double v) const
{
    return settings_.amount(v);
}

void GoodsLineImport::beforeStage()
{
    // The base call refreshes the settings that total() uses. Clearing seen_ keeps codes of an
    // earlier read from counting as repeats.
    DocumentLineImport::beforeStage();
    seen_.clear();
}

LineVerdict GoodsLineImport::stageRow(const QStringList& cells)
{
    const int qtyColumn = kind_.rateColumn ? 4 : 3;
    const QString code = cell(cells, 0);
    const QString name = cell(cells, 1);
    const QString priceText = cell(cells, 2);
    const QString qtyText = cell(cells, qtyColumn);

    db::Query g(&currentDb(), {});
    g.open(QStringLiteral("select g_name,dw_name,g_sptm,g_pjjj from jxc_goods where g_sn=? order by id limit 1"), {code});
    GoodsRow row;
    row.code = code.left(32);
    row.note = safeSqlText(cell(cells, qtyColumn + 1)).left(64);
    row.exists = !g.isEmpty();

    std::optional<double> price = masterdata::cellNumber(priceText);
    const std::optional<double> qty = masterdata::cellNumber(qtyText);
    // The replacement comes before the price checks below, so the kind's own price must pass them
    // too.
    if (row.exists && price && posting::sign8(*price) == 0) price = priceForZero(code);
    if (kind_.rateColumn) {
        const std::optional<double> rate = masterdata::cellNumber(cell(cells, 3));
        if (rate && posting::sign8(*rate) != 0) row.rate = posting::keep8(*rate);
    }

    LineVerdict& v = row.verdict;
    if (row.exists && g.field(QStringLiteral("g_name")).asString() != name) v.set(kLineWarning, kNameMismatchText);
    if (!row.exists) v.set(kLineRefused, kGoodsMissingText);
    checkLineQty(v, qtyText, qty);
    if (!price)
        v.set(kLineRefused, kPriceNotNumberText);
    else if (posting::sign8(*price) < 0)
        v.set(kLineRefused, kPriceNegativeText);
    // Only a row still importable claims its code: if A comes with quantity 0, then 3, then 5, the
    // first is refused for its quantity, the second is taken and the third is a repeat.
    if (v.importable()) {
        const bool onDrafts =
            !getSqlValue(QStringLiteral("select g_sn from %1 where gl_djh=? and a_name=? and g_sn=? limit 1").arg(kind_.lineTable),
                         {number(), adminName, code})
                 .isEmpty();
        if (onDrafts || seen_.contains(code))
            v.set(kLineRefused, kRepeatedGoodsText);
        else
            seen_.insert(code);
    }

    // Refused rows are written too, with 0 for a number that could not be read.
    row.price = posting::keep8(price.value_or(0.0));
    row.qty = posting::keep8(qty.value_or(0.0));
    if (row.exists) {
        row.unit = g.field(QStringLiteral("dw_name")).asString();
        row.barcode = g.field(QStringLiteral("g_sptm")).asString();
        row.cost = posting::keep8(g.field(QStringLiteral("g_pjjj")).asFloat());
    }
    writeRow(row);
    return v;
}

void DocumentLineImport::transferRows(const QString& sql)
{
    // Inside the import's transaction: a refusal here would be an error, and there is none.
    service_.addLines(number_, date_, [&sql](const QString& n) {
        // Binds the number handed in by addLines, not number_, since the lines may go under a
        // newly drawn one.
        execSql(sql, {n, adminName});
        return cmd::Outcome::done();
    });
}

void GoodsLineImport::transfer() { transferRows(kind_.transferSql); }

}  // namespace jxc::docframe
