#include "CommandLine.h"
#include "ErrorHandler.h"
#include "Main.h"
#include "Translations.h"
#include "WizardForms.h"

#include <cstdio>

namespace {

// The command line, read with the program's names and translations in place.
TCommandLine ReadCommandLine() {
    QCoreApplication::setApplicationName(QStringLiteral("Verbilo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VERBILO_VERSION));
    LoadTranslations(QLocale(), TranslationFolders());
    return ParseCommandLine(QCoreApplication::arguments(), [] {
        QString orgLangPath;
        QString lclLangPath;
        ReadLangPaths(orgLangPath, lclLangPath);
        return orgLangPath;
    });
}

// Prints what the command line answers instead of starting; its exit status.
int Answer(const TCommandLine& commandLine) {
    std::fputs(commandLine.Output.toLocal8Bit().constData(), stdout);
    std::fputs(commandLine.Error.toLocal8Bit().constData(), stderr);
    return commandLine.ExitCode;
}

// Whether no window system can be reached, as in a terminal over ssh: the window's
// application would end the program before the command line is read.
bool NoDisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return false;
#endif
}

} // namespace

int main(int argc, char** argv) {
    if (NoDisplay()) {
        // --help, --version and a wrong argument are still answered.
        QCoreApplication console(argc, argv);
        const TCommandLine commandLine = ReadCommandLine();
        if (!commandLine.Start) {
            return Answer(commandLine);
        }
    }
    TApplication application(argc, argv);
    TApplication::setDesktopFileName(QStringLiteral("org.example.verbilo.Verbilo"));
    const TCommandLine commandLine = ReadCommandLine();
    if (!commandLine.Start) {
        return Answer(commandLine);
    }

    Session::TEditSession session;
    TMainForm mainForm(session);
    mainForm.RestorePlace();
    if (commandLine.HasFolders()) {
        mainForm.OpenAtStart(commandLine.EnglishFolder, commandLine.LocalFolder);
    }
    mainForm.show();
    // Its first activation opens the wizard (or the command line's folders); ask for it
    // also where nothing else gives it.
    mainForm.activateWindow();
    return application.exec();
}
