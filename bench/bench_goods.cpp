// Goods on two generated data sets, each routine next to its floor (plain SQLite doing the same
// rows with prepared statements).
//
// On the ledger set (10,000 goods, 1,000,000 ledger rows):
//  - adding a goods item: the whole save with its opening row, 3 extra units and 3 extra
//    barcodes adopted from the operator's drafts, timed with its commit. Each iteration writes
//    fresh drafts (untimed) and afterwards deletes the item (untimed);
//  - a code change with its cascade into the ledger, the document lines and the side tables; the
//    next iteration changes it back, so the set stays as generated.
// On the catalogue set (50,000 goods in 300 classes of three levels), the list read as the window
// reads it (every row's id, code, class and search text, and the rows of the first screenful) and
// the floors reading the same rows plainly:
//  - the catalogue opened on the root (list, class tree, footer sum), also as the first opening
//    of a run (memory the process never held before);
//  - one keystroke of the in-place search (the filter over the loaded list plus the footer sum);
//  - an Enter search that re-queries the list;
//  - a class click, re-queried and in place;
//  - a header sort (the list re-queried in the column's order).
// On a copy of the catalogue set (the moves and deletes change it; the generated set stays as it is):
//  - a class move: a top class with its 49 subclasses and about 8,300 goods put under another top
//    class, the next iteration back under the root (both recode the whole subtree and its goods);
//  - the batch delete of 1,000 new goods (each with its opening row, inserted untimed before);
//  - 1,000 barcode labels (100 queued goods x 10) built and prepared on the label template, and
//    exported to PDF;
//  - the price tags of 5,000 selected goods prepared on the price-tag template.

#include "benchdata.h"

#include "core/datamodule.h"
#include "core/loginstate.h"
#include "core/sysupdate.h"
#include "masterdata/addgoods.h"
#include "masterdata/goodsbatch.h"
#include "masterdata/goodsclassmove.h"
#include "masterdata/goodslabels.h"
#include "masterdata/goodscatalog.h"
#include "masterdata/goodsmodify.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

using namespace jxc;

namespace {

using Clock = std::chrono::steady_clock;

db::Connection& conn() { return F_DataModule->ADOConn; }

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// The benchmarks of one data set run together; the connection is moved to the set a benchmark
// needs when it starts.
enum class DataSet { None, Ledger, Catalogue, CatalogueCopy };
DataSet g_open = DataSet::None;
QTemporaryDir* g_scratch = nullptr;

// The catalogue set copied into a scratch folder, for the commands that change it.
QString catalogueCopy()
{
    const QString copy = g_scratch->filePath(QStringLiteral("catalogue-copy.mdb"));
    if (!QFile::exists(copy)) {
        const QString source = bench::openCatalogueSet(conn());
        conn().close();
        if (!QFile::copy(source, copy)) throw std::runtime_error("cannot copy the catalogue set");
    }
    conn().open(copy);
    return copy;
}

void use(DataSet set)
{
    if (g_open == set) return;
    if (conn().isOpen()) conn().close();
    const QString path = set == DataSet::Ledger      ? bench::openDataSet(conn())
                         : set == DataSet::Catalogue ? bench::openCatalogueSet(conn())
                                                     : catalogueCopy();
    // A set generated before the indexes it needs gets them as a login would give them.
    createMissingIndexes(conn());
    std::fprintf(stderr, "data set: %s\n", qPrintable(path));
    g_open = set;
}

int g_serial = 0;

void writeDrafts(int k)
{
    db::Transaction tx(conn());
    for (int i = 0; i < 3; ++i) {
        conn().exec(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,"
                                   "g_sj4,g_sj5,g_lsj,g_scjj,g_cbj,g_pjjj,a_name) values "
                                   "('-1',?,?,?,1,2,2,2,2,2,2,2,1,1,1,'admin')"),
                    {QStringLiteral("单位%1").arg(i), QStringLiteral("U%1-%2").arg(k).arg(i), 6.0 * (i + 1)});
        conn().exec(QStringLiteral("insert into jxc_goodstmp (g_sn,g_sptm,g_tmbz,a_name) values ('-1',?,'','admin')"),
                    {QStringLiteral("T%1-%2").arg(k).arg(i)});
    }
    tx.commit();
}

void removeGoods(const QString& code)
{
    db::Transaction tx(conn());
    for (const char* table : {"jxc_goods", "jxc_goodslist", "jxc_goodsdw", "jxc_goodstm"})
        conn().exec(QStringLiteral("delete from %1 where g_sn=?").arg(QLatin1String(table)), {code});
    tx.commit();
}

