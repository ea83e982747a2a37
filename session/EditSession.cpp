#include "EditSession.h"

#include "MarkChange.h"

#include "SpellChecks.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>
#include <utility>

namespace Session {

// A word's value set, with the review mark the edit left.
class TValueChange : public TEditCommand {
public:
    TValueChange(TEditSession& session, MyParser::TWordItem& word, std::string before,
                 std::optional<std::uint64_t> markBefore)
        : session_(session), word_(word), before_(std::move(before)), markBefore_(markBefore),
          after_(word.Value), markAfter_(session.Local()->ReviewMarks.MarkOf(word)) {}

    void Undo() override { session_.PutValue(word_, before_, markBefore_); }
    void Redo() override { session_.PutValue(word_, after_, markAfter_); }
    MyParser::TWordItem* Word() const override { return &word_; }
    // Takes the word as it is now as what the change made: the keys typed since join it.
    void Extend() {
        after_ = std::string(word_.Value);
        markAfter_ = session_.Local()->ReviewMarks.MarkOf(word_);
    }
    // Typing that came back to where it started changes nothing.
    bool Empty() const { return after_ == before_ && markAfter_ == markBefore_; }

private:
    TEditSession& session_;
    MyParser::TWordItem& word_;
    std::string before_;
    std::optional<std::uint64_t> markBefore_;
    std::string after_;
    std::optional<std::uint64_t> markAfter_;
};

// The words one Replace or one PO import changed, taken back and made again together.
class TReplaceChange : public TEditCommand {
public:
    struct TWordChange {
        MyParser::TWordItem* Word;
        std::string Before;
        std::string After;
        std::optional<std::uint64_t> Mark;
    };

    TReplaceChange(TEditSession& session, std::vector<TWordChange> changes)
        : session_(session), changes_(std::move(changes)) {}

    void Undo() override {
        for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
            session_.PutValue(*change->Word, change->Before, change->Mark);
        }
    }
    void Redo() override {
        for (const TWordChange& change : changes_) {
            session_.PutValue(*change.Word, change.After, change.Mark);
        }
    }
    MyParser::TWordItem* Word() const override { return changes_.front().Word; }

private:
    TEditSession& session_;
    std::vector<TWordChange> changes_;
};

TEditSession::~TEditSession() {
    // The history refers to the words of the sets, which go first otherwise.
    done_.clear();
    undone_.clear();
}

void TEditSession::Tell(const std::function<void(TSessionListener&)>& message) const {
    if (listener_) {
        message(*listener_);
    }
}

void TEditSession::ForgetLocal(MyParser::TCheckResult* keep) {
    openChecks_.reset();
    checksPending_ = false;
    Tell([](TSessionListener& listener) { listener.LocalClosing(); });
    currentWord_ = nullptr;
    walked_.reset();
    revertValues_.clear();
    typing_ = nullptr;
    done_.clear();
    undone_.clear();
    filesOnDisk_.clear();
    marksOnDisk_.reset();
    if (keep) {
        *keep = std::move(checks_);
    }
    checks_ = MyParser::TCheckResult();
    // The sets that come next are checked when asked for.
    checksOutdated_ = true;
    spelling_.reset();
    joinedFindings_.clear();
}

void TEditSession::TakeAsOnDisk() {
    filesOnDisk_.clear();
    marksOnDisk_.reset();
    if (!local_ || local_->UnsavedUpgrade) {
        return;
    }
    for (const MyParser::TLangFile* file : *local_) {
        if (file->Stamp.Exists) {
            filesOnDisk_.insert(file);
        }
    }
    if (!filesOnDisk_.empty()) {
        marksOnDisk_ = local_->ReviewMarks.Bytes();
    }
}

MyParser::TReportResult TEditSession::Open(const TOpenFolders& folders, MyParser::TLog& log) {
    // Everything that can fail happens on sets of its own, before the session changes.
    TOpenedSets sets = BuildOpen(folders, false);
    Take(sets);
    log = std::move(sets.Log);
    return sets.Result;
}

