/*
 * Tests UpgradeLangFiles, which loads a new English folder and an old translation and builds a
 * local set: the English files with the old values put in. Each test writes both folders, runs the
 * upgrade and checks the sets, the log and in some cases the saved bytes. The log lists the old
 * words that English no longer has, then the English words that the old set lacks, then what
 * happened to texts that had to change code page. The local set is the one to save, while the
 * optional second set keeps the English texts.
 */
#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace MyParser;
using verbilo::test::Php;
using verbilo::test::ReadBytes;
using verbilo::test::TempDir;
using Lines = std::vector<std::string>;

struct Folders {
    // Has to stay the first member: members are initialised in the order they are declared, and
    // the three paths below call MakeDir on this one.
    TempDir dir;
    std::string english = dir.MakeDir("english");
    std::string old = dir.MakeDir("old");
    std::string output = dir.MakeDir("output");
};

// lang_common is the variable in which these tests keep lang_direction, lang_encoding and
// lang_identifier, the settings that describe a whole set.
std::string Common(const Lines& entries) {
    return Php("lang_common", entries);
}

TEST(UpgradeTest, ImportsTheOldTranslationIntoTheEnglishFilesAndReportsBothSides) {
    Folders f;
    f.dir.Write("english/common.php",
                Common({"'lang_direction' => 'ltr',", "'lang_encoding' => 'UTF-8',",
                        "'yes' => 'Yes', // kept comment"}));
    f.dir.Write("english/other.php", Php("lang_other", {"'fresh' => 'Fresh',"}));
    f.dir.Write("old/common.php",
                Common({"'yes' => 'Na\\'am',", "'gone' => 'x',", "'lang_direction' => 'rtl',",
                        "'lang_encoding' => 'windows-1256',"}));

    // The set and the log start out filled to show that the upgrade replaces both: lang_stale and
    // the earlier log line must be gone afterwards.
    auto localFiles = TLangFiles::FromBytes({{"stale.php", Php("lang_stale", {})}});
    std::unique_ptr<TLangFiles> orgFiles;
    TLog log = {"from an earlier load"};
    const TReportResult result = UpgradeLangFiles(f.english, f.old, localFiles, &orgFiles, log);

    EXPECT_EQ(
        log,
        (Lines{"--------- deprecated words ---------", "", "common.php Line:4 : lang_common=>gone",
               "", "--------- New words ---------", "", "other.php Line:3 : lang_other=>fresh"}));
    EXPECT_FALSE(result.NoDeprecatedWords);
    EXPECT_FALSE(result.NoNewWords);

    ASSERT_NE(localFiles, nullptr);
    ASSERT_NE(orgFiles, nullptr);
    EXPECT_NE(localFiles.get(), orgFiles.get());
    ASSERT_EQ(localFiles->Count(), 2);
    EXPECT_EQ(localFiles->FindVariable("lang_stale"), nullptr);
    EXPECT_TRUE(localFiles->Modified);
    EXPECT_FALSE(orgFiles->Modified);
    EXPECT_EQ(orgFiles->FindVariable("lang_common")->GetValue("yes"), "Yes");
    // lang_encoding is carried over like other words, so the set that came from files declaring
    // UTF-8 now has the code page of the old translation.
    EXPECT_EQ(localFiles->CodePage().Name(), "windows-1256");

    // Save writes the file that received translations (the English lines, with their line
    // breaks, with the old values spliced in), and the one the folder lacks, as it is: a
    // pack without the release's new files is incomplete.
    TSaveResult saved;
    localFiles->SaveToFolder(f.output, false, {}, &saved);
    EXPECT_EQ(ReadBytes(f.output + "/common.php"),
              Common({"'lang_direction' => 'rtl',", "'lang_encoding' => 'windows-1256',",
                      "'yes' => 'Na\\'am', // kept comment"}));
    EXPECT_EQ(ReadBytes(f.output + "/other.php"), Php("lang_other", {"'fresh' => 'Fresh',"}));
    // The output folder was empty, so common.php is new there too, but only the file that went out
    // without any imported text is counted as added.
    ASSERT_EQ(saved.Added.size(), 1u);
    EXPECT_EQ(saved.Added[0]->FileName, "other.php");
    EXPECT_FALSE(localFiles->Modified);
}

