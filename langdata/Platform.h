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

// Which file a path leads to: the same for every spelling of its path, and kept when
// the file is renamed. Zero for none.
struct TFileId {
    std::uint64_t Device = 0;
    std::uint64_t Index = 0;
    bool operator==(const TFileId&) const = default;
};

// A file's size, modification time and identity, links followed.
struct TFileState {
    bool Exists = false;
    std::uint64_t Size = 0;
    std::int64_t ModifiedNs = 0;
    TFileId Id;
};

// The state of the file at path now. A file that cannot be looked at for another reason
// than its absence exists with a size no file has.
TFileState FileStateOf(const std::string& path);

// The whole content of the file at path, and its state as read when state is given.
// Throws EFileError naming path, also for a file larger than maxSize or one that is not a
// regular file (a FIFO, a device), before reading it.
std::string ReadFileBytes(const std::string& path, TFileState* state = nullptr,
                          std::uint64_t maxSize = UINT64_MAX);

// Whether the paths a and b name the same place: the same file where both exist, else
// the same name in the same folder, however each is spelled ("./P", "P//", an absolute
// path).
bool SamePlace(const std::string& a, const std::string& b);

// Creates the folder at path. False when something of that name is already there.
// Throws EFileError naming path for any other failure.
bool CreateNewFolder(const std::string& path);

// Replaces the file at path with content, or creates it, as TFileReplacer does, so that
// a failure leaves the old file as it was. Throws EFileError naming path.
void ReplaceFile(const std::string& path, std::string_view content);

// Replaces files, or creates them, in one batch, so that saving many files costs one
// flush to the disk rather than one each: every new content goes to its own temporary
// file in the same folder first, then all of them are flushed, then each is renamed over
// its old file in the order staged. The new bytes are on the disk before any rename.
//
// A batch of several files is put in place whole or not at all, also across a kill:
// before the first rename each old file is kept aside (a second link to it, or a copy)
// and a journal beside the files (JournalName, itself written by a safe replace) names
// each temporary file, its target and its kept copy. The next TFolderLock on the folder
// finishes the renames when every new file is there, and otherwise puts every old file
// back. A rename that fails puts back the ones before it at once.
//
// A replaced file keeps its permissions, and where the system has them its owner and
// group; a file whose permissions deny writing, whose owner or group could not be kept,
// or that has more than one hard link (which a replacement would split) is refused.
// The temporary files that an interrupted save left in a folder are removed by the next
// TFolderLock on it that finds no other save running there.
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
    // EFileError naming the first file that could not be put in place: every file keeps
    // its old bytes then (Placed() is 0) and the temporary files are gone. A flush that
    // fails for files unknown fails the first.
    void Commit();
    // How many staged files are in place, in staging order.
    std::size_t Placed() const { return placed_; }

private:
    struct TStaged;
    struct TFolder;
    void Discard();
    void RollBack(std::size_t renamed);
    std::vector<TStaged> staged_;
    std::vector<TFolder> folders_;
    std::size_t placed_ = 0;
};

// The journal of a batch being put in place, in the folder of its files.
inline constexpr std::string_view JournalName = ".verbilo-journal";

// Holds a folder for one writer at a time, from a save's checks to its last rename,
// across processes; released when it goes (and by the system when its process dies).
// Once held, the journal of a save interrupted there is finished (or rolled back) and
// the temporary files left over are removed, never one that a journal names. A folder
// where no lock can be made (missing, read-only) is not held, and the writes that follow
// meet its fault themselves; its journal, if any, stays.
class TFolderLock {
public:
    // Waits for another holder to let go, or with wait false throws EFolderBusyError
    // naming the folder and its holder at once. Throws EFileError naming the folder
    // when its journal cannot be finished.
    TFolderLock(const std::string& folder, bool wait);
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;
    ~TFolderLock();
    bool Held() const { return held_; }
    // The system's reason when the folder is not held.
    const std::string& WhyNotHeld() const { return whyNotHeld_; }
    // The name of the lock's file in the folder; it is there only while held.
    static constexpr std::string_view FileName = ".verbilo-lock";

private:
    void Release();
    std::string path_;
    std::intptr_t handle_ = -1;
    bool held_ = false;
    std::string whyNotHeld_;
};

// Before a load of folder: finishes the journal a save interrupted there left, taking
// the folder's lock for it. Throws EFileError naming the folder when there is one that
// cannot be finished (the folder cannot be written, say): its files are half written.
void FinishInterruptedSave(const std::string& folder);

// The names of the language files ("*.php", letter case ignored) directly in folder,
// which ends in the delimiter, in listing order. Directories, hidden entries and
// devices are left out. A folder that does not exist gives no names; one that exists but
// cannot be listed throws EFileError naming it and the system's reason.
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

// Gives the memory the process has freed back to the system where the allocator keeps
// it: memory freed by one thread is otherwise not taken again by another.
void ReleaseFreeMemory();

// Has the allocator grow its heaps in steps of many megabytes, for a process about to load
// a set on several threads: each small step is a system call that holds up the page
// faults of every thread (verbilo-cli find, benchmark figure 4: 4 400 of them for the
// 50 MB folder, a fifth of its time on a busy machine). The steps not used are address
// space only, never memory.
void GrowHeapsInLargeSteps();

} // namespace MyParser::Platform
