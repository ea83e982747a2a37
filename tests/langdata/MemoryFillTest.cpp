#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using namespace MyParser;
using verbilo::test::Php;
using verbilo::test::TempDir;

// An old French translation and new English files with three new words: one whose
// English text another key of the old translation has, one that the memory knows, one
// that nobody knows.
struct Upgrade {
    TempDir dir;
    std::string english = dir.WriteFolder(
        "English", {{"common.php",
                     Php("lang_common", {"'lang_encoding' => 'windows-1252',", "'save' => 'Save',",
                                         "'store' => 'Save',", "'quote' => 'It\\'s mine',",
                                         "'city' => 'Moscow',", "'fresh' => 'Brand new',"})}});
    std::string old = dir.WriteFolder(
        "French", {{"common.php", Php("lang_common", {"'lang_encoding' => 'windows-1252',",
                                                      "'lang_identifier' => 'fr',",
                                                      "'save' => 'Enregistrer',"})}});
    std::map<std::string, std::string> memory = {{"It's mine", "C'est à moi"},
                                                 {"Moscow", "\xd0\x9c\xd0\xbe\xd1\x81"}};
    std::vector<std::string> asked; // language of each look-up
    TMemoryFill fill{[this](const std::string& english, const std::string& language) {
        asked.push_back(language);
        const auto found = memory.find(english);
        return found != memory.end() ? std::optional(found->second) : std::nullopt;
    }};
    std::unique_ptr<TLangFiles> local;
    TLog log;
    TReportResult result;

    void Run(const TMemoryFill* with) {
        result = UpgradeLangFiles(english, old, local, nullptr, log, nullptr, with);
    }
    const TWordItem* Word(std::string_view key) const { return FindWord(local->Common(), key); }
    std::vector<std::string> Section(std::string_view title) const {
        std::vector<std::string> lines;
        const std::size_t header = log.SectionHeader(title);
        for (std::size_t i = header + 2; i < log.size() && !log[i].empty(); ++i) {
            lines.push_back(log[i]);
        }
        return lines;
    }
};

TEST(MemoryFillTest, NewWordsTakeTheTranslationOfTheirEnglishTextAndAreListed) {
    Upgrade u;
    u.Run(&u.fill);
    EXPECT_EQ(u.Word("store")->Value, "Enregistrer");      // the old pack's
    EXPECT_EQ(u.Word("quote")->Value, "C\\'est \xe0 moi"); // escaped, in windows-1252
    EXPECT_EQ(u.Word("city")->Value, "Moscow");            // windows-1252 lacks it
    EXPECT_EQ(u.Word("fresh")->Value, "Brand new");
    EXPECT_EQ(u.Section(LogSection::FilledFromMemory),
              (std::vector<std::string>{"common.php Line:5 : lang_common=>store",
                                        "common.php Line:6 : lang_common=>quote"}));
    EXPECT_TRUE(std::all_of(u.asked.begin(), u.asked.end(),
                            [](const std::string& language) { return language == "fr"; }));
    // Filled words are still new words.
    EXPECT_FALSE(u.result.NoNewWords);
    EXPECT_EQ(u.Section(LogSection::NewWords).size(), 4u);

    // Without the fill nothing is taken and the section is not there.
    Upgrade plain;
    plain.Run(nullptr);
    EXPECT_EQ(plain.Word("store")->Value, "Save");
    EXPECT_EQ(plain.log.SectionHeader(LogSection::FilledFromMemory), plain.log.size());
}

TEST(MemoryFillTest, AFilledWordIsFoundUntilReviewedOrEditedAlsoAfterASave) {
    Upgrade u;
    u.Run(&u.fill);
    const std::string output = u.dir.MakeDir("output");
    u.local->SaveToFolder(output, true);
    std::unique_ptr<TLangFiles> english, local;
    LoadLangFiles(english, u.english);
    LoadLangFiles(local, output);
    const auto fromMemory = [&] {
        std::vector<std::string> keys;
        for (const TFinding& f : CheckLangFiles(*english, *local).Findings) {
            if (std::string_view(f.Check) == CheckName::FromMemory) {
                keys.push_back(f.Key);
            }
        }
        return keys;
    };
    EXPECT_EQ(fromMemory(), (std::vector<std::string>{"store", "quote"}));

    TWordItem* store = FindWord(local->Common(), "store");
    local->ReviewMarks.MarkReviewed(*store, "Save");
    FindWord(local->Common(), "quote")->SetValue("A moi");
    EXPECT_TRUE(fromMemory().empty());
}

TEST(MemoryFillTest, FillsInTheReviewMarksStayReadableWithoutKnowingThem) {
    Upgrade u;
    u.Run(&u.fill);
    const std::string bytes = u.local->ReviewMarks.Bytes();
    // Each fill is a line as a review mark has it: fields separated by TABs, the last one a
    // hash of 16 hex digits, which a reader that knows no fills takes as a mark of no word.
    for (const char* key : {"store", "quote"}) {
        const std::string start =
            std::string("common.php\tlang_common=>") + key + "\t1\tfrom-memory\t";
        const std::size_t at = bytes.find(start);
        ASSERT_NE(at, std::string::npos) << bytes;
        const std::string hash =
            bytes.substr(at + start.size(), bytes.find('\n', at) - at - start.size());
        EXPECT_EQ(hash.size(), 16u) << hash;
    }
    TReviewMarks read;
    read.Read(bytes);
    EXPECT_TRUE(read.IsFilled(*u.Word("store")));
    EXPECT_FALSE(read.IsFilled(*u.Word("fresh")));
    EXPECT_FALSE(read.IsReviewed(*u.Word("store"), "Save"));
    EXPECT_EQ(read.Bytes(), bytes);
}

} // namespace