void addGoodsBench(benchmark::State& state)
{
    use(DataSet::Ledger);
    for (auto _ : state) {
        const int k = ++g_serial;
        writeDrafts(k);
        masterdata::GoodsDraft d;
        d.className = QStringLiteral("默认类别");
        d.classSn = QStringLiteral("1000");
        d.classCid = QStringLiteral("2");
        d.code = QStringLiteral("NEWG%1").arg(k, 7, 10, QLatin1Char('0'));
        d.name = QStringLiteral("基准商品%1").arg(k);
        d.unit = QStringLiteral("台");
        d.barcode = QStringLiteral("M%1").arg(k);
        d.purchasePrice = 2;
        d.average = 2.5;
        d.openingStock = 10;
        d.costTotal = 25;
        d.alertSameName = true;
        const auto t0 = Clock::now();
        const cmd::Outcome o = cmd::run([&d](const cmd::Answers& a) { return masterdata::addGoods(d, a); },
                                        [](const QString&) { return true; }, {});
        state.SetIterationTime(seconds(t0));
        if (!o.isDone()) throw std::runtime_error("goods not saved: " + o.message.toStdString());
        removeGoods(o.message);
    }
}

// The floor: the goods row, the opening row, 3 units and 3 barcodes written plainly.
void floorRows(benchmark::State& state)
{
    use(DataSet::Ledger);
    auto prep = [](const char* sql) {
        return std::make_unique<db::Statement>(conn(), QString::fromUtf8(sql), db::Statement::Quiet);
    };
    auto goods = prep("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_jj,g_pjjj,g_kc) values (?,'floor','F','台',2,2.5,10)");
    auto list = prep("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_kc,gl_pjjj) "
                     "values ('qc','','2019-01-01',?,2,10,10,2.5)");
    auto unit = prep("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values (?,'箱',?,6)");
    auto code = prep("insert into jxc_goodstm (g_sn,g_sptm) values (?,?)");
    int k = 0;
    for (auto _ : state) {
        const QByteArray g = "FLOOR" + QByteArray::number(++k);
        const auto t0 = Clock::now();
        conn().exec(QStringLiteral("begin immediate"));
        goods->bind(1, g).runAgain();
        list->bind(1, g).runAgain();
        for (int i = 0; i < 3; ++i) {
            unit->bind(1, g).bind(2, g + "U" + QByteArray::number(i)).runAgain();
            code->bind(1, g).bind(2, g + "T" + QByteArray::number(i)).runAgain();
        }
        conn().exec(QStringLiteral("commit"));
        state.SetIterationTime(seconds(t0));
    }
    conn().exec(QStringLiteral("delete from jxc_goods where g_sn like 'FLOOR%'; delete from jxc_goodslist where g_sn like "
                               "'FLOOR%'; delete from jxc_goodsdw where g_sn like 'FLOOR%'; delete from jxc_goodstm "
                               "where g_sn like 'FLOOR%'"));
}

// ---- code change ---------------------------------------------------------------------------------

// The modify window's fields as it reads them from the goods row.
masterdata::GoodsChange changeOf(const QString& code)
{
    db::Query q(&conn(), {});
    q.open(QStringLiteral("select a.*,b.gc_name from jxc_goods a left join jxc_goodsclass b on a.gc_sn=b.gc_sn "
                          "where a.g_sn=?"),
           {code});
    if (q.isEmpty()) throw std::runtime_error("no goods " + code.toStdString());
    auto f = [&q](const char* name) { return q.field(QString::fromLatin1(name)); };
    masterdata::GoodsChange c;
    c.id = f("id").asLargeInt();
    c.previousCode = code;
    c.averageAtOpening = f("g_pjjj").asFloat();
    c.stockBoxEnabled = false;  // the item has posted documents
    masterdata::GoodsDraft& d = c.draft;
    d.className = f("gc_name").asString().isEmpty() ? QStringLiteral("默认类别") : f("gc_name").asString();
    d.classSn = f("gc_sn").asString();
    d.classCid = f("gc_cid").asString();
    d.code = code;
    d.name = f("g_name").asString();
    d.spec = f("gg_name").asString();
    d.unit = f("dw_name").asString();
    d.color = f("color_name").asString();
    d.shelf = f("hj_name").asString();
    d.barcode = f("g_sptm").asString();
    d.purchasePrice = f("g_jj").asFloat();
    d.salePrice = f("g_sj").asFloat();
    d.average = c.averageAtOpening;
    d.openingStock = f("g_kc").asFloat();
    return c;
}

// Goods item k of the ledger set and its changed code.
QString itemCode(int k) { return bench::goodsCode(1000 + (k % 5000)); }
QString changedCode(int k) { return QStringLiteral("R%1").arg(1000 + (k % 5000), 7, 10, QLatin1Char('0')); }

