// The goods facts above every line editor's boxes: each kind's captions in its reading order, in a
// box two pairs a row or one a row on a field grid, and the facts read from the goods row, blank
// for a goods not found, the colour and its caption shown only with colours on.

#include "support/posting/docfixture.h"

#include "core/settings.h"
#include "docframe/forms/goodsfacts.h"
#include "platform/ui/kit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// The captions in reading order (left to right, then down) with the value each one stands for.
QStringList readCaptions(QGridLayout* g, const docframe::GoodsFacts& f)
{
    // Each value label is paired with a word and later matched by widget pointer, so the result
    // doesn't depend on what the labels currently show.
    const QList<std::pair<QLabel*, QString>> values{{f.gsn, QStringLiteral("code")},   {f.gname, QStringLiteral("name")},
                                                    {f.ggname, QStringLiteral("spec")}, {f.dwname, QStringLiteral("unit")},
                                                    {f.gsccs, QStringLiteral("maker")}, {f.colorname, QStringLiteral("colour")},
                                                    {f.gkc, QStringLiteral("stock")},   {f.gbz, QStringLiteral("note")}};
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) {
        // A caption sits in an even column with its value just right of it, so the step is two.
        // The bound keeps c + 1 inside the grid: four columns give c = 0 and 2, and a fifth,
        // unpaired column is never read.
        for (int c = 0; c + 1 < g->columnCount(); c += 2) {
            QLayoutItem* caption = g->itemAtPosition(r, c);
            QLayoutItem* value = g->itemAtPosition(r, c + 1);
            // A pair with either cell empty is passed over, so a short last row or an unused grid
            // row adds no entry.
            if (!caption || !value) continue;
            // A value widget that is none of f's labels stays "?", which makes the comparison fail
            // visibly instead of dropping the cell.
            QString what = QStringLiteral("?");
            for (const auto& [label, name] : values)
                if (value->widget() == label) what = name;
            // Caption and word are joined, so 规格型号： beside f.ggname reads 规格型号：spec. A right
            // caption beside the wrong value fails just as a wrong order does.
            out << qobject_cast<QLabel*>(caption->widget())->text() + what;
        }
    }
    return out;
}

// One kind's style with the captions it must give. The name becomes part of the test's name, so it
// must be unique and hold only letters, digits or underscores.
struct FactsCase {
    const char* name;
    docframe::GoodsFactsStyle style;
    bool rows;  // one a row on a field grid, else two pairs a row in a box
    QStringList captions;
};

class GoodsFactsLayout : public testing::TestWithParam<FactsCase> {};

TEST_P(GoodsFactsLayout, ReadsTheKindsCaptionsInItsOrder)
{
    const FactsCase& k = GetParam();
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    docframe::GoodsFacts f;
    QGridLayout* grid = nullptr;
    // The rows builder fills a grid made here, which can be read directly. The box builder makes
    // its own group box, so its grid has to be looked up under w afterwards.
    if (k.rows) {
        auto* rows = new ui::FieldGrid(&w);
        f = docframe::addGoodsFactsRows(rows, &w, k.style);
        lay->addLayout(rows);
        grid = rows;
    } else {
        f = docframe::addGoodsFactsBox(&w, lay, k.style);
        // The cast gives null when the box's layout is not a grid, and the assertion below stops
        // the test before readCaptions uses it.
        grid = qobject_cast<QGridLayout*>(w.findChild<QGroupBox*>()->layout());
    }
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(readCaptions(grid, f), k.captions);
    // readCaptions finds captions by position alone, so this checks that f.lColor is really the
    // colour's caption, the label that is hidden with colours off.
    EXPECT_EQ(f.lColor->text(), k.style.colour);
}

// The style is taken by value, so the shared constant stays as it is and ProductionRows differs
// from RequisitionRows only in having the colour before the maker.
docframe::GoodsFactsStyle colourFirst(docframe::GoodsFactsStyle s)
{
    s.colourFirst = true;
    return s;
}

