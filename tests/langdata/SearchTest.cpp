/*
 * Tests the searches over a TLangFiles set: by key, by value from a given position, step by step,
 * and all at once. WordIndex gives the words their positions, running through files and variables
 * in set order. FoundIndex is the state the stepping searches share: a hit moves it, a miss leaves
 * it, and FindNextValue begins one past it. Each test builds its own set, so no position carries
 * over from one test to another.
 */
#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace MyParser;
using verbilo::test::Php;

// Two files, so that the index has to run across files and variables.
std::unique_ptr<TLangFiles> SampleSet() {
    // Files stay in the order given, not sorted by name, so the positions are 0 Yes, 1 quote, 2
    // and 3 the elements of list, 4 blank, 5 YES, 6 the empty key and 7 the accented key. The
    // tests count on these numbers, so a word added or moved here shifts them.
    return TLangFiles::FromBytes({
        {"b.php", Php("lang_a", {"'Yes' => 'Yes please',", "'quote' => 'It\\'s here',"}) +
                      Php("lang_b", {"'list' => array('one', 'Two'),", "'blank' => '',"})},
        {"a.php", Php("lang_c", {"'YES' => 'not first',", "'' => 'no key',",
                                 "'caf\xC3\xA9' => 'accented key',"})},
    });
}

// "variable=>key" of word, or "none".
std::string Name(const TWordItem* word) {
    // Both elements of list give the same name, so only FoundIndex tells them apart: 2 for 'one',
    // 3 for 'Two'.
    return word ? word->Variable->Name + "=>" + word->Key.str() : "none";
}

TEST(SearchTest, WordIndexRefersToEveryWordInSetOrder) {
    const auto set = SampleSet();
    EXPECT_EQ(set->WordIndex, nullptr);
    set->BuildWordIndex();
    ASSERT_NE(set->WordIndex, nullptr);
    EXPECT_FALSE(set->WordIndex->OwnsObjects());
    std::vector<std::string> names;
    for (const TWordItem* word : *set->WordIndex) {
        names.push_back(Name(word) + "=" + word->Value.str());
    }
    EXPECT_EQ(names, (std::vector<std::string>{
                         "lang_a=>Yes=Yes please", "lang_a=>quote=It\\'s here", "lang_b=>list=one",
                         "lang_b=>list=Two", "lang_b=>blank=", "lang_c=>YES=not first",
                         "lang_c=>=no key", "lang_c=>caf\xC3\xA9=accented key"}));

    const TWordList* built = set->WordIndex.get();
    // A second build keeps the existing list, so a pointer to it taken earlier still holds.
    set->BuildWordIndex();
    EXPECT_EQ(set->WordIndex.get(), built);
}

// The first match in set order wins: "yes" fits Yes at 0 and YES at 5, and gives the one in
// lang_a. "ye" and "l" are mere beginnings of keys and miss, and the trailing blank in "yes "
// counts.
TEST(SearchTest, FindKeyComparesWholeKeysFoldingAsciiLettersOnly) {
    const struct {
        const char* key;
        const char* found;
    } cases[] = {
        {"yes", "lang_a=>Yes"},
        {"YES", "lang_a=>Yes"},
        {"QuOtE", "lang_a=>quote"},
        {"", "lang_c=>"},
        {"ye", "none"},
        {"yes ", "none"},
        {"CAF\xC3\xA9", "lang_c=>caf\xC3\xA9"},
        {"caf\xC3\x89", "none"}, // a capital E with acute is not folded
        {"l", "none"},
    };
    const auto set = SampleSet();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Name(set->FindKey(c.key)), c.found);
    }
    EXPECT_EQ(TLangFiles::FromBytes({})->FindKey(""), nullptr);
}

// The start position itself is searched: 3 with "o" hits 'Two', while 4 passes the blank value and
// reaches 'not first' at 5. A start past the end and an empty text are plain misses. Values are
// searched as the PHP source writes them, so "it's" misses It\'s, which has a backslash.
TEST(SearchTest, FindValueFromAStartPosition) {
    const struct {
        std::int32_t start;
        const char* text;
        const char* found;
        std::int32_t foundIndex; // FoundIndex afterwards; it starts at 5
    } cases[] = {
        {0, "YES", "lang_a=>Yes", 0},
        {1, "yes", "none", 5},
        {0, "o", "lang_b=>list", 2},
        {1, "S", "lang_a=>quote", 1},
        {3, "o", "lang_b=>list", 3},
        {4, "o", "lang_c=>YES", 5},
        {7, "key", "lang_c=>caf\xC3\xA9", 7},
        {8, "key", "none", 5},
        {100, "key", "none", 5},
        {0, "", "none", 5},
        {0, "it's", "none", 5},
        {0, "IT\\'S", "lang_a=>quote", 1},
        {0, "please ", "none", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + c.text);
        const auto set = SampleSet();
        set->FoundIndex = 5;
        EXPECT_EQ(Name(set->FindValue(c.start, c.text)), c.found);
        EXPECT_EQ(set->FoundIndex, c.foundIndex);
    }
}

