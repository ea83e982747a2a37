#pragma once

// What the window is asked to open, by the wizard, the command line, File, Recent or a
// dropped folder, and how a folder that cannot be opened is refused.

#include <QString>

#include <functional>
#include <stdexcept>
#include <string>

// How an open fills the window from its two folders.
enum class TOpenMode {
    Load,    // each folder as it is, with the deprecated and new words reported
    Upgrade, // the English files with the local folder's old texts imported
};

// The folders that an open opens, as the wizard and the other ways of opening ask.
struct TOpenRequest {
    // A constructor rather than an aggregate, so that a request that names no previous
    // English folder reads as the pair of folders it is.
    TOpenRequest(TOpenMode mode = TOpenMode::Load, QString englishFolder = {},
                 QString localFolder = {}, QString previousEnglishFolder = {})
        : Mode(mode), EnglishFolder(std::move(englishFolder)), LocalFolder(std::move(localFolder)),
          PreviousEnglishFolder(std::move(previousEnglishFolder)) {}

    TOpenMode Mode;
    QString EnglishFolder;
    QString LocalFolder;
    // The English folder of the release the translation was made for; empty for none.
    QString PreviousEnglishFolder;
    // Whether an upgrade fills the new words from the translation memory.
    bool FillFromMemory = false;
};

// A folder given to open that is empty or names no existing folder; nothing was loaded.
class EFolderError : public std::runtime_error {
public:
    EFolderError(const std::string& message, bool english, bool previousEnglish = false)
        : std::runtime_error(message), English(english), PreviousEnglish(previousEnglish) {}
    // Whether it is the English folder, else the local one.
    bool English;
    // Whether it is the previous English folder (English is then false).
    bool PreviousEnglish;
};

// Opens request; answers whether it was opened (false: the user chose not to), throws
// what opening throws.
using TOpener = std::function<bool(const TOpenRequest& request)>;
