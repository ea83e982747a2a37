#include "Cli.h"

#include "MyParser.h"
#include "PersonalWords.h"
#include "SpellChecks.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string_view>

namespace verbilo::cli {

namespace {

using namespace MyParser;

constexpr std::string_view Usage =
    "Usage: verbilo-cli COMMAND ARGUMENTS...\n"
    "Works on language folders: the *.php files of one folder are one set.\n"
    "\n"
    "  words FOLDER [--utf8]\n"
    "      Every word of the set, one line each: file, line number, variable, key and\n"
    "      value, separated by TABs (a TAB inside a field is written as \\t).\n"
    "  words --state ENGLISH LOCAL [--previous-english DIR] [--utf8]\n"
    "      The words of LOCAL as above, each with one more field: its states against\n"
    "      ENGLISH, comma-separated (Deprecated, Untranslated, Translated, Problem),\n"
    "      then each English word that LOCAL lacks, its value empty, as Missing.\n"
    "  report ENGLISH LOCAL [--utf8]\n"
    "      The deprecated words (in LOCAL, no longer in ENGLISH) and the new words\n"
    "      (in ENGLISH, missing from LOCAL).\n"
    "  upgrade ENGLISH OLD_LOCAL OUTPUT [--all] [--previous-english DIR] [--utf8]\n"
    "      Rebuilds the translation in OLD_LOCAL on the files of ENGLISH, prints the\n"
    "      deprecated words and the words still to translate, and saves the files that\n"
    "      received a translation (every file with --all) into the folder OUTPUT.\n"
    "      Files OUTPUT holds are copied to OUTPUT-before-upgrade first; a file that\n"
    "      another program changes meanwhile is not replaced. Line breaks stay.\n"
    "      With DIR, the English folder that OLD_LOCAL was made for, it also carries\n"
    "      the translation of a renamed key over by its English text and prints the\n"
    "      words whose English changed and the words carried. Texts taken from\n"
    "      OLD_LOCAL move into the code page of the new files where it differs.\n"
    "  find FOLDER TEXT [--encoding NAME] [--utf8]\n"
    "      Every word whose value contains TEXT, letter case ignored. TEXT is UTF-8\n"
    "      and is searched for in the set's code page, or in NAME, in which the set\n"
    "      is then read (e.g. windows-1252, UTF-8, Shift_JIS).\n"
    "  find --key FOLDER KEY [--utf8]\n"
    "      The first word whose key is KEY (UTF-8), ASCII letter case ignored.\n"
    "  check ENGLISH LOCAL [--previous-english DIR] [--utf8]\n"
    "      What probably went wrong in LOCAL, word by word against ENGLISH: one line per\n"
    "      finding (file, line number, variable=>key, check, detail, separated by TABs),\n"
    "      then a summary line. Checks: placeholders, html-tags, untranslated,\n"
    "      unsafe-value, spaces, file-not-in-english, file-not-in-local,\n"
    "      unknown-encoding, double-quoted-line, repeated-key, and with DIR, the\n"
    "      English folder that LOCAL was made\n"
    "      for, english-changed. Words marked reviewed in LOCAL's .verbilo-reviewed\n"
    "      are neither english-changed nor untranslated.\n"
    "  check ENGLISH LOCAL --spell [LANG]\n"
    "      Also spelling: each word of LOCAL's texts that the Hunspell dictionary of\n"
    "      LANG (e.g. fr_FR, or fr) lacks, with up to 3 suggestions. Without LANG, the\n"
    "      language is LOCAL's lang_identifier, else the one its folder is named after.\n"
    "      Dictionaries are looked for in the folders of DICPATH and the system's.\n"
    "  export-po ENGLISH LOCAL OUT.po\n"
    "      Writes the translation as a gettext PO file: one entry per English word, its\n"
    "      context \"file.php:variable=>key\", the English text as msgid, the local text\n"
    "      as msgstr (empty where it is missing or still the English text), in UTF-8.\n"
    "  import-po ENGLISH LOCAL IN.po OUTPUT [--fuzzy] [--all]\n"
    "      Sets every local word that a translated entry of IN.po names (fuzzy entries\n"
    "      too with --fuzzy) to its text, prints each word taken and each entry skipped\n"
    "      with the reason, and saves the files that changed (every file with --all)\n"
    "      into the folder OUTPUT.\n"
    "  convert FOLDER OUTPUT --to NAME [--from NAME]\n"
    "      Moves the whole text of the set into the code page NAME (lang_encoding\n"
    "      included) and saves every file into the folder OUTPUT; the set is read in\n"
    "      its own code page, or in the one --from names. Nothing is written when a\n"
    "      character has no place in NAME; the error names the file, line and word.\n"
    "  --help\n"
    "      This text.\n"
    "\n"
    "The results are the language files' own bytes; with --utf8 every text taken\n"
    "from them is written in UTF-8 instead, decoded from its set's code page.\n"
    "\n"
    "Exit status: 0 when every word had its counterpart (report, upgrade) or something\n"
    "was found (find) or nothing was found (check) or every translated entry was taken\n"
    "(import-po); 1 otherwise; 2 on any error, with the reason on standard error.\n";

// A command line that names no command this program has, or that lacks or adds
// arguments.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments of one command, options taken out.
struct TArguments {
    std::vector<std::string> Positional;
    std::vector<std::string> PositionalUtf8; // the same arguments, as UTF-8 text
    bool All = false;
    bool Utf8 = false;
    bool Key = false;
    bool Fuzzy = false;
    bool State = false;
    std::optional<std::string> Encoding;
    std::optional<std::string> PreviousEnglish;
    bool Spell = false;
    std::optional<std::string> SpellLanguage;
    std::optional<std::string> To;
    std::optional<std::string> From;
};

struct TOptionsAllowed {
    bool All = false;
    bool Key = false;
    bool Fuzzy = false;
    bool State = false;
    bool Encoding = false;
    bool PreviousEnglish = false;
    bool Spell = false;
    bool Utf8 = false;
    bool Convert = false; // --to and --from
};

// The command line: each argument as given, and as UTF-8 text.
struct TCommandLine {
    const std::vector<std::string>& Args;
    const std::vector<std::string>& Utf8;
};

TArguments ParseArguments(const std::string& command, const TCommandLine& line,
                          TOptionsAllowed allowed) {
    TArguments result;
    bool optionsEnded = false;
    // The argument after --spell is its language only when the others are all there
    // without it: "--spell fr EN LOCAL" and "EN LOCAL --spell fr", not "--spell EN LOCAL".
    std::optional<std::size_t> spellLanguageAt;
    const auto end = line.Args.end();
    for (auto it = line.Args.begin() + 1; it != end; ++it) {
        const std::string& arg = *it;
        auto value = [&](const char* what) {
            if (++it == end) {
                throw EUsageError(command + ": " + arg + " needs " + what);
            }
            return *it;
        };
        if (optionsEnded || !arg.starts_with("--")) {
            result.Positional.push_back(arg);
            result.PositionalUtf8.push_back(
                line.Utf8[static_cast<std::size_t>(it - line.Args.begin())]);
        } else if (arg == "--utf8" && allowed.Utf8) {
            result.Utf8 = true;
        } else if (arg == "--to" && allowed.Convert) {
            result.To = value("a code page name");
        } else if (arg == "--from" && allowed.Convert) {
            result.From = value("a code page name");
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--state" && allowed.State) {
            result.State = true;
        } else if (arg == "--all" && allowed.All) {
            result.All = true;
        } else if (arg == "--key" && allowed.Key) {
            result.Key = true;
        } else if (arg == "--fuzzy" && allowed.Fuzzy) {
            result.Fuzzy = true;
        } else if (arg == "--encoding" && allowed.Encoding) {
            if (++it == end) {
                throw EUsageError(command + ": --encoding needs a code page name");
            }
            result.Encoding = *it;
        } else if (arg == "--previous-english" && allowed.PreviousEnglish) {
            if (++it == end) {
                throw EUsageError(command + ": --previous-english needs a folder");
            }
            result.PreviousEnglish = *it;
        } else if (arg == "--spell" && allowed.Spell) {
            result.Spell = true;
            if (it + 1 != end && !(it + 1)->starts_with("-")) {
                spellLanguageAt = result.Positional.size();
            }
        } else if (arg.starts_with("--spell=") && allowed.Spell) {
            result.Spell = true;
            result.SpellLanguage = arg.substr(8);
        } else {
            throw EUsageError(command + ": unknown option \"" + arg + "\"");
        }
    }
    if (spellLanguageAt && !result.SpellLanguage && result.Positional.size() == 3) {
        const auto at = result.Positional.begin() + static_cast<std::ptrdiff_t>(*spellLanguageAt);
        result.SpellLanguage = *at;
        result.Positional.erase(at);
        result.PositionalUtf8.erase(result.PositionalUtf8.begin() +
                                    static_cast<std::ptrdiff_t>(*spellLanguageAt));
    }
    return result;
}

// Checks that exactly the named arguments were given.
void ExpectPositional(const std::string& command, const TArguments& args,
                      std::initializer_list<std::string_view> names) {
    const std::size_t given = args.Positional.size();
    if (given < names.size()) {
        throw EUsageError(command + ": missing argument " + std::string(*(names.begin() + given)));
    }
    if (given > names.size()) {
        throw EUsageError(command + ": unexpected argument \"" + args.Positional[names.size()] +
                          "\"");
    }
}

// Unlike the window, which takes a missing folder as an empty set, a folder argument must
// name a folder: here a missing one is almost always a typing mistake.
void RequireFolder(std::string_view role, const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    std::string reason;
    if (!std::filesystem::exists(status)) {
        reason = "no such folder";
    } else if (!std::filesystem::is_directory(status)) {
        reason = "not a folder";
    } else {
        return;
    }
    throw ELangDataError(std::string(role) + " \"" + path + "\": " + reason);
}

std::unique_ptr<TLangFiles> LoadFolder(const std::string& path) {
    std::unique_ptr<TLangFiles> files;
    LoadLangFiles(files, path);
    return files;
}

// The set of --previous-english, or none without it.
std::unique_ptr<TLangFiles> LoadPreviousEnglish(const TArguments& args) {
    if (!args.PreviousEnglish) {
        return nullptr;
    }
    RequireFolder("--previous-english", *args.PreviousEnglish);
    return LoadFolder(*args.PreviousEnglish);
}

// How the texts taken from language files are written: as their bytes, or with --utf8
// decoded from the code page of the set they come from.
class TTexts {
public:
    explicit TTexts(bool utf8) : utf8_(utf8 ? std::make_unique<TCodePage>("UTF-8") : nullptr) {}
    std::string operator()(const TCodePage& codePage, std::string_view bytes) const {
        return utf8_ ? utf8_->Encode(codePage.Decode(bytes)) : std::string(bytes);
    }
    std::string operator()(const TLangFiles& set, std::string_view bytes) const {
        return utf8_ ? (*this)(set.CodePage(), bytes) : std::string(bytes);
    }
    // A report line ("common.php Line:3 : lang_common=>yes") with its variable and key
    // written as the set's texts; any other line as it is.
    std::string ReportLine(const TLangFiles& set, const std::string& line) const {
        if (!utf8_) {
            return line;
        }
        for (std::size_t at = line.find(" Line:"); at != std::string::npos;
             at = line.find(" Line:", at + 1)) {
            std::size_t digits = at + 6;
            while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
                ++digits;
            }
            if (digits > at + 6 && line.compare(digits, 3, " : ") == 0) {
                return line.substr(0, digits + 3) + (*this)(set, line.substr(digits + 3));
            }
        }
        return line;
    }

private:
    std::unique_ptr<TCodePage> utf8_;
};

void WriteField(std::ostream& out, std::string_view field) {
    for (std::size_t tab; (tab = field.find('\t')) != std::string_view::npos;) {
        out << field.substr(0, tab) << "\\t";
        field.remove_prefix(tab + 1);
    }
    out << field;
}

// file, line number, variable and key of word of set, and value, as the start of a line.
void WriteWordFields(std::ostream& out, const TLangFiles& set, const TWordItem& word,
                     std::string_view value, const TTexts& texts) {
    WriteField(out, word.Variable->LangFile->FileName);
    out << '\t' << static_cast<long long>(word.LineIndex) + 1 << '\t';
    WriteField(out, texts(set, word.Variable->Name));
    out << '\t';
    WriteField(out, texts(set, word.Key));
    out << '\t';
    WriteField(out, texts(set, value));
}

// file, line number, variable, key and value of word of set, as one line.
void WriteWord(std::ostream& out, const TLangFiles& set, const TWordItem& word,
               const TTexts& texts) {
    WriteWordFields(out, set, word, word.Value, texts);
    out << '\n';
}

void WriteLog(std::ostream& out, const TLog& log) {
    for (const std::string& line : log) {
        out << line << '\n';
    }
}

// log, whose deprecated words are words of walked and all later lines words of other.
void WriteLog(std::ostream& out, const TLog& log, const TTexts& texts, const TLangFiles& walked,
              const TLangFiles& other) {
    const std::size_t newWords = log.SectionHeader(LogSection::NewWords);
    for (std::size_t i = 0; i < log.size(); ++i) {
        out << texts.ReportLine(i < newWords ? walked : other, log[i]) << '\n';
    }
}

// The rows of the Table page, with the states it shows.
int WordStates(const TArguments& args, std::ostream& out) {
    RequireFolder("ENGLISH", args.Positional[0]);
    RequireFolder("LOCAL", args.Positional[1]);
    const auto english = LoadFolder(args.Positional[0]);
    const auto local = LoadFolder(args.Positional[1]);
    const auto previous = LoadPreviousEnglish(args);
    const TCheckResult checks = CheckLangFiles(*english, *local, previous.get());
    const TTranslationRows rows(*english, *local);
    const TTexts texts(args.Utf8);
    for (int row = 0; row < rows.Count(); ++row) {
        const TWordItem* word = rows.Local(row);
        const TWordItem* en = rows.English(row);
        const TWordStates states = StatesOf(word, en, word && checks.IsUntranslated(word),
                                            word && checks.HasFindings(word));
        if (word) {
            WriteWordFields(out, *local, *word, word->Value, texts);
        } else {
            WriteWordFields(out, *english, *en, {}, texts);
        }
        out << '\t' << WordStateNames(states, ",") << '\n';
    }
    return ExitOk;
}

int Words(const TArguments& args, std::ostream& out) {
    RequireFolder("FOLDER", args.Positional[0]);
    const auto files = LoadFolder(args.Positional[0]);
    const TTexts texts(args.Utf8);
    for (const TLangFile* file : *files) {
        for (const TVariableItem* variable : file->Variables) {
            for (const TWordItem* word : *variable) {
                WriteWord(out, *files, *word, texts);
            }
        }
    }
    return ExitOk;
}

int Report(const TArguments& args, std::ostream& out) {
    RequireFolder("ENGLISH", args.Positional[0]);
    RequireFolder("LOCAL", args.Positional[1]);
    const auto english = LoadFolder(args.Positional[0]);
    const auto local = LoadFolder(args.Positional[1]);
    TLog log;
    const TReportResult result = ReportLoad(*local, *english, log);
    WriteLog(out, log, TTexts(args.Utf8), *local, *english);
    return result.AllFound() ? ExitOk : ExitMissing;
}

int Upgrade(const TArguments& args, std::ostream& out) {
    RequireFolder("ENGLISH", args.Positional[0]);
    RequireFolder("OLD_LOCAL", args.Positional[1]);
    RequireFolder("OUTPUT", args.Positional[2]);
    const auto previous = LoadPreviousEnglish(args);
    std::unique_ptr<TLangFiles> localFiles;
    std::unique_ptr<TLangFiles> orgFiles;
    TLog log;
    const TReportResult result = UpgradeLangFiles(args.Positional[0], args.Positional[1],
                                                  localFiles, orgFiles, log, previous.get());
    if (args.Utf8) {
        // The deprecated words are the old translation's, in its own code page.
        const auto old = LoadFolder(args.Positional[1]);
        WriteLog(out, log, TTexts(true), *old, *localFiles);
    } else {
        WriteLog(out, log);
    }
    // The report is worth having even when the save then fails.
    out.flush();
    // OUTPUT may hold the old translation itself: its files go to a copy before the
    // save replaces them, and a file that changed since it was read is not replaced.
    TSaveResult saved;
    auto tellCopy = [&] {
        if (!saved.BackupFolder.empty()) {
            out << "The files replaced were copied to \"" << saved.BackupFolder << "\"\n";
            out.flush();
        }
    };
    try {
        localFiles->SaveToFolder(args.Positional[2], args.All, {}, &saved);
    } catch (...) {
        tellCopy();
        throw;
    }
    tellCopy();
    return result.AllFound() ? ExitOk : ExitMissing;
}

int Find(const TArguments& args, std::ostream& out) {
    RequireFolder("FOLDER", args.Positional[0]);
    const auto files = LoadFolder(args.Positional[0]);
    if (args.Encoding) {
        files->SetCodePage(*args.Encoding);
    }
    const std::string& utf8 = args.PositionalUtf8[1];
    if (!IsValidUtf8(utf8)) {
        throw ELangDataError(std::string(args.Key ? "KEY" : "TEXT") + " \"" + args.Positional[1] +
                             "\": not valid UTF-8");
    }
    std::string text;
    try {
        text = files->CodePage().Encode(TCodePage("UTF-8").Decode(utf8));
    } catch (const EEncodingError&) {
        // No word of the set can hold a character that its code page lacks.
        return ExitMissing;
    }
    const TTexts texts(args.Utf8);
    bool found = false;
    if (args.Key) {
        if (const TWordItem* word = files->FindKey(text)) {
            WriteWord(out, *files, *word, texts);
            found = true;
        }
    } else {
        for (const TWordItem* word = files->FindFirstValue(text); word;
             word = files->FindNextValue(text)) {
            WriteWord(out, *files, *word, texts);
            found = true;
        }
    }
    return found ? ExitOk : ExitMissing;
}

// The name of the folder at path, also when path ends in a delimiter.
std::string FolderName(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).lexically_normal();
    if (folder.filename().empty()) {
        folder = folder.parent_path();
    }
    return folder.filename().string();
}

