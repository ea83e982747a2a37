// Any bytes as a language file: load them, give every word a new value drawn from the
// input, save the file for real with force, and read it back. The saved file must be
// the old bytes with exactly the new values spliced in and CR LF after every line, and
// must read back as the same words at the same lines. Two rounds of edits run on the
// same loaded file, so positions that moved in the first save are relied on in the
// second. A value that the safe-value rule refuses is tried once per input: the save
// must refuse it before anything is written or spliced. The bytes split and parsed in
// parts, as a large file is, must give the same file as the load of them whole.

#include "MyParser.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace MyParser;

// The folder the file is saved into; one per fuzzing process, removed at its end.
std::string g_folder;
constexpr const char* FileName = "fuzz.php";

// Figures of the run, printed at its end.
struct TFigures {
    unsigned long long Inputs = 0;
    unsigned long long Words = 0;   // new values given
    unsigned long long Saves = 0;   // files saved and read back
    unsigned long long Refused = 0; // saves that refused an unsafe value
} g_figures;

void Finish() {
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
    std::fprintf(stderr,
                 "langdata_fuzz figures: %llu inputs, %llu new values, %llu files saved and "
                 "read back, %llu unsafe values refused\n",
                 g_figures.Inputs, g_figures.Words, g_figures.Saves, g_figures.Refused);
}

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "langdata_fuzz: %s\n", what);
        std::abort();
    }
}

// Splits bytes at CR LF, lone CR and lone LF, each line's break going to breaks; written
// here on its own so that the library's splitting is checked, not trusted.
std::vector<std::string> LinesOf(std::string_view bytes, std::vector<std::string>& breaks) {
    std::vector<std::string> lines;
    breaks.clear();
    std::string line;
    bool pending = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            pending = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
                breaks.emplace_back("\r\n");
            } else {
                breaks.emplace_back(1, c);
            }
        } else {
            line += c;
            pending = true;
        }
    }
    if (pending) {
        lines.push_back(line);
        breaks.emplace_back();
    }
    return lines;
}

// Every line followed by its own break.
std::string Joined(const std::vector<std::string>& lines, const std::vector<std::string>& breaks) {
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bytes += lines[i];
        bytes += breaks[i];
    }
    return bytes;
}

std::string ReadAll(const std::string& path) {
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    Check(f != nullptr, "the saved file cannot be read");
    char buffer[1 << 14];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        bytes.append(buffer, n);
    }
    std::fclose(f);
    return bytes;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Texts taken from the input itself, so that the fuzzer steers the values too.
class TValueSource {
public:
    TValueSource(const std::uint8_t* data, std::size_t size, std::size_t start)
        : data_(data), size_(size), pos_(start) {}

    std::string Next() {
        if (size_ == 0) {
            return {};
        }
        const std::uint8_t control = Byte();
        // Mostly short values; now and then a long one that moves the rest of its line.
        const std::size_t length = control >= 0xF8 ? 100u + control : control % 20u;
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            text += static_cast<char>(Byte());
        }
        return text;
    }

private:
    std::uint8_t Byte() { return data_[pos_++ % size_]; }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_;
};

// text made acceptable to the safe-value rule: as it is when it already is, else with
// its apostrophes escaped and its line breaks dropped, else its longest safe start.
std::string MakeSafe(std::string text) {
    if (UnsafeValueReason(text).empty()) {
        return text;
    }
    std::string escaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            continue;
        }
        if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\r' && text[i + 1] != '\n') {
            escaped += c;
            escaped += text[++i];
            continue;
        }
        if (c == '\'') {
            escaped += '\\';
        }
        if (c != '\\') {
            escaped += c;
        }
    }
    if (UnsafeValueReason(escaped).empty()) {
        return escaped;
    }
    while (!UnsafeValueReason(text).empty()) {
        text.pop_back();
    }
    return text;
}

// Whether the file's lines are exactly expected.
template <class TFileLines>
bool SameLines(const TFileLines& lines, const std::vector<std::string>& expected) {
    if (lines.size() != expected.size()) {
        return false;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (std::string_view(lines[i]) != expected[i]) {
            return false;
        }
    }
    return true;
}

std::vector<TWordItem*> WordsOf(const TLangFile& file) {
    std::vector<TWordItem*> words;
    for (TVariableItem* variable : file.Variables) {
        for (TWordItem* word : *variable) {
            Check(word->Variable == variable, "a word's Variable is not its holder");
            words.push_back(word);
        }
    }
    return words;
}

// Where a word is expected after the save, worked out from the old lines alone.
struct TExpectedWord {
    std::int32_t LineIndex;
    std::int32_t ValueStart;
    std::string Value;
};

