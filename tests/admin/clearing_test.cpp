// Clearing the set for real use, directly and through the first-use guide, driven offscreen.

#include "admin/dataclearing.h"
#include "admin/accountsets.h"
#include "admin/forms/adminwindows.h"
#include "admin/forms/guide.h"
#include "admin/operators.h"
#include "core/backup.h"
#include "core/loginstate.h"
#include "core/product.h"
#include "core/settings.h"
#include "core/forms/windowopen.h"
#include "platform/db/failure.h"
#include "platform/win/programdir.h"
#include "support/posting/docfixture.h"
#include "windowkeys.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <array>
#include <memory>

using namespace jxc;
using namespace jxc::admin;

namespace {

// The account set's name from SetUp followed by a date and time stamp: the copy is looked for
// under exactly this name, so both the set's name and the clock have to be fixed.
const QString kCopyName = QStringLiteral("默认帐套24_03_05_10_22_00.DAT");

// Starts each test from a set that holds one goods item, one audited receipt and two operators, so
// that keeping the master data and wiping everything leave visibly different results.
class Clearing : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // These two are globals and outlive the test, which is why TearDown empties them again.
        ztName = QStringLiteral("默认帐套");
        ztDbName = QStringLiteral("jxc.mdb");
        registerAdminWindows();
        // The goods item has to exist before the receipt that names it, and the receipt before its
        // audit.
        addGoods(QStringLiteral("G1"));
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 10, 4}});
        ASSERT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
        // The second operator tells the two levels apart: keeping leaves both, wiping leaves admin
        // alone.
        ASSERT_TRUE(addOperator({QStringLiteral("王五"), QStringLiteral("100001"), QStringLiteral("pw"), QStringLiteral("pw"), 0, false})
                        .isDone());
        // A password that is not empty, so that state() can show a wipe emptying it.
        execSql(QStringLiteral("update jxc_admin set a_pwd='x' where a_name='admin'"));
    }
    void TearDown() override
    {
        // Windows are released before the base class tears down what they were opened on; a name
        // that is not registered is passed over.
        for (const QString& w : {QStringLiteral("TF_Sjql"), QStringLiteral("TF_Guide"), QStringLiteral("TF_Admin")})
            if (const WindowFactory* f = findWindow(w)) f->release();
        // Catches a dialog that no test asked for, even when the test's own checks passed. It is
        // an EXPECT so that the cleanup below still runs.
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        ztName.clear();
        ztDbName.clear();
        DocTest::TearDown();
    }
    // Opens a window and runs the script inside it. The class name must belong to W, as the cast
    // is unchecked. A failed ASSERT leaves just the function it stands in, so the test goes on
    // after a failed play().
    template <class W>
    void play(const QString& className, std::function<void(W*)> script)
    {
        // The script is registered first because it runs while openWindow is still showing the
        // window.
        dialogs->onModal(className, [script](ui::Form* f) { script(static_cast<W*>(f)); });
        ASSERT_GE(openWindow(className, Keep::Freed), 0);
    }
    // Condenses what a clearing touches into four parts split by bars: goods with stock, operators
    // with password set or empty, supplier S1, receipt numbers. "G1:0|admin:set,王五:set|S1|" ends
    // in a bar because no receipt is left. A null password counts as empty.
    QString state()
    {
        return rows(QStringLiteral("select g_sn,round(g_kc,2) from jxc_goods where g_sn='G1'")) + QStringLiteral("|") +
               rows(QStringLiteral("select a_name,case when coalesce(a_pwd,'')='' then 'empty' else 'set' end "
                                   "from jxc_admin order by id")) +
               QStringLiteral("|") +
               rows(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_sn='S1'")) + QStringLiteral("|") +
               rows(QStringLiteral("select gl_djh from jxc_jhd"));
    }
};

struct ClearCase {
    const char* what;
    bool wipeAll;
    std::vector<ui::Answer> answers;  // the backup question, then the clearing question
    bool copyFails;
    // An empty value also means that no closing message is expected.
    QString after;  // state(); "" for unchanged
    bool closes;
};

