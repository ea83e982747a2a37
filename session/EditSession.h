#pragma once

// The editing session: the English, local and previous English sets that a translator
// works on, the checks of the local set kept in step with every edit, the word being
// edited, what each edit does to the word's findings and review mark, the memory that
// Revert Word puts back, and the history that Undo and Redo walk. The window shows it
// and asks the user; verbilo-cli runs the same operations without asking anyone.

#include "MyParser.h"
#include "OpenedSets.h"
#include "TypedText.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Spelling {
class TSpeller;
}

namespace Session {

// Told of what changed in the session, so that what shows it can follow.
class TSessionListener {
public:
    virtual ~TSessionListener() = default;
    // The local set, its findings and the current word are about to go: nothing may go on
    // referring to them.
    virtual void LocalClosing() {}
    // The English set is about to go.
    virtual void EnglishClosing() {}
    // The findings of the whole local set were made anew.
    virtual void ChecksRenewed() {}
    // The spelling of the whole local set joined the findings (TEditSession::SpellSome).
    virtual void SpellingJoined() { ChecksRenewed(); }
    // word's value, findings or review mark changed.
    virtual void WordChanged(const MyParser::TWordItem& /*word*/) {}
    // The local set's modified mark may have changed.
    virtual void ModifiedChanged() {}
    // A save wrote files of the local set: their words are no longer modified, while their
    // texts and so their findings stay as they were.
    virtual void FilesSaved() {}
};

// Why the current word cannot be edited.
enum class TReadOnlyReason {
    None,
    // Its line holds a double-quoted string with an apostrophe, which an edit would break.
    DoubleQuotedLine,
    // Its bytes do not come back unchanged from text in the set's code page.
    NotInCodePage,
    // It is the whole text of a file that is no text (its file's ReadOnlyReason says why).
    NotText,
};

// A place in the order a translator walks the local set: the Variable-th variable of the
// set, files in load order, and the Key-th word of the first variable of its name (the
// word shown there is the first of its key). -1 for none.
struct TWordPlace {
    int Variable = -1;
    int Key = -1;
    bool operator==(const TWordPlace&) const = default;
};

// The ways Next, Previous, Next Problem and Next Untranslated step through the local set.
enum class TWalk {
    Next,
    Previous,
    // The next word with a finding.
    NextProblem,
    NextUntranslated,
};

// One change of the session that Undo takes back and Redo makes again.
class TEditCommand {
public:
    virtual ~TEditCommand() = default;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // The word the change is of.
    virtual MyParser::TWordItem* Word() const = 0;
};

class TValueChange;

class TEditSession {
public:
    TEditSession() = default;
    TEditSession(const TEditSession&) = delete;
    TEditSession& operator=(const TEditSession&) = delete;
    ~TEditSession();

    // Whom the session tells of its changes; none by default.
    void SetListener(TSessionListener* listener) { listener_ = listener; }

    MyParser::TLangFiles* Local() const { return local_.get(); }
    MyParser::TLangFiles* English() const { return english_.get(); }
    MyParser::TLangFiles* PreviousEnglish() const { return previousEnglish_.get(); }
    // The folders the sets came from; the local one is where a save goes.
    const std::string& EnglishFolder() const { return englishFolder_; }
    const std::string& LocalFolder() const { return localFolder_; }
    const std::string& PreviousEnglishFolder() const { return previousEnglishFolder_; }
    // Whether the local set has edits that are not saved.
    bool Modified() const { return local_ && local_->Modified; }

