#include "BlockOutput.h"

#include <algorithm>
#include <cstring>

namespace verbilo::cli {

TBlockOutput::TBlockOutput(std::FILE* to) : to_(to), block_(Block) {
    setp(block_.data(), block_.data() + block_.size());
}

TBlockOutput::~TBlockOutput() {
    sync();
}

bool TBlockOutput::WriteBlock() {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    if (!failed_ && size > 0 && std::fwrite(pbase(), 1, size, to_) != size) {
        failed_ = true;
    }
    setp(block_.data(), block_.data() + block_.size());
    return !failed_;
}

TBlockOutput::int_type TBlockOutput::overflow(int_type c) {
    if (!WriteBlock()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize TBlockOutput::xsputn(const char* s, std::streamsize n) {
    std::streamsize done = 0;
    while (done < n) {
        if (pptr() == epptr() && !WriteBlock()) {
            return done;
        }
        const std::streamsize room = epptr() - pptr();
        const std::streamsize take = std::min(room, n - done);
        std::memcpy(pptr(), s + done, static_cast<std::size_t>(take));
        // pbump takes an int: a piece of more than 2 GiB goes in several steps.
        pbump(static_cast<int>(take));
        done += take;
    }
    return done;
}

int TBlockOutput::sync() {
    if (!WriteBlock() || std::fflush(to_) != 0) {
        failed_ = true;
    }
    return failed_ ? -1 : 0;
}

} // namespace verbilo::cli
