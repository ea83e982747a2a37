#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace MyParser {

class TWordItem;

// Every error that the language data raises. The message names the file or
// value concerned and the reason, ready to be shown to the user.
class ELangDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file or folder that could not be read or written; path() is the full path,
// reason() the system's reason.
class EFileError : public ELangDataError {
public:
    EFileError(std::string action, std::string path, std::string reason)
        : ELangDataError(action + " \"" + path + "\": " + reason), path_(std::move(path)),
          reason_(std::move(reason)) {}
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

// A file that a save refused to replace before writing anything of it (its permissions,
// owner, links, or a change on disk); a save of several files goes on with the others.
class EFileRefusedError : public EFileError {
public:
    using EFileError::EFileError;
};

// A folder that another writer holds; the save wrote nothing.
class EFolderBusyError : public EFileRefusedError {
public:
    EFolderBusyError(std::string folder, std::string holder)
        : EFileRefusedError("Cannot save into folder", std::move(folder),
                            (holder.empty() ? std::string("another program") : holder) +
                                " is saving into it; try again when it is done"),
          holder_(std::move(holder)) {}
    const std::string& holder() const { return holder_; }

private:
    std::string holder_;
};

// A word that a save refused to write, and why.
struct TRefusedWord {
    std::string Path;      // the file it would have been written to
    std::int64_t Line = 0; // 1-based
    std::string Variable;
    std::string Key;
    std::string Reason;
    const TWordItem* Word = nullptr; // valid while its set lives
};

// "line 3, lang_x=>bad: the value holds a line break", for messages.
inline std::string DescribeRefusal(const TRefusedWord& word) {
    return "line " + std::to_string(word.Line) + ", " + word.Variable + "=>" + word.Key + ": " +
           word.Reason;
}

// What a save of several files could not do: the words it refused, each file of them
// left unwritten and marked, and the files it could not write. The other files are saved.
class ESaveError : public ELangDataError {
public:
    ESaveError(std::vector<TRefusedWord> words, const std::vector<std::string>& fileErrors)
        : ELangDataError(Describe(words, fileErrors)), words_(std::move(words)) {}
    const std::vector<TRefusedWord>& RefusedWords() const { return words_; }

private:
    static std::string Describe(const std::vector<TRefusedWord>& words,
                                const std::vector<std::string>& fileErrors) {
        std::string text;
        for (const TRefusedWord& word : words) {
            text += "\nCannot save \"" + word.Path + "\": " + DescribeRefusal(word);
        }
        for (const std::string& error : fileErrors) {
            text += "\n" + error;
        }
        return text.empty() ? text : text.substr(1);
    }

    std::vector<TRefusedWord> words_;
};

// Changed values that cannot be written back between their apostrophes without
// breaking their lines, e.g. ones holding an unescaped apostrophe; every one is listed.
class EUnsafeValueError : public ESaveError {
public:
    explicit EUnsafeValueError(std::vector<TRefusedWord> words)
        : ESaveError(std::move(words), {}) {}
};

} // namespace MyParser
