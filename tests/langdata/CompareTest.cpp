#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace MyParser;
using verbilo::test::Php;
using verbilo::test::TFileText;
using Lines = std::vector<std::string>;

// The words of walked are looked up in lookedIn; expected holds the report lines in the order of
// the walk, and empty means that every word was found.
struct MissingCase {
    const char* name;
    std::vector<TFileText> walked;
    std::vector<TFileText> lookedIn;
    Lines expected;
};

const std::vector<MissingCase> missingCases = {
    {"walked set without files", {}, {{"a.php", Php("v", {"'k' => 'x',"})}}, {}},
    {"walked set without words", {{"a.php", "<?php\n$v = array(\n);\n"}}, {}, {}},
    {"looked-in set without files: every word, in order",
     {{"b.php", Php("v", {"'k1' => 'x',", "'k2' => 'y', 'z',"})},
      {"a.php", Php("w", {"'k3' => 'x',"})}},
     {},
     {"b.php Line:3 : v=>k1", "b.php Line:4 : v=>k2", "b.php Line:4 : v=>k2",
      "a.php Line:3 : w=>k3"}},
    {"a key twice in the walked variable is reported twice",
     {{"a.php", Php("v", {"'k' => 'x',", "'k' => 'y',", "'ok' => 'z',"})}},
     {{"a.php", Php("v", {"'ok' => 'z',"})}},
     {"a.php Line:3 : v=>k", "a.php Line:4 : v=>k"}},
    {"a variable defined in another file matches",
     {{"a.php", Php("v", {"'k' => 'x',"})}},
     {{"other.php", Php("u", {"'k' => 'x',"})}, {"b.php", Php("v", {"'k' => 'y',"})}},
     {}},
    {"only the earlier file's variable of a name is searched",
     {{"a.php", Php("v", {"'first' => 'x',", "'later' => 'y',"})}},
     {{"1.php", Php("v", {"'first' => 'x',"})}, {"2.php", Php("v", {"'later' => 'y',"})}},
     {"a.php Line:4 : v=>later"}},
    {"names and keys differing in case do not match",
     {{"a.php", Php("v", {"'Key' => 'x',"}) + Php("V", {"'key' => 'x',"})}},
     {{"a.php", Php("v", {"'key' => 'x',"})}},
     {"a.php Line:3 : v=>Key", "a.php Line:7 : V=>key"}},
    {"keys are compared raw, escapes included",
     {{"a.php", Php("v", {"'it\\'s' => 'x',", "'x\\\\' => 'y',"})}},
     {{"a.php", Php("v", {"'it's' => 'x',", "'x\\\\' => 'y',"})}},
     {"a.php Line:3 : v=>it\\'s"}},
    {"an empty variable name and an empty key are reported as they are",
     {{"a.php", "$v=array(\n'' => 'x',\n);\n"}},
     {},
     {"a.php Line:2 : =>"}},
};

