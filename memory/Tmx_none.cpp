// TMX in a build without libxml2: none, and asking for it says so.

#include "Tmx.h"

namespace Memory {

namespace {

[[noreturn]] void Unavailable(const std::string& path) {
    throw ETmxError("The TMX file \"" + path +
                    "\" cannot be used: this build of Verbilo was made without libxml2");
}

} // namespace

bool TmxAvailable() {
    return false;
}

struct TTmxWriter::TImpl {};

TTmxWriter::TTmxWriter(std::string path) : path_(std::move(path)) {
    Unavailable(path_);
}

TTmxWriter::~TTmxWriter() = default;

bool TTmxWriter::Write(const TPair&) {
    return false;
}

void TTmxWriter::Finish() {}

std::vector<TPair> ReadTmx(const std::string& path) {
    Unavailable(path);
}

} // namespace Memory
