/*
 * Drives an editing session over a local translation set, its English set and, in some tests, the
 * previous English one. Edits go to the selected word, and the tests then look at the stored text,
 * the modified flags, the findings, the review marks, the undo history and the messages sent to a
 * listener. Sets are built in memory where that is enough, and opened from temporary folders where
 * saving matters. Words are pointers into the session's sets, so they have to be looked up again
 * once a set is replaced. The last tests compare spelling in slices and a conversion on a second
 * thread with the plain way of doing each.
 */
#include "EditSession.h"

#include "Dictionaries.h"
#include "Speller.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

using verbilo::test::Php;
using verbilo::test::ReadBytes;
using verbilo::test::TempDir;

namespace {

// "Reply" is the one word that differs from the previous English below, so it alone counts as a
// word whose English changed.
const std::string English = Php(
    "lang_common", {"'Reply' => 'Reply to all',", "'Forum' => 'Forum',", "'Topic' => 'Topic',"});
const std::string PreviousEnglish =
    Php("lang_common", {"'Reply' => 'Reply',", "'Forum' => 'Forum',", "'Topic' => 'Topic',"});
// "Forum" reads the same as in English and so counts as untranslated; "Reply" and "Topic" are
// translated. The encoding entry sets the code page the tests on typed text and conversion depend
// on.
const std::string Local =
    Php("lang_common", {"'lang_encoding' => 'windows-1252',", "'Reply' => 'Repondre',",
                        "'Forum' => 'Forum',", "'Topic' => 'Sujet',"});

// What a listener was told, one entry a message.
struct TRecorder : Session::TSessionListener {
    void LocalClosing() override { told.push_back("local closing"); }
    void ChecksRenewed() override { told.push_back("checks"); }
    void WordChanged(const MyParser::TWordItem& word) override {
        told.push_back("word " + std::string(word.Key));
    }
    void ModifiedChanged() override { told.push_back("modified"); }
    void FilesSaved() override { told.push_back("saved"); }
    // Holds the messages in the order they came, so a test can check the order as well. Tests
    // clear it first to see the messages of a single action.
    std::vector<std::string> told;
};

class EditSession : public testing::Test {
protected:
    void SetUp() override {
        // Set before the sets are adopted, so the messages of the setup are recorded too; a test
        // that compares messages clears them first.
        session.SetListener(&recorder);
        session.Adopt(MyParser::TLangFiles::FromBytes({{"common.php", Local}}),
                      MyParser::TLangFiles::FromBytes({{"common.php", English}}),
                      MyParser::TLangFiles::FromBytes({{"common.php", PreviousEnglish}}));
        session.CheckAll();
    }
    // Looks the word up on every call, so it stays right after the session has taken another set.
    // The key has to exist, since the callers use the result without testing it.
    MyParser::TWordItem* Word(const char* key) {
        return session.Local()->FindVariable("lang_common")->FindWord(key);
    }
    std::string Value(const char* key) { return std::string(Word(key)->Value); }
    // A review mark belongs to a word together with an English text, which is why the English
    // value is part of the question.
    bool Reviewed(const char* key) {
        return session.Local()->ReviewMarks.IsReviewed(
            *Word(key), session.English()->FindVariable("lang_common")->FindWord(key)->Value);
    }

