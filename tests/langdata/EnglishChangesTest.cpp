/*
 * Exercises how a translation is followed when its English source text changes, by comparing a
 * previous English set, the current English set and a local set. The first tests run the report,
 * the checks, the upgrade and the carry by English text over small sets, and compare log lines and
 * findings exactly, order included. Later ones cover the review marks, which silence a finding for
 * one word as long as its English text stays the same, and their file, from marking through saving
 * to reading back. The last ones test the word-by-word difference and the lookup of one word's
 * earlier English.
 */
#include "MyParser.h"
#include "Platform.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace MyParser;
using verbilo::test::Php;
using verbilo::test::ReadBytes;
using verbilo::test::TempDir;
using Lines = std::vector<std::string>;

// The checks' findings of one kind, as "variable=>key: detail".
Lines FindingsOf(const TCheckResult& result, std::string_view check) {
    // The order of result.Findings is kept, so callers that compare the list also test the order
    // in which the checks report.
    Lines found;
    for (const TFinding& f : result.Findings) {
        if (f.Check == check) {
            found.push_back(f.Variable + "=>" + f.Key + ": " + f.Detail);
        }
    }
    return found;
}

std::string Hex(std::uint64_t value) {
    // Sixteen hex digits for 64 bits, plus the terminating zero that snprintf writes.
    char hex[17];
    // Padding with zeros keeps the width at 16 for small hashes, as the expected marks file needs.
    // The cast makes the argument match %llx on platforms where uint64_t is another type.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(value));
    return hex;
}

