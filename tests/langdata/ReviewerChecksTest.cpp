// The checks a proofreader makes, each beside the real forms of other languages that it
// must let pass.
#include "Checks.h"
#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace MyParser;
using verbilo::test::PhpLines;

namespace {

struct TCase {
    const char* language; // as LanguageOf answers it
    std::string english, local;
    bool found; // whether the kind finds fault
};

// The details of the findings of kind about local against english, both UTF-8.
std::vector<std::string> FoundOfKind(const char* kind, const TCase& c) {
    const TCodePage utf8("UTF-8");
    std::vector<std::string> details;
    for (const auto& [check, detail] : CheckValue(c.english, c.local, utf8, c.language)) {
        if (std::string_view(check) == kind) {
            details.push_back(detail);
        }
    }
    return details;
}

void ExpectKind(const char* kind, const std::vector<TCase>& cases) {
    for (const TCase& c : cases) {
        EXPECT_EQ(!FoundOfKind(kind, c).empty(), c.found)
            << kind << ": \"" << c.english << "\" -> \"" << c.local << "\" (" << c.language << ")";
    }
}

} // namespace

TEST(ReviewerChecks, EndPunctuationAsEachLanguageWritesIt) {
    ExpectKind(
        CheckName::EndPunctuation,
        {
            {"fr", "Are you sure?", "\xC3\x8Ates-vous s\xC3\xBBr ?", false},
            {"fr", "Are you sure?", "\xC3\x8Ates-vous s\xC3\xBBr\xC2\xA0?", false},
            {"fr", "Are you sure?", "\xC3\x8Ates-vous s\xC3\xBBr", true},
            {"ar", "Are you sure?", "\xD9\x87\xD9\x84 \xD8\xA3\xD9\x86\xD8\xAA\xD8\x9F", false},
            {"el", "Continue?",
             "\xCE\xA3\xCF\x85\xCE\xBD\xCE\xAD\xCF\x87\xCE\xB5\xCE\xB9\xCE\xB1;", false},
            {"ja", "Saved.", "\xE4\xBF\x9D\xE5\xAD\x98\xE3\x80\x82", false},
            {"hy", "Ready?", "\xD5\x8A\xD5\xA1\xD5\xBF\xD6\x80\xD5\xA1\xD5\xBD\xD5\xBF \xD6\x89",
             false},
            {"de", "Are you sure?", "Sind Sie sicher ?", true},
            {"", "Loading...", "Chargement\xE2\x80\xA6", false},
            {"", "Done.", "Fini !", true},
            {"", "Name:", "Nom", true},
            {"fr", "<b>Note:</b>", "<b>Remarque :</b>", false},
            {"", "Posted by %s", "Par %s.", false},
        });
    const TCase changed{"", "Done.", "Fini!", true};
    EXPECT_EQ(FoundOfKind(CheckName::EndPunctuation, changed),
              std::vector<std::string>{"English ends with \".\", local with \"!\""});
}

TEST(ReviewerChecks, Whitespace) {
    ExpectKind(CheckName::Whitespace, {
                                          {"", "Last post", "Dernier  message", true},
                                          {"", "Hello  world", "Bonjour  monde", false},
                                          {"", "Line one\nLine two", "Ligne un ligne deux", true},
                                          {"", "One\\nTwo", "Un deux", true},
                                          {"", "One\\nTwo", "Un\\nDeux", false},
                                          {"", "A\tB", "A\tB", false},
                                          {"", "Name ", "Nom  ", false},
                                      });
}

TEST(ReviewerChecks, NumbersInAnyOrderAndInTheLanguagesOwnDigits) {
    ExpectKind(CheckName::Numbers,
               {
                   {"", "Top 10", "Top 20", true},
                   {"", "Top 10", "Top", true},
                   {"", "%1$s of %2$s", "%2$s de %1$s", false},
                   {"", "Page 3 of 10", "Page 10 sur 3", false},
                   {"ar", "Page 3 of 10",
                    "\xD8\xB5\xD9\x81\xD8\xAD\xD8\xA9 \xD9\xA3 \xD9\x85\xD9\x86 "
                    "\xD9\xA1\xD9\xA0",
                    false},
                   {"fa", "3 posts", "\xDB\xB3 \xD9\xBE\xD8\xB3\xD8\xAA", false},
                   {"ar", "Top 10", "Top \xD9\xA1\xD9\xA1", true},
                   {"", "1,000 posts", "1 000 messages", false},
                   {"", "See <a href=\"t.php?id=5\">here</a>",
                    "Voir <a href=\"t.php?id=5\">ici</a>", false},
               });
}

