#include "Platform.h"

#include "AsciiCase.h"
#include "Errors.h"
#include "PlatformDetail.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <malloc.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MyParser::Platform {

namespace {

std::string SystemReason(int error) {
    return std::strerror(error);
}

EFileError WriteError(const std::string& path, int error) {
    return EFileError("Cannot write file", path, SystemReason(error));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int Get() const { return fd_; }
    int Close() {
        const int result = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return result;
    }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

bool EndsWithPhp(std::string_view name) {
    constexpr std::string_view Suffix = ".php";
    return name.size() >= Suffix.size() &&
           EqualAsciiNoCase(name.substr(name.size() - Suffix.size()), Suffix);
}

// The path that a write to path really replaces: the final target of a chain of
// symbolic links, so that the link itself stays a link.
std::string ResolveLinks(std::string path) {
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) {
            return path;
        }
        // A relative target is relative to the link's folder; an absolute one replaces it.
        path = (std::filesystem::path(path).parent_path() / target).string();
    }
    return path;
}

void WriteAll(int fd, std::string_view content, const std::string& path) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw WriteError(path, errno);
        }
        if (n == 0) {
            throw WriteError(path, ENOSPC);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

TFileState StateOf(const struct stat& st) {
    TFileState state;
    state.Exists = true;
    state.Size = static_cast<std::uint64_t>(st.st_size);
    state.ModifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    state.Id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    return state;
}

// 0 when the permission bits of the file let this process write it, else the error a
// write would meet. Root passes every check of the bits, so for root a file counts as
// read-only when no one may write it.
int WriteDenied(const std::string& path, const struct stat& st) {
    if (::geteuid() == 0) {
        return (st.st_mode & 0222) != 0 ? 0 : EACCES;
    }
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

std::string UserName(uid_t uid) {
    const passwd* user = ::getpwuid(uid);
    return user ? std::string(user->pw_name) : std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    const group* g = ::getgrgid(gid);
    return g ? std::string(g->gr_name) : std::to_string(gid);
}

// Gives the temporary file at fd the owner and group of old, the file at path. Refuses
// the save, naming what would change, when the system does not allow it.
void KeepOwner(int fd, const struct stat& old, const std::string& path) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
        throw EFileRefusedError("Cannot save file", path, SystemReason(errno));
    }
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) {
        return;
    }
    if (::fchown(fd, old.st_uid, old.st_gid) == 0) {
        return;
    }
    const int error = errno;
    std::string change;
    if (now.st_uid != old.st_uid) {
        change =
            "the owner would change from " + UserName(old.st_uid) + " to " + UserName(now.st_uid);
    }
    if (now.st_gid != old.st_gid) {
        change += change.empty() ? "the group" : " and the group";
        change += " would change from " + GroupName(old.st_gid) + " to " + GroupName(now.st_gid);
    }
    throw EFileRefusedError("Cannot save file", path, change + " (" + SystemReason(error) + ")");
}

// Whether name is one of the temporary files that Stage makes: "." name ".verbilo-XXXXXX".
bool IsTemporaryName(std::string_view name) {
    constexpr std::string_view Mark = ".verbilo-";
    return name.size() > 1 + Mark.size() + 6 && name.front() == '.' &&
           name.substr(name.size() - 6 - Mark.size(), Mark.size()) == Mark;
}

// Six letters or digits that make a temporary file's name its own.
std::string UniqueSuffix() {
    static std::atomic<std::uint64_t> seed{std::random_device()()};
    std::uint64_t value = seed.fetch_add(0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
    constexpr std::string_view Letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += Letters[value % Letters.size()];
        value /= Letters.size();
    }
    return suffix;
}

// Who holds a folder's lock, for the one who waits: "verbilo-cli (process 1234)".
std::string HolderText() {
    return std::string(program_invocation_short_name) + " (process " + std::to_string(::getpid()) +
           ")";
}

} // namespace

TFileState FileStateOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        return StateOf(st);
    }
    if (errno == ENOENT || errno == ENOTDIR) {
        return {};
    }
    return {true, UINT64_MAX, 0, {}};
}

bool CreateNewFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    throw EFileError("Cannot create folder", path, SystemReason(errno));
}

std::string IncludeTrailingDelimiter(std::string folder) {
    if (folder.empty() || folder.back() != PathDelimiter) {
        folder += PathDelimiter;
    }
    return folder;
}

std::string ExtractFileName(const std::string& path) {
    // Without a delimiter rfind gives npos, and npos + 1 is 0: the whole path.
    return path.substr(path.rfind(PathDelimiter) + 1);
}

