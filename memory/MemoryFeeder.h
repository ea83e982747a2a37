#pragma once

// Feeding the memory without making anyone wait: a load or a save hands over the words
// of its translation and goes on, and a thread of the feeder's own turns them into pairs
// and adds them.

#include "MemoryPairs.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Memory {

class TMemoryFeeder {
public:
    // Called on the feeder's thread with the message of an error, e.g. a damaged database.
    using TErrorHandler = std::function<void(const std::string& message)>;

    // Feeds the database at path, opened on first use.
    explicit TMemoryFeeder(std::string path, TErrorHandler onError = {});
    // Adds what was handed over, then stops.
    ~TMemoryFeeder();
    TMemoryFeeder(const TMemoryFeeder&) = delete;
    TMemoryFeeder& operator=(const TMemoryFeeder&) = delete;

    // Hands words over; returns at once.
    void Feed(TRawPairs words);
    // Waits until everything handed over until now is in the memory or has failed.
    void Wait();

private:
    void Work();

    const std::string path_;
    const TErrorHandler onError_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<TRawPairs> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace Memory
