// Rights hold on every road to a function, not only on the main window's tiles: the help hub's
// first-use guide (its clearing, its company page, its backup link, its five set-up buttons), the
// hand-overs of the document windows, the stock query's detail and the reminders shown at login.
// Each road is played offscreen twice: by an operator whose role holds only what the road needs
// to get there, who is refused in the system's words and changes nothing, and by the
// administrator, who gets through.

#include "admin/dataclearing.h"
#include "admin/forms/adminwindows.h"
#include "admin/forms/guide.h"
#include "core/forms/mainform.h"
#include "core/forms/rjbz.h"
#include "core/forms/skin.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/mainwin_support.h"
#include "core/settings.h"
#include "reports/forms/kccx.h"
#include "reports/forms/reportswindows.h"
#include "platform/grid/dbgrid.h"
#include "support/posting/docfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <map>
#include <memory>
#include <optional>

using namespace jxc;
using namespace jxc::test;

namespace {

// The refusal test picks out messages by this prefix and rebuilds the expected text as prefix plus
// the case's own ending, so "数据清理！" gives "您没有权限进行数据清理！".
const QString kDenied = QStringLiteral("您没有权限进行");

// Declared ahead because a Road takes the fixture, while the fixture is itself parameterised by
// PathCase, which holds a Road.
class RightPaths;
using Road = bool (*)(RightPaths&);  // plays the road; true when the function ran

struct PathCase {
    const char* path;
    // Keyed by rights column of jxc_role, with positions counted from 1. A column that
    // operatorWith doesn't list is dropped without a word, so a new one must be added there too.
    std::map<QString, std::vector<int>> reach;  // what the operator needs to get there
    const char* column;                          // the right the function needs
    // Must not be empty: the refusal test grants the first entry and plays the road again. The
    // other entries are not tried.
    std::vector<int> positions;                  // any one grants it
    // Compared for the whole message, not just a part of it, so the closing "！" belongs here.
    const char* refusal;                         // after "您没有权限进行"; "" when refused silently
    Road road;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.path; }

// The roads are free functions that receive this fixture, so what they need from it is public. The
// guide and the stock query run as real windows because the roads press their buttons; the windows
// listed in SetUp are stood in for.
class RightPaths : public DocTest, public ::testing::WithParamInterface<PathCase> {
public:
    // The windows the roads end in: the roads are what is under test, not these windows.
    std::optional<StandIns> ends;
    std::unique_ptr<TF_MainForm> main;

