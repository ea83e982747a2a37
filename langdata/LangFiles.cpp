#include "LangFiles.h"

#include "LoadProgress.h"
#include "LoadThreads.h"
#include "Parallel.h"
#include "Platform.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <iterator>
#include <system_error>
#include <thread>

namespace MyParser {

namespace {

// Benchmark figure (1) needs these threads: one thread parses at about a fifth of the
// speed of plain reads. The files do not depend on each other, so a few threads load a
// large folder several times faster than one. Small folders take one.
constexpr std::size_t FilesPerLoadThread = 32;

std::size_t LoadThreads(std::size_t files) {
    return std::clamp<std::size_t>(files / FilesPerLoadThread, 1, LoadThreadLimit());
}

// Creates the folders on the way from folder to the file name, "mail_templates/a.tpl",
// that are not there yet.
void MakeFoldersFor(const std::string& folder, std::string_view name) {
    for (std::size_t slash = name.find('/'); slash != std::string_view::npos;
         slash = name.find('/', slash + 1)) {
        std::string path = Platform::IncludeTrailingDelimiter(folder);
        path += name.substr(0, slash);
        Platform::CreateNewFolder(path);
    }
}

// Before the first save of an upgraded set into folder: copies the files of the set that
// stand in folder into a new sibling folder, "<folder>-before-upgrade" (with " 2", " 3",
// ... after it when that is taken), and answers its path; empty when folder holds none of
// them, and then no folder is made. Throws EFileError when a copy fails.
std::string CopyBeforeUpgrade(const std::string& folder, const TLangFiles& files) {
    const std::string from = Platform::IncludeTrailingDelimiter(folder);
    std::vector<std::string> present;
    for (const TLangFile* file : files) {
        if (Platform::FileStateOf(from + file->FileName).Exists) {
            present.push_back(file->FileName);
        }
    }
    if (present.empty()) {
        return {};
    }
    std::string base = from;
    while (base.size() > 1 && base.back() == Platform::PathDelimiter) {
        base.pop_back();
    }
    base += "-before-upgrade";
    std::string backup = base;
    for (int n = 2; !Platform::CreateNewFolder(backup); ++n) {
        backup = base + " " + std::to_string(n);
    }
    const std::string to = Platform::IncludeTrailingDelimiter(backup);
    Platform::TFileReplacer replacer;
    for (const std::string& name : present) {
        MakeFoldersFor(backup, name);
        replacer.Stage(to + name, Platform::ReadFileBytes(from + name));
    }
    replacer.Commit();
    return backup;
}

} // namespace

void TLangFiles::LoadFromFolder(const std::string& folder) {
    // A save that was interrupted there is finished, or rolled back, before anything is
    // read: otherwise the set would be read half old and half new.
    // The helper threads report to the progress of the thread that asked for the load.
    TLoadProgress* progress = TLoadProgressScope::Current();
    if (progress) {
        progress->ThrowIfCancelled();
    }
    Platform::FinishInterruptedSave(folder);
    Folder = folder;
    const std::string withDelimiter = Platform::IncludeTrailingDelimiter(folder);
    const std::vector<std::string> names = Platform::ListLanguageFiles(withDelimiter);
    const std::size_t count = names.size();
    if (progress) {
        progress->FilesFound(count);
    }
    std::vector<std::unique_ptr<TLangFile>> files(count);
    std::vector<std::exception_ptr> errors(count);
    // Files after a failed one are not wanted; those already under way finish.
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> firstFailure{count};
    const std::size_t threads = LoadThreads(count);
    auto work = [&] {
        const TFolderLoadThread folderThread(threads);
        for (std::size_t i = next++; i < count && i < firstFailure; i = next++) {
            try {
                auto file = std::make_unique<TLangFile>();
                file->LoadFromFile(withDelimiter + names[i]);
                const std::uint64_t bytes = file->Stamp.Size;
                files[i] = std::move(file);
                if (progress) {
                    progress->FileRead(bytes);
                }
            } catch (...) {
                errors[i] = std::current_exception();
                for (std::size_t seen = firstFailure; i < seen;) {
                    firstFailure.compare_exchange_weak(seen, i);
                }
            }
        }
    };
    RunOnThreads(threads, work);
    // The set takes the files in listing order, up to the first that failed, as a
    // load of one file after the other would have left it.
    Reserve(static_cast<std::size_t>(Count()) + count);
    for (std::size_t i = 0; i < count; ++i) {
        if (errors[i]) {
            std::rethrow_exception(errors[i]);
        }
        AddFile(std::move(files[i]));
    }
    LoadWholeTexts(withDelimiter);
    ReviewMarks.LoadFromFolder(withDelimiter);
    MarkUnreadableTexts();
}

void TLangFiles::LoadWholeTexts(const std::string& folder) {
    const std::string templates = folder + std::string(TemplatesFolder);
    switch (Platform::EntryKindOf(templates)) {
    case Platform::TEntryKind::Folder:
        // A save of templates keeps a journal of its own in their folder.
        Platform::FinishInterruptedSave(templates);
        for (const std::string& name : Platform::ListFiles(
                 Platform::IncludeTrailingDelimiter(templates), TemplateExtension)) {
            auto file = std::make_unique<TLangFile>();
            file->LoadWholeTextFromFile(Platform::IncludeTrailingDelimiter(templates) + name,
                                        std::string(TemplatesFolder) + "/" + name,
                                        std::string(TemplateVariable));
            AddFile(std::move(file));
        }
        break;
    case Platform::TEntryKind::Missing:
        break;
    case Platform::TEntryKind::DanglingLink:
        LoadNotes.push_back("\"" + templates +
                            "\": a link to nothing; no mail templates were read");
        break;
    default:
        LoadNotes.push_back("\"" + templates + "\": not a folder; no mail templates were read");
        break;
    }
    const std::string stopWords = folder + std::string(StopWordsFile);
    if (Platform::EntryKindOf(stopWords) == Platform::TEntryKind::File) {
        auto file = std::make_unique<TLangFile>();
        file->LoadWholeTextFromFile(stopWords, std::string(StopWordsFile),
                                    std::string(StopWordsVariable));
        AddFile(std::move(file));
    }
}

void TLangFiles::MarkUnreadableTexts() const {
    const TCodePage& codePage = CodePage();
    for (const TLangFile* file : *this) {
        if (!file->IsWholeText()) {
            continue;
        }
        for (const TVariableItem* variable : file->Variables) {
            for (TWordItem* word : *variable) {
                if (word->Value.view().find('\0') != std::string_view::npos) {
                    continue; // read-only for good
                }
                word->ReadOnly = !codePage.RoundTrips(word->Value);
                const_cast<TLangFile*>(file)->ReadOnlyReason =
                    word->ReadOnly ? "it is not valid " + codePage.Name() + " text" : "";
            }
        }
    }
}

bool IsSettingWord(const TWordItem& word) {
    return word.Variable && word.Variable->Name == CommonVariable &&
           word.Key.view().starts_with("lang_");
}

std::unique_ptr<TLangFiles> TLangFiles::FromBytes(const std::vector<TFileBytes>& files) {
    auto set = std::make_unique<TLangFiles>();
    for (const auto& [name, bytes] : files) {
        auto file = std::make_unique<TLangFile>();
        file->LoadFromBytes(name, bytes);
        set->AddFile(std::move(file));
    }
    return set;
}

TLangFile* TLangFiles::AddFile(std::unique_ptr<TLangFile> file) {
    file->LangFiles = this;
    return Add(std::move(file));
}

TVariableItem* TLangFiles::FindVariable(std::string_view name) const {
    // Variables are never added once a file is in the set, so each file is indexed
    // once, in set order, which keeps the earliest variable of every name.
    for (; indexedFiles_ < Count(); ++indexedFiles_) {
        const TLangFile* file = (*this)[indexedFiles_];
        const TVariableList& variables = file->Variables;
        if (!file->IsWholeText()) {
            variables_.insert(variables_.end(), variables.begin(), variables.end());
            continue;
        }
        for (const TVariableItem* variable : variables) {
            auto shared = std::find_if(wholeTextVariables_.begin(), wholeTextVariables_.end(),
                                       [&](const std::unique_ptr<TVariableItem>& v) {
                                           return v->Name == variable->Name;
                                       });
            if (shared == wholeTextVariables_.end()) {
                auto list = std::make_unique<TVariableItem>(false);
                list->Name = variable->Name;
                list->LangFile = variable->LangFile;
                variables_.push_back(list.get());
                wholeTextVariables_.push_back(std::move(list));
                shared = std::prev(wholeTextVariables_.end());
            }
            for (TWordItem* word : *variable) {
                (*shared)->Add(word);
            }
        }
    }
    variableIndex_.Extend(variables_);
    return variableIndex_.Find(variables_, name);
}

void TLangFiles::IndexForReading() const {
    FindVariable({});
    (void)CodePage().KeepsAscii();
    for (const TLangFile* file : *this) {
        file->Variables.Find({});
        for (const TVariableItem* variable : file->Variables) {
            variable->IndexOfKey({});
        }
    }
    // The variables that list the words of several files (the mail templates).
    for (const TVariableItem* variable : variables_) {
        variable->IndexOfKey({});
    }
}

void TLangFiles::SaveToFolder(const std::string& folder, bool force, const TSaveOptions& options,
                              TSaveResult* outcome) {
    TSaveResult local;
    TSaveResult& result = outcome ? *outcome : local;
    result = {};
    // Held from the checks of the files on disk to the last rename, so that no other
    // writer comes in between.
    const Platform::TFolderLock lock(folder, options.WaitForFolder);
    if (UnsavedUpgrade) {
        // A file new in this release holds English only, so nothing of it is marked; but
        // a pack without it is incomplete, and the forum's pages that need it fail. It
        // stays marked until a save writes it.
        const std::string target = Platform::IncludeTrailingDelimiter(folder);
        for (TLangFile* file : *this) {
            if (!force && !file->Modified &&
                !Platform::FileStateOf(target + file->FileName).Exists) {
                file->SetModified();
                result.Added.push_back(file);
            }
        }
        // Every file of the set, not only those this save writes: a later save may
        // write the others, and the copy is made once.
        result.BackupFolder = CopyBeforeUpgrade(folder, *this);
        UnsavedUpgrade = false;
    }
    // One batch, so that the files are flushed to the disk together and put in place
    // whole or not at all. A file refused stays out of it, and the others go on.
    Platform::TFileReplacer replacer;
    std::vector<TLangFile*> staged;
    std::vector<TRefusedWord> refused;
    std::vector<std::exception_ptr> fileErrors;
    bool refusedFiles = false;
    bool failedWrite = false;
    for (TLangFile* file : *this) {
        if (!force && !file->Modified) {
            continue;
        }
        try {
            MakeFoldersFor(folder, file->FileName);
            if (file->StageSave(folder, replacer, options)) {
                staged.push_back(file);
            } else {
                result.Skipped.push_back(file);
            }
        } catch (const EUnsafeValueError& e) {
            refused.insert(refused.end(), e.RefusedWords().begin(), e.RefusedWords().end());
        } catch (const EFileRefusedError&) {
            fileErrors.push_back(std::current_exception());
            refusedFiles = true;
        } catch (const EFileError&) {
            // A write that failed (a full disk, say) would fail for the next files too.
            fileErrors.push_back(std::current_exception());
            failedWrite = true;
            break;
        }
    }
    // The files of the pack that the folder lacks, beside the set's own.
    std::size_t packStaged = 0;
    if (fileErrors.empty() && refused.empty()) {
        const std::string to = Platform::IncludeTrailingDelimiter(folder);
        for (const TPackFile& file : PackFiles) {
            if (Platform::EntryKindOf(to + file.Name) != Platform::TEntryKind::Missing) {
                continue;
            }
            try {
                MakeFoldersFor(folder, file.Name);
                replacer.Stage(to + file.Name, file.Bytes);
                ++packStaged;
            } catch (const EFileError&) {
                fileErrors.push_back(std::current_exception());
                failedWrite = true;
                break;
            }
        }
    }
    for (const auto& [name, bytes] : options.OtherFiles) {
        if (!fileErrors.empty() || !refused.empty()) {
            break;
        }
        try {
            MakeFoldersFor(folder, name);
            replacer.Stage(Platform::IncludeTrailingDelimiter(folder) + name, bytes);
        } catch (const EFileError&) {
            fileErrors.push_back(std::current_exception());
            failedWrite = true;
        }
    }
    // The marks go last, so that a language file that fails leaves them unwritten too.
    const bool stageMarks = fileErrors.empty() && refused.empty() &&
                            (ReviewMarks.Changed() || (force && !ReviewMarks.Empty()));
    if (stageMarks) {
        try {
            replacer.Stage(Platform::IncludeTrailingDelimiter(folder) +
                               std::string(TReviewMarks::FileName),
                           ReviewMarks.Bytes());
        } catch (const EFileError&) {
            fileErrors.push_back(std::current_exception());
            failedWrite = true;
        }
    }
    // A write that failed puts no file in place: half a batch would leave the folder in
    // two states (two code pages, say). The files in place are spliced and clear; the
    // others stay marked.
    if (!failedWrite && !(options.Whole && (refusedFiles || !refused.empty()))) {
        try {
            replacer.Commit();
        } catch (const EFileError&) {
            fileErrors.push_back(std::current_exception());
        }
    }
    for (std::size_t i = 0; i < std::min(replacer.Placed(), staged.size()); ++i) {
        staged[i]->Saved();
    }
    if (replacer.Placed() >= staged.size() + packStaged && fileErrors.empty()) {
        PackFiles.clear();
    }
    if (stageMarks && replacer.Placed() > staged.size() + packStaged) {
        ReviewMarks.SetChanged(false);
    }
    Modified = std::any_of(begin(), end(), [](const TLangFile* file) { return file->Modified; });
    if (fileErrors.size() == 1 && refused.empty()) {
        std::rethrow_exception(fileErrors.front());
    }
    if (!fileErrors.empty()) {
        std::vector<std::string> messages;
        for (const std::exception_ptr& error : fileErrors) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                messages.emplace_back(e.what());
            }
        }
        throw ESaveError(std::move(refused), std::move(messages));
    }
    if (!refused.empty()) {
        throw EUnsafeValueError(std::move(refused));
    }
}

