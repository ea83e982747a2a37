/*
 * Loads TLangFiles sets from folders, searches them and saves them, working on real files in a
 * temporary directory. Each test writes its own input, reads it with LoadFromFolder and then looks
 * either at the set in memory or at the bytes that SaveToFolder left on disk. The Modified flags
 * tie the steps together: SetValue raises them, a save that succeeds clears the set's, and a save
 * that fails must leave them up so that it can be tried again. Tests that need symbolic links or
 * FIFOs are left out on Windows.
 */
#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#endif

using namespace MyParser;
using verbilo::test::NamesIn;
using verbilo::test::ReadBytes;
using verbilo::test::TempDir;

namespace {

// Keeps the set's own order, so comparing the result checks the sorting as well as the names.
std::vector<std::string> NamesOf(const TLangFiles& set) {
    std::vector<std::string> names;
    for (const TLangFile* file : set) {
        names.push_back(file->FileName);
    }
    return names;
}

// Key and value go between the quotes as they are, so they must not hold an apostrophe.
std::string Lang(const std::string& variable, const std::string& key, const std::string& value) {
    return verbilo::test::Php(variable, {"'" + key + "' => '" + value + "',"});
}

} // namespace

TEST(LoadFromFolder, MissingOrEmptyFoldersGiveEmptySets) {
    TempDir dir;
    dir.Write("readme.txt", "not a language file");
    // A path that does not exist, a folder without a language file, and a path that is a file:
    // none of them may throw.
    for (const std::string& folder :
         {dir / "missing", dir.Path(), std::string(dir / "readme.txt")}) {
        TLangFiles set;
        set.LoadFromFolder(folder);
        EXPECT_EQ(set.Count(), 0) << folder;
        EXPECT_FALSE(set.Modified);
        EXPECT_EQ(set.FindVariable("x"), nullptr);
        // An empty set has nothing to write, so this is no error although nobody made the target
        // folder.
        set.SaveToFolder(dir / "missing", false);
        EXPECT_FALSE(set.Modified);
    }
}

#ifndef _WIN32 // symbolic links and FIFOs
TEST(LoadFromFolder, TakesLanguageFilesInListingOrder) {
    TempDir dir;
    for (const char* name : {"prof_reg.php", "profile.php", "b.PHP", "A.php", "a.php", "index.Php",
                             "_under.php", "zz.php"}) {
        dir.Write(name, Lang("lang", name, "v"));
    }
    // From here to the FIFO nothing may enter the set: a hidden file, another extension, files in
    // subfolders, even one named like a language file, and a pipe, whose opening would wait for a
    // writer.
    dir.Write(".hidden.php", Lang("hidden", "k", "v"));
    dir.Write("notes.php.txt", "x");
    dir.Write("sub.php/inner.php", Lang("inner", "k", "v"));
    dir.Write("nested/deeper.php", Lang("deeper", "k", "v"));
    ::mkfifo((dir / "pipe.php").c_str(), 0644);
    // A link to a regular file counts as a file and is listed under the link's own name.
    std::filesystem::create_symlink("zz.php", dir / "link.php");
    ::chmod((dir / "zz.php").c_str(), 0444);

    TLangFiles set;
    set.LoadFromFolder(dir.Path());
    // ASCII letters compare as capitals, so '_' (0x5F) sorts after the letters.
    const std::vector<std::string> expected = {"A.php",        "a.php",    "b.PHP",
                                               "index.Php",    "link.php", "profile.php",
                                               "prof_reg.php", "zz.php",   "_under.php"};
    // The fifth character decides between profile.php and prof_reg.php: 'I' is 0x49, below '_' at
    // 0x5F. A.php and a.php are equal as capitals, and the tie puts the capital first.
    EXPECT_EQ(NamesOf(set), expected);
    for (const TLangFile* file : set) {
        EXPECT_EQ(file->LangFiles, &set);
    }
}
#endif

TEST(LoadFromFolder, TrailingDelimiterMakesNoDifference) {
    TempDir dir;
    dir.Write("a.php", Lang("x", "k", "1"));
    TLangFiles with, without;
    with.LoadFromFolder(dir.Path() + "/");
    without.LoadFromFolder(dir.Path());
    EXPECT_EQ(NamesOf(with), NamesOf(without));
    // Without this line the test would also pass if both loads found nothing.
    EXPECT_EQ(NamesOf(with), std::vector<std::string>{"a.php"});
}

#ifndef _WIN32 // symbolic links and FIFOs
TEST(LoadFromFolder, UnreadableFileStopsTheLoadNamingIt) {
    TempDir dir;
    dir.Write("a.php", Lang("a", "k", "1"));
    // The link's name is listed like a file's, but opening it fails. m.php sorts between the two
    // good files, so the load breaks off half way.
    std::filesystem::create_symlink("nowhere.php", dir / "m.php");
    dir.Write("z.php", Lang("z", "k", "1"));
    TLangFiles set;
    try {
        set.LoadFromFolder(dir.Path());
        FAIL() << "no error";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.path(), dir / "m.php");
        EXPECT_NE(std::string(e.what()).find(dir / "m.php"), std::string::npos);
    }
    // What was read before the error stays in the set; z.php, later in the order, was not reached.
    EXPECT_EQ(NamesOf(set), std::vector<std::string>{"a.php"});
}
#endif

