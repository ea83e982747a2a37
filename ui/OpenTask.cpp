#include "OpenTask.h"

TOpenTask::TOpenTask(Session::TOpenFolders folders,
                     std::unique_ptr<Memory::TTranslationMemory> memory,
                     MyParser::TLoadProgress::TFileObserver observer, QObject* parent)
    : QObject(parent), memory_(std::move(memory)),
      fill_(memory_ ? Memory::FillFrom(*memory_) : MyParser::TMemoryFill()),
      folders_(std::move(folders)), progress_(std::move(observer)) {
    folders_.Fill = memory_ ? &fill_ : nullptr;
    // Last, once everything the thread reads is in place.
    thread_ = std::thread([this] { Run(); });
}

TOpenTask::~TOpenTask() {
    Cancel();
    Wait();
}

void TOpenTask::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void TOpenTask::Run() {
    try {
        const MyParser::TLoadProgressScope scope(progress_);
        // The checks follow once the window shows the sets, which both then only read.
        result_ = Session::BuildOpen(folders_, false);
        Session::IndexForReading(*result_);
    } catch (const MyParser::ELoadCancelled&) {
        result_.reset();
    } catch (...) {
        error_ = std::current_exception();
    }
    // A cancel that came after the last step still hands over nothing: the caller has
    // gone back to what it had.
    if (Cancelled()) {
        result_.reset();
        error_ = nullptr;
    }
    // Delivered on the task's own thread; dropped with the task when it goes first.
    QMetaObject::invokeMethod(this, &TOpenTask::finished, Qt::QueuedConnection);
}

std::optional<Session::TOpenedSets> TOpenTask::TakeResult() {
    if (error_) {
        std::rethrow_exception(std::exchange(error_, nullptr));
    }
    return std::exchange(result_, std::nullopt);
}
