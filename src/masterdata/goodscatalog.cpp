#include "masterdata/goodscatalog.h"

#include "platform/db/statement.h"

#include "core/dbo.h"
#include "core/numbering.h"
#include "core/schemacatalog.h"
#include "posting/doctypes.h"
#include "posting/rounding.h"
#include "posting/stockledger.h"
#include "core/settings.h"
#include "masterdata/goodspicture.h"
#include "platform/db/likepattern.h"
#include "platform/format/numtext.h"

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
        params << db::likeContains(key);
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

// What the in-place search looks into, one upper-cased text a row (the key is upper-cased too, so
// each row is matched as it stands): the search columns joined by a line break, which a search box
// cannot hold, so a key never matches across two columns.
const QString kFindText = QStringLiteral(
    "upper(coalesce(a.g_sn,'')||'\n'||coalesce(a.g_name,'')||'\n'||coalesce(a.g_jm,'')||'\n'||coalesce(a.g_sptm,'')||"
    "'\n'||coalesce(a.gg_name,'')||'\n'||coalesce(a.color_name,''))");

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
    b.sql = QStringLiteral(" from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn");
    if (!m_showDisabled) {
        b.sql += QStringLiteral(" and a.g_jy=0 and a.g_sn<>?");
        b.params << kBuiltinGoodsSn;
    }
    const QString key = m_key.trimmed().toUpper();
    m_listSearched = withKey && !key.isEmpty();
    if (m_listSearched) b.sql += searchCondition(QStringLiteral("a."), key, b.params);
    if (!classSn.isEmpty()) {
        b.sql += QStringLiteral(" and a.gc_sn like ? escape '\\'");
        b.params << db::likePrefix(classSn);
    }
    m_where = b;
    m_order = QStringLiteral(" order by a.g_sn");
    composeList();
}

void GoodsCatalog::composeList()
{
    m_list.sql = QStringLiteral("select ") + rowColumns() + m_where.sql + m_order;
    m_list.params = m_where.params;
}

QString GoodsCatalog::rowColumns()
{
    return kListColumns + QStringLiteral(",b.gc_name,round(") + kSecondUnitStock +
           QStringLiteral("+0.000000001,%1) as fzkc,").arg(qtyDecimals) + kFindText + QStringLiteral(" as g_find");
}

