#pragma once

// The rule for text on its way into a word's value, typed, pasted or dropped: what a
// value cannot hold stays out, and an apostrophe goes in escaped so that the value can
// be saved between apostrophes.

#include "MyParser.h"

#include <string>
#include <string_view>
#include <vector>

namespace Session {

struct TMendedText {
    std::u16string Text;
    // The characters taken out, each once, in the order found.
    std::vector<std::u16string> Refused;
};

// text as it goes into a value after backslashesBefore backslashes: without the
// characters that codePage cannot hold and, where escape is true, each apostrophe that
// an odd number of backslashes does not already escape given a backslash.
TMendedText MendTypedText(std::u16string_view text, int backslashesBefore,
                          const MyParser::TCodePage& codePage, bool escape = true);

} // namespace Session
