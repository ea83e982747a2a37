#include "BlockOutput.h"

#ifdef __linux__
#include <fcntl.h>
#endif

namespace verbilo::cli {

TBlockOutput::TBlockOutput(std::FILE* file, std::size_t blockBytes)
    : file_(file), block_(blockBytes > 0 ? blockBytes : 1) {
    setp(block_.data(), block_.data() + block_.size());
#if defined(__linux__) && defined(F_SETPIPE_SZ)
    // A pipe takes 64 KB before the writer waits for the reader, sixteen waits a block;
    // with room for a block, find wrote its results in two thirds of the time. Anything
    // but a pipe, or a pipe the system will not make larger, stays as it is.
    if (const int fd = fileno(file); fd >= 0) {
        (void)::fcntl(fd, F_SETPIPE_SZ, static_cast<int>(block_.size()));
    }
#endif
}

TBlockOutput::~TBlockOutput() {
    WriteHeld();
}

bool TBlockOutput::WriteHeld() {
    const std::size_t held = static_cast<std::size_t>(pptr() - pbase());
    const bool written = std::fwrite(pbase(), 1, held, file_) == held;
    setp(block_.data(), block_.data() + block_.size());
    return std::fflush(file_) == 0 && written;
}

TBlockOutput::int_type TBlockOutput::overflow(int_type c) {
    if (!WriteHeld()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int TBlockOutput::sync() {
    return WriteHeld() ? 0 : -1;
}

} // namespace verbilo::cli
