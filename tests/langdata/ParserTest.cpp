/*
 * Pins down which words a PHP language file yields and where they stand, then how those words are
 * looked up, changed and refused. The tests load small texts into a TLangFile, mainly through
 * LoadFromBytes, which splits the lines and parses them, and then walk file.Variables and the
 * words inside. Helpers flatten that tree so a whole parse compares in one assertion. Later tests
 * follow a change upwards from word to variable, file and set, and check that words on a line the
 * scan misreads can be neither set nor saved.
 */
#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace MyParser;
using namespace std::string_literals;

namespace {

// The line counts from 0, but valueStart counts from 1 and points at the value's first character,
// just past its opening apostrophe. The length is that of the raw text, so an escaping backslash
// counts too.
struct ExpectedWord {
    std::string key;
    std::string value;
    int lineIndex;
    int valueStart;
    int valueLength;
};

// Words come out in file order with the variable boundaries dropped, so a test that cares which
// array holds a word must look at file.Variables itself.
std::vector<ExpectedWord> WordsOf(const TLangFile& file) {
    std::vector<ExpectedWord> words;
    for (const TVariableItem* variable : file.Variables) {
        for (const TWordItem* w : *variable) {
            words.push_back({w->Key, w->Value, w->LineIndex, w->ValueStart, w->ValueLength});
        }
    }
    return words;
}

// Positions are compared along with the text, so two parses are equal only if each value also
// stands at the same line and column.
bool operator==(const ExpectedWord& a, const ExpectedWord& b) {
    return a.key == b.key && a.value == b.value && a.lineIndex == b.lineIndex &&
           a.valueStart == b.valueStart && a.valueLength == b.valueLength;
}

// googletest finds this by argument-dependent lookup, which is why it sits in the type's own
// namespace. Without it a failed comparison would dump the struct as raw bytes.
void PrintTo(const ExpectedWord& w, std::ostream* os) {
    *os << "{" << w.key << " => " << w.value << " @" << w.lineIndex << ":" << w.valueStart << "+"
        << w.valueLength << "}";
}

// Parses lines that stand inside one array.
std::vector<std::pair<std::string, std::string>> EntriesOf(const std::string& body) {
    TLangFile file;
    // The array is opened here but not closed, so a body that tests the closing line brings its
    // own ");". The extra first line moves the body down by one, which does no harm because
    // positions are dropped below.
    file.LoadFromBytes("t.php", "$lang_t = array(\n" + body);
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& w : WordsOf(file)) {
        entries.emplace_back(w.key, w.value);
    }
    return entries;
}

} // namespace

TEST(SplitLines, LineBreaks) {
    using Lines = std::vector<std::string>;
    // CR LF is one break, while a lone CR or a lone LF is one each, so LF CR makes two and leaves
    // an empty line between. A break at the very end starts no further line. The s suffix keeps
    // the NUL byte, which would otherwise end the literal.
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"x\0y\n"s, {"x\0y"s}},
    };
    for (const auto& [bytes, lines] : cases) {
        // PrintToString shows the breaks as escapes; printed raw, a CR or LF would garble the
        // failure message.
        EXPECT_EQ(SplitLines(bytes), lines) << "bytes: " << ::testing::PrintToString(bytes);
    }
}

TEST(Parser, WorkedExample) {
    TLangFile file;
    file.LoadFromBytes("demo.php", "<?php\r\n"
                                   "$lang_demo = array(\r\n"
                                   "'yes' => 'Yes',\r\n"
                                   "  'quote' => 'It\\'s here', // a comment with 'quotes'\r\n"
                                   "'list' => array('one', 'two'),\r\n"
                                   "'flag' => false,\r\n"
                                   "'empty' => '',\r\n"
                                   ");\r\n");
    ASSERT_EQ(file.Variables.Count(), 1);
    const TVariableItem* demo = file.Variables[0];
    EXPECT_EQ(demo->Name, "lang_demo");
    EXPECT_EQ(demo->LangFile, &file);
    EXPECT_EQ(file.ParseState, 0);
    // In 'yes' => 'Yes', the second opening apostrophe is the 10th character, so the value starts
    // at 11. The empty value has length 0 and starts at 13, where its closing apostrophe stands.
    // The nested list gives two words under one key, and the unquoted false gives none.
    const std::vector<ExpectedWord> expected = {
        {"yes", "Yes", 2, 11, 3},  {"quote", "It\\'s here", 3, 15, 10},
        {"list", "one", 4, 18, 3}, {"list", "two", 4, 25, 3},
        {"empty", "", 6, 13, 0},
    };
    EXPECT_EQ(WordsOf(file), expected);
    for (const TWordItem* w : *demo) {
        EXPECT_EQ(w->Variable, demo);
        EXPECT_FALSE(w->Modified);
    }
}

