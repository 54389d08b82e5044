/*
 * Generates the data sets the benchmarks run on, times routines beside their floors and prints the
 * comparison. openDataSet and its siblings derive a file name from the spec and hand a generator
 * to openGenerated, which reuses a file marked complete and otherwise builds a new one. The server
 * variants open that file first and then copy it into a server database. Statements are counted by
 * one process-wide counter behind a connection hook, so two StatementCount objects must not
 * overlap. FloorReporter collects the medians by name and, at the end, pairs each routine with its
 * floor and its server run.
 */
#include "benchdata.h"

#include "core/createtable.h"
#include "core/datamodule.h"
#include "core/pycomm.h"
#include "core/settings.h"
#include "core/sysupdate.h"
#include "platform/db/copy.h"
#include "platform/db/dberror.h"
#include "platform/db/rowupdate.h"
#include "posting/auditcommand.h"
#include "posting/balances.h"
#include "platform/db/statement.h"
#include "posting/stockledger.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <memory>

namespace jxc::bench {

namespace {

const QDate kFirstDay(2023, 1, 1);
// Ledger and partner rows are spread over offsets 0 to 729, which is 2023-01-01 to 2024-12-30.
// Benchmarks that add documents after the last row depend on that end.
constexpr int kDays = 730;

// Year, month and day in this order make text order equal to date order, on which the sorting by
// gl_kdrq and k_rq in this code relies.
QString dayText(int day)
{
    return kFirstDay.addDays(day).toString(QStringLiteral("yyyy-MM-dd"));
}

// An empty JXC_BENCH_DIR counts as unset, and the sets then go under the system's temporary
// folder.
QString dataDir()
{
    const QString env = qEnvironmentVariable("JXC_BENCH_DIR");
    return env.isEmpty() ? QDir::tempPath() + QStringLiteral("/jxc-bench") : env;
}

// Raised whenever the generated rows or the schema they need change, so that an older file is not
// reused.
constexpr int kGeneration = 3;

// Every size of the spec is in the name, so sets of different shape lie side by side. QString::arg
// fills the lowest marker number first, which is why the generation, passed last, lands in %7
// although that stands first in the name.
QString fileFor(const DataSetSpec& s)
{
    return dataDir() + QStringLiteral("/bench%7-g%1x%2-b%3-p%4x%5-bp%6.mdb")
                           .arg(s.goods)
                           .arg(s.rowsPerGoods)
                           .arg(s.bigGoodsRows)
                           .arg(s.partnerRows)
                           .arg(s.partners)
                           .arg(s.bigPartnerRows)
                           .arg(kGeneration);
}

// The table is looked for first, because selecting from a missing table would fail instead of
// answering no.
bool complete(db::Connection& c)
{
    if (!c.tableExists(QStringLiteral("bench_dataset"))) return false;
    db::Statement st(c, QStringLiteral("select count(*) from bench_dataset"));
    return st.next() && st.integer(0) > 0;
}

// Marks a generated set complete in its generation's transaction, commits it and folds the log
// into the file.
void markComplete(db::Connection& c, db::Transaction& tx)
{
    // The marker goes into the caller's open transaction. In generate it therefore appears
    // together with the rows or not at all.
    c.exec(QStringLiteral("create table bench_dataset (done int)"));
    c.exec(QStringLiteral("insert into bench_dataset (done) values (1)"));
    tx.commit();
    // Has to follow the commit: SQLite cannot checkpoint while the same connection's write
    // transaction is still open.
    c.exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
    c.exec(QStringLiteral("analyze"));
    std::fprintf(stderr, "done\n");
}

void removeFile(const QString& path)
{
    // SQLite keeps its log and shared memory in files beside the database. Left behind, they would
    // lie next to the new file made under the same name. Removing one that does not exist does no
    // harm.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(path + suffix);
}

// One goods item's movement number j: an opening row, receipts twice in ten rows, a purchase
// return and a customer return once in ten, sales otherwise. Stock grows slowly, so the walk
// sees every branch of the averaging but rarely a negative stock.
struct Movement {
    const char* flag;
    // Returns, ct and xt, have negative quantities while sales have positive ones. The amount
    // stored with the row is qty * price and so takes the same sign.
    double qty;
    double price;
};

// Depends on nothing but its two arguments, so a set generated again has the same rows. For item
// 601 and j = 15 the price is 3.0 + 0.01 + 0 = 3.01 and the row is a receipt of 20 + 1 * 3 = 23.
// In ten rows the six sales take 2 + 3 + 4 + 5 + 2 + 4 = 20 pieces, less than the two receipts
// bring.
Movement movement(int item, int j)
{
    const double price = 3.0 + (item % 600) / 100.0 + (j % 5) * 0.25;
    // Must stand before the switch, where 0 would otherwise count as a receipt.
    if (j == 0) return {"qc", 50.0, price};
    switch (j % 10) {
    case 0:
    case 5: return {"cj", 20.0 + (j % 7) * 3.0, price};
    case 7: return {"ct", -2.0, price + 0.5};
    case 9: return {"xt", -1.0, price * 1.5};
    default: return {"xs", 1.0 + (j % 5), price * 1.5};
    }
}

// Writes the item and its movements with stock, average price and stock value at 0. settleGoods
// has to follow, or the running figures stay empty.
void insertGoods(db::Connection& c, const QString& code, int item, int rows, int days)
{
    db::Statement goods(c, QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_kc,g_pjjj,g_hyj,g_jj,g_gdcbj) "
                                               "values (?,?,?,0,0,0,?,0)"));
    goods.bind(1, code).bind(2, QStringLiteral("商品") + code).bind(3, code).bind(4, 3.0 + (item % 600) / 100.0);
    goods.run();

    const QByteArray codeUtf8 = code.toUtf8();
    db::Statement row(c, QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,"
                                             "gl_kc,gl_pjjj,gl_kczje,gl_sqsl,gl_sqje,a_name) "
                                             "values (?,?,?,?,?,?,?,0,0,0,0,0,'admin')"));
    for (int j = 0; j < rows; ++j) {
        const Movement m = movement(item, j);
        // Spreads the rows evenly over the days: of 100 rows, j = 50 falls on day 365. With at
        // most 104 rows they lie a week or more apart, and the shift by item % 7 keeps different
        // items off the same dates without reordering an item's rows or passing the last day. The
        // product is made in 64 bits so that a long ledger cannot overflow it.
        const int day = static_cast<int>(static_cast<qint64>(j) * days / rows) + (rows <= days / 7 ? item % 7 : 0);
        row.bind(1, QByteArray(m.flag)).bind(2, QByteArray("BENCH")).bind(3, dayText(day).toUtf8()).bind(4, codeUtf8);
        row.bind(5, m.price).bind(6, m.qty).bind(7, m.qty * m.price);
        row.run();
        row.reset();
    }
}

// Finds the item's earliest row by date, then id, and lets the ledger routine recompute from
// there, which covers the whole ledger. An item without rows is left as it is.
void settleGoods(db::Connection& c, const QString& code)
{
    db::Statement first(c, QStringLiteral("select id from jxc_goodslist where g_sn=? order by gl_kdrq,id limit 1"));
    first.bind(1, code);
    if (!first.next()) return;
    const qint64 id = first.integer(0);
    // Ends the read before the recalculation starts to write to the same table.
    first.reset();
    posting::recalcStockLedger(c, id, false);
}

