/*
 * Runs the checks of a local language set against its English one at every level: two bare
 * strings, whole sets built in memory, one word alone, and a kept result that is joined and
 * rechecked while its words are edited. The faster or narrower ways are mostly judged against a
 * plain check of the whole set, so the tests say that the answers agree instead of listing each
 * one. Findings point at the words of the local set, and the look-ups go by that pointer, so a set
 * has to outlive its results and a word of another load of the same bytes is another word. A value
 * is set first and rechecked afterwards, since the result is asked about the new text only after
 * the recheck.
 */
#include "Checks.h"
#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace MyParser;
using verbilo::test::PhpLines;

namespace MyParser {
// Googletest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// TFileProgress; in the unnamed namespace below it would not be found. It lets a failed comparison
// of Progress tell its figures by name. A field added to TFileProgress should be added here too,
// or two unequal entries could print alike.
void PrintTo(const TFileProgress& p, std::ostream* os) {
    *os << p.FileName << " words " << p.Words << " translated " << p.Translated << " identical "
        << p.Identical << " missing " << p.Missing << " findings " << p.Findings;
}
} // namespace MyParser

namespace {

// "check: detail" of every finding of value against english.
std::vector<std::string> Found(const std::string& english, const std::string& local) {
    // The code page decides which bytes are letters: in windows-1252 the byte E9 is an accented e,
    // so the "identical accented" case counts as text left in English.
    TCodePage codePage("windows-1252");
    std::vector<std::string> out;
    for (const auto& [check, detail] : CheckValue(english, local, codePage)) {
        // The finding's kind and its detail are joined into one string, so a case pins the full
        // wording of the message and a changed text fails here.
        out.push_back(std::string(check) + ": " + detail);
    }
    return out;
}

using Lines = std::vector<std::string>;

} // namespace

// Each case compares the whole list of findings, so it also proves that no other check speaks up.
// Equal texts are a finding only when letters remain beside placeholders and tags: "%s posts" is
// one, "%s: %d <br>" is not. Plain placeholders must keep their order, numbered ones may change
// it, and "%%" counts as a placeholder of its own. An empty local text gives the one finding
// "emptied" and none about lost contents.
TEST(Checks, ValueAgainstEnglish) {
    const struct {
        const char* name;
        std::string english, local;
        Lines found;
    } cases[] = {
        {"translated", "Reply to %s", "Répondre à %s", {}},
        {"placeholder lost",
         "%d posts by %s",
         "%d messages",
         {"placeholders: English %d %s, local %d"}},
        {"placeholder kind", "%d new", "%s nouveaux", {"placeholders: English %d, local %s"}},
        {"placeholder order",
         "%s of %d",
         "%d de %s",
         {"placeholders: English %s %d, local %d %s"}},
        {"numbered in any order", "%1$s of %2$d", "%2$d de %1$s", {}},
        {"percent sign", "100%% sure", "sûr à 100", {"placeholders: English %%, local none"}},
        {"padded and precise", "%05.2f MB", "%05.2f Mo", {}},
        {"tag dropped",
         "<strong>Note</strong>: x",
         "Note : x",
         {"html-tags: English <strong> </strong>, local none"}},
        {"tag case and attributes",
         "<a href=\"x\">here</a>",
         "<A HREF=\"y\">ici</A>",
         {"html-attributes: English href=x, local href=y"}},
        {"not a tag", "a < b and c > d", "a < b et c > d", {}},
        {"identical", "Forum", "Forum", {"untranslated: same text as English"}},
        {"identical without letters", "%s: %d <br>", "%s: %d <br>", {}},
        {"identical with letters", "%s posts", "%s posts", {"untranslated: same text as English"}},
        {"identical accented", "\xe9t\xe9", "\xe9t\xe9", {"untranslated: same text as English"}},
        {"leading space", " and", "et", {"spaces: leading: English 1 space, local none"}},
        {"trailing spaces",
         "Name: ",
         "Nom :  ",
         {"spaces: trailing: English 1 space, local 2 spaces"}},
        {"unsafe",
         "It's",
         "C'est",
         {"unsafe-value: the value holds an apostrophe without a backslash before it"}},
        {"empty local", "Text", "", {"emptied: the local text is empty, the English one is not"}},
    };
    // The case's name goes into the failure message, as all cases share this one expectation.
    for (const auto& c : cases) {
        EXPECT_EQ(Found(c.english, c.local), c.found) << c.name;
    }
}

