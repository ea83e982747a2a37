#include "Cli.h"

#include "EditSession.h"
#include "MemoryPairs.h"
#include "MyParser.h"
#include "Parallel.h"
#include "PersonalWords.h"
#include "Platform.h"
#include "SpellChecks.h"
#include "Tmx.h"
#include "TranslationMemory.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <stdexcept>
#include <string_view>

namespace verbilo::cli {

namespace {

using namespace MyParser;

// A command line that names no command this program has, or that lacks or adds
// arguments.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The names of the options that a command takes.
using TOptionNames = std::set<std::string, std::less<>>;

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
    std::optional<std::string> Only;
    std::optional<std::string> Skip;
    bool Summary = false;
    std::optional<std::string> Db;
    std::optional<std::string> Lang;
    std::optional<std::string> Limit;
    bool FillFromMemory = false;
    TOptionNames Given; // every option on the command line, "--spell=LANG" as "--spell"
};

// The command line: each argument as given, and as UTF-8 text.
struct TCommandLine {
    const std::vector<std::string>& Args;
    const std::vector<std::string>& Utf8;
};

// The arguments after the command's name, which takes nameWords of them ("memory import").
TArguments ParseArguments(const std::string& command, const TCommandLine& line,
                          const TOptionNames& allowed, std::size_t nameWords) {
    TArguments result;
    bool optionsEnded = false;
    // The argument after --spell is its language only when the others are all there
    // without it: "--spell fr EN LOCAL" and "EN LOCAL --spell fr", not "--spell EN LOCAL".
    std::optional<std::size_t> spellLanguageAt;
    const auto end = line.Args.end();
    for (auto it = line.Args.begin() + static_cast<std::ptrdiff_t>(nameWords); it != end; ++it) {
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
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const bool spellWithLanguage = arg.starts_with("--spell=");
        const std::string name = spellWithLanguage ? "--spell" : arg;
        if (!allowed.contains(name)) {
            throw EUsageError(command + ": unknown option \"" + arg + "\"");
        }
        result.Given.insert(name);
        if (arg == "--utf8") {
            result.Utf8 = true;
        } else if (arg == "--to") {
            result.To = value("a code page name");
        } else if (arg == "--from") {
            result.From = value("a code page name");
        } else if (arg == "--only") {
            result.Only = value("kinds of findings");
        } else if (arg == "--skip") {
            result.Skip = value("kinds of findings");
        } else if (arg == "--summary") {
            result.Summary = true;
        } else if (arg == "--state") {
            result.State = true;
        } else if (arg == "--all") {
            result.All = true;
        } else if (arg == "--key") {
            result.Key = true;
        } else if (arg == "--fuzzy") {
            result.Fuzzy = true;
        } else if (arg == "--encoding") {
            result.Encoding = value("a code page name");
        } else if (arg == "--previous-english") {
            result.PreviousEnglish = value("a folder");
        } else if (arg == "--db") {
            result.Db = value("a file");
        } else if (arg == "--lang") {
            result.Lang = value("a language");
        } else if (arg == "--limit") {
            result.Limit = value("a number");
        } else if (arg == "--fill-from-memory") {
            result.FillFromMemory = true;
        } else if (spellWithLanguage) {
            result.Spell = true;
            result.SpellLanguage = arg.substr(8);
        } else if (arg == "--spell") {
            result.Spell = true;
            if (it + 1 != end && !(it + 1)->starts_with("-")) {
                spellLanguageAt = result.Positional.size();
            }
        } else {
            throw std::logic_error("verbilo-cli's table of commands names the option " + arg +
                                   ", which it cannot read");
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
                      const std::vector<std::string_view>& names) {
    const std::size_t given = args.Positional.size();
    if (given < names.size()) {
        throw EUsageError(command + ": missing argument " + std::string(names[given]));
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

// The sets of the folders english and local, loaded at once, the local one on a thread of
// its own: what of a large file's load its threads do not share, the read and the joining
// of its parts, is then done for both at once (figure 6). An error of english's is
// reported before one of local's.
struct TBothSets {
    std::unique_ptr<TLangFiles> English;
    std::unique_ptr<TLangFiles> Local;
};
TBothSets LoadBoth(const std::string& english, const std::string& local) {
    auto localLoad = std::async(std::launch::async, LoadFolder, local);
    TBothSets both;
    both.English = LoadFolder(english);
    both.Local = localLoad.get();
    return both;
}

// Leaves set to the end of the process, which takes its memory back at once: verbilo-cli
// runs one command, and freeing a set word by word took a fifth of find's time (benchmark
// figure 4). The set stays reachable until then, so that no leak checker takes it for one.
void KeepUntilExit(std::unique_ptr<TLangFiles> set) {
    static auto* const kept = new std::vector<std::unique_ptr<TLangFiles>>();
    kept->push_back(std::move(set));
}

// The set of --previous-english, or none without it.
std::unique_ptr<TLangFiles> LoadPreviousEnglish(const TArguments& args) {
    if (!args.PreviousEnglish) {
        return nullptr;
    }
    RequireFolder("--previous-english", *args.PreviousEnglish);
    return LoadFolder(*args.PreviousEnglish);
}

// The marks a field of a line writes for a tab and for the line breaks of a whole mail
// template, or none for any other byte.
std::string_view MarkOf(char c) {
    return c == '\t' ? "\\t" : c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string_view();
}

// The place of the first byte of field from at on that MarkOf marks, or field's size.
std::size_t NextMarked(std::string_view field, std::size_t at) {
    // Eight bytes at a time, passed over whole when none is below 14, as nearly always:
    // a look at each byte was a sixth of the time of words (figure 6).
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    for (; at + 8 <= field.size(); at += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, field.data() + at, sizeof bytes);
        if (((bytes - Ones * 14) & ~bytes & Ones * 0x80) == 0) {
            continue;
        }
        for (std::size_t i = at; i < at + 8; ++i) {
            if (!MarkOf(field[i]).empty()) {
                return i;
            }
        }
    }
    for (; at < field.size(); ++at) {
        if (!MarkOf(field[at]).empty()) {
            return at;
        }
    }
    return at;
}

// field with MarkOf each byte that has one, handed to put in pieces.
template <class Put> void EachPieceOfField(std::string_view field, Put&& put) {
    std::size_t from = 0;
    for (std::size_t at = NextMarked(field, 0); at < field.size(); at = NextMarked(field, from)) {
        put(field.substr(from, at - from));
        put(MarkOf(field[at]));
        from = at + 1;
    }
    put(field.substr(from));
}

// A field of a line: its tabs, and the line breaks of a whole mail template, as marks.
void WriteField(std::ostream& out, std::string_view field) {
    EachPieceOfField(field, [&out](std::string_view piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    });
}

// Lines of the output, each made whole before it goes out to a stream, or kept: a write
// for each of a word's fields was a fifth of the time of words (figure 6).
class TLine {
public:
    // Each line goes out to out when it ends.
    explicit TLine(std::ostream& out) : out_(&out) {}
    // The lines are kept, one after the other, for Kept.
    TLine() = default;

    // field as WriteField writes it.
    void Field(std::string_view field) {
        EachPieceOfField(field, [this](std::string_view piece) { line_ += piece; });
    }
    void Text(std::string_view text) { line_ += text; }
    void Number(long long n) {
        char digits[24];
        line_.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
    }
    void End() {
        line_ += '\n';
        if (out_) {
            out_->write(line_.data(), static_cast<std::streamsize>(line_.size()));
            line_.clear();
        }
    }
    std::string_view Kept() const { return line_; }

private:
    std::ostream* out_ = nullptr;
    std::string line_;
};

// How the texts taken from language files are written: as their bytes, or with --utf8
// decoded from the code page of the set they come from.
class TTexts {
public:
    explicit TTexts(bool utf8) : utf8_(utf8 ? std::make_unique<TCodePage>("UTF-8") : nullptr) {}
    // Whether the texts are written decoded, not as their bytes.
    bool Decodes() const { return utf8_ != nullptr; }
    std::string operator()(const TCodePage& codePage, std::string_view bytes) const {
        return utf8_ ? utf8_->Encode(codePage.Decode(bytes)) : std::string(bytes);
    }
    std::string operator()(const TLangFiles& set, std::string_view bytes) const {
        return utf8_ ? (*this)(set.CodePage(), bytes) : std::string(bytes);
    }
    // bytes of set as a field of line, without a copy of them where they stay as they are.
    void Field(TLine& line, const TLangFiles& set, std::string_view bytes) const {
        if (utf8_) {
            line.Field((*this)(set, bytes));
        } else {
            line.Field(bytes);
        }
    }
    // A report line ("common.php Line:3 : lang_common=>yes") with its variable and key
    // written as the set's texts; any other line as it is.
    std::string ReportLine(const TLangFiles& set, std::string_view line) const {
        if (!utf8_) {
            return std::string(line);
        }
        for (std::size_t at = line.find(" Line:"); at != std::string_view::npos;
             at = line.find(" Line:", at + 1)) {
            std::size_t digits = at + 6;
            while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
                ++digits;
            }
            if (digits > at + 6 && line.compare(digits, 3, " : ") == 0) {
                return std::string(line.substr(0, digits + 3))
                    .append((*this)(set, line.substr(digits + 3)));
            }
        }
        return std::string(line);
    }

private:
    std::unique_ptr<TCodePage> utf8_;
};

// file, line number, variable and key of word of set, and value, as the start of a line.
void WriteWordFields(TLine& line, const TLangFiles& set, const TWordItem& word,
                     std::string_view value, const TTexts& texts) {
    line.Field(word.Variable->LangFile->FileName);
    line.Text("\t");
    line.Number(static_cast<long long>(word.LineIndex) + 1);
    line.Text("\t");
    texts.Field(line, set, word.Variable->Name);
    line.Text("\t");
    texts.Field(line, set, word.Key);
    line.Text("\t");
    texts.Field(line, set, value);
}

// file, line number, variable, key and value of word of set, as one line.
void WriteWord(TLine& line, const TLangFiles& set, const TWordItem& word, const TTexts& texts) {
    WriteWordFields(line, set, word, word.Value, texts);
    line.End();
}

// Benchmark figure (4) needs these threads: verbilo-cli find must keep within 1.5 times
// grep -ric over the same files, and writing the lines of its hits on one thread took as
// long as the load and the search together. A window of lines is made at a time, so that
// the memory they take stays small whatever the number of hits.
constexpr std::size_t WordsPerBatch = 512;
constexpr std::size_t BatchesPerWindow = 64;
constexpr std::size_t MaxWriteThreads = 8;

// The lines of words of set, as WriteWord writes them one after the other.
void WriteWords(std::ostream& out, const TLangFiles& set, std::span<const TWordItem* const> words,
                const TTexts& texts) {
    if (texts.Decodes() || words.size() <= WordsPerBatch) {
        // Texts decoded for --utf8 would share the sets' code pages between the threads.
        TLine line(out);
        for (const TWordItem* word : words) {
            WriteWord(line, set, *word, texts);
        }
        return;
    }
    for (std::size_t windowStart = 0; windowStart < words.size() && out;) {
        const std::span<const TWordItem* const> window = words.subspan(
            windowStart, std::min(words.size() - windowStart, WordsPerBatch * BatchesPerWindow));
        windowStart += window.size();
        std::vector<TLine> batches((window.size() + WordsPerBatch - 1) / WordsPerBatch);
        ForEachPart(batches.size(), ThreadsFor(batches.size(), 2, MaxWriteThreads),
                    [&](std::size_t b) {
                        const std::size_t from = b * WordsPerBatch;
                        for (const TWordItem* word :
                             window.subspan(from, std::min(WordsPerBatch, window.size() - from))) {
                            WriteWord(batches[b], set, *word, texts);
                        }
                    });
        for (const TLine& batch : batches) {
            const std::string_view lines = batch.Kept();
            out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
        }
    }
}

void WriteLog(std::ostream& out, const TLog& log) {
    for (const std::string& line : log) {
        out << line << '\n';
    }
}

// The line at place of log, whose deprecated words are words of walked and all later
// lines words of other.
void WriteLogLine(std::ostream& out, const TLog& log, std::size_t place, std::string_view line,
                  const TTexts& texts, const TLangFiles& walked, const TLangFiles& other) {
    const bool deprecated = place < log.SectionHeader(LogSection::NewWords);
    out << texts.ReportLine(deprecated ? walked : other, line) << '\n';
}

// The rows of the Table page, with the states it shows.
int WordStates(const TArguments& args, std::ostream& out) {
    RequireFolder("ENGLISH", args.Positional[0]);
    RequireFolder("LOCAL", args.Positional[1]);
    const auto [english, local] = LoadBoth(args.Positional[0], args.Positional[1]);
    const auto previous = LoadPreviousEnglish(args);
    // Only the words' states are shown: the findings need not be kept (figure 6).
    const TCheckResult checks =
        CheckLangFiles(*english, *local, previous.get(), [](TFinding&&) {});
    const TTranslationRows rows(*english, *local);
    const TTexts texts(args.Utf8);
    TLine line(out);
    for (int row = 0; row < rows.Count(); ++row) {
        const TWordItem* word = rows.Local(row);
        const TWordItem* en = rows.English(row);
        const TWordStates states = StatesOf(word, en, word && checks.IsUntranslated(word),
                                            word && checks.HasFindings(word));
        if (word) {
            WriteWordFields(line, *local, *word, word->Value, texts);
        } else {
            WriteWordFields(line, *english, *en, {}, texts);
        }
        line.Text("\t");
        line.Text(WordStateNames(states, ","));
        line.End();
    }
    return ExitOk;
}

int Words(const TArguments& args, std::ostream& out) {
    RequireFolder("FOLDER", args.Positional[0]);
    auto files = LoadFolder(args.Positional[0]);
    const TTexts texts(args.Utf8);
    std::vector<const TWordItem*> words;
    for (const TLangFile* file : *files) {
        for (const TVariableItem* variable : file->Variables) {
            words.insert(words.end(), variable->begin(), variable->end());
        }
    }
    WriteWords(out, *files, words, texts);
    KeepUntilExit(std::move(files));
    return ExitOk;
}

int Report(const TArguments& args, std::ostream& out) {
    RequireFolder("ENGLISH", args.Positional[0]);
    RequireFolder("LOCAL", args.Positional[1]);
    TBothSets sets = LoadBoth(args.Positional[0], args.Positional[1]);
    const TLangFiles& english = *sets.English;
    const TLangFiles& local = *sets.Local;
    const TTexts texts(args.Utf8);
    // Printed as it comes, not kept (figure 6).
    TLog log([&](const TLog& log, std::string_view line) {
        WriteLogLine(out, log, log.size() - 1, line, texts, local, english);
    });
    const TReportResult result = ReportLoad(local, english, log);
    KeepUntilExit(std::move(sets.English));
    KeepUntilExit(std::move(sets.Local));
    return result.AllFound() ? ExitOk : ExitMissing;
}

// The memory of --db, else the user's own.
std::unique_ptr<Memory::TTranslationMemory> OpenMemory(const TArguments& args) {
    return std::make_unique<Memory::TTranslationMemory>(args.Db ? *args.Db
                                                                : Memory::DefaultMemoryPath());
}

int Upgrade(const TArguments& args, std::ostream& out) {
    RequireFolder("ENGLISH", args.Positional[0]);
    RequireFolder("OLD_LOCAL", args.Positional[1]);
    RequireFolder("OUTPUT", args.Positional[2]);
    const auto previous = LoadPreviousEnglish(args);
    std::unique_ptr<TLangFiles> localFiles;
    // Neither the English set nor, unless its lines are decoded, the log is kept beside
    // the upgraded set (figure 6).
    TLog log;
    if (!args.Utf8) {
        log = TLog([&out](const TLog&, std::string_view line) { out << line << '\n'; });
    }
    // With --fill-from-memory, the memory is opened before anything is loaded, so that one
    // that cannot be used stops the upgrade at once.
    std::unique_ptr<Memory::TTranslationMemory> memory;
    TMemoryFill fill;
    if (args.FillFromMemory) {
        memory = OpenMemory(args);
        fill = Memory::FillFrom(*memory);
    } else if (args.Db) {
        throw EUsageError("upgrade: --db goes with --fill-from-memory only");
    }
    const TReportResult result =
        UpgradeLangFiles(args.Positional[0], args.Positional[1], localFiles, nullptr, log,
                         previous.get(), args.FillFromMemory ? &fill : nullptr);
    if (args.Utf8) {
        // The deprecated words are the old translation's, in its own code page.
        const auto old = LoadFolder(args.Positional[1]);
        for (std::size_t place = 0; place < log.size(); ++place) {
            WriteLogLine(out, log, place, log[place], TTexts(true), *old, *localFiles);
        }
    }
    // The report is worth having even when the save then fails.
    out.flush();
    // OUTPUT may hold the old translation itself: its files go to a copy before the
    // save replaces them, and a file that changed since it was read is not replaced.
    TSaveResult saved;
    auto tellCopy = [&] {
        if (!saved.BackupFolder.empty()) {
            out << "The files replaced were copied to \"" << saved.BackupFolder << "\"\n";
        }
        out.flush();
    };
    // Every file of the new release or none: half a pack upgraded is no release at all.
    TSaveOptions whole;
    whole.Whole = true;
    try {
        localFiles->SaveToFolder(args.Positional[2], args.All, whole, &saved);
    } catch (...) {
        tellCopy();
        throw;
    }
    tellCopy();
    for (const TLangFile* file : saved.Added) {
        out << "Added \"" << file->FileName << "\", new in the English files\n";
    }
    return result.AllFound() ? ExitOk : ExitMissing;
}

int Find(const TArguments& args, std::ostream& out) {
    RequireFolder("FOLDER", args.Positional[0]);
    Platform::GrowHeapsInLargeSteps();
    auto files = LoadFolder(args.Positional[0]);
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
    TLine line(out);
    bool found = false;
    if (args.Key) {
        if (const TWordItem* word = files->FindKey(text)) {
            WriteWord(line, *files, *word, texts);
            found = true;
        }
    } else {
        const std::vector<TWordItem*> hits = files->FindAllValues(text);
        WriteWords(out, *files, hits, texts);
        found = !hits.empty();
    }
    KeepUntilExit(std::move(files));
    return found ? ExitOk : ExitMissing;
}

// The spell checker for local: of the language asked for, else of the one detected,
// with the user's personal words. Throws when there is no such dictionary.
std::unique_ptr<Spelling::TSpeller> OpenSpeller(const TArguments& args, const TLangFiles& local,
                                                const TLangFiles& english) {
    if (!Spelling::SpellingAvailable()) {
        throw Spelling::ESpellingError(
            "check --spell: spell checking is not available: this build of verbilo-cli was "
            "made without Hunspell");
    }
    const auto folders = Spelling::StandardDictionaryFolders();
    const auto dictionaries = Spelling::FindDictionaries(folders);
    const std::string language =
        args.SpellLanguage ? *args.SpellLanguage : LanguageOf(local, &english);
    if (language.empty()) {
        throw EUsageError("check --spell: the language of LOCAL is not known (it has no "
                          "lang_identifier of its own and its folder's name names no "
                          "language): give it, e.g. --spell fr_FR");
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
    Session::TEditSession session;
    session.LoadLocal(args.Positional[0]);
    if (args.From) {
        session.ReadAs(*args.From);
    }
    const std::string from = session.Local()->CodePage().Name();
    session.Convert(*args.To);
    session.SetFolders({}, args.Positional[1]);
    // A folder of files in two code pages cannot be read as either.
    TSaveOptions whole;
    whole.Whole = true;
    session.Save(true, whole);
    out << "Converted "
        << Counted(static_cast<std::size_t>(session.Local()->Count()), "file", "files") << " from "
        << from << " to " << *args.To << '\n';
    return ExitOk;
}

// The kinds of findings that a comma-separated list names. Throws EUsageError naming a
// kind that there is not.
std::set<std::string, std::less<>> KindsOf(const std::string& option, const std::string& list) {
    std::set<std::string, std::less<>> kinds;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string kind = list.substr(start, comma - start);
        if (!FindCheckKind(kind)) {
            std::string known;
            for (const TCheckKind& k : CheckKinds()) {
                known += (known.empty() ? "" : ", ") + std::string(k.Name);
            }
            throw EUsageError("check: " + option + ": there is no kind of finding \"" + kind +
                              "\" (the kinds are " + known + ")");
        }
        kinds.insert(kind);
        start = comma + 1;
    }
    return kinds;
}

// Which findings check prints: of the kinds of --only, but for those of --skip.
class TKindFilter {
public:
    explicit TKindFilter(const TArguments& args) {
        if (args.Only) {
            only_ = KindsOf("--only", *args.Only);
        }
        if (args.Skip) {
            skip_ = KindsOf("--skip", *args.Skip);
        }
    }
    bool Shows(std::string_view kind) const {
        return (!only_ || only_->contains(kind)) && !skip_.contains(kind);
    }

private:
    std::optional<std::set<std::string, std::less<>>> only_;
    std::set<std::string, std::less<>> skip_;
};

int Check(const TArguments& args, std::ostream& out) {
    const TKindFilter filter(args);
    RequireFolder("ENGLISH", args.Positional[0]);
    RequireFolder("LOCAL", args.Positional[1]);
    auto [english, local] = LoadBoth(args.Positional[0], args.Positional[1]);
    auto previous = LoadPreviousEnglish(args);
    const TLangFiles& localSet = *local;
    const TTexts texts(args.Utf8);
    std::set<std::string> files;
    std::map<std::string_view, std::size_t> byKind;
    std::size_t n = 0;
    auto write = [&](const TFinding& finding) {
        if (!filter.Shows(finding.Check)) {
            return;
        }
        ++n;
        ++byKind[finding.Check];
        files.insert(finding.FileName);
        WriteField(out, finding.FileName);
        out << '\t' << finding.Line << '\t';
        if (finding.Word) {
            WriteField(out, texts(localSet, finding.Variable + "=>" + finding.Key));
        }
        out << '\t' << finding.Check << '\t';
        WriteField(out, texts(localSet, finding.Detail));
        out << '\n';
    };
    // The places of LOCAL that were not read come first: the checks know nothing of them.
    for (const TFinding& finding : NotReadFindings(*local)) {
        write(finding);
    }
    if (args.Spell) {
        const auto speller = OpenSpeller(args, *local, *english);
        // The checks with spelling joined, as the window makes them. Without suggestions:
        // with a dictionary that does not fit the text, nearly every word is misspelled,
        // and each word's suggestions take the dictionary a tenth of a second (benchmark
        // figure: spelling with a dictionary that does not fit).
        Session::TEditSession session;
        session.Adopt(std::move(local), std::move(english), std::move(previous));
        session.SetSpeller(speller.get());
        session.CheckAll();
        for (const TFinding& finding : session.Checks().Findings) {
            write(finding);
        }
    } else {
        // Printed as found, not kept: a copy of English has a finding on every word (figure 6).
        CheckLangFiles(*english, *local, previous.get(), [&](TFinding&& f) { write(f); });
    }
    if (args.Summary) {
        for (const TCheckKind& kind : CheckKinds()) {
            if (const auto found = byKind.find(kind.Name); found != byKind.end()) {
                out << kind.Name << '\t' << found->second << '\n';
            }
        }
    }
    if (n == 0) {
        out << "No findings\n";
        return ExitOk;
    }
    out << Counted(n, "finding", "findings") << " in " << Counted(files.size(), "file", "files")
        << '\n';
    return ExitMissing;
}

// A session of the two folders as they are, without a report, loaded at once (LoadBoth):
// export-po must take at most 3 times the load of both one after the other, and
// import-po twice its save (benchmark figure 6).
void LoadPair(Session::TEditSession& session, const std::string& english,
              const std::string& local) {
    TBothSets sets = LoadBoth(english, local);
    session.Adopt(std::move(sets.Local), std::move(sets.English), nullptr);
    session.SetFolders(english, local);
}

int ExportPo(const TArguments& args, std::ostream& out) {
    RequireFolder("ENGLISH", args.Positional[0]);
    RequireFolder("LOCAL", args.Positional[1]);
    Session::TEditSession session;
    LoadPair(session, args.Positional[0], args.Positional[1]);
    const TPoExported exported = session.ExportPo(args.Positional[2]);
    out << Counted(exported.Entries, "entry", "entries") << ", " << exported.Translated
        << " translated\n";
    return ExitOk;
}

int ImportPo(const TArguments& args, std::ostream& out) {
    RequireFolder("ENGLISH", args.Positional[0]);
    RequireFolder("LOCAL", args.Positional[1]);
    RequireFolder("OUTPUT", args.Positional[3]);
    // The PO file is read while the sets load: import-po must take at most twice its
    // save (benchmark figure 6). Its faults come first, as when it was read first.
    auto reading = std::async(std::launch::async, ReadPoFile, args.Positional[2]);
    Session::TEditSession session;
    try {
        LoadPair(session, args.Positional[0], args.Positional[1]);
    } catch (...) {
        reading.get();
        throw;
    }
    const TPoCatalog catalog = reading.get();
    const TPoImport import = session.PlanPoImport(catalog, args.Fuzzy);
    session.ApplyPoImport(import);
    WriteLog(out, import.Log);
    out << import.Summary() << '\n';
    // The report is worth having even when the save then fails.
    out.flush();
    session.SetFolders(args.Positional[0], args.Positional[3]);
    session.Save(args.All);
    return import.AllTaken() ? ExitOk : ExitMissing;
}

std::string Counted(std::size_t n, std::string_view what) {
    return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

int MemoryImport(const TArguments& args, std::ostream& out) {
    RequireFolder("ENGLISH", args.Positional[0]);
    RequireFolder("LOCAL", args.Positional[1]);
    const auto english = LoadFolder(args.Positional[0]);
    const auto local = LoadFolder(args.Positional[1]);
    Memory::TRawPairs words = Memory::RawPairsOf(*english, *local);
    if (args.Lang) {
        words.Language = *args.Lang;
    }
    if (words.Language.empty()) {
        throw EUsageError("memory import: the language of LOCAL is not known (it has no "
                          "lang_identifier of its own and its folder's name names no "
                          "language): give it, e.g. --lang fr");
    }
    const auto pairs = Memory::PairsOf(words);
    const auto memory = OpenMemory(args);
    const std::size_t added = memory->Add(pairs);
    out << Counted(pairs.size(), "pair") << " of " << Memory::NormalLanguage(words.Language)
        << ", " << added << " new or changed, in \"" << memory->Path() << "\"\n";
    return ExitOk;
}

// "FOLDER/FILE:variable=>key", or as much of it as the pair has.
std::string OriginText(const Memory::TOrigin& origin) {
    std::string text = origin.Folder;
    if (!origin.File.empty()) {
        text += (text.empty() ? "" : "/") + origin.File;
    }
    if (!origin.Word.empty()) {
        text += ":" + origin.Word;
    }
    return text;
}

int MemorySuggest(const TArguments& args, std::ostream& out) {
    std::size_t limit = 5;
    if (args.Limit) {
        const std::string& text = *args.Limit;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), limit);
        if (ec != std::errc() || end != text.data() + text.size() || limit == 0) {
            throw EUsageError("memory suggest: --limit \"" + text + "\" is not a number above 0");
        }
    }
    const std::string& english = args.PositionalUtf8[0];
    if (!IsValidUtf8(english)) {
        throw ELangDataError("TEXT \"" + args.Positional[0] + "\": not valid UTF-8");
    }
    const auto memory = OpenMemory(args);
    const auto suggestions = memory->Suggest(english, *args.Lang, limit);
    for (const Memory::TSuggestion& suggestion : suggestions) {
        out << suggestion.Score << "%\t";
        WriteField(out, suggestion.Pair.English);
        out << '\t';
        WriteField(out, suggestion.Pair.Translation);
        out << '\t';
        WriteField(out, OriginText(suggestion.Pair.Origin));
        out << '\t';
        WriteField(out, suggestion.Note);
        out << '\n';
    }
    return suggestions.empty() ? ExitMissing : ExitOk;
}

int MemoryExport(const TArguments& args, std::ostream& out) {
    const auto memory = OpenMemory(args);
    Memory::TTmxWriter tmx(args.Positional[0]);
    std::size_t n = 0, skipped = 0;
    memory->ForEachPair([&](const Memory::TPair& pair) { ++(tmx.Write(pair) ? n : skipped); });
    tmx.Finish();
    out << Counted(n, "pair") << " written to \"" << args.Positional[0] << "\"";
    if (skipped > 0) {
        out << "; " << Counted(skipped, "pair") << " left out: a control character, which XML "
            << "cannot hold";
    }
    out << '\n';
    return ExitOk;
}

int MemoryImportTmx(const TArguments& args, std::ostream& out) {
    const auto pairs = Memory::ReadTmx(args.Positional[0]);
    const auto memory = OpenMemory(args);
    const std::size_t added = memory->Add(pairs);
    out << Counted(pairs.size(), "pair") << ", " << added << " new or changed, in \""
        << memory->Path() << "\"\n";
    return ExitOk;
}

// One form of a command line, as the usage shows it. The usage, the options each command
// takes and the names of its arguments all come from this table, so they cannot drift.
struct TCommand {
    std::string_view Name;
    // The positional arguments, after the option that chooses this form where there is one
    // ("--state ENGLISH LOCAL").
    std::string_view Arguments;
    // In brackets where optional; one without brackets must be given ("--to NAME").
    std::string_view Options;
    std::string_view Description;
    int (*Run)(const TArguments& args, std::ostream& out);
};

constexpr TCommand Commands[] = {
    {"words", "FOLDER", "[--utf8]",
     "Every word of the set: file, line, variable, key and value, TAB-separated.", Words},
    {"words", "--state ENGLISH LOCAL", "[--previous-english DIR] [--utf8]",
     "The words of LOCAL with their states against ENGLISH, then those it lacks.", WordStates},
    {"report", "ENGLISH LOCAL", "[--utf8]",
     "The deprecated words (only in LOCAL) and the new words (only in ENGLISH).", Report},
    {"upgrade", "ENGLISH OLD_LOCAL OUTPUT",
     "[--all] [--previous-english DIR] [--fill-from-memory] [--db FILE] [--utf8]",
     "Rebuilds OLD_LOCAL on the files of ENGLISH and saves it into OUTPUT.", Upgrade},
    {"find", "FOLDER TEXT", "[--encoding NAME] [--utf8]",
     "Every word whose value contains TEXT (UTF-8), letter case ignored.", Find},
    {"find", "--key FOLDER KEY", "[--utf8]",
     "The first word whose key is KEY, ASCII letter case ignored.", Find},
    {"check", "ENGLISH LOCAL",
     "[--previous-english DIR] [--spell [LANG]] [--only KINDS] [--skip KINDS] [--summary] "
     "[--utf8]",
     "What probably went wrong in LOCAL, word by word against ENGLISH.", Check},
    {"convert", "FOLDER OUTPUT", "--to NAME [--from NAME]",
     "Moves the set into the code page NAME and saves every file into OUTPUT.", Convert},
    {"export-po", "ENGLISH LOCAL OUT.po", "",
     "Writes the translation as a gettext PO file in UTF-8.", ExportPo},
    {"import-po", "ENGLISH LOCAL IN.po OUTPUT", "[--fuzzy] [--all]",
     "Sets the words that IN.po translates and saves LOCAL into OUTPUT.", ImportPo},
    {"memory import", "ENGLISH LOCAL", "[--lang LANG] [--db FILE]",
     "Adds the translations of LOCAL to the translation memory.", MemoryImport},
    {"memory suggest", "TEXT", "--lang LANG [--limit N] [--db FILE]",
     "What the memory offers for the English TEXT: score, English, translation, origin, note.",
     MemorySuggest},
    {"memory export", "OUT.tmx", "[--db FILE]", "Writes every pair of the memory as TMX 1.4b.",
     MemoryExport},
    {"memory import-tmx", "IN.tmx", "[--db FILE]", "Adds the pairs of a TMX file to the memory.",
     MemoryImportTmx},
};

std::string Synopsis(const TCommand& command) {
    std::string synopsis(command.Name);
    for (const std::string_view part : {command.Arguments, command.Options}) {
        if (!part.empty()) {
            synopsis.append(" ").append(part);
        }
    }
    return synopsis;
}

// A word of a synopsis, and whether it stands in brackets.
struct TSynopsisWord {
    std::string_view Text;
    bool Optional;
};

std::vector<TSynopsisWord> SynopsisWords(std::string_view synopsis) {
    std::vector<TSynopsisWord> words;
    int depth = 0;
    std::size_t start = std::string_view::npos;
    for (std::size_t i = 0; i <= synopsis.size(); ++i) {
        const char c = i < synopsis.size() ? synopsis[i] : ' ';
        if (c == ' ' || c == '[' || c == ']') {
            if (start != std::string_view::npos) {
                words.push_back({synopsis.substr(start, i - start), depth > 0});
                start = std::string_view::npos;
            }
            depth += c == '[' ? 1 : c == ']' ? -1 : 0;
        } else if (start == std::string_view::npos) {
            start = i;
        }
    }
    return words;
}

bool IsOption(std::string_view word) {
    return word.starts_with("--");
}

// The option that chooses form among the forms of its command, or none.
std::string_view FormOption(const TCommand& form) {
    const auto words = SynopsisWords(form.Arguments);
    return !words.empty() && IsOption(words.front().Text) ? words.front().Text : "";
}

TOptionNames OptionNames(const TCommand& form) {
    TOptionNames names;
    for (const std::string_view part : {form.Arguments, form.Options}) {
        for (const TSynopsisWord& word : SynopsisWords(part)) {
            if (IsOption(word.Text)) {
                names.emplace(word.Text);
            }
        }
    }
    return names;
}

// The form of command that the options given choose; an option of another form is an error.
const TCommand& ChooseForm(const std::string& command, const std::vector<const TCommand*>& forms,
                           const TArguments& args) {
    const TCommand* chosen = nullptr;
    for (const TCommand* form : forms) {
        const std::string_view option = FormOption(*form);
        if (option.empty() ? !chosen : args.Given.contains(option)) {
            chosen = form;
        }
    }
    if (!chosen) {
        chosen = forms.front();
    }
    const TOptionNames own = OptionNames(*chosen);
    for (const std::string& given : args.Given) {
        if (own.contains(given)) {
            continue;
        }
        if (const std::string_view option = FormOption(*chosen); !option.empty()) {
            throw EUsageError(command + ": " + given + " does not go with " + std::string(option));
        }
        for (const TCommand* form : forms) {
            if (OptionNames(*form).contains(given)) {
                throw EUsageError(command + ": " + given + " goes with " +
                                  std::string(FormOption(*form)) + " only");
            }
        }
    }
    return *chosen;
}

// Checks that the arguments and the options that form cannot do without were given.
void ExpectArguments(const std::string& command, const TArguments& args, const TCommand& form) {
    std::vector<std::string_view> names;
    for (const TSynopsisWord& word : SynopsisWords(form.Arguments)) {
        if (!IsOption(word.Text)) {
            names.push_back(word.Text);
        }
    }
    ExpectPositional(command, args, names);
    const auto options = SynopsisWords(form.Options);
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (!options[i].Optional && IsOption(options[i].Text) &&
            !args.Given.contains(options[i].Text)) {
            std::string option(options[i].Text);
            if (i + 1 < options.size() && !options[i + 1].Optional) {
                option.append(" ").append(options[i + 1].Text);
            }
            throw EUsageError(command + ": missing option " + option);
        }
    }
}

std::vector<const TCommand*> FormsOf(std::string_view command) {
    std::vector<const TCommand*> forms;
    for (const TCommand& form : Commands) {
        if (form.Name == command) {
            forms.push_back(&form);
        }
    }
    return forms;
}

// Whether name is the first word of commands of two ("memory").
bool IsCommandGroup(std::string_view name) {
    return std::any_of(std::begin(Commands), std::end(Commands), [name](const TCommand& command) {
        return command.Name.starts_with(name) && command.Name.size() > name.size() &&
               command.Name[name.size()] == ' ';
    });
}

// The command that args name: their first word, or their first two ("memory import").
std::string CommandName(const std::vector<std::string>& args) {
    if (args.empty()) {
        return {};
    }
    if (args.size() > 1 && IsCommandGroup(args[0])) {
        return args[0] + " " + args[1];
    }
    return args[0];
}

int RunCommand(const TCommandLine& line, std::ostream& out) {
    if (line.Args.empty()) {
        throw EUsageError("missing argument COMMAND");
    }
    const std::string command = CommandName(line.Args);
    const std::vector<const TCommand*> forms = FormsOf(command);
    if (forms.empty()) {
        if (IsCommandGroup(line.Args[0])) {
            throw EUsageError(line.Args.size() < 2
                                  ? line.Args[0] + ": missing command"
                                  : line.Args[0] + ": unknown command \"" + line.Args[1] + "\"");
        }
        throw EUsageError("unknown command \"" + command + "\"");
    }
    TOptionNames allowed;
    for (const TCommand* form : forms) {
        allowed.merge(OptionNames(*form));
    }
    const std::size_t nameWords =
        static_cast<std::size_t>(std::count(command.begin(), command.end(), ' ')) + 1;
    const TArguments parsed = ParseArguments(command, line, allowed, nameWords);
    const TCommand& form = ChooseForm(command, forms, parsed);
    ExpectArguments(command, parsed, form);
    return form.Run(parsed, out);
}

constexpr std::string_view HelpDescription = "Prints this usage.";

void WriteUsage(std::ostream& out) {
    out << "Usage: verbilo-cli COMMAND ARGUMENTS...\n"
           "Works on language folders: the *.php files of one folder are one set.\n\n";
    for (const TCommand& command : Commands) {
        out << "  " << Synopsis(command) << "\n      " << command.Description << '\n';
    }
    out << "  --help\n      " << HelpDescription
        << "\n\n"
           "The results are the language files' own bytes; with --utf8 every text taken\n"
           "from them is written in UTF-8 instead, decoded from its set's code page.\n"
           "The manual page verbilo-cli(1) and the README tell each command in full.\n\n"
           "Exit status: 0 when every word had its counterpart (report, upgrade) or something\n"
           "was found (find) or nothing was found (check) or every translated entry was taken\n"
           "(import-po) or the memory had a suggestion (memory suggest); 1 otherwise; 2 on any\n"
           "error, with the reason on standard error.\n";
}

// After an error in the command line: the forms of the command it names, else the
// commands there are.
void WriteShortUsage(std::ostream& err, const std::vector<std::string>& args) {
    auto forms = FormsOf(CommandName(args));
    const std::string name = args.empty() ? "" : args[0];
    if (forms.empty() && IsCommandGroup(name)) {
        for (const TCommand& command : Commands) {
            if (command.Name.starts_with(name + " ")) {
                forms.push_back(&command);
            }
        }
    }
    if (forms.empty()) {
        err << "Commands:";
        std::string_view last;
        for (const TCommand& command : Commands) {
            const std::string_view group = command.Name.substr(0, command.Name.find(' '));
            if (group != last) {
                err << (last.empty() ? " " : ", ") << group;
                last = group;
            }
        }
        err << ".\n";
        return;
    }
    for (const TCommand* form : forms) {
        err << (form == forms.front() ? "Usage: " : "       ") << "verbilo-cli " << Synopsis(*form)
            << '\n';
    }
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

std::vector<TCommandUsage> CommandUsages() {
    std::vector<TCommandUsage> usages;
    for (const TCommand& command : Commands) {
        usages.push_back({Synopsis(command), std::string(command.Description)});
    }
    usages.push_back({"--help", std::string(HelpDescription)});
    return usages;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const std::vector<std::string>& utf8Args) {
    if (AsksForHelp(args)) {
        WriteUsage(out);
        out.flush();
        return out ? ExitOk : ExitError;
    }
    int status;
    try {
        status = RunCommand({args, utf8Args.size() == args.size() ? utf8Args : args}, out);
    } catch (const EUsageError& e) {
        out.flush();
        err << "verbilo-cli: " << e.what() << '\n';
        WriteShortUsage(err, args);
        err << "Try 'verbilo-cli --help'.\n";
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
