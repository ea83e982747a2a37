// What a save does to keep the files on disk whole: refused words listed all at once,
// files changed by another program, the copy made before an upgrade's first save, and
// (on POSIX) the leftovers of interrupted saves, permissions, owners and links.

#include "MyParser.h"
#include "Platform.h"
#include "PlatformDetail.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace MyParser;
using verbilo::test::NamesIn;
using verbilo::test::ReadBytes;
using verbilo::test::TempDir;
using verbilo::test::WriteBytes;

namespace {

std::string Lang(const std::string& variable, const std::string& value) {
    return verbilo::test::Php(variable, {"'k' => '" + value + "',", "'other' => 'same',"});
}

// A folder of files a.php, b.php, ... each holding Lang("lang_<name>", "old"), loaded.
struct LoadedFolder {
    // Declared first, so it is destroyed last and the directory outlives the set that was loaded
    // from it.
    TempDir dir;
    std::string folder;
    TLangFiles set;
    explicit LoadedFolder(const std::vector<std::string>& names) {
        folder = dir.MakeDir("fr");
        for (const std::string& name : names) {
            // The file name is also the end of the variable name, which is how Set, File and Path
            // can all take the same short name: "a" stands for a.php and for lang_a.
            dir.Write("fr/" + name + ".php", Lang("lang_" + name, "old"));
        }
        set.LoadFromFolder(folder);
    }
    std::string Path(const std::string& name) const { return folder + "/" + name + ".php"; }
    // Changes only k. The entry other keeps its value, so the expected file after a save is again
    // Lang with the new value.
    void Set(const std::string& name, const std::string& value) {
        SetValue(set.FindVariable("lang_" + name), "k", value);
    }
    TLangFile* File(const std::string& name) const {
        return set.FindVariable("lang_" + name)->LangFile;
    }
};

} // namespace

TEST(SaveGuards, EveryRefusedWordIsListedAndTheOtherFilesAreSaved) {
    LoadedFolder f({"a", "b", "c"});
    // Three words that would break a single-quoted PHP string are spread over two files, with a
    // good edit in b between them. This shows that the save neither stops at the first refusal nor
    // lets a bad file hold back a good one.
    SetValue(f.set.FindVariable("lang_a"), "k", "it's");
    SetValue(f.set.FindVariable("lang_a"), "other", "two\nlines");
    f.Set("b", "fine");
    f.Set("c", "ends\\");
    try {
        f.set.SaveToFolder(f.folder, false);
        FAIL() << "no error";
    } catch (const EUnsafeValueError& e) {
        const auto& words = e.RefusedWords();
        ASSERT_EQ(words.size(), 3u);
        const std::string folder = Platform::IncludeTrailingDelimiter(f.folder);
        // The expected order is that of the files in the set and, within a file, that of its
        // lines: both words of a.php, then the one of c.php.
        const struct {
            std::string path, key, reason;
            std::int64_t line;
        } expected[] = {{folder + "a.php", "k", "apostrophe", 3},
                        {folder + "a.php", "other", "line break", 4},
                        {folder + "c.php", "k", "backslash", 3}};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(words[i].Path, expected[i].path);
            EXPECT_EQ(words[i].Line, expected[i].line);
            EXPECT_EQ(words[i].Key, expected[i].key);
            EXPECT_NE(words[i].Reason.find(expected[i].reason), std::string::npos)
                << words[i].Reason;
            // The text of the exception must contain the description of each refused word, so
            // someone who sees only what() still learns about all three.
            EXPECT_NE(std::string(e.what()).find(DescribeRefusal(words[i])), std::string::npos);
        }
        EXPECT_EQ(words[2].Variable, "lang_c");
        // The refusal points at the very word object in the set, not at a copy, so a caller can go
        // from the error straight to the word to mend.
        EXPECT_EQ(words[2].Word, FindWord(f.set.FindVariable("lang_c"), "k"));
    }
    EXPECT_EQ(ReadBytes(f.Path("a")), Lang("lang_a", "old"));
    EXPECT_EQ(ReadBytes(f.Path("b")), Lang("lang_b", "fine"));
    EXPECT_EQ(ReadBytes(f.Path("c")), Lang("lang_c", "old"));
    // The flags follow the files: b was written and is clean, while a and c still hold unsaved
    // edits. One unsaved file is enough to keep the whole set modified.
    EXPECT_TRUE(f.File("a")->Modified);
    EXPECT_FALSE(f.File("b")->Modified);
    EXPECT_TRUE(f.File("c")->Modified);
    EXPECT_TRUE(FindWord(f.set.FindVariable("lang_c"), "k")->Modified) << "nothing spliced";
    EXPECT_TRUE(f.set.Modified);

    // Mended, they save.
    SetValue(f.set.FindVariable("lang_a"), "k", "it\\'s");
    SetValue(f.set.FindVariable("lang_a"), "other", "one line");
    // The C++ literal is two backslashes in the file, an escaped backslash in PHP, so the closing
    // quote stays a quote.
    f.Set("c", "ends\\\\");
    f.set.SaveToFolder(f.folder, false);
    EXPECT_FALSE(f.set.Modified);
    EXPECT_EQ(ReadBytes(f.Path("c")), Lang("lang_c", "ends\\\\"));
}

