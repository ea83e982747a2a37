/*
 * Checks how a set of language files gets its code page, from a declared name or from the bytes,
 * and what then depends on it: value search, replacement of characters the page lacks, and
 * conversion on several threads. The set tests build small PHP texts in memory, load them with
 * FromBytes and ask the set. The others call IsValidUtf8 or TCodePage directly, with no set
 * involved.
 */
#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace MyParser;
using verbilo::test::Php;
using verbilo::test::TFileText;

// The name goes between the single quotes unescaped, so it must hold no quote itself.
std::string Common(const std::string& encoding) {
    return Php("lang_common", {"'lang_encoding' => '" + encoding + "',"});
}

TEST(CodePageTest, ASetTakesItsDeclaredEncodingElseUtf8ElseWindows1252) {
    // A known declared name wins even over a stray E9 byte; an unknown or empty one leaves the
    // choice to the bytes of all files. Only the first lang_common is asked: where a.php has one
    // without lang_encoding, the Shift_JIS of b.php is ignored and the ASCII bytes give UTF-8.
    const struct {
        const char* name;
        std::vector<TFileText> files;
        const char* codePage;
    } cases[] = {
        {"declared", {{"a.php", Common("windows-1256")}}, "windows-1256"},
        {"declared wins over the bytes", {{"a.php", Common("UTF-8") + "// caf\xE9\n"}}, "UTF-8"},
        {"unknown name, valid UTF-8",
         {{"a.php", Common("no-such-page") + "// caf\xC3\xA9\n"}},
         "UTF-8"},
        {"empty name, bytes that are no UTF-8 in a later file",
         {{"a.php", Common("")}, {"b.php", "// caf\xE9\n"}},
         "windows-1252"},
        {"the first lang_common counts",
         {{"a.php", Php("lang_common", {"'other' => 'x',"})}, {"b.php", Common("Shift_JIS")}},
         "UTF-8"},
        {"no files", {}, "UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TLangFiles::FromBytes(c.files)->CodePage().Name(), c.codePage);
    }
}

// Text short and long, the long one checked in parts, each cut falling inside characters
// of two, three and four bytes: valid only when every character is whole.
TEST(CodePageTest, Utf8IsValidOnlyWithEveryCharacterWhole) {
    const struct {
        const char* name;
        std::string text;
        bool valid;
    } shortCases[] = {
        {"empty", "", true},
        {"ASCII past eight bytes", "0123456789abcdefg", true},
        {"a character after ASCII", "01234567\xC3\xA9", true},
        {"cut short at the end", "01234567\xE2\x82", false},
        {"a lone continuation", "0123456\x80", false},
        {"an overlong form", "\xC0\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
    };
    for (const auto& c : shortCases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.name;
    }
    std::string large;
    // Each round adds 14 bytes, so the text ends at 9437190 bytes, the first multiple of 14 past 9
    // MiB.
    while (large.size() < (std::size_t(9) << 20)) {
        large += "caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80 ";
    }
    EXPECT_TRUE(IsValidUtf8(large));
    // FF occurs nowhere in UTF-8, so one such byte spoils the text wherever it lands: here on the
    // first a, on the second byte of a euro sign in the middle, and on the last byte of the final
    // four-byte character, which a space follows.
    for (const std::size_t at : {std::size_t(1), large.size() / 2, large.size() - 2}) {
        std::string broken = large;
        broken[at] = '\xFF';
        EXPECT_FALSE(IsValidUtf8(broken)) << "at " << at;
    }
    EXPECT_FALSE(IsValidUtf8(large + "\xF0\x9F\x98"));
}

TEST(CodePageTest, ACallerMayNameAnotherCodePage) {
    const auto set = TLangFiles::FromBytes({{"a.php", Common("windows-1256")}});
    set->SetCodePage("Shift_JIS");
    EXPECT_EQ(set->CodePage().Name(), "Shift_JIS");
    try {
        set->SetCodePage("klingon-1");
        FAIL() << "an unknown code page was taken";
    } catch (const ELangDataError& e) {
        EXPECT_NE(std::string(e.what()).find("\"klingon-1\""), std::string::npos) << e.what();
    }
}

TEST(CodePageTest, TheValueSearchComparesCharactersOfTheSetsCodePage) {
    // In Shift_JIS the bytes 83 41 are one character whose second byte equals the ASCII A; in
    // windows-1252 they are two, so there an a is found. A match inside a character must be passed
    // over without ending the search: in 83 41 20 61 the A at byte 1 does not count, the a at byte
    // 3 does.
    const struct {
        const char* name;
        const char* codePage;
        std::string value;
        std::string text;
        bool hit;
    } cases[] = {
        {"windows-1252: e acute across case", "windows-1252", "caf\xE9", "CAF\xC9", true},
        {"windows-1252: capitals found by small letters", "windows-1252", "\xC9T\xC9", "\xE9t",
         true},
        {"windows-1252: bytes 83 41 are two characters", "windows-1252", "\x83\x41", "a", true},
        {"windows-1251: Cyrillic across case", "windows-1251", "\xEF\xF0\xE8\xE2\xE5\xF2",
         "\xCF\xD0\xC8", true},
        {"UTF-8: e acute across case", "UTF-8", "caf\xC3\xA9", "CAF\xC3\x89", true},
        {"UTF-8: not inside a character", "UTF-8", "caf\xC3\xA9", "\xA9", false},
        {"Shift_JIS: a letter in a second byte is no hit", "Shift_JIS", "\x83\x41", "A", false},
        {"Shift_JIS: nor a backslash in a second byte", "Shift_JIS", "\x83\x5Cx", "\\", false},
        {"Shift_JIS: the search goes on to a later occurrence", "Shift_JIS", "\x83\x41 a", "A",
         true},
        {"Shift_JIS: full-width letters across case", "Shift_JIS", "\x82\x60\x82\x61",
         "\x82\x81\x82\x82", true},
        {"Shift_JIS: a whole double-byte character", "Shift_JIS", "x\x83\x41y", "\x83\x41", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The value comes before lang_common, so a hit on it is the first.
        const auto set =
            TLangFiles::FromBytes({{"a.php", Php("lang_x", {"'v' => '" + c.value + "',"})},
                                   {"b.php", Common(c.codePage)}});
        ASSERT_EQ(set->CodePage().Name(), c.codePage);
        ASSERT_EQ(set->FindKey("v")->Value, c.value);
        const TWordItem* word = set->FindFirstValue(c.text);
        // A row without a hit needs a text that the encoding name in b.php lacks too: Shift_JIS
        // holds neither an a nor a backslash.
        EXPECT_EQ(word ? word->Key : "none", c.hit ? "v" : "none");
    }
}

TEST(CodePageTest, ACharacterACodePageLacksGetsTheTextCommonlyWrittenForIt) {
    struct Case {
        const char* codePage;
        std::u16string character;
        std::optional<std::u16string> replacement;
    };
    const Case cases[] = {
        {"iso-8859-1", u"\u0153", u"oe"},
        {"iso-8859-1", u"\u2026", u"..."},
        {"iso-8859-1", u"\u201C", u"\""},
        {"iso-8859-1", u"\u201D", u"\""},
        {"windows-1251", u"\u0152", u"OE"},
        // Held as it is: nothing to replace.
        {"windows-1252", u"\u0153", std::nullopt},
        {"iso-8859-1", u"e", std::nullopt},
        // Nothing known that the code page holds.
        {"iso-8859-1", u"\u0436", std::nullopt},
        {"iso-8859-1", u"", std::nullopt},
    };
    for (const Case& c : cases) {
        // The unary plus turns the char16_t into an int, which the stream prints as a hex number;
        // an empty character prints 0.
        EXPECT_EQ(TCodePage(c.codePage).Replacement(c.character), c.replacement)
            << c.codePage << " U+" << std::hex << (c.character.empty() ? 0 : +c.character[0]);
    }
}

// A set is shown on one thread while another checks it: both convert with the set's code
// page at once. Each thread converts bytes of its own (characters, and bytes that are
// none, which the converter's error handling keeps between calls) in a double-byte code
// page, and must get what one thread alone gets.
TEST(CodePageTest, ThreadsConvertWithOneCodePageAtOnce) {
    const TCodePage shiftJis("Shift_JIS");
    // 81 is a lead byte: in the repeated text below it pairs with the first byte of the next copy,
    // and the last one stays without a partner.
    const std::string pieces[] = {"\x93\xfa\x96\x7b\x8c\xea", "forum \x81", "\xff\xfe plain",
                                  "\x82\xa0\x82\xa2\x82\xa4\x81"};
    // Thread t reads pieces[t], so this must not exceed the number of pieces.
    constexpr int Threads = 4;
    constexpr int Rounds = 400;
    // Each thread writes its own element only, so the counters need no lock.
    std::vector<int> wrong(Threads, 0);
    {
        // The threads join where this block ends, before the counters are compared.
        std::vector<std::jthread> threads;
        for (int t = 0; t < Threads; ++t) {
            threads.emplace_back([&, t] {
                std::string bytes;
                for (int i = 0; i < 200; ++i) {
                    bytes += pieces[t];
                }
                // The expected results come from a code page of the thread's own, so they do not
                // depend on the shared one being tested.
                const TCodePage own("Shift_JIS");
                const std::u16string text = own.Decode(bytes);
                const bool roundTrips = own.RoundTrips(bytes);
                for (int round = 0; round < Rounds; ++round) {
                    if (shiftJis.Decode(bytes) != text ||
                        shiftJis.RoundTrips(bytes) != roundTrips) {
                        ++wrong[static_cast<std::size_t>(t)];
                    }
                }
            });
        }
    }
    EXPECT_EQ(wrong, std::vector<int>(Threads, 0));
}

} // namespace
