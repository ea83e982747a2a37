#pragma once

// How far the loads of a thread have come, for a caller on another thread to show and to
// stop: the loads of folders (LoadLangFiles, UpgradeLangFiles and what they call), and a
// conversion (TConversionPlan::Prepare), count each file they read or convert into the
// progress that a TLoadProgressScope gives their thread, and once it is cancelled they
// stop at the next file with ELoadCancelled. What a cancelled load built is let go, so
// the sets its caller holds stay as they were.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace MyParser {

// Thrown by a load whose progress was cancelled. No error to show: the user asked for it.
class ELoadCancelled : public std::runtime_error {
public:
    ELoadCancelled() : std::runtime_error("the load was cancelled") {}
};

class TLoadProgress {
public:
    // Called on the loading thread after each file read, and also from the load's helper
    // threads: for a caller that follows the load file by file rather than looking now
    // and then. It must be safe to call from several threads at once.
    using TFileObserver = std::function<void(const TLoadProgress& progress)>;

    TLoadProgress() = default;
    explicit TLoadProgress(TFileObserver observer) : observer_(std::move(observer)) {}
    TLoadProgress(const TLoadProgress&) = delete;
    TLoadProgress& operator=(const TLoadProgress&) = delete;

    // From any thread: the load stops at its next file.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }
    // Throws ELoadCancelled once Cancel was called.
    void ThrowIfCancelled() const;

    // The loading side: count files were found to read; a file of bytes was read (which
    // throws ELoadCancelled once cancelled).
    void FilesFound(std::size_t count) { filesFound_ += count; }
    void FileRead(std::uint64_t bytes);

    std::size_t FilesFound() const { return filesFound_; }
    std::size_t FilesRead() const { return filesRead_; }
    std::uint64_t BytesRead() const { return bytesRead_; }

private:
    std::atomic<bool> cancelled_{false};
    std::atomic<std::size_t> filesFound_{0};
    std::atomic<std::size_t> filesRead_{0};
    std::atomic<std::uint64_t> bytesRead_{0};
    TFileObserver observer_;
};

// While it lives, the loads made on the thread that made it report to progress. Scopes
// nest; the innermost one counts.
class TLoadProgressScope {
public:
    explicit TLoadProgressScope(TLoadProgress& progress);
    ~TLoadProgressScope();
    TLoadProgressScope(const TLoadProgressScope&) = delete;
    TLoadProgressScope& operator=(const TLoadProgressScope&) = delete;

    // The progress of this thread's loads; none outside any scope.
    static TLoadProgress* Current();

private:
    TLoadProgress* outer_;
};

} // namespace MyParser
