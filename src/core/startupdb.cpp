#include "core/startupdb.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/win/programdir.h"

#include <QFileInfo>

namespace jxc {

bool ensureStartupDatabases()
{
    bool ok = win::forceDirectories(win::programPath(QStringLiteral("data")));
    for (const QString& name : {QStringLiteral("jxc.mdb"), QStringLiteral("codeinfo.dll")}) {
        const QString path = win::dataPath(name);
        if (QFileInfo::exists(path)) continue;
        try {
            db::Connection::createFile(path);
        } catch (const db::DbError&) {
            ok = false;
        }
    }
    return ok;
}

}  // namespace jxc
