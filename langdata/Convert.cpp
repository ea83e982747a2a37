#include "Convert.h"

#include "AsciiCase.h"
#include "LoadProgress.h"
#include "Log.h"
#include "Platform.h"

namespace MyParser {

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view OutsideAnyValue = "outside any value";

std::string WordName(const TWordItem& word) {
    return word.Variable->Name + "=>" + word.Key.str();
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
        if (!From.RoundTrips(piece)) {
            Problem(fileName, lineIndex, std::string(where),
                    "the bytes are no valid " + From.Name() + " text");
            return std::nullopt;
        }
        try {
            return To.Encode(From.Decode(piece));
        } catch (const EEncodingError& e) {
            Problem(fileName, lineIndex, std::string(where),
                    "the character \"" + e.character() + "\" is not in " + Target);
            return std::nullopt;
        }
    }
};

template <class Word = const TWordItem> std::vector<Word*> WordsOf(const TLangFile& file) {
    std::vector<Word*> words;
    for (const TVariableItem* variable : file.Variables) {
        words.insert(words.end(), variable->begin(), variable->end());
    }
    return words;
}

// A WholeText file in the target code page, its text as it stands converted whole, or
// none after its problem was recorded.
std::optional<TConvertedFile> ConvertWholeText(TConversion& c, const TLangFile& file) {
    const TWordItem* word = file.Variables.Count() > 0 ? file.Variables[0]->Last() : nullptr;
    if (!word) {
        return std::nullopt;
    }
    std::string_view text = word->Value;
    std::string_view bom;
    if (c.FromUtf8 && text.starts_with(Utf8Bom)) {
        bom = c.ToUtf8 ? Utf8Bom : std::string_view();
        text.remove_prefix(Utf8Bom.size());
    }
    std::optional<std::string> converted = c.Piece(text, file.FileName, 0, WordName(*word));
    if (!converted) {
        return std::nullopt;
    }
    TConvertedFile result;
    result.FileName = file.FileName;
    result.WholeTextVariable = file.Variables[0]->Name;
    result.Text = std::string(bom) + *converted;
    result.Stamp = file.Stamp;
    result.Changed = file.Modified || result.Text != word->Value;
    if (word->Modified) {
        result.Marked.push_back(0);
    }
    return result;
}

