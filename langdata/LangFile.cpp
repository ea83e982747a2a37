#include "LangFile.h"

#include "Errors.h"
#include "LangFiles.h"
#include "LoadThreads.h"
#include "Parallel.h"
#include "Platform.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>
#include <span>

namespace MyParser {

std::ostream& operator<<(std::ostream& out, const TText& text) {
    return out << text.view();
}

void TWordItem::SetValue(std::string text) {
    if (ReadOnly && Variable && Variable->LangFile && Variable->LangFile->IsWholeText()) {
        throw ELangDataError("The text of " + Variable->LangFile->FileName +
                             " is read-only: " + Variable->LangFile->ReadOnlyReason);
    }
    if (ReadOnly) {
        throw ELangDataError("The word " + (Variable ? Variable->Name : std::string()) + "=>" +
                             Key.str() + " of line " + std::to_string(LineIndex + 1) +
                             " is read-only: a double-quoted string on its line holds an "
                             "apostrophe");
    }
    Value = std::move(text);
    SetModified();
}

void TWordItem::SetModified() {
    Modified = true;
    if (Variable) {
        Variable->SetModified();
    }
}

TWordItem* TVariableItem::FindWord(std::string_view key) const {
    const int place = IndexOfKey(key);
    return place < 0 ? nullptr : (*this)[place];
}

TWordItem* TVariableItem::FindWord(std::string_view key, std::size_t& guess) const {
    const int place = keyIndex_.PlaceOf(Items(), key, guess);
    return place < 0 ? nullptr : (*this)[place];
}

TWordItem* TVariableItem::FindWordWithoutIndex(std::string_view key) const {
    if (keyIndex_.Covers(Items().size())) {
        return FindWord(key);
    }
    const auto words = Items();
    const auto found = std::find_if(words.begin(), words.end(),
                                    [key](const TWordItem* word) { return word->Key == key; });
    return found == words.end() ? nullptr : *found;
}

int TVariableItem::IndexOfKey(std::string_view key) const {
    keyIndex_.Extend(Items());
    return keyIndex_.PlaceOf(Items(), key);
}

int TVariableItem::IndexOfKey(std::string_view key, std::size_t& guess) const {
    keyIndex_.Extend(Items());
    return keyIndex_.PlaceOf(Items(), key, guess);
}

std::string TVariableItem::GetValue(std::string_view key) const {
    const TWordItem* word = FindWord(key);
    return word ? word->Value.str() : std::string();
}

void TVariableItem::SetValue(std::string_view key, std::string text) {
    if (TWordItem* word = FindWord(key)) {
        word->SetValue(std::move(text));
    }
}

void TVariableItem::SetModified() {
    Modified = true;
    if (LangFile) {
        LangFile->SetModified();
    }
}

TWordItem* FindWord(const TVariableItem* variable, std::string_view key) {
    return variable ? variable->FindWord(key) : nullptr;
}

std::string GetValue(const TVariableItem* variable, std::string_view key) {
    return variable ? variable->GetValue(key) : std::string();
}

void SetValue(TVariableItem* variable, std::string_view key, std::string text) {
    if (variable) {
        variable->SetValue(key, std::move(text));
    }
}

TVariableItem* TVariableList::Find(std::string_view name) const {
    nameIndex_.Extend(Items());
    return nameIndex_.Find(Items(), name);
}

namespace {

// A hash that tells two contents apart for the stamps of one run, the same whatever
// pieces the bytes come in: a save hashes what it writes as it writes it, rather than the
// whole file made in memory first (figure 6).
class TByteHash {
public:
    void Add(std::string_view bytes) {
        size_ += bytes.size();
        if (!partial_.empty()) {
            const std::size_t take = std::min(Block - partial_.size(), bytes.size());
            partial_.append(bytes.substr(0, take));
            bytes.remove_prefix(take);
            if (partial_.size() < Block) {
                return;
            }
            Mix(partial_);
            partial_.clear();
        }
        for (; bytes.size() >= Block; bytes.remove_prefix(Block)) {
            Mix(bytes.substr(0, Block));
        }
        partial_.assign(bytes);
    }
    // Add(bytes) into a hash that holds nothing yet, the blocks of a large text hashed on
    // the load's threads and mixed in their order (figure 6).
    void AddWhole(std::string_view bytes) {
        const std::size_t blocks = bytes.size() / Block;
        const std::size_t parts = PartsFor(bytes.size());
        if (parts < 2 || size_ > 0) {
            Add(bytes);
            return;
        }
        std::vector<std::size_t> hashes(blocks);
        ForEachPart(parts, PartThreads(parts), [&](std::size_t part) {
            for (std::size_t b = blocks * part / parts; b < blocks * (part + 1) / parts; ++b) {
                hashes[b] = std::hash<std::string_view>{}(bytes.substr(b * Block, Block));
            }
        });
        for (const std::size_t block : hashes) {
            hash_ = Combine(hash_, block);
        }
        size_ = bytes.size();
        partial_.assign(bytes.substr(blocks * Block));
    }
    std::uint64_t Value() const {
        return Combine(Combine(hash_, std::hash<std::string_view>{}(partial_)), size_);
    }

private:
    static constexpr std::size_t Block = 1 << 16;
    static std::uint64_t Combine(std::uint64_t a, std::uint64_t b) {
        return a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
    }
    void Mix(std::string_view block) {
        hash_ = Combine(hash_, std::hash<std::string_view>{}(block));
    }