std::string ReadFileBytes(const std::string& path, TFileState* state, std::uint64_t maxSize) {
    // Not blocking: opening a FIFO would wait for a writer.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        throw EFileError("Cannot open file", path, SystemReason(errno));
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        throw EFileError("Cannot read file", path, SystemReason(errno));
    }
    // A FIFO, a device (a link to /dev/zero) or a socket could hang or never end.
    if (!S_ISREG(st.st_mode)) {
        throw EFileError("Cannot open file", path,
                         S_ISDIR(st.st_mode) ? SystemReason(EISDIR) : "it is not a regular file");
    }
    if (state) {
        *state = StateOf(st);
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxSize) {
        throw EFileError("Cannot load file", path,
                         "it has " + std::to_string(st.st_size) + " bytes, more than the " +
                             std::to_string(maxSize) + " a language file may have");
    }
    // Straight into the result, with a byte to spare so that the read that finds the
    // end needs no more room.
    std::string bytes;
    const bool sized = st.st_size > 0;
#ifdef MADV_POPULATE_WRITE
    // The pages of a large file's room made in one call, rather than one fault at a time as
    // the room is filled: a third of the time of the read (figure 6). A system without it
    // answers an error, and the faults come as before.
    constexpr std::size_t Page = 4096;
    if (st.st_size >= std::int64_t(16) << 20) {
        bytes.reserve(static_cast<std::size_t>(st.st_size) + 1);
        const auto at = reinterpret_cast<std::uintptr_t>(bytes.data());
        const std::uintptr_t from = (at + Page - 1) / Page * Page;
        const std::uintptr_t to = (at + static_cast<std::size_t>(st.st_size)) / Page * Page;
        if (from < to) {
            ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
        }
    }