TEST(SearchTest, FindNextValueGoesOnFromTheLastHit) {
    const auto set = SampleSet();
    // Nothing has been hit yet, so the first word is passed over.
    EXPECT_EQ(Name(set->FindNextValue("e")), "lang_a=>quote");
    EXPECT_EQ(Name(set->FindFirstValue("e")), "lang_a=>Yes");
    EXPECT_EQ(set->FoundIndex, 0);
    EXPECT_EQ(Name(set->FindNextValue("e")), "lang_a=>quote");
    EXPECT_EQ(Name(set->FindNextValue("e")), "lang_b=>list"); // one
    EXPECT_EQ(set->FoundIndex, 2);
    // A key search leaves FoundIndex alone, so the next FindNextValue still begins at 3 and
    // reaches 'no key' at 6.
    EXPECT_EQ(Name(set->FindKey("yes")), "lang_a=>Yes");
    EXPECT_EQ(set->FoundIndex, 2);
    EXPECT_EQ(Name(set->FindNextValue("KEY")), "lang_c=>");
    // The search does not wrap round: only word 7 is left, so "no" misses although words 5 and 6
    // hold it.
    EXPECT_EQ(Name(set->FindNextValue("no")), "none");
    EXPECT_EQ(set->FoundIndex, 6);
    EXPECT_EQ(Name(set->FindNextValue("key")), "lang_c=>caf\xC3\xA9");
    EXPECT_EQ(set->FoundIndex, 7);
    EXPECT_EQ(set->FindNextValue("key"), nullptr);
    EXPECT_EQ(set->FoundIndex, 7);
}

TEST(SearchTest, AValueEditedAfterTheIndexWasBuiltIsSearchedWithItsNewText) {
    const auto set = SampleSet();
    EXPECT_EQ(set->FindFirstValue("changed"), nullptr);
    set->FindVariable("lang_b")->SetValue("blank", "Changed");
    EXPECT_EQ(Name(set->FindFirstValue("changed")), "lang_b=>blank");
    set->FindVariable("lang_a")->SetValue("Yes", "");
    EXPECT_EQ(Name(set->FindFirstValue("please")), "none");
}

// Every hit of FindFirstValue and FindNextValue, in order.
std::vector<TWordItem*> HitsOneByOne(TLangFiles& set, std::string_view text) {
    std::vector<TWordItem*> hits;
    // FindNextValue goes on from the FoundIndex of the hit before, so no other value search may
    // run on the set during this loop.
    for (TWordItem* word = set.FindFirstValue(text); word; word = set.FindNextValue(text)) {
        hits.push_back(word);
    }
    return hits;
}

// Enough files and words to be searched on several threads, and a variable long enough to
// be cut: the hits of all at once are those of one by one, in the same order.
TEST(SearchTest, FindAllValuesFindsWhatFindNextFindsInTheSameOrder) {
    const struct {
        const char* codePage;
        const char* accented; // "é" in the code page
    } pages[] = {{"UTF-8", "\xC3\xA9"}, {"windows-1252", "\xE9"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.codePage);
        const std::string e = page.accented;
        std::vector<std::pair<std::string, std::string>> files;
        for (int f = 0; f < 80; ++f) {
            std::vector<std::string> lines;
            // File 40 has 40000 words, the other 79 have 20 each. As w grows, n % 5 takes its five
            // values equally often, so "forum" hits three fifths of the words: 24000 + 79 * 12 =
            // 24948.
            const int words = f == 40 ? 40000 : 20;
            for (int w = 0; w < words; ++w) {
                const int n = f * 31 + w * 7;
                const std::string value = n % 5 == 0   ? "Caf" + e + " " + std::to_string(n)
                                          : n % 5 == 1 ? "FORUM " + std::to_string(n)
                                          : n % 5 == 2 ? ""
                                                       : "forum\\'s r" + e + "gles";
                lines.push_back("'k" + std::to_string(w) + "' => '" + value + "',");
            }
            files.emplace_back("f" + std::to_string(1000 + f) + ".php",
                               Php("lang_" + std::to_string(f), lines));
        }
        const auto set = TLangFiles::FromBytes(files);
        set->SetCodePage(page.codePage);
        const std::string upperE = page.codePage == std::string("UTF-8") ? "\xC3\x89" : "\xC9";
        for (const std::string& text : {std::string("forum"), "CAF" + upperE, "'S R" + upperE,
                                        std::string("7"), std::string("zz"), std::string()}) {
            SCOPED_TRACE(text);
            set->FoundIndex = 3;
            const std::vector<TWordItem*> all = set->FindAllValues(text);
            // This has to come before HitsOneByOne, which moves FoundIndex.
            EXPECT_EQ(set->FoundIndex, 3);
            const std::vector<TWordItem*> oneByOne = HitsOneByOne(*set, text);
            EXPECT_TRUE(all == oneByOne) << all.size() << " hits, not " << oneByOne.size();
            EXPECT_EQ(all.empty(), text == "zz" || text.empty());
        }
    }
}

TEST(SearchTest, ASetWithoutWordsFindsNothing) {
    const auto set = TLangFiles::FromBytes({{"a.php", "<?php\n$lang_x = array(\n);\n"}});
    EXPECT_EQ(set->FindKey(""), nullptr);
    EXPECT_EQ(set->FindFirstValue("a"), nullptr);
    EXPECT_EQ(set->FindNextValue("a"), nullptr);
    EXPECT_EQ(set->FindValue(0, "a"), nullptr);
    // 0 is also what a hit on the first word leaves, so only the returned pointer tells a hit from
    // a miss.
    EXPECT_EQ(set->FoundIndex, 0);
}

} // namespace
