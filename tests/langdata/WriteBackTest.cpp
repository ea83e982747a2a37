/*
 * Checks that edited values go back into a PHP language file without disturbing the bytes around
 * them. Text is parsed into words, SetValue marks a word and its owners, and ApplyChanges splices
 * the marked values into the lines in memory; SaveToFolder does this too and then writes the file.
 * The tests compare the resulting bytes with expected text and watch the Modified marks on word,
 * variable, file and set, which decide whether an unforced save writes. Failing saves are provoked
 * by unsafe values, a missing folder and a file size limit, to show that the marks outlive them.
 */
#include "MyParser.h"
#include "Platform.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace MyParser;
using namespace std::string_literals;
using verbilo::test::NamesIn;
using verbilo::test::ReadBytes;
using verbilo::test::TempDir;

namespace {

// A one-file set, so that marks travel all the way up.
struct OneFileSet {
    TLangFiles set;
    // Points at the object whose unique_ptr was handed to set, so it must not be used after set is
    // gone.
    TLangFile* file;
    explicit OneFileSet(const std::string& bytes, const std::string& name = "t.php") {
        file = set.AddFile(std::make_unique<TLangFile>());
        file->LoadFromBytes(name, bytes);
    }
    // The index runs through the whole variable, not through one line: in 'first' => 'one'
    // followed by a long array line, 'one' is word 0 and the long line starts at word 1.
    TWordItem* Word(int variable, int index) const { return (*file->Variables[variable])[index]; }
};

} // namespace

TEST(ApplyChanges, WorkedExample) {
    const struct {
        std::string line;
        // ValueStart counts from 1 and points behind the opening quote: in 'yes' => 'Yes', the
        // quote is character 10 and the Y character 11. An empty value still has a place, 13 for
        // 'empty' => '', with length 0. Lines, in contrast, is indexed from 0.
        int valueStart, valueLength;
        std::string newValue;
        std::string lineAfter;
        int lengthAfter;
    } cases[] = {
        {"'yes' => 'Yes',", 11, 3, "Yes please", "'yes' => 'Yes please',", 10},
        {"'yes' => 'Yes please',", 11, 10, "OK", "'yes' => 'OK',", 2},
        {"'empty' => '',", 13, 0, "none", "'empty' => 'none',", 4},
        {"'yes' => 'Yes',", 11, 3, "", "'yes' => '',", 0},
    };
    for (const auto& c : cases) {
        OneFileSet s("$a = array(\n" + c.line + "\n);\n");
        TWordItem* word = s.Word(0, 0);
        ASSERT_EQ(word->ValueStart, c.valueStart);
        ASSERT_EQ(word->ValueLength, c.valueLength);
        word->SetValue(c.newValue);
        s.file->ApplyChanges();
        EXPECT_EQ(s.file->Lines[1], c.lineAfter);
        EXPECT_EQ(word->ValueStart, c.valueStart);
        EXPECT_EQ(word->ValueLength, c.lengthAfter);
        // The splice settles the word and its variable, but so far it exists in memory alone. The
        // file's mark has to stay, or an unforced save would skip the file and lose the edit.
        EXPECT_FALSE(word->Modified);
        EXPECT_FALSE(s.file->Variables[0]->Modified);
        EXPECT_TRUE(s.file->Modified) << "cleared only by writing";
    }
}

// Values sharing a line move when an earlier one changes length, so stored positions must follow.
// In the first save 'one' loses two characters and 'two' gains three: the second value moves from
// 22 to 20 and the third from 29 to 30. The second save splices at those moved places. The quoted
// 'c' in the trailing comment is not a word and must survive both.
TEST(ApplyChanges, SeveralWordsOnOneLineOverTwoSaves) {
    TempDir dir;
    OneFileSet s("$a = array(\n'k' => array('one', 'two', 'three'), // 'c'\n);\n");
    ASSERT_EQ(s.file->Variables[0]->Count(), 3);
    s.Word(0, 0)->SetValue("1");
    s.Word(0, 1)->SetValue("second");
    s.Word(0, 2)->SetValue("3rd");
    s.set.SaveToFolder(dir.Path(), false);
    EXPECT_EQ(s.file->Lines[1], "'k' => array('1', 'second', '3rd'), // 'c'");
    // Only the middle word changes now; the later one is already marked again too.
    s.Word(0, 1)->SetValue("");
    s.Word(0, 2)->SetValue("THIRD");
    s.set.SaveToFolder(dir.Path(), false);
    EXPECT_EQ(ReadBytes(dir / "t.php"),
              "$a = array(\n'k' => array('1', '', 'THIRD'), // 'c'\n);\n");
    // The file reads back with the same words at the same places.
    TLangFile again;
    again.LoadFromFile(dir / "t.php");
    for (int i = 0; i < 3; ++i) {
        const TWordItem* a = (*again.Variables[0])[i];
        const TWordItem* b = s.Word(0, i);
        EXPECT_EQ(a->Value, b->Value);
        EXPECT_EQ(a->ValueStart, b->ValueStart);
        EXPECT_EQ(a->ValueLength, b->ValueLength);
    }
}

