#include "CodePage.h"

#include "AsciiCase.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <utility>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace MyParser {

struct TCodePage::Converter {
    UINT number = 0;
};

namespace {

// A name with letter case, punctuation and a zero that only pads a number left out,
// so that "ISO-8859-01", "iso_8859_1" and "ISO8859-1" are one name, as ICU has it.
std::string LooseName(std::string_view name) {
    std::string out;
    bool afterDigit = false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c)) {
            afterDigit = false;
            continue;
        }
        if (c == '0' && !afterDigit && i + 1 < name.size() &&
            std::isdigit(static_cast<unsigned char>(name[i + 1]))) {
            continue;
        }
        out += static_cast<char>(AsciiLower(c));
        afterDigit = std::isdigit(c) != 0;
    }
    return out;
}

struct TNamedCodePage {
    const char* name; // loose
    UINT number;
};

// The names that PHP forum packages and ICU use, with the Windows code page of each.
// clang-format off
constexpr TNamedCodePage NamedCodePages[] = {
    {"utf8", CP_UTF8},
    {"usascii", 20127}, {"ascii", 20127},
    {"shiftjis", 932}, {"sjis", 932}, {"windows31j", 932}, {"mskanji", 932}, {"ms932", 932},
    {"gbk", 936}, {"gb2312", 936}, {"ms936", 936}, {"euccn", 936},
    {"euckr", 949}, {"uhc", 949}, {"ksc5601", 949}, {"ms949", 949},
    {"big5", 950}, {"ms950", 950},
    {"eucjp", 20932},
    {"gb18030", 54936},
    {"tis620", 874},
    {"koi8r", 20866}, {"koi8u", 21866},
    {"ibm437", 437}, {"ibm850", 850}, {"ibm852", 852}, {"ibm866", 866},
    {"iso88591", 28591}, {"latin1", 28591}, {"l1", 28591},
    {"iso88592", 28592}, {"latin2", 28592}, {"l2", 28592},
    {"iso88593", 28593}, {"iso88594", 28594}, {"iso88595", 28595}, {"iso88596", 28596},
    // The logical-order twin of iso-8859-8 has the same characters on the same bytes.
    {"iso88597", 28597}, {"iso88598", 28598}, {"iso88598i", 28598},
    {"iso88599", 28599}, {"latin5", 28599},
    {"iso885913", 28603}, {"iso885915", 28605}, {"latin9", 28605},
    {"macintosh", 10000}, {"macroman", 10000},
};
// clang-format on

// The Windows code page that name stands for; 0 when there is none. Besides the names
// of the table, "windows-N", "cpN", "msN" and "ibmN" name code page N.
UINT CodePageNumber(std::string_view name) {
    const std::string loose = LooseName(name);
    const auto named = std::find_if(std::begin(NamedCodePages), std::end(NamedCodePages),
                                    [&](const TNamedCodePage& n) { return loose == n.name; });
    UINT number = named != std::end(NamedCodePages) ? named->number : 0;
    for (const char* prefix : {"windows", "cp", "ms", "ibm"}) {
        const std::string_view p = prefix;
        if (number == 0 && loose.size() > p.size() && loose.compare(0, p.size(), p) == 0 &&
            loose.find_first_not_of("0123456789", p.size()) == std::string::npos &&
            loose.size() - p.size() <= 5) {
            number = static_cast<UINT>(std::stoul(loose.substr(p.size())));
        }
    }
    // Only 8-bit text: the UTF-16 and UTF-32 pages hold no language file.
    if (number == 1200 || number == 1201 || number == 12000 || number == 12001) {
        return 0;
    }
    return number != 0 && ::IsValidCodePage(number) ? number : 0;
}

// The code pages whose conversion takes no flags and no default-character report.
bool TakesNoFlags(UINT number) {
    return number == CP_UTF8 || number == 42 || number == 54936 || number == 65000 ||
           (number >= 50220 && number <= 50229) || (number >= 57002 && number <= 57011);
}

const wchar_t* Wide(std::u16string_view text) {
    return reinterpret_cast<const wchar_t*>(text.data());
}