// A setting moves only if both sets have the word. An empty old value still counts as present and
// replaces the English one, which the third case shows with "" in place of "ltr" and "UTF-8". When
// nothing could be carried, the new set is not marked as modified.
TEST(UpgradeTest, CarriesDirectionAndEncodingOverOnlyWhenTheOldSetHasThem) {
    const std::string english =
        Common({"'lang_direction' => 'ltr',", "'lang_encoding' => 'UTF-8',"});
    const struct {
        const char* name;
        std::string english;
        std::string old;
        const char* direction; // in the new local set afterwards, "none" when absent
        const char* encoding;
        bool modified; // the new local set
    } cases[] = {
        {"both present", english,
         Common({"'lang_direction' => 'rtl',", "'lang_encoding' => 'windows-1256',"}), "rtl",
         "windows-1256", true},
        {"no encoding in the old set", english, Common({"'lang_direction' => 'rtl',"}), "rtl",
         "UTF-8", true},
        {"empty old values are carried", english,
         Common({"'lang_direction' => '',", "'lang_encoding' => '',"}), "", "", true},
        {"no lang_common in the old set", english, Php("lang_x", {"'k' => 'v',"}), "ltr", "UTF-8",
         false},
        {"no lang_common in the new set", Php("lang_x", {"'k' => 'v',"}),
         Common({"'lang_direction' => 'rtl',"}), "none", "none", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folders f;
        f.dir.Write("english/common.php", c.english);
        f.dir.Write("old/common.php", c.old);
        std::unique_ptr<TLangFiles> localFiles;
        std::unique_ptr<TLangFiles> orgFiles;
        TLog log;
        UpgradeLangFiles(f.english, f.old, localFiles, &orgFiles, log);

        const TVariableItem* common = localFiles->FindVariable("lang_common");
        // In the last case common is null, so this has to be the free FindWord, which takes a null
        // variable and gives null; the member function could not be called.
        const TWordItem* direction = FindWord(common, "lang_direction");
        const TWordItem* encoding = FindWord(common, "lang_encoding");
        EXPECT_EQ(direction ? direction->Value : "none", c.direction);
        EXPECT_EQ(encoding ? encoding->Value : "none", c.encoding);
        EXPECT_EQ(localFiles->Modified, c.modified);
        // UTF-8 here is the English value that stayed. In the second case the set is modified
        // through lang_direction, yet this word must not be marked.
        if (encoding && encoding->Value == "UTF-8") {
            EXPECT_FALSE(encoding->Modified);
        }
    }
}

// If the old set has no lang_identifier, the new files go on saying "en", which is wrong for a
// translation. LanguageOf is given the English set as well and must then answer ru_RU, in line
// with the folder name, instead of "en".
TEST(UpgradeTest, TheIdentifierIsCarriedOverOrTheLogSaysEnglishsStays) {
    const std::string stays = "The old translation has no lang_identifier: the new files still "
                              "declare English's, \"en\"";
    const struct {
        const char* name;
        const char* oldEntries;
        const char* identifier; // of the new local set
        const char* language;   // of the new local set, its folder "Russian"
        bool said;              // whether the log says English's stays
    } cases[] = {
        {"carried over", "'lang_identifier' => 'ru',", "ru", "ru", false},
        {"none in the old set", "'lang_direction' => 'ltr',", "en", "ru_RU", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("English/common.php",
                  Common({"'lang_direction' => 'ltr',", "'lang_identifier' => 'en',"}));
        dir.Write("Russian/common.php", Common({c.oldEntries}));
        std::unique_ptr<TLangFiles> localFiles;
        std::unique_ptr<TLangFiles> orgFiles;
        TLog log;
        UpgradeLangFiles(dir / "English", dir / "Russian", localFiles, &orgFiles, log);
        EXPECT_EQ(localFiles->Setting(IdentifierKey), c.identifier);
        EXPECT_EQ(LanguageOf(*localFiles, orgFiles.get()), c.language);
        // The line is looked for in the whole log, since the upgrade writes its usual sections
        // there too.
        EXPECT_EQ(std::find(log.begin(), log.end(), stays) != log.end(), c.said);
    }
}

TEST(UpgradeTest, TheNewLocalSetTakesTheEnglishCodePageAndTheOldTextsMoveIntoIt) {
    // The English lines are plain ASCII, but the imported text is not UTF-8.
    Folders f;
    f.dir.Write("english/a.php", Php("lang_a", {"'k' => 'Coffee',"}));
    f.dir.Write("old/a.php", Php("lang_a", {"'k' => 'Caf\xE9',"}));
    std::unique_ptr<TLangFiles> localFiles;
    std::unique_ptr<TLangFiles> orgFiles;
    TLog log;
    // \xE9 is a whole letter in windows-1252 but no valid UTF-8 by itself. It becomes the two
    // bytes \xC3\xA9, and the search below, with a capital in UTF-8, finds it only if the value
    // and the set's code page changed together.
    UpgradeLangFiles(f.english, f.old, localFiles, &orgFiles, log);
    EXPECT_EQ(localFiles->CodePage().Name(), "UTF-8");
    EXPECT_EQ(orgFiles->CodePage().Name(), "UTF-8");
    EXPECT_EQ(localFiles->FindVariable("lang_a")->GetValue("k"), "Caf\xC3\xA9");
    EXPECT_NE(localFiles->FindFirstValue("CAF\xC3\x89"), nullptr);
    EXPECT_EQ(log.back(), "Converted 1 word from windows-1252 to UTF-8");

    // Texts in plain ASCII read the same in every code page: the English files decide.
    f.dir.Write("english/a.php", Php("lang_common", {"'lang_encoding' => 'windows-1256',"}));
    f.dir.Write("old/a.php", Php("lang_common", {"'lang_direction' => 'rtl',"}));
    // The same sets and log are passed again, still filled from the first run. The encoding now
    // comes from the English file alone, because the old one declares none.
    UpgradeLangFiles(f.english, f.old, localFiles, &orgFiles, log);
    EXPECT_EQ(localFiles->CodePage().Name(), "windows-1256");
}

// The accented letter in the English comment makes that file UTF-8 by its bytes. The old Cyrillic
// bytes put in beside it unchanged would leave a file that is valid in neither way, so the texts
// have to be converted on import.
TEST(UpgradeTest, AWindows1251TranslationOnUtf8EnglishFilesIsSavedAsUtf8) {
    Folders f;
    // The newer English files are UTF-8 and declare no encoding.
    f.dir.Write("english/common.php", Common({"'lang_direction' => 'ltr',", "'hello' => 'Hello',",
                                              "'plain' => 'Plain', // caf\xC3\xA9"}));
    f.dir.Write("english/other.php", Php("lang_other", {"'world' => 'World',"}));
    // "Привет" and "мир".
    f.dir.Write("old/common.php",
                Common({"'lang_encoding' => 'windows-1251',", "'lang_direction' => 'ltr',",
                        "'hello' => '\xCF\xF0\xE8\xE2\xE5\xF2',", "'plain' => 'ok',"}));
    f.dir.Write("old/other.php", Php("lang_other", {"'world' => '\xEC\xE8\xF0',"}));
    std::unique_ptr<TLangFiles> localFiles;
    std::unique_ptr<TLangFiles> orgFiles;
    TLog log;
    const TReportResult result = UpgradeLangFiles(f.english, f.old, localFiles, &orgFiles, log);
    // lang_encoding is listed as deprecated because the English files do not have it, so the old
    // windows-1251 declaration does not reach the new set. Only hello and world are counted as
    // converted; 'ltr' and 'ok' are plain ASCII and keep their bytes.
    EXPECT_EQ(log, (Lines{"--------- deprecated words ---------", "",
                          "common.php Line:3 : lang_common=>lang_encoding", "",
                          "--------- New words ---------", "", "",
                          "Converted 2 words from windows-1251 to UTF-8"}));
    EXPECT_TRUE(result.NoNewWords);
    EXPECT_EQ(localFiles->CodePage().Name(), "UTF-8");

    localFiles->SaveToFolder(f.output, false);
    const std::string common = ReadBytes(f.output + "/common.php");
    EXPECT_TRUE(IsValidUtf8(common));
    EXPECT_EQ(common, "<?php\n$lang_common = array(\n'lang_direction' => 'ltr',\n"
                      "'hello' => '\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82',\n"
                      "'plain' => 'ok', // caf\xC3\xA9\n);\n");
    // Read again, the files are UTF-8 and hold the same text.
    TLangFiles again;
    // No encoding is declared in the saved files, so the code page has to be found from their
    // bytes.
    again.LoadFromFolder(f.output);
    EXPECT_EQ(again.CodePage().Name(), "UTF-8");
    EXPECT_EQ(again.CodePage().Decode(again.FindVariable("lang_other")->GetValue("world")),
              u"\u043C\u0438\u0440");
}

TEST(UpgradeTest, ATextTheNewCodePageCannotHoldKeepsTheEnglishTextAndIsReported) {
    Folders f;
    f.dir.Write("english/common.php", Common({"'lang_encoding' => 'windows-1251',",
                                              "'hello' => 'Hello',", "'city' => 'City',"}));
    // UTF-8 without a declared encoding: "Привет", and "Łódź", which has no place in
    // windows-1251.
    f.dir.Write("old/common.php",
                Common({"'hello' => '\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82',",
                        "'city' => '\xC5\x81\xC3\xB3\x64\xC5\xBA',"}));
    std::unique_ptr<TLangFiles> localFiles;
    std::unique_ptr<TLangFiles> orgFiles;
    TLog log;
    UpgradeLangFiles(f.english, f.old, localFiles, &orgFiles, log);
    EXPECT_EQ(
        log,
        (Lines{"--------- deprecated words ---------", "", "", "--------- New words ---------", "",
               "common.php Line:3 : lang_common=>lang_encoding", "",
               "--------- Not converted ---------", "", "common.php Line:5 : lang_common=>city",
               "", "Converted 1 word from UTF-8 to windows-1251"}));
    const TVariableItem* common = localFiles->FindVariable("lang_common");
    EXPECT_EQ(common->GetValue("hello"), "\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_EQ(common->GetValue("city"), "City");
    // The word is given up as a whole, with no replacement characters for single letters, and
    // stays unmarked because it still holds the English text.
    EXPECT_FALSE(common->FindWord("city")->Modified);
}

// cp1251 and windows-1251 name the same code page, so no conversion takes place and the log has no
// line about one. That matters for the byte \x98, which windows-1251 assigns to no character: a
// trip through Unicode could lose it, but here it reaches the saved file unchanged. The old
// spelling of the encoding name replaces the English one like any other value.
TEST(UpgradeTest, BothInTheSameCodePageTheTextsAreTakenAsTheyAre) {
    Folders f;
    f.dir.Write("english/common.php",
                Common({"'lang_encoding' => 'cp1251',", "'hello' => 'Hello',"}));
    f.dir.Write("old/common.php",
                Common({"'lang_encoding' => 'windows-1251',", "'hello' => '\xCF\xF0\x98',"}));
    std::unique_ptr<TLangFiles> localFiles;
    std::unique_ptr<TLangFiles> orgFiles;
    TLog log;
    UpgradeLangFiles(f.english, f.old, localFiles, &orgFiles, log);
    EXPECT_EQ(log, (Lines{"--------- deprecated words ---------", "", "",
                          "--------- New words ---------", ""}));
    localFiles->SaveToFolder(f.output, false);
    EXPECT_EQ(ReadBytes(f.output + "/common.php"),
              "<?php\n$lang_common = array(\n'lang_encoding' => 'windows-1251',\n"
              "'hello' => '\xCF\xF0\x98',\n);\n");
}

// A word counts as modified once the old set supplies its value, even if that value equals the
// English one, so the marks say what was imported and not what differs.
TEST(UpgradeTest, TheSameFolderAsEnglishAndOldFindsEveryWordAndMarksEveryWord) {
    Folders f;
    f.dir.Write("english/a.php", Php("lang_a", {"'k' => 'v',", "'l' => 'w', 'x',"}));
    f.dir.Write("english/b.php", Php("lang_b", {"'k' => 'v',"}));
    std::unique_ptr<TLangFiles> localFiles;
    std::unique_ptr<TLangFiles> orgFiles;
    TLog log;
    EXPECT_TRUE(UpgradeLangFiles(f.english, f.english, localFiles, &orgFiles, log).AllFound());
    EXPECT_EQ(log, (Lines{"--------- deprecated words ---------", "", "",
                          "--------- New words ---------", ""}));
    for (const TLangFile* file : *localFiles) {
        for (const TVariableItem* variable : file->Variables) {
            for (const TWordItem* word : *variable) {
                EXPECT_TRUE(word->Modified) << word->Key;
            }
        }
    }
}

TEST(UpgradeTest, FoldersWithoutLanguageFilesGiveEmptySetsAndTheHeadersOnly) {
    TempDir dir;
    std::unique_ptr<TLangFiles> localFiles;
    std::unique_ptr<TLangFiles> orgFiles;
    TLog log;
    // One folder does not exist and the other has no language files. Neither is an error: both
    // sets come back empty and not null, and with no words on either side nothing is reported as
    // deprecated or new.
    EXPECT_TRUE(
        UpgradeLangFiles(dir / "missing", dir.Path(), localFiles, &orgFiles, log).AllFound());
    EXPECT_EQ(localFiles->Count(), 0);
    EXPECT_EQ(orgFiles->Count(), 0);
    // Two headers and three blank lines, the same five entries as in the logs above that have
    // nothing to report.
    EXPECT_EQ(log.size(), 5u);
}

#ifndef _WIN32 // a dangling symbolic link
TEST(UpgradeTest, AFileThatCannotBeReadStopsTheUpgradeNamingIt) {
    Folders f;
    f.dir.Write("english/a.php", Php("lang_a", {"'k' => 'v',"}));
    // The link gives the folder an entry named b.php whose target does not exist, so the name is
    // listed but opening it fails.
    std::filesystem::create_symlink(f.dir / "nowhere", f.english + "/b.php");
    auto localFiles = std::make_unique<TLangFiles>();
    std::unique_ptr<TLangFiles> orgFiles;
    TLog log = {"kept"};
    try {
        UpgradeLangFiles(f.english, f.old, localFiles, &orgFiles, log);
        FAIL() << "no error";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.path(), f.english + "/b.php");
    }
    // The new local set holds what was read before the failure.
    ASSERT_NE(localFiles, nullptr);
    // The failure comes while the first set is being loaded, after a.php. The caller's set has
    // been replaced by then, but the English set is not yet assigned and the log not yet cleared,
    // which the next two checks confirm. A caller that catches the error must therefore not take
    // the local set for a finished upgrade.
    EXPECT_EQ(localFiles->Count(), 1);
    EXPECT_EQ(orgFiles, nullptr);
    EXPECT_EQ(log, Lines{"kept"});
}
#endif

} // namespace

// One large file is converted in parts on several threads: every word as one thread
// converts it, the words that cannot move reported in file order.
TEST(UpgradeTest, ALargeFileMovesIntoTheNewCodePageWordByWordInOrder) {
    Folders f;
    const int words = 10000;
    Lines english{"'lang_encoding' => 'windows-1251',"};
    Lines old;
    Lines notConverted;
    // i % 997 == 5 holds for 5, 1002 and so on up to 9975, which makes 11 words that cannot move
    // and 9989 that can. Spread out like this, they fall into different stretches of the file, so
    // a wrong order when partial results are joined would show.
    for (int i = 0; i < words; ++i) {
        const std::string key = "'k" + std::to_string(i) + "' => ";
        english.push_back(key + "'Hello',");
        // "Привет", or every 997th "Łódź", which has no place in windows-1251.
        old.push_back(key + (i % 997 == 5
                                 ? "'\xC5\x81\xC3\xB3\x64\xC5\xBA',"
                                 : "'\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82',"));
        if (i % 997 == 5) {
            notConverted.push_back("common.php Line:" + std::to_string(i + 4) +
                                   " : lang_common=>k" + std::to_string(i));
        }
    }
    f.dir.Write("english/common.php", Common(english));
    f.dir.Write("old/common.php", Common(old));
    std::unique_ptr<TLangFiles> localFiles;
    TLog log;
    // A caller with no use for the English set may pass null for it.
    UpgradeLangFiles(f.english, f.old, localFiles, nullptr, log);
    const auto from = std::find(log.begin(), log.end(), "--------- Not converted ---------");
    // Stops the test if the header is absent, since from + 2 would then point past the end of the
    // log.
    ASSERT_NE(from, log.end());
    // The + 2 passes over the header and the blank line after it.
    EXPECT_EQ(Lines(from + 2, from + 2 + static_cast<std::ptrdiff_t>(notConverted.size())),
              notConverted);
    EXPECT_EQ(log.back(), "Converted " + std::to_string(words - notConverted.size()) +
                              " words from UTF-8 to windows-1251");
    const TVariableItem* common = localFiles->FindVariable("lang_common");
    for (int i = 0; i < words; ++i) {
        const TWordItem* word = common->FindWord("k" + std::to_string(i));
        // A word that could not move keeps the English "Hello" and, as the next check shows, is
        // not marked as modified.
        EXPECT_EQ(word->Value.view(), i % 997 == 5 ? "Hello" : "\xCF\xF0\xE8\xE2\xE5\xF2") << i;
        EXPECT_EQ(word->Modified, i % 997 != 5) << i;
    }
}
