#include "Convert.h"

#include "AsciiCase.h"
#include "LoadProgress.h"
#include "Log.h"
#include "Parallel.h"
#include "Platform.h"

#include <iterator>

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
        return PieceOf(piece, fileName, lineIndex, [&] { return std::string(where); });
    }
    // The same, where() naming the place only for a problem: most pieces have none.
    template <class Where>
    std::optional<std::string> PieceOf(std::string_view piece, const std::string& fileName,
                                       std::size_t lineIndex, Where&& where) {
        // Most of a file is ASCII, which both code pages hold as it is.
        if (FromKeepsAscii && IsAscii(piece)) {
            return std::string(piece);
        }
        if (!From.RoundTrips(piece)) {
            Problem(fileName, lineIndex, where(),
                    "the bytes are no valid " + From.Name() + " text");
            return std::nullopt;
        }
        try {
            return To.Encode(From.Decode(piece));
        } catch (const EEncodingError& e) {
            Problem(fileName, lineIndex, where(),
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

// A run of a file's lines, and its first word: the lines converted on one thread.
struct TLineRun {
    std::size_t FirstLine = 0;
    std::size_t EndLine = 0;
    std::size_t FirstWord = 0;
};

// The lines in runs of many lines each, words the file's words in line order; one run
// for a file of fewer.
std::vector<TLineRun> LineRuns(const TLines& lines, const std::vector<const TWordItem*>& words) {
    constexpr std::size_t LinesPerRun = 16384;
    std::vector<TLineRun> runs;
    std::size_t word = 0;
    for (std::size_t first = 0; first < lines.size() || runs.empty(); first += LinesPerRun) {
        const std::size_t end = std::min(lines.size(), first + LinesPerRun);
        runs.push_back({first, end, word});
        while (word < words.size() && static_cast<std::size_t>(words[word]->LineIndex) < end) {
            ++word;
        }
    }
    return runs;
}

// Converts the lines of run, handing the converted bytes to append in order and noting
// where each value stands in values (from start, the place of the run's first byte);
// answers whether the bytes are those of the lines. words are the words of the lines as
// they stand, originals the file's (the same, unless the file was read again as saved).
template <class Append>
bool ConvertLines(TConversion& c, const std::string& fileName, const TLines& lines,
                  const TLineRun& run, const std::vector<const TWordItem*>& words,
                  const std::vector<const TWordItem*>& originals, const TWordItem* encodingWord,
                  std::vector<std::pair<std::uint32_t, std::uint32_t>>& values, std::size_t start,
                  Append&& append) {
    bool same = true;
    std::size_t at = start; // the place of the next byte
    auto put = [&](std::string_view bytes, std::string_view was) {
        same = same && bytes == was;
        at += bytes.size();
        append(bytes);
    };
    std::size_t next = run.FirstWord;
    for (std::size_t i = run.FirstLine; i < run.EndLine; ++i) {
        const std::string_view line = lines[i];
        std::size_t copied = 0;
        if (i == 0 && c.FromUtf8 && line.starts_with(Utf8Bom)) {
            put(c.ToUtf8 ? Utf8Bom : std::string_view(), Utf8Bom);
            copied = Utf8Bom.size();
        }
        auto outside = [&](std::size_t end) {
            const std::string_view was = line.substr(copied, end - copied);
            if (auto piece = c.Piece(was, fileName, i, OutsideAnyValue)) {
                put(*piece, was);
            }
        };
        for (; next < words.size() && static_cast<std::size_t>(words[next]->LineIndex) == i;
             ++next) {
            const TWordItem& word = *words[next];
            const TWordItem& original = *originals[next];
            const auto valueStart = static_cast<std::size_t>(word.ValueStart - 1);
            outside(valueStart);
            const auto name = [&] { return WordName(original); };
            std::optional<std::string> value;
            if (&original == encodingWord) {
                value = c.Target;
            } else {
                value = c.PieceOf(word.Value, fileName, i, name);
            }
            if (value) {
                const std::string reason = UnsafeValueReason(*value);
                if (!reason.empty()) {
                    c.Problem(fileName, i, name(), "in " + c.Target + " " + reason);
                }
                values[next] = {static_cast<std::uint32_t>(at),
                                static_cast<std::uint32_t>(value->size())};
                put(*value, word.Value);
            }
            c.PieceOf(word.Key, fileName, i, name);
            copied = valueStart + static_cast<std::size_t>(word.ValueLength);
        }
        outside(line.size());
        // The break is kept byte for byte.
        put(BreakBytes(lines.Break(i)), BreakBytes(lines.Break(i)));
    }
    return same;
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
    std::string out;
    bool same = true; // out is the text of current
    const std::vector<TLineRun> runs = LineRuns(lines, words);
    if (runs.size() == 1) {
        std::size_t size = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            size += lines[i].size() + 2;
        }
        out.reserve(size + size / 32);
        auto append = [&](std::string_view bytes) {
            if (out.size() + bytes.size() > out.capacity()) {
                // A string that grows doubles its room; this one grows by an eighth, the
                // room then being the converted file's own (figure 6).
                std::string larger;
                larger.reserve(out.capacity() + out.capacity() / 8 + bytes.size());
                larger.append(out);
                out.swap(larger);
            }
            out += bytes;
        };
        same = ConvertLines(c, file.FileName, lines, runs[0], words, originals, encodingWord,
                            values, 0, append);
    } else {
        // One large file's lines are converted in runs on several threads (figure 6): each
        // run first for the size it takes, then again into its place, so that the converted
        // text is held once (convert <= 4 bytes per byte).
        std::vector<std::vector<TConversionProblem>> problems(runs.size());
        std::vector<std::size_t> sizes(runs.size());
        std::vector<char> sames(runs.size(), 1);
        const std::size_t threads = ThreadsFor(runs.size(), 1);
        ForEachPart(runs.size(), threads, [&](std::size_t r) {
            const TCodePage from(c.From.Name());
            const TCodePage to(c.To.Name());
            TConversion own{from,       to,       c.Target,   c.FromKeepsAscii,
                            c.FromUtf8, c.ToUtf8, problems[r]};
            sames[r] =
                ConvertLines(own, file.FileName, lines, runs[r], words, originals, encodingWord,
                             values, 0, [&](std::string_view bytes) { sizes[r] += bytes.size(); });
        });
        for (std::size_t r = 0; r < runs.size(); ++r) {
            std::move(problems[r].begin(), problems[r].end(), std::back_inserter(c.Problems));
            same = same && sames[r];
        }
        if (c.Problems.size() > problemsBefore) {
            return std::nullopt;
        }
        std::vector<std::size_t> starts(runs.size());
        std::size_t size = 0;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            starts[r] = size;
            size += sizes[r];
        }
        out.resize(size);
        ForEachPart(runs.size(), threads, [&](std::size_t r) {
            const TCodePage from(c.From.Name());
            const TCodePage to(c.To.Name());
            std::vector<TConversionProblem> none;
            TConversion own{from, to, c.Target, c.FromKeepsAscii, c.FromUtf8, c.ToUtf8, none};
            char* at = out.data() + starts[r];
            ConvertLines(own, file.FileName, lines, runs[r], words, originals, encodingWord,
                         values, starts[r], [&](std::string_view bytes) {
                             std::copy(bytes.begin(), bytes.end(), at);
                             at += bytes.size();
                         });
        });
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
