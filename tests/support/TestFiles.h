#pragma once

// The tests' one helper for language files: their text, and folders of them in a
// temporary folder, read and written byte for byte.

#include "MyParser.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace verbilo::test {

// A file of a set: its name and its bytes.
using TFileText = MyParser::TFileBytes;

// The text of a language file with one array named name holding entries, one a line,
// e.g. Php("lang_common", {"'yes' => 'Yes',"}).
std::string Php(const std::string& name, const std::vector<std::string>& entries);
// The same with the lines of the array given as one text, each ending in "\n".
std::string PhpLines(const std::string& name, const std::string& lines);

// A fresh folder under the system's temporary folder, removed with its content.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Path()/name
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Writes bytes to Path()/name, creating the folders on the way.
    std::string Write(const std::string& name, const std::string& bytes) const;
    // Creates the folder Path()/name and returns its path.
    std::string MakeDir(const std::string& name) const;
    // Creates the folder Path()/name holding files and returns its path.
    std::string WriteFolder(const std::string& name, const std::vector<TFileText>& files) const;

private:
    std::string path_;
};

// The bytes of the file at path; fails the test when it cannot be read.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// The names of the entries of folder, sorted.
std::vector<std::string> NamesIn(const std::string& folder);
// Whether folder holds nothing but *.php files (no temporary file left behind).
bool OnlyLanguageFiles(const std::string& folder);

#ifndef _WIN32
// A user without privileges, for the tests where permissions must count (the tests run as
// root, whom permission bits do not stop): "verbilo-test", made with useradd when there
// is none. None, with whyNot said, when there is no such user and none can be made.
struct TUnprivilegedUser {
    unsigned Uid = 0;
    unsigned Gid = 0;
};
std::optional<TUnprivilegedUser> UnprivilegedUser(std::string& whyNot);
// Runs body in a child process as user, and answers what body answers (-1 when the
// child could not become user or died).
int RunAs(const TUnprivilegedUser& user, const std::function<int()>& body);
#endif

} // namespace verbilo::test
