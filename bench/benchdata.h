#pragma once
// A generated account set for benchmarks: goods with a long stock ledger, partners with a long
// partner ledger, running figures settled by the posting engine. Generated once per shape into
// $JXC_BENCH_DIR (default: <temp>/jxc-bench) and reused by later runs and other benchmarks.
//
// Besides the benchmark programs it also holds the small timing table that prints a routine's
// median next to the median of its floor (plain SQLite doing the same rows).

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "posting/doctypes.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace jxc {
class TF_DataModule;
}
namespace jxc::db {
class Statement;
}

namespace jxc::bench {

struct DataSetSpec {
    int goods = 10000;            // goods items with rowsPerGoods ledger rows each
    int rowsPerGoods = 100;
    int bigGoodsRows = 100000;    // one more goods item with this many rows
    int partnerRows = 100000;     // partner-ledger rows in all, the big partner's included
    int partners = 1000;          // half customers, half suppliers
    int bigPartnerRows = 10000;   // one more customer with this many rows
};

QString goodsCode(int i);      // i in [0, goods)
QString bigGoodsCode();
QString partnerCode(int i);    // i in [0, partners); even i customers ("kh"), odd i suppliers ("ghs")
QString partnerSide(int i);
posting::Side partnerLedger(int i);  // the same side for the posting engine
QString bigPartnerCode();      // a customer

// The settings the data set was settled with (the factory decimals), put into the settings cache.
void useFactoryDecimals();

// Opens the data set of this shape on `c`, generating it first when it is missing or incomplete.
// Returns its file.
QString openDataSet(db::Connection& c, const DataSetSpec& spec = {});

// Opens the generated file at `path` on `c` when it is complete (its generation finished);
// otherwise makes it anew with `generate`, and removes it again when that fails.
QString openGenerated(db::Connection& c, const QString& path, const std::function<void(db::Connection&)>& generate);

// The server the benchmarks also run on when JXC_BENCH_ENGINE=pg, named by JXC_PG_HOST,
// JXC_PG_PORT and JXC_PG_USER as for the tests (a Unix socket folder as the host); nullopt: SQLite
// only.
std::optional<db::ServerConfig> benchServer();

// Opens the data set of this shape on the server, in a database of its own: a copy of the SQLite
// data set (generated first when missing) made once by the copy routine and reused by later runs.
// Returns the database's name.
QString openServerDataSet(db::Connection& c, const db::ServerConfig& server, const DataSetSpec& spec = {});

// The goods catalogue's shape: goods items in classes of three levels (top classes, each with
// children, each of those with grandchildren), Chinese names with their pinyin short codes,
// barcodes, specifications, colours, every hundredth item disabled. No ledger: the catalogue
// reads the goods table and its classes only.
struct CatalogueSpec {
    int goods = 50000;
    int topClasses = 6;
    int childrenPerTop = 7;        // 42 classes on the second level
    int grandchildrenPerChild = 6;  // 252 on the third: 300 in all
};
// The code of a class (by its place in the tree) and a goods item's fields as generated.
QString catalogueClassCode(int top, int child = -1, int grandchild = -1);
QString catalogueGoodsName(int i);

// Opens the catalogue set of this shape on `c`, generating it first when it is missing.
QString openCatalogueSet(db::Connection& c, const CatalogueSpec& spec = {});

// The purchasing shape: the catalogue's goods with extra units (大箱 of 24, barcodes "DW<i>") on
// every tenth item and extra barcodes ("TM<i>") on every tenth item from the fifth, suppliers
// "G<i>", and receipts of a few lines each (receipt r from the supplier r % suppliers, dated from
// 2023-01-01 on, 14 a day), saved pending and audited by the posting engine with their ledger
// and partner-ledger rows.
struct PurchasingSpec {
    CatalogueSpec catalogue;
    int extraUnits = 5000;
    int extraBarcodes = 5000;
    int suppliers = 1000;
    int receipts = 10000;
    int linesPerReceipt = 10;
};
QString purchasingSupplierCode(int i);
QString purchasingReceiptNumber(int r);
QString purchasingReceiptDate(int r);
// Opens the purchasing set of this shape on `c`, generating it first when it is missing.
QString openPurchasingSet(db::Connection& c, const PurchasingSpec& spec = {});
// The same on the server, as openServerDataSet does for the ledger set.
QString openServerPurchasingSet(db::Connection& c, const db::ServerConfig& server, const PurchasingSpec& spec = {});

// The sales shape: the purchasing shape, customers "KH<i>" (retail) and sales of a few lines each
// (sale r to the customer r % customers, dated from 2023-01-01 on, 14 a day), saved pending and
// audited by the posting engine with their ledger and partner-ledger rows.
struct SalesSpec {
    PurchasingSpec purchasing;
    int customers = 1000;
    int sales = 10000;
    int linesPerSale = 10;
};
QString salesCustomerCode(int i);
QString salesNumber(int r);
QString salesDate(int r);
// Opens the sales set of this shape on `c`, generating it first when it is missing.
QString openSalesSet(db::Connection& c, const SalesSpec& spec = {});
// The same on the server, as openServerDataSet does for the ledger set.
QString openServerSalesSet(db::Connection& c, const db::ServerConfig& server, const SalesSpec& spec = {});
// The server copy of a finished file made from one of the sets (a variant a benchmark made).
QString openServerFileCopy(db::Connection& c, const db::ServerConfig& server, const QString& path);

// The document query's shape: audited documents of the eight kinds it lists (purchase receipts and
// returns, sales and customer returns, production receipts and rework returns, requisitions and
// their returns) in turn, dated over three years from 2023-01-01, each with a few lines; every
// fiftieth one still pending. Partners "D<i>" (customers and suppliers alike) and departments.
struct DocumentSetSpec {
    int documents = 100000;
    int linesPerDocument = 3;
    int goods = 1000;
    int partners = 200;
};
// Opens the document set of this shape on `c`, generating it first when it is missing.
QString openDocumentSet(db::Connection& c, const DocumentSetSpec& spec = {});

// Ids of one goods item's ledger rows in (gl_kdrq, id) order, and of one partner's rows.
std::vector<qint64> ledgerIds(db::Connection& c, const QString& goods);
std::vector<qint64> partnerRowIds(db::Connection& c, const QString& partner, const QString& side);

// Counts the statements run on any connection while it lives (through the statement hook, so the
// floors' own Quiet statements are not counted): the timed commands' statements per command.
class StatementCount {
public:
    StatementCount();
    ~StatementCount();
    StatementCount(const StatementCount&) = delete;
    StatementCount& operator=(const StatementCount&) = delete;
    long count() const;
};
// The statements that rewrite `rows` rows through db::RowUpdate: one per row on SQLite, one per
// slice on the server.
double rowWrites(db::Connection& c, size_t rows);
// On a file, copies what the log holds back into the file, untimed, before a timed command: each
// side of a comparison then starts from an empty log and pays only for the copy-backs its own
// pages bring, not for those of the untimed steps before it. A server keeps its own checkpoints.
void settleLog(db::Connection& c);
// The counter a benchmark reports its statements per command under (total over the iterations).
void reportStatements(benchmark::State& state, double total);

// Reports each benchmark's median like the console does and, at the end, one line per routine
// with its median, its floor's median (the benchmark of the same name with "floor:" in front),
// the ratio, the statements per command of both and whether the goals are met: the time target
// and the largest ratio to the floor (none when it is 0). Routines run on the server too are
// named "server:<routine>"; a second table then shows each beside its SQLite figure.
class FloorReporter : public benchmark::ConsoleReporter {
public:
    void setTarget(const std::string& name, double microseconds, double maxRatio = 1.5)
    {
        targets_[name] = microseconds;
        ratios_[name] = maxRatio;
    }
    // A routine shown for information only: no goal, no ratio to its floor.
    void setInformation(const std::string& name)
    {
        information_.insert(name);
        ratios_[name] = 0;
    }
    void ReportRuns(const std::vector<Run>& runs) override;
    // A routine's median in microseconds (0 when it did not run).
    double median(const std::string& name) const
    {
        const auto it = medians_.find(name);
        return it == medians_.end() ? 0.0 : it->second;
    }
    void Finalize() override;

private:
    std::map<std::string, double> medians_;  // microseconds
    std::map<std::string, double> statements_;
    std::map<std::string, double> targets_;
    std::map<std::string, double> ratios_;
    std::set<std::string> information_;
    std::vector<std::string> order_;
};

// A benchmark timed by its own clock in microseconds, repeated three times: the reporter compares
// the medians.
benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b, int iterations);
// Registers a routine as `name`, its floor (none when empty) as "floor:<name>", and its goals.
using Routine = std::function<void(benchmark::State&)>;
void registerRoutine(FloorReporter& reporter, const std::string& name, const Routine& routine, const Routine& floor,
                     int iterations, double targetMicroseconds, double maxRatio = 1.5);

