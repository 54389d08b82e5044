// Entering the query tab again, in a window of the frame's own over the receipt tables: by default
// the tab goes back to the document view and queries it; a kind that keeps the view finds the
// view it left, queried again. Clock pinned to 2024-03-05.

#include "support/posting/docfixture.h"

#include "docframe/documentservice.h"
#include "docframe/forms/docwindow.h"
#include "docframe/forms/querytab.h"
#include "platform/grid/dbgrid.h"

#include <QApplication>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace jxc;
using docframe::QueryView;

namespace {

// Plays a clerk who picks a view on the query tab, leaves the tab and comes back, and checks which
// view is shown and that its rows are fresh. The fixture stores and audits one receipt, then run()
// registers a script for the window's class name and opens a FrameWindow modally, and the script
// does its work inside that modal run. The window gets its statements from ReceiptSource and its
// columns from querySpec(), so the field names in the two must agree. Fixture and window share one
// DocumentService, and receipts written by the script reach the tab through the database alone.
docframe::DocKind receiptKind()
{
    docframe::DocKind k;
    k.type = &posting::docTypeInfo(posting::DocType::CJ);
    k.entryKey = QStringLiteral("cgjh");
    return k;
}

// The audited receipts, the goods they hold and their ledger rows, each over the whole period.
class ReceiptSource : public docframe::QuerySource {
public:
    docframe::QuerySql list(QueryView view, const docframe::QueryFilter& f) const override
    {
        // Each statement takes exactly two values, the period's start and then its end, in the
        // order of its question marks. Documents come from the receipt heads with j_status=1, the
        // other two views from the goods rows flagged 'cj'.
        switch (view) {
        case QueryView::Documents:
            return {QStringLiteral("select gl_djh from jxc_jhd where j_status=1 and j_jhrq>=? and j_jhrq<=? order by gl_djh"),
                    {f.from, f.to}};
        case QueryView::GoodsTotals:
            return {QStringLiteral("select g_sn,sum(gl_sl) as sl from jxc_goodslist where gl_flag='cj' and gl_kdrq>=? and gl_kdrq<=? "
                                   "group by g_sn order by g_sn"),
                    {f.from, f.to}};
        case QueryView::Lines:
            return {QStringLiteral("select gl_djh,g_sn,gl_sl from jxc_goodslist where gl_flag='cj' and gl_kdrq>=? and gl_kdrq<=? "
                                   "order by id"),
                    {f.from, f.to}};
        }
        return {};
    }
    docframe::QuerySql documentDetail(const QString& number) const override
    {
        // No period here: the number alone picks the document's lines.
        return {QStringLiteral("select g_sn,gl_sl from jxc_goodslist where gl_djh=? order by id"), {number}};
    }
    docframe::QuerySql goodsDetail(const QString& goods, const docframe::QueryFilter& f) const override
    {
        return {QStringLiteral("select gl_djh,gl_sl from jxc_goodslist where g_sn=? and gl_kdrq>=? and gl_kdrq<=? order by id"),
                {goods, f.from, f.to}};
    }
};

docframe::QueryTabSpec querySpec(bool keepView)
{
    using docframe::column;
    docframe::QueryTabSpec s;
    s.partnerPanel = false;
    // The one setting in which the cases differ; the rest of the tab is the same for all of them.
    s.keepViewOnEnter = keepView;
    s.views = docframe::documentViews(QStringLiteral("cgjh"), QStringLiteral("gl_djh"));
    s.views[0].columns = {column("gl_djh", "单据号", 120)};
    s.views[0].detailColumns = {column("g_sn", "商品编号", 100), column("gl_sl", "数量", 80)};
    // "sl" is the alias the totals statement gives to sum(gl_sl), so the two must be renamed
    // together.
    s.views[1].columns = {column("g_sn", "商品编号", 100), column("sl", "数量", 80)};
    s.views[1].detailColumns = {column("gl_djh", "单据号", 120), column("gl_sl", "数量", 80)};
    // This view gets no detail columns, since each of its rows is already a single line.
    s.views[2].columns = {column("gl_djh", "单据号", 120), column("g_sn", "商品编号", 100), column("gl_sl", "数量", 80)};
    return s;
}

class FrameWindow : public docframe::DocWindow {
public:
    FrameWindow(docframe::DocumentService& service, bool keepView) : DocWindow(windowSpec(), service)
    {
        // Called from this constructor's body, so virtual calls made beneath it reach the
        // overrides below; from the DocWindow constructor they would not.
        build();
        setQueryTab(querySpec(keepView), source_);
    }

protected:
    void addGridColumns() override { addGoodsColumns(QStringLiteral("jh_"), false); }
    void openPicker() override {}
    void openLineEditor() override {}

private:
    // Static because its result is an argument of the base constructor, which runs before any
    // member of this class exists.
    static docframe::DocWindowSpec windowSpec()
    {
        docframe::DocWindowSpec s;
        // run() registers its script under this same string.
        s.className = QStringLiteral("TF_QueryFrame");
        s.caption = QStringLiteral("入库");
        // The query tab is the third caption, hence index 2 wherever the script selects it.
        s.tabCaptions = {QStringLiteral("入库单"), QStringLiteral("待审核"), QStringLiteral("查询")};
        s.rightColumn = QStringLiteral("cggl");
        s.barcodePanel = false;
        return s;
    }
    ReceiptSource source_;
};

// With keepView false the expected view is Documents whatever was chosen; with it true, entered
// equals chosen.
struct EnterCase {
    const char* name;
    bool keepView;
    QueryView chosen;    // the view the clerk leaves the tab in
    QueryView entered;   // the view the tab shows when entered again
};

class QueryTabEnterTest : public test::DocTest, public testing::WithParamInterface<EnterCase> {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        addGoods(QStringLiteral("G1"), 10.0, 0.0);
        addGoods(QStringLiteral("G2"), 4.0, 0.0);
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 2, 10}});
        // The document view lists only heads with j_status=1, so an unaudited receipt would not
        // show there. One receipt with one line gives one row in each of the three views.
        ASSERT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
    }
    // The window shown with its query tab on, `script` played in it.
    void run(const std::function<void(FrameWindow*)>& script)
    {
        // Registered before runModal(), which would otherwise find no script to play. The cast is
        // unchecked and relies on the class name belonging to FrameWindow alone.
        dialogs->onModal(QStringLiteral("TF_QueryFrame"), [script](ui::Form* f) {
            auto* w = static_cast<FrameWindow*>(f);
            w->cxPage->setCurrentIndex(2);
            QApplication::processEvents();
            script(w);
        });
        FrameWindow w(service, GetParam().keepView);
        dialogs->runModal(&w);
    }
    // Lives in the fixture and so outlasts the window, which is local to run().
    docframe::DocumentService service{receiptKind()};
};

