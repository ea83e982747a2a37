#include "CodePage.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <memory>
#include <mutex>

namespace MyParser {

struct TCodePage::Converter {
    icu::LocalUConverterPointer handle;
    // A converter keeps state between its calls; a set shown on one thread while another
    // checks it converts with one code page on both.
    std::mutex busy;

    // The converter one conversion uses: the code page's own while no other thread
    // converts with it, else a copy of it for this conversion alone.
    class TUse {
    public:
        explicit TUse(Converter& converter) : lock_(converter.busy, std::try_to_lock) {
            if (!lock_.owns_lock()) {
                UErrorCode status = U_ZERO_ERROR;
                copy_.adoptInstead(ucnv_clone(converter.handle.getAlias(), &status));
                if (U_SUCCESS(status) && copy_.isValid()) {
                    used_ = copy_.getAlias();
                    return;
                }
                lock_.lock(); // no copy to be had: waits for the other thread
            }
            used_ = converter.handle.getAlias();
        }
        UConverter* get() const { return used_; }

    private:
        std::unique_lock<std::mutex> lock_;
        icu::LocalUConverterPointer copy_;
        UConverter* used_ = nullptr;
    };
};

namespace {

// Gives null when ICU cannot open the name; otherwise the caller owns the converter. The copy
// supplies the terminating zero that ucnv_open needs.
UConverter* OpenConverter(std::string_view name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open(std::string(name).c_str(), &status);
    return U_SUCCESS(status) ? cnv : nullptr;
}

// What convert(buffer, room, status) writes, and returns the length of: with room for
// guess units first and, when that was too little, once more with the room it asked for.
template <typename TText, typename TConvert>
TText Converted(std::size_t guess, const TConvert& convert) {
    TText out(guess, 0);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = convert(out.data(), static_cast<int32_t>(out.size()), status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(static_cast<std::size_t>(n));
        status = U_ZERO_ERROR;
        // On overflow ICU reports the full length, so this pass has exactly enough room; a missing
        // terminator is only a warning.
        n = convert(out.data(), n, status);
    }
    out.resize(static_cast<std::size_t>(n));
    return out;
}

} // namespace

std::string TCodePage::ToUtf8(std::u16string_view text) {
    // Three bytes a unit is the most UTF-8 needs: a surrogate pair takes four bytes for its two
    // units.
    return Converted<std::string>(
        text.size() * 3, [&](char* out, int32_t room, UErrorCode& status) {
            int32_t length = 0;
            u_strToUTF8(out, room, &length, reinterpret_cast<const UChar*>(text.data()),
                        static_cast<int32_t>(text.size()), &status);
            return length;
        });
}

TCodePage::TCodePage(std::string name) : name_(std::move(name)), converter_(new Converter) {
    converter_->handle.adoptInstead(OpenConverter(name_));
    if (converter_->handle.isNull()) {
        throw ELangDataError("The code page \"" + name_ + "\" is not known");
    }
}

TCodePage::~TCodePage() = default;

bool TCodePage::IsKnown(std::string_view name) {
    // An empty name would open the system's default converter.
    return !name.empty() && icu::LocalUConverterPointer(OpenConverter(name)).isValid();
}

// ICU's own name for the converter, so that aliases such as "latin1" and "ISO-8859-1" give one
// identity.
std::string TCodePage::Identity() const {
    UErrorCode status = U_ZERO_ERROR;
    const char* name = ucnv_getName(converter_->handle.getAlias(), &status);
    return U_SUCCESS(status) && name ? std::string(name) : name_;
}

std::u16string TCodePage::Decode(std::string_view bytes) const {
    CheckSize(bytes.size());
    if (bytes.empty()) {
        return {};
    }
    const Converter::TUse use(*converter_);
    UConverter* cnv = use.get();
    // Most code pages give at most one UTF-16 unit a byte; a few (e.g. for supplementary
    // characters in one byte pair) give two.
    return Converted<std::u16string>(
        bytes.size() * 2 + 2, [&](char16_t* out, int32_t room, UErrorCode& status) {
            ucnv_resetToUnicode(cnv);
            return ucnv_toUChars(cnv, reinterpret_cast<UChar*>(out), room, bytes.data(),
                                 static_cast<int32_t>(bytes.size()), &status);
        });
}

bool TCodePage::TryEncode(std::u16string_view text, std::string& out) const {
    const Converter::TUse use(*converter_);
    UConverter* cnv = use.get();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_resetFromUnicode(cnv);
    out.resize(text.size() * static_cast<std::size_t>(ucnv_getMaxCharSize(cnv)) + 8);
    status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(cnv, out.data(), static_cast<int32_t>(out.size()),
                                      reinterpret_cast<const UChar*>(text.data()),
                                      static_cast<int32_t>(text.size()), &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(n) : 0);
    return U_SUCCESS(status);
}

// Upper case can be longer: nine "ß" become 18 units, one more than the guess of 9 + 8 = 17, so
// Converted runs again with 18.
std::u16string TCodePage::Upper(std::u16string_view text) {
    CheckSize(text.size());
    return Converted<std::u16string>(
        text.size() + 8, [&](char16_t* out, int32_t room, UErrorCode& status) {
            return u_strToUpper(reinterpret_cast<UChar*>(out), room,
                                reinterpret_cast<const UChar*>(text.data()),
                                static_cast<int32_t>(text.size()), nullptr, &status);
        });
}

bool TCodePage::HasLetters(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        UChar32 c;
        // Moves i on by one unit, or two for a surrogate pair, so the loop has no step of its own.
        U16_NEXT(text.data(), i, text.size(), c);
        if (u_isalpha(c)) {
            return true;
        }
    }
    return false;
}

bool TCodePage::IsLetter(char32_t c) {
    return u_isalpha(static_cast<UChar32>(c));
}

bool TCodePage::IsUpperCase(char32_t c) {
    return u_isupper(static_cast<UChar32>(c));
}

bool TCodePage::IsLowerCase(char32_t c) {
    return u_islower(static_cast<UChar32>(c));
}

std::u16string TCodePage::Transliterated(std::u16string_view character) {
    // A transliterator takes milliseconds to build and may not be shared between threads.
    thread_local const std::unique_ptr<icu::Transliterator> toAscii = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("NFKC; Latin-ASCII", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    if (!toAscii) {
        return std::u16string(character);
    }
    icu::UnicodeString text(reinterpret_cast<const UChar*>(character.data()),
                            static_cast<int32_t>(character.size()));
    toAscii->transliterate(text);
    return std::u16string(reinterpret_cast<const char16_t*>(text.getBuffer()),
                          static_cast<std::size_t>(text.length()));
}

} // namespace MyParser
