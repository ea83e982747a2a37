#include "Cli.h"

#include "MyParser.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace verbilo::cli {

namespace {

using namespace MyParser;

constexpr std::string_view Usage =
    "Usage: verbilo-cli COMMAND ARGUMENTS...\n"
    "Works on language folders: the *.php files of one folder are one set.\n"
    "\n"
    "  words FOLDER\n"
    "      Every word of the set, one line each: file, line number, variable, key and\n"
    "      value, separated by TABs (a TAB inside a field is written as \\t).\n"
    "  report ENGLISH LOCAL\n"
    "      The deprecated words (in LOCAL, no longer in ENGLISH) and the new words\n"
    "      (in ENGLISH, missing from LOCAL).\n"
    "  upgrade ENGLISH OLD_LOCAL OUTPUT [--all] [--previous-english DIR]\n"
    "      Rebuilds the translation in OLD_LOCAL on the files of ENGLISH, prints the\n"
    "      deprecated words and the words still to translate, and saves the files that\n"
    "      received a translation (every file with --all) into the folder OUTPUT.\n"
    "      With DIR, the English folder that OLD_LOCAL was made for, it also carries\n"
    "      the translation of a renamed key over by its English text and prints the\n"
    "      words whose English changed and the words carried.\n"
    "  find FOLDER TEXT [--encoding NAME]\n"
    "      Every word whose value contains TEXT, letter case ignored; the text is read\n"
    "      in the set's code page, or in NAME (e.g. windows-1252, UTF-8, Shift_JIS).\n"
    "  find --key FOLDER KEY\n"
    "      The first word whose key is KEY, ASCII letter case ignored.\n"
    "  check ENGLISH LOCAL [--previous-english DIR]\n"
    "      What probably went wrong in LOCAL, word by word against ENGLISH: one line per\n"
    "      finding (file, line number, variable=>key, check, detail, separated by TABs),\n"
    "      then a summary line. Checks: placeholders, html-tags, untranslated,\n"
    "      unsafe-value, spaces, file-not-in-english, file-not-in-local,\n"
    "      unknown-encoding, and with DIR, the English folder that LOCAL was made\n"
    "      for, english-changed. Words marked reviewed in LOCAL's .verbilo-reviewed\n"
    "      are neither english-changed nor untranslated.\n"
    "  export-po ENGLISH LOCAL OUT.po\n"
    "      Writes the translation as a gettext PO file: one entry per English word, its\n"
    "      context \"file.php:variable=>key\", the English text as msgid, the local text\n"
    "      as msgstr (empty where it is missing or still the English text), in UTF-8.\n"
    "  import-po ENGLISH LOCAL IN.po OUTPUT [--fuzzy] [--all]\n"
    "      Sets every local word that a translated entry of IN.po names (fuzzy entries\n"
    "      too with --fuzzy) to its text, prints each word taken and each entry skipped\n"
    "      with the reason, and saves the files that changed (every file with --all)\n"
    "      into the folder OUTPUT.\n"
    "  --help\n"
    "      This text.\n"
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
    bool All = false;
    bool Key = false;
    bool Fuzzy = false;
    std::optional<std::string> Encoding;
    std::optional<std::string> PreviousEnglish;
};

struct TOptionsAllowed {
    bool All = false;
    bool Key = false;
    bool Fuzzy = false;
    bool Encoding = false;
    bool PreviousEnglish = false;
};