TEST(SaveGuards, AFileChangedOnDiskIsReplacedOnlyWhenTheCallerSaysSo) {
    const std::string theirs = Lang("lang_a", "theirs");
    // With no callback the changed file is refused by an exception. With one, its answer decides
    // whether the file is left alone or replaced. The set and its files are built anew each round,
    // so no round sees what another wrote.
    for (const char* how : {"no decision", "skip", "overwrite"}) {
        SCOPED_TRACE(how);
        LoadedFolder f({"a", "b"});
        f.Set("a", "mine");
        f.Set("b", "mine too");
        // Written behind the set's back after loading, so the disk no longer matches what the set
        // read. b.php stays as it was and must not be reported.
        WriteBytes(f.Path("a"), theirs);
        ASSERT_EQ(f.set.ChangedOnDisk(), std::vector<TLangFile*>{f.File("a")});

        TSaveOptions options;
        std::vector<std::string> asked;
        const bool overwrite = std::string(how) == "overwrite";
        if (std::string(how) != "no decision") {
            options.OnChangedFile = [&](const TLangFile& file, const std::string& path) {
                asked.push_back(file.FileName + " " + path);
                return overwrite ? TChangedFileAnswer::Overwrite : TChangedFileAnswer::Skip;
            };
        }
        // The result is passed in rather than returned, so it can be looked at even after the save
        // has thrown.
        TSaveResult result;
        if (options.OnChangedFile) {
            f.set.SaveToFolder(f.folder, false, options, &result);
            // The callback is asked once, and only about a.php; b.php is modified in the set but
            // unchanged on disk, so there is nothing to ask.
            EXPECT_EQ(asked,
                      std::vector<std::string>{
                          "a.php " + Platform::IncludeTrailingDelimiter(f.folder) + "a.php"});
        } else {
            try {
                f.set.SaveToFolder(f.folder, false, options, &result);
                ADD_FAILURE() << "no error";
            } catch (const EFileRefusedError& e) {
                EXPECT_EQ(Platform::ExtractFileName(e.path()), "a.php");
                EXPECT_NE(e.reason().find("changed"), std::string::npos) << e.reason();
            }
        }
        EXPECT_EQ(ReadBytes(f.Path("b")), Lang("lang_b", "mine too")) << "the others are saved";
        EXPECT_EQ(ReadBytes(f.Path("a")), overwrite ? Lang("lang_a", "mine") : theirs);
        EXPECT_EQ(f.File("a")->Modified, !overwrite);
        EXPECT_EQ(f.set.Modified, !overwrite);
        // Only a file the callback chose to skip is listed here. Without a callback the same file
        // is reported by the exception instead, and the list stays empty.
        EXPECT_EQ(result.Skipped.size(), std::string(how) == "skip" ? 1u : 0u);
        // Once saved, the file is what the set compares with.
        EXPECT_EQ(f.set.ChangedOnDisk().size(), overwrite ? 0u : 1u);
    }
}

