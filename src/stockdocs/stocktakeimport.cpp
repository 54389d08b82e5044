#include "stockdocs/stocktakeimport.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "masterdata/importcells.h"
#include "platform/db/query.h"
#include "platform/db/rowinsert.h"
#include "platform/db/statement.h"
#include "posting/rounding.h"
#include "stockdocs/stocktakeservice.h"

namespace jxc::stockdocs {

using docframe::LineVerdict;

StockTakeLineImport::StockTakeLineImport(StockTakeService& service) : DocumentLineImport(service) {}

namespace {

QByteArray folded(const QString& code) { return code.toUtf8().toLower(); }

// Codes per look-up statement: far below either engine's limit of bound values.
constexpr qsizetype kCodesPerRead = 500;

}  // namespace

void StockTakeLineImport::readAhead(const std::vector<QStringList>& rows)
{
    goods_.clear();
    counted_.clear();
    QStringList codes;
    QSet<QByteArray> seen;
    for (const QStringList& cells : rows) {
        const QString code = cell(cells, 1);
        if (!code.isEmpty() && !seen.contains(folded(code))) {
            seen.insert(folded(code));
            codes << code;
        }
    }
    db::Connection& c = currentDb();
    for (qsizetype from = 0; from < codes.size(); from += kCodesPerRead) {
        const QStringList part = codes.mid(from, kCodesPerRead);
        db::Statement st(c, QStringLiteral("select g_sn,dw_name,g_sj,g_kc from jxc_goods where g_sn in (%1) order by id")
                                .arg(QStringList(part.size(), QStringLiteral("?")).join(QLatin1Char(','))));
        for (qsizetype i = 0; i < part.size(); ++i) st.bind(static_cast<int>(i + 1), part[i]);
        // A code held twice keeps its first item, as a look-up by code finds it.
        while (st.next()) goods_.try_emplace(folded(st.text(0)), GoodsFacts{st.text(1), st.real(2), st.real(3)});
    }
    {
        // Any operator's line: two lines of one goods item would each post the difference to the
        // same book stock. The scratch rows were cleared with the read, so no earlier good row
        // stands there yet.
        db::Statement st(c, QStringLiteral("select g_sn from jxc_kcpdsp where gl_djh=?"));
        st.bind(1, number());
        while (st.next()) counted_.insert(folded(st.text(0)));
    }
    staged_.clear();
    staged_.reserve(rows.size());
}

LineVerdict StockTakeLineImport::stageRow(const QStringList& cells)
{
    const QString qtyText = cell(cells, 0);
    const QString code = cell(cells, 1);
    const auto found = code.isEmpty() ? goods_.end() : goods_.find(folded(code));
    const bool exists = found != goods_.end();
    const std::optional<double> qty = masterdata::cellNumber(qtyText);

    LineVerdict v;
    if (qtyText.isEmpty())
        v.set(docframe::kLineRefused, kCountEmptyText);
    else if (!qty)
        v.set(docframe::kLineRefused, kCountNotNumberText);
    else if (posting::sign8(*qty) < 0)
        v.set(docframe::kLineRefused, kCountBelowZeroText);
    if (!exists) v.set(docframe::kLineRefused, kCountGoodsUnknownText);
    // A row refused for its own cells says so; only a row that could be counted is a repeat.
    if (v.importable()) {
        if (counted_.contains(folded(code)))
            v.set(docframe::kLineRefused, docframe::kRepeatedGoodsText);
        else
            counted_.insert(folded(code));
    }

    const QVariant counted = qtyText.isEmpty() || !qty ? QVariant() : QVariant(posting::keep8(*qty));
    staged_.push_back({code.left(32), exists ? posting::keep8(found->second.price) : 0.0, counted,
                  exists ? posting::keep8(found->second.stock) : 0.0, v.code, v.text, adminName,
                  exists ? found->second.unit : QString()});
    return v;
}

void StockTakeLineImport::afterRows()
{
    db::RowInsert ins(currentDb(), QStringLiteral("jxc_tempspxf"),
                      {QStringLiteral("g_sn"), QStringLiteral("ts_dj"), QStringLiteral("ts_sl"), QStringLiteral("ts_zje"),
                       QStringLiteral("ts_dzl"), QStringLiteral("ts_note"), QStringLiteral("a_name"), QStringLiteral("dw_name")});
    for (const db::Params& row : staged_) ins.add(row);
    ins.send();
    staged_.clear();
}

void StockTakeLineImport::transfer()
{
    // The book stock each line carries is the one read with its row.
    transferRows(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) select ?,g_sn,ts_sl,ts_zje,a_name "
                                "from jxc_tempspxf where a_name=? and ts_dzl=0 order by id"));
}

QString StockTakeLineImport::previewSql() const
{
    return QStringLiteral("select a.*,b.g_name,b.dw_name as g_dw,b.gg_name,b.color_name from jxc_tempspxf a left outer join jxc_goods b "
                          "on a.g_sn=b.g_sn where a.a_name=? order by a.id");
}

}  // namespace jxc::stockdocs
