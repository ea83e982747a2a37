#include "Convert.h"

#include <algorithm>

namespace MyParser {

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view OutsideAnyValue = "outside any value";

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

std::string WordName(const TWordItem& word) {
    return word.Variable->Name + "=>" + word.Key;
}

// What one conversion of a set needs throughout.
struct TConversion {
    const TCodePage& From;
    const TCodePage& To;
    const std::string& Target;
    bool FromKeepsAscii;
    bool FromUtf8;
    bool ToUtf8;
    std::vector<TConversionProblem>& Problems;

    void Problem(const std::string& fileName, std::size_t lineIndex, std::string word,
                 std::string reason) {
        Problems.push_back({fileName, static_cast<std::int32_t>(lineIndex + 1), std::move(word),
                            std::move(reason)});
    }

    // piece as bytes of To, or none after a problem of where it was recorded.
    std::optional<std::string> Piece(std::string_view piece, const std::string& fileName,
                                     std::size_t lineIndex, std::string_view where) {
        // Most of a file is ASCII, which both code pages hold as it is.
        if (FromKeepsAscii && IsAscii(piece)) {
            return std::string(piece);
        }
        const std::u16string text = From.Decode(piece);
        bool readable = false;
        try {
            readable = From.Encode(text) == piece;
        } catch (const EEncodingError&) {
        }
        if (!readable) {
            Problem(fileName, lineIndex, std::string(where),
                    "the bytes are no valid " + From.Name() + " text");
            return std::nullopt;
        }
        try {
            return To.Encode(text);
        } catch (const EEncodingError& e) {
            Problem(fileName, lineIndex, std::string(where),
                    "the character \"" + e.character() + "\" is not in " + Target);
            return std::nullopt;
        }
    }
};

// A word of the file as it is converted, with the word it comes from.
struct TWordPair {
    const TWordItem* Original;
    const TWordItem* Current; // in the file's text as it would be saved
    std::string Key;          // the key in the target code page
    std::string Value;        // the value in the target code page
};

struct TConvertedFile {
    std::unique_ptr<TLangFile> File;
    std::vector<std::size_t> Marked; // places, in word order, of the words marked before
    bool Changed = false;            // its bytes differ from the file's, or it was marked
};

template <class Word = const TWordItem> std::vector<Word*> WordsOf(const TLangFile& file) {
    std::vector<Word*> words;
    for (const TVariableItem* variable : file.Variables) {
        words.insert(words.end(), variable->begin(), variable->end());
    }
    return words;
}

// file in the target code page, or none after its problems were recorded.
std::optional<TConvertedFile> ConvertFile(TConversion& c, const TLangFile& file,
                                          const TWordItem* encodingWord) {
    const std::size_t problemsBefore = c.Problems.size();
    const std::vector<const TWordItem*> originals = WordsOf(file);
    // The values changed since the last save are text of the file like any other; one
    // that cannot be saved cannot be converted either.
    for (const TWordItem* word : originals) {
        if (word->Modified) {
            const std::string reason = UnsafeValueReason(word->Value);
            if (!reason.empty()) {
                c.Problem(file.FileName, static_cast<std::size_t>(word->LineIndex),
                          WordName(*word), reason);
            }
        }
    }
    if (c.Problems.size() > problemsBefore) {
        return std::nullopt;
    }

    const std::string bytes = file.SavedBytes();
    TLangFile current;
    current.LoadFromBytes(file.FileName, bytes);
    const std::vector<const TWordItem*> currents = WordsOf(current);
    if (currents.size() != originals.size()) {
        c.Problem(file.FileName, 0, std::string(OutsideAnyValue),
                  "the file does not read back as it was loaded");
        return std::nullopt;
    }
    std::vector<TWordPair> pairs;
    pairs.reserve(originals.size());
    for (std::size_t i = 0; i < originals.size(); ++i) {
        pairs.push_back({originals[i], currents[i], {}, {}});
    }
    // The words of one line stand together, in the order of their places in it.
    std::vector<TWordPair*> byLine;
    byLine.reserve(pairs.size());
    for (TWordPair& pair : pairs) {
        byLine.push_back(&pair);
    }
    std::stable_sort(byLine.begin(), byLine.end(), [](const TWordPair* a, const TWordPair* b) {
        return a->Current->LineIndex < b->Current->LineIndex;
    });

    const std::string_view text = current.Lines.Text();
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    auto next = byLine.begin();
    for (std::size_t i = 0; i < current.Lines.size(); ++i) {
        const std::string_view line = current.Lines[i];
        // The break is what lies between this line and the next, kept byte for byte.
        const std::size_t lineEnd =
            static_cast<std::size_t>(line.data() - text.data()) + line.size();
        const std::size_t nextStart =
            i + 1 < current.Lines.size()
                ? static_cast<std::size_t>(current.Lines[i + 1].data() - text.data())
                : text.size();
        std::size_t copied = 0;
        if (i == 0 && c.FromUtf8 && line.starts_with(Utf8Bom)) {
            if (c.ToUtf8) {
                out += Utf8Bom;
            }
            copied = Utf8Bom.size();
        }
        auto outside = [&](std::size_t end) {
            if (auto piece = c.Piece(line.substr(copied, end - copied), file.FileName, i,
                                     OutsideAnyValue)) {
                out += *piece;
            }
        };
        for (; next != byLine.end() && static_cast<std::size_t>((*next)->Current->LineIndex) == i;
             ++next) {
            TWordPair& pair = **next;
            const auto start = static_cast<std::size_t>(pair.Current->ValueStart - 1);
            outside(start);
            const std::string name = WordName(*pair.Original);
            std::optional<std::string> value;
            if (pair.Original == encodingWord) {
                value = c.Target;
            } else {
                value = c.Piece(pair.Current->Value, file.FileName, i, name);
            }
            if (value) {
                const std::string reason = UnsafeValueReason(*value);
                if (!reason.empty()) {
                    c.Problem(file.FileName, i, name, "in " + c.Target + " " + reason);
                }
                out += *value;
                pair.Value = std::move(*value);
            }
            if (auto key = c.Piece(pair.Current->Key, file.FileName, i, name)) {
                pair.Key = std::move(*key);
            }
            copied = start + static_cast<std::size_t>(pair.Current->ValueLength);
        }
        outside(line.size());
        out.append(text.substr(lineEnd, nextStart - lineEnd));
    }
    if (c.Problems.size() > problemsBefore) {
        return std::nullopt;
    }

    TConvertedFile converted;
    converted.File = std::make_unique<TLangFile>();
    converted.File->LoadFromBytes(file.FileName, out);
    // It replaces the same file on disk, as it was read.
    converted.File->Stamp = file.Stamp;
    // A character whose bytes in the target hold an apostrophe or a backslash outside a
    // value would move where the strings of its line begin and end.
    const std::vector<const TWordItem*> results = WordsOf(*converted.File);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const TWordPair& pair = pairs[i];
        const TWordItem* result = i < results.size() ? results[i] : nullptr;
        if (!result || result->Key != pair.Key || result->Value != pair.Value ||
            result->LineIndex != pair.Current->LineIndex) {
            c.Problem(file.FileName, static_cast<std::size_t>(pair.Current->LineIndex),
                      WordName(*pair.Original), "the line reads differently in " + c.Target);
            return std::nullopt;
        }
        if (pair.Original->Modified) {
            converted.Marked.push_back(i);
        }
    }
    if (results.size() != pairs.size()) {
        c.Problem(file.FileName, static_cast<std::size_t>(results[pairs.size()]->LineIndex),
                  WordName(*results[pairs.size()]), "the line reads differently in " + c.Target);
        return std::nullopt;
    }
    converted.Changed = file.Modified || out != bytes;
    return converted;
}

