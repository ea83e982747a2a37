#pragma once

#include <cstdio>
#include <streambuf>
#include <vector>

namespace verbilo::cli {

// A stream buffer that hands what is written to a C stream in blocks of Block bytes,
// however long or short each piece: the standard output's own buffer writes every piece
// longer than its room on its own, and a listing of long values went out in tens of
// thousands of small writes (benchmark figure 6, within 3 times cat). A write that fails
// fails the stream; nothing is written after it.
class TBlockOutput : public std::streambuf {
public:
    static constexpr std::size_t Block = std::size_t(1) << 20;

    // to is written to, never closed; it should be unbuffered, the blocks being large.
    explicit TBlockOutput(std::FILE* to);
    ~TBlockOutput() override;
    TBlockOutput(const TBlockOutput&) = delete;
    TBlockOutput& operator=(const TBlockOutput&) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    // Writes what the block holds; false once a write failed.
    bool WriteBlock();

    std::FILE* to_;
    std::vector<char> block_;
    bool failed_ = false;
};

} // namespace verbilo::cli
