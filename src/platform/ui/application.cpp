#include "platform/ui/application.h"

#include "platform/db/dberror.h"
#include "platform/db/failure.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

#include <QCalendarWidget>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <cstdlib>
#include <memory>
#include <new>
#include <typeinfo>

#if defined(__GLIBCXX__) || defined(_LIBCPP_VERSION)
#include <cxxabi.h>
#endif

namespace jxc::ui {

namespace {
Application::ExceptionHandler& handler()
{
    static Application::ExceptionHandler h;
    return h;
}
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setDialogs(nullptr);  // the system's boxes shown as real windows
    watchApplication();
    installChineseTranslations();
    useChineseCalendars();
}

QTranslator* installChineseTranslations()
{
    auto* t = new QTranslator(qApp);
    if (!t->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return nullptr;
    }
    QCoreApplication::installTranslator(t);
    return t;
}

namespace {
class ChineseCalendars : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A date box makes its calendar when first dropped down; it is polished before it shows.
        // Its weeks start on the Chinese week's first day before the locale comes: a locale
        // alone moves the days to other columns and leaves the mark on the cell where the box's
        // date was, a day off.
        if (e->type() == QEvent::Polish) {
            if (auto* c = qobject_cast<QCalendarWidget*>(o)) {
                const QLocale chinese(QLocale::Chinese, QLocale::China);
                c->setFirstDayOfWeek(chinese.firstDayOfWeek());
                c->setLocale(chinese);
            }
        }
        return false;
    }
};
}  // namespace

void useChineseCalendars()
{
    static QPointer<QObject> filter;
    if (!qApp || filter) return;
    filter = new ChineseCalendars(qApp);
    qApp->installEventFilter(filter);
}

bool Application::notify(QObject* receiver, QEvent* e)
{
    try {
        return QApplication::notify(receiver, e);
    } catch (...) {
        handleException(exceptionMessage(std::current_exception()));
        return true;
    }
}

void Application::setExceptionHandler(ExceptionHandler h) { handler() = std::move(h); }

void Application::handleException(const QString& message)
{
    if (handler()) handler()(message);
    else showPlain(message);
}

namespace {

// The type of the exception being handled, where the C++ runtime can tell it.
const std::type_info* currentExceptionType()
{
#if defined(__GLIBCXX__) || defined(_LIBCPP_VERSION)
    return abi::__cxa_current_exception_type();
#else
    return nullptr;
#endif
}

// A type as its source names it ("int", "std::runtime_error"), for support.
QString typeName(const std::type_info& type)
{
#if defined(__GLIBCXX__) || defined(_LIBCPP_VERSION)
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    if (status == 0 && name) return QString::fromLatin1(name.get());
#endif
    return QString::fromLatin1(type.name());
}

}  // namespace

QString exceptionMessage(std::exception_ptr p)
{
    try {
        std::rethrow_exception(p);
    } catch (const db::DbError& e) {
        return e.message();
    } catch (const std::bad_alloc& e) {
        return db::outOfMemoryText(QString::fromLocal8Bit(e.what()));
    } catch (const std::exception& e) {
        // The library's own words ("map::at", "stod", "Resource temporarily unavailable") are for
        // support, not for the clerk; an exception without words is named by its type.
        const QString words = QString::fromLocal8Bit(e.what()).trimmed();
        return db::notCompletedText(words.isEmpty() ? typeName(typeid(e)) : words);
    } catch (...) {
        const std::type_info* type = currentExceptionType();
        return db::notCompletedText(type ? typeName(*type) : QString());
    }
}

bool guarded(const std::function<void()>& f)
{
    try {
        f();
        return true;
    } catch (...) {
        Application::handleException(exceptionMessage(std::current_exception()));
        return false;
    }
}

}  // namespace jxc::ui