TEST(CompareTest, ReportMissingWordsAppendsALineForEveryWordWithoutMatch) {
    for (const MissingCase& c : missingCases) {
        SCOPED_TRACE(c.name);
        const auto walked = TLangFiles::FromBytes(c.walked);
        const auto lookedIn = TLangFiles::FromBytes(c.lookedIn);
        // The line already there must survive, as the report appends.
        TLog log = {"kept"};
        const bool result = ReportMissingWords(*walked, *lookedIn, log);

        Lines expected = {"kept"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(log, expected);
        // The result is true when nothing was missing, which includes a walked set without words.
        EXPECT_EQ(result, c.expected.empty());
        EXPECT_FALSE(walked->Modified);
        EXPECT_FALSE(lookedIn->Modified);
    }
}

// Words of a key are paired by their order, even across lines: the old dup texts are first, second
// and third, so D1 takes first, D2 takes second, and third is left over. The old set lists same
// after dup, which makes no difference, since the order counts only within a key.
TEST(CompareTest, ImportWordsPairsTheWordsOfAKeyInOrderAndMarksEveryMatchedWord) {
    const auto newSet = TLangFiles::FromBytes({
        {"common.php",
         Php("lang_common", {"'same' => 'Same',", "'dup' => 'D1', 'D2',", "'new' => 'New',"})},
        {"untouched.php", Php("lang_other", {"'fresh' => 'Fresh',"})},
    });
    const auto oldSet = TLangFiles::FromBytes({
        {"old.php", Php("lang_common", {"'dup' => 'first', 'second',", "'dup' => 'third',",
                                        "'same' => 'Same',", "'gone' => 'x',"})},
    });
    TLog log;
    EXPECT_FALSE(ImportWords(*newSet, *oldSet, log));
    EXPECT_EQ(log, (Lines{"common.php Line:5 : lang_common=>new",
                          "untouched.php Line:3 : lang_other=>fresh"}));

    TVariableItem* common = newSet->FindVariable("lang_common");
    ASSERT_NE(common, nullptr);
    std::vector<std::string> values;
    std::vector<bool> marks;
    for (const TWordItem* word : *common) {
        values.push_back(word->Value);
        marks.push_back(word->Modified);
    }
    // An equal value is still set; a word without match keeps the English text.
    EXPECT_EQ(values, (Lines{"Same", "first", "second", "New"}));
    EXPECT_EQ(marks, (std::vector<bool>{true, true, true, false}));
    // A changed word marks its variable, file and set too. The second file had no match, so it
    // stays unmarked, and the old set is only read.
    EXPECT_TRUE(common->Modified);
    EXPECT_TRUE((*newSet)[0]->Modified);
    EXPECT_FALSE((*newSet)[1]->Modified);
    EXPECT_TRUE(newSet->Modified);
    EXPECT_FALSE(oldSet->Modified);
    EXPECT_EQ(oldSet->FindVariable("lang_common")->GetValue("dup"), "first");

    // Each value of the line gets its own old text, in its own place.
    (*newSet)[0]->ApplyChanges();
    EXPECT_EQ((*newSet)[0]->Lines[3], "'dup' => 'first', 'second',");
}

TEST(CompareTest, ImportWordsFromAnEmptyOrIntoAnEmptySet) {
    // This set serves as the old one first and as the new one afterwards; it must come out of both
    // calls unmarked.
    const auto words = TLangFiles::FromBytes({{"a.php", Php("v", {"'k' => 'x',"})}});
    const auto empty = TLangFiles::FromBytes({});
    TLog log;
    EXPECT_TRUE(ImportWords(*empty, *words, log));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(ImportWords(*words, *empty, log));
    EXPECT_EQ(log, Lines{"a.php Line:3 : v=>k"});
    EXPECT_FALSE(words->Modified);
}

TEST(CompareTest, ReportLoadReplacesTheLogWithBothReportsUnderTheirHeaders) {
    const auto local =
        TLangFiles::FromBytes({{"l.php", Php("v", {"'old' => 'x',", "'both' => 'y',"})}});
    const auto english =
        TLangFiles::FromBytes({{"e.php", Php("v", {"'both' => 'y',", "'new' => 'z',"})}});
    TLog log = {"from an earlier load"};
    // Deprecated words are those of the local set that the English one lacks, new words the
    // reverse. Each header is followed by an empty line, and another one parts the sections, so a
    // section without words leaves two empty lines before the next header.
    TReportResult result = ReportLoad(*local, *english, log);
    EXPECT_EQ(log, (Lines{"--------- deprecated words ---------", "", "l.php Line:3 : v=>old", "",
                          "--------- New words ---------", "", "e.php Line:4 : v=>new"}));
    EXPECT_FALSE(result.NoDeprecatedWords);
    EXPECT_FALSE(result.NoNewWords);
    EXPECT_FALSE(result.AllFound());

    result = ReportLoad(*local, *local, log);
    EXPECT_EQ(log, (Lines{"--------- deprecated words ---------", "", "",
                          "--------- New words ---------", ""}));
    EXPECT_TRUE(result.AllFound());

    // It holds both local words and one more, so the two results must differ: nothing deprecated,
    // but one new word.
    const auto onlyNew = TLangFiles::FromBytes(
        {{"e.php", Php("v", {"'old' => 'x',", "'both' => 'y',", "'new' => 'z',"})}});
    result = ReportLoad(*local, *onlyNew, log);
    EXPECT_TRUE(result.NoDeprecatedWords);
    EXPECT_FALSE(result.NoNewWords);
}

// The log knows where each section starts, whatever its lines say: the window and
// verbilo-cli go by it instead of looking for a header among the lines.
TEST(CompareTest, TheLogKnowsWhereEachSectionStarts) {
    const auto local =
        TLangFiles::FromBytes({{"l.php", Php("v", {"'a' => 'Eh',", "'old' => 'x',"})}});
    const auto english =
        TLangFiles::FromBytes({{"e.php", Php("v", {"'a' => 'A',", "'new' => 'z',"})}});
    // The previous English text of a was Ah and is now A, so the word is reported as changed, at
    // its place in the local file. The word new has no previous text and appears under the new
    // words only.
    const auto previous = TLangFiles::FromBytes({{"e.php", Php("v", {"'a' => 'Ah',"})}});
    TLog log = {"from an earlier load"};
    ReportLoad(*local, *english, log, previous.get());
    EXPECT_EQ(log,
              (Lines{"--------- deprecated words ---------", "", "l.php Line:4 : v=>old", "",
                     "--------- New words ---------", "", "e.php Line:4 : v=>new", "",
                     "--------- Changed English words ---------", "", "l.php Line:3 : v=>a"}));
    EXPECT_EQ(log.SectionHeader(LogSection::DeprecatedWords), 0u);
    EXPECT_EQ(log.SectionHeader(LogSection::NewWords), 4u);
    EXPECT_EQ(log.SectionHeader(LogSection::ChangedEnglish), 8u);
    // A section that was not written gives the size of the log, one past its last line.
    EXPECT_EQ(log.SectionHeader(LogSection::NotConverted), log.size());

    // A line that reads like a header is no section.
    log.clear();
    log.push_back("--------- New words ---------");
    // The log is not empty, so an empty line comes before the header: the plain line is at 0, the
    // header at 2. The sections from before clear must be forgotten, or NewWords would still give
    // 4.
    log.AddSection("Import of x.po", {"Taken: one"});
    EXPECT_EQ(log, (Lines{"--------- New words ---------", "",
                          "--------- Import of x.po ---------", "", "Taken: one"}));
    EXPECT_EQ(log.SectionHeader(LogSection::NewWords), log.size());
    EXPECT_EQ(log.SectionHeader("Import of x.po"), 2u);
}

// verbilo-cli prints an upgrade's log as it goes instead of keeping it: the lines written
// are those a kept log holds, and the sections are where they would be.
TEST(CompareTest, ALogThatWritesItsLinesKeepsNoneAndKnowsItsSections) {
    const auto local =
        TLangFiles::FromBytes({{"l.php", Php("v", {"'a' => 'Eh',", "'old' => 'x',"})}});
    const auto english =
        TLangFiles::FromBytes({{"e.php", Php("v", {"'a' => 'A',", "'new' => 'z',"})}});
    TLog kept;
    ReportLoad(*local, *english, kept);
    Lines written;
    // The log counts a line before it hands it over, so its size is one ahead of the lines written
    // so far. The view is copied into a string, as the test reads the lines only after the report
    // has ended.
    TLog writing([&written](const TLog& log, std::string_view line) {
        EXPECT_EQ(log.size(), written.size() + 1);
        written.emplace_back(line);
    });
    ReportLoad(*local, *english, writing);
    EXPECT_EQ(written, kept.Lines());
    EXPECT_TRUE(writing.Lines().empty());
    EXPECT_EQ(writing.size(), kept.size());
    EXPECT_EQ(writing.SectionHeader(LogSection::NewWords), 4u);
    // No previous English set was passed, so there is no such section.
    EXPECT_EQ(writing.SectionHeader(LogSection::ChangedEnglish), writing.size());
}

} // namespace