TEST(ReviewerChecks, Brackets) {
    ExpectKind(CheckName::Brackets, {
                                        {"", "(optional)", "(facultatif", true},
                                        {"", "[a] (b)", "[a) (b]", true},
                                        {"", "Smile :)", "Sourire :)", false},
                                        {"", "Hi {name} (admin)", "Salut {name} (admin)", false},
                                        {"", "No brackets", "Pas (de) crochets", false},
                                    });
}

TEST(ReviewerChecks, DoubledWordsInAnyScript) {
    ExpectKind(CheckName::DoubledWord,
               {
                   {"fr", "the topic", "le le sujet", true},
                   {"fr", "the topic", "Le le sujet", true},
                   {"ru", "We", "\xD0\x9C\xD1\x8B \xD0\xBC\xD1\x8B", true},
                   {"fr", "Do you remember?", "Vous vous souvenez ?", false},
                   {"fr", "We wash", "Nous nous lavons", false},
                   {"", "bye bye", "bye bye", false},
                   {"", "Time, time", "Temps, temps", false},
                   {"", "%s %s", "%s %s", false},
                   {"", "10 10", "10 10", false},
               });
}

TEST(ReviewerChecks, StartCapitalForScriptsWithCase) {
    ExpectKind(CheckName::StartCapital, {
                                            {"fr", "Reply", "r\xC3\xA9pondre", true},
                                            {"fr", "Reply", "R\xC3\xA9pondre", false},
                                            {"fr", "Edit",
                                             "\xC3\xA9"
                                             "diter",
                                             true},
                                            {"ar", "Reply", "\xD8\xB1\xD8\xAF", false},
                                            {"", "B", "o", false},
                                            {"", "FAQ", "faq", false},
                                            {"", "%s posts", "%s messages", false},
                                            {"", "posts", "Messages", false},
                                        });
}

TEST(ReviewerChecks, AddressesStayUnchanged) {
    ExpectKind(CheckName::Addresses,
               {
                   {"", "See https://example.com/faq.", "Voir https://example.com/faq.", false},
                   {"", "See https://example.com/faq.", "Voir https://exemple.com/faq.", true},
                   {"", "Mail admin@example.com",
                    "\xC3\x89"
                    "crivez \xC3\xA0 admin@exemple.com",
                    true},
                   {"", "Mail admin@example.com", "Courriel : admin@example.com", false},
                   {"", "Visit www.example.org", "Visitez example.org", true},
               });
}

TEST(ReviewerChecks, HtmlTargetsEntitiesAndNesting) {
    ExpectKind(
        CheckName::HtmlAttributes,
        {
            {"", "<a href=\"faq.php\">FAQ</a>", "<a href=\"aide.php\">FAQ</a>", true},
            {"", "<a href=\"faq.php\">FAQ</a>", "<a href=\"faq.php\">Aide</a>", false},
            {"", "<img src=\\'x.png\\' alt=\\'X\\'>", "<img alt=\\'Y\\' src=\\'x.png\\'>", false},
            {"", "<a href=faq.php>FAQ</a>", "<a href=aide.php>FAQ</a>", true},
        });
    ExpectKind(CheckName::Entities, {
                                        {"", "Q&amp;A", "Q&R", true},
                                        {"", "Q&amp;A", "Q&amp;R", false},
                                        {"", "&lt;tag&gt;", "<tag>", true},
                                        {"", "&quot;Hi&quot;", "\xC2\xAB Salut \xC2\xBB", false},
                                    });
    ExpectKind(CheckName::UnbalancedTags, {
                                              {"", "<b>Note</b>", "<b>Note<b>", true},
                                              {"", "<b>x</b> <i>y</i>", "</b>x<b> <i>y</i>", true},
                                              {"", "<b>a</b><i>b</i>", "<i>b</i><b>a</b>", false},
                                              {"", "a<br>b", "a<br />b", false},
                                              {"", "<b>broken", "<b>cass\xC3\xA9", false},
                                          });
}

