#pragma once

// Holds the window's loading (or converting) threads at each file until opened, or until
// the task is cancelled, so that a test can act while a task is under way without
// depending on how fast the machine is.

#include "LoadProgress.h"
#include "WindowDriver.h"

#include <QAction>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace verbilo::test {

class TLoadGate {
public:
    void Pass(const MyParser::TLoadProgress& progress) {
        std::unique_lock lock(mutex_);
        reached_ = true;
        changed_.notify_all();
        // A cancel comes without a word to the gate, so it is looked at now and then.
        while (!open_ && !progress.Cancelled()) {
            changed_.wait_for(lock, std::chrono::milliseconds(10));
        }
    }
    // Waits, with a generous limit, until a loading thread stands at the gate.
    bool WaitReached() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [this] { return reached_; });
    }
    // Whether a thread has stood at the gate, without waiting.
    bool Reached() {
        const std::lock_guard lock(mutex_);
        return reached_;
    }
    void Open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool open_ = false;
};

// Which of the window's commands are on, by name: what a task under way turns off must be
// what it turns on again.
inline std::map<QString, bool> CommandStates(const TWindowDriver& form) {
    std::map<QString, bool> states;
    for (const QAction* action : form.Window().findChildren<QAction*>()) {
        if (!action->objectName().isEmpty()) {
            states[action->objectName()] = action->isEnabled();
        }
    }
    return states;
}

} // namespace verbilo::test
