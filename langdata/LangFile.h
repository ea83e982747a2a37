#pragma once

#include "Errors.h"
#include "FirstMatchIndex.h"
#include "Lines.h"
#include "ObjectList.h"
#include "Text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace MyParser {

namespace Platform {
class TFileReplacer;
}

class TLangFile;
class TLangFiles;
class TVariableItem;

// One value of a language file with its place in the file's lines.
class TWordItem {
public:
    bool Modified = false; // set since the file was last written
    // The word's line holds a double-quoted string with an apostrophe in it, which the
    // scan of apostrophe strings reads wrongly: writing into the line would break it.
    bool ReadOnly = false;
    // The places first, beside the two flags: a word takes 56 bytes instead of 64, which
    // a set of one large file holds millions of (figure 6).
    std::int32_t LineIndex = 0;        // 0-based line in the file's Lines
    std::int32_t ValueStart = 0;       // 1-based position of the value's first character
    std::int32_t ValueLength = 0;      // characters the value takes in the line
    TVariableItem* Variable = nullptr; // the holder; not owned
    TText Key;                         // the first string of the line, raw
    TText Value;                       // the text between the apostrophes, raw

    // Stores text and marks the word and its holders, even when text equals Value.
    // Throws ELangDataError naming the word, and changes nothing, when it is ReadOnly.
    void SetValue(std::string text);
    // Marks the word, its variable, its file and its set.
    void SetModified();
};

// The names that look-ups go by.
struct TKeyOf {
    std::string_view operator()(const TWordItem* word) const { return word->Key.view(); }
};

// A list of words; a variable owns its words, a set's word index only refers to them.
using TWordList = TObjectList<TWordItem>;

// One array variable of a file: the list of its words, in the order found, which it owns.
class TVariableItem : public TWordList {
public:
    TVariableItem() = default;
    // A variable that lists words other variables own.
    explicit TVariableItem(bool ownsWords) : TWordList(ownsWords) {}

    bool Modified = false;         // a word was set since the file was last written
    TLangFile* LangFile = nullptr; // the holder; not owned
    std::string Name;              // the variable's name without its "$"

    // The first word whose Key equals key exactly, or none.
    TWordItem* FindWord(std::string_view key) const;
    // FindWord with the caller's own guess of the next answer's place (SIZE_MAX at first),
    // for threads that look up at once, once IndexOfKey has been asked.
    TWordItem* FindWord(std::string_view key, std::size_t& guess) const;
    // FindWord(key), without building the index for it: a scan until the index is built.
    // For the settings a load reads, one look-up each in a variable that may be a whole
    // large file, where building the index costs several scans (figure 6).
    TWordItem* FindWordWithoutIndex(std::string_view key) const;
    // The place of FindWord(key) in the variable, or -1.
    int IndexOfKey(std::string_view key) const;
    // The same with a guess of the caller's own (SIZE_MAX at first), for look-ups on
    // several threads at once, once the key index is built (by a look-up on one).
    int IndexOfKey(std::string_view key, std::size_t& guess) const;
    // The Value of FindWord(key), or the empty text.
    std::string GetValue(std::string_view key) const;
    // FindWord(key)->SetValue(text) when there is such a word; nothing otherwise.
    void SetValue(std::string_view key, std::string text);
    // Marks the variable, its file and its set.
    void SetModified();

private:
    mutable TFirstMatchIndex<TWordItem, TKeyOf> keyIndex_;
};

struct TNameOf {
    std::string_view operator()(const TVariableItem* variable) const { return variable->Name; }
};

// The look-ups of a variable by key also take an absent variable (what a variable
// look-up answers when it finds nothing), so that the two chain without a test.
TWordItem* FindWord(const TVariableItem* variable, std::string_view key);
std::string GetValue(const TVariableItem* variable, std::string_view key);
void SetValue(TVariableItem* variable, std::string_view key, std::string text);

// The owning list of a file's variables, in the order of their array lines.
class TVariableList : public TObjectList<TVariableItem> {
public:
    // The first variable whose Name equals name exactly, or none.
    TVariableItem* Find(std::string_view name) const;

private:
    mutable TFirstMatchIndex<TVariableItem, TNameOf> nameIndex_;
};

// What a file on disk was when it was loaded or last saved, to tell whether another
// program changed it since. An empty Path: the file was not read from disk.
struct TFileStamp {
    std::string Path;
    bool Exists = false;
    std::uint64_t Size = 0;
    std::int64_t ModifiedNs = 0; // modification time, nanoseconds of the system's clock
    std::uint64_t Hash = 0;      // a hash of the content
};

// The stamp of the file at path as it is now; hashed only when hashing is asked for.
TFileStamp StampOf(const std::string& path, bool hash);
// Whether the file at stamp.Path is no longer what stamp says.
bool ChangedSince(const TFileStamp& stamp);

// A file by its name and its bytes: of a set built in memory, or of a pack being saved.
using TFileBytes = std::pair<std::string, std::string>;

// What a save does with a file that another program changed since it was loaded or
// last saved.
enum class TChangedFileAnswer { Overwrite, Skip };
// Asked, before a file that changed on disk is replaced, with the file and its path.
using TChangedFileDecision =
    std::function<TChangedFileAnswer(const TLangFile& file, const std::string& path)>;

struct TSaveOptions {
    // None: a changed file is refused with an error naming it, never overwritten.
    TChangedFileDecision OnChangedFile;
    // While another program saves into the folder: wait for it, or refuse at once
    // (EFolderBusyError), writing nothing.
    bool WaitForFolder = true;
    // A file refused writes no file at all, as a failed write does: for a change that
    // must reach every file of the folder or none (a new code page).
    bool Whole = false;
    // The pack's files beside its language files (a Save As's templates and other files),
    // each a name in the folder and its bytes, written in the same batch after them.
    std::vector<TFileBytes> OtherFiles;
};