void TEditSession::Take(TOpenedSets& sets) {
    englishFolder_ = sets.Folders.English;
    localFolder_ = sets.Folders.Local;
    previousEnglishFolder_ = sets.Folders.PreviousEnglish;
    Adopt(std::move(sets.Local), std::move(sets.English), std::move(sets.PreviousEnglish));
    if (sets.Checked) {
        openChecks_ = std::move(sets.Checks);
    }
}

void TEditSession::ForgetSets() {
    ForgetLocal();
    Tell([](TSessionListener& listener) { listener.EnglishClosing(); });
    // Also what the listener asked of the local set that goes.
    walked_.reset();
}

MyParser::TReportResult TEditSession::Upgrade(MyParser::TLog& log) {
    ForgetSets();
    return MyParser::UpgradeLangFiles(englishFolder_, localFolder_, local_, &english_, log);
}

void TEditSession::LoadLocal(const std::string& folder) {
    // Also when the load fails, nothing may go on referring to the freed set.
    ForgetLocal();
    MyParser::LoadLangFiles(local_, folder);
    localFolder_ = folder;
    TakeAsOnDisk();
}

void TEditSession::LoadEnglish(const std::string& folder) {
    openChecks_.reset();
    spelling_.reset();
    Tell([](TSessionListener& listener) { listener.EnglishClosing(); });
    MyParser::LoadLangFiles(english_, folder);
    englishFolder_ = folder;
}

void TEditSession::Adopt(std::unique_ptr<MyParser::TLangFiles> local,
                         std::unique_ptr<MyParser::TLangFiles> english,
                         std::unique_ptr<MyParser::TLangFiles> previousEnglish) {
    ForgetSets();
    local_ = std::move(local);
    english_ = std::move(english);
    previousEnglish_ = std::move(previousEnglish);
    if (!previousEnglish_) {
        previousEnglishFolder_.clear();
    }
    speller_ = nullptr;
    TakeAsOnDisk();
}

void TEditSession::SetPreviousEnglish(std::unique_ptr<MyParser::TLangFiles> previous,
                                      std::string folder) {
    openChecks_.reset();
    previousEnglish_ = std::move(previous);
    previousEnglishFolder_ = std::move(folder);
}

void TEditSession::Close() {
    ForgetSets();
    local_.reset();
    english_.reset();
    previousEnglish_.reset();
}

void TEditSession::SetFolders(std::string english, std::string local) {
    englishFolder_ = std::move(english);
    localFolder_ = std::move(local);
}

void TEditSession::SetSpeller(const Spelling::TSpeller* speller) {
    if (speller != speller_) {
        // What the old one found so far is no longer what the new one would.
        spelling_.reset();
    }
    speller_ = speller;
}

