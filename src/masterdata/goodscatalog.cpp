#include "masterdata/goodscatalog.h"

#include "core/dbo.h"
#include "core/settings.h"
#include "masterdata/goodspicture.h"
#include "masterdata/likepattern.h"

#include <QFile>
#include <QSet>
#include <QStringMatcher>

#include <memory>

namespace jxc::masterdata {

namespace {

// The columns a search looks into, in the list's query and in the in-place filter.
const QStringList& searchColumns()
{
    static const QStringList cols{QStringLiteral("g_sn"),   QStringLiteral("g_name"),  QStringLiteral("g_jm"),
                                  QStringLiteral("g_sptm"), QStringLiteral("gg_name"), QStringLiteral("color_name")};
    return cols;
}

// " and (a.g_sn like ? escape '\' or ...)" with one bound pattern per column. The key is typed in
// any case and codes and names are stored in any case: LIKE on the schema's text columns ignores
// the case of ASCII letters on both engines (SQLite's LIKE, PostgreSQL's citext), without an
// upper() on every value of every row.
QString searchCondition(const QString& prefix, const QString& key, db::Params& params)
{
    QStringList ors;
    for (const QString& col : searchColumns()) {
        ors << QStringLiteral("%1%2 like ? escape '\\'").arg(prefix, col);
        params << likeContains(key);
    }
    return QStringLiteral(" and (") + ors.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// The goods columns the list carries: the grid's, and those the windows that work on the focused
// row read (the modify, short-code and batch windows, the print). Not "a.*": the list holds every
// goods item, and the schema's columns that nothing here shows would double what each opening
// reads.
const QString kListColumns = QStringLiteral(
    "a.id,a.g_sn,a.g_name,a.g_jm,a.g_sptm,a.gg_name,a.color_name,a.dw_name,a.dw_name2,a.g_zhxs,a.hj_name,a.gc_sn,"
    "a.gc_cid,a.g_kc,a.g_zdkc,a.g_jj,a.g_sj,a.g_sj1,a.g_sj2,a.g_sj3,a.g_sj4,a.g_sj5,a.g_lsj,a.g_scjj,a.g_cbj,a.g_pjjj,"
    "a.g_hyj,a.g_jy,a.g_iszp,a.g_tjsp,a.g_tssp,a.g_gdcbj,a.g_sccs,a.g_bz,a.g_bzq,a.g_tym,a.g_yjlx,a.g_clxs,a.g_dzll,"
    "a.g_tcje,a.ghs_sn");

// The second unit's stock; no division when a goods item has no factor (quick-added goods).
const QString kSecondUnitStock = QStringLiteral("case when a.g_zhxs<>0 then a.g_kc/a.g_zhxs end");

// The grid's columns a header click may order by (the optical columns have no field here).
const QSet<QString>& sortableFields()
{
    static const QSet<QString> fields{
        QStringLiteral("g_sn"),   QStringLiteral("g_name"),  QStringLiteral("hj_name"),  QStringLiteral("gc_name"),
        QStringLiteral("dw_name"), QStringLiteral("gg_name"), QStringLiteral("g_bzq"),   QStringLiteral("g_tym"),
        QStringLiteral("g_yjlx"),
        QStringLiteral("g_zdkc"), QStringLiteral("g_kc"),    QStringLiteral("dw_name2"), QStringLiteral("fzkc"),
        QStringLiteral("g_zhxs"), QStringLiteral("g_iszp"),  QStringLiteral("g_jy"),     QStringLiteral("g_tjsp"),
        QStringLiteral("g_jj"),   QStringLiteral("g_sj"),    QStringLiteral("g_jm"),     QStringLiteral("g_sptm"),
        QStringLiteral("g_clxs"), QStringLiteral("g_dzll"),  QStringLiteral("g_tcje"),   QStringLiteral("g_sj1"),
        QStringLiteral("g_sj2"),  QStringLiteral("g_sj3"),   QStringLiteral("g_sj4"),    QStringLiteral("g_sj5"),
        QStringLiteral("g_gdcbj"), QStringLiteral("color_name"), QStringLiteral("g_sccs"), QStringLiteral("g_bz"),
    };
    return fields;
}

bool rowContains(const db::Query& q, int raw, const QList<int>& cols, const QStringMatcher& key)
{
    for (int col : cols) {
        if (col >= 0 && key.indexIn(q.rawValue(raw, col).toString()) >= 0) return true;
    }
    return false;
}

}  // namespace

QString goodsInUseText(const QString& number)
{
    return QStringLiteral("该商品已发生过业务，单据号：") + number + QStringLiteral(" 不能删除！");
}

QString catalogSearchText(const QString& typed)
{
    static const QString dropped = QStringLiteral("!%&',=?@[\\]^\"");
    QString out;
    out.reserve(typed.size());
    for (QChar ch : typed) {
        if (!dropped.contains(ch)) out += ch;
    }
    return out;
}

GoodsCatalog::GoodsCatalog(bool searchOnEnter) : m_enter(searchOnEnter) {}

void GoodsCatalog::activate()
{
    m_key.clear();
    m_filterKey.clear();
    m_filterClass.clear();
    m_classSn.clear();
    m_showDisabled = false;
    m_copyId = 0;
    selectGoods();
}

void GoodsCatalog::setListSql(bool withKey, const QString& classSn)
{
    BoundSql b;
    b.sql = QStringLiteral("select ") + kListColumns + QStringLiteral(",b.gc_name,round(") + kSecondUnitStock +
            QStringLiteral("+0.000000001,%1) as fzkc from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn")
                .arg(qtyDecimals);
    if (!m_showDisabled) {
        b.sql += QStringLiteral(" and a.g_jy=0 and a.g_sn<>?");
        b.params << kBuiltinGoodsSn;
    }
    const QString key = m_key.trimmed().toUpper();
    if (withKey && !key.isEmpty()) b.sql += searchCondition(QStringLiteral("a."), key, b.params);
    if (!classSn.isEmpty()) {
        b.sql += QStringLiteral(" and a.gc_sn like ? escape '\\'");
        b.params << likePrefix(classSn);
    }
    b.sql += QStringLiteral(" order by a.g_sn");
    m_list = b;
}

void GoodsCatalog::selectGoods() { setListSql(true, {}); }

void GoodsCatalog::search()
{
    m_filterKey.clear();
    m_filterClass.clear();
    if (m_enter) {
        selectGoods();
        return;
    }
    m_filterKey = m_key.trimmed().toUpper();
}

void GoodsCatalog::filterGoods(const QString& classSn)
{
    m_key.clear();
    m_classSn = classSn;
    m_filterKey.clear();
    m_filterClass.clear();
    if (m_enter) {
        setListSql(false, classSn);
        return;
    }
    m_filterClass = classSn;
}

db::Query::Predicate GoodsCatalog::gridFilter() const
{
    if (!hasGridFilter()) return {};
    const QString key = m_filterKey;
    const QString cls = m_filterClass;
    // The columns are looked up once per opened list, not once per row: the filter runs over
    // every row on each keystroke.
    struct Columns {
        const db::Query* query = nullptr;
        int count = -1;
        int classCol = -1;
        QList<int> keyCols;
        QStringMatcher matcher;
    };
    auto cache = std::make_shared<Columns>();
    cache->matcher = QStringMatcher(key, Qt::CaseInsensitive);
    return [key, cls, cache](const db::Query& q, int raw) {
        const bool same = cache->query == &q && cache->count == q.fieldCount() &&
                          (cache->classCol < 0 || q.fieldName(cache->classCol) == u"gc_sn");
        if (!same) {
            cache->query = &q;
            cache->count = q.fieldCount();
            cache->classCol = q.fieldIndex(QStringLiteral("gc_sn"));
            cache->keyCols.clear();
            for (const QString& c : searchColumns()) cache->keyCols << q.fieldIndex(c);
        }
        if (!cls.isEmpty()) {
            if (cache->classCol < 0 || !q.rawValue(raw, cache->classCol).toString().startsWith(cls)) return false;
        }
        return key.isEmpty() || rowContains(q, raw, cache->keyCols, cache->matcher);
    };
}

double GoodsCatalog::footerStockSum() const
{
    db::Params p;
    QString sql = QStringLiteral("select coalesce(sum(g_kc),0) from jxc_goods where g_jy=0");
    if (!m_filterKey.isEmpty()) sql += searchCondition({}, m_filterKey, p);
    if (!m_classSn.isEmpty()) {
        sql += QStringLiteral(" and gc_sn like ? escape '\\'");
        p << likePrefix(m_classSn);
    }
    return getSqlValue(sql, p).toDouble();
}

bool GoodsCatalog::sortBy(const QString& field, bool descending)
{
    if (!sortableFields().contains(field)) return false;
    QString expr;
    if (field == QLatin1String("fzkc")) expr = kSecondUnitStock;
    else if (field == QLatin1String("gc_name")) expr = QStringLiteral("b.gc_name");
    else expr = QStringLiteral("a.") + field;
    const int at = m_list.sql.lastIndexOf(QStringLiteral(" order by "));
    if (at >= 0) m_list.sql.truncate(at);
    // The code last keeps equal values in a fixed order.
    m_list.sql += QStringLiteral(" order by ") + expr + (descending ? QStringLiteral(" desc") : QString()) +
                  QStringLiteral(",a.g_sn");
    return true;
}

qint64 GoodsCatalog::takePaste()
{
    const qint64 id = m_copyId;
    m_copyId = 0;
    return id;
}

std::optional<QString> goodsFirstDocument(const QString& goodsSn, LedgerBusiness ledger)
{
    static const char* const lineTables[] = {"jxc_jhsp", "jxc_lsxssp", "jxc_thsp", "jxc_xsthsp",
                                             "jxc_scrksp", "jxc_bmlysp", "jxc_kcpdsp"};
    bool found = false;
    for (const char* t : lineTables) {
        const QString n = db::scalarText(
            currentDb(), QStringLiteral("select gl_djh from %1 where g_sn=? order by id limit 1").arg(QLatin1String(t)),
            {goodsSn}, &found);
        if (found) return n;
    }
    const QString n = db::scalarText(
        currentDb(),
        ledger == LedgerBusiness::RowsWithNumber
            ? QStringLiteral("select gl_djh from jxc_goodslist where gl_djh<>'' and g_sn=? order by id limit 1")
            : QStringLiteral("select gl_djh from jxc_goodslist where gl_flag<>'qc' and g_sn=? order by id limit 1"),
        {goodsSn}, &found);
    if (found) return n;
    return std::nullopt;
}

int deleteGoodsRows(const QString& goodsSn)
{
    execSql(QStringLiteral("delete from jxc_plxx where g_sn=? or pl_gsn=?"), {goodsSn, goodsSn});
    for (const char* t : {"jxc_goodslist", "jxc_rklist", "jxc_cklist", "jxc_goodsdw", "jxc_goodstm", "jxc_khbj",
                          "jxc_tm"}) {
        execSql(QStringLiteral("delete from %1 where g_sn=?").arg(QLatin1String(t)), {goodsSn});
    }
    return execSql(QStringLiteral("delete from jxc_goods where g_sn=?"), {goodsSn});
}

cmd::Outcome deleteGoods(const QString& goodsSn, const cmd::Answers& answers)
{
    if (goodsSn == kBuiltinGoodsSn) return cmd::Outcome::refused(kBuiltinNoDelete);
    const auto usedIn = [&goodsSn] { return goodsFirstDocument(goodsSn, LedgerBusiness::RowsWithNumber); };
    if (const auto n = usedIn()) return cmd::Outcome::refused(goodsInUseText(*n));
    if (auto q = answers.ask(kGoodsDeleteQuestion)) return *q;

    db::Transaction tx(currentDb());
    if (const auto n = usedIn()) return cmd::Outcome::refused(goodsInUseText(*n));
    const int gone = deleteGoodsRows(goodsSn);
    tx.commit();

    if (const QString pic = goodsPicturePath(goodsSn); !pic.isEmpty() && QFile::exists(pic)) QFile::remove(pic);
    return gone > 0 ? cmd::Outcome::done() : cmd::Outcome::nothing();
}

cmd::Outcome setGoodsDisabled(qint64 id, bool disabled)
{
    db::Transaction tx(currentDb());
    if (disabled) execSql(QStringLiteral("update jxc_goods set g_jy=1 where id=?"), {id});
    else execSql(QStringLiteral("update jxc_goods set g_jy=0 where g_sn<>? and id=?"), {kBuiltinGoodsSn, id});
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome toggleGoodsDisabled(const QList<qint64>& ids, const cmd::Answers& answers)
{
    if (ids.isEmpty()) return cmd::Outcome::nothing();
    if (auto q = answers.ask(kBatchDisableQuestion)) return *q;
    db::Transaction tx(currentDb());
    for (qint64 id : ids) {
        // Read inside: a row another workstation toggled meanwhile flips from what it is now.
        db::Query q(&currentDb(), {});
        q.open(QStringLiteral("select g_jy from jxc_goods where id=?"), {id});
        if (q.isEmpty()) continue;
        if (q.field(QStringLiteral("g_jy")).asBool()) execSql(QStringLiteral("update jxc_goods set g_jy=0 where g_sn<>? and id=?"), {kBuiltinGoodsSn, id});
        else execSql(QStringLiteral("update jxc_goods set g_jy=1 where id=?"), {id});
    }
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome setGoodsFixedCost(const QList<qint64>& ids, bool on, const cmd::Answers& answers)
{
    if (ids.isEmpty()) return cmd::Outcome::nothing();
    if (auto q = answers.ask(on ? kFixedCostOnQuestion : kFixedCostOffQuestion)) return *q;
    db::Transaction tx(currentDb());
    int n = 0;
    for (qint64 id : ids)
        n += execSql(QStringLiteral("update jxc_goods set g_gdcbj=? where id=?"), {on ? 1 : 0, id});
    tx.commit();
    return cmd::Outcome::done((on ? QStringLiteral("成功设置：") : QStringLiteral("成功取消：")) + QString::number(n) +
                              QStringLiteral("  个商品预设进价作为销售成本价。"));
}

}  // namespace jxc::masterdata
