/*
 * Builds and runs the batch updates and deletes on jxc_goods. Prices are changed by one set-based
 * statement, while deletion and minimum stock go through the given ids one by one within a single
 * transaction. Deletion looks up each id's code and name, lets a GoodsRemoval decide whether the
 * item is held, and collects either a note or a removed code. Picture files are touched only once
 * the database work is committed.
 */
#include "masterdata/goodsbatch.h"

#include "core/dbo.h"
#include "masterdata/goodscatalog.h"
#include "masterdata/goodspicture.h"
#include "platform/db/statement.h"

#include <QFile>

#include <cmath>

namespace jxc::masterdata {

namespace {

// Columns of the two lists, in their order.
const char* const kLevelColumns[] = {"g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_sj"};
// The same price has different indexes in the two tables: g_sj is 5 as a level but 0 as a base.
// Each table must stay in step with its name list below, since a box index picks the column here.
const char* const kBaseColumns[] = {"g_sj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_jj", "g_scjj", "g_pjjj"};

}  // namespace

QStringList priceLevelNames()
{
    return {QStringLiteral("一级批发价"), QStringLiteral("二级批发价"), QStringLiteral("三级批发价"),
            QStringLiteral("四级批发价"), QStringLiteral("五级批发价"), QStringLiteral("预设售价")};
}

QStringList priceBaseNames()
{
    return {QStringLiteral("预设售价"),   QStringLiteral("一级批发价"), QStringLiteral("二级批发价"),
            QStringLiteral("三级批发价"), QStringLiteral("四级批发价"), QStringLiteral("五级批发价"),
            QStringLiteral("预设进价"),   QStringLiteral("上次进价"),   QStringLiteral("成本均价")};
}

cmd::Outcome setPriceLevel(int level, int base, double factor, PriceRange range, const QString& classSn, int* changed)
{
    if (changed) *changed = 0;
    // Column names cannot be bound as parameters, so this check guards the array lookups that put
    // them into the SQL text.
    if (level < 0 || level >= int(std::size(kLevelColumns)) || base < 0 || base >= int(std::size(kBaseColumns)))
        return cmd::Outcome::nothing();
    // For level 0, base 6 and factor 1.2, g_sj1 becomes g_jj*1.2, so a g_jj of 10 gives 12. A null
    // base price counts as 0 and sets the level to 0.
    QString sql = QStringLiteral("update jxc_goods set %1=round(coalesce(%2,0)*?,8)")
                      .arg(QLatin1String(kLevelColumns[level]), QLatin1String(kBaseColumns[base]));
    // Bound in the order of the question marks: the factor first, then the class code if there is
    // one.
    db::Params params{factor};
    if (range == PriceRange::ExactClass) {
        sql += QStringLiteral(" where gc_sn=?");
        params << classSn;
    }
    db::Transaction tx(currentDb());
    const int n = execSql(sql, params);
    tx.commit();
    if (changed) *changed = n;
    return cmd::Outcome::done();
}

QString batchBuiltinLine(const QString& goodsSn, const QString& name)
{
    return QStringLiteral("商品编号：%1 商品名称：%2  为系统内置商品，不能删除！").arg(goodsSn, name);
}

QString batchInUseLine(const QString& goodsSn, const QString& name, const QString& number)
{
    return QStringLiteral("商品编号：%1 商品名称：%2  已发生过业务，单据号：%3 不能删除！").arg(goodsSn, name, number);
}

QString batchHoldLine(const QString& goodsSn, const QString& name, const GoodsHold& hold)
{
    if (hold.kind == GoodsHold::Kind::Document) return batchInUseLine(goodsSn, name, hold.number);
    return QStringLiteral("商品编号：%1 商品名称：%2  ").arg(goodsSn, name) + goodsHoldText(hold);
}

cmd::Outcome deleteGoodsBatch(const QList<qint64>& ids, const cmd::Answers& answers, BatchDeleteResult* result)
{
    BatchDeleteResult local;
    BatchDeleteResult& r = result ? *result : local;
    // Cleared before the early returns, so a reused result never keeps notes from an earlier run.
    r = {};
    if (ids.isEmpty()) return cmd::Outcome::nothing();
    if (auto q = answers.ask(kBatchDeleteQuestion)) return *q;

    QStringList gone;
    db::Transaction tx(currentDb());
    {
        // A thousand goods items are a thousand times the same statements: each prepared once.
        GoodsRemoval removal(LedgerBusiness::AllButOpeningRows);
        db::Statement item(currentDb(), QStringLiteral("select g_sn,g_name from jxc_goods where id=?"));
        for (const qint64 id : ids) {
            item.bind(1, id);
            if (!item.next()) {  // deleted meanwhile
                item.reset();
                continue;
            }
            // The texts are taken before the reset, which frees the statement for the next id.
            const QString sn = item.text(0);
            const QString name = item.text(1);
            item.reset();
            if (sn == kBuiltinGoodsSn) {
                r.notes << batchBuiltinLine(sn, name);
                continue;
            }
            // Checked inside the transaction, just before the removal. An id listed twice is not
            // counted twice, because its row is already gone the second time.
            if (const auto hold = removal.hold(sn)) {
                r.notes << batchHoldLine(sn, name, *hold);
                continue;
            }
            removal.remove(sn);
            gone << sn;
        }
    }
    tx.commit();
    // A rollback could not bring back a deleted file, so this waits for the commit.
    for (const QString& sn : gone)
        if (const QString pic = goodsPicturePath(sn); !pic.isEmpty() && QFile::exists(pic)) QFile::remove(pic);
    r.deleted = int(gone.size());
    return cmd::Outcome::done(QStringLiteral("成功删除：%1  个商品信息。").arg(r.deleted));
}

cmd::Outcome setMinimumStock(const QList<qint64>& ids, double value, const cmd::Answers& answers)
{
    if (ids.isEmpty()) return cmd::Outcome::nothing();
    if (auto q = answers.ask(kMinimumStockQuestion)) return *q;
    // g_zdkc is an integer column; a fraction would be cut differently by each database.
    const qint64 whole = qint64(std::llround(value));
    db::Transaction tx(currentDb());
    int n = 0;
    // An id whose row no longer exists adds 0 to the reported count.
    for (const qint64 id : ids) n += execSql(QStringLiteral("update jxc_goods set g_zdkc=? where id=?"), {whole, id});
    tx.commit();
    return cmd::Outcome::done(QStringLiteral("成功修改：%1  个商品信息。").arg(n));
}

}  // namespace jxc::masterdata
