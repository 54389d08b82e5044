/*
 * Exercises the list-layout commands on a grid over a small goods table: the tip window, the
 * caption and menu, saving and loading an ini file under Layout, and the message when a save
 * fails. Further tests cover format routines on columns and editors, floating panel placement and
 * the unit combo box. The layout tests share layoutEditFlag: confirming the tip sets it to 1, a
 * save or a load clears it, and the caption follows it. A handler registered with onModal acts on
 * the named form while it is open, so it must be registered before the call that opens it.
 */
#include "core/dbo.h"
#include "core/forms/floatpanel.h"
#include "core/forms/gridformat.h"
#include "core/forms/gridmsg.h"
#include "core/forms/unitcombo.h"
#include "core/handover.h"
#include "core/settings.h"
#include "platform/grid/currencyedit.h"
#include "platform/db/dberror.h"
#include "platform/grid/dbgrid.h"
#include "platform/win/filewrite.h"
#include "platform/win/programdir.h"
#include "support/diskfaults.h"
#include "support/fixtures.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace jxc;

namespace {

class GridLayoutTest : public test::DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        resetSettings();
        moneyDecimals = 2;
        qtyDecimals = 2;
        totalDecimals = QStringLiteral("2");
        csHbfh = QStringLiteral("￥");
        execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,dw_name,g_kc,g_sj) values ('1001','螺丝','个',3,1234.5)"));
        execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,dw_name,g_kc,g_sj) values ('1002','螺母','个',-0.5,-3)"));
        // The order by fixes 1001 as row 0 and 1002 as row 1, which the displayText checks rely
        // on.
        F_DataModule->Q_Kccx.open(QStringLiteral("select g_sn,g_name,g_kc,g_sj from jxc_goods where g_sn<>'00000000' order by g_sn"));
        grid.setQuery(&F_DataModule->Q_Kccx);
        grid.addColumn(QStringLiteral("g_sn"), QStringLiteral("编码"), 70);
        grid.addColumn(QStringLiteral("g_name"), QStringLiteral("名称"), 120);
        grid.addColumn(QStringLiteral("g_kc"), QStringLiteral("库存数量"), 80);
        grid.addColumn(QStringLiteral("g_sj"), QStringLiteral("库存金额"), 90);
    }
    void TearDown() override
    {
        // The tip form outlives its showing (a test reads its title afterwards), so it is freed
        // here, before the base tear-down.
        F_GridMsg.free();
        clearHandoverValues();
        resetSettings();
        DataModuleTest::TearDown();
    }
    // A key as the operator types it: to the focused control, the window seeing it first.
    static void press(QWidget* w, int key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QWidget* focus = QApplication::focusWidget();
        QApplication::sendEvent(focus && focus->window() == w ? focus : w, &e);
    }
    grid::DBGrid grid;
};

}  // namespace

TEST_F(GridLayoutTest, TipWindowSetsTheFlagOnlyWhenConfirmed)
{
    grid.setAutoColumnWidth(true);
    dialogs->onModal(QStringLiteral("TF_GridMsg"), [](ui::Form* f) { press(f, Qt::Key_Escape); });
    // A leftover 1 from an earlier edit: if opening the tip did not clear it, Esc would leave the
    // list in the save state.
    layoutEditFlag = QStringLiteral("1");
    showGridMsg(&grid);
    EXPECT_EQ(layoutEditFlag, QString());  // activation cleared it, Esc left it empty
    EXPECT_FALSE(grid.autoColumnWidth());  // widths can be dragged even after a cancel
    EXPECT_EQ(F_GridMsg.peek()->windowTitle(), QStringLiteral("列表信息界面布局调整操作提示"));

    dialogs->onModal(QStringLiteral("TF_GridMsg"), [](ui::Form* f) { press(f, Qt::Key_F5); });
    showGridMsg(&grid);
    EXPECT_EQ(layoutEditFlag, QStringLiteral("1"));
    EXPECT_EQ(dialogs->modalsShown, (QStringList{QStringLiteral("TF_GridMsg"), QStringLiteral("TF_GridMsg")}));
}