    std::uint64_t hash_ = 0;
    std::uint64_t size_ = 0;
    std::string partial_; // the bytes after the last whole block
};

std::uint64_t HashBytes(std::string_view bytes) {
    TByteHash hash;
    hash.AddWhole(bytes);
    return hash.Value();
}

} // namespace

TFileStamp StampOf(const std::string& path, bool hash) {
    const Platform::TFileState state = Platform::FileStateOf(path);
    TFileStamp stamp{path, state.Exists, state.Size, state.ModifiedNs, 0};
    if (hash && state.Exists) {
        try {
            stamp.Hash = HashBytes(Platform::ReadFileBytes(path));
        } catch (const EFileError&) {
            stamp.Size = UINT64_MAX;
        }
    }
    return stamp;
}

bool ChangedSince(const TFileStamp& stamp) {
    const TFileStamp now = StampOf(stamp.Path, false);
    if (now.Exists != stamp.Exists) {
        return true;
    }
    if (!now.Exists) {
        return false;
    }
    if (now.Size != stamp.Size || now.ModifiedNs != stamp.ModifiedNs) {
        return true;
    }
    // The same size and time may still be new bytes: a time of coarse grain, or one
    // that a program set back.
    return StampOf(stamp.Path, true).Hash != stamp.Hash;
}

void TLangFile::LoadFromFile(const std::string& path) {
    FileName = Platform::ExtractFileName(path);
    Lines.clear();
    Stamp = {};
    Platform::TFileState state;
    std::string bytes = Platform::ReadFileBytes(path, &state, TLines::MaxText);
    const std::uint64_t hash = HashBytes(bytes);
    try {
        Lines.Assign(std::move(bytes));
    } catch (const ELangDataError& e) {
        throw EFileError("Cannot load file", path, e.what());
    }
    Stamp = {path, true, state.Size, state.ModifiedNs, hash};
    Parse();
}

void TLangFile::LoadFromBytes(std::string fileName, std::string_view bytes) {
    FileName = std::move(fileName);
    Lines.Assign(std::string(bytes));
    Parse();
}

void TLangFile::LoadWholeTextFromFile(const std::string& path, std::string fileName,
                                      std::string variable) {
    FileName = fileName;
    Lines.clear();
    Stamp = {};
    Platform::TFileState state;
    std::string bytes = Platform::ReadFileBytes(path, &state, TLines::MaxText);
    const std::uint64_t hash = HashBytes(bytes);
    LoadWholeText(std::move(fileName), std::move(variable), std::move(bytes));
    Stamp = {path, true, state.Size, state.ModifiedNs, hash};
}

void TLangFile::LoadWholeText(std::string fileName, std::string variableName, std::string bytes) {
    Kind = TFileKind::WholeText;
    FileName = std::move(fileName);
    Lines.Assign(std::move(bytes));
    auto variable = std::make_unique<TVariableItem>();
    variable->LangFile = this;
    variable->Name = std::move(variableName);
    TVariableItem* holder = Variables.Add(std::move(variable));
    TWordItem* word = holder->Add(std::make_unique<TWordItem>());
    word->Variable = holder;
    word->ValueStart = 1;
    word->ValueLength = static_cast<std::int32_t>(Lines.Text().size());
    word->Key = TText(std::string_view(FileName).substr(FileName.rfind('/') + 1));
    word->Value = TText::Borrow(Lines.Text());
    if (Lines.Text().find('\0') != std::string_view::npos) {
        word->ReadOnly = true;
        ReadOnlyReason = "it holds NUL bytes, which no text file has";
    }
}

TLineBreak TLangFile::TypedBreak() const {
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        if (Lines.Break(i) != TLineBreak::None) {
            return Lines.Break(i);
        }
    }
    return TLineBreak::LF;
}

