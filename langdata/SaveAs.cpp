/*
 * Writes a pack into another folder through SaveToFolder and makes that folder the pack's own once
 * the save succeeds. InspectSaveAsTarget only looks, so a caller can ask before SaveLangFilesAs
 * replaces anything.
 */
#include "SaveAs.h"

#include "Platform.h"

namespace MyParser {

TSaveAsTarget InspectSaveAsTarget(const std::string& folder, const std::string& englishFolder) {
    TSaveAsTarget target;
    target.IsEnglishFolder = !englishFolder.empty() && Platform::SamePlace(folder, englishFolder);
    target.LanguageFiles = Platform::ListLanguageFiles(Platform::IncludeTrailingDelimiter(folder));
    return target;
}

void SaveLangFilesAs(TLangFiles& files, const std::string& folder,
                     const std::string& englishFolder, TSaveOptions options) {
    // Checked before the folder is created, so a refusal leaves the disk untouched.
    if (!englishFolder.empty() && Platform::SamePlace(folder, englishFolder)) {
        throw ELangDataError("Cannot save the translation into \"" + folder +
                             "\": it is the English folder");
    }
    if (!Platform::FileStateOf(folder).Exists) {
        Platform::CreateNewFolder(folder);
    }
    const std::string marksPath =
        Platform::IncludeTrailingDelimiter(folder) + std::string(TReviewMarks::FileName);
    const bool marksChanged = files.ReviewMarks.Changed();
    // Unchanged marks are flagged as changed too, because the target folder lacks them or holds
    // others.
    if (!files.ReviewMarks.Empty() || Platform::FileStateOf(marksPath).Exists) {
        files.ReviewMarks.SetChanged(true);
    }
    // Half a pack in a new folder would be a pack that never was.
    options.Whole = true;
    try {
        files.SaveToFolder(folder, true, options);
    } catch (...) {
        // Not written: as changed as before the attempt.
        if (files.ReviewMarks.Changed()) {
            // Put back only if the flag is still set.
            files.ReviewMarks.SetChanged(marksChanged);
        }
        throw;
    }
    // Reached only when nothing was thrown.
    files.Folder = folder;
}

} // namespace MyParser
