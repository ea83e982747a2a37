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

} // namespace verbilo::cli
