#include "stockdocs/stocktakeservice.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "docframe/goodslist.h"
#include "platform/db/likepattern.h"
#include "platform/db/query.h"
#include "posting/auditcommand.h"
#include "posting/rounding.h"

#include <optional>

namespace jxc::stockdocs {

using posting::keep8;

const docframe::DocKind& stockTakeKind()
{
    static const docframe::DocKind kind = [] {
        docframe::DocKind k = docframe::documentKind(posting::DocType::PD, QStringLiteral("kcpd"), QStringLiteral("kcpd_wsh"),
                                                     QStringLiteral("库存盘点查询"), QStringLiteral("增加库存盘点单"));
        k.totalSkipsDiscountGoods = false;
        k.stagedColumns = QStringLiteral("ts_sl,ts_dj,g_sn,a_name");
        k.lineColumnsFromStaged = QStringLiteral("pd_sl,kc_sl,g_sn,a_name");
        k.stagedSkipsGoodsOnDocument = true;
        return k;
    }();
    return kind;
}

const docframe::PendingKind& stockTakePendingKind()
{
    static const docframe::PendingKind kind = [] {
        docframe::PendingKind k;
        k.doc = &stockTakeKind();
        k.deleteLog = QStringLiteral("删除库存盘点单：");
        return k;
    }();
    return kind;
}

namespace {

// Whether any ledger row is dated after the day. Asked in date order, so that the ledger's date
// index answers it whatever the value: a server planning the statement once for any value would
// otherwise expect a third of the ledger to match and read it whole, finding nothing.
bool businessAfter(const QString& date)
{
    return !getSqlValue(QStringLiteral("select gl_kdrq from jxc_goodslist where gl_kdrq>? order by gl_kdrq limit 1"),
                        {date + QStringLiteral(" 23:59:59")})
                .isEmpty();
}

}  // namespace

QString stockTakeDateRefusal(const QString& date, const QString& except)
{
    if (!getSqlValue(QStringLiteral("select pd_rq from jxc_kcpd where pd_rq>? and gl_djh<>? limit 1"), {date, except}).isEmpty())
        return QStringLiteral("在【%1】日期之后已有盘点单，不能再次盘点！").arg(date);
    if (businessAfter(date)) return QStringLiteral("在【%1】日期之后已发生业务，不能盘点！").arg(date);
    return {};
}

QString getPdMsg(const QString& number, const QString& date)
{
    if (!businessAfter(date)) return {};
    return QStringLiteral("在【%1】日期之后已发生业务，不能盘点，该盘点单 %2 已作废！\r\n\r\n").arg(date, number);
}

CountTotals countTotals(const QString& number)
{
    db::Query& q = openSelect(QStringLiteral("select coalesce(sum(pd_sl),0) as pdsl,coalesce(sum(kc_sl),0) as kcsl from jxc_kcpdsp "
                                             "where gl_djh=?"),
                              {number});
    CountTotals t{keep8(q.field(QStringLiteral("pdsl")).asFloat()), keep8(q.field(QStringLiteral("kcsl")).asFloat())};
    q.close();
    return t;
}

// StockTakeService

StockTakeService::StockTakeService() : DocumentService(stockTakeKind()) {}

QString StockTakeService::draftSql() const
{
    return QStringLiteral("select b.*,a.g_name,a.g_jm,a.gg_name,a.color_name,a.g_sccs,a.g_kc,a.g_bz,a.dw_name from jxc_goods a,"
                          "jxc_kcpdsp b where a.g_sn=b.g_sn and %1 order by b.id")
        .arg(draftWhere(QStringLiteral("b.")));
}

QString StockTakeService::refusalOfSave(const docframe::SaveInput& in) const { return stockTakeDateRefusal(in.date); }

void StockTakeService::headerExtras(const docframe::SaveInput& in, QStringList& columns, QVariantList& values) const
{
    // The sums of the lines the header is saved over (every operator's under the final number),
    // never the figures a screen showed before the number moved.
    const CountTotals t = countTotals(in.number);
    columns << QStringLiteral("pd_sl") << QStringLiteral("kc_sl");
    values << t.counted << t.booked;
}

cmd::Outcome StockTakeService::writeCount(const CountEdit& e)
{
    if (posting::sign8(e.counted) < 0) return cmd::Outcome::refused(kCountNegativeText);
    docframe::EditorRow row;
    row.target = docframe::editorTarget(e.mode);
    // A count's lines come from its picker or an import, never from a new entry line.
    if (row.target == docframe::EditorTarget::NewEntry) return cmd::Outcome::nothing();
    row.id = e.id;
    row.number = e.number;
    row.goods = e.goods;
    row.figures = false;
    row.columns = {{QStringLiteral("ts_sl"), kind().lineQty(), keep8(e.counted)}};
    StockTakePendingService pending;
    return writeEditorRow(row, pending, [&](docframe::EditorRow& r) {
        if (r.target != docframe::EditorTarget::NewStaged) return cmd::Outcome::done();
        // A new staged count keeps the stock shown beside it and the goods' unit.
        db::Query& q = openSelect(QStringLiteral("select dw_name from jxc_goods where g_sn=?"), {e.goods});
        const bool found = !q.isEmpty();
        const QVariant unit = found ? q.field(QStringLiteral("dw_name")).value() : QVariant();
        q.close();
        if (!found) return cmd::Outcome::refused(docframe::kNoGoodsText);
        r.newColumns = {{QStringLiteral("ts_dj"), QString(), keep8(e.booked)}, {QStringLiteral("dw_name"), QString(), unit}};
        return cmd::Outcome::done();
    });
}

cmd::Outcome StockTakeService::checkSingleAdd(const QString& goods, const QString& number) const
{
    if (isDuplicate(goods, number)) return cmd::Outcome::refused(kCountDuplicateText);
    return cmd::Outcome::done();
}

cmd::Outcome StockTakeService::stageBatch(const QStringList& goods, const QString& number)
{
    db::Transaction tx(currentDb());
    bool skipped = false;
    for (const QString& g : goods) {
        if (isDuplicate(g, number)) {
            skipped = true;
            continue;
        }
        // Counted as booked: a line nobody changes posts no difference.
        execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,a_name,ts_dzl,dw_name) "
                               "select g_sn,coalesce(g_kc,0),coalesce(g_kc,0),?,1,dw_name from jxc_goods where g_sn=? limit 1"),
                {adminName, g});
    }
    tx.commit();
    return cmd::Outcome::done(skipped ? kCountDuplicateText : QString());
}

