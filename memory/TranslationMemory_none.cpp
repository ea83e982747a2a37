// The translation memory of a build without SQLite: there is none, and opening one says so.

#include "TranslationMemory.h"

namespace Memory {

bool MemoryAvailable() {
    return false;
}

struct TTranslationMemory::TImpl {};

TTranslationMemory::TTranslationMemory(std::string path, int) : path_(std::move(path)) {
    throw EMemoryError("The translation memory \"" + path_ +
                       "\" is not available: this build of Verbilo was made without SQLite");
}

TTranslationMemory::~TTranslationMemory() = default;

std::size_t TTranslationMemory::Add(const std::vector<TPair>&) {
    return 0;
}

std::vector<TSuggestion> TTranslationMemory::Suggest(std::string_view, std::string_view,
                                                     std::size_t, const TOrigin*) const {
    return {};
}

void TTranslationMemory::ForEachPair(const std::function<void(const TPair&)>&) const {}

std::size_t TTranslationMemory::Count() const {
    return 0;
}

} // namespace Memory
