#pragma once
// The window registry and the gate table of the main window.
//
// Every module button of the main window is one row of the gate table, in the order the panels show
// them: its panel and the character on its icon, the right column and the positions of which any
// one grants it, the function name of the refusal ("您没有权限进行" + name),
// the window class it opens and whether that window is kept between uses or freed after it
// closes. The module that builds a window registers its factory here by class name, in its
// register<Module>Windows() that main() calls; a button whose window is not registered opens nothing.
// A window's gate holds wherever the window is opened from, not only on its button: opening it
// through the registry checks the gate's right. Widget-free: windows are only named and handed over.

#include <QString>

#include <functional>
#include <vector>

namespace jxc {

namespace ui {
class Form;
}

enum class Keep { Kept, Freed };

struct WindowGate {
    QString button;           // "btn_Menu1_Btn1"
    QString glyph;            // the character on its icon: "购"
    int panel = 0;            // 1..6, 0 for the top bar
    QString column;           // right column of jxc_role: "cggl", "xsgl", "kcgl", "wlzk", "tjgl", "qtcz"
    std::vector<int> positions;  // 1-based; any one of them grants the function
    QString refusal;          // "采购入库！"
    QString caption;          // the text under the button
    QString window;           // class opened ("TF_Cgjh"); empty when the button runs `then` instead
    Keep keep = Keep::Kept;
    QString then;             // a granted button without a window runs this button's gate next
};

// The gate table in panel order.
const std::vector<WindowGate>& windowGates();
// The gates of one panel (1..6; 0 the top bar), in their order.
std::vector<const WindowGate*> panelGates(int panel);
const WindowGate* findGate(const QString& button);

// Whether the logged-in operator holds any one of the gate's positions.
bool gateGranted(const WindowGate& gate);

// "您没有权限进行" + the function name.
QString refusalText(const QString& functionName);

// The gate of a window class wherever it is opened from (a tile, the help hub, the first-use
// guide, a hand-over, a key): the gate of the tile that opens it, or the row of a window that
// no tile opens. Null for a window that needs no right of its own.
const WindowGate* windowGate(const QString& className);

// The refusal ("您没有权限进行" + function) when the logged-in operator may not use the function
// of `className`; empty when it may, or when the window needs no right. Commands that are not
// window openings but belong to a window's function (the data clearing of the first-use guide)
// ask the same question of that window.
QString windowRefusal(const QString& className);

// How to reach a window class's one instance: `instance` creates it on first use and returns it,
// `release` destroys it and clears the global (for windows freed after use).
struct WindowFactory {
    std::function<ui::Form*()> instance;
    std::function<void()> release;
};

void registerWindow(const QString& className, WindowFactory factory);
void unregisterWindow(const QString& className);
const WindowFactory* findWindow(const QString& className);
bool isWindowBuilt(const QString& className);

// The tooltip of a button whose window is not built yet.
inline const QString kWindowNotBuilt = QStringLiteral("此功能尚未安装，暂时不能使用");

}  // namespace jxc
