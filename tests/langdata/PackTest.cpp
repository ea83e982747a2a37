// The whole pack: mail templates and stop words as words of a set, the pack's other files
// through an upgrade.

#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace MyParser;
using verbilo::test::Php;
using verbilo::test::ReadBytes;
using verbilo::test::TempDir;

// The least a pack needs here: lang_encoding gives the set its code page, against which the bytes
// of templates are judged, and 'yes' is an ordinary word beside them.
const std::string Common = Php("lang_common", {"'lang_encoding' => 'UTF-8',", "'yes' => 'Yes',"});

// The caller owns the set and must keep it for as long as it uses a variable or word found in it.
std::unique_ptr<TLangFiles> Load(const std::string& folder) {
    std::unique_ptr<TLangFiles> set;
    LoadLangFiles(set, folder);
    return set;
}

// The key is the file's name without its folder: "welcome.tpl", not "mail_templates/welcome.tpl".
TWordItem* Template(const TLangFiles& set, const std::string& name) {
    return FindWord(set.FindVariable(TemplateVariable), name);
}

TEST(PackTest, TemplatesAreWholeTextWordsSavedWithTheirOwnLineBreaks) {
    TempDir dir;
    // The two templates differ in their breaks, CRLF against LF, and in having a final break or
    // not, so one style for the whole pack would spoil one of them.
    const std::string crlf = "Subject: Welcome to <board_title>\r\n\r\nIt's <username>'s.\r\n";
    const std::string noFinalBreak = "Subject: Bye\n\nSee you";
    dir.Write("pack/common.php", Common);
    dir.Write("pack/mail_templates/welcome.tpl", crlf);
    dir.Write("pack/mail_templates/bye.tpl", noFinalBreak);
    // It lies in the templates folder but is no template; the count of 2 further down shows that
    // it was left out.
    dir.Write("pack/mail_templates/index.html", "<html></html>");
    dir.Write("pack/stopwords.txt", "a\nthe\n");
    const auto set = Load(dir / "pack");

    // One variable lists every template, whichever file holds it.
    const TVariableItem* templates = set->FindVariable(TemplateVariable);
    ASSERT_NE(templates, nullptr);
    ASSERT_EQ(templates->Count(), 2);
    // The order is by name: bye.tpl comes first although it was written second.
    EXPECT_EQ((*templates)[0]->Key, "bye.tpl");
    EXPECT_EQ((*templates)[1]->Key, "welcome.tpl");
    EXPECT_EQ(Template(*set, "welcome.tpl")->Value, crlf);
    // A text file of this kind is one word whose value is the whole file, here under a variable of
    // its own.
    EXPECT_EQ(FindWord(set->FindVariable(StopWordsVariable), "stopwords.txt")->Value, "a\nthe\n");
    EXPECT_EQ(Template(*set, "welcome.tpl")->Variable->LangFile->FileName,
              "mail_templates/welcome.tpl");

    // What an editor with "\n" breaks shows and gives back: the file's first break, and an
    // apostrophe as it is, for no PHP reads it.
    TWordItem* welcome = Template(*set, "welcome.tpl");
    EXPECT_EQ(EditedText(*welcome), "Subject: Welcome to <board_title>\n\nIt's <username>'s.\n");
    // StoredText is the way back from the editor: this word has CRLF breaks, so each typed "\n" is
    // stored as "\r\n". For bye.tpl below, the same call leaves "\n" alone.
    welcome->SetValue(StoredText(*welcome, "Subject: Bienvenue\n\nC'est <username>.\n"));
    TWordItem* bye = Template(*set, "bye.tpl");
    bye->SetValue(StoredText(*bye, "Subject: Salut\n\nA bientot"));
    EXPECT_EQ(UnsafeValueReason(*welcome, welcome->Value), "");

    set->SaveToFolder(dir / "pack", false);
    EXPECT_EQ(ReadBytes(dir / "pack/mail_templates/welcome.tpl"),
              "Subject: Bienvenue\r\n\r\nC'est <username>.\r\n");
    EXPECT_EQ(ReadBytes(dir / "pack/mail_templates/bye.tpl"), "Subject: Salut\n\nA bientot");
    EXPECT_FALSE(set->Modified);
    // The save must not change the value in memory to the editor's form.
    EXPECT_EQ(welcome->Value, "Subject: Bienvenue\r\n\r\nC'est <username>.\r\n");

    // Saved whole elsewhere, an unedited text is the file byte for byte.
    set->SaveToFolder(dir.MakeDir("copy"), true);
    // With true the copy also holds files that were never edited, and the stop words come out as
    // they were read.
    EXPECT_EQ(ReadBytes(dir / "copy/stopwords.txt"), "a\nthe\n");
    EXPECT_EQ(ReadBytes(dir / "copy/mail_templates/bye.tpl"), "Subject: Salut\n\nA bientot");
    EXPECT_EQ(ReadBytes(dir / "copy/common.php"), Common);
}

