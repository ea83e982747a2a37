#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace MyParser {

// How many threads share work of items, each thread taking at least perThread of them,
// at most maxThreads and the processors there are; one where there is little work.
inline std::size_t ThreadsFor(std::size_t items, std::size_t perThread, std::size_t maxThreads) {
    return std::clamp<std::size_t>(
        items / perThread, 1,
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), maxThreads));
}

// Calls work() on threads of its own and on this one, and waits for them all.
template <class Work> void OnThreads(std::size_t threads, Work&& work) {
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the others do the work
        }
    }
    work();
}

} // namespace MyParser