// The two sets differ in each direction: a file and a key only in English, a file and a key only
// in the local set. Missing and extra files become findings, while a missing key only raises a
// figure and an extra key gives no finding at all.
TEST(Checks, SetsFileByFileWithProgress) {
    auto english = TLangFiles::FromBytes({
        {"common.php",
         PhpLines("lang_common", "'lang_encoding' => 'windows-1252',\n'Forum' => 'Forum',\n"
                                 "'Posts' => '%d posts',\n'Units' => array('B', 'KiB'),\n"
                                 "'Only en' => 'x',\n")},
        {"index.php", PhpLines("lang_index", "'Topics' => 'Topics',\n")},
    });
    auto local = TLangFiles::FromBytes({
        {"common.php",
         PhpLines("lang_common", "'lang_encoding' => 'windows-1252',\n'Forum' => 'Forum',\n"
                                 "'Posts' => 'messages',\n'Units' => array('o', 'KiB'),\n"
                                 "'Only local' => 'y',\n")},
        {"extra.php", PhpLines("lang_extra", "'k' => 'v',\n")},
    });
    const TCheckResult result = CheckLangFiles(*english, *local);
    Lines lines;
    for (const TFinding& f : result.Findings) {
        // The position, variable, key and kind are enough here; the wording of the details is left
        // to the test of single values.
        lines.push_back(f.FileName + ":" + std::to_string(f.Line) + " " + f.Variable + "=>" +
                        f.Key + " " + f.Check);
    }
    EXPECT_EQ(lines, (Lines{
                         "common.php:4 lang_common=>Forum untranslated",
                         "common.php:5 lang_common=>Posts placeholders",
                         "common.php:6 lang_common=>Units untranslated",
                         "extra.php:0 => file-not-in-english",
                         "index.php:0 => file-not-in-local",
                     }));
    // One entry for each local file, common.php and extra.php. An English file the local set lacks
    // gets a finding but no progress of its own, as the later test with joined findings shows too:
    // three English files, two local ones, two entries.
    ASSERT_EQ(result.Progress.size(), 2u);
    const TFileProgress& common = result.Progress[0];
    EXPECT_EQ(common.FileName, "common.php");
    // Both sides hold six words in this file, each element of Units being a word, so the 6 alone
    // does not tell which side is counted. Where the sides differ, in the test of the progress
    // after rechecks, Words() gives 5 for five local words and four English ones.
    EXPECT_EQ(common.Words, 6);
    // The encoding reads the same on both sides and still counts as translated, since equal
    // settings are no text left in English.
    EXPECT_EQ(common.Translated, 3) << "encoding, Posts, the first unit";
    // Forum and the second unit, KiB.
    EXPECT_EQ(common.Identical, 2);
    // "Only en" is the English word without a local one. "Only local" is not counted as
    // translated, identical or missing.
    EXPECT_EQ(common.Missing, 1);
    EXPECT_EQ(common.Findings, 3);

    const TVariableItem* lang = local->FindVariable("lang_common");
    EXPECT_TRUE(result.HasFindings(lang->FindWord("Forum")));
    EXPECT_TRUE(result.IsUntranslated(lang->FindWord("Forum")));
    EXPECT_FALSE(result.HasFindings(lang->FindWord("Only local")));
    // The elements of an array are words of the variable in their own right: 0 is the encoding, 1
    // Forum, 2 Posts, 3 and 4 the units "o" and "KiB". Both units have the key Units, so only the
    // index tells the identical one from the translated one.
    EXPECT_TRUE(result.HasFindings((*lang)[4]));
    EXPECT_FALSE(result.HasFindings((*lang)[3]));

    // Handed on as found instead of kept: the same findings in the same order, and the
    // same answers about every word.
    Lines streamed;
    // With a receiver each finding is moved out to it and Findings stays empty. The figures and
    // the states of the words are kept all the same, so HasFindings must not depend on the list.
    const TCheckResult states = CheckLangFiles(*english, *local, nullptr, [&](TFinding&& f) {
        streamed.push_back(f.FileName + ":" + std::to_string(f.Line) + " " + f.Variable + "=>" +
                           f.Key + " " + f.Check);
    });
    EXPECT_EQ(streamed, lines);
    EXPECT_TRUE(states.Findings.empty());
    ASSERT_EQ(states.Progress.size(), 2u);
    EXPECT_EQ(states.Progress[0].Findings, 3);
    for (const TLangFile* file : *local) {
        for (const TVariableItem* variable : file->Variables) {
            for (const TWordItem* word : *variable) {
                EXPECT_EQ(states.HasFindings(word), result.HasFindings(word)) << word->Key;
                EXPECT_EQ(states.IsUntranslated(word), result.IsUntranslated(word)) << word->Key;
            }
        }
    }
}

