// The platform's own rules for folder texts, file names and folder listings.

#include "Platform.h"
#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

using namespace MyParser;
using verbilo::test::ReadBytes;
using verbilo::test::TempDir;

// One row for both platforms' tables. The tables differ under _WIN32 while the two tests that walk
// them are shared, so the type stands before the #ifdef.
struct TPathCase {
    std::string path;
    std::string expected;
};

#ifdef _WIN32

// Keeps the set's own order, so a comparison with a vector checks the sorting of a listing as well
// as what it leaves out.
std::vector<std::string> NamesOf(const TLangFiles& set) {
    std::vector<std::string> names;
    for (const TLangFile* file : set) {
        names.push_back(file->FileName);
    }
    return names;
}

// The least text that loads as a language file: one variable with one word, for tests where the
// file names matter.
std::string Lang(const std::string& variable) {
    return verbilo::test::Php(variable, {"'k' => 'v',"});
}

// On Windows a trailing "/" does not count here: "C:/lang/" still gets a "\". The empty path
// becomes "\" alone, and a doubled delimiter is left as it is.
const TPathCase DelimiterCases[] = {
    {"", "\\"},
    {"C:\\lang", "C:\\lang\\"},
    {"C:\\lang\\", "C:\\lang\\"},
    {"C:/lang/", "C:/lang/\\"},
    {"C:", "C:\\"},
    {"lang\\\\", "lang\\\\"},
};
// Here "/" and ":" end the folder part too, unlike in the table above: "C:common.php" is cut after
// the colon. A path that ends in a delimiter has an empty file name.
const TPathCase FileNameCases[] = {
    {"C:\\lang\\common.php", "common.php"}, {"C:/lang/common.php", "common.php"},
    {"C:\\lang/common.php", "common.php"},  {"C:common.php", "common.php"},
    {"common.php", "common.php"},           {"C:\\lang\\", ""},
};

// Replaces all the attributes instead of adding one, so FILE_ATTRIBUTE_NORMAL clears a read-only
// mark. A failed ASSERT leaves just this function; the calling test goes on.
void SetAttributes(const std::string& path, DWORD attributes) {
    ASSERT_TRUE(::SetFileAttributesW(std::filesystem::path(path).c_str(), attributes)) << path;
}

#else

// Outside Windows "\" is an ordinary character of a name, so "lang\" still lacks its delimiter and
// "lang\common.php" below is one file name.
const TPathCase DelimiterCases[] = {
    {"", "/"},
    {"/lang", "/lang/"},
    {"/lang/", "/lang/"},
    {"lang\\", "lang\\/"},
};
const TPathCase FileNameCases[] = {
    {"/lang/common.php", "common.php"},
    {"common.php", "common.php"},
    {"/lang\\common.php", "lang\\common.php"},
    {"/lang/", ""},
};

#endif

TEST(Platform, IncludeTrailingDelimiter) {
    for (const TPathCase& c : DelimiterCases) {
        EXPECT_EQ(Platform::IncludeTrailingDelimiter(c.path), c.expected) << c.path;
    }
}

TEST(Platform, ExtractFileName) {
    for (const TPathCase& c : FileNameCases) {
        EXPECT_EQ(Platform::ExtractFileName(c.path), c.expected) << c.path;
    }
}

#ifdef _WIN32

