/*
 * Lists folders in one fixed order, tells what stands at a path, and writes, parses and finishes
 * the journal that makes a batch of file replacements whole. The journal's path starts in
 * TFileReplacer::Commit, which writes JournalText's output beside the files before its first
 * rename. After a kill, the next TFolderLock on that folder calls FinishJournal, which reads the
 * text back through ParseJournal and completes or undoes the renames. FinishInterruptedSave forces
 * that step before a load. FinishJournal must run with the folder's lock held, since it renames
 * and deletes files there.
 */
#include "Platform.h"

#include "AsciiCase.h"
#include "Errors.h"
#include "PlatformDetail.h"
#include "TabFields.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace MyParser::Platform {

bool ListingOrder(const std::string& a, const std::string& b) {
    // Bytes are taken as unsigned, so those from 0x80 up sort after ASCII on platforms where char
    // is signed too.
    const auto byCapitals = [](unsigned char x, unsigned char y) {
        return AsciiUpper(x) <=> AsciiUpper(y);
    };
    const auto order =
        std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end(), byCapitals);
    // "A.php" and "a.php" tie by capitals; plain bytes then put "A.php" first, so that sorting
    // does not depend on the order the system listed them in.
    return order != 0 ? order < 0 : a < b;
}

namespace {

namespace fs = std::filesystem;

bool EndsWithNoCase(std::string_view name, std::string_view suffix) {
    // The size is tested first because a shorter name would make the start of substr wrap around
    // and throw.
    return name.size() >= suffix.size() &&
           EqualAsciiNoCase(name.substr(name.size() - suffix.size()), suffix);
}

// Hidden, or a temporary file of a save.
bool IsLeftOut(std::string_view name) {
    return name.empty() || name.front() == '.' ||
           (name.front() == '~' && EndsWithNoCase(name, ".tmp"));
}

} // namespace

TEntryKind EntryKindOf(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // status follows links, so a link to nothing also reads as not found; symlink_status looks at
    // the link itself to tell the two apart. Any other failure, such as a denied folder, ends as
    // Other.
    if (status.type() == fs::file_type::not_found) {
        return fs::is_symlink(fs::symlink_status(path, error)) ? TEntryKind::DanglingLink
                                                               : TEntryKind::Missing;
    }
    if (fs::is_directory(status)) {
        return TEntryKind::Folder;
    }
    return fs::is_regular_file(status) ? TEntryKind::File : TEntryKind::Other;
}

std::vector<std::string> ListFiles(const std::string& folder, std::string_view extension) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty list; a fault midway ends the loop and keeps
    // the names found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        // A separate error code, so that one entry that cannot be looked at is skipped without
        // ending the loop.
        std::error_code statError;
        if (!IsLeftOut(name) && EndsWithNoCase(name, extension) &&
            it->is_regular_file(statError)) {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end(), ListingOrder);
    return names;
}

std::vector<std::string> ListFilesUnder(const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code statError;
        if (IsLeftOut(name)) {
            // Only the last part of each path is tested, so without this the files inside a hidden
            // folder would be listed.
            if (it->is_directory(statError)) {
                it.disable_recursion_pending();
            }
            continue;
        }
        if (it->is_regular_file(statError)) {
            paths.push_back(it->path().lexically_relative(folder).generic_string());
        }
    }
    std::sort(paths.begin(), paths.end(), ListingOrder);
    return paths;
}

void TFileReplacer::Stage(const std::string& path, std::string_view content) {
    Stage(path, [content](const TPut& put) { put(content); });
}

bool SamePlace(const std::string& a, const std::string& b) {
    if (a == b) {
        return true;
    }
    const TFileState fileA = FileStateOf(a);
    const TFileState fileB = FileStateOf(b);
    // A zero identity means the file exists but could not be looked at; it proves nothing, so
    // names and folders decide instead.
    if (fileA.Exists && fileB.Exists && fileA.Id != TFileId{}) {
        return fileA.Id == fileB.Id;
    }
    const std::string nameA = ExtractFileName(a);
    if (nameA != ExtractFileName(b)) {
        return false;
    }
    // For "new.php" and "./new.php", neither there yet, the folders are "." and "./", which have
    // the same identity.
    const auto folderOf = [&nameA](const std::string& path) {
        const std::string folder = path.substr(0, path.size() - nameA.size());
        return folder.empty() ? std::string(".") : folder;
    };
    const TFileState folderA = FileStateOf(folderOf(a));
    // Two missing folders both have the zero identity and would count as equal without these
    // checks.
    return folderA.Exists && folderA.Id != TFileId{} && folderA.Id == FileStateOf(folderOf(b)).Id;
}

void FinishInterruptedSave(const std::string& folder) {
    // Without a journal no lock is taken, so loading from a folder that cannot be written still
    // works.
    if (!Detail::IdOf(IncludeTrailingDelimiter(folder) + std::string(JournalName))) {
        return;
    }
    // The constructor does the work: once it holds the folder it finishes the journal. It waits,
    // since the journal may belong to a save still running.
    const TFolderLock lock(folder, true);
    if (!lock.Held()) {
        throw EFileError("Cannot load folder", folder,
                         "a save into it was interrupted, and its journal (" +
                             std::string(JournalName) +
                             ") cannot be finished without writing into the folder (" +
                             lock.WhyNotHeld() + "); its files are half written");
    }
}

// In the POSIX code a batch of one file writes no journal, which lets Commit write the journal
// itself through this function without recursing.
void ReplaceFile(const std::string& path, std::string_view content) {
    TFileReplacer replacer;
    replacer.Stage(path, content);
    replacer.Commit();
}

