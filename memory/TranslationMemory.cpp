/*
 * Compares language names and works out where the database lies by default. SameLanguage puts both
 * names through NormalLanguage first, so callers may pass them in either ASCII case and with
 * either separator. The path is put together from environment variables alone; nothing is created
 * or checked on disk here.
 */
#include "TranslationMemory.h"

#include <cstdlib>

namespace Memory {

std::string NormalLanguage(std::string_view language) {
    std::string normal(language);
    for (char& c : normal) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (c == '_') {
            c = '-';
        }
    }
    return normal;
}

bool SameLanguage(std::string_view a, std::string_view b) {
    const std::string first = NormalLanguage(a);
    const std::string second = NormalLanguage(b);
    // The added dash keeps "fr" from taking in "fro"; "pt-br" and "pt-pt" both hold a dash, so
    // neither is within the other.
    const auto within = [](const std::string& language, const std::string& region) {
        return language.find('-') == std::string::npos && region.starts_with(language + "-");
    };
    return first == second || within(first, second) || within(second, first);
}

std::string DefaultMemoryPath() {
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
#ifdef _WIN32
    std::string folder = variable("LOCALAPPDATA");
    if (folder.empty()) {
        folder = variable("USERPROFILE") + "\\AppData\\Local";
    }
    return folder + "\\Verbilo\\memory.sqlite";
#else
    std::string folder = variable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and to be ignored.
    if (folder.empty() || folder.front() != '/') {
        folder = variable("HOME") + "/.local/share";
    }
    return folder + "/Verbilo/memory.sqlite";
#endif
}

} // namespace Memory