    // Declared before the session and so destroyed after it; the session keeps a pointer to the
    // recorder.
    TRecorder recorder;
    Session::TEditSession session;
};

TEST_F(EditSession, AnEditRechecksTheWordAndTellsOfIt) {
    session.Select(Word("Topic"));
    EXPECT_FALSE(session.Checks().IsUntranslated(Word("Topic")));
    recorder.told.clear();
    // The new text equals the English one, so the word turns from translated to untranslated. An
    // empty result means there was no complaint about the text.
    EXPECT_EQ(session.SetValue("Topic"), "");
    EXPECT_TRUE(session.Modified());
    EXPECT_TRUE(Word("Topic")->Modified);
    EXPECT_TRUE(session.Checks().IsUntranslated(Word("Topic")));
    EXPECT_EQ(recorder.told, (std::vector<std::string>{"word Topic", "modified"}));
}

TEST_F(EditSession, TheSameTextAgainIsNoEdit) {
    session.Select(Word("Topic"));
    // "Sujet" is what the word holds already, so nothing is marked, no step enters the history and
    // there is nothing to revert.
    session.SetValue("Sujet");
    EXPECT_FALSE(session.Modified());
    EXPECT_FALSE(session.CanUndo());
    EXPECT_FALSE(session.Revert());
}

TEST_F(EditSession, AnUnsafeValueIsStoredAndSaidToBeUnsafe) {
    session.Select(Word("Topic"));
    // A bare apostrophe would end the PHP string early. The session answers with a message, but
    // keeps the text as typed so that the user can go on from it.
    EXPECT_NE(session.SetValue("a ' b"), "");
    EXPECT_EQ(Value("Topic"), "a ' b");
}

TEST_F(EditSession, WithoutACurrentWordNothingChanges) {
    EXPECT_EQ(session.SetValue("x"), "");
    EXPECT_FALSE(session.Revert());
    EXPECT_FALSE(session.MarkReviewed());
    EXPECT_FALSE(session.Modified());
    // Without a word there is no PHP string to escape for, so the apostrophe comes back as it was
    // typed.
    EXPECT_EQ(session.MendInput(u"l'an", 0).Text, u"l'an");
}

TEST_F(EditSession, TypedTextIsMendedForTheLocalCodePage) {
    session.Select(Word("Topic"));
    // Windows-1252 has no place for U+0416, so it is taken out of the text and listed as refused.
    // The apostrophe is kept and gets its backslash.
    const Session::TMendedText mended = session.MendInput(u"l'\u0416", 0);
    EXPECT_EQ(mended.Text, u"l\\'");
    EXPECT_EQ(mended.Refused, std::vector<std::u16string>{u"\u0416"});
}

TEST_F(EditSession, AnEditOfAWordWhoseEnglishChangedMarksItReviewed) {
    // Makes sure the fixture really holds a changed English text, without which the checks below
    // would say nothing.
    ASSERT_TRUE(session.IsEnglishChanged(Word("Reply")));
    session.Select(Word("Reply"));
    // The edit itself marks the word reviewed against the new English, and that ends its state of
    // changed English.
    session.SetValue("Repondre a tous");
    EXPECT_TRUE(Reviewed("Reply"));
    EXPECT_FALSE(session.IsEnglishChanged(Word("Reply")));
    // A word whose English stayed is not marked by an edit.
    session.Select(Word("Topic"));
    session.SetValue("Theme");
    EXPECT_FALSE(Reviewed("Topic"));
}

TEST_F(EditSession, MarkReviewedAcceptsTheWordAsItStands) {
    session.Select(Word("Forum"));
    ASSERT_TRUE(session.Checks().IsUntranslated(Word("Forum")));
    EXPECT_TRUE(session.MarkReviewed());
    EXPECT_FALSE(session.Checks().IsUntranslated(Word("Forum")));
    EXPECT_TRUE(session.Modified());
    // Accepting a word alters the review marks and not its text: the session has something to
    // save, but the word does not count as edited.
    EXPECT_FALSE(Word("Forum")->Modified);

    // A word that English does not have cannot be accepted against it.
    session.Adopt(MyParser::TLangFiles::FromBytes(
                      {{"common.php", Php("lang_common", {"'Own' => 'Mien',"})}}),
                  MyParser::TLangFiles::FromBytes({{"common.php", English}}));
    // The sets were replaced, so the findings are made anew and the word is fetched from the new
    // local set.
    session.CheckAll();
    session.Select(session.Local()->FindVariable("lang_common")->FindWord("Own"));
    EXPECT_FALSE(session.MarkReviewed());
}

TEST(EditSessionDismissals, AFindingIgnoredStaysSilentUntilATextChangesAndUndoBringsItBack) {
    Session::TEditSession session;
    // The two texts differ in the case of the first letter and in nothing else, so there is
    // exactly one finding to ignore.
    session.Adopt(MyParser::TLangFiles::FromBytes(
                      {{"common.php", Php("lang_common", {"'Topics' => 'topics: 5.',"})}}),
                  MyParser::TLangFiles::FromBytes(
                      {{"common.php", Php("lang_common", {"'Topics' => 'Topics: 5.',"})}}));
    session.CheckAll();
    MyParser::TWordItem* word = session.Local()->FindVariable("lang_common")->FindWord("Topics");
    session.Select(word);
    // Asks the session afresh on each call, so the same lambda shows the findings after every
    // step. The word pointer stays good because this test does not replace the set.
    const auto kinds = [&] {
        std::vector<std::string> found;
        for (const MyParser::TFinding* finding : session.Checks().FindingsOf(word)) {
            found.emplace_back(finding->Check);
        }
        return found;
    };
    ASSERT_EQ(kinds(), (std::vector<std::string>{"start-capital"}));
    EXPECT_EQ(session.DismissFinding("numbers"), ""); // the word has none
    // Called without a name it ignores the finding the word has and returns that check's name; a
    // name the word has no finding for gives an empty string and changes nothing.
    EXPECT_EQ(session.DismissFinding(), "start-capital");
    EXPECT_TRUE(kinds().empty());
    EXPECT_TRUE(session.Modified());
    EXPECT_FALSE(word->Modified);
    // The ignored finding is kept among the review marks, next to the translation and not in the
    // word, which is why the word is not modified.
    EXPECT_NE(session.Local()->ReviewMarks.Bytes().find("ignore:start-capital"),
              std::string::npos);

    // Another text of the word is another finding; the same text again is the one ignored.
    session.SetValue("topics: 6.");
    EXPECT_EQ(kinds(), (std::vector<std::string>{"numbers", "start-capital"}));
    // Takes back the new text. The mark was made for the old text, so that finding is silent
    // again.
    ASSERT_TRUE(session.Undo());
    EXPECT_TRUE(kinds().empty());
    // Takes back the ignoring itself. With the marks as they were at the start there is nothing
    // left to save.
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(kinds(), (std::vector<std::string>{"start-capital"}));
    EXPECT_FALSE(session.Modified());
    ASSERT_TRUE(session.Redo());
    EXPECT_TRUE(kinds().empty());
    EXPECT_TRUE(session.Modified());
}

TEST_F(EditSession, RevertPutsBackTheTextAsLoadedAcrossWords) {
    session.Select(Word("Topic"));
    session.SetValue("Theme");
    session.SetValue("Themes");
    session.Select(Word("Reply"));
    session.SetValue("Repondre!");
    session.Select(Word("Topic"));
    // Goes back to the text as loaded, past "Theme", and although another word was edited in
    // between. A second revert finds the loaded text in place and returns false, and the edit of
    // "Reply" is left alone.
    EXPECT_TRUE(session.Revert());
    EXPECT_EQ(Value("Topic"), "Sujet");
    EXPECT_FALSE(session.Revert());
    EXPECT_EQ(Value("Reply"), "Repondre!");
}

TEST_F(EditSession, UndoTakesBackOneChangeAtATimeAndRedoMakesItAgain) {
    session.Select(Word("Reply"));
    // The texts typed into one word are one change, with the review mark the first gave.
    session.SetValue("Repondre a");
    session.SetValue("Repondre a tous");
    session.Select(Word("Forum"));
    session.MarkReviewed();
    ASSERT_TRUE(Reviewed("Forum"));

    // The review mark was the last change, so it goes first and "Forum" counts as untranslated
    // again.
    ASSERT_TRUE(session.Undo());
    EXPECT_FALSE(Reviewed("Forum"));
    EXPECT_TRUE(session.Checks().IsUntranslated(Word("Forum")));
    // One step covers both typed texts and the mark that the first of them gave. The session also
    // selects the word again, so the user sees what was changed.
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(session.CurrentWord(), Word("Reply"));
    EXPECT_EQ(Value("Reply"), "Repondre");
    EXPECT_FALSE(Reviewed("Reply"));
    EXPECT_TRUE(session.IsEnglishChanged(Word("Reply")));
    EXPECT_FALSE(session.Undo());

    // Goes straight to the last text typed, with the mark; the text in between was not a step of
    // its own.
    ASSERT_TRUE(session.Redo());
    EXPECT_EQ(Value("Reply"), "Repondre a tous");
    EXPECT_TRUE(Reviewed("Reply"));
    // A new change forgets what was taken back.
    session.Select(Word("Topic"));
    session.SetValue("Theme");
    // The edit of "Topic" has dropped the step that could be made again. The older steps stay
    // below the new one, as the two undos after this show.
    EXPECT_FALSE(session.Redo());
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(Value("Topic"), "Sujet");
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(Value("Reply"), "Repondre");
}

TEST_F(EditSession, TypingIsOneStepUntilAnotherWordOrChangeComesBetween) {
    session.Select(Word("Topic"));
    session.SetValue("T");
    session.SetValue("Th");
    // Selecting the word that is already current must not end the typing, or "Th" and "The" would
    // become two steps.
    session.Select(Word("Topic")); // the same word shown again goes on with its typing
    session.SetValue("The");
    session.Select(Word("Forum"));
    session.SetValue("Forums");
    session.Select(Word("Topic"));
    // "Forum" was edited since the last typing into "Topic", so this starts a new step instead of
    // joining the one that ended with "The".
    session.SetValue("Theme");
    session.EndTyping(); // a whole insertion, such as Copy English
    session.SetValue("Topic");
    session.SetValue("Topic!");

    // The value each undo brings back, newest step first: "Topic" and "Topic!" go together, then
    // "Theme", then "Forums", then the three texts of the first typing at once.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"Topic", "Theme"}, {"Topic", "The"}, {"Forum", "Forum"}, {"Topic", "Sujet"}};
    for (const auto& [key, value] : steps) {
        ASSERT_TRUE(session.Undo()) << key << " " << value;
        EXPECT_EQ(Value(key.c_str()), value);
    }
    EXPECT_FALSE(session.Undo());

    // Typing that comes back to where it started leaves no step behind.
    session.Select(Word("Forum"));
    session.SetValue("Forumx");
    session.SetValue("Forum");
    EXPECT_FALSE(session.CanUndo());
}

TEST_F(EditSession, RevertIsAChangeThatUndoTakesBack) {
    session.Select(Word("Topic"));
    session.SetValue("Theme");
    // The revert does not erase the edit from the history: it adds a step, and undoing that step
    // brings "Theme" back.
    session.Revert();
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(Value("Topic"), "Theme");
}

TEST_F(EditSession, AReplaceOfManyWordsIsOneStepOfTheHistory) {
    session.Select(Word("Reply"));
    session.SetValue("Repondre a tous");
    // The search tells capitals from small letters. "Repondre a tous" and "Sujet" hold a small
    // "e", while "Forum" and the encoding entry do not, so the plan has two changes.
    const MyParser::TReplacePlan both = MyParser::PlanReplaceAll(
        *session.Local(), MyParser::TTextReplacer(session.Local()->CodePage(), u"e", u"E"));
    ASSERT_EQ(both.Changes.size(), 2u);
    // With no word selected, the current word seen after the replace has been chosen by the
    // replace: the first one it changed.
    session.Select(nullptr);
    EXPECT_EQ(session.Replace(both), 2u);
    EXPECT_EQ(Value("Reply"), "REpondrE a tous");
    EXPECT_EQ(Value("Topic"), "SujEt");
    EXPECT_EQ(session.CurrentWord(), Word("Reply"));
    // The replaced words are checked again, here with nothing to report.
    EXPECT_TRUE(session.Checks().FindingsOf(Word("Topic")).empty());

    // One undo takes the whole replace back, the next one the edit before it.
    EXPECT_TRUE(session.Undo());
    EXPECT_EQ(Value("Reply"), "Repondre a tous");
    EXPECT_EQ(Value("Topic"), "Sujet");
    EXPECT_TRUE(session.Redo());
    EXPECT_EQ(Value("Topic"), "SujEt");
    EXPECT_TRUE(session.Undo());
    // The second undo leaves "Reply" at "Repondre", while the plan was made on "Repondre a tous".
    // The plan no longer fits that word but still fits "Topic", so using it again changes one
    // word.
    EXPECT_TRUE(session.Undo());
    EXPECT_EQ(Value("Reply"), "Repondre");
    // A word whose value is no longer what the plan was made on keeps its value.
    EXPECT_EQ(session.Replace(both), 1u);
    EXPECT_EQ(Value("Reply"), "Repondre");
    EXPECT_EQ(Value("Topic"), "SujEt");
}

TEST(EditSessionFolders, SaveAsMovesTheTranslationToAnotherFolderButNeverTheEnglishOne) {
    TempDir dir;
    Session::TEditSession session;
    MyParser::TLog log;
    const Session::TOpenFolders folders{false, dir.WriteFolder("en", {{"common.php", English}}),
                                        dir.WriteFolder("fr", {{"common.php", Local}}), ""};
    session.Open(folders, log);
    session.Select(session.Local()->FindVariable("lang_common")->FindWord("Topic"));
    session.SetValue("Theme");

    // Saving over the English folder throws before anything is changed: the folder and the unsaved
    // edit stay as they were.
    EXPECT_THROW(session.SaveAs(folders.English), MyParser::ELangDataError);
    EXPECT_EQ(session.LocalFolder(), folders.Local);
    EXPECT_TRUE(session.Modified());

    const std::string copy = dir / "copy";
    session.SaveAs(copy);
    EXPECT_EQ(session.LocalFolder(), copy);
    EXPECT_FALSE(session.Modified());
    // The folder the translation came from keeps its files byte for byte; the edit went to the
    // copy alone.
    EXPECT_EQ(ReadBytes(folders.Local + "/common.php"), Local);
    // The next save goes to the new folder, and undo still reaches the edit.
    EXPECT_TRUE(session.Undo());
    session.Save(false);
    // Undo brought "Sujet" back, so the copy now equals the text the session was opened with, byte
    // for byte.
    EXPECT_EQ(ReadBytes(copy + "/common.php"), Local);
}

TEST_F(EditSession, TheWalkFindsTheNextWordThatQualifiesInListOrder) {
    using MyParser::TCheckResult;
    // Rows: lang_encoding, Reply (English changed), Forum (untranslated), Topic.
    const Session::TWordPlace first = session.NextPlace({}, &TCheckResult::IsUntranslated);
    EXPECT_EQ(first.Variable, 0);
    EXPECT_EQ(first.Key, 2);
    // The search starts after the given place and does not wrap around. A variable of -1 means
    // that nothing more was found.
    EXPECT_EQ(session.NextPlace(first, &TCheckResult::IsUntranslated).Variable, -1);
    // A key of -1 stands before the first word of the variable. The changed English of "Reply"
    // counts as a finding, and so does the untranslated "Forum" on the next line.
    EXPECT_EQ(session.NextPlace({0, -1}, &TCheckResult::HasFindings).Key, 1);
    EXPECT_EQ(session.NextPlace({0, 1}, &TCheckResult::HasFindings).Key, 2);
    session.Close();
    // With the sets closed the walk has nothing to go through and says so instead of failing.
    EXPECT_EQ(session.NextPlace({}, &TCheckResult::HasFindings).Variable, -1);
}

TEST(EditSessionWalks, EachWalkLeadsToTheWordTheListsShowInTheirOrder) {
    TempDir dir;
    // Added to both sides unchanged, which makes "One" untranslated and gives each set a variable
    // without words.
    const std::string arrays =
        "$lang_empty = array(\n);\n$lang_more = array(\n'One' => 'One',\n);\n";
    dir.Write("en/common.php", English + arrays);
    dir.Write("en/mail_templates/a.tpl", "Subject: A\n\nHello <username>\n");
    dir.Write("en/mail_templates/b.tpl", "Subject: B\n\nBye\n");
    dir.Write("fr/common.php", Local + arrays);
    // The translated a.tpl lacks the <username> of the English one, which gives a finding; b.tpl
    // equals its English and is untranslated.
    dir.Write("fr/mail_templates/a.tpl", "Subject: A\n\nBonjour\n");
    dir.Write("fr/mail_templates/b.tpl", "Subject: B\n\nBye\n");
    Session::TEditSession session;
    MyParser::TLog log;
    session.Open({false, dir / "en", dir / "fr", ""}, log);
    session.CheckAll();
    // Rows: lang_common (lang_encoding, Reply, Forum untranslated, Topic), lang_empty
    // with no word (a step of Next and Previous, passed by the others), lang_more (One,
    // untranslated), mail_templates once for both files (a.tpl without its placeholder, b.tpl
    // untranslated).
    std::vector<std::string> rows;
    for (const MyParser::TVariableItem* variable : session.WalkedVariables()) {
        rows.push_back(variable->Name);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"lang_common", "lang_empty", "lang_more",
                                              "mail_templates"}));
    using Session::TWalk;
    // Each case is a start and the place expected after one step, as a row and a word in it. A
    // word of -1 is a row as a whole, and a pair of -1 lies outside the list, both as a start
    // before the first row and as the answer at either end.
    const struct {
        TWalk walk;
        Session::TWordPlace from;
        Session::TWordPlace to;
    } cases[] = {
        {TWalk::Next, {-1, -1}, {0, 0}},
        {TWalk::Next, {0, -1}, {0, 0}},
        {TWalk::Next, {0, 3}, {1, -1}},
        {TWalk::Next, {1, -1}, {2, 0}},
        {TWalk::Next, {2, 0}, {3, 0}},
        {TWalk::Next, {3, 1}, {-1, -1}},
        {TWalk::Next, {9, 0}, {-1, -1}},
        {TWalk::Previous, {-1, -1}, {-1, -1}},
        {TWalk::Previous, {0, 0}, {-1, -1}},
        {TWalk::Previous, {0, 2}, {0, 1}},
        {TWalk::Previous, {2, 0}, {1, -1}},
        {TWalk::Previous, {1, -1}, {0, 3}},
        {TWalk::Previous, {3, 0}, {2, 0}},
        {TWalk::NextUntranslated, {-1, -1}, {0, 2}},
        {TWalk::NextUntranslated, {0, 2}, {2, 0}},
        {TWalk::NextUntranslated, {2, 0}, {3, 1}},
        {TWalk::NextUntranslated, {3, 1}, {-1, -1}},
        {TWalk::NextProblem, {2, 0}, {3, 0}},
        {TWalk::NextProblem, {3, 0}, {3, 1}},
    };
    // A failed case prints its walk and its start, since the line of the check is the same for all
    // of them.
    for (const auto& c : cases) {
        EXPECT_EQ(session.Walk(c.from, c.walk), c.to)
            << "walk " << static_cast<int>(c.walk) << " from " << c.from.Variable << ","
            << c.from.Key;
    }
    EXPECT_EQ(std::string(session.WordAt({0, 2})->Key), "Forum");
    EXPECT_EQ(std::string(session.WordAt({3, 1})->Key), "b.tpl");
    // A row without words, a word past the end of its row and a row past the end of the list all
    // give null. The first row has four words, so 3 is its last valid index.
    EXPECT_EQ(session.WordAt({1, -1}), nullptr);
    EXPECT_EQ(session.WordAt({0, 4}), nullptr);
    EXPECT_EQ(session.WordAt({4, 0}), nullptr);
    // Place and word lead to each other both ways, also in the row that gathers the templates of
    // several files.
    for (const Session::TWordPlace place : {Session::TWordPlace{0, 0}, {0, 3}, {2, 0}, {3, 1}}) {
        EXPECT_EQ(session.PlaceOf(*session.WordAt(place)), place);
    }
    // Another set lists its own variables.
    session.LoadLocal(dir.WriteFolder("other", {{"common.php", Local}}));
    // The list was built for the set before; loading another one must not leave its four rows
    // standing.
    EXPECT_EQ(session.WalkedVariables().size(), 1u);
    session.Close();
    // After closing, even the step into the first row leads nowhere, and the place returned is the
    // empty one.
    EXPECT_EQ(session.Walk({}, TWalk::Next), Session::TWordPlace{});
}