bool IsWholeTextWord(const TWordItem& word) {
    return word.Variable && word.Variable->LangFile && word.Variable->LangFile->IsWholeText();
}

std::string UnsafeValueReason(const TWordItem& word, std::string_view text) {
    return IsWholeTextWord(word) ? std::string() : UnsafeValueReason(text);
}

namespace {

// text with each of its line breaks, of whatever kind, as brk.
std::string WithBreaks(std::string_view text, std::string_view brk) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            out += brk;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::string StoredText(const TWordItem& word, std::string_view text) {
    if (!IsWholeTextWord(word)) {
        return std::string(text);
    }
    // The text as it stands decides, as that is what the file is saved as: after an
    // upgrade the old translation's text stands in the English file.
    const std::string_view value = word.Value;
    const std::size_t brk = value.find_first_of("\r\n");
    if (brk != std::string_view::npos) {
        const bool crlf = value[brk] == '\r' && value.substr(brk + 1, 1) == "\n";
        return WithBreaks(text, crlf ? "\r\n" : value.substr(brk, 1));
    }
    return WithBreaks(text, BreakBytes(word.Variable->LangFile->TypedBreak()));
}

std::string EditedText(const TWordItem& word) {
    return IsWholeTextWord(word) ? WithBreaks(word.Value, "\n") : word.Value.str();
}

std::string_view LinesValue(const TWordItem& word) {
    const TLangFile& file = *word.Variable->LangFile;
    if (file.IsWholeText()) {
        return file.Lines.Text();
    }
    return file.Lines[static_cast<std::size_t>(word.LineIndex)].substr(
        static_cast<std::size_t>(word.ValueStart - 1), static_cast<std::size_t>(word.ValueLength));
}

namespace {

// The first byte in [p, end) that is one of the Bytes, or end.
template <char... Bytes> const char* FindAny(const char* p, const char* end) {
    return std::find_if(p, end, [](char c) { return ((c == Bytes) || ...); });
}

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

constexpr std::string_view ArrayOpening = "array(";

// What of a line outside the arrays read the forum reads and the parse passes over:
// an array whose line goes on after "array(", or an entry; empty for anything else.
std::string NotReadOutsideArrays(std::string_view trimmed) {
    if (trimmed.starts_with('$')) {
        const std::size_t opening = trimmed.find(ArrayOpening);
        if (opening == std::string_view::npos) {
            return {};
        }
        const std::string_view name =
            trimmed.substr(1, std::min(trimmed.find_first_of(" \t=["), opening) - 1);
        const std::string_view rest = Trim(trimmed.substr(opening + ArrayOpening.size()));
        const bool comment =
            rest.starts_with("//") || rest.starts_with('#') || rest.starts_with("/*");
        return "the array " + std::string(name) +
               (comment ? ": a comment after array( on its line" : ": entries on its line") +
               ", so none of its entries is read";
    }
    if (trimmed.starts_with('\'') && trimmed.find("=>") != std::string_view::npos) {
        return "an entry outside any array";
    }
    return {};
}

// Where the parse of lines puts what it finds: the file's own lists, or those of a part of
// the file parsed on a thread of its own.
struct TParseTarget {
    TLangFile& File;
    TVariableList& Variables; // the variables that begin in the lines
    // The variable open before the first line, whose words come first; none in a parse
    // from the file's first line.
    TVariableItem* Open;
    std::vector<TNotRead>& NotRead;

