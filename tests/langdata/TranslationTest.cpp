/*
 * Tests how texts are matched and how a translation is lined up with English. The matching cases
 * put one value into a one-word set and require TTextMatcher, FindFirstValue and FindAllValues to
 * agree on it. The row tests pair two sets through TTranslationRows, where the local words come
 * first in their own order and the English words without a partner follow. The last test turns a
 * pair of words and its flags into state names.
 */
#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace MyParser;
using verbilo::test::Php;

// The matcher answers as the value search does, whichever way it takes to the answer.
struct TMatchCase {
    // GoogleTest makes this the last part of the test's name, so it has to be unique and made of
    // letters and digits.
    const char* Name;
    const char* CodePage;
    // Goes between single quotes in the PHP source and also straight to the matcher, so a quote in
    // it would need its backslash in both places.
    std::string Value;
    std::string Text;
    std::optional<bool> Found; // none where the platform's capitals decide
};

class TextMatchTest : public testing::TestWithParam<TMatchCase> {};

TEST_P(TextMatchTest, AnswersAsTheValueSearch) {
    const TMatchCase& c = GetParam();
    const auto set =
        TLangFiles::FromBytes({{"a.php", Php("lang_a", {"'k' => '" + c.Value + "',"})}});
    set->SetCodePage(c.CodePage);
    // The table comes from the set's own code page, so the matcher folds letters by the same rules
    // as the set's searches.
    const TCaseTable table(set->CodePage());
    const bool found = set->FindFirstValue(c.Text) != nullptr;
    EXPECT_EQ(TTextMatcher(table, c.Text).Contains(c.Value), found);
    EXPECT_EQ(set->FindAllValues(c.Text).size(), found ? 1u : 0u);
    // The sharp s cases carry no fixed answer, but the checks above still make the three searches
    // agree on them.
    if (c.Found) {
        EXPECT_EQ(found, *c.Found);
    }
}

// Some literals are split after a hex escape because an "e" right behind \xDF would be read as
// another hex digit. In LongText the value is 70 letters and a "b", the text 65 letters and a "B",
// so the match begins at offset 5 and not at the start. In DoubleByteTrail the byte \x41 looks
// like an ASCII "A" but belongs to the character begun by \x83, so "a" must miss.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextMatchTest,
    testing::Values(TMatchCase{"Latin1Letters", "windows-1252", "Caf\xE9 noir", "CAF\xC9", true},
                    TMatchCase{"Latin1Ligature", "windows-1252",
                               "\x9C"
                               "uvre",
                               "\x8C"
                               "UVRE",
                               true},
                    // A capital of two letters, where the platform has the sharp s as "SS".
                    TMatchCase{"SharpSAsTwoLetters", "windows-1252",
                               "Stra\xDF"
                               "e",
                               "strasse", std::nullopt},
                    TMatchCase{"SharpSItself", "windows-1252",
                               "Stra\xDF"
                               "e",
                               "STRA\xDF"
                               "E",
                               std::nullopt},
                    TMatchCase{"LongerThanTheText", "windows-1252", "abc", "abcd", false},
                    TMatchCase{"NotAllOfIt", "windows-1252", "Forum rules", "RULES!", false},
                    TMatchCase{"LongText", "windows-1252", std::string(70, 'a') + "b",
                               std::string(65, 'A') + "B", true},
                    TMatchCase{"LongTextNotHeld", "windows-1252", std::string(70, 'a'),
                               std::string(65, 'A') + "B", false},
                    TMatchCase{"Utf8Letters", "UTF-8", "Caf\xC3\xA9 noir", "CAF\xC3\x89", true},
                    TMatchCase{"Utf8Ascii", "UTF-8", "plain words", "WORDS", true},
                    TMatchCase{"Utf8NotHeld", "UTF-8", "plain words", "W\xC3\x96RDS", false},
                    // The second byte of a double-byte character is no letter of its own.
                    TMatchCase{"DoubleByteTrail", "Shift_JIS", "\x83\x41", "a", false},
                    TMatchCase{"DoubleByteThenAscii", "Shift_JIS", "\x83\x41 a", "A", true}),
    [](const testing::TestParamInfo<TMatchCase>& info) { return std::string(info.param.Name); });

