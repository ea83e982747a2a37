/*
 * Checks how a pair of language sets, English and local, becomes a gettext PO catalog and how an
 * edited catalog goes back into the local set. On the way out MakePoCatalog or ExportPoFile pairs
 * the words and converts raw bytes to UTF-8; on the way in ReadPoFile or ParsePoText yields a
 * catalog, PlanPoImport weighs it without changing anything, and ApplyPoImport writes the planned
 * values into the local words. The sets are built in memory from PHP texts, so expected line
 * numbers follow from the order of the words in them. Large inputs compare work done in parts with
 * the same work done in one pass. Where gettext's tools or translate-toolkit are installed, they
 * serve as a second opinion, and those steps are skipped elsewhere.
 */
#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace MyParser;
using verbilo::test::Php;
using verbilo::test::TempDir;
using Lines = std::vector<std::string>;

struct EscapeCase {
    const char* name;
    std::string text; // as the forum shows it
    std::string raw;  // between the apostrophes
};

// Escaping doubles a backslash just where PHP would otherwise join it to what follows: before an
// apostrophe, before another backslash and at the end, where it would escape the closing
// apostrophe. So a\\b becomes a\\\b: the first backslash is doubled, the second stands before "b"
// and stays single.
TEST(PhpTextTest, EscapingAndUnescapingAreEachOthersInverse) {
    const EscapeCase cases[] = {
        {"plain", "Hello", "Hello"},
        {"apostrophe", "It's", "It\\'s"},
        {"backslash before an apostrophe", "a\\'b", "a\\\\\\'b"},
        {"backslash at the end", "C:\\", "C:\\\\"},
        {"backslash before a backslash", "a\\\\b", "a\\\\\\b"},
        {"other backslashes", "a\\nb \\d", "a\\nb \\d"},
        {"placeholders and markup", "%s <a href=\"x\">%1$d</a> &amp;",
         "%s <a href=\"x\">%1$d</a> &amp;"},
        {"empty", "", ""},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EscapeSingleQuoted(c.text), c.raw);
        EXPECT_EQ(UnescapeSingleQuoted(c.raw), c.text);
        // An empty reason means that the value may stand between apostrophes in a file.
        EXPECT_EQ(UnsafeValueReason(c.raw), "");
    }
}

// Two raw forms can give one text: a\\b and a\b both read as a\b. Unescaping therefore cannot be
// undone to the same bytes, and raw values that differ may still be the same translation.
TEST(PhpTextTest, UnescapingReadsEveryRawFormAsPhpDoes) {
    // Forms that a file may hold but escaping does not make.
    const EscapeCase cases[] = {
        {"doubled backslash before a letter", "a\\b", "a\\\\b"},
        {"doubled backslash before n", "\\n", "\\\\n"},
        {"lone backslash inside", "a\\b", "a\\b"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnescapeSingleQuoted(c.raw), c.text);
    }
}

struct CodePageCase {
    const char* codePage;
    std::string raw;  // bytes in the code page
    std::string text; // UTF-8
};

// In each row the raw bytes and the text must turn into one another exactly, including the escapes
// before apostrophes.
TEST(PoTextTest, ConvertsBetweenCodePagesAndUtf8BothWays) {
    const CodePageCase cases[] = {
        {"windows-1251", "\xC4\xE0 \xED\xE5\xF2", "Да нет"},
        {"windows-1251", "\xDD\xF2\xEE \\'\xF5\\'", "Это 'х'"},
        {"windows-1256", "\xE4\xDA\xE3 %s", "نعم %s"},
        {"UTF-8", "Oui, c\\'est \xC3\xA9t\xC3\xA9", "Oui, c'est été"},
        {"Shift_JIS", "\x83\x5C\x5C", "ソ"}, // the second byte is a backslash
    };
    for (const CodePageCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Escapes are handled on bytes, not on characters. The Shift_JIS row shows it: the
        // character is 83 5C, its last byte counts as a backslash at the end and is doubled to 83
        // 5C 5C. Export drops the extra byte first and decodes 83 5C afterwards; the other order
        // would give a character and a stray backslash.
        const TCodePage page(c.codePage);
        EXPECT_EQ(ExportedText(page, c.raw), c.text);
        EXPECT_EQ(ImportedValue(page, c.text), c.raw);
    }
    // A character the code page lacks, and bytes that are no character of it.
    EXPECT_THROW(ImportedValue(TCodePage("windows-1251"), "日本"), EEncodingError);
    EXPECT_THROW(ImportedValue(TCodePage("windows-1256"), "Да"), EEncodingError);
    // Export does not throw on a byte it cannot decode but puts U+FFFD (EF BF BD) in its place,
    // whereas the import above throws on a character it cannot encode.
    EXPECT_EQ(ExportedText(TCodePage("UTF-8"), "a\xFF"), "a\xEF\xBF\xBD");
}

std::unique_ptr<TLangFiles> English() {
    return TLangFiles::FromBytes({{"common.php", Php("lang_common",
                                                     {
                                                         "'lang_identifier' => 'en',",
                                                         "'yes' => 'Yes',",
                                                         "'same' => 'OK',",
                                                         "'quote' => 'It\\'s',",
                                                         "'yes' => 'Again',",
                                                         "'path' => 'a/b',",
                                                         "'new' => 'New',",
                                                     })},
                                  {"other.php", Php("lang_other", {"'more' => 'More',"})}});
}

std::unique_ptr<TLangFiles> Local() {
    return TLangFiles::FromBytes({{"common.php", Php("lang_common",
                                                     {
                                                         "'lang_identifier' => 'ru',",
                                                         "'lang_encoding' => 'windows-1251',",
                                                         "'same' => 'OK',",
                                                         "'yes' => '\xC4\xE0',",
                                                         "'quote' => '\xDD\xF2\xEE\\'',",
                                                         "'path' => 'a\\\\b',",
                                                     })},
                                  {"other.php", Php("lang_other", {"'more' => '',"})}});
}

TEST(PoExchangeTest, ExportsOneEntryPerEnglishWordWithTheLocalTextAsTheForumShowsIt) {
    const auto english = English();
    const auto local = Local();
    const TPoCatalog po = MakePoCatalog(*english, *local);

    // The language comes from the local set's lang_identifier, not from the English one.
    EXPECT_NE(po.Header.find("Language: ru\n"), std::string::npos);
    EXPECT_NE(po.Header.find("Content-Type: text/plain; charset=UTF-8\n"), std::string::npos);
    EXPECT_NE(po.Header.find("X-Generator: Verbilo "), std::string::npos);

    struct Expected {
        std::string context, msgid, msgstr;
        bool fuzzy;
        std::size_t line;
    };
    const std::vector<Expected> expected = {
        {"common.php:lang_common=>lang_identifier", "en", "ru", false, 3},
        {"common.php:lang_common=>yes", "Yes", "Да", false, 6},
        {"common.php:lang_common=>same", "OK", "", false, 5}, // the English text unchanged
        {"common.php:lang_common=>quote", "It's", "Это'", false, 7},
        {"common.php:lang_common=>path", "a/b", "a\\b", false, 8},
        {"common.php:lang_common=>new", "New", "", false, 0},
        {"other.php:lang_other=>more", "More", "", false, 3},
    };
    ASSERT_EQ(po.Entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].context);
        const TPoEntry& entry = po.Entries[i];
        EXPECT_EQ(entry.Context, expected[i].context);
        EXPECT_EQ(entry.MsgId, expected[i].msgid);
        EXPECT_EQ(entry.MsgStr, expected[i].msgstr);
        EXPECT_EQ(entry.Fuzzy, expected[i].fuzzy);
        EXPECT_EQ(entry.ReferenceLine, expected[i].line);
        // A word with a line also has a file, which is the part of the context before the colon;
        // without a line the reference stays empty.
        EXPECT_EQ(entry.ReferenceFile,
                  expected[i].line ? entry.Context.substr(0, entry.Context.find(':')) : "");
    }
    // The key that comes again is named on the first.
    EXPECT_NE(po.Entries[1].Comments.find("common.php:7"), std::string::npos);
    EXPECT_NE(po.Entries[5].Comments.find("Not in the local files"), std::string::npos);
}

