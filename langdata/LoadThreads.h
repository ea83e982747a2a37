#pragma once

// The threads that loads spread their work over: the files of a folder, and the parts of
// one large file. The parts of a file share the threads its folder's load leaves, so that
// a folder of large files, each parsed in parts, takes no more threads than a folder of
// small ones.

#include <cstddef>

namespace MyParser {

// The most threads that one load keeps at work at once, the one that asked included.
std::size_t LoadThreadLimit();

// While it lives, the calling thread is one of threads that load the files of a folder
// together.
class TFolderLoadThread {
public:
    explicit TFolderLoadThread(std::size_t threads);
    ~TFolderLoadThread();
    TFolderLoadThread(const TFolderLoadThread&) = delete;
    TFolderLoadThread& operator=(const TFolderLoadThread&) = delete;

private:
    std::size_t outer_;
};

// The threads, the calling one among them, that the parts of a file are spread over: up
// to parts, within the share of the limit that each thread of the folder's load has.
std::size_t PartThreads(std::size_t parts);

// The fewest bytes of a file that one thread of its load takes: a file of less than twice
// this, as every file of a real pack is, is split and parsed whole on one thread.
constexpr std::size_t MinPartBytes = std::size_t(4) << 20;

// How many parts a file of bytes is split and parsed in.
std::size_t PartsFor(std::size_t bytes);

} // namespace MyParser