// The spell checker for local: of the language asked for, else of the one detected,
// with the user's personal words. Throws when there is no such dictionary.
std::unique_ptr<Spelling::TSpeller> OpenSpeller(const TArguments& args, const TLangFiles& local) {
    if (!Spelling::SpellingAvailable()) {
        throw Spelling::ESpellingError(
            "check --spell: spell checking is not available: this build of verbilo-cli was "
            "made without Hunspell");
    }
    const auto folders = Spelling::StandardDictionaryFolders();
    const auto dictionaries = Spelling::FindDictionaries(folders);
    const std::string language =
        args.SpellLanguage
            ? *args.SpellLanguage
            : Spelling::DetectLanguage(Spelling::LangIdentifier(local),
                                       FolderName(args.Positional[1]), dictionaries);
    if (language.empty()) {
        throw EUsageError("check --spell: the language of LOCAL is not known (it has no "
                          "lang_identifier and its folder's name names no language of an "
                          "installed dictionary): give it, e.g. --spell fr_FR");
    }
    const Spelling::TDictionary* dictionary = Spelling::FindDictionary(dictionaries, language);
    if (!dictionary) {
        std::string searched;
        for (const std::string& folder : folders) {
            searched += (searched.empty() ? "" : ", ") + folder;
        }
        throw Spelling::ESpellingError("check --spell: no Hunspell dictionary for \"" + language +
                                       "\" is installed (looked in " + searched + ")");
    }
    auto speller = std::make_unique<Spelling::TSpeller>(*dictionary);
    for (const std::u16string& word :
         Spelling::TPersonalWords(Spelling::DefaultPersonalWordsPath()).Read()) {
        speller->Accept(word);
    }
    return speller;
}