TEST(PackTest, ATemplateThatIsNoTextIsReadOnlyAndABadTemplatesFolderIsNoted) {
    TempDir dir;
    dir.Write("pack/common.php", Common);
    // The length is given because the bytes include a NUL, at which a plain literal would end.
    dir.Write("pack/mail_templates/binary.tpl", std::string("GIF\0\1", 5));
    // The byte E9 is an accented e in windows-1252; followed by a line break it is not valid
    // UTF-8.
    dir.Write("pack/mail_templates/latin.tpl", "Subject: Caf\xE9\n");
    const auto set = Load(dir / "pack");

    TWordItem* binary = Template(*set, "binary.tpl");
    TWordItem* latin = Template(*set, "latin.tpl");
    ASSERT_TRUE(binary && latin);
    EXPECT_TRUE(binary->ReadOnly);
    EXPECT_TRUE(latin->ReadOnly) << "not UTF-8, the set's code page";
    try {
        // SetValue itself refuses, so a caller that does not look at ReadOnly first still cannot
        // overwrite the bytes.
        latin->SetValue("x");
        FAIL() << "a read-only template took a value";
    } catch (const ELangDataError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The text of mail_templates/latin.tpl is read-only: it is not valid UTF-8 text");
    }
    // Read as windows-1252 the same bytes are text.
    set->SetCodePage("windows-1252");
    // ReadOnly follows the code page and is not fixed at load: the single E9 byte is now a letter.
    // The template with the NUL stays closed under both code pages.
    EXPECT_FALSE(latin->ReadOnly);
    EXPECT_TRUE(binary->ReadOnly);

    struct Case {
        bool dangling;
        std::string note; // what it ends with
    };
    // Each case puts something other than a folder where the templates folder belongs. Only the
    // end of the note is compared, since it begins with a path that changes from run to run.
    std::vector<Case> cases = {
        {false, "mail_templates\": not a folder; no mail templates were read"}};
#ifndef _WIN32
    cases.push_back({true, "mail_templates\": a link to nothing; no mail templates were read"});
#endif
    for (const Case& c : cases) {
        TempDir other;
        other.Write("pack/common.php", Common);
        if (c.dangling) {
            std::filesystem::create_symlink(other / "nowhere", other / "pack/mail_templates");
        } else {
            other.Write("pack/mail_templates", "a file");
        }
        const auto loaded = Load(other / "pack");
        // The bad folder costs the pack its templates but not the load: common.php is still there.
        EXPECT_EQ(loaded->Count(), 1);
        ASSERT_EQ(loaded->LoadNotes.size(), 1u);
        EXPECT_TRUE(loaded->LoadNotes[0].ends_with(c.note)) << loaded->LoadNotes[0];
        TLog log;
        // The set stands for both sides, as only its note matters here; the report must end with
        // it.
        ReportLoad(*loaded, *loaded, log);
        EXPECT_EQ(log.back(), loaded->LoadNotes[0]);
    }
}