TEST(EnglishChanges, ReportAndCheckFindTheWordsWhoseEnglishChanged) {
    const struct {
        const char* name;
        std::vector<verbilo::test::TFileText> previous, english, local;
        Lines reported;
        Lines found; // english-changed findings
    } cases[] = {
        {"a changed value",
         {{"a.php", Php("lang_a", {"'k' => 'Old text',"})}},
         {{"a.php", Php("lang_a", {"'k' => 'New text',"})}},
         {{"a.php", Php("lang_a", {"'k' => 'Vieux',"})}},
         {"a.php Line:3 : lang_a=>k"},
         {"lang_a=>k: English was \"Old text\", now \"New text\""}},
        {"an unchanged value",
         {{"a.php", Php("lang_a", {"'k' => 'Same',"})}},
         {{"a.php", Php("lang_a", {"'k' => 'Same',"})}},
         {{"a.php", Php("lang_a", {"'k' => 'Pareil',"})}},
         {},
         {}},
        {"changed to what the local text already says",
         {{"a.php", Php("lang_a", {"'k' => 'Old',"})}},
         {{"a.php", Php("lang_a", {"'k' => 'OK',"})}},
         {{"a.php", Php("lang_a", {"'k' => 'OK',"})}},
         {},
         {}},
        {"a key only in one English set",
         {{"a.php", Php("lang_a", {"'gone' => 'Gone',"})}},
         {{"a.php", Php("lang_a", {"'new' => 'New',"})}},
         {{"a.php", Php("lang_a", {"'gone' => 'Parti',", "'new' => 'Neu',"})}},
         {},
         {}},
        {"a repeated key: the n-th local word against the n-th English one, as the checks",
         {{"a.php", Php("lang_a", {"'k' => 'One',", "'k' => 'Two',"})}},
         {{"a.php", Php("lang_a", {"'k' => 'Uno',", "'k' => 'Two',"})}},
         {{"a.php", Php("lang_a", {"'k' => 'Un',", "'k' => 'Deux',"})}},
         {"a.php Line:3 : lang_a=>k"},
         {"lang_a=>k: English was \"One\", now \"Uno\""}},
        {"a variable that moved to another file",
         {{"old.php", Php("lang_a", {"'k' => 'Old',"})}},
         {{"new.php", Php("lang_a", {"'k' => 'New',"})}},
         {{"old.php", Php("lang_a", {"'k' => 'Alt',"})}},
         {"old.php Line:3 : lang_a=>k"},
         {"lang_a=>k: English was \"Old\", now \"New\""}},
        {"a renamed key that carries its translation",
         {{"a.php", Php("lang_a", {"'Old name' => 'Text',"})}},
         {{"a.php", Php("lang_a", {"'New name' => 'Text',"})}},
         {{"a.php", Php("lang_a", {"'New name' => 'Texte',"})}},
         {},
         {"lang_a=>New name: carried from the key \"Old name\" by the English \"Text\""}},
        {"a long text is shortened",
         {{"a.php", Php("lang_a", {"'k' => '" + std::string(50, 'a') + "',"})}},
         {{"a.php", Php("lang_a", {"'k' => '" + std::string(50, 'b') + "',"})}},
         {{"a.php", Php("lang_a", {"'k' => 'x',"})}},
         {"a.php Line:3 : lang_a=>k"},
         {"lang_a=>k: English was \"" + std::string(40, 'a') + "...\", now \"" +
          std::string(40, 'b') + "...\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto previous = TLangFiles::FromBytes(c.previous);
        const auto english = TLangFiles::FromBytes(c.english);
        const auto local = TLangFiles::FromBytes(c.local);
        // The entry put in beforehand shows that the report appends to the log and leaves earlier
        // lines alone.
        TLog log = {"before"};
        // The return value is true when there is nothing to report, not when changes were found.
        EXPECT_EQ(ReportChangedEnglish(*previous, *english, *local, log), c.reported.empty());
        Lines expected = {"before"};
        expected.insert(expected.end(), c.reported.begin(), c.reported.end());
        EXPECT_EQ(log, expected);

        EXPECT_EQ(FindingsOf(CheckLangFiles(*english, *local, previous.get()),
                             CheckName::EnglishChanged),
                  c.found);
        EXPECT_TRUE(
            FindingsOf(CheckLangFiles(*english, *local), CheckName::EnglishChanged).empty());
        // One word checked again finds what the whole set's check found of it.
        const TCheckResult whole = CheckLangFiles(*english, *local, previous.get());
        // The loops below go through files, variables and words in the set's own order, so the
        // collected findings can be compared with the whole check's list without sorting.
        Lines again;
        for (const TLangFile* file : *local) {
            for (const TVariableItem* variable : file->Variables) {
                for (const TWordItem* word : *variable) {
                    // Wrapping the single word's findings in a TCheckResult lets FindingsOf filter
                    // and format them just like those of a whole set.
                    TCheckResult one;
                    one.Findings = CheckWord(*english, *local, *word, previous.get()).Findings;
                    for (const std::string& f : FindingsOf(one, CheckName::EnglishChanged)) {
                        again.push_back(f);
                    }
                }
            }
        }
        EXPECT_EQ(again, FindingsOf(whole, CheckName::EnglishChanged));
    }
}

struct Folders {
    // Must stay the first member: members are initialised in the order they are declared, and the
    // folders below are made through dir.
    TempDir dir;
    std::string previous = dir.MakeDir("previous");
    std::string english = dir.MakeDir("english");
    std::string old = dir.MakeDir("old");
    std::string output = dir.MakeDir("output");
};

TEST(EnglishChanges, UpgradeCarriesRenamedKeysAndReportsBothSections) {
    Folders f;
    // Against the current English below, "Old name" and "Untranslated" are renamed with their text
    // kept, "Old other" is renamed and reworded, and "reworded" changes its text alone.
    f.dir.Write("previous/a.php",
                Php("lang_a",
                    {"'same' => 'Same',", "'reworded' => 'Old words',", "'Old name' => 'Renamed',",
                     "'Old other' => 'Before',", "'Untranslated' => 'Only in English',"}));
    f.dir.Write("english/a.php",
                Php("lang_a",
                    {"'same' => 'Same',", "'reworded' => 'New words',", "'New name' => 'Renamed',",
                     "'New other' => 'After',", "'fresh' => 'Only in English',"}));
    // There is no "Untranslated" here, so although "fresh" has the same English text, there is no
    // translation to carry to it.
    f.dir.Write("old/a.php",
                Php("lang_a", {"'same' => 'Pareil',", "'reworded' => 'Vieux mots',",
                               "'Old name' => 'Renomme',", "'Old other' => 'Avant',"}));
    const auto previous = TLangFiles::FromBytes({});
    previous->LoadFromFolder(f.previous);

    std::unique_ptr<TLangFiles> localFiles;
    std::unique_ptr<TLangFiles> orgFiles;
    TLog log;
    // With a previous set given, the log gains the last two sections, and translations are carried
    // to renamed keys whose English text stayed the same.
    UpgradeLangFiles(f.english, f.old, localFiles, &orgFiles, log, previous.get());
    EXPECT_EQ(
        log,
        (Lines{"--------- deprecated words ---------", "", "a.php Line:5 : lang_a=>Old name",
               "a.php Line:6 : lang_a=>Old other", "", "--------- New words ---------", "",
               "a.php Line:5 : lang_a=>New name", "a.php Line:6 : lang_a=>New other",
               "a.php Line:7 : lang_a=>fresh", "", "--------- Changed English words ---------", "",
               "a.php Line:4 : lang_a=>reworded", "",
               "--------- Carried by English text ---------", "",
               "a.php Line:5 : lang_a=>New name"}));
    const TVariableItem* a = localFiles->FindVariable("lang_a");
    EXPECT_EQ(a->GetValue("New name"), "Renomme");
    // A carried translation counts as a change to the word, unlike a value that was merely loaded.
    EXPECT_TRUE(a->FindWord("New name")->Modified);
    // Its English text changed too: nothing says the old translation fits.
    EXPECT_EQ(a->GetValue("New other"), "After");
    // Not an old key: the old translation never had it.
    EXPECT_EQ(a->GetValue("fresh"), "Only in English");

    // "New other" gives no finding: the previous English has neither its key nor its text "After",
    // so there is nothing to compare it with.
    EXPECT_EQ(FindingsOf(CheckLangFiles(*orgFiles, *localFiles, previous.get()),
                         CheckName::EnglishChanged),
              (Lines{"lang_a=>reworded: English was \"Old words\", now \"New words\"",
                     "lang_a=>New name: carried from the key \"Old name\" by the English "
                     "\"Renamed\""}));

    // Without the previous English set, the upgrade is as it always was.
    TLog plain;
    UpgradeLangFiles(f.english, f.old, localFiles, &orgFiles, plain);
    // The first ten entries run from the deprecated heading to the line for "fresh". The blank
    // line after them belongs to the sections that a previous set adds.
    EXPECT_EQ(plain, Lines(log.begin(), log.begin() + 10));
    // The variable is looked up afresh, because the pointer a was taken from the first run's set.
    // Without a carry the word holds the English text.
    EXPECT_EQ(localFiles->FindVariable("lang_a")->GetValue("New name"), "Renamed");
}

TEST(EnglishChanges, TheCarryByEnglishTextPairsARepeatedKeysNthWordWithTheNth) {
    // "a" was renamed "n", which English has twice; the old translation has one "n" of its
    // own, which the import gives the first, and the second takes the text of "a".
    const auto previous =
        TLangFiles::FromBytes({{"a.php", Php("lang_a", {"'k' => 'One',", "'a' => 'Hi',"})}});
    const auto english = TLangFiles::FromBytes(
        {{"a.php", Php("lang_a", {"'k' => 'One',", "'n' => 'Hi',", "'n' => 'Hi',"})}});
    const auto old = TLangFiles::FromBytes(
        {{"a.php", Php("lang_a", {"'k' => 'Un',", "'a' => 'Salut',", "'n' => 'Propre',"})}});
    // The second "n" still holds the English "Hi", so it is open for a carried text, while the
    // first has a translation of its own.
    const auto local = TLangFiles::FromBytes(
        {{"a.php", Php("lang_a", {"'k' => 'Un',", "'n' => 'Propre',", "'n' => 'Hi',"})}});
    std::vector<std::string> carried;
    CarryByEnglishText(*local, *old, *previous, *english, carried);
    EXPECT_EQ(carried, Lines{"a.php Line:5 : lang_a=>n"});
    const TVariableItem& a = *local->FindVariable("lang_a");
    // Words are taken by position here, since the key "n" alone does not tell the two apart.
    EXPECT_EQ(a[1]->Value, "Propre");
    EXPECT_EQ(a[2]->Value, "Salut");
}

TEST(EnglishChanges, ReviewMarksAcceptAWordUntilItsEnglishChangesAgain) {
    TempDir dir;
    dir.Write("local/a.php",
              Php("lang_a", {"'k' => 'Options',", "'k' => 'Alt',", "'c' => 'Nouveau',"}));
    // The previous set holds "c" alone, so the two "k" words can only show up as untranslated, and
    // "c" only as changed.
    const auto previous = TLangFiles::FromBytes({{"a.php", Php("lang_a", {"'c' => 'Old',"})}});
    const auto english = TLangFiles::FromBytes(
        {{"a.php", Php("lang_a", {"'k' => 'Options',", "'k' => 'Alt',", "'c' => 'New',"})}});
    auto local = TLangFiles::FromBytes({});
    local->LoadFromFolder(dir / "local");
    EXPECT_TRUE(local->ReviewMarks.Empty());

    // Untranslated findings are put before the changed ones whatever order the checks used, so the
    // expected lists below follow that order.
    auto check = [&](const TLangFiles& set) {
        const TCheckResult result = CheckLangFiles(*english, set, previous.get());
        Lines found = FindingsOf(result, CheckName::Untranslated);
        for (const std::string& f : FindingsOf(result, CheckName::EnglishChanged)) {
            found.push_back(f);
        }
        return found;
    };
    EXPECT_EQ(check(*local),
              (Lines{"lang_a=>k: same text as English", "lang_a=>k: same text as English",
                     "lang_a=>c: English was \"Old\", now \"New\""}));

    const TVariableItem* a = local->FindVariable("lang_a");
    // The English text given is the one the mark is tied to. The marks file stores its hash, not
    // the text itself.
    local->ReviewMarks.MarkReviewed(*(*a)[0], "Options");
    local->ReviewMarks.MarkReviewed(*(*a)[2], "New");
    local->SetModified();
    // The second "k" is still found: a mark covers one occurrence of a key, not each word that
    // shares it.
    EXPECT_EQ(check(*local), (Lines{"lang_a=>k: same text as English"}));
    const TCheckResult result = CheckLangFiles(*english, *local, previous.get());
    EXPECT_FALSE(result.IsUntranslated((*a)[0]));
    EXPECT_TRUE(result.IsUntranslated((*a)[1]));
    EXPECT_FALSE(CheckWord(*english, *local, *(*a)[0], previous.get()).Untranslated);

    // Saved beside the language files, which stay as they were, and read with them.
    const std::string before = ReadBytes(dir / "local/a.php");
    local->SaveToFolder(dir / "local", false);
    EXPECT_EQ(ReadBytes(dir / "local/a.php"), before);
    // The marks are written sorted, "c" before "k", though "k" was marked first. Fields are
    // separated by tabs, and the 1 counts occurrences of the key from one, so it is not the word's
    // place in the variable.
    EXPECT_EQ(ReadBytes(dir / "local/.verbilo-reviewed"),
              "# Words reviewed in Verbilo: file, variable=>key, n-th word of the key, English "
              "hash\n"
              "a.php\tlang_a=>c\t1\t" +
                  Hex(EnglishTextHash("New")) + "\na.php\tlang_a=>k\t1\t" +
                  Hex(EnglishTextHash("Options")) + "\n");
    EXPECT_FALSE(local->ReviewMarks.Changed());

    auto again = TLangFiles::FromBytes({});
    again->LoadFromFolder(dir / "local");
    // The marks file lies in the same folder but is not counted as a language file.
    EXPECT_EQ(again->Count(), 1);
    EXPECT_EQ(check(*again), (Lines{"lang_a=>k: same text as English"}));

    // English changes the reviewed text again: the mark lapses.
    const auto newer = TLangFiles::FromBytes(
        {{"a.php", Php("lang_a", {"'k' => 'Options',", "'k' => 'Alt',", "'c' => 'Newer',"})}});
    // The former current set now serves as the previous one. The mark on "c" holds the hash of
    // "New", which no longer matches "Newer", so the finding returns.
    EXPECT_EQ(FindingsOf(CheckLangFiles(*newer, *again, english.get()), CheckName::EnglishChanged),
              (Lines{"lang_a=>c: English was \"New\", now \"Newer\""}));
}

TEST(EnglishChanges, ReviewMarksFileReadsWhatItWroteAndSkipsOtherLines) {
    // A space in the file name, a backslash in a key and a repeated key must each survive writing
    // and reading.
    const auto set = TLangFiles::FromBytes(
        {{"a b.php", Php("lang_a", {"'tab\\there' => 'x',", "'k' => 'y',", "'k' => 'z',"})}});
    const TVariableItem* a = set->FindVariable("lang_a");
    TReviewMarks marks;
    for (const TWordItem* word : *a) {
        marks.MarkReviewed(*word, "English");
    }
    TReviewMarks read;
    // The appended lines must not become marks. Some lack the fields or are empty; in others the
    // hash is no number, has capital digits, has 15 digits instead of 16, or reaches 16 characters
    // only by a plus sign, which a lenient number parser would accept.
    read.Read(marks.Bytes() + "garbage line\nx\ty\tz\tnot-a-hash\n\n" +
              "x\ty\tz\t0123456789ABCDEF\nx\ty\tz\t0123456789abcde\nx\ty\tz\t+123456789abcdef\n");
    // Equal bytes show that the skipped lines are dropped and would not be written out again.
    EXPECT_EQ(read.Bytes(), marks.Bytes());
    for (const TWordItem* word : *a) {
        EXPECT_TRUE(read.IsReviewed(*word, "English"));
        // The comparison of the English text is case-sensitive, so even a change of one capital
        // makes a mark lapse.
        EXPECT_FALSE(read.IsReviewed(*word, "english"));
    }
    EXPECT_FALSE(read.Changed());

    // An unreadable marks file fails the load with its name.
    TempDir dir;
    // A folder with the name of the marks file exists but cannot be read as a file, which forces
    // the error.
    dir.MakeDir("local/.verbilo-reviewed");
    auto local = TLangFiles::FromBytes({});
    try {
        local->LoadFromFolder(dir / "local");
        FAIL() << "no error";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.path(),
                  Platform::IncludeTrailingDelimiter(dir / "local") + ".verbilo-reviewed");
    }
}

} // namespace