int Convert(const TArguments& args, std::ostream& out) {
    RequireFolder("FOLDER", args.Positional[0]);
    RequireFolder("OUTPUT", args.Positional[1]);
    const auto files = LoadFolder(args.Positional[0]);
    if (args.From) {
        files->SetCodePage(*args.From);
    }
    const auto converted = ConvertLangFiles(*files, *args.To);
    converted->SaveToFolder(args.Positional[1], true);
    out << "Converted " << converted->Count() << (converted->Count() == 1 ? " file" : " files")
        << " from " << files->CodePage().Name() << " to " << *args.To << '\n';
    return ExitOk;
}

int Check(const TArguments& args, std::ostream& out) {
    RequireFolder("ENGLISH", args.Positional[0]);
    RequireFolder("LOCAL", args.Positional[1]);
    const auto english = LoadFolder(args.Positional[0]);
    const auto local = LoadFolder(args.Positional[1]);
    const auto previous = LoadPreviousEnglish(args);
    TCheckResult result = CheckLangFiles(*english, *local, previous.get());
    if (args.Spell) {
        const auto speller = OpenSpeller(args, *local);
        result.Join(Spelling::CheckSpelling(*english, *local, *speller, 3));
    }
    const TTexts texts(args.Utf8);
    std::set<std::string> files;
    for (const TFinding& finding : result.Findings) {
        files.insert(finding.FileName);
        WriteField(out, finding.FileName);
        out << '\t' << finding.Line << '\t';
        if (finding.Word) {
            WriteField(out, texts(*local, finding.Variable + "=>" + finding.Key));
        }
        out << '\t' << finding.Check << '\t';
        WriteField(out, texts(*local, finding.Detail));
        out << '\n';
    }
    const std::size_t n = result.Findings.size();
    if (n == 0) {
        out << "No findings\n";
        return ExitOk;
    }
    out << n << (n == 1 ? " finding" : " findings") << " in " << files.size()
        << (files.size() == 1 ? " file" : " files") << '\n';
    return ExitMissing;
}