// A list's layout command: its first use shows the tip and names the save, the next saves and
// names the definition again.
TEST_F(GridLayoutTest, LayoutCommandShowsTheTipThenSaves)
{
    EXPECT_EQ(gridLayoutCaption(), QStringLiteral("定义列表布局(&B)"));
    dialogs->onModal(QStringLiteral("TF_GridMsg"), [](ui::Form* f) { press(f, Qt::Key_F5); });
    gridLayoutCommand(QStringLiteral("kccx"), &grid);
    EXPECT_EQ(dialogs->modalsShown, QStringList{QStringLiteral("TF_GridMsg")});
    EXPECT_FALSE(QFile::exists(gridLayoutPath(QStringLiteral("kccx"))));
    EXPECT_EQ(gridLayoutCaption(), QStringLiteral("保存当前列表布局(&B)"));

    gridLayoutCommand(QStringLiteral("kccx"), &grid);
    EXPECT_EQ(dialogs->modalsShown.size(), 1);
    EXPECT_TRUE(QFile::exists(gridLayoutPath(QStringLiteral("kccx"))));
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("布局调整成功！"));
    EXPECT_EQ(gridLayoutCaption(), QStringLiteral("定义列表布局(&B)"));
}

// The list's menu names the layout command as the layout stands when the menu opens, and runs it.
TEST_F(GridLayoutTest, LayoutMenuNamesTheCommandWhenItOpens)
{
    QWidget window;
    int runs = 0;
    const GridLayoutMenu m = makeGridLayoutMenu(&window, &grid, [&] { ++runs; });
    EXPECT_EQ(m.command->text(), QStringLiteral("定义列表布局(&B)"));
    layoutEditFlag = QStringLiteral("1");
    // The flag changed after the menu was built, so the new caption can only come from a refresh
    // done while this signal is handled.
    Q_EMIT grid.rightButtonUp(QPoint(10, 10));
    EXPECT_TRUE(m.menu->isVisible());
    EXPECT_EQ(m.command->text(), QStringLiteral("保存当前列表布局(&B)"));
    m.menu->hide();
    m.command->trigger();
    EXPECT_EQ(runs, 1);
}

TEST_F(GridLayoutTest, SaveAndLoadRoundTrip)
{
    layoutEditFlag = QStringLiteral("1");
    grid.column(QStringLiteral("g_name"))->setWidth(220);
    grid.column(QStringLiteral("g_kc"))->setVisible(false);
    // Index 1 puts g_sj between g_sn and g_name; with g_kc hidden the shown order becomes g_sn,
    // g_sj, g_name.
    grid.moveColumn(QStringLiteral("g_sj"), 1);
    grid.column(QStringLiteral("g_sj"))->setSummary(grid::SummaryKind::Sum, QStringLiteral("#,0.00;-#,0.00"));
    ASSERT_FALSE(QFile::exists(win::programPath(QStringLiteral("Layout"))));
    saveGridLayout(QStringLiteral("kccx"), &grid);
    EXPECT_TRUE(QFile::exists(win::programPath(QStringLiteral("Layout/kccx.ini"))));
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("布局调整成功！"));
    EXPECT_EQ(layoutEditFlag, QString());

    // Only two of the four columns are declared here, so g_sj with its place and summary must come
    // from the file.
    grid::DBGrid fresh;
    fresh.setQuery(&F_DataModule->Q_Kccx);
    fresh.addColumn(QStringLiteral("g_sn"), QStringLiteral("编码"), 70);
    fresh.addColumn(QStringLiteral("g_name"), QStringLiteral("名称"), 120);
    fresh.setAutoColumnWidth(true);
    layoutEditFlag = QStringLiteral("1");
    loadGridLayout(QStringLiteral("kccx"), &fresh);
    EXPECT_EQ(layoutEditFlag, QString());
    EXPECT_FALSE(fresh.autoColumnWidth());
    EXPECT_EQ(fresh.shownFields(), (QStringList{QStringLiteral("g_sn"), QStringLiteral("g_sj"), QStringLiteral("g_name")}));
    EXPECT_EQ(fresh.column(QStringLiteral("g_name"))->width(), 220);
    // 1234.5 + -3 = 1231.5 in the saved pattern: the sum and its format were both restored.
    EXPECT_EQ(fresh.footerText(QStringLiteral("g_sj")), QStringLiteral("1,231.50"));

    // No file: nothing restored, the flag still cleared.
    grid::DBGrid other;
    // Switched on to tell the two outcomes apart: a load that restores a layout turns it off, one
    // without a file does not touch it.
    other.setAutoColumnWidth(true);
    layoutEditFlag = QStringLiteral("1");
    loadGridLayout(QStringLiteral("yskgl"), &other);
    EXPECT_EQ(layoutEditFlag, QString());
    EXPECT_TRUE(other.autoColumnWidth());
    EXPECT_EQ(other.columnCount(), 0);
}