TEST(EditSessionChecks, FindingsMadeWhenAskedForHoldEveryChangeBefore) {
    Session::TEditSession session;
    // CheckAll is left out on purpose here: the first call of Checks makes the findings.
    session.Adopt(MyParser::TLangFiles::FromBytes({{"common.php", Local}}),
                  MyParser::TLangFiles::FromBytes({{"common.php", English}}));
    MyParser::TWordItem* topic = session.Local()->FindVariable("lang_common")->FindWord("Topic");
    // Edited before anything asked for the findings.
    session.Select(topic);
    session.SetValue("Topic");
    EXPECT_TRUE(session.Checks().IsUntranslated(topic));
    // A PO import's own findings join the findings made after it, once.
    MyParser::TPoImport import;
    import.Findings.push_back({"common.php", 5, "lang_common", "Topic",
                               MyParser::CheckName::EnglishChanged, "stale in the PO file",
                               topic});
    session.ApplyPoImport(import);
    // An edit made after the import, before the findings are asked for again. It settles that the
    // word is translated, but the finding that came with the import stays.
    session.SetValue("Sujet");
    EXPECT_FALSE(session.Checks().IsUntranslated(topic));
    EXPECT_TRUE(session.Checks().HasFindings(topic));
    // A check of the whole set starts from the texts alone, so the finding taken over from the
    // import is gone.
    session.CheckAll();
    EXPECT_FALSE(session.Checks().HasFindings(topic));
}

