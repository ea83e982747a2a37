#include "LangSets.h"
#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace MyParser;
using verbilo::test::Php;
using verbilo::test::ReadBytes;
using verbilo::test::TempDir;
using Lines = std::vector<std::string>;

struct Folders {
    TempDir dir;
    std::string english = dir.MakeDir("english");
    std::string old = dir.MakeDir("old");
    std::string output = dir.MakeDir("output");
};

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

    auto localFiles = verbilo::test::MakeSet({{"stale.php", Php("lang_stale", {})}});
    std::unique_ptr<TLangFiles> orgFiles;
    Lines log = {"from an earlier load"};
    const TReportResult result = UpgradeLangFiles(f.english, f.old, localFiles, orgFiles, log);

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
    EXPECT_EQ(localFiles->CodePage().Name(), "windows-1256");

    // Save writes only the file that received translations: the English lines, with
    // their line breaks, with the old values spliced in.
    localFiles->SaveToFolder(f.output, false);
    EXPECT_EQ(ReadBytes(f.output + "/common.php"),
              Common({"'lang_direction' => 'rtl',", "'lang_encoding' => 'windows-1256',",
                      "'yes' => 'Na\\'am', // kept comment"}));
    EXPECT_FALSE(std::filesystem::exists(f.output + "/other.php"));
    localFiles->SaveToFolder(f.output, true);
    EXPECT_EQ(ReadBytes(f.output + "/other.php"), Php("lang_other", {"'fresh' => 'Fresh',"}));
}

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
        Lines log;
        UpgradeLangFiles(f.english, f.old, localFiles, orgFiles, log);

        const TVariableItem* common = localFiles->FindVariable("lang_common");
        const TWordItem* direction = FindWord(common, "lang_direction");
        const TWordItem* encoding = FindWord(common, "lang_encoding");
        EXPECT_EQ(direction ? direction->Value : "none", c.direction);
        EXPECT_EQ(encoding ? encoding->Value : "none", c.encoding);
        EXPECT_EQ(localFiles->Modified, c.modified);
        if (encoding && encoding->Value == "UTF-8") {
            EXPECT_FALSE(encoding->Modified);
        }
    }
}

TEST(UpgradeTest, TheNewLocalSetTakesTheCodePageOfTheOldTranslation) {
    // The English lines are plain ASCII, but the imported text is not UTF-8.
    Folders f;
    f.dir.Write("english/a.php", Php("lang_a", {"'k' => 'Coffee',"}));
    f.dir.Write("old/a.php", Php("lang_a", {"'k' => 'Caf\xE9',"}));
    std::unique_ptr<TLangFiles> localFiles;
    std::unique_ptr<TLangFiles> orgFiles;
    Lines log;
    UpgradeLangFiles(f.english, f.old, localFiles, orgFiles, log);
    EXPECT_EQ(localFiles->CodePage().Name(), "windows-1252");
    EXPECT_EQ(orgFiles->CodePage().Name(), "UTF-8");
    EXPECT_NE(localFiles->FindFirstValue("CAF\xC9"), nullptr);

    // Texts in plain ASCII read the same in every code page: the English files decide.
    f.dir.Write("english/a.php", Php("lang_common", {"'lang_encoding' => 'windows-1256',"}));
    f.dir.Write("old/a.php", Php("lang_common", {"'lang_direction' => 'rtl',"}));
    UpgradeLangFiles(f.english, f.old, localFiles, orgFiles, log);
    EXPECT_EQ(localFiles->CodePage().Name(), "windows-1256");
}

TEST(UpgradeTest, TheSameFolderAsEnglishAndOldFindsEveryWordAndMarksEveryWord) {
    Folders f;
    f.dir.Write("english/a.php", Php("lang_a", {"'k' => 'v',", "'l' => 'w', 'x',"}));
    f.dir.Write("english/b.php", Php("lang_b", {"'k' => 'v',"}));
    std::unique_ptr<TLangFiles> localFiles;
    std::unique_ptr<TLangFiles> orgFiles;
    Lines log;
    EXPECT_TRUE(UpgradeLangFiles(f.english, f.english, localFiles, orgFiles, log).AllFound());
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
    Lines log;
    EXPECT_TRUE(
        UpgradeLangFiles(dir / "missing", dir.Path(), localFiles, orgFiles, log).AllFound());
    EXPECT_EQ(localFiles->Count(), 0);
    EXPECT_EQ(orgFiles->Count(), 0);
    EXPECT_EQ(log.size(), 5u);
}

#ifndef _WIN32 // a dangling symbolic link
TEST(UpgradeTest, AFileThatCannotBeReadStopsTheUpgradeNamingIt) {
    Folders f;
    f.dir.Write("english/a.php", Php("lang_a", {"'k' => 'v',"}));
    std::filesystem::create_symlink(f.dir / "nowhere", f.english + "/b.php");
    auto localFiles = std::make_unique<TLangFiles>();
    std::unique_ptr<TLangFiles> orgFiles;
    Lines log = {"kept"};
    try {
        UpgradeLangFiles(f.english, f.old, localFiles, orgFiles, log);
        FAIL() << "no error";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.path(), f.english + "/b.php");
    }
    // The new local set holds what was read before the failure.
    ASSERT_NE(localFiles, nullptr);
    EXPECT_EQ(localFiles->Count(), 1);
    EXPECT_EQ(orgFiles, nullptr);
    EXPECT_EQ(log, Lines{"kept"});
}
#endif

} // namespace
