/*
 * Applies number-format routines to editors, columns and column summaries. The public wrappers
 * only pair a routine with a helper; the helper reads the control's present format, lets the
 * routine change that copy and sets it back, so whatever the routine leaves alone survives. The
 * fixed money format is the exception and builds its format from nothing.
 */
#include "core/forms/gridformat.h"

#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"

namespace jxc {

namespace {

void onEdit(grid::CurrencyEdit* e, void (*routine)(fmt::NumberFormat&))
{
    fmt::NumberFormat f = e->format();
    routine(f);
    e->setFormat(f);
}

void onColumn(grid::Column* c, void (*routine)(fmt::NumberFormat&), grid::EditorKind kind)
{
    fmt::NumberFormat f = c->format();
    routine(f);
    c->setFormat(f);
    // The editor kind follows the format the routine left behind: without currencyEditor the
    // column keeps the editor it had.
    if (f.currencyEditor) c->setEditor(kind);
}

void onSummary(grid::Column* c, void (*routine)(QString&))
{
    QString p = c->summaryFormat();
    routine(p);
    c->setSummaryFormat(p);
}

}  // namespace

// The bare name passed on stands for several overloads; the helper's parameter type picks the one
// taking the format by reference, not this wrapper. The summary wrappers pick the QString one in
// the same way.
void setMoneyEditFormat(grid::CurrencyEdit* e) { onEdit(e, setMoneyEditFormat); }
void setQtyEditFormat(grid::CurrencyEdit* e) { onEdit(e, setQtyEditFormat); }
void setMoneyColumnFormat(grid::Column* c) { onColumn(c, setMoneyColumnFormat, grid::EditorKind::Money); }
void setQtyColumnFormat(grid::Column* c) { onColumn(c, setQtyColumnFormat, grid::EditorKind::Quantity); }
void setMoneyBandColumnFormat(grid::Column* c) { onColumn(c, setMoneyBandColumnFormat, grid::EditorKind::Money); }
void setQtyBandColumnFormat(grid::Column* c) { onColumn(c, setQtyBandColumnFormat, grid::EditorKind::Quantity); }
void setMoneySummaryFormat(grid::Column* c) { onSummary(c, setMoneySummaryFormat); }
void setQtySummaryFormat(grid::Column* c) { onSummary(c, setQtySummaryFormat); }
void setMoneyBandSummaryFormat(grid::Column* c) { onSummary(c, setMoneyBandSummaryFormat); }
void setQtyBandSummaryFormat(grid::Column* c) { onSummary(c, setQtyBandSummaryFormat); }

void setFixedMoneyEditFormat(grid::CurrencyEdit* e, const QString& displayFormat, int maxLength)
{
    // Starts from a default format instead of the editor's own, so nothing set on the editor
    // earlier carries over into the fixed one.
    fmt::NumberFormat f;
    f.displayFormat = displayFormat;
    f.decimalPlaces = 2;
    f.maxLength = maxLength;
    f.currencyEditor = true;
    e->setFormat(f);
}

}  // namespace jxc