// The window shows new sets while their findings are made on another thread: meanwhile
// the session answers none and makes none of its own, and they count once taken.
TEST(EditSessionChecks, FindingsExpectedFromElsewhereAreNeitherMadeNorShownUntilTaken) {
    // Waiting can end in two ways: the findings are handed in, or they are given up and the
    // session makes its own. Both have to lead to the same state.
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "taken" : "no longer expected");
        TRecorder recorder;
        Session::TEditSession session;
        session.SetListener(&recorder);
        session.Adopt(MyParser::TLangFiles::FromBytes({{"common.php", Local}}),
                      MyParser::TLangFiles::FromBytes({{"common.php", English}}));
        session.ExpectChecks();
        recorder.told.clear();
        // Does nothing while findings are expected: no words are counted and the listener hears
        // nothing.
        session.CheckAll();
        EXPECT_EQ(session.Checks().Words(), 0);
        EXPECT_TRUE(recorder.told.empty());
        const MyParser::TWordItem* forum =
            session.Local()->FindVariable("lang_common")->FindWord("Forum");
        EXPECT_FALSE(session.Checks().IsUntranslated(forum));
        if (taken) {
            // The check is made by the free function on the session's own sets, standing in for
            // the other thread. Handing it in tells the listener once.
            session.TakeChecks(MyParser::CheckLangFiles(*session.English(), *session.Local()));
            EXPECT_EQ(recorder.told, std::vector<std::string>{"checks"});
        } else {
            session.StopExpectingChecks();
        }
        EXPECT_FALSE(session.ChecksPending());
        EXPECT_TRUE(session.Checks().IsUntranslated(forum));
        // The four entries of the local file, the encoding among them.
        EXPECT_EQ(session.Checks().Words(), 4);
        // New sets taken meanwhile expect nothing: theirs are made when asked for.
        session.ExpectChecks();
        session.Adopt(MyParser::TLangFiles::FromBytes({{"common.php", Local}}),
                      MyParser::TLangFiles::FromBytes({{"common.php", English}}));
        // Taking new sets ends the wait, because findings made for the old sets would point at
        // words that are gone. The session checks the new ones itself.
        EXPECT_FALSE(session.ChecksPending());
        EXPECT_EQ(session.Checks().Words(), 4);
    }
}

