/*
 * Runs a store of translated texts against a real SQLite file: what it offers for a text and how
 * it scores it, how pairs are added and replaced, how they travel through TMX files, and how
 * failures are reported. The tests share little beyond a fixture that hands out a temporary folder
 * and a database path. Several of them open a second store on the same path to see what a first
 * store, a feeder or another process has written. Two classes sit in front of the store, one
 * feeding it in the background and one answering look-ups on its own thread, and both report
 * through callbacks.
 */
#include "MemoryFeeder.h"
#include "MemoryPairs.h"
#include "MyParser.h"
#include "Suggester.h"
#include "TestFiles.h"
#include "Tmx.h"
#include "TranslationMemory.h"

#include <gtest/gtest.h>

#ifdef VERBILO_TEST_SQLITE
#include <sqlite3.h>
#endif
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace Memory;
using verbilo::test::Php;
using verbilo::test::TempDir;

// Pairs of the same English text, language and origin replace each other in the store, and the
// defaults give equal origins. A test that wants two translations of one text side by side must
// therefore pass different words, as with "a=>3" and "a=>4" below.
TPair Pair(std::string english, std::string translation, std::string language = "fr",
           std::string word = "lang_common=>w", std::int64_t time = 1700000000) {
    return {std::move(english),
            std::move(translation),
            std::move(language),
            {"/packs/French", "common.php", std::move(word)},
            time};
}

// English, translation and score of each suggestion.
std::vector<std::tuple<std::string, std::string, int>>
Offered(const std::vector<TSuggestion>& suggestions) {
    std::vector<std::tuple<std::string, std::string, int>> offered;
    for (const TSuggestion& s : suggestions) {
        offered.emplace_back(s.Pair.English, s.Pair.Translation, s.Score);
    }
    return offered;
}

class MemoryTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the bodies can open a store without
    // asking again whether SQLite is there.
    void SetUp() override {
        if (!MemoryAvailable()) {
            GTEST_SKIP() << "built without SQLite";
        }
    }
    TempDir dir;
    // Built from dir, so it has to stay declared after it: members are initialized in the order of
    // their declaration.
    std::string path = dir / "data/Verbilo/memory.sqlite";
};

TEST_F(MemoryTest, ExactMatchesComeFirstThenCloseOnesBestFirst) {
    TTranslationMemory memory(path);
    // The scores are the shared words over the words of the longer text, rounded down: 2 of 3
    // gives 66 and 2 of 4 gives 50. "Discard all changes now" shares 1 of 4 and is left out,
    // although the limit of 5 still has room for it.
    memory.Add({
        Pair("Save all changes now", "Enregistrer tout maintenant", "fr", "a=>1"),
        Pair("Save changes now", "Enregistrer maintenant", "fr", "a=>2"),
        Pair("Save changes", "Enregistrer", "fr", "a=>3", 1700000001),
        Pair("Save changes", "Sauver", "fr", "a=>4", 1700000002),
        Pair("Discard all changes now", "Tout abandonner", "fr", "a=>5"),
        Pair("Nothing alike at all here", "Rien", "fr", "a=>6"),
    });
    const auto offered = memory.Suggest("Save changes", "fr", 5);
    using T = std::tuple<std::string, std::string, int>;
    // Exact ones newest first; "Save changes now" keeps 2 of 3 words, the rest fewer.
    EXPECT_EQ(Offered(offered),
              (std::vector<T>{{"Save changes", "Sauver", 100},
                              {"Save changes", "Enregistrer", 100},
                              {"Save changes now", "Enregistrer maintenant", 66},
                              {"Save all changes now", "Enregistrer tout maintenant", 50}}));
    EXPECT_TRUE(offered[0].Exact);
    EXPECT_FALSE(offered[2].Exact);
    EXPECT_EQ(memory.Suggest("Save changes", "fr", 1).size(), 1u);
    // Without a text close enough the answer is empty; the store does not fall back to its best
    // poor match.
    EXPECT_TRUE(memory.Suggest("Entirely unknown words", "fr", 5).empty());
}

