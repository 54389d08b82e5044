// The in-grid cells of a document's lines: a typed value goes to the window's write for the
// line's id and column, and the cell then shows what the line table holds (the write rounds a
// quantity or puts it back); a refused write leaves the line and the cell as they were; a
// read-only column is never handed to the write.

#include "support/posting/docfixture.h"

#include "docframe/forms/cellwrites.h"
#include "platform/db/query.h"
#include "platform/grid/dbgrid.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

class GridCellWrites : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        for (const char* g : {"A1", "B2"})
            c().exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_sl,ts_dj,a_name) values (?,2,5,'admin')"), {QString::fromLatin1(g)});
        q.setConnection(&c());
        q.open(QStringLiteral("select id,g_sn,ts_sl,ts_dj from jxc_tempspxf order by id"));
        grid.setQuery(&q);
        grid.addColumn(QStringLiteral("g_sn"));
        grid.addColumn(QStringLiteral("ts_sl"))->setReadOnly(false);
        grid.addColumn(QStringLiteral("ts_dj"))->setReadOnly(false);
        second = count(QStringLiteral("select max(id) from jxc_tempspxf"));
        // The write stores a quantity rounded to a whole number and refuses a negative price.
        docframe::writeCellsThrough(&grid, QStringLiteral("jxc_tempspxf"), [this] { return second; },
                                    [this](qint64 id, const QString& field, const QString& text) {
                                        calls << QStringLiteral("%1 %2 %3").arg(id == second ? QStringLiteral("second") : QString::number(id), field, text);
                                        if (text.toDouble() < 0) return false;
                                        const double stored = field == QLatin1String("ts_sl") ? qRound(text.toDouble()) : text.toDouble();
                                        c().exec(QStringLiteral("update jxc_tempspxf set %1=? where id=?").arg(field), {stored, id});
                                        return true;
                                    });
    }
    double stored(const QString& field)
    {
        return real(QStringLiteral("select %1 from jxc_tempspxf where id=?").arg(field), {second});
    }

    db::Query q;
    grid::DBGrid grid;
    qint64 second = 0;
    QStringList calls;
};

TEST_F(GridCellWrites, TheCellShowsWhatTheWriteStoredAndARefusalChangesNothing)
{
    EXPECT_TRUE(grid.setCellValue(1, QStringLiteral("ts_sl"), 3.6));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("ts_sl")), 4);
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("ts_sl")).asFloat(), 4);

    EXPECT_FALSE(grid.setCellValue(1, QStringLiteral("ts_dj"), -1.0));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("ts_dj")), 5);

    EXPECT_FALSE(grid.setCellValue(1, QStringLiteral("g_sn"), QStringLiteral("X")));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("second ts_sl 3.6"), QStringLiteral("second ts_dj -1")}));
}

}  // namespace
