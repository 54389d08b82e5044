// The pending lists' and query tabs' partner texts as the entry windows show them, derived from the
// partner's noun; the pending side of an entry kind and the lists on which only the audit has a
// right, from their values.

#include "docframe/forms/pendingtab.h"
#include "docframe/forms/querytab.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

struct NounCase {
    const char* name;
    const char* noun;
    const char* fieldLabel;
    const char* label;
    const char* all;
    const char* current;
    const char* allCaption;
    const char* currentCaption;
    const char* nameCaption;
};

class PartnerNounTest : public testing::TestWithParam<NounCase> {};

TEST_P(PartnerNounTest, GivesTheListsLabelsAndTheFilterPanelsTexts)
{
    const NounCase& c = GetParam();
    docframe::PendingTabSpec s;
    docframe::setPartnerNoun(s, QString::fromUtf8(c.noun));
    EXPECT_EQ(s.partnerFieldLabel, QString::fromUtf8(c.fieldLabel));
    EXPECT_EQ(s.partnerLabel, QString::fromUtf8(c.label));
    EXPECT_EQ(s.filter.all, QString::fromUtf8(c.all));
    EXPECT_EQ(s.filter.current, QString::fromUtf8(c.current));
    EXPECT_EQ(s.filter.allCaption, QString::fromUtf8(c.allCaption));
    EXPECT_EQ(s.filter.currentCaption, QString::fromUtf8(c.currentCaption));
    EXPECT_EQ(s.filter.nameCaption, QString::fromUtf8(c.nameCaption));
}

// The query tab's partner box takes the pending list's field label and the same panel.
TEST_P(PartnerNounTest, GivesTheQueryTabsLabelAndFilterPanelsTexts)
{
    const NounCase& c = GetParam();
    docframe::QueryTabSpec s;
    docframe::setPartnerNoun(s, QString::fromUtf8(c.noun));
    EXPECT_EQ(s.partnerLabel, QString::fromUtf8(c.fieldLabel));
    EXPECT_EQ(QStringList({s.partnerTexts.all, s.partnerTexts.current, s.partnerTexts.allCaption, s.partnerTexts.currentCaption,
                           s.partnerTexts.nameCaption}),
              QStringList({QString::fromUtf8(c.all), QString::fromUtf8(c.current), QString::fromUtf8(c.allCaption),
                           QString::fromUtf8(c.currentCaption), QString::fromUtf8(c.nameCaption)}));
}

// The entry kind's pending side: the texts standing for every partner and the deletion's logs.
TEST_P(PartnerNounTest, GivesThePendingServicesTextsForEveryPartner)
{
    const NounCase& c = GetParam();
    static const docframe::DocKind doc{};
    const QString paidKept;
    const docframe::PendingKind k = docframe::entryPendingKind(doc, QStringLiteral("jxc_x"), QStringLiteral("x_"),
                                                                QString::fromUtf8(c.noun), QStringLiteral("某单"), &paidKept);
    EXPECT_EQ(k.allPartnersTexts, QStringList({QString::fromUtf8(c.all), QString::fromUtf8(c.current)}));
    EXPECT_EQ(k.deleteLog, QStringLiteral("删除某单："));
    EXPECT_EQ(k.lastLineLog, QStringLiteral("因删除单据的所有商品而删除某单："));
    EXPECT_EQ(k.doc, &doc);
    EXPECT_EQ(k.paidKeptSetting, &paidKept);
    EXPECT_EQ(k.partnerTable + k.partnerPrefix, QStringLiteral("jxc_xx_"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PartnerNounTest,
    testing::Values(NounCase{"Receipt", "供货商", "供货商名称：", "供货商：", "全部供货商", "当前供货商", "查询全部供货商",
                             "查询当前列表中的供货商", "供货商名称"},
                    NounCase{"Sale", "客户", "客户名称：", "客户：", "全部客户", "当前客户", "查询全部客户", "查询当前列表中的客户",
                             "客户名称"}),
    [](const testing::TestParamInfo<NounCase>& i) { return std::string(i.param.name); });

// A list on which only the audit has a right: the kind's right and report prefix, the same
// buttons, a plain partner field.
struct AuditOnlyCase {
    const char* name;
    const char* rightColumn;
    int auditRight;
    const char* prefix;
    const char* changeCaption;
    const char* print;
};

class AuditOnlyPendingSpecTest : public testing::TestWithParam<AuditOnlyCase> {};

TEST_P(AuditOnlyPendingSpecTest, LeavesAddingAndDeletingFreeAndPrintsUnderTheKindsPrefix)
{
    const AuditOnlyCase& c = GetParam();
    const docframe::PendingTabSpec s = docframe::auditOnlyPendingSpec(QString::fromLatin1(c.rightColumn), c.auditRight,
                                                                      QString::fromLatin1(c.prefix), QString::fromUtf8(c.changeCaption));
    EXPECT_EQ(s.rightColumn, QString::fromLatin1(c.rightColumn));
    EXPECT_EQ(s.auditRight, c.auditRight);
    EXPECT_EQ(s.addRight, 0);
    EXPECT_EQ(s.deleteRight, 0);
    EXPECT_FALSE(s.partnerPanel);
    EXPECT_EQ(s.printTemplate, QString::fromLatin1(c.print) + QStringLiteral(".fr3"));
    EXPECT_EQ(s.printDataset, QString::fromLatin1(c.print));
    EXPECT_EQ(s.changeDateCaption, QString::fromUtf8(c.changeCaption));
    using C = docframe::PendingCommand;
    EXPECT_EQ(s.buttons, (QList<C>{C::View, C::Delete, C::Exit, C::Print, C::Audit, C::Export, C::ChangeDate}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, AuditOnlyPendingSpecTest,
                         testing::Values(AuditOnlyCase{"PurchaseReturn", "cggl", 4, "cgth", "更改", "cgthdsh"},
                                         AuditOnlyCase{"Requisition", "xsgl", 6, "bmly", "更改", "bmlydsh"},
                                         AuditOnlyCase{"StockTake", "kcgl", 2, "kcpd", "更改日期", "kcpddsh"}),
                         [](const testing::TestParamInfo<AuditOnlyCase>& i) { return std::string(i.param.name); });

// The leading line columns of an entry window's pending list: the kind's price and quantity typed
// in the grid, its quantity and amount summed, money shown by the kind's right.
TEST(EntryLineColumns, NameTheKindsPriceQuantityAndAmount)
{
    for (const char* prefix : {"jh_", "ls_"}) {
        const QString p = QString::fromLatin1(prefix);
        QStringList fields, editable, summed, money;
        for (const docframe::PendingColumn& c : docframe::entryLineColumns(p)) {
            fields << c.field;
            if (c.editable) editable << c.field;
            if (c.sum) summed << c.field;
            if (c.kind == docframe::PendingColumn::Kind::Money) money << c.field;
        }
        EXPECT_EQ(fields, (QStringList{QStringLiteral("gl_djh"), QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("gg_name"),
                                       QStringLiteral("color_name"), QStringLiteral("dw_name"), p + QStringLiteral("dj"),
                                       p + QStringLiteral("sl"), p + QStringLiteral("zje")}));
        EXPECT_EQ(editable, (QStringList{p + QStringLiteral("dj"), p + QStringLiteral("sl")}));
        EXPECT_EQ(summed, (QStringList{p + QStringLiteral("sl"), p + QStringLiteral("zje")}));
        EXPECT_EQ(money, (QStringList{p + QStringLiteral("dj"), p + QStringLiteral("zje")}));
    }
}

}  // namespace
