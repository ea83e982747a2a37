/*
 * Checks spelling from finding dictionary files, through loading one into a TSpeller, to findings
 * on whole language files and the user's own word list. Tests that judge real French or English
 * text take their dictionary from Installed, so they depend on the machine; the others write small
 * files into a TempDir. A build without Hunspell skips the tests that need a working speller,
 * while the folder, name and word list tests still run.
 */
#include "Dictionaries.h"
#include "PersonalWords.h"
#include "SpellChecks.h"
#include "Speller.h"
#include "TestFiles.h"
#include "Tokenizer.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Spelling;
using verbilo::test::Php;
using verbilo::test::TempDir;

namespace {

// Dictionaries with names but empty paths, enough for choosing one by language, which opens no
// file.
std::vector<TDictionary> Named(std::initializer_list<const char*> names) {
    std::vector<TDictionary> dictionaries;
    for (const char* name : names) {
        dictionaries.push_back({name, "", ""});
    }
    return dictionaries;
}

// The installed dictionary of name; fails the test without it.
const TDictionary& Installed(const char* name) {
    // Static, so the folders are searched once per run and the returned references stay valid
    // until the program ends.
    static const std::vector<TDictionary> installed =
        FindDictionaries(StandardDictionaryFolders());
    for (const TDictionary& d : installed) {
        if (d.Name == name) {
            return d;
        }
    }
    // FAIL would return without a value, which a function returning a reference can't do. The
    // failure is recorded and the caller goes on with an empty dictionary.
    ADD_FAILURE() << "no dictionary " << name << " installed (scripts/bootstrap.sh installs it)";
    static const TDictionary none;
    return none;
}

// The misspelled words in the order they were reported, as UTF-8 so that failures print readably.
// Words of the English text are accepted as they stand.
std::vector<std::string> MisspelledWords(const TSpeller& speller, const std::u16string& text,
                                         const std::u16string& english = u"") {
    std::vector<std::string> out;
    for (const TMisspelling& m : Misspellings(speller, text, english)) {
        out.push_back(ToUtf8(m.Word));
    }
    return out;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(Dictionaries, FoundInFoldersByName) {
    TempDir dir;
    dir.Write("a/fr_FR.aff", "SET UTF-8\n");
    dir.Write("a/fr_FR.dic", "1\nbonjour\n");
    dir.Write("a/hyph_fr.dic", "patterns, no affixes\n");
    dir.Write("b/fr_FR.aff", "SET UTF-8\n");
    dir.Write("b/fr_FR.dic", "1\nsalut\n");
    dir.Write("b/de_DE.aff", "SET UTF-8\n");
    dir.Write("b/de_DE.dic", "1\nhallo\n");
    // The missing folder is passed over without an error, and hyph_fr.dic is left out because it
    // has no .aff beside it. The result is sorted by name, so de_DE comes first although only the
    // last folder has it.
    const auto found = FindDictionaries({dir / "missing", dir / "a", dir / "b"});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Name, "de_DE");
    EXPECT_EQ(found[1].Name, "fr_FR");
    // The earlier folder wins.
    EXPECT_EQ(found[1].DicPath, (std::filesystem::path(dir / "a") / "fr_FR.dic").string());
}

TEST(Dictionaries, LanguageToDictionary) {
    // The order matters: de_AT stands before de_DE and en_GB before en_US, so taking the first
    // name that begins with the language would fail the "de" and "en" rows. Case and the choice of
    // dash or underscore make no difference.
    const auto dictionaries =
        Named({"de_AT", "de_DE", "en_GB", "en_US", "fr", "fr_CA", "pt_BR", "pt_PT", "sr_Latn_RS"});
    const struct {
        const char* language;
        const char* dictionary; // "" for none
    } cases[] = {
        {"fr_CA", "fr_CA"}, {"fr-ca", "fr_CA"}, {"FR", "fr"},       {"de", "de_DE"},
        {"en", "en_US"},    {"pt", "pt_PT"},    {"pt-br", "pt_BR"}, {"sr", "sr_Latn_RS"},
        {"ru", ""},         {"", ""},
    };
    for (const auto& c : cases) {
        const TDictionary* d = FindDictionary(dictionaries, c.language);
        EXPECT_EQ(d ? d->Name : "", c.dictionary) << c.language;
    }
}

TEST(Speller, ChecksAgainstTheInstalledDictionaries) {
    if (!SpellingAvailable()) {
        EXPECT_THROW(TSpeller(TDictionary{"fr_FR", "x.aff", "x.dic"}), ESpellingError);
        GTEST_SKIP() << "built without Hunspell";
    }
    const TSpeller english(Installed("en_US"));
    EXPECT_EQ(MisspelledWords(english, u"The quick brown fox jumpd over the lazzy dog"),
              (Lines{"jumpd", "lazzy"}));

    const TSpeller french(Installed("fr_FR"));
    // A row's English text excuses only words it holds whole: PunBB passes, PunBBx doesn't. In the
    // row of marks, the misspelled host name goes unreported because it is part of a web address.
    const struct {
        const char* name;
        std::u16string text;
        std::u16string english;
        Lines misspelled;
    } cases[] = {
        {"accents", u"Répondre à la dicussion", u"", {"dicussion"}},
        {"escaped apostrophes", u"Vous n\\'avez pas la permision d\\'accéder", u"", {"permision"}},
        {"elision with a typographic apostrophe", u"l’accès aujourd’hui", u"", {}},
        {"marks are not words", u"<b>%s</b> messages &amp; réponses, https://exmple.org", u"", {}},
        {"words of the English text", u"Bienvenue sur PunBB", u"Welcome to PunBB", {}},
        {"only whole English words", u"Bienvenue sur PunBBx", u"Welcome to PunBB", {"PunBBx"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MisspelledWords(french, c.text, c.english), c.misspelled) << c.name;
    }
    const auto suggestions = french.Suggest(u"dicussion", 3);
    ASSERT_FALSE(suggestions.empty());
    EXPECT_LE(suggestions.size(), 3u);
    EXPECT_EQ(suggestions[0], u"discussion");
}

TEST(Speller, AcceptedWordsAreCorrect) {
    if (!SpellingAvailable()) {
        GTEST_SKIP() << "built without Hunspell";
    }
    TSpeller french(Installed("fr_FR"));
    EXPECT_FALSE(french.IsCorrect(u"Verbiloé"));
    french.Accept(u"Verbiloé");
    EXPECT_TRUE(french.IsCorrect(u"Verbiloé"));
}

TEST(Speller, DictionaryInItsOwnEncoding) {
    if (!SpellingAvailable()) {
        GTEST_SKIP() << "built without Hunspell";
    }
    // An ISO 8859-1 dictionary: words go in and suggestions come out converted.
    TempDir dir;
    // The bytes are written raw, E9 being é in ISO 8859-1. The leading 2 in the .dic file is its
    // word count.
    dir.Write("xx.aff", "SET ISO8859-1\nTRY e\xE9\n");
    dir.Write("xx.dic", "2\ncaf\xE9\nth\xE9\n");
    const TSpeller latin1(TDictionary{"xx", dir / "xx.aff", dir / "xx.dic"});
    EXPECT_TRUE(latin1.IsCorrect(u"café"));
    EXPECT_FALSE(latin1.IsCorrect(u"cafe"));
    EXPECT_FALSE(latin1.IsCorrect(u"café€")); // not in the encoding at all
    // Up to 8 are allowed, but the comparison wants exactly one, decoded back to UTF-16.
    EXPECT_EQ(latin1.Suggest(u"cafe", 8), std::vector<std::u16string>{u"café"});
}

TEST(Speller, MissingDictionaryFileIsAnError) {
    TempDir dir;
    // Needs no skip, since the constructor throws in both builds. Only the message differs: it
    // names the missing .aff file, or Hunspell when that is not built in.
    try {
        TSpeller speller(TDictionary{"xx", dir / "xx.aff", dir / "xx.dic"});
        FAIL() << "no error";
    } catch (const ESpellingError& e) {
        if (SpellingAvailable()) {
            EXPECT_NE(std::string(e.what()).find(dir / "xx.aff"), std::string::npos) << e.what();
        } else {
            EXPECT_NE(std::string(e.what()).find("Hunspell"), std::string::npos) << e.what();
        }
    }
}

TEST(SpellChecks, FindingsOfASet) {
    if (!SpellingAvailable()) {
        GTEST_SKIP() << "built without Hunspell";
    }
    // The English set has no 'Only' key, so that translation is checked with no English words to
    // excuse any of its own.
    const auto english = MyParser::TLangFiles::FromBytes(
        {{"common.php", Php("lang_common",
                            {"'lang_direction' => 'ltr',", "'Reply' => 'Reply to the discussion',",
                             "'Board' => 'Welcome to PunBB',"})}});
    // windows-1252 bytes: "Répondre à la dicussion dicussion".
    const auto local = MyParser::TLangFiles::FromBytes(
        {{"common.php",
          Php("lang_common",
              {"'lang_direction' => 'ltr',", "'lang_encoding' => 'windows-1252',",
               "'Reply' => 'R\xE9pondre \xE0 la dicussion dicussion',",
               "'Board' => 'Bienvenue sur PunBB',", "'Only' => 'Mauvaise requ\xEAte zzyzx',"})}});
    const TSpeller french(Installed("fr_FR"));
    const auto findings = CheckSpelling(*english, *local, french, 3);
    // Two findings, not three: "dicussion" stands twice in one text but is reported once. PunBB is
    // excused by the English text of 'Board'.
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].Key, "Reply");
    EXPECT_EQ(findings[0].Line, 5);
    EXPECT_STREQ(findings[0].Check, MyParser::CheckName::Spelling);
    EXPECT_TRUE(findings[0].Detail.starts_with("\"dicussion\": discussion")) << findings[0].Detail;
    EXPECT_EQ(findings[1].Key, "Only");
    EXPECT_TRUE(findings[1].Detail.starts_with("\"zzyzx\"")) << findings[1].Detail;
    // Without suggestions, the word alone.
    EXPECT_EQ(CheckSpelling(*english, *local, french, 0)[0].Detail, "\"dicussion\"");
}

