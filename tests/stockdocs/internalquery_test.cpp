// The query views of the four internal kinds (requisition, its return, production receipt, rework
// return), headless: the department box and the key box filter apart, and the per-goods
// summary's detail keeps to the department of its row by code, even where two departments share
// a name. Documents are marked audited directly; the views read headers and lines only.

#include "support/posting/docfixture.h"

#include "docframe/queryviews.h"
#include "stockdocs/productionquery.h"
#include "stockdocs/requisitionquery.h"
#include "stockdocs/returnquery.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace jxc::test {
namespace {

using docframe::QueryFilter;
using docframe::QuerySql;
using docframe::QueryView;

struct KindCase {
    const char* name;
    const char* prefix;   // LY, LT, SC or ST
    const char* audited;  // marks every header audited
    std::function<std::unique_ptr<docframe::QuerySource>()> source;
};

class InternalQuery : public DocTest, public testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        addGoods(QStringLiteral("P1"));
        addGoods(QStringLiteral("P2"));
        // 设备部 renamed: two departments now called 生产部.
        c().exec(QStringLiteral("update jxc_dept set de_name='生产部' where de_sn='100003'"));
        write(no(1), {{QStringLiteral("P1"), 2, 3}}, QStringLiteral("100002"));
        write(no(2), {{QStringLiteral("P1"), 5, 3}}, QStringLiteral("100003"));
        write(no(3), {{QStringLiteral("P2"), 1, 1}}, QStringLiteral("100001"));
        c().exec(QString::fromLatin1(GetParam().audited));
        source = GetParam().source();
    }
    void write(const QString& n, const std::vector<DocLine>& lines, const QString& department)
    {
        const QString date = QStringLiteral("2024-06-12");
        const QString kind = QString::fromLatin1(GetParam().prefix);
        if (kind == QLatin1String("LY")) writeRequisition(n, date, lines, department);
        else if (kind == QLatin1String("LT")) writeRequisitionReturn(n, date, lines, department);
        else if (kind == QLatin1String("SC")) writeProductionReceipt(n, date, lines, department);
        else writeReworkReturn(n, date, lines, department);
    }
    static QString no(int n) { return QString::fromLatin1(GetParam().prefix) + QStringLiteral("2406121000%1").arg(n); }
    static QueryFilter june(const QString& department = {}, const QString& key = {})
    {
        QueryFilter f{QStringLiteral("2024-06-01"), QStringLiteral("2024-06-30 23:59:59"), department};
        f.key = key;
        return f;
    }
    QString list(QueryView v, const QueryFilter& f, const char* fields)
    {
        const QuerySql q = source->list(v, f);
        return rows(QStringLiteral("select %1 from (").arg(QLatin1String(fields)) + q.sql + QStringLiteral(") x order by 1,2"), q.params);
    }
    QString detail(const QString& goods, const QString& department)
    {
        const QuerySql q = source->goodsDetailInGroup(goods, department, june());
        return rows(QStringLiteral("select gl_djh from (") + q.sql + QStringLiteral(") x"), q.params);
    }
    std::unique_ptr<docframe::QuerySource> source;
};

TEST_P(InternalQuery, DepartmentAndKeyBoxesFilterApartAndTheSummaryDetailKeepsToItsDepartmentsCode)
{
    // The summary: one row per goods item and department.
    EXPECT_EQ(list(QueryView::GoodsTotals, june(), "g_sn,de_sn"), QStringLiteral("P1:100002,P1:100003,P2:100001"));
    // Each row's detail holds its own department's lines only.
    EXPECT_EQ(detail(QStringLiteral("P1"), QStringLiteral("100002")), no(1));
    EXPECT_EQ(detail(QStringLiteral("P1"), QStringLiteral("100003")), no(2));

    // The department box matches the name, the key box the number in the document view.
    EXPECT_EQ(list(QueryView::Documents, june(QStringLiteral("生产")), "gl_djh,de_name"),
              no(1) + QStringLiteral(":生产部,") + no(2) + QStringLiteral(":生产部"));
    EXPECT_EQ(list(QueryView::Documents, june(QStringLiteral("生产"), no(2)), "gl_djh,de_name"), no(2) + QStringLiteral(":生产部"));
    EXPECT_EQ(list(QueryView::Documents, june(QStringLiteral("默认"), no(2)), "gl_djh,de_name"), QString());
    // The goods in the summary, both boxes together.
    EXPECT_EQ(list(QueryView::GoodsTotals, june({}, QStringLiteral("P2")), "g_sn,de_sn"), QStringLiteral("P2:100001"));
    EXPECT_EQ(list(QueryView::GoodsTotals, june(QStringLiteral("生产"), QStringLiteral("P2")), "g_sn,de_sn"), QString());
}

// A typed _ is no wildcard, in the department box and in the key box.
TEST_P(InternalQuery, AnUnderscoreTypedInEitherBoxIsSearchedAsItself)
{
    c().exec(QStringLiteral("update jxc_dept set de_name='A_1部' where de_sn='100002'"));
    c().exec(QStringLiteral("update jxc_dept set de_name='AB1部' where de_sn='100003'"));
    EXPECT_EQ(list(QueryView::Documents, june(QStringLiteral("A_1")), "gl_djh,de_name"), no(1) + QStringLiteral(":A_1部"));
    // "1000_" as a pattern would take every number "…10001", "…10002", "…10003".
    EXPECT_EQ(list(QueryView::Documents, june({}, QStringLiteral("1000_")), "gl_djh,de_name"), QString());
    EXPECT_EQ(list(QueryView::GoodsTotals, june({}, QStringLiteral("P_")), "g_sn,de_sn"), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, InternalQuery,
    testing::Values(KindCase{"Requisition", "LY", "update jxc_bmlyd set ly_status=1",
                             [] { return std::make_unique<stockdocs::RequisitionQuery>(1); }},
                    KindCase{"RequisitionReturn", "LT", "update jxc_bmlyd set ly_status=1",
                             [] { return std::make_unique<stockdocs::RequisitionReturnQuery>(); }},
                    KindCase{"Production", "SC", "update jxc_scrkd set sc_status=1",
                             [] { return std::make_unique<stockdocs::ProductionQuery>(false); }},
                    KindCase{"Rework", "ST", "update jxc_scrkd set sc_status=1",
                             [] { return std::make_unique<stockdocs::ProductionQuery>(true); }}),
    [](const testing::TestParamInfo<KindCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jxc::test
