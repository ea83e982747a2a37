#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace MyParser;
using verbilo::test::Php;

TEST(ReplaceTest, ReplacesEveryHitOfAValueAsTheOptionsSay) {
    struct Case {
        const char* name;
        std::u16string text, find, replacement;
        TReplaceOptions options;
        std::optional<std::u16string> replaced;
    };
    const TReplaceOptions matchCase{true, false};
    const TReplaceOptions wholeWords{false, true};
    const Case cases[] = {
        {"letter case ignored",
         u"Reply, REPLY, reply",
         u"reply",
         u"Answer",
         {},
         u"Answer, Answer, Answer"},
        {"letter case matched", u"Reply, REPLY, reply", u"reply", u"answer", matchCase,
         u"Reply, REPLY, answer"},
        {"whole words", u"post posted repost post_it 1post (post).", u"post", u"topic", wholeWords,
         u"topic posted repost post_it 1post (topic)."},
        {"whole words of letters beyond ASCII", u"\u00E9t\u00E9 \u00E9t\u00E9s", u"\u00E9t\u00E9",
         u"summer", wholeWords, u"summer \u00E9t\u00E9s"},
        {"no hit", u"Reply", u"post", u"topic", {}, std::nullopt},
        {"hits do not overlap", u"aaaa", u"aa", u"b", {}, u"bb"},
        {"a capital longer than its letter is not split",
         u"Fu\u00DF",
         u"s",
         u"x",
         {},
         std::nullopt},
        {"an apostrophe of the replacement escaped as typing escapes it",
         u"do not",
         u"do not",
         u"don't",
         {},
         u"don\\'t"},
        {"an apostrophe already escaped stays so",
         u"do not",
         u"do not",
         u"don\\'t",
         {},
         u"don\\'t"},
        {"an apostrophe after an escaped backslash escaped",
         u"a\\\\x",
         u"x",
         u"'",
         {},
         u"a\\\\\\'"},
        {"an apostrophe to find found as the value holds it",
         u"l\\'eau",
         u"l'eau",
         u"la mer",
         {},
         u"la mer"},
    };
    const TCodePage utf8("UTF-8");
    for (const Case& c : cases) {
        const TTextReplacer replacer(utf8, c.find, c.replacement, c.options);
        EXPECT_EQ(replacer.Replaced(c.text), c.replaced) << c.name;
    }
}

TEST(ReplaceTest, AReplacementTheCodePageCannotHoldIsRefusedUpFront) {
    const TCodePage cp1252("windows-1252");
    try {
        TTextReplacer(cp1252, u"yes", u"\u0434\u0430");
        FAIL() << "no error";
    } catch (const EEncodingError& e) {
        EXPECT_EQ(e.character(), "\xD0\xB4");
    }
    EXPECT_THROW(TTextReplacer(cp1252, u"", u"x"), ELangDataError);
}

TEST(ReplaceTest, ThePlanListsEveryChangeLeavesTheSettingsAndIsAppliedAsPlanned) {
    auto set = TLangFiles::FromBytes({
        {"common.php", Php("lang_common", {"'lang_encoding' => 'UTF-8',",
                                           "'lang_identifier' => 'utf',", "'yes' => 'Utf',"})},
        {"index.php",
         Php("lang_index", {"'a' => 'no utf here',", "'b' => 'nothing',",
                            R"('ro' => "l'utf", 'x' => 'y',)", R"('end' => 'x utf',)"})},
    });
    const TTextReplacer replacer(set->CodePage(), u"utf", u"UTF-8");
    const TReplacePlan plan = PlanReplaceAll(*set, replacer);

    ASSERT_EQ(plan.Changes.size(), 3u);
    const auto shown = [](const TReplacement& r) {
        return r.Word->Variable->LangFile->FileName + " " + r.Word->Key.str() + ": " + r.Before +
               " -> " + r.After;
    };
    EXPECT_EQ(shown(plan.Changes[0]), "common.php yes: Utf -> UTF-8");
    EXPECT_EQ(shown(plan.Changes[1]), "index.php a: no utf here -> no UTF-8 here");
    EXPECT_EQ(shown(plan.Changes[2]), "index.php end: x utf -> x UTF-8");
    ASSERT_EQ(plan.Refused.size(), 1u);
    EXPECT_EQ(plan.Refused[0].Key, "ro");
    EXPECT_FALSE(set->Modified) << "planning changes nothing";

    // A word edited since the plan keeps its new text.
    set->FindKey("end")->SetValue("edited");
    EXPECT_EQ(ApplyReplacePlan(plan), 2u);
    EXPECT_EQ(set->Setting(EncodingKey), "UTF-8");
    EXPECT_EQ(set->Setting(IdentifierKey), "utf");
    EXPECT_EQ(set->FindKey("yes")->Value, "UTF-8");
    EXPECT_TRUE(set->FindKey("a")->Modified);
    EXPECT_EQ(set->FindKey("end")->Value, "edited");
    EXPECT_FALSE(set->FindKey("b")->Modified);
}

TEST(ReplaceTest, AMailTemplateTakesTheTextAsTypedAndKeepsItsLineBreaks) {
    auto set = TLangFiles::FromBytes(
        {{"common.php", Php("lang_common", {R"('here' => 'It\'s here',)"})}});
    auto hi = std::make_unique<TLangFile>();
    hi->LoadWholeText("mail_templates/hi.tpl", std::string(TemplateVariable),
                      "Subject: It's <username>\r\n\r\nIt's here.\r\n");
    set->AddFile(std::move(hi));
    const TReplacePlan plan =
        PlanReplaceAll(*set, TTextReplacer(set->CodePage(), u"it's", u"that's"));
    EXPECT_TRUE(plan.Refused.empty());
    ASSERT_EQ(plan.Changes.size(), 2u);
    EXPECT_EQ(plan.Changes[0].After, "that\\'s here");
    EXPECT_EQ(plan.Changes[1].After, "Subject: that's <username>\r\n\r\nthat's here.\r\n");
}

TEST(ReplaceTest, ValuesAreComparedAsCharactersOfTheSetsCodePageAndMustStaySavable) {
    // In Shift_JIS the second byte of U+30A2 is "A": no hit starts inside a character.
    auto sjis = TLangFiles::FromBytes({{"a.php", Php("lang_a", {"'k' => '\x83\x41 A',"})}});
    sjis->SetCodePage("Shift_JIS");
    const TReplacePlan kana =
        PlanReplaceAll(*sjis, TTextReplacer(sjis->CodePage(), u"A", u"B", {true, false}));
    ASSERT_EQ(kana.Changes.size(), 1u);
    EXPECT_EQ(kana.Changes[0].After, "\x83\x41 B");

    // A backslash put last would escape the closing apostrophe; bytes that are no text of
    // the code page would be rewritten.
    auto set = TLangFiles::FromBytes(
        {{"a.php", Php("lang_a", {"'end' => 'path x',", "'broken' => 'x \xFF',"})}});
    set->SetCodePage("UTF-8");
    const TReplacePlan plan = PlanReplaceAll(*set, TTextReplacer(set->CodePage(), u"x", u"\\"));
    EXPECT_TRUE(plan.Changes.empty());
    ASSERT_EQ(plan.Refused.size(), 2u);
    EXPECT_EQ(plan.Refused[0].Key, "end");
    EXPECT_EQ(plan.Refused[1].Key, "broken");
    EXPECT_NE(plan.Refused[1].Reason.find("UTF-8"), std::string::npos) << plan.Refused[1].Reason;
}

} // namespace