TEST(Parser, EntryLines) {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* name;
        std::string body;
        Entries entries;
    } cases[] = {
        {"unquoted value", "'flag' => false,\n", {}},
        {"double-quoted value", "'k' => \"text\",\n", {}},
        {"three strings", "'a' => 'b', 'c' => 'd',\n", {{"a", "b"}, {"a", "c"}, {"a", "d"}}},
        {"escaped apostrophe", "'k' => 'It\\'s',\n", {{"k", "It\\'s"}}},
        {"escaped backslash", "'k' => 'C:\\\\',\n", {{"k", "C:\\\\"}}},
        {"comment after pair", "'k' => 'v', // see 'x'\n", {{"k", "v"}}},
        {"hash comment is text", "'k' => 'v', # it's\n", {{"k", "v"}}},
        {"apostrophe in double quotes", "'k' => \"it's\", 'x',\n", {{"k", "s\", "}}},
        {"end inside string", "'a' => ');', 'b',\n", {{"a", ");"}, {"a", "b"}}},
        {"spaced end does not close", "'a' => 'x') ;\n'b' => 'y',\n", {{"a", "x"}, {"b", "y"}}},
        {"entry then end", "'last' => 'x');\n'after' => 'y',\n", {{"last", "x"}}},
        {"string past line end", "'k' => 'open\nclose' => 'v',\n'n' => 'm',\n", {{"n", "m"}}},
        {"trailing backslash in string", "'k' => 'abc\\\n'n' => 'm',\n", {{"n", "m"}}},
        {"backslash outside string", "\\'k' => 'v',\n", {{"k", "v"}}},
        {"NUL bytes kept", "'k\0' => 'a\0b',\n"s, {{"k\0"s, "a\0b"s}}},
        {"slash in string", "'url' => 'http://x',\n", {{"url", "http://x"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntriesOf(c.body), c.entries) << c.name;
    }
}

TEST(Parser, ArrayLines) {
    // An array line, once trimmed, starts with $ and ends in exactly array( in lower case. The
    // name is what lies between $ and the first space: "$lang_x= array(" gives "lang_x=", and
    // "$lang_x=array(", which has no space, gives an empty name but still opens an array.
    const struct {
        std::string line;
        bool isArray;
        std::string name;
    } cases[] = {
        {"$lang_common = array(", true, "lang_common"},
        {"  \t$lang_a = array(  \t", true, "lang_a"},
        {"$lang_x=array(", true, ""},
        {"$lang_x= array(", true, "lang_x="},
        {"$ = array(", true, ""},
        {"$lang_a = Array(", false, ""},
        {"$lang_a = array( // c", false, ""},
        {"lang_a = array(", false, ""},
        {"array(", false, ""},
        {"$lang_a = array('x',", false, ""},
    };
    for (const auto& c : cases) {
        TLangFile file;
        file.LoadFromBytes("t.php", c.line + "\n'k' => 'v',\n);\n");
        // This must be an ASSERT, since Variables[0] is read next and would not exist after a
        // wrong count.
        ASSERT_EQ(file.Variables.Count(), c.isArray ? 1 : 0) << c.line;
        if (c.isArray) {
            EXPECT_EQ(file.Variables[0]->Name, c.name) << c.line;
            EXPECT_EQ(file.Variables[0]->Count(), 1) << c.line;
        }
    }
}

TEST(Parser, ArraysAcrossTheFile) {
    TLangFile file;
    // The lone apostrophe in the first line's comment and the quoted text between the arrays lie
    // outside any array, so they must neither open a string nor give a word.
    file.LoadFromBytes("t.php", "<?php // it's 'code'\n"
                                "$a = array(\n"
                                "'k1' => 'v1',\n"
                                ");\n"
                                "echo 'between';\n"
                                "$b = array(\n"
                                "'k2' => 'v2',\n"
                                "$c = array(\n"
                                "'k3' => 'v3',\n");
    ASSERT_EQ(file.Variables.Count(), 2);
    EXPECT_EQ(file.Variables[0]->Name, "a");
    EXPECT_EQ(file.Variables[0]->Count(), 1);
    // An array that is never closed takes the later array line as an entry.
    EXPECT_EQ(file.Variables[1]->Name, "b");
    ASSERT_EQ(file.Variables[1]->Count(), 2);
    EXPECT_EQ((*file.Variables[1])[1]->Key, "k3");
    // State 1 means the text ended inside an open array; after a closing line it is back to 0, as
    // the worked example checks.
    EXPECT_EQ(file.ParseState, 1);
}

TEST(Parser, EmptyAndArraylessFiles) {
    for (const std::string bytes : {"", "<?php\necho 'x';\n", "\n\n\n"}) {
        TLangFile file;
        file.LoadFromBytes("t.php", bytes);
        EXPECT_EQ(file.Variables.Count(), 0);
    }
}

TEST(Parser, LfAndCrLfGiveTheSameWords) {
    const std::string lf = "$a = array(\n'x' => 'y',\n'p' => 'q',\n);\n";
    std::string crlf;
    for (char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    TLangFile a, b, c;
    a.LoadFromBytes("a.php", lf);
    b.LoadFromBytes("b.php", crlf);
    // WordsOf carries line and column, so this also shows that the CR of a CR LF is not counted as
    // part of a line.
    EXPECT_EQ(WordsOf(a), WordsOf(b));
    // LF CR is two line breaks: everything after moves down one line.
    c.LoadFromBytes("c.php", "$a = array(\n\r'x' => 'y',\n");
    ASSERT_EQ(WordsOf(c).size(), 1u);
    EXPECT_EQ(WordsOf(c)[0].lineIndex, 2);
}

TEST(Lookups, FirstMatchExactly) {
    // Enough words and variables that the look-ups use their indexes.
    std::string bytes = "$dup = array(\n";
    // Each of the five keys occurs four times: k0 has v0, v5, v10 and v15. The first must win, so
    // k0 gives v0 and k4 gives v4.
    for (int i = 0; i < 20; ++i) {
        bytes += "'k" + std::to_string(i % 5) + "' => 'v" + std::to_string(i) + "',\n";
    }
    bytes += "'Key' => 'upper',\n);\n";
    for (int i = 0; i < 10; ++i) {
        bytes += "$v" + std::to_string(i) + " = array(\n);\n";
    }
    bytes += "$dup = array(\n'k0' => 'second',\n);\n";
    TLangFile file;
    file.LoadFromBytes("t.php", bytes);

    TVariableItem* dup = file.Variables.Find("dup");
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup, file.Variables[0]);
    EXPECT_EQ(file.Variables.Find("DUP"), nullptr);
    // The first dup is at 0 and v0 to v9 follow at 1 to 10; the second dup, at 11, must never be
    // found by name.
    EXPECT_EQ(file.Variables.Find("v9"), file.Variables[10]);
    for (int k = 0; k < 5; ++k) {
        const std::string n = std::to_string(k);
        EXPECT_EQ(dup->GetValue("k" + n), "v" + n);
    }
    EXPECT_EQ(dup->FindWord("key"), nullptr);
    EXPECT_EQ(dup->GetValue("Key"), "upper");
    // An absent key and an empty value both give "", so a caller who must tell them apart needs
    // FindWord, which gives null.
    EXPECT_EQ(dup->GetValue("absent"), "");
}

TEST(Lookups, AbsentVariableChains) {
    const TVariableItem* none = nullptr;
    // The free functions accept a null variable, so the result of a failed Find can be passed
    // straight on without a check.
    EXPECT_EQ(FindWord(none, "k"), nullptr);
    EXPECT_EQ(GetValue(none, "k"), "");
    SetValue(nullptr, "k", "x"); // does nothing, and does not crash
}

TEST(ChangeFlags, SetValueMarksUpToTheSet) {
    TLangFiles set;
    auto* file = set.AddFile(std::make_unique<TLangFile>());
    file->LoadFromBytes("t.php", "$a = array(\n'k' => 'v',\n'o' => 'w',\n);\n$b = array(\n);\n");
    TVariableItem* a = file->Variables[0];
    // The same text still marks the word and everything above it.
    a->SetValue("k", "v");
    EXPECT_TRUE((*a)[0]->Modified);
    EXPECT_FALSE((*a)[1]->Modified);
    EXPECT_TRUE(a->Modified);
    // Marks travel upwards only: the sibling word and the other variable stay unmarked.
    EXPECT_FALSE(file->Variables[1]->Modified);
    EXPECT_TRUE(file->Modified);
    EXPECT_TRUE(set.Modified);
    EXPECT_EQ(a->GetValue("k"), "v");
    // Absent keys change nothing.
    a->SetValue("missing", "x");
    EXPECT_FALSE((*a)[1]->Modified);
}

TEST(ChangeFlags, SetValueOnAFileOfNoSetMarksUpToTheFile) {
    TLangFile file;
    file.LoadFromBytes("t.php", "$a = array(\n'k' => 'v',\n);\n");
    file.Variables[0]->SetValue("k", "new");
    EXPECT_EQ(file.Variables[0]->GetValue("k"), "new");
    EXPECT_TRUE(file.Variables[0]->Modified);
    EXPECT_TRUE(file.Modified);
    // Only the value's own text is replaced; quotes, commas and line breaks come back as they were
    // loaded.
    EXPECT_EQ(file.SavedBytes(), "$a = array(\n'k' => 'new',\n);\n");
}

TEST(LoadFromFile, ReadsAndNamesTheFile) {
    verbilo::test::TempDir dir;
    const std::string path = dir.Write("common.php", "$a = array(\n'k' => 'v',\n);\n");
    TLangFile file;
    file.LoadFromFile(path);
    EXPECT_EQ(file.FileName, "common.php");
    EXPECT_EQ(file.Lines.size(), 3u);
    EXPECT_EQ(file.Variables.Count(), 1);
}

TEST(LoadFromFile, MissingFileRaisesNamingIt) {
    verbilo::test::TempDir dir;
    const std::string path = dir / "gone.php";
    TLangFile file;
    try {
        file.LoadFromFile(path);
        FAIL() << "no error";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
#ifdef _WIN32
        // The system's wording differs on Windows, so there the reason is only required not to be
        // empty.
        EXPECT_FALSE(e.reason().empty());
#else
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
#endif
    }
    // The name is set even though the read failed, while lines and variables stay empty.
    EXPECT_EQ(file.FileName, "gone.php");
    EXPECT_TRUE(file.Lines.empty());
    EXPECT_EQ(file.Variables.Count(), 0);
}

// A double-quoted string is no string of the scan: an apostrophe inside one opens a
// string at the wrong place, so every word of that line is kept from being written.
TEST(ParseLine, WordsOnALineWhoseDoubleQuotedStringHoldsAnApostropheAreReadOnly) {
    // What counts is an apostrophe inside a double-quoted string, closed or not. Double quotes
    // without one are harmless, as are those in a // comment or within a single-quoted string, so
    // words on such lines stay writable.
    const struct {
        const char* line;
        bool readOnly;
    } cases[] = {
        {R"('k2' => "it's", 'k3' => 'v3',)", true},
        {R"('a' => 'x', 'b' => "l'eau",)", true},
        {R"('k' => "say \"hi\" it's",)", true},
        {R"('k' => "never closed 'x',)", true},
        {R"('Email signature' => 'robot'."\n".'(do not reply)',)", false},
        {R"('k' => "no apostrophe", 'j' => 'it\'s',)", false},
        {R"('k' => 'v', // "it's" in a comment)", false},
        {R"('k' => 'he said "it\'s"',)", false},
    };
    for (const auto& c : cases) {
        TLangFile file;
        file.LoadFromBytes("t.php", "$a = array(\n'before' => 'b',\n"s + c.line +
                                        "\n'after' => 'a',\n);\n");
        const TVariableItem& words = *file.Variables[0];
        for (const TWordItem* word : words) {
            // The tested line has index 2, between 'before' and 'after'. Those neighbours must
            // stay writable, so the flag may not spread past its own line.
            EXPECT_EQ(word->ReadOnly, c.readOnly && word->LineIndex == 2)
                << c.line << " " << word->Key;
        }
    }
}

TEST(ParseLine, AReadOnlyWordCannotBeSetAndItsLineIsNeverWritten) {
    TLangFiles set;
    TLangFile* file = set.AddFile(std::make_unique<TLangFile>());
    const std::string bytes = "$a = array(\n'k2' => \"it's\", 'k3' => 'v3',\n'ok' => 'v',\n);\n";
    file->LoadFromBytes("t.php", bytes);
    // The apostrophe inside the quotes opens a string: the line's words are all of k2.
    TWordItem* k2 = FindWord(file->Variables[0], "k2");
    ASSERT_NE(k2, nullptr);
    ASSERT_TRUE(k2->ReadOnly);
    EXPECT_THROW(k2->SetValue("x"), ELangDataError);
    // The refusal has to come before any marking, or a failed SetValue would leave the set looking
    // changed.
    EXPECT_FALSE(k2->Modified);
    EXPECT_FALSE(set.Modified);
    // Marked by other means, it is refused at the save and nothing is written.
    k2->Modified = true;
    k2->Variable->SetModified();
    verbilo::test::TempDir dir;
    try {
        set.SaveToFolder(dir.Path(), false);
        FAIL() << "no error";
    } catch (const EUnsafeValueError& e) {
        // Just the marked word is reported, although its line holds two read-only words.
        ASSERT_EQ(e.RefusedWords().size(), 1u);
        EXPECT_EQ(e.RefusedWords()[0].Key, "k2");
        EXPECT_NE(e.RefusedWords()[0].Reason.find("double-quoted"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "t.php"));
}

// What the forum reads and the parse passes over is named, line by line, and the words
// read around it are the ones read without it.
TEST(Parser, PlacesNotReadAreNamed) {
    using Lines = std::vector<std::string>;
    // An array whose own line holds more than its opening is named once and skipped whole: 'Key 1'
    // on the next line is neither read nor named again. An entry built from "a" . 'b' is not
    // named, because its single-quoted piece is read as a word.
    const struct {
        const char* name;
        std::string text;
        Lines notRead; // "line: what", 1-based
        Lines keys;    // of the words read
    } cases[] = {
        {"entries on the array's line",
         "$lang_a = array('Key 0' => 'Texte 0',\n'Key 1' => 'Texte 1',\n);\n"
         "$lang_b = array(\n'k' => 'v',\n);\n",
         {"1: the array lang_a: entries on its line, so none of its entries is read"},
         {"k"}},
        {"a comment after array(",
         "$lang_a = array( // the words\n'k' => 'v',\n);\n",
         {"1: the array lang_a: a comment after array( on its line, so none of its entries is "
          "read"},
         {}},
        {"an array on one line",
         "$lang_a = array('k' => 'v');\n$lang_b = array(\n'k' => 'v',\n);\n",
         {"1: the array lang_a: entries on its line, so none of its entries is read"},
         {"k"}},
        {"a text in double quotes",
         "$lang_a = array(\n'one' => 'x',\n'k' => \"Line\\none\",\n\"dq\" => 'v',\n);\n",
         {"3: an entry whose key or text is in double quotes",
          "4: an entry whose key or text is in double quotes"},
         {"one"}},
        {"a text that goes on past its line",
         "$lang_a = array(\n'k' => 'one\ntwo',\n'n' => 'v',\n);\n",
         {"2: the text of 'k', which goes on past its line"},
         {"n"}},
        {"entries outside any array",
         "<?php\n'k' => 'v',\n$lang_a = array(\n'n' => 'w',\n);\n'late' => 'x',\n",
         {"2: an entry outside any array", "6: an entry outside any array"},
         {"n"}},
        {"nothing passed over",
         "<?php // it's\n$lang_a = array(\n'k' => 'v', // \"q\"\n'n' => \"a\" . 'b',\n);\n",
         {},
         {"k", "n"}},
    };
    for (const auto& c : cases) {
        TLangFile file;
        file.LoadFromBytes("t.php", c.text);
        Lines notRead, keys;
        for (const TNotRead& place : file.NotRead) {
            // LineIndex counts from 0, so one is added to match the line numbers in the table.
            notRead.push_back(std::to_string(place.LineIndex + 1) + ": " + place.What);
        }
        for (const auto& w : WordsOf(file)) {
            keys.push_back(w.key);
        }
        EXPECT_EQ(notRead, c.notRead) << c.name;
        EXPECT_EQ(keys, c.keys) << c.name;
    }
}