// The local file declares UTF-8 but holds a lone E9. Marking the entry fuzzy matters because a
// plain import skips fuzzy entries, so U+FFFD is not written over the original byte.
TEST(PoExchangeTest, ExportsALocalTextThatDoesNotDecodeAsFuzzyAndSaysWhy) {
    const auto english = TLangFiles::FromBytes({{"a.php", Php("lang_common", {"'k' => 'Key',"})}});
    const auto local = TLangFiles::FromBytes(
        {{"a.php", Php("lang_common", {"'lang_encoding' => 'UTF-8',", "'k' => 'Cl\xE9',"})}});
    const TPoCatalog po = MakePoCatalog(*english, *local);
    ASSERT_EQ(po.Entries.size(), 1u);
    EXPECT_TRUE(po.Entries[0].Fuzzy);
    EXPECT_EQ(po.Entries[0].MsgStr, "Cl\xEF\xBF\xBD");
    EXPECT_NE(po.Entries[0].Comments.find("not valid UTF-8"), std::string::npos);
}

// Leaves the reference and the comments unset. The import does without them: the places in its log
// come from the local set.
TPoEntry Entry(std::string context, std::string msgid, std::string msgstr, bool fuzzy = false) {
    TPoEntry entry;
    entry.Context = std::move(context);
    entry.MsgId = std::move(msgid);
    entry.MsgStr = std::move(msgstr);
    entry.Fuzzy = fuzzy;
    return entry;
}

TEST(PoExchangeTest, ImportTakesChangedTranslationsAndSaysWhyItSkipsTheOthers) {
    const auto english = English();
    const auto local = Local();
    TPoCatalog po;
    // The nine entries add up to the summary below: "yes" is taken; "path" and "same" are
    // unchanged; "quote", "new", "nothing", "more" and the second "yes" are skipped; "bad" is
    // untranslated. Unchanged and untranslated entries write no log line, and "bad" shows that an
    // empty translation is set aside before its unknown context matters.
    po.Entries = {
        Entry("common.php:lang_common=>yes", "Yes", "Нет 'да'"),
        Entry("common.php:lang_common=>path", "a/b", "a\\b"), // the file's "a\\b" as text
        Entry("common.php:lang_common=>same", "OK", "OK"),
        Entry("common.php:lang_common=>quote", "It's", "Что", true),
        Entry("common.php:lang_common=>new", "New", "Новый"),
        Entry("common.php:lang_common=>nothing", "Nothing", "Ничто"),
        Entry("other.php:lang_other=>more", "More", "日本"),
        Entry("common.php:lang_common=>bad", "Bad", ""),
        Entry("common.php:lang_common=>yes", "Again", "Опять"),
    };
    // The last argument says whether fuzzy entries are taken; here they are not.
    const TPoImport import = PlanPoImport(*english, *local, po, false);
    EXPECT_EQ(
        import.Log,
        (Lines{
            "Taken: common.php Line:6 : lang_common=>yes",
            "Skipped: common.php:lang_common=>quote: fuzzy",
            "Skipped: common.php:lang_common=>new: not in the local files (an upgrade adds it)",
            "Skipped: common.php:lang_common=>nothing: unknown context",
            "Skipped: other.php:lang_other=>more: The character \"日\" cannot be written in "
            "the code page windows-1251",
            "Skipped: common.php:lang_common=>yes: the context comes again in the PO file",
        }));
    EXPECT_EQ(import.Summary(), "1 taken, 2 unchanged, 5 skipped, 1 untranslated");
    // One skipped entry is enough to make this false, while unchanged and untranslated ones do not
    // count against it.
    EXPECT_FALSE(import.AllTaken());
    EXPECT_FALSE(local->Modified); // a plan changes nothing

    // Needs no set as an argument: the planned changes point at the words of local, which must
    // therefore still be alive.
    ApplyPoImport(import);
    TWordItem* yes = local->FindVariable("lang_common")->FindWord("yes");
    // The text went through both conversions: Cyrillic to single bytes of windows-1251, and a
    // backslash before each apostrophe.
    EXPECT_EQ(yes->Value, "\xCD\xE5\xF2 \\'\xE4\xE0\\'");
    EXPECT_TRUE(yes->Modified);
    EXPECT_TRUE(local->Modified);
    // The file's raw a\\b and the entry's text a\b are compared as texts. Comparing raw bytes
    // would rewrite the word as a\b and mark it modified for nothing.
    EXPECT_FALSE(local->FindVariable("lang_common")->FindWord("path")->Modified);

    // With fuzzy entries taken too; the word set above is now unchanged.
    const TPoImport withFuzzy = PlanPoImport(*english, *local, po, true);
    ASSERT_EQ(withFuzzy.Changes.size(), 1u);
    // "yes" now equals its entry and so has no line; the first line is that of "quote", formerly
    // skipped as fuzzy.
    EXPECT_EQ(withFuzzy.Log[0], "Taken: common.php Line:7 : lang_common=>quote");
    EXPECT_EQ(withFuzzy.Changes[0].Value, "\xD7\xF2\xEE");
}

// Three words of lang_common are settings rather than texts to translate. Two are exported with a
// comment on what may be entered, and the import checks their values; lang_encoding is left out
// and refused, since it tells how the bytes of the whole set are read.
TEST(PoExchangeTest, SettingsAreExportedAsWhatTheyAreAndCheckedOnImport) {
    const auto english =
        TLangFiles::FromBytes({{"common.php", Php("lang_common", {
                                                                     "'lang_direction' => 'ltr',",
                                                                     "'lang_encoding' => 'UTF-8',",
                                                                     "'lang_identifier' => 'en',",
                                                                 })}});
    const auto local =
        TLangFiles::FromBytes({{"common.php", Php("lang_common", {
                                                                     "'lang_direction' => 'ltr',",
                                                                     "'lang_encoding' => 'UTF-8',",
                                                                     "'lang_identifier' => 'ar',",
                                                                 })}});
    const TPoCatalog po = MakePoCatalog(*english, *local);
    ASSERT_EQ(po.Entries.size(), 2u); // no lang_encoding
    EXPECT_EQ(po.Entries[0].Context, "common.php:lang_common=>lang_direction");
    EXPECT_NE(po.Entries[0].Comments.find("ltr (left to right) or rtl"), std::string::npos);
    EXPECT_EQ(po.Entries[1].Context, "common.php:lang_common=>lang_identifier");
    EXPECT_NE(po.Entries[1].Comments.find("language's tag"), std::string::npos);

    // Each row is an entry with its one expected log line. The line numbers follow the local file:
    // lang_direction on 3, lang_encoding on 4, lang_identifier on 5.
    const struct {
        const char* key;
        const char* msgid;
        const char* msgstr;
        const char* log;
    } cases[] = {
        {"lang_encoding", "UTF-8", "windows-1256",
         "Skipped: common.php:lang_common=>lang_encoding: lang_encoding is not taken from a PO "
         "file: File > Convert moves a set into another code page"},
        {"lang_direction", "ltr", "rtl", "Taken: common.php Line:3 : lang_common=>lang_direction"},
        {"lang_direction", "ltr", "right-to-left",
         "Skipped: common.php:lang_common=>lang_direction: lang_direction must be ltr or rtl"},
        {"lang_identifier", "en", "ar-EG",
         "Taken: common.php Line:5 : lang_common=>lang_identifier"},
        {"lang_identifier", "en", "Arabic",
         "Skipped: common.php:lang_common=>lang_identifier: lang_identifier must be a language "
         "tag such as fr or pt-BR"},
    };
    // The rows share both sets without disturbing each other, because planning changes nothing.
    // Fuzzy entries are allowed here, so no refusal can be due to that flag.
    for (const auto& c : cases) {
        TPoCatalog one;
        one.Entries = {Entry(std::string("common.php:lang_common=>") + c.key, c.msgid, c.msgstr)};
        EXPECT_EQ(PlanPoImport(*english, *local, one, true).Log, Lines{c.log}) << c.msgstr;
    }
}

