/*
 * Catches what escapes a handler or Qt's event delivery and shows it through the current TDialogs,
 * leaving only a false result for the caller.
 */
#include "ErrorHandler.h"

#include "Dialogs.h"

QString ErrorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

bool RunHandler(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        TDialogs::Current().ShowError(ErrorText(error));
    } catch (...) {
        TDialogs::Current().ShowError(
            QCoreApplication::translate("ErrorHandler", "Unknown error"));
    }
    return false;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    // After an exception handled is still false, so the event counts as not handled.
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
