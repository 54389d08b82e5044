/*
 * Keeps a single note in the row with the lowest id; reading and saving pick it by the same order.
 */
#include "admin/notepad.h"

#include "core/dbo.h"

namespace jxc::admin {

namespace {
const QString kFirstRow = QStringLiteral("select id from jxc_bqjl order by id limit 1");
}

QString readNote()
{
    return getSqlValue(QStringLiteral("select bq_txt from jxc_bqjl order by id limit 1"));
}

void saveNote(const QString& text)
{
    db::Transaction tx(currentDb());
    const QString id = getSqlValue(kFirstRow);
    // No id means an empty table, so the first save inserts; later ones leave bq_flag alone.
    if (id.isEmpty()) execSql(QStringLiteral("insert into jxc_bqjl (bq_txt,bq_flag) values (?,'')"), {text});
    else execSql(QStringLiteral("update jxc_bqjl set bq_txt=? where id=?"), {text, id.toLongLong()});
    tx.commit();
}

}  // namespace jxc::admin
