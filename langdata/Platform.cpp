#include "Platform.h"

#include "AsciiCase.h"

#include <algorithm>

namespace MyParser::Platform {

bool ListingOrder(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = AsciiUpper(static_cast<unsigned char>(a[i]));
        const unsigned char cb = AsciiUpper(static_cast<unsigned char>(b[i]));
        if (ca != cb) {
            return ca < cb;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a < b;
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
