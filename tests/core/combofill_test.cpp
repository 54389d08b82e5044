// The combo-box fillers: the order of the leading, keyed and trailing items.

#include "core/dbo.h"
#include "core/forms/combofill.h"
#include "platform/db/dberror.h"
#include "support/fixtures.h"

#include <QComboBox>

using namespace jxc;

namespace {

// Fills one combo box from a table of three units. Insertion order, code order and the blanks
// around one name are chosen so that sorting and trimming show in the result.
class ComboFillTest : public test::DataModuleTest {
protected:
    void SetUp() override
    {
        test::DataModuleTest::SetUp();
        execSql(QStringLiteral("delete from jxc_dw"));
        // Stored out of code order, one with blanks around the name.
        execSql(QStringLiteral("insert into jxc_dw (dw_sn,dw_name) values ('100002',' 箱 '),('100001','个'),('100003','台')"));
    }

    static QStringList texts(const QComboBox& box)
    {
        QStringList t;
        for (int i = 0; i < box.count(); ++i) t << box.itemText(i);
        return t;
    }
    // Reads the keys through getComboKey, the accessor that belongs to the fillers, so the tests
    // don't rely on how a key is stored in the item.
    static QStringList keys(const QComboBox& box)
    {
        QStringList k;
        for (int i = 0; i < box.count(); ++i) k << getComboKey(&box, i);
        return k;
    }

    QComboBox box;
};

TEST_F(ComboFillTest, PlainFillersPutEmptyAndExtraItemsInTheirOwnOrder)
{
    // A leftover item that must be gone after the fill: a filler clears the box before adding.
    box.addItem(QStringLiteral("old"));
    fillComboBox(&box, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"), QStringLiteral("dw_sn"), QStringLiteral("1"),
                 QStringLiteral("全部"));
    // The "1" asks for an empty item, which comes before the extra caption here. The rows follow
    // in dw_sn order, and " 箱 " has lost its blanks.
    EXPECT_EQ(texts(box), (QStringList{QString(), QStringLiteral("全部"), QStringLiteral("个"), QStringLiteral("箱"),
                                       QStringLiteral("台")}));

    // Same arguments as above, but this filler puts the caption before the empty item. Code that
    // picks an item by index depends on which of the two filled the box.
    fillCxComboBox(&box, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"), QStringLiteral("dw_sn"),
                   QStringLiteral("1"), QStringLiteral("全部"));
    EXPECT_EQ(texts(box), (QStringList{QStringLiteral("全部"), QString(), QStringLiteral("个"), QStringLiteral("箱"),
                                       QStringLiteral("台")}));

    // "0" and an empty caption add no leading items. The order may carry a direction: ids follow
    // insertion (箱, 个, 台), so descending gives 台, 个, 箱.
    fillComboBox(&box, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"), QStringLiteral("id desc"),
                 QStringLiteral("0"), QString());
    EXPECT_EQ(texts(box), (QStringList{QStringLiteral("台"), QStringLiteral("个"), QStringLiteral("箱")}));
    EXPECT_EQ(getComboKey(&box, 0), QString());  // plain items carry no key
}

TEST_F(ComboFillTest, KeyFillerPutsItsCaptionFirst)
{
    fillKeyComboBox(&box, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"), QStringLiteral("dw_sn"),
                    QStringLiteral("dw_sn"), QStringLiteral("全部"));
    // Unlike the plain fillers, this one keeps the blanks around " 箱 ".
    EXPECT_EQ(texts(box), (QStringList{QStringLiteral("全部"), QStringLiteral("个"), QStringLiteral(" 箱 "),
                                       QStringLiteral("台")}));
    // The caption's key is "-1", which sets it apart from the unit codes.
    EXPECT_EQ(keys(box), (QStringList{QStringLiteral("-1"), QStringLiteral("100001"), QStringLiteral("100002"),
                                      QStringLiteral("100003")}));
    EXPECT_EQ(box.currentIndex(), -1);  // nothing chosen until the window chooses
}

TEST_F(ComboFillTest, WhereFillerPutsItsCaptionLastAndOnlyWithACondition)
{
    // The condition is passed as a whole clause, with its "where". It drops 100002, and the
    // caption with key "-1" goes after the rows.
    fillKeyComboBoxWhere(&box, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"), QStringLiteral("dw_sn"),
                         QStringLiteral("dw_sn"), QStringLiteral("where dw_sn<>'100002'"), QStringLiteral("全部"));
    EXPECT_EQ(texts(box), (QStringList{QStringLiteral("个"), QStringLiteral("台"), QStringLiteral("全部")}));
    EXPECT_EQ(keys(box), (QStringList{QStringLiteral("100001"), QStringLiteral("100003"), QStringLiteral("-1")}));

    // With an empty condition the caption is left out even though it is passed, so the box holds
    // just the three rows.
    fillKeyComboBoxWhere(&box, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"), QStringLiteral("dw_sn"),
                         QStringLiteral("dw_sn"), QString(), QStringLiteral("全部"));
    EXPECT_EQ(keys(box), (QStringList{QStringLiteral("100001"), QStringLiteral("100002"), QStringLiteral("100003")}));
}

TEST_F(ComboFillTest, SettlementMethodsByKind)
{
    // The kind changes the wording of the second method: "cg" books the rest as payable, "xs" as
    // receivable. Both use the keys 1 and 2, so a stored key needs its kind to be read correctly.
    fillJsfsComboBox(&box, QStringLiteral("cg"));
    EXPECT_EQ(texts(box), (QStringList{QStringLiteral("按实付款结算"), QStringLiteral("余款记入应付帐")}));
    EXPECT_EQ(keys(box), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    fillJsfsComboBox(&box, QStringLiteral("xs"));
    EXPECT_EQ(texts(box), (QStringList{QStringLiteral("按实付款结算"), QStringLiteral("余款记入应收帐")}));
    EXPECT_EQ(keys(box), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(ComboFillTest, NamesThatAreNotPlainIdentifiersAreRefused)
{
    // The table name carries a second statement. It has to be refused with DbError before any of
    // it runs, which the check for the table afterwards confirms.
    EXPECT_THROW(fillComboBox(&box, QStringLiteral("jxc_dw; drop table jxc_dw"), QStringLiteral("dw_name"),
                              QStringLiteral("id"), QStringLiteral("0"), QString()),
                 db::DbError);
    EXPECT_TRUE(currentDb().tableExists(QStringLiteral("jxc_dw")));
}

}  // namespace
