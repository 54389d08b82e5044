/*
 * Checks the rows of a production receipt's import sheet, stages them with a verdict and copies
 * the accepted ones to the receipt's lines. beforeStage collects the goods codes already on the
 * operator's lines, stageRow judges one row against the catalogue and those codes, and transfer
 * moves the staged rows in a single insert. The set of taken codes links the first two steps, so
 * it must be rebuilt before each read.
 */
#include "stockdocs/productionimport.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/textsafe.h"
#include "masterdata/importcells.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "posting/rounding.h"
#include "stockdocs/productionservice.h"

namespace jxc::stockdocs {

using docframe::LineVerdict;

namespace {

// Both storing and looking up a code go through this, so "ab1" and "AB1" count as one goods item.
QByteArray folded(const QString& code) { return code.toUtf8().toLower(); }

}  // namespace

ProductionLineImport::ProductionLineImport(ProductionService& service) : DocumentLineImport(service) {}

void ProductionLineImport::beforeStage()
{
    DocumentLineImport::beforeStage();
    // Without this, codes from an earlier read would make the same rows look repeated in the next
    // one.
    taken_.clear();
    db::Statement st(currentDb(), QStringLiteral("select g_sn from jxc_scrksp where gl_djh=? and a_name=?"));
    st.bindAll({number(), adminName});
    while (st.next()) taken_.insert(folded(st.text(0)));
}

LineVerdict ProductionLineImport::stageRow(const QStringList& cells)
{
    const QString code = cell(cells, 0);
    const QString name = cell(cells, 1);
    const QString priceText = cell(cells, 2);
    const QString qtyText = cell(cells, 3);
    // The line's note column holds 64 characters.
    const QString note = safeSqlText(cell(cells, 4)).left(64);

    db::Query g(&currentDb(), {});
    g.open(QStringLiteral("select g_name,dw_name,g_sptm,g_pjjj,g_scjj,g_jj from jxc_goods where g_sn=? order by id limit 1"), {code});
    const bool exists = !code.isEmpty() && !g.isEmpty();
    // An empty price or quantity counts as 0.
    const std::optional<double> price = priceText.isEmpty() ? std::optional<double>(0.0) : masterdata::cellNumber(priceText);
    const std::optional<double> qty = qtyText.isEmpty() ? std::optional<double>(0.0) : masterdata::cellNumber(qtyText);

    LineVerdict v;
    if (exists && g.field(QStringLiteral("g_name")).asString() != name) v.set(docframe::kLineWarning, docframe::kNameMismatchText);
    if (!exists) v.set(docframe::kLineRefused, docframe::kGoodsMissingText);
    if (!price)
        v.set(docframe::kLineRefused, docframe::kPriceNotNumberText);
    else if (posting::sign8(*price) < 0)
        // A negative cost would bring the goods in below nothing and lower the stock's value.
        v.set(docframe::kLineRefused, docframe::kPriceNegativeText);
    docframe::checkLineQty(v, qtyText, qty);
    // Checked last, so that a refused row does not claim its code: if row 3 has A1 without a
    // quantity and row 5 has A1 with 2, row 5 can still be imported.
    if (v.importable()) {
        // The first row of a goods item wins; the lines already on the receipt come first.
        if (taken_.contains(folded(code)))
            v.set(docframe::kLineRefused, docframe::kRepeatedGoodsText);
        else
            taken_.insert(folded(code));
    }

    // An unreadable price becomes 0 here only so that the row can be staged; its refusal is
    // already in the verdict.
    double p = posting::keep8(price.value_or(0.0));
    // Compared after rounding. For example, an empty price under rule "2" with g_jj at 12.5 gives
    // 12.5.
    if (exists && posting::sign8(p) == 0) {
        const QString rule = settings().priceRule;
        const char* column = rule == QLatin1String("1") ? "g_scjj" : rule == QLatin1String("2") ? "g_jj" : "g_pjjj";
        p = posting::keep8(g.field(QString::fromLatin1(column)).asFloat());
    }
    docframe::GoodsRow row;
    row.code = code.left(32);
    row.note = note;
    row.unit = exists ? g.field(QStringLiteral("dw_name")).asString() : QString();
    row.barcode = exists ? g.field(QStringLiteral("g_sptm")).asString() : QString();
    row.price = p;
    row.qty = posting::keep8(qty.value_or(0.0));
    row.verdict = v;
    stageGoodsRow(row);
    return v;
}

void ProductionLineImport::transfer()
{
    // The staged amounts are copied, not computed again, and order by id keeps the staging order.
    transferRows(QStringLiteral("insert into jxc_scrksp (gl_djh,sc_dj,sc_sl,sc_zje,g_sn,a_name,sc_flag,t_ph,g_zhxs,sc_zsl,dw_name,g_sptm) "
                                "select ?,ts_dj,ts_sl,ts_zje,g_sn,a_name,1,t_ph,g_zhxs,ts_zsl,dw_name,g_sptm from jxc_tempspxf "
                                "where a_name=? and (ts_dzl=0 or ts_dzl=1) order by id"));
}

}  // namespace jxc::stockdocs