    TVariableItem* Current() const { return Variables.Count() > 0 ? Variables.Last() : Open; }
};

// Parses raw, the line at 0-based place line, in state (0 outside an array, 1 inside one, 2
// inside an array that is not read), which it leaves as the next line is to be read in.
void ParseLineInto(std::string_view raw, std::int32_t line, std::uint8_t& state,
                   TParseTarget& target) {

    if (state != 1) {
        const std::string_view trimmed = Trim(raw);
        if (trimmed.empty() || trimmed.front() != '$' || !trimmed.ends_with(ArrayOpening)) {
            // Said once for an array that is not read, not again for each of its entries.
            if (state == 2) {
                state = trimmed.find(");") == std::string_view::npos ? 2 : 0;
            } else if (std::string what = NotReadOutsideArrays(trimmed); !what.empty()) {
                target.NotRead.push_back({line, std::move(what)});
                const bool unreadArray = trimmed.front() == '$';
                state = unreadArray && trimmed.find(");") == std::string_view::npos ? 2 : 0;
            }
            return;
        }
        auto variable = std::make_unique<TVariableItem>();
        variable->LangFile = &target.File;
        const std::size_t space = trimmed.find(' ');
        if (space != std::string_view::npos) {
            variable->Name = std::string(trimmed.substr(1, space - 1));
        }
        target.Variables.Add(std::move(variable));
        state = 1;
        return;
    }

    const char* const begin = raw.data();
    const char* const end = begin + raw.size();
    const char* p = begin;
    const char* stringStart = nullptr; // the opening apostrophe of the open string
    int stringCount = 0;
    std::string_view key;
    TVariableItem* variable = target.Current();
    const int firstWord = variable->Count();
    bool readOnly = false;
    bool doubleQuoted = false;     // a double-quoted string outside the apostrophes
    const char* quotedEnd = begin; // after the closing quote of the last double-quoted string
    for (;;) {
        if (!stringStart) {
            p = FindAny<'\'', ')', '/', '"'>(p, end);
            if (p == end) {
                break;
            }
            if (*p == '"') {
                // An opening quote: look ahead to its closing one, which the scan then
                // passes over as the end of this string rather than the start of one.
                if (p >= quotedEnd) {
                    const char* q = p + 1;
                    for (; q < end && *q != '"'; ++q) {
                        if (*q == '\'') {
                            readOnly = true;
                        } else if (*q == '\\' && q + 1 < end) {
                            ++q;
                        }
                    }
                    quotedEnd = q + (q < end ? 1 : 0);
                }
                doubleQuoted = true;
                ++p;
                continue;
            }
            const bool hasNext = p + 1 < end;
            if (*p == ')' && hasNext && p[1] == ';') {
                state = 0;
                break;
            }
            if (*p == '/' && hasNext && p[1] == '/') {
                break;
            }
            if (*p == '\'') {
                stringStart = p;
                ++stringCount;
            }
            ++p;
            continue;
        }
        // In a string only a backslash, which takes the byte after it in, and the
        // closing apostrophe count; a string still open at the end of the line is dropped.
        p = FindAny<'\'', '\\'>(p, end);
        if (p == end) {
            break;
        }
        if (*p == '\\') {
            if (end - p <= 2) {
                break;
            }
            p += 2;
            continue;
        }
        const std::string_view string(stringStart + 1,
                                      static_cast<std::size_t>(p - stringStart - 1));
        if (stringCount == 1) {
            key = string;
        } else {
            TWordItem* word = variable->Add(std::make_unique<TWordItem>());
            word->LineIndex = line;
            word->ValueStart = static_cast<std::int32_t>(stringStart - begin + 2);
            word->ValueLength = static_cast<std::int32_t>(string.size());
            // Keys and values refer to the file's lines, which stay as they are for the
            // life of the file.
            word->Key = TText::Borrow(key);
            word->Value = TText::Borrow(string);
            word->Variable = variable;
        }
        stringStart = nullptr;
        ++p;
    }
    if (stringCount == 1 && doubleQuoted) {
        target.NotRead.push_back({line, "an entry whose key or text is in double quotes"});
    } else if (stringStart && stringCount >= 2) {
        target.NotRead.push_back(
            {line, "the text of '" + std::string(key) + "', which goes on past its line"});
    }
    // The words of a line whose double-quoted string holds an apostrophe are scanned
    // from the wrong places: they are all kept from being written into.
    for (int i = firstWord; readOnly && i < variable->Count(); ++i) {
        (*variable)[i]->ReadOnly = true;
    }
}

// A part of a file's lines, parsed on its own on the guess that it begins inside an array,
// which nearly every line of a large file is; a guess found wrong is parsed again.
struct TLinesPart {
    std::int32_t First = 0; // the lines [First, End)
    std::int32_t End = 0;
    std::uint8_t StartState = 1;
    std::uint8_t EndState = 1;
    TVariableItem Open;      // the words of the variable open at the start
    TVariableList Variables; // those that begin in the part
    std::vector<TNotRead> NotRead;
};

void ParsePart(TLangFile& file, TLinesPart& part) {
    TParseTarget target{file, part.Variables, &part.Open, part.NotRead};
    std::uint8_t state = part.StartState;
    for (std::int32_t line = part.First; line < part.End; ++line) {
        ParseLineInto(file.Lines[static_cast<std::size_t>(line)], line, state, target);
    }
    part.EndState = state;
}

// The first line from first on, before end, whose first byte that is not blank is an
// apostrophe: an entry, inside an array as a rule; end when there is none.
std::int32_t NextEntryLine(const TLines& lines, std::int32_t first, std::int32_t end) {
    for (std::int32_t line = first; line < end; ++line) {
        if (Trim(lines[static_cast<std::size_t>(line)]).starts_with('\'')) {
            return line;
        }
    }
    return end;
}

} // namespace

void TLangFile::Parse() {
    const auto count = static_cast<std::int32_t>(Lines.size());
    const std::size_t parts = PartsFor(Lines.Text().size());
    std::vector<std::int32_t> starts;
    for (std::size_t part = 1; part < parts; ++part) {
        const auto nominal = static_cast<std::int32_t>(std::size_t(count) * part / parts);
        const auto next = static_cast<std::int32_t>(std::size_t(count) * (part + 1) / parts);
        starts.push_back(NextEntryLine(Lines, nominal, next));
    }
    ParseInParts(starts);
}

void TLangFile::ParseInParts(std::span<const std::int32_t> partStarts) {
    const auto count = static_cast<std::int32_t>(Lines.size());
    ParseState = 0;
    std::vector<std::unique_ptr<TLinesPart>> parts;
    std::int32_t first = 0;
    for (std::size_t i = 0; i <= partStarts.size(); ++i) {
        const std::int32_t end =
            i < partStarts.size() ? std::clamp(partStarts[i], first, count) : count;
        if (end > first || i == partStarts.size()) {
            parts.push_back(std::make_unique<TLinesPart>());
            parts.back()->First = first;
            parts.back()->End = end;
            first = end;
        }
    }
    if (parts.size() == 1) {
        for (CurrentLine = 0; CurrentLine < count; ++CurrentLine) {
            ParseLine();
        }
        return;
    }
    parts.front()->StartState = 0;
    const std::size_t threads = PartThreads(parts.size());
    ForEachPart(parts.size(), threads, [&](std::size_t i) { ParsePart(*this, *parts[i]); });
    // The parts join in order; one whose guess was wrong is parsed again from the state
    // the part before it ends in, which the serial parse reads it in.
    struct TMoved {
        TVariableItem* To;
        std::size_t From; // the words [From, End) of To came from a part
        std::size_t End;
    };
    std::vector<TMoved> moved;
    for (std::unique_ptr<TLinesPart>& part : parts) {
        if (part->StartState != ParseState) {
            auto again = std::make_unique<TLinesPart>();
            again->First = part->First;
            again->End = part->End;
            again->StartState = ParseState;
            part = std::move(again);
            ParsePart(*this, *part);
        }
        if (part->Open.Count() > 0) {
            // Words read as inside an array, which the state says there is.
            TVariableItem* open = Variables.Last();
            const auto from = static_cast<std::size_t>(open->Count());
            open->TakeAll(part->Open);
            moved.push_back({open, from, static_cast<std::size_t>(open->Count())});
        }
        Variables.TakeAll(part->Variables);
        NotRead.insert(NotRead.end(), std::make_move_iterator(part->NotRead.begin()),
                       std::make_move_iterator(part->NotRead.end()));
        ParseState = part->EndState;
    }
    CurrentLine = count;
    ForEachPart(moved.size(), threads, [&](std::size_t i) {
        const TMoved& m = moved[i];
        for (TWordItem* word : m.To->Items().subspan(m.From, m.End - m.From)) {
            word->Variable = m.To;
        }
    });
}

void TLangFile::ParseLine() {
    TParseTarget target{*this, Variables, nullptr, NotRead};
    ParseLineInto(Lines[static_cast<std::size_t>(CurrentLine)], CurrentLine, ParseState, target);
}

void TLangFile::SetModified() {
    Modified = true;
    // A file parsed on its own belongs to no set.
    if (LangFiles) {
        LangFiles->SetModified();
    }
}

namespace {

// The words of one line that holds a marked word, in the order of their places in it.
struct TLineWords {
    std::size_t Line;
    std::span<TWordItem* const> Words;
};

// Every line with a marked word, in the order of the lines: the words of one line stand
// next to each other in their variable, and the variables in the order of their lines.
std::vector<TLineWords> MarkedLines(const TVariableList& variables) {
    std::vector<TLineWords> lines;
    for (const TVariableItem* variable : variables) {
        const std::span<TWordItem* const> words = variable->Items();
        for (std::size_t i = 0; i < words.size();) {
            std::size_t next = i + 1;
            bool marked = words[i]->Modified;
            while (next < words.size() && words[next]->LineIndex == words[i]->LineIndex) {
                marked = marked || words[next]->Modified;
                ++next;
            }
            if (marked) {
                lines.push_back(
                    {static_cast<std::size_t>(words[i]->LineIndex), words.subspan(i, next - i)});
            }
            i = next;
        }
    }
    return lines;
}

// Appends line with the Value of each marked word of it spliced in between its
// apostrophes, in one pass however many of its words changed.
void AppendSpliced(std::string& out, std::string_view line, const TLineWords& words) {
    std::size_t copied = 0;
    for (const TWordItem* word : words.Words) {
        if (!word->Modified) {
            continue;
        }
        const auto start = static_cast<std::size_t>(word->ValueStart - 1);
        out.append(line.substr(copied, start - copied));
        out.append(word->Value.view());
        copied = start + static_cast<std::size_t>(word->ValueLength);
    }
    out.append(line.substr(copied));
}

// text, when it refers to the line from, at its place in the line to.
TText Moved(TText text, std::string_view from, std::string_view to) {
    if (text.data() >= from.data() && text.data() + text.size() <= from.data() + from.size()) {
        return TText::Borrow(
            to.substr(static_cast<std::size_t>(text.data() - from.data()), text.size()));
    }
    return text;
}

} // namespace

void TLangFile::ApplyChanges() {
    if (IsWholeText()) {
        for (TVariableItem* variable : Variables) {
            for (TWordItem* word : *variable) {
                if (word->Modified) {
                    Lines.Assign(word->Value.str());
                    word->Value = TText::Borrow(Lines.Text());
                    word->ValueLength = static_cast<std::int32_t>(Lines.Text().size());
                    word->Modified = false;
                }
            }
            variable->Modified = false;
        }
        return;
    }
    if (!MarkedLines(Variables).empty()) {
        // The lines become the bytes a save writes, in one block as read ones are, rather
        // than a copy of each changed line beside the old ones: after the save of an
        // upgrade nearly every line has changed (figure 6). Every value then refers to
        // the new lines, and so does every key that referred to the old ones, which the
        // splices leave in place: a key comes before the values of its line.
        TLines lines;
        lines.Assign(SavedBytes());
        for (TVariableItem* variable : Variables) {
            const std::span<TWordItem* const> words = variable->Items();
            std::int32_t shift = 0; // of the later values of a line, by the splices before
            for (std::size_t i = 0; i < words.size(); ++i) {
                TWordItem* word = words[i];
                if (i > 0 && words[i - 1]->LineIndex != word->LineIndex) {
                    shift = 0;
                }
                word->ValueStart += shift;
                if (word->Modified) {
                    const auto newLength = static_cast<std::int32_t>(word->Value.size());
                    shift += newLength - word->ValueLength;
                    word->ValueLength = newLength;
                    word->Modified = false;
                }
                const auto line = static_cast<std::size_t>(word->LineIndex);
                word->Key = Moved(std::move(word->Key), Lines[line], lines[line]);
                word->Value = TText::Borrow(
                    lines[line].substr(static_cast<std::size_t>(word->ValueStart - 1),
                                       static_cast<std::size_t>(word->ValueLength)));
            }
        }
        Lines = std::move(lines);
    }
    for (TVariableItem* variable : Variables) {
        variable->Modified = false;
    }
}

std::string UnsafeValueReason(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            return "the value holds a line break";
        }
        if (c == '\\') {
            if (i + 1 == text.size()) {
                return "the value ends in a backslash that escapes nothing";
            }
            if (text[i + 1] == '\r' || text[i + 1] == '\n') {
                return "the value holds a line break";
            }
            ++i;
        } else if (c == '\'') {
            return "the value holds an apostrophe without a backslash before it";
        }
    }
    return {};
}