// file in the target code page, or none after its problems were recorded.
std::optional<TConvertedFile> ConvertFile(TConversion& c, const TLangFile& file,
                                          const TWordItem* encodingWord) {
    if (file.IsWholeText()) {
        return ConvertWholeText(c, file);
    }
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

    // A file with marked words is converted as it would be saved; any other as it stands,
    // without a copy: a set of one large file is then held once more, not three times
    // (figure 6).
    std::unique_ptr<TLangFile> saved;
    const TLangFile* current = &file;
    std::vector<const TWordItem*> currents;
    if (std::any_of(originals.begin(), originals.end(),
                    [](const TWordItem* word) { return word->Modified; })) {
        saved = std::make_unique<TLangFile>();
        saved->LoadFromBytes(file.FileName, file.SavedBytes());
        current = saved.get();
        currents = WordsOf(*saved);
        if (currents.size() != originals.size()) {
            c.Problem(file.FileName, 0, std::string(OutsideAnyValue),
                      "the file does not read back as it was loaded");
            return std::nullopt;
        }
    }
    // The words stand in the order of their lines, those of one line in the order of
    // their places in it.
    const std::vector<const TWordItem*>& words = saved ? currents : originals;
    // Where each converted value stands in the converted text, in 32 bits: the text is
    // refused past TLines::MaxText before they are read.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> values(words.size());

    const TLines& lines = current->Lines;
    std::size_t size = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        size += lines[i].size() + 2;
    }
    std::string out;
    out.reserve(size + size / 32);
    bool same = true; // out is the text of current so far
    auto append = [&](std::string_view bytes, std::string_view was) {
        same = same && bytes == was;
        if (out.size() + bytes.size() > out.capacity()) {
            // A string that grows doubles its room; this one grows by an eighth, the room
            // then being the converted file's own (figure 6).
            std::string larger;
            larger.reserve(out.capacity() + out.capacity() / 8 + bytes.size());
            larger.append(out);
            out.swap(larger);
        }
        out += bytes;
    };
    std::size_t next = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        std::size_t copied = 0;
        if (i == 0 && c.FromUtf8 && line.starts_with(Utf8Bom)) {
            append(c.ToUtf8 ? Utf8Bom : std::string_view(), Utf8Bom);
            copied = Utf8Bom.size();
        }
        auto outside = [&](std::size_t end) {
            const std::string_view was = line.substr(copied, end - copied);
            if (auto piece = c.Piece(was, file.FileName, i, OutsideAnyValue)) {
                append(*piece, was);
            }
        };
        for (; next < words.size() && static_cast<std::size_t>(words[next]->LineIndex) == i;
             ++next) {
            const TWordItem& word = *words[next];
            const TWordItem& original = *originals[next];
            const auto start = static_cast<std::size_t>(word.ValueStart - 1);
            outside(start);
            const std::string name = WordName(original);
            std::optional<std::string> value;
            if (&original == encodingWord) {
                value = c.Target;
            } else {
                value = c.Piece(word.Value, file.FileName, i, name);
            }
            if (value) {
                const std::string reason = UnsafeValueReason(*value);
                if (!reason.empty()) {
                    c.Problem(file.FileName, i, name, "in " + c.Target + " " + reason);
                }
                values[next] = {static_cast<std::uint32_t>(out.size()),
                                static_cast<std::uint32_t>(value->size())};
                append(*value, word.Value);
            }
            c.Piece(word.Key, file.FileName, i, name);
            copied = start + static_cast<std::size_t>(word.ValueLength);
        }
        outside(line.size());
        // The break is kept byte for byte.
        append(BreakBytes(lines.Break(i)), BreakBytes(lines.Break(i)));
    }
    if (c.Problems.size() > problemsBefore) {
        return std::nullopt;
    }

    TConvertedFile converted;
    converted.Changed = file.Modified || !same;
    converted.FileName = file.FileName;
    // It replaces the same file on disk, as it was read.
    converted.Stamp = file.Stamp;
    // Parsed here only to be checked, then given up for its text: the set is parsed once
    // the caller has let go of the old one (figure 6, convert <= 4 bytes per byte).
    TLangFile parsed;
    parsed.FileName = file.FileName;
    parsed.Lines.Assign(std::move(out));
    parsed.Parse();
    // A character whose bytes in the target hold an apostrophe or a backslash outside a
    // value would move where the strings of its line begin and end.
    const std::string_view text = parsed.Lines.Text();
    std::size_t i = 0; // the converted words in step with words
    auto differs = [&](const TWordItem& at) {
        c.Problem(file.FileName, static_cast<std::size_t>(at.LineIndex), WordName(at),
                  "the line reads differently in " + c.Target);
        return std::nullopt;
    };
    for (const TVariableItem* variable : parsed.Variables) {
        for (const TWordItem* result : *variable) {
            if (i == words.size()) {
                return differs(*result);
            }
            const TWordItem& word = *words[i];
            const std::optional<std::string> key = c.Piece(word.Key, file.FileName, 0, {});
            if (!key || result->Key != *key ||
                result->Value != text.substr(values[i].first, values[i].second) ||
                result->LineIndex != word.LineIndex) {
                return differs(*originals[i]);
            }
            if (originals[i]->Modified) {
                converted.Marked.push_back(i);
            }
            ++i;
        }
    }
    if (i < words.size()) {
        return differs(*originals[i]);
    }
    converted.Text = parsed.Lines.TakeText();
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
        message += " (and " + Counted(more, "more place", "more places") + ")";
    }
    return message;
}

} // namespace

EConversionError::EConversionError(std::vector<TConversionProblem> problems,
                                   const std::string& target)
    : ELangDataError(ConversionMessage(problems, target)), problems_(std::move(problems)) {}