// In a double-byte ANSI code page a "\" byte can be the second byte of a character:
// that one is no delimiter. Runs where the system's code page is Shift_JIS (932);
// elsewhere the same bytes are two characters and the "\" counts.
TEST(WindowsPlatform, BackslashAsSecondByteOfADoubleByteCharacter) {
    // U+30BD (katakana SO) is 83 5C in Shift_JIS.
    const std::string so = "\x83\x5C";
    if (::GetACP() == 932) {
        EXPECT_EQ(Platform::IncludeTrailingDelimiter("C:\\" + so), "C:\\" + so + "\\");
        // The last two bytes are both 5C: the first belongs to the character, the second is a real
        // delimiter, so nothing is added.
        EXPECT_EQ(Platform::IncludeTrailingDelimiter("C:\\" + so + "\\"), "C:\\" + so + "\\");
        EXPECT_EQ(Platform::ExtractFileName(so + ".php"), so + ".php");
        // Four 5C bytes, of which the second and the fourth are halves of characters. The name
        // starts after the third.
        EXPECT_EQ(Platform::ExtractFileName("C:\\" + so + "\\" + so + ".php"), so + ".php");
    } else if (::GetACP() == 1252) {
        // In 1252 the byte 83 is a character by itself, so the path already ends in a delimiter,
        // and below the name starts after it.
        EXPECT_EQ(Platform::IncludeTrailingDelimiter("C:\\" + so), "C:\\" + so);
        EXPECT_EQ(Platform::ExtractFileName(so + ".php"), ".php");
    } else {
        GTEST_SKIP() << "ANSI code page " << ::GetACP();
    }
}

// Folder and file names outside ASCII reach the system and come back from the listing
// as the same bytes of the ANSI code page.
TEST(WindowsPlatform, AnsiNamesLoadAndSave) {
    if (::GetACP() != 1252) {
        GTEST_SKIP() << "needs the ANSI code page 1252, not " << ::GetACP();
    }
    TempDir dir;
    // The folder is made through the wide call, so its name does not depend on the conversion
    // under test.
    const std::wstring wideFolder =
        std::filesystem::path(dir.Path()).wstring() + L"\\fran\u00E7ais";
    ASSERT_TRUE(::CreateDirectoryW(wideFolder.c_str(), nullptr)) << ::GetLastError();
    // The literal is split because the "a" after \xE7 would be read as one more hexadecimal digit.
    const std::string folder = dir.Path() + "\\fran\xE7"
                                            "ais";
    TLangFiles set;
    TLangFile* file = set.AddFile(std::make_unique<TLangFile>());
    file->LoadFromBytes("caf\xE9.php", Lang("lang_cafe"));
    set.SaveToFolder(folder, true);
    const std::wstring widePath = wideFolder + L"\\caf\u00E9.php";
    EXPECT_NE(::GetFileAttributesW(widePath.c_str()), INVALID_FILE_ATTRIBUTES);

    TLangFiles again;
    again.LoadFromFolder(folder);
    EXPECT_EQ(NamesOf(again), std::vector<std::string>{"caf\xE9.php"});
    // Stops here if the listing is empty, since the next line indexes the first file.
    ASSERT_EQ(again.Count(), 1);
    EXPECT_EQ(again[0]->Variables[0]->Name, "lang_cafe");
}

// Bytes that are no UTF-8, in files naming no code page, are text in the system's.
TEST(WindowsPlatform, TheDefaultCodePageIsTheSystems) {
    // 83 cannot begin a UTF-8 character, so the text is not valid UTF-8. The same two bytes are
    // one character in 932 and two in 1252.
    const std::string value = "'k' => '\x83\x5C',";
    const auto set = TLangFiles::FromBytes({{"a.php", verbilo::test::Php("x", {value})}});
    if (::GetACP() == 932) {
        EXPECT_EQ(set->CodePage().Name(), "windows-932");
        EXPECT_EQ(set->CodePage().Decode("\x83\x5C"), u"\u30BD");
    } else if (::GetACP() == 1252) {
        EXPECT_EQ(set->CodePage().Name(), "windows-1252");
        EXPECT_EQ(set->CodePage().Decode("\x83\x5C"), u"\u0192\\");
    } else {
        GTEST_SKIP() << "ANSI code page " << ::GetACP();
    }
}