int ExportPo(const TArguments& args, std::ostream& out) {
    RequireFolder("ENGLISH", args.Positional[0]);
    RequireFolder("LOCAL", args.Positional[1]);
    const auto english = LoadFolder(args.Positional[0]);
    const auto local = LoadFolder(args.Positional[1]);
    const TPoCatalog catalog = MakePoCatalog(*english, *local);
    WritePoFile(args.Positional[2], catalog);
    std::size_t translated = 0;
    for (const TPoEntry& entry : catalog.Entries) {
        translated += entry.MsgStr.empty() ? 0 : 1;
    }
    out << catalog.Entries.size() << " entries, " << translated << " translated\n";
    return ExitOk;
}

int ImportPo(const TArguments& args, std::ostream& out) {
    RequireFolder("ENGLISH", args.Positional[0]);
    RequireFolder("LOCAL", args.Positional[1]);
    RequireFolder("OUTPUT", args.Positional[3]);
    const TPoCatalog catalog = ReadPoFile(args.Positional[2]);
    const auto english = LoadFolder(args.Positional[0]);
    const auto local = LoadFolder(args.Positional[1]);
    const TPoImport import = PlanPoImport(*english, *local, catalog, args.Fuzzy);
    ApplyPoImport(import);
    WriteLog(out, import.Log);
    out << import.Summary() << '\n';
    // The report is worth having even when the save then fails.
    out.flush();
    local->SaveToFolder(args.Positional[3], args.All);
    return import.AllTaken() ? ExitOk : ExitMissing;
}

