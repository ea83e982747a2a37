#pragma once

// What Platform.cpp's journal needs of each platform's files; not for the rest of the
// language data.

#include "Platform.h"

#include <optional>
#include <string>
#include <vector>

namespace MyParser::Platform::Detail {

// One file of a batch as its journal names it, each path relative to its folder.
struct TJournalEntry {
    std::string Temp;   // the temporary file holding the new bytes
    std::string Target; // the file it replaces
    std::string Kept;   // where the old bytes are kept aside; empty for a new file
    TFileId New;        // the temporary file's identity, which its rename keeps
};

// The identity of the file at path itself, links not followed; none when absent.
std::optional<TFileId> IdOf(const std::string& path);
// Renames from over to. Throws EFileError naming to.
void RenameOver(const std::string& from, const std::string& to);
// Removes the file at path; one already gone is no fault. Throws EFileError naming it.
void RemoveFile(const std::string& path);
// Makes the renames and removals in folder durable.
void FlushFolder(const std::string& folder);
// Keeps the file at path aside beside it under a temporary file's name, the same file
// where the system allows a second link, else a copy; answers the name kept. Throws
// EFileError naming path.
std::string KeepAside(const std::string& path);
// Removes the temporary files that interrupted saves left in folder, unless another
// save may still be writing there.
void RemoveLeftovers(const std::string& folder);

// The journal's text and the way back; Parse throws EFileError naming path.
std::string JournalText(const std::vector<TJournalEntry>& entries);
std::vector<TJournalEntry> ParseJournal(std::string_view text, const std::string& path);
// Finishes or rolls back the journal in folder (ending in the delimiter), as the
// comment of TFileReplacer tells, then removes it and the kept copies. Throws EFileError
// naming the folder when it cannot.
void FinishJournal(const std::string& folder);

} // namespace MyParser::Platform::Detail