// The set has one word, its encoding, so the single finding shows that an unknown code page is
// told once, at the line of the setting, and brings no further findings with it.
TEST(Checks, UnknownEncoding) {
    auto english = TLangFiles::FromBytes(
        {{"common.php", PhpLines("lang_common", "'lang_encoding' => 'utf-8',\n")}});
    auto local = TLangFiles::FromBytes(
        {{"common.php", PhpLines("lang_common", "'lang_encoding' => 'klingon-8',\n")}});
    const TCheckResult result = CheckLangFiles(*english, *local);
    ASSERT_EQ(result.Findings.size(), 1u);
    // Check is a C string, so its text is compared; EXPECT_EQ would compare the two pointers.
    EXPECT_STREQ(result.Findings[0].Check, CheckName::UnknownEncoding);
    EXPECT_EQ(result.Findings[0].Detail, "\"klingon-8\" is not a known code page");
    EXPECT_EQ(result.Findings[0].Line, 3);
}

// CheckWord must give for one word what the whole check gives for it, first as loaded and again
// after nearly every value was edited. The encoding is edited too, from an unknown one to a known
// one, so CheckWord has to go by the set as it stands now.
TEST(Checks, OneWordAsTheWholeSetFindsIt) {
    auto english = TLangFiles::FromBytes(
        {{"common.php",
          PhpLines("lang_common", "'lang_encoding' => 'utf-8',\n'Forum' => 'Forum',\n"
                                  "'Posts' => '%d posts',\n"
                                  "'Units' => array('B', 'KiB'),\n'Empty' => 'x',\n")}});
    auto local = TLangFiles::FromBytes(
        {{"common.php",
          PhpLines("lang_common", "'lang_encoding' => 'klingon-8',\n'Forum' => 'Forum',\n"
                                  "'Posts' => 'messages',\n"
                                  "'Units' => array('o', 'KiB'),\n'Empty' => '',\n"
                                  "'Only local' => 'It\\'s',\n")}});
    auto checksOf = [](const std::vector<TFinding>& findings, const TWordItem* word) {
        Lines out;
        for (const TFinding& f : findings) {
            // Findings about a file belong to no word of the set, so the comparison by pointer
            // leaves them out.
            if (f.Word == word) {
                out.push_back(std::to_string(f.Line) + " " + f.Variable + "=>" + f.Key + " " +
                              f.Check + ": " + f.Detail);
            }
        }
        return out;
    };
    // The whole check is made anew on each call, as the sets may have been edited since the last
    // one.
    auto expectSame = [&](const char* when) {
        const TCheckResult whole = CheckLangFiles(*english, *local);
        for (const TWordItem* word : *local->FindVariable("lang_common")) {
            const TWordCheck one = CheckWord(*english, *local, *word);
            EXPECT_EQ(checksOf(one.Findings, word), checksOf(whole.Findings, word))
                << when << ", line " << word->LineIndex + 1;
            // checksOf has dropped whatever does not belong to the word, so the sizes are compared
            // as well: CheckWord may not return findings of other words.
            EXPECT_EQ(one.Findings.size(), checksOf(whole.Findings, word).size()) << when;
            EXPECT_EQ(one.Untranslated, whole.IsUntranslated(word))
                << when << ", line " << word->LineIndex + 1;
        }
    };
    expectSame("as loaded");
    // By index: 0 is the encoding, 1 Forum, 2 Posts, 3 and 4 the two units, 5 Empty, 6 "Only
    // local". The edits cure some findings and make others: "%d messages" has its placeholder
    // back, while "C'est" loses the backslash that "It\'s" had.
    TVariableItem* lang = local->FindVariable("lang_common");
    (*lang)[0]->SetValue("utf-8");
    (*lang)[1]->SetValue("Forum ");
    (*lang)[2]->SetValue("%d messages");
    (*lang)[4]->SetValue("Kio");
    (*lang)[5]->SetValue("Empty");
    (*lang)[6]->SetValue("C'est");
    expectSame("after editing");
    // "Forum " is no longer equal to "Forum", so the untranslated finding gives way to the one
    // about the trailing space.
    EXPECT_EQ(CheckWord(*english, *local, *(*lang)[1]).Findings.size(), 1u) << "spaces";
    // The word has no English counterpart; the check of the value by itself is still made.
    EXPECT_EQ(CheckWord(*english, *local, *(*lang)[6]).Findings.size(), 1u) << "unsafe";
}

