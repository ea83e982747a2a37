#pragma once

// The rules a proofreader follows when comparing a translated text with its English one:
// each a small function in one table, by the kind of fault it finds.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace MyParser {

class TCodePage;
struct TLanguageRules;

// What the rules need to know about the two sets: their code pages and the language of
// the local one. Made once for a check of many texts.
class TRuleContext {
public:
    TRuleContext(const TCodePage& english, const TCodePage& local, const TLanguageRules& language);

    const TCodePage& EnglishCodePage;
    const TCodePage& LocalCodePage;
    const TLanguageRules& Language;
    const bool EnglishUtf8;
    const bool LocalUtf8;
};

// What a text holds, found in one pass so that a rule can tell at once that it has
// nothing to look at.
namespace Holds {
enum : std::uint32_t {
    Digit = 1u << 0,
    Bracket = 1u << 1, // ( ) [ ] { }
    Angle = 1u << 2,   // <
    Ampersand = 1u << 3,
    Brace = 1u << 4, // {
    At = 1u << 5,
    Colon = 1u << 6,
    Slash = 1u << 7,
    Dot = 1u << 8,
    Backslash = 1u << 9,
    Tab = 1u << 10,
    LineBreak = 1u << 11,
    Space = 1u << 12,
    High = 1u << 13, // a byte outside ASCII
    Equals = 1u << 14,
    DoubledSpace = 1u << 15,
};
} // namespace Holds

// The Holds flags of text.
std::uint32_t HoldsOf(std::string_view text);

// A local text and its English one, as the rules look at them.
class TValuePair {
public:
    TValuePair(std::string_view english, std::string_view local, const TRuleContext& context)
        : English(english), Local(local), Context(context) {}

    const std::string_view English;
    const std::string_view Local;
    const TRuleContext& Context;

    // The texts with their markup (placeholders, tags, entities, addresses) each replaced
    // by one space: the prose that a reader reads. Made on first use.
    const std::string& EnglishProse();
    const std::string& LocalProse();
    // The Holds flags of each text. Made on first use.
    std::uint32_t EnglishHolds();
    std::uint32_t LocalHolds();

private:
    std::optional<std::uint32_t> englishHolds_;
    std::optional<std::uint32_t> localHolds_;
    std::optional<std::string> englishProse_;
    std::optional<std::string> localProse_;
};

// One rule: the kind of finding it makes (as reports and filters name it), what it
// compares, and the function that answers the detail of a finding, or the empty text
// when the local text is right.
struct TValueRule {
    const char* Kind;
    std::string_view Compares;
    std::string (*Find)(TValuePair& pair);
};

// The rules, in the order their findings are reported.
std::span<const TValueRule> ValueRules();

// The end of the named placeholder at text[i]: "{name}", or "<name>" where name is no
// element of HTML ("<username>"); or 0 where none starts there.
std::size_t NamedPlaceholderEnd(std::string_view text, std::size_t i);

// Whether name, in lower case ("b", "a", "br"), names an element of HTML.
bool IsHtmlElement(std::string_view name);

} // namespace MyParser