// Adds a customer for the side kh and a supplier for any other, followed by the partner's ledger
// rows. The running balance k_ljje stays 0 until generate calls recalcBalances.
void insertPartner(db::Connection& c, const QString& code, const QString& side, int rows)
{
    const bool customer = side == QLatin1String("kh");
    db::Statement master(c, customer ? QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_lwje) values (?,?,0)")
                                          : QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_lwje) values (?,?,0)"));
    master.bind(1, code).bind(2, QStringLiteral("往来") + code);
    master.run();

    db::Statement row(c, QStringLiteral("insert into jxc_ysyfk (gl_djh,k_rq,k_qcje,k_yfje,k_sfje,k_yhje,k_ljje,"
                                             "k_type,k_ghskh) values ('BENCH',?,?,?,?,0,0,?,?)"));
    const QByteArray codeUtf8 = code.toUtf8();
    const QByteArray sideUtf8 = side.toUtf8();
    for (int r = 0; r < rows; ++r) {
        // With rows = 0 the loop is not entered, so the division cannot meet a zero.
        const int day = static_cast<int>(static_cast<qint64>(r) * kDays / rows);
        const double opening = r == 0 ? 1000.0 : 0.0;
        // A row is either a payment or an amount due, with every third one a payment. Row 0 has
        // the opening 1,000 and a payment of 150, row 1 an amount due of 107.5, row 2 one of 115.
        const double due = r % 3 == 0 ? 0.0 : 100.0 + (r % 17) * 7.5;
        const double paid = r % 3 == 0 ? 150.0 + (r % 11) * 3.25 : 0.0;
        row.bind(1, dayText(day).toUtf8()).bind(2, opening).bind(3, due).bind(4, paid).bind(5, sideUtf8).bind(6, codeUtf8);
        row.run();
        row.reset();
    }
}

// Builds the whole set in one transaction: tables, raw rows, running figures, marker. An exception
// on the way rolls it back, and openGenerated then removes the file.
void generate(db::Connection& c, const DataSetSpec& spec)
{
    useFactoryDecimals();
    db::Transaction tx(c);
    createAllTables(c);
    std::fprintf(stderr, "generating %d goods x %d ledger rows, one of %d rows ...\n", spec.goods, spec.rowsPerGoods,
                 spec.bigGoodsRows);
    for (int i = 0; i < spec.goods; ++i) insertGoods(c, goodsCode(i), i, spec.rowsPerGoods, kDays);
    // The big item takes the number after the last ordinary one, so its prices follow the same
    // formula.
    insertGoods(c, bigGoodsCode(), spec.goods, spec.bigGoodsRows, kDays);
    // partnerRows is the total of the set. The big partner's share comes off first and the rest is
    // divided evenly, with the remainder dropped: of 10,000 rows with 4,000 for the big partner,
    // 30 partners get 200 each.
    const int perPartner = spec.partners > 0 ? (spec.partnerRows - spec.bigPartnerRows) / spec.partners : 0;
    for (int i = 0; i < spec.partners; ++i) insertPartner(c, partnerCode(i), partnerSide(i), perPartner);
    insertPartner(c, bigPartnerCode(), QStringLiteral("kh"), spec.bigPartnerRows);

    std::fprintf(stderr, "settling the running figures ...\n");
    // Runs after all rows are in, since the running figures of a row build on the rows before it.
    for (int i = 0; i < spec.goods; ++i) settleGoods(c, goodsCode(i));
    settleGoods(c, bigGoodsCode());
    for (int i = 0; i < spec.partners; ++i)
        posting::recalcBalances(c, partnerCode(i), partnerLedger(i), dayText(0));
    posting::recalcBalances(c, bigPartnerCode(), posting::Side::Customer, dayText(0));

    markComplete(c, tx);
}

// ---- the catalogue's shape ----------------------------------------------------------------------

// Words the generated names are made of: a kind, a material or quality, and an article, so that
// searches by a word or by its pinyin initials find a realistic share of the list.
const char16_t* const kKinds[] = {u"优质", u"加厚", u"家用", u"工业", u"经济", u"进口", u"国产", u"精品",
                                  u"环保", u"耐用", u"迷你", u"大号", u"小号", u"特级", u"标准", u"新款"};
const char16_t* const kMaterials[] = {u"不锈钢", u"塑料", u"铝合金", u"纯棉", u"实木", u"陶瓷", u"玻璃",
                                      u"硅胶", u"铜质", u"碳钢", u"橡胶", u"竹制"};
const char16_t* const kArticles[] = {u"螺丝", u"水杯", u"签字笔", u"毛巾", u"扳手", u"插座", u"灯泡",
                                     u"文件夹", u"胶带", u"手套", u"电池", u"剪刀", u"收纳盒", u"衣架",
                                     u"拖把", u"锅铲", u"订书机", u"计算器", u"鼠标", u"数据线"};
const char16_t* const kColours[] = {u"红色", u"蓝色", u"黑色", u"白色", u"绿色", u"黄色", u"灰色", u""};
const char16_t* const kSpecs[] = {u"M6×20", u"500ml", u"12支/盒", u"1.5m", u"A4", u"200g", u"5号", u"L"};
const char16_t* const kUnits[] = {u"个", u"支", u"盒", u"把", u"只", u"卷"};

// The array length is deduced, so a list can grow without a change here. The index wraps, 7
// picking entry 1 of the six units, and must not be negative because it is cast to an unsigned
// type.
template <size_t N>
QString pick(const char16_t* const (&words)[N], int i)
{
    return QString::fromUtf16(words[static_cast<size_t>(i) % N]);
}

struct CatalogueClass {
    int key;
    // Holds the key of the class above, with 1 for the root. fillCatalogue writes it to gc_pid.
    int parentKey;
    QString code;
    QString name;
};

// The classes in tree order; keys skip the multiples of 10 above 10, as created classes do.
std::vector<CatalogueClass> catalogueClasses(const CatalogueSpec& s)
{
    std::vector<CatalogueClass> out;
    int key = 2;  // 1 is the root, 2 the default class
    // Hands out 3 first; 10 itself is used, but after 19 comes 21.
    auto nextKey = [&key] {
        ++key;
        if (key > 10 && key % 10 == 0) ++key;
        return key;
    };
    for (int t = 0; t < s.topClasses; ++t) {
        // The key is kept in a variable because the children pushed afterwards name it as their
        // parent.
        const int tk = nextKey();
        out.push_back({tk, 1, catalogueClassCode(t), pick(kArticles, t) + QStringLiteral("类")});
        for (int c = 0; c < s.childrenPerTop; ++c) {
            const int ck = nextKey();
            out.push_back({ck, tk, catalogueClassCode(t, c), pick(kMaterials, c) + pick(kArticles, t)});
            for (int g = 0; g < s.grandchildrenPerChild; ++g)
                out.push_back({nextKey(), ck, catalogueClassCode(t, c, g),
                               pick(kKinds, g) + pick(kMaterials, c) + pick(kArticles, t)});
        }
    }
    return out;
}

