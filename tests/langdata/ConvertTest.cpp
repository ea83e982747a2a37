#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace MyParser;

// A text in UTF-8 and in one 8-bit or double-byte code page, and a character that the
// code page lacks.
struct CodePageCase {
    const char* codePage;
    std::string utf8;
    std::string bytes;
    std::string missing; // UTF-8
};

const std::vector<CodePageCase>& Cases() {
    static const std::vector<CodePageCase> cases = {
        {"windows-1250", "\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87", "\xAF\xF3\xB3\xE6", "\xD0\x96"},
        {"windows-1251", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
         "\xCF\xF0\xE8\xE2\xE5\xF2", "\xC5\x81"},
        {"windows-1252", "Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xE9 \x80", "\xD0\x96"},
        {"windows-1256", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", "\xE3\xD1\xCD\xC8\xC7",
         "\xD0\x96"},
        {"iso-8859-2", "\xC5\x81\xC3\xB3\x64\xC5\xBA", "\xA3\xF3\x64\xBC", "\xE2\x82\xAC"},
        {"iso-8859-8-i", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xF9\xEC\xE5\xED", "\xD0\x96"},
        // "ソフト": the second byte of "ソ" is a backslash in ASCII.
        {"Shift_JIS", "\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88", "\x83\x5C\x83\x74\x83\x67",
         "\xD9\x85"},
    };
    return cases;
}

// A language file with text in a comment, in a value, in a list and after a value. The
// breaks are CR LF, as every line is saved.
std::string File(const std::string& bom, const std::string& encoding, const std::string& text) {
    return bom + "<?php\r\n// About " + text +
           "\r\n$lang_common = array(\r\n'lang_encoding' => '" + encoding + "',\r\n'word' => '" +
           text + " \\'x\\'', // " + text + "\r\n'list' => array('" + text + "', 'b'),\r\n);\r\n";
}

std::string Saved(const TLangFiles& set) {
    std::string bytes;
    for (const TLangFile* file : set) {
        bytes += file->FileName + ":" + file->SavedBytes();
    }
    return bytes;
}

TEST(ConvertTest, EachCodePageToAndFromUtf8KeepsTheTextAndTheLayout) {
    const std::string bom = "\xEF\xBB\xBF";
    for (const CodePageCase& c : Cases()) {
        SCOPED_TRACE(c.codePage);
        const auto utf8 = TLangFiles::FromBytes({{"common.php", File(bom, "UTF-8", c.utf8)}});
        const std::string before = Saved(*utf8);

        const auto there = ConvertLangFiles(*utf8, c.codePage);
        EXPECT_EQ(Saved(*there), "common.php:" + File("", c.codePage, c.bytes));
        EXPECT_EQ(there->CodePage().Name(), c.codePage);
        EXPECT_TRUE(there->Modified);
        EXPECT_TRUE((*there)[0]->Modified);
        // The screen shows the same text before and after.
        const TWordItem* word = FindWord(there->FindVariable("lang_common"), "word");
        ASSERT_NE(word, nullptr);
        EXPECT_EQ(
            there->CodePage().Decode(word->Value),
            utf8->CodePage().Decode(FindWord(utf8->FindVariable("lang_common"), "word")->Value));
        // Nothing of the set converted from changed.
        EXPECT_EQ(Saved(*utf8), before);
        EXPECT_FALSE(utf8->Modified);

        // Back again: the same file, with the name given and no byte-order mark.
        const auto back = ConvertLangFiles(*there, "utf8");
        EXPECT_EQ(Saved(*back), "common.php:" + File("", "utf8", c.utf8));
        // Into UTF-8 a byte-order mark is kept as it is.
        EXPECT_EQ(Saved(*ConvertLangFiles(*utf8, "UTF-8")),
                  "common.php:" + File(bom, "UTF-8", c.utf8));
    }
}

TEST(ConvertTest, EachLineKeepsItsOwnBreak) {
    // LF, CR LF, a lone CR, and a last line without a break.
    const auto set =
        TLangFiles::FromBytes({{"a.php", "<?php\n$lang_x = array(\r\n'k' => '\xCF\xF0',\r'l' => "
                                         "'\xEC\xE8\xF0',\n);"}});
    set->SetCodePage("windows-1251");
    EXPECT_EQ((*ConvertLangFiles(*set, "UTF-8"))[0]->SavedBytes(),
              "<?php\n$lang_x = array(\r\n'k' => '\xD0\x9F\xD1\x80',\r'l' => "
              "'\xD0\xBC\xD0\xB8\xD1\x80',\n);");
}

TEST(ConvertTest, ACharacterTheTargetLacksConvertsNothingAndIsNamedWithItsPlace) {
    for (const CodePageCase& c : Cases()) {
        SCOPED_TRACE(c.codePage);
        const struct {
            const char* name;
            std::string file;
            std::int32_t line;
            std::string word;
        } places[] = {
            {"in a value",
             "<?php\n$lang_x = array(\n'k' => '" + c.utf8 + c.missing + "', // ok\n);\n", 3,
             "lang_x=>k"},
            {"in a comment", "<?php\n// " + c.missing + "\n", 2, "outside any value"},
            {"after a value", File("", "UTF-8", c.utf8) + "// " + c.missing + "\n", 8,
             "outside any value"},
        };
        for (const auto& place : places) {
            SCOPED_TRACE(place.name);
            const auto set =
                TLangFiles::FromBytes({{"a.php", File("", "UTF-8", "ok")}, {"b.php", place.file}});
            set->SetCodePage("UTF-8");
            try {
                ConvertLangFiles(*set, c.codePage);
                FAIL() << "converted";
            } catch (const EConversionError& e) {
                ASSERT_FALSE(e.problems().empty());
                const TConversionProblem& first = e.problems().front();
                EXPECT_EQ(first.FileName, "b.php");
                EXPECT_EQ(first.Line, place.line);
                EXPECT_EQ(first.Word, place.word);
                const std::string message = e.what();
                for (const std::string& part :
                     {std::string("\"b.php\" line ") + std::to_string(place.line), place.word,
                      "\"" + c.missing + "\"", std::string(c.codePage)}) {
                    EXPECT_NE(message.find(part), std::string::npos) << message;
                }
            }
            EXPECT_EQ(set->CodePage().Name(), "UTF-8");
            EXPECT_FALSE(set->Modified);
        }
    }
}

TEST(ConvertTest, AValueTheDoubleByteTargetWouldBreakRefusesTheWholeSet) {
    // "ソ" before the closing apostrophe would end in a backslash that escapes it.
    const auto endsInSo = TLangFiles::FromBytes(
        {{"a.php", File("", "UTF-8", "ok")},
         {"b.php", "<?php\n$lang_x = array(\n'k' => 'a\xE3\x82\xBD',\n);\n"}});
    try {
        ConvertLangFiles(*endsInSo, "Shift_JIS");
        FAIL() << "converted";
    } catch (const EConversionError& e) {
        ASSERT_EQ(e.problems().size(), 1u);
        EXPECT_EQ(e.problems()[0].FileName, "b.php");
        EXPECT_EQ(e.problems()[0].Line, 3);
        EXPECT_EQ(e.problems()[0].Word, "lang_x=>k");
        EXPECT_NE(e.problems()[0].Reason.find("backslash"), std::string::npos)
            << e.problems()[0].Reason;
    }

    // The other way: Shift_JIS bytes whose backslash swallows the apostrophe read as no
    // value, and in UTF-8 the line would hold one.
    const auto sjis = TLangFiles::FromBytes(
        {{"c.php", "<?php\n$lang_x = array(\n'k' => '\x83\x5C',\n'l' => 'v',\n);\n"}});
    sjis->SetCodePage("Shift_JIS");
    EXPECT_THROW(ConvertLangFiles(*sjis, "UTF-8"), EConversionError);

    // Bytes that are no text of the set's code page would be lost.
    const auto broken =
        TLangFiles::FromBytes({{"d.php", "<?php\n$lang_x = array(\n'k' => 'caf\xE9',\n);\n"}});
    broken->SetCodePage("UTF-8");
    try {
        ConvertLangFiles(*broken, "windows-1252");
        FAIL() << "converted";
    } catch (const EConversionError& e) {
        EXPECT_NE(std::string(e.what()).find("no valid UTF-8"), std::string::npos) << e.what();
    }
}

TEST(ConvertTest, ValuesChangedBeforeAreConvertedAndStayMarked) {
    const auto set =
        TLangFiles::FromBytes({{"a.php", File("", "windows-1251", "\xCF\xF0")},
                               {"b.php", "<?php\n$lang_b = array(\n'k' => 'plain',\n);\n"}});
    FindWord(set->FindVariable("lang_common"), "word")->SetValue("\xEC\xE8\xF0");
    const auto converted = ConvertLangFiles(*set, "UTF-8");
    const TWordItem* word = FindWord(converted->FindVariable("lang_common"), "word");
    EXPECT_EQ(word->Value, "\xD0\xBC\xD0\xB8\xD1\x80");
    EXPECT_TRUE(word->Modified);
    EXPECT_FALSE(FindWord(converted->FindVariable("lang_common"), "list")->Modified);
    // A file that holds ASCII alone is as it was.
    EXPECT_FALSE((*converted)[1]->Modified);
    EXPECT_EQ((*converted)[1]->SavedBytes(), (*set)[1]->SavedBytes());

    // A changed value that could not be saved cannot be converted either.
    FindWord(set->FindVariable("lang_b"), "k")->SetValue("it's");
    try {
        ConvertLangFiles(*set, "UTF-8");
        FAIL() << "converted";
    } catch (const EConversionError& e) {
        EXPECT_EQ(e.problems()[0].Word, "lang_b=>k");
    }
}

TEST(ConvertTest, UnknownOrUnfitTargetsAreRefused) {
    const auto set = TLangFiles::FromBytes({{"a.php", File("", "UTF-8", "x")}});
    for (const char* target : {"klingon-1", "", "UTF-16", "ibm-037"}) {
        SCOPED_TRACE(target);
        try {
            ConvertLangFiles(*set, target);
            FAIL() << "converted";
        } catch (const ELangDataError& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + std::string(target) + "\""),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(ConvertTest, OneValueMovesBetweenCodePagesOrNotAtAll) {
    const TCodePage utf8("UTF-8");
    const TCodePage cp1251("windows-1251");
    const TCodePage sjis("Shift_JIS");
    EXPECT_EQ(ConvertValue("\xCF\xF0", cp1251, utf8), "\xD0\x9F\xD1\x80");
    EXPECT_EQ(ConvertValue("\xD0\x9F", utf8, cp1251), "\xCF");
    EXPECT_EQ(ConvertValue("", utf8, cp1251), "");
    EXPECT_EQ(ConvertValue("\xC5\x81", utf8, cp1251), std::nullopt);   // Ł
    EXPECT_EQ(ConvertValue("caf\xE9", utf8, cp1251), std::nullopt);    // no UTF-8
    EXPECT_EQ(ConvertValue("\xE3\x82\xBD", utf8, sjis), std::nullopt); // ends in 0x5C
    EXPECT_EQ(ConvertValue("\xE3\x82\xBD!", utf8, sjis), "\x83\x5C!");
}

TEST(ConvertTest, TheOfferedCodePagesAreKnownAndHoldLanguageFiles) {
    EXPECT_EQ(ForumCodePages[0], "UTF-8");
    for (std::string_view name : ForumCodePages) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(TCodePage::IsKnown(name));
        EXPECT_TRUE(TCodePage(std::string(name)).KeepsAscii());
    }
    EXPECT_TRUE(TCodePage("cp1251").SameAs(TCodePage("windows-1251")));
    EXPECT_FALSE(TCodePage("windows-1251").SameAs(TCodePage("windows-1252")));
}

} // namespace

// One large file is converted in runs of lines on several threads: the same bytes as the
// whole text converted at once, the words in their places, a word changed before still
// marked, and what stands in the way told in the order of the lines.
TEST(ConvertTest, ALargeFileConvertsAsOneTextAndTellsItsProblemsInOrder) {
    const int entries = 40000;
    auto file = [&](const std::string& text, const std::string& missing) {
        std::string lines;
        for (int i = 0; i < entries; ++i) {
            lines += "'k" + std::to_string(i) + "' => '" + text + std::to_string(i) +
                     (i % 15000 == 7 ? missing : "") + "', // " + text + "\r\n";
            if (i % 1000 == 0) {
                lines += "'list" + std::to_string(i) + "' => array('" + text + "', 'b'),\n";
            }
        }
        return verbilo::test::PhpLines("lang_big", lines);
    };
    // "Привет" in windows-1251, to UTF-8.
    const std::string cyrillic = "\xCF\xF0\xE8\xE2\xE5\xF2";
    const auto set = TLangFiles::FromBytes({{"big.php", file(cyrillic, "")}});
    set->SetCodePage("windows-1251");
    FindWord(set->FindVariable("lang_big"), "k20000")->SetValue("\xEC\xE8\xF0");
    const std::string expected =
        TCodePage("UTF-8").Encode(TCodePage("windows-1251").Decode((*set)[0]->SavedBytes()));
    const auto converted = ConvertLangFiles(*set, "UTF-8");
    EXPECT_EQ((*converted)[0]->SavedBytes(), expected);
    const TVariableItem* big = converted->FindVariable("lang_big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetValue("k39999"), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"
                                       "39999");
    EXPECT_EQ(big->GetValue("k20000"), "\xD0\xBC\xD0\xB8\xD1\x80");
    EXPECT_TRUE(big->FindWord("k20000")->Modified);
    EXPECT_FALSE(big->FindWord("k19999")->Modified);

    // "Łódź" has no place in windows-1251: three of them, far apart.
    const auto utf8 = TLangFiles::FromBytes(
        {{"big.php", file("\xD0\x9F\xD1\x80\xD0\xB8", "\xC5\x81\xC3\xB3\x64\xC5\xBA")}});
    utf8->SetCodePage("UTF-8");
    try {
        ConvertLangFiles(*utf8, "windows-1251");
        FAIL() << "converted";
    } catch (const EConversionError& e) {
        std::vector<std::string> places;
        for (const TConversionProblem& problem : e.problems()) {
            places.push_back(std::to_string(problem.Line) + " " + problem.Word);
        }
        // Each entry's line, the lists' lines before it counted.
        EXPECT_EQ(places, (std::vector<std::string>{"11 lang_big=>k7", "15026 lang_big=>k15007",
                                                    "30041 lang_big=>k30007"}));
    }
}