// The n-th word of a key pairs with the n-th English word of that key, also where the key
// comes again further down, more often on one side than on the other, and in a variable
// long enough to be looked up through its index. Each word's findings as a whole check
// has them must be those of a check of that word alone.
TEST(Checks, WordsOfAKeyThatComesAgainPairInOrder) {
    // The elements of an array count as words of its key, in one row with later plain entries of
    // the same key. English has "Apple", "Again" for a and "One", "Two", "Three" for l.
    const std::string englishEntries =
        "'a' => 'Apple',\n'b' => 'Bee',\n'l' => array('One', 'Two', 'Three'),\n"
        "'c' => 'Cat',\n'a' => 'Again',\n'd' => 'Dog',\n'e' => 'Egg',\n'f' => 'Fig',\n"
        "'g' => 'Gin',\n";
    // Paired by their turn, a gives "Pomme" with "Apple", "Again" with "Again" and "Apple" with
    // nothing; l gives "Un" with "One", "Two" with "Two", "Three" with "Three" and "Four" with
    // nothing. A search for any equal English text would wrongly call the last "Apple"
    // untranslated.
    const std::string localEntries =
        "'b' => 'Bee',\n'a' => 'Pomme',\n'l' => array('Un', 'Two'),\n'a' => 'Again',\n"
        "'c' => 'Chat',\n'a' => 'Apple',\n'l' => 'Three',\n'l' => 'Four',\n'd' => 'Dog',\n"
        "'e' => 'Oeuf',\n'f' => 'Figue',\n'g' => 'Gin',\n";
    auto english = TLangFiles::FromBytes({{"t.php", PhpLines("lang_t", englishEntries)}});
    auto local = TLangFiles::FromBytes({{"t.php", PhpLines("lang_t", localEntries)}});
    const TCheckResult whole = CheckLangFiles(*english, *local);
    Lines untranslated;
    for (const TWordItem* word : *local->FindVariable("lang_t")) {
        if (whole.IsUntranslated(word)) {
            untranslated.push_back(word->Key.str() + " " + word->Value.str());
        }
        const TWordCheck one = CheckWord(*english, *local, *word);
        EXPECT_EQ(one.Untranslated, whole.IsUntranslated(word)) << word->Key << " " << word->Value;
    }
    // "Apple" is the third local 'a', which has no English counterpart; "Three" the third
    // 'l', which has one; the fourth 'l' has none.
    EXPECT_EQ(untranslated, (Lines{"b Bee", "l Two", "a Again", "l Three", "d Dog", "g Gin"}));
}

TEST(Checks, RepeatedKeysAndDoubleQuotedLines) {
    const std::string entries = "'sig' => 'robot'.\"\\n\".'(no reply)',\n"
                                "'k' => 'first',\n"
                                "'q' => \"it's\", 'r' => 'v',\n"
                                "'k' => 'again',\n";
    auto english = TLangFiles::FromBytes({{"t.php", PhpLines("lang_t", entries)}});
    auto local = TLangFiles::FromBytes({{"t.php", PhpLines("lang_t", entries)}});
    const TCheckResult result = CheckLangFiles(*english, *local);
    Lines found;
    for (const TFinding& f : result.Findings) {
        // Equal texts on both sides make words untranslated throughout; those findings are left
        // out to keep the list to the two kinds meant here. The conversion to std::string makes
        // this a comparison of text, not of pointers.
        if (f.Check != std::string(CheckName::Untranslated)) {
            found.push_back(std::to_string(f.Line) + " " + f.Key + " " + f.Check + ": " +
                            f.Detail);
        }
    }
    // The quoted line scans as two words of q.
    const std::string quoted = "5 q double-quoted-line: a double-quoted string on the line "
                               "holds an apostrophe: Verbilo does not write into this line";
    EXPECT_EQ(found,
              (Lines{quoted, quoted,
                     "6 k repeated-key: the key stands on line 4 too; PHP keeps the last one"}))
        << "two values after one key on one line are no repeated key";
    // One word checked again finds the same.
    for (const TWordItem* word : *local->FindVariable("lang_t")) {
        std::size_t whole = 0;
        for (const TFinding& f : result.Findings) {
            whole += f.Word == word ? 1 : 0;
        }
        // The untranslated findings skipped above are counted here too.
        EXPECT_EQ(CheckWord(*english, *local, *word).Findings.size(), whole) << word->Key;
    }
}

