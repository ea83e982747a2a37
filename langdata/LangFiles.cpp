#include "LangFiles.h"

#include "Platform.h"

namespace MyParser {

TLangFiles::~TLangFiles() {
    // The index refers to words that the files own: release it first.
    WordIndex.reset();
}

void TLangFiles::LoadFromFolder(const std::string& folder) {
    const std::string withDelimiter = Platform::IncludeTrailingDelimiter(folder);
    for (const std::string& name : Platform::ListLanguageFiles(withDelimiter)) {
        auto file = std::make_unique<TLangFile>();
        file->LoadFromFile(withDelimiter + name);
        AddFile(std::move(file));
    }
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
        for (TVariableItem* variable : variables) {
            variableIndex_.Add(variable);
        }
    }
    return variableIndex_.Find(name);
}

void TLangFiles::SaveToFolder(const std::string& folder, bool force) {
    for (TLangFile* file : *this) {
        file->SaveToFolder(folder, force);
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