TEST(ApplyChanges, ManyWordsOfOneLineSplicedAtOnce) {
    // Values that grow, shrink, empty and stay, mixed along one long line, with an
    // unmarked line before and a marked one after it.
    constexpr int Count = 3000;
    auto oldValue = [](int i) { return "v" + std::to_string(i) + std::string(i % 4, 'x'); };
    // No value means the word is left unmarked, which differs from setting it to an empty string.
    // The first five words show the mix: v0 stays, v1x becomes empty, v2xx becomes "longer value
    // 2", v3xxx becomes "s" and v4 becomes "it\'s 4", with its apostrophe escaped.
    auto newValue = [](int i) -> std::optional<std::string> {
        switch (i % 5) {
        case 0:
            return std::nullopt;
        case 1:
            return "";
        case 2:
            return "longer value " + std::to_string(i);
        case 3:
            return "s";
        default:
            return "it\\'s " + std::to_string(i);
        }
    };
    // Builds the line from the same two functions for both states; value_or falls back to the old
    // text where a word is not changed, so the expected line cannot drift from the edits made
    // below.
    auto line = [&](bool changed) {
        std::string text = "'k' => array(";
        for (int i = 0; i < Count; ++i) {
            const std::optional<std::string> value = changed ? newValue(i) : std::nullopt;
            text += (i ? ", '" : "'") + value.value_or(oldValue(i)) + "'";
        }
        return text + "),";
    };
    // LF and CRLF breaks are mixed and the last line has no break, so joining the lines with one
    // fixed break would not give these bytes. The words 'one' and 'end' around the long line
    // explain Count + 2.
    const std::string before =
        "$a = array(\n'first' => 'one',\r\n" + line(false) + "\r\n'last' => 'end',\n);";
    const std::string after =
        "$a = array(\n'first' => 'one',\r\n" + line(true) + "\r\n'last' => 'END',\n);";
    OneFileSet s(before);
    ASSERT_EQ(s.file->Variables[0]->Count(), Count + 2);
    for (int i = 0; i < Count; ++i) {
        if (const std::optional<std::string> value = newValue(i)) {
            s.Word(0, i + 1)->SetValue(*value);
        }
    }
    s.Word(0, Count + 1)->SetValue("END");

    // SavedBytes must hold the new values even before ApplyChanges is called, and must give the
    // same bytes afterwards, so that no value is spliced in twice.
    EXPECT_EQ(s.file->SavedBytes(), after);
    s.file->ApplyChanges();
    EXPECT_EQ(s.file->Lines.Join(), after);
    EXPECT_EQ(s.file->SavedBytes(), after) << "nothing is marked any more";
    // Every word stands where a fresh parse of the spliced bytes finds it.
    TLangFile again;
    again.LoadFromBytes("t.php", after);
    ASSERT_EQ(again.Variables[0]->Count(), Count + 2);
    for (int i = 0; i < Count + 2; ++i) {
        const TWordItem* a = (*again.Variables[0])[i];
        const TWordItem* b = s.Word(0, i);
        // Asserting stops at the first wrong word. One bad shift would move the rest of the line
        // too and bury the cause under thousands of failures.
        ASSERT_EQ(a->Key, b->Key) << i;
        ASSERT_EQ(a->Value, b->Value) << i;
        ASSERT_EQ(a->ValueStart, b->ValueStart) << i;
        ASSERT_EQ(a->ValueLength, b->ValueLength) << i;
        ASSERT_FALSE(b->Modified) << i;
    }
}

TEST(SaveToFolder, UnforcedLeavesUnchangedFilesAlone) {
    TempDir dir;
    // The content on disk differs from the set's on purpose: "old" still being there proves that
    // nothing was written, and its disappearance proves that force overrides the missing mark.
    const std::string path = dir.Write("t.php", "old");
    OneFileSet s("$a = array(\n'k' => 'v',\n);\n");
    s.set.SaveToFolder(dir.Path(), false);
    EXPECT_EQ(ReadBytes(path), "old");
    s.set.SaveToFolder(dir.Path(), true);
    EXPECT_EQ(ReadBytes(path), "$a = array(\n'k' => 'v',\n);\n");
}