    // Loads or upgrades the folders into new sets, filling log with the report, and only
    // when all of it succeeded replaces the session's sets and folders with them. The
    // speller, which is the old set's language's, is let go: a caller that wants
    // spelling among the findings sets the new set's speller before it asks for them.
    // Throws the sets' error when a file cannot be read; the session is then as it was.
    MyParser::TReportResult Open(const TOpenFolders& folders, MyParser::TLog& log);
    // Takes the sets of an open built elsewhere (BuildOpen) in place of the session's, with
    // their folders; the findings made with them stand in for the next CheckAll's, which
    // then only joins the spelling. The log and the result stay in sets.
    void Take(TOpenedSets& sets);
    // Rebuilds the local folder's translation on the English folder's files, both the
    // session's own folders, filling log. Throws the sets' error; the local set is then
    // closed and the English set as it was.
    MyParser::TReportResult Upgrade(MyParser::TLog& log);
    // Replaces the local or the English set with the folder's, without a report. Throws
    // the set's error when a file cannot be read; the slot then holds the files read
    // before.
    void LoadLocal(const std::string& folder);
    void LoadEnglish(const std::string& folder);
    // Takes sets built elsewhere (from bytes in memory, say) in place of the session's, as
    // Open does.
    void Adopt(std::unique_ptr<MyParser::TLangFiles> local,
               std::unique_ptr<MyParser::TLangFiles> english,
               std::unique_ptr<MyParser::TLangFiles> previousEnglish = nullptr);
    // Takes previous, loaded from folder, as the English set of the release the
    // translation was made for; the findings follow at the next CheckAll.
    void SetPreviousEnglish(std::unique_ptr<MyParser::TLangFiles> previous, std::string folder);
    // Lets go of every set.
    void Close();
    // Takes folders as where the sets came from: a save goes to local.
    void SetFolders(std::string english, std::string local);

    // The spell checker whose findings join the checks from the next CheckAll on; none for
    // no spelling. Not owned: it must outlive its use here.
    void SetSpeller(const Spelling::TSpeller* speller);
    const Spelling::TSpeller* Speller() const { return speller_; }
    // What the checks find in the local set against the English one, spelling joined;
    // nothing without both sets. Made when first asked for after the sets were opened or
    // changed whole (a conversion, a save, a PO import), so that what never asks, such as
    // verbilo-cli's convert, never pays for them.
    const MyParser::TCheckResult& Checks() const;
    // Checks the local set against the English one anew, now; nothing while the findings
    // are expected from elsewhere.
    void CheckAll();
    // The findings of the sets just taken are being made elsewhere, on a thread that
    // reads the sets (MyParser::CheckLangFiles): until they come (TakeChecks) or are no
    // longer awaited, Checks() answers no findings and nothing may change the sets.
    void ExpectChecks();
    bool ChecksPending() const { return checksPending_; }
    // Takes checks, made of the sets as they are, as the expected findings: the spelling
    // is joined and the listener told, as after CheckAll.
    void TakeChecks(MyParser::TCheckResult checks);
    // The expected findings will not come: they are made when next asked for.
    void StopExpectingChecks();
    // While on, the findings made anew (CheckAll, or when first asked for) leave the
    // spelling to SpellSome, which joins it a slice at a time: for a window that must
    // not stop for the spelling of a whole large set. Off by default.
    void SetSpellingLater(bool later) { spellingLater_ = later; }
    // Whether the findings made last still wait for their spelling (SpellSome).
    bool SpellingPending() const { return spelling_.has_value(); }
    // Checks the spelling of the next files of the local set, one at least and more until
    // budget has passed; after the last one joins it to the findings, as CheckAll would
    // have (the words checked again meanwhile keep the findings their edit gave them),
    // and tells SpellingJoined. Answers whether files are left; false also when nothing
    // waits for its spelling.
    bool SpellSome(std::chrono::steady_clock::duration budget);
    // Whether a check finds word english-changed.
    bool IsEnglishChanged(const MyParser::TWordItem* word) const;

    // The word of the local set that is being edited; none when none is.
    MyParser::TWordItem* CurrentWord() const { return currentWord_; }
    // Makes word, a word of the local set or none, the one being edited.
    void Select(MyParser::TWordItem* word);
    // Why word, a word of the local set, may not be edited; None when it may.
    TReadOnlyReason ReadOnlyReason(const MyParser::TWordItem& word) const;