// One round: new values for every word, a real save, and the checks. lines are the
// file's lines as the previous round left them.
void EditSaveAndCheck(TLangFiles& set, TLangFile& file, std::vector<std::string>& lines,
                      const std::vector<std::string>& breaks, TValueSource& values,
                      bool tryUnsafe) {
    const std::vector<TWordItem*> words = WordsOf(file);
    const std::string path = g_folder + "/" + FileName;

    // Every word must stand where it says, in order along its line.
    for (std::size_t i = 0; i < words.size(); ++i) {
        const TWordItem* w = words[i];
        Check(w->LineIndex >= 0 && static_cast<std::size_t>(w->LineIndex) < lines.size(),
              "LineIndex outside the file");
        const std::string& line = lines[static_cast<std::size_t>(w->LineIndex)];
        Check(w->ValueStart >= 2 && w->ValueLength >= 0 &&
                  static_cast<std::size_t>(w->ValueStart - 1 + w->ValueLength) <= line.size(),
              "value outside its line");
        Check(line.compare(static_cast<std::size_t>(w->ValueStart - 1),
                           static_cast<std::size_t>(w->ValueLength),
                           std::string_view(w->Value)) == 0,
              "the line does not hold the word's value at its place");
        Check(line[static_cast<std::size_t>(w->ValueStart - 2)] == '\'',
              "a value does not follow an apostrophe");
        if (i > 0 && words[i - 1]->LineIndex == w->LineIndex) {
            Check(words[i - 1]->ValueStart + words[i - 1]->ValueLength < w->ValueStart,
                  "values of one line overlap or go backwards");
        }
        Check(!w->Modified, "a word is marked before any edit");
    }

    // New values, and the expected lines spliced here without the library's help.
    std::vector<std::string> expected = lines;
    std::vector<TExpectedWord> expectedWords;
    std::string unsafe;
    std::size_t unsafeWord = words.size();
    std::int32_t shiftLine = -1;
    std::int64_t shift = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        TWordItem* w = words[i];
        std::string candidate = values.Next();
        if (w->ReadOnly) {
            // A line whose double-quoted string holds an apostrophe is never written into.
            bool refused = false;
            try {
                w->SetValue(candidate);
            } catch (const ELangDataError&) {
                refused = true;
            }
            Check(refused && !w->Modified, "a read-only word took a value");
            expectedWords.push_back({w->LineIndex, w->ValueStart, w->Value.str()});
            continue;
        }
        if (tryUnsafe && unsafeWord == words.size() && !UnsafeValueReason(candidate).empty()) {
            unsafe = candidate;
            unsafeWord = i;
        }
        const std::string value = MakeSafe(std::move(candidate));
        if (w->LineIndex != shiftLine) {
            shiftLine = w->LineIndex;
            shift = 0;
        }
        const auto start = static_cast<std::int32_t>(w->ValueStart + shift);
        expected[static_cast<std::size_t>(w->LineIndex)].replace(
            static_cast<std::size_t>(start - 1), static_cast<std::size_t>(w->ValueLength), value);
        shift += static_cast<std::int64_t>(value.size()) - w->ValueLength;
        expectedWords.push_back({w->LineIndex, start, value});
        w->SetValue(i == unsafeWord ? unsafe : value);
        Check(w->Modified && w->Variable->Modified && file.Modified && set.Modified,
              "SetValue does not mark the word and its holders");
    }

    if (unsafeWord < words.size()) {
        ::unlink(path.c_str());
        bool refused = false;
        try {
            set.SaveToFolder(g_folder, false);
        } catch (const EUnsafeValueError&) {
            refused = true;
        }
        Check(refused, "an unsafe value was not refused");
        ++g_figures.Refused;
        Check(!Exists(path), "a refused save wrote the file");
        Check(SameLines(file.Lines, lines), "a refused save spliced values");
        for (const TWordItem* w : words) {
            Check(w->Modified || w->ReadOnly, "a refused save cleared a mark");
        }
        Check(file.Modified && set.Modified, "a refused save cleared the file's mark");
        words[unsafeWord]->SetValue(expectedWords[unsafeWord].Value);
    }

    // The refused save's check removed the file behind the set's back, so this save finds
    // it changed on disk and must ask before it writes it again; nothing else is changed.
    const bool removed = unsafeWord < words.size();
    bool asked = false;
    TSaveOptions options;
    options.OnChangedFile = [&](const TLangFile&, const std::string&) {
        asked = true;
        return TChangedFileAnswer::Overwrite;
    };
    set.SaveToFolder(g_folder, true, options);
    Check(asked == removed, "a save asked about a file nobody changed, or did not ask");
    ++g_figures.Saves;
    g_figures.Words += words.size();

    const std::string bytes = ReadAll(path);
    Check(bytes == Joined(expected, breaks), "the saved bytes differ from the old ones spliced");
    Check(SameLines(file.Lines, expected), "the file's lines differ from the old ones spliced");
    Check(!file.Modified && !set.Modified, "the save left a mark");
    for (std::size_t i = 0; i < words.size(); ++i) {
        const TWordItem* w = words[i];
        Check(!w->Modified && !w->Variable->Modified, "the save left a word marked");
        Check(w->ValueStart == expectedWords[i].ValueStart &&
                  w->ValueLength == static_cast<std::int32_t>(expectedWords[i].Value.size()),
              "a word's place was not moved with its line");
    }

    TLangFile again;
    again.LoadFromFile(path);
    Check(SameLines(again.Lines, expected), "the saved file reads back as other lines");
    const std::vector<TWordItem*> read = WordsOf(again);
    Check(read.size() == words.size(), "the saved file reads back with another number of words");
    Check(again.Variables.Count() == file.Variables.Count(), "another number of variables");
    for (int v = 0; v < file.Variables.Count(); ++v) {
        Check(again.Variables[v]->Name == file.Variables[v]->Name, "a variable was renamed");
        Check(again.Variables[v]->Count() == file.Variables[v]->Count(),
              "a variable reads back with another number of words");
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        const TWordItem* r = read[i];
        Check(r->Key == words[i]->Key, "a word reads back with another key");
        Check(r->Value == expectedWords[i].Value, "a word reads back with another value");
        Check(r->LineIndex == expectedWords[i].LineIndex, "a word reads back at another line");
        Check(r->ValueStart == expectedWords[i].ValueStart, "a word reads back at another place");
    }
    lines = std::move(expected);
}

