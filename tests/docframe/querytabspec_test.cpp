// The query tab's views and columns as the kinds take them from the frame: the names of the list
// prints follow the kind's report prefix, the per-goods view opens documents from its detail.

#include "docframe/forms/querytab.h"

#include <gtest/gtest.h>

using namespace jxc;
using docframe::ColumnFooter;

namespace {

struct ViewsCase {
    const char* name;
    const char* prefix;
    const char* numberField;
    const char* templates;  // the three views' templates, joined by '|'
};

class DocumentViewsTest : public testing::TestWithParam<ViewsCase> {};

TEST_P(DocumentViewsTest, PrintUnderTheKindsNamesAndOpenTheirDocuments)
{
    const ViewsCase& c = GetParam();
    const auto v = docframe::documentViews(QString::fromLatin1(c.prefix), QString::fromLatin1(c.numberField));
    QStringList templates, datasets, captions;
    for (const docframe::QueryViewSpec& view : v) {
        templates << view.reportTemplate;
        datasets << view.reportDataset;
        captions << view.radioCaption;
    }
    EXPECT_EQ(templates.join(QLatin1Char('|')), QString::fromLatin1(c.templates));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(datasets[i] + QStringLiteral(".fr3"), templates[i]);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("单据表"), QStringLiteral("汇总表"), QStringLiteral("明细表")}));
    // The documents by their own number; the per-goods rows by the number of the detail's row.
    EXPECT_EQ(v[0].documentField, QString::fromLatin1(c.numberField));
    EXPECT_TRUE(v[0].listOpensDocument);
    EXPECT_EQ(v[1].documentField, QStringLiteral("gl_djh"));
    EXPECT_TRUE(v[1].documentFromDetail);
    EXPECT_FALSE(v[1].listOpensDocument);
    EXPECT_EQ(v[1].detailLabelFields, QStringList{QStringLiteral("g_name")});
    EXPECT_EQ(v[2].documentField, QStringLiteral("gl_djh"));
    EXPECT_TRUE(v[2].detailCaption.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DocumentViewsTest,
    testing::Values(ViewsCase{"Receipt", "cgjh", "djh", "cgjhdjb.fr3|cgjhhzb.fr3|cgjhmxb.fr3"},
                    ViewsCase{"Sale", "spxs", "djh", "spxsdjb.fr3|spxshzb.fr3|spxsmxb.fr3"},
                    ViewsCase{"PurchaseReturn", "cgth", "gl_djh", "cgthdjb.fr3|cgthhzb.fr3|cgthmxb.fr3"}),
    [](const testing::TestParamInfo<ViewsCase>& i) { return std::string(i.param.name); });

// The per-goods totals count their goods under the kind's label, else under the tab's own.
TEST(GoodsTotalsColumns, CountUnderTheKindsLabel)
{
    for (const QString& label : {QString(), QStringLiteral("品种合计：")}) {
        const QList<docframe::QueryColumn> columns = docframe::goodsTotalsColumns(label);
        ASSERT_EQ(columns.size(), 10);
        EXPECT_EQ(columns[0].field, QStringLiteral("g_sn"));
        EXPECT_EQ(columns[0].footer, ColumnFooter::Label);
        EXPECT_EQ(columns[0].footerLabel, label);
        EXPECT_EQ(columns[1].footer, ColumnFooter::Number);
        EXPECT_FALSE(columns.last().visible);
    }
}

}  // namespace
