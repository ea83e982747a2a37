#include "Platform.h"

#include "Errors.h"
#include "PlatformDetail.h"

#include <algorithm>
#include <atomic>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// The language data's own ReplaceFile, not the system's.
#undef ReplaceFile

// Paths are 8-bit text in the ANSI code page everywhere in the language data, as the
// user typed or chose them. They become UTF-16 only here, right before each call of a
// wide Windows function (Wide), and the names a folder search yields come back to
// the ANSI code page the same way (Narrow). Nothing else in the program converts them.

namespace MyParser::Platform {

namespace {

std::wstring Wide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, out.data(), n);
    return out;
}

// text in the ANSI code page; lossless tells whether every character had its place there.
std::string Narrow(const std::wstring& text, bool* lossless = nullptr) {
    if (lossless) {
        *lossless = true;
    }
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    // A UTF-8 ANSI code page holds every character and takes neither flag nor report.
    const bool report = lossless && ::GetACP() != CP_UTF8;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultPtr = report ? &usedDefault : nullptr;
    const DWORD flags = report ? WC_NO_BEST_FIT_CHARS : 0;
    int n = ::WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, nullptr,
                                  usedDefaultPtr);
    std::string out(static_cast<std::size_t>(n), '\0');
    n = ::WideCharToMultiByte(CP_ACP, flags, text.data(), size, out.data(), n, nullptr,
                              usedDefaultPtr);
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    if (lossless) {
        *lossless = usedDefault == FALSE && n > 0;
    }
    return out;
}

std::string SystemReason(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD n =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                             FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n > 0 && buffer ? std::wstring(buffer, n) : std::wstring();
    if (buffer) {
        ::LocalFree(buffer);
    }
    text.erase(text.find_last_not_of(L"\r\n .") + 1);
    if (text.empty()) {
        return "system error " + std::to_string(error);
    }
    return Narrow(text);
}

EFileError WriteError(const std::string& path, DWORD error) {
    return EFileError("Cannot write file", path, SystemReason(error));
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    void Reset(HANDLE handle) {
        Close();
        handle_ = handle;
    }
    bool Close() {
        const bool ok = !Valid() || ::CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE handle_;
};

// The file at path opened as it is, shared with every other program's use of it; with no
// access, only to look at it.
HANDLE OpenExisting(const std::wstring& path, DWORD access = 0,
                    DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    return ::CreateFileW(path.c_str(), access,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, flags, nullptr);
}

// The position after the last byte of path that is a character of its own (not the
// second byte of a double-byte character) and for which is(byte) holds; 0 when none.
template <typename Predicate>
std::size_t AfterLastCharacter(const std::string& path, Predicate is) {
    std::size_t after = 0;
    for (std::size_t i = 0; i < path.size();) {
        if (::IsDBCSLeadByte(static_cast<BYTE>(path[i])) && i + 1 < path.size()) {
            i += 2;
            continue;
        }
        if (is(path[i])) {
            after = i + 1;
        }
        ++i;
    }
    return after;
}

// The file that a write to path really replaces: the final target when path is a
// symbolic link, so that the link itself stays a link.
std::wstring ResolveLinks(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return path;
    }
    Handle file(OpenExisting(path));
    if (!file.Valid()) {
        return path;
    }
    std::wstring target(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(file.Get(), target.data(),
                                          static_cast<DWORD>(target.size()), 0);
    if (n >= target.size()) {
        target.resize(n);
        n = ::GetFinalPathNameByHandleW(file.Get(), target.data(),
                                        static_cast<DWORD>(target.size()), 0);
    }
    if (n == 0 || n >= target.size()) {
        return path;
    }
    target.resize(n);
    return target;
}

void WriteAll(HANDLE file, std::string_view content, const std::string& path) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, p, chunk, &written, nullptr)) {
            throw WriteError(path, ::GetLastError());
        }
        if (written == 0) {
            throw WriteError(path, ERROR_DISK_FULL);
        }
        p += written;
        left -= written;
    }
}