#ifndef _WIN32 // POSIX spellings of a folder
// The set was read from "fr"; the folder saved into is the same however it is spelled,
// and so is a file that was missing when the set was read and that another program made.
TEST(SaveGuards, AFileChangedOnDiskIsFoundHoweverTheFolderIsSpelled) {
    TempDir dir;
    dir.Write("fr/a.php", Lang("lang_a", "old"));
    // The working directory belongs to the whole process, so it is remembered here and put back at
    // the end for the tests that follow.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    for (const std::string& spelling :
         {std::string("./fr"), std::string("fr//"), std::string("fr/."), dir / "fr"}) {
        SCOPED_TRACE(spelling);
        WriteBytes(dir / "fr/a.php", Lang("lang_a", "old"));
        // The round before left a b.php behind. It has to be gone before the stamp is taken below,
        // or the set would not record the file as missing.
        std::filesystem::remove(dir / "fr/b.php");
        TLangFiles set;
        set.LoadFromFolder("fr");
        auto missing = std::make_unique<TLangFile>();
        missing->LoadFromBytes("b.php", Lang("lang_b", "mine"));
        // Stamped while no such file exists, under the relative folder name. The b.php written
        // further down therefore counts as a change, although the set never read one.
        missing->Stamp = StampOf("fr/b.php", true);
        // The file came from bytes and has no edit of its own, so it is marked modified to make
        // the save try to write it.
        set.AddFile(std::move(missing))->SetModified();
        SetValue(set.FindVariable("lang_a"), "k", "mine");
        WriteBytes(dir / "fr/a.php", Lang("lang_a", "theirs"));
        WriteBytes(dir / "fr/b.php", Lang("lang_b", "theirs"));
        try {
            set.SaveToFolder(spelling, false);
            ADD_FAILURE() << "no error";
        } catch (const ESaveError& e) {
            EXPECT_NE(std::string(e.what()).find("changed"), std::string::npos) << e.what();
        }
        EXPECT_EQ(ReadBytes(dir / "fr/a.php"), Lang("lang_a", "theirs"));
        EXPECT_EQ(ReadBytes(dir / "fr/b.php"), Lang("lang_b", "theirs"));
    }
    std::filesystem::current_path(before);
}
#endif

#ifndef _WIN32 // setting a modification time back
TEST(SaveGuards, AChangeOfTheSameSizeAndTimeIsFoundByItsBytes) {
    LoadedFolder f({"a"});
    struct stat before {};
    ASSERT_EQ(::stat(f.Path("a").c_str(), &before), 0);
    // "new" is as long as "old", so the file keeps its size, and only its bytes and its
    // modification time change.
    WriteBytes(f.Path("a"), Lang("lang_a", "new"));
    // The order is fixed by utimensat: access time first, modification time second. With both set
    // back, size and time match what was loaded, and comparing the contents is what is left to
    // reveal the change.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, f.Path("a").c_str(), times, 0), 0);
    f.Set("a", "mine");
    EXPECT_EQ(f.set.ChangedOnDisk().size(), 1u);
    EXPECT_THROW(f.set.SaveToFolder(f.folder, false), EFileRefusedError);
    EXPECT_EQ(ReadBytes(f.Path("a")), Lang("lang_a", "new"));
}
#endif

namespace {

// An upgrade of the translation in old onto the English folder english.
struct Upgraded {
    TempDir dir;
    std::string english = dir.MakeDir("en");
    std::string old = dir.MakeDir("fr");
    std::unique_ptr<TLangFiles> local, org;
    TLog log;
    Upgraded() {
        dir.Write("en/a.php", Lang("lang_a", "English a"));
        dir.Write("en/b.php", Lang("lang_b", "English b"));
        dir.Write("fr/a.php", Lang("lang_a", "ancien a") + "// old\r\n");
        dir.Write("fr/gone.php", Lang("lang_gone", "parti"));
    }
    // Kept apart from the constructor so that a test can change the folders before the upgrade
    // reads them.
    void Run() { UpgradeLangFiles(english, old, local, &org, log); }
};

} // namespace

