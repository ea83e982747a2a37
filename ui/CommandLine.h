#pragma once

// The command line of the window: verbilo [ENGLISH_FOLDER LOCAL_FOLDER].

#include <QString>
#include <QStringList>

#include <functional>

// What the command line asks for.
struct TCommandLine {
    // Whether the window starts; otherwise the program ends at once with ExitCode.
    bool Start = true;
    int ExitCode = 0;
    // For standard output (the help, the version) and for standard error.
    QString Output;
    QString Error;
    // The folders the window opens in place of the wizard, as absolute paths; both
    // empty when none were given.
    QString EnglishFolder;
    QString LocalFolder;

    bool HasFolders() const { return !LocalFolder.isEmpty(); }
};

// The exit code of a command line that cannot be followed.
constexpr int CommandLineErrorExit = 2;

// Reads arguments (the program's name first). One folder is the local folder, opened
// with the English folder that rememberedEnglishFolder gives (it may throw; its message
// becomes the error); two are the English and then the local folder. Each must name an
// existing folder.
TCommandLine ParseCommandLine(const QStringList& arguments,
                              const std::function<QString()>& rememberedEnglishFolder);