TEST(ReviewerChecks, NamedPlaceholdersBesideTheTags) {
    ExpectKind(CheckName::NamedPlaceholders,
               {
                   {"", "Hello <username>", "Bonjour <utilisateur>", true},
                   {"", "Hello <username>", "Bonjour <username>", false},
                   {"", "{user} wrote",
                    "{utilisateur} a \xC3\xA9"
                    "crit",
                    true},
                   {"", "{a} and {b}", "{b} et {a}", false},
                   {"", "<b>x</b>", "<b>y</b>", false},
               });
    // A named placeholder is no tag of HTML.
    const TCodePage utf8("UTF-8");
    for (const auto& [check, detail] :
         CheckValue("Welcome to <board_title>", "Bienvenue", utf8, "fr")) {
        EXPECT_STRNE(check, CheckName::HtmlTags);
    }
}

TEST(ReviewerChecks, Emptied) {
    ExpectKind(CheckName::Emptied, {
                                       {"", "Search", "", true},
                                       {"", "", "", false},
                                       {"", " ", "", false},
                                       {"", "Search", "Rechercher", false},
                                   });
}

namespace {

using Lines = std::vector<std::string>;

// "line key kind" of each finding of result of one of kinds.
Lines Of(const TCheckResult& result, std::initializer_list<const char*> kinds) {
    Lines lines;
    for (const TFinding& f : result.Findings) {
        if (std::any_of(kinds.begin(), kinds.end(),
                        [&](const char* k) { return std::string_view(k) == f.Check; })) {
            lines.push_back(std::to_string(f.Line) + " " + f.Key + " " + f.Check);
        }
    }
    return lines;
}

} // namespace

TEST(ReviewerChecks, UndecodableBytesOnceAFileAtTheFirstPlace) {
    auto english =
        TLangFiles::FromBytes({{"a.php", PhpLines("lang_a", "'x' => 'Reply',\n'y' => 'Edit',\n")},
                               {"b.php", PhpLines("lang_b", "'z' => 'Topic',\n")}});
    // Latin-1 bytes in a set that says it is UTF-8.
    auto local = TLangFiles::FromBytes(
        {{"a.php", PhpLines("lang_a", "'x' => 'R\xE9pondre',\n"
                                      "'y' => '\xC9"
                                      "diter',\n")},
         {"b.php", PhpLines("lang_b", "'z' => 'Sujet',\n")},
         {"c.php", PhpLines("lang_common", "'lang_encoding' => 'UTF-8',\n")}});
    const TCheckResult result = CheckLangFiles(*english, *local);
    EXPECT_EQ(Of(result, {CheckName::UndecodableBytes}), Lines{"3 x undecodable-bytes"});
    const auto found = result.FindingsOf(local->FindVariable("lang_a")->FindWord("x"));
    ASSERT_FALSE(found.empty());
    EXPECT_NE(found[0]->Detail.find("UTF-8, the first at byte 2"), std::string::npos)
        << found[0]->Detail;
    // Checked again alone, the first place keeps it and the second has none.
    for (const char* key : {"x", "y"}) {
        const TWordItem* word = local->FindVariable("lang_a")->FindWord(key);
        const TWordCheck one = CheckWord(*english, *local, *word);
        EXPECT_EQ(std::count_if(one.Findings.begin(), one.Findings.end(),
                                [](const TFinding& f) {
                                    return std::string_view(f.Check) ==
                                           CheckName::UndecodableBytes;
                                }),
                  std::string_view(key) == "x" ? 1 : 0)
            << key;
    }
}