// Layout/ as it fails on a clerk's machine. The folder is the program's own, so no other can be
// chosen: the advice is the one for the program's folders (the administrator's rights, a disk that
// may be written, a file moved out of the way), never "另选一个文件夹", and a layout the clerk had
// stays as it was.
struct LayoutTrouble {
    const char* name;
    const char* said;   // %1 the Layout folder, %2 the system user
    const char* words;  // the system's own
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in reports instead
// of the struct's raw bytes.
void PrintTo(const LayoutTrouble& t, std::ostream* os) { *os << t.name; }

// GridLayoutTest already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class LayoutFolder : public GridLayoutTest, public ::testing::WithParamInterface<LayoutTrouble> {};

// Each case builds one obstacle, chosen by its name, then saves and expects a DbError with the
// exact advice. The order matters: the program folder first, then a good layout where the case has
// one, then the obstacle, and the clerk's rights last.
TEST_P(LayoutFolder, ALayoutThatCannotBeSavedSaysWhatCanBeDone)
{
    const std::string name = GetParam().name;
    test::SmallDisk disk(1024);
    test::FolderOfAnother another;
    std::unique_ptr<test::WithoutOverride> asAClerk;
    // Undoes the case on early exits too, as a failed ASSERT or a GTEST_SKIP returns at once.
    // Being declared after disk and another, it is destroyed before them, so the program folder is
    // set back before they go.
    struct Restore {
        QString program = win::programDir();
        QString layout;
        ~Restore()
        {
            win::setProgramDir(program);
            if (!layout.isEmpty()) {
                const QByteArray f = QFile::encodeName(layout);
                [[maybe_unused]] const int owned = ::chown(f.constData(), ::geteuid(), ::getegid());
                ::chmod(f.constData(), 0700);
            }
        }
    } restore;
    const bool onDisk = name == "DiskReadOnly" || name == "DiskReadOnlyNoLayoutYet" || name == "DiskFull";
    if (onDisk) {
        JXC_NEEDS_SMALL_DISK(disk);
        win::setProgramDir(disk.path());
    }
    if (name == "NoLayoutInAFolderOfAnother") {
        win::setProgramDir(another.path());
        if (!another.shut()) GTEST_SKIP() << "the superuser's rights cannot be given up here";
    }
    // Both paths are built from the program folder, so they are taken only after a case has moved
    // it.
    const QString folder = win::programPath(QStringLiteral("Layout"));
    const QString ini = gridLayoutPath(QStringLiteral("kccx"));
    if (name == "LayoutIsAFile") test::writeFile(folder, "not a folder");
    QByteArray before;
    // These cases start with a layout on disk, written while it still can be. In the others before
    // stays empty, which skips the comparison at the end.
    if (name == "DiskReadOnly" || name == "DiskFull" || name == "FolderNotWritable") {
        layoutEditFlag = QStringLiteral("1");
        saveGridLayout(QStringLiteral("kccx"), &grid);
        before = test::readFile(ini);
        ASSERT_TRUE(before.contains("g_name"));
    }
    if (name.starts_with("DiskReadOnly") && !disk.makeReadOnly()) GTEST_SKIP() << "the disk cannot be made read-only here";
    if (name == "DiskFull") disk.fill();
    if (name == "FolderNotWritable") {
        // Another user's folder that the operator may only read.
        restore.layout = folder;
        const QByteArray f = QFile::encodeName(folder);
        ASSERT_EQ(::chmod(f.constData(), 0555), 0);
        // Only the superuser can give the folder away; for anyone else mode 0555 alone stops the
        // owner from writing.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(f.constData(), 65534, 65534), 0);
        }
        // Comes after the chown, which needs the superuser's rights; with those rights in force
        // the mode would not stop the save.
        asAClerk = std::make_unique<test::WithoutOverride>();
        if (!asAClerk->binding()) GTEST_SKIP() << "the superuser's rights cannot be given up here";
    }

