#include "ConvertTask.h"

TConvertTask::TConvertTask(Session::TPlannedConversion planned,
                           MyParser::TLoadProgress::TFileObserver observer, QObject* parent)
    : QObject(parent), planned_(std::move(planned)), progress_(std::move(observer)) {
    // Last, once everything the thread reads is in place.
    thread_ = std::thread([this] { Run(); });
}

TConvertTask::~TConvertTask() {
    Cancel();
    Wait();
}

void TConvertTask::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void TConvertTask::Run() {
    try {
        const MyParser::TLoadProgressScope scope(progress_);
        result_ = Session::BuildConversion(planned_, true);
    } catch (const MyParser::ELoadCancelled&) {
        result_ = {};
    } catch (...) {
        error_ = std::current_exception();
    }
    // A cancel that came after the last file still hands over nothing: the caller has
    // gone back to what it had.
    if (progress_.Cancelled()) {
        result_ = {};
        error_ = nullptr;
    }
    // Delivered on the task's own thread; dropped with the task when it goes first.
    QMetaObject::invokeMethod(this, &TConvertTask::finished, Qt::QueuedConnection);
}

Session::TConvertedLocal TConvertTask::TakeResult() {
    if (error_) {
        std::rethrow_exception(std::exchange(error_, nullptr));
    }
    return std::move(result_);
}
