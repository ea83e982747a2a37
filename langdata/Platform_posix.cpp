#include "Platform.h"

#include "AsciiCase.h"
#include "Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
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

// Every save holds a shared lock on the folder it writes into for as long as its
// temporary files may exist; one that can take the lock alone knows that every temporary
// file there is left over from a save that was interrupted, and removes them.
void LockFolderRemovingLeftovers(int dirFd) {
    if (dirFd < 0) {
        return;
    }
    if (::flock(dirFd, LOCK_EX | LOCK_NB) == 0) {
        const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr) {
            std::vector<std::string> stale;
            while (const dirent* entry = ::readdir(dir)) {
                struct stat st {};
                if (IsTemporaryName(entry->d_name) &&
                    ::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISREG(st.st_mode)) {
                    stale.emplace_back(entry->d_name);
                }
            }
            ::closedir(dir);
            for (const std::string& name : stale) {
                ::unlinkat(dirFd, name.c_str(), 0);
            }
        } else if (listFd >= 0) {
            ::close(listFd);
        }
    }
    // A file system without locks leaves the folder unlocked: the leftovers stay.
    while (::flock(dirFd, LOCK_SH) != 0 && errno == EINTR) {
    }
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
    return {true, UINT64_MAX, 0};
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
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        throw EFileError("Cannot open file", path, SystemReason(errno));
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        throw EFileError("Cannot read file", path, SystemReason(errno));
    }
    if (state) {
        *state = StateOf(st);
    }
    if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > maxSize) {
        throw EFileError("Cannot load file", path,
                         "it has " + std::to_string(st.st_size) + " bytes, more than the " +
                             std::to_string(maxSize) + " a language file may have");
    }
    // Straight into the result, with a byte to spare so that the read that finds the
    // end needs no more room.
    std::string bytes;
    const bool sized = S_ISREG(st.st_mode) && st.st_size > 0;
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
        LockFolderRemovingLeftovers(dirFd);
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
    for (; placed_ < staged_.size(); ++placed_) {
        if (::rename(staged_[placed_].Temp.c_str(), staged_[placed_].Target.c_str()) != 0) {
            fail(errno);
        }
    }
    // Make the renames themselves durable; the new contents are already in place. Every
    // folder is open here: the flush above refused the batch otherwise.
    for (const TFolder& folder : folders_) {
        ::fsync(folder.Fd);
    }
}

std::vector<std::string> ListLanguageFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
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

} // namespace MyParser::Platform
