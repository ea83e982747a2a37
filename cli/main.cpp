#include "BlockOutput.h"
#include "Cli.h"

#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace {

// The arguments as the command line's Unicode text in UTF-8, which argv, in the ANSI code
// page, cannot always hold; empty when the system does not split it as argv has it.
std::vector<std::string> Utf8Arguments(std::size_t count) {
    int n = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &n);
    std::vector<std::string> args;
    if (!wide) {
        return args;
    }
    for (int i = 1; i < n; ++i) {
        const int size = static_cast<int>(wcslen(wide[i]));
        const int length =
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], size, nullptr, 0, nullptr, nullptr);
        std::string arg(static_cast<std::size_t>(length), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, wide[i], size, arg.data(), length, nullptr, nullptr);
        args.push_back(std::move(arg));
    }
    ::LocalFree(wide);
    if (args.size() != count) {
        args.clear();
    }
    return args;
}

} // namespace
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // The results are raw bytes with LF line ends, also here.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::ios::sync_with_stdio(false);
    verbilo::cli::TBlockOutput results(stdout);
    std::streambuf* const standard = std::cout.rdbuf(&results);
    const std::vector<std::string> args(argv + 1, argv + argc);
#ifdef _WIN32
    const int status = verbilo::cli::Run(args, std::cout, std::cerr, Utf8Arguments(args.size()));
#else
    // Here the arguments are bytes, which a UTF-8 terminal gives as UTF-8.
    const int status = verbilo::cli::Run(args, std::cout, std::cerr);
#endif
    // std::cout outlives main and flushes at exit.
    std::cout.rdbuf(standard);
    return status;
}