TEST(SaveGuards, TheFirstSaveAfterAnUpgradeCopiesTheOldTranslationAside) {
    Upgraded u;
    // Takes the name the backup would get first, which forces the save to choose the next one,
    // ending in 2.
    u.dir.MakeDir("fr-before-upgrade");
    u.Run();
    EXPECT_TRUE(u.local->UnsavedUpgrade);
    TSaveResult result;
    u.local->SaveToFolder(u.old, false, {}, &result);
    const std::string backup = u.dir / "fr-before-upgrade 2";
    // Compares the folders themselves and not their spelling, so a trailing delimiter or another
    // form of the path does not matter.
    EXPECT_TRUE(std::filesystem::equivalent(result.BackupFolder, backup)) << result.BackupFolder;
    EXPECT_EQ(NamesIn(backup), std::vector<std::string>{"a.php"})
        << "the files of the set that stood there; gone.php is not replaced";
    EXPECT_EQ(ReadBytes(backup + "/a.php"), Lang("lang_a", "ancien a") + "// old\r\n");
    // The tail line is gone here but present in the backup, which proves that the copy was made
    // before the file was replaced.
    EXPECT_EQ(ReadBytes(u.old + "/a.php"), Lang("lang_a", "ancien a"));
    EXPECT_FALSE(u.local->UnsavedUpgrade);

    // Later saves make no more copies.
    SetValue(u.local->FindVariable("lang_b"), "k", "b traduit");
    // The same result object is passed again, so the save must also clear the backup folder left
    // in it by the first save.
    u.local->SaveToFolder(u.old, false, {}, &result);
    EXPECT_EQ(result.BackupFolder, "");
    EXPECT_FALSE(std::filesystem::exists(u.dir / "fr-before-upgrade 3"));

    // Into a folder that holds none of the files, nothing is copied.
    Upgraded fresh;
    fresh.Run();
    const std::string empty = fresh.dir.MakeDir("new");
    fresh.local->SaveToFolder(empty, false, {}, &result);
    EXPECT_EQ(result.BackupFolder, "");
    EXPECT_FALSE(std::filesystem::exists(fresh.dir / "new-before-upgrade"));
}

TEST(SaveGuards, TheUpgradedSetComparesWithTheOldTranslationAsRead) {
    Upgraded u;
    u.Run();
    // Another program changes the old translation, and creates b.php, after the upgrade.
    u.dir.Write("fr/a.php", "changed");
    u.dir.Write("fr/b.php", "created");
    SetValue(u.local->FindVariable("lang_b"), "k", "b traduit");
    std::vector<std::string> asked;
    TSaveOptions options;
    options.OnChangedFile = [&](const TLangFile& file, const std::string&) {
        asked.push_back(file.FileName);
        return TChangedFileAnswer::Skip;
    };
    u.local->SaveToFolder(u.old, false, options);
    EXPECT_EQ(asked, (std::vector<std::string>{"a.php", "b.php"}));
    EXPECT_EQ(ReadBytes(u.old + "/a.php"), "changed");
    EXPECT_EQ(ReadBytes(u.old + "/b.php"), "created");
}

