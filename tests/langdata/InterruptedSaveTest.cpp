// A save of several files killed part-way (kill -9 at a chosen rename) is finished or
// rolled back by the next load or write, and a folder that cannot be written then is
// not loaded half written.

#include "MyParser.h"
#include "Platform.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace MyParser;
using verbilo::test::NamesIn;
using verbilo::test::ReadBytes;
using verbilo::test::TempDir;

namespace {

// How many renames this process may still make before it is killed; -1 for no end.
std::atomic<int> renamesBeforeKill{-1};

} // namespace

// Every rename of the library goes through here, so that a child process can be killed
// at a chosen one, as kill -9 would.
extern "C" int rename(const char* from, const char* to) noexcept {
    if (renamesBeforeKill.load() == 0) {
        ::kill(::getpid(), SIGKILL);
    }
    if (renamesBeforeKill.load() > 0) {
        --renamesBeforeKill;
    }
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

const char* const Names[] = {"a", "b", "c", "d"};

std::string Lang(const std::string& name, const std::string& value) {
    return verbilo::test::Php("lang_" + name, {"'k' => '" + value + "',"});
}

// fr holds a, b and c with "old" values; d is new to it. The set to save holds all four
// with "new" values, loaded from another folder so that nothing on disk compares.
struct Pack {
    TempDir dir;
    std::string fr = dir.MakeDir("fr");
    Pack() {
        for (const char* name : {"a", "b", "c"}) {
            dir.Write(std::string("fr/") + name + ".php", Lang(name, "old"));
        }
        for (const char* name : Names) {
            dir.Write(std::string("new/") + name + ".php", Lang(name, "new"));
        }
    }
    // Saves the new set into fr in a child process that is killed at rename number
    // renames (the journal's own is the first); true when it was killed so.
    bool SaveKilledAt(int renames) const {
        const pid_t pid = ::fork();
        if (pid == 0) {
            TLangFiles set;
            set.LoadFromFolder(dir / "new");
            renamesBeforeKill = renames;
            set.SaveToFolder(fr, true);
            ::_exit(0);
        }
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) &&
               WTERMSIG(status) == SIGKILL;
    }
    std::string Value(const TLangFiles& set, const std::string& name) const {
        return GetValue(set.FindVariable("lang_" + name), "k");
    }
    bool Holds(const std::string& name) const {
        return std::filesystem::exists(fr + "/" + name + ".php");
    }
};

ino_t Inode(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

TEST(InterruptedSave, AKillAfterTheJournalIsFinishedByTheNextLoadOrWrite) {
    // 1: the journal is in place, no file renamed; 2 and 4: a, or a, b and c, renamed.
    for (const int renames : {1, 2, 4}) {
        for (const bool byLoad : {true, false}) {
            SCOPED_TRACE(std::to_string(renames) +
                         (byLoad ? " renames, a load" : " renames, a save"));
            Pack p;
            ASSERT_TRUE(p.SaveKilledAt(renames));
            ASSERT_TRUE(std::filesystem::exists(p.fr + "/" + std::string(Platform::JournalName)));
            if (byLoad) {
                TLangFiles set;
                set.LoadFromFolder(p.fr);
                ASSERT_EQ(set.Count(), 4);
                for (const char* name : Names) {
                    EXPECT_EQ(p.Value(set, name), "new") << name;
                }
            } else {
                // Another file's save finishes the journal before its own checks.
                TLangFiles other;
                other.LoadFromFolder(p.dir / "new");
                SetValue(other.FindVariable("lang_a"), "k", "newer");
                other.SaveToFolder(p.fr, false);
                EXPECT_EQ(ReadBytes(p.fr + "/a.php"), Lang("a", "newer"));
                for (const char* name : {"b", "c", "d"}) {
                    EXPECT_EQ(ReadBytes(p.fr + "/" + name + ".php"), Lang(name, "new")) << name;
                }
            }
            EXPECT_EQ(NamesIn(p.fr),
                      (std::vector<std::string>{"a.php", "b.php", "c.php", "d.php"}))
                << "the journal, a temporary file or a kept copy is left";
        }
    }
}

TEST(InterruptedSave, AKillBeforeTheJournalLeavesTheOldFilesAndNoLeftovers) {
    Pack p;
    ASSERT_TRUE(p.SaveKilledAt(0));
    EXPECT_FALSE(std::filesystem::exists(p.fr + "/" + std::string(Platform::JournalName)));
    TLangFiles set;
    set.LoadFromFolder(p.fr);
    ASSERT_EQ(set.Count(), 3);
    EXPECT_EQ(p.Value(set, "c"), "old");
    SetValue(set.FindVariable("lang_b"), "k", "edited");
    set.SaveToFolder(p.fr, false);
    EXPECT_EQ(NamesIn(p.fr), (std::vector<std::string>{"a.php", "b.php", "c.php"}));
}

TEST(InterruptedSave, AJournalWhoseNewFileIsLostPutsEveryOldFileBack) {
    Pack p;
    // a and b renamed; then c's temporary file is lost (not its kept copy, a second
    // link to c.php itself).
    ASSERT_TRUE(p.SaveKilledAt(3));
    int removed = 0;
    for (const std::string& name : NamesIn(p.fr)) {
        if (name.starts_with(".c.php.verbilo-") &&
            Inode(p.fr + "/" + name) != Inode(p.fr + "/c.php")) {
            std::filesystem::remove(p.fr + "/" + name);
            ++removed;
        }
    }
    ASSERT_EQ(removed, 1);
    TLangFiles set;
    set.LoadFromFolder(p.fr);
    ASSERT_EQ(set.Count(), 3) << "d.php, new in the batch, is taken out again";
    for (const char* name : {"a", "b", "c"}) {
        EXPECT_EQ(ReadBytes(p.fr + "/" + name + ".php"), Lang(name, "old")) << name;
    }
    EXPECT_EQ(NamesIn(p.fr), (std::vector<std::string>{"a.php", "b.php", "c.php"}));
}

TEST(InterruptedSave, AFolderThatCannotBeWrittenWithAJournalIsNotLoaded) {
    std::string whyNot;
    const auto user = verbilo::test::UnprivilegedUser(whyNot);
    if (!user) {
        GTEST_SKIP() << whyNot;
    }
    Pack p;
    ASSERT_TRUE(p.SaveKilledAt(2));
    ASSERT_EQ(::chmod(p.dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(p.fr.c_str(), 0555), 0);
    const int result = verbilo::test::RunAs(*user, [&] {
        TLangFiles set;
        try {
            set.LoadFromFolder(p.fr);
        } catch (const EFileError& e) {
            const std::string message = e.what();
            return e.path() == p.fr && set.Count() == 0 &&
                           message.find(".verbilo-journal") != std::string::npos &&
                           message.find("Permission denied") != std::string::npos
                       ? 0
                       : 2;
        }
        return 1;
    });
    EXPECT_EQ(result, 0) << "1: loaded; 2: the error does not name the folder and the reason";
    // Once it can be written, the next load finishes the save.
    ASSERT_EQ(::chmod(p.fr.c_str(), 0755), 0);
    TLangFiles set;
    set.LoadFromFolder(p.fr);
    EXPECT_EQ(p.Value(set, "d"), "new");
}