void codeChangeBench(benchmark::State& state)
{
    use(DataSet::Ledger);
    auto yes = [](const QString&) { return true; };
    int k = 0;
    for (auto _ : state) {
        ++k;
        masterdata::GoodsChange there = changeOf(itemCode(k));
        there.draft.code = changedCode(k);
        masterdata::GoodsChange back = there;
        const auto t0 = Clock::now();
        const cmd::Outcome o = cmd::run([&there](const cmd::Answers& a) { return masterdata::modifyGoods(there, a); }, yes, {});
        state.SetIterationTime(seconds(t0));
        if (!o.isDone()) throw std::runtime_error("code not changed: " + o.message.toStdString());
        back.previousCode = changedCode(k);
        back.draft.code = itemCode(k);
        cmd::run([&back](const cmd::Answers& a) { return masterdata::modifyGoods(back, a); }, yes, {});
    }
}

// The floor: the goods row and every table that names goods by code, renamed plainly.
void floorCodeChange(benchmark::State& state)
{
    use(DataSet::Ledger);
    const QStringList renames{
        QStringLiteral("update jxc_goods set g_sn=?1 where g_sn=?2"),
        QStringLiteral("update jxc_goodslist set g_sn=?1 where g_sn=?2"),
        QStringLiteral("update jxc_jhsp set g_sn=?1 where g_sn=?2"),
        QStringLiteral("update jxc_thsp set g_sn=?1 where g_sn=?2"),
        QStringLiteral("update jxc_lsxssp set g_sn=?1 where g_sn=?2"),
        QStringLiteral("update jxc_xsthsp set g_sn=?1 where g_sn=?2"),
        QStringLiteral("update jxc_plxx set g_sn=?1 where g_sn=?2"),
        QStringLiteral("update jxc_plxx set pl_gsn=?1 where pl_gsn=?2"),
        QStringLiteral("update jxc_scrksp set g_sn=?1 where g_sn=?2"),
        QStringLiteral("update jxc_bmlysp set g_sn=?1 where g_sn=?2"),
        QStringLiteral("update jxc_kcpdsp set g_sn=?1 where g_sn=?2"),
        QStringLiteral("update jxc_khbj set g_sn=?1 where g_sn=?2"),
        QStringLiteral("update jxc_goodsdw set g_sn=?1 where g_sn=?2"),
        QStringLiteral("update jxc_goodstm set g_sn=?1 where g_sn=?2"),
        QStringLiteral("update jxc_rklist set g_sn=?1 where g_sn=?2"),
        QStringLiteral("update jxc_cklist set g_sn=?1 where g_sn=?2"),
        QStringLiteral("update jxc_tm set g_sn=?1 where g_sn=?2"),
    };
    std::vector<std::unique_ptr<db::Statement>> st;
    for (const QString& sql : renames) st.push_back(std::make_unique<db::Statement>(conn(), sql, db::Statement::Quiet));
    auto rename = [&st](const QString& from, const QString& to) {
        conn().exec(QStringLiteral("begin immediate"));
        for (auto& s : st) s->bind(1, to).bind(2, from).runAgain();
        conn().exec(QStringLiteral("commit"));
    };
    int k = 0;
    for (auto _ : state) {
        ++k;
        const auto t0 = Clock::now();
        rename(itemCode(k), changedCode(k));
        state.SetIterationTime(seconds(t0));
        rename(changedCode(k), itemCode(k));
    }
}

// ---- catalogue -----------------------------------------------------------------------------------

// Keys an operator types: a word, pinyin initials, a barcode's start, a colour, a code's start.
const QStringList& searchKeys()
{
    static const QStringList keys{QStringLiteral("螺丝"), QStringLiteral("BXG"), QStringLiteral("6910"),
                                  QStringLiteral("红色"), QStringLiteral("0130"), QStringLiteral("签字笔1"),
                                  QStringLiteral("JHSB"), QStringLiteral("500ml")};
    return keys;
}

// The classes an operator clicks: a top class, a second-level one, a leaf.
const QStringList& clickedClasses()
{
    static const QStringList codes{bench::catalogueClassCode(2), bench::catalogueClassCode(3, 4),
                                   bench::catalogueClassCode(1, 2, 3)};
    return codes;
}

// Rows a screen shows at once.
constexpr int kScreenRows = 40;

// The list opened as the window opens it, and the first screenful read as the grid paints it.
void openList(db::Query& goods, const masterdata::GoodsCatalog& cat)
{
    cat.openList(goods);
    const int rows = std::min(kScreenRows, goods.recordCount());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < goods.fieldCount(); ++c) benchmark::DoNotOptimize(goods.value(r, c));
    }
}