// The msgid tells which English text the translator saw. When it differs from the present one,
// "Yes, please" against "Yes", the translation may no longer fit, so the entry is treated like a
// fuzzy one.
TEST(PoExchangeTest, AnEntryMadeForAnotherEnglishTextIsTakenOnlyWithFuzzyAndFound) {
    const auto english = English();
    const auto local = Local();
    TPoCatalog po;
    po.Entries = {Entry("common.php:lang_common=>yes", "Yes, please", "Да, пожалуйста")};

    const TPoImport plain = PlanPoImport(*english, *local, po, false);
    EXPECT_EQ(plain.Log,
              Lines{"Skipped: common.php:lang_common=>yes: English changed since the export"});
    // Counted apart from the other skipped entries, and with nothing taken there is nothing to
    // report as a finding.
    EXPECT_EQ(plain.Stale, 1u);
    EXPECT_TRUE(plain.Changes.empty());
    EXPECT_TRUE(plain.Findings.empty());

    const TPoImport fuzzy = PlanPoImport(*english, *local, po, true);
    EXPECT_EQ(fuzzy.Log, Lines{"Taken: common.php Line:6 : lang_common=>yes (English changed "
                               "since the export)"});
    ASSERT_EQ(fuzzy.Changes.size(), 1u);
    // Taking such an entry also leaves a finding, so that the word can be looked at again. It
    // points at the same word as the change, and its line counts from 1.
    ASSERT_EQ(fuzzy.Findings.size(), 1u);
    const TFinding& finding = fuzzy.Findings[0];
    EXPECT_EQ(std::string(finding.Check), CheckName::EnglishChanged);
    EXPECT_EQ(finding.Word, fuzzy.Changes[0].Word);
    EXPECT_EQ(finding.FileName, "common.php");
    EXPECT_EQ(finding.Line, 6);
    EXPECT_EQ(finding.Key, "yes");
}

TEST(PoExchangeTest, ControlCharactersAreRefusedNamingTheEntry) {
    const auto english = English();
    const auto local = Local();
    // A TAB is taken although it is a control character as well; the three others are refused. The
    // log gives the code point because the character itself would be invisible or, like ESC, act
    // on a terminal.
    const struct {
        std::string msgstr;
        const char* log;
    } cases[] = {
        {"a\x01z", "Skipped: common.php:lang_common=>yes: the translation holds the control "
                   "character U+0001"},
        {"a\x1B[2J", "Skipped: common.php:lang_common=>yes: the translation holds the control "
                     "character U+001B"},
        {"a\x7F", "Skipped: common.php:lang_common=>yes: the translation holds the control "
                  "character U+007F"},
        {"a\tz", "Taken: common.php Line:6 : lang_common=>yes"},
    };
    // A new catalog for each row: with all four in one, the later ones would be refused as a
    // context that comes again.
    for (const auto& c : cases) {
        TPoCatalog po;
        po.Entries = {Entry("common.php:lang_common=>yes", "Yes", c.msgstr)};
        EXPECT_EQ(PlanPoImport(*english, *local, po, false).Log, Lines{c.log}) << c.log;
    }
}

TEST(PoExchangeTest, TheHeaderNamesTheLanguageTheProjectTheDateAndThePluralForms) {
    const auto english = English();
    auto local = TLangFiles::FromBytes(
        {{"common.php", Php("lang_common", {"'lang_identifier' => 'en',"})}});
    // The local lang_identifier still says "en", as in English, so it does not tell the language.
    // The last part of the folder's path does: Polski gives pl_PL, and the same name becomes the
    // project's. The trailing slash must not make that part empty.
    local->Folder = "/packs/Polski/";
    const std::string header = PoHeader(*english, *local);
    for (const char* field :
         {"Project-Id-Version: Polski\n", "Language: pl_PL\n",
          "Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
          "n%100>=20) ? 1 : 2);\n",
          "Content-Type: text/plain; charset=UTF-8\n"}) {
        EXPECT_NE(header.find(field), std::string::npos) << field << header;
    }
    // The field's name with its colon and space is 18 characters long, which is the offset used to
    // cut out the value.
    const std::size_t date = header.find("PO-Revision-Date: ");
    ASSERT_NE(date, std::string::npos) << header;
    // "2027-01-01 02:20+0000"
    const std::string value = header.substr(date + 18, header.find('\n', date) - date - 18);
    // 10 characters of date, a space, 5 of time and 5 of zone make 21.
    EXPECT_EQ(value.size(), 21u) << value;
    EXPECT_TRUE(value.ends_with("+0000")) << value;
    EXPECT_EQ(value[4], '-');
    EXPECT_EQ(value[10], ' ');

    // Nothing names the language: no Language, no Plural-Forms.
    local->Folder = "/packs/forum";
    // With a folder that names no language either, the two fields are left out, not written with
    // an empty or guessed value.
    const std::string unknown = PoHeader(*english, *local);
    EXPECT_EQ(unknown.find("Language:"), std::string::npos) << unknown;
    EXPECT_EQ(unknown.find("Plural-Forms:"), std::string::npos) << unknown;
}

// Nothing may change when an export comes straight back. It covers the words whose raw form
// escaping would spell differently, such as the path, and the blank msgstr of words that are
// missing, empty or equal to English, which count as untranslated and not as skipped.
TEST(PoExchangeTest, ExportedCatalogImportsBackAsUnchanged) {
    const auto english = English();
    const auto local = Local();
    const TPoImport import =
        PlanPoImport(*english, *local, MakePoCatalog(*english, *local), false);
    EXPECT_TRUE(import.Changes.empty());
    EXPECT_TRUE(import.AllTaken()) << import.Summary();
}