TFileState StateOf(const BY_HANDLE_FILE_INFORMATION& info) {
    const FILETIME& time = info.ftLastWriteTime;
    TFileState state;
    state.Exists = true;
    state.Size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    state.ModifiedNs = static_cast<std::int64_t>((std::uint64_t(time.dwHighDateTime) << 32) |
                                                 time.dwLowDateTime) *
                       100;
    state.Id = {info.dwVolumeSerialNumber,
                (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return state;
}

// The temporary files that Stage makes: "~" name "." process "-" serial ".tmp".
// The process that made one is the process id in its name.
bool IsTemporaryName(const std::wstring& name, DWORD& process) {
    if (name.size() < 8 || name.front() != L'~' ||
        name.compare(name.size() - 4, 4, L".tmp") != 0) {
        return false;
    }
    const std::size_t dash = name.rfind(L'-');
    const std::size_t dot = dash == std::wstring::npos ? dash : name.rfind(L'.', dash);
    if (dot == std::wstring::npos || dot + 1 >= dash) {
        return false;
    }
    process = 0;
    for (std::size_t i = dot + 1; i < dash; ++i) {
        if (name[i] < L'0' || name[i] > L'9') {
            return false;
        }
        process = process * 10 + static_cast<DWORD>(name[i] - L'0');
    }
    return true;
}

// Whether the process with id process may still be running; when in doubt it is.
bool MayBeRunning(DWORD process) {
    if (process == ::GetCurrentProcessId()) {
        return true;
    }
    const Handle handle(::OpenProcess(SYNCHRONIZE, FALSE, process));
    if (!handle.Valid()) {
        return ::GetLastError() != ERROR_INVALID_PARAMETER;
    }
    return ::WaitForSingleObject(handle.Get(), 0) == WAIT_TIMEOUT;
}

// A name for a temporary file beside the file named name in folder, of this process.
std::wstring TemporaryName(const std::wstring& folder, const std::wstring& name) {
    static std::atomic<unsigned> serial{0};
    return folder + L"~" + name + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(serial++) + L".tmp";
}

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t end = path.find_last_of(L"\\/:");
    return end == std::wstring::npos ? std::wstring() : path.substr(0, end + 1);
}

std::wstring NameOf(const std::wstring& path) {
    return path.substr(FolderOf(path).size());
}

// Who holds a folder's lock, for the one who waits: "verbilo-cli.exe (process 1234)".
std::string HolderText() {
    std::wstring module(MAX_PATH, L'\0');
    const DWORD n = ::GetModuleFileNameW(nullptr, module.data(), MAX_PATH);
    module.resize(n < MAX_PATH ? n : 0);
    return Narrow(NameOf(module)) + " (process " + std::to_string(::GetCurrentProcessId()) + ")";
}

// Removes the temporary files in folder whose process has ended: an interrupted save's.
// One that is still open elsewhere cannot be deleted and stays.
void RemoveStaleTemporaries(const std::wstring& folder) {
    WIN32_FIND_DATAW entry{};
    HANDLE search = ::FindFirstFileExW((folder + L"~*.tmp").c_str(), FindExInfoBasic, &entry,
                                       FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        DWORD process = 0;
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            IsTemporaryName(entry.cFileName, process) && !MayBeRunning(process)) {
            ::DeleteFileW((folder + entry.cFileName).c_str());
        }
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
}

} // namespace

TFileState FileStateOf(const std::string& path) {
    // Backup semantics open a folder too.
    Handle file(OpenExisting(Wide(path), 0, FILE_FLAG_BACKUP_SEMANTICS));
    if (!file.Valid()) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return {};
        }
        return {true, UINT64_MAX, 0, {}};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.Get(), &info)) {
        return {true, UINT64_MAX, 0, {}};
    }
    return StateOf(info);
}

bool CreateNewFolder(const std::string& path) {
    if (::CreateDirectoryW(Wide(path).c_str(), nullptr)) {
        return true;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
        return false;
    }
    throw EFileError("Cannot create folder", path, SystemReason(error));
}

std::string IncludeTrailingDelimiter(std::string folder) {
    // A "/" at the end is no delimiter here; a "\" is one only when it is a character
    // of its own, not the second byte of a double-byte character.
    const auto isBackslash = [](char c) { return c == '\\'; };
    if (folder.empty() || AfterLastCharacter(folder, isBackslash) != folder.size()) {
        folder += PathDelimiter;
    }
    return folder;
}

