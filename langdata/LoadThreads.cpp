#include "LoadThreads.h"

#include <algorithm>
#include <thread>

namespace MyParser {

namespace {

// Benchmark figures (1) and (6) need these threads: one thread parses at about a fifth of
// the speed of plain reads, and more than eight gain little on top of the reads.
constexpr std::size_t MaxLoadThreads = 8;

// The threads of the folder load that the calling thread is one of; 1 outside any.
thread_local std::size_t folderLoadThreads = 1;

} // namespace

std::size_t LoadThreadLimit() {
    // Asked once: the system answers hardware_concurrency by reading a file, and the load
    // asks for every file of a folder (three times a file made 22 000 system calls of
    // the 50 MB folder's 34 000, verbilo-cli find 10 ms slower, benchmark figure 4).
    static const std::size_t limit =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), MaxLoadThreads);
    return limit;
}

TFolderLoadThread::TFolderLoadThread(std::size_t threads) : outer_(folderLoadThreads) {
    folderLoadThreads = std::max<std::size_t>(threads, 1);
}

TFolderLoadThread::~TFolderLoadThread() {
    folderLoadThreads = outer_;
}

std::size_t PartThreads(std::size_t parts) {
    return std::clamp<std::size_t>(LoadThreadLimit() / folderLoadThreads, 1,
                                   std::max<std::size_t>(parts, 1));
}

std::size_t PartsFor(std::size_t bytes) {
    return bytes < 2 * MinPartBytes
               ? 1
               : std::clamp<std::size_t>(bytes / MinPartBytes, 1, LoadThreadLimit());
}

} // namespace MyParser