    void SetUp() override
    {
        DocTest::SetUp();
        // These names and the hand-over numbers below are globals, so TearDown clears them again
        // lest one case leak into the next.
        ztName = QStringLiteral("默认帐套");
        ztDbName = QStringLiteral("jxc.mdb");
        registerAdminWindows();
        registerReportsWindows();
        // TF_Spxs and TF_Cgjh stand in as well, although roads pass through them: there the road's
        // own modal handler plays the window's part by setting the hand-over number.
        ends.emplace(QStringList{QStringLiteral("TF_Admin"), QStringLiteral("TF_Ghsgl"), QStringLiteral("TF_Khgl"),
                                 QStringLiteral("TF_Spxxgl"), QStringLiteral("TF_Xtcs"), QStringLiteral("TF_Backup2"),
                                 QStringLiteral("TF_Jxcmx"), QStringLiteral("TF_Spxs"), QStringLiteral("TF_Xsth"),
                                 QStringLiteral("TF_Cgjh"), QStringLiteral("TF_Cgth"), QStringLiteral("TF_Bmly"),
                                 QStringLiteral("TF_Kcbj")});
        addGoods(QStringLiteral("G1"));
        execSql(QStringLiteral("update jxc_goods set gc_sn='1000' where g_sn='G1'"));  // the stock query lists by class
        // The receipt gives the stock query a row to open, supplies the number the purchase roads
        // hand over, and is one of the things state() watches.
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 10, 4}});
        // A password has to be there beforehand, or the clearing that empties it would leave
        // nothing to see. The old company name below serves the company road the same way.
        execSql(QStringLiteral("update jxc_admin set a_pwd='x' where a_name='admin'"));
        execSql(QStringLiteral("update jxc_company set c_name='旧公司',c_jc='旧',c_tele='1',c_address='西街'"));
        toThDjh.clear();
        toBmlyDjh.clear();
        main = std::make_unique<TF_MainForm>();
    }
    void TearDown() override
    {
        main.reset();
        F_Skin.free();
        ends.reset();
        for (const QString& w : {QStringLiteral("TF_Guide"), QStringLiteral("TF_Kccx")})
            if (const WindowFactory* f = findWindow(w)) f->release();
        toThDjh.clear();
        toBmlyDjh.clear();
        resetSettings();
        ztName.clear();
        ztDbName.clear();
        DocTest::TearDown();
    }

    // A role that holds `reach` and nothing else, for the logged-in operator.
    void operatorWith(const std::map<QString, std::vector<int>>& reach)
    {
        // The refusal test calls this twice, so the role from the first call has to go before it
        // is inserted again.
        execSql(QStringLiteral("delete from jxc_role where r_sn='100002'"));
        QStringList columns;
        QVariantList values;
        for (const char* col : {"cggl", "xsgl", "kcgl", "tjgl", "wlzk", "qtcz"}) {
            // Starts with no rights; position p becomes character p-1, so {"kcgl", {3}} gives
            // "001" followed by 61 zeros. Positions must lie between 1 and 64.
            QString r(64, QLatin1Char('0'));
            if (auto it = reach.find(QString::fromLatin1(col)); it != reach.end())
                for (int p : it->second) r[p - 1] = QLatin1Char('1');
            columns << QString::fromLatin1(col);
            values << r;
        }
        // The columns are joined in the order their values were gathered, and the six placeholders
        // match the six columns of the loop. A seventh column needs a seventh placeholder.
        execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,") + columns.join(QLatin1Char(',')) +
                    QStringLiteral(") values ('100002','营业员',?,?,?,?,?,?)"),
                values);
        adminRole = QStringLiteral("100002");
    }

    ui::ScriptedDialogs& script() { return *dialogs; }
    bool shown(const char* window) const { return dialogs->modalsShown.contains(QString::fromLatin1(window)); }
    // Password, receipts and company name, joined by "|". The order matters: guideClearing looks
    // for "empty|" at the start and guideCompany for the new name at the end.
    QString state()
    {
        return rows(QStringLiteral("select case when coalesce(a_pwd,'')='' then 'empty' else 'set' end from jxc_admin where a_name='admin'")) +
               QStringLiteral("|") + rows(QStringLiteral("select gl_djh from jxc_jhd")) + QStringLiteral("|") +
               rows(QStringLiteral("select c_name from jxc_company"));
    }

    // Main window → 软件帮助 → 使用向导, page 1 → page 2 with the company as it stands → page 3;
    // then `step` plays on.
    void throughTheGuide(std::function<void(TF_Guide*)> step)
    {
        // Both handlers are set before the click that starts the road, since the guide opens from
        // inside the help hub's handler.
        dialogs->onModal(QStringLiteral("TF_Rjbz"), [](ui::Form* f) {
            auto* hub = static_cast<TF_Rjbz*>(f);
            hub->btn_Guide->click();
        });
        dialogs->onModal(QStringLiteral("TF_Guide"), [step](ui::Form* f) {
            auto* w = static_cast<TF_Guide*>(f);
            w->rbReal->setChecked(true);
            w->btnPage1->click();
            // A failed ASSERT leaves only this lambda: the step is then not played, and the road
            // reports that the function did not run.
            ASSERT_EQ(w->page(), 2);
            step(w);
        });
        main->btn_RjbzClick();
    }
    // The same on to page 4, skipping the clearing, then the set-up button `i`.
    bool setupButton(int i, const char* window)
    {
        throughTheGuide([this, i](TF_Guide* w) {
            w->btnNext2->click();
            ASSERT_EQ(w->page(), 3);
            // Skipping the clearing keeps its separate right out of the road, so a refusal can
            // only come from the set-up button.
            w->rbClear[3]->setChecked(true);
            // The answer is queued before the click, because the question comes up while the click
            // is being handled.
            dialogs->queueAnswer(ui::Answer::Yes);
            w->btnNext3->click();
            ASSERT_EQ(w->page(), 4);
            w->btnSetup[i]->click();
        });
        return shown(window);
    }
};