    // A width that differs from the saved one, so a save that did get through would change the
    // file.
    grid.column(QStringLiteral("g_name"))->setWidth(321);
    layoutEditFlag = QStringLiteral("1");
    // The earlier save has already shown the success box; without this the check for its absence
    // would fail.
    dialogs->shown.clear();
    try {
        saveGridLayout(QStringLiteral("kccx"), &grid);
        FAIL() << "saved a layout where none can be written";
    } catch (const db::DbError& e) {
        // Each arg call binds to its own piece before the pieces are joined, so %1 is the ini path
        // in the first, the Layout folder in the second and the system's words in the last. Where
        // %2 occurs twice in the advice, both are filled.
        EXPECT_EQ(e.message(), QStringLiteral("不能写入布局文件 %1\r\n\r\n").arg(ini) +
                                   QString::fromUtf8(GetParam().said).arg(QDir::toNativeSeparators(folder), win::systemUser()) +
                                   QStringLiteral("（%1）").arg(QString::fromUtf8(GetParam().words)));
        EXPECT_FALSE(e.message().contains(QStringLiteral("另选")));
    }
    EXPECT_FALSE(dialogs->texts().contains(QStringLiteral("布局调整成功！")));
    // Ends the clerk's rights before the file is read back and before restore changes the folder's
    // owner and mode.
    asAClerk.reset();
    if (!before.isEmpty()) {
        EXPECT_EQ(test::readFile(ini), before);
    }
    if (name == "LayoutIsAFile") {
        EXPECT_EQ(test::readFile(folder), QByteArray("not a folder"));
    }
}

