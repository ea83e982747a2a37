/*
 * Builds language file text and puts it on disk for tests, byte for byte, and on POSIX systems
 * runs a piece of a test under an account that permission bits can stop. TempDir makes its folder
 * in the constructor; its methods join names onto that path and hand the bytes to WriteBytes,
 * which throws when the stream fails, so a broken setup stops a test early. ReadBytes reports
 * through gtest instead and still returns what it got. UnprivilegedUser comes before RunAs, which
 * switches to the ids it answers.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace verbilo::test {

namespace fs = std::filesystem;

std::string Php(const std::string& name, const std::vector<std::string>& entries) {
    std::string lines;
    for (const std::string& entry : entries) {
        lines += entry + "\n";
    }
    return PhpLines(name, lines);
}

std::string PhpLines(const std::string& name, const std::string& lines) {
    return "<?php\n$" + name + " = array(\n" + lines + ");\n";
}

TempDir::TempDir() {
#ifdef _WIN32
    // No mkdtemp here: try fresh names until one can be created.
    std::random_device random;
    // create_directory returns false for a folder that already exists, so path_ stays empty and
    // the next name is tried.
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const fs::path path =
            fs::temp_directory_path() / ("verbilo-test-" + std::to_string(random()));
        if (fs::create_directory(path)) {
            path_ = path.string();
        }
    }
    if (path_.empty()) {
        throw std::runtime_error("cannot create a temporary folder");
    }
#else
    // mkdtemp overwrites the X's in place, so it needs a writable buffer, and pattern holds the
    // real name afterwards.
    std::string pattern = (fs::temp_directory_path() / "verbilo-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
#endif
}

TempDir::~TempDir() {
    // With an error code remove_all does not throw on a failed removal; an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
    const fs::path path = fs::path(path_) / name;
    fs::create_directories(path.parent_path());
    WriteBytes(path.string(), bytes);
    return path.string();
}

std::string TempDir::MakeDir(const std::string& name) const {
    const fs::path path = fs::path(path_) / name;
    fs::create_directories(path);
    return path.string();
}

std::string TempDir::WriteFolder(const std::string& name,
                                 const std::vector<TFileText>& files) const {
    const std::string folder = MakeDir(name);
    for (const auto& [fileName, text] : files) {
        WriteBytes(folder + "/" + fileName, text);
    }
    return folder;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.good()) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // The directory iterator promises no order, so callers could not compare the list without
    // this.
    std::sort(names.begin(), names.end());
    return names;
}

// Judges by the last extension: "a.php.tmp" gives ".tmp" and so false. An empty folder gives true.
bool OnlyLanguageFiles(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".php") {
            return false;
        }
    }
    return true;
}

#ifndef _WIN32
std::optional<TUnprivilegedUser> UnprivilegedUser(std::string& whyNot) {
    constexpr const char* Name = "verbilo-test";
    if (::geteuid() != 0) {
        const TUnprivilegedUser self{::geteuid(), ::getegid()};
        return self;
    }
    if (!::getpwnam(Name) &&
        std::system("useradd --system --no-create-home --shell /usr/sbin/nologin verbilo-test "
                    ">/dev/null 2>&1") != 0) {
        whyNot = "no user verbilo-test, and useradd could not make one";
        return std::nullopt;
    }
    const passwd* user = ::getpwnam(Name);
    if (!user) {
        whyNot = "useradd made no user verbilo-test";
        return std::nullopt;
    }
    return TUnprivilegedUser{user->pw_uid, user->pw_gid};
}

int RunAs(const TUnprivilegedUser& user, const std::function<int()>& body) {
    // The ids are changed in a child, so the parent keeps its own; the exit code is the one result
    // passed back.
    const pid_t pid = ::fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        int code = -1;
        // Groups and group id go first, because after setuid the process may no longer change
        // them. A failed step leaves code at -1 and body unrun.
        if ((::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setgid(user.Gid) == 0 &&
                                  ::setuid(user.Uid) == 0))) {
            try {
                code = body();
            } catch (...) {
                code = 99;
            }
        }
        ::_exit(code & 0xff);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    const int code = WEXITSTATUS(status);
    // An exit status has eight bits: -1 leaves the child as 255 and is turned back here, so body
    // can answer 0 to 254.
    return code == 0xff ? -1 : code;
}
#endif

} // namespace verbilo::test