std::vector<TRefusedWord> TLangFile::RefusedWords(const std::string& path) const {
    std::vector<TRefusedWord> refused;
    auto refuse = [&](const TVariableItem& variable, const TWordItem& word, std::string reason) {
        refused.push_back({path, std::int64_t(word.LineIndex) + 1, variable.Name, word.Key.str(),
                           std::move(reason), &word});
    };
    // The saved file must load again, so it stays within what the lines hold; the lines
    // as they stand are within it.
    std::size_t size = Lines.Text().size();
    for (const TVariableItem* variable : Variables) {
        for (const TWordItem* word : *variable) {
            if (!word->Modified) {
                continue;
            }
            if (word->ReadOnly && IsWholeText()) {
                refuse(*variable, *word, ReadOnlyReason);
                continue;
            }
            if (IsWholeText()) {
                if (word->Value.size() > TLines::MaxText) {
                    refuse(*variable, *word, "the file would reach 2 GiB");
                }
                continue;
            }
            if (word->ReadOnly) {
                refuse(*variable, *word,
                       "the line holds a double-quoted string with an apostrophe, which "
                       "Verbilo cannot write into");
                continue;
            }
            std::string reason = UnsafeValueReason(word->Value);
            if (!reason.empty()) {
                refuse(*variable, *word, std::move(reason));
                continue;
            }
            size += word->Value.size();
            if (size > TLines::MaxText) {
                refuse(*variable, *word,
                       "the file would reach 2 GiB, more than a language file may hold");
            }
        }
    }
    return refused;
}