// Without MB_ERR_INVALID_CHARS a byte that is no character becomes U+FFFD (or the code
// page's own replacement character) and the rest is still decoded.
std::u16string ToText(UINT number, std::string_view bytes) {
    std::u16string out;
    if (bytes.empty()) {
        return out;
    }
    const int size = static_cast<int>(bytes.size());
    const int n = ::MultiByteToWideChar(number, 0, bytes.data(), size, nullptr, 0);
    if (n <= 0) {
        return out;
    }
    out.resize(static_cast<std::size_t>(n));
    ::MultiByteToWideChar(number, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(out.data()),
                          n);
    return out;
}

} // namespace

std::string TCodePage::ToUtf8(std::u16string_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int n =
        ::WideCharToMultiByte(CP_UTF8, 0, Wide(text), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, Wide(text), size, out.data(), n, nullptr, nullptr);
    return out;
}

bool TCodePage::TryEncode(std::u16string_view text, std::string& out) const {
    const UINT number = converter_->number;
    out.clear();
    if (text.empty()) {
        return true;
    }
    const int size = static_cast<int>(text.size());
    const bool noFlags = TakesNoFlags(number);
    const DWORD flags = number == CP_UTF8 ? WC_ERR_INVALID_CHARS
                        : noFlags         ? 0
                                          : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultPtr = noFlags ? nullptr : &usedDefault;
    int n = ::WideCharToMultiByte(number, flags, Wide(text), size, nullptr, 0, nullptr,
                                  usedDefaultPtr);
    if (n <= 0) {
        return false;
    }
    out.resize(static_cast<std::size_t>(n));
    n = ::WideCharToMultiByte(number, flags, Wide(text), size, out.data(), n, nullptr,
                              usedDefaultPtr);
    if (n <= 0 || usedDefault) {
        return false;
    }
    out.resize(static_cast<std::size_t>(n));
    // Where the system reports no substitution, a character that comes back as another
    // one had no place in the code page.
    return !noFlags || number == CP_UTF8 || ToText(number, out) == text;
}

TCodePage::TCodePage(std::string name) : name_(std::move(name)), converter_(new Converter) {
    converter_->number = CodePageNumber(name_);
    if (converter_->number == 0) {
        throw ELangDataError("The code page \"" + name_ + "\" is not known");
    }
}

TCodePage::~TCodePage() = default;

bool TCodePage::IsKnown(std::string_view name) {
    return CodePageNumber(name) != 0;
}

std::string TCodePage::Identity() const {
    return std::to_string(converter_->number);
}

std::u16string TCodePage::Decode(std::string_view bytes) const {
    CheckSize(bytes.size());
    return ToText(converter_->number, bytes);
}

std::u16string TCodePage::Upper(std::u16string_view text) {
    CheckSize(text.size());
    std::u16string out(text);
    ::CharUpperBuffW(reinterpret_cast<wchar_t*>(out.data()), static_cast<DWORD>(out.size()));
    return out;
}

bool TCodePage::HasLetters(std::u16string_view text) {
    for (const char16_t c : text) {
        WORD type = 0;
        const wchar_t unit = static_cast<wchar_t>(c);
        if (::GetStringTypeW(CT_CTYPE1, &unit, 1, &type) && (type & C1_ALPHA)) {
            return true;
        }
    }
    return false;
}

std::u16string TCodePage::Transliterated(std::u16string_view character) {
    // Without ICU: the characters that word processors type in place of plain ones.
    static constexpr std::pair<std::u16string_view, std::u16string_view> Common[] = {
        {u"\u0152", u"OE"}, {u"\u0153", u"oe"},  {u"\u00C6", u"AE"}, {u"\u00E6", u"ae"},
        {u"\u00DF", u"ss"}, {u"\u2026", u"..."}, {u"\u201C", u"\""}, {u"\u201D", u"\""},
        {u"\u201E", u",,"}, {u"\u00AB", u"<<"},  {u"\u00BB", u">>"}, {u"\u2018", u"'"},
        {u"\u2019", u"'"},  {u"\u201A", u","},   {u"\u2013", u"-"},  {u"\u2014", u"-"},
        {u"\u00A0", u" "},  {u"\u2122", u"TM"},  {u"\uFB01", u"fi"}, {u"\uFB02", u"fl"},
    };
    for (const auto& [from, to] : Common) {
        if (from == character) {
            return std::u16string(to);
        }
    }
    return std::u16string(character);
}

} // namespace MyParser
