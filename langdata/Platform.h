#pragma once

// The one place where the language data touches the file system.

#include <string>
#include <string_view>
#include <vector>

namespace MyParser::Platform {

// The folder delimiter of this platform's paths.
#ifdef _WIN32
inline constexpr char PathDelimiter = '\\';
#else
inline constexpr char PathDelimiter = '/';
#endif

// folder with one delimiter at its end; an empty folder becomes the delimiter alone.
std::string IncludeTrailingDelimiter(std::string folder);

// The part of path after its last delimiter; the whole path when it has none.
std::string ExtractFileName(const std::string& path);

// The whole content of the file at path. Throws EFileError naming path.
std::string ReadFileBytes(const std::string& path);

// Replaces the file at path with content, or creates it: through a temporary file in
// the same folder that is renamed over the old one, so that a failure leaves the old
// file as it was. Throws EFileError naming path.
void ReplaceFile(const std::string& path, std::string_view content);

// The names of the language files ("*.php", letter case ignored) directly in folder,
// which ends in the delimiter, in listing order. Directories, hidden entries and
// devices are left out. A folder that cannot be listed gives no names.
std::vector<std::string> ListLanguageFiles(const std::string& folder);

// The order of ListLanguageFiles on every platform, the one in which Windows lists a
// folder: ASCII letters compared as capitals (so "profile.php" comes before
// "prof_reg.php"), ties by plain bytes. A set's order is then the same wherever it is
// loaded.
bool ListingOrder(const std::string& a, const std::string& b);

// The code page of a set whose files name none and are not all UTF-8: the system's
// 8-bit code page (on Windows the ANSI code page), "windows-1252" where there is none.
std::string DefaultCodePageName();

} // namespace MyParser::Platform