TEST(PoFileTest, WritesAndReadsBackEveryField) {
    // Every field of an entry: a long msgid with a backslash, a msgstr with quotes, a TAB,
    // a backslash and Cyrillic, the comments, the reference and the fuzzy flag (the local
    // text ends in a byte that is no UTF-8), and an untranslated entry.
    const auto english = TLangFiles::FromBytes(
        {{"a.php",
          Php("lang_v", {"'k' => '" + std::string(100, 'w') + " \\n',", "'empty' => 'E',"})}});
    const auto local = TLangFiles::FromBytes(
        {{"a.php",
          Php("lang_v", {"'k' => 'Это \"x\"\t\\\\ \\'y\\' %s <b>\xFF',", "'empty' => 'E',"})}});
    // The byte FF is never valid in UTF-8, so the text cannot be recognised as UTF-8 from its
    // bytes; the code page is set by hand.
    local->SetCodePage("UTF-8");
    TempDir dir;
    const TPoCatalog po = MakePoCatalog(*english, *local);
    ASSERT_EQ(po.Entries.size(), 2u);
    // In the PHP text the backslash before "n" is single, and apostrophes do not make it a line
    // break: the msgid ends in a backslash and an "n", which the PO file has to escape again.
    EXPECT_EQ(po.Entries[0].MsgId, std::string(100, 'w') + " \\n");
    EXPECT_EQ(po.Entries[0].MsgStr, "Это \"x\"\t\\ 'y' %s <b>\xEF\xBF\xBD");
    EXPECT_TRUE(po.Entries[0].Fuzzy);
    EXPECT_EQ(po.Entries[1].MsgStr, "");
    ExportPoFile(dir / "out.po", *english, *local);
    const std::string bytes = verbilo::test::ReadBytes(dir / "out.po");
    // Comments come first, then the reference, then the flags. The comment text brings its own
    // line break, so none is added before "#:".
    EXPECT_NE(bytes.find("#. " + po.Entries[0].Comments + "#: a.php:" +
                         std::to_string(po.Entries[0].ReferenceLine) + "\n#, fuzzy\n"),
              std::string::npos)
        << bytes;

    const TPoCatalog back = ReadPoFile(dir / "out.po");
    EXPECT_EQ(back.Header, po.Header);
    ASSERT_EQ(back.Entries.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.Entries[i].Context, po.Entries[i].Context);
        EXPECT_EQ(back.Entries[i].MsgId, po.Entries[i].MsgId);
        EXPECT_EQ(back.Entries[i].MsgStr, po.Entries[i].MsgStr);
        EXPECT_EQ(back.Entries[i].Fuzzy, po.Entries[i].Fuzzy);
    }
}

// The export is written a few thousand entries at a time: the file of a set larger than
// that has one header and a blank line between every two entries, and reads back as the
// catalog.
TEST(PoFileTest, ExportOfALargeSetIsOneFileOfEveryEntry) {
    std::vector<std::string> englishLines;
    std::vector<std::string> localLines;
    // 9000 words are more than one batch, so the joints between batches fall inside the file.
    for (int i = 0; i < 9000; ++i) {
        const std::string n = std::to_string(i);
        englishLines.push_back("'k" + n + "' => 'e" + n + "',");
        localLines.push_back("'k" + n + "' => 'l" + n + "',");
    }
    const auto english = TLangFiles::FromBytes({{"a.php", Php("lang_a", englishLines)}});
    const auto local = TLangFiles::FromBytes({{"a.php", Php("lang_a", localLines)}});
    TempDir dir;
    const TPoExported exported = ExportPoFile(dir / "out.po", *english, *local);
    EXPECT_EQ(exported.Entries, 9000u);
    EXPECT_EQ(exported.Translated, 9000u);

    const std::string bytes = verbilo::test::ReadBytes(dir / "out.po");
    // Counts one block for the start and one more at each blank line. A missing blank line at a
    // joint would give fewer than 9001, a doubled one or one at the end of the file more.
    std::size_t blocks = 0;
    for (std::size_t at = 0; at != std::string::npos; at = bytes.find("\n\n", at + 1)) {
        ++blocks;
    }
    EXPECT_EQ(blocks, 9001u); // the header, then each entry
    // The first and the last empty msgid are the same place, so the header is written once and not
    // again with each batch.
    EXPECT_EQ(bytes.find("msgid \"\"\n"), bytes.rfind("msgid \"\"\n"));

    const TPoCatalog catalog = MakePoCatalog(*english, *local);
    const TPoCatalog back = ReadPoFile(dir / "out.po");
    EXPECT_EQ(back.Header, catalog.Header);
    ASSERT_EQ(back.Entries.size(), catalog.Entries.size());
    for (std::size_t i = 0; i < back.Entries.size(); ++i) {
        // ASSERT stops at the first difference instead of reporting thousands.
        ASSERT_EQ(back.Entries[i].Context, catalog.Entries[i].Context);
        ASSERT_EQ(back.Entries[i].MsgStr, catalog.Entries[i].MsgStr);
    }
}

// An export large enough to be made in parts on several threads is the file that writing
// its catalog's entries one after the other makes: the entries in order, each with its
// comments, its reference and its flags; texts that are not ASCII, texts
// that do not decode, words local lacks and keys that come again among them.
TEST(PoFileTest, AnExportMadeInPartsIsItsCatalogWrittenInOrder) {
    std::vector<std::string> englishLines;
    std::vector<std::string> localLines;
    // The remainders spread the special cases over the whole list. Word 5 reuses the key k4, and
    // so does each word 997 further on with the key before it; word 3 and each 13th after it is
    // missing from local; multiples of 7 are Cyrillic; word 8 and each 1001st after it ends in FF,
    // which does not decode.
    for (int i = 0; i < 30000; ++i) {
        const std::string n = std::to_string(i);
        const std::string key = i % 997 == 5 ? "k" + std::to_string(i - 1) : "k" + n;
        englishLines.push_back("'" + key + "' => 'e" + n + "',");
        if (i % 13 != 3) {
            localLines.push_back("'" + key + "' => '" + (i % 7 == 0 ? "Да " : "l") + n +
                                 (i % 1001 == 8 ? "\xFF" : "") + "',");
        }
    }
    const auto english = TLangFiles::FromBytes({{"a.php", Php("lang_a", englishLines)}});
    const auto local = TLangFiles::FromBytes({{"a.php", Php("lang_a", localLines)}});
    // Set by hand because the FF bytes keep the text from being valid UTF-8.
    local->SetCodePage("UTF-8");
    TempDir dir;
    const TPoExported exported = ExportPoFile(dir / "out.po", *english, *local);
    const TPoCatalog catalog = MakePoCatalog(*english, *local);
    std::string entries;
    std::size_t translated = 0;
    // The reference result: one thread, one entry after the other, through the same function that
    // formats a single entry. An entry counts as translated when its msgstr is not empty.
    for (const TPoEntry& entry : catalog.Entries) {
        AppendPoEntry(entries, entry);
        translated += entry.MsgStr.empty() ? 0 : 1;
    }
    EXPECT_EQ(exported.Entries, catalog.Entries.size());
    EXPECT_EQ(exported.Translated, translated);
    const std::string bytes = verbilo::test::ReadBytes(dir / "out.po");
    // After the header, whose date is the minute's.
    const std::size_t headerEnd = bytes.find("\n\n") + 1;
    // headerEnd is the second of the two line breaks, since AppendPoEntry starts each entry with
    // its blank line. Comparing sizes first stops the test before the long comparison.
    ASSERT_EQ(bytes.size() - headerEnd, entries.size());
    // Comparing by hand keeps a failure from printing both texts, which hold tens of thousands of
    // entries.
    EXPECT_TRUE(bytes.compare(headerEnd, std::string::npos, entries) == 0);
    // These three make sure that the generated words did produce the special cases; otherwise the
    // comparison could pass without having met them. Word 7 is a multiple of 7, is in local and
    // decodes, so "Да 7" must appear.
    EXPECT_NE(entries.find("#, fuzzy"), std::string::npos);
    EXPECT_NE(entries.find("The key comes again at a.php:"), std::string::npos);
    EXPECT_NE(entries.find("msgstr \"Да 7\""), std::string::npos);
}