TEST(WindowsPlatform, ListingSkipsDirectoriesHiddenAndSystemEntries) {
    TempDir dir;
    for (const char* name :
         {"prof_reg.php", "profile.php", "b.PHP", "a.php", "index.Php", "_under.php",
          "readonly.php", "archive.php", "hidden.php", "system.php", "notes.php.txt"}) {
        dir.Write(name, Lang("lang"));
    }
    // Makes x.php a folder with a file in it: neither its name nor its content may appear in the
    // listing, which also must not take the empty folder below.
    dir.Write("x.php\\inner.php", Lang("inner"));
    dir.MakeDir("empty.php");
    SetAttributes(dir / "hidden.php", FILE_ATTRIBUTE_HIDDEN);
    SetAttributes(dir / "system.php", FILE_ATTRIBUTE_SYSTEM);
    SetAttributes(dir / "readonly.php", FILE_ATTRIBUTE_READONLY);
    SetAttributes(dir / "archive.php", FILE_ATTRIBUTE_ARCHIVE);

    TLangFiles set;
    set.LoadFromFolder(dir.Path());
    // ASCII letters compare as capitals, so '_' (0x5F) sorts after the letters.
    const std::vector<std::string> expected = {"a.php",        "archive.php", "b.PHP",
                                               "index.Php",    "profile.php", "prof_reg.php",
                                               "readonly.php", "_under.php"};
    EXPECT_EQ(NamesOf(set), expected);
    ASSERT_EQ(set.Count(), static_cast<int>(expected.size()));
    EXPECT_EQ(set[0]->Variables[0]->Name, "lang");
    // Windows refuses to delete a read-only file, so the mark is cleared before dir goes out of
    // scope.
    SetAttributes(dir / "readonly.php", FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsPlatform, AFileOpenedExclusivelyElsewhereStopsTheLoadNamingIt) {
    TempDir dir;
    dir.Write("a.php", Lang("a"));
    const std::string locked = dir.Write("m.php", Lang("m"));
    dir.Write("z.php", Lang("z"));
    // A share mode of 0 makes other attempts to open the file fail until the handle is closed.
    HANDLE handle = ::CreateFileW(std::filesystem::path(locked).c_str(), GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    TLangFiles set;
    const std::string path = dir.Path() + "\\m.php";
    try {
        set.LoadFromFolder(dir.Path());
        // Not FAIL(), which would return from the test and leave the handle open.
        ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
        EXPECT_FALSE(e.reason().empty());
    }
    ::CloseHandle(handle);
    // Files load in name order and the load stops at the fault: a.php stays in the set, z.php is
    // never reached.
    EXPECT_EQ(NamesOf(set), std::vector<std::string>{"a.php"});
}

TEST(WindowsPlatform, ARefusedReplaceLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const std::string old = "$a = array(\r\n'k' => 'old',\r\n);\r\n";
    dir.Write("out\\t.php", old);
    SetAttributes(dir / "out\\t.php", FILE_ATTRIBUTE_READONLY);
    TLangFiles set;
    TLangFile* file = set.AddFile(std::make_unique<TLangFile>());
    file->LoadFromBytes("t.php", old);
    SetValue(set.FindVariable("a"), "k", "new");
    EXPECT_THROW(set.SaveToFolder(dir / "out", false), EFileError);
    // The marks must outlive the failed save, because the second save below relies on them to
    // write the change.
    EXPECT_TRUE(set.Modified);
    EXPECT_TRUE(file->Modified);
    EXPECT_EQ(ReadBytes(dir / "out\\t.php"), old);
    EXPECT_EQ(verbilo::test::NamesIn(dir / "out"), std::vector<std::string>{"t.php"});

    SetAttributes(dir / "out\\t.php", FILE_ATTRIBUTE_NORMAL);
    set.SaveToFolder(dir / "out", false);
    EXPECT_FALSE(set.Modified);
    EXPECT_EQ(ReadBytes(dir / "out\\t.php"), "$a = array(\r\n'k' => 'new',\r\n);\r\n");
    const DWORD attributes =
        ::GetFileAttributesW(std::filesystem::path(dir / "out\\t.php").c_str());
    // A missing file would fail this too: INVALID_FILE_ATTRIBUTES has all bits set, the hidden one
    // among them.
    EXPECT_FALSE(attributes & FILE_ATTRIBUTE_HIDDEN) << "the temporary file's mark is gone";
}

#endif

} // namespace
