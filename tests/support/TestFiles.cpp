#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace verbilo::test {

namespace fs = std::filesystem;

std::string Php(const std::string& name, const std::vector<std::string>& entries) {
    std::string lines;
    for (const std::string& entry : entries) {
        lines += entry + "\n";
    }
    return PhpLines(name, lines);
}

std::string PhpLines(const std::string& name, const std::string& lines) {
    return "<?php\n$" + name + " = array(\n" + lines + ");\n";
}

TempDir::TempDir() {
#ifdef _WIN32
    // No mkdtemp here: try fresh names until one can be created.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const fs::path path =
            fs::temp_directory_path() / ("verbilo-test-" + std::to_string(random()));
        if (fs::create_directory(path)) {
            path_ = path.string();
        }
    }
    if (path_.empty()) {
        throw std::runtime_error("cannot create a temporary folder");
    }
#else
    std::string pattern = (fs::temp_directory_path() / "verbilo-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
#endif
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
    const fs::path path = fs::path(path_) / name;
    fs::create_directories(path.parent_path());
    WriteBytes(path.string(), bytes);
    return path.string();
}

std::string TempDir::MakeDir(const std::string& name) const {
    const fs::path path = fs::path(path_) / name;
    fs::create_directories(path);
    return path.string();
}

std::string TempDir::WriteFolder(const std::string& name,
                                 const std::vector<TFileText>& files) const {
    const std::string folder = MakeDir(name);
    for (const auto& [fileName, text] : files) {
        WriteBytes(folder + "/" + fileName, text);
    }
    return folder;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.good()) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool OnlyLanguageFiles(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".php") {
            return false;
        }
    }
    return true;
}

} // namespace verbilo::test
