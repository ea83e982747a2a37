#pragma once

// The places of a set's files that the forum reads and the parse passes over, so that no
// text is lost without a word: an array whose line goes on after "array(", an entry
// outside any array, a text in double quotes, a text that goes on past its line.

#include "Checks.h"
#include "Log.h"

#include <string>
#include <vector>

namespace MyParser {

namespace CheckName {
inline constexpr const char* NotRead = "not-read"; // a place the parse passed over
} // namespace CheckName

namespace LogSection {
inline constexpr std::string_view NotRead = "Not read";
} // namespace LogSection

// The not-read findings of set (file, line, what; no word), in set order.
std::vector<TFinding> NotReadFindings(const TLangFiles& set);

// The not-read places of set as log lines, "common.php Line:3 : an entry outside any
// array", each after prefix.
std::vector<std::string> NotReadLines(const TLangFiles& set, std::string_view prefix = {});

} // namespace MyParser