std::string ExtractFileName(const std::string& path) {
    const auto isDelimiter = [](char c) { return c == '\\' || c == '/' || c == ':'; };
    return path.substr(AfterLastCharacter(path, isDelimiter));
}

std::string ReadFileBytes(const std::string& path, TFileState* state, std::uint64_t maxSize) {
    Handle file(OpenExisting(Wide(path), GENERIC_READ, FILE_FLAG_SEQUENTIAL_SCAN));
    if (!file.Valid()) {
        throw EFileError("Cannot open file", path, SystemReason(::GetLastError()));
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.Get(), &info)) {
        throw EFileError("Cannot read file", path, SystemReason(::GetLastError()));
    }
    const TFileState read = StateOf(info);
    if (state) {
        *state = read;
    }
    if (read.Size > maxSize) {
        throw EFileError("Cannot load file", path,
                         "it has " + std::to_string(read.Size) + " bytes, more than the " +
                             std::to_string(maxSize) + " a language file may have");
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(read.Size) + 1);
    char buffer[1 << 16];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &n, nullptr)) {
            throw EFileError("Cannot read file", path, SystemReason(::GetLastError()));
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, n);
    }
    return bytes;
}

struct TFileReplacer::TStaged {
    std::string Path;    // as the caller named it, for messages
    std::wstring Target; // the file the rename replaces
    std::wstring Temp;   // the temporary file beside Target
    std::wstring Kept;   // where Target's old bytes are kept during a journaled commit
};

// Each file is flushed on its own here, so no folder is kept open; a folder is only
// remembered for its journal.
struct TFileReplacer::TFolder {
    std::wstring Path;
};

TFileReplacer::TFileReplacer() = default;

TFileReplacer::~TFileReplacer() {
    Discard();
}

void TFileReplacer::Discard() {
    for (std::size_t i = placed_; i < staged_.size(); ++i) {
        ::DeleteFileW(staged_[i].Temp.c_str());
    }
    staged_.resize(placed_);
}

