#pragma once

#include "CodePage.h"
#include "LangFile.h"
#include "ReviewMarks.h"
#include "TextMatch.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace MyParser {

// What a save did beside writing files.
struct TSaveResult {
    // The folder that the files the save replaced were copied into first, or empty.
    std::string BackupFolder;
    // The files that changed on disk and were left as they are there, as answered.
    std::vector<const TLangFile*> Skipped;
    // The first save after an upgrade, unless forced: the files of the new release that
    // the folder lacked, written beside the modified ones although none of their words
    // changed.
    std::vector<const TLangFile*> Added;
};

// The names of a set's settings: the words of its variable "lang_common".
inline constexpr std::string_view CommonVariable = "lang_common";
inline constexpr std::string_view EncodingKey = "lang_encoding";
inline constexpr std::string_view DirectionKey = "lang_direction";
inline constexpr std::string_view IdentifierKey = "lang_identifier";

// The texts of a pack that are words as a whole (TFileKind::WholeText): the mail
// templates, "mail_templates/NAME.tpl" as mail_templates=>NAME.tpl, and the search's stop
// words, "stopwords.txt" as stopwords=>stopwords.txt.
inline constexpr std::string_view TemplatesFolder = "mail_templates";
inline constexpr std::string_view TemplateExtension = ".tpl";
inline constexpr std::string_view TemplateVariable = "mail_templates";
inline constexpr std::string_view StopWordsFile = "stopwords.txt";
inline constexpr std::string_view StopWordsVariable = "stopwords";

// A file of the pack that is no word of the set (index.html, say), which an upgrade
// brings into a translation that lacks it.
struct TPackFile {
    std::string Name;  // relative to the pack's folder, "/" between its parts
    std::string Bytes; // its content
};

// Whether word is one of the settings of its set, a "lang_" word of a CommonVariable,
// which holds no text to translate.
bool IsSettingWord(const TWordItem& word);

// Every language file of one folder, parsed, in load order. Owns its files.
class TLangFiles : public TObjectList<TLangFile> {
public:
    bool Modified = false;                // a word was set since loading or the last save
    std::string Folder;                   // the folder it was read from or is the translation of
    std::unique_ptr<TWordList> WordIndex; // every word, built by the first search; owns none
    std::int32_t FoundIndex = 0;          // WordIndex position of the last value hit
    // The words accepted as they are; read with the folder, written with the set.
    TReviewMarks ReviewMarks;
    // The set is an upgrade not saved yet: its first save copies the translation it
    // replaces aside (CopyBeforeUpgrade).
    bool UnsavedUpgrade = false;
    // What the load read past, each naming the path and the reason: a mail_templates
    // that is no folder, say.
    std::vector<std::string> LoadNotes;
    // The files the next save writes into its folder where that lacks them, beside the
    // set's own; the files of a pack that an upgrade brings.
    std::vector<TPackFile> PackFiles;

