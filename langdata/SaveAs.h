#pragma once

// Save As: a whole pack written into another folder, which then is the pack's folder.

#include "LangFiles.h"

#include <string>
#include <vector>

namespace MyParser {

// What a folder holds that a Save As into it would meet, for the caller to ask about
// before it replaces anything.
struct TSaveAsTarget {
    // The folder is the English one, which a Save As never writes into.
    bool IsEnglishFolder = false;
    // The language files the folder holds already, in listing order: those that the
    // pack has too are replaced, the others stay beside it.
    std::vector<std::string> LanguageFiles;
};

// What a Save As of a pack into folder would meet; a folder that does not exist holds
// nothing. The English folder is recognised however it is spelled.
TSaveAsTarget InspectSaveAsTarget(const std::string& folder, const std::string& englishFolder);

// Writes the whole pack into folder, created when missing, in one batch that puts every
// file in place or none: each file of files, options.OtherFiles, and the review marks (an
// empty list where the folder held one, so that no stale mark stays). folder is then the
// set's Folder, and its files are stamped there. Throws ELangDataError, writing nothing,
// when folder is englishFolder; EFileError when folder cannot be made; otherwise as
// SaveToFolder with options.Whole, the set's Folder left as it was.
void SaveLangFilesAs(TLangFiles& files, const std::string& folder,
                     const std::string& englishFolder, TSaveOptions options = {});

} // namespace MyParser