TEST_F(MemoryTest, ACloseTextDifferingOnlyInNumbersIsNoted) {
    TTranslationMemory memory(path);
    // Five words with one number changed leave 4 of 5, hence the score of 80. The note tells the
    // translator that just the number has to be adapted.
    memory.Add({Pair("Show 10 posts per page", "Afficher 10 messages par page")});
    const auto offered = memory.Suggest("Show 25 posts per page", "fr", 5);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].Score, 80);
    EXPECT_EQ(offered[0].Note, "differs only in numbers");
}

TEST_F(MemoryTest, PairsAreOfferedOnlyToTheirLanguage) {
    TTranslationMemory memory(path);
    // The first three pairs have the same origin, and two of them the same English text too, yet
    // they stay apart because their languages differ.
    memory.Add({Pair("Save changes", "Enregistrer", "fr"), Pair("Save changes", "Speichern", "de"),
                Pair("Save all changes", "Salvar tudo", "pt_BR"),
                Pair("Save changes", "Enregistrer (Canada)", "fr-CA", "a=>ca")});
    EXPECT_EQ(Offered(memory.Suggest("Save changes", "de", 5)),
              (std::vector<std::tuple<std::string, std::string, int>>{
                  {"Save changes", "Speichern", 100}}));
    // A region is the language in that region; two regions are two languages.
    const auto french = Offered(memory.Suggest("Save changes", "FR", 5));
    // A plain "fr" gets the pairs of "fr" and of "fr-CA", and a question for "fr_CA" gets the same
    // two. Case and the choice of hyphen or underscore make no difference, so "pt-br" finds what
    // was stored as "pt_BR".
    EXPECT_EQ(french.size(), 2u);
    EXPECT_EQ(memory.Suggest("Save changes", "fr_CA", 5).size(), 2u);
    EXPECT_EQ(memory.Suggest("Save all changes", "pt-br", 5).size(), 1u);
    EXPECT_TRUE(memory.Suggest("Save all changes", "pt-PT", 5).empty());
    EXPECT_TRUE(memory.Suggest("Save changes", "ru", 5).empty());
}

TEST_F(MemoryTest, AWordIsNeverItsOwnSuggestionButTheSameKeyElsewhereIs) {
    TTranslationMemory memory(path);
    TPair own = Pair("Save changes", "Enregistrer", "fr", "lang_common=>save");
    TPair elsewhere = own;
    // Another folder makes another origin, so adding both pairs keeps both, although file, word
    // and English text are equal.
    elsewhere.Origin.Folder = "/packs/French-1.4";
    elsewhere.Translation = "Sauvegarder";
    memory.Add({own, elsewhere});
    // The origin handed over is that of the word being translated; the pair stored from that very
    // place is left out of the answer.
    const auto offered = memory.Suggest("Save changes", "fr", 5, &own.Origin);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].Pair.Translation, "Sauvegarder");
}

TEST_F(MemoryTest, AddingAgainReplacesTheTranslationOfTheSameOrigin) {
    TTranslationMemory memory(path);
    // Add returns how many pairs changed the store: 1 for a new pair, 0 for the same pair again, 1
    // for a new translation. The count stays at 1 because the last call replaces a row rather than
    // adding one.
    EXPECT_EQ(memory.Add({Pair("Save", "Enregistrer")}), 1u);
    EXPECT_EQ(memory.Add({Pair("Save", "Enregistrer")}), 0u);
    EXPECT_EQ(memory.Add({Pair("Save", "Sauver")}), 1u);
    EXPECT_EQ(memory.Count(), 1u);
    EXPECT_EQ(memory.Suggest("Save", "fr", 5)[0].Pair.Translation, "Sauver");
}