namespace {

TEST(EnglishChanges, WordDifferenceMarksRemovedAndAddedWords) {
    using K = TDiffPart::TKind;
    // A space belongs to the word before it, as in "new ". Neighbouring words of one kind are
    // joined into one part, a replaced word gives the removed part before the added one, and an
    // empty side leaves a single part.
    const struct {
        const char* before;
        const char* after;
        std::vector<std::pair<K, std::string>> parts;
    } cases[] = {
        {"Post a reply",
         "Post a new reply",
         {{K::Same, "Post a "}, {K::Added, "new "}, {K::Same, "reply"}}},
        {"You have %s posts",
         "You wrote %s posts",
         {{K::Same, "You "}, {K::Removed, "have "}, {K::Added, "wrote "}, {K::Same, "%s posts"}}},
        {"Same", "Same", {{K::Same, "Same"}}},
        {"", "New", {{K::Added, "New"}}},
        {"Gone", "", {{K::Removed, "Gone"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        std::vector<std::pair<K, std::string>> parts;
        for (const TDiffPart& part : WordDifference(c.before, c.after)) {
            parts.emplace_back(part.Kind, part.Text);
        }
        EXPECT_EQ(parts, c.parts);
    }
}

TEST(EnglishChanges, EnglishChangeOfAWordNamesWhatEnglishSaidBefore) {
    // The second "k" and the pair "gone" and "moved" test the two ways to find the earlier word:
    // by key and occurrence, and by equal English text when the key is new.
    const auto previous = TLangFiles::FromBytes(
        {{"a.php", Php("lang_a", {"'k' => 'Old',", "'k' => 'Two',", "'gone' => 'Kept',"})}});
    const auto english = TLangFiles::FromBytes(
        {{"a.php", Php("lang_a", {"'k' => 'New',", "'k' => 'Deux',", "'moved' => 'Kept',"})}});
    const auto local = TLangFiles::FromBytes(
        {{"a.php", Php("lang_a", {"'k' => 'x',", "'k' => 'y',", "'moved' => 'z',"})}});
    const TVariableItem* a = local->FindVariable("lang_a");
    // The current English comes first and the previous one second, the reverse of
    // ReportChangedEnglish. Both have the same type, so the compiler would not notice a swap.
    const TEnglishChange first = EnglishChangeOf(*english, *previous, *(*a)[0]);
    ASSERT_NE(first.Previous, nullptr);
    EXPECT_EQ(first.Previous->Value, "Old");
    EXPECT_EQ(first.English->Value, "New");
    EXPECT_EQ(EnglishChangeOf(*english, *previous, *(*a)[1]).Previous->Value, "Two");
    // "moved" is missing from the previous set, but its text "Kept" stood there under "gone", so
    // that word is returned and Renamed is set.
    const TEnglishChange moved = EnglishChangeOf(*english, *previous, *(*a)[2]);
    ASSERT_NE(moved.Previous, nullptr);
    EXPECT_TRUE(moved.Renamed);
    EXPECT_EQ(moved.Previous->Key, "gone");
    // A set compared with itself has no changes, and a null Previous says so. Callers must test it
    // before they read through it.
    EXPECT_EQ(EnglishChangeOf(*english, *english, *(*a)[0]).Previous, nullptr);
}

} // namespace