TEST(PoFileTest, ANulByteAndAPluralEntryAreReportedNotTaken) {
    const auto english =
        TLangFiles::FromBytes({{"a.php", Php("lang_v", {"'k' => 'Key',", "'m' => 'Mail',"})}});
    const auto local =
        TLangFiles::FromBytes({{"a.php", Php("lang_v", {"'k' => 'Key',", "'m' => 'Mail',"})}});
    const std::string header =
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    // Made from a count and a character, because a literal "\0" added to a string would end at
    // once and add nothing.
    const std::string Nul(1, '\0');
    TempDir dir;
    const std::string path = dir.Write(
        "hostile.po", header + "msgctxt \"a.php:lang_v=>k\"\nmsgid \"Key\"\nmsgstr \"Cl" + Nul +
                          "\xC3\xA9\"\n\n" +
                          "msgctxt \"a.php:lang_v=>m\"\nmsgid \"Mail\"\nmsgid_plural \"Mails\"\n"
                          "msgstr[0] \"Courriel\"\nmsgstr[1] \"Courriels\"\n");
    const TPoCatalog po = ReadPoFile(path);
    ASSERT_EQ(po.Entries.size(), 2u);
    // Reading does not fail on either entry but marks it, so the rest of the catalog can still be
    // used and the import can name the entry it refuses.
    EXPECT_TRUE(po.Entries[0].NulByte);
    EXPECT_TRUE(po.Entries[1].Plural);
    EXPECT_EQ(PlanPoImport(*english, *local, po, true).Log,
              (Lines{"Skipped: a.php:lang_v=>k: the entry holds a NUL byte",
                     "Skipped: a.php:lang_v=>m: a plural entry: a language file holds one text "
                     "a word"}));

    // Outside an entry that can be named, the file is refused.
    const std::string inHeader =
        dir.Write("header.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain" + Nul + "\"\n");
    // The header has no context by which a log could name it, so here the NUL byte ends the
    // reading with an error that gives the line instead.
    try {
        ReadPoFile(inHeader);
        FAIL() << "read a NUL byte in the header";
    } catch (const ELangDataError& e) {
        EXPECT_NE(std::string(e.what()).find("line 2: a NUL byte"), std::string::npos) << e.what();
    }
}

// A catalog large enough to be weighed on several threads is taken in its order: each
// entry's log line where the entry stands, and an entry that comes again, or sets a word
// another entry set, is told from the first whatever part of the catalog each is in.
TEST(PoExchangeTest, ALargeImportIsPlannedInTheCatalogsOrder) {
    constexpr int Words = 30000;
    std::vector<std::string> englishLines;
    std::vector<std::string> localLines;
    for (int i = 0; i < Words; ++i) {
        const std::string n = std::to_string(i);
        englishLines.push_back("'k" + n + "' => 'e" + n + "',");
        localLines.push_back("'k" + n + "' => 'l" + n + "',");
    }
    // The same variable in a second file: its words are the first file's in local.
    const auto english = TLangFiles::FromBytes(
        {{"a.php", Php("lang_a", englishLines)}, {"b.php", Php("lang_a", {"'k7' => 'e7',"})}});
    const auto local = TLangFiles::FromBytes({{"a.php", Php("lang_a", localLines)}});
    // The local text is plain ASCII and names no code page, so one is set. With windows-1251 the
    // Cyrillic translations can be written and the Japanese ones cannot.
    local->SetCodePage("windows-1251");
    TPoCatalog po;
    std::vector<std::string> expected;
    std::size_t taken = 0;
    // The line of a word as the log writes it: LineIndex counts from 0, the log from 1.
    auto line = [&](int i) {
        const TWordItem* word = local->FindVariable("lang_a")->FindWord("k" + std::to_string(i));
        return "a.php Line:" + std::to_string(word->LineIndex + 1) + " : lang_a=>k" +
               std::to_string(i);
    };
    for (int i = 0; i < Words; ++i) {
        const std::string n = std::to_string(i);
        const std::string context = "a.php:lang_a=>k" + n;
        // Six outcomes in turn, so that each part of the catalog meets all of them: taken,
        // unchanged, fuzzy, changed English, unknown context, a character the code page lacks. The
        // unchanged ones add no expected line, so the log is shorter than the catalog.
        switch (i % 6) {
        case 0:
            po.Entries.push_back(Entry(context, "e" + n, "Т" + n));
            expected.push_back("Taken: " + line(i));
            ++taken;
            break;
        case 1:
            po.Entries.push_back(Entry(context, "e" + n, "l" + n));
            break;
        case 2:
            po.Entries.push_back(Entry(context, "e" + n, "f" + n, true));
            expected.push_back("Skipped: " + context + ": fuzzy");
            break;
        case 3:
            po.Entries.push_back(Entry(context, "old" + n, "s" + n));
            expected.push_back("Skipped: " + context + ": English changed since the export");
            break;
        case 4:
            po.Entries.push_back(Entry(context + "x", "e" + n, "u" + n));
            expected.push_back("Skipped: " + context + "x: unknown context");
            break;
        default:
            po.Entries.push_back(Entry(context, "e" + n, "日" + n));
            expected.push_back("Skipped: " + context +
                               ": The character \"日\" cannot be written in the code page "
                               "windows-1251");
        }
    }
    // Again at the end: a context taken at the start, an unknown one, and b.php's word,
    // which sets the word that a.php's entry for k7 did not take (its text is the same)
    // and then the one that a.php's k6 took.
    po.Entries.push_back(Entry("a.php:lang_a=>k0", "e0", "again"));
    expected.push_back("Skipped: a.php:lang_a=>k0: the context comes again in the PO file");
    po.Entries.push_back(Entry("a.php:lang_a=>k4x", "e4", "again"));
    expected.push_back("Skipped: a.php:lang_a=>k4x: the context comes again in the PO file");
    // The local set has lang_a just in a.php, and the English b.php's word is found there by
    // variable and key. The entry for a.php's k7 left the word unchanged and so did not claim it,
    // which is why this one is taken, and the log names a.php's line.
    po.Entries.push_back(Entry("b.php:lang_a=>k7", "e7", "b7"));
    expected.push_back("Taken: " + line(7));
    ++taken;
    po.Entries.push_back(Entry("b.php:lang_a=>k7", "e7", "b7 again"));
    expected.push_back("Skipped: b.php:lang_a=>k7: the context comes again in the PO file");

    const TPoImport import = PlanPoImport(*english, *local, po, false);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(import.Log.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(import.Log[i], expected[i]) << "line " << i;
    }
    EXPECT_EQ(import.Taken, taken);
    ASSERT_EQ(import.Changes.size(), taken);
    // Changes stand in catalog order: k0 is the first entry taken and k6 the next, as k1 to k5
    // meet the other five outcomes.
    EXPECT_EQ(import.Changes[1].Word, local->FindVariable("lang_a")->FindWord("k6"));
    // The literal is split because the "6" would otherwise be read as a further hexadecimal digit.
    EXPECT_EQ(import.Changes[1].Value, "\xD2"
                                       "6");
    EXPECT_EQ(import.Changes.back().Word, local->FindVariable("lang_a")->FindWord("k7"));

    // a.php's k7 and b.php's k7 both set one word: the second is told.
    TPoCatalog twice;
    // The contexts differ, so the check for a repeated context passes both; the second is stopped
    // because its word already has a planned change.
    twice.Entries = {Entry("a.php:lang_a=>k7", "e7", "a7"), Entry("b.php:lang_a=>k7", "e7", "b7")};
    EXPECT_EQ(PlanPoImport(*english, *local, twice, false).Log,
              (Lines{"Taken: " + line(7),
                     "Skipped: b.php:lang_a=>k7: another entry of the PO file sets this word"}));
}

// What a command prints, and whether it ended well; on Windows, where gettext's tools are
// not at hand, nothing.
std::pair<std::string, bool> CommandOutput(const std::string& command) {
    std::string out;
#ifdef _WIN32
    (void)command;
    return {out, false};
#else
    // Reads standard output alone; commands that want the messages of a tool as well add 2>&1.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return {out, false};
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    // True just for a command that ended with exit status 0. A tool that is not installed makes
    // the shell return another status, so this also serves to find out whether a tool is there.
    // The output is returned in either case.
    return {out, ::pclose(pipe) == 0};
#endif
}

