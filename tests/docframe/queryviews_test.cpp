// The query tabs' period statement: a head's own values bound before the period, the period up to
// the last second of its end day, and the partner box matched in any of the kind's columns, a typed
// _ or % standing only for itself. Receipts: CJ1 of 东方五金 (DFWJ) on the first day, CJ2 of
// "A_B 商行" in the last second of the end day, CJ3 the next day, CJ4 pending in the period.

#include "support/posting/docfixture.h"

#include "docframe/queryviews.h"

#include <gtest/gtest.h>

using namespace jxc;
using docframe::QueryFilter;

namespace {

const QStringList kAny = {QStringLiteral("全部供货商")};

QDate d(const char* text) { return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd")); }

struct PeriodCase {
    const char* name;
    const char* typed;
    const char* numbers;
};

class FrameServicePeriodQuery : public test::DocTest, public testing::WithParamInterface<PeriodCase> {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        addSupplier(QStringLiteral("S2"));
        c().exec(QStringLiteral("update jxc_ghsxx set ghs_name='东方五金',ghs_jm='DFWJ' where ghs_sn='S1'"));
        c().exec(QStringLiteral("update jxc_ghsxx set ghs_name='A_B 商行',ghs_jm='AB' where ghs_sn='S2'"));
        const char* headers[][4] = {{"CJ1", "S1", "2024-03-01 08:00:00", "1"},
                                    {"CJ2", "S2", "2024-03-31 23:59:30", "1"},
                                    {"CJ3", "S1", "2024-04-01 00:00:00", "1"},
                                    {"CJ4", "S1", "2024-03-02 00:00:00", "0"}};
        for (const auto& h : headers)
            c().exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,j_jhrq,j_status) values (?,?,?,?)"),
                     {QString::fromLatin1(h[0]), QString::fromLatin1(h[1]), QString::fromLatin1(h[2]), QString::fromLatin1(h[3]).toInt()});
    }
};

TEST_P(FrameServicePeriodQuery, ListsTheRowsOfThePeriodWhosePartnerMatches)
{
    const PeriodCase& k = GetParam();
    const QueryFilter f = QueryFilter::make(d("2024-03-01"), d("2024-03-31"), QString::fromUtf8(k.typed), kAny);
    const docframe::QuerySql q = docframe::periodQuery(
        {QStringLiteral("select a.gl_djh from jxc_jhd a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn "
                        "where a.j_status=? and a.j_jhrq>=? and a.j_jhrq<=?"),
         {1}},
        f, {QStringLiteral("b.ghs_sn"), QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm")},
        QStringLiteral(" order by a.gl_djh"));
    EXPECT_EQ(rows(q.sql, q.params).toStdString(), std::string(k.numbers));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameServicePeriodQuery,
    testing::Values(PeriodCase{"NothingTyped", "", "CJ1,CJ2"},
                    PeriodCase{"AnyPartnerText", "全部供货商", "CJ1,CJ2"},
                    PeriodCase{"Name", "东方", "CJ1"},
                    PeriodCase{"ShortCode", "AB", "CJ2"},
                    PeriodCase{"Code", "S2", "CJ2"},
                    PeriodCase{"UnderscoreIsItself", "A_B", "CJ2"},
                    PeriodCase{"UnderscoreMatchesNoOtherSign", "东_五", ""},
                    PeriodCase{"Percent", "%", ""}),
    [](const testing::TestParamInfo<PeriodCase>& i) { return std::string(i.param.name); });

}  // namespace