// The window keeps its list in the data module's Q_Goods: after the first opening of a run, an
// opening reuses the memory the list had. `first` measures a list that never held rows.
void catalogueOpen(benchmark::State& state, bool first)
{
    use(DataSet::Catalogue);
    db::Query kept(&conn(), {});
    if (!first) {
        // The run's first opening, untimed: it is measured on its own.
        masterdata::GoodsCatalog cat(false);
        cat.activate();
        openList(kept, cat);
    }
    for (auto _ : state) {
        db::Query fresh(&conn(), {});
        db::Query& goods = first ? fresh : kept;
        goods.close();
        const auto t0 = Clock::now();
        masterdata::GoodsCatalog cat(false);
        db::Query classes(&conn(), {});
        classes.open(QStringLiteral("select * from jxc_goodsclass order by gc_key"));
        cat.activate();
        openList(goods, cat);
        benchmark::DoNotOptimize(cat.footerStockSum(goods));
        state.SetIterationTime(seconds(t0));
        if (goods.recordCount() < 49000) throw std::runtime_error("catalogue list too short");
    }
}

// Plain rows of a statement, every column read.
double readAll(db::Statement& st)
{
    double n = 0;
    while (st.next()) {
        for (int c = 0; c < st.columnCount(); ++c) benchmark::DoNotOptimize(st.value(c));
        ++n;
    }
    st.reset();
    return n;
}

// The floor of a list opening: the catalogue's key statement and one screenful of rows, run plainly.
double readPlain(const masterdata::GoodsCatalog& cat)
{
    const db::Query::OnDemand d = cat.listOnDemand();
    db::Statement keys(conn(), d.keySql, db::Statement::Quiet);
    keys.bindAll(d.keyParams);
    QList<qint64> screen;
    double n = 0;
    while (keys.next()) {
        for (int c = 0; c < keys.columnCount(); ++c) benchmark::DoNotOptimize(keys.value(c));
        if (screen.size() < kScreenRows) screen << keys.integer(0);
        ++n;
    }
    QStringList marks;
    for (int i = 0; i < kScreenRows; ++i) marks << QStringLiteral("?");
    db::Statement rows(conn(), d.rowSql.arg(marks.join(QLatin1Char(','))), db::Statement::Quiet);
    for (int i = 0; i < kScreenRows; ++i) rows.bindValue(i + 1, i < screen.size() ? QVariant(screen[i]) : QVariant());
    readAll(rows);
    return n;
}

void floorCatalogueOpen(benchmark::State& state)
{
    use(DataSet::Catalogue);
    masterdata::GoodsCatalog cat(false);
    cat.activate();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        db::Statement classes(conn(), QStringLiteral("select * from jxc_goodsclass order by gc_key"), db::Statement::Quiet);
        readAll(classes);
        db::Statement sum(conn(), QStringLiteral("select sum(g_kc) from jxc_goods where g_jy=0"), db::Statement::Quiet);
        sum.next();
        benchmark::DoNotOptimize(sum.real(0));
        readPlain(cat);
        state.SetIterationTime(seconds(t0));
    }
}

void catalogueKeystroke(benchmark::State& state)
{
    use(DataSet::Catalogue);
    masterdata::GoodsCatalog cat(false);
    cat.activate();
    db::Query goods(&conn(), {});
    openList(goods, cat);
    int k = 0;
    for (auto _ : state) {
        const QString key = searchKeys()[k++ % searchKeys().size()];
        const auto t0 = Clock::now();
        cat.setSearchText(key);
        cat.search();
        goods.setFilter(cat.gridFilter());
        benchmark::DoNotOptimize(cat.footerStockSum(goods));
        state.SetIterationTime(seconds(t0));
        benchmark::DoNotOptimize(goods.recordCount());
    }
}

// The floor of a keystroke: the same six columns and the stock held in memory, scanned and summed.
void floorKeystroke(benchmark::State& state)
{
    use(DataSet::Catalogue);
    struct Row {
        std::array<QString, 6> texts;
        double stock;
    };
    std::vector<Row> rows;
    db::Statement all(conn(), QStringLiteral("select g_sn,g_name,g_jm,g_sptm,gg_name,color_name,g_kc from jxc_goods "
                                             "where g_jy=0 and g_sn<>'00000000'"),
                      db::Statement::Quiet);
    while (all.next())
        rows.push_back({{all.text(0), all.text(1), all.text(2), all.text(3), all.text(4), all.text(5)}, all.real(6)});
    int k = 0;
    for (auto _ : state) {
        const QString key = searchKeys()[k++ % searchKeys().size()];
        const auto t0 = Clock::now();
        int shown = 0;
        double sum = 0;
        for (const Row& r : rows) {
            for (const QString& v : r.texts) {
                if (v.contains(key, Qt::CaseInsensitive)) {
                    ++shown;
                    sum += r.stock;
                    break;
                }
            }
        }
        state.SetIterationTime(seconds(t0));
        benchmark::DoNotOptimize(shown);
        benchmark::DoNotOptimize(sum);
    }
}

