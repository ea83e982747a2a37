#pragma once

// The application's default error handler: an exception that escapes an event
// handler is shown to the user, and the program goes on with the state it had.

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

// The text shown for error: its message, read as UTF-8.
QString ErrorText(const std::exception& error);

// Runs handler and shows the message of any exception that escapes it. Returns
// whether handler ran to its end.
bool RunHandler(const std::function<void()>& handler);

// The application object. Every event passes through notify, so no exception that
// an event handler lets escape reaches Qt's event loop.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
