#pragma once
// Benchmarks of a document window on the frame, shared by the purchasing and sales programs: the
// scan to a line through the window's own command, a save's own rows by plain statements, the
// query tab's views over all time beside their statements, and the registration of a routine
// with its floor on one engine's data module.

#include "benchdata.h"

#include "docframe/queryviews.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jxc::docframe {
class DocWindow;
class QueryTab;
}  // namespace jxc::docframe

namespace jxc::bench {

// How a benchmark makes and removes a document's rows, so that each run finds the set as generated.
struct DocumentRows {
    std::function<void(const QString& number, int lines)> draft;   // the operator's draft lines
    std::function<void(const QString& number)> remove;             // the document and its log rows
    std::function<void(const QString& number)> removeLastLine;
};

// The set's goods codes and barcodes in id order, the discount goods left out.
void readGoods(db::Connection& c, QStringList& codes, QStringList& barcodes);

// The i-th code a scan types: goods barcodes (of `barcodes`), extra-unit and extra barcodes in turn.
QString scanCandidate(int i, const QStringList& barcodes);

// A scan's floor: the code looked up in the goods, extra-unit and extra-barcode tables at once
// (the goods code and the unit's factor)...
struct FoundCode {
    QString goods;
    double factor = 1;
};
FoundCode findCode(db::Connection& c, const QString& code);
// ...and the document's lines read back with their goods, every column once.
void readLinesBack(db::Connection& c, const QString& lineTable, const QString& number);

// A kind's rows by plain statements on the data module in use: `draftInsert` writes one of the
// operator's draft lines bound to the number and a goods code (37 apart in `goods`, read when the
// lines are made); removing takes the document out of `lineTable` and `headerTable`, the stock and
// partner ledgers and the log; removing the last line takes the newest line of the number.
DocumentRows documentRows(const QString& lineTable, const QString& headerTable, const QString& draftInsert,
                          const QStringList& goods);

// A document window built for an engine: shown at 1366x720 and activated once.
void showWindow(docframe::DocWindow* w);
template <class W>
W* shownWindow(W* w)
{
    showWindow(w);
    return w;
}

// Registers a routine and its floor on `engine`: run with its data module in use, after `select`
// made it the program's current engine.
void addOnEngine(const EngineModule& engine, const std::function<void()>& select, const std::string& name,
                 const Routine& routine, const Routine& floor, int iterations);
using AddRoutine = std::function<void(const std::string& name, const Routine& routine, const Routine& floor, int iterations)>;

// The query tab's views over all time, each through the tab's own command beside the statement of
// the kind's query source, with its time goal (the window reads every row into the grid's data
// set; the floor only steps through them, so no ratio holds).
struct QueryViewRoutine {
    const char* name;
    docframe::QueryView view;
    double target;
};
// Registers the views through `add` (one engine's); `tab` is the query tab of the engine in use.
void addQueryViews(const AddRoutine& add, const std::vector<QueryViewRoutine>& views,
                   const std::function<docframe::QueryTab*()>& tab, std::shared_ptr<const docframe::QuerySource> source);
// The views' goals on SQLite; the server's figures stand beside them for information.
void setQueryViewGoals(FloorReporter& reporter, const std::vector<QueryViewRoutine>& views);

// The window's scan: `number` with 100 draft lines on screen, then `code`(k) typed into the
// barcode box and taken through the window's command, one after another; the added line is
// removed after each. A scan that adds no line is an error.
void windowScanBench(benchmark::State& state, docframe::DocWindow* w, const QString& number, const std::function<QString(int)>& code,
                     const DocumentRows& rows);

// A save's own rows by plain statements: the operator's lines counted, the number checked against
// saved headers and other operators' lines, the amount summed, the header, the discount line and
// the log row written, in one transaction, for a 100-line draft under a new number each time.
struct SaveFloor {
    QString numberStem;    // "CJ240305": the numbers are the stem and 30001 on
    QString lineTable;     // "jxc_jhsp"
    QString headerTable;   // "jxc_jhd"
    QString amountColumn;  // "jh_zje"
    QString headerInsert;  // the header's insert, bound to the number, the date and the amount
    QString discountInsert;  // the discount line's insert, bound to the number
    QString date;
};
void saveFloor(benchmark::State& state, db::Connection& c, const SaveFloor& save, const DocumentRows& rows);

// The window's query tab set to all time and to `view` (which queries it once).
void showAllTime(docframe::QueryTab* tab, docframe::QueryView view);
// The tab over all time in `view`, queried through its own command; a view of fewer than 100
// rows is an error.
void queryTabBench(benchmark::State& state, docframe::QueryTab* tab, docframe::QueryView view);
// The same view's statement stepped through with every column read as text.
void queryFloor(benchmark::State& state, db::Connection& c, const docframe::QuerySource& source, docframe::QueryView view);

}  // namespace jxc::bench
