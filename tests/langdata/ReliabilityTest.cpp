// Hostile files and a disk that fills during Save All: nothing may crash, and nothing
// the user had, on disk or in memory, may be lost.

#include "MyParser.h"
#include "Platform.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#ifdef _WIN32
#include <windows.h>
#endif
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace MyParser;
using namespace std::string_literals;
using verbilo::test::OnlyLanguageFiles;
using verbilo::test::ReadBytes;
using verbilo::test::TempDir;

namespace {

// The memory that the system can give now, or a lot when it does not say.
std::uint64_t AvailableMemory() {
#ifdef _WIN32
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return ::GlobalMemoryStatusEx(&status) ? status.ullAvailPhys : UINT64_MAX;
#else
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) {
        return UINT64_MAX;
    }
    char line[256];
    unsigned long long kb = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) {
        found = std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1;
    }
    std::fclose(f);
    return found ? kb * 1024 : UINT64_MAX;
#endif
}

std::string Repeat(const std::string& piece, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes) {
        text += piece;
    }
    return text;
}

std::string RandomBytes(std::size_t n) {
    std::mt19937 random(20240601);
    std::string bytes(n, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

int WordCount(const TLangFile& file) {
    int count = 0;
    for (const TVariableItem* variable : file.Variables) {
        count += variable->Count();
    }
    return count;
}

constexpr std::size_t MB = 1 << 20;
const std::string ArrayLine = "<?php\n$lang_x = array(\n";

} // namespace

// Each file is read from disk, saved with force into another folder and compared
// with its own bytes; the words give a rough check that the scan went all the way.
TEST(HostileInput, ForcedSaveWritesEveryByteBack) {
    const struct {
        const char* name;
        std::function<std::string()> bytes;
        int words;
    } cases[] = {
        {"100 MB single line holding one value",
         [] {
             return ArrayLine + "'big' => '" + Repeat(R"(It\'s \\ a \'long\' line; )", 100 * MB) +
                    "',\n);\n";
         },
         1},
        {"100 MB without any line break",
         [] { return Repeat("$a = array( 'k' => 'v', // ", 100 * MB); }, 0},
        {"a million lines with every kind of line end",
         [] {
             std::string text = ArrayLine;
             const char* ends[] = {"\n", "\r\n", "\r"};
             for (int i = 0; i < 1000000; ++i) {
                 text += "'k" + std::to_string(i) + "' => 'v', 'w',";
                 text += ends[i % 3];
             }
             return text;
         },
         2000000},
        {"a million empty lines", [] { return std::string(1000000, '\n'); }, 0},
        {"all apostrophes", [] { return std::string(4 * MB, '\''); }, 0},
        {"all apostrophes inside an array",
         [] { return ArrayLine + std::string(256 * 1024 + 1, '\''); }, 128 * 1024 - 1},
        {"all backslashes", [] { return std::string(4 * MB, '\\'); }, 0},
        {"all backslashes inside a string",
         [] { return ArrayLine + "'k' => '" + std::string(MB, '\\') + "\n);\n"; }, 0},
        {"binary", [] { return RandomBytes(8 * MB); }, -1},
        {"binary inside an array", [] { return ArrayLine + RandomBytes(8 * MB); }, -1},
        {"NUL bytes and lone CRs",
         [] { return ArrayLine + Repeat("'\0' => '\0\r\0'\r\n\r"s, MB); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string bytes = c.bytes();
        dir.Write("in/x.php", bytes);
        TLangFiles set;
        set.LoadFromFolder(dir / "in");
        ASSERT_EQ(set.Count(), 1);
        if (c.words >= 0) {
            EXPECT_EQ(WordCount(*set[0]), c.words);
        }
        set.SaveToFolder(dir.MakeDir("out"), true);
        EXPECT_TRUE(ReadBytes(dir / "out/x.php") == bytes) << "written bytes differ";
    }
}

TEST(HostileInput, OneLineOfManyWordsKeepsEveryPlaceAfterAnEdit) {
    // 65,535 words on one line; the first one grows, so every later one moves.
    TempDir dir;
    const std::string bytes = ArrayLine + std::string(128 * 1024, '\'') + "\n);\n";
    TLangFiles set;
    TLangFile* file = set.AddFile(std::make_unique<TLangFile>());
    file->LoadFromBytes("x.php", bytes);
    TVariableItem& words = *file->Variables[0];
    ASSERT_EQ(words.Count(), 65535);
    words[0]->SetValue("grown by ten");
    words[words.Count() - 1]->SetValue("last");
    set.SaveToFolder(dir.Path(), false);

    // The key takes the line's first two apostrophes, the first value stands between
    // the next two and the last value between the line's last two.
    std::string expected = bytes;
    const std::size_t line = ArrayLine.size();
    expected.insert(line + 3, "grown by ten");
    expected.insert(line + 12 + 128 * 1024 - 1, "last");
    ASSERT_TRUE(ReadBytes(dir / "x.php") == expected);
    TLangFile again;
    again.LoadFromFile(dir / "x.php");
    ASSERT_EQ(again.Variables[0]->Count(), words.Count());
    for (int i = 0; i < words.Count(); ++i) {
        ASSERT_EQ((*again.Variables[0])[i]->ValueStart, words[i]->ValueStart) << "word " << i;
        ASSERT_EQ((*again.Variables[0])[i]->Value, words[i]->Value) << "word " << i;
    }
}

// Sizes past 32 bits: a value over 1 GiB is still searched, and a file of 2 GiB or more
// is refused with a message naming the limit (a sparse file, so nothing is read).
TEST(HostileInput, SizesPastThirtyTwoBits) {
    TempDir dir;
    if (AvailableMemory() < (std::uint64_t(3) << 30)) {
        std::printf("skipping the value over 1 GiB: less than 3 GiB of memory free\n");
    } else {
        // Written piece by piece and read straight into the lines: about 1 GiB in memory.
        const std::string path = dir / "in/x.php";
        std::filesystem::create_directory(dir / "in");
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs((ArrayLine + "'k' => '").c_str(), f);
        const std::string piece(1 << 20, 'a');
        for (int i = 0; i < 1025; ++i) {
            std::fwrite(piece.data(), 1, piece.size(), f);
        }
        std::fputs("needle',\n);\n", f);
        ASSERT_EQ(std::fclose(f), 0);
        TLangFiles set;
        set.LoadFromFolder(dir / "in");
        ASSERT_EQ(set.Count(), 1);
        set.SetCodePage("windows-1252");
        const TWordItem* hit = set.FindFirstValue("NEEDLE");
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->Key, "k");
        EXPECT_GT(hit->Value.size(), std::size_t(1) << 30);
        EXPECT_EQ(set.FindFirstValue("haystack"), nullptr);
    }
    const std::string path = dir.Write("big.php", "");
    std::filesystem::resize_file(path, TLines::MaxText + 1);
    TLangFiles set;
    try {
        set.LoadFromFolder(dir.Path());
        FAIL() << "no error";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.path(), dir.Path() + Platform::PathDelimiter + "big.php");
        EXPECT_NE(e.reason().find(std::to_string(TLines::MaxText)), std::string::npos) << e.what();
    }
}

#ifndef _WIN32 // fork and RLIMIT_FSIZE
namespace {

// Runs body in a child process and hands back what it found wrong, one line each; the
// child's own limits and signal settings die with it.
std::string InChild(const std::function<std::string()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return "no pipe";
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        return "no fork";
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string problems;
        try {
            problems = body();
        } catch (const std::exception& e) {
            problems = std::string("unexpected error: ") + e.what();
        }
        const char* p = problems.data();
        std::size_t left = problems.size();
        while (left > 0) {
            const ssize_t n = ::write(pipeFds[1], p, left);
            if (n <= 0) {
                break;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string problems;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        problems.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        problems += "the child process died (status " + std::to_string(status) + ")";
    }
    return problems;
}

// Collects the checks of a child process, which cannot report to the test itself.
class TProblems {
public:
    void Expect(bool ok, const std::string& what) {
        if (!ok) {
            text_ += what + "\n";
        }
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

ino_t Inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string Lang(const std::string& variable, const std::string& value) {
    return verbilo::test::Php(variable, {"'k' => '" + value + "',", "'other' => 'same',"});
}

void SetFileSizeLimit(rlim_t bytes) {
    rlimit limit{bytes, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace

// The disk fills part-way through Save or Save All of a four-file set (a file size
// limit in a child process, with SIGXFSZ ignored so that writing fails with EFBIG).
// Files are staged in set order: a fits, b is too large, c and d come after it. No file
// is put in place then, not even a, which fitted.
TEST(FullDisk, SaveWritesNoFileWhenOneDoesNotFit) {
    const struct {
        const char* name;
        bool force;   // Save All, or Save
        rlim_t limit; // bytes a file may have
        int failing;  // the file that no longer fits
    } cases[] = {
        {"Save All, disk fills at b", true, 1024, 1},
        {"Save, disk fills at b", false, 1024, 1},
        {"Save All, disk already full", true, 0, 0},
    };
    const char* names[] = {"a", "b", "c", "d"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string old[4], edited[4];
        for (int i = 0; i < 4; ++i) {
            old[i] = Lang(names[i], "old");
            dir.Write(std::string(names[i]) + ".php", old[i]);
        }
        // d is left unchanged: Save does not write it, Save All does.
        const std::string values[] = {"new a", std::string(4096, 'b'), "new c", "old"};
        for (int i = 0; i < 4; ++i) {
            edited[i] = Lang(names[i], values[i]);
        }
        auto path = [&](int i) { return dir / (std::string(names[i]) + ".php"); };

        const std::string problems = InChild([&] {
            TProblems p;
            TLangFiles set;
            set.LoadFromFolder(dir.Path());
            for (int i = 0; i < 3; ++i) {
                SetValue(set.FindVariable(names[i]), "k", values[i]);
            }
            ino_t inodes[4];
            for (int i = 0; i < 4; ++i) {
                inodes[i] = Inode(path(i));
            }

            std::signal(SIGXFSZ, SIG_IGN);
            SetFileSizeLimit(c.limit);
            try {
                set.SaveToFolder(dir.Path(), c.force);
                p.Expect(false, "the save did not fail");
            } catch (const EFileError& e) {
                p.Expect(e.path() == path(c.failing), "the error names " + e.path());
                p.Expect(!e.reason().empty(), "the error gives no reason");
            }
            SetFileSizeLimit(RLIM_INFINITY);

            p.Expect(set.Modified, "the set lost its mark");
            p.Expect(OnlyLanguageFiles(dir.Path()), "a temporary file was left behind");
            for (int i = 0; i < 4; ++i) {
                const std::string name = names[i];
                p.Expect(ReadBytes(path(i)) == old[i], name + " is not as it was on disk");
                p.Expect(Inode(path(i)) == inodes[i], name + " was replaced");
                const bool changed = i < 3;
                p.Expect(set[i]->Modified == changed, name + " has the wrong mark");
                // The failing file's values are spliced into its lines already, so the
                // words are clear; the others were not touched at all.
                p.Expect(FindWord(set.FindVariable(name), "k")->Modified ==
                             (changed && i != c.failing),
                         name + "'s word has the wrong mark");
            }

            // With room again, Save writes exactly the files that are still marked.
            set.SaveToFolder(dir.Path(), false);
            p.Expect(!set.Modified, "the next save left the set marked");
            for (int i = 0; i < 4; ++i) {
                const std::string name = names[i];
                p.Expect(ReadBytes(path(i)) == (i < 3 ? edited[i] : old[i]),
                         name + " is not as it should be after the next save");
                const bool rewritten = i < 3;
                p.Expect((Inode(path(i)) != inodes[i]) == rewritten,
                         name + (rewritten ? " was not written" : " was written again"));
            }
            return p.Text();
        });
        EXPECT_EQ(problems, "");
    }
}
// A marks file that is a FIFO or a link to /dev/zero is refused as a language file would
// be, at once: a load neither waits for a writer nor reads until memory runs out. The
// child gives up after a few seconds, so that the fault fails the test, not hangs it.
TEST(HostileInput, AMarksFileThatIsNoRegularFileIsRefused) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link to /dev/zero");
        TempDir dir;
        dir.Write("fr/a.php", Lang("lang_a", "x"));
        const std::string marks = dir / ("fr/" + std::string(TReviewMarks::FileName));
        if (fifo) {
            ASSERT_EQ(::mkfifo(marks.c_str(), 0644), 0);
        } else {
            std::filesystem::create_symlink("/dev/zero", marks);
        }
        const std::string problems = InChild([&] {
            ::alarm(10);
#ifndef __SANITIZE_ADDRESS__
            // AddressSanitizer maps terabytes of shadow memory and fails under this limit.
            const rlimit memory{1u << 30, 1u << 30};
            ::setrlimit(RLIMIT_AS, &memory);
#endif
            TProblems p;
            TLangFiles set;
            try {
                set.LoadFromFolder(dir / "fr");
                p.Expect(false, "loaded");
            } catch (const EFileError& e) {
                p.Expect(e.path() == marks, "the error names " + e.path());
                p.Expect(e.reason().find("regular") != std::string::npos, e.reason());
            }
            return p.Text();
        });
        EXPECT_EQ(problems, "");
    }
}
#endif
