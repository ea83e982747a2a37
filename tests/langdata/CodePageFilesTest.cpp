// Code pages as each platform's converter has them: the same bytes must give the same
// text, capitals and bytes back on every platform.

#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace MyParser;
using verbilo::test::ReadBytes;
using verbilo::test::TempDir;

// The entries go in byte for byte, so they must already be in the named code page and bring their
// own commas and line ends.
std::string Common(const std::string& encoding, const std::string& entries) {
    return "<?php\n$lang_common = array(\n'lang_encoding' => '" + encoding + "',\n" + entries +
           ");\n";
}

TEST(CodePageFiles, NamesAreComparedLoosely) {
    // Neither case nor separators matter: "Windows1256" has no hyphen and "windows_1251" an
    // underscore in its place.
    for (const char* name : {"windows-1252", "WINDOWS-1252", "windows_1251", "Windows1256",
                             "UTF-8", "utf8", "ISO-8859-1", "iso_8859-15", "Shift_JIS",
                             "shift-jis", "KOI8-R", "GBK", "Big5", "EUC-KR"}) {
        EXPECT_TRUE(TCodePage::IsKnown(name)) << name;
    }
    // An empty name and a "windows-" without its number count as unknown; no default steps in for
    // them.
    for (const char* name : {"", "klingon-1", "windows-"}) {
        EXPECT_FALSE(TCodePage::IsKnown(name)) << name;
    }
}

TEST(CodePageFiles, Windows1252AccentedLettersAcrossCase) {
    const TCodePage cp("windows-1252");
    // Every small letter of the upper half with its capital, as one byte each.
    std::vector<std::pair<char, char>> pairs = {
        {'\x9A', '\x8A'}, {'\x9C', '\x8C'}, {'\x9E', '\x8E'}, {'\xFF', '\x9F'}};
    // In this range the capital stands 0x20 lower: 0xE9 gives 0xC9. 0xF7 is skipped because it is
    // the division sign, with the multiplication sign at 0xD7. 0xFF is listed above since 0xFF -
    // 0x20 is 0xDF, the sharp s.
    for (int small = 0xE0; small <= 0xFE; ++small) {
        if (small != 0xF7) {
            pairs.emplace_back(static_cast<char>(small), static_cast<char>(small - 0x20));
        }
    }
    for (const auto& [small, capital] : pairs) {
        const std::string bytes(1, small);
        const std::string upper(1, capital);
        // Cast through unsigned char, as a signed char would show 0xE9 as -23.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(small)));
        EXPECT_EQ(TCodePage::Upper(cp.Decode(bytes)), cp.Decode(upper));
        EXPECT_EQ(TCodePage::Upper(cp.Decode(upper)), cp.Decode(upper));
        EXPECT_EQ(cp.Encode(TCodePage::Upper(cp.Decode(bytes))), upper);
    }
    EXPECT_EQ(cp.Decode("caf\xE9 \x80"), u"caf\u00E9 \u20AC");
}

TEST(CodePageFiles, Windows1251FileReadSearchedEditedAndWritten) {
    TempDir dir;
    // "Привет" and "мир" in windows-1251.
    dir.Write("in/common.php",
              Common("windows-1251",
                     "'hello' => '\xCF\xF0\xE8\xE2\xE5\xF2',\n'world' => '\xEC\xE8\xF0',\n"));
    TLangFiles set;
    set.LoadFromFolder(dir / "in");
    // The code page comes from the file's own lang_encoding. Values are held as bytes in it, so
    // the search text and the new value below are encoded with it first.
    const TCodePage& cp = set.CodePage();
    ASSERT_EQ(cp.Name(), "windows-1251");
    TWordItem* hello = set.FindKey("hello");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(cp.Decode(hello->Value), u"\u041F\u0440\u0438\u0432\u0435\u0442");
    EXPECT_TRUE(cp.RoundTrips(hello->Value));

    // "МИР" in capitals finds "мир".
    const TWordItem* hit = set.FindFirstValue(cp.Encode(u"\u041C\u0418\u0420"));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Key, "world");

    // Typed "Мир!" goes back as windows-1251 bytes.
    hello->SetValue(cp.Encode(u"\u041C\u0438\u0440!"));
    set.SaveToFolder(dir.MakeDir("out"), false);
    // The whole file is compared, so 'world', which was not edited, must keep its bytes too.
    EXPECT_EQ(ReadBytes(dir / "out/common.php"),
              "<?php\n$lang_common = array(\n'lang_encoding' => 'windows-1251',\n"
              "'hello' => '\xCC\xE8\xF0!',\n'world' => '\xEC\xE8\xF0',\n);\n");
}

TEST(CodePageFiles, Windows1256TextAndTheCharactersItCannotHold) {
    const TCodePage cp("windows-1256");
    // "مرحبا" (hello) in windows-1256.
    const std::string hello = "\xE3\xD1\xCD\xC8\xC7";
    EXPECT_EQ(cp.Decode(hello), u"\u0645\u0631\u062D\u0628\u0627");
    EXPECT_EQ(cp.Encode(u"\u0645\u0631\u062D\u0628\u0627"), hello);
    // 0x80 is the euro sign here, so more than Arabic letters must survive.
    EXPECT_TRUE(cp.RoundTrips(hello + " \x80"));
    // Cyrillic has no place in it: the first such character is named.
    try {
        // The Arabic letter and the space can be encoded. U+0416 is the first that cannot, so the
        // error names it, in UTF-8 as D0 96, and not U+0417 after it.
        cp.Encode(u"\u0645 \u0416\u0417");
        FAIL() << "no error";
    } catch (const EEncodingError& e) {
        EXPECT_EQ(e.character(), "\xD0\x96");
        EXPECT_EQ(e.codePage(), "windows-1256");
    }
}

TEST(CodePageFiles, DoubleByteAndUtf8Text) {
    const TCodePage sjis("Shift_JIS");
    // The second byte, 0x5C, is a backslash in ASCII, so decoding must go by pairs. The literal is
    // split because "\x5Ca" would be read as one hex escape.
    EXPECT_EQ(sjis.Decode("\x83\x5C"
                          "a"),
              u"\u30BDa");
    EXPECT_EQ(sjis.Encode(u"\u30BDa"), "\x83\x5C"
                                       "a");
    const TCodePage utf8("UTF-8");
    EXPECT_EQ(utf8.Decode("caf\xC3\xA9"), u"caf\u00E9");
    // A character beyond 16 bits: its two UTF-16 units must become one four-byte sequence.
    EXPECT_EQ(utf8.Encode(u"\U0001F600"), "\xF0\x9F\x98\x80");
    // In UTF-8, 0xE9 opens a three-byte sequence, and here nothing follows it.
    EXPECT_FALSE(utf8.RoundTrips("caf\xE9"));
    EXPECT_THROW(sjis.Encode(u"\u0645"), EEncodingError);
}

} // namespace