// The bytes split and parsed in parts, cut at places drawn from the bytes themselves, must
// give the file that the load of them whole gave: the same lines and breaks, variables,
// words, places, marks and places not read.
void CheckParseInParts(const TLangFile& whole, std::string_view bytes) {
    std::vector<std::size_t> cuts;
    std::vector<std::int32_t> starts;
    const auto lines = static_cast<std::int32_t>(whole.Lines.size());
    for (std::size_t i = 0; i + 1 < bytes.size() && cuts.size() < 16;
         i += 1 + static_cast<unsigned char>(bytes[i]) % 29) {
        cuts.push_back(i);
        if (lines > 0) {
            starts.push_back(static_cast<std::int32_t>(i % static_cast<std::size_t>(lines + 1)));
        }
    }
    std::sort(starts.begin(), starts.end());
    TLangFile parts;
    parts.Lines.AssignInParts(std::string(bytes), cuts);
    parts.ParseInParts(starts);
    Check(parts.Lines.size() == whole.Lines.size(), "lines split in parts are other lines");
    for (std::size_t i = 0; i < whole.Lines.size(); ++i) {
        Check(parts.Lines[i] == whole.Lines[i] && parts.Lines.Break(i) == whole.Lines.Break(i),
              "a line split in parts differs");
    }
    Check(parts.Variables.Count() == whole.Variables.Count(),
          "parsed in parts, another number of variables");
    for (int v = 0; v < whole.Variables.Count(); ++v) {
        const TVariableItem& a = *parts.Variables[v];
        const TVariableItem& b = *whole.Variables[v];
        Check(a.Name == b.Name && a.Count() == b.Count() && a.LangFile == &parts,
              "parsed in parts, a variable differs");
        for (int w = 0; w < a.Count(); ++w) {
            const TWordItem& x = *a[w];
            const TWordItem& y = *b[w];
            Check(x.Key == y.Key && x.Value == y.Value && x.LineIndex == y.LineIndex &&
                      x.ValueStart == y.ValueStart && x.ValueLength == y.ValueLength &&
                      x.ReadOnly == y.ReadOnly && x.Variable == &a,
                  "parsed in parts, a word differs");
        }
    }
    Check(parts.NotRead.size() == whole.NotRead.size(), "parsed in parts, other places not read");
    for (std::size_t i = 0; i < whole.NotRead.size(); ++i) {
        Check(parts.NotRead[i].LineIndex == whole.NotRead[i].LineIndex &&
                  parts.NotRead[i].What == whole.NotRead[i].What,
              "parsed in parts, a place not read differs");
    }
    Check(parts.ParseState == whole.ParseState, "parsed in parts, another state at the end");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "verbilo-fuzz-XXXXXX").string();
    Check(::mkdtemp(pattern.data()) != nullptr, "cannot create a temporary folder");
    g_folder = pattern;
    std::atexit(Finish);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ++g_figures.Inputs;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> breaks;
    std::vector<std::string> lines = LinesOf(bytes, breaks);

    TLangFiles set;
    TLangFile& file = *set.AddFile(std::make_unique<TLangFile>());
    file.LoadFromBytes(FileName, bytes);
    Check(SameLines(file.Lines, lines), "the file was split into other lines");
    Check(SplitLines(bytes) == lines, "SplitLines split the bytes into other lines");
    CheckParseInParts(file, bytes);

    // Values are drawn from the middle of the input on, so that they are not simply the
    // file's own first bytes.
    TValueSource values(data, size, size / 2);
    // Unedited, a forced save writes the bytes back as they are.
    set.SaveToFolder(g_folder, true);
    Check(ReadAll(g_folder + "/" + FileName) == bytes, "an unedited file was not written back");
    EditSaveAndCheck(set, file, lines, breaks, values, true);
    EditSaveAndCheck(set, file, lines, breaks, values, false);
    return 0;
}
