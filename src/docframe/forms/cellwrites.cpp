/*
 * Puts a validator on each column that is not read-only, so columns must be opened for typing
 * before this runs.
 */
#include "docframe/forms/cellwrites.h"

#include "core/dbo.h"
#include "platform/db/query.h"
#include "platform/grid/dbgrid.h"

namespace jxc::docframe {

void writeCellsThrough(grid::DBGrid* grid, const QString& linesTable, std::function<qint64()> currentLineId, CellWrite write)
{
    for (int i = 0; i < grid->columnCount(); ++i) {
        grid::Column* c = grid->columnAt(i);
        if (c->readOnly()) continue;
        const QString field = c->fieldName();
        c->setValidator([field, linesTable, currentLineId, write](QVariant& v) {
            // The id is asked for at each edit, so one validator serves whichever line is current.
            const qint64 id = currentLineId();
            if (!write(id, field, v.toString())) return false;
            // Names cannot be bound in SQL, so field and table are spliced in.
            v = db::scalarText(currentDb(), QStringLiteral("select %1 from %2 where id=?").arg(field, linesTable), {id});
            return true;
        });
    }
}

}  // namespace jxc::docframe