// Plays the road twice in one test. The first play must leave state() unchanged and give exactly
// the expected refusal, or none for a silent case; the second adds the single missing right and
// must get through, which shows that this right was what stood in the way.
TEST_P(RightPaths, RefusedWithoutTheRight)
{
    const PathCase& c = GetParam();
    operatorWith(c.reach);
    const QString before = state();
    EXPECT_FALSE(c.road(*this)) << c.path;
    EXPECT_EQ(state(), before) << c.path;
    QStringList refusals;
    for (const QString& t : dialogs->texts())
        if (t.startsWith(kDenied)) refusals << t;
    const QString expected = QString::fromUtf8(c.refusal);
    EXPECT_EQ(refusals, expected.isEmpty() ? QStringList() : QStringList{kDenied + expected}) << c.path;
    EXPECT_TRUE(dialogs->unexpected.isEmpty()) << c.path << ": " << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();

    // The right named is the one: granted it besides, the same operator gets through.
    auto granted = c.reach;
    // Adds to what the operator already holds: the sale hand-over goes from xsgl {1} to {1, 3},
    // and the stock query gains a tjgl column beside kcgl {3}.
    granted[QString::fromLatin1(c.column)].push_back(c.positions.front());
    operatorWith(granted);
    // Without this the first play's refusal would still be among the texts checked below.
    dialogs->modalsShown.clear();
    dialogs->shown.clear();
    EXPECT_TRUE(c.road(*this)) << c.path;
    for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.startsWith(kDenied)) << c.path << ": " << t.toStdString();
}

// operatorWith is not called, so the login that the base fixture sets up stays in force.
TEST_P(RightPaths, AdministratorGetsThrough)
{
    const PathCase& c = GetParam();
    EXPECT_TRUE(c.road(*this)) << c.path;
    for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.startsWith(kDenied)) << c.path << ": " << t.toStdString();
}

bool guideClearing(RightPaths& t)
{
    bool cleared = false;
    t.throughTheGuide([&](TF_Guide* w) {
        w->btnNext2->click();
        ASSERT_EQ(w->page(), 3);
        w->rbClear[0]->setChecked(true);  // everything, admin's password emptied
        t.script().queueAnswer(ui::Answer::Yes);
        w->btnNext3->click();
        cleared = w->page() == 4;
    });
    // Turning the page is not enough; the password must really have been emptied in the database.
    return cleared && t.state().startsWith(QStringLiteral("empty|"));
}

bool guideCompany(RightPaths& t)
{
    bool passed = false;
    t.throughTheGuide([&](TF_Guide* w) {
        w->tname->setText(QStringLiteral("新公司"));
        w->btnNext2->click();
        // Page 2 lets an unchanged company through without the right, as the other guide roads
        // show, so the changed name is what calls for it.
        passed = w->page() == 3;
    });
    return passed && t.state().endsWith(QStringLiteral("|新公司"));
}

bool guideBackup(RightPaths& t)
{
    t.throughTheGuide([](TF_Guide* w) {
        w->btnNext2->click();
        ASSERT_EQ(w->page(), 3);
        w->lblBackup->click();
    });
    return t.shown("TF_Backup2");
}

bool guideOperators(RightPaths& t) { return t.setupButton(0, "TF_Admin"); }
bool guideSuppliers(RightPaths& t) { return t.setupButton(1, "TF_Ghsgl"); }
bool guideCustomers(RightPaths& t) { return t.setupButton(2, "TF_Khgl"); }
bool guideGoods(RightPaths& t) { return t.setupButton(3, "TF_Spxxgl"); }
bool guideSettings(RightPaths& t) { return t.setupButton(4, "TF_Xtcs"); }