    // text, typed or pasted after backslashesBefore backslashes, as it may go into the
    // current word's value (MendTypedText in the local set's code page); unchanged
    // without a current word.
    TMendedText MendInput(std::u16string_view text, int backslashesBefore) const;
    // Gives the current word bytes as its value. An edit of a word whose English changed
    // marks it reviewed: it has been looked at. Answers why the value cannot be saved
    // as it is, empty when it can. Does nothing without a current word.
    std::string SetValue(std::string bytes);
    // Puts the current word's value back as it was loaded or last saved. False when
    // there is nothing to put back.
    bool Revert();
    // Accepts the current word as it stands against its English text: it is no longer
    // english-changed nor untranslated until that English text changes. False when the
    // word has no English counterpart.
    bool MarkReviewed();
    // Dismisses the current word's finding of kind for its texts as they stand (the
    // word's first finding that a dismissal silences when kind is empty): the checks no
    // longer find it until the English or the local text changes. Answers the kind
    // dismissed; empty when the word has no such finding, or it is one a dismissal does
    // not silence (spelling, which has a dictionary of its own).
    std::string DismissFinding(std::string_view kind = {});

    // Makes the changes of plan, planned on the local set (MyParser::PlanReplaceAll or
    // PlanReplace), as one step of the history; the review marks stay as they were. The
    // first word changed becomes the current one. Answers how many words changed.
    std::size_t Replace(const MyParser::TReplacePlan& plan);
    // The first word that plan changes after the current one in set order, from the start
    // again after the last; none when plan changes nothing.
    MyParser::TWordItem* NextWordOf(const MyParser::TReplacePlan& plan) const;

    // The variables of the local set in the order a translator walks them, a place's
    // Variable counting them: files in load order, each variable as FindVariable answers
    // for its name, the mail templates once for all their files. Empty without a local set.
    const std::vector<const MyParser::TVariableItem*>& WalkedVariables() const;
    // The word a place shows; none for a place outside the set or of a variable
    // without words.
    MyParser::TWordItem* WordAt(TWordPlace place) const;
    // The place that shows word, a word of the local set (the first word of its key
    // shows for it), key letter case as it is; Variable -1 for none.
    TWordPlace PlaceOf(const MyParser::TWordItem& word) const;
    // The place that walk leads to from from (from.Variable -1: no word is shown, and
    // the walk forward starts at the first word); Variable -1 when it leads nowhere.
    TWordPlace Walk(TWordPlace from, TWalk walk) const;
    // The first place after from (from.Variable -1: from the start) whose word qualifies,
    // such as a word with findings (TCheckResult::HasFindings) or an untranslated one;
    // Variable -1 when there is none or no local set.
    TWordPlace NextPlace(TWordPlace from,
                         bool (MyParser::TCheckResult::*qualifies)(const MyParser::TWordItem*)
                             const) const;
    // As above, for the first word for which qualifies answers true.
    TWordPlace NextPlace(TWordPlace from,
                         const std::function<bool(const MyParser::TWordItem&)>& qualifies) const;
    // The kind of finding that Next Problem stops at; every kind when empty.
    void SetProblemKind(std::string kind) { problemKind_ = std::move(kind); }
    const std::string& ProblemKind() const { return problemKind_; }
    // Whether a line break typed into the current word goes into its text: only the
    // whole text of a file (a mail template, the stop words) holds line breaks.
    bool TakesLineBreaks() const;

    // Takes the last change back, or makes the last change taken back again; the word
    // it is of becomes the current one. False when there is none.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return !done_.empty(); }
    // What is typed into the current word from now on is a step of its own, not more of
    // the typing before (the window's whole-text insertions: Copy English, a suggestion).
    void EndTyping() { typing_ = nullptr; }
    bool CanRedo() const { return !undone_.empty(); }

