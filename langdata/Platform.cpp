#include "Platform.h"

#include <algorithm>

namespace MyParser::Platform {

bool ListingOrder(const std::string& a, const std::string& b) {
    auto upper = [](unsigned char c) {
        return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = upper(static_cast<unsigned char>(a[i]));
        const unsigned char cb = upper(static_cast<unsigned char>(b[i]));
        if (ca != cb) {
            return ca < cb;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a < b;
}

} // namespace MyParser::Platform