// Makes a failing case report its description instead of the raw bytes of the struct.
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.what; }

class ClearingCases : public Clearing, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearingCases, F6ClearsAfterTheQuestions)
{
    const ClearCase& k = GetParam();
    const QString before = state();
    const QString copy = win::programPath(kCopyName);
    // A folder under the copy's own name blocks the file from being created.
    if (k.copyFails) ASSERT_TRUE(QDir().mkpath(copy));  // the copy cannot be written there
    // Queued before the window opens, in the order in which the questions come.
    for (ui::Answer a : k.answers) dialogs->queueAnswer(a);
    bool open = true;
    play<TF_Sjql>(QStringLiteral("TF_Sjql"), [&](TF_Sjql* w) {
        EXPECT_TRUE(w->rbGuide->isChecked());
        EXPECT_TRUE(w->rbKeep->isChecked());
        w->rbManual->setChecked(true);
        test::pressIn(w, Qt::Key_F5);
        EXPECT_EQ(w->panels->currentIndex(), 1);
        if (k.wipeAll) w->rbAll->setChecked(true);
        test::pressIn(w, Qt::Key_F6);
        // Read inside the script, since the window is opened to be freed and may be gone once
        // play() returns.
        open = w->isVisible();
    });
    EXPECT_EQ(state(), k.after.isEmpty() ? before : k.after) << k.what;
    EXPECT_EQ(open, !k.closes) << k.what;
    // Rebuilds the messages in order. Yes, Yes gives backup question, success with path, clearing
    // question, done. A failed copy stops after its error, before the clearing question is asked.
    QStringList expected{kClearBackupQuestion};
    if (k.answers.front() == ui::Answer::Yes)
        expected << (k.copyFails ? backupFailedText(copy, db::fileNotReplacedText(copy)) : QStringLiteral("备份成功！备份文件保存在") + copy);
    if (!k.copyFails) expected << kClearQuestion;
    if (!k.after.isEmpty()) expected << kClearDone;
    EXPECT_EQ(dialogs->texts(), expected) << k.what;
    if (k.answers.front() == ui::Answer::Yes && !k.copyFails) {
        // The copy must open as a database of its own and pass its integrity check, not merely
        // exist.
        db::Connection c;
        c.openFile(copy);
        EXPECT_EQ(c.integrityCheck(), QStringLiteral("ok"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ClearingCases,
    ::testing::Values(
        ClearCase{"keep the master data", false, {ui::Answer::No, ui::Answer::Yes}, false,
                  QStringLiteral("G1:0|admin:set,王五:set|S1|"), true},
        ClearCase{"wipe all, after a copy", true, {ui::Answer::Yes, ui::Answer::Yes}, false, QStringLiteral("|admin:empty||"), true},
        ClearCase{"No to the clearing", true, {ui::Answer::No, ui::Answer::No}, false, {}, true},
        ClearCase{"the copy asked for fails", true, {ui::Answer::Yes}, true, {}, false}));

TEST_F(Clearing, TheGuideWalksItsPages)
{
    execSql(QStringLiteral("update jxc_company set c_name='旧公司',c_jc='旧',c_tele='1',c_address='西街'"));
    // This answer waits through pages 1 and 2, which therefore must not ask anything; the later
    // answers are queued right before their clicks.
    dialogs->queueAnswer(ui::Answer::Yes);  // the clearing question of page 3
    // Both windows are opened from within the guide, and closing them at once lets its script
    // continue.
    dialogs->onModal(QStringLiteral("TF_Admin"), [](ui::Form* f) { f->closeForm(); });
    dialogs->onModal(QStringLiteral("TF_Backup2"), [](ui::Form* f) { f->closeForm(); });
    play<TF_Guide>(QStringLiteral("TF_Guide"), [this](TF_Guide* w) {
        EXPECT_EQ(w->lblHeader->text(), QStringLiteral("欢迎使用") + productShortBrand + QStringLiteral("进销存管理系统"));
        EXPECT_EQ(w->page(), 1);
        EXPECT_EQ(w->btnPage1->text(), QStringLiteral("确定"));
        w->rbReal->setChecked(true);
        EXPECT_EQ(w->btnPage1->text(), QStringLiteral("下一步"));
        w->btnPage1->click();
        ASSERT_EQ(w->page(), 2);
        EXPECT_EQ(w->tname->text(), QStringLiteral("旧公司"));
        EXPECT_EQ(w->taddress->text(), QStringLiteral("西街"));
        // A name of blanks counts as empty.
        w->tname->setText(QStringLiteral("  "));
        w->btnNext2->click();
        EXPECT_EQ(w->page(), 2);  // silently
        w->tname->setText(QStringLiteral("新公司'有限"));
        w->btnNext2->click();
        ASSERT_EQ(w->page(), 3);
        // Sanitised as the settings window stores it.
        EXPECT_EQ(text(QStringLiteral("select c_name from jxc_company")), QStringLiteral("新公司‘有限"));
        // Opens TF_Backup2, as the list of shown windows confirms at the end.
        w->lblBackup->click();
        w->rbClear[2]->setChecked(true);  // keep suppliers, customers and operators
        w->btnNext3->click();
        ASSERT_EQ(w->page(), 4);
        EXPECT_EQ(state(), QStringLiteral("G1:0|admin:set,王五:set|S1|"));
        w->btnSetup[0]->click();
        w->btnBack4->click();
        EXPECT_EQ(w->page(), 3);
        // With this choice, Next asks whether to skip: No stays on page 3, Yes moves on.
        w->rbClear[3]->setChecked(true);
        dialogs->queueAnswer(ui::Answer::No);
        w->btnNext3->click();
        EXPECT_EQ(w->page(), 3);
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnNext3->click();
        EXPECT_EQ(w->page(), 4);
        w->btnNext4->click();
        EXPECT_EQ(w->page(), 5);
        w->btnFinish->click();
        EXPECT_FALSE(w->isVisible());
    });
    // Also proves that the blank company name on page 2 raised no message.
    EXPECT_EQ(dialogs->texts(), (QStringList{kGuideClearQuestion, kGuideSkipQuestion, kGuideSkipQuestion}));
    EXPECT_EQ(dialogs->modalsShown, (QStringList{QStringLiteral("TF_Guide"), QStringLiteral("TF_Backup2"), QStringLiteral("TF_Admin")}));
}

TEST_F(Clearing, TheSecondChoiceOpensTheGuide)
{
    dialogs->onModal(QStringLiteral("TF_Guide"), [](ui::Form* f) { test::pressIn(f, Qt::Key_Escape); });
    play<TF_Sjql>(QStringLiteral("TF_Sjql"), [](TF_Sjql* w) {
        // No radio button is set first, because the guide is the preselected choice.
        test::pressIn(w, Qt::Key_F5);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(dialogs->modalsShown, (QStringList{QStringLiteral("TF_Sjql"), QStringLiteral("TF_Guide")}));
}

TEST_F(Clearing, ClearingReloadsTheSettings)
{
    // Leaves a single settings row, so the value loaded next can come from nowhere else.
    execSql(QStringLiteral("delete from jxc_backup"));
    execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (1,2,7,'',0)"));
    loadSettings();
    // Without this the last check could pass on a value that had never been loaded.
    ASSERT_EQ(backAuto, QStringLiteral("1"));
    dialogs->queueAnswer(ui::Answer::No);
    dialogs->queueAnswer(ui::Answer::Yes);
    play<TF_Sjql>(QStringLiteral("TF_Sjql"), [](TF_Sjql* w) {
        w->rbManual->setChecked(true);
        w->btnOK1->click();
        w->rbAll->setChecked(true);
        w->btnOK2->click();
    });
    EXPECT_EQ(dialogs->lastText(), kClearDone);
    // The test does not reload after the clearing, so the variable can change only if the window
    // refreshed it.
    EXPECT_NE(backAuto, QStringLiteral("1"));
}

}  // namespace
