/*
 * Keeps the user's own words in a UTF-8 text file, one word a line. Read parses the file afresh on
 * each call; Add reads it whole, appends the word and replaces the file. Both turn the file errors
 * of the platform layer into ESpellingError.
 */
#include "PersonalWords.h"

#include "Dictionaries.h"
#include "Errors.h"
#include "Lines.h"
#include "Platform.h"
#include "Tokenizer.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace Spelling {

std::string DefaultPersonalWordsPath() {
    std::string folder;
#ifdef _WIN32
    if (const char* appData = std::getenv("APPDATA")) {
        folder = appData;
    }
#else
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        folder = config;
    } else if (const char* home = std::getenv("HOME")) {
        folder = std::string(home) + "/.config";
    }
#endif
    return (fs::path(folder) / "Verbilo" / "personal-words.txt").string();
}

std::vector<std::u16string> TPersonalWords::Read() const {
    std::error_code ec;
    // symlink_status does not follow a link, so one whose target is gone counts as present and
    // goes on to the read instead of passing for an empty list.
    if (!fs::exists(fs::symlink_status(path_, ec))) {
        return {};
    }
    std::string bytes;
    try {
        bytes = MyParser::Platform::ReadFileBytes(path_);
    } catch (const MyParser::ELangDataError& e) {
        throw ESpellingError(std::string("The personal word list: ") + e.what());
    }
    std::vector<std::u16string> words;
    std::string_view rest = bytes;
    // A byte order mark left in place would become part of the first word.
    if (rest.starts_with("\xEF\xBB\xBF")) {
        rest.remove_prefix(3);
    }
    for (const std::string& text : MyParser::SplitLines(rest)) {
        std::string_view line = text;
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            words.push_back(FromUtf8(line));
        }
    }
    return words;
}

void TPersonalWords::Add(std::u16string_view word) const {
    std::string bytes;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path_, ec))) {
        try {
            bytes = MyParser::Platform::ReadFileBytes(path_);
        } catch (const MyParser::ELangDataError& e) {
            // An existing list that cannot be read ends the call here; going on would replace it
            // with the new word alone.
            throw ESpellingError(std::string("The personal word list: ") + e.what());
        }
    }
    // Without this, adding "bar" to a file that ends in "foo" would give the one word "foobar".
    if (!bytes.empty() && bytes.back() != '\n') {
        bytes += '\n';
    }
    bytes += ToUtf8(word);
    bytes += '\n';
    const fs::path folder = fs::path(path_).parent_path();
    // A bare file name has no parent folder to make.
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            throw ESpellingError("Cannot make the folder \"" + folder.string() +
                                 "\" of the personal word list: " + ec.message());
        }
    }
    try {
        MyParser::Platform::ReplaceFile(path_, bytes);
    } catch (const MyParser::ELangDataError& e) {
        throw ESpellingError(std::string("The personal word list: ") + e.what());
    }
}

} // namespace Spelling