TEST_F(EditSession, APoImportIsOneStepOfTheHistory) {
    session.Select(Word("Forum"));
    session.SetValue("Forums");
    MyParser::TPoImport import;
    import.Changes = {{Word("Topic"), "Discussion"}, { Word("Forum"), "Salon" }};
    // Both words are set in one step although "Forum" has a typed text before it; the import does
    // not join that typing.
    session.ApplyPoImport(import);
    ASSERT_EQ(Value("Topic"), "Discussion");

    // One undo takes back every word the import set, and leaves the typing before it.
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(Value("Topic"), "Sujet");
    // Back to the text typed before the import, not to the text as loaded.
    EXPECT_EQ(Value("Forum"), "Forums");
    ASSERT_TRUE(session.Redo());
    EXPECT_EQ(Value("Forum"), "Salon");
    ASSERT_TRUE(session.Undo());
    ASSERT_TRUE(session.Undo());
    // The second undo takes the typing back and reaches the loaded text; no further step is left.
    EXPECT_EQ(Value("Forum"), "Forum");
    EXPECT_FALSE(session.Undo());
}

TEST_F(EditSession, AConversionReplacesTheLocalSetAndStartsAfresh) {
    session.Select(Word("Topic"));
    // The byte E8 is "è" in windows-1252. After the conversion the same letter has to be the two
    // bytes C3 A8.
    session.SetValue("Th\xe8me");
    recorder.told.clear();
    session.Convert("UTF-8");
    // The old set goes before the new one is built, which may then stand at its address:
    // what tells them apart is what they hold.
    EXPECT_TRUE(session.Local()->CodePage().IsUtf8());
    EXPECT_EQ(Value("Topic"), "Th\xc3\xa8me");
    // The current word and the history pointed into the old set, so both are emptied with it.
    EXPECT_EQ(session.CurrentWord(), nullptr);
    EXPECT_FALSE(session.CanUndo());
    EXPECT_FALSE(session.Checks().IsUntranslated(Word("Topic")));
    EXPECT_TRUE(session.Checks().IsUntranslated(Word("Forum")));
    // The listener is told that the old set is closing before it hears of the new findings, which
    // gives it the moment to let go of its pointers.
    EXPECT_EQ(recorder.told, (std::vector<std::string>{"local closing", "checks"}));
    // A text the target cannot hold stops the conversion before anything changed.
    const MyParser::TLangFiles* converted = session.Local();
    session.Select(Word("Topic"));
    // U+0416 written as UTF-8, a letter that windows-1252 lacks. The conversion back has to throw.
    session.SetValue("\xd0\x96");
    EXPECT_ANY_THROW(session.Convert("windows-1252"));
    // After the failure the session still holds the same set, with the edit and its history.
    EXPECT_EQ(session.Local(), converted);
    EXPECT_TRUE(session.CanUndo());
}

TEST(EditSessionFolders, ASaveGoesToTheLocalFolderAndRevertFollowsIt) {
    TempDir dir;
    Session::TEditSession session;
    MyParser::TLog log;
    const Session::TOpenFolders folders{false, dir.WriteFolder("en", {{"common.php", English}}),
                                        dir.WriteFolder("fr", {{"common.php", Local}}), ""};
    session.Open(folders, log);
    MyParser::TWordItem* topic = session.Local()->FindVariable("lang_common")->FindWord("Topic");
    session.Select(topic);
    session.SetValue("Theme");
    session.Save(false);
    EXPECT_FALSE(session.Modified());
    // Read from disk, so the save is checked by what the file holds and not by what the session
    // believes.
    EXPECT_NE(ReadBytes(folders.Local + "/common.php").find("'Topic' => 'Theme'"),
              std::string::npos);
    // What was saved is what a revert goes back to.
    session.SetValue("Themes");
    EXPECT_TRUE(session.Revert());
    // The pointer taken before the save is used again: a save keeps the words in place, and revert
    // goes to "Theme" instead of the "Sujet" that was loaded.
    EXPECT_EQ(std::string(topic->Value), "Theme");
}

TEST(EditSessionFolders, ASaveKeepsTheFindingsAndTheProgressThatFollowedTheEdits) {
    TempDir dir;
    TRecorder recorder;
    Session::TEditSession session;
    session.SetListener(&recorder);
    MyParser::TLog log;
    const std::string local = dir.WriteFolder(
        "fr", {{"common.php", Local}, {"menu.php", Php("lang_menu", {"'Quit' => 'Quit',"})}});
    session.Open({false,
                  dir.WriteFolder("en", {{"common.php", English},
                                         {"menu.php", Php("lang_menu", {"'Quit' => 'Quit',"})}}),
                  local, ""},
                 log);
    session.CheckAll();
    MyParser::TWordItem* topic = session.Local()->FindVariable("lang_common")->FindWord("Topic");
    MyParser::TWordItem* quit = session.Local()->FindVariable("lang_menu")->FindWord("Quit");
    // A full check made apart from the session, as the measure for the figures the session has
    // kept up to date edit by edit.
    auto wholeCheck = [&] {
        return MyParser::CheckLangFiles(*session.English(), *session.Local());
    };

    // Each edit moves its file's figures as a check of the whole set would.
    session.Select(topic);
    // One edit makes a translated word untranslated and the other does the opposite, in another
    // file, so the figures of both files have to move.
    session.SetValue("Topic");
    session.Select(quit);
    session.SetValue("Quitter");
    EXPECT_EQ(session.Checks().Progress, wholeCheck().Progress);
    // "Reply" and "Quit" are left as translated; "Topic" now repeats its English and "Forum" did
    // from the start.
    EXPECT_EQ(session.Checks().TranslatedWords(), 2);

    recorder.told.clear();
    session.Save(false);
    EXPECT_FALSE(session.Modified());
    // The order counts as well. A "checks" message here would mean that the save had thrown the
    // findings away and made them again.
    EXPECT_EQ(recorder.told, (std::vector<std::string>{"saved", "modified"}))
        << "a save checks nothing again";
    EXPECT_EQ(session.Checks().Progress, wholeCheck().Progress);
    EXPECT_TRUE(session.Checks().IsUntranslated(topic));
    EXPECT_EQ(session.Checks().FindingsOf(topic).size(), wholeCheck().FindingsOf(topic).size());
}