// The names steer the body of the test as well as naming it, so a renamed or added entry needs its
// branch there. They must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Causes, LayoutFolder,
    ::testing::Values(
        LayoutTrouble{"LayoutIsAFile", "%1 是一个文件，不是文件夹，文件没有写入。请把这个文件移走或改名后再试。", "Not a directory"},
        LayoutTrouble{"DiskReadOnly", "文件夹 %1 所在的磁盘只能读取，文件没有写入。请管理员让这个磁盘可以写入后再试。",
                      "Read-only file system"},
        LayoutTrouble{"DiskReadOnlyNoLayoutYet", "文件夹 %1 所在的磁盘只能读取，文件没有写入。请管理员让这个磁盘可以写入后再试。",
                      "Read-only file system"},
        LayoutTrouble{"FolderNotWritable",
                      "本工作站的系统用户 %2 没有写入文件夹 %1 的权限，文件没有写入。请管理员给系统用户 %2 开放这个文件夹的写权限后再试。",
                      "Permission denied"},
        LayoutTrouble{"NoLayoutInAFolderOfAnother",
                      "文件夹 %1 不存在，也不能建立，文件没有写入。请管理员建立这个文件夹，并给系统用户 %2 开放它的写权限后再试。",
                      "No such file or directory"},
        LayoutTrouble{"DiskFull", "磁盘空间不足，文件没有写入。请清理文件夹 %1 所在磁盘的空间后再试。", "No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridLayoutTest, FormatRoutinesOnColumnsAndEditors)
{
    setMoneyColumnFormat(grid.column(QStringLiteral("g_sj")));
    setQtyColumnFormat(grid.column(QStringLiteral("g_kc")));
    setMoneySummaryFormat(grid.column(QStringLiteral("g_sj")));
    grid.column(QStringLiteral("g_sj"))->setSummary(grid::SummaryKind::Sum, grid.column(QStringLiteral("g_sj"))->summaryFormat());
    EXPECT_EQ(grid.displayText(0, QStringLiteral("g_sj")), QStringLiteral("￥1,234.50"));
    EXPECT_EQ(grid.displayText(1, QStringLiteral("g_sj")), QStringLiteral("-￥3.00"));
    EXPECT_EQ(grid.displayText(1, QStringLiteral("g_kc")), QStringLiteral("-.50"));
    EXPECT_EQ(grid.column(QStringLiteral("g_sj"))->editor(), grid::EditorKind::Money);
    EXPECT_EQ(grid.column(QStringLiteral("g_kc"))->editor(), grid::EditorKind::Quantity);
    // The total carries no symbol although the cells do: the summary pattern starts with #
    // instead.
    EXPECT_EQ(grid.footerText(QStringLiteral("g_sj")), QStringLiteral("1,231.50"));

    grid::CurrencyEdit money;
    setMoneyEditFormat(&money);
    money.setValue(1234.5);
    EXPECT_EQ(money.text(), QStringLiteral("￥1,234.50"));
    EXPECT_EQ(money.maxLength(), 15);
    qtyDecimals = 0;
    grid::CurrencyEdit qty;
    setQtyEditFormat(&qty);
    qty.setValue(0);
    EXPECT_EQ(qty.text(), QString());
    qty.setValue(12);
    EXPECT_EQ(qty.text(), QStringLiteral("12"));
}

// An amount the books keep at a fixed width: two decimals and its own pattern and length, whatever
// the money setting says.
TEST_F(GridLayoutTest, FixedMoneyEditorKeepsTwoDecimalsWhateverTheMoneySetting)
{
    // Differs from the expected 2, so a routine that followed the money setting would fail the
    // checks.
    moneyDecimals = 4;
    grid::CurrencyEdit edit;
    setFixedMoneyEditFormat(&edit, QStringLiteral("0.00"), 6);
    EXPECT_EQ(edit.maxLength(), 6);
    EXPECT_EQ(edit.format().decimalPlaces, 2);
    EXPECT_TRUE(edit.format().currencyEditor);
    edit.setFocus();
    edit.setText(QStringLiteral("1.456"));
    edit.commit();
    EXPECT_DOUBLE_EQ(edit.value(), 1.46);  // 1.456 to two places
    edit.setValue(12.5);
    EXPECT_EQ(edit.displayText(), QStringLiteral("12.50"));
    setFixedMoneyEditFormat(&edit, QStringLiteral("￥,0.00;￥-,0.00"), 10);
    edit.setValue(-1234.5);
    EXPECT_EQ(edit.displayText(), QStringLiteral("￥-1,234.50"));
    EXPECT_EQ(edit.maxLength(), 10);
}

// A floating panel drops 2 pixels under its box and stays 10 pixels inside its window: shifted
// left as asked but not past the window's left side, pushed back from its right side, and as high
// as the room below it allows within its bounds.
TEST_F(GridLayoutTest, FloatPanelStaysUnderItsBoxAndInsideItsWindow)
{
    QWidget window;
    window.resize(800, 500);
    auto* box = new QWidget(&window);
    box->setGeometry(40, 30, 120, 20);
    auto* panel = new QFrame(&window);
    // The numbers after the box are the width, the shift to the left, and the least and greatest
    // height. The top is 30 + 20 + 2 = 52.
    placeFloatPanel(panel, box, 300, 80, 120, 300);
    EXPECT_EQ(panel->geometry(), QRect(10, 52, 300, 300));  // 40 - 80 kept at 10; 500 - 52 - 10 capped at 300

    box->move(700, 400);
    // No shift this time, but 700 + 300 would pass the right side at 800, so the left edge is
    // pushed back. The top is 400 + 20 + 2 = 422, and the least height takes precedence over the
    // room of 68.
    placeFloatPanel(panel, box, 300, 0, 120, 300);
    EXPECT_EQ(panel->geometry(), QRect(490, 422, 300, 120));  // 800 - 300 - 10; 500 - 422 - 10 = 68 raised to 120

    styleFloatPanel(panel);
    EXPECT_EQ(panel->frameShape(), QFrame::StyledPanel);
    EXPECT_TRUE(panel->autoFillBackground());
    EXPECT_TRUE(panel->property("floatPanel").toBool());
}

TEST_F(GridLayoutTest, UnitComboListsEachNameOnce)
{
    // 个 is now both the goods' own unit and one of its extra units, so it would be listed twice if
    // names were not compared.
    execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs) values ('1001','箱',12),('1001','个',1)"));
    QComboBox box;
    box.addItem(QStringLiteral("旧"));
    csFzdw = QStringLiteral("0");
    fillUnitComboBox(&box, QStringLiteral("1001"));
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.itemText(0), QStringLiteral("个"));
    // At 1 the extra units follow the goods' own: 个, then 箱, two items and not three. At 0 only
    // the goods' own unit was listed, and the old entry 旧 was gone.
    csFzdw = QStringLiteral("1");
    fillUnitComboBox(&box, QStringLiteral("1001"));
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(1), QStringLiteral("箱"));
}
