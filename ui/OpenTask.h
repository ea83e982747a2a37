#pragma once

// One open of a pair of folders, built on a thread of its own so that the window goes on
// answering and repainting meanwhile; the checks of the new sets follow (TCheckTask). The new sets
// are handed over only once the whole open succeeded; a cancelled or failed open hands over
// nothing.

#include "MemoryPairs.h"
#include "OpenedSets.h"

#include <QObject>

#include <exception>
#include <memory>
#include <optional>
#include <thread>

class TOpenTask : public QObject {
    Q_OBJECT
public:
    // Starts the open at once; an upgrade fills new words from memory where one is given,
    // which the task then owns and asks only on its own thread. observer, where given, is
    // told of each file read on the loading threads.
    TOpenTask(Session::TOpenFolders folders, std::unique_ptr<Memory::TTranslationMemory> memory,
              MyParser::TLoadProgress::TFileObserver observer = {}, QObject* parent = nullptr);
    // Cancels an open still under way and waits for its thread, which stops at its next
    // file or step.
    ~TOpenTask() override;
    TOpenTask(const TOpenTask&) = delete;
    TOpenTask& operator=(const TOpenTask&) = delete;

    const Session::TOpenFolders& Folders() const { return folders_; }
    // How far the loads have come; safe to read while the open runs.
    const MyParser::TLoadProgress& Progress() const { return progress_; }
    // The open stops at its next file or step and then ends with nothing.
    void Cancel() { progress_.Cancel(); }
    bool Cancelled() const { return progress_.Cancelled(); }
    // Blocks until the open's thread has ended; finished is still delivered later.
    void Wait();

    // Once finished: the new sets, indexed for reading on several threads and not yet
    // checked; none when the open was cancelled. Throws the open's error.
    std::optional<Session::TOpenedSets> TakeResult();

signals:
    // The open ended, however it ended; on the thread the task lives in.
    void finished();

private:
    void Run();

    std::unique_ptr<Memory::TTranslationMemory> memory_;
    MyParser::TMemoryFill fill_;
    Session::TOpenFolders folders_;
    MyParser::TLoadProgress progress_;
    std::optional<Session::TOpenedSets> result_;
    std::exception_ptr error_;
    std::thread thread_;
};