// Findings of a check made elsewhere (spelling) join each file's own at their lines, and
// every look-up by word answers for the word as it stands after it is checked again.
TEST(Checks, FindingsByWordWithJoinedFindingsAndRechecks) {
    auto english = TLangFiles::FromBytes({
        {"a.php", PhpLines("lang_a", "'k' => 'value',\n")},
        {"common.php", PhpLines("lang_common", "'lang_encoding' => 'utf-8',\n'Forum' => 'Forum',\n"
                                               "'Posts' => '%d posts',\n")},
        {"only.php", PhpLines("lang_only", "'k' => 'v',\n")},
    });
    auto local = TLangFiles::FromBytes({
        {"a.php", PhpLines("lang_a", "'k' => 'valeur',\n")},
        {"common.php", PhpLines("lang_common", "'lang_encoding' => 'klingon-8',\n"
                                               "'Forum' => 'Forum',\n'Posts' => 'messages',\n")},
    });
    const TWordItem* k = local->FindVariable("lang_a")->FindWord("k");
    TVariableItem* common = local->FindVariable("lang_common");
    TWordItem* forum = common->FindWord("Forum");
    TWordItem* posts = common->FindWord("Posts");
    // Builds a finding as a spelling check would hand it over. LineIndex counts from 0 and Line
    // from 1; Word is what the look-ups by word go by.
    auto spelling = [](const TWordItem* word, const std::string& detail) {
        TFinding f;
        f.FileName = word->Variable->LangFile->FileName;
        f.Line = word->LineIndex + 1;
        f.Variable = word->Variable->Name;
        f.Key = word->Key;
        f.Check = CheckName::Spelling;
        f.Detail = detail;
        f.Word = word;
        return f;
    };
    auto checksOf = [](const std::vector<const TFinding*>& findings) {
        Lines out;
        for (const TFinding* f : findings) {
            out.push_back(std::string(f->Check) + " " + f->Detail);
        }
        return out;
    };

    TCheckResult result = CheckLangFiles(*english, *local);
    // The list holds findings of two files, and each has to land in its own file's part of the
    // result.
    result.Join({spelling(k, "\"valeur\""), spelling(forum, "\"Forum\"")});
    Lines all;
    for (const TFinding& f : result.Findings) {
        all.push_back(f.FileName + ":" + std::to_string(f.Line) + " " + f.Check);
    }
    EXPECT_EQ(all, (Lines{"a.php:3 spelling", "common.php:3 unknown-encoding",
                          "common.php:4 untranslated", "common.php:4 spelling",
                          "common.php:5 placeholders", "only.php:0 file-not-in-local"}));
    ASSERT_EQ(result.Progress.size(), 2u);
    // The figures include joined findings: a.php had none before its spelling finding, and
    // common.php goes from three to four.
    EXPECT_EQ(result.Progress[0].Findings, 1);
    EXPECT_EQ(result.Progress[1].Findings, 4);
    EXPECT_TRUE(result.HasFindings(k));
    EXPECT_EQ(checksOf(result.FindingsOf(forum)),
              (Lines{"untranslated same text as English", "spelling \"Forum\""}));
    EXPECT_TRUE(result.IsUntranslated(forum));

    // Three different rechecks: forum with a new value and no spelling findings, posts with a new
    // value and one handed in, k with its old value and none. A recheck replaces all a word had,
    // so joined findings survive only when they are handed in again.
    forum->SetValue("Forums");
    result.Recheck(*english, *local, *forum);
    posts->SetValue("%d messages");
    result.Recheck(*english, *local, *posts, nullptr, {spelling(posts, "\"messages\"")});
    result.Recheck(*english, *local, *k);
    EXPECT_FALSE(result.HasFindings(forum));
    EXPECT_FALSE(result.IsUntranslated(forum));
    EXPECT_TRUE(result.FindingsOf(forum).empty());
    // "%d messages" has the placeholder back, so only the spelling finding handed in with the
    // recheck remains.
    EXPECT_EQ(checksOf(result.FindingsOf(posts)), (Lines{"spelling \"messages\""}));
    EXPECT_FALSE(result.HasFindings(k)) << "a recheck without extra findings drops them";
    EXPECT_EQ(checksOf(result.FindingsOf(common->FindWord("lang_encoding"))),
              (Lines{"unknown-encoding \"klingon-8\" is not a known code page"}))
        << "a word not checked again keeps its findings";

    // Back to the English text: the untranslated finding is made again, but the spelling finding
    // joined for this same text does not return, as Recheck does not remember it.
    forum->SetValue("Forum");
    result.Recheck(*english, *local, *forum);
    EXPECT_TRUE(result.IsUntranslated(forum));
    EXPECT_EQ(checksOf(result.FindingsOf(forum)), (Lines{"untranslated same text as English"}));
}

