/*
 * Runs sample texts through the tokenizer and compares the result with the expected pieces. The
 * table test writes each token as its kind and its exact text, so a mismatch shows both a wrong
 * kind and a wrong extent. The other tests cover the word texts handed out with escapes resolved,
 * and the conversion between UTF-8 and UTF-16 that the table test itself relies on for its output.
 */
#include "Tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Spelling;

namespace {

// Each token of text as "kind:text".
std::vector<std::string> Tokens(const std::u16string& text) {
    // Indexed by the numeric value of Kind, so the names must stand in the order of the
    // enumeration, and a new kind needs its name here too.
    static const char* const Kinds[] = {"word",   "placeholder", "tag",  "entity",
                                        "escape", "url",         "email"};
    std::vector<std::string> out;
    for (const TToken& token : Tokenize(text)) {
        // Start and Length count UTF-16 units, so the cut is made before the conversion to UTF-8.
        // "𝐀𝐁" is two letters but four units.
        out.push_back(std::string(Kinds[static_cast<int>(token.Kind)]) + ":" +
                      ToUtf8(text.substr(token.Start, token.Length)));
    }
    return out;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(Tokenizer, TellsWordsFromMarks) {
    const struct {
        const char* name;
        std::u16string text;
        Lines tokens;
    } cases[] = {
        {"plain words", u"Bonjour le monde", {"word:Bonjour", "word:le", "word:monde"}},
        {"punctuation and spaces are nothing", u" «Oui», non… ", {"word:Oui", "word:non"}},
        {"placeholders",
         u"%s posts, %1$d by %2$s, 100%%",
         {"placeholder:%s", "word:posts", "placeholder:%1$d", "word:by", "placeholder:%2$s",
          "placeholder:%%"}},
        {"a percent sign that starts nothing",
         u"Soldes à 50%, vite",
         {"word:Soldes", "word:à", "word:vite"}},
        {"tags with attributes",
         u"<a href=\"x.html\" title=\"Voir\">Lien</a><br />",
         {"tag:<a href=\"x.html\" title=\"Voir\">", "word:Lien", "tag:</a>", "tag:<br />"}},
        {"a less-than sign is no tag", u"a < b", {"word:a", "word:b"}},
        {"entities",
         u"Tom&amp;Jerry&#8230; &#x1F600; & co",
         {"word:Tom", "entity:&amp;", "word:Jerry", "entity:&#8230;", "entity:&#x1F600;",
          "word:co"}},
        {"escapes outside words",
         u"\\'Citation\\' \\\\ fin",
         {"escape:\\'", "word:Citation", "escape:\\'", "escape:\\\\", "word:fin"}},
        {"an escaped apostrophe inside a word",
         u"Vous n\\'avez pas",
         {"word:Vous", "word:n\\'avez", "word:pas"}},
        {"apostrophes and hyphens join parts",
         u"aujourd'hui peut-être l’accès -x y-",
         {"word:aujourd'hui", "word:peut-être", "word:l’accès", "word:x", "word:y"}},
        {"addresses",
         u"Voir https://example.org/a?b=c. ou www.example.com, ftp://h/x",
         {"word:Voir", "url:https://example.org/a?b=c", "word:ou", "url:www.example.com",
          "url:ftp://h/x"}},
        {"an address inside a word is no address", u"xhttp://y", {"word:xhttp", "word:y"}},
        {"e-mail addresses",
         u"Écrivez à admin.forum@example.org.",
         {"word:Écrivez", "word:à", "email:admin.forum@example.org"}},
        {"an at sign without a domain", u"user@localhost", {"word:user", "word:localhost"}},
        {"words with digits are codes", u"mp3 h264 2FA 10px MP", {"word:MP"}},
        {"other scripts",
         u"Привет мир مرحبا עולם",
         {"word:Привет", "word:мир", "word:مرحبا", "word:עולם"}},
        {"combining marks stay in the word", u"مَرْحَبًا e\u0301te", {"word:مَرْحَبًا", "word:e\u0301te"}},
        {"letters beyond the first plane", u"𝐀𝐁 ok", {"word:𝐀𝐁", "word:ok"}},
        {"empty", u"", {}},
    };
    for (const auto& c : cases) {
        // The name tells which row failed, and EXPECT lets the remaining rows run after a failure.
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.name;
    }
}

TEST(Tokenizer, WordTextResolvesEscapedApostrophes) {
    const std::u16string text = u"Vous n\\'avez l\\'accès";
    // The tokens keep the backslash, as the "n\'avez" row above shows; Words drops it and gives
    // "n'avez".
    EXPECT_EQ(Words(text), (std::vector<std::u16string>{u"Vous", u"n'avez", u"l'accès"}));
}

TEST(Tokenizer, Utf8BothWays) {
    // One character for each UTF-8 length from one to four bytes; the last takes a surrogate pair
    // in UTF-16.
    const std::string utf8 = "aé€𝐀";
    EXPECT_EQ(FromUtf8(utf8), u"aé€𝐀");
    EXPECT_EQ(ToUtf8(u"aé€𝐀"), utf8);
    // A broken sequence and a lone surrogate each become one replacement character.
    EXPECT_EQ(FromUtf8("a\xC3"
                       "b\xE2\x82"),
              u"a\uFFFDb\uFFFD\uFFFD");
    // 0xD800 is the first half of a surrogate pair without its second half; EF BF BD is U+FFFD in
    // UTF-8.
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}
