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
    return std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()),
                                 MaxLoadThreads);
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
    return std::clamp<std::size_t>(bytes / MinPartBytes, 1, LoadThreadLimit());
}

} // namespace MyParser