TEST(ReviewerChecks, SettingsLeftFromEnglish) {
    const std::string english =
        PhpLines("lang_common", "'lang_direction' => 'ltr',\n'lang_identifier' => 'en',\n");
    struct {
        const char* folder;
        std::string local;
        Lines found;
    } cases[] = {
        {"/packs/French", english, {"4 lang_identifier english-settings"}},
        {"/packs/French",
         PhpLines("lang_common", "'lang_direction' => 'ltr',\n'lang_identifier' => 'fr',\n"),
         {}},
        {"/packs/Arabic",
         PhpLines("lang_common", "'lang_direction' => 'ltr',\n'lang_identifier' => 'ar',\n"),
         {"3 lang_direction english-settings"}},
        {"/packs/Arabic",
         PhpLines("lang_common", "'lang_direction' => 'rtl',\n'lang_identifier' => 'ar',\n"),
         {}},
        {"/packs/French",
         PhpLines("lang_common", "'lang_direction' => 'rtl',\n'lang_identifier' => 'fr',\n"),
         {"3 lang_direction english-settings"}},
        // English itself, or a language no table knows the script of.
        {"/packs/English", english, {}},
        {"/packs/Klingon",
         PhpLines("lang_common", "'lang_direction' => 'rtl',\n'lang_identifier' => 'tlh',\n"),
         {}},
    };
    auto en = TLangFiles::FromBytes({{"common.php", english}});
    for (const auto& c : cases) {
        auto local = TLangFiles::FromBytes({{"common.php", c.local}});
        local->Folder = c.folder;
        EXPECT_EQ(
            Of(CheckLangFiles(*en, *local), {CheckName::EnglishSettings, CheckName::Untranslated}),
            c.found)
            << c.folder << ": " << c.local;
    }
}

TEST(ReviewerChecks, InconsistentTranslationsNameTheOtherWords) {
    auto english = TLangFiles::FromBytes(
        {{"a.php", PhpLines("lang_a", "'k1' => 'New topic',\n'k2' => 'Post',\n")},
         {"b.php", PhpLines("lang_b", "'k3' => 'New topic',\n'k4' => 'Post',\n"
                                      "'k5' => 'New topic',\n")}});
    auto local = TLangFiles::FromBytes(
        {{"a.php", PhpLines("lang_a", "'k1' => 'Nouveau sujet',\n'k2' => 'Message',\n")},
         {"b.php", PhpLines("lang_b", "'k3' => 'Nouvelle discussion',\n'k4' => 'Publier',\n"
                                      "'k5' => 'Nouveau sujet',\n")}});
    const TCheckResult result = CheckLangFiles(*english, *local);
    // One word's translation goes by its context ("Post"): only texts of several words.
    EXPECT_EQ(Of(result, {CheckName::Inconsistent}),
              (Lines{"3 k1 inconsistent", "3 k3 inconsistent", "5 k5 inconsistent"}));
    const TWordItem* k3 = local->FindVariable("lang_b")->FindWord("k3");
    const auto found = result.FindingsOf(k3);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Detail, "the same English text is translated otherwise in a.php:3 "
                                "lang_a=>k1 (\"Nouveau sujet\"), b.php:5 lang_b=>k5 "
                                "(\"Nouveau sujet\")");
    // Made consistent, the word is checked again against the others as they stand.
    local->FindVariable("lang_b")->FindWord("k3")->SetValue("Nouveau sujet");
    EXPECT_TRUE(CheckWord(*english, *local, *k3).Findings.empty());
    TCheckResult again = CheckLangFiles(*english, *local);
    EXPECT_TRUE(Of(again, {CheckName::Inconsistent}).empty());
}

