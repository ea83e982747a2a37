#include "LangFile.h"

#include "Errors.h"
#include "LangFiles.h"
#include "Platform.h"

namespace MyParser {

void TWordItem::SetValue(std::string text) {
    Value = std::move(text);
    SetModified();
}

void TWordItem::SetModified() {
    Modified = true;
    Variable->SetModified();
}

TWordItem* TVariableItem::FindWord(std::string_view key) const {
    if (Count() < IndexThreshold) {
        for (TWordItem* word : *this) {
            if (word->Key == key) {
                return word;
            }
        }
        return nullptr;
    }
    keyIndex_.Extend(
        Count(), [this](int i) { return (*this)[i]; },
        [](const TWordItem* w) { return std::string_view(w->Key); });
    return keyIndex_.Find(key);
}

std::string TVariableItem::GetValue(std::string_view key) const {
    const TWordItem* word = FindWord(key);
    return word ? word->Value : std::string();
}

void TVariableItem::SetValue(std::string_view key, std::string text) {
    if (TWordItem* word = FindWord(key)) {
        word->SetValue(std::move(text));
    }
}

void TVariableItem::SetModified() {
    Modified = true;
    LangFile->SetModified();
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
    if (Count() < IndexThreshold) {
        for (TVariableItem* variable : *this) {
            if (variable->Name == name) {
                return variable;
            }
        }
        return nullptr;
    }
    nameIndex_.Extend(
        Count(), [this](int i) { return (*this)[i]; },
        [](const TVariableItem* v) { return std::string_view(v->Name); });
    return nameIndex_.Find(name);
}

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(bytes.substr(start, i - start));
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < n) {
        lines.emplace_back(bytes.substr(start));
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines) {
        size += line.size() + 2;
    }
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

void TLangFile::LoadFromFile(const std::string& path) {
    FileName = Platform::ExtractFileName(path);
    Lines.clear();
    LoadFromBytes(FileName, Platform::ReadFileBytes(path));
}

void TLangFile::LoadFromBytes(std::string fileName, std::string_view bytes) {
    FileName = std::move(fileName);
    Lines = SplitLines(bytes);
    Parse();
}

void TLangFile::Parse() {
    CurrentLine = 0;
    while (CurrentLine < static_cast<std::int32_t>(Lines.size())) {
        ParseLine();
        ++CurrentLine;
    }
}

namespace {

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view Trim(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsBlank(s[b])) {
        ++b;
    }
    while (e > b && IsBlank(s[e - 1])) {
        --e;
    }
    return s.substr(b, e - b);
}

constexpr std::string_view ArrayOpening = "array(";

} // namespace

void TLangFile::ParseLine() {
    const std::string& raw = Lines[static_cast<std::size_t>(CurrentLine)];

    if (ParseState == 0) {
        const std::string_view trimmed = Trim(raw);
        if (trimmed.empty() || trimmed.front() != '$' || !trimmed.ends_with(ArrayOpening)) {
            return;
        }
        auto variable = std::make_unique<TVariableItem>();
        variable->LangFile = this;
        const std::size_t space = trimmed.find(' ');
        if (space != std::string_view::npos) {
            variable->Name = std::string(trimmed.substr(1, space - 1));
        }
        Variables.Add(std::move(variable));
        ParseState = 1;
        return;
    }

    // Positions below are 0-based; the word's ValueStart is 1-based.
    const std::size_t n = raw.size();
    bool inString = false;
    int stringCount = 0;
    std::size_t stringStart = 0;
    std::string_view key;
    for (std::size_t j = 0; j < n; ++j) {
        const char c = raw[j];
        const char next = j + 1 < n ? raw[j + 1] : '\0';
        const bool hasNext = j + 1 < n;
        if (!inString && c == ')' && hasNext && next == ';') {
            ParseState = 0;
            return;
        }
        if (!inString && c == '/' && hasNext && next == '/') {
            return;
        }
        if (inString && c == '\\') {
            ++j;
            continue;
        }
        if (c != '\'') {
            continue;
        }
        if (!inString) {
            stringStart = j;
            ++stringCount;
            inString = true;
            continue;
        }
        const std::size_t length = j - stringStart - 1;
        const std::string_view text = std::string_view(raw).substr(stringStart + 1, length);
        if (stringCount == 1) {
            key = text;
        } else {
            TVariableItem* variable = Variables.Last();
            auto word = std::make_unique<TWordItem>();
            word->LineIndex = CurrentLine;
            word->ValueStart = static_cast<std::int32_t>(stringStart + 2);
            word->ValueLength = static_cast<std::int32_t>(length);
            word->Key = std::string(key);
            word->Value = std::string(text);
            word->Variable = variable;
            variable->Add(std::move(word));
        }
        inString = false;
    }
}

void TLangFile::SetModified() {
    Modified = true;
    LangFiles->SetModified();
}

void TLangFile::ApplyChanges() {
    for (TVariableItem* variable : Variables) {
        const int count = variable->Count();
        for (int i = 0; i < count; ++i) {
            TWordItem* word = (*variable)[i];
            if (!word->Modified) {
                continue;
            }
            std::string& line = Lines[static_cast<std::size_t>(word->LineIndex)];
            line.replace(static_cast<std::size_t>(word->ValueStart - 1),
                         static_cast<std::size_t>(word->ValueLength), word->Value);
            const auto newLength = static_cast<std::int32_t>(word->Value.size());
            const std::int32_t shift = newLength - word->ValueLength;
            word->ValueLength = newLength;
            word->Modified = false;
            // The later values of the same line have moved with the splice; the words
            // of one line stand next to each other in their variable.
            for (int k = i + 1; shift != 0 && k < count; ++k) {
                TWordItem* later = (*variable)[k];
                if (later->LineIndex != word->LineIndex) {
                    break;
                }
                later->ValueStart += shift;
            }
        }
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

void TLangFile::CheckChanges(const std::string& path) const {
    for (const TVariableItem* variable : Variables) {
        for (const TWordItem* word : *variable) {
            if (!word->Modified) {
                continue;
            }
            const std::string reason = UnsafeValueReason(word->Value);
            if (!reason.empty()) {
                throw EUnsafeValueError("Cannot save \"" + path + "\": line " +
                                        std::to_string(word->LineIndex + 1) + ", " +
                                        variable->Name + "=>" + word->Key + ": " + reason);
            }
        }
    }
}

void TLangFile::SaveToFolder(const std::string& folder, bool force) {
    if (!force && !Modified) {
        return;
    }
    const std::string path = Platform::IncludeTrailingDelimiter(folder) + FileName;
    CheckChanges(path);
    ApplyChanges();
    Platform::ReplaceFile(path, JoinLines(Lines));
    Modified = false;
}

} // namespace MyParser
