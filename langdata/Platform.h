#pragma once

// The one place where the language data touches the file system.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace MyParser::Platform {

// The folder delimiter of this platform's paths.
#ifdef _WIN32
inline constexpr char PathDelimiter = '\\';
#else
inline constexpr char PathDelimiter = '/';
#endif

// folder with one delimiter at its end; an empty folder becomes the delimiter alone.
std::string IncludeTrailingDelimiter(std::string folder);

// The part of path after its last delimiter; the whole path when it has none.
std::string ExtractFileName(const std::string& path);

// A file's size and modification time, links followed.
struct TFileState {
    bool Exists = false;
    std::uint64_t Size = 0;
    std::int64_t ModifiedNs = 0;
};

// The state of the file at path now. A file that cannot be looked at for another reason
// than its absence exists with a size no file has.
TFileState FileStateOf(const std::string& path);

// The whole content of the file at path, and its state as read when state is given.
// Throws EFileError naming path, also for a file larger than maxSize, before reading it.
std::string ReadFileBytes(const std::string& path, TFileState* state = nullptr,
                          std::uint64_t maxSize = UINT64_MAX);

// Creates the folder at path. False when something of that name is already there.
// Throws EFileError naming path for any other failure.
bool CreateNewFolder(const std::string& path);

// Replaces the file at path with content, or creates it, as TFileReplacer does, so that
// a failure leaves the old file as it was. Throws EFileError naming path.
void ReplaceFile(const std::string& path, std::string_view content);

// Replaces files, or creates them, in one batch, so that saving many files costs one
// flush to the disk rather than one each: every new content goes to its own temporary
// file in the same folder first, then all of them are flushed, then each is renamed over
// its old file in the order staged. The new bytes are on the disk before any rename, and
// a failure leaves each file not yet renamed as it was.
//
// A replaced file keeps its permissions, and where the system has them its owner and
// group; a file whose permissions deny writing, whose owner or group could not be kept,
// or that has more than one hard link (which a replacement would split) is refused.
// The temporary files that an interrupted save left in a folder are removed by the
// first replacement into that folder that finds no other save running there.
class TFileReplacer {
public:
    TFileReplacer();
    TFileReplacer(const TFileReplacer&) = delete;
    TFileReplacer& operator=(const TFileReplacer&) = delete;
    // Removes the temporary files that were not renamed.
    ~TFileReplacer();

    // Writes content into a temporary file beside the file at path. Throws EFileError
    // naming path; nothing of it is left then, and what was staged before stays staged.
    void Stage(const std::string& path, std::string_view content);
    // The same with the content handed over in pieces: write calls put with each piece
    // in order, so that a large content need not be in memory at once. What write
    // throws leaves nothing of the file either, and goes on to the caller.
    using TPut = std::function<void(std::string_view piece)>;
    void Stage(const std::string& path, const std::function<void(const TPut& put)>& write);
    // Flushes every staged file and renames each over its old file in order. Throws
    // EFileError naming the first file that could not be put in place: the files staged
    // before it are in place, it and the later ones keep their old bytes and their
    // temporary files are gone. A flush that fails for files unknown fails the first.
    void Commit();
    // How many staged files are in place, in staging order.
    std::size_t Placed() const { return placed_; }

private:
    struct TStaged;
    struct TFolder;
    void Discard();
    std::vector<TStaged> staged_;
    std::vector<TFolder> folders_;
    std::size_t placed_ = 0;
};

// The names of the language files ("*.php", letter case ignored) directly in folder,
// which ends in the delimiter, in listing order. Directories, hidden entries and
// devices are left out. A folder that cannot be listed gives no names.
std::vector<std::string> ListLanguageFiles(const std::string& folder);

// What stands at a path, links followed; a link that leads nowhere is told apart.
enum class TEntryKind { Missing, Folder, File, DanglingLink, Other };
TEntryKind EntryKindOf(const std::string& path);

// The names of the plain files directly in folder, which ends in the delimiter, whose
// names end in extension (letter case ignored), in listing order; hidden entries left
// out. A folder that cannot be listed gives no names.
std::vector<std::string> ListFiles(const std::string& folder, std::string_view extension);

// Every plain file in folder and its subfolders, as a path relative to folder with "/"
// between its parts, in listing order. Hidden entries (a name starting with ".": Verbilo's
// own files, its temporary files and journals among them) and Windows' temporary files
// ("~*.tmp") are left out; links to folders are not followed.
std::vector<std::string> ListFilesUnder(const std::string& folder);

// The order of ListLanguageFiles on every platform, the one in which Windows lists a
// folder: ASCII letters compared as capitals (so "profile.php" comes before
// "prof_reg.php"), ties by plain bytes. A set's order is then the same wherever it is
// loaded.
bool ListingOrder(const std::string& a, const std::string& b);

// The code page of a set whose files name none and are not all UTF-8: the system's
// 8-bit code page (on Windows the ANSI code page), "windows-1252" where there is none.
std::string DefaultCodePageName();

} // namespace MyParser::Platform