TArguments ParseArguments(const std::string& command, std::vector<std::string>::const_iterator it,
                          std::vector<std::string>::const_iterator end, TOptionsAllowed allowed) {
    TArguments result;
    bool optionsEnded = false;
    for (; it != end; ++it) {
        const std::string& arg = *it;
        if (optionsEnded || !arg.starts_with("--")) {
            result.Positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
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
        } else {
            throw EUsageError(command + ": unknown option \"" + arg + "\"");
        }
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

void WriteField(std::ostream& out, std::string_view field) {
    for (std::size_t tab; (tab = field.find('\t')) != std::string_view::npos;) {
        out << field.substr(0, tab) << "\\t";
        field.remove_prefix(tab + 1);
    }
    out << field;
}

// file, line number, variable, key and value of word, as one line.
void WriteWord(std::ostream& out, const TWordItem& word) {
    WriteField(out, word.Variable->LangFile->FileName);
    out << '\t' << static_cast<long long>(word.LineIndex) + 1 << '\t';
    WriteField(out, word.Variable->Name);
    out << '\t';
    WriteField(out, word.Key);
    out << '\t';
    WriteField(out, word.Value);
    out << '\n';
}

void WriteLog(std::ostream& out, const TLog& log) {
    for (const std::string& line : log) {
        out << line << '\n';
    }
}

int Words(const TArguments& args, std::ostream& out) {
    RequireFolder("FOLDER", args.Positional[0]);
    const auto files = LoadFolder(args.Positional[0]);
    for (const TLangFile* file : *files) {
        for (const TVariableItem* variable : file->Variables) {
            for (const TWordItem* word : *variable) {
                WriteWord(out, *word);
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
    WriteLog(out, log);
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
    WriteLog(out, log);
    // The report is worth having even when the save then fails.
    out.flush();
    localFiles->SaveToFolder(args.Positional[2], args.All);
    return result.AllFound() ? ExitOk : ExitMissing;
}

int Find(const TArguments& args, std::ostream& out) {
    RequireFolder("FOLDER", args.Positional[0]);
    const auto files = LoadFolder(args.Positional[0]);
    const std::string& text = args.Positional[1];
    bool found = false;
    if (args.Key) {
        if (const TWordItem* word = files->FindKey(text)) {
            WriteWord(out, *word);
            found = true;
        }
    } else {
        if (args.Encoding) {
            files->SetCodePage(*args.Encoding);
        }
        for (const TWordItem* word = files->FindFirstValue(text); word;
             word = files->FindNextValue(text)) {
            WriteWord(out, *word);
            found = true;
        }
    }
    return found ? ExitOk : ExitMissing;
}

int Check(const TArguments& args, std::ostream& out) {
    RequireFolder("ENGLISH", args.Positional[0]);
    RequireFolder("LOCAL", args.Positional[1]);
    const auto english = LoadFolder(args.Positional[0]);
    const auto local = LoadFolder(args.Positional[1]);
    const auto previous = LoadPreviousEnglish(args);
    const TCheckResult result = CheckLangFiles(*english, *local, previous.get());
    std::set<std::string> files;
    for (const TFinding& finding : result.Findings) {
        files.insert(finding.FileName);
        WriteField(out, finding.FileName);
        out << '\t' << finding.Line << '\t';
        if (finding.Word) {
            WriteField(out, finding.Variable + "=>" + finding.Key);
        }
        out << '\t' << finding.Check << '\t';
        WriteField(out, finding.Detail);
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

int RunCommand(const std::vector<std::string>& args, std::ostream& out) {
    if (args.empty()) {
        throw EUsageError("missing argument COMMAND");
    }
    const std::string& command = args[0];
    const auto rest = args.begin() + 1;
    if (command == "words") {
        const TArguments parsed = ParseArguments(command, rest, args.end(), {});
        ExpectPositional(command, parsed, {"FOLDER"});
        return Words(parsed, out);
    }
    if (command == "report") {
        const TArguments parsed = ParseArguments(command, rest, args.end(), {});
        ExpectPositional(command, parsed, {"ENGLISH", "LOCAL"});
        return Report(parsed, out);
    }
    if (command == "check") {
        const TArguments parsed =
            ParseArguments(command, rest, args.end(), {.PreviousEnglish = true});
        ExpectPositional(command, parsed, {"ENGLISH", "LOCAL"});
        return Check(parsed, out);
    }
    if (command == "upgrade") {
        const TArguments parsed = ParseArguments(command, rest, args.end(), {.All = true, .PreviousEnglish = true});
        ExpectPositional(command, parsed, {"ENGLISH", "OLD_LOCAL", "OUTPUT"});
        return Upgrade(parsed, out);
    }
    if (command == "export-po") {
        const TArguments parsed = ParseArguments(command, rest, args.end(), {});
        ExpectPositional(command, parsed, {"ENGLISH", "LOCAL", "OUT.po"});
        return ExportPo(parsed, out);
    }
    if (command == "import-po") {
        const TArguments parsed =
            ParseArguments(command, rest, args.end(), {.All = true, .Fuzzy = true});
        ExpectPositional(command, parsed, {"ENGLISH", "LOCAL", "IN.po", "OUTPUT"});
        return ImportPo(parsed, out);
    }
    if (command == "find") {
        const TArguments parsed =
            ParseArguments(command, rest, args.end(), {.Key = true, .Encoding = true});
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

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (AsksForHelp(args)) {
        out << Usage;
        out.flush();
        return out ? ExitOk : ExitError;
    }
    int status;
    try {
        status = RunCommand(args, out);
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
