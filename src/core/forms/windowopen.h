#pragma once
// Opening registered windows: the one instance of a class is created on first use, shown modally,
// and destroyed afterwards when it is freed after use.

#include "core/windowregistry.h"
#include "platform/ui/form.h"

#include <QMetaObject>

namespace jxc {

// Whether the logged-in operator may use the function of `className` (its gate in the gate
// table); when not, says "您没有权限进行…" and returns false.
bool mayOpenWindow(const QString& className);

// Shows the registered window modally; returns its result, or -1 when the window is not built or
// the operator lacks its right (said in a box), whoever asks for it.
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

// A window class's name without its namespace: jxc::docframe::TF_ModiDateJh is "TF_ModiDateJh".
QString windowClassName(const QMetaObject& meta);

// Registers a module's FormInstance globals, each under the name of the class it makes, so that a
// registration cannot name another window than the one it opens.
template <class... T>
void registerFormInstances(ui::FormInstance<T>&... instances)
{
    static_assert((QtPrivate::HasQ_OBJECT_Macro<T>::Value && ...),
                  "a registered window declares Q_OBJECT, or it would register under its base class's name");
    (registerFormInstance(windowClassName(T::staticMetaObject), instances), ...);
}

}  // namespace jxc
