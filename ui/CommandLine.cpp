/*
 * Turns the arguments into a TCommandLine and itself neither prints nor ends the program, so the
 * caller acts on Start, ExitCode and the two texts. The parser's own errors come first, then help
 * and version, and last the folders, whose number picks the case: two, one or none. A failed step
 * returns at once through Failure; only the end of ParseCommandLine yields a result that starts
 * the window.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {

TCommandLine Failure(const QString& message) {
    TCommandLine commandLine;
    commandLine.Start = false;
    commandLine.ExitCode = CommandLineErrorExit;
    // Both texts go in through one arg call, so a "%2" within message, perhaps from a folder's
    // name, stays as it is instead of being filled in.
    commandLine.Error =
        QStringLiteral("verbilo: %1\n%2\n")
            .arg(message, QCoreApplication::translate(
                              "CommandLine", "Try \"verbilo --help\" for more information."));
    return commandLine;
}

// Start is false but ExitCode keeps its 0, so help and version end the program as a success.
TCommandLine Finished(const QString& output) {
    TCommandLine commandLine;
    commandLine.Start = false;
    commandLine.Output = output;
    return commandLine;
}

// The folder that argument names as an absolute path, or the reason it names none.
bool ToFolder(const QString& argument, QString& folder, QString& problem) {
    const QFileInfo info(argument);
    if (!info.exists()) {
        problem = QCoreApplication::translate("CommandLine", "the folder \"%1\" does not exist")
                      .arg(argument);
        return false;
    }
    if (!info.isDir()) {
        problem =
            QCoreApplication::translate("CommandLine", "\"%1\" is not a folder").arg(argument);
        return false;
    }
    // A relative argument is resolved against the current folder and its dots are removed:
    // "../lang" given in "/home/work" becomes "/home/lang".
    folder = QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
    return true;
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& arguments,
                              const std::function<QString()>& rememberedEnglishFolder) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine",
        "Verbilo, the editor for translators of a PHP web forum's language files.\n"
        "With two folders it opens them at once; with one, it opens it as the local "
        "folder beside the English folder remembered from the last session."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // The brackets are split over the two names so that the usage line reads "[ENGLISH_FOLDER
    // LOCAL_FOLDER]".
    parser.addPositionalArgument(
        QStringLiteral("ENGLISH_FOLDER"),
        QCoreApplication::translate("CommandLine", "The folder of the English language files."),
        QStringLiteral("[ENGLISH_FOLDER"));
    parser.addPositionalArgument(
        QStringLiteral("LOCAL_FOLDER"),
        QCoreApplication::translate("CommandLine", "The folder of the translation."),
        QStringLiteral("LOCAL_FOLDER]"));
    // This is parse rather than process, which would print and exit by itself.
    if (!parser.parse(arguments)) {
        return Failure(parser.errorText());
    }
    if (parser.isSet(help)) {
        return Finished(parser.helpText());
    }
    if (parser.isSet(version)) {
        return Finished(QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                      QCoreApplication::applicationVersion()));
    }

    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 2) {
        return Failure(QCoreApplication::translate(
            "CommandLine", "too many arguments: give at most ENGLISH_FOLDER and LOCAL_FOLDER"));
    }
    TCommandLine commandLine;
    QString problem;
    if (folders.size() == 2) {
        if (!ToFolder(folders[0], commandLine.EnglishFolder, problem) ||
            !ToFolder(folders[1], commandLine.LocalFolder, problem)) {
            return Failure(problem);
        }
    } else if (folders.size() == 1) {
        // The given folder is checked first, so a wrong one is reported before
        // rememberedEnglishFolder is called.
        if (!ToFolder(folders[0], commandLine.LocalFolder, problem)) {
            return Failure(problem);
        }
        try {
            commandLine.EnglishFolder = rememberedEnglishFolder();
        } catch (const std::exception& error) {
            return Failure(QString::fromUtf8(error.what()));
        }
        if (commandLine.EnglishFolder.isEmpty()) {
            return Failure(QCoreApplication::translate(
                "CommandLine", "no English folder is remembered from an earlier session: give "
                               "ENGLISH_FOLDER before LOCAL_FOLDER"));
        }
    }
    return commandLine;
}
