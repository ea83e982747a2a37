// The usage of verbilo-cli comes from its table of commands; the manual page and the README
// are written by hand and must say the same.
#include "Cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using verbilo::cli::CommandUsages;
using verbilo::cli::TCommandUsage;

std::string ReadSource(const std::string& path) {
    std::ifstream in(std::string(VERBILO_SOURCE_DIR) + "/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Synopses(const std::vector<TCommandUsage>& usages) {
    std::vector<std::string> synopses;
    for (const TCommandUsage& usage : usages) {
        synopses.push_back(usage.Synopsis);
    }
    return synopses;
}

// roff text as it reads: font changes dropped, "\-" a minus.
std::string Plain(const std::string& roff) {
    std::string text;
    for (std::size_t i = 0; i < roff.size(); ++i) {
        if (roff.compare(i, 2, "\\f") == 0 && i + 2 < roff.size()) {
            i += 2;
        } else if (roff.compare(i, 2, "\\-") == 0) {
            text += '-';
            ++i;
        } else {
            text += roff[i];
        }
    }
    return text;
}

// The text of a font macro line: .B and .I join their arguments with spaces, the
// alternating ones (.RB, .IR, ...) without.
std::string MacroText(const std::string& line) {
    const std::size_t space = line.find(' ');
    const bool alternating = space == 3; // ".RB", not ".B"
    std::istringstream arguments(space == std::string::npos ? "" : line.substr(space + 1));
    std::string text;
    for (std::string argument; arguments >> argument;) {
        text += (text.empty() || alternating ? "" : " ") + argument;
    }
    return Plain(text);
}

// The lines of one section of the manual page, without its .SH line.
std::vector<std::string> Section(const std::vector<std::string>& page, const std::string& name) {
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string& line : page) {
        if (line.starts_with(".SH ")) {
            inside = line == ".SH " + name;
        } else if (inside) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The command lines of the SYNOPSIS, one between each .br, without the program's name.
std::vector<std::string> ManualSynopses(const std::vector<std::string>& page) {
    std::vector<std::string> synopses(1);
    for (const std::string& line : Section(page, "SYNOPSIS")) {
        if (line == ".br") {
            synopses.emplace_back();
        } else {
            synopses.back() += (synopses.back().empty() ? "" : " ") + MacroText(line);
        }
    }
    for (std::string& synopsis : synopses) {
        EXPECT_TRUE(synopsis.starts_with("verbilo-cli ")) << synopsis;
        synopsis.erase(0, std::string("verbilo-cli ").size());
    }
    return synopses;
}

// The heads of the paragraphs of the DESCRIPTION that tell a command (".TP", then ".B").
std::vector<std::string> ManualCommandHeads(const std::vector<std::string>& page) {
    const std::vector<std::string> description = Section(page, "DESCRIPTION");
    std::vector<std::string> heads;
    for (std::size_t i = 0; i + 1 < description.size(); ++i) {
        if (description[i] == ".TP" && description[i + 1].starts_with(".B ")) {
            heads.push_back(Plain(description[i + 1].substr(3)));
        }
    }
    return heads;
}

TEST(Usage, HelpAndAWrongCommandLinePrintTheCommandsOfTheTable) {
    std::ostringstream out, err;
    EXPECT_EQ(verbilo::cli::Run({"--help"}, out, err), verbilo::cli::ExitOk);
    for (const TCommandUsage& usage : CommandUsages()) {
        EXPECT_NE(out.str().find("\n  " + usage.Synopsis + "\n      " + usage.Description + "\n"),
                  std::string::npos)
            << usage.Synopsis;
    }

    struct Case {
        std::vector<std::string> args;
        std::string usage;
    };
    for (const Case& c : std::vector<Case>{
             {{"report", "en"}, "\nUsage: verbilo-cli report ENGLISH LOCAL [--utf8]\n"},
             {{"find", "--key", "en", "x", "--encoding", "UTF-8"},
              "\nUsage: verbilo-cli find FOLDER TEXT [--encoding NAME] [--utf8]\n"
              "       verbilo-cli find --key FOLDER KEY [--utf8]\n"},
             {{"lst", "en"},
              "\nCommands: words, report, upgrade, find, check, convert, export-po, "
              "import-po, memory.\n"},
         }) {
        SCOPED_TRACE(c.args.front());
        std::ostringstream none, errors;
        EXPECT_EQ(verbilo::cli::Run(c.args, none, errors), verbilo::cli::ExitError);
        EXPECT_EQ(none.str(), "");
        EXPECT_NE(errors.str().find(c.usage), std::string::npos) << errors.str();
    }
}

TEST(Usage, TheManualPageTellsEveryCommandLineOfTheUsage) {
    const std::vector<std::string> page = Lines(ReadSource("packaging/verbilo-cli.1"));
    const std::vector<std::string> synopses = Synopses(CommandUsages());
    EXPECT_EQ(ManualSynopses(page), synopses);

    // Each command line has one paragraph, headed by its start ("find FOLDER TEXT
    // [--encoding NAME]"), and each such paragraph tells one command line.
    const std::vector<std::string> heads = ManualCommandHeads(page);
    auto begins = [](const std::string& head, const std::string& synopsis) {
        return synopsis.starts_with(head) &&
               (synopsis.size() == head.size() || synopsis[head.size()] == ' ');
    };
    for (const std::string& synopsis : synopses) {
        if (synopsis != "--help") {
            EXPECT_EQ(
                std::count_if(heads.begin(), heads.end(),
                              [&](const std::string& head) { return begins(head, synopsis); }),
                1)
                << synopsis;
        }
    }
    for (const std::string& head : heads) {
        EXPECT_EQ(
            std::count_if(synopses.begin(), synopses.end(),
                          [&](const std::string& synopsis) { return begins(head, synopsis); }),
            1)
            << head;
    }
}

TEST(Usage, TheReadmeListsEveryCommandLineOfTheUsage) {
    // The rows "| `verbilo-cli SYNOPSIS` | DESCRIPTION |" of the README's table.
    std::vector<TCommandUsage> rows;
    const std::string start = "| `verbilo-cli ";
    for (const std::string& line : Lines(ReadSource("README.md"))) {
        const std::size_t end = line.find("` | ");
        if (line.starts_with(start) && end != std::string::npos && line.ends_with(" |")) {
            rows.push_back({line.substr(start.size(), end - start.size()),
                            line.substr(end + 4, line.size() - 2 - (end + 4))});
        }
    }
    const std::vector<TCommandUsage> usages = CommandUsages();
    ASSERT_EQ(Synopses(rows), Synopses(usages));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Description, usages[i].Description) << rows[i].Synopsis;
    }
}

} // namespace