// After each edit the result that is only kept up to date must equal a fresh check of everything,
// in its figures for each file, its counts by kind and its number of words with findings. A
// recheck therefore has to take back what the word counted before and add what it counts now.
TEST(Checks, TheProgressAndTheKindCountsFollowTheRechecksAsACheckOfTheWholeSetWouldFindThem) {
    auto english = TLangFiles::FromBytes({
        {"common.php", PhpLines("lang_common", "'Forum' => 'Forum',\n'Posts' => 'Posts',\n"
                                               "'Topics' => 'Topics',\n")},
        {"menu.php", PhpLines("lang_menu", "'Quit' => 'Quit',\n")},
    });
    auto local = TLangFiles::FromBytes({
        {"common.php", PhpLines("lang_common", "'Forum' => 'Forum',\n'Posts' => 'Messages',\n"
                                               "'Topics' => '',\n'Own' => 'Propre',\n")},
        {"menu.php", PhpLines("lang_menu", "'Quit' => 'Quit',\n")},
    });
    TVariableItem* common = local->FindVariable("lang_common");
    TWordItem* forum = common->FindWord("Forum");
    TWordItem* posts = common->FindWord("Posts");
    TWordItem* topics = common->FindWord("Topics");
    TWordItem* own = common->FindWord("Own");
    TWordItem* quit = local->FindVariable("lang_menu")->FindWord("Quit");

    TCheckResult result = CheckLangFiles(*english, *local);
    // Forum, Posts, Topics, Own and Quit: the five local words, where English has four.
    EXPECT_EQ(result.Words(), 5);
    EXPECT_EQ(result.TranslatedWords(), 1)
        << "Forum and Quit identical, Topics empty, Own without English";

    // The steps build on each other, as values stay set and result is never renewed; moving one
    // changes the expected numbers after it. From 1 at the start, Forum makes 2, Posts turned back
    // to English makes 1, and Posts, Quit and Topics bring it to 4.
    const struct {
        TWordItem* word;
        const char* value;
        int translated;
    } steps[] = {
        {forum, "Forums", 2},    // identical to translated
        {forum, "Forums!", 2},   // a second recheck of the same word counts once
        {posts, "Posts", 1},     // back to the English text
        {own, "Autre", 1},       // no English word: never counts
        {posts, "", 1},          // empty where English is not: untranslated, not identical
        {posts, "Messages ", 2}, // translated with a finding
        {quit, "Quitter", 3},    // a word of the other file
        {posts, "Messages", 3},  // the finding gone
        {topics, "Sujets", 4},   // empty at the check of the whole set
    };
    for (const auto& step : steps) {
        step.word->SetValue(step.value);
        result.Recheck(*english, *local, *step.word);
        EXPECT_EQ(result.TranslatedWords(), step.translated) << step.value;
        const TCheckResult whole = CheckLangFiles(*english, *local);
        EXPECT_EQ(result.Progress, whole.Progress) << step.value;
        // The kinds are compared as a whole, so a kind whose count falls to zero has to go: the
        // fresh check would not list it at all.
        EXPECT_EQ(result.WordsByKind(), whole.WordsByKind()) << step.value;
        EXPECT_EQ(result.WordsWithFindings(), whole.WordsWithFindings()) << step.value;
    }
    EXPECT_EQ(result.WordsByKind().count("untranslated"), 0u) << "a kind no word has any more";
    EXPECT_EQ(result.Words(), 5);
}

