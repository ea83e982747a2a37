/*
 * Hands batches of words from callers to one worker thread. A single mutex guards the queue and
 * both flags, and one condition variable signals new words, the stop and a finished batch. The
 * worker drops the lock while it converts and adds, so Feed never waits for the database.
 */
#include "MemoryFeeder.h"

#include <memory>

namespace Memory {

TMemoryFeeder::TMemoryFeeder(std::string path, TErrorHandler onError)
    : path_(std::move(path)), onError_(std::move(onError)), worker_([this] { Work(); }) {}

TMemoryFeeder::~TMemoryFeeder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void TMemoryFeeder::Feed(TRawPairs words) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(words));
    }
    changed_.notify_all();
}

void TMemoryFeeder::Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void TMemoryFeeder::Work() {
    std::unique_ptr<TTranslationMemory> memory;
    std::unique_lock lock(mutex_);
    for (;;) {
        // A stop request alone doesn't end the loop: the thread returns only once the queue is
        // empty, so batches still queued at destruction are added first.
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            return;
        }
        TRawPairs words = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop; otherwise Wait could see an empty queue while this
        // batch is still being added.
        busy_ = true;
        lock.unlock();
        try {
            if (!memory) {
                memory = std::make_unique<TTranslationMemory>(path_);
            }
            memory->Add(PairsOf(words));
        } catch (const std::exception& e) {
            // A memory that failed once is opened again for the next words: another
            // process may have let go of it.
            memory.reset();
            if (onError_) {
                onError_(e.what());
            }
        }
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

} // namespace Memory