bool TEditSession::SpellSome(std::chrono::steady_clock::duration budget) {
    if (!spelling_) {
        return false;
    }
    if (!local_ || !english_ || !speller_) {
        spelling_.reset();
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + budget;
    TSpellingPass& pass = *spelling_;
    do {
        if (pass.NextFile >= local_->Count()) {
            break;
        }
        std::vector<MyParser::TFinding> found = Spelling::CheckFileSpelling(
            *english_, *local_, *(*local_)[pass.NextFile++], *speller_, 0);
        std::move(found.begin(), found.end(), std::back_inserter(pass.Found));
    } while (std::chrono::steady_clock::now() < until);
    if (pass.NextFile < local_->Count()) {
        return true;
    }
    TSpellingPass done = std::move(pass);
    spelling_.reset();
    std::erase_if(done.Found, [&done](const MyParser::TFinding& finding) {
        return done.Rechecked.count(finding.Word) != 0;
    });
    checks_.Join(std::move(done.Found));
    Tell([](TSessionListener& listener) { listener.SpellingJoined(); });
    return false;
}

void TEditSession::CheckAll() {
    if (checksPending_) {
        return;
    }
    MakeChecks();
    Tell([](TSessionListener& listener) { listener.ChecksRenewed(); });
}

void TEditSession::ExpectChecks() {
    checksPending_ = true;
    openChecks_.reset();
    checks_ = MyParser::TCheckResult();
}

void TEditSession::TakeChecks(MyParser::TCheckResult checks) {
    checksPending_ = false;
    openChecks_ = std::move(checks);
    CheckAll();
}

void TEditSession::StopExpectingChecks() {
    checksPending_ = false;
    checksOutdated_ = true;
}

const MyParser::TCheckResult& TEditSession::Checks() const {
    if (checksOutdated_ && !checksPending_) {
        MakeChecks();
    }
    return checks_;
}

void TEditSession::MakeChecks() const {
    checks_ = MyParser::TCheckResult();
    checksOutdated_ = false;
    spelling_.reset();
    std::vector<MyParser::TFinding> joined = std::exchange(joinedFindings_, {});
    if (local_ && english_) {
        checks_ = openChecks_
                      ? std::move(*openChecks_)
                      : MyParser::CheckLangFiles(*english_, *local_, previousEnglish_.get());
        openChecks_.reset();
        if (speller_ && spellingLater_) {
            spelling_.emplace();
        } else if (speller_) {
            // Without suggestions: they cost the dictionary far more than the checks, and
            // they are asked for the word at hand only.
            checks_.Join(Spelling::CheckSpelling(*english_, *local_, *speller_, 0));
        }
        if (!joined.empty()) {
            checks_.Join(std::move(joined));
        }
    }
}

void TEditSession::ChecksOutdated(std::vector<MyParser::TFinding> joined) {
    openChecks_.reset();
    checksOutdated_ = true;
    spelling_.reset();
    std::move(joined.begin(), joined.end(), std::back_inserter(joinedFindings_));
    // What listens shows the findings at once, and may read them by reference.
    if (listener_) {
        CheckAll();
    }
}

bool TEditSession::IsEnglishChanged(const MyParser::TWordItem* word) const {
    if (!word || !previousEnglish_) {
        return false;
    }
    const std::vector<const MyParser::TFinding*> findings = Checks().FindingsOf(word);
    return std::any_of(findings.begin(), findings.end(), [](const MyParser::TFinding* finding) {
        return std::string_view(finding->Check) == MyParser::CheckName::EnglishChanged;
    });
}

void TEditSession::Select(MyParser::TWordItem* word) {
    if (word != currentWord_) {
        EndTyping();
    }
    currentWord_ = word;
}

TReadOnlyReason TEditSession::ReadOnlyReason(const MyParser::TWordItem& word) const {
    // Bytes that do not come back unchanged from the screen are shown but not offered
    // for editing, so that an edit cannot damage them; nor is a word whose line the scan
    // of apostrophe strings reads wrongly.
    if (word.ReadOnly) {
        return MyParser::IsWholeTextWord(word) ? TReadOnlyReason::NotText
                                               : TReadOnlyReason::DoubleQuotedLine;
    }
    return local_->CodePage().RoundTrips(word.Value) ? TReadOnlyReason::None
                                                     : TReadOnlyReason::NotInCodePage;
}

TMendedText TEditSession::MendInput(std::u16string_view text, int backslashesBefore) const {
    if (!currentWord_) {
        return {std::u16string(text), {}};
    }
    // A mail template is no PHP string: an apostrophe stays as typed.
    return MendTypedText(text, backslashesBefore, local_->CodePage(),
                         !MyParser::IsWholeTextWord(*currentWord_));
}

std::string TEditSession::SetValue(std::string bytes) {
    if (!currentWord_) {
        return {};
    }
    std::string unsafe = MyParser::UnsafeValueReason(*currentWord_, bytes);
    MyParser::TWordItem& word = *currentWord_;
    // A change of formats alone (the underlines of another dictionary) is no edit.
    if (bytes == word.Value.view()) {
        return unsafe;
    }
    std::string before(word.Value);
    const std::optional<std::uint64_t> markBefore = local_->ReviewMarks.MarkOf(word);
    revertValues_.try_emplace(&word, before);
    const bool englishChanged = IsEnglishChanged(&word);
    word.SetValue(std::move(bytes));
    if (englishChanged) {
        if (const MyParser::TWordItem* en = MyParser::EnglishCounterpart(*english_, word)) {
            local_->ReviewMarks.MarkReviewed(word, en->Value);
        }
    }
    WordEdited(word);
    // Typing is one step a word: the keys after the first join its change until another
    // word is shown or another change comes between.
    if (typing_ && !done_.empty() && done_.back().get() == typing_ && typing_->Word() == &word) {
        typing_->Extend();
        if (typing_->Empty()) {
            done_.pop_back();
            typing_ = nullptr;
        }
        return unsafe;
    }
    auto change = std::make_unique<TValueChange>(*this, word, std::move(before), markBefore);
    TValueChange* typed = change.get();
    Push(std::move(change));
    typing_ = typed;
    return unsafe;
}

std::size_t TEditSession::Replace(const MyParser::TReplacePlan& plan) {
    if (!local_) {
        return 0;
    }
    std::vector<TReplaceChange::TWordChange> changes;
    for (const MyParser::TReplacement& change : plan.Changes) {
        MyParser::TWordItem& word = *change.Word;
        // A word edited since the plan was made keeps its edit.
        if (word.Value.view() != change.Before) {
            continue;
        }
        revertValues_.try_emplace(&word, change.Before);
        word.SetValue(change.After);
        WordEdited(word);
        changes.push_back({&word, change.Before, change.After, local_->ReviewMarks.MarkOf(word)});
    }
    if (changes.empty()) {
        return 0;
    }
    Select(changes.front().Word);
    const std::size_t count = changes.size();
    Push(std::make_unique<TReplaceChange>(*this, std::move(changes)));
    return count;
}

MyParser::TWordItem* TEditSession::NextWordOf(const MyParser::TReplacePlan& plan) const {
    if (plan.Changes.empty()) {
        return nullptr;
    }
    std::unordered_set<const MyParser::TWordItem*> changed;
    for (const MyParser::TReplacement& change : plan.Changes) {
        changed.insert(change.Word);
    }
    bool passed = currentWord_ == nullptr;
    for (const MyParser::TLangFile* file : *local_) {
        for (const MyParser::TVariableItem* variable : file->Variables) {
            for (MyParser::TWordItem* word : *variable) {
                if (passed && changed.contains(word)) {
                    return word;
                }
                passed = passed || word == currentWord_;
            }
        }
    }
    return plan.Changes.front().Word;
}

bool TEditSession::Revert() {
    const auto original = currentWord_ ? revertValues_.find(currentWord_) : revertValues_.end();
    if (original == revertValues_.end() || original->second == currentWord_->Value.view()) {
        return false;
    }
    MyParser::TWordItem& word = *currentWord_;
    std::string before(word.Value);
    const std::optional<std::uint64_t> mark = local_->ReviewMarks.MarkOf(word);
    word.SetValue(original->second);
    UnmarkIfAsOnDisk(word);
    WordEdited(word);
    Push(std::make_unique<TValueChange>(*this, word, std::move(before), mark));
    return true;
}

bool TEditSession::MarkReviewed() {
    const MyParser::TWordItem* en = currentWord_ && english_
                                        ? MyParser::EnglishCounterpart(*english_, *currentWord_)
                                        : nullptr;
    if (!en) {
        return false;
    }
    MyParser::TWordItem& word = *currentWord_;
    const std::optional<std::uint64_t> markBefore = local_->ReviewMarks.MarkOf(word);
    const bool modifiedBefore = local_->Modified;
    local_->ReviewMarks.MarkReviewed(word, en->Value);
    // The mark is stored with the set, so the set has something to save.
    local_->SetModified();
    WordEdited(word);
    Push(std::make_unique<TMarkChange<std::optional<std::uint64_t>>>(
        *this, word, markBefore, local_->ReviewMarks.MarkOf(word), modifiedBefore,
        [](MyParser::TReviewMarks& marks, MyParser::TWordItem& marked,
           const std::optional<std::uint64_t>& mark) { marks.Restore(marked, mark); }));
    return true;
}

void TEditSession::WordEdited(MyParser::TWordItem& word) {
    openChecks_.reset();
    // Outdated findings are made whole when next asked for, this word's with them.
    if (local_ && english_ && !checksOutdated_) {
        std::vector<MyParser::TFinding> spelling;
        if (speller_) {
            spelling = Spelling::CheckWordSpelling(*english_, *local_, word, *speller_, 0);
        }
        checks_.Recheck(*english_, *local_, word, previousEnglish_.get(), std::move(spelling));
        if (spelling_) {
            spelling_->Rechecked.insert(&word);
        }
    }
    Tell([&word](TSessionListener& listener) { listener.WordChanged(word); });
    Tell([](TSessionListener& listener) { listener.ModifiedChanged(); });
}

void TEditSession::Push(std::unique_ptr<TEditCommand> command) {
    EndTyping();
    done_.push_back(std::move(command));
    undone_.clear();
}

void TEditSession::PutValue(MyParser::TWordItem& word, const std::string& value,
                            std::optional<std::uint64_t> mark) {
    revertValues_.try_emplace(&word, std::string(word.Value));
    word.SetValue(value);
    local_->ReviewMarks.Restore(word, mark);
    UnmarkIfAsOnDisk(word);
    WordEdited(word);
}

void TEditSession::UnmarkIfAsOnDisk(MyParser::TWordItem& word) {
    MyParser::TVariableItem& variable = *word.Variable;
    MyParser::TLangFile& file = *variable.LangFile;
    if (!filesOnDisk_.contains(&file) || word.Value.view() != MyParser::LinesValue(word)) {
        return;
    }
    auto marked = [](const auto* item) { return item->Modified; };
    word.Modified = false;
    variable.Modified = std::any_of(variable.begin(), variable.end(), marked);
    file.Modified = std::any_of(file.Variables.begin(), file.Variables.end(), marked);
    UnmarkSetIfAsOnDisk();
}

bool TEditSession::UnmarkSetIfAsOnDisk() {
    if (!marksOnDisk_) {
        return false;
    }
    if (local_->UnsavedUpgrade ||
        std::any_of(local_->begin(), local_->end(),
                    [](const MyParser::TLangFile* file) { return file->Modified; })) {
        return true;
    }
    const bool marksChanged = local_->ReviewMarks.Bytes() != *marksOnDisk_;
    local_->ReviewMarks.SetChanged(marksChanged);
    local_->Modified = marksChanged;
    return true;
}

const std::vector<const MyParser::TVariableItem*>& TEditSession::WalkedVariables() const {
    // Kept, as every selection asks: the variables of a set never change once it is
    // loaded, and a set replaced forgets them.
    if (walked_) {
        return *walked_;
    }
    std::vector<const MyParser::TVariableItem*>& variables = walked_.emplace();
    if (!local_) {
        return variables;
    }
    std::unordered_set<std::string_view> names;
    for (const MyParser::TLangFile* file : *local_) {
        for (const MyParser::TVariableItem* listed : file->Variables) {
            // Every template file has a variable of the same name; one row lists them all.
            const bool known = !names.insert(listed->Name).second;
            if (!(file->IsWholeText() && known)) {
                variables.push_back(local_->FindVariable(listed->Name));
            }
        }
    }
    return variables;
}

namespace {

// The number of keys listed for variable, none for a name the set cannot find.
int KeysOf(const MyParser::TVariableItem* variable) {
    return variable ? variable->Count() : 0;
}

} // namespace

TWordPlace TEditSession::Walk(TWordPlace from, TWalk walk) const {
    switch (walk) {
    case TWalk::NextProblem:
        if (!problemKind_.empty()) {
            return NextPlace(from, [this](const MyParser::TWordItem& word) {
                for (const MyParser::TFinding* finding : Checks().FindingsOf(&word)) {
                    if (problemKind_ == finding->Check) {
                        return true;
                    }
                }
                return false;
            });
        }
        return NextPlace(from, &MyParser::TCheckResult::HasFindings);
    case TWalk::NextUntranslated:
        return NextPlace(from, &MyParser::TCheckResult::IsUntranslated);
    case TWalk::Next:
    case TWalk::Previous:
        break;
    }
    const std::vector<const MyParser::TVariableItem*>& variables = WalkedVariables();
    const int count = static_cast<int>(variables.size());
    if (from.Variable >= count) {
        return {};
    }
    // A variable without words is a step of its own, with no word to show (Key -1), so
    // that the translator sees it is there.
    auto firstOrNone = [](int keys) { return keys > 0 ? 0 : -1; };
    if (walk == TWalk::Next) {
        if (from.Variable < 0) {
            return count > 0 ? TWordPlace{0, firstOrNone(KeysOf(variables[0]))} : TWordPlace{};
        }
        if (from.Key + 1 < KeysOf(variables[from.Variable])) {
            return {from.Variable, from.Key + 1};
        }
        if (from.Variable + 1 < count) {
            return {from.Variable + 1, firstOrNone(KeysOf(variables[from.Variable + 1]))};
        }
        return {};
    }
    if (from.Variable < 0) {
        return {};
    }
    if (from.Key > 0) {
        return {from.Variable, from.Key - 1};
    }
    if (from.Variable == 0) {
        return {};
    }
    return {from.Variable - 1, KeysOf(variables[from.Variable - 1]) - 1};
}

TWordPlace TEditSession::NextPlace(TWordPlace from, bool (MyParser::TCheckResult::*qualifies)(
                                                        const MyParser::TWordItem*) const) const {
    return NextPlace(from, [this, qualifies](const MyParser::TWordItem& word) {
        return (Checks().*qualifies)(&word);
    });
}

TWordPlace
TEditSession::NextPlace(TWordPlace from,
                        const std::function<bool(const MyParser::TWordItem&)>& qualifies) const {
    // Only words qualify, so a variable without words is passed by.
    const std::vector<const MyParser::TVariableItem*>& variables = WalkedVariables();
    for (int row = std::max(from.Variable, 0); row < static_cast<int>(variables.size()); ++row) {
        const MyParser::TVariableItem* variable = variables[row];
        for (int key = row == from.Variable ? from.Key + 1 : 0; key < KeysOf(variable); ++key) {
            // The word a key shows is the first of its key.
            const MyParser::TWordItem* word = variable->FindWord((*variable)[key]->Key);
            if (word && qualifies(*word)) {
                return {row, key};
            }
        }
    }
    return {};
}

MyParser::TWordItem* TEditSession::WordAt(TWordPlace place) const {
    const std::vector<const MyParser::TVariableItem*>& variables = WalkedVariables();
    if (place.Variable < 0 || place.Variable >= static_cast<int>(variables.size()) ||
        place.Key < 0 || place.Key >= KeysOf(variables[place.Variable])) {
        return nullptr;
    }
    const MyParser::TVariableItem& variable = *variables[place.Variable];
    // A key that comes again in its variable shows the first word of its key.
    return variable.FindWord(variable[place.Key]->Key);
}

TWordPlace TEditSession::PlaceOf(const MyParser::TWordItem& word) const {
    const MyParser::TVariableItem* shown =
        local_ ? local_->FindVariable(word.Variable->Name) : nullptr;
    const std::vector<const MyParser::TVariableItem*>& variables = WalkedVariables();
    const auto row = std::find(variables.begin(), variables.end(), shown);
    const int key = shown ? shown->IndexOfKey(word.Key) : -1;
    if (row == variables.end() || key < 0) {
        return {};
    }
    return {static_cast<int>(row - variables.begin()), key};
}

bool TEditSession::TakesLineBreaks() const {
    return currentWord_ && MyParser::IsWholeTextWord(*currentWord_);
}

bool TEditSession::Undo() {
    return Step(done_, undone_, &TEditCommand::Undo);
}

bool TEditSession::Redo() {
    return Step(undone_, done_, &TEditCommand::Redo);
}

bool TEditSession::Step(std::vector<std::unique_ptr<TEditCommand>>& from,
                        std::vector<std::unique_ptr<TEditCommand>>& to,
                        void (TEditCommand::*apply)()) {
    if (from.empty()) {
        return false;
    }
    EndTyping();
    std::unique_ptr<TEditCommand> command = std::move(from.back());
    from.pop_back();
    Select(command->Word());
    ((*command).*apply)();
    to.push_back(std::move(command));
    return true;
}

void TEditSession::Save(bool force, const MyParser::TSaveOptions& options,
                        MyParser::TSaveResult* result) {
    if (!local_) {
        return;
    }
    std::vector<std::pair<const MyParser::TLangFile*, MyParser::TFileStamp>> before;
    for (const MyParser::TLangFile* file : *local_) {
        before.emplace_back(file, file->Stamp);
    }
    // A file the save put in place is stamped anew; its lines then hold what it holds.
    auto written = [this, &before] {
        for (const auto& [file, stamp] : before) {
            const MyParser::TFileStamp& now = file->Stamp;
            if (now.Path != stamp.Path || now.Exists != stamp.Exists || now.Size != stamp.Size ||
                now.ModifiedNs != stamp.ModifiedNs || now.Hash != stamp.Hash) {
                filesOnDisk_.insert(file);
            }
        }
        if (!local_->ReviewMarks.Changed() && !filesOnDisk_.empty()) {
            marksOnDisk_ = local_->ReviewMarks.Bytes();
        }
    };
    // Also after a failure: the files written before it are no longer modified.
    try {
        local_->SaveToFolder(localFolder_, force, options, result);
    } catch (...) {
        written();
        Saved();
        throw;
    }
    written();
    Saved();
}

void TEditSession::Saved() {
    // Typing after a save is a step of its own, so that undo can come back to what was
    // saved.
    EndTyping();
    // A saved word reverts to what it was saved as from now on.
    std::erase_if(revertValues_, [](const auto& entry) { return !entry.first->Modified; });
    Tell([](TSessionListener& listener) { listener.FilesSaved(); });
    Tell([](TSessionListener& listener) { listener.ModifiedChanged(); });
}

void TEditSession::SaveAs(const std::string& folder, MyParser::TSaveOptions options) {
    if (!local_) {
        return;
    }
    try {
        MyParser::SaveLangFilesAs(*local_, folder, englishFolder_, std::move(options));
    } catch (...) {
        Saved();
        throw;
    }
    localFolder_ = folder;
    TakeAsOnDisk();
    Saved();
}

void TEditSession::Convert(const std::string& target) {
    openChecks_.reset();
    if (!local_) {
        return;
    }
    // A conversion that fails throws before anything here has changed. The copy is
    // built once the old set is gone, so that the two are never held at once (benchmark
    // figure 6: convert <= 4 bytes per byte).
    MyParser::TConvertedSet converted = MyParser::PrepareConversion(*local_, target);
    ForgetLocal();
    local_.reset();
    local_ = converted.Build();
    ChecksOutdated();
}

TPlannedConversion TEditSession::PlanConversion(const std::string& target) const {
    if (!local_) {
        throw MyParser::ELangDataError("There are no local files to convert");
    }
    TPlannedConversion planned{MyParser::TConversionPlan(*local_, target), english_.get(),
                               previousEnglish_.get()};
    for (const MyParser::TLangFiles* set : {planned.English, planned.PreviousEnglish}) {
        if (set) {
            set->IndexForReading();
        }
    }
    return planned;
}

bool TEditSession::TakeConversion(const TPlannedConversion& planned, TConvertedLocal& converted) {
    if (&planned.Plan.Files() != local_.get() || planned.English != english_.get() ||
        planned.PreviousEnglish != previousEnglish_.get() || !converted.Local) {
        return false;
    }
    MyParser::TCheckResult oldChecks;
    ForgetLocal(&oldChecks);
    std::swap(local_, converted.Local);
    if (converted.Checked) {
        openChecks_ = std::move(converted.Checks);
    }
    converted.Checks = std::move(oldChecks);
    converted.Checked = false;
    return true;
}

void TEditSession::ReadAs(const std::string& codePage) {
    if (!local_) {
        return;
    }
    local_->SetCodePage(codePage);
    ChecksOutdated();
}

void TEditSession::RequirePoSets() const {
    if (!CanExchangePo()) {
        throw MyParser::ELangDataError("A PO file needs both the English and the local files");
    }
}

MyParser::TPoExported TEditSession::ExportPo(const std::string& path) const {
    RequirePoSets();
    return MyParser::ExportPoFile(path, *english_, *local_);
}

MyParser::TPoImport TEditSession::PlanPoImport(const MyParser::TPoCatalog& catalog,
                                               bool takeDoubtful) const {
    RequirePoSets();
    return MyParser::PlanPoImport(*english_, *local_, catalog, takeDoubtful);
}

void TEditSession::ApplyPoImport(const MyParser::TPoImport& import) {
    openChecks_.reset();
    std::vector<TReplaceChange::TWordChange> changes;
    changes.reserve(import.Changes.size());
    for (const MyParser::TPoImport::TChange& change : import.Changes) {
        MyParser::TWordItem& word = *change.Word;
        revertValues_.try_emplace(&word, std::string(word.Value));
        changes.push_back(
            {&word, std::string(word.Value), change.Value, local_->ReviewMarks.MarkOf(word)});
    }
    MyParser::ApplyPoImport(import);
    // The whole import is one step back.
    if (!changes.empty()) {
        Push(std::make_unique<TReplaceChange>(*this, std::move(changes)));
    }
    ChecksOutdated(import.Findings);
    Tell([](TSessionListener& listener) { listener.ModifiedChanged(); });
}

namespace {

// text in the code page of set, or nothing when it holds a character the set's text
// cannot contain, so that no word of the set can match it.
std::optional<std::string> SearchBytes(const MyParser::TLangFiles& set, std::u16string_view text) {
    try {
        return set.CodePage().Encode(text);
    } catch (const MyParser::EEncodingError&) {
        return std::nullopt;
    }
}

} // namespace

MyParser::TWordItem* TEditSession::FindKey(MyParser::TLangFiles& set, std::u16string_view key) {
    const std::optional<std::string> bytes = SearchBytes(set, key);
    return bytes ? set.FindKey(*bytes) : nullptr;
}

MyParser::TWordItem* TEditSession::FindValue(MyParser::TLangFiles& set, std::u16string_view text,
                                             bool next) {
    const std::optional<std::string> bytes = SearchBytes(set, text);
    if (!bytes) {
        return nullptr;
    }
    return next ? set.FindNextValue(*bytes) : set.FindFirstValue(*bytes);
}

} // namespace Session