// A line that the forum reads and the parser passes over, no word coming of it.
struct TNotRead {
    std::int32_t LineIndex = 0;
    std::string What; // "an entry outside any array", ...
};

// What a file of a set is read as: a PHP language file, or a text file of the pack that
// is one word as a whole (a mail template, the search's stop words), under one variable
// that the files of its kind share, its key the file's own name.
enum class TFileKind : std::uint8_t { Php, WholeText };

// One language file: its lines and the array variables parsed from them.
class TLangFile {
public:
    // 0 outside an array, 1 inside one, 2 inside an array that is not read
    std::uint8_t ParseState = 0;
    std::int32_t CurrentLine = 0;    // the line being parsed
    TLines Lines;                    // the file's text, without line breaks
    std::string FileName;            // the name without its folder
    TVariableList Variables;         // the file's array variables
    bool Modified = false;           // a value was set since the file was last written
    TLangFiles* LangFiles = nullptr; // the holding set; not owned
    TFileStamp Stamp;                // the file on disk as loaded or last saved
    std::vector<TNotRead> NotRead;   // the places the parse passed over, in line order
    TFileKind Kind = TFileKind::Php;
    // Why the word of a WholeText file is ReadOnly, for messages.
    std::string ReadOnlyReason;

    // Reads the file at path and parses it, stamping it. Throws EFileError naming
    // path; FileName is set and Lines empty then.
    void LoadFromFile(const std::string& path);
    // Takes bytes as the text of a file named fileName and parses it; what
    // LoadFromFile does once the file is read.
    void LoadFromBytes(std::string fileName, std::string_view bytes);
    // Reads the file at path as a WholeText file named fileName (a path under the set's
    // folder, "/" between its parts) holding the one word variable=>(the name after its
    // last "/"), stamping it. Throws EFileError naming path.
    void LoadWholeTextFromFile(const std::string& path, std::string fileName,
                               std::string variable);
    // Takes bytes as the text of such a file. Bytes holding a NUL are no text: the word is
    // ReadOnly then, with the reason.
    void LoadWholeText(std::string fileName, std::string variable, std::string bytes);
    bool IsWholeText() const { return Kind == TFileKind::WholeText; }
    // The line break that a line break typed into the file's text stands for: the file's
    // first one, LF when it has none.
    TLineBreak TypedBreak() const;
    // A large file is parsed in parts on several threads (ParseInParts).
    void Parse();
    // Parse, with the lines cut into parts at partStarts (0-based lines in rising order),
    // each parsed on a thread of the load's: the same variables, words and places as a
    // parse of one line after the other.
    void ParseInParts(std::span<const std::int32_t> partStarts);
    void ParseLine();
    // Marks the file and its set.
    void SetModified();

    // Splices every marked word's Value into its line and clears the word and
    // variable marks.
    void ApplyChanges();
    // Every marked word that cannot be written: a Value that cannot stand between its
    // apostrophes, a ReadOnly word, a line that would grow past the limit of a file.
    std::vector<TRefusedWord> RefusedWords(const std::string& path) const;
    // Writes the file into folder under FileName when force is true or the file is
    // marked. Throws EUnsafeValueError before anything is changed, EFileError for a
    // file that changed on disk and is not to be overwritten before anything is
    // changed, or EFileError after the splices; the file stays marked each time.
    void SaveToFolder(const std::string& folder, bool force, const TSaveOptions& options = {});
    // The first half of SaveToFolder with force, for a save of several files at once:
    // checks the marked words and the file on disk, and writes the bytes the file is
    // saved as into a temporary file of replacer, which puts it in place on its Commit;
    // the lines and marks stay as they are until Saved. False when the file is skipped
    // as options answered. Throws as SaveToFolder does, the splices made on a failed write.
    bool StageSave(const std::string& folder, Platform::TFileReplacer& replacer,
                   const TSaveOptions& options = {});
    // The second half, once the replacer put the staged file in place: splices, clears
    // the marks and stamps the file as written.
    void Saved();
    // The bytes the file is written as: its lines with every marked word's Value spliced
    // in, as they stand after ApplyChanges, each followed by its own break.
    std::string SavedBytes() const;
    // The same bytes handed to put in pieces, in order.
    void WriteSavedBytes(const std::function<void(std::string_view piece)>& put) const;
    // Whether the file on disk changed since it was loaded or last saved.
    bool ChangedOnDisk() const { return !Stamp.Path.empty() && ChangedSince(Stamp); }

private:
    // The path and content hash of the staged save, for Saved.
    std::string stagedPath_;
    std::uint64_t stagedHash_ = 0;
};

// Why text cannot be written between two apostrophes so that the line reads back
// with the same string, or empty when it can.
std::string UnsafeValueReason(std::string_view text);
// Why text cannot be saved as the value of word: UnsafeValueReason of a PHP value,
// nothing for the whole text of a WholeText file, which is written as it is.
std::string UnsafeValueReason(const TWordItem& word, std::string_view text);
// text, typed with line breaks of any kind, as word stores it: in a WholeText file each
// line break becomes the first one of the word's text as it stands, or else the file's
// TypedBreak; a PHP value holds none to change.
std::string StoredText(const TWordItem& word, std::string_view text);
// The text of word for an editor that knows one line break, "\n": in a WholeText file
// each CR LF and lone CR becomes "\n"; a PHP value as it is.
std::string EditedText(const TWordItem& word);
// Whether word is the whole text of a WholeText file.
bool IsWholeTextWord(const TWordItem& word);
// The text that word's place in its file's lines holds: its value as the file was read
// or last saved, whatever has been set since.
std::string_view LinesValue(const TWordItem& word);

} // namespace MyParser
