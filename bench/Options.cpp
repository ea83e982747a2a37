/*
 * Turns the command line into benchmark settings and prepares the folders to measure. MakeWorkDir
 * must run after ParseOptions, because it fills WorkDir only where parsing left it empty.
 */
#include "Options.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace verbilo::bench {

namespace fs = std::filesystem;

std::optional<int> ParseOptions(int argc, char** argv, TOptions& o, void (*usage)()) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i onto the value, so the loop does not take it for an option; with no argument
        // left, the program ends here.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        // Options apply from left to right: "--runs 3 --quick" gives 1 run, "--quick --runs 3"
        // gives 3.
        if (arg == "--quick") {
            o.FolderBytes = 2u << 20;
            o.Runs = 1;
            o.MaxWords = 10000;
            o.SingleFileBytes = 16u << 20;
        } else if (arg == "--mb") {
            // Fractions count: 0.5 gives 524288 bytes.
            o.FolderBytes = static_cast<std::size_t>(std::stod(value()) * MB);
        } else if (arg == "--runs") {
            o.Runs = std::max(1, std::stoi(value()));
        } else if (arg == "--max-words") {
            o.MaxWords = std::max<std::size_t>(1000, std::stoul(value()));
        } else if (arg == "--single-mb") {
            o.SingleFileBytes = static_cast<std::size_t>(std::stod(value()) * MB);
        } else if (arg == "--dir") {
            o.WorkDir = value();
        } else if (arg == "--keep") {
            o.KeepWorkDir = true;
        } else if (arg == "--only") {
            o.Figures = value();
        } else {
            usage();
            return arg == "--help" ? 0 : 2;
        }
    }
    return std::nullopt;
}

bool MakeWorkDir(TOptions& o, const std::string& prefix) {
    if (!o.WorkDir.empty()) {
        return false;
    }
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in pattern itself, which then holds the real folder name.
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder in " +
                                 fs::temp_directory_path().string());
    }
    o.WorkDir = pattern;
    return true;
}

TLanguagePair WriteLanguagePair(std::size_t folderBytes, const std::string& english,
                                const std::string& local) {
    TGenOptions g;
    // The fixed seed gives equal folderBytes equal files on every run.
    g.Seed = 2024;
    g.Entries = EntriesForBytes(folderBytes);
    TLanguagePair pair = GenerateLanguagePair(g);
    // Without the removal, files of an earlier, larger pair could stay among the new ones.
    fs::remove_all(english);
    fs::remove_all(local);
    WriteFolder(english, pair.English);
    WriteFolder(local, pair.Local);
    return pair;
}

} // namespace verbilo::bench