    // Writes the local set's marked files (all of them with force) into the local
    // folder; options holds the answers to what the save asks. Does nothing without a
    // local set. The checks and the revert memory follow what was saved, also when the
    // save throws the set's error; result, where given, holds what the save did then too.
    void Save(bool force, const MyParser::TSaveOptions& options = {},
              MyParser::TSaveResult* result = nullptr);
    // Writes the whole local set, its review marks and options.OtherFiles into folder
    // (MyParser::SaveLangFilesAs, the English folder refused), which is then the local
    // folder. Throws the set's error; the local folder is then as it was. The history
    // stays, as after a save.
    void SaveAs(const std::string& folder, MyParser::TSaveOptions options = {});
    // Moves the local set's whole text into the code page target, in memory; no word is
    // current then, and the converted set holds the same words at the same places.
    // Throws before anything changed when the text does not fit.
    void Convert(const std::string& target);
    // Convert in two steps, for a caller that converts elsewhere (on a thread of its own)
    // while the session's sets stay in use for reading: the conversion of the local set
    // planned now, the English sets' look-ups made ready for reading on another thread,
    // throwing ELangDataError when target cannot hold language files; then the set it
    // built (BuildConversion) taken in place of the local set, as Convert leaves it, the
    // findings made with it standing in for the next CheckAll's, as Take's do; converted
    // then holds the old local set and its findings, for the caller to let go of where it
    // likes (a large set takes a while). A conversion planned on other sets than the
    // session's is not taken: TakeConversion then answers false and nothing changes. Both
    // need a local set.
    TPlannedConversion PlanConversion(const std::string& target) const;
    bool TakeConversion(const TPlannedConversion& planned, TConvertedLocal& converted);

    // Whether there are both sets, which a PO file is made of and read into: its entries
    // are the English words, their texts the local ones.
    bool CanExchangePo() const { return local_ && english_; }
    // Writes the translation into the PO file path (MyParser::ExportPoFile). Needs both
    // sets (CanExchangePo); throws the file's error.
    MyParser::TPoExported ExportPo(const std::string& path) const;
    // What importing catalog would do to the local set, taking the fuzzy translations
    // and those made for an English text since changed too when takeDoubtful; nothing
    // changes yet. Needs both sets.
    MyParser::TPoImport PlanPoImport(const MyParser::TPoCatalog& catalog, bool takeDoubtful) const;
    // Sets the local words that import (planned on the session's sets) translates; the
    // checks follow with the import's own findings joined. The changes are not undone
    // one by one: the history starts afresh.
    void ApplyPoImport(const MyParser::TPoImport& import);
    // Takes the local set's bytes as text of the code page name, whatever the set says of
    // itself (MyParser::TLangFiles::SetCodePage), for a set that misnames its own.
    void ReadAs(const std::string& codePage);

