#pragma once

// What both benchmark programs take on their command line, and the folders they measure.

#include "Generator.h"

#include <cstddef>
#include <optional>
#include <string>

namespace verbilo::bench {

inline constexpr double MB = 1024.0 * 1024.0;

struct TOptions {
    std::size_t FolderBytes = 50u << 20; // the local folder of figures 1, 2, 5 and 6
    int Runs = 5;
    std::size_t MaxWords = 1000000;            // the largest set of figures 3 and 4
    std::size_t SingleFileBytes = 1024u << 20; // the single file of figure 6's commands
    std::string WorkDir;
    bool KeepWorkDir = false;
    std::string Figures = "12345678"; // the figures to measure
    bool Wants(char figure) const { return Figures.find(figure) != std::string::npos; }
};

// Reads the options from argv[1..]; usage() prints the program's own help. Answers the
// exit status when the program should stop at once (--help, a bad option), else none.
std::optional<int> ParseOptions(int argc, char** argv, TOptions& options, void (*usage)());

// Makes a fresh temporary folder named prefix-XXXXXX the work folder, unless one was
// given. Answers whether it made one, which the program then removes unless kept.
bool MakeWorkDir(TOptions& options, const std::string& prefix);

// Generates the English and local folders of about folderBytes each into english and
// local, replacing what they held.
TLanguagePair WriteLanguagePair(std::size_t folderBytes, const std::string& english,
                                const std::string& local);

} // namespace verbilo::bench
