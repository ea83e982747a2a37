#include "LangFiles.h"

#include <algorithm>

namespace MyParser {

namespace {

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualAsciiNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiUpper(x) == AsciiUpper(y);
           });
}

} // namespace

void TLangFiles::BuildWordIndex() {
    if (WordIndex) {
        return;
    }
    WordIndex = std::make_unique<TWordList>(false);
    for (const TLangFile* file : *this) {
        for (const TVariableItem* variable : file->Variables) {
            for (TWordItem* word : *variable) {
                WordIndex->Add(word);
            }
        }
    }
}

TWordItem* TLangFiles::FindKey(std::string_view key) {
    BuildWordIndex();
    for (TWordItem* word : *WordIndex) {
        if (EqualAsciiNoCase(word->Key, key)) {
            return word;
        }
    }
    return nullptr;
}

TWordItem* TLangFiles::FindValue(std::int32_t start, std::string_view text) {
    BuildWordIndex();
    if (text.empty() || start > WordIndex->Count() - 1) {
        return nullptr;
    }
    // Comparing decoded characters, not bytes, keeps a hit from starting inside a
    // character of a double-byte code page.
    const TCodePage& codePage = CodePage();
    const std::u16string wanted = TCodePage::Upper(codePage.Decode(text));
    for (int i = std::max<std::int32_t>(start, 0); i < WordIndex->Count(); ++i) {
        TWordItem* word = (*WordIndex)[i];
        if (word->Value.empty()) {
            continue;
        }
        if (TCodePage::Upper(codePage.Decode(word->Value)).find(wanted) != std::u16string::npos) {
            FoundIndex = i;
            return word;
        }
    }
    return nullptr;
}

TWordItem* TLangFiles::FindFirstValue(std::string_view text) {
    return FindValue(0, text);
}

TWordItem* TLangFiles::FindNextValue(std::string_view text) {
    return FindValue(FoundIndex + 1, text);
}

} // namespace MyParser
