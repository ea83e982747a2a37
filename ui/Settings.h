#pragma once

// Every value the program stores between runs, in the user's own settings store (names
// as they have always been): the remembered and the recent folders, the window's place,
// the spelling language chosen for each local folder and a dictionary folder of one's own.

#include <QRect>
#include <QString>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A remembered folder that could not be read or stored. The message names the value
// or the settings store and the reason.
class ESettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The remembered English folder into orgLangPath, then the local folder into
// lclLangPath; a value that is not stored reads as empty. Each text is assigned as
// soon as it is read, so after a failure the ones read before it are in place. Throws
// ESettingsError for a store that cannot be read or a value that is not a text.
void ReadLangPaths(QString& orgLangPath, QString& lclLangPath);
// Stores the two folders exactly as given; an empty text leaves its stored value as it
// was. Throws ESettingsError naming the value that could not be stored; the English
// folder is stored first.
void WriteLangPaths(const QString& orgLangPath, const QString& lclLangPath);
// The remembered English folder of the release the translation was made for; empty for
// none. Throws as ReadLangPaths does.
QString ReadPreviousLangPath();
// Stores that folder, also when it is empty (none). Throws as WriteLangPaths does.
void WritePreviousLangPath(const QString& prevLangPath);

// Whether an upgrade fills the new words from the translation memory, as last chosen;
// off until chosen. Throws nothing: a value that is no choice reads as off.
bool ReadFillFromMemory();
// Throws ESettingsError naming the value that could not be stored.
void WriteFillFromMemory(bool fill);

// A pair of folders opened together.
struct TFolderPair {
    QString EnglishFolder;
    QString LocalFolder;
    bool operator==(const TFolderPair&) const = default;
};

// How many folder pairs File, Recent keeps.
constexpr int RecentFolderCount = 8;
// The folder pairs opened last, the newest first; an entry that is not a pair of texts
// is left out. Throws ESettingsError for a store that cannot be read.
std::vector<TFolderPair> ReadRecentFolders();
// Puts pair first among the recent folder pairs, in place of an equal earlier entry,
// and forgets those past RecentFolderCount. Throws ESettingsError naming the value that
// could not be stored.
void AddRecentFolders(const TFolderPair& pair);

// Where the window was last closed: its normal rectangle, and whether it was maximized.
struct TWindowPlace {
    QRect Rect;
    bool Maximized = false;
};
// Nothing when no place is stored.
std::optional<TWindowPlace> ReadWindowPlace();
// Stores place; a store that cannot take it keeps the old one.
void WriteWindowPlace(const TWindowPlace& place);

// The spelling language chosen for the local folder: a dictionary's name, empty for
// None; nothing when none was chosen.
std::optional<std::string> ReadSpellingLanguage(const QString& folder);
// Throws ESettingsError naming the value that could not be stored.
void WriteSpellingLanguage(const QString& folder, const std::string& language);
// The folder of Hunspell dictionaries of the user's own; empty for none.
QString ReadDictionaryFolder();
// Throws ESettingsError naming the value that could not be stored.
void WriteDictionaryFolder(const QString& folder);
