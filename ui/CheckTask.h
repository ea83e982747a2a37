#pragma once

// The checks of the sets a load has just brought into the window, made on a thread of
// their own, so that the window shows the sets and their first word before the findings.
// Both threads only read the sets meanwhile; nothing may change or free them before the
// task has ended.

#include "MemoryPairs.h"
#include "MyParser.h"

#include <QObject>

#include <exception>
#include <optional>
#include <thread>

class TCheckTask : public QObject {
    Q_OBJECT
public:
    // Starts the checks of local against english at once; the sets must have been indexed
    // for reading on several threads (IndexForReading). observer, where given, is told on
    // the task's thread before the checks begin.
    TCheckTask(const MyParser::TLangFiles& english, const MyParser::TLangFiles& local,
               const MyParser::TLangFiles* previousEnglish,
               MyParser::TLoadProgress::TFileObserver observer = {}, QObject* parent = nullptr);
    // Cancels and waits for the thread.
    ~TCheckTask() override;
    TCheckTask(const TCheckTask&) = delete;
    TCheckTask& operator=(const TCheckTask&) = delete;

    // Checks not begun yet are not made; checks under way end first (Wait).
    void Cancel() { progress_.Cancel(); }
    // Blocks until the task's thread has ended; finished is still delivered later.
    void Wait();

    // Once ended: the findings, none when cancelled before they were made. Throws the
    // checks' error.
    std::optional<MyParser::TCheckResult> TakeChecks();
    // Once ended: the translation's pairs for the memory, copied beside the checks.
    Memory::TRawPairs TakePairs() { return std::move(pairs_); }

signals:
    // The checks ended, however they ended; on the thread the task lives in.
    void finished();

private:
    void Run();

    const MyParser::TLangFiles& english_;
    const MyParser::TLangFiles& local_;
    const MyParser::TLangFiles* previousEnglish_;
    MyParser::TLoadProgress::TFileObserver observer_;
    // Only its cancel is used.
    MyParser::TLoadProgress progress_;
    std::optional<MyParser::TCheckResult> checks_;
    Memory::TRawPairs pairs_;
    std::exception_ptr error_;
    std::thread thread_;
};