TEST_P(QueryTabEnterTest, EnteringAgainShowsTheKindsViewQueriedAgain)
{
    const EnterCase& k = GetParam();
    run([&](FrameWindow* w) {
        docframe::QueryTab* q = w->queryTab;
        ASSERT_EQ(q->view(), QueryView::Documents);
        // The radios are indexed by the value of QueryView, so their order has to follow the enum.
        q->radios[static_cast<size_t>(k.chosen)]->click();
        ASSERT_EQ(q->view(), k.chosen);
        ASSERT_EQ(q->listGrid(k.chosen)->rowCount(), 1);
        // Meanwhile a second receipt is audited, of other goods: whatever view shows, it shows it.
        writeReceipt(QStringLiteral("CJ24030510001"), QStringLiteral("2024-03-05"), {{QStringLiteral("G2"), 3, 4}});
        ASSERT_TRUE(audit(QStringLiteral("CJ24030510001")).isDone());
        // The tab has to be left first: selecting the index that is already current signals no
        // change and would not count as entering.
        w->cxPage->setCurrentIndex(0);
        QApplication::processEvents();
        w->cxPage->setCurrentIndex(2);
        QApplication::processEvents();
        EXPECT_EQ(q->view(), k.entered);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(q->radios[i]->isChecked(), i == static_cast<size_t>(k.entered)) << i;
        // The second receipt holds G2 on purpose. Had it held 3 more of G1, the totals would still
        // be one row, now 5 instead of 2, and the row count could not tell a fresh query from a
        // stale one.
        EXPECT_EQ(q->listGrid(k.entered)->rowCount(), 2);
    });
}

// FrameStaysOnTheDocuments changes no view, so its second row shows that entering queries again
// even when the view stays the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryTabEnterTest,
    testing::Values(EnterCase{"FrameGoesBackFromTheTotals", false, QueryView::GoodsTotals, QueryView::Documents},
                    EnterCase{"FrameGoesBackFromTheLines", false, QueryView::Lines, QueryView::Documents},
                    EnterCase{"FrameStaysOnTheDocuments", false, QueryView::Documents, QueryView::Documents},
                    EnterCase{"KeptTotals", true, QueryView::GoodsTotals, QueryView::GoodsTotals},
                    EnterCase{"KeptLines", true, QueryView::Lines, QueryView::Lines}),
    [](const testing::TestParamInfo<EnterCase>& i) { return std::string(i.param.name); });

}  // namespace