bool stockDetail(RightPaths& t)
{
    t.script().onModal(QStringLiteral("TF_Kccx"), [](ui::Form* f) {
        auto* w = static_cast<TF_Kccx*>(f);
        // An empty list would leave no row to ask details of, and the road would look refused for
        // the wrong reason.
        ASSERT_GT(w->cxGrid1->rowCount(), 0);
        w->cxGrid1->setFocusedRow(0);
        w->btn_MxClick();
    });
    t.main->gateClick(QStringLiteral("img_Menu3_Cangku"));
    return t.shown("TF_Jxcmx");
}

bool salesWholeReturn(RightPaths& t)
{
    t.script().onModal(QStringLiteral("TF_Spxs"), [](ui::Form*) { toThDjh = QStringLiteral("XS24030510001"); });
    t.main->gateClick(QStringLiteral("btn_Menu2_Btn1"));
    return t.shown("TF_Xsth");
}

bool purchaseWholeReturn(RightPaths& t)
{
    t.script().onModal(QStringLiteral("TF_Cgjh"), [](ui::Form*) { toThDjh = QStringLiteral("CJ24030110001"); });
    t.main->btn_Menu1_Btn1Click();
    return t.shown("TF_Cgth");
}

bool purchaseWholeRequisition(RightPaths& t)
{
    // Same purchase window as the road above, but the number goes into toBmlyDjh, which leads to
    // the requisition and so to a right in xsgl instead of cggl.
    t.script().onModal(QStringLiteral("TF_Cgjh"), [](ui::Form*) { toBmlyDjh = QStringLiteral("CJ24030110001"); });
    t.main->btn_Menu1_Btn1Click();
    return t.shown("TF_Bmly");
}

bool remindersAtLogin(RightPaths& t)
{
    // Both settings are put in place before the timer's handler, which is called directly so that
    // the test need not wait. TearDown resets the settings.
    csTx = QStringLiteral("1");
    csMryt = QStringLiteral("0");
    t.main->Timer1Timer();
    return t.shown("TF_Kcbj");
}

using R = std::map<QString, std::vector<int>>;

// Each case runs under both tests. The paths hold spaces, arrows and Chinese, which test names
// can't carry, so cases are named Road0 to Road12 by position, and inserting one renumbers those
// after it; PrintTo shows the path.
INSTANTIATE_TEST_SUITE_P(
    Roads, RightPaths,
    ::testing::Values(
        PathCase{"help hub → guide → clearing", R{}, "qtcz", {11}, "数据清理！", guideClearing},
        PathCase{"help hub → guide → company changed", R{}, "qtcz", {5}, "系统设置！", guideCompany},
        PathCase{"help hub → guide → backup link", R{}, "qtcz", {10}, "备份/恢复数据库！", guideBackup},
        PathCase{"help hub → guide → 设置操作员", R{}, "qtcz", {6}, "操作员设置！", guideOperators},
        PathCase{"help hub → guide → 设置供货商信息", R{}, "qtcz", {2}, "供货商管理！", guideSuppliers},
        PathCase{"help hub → guide → 设置客户信息", R{}, "qtcz", {3}, "客户管理！", guideCustomers},
        PathCase{"help hub → guide → 设置商品信息", R{}, "qtcz", {1}, "商品信息管理！", guideGoods},
        PathCase{"help hub → guide → 系统参数设置", R{}, "qtcz", {5}, "系统设置！", guideSettings},
        PathCase{"stock query → 查看明细", R{{"kcgl", {3}}}, "tjgl", {1}, "进销存明细表！", stockDetail},
        PathCase{"sale → 整单退货 hand-over", R{{"xsgl", {1}}}, "xsgl", {3, 4, 13}, "顾客退货！", salesWholeReturn},
        PathCase{"purchase → 整单退货 hand-over", R{{"cggl", {1}}}, "cggl", {3, 4, 13}, "采购退货！", purchaseWholeReturn},
        PathCase{"purchase → 整单领用 hand-over", R{{"cggl", {1}}}, "xsgl", {5, 6, 14}, "部门领用！", purchaseWholeRequisition},
        PathCase{"login → today's reminders", R{}, "kcgl", {4}, "", remindersAtLogin}),
    [](const auto& info) { return "Road" + std::to_string(info.index); });

}  // namespace
