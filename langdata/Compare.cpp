#include "Compare.h"

namespace MyParser {

std::string ReportLine(const TLangFile& file, const TVariableItem& variable,
                       const TWordItem& word) {
    return file.FileName + " Line:" + std::to_string(static_cast<long long>(word.LineIndex) + 1) +
           " : " + variable.Name + "=>" + word.Key;
}

TWordItem* FindMatch(const TLangFiles& otherFiles, const TVariableItem& variable,
                     const TWordItem& word) {
    return FindWord(otherFiles.FindVariable(variable.Name), word.Key);
}

bool ReportMissingWords(const TLangFiles& files, const TLangFiles& otherFiles, TLog& log) {
    bool result = true;
    for (const TLangFile* file : files) {
        for (const TVariableItem* variable : file->Variables) {
            // FindMatch of each word, with the variable looked up once for all of them.
            const TVariableItem* other = otherFiles.FindVariable(variable->Name);
            for (const TWordItem* word : *variable) {
                if (!FindWord(other, word->Key)) {
                    log.push_back(ReportLine(*file, *variable, *word));
                    result = false;
                }
            }
        }
    }
    return result;
}

bool ImportWords(TLangFiles& newFiles, const TLangFiles& oldFiles, TLog& log) {
    bool result = true;
    for (const TLangFile* file : newFiles) {
        for (const TVariableItem* variable : file->Variables) {
            const TVariableItem* old = oldFiles.FindVariable(variable->Name);
            for (TWordItem* word : *variable) {
                if (const TWordItem* match = FindWord(old, word->Key)) {
                    word->SetValue(match->Value);
                } else {
                    log.push_back(ReportLine(*file, *variable, *word));
                    result = false;
                }
            }
        }
    }
    return result;
}

TReportResult ReportLoad(const TLangFiles& local, const TLangFiles& english, TLog& log) {
    TReportResult result;
    log.clear();
    log.emplace_back(DeprecatedWordsHeader);
    log.emplace_back();
    result.NoDeprecatedWords = ReportMissingWords(local, english, log);
    log.emplace_back();
    log.emplace_back(NewWordsHeader);
    log.emplace_back();
    result.NoNewWords = ReportMissingWords(english, local, log);
    return result;
}

} // namespace MyParser
