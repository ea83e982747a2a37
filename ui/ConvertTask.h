#pragma once

// One conversion of the local set into another code page, and the check of the converted
// set, made on a thread of its own so that the window goes on answering and repainting
// meanwhile. The thread only reads the sets it was given, which nothing may change until
// the task has ended; the new set is handed over only once the whole conversion
// succeeded.

#include "OpenedSets.h"

#include <QObject>

#include <exception>
#include <memory>
#include <thread>

class TConvertTask : public QObject {
    Q_OBJECT
public:
    // Starts the conversion at once. observer, where given, is told of each file
    // converted, on the task's thread.
    TConvertTask(Session::TPlannedConversion planned,
                 MyParser::TLoadProgress::TFileObserver observer = {}, QObject* parent = nullptr);
    // Cancels a conversion still under way and waits for its thread, which stops at its
    // next file.
    ~TConvertTask() override;
    TConvertTask(const TConvertTask&) = delete;
    TConvertTask& operator=(const TConvertTask&) = delete;

    // What is converted.
    const Session::TPlannedConversion& Planned() const { return planned_; }
    // How far the conversion has come; safe to read while it runs.
    const MyParser::TLoadProgress& Progress() const { return progress_; }
    void Cancel() { progress_.Cancel(); }
    // Blocks until the task's thread has ended; finished is still delivered later.
    void Wait();

    // Once finished: the new set and its findings; no set when the conversion was
    // cancelled. Throws the conversion's error.
    Session::TConvertedLocal TakeResult();

signals:
    // The conversion ended, however it ended; on the thread the task lives in.
    void finished();

private:
    void Run();

    const Session::TPlannedConversion planned_;
    MyParser::TLoadProgress progress_;
    Session::TConvertedLocal result_;
    std::exception_ptr error_;
    std::thread thread_;
};