    // The word of set (local or English) whose key is key, or whose value holds text
    // from the first word or after the last one found; text in the set's code page.
    // None where there is no such word or text holds what the set cannot.
    static MyParser::TWordItem* FindKey(MyParser::TLangFiles& set, std::u16string_view key);
    static MyParser::TWordItem* FindValue(MyParser::TLangFiles& set, std::u16string_view text,
                                          bool next);

private:
    void Tell(const std::function<void(TSessionListener&)>& message) const;
    // Forgets everything that refers to the local set, which is about to be replaced; its
    // findings go into keep where given.
    void ForgetLocal(MyParser::TCheckResult* keep = nullptr);
    // Forgets everything that refers to either set, both about to be replaced.
    void ForgetSets();
    // Checks word again after its value or mark changed, and tells of it.
    void WordEdited(MyParser::TWordItem& word);
    // Brings the revert memory and the listener up to what a save wrote; the findings
    // stay, since a save changes no text.
    void Saved();
    // The findings no longer fit the sets; they are made anew when next asked for, with
    // joined among them, or at once for a listener, which is told.
    void ChecksOutdated(std::vector<MyParser::TFinding> joined = {});
    // Makes the findings of the sets as they are now.
    void MakeChecks() const;
    // Throws unless there are both sets, which the PO exchange needs.
    void RequirePoSets() const;
    void Push(std::unique_ptr<TEditCommand> command);
    // Takes the last command of from, applies it and puts it last in to.
    bool Step(std::vector<std::unique_ptr<TEditCommand>>& from,
              std::vector<std::unique_ptr<TEditCommand>>& to, void (TEditCommand::*apply)());
    // The value of word, restoring its review mark as it was, for the history.
    void PutValue(MyParser::TWordItem& word, const std::string& value,
                  std::optional<std::uint64_t> mark);
    // Unmarks word, and its variable and file when nothing else of them is marked, when
    // the history brought it back to the text its file on disk holds; then the set.
    void UnmarkIfAsOnDisk(MyParser::TWordItem& word);
    // Unmarks the local set when no file is marked and its review marks are as its
    // folder holds them. False when the folder holds none of the set's marks to compare
    // with (a set built in memory, an upgrade before its first save).
    bool UnmarkSetIfAsOnDisk();
    // Takes the local set's files and review marks, as they are now, as what its folder
    // holds; none after an upgrade, whose files the folder does not hold yet.
    void TakeAsOnDisk();

    friend class TValueChange;
    friend class TReplaceChange;
    template <class TMark> friend class TMarkChange;

    std::unique_ptr<MyParser::TLangFiles> local_;
    std::unique_ptr<MyParser::TLangFiles> english_;
    std::unique_ptr<MyParser::TLangFiles> previousEnglish_;
    std::string englishFolder_;
    std::string localFolder_;
    std::string previousEnglishFolder_;
    // Made on demand by Checks(), which is why they may change in a const call.
    mutable MyParser::TCheckResult checks_;
    mutable bool checksOutdated_ = false;
    // ExpectChecks until TakeChecks or StopExpectingChecks.
    bool checksPending_ = false;
    // WalkedVariables, once asked for; forgotten with the local set.
    mutable std::optional<std::vector<const MyParser::TVariableItem*>> walked_;
    // Findings made elsewhere (a PO import's) that join the next checks made.
    mutable std::vector<MyParser::TFinding> joinedFindings_;
    // The findings an open made with the sets just taken, until they are made or anything
    // changes.
    mutable std::optional<MyParser::TCheckResult> openChecks_;
    const Spelling::TSpeller* speller_ = nullptr;
    // The spelling of the findings made last, while SpellSome makes it: the next file, what
    // the files before it found, and the words checked again since, whose findings stand.
    struct TSpellingPass {
        int NextFile = 0;
        std::vector<MyParser::TFinding> Found;
        std::unordered_set<const MyParser::TWordItem*> Rechecked;
    };
    bool spellingLater_ = false;
    mutable std::optional<TSpellingPass> spelling_;
    MyParser::TWordItem* currentWord_ = nullptr;
    // The values of the words edited since they were loaded or last saved, as they
    // were then, for Revert.
    std::unordered_map<const MyParser::TWordItem*, std::string> revertValues_;
    std::vector<std::unique_ptr<TEditCommand>> done_;
    std::vector<std::unique_ptr<TEditCommand>> undone_;
    // The last step of done_ while it is typing into one word, which the next keys join.
    TValueChange* typing_ = nullptr;
    // The local files whose lines hold what their file on disk holds: read from the
    // local folder or written there since. A conversion's or an upgrade's are in none.
    std::unordered_set<const MyParser::TLangFile*> filesOnDisk_;
    // The review marks as the local folder holds them; none before it holds the set's.
    std::optional<std::string> marksOnDisk_;
    TSessionListener* listener_ = nullptr;
    std::string problemKind_;
};

} // namespace Session
