#pragma once
// The application object. Exceptions that escape an event handler reach one handler (the global
// exception hook of the data module) instead of ending the program.

#include <QApplication>

class QTranslator;

#include <functional>

namespace jxc::ui {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* e) override;

    using ExceptionHandler = std::function<void(const QString& message)>;
    static void setExceptionHandler(ExceptionHandler h);
    // Passes an exception's message to the handler (or shows it when there is none).
    static void handleException(const QString& message);
};

// Qt's own dialogs and words (the print dialog, the file dialog's columns, the context menus of
// text boxes) in Chinese, from Qt's translations; installed on the application, which owns it.
// Null when the translations are not installed.
QTranslator* installChineseTranslations();

// The calendars that date boxes drop down name months and week days in Chinese whatever the
// machine's locale. Only their words change: the dates the program shows and writes keep their own
// fixed formats, and numbers keep the machine's. Installed once on the application.
void useChineseCalendars();

// Runs `f`; an exception it throws goes to the application's handler. Returns false then.
bool guarded(const std::function<void()>& f);

// The message of any exception, for the handler: a DbError's as raised; out of memory, or any
// other exception of the standard library, in a Chinese sentence with its words in brackets.
QString exceptionMessage(std::exception_ptr p);

}  // namespace jxc::ui