// The writer's file is what gettext reads and writes back unchanged, and what gettext's
// library and translate-toolkit read as the entries written: escapes, line breaks inside
// and at the end of a text, comments of several lines (an empty one among them), control
// and UTF-8 bytes, a long text, fuzzy and untranslated entries.
TEST(PoFormatTest, GettextAndTranslateToolkitReadTheEntriesAsWritten) {
    if (!CommandOutput("msgcat --version").second) {
        GTEST_SKIP() << "no gettext";
    }
    const std::string header = "Project-Id-Version: x\nContent-Type: text/plain; charset=UTF-8\n"
                               "Language: fr\n";
    std::vector<TPoEntry> entries(6);
    // The values are given by position: context, msgid, msgstr, fuzzy, comments, reference file,
    // reference line. Reordering the fields of TPoEntry would shift them without an error wherever
    // the types still fit.
    entries[0] = {"a.php:lang_a=>quote", "Say \"hi\"\\", "Dis \"salut\"\\ \t\r", false, "", "", 0};
    entries[1] = {"a.php:lang_a=>lines",
                  "one\ntwo\n",
                  "un\n\ndeux\n",
                  true,
                  "first\n\n  indented\n",
                  "a.php",
                  12};
    // Split after each \x escape, since the letters "b" and "c" are hexadecimal digits and would
    // be drawn into it.
    entries[2] = {"a.php:lang_a=>bytes",
                  "a\x01"
                  "b\x7F"
                  "c\x1B",
                  "Это — ça",
                  false,
                  "",
                  "a.php",
                  3};
    entries[3] = {"a.php:lang_a=>long", std::string(300, 'w') + " end", "", false, "", "", 0};
    entries[4] = {"a.php:lang_a=>empty", "E", "", false, "no translation\n", "b.php", 7};
    entries[5] = {"a.php:lang_a=>last", "\n", "\n", false, "", "", 0};
    std::string bytes;
    // The header must come first: in a PO file the message with the empty msgid tells the charset
    // for the rest.
    AppendPoHeader(bytes, header);
    for (const TPoEntry& entry : entries) {
        AppendPoEntry(bytes, entry);
    }
    TempDir dir;
    const std::string po = dir / "out.po";
    verbilo::test::WriteBytes(po, bytes);

    EXPECT_TRUE(CommandOutput("msgfmt --check-format -o /dev/null '" + po + "' 2>&1").second);
    // Without --no-wrap msgcat would fold the long msgid, and the comparison byte for byte would
    // fail on layout alone.
    const auto [again, ok] = CommandOutput("msgcat --no-wrap '" + po + "'");
    EXPECT_TRUE(ok);
    EXPECT_EQ(again, bytes);

    const TPoCatalog back = ReadPoFile(po);
    EXPECT_EQ(back.Header, header);
    ASSERT_EQ(back.Entries.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(back.Entries[i].Context, entries[i].Context);
        EXPECT_EQ(back.Entries[i].MsgId, entries[i].MsgId);
        EXPECT_EQ(back.Entries[i].MsgStr, entries[i].MsgStr);
        EXPECT_EQ(back.Entries[i].Fuzzy, entries[i].Fuzzy);
    }

    // translate-toolkit's reading, each field in hexadecimal so that no byte is lost.
    const std::string script =
        "import sys\n"
        "from translate.storage import po\n"
        "for u in po.pofile.parsefile(sys.argv[1]).units:\n"
        "    fields = [u.getcontext(), u.source, u.target, str(u.isfuzzy()),\n"
        "              u.getnotes('developer'), ' '.join(u.getlocations())]\n"
        "    print(' '.join(f.encode().hex() for f in fields))\n";
    verbilo::test::WriteBytes(dir / "read.py", script);
    const auto [read, toolkit] =
        CommandOutput("/usr/bin/python3 '" + dir / "read.py" + "' '" + po + "' 2>/dev/null");
    // A missing interpreter and a missing module both end in a non-zero status, and the checks
    // made so far still count.
    if (!toolkit) {
        GTEST_SKIP() << "no translate-toolkit";
    }
    // The bytes are taken as unsigned: a signed one from 80 up would be negative and index outside
    // the digits. The byte C3 gives "c3", as Python's hex() does.
    auto hex = [](const std::string& text) {
        std::string out;
        for (const unsigned char c : text) {
            out += "0123456789abcdef"[c >> 4];
            out += "0123456789abcdef"[c & 15];
        }
        return out;
    };
    // The toolkit lists the header as the first unit, with an empty context and source. Its notes
    // and locations are empty too, but the spaces that join the six fields stay, so two spaces
    // follow the fuzzy field.
    std::string expected =
        hex("") + " " + hex("") + " " + hex(header) + " " + hex("False") + "  \n";
    for (const TPoEntry& entry : entries) {
        std::string notes = entry.Comments;
        if (!notes.empty()) {
            notes.pop_back(); // the toolkit joins the lines without the last break
        }
        // An entry without a file has no location at all, so not even ":0" is expected.
        const std::string place =
            entry.ReferenceFile.empty()
                ? ""
                : entry.ReferenceFile + ":" + std::to_string(entry.ReferenceLine);
        expected += hex(entry.Context) + " " + hex(entry.MsgId) + " " + hex(entry.MsgStr) + " " +
                    hex(entry.Fuzzy ? "True" : "False") + " " + hex(notes) + " " + hex(place) +
                    "\n";
    }
    EXPECT_EQ(read, expected);
}

