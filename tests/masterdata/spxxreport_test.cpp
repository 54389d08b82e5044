// The goods list template: it loads, and prints the goods with their count and stock total.

#include "masterdatafixture.h"

#include "masterdata/goodscatalog.h"
#include "platform/db/query.h"
#include "platform/report/report.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

using namespace jxc;

namespace {

class SpxxReportTest : public test::MasterdataTest {};

TEST_F(SpxxReportTest, ListsTheGoodsWithCountAndStockTotal)
{
    QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
    // Without the environment variable, the build directory is taken as the parent of the
    // executable's own; the template is looked up beneath it.
    if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    for (const char* sn : {"20000001", "20000002"}) storeGoods(QString::fromLatin1(sn));
    // The stocks 12.5 and 7 are chosen to add up to the 19.50 expected below. Only this row is
    // renamed, so the other is recognised by its number 20000002.
    c().exec(QStringLiteral("update jxc_goods set g_jy=0,g_kc=12.5,g_name='铅笔' where g_sn='20000001'"));
    c().exec(QStringLiteral("update jxc_goods set g_jy=0,g_kc=7 where g_sn='20000002'"));
    masterdata::GoodsCatalog cat(true);
    cat.activate();
    // Declared before the report, which is handed its address, so the query is destroyed after the
    // report. It runs the catalog's own list SQL, which ties the template to the columns that list
    // really returns.
    db::Query goods(&c(), {});
    goods.open(cat.listSql().sql, cat.listSql().params);

    report::Report r;
    ASSERT_TRUE(r.loadFromFile(build + QStringLiteral("/app/report/spxx.fr3")));
    r.setDataset(QStringLiteral("frxDBDataset1"), &goods);
    r.setVariable(QStringLiteral("goodsclass"), QStringLiteral("所有类别"));
    r.setVariable(QStringLiteral("comName"), QStringLiteral("华东商行"));
    for (const char* v : {"comTele", "comLxr", "comNote", "comAddress"})
        r.setVariable(QString::fromLatin1(v), QString());
    r.prepareReport();
    ASSERT_EQ(r.pageCount(), 1);
    const QString path = dir->file(QStringLiteral("spxx.html"));
    r.exportHtml(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    // The count of 2 and the total of 19.50 are computed from the rows; the shop and class texts
    // come from the variables set above.
    for (const char* s : {"华东商行", "商品类别：所有类别", "铅笔", "20000002", "商品数：2", "19.50"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(s))) << s;
}

}  // namespace
