/*
 * Opens registered windows by class name. openWindowOrSay reports a window not built yet and
 * otherwise hands over to openWindow, which checks the operator's right, runs the form modally and
 * releases it when asked.
 */
#include "core/forms/windowopen.h"

#include "platform/app/messages.h"

namespace jxc {

bool mayOpenWindow(const QString& className)
{
    const QString refusal = windowRefusal(className);
    if (refusal.isEmpty()) return true;
    ui::showInfo(refusal);
    return false;
}

int openWindow(const QString& className, Keep keep)
{
    const WindowFactory* f = findWindow(className);
    // Ends silently; only openWindowOrSay tells the user.
    if (!f || !f->instance) return -1;
    if (!mayOpenWindow(className)) return -1;
    // Copied: the window may register or unregister others while it is open.
    const WindowFactory factory = *f;
    ui::Form* form = factory.instance();
    if (!form) return -1;
    const int rc = form->showModal();
    if (keep == Keep::Freed && factory.release) factory.release();
    return rc;
}

QString windowClassName(const QMetaObject& meta)
{
    const QString qualified = QString::fromLatin1(meta.className());
    // An unqualified name gives lastIndexOf -1, so mid(0) keeps it whole.
    return qualified.mid(qualified.lastIndexOf(QLatin1Char(':')) + 1);
}

int openWindowOrSay(const QString& className, Keep keep)
{
    if (!isWindowBuilt(className)) {
        ui::showInfo(kWindowNotBuilt);
        return -1;
    }
    return openWindow(className, keep);
}

}  // namespace jxc
