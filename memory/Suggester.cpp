/*
 * Answers look-ups on one worker thread. Ask overwrites the single slot next_ and wakes Work,
 * which takes the question out under mutex_. The look-up and the callback run unlocked, so Ask
 * need not wait for them.
 */
#include "Suggester.h"

#include <memory>

namespace Memory {

TSuggester::TSuggester(std::string path, TAnswerHandler onAnswer, int busyTimeoutMs)
    : path_(std::move(path)), onAnswer_(std::move(onAnswer)), busyTimeoutMs_(busyTimeoutMs),
      worker_([this] { Work(); }) {}

TSuggester::~TSuggester() {
    {
        // Set under the lock, so that the worker cannot miss it between its check and its wait.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    asked_.notify_all();
    worker_.join();
}

void TSuggester::Ask(TQuestion question) {
    {
        std::lock_guard lock(mutex_);
        next_ = std::move(question);
    }
    asked_.notify_all();
}

void TSuggester::Work() {
    std::unique_ptr<TTranslationMemory> memory;
    std::unique_lock lock(mutex_);
    for (;;) {
        asked_.wait(lock, [this] { return stopping_ || next_; });
        if (stopping_) {
            return;
        }
        TQuestion question = std::move(*next_);
        next_.reset();
        lock.unlock();
        TAnswer answer{question.Id, {}, {}};
        try {
            if (!memory) {
                memory = std::make_unique<TTranslationMemory>(path_, busyTimeoutMs_);
            }
            answer.Suggestions = memory->Suggest(question.English, question.Language,
                                                 question.Limit, &question.Own);
        } catch (const std::exception& e) {
            // Dropping the connection makes the next question open it afresh, so one failure does
            // not last.
            memory.reset();
            answer.Error = e.what();
        }
        onAnswer_(std::move(answer));
        lock.lock();
    }
}

} // namespace Memory