    // Appends every language file of folder, parsed, in listing order, then its mail
    // templates and stop words as WholeText files. A folder that does not exist or holds
    // no language file adds nothing. Reads the folder's review marks too. Throws
    // EFileError for a file that cannot be read; the files before it stay in the set. A
    // mail_templates that is no folder is noted in LoadNotes.
    void LoadFromFolder(const std::string& folder);
    // A set of files, each parsed from its bytes as LoadFromBytes does, in the given
    // order; read from no folder, so with no review marks and no stamps.
    static std::unique_ptr<TLangFiles> FromBytes(const std::vector<TFileBytes>& files);
    // Takes file in at the end of the set.
    TLangFile* AddFile(std::unique_ptr<TLangFile> file);
    // The first variable named exactly name, files in set order; or none.
    TVariableItem* FindVariable(std::string_view name) const;
    // Fills now every look-up that fills on first use (variables and keys by name, the
    // code page), so that several threads may then read the set at once.
    void IndexForReading() const;
    // The set's settings: its first CommonVariable, or none.
    TVariableItem* Common() const { return FindVariable(CommonVariable); }
    // The setting key of Common(), or none.
    TWordItem* SettingWord(std::string_view key) const {
        const TVariableItem* common = Common();
        return common ? common->FindWordWithoutIndex(key) : nullptr;
    }
    // The value of the setting key, or the empty text.
    std::string Setting(std::string_view key) const {
        const TWordItem* word = SettingWord(key);
        return word ? word->Value.str() : std::string();
    }
    // The text direction the set declares ("ltr", "rtl"), or the empty text.
    std::string Direction() const { return Setting(DirectionKey); }
    // The code page the set declares, known or not, or the empty text.
    std::string EncodingName() const { return Setting(EncodingKey); }
    // Writes the marked files, or every file when force is true, into folder, in set order,
    // then options.OtherFiles, and then the review marks when they changed (with force,
    // when there are any) and no file failed, holding the folder's lock throughout (waiting
    // for another writer or not, as options say). A file with refused words, or refused as a
    // whole (EFileRefusedError), stays as it is, marked, and the others are written (with
    // options.Whole, none is). A failed write writes no file at all: the failing file is
    // spliced and marked, the others untouched and marked; the files are put in place
    // together or not at all, also across a kill. Then the one error of that file is thrown,
    // or an ESaveError listing every refused word and every file error (an
    // EUnsafeValueError when only words were refused). A file that another program changed
    // since it was read is replaced or left as options.OnChangedFile answers; without it the
    // file is refused. After an upgrade the first save copies the set's files that stand in
    // folder aside first, and writes every file that folder lacks (the release's new files)
    // beside the marked ones; a failed copy throws before anything is replaced. Modified stays
    // set while a file is still marked; result, when given, tells what else the save did,
    // also when it throws.
    void SaveToFolder(const std::string& folder, bool force, const TSaveOptions& options = {},
                      TSaveResult* result = nullptr);
    // The files of the set that another program changed on disk since they were read or
    // last saved.
    std::vector<TLangFile*> ChangedOnDisk() const;
    void SetModified() { Modified = true; }

    // The code page the set's text is in: the one a caller named; else the value of
    // lang_common's "lang_encoding" when that names a known code page; else UTF-8
    // when every file is valid UTF-8; else windows-1252. Found once, on first use.
    const TCodePage& CodePage() const;
    // Names the code page to use instead. Throws ELangDataError when it is not known.
    void SetCodePage(const std::string& name);
    // Makes the WholeText words that are no text of the code page ReadOnly, with the
    // reason, and the others not; done by the load and by SetCodePage.
    void MarkUnreadableTexts() const;

    // Searching.
    void BuildWordIndex();
    // The first word whose Key equals key, ASCII letters compared without case; or none.
    TWordItem* FindKey(std::string_view key);
    // The first word at or after start whose Value contains text, case ignored as the
    // set's code page has it; or none. A hit moves FoundIndex to it.
    TWordItem* FindValue(std::int32_t start, std::string_view text);
    TWordItem* FindFirstValue(std::string_view text);
    TWordItem* FindNextValue(std::string_view text);
    // Every word that FindFirstValue and then FindNextValue would find, in that order,
    // the files searched on several threads; FoundIndex stays where it was.
    std::vector<TWordItem*> FindAllValues(std::string_view text) const;

private:
    // Appends the mail templates of folder and its stop words.
    void LoadWholeTexts(const std::string& folder);

    mutable std::vector<TVariableItem*> variables_; // of the files indexed, in set order
    // One variable for each name of the WholeText files' variables, listing their words
    // in set order without owning them: a look-up by name finds every template.
    mutable std::vector<std::unique_ptr<TVariableItem>> wholeTextVariables_;
    mutable TFirstMatchIndex<TVariableItem, TNameOf> variableIndex_;
    mutable int indexedFiles_ = 0;
    mutable std::unique_ptr<TCodePage> codePage_;
    // The value search's matcher, kept for Find Next of the same text, and the capitals
    // of the code page it was made for.
    std::shared_ptr<const TCaseTable> caseTable_;
    std::unique_ptr<TTextMatcher> valueMatch_;
    std::string valueMatchText_;
};

// Frees the set in slot, puts a new one there and loads folder into it. The new set is
// in the slot before it loads, so a load that throws leaves the files read until then.
void LoadLangFiles(std::unique_ptr<TLangFiles>& slot, const std::string& folder);

} // namespace MyParser