std::vector<TLangFile*> TLangFiles::ChangedOnDisk() const {
    std::vector<TLangFile*> changed;
    std::copy_if(begin(), end(), std::back_inserter(changed),
                 [](const TLangFile* file) { return file->ChangedOnDisk(); });
    return changed;
}

const TCodePage& TLangFiles::CodePage() const {
    if (!codePage_) {
        std::string name = EncodingName();
        if (!TCodePage::IsKnown(name)) {
            // The templates are text of the code page the language files find.
            const bool utf8 = std::all_of(begin(), end(), [](const TLangFile* file) {
                return file->IsWholeText() || IsValidUtf8(file->Lines.Text());
            });
            name = utf8 ? "UTF-8" : Platform::DefaultCodePageName();
        }
        codePage_ = std::make_unique<TCodePage>(name);
    }
    return *codePage_;
}

void TLangFiles::SetCodePage(const std::string& name) {
    valueMatch_.reset();
    caseTable_.reset();
    codePage_ = std::make_unique<TCodePage>(name);
    MarkUnreadableTexts();
}

void LoadLangFiles(std::unique_ptr<TLangFiles>& slot, const std::string& folder) {
    slot.reset();
    slot = std::make_unique<TLangFiles>();
    slot->LoadFromFolder(folder);
}

} // namespace MyParser