void catalogueEnterSearch(benchmark::State& state)
{
    use(DataSet::Catalogue);
    masterdata::GoodsCatalog cat(true);
    cat.activate();
    db::Query goods(&conn(), {});
    int k = 0;
    for (auto _ : state) {
        const QString key = searchKeys()[k++ % searchKeys().size()];
        const auto t0 = Clock::now();
        cat.setSearchText(key);
        cat.search();
        openList(goods, cat);
        benchmark::DoNotOptimize(cat.footerStockSum());
        state.SetIterationTime(seconds(t0));
    }
}

void floorEnterSearch(benchmark::State& state)
{
    use(DataSet::Catalogue);
    masterdata::GoodsCatalog cat(true);
    cat.activate();
    db::Statement sum(conn(), QStringLiteral("select sum(g_kc) from jxc_goods where g_jy=0"), db::Statement::Quiet);
    int k = 0;
    for (auto _ : state) {
        cat.setSearchText(searchKeys()[k++ % searchKeys().size()]);
        cat.search();
        const auto t0 = Clock::now();
        readPlain(cat);
        sum.next();
        benchmark::DoNotOptimize(sum.real(0));
        sum.reset();
        state.SetIterationTime(seconds(t0));
    }
}

void catalogueClassClick(benchmark::State& state, bool onEnter)
{
    use(DataSet::Catalogue);
    masterdata::GoodsCatalog cat(onEnter);
    cat.activate();
    db::Query goods(&conn(), {});
    openList(goods, cat);
    int k = 0;
    for (auto _ : state) {
        const QString code = clickedClasses()[k++ % clickedClasses().size()];
        const auto t0 = Clock::now();
        cat.filterGoods(code);
        if (onEnter) openList(goods, cat);
        else goods.setFilter(cat.gridFilter());
        benchmark::DoNotOptimize(cat.footerStockSum(goods));
        state.SetIterationTime(seconds(t0));
        benchmark::DoNotOptimize(goods.recordCount());
    }
}

void floorClassClick(benchmark::State& state)
{
    use(DataSet::Catalogue);
    masterdata::GoodsCatalog cat(true);
    cat.activate();
    db::Statement sum(conn(), QStringLiteral("select sum(g_kc) from jxc_goods where g_jy=0 and gc_sn like ?1"),
                      db::Statement::Quiet);
    int k = 0;
    for (auto _ : state) {
        const QString code = clickedClasses()[k++ % clickedClasses().size()];
        cat.filterGoods(code);
        const auto t0 = Clock::now();
        readPlain(cat);
        sum.bind(1, code + QStringLiteral("%"));
        sum.next();
        benchmark::DoNotOptimize(sum.real(0));
        sum.reset();
        state.SetIterationTime(seconds(t0));
    }
}

// Header clicks in turn: name, stock descending, second-unit stock, purchase price.
struct SortClick {
    const char* field;
    bool descending;
};
const SortClick kSorts[] = {{"g_name", false}, {"g_kc", true}, {"fzkc", false}, {"g_jj", true}};

void catalogueSort(benchmark::State& state)
{
    use(DataSet::Catalogue);
    masterdata::GoodsCatalog cat(false);
    cat.activate();
    db::Query goods(&conn(), {});
    openList(goods, cat);
    int k = 0;
    for (auto _ : state) {
        const SortClick& s = kSorts[k++ % std::size(kSorts)];
        const auto t0 = Clock::now();
        cat.sortBy(QString::fromLatin1(s.field), s.descending);
        openList(goods, cat);
        state.SetIterationTime(seconds(t0));
    }
}

void floorSort(benchmark::State& state)
{
    use(DataSet::Catalogue);
    masterdata::GoodsCatalog cat(false);
    cat.activate();
    int k = 0;
    for (auto _ : state) {
        const SortClick& s = kSorts[k++ % std::size(kSorts)];
        cat.sortBy(QString::fromLatin1(s.field), s.descending);
        const auto t0 = Clock::now();
        readPlain(cat);
        state.SetIterationTime(seconds(t0));
    }
}

// ---- class moves, batch delete, labels and price tags (on the copy) -----------------------------

qint64 classId(const QString& code)
{
    db::Query q(&conn(), {});
    q.open(QStringLiteral("select id from jxc_goodsclass where gc_sn=?"), {code});
    if (q.isEmpty()) throw std::runtime_error("no class " + code.toStdString());
    return q.field(0).asLargeInt();
}