int RunCommand(const TCommandLine& line, std::ostream& out) {
    if (line.Args.empty()) {
        throw EUsageError("missing argument COMMAND");
    }
    const std::string& command = line.Args[0];
    if (command == "words") {
        const TArguments parsed =
            ParseArguments(command, line, {.State = true, .PreviousEnglish = true, .Utf8 = true});
        if (parsed.State) {
            ExpectPositional(command, parsed, {"ENGLISH", "LOCAL"});
            return WordStates(parsed, out);
        }
        if (parsed.PreviousEnglish) {
            throw EUsageError("words: --previous-english goes with --state only");
        }
        ExpectPositional(command, parsed, {"FOLDER"});
        return Words(parsed, out);
    }
    if (command == "report") {
        const TArguments parsed = ParseArguments(command, line, {.Utf8 = true});
        ExpectPositional(command, parsed, {"ENGLISH", "LOCAL"});
        return Report(parsed, out);
    }
    if (command == "check") {
        const TArguments parsed =
            ParseArguments(command, line, {.PreviousEnglish = true, .Spell = true, .Utf8 = true});
        ExpectPositional(command, parsed, {"ENGLISH", "LOCAL"});
        return Check(parsed, out);
    }
    if (command == "upgrade") {
        const TArguments parsed =
            ParseArguments(command, line, {.All = true, .PreviousEnglish = true, .Utf8 = true});
        ExpectPositional(command, parsed, {"ENGLISH", "OLD_LOCAL", "OUTPUT"});
        return Upgrade(parsed, out);
    }
    if (command == "export-po") {
        const TArguments parsed = ParseArguments(command, line, {});
        ExpectPositional(command, parsed, {"ENGLISH", "LOCAL", "OUT.po"});
        return ExportPo(parsed, out);
    }
    if (command == "import-po") {
        const TArguments parsed = ParseArguments(command, line, {.All = true, .Fuzzy = true});
        ExpectPositional(command, parsed, {"ENGLISH", "LOCAL", "IN.po", "OUTPUT"});
        return ImportPo(parsed, out);
    }
    if (command == "find") {
        const TArguments parsed =
            ParseArguments(command, line, {.Key = true, .Encoding = true, .Utf8 = true});
        if (parsed.Key && parsed.Encoding) {
            throw EUsageError("find: --encoding does not go with --key, which compares bytes");
        }
        if (parsed.Key) {
            ExpectPositional(command, parsed, {"FOLDER", "KEY"});
        } else {
            ExpectPositional(command, parsed, {"FOLDER", "TEXT"});
        }
        return Find(parsed, out);
    }
    if (command == "convert") {
        const TArguments parsed = ParseArguments(command, line, {.Convert = true});
        ExpectPositional(command, parsed, {"FOLDER", "OUTPUT"});
        if (!parsed.To) {
            throw EUsageError("convert: missing option --to NAME");
        }
        return Convert(parsed, out);
    }
    throw EUsageError("unknown command \"" + command + "\"");
}

bool AsksForHelp(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") {
            return false;
        }
        if (arg == "--help" || arg == "-h") {
            return true;
        }
    }
    return false;
}

} // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const std::vector<std::string>& utf8Args) {
    if (AsksForHelp(args)) {
        out << Usage;
        out.flush();
        return out ? ExitOk : ExitError;
    }
    int status;
    try {
        status = RunCommand({args, utf8Args.size() == args.size() ? utf8Args : args}, out);
    } catch (const EUsageError& e) {
        out.flush();
        err << "verbilo-cli: " << e.what() << "\nTry 'verbilo-cli --help'.\n";
        return ExitError;
    } catch (const std::exception& e) {
        out.flush();
        err << "verbilo-cli: " << e.what() << '\n';
        return ExitError;
    }
    out.flush();
    if (!out) {
        err << "verbilo-cli: cannot write the results to standard output\n";
        return ExitError;
    }
    return status;
}

} // namespace verbilo::cli
