#pragma once
// The display-format routines applied to the controls: number editors, grid columns and the
// first footer summary of a column. A column formatted as money or quantity edits with the number
// editor of that kind.

#include "core/displayformat.h"

#include <QColor>

namespace jxc::grid {
class Column;
class CurrencyEdit;
}  // namespace jxc::grid

namespace jxc {

// The red of a figure that wants the clerk's eye (a stock below its minimum, a total to watch),
// readable on the light and the dark skins.
inline const QColor kFigureRed(0xe5, 0x39, 0x35);

void setMoneyEditFormat(grid::CurrencyEdit* edit);
void setQtyEditFormat(grid::CurrencyEdit* edit);
void setMoneyColumnFormat(grid::Column* column);
void setQtyColumnFormat(grid::Column* column);
void setMoneyBandColumnFormat(grid::Column* column);
void setQtyBandColumnFormat(grid::Column* column);
void setMoneySummaryFormat(grid::Column* column);
void setQtySummaryFormat(grid::Column* column);
void setMoneyBandSummaryFormat(grid::Column* column);
void setQtyBandSummaryFormat(grid::Column* column);
// An amount editor of two decimals whatever the money setting, for an amount the books keep at a
// fixed width: shown in `displayFormat`, at most `maxLength` characters typed.
void setFixedMoneyEditFormat(grid::CurrencyEdit* edit, const QString& displayFormat, int maxLength);

}  // namespace jxc
