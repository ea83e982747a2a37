#pragma once

#include "Compare.h"
#include "LangFiles.h"
#include "MemoryFill.h"

#include <memory>
#include <string>

namespace MyParser {

// Rebuilds a translation on new English files: loads the old set from oldLocalFolder,
// and localFiles from englishFolder, and so *orgFiles unless orgFiles is null; replaces log with
// the old set's deprecated words and, after the import of the old values into localFiles, the
// words still to translate; then carries the old text direction, encoding and identifier over (log
// says so when the old set has no identifier and the English one stays). localFiles is in the code
// page that its lang_encoding names after that, or else in the English files' one; where that is
// not the old set's, every imported text is converted into it, a text that cannot be keeping the
// English one, and log ends with those texts under their header and a line that counts the
// converted ones. With the English set of the release the old translation was made for,
// previousEnglish, a new word without an old text takes the old text of the key it was renamed
// from (CarryByEnglishText), and log ends with the imported words whose English changed and the
// words carried by their English text, each under its header. localFiles keeps the old set's
// review marks. The files of localFiles are stamped as the old set's files of their names (a save
// into oldLocalFolder compares with what was read there), and localFiles is an UnsavedUpgrade.
// The templates of localFiles that the old set lacks are marked, so that a save writes them;
// the other files of the English pack (index.html, say) are its PackFiles, each as the old
// translation has it or else as English has it, and log lists those taken from English, then
// what either load read past.
// With fill, the new words that no old word of their key translates are filled
// (FillNewWords), in the old set's language, and log ends with them under their header; they
// still count as new in the result. Nothing is written to disk. Throws EFileError for a file that
// cannot be read, with the slots loaded until then holding their new sets.
TReportResult UpgradeLangFiles(const std::string& englishFolder, const std::string& oldLocalFolder,
                               std::unique_ptr<TLangFiles>& localFiles,
                               std::unique_ptr<TLangFiles>* orgFiles, TLog& log,
                               const TLangFiles* previousEnglish = nullptr,
                               const TMemoryFill* fill = nullptr);

} // namespace MyParser