TConversionPlan::TConversionPlan(const TLangFiles& files, std::string target)
    : files_(files), target_(std::move(target)), from_(files.CodePage().Name()),
      encodingWord_(files.SettingWord(EncodingKey)) {
    if (!TCodePage(target_).KeepsAscii()) {
        throw ELangDataError("The code page \"" + target_ +
                             "\" cannot hold language files: it does not keep ASCII as it is");
    }
}

TConvertedSet TConversionPlan::Prepare() const {
    // Code pages of its own: a code page converts through state of its own, and the set's
    // may be in use on the planning thread.
    const TCodePage to(target_);
    const TCodePage from(from_);
    std::vector<TConversionProblem> problems;
    TConversion conversion{from,          to,          target_, from.KeepsAscii(),
                           from.IsUtf8(), to.IsUtf8(), problems};
    TLoadProgress* progress = TLoadProgressScope::Current();
    if (progress) {
        progress->FilesFound(static_cast<std::size_t>(files_.Count()));
    }
    TConvertedSet set;
    set.files_.reserve(static_cast<std::size_t>(files_.Count()));
    // Every file is looked at, so that the error can tell how much stands in the way.
    for (const TLangFile* file : files_) {
        if (auto result = ConvertFile(conversion, *file, encodingWord_)) {
            set.files_.push_back(std::move(*result));
        }
        if (progress) {
            progress->FileRead(file->Lines.Text().size());
        }
    }
    if (!problems.empty()) {
        throw EConversionError(std::move(problems), target_);
    }
    set.target_ = target_;
    set.reviewMarks_ = files_.ReviewMarks;
    set.unsavedUpgrade_ = files_.UnsavedUpgrade;
    set.loadNotes_ = files_.LoadNotes;
    set.packFiles_ = files_.PackFiles;
    return set;
}

TConvertedSet PrepareConversion(const TLangFiles& files, const std::string& target) {
    return TConversionPlan(files, target).Prepare();
}

std::unique_ptr<TLangFiles> TConvertedSet::Build() {
    // The set converted was parsed by the load's threads, whose memory this thread would
    // not take again once that set is gone: convert would hold both sets' worth (figure
    // 6, convert <= 4 bytes per byte).
    Platform::ReleaseFreeMemory();
    auto set = std::make_unique<TLangFiles>();
    set->SetCodePage(target_);
    set->ReviewMarks = std::move(reviewMarks_);
    set->UnsavedUpgrade = unsavedUpgrade_;
    set->LoadNotes = std::move(loadNotes_);
    set->PackFiles = std::move(packFiles_);
    for (TConvertedFile& result : files_) {
        auto made = std::make_unique<TLangFile>();
        if (result.WholeTextVariable.empty()) {
            made->FileName = std::move(result.FileName);
            made->Lines.Assign(std::move(result.Text));
            made->Parse();
        } else {
            made->LoadWholeText(std::move(result.FileName), std::move(result.WholeTextVariable),
                                std::move(result.Text));
        }
        made->Stamp = std::move(result.Stamp);
        TLangFile* file = set->AddFile(std::move(made));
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
    files_.clear();
    return set;
}

std::unique_ptr<TLangFiles> ConvertLangFiles(const TLangFiles& files, const std::string& target) {
    return PrepareConversion(files, target).Build();
}

std::optional<std::string> ConvertValue(std::string_view bytes, const TCodePage& from,
                                        const TCodePage& to) {
    std::optional<std::string> out = ConvertText(bytes, from, to);
    if (out && !UnsafeValueReason(*out).empty()) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> ConvertText(std::string_view bytes, const TCodePage& from,
                                       const TCodePage& to) {
    if (!from.RoundTrips(bytes)) {
        return std::nullopt;
    }
    try {
        return to.Encode(from.Decode(bytes));
    } catch (const EEncodingError&) {
        return std::nullopt;
    }
}

} // namespace MyParser