// One result is checked, rechecked at every fifth word and then joined with the remaining spelling
// findings; the other comes from a second copy of the set, edited first, then checked and joined
// in one go. Both must answer alike for every word. This is the order in which a slow spelling
// check meets edits made while it ran.
TEST(Checks, AJoinAfterRechecksFindsWhatACheckOfTheEditedSetWithTheJoinFinds) {
    // Values that give no finding, untranslated ones, lost placeholders, empty ones, and
    // "zz" words the made-up spelling below finds once or twice. Each English text is
    // another, so that no translation is inconsistent with another.
    const auto variant = [](int v, const std::string& id) -> std::string {
        // With id n7, for example, shape 1 is "Text %d n7", equal to the English; shape 2 loses
        // "%d"; shapes 3 and 4 hold one "zz" token; shape 6 holds two, "zzz" and "zz".
        const std::string values[] = {"Texte %d ", "Text %d ", "Texte ",    "Textezz %d ",
                                      "zz%d bla ", "",         "zzz %d zz "};
        // Shape 5 has to be empty altogether; with the id appended it would be an ordinary text.
        return v % 7 == 5 ? std::string() : values[v % 7] + id;
    };
    constexpr int files = 40;
    constexpr int keys = 30;
    std::vector<std::pair<std::string, std::string>> enFiles;
    std::vector<std::pair<std::string, std::string>> localFiles;
    for (int f = 0; f < files + 3; ++f) {
        std::string en;
        std::string lcl;
        for (int k = 0; k < keys; ++k) {
            // The number runs on over all files, so no id comes twice.
            const std::string id = "n" + std::to_string(f * keys + k);
            en += "'k" + std::to_string(k) + "' => 'Text %d " + id + "',\n";
            // 31 leaves 3 when divided by 7, so each file starts three shapes further on than the
            // one before it.
            lcl += "'k" + std::to_string(k) + "' => '" + variant(f * 31 + k, id) + "',\n";
        }
        const std::string name = "f" + std::to_string(f) + ".php";
        const std::string variable = "lang_f" + std::to_string(f);
        enFiles.emplace_back(name, PhpLines(variable, en));
        if (f < files) { // the last English files the local set lacks
            // "own" has no English counterpart but does hold a "zz", so words without a partner
            // get spelling findings as well.
            localFiles.emplace_back(name, PhpLines(variable, lcl + "'own' => 'zz',\n"));
        }
    }
    auto english = TLangFiles::FromBytes(enFiles);
    auto local = TLangFiles::FromBytes(localFiles);
    // A second load of the same bytes: its words are other objects in the same order, so the two
    // sets are compared by index and every edit has to be made in both.
    auto edited = TLangFiles::FromBytes(localFiles);

    auto wordsOf = [](const TLangFiles& set) {
        std::vector<TWordItem*> words;
        for (int f = 0; f < set.Count(); ++f) {
            for (TVariableItem* variable : set[f]->Variables) {
                for (TWordItem* word : *variable) {
                    words.push_back(word);
                }
            }
        }
        return words;
    };
    // Takes the word by reference because the finding keeps its address; a copy would leave Word
    // pointing at something gone.
    auto spellingOf = [](const TWordItem& word) {
        std::vector<TFinding> found;
        std::istringstream tokens(word.Value);
        for (std::string token; tokens >> token;) {
            if (token.find("zz") != std::string::npos) {
                found.push_back({.FileName = word.Variable->LangFile->FileName,
                                 .Line = word.LineIndex + 1,
                                 .Variable = word.Variable->Name,
                                 .Key = word.Key,
                                 .Check = CheckName::Spelling,
                                 .Detail = token,
                                 .Word = &word});
            }
        }
        return found;
    };
    const std::vector<TWordItem*> words = wordsOf(*local);
    const std::vector<TWordItem*> editedWords = wordsOf(*edited);
    ASSERT_EQ(words.size(), editedWords.size());

    TCheckResult joined = CheckLangFiles(*english, *local);
    std::vector<bool> rechecked(words.size());
    for (std::size_t i = 0; i < words.size(); i += 5) {
        // The seven shapes are gone through again over the edited words: word 0 gets shape 0, word
        // 5 "Text %d n5", word 25 the empty text, word 35 shape 0 again.
        const std::string value = variant(static_cast<int>(i / 5), "n" + std::to_string(i));
        words[i]->SetValue(value);
        editedWords[i]->SetValue(value);
        joined.Recheck(*english, *local, *words[i], nullptr, spellingOf(*words[i]));
        rechecked[i] = true;
    }
    std::vector<TFinding> spelling;
    std::vector<TFinding> editedSpelling;
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (TFinding& f : spellingOf(*words[i])) {
            // Rechecked words already have their spelling findings from the recheck, so only those
            // of the other words are joined. The second set has had no rechecks and gets the
            // findings of all its words.
            if (!rechecked[i]) {
                spelling.push_back(std::move(f));
            }
        }
        std::vector<TFinding> found = spellingOf(*editedWords[i]);
        std::move(found.begin(), found.end(), std::back_inserter(editedSpelling));
    }
    joined.Join(std::move(spelling));
    TCheckResult whole = CheckLangFiles(*english, *edited);
    whole.Join(std::move(editedSpelling));

    // Word pointers differ between the two sets, so findings are compared by line, kind and
    // detail.
    auto findingsOf = [](const TCheckResult& result, const TWordItem* word) {
        Lines out;
        for (const TFinding* f : result.FindingsOf(word)) {
            out.push_back(std::to_string(f->Line) + " " + f->Check + " " + f->Detail);
        }
        return out;
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(findingsOf(joined, words[i]), findingsOf(whole, editedWords[i]));
        EXPECT_EQ(joined.HasFindings(words[i]), whole.HasFindings(editedWords[i]));
        EXPECT_EQ(joined.IsUntranslated(words[i]), whole.IsUntranslated(editedWords[i]));
    }
    EXPECT_EQ(joined.WordsByKind(), whole.WordsByKind());
    EXPECT_EQ(joined.WordsWithFindings(), whole.WordsWithFindings());
    EXPECT_EQ(joined.Progress, whole.Progress);
    EXPECT_EQ(joined.TranslatedWords(), whole.TranslatedWords());
    // Makes sure that there were spelling findings at all, as equal results without any would
    // prove nothing about the join.
    ASSERT_EQ(joined.WordsByKind().count(CheckName::Spelling), 1u);
}

