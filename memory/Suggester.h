#pragma once

// Look-ups that never hold up the one who asks: the window asks for the word it shows as
// the selection moves, and only the latest question is answered, on a thread of the
// suggester's own.

#include "TranslationMemory.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Memory {

// What to look up.
struct TQuestion {
    std::uint64_t Id = 0; // the asker's, handed back with the answer
    std::string English;  // UTF-8, unescaped
    std::string Language;
    TOrigin Own; // the word asked about, never its own suggestion
    std::size_t Limit = 5;
};

struct TAnswer {
    std::uint64_t Id = 0;
    std::vector<TSuggestion> Suggestions;
    std::string Error; // the message of the error that stopped the look-up; empty without one
};

class TSuggester {
public:
    // Called on the suggester's thread.
    using TAnswerHandler = std::function<void(TAnswer&&)>;

    // Looks up in the database at path, opened on first use, each wait for another
    // connection's transaction at most busyTimeoutMs long.
    TSuggester(std::string path, TAnswerHandler onAnswer,
               int busyTimeoutMs = TTranslationMemory::DefaultBusyTimeoutMs);
    // Waits for the look-up under way, if any; the questions not begun are dropped.
    ~TSuggester();
    TSuggester(const TSuggester&) = delete;
    TSuggester& operator=(const TSuggester&) = delete;

    // Asks question in place of any question not yet begun; returns at once.
    void Ask(TQuestion question);

private:
    void Work();

    const std::string path_;
    const TAnswerHandler onAnswer_;
    const int busyTimeoutMs_;
    std::mutex mutex_;
    std::condition_variable asked_;
    std::optional<TQuestion> next_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace Memory