TEST(ReviewerChecks, ADismissalLapsesWhenEitherTextChanges) {
    auto english = TLangFiles::FromBytes(
        {{"a.php", PhpLines("lang_a", "'k' => 'Top 10',\n'm' => 'Reply',\n")}});
    auto local = TLangFiles::FromBytes(
        {{"a.php", PhpLines("lang_a", "'k' => 'Les 20',\n'm' => 'Reply',\n")}});
    TWordItem* k = local->FindVariable("lang_a")->FindWord("k");
    ASSERT_EQ(Of(CheckLangFiles(*english, *local), {CheckName::Numbers}), Lines{"3 k numbers"});
    local->ReviewMarks.Dismiss(*k, CheckName::Numbers, "Top 10", "Les 20");
    local->ReviewMarks.MarkReviewed(*local->FindVariable("lang_a")->FindWord("m"), "Reply");
    EXPECT_TRUE(Of(CheckLangFiles(*english, *local), {CheckName::Numbers}).empty());
    EXPECT_TRUE(CheckWord(*english, *local, *k).Findings.empty());

    // Kept in the file beside the review marks, and read back.
    TReviewMarks read;
    read.Read(local->ReviewMarks.Bytes());
    EXPECT_TRUE(read.IsDismissed(*k, CheckName::Numbers, "Top 10", "Les 20"));
    EXPECT_FALSE(read.IsDismissed(*k, CheckName::Numbers, "Top 10", "Les 30"));
    EXPECT_FALSE(read.IsDismissed(*k, CheckName::Numbers, "Top 11", "Les 20"));
    EXPECT_FALSE(read.IsDismissed(*k, CheckName::Brackets, "Top 10", "Les 20"));
    EXPECT_TRUE(read.IsReviewed(*local->FindVariable("lang_a")->FindWord("m"), "Reply"));
    // A file written before there were dismissals reads as it did; one written since
    // loses nothing through a reader that knows only marks (which keeps the line whole).
    TReviewMarks old;
    old.Read(
        "# Words reviewed in Verbilo\na.php\tlang_a=>m\t1\t" +
        local->ReviewMarks.Bytes().substr(local->ReviewMarks.Bytes().find("=>m\t1\t") + 6, 16) +
        "\n");
    EXPECT_TRUE(old.IsReviewed(*local->FindVariable("lang_a")->FindWord("m"), "Reply"));
    EXPECT_FALSE(old.HasDismissals());

    k->SetValue("Les 30");
    EXPECT_EQ(Of(CheckLangFiles(*english, *local), {CheckName::Numbers}), Lines{"3 k numbers"});
}

TEST(ReviewerChecks, ALargeSetFindsWhatEachWordFindsAlone) {
    // Enough files for the check of the whole set to share them out among threads.
    std::vector<TFileBytes> englishFiles, localFiles;
    for (int i = 0; i < 80; ++i) {
        const std::string name = "f" + std::to_string(i) + ".php";
        const std::string variable = "lang_f" + std::to_string(i);
        englishFiles.push_back(
            {name, PhpLines(variable, "'a' => 'Top 10 posts.',\n"
                                      "'b' => 'New topic',\n'c' => 'Reply',\n")});
        localFiles.push_back(
            {name, PhpLines(variable, i % 3 ? "'a' => 'Les 10 messages.',\n'b' => 'Nouveau "
                                              "sujet',\n'c' => 'R\xC3\xA9pondre',\n"
                                            : "'a' => 'Les 20 messages',\n'b' => 'Nouvelle "
                                              "discussion',\n'c' => '',\n")});
    }
    auto english = TLangFiles::FromBytes(englishFiles);
    auto local = TLangFiles::FromBytes(localFiles);
    const TCheckResult result = CheckLangFiles(*english, *local);
    Lines whole, alone;
    for (const TFinding& f : result.Findings) {
        whole.push_back(f.FileName + ":" + std::to_string(f.Line) + " " + f.Check + " " +
                        f.Detail);
    }
    for (const TLangFile* file : *local) {
        for (const TVariableItem* variable : file->Variables) {
            for (const TWordItem* word : *variable) {
                for (const TFinding& f : CheckWord(*english, *local, *word).Findings) {
                    alone.push_back(f.FileName + ":" + std::to_string(f.Line) + " " + f.Check +
                                    " " + f.Detail);
                }
            }
        }
    }
    EXPECT_EQ(whole, alone);
    for (const char* kind : {CheckName::Numbers, CheckName::EndPunctuation, CheckName::Emptied,
                             CheckName::Inconsistent}) {
        EXPECT_FALSE(Of(result, {kind}).empty()) << kind;
    }
    ASSERT_EQ(result.Progress.size(), 80u);
    EXPECT_EQ(result.Progress[79].FileName, "f79.php");
}
