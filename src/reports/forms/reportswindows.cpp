/*
 * Connects window class names to the windows behind them. Registration stores only how to build
 * and free a window, and building waits until a window is first asked for. Windows described by a
 * settings row share one map, where reportWindow finds the row, builds the frame from it and keeps
 * it; windows of their own class go through their FormInstance instead. registerReportsWindows has
 * to run first, since until then reportWindow finds no row and returns nullptr.
 */
#include "reports/forms/reportswindows.h"

#include "core/forms/windowopen.h"
#include "reports/forms/bbsj.h"
#include "reports/forms/djcx.h"
#include "reports/forms/jxchz.h"
#include "reports/forms/jxcmx.h"
#include "reports/forms/kcbj.h"
#include "reports/forms/kccx.h"
#include "reports/forms/rktj.h"
#include "reports/forms/xsmltj.h"

#include <QMap>
#include <QPointer>

namespace jxc {

namespace {

// One kept instance per report window class, created on first use from its row.
struct ReportInstance {
    reports::ReportWindowSpec (*spec)() = nullptr;
    // Turns null by itself when the window is destroyed elsewhere, so the next request builds a
    // new one instead of returning a dangling pointer.
    QPointer<reports::ReportWindow> window;
};

QMap<QString, ReportInstance>& instances()
{
    static QMap<QString, ReportInstance> map;
    return map;
}

void registerReport(const QString& className, reports::ReportWindowSpec (*spec)())
{
    instances()[className].spec = spec;
    registerWindow(className, {[className] { return static_cast<ui::Form*>(reports::reportWindow(className)); },
                               [className] {
                                   // Frees the window but keeps its row, so the class can be
                                   // opened again later. With no window built, the delete does
                                   // nothing.
                                   ReportInstance& i = instances()[className];
                                   delete i.window.data();
                                   i.window.clear();
                               }});
}

// A window of its own class with its one instance.
template <class T>
void registerForm(const QString& className, ui::FormInstance<T>& instance)
{
    // The instance is captured by reference and must outlive the registration.
    registerWindow(className, {[&instance] { return static_cast<ui::Form*>(instance.get()); }, [&instance] { instance.free(); }});
}

}  // namespace

namespace reports {

ReportWindow* reportWindow(const QString& className)
{
    auto it = instances().find(className);
    if (it == instances().end() || !it->spec) return nullptr;
    if (!it->window) {
        ReportWindowSpec spec = it->spec();
        // Copied out first, because the next line moves the row, and its make function with it,
        // into the new window.
        const auto make = spec.make;
        // Stored before FormCreate runs, so a request for the same class from inside FormCreate
        // gets this window, not a second one.
        it->window = make ? make(std::move(spec)) : new ReportWindow(std::move(spec));
        it->window->FormCreate();
    }
    return it->window;
}

}  // namespace reports

void registerReportsWindows()
{
    registerReport(QStringLiteral("TF_Rktj"), &reports::rktjSpec);
    registerReport(QStringLiteral("TF_Cktj"), &reports::cktjSpec);
    registerReport(QStringLiteral("TF_Rkthtj"), &reports::rkthtjSpec);
    registerReport(QStringLiteral("TF_Cktktj"), &reports::cktktjSpec);
    registerReport(QStringLiteral("TF_Shdzd"), &reports::shdzdSpec);
    registerReport(QStringLiteral("TF_Fhdzd"), &reports::fhdzdSpec);
    registerReport(QStringLiteral("TF_Xsmltj"), &reports::xsmltjSpec);
    registerReport(QStringLiteral("TF_Fhcb"), &reports::fhcbSpec);
    registerReport(QStringLiteral("TF_Jxcmx"), &reports::jxcmxSpec);
    registerReport(QStringLiteral("TF_Jxchz"), &reports::jxchzSpec);
    registerForm(QStringLiteral("TF_Kccx"), F_Kccx);
    registerForm(QStringLiteral("TF_Kcbj"), F_Kcbj);
    registerForm(QStringLiteral("TF_Djcx"), F_Djcx);
    registerForm(QStringLiteral("TF_Bbsj"), F_Bbsj);
}

}  // namespace jxc