TEST(EditSessionFolders, TheHistoryBackAtTheTextOnDiskUnmarksTheWordItsFileAndTheSet) {
    TempDir dir;
    Session::TEditSession session;
    MyParser::TLog log;
    const std::string local = dir.WriteFolder(
        "fr", {{"common.php", Local}, {"menu.php", Php("lang_menu", {"'Quit' => 'Quitter',"})}});
    session.Open({false, dir.WriteFolder("en", {{"common.php", English}}), local, ""}, log);
    session.CheckAll();
    MyParser::TVariableItem* common = session.Local()->FindVariable("lang_common");
    MyParser::TWordItem* topic = common->FindWord("Topic");
    MyParser::TWordItem* forum = common->FindWord("Forum");
    MyParser::TWordItem* quit = session.Local()->FindVariable("lang_menu")->FindWord("Quit");
    // The flags in the order of the checks below: "Topic", "Forum", the file that holds both,
    // "Quit", and the whole session.
    auto marks = [&] {
        return std::vector<bool>{topic->Modified, forum->Modified, common->LangFile->Modified,
                                 quit->Modified, session.Modified()};
    };
    using Marks = std::vector<bool>;

    session.Select(topic);
    session.SetValue("Theme");
    session.Select(forum);
    session.SetValue("Forums");
    session.Select(quit);
    session.SetValue("Sortir");
    // Each undo unmarks the word it brings back; the file and the set wait for the rest.
    ASSERT_TRUE(session.Undo());
    // "Quit" is as on disk again, while its neighbours in the other file are still changed, so the
    // session stays modified.
    EXPECT_EQ(marks(), (Marks{true, true, true, false, true}));
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(marks(), (Marks{true, false, true, false, true}));
    ASSERT_TRUE(session.Undo());
    // With the last of the three edits taken back, the words, their file and the session are all
    // as on disk.
    EXPECT_EQ(marks(), (Marks{false, false, false, false, false}));
    ASSERT_TRUE(session.Redo());
    EXPECT_EQ(marks(), (Marks{true, false, true, false, true}));

    // Once saved, the saved text is what an undo is compared with.
    session.Save(false);
    ASSERT_TRUE(session.Undo());
    // The disk now holds "Theme", so the text first loaded counts as a change, and making the edit
    // again removes the mark.
    EXPECT_EQ(std::string(topic->Value), "Sujet");
    EXPECT_EQ(marks(), (Marks{true, false, true, false, true}));
    ASSERT_TRUE(session.Redo());
    EXPECT_EQ(marks(), (Marks{false, false, false, false, false}));

    // A review mark taken back leaves the marks as the folder holds them.
    session.Select(forum);
    ASSERT_TRUE(session.MarkReviewed());
    // The mark had not been saved, so taking it back leaves nothing that differs from the folder.
    ASSERT_TRUE(session.Undo());
    EXPECT_FALSE(session.Modified());
    // Taken back after the save that wrote it, it is a change again.
    ASSERT_TRUE(session.Redo());
    session.Save(false);
    // Now the folder holds the mark, and being without it is the difference; the redo after this
    // closes it again.
    ASSERT_TRUE(session.Undo());
    EXPECT_TRUE(session.Modified());
    ASSERT_TRUE(session.Redo());
    EXPECT_FALSE(session.Modified());
    // A revert to the saved text is such a step too.
    session.Select(quit);
    session.SetValue("Sortir");
    ASSERT_TRUE(session.Revert());
    EXPECT_EQ(marks(), (Marks{false, false, false, false, false}));
}

TEST(EditSessionFolders, AfterAnUpgradeNoWordIsUnmarkedBeforeTheFirstSave) {
    TempDir dir;
    Session::TEditSession session;
    MyParser::TLog log;
    const std::string english = dir.WriteFolder("en", {{"common.php", English}});
    // The local folder has "Reply" alone, so the upgrade has to add "Forum" and "Topic" from the
    // English set.
    const std::string local =
        dir.WriteFolder("fr", {{"common.php", Php("lang_common", {"'Reply' => 'Repondre',"})}});
    session.Open({true, english, local, ""}, log);
    // A word new in this release holds its English text, which the folder does not hold.
    MyParser::TWordItem* topic = session.Local()->FindVariable("lang_common")->FindWord("Topic");
    // A word the upgrade added is not flagged as edited, although no file in the local folder has
    // it yet.
    ASSERT_FALSE(topic->Modified);
    session.Select(topic);
    session.SetValue("Sujet");
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(std::string(topic->Value), "Topic");
    // The undo restores the text but not the flag. The English text is not on disk for this word,
    // so the word cannot count as saved.
    EXPECT_TRUE(topic->Modified);
    EXPECT_TRUE(session.Modified());
}

TEST(EditSessionFolders, AMailTemplateIsEditedAsPlainTextWithItsOwnLineBreaks) {
    TempDir dir;
    dir.Write("en/common.php", English);
    dir.Write("en/mail_templates/hi.tpl", "Subject: Hi\r\n\r\nIt's <username>.\r\n");
    dir.Write("en/mail_templates/bin.tpl", "Subject: x");
    dir.Write("fr/common.php", Local);
    dir.Write("fr/mail_templates/hi.tpl", "Subject: Salut\r\n\r\nC'est <username>.\r\n");
    // The length is given so that the zero byte becomes part of the file; a plain literal would
    // end before it. That byte is what makes the template no text.
    dir.Write("fr/mail_templates/bin.tpl", std::string("GIF\0", 4));
    Session::TEditSession session;
    MyParser::TLog log;
    session.Open({false, dir / "en", dir / "fr", ""}, log);
    const MyParser::TVariableItem* templates = session.Local()->FindVariable("mail_templates");
    MyParser::TWordItem* hi = templates->FindWord("hi.tpl");
    MyParser::TWordItem* bin = templates->FindWord("bin.tpl");
    EXPECT_EQ(session.ReadOnlyReason(*hi), Session::TReadOnlyReason::None);
    // The reason is taken from the content: the file has the ending of a template like its
    // neighbour and is refused all the same.
    EXPECT_EQ(session.ReadOnlyReason(*bin), Session::TReadOnlyReason::NotText);

    // An apostrophe typed into a template stays as it is; in a PHP value it is escaped.
    EXPECT_FALSE(session.TakesLineBreaks());
    session.Select(hi);
    EXPECT_TRUE(session.TakesLineBreaks());
    EXPECT_EQ(session.MendInput(u"l'an", 0).Text, u"l'an");
    // StoredText turns the plain line feeds of the editor into the line breaks this template has,
    // so the saved file still has CRLF throughout.
    EXPECT_EQ(session.SetValue(MyParser::StoredText(*hi, "Subject: Salut\n\nL'an <username>.\n")),
              "");
    session.Select(session.Local()->FindVariable("lang_common")->FindWord("Topic"));
    EXPECT_FALSE(session.TakesLineBreaks());
    // The same input as for the template, now escaped because the selected word lives in a PHP
    // string.
    EXPECT_EQ(session.MendInput(u"l'an", 0).Text, u"l\\'an");
    session.Save(false);
    EXPECT_EQ(ReadBytes(dir / "fr/mail_templates/hi.tpl"),
              "Subject: Salut\r\n\r\nL'an <username>.\r\n");
}

