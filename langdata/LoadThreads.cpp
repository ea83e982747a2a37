#include "LoadThreads.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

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

void RunOnLoadThreads(std::size_t wanted, const std::function<void()>& work, bool takeAll) {
    const std::size_t limit = LoadThreadLimit();
    wanted = std::clamp<std::size_t>(wanted, 1, limit);
    // The calling thread counts as at work while it runs work: the parts of a file that a
    // folder's load reads then find fewer threads free.
    std::size_t taken = 1;
    std::size_t atWork = threadsAtWork.load();
    for (;;) {
        const std::size_t free = atWork + 1 < limit ? limit - atWork - 1 : 0;
        taken = 1 + std::min(wanted - 1, takeAll ? wanted - 1 : free);
        if (threadsAtWork.compare_exchange_weak(atWork, atWork + taken)) {
            break;
        }
    }
    struct TGiveBack {
        std::size_t& Taken;
        ~TGiveBack() { threadsAtWork -= Taken; }
    } giveBack{taken};
    std::vector<std::jthread> helpers;
    helpers.reserve(taken - 1);
    for (std::size_t t = 1; t < taken; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the others do the work
        }
    }
    // Those not given go back at once; the rest when their work is done.
    threadsAtWork -= taken - 1 - helpers.size();
    taken = 1 + helpers.size();
    work();
    // The helpers are joined before the count of them goes back.
    helpers.clear();
}

} // namespace MyParser

namespace MyParser {

std::size_t PartsFor(std::size_t bytes) {
    return std::clamp<std::size_t>(bytes / MinPartBytes, 1, LoadThreadLimit());
}

} // namespace MyParser
