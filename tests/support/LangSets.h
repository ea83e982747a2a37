#pragma once

// Builds language sets in memory, for tests that need no disk.

#include "MyParser.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace verbilo::test {

// A file of a set: its name and its bytes.
using TFileText = std::pair<std::string, std::string>;

// A set holding the given files, parsed, in the given order.
inline std::unique_ptr<MyParser::TLangFiles> MakeSet(const std::vector<TFileText>& files) {
    auto set = std::make_unique<MyParser::TLangFiles>();
    for (const auto& [name, bytes] : files) {
        auto file = std::make_unique<MyParser::TLangFile>();
        file->LoadFromBytes(name, bytes);
        set->AddFile(std::move(file));
    }
    return set;
}

// The text of a language file with one array named name holding entries, one a line,
// e.g. Php("lang_common", {"'yes' => 'Yes',"}).
inline std::string Php(const std::string& name, const std::vector<std::string>& entries) {
    std::string text = "<?php\n$" + name + " = array(\n";
    for (const std::string& entry : entries) {
        text += entry + "\n";
    }
    return text + ");\n";
}

} // namespace verbilo::test
