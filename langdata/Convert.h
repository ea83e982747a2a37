#pragma once

#include "LangFiles.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MyParser {

// One place of a set that cannot be moved into another code page.
struct TConversionProblem {
    std::string FileName;
    std::int32_t Line = 0; // 1-based
    std::string Word;      // "variable=>key", or "outside any value"
    std::string Reason;    // e.g. the character "Ж" is not in windows-1256
};

// A set that cannot be moved into the code page asked for. problems() holds every place
// found, in set order; the message names the first.
class EConversionError : public ELangDataError {
public:
    EConversionError(std::vector<TConversionProblem> problems, const std::string& target);
    const std::vector<TConversionProblem>& problems() const { return problems_; }

private:
    std::vector<TConversionProblem> problems_;
};

// A copy of files with the whole text of every file, comments and code included, moved
// from the set's code page into the code page target: each line is decoded and encoded
// anew, its line break kept; lang_common=>lang_encoding, where the set has it, becomes
// target as given; a UTF-8 byte-order mark goes when target is not UTF-8. The copy reads
// target as its code page; every file whose bytes changed, and the copy, are marked
// modified, and the words marked in files stay marked. Nothing is written to disk.
// Throws ELangDataError when target is not known or cannot hold language files, and
// EConversionError when a character has no place in target, bytes are no text of the
// set's code page, or a value would no longer stand between its apostrophes; files
// stays as it is either way.
std::unique_ptr<TLangFiles> ConvertLangFiles(const TLangFiles& files, const std::string& target);

// One file of a set converted, as bytes.
struct TConvertedFile {
    std::string FileName;
    std::string WholeTextVariable; // the variable of a WholeText file; empty for PHP
    std::string Text;              // the bytes in the target code page
    TFileStamp Stamp;
    std::vector<std::size_t> Marked; // places, in word order, of the words marked before
    bool Changed = false;            // its bytes differ from the file's, or it was marked
};

class TConversionPlan;

// ConvertLangFiles in two steps, so that the set converted and its copy need not be held
// at once: the conversion checked and made into bytes, throwing as ConvertLangFiles does,
// then, when the caller has let go of the old set if it wants to, the copy built from
// them.
class TConvertedSet {
public:
    // The copy, built once.
    std::unique_ptr<TLangFiles> Build();

private:
    friend class TConversionPlan;
    std::string target_;
    std::vector<TConvertedFile> files_;
    TReviewMarks reviewMarks_;
    bool unsavedUpgrade_ = false;
    std::vector<std::string> loadNotes_;
    std::vector<TPackFile> packFiles_;
};
TConvertedSet PrepareConversion(const TLangFiles& files, const std::string& target);

// A conversion of files into target whose questions to the set (its code page, its
// encoding setting) are answered when it is planned, so that Prepare only reads the
// set's files and words and asks nothing that fills a look-up index or uses the set's
// own code page: it may run on another thread while the thread that planned it goes on
// reading the set, as long as nothing changes the set meanwhile. Prepare counts the files
// into the thread's TLoadProgressScope and stops with ELoadCancelled once that is
// cancelled.
class TConversionPlan {
public:
    // Throws ELangDataError when target is not known or cannot hold language files.
    TConversionPlan(const TLangFiles& files, std::string target);

    const TLangFiles& Files() const { return files_; }
    const std::string& Target() const { return target_; }
    // Throws as ConvertLangFiles does.
    TConvertedSet Prepare() const;

private:
    const TLangFiles& files_;
    std::string target_;
    std::string from_;
    const TWordItem* encodingWord_;
};

// bytes, text in from, as bytes of to; none when they are no text of from, hold a
// character that to lacks, or would no longer stand between apostrophes in to.
std::optional<std::string> ConvertValue(std::string_view bytes, const TCodePage& from,
                                        const TCodePage& to);
// The same for the whole text of a file, which stands between no apostrophes.
std::optional<std::string> ConvertText(std::string_view bytes, const TCodePage& from,
                                       const TCodePage& to);

} // namespace MyParser