QString catalogueFileFor(const CatalogueSpec& s)
{
    return dataDir() + QStringLiteral("/catalogue%5-g%1-c%2x%3x%4.mdb")
                           .arg(s.goods)
                           .arg(s.topClasses)
                           .arg(s.childrenPerTop)
                           .arg(s.grandchildrenPerChild)
                           .arg(kGeneration);
}

void fillCatalogue(db::Connection& c, const CatalogueSpec& spec);

// Kept apart from fillCatalogue so that the purchasing set can fill a catalogue in its own
// transaction without having it marked complete too early.
void generateCatalogue(db::Connection& c, const CatalogueSpec& spec)
{
    db::Transaction tx(c);
    fillCatalogue(c, spec);
    markComplete(c, tx);
}

// Creates the tables, the classes and the goods, but neither opens nor commits a transaction; that
// is left to the caller.
void fillCatalogue(db::Connection& c, const CatalogueSpec& spec)
{
    createAllTables(c);
    const std::vector<CatalogueClass> classes = catalogueClasses(spec);
    db::Statement cls(c, QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) "
                                        "values (?,?,?,?,?,?)"));
    // Points into classes, which is const and so does not move its elements while the goods are
    // written.
    std::vector<const CatalogueClass*> leaves;
    for (const CatalogueClass& k : classes) {
        cls.bind(1, k.code).bind(2, k.name).bind(3, getAnsiPinyinCode(k.name)).bind(4, qint64(k.key)).bind(5, qint64(k.parentKey));
        cls.bind(6, qint64(k.key));
        cls.run();
        cls.reset();
        // A code of ten characters is one of the third level: four digits for the top class and
        // three for each level below. Goods are put into these classes and no others.
        if (k.code.size() == 10) leaves.push_back(&k);
    }
    std::fprintf(stderr, "generating a catalogue of %d goods in %zu classes ...\n", spec.goods, classes.size());
    db::Statement goods(
        c, QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,gg_name,color_name,dw_name,dw_name2,g_zhxs,"
                          "g_kc,g_zdkc,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_pjjj,g_jy,g_iszp,g_tjsp,g_gdcbj,"
                          "gc_sn,gc_cid,hj_name,g_sccs,g_bz,ghs_sn) "
                          "values (?,?,?,?,?,?,?,?,?,?,0,?,?,?,?,?,?,?,?,?,0,0,0,?,?,'默认货架','','','')"));
    std::vector<int> serial(leaves.size(), 0);
    for (int i = 0; i < spec.goods; ++i) {
        // Deals the goods out in turn, so the classes differ by at most one item. The modulo needs
        // at least one third-level class, so none of the spec's three class counts may be 0.
        const size_t leaf = static_cast<size_t>(i) % leaves.size();
        const CatalogueClass& k = *leaves[leaf];
        // Three digits of class key and five of serial number within the class: the first item of
        // class 5 gets 00500001.
        const QString code = QStringLiteral("%1%2").arg(k.key, 3, 10, QLatin1Char('0')).arg(++serial[leaf], 5, 10, QLatin1Char('0'));
        const QString name = catalogueGoodsName(i);
        const QString unit = pick(kUnits, i);
        const double price = 1.0 + (i % 500) / 10.0;
        // Every fourth item is also sold by the box of twelve. The others repeat their own unit as
        // the second one, with a factor of 1.
        const bool boxed = i % 4 == 0;
        goods.bind(1, code).bind(2, name).bind(3, getAnsiPinyinCode(name));
        // Gives 13 digits: 69 and a number padded to eleven. Item 1 gets 6901000007919. The factor
        // 7919 shares no divisor with the modulus, so the codes do not repeat within a set of this
        // size.
        goods.bind(4, QStringLiteral("69%1").arg(1000000000LL + i * 7919LL % 9000000000LL, 11, 10, QLatin1Char('0')));
        goods.bind(5, pick(kSpecs, i / 11)).bind(6, pick(kColours, i / 5)).bind(7, unit);
        goods.bind(8, boxed ? QStringLiteral("箱") : unit).bind(9, boxed ? 12.0 : 1.0);
        // Stock runs from -20 to 379. Out of 400 consecutive goods 20 are negative and one is
        // zero, so lists and filters meet those cases too.
        goods.bind(10, static_cast<double>((i * 37) % 400) - 20.0);
        goods.bind(11, price).bind(12, price * 1.3);
        // Fills parameters 13 to 17 with falling prices, from 1.25 down to 1.13 times the purchase
        // price.
        for (int l = 0; l < 5; ++l) goods.bind(13 + l, price * (1.25 - l * 0.03));
        // Every hundredth item gets g_jy = 1. The purchasing and sales sets select g_jy = 0 and so
        // leave these items out.
        goods.bind(18, price).bind(19, qint64(i % 100 == 99 ? 1 : 0));
        goods.bind(20, k.code).bind(21, qint64(k.key));
        goods.run();
        goods.reset();
    }
}

}  // namespace

// A negative child or grandchild is left out of the code, which makes a parent's code the
// beginning of its children's: 1001, 1001100, 1001100100. fillCatalogue recognises the lowest
// level by the resulting length.
QString catalogueClassCode(int top, int child, int grandchild)
{
    QString code = QString::number(1001 + top);
    if (child >= 0) code += QString::number(100 + child);
    if (grandchild >= 0) code += QString::number(100 + grandchild);
    return code;
}

// The three words change at different paces, every 7, every 3 and every single item, so neighbours
// share words without being equal. Item 21 takes kind 3, material 7 and article 1 and ends in 21.
QString catalogueGoodsName(int i)
{
    return pick(kKinds, i / 7) + pick(kMaterials, i / 3) + pick(kArticles, i) + QString::number(i % 97);
}

QString openCatalogueSet(db::Connection& c, const CatalogueSpec& spec)
{
    return openGenerated(c, catalogueFileFor(spec), [&spec](db::Connection& db) { generateCatalogue(db, spec); });
}

// ---- the purchasing shape ----------------------------------------------------------------------