// A PO file as other tools write it is read as gettext's tools and translate-toolkit read
// it: strings wrapped over lines, flags beside fuzzy, an empty msgctxt and none, a
// plural, previous and obsolete messages (whose flags are theirs); and, as gettext alone
// reads them, escapes of every form and two strings on one line after a CR LF.
TEST(PoFormatTest, ReadsWhatGettextAndTranslateToolkitRead) {
    // Kept apart from the text below because this half goes to both tools, while the added entry
    // is compared with gettext alone. The obsolete message in the middle has a fuzzy flag that
    // must neither produce an entry nor pass to the plural after it.
    const std::string common = "# Translator's comment\n"
                               "msgid \"\"\n"
                               "msgstr \"\"\n"
                               "\"Content-Type: text/plain; charset=utf-8\\n\"\n"
                               "\"Language: de\\n\"\n"
                               "\n"
                               "#. extracted\n"
                               "#: a.php:1 b.php:2\n"
                               "#, c-format, fuzzy\n"
                               "#| msgid \"old\"\n"
                               "msgctxt \"a.php:lang_a=>wrapped\"\n"
                               "msgid \"\"\n"
                               "\"Tab\\there, \\\"quoted\\\", \"\n"
                               "  \"back\\\\slash\"\n"
                               "msgstr \"Tabulator\"\n"
                               "\n"
                               "msgctxt \"\"\n"
                               "msgid \"empty context\"\n"
                               "msgstr \"Leerer Kontext\"\n"
                               "msgid \"no context\"\n"
                               "msgstr \"Kein Kontext\"\n"
                               "\n"
                               "#, fuzzy\n"
                               "#~ msgctxt \"a.php:lang_a=>gone\"\n"
                               "#~ msgid \"Gone\"\n"
                               "#~ msgstr \"Weg\"\n"
                               "\n"
                               "msgctxt \"a.php:lang_a=>plural\"\n"
                               "msgid \"one file\"\n"
                               "msgid_plural \"%d files\"\n"
                               "msgstr[0] \"eine Datei\"\n"
                               "msgstr[1] \"%d Dateien\"\n";
    // Octal 101, hexadecimal 42 and octal 103 are A, B and C. The second string on the line is
    // joined to the first, so the value ends in "' two".
    const std::string text = common + "\r\n"
                                      "msgctxt \"a.php:lang_a=>escapes\"\n"
                                      "msgid \"e\"\n"
                                      "msgstr \"\\101\\x42\\103 \\a\\b\\f\\v\\r ' \" \"two\"\r\n";
    struct Expected {
        std::string context, msgid, msgstr;
        bool fuzzy;
    };
    // The wrapped msgid is joined without adding spaces or breaks. An empty msgctxt and a missing
    // one both give an empty context, and a plural entry carries its first form as the msgstr.
    const std::vector<Expected> expected = {
        {"a.php:lang_a=>wrapped", "Tab\there, \"quoted\", back\\slash", "Tabulator", true},
        {"", "empty context", "Leerer Kontext", false},
        {"", "no context", "Kein Kontext", false},
        {"a.php:lang_a=>plural", "one file", "eine Datei", false},
        {"a.php:lang_a=>escapes", "e", "ABC \a\b\f\v\r ' two", false},
    };
    const TPoCatalog catalog = ParsePoText(text);
    EXPECT_EQ(catalog.Header, "Content-Type: text/plain; charset=utf-8\nLanguage: de\n");
    ASSERT_EQ(catalog.Entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].msgid);
        EXPECT_EQ(catalog.Entries[i].Context, expected[i].context);
        EXPECT_EQ(catalog.Entries[i].MsgId, expected[i].msgid);
        EXPECT_EQ(catalog.Entries[i].MsgStr, expected[i].msgstr);
        EXPECT_EQ(catalog.Entries[i].Fuzzy, expected[i].fuzzy);
    }
    if (!CommandOutput("msgcat --version").second) {
        GTEST_SKIP() << "no gettext";
    }
    TempDir dir;
    const std::string po = dir.Write("in.po", text);
    // gettext's reading: what msgcat writes back of it reads as the same catalog.
    const auto [again, ok] = CommandOutput("msgcat --no-wrap '" + po + "' 2>/dev/null");
    ASSERT_TRUE(ok);
    // msgcat spells escapes and line wrapping in its own way, so the two catalogs are compared,
    // not the bytes.
    const TPoCatalog back = ParsePoText(again);
    EXPECT_EQ(back.Header, catalog.Header);
    ASSERT_EQ(back.Entries.size(), catalog.Entries.size());
    for (std::size_t i = 0; i < back.Entries.size(); ++i) {
        EXPECT_EQ(back.Entries[i].Context, catalog.Entries[i].Context);
        EXPECT_EQ(back.Entries[i].MsgId, catalog.Entries[i].MsgId);
        EXPECT_EQ(back.Entries[i].MsgStr, catalog.Entries[i].MsgStr);
        EXPECT_EQ(back.Entries[i].Fuzzy, catalog.Entries[i].Fuzzy);
    }
    // translate-toolkit's reading of the messages that are not obsolete, the first form of
    // a plural as a text.
    const std::string script =
        "import sys\n"
        "from translate.storage import po\n"
        "for u in po.pofile.parsefile(sys.argv[1]).units:\n"
        "    if not u.isheader() and not u.isobsolete():\n"
        "        print(repr((u.getcontext(), str(u.source), str(u.target),\n"
        "                    u.isfuzzy())))\n";
    dir.Write("read.py", script);
    // Just the first half goes to the toolkit, and the expected output accordingly ends with the
    // plural entry.
    const std::string commonPo = dir.Write("common.po", common);
    const auto [read, toolkit] =
        CommandOutput("/usr/bin/python3 '" + dir / "read.py" + "' '" + commonPo + "' 2>/dev/null");
    if (!toolkit) {
        GTEST_SKIP() << "no translate-toolkit";
    }
    // The lines are Python's repr of each tuple, hence the doubled backslash and the written-out
    // \t.
    EXPECT_EQ(read, "('a.php:lang_a=>wrapped', 'Tab\\there, \"quoted\", back\\\\slash', "
                    "'Tabulator', True)\n"
                    "('', 'empty context', 'Leerer Kontext', False)\n"
                    "('', 'no context', 'Kein Kontext', False)\n"
                    "('a.php:lang_a=>plural', 'one file', 'eine Datei', False)\n");
}

// A catalog as text, every field that the reader fills in, for comparing two readings.
std::string Dump(const TPoCatalog& catalog) {
    std::string out = "header " + catalog.Header + "\n";
    for (const TPoEntry& e : catalog.Entries) {
        // The flags are letters after the last bar: "f" for fuzzy, "p" for plural, "0" for a NUL
        // byte. They can stand together, and none leaves the place empty.
        out += "[" + e.Context + "|" + e.MsgId + "|" + e.MsgStr + "|" + (e.Fuzzy ? "f" : "") +
               (e.Plural ? "p" : "") + (e.NulByte ? "0" : "") + "]\n";
    }
    return out;
}

// What reading text gives: its catalog, or its fault.
std::string Reading(std::string_view text, std::size_t partBytes) {
    try {
        // Faults are turned into text like catalogs, so one string comparison covers both. As the
        // message contains the line, a fault reported at another line also counts as a difference.
        return Dump(ParsePoText(text, partBytes));
    } catch (const ELangDataError& e) {
        return std::string("error ") + e.what();
    }
}

// A PO text of many messages in the forms other tools write them: comments, flags,
// references, no msgctxt, strings over several lines, plurals, obsolete messages, CR LF,
// messages without a blank line between them; with odd, also forms that tie a message to
// the lines before a blank line: flags before it, a string or msgid after it.
std::string GeneratedPo(int messages, bool odd) {
    std::string text = "# translator\nmsgid \"\"\nmsgstr \"\"\n"
                       "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: fr\\n\"\n";
    for (int i = 0; i < messages; ++i) {
        const std::string n = std::to_string(i);
        const std::string context = "msgctxt \"a.php:lang_a=>k" + n + "\"\n";
        // Every ninth message follows the one before it without a blank line, so a reader in parts
        // cannot count on finding one between two messages.
        text += i % 9 == 4 ? "" : "\n";
        // Without odd the remainder stays below 8, and the last four forms never occur.
        switch (i % (odd ? 12 : 8)) {
        case 0:
            text += "#. note " + n + "\n#: a.php:" + n + "\n" + context + "msgid \"m" + n +
                    "\"\nmsgstr \"s" + n + "\"\n";
            break;
        case 1:
            text += "#, c-format, fuzzy\n" + context + "msgid \"m\\\"" + n + "\"\nmsgstr \"\"\n";
            break;
        case 2:
            text += "msgid \"\"\n\"line\\n\"\n\"two " + n + "\"\nmsgstr \"\"\n\"ligne\\n\"\n\"" +
                    n + "\\t\"\n";
            break;
        case 3:
            text += context + "msgid \"one " + n +
                    "\"\nmsgid_plural \"many\"\nmsgstr[0] \"un\"\n"
                    "msgstr[1] \"des\"\n";
            break;
        case 4:
            // The flag here belongs to an obsolete message. It must not reach the next message,
            // even if a part begins between them.
            text += "#, fuzzy\n#~ msgctxt \"gone\"\n#~ msgid \"m" + n + "\"\n#~ msgstr \"x\"\n";
            break;
        case 5:
            text += context + "msgid \"cr " + n + "\"\r\nmsgstr \"\xC3\xA9t\xC3\xA9\"\r\n";
            break;
        case 6:
            text += "msgctxt \"\"\nmsgid \"empty context " + n + "\"\nmsgstr \"v\"\n";
            break;
        case 7:
            // The PO text holds a backslash and a zero, an octal escape that yields a NUL byte.
            // The message has a context to name it by, so it is marked and not refused.
            text += context + "msgid \"nul " + n + "\"\nmsgstr \"a\\0b\"\n";
            break;
        case 8:
            // The blank line does not end the flag's reach: the message after it is fuzzy. A
            // reader that starts a part at the blank line would lose the flag.
            text += "#, fuzzy\n\n" + context + "msgid \"flag before a blank " + n +
                    "\"\nmsgstr \"y\"\n";
            break;
        case 9:
            text += context + "\nmsgid \"context before a blank " + n + "\"\nmsgstr \"y\"\n";
            break;
        case 10:
            // The string after the blank line still belongs to the msgstr, which becomes "yz".
            text += context + "msgid \"string after a blank " + n + "\"\nmsgstr \"y\"\n\n\"z\"\n";
            break;
        default:
            text += context + "msgid \"msgstr after a blank " + n + "\"\n\n  msgstr \"y\"\n";
        }
    }
    return text;
}