#ifndef _WIN32
TEST_F(MemoryTest, TwoProcessesWritingAtOnceBothGetTheirPairsIn) {
    // The database is made before the fork, and this temporary store is closed at the end of the
    // statement. An SQLite connection must not be carried over a fork, so none may be open when
    // the child starts.
    TTranslationMemory(path).Add({Pair("start", "début")});
    // Many small transactions each, so that the two writers meet.
    const auto write = [this](const std::string& who) {
        // Opened inside the lambda, so that parent and child each work on a connection of their
        // own.
        TTranslationMemory memory(path);
        for (int i = 0; i < 200; ++i) {
            memory.Add({Pair("Text " + who + std::to_string(i), "Texte", "fr", who)});
        }
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            write("child");
        } catch (...) {
            // An exception must not leave the child's branch, or the child would go on running the
            // test program. It is turned into exit status 1, which the parent checks.
            _exit(1);
        }
        // _exit ends the child without destructors or exit handlers; the fixture and the test
        // report belong to the parent.
        _exit(0);
    }
    // A failure here does not end the test, so the child is still waited for below.
    EXPECT_NO_THROW(write("parent"));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The start pair and 200 pairs from each process make 401. The pairs of one process share
    // their origin and differ in the English text, which is enough to keep them apart.
    EXPECT_EQ(TTranslationMemory(path).Count(), 401u);
}
#endif

TEST_F(MemoryTest, ADamagedDatabaseIsAnErrorNamingItsFile) {
    // A page full of "x" lacks the header SQLite looks for. The constructor is expected to throw,
    // before a look-up or an addition is made.
    const std::string damaged = dir.Write("memory.sqlite", std::string(4096, 'x'));
    try {
        TTranslationMemory memory(damaged);
        FAIL() << "opened";
    } catch (const EMemoryError& e) {
        EXPECT_NE(std::string(e.what()).find(damaged), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("not a database"), std::string::npos) << e.what();
    }
}