qint64 rootId()
{
    db::Query q(&conn(), {});
    q.open(QStringLiteral("select id from jxc_goodsclass where gc_pid=0"));
    return q.field(0).asLargeInt();
}

// The moved class and the target, found once on the copy: the first two top classes.
struct MovePair {
    qint64 source = 0, target = 0, root = 0;
};
MovePair movePair()
{
    use(DataSet::CatalogueCopy);
    static MovePair p;
    if (p.source == 0) {
        p.source = classId(bench::catalogueClassCode(0));
        p.target = classId(bench::catalogueClassCode(1));
        p.root = rootId();
    }
    return p;
}

// Under the other top class, the next time back under the root: each a whole recode.
void classMoveBench(benchmark::State& state)
{
    const MovePair p = movePair();
    bool under = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const cmd::Outcome o = masterdata::moveGoodsClass(p.source, under ? p.target : p.root, masterdata::ClassMovePosition::Under);
        state.SetIterationTime(seconds(t0));
        if (!o.isDone()) throw std::runtime_error("class not moved: " + o.message.toStdString());
        under = !under;
    }
}

// The floor: the parent changed and the code prefix replaced in the classes and the goods with
// three plain statements, to a code of the same shape.
void floorClassMove(benchmark::State& state)
{
    const MovePair p = movePair();
    db::Statement parent(conn(), QStringLiteral("update jxc_goodsclass set gc_pid=? where id=?"), db::Statement::Quiet);
    db::Statement classes(conn(), QStringLiteral("update jxc_goodsclass set gc_sn=?||substr(gc_sn,?) where gc_sn like ?"),
                          db::Statement::Quiet);
    db::Statement goods(conn(), QStringLiteral("update jxc_goods set gc_sn=?||substr(gc_sn,?) where gc_sn like ?"),
                        db::Statement::Quiet);
    auto read = [](const char* sql, qint64 id) {
        db::Query q(&conn(), {});
        q.open(QString::fromLatin1(sql), {id});
        return q.field(0).asString();
    };
    for (auto _ : state) {
        const QString from = read("select gc_sn from jxc_goodsclass where id=?", p.source);
        const bool under = from.size() == 4;
        const QString to = under ? read("select gc_sn from jxc_goodsclass where id=?", p.target) + QStringLiteral("999")
                                 : QStringLiteral("9%1").arg(p.source % 1000, 3, 10, QLatin1Char('0'));
        const qint64 parentKey = under ? read("select gc_key from jxc_goodsclass where id=?", p.target).toLongLong() : 1;
        const auto t0 = Clock::now();
        db::Transaction tx(conn());
        parent.bind(1, parentKey).bind(2, p.source);
        parent.run();
        parent.reset();
        for (db::Statement* st : {&classes, &goods}) {
            st->bind(1, to).bind(2, qint64(from.size() + 1)).bind(3, from + QStringLiteral("%"));
            st->run();
            st->reset();
        }
        tx.commit();
        state.SetIterationTime(seconds(t0));
    }
}

// 1,000 new goods with their opening rows in the last leaf class, written untimed.
QList<qint64> insertNewGoods(int serial)
{
    QList<qint64> ids;
    db::Transaction tx(conn());
    db::Statement goods(conn(), QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,gc_sn,gc_cid,g_jy,g_sj) values (?,?,'',?,5,0,1)"),
                        db::Statement::Quiet);
    db::Statement opening(conn(), QStringLiteral("insert into jxc_goodslist (g_sn,gl_flag,gl_djh,gl_sl) values (?,'qc','',0)"),
                          db::Statement::Quiet);
    const QString cls = bench::catalogueClassCode(5, 6, 5);
    for (int i = 0; i < 1000; ++i) {
        const QString sn = QStringLiteral("D%1%2").arg(serial % 100, 2, 10, QLatin1Char('0')).arg(i, 5, 10, QLatin1Char('0'));
        goods.bind(1, sn).bind(2, QStringLiteral("新商品%1").arg(i)).bind(3, cls);
        goods.run();
        goods.reset();
        ids << conn().lastInsertId();
        opening.bind(1, sn);
        opening.run();
        opening.reset();
    }
    tx.commit();
    return ids;
}

void batchDeleteBench(benchmark::State& state)
{
    use(DataSet::CatalogueCopy);
    for (auto _ : state) {
        const QList<qint64> ids = insertNewGoods(++g_serial);
        masterdata::BatchDeleteResult r;
        const auto t0 = Clock::now();
        const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return masterdata::deleteGoodsBatch(ids, a, &r); },
                                        [](const QString&) { return true; }, {});
        state.SetIterationTime(seconds(t0));
        if (!o.isDone() || r.deleted != 1000) throw std::runtime_error("batch delete: " + o.message.toStdString());
    }
}

