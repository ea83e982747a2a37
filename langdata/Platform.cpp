#include "Platform.h"

#include "AsciiCase.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace MyParser::Platform {

bool ListingOrder(const std::string& a, const std::string& b) {
    const auto byCapitals = [](unsigned char x, unsigned char y) {
        return AsciiUpper(x) <=> AsciiUpper(y);
    };
    const auto order =
        std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end(), byCapitals);
    return order != 0 ? order < 0 : a < b;
}

namespace {

namespace fs = std::filesystem;

bool EndsWithNoCase(std::string_view name, std::string_view suffix) {
    return name.size() >= suffix.size() &&
           EqualAsciiNoCase(name.substr(name.size() - suffix.size()), suffix);
}

// Hidden, or a temporary file of a save.
bool IsLeftOut(std::string_view name) {
    return name.empty() || name.front() == '.' ||
           (name.front() == '~' && EndsWithNoCase(name, ".tmp"));
}

} // namespace

TEntryKind EntryKindOf(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        return fs::is_symlink(fs::symlink_status(path, error)) ? TEntryKind::DanglingLink
                                                               : TEntryKind::Missing;
    }
    if (fs::is_directory(status)) {
        return TEntryKind::Folder;
    }
    return fs::is_regular_file(status) ? TEntryKind::File : TEntryKind::Other;
}

std::vector<std::string> ListFiles(const std::string& folder, std::string_view extension) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        std::error_code statError;
        if (!IsLeftOut(name) && EndsWithNoCase(name, extension) &&
            it->is_regular_file(statError)) {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end(), ListingOrder);
    return names;
}

std::vector<std::string> ListFilesUnder(const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code statError;
        if (IsLeftOut(name)) {
            if (it->is_directory(statError)) {
                it.disable_recursion_pending();
            }
            continue;
        }
        if (it->is_regular_file(statError)) {
            paths.push_back(it->path().lexically_relative(folder).generic_string());
        }
    }
    std::sort(paths.begin(), paths.end(), ListingOrder);
    return paths;
}

void TFileReplacer::Stage(const std::string& path, std::string_view content) {
    Stage(path, [content](const TPut& put) { put(content); });
}

void ReplaceFile(const std::string& path, std::string_view content) {
    TFileReplacer replacer;
    replacer.Stage(path, content);
    replacer.Commit();
}

} // namespace MyParser::Platform