std::string ConversionMessage(const std::vector<TConversionProblem>& problems,
                              const std::string& target) {
    std::string message = "Cannot convert to " + target;
    if (problems.empty()) {
        return message;
    }
    const TConversionProblem& first = problems.front();
    message += ": \"" + first.FileName + "\" line " + std::to_string(first.Line) + ", " +
               first.Word + ": " + first.Reason;
    if (problems.size() > 1) {
        const std::size_t more = problems.size() - 1;
        message +=
            " (and " + std::to_string(more) + (more == 1 ? " more place)" : " more places)");
    }
    return message;
}

} // namespace

EConversionError::EConversionError(std::vector<TConversionProblem> problems,
                                   const std::string& target)
    : ELangDataError(ConversionMessage(problems, target)), problems_(std::move(problems)) {}

std::unique_ptr<TLangFiles> ConvertLangFiles(const TLangFiles& files, const std::string& target) {
    const TCodePage to(target);
    if (!to.KeepsAscii()) {
        throw ELangDataError("The code page \"" + target +
                             "\" cannot hold language files: it does not keep ASCII as it is");
    }
    const TCodePage& from = files.CodePage();
    const TWordItem* encodingWord = files.SettingWord(EncodingKey);
    std::vector<TConversionProblem> problems;
    TConversion conversion{from,          to,          target,  from.KeepsAscii(),
                           from.IsUtf8(), to.IsUtf8(), problems};
    std::vector<TConvertedFile> converted;
    converted.reserve(static_cast<std::size_t>(files.Count()));
    // Every file is looked at, so that the error can tell how much stands in the way.
    for (const TLangFile* file : files) {
        if (auto result = ConvertFile(conversion, *file, encodingWord)) {
            converted.push_back(std::move(*result));
        }
    }
    if (!problems.empty()) {
        throw EConversionError(std::move(problems), target);
    }

    auto set = std::make_unique<TLangFiles>();
    set->SetCodePage(target);
    set->ReviewMarks = files.ReviewMarks;
    set->UnsavedUpgrade = files.UnsavedUpgrade;
    for (TConvertedFile& result : converted) {
        TLangFile* file = set->AddFile(std::move(result.File));
        if (result.Changed) {
            file->SetModified();
        }
        if (!result.Marked.empty()) {
            const std::vector<TWordItem*> words = WordsOf<TWordItem>(*file);
            for (std::size_t place : result.Marked) {
                words[place]->SetModified();
            }
        }
    }
    return set;
}

std::optional<std::string> ConvertValue(std::string_view bytes, const TCodePage& from,
                                        const TCodePage& to) {
    try {
        const std::u16string text = from.Decode(bytes);
        if (from.Encode(text) != bytes) {
            return std::nullopt;
        }
        std::string out = to.Encode(text);
        if (!UnsafeValueReason(out).empty()) {
            return std::nullopt;
        }
        return out;
    } catch (const EEncodingError&) {
        return std::nullopt;
    }
}

} // namespace MyParser
