#pragma once

// One conversion of the local set into another code page, made on a thread of its own so
// that the window goes on answering and repainting meanwhile. The thread only reads the
// set it converts, which nothing may change until the task has ended; the new set is
// handed over only once the whole conversion succeeded.

#include "MyParser.h"

#include <QObject>

#include <exception>
#include <memory>
#include <thread>

class TConvertTask : public QObject {
    Q_OBJECT
public:
    // Starts the conversion at once. observer, where given, is told of each file
    // converted, on the task's thread.
    TConvertTask(MyParser::TConversionPlan plan,
                 MyParser::TLoadProgress::TFileObserver observer = {}, QObject* parent = nullptr);
    // Cancels a conversion still under way and waits for its thread, which stops at its
    // next file.
    ~TConvertTask() override;
    TConvertTask(const TConvertTask&) = delete;
    TConvertTask& operator=(const TConvertTask&) = delete;

    // The set converted.
    const MyParser::TLangFiles& Source() const { return plan_.Files(); }
    // How far the conversion has come; safe to read while it runs.
    const MyParser::TLoadProgress& Progress() const { return progress_; }
    void Cancel() { progress_.Cancel(); }
    // Blocks until the task's thread has ended; finished is still delivered later.
    void Wait();

    // Once finished: the new set; none when the conversion was cancelled. Throws the
    // conversion's error.
    std::unique_ptr<MyParser::TLangFiles> TakeResult();

signals:
    // The conversion ended, however it ended; on the thread the task lives in.
    void finished();

private:
    void Run();

    const MyParser::TConversionPlan plan_;
    MyParser::TLoadProgress progress_;
    std::unique_ptr<MyParser::TLangFiles> result_;
    std::exception_ptr error_;
    std::thread thread_;
};
