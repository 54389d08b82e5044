#pragma once
// Opening registered windows: the one instance of a class is created on first use, shown modally,
// and destroyed afterwards when it is freed after use.

#include "core/windowregistry.h"
#include "platform/ui/form.h"

namespace jxc {

// Shows the registered window modally; returns its result, or -1 when the window is not built.
int openWindow(const QString& className, Keep keep);
// openWindow for a function the user asked for: a window not built yet says so in a box.
int openWindowOrSay(const QString& className, Keep keep);

// Registers a window class whose instance lives in a FormInstance global (F_Cgjh for TF_Cgjh).
template <class T>
void registerFormInstance(const QString& className, ui::FormInstance<T>& instance)
{
    registerWindow(className, {[&instance] { return static_cast<ui::Form*>(instance.get()); },
                               [&instance] { instance.free(); }});
}

}  // namespace jxc
