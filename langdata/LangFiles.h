#pragma once

#include "CodePage.h"
#include "LangFile.h"
#include "ReviewMarks.h"

#include <memory>

namespace MyParser {

// Every language file of one folder, parsed, in load order. Owns its files.
class TLangFiles : public TObjectList<TLangFile> {
public:
    TLangFiles() : TObjectList<TLangFile>(true) {}
    ~TLangFiles() override;

    bool Modified = false;                // a word was set since loading or the last save
    std::unique_ptr<TWordList> WordIndex; // every word, built by the first search; owns none
    std::int32_t FoundIndex = 0;          // WordIndex position of the last value hit
    // The words accepted as they are; read with the folder, written with the set.
    TReviewMarks ReviewMarks;

    // Appends every language file of folder, parsed, in listing order. A folder that
    // does not exist or holds no language file adds nothing. Reads the folder's review
    // marks too. Throws EFileError for a file that cannot be read; the files before it
    // stay in the set.
    void LoadFromFolder(const std::string& folder);
    // Takes file in at the end of the set.
    TLangFile* AddFile(std::unique_ptr<TLangFile> file);
    // The first variable named exactly name, files in set order; or none.
    TVariableItem* FindVariable(std::string_view name) const;
    // Writes the marked files, or every file when force is true, into folder, in set
    // order, and the review marks when they changed (or with force, when there are
    // some), then clears Modified. A failure stops at the failing file and leaves the
    // set marked.
    void SaveToFolder(const std::string& folder, bool force);
    void SetModified() { Modified = true; }

    // The code page the set's text is in: the one a caller named; else the value of
    // lang_common's "lang_encoding" when that names a known code page; else UTF-8
    // when every file is valid UTF-8; else windows-1252. Found once, on first use.
    const TCodePage& CodePage() const;
    // Names the code page to use instead. Throws ELangDataError when it is not known.
    void SetCodePage(const std::string& name);

    // Searching.
    void BuildWordIndex();
    // The first word whose Key equals key, ASCII letters compared without case; or none.
    TWordItem* FindKey(std::string_view key);
    // The first word at or after start whose Value contains text, case ignored as the
    // set's code page has it; or none. A hit moves FoundIndex to it.
    TWordItem* FindValue(std::int32_t start, std::string_view text);
    TWordItem* FindFirstValue(std::string_view text);
    TWordItem* FindNextValue(std::string_view text);

private:
    mutable std::vector<TVariableItem*> variables_; // of the files indexed, in set order
    mutable TFirstMatchIndex<TVariableItem, TNameOf> variableIndex_;
    mutable int indexedFiles_ = 0;
    mutable std::unique_ptr<TCodePage> codePage_;
};

} // namespace MyParser
