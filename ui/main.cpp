/*
 * Starts the program: the command line either ends the run with printed text and an exit code, or
 * lets the main window open, with its folders if it names them, and the event loop run.
 */
#include "Main.h"
#include "CommandLine.h"
#include "ErrorHandler.h"
#include "Translations.h"
#include "WizardForms.h"

#include <cstdio>

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TApplication::setApplicationName(QStringLiteral("Verbilo"));
    TApplication::setApplicationVersion(QStringLiteral(VERBILO_VERSION));
    TApplication::setDesktopFileName(QStringLiteral("org.example.verbilo.Verbilo"));
    LoadTranslations(QLocale(), TranslationFolders());

    // Qt has already taken its own options, such as -platform, out of arguments(). The callback
    // hands over just the first of the two paths read.
    const TCommandLine commandLine = ParseCommandLine(TApplication::arguments(), [] {
        QString orgLangPath;
        QString lclLangPath;
        ReadLangPaths(orgLangPath, lclLangPath);
        return orgLangPath;
    });
    if (!commandLine.Start) {
        std::fputs(commandLine.Output.toLocal8Bit().constData(), stdout);
        std::fputs(commandLine.Error.toLocal8Bit().constData(), stderr);
        return commandLine.ExitCode;
    }

    // Declared after the application, so it is destroyed before it, as widgets must be.
    TMainForm mainForm;
    mainForm.RestorePlace();
    if (commandLine.HasFolders()) {
        // Comes before show(), since the first activation acts on these folders.
        mainForm.OpenAtStart(commandLine.EnglishFolder, commandLine.LocalFolder);
    }
    mainForm.show();
    // Its first activation opens the wizard (or the command line's folders); ask for it
    // also where nothing else gives it.
    mainForm.activateWindow();
    return application.exec();
}