namespace {

// Shared by receipts and sales, for their dates as well as their numbers. Changing it changes the
// generated rows, so kGeneration must be raised with it.
constexpr int kReceiptsPerDay = 14;

QString purchasingFileFor(const PurchasingSpec& s)
{
    return dataDir() + QStringLiteral("/purchasing%1-g%2-u%3-t%4-s%5-r%6x%7.mdb")
                           .arg(kGeneration)
                           .arg(s.catalogue.goods)
                           .arg(s.extraUnits)
                           .arg(s.extraBarcodes)
                           .arg(s.suppliers)
                           .arg(s.receipts)
                           .arg(s.linesPerReceipt);
}

// Fills the catalogue, adds units, barcodes and suppliers, then saves and audits the receipts one
// after another. It leaves the set unmarked, because generateSales goes on from here and must not
// have a half-built set taken for a complete one.
void generatePurchasingRows(db::Connection& c, const PurchasingSpec& spec)
{
    {
        db::Transaction tx(c);
        fillCatalogue(c, spec.catalogue);
        tx.commit();
    }
    QStringList codes;
    std::vector<double> prices;
    {
        // Reading the codes back by id gives a fixed order, so the same spec puts the same goods
        // on the same receipts. codes and prices are filled together and share their index.
        db::Statement all(c, QStringLiteral("select g_sn,g_jj from jxc_goods where g_jy=0 and g_sn<>'00000000' order by id"));
        while (all.next()) {
            codes << all.text(0);
            prices.push_back(all.real(1));
        }
    }
    // Wraps a running 64-bit index into the list of codes, which must not be empty.
    const auto goodsAt = [&codes](qint64 i) { return static_cast<int>(i % codes.size()); };
    {
        db::Transaction tx(c);
        db::Statement unit(c, QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_scjj,g_pjjj) "
                                             "values (?,'大箱',?,24,10,10,10)"));
        // Extra units go to positions 0, 10, 20 and so on, extra barcodes to 5, 15, 25, so an item
        // does not get both until the index wraps around.
        for (int i = 0; i < spec.extraUnits; ++i)
            unit.bind(1, codes[goodsAt(i * 10LL)]).bind(2, QStringLiteral("DW%1").arg(i)).runAgain();
        db::Statement code(c, QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values (?,?,'')"));
        for (int i = 0; i < spec.extraBarcodes; ++i)
            code.bind(1, codes[goodsAt(i * 10LL + 5)]).bind(2, QStringLiteral("TM%1").arg(i)).runAgain();
        db::Statement supplier(c, QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_forbid,ghs_lwje) values (?,?,0,0)"));
        for (int i = 0; i < spec.suppliers; ++i)
            supplier.bind(1, purchasingSupplierCode(i)).bind(2, QStringLiteral("供货商%1").arg(i)).runAgain();
        tx.commit();
    }
    std::fprintf(stderr, "saving and auditing %d receipts of %d lines ...\n", spec.receipts, spec.linesPerReceipt);
    // Each audit is its own transaction, as in use; the file is thrown away if the run breaks off.
    c.exec(QStringLiteral("pragma synchronous=OFF"));
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < spec.receipts; ++r) {
        const QString number = purchasingReceiptNumber(r);
        {
            db::Transaction tx(c);
            db::Statement line(c, QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,a_name,jh_zsl,g_zhxs,"
                                                 "dw_name,g_sptm) values (?,?,?,?,?,'admin',?,1,'个','')"));
            double total = 0;
            for (int l = 0; l < spec.linesPerReceipt; ++l) {
                const int g = goodsAt((static_cast<qint64>(r) * spec.linesPerReceipt + l) * 7919);
                // Quantities lie between 5 and 24.
                const double qty = 5 + (r + l) % 20;
                const double amount = qty * prices[static_cast<size_t>(g)];
                total += amount;
                line.bind(1, number).bind(2, codes[g]).bind(3, prices[static_cast<size_t>(g)]).bind(4, qty);
                line.bind(5, amount).bind(6, qty).runAgain();
            }
            // Comes after the lines because it needs their total, which is entered as both due and
            // paid. Status 0 leaves the receipt pending for the audit that follows the commit.
            c.exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,j_jhrq,j_note,a_name,j_status,j_checker,j_yfje,"
                                  "j_sfje,j_yhje,j_jsfs,gl_djh2) values (?,?,?,'','admin',0,'',?,?,0,0,'')"),
                   {number, purchasingSupplierCode(r % spec.suppliers), purchasingReceiptDate(r), total, total});
            tx.commit();
        }
        const cmd::Outcome o = posting::auditDocument(c, posting::DocType::CJ, number);
        // Throwing on a refusal makes openGenerated discard the file, so a set with an unposted
        // receipt is not kept.
        if (!o.isDone()) throw db::DbError(QStringLiteral("%1 未审核：%2").arg(number, o.message));
        if ((r + 1) % 1000 == 0)
            std::fprintf(stderr, "  %d receipts, %.0f s\n", r + 1, static_cast<double>(t.elapsed()) / 1000.0);
    }
    // Put back before the callers write the marker, so the commit that declares the set complete
    // is synced to disk again.
    c.exec(QStringLiteral("pragma synchronous=FULL"));
}

void generatePurchasing(db::Connection& c, const PurchasingSpec& spec)
{
    generatePurchasingRows(c, spec);
    // The marker gets its own transaction here, since the receipts were committed one by one
    // before it.
    db::Transaction tx(c);
    markComplete(c, tx);
}

QString salesFileFor(const SalesSpec& s)
{
    const PurchasingSpec& p = s.purchasing;
    return dataDir() + QStringLiteral("/sales%1-g%2-r%3x%4-k%5-x%6x%7.mdb")
                           .arg(kGeneration)
                           .arg(p.catalogue.goods)
                           .arg(p.receipts)
                           .arg(p.linesPerReceipt)
                           .arg(s.customers)
                           .arg(s.sales)
                           .arg(s.linesPerSale);
}

// The purchasing shape, then the customers and the sales, each saved pending and audited by the
// posting engine as the sales window does, with its ledger and partner-ledger rows.
void generateSales(db::Connection& c, const SalesSpec& spec)
{
    // Gives the goods their receipts before the first sale is audited; stock and average cost then
    // come from posted documents instead of made-up figures.
    generatePurchasingRows(c, spec.purchasing);
    QStringList codes;
    std::vector<double> prices;
    {
        db::Statement all(c, QStringLiteral("select g_sn,g_jj from jxc_goods where g_jy=0 and g_sn<>'00000000' order by id"));
        while (all.next()) {
            codes << all.text(0);
            // The sale price is 1.3 times the purchase price, the same factor fillCatalogue uses
            // for parameter 12.
            prices.push_back(all.real(1) * 1.3);
        }
    }
    {
        db::Transaction tx(c);
        db::Statement customer(c, QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kh_lwje,kt_sn) values (?,?,?,0,0,'1000')"));
        for (int i = 0; i < spec.customers; ++i)
            customer.bind(1, salesCustomerCode(i)).bind(2, QStringLiteral("客户%1").arg(i)).bind(3, QStringLiteral("KH%1").arg(i)).runAgain();
        tx.commit();
    }
    std::fprintf(stderr, "saving and auditing %d sales of %d lines ...\n", spec.sales, spec.linesPerSale);
    c.exec(QStringLiteral("pragma synchronous=OFF"));
    QElapsedTimer t;
    t.start();
    const auto goodsAt = [&codes](qint64 i) { return static_cast<int>(i % codes.size()); };
    for (int r = 0; r < spec.sales; ++r) {
        const QString number = salesNumber(r);
        {
            db::Transaction tx(c);
            db::Statement line(c, QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,a_name,ls_dzl,ls_zhje,ls_zsl,"
                                                 "g_zhxs,dw_name,g_sptm,ls_cbj,ls_zcb,ls_cbj2,t_zp,g_tmbz,t_ph,t_lh,t_khdh) "
                                                 "values (?,?,?,?,?,'admin',1,?,?,1,'个','',0,0,0,'','','','','')"));
            double total = 0;
            for (int l = 0; l < spec.linesPerSale; ++l) {
                // Another step than for the receipts, and a start at 11, so that sales lines do
                // not follow the order in which the goods were bought.
                const int g = goodsAt((static_cast<qint64>(r) * spec.linesPerSale + l) * 6007 + 11);
                // Between 1 and 5 pieces a line, against at least 5 on a receipt line.
                const double qty = 1 + (r + l) % 5;
                const double price = prices[static_cast<size_t>(g)];
                total += qty * price;
                line.bind(1, number).bind(2, codes[g]).bind(3, price).bind(4, qty).bind(5, qty * price);
                line.bind(6, price).bind(7, qty).runAgain();
            }
            // Due and paid are equal, so each sale is saved as paid in full, and it stays pending
            // until the audit below.
            c.exec(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,ls_note,a_name,ls_status,"
                                  "ls_checker,ls_chkrq,ls_jsfs,gl_djh2,ls_lr,ls_th) values (?,?,?,?,?,0,'','admin',0,'','',1,'',0,0)"),
                   {number, salesCustomerCode(r % spec.customers), salesDate(r), total, total});
            tx.commit();
        }
        // Goes through cmd::run so that questions the audit puts to the operator are answered yes;
        // the receipts above call the audit directly, without answers.
        const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return posting::auditDocument(c, posting::DocType::XS, number, a); },
                                        [](const QString&) { return true; }, {});
        if (!o.isDone()) throw db::DbError(QStringLiteral("%1 未审核：%2").arg(number, o.message));
        if ((r + 1) % 1000 == 0) std::fprintf(stderr, "  %d sales, %.0f s\n", r + 1, static_cast<double>(t.elapsed()) / 1000.0);
    }
    c.exec(QStringLiteral("pragma synchronous=FULL"));
    db::Transaction tx(c);
    markComplete(c, tx);
}

}  // namespace