// The floor: per goods item the code read, the same lookups of document lines and ledger rows,
// and the same deletes, as prepared statements in one transaction.
void floorBatchDelete(benchmark::State& state)
{
    use(DataSet::CatalogueCopy);
    std::vector<std::unique_ptr<db::Statement>> looks, deletes;
    for (const char* t : {"jxc_jhsp", "jxc_lsxssp", "jxc_thsp", "jxc_xsthsp", "jxc_scrksp", "jxc_bmlysp", "jxc_kcpdsp"})
        looks.push_back(std::make_unique<db::Statement>(
            conn(), QStringLiteral("select gl_djh from %1 where g_sn=? order by id limit 1").arg(QLatin1String(t)), db::Statement::Quiet));
    looks.push_back(std::make_unique<db::Statement>(
        conn(), QStringLiteral("select gl_djh from jxc_goodslist where gl_flag<>'qc' and g_sn=? order by id limit 1"), db::Statement::Quiet));
    for (const char* t : {"jxc_goods", "jxc_goodslist", "jxc_rklist", "jxc_cklist", "jxc_goodsdw", "jxc_goodstm", "jxc_khbj", "jxc_tm"})
        deletes.push_back(std::make_unique<db::Statement>(conn(), QStringLiteral("delete from %1 where g_sn=?").arg(QLatin1String(t)),
                                                          db::Statement::Quiet));
    db::Statement code(conn(), QStringLiteral("select g_sn from jxc_goods where id=?"), db::Statement::Quiet);
    db::Statement kits(conn(), QStringLiteral("delete from jxc_plxx where g_sn=? or pl_gsn=?"), db::Statement::Quiet);
    for (auto _ : state) {
        const QList<qint64> ids = insertNewGoods(++g_serial);
        const auto t0 = Clock::now();
        db::Transaction tx(conn());
        for (const qint64 id : ids) {
            code.bind(1, id);
            const QString sn = code.next() ? code.text(0) : QString();
            code.reset();
            for (auto& l : looks) {
                l->bind(1, sn);
                l->next();
                l->reset();
            }
            kits.bind(1, sn).bind(2, sn);
            kits.run();
            kits.reset();
            for (auto& d : deletes) {
                d->bind(1, sn);
                d->run();
                d->reset();
            }
        }
        tx.commit();
        state.SetIterationTime(seconds(t0));
    }
}

QString assetTemplate(const char* name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../app/report/") + QLatin1String(name);
}

// 100 goods queued with 10 labels each, once.
void queueLabels()
{
    use(DataSet::CatalogueCopy);
    static bool queued = false;
    if (queued) return;
    db::Transaction tx(conn());
    conn().exec(QStringLiteral("delete from jxc_tm"));
    conn().exec(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) select g_sn,10 from jxc_goods where g_sn<>'00000000' "
                               "and g_sptm<>'' order by g_sn limit 100"));
    tx.commit();
    queued = true;
}

void labelsPrepared(benchmark::State& state)
{
    queueLabels();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        db::Query rows(&conn(), {});
        const int n = masterdata::openLabelRows(rows);
        report::Report rep;
        rep.loadFromFile(assetTemplate("txm.fr3"));
        rep.setDataset(masterdata::kLabelDataset, &rows);
        rep.prepareReport();
        state.SetIterationTime(seconds(t0));
        if (n != 1000 || rep.pageCount() != 32) throw std::runtime_error("labels: " + std::to_string(n) + " on " + std::to_string(rep.pageCount()));
    }
}

// The floor of the labels: the queue joined to its goods read plainly and expanded in memory.
void floorLabels(benchmark::State& state)
{
    queueLabels();
    db::Statement q(conn(), QStringLiteral("select a.tm_sl,b.g_sptm,b.g_sn,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sj "
                                           "from jxc_tm a,jxc_goods b where a.g_sn=b.g_sn and a.tm_sl>0 order by a.id"),
                    db::Statement::Quiet);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::vector<QStringList> labels;
        while (q.next()) {
            QStringList row;
            for (int c = 1; c < 8; ++c) row << q.text(c);
            for (qint64 i = 0; i < q.integer(0); ++i) labels.push_back(row);
        }
        q.reset();
        benchmark::DoNotOptimize(labels.data());
        state.SetIterationTime(seconds(t0));
    }
}