TEST(FindVariable, EarliestFileWins) {
    TempDir dir;
    // lang_x is defined twice here and once more in b.php, so both the order of files and the
    // order within a file are put to the test.
    dir.Write("a.php",
              "$lang_x = array(\n'k' => 'from a',\n);\n$lang_x = array(\n'k2' => 'a2',\n);\n");
    dir.Write("b.php", "$lang_x = array(\n'k' => 'from b',\n'only_b' => 'b',\n);\n"
                       "$lang_b = array(\n'k' => 'b',\n);\n");
    TLangFiles set;
    set.LoadFromFolder(dir.Path());
    TVariableItem* x = set.FindVariable("lang_x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->LangFile->FileName, "a.php");
    EXPECT_EQ(x, set[0]->Variables[0]);
    // Definitions are not merged: only_b stands in b.php's lang_x, and a key that the winning
    // variable lacks reads as an empty string.
    EXPECT_EQ(GetValue(x, "only_b"), "");
    EXPECT_EQ(GetValue(set.FindVariable("lang_b"), "k"), "b");
    // Unlike the sorting of file names, the look-up of variables minds the case.
    EXPECT_EQ(set.FindVariable("LANG_X"), nullptr);
    EXPECT_EQ(set.FindVariable("missing"), nullptr);
}

TEST(SaveToFolder, WritesMarkedFilesOrAllIntoTheGivenFolder) {
    TempDir dir;
    const std::string source = dir.MakeDir("en");
    dir.Write("en/a.php", Lang("a", "k", "1"));
    // There is no line break at the end, and the save must not add one.
    dir.Write("en/b.php", "<?php\n$b = array(\n'k' => '2',\n);");
    dir.Write("en/c.php", Lang("c", "k", "3"));
    TLangFiles set;
    set.LoadFromFolder(source);
    SetValue(set.FindVariable("b"), "k", "two");
    EXPECT_TRUE(set.Modified);

    const std::string out = dir.MakeDir("out");
    set.SaveToFolder(out, false);
    EXPECT_FALSE(set.Modified);
    EXPECT_FALSE(std::filesystem::exists(out + "/a.php"));
    EXPECT_EQ(ReadBytes(out + "/b.php"), "<?php\n$b = array(\n'k' => 'two',\n);");
    EXPECT_FALSE(std::filesystem::exists(out + "/c.php"));

    const std::string all = dir.MakeDir("all");
    // The save before this cleared the marks, so it is the true that writes all three files. b.php
    // comes with its edit, from memory and not from the source folder.
    set.SaveToFolder(all, true);
    EXPECT_EQ(ReadBytes(all + "/a.php"), Lang("a", "k", "1"));
    EXPECT_EQ(ReadBytes(all + "/b.php"), ReadBytes(out + "/b.php"));
    EXPECT_EQ(ReadBytes(dir / "en/b.php"), "<?php\n$b = array(\n'k' => '2',\n);")
        << "the folder read from is not touched";
}

TEST(SaveToFolder, AFileThatCannotBePutInPlaceLeavesEveryFileAsItWas) {
    TempDir dir;
    dir.Write("en/a.php", Lang("a", "k", "1"));
    dir.Write("en/b.php", Lang("b", "k", "2"));
    dir.Write("en/c.php", Lang("c", "k", "3"));
    TLangFiles set;
    set.LoadFromFolder(dir / "en");
    // All three files are marked, so a save with false has to try each of them.
    for (const char* v : {"a", "b", "c"}) {
        SetValue(set.FindVariable(v), "k", std::string("new ") + v);
    }
    // A folder where b.php should go cannot be replaced by a file.
    dir.MakeDir("out/b.php/keep");
    EXPECT_THROW(set.SaveToFolder(dir / "out", false), EFileError);
    // If a failed save cleared a mark, the next save with false would skip that change and lose
    // it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(set[i]->Modified) << i;
    }
    EXPECT_TRUE(FindWord(set.FindVariable("a"), "k")->Modified);
    EXPECT_TRUE(set.Modified);
    // a.php was renamed before b.php failed, and is taken back out.
    EXPECT_EQ(NamesIn(dir / "out"), std::vector<std::string>{"b.php"});

    std::filesystem::remove_all(dir / "out/b.php");
    // No value is set again before this second try; it works because the marks survived the first.
    set.SaveToFolder(dir / "out", false);
    EXPECT_FALSE(set.Modified);
    EXPECT_EQ(ReadBytes(dir / "out/c.php"), Lang("c", "k", "new c"));
}

TEST(SaveToFolder, RoundTripOfAFolderKeepsEveryByte) {
    TempDir dir;
    // One file for each kind of line break: LF, CRLF, and CR alone after a UTF-8 byte order mark.
    // They also hold tabs, a nested array, a comment with quotes and an escaped apostrophe.
    const std::map<std::string, std::string> files = {
        {"common.php",
         "<?php\n\n// Language definitions\n$lang_common = array(\n\n"
         "'lang_encoding'\t\t=>\t'iso-8859-1',\n'Mixed'\t=> array('a', \"b\", 'c'),\n"
         "/* a 'block' */\n);\n?>"},
        {"index.php", "<?php\r\n$lang_index = array(\r\n'Topics' => 'Topics',\r\n);\r\n"},
        {"odd.php", "\xef\xbb\xbf$x = array(\r'a' => 'b\\'c',\r);\r\r"},
    };
    for (const auto& [name, bytes] : files) {
        dir.Write("in/" + name, bytes);
    }
    TLangFiles set;
    set.LoadFromFolder(dir / "in");
    set.SaveToFolder(dir.MakeDir("out"), true);
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(ReadBytes(dir / ("out/" + name)), bytes) << name;
    }
}