void TLangFile::SaveToFolder(const std::string& folder, bool force, const TSaveOptions& options) {
    if (!force && !Modified) {
        return;
    }
    Platform::TFileReplacer replacer;
    if (!StageSave(folder, replacer, options)) {
        return;
    }
    try {
        replacer.Commit();
    } catch (...) {
        ApplyChanges();
        throw;
    }
    Saved();
}

bool TLangFile::StageSave(const std::string& folder, Platform::TFileReplacer& replacer,
                          const TSaveOptions& options) {
    const std::string path = Platform::IncludeTrailingDelimiter(folder) + FileName;
    std::vector<TRefusedWord> refused = RefusedWords(path);
    if (!refused.empty()) {
        throw EUnsafeValueError(std::move(refused));
    }
    // A save into the folder the file came from, however either path is spelled ("./P",
    // "P//", an absolute one), replaces what was read there; elsewhere there is nothing
    // the file knows to compare with.
    if (!Stamp.Path.empty() && Platform::SamePlace(Stamp.Path, path) && ChangedSince(Stamp)) {
        if (!options.OnChangedFile) {
            throw EFileRefusedError("Cannot save file", path,
                                    "another program changed it since Verbilo read it");
        }
        if (options.OnChangedFile(*this, path) == TChangedFileAnswer::Skip) {
            return false;
        }
    }
    try {
        TByteHash written;
        replacer.Stage(path, [&](const Platform::TFileReplacer::TPut& put) {
            WriteSavedBytes([&](std::string_view piece) {
                written.Add(piece);
                put(piece);
            });
        });
        stagedPath_ = path;
        stagedHash_ = written.Value();
    } catch (const EFileRefusedError&) {
        throw; // nothing was written: the file stays as it was
    } catch (...) {
        // As a failed write of the file alone leaves it: spliced, and still marked.
        ApplyChanges();
        throw;
    }
    return true;
}

