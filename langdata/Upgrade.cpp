#include "Upgrade.h"

#include "EnglishChanges.h"
#include "Platform.h"

#include <algorithm>
#include <unordered_map>

namespace MyParser {

namespace {

constexpr std::string_view CommonVariable = "lang_common";
constexpr std::string_view CarriedKeys[] = {"lang_direction", "lang_encoding"};

// Whether a value taken from the old set holds a byte beyond ASCII, which only the old
// set's code page reads right.
bool HoldsImportedText(const TLangFiles& files) {
    for (const TLangFile* file : files) {
        for (const TVariableItem* variable : file->Variables) {
            for (const TWordItem* word : *variable) {
                if (word->Modified && std::any_of(word->Value.begin(), word->Value.end(),
                                                  [](char c) { return c & 0x80; })) {
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace

void LoadLangFiles(std::unique_ptr<TLangFiles>& slot, const std::string& folder) {
    slot.reset();
    slot = std::make_unique<TLangFiles>();
    slot->LoadFromFolder(folder);
}

TReportResult UpgradeLangFiles(const std::string& englishFolder, const std::string& oldLocalFolder,
                               std::unique_ptr<TLangFiles>& localFiles,
                               std::unique_ptr<TLangFiles>& orgFiles, TLog& log,
                               const TLangFiles* previousEnglish) {
    std::unique_ptr<TLangFiles> oldFiles;
    LoadLangFiles(oldFiles, oldLocalFolder);
    LoadLangFiles(localFiles, englishFolder);
    LoadLangFiles(orgFiles, englishFolder);

    TReportResult result;
    log.clear();
    log.emplace_back(DeprecatedWordsHeader);
    log.emplace_back();
    result.NoDeprecatedWords = ReportMissingWords(*oldFiles, *orgFiles, log);
    log.emplace_back();
    log.emplace_back(NewWordsHeader);
    log.emplace_back();
    result.NoNewWords = ImportWords(*localFiles, *oldFiles, log);
    TLog carried;
    if (previousEnglish) {
        CarryByEnglishText(*localFiles, *oldFiles, *previousEnglish, *orgFiles, carried);
    }

    // An old translation that never had a direction or an encoding must not blank the
    // English one that the import kept.
    const TVariableItem* oldCommon = oldFiles->FindVariable(CommonVariable);
    TVariableItem* newCommon = localFiles->FindVariable(CommonVariable);
    for (std::string_view key : CarriedKeys) {
        const TWordItem* old = FindWord(oldCommon, key);
        TWordItem* word = FindWord(newCommon, key);
        if (old && word && !word->ReadOnly) {
            word->SetValue(old->Value);
        }
    }

    // The files the upgraded set will replace are the old translation's: a save into
    // its folder compares with them as they were read, or with their absence.
    std::unordered_map<std::string_view, const TLangFile*> oldByName;
    for (const TLangFile* file : *oldFiles) {
        oldByName.emplace(file->FileName, file);
    }
    const std::string oldFolder = Platform::IncludeTrailingDelimiter(oldLocalFolder);
    for (TLangFile* file : *localFiles) {
        const auto old = oldByName.find(file->FileName);
        file->Stamp = old != oldByName.end() ? old->second->Stamp
                                             : TFileStamp{oldFolder + file->FileName};
    }
    localFiles->UnsavedUpgrade = true;

    // The imported texts are the old translation's bytes, while the lines that the code
    // page would be guessed from are still the English ones.
    if (HoldsImportedText(*localFiles)) {
        localFiles->SetCodePage(oldFiles->CodePage().Name());
    }

    if (previousEnglish) {
        log.emplace_back();
        log.emplace_back(ChangedEnglishHeader);
        log.emplace_back();
        ReportChangedEnglish(*previousEnglish, *orgFiles, *localFiles, log);
        log.emplace_back();
        log.emplace_back(CarriedByEnglishHeader);
        log.emplace_back();
        log.insert(log.end(), carried.begin(), carried.end());
    }
    // The marks lapse by themselves where the English text they were made against changed.
    localFiles->ReviewMarks = oldFiles->ReviewMarks;
    localFiles->ReviewMarks.SetChanged(!localFiles->ReviewMarks.Empty());
    return result;
}

} // namespace MyParser