QString salesCustomerCode(int i) { return QStringLiteral("KH%1").arg(i); }

// The integer division puts sales 0 to 13 on the first day and sale 14 on the second.
QString salesDate(int r) { return dayText(r / kReceiptsPerDay); }

// The serial starts over at 10001 each day, and the date inside the number keeps it unique. Sale
// 15 is XS23010210002.
QString salesNumber(int r)
{
    return QStringLiteral("XS") + kFirstDay.addDays(r / kReceiptsPerDay).toString(QStringLiteral("yyMMdd")) +
           QString::number(10001 + r % kReceiptsPerDay);
}

QString openSalesSet(db::Connection& c, const SalesSpec& spec)
{
    return openGenerated(c, salesFileFor(spec), [&spec](db::Connection& db) { generateSales(db, spec); });
}

QString purchasingSupplierCode(int i) { return QStringLiteral("G%1").arg(i); }

QString purchasingReceiptDate(int r) { return dayText(r / kReceiptsPerDay); }

// Divides by the same constant as purchasingReceiptDate, so the date in the number agrees with the
// date in the header. Receipt 0 is CJ23010110001, receipt 14 is CJ23010210001.
QString purchasingReceiptNumber(int r)
{
    return QStringLiteral("CJ") + kFirstDay.addDays(r / kReceiptsPerDay).toString(QStringLiteral("yyMMdd")) +
           QString::number(10001 + r % kReceiptsPerDay);
}

QString openPurchasingSet(db::Connection& c, const PurchasingSpec& spec)
{
    return openGenerated(c, purchasingFileFor(spec), [&spec](db::Connection& db) { generatePurchasing(db, spec); });
}

// Padding to seven digits makes text order follow the item number: item 42 is G0000042.
QString goodsCode(int i)
{
    return QStringLiteral("G%1").arg(i, 7, 10, QLatin1Char('0'));
}

// The leading B keeps this code apart from those of goodsCode, which begin with G.
QString bigGoodsCode()
{
    return QStringLiteral("B0000001");
}

// Counts up from 300000 and so cannot meet the big partner's 299999.
QString partnerCode(int i)
{
    return QString::number(300000 + i);
}

// Even numbers are customers and odd ones suppliers. partnerLedger must split them the same way,
// otherwise generate would recompute balances on a side where the partner has no rows.
QString partnerSide(int i)
{
    return i % 2 == 0 ? QStringLiteral("kh") : QStringLiteral("ghs");
}

posting::Side partnerLedger(int i)
{
    return i % 2 == 0 ? posting::Side::Customer : posting::Side::Supplier;
}

QString bigPartnerCode()
{
    return QStringLiteral("299999");
}

// Sets process-wide variables. openGenerated calls this before it looks for a file, so the
// settings hold for a reused set as well as for a new one.
void useFactoryDecimals()
{
    qtyDecimals = 2;
    moneyDecimals = 2;
    totalDecimals = QStringLiteral("2");
    csZjews = QStringLiteral("False");
    csKc = QStringLiteral("True");
}

