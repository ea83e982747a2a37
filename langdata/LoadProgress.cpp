/*
 * Keeps the current progress in a thread-local pointer that scopes set and restore, and counts the
 * files read.
 */
#include "LoadProgress.h"

namespace MyParser {

namespace {

thread_local TLoadProgress* currentProgress = nullptr;

} // namespace

void TLoadProgress::ThrowIfCancelled() const {
    if (cancelled_) {
        throw ELoadCancelled();
    }
}

void TLoadProgress::FileRead(std::uint64_t bytes) {
    bytesRead_ += bytes;
    ++filesRead_;
    if (observer_) {
        observer_(*this);
    }
    // Checked after the observer, so a Cancel made inside it stops the load at this very file.
    ThrowIfCancelled();
}

TLoadProgressScope::TLoadProgressScope(TLoadProgress& progress) : outer_(currentProgress) {
    currentProgress = &progress;
}

TLoadProgressScope::~TLoadProgressScope() {
    currentProgress = outer_;
}

TLoadProgress* TLoadProgressScope::Current() {
    return currentProgress;
}

} // namespace MyParser