TEST(EditSessionFolders, AnOpenThatFailsLeavesTheSessionAsItWas) {
#ifdef _WIN32
    // On Windows the test ends here, since it depends on a symbolic link whose target is missing.
    GTEST_SKIP() << "a file that cannot be read is made of a symbolic link";
#endif
    TempDir dir;
    Session::TEditSession session;
    MyParser::TLog log;
    const std::string english = dir.WriteFolder("en", {{"common.php", English}});
    const std::string local = dir.WriteFolder("fr", {{"common.php", Local}});
    session.Open({false, english, local, ""}, log);
    MyParser::TLangFiles* before = session.Local();
    // A language file that cannot be read: a link to nothing.
    const std::string broken = dir.WriteFolder("broken", {{"common.php", Local}});
    // The folder also has a readable file, so the open fails on the link beside it and not for
    // want of language files.
    std::filesystem::create_symlink(dir / "missing.php", broken + "/index.php");
    // Opening and upgrading are both tried, and after each the session must still hold the very
    // same set and folder.
    for (const bool upgrade : {false, true}) {
        MyParser::TLog failed;
        EXPECT_ANY_THROW(session.Open({upgrade, english, broken, ""}, failed));
        EXPECT_EQ(session.Local(), before);
        EXPECT_EQ(session.LocalFolder(), local);
    }
}

// The spelling joined a slice at a time finds what the check of the whole set finds, also
// after edits made between the slices: of a word whose file was spelled already, and of
// one whose file was not yet.
TEST(EditSessionSpelling, SlicesFindWhatTheWholeCheckFinds) {
    if (!Spelling::SpellingAvailable()) {
        GTEST_SKIP() << "built without Hunspell";
    }
    const std::vector<Spelling::TDictionary> dictionaries =
        Spelling::FindDictionaries(Spelling::StandardDictionaryFolders());
    const Spelling::TDictionary* french = Spelling::FindDictionary(dictionaries, "fr_FR");
    // The test needs a French dictionary in one of the standard folders; without it the test fails
    // rather than being skipped.
    ASSERT_NE(french, nullptr);
    const Spelling::TSpeller speller(*french);
    // Each file has a part to play: a.php is edited after its spelling was checked, b.php is left
    // alone, and c.php is edited before its turn. The edit of c.php removes its misspelling.
    const std::vector<MyParser::TFileBytes> local = {
        {"a.php", Php("lang_a", {"'one' => 'Bonjuor',", "'two' => 'Bonjour',"})},
        {"b.php", Php("lang_b", {"'one' => 'la dicussion',"})},
        {"c.php", Php("lang_c", {"'one' => 'erreurr',", "'two' => 'merci',"})}};
    const std::vector<MyParser::TFileBytes> english = {
        {"a.php", Php("lang_a", {"'one' => 'Hello',", "'two' => 'Hello',"})},
        {"b.php", Php("lang_b", {"'one' => 'the discussion',"})},
        {"c.php", Php("lang_c", {"'one' => 'error',", "'two' => 'thanks',"})}};
    // Edits the word "one" of the given variable; each of the three files has a word of that key.
    auto edit = [](Session::TEditSession& session, const char* variable, const char* value) {
        session.Select(session.Local()->FindVariable(variable)->FindWord("one"));
        session.SetValue(value);
    };
    // Every word's findings and every file's figures, as text.
    auto findings = [](const Session::TEditSession& session) {
        std::vector<std::string> lines;
        for (const MyParser::TLangFile* file : *session.Local()) {
            for (const MyParser::TVariableItem* variable : file->Variables) {
                for (const MyParser::TWordItem* word : *variable) {
                    for (const MyParser::TFinding* f : session.Checks().FindingsOf(word)) {
                        lines.push_back(variable->Name + "=>" + word->Key.str() + " " + f->Check +
                                        ": " + f->Detail);
                    }
                }
            }
        }
        for (const MyParser::TFileProgress& file : session.Checks().Progress) {
            lines.push_back(file.FileName + " " + std::to_string(file.Findings) + " findings");
        }
        lines.push_back(std::to_string(session.Checks().WordsWithFindings()) + " with findings");
        return lines;
    };

    TRecorder recorder;
    Session::TEditSession sliced;
    sliced.SetListener(&recorder);
    sliced.Adopt(MyParser::TLangFiles::FromBytes(local), MyParser::TLangFiles::FromBytes(english));
    sliced.SetSpeller(&speller);
    // Makes CheckAll leave the spelling out. Switching it off afterwards does not start the
    // spelling at once: it stays pending, to be done in slices.
    sliced.SetSpellingLater(true);
    sliced.CheckAll();
    sliced.SetSpellingLater(false);
    ASSERT_TRUE(sliced.SpellingPending());
    // With no time at all a call still does one file, so the work moves on. True means that files
    // are left.
    EXPECT_TRUE(sliced.SpellSome(std::chrono::seconds(0))); // a.php
    // The file was spelled already, so this edit has to be spelled on its own, or "erreurr" would
    // be missed.
    edit(sliced, "lang_a", "Bonjour erreurr");
    // The file is still waiting. Its turn has to read the new text and may not report the
    // misspelling that is gone.
    edit(sliced, "lang_c", "Bonjour");
    recorder.told.clear();
    while (sliced.SpellSome(std::chrono::seconds(0))) {
    }
    EXPECT_FALSE(sliced.SpellingPending());
    // The listener is told once, however many slices were needed after the first.
    EXPECT_EQ(recorder.told, std::vector<std::string>{"checks"});

    // The measure for the sliced run: the same sets and edits, with spelling included in one check
    // at the end.
    Session::TEditSession whole;
    whole.Adopt(MyParser::TLangFiles::FromBytes(local), MyParser::TLangFiles::FromBytes(english));
    whole.SetSpeller(&speller);
    edit(whole, "lang_a", "Bonjour erreurr");
    edit(whole, "lang_c", "Bonjour");
    whole.CheckAll();
    const std::vector<std::string> expected = findings(whole);
    EXPECT_EQ(findings(sliced), expected);
    // The fixture holds what it is meant to: misspellings in each state.
    for (const char* line : {"lang_a=>one spelling: \"erreurr\"",
                             "lang_b=>one spelling: \"dicussion\"", "c.php 0 findings"}) {
        EXPECT_NE(std::find(expected.begin(), expected.end(), line), expected.end()) << line;
    }
}