TEST(SpellChecks, ARepeatedKeyIsCheckedAgainstItsOwnEnglishWord) {
    if (!SpellingAvailable()) {
        GTEST_SKIP() << "built without Hunspell";
    }
    // A name the English text holds is taken as it stands: only the second English word
    // of the key holds it.
    const auto english = MyParser::TLangFiles::FromBytes(
        {{"common.php", Php("lang_common", {"'Hi' => 'Hello',", "'Hi' => 'Hello zzyzx',"})}});
    const auto local = MyParser::TLangFiles::FromBytes(
        {{"common.php",
          Php("lang_common", {"'Hi' => 'Bonjour zzyzx',", "'Hi' => 'Bonjour zzyzx',"})}});
    const TSpeller french(Installed("fr_FR"));
    const auto findings = CheckSpelling(*english, *local, french, 0);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].Line, 3);
    const MyParser::TVariableItem& variable = *local->FindVariable("lang_common");
    // Checking a single item must pair repeated keys the same way as checking the set: item 0 is
    // reported, item 1 is not.
    EXPECT_EQ(CheckWordSpelling(*english, *local, *variable[0], french, 0).size(), 1u);
    EXPECT_TRUE(CheckWordSpelling(*english, *local, *variable[1], french, 0).empty());
}

TEST(PersonalWords, AddedWordsAreReadBack) {
    TempDir dir;
    // The folders on this path don't exist yet: Read gives an empty list rather than an error, and
    // Add has to create them.
    const TPersonalWords words(dir / "config/Verbilo/personal-words.txt");
    EXPECT_TRUE(words.Read().empty());
    words.Add(u"PunBB");
    words.Add(u"Verbiloé");
    EXPECT_EQ(words.Read(), (std::vector<std::u16string>{u"PunBB", u"Verbiloé"}));
    EXPECT_EQ(verbilo::test::ReadBytes(words.Path()), "PunBB\nVerbilo\xC3\xA9\n");
}

TEST(PersonalWords, ListsFromOtherEditorsReadAsTheirWords) {
    // A byte order mark, Windows and old Macintosh line breaks, blanks after a word.
    TempDir dir;
    // The lone \r after "forum" ends a line just as \r\n does, the empty line adds no word, and
    // "last" counts without a line break after it. The byte order mark must not stick to the first
    // word.
    const std::string path =
        dir.Write("personal-words.txt", "\xEF\xBB\xBFPunBB\r\nforum \t\rtopic\n\nlast");
    EXPECT_EQ(TPersonalWords(path).Read(),
              (std::vector<std::u16string>{u"PunBB", u"forum", u"topic", u"last"}));
}

TEST(PersonalWords, UnwritableListIsAnError) {
    TempDir dir;
    dir.Write("file", "x");
    // Its folder would have to be inside a file.
    const TPersonalWords words(dir / "file/personal-words.txt");
    try {
        words.Add(u"x");
        FAIL() << "no error";
    } catch (const ESpellingError& e) {
        EXPECT_NE(std::string(e.what()).find(dir / "file"), std::string::npos) << e.what();
    }
}