// A text read in parts on several threads gives exactly what reading it whole gives:
// the same catalog, or the same first fault at the same line, wherever the parts part.
TEST(PoFormatTest, ReadingInPartsGivesWhatReadingWholeGives) {
    const std::string plain = GeneratedPo(400, false);
    const std::string odd = GeneratedPo(400, true);
    // Message 200 has the form with a note and a reference, so this is the line break at the end
    // of its "#:" line. Each inserted text starts with a line break of its own and so begins on a
    // new line.
    const std::size_t middle = plain.find("\nmsgctxt \"a.php:lang_a=>k200\"");
    const std::size_t end = plain.size();
    auto with = [&](std::size_t at, const std::string& insert) {
        return plain.substr(0, at) + insert + plain.substr(at);
    };
    struct Case {
        const char* name;
        std::string text;
        std::string holds; // what reading it whole gives, in part
    };
    // What makes two messages the same is context and msgid together, so "m0" without a context is
    // no duplicate of the one with it. Several rows put a fault and a duplicate, or two far
    // places, into different parts; the one that comes first in the text has to be reported,
    // whichever part is done first.
    const std::vector<Case> cases = {
        {"plain", plain, "header Content-Type"},
        {"odd", odd, "header Content-Type"},
        {"a message twice, far apart",
         with(end, "\nmsgctxt \"a.php:lang_a=>k0\"\nmsgid "
                   "\"m0\"\nmsgstr \"again\"\n"),
         "duplicate message definition"},
        {"the same msgid, once without a msgctxt", with(end, "\nmsgid \"m0\"\nmsgstr \"\"\n"),
         "header Content-Type"},
        {"a message twice, a fault after both",
         with(end, "\nmsgctxt \"a.php:lang_a=>k8\"\nmsgid \"m8\"\nmsgstr \"\"\n"
                   "\nmsgid \"after\"\nmsgstr \"\"\nxyz\n"),
         "duplicate message definition"},
        {"a fault before a message defined twice",
         with(middle, "\nxyz\n") + "\nmsgctxt \"a.php:lang_a=>k0\"\nmsgid \"m0\"\nmsgstr \"\"\n",
         "keyword \"xyz\" unknown"},
        {"a second header", with(middle, "\nmsgid \"\"\nmsgstr \"x\"\n"),
         "duplicate message definition"},
        {"no UTF-8 in the middle", with(middle, "\nmsgid \"\xE9\"\nmsgstr \"\"\n"),
         "invalid multibyte sequence"},
        {"msgstr missing in the middle", with(middle, "\nmsgid \"lost\"\n"),
         "msgctxt inside a message"},
        {"msgstr missing at the end", with(end, "\nmsgctxt \"lost\"\n"), "missing 'msgstr'"},
        {"a NUL byte outside a named message",
         with(middle, std::string("\nmsgid \"n\\0ul\"\nmsgstr \"\"\n")), "a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A part as large as the text leaves a single part, which is the reading the others are
        // measured against.
        const std::string whole = Reading(c.text, c.text.size());
        // Checks that the whole reading itself gives the intended catalog or fault; without this,
        // two equally wrong readings would pass.
        ASSERT_NE(whole.find(c.holds), std::string::npos) << whole.substr(0, 200);
        // The sizes run from far below the length of a message to several messages at once, so the
        // limits fall within keywords, strings and escapes as well as between messages.
        for (const std::size_t partBytes : {1, 2, 7, 64, 500, 4000}) {
            SCOPED_TRACE(partBytes);
            EXPECT_EQ(Reading(c.text, partBytes), whole);
        }
        EXPECT_EQ(Reading(c.text, c.text.size() / 3), whole);
    }
}

// Text that is no PO file is refused at its line, as msgfmt refuses it.
TEST(PoFormatTest, RefusesWhatMsgfmtRefusesAtItsLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    const std::string header =
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    const std::vector<Case> cases = {
        {"unknown keyword", header + "msgid \"a\"\nmsgstr \"b\"\nxyz\n",
         "line 5: keyword \"xyz\" unknown"},
        {"msgstr missing", header + "msgctxt \"c\"\nmsgid \"a\"\n\nmsgid \"b\"\nmsgstr \"\"\n",
         "line 6:"},
        {"msgstr missing at the end", header + "msgid \"a\"\n", "line 3: missing 'msgstr'"},
        {"msgstr twice", header + "msgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n", "line 5:"},
        {"string not closed", header + "msgid \"a\nmsgstr \"b\"\n", "line 3: end-of-line"},
        {"unknown escape", header + "msgid \"a\\q\"\nmsgstr \"b\"\n", "line 3: invalid control"},
        {"text after a string", header + "msgid \"a\" x\nmsgstr \"b\"\n", "line 3:"},
        {"defined twice", header + "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n",
         "line 6: duplicate message definition"},
        {"not UTF-8", header + "msgid \"a\"\nmsgstr \"\xE9t\xE9\"\n", "line 3: invalid multibyte"},
        {"another charset",
         "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n",
         "line 1: it is in ISO-8859-1, and only UTF-8 PO files can be read"},
    };
    TempDir dir;
    const bool gettext = CommandOutput("msgfmt --version").second;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParsePoText(c.text);
            // Goes on to the next row, which FAIL() would not.
            ADD_FAILURE() << "read";
        } catch (const ELangDataError& e) {
            // The message must begin with the line, not just contain it: a text parsed from memory
            // has no file name to put in front.
            EXPECT_EQ(std::string(e.what()).find(c.error), 0u) << e.what();
        }
        // msgfmt can read other charsets itself, so it does not refuse that row. Without gettext
        // the rows are still checked against the parser.
        if (gettext && std::string(c.name) != "another charset") {
            const std::string po = dir.Write("bad.po", c.text);
            EXPECT_FALSE(
                CommandOutput("msgfmt --check-format -o /dev/null '" + po + "' 2>&1").second);
        }
    }
}

TEST(PoFileTest, ReadFailuresNameTheFileTheLineAndTheReason) {
    TempDir dir;
    const std::string broken =
        dir.Write("broken.po", "msgid \"a\"\nmsgstr \"b\"\nxyz\nmsgid \"c\"\nmsgstr \"d\"\n");
    try {
        ReadPoFile(broken);
        FAIL() << "read a broken PO file";
    } catch (const ELangDataError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(broken), std::string::npos) << message;
        EXPECT_NE(message.find("line 3: keyword \"xyz\" unknown"), std::string::npos) << message;
    }
    const std::string latin1 = dir.Write(
        "latin1.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n");
    EXPECT_THROW(ReadPoFile(latin1), ELangDataError);
    // A file that cannot be opened gives another type of error than one whose content is refused,
    // so callers can tell the two apart.
    EXPECT_THROW(ReadPoFile(dir / "missing.po"), EFileError);
    // Still usable after a failure.
    EXPECT_EQ(ReadPoFile(dir.Write("ok.po", "msgctxt \"c\"\nmsgid \"a\"\nmsgstr \"b\"\n"))
                  .Entries.size(),
              1u);
}

} // namespace