TEST(PackTest, ChecksKeepTheEnglishPlaceholdersAndTheSubjectLine) {
    const TCodePage utf8("UTF-8");
    const std::string english = "Subject: Hi <username>\n\nSee <base_url> at <board_title>.\n";
    struct Case {
        std::string local;
        std::vector<std::string> checks;
        std::string detail; // of the first
    };
    // A placeholder too many is no finding, one too few is: the first case adds <extra> and
    // passes. The second lacks two of the three, and the detail names them in the order of the
    // English text.
    const Case cases[] = {
        {"Subject: Salut <username>\n\n<board_title>, <base_url>, <extra>.\n", {}, ""},
        {"Subject: Salut\n\nVoir <base_url>.\n",
         {CheckName::TemplatePlaceholders},
         "missing <username> <board_title>"},
        {"Salut <username>\n\n<base_url> <board_title>\n", {CheckName::SubjectLine}, ""},
        {english, {CheckName::Untranslated}, "same text as English"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> checks;
        std::string detail;
        for (const auto& [check, text] : CheckWholeText(english, c.local, utf8)) {
            checks.push_back(check);
            // Keeps the text of the first finding that has one; a case with an empty detail does
            // not check it.
            detail = detail.empty() ? text : detail;
        }
        EXPECT_EQ(checks, c.checks) << c.local;
        if (!c.detail.empty()) {
            EXPECT_EQ(detail, c.detail) << c.local;
        }
    }

    // Through a set's check, a template's breaks and apostrophes are no unsafe value.
    TempDir dir;
    dir.Write("en/common.php", Common);
    dir.Write("en/mail_templates/hi.tpl", english);
    dir.Write("fr/common.php", Common);
    // It has a subject line and <username>, but neither <base_url> nor <board_title>.
    dir.Write("fr/mail_templates/hi.tpl", "Subject: C'est <username>\n\nRien.\n");
    const auto en = Load(dir / "en");
    const auto fr = Load(dir / "fr");
    const TCheckResult result = CheckLangFiles(*en, *fr);
    std::vector<std::string> found;
    for (const TFinding& f : result.Findings) {
        // common.php is the same in both packs and may have findings of its own, which are not the
        // matter here.
        if (f.Variable == TemplateVariable) {
            found.push_back(std::string(f.Check) + " " + f.Key);
        }
    }
    // Exactly one finding: the missing placeholders. The apostrophe and the line breaks add none.
    EXPECT_EQ(found, std::vector<std::string>{"template-placeholders hi.tpl"});
}

TEST(PackTest, TheTableRowsPairEachTemplateWithItsEnglishOne) {
    TempDir dir;
    dir.Write("en/common.php", Common);
    dir.Write("en/mail_templates/a.tpl", "Subject: A\n");
    dir.Write("en/mail_templates/b.tpl", "Subject: B\n");
    dir.Write("en/stopwords.txt", "the\n");
    dir.Write("fr/common.php", Common);
    dir.Write("fr/mail_templates/b.tpl", "Subject: Be\n");
    const auto en = Load(dir / "en");
    const auto fr = Load(dir / "fr");
    const TTranslationRows rows(*en, *fr);
    std::vector<std::string> pairs;
    for (int row = 0; row < rows.Count(); ++row) {
        const TWordItem* local = rows.Local(row);
        const TWordItem* english = rows.English(row);
        // A dash stands for a side that has no word in this row, where the pointer is null.
        pairs.push_back((local ? local->Value.str() : "-") + "|" +
                        (english ? english->Value.str() : "-"));
    }
    // Words that the translation has come first, and then the English ones it lacks. That is why
    // b.tpl stands before a.tpl, against the order of their names.
    EXPECT_EQ(pairs,
              (std::vector<std::string>{"UTF-8|UTF-8", "Yes|Yes", "Subject: Be\n|Subject: B\n",
                                        "-|Subject: A\n", "-|the\n"}));
}

// An English pack and an older translation that differ in the ways an upgrade must deal with:
// welcome.tpl is in both, new_reply.tpl and stopwords.txt are in English alone, gone.tpl is in the
// old pack alone. index.html is in both at the top, but in mail_templates only in English.
struct UpgradeFolders {
    // Must stay the first member: english and old are built from it, and members are initialized
    // in the order of their declaration.
    TempDir dir;
    std::string english = dir / "en";
    std::string old = dir / "old";

    UpgradeFolders() {
        dir.Write("en/common.php", Common);
        dir.Write("en/index.html", "<html>en</html>");
        dir.Write("en/stopwords.txt", "a\nthe\n");
        dir.Write("en/mail_templates/index.html", "<html>en</html>");
        dir.Write("en/mail_templates/welcome.tpl", "Subject: Welcome\n\nHi <username>.\n");
        dir.Write("en/mail_templates/new_reply.tpl", "Subject: Reply\n\n<topic_subject>\n");
        // Review marks belong to the pack they lie in, so an upgrade must not carry this file over
        // as it does index.html.
        dir.Write("en/.verbilo-reviewed", "");
        // No code page named, and not UTF-8: windows-1252.
        dir.Write("old/common.php", Php("lang_common", {"'yes' => 'Oui\xE9',"}));
        dir.Write("old/index.html", "<html>fr</html>");
        dir.Write("old/mail_templates/welcome.tpl",
                  "Subject: Bienvenue\n\nSalut \xE9<username>.\n");
        dir.Write("old/mail_templates/gone.tpl", "Subject: Parti\n");
    }
};

TEST(PackTest, AnUpgradeBringsTheWholePackAndItsSaveWritesEveryFile) {
    UpgradeFolders f;
    std::unique_ptr<TLangFiles> local;
    TLog log;
    UpgradeLangFiles(f.english, f.old, local, nullptr, log);
    // The 2 converted words are 'yes' and welcome.tpl, both with an E9 byte. The index.html at the
    // top is not among the copied files because the old translation has its own.
    const std::vector<std::string> expected = {
        "--------- deprecated words ---------",
        "",
        "mail_templates/gone.tpl Line:1 : mail_templates=>gone.tpl",
        "",
        "--------- New words ---------",
        "",
        "common.php Line:3 : lang_common=>lang_encoding",
        "mail_templates/new_reply.tpl Line:1 : mail_templates=>new_reply.tpl",
        "stopwords.txt Line:1 : stopwords=>stopwords.txt",
        "",
        "Converted 2 words from windows-1252 to UTF-8",
        "",
        "--------- Files copied from English ---------",
        "",
        "mail_templates/index.html",
    };
    EXPECT_EQ(log, expected);

    // Save, not Save All: the files the old translation lacks are written all the same.
    local->SaveToFolder(f.old, false);
    EXPECT_EQ(ReadBytes(f.old + "/mail_templates/welcome.tpl"),
              "Subject: Bienvenue\n\nSalut \xC3\xA9<username>.\n")
        << "taken whole, into the new code page";
    EXPECT_EQ(ReadBytes(f.old + "/mail_templates/new_reply.tpl"),
              "Subject: Reply\n\n<topic_subject>\n");
    EXPECT_EQ(ReadBytes(f.old + "/stopwords.txt"), "a\nthe\n");
    EXPECT_EQ(ReadBytes(f.old + "/mail_templates/index.html"), "<html>en</html>");
    EXPECT_EQ(ReadBytes(f.old + "/index.html"), "<html>fr</html>") << "its own copy kept";
    EXPECT_FALSE(std::filesystem::exists(f.old + "/.verbilo-reviewed"));
    // The copies are written now, so none may be left waiting for a later save.
    EXPECT_TRUE(local->PackFiles.empty());
    EXPECT_FALSE(local->Modified);

    // Into a new folder the pack is complete: the old translation's own files too.
    UpgradeLangFiles(f.english, f.old, local, nullptr, log);
    // The first save has filled the old folder, so this second upgrade finds no words missing
    // there. Even so, a save with false must write the whole pack into the empty folder.
    local->SaveToFolder(f.dir.MakeDir("fresh"), false);
    EXPECT_EQ(
        verbilo::test::NamesIn(f.dir / "fresh"),
        (std::vector<std::string>{"common.php", "index.html", "mail_templates", "stopwords.txt"}));
    // gone.tpl is missing on purpose: English has no such template, so it was reported as
    // deprecated and not taken along.
    EXPECT_EQ(verbilo::test::NamesIn(f.dir / "fresh/mail_templates"),
              (std::vector<std::string>{"index.html", "new_reply.tpl", "welcome.tpl"}));
    EXPECT_EQ(ReadBytes(f.dir / "fresh/index.html"), "<html>fr</html>");
}

TEST(PackTest, ALineBreakTypedIntoAnUpgradedTemplateIsTheOldTextsOwn) {
    TempDir dir;
    dir.Write("en/common.php", Common);
    dir.Write("en/mail_templates/hi.tpl", "Subject: Hi\n\nHi.\n");
    dir.Write("old/common.php", Common);
    // The old text has CRLF breaks where the English one has LF, so the result shows which of the
    // two the upgraded word follows.
    dir.Write("old/mail_templates/hi.tpl", "Subject: Salut\r\n\r\nSalut.\r\n");
    std::unique_ptr<TLangFiles> local;
    TLog log;
    UpgradeLangFiles(dir / "en", dir / "old", local, nullptr, log);
    const TWordItem* hi = Template(*local, "hi.tpl");
    // Nothing is stored here; the call only tells what would be. Both the breaks around the empty
    // line and the last one turn into CRLF.
    EXPECT_EQ(StoredText(*hi, "Subject: Salut\n\nBonjour.\n"),
              "Subject: Salut\r\n\r\nBonjour.\r\n");
}

TEST(PackTest, ConvertMovesTemplatesIntoTheNewCodePage) {
    TempDir dir;
    dir.Write("pack/common.php",
              Php("lang_common", {"'lang_encoding' => 'windows-1252',", "'yes' => 'Oui',"}));
    dir.Write("pack/mail_templates/hi.tpl", "Subject: Caf\xE9\r\n\r\nIt's.\r\n");
    const auto set = Load(dir / "pack");
    const auto converted = ConvertLangFiles(*set, "UTF-8");
    // Saving with false is enough, so the conversion must leave the template marked as changed.
    // The accented e goes from the one byte E9 to the two bytes C3 A9, while the breaks and the
    // apostrophe stay as they are.
    converted->SaveToFolder(dir / "pack", false);
    EXPECT_EQ(ReadBytes(dir / "pack/mail_templates/hi.tpl"),
              "Subject: Caf\xC3\xA9\r\n\r\nIt's.\r\n");

    // A character the target lacks stops the conversion, naming the template.
    dir.Write("utf/common.php", Common);
    // The two bytes are one Cyrillic letter in UTF-8, for which windows-1252 has no code.
    dir.Write("utf/mail_templates/ru.tpl", "Subject: \xD0\x96\n");
    try {
        // The loaded set is a temporary that is gone by the time the error is caught, so the
        // problems listed in the error must not point into it.
        ConvertLangFiles(*Load(dir / "utf"), "windows-1252");
        FAIL() << "converted a character windows-1252 lacks";
    } catch (const EConversionError& e) {
        ASSERT_EQ(e.problems().size(), 1u);
        EXPECT_EQ(e.problems()[0].FileName, "mail_templates/ru.tpl");
    }
}

TEST(PackTest, APoCatalogCarriesTemplatesWithoutPhpEscapes) {
    TempDir dir;
    dir.Write("en/common.php", Common);
    dir.Write("en/mail_templates/hi.tpl", "Subject: It's\r\n\r\nHi.\r\n");
    dir.Write("fr/common.php", Common);
    dir.Write("fr/mail_templates/hi.tpl", "Subject: C'est\r\n\r\nSalut.\r\n");
    const auto en = Load(dir / "en");
    const auto fr = Load(dir / "fr");

    TPoCatalog catalog = MakePoCatalog(*en, *fr);
    // The words of common.php are "UTF-8" and "Yes", so this start finds the template's entry. The
    // iterator points into the catalog itself, and the edit of MsgStr further down therefore
    // changes what the second plan sees.
    const auto entry = std::find_if(catalog.Entries.begin(), catalog.Entries.end(),
                                    [](const TPoEntry& e) { return e.MsgId.starts_with("Subj"); });
    ASSERT_NE(entry, catalog.Entries.end());
    // The context is made of the file, the variable and the key, and so tells apart entries with
    // the same English text.
    EXPECT_EQ(entry->Context, "mail_templates/hi.tpl:mail_templates=>hi.tpl");
    // In the catalog both texts have "\n" breaks, though both files have CRLF, and the apostrophe
    // has no backslash before it.
    EXPECT_EQ(entry->MsgId, "Subject: It's\n\nHi.\n");
    EXPECT_EQ(entry->MsgStr, "Subject: C'est\n\nSalut.\n");

    // Unchanged, it changes nothing; a new text takes the file's own breaks.
    EXPECT_TRUE(PlanPoImport(*en, *fr, catalog, false).Changes.empty());
    entry->MsgStr = "Subject: L'objet\n\nSalut.\n";
    // Planning changes no word yet. The value in the plan already has the file's CRLF breaks, so
    // applying it needs no further conversion.
    const TPoImport import = PlanPoImport(*en, *fr, catalog, false);
    ASSERT_EQ(import.Changes.size(), 1u);
    EXPECT_EQ(import.Changes[0].Value, "Subject: L'objet\r\n\r\nSalut.\r\n");
    // The set is not passed here, yet its words change: the plan refers to them, so fr must still
    // be alive at this point.
    ApplyPoImport(import);
    fr->SaveToFolder(dir / "fr", false);
    EXPECT_EQ(ReadBytes(dir / "fr/mail_templates/hi.tpl"), "Subject: L'objet\r\n\r\nSalut.\r\n");
}

} // namespace
