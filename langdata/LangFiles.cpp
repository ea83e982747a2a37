#include "LangFiles.h"

#include "Platform.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace MyParser {

namespace {

// Files read and parsed at once while a folder loads: reading waits on the system and
// parsing on the processor, and the files do not depend on each other, so a few threads
// load a large folder several times faster than one. Small folders take one.
constexpr std::size_t MaxLoadThreads = 8;
constexpr std::size_t FilesPerLoadThread = 32;

std::size_t LoadThreads(std::size_t files) {
    const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(files / FilesPerLoadThread, 1,
                                   std::min(processors, MaxLoadThreads));
}

} // namespace

TLangFiles::~TLangFiles() {
    // The index refers to words that the files own: release it first.
    WordIndex.reset();
}

void TLangFiles::LoadFromFolder(const std::string& folder) {
    const std::string withDelimiter = Platform::IncludeTrailingDelimiter(folder);
    const std::vector<std::string> names = Platform::ListLanguageFiles(withDelimiter);
    const std::size_t count = names.size();
    std::vector<std::unique_ptr<TLangFile>> files(count);
    std::vector<std::exception_ptr> errors(count);
    // Files after a failed one are not wanted; those already under way finish.
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> firstFailure{count};
    auto work = [&] {
        for (std::size_t i = next++; i < count && i < firstFailure; i = next++) {
            try {
                auto file = std::make_unique<TLangFile>();
                file->LoadFromFile(withDelimiter + names[i]);
                files[i] = std::move(file);
            } catch (...) {
                errors[i] = std::current_exception();
                for (std::size_t seen = firstFailure; i < seen;) {
                    firstFailure.compare_exchange_weak(seen, i);
                }
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < LoadThreads(count); ++t) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break; // no more threads to be had: the others do the work
            }
        }
        work();
    }
    // The set takes the files in listing order, up to the first that failed, as a
    // load of one file after the other would have left it.
    Reserve(static_cast<std::size_t>(Count()) + count);
    for (std::size_t i = 0; i < count; ++i) {
        if (errors[i]) {
            std::rethrow_exception(errors[i]);
        }
        AddFile(std::move(files[i]));
    }
    ReviewMarks.LoadFromFolder(withDelimiter);
}

TLangFile* TLangFiles::AddFile(std::unique_ptr<TLangFile> file) {
    file->LangFiles = this;
    return Add(std::move(file));
}

TVariableItem* TLangFiles::FindVariable(std::string_view name) const {
    // Variables are never added once a file is in the set, so each file is indexed
    // once, in set order, which keeps the earliest variable of every name.
    for (; indexedFiles_ < Count(); ++indexedFiles_) {
        const TVariableList& variables = (*this)[indexedFiles_]->Variables;
        variables_.insert(variables_.end(), variables.begin(), variables.end());
    }
    variableIndex_.Extend(variables_);
    return variableIndex_.Find(variables_, name);
}

void TLangFiles::SaveToFolder(const std::string& folder, bool force) {
    // One batch, so that the files are flushed to the disk together, with the outcome
    // of saving them one after the other: a file that fails stops the save, and the
    // files before it are written all the same.
    Platform::TFileReplacer replacer;
    std::vector<TLangFile*> staged;
    std::exception_ptr failure;
    for (TLangFile* file : *this) {
        if (!force && !file->Modified) {
            continue;
        }
        try {
            file->StageSave(folder, replacer);
        } catch (...) {
            failure = std::current_exception();
            break;
        }
        staged.push_back(file);
    }
    // The marks go last, so that a language file that fails leaves them unwritten too.
    const bool stageMarks = !failure && (ReviewMarks.Changed() || (force && !ReviewMarks.Empty()));
    if (stageMarks) {
        try {
            replacer.Stage(Platform::IncludeTrailingDelimiter(folder) +
                               std::string(TReviewMarks::FileName),
                           ReviewMarks.Bytes());
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The files in place are spliced and clear; a file that could not be put in place
    // is spliced and stays marked, as its own failed save leaves it; the files after it
    // stay as they were.
    auto placed = [&] {
        for (std::size_t i = 0; i < std::min(replacer.Placed(), staged.size()); ++i) {
            staged[i]->ApplyChanges();
            staged[i]->Modified = false;
        }
    };
    try {
        replacer.Commit();
    } catch (...) {
        placed();
        if (replacer.Placed() < staged.size()) {
            staged[replacer.Placed()]->ApplyChanges();
        }
        throw;
    }
    placed();
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (stageMarks) {
        ReviewMarks.SetChanged(false);
    }
    Modified = false;
}

const TCodePage& TLangFiles::CodePage() const {
    if (!codePage_) {
        std::string name = GetValue(FindVariable("lang_common"), "lang_encoding");
        if (!TCodePage::IsKnown(name)) {
            name = "UTF-8";
            // Line breaks are ASCII, so the lines are valid exactly when the file is.
            for (const TLangFile* file : *this) {
                for (std::string_view line : file->Lines) {
                    if (name == "UTF-8" && !IsValidUtf8(line)) {
                        name = Platform::DefaultCodePageName();
                    }
                }
            }
        }
        codePage_ = std::make_unique<TCodePage>(name);
    }
    return *codePage_;
}

void TLangFiles::SetCodePage(const std::string& name) {
    codePage_ = std::make_unique<TCodePage>(name);
}

} // namespace MyParser