TEST(SaveToFolder, EachLineKeepsItsOwnBreak) {
    // A forced save of an unchanged file writes it back byte for byte; an edit changes
    // the bytes between its quotes only.
    const struct {
        // An empty edited text skips the second half of the test, as those inputs offer no word to
        // set. The binary case needs the s suffix, because a plain literal would end at its NUL
        // byte.
        std::string name, bytes, edited;
    } cases[] = {
        {"LF", "<?php\n$a = array(\n'k' => 'v',\n);\n", "<?php\n$a = array(\n'k' => 'NEW',\n);\n"},
        {"lone CR", "$a = array(\r'k' => 'v',\r);\r", "$a = array(\r'k' => 'NEW',\r);\r"},
        {"mixed, no final break", "$a = array(\r\n'k' => 'v',\n\r);",
         "$a = array(\r\n'k' => 'NEW',\n\r);"},
        {"edited last line without a break", "$a = array(\n'k' => 'v',",
         "$a = array(\n'k' => 'NEW',"},
        {"LF CR", "a\n\rb", ""},
        {"empty", "", ""},
        {"binary", "\xff\0\x01 'x\\"s, ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        OneFileSet s(c.bytes);
        s.set.SaveToFolder(dir.Path(), true);
        EXPECT_EQ(ReadBytes(dir / "t.php"), c.bytes) << c.name;
        if (!c.edited.empty()) {
            s.Word(0, 0)->SetValue("NEW");
            // Unforced this time, so the write depends on the mark set by SetValue.
            s.set.SaveToFolder(dir.Path(), false);
            EXPECT_EQ(ReadBytes(dir / "t.php"), c.edited) << c.name;
        }
    }
}

TEST(SaveToFolder, WritesMarkedFileAndClearsEveryFlag) {
    TempDir dir;
    OneFileSet s("$a = array(\n'x' => 'y',\n'k' => 'same',\n);\n");
    // Setting the value a word already has still counts as a change: the folder starts empty and
    // the save is unforced, yet the file appears in it. The slash added to the folder must make no
    // difference.
    s.Word(0, 1)->SetValue("same");
    s.set.SaveToFolder(dir.Path() + "/", false);
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"t.php"});
    EXPECT_EQ(ReadBytes(dir / "t.php"), "$a = array(\n'x' => 'y',\n'k' => 'same',\n);\n");
    EXPECT_FALSE(s.Word(0, 1)->Modified);
    EXPECT_FALSE(s.file->Variables[0]->Modified);
    EXPECT_FALSE(s.file->Modified);
    EXPECT_FALSE(s.set.Modified);
}