cmd::Outcome StockTakeService::confirmStagedInto(const QString& number)
{
    StockTakePendingService pending;
    return pending.changeLines(number, [&] {
        insertStaged(number);
        return cmd::Outcome::done();
    });
}

QString StockTakeService::goodsListSql(bool byClass, const QString& order)
{
    // Every enabled goods item, in stock or not: a count may find what the books do not hold.
    docframe::GoodsListSpec s;
    s.byClass = byClass;
    s.discountGoods = true;
    s.order = order;
    s.defaultOrder = QStringLiteral(" order by a.g_xspl desc,a.g_sn");
    return docframe::goodsListSql(s);
}

QString StockTakeService::countStagedSql()
{
    return QStringLiteral("select b.g_name,b.dw_name,b.gg_name,b.color_name,a.* from jxc_tempspxf a,jxc_goods b "
                          "where a.g_sn=b.g_sn and a.a_name=? order by a.id desc");
}

// StockTakePendingService

StockTakePendingService::StockTakePendingService() : PendingService(stockTakePendingKind()) {}

QString StockTakePendingService::listSql() const
{
    return QStringLiteral("select a.*,a.pd_sl-a.kc_sl as cysl from jxc_kcpd a where a.pd_status=0 and a.gl_djh like ? escape '\\' "
                          "order by a.gl_djh,a.id");
}

QVariantList StockTakePendingService::listParams(const QString&, const QString& key) const
{
    const QString k = safeSqlText(key.trimmed());
    return {db::likeContains(k)};
}

QString StockTakePendingService::linesSql() const
{
    return QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,a.pd_sl-a.kc_sl as cysl,b.g_pjjj,"
                          "round(b.g_pjjj*(a.pd_sl-a.kc_sl)+0.000000001,%1) as ykje from jxc_kcpdsp a,jxc_goods b "
                          "where a.g_sn=b.g_sn and a.gl_djh=? order by a.id desc")
        .arg(jxc::totalDecimals.toInt());
}

void StockTakePendingService::updateHeaderAmounts(const QString& number)
{
    const CountTotals t = countTotals(number);
    execSql(QStringLiteral("update jxc_kcpd set pd_sl=?,kc_sl=? where gl_djh=? and pd_status=0"), {t.counted, t.booked, number});
}

cmd::Outcome StockTakePendingService::audit(const QString& number)
{
    db::Transaction tx(currentDb());
    const QString date = getSqlValue(QStringLiteral("select pd_rq from jxc_kcpd where gl_djh=? and pd_status=0 order by id limit 1"), {number});
    if (!date.isEmpty()) {
        // A date no report would find is said as such before business after it is looked for
        // (text compared with text, it would find none or the wrong days). An empty one the
        // engine's audit names.
        QString refusal = storedDateRefusal(date, number);
        if (refusal.isEmpty()) refusal = settledPeriodRefusal(currentDb(), date, number);
        if (refusal.isEmpty()) refusal = getPdMsg(number, date);
        if (!refusal.isEmpty()) return cmd::Outcome::refused(refusal);
    }
    // Audited meanwhile or gone: the engine's audit finds it so and writes nothing but the
    // deletion of an audited number's pending copies.
    cmd::Outcome o = posting::auditDocument(currentDb(), posting::DocType::PD, number);
    if (o.status == cmd::Status::Refused || o.status == cmd::Status::Question) return o;
    tx.commit();
    return o;
}

cmd::Outcome StockTakePendingService::auditAll(const QStringList& numbers, const QList<qint64>& listedIds)
{
    QString collected;
    bool any = false;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const QString& n = numbers.at(i);
        std::optional<posting::ListedDocument> listed;
        if (i < listedIds.size()) listed.emplace(posting::DocType::PD, n, listedIds.at(i));
        const cmd::Outcome o = audit(n);
        if (o.status == cmd::Status::Refused) {
            // getPdMsg's texts end in a blank line; the engine's refusals are set apart alike.
            const QString gap = QStringLiteral("\r\n\r\n");
            if (!collected.isEmpty() && !collected.endsWith(gap)) collected += gap;
            collected += o.message;
        }
        any = any || o.isDone();
    }
    if (!any && collected.isEmpty()) return cmd::Outcome::nothing();
    return cmd::Outcome::done(collected);
}

cmd::Outcome StockTakePendingService::changeDate(const docframe::DocumentChange& change, QString* newNumber)
{
    db::Transaction tx(currentDb());
    if (const QString r = refusalFor(change.number); !r.isEmpty()) return cmd::Outcome::refused(r);
    const QString refusal = stockTakeDateRefusal(change.date, change.number);
    if (!refusal.isEmpty()) return cmd::Outcome::refused(refusal);
    cmd::Outcome o = changeDocument(change, newNumber);
    if (!o.isDone()) return o;
    tx.commit();
    return o;
}

}  // namespace jxc::stockdocs