void labelsPdf(benchmark::State& state)
{
    queueLabels();
    db::Query rows(&conn(), {});
    masterdata::openLabelRows(rows);
    report::Report rep;
    rep.loadFromFile(assetTemplate("txm.fr3"));
    rep.setDataset(masterdata::kLabelDataset, &rows);
    rep.prepareReport();
    const QString pdf = g_scratch->filePath(QStringLiteral("labels.pdf"));
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rep.exportPdf(pdf);
        state.SetIterationTime(seconds(t0));
    }
}

QList<qint64> priceTagIds()
{
    use(DataSet::CatalogueCopy);
    QList<qint64> ids;
    db::Query q(&conn(), {});
    q.open(QStringLiteral("select id from jxc_goods where g_sn<>'00000000' order by id limit 5000"));
    for (q.first(); !q.eof(); q.next()) ids << q.field(0).asLargeInt();
    return ids;
}

void priceTagsPrepared(benchmark::State& state)
{
    const QList<qint64> ids = priceTagIds();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const masterdata::BoundSql sql = masterdata::priceTagsSql(ids, QStringLiteral("华东商行"));
        db::Query rows(&conn(), {});
        rows.open(sql.sql, sql.params);
        report::Report rep;
        rep.loadFromFile(assetTemplate("goodsprice.fr3"));
        rep.setDataset(masterdata::kLabelDataset, &rows);
        rep.prepareReport();
        state.SetIterationTime(seconds(t0));
        if (rows.recordCount() != 5000) throw std::runtime_error("price tags: " + std::to_string(rows.recordCount()));
    }
}

// The floor of the price tags: the same rows read plainly.
void floorPriceTags(benchmark::State& state)
{
    const QList<qint64> ids = priceTagIds();
    const masterdata::BoundSql sql = masterdata::priceTagsSql(ids, QStringLiteral("华东商行"));
    db::Statement q(conn(), sql.sql, db::Statement::Quiet);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        q.bindAll(sql.params);
        qint64 n = 0;
        while (q.next()) n += q.text(1).size();
        q.reset();
        benchmark::DoNotOptimize(n);
        state.SetIterationTime(seconds(t0));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The label and price-tag reports lay out text: a GUI application without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    g_scratch = &scratch;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    F_DataModule = new TF_DataModule();
    bench::useFactoryDecimals();
    adminName = QStringLiteral("admin");

    bench::FloorReporter reporter;
    using bench::registerRoutine;
    // The ledger set first, then the catalogue's: each set is opened once.
    registerRoutine(reporter, "addGoods/opening row, 3 units, 3 barcodes", addGoodsBench, floorRows, 30, 20000);
    registerRoutine(reporter, "modifyGoods/code change with its cascade", codeChangeBench, floorCodeChange, 20, 50000);
    registerRoutine(reporter, "catalogue/opened on the root", [](benchmark::State& s) { catalogueOpen(s, false); },
                    floorCatalogueOpen, 10, 300000);
    registerRoutine(reporter, "catalogue/first opening of a run", [](benchmark::State& s) { catalogueOpen(s, true); },
                    floorCatalogueOpen, 10, 300000);
    registerRoutine(reporter, "catalogue/keystroke in place (filter, footer)", catalogueKeystroke, floorKeystroke, 24,
                    50000);
    registerRoutine(reporter, "catalogue/Enter search (re-query, footer)", catalogueEnterSearch, floorEnterSearch, 24,
                    100000);
    registerRoutine(reporter, "catalogue/class click (re-query, footer)",
                    [](benchmark::State& s) { catalogueClassClick(s, true); }, floorClassClick, 24, 100000);
    registerRoutine(reporter, "catalogue/class click (in place, footer)",
                    [](benchmark::State& s) { catalogueClassClick(s, false); }, {}, 24, 100000);
    registerRoutine(reporter, "catalogue/header sort (re-query)", catalogueSort, floorSort, 12, 300000);

    // The copy of the catalogue set last: moves and deletes change it.
    registerRoutine(reporter, "classMove/top class, 49 subclasses, ~8,300 goods", classMoveBench, floorClassMove, 10,
                    200000, 0);
    registerRoutine(reporter, "batchDelete/1,000 new goods", batchDeleteBench, floorBatchDelete, 5, 2000000);
    registerRoutine(reporter, "labels/1,000 (100 x 10) built and prepared", labelsPrepared, floorLabels, 5, 1000000, 0);
    registerRoutine(reporter, "labels/1,000 exported to PDF", labelsPdf, {}, 3, 5000000, 0);
    registerRoutine(reporter, "priceTags/5,000 selected goods prepared", priceTagsPrepared, floorPriceTags, 5, 2000000,
                    0);

    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (conn().isOpen()) conn().close();
    delete F_DataModule;
    F_DataModule = nullptr;
    g_scratch = nullptr;
    return 0;
}
