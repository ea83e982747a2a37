#pragma once

#include <cstdio>
#include <streambuf>
#include <vector>

namespace verbilo::cli {

// A stream buffer that passes what is written to a C stream in blocks of blockBytes. The
// standard file buffer writes every piece of a kilobyte or more on its own, so that a
// listing of long values reached a pipe in writes of a few kilobytes: verbilo-cli find
// must keep within 1.5 times grep -ric over the same files (benchmark figure 4).
// A failed write fails the stream (sync and overflow answer so), as with any stream buffer.
class TBlockOutput : public std::streambuf {
public:
    explicit TBlockOutput(std::FILE* file, std::size_t blockBytes = std::size_t(1) << 20);
    TBlockOutput(const TBlockOutput&) = delete;
    TBlockOutput& operator=(const TBlockOutput&) = delete;
    ~TBlockOutput() override;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    // Writes the bytes held, and flushes the C stream; false when that failed.
    bool WriteHeld();

    std::FILE* file_;
    std::vector<char> block_;
};

} // namespace verbilo::cli