namespace {

QString documentFileFor(const DocumentSetSpec& s)
{
    return dataDir() + QStringLiteral("/documents%5-d%1x%2-g%3-p%4.mdb")
                           .arg(s.documents)
                           .arg(s.linesPerDocument)
                           .arg(s.goods)
                           .arg(s.partners)
                           .arg(kGeneration);
}

// Inserts headers and lines directly. Nothing is audited, so no ledger rows exist even for
// documents with status 1; the set suits document lists, not posting.
void generateDocuments(db::Connection& c, const DocumentSetSpec& spec)
{
    db::Transaction tx(c);
    createAllTables(c);
    std::fprintf(stderr, "generating %d documents ...\n", spec.documents);
    db::Statement goods(c, QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,gg_name,color_name,dw_name,g_kc,g_jy,gc_sn) "
                                          "values (?,?,?,'','','个',0,0,'')"));
    for (int g = 0; g < spec.goods; ++g) {
        const QString code = QStringLiteral("D%1").arg(g, 6, 10, QLatin1Char('0'));
        goods.bind(1, code).bind(2, QStringLiteral("商品") + code).bind(3, code);
        goods.run();
        goods.reset();
    }
    db::Statement kh(c, QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_forbid) values (?,?,0)"));
    db::Statement ghs(c, QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_forbid) values (?,?,0)"));
    db::Statement dept(c, QStringLiteral("insert into jxc_dept (de_sn,de_name) values (?,?)"));
    // Customers, suppliers and departments get the same codes, so a header can name its partner by
    // D and a number whichever of the three its kind refers to.
    for (int p = 0; p < spec.partners; ++p) {
        const QString code = QStringLiteral("D%1").arg(p, 5, 10, QLatin1Char('0'));
        for (db::Statement* st : {&kh, &ghs, &dept}) {
            st->bind(1, code).bind(2, QStringLiteral("单位") + code);
            st->run();
            st->reset();
        }
    }
    // The kinds in turn: header table, number prefix, date, amounts, note, status, partner column,
    // what else the header holds; line table and quantity column.
    struct Kind {
        const char* prefix;
        const char* header;
        const char* columns;  // gl_djh, date, status, note, partner, then the kind's own
        // Literal values written into the statement's text. SC and ST share their tables and
        // differ in this value alone, 1 or -1, and so do LY and LT.
        const char* own;      // values of the own columns
        const char* lines;
        const char* qty;
    };
    const Kind kinds[] = {
        {"CJ", "jxc_jhd", "gl_djh,j_jhrq,j_status,j_note,ghs_sn,j_yfje,j_sfje", "100,80", "jxc_jhsp", "jh_sl"},
        {"CT", "jxc_thd", "gl_djh,th_thrq,th_status,th_note,ghs_sn,th_yfje,th_sfje", "20,20", "jxc_thsp", "th_sl"},
        {"XS", "jxc_lsxsd", "gl_djh,ls_xsrq,ls_status,ls_note,kh_sn,ls_yfje,ls_sfje", "150,150", "jxc_lsxssp", "ls_sl"},
        {"XT", "jxc_xsthd", "gl_djh,th_xsrq,th_status,th_note,kh_sn,th_yfje,th_sfje", "30,30", "jxc_xsthsp", "th_sl"},
        {"SC", "jxc_scrkd", "gl_djh,sc_rq,sc_status,sc_note,de_sn,sc_flag", "1", "jxc_scrksp", "sc_sl"},
        {"ST", "jxc_scrkd", "gl_djh,sc_rq,sc_status,sc_note,de_sn,sc_flag", "-1", "jxc_scrksp", "sc_sl"},
        {"LY", "jxc_bmlyd", "gl_djh,ly_rq,ly_status,ly_note,de_sn,ly_flag", "1", "jxc_bmlysp", "ly_sl"},
        {"LT", "jxc_bmlyd", "gl_djh,ly_rq,ly_status,ly_note,de_sn,ly_flag", "-1", "jxc_bmlysp", "ly_sl"},
    };
    // One prepared pair for each kind, at the same index as in kinds. Holding them by pointer lets
    // the vectors grow without moving a statement.
    std::vector<std::unique_ptr<db::Statement>> headers, lines;
    for (const Kind& k : kinds) {
        // Five marks cover the columns common to all kinds, in the order number, date, status,
        // note, partner. A new kind must list its columns in that order too.
        headers.push_back(std::make_unique<db::Statement>(
            c, QStringLiteral("insert into %1 (%2,a_name) values (?,?,?,?,?,%3,'admin')")
                   .arg(QString::fromLatin1(k.header), QString::fromLatin1(k.columns), QString::fromLatin1(k.own))));
        lines.push_back(std::make_unique<db::Statement>(
            c, QStringLiteral("insert into %1 (gl_djh,g_sn,%2,dw_name) values (?,?,?,'个')")
                   .arg(QString::fromLatin1(k.lines), QString::fromLatin1(k.qty))));
    }
    for (int d = 0; d < spec.documents; ++d) {
        // The 8 is the length of kinds and must change with it.
        const size_t kind = static_cast<size_t>(d % 8);
        // Spreads the documents evenly over 1,095 days, longer than the span of the ledger rows.
        // With 2,190 documents there are two a day.
        const QString day = dayText(static_cast<int>(static_cast<qint64>(d) * 3 * 365 / spec.documents));
        // Cuts year, month and day out of the date text and adds the running number over all
        // kinds. Document 8 on 2023-01-05 would be CJ2301050000008.
        const QString number = QString::fromLatin1(kinds[kind].prefix) + day.mid(2, 2) + day.mid(5, 2) + day.mid(8, 2) +
                               QStringLiteral("%1").arg(d, 7, 10, QLatin1Char('0'));
        db::Statement& h = *headers[kind];
        // Every fiftieth document stays pending, starting with 49. Such a d is odd, so the pending
        // ones belong to the kinds CT, XT, ST and LT.
        h.bind(1, number).bind(2, day + QStringLiteral(" 10:00:00")).bind(3, qint64(d % 50 == 49 ? 0 : 1));
        h.bind(4, QStringLiteral("备注%1").arg(d % 1000)).bind(5, QStringLiteral("D%1").arg(d % spec.partners, 5, 10, QLatin1Char('0')));
        h.run();
        h.reset();
        db::Statement& l = *lines[kind];
        for (int j = 0; j < spec.linesPerDocument; ++j) {
            // Lines take consecutive goods, and the next document starts seven goods further on. A
            // document repeats no item as long as it has no more lines than there are goods.
            l.bind(1, number).bind(2, QStringLiteral("D%1").arg((d * 7 + j) % spec.goods, 6, 10, QLatin1Char('0')));
            l.bind(3, 1.0 + j);
            l.run();
            l.reset();
        }
    }
    markComplete(c, tx);
}

}  // namespace

QString openDocumentSet(db::Connection& c, const DocumentSetSpec& spec)
{
    return openGenerated(c, documentFileFor(spec), [&spec](db::Connection& db) { generateDocuments(db, spec); });
}

QString openDataSet(db::Connection& c, const DataSetSpec& spec)
{
    return openGenerated(c, fileFor(spec), [&spec](db::Connection& db) { generate(db, spec); });
}

// Leaves c open on a complete set and returns its path. The generator has to mark the set itself
// through markComplete, or the next start throws the file away and builds it again.
QString openGenerated(db::Connection& c, const QString& path, const std::function<void(db::Connection&)>& generate)
{
    useFactoryDecimals();
    QDir().mkpath(dataDir());
    if (QFile::exists(path)) {
        c.open(path);
        if (complete(c)) return path;
        // Closed before the removal, so the connection does not hold the files that are about to
        // be replaced.
        c.close();
        removeFile(path);
    }
    db::Connection::createDatabase(path);
    c.open(path);
    try {
        generate(c);
    } catch (...) {
        // A failed generation leaves neither an open connection nor a file behind, and the caller
        // still gets the original exception.
        c.close();
        removeFile(path);
        throw;
    }
    return path;
}

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b, int iterations)
{
    // Manual time means that the routines must call SetIterationTime in each iteration. Three
    // repetitions reported as aggregates give the median that FloorReporter picks up.
    return b->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(iterations)->Repetitions(3)->ReportAggregatesOnly(true);
}

// The floor may be empty and is then not registered; the summary shows a dash for it. A maxRatio
// of 0 or less turns the ratio check off and leaves the time target.
void registerRoutine(FloorReporter& reporter, const std::string& name, const Routine& routine, const Routine& floor,
                     int iterations, double targetMicroseconds, double maxRatio)
{
    timed(benchmark::RegisterBenchmark(name.c_str(), routine), iterations);
    if (floor) timed(benchmark::RegisterBenchmark(("floor:" + name).c_str(), floor), iterations);
    reporter.setTarget(name, targetMicroseconds, maxRatio);
}

// Calls use before each run, outside the measured time, to select the engine. The word floor: goes
// in front of the engine prefix, as in floor:server:name, because Finalize looks a floor up by
// putting it before the full name. No target is set here.
void addWithFloor(const std::string& prefix, const std::function<void()>& use, const std::string& name, const Routine& routine,
                  const Routine& floor, int iterations)
{
    auto on = [use](const Routine& f) {
        return [use, f](benchmark::State& st) {
            use();
            f(st);
        };
    };
    timed(benchmark::RegisterBenchmark((prefix + name).c_str(), on(routine)), iterations);
    timed(benchmark::RegisterBenchmark(("floor:" + prefix + name).c_str(), on(floor)), iterations);
}

