#pragma once
// The data module: owns the connections and every shared query of the system. Created once at
// start-up, right after the main window, and alive until the program ends. Widget-free; the
// grids bind to its queries by pointer.

#include "platform/app/idlecopyback.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/excel/excelconnection.h"

#include <QObject>

#include <memory>

namespace jxc {

// Work queries whose SQL the windows set before opening them.
#define JXC_WORK_QUERIES(X)                                                                                      \
    X(QueryGoodsFilter) X(Q_Goods) X(Q_GoodsPrin) X(Q_GoodsClass) X(Q_Importchk) X(Q_Import) X(Q_ImportData)   \
    X(Q_Ghsxx) X(Q_Khtype) X(Q_Khxx) X(Q_Goods1) X(Q_Goods2) X(Q_Jhsp) X(Q_GoodsJh) X(Q_Tempspxf) X(Q_Shdj)     \
    X(Q_Shsp) X(Q_Thsp) X(Q_GoodsTh) X(Q_GoodsHZ) X(Q_GoodsList) X(Q_Thd) X(Q_Thsp2) X(Q_GoodsListTh) X(Q_Log)  \
    X(Q_Nzjs) X(Q_Kcbj) X(Q_Plxx) X(Q_Ysk) X(Q_Yskhz) X(Q_Yskdj) X(Q_JhLs) X(Q_Scrksp) X(Q_Scrkspwsh)           \
    X(Q_Scrkdwsh) X(Q_GhsDJ) X(Q_Scrk11) X(Q_Scrk12) X(Q_Scrk21) X(Q_Scrk22) X(Q_Scrk3) X(Q_Bmlysp)             \
    X(Q_BmlyDjb) X(Q_BmlyDjb2) X(Q_BmlyHzb) X(Q_BmlyHzb2) X(Q_BmlyMxb) X(Q_Lsxssp) X(Q_Xsth) X(Q_GoodsXs)      \
    X(Q_GoodsKhHZ) X(Q_GoodsXsth) X(Q_Xsthd) X(Q_Xsth2) X(Q_XsLs) X(Q_KhDj) X(Q_KhDjList) X(Q_GXsHZ) X(Q_GList) \
    X(Q_GList2) X(Q_Rktj) X(Q_Kcpdsp) X(Q_Kcpd) X(Q_Kcpdsp2) X(Q_Kcpdcx) X(Q_Kcpdcx1) X(Q_Kcpdcx2) X(Q_Kccx)   \
    X(Q_Kccx_Mx) X(Q_Jxcmx) X(Q_Jxchz) X(Q_Goods3) X(Q_JhImport) X(Q_Khbj) X(Q_Mltj) X(Q_Fhtj) X(Q_Bmlycx1)     \
    X(Q_Bmlycx2) X(Q_GoodsTmp) X(Q_GoodsDw) X(Q_GoodsRemind) X(Q_Xjyh2) X(Q_Sjtx1) X(Q_Djcx1) X(Q_Djcx2)        \
    X(Q_Dept2) X(Q_Bqjl) X(Q_Xmb)

// Queries created with their SQL; their users open, refresh and close them without changing it.
#define JXC_FIXED_QUERIES(X)                                                                                    \
    X(ADOQueryGoodsClass, "select * from jxc_goodsclass order by gc_key")                                      \
    X(ADOQueryGoodsClass2, "select * from jxc_goodsclass where gc_pid<>0 order by gc_key")                     \
    X(Q_GClass5, "select * from jxc_goodsclass order by gc_key")                                               \
    X(Q_GClassA, "select * from jxc_goodsclass order by gc_key")                                               \
    X(Q_GCSpxs, "select * from jxc_goodsclass where gc_pid<>0 order by gc_key")                                \
    X(Q_GoodsClassXsth, "select * from jxc_goodsclass where gc_pid<>0 order by gc_key")                        \
    X(Q_Color, "select * from jxc_color order by id desc")                                                     \
    X(Q_Dw, "select * from jxc_dw order by id desc")                                                           \
    X(Q_Hjxx, "select * from jxc_hjxx order by id")                                                            \
    X(Q_GhsType, "select * from jxc_ghstype order by id")                                                      \
    X(Q_Zone, "select * from jxc_zone order by id")                                                            \
    X(Q_Tm, "select a.*,b.g_name,g_sptm,g_sj from jxc_tm a,jxc_goods b where a.g_sn=b.g_sn order by a.id")     \
    X(Q_Goods8,                                                                                                \
      "select g_sn,g_name,g_jm,g_sptm,g_sj from jxc_goods where g_sn<>'00000000' and g_jy=0 and g_sptm<>'' "   \
      "order by g_sn")                                                                                         \
    X(Q_Dept, "select * from jxc_dept order by id")                                                            \
    X(Q_Role, "select * from jxc_role order by id")                                                            \
    X(Q_Admin, "select a.*,b.r_name from jxc_admin a,jxc_role b where a.r_sn=b.r_sn order by a.id")

class TF_DataModule : public QObject {
    Q_OBJECT
public:
    TF_DataModule();
    ~TF_DataModule() override;

    // Runs once at creation: the start-up database made writable and connected.
    void DataModuleCreate();
    // The global exception hook: returns true when the program is being ended.
    bool ApplicationEvents1Exception(const QString& message);

    db::Connection ADOConn;    // the current account set
    db::Connection ADOConnZT;  // the account-set list, open only around its reads and writes
    // The set's file is made whole again each time the program has been idle after a command.
    cmd::IdleCopyBack copyBack{ADOConn};
    excel::ExcelConnection XLSConn;

    db::Query QueryTmp{&ADOConn, QStringLiteral("QueryTmp")};
    db::Query QuerySelect{&ADOConn, QStringLiteral("QuerySelect")};
    db::Query QueryTmp2{&ADOConn, QStringLiteral("QueryTmp2")};
    db::Query QueryTmpZT{&ADOConnZT, QStringLiteral("QueryTmpZT")};
    db::Query QueryXtzt{&ADOConnZT, QStringLiteral("QueryXtzt")};
    db::Query Q_Excel{nullptr, QStringLiteral("Q_Excel")};

#define JXC_DECLARE_QUERY(name) db::Query name{&ADOConn, QStringLiteral(#name)};
    JXC_WORK_QUERIES(JXC_DECLARE_QUERY)
#undef JXC_DECLARE_QUERY
#define JXC_DECLARE_FIXED_QUERY(name, sql) db::Query name{&ADOConn, QStringLiteral(#name)};
    JXC_FIXED_QUERIES(JXC_DECLARE_FIXED_QUERY)
#undef JXC_DECLARE_FIXED_QUERY

    // A query by its name ("Q_Goods"), nullptr when there is none.
    db::Query* queryByName(const QString& name);
};

// The one data module.
extern TF_DataModule* F_DataModule;

// Creates F_DataModule (without connecting); destroys it. Tests create one per case.
TF_DataModule* createDataModule();
void destroyDataModule();

inline const QString kBadDatabaseText = QStringLiteral("数据库格式不可识别！\r\n\r\n系统将退出！");

}  // namespace jxc
