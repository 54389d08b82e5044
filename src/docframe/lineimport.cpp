#include "docframe/lineimport.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "masterdata/goodsimport.h"

namespace jxc::docframe {

QString lineImportSummary(const LineImportCounts& c)
{
    return QStringLiteral("导入完毕\r\n\r\n共%1条记录\r\n\r\n成功导入%2条\r\n\r\n失败%3条\r\n\r\n重复的商品不能导入！")
        .arg(c.read)
        .arg(c.imported())
        .arg(c.failed);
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
    LineImportCounts counts;
    db::Transaction tx(currentDb());
    clearTempSpxf();
    beforeStage();
    readAhead(rows);
    for (const QStringList& cells : rows) {
        ++counts.read;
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
    return QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name from jxc_tempspxf a left outer join jxc_goods b "
                          "on a.g_sn=b.g_sn where a.a_name=? order by a.id");
}

QVariantList LineImport::previewParams() const { return {adminName}; }

}  // namespace jxc::docframe
