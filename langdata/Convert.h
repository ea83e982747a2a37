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

// bytes, text in from, as bytes of to; none when they are no text of from, hold a
// character that to lacks, or would no longer stand between apostrophes in to.
std::optional<std::string> ConvertValue(std::string_view bytes, const TCodePage& from,
                                        const TCodePage& to);
// The same for the whole text of a file, which stands between no apostrophes.
std::optional<std::string> ConvertText(std::string_view bytes, const TCodePage& from,
                                       const TCodePage& to);

} // namespace MyParser
