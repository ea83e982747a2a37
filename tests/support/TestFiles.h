#pragma once

// Shared helpers for tests that touch the disk: a temporary folder and byte-exact
// file reading and writing.

#include <string>

namespace verbilo::test {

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

private:
    std::string path_;
};

// The bytes of the file at path; fails the test when it cannot be read.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

} // namespace verbilo::test
