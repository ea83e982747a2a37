/*
 * Checks that saving a loaded language pack under another folder writes it there whole and makes
 * that folder the set's own. Each test gets a fresh temporary directory with an English folder and
 * a local pack, and the local pack is loaded before the test body runs. The tests then edit words,
 * save elsewhere and compare names and bytes on disk. The set's Folder shows how a save ended: it
 * is the target after a success and still the folder read from after a refusal.
 */
#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace MyParser;
using verbilo::test::NamesIn;
using verbilo::test::Php;
using verbilo::test::ReadBytes;
using verbilo::test::TempDir;

class SaveAsTest : public ::testing::Test {
protected:
    // Members are built in the order they stand here, so dir and the two file texts must come
    // before the folders written from them.
    TempDir dir;
    const std::string common = Php("lang_common", {"'yes' => 'Oui',", "'no' => 'Non',"});
    const std::string index = Php("lang_index", {"'title' => 'Forum',"});
    std::string english = dir.WriteFolder("english", {{"common.php", common}});
    std::string local = dir.WriteFolder("fr", {{"common.php", common}, {"index.php", index}});
    std::unique_ptr<TLangFiles> set;

    void SetUp() override { LoadLangFiles(set, local); }
};

TEST_F(SaveAsTest, WritesTheWholePackIntoANewFolderWhichBecomesTheSetsFolder) {
    set->ReviewMarks.MarkReviewed(*set->FindKey("yes"), "Yes");
    set->FindKey("no")->SetValue("Non merci");
    const std::string copy = dir / "copy";

    TSaveOptions withTemplate;
    withTemplate.OtherFiles = {{"welcome.tpl", "Bienvenue"}};
    SaveLangFilesAs(*set, copy, english, withTemplate);

    EXPECT_EQ(NamesIn(copy), (std::vector<std::string>{std::string(TReviewMarks::FileName),
                                                       "common.php", "index.php", "welcome.tpl"}));
    EXPECT_EQ(ReadBytes(copy + "/common.php"),
              Php("lang_common", {"'yes' => 'Oui',", "'no' => 'Non merci',"}));
    EXPECT_EQ(ReadBytes(copy + "/index.php"), index);
    EXPECT_EQ(ReadBytes(copy + "/welcome.tpl"), "Bienvenue");
    EXPECT_EQ(ReadBytes(local + "/common.php"), common) << "the pack it came from is untouched";
    EXPECT_EQ(set->Folder, copy);
    EXPECT_FALSE(set->Modified);

    std::unique_ptr<TLangFiles> again;
    LoadLangFiles(again, copy);
    EXPECT_TRUE(again->ReviewMarks.IsReviewed(*again->FindKey("yes"), "Yes"));

    // The next save goes there, and knows what it wrote.
    set->FindKey("title")->SetValue("Forums");
    set->SaveToFolder(set->Folder, false);
    EXPECT_EQ(ReadBytes(copy + "/index.php"), Php("lang_index", {"'title' => 'Forums',"}));
    EXPECT_EQ(ReadBytes(local + "/index.php"), index);
}

TEST_F(SaveAsTest, TheTargetIsLookedAtFirstAndTheEnglishFolderRefused) {
    const std::string other =
        dir.WriteFolder("other", {{"common.php", common}, {"extra.php", index}});
    EXPECT_EQ(InspectSaveAsTarget(other, english).LanguageFiles,
              (std::vector<std::string>{"common.php", "extra.php"}));
    EXPECT_FALSE(InspectSaveAsTarget(other, english).IsEnglishFolder);
    EXPECT_TRUE(InspectSaveAsTarget(dir / "none", english).LanguageFiles.empty());

    // The path steps into fr and back out and ends in a slash, so it differs from english as text
    // while naming the same folder.
    const std::string spelledOtherwise = dir / "fr/../english/";
    EXPECT_TRUE(InspectSaveAsTarget(spelledOtherwise, english).IsEnglishFolder);
    // The edit makes a wrongly accepted save visible: common.php would then hold Si instead of its
    // old bytes.
    set->FindKey("yes")->SetValue("Si");
    EXPECT_THROW(SaveLangFilesAs(*set, spelledOtherwise, english), ELangDataError);
    EXPECT_EQ(NamesIn(english), std::vector<std::string>{"common.php"});
    EXPECT_EQ(ReadBytes(english + "/common.php"), common);
    EXPECT_EQ(set->Folder, local);
}

TEST_F(SaveAsTest, AFolderHoldingAnotherPackGetsThisOneWholeOrNotAtAll) {
    // The mark names yes in lang_common, a word this pack has too, so a mark file left in place
    // could be taken for a mark on this pack's word.
    const std::string stale = "common.php\tlang_common=>yes\t0\n";
    const std::string other = dir.WriteFolder(
        "other", {{"common.php", "<?php\n"}, {std::string(TReviewMarks::FileName), stale}});

    // A word that cannot be saved writes none of the files.
    set->FindKey("yes")->SetValue("ends in \\");
    // The value ends in one backslash, which in a single-quoted PHP string would escape the
    // closing quote.
    EXPECT_THROW(SaveLangFilesAs(*set, other, english), EUnsafeValueError);
    EXPECT_EQ(ReadBytes(other + "/common.php"), "<?php\n");
    EXPECT_EQ(NamesIn(other),
              (std::vector<std::string>{std::string(TReviewMarks::FileName), "common.php"}));
    EXPECT_EQ(set->Folder, local);

    // Saved, the folder holds this pack and none of the other's marks.
    set->FindKey("yes")->SetValue("Oui");
    SaveLangFilesAs(*set, other, english);
    EXPECT_EQ(ReadBytes(other + "/common.php"), common);
    EXPECT_EQ(ReadBytes(other + "/index.php"), index);
    std::unique_ptr<TLangFiles> again;
    LoadLangFiles(again, other);
    EXPECT_TRUE(again->ReviewMarks.Empty());
}

} // namespace