TEST(SaveToFolder, UnsafeValuesAreRefusedNamingTheWord) {
    const struct {
        std::string value;
        std::string reason;
    } cases[] = {
        {"it's", "apostrophe"},  {"two\nlines", "line break"},   {"two\rlines", "line break"},
        {"ends\\", "backslash"}, {"esc\\\nbreak", "line break"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.Write("t.php", "on disk");
        OneFileSet s("$lang_x = array(\n'ok' => 'a',\n'bad' => 'b',\n);\n");
        // A good value comes before the bad one, so that splicing word by word and stopping at the
        // first refusal would show: 'ok' would then already be changed in Lines.
        s.Word(0, 0)->SetValue("fine");
        s.Word(0, 1)->SetValue(c.value);
        try {
            s.set.SaveToFolder(dir.Path(), false);
            ADD_FAILURE() << "accepted " << c.value;
        } catch (const EUnsafeValueError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find("line 3"), std::string::npos) << message;
            EXPECT_NE(message.find("lang_x=>bad"), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
        EXPECT_EQ(ReadBytes(path), "on disk");
        EXPECT_EQ(s.file->Lines[1], "'ok' => 'a',") << "nothing spliced";
        EXPECT_TRUE(s.Word(0, 0)->Modified);
        EXPECT_TRUE(s.Word(0, 1)->Modified);
        EXPECT_TRUE(s.file->Modified);
        EXPECT_TRUE(s.set.Modified);
        // Mended, the value saves.
        s.Word(0, 1)->SetValue("mended");
        // The value "fine" is not set again here; it reaches the file because the refused save
        // kept its mark.
        s.set.SaveToFolder(dir.Path(), false);
        EXPECT_EQ(ReadBytes(path), "$lang_x = array(\n'ok' => 'fine',\n'bad' => 'mended',\n);\n");
    }
}

TEST(SaveToFolder, SafeValuesReadBackUnchanged) {
    // As file text these are It\'s, C:\\, nothing, a\b, "quoted" and x); //. Backslashes are fine
    // in pairs or before another character, and code-like text is harmless inside the quotes.
    for (const std::string value : {"It\\'s", "C:\\\\", "", "a\\b", "\"quoted\"", "x); //"}) {
        TempDir dir;
        OneFileSet s("$a = array(\n'k' => 'v', 'n' => 'w',\n);\n");
        s.Word(0, 0)->SetValue(value);
        s.set.SaveToFolder(dir.Path(), false);
        TLangFile again;
        again.LoadFromFile(dir / "t.php");
        // The two pairs on this line count as three words. Finding 'w' still at index 2 shows that
        // the new value did not swallow the rest of the line.
        ASSERT_EQ(again.Variables[0]->Count(), 3) << value;
        EXPECT_EQ((*again.Variables[0])[0]->Value, value);
        EXPECT_EQ((*again.Variables[0])[2]->Value, "w");
    }
    EXPECT_EQ(UnsafeValueReason("It\\'s"), "");
}

TEST(SaveToFolder, MissingFolderFailsAndKeepsTheMarks) {
    TempDir dir;
    OneFileSet s("$a = array(\n'k' => 'v',\n);\n");
    s.Word(0, 0)->SetValue("new");
    const std::string folder = dir / "missing";
    try {
        s.set.SaveToFolder(folder, false);
        FAIL() << "no error";
    } catch (const EFileError& e) {
        const std::string path = folder + Platform::PathDelimiter + "t.php";
        EXPECT_EQ(e.path(), path);
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
        EXPECT_FALSE(e.reason().empty());
    }
    EXPECT_TRUE(s.file->Modified);
    EXPECT_TRUE(s.set.Modified);
    EXPECT_EQ(s.file->Lines[1], "'k' => 'new',") << "the splice is kept for the next save";
    // Once the folder exists the same call succeeds without another SetValue, because the file's
    // mark and the spliced line were both kept. SaveToFolder does not create the folder itself.
    std::filesystem::create_directory(folder);
    s.set.SaveToFolder(folder, false);
    EXPECT_EQ(ReadBytes(folder + "/t.php"), "$a = array(\n'k' => 'new',\n);\n");
    EXPECT_FALSE(s.set.Modified);
}

#ifndef _WIN32 // symbolic links and permission bits
TEST(SaveToFolder, ReplacesALinkedFileAtItsTargetAndKeepsItsMode) {
    TempDir dir;
    const std::string target = dir.Write("real/t.php", "old");
    ::chmod(target.c_str(), 0640);
    const std::string folder = dir.MakeDir("lang");
    // A relative link is resolved from the folder that holds it, so this leads from lang to real.
    // Saving into lang must change the file there and leave the link a link.
    std::filesystem::create_symlink("../real/t.php", folder + "/t.php");
    OneFileSet s("x");
    s.set.SaveToFolder(folder, true);
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/t.php"));
    EXPECT_EQ(ReadBytes(target), "x");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries and leaves the permissions to
    // compare.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(NamesIn(dir / "real"), std::vector<std::string>{"t.php"}) << "no temporary left";
}
#endif

#ifndef _WIN32 // fork and RLIMIT_FSIZE
// A full disk, made with a file size limit in a child process: the save fails,
// the old file stays byte for byte, nothing is left behind, and once there is room
// again the same save succeeds.
TEST(SaveToFolder, FullDiskLeavesTheOldFileAndTheMarks) {
    TempDir dir;
    const std::string old = "$a = array(\r\n'k' => 'old',\r\n);\r\n";
    const std::string path = dir.Write("t.php", old);
    // The limit holds for a whole process, so it is set in a child and the test runner stays
    // unlimited. Failed assertions there would not reach the parent, hence the exit codes.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error, which the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        OneFileSet s(old);
        s.Word(0, 0)->SetValue(std::string(4096, 'x'));
        // Only the soft limit is lowered. With the hard limit left open, the child may raise it
        // again later; 4096 characters cannot fit into 1024 bytes.
        rlimit limit{1024, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Zero means success and the first failure found is kept: 10 no error raised, 11 path not
        // named, 12 marks lost, 13 old file changed, 14 wrong number of files, 15 still marked
        // after the second save.
        int code = 0;
        try {
            s.set.SaveToFolder(dir.Path(), false);
            code = 10;
        } catch (const EFileError& e) {
            if (std::string(e.what()).find(path) == std::string::npos) {
                code = 11;
            }
        }
        if (code == 0 && (!s.file->Modified || !s.set.Modified)) {
            code = 12;
        }
        if (code == 0 && verbilo::test::ReadBytes(path) != old) {
            code = 13;
        }
        if (code == 0 && NamesIn(dir.Path()).size() != 1) {
            code = 14;
        }
        limit.rlim_cur = RLIM_INFINITY;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        if (code == 0) {
            s.set.SaveToFolder(dir.Path(), false);
            if (s.set.Modified) {
                code = 15;
            }
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child ended by a signal has no exit code to read, so this comes before WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(path),
              "$a = array(\r\n'k' => '" + std::string(4096, 'x') + "',\r\n);\r\n");
}
#endif