db::Query::OnDemand GoodsCatalog::listOnDemand() const
{
    db::Query::OnDemand d;
    d.keySql = QStringLiteral("select a.id,a.g_sn,a.gc_sn,a.g_kc,a.g_jy,") + kFindText + QStringLiteral(" as g_find") + m_where.sql +
               m_order;
    d.keyParams = m_where.params;
    d.rowSql = QStringLiteral("select ") + rowColumns() +
               QStringLiteral(" from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and a.id in (%1)");
    return d;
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

namespace {

// The columns the in-place filter reads, looked up once per opened list, not once per row: the
// filter runs over every row on each keystroke.
struct FilterColumns {
    const db::Query* query = nullptr;
    int count = -1;
    int classCol = -1;
    bool findText = false;  // the upper-cased "g_find" of a list read on demand
    QList<int> keyCols;

    void lookUp(const db::Query& q)
    {
        if (query == &q && count == q.fieldCount() && (classCol < 0 || q.fieldName(classCol) == u"gc_sn")) return;
        query = &q;
        count = q.fieldCount();
        classCol = q.fieldIndex(QStringLiteral("gc_sn"));
        keyCols.clear();
        const int find = q.fieldIndex(QStringLiteral("g_find"));
        findText = find >= 0;
        if (findText) keyCols << find;
        else for (const QString& c : searchColumns()) keyCols << q.fieldIndex(c);
    }
};

// Whether a row holds the (upper-cased) key and lies in the class: what the in-place filter shows.
class RowMatch {
public:
    RowMatch(const QString& key, const QString& cls)
        : key_(key), cls_(cls), exact_(key, Qt::CaseSensitive), folded_(key, Qt::CaseInsensitive)
    {
    }
    bool operator()(const db::Query& q, int raw, const FilterColumns& cols) const
    {
        // A line break joins the columns of the search text: no key holds one.
        if (key_.contains(QLatin1Char('\n'))) return false;
        if (!cls_.isEmpty()) {
            if (cols.classCol < 0 || !q.rawValue(raw, cols.classCol).toString().startsWith(cls_)) return false;
        }
        if (key_.isEmpty()) return true;
        return rowContains(q, raw, cols.keyCols, cols.findText ? exact_ : folded_);
    }

private:
    QString key_;
    QString cls_;
    QStringMatcher exact_;
    QStringMatcher folded_;
};

}  // namespace

db::Query::Predicate GoodsCatalog::gridFilter() const
{
    if (!hasGridFilter()) return {};
    auto cols = std::make_shared<FilterColumns>();
    auto match = std::make_shared<RowMatch>(m_filterKey, m_filterClass);
    return [cols, match](const db::Query& q, int raw) {
        cols->lookUp(q);
        return (*match)(q, raw, *cols);
    };
}

double GoodsCatalog::footerStockSum(const db::Query& list) const
{
    // On Enter the list holds the search's rows, not the class's, and a list queried with a search
    // (disabled goods shown while a key stands) not every row a class click may show: there the
    // sum is the database's.
    if (m_enter || m_listSearched || !list.isOpen() || !list.isOnDemand()) return footerStockSum();
    const int kc = list.fieldIndex(QStringLiteral("g_kc"));
    const int jy = list.fieldIndex(QStringLiteral("g_jy"));
    if (kc < 0 || jy < 0) return footerStockSum();
    // As typed, the list holds every goods item the search can show (the built-in item aside unless
    // disabled goods are shown) in memory: the footer is summed over it, no statement per key.
    FilterColumns cols;
    cols.lookUp(list);
    const RowMatch match(m_filterKey, m_classSn);
    double sum = 0;
    const int n = list.rawRowCount();
    for (int r = 0; r < n; ++r) {
        if (list.rawValue(r, jy).toDouble() == 0 && match(list, r, cols)) sum += list.rawValue(r, kc).toDouble();
    }
    if (!m_showDisabled) {
        db::Params p{kBuiltinGoodsSn};
        QString sql = QStringLiteral("select coalesce(sum(g_kc),0) from jxc_goods where g_sn=? and g_jy=0");
        if (!m_filterKey.isEmpty()) sql += searchCondition({}, m_filterKey, p);
        if (!m_classSn.isEmpty()) {
            sql += QStringLiteral(" and gc_sn like ? escape '\\'");
            p << db::likePrefix(m_classSn);
        }
        sum += getSqlValue(sql, p).toDouble();
    }
    return fmt::round8(sum);
}

double GoodsCatalog::footerStockSum() const
{
    db::Params p;
    QString sql = QStringLiteral("select coalesce(sum(g_kc),0) from jxc_goods where g_jy=0");
    if (!m_filterKey.isEmpty()) sql += searchCondition({}, m_filterKey, p);
    if (!m_classSn.isEmpty()) {
        sql += QStringLiteral(" and gc_sn like ? escape '\\'");
        p << db::likePrefix(m_classSn);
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
    // The code last keeps equal values in a fixed order.
    m_order = QStringLiteral(" order by ") + expr + (descending ? QStringLiteral(" desc") : QString()) +
              QStringLiteral(",a.g_sn");
    composeList();
    return true;
}

qint64 GoodsCatalog::takePaste()
{
    const qint64 id = m_copyId;
    m_copyId = 0;
    return id;
}

QString goodsHoldText(const GoodsHold& hold)
{
    const QString who = hold.operators.isEmpty() ? QStringLiteral("其他操作员")
                                                 : QStringLiteral("操作员 ") + hold.operators.join(QStringLiteral("、")) +
                                                       QLatin1Char(' ');
    switch (hold.kind) {
    case GoodsHold::Kind::Document: return goodsInUseText(hold.number);
    case GoodsHold::Kind::Draft:
        return QStringLiteral("该商品在%1正在录入、还没有保存的单据 %2 中，不能删除！").arg(who, hold.number);
    case GoodsHold::Kind::Carried: return QStringLiteral("该商品有数据结算结转的库存记录，不能删除！");
    case GoodsHold::Kind::Picked:
        return QStringLiteral("该商品已被%1选中，还没有确定到单据中，不能删除！请先在选择商品的窗口中确定或删除该商品。")
            .arg(who);
    }
    return goodsInUseText(hold.number);
}

// The lines of one document table: the first naming the goods, its operator and whether its
// document is saved (a header under its number) or still a draft.
struct GoodsRemoval::LineLook {
    std::unique_ptr<db::Statement> first;
};

namespace {

// The tables whose rows a delete takes with the goods: every goods-code column of the catalogue
// but the goods row itself, the document lines and the picked rows, which hold the goods instead.
bool removedWithGoods(const ColumnRef& c, const QSet<QString>& lineTables)
{
    return c.table != u"jxc_goods" && c.table != u"jxc_tempspxf" && !lineTables.contains(c.table);
}

QSet<QString> documentLineTables()
{
    QSet<QString> out;
    for (const posting::DocTypeInfo& k : posting::docTypes()) out.insert(QString::fromLatin1(k.lines));
    return out;
}

}  // namespace

GoodsRemoval::GoodsRemoval(LedgerBusiness ledger)
{
    db::Connection& c = currentDb();
    QSet<QString> seen;
    for (const posting::DocTypeInfo& k : posting::docTypes()) {
        const QString lines = QString::fromLatin1(k.lines);
        if (seen.contains(lines)) continue;
        seen.insert(lines);
        lines_.push_back({std::make_unique<db::Statement>(
            c, QStringLiteral("select a.gl_djh,a.%1,(select count(*) from %2 h where h.gl_djh=a.gl_djh) from %3 a "
                              "where a.g_sn=? order by a.id limit 1")
                   .arg(QString::fromLatin1(k.l.owner), QString::fromLatin1(k.header), lines))});
    }
    ledger_ = std::make_unique<db::Statement>(
        c, ledger == LedgerBusiness::RowsWithNumber
               ? QStringLiteral("select gl_djh from jxc_goodslist where gl_djh<>'' and g_sn=? order by id limit 1")
               : QStringLiteral("select gl_djh from jxc_goodslist where gl_flag<>'qc' and g_sn=? order by id limit 1"));
    // A carried row stands for the documents the settlement deleted; one that carried nothing (the
    // goods item at 0, valued at 0) stands for none.
    carried_ = std::make_unique<db::Statement>(
        c, QStringLiteral("select id from jxc_goodslist where gl_flag='qc' and gl_note=? and g_sn=? and "
                          "(round(coalesce(gl_sl,0),8)<>0 or round(coalesce(gl_zje,0),8)<>0 or "
                          "round(coalesce(gl_kc,0),8)<>0 or round(coalesce(gl_kczje,0),8)<>0) limit 1"));
    picked_ = std::make_unique<db::Statement>(
        c, QStringLiteral("select distinct a_name from jxc_tempspxf where g_sn=? order by a_name"));
    const QSet<QString> lineTables = documentLineTables();
    for (const ColumnRef& col : goodsCodeColumns()) {
        if (!removedWithGoods(col, lineTables)) continue;
        deletes_.push_back(
            std::make_unique<db::Statement>(c, QStringLiteral("delete from %1 where %2=?").arg(col.table, col.column)));
    }
    goods_ = std::make_unique<db::Statement>(c, QStringLiteral("delete from jxc_goods where g_sn=?"));
}

GoodsRemoval::~GoodsRemoval() = default;

std::optional<GoodsHold> GoodsRemoval::hold(const QString& goodsSn)
{
    for (LineLook& look : lines_) {
        db::Statement& st = *look.first;
        st.bind(1, goodsSn);
        if (!st.next()) {
            st.reset();
            continue;
        }
        GoodsHold h;
        h.number = st.text(0);
        const QString owner = st.text(1);
        const bool saved = st.integer(2) > 0;
        st.reset();
        h.kind = saved ? GoodsHold::Kind::Document : GoodsHold::Kind::Draft;
        if (!saved && !owner.isEmpty()) h.operators << owner;
        return h;
    }
    ledger_->bind(1, goodsSn);
    if (ledger_->next()) {
        GoodsHold h{GoodsHold::Kind::Document, ledger_->text(0), {}};
        ledger_->reset();
        return h;
    }
    ledger_->reset();
    carried_->bind(1, kSettlementCarriedText).bind(2, goodsSn);
    const bool carried = carried_->next();
    carried_->reset();
    if (carried) return GoodsHold{GoodsHold::Kind::Carried, {}, {}};
    picked_->bind(1, goodsSn);
    QStringList pickers;
    while (picked_->next()) pickers << picked_->text(0);
    picked_->reset();
    if (!pickers.isEmpty()) return GoodsHold{GoodsHold::Kind::Picked, {}, pickers};
    return std::nullopt;
}

int GoodsRemoval::remove(const QString& goodsSn)
{
    for (auto& d : deletes_) d->bind(1, goodsSn).run();
    goods_->bind(1, goodsSn).run();
    return goods_->changes();
}

std::optional<GoodsHold> goodsHold(const QString& goodsSn, LedgerBusiness ledger)
{
    return GoodsRemoval(ledger).hold(goodsSn);
}

int deleteGoodsRows(const QString& goodsSn)
{
    return GoodsRemoval(LedgerBusiness::RowsWithNumber).remove(goodsSn);
}

cmd::Outcome deleteGoods(const QString& goodsSn, const cmd::Answers& answers)
{
    if (goodsSn == kBuiltinGoodsSn) return cmd::Outcome::refused(kBuiltinNoDelete);
    const auto held = [&goodsSn] { return goodsHold(goodsSn, LedgerBusiness::RowsWithNumber); };
    if (const auto h = held()) return cmd::Outcome::refused(goodsHoldText(*h));
    if (auto q = answers.ask(kGoodsDeleteQuestion)) return *q;

    db::Transaction tx(currentDb());
    if (const auto h = held()) return cmd::Outcome::refused(goodsHoldText(*h));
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