// A conversion planned on the session and built on another thread while this one goes on
// reading the sets as the window does (look-ups by name, texts decoded) gives what Convert
// gives, findings too; under ThreadSanitizer it also shows that the threads share nothing
// that either writes. One planned on sets since replaced is not taken.
TEST(EditSessionConversion, BuiltOnAnotherThreadItGivesWhatConvertGives) {
    std::vector<MyParser::TFileBytes> local;
    std::vector<MyParser::TFileBytes> english;
    for (int f = 0; f < 40; ++f) {
        const std::string name = "lang_" + std::to_string(f);
        std::vector<std::string> localWords{"'lang_encoding' => 'windows-1252',"};
        std::vector<std::string> englishWords;
        for (int w = 0; w < 20; ++w) {
            const std::string key = "'k" + std::to_string(w) + "' => ";
            // Every third word, from 0 to 18, repeats its English and gives a finding. The others
            // hold the byte E9, which takes two bytes in UTF-8, so a conversion that changed
            // nothing would show.
            localWords.push_back(key + (w % 3 ? "'R\xE9ponse " : "'Reply ") + std::to_string(w) +
                                 "',");
            englishWords.push_back(key + "'Reply " + std::to_string(w) + "',");
        }
        local.push_back({name + ".php", Php(name, localWords)});
        english.push_back({name + ".php", Php(name, englishWords)});
    }
    local.push_back({"mail_templates/hi.tpl", "Subject: All\xF4\n\nBonjour <username>.\n"});
    english.push_back({"mail_templates/hi.tpl", "Subject: Hello\n\nHello <username>.\n"});
    // Builds a new set on each call, so that the two sessions share no words. Templates are loaded
    // whole into one variable, the other files are parsed as PHP.
    auto load = [](const std::vector<MyParser::TFileBytes>& files) {
        auto set = std::make_unique<MyParser::TLangFiles>();
        for (const auto& [name, bytes] : files) {
            auto file = std::make_unique<MyParser::TLangFile>();
            if (name.ends_with(".tpl")) {
                file->LoadWholeText(name, "mail_templates", bytes);
            } else {
                file->LoadFromBytes(name, bytes);
            }
            set->AddFile(std::move(file));
        }
        return set;
    };
    // Every word as UTF-8 text, and its findings.
    auto words = [](const Session::TEditSession& session) {
        std::vector<std::string> lines;
        const MyParser::TLangFiles& set = *session.Local();
        for (const MyParser::TLangFile* file : set) {
            for (const MyParser::TVariableItem* variable : file->Variables) {
                for (const MyParser::TWordItem* word : *variable) {
                    // Decoded by the code page of the set itself and written as UTF-8, so the
                    // lines can be compared whatever the set is stored in.
                    const std::u16string text = set.CodePage().Decode(word->Value.view());
                    lines.push_back(variable->Name + "=>" + word->Key.str() + " " +
                                    MyParser::TCodePage("UTF-8").Encode(text));
                    for (const MyParser::TFinding* f : session.Checks().FindingsOf(word)) {
                        lines.push_back(std::string("  ") + f->Check + ": " + f->Detail);
                    }
                }
            }
        }
        return lines;
    };

    Session::TEditSession expected;
    expected.Adopt(load(local), load(english));
    expected.Convert("UTF-8");

    Session::TEditSession session;
    session.Adopt(load(local), load(english));
    // Planned on this thread before the other one starts, so the builder gets the plan and does
    // not have to call the session.
    const Session::TPlannedConversion planned = session.PlanConversion("UTF-8");
    std::atomic<bool> done{false};
    Session::TConvertedLocal converted;
    // The thread writes its result first and sets the flag after it. The loop below looks at the
    // flag alone and leaves the result untouched until the join.
    std::thread converting([&] {
        converted = Session::BuildConversion(planned, true);
        done = true;
    });
    std::size_t read = 0;
    // The sets are read through at least once even if the conversion is over already, so the sum
    // cannot stay 0.
    do {
        for (const MyParser::TLangFile* file : *session.Local()) {
            for (const MyParser::TVariableItem* variable : file->Variables) {
                const MyParser::TVariableItem* en =
                    session.English()->FindVariable(variable->Name);
                const MyParser::TVariableItem* same =
                    session.Local()->FindVariable(variable->Name);
                for (const MyParser::TWordItem* word : *variable) {
                    const MyParser::TWordItem* enWord = en ? en->FindWord(word->Key) : nullptr;
                    // Adding up the lengths gives the reads a result that is checked afterwards.
                    read +=
                        session.Local()->CodePage().Decode(word->Value.view()).size() +
                        (enWord ? session.English()->CodePage().Decode(enWord->Value).size() : 0) +
                        (same && same->FindWord(word->Key) ? 1 : 0);
                }
            }
        }
    } while (!done);
    converting.join();
    EXPECT_GT(read, 0U);
    // The conversion was asked to make the findings as well, so they are taken over together with
    // the set.
    ASSERT_TRUE(converted.Checked);
    ASSERT_TRUE(session.TakeConversion(planned, converted));
    EXPECT_EQ(session.Local()->CodePage().Name(), "UTF-8");
    EXPECT_TRUE(session.Modified());
    EXPECT_EQ(words(session), words(expected));

    // Planned on the converted set, which is replaced two lines further on. The result is built
    // without findings this time.
    const Session::TPlannedConversion stale = session.PlanConversion("windows-1252");
    Session::TConvertedLocal again = Session::BuildConversion(stale, false);
    session.Adopt(load(local), load(english));
    const MyParser::TLangFiles* now = session.Local();
    // Taking it would put back texts of sets the session no longer has. It is refused, and the set
    // adopted last stays.
    EXPECT_FALSE(session.TakeConversion(stale, again));
    // The pointer settles it: the refused result was built for windows-1252 too, so the code page
    // alone could not tell the two apart.
    EXPECT_EQ(session.Local(), now);
    EXPECT_EQ(session.Local()->CodePage().Name(), "windows-1252");
}

} // namespace