// Opens the file set first and the server's second, which openCatalogueEngines relies on. The
// result points at the caller's modules, so these must outlive it.
std::vector<EngineModule> openEngines(TF_DataModule& sqlite, TF_DataModule& server,
                                      const std::function<QString(db::Connection&)>& open,
                                      const std::function<QString(db::Connection&, const db::ServerConfig&)>& openServer)
{
    std::vector<EngineModule> engines{{"", &sqlite}};
    std::printf("data set: %s\n", qPrintable(open(sqlite.ADOConn)));
    if (const auto s = benchServer()) {
        std::printf("server data set: %s\n", qPrintable(openServer(server.ADOConn, *s)));
        engines.push_back({"server:", &server});
    }
    F_DataModule = &sqlite;
    return engines;
}

std::vector<EngineModule> openCatalogueEngines(TF_DataModule& sqlite, TF_DataModule& server)
{
    QString file;
    // The first callback stores the path in file and the second reads it, so the server gets a
    // copy of the very file just opened.
    std::vector<EngineModule> engines = openEngines(
        sqlite, server, [&file](db::Connection& c) { return file = openCatalogueSet(c); },
        [&file](db::Connection& c, const db::ServerConfig& s) { return openServerFileCopy(c, s, file); });
    // A set generated before an index was introduced gets it here, on either engine, without being
    // generated again.
    for (EngineModule& e : engines) createMissingIndexes(e.module->ADOConn);
    F_DataModule = &sqlite;
    return engines;
}

// Does the reading behind an on-demand list with bare statements: all keys, then the rows of the
// first block. Returns the number of keys, which is the length of the full list.
int stepOnDemandList(db::Connection& c, const db::Query::OnDemand& list)
{
    db::Statement keys(c, list.keySql, db::Statement::Quiet);
    keys.bindAll(list.keyParams);
    std::vector<qint64> ids;
    while (keys.next()) {
        ids.push_back(keys.integer(0));
        // The further key columns are read as well, so that fetching them counts in the time;
        // DoNotOptimize keeps the compiler from dropping the unused values.
        for (int k = 1; k < keys.columnCount(); ++k) benchmark::DoNotOptimize(keys.value(k));
    }
    // A block of the data set is 64 rows.
    constexpr int kBlock = 64;
    QStringList marks;
    for (int i = 0; i < kBlock; ++i) marks << QStringLiteral("?");
    // The 64 marks replace the %1 in the row statement, giving one statement for a whole block.
    db::Statement rows(c, list.rowSql.arg(marks.join(QLatin1Char(','))), db::Statement::Quiet);
    for (int i = 0; i < kBlock; ++i) {
        // Places past the last key get an empty QVariant, so a list shorter than 64 still fills
        // every mark.
        if (static_cast<size_t>(i) < ids.size()) rows.bind(i + 1, ids[static_cast<size_t>(i)]);
        else rows.bindValue(i + 1, QVariant());
    }
    stepThrough(rows);
    return static_cast<int>(ids.size());
}

// Captures both by value because the routine runs long after registration. The module itself must
// stay alive until the benchmarks have finished.
Routine onModule(TF_DataModule* module, const Routine& f)
{
    return [module, f](benchmark::State& st) {
        F_DataModule = module;
        f(st);
    };
}

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

}  // namespace

// The counter spans all iterations, so its sum is what reportStatements expects. The row count
// returned and reported is that of the last iteration.
int searchBench(benchmark::State& state, const std::function<int()>& search)
{
    StatementCount n;
    int rows = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rows = search();
        state.SetIterationTime(secondsSince(t0));
    }
    reportStatements(state, static_cast<double>(n.count()));
    state.counters["rows"] = rows;
    return rows;
}

void floorBench(benchmark::State& state, const std::function<void()>& floor)
{
    StatementCount n;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        floor();
        state.SetIterationTime(secondsSince(t0));
    }
    reportStatements(state, static_cast<double>(n.count()));
}

// Reads every column as text and not just the row, so the floor pays for fetching the values too.
long long stepThrough(db::Statement& st)
{
    long long rows = 0;
    while (st.next()) {
        for (int c = 0; c < st.columnCount(); ++c) benchmark::DoNotOptimize(st.text(c));
        ++rows;
    }
    benchmark::DoNotOptimize(rows);
    return rows;
}

// Without JXC_BENCH_ENGINE=pg there is no server and callers run on SQLite alone. A port that is
// unset or not a number reads as 0 and becomes 5432.
std::optional<db::ServerConfig> benchServer()
{
    if (qEnvironmentVariable("JXC_BENCH_ENGINE") != QLatin1String("pg")) return std::nullopt;
    db::ServerConfig s;
    s.host = qEnvironmentVariable("JXC_PG_HOST", QStringLiteral("localhost"));
    s.port = qEnvironmentVariableIntValue("JXC_PG_PORT");
    if (s.port == 0) s.port = 5432;
    s.user = qEnvironmentVariable("JXC_PG_USER");
    s.prefix = QStringLiteral("jxcbench_");
    return s;
}

namespace {

// Opens (making it when missing) the server database of the data set file and fills it from the
// file unless it is complete; the server is the one set.
QString fillServerDataSet(db::Connection& c, db::Connection& file, const QString& path, const QString& name)
{
    // A database that exists but lacks the marker is filled again. Nothing here writes the marker
    // on the server: it can come over with the copied tables alone, so the file must be complete
    // first.
    if (db::Connection::databaseExists(path)) {
        c.open(path);
        if (complete(c)) return name;
    } else {
        db::Connection::createDatabase(path);
        c.open(path);
    }
    std::fprintf(stderr, "copying the data set onto the server as %s ...\n", qPrintable(name));
    QElapsedTimer t;
    t.start();
    const db::CopyResult r = db::copyDatabase(file, c);
    if (!r.ok) throw db::DbError(r.message, name);
    std::fprintf(stderr, "%s in %.1f s\n", qPrintable(r.message), static_cast<double>(t.elapsed()) / 1000.0);
    // Gives the server's planner statistics for the tables just filled; without them the first
    // routines would be planned for tables it knows nothing about.
    c.exec(QStringLiteral("analyze"));
    return name;
}

}  // namespace

namespace {

// The file opened (generated first when missing) with no server set, its name being a file's,
// then its copy on the server.
QString openServerCopy(db::Connection& c, const db::ServerConfig& server, const std::function<QString(db::Connection&)>& openFile)
{
    // Lives until the copy is done and closes on leaving, while c stays open on the server's
    // database.
    db::Connection file;
    const QString path = openFile(file);
    db::setServer(server);
    try {
        const QString name = fillServerDataSet(c, file, path, server.databaseName(path));
        // The server setting is process-wide. It is withdrawn on success and on failure, so that
        // sets opened later are files again.
        db::setServer(std::nullopt);
        return name;
    } catch (...) {
        db::setServer(std::nullopt);
        throw;
    }
}

}  // namespace

QString openServerDataSet(db::Connection& c, const db::ServerConfig& server, const DataSetSpec& spec)
{
    return openServerCopy(c, server, [&spec](db::Connection& file) { return openDataSet(file, spec); });
}

