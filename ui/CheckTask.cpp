#include "CheckTask.h"

TCheckTask::TCheckTask(const MyParser::TLangFiles& english, const MyParser::TLangFiles& local,
                       const MyParser::TLangFiles* previousEnglish,
                       MyParser::TLoadProgress::TFileObserver observer, QObject* parent)
    : QObject(parent), english_(english), local_(local), previousEnglish_(previousEnglish),
      observer_(std::move(observer)) {
    // Last, once everything the thread reads is in place.
    thread_ = std::thread([this] { Run(); });
}

TCheckTask::~TCheckTask() {
    Cancel();
    Wait();
}

void TCheckTask::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void TCheckTask::Run() {
    try {
        if (observer_) {
            observer_(progress_);
        }
        progress_.ThrowIfCancelled();
        // The copy takes about half the checks' time on one thread: made beside them, so
        // that the findings come in sooner (figure 5).
        std::exception_ptr copyError;
        std::jthread copy([this, &copyError] {
            try {
                pairs_ = Memory::RawPairsOf(english_, local_);
            } catch (...) {
                copyError = std::current_exception();
            }
        });
        checks_ = MyParser::CheckLangFiles(english_, local_, previousEnglish_);
        copy.join();
        if (copyError) {
            std::rethrow_exception(copyError);
        }
    } catch (const MyParser::ELoadCancelled&) {
        // Checks made already are still handed over: they fit the sets, which are as
        // they were.
    } catch (...) {
        error_ = std::current_exception();
    }
    // Delivered on the task's own thread; dropped with the task when it goes first.
    QMetaObject::invokeMethod(this, &TCheckTask::finished, Qt::QueuedConnection);
}

std::optional<MyParser::TCheckResult> TCheckTask::TakeChecks() {
    if (error_) {
        std::rethrow_exception(std::exchange(error_, nullptr));
    }
    return std::exchange(checks_, std::nullopt);
}