#ifdef VERBILO_TEST_SQLITE
// A connection of another program's that holds path in an exclusive transaction.
class TLockHolder {
public:
    explicit TLockHolder(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        // EXCLUSIVE takes the lock at once instead of at the first write. In SQLite's WAL mode
        // others can still read beside such a transaction, which the look-up in the next test
        // counts on.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~TLockHolder() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(MemoryTest, ALockedDatabaseIsAnErrorNamingItsFileOnceTheWaitIsOver) {
    // Runs the action and expects an error whose text holds both the database path and "locked".
    // The action is a callable, so that opening a store and adding to one can be checked alike.
    const auto expectLocked = [](const std::string& path, const auto& use) {
        try {
            use();
            ADD_FAILURE() << "no error";
        } catch (const EMemoryError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
        }
    };
    // Handed to the store in place of its default wait for a lock, so it bounds how long each
    // expected failure takes.
    constexpr int Wait = 100;
    // A database in use: look-ups go on beside the other program's write, additions wait
    // for it and then fail.
    const std::string path = dir / "memory.sqlite";
    // The database has to exist with its tables before the holder locks it; the second half of the
    // test covers a file where that is not so.
    TTranslationMemory(path).Add({Pair("Save", "Enregistrer")});
    {
        const TLockHolder holder(path);
        TTranslationMemory memory(path, Wait);
        EXPECT_EQ(memory.Suggest("Save", "fr", 5).size(), 1u);
        expectLocked(path, [&] { memory.Add({Pair("Quit", "Quitter")}); });
    }
    // One that is not made yet cannot be opened while the other holds it.
    const std::string fresh = dir / "fresh.sqlite";
    {
        const TLockHolder holder(fresh);
        expectLocked(fresh, [&] { TTranslationMemory memory(fresh, Wait); });
    }
    // Both counts are taken after the holders have let go. The refused addition left no pair
    // behind, and the file that could not be opened under the lock opens normally now.
    EXPECT_EQ(TTranslationMemory(path).Count(), 1u);
    EXPECT_EQ(TTranslationMemory(fresh).Count(), 0u);
}
#endif

TEST_F(MemoryTest, ExportThenImportOfTmxGivesTheSamePairs) {
    // The texts hold what an XML writer can get wrong: markup, an ampersand, quotes, a tab,
    // Cyrillic letters and "]]>". The language codes are in the lower-case hyphenated form in
    // which the store hands them back, since the pairs are compared whole.
    const std::vector<TPair> pairs = {
        Pair("It's <b>%s</b> & more", "C'est <b>%s</b> & plus", "fr", "a=>\"q\""),
        Pair("Save", "Сохранить", "ru", "lang_common=>save", 1700000100),
        Pair("Line\tend ]]>", "Fin\tde ligne ]]>", "pt-br", "b=>x", 1700000200),
    };
    TTranslationMemory memory(path);
    memory.Add(pairs);
    const std::string tmx = dir / "out.tmx";
    TTmxWriter writer(tmx);
    memory.ForEachPair([&](const TPair& pair) { EXPECT_TRUE(writer.Write(pair)); });
    // XML has no place for a control character, not even as a reference.
    EXPECT_FALSE(writer.Write(Pair("Bell\x07", "Cloche")));
    // The file has to be finished before it is read back below.
    writer.Finish();

    TTranslationMemory other(dir / "other.sqlite");
    other.Add(ReadTmx(tmx));
    std::vector<TPair> back;
    other.ForEachPair([&](const TPair& pair) { back.push_back(pair); });
    // Compares every field of the pairs, the time and the origin included, and their order as
    // well.
    EXPECT_EQ(back, pairs);
}

TEST_F(MemoryTest, TmxOfAnotherToolIsReadFromItsSourceLanguage) {
    // German stands first in the unit, so the English text can be found by srclang alone and not
    // by its position. The second unit has no text in the source language and gives no pair.
    const std::string tmx = dir.Write("other.tmx", R"(<?xml version="1.0"?>
<tmx version="1.4"><header srclang="en-US" datatype="plaintext" segtype="sentence"
 adminlang="en" creationtool="x" creationtoolversion="1" o-tmf="x"/>
<body>
<tu><tuv xml:lang="de-DE"><seg>Speichern</seg></tuv>
<tuv xml:lang="en-US"><seg>Save <ph>&lt;br&gt;</ph>now</seg></tuv>
<tuv xml:lang="fr"><seg>Enregistrer</seg></tuv></tu>
<tu><tuv xml:lang="fr"><seg>Seul</seg></tuv></tu>
</body></tmx>)");
    const std::vector<TPair> pairs = ReadTmx(tmx);
    ASSERT_EQ(pairs.size(), 2u);
    // The text inside an inline element counts as part of the segment, with its entities decoded.
    // Each of the two other languages then makes a pair with this English text.
    EXPECT_EQ(pairs[0].English, "Save <br>now");
    EXPECT_EQ(pairs[0].Translation, "Speichern");
    EXPECT_EQ(pairs[0].Language, "de-de");
    EXPECT_EQ(pairs[0].Origin.Folder, tmx);
    EXPECT_EQ(pairs[1].Translation, "Enregistrer");
}

TEST_F(MemoryTest, ATmxThatIsNotWellFormedIsRefusedWithItsLine) {
    // The wrong closing tag, </tuv> where </seg> is due, stands on the fourth line of the text,
    // the line the error has to name.
    const std::string tmx = dir.Write("bad.tmx", "<?xml version=\"1.0\"?>\n<tmx version=\"1.4\">\n"
                                                 "<body>\n<tu><tuv><seg>a</tuv>\n</body></tmx>\n");
    try {
        ReadTmx(tmx);
        FAIL() << "read";
    } catch (const ETmxError& e) {
        EXPECT_NE(std::string(e.what()).find(tmx), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("line 4"), std::string::npos) << e.what();
    }
}

TEST_F(MemoryTest, ALoadedTranslationFeedsItsTranslatedWordsInTheBackground) {
    const std::string english = dir.WriteFolder(
        "English",
        {{"common.php", Php("lang_common", {"'lang_encoding' => 'UTF-8',", "'yes' => 'Yes',",
                                            "'no' => 'No',", "'it' => 'It\\'s here',"})}});
    const std::string french = dir.WriteFolder(
        "French",
        {{"common.php", Php("lang_common", {"'lang_encoding' => 'UTF-8',", "'yes' => 'Oui',",
                                            "'no' => 'No',", "'it' => 'C\\'est là',"})}});
    std::unique_ptr<MyParser::TLangFiles> en, fr;
    MyParser::LoadLangFiles(en, english);
    MyParser::LoadLangFiles(fr, french);
    std::vector<std::string> errors;
    {
        TMemoryFeeder feeder(path, [&](const std::string& e) { errors.push_back(e); });
        // The pairs are collected here, on the calling thread, while both sets are alive; after
        // this line the feeder needs neither of them.
        feeder.Feed(RawPairsOf(*en, *fr));
        fr.reset(); // the words were copied: the set may go
        feeder.Wait();
    }
    // Read once the feeder is gone, so its callback can no longer be writing to the vector.
    EXPECT_TRUE(errors.empty());
    std::vector<TPair> kept;
    TTranslationMemory(path).ForEachPair([&](const TPair& pair) { kept.push_back(pair); });
    // "No" is the English text and the encoding a setting: neither is a translation.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].English, "Yes");
    // The PHP escapes are undone before a pair is stored: 'It\'s here' in the file is kept as the
    // plain text.
    EXPECT_EQ(kept[1].English, "It's here");
    EXPECT_EQ(kept[1].Translation, "C'est là");
    EXPECT_EQ(kept[1].Language, "fr-fr");
    EXPECT_EQ(kept[1].Origin.Word, "lang_common=>it");

    // A feeder whose database is damaged says so and keeps going.
    const std::string damaged = dir.Write("damaged.sqlite", std::string(4096, 'x'));
    TMemoryFeeder broken(damaged, [&](const std::string& e) { errors.push_back(e); });
    // English paired with itself holds no translation to keep, but the damaged database is
    // reported all the same, through the callback and not as an exception.
    broken.Feed(RawPairsOf(*en, *en));
    broken.Wait();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(damaged), std::string::npos);
}