namespace {

// A translation of n entries in one array (with the settings, lists and a key that
// comes again), and a second array and file, holding a finding of most kinds every few
// words: the shape of one large file.
std::pair<std::string, std::string> LargeTranslation(int n) {
    std::string english = "'lang_encoding' => 'UTF-8',\n'lang_identifier' => 'en',\n";
    std::string local = "'lang_encoding' => 'UTF-8',\n'lang_identifier' => 'en',\n";
    for (int i = 0; i < n; ++i) {
        // The last seven entries repeat the first keys: with n = 400, entry 394 is k1 again. n has
        // to be more than 7, or the remainder is taken by zero or a negative number.
        const std::string key = "'k" + std::to_string(i % (n - 7)) + "' => ";
        // Only 13 different English sentences, so the same text comes again far apart in the file.
        const std::string text = "Sentence number " + std::to_string(i % 13) + " here.";
        english += key + "'" + text + "',\n";
        switch (i % 9) {
        case 0:
            local += key + "'" + text + "',\n";
            break; // untranslated
        case 1:
            local += key + "'Phrase %s numéro',\n";
            break; // placeholder
        case 2:
            local += key + "'',\n";
            break; // emptied
        case 3:
            local += key + "'<b>Phrase</b> le le " + std::to_string(i % 13) + ".',\n";
            break;
        case 4:
            // The number goes by 5 here and by 13 in the English: entries 4 and 121 both translate
            // "Sentence number 4 here.", once with 4 and once with 1, which makes the translation
            // inconsistent.
            local += key + "'Phrase numéro " + std::to_string(i % 5) + " ici.',\n";
            break;
        case 5:
            // The space after \xFF ends the escape; a hex digit directly after it, such as the b
            // of "byte", would be read as part of it.
            local += key + "'Bad \xFF byte " + std::to_string(i % 13) + ".',\n";
            break;
        case 6:
            break; // missing
        default:
            local += key + "'Phrase numéro " + std::to_string(i % 13) + " ici.',\n";
        }
        if (i % 50 == 0) {
            english += "'list' => array('One two', 'Three four'),\n";
            // One element more than in English each time, so the pairing by turn drifts: the first
            // "Cinq six" is the third word of list and meets the second "One two". The words of
            // this key lie spread over the file, where cuts between parts fall among them.
            local += "'list' => array('Un deux', 'Trois quatre', 'Cinq six'),\n";
        }
        if (i % 77 == 0) {
            local += "'only local " + std::to_string(i) + "' => 'Rien',\n";
        }
    }
    return {english, local};
}

std::string Described(const TFinding& f) {
    return f.FileName + ":" + std::to_string(f.Line) + " " + f.Variable + "=>" + f.Key + " " +
           f.Check + ": " + f.Detail;
}

} // namespace

// One large file is checked in parts on several threads: the findings, their order, the
// figures and the answers about each word are those of the check on one thread, however
// small the parts, also where the parts cut a key's words, the undecodable bytes told
// once a file, and the inconsistent translations that look across the whole set.
TEST(Checks, ALargeFileCheckedInPartsFindsWhatOneThreadFinds) {
    const auto [englishBig, localBig] = LargeTranslation(400);
    const std::string second = "'s1' => 'Two words',\n's2' => 'Two words',\n's3' => 'Un mot',\n";
    auto english = TLangFiles::FromBytes(
        {{"big.php", PhpLines("lang_common", englishBig) +
                         PhpLines("lang_more", "'s1' => 'Two words',\n's2' => 'Two words',\n")},
         {"english-only.php", PhpLines("lang_e", "'e' => 'E',\n")}});
    auto local = TLangFiles::FromBytes(
        {{"big.php", PhpLines("lang_common", localBig) + PhpLines("lang_more", second)},
         {"local-only.php", PhpLines("lang_l", "'l' => 'L',\n")}});
    // Gives all that must not depend on the split: the findings in the order they were handed on,
    // the figures, and two letters for each word in the order of the set.
    auto run = [&](const TWorkSplit& split) {
        std::vector<std::string> found;
        TCheckResult result = CheckLangFiles(
            *english, *local, nullptr, [&](TFinding&& f) { found.push_back(Described(f)); },
            split);
        std::string answers;
        for (const TLangFile* file : *local) {
            for (const TVariableItem* variable : file->Variables) {
                for (const TWordItem* word : *variable) {
                    answers += result.IsUntranslated(word) ? 'u' : '-';
                    answers += result.HasFindings(word) ? 'f' : '-';
                }
            }
        }
        return std::make_tuple(found, result.Progress, answers);
    };
    // The reference: no limit to a part and one thread.
    const auto [oneFound, oneProgress, oneAnswers] =
        run(TWorkSplit{.WordsPerPart = SIZE_MAX, .MaxThreads = 1});
    ASSERT_GT(oneFound.size(), 400u);
    // The reference must hold each of these kinds, or the comparisons below would pass without
    // testing them. The space before and the colon after a name match it only where Described puts
    // the kind.
    for (const std::string_view kind :
         {"untranslated", "placeholders", "emptied", "doubled-word", "inconsistent",
          "undecodable-bytes", "english-settings", "repeated-key", "file-not-in-english",
          "file-not-in-local"}) {
        EXPECT_TRUE(std::any_of(oneFound.begin(), oneFound.end(), [&](const std::string& f) {
            return f.find(std::string(" ") + std::string(kind) + ": ") != std::string::npos;
        })) << kind;
    }
    // From one word a part, which cuts between any two words of a key, up to 1000, more than the
    // words of big.php on either side.
    for (const std::size_t most : {1, 2, 7, 64, 1000}) {
        const auto [found, progress, answers] =
            run(TWorkSplit{.WordsPerPart = most, .MaxThreads = 4, .PartsPerThread = 1});
        EXPECT_EQ(found, oneFound) << most << " words a part";
        EXPECT_EQ(progress, oneProgress) << most << " words a part";
        EXPECT_EQ(answers, oneAnswers) << most << " words a part";
    }
}
