/*
 * Watches LoadLangFiles read a folder of 200 small files through the counters of a TLoadProgress,
 * and cancels it part-way. A TLoadProgressScope ties the progress object to the loads made while
 * the scope lives, and the callback given to the object can stop the load that it is watching.
 */
#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

using namespace MyParser;
using verbilo::test::TempDir;

namespace {

// Enough files for the load's helper threads to share them.
constexpr int FileCount = 200;

// Returns the sum of the sizes written, which the count of bytes read must match exactly.
std::uint64_t WriteFiles(const TempDir& dir) {
    std::uint64_t bytes = 0;
    for (int i = 0; i < FileCount; ++i) {
        const std::string text = verbilo::test::Php(
            "lang_" + std::to_string(i), {"'key' => 'value " + std::to_string(i) + "',"});
        dir.Write("file" + std::to_string(i) + ".php", text);
        bytes += text.size();
    }
    return bytes;
}

} // namespace

TEST(LoadProgress, CountsEveryFileAndByteOfTheThreadsLoads) {
    TempDir dir;
    const std::uint64_t bytes = WriteFiles(dir);
    TLoadProgress progress;
    std::unique_ptr<TLangFiles> set;
    {
        const TLoadProgressScope scope(progress);
        LoadLangFiles(set, dir.Path());
    }
    EXPECT_EQ(set->Count(), FileCount);
    EXPECT_EQ(progress.FilesFound(), std::size_t(FileCount));
    EXPECT_EQ(progress.FilesRead(), std::size_t(FileCount));
    EXPECT_EQ(progress.BytesRead(), bytes);
    // Outside the scope loads count nowhere.
    LoadLangFiles(set, dir.Path());
    EXPECT_EQ(progress.FilesRead(), std::size_t(FileCount));
}

TEST(LoadProgress, ACancelStopsTheLoadAtTheNextFile) {
    TempDir dir;
    WriteFiles(dir);
    // The callback has to reach the object it is passed to, so it goes through a pointer that is
    // set after construction and before the load.
    TLoadProgress* self = nullptr;
    TLoadProgress progress([&self](const TLoadProgress& seen) {
        if (seen.FilesRead() == 10) {
            self->Cancel();
        }
    });
    self = &progress;
    const TLoadProgressScope scope(progress);
    std::unique_ptr<TLangFiles> set;
    EXPECT_THROW(LoadLangFiles(set, dir.Path()), ELoadCancelled);
    // Several threads share the files, so the count is held below the total and not pinned to 10.
    EXPECT_LT(progress.FilesRead(), std::size_t(FileCount));
    // Cancelled before it starts, a load reads nothing.
    TLoadProgress cancelled;
    cancelled.Cancel();
    const TLoadProgressScope inner(cancelled);
    EXPECT_THROW(LoadLangFiles(set, dir.Path()), ELoadCancelled);
    EXPECT_EQ(cancelled.FilesRead(), 0u);
}