// The text comes in as UTF-8 and leaves as bytes of the target code page, with apostrophes and
// backslashes escaped for a PHP string in single quotes. The Shift_JIS character is the bytes 95
// 5C, so its second byte is doubled as a backslash would be. A refusal has no value, and its
// reason names the character and the code page.
TEST(MemoryValueTest, ATakenSuggestionIsEncodedAndEscapedOrRefusedWithTheReason) {
    const MyParser::TCodePage latin1("windows-1252");
    EXPECT_EQ(*ValueOf("C'est l\xc3\xa0 \\", latin1).Value, "C\\'est l\xe0 \\\\");
    const TTakenValue refused = ValueOf("\xd0\x94\xd0\xb0", latin1);
    EXPECT_FALSE(refused.Value);
    EXPECT_NE(refused.Reason.find("\xd0\x94"), std::string::npos) << refused.Reason;
    EXPECT_NE(refused.Reason.find("windows-1252"), std::string::npos) << refused.Reason;
    // A double-byte character ending in 0x5C keeps the closing apostrophe closing.
    EXPECT_EQ(*ValueOf("\xe8\xa1\xa8", MyParser::TCodePage("Shift_JIS")).Value, "\x95\\\\");
}

} // namespace

namespace {

TEST_F(MemoryTest, TheSuggesterAnswersTheLatestQuestionOnItsOwnThread) {
    TTranslationMemory(path).Add({Pair("Save changes", "Enregistrer", "fr", "a=>1"),
                                  Pair("Open file", "Ouvrir", "fr", "a=>2")});
    std::mutex mutex;
    std::condition_variable answered;
    std::vector<TAnswer> answers;
    const std::thread::id asker = std::this_thread::get_id();
    bool otherThread = true;
    {
        // The callback runs on the suggester's thread, so it touches the shared variables under
        // the mutex. One call on the asking thread would turn otherThread false for good.
        TSuggester suggester(path, [&](TAnswer&& answer) {
            std::lock_guard lock(mutex);
            otherThread = otherThread && std::this_thread::get_id() != asker;
            answers.push_back(std::move(answer));
            answered.notify_all();
        });
        suggester.Ask({1, "Save changes", "fr", {}, 5});
        suggester.Ask({2, "Open file", "fr", {}, 5});
        std::unique_lock lock(mutex);
        // The condition is looked at before sleeping, so an answer that came before this line is
        // not missed. The lock is declared after the suggester and so released before the
        // suggester is destroyed, which lets a callback still waiting for the mutex finish.
        answered.wait(lock, [&] { return !answers.empty() && answers.back().Id == 2; });
    }
    EXPECT_TRUE(otherThread);
    EXPECT_LE(answers.size(), 2u); // the first question may have been dropped
    EXPECT_EQ(answers.back().Suggestions.at(0).Pair.Translation, "Ouvrir");
    EXPECT_TRUE(answers.back().Error.empty());
}

} // namespace