#endif
    bytes.resize(sized ? static_cast<std::size_t>(st.st_size) + 1 : 1 << 16);
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t n = ::read(fd.Get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw EFileError("Cannot read file", path, SystemReason(errno));
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

struct TFileReplacer::TStaged {
    std::string Path;   // as the caller named it, for messages
    std::string Target; // the file the rename replaces: path with its links followed
    std::string Temp;   // the temporary file beside Target
    std::string Kept;   // where Target's old bytes are kept during a journaled commit
};

// A folder that staged files go to, open from before the first write into it: a flush
// of its file system then reports every write fault since, and it flushes the renames.
struct TFileReplacer::TFolder {
    std::string Path;
    int Fd = -1;
};

TFileReplacer::TFileReplacer() = default;

TFileReplacer::~TFileReplacer() {
    Discard();
    for (TFolder& folder : folders_) {
        if (folder.Fd >= 0) {
            ::close(folder.Fd);
        }
    }
}

void TFileReplacer::Discard() {
    for (std::size_t i = placed_; i < staged_.size(); ++i) {
        ::unlink(staged_[i].Temp.c_str());
    }
    staged_.resize(placed_);
}

void TFileReplacer::Stage(const std::string& path, const std::function<void(const TPut&)>& write) {
    TStaged staged;
    staged.Path = path;
    staged.Target = ResolveLinks(path);
    const std::string name = ExtractFileName(staged.Target);
    const std::string folder = staged.Target.substr(0, staged.Target.size() - name.size());
    if (std::none_of(folders_.begin(), folders_.end(),
                     [&](const TFolder& f) { return f.Path == folder; })) {
        const int dirFd =
            ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folders_.push_back({folder, dirFd});
        // Held for as long as this batch's temporary files may exist: RemoveLeftovers
        // leaves a folder alone while someone holds it.
        while (dirFd >= 0 && ::flock(dirFd, LOCK_SH) != 0 && errno == EINTR) {
        }
    }

    struct stat old {};
    const bool exists = ::stat(staged.Target.c_str(), &old) == 0;
    if (exists) {
        if (const int denied = WriteDenied(staged.Target, old)) {
            throw EFileRefusedError("Cannot create file", path, SystemReason(denied));
        }
        if (S_ISREG(old.st_mode) && old.st_nlink > 1) {
            throw EFileRefusedError("Cannot save file", path,
                                    "it has " + std::to_string(old.st_nlink) +
                                        " hard links, which replacing it would split");
        }
    }

    // A leading dot keeps a left-over temporary file out of any folder listing.
    staged.Temp = folder + "." + name + ".verbilo-XXXXXX";
    FileDescriptor fd(::mkstemp(staged.Temp.data()));
    if (fd.Get() < 0) {
        throw EFileError("Cannot create file", path, SystemReason(errno));
    }
    try {
        mode_t mode;
        if (exists) {
            mode = old.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        write([&](std::string_view piece) { WriteAll(fd.Get(), piece, path); });
        // The owner first: a change of owner clears the set-user-ID bits that the mode
        // then puts back.
        if (exists) {
            KeepOwner(fd.Get(), old, path);
        }
        if (::fchmod(fd.Get(), mode) != 0 || fd.Close() != 0) {
            throw WriteError(path, errno);
        }
    } catch (...) {
        fd.Close();
        ::unlink(staged.Temp.c_str());
        throw;
    }
    staged_.push_back(std::move(staged));
}

void TFileReplacer::Commit() {
    if (placed_ == staged_.size()) {
        return;
    }
    const auto fail = [this](int error) {
        const std::string path = staged_[placed_].Path;
        Discard();
        throw WriteError(path, error);
    };
    // The new bytes must be on the disk before a rename makes them the file: otherwise
    // a power cut soon after a save can leave an empty or torn file in place of the
    // translator's only copy. This flush is required; one flush of the file system for
    // the whole batch, not one a file, is what benchmark figure (2) needs.
    for (const TFolder& folder : folders_) {
        if (folder.Fd < 0 || ::syncfs(folder.Fd) != 0) {
            fail(folder.Fd < 0 ? EIO : errno);
        }
    }
    const bool journaled = staged_.size() > 1;
    if (journaled) {
        try {
            for (TStaged& staged : staged_) {
                struct stat st {};
                if (::lstat(staged.Target.c_str(), &st) == 0) {
                    staged.Kept = Detail::KeepAside(staged.Target);
                }
            }
            for (const TFolder& folder : folders_) {
                std::vector<Detail::TJournalEntry> entries;
                for (const TStaged& staged : staged_) {
                    const std::string name = ExtractFileName(staged.Target);
                    if (staged.Target.substr(0, staged.Target.size() - name.size()) ==
                        folder.Path) {
                        const auto id = Detail::IdOf(staged.Temp);
                        entries.push_back({ExtractFileName(staged.Temp), name,
                                           ExtractFileName(staged.Kept), id ? *id : TFileId{}});
                    }
                }
                ReplaceFile(folder.Path + std::string(JournalName), Detail::JournalText(entries));
            }
        } catch (const EFileError&) {
            RollBack(0);
            Discard();
            throw;
        }
    }
    for (; placed_ < staged_.size(); ++placed_) {
        if (::rename(staged_[placed_].Temp.c_str(), staged_[placed_].Target.c_str()) != 0) {
            const int error = errno;
            const std::string path = staged_[placed_].Path;
            if (journaled) {
                RollBack(placed_);
            }
            Discard();
            throw WriteError(path, error);
        }
    }
    // Make the renames themselves durable; the new contents are already in place. Every
    // folder is open here: the flush above refused the batch otherwise.
    for (const TFolder& folder : folders_) {
        ::fsync(folder.Fd);
    }
    if (journaled) {
        // Once the journal is gone the kept copies are plain leftovers.
        for (const TFolder& folder : folders_) {
            ::unlink((folder.Path + std::string(JournalName)).c_str());
            ::fsync(folder.Fd);
        }
        for (const TStaged& staged : staged_) {
            if (!staged.Kept.empty()) {
                ::unlink(staged.Kept.c_str());
            }
        }
    }
}

void TFileReplacer::RollBack(std::size_t renamed) {
    try {
        for (std::size_t i = 0; i < renamed; ++i) {
            if (staged_[i].Kept.empty()) {
                Detail::RemoveFile(staged_[i].Target);
            } else {
                Detail::RenameOver(staged_[i].Kept, staged_[i].Target);
                staged_[i].Kept.clear();
            }
        }
        for (const TFolder& folder : folders_) {
            Detail::FlushFolder(folder.Path);
            Detail::RemoveFile(folder.Path + std::string(JournalName));
        }
        for (TStaged& staged : staged_) {
            if (!staged.Kept.empty()) {
                Detail::RemoveFile(staged.Kept);
            }
        }
    } catch (const EFileError&) {
        // The journal stays, and the next lock of the folder puts the old files back.
    }
    placed_ = 0;
}

TFolderLock::TFolderLock(const std::string& folder, bool wait) {
    const std::string withDelimiter = IncludeTrailingDelimiter(folder);
    path_ = withDelimiter + std::string(FileName);
    for (;;) {
        FileDescriptor fd(
            ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644));
        if (fd.Get() < 0) {
            whyNotHeld_ = SystemReason(errno);
            return;
        }
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) {
                // A file system without locks: the folder goes unheld.
                whyNotHeld_ = SystemReason(errno);
                return;
            }
            if (!wait) {
                std::string holder(200, '\0');
                const ssize_t n = ::pread(fd.Get(), holder.data(), holder.size(), 0);
                holder.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
                throw EFolderBusyError(folder, holder);
            }
            while (::flock(fd.Get(), LOCK_EX) != 0) {
                if (errno != EINTR) {
                    whyNotHeld_ = SystemReason(errno);
                    return;
                }
            }
        }
        // The holder before removed the file as it let go; the lock is on the path's file
        // only when it is still there.
        struct stat mine {
        }, there{};
        if (::fstat(fd.Get(), &mine) == 0 && ::lstat(path_.c_str(), &there) == 0 &&
            mine.st_dev == there.st_dev && mine.st_ino == there.st_ino) {
            const std::string holder = HolderText();
            if (::ftruncate(fd.Get(), 0) == 0) {
                (void)!::pwrite(fd.Get(), holder.data(), holder.size(), 0);
            }
            handle_ = fd.Release();
            break;
        }
    }
    held_ = true;
    try {
        Detail::FinishJournal(withDelimiter);
    } catch (...) {
        Release();
        throw;
    }
    Detail::RemoveLeftovers(withDelimiter);
}