// "key=English" of each row: the local key, or the English one on a missing row.
std::vector<std::string> Pairs(const TTranslationRows& rows) {
    std::vector<std::string> pairs;
    for (int row = 0; row < rows.Count(); ++row) {
        const TWordItem* local = rows.Local(row);
        const TWordItem* english = rows.English(row);
        // The values of the two words are joined, with "-" for the side that a row lacks.
        pairs.push_back((local ? local->Value.str() : "-") + "=" +
                        (english ? english->Value.str() : "-"));
    }
    return pairs;
}

TEST(TranslationRowsTest, PairTheWordsAsTheChecksDoThenListTheMissing) {
    const auto english = TLangFiles::FromBytes(
        {{"a.php", Php("lang_a", {"'a' => 'A',", "'b' => 'B1',", "'b' => 'B2',", "'c' => 'C',"})},
         {"b.php", Php("lang_b", {"'z' => 'Z',"})}});
    // The n-th word of a key goes with the n-th English one; a third has none.
    const auto local = TLangFiles::FromBytes(
        {{"a.php",
          Php("lang_a", {"'b' => 'b1',", "'b' => 'b2',", "'b' => 'b3',", "'x' => 'x',"})}});
    // The first four rows are the local words in file order: b1 and b2 take B1 and B2, while b3
    // and x find no partner. Then come A, C and Z in English order; Z is listed although the local
    // set has no lang_b at all.
    const TTranslationRows rows(*english, *local);
    EXPECT_EQ(rows.LocalCount(), 4);
    EXPECT_EQ(Pairs(rows),
              (std::vector<std::string>{"b1=B1", "b2=B2", "b3=-", "x=-", "-=A", "-=C", "-=Z"}));
}

TEST(TranslationRowsTest, AKeyThatLocalHasFewerTimesThanEnglishLacksItsLaterWords) {
    const auto english = TLangFiles::FromBytes(
        {{"a.php", Php("lang_a", {"'b' => 'B1',", "'a' => 'A',", "'b' => 'B2',"})}});
    const auto local =
        TLangFiles::FromBytes({{"a.php", Php("lang_a", {"'a' => 'a',", "'b' => 'b1',"})}});
    // Words pair by key and by their turn within the key, not by position: b1 is second here but
    // takes B1, the first English b. B2 is left over and comes last.
    EXPECT_EQ(Pairs(TTranslationRows(*english, *local)),
              (std::vector<std::string>{"a=A", "b1=B1", "-=B2"}));
    // The Progress page counts it as the Table lists it.
    const TCheckResult checks = CheckLangFiles(*english, *local);
    ASSERT_EQ(checks.Progress.size(), 1u);
    EXPECT_EQ(checks.Progress[0].Missing, 1);
}

TEST(TranslationRowsTest, StatesOfARow) {
    const auto set = TLangFiles::FromBytes({{"a.php", Php("lang_a", {"'k' => 'v',"})}});
    TWordItem* word = (*set->FindVariable("lang_a"))[0];
    const TWordItem* english = word; // any word stands for a counterpart here
    struct TCase {
        const TWordItem* Local;
        const TWordItem* English;
        bool Untranslated, Problem, Modified;
        std::string Names;
    };
    for (const TCase& c : std::vector<TCase>{
             {nullptr, english, false, false, false, "Missing"},
             {word, nullptr, false, true, false, "Deprecated,Problem"},
             {word, english, true, true, false, "Untranslated,Problem"},
             {word, english, false, false, true, "Translated,Modified"},
         }) {
        // StatesOf takes the other two flags as arguments but reads this one from the word, so it
        // has to be set before the call.
        word->Modified = c.Modified;
        EXPECT_EQ(WordStateNames(StatesOf(c.Local, c.English, c.Untranslated, c.Problem), ","),
                  c.Names);
    }
}

} // namespace