void TLangFile::Saved() {
    ApplyChanges();
    Modified = false;
    const Platform::TFileState state = Platform::FileStateOf(stagedPath_);
    Stamp = {stagedPath_, state.Exists, state.Size, state.ModifiedNs, stagedHash_};
}

std::string TLangFile::SavedBytes() const {
    if (IsWholeText()) {
        std::string bytes;
        WriteSavedBytes([&bytes](std::string_view piece) { bytes += piece; });
        return bytes;
    }
    // Exactly the room the bytes take: a string that grows doubles its room (figure 6).
    std::size_t size = Lines.Text().size();
    for (const TVariableItem* variable : Variables) {
        for (const TWordItem* word : *variable) {
            if (word->Modified) {
                size = size + word->Value.size() - static_cast<std::size_t>(word->ValueLength);
            }
        }
    }
    std::string bytes;
    bytes.reserve(size);
    WriteSavedBytes([&bytes](std::string_view piece) { bytes += piece; });
    return bytes;
}

void TLangFile::WriteSavedBytes(const std::function<void(std::string_view)>& put) const {
    if (IsWholeText()) {
        // The text is the file: a marked one goes out as it stands, line breaks and all.
        const TWordItem* word = Variables.Count() > 0 ? Variables[0]->Last() : nullptr;
        put(word && word->Modified ? word->Value.view() : Lines.Text());
        return;
    }
    const std::vector<TLineWords> marked = MarkedLines(Variables);
    if (marked.empty()) {
        put(Lines.Text());
        return;
    }
    // The lines go out a block at a time, not as a copy of the whole file (figure 6).
    constexpr std::size_t Block = 1 << 20;
    std::string block;
    block.reserve(Block);
    auto next = marked.begin();
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        if (next != marked.end() && next->Line == i) {
            AppendSpliced(block, Lines[i], *next++);
        } else {
            block.append(Lines[i]);
        }
        block += BreakBytes(Lines.Break(i));
        if (block.size() >= Block) {
            put(block);
            block.clear();
        }
    }
    put(block);
}

} // namespace MyParser
