#include "ConvertTask.h"

#include "OpenedSets.h"

TConvertTask::TConvertTask(MyParser::TConversionPlan plan,
                           MyParser::TLoadProgress::TFileObserver observer, QObject* parent)
    : QObject(parent), plan_(std::move(plan)), progress_(std::move(observer)) {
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
        result_ = Session::BuildConversion(plan_);
    } catch (const MyParser::ELoadCancelled&) {
        result_.reset();
    } catch (...) {
        error_ = std::current_exception();
    }
    // A cancel that came after the last file still hands over nothing: the caller has
    // gone back to what it had.
    if (progress_.Cancelled()) {
        result_.reset();
        error_ = nullptr;
    }
    // Delivered on the task's own thread; dropped with the task when it goes first.
    QMetaObject::invokeMethod(this, &TConvertTask::finished, Qt::QueuedConnection);
}

std::unique_ptr<MyParser::TLangFiles> TConvertTask::TakeResult() {
    if (error_) {
        std::rethrow_exception(std::exchange(error_, nullptr));
    }
    return std::move(result_);
}
