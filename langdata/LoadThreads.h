#pragma once

// The threads that loads spread their work over: the files of a folder, and the parts of
// one large file. They share one count of the threads at work, so that a folder of large
// files, each parsed in parts, takes no more threads than the processors give a load.

#include <cstddef>

namespace MyParser {

// The most threads that loads keep at work at once, those that asked for them included.
std::size_t LoadThreadLimit();

// Threads taken for a load from those the loads share, for as long as it lives: the
// calling thread and Count() - 1 more that the caller may start. A folder's files take
// what they want (takeAll), even beyond what other loads left free; the parts of a file
// take only what is free, which in a folder's load is what its files left.
class TLoadThreads {
public:
    TLoadThreads(std::size_t wanted, bool takeAll);
    ~TLoadThreads();
    TLoadThreads(const TLoadThreads&) = delete;
    TLoadThreads& operator=(const TLoadThreads&) = delete;

    std::size_t Count() const { return count_; }

private:
    std::size_t count_;
    std::size_t taken_; // of the count at work
};

// The fewest bytes of a file that one thread of its load takes: a file of less than twice
// this, as every file of a real pack is, is split and parsed whole on one thread.
constexpr std::size_t MinPartBytes = std::size_t(4) << 20;

// How many parts a file of bytes is split and parsed in.
std::size_t PartsFor(std::size_t bytes);

} // namespace MyParser