void TFileReplacer::Commit() {
    if (placed_ == staged_.size()) {
        return;
    }
    // Each file was flushed as it was staged.
    const bool journaled = staged_.size() > 1;
    if (journaled) {
        try {
            for (TStaged& staged : staged_) {
                if (::GetFileAttributesW(staged.Target.c_str()) != INVALID_FILE_ATTRIBUTES) {
                    staged.Kept = Wide(Detail::KeepAside(Narrow(staged.Target)));
                }
            }
            for (const TFolder& folder : folders_) {
                std::vector<Detail::TJournalEntry> entries;
                for (const TStaged& staged : staged_) {
                    if (FolderOf(staged.Target) == folder.Path) {
                        const auto id = Detail::IdOf(Narrow(staged.Temp));
                        entries.push_back({Narrow(NameOf(staged.Temp)),
                                           Narrow(NameOf(staged.Target)),
                                           Narrow(NameOf(staged.Kept)), id ? *id : TFileId{}});
                    }
                }
                ReplaceFile(Narrow(folder.Path) + std::string(JournalName),
                            Detail::JournalText(entries));
            }
        } catch (const EFileError&) {
            RollBack(0);
            Discard();
            throw;
        }
    }
    for (; placed_ < staged_.size(); ++placed_) {
        const TStaged& staged = staged_[placed_];
        if (!::MoveFileExW(staged.Temp.c_str(), staged.Target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const DWORD failure = ::GetLastError();
            const std::string path = staged.Path;
            if (journaled) {
                RollBack(placed_);
            }
            Discard();
            throw WriteError(path, failure);
        }
    }
    if (journaled) {
        // Once the journal is gone the kept copies are plain leftovers.
        for (const TFolder& folder : folders_) {
            ::DeleteFileW((folder.Path + Wide(std::string(JournalName))).c_str());
        }
        for (const TStaged& staged : staged_) {
            if (!staged.Kept.empty()) {
                ::DeleteFileW(staged.Kept.c_str());
            }
        }
    }
}

void TFileReplacer::RollBack(std::size_t renamed) {
    try {
        for (std::size_t i = 0; i < renamed; ++i) {
            if (staged_[i].Kept.empty()) {
                Detail::RemoveFile(Narrow(staged_[i].Target));
            } else {
                Detail::RenameOver(Narrow(staged_[i].Kept), Narrow(staged_[i].Target));
                staged_[i].Kept.clear();
            }
        }
        for (const TFolder& folder : folders_) {
            Detail::RemoveFile(Narrow(folder.Path) + std::string(JournalName));
        }
        for (TStaged& staged : staged_) {
            if (!staged.Kept.empty()) {
                Detail::RemoveFile(Narrow(staged.Kept));
            }
        }
    } catch (const EFileError&) {
        // The journal stays, and the next lock of the folder puts the old files back.
    }
    placed_ = 0;
}

TFolderLock::TFolderLock(const std::string& folder, bool wait) {
    path_ = IncludeTrailingDelimiter(folder) + std::string(FileName);
    const std::wstring path = Wide(path_);
    // Open for writing by one process at a time; others may read who holds it. The
    // system removes it when the handle closes, also when the process dies.
    HANDLE lock = INVALID_HANDLE_VALUE;
    for (;;) {
        lock = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (lock != INVALID_HANDLE_VALUE) {
            break;
        }
        const DWORD error = ::GetLastError();
        // Access is denied too to a lock file being deleted as its holder lets go; without
        // a lock file it is the folder's own answer.
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) ||
            (error == ERROR_ACCESS_DENIED &&
             ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)) {
            whyNotHeld_ = SystemReason(error);
            return;
        }
        if (!wait) {
            std::string holder;
            Handle other(OpenExisting(path, GENERIC_READ));
            char buffer[200];
            DWORD n = 0;
            if (other.Valid() && ::ReadFile(other.Get(), buffer, sizeof buffer, &n, nullptr)) {
                holder.assign(buffer, n);
            }
            throw EFolderBusyError(folder, holder);
        }
        ::Sleep(20);
    }
    const std::string holder = HolderText();
    DWORD written = 0;
    ::WriteFile(lock, holder.data(), static_cast<DWORD>(holder.size()), &written, nullptr);
    handle_ = reinterpret_cast<std::intptr_t>(lock);
    held_ = true;
    try {
        Detail::FinishJournal(IncludeTrailingDelimiter(folder));
    } catch (...) {
        Release();
        throw;
    }
    Detail::RemoveLeftovers(IncludeTrailingDelimiter(folder));
}

TFolderLock::~TFolderLock() {
    Release();
}

void TFolderLock::Release() {
    if (held_) {
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
        held_ = false;
    }
}

namespace Detail {

std::optional<TFileId> IdOf(const std::string& path) {
    Handle file(
        OpenExisting(Wide(path), 0, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.Valid() || !::GetFileInformationByHandle(file.Get(), &info)) {
        return std::nullopt;
    }
    return StateOf(info).Id;
}

void RenameOver(const std::string& from, const std::string& to) {
    if (!::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        throw WriteError(to, ::GetLastError());
    }
}

void RemoveFile(const std::string& path) {
    if (!::DeleteFileW(Wide(path).c_str())) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            throw EFileError("Cannot delete file", path, SystemReason(error));
        }
    }
}

void FlushFolder(const std::string&) {
    // Every rename here is written through.
}

std::string KeepAside(const std::string& path) {
    const std::wstring target = Wide(path);
    const std::wstring folder = FolderOf(target);
    const std::wstring name = NameOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring kept = TemporaryName(folder, name);
        if (::CreateHardLinkW(kept.c_str(), target.c_str(), nullptr) ||
            ::CopyFileW(target.c_str(), kept.c_str(), TRUE)) {
            return Narrow(kept);
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            throw EFileError("Cannot keep the old file", path, SystemReason(error));
        }
    }
    throw EFileError("Cannot keep the old file", path, SystemReason(ERROR_FILE_EXISTS));
}

void RemoveLeftovers(const std::string& folder) {
    RemoveStaleTemporaries(Wide(folder));
}

} // namespace Detail

