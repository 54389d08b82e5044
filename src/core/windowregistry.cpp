/*
 * Holds the table that ties menu buttons to a right column, its positions, a refusal text and a
 * window class, and apart from it a map from class names to factories. The gate tables are fixed
 * once built, while the factory map changes as windows register and unregister. findGate resolves
 * a button and gateGranted checks its right; windowRefusal makes the same check from a class name.
 * findWindow does not look at rights, so they have to be checked separately.
 */
#include "core/windowregistry.h"

#include "core/rights.h"

#include <map>

namespace jxc {

namespace {

// Builds one table row. The glyph is read as UTF-8 because it is a Chinese character; the button,
// column and window names are plain ASCII.
WindowGate gate(const char* button, const char* glyph, int panel, const char* column, std::vector<int> positions, const QString& refusal,
                const char* window, Keep keep = Keep::Kept, const QString& caption = {})
{
    WindowGate g;
    g.button = QString::fromLatin1(button);
    g.glyph = QString::fromUtf8(glyph);
    g.panel = panel;
    g.column = QString::fromLatin1(column);
    g.positions = std::move(positions);
    g.refusal = refusal;
    // Without a caption the refusal text serves, less its full-width exclamation mark: "采购入库！"
    // gives "采购入库". The copy is needed because remove changes the string in place.
    g.caption = caption.isEmpty() ? QString(refusal).remove(QStringLiteral("！")) : caption;
    g.window = QString::fromLatin1(window);
    g.keep = keep;
    return g;
}

// A stock-query picture of another panel: its own panel's position first, then the stock query.
WindowGate stockQuery(const char* button, const char* glyph, int panel, const char* column, int position)
{
    WindowGate g = gate(button, glyph, panel, column, {position}, QStringLiteral("商品库存查询！"), "", Keep::Kept,
                        QStringLiteral("库存查询"));
    // The row names no window itself; this is the button of the row that does, the one with
    // TF_Kccx. gateGranted does not follow it and tests only the row it is given.
    g.then = QStringLiteral("img_Menu3_Cangku");
    return g;
}

// Windows that no tile opens but whose function is one of the right positions: the backup of the
// first-use guide keeps the backup settings of 备份/恢复数据库.
const std::vector<WindowGate>& untiledGates()
{
    // Kept apart from windowGates so that panelGates and findGate do not return this row;
    // windowGate searches both tables.
    static const std::vector<WindowGate> gates{
        gate("", "", 0, "qtcz", {10}, QStringLiteral("备份/恢复数据库！"), "TF_Backup2", Keep::Freed),
    };
    return gates;
}

// The map is built on the first call, so a registration made during static initialisation works
// whatever the order of the source files.
std::map<QString, WindowFactory>& factories()
{
    static std::map<QString, WindowFactory> f;
    return f;
}

}  // namespace

// Select rows by the panel field, not by the button name: the Menu8 buttons are on panel 5 and
// btn_Djcx is on panel 0.
const std::vector<WindowGate>& windowGates()
{
    static const std::vector<WindowGate> gates = [] {
        const Keep freed = Keep::Freed;
        std::vector<WindowGate> g{
            gate("btn_Menu1_Btn1", "购", 1, "cggl", {1, 2, 12}, QStringLiteral("采购入库！"), "TF_Cgjh"),
            gate("btn_Menu1_Btn2", "退", 1, "cggl", {3, 4, 13}, QStringLiteral("采购退货！"), "TF_Cgth"),
            gate("btn_Menu1_Btn5", "产", 1, "cggl", {5, 6, 14}, QStringLiteral("生产入库！"), "TF_Scrk"),
            gate("btn_Menu1_Btn4", "返", 1, "cggl", {7, 8, 15}, QStringLiteral("次品返工！"), "TF_Sctk"),
            gate("btn_Menu1_Btn3", "统", 1, "cggl", {9}, QStringLiteral("入库统计！"), "TF_Rktj"),
            gate("btn_Menu1_Btn6", "计", 1, "cggl", {10}, QStringLiteral("退货统计！"), "TF_Rkthtj"),
            stockQuery("img_Menu1_Cangku", "库", 1, "cggl", 11),

            gate("btn_Menu2_Btn1", "销", 2, "xsgl", {1, 2, 12}, QStringLiteral("商品销售！"), "TF_Spxs"),
            gate("btn_Menu2_Btn4", "退", 2, "xsgl", {3, 4, 13}, QStringLiteral("顾客退货！"), "TF_Xsth"),
            gate("btn_Menu2_Btn5", "领", 2, "xsgl", {5, 6, 14}, QStringLiteral("部门领用！"), "TF_Bmly"),
            gate("btn_Menu2_Btn2", "回", 2, "xsgl", {7, 8, 15}, QStringLiteral("部门退回！"), "TF_Bmth"),
            gate("btn_Menu2_Btn6", "统", 2, "xsgl", {9}, QStringLiteral("出库统计！"), "TF_Cktj"),
            gate("btn_Menu2_Btn7", "计", 2, "xsgl", {10}, QStringLiteral("退库统计！"), "TF_Cktktj"),
            gate("btn_Menu2_BtnC", "付", 2, "xsgl", {16}, QStringLiteral("微信支付宝查询！"), "TF_Wxcx", Keep::Kept,
                 QStringLiteral("收款记录")),
            stockQuery("img_Menu2_Cangku", "库", 2, "xsgl", 11),

            gate("btn_Menu3_Btn4", "盘", 3, "kcgl", {1, 2, 5}, QStringLiteral("库存盘点录入！"), "TF_Kcpd", Keep::Kept,
                 QStringLiteral("库存盘点")),
            gate("btn_Menu3_Btn6", "警", 3, "kcgl", {4}, QStringLiteral("库存报警！"), "TF_Kcbj", freed),
            gate("img_Menu3_Cangku", "库", 3, "kcgl", {3, 10, 14}, QStringLiteral("商品库存查询！"), "TF_Kccx", Keep::Kept,
                 QStringLiteral("库存查询")),

            gate("btn_Menu4_Btn1", "明", 4, "tjgl", {1}, QStringLiteral("进销存明细表！"), "TF_Jxcmx"),
            gate("btn_Menu4_Btn2", "汇", 4, "tjgl", {2}, QStringLiteral("进销存汇总表！"), "TF_Jxchz"),
            gate("btn_Menu4_Btn3", "收", 4, "tjgl", {3}, QStringLiteral("收货对帐单！"), "TF_Shdzd"),
            gate("btn_Menu4_Btn4", "发", 4, "tjgl", {4}, QStringLiteral("发货对帐单！"), "TF_Fhdzd"),
            gate("btn_Menu4_Btn5", "本", 4, "tjgl", {5}, QStringLiteral("发货成本统计！"), "TF_Fhcb"),
            gate("btn_Menu4_Btn6", "利", 4, "tjgl", {6}, QStringLiteral("销售毛利统计！"), "TF_Xsmltj"),
            stockQuery("img_Menu4_Cangku", "库", 4, "tjgl", 7),

            gate("btn_Menu8_Btn1", "应", 5, "wlzk", {1}, QStringLiteral("应收登记！"), "TF_Yskdj"),
            gate("btn_Menu8_Btn2", "收", 5, "wlzk", {2}, QStringLiteral("收款登记！"), "TF_Ysksk"),
            gate("btn_Menu8_Btn3", "表", 5, "wlzk", {3}, QStringLiteral("应收帐表！"), "TF_Yskgl"),
            gate("btn_Menu8_Btn4", "付", 5, "wlzk", {4}, QStringLiteral("应付登记！"), "TF_Yfkdj"),
            gate("btn_Menu8_Btn5", "款", 5, "wlzk", {5}, QStringLiteral("付款登记！"), "TF_Yfkfk"),
            gate("btn_Menu8_Btn6", "帐", 5, "wlzk", {6}, QStringLiteral("应付帐表！"), "TF_Yfkgl"),
            stockQuery("img_Menu8_Cangku", "库", 5, "wlzk", 11),

            gate("btn_Menu6_Btn1", "商", 6, "qtcz", {1}, QStringLiteral("商品信息管理！"), "TF_Spxxgl", Keep::Kept,
                 QStringLiteral("商品信息")),
            gate("btn_Menu6_Btn2", "供", 6, "qtcz", {2}, QStringLiteral("供货商管理！"), "TF_Ghsgl"),
            gate("btn_Menu6_Btn3", "客", 6, "qtcz", {3}, QStringLiteral("客户管理！"), "TF_Khgl"),
            gate("btn_Menu6_Btn4", "部", 6, "qtcz", {4}, QStringLiteral("部门管理！"), "TF_Dept", freed),
            gate("btn_Menu6_Btn5", "设", 6, "qtcz", {5}, QStringLiteral("系统设置！"), "TF_Xtcs", freed),
            gate("btn_Menu6_Btn6", "员", 6, "qtcz", {6}, QStringLiteral("操作员设置！"), "TF_Admin", freed),
            gate("btn_Menu6_Btn7", "角", 6, "qtcz", {7}, QStringLiteral("角色管理！"), "TF_Role"),
            gate("btn_Menu6_Btn8", "套", 6, "qtcz", {8}, QStringLiteral("帐套管理！"), "TF_Ztgl", freed),
            gate("btn_Menu6_Btn9", "报", 6, "qtcz", {9}, QStringLiteral("报表设计！"), "TF_Bbsj"),
            gate("btn_Menu6_BtnA", "备", 6, "qtcz", {10}, QStringLiteral("备份/恢复数据库！"), "TF_Backup", Keep::Kept,
                 QStringLiteral("备份恢复")),
            gate("btn_Menu6_BtnB", "清", 6, "qtcz", {11}, QStringLiteral("数据清理！"), "TF_Sjql"),
            gate("btn_Menu6_BtnC", "结", 6, "qtcz", {14}, QStringLiteral("年终结算！"), "TF_Nzjs"),
            gate("btn_Menu6_BtnD", "志", 6, "qtcz", {15}, QStringLiteral("查看日志！"), "TF_ViewLog"),

            gate("btn_Djcx", "查", 0, "tjgl", {10}, QStringLiteral("单据查询！"), "TF_Djcx"),
        };
        return g;
    }();
    return gates;
}

// Keeps the table's order. The pointers refer into the static table, so they outlive the returned
// vector and must not be freed.
std::vector<const WindowGate*> panelGates(int panel)
{
    std::vector<const WindowGate*> out;
    for (const WindowGate& g : windowGates())
        if (g.panel == panel) out.push_back(&g);
    return out;
}

// Gives null for an unknown button and for an empty name, since no row of windowGates has an empty
// button.
const WindowGate* findGate(const QString& button)
{
    for (const WindowGate& g : windowGates())
        if (g.button == button) return &g;
    return nullptr;
}

// One granted position is enough: for TF_Cgjh, with positions 1, 2 and 12 of cggl, a user holding
// only 12 passes on the third test. A row without positions would be refused.
bool gateGranted(const WindowGate& gate)
{
    for (int pos : gate.positions)
        if (hasRight(gate.column, pos)) return true;
    return false;
}

QString refusalText(const QString& functionName) { return QStringLiteral("您没有权限进行") + functionName; }

const WindowGate* windowGate(const QString& className)
{
    // The stock-query rows have an empty window, so without this test an empty name would match
    // the first of them, img_Menu1_Cangku, and be judged by position 11 of cggl.
    if (className.isEmpty()) return nullptr;
    for (const auto* table : {&windowGates(), &untiledGates()})
        for (const WindowGate& g : *table)
            if (g.window == className) return &g;
    return nullptr;
}

// An empty text means no refusal. A class found in neither table also gives it, so a window that
// needs a right must have a row. TF_Backup2 without position 10 of qtcz gives "您没有权限进行备份/恢复数据库！".
QString windowRefusal(const QString& className)
{
    const WindowGate* g = windowGate(className);
    return !g || gateGranted(*g) ? QString() : refusalText(g->refusal);
}

void registerWindow(const QString& className, WindowFactory factory) { factories()[className] = std::move(factory); }

void unregisterWindow(const QString& className) { factories().erase(className); }

// The pointer refers to the map's own element: it survives registering other names but not
// unregistering this one, and registering this name again replaces the factory it points to.
const WindowFactory* findWindow(const QString& className)
{
    auto it = factories().find(className);
    return it == factories().end() ? nullptr : &it->second;
}

bool isWindowBuilt(const QString& className) { return findWindow(className) != nullptr; }

}  // namespace jxc
