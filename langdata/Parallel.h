#pragma once

// Work spread over a few threads, for the passes over one large text or set that the
// benchmarks need spread (each caller says which).

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace MyParser {

// The threads worth starting for work of the given bytes: one for each chunk of
// bytesPerThread, at most max and the processors there are, at least one. Cheap enough
// to ask for every small text: the system, which reads a file of its own for the
// answer, is asked for its processors only once.
inline std::size_t ThreadsFor(std::size_t bytes, std::size_t bytesPerThread, std::size_t max = 8) {
    const std::size_t chunks = bytes / std::max<std::size_t>(bytesPerThread, 1);
    if (chunks <= 1) {
        return 1;
    }
    static const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(chunks, 1, std::min(processors, max));
}

// Runs work on up to threads threads, this one among them, and waits for them all; this
// thread calls meanwhile first. Where the system has no more threads, fewer do the work.
template <class Work, class Meanwhile>
void RunOnThreads(std::size_t threads, Work&& work, Meanwhile&& meanwhile) {
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the others do the work
        }
    }
    meanwhile();
    work();
}

template <class Work> void RunOnThreads(std::size_t threads, Work&& work) {
    RunOnThreads(threads, work, [] {});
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
    RunOnThreads(std::min(threads, parts), run);
    for (const std::exception_ptr& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
}

// Makes the parts of [0, parts) with make(part) on up to threads threads of their own,
// and hands each, in order, to take(part, made) on this thread as soon as it and those
// before it are made, while the parts after it are being made: at most window parts made
// and not yet taken at once. Rethrows the first exception of make or take, once the
// threads have stopped.
template <class Made, class Make, class Take>
void MakeInOrder(std::size_t parts, std::size_t threads, std::size_t window, Make&& make,
                 Take&& take) {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<Made>> made(parts);
    std::size_t next = 0;  // the next part to make
    std::size_t taken = 0; // the parts taken
    bool stop = false;
    std::exception_ptr error;
    auto run = [&] {
        for (;;) {
            std::size_t part = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stop || next >= parts || next < taken + window; });
                if (stop || next >= parts) {
                    return;
                }
                part = next++;
            }
            try {
                Made result = make(part);
                const std::lock_guard lock(mutex);
                made[part].emplace(std::move(result));
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!error) {
                    error = std::current_exception();
                }
                stop = true;
            }
            changed.notify_all();
        }
    };
    std::vector<std::jthread> helpers;
    auto stopAll = [&] {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
        helpers.clear();
    };
    for (std::size_t t = 0; t < std::max<std::size_t>(1, std::min(threads, parts)); ++t) {
        try {
            helpers.emplace_back(run);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the others do the work
        }
    }
    try {
        for (std::size_t part = 0; part < parts; ++part) {
            Made result;
            {
                std::unique_lock lock(mutex);
                if (helpers.empty()) {
                    lock.unlock();
                    made[part].emplace(make(part));
                    lock.lock();
                }
                changed.wait(lock, [&] { return made[part].has_value() || error; });
                if (!made[part]) {
                    break;
                }
                result = std::move(*made[part]);
                made[part].reset();
                ++taken;
            }
            changed.notify_all();
            take(part, result);
        }
    } catch (...) {
        stopAll();
        throw;
    }
    stopAll();
    if (error) {
        std::rethrow_exception(error);
    }
}

} // namespace MyParser