// The padding inside the captions is part of the comparison: plain spaces for the sales box, none
// for the purchase box, full-width spaces for the two row grids.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GoodsFactsLayout,
    testing::Values(
        FactsCase{"SalesBox", docframe::kSalesFacts, false,
                  {QStringLiteral("商品编号：code"), QStringLiteral("商品名称：name"), QStringLiteral("规格型号：spec"),
                   QStringLiteral("单        位：unit"), QStringLiteral("生产厂商：maker"), QStringLiteral("颜        色：colour"),
                   QStringLiteral("当前库存：stock"), QStringLiteral("备        注：note")}},
        FactsCase{"PurchaseBox", docframe::kPurchaseFacts, false,
                  {QStringLiteral("商品编号：code"), QStringLiteral("商品名称：name"), QStringLiteral("规格型号：spec"),
                   QStringLiteral("单位：unit"), QStringLiteral("颜色：colour"), QStringLiteral("生产厂商：maker"),
                   QStringLiteral("当前库存：stock"), QStringLiteral("备注：note")}},
        FactsCase{"RequisitionRows", docframe::kStockDocFacts, true,
                  {QStringLiteral("商品编号：code"), QStringLiteral("商品名称：name"), QStringLiteral("规格型号：spec"),
                   QStringLiteral("单　　位：unit"), QStringLiteral("生产厂商：maker"), QStringLiteral("颜　　色：colour"),
                   QStringLiteral("当前库存：stock"), QStringLiteral("备　　注：note")}},
        FactsCase{"ProductionRows", colourFirst(docframe::kStockDocFacts), true,
                  {QStringLiteral("商品编号：code"), QStringLiteral("商品名称：name"), QStringLiteral("规格型号：spec"),
                   QStringLiteral("单　　位：unit"), QStringLiteral("颜　　色：colour"), QStringLiteral("生产厂商：maker"),
                   QStringLiteral("当前库存：stock"), QStringLiteral("备　　注：note")}}),
    [](const testing::TestParamInfo<FactsCase>& i) { return std::string(i.param.name); });

// A sales box and one goods item, A1, whose facts all differ, so a label filled from the wrong
// column shows up.
class GoodsFactsShown : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // The last argument is the stock, read back below as "12.5".
        addGoods(QStringLiteral("A1"), 2.0, 12.5);
        c().exec(QStringLiteral("update jxc_goods set g_name='螺丝刀',gg_name='十字',dw_name='把',g_sccs='东方五金',color_name='红',"
                                "g_bz='易碎' where g_sn='A1'"));
        lay = new QVBoxLayout(&w);
        f = docframe::addGoodsFactsBox(&w, lay, docframe::kSalesFacts);
    }
    void TearDown() override
    {
        // csYs is shared beyond this fixture, so it is cleared to keep one test's colour setting
        // out of the next.
        csYs.clear();
        DocTest::TearDown();
    }
    QStringList texts() const
    {
        QStringList out;
        // The order here is the one the expected lists below are written in.
        for (QLabel* l : {f.gsn, f.gname, f.ggname, f.dwname, f.gsccs, f.colorname, f.gkc, f.gbz}) out << l->text();
        return out;
    }
    QWidget w;
    QVBoxLayout* lay = nullptr;
    docframe::GoodsFacts f;
};

TEST_F(GoodsFactsShown, TheGoodsRowFillsTheFactsAndAGoodsNotFoundBlanksThem)
{
    // The box was already built in SetUp, so it is showGoodsFacts that applies the colour setting,
    // at each call.
    csYs = QStringLiteral("1");
    docframe::showGoodsFacts(f, QStringLiteral("A1"));
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("A1"), QStringLiteral("螺丝刀"), QStringLiteral("十字"), QStringLiteral("把"),
                                    QStringLiteral("东方五金"), QStringLiteral("红"), QStringLiteral("12.5"), QStringLiteral("易碎")}));
    // w is never shown, so isVisible() would be false for both labels. isVisibleTo asks whether
    // they would appear if w were shown.
    EXPECT_TRUE(f.colorname->isVisibleTo(&w));
    EXPECT_TRUE(f.lColor->isVisibleTo(&w));

    // The goods of an earlier opening leaves nothing behind.
    docframe::showGoodsFacts(f, QStringLiteral("NONE"));
    // All eight labels must be blank. Qt treats a null and an empty string as equal, so either one
    // passes.
    EXPECT_EQ(texts(), QStringList(8, QString()));
}

TEST_F(GoodsFactsShown, WithColoursOffTheColourAndItsCaptionAreHidden)
{
    csYs = QStringLiteral("0");
    docframe::showGoodsFacts(f, QStringLiteral("A1"));
    EXPECT_FALSE(f.colorname->isVisibleTo(&w));
    EXPECT_FALSE(f.lColor->isVisibleTo(&w));
    // Only the visibility changes: the colour is still read from the row and kept in the hidden
    // label.
    EXPECT_EQ(f.colorname->text(), QStringLiteral("红"));
}

}  // namespace