// Covers lines that are more than one plain quoted text. A value joined from several strings is
// taken over whole, with its quotes and dots. With two new words twice and a single old one, the
// first takes it and the second is reported. A read-only line keeps its text, and its first word
// is logged with ReadOnlyNote although an old text exists.
TEST(CompareTest, ImportWordsGivesEachWordOfAKeyItsOwnOldTextAndSkipsReadOnlyLines) {
    const auto newSet = TLangFiles::FromBytes(
        {{"common.php",
          Php("lang_common", {
                                 R"('Email signature' => 'robot'."\n".'(do not reply)',)",
                                 "'twice' => 'T1',",
                                 "'twice' => 'T2',",
                                 R"('quoted' => "it's", 'after' => 'A',)",
                             })}});
    const auto oldSet = TLangFiles::FromBytes(
        {{"common.php",
          Php("lang_common", {
                                 R"('Email signature' => 'robot-ru'."\n".'(ne pas repondre)',)",
                                 "'twice' => 'only one',",
                                 "'after' => 'apres',",
                                 "'quoted' => 'cite',",
                             })}});
    TLog log;
    EXPECT_FALSE(ImportWords(*newSet, *oldSet, log));
    // The quoted line scans as two words of the key quoted: the first has an old
    // counterpart, which it does not take; the second has none.
    EXPECT_EQ(log, (Lines{"common.php Line:5 : lang_common=>twice",
                          "common.php Line:6 : lang_common=>quoted" + std::string(ReadOnlyNote),
                          "common.php Line:6 : lang_common=>quoted"}));
    TLangFile& file = *(*newSet)[0];
    file.ApplyChanges();
    EXPECT_EQ(file.Lines[2], R"('Email signature' => 'robot-ru'."\n".'(ne pas repondre)',)");
    EXPECT_EQ(file.Lines[3], "'twice' => 'only one',");
    EXPECT_EQ(file.Lines[4], "'twice' => 'T2',");
    EXPECT_EQ(file.Lines[5], R"('quoted' => "it's", 'after' => 'A',)");
}

// One large file is reported on and imported in parts on several threads: every word takes
// the text and the mark one thread gives it, the reports in the same order, also where the
// parts cut the words of a key that comes again, and a read-only line.
TEST(CompareTest, ReportsAndImportInPartsAsOnOneThread) {
    // Each run needs fresh sets, because ImportWords changes the new one. With 300 rounds over 250
    // keys, k0 to k49 come twice in the English file.
    auto sets = [] {
        Lines english, old;
        for (int i = 0; i < 300; ++i) {
            const std::string key = "'k" + std::to_string(i % 250) + "' => ";
            english.push_back(key + "'E" + std::to_string(i) + "',");
            // Every third round has no old word, so some repeated keys have fewer old words than
            // new ones: k0 has E0 and E250 but only O250, which goes to E0 by order, and E250 is
            // left without a match.
            if (i % 3) {
                old.push_back(key + "'O" + std::to_string(i) + "',");
            }
            // Two new words but three old ones on each list line: by order the first line takes x
            // and y, the second z and x. A part that starts at a later list line must therefore
            // know how many list words come before it.
            if (i % 40 == 0) {
                english.push_back("'list' => 'a', 'b',");
                old.push_back("'list' => 'x', 'y', 'z',");
            }
        }
        english.push_back("'q' => \"it's\", 'r' => 'v',");
        old.push_back("'q' => 'Q', 'r' => 'R',");
        return std::make_pair(TLangFiles::FromBytes({{"a.php", Php("lang_a", english)},
                                                     {"b.php", Php("lang_b", {"'s' => 'S',"})}}),
                              TLangFiles::FromBytes({{"a.php", Php("lang_a", old)}}));
    };
    auto run = [&](const TWorkSplit& split) {
        auto [newSet, oldSet] = sets();
        TLog log;
        TLog deprecated;
        // Both reports run before the import, so they see the sets as loaded.
        ReportMissingWords(*oldSet, *newSet, deprecated, split);
        ReportMissingWords(*newSet, *oldSet, log, split);
        const bool all = ImportWords(*newSet, *oldSet, log, split);
        std::string words;
        // Values and marks at every level go into one text, so a single comparison covers the
        // whole set.
        for (const TLangFile* file : *newSet) {
            words += file->Modified ? "file\n" : "-\n";
            for (const TVariableItem* variable : file->Variables) {
                words += variable->Modified ? "variable\n" : "-\n";
                for (const TWordItem* word : *variable) {
                    words += word->Value.str() + (word->Modified ? " marked\n" : "\n");
                }
            }
        }
        return std::make_tuple(all, Lines(log.begin(), log.end()), words, newSet->Modified,
                               Lines(deprecated.begin(), deprecated.end()));
    };
    // One thread and no practical limit on the size of a part give the result that the other runs
    // are measured against.
    const auto one = run(TWorkSplit{.WordsPerPart = SIZE_MAX, .MaxThreads = 1});
    EXPECT_FALSE(std::get<0>(one));
    // Makes sure that the runs compare real reports: k51, k54 and so on up to k249 are 67 keys
    // without an old word, and both calls that write to this log look for them.
    EXPECT_GT(std::get<1>(one).size(), 100u);
    // With one word a part, a cut can fall between the two words of a list line or of the
    // read-only line; the larger sizes move the cuts elsewhere.
    for (const std::size_t most : {1, 3, 64}) {
        EXPECT_EQ(run(TWorkSplit{.WordsPerPart = most, .MaxThreads = 4, .PartsPerThread = 1}), one)
            << most << " words a part";
    }
}
