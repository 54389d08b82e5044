#include "core/datamodule.h"

#include "core/appstate.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/schemacatalog.h"
#include "core/startupdb.h"
#include "platform/app/messages.h"
#include "platform/db/failure.h"
#include "platform/win/programdir.h"

namespace jxc {

TF_DataModule* F_DataModule = nullptr;

TF_DataModule::TF_DataModule()
{
    setObjectName(QStringLiteral("F_DataModule"));
#define JXC_SET_FIXED_SQL(name, sql) name.setSql(QStringLiteral(sql));
    JXC_FIXED_QUERIES(JXC_SET_FIXED_SQL)
#undef JXC_SET_FIXED_SQL
    // A session whose operator is gone writes nothing, from whatever window it writes.
    guardSessionWrites(ADOConn);
}

TF_DataModule::~TF_DataModule()
{
    XLSConn.close();
    ADOConnZT.close();
    ADOConn.close();
}

db::Query* TF_DataModule::queryByName(const QString& name)
{
#define JXC_MATCH(qname) \
    if (name == QLatin1String(#qname)) return &qname;
    JXC_MATCH(QueryTmp) JXC_MATCH(QuerySelect) JXC_MATCH(QueryTmp2) JXC_MATCH(QueryTmpZT) JXC_MATCH(QueryXtzt)
    JXC_MATCH(Q_Excel)
    JXC_WORK_QUERIES(JXC_MATCH)
#undef JXC_MATCH
#define JXC_MATCH_FIXED(qname, sql) \
    if (name == QLatin1String(#qname)) return &qname;
    JXC_FIXED_QUERIES(JXC_MATCH_FIXED)
#undef JXC_MATCH_FIXED
    return nullptr;
}

void TF_DataModule::DataModuleCreate()
{
    const QString path = win::dataPath(QStringLiteral("jxc.mdb"));
    // A lost start-up set is left for the login, which offers its restore.
    if (startupSetLost()) return;
    if (win::isReadOnly(path)) win::clearReadOnly(path);  // a failure shows up when connecting
    connectDatabase(QStringLiteral("jxc.mdb"));
}

bool TF_DataModule::ApplicationEvents1Exception(const QString& message)
{
    // The start-up set named, in whatever case ("C:\APP\DATA\JXC.MDB"), ends the program. The text
    // is shown as raised: folder and file names keep their capitals, which name another folder on
    // a file system that tells case apart.
    if (message.contains(QLatin1String("jxc.mdb"), Qt::CaseInsensitive)) {
        // A cause the clerk can do something about (a full disk, a permission, a damaged set, a file
        // missing or replaced) is said as it is; only a file that cannot be read as a database is
        // "not recognised".
        ui::showPlain(db::saysFileCause(message) ? message + QStringLiteral("\r\n\r\n系统将退出！") : kBadDatabaseText);
        requestProgramEnd(1);
        return true;
    }
    ui::showPlain(message);
    return false;
}

TF_DataModule* createDataModule()
{
    db::registerBooleanColumns(booleanColumns());  // yes/no columns read as "True"/"False"
    destroyDataModule();
    F_DataModule = new TF_DataModule();
    return F_DataModule;
}

void destroyDataModule()
{
    if (F_DataModule) setSessionOperator(F_DataModule->ADOConn, -1);  // the login ends with its set
    delete F_DataModule;
    F_DataModule = nullptr;
}

}  // namespace jxc