QString openServerPurchasingSet(db::Connection& c, const db::ServerConfig& server, const PurchasingSpec& spec)
{
    return openServerCopy(c, server, [&spec](db::Connection& file) { return openPurchasingSet(file, spec); });
}

QString openServerSalesSet(db::Connection& c, const db::ServerConfig& server, const SalesSpec& spec)
{
    return openServerCopy(c, server, [&spec](db::Connection& file) { return openSalesSet(file, spec); });
}

// Takes a file that exists already and does not generate one, for callers that have opened the set
// before.
QString openServerFileCopy(db::Connection& c, const db::ServerConfig& server, const QString& path)
{
    return openServerCopy(c, server, [&path](db::Connection& file) {
        file.open(path);
        return path;
    });
}

// Sorted like the search in settleGoods, by date and then id, so the front is the row where a full
// recalculation starts and the back is the item's latest movement.
std::vector<qint64> ledgerIds(db::Connection& c, const QString& goods)
{
    std::vector<qint64> ids;
    db::Statement st(c, QStringLiteral("select id from jxc_goodslist where g_sn=? order by gl_kdrq,id"));
    st.bind(1, goods);
    while (st.next()) ids.push_back(st.integer(0));
    return ids;
}

// Expects the side as text, kh or ghs, as partnerSide returns it. The same code on the other side
// is not included.
std::vector<qint64> partnerRowIds(db::Connection& c, const QString& partner, const QString& side)
{
    std::vector<qint64> ids;
    db::Statement st(c, QStringLiteral("select id from jxc_ysyfk where k_ghskh=? and k_type=? order by k_rq,id"));
    st.bind(1, partner).bind(2, side);
    while (st.next()) ids.push_back(st.integer(0));
    return ids;
}

namespace {
// One counter for the whole process, since the connection hook is static and belongs to no single
// StatementCount.
long g_statements = 0;
}  // namespace

// Sets the count to zero and installs the hook. A second object made while the first is in use
// would wipe the first one's count.
StatementCount::StatementCount()
{
    g_statements = 0;
    db::Connection::setStatementHook([](int, const QString&) { ++g_statements; });
}

StatementCount::~StatementCount()
{
    // Removes the hook whichever object installed it, so counting ends with the first destructor
    // that runs.
    db::Connection::setStatementHook({});
}

long StatementCount::count() const
{
    return g_statements;
}

// Tells how many statements a floor needs to write the rows: one for each on SQLite, one for each
// slice on the server, rounded up. With a slice of 100, 250 rows would take 3; no rows take 0.
double rowWrites(db::Connection& c, size_t rows)
{
    if (c.engine() == db::EngineKind::SQLite) return static_cast<double>(rows);
    return static_cast<double>((rows + db::RowUpdate::kSlice - 1) / db::RowUpdate::kSlice);
}

void settleLog(db::Connection& c)
{
    if (c.engine() == db::EngineKind::SQLite) c.exec(QStringLiteral("pragma wal_checkpoint(passive)"));
}

void reportStatements(benchmark::State& state, double total)
{
    // The library divides by the number of iterations, so total must be the sum over all of them:
    // 3 iterations of 6 statements are passed as 18 and shown as 6.
    state.counters["statements"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

// Keeps the usual console output and notes the medians along the way. Other aggregates are passed
// over, so a benchmark registered without repetitions would not appear in the summary.
void FloorReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
        if (r.aggregate_name != "median") continue;
        const std::string name = r.run_name.function_name;
        // The adjusted time comes in the run's own unit. For microseconds the factor is 1e6 / 1e6
        // = 1, for milliseconds 1e6 / 1e3 = 1,000.
        const double us = r.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(r.time_unit);
        // The map sorts by name; order_ keeps the order in which the routines first reported, and
        // the summary follows it.
        if (!medians_.count(name)) order_.push_back(name);
        medians_[name] = us;
        const auto st = r.counters.find("statements");
        if (st != r.counters.end()) statements_[name] = st->second.value;
    }
}

// Prints after the last run, because a routine reports before its floor and the ratio needs both
// medians.
void FloorReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\n%-48s %13s %13s %7s %11s %11s %9s  %s\n", "routine (median)", "time", "floor", "ratio", "statements",
                "floor's", "goal", "");
    for (const std::string& name : order_) {
        // A floor has no line of its own; its figures appear beside the routine it belongs to.
        if (name.rfind("floor:", 0) == 0) continue;
        const double t = medians_[name];
        const auto floor = medians_.find("floor:" + name);
        const auto target = targets_.find(name);
        // A routine without a ratio of its own may take 1.5 times as long as its floor.
        const double maxRatio = ratios_.count(name) ? ratios_[name] : 1.5;
        char floorText[32] = "-", ratioText[32] = "-", goalText[48] = "-", stText[32] = "-", floorStText[32] = "-";
        bool ok = true;
        if (floor != medians_.end()) {
            std::snprintf(floorText, sizeof floorText, "%.1f us", floor->second);
            const double ratio = t / floor->second;
            std::snprintf(ratioText, sizeof ratioText, "%.2fx", ratio);
            // With a limit of 1.5, a routine of 1,200 us over a floor of 1,000 us shows 1.20x and
            // passes, while 1,600 us misses the goal.
            ok = ok && (maxRatio <= 0 || ratio <= maxRatio);
        }
        if (target != targets_.end()) {
            if (maxRatio > 0) std::snprintf(goalText, sizeof goalText, "%.0f us, %.1fx", target->second, maxRatio);
            else std::snprintf(goalText, sizeof goalText, "%.0f us", target->second);
            ok = ok && t <= target->second;
        }
        if (statements_.count(name)) std::snprintf(stText, sizeof stText, "%.0f", statements_[name]);
        if (statements_.count("floor:" + name)) std::snprintf(floorStText, sizeof floorStText, "%.0f", statements_["floor:" + name]);
        // A name listed in information_ is shown without judgement, whatever its figures say.
        const char* verdict = information_.count(name) ? "information" : ok ? "goal met" : "MISSED";
        std::printf("%-48s %10.1f us %13s %7s %11s %11s %9s  %s\n", name.c_str(), t, floorText, ratioText, stText,
                    floorStText, goalText, verdict);
    }
    // Each routine on both engines, side by side.
    const std::string server = "server:";
    bool header = false;
    for (const std::string& name : order_) {
        // Names of server floors begin with floor: and fail this test, so the second table
        // compares routines alone.
        if (name.rfind(server, 0) != 0) continue;
        const std::string routine = name.substr(server.size());
        // A routine that ran on the server but not on SQLite, for instance because a filter left
        // it out, has nothing to be compared with.
        if (!medians_.count(routine)) continue;
        // The heading waits for the first pair, so a run without a server prints no empty table.
        if (!header) {
            std::printf("\n%-48s %13s %13s %7s\n", "routine (median)", "SQLite", "PostgreSQL", "ratio");
            header = true;
        }
        // The ratio is the server's time over SQLite's; above 1 the server was slower.
        std::printf("%-48s %10.1f us %10.1f us %6.2fx\n", routine.c_str(), medians_[routine], medians_[name],
                    medians_[name] / medians_[routine]);
    }
    std::fflush(stdout);
}

}  // namespace jxc::bench
