#pragma once

#include <stdexcept>
#include <string>

namespace MyParser {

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

// A changed value that cannot be written back between its apostrophes without
// breaking its line, e.g. one holding an unescaped apostrophe.
class EUnsafeValueError : public ELangDataError {
public:
    using ELangDataError::ELangDataError;
};

} // namespace MyParser
