/*
 * Defines the listing order of file names and the saves of whole contents, which go through the
 * piecewise Stage; a single file is saved as a batch of one.
 */
#include "Platform.h"

#include "AsciiCase.h"

#include <algorithm>

namespace MyParser::Platform {

bool ListingOrder(const std::string& a, const std::string& b) {
    const auto byCapitals = [](unsigned char x, unsigned char y) {
        return AsciiUpper(x) <=> AsciiUpper(y);
    };
    const auto order =
        std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end(), byCapitals);
    // "A.php" and "a.php" tie as capitals; the plain comparison then puts "A.php" first.
    return order != 0 ? order < 0 : a < b;
}

void TFileReplacer::Stage(const std::string& path, std::string_view content) {
    Stage(path, [content](const TPut& put) { put(content); });
}

void ReplaceFile(const std::string& path, std::string_view content) {
    // If Commit throws, leaving this scope still removes the temporary file.
    TFileReplacer replacer;
    replacer.Stage(path, content);
    replacer.Commit();
}

} // namespace MyParser::Platform
