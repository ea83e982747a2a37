#pragma once

// Work spread over a few threads, for the passes over one large text or set that the
// benchmarks need spread (each caller says which).

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace MyParser {

// The threads worth starting for work of the given bytes: one for each chunk of
// bytesPerThread, at most max and the processors there are, at least one.
inline std::size_t ThreadsFor(std::size_t bytes, std::size_t bytesPerThread, std::size_t max = 8) {
    const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(bytes / std::max<std::size_t>(bytesPerThread, 1), 1,
                                   std::min(processors, max));
}

// Calls work(part) for every part of [0, parts), on up to threads threads (this one
// among them), and waits for them all. Rethrows the exception of the first part that
// threw one; the parts after it are not begun.
template <class Work> void ForEachPart(std::size_t parts, std::size_t threads, Work&& work) {
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> firstFailure{parts};
    std::vector<std::exception_ptr> errors(parts);
    auto run = [&] {
        for (std::size_t i = next++; i < parts && i < firstFailure; i = next++) {
            try {
                work(i);
            } catch (...) {
                errors[i] = std::current_exception();
                for (std::size_t seen = firstFailure; i < seen;) {
                    firstFailure.compare_exchange_weak(seen, i);
                }
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < std::min(threads, parts); ++t) {
            try {
                helpers.emplace_back(run);
            } catch (const std::system_error&) {
                break; // no more threads to be had: the others do the work
            }
        }
        run();
    }
    for (const std::exception_ptr& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
}

} // namespace MyParser
