// The spell checker of a build without Hunspell: there is none, and asking for one says so.

#include "Speller.h"

namespace Spelling {

bool SpellingAvailable() {
    return false;
}

struct TSpeller::TImpl {};

TSpeller::TSpeller(const TDictionary&) {
    throw ESpellingError("Spell checking is not available: this build of Verbilo was made "
                         "without Hunspell");
}

TSpeller::~TSpeller() = default;

const std::string& TSpeller::Name() const {
    static const std::string none;
    return none;
}

bool TSpeller::IsCorrect(std::u16string_view) const {
    return true;
}

std::vector<std::u16string> TSpeller::Suggest(std::u16string_view, std::size_t) const {
    return {};
}

void TSpeller::Accept(std::u16string_view) {}

std::string TSpeller::ToDictionary(std::u16string_view) const {
    return {};
}

bool TSpeller::IsCorrectEncoded(const std::string&) const {
    return true;
}

} // namespace Spelling
