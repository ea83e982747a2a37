#include "Upgrade.h"

#include "Convert.h"
#include "EnglishChanges.h"
#include "Language.h"
#include "NotRead.h"
#include "Platform.h"
#include "WordParts.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_map>

namespace MyParser {

namespace {

constexpr std::string_view CarriedKeys[] = {DirectionKey, EncodingKey, IdentifierKey};

// Moves every value that the upgrade took from the old set, the marked words of files,
// from the code page from into to. A value that cannot be moved gets its English text
// back, loses its mark and is reported in log. Answers how many values changed bytes.
// The words go in parts on several threads, so that one large file does too (figure 6).
std::size_t ConvertImportedWords(TLangFiles& files, const TCodePage& from, const TCodePage& to,
                                 std::vector<std::string>& log) {
    const TWorkSplit split;
    const std::vector<TWordPart> parts = WordParts(files, split);
    struct TPartConversion {
        std::size_t Changed = 0;
        std::vector<std::string> NotConverted;
    };
    std::vector<TPartConversion> conversions(parts.size());
    std::size_t changed = 0;
    ForEachPartInOrder(
        parts, split,
        [&](std::size_t p) {
            // A code page converts through state of its own: one a part.
            const TCodePage ownFrom(from.Name());
            const TCodePage ownTo(to.Name());
            const TLangFile& file = *parts[p].File;
            const bool wholeText = file.IsWholeText();
            parts[p].ForEachVariable([&](const TVariableItem& variable, int first, int last) {
                for (int i = first; i < last; ++i) {
                    TWordItem* word = variable[i];
                    if (!word->Modified) {
                        continue;
                    }
                    if (std::optional<std::string> value =
                            wholeText ? ConvertText(word->Value, ownFrom, ownTo)
                                      : ConvertValue(word->Value, ownFrom, ownTo)) {
                        if (*value != word->Value) {
                            word->Value = std::move(*value);
                            ++conversions[p].Changed;
                        }
                        continue;
                    }
                    // Nothing has been saved yet, so the line still holds the English text.
                    word->Value =
                        wholeText ? file.Lines.Text()
                                  : file.Lines[static_cast<std::size_t>(word->LineIndex)].substr(
                                        static_cast<std::size_t>(word->ValueStart - 1),
                                        static_cast<std::size_t>(word->ValueLength));
                    word->Modified = false;
                    conversions[p].NotConverted.push_back(ReportLine(file, variable, *word));
                }
            });
        },
        [&](std::size_t p) {
            changed += conversions[p].Changed;
            std::move(conversions[p].NotConverted.begin(), conversions[p].NotConverted.end(),
                      std::back_inserter(log));
            conversions[p] = {};
        });
    return changed;
}

// Whether name, a path under a pack's folder, is a file of the set rather than of the pack.
bool IsSetFile(const std::string& name, const std::vector<std::string>& languageFiles) {
    const std::string templates = std::string(TemplatesFolder) + "/";
    if (name.starts_with(templates)) {
        const std::string_view rest = std::string_view(name).substr(templates.size());
        return rest.find('/') == std::string_view::npos && rest.ends_with(TemplateExtension);
    }
    return name == StopWordsFile ||
           std::find(languageFiles.begin(), languageFiles.end(), name) != languageFiles.end();
}

// The files of the English pack that are no files of a set, each as the old translation
// has it, or else as English has it, which log lists.
std::vector<TPackFile> PackFilesOf(const std::string& englishFolder, const std::string& oldFolder,
                                   std::vector<std::string>& log) {
    const std::string english = Platform::IncludeTrailingDelimiter(englishFolder);
    const std::string old = Platform::IncludeTrailingDelimiter(oldFolder);
    const std::vector<std::string> languageFiles = Platform::ListLanguageFiles(english);
    std::vector<TPackFile> files;
    for (const std::string& name : Platform::ListFilesUnder(english)) {
        if (IsSetFile(name, languageFiles)) {
            continue;
        }
        if (Platform::EntryKindOf(old + name) == Platform::TEntryKind::File) {
            files.push_back({name, Platform::ReadFileBytes(old + name)});
        } else {
            files.push_back({name, Platform::ReadFileBytes(english + name)});
            log.push_back(name);
        }
    }
    return files;
}

} // namespace

TReportResult UpgradeLangFiles(const std::string& englishFolder, const std::string& oldLocalFolder,
                               std::unique_ptr<TLangFiles>& localFiles,
                               std::unique_ptr<TLangFiles>* orgFiles, TLog& log,
                               const TLangFiles* previousEnglish, const TMemoryFill* fill) {
    std::unique_ptr<TLangFiles> oldFiles;
    LoadLangFiles(oldFiles, oldLocalFolder);
    LoadLangFiles(localFiles, englishFolder);
    // Without a previous English set the English one is loaded once the old set is gone,
    // so that an upgrade holds two sets at a time, not three (figure 6).
    std::unique_ptr<TLangFiles> ownEnglish;
    std::unique_ptr<TLangFiles>& english = orgFiles ? *orgFiles : ownEnglish;
    if (previousEnglish) {
        LoadLangFiles(english, englishFolder);
    }
    const std::string englishCodePage = localFiles->CodePage().Name();
    // Asked while localFiles is still the English set, whose identifier is not the old one's.
    const std::string language = fill ? LanguageOf(*oldFiles, localFiles.get()) : std::string();

    TReportResult result;
    log.clear();
    log.BeginSection(LogSection::DeprecatedWords);
    result.NoDeprecatedWords = ReportMissingWords(*oldFiles, *localFiles, log);
    log.BeginSection(LogSection::NewWords);
    result.NoNewWords = ImportWords(*localFiles, *oldFiles, log);
    std::vector<std::string> carried;
    if (previousEnglish) {
        CarryByEnglishText(*localFiles, *oldFiles, *previousEnglish, *english, carried);
    }

    // An old translation that never had a direction, an encoding or an identifier must
    // not blank the English one that the import kept.
    for (std::string_view key : CarriedKeys) {
        const TWordItem* old = oldFiles->SettingWord(key);
        TWordItem* word = localFiles->SettingWord(key);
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
        file->Stamp =
            old != oldByName.end() ? old->second->Stamp : TFileStamp{oldFolder + file->FileName};
        // A template the old translation lacks is new to its folder, changed or not.
        if (old == oldByName.end() && file->IsWholeText()) {
            file->SetModified();
        }
    }
    std::vector<std::string> copied;
    localFiles->PackFiles = PackFilesOf(englishFolder, oldLocalFolder, copied);
    localFiles->UnsavedUpgrade = true;
    localFiles->Folder = oldLocalFolder;

    // The new files are in the code page that they declare after the carry-over, or else
    // in that of the English files; the texts taken from the old translation move into it.
    std::string codePage = localFiles->EncodingName();
    if (!TCodePage::IsKnown(codePage)) {
        codePage = englishCodePage;
    }
    localFiles->SetCodePage(codePage);
    const TCodePage& from = oldFiles->CodePage();
    const TCodePage& to = localFiles->CodePage();
    std::vector<std::string> notConverted;
    std::size_t converted = 0;
    if (!from.SameAs(to)) {
        converted = ConvertImportedWords(*localFiles, from, to, notConverted);
        localFiles->MarkUnreadableTexts();
    }

    if (previousEnglish) {
        log.BeginSection(LogSection::ChangedEnglish);
        ReportChangedEnglish(*previousEnglish, *english, *localFiles, log);
        log.AddSection(LogSection::CarriedByEnglish, carried);
    }
    // What the old translation holds that the parse passed over is not carried over.
    if (const std::vector<std::string> notRead = NotReadLines(*oldFiles); !notRead.empty()) {
        log.AddSection(LogSection::NotRead, notRead);
    }
    if (!notConverted.empty()) {
        log.AddSection(LogSection::NotConverted, notConverted);
    }
    if (converted > 0) {
        log.emplace_back();
        log.push_back("Converted " + Counted(converted, "word", "words") + " from " + from.Name() +
                      " to " + to.Name());
    }
    if (!oldFiles->SettingWord(IdentifierKey)) {
        if (const TWordItem* identifier = localFiles->SettingWord(IdentifierKey)) {
            log.emplace_back();
            log.push_back("The old translation has no " + std::string(IdentifierKey) +
                          ": the new files still declare English's, \"" +
                          std::string(identifier->Value) + "\"");
        }
    }
    if (!copied.empty()) {
        log.AddSection(LogSection::CopiedFiles, copied);
    }
    std::vector<std::string> notes = oldFiles->LoadNotes;
    notes.insert(notes.end(), localFiles->LoadNotes.begin(), localFiles->LoadNotes.end());
    if (!notes.empty()) {
        log.AddSection(LogSection::PackNotes, notes);
    }
    // The marks lapse by themselves where the English text they were made against changed.
    localFiles->ReviewMarks = oldFiles->ReviewMarks;
    localFiles->ReviewMarks.SetChanged(!localFiles->ReviewMarks.Empty());
    if (fill) {
        std::vector<std::string> filled;
        FillNewWords(*localFiles, TCodePage(englishCodePage), *fill, language, filled);
        if (!filled.empty()) {
            log.AddSection(LogSection::FilledFromMemory, filled);
        }
    }
    if (orgFiles && !previousEnglish) {
        oldFiles.reset();
        LoadLangFiles(english, englishFolder);
    }
    return result;
}

} // namespace MyParser