void TFileReplacer::Stage(const std::string& path, const std::function<void(const TPut&)>& write) {
    const std::wstring target = ResolveLinks(Wide(path));
    const std::wstring name = target.substr(target.find_last_of(L"\\/:") + 1);
    const std::wstring folder = target.substr(0, target.size() - name.size());
    if (std::none_of(folders_.begin(), folders_.end(),
                     [&](const TFolder& f) { return f.Path == folder; })) {
        folders_.push_back({folder});
    }

    // Windows refuses to replace a read-only file; say so before writing anything. A file
    // of several hard links would be split from the others by the replacement.
    const DWORD old = ::GetFileAttributesW(target.c_str());
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY)) {
        throw EFileRefusedError("Cannot create file", path, SystemReason(ERROR_ACCESS_DENIED));
    }
    if (old != INVALID_FILE_ATTRIBUTES && !(old & FILE_ATTRIBUTE_DIRECTORY)) {
        Handle existing(OpenExisting(target));
        BY_HANDLE_FILE_INFORMATION info{};
        if (existing.Valid() && ::GetFileInformationByHandle(existing.Get(), &info) &&
            info.nNumberOfLinks > 1) {
            throw EFileRefusedError("Cannot save file", path,
                                    "it has " + std::to_string(info.nNumberOfLinks) +
                                        " hard links, which replacing it would split");
        }
    }

    // Hidden, and named so that "*.php" matches neither its long nor its short name,
    // a left-over temporary file stays out of every folder listing.
    std::wstring temp;
    Handle file(INVALID_HANDLE_VALUE);
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 100 && !file.Valid(); ++attempt) {
        temp = TemporaryName(folder, name);
        file.Reset(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (!file.Valid()) {
            error = ::GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
                break;
            }
        }
    }
    if (!file.Valid()) {
        throw EFileError("Cannot create file", path, SystemReason(error));
    }
    try {
        write([&](std::string_view piece) { WriteAll(file.Get(), piece, path); });
        if (!::FlushFileBuffers(file.Get()) || !file.Close()) {
            throw WriteError(path, ::GetLastError());
        }
        // The new file keeps the old one's attributes; a new file gets the usual one.
        DWORD attributes = old == INVALID_FILE_ATTRIBUTES ? FILE_ATTRIBUTE_ARCHIVE : old;
        attributes &= FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                      FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if (!::SetFileAttributesW(temp.c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL)) {
            throw WriteError(path, ::GetLastError());
        }
    } catch (...) {
        file.Close();
        ::DeleteFileW(temp.c_str());
        throw;
    }
    staged_.push_back({path, target, temp, {}});
}

std::vector<std::string> ListLanguageFiles(const std::string& folder) {
    std::vector<std::string> names;
    // The system's wildcard matching: letter case ignored, and short (8.3) names count.
    const std::wstring pattern = Wide(folder) + L"*.php";
    WIN32_FIND_DATAW entry{};
    HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoStandard, &entry,
                                       FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
            error == ERROR_DIRECTORY || error == ERROR_INVALID_NAME) {
            return names;
        }
        throw EFileError("Cannot read folder", folder, SystemReason(error));
    }
    // 0x8 marks the volume label of old FAT directory entries; no current header names it.
    constexpr DWORD skipped =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | 0x00000008;
    do {
        if (entry.dwFileAttributes & skipped) {
            continue;
        }
        bool lossless = true;
        std::string name = Narrow(entry.cFileName, &lossless);
        // A long name with characters outside the ANSI code page cannot be opened by
        // its 8-bit name; its short name can. Without one, the load names the fault.
        if (!lossless && entry.cAlternateFileName[0] != L'\0') {
            name = Narrow(entry.cAlternateFileName);
        }
        names.push_back(std::move(name));
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    std::sort(names.begin(), names.end(), ListingOrder);
    return names;
}

void ReleaseFreeMemory() {
    // The heap of the C runtime takes back what any thread frees.
}

void GrowHeapsInLargeSteps() {
    // The heap of the C runtime chooses its own steps.
}

std::string DefaultCodePageName() {
    const UINT codePage = ::GetACP();
    return codePage == CP_UTF8 ? std::string("UTF-8") : "windows-" + std::to_string(codePage);
}

} // namespace MyParser::Platform
