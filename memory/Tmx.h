#pragma once

// TMX 1.4b, the exchange format of translation memories: the memory's pairs written out,
// and the pairs of a TMX file from any tool read in.

#include "TranslationMemory.h"

#include <memory>
#include <string>
#include <vector>

namespace Memory {

// A TMX file that cannot be read or written, or that is not well-formed; the message
// names the file, and the line for a fault in it.
class ETmxError : public MyParser::ELangDataError {
public:
    using MyParser::ELangDataError::ELangDataError;
};

// Whether this build reads and writes TMX (it needs libxml2).
bool TmxAvailable();

// Writes a TMX file pair by pair; the file takes its place at path only once Finish
// returns, so a failed export leaves what was there before.
class TTmxWriter {
public:
    explicit TTmxWriter(std::string path);
    ~TTmxWriter();
    TTmxWriter(const TTmxWriter&) = delete;
    TTmxWriter& operator=(const TTmxWriter&) = delete;

    // One translation unit: the English variant, then the translation's. False, writing
    // nothing, for a pair holding a control character, which XML 1.0 cannot carry.
    bool Write(const TPair& pair);
    void Finish();

private:
    struct TImpl;
    std::string path_;
    std::unique_ptr<TImpl> impl_;
};

// The pairs of the TMX file at path: each unit's variant in the source language (the
// header's srclang, English where it says "*all*") with each of its other variants. A
// unit that Verbilo wrote keeps its origin; any other comes from the file itself. Throws
// ETmxError for a file that cannot be read or is not well-formed TMX.
std::vector<TPair> ReadTmx(const std::string& path);

} // namespace Memory
