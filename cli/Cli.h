#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace verbilo::cli {

// Exit statuses: what the command looked for was all there; something was missing or
// nothing was found; the command could not run.
inline constexpr int ExitOk = 0;
inline constexpr int ExitMissing = 1;
inline constexpr int ExitError = 2;

// Runs the command that args (without the program name) give, writing its results to
// out and any error to err; answers the exit status. utf8Args are the same arguments as
// UTF-8 text where the system hands them over in another form; empty when args are.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const std::vector<std::string>& utf8Args = {});

// One line of the usage: a command line without the program's name ("words FOLDER
// [--utf8]"), and what it does.
struct TCommandUsage {
    std::string Synopsis;
    std::string Description;
};

// Every command line of the usage, "--help" last.
std::vector<TCommandUsage> CommandUsages();

} // namespace verbilo::cli
