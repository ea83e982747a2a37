#pragma once

// The threads that loads spread their work over: the files of a folder, and the parts of
// one large file. They share one count of the threads at work, so that a folder of large
// files, each parsed in parts, takes no more threads than the processors give a load.

#include <cstddef>
#include <functional>

namespace MyParser {

// The most threads that loads keep at work at once, those that asked for them included.
std::size_t LoadThreadLimit();

// Runs work on the calling thread and on up to wanted - 1 more threads, as many as the
// loads at work leave free, taking them for as long as work runs; returns once every run of
// work has returned. work takes its share of the tasks itself (from a shared counter, say),
// so that it does all of them when it runs alone. With takeAll, the threads are taken
// even when other loads already have their share (a folder's files, which ask first); the
// parts of a file take only what is free. Threads that the system does not give leave
// the work to the others.
void RunOnLoadThreads(std::size_t wanted, const std::function<void()>& work, bool takeAll = false);

} // namespace MyParser

namespace MyParser {

// The fewest bytes of a file that one thread of its load takes: a file of less than twice
// this, as every file of a real pack is, is split and parsed whole on one thread.
constexpr std::size_t MinPartBytes = std::size_t(4) << 20;

// How many parts a file of bytes is split and parsed in.
std::size_t PartsFor(std::size_t bytes);

} // namespace MyParser
