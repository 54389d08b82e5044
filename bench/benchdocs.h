#pragma once
// Benchmarks of a document window on the frame, shared by the purchasing and sales programs: the
// scan to a line through the window's own command, a save's own rows by plain statements, the
// query tab's views over all time beside their statements, and the registration of a routine
// with its floor on one engine's data module.

#include "benchdata.h"

#include "docframe/queryviews.h"

#include <QString>

#include <functional>
#include <string>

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

// Registers `routine` as "<prefix><name>" and `floor` as "floor:<prefix><name>", each timed
// `iterations` times after `use` made the engine's data module the current one.
void addWithFloor(const std::string& prefix, const std::function<void()>& use, const std::string& name, const Routine& routine,
                  const Routine& floor, int iterations);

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