// Registers `routine` as "<prefix><name>" and `floor` as "floor:<prefix><name>", each timed
// `iterations` times after `use` made the engine's data module the current one.
void addWithFloor(const std::string& prefix, const std::function<void()>& use, const std::string& name, const Routine& routine,
                  const Routine& floor, int iterations);

// An engine a program runs on: "" for SQLite or "server:", and its data module.
struct EngineModule {
    std::string prefix;
    TF_DataModule* module = nullptr;
};
// The engines: `sqlite` on the set `open` opens there (printed "data set: <file>") and, where
// JXC_BENCH_ENGINE=pg names a server, `server` on the set `openServer` opens on it (printed
// "server data set: <name>"). The data module in use is SQLite's afterwards.
std::vector<EngineModule> openEngines(TF_DataModule& sqlite, TF_DataModule& server,
                                      const std::function<QString(db::Connection&)>& open,
                                      const std::function<QString(db::Connection&, const db::ServerConfig&)>& openServer);
// openEngines on the catalogue set, the server reading a copy of its file, with the program's
// indexes made on each.
std::vector<EngineModule> openCatalogueEngines(TF_DataModule& sqlite, TF_DataModule& server);
// What a list read on demand reads when it opens, by plain statements: every row's key columns in
// the list's order, then the first block of whole rows. Returns the rows listed.
int stepOnDemandList(db::Connection& c, const db::Query::OnDemand& list);
// `f` run with `module` as the data module in use.
Routine onModule(TF_DataModule* module, const Routine& f);

// A window's search timed once an iteration with the statements it runs: `search` runs the
// command and returns the rows it listed. Returns the rows of the last run (also reported).
int searchBench(benchmark::State& state, const std::function<int()>& search);
// A floor timed once an iteration with the statements it runs.
void floorBench(benchmark::State& state, const std::function<void()>& floor);
// Steps through a bound statement's rows, every column read once; returns how many there were.
long long stepThrough(db::Statement& st);

}  // namespace jxc::bench
