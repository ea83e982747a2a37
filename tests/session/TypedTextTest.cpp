/*
 * Runs a table of typed texts through MendTypedText and checks both the text it keeps and the
 * characters it refuses, with failures reported by row name while later rows still run.
 */
#include "TypedText.h"

#include <gtest/gtest.h>

namespace {

struct TCase {
    const char* name;
    std::u16string text;
    // Length of the backslash run already standing before the text. An odd run escapes a leading
    // apostrophe: after 1 it stays as typed, after 2 it gains its own backslash.
    int backslashesBefore;
    const char* codePage;
    bool escape;
    std::u16string mended;
    // A character refused twice in one text is listed once, and one made of two UTF-16 units stays
    // a single entry.
    std::vector<std::u16string> refused;
};

TEST(TypedText, KeepsOutWhatTheCodePageLacksAndEscapesApostrophes) {
    const TCase cases[] = {
        {"an apostrophe", u"l'an", 0, "windows-1252", true, u"l\\'an", {}},
        {"one escaped already", u"l\\'an", 0, "windows-1252", true, u"l\\'an", {}},
        {"after an odd run typed before", u"'", 1, "windows-1252", true, u"'", {}},
        {"after an even run typed before", u"'", 2, "windows-1252", true, u"\\'", {}},
        {"not escaped when not asked", u"l'an", 0, "windows-1252", false, u"l'an", {}},
        {"a letter of another script",
         u"a\u0416b\u0416",
         0,
         "windows-1252",
         true,
         u"ab",
         {u"\u0416"}},
        {"a character beyond 16 bits, whole",
         u"x\U0001F600y",
         0,
         "windows-1251",
         true,
         u"xy",
         {u"\U0001F600"}},
        {"what UTF-8 holds", u"\u0416\U0001F600", 0, "UTF-8", true, u"\u0416\U0001F600", {}},
        {"refused, then the apostrophe after it",
         u"\\\u0416'",
         0,
         "windows-1252",
         true,
         u"\\'",
         {u"\u0416"}},
    };
    for (const TCase& c : cases) {
        const Session::TMendedText mended = Session::MendTypedText(
            c.text, c.backslashesBefore, MyParser::TCodePage(c.codePage), c.escape);
        EXPECT_EQ(mended.Text, c.mended) << c.name;
        EXPECT_EQ(mended.Refused, c.refused) << c.name;
    }
}

} // namespace