TFolderLock::~TFolderLock() {
    Release();
}

void TFolderLock::Release() {
    if (held_) {
        ::unlink(path_.c_str());
        ::close(static_cast<int>(handle_));
        held_ = false;
    }
}

namespace Detail {

std::optional<TFileId> IdOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return StateOf(st).Id;
}

void RenameOver(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        throw WriteError(to, errno);
    }
}

void RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        throw EFileError("Cannot delete file", path, SystemReason(errno));
    }
}

void FlushFolder(const std::string& folder) {
    FileDescriptor fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) {
        ::fsync(fd.Get());
    }
}

std::string KeepAside(const std::string& path) {
    const std::string name = ExtractFileName(path);
    const std::string base = path.substr(0, path.size() - name.size()) + "." + name + ".verbilo-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string kept = base + UniqueSuffix();
        if (::link(path.c_str(), kept.c_str()) == 0) {
            return kept;
        }
        if (errno == EEXIST) {
            continue;
        }
        if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != ENOTSUP &&
            errno != EOPNOTSUPP && errno != ENOSYS) {
            throw EFileError("Cannot keep the old file", path, SystemReason(errno));
        }
        // A file system without second links: a copy, on the disk before any rename.
        std::string copy = base + "XXXXXX";
        FileDescriptor fd(::mkstemp(copy.data()));
        if (fd.Get() < 0) {
            throw EFileError("Cannot keep the old file", path, SystemReason(errno));
        }
        try {
            WriteAll(fd.Get(), ReadFileBytes(path), copy);
            if (::fsync(fd.Get()) != 0 || fd.Close() != 0) {
                throw WriteError(copy, errno);
            }
        } catch (...) {
            ::unlink(copy.c_str());
            throw;
        }
        return copy;
    }
    throw EFileError("Cannot keep the old file", path, SystemReason(EEXIST));
}

// Every save holds a shared lock on the folder it writes into for as long as its
// temporary files may exist; one that can take the lock alone knows that every temporary
// file there is left over from a save that was interrupted.
void RemoveLeftovers(const std::string& folder) {
    FileDescriptor dirFd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.Get() < 0 || ::flock(dirFd.Get(), LOCK_EX | LOCK_NB) != 0) {
        return;
    }
    const int listFd = ::openat(dirFd.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(listFd >= 0 ? ::fdopendir(listFd) : nullptr,
                                            ::closedir);
    if (!dir) {
        if (listFd >= 0) {
            ::close(listFd);
        }
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir.get())) {
        struct stat st {};
        if (IsTemporaryName(entry->d_name) &&
            ::fstatat(dirFd.Get(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode)) {
            stale.emplace_back(entry->d_name);
        }
    }
    for (const std::string& name : stale) {
        ::unlinkat(dirFd.Get(), name.c_str(), 0);
    }
}

} // namespace Detail

std::vector<std::string> ListLanguageFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return names;
        }
        throw EFileError("Cannot read folder", folder, SystemReason(errno));
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0) {
                throw EFileError("Cannot read folder", folder, SystemReason(errno));
            }
            break;
        }
        std::string name = entry->d_name;
        if (name.empty() || name.front() == '.' || !EndsWithPhp(name)) {
            continue;
        }
        // The listing's own type spares a stat of each plain file; a link, or a file
        // system that gives no type, is looked at through stat. Opening a device, FIFO
        // or socket could hang or read endlessly; a link whose target is missing is
        // taken: loading it reports the fault.
        struct stat st {};
        if (entry->d_type != DT_REG && ::stat((folder + name).c_str(), &st) == 0 &&
            !S_ISREG(st.st_mode)) {
            continue;
        }
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), ListingOrder);
    return names;
}

std::string DefaultCodePageName() {
    return "windows-1252";
}

void ReleaseFreeMemory() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

void GrowHeapsInLargeSteps() {
#ifdef __GLIBC__
    // A thread's heap holds at most 64 MB on 64-bit systems.
    ::mallopt(M_TOP_PAD, 64 << 20);
#endif
}

} // namespace MyParser::Platform