#ifndef _WIN32 // fork and RLIMIT_FSIZE
TEST(SaveGuards, AFailedCopyBeforeAnUpgradeSaveReplacesNothing) {
    Upgraded u;
    u.Run();
    // The file size limit holds for a whole process, so the save runs in a child and the parent's
    // own writes are unaffected.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Going over the limit raises SIGXFSZ, which would kill the child. Ignored, it lets the
        // write fail with an error that the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The soft limit of 16 bytes is shorter than a.php, so copying it aside fails partway.
        rlimit limit{16, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Exit codes tell the parent what went wrong: 10 when the save succeeded, 11 when the
        // upgrade no longer counts as unsaved, 12 when the set no longer counts as modified.
        // Leaving by _exit runs no destructors, so the child does not touch the directory object
        // it shares with the parent.
        int code = 0;
        try {
            u.local->SaveToFolder(u.old, false);
            code = 10;
        } catch (const EFileError&) {
        }
        if (code == 0 && !u.local->UnsavedUpgrade) {
            code = 11;
        }
        if (code == 0 && !u.local->Modified) {
            code = 12;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(u.old + "/a.php"), Lang("lang_a", "ancien a") + "// old\r\n");
    // b.php would have been new in this folder, so its absence shows that no file was written once
    // the copy had failed.
    EXPECT_EQ(NamesIn(u.old), (std::vector<std::string>{"a.php", "gone.php"}));
}

TEST(SaveGuards, LeftoversOfInterruptedSavesGoWhenNoOtherSaveRuns) {
    LoadedFolder f({"a"});
    const std::string stale = f.folder + "/.a.php.verbilo-Xy12Zq";
    WriteBytes(stale, "half");
    // Resembles a temporary file in part of its name but is not one, and must survive each save
    // below.
    WriteBytes(f.folder + "/.notes.verbilo-keep", "not ours");
    {
        TLangFiles set;
        set.LoadFromFolder(f.folder);
        EXPECT_EQ(set.Count(), 1) << "the listing never takes them";
    }
    // While another save holds the folder, its temporary files are its own.
    const int other = ::open(f.folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    // A flock belongs to the open file description, so this descriptor counts as another holder
    // even within the same process. The lock is shared: the save can still go ahead beside it, but
    // it cannot take the folder to be its own and must leave the stale file. Closing the
    // descriptor drops the lock.
    ASSERT_EQ(::flock(other, LOCK_SH), 0);
    f.Set("a", "first");
    f.set.SaveToFolder(f.folder, false);
    EXPECT_TRUE(std::filesystem::exists(stale));
    ::close(other);

    f.Set("a", "second");
    f.set.SaveToFolder(f.folder, false);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_EQ(NamesIn(f.folder), (std::vector<std::string>{".notes.verbilo-keep", "a.php"}));
    EXPECT_EQ(ReadBytes(f.Path("a")), Lang("lang_a", "second"));
}

// A run that takes the folder's lock removes the leftovers also when it is then refused.
TEST(SaveGuards, LeftoversGoAlsoWhenTheSaveIsRefused) {
    LoadedFolder f({"a"});
    const std::string stale = f.folder + "/.a.php.verbilo-Xy12Zq";
    WriteBytes(stale, "half");
    f.Set("a", "mine");
    // Makes the save fail after it has begun, since a.php no longer matches what was loaded and no
    // callback is given to decide.
    WriteBytes(f.Path("a"), Lang("lang_a", "theirs"));
    EXPECT_THROW(f.set.SaveToFolder(f.folder, false), EFileRefusedError);
    EXPECT_EQ(NamesIn(f.folder), std::vector<std::string>{"a.php"});
}

TEST(SaveGuards, AReplacedFileKeepsItsModeOwnerAndGroup) {
    LoadedFolder f({"a"});
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another owner needs root";
    }
    // Replacing a file through a new one would normally leave it owned by whoever saves, here
    // root. The id 65534 differs from root's, so a lost owner or group shows.
    ASSERT_EQ(::chown(f.Path("a").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(f.Path("a").c_str(), 0640), 0);
    f.Set("a", "new");
    f.set.SaveToFolder(f.folder, false);
    struct stat st {};
    ASSERT_EQ(::stat(f.Path("a").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    // The mask keeps the permission bits and drops the file type, which st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(f.Path("a")), Lang("lang_a", "new"));
}

TEST(SaveGuards, FilesThatCannotBeReplacedSafelyAreRefusedAndTheOthersSaved) {
    // Each case alters a.php after it was loaded without changing its bytes, so the refusal comes
    // from the state of the file and not from a changed content.
    const struct {
        const char* name;
        std::function<void(const LoadedFolder&)> arrange;
        const char* message; // in the error
    } cases[] = {
        {"read-only by its bits",
         [](const LoadedFolder& f) { ::chmod(f.Path("a").c_str(), 0444); }, "Cannot create file"},
        {"two hard links",
         [](const LoadedFolder& f) {
             // Renaming a new file over a.php would part the two names: elsewhere.php would keep
             // the old bytes. The second name lies outside fr, so the listing of the folder below
             // is not affected.
             std::filesystem::create_hard_link(f.Path("a"), f.dir / "elsewhere.php");
         },
         "2 hard links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedFolder f({"a", "b"});
        c.arrange(f);
        f.Set("a", "new a");
        f.Set("b", "new b");
        try {
            f.set.SaveToFolder(f.folder, false);
            ADD_FAILURE() << "no error";
        } catch (const EFileRefusedError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_EQ(Platform::ExtractFileName(e.path()), "a.php");
        }
        EXPECT_EQ(ReadBytes(f.Path("a")), Lang("lang_a", "old"));
        EXPECT_EQ(ReadBytes(f.Path("b")), Lang("lang_b", "new b"));
        EXPECT_TRUE(f.File("a")->Modified);
        // The word stays modified as well as the file, so a later save will try it again once the
        // obstacle is gone.
        EXPECT_TRUE(FindWord(f.set.FindVariable("lang_a"), "k")->Modified);
        EXPECT_EQ(NamesIn(f.folder), (std::vector<std::string>{"a.php", "b.php"}));
    }
}

// Someone who may write into the folder and the file, but cannot give a new file the
// old one's owner: the save refuses rather than hand the file to another owner.
TEST(SaveGuards, AnOwnerThatCannotBeKeptRefusesTheFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a file of another owner needs root";
    }
    LoadedFolder f({"a"});
    // Everyone may now write to the directories and the file, so the only thing left to stop the
    // other user is that a new file would belong to them.
    ASSERT_EQ(::chmod(f.dir.Path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(f.folder.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(f.Path("a").c_str(), 0666), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group must be given up first: after setuid the process is no longer root and may not
        // change its group. Exit code 20 tells the parent that the switch failed and the test has
        // to be skipped.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(20);
        }
        f.Set("a", "by nobody");
        int code = 0;
        try {
            f.set.SaveToFolder(f.folder, false);
            code = 10;
        } catch (const EFileRefusedError& e) {
            const std::string message = e.what();
            if (message.find("a.php") == std::string::npos ||
                message.find("owner would change") == std::string::npos) {
                code = 11;
            }
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 20) {
        GTEST_SKIP() << "cannot become an unprivileged user here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(f.Path("a")), Lang("lang_a", "old"));
    EXPECT_EQ(NamesIn(f.folder), std::vector<std::string>{"a.php"});
}

// Two writers load the same file at once, each changes a word of its own, and both save
// at once: either both edits reach the disk, or one writer is refused, naming the change
// the other made; never does one writer's save wipe out the other's edit. Repeated, as
// the two meet in another order each time.
TEST(SaveGuards, TwoWritersAtOnceLoseNoEdit) {
    int refusals = 0;
    for (int run = 0; run < 30; ++run) {
        SCOPED_TRACE(run);
        TempDir dir;
        const std::string folder = dir.MakeDir("fr");
        dir.Write("fr/a.php",
                  verbilo::test::Php("lang_a", {"'one' => 'old',", "'two' => 'old',"}));
        // Two pipes act as a starting gate. Each writer sends a byte through loaded once it has
        // read the folder and made its edit, then blocks on go until the parent lets both run.
        int loaded[2], go[2];
        ASSERT_EQ(::pipe(loaded), 0);
        ASSERT_EQ(::pipe(go), 0);
        pid_t writers[2];
        for (int w = 0; w < 2; ++w) {
            writers[w] = ::fork();
            if (writers[w] == 0) {
                TLangFiles set;
                set.LoadFromFolder(folder);
                SetValue(set.FindVariable("lang_a"), w == 0 ? "one" : "two", "mine");
                char c = 'l';
                (void)!::write(loaded[1], &c, 1);
                (void)!::read(go[0], &c, 1);
                int code = 0;
                try {
                    set.SaveToFolder(folder, false);
                } catch (const EFileRefusedError& e) {
                    // Code 3 means refused because the file had changed, the one failure allowed
                    // here; 1 stands for any other error.
                    code = std::string(e.what()).find("changed") != std::string::npos ? 3 : 1;
                } catch (...) {
                    code = 1;
                }
                ::_exit(code);
            }
        }
        char c;
        ASSERT_EQ(::read(loaded[0], &c, 1), 1);
        ASSERT_EQ(::read(loaded[0], &c, 1), 1);
        // One byte for each writer, sent in a single write, so both are released together.
        ASSERT_EQ(::write(go[1], "gg", 2), 2);
        int codes[2];
        for (int w = 0; w < 2; ++w) {
            int status = 0;
            ASSERT_EQ(::waitpid(writers[w], &status, 0), writers[w]);
            codes[w] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        for (int fd : {loaded[0], loaded[1], go[0], go[1]}) {
            ::close(fd);
        }
        // The sum rules out the case where both are refused, which would give 6. Allowed are 0 and
        // 0, or one 0 and one 3. A writer ended by a signal has code -1 and fails too.
        ASSERT_TRUE((codes[0] == 0 || codes[0] == 3) && (codes[1] == 0 || codes[1] == 3) &&
                    codes[0] + codes[1] <= 3)
            << codes[0] << " " << codes[1];
        refusals += codes[0] + codes[1] == 3 ? 1 : 0;
        TLangFiles after;
        after.LoadFromFolder(folder);
        for (int w = 0; w < 2; ++w) {
            const char* key = w == 0 ? "one" : "two";
            // A writer that reported success must find its word on disk, and a refused one must
            // have left the old value. With codes 0 and 3, one reads mine and two reads old.
            EXPECT_EQ(GetValue(after.FindVariable("lang_a"), key), codes[w] == 0 ? "mine" : "old")
                << key;
        }
    }
    // Both loaded before either saved, so the second to save always finds the change.
    EXPECT_EQ(refusals, 30);
}

// While another writer holds the folder, a save that may not wait is refused at once,
// naming the holder, and writes nothing; one that may waits for it.
TEST(SaveGuards, AFolderHeldByAnotherWriterIsRefusedAtOnceOrWaitedFor) {
    LoadedFolder f({"a"});
    f.Set("a", "mine");
    int held[2], release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        // The lock is taken in a child so that its holder has a process id of its own, which the
        // error below must name.
        const Platform::TFolderLock lock(f.folder, true);
        char c = lock.Held() ? 'h' : 'n';
        (void)!::write(held[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child has reported, so the save below cannot run before the lock is held.
    ASSERT_EQ(::read(held[0], &c, 1), 1);
    ASSERT_EQ(c, 'h');
    TSaveOptions noWait;
    noWait.WaitForFolder = false;
    try {
        f.set.SaveToFolder(f.folder, false, noWait);
        ADD_FAILURE() << "no error";
    } catch (const EFolderBusyError& e) {
        EXPECT_EQ(e.path(), f.folder);
        EXPECT_NE(e.holder().find("(process " + std::to_string(holder) + ")"), std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(f.set.Modified);
    EXPECT_EQ(ReadBytes(f.Path("a")), Lang("lang_a", "old"));

    // The child inherits a copy of the set with its unsaved edit and saves it with the default
    // options, which wait for the folder. The parent's set stays modified.
    const pid_t waiter = ::fork();
    if (waiter == 0) {
        f.set.SaveToFolder(f.folder, false);
        ::_exit(ReadBytes(f.Path("a")) == Lang("lang_a", "mine") ? 0 : 1);
    }
    ::usleep(300000);
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child is still running. After 0.3 seconds that
    // means the waiter is blocked on the folder, since nothing else holds it up.
    EXPECT_EQ(::waitpid(waiter, &status, WNOHANG), 0) << "it did not wait";
    EXPECT_EQ(ReadBytes(f.Path("a")), Lang("lang_a", "old"));
    // Lets the holder exit, which frees the folder and so lets the waiter's save go on.
    ASSERT_EQ(::write(release[1], "r", 1), 1);
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    ASSERT_EQ(::waitpid(waiter, &status, 0), waiter);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {held[0], held[1], release[0], release[1]}) {
        ::close(fd);
    }
}

#endif

// The state a kill leaves after the first of two renames, made by hand so that it can be
// made on every platform: a.php is new, its old bytes kept aside; b.php is old, its new
// bytes in their temporary file, or that file lost. The next load finishes the save, or
// puts every old file back; the journal and the files it names are gone either way.
TEST(SaveJournal, AJournalLeftByAKillIsFinishedOrRolledBackByTheNextLoad) {
    for (const bool newFileLost : {false, true}) {
        SCOPED_TRACE(newFileLost ? "rolled back" : "finished");
        TempDir dir;
        const std::string folder = Platform::IncludeTrailingDelimiter(dir.MakeDir("fr"));
        WriteBytes(folder + "a.php", Lang("lang_a", "new"));
        WriteBytes(folder + "kept-a", Lang("lang_a", "old"));
        WriteBytes(folder + "b.php", Lang("lang_b", "old"));
        WriteBytes(folder + "kept-b", Lang("lang_b", "old"));
        WriteBytes(folder + "temp-b", Lang("lang_b", "new"));
        // A renamed file keeps its identity, so the id of the new a.php is taken from its final
        // name, and that of the new b.php from the temporary file still waiting to be moved.
        const auto idA = Platform::Detail::IdOf(folder + "a.php");
        const auto idB = Platform::Detail::IdOf(folder + "temp-b");
        ASSERT_TRUE(idA && idB);
        // Each entry gives the temporary name, the final name, the name of the kept old file and
        // the id of the new file. temp-a does not exist any more, as after a rename that was
        // carried out.
        WriteBytes(folder + std::string(Platform::JournalName),
                   Platform::Detail::JournalText({{"temp-a", "a.php", "kept-a", *idA},
                                                  {"temp-b", "b.php", "kept-b", *idB}}));
        // Removed only after its id went into the journal. The new b.php then cannot be completed,
        // so a.php, already new, has to go back to its kept bytes to match.
        if (newFileLost) {
            std::filesystem::remove(folder + "temp-b");
        }
        TLangFiles set;
        set.LoadFromFolder(folder);
        const std::string value = newFileLost ? "old" : "new";
        EXPECT_EQ(GetValue(set.FindVariable("lang_a"), "k"), value);
        EXPECT_EQ(GetValue(set.FindVariable("lang_b"), "k"), value);
        // Just the two language files remain: the journal, both kept copies and the temporary file
        // are cleaned up in either outcome.
        EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"a.php", "b.php"}));
    }
}

TEST(SaveJournal, AJournalNamingAFileOutsideItsFolderIsNotFollowed) {
    TempDir dir;
    const std::string folder = Platform::IncludeTrailingDelimiter(dir.MakeDir("fr"));
    WriteBytes(dir / "outside.php", "keep");
    // The final name climbs out of fr to a file that does exist, so following the entry could
    // replace or remove it.
    WriteBytes(folder + std::string(Platform::JournalName),
               Platform::Detail::JournalText({{"temp", "../outside.php", "", {1, 2}}}));
    TLangFiles set;
    // The load fails as a whole rather than passing over the bad entry, and the file outside keeps
    // its bytes.
    EXPECT_THROW(set.LoadFromFolder(folder), EFileError);
    EXPECT_EQ(ReadBytes(dir / "outside.php"), "keep");
}
