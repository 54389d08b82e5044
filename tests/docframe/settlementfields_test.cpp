// The amounts a receipt and a sale close with: each new document proposes the settlement the
// settings name (the first where they name none of the side's), the settled amount follows the
// due one only where the kind's setting says, and the save takes the settled amount as typed even
// while its box still has the focus.

#include "support/keyboard.h"

#include "core/settings.h"
#include "docframe/forms/settlementfields.h"
#include "platform/grid/currencyedit.h"
#include "platform/ui/form.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace jxc;
using namespace Qt::StringLiterals;

namespace {

// A window's bottom row with the amounts, the source number and a note to leave the boxes for.
class AmountsWindow : public ui::Form {
public:
    AmountsWindow()
    {
        auto* row = new QHBoxLayout(this);
        note = new QLineEdit(this);
        row->addWidget(note);
        amounts.addAmounts(this, row, u"应付金额："_s, u"实付金额："_s, u"tsfje"_s);
        amounts.buildNumber(this);
        row->addWidget(amounts.numberLabel);
        row->addWidget(amounts.number2);
    }
    QLineEdit* note;
    docframe::SettlementFields amounts;
};

class SettlementFieldsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (QString* s : {&csActivatets, &csYsdh}) s->clear();
    }
};

struct ProposedCase {
    const char* name;
    const char* side;
    const char* setting;  // cs_activatets
    int index;
    const char* text;
};

class SettlementProposedTest : public SettlementFieldsTest, public ::testing::WithParamInterface<ProposedCase> {};

TEST_P(SettlementProposedTest, ANewDocumentProposesTheSettlementOfTheSettings)
{
    const ProposedCase& c = GetParam();
    AmountsWindow w;
    w.amounts.settledEdit->setValue(7);
    w.amounts.number2->setText(u"S-1"_s);
    csActivatets = QLatin1String(c.setting);
    w.amounts.reset(QLatin1String(c.side));
    EXPECT_EQ(w.amounts.settlement->currentIndex(), c.index);
    EXPECT_EQ(w.amounts.settlement->currentText(), QString::fromUtf8(c.text));
    EXPECT_EQ(w.amounts.settledEdit->value(), 0.0);
    EXPECT_TRUE(w.amounts.number2->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettlementProposedTest,
    ::testing::Values(ProposedCase{"PurchaseRestToPayable", "cg", "1", 1, "余款记入应付帐"},
                      ProposedCase{"SaleRestToReceivable", "xs", "1", 1, "余款记入应收帐"},
                      ProposedCase{"PaidInFull", "xs", "0", 0, "按实付款结算"},
                      ProposedCase{"NoSuchSettlement", "cg", "2", 0, "按实付款结算"},
                      ProposedCase{"Negative", "xs", "-1", 0, "按实付款结算"},
                      ProposedCase{"Unset", "cg", "", 0, "按实付款结算"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettlementFieldsTest, TheSettledAmountFollowsTheDueOneOnlyWhereTheKindSays)
{
    AmountsWindow w;
    w.amounts.reset(u"cg"_s);
    w.amounts.showDue(28.46, true);
    EXPECT_EQ(w.amounts.due->value(), 28.46);
    EXPECT_EQ(w.amounts.settledEdit->value(), 28.46);
    w.amounts.settledEdit->setValue(10);
    w.amounts.showDue(30, false);
    EXPECT_EQ(w.amounts.due->value(), 30.0);
    EXPECT_EQ(w.amounts.settledEdit->value(), 10.0);
}

TEST_F(SettlementFieldsTest, TheSaveTakesTheAmountAsTypedWhileItsBoxHasTheFocus)
{
    csYsdh = u"1"_s;
    AmountsWindow w;
    w.show();
    w.activateWindow();
    QApplication::processEvents();
    w.amounts.reset(u"xs"_s);
    EXPECT_TRUE(w.amounts.number2->isVisibleTo(&w));
    w.amounts.showDue(50, true);
    w.amounts.settlement->setCurrentIndex(1);
    w.amounts.number2->setText(u"NO-7"_s);
    w.amounts.settledEdit->setFocus();
    w.amounts.settledEdit->selectAll();
    test::typeInto(w.amounts.settledEdit, u"12.5"_s);
    ASSERT_TRUE(w.amounts.settledEdit->hasFocus());
    EXPECT_EQ(w.amounts.settled(), 12.5);
    docframe::SaveInput in;
    w.amounts.fill(in);
    EXPECT_EQ(in.paid, 12.5);
    EXPECT_EQ(in.settlement, 1);
    EXPECT_EQ(in.number2, u"NO-7"_s);
    // Without the setting the source number is not shown.
    csYsdh = u"0"_s;
    w.amounts.reset(u"xs"_s);
    EXPECT_FALSE(w.amounts.number2->isVisibleTo(&w));
    EXPECT_FALSE(w.amounts.numberLabel->isVisibleTo(&w));
}

}  // namespace