namespace Detail {

namespace {

// ParseJournal demands exactly these bytes, so changing them makes journals already on disk
// unreadable.
constexpr std::string_view JournalHeader =
    "# Verbilo save journal: temporary file, file, old file kept as, identity of the new file\n";

// A name of the journal's folder, never a path that leads out of it: a journal is a file
// like any other, which anyone who can write the folder can write.
bool ParseName(std::string_view field, std::string& name) {
    name.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        char c = field[i];
        // Undoes the escapes: backslash and "t" give a tab, and a backslash before any other
        // character gives that character.
        if (c == '\\' && i + 1 < field.size()) {
            const char next = field[++i];
            c = next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        }
        // Tested after unescaping, so an escaped delimiter is refused too. A zero byte would cut
        // the name short in system calls.
        if (c == '/' || c == '\0' || (PathDelimiter == '\\' && (c == '\\' || c == ':'))) {
            return false;
        }
        name += c;
    }
    // An empty name passes here; ParseJournal refuses it for Temp and Target.
    return name != "." && name != "..";
}

// The digits must fill the whole field: "12" passes, while "12x" stops early and fails.
bool ParseNumber(std::string_view field, std::uint64_t& value) {
    return !field.empty() &&
           std::from_chars(field.data(), field.data() + field.size(), value).ptr ==
               field.data() + field.size();
}

} // namespace

std::string JournalText(const std::vector<TJournalEntry>& entries) {
    std::string out(JournalHeader);
    for (const TJournalEntry& entry : entries) {
        AppendTabField(out, entry.Temp);
        out += '\t';
        AppendTabField(out, entry.Target);
        out += '\t';
        // Empty for a new file, which leaves two tabs side by side; the parser counts that as a
        // field.
        AppendTabField(out, entry.Kept);
        out += '\t' + std::to_string(entry.New.Device) + '\t' + std::to_string(entry.New.Index) +
               '\n';
    }
    return out;
}

std::vector<TJournalEntry> ParseJournal(std::string_view text, const std::string& path) {
    if (!text.starts_with(JournalHeader)) {
        throw EFileError("Cannot read file", path, "it is no journal of a save");
    }
    text.remove_prefix(JournalHeader.size());
    std::vector<TJournalEntry> entries;
    int line = 1;
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            throw EFileError("Cannot read file", path, "its last line is cut short");
        }
        std::string_view fields[5];
        std::string_view rest = text.substr(0, end);
        text.remove_prefix(end + 1);
        std::size_t n = 0;
        for (; n < 5 && !rest.empty(); ++n) {
            const std::size_t tab = rest.find('\t');
            fields[n] = rest.substr(0, tab);
            rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
        }
        TJournalEntry entry;
        // The kept name is empty for a file that was new.
        if (n < 4 || !ParseName(fields[0], entry.Temp) || !ParseName(fields[1], entry.Target) ||
            (!fields[2].empty() && !ParseName(fields[2], entry.Kept)) ||
            !ParseNumber(n == 5 ? fields[3] : std::string_view(), entry.New.Device) ||
            !ParseNumber(n == 5 ? fields[4] : std::string_view(), entry.New.Index) ||
            entry.Temp.empty() || entry.Target.empty()) {
            throw EFileError("Cannot read file", path,
                             "line " + std::to_string(line) + " is not what a save writes");
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Can be run again after being cut off itself. Renames already made count as done, and a file
// already put back no longer has its new identity at either name, so the second run takes the same
// direction.
void FinishJournal(const std::string& folder) {
    const std::string journal = folder + std::string(JournalName);
    if (!IdOf(journal)) {
        return;
    }
    try {
        const std::vector<TJournalEntry> entries =
            ParseJournal(ReadFileBytes(journal, nullptr, 1 << 24), journal);
        const auto at = [&folder](const std::string& name) { return folder + name; };
        // A temporary file renamed already is its target now: the rename keeps its identity.
        std::vector<bool> renamed(entries.size());
        bool complete = true;
        // This pass only looks, because the direction must be settled before anything moves. If A
        // is renamed and B's temporary file is still there, the batch is complete and B is renamed
        // too; if B's is gone, A is put back.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const TJournalEntry& entry = entries[i];
            renamed[i] = IdOf(at(entry.Target)) == entry.New;
            complete = complete && (renamed[i] || IdOf(at(entry.Temp)) == entry.New);
        }
        // When rolling back, a target that was not renamed still holds its old bytes and is left
        // alone.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const TJournalEntry& entry = entries[i];
            if (complete && !renamed[i]) {
                RenameOver(at(entry.Temp), at(entry.Target));
            } else if (!complete && renamed[i]) {
                if (entry.Kept.empty()) {
                    RemoveFile(at(entry.Target));
                } else {
                    RenameOver(at(entry.Kept), at(entry.Target));
                }
            }
        }
        // The renames must be durable before the journal goes, and its removal durable before the
        // copies it names are deleted.
        FlushFolder(folder);
        RemoveFile(journal);
        FlushFolder(folder);
        for (const TJournalEntry& entry : entries) {
            RemoveFile(at(entry.Temp));
            if (!entry.Kept.empty()) {
                RemoveFile(at(entry.Kept));
            }
        }
    } catch (const EFileError& e) {
        // A fault before the journal's removal leaves it in place, so the next lock on the folder
        // tries again.
        throw EFileError("Cannot finish the interrupted save in folder", folder, e.what());
    }
}

} // namespace Detail

} // namespace MyParser::Platform
