#include "LoadThreads.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace MyParser {

namespace {

// Benchmark figures (1) and (6) need these threads: one thread parses at about a fifth of
// the speed of plain reads, and more than eight gain little on top of the reads.
constexpr std::size_t MaxLoadThreads = 8;

// The threads at work for loads now, those that asked included.
std::atomic<std::size_t> threadsAtWork{0};

} // namespace

std::size_t LoadThreadLimit() {
    return std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()),
                                 MaxLoadThreads);
}

TLoadThreads::TLoadThreads(std::size_t wanted, bool takeAll) {
    const std::size_t limit = LoadThreadLimit();
    wanted = std::clamp<std::size_t>(wanted, 1, limit);
    std::size_t atWork = threadsAtWork.load();
    do {
        if (takeAll) {
            count_ = wanted;
            taken_ = wanted;
        } else {
            // The calling thread is counted already where a folder's load parses one of
            // its files, and else is no load's.
            const std::size_t free = atWork < limit ? limit - atWork : 0;
            count_ = std::min(wanted, free + 1);
            taken_ = count_ - 1;
        }
    } while (!threadsAtWork.compare_exchange_weak(atWork, atWork + taken_));
}

TLoadThreads::~TLoadThreads() {
    threadsAtWork -= taken_;
}

std::size_t PartsFor(std::size_t bytes) {
    return std::clamp<std::size_t>(bytes / MinPartBytes, 1, LoadThreadLimit());
}

} // namespace MyParser
