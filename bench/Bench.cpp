// verbilo-bench: the figures that show the language data stays fast and linear on the
// largest language packs. Every figure is the median of several runs and is printed
// beside what it is compared with, measured in the same run.

#include "Generator.h"
#include "Measure.h"
#include "MyParser.h"
#include "Options.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace verbilo::bench;
using MyParser::TLangFiles;

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

std::vector<std::string> PhpFiles(const std::string& folder) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".php") {
            paths.push_back(entry.path().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// What a program does that only wants the bytes: open, read into one buffer, close.
std::size_t PlainRead(const std::vector<std::string>& paths,
                      std::vector<std::unique_ptr<char[]>>& keep) {
    std::size_t total = 0;
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            Fail("open " + path);
        }
        struct stat st {};
        ::fstat(fd, &st);
        const auto size = static_cast<std::size_t>(st.st_size);
        auto buffer = std::make_unique_for_overwrite<char[]>(size + 1);
        std::size_t got = 0;
        while (got < size) {
            const ssize_t n = ::read(fd, buffer.get() + got, size - got);
            if (n <= 0) {
                Fail("read " + path);
            }
            got += static_cast<std::size_t>(n);
        }
        ::close(fd);
        total += got;
        keep.push_back(std::move(buffer));
    }
    return total;
}

// How the plain writes reach the disk: not at all (left to the system), each file
// flushed before it is closed, or all of them with one flush of the file system at the
// end, which is how a save flushes.
enum class TFlush { None, EachFile, Once };

// What a program does that only wants the bytes on disk: create, write, close.
void PlainWrite(const std::string& folder, const std::vector<MyParser::TLangFile*>& files,
                const std::vector<std::string>& contents, TFlush flush) {
    const bool sync = flush == TFlush::EachFile;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string path = folder + "/" + files[i]->FileName;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            Fail("create " + path);
        }
        const std::string& bytes = contents[i];
        std::size_t put = 0;
        while (put < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
            if (n <= 0) {
                Fail("write " + path);
            }
            put += static_cast<std::size_t>(n);
        }
        if (sync && ::fsync(fd) != 0) {
            Fail("fsync " + path);
        }
        ::close(fd);
    }
    if (flush == TFlush::Once) {
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 || ::syncfs(dir) != 0 || ::fsync(dir) != 0) {
            Fail("syncfs " + folder);
        }
        ::close(dir);
    }
}

std::size_t FolderBytes(const std::vector<std::string>& paths) {
    std::size_t n = 0;
    for (const auto& p : paths) {
        n += fs::file_size(p);
    }
    return n;
}

void FigureLoad(const TOptions& o, const std::string& local, TVerdicts& verdicts) {
    std::printf("(1) Load and parse a folder, against plain reads of the same bytes\n");
    const std::vector<std::string> paths = PhpFiles(local);
    const std::size_t bytes = FolderBytes(paths);
    std::printf("  folder: %zu files, %.1f MB, page cache warm\n", paths.size(), bytes / MB);
    {
        std::vector<std::unique_ptr<char[]>> warm;
        PlainRead(paths, warm);
    }
    std::vector<double> plain;
    std::vector<double> load;
    for (int run = 0; run < o.Runs; ++run) {
        // Alternate which goes first, so neither always meets a freshly freed heap.
        for (int turn = 0; turn < 2; ++turn) {
            if ((run + turn) % 2 == 0) {
                std::vector<std::unique_ptr<char[]>> keep;
                const double t0 = Now();
                PlainRead(paths, keep);
                plain.push_back(Now() - t0);
            } else {
                auto set = std::make_unique<TLangFiles>();
                const double t0 = Now();
                set->LoadFromFolder(local);
                load.push_back(Now() - t0);
            }
        }
    }
    // For the record: the same files parsed one after the other on one thread, which is
    // what LoadFromFolder does with a small folder.
    std::vector<double> serial;
    for (int run = 0; run < o.Runs; ++run) {
        auto set = std::make_unique<TLangFiles>();
        const double t0 = Now();
        for (const std::string& path : paths) {
            auto file = std::make_unique<MyParser::TLangFile>();
            file->LoadFromFile(path);
            set->AddFile(std::move(file));
        }
        serial.push_back(Now() - t0);
    }
    const double p = bytes / MB / Median(plain);
    const double l = bytes / MB / Median(load);
    const double one = bytes / MB / Median(serial);
    std::printf("  plain reads     %9.1f MB/s  (median %.4f s)\n", p, Median(plain));
    std::printf("  LoadFromFolder  %9.1f MB/s  (median %.4f s)\n", l, Median(load));
    std::printf("  ratio           %9.2f\n", l / p);
    std::printf("  (one thread, file after file: %.1f MB/s, ratio %.2f)\n", one, one / p);
    char text[96];
    std::snprintf(text, sizeof text, "load throughput >= 0.5 of plain reads (%.2f)", l / p);
    verdicts.Target("(1) load vs plain reads", text, l / p >= 0.5);
}

// Every word of one long line changed: the splices of a line take one pass over it,
// however many of its words changed, so twice the words take about twice the time.
void SpliceOneLine(const TOptions& o) {
    std::printf("  every word of one line changed, SavedBytes + ApplyChanges:\n");
    double previous = 0;
    for (const int count : {100000, 200000}) {
        std::string line = "'k' => array(";
        for (int i = 0; i < count; ++i) {
            line += i ? ", 'old'" : "'old'";
        }
        const std::string bytes = "<?php\n$lang_a = array(\n" + line + "),\n);\n";
        std::vector<double> times;
        for (int run = 0; run < o.Runs; ++run) {
            MyParser::TLangFiles set;
            MyParser::TLangFile* file = set.AddFile(std::make_unique<MyParser::TLangFile>());
            file->LoadFromBytes("a.php", bytes);
            for (MyParser::TWordItem* word : *file->Variables[0]) {
                word->SetValue("a new value");
            }
            const double t0 = Now();
            const std::string saved = file->SavedBytes();
            file->ApplyChanges();
            times.push_back(Now() - t0);
        }
        const double t = Median(times);
        std::printf("    %7d words  %9.4f s", count, t);
        if (previous > 0) {
            std::printf("  (%.2f times the time of half the words)", t / previous);
        }
        std::printf("\n");
        previous = t;
    }
}

void FigureSave(const TOptions& o, const std::string& local, const std::string& work,
                TVerdicts& verdicts) {
    std::printf("(2) Save a set with force, against plain writes of the same bytes\n");
    TLangFiles set;
    set.LoadFromFolder(local);
    std::vector<MyParser::TLangFile*> files(set.begin(), set.end());
    std::vector<std::string> contents;
    std::size_t bytes = 0;
    for (const auto* file : files) {
        contents.push_back(file->Lines.Join());
        bytes += contents.back().size();
    }
    const std::string saved = work + "/saved";
    const std::string plainDir = work + "/plain";
    fs::create_directories(saved);
    fs::create_directories(plainDir);
    // The first round creates the files; every timed round replaces existing ones.
    set.SaveToFolder(saved, true);
    PlainWrite(plainDir, files, contents, TFlush::None);
    std::printf("  %zu files, %.1f MB written per run\n", files.size(), bytes / MB);

    std::vector<double> plain;
    std::vector<double> plainEach;
    std::vector<double> plainOnce;
    std::vector<double> save;
    for (int run = 0; run < o.Runs; ++run) {
        double t0 = Now();
        PlainWrite(plainDir, files, contents, TFlush::None);
        plain.push_back(Now() - t0);
        t0 = Now();
        set.SaveToFolder(saved, true);
        save.push_back(Now() - t0);
        t0 = Now();
        PlainWrite(plainDir, files, contents, TFlush::Once);
        plainOnce.push_back(Now() - t0);
        t0 = Now();
        PlainWrite(plainDir, files, contents, TFlush::EachFile);
        plainEach.push_back(Now() - t0);
    }
    const double p = bytes / MB / Median(plain);
    const double pe = bytes / MB / Median(plainEach);
    const double po = bytes / MB / Median(plainOnce);
    const double s = bytes / MB / Median(save);
    std::printf("  plain writes, no flush          %9.1f MB/s  (median %.4f s)\n", p,
                Median(plain));
    std::printf("  plain writes + fsync each       %9.1f MB/s  (median %.4f s)\n", pe,
                Median(plainEach));
    std::printf("  plain writes + one syncfs       %9.1f MB/s  (median %.4f s)\n", po,
                Median(plainOnce));
    std::printf("  SaveToFolder(force)             %9.1f MB/s  (median %.4f s)\n", s,
                Median(save));
    std::printf("  ratio to plain writes, no flush %9.2f\n", s / p);
    std::printf("  ratio to writes + fsync each    %9.2f\n", s / pe);
    std::printf("  ratio to writes + one syncfs    %9.2f  (the same flush as a save)\n", s / po);
    char text[112];
    std::snprintf(text, sizeof text,
                  "save >= 0.5 of plain writes flushed the same way (%.2f; %.2f unflushed)",
                  s / po, s / p);
    verdicts.Target("(2) save vs plain writes, same flush", text, s / po >= 0.5);
    SpliceOneLine(o);
}

// The powers of ten from first to maxWords; first alone when maxWords is below it.
std::vector<std::size_t> Sizes(std::size_t first, std::size_t maxWords) {
    std::vector<std::size_t> sizes{first};
    for (std::size_t n = first * 10; n <= maxWords; n *= 10) {
        sizes.push_back(n);
    }
    return sizes;
}

struct TLayout {
    const char* Name;
    std::size_t EntriesPerVariable; // 0: every entry in one variable
    std::size_t VariablesPerFile;
};

constexpr TLayout Layouts[] = {{"one variable", 0, 1}, {"many files", 40, 3}};

TGenOptions PairOptions(std::size_t words, const TLayout& layout) {
    TGenOptions g;
    g.Seed = 7 + words;
    // A list line holds several words; about 1.1 words an entry.
    g.Entries = words * 10 / 11;
    g.EntriesPerVariable = layout.EntriesPerVariable ? layout.EntriesPerVariable : g.Entries;
    g.VariablesPerFile = layout.VariablesPerFile;
    return g;
}

// Enough samples that the small sizes are not lost in the clock's noise.
int SamplesFor(std::size_t words, int runs) {
    return std::max<int>(runs, static_cast<int>(std::min<std::size_t>(200, 300000 / words)));
}

// A row of per-word times at each size and the verdict on their spread.
struct TScaling {
    std::vector<double> NsPerWord;
    double Spread() const {
        const auto [lo, hi] = std::minmax_element(NsPerWord.begin(), NsPerWord.end());
        return *hi / *lo;
    }
};

void PrintScalingRow(const std::string& name, const TScaling& row) {
    std::printf("  %-34s", name.c_str());
    for (double ns : row.NsPerWord) {
        std::printf(" %9.1f", ns);
    }
    std::printf("   x%.2f\n", row.Spread());
}

void PrintScalingHeader(const std::vector<std::size_t>& sizes) {
    std::printf("  %-34s", "ns per word at words =");
    for (std::size_t n : sizes) {
        std::printf(" %9zu", n);
    }
    std::printf("   max/min\n");
}

// Pushes the sets of a sample out of the processor's caches by writing more bytes than
// they hold, so that a small set is read from memory as a large one is.
void EmptyCaches() {
    static std::vector<char> buffer(std::size_t(128) << 20);
    static char round = 0;
    ++round;
    for (std::size_t i = 0; i < buffer.size(); i += 64) {
        buffer[i] = round;
    }
}

// Takes the samples of every size in rounds, the sizes one after the other in each, so
// that a machine whose speed changes during the run (one shared with other work) slows
// every size alike, not just the one measured at the time. sample(k) takes one sample
// at sizes[k] and gives its seconds per word, one for each of the rows.
// The first sample of a size in each round is not counted: coming after the samples of
// another size, it measures what they left in the memory allocator and the caches more
// than the operation (at 10^5 words after 10^4, up to half as slow again as the next).
template <class Sample>
std::vector<TScaling> MeasureInRounds(const std::vector<std::size_t>& sizes, int runs,
                                      std::size_t rows, Sample sample) {
    std::vector<std::vector<std::vector<double>>> times(
        rows, std::vector<std::vector<double>>(sizes.size()));
    for (int round = 0; round < runs; ++round) {
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            const int perRound = (SamplesFor(sizes[k], runs) + runs - 1) / runs;
            sample(k);
            for (int s = 0; s < perRound; ++s) {
                const std::vector<double> perWord = sample(k);
                for (std::size_t r = 0; r < rows; ++r) {
                    times[r][k].push_back(perWord[r]);
                }
            }
        }
    }
    std::vector<TScaling> result(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        for (const std::vector<double>& atSize : times[r]) {
            result[r].NsPerWord.push_back(Median(atSize) * 1e9);
        }
    }
    return result;
}

// On one thread: figure (3) is how the time per word grows with the words, which more
// threads for a large file than for a small one would hide.
constexpr MyParser::TWorkSplit OneThread{.WordsPerPart = SIZE_MAX, .MaxThreads = 1};

void FigureCompare(const TOptions& o, TVerdicts& verdicts) {
    std::printf("(3) ReportMissingWords both ways and ImportWords: time per word\n");
    std::printf("  (fresh sets for every sample, the processor's caches emptied before it: "
                "the look-up indexes are built inside the timing; the sizes are measured in "
                "turn, %d rounds)\n",
                o.Runs);
    const std::vector<std::size_t> sizes =
        Sizes(std::min<std::size_t>(10000, o.MaxWords), o.MaxWords);
    PrintScalingHeader(sizes);
    bool met = true;
    double worst = 0;
    for (const TLayout& layout : Layouts) {
        std::vector<TLanguagePair> pairs;
        for (std::size_t n : sizes) {
            pairs.push_back(GenerateLanguagePair(PairOptions(n, layout)));
        }
        std::string unsound; // the first report that did not match its sets
        const std::vector<TScaling> rows = MeasureInRounds(sizes, o.Runs, 3, [&](std::size_t k) {
            const TLanguagePair& pair = pairs[k];
            std::vector<double> perWord;
            // Times operation(local, english, log) on fresh sets read from memory, per
            // word of words. A report that lists other words than the made words the
            // other side lacks would make every figure of the row meaningless, so each
            // is counted.
            auto time = [&](const char* what, auto operation, std::size_t words,
                            std::size_t made) {
                MyParser::TLog log;
                auto local = TLangFiles::FromBytes(pair.Local);
                auto english = TLangFiles::FromBytes(pair.English);
                EmptyCaches();
                const double t0 = Now();
                operation(*local, *english, log);
                perWord.push_back((Now() - t0) / words);
                if (log.size() != made && unsound.empty()) {
                    unsound = std::string(what) + " at " + std::to_string(sizes[k]) +
                              " words: " + std::to_string(log.size()) + " lines, " +
                              std::to_string(made) + " words made on one side only";
                }
            };
            time(
                "local->English",
                [](auto& local, auto& english, auto& log) {
                    MyParser::ReportMissingWords(local, english, log, OneThread);
                },
                pair.LocalWords, pair.OnlyLocalWords);
            time(
                "English->local",
                [](auto& local, auto& english, auto& log) {
                    MyParser::ReportMissingWords(english, local, log, OneThread);
                },
                pair.EnglishWords, pair.OnlyEnglishWords);
            time(
                "ImportWords",
                [](auto& local, auto& english, auto& log) {
                    MyParser::ImportWords(english, local, log, OneThread);
                },
                pair.EnglishWords, pair.OnlyEnglishWords);
            return perWord;
        });
        const std::string in = std::string(", ") + layout.Name;
        PrintScalingRow("local->English" + in, rows[0]);
        PrintScalingRow("English->local" + in, rows[1]);
        PrintScalingRow("ImportWords" + in, rows[2]);
        for (const TScaling& row : rows) {
            worst = std::max(worst, row.Spread());
            met = met && row.Spread() <= 2.0;
        }
        if (!unsound.empty()) {
            std::printf("  the reports do not match the generated sets: %s\n", unsound.c_str());
            met = false;
        }
    }
    char text[96];
    std::snprintf(text, sizeof text, "time per word within x2 over all sizes (worst x%.2f)",
                  worst);
    verdicts.Target("(3) compare and import scaling", text, met);
}

void FigureSearch(const TOptions& o, TVerdicts& verdicts) {
    std::printf("(4) Value search through a whole set, and Find Next through all hits: "
                "time per word\n");
    std::printf("  (the sizes are measured in turn, %d rounds)\n", o.Runs);
    const std::vector<std::size_t> sizes = Sizes(1000, o.MaxWords);
    PrintScalingHeader(sizes);
    std::vector<TLanguagePair> pairs;
    for (std::size_t n : sizes) {
        pairs.push_back(GenerateLanguagePair(PairOptions(n, Layouts[1])));
    }
    std::vector<std::size_t> hits(sizes.size());
    const std::vector<TScaling> rows = MeasureInRounds(sizes, o.Runs, 2, [&](std::size_t k) {
        const TLanguagePair& pair = pairs[k];
        auto set = TLangFiles::FromBytes(pair.Local);
        std::vector<double> perWord;
        // The first search builds the word index and finds the code page.
        double t0 = Now();
        set->FindFirstValue("no such text anywhere");
        perWord.push_back((Now() - t0) / pair.LocalWords);
        t0 = Now();
        std::size_t found = 0;
        for (auto* w = set->FindFirstValue("forum"); w; w = set->FindNextValue("forum")) {
            ++found;
        }
        perWord.push_back((Now() - t0) / pair.LocalWords);
        hits[k] = found;
        return perWord;
    });
    PrintScalingRow("Find, no hit (first search)", rows[0]);
    PrintScalingRow("Find + Find Next, all hits", rows[1]);
    std::printf("  %-34s", "hits of \"forum\"");
    for (std::size_t h : hits) {
        std::printf(" %9zu", h);
    }
    std::printf("\n");
    const double worst = std::max(rows[0].Spread(), rows[1].Spread());
    char text[96];
    std::snprintf(text, sizeof text, "time per word within x2 over all sizes (worst x%.2f)",
                  worst);
    verdicts.Target("(4) search scaling", text, worst <= 2.0);
}

// The kB of a field of /proc/self/status ("VmHWM", "VmRSS").
long StatusKb(const char* field, const char* file = "/proc/self/status") {
    std::ifstream status(file);
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
        }
    }
    return -1;
}

// Runs in a fresh process, so that nothing of the other figures is in its peak: loads
// both folders as the open wizard does, reports, searches, and prints its peak.
int MemoryChild(const std::string& english, const std::string& local) {
    const long before = StatusKb("VmRSS");
    auto localFiles = std::make_unique<TLangFiles>();
    auto orgFiles = std::make_unique<TLangFiles>();
    localFiles->LoadFromFolder(local);
    orgFiles->LoadFromFolder(english);
    const long loaded = StatusKb("VmHWM");
    MyParser::TLog log;
    MyParser::ReportLoad(*localFiles, *orgFiles, log);
    const long reported = StatusKb("VmHWM");
    localFiles->FindFirstValue("no such text anywhere");
    orgFiles->FindFirstValue("no such text anywhere");
    const long searched = StatusKb("VmHWM");
    std::printf("%ld %ld %ld %ld\n", before, loaded, reported, searched);
    return 0;
}

// What the program args[0] run with args writes to its standard output.
std::string OutputOf(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    int pipeFd[2];
    if (::pipe(pipeFd) != 0) {
        Fail("pipe");
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFd[1], 1);
        ::close(pipeFd[0]);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    ::close(pipeFd[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFd[0], buffer, sizeof buffer)) > 0;) {
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

void FigureMemory(const std::string& self, const std::string& english, const std::string& local,
                  TVerdicts& verdicts) {
    std::printf("(6) Peak memory per byte of language files loaded\n");
    const std::size_t bytes = FolderBytes(PhpFiles(english)) + FolderBytes(PhpFiles(local));
    const std::string out = OutputOf({self, "--memory-child", english, local});
    long before = 0;
    long loaded = 0;
    long reported = 0;
    long searched = 0;
    if (std::sscanf(out.c_str(), "%ld %ld %ld %ld", &before, &loaded, &reported, &searched) != 4) {
        verdicts.Target("(6) memory per byte", "the measuring process failed", false);
        return;
    }
    auto perByte = [&](long kb) { return (kb - before) * 1024.0 / static_cast<double>(bytes); };
    std::printf("  both folders: %.1f MB of files; resident before loading %.1f MB\n", bytes / MB,
                before / 1024.0);
    std::printf("  peak after loading both sets       %7.1f MB  %5.2f bytes per byte\n",
                (loaded - before) / 1024.0, perByte(loaded));
    std::printf("  peak after the load's two reports  %7.1f MB  %5.2f bytes per byte\n",
                (reported - before) / 1024.0, perByte(reported));
    std::printf("  peak after a search of each set    %7.1f MB  %5.2f bytes per byte\n",
                (searched - before) / 1024.0, perByte(searched));
    char text[96];
    std::snprintf(text, sizeof text, "peak <= 4 bytes per byte of files (%.2f)",
                  perByte(searched));
    verdicts.Target("(6) memory per byte", text, perByte(searched) <= 4.0);
}

// The peak resident memory of the program argv[0] run with argv, its output thrown away,
// in kB; -1 when it could not run or ended with an error.
long PeakOfRun(char** argv) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ::dup2(null, 1);
        ::execv(argv[0], argv);
        std::_Exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 1) {
        return -1;
    }
    return usage.ru_maxrss;
}

// PeakOfRun of verbilo-cli with args, from a fresh process of self: the peak of a child
// forked from this process would be at least this process's resident memory.
long PeakOfCommand(const std::string& self, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {self, "--peak-of", VERBILO_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string out = OutputOf(argv);
    long peak = -1;
    return std::sscanf(out.c_str(), "%ld", &peak) == 1 ? peak : -1;
}

// The seconds that args[0] run with args takes to write what it reads into a pipe that
// this process drains and throws away: cat's time, what the commands are measured
// against. (cat into /dev/null copies nothing: the system answers it at once.)
double DrainedSeconds(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    int pipeFd[2];
    if (::pipe(pipeFd) != 0) {
        Fail("pipe");
    }
    const double start = Now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFd[1], 1);
        ::close(pipeFd[0]);
        ::close(pipeFd[1]);
        ::execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    ::close(pipeFd[1]);
    static char buffer[1 << 16];
    while (::read(pipeFd[0], buffer, sizeof buffer) > 0) {
    }
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return Now() - start;
}

// The median seconds of runs of DrainedSeconds(args).
double MedianDrainedSeconds(const std::vector<std::string>& args, int runs) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        times.push_back(DrainedSeconds(args));
    }
    return Median(times);
}

// The language files of the folders and the files among paths, for cat and grep.
std::vector<std::string> FilesOf(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        if (fs::is_directory(path)) {
            const std::vector<std::string> php = PhpFiles(path);
            files.insert(files.end(), php.begin(), php.end());
        } else {
            files.push_back(path);
        }
    }
    return files;
}

// Runs in a fresh process: loads both folders, then saves the local set whole into
// output, and prints the seconds of each.
int LoadSaveChild(const std::string& english, const std::string& local,
                  const std::string& output) {
    double t0 = Now();
    {
        auto localFiles = std::make_unique<TLangFiles>();
        auto englishFiles = std::make_unique<TLangFiles>();
        localFiles->LoadFromFolder(local);
        englishFiles->LoadFromFolder(english);
    }
    const double loaded = Now() - t0;
    auto localFiles = std::make_unique<TLangFiles>();
    localFiles->LoadFromFolder(local);
    t0 = Now();
    localFiles->SaveToFolder(output, true);
    std::printf("%.6f %.6f\n", loaded, Now() - t0);
    return 0;
}

// find of a text against LC_ALL=C.UTF-8 grep -ric of it over the same files: both
// read every file and compare without letter case. The two run in turn, so that a busier
// moment of the shared machine falls on both alike.
void FindAgainstGrep(const std::string& folder, int runs, double& findSeconds,
                     double& grepSeconds) {
    std::vector<std::string> grep = {"env", "LC_ALL=C.UTF-8", "grep", "-ric", "forum"};
    const std::vector<std::string> files = FilesOf({folder});
    grep.insert(grep.end(), files.begin(), files.end());
    const std::vector<std::string> find = {VERBILO_CLI, "find", folder, "forum"};
    std::vector<double> grepTimes;
    std::vector<double> findTimes;
    for (int run = 0; run < runs; ++run) {
        grepTimes.push_back(DrainedSeconds(grep));
        findTimes.push_back(DrainedSeconds(find));
    }
    grepSeconds = Median(grepTimes);
    findSeconds = Median(findTimes);
}

void FigureFindAgainstGrep(const TOptions& o, const std::string& local, TVerdicts& verdicts) {
    std::printf("(4) verbilo-cli find against grep -ric, the local folder\n");
    double find = 0;
    double grep = 0;
    FindAgainstGrep(local, o.Runs, find, grep);
    std::printf("  find \"forum\" %.3f s, LC_ALL=C.UTF-8 grep -ric forum %.3f s: x%.2f\n", find,
                grep, find / grep);
    char text[96];
    std::snprintf(text, sizeof text, "find <= 1.5 x grep -ric (x%.2f)", find / grep);
    verdicts.Target("(4) find vs grep -ric", text, find <= 1.5 * grep);
}

// The bytes of every file under folder, templates and other files too.
std::size_t AllBytesUnder(const std::string& folder) {
    std::size_t n = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            n += entry.file_size();
        }
    }
    return n;
}

// convert --to UTF-8 on the shapes of input besides one large file (figure 6's single
// file): the local folder, a pack of many small files as a real one has them (~18 000 of
// ~2.7 KB for 50 MB), and a set with mail templates and stop words. A row is the
// command's peak less that of --help, per byte of the files it reads.
void FigureConvertShapes(const std::string& self, const TOptions& o, const std::string& local,
                         TVerdicts& verdicts) {
    std::printf("(6) convert on every shape of input\n");
    const std::string folder = o.WorkDir + "/ConvertShapes";
    const std::string small = folder + "/Small";
    const std::string templates = folder + "/Templates";
    const std::string output = folder + "/Output";
    fs::remove_all(folder);
    {
        TGenOptions g;
        g.Seed = 35;
        g.Entries = EntriesForBytes(o.FolderBytes);
        g.EntriesPerVariable = 8;
        g.VariablesPerFile = 3;
        WriteFolder(small, GenerateLanguagePair(g).Local);
        TGenOptions t;
        t.Seed = 36;
        t.Entries = EntriesForBytes(o.FolderBytes / 2);
        WriteFolder(templates, GenerateLanguagePair(t).Local);
        // Half as many bytes again in templates of the size a forum's have, in
        // windows-1252 as the generated files are, and a list of stop words.
        std::vector<TFileText> mail;
        const std::string body = "Bonjour <username>,\n\nVotre message a \xE9t\xE9 "
                                 "publi\xE9 dans <board_title> : <topic_url>\n\n";
        for (std::size_t n = 0, bytes = 0; bytes < o.FolderBytes / 4; ++n) {
            std::string text = "Subject: R\xE9ponse " + std::to_string(n) + "\n\n";
            while (text.size() < 2700) {
                text += body;
            }
            bytes += text.size();
            mail.emplace_back("mail_templates/notice_" + std::to_string(n) + ".tpl",
                              std::move(text));
        }
        std::string stopwords;
        for (int n = 0; n < 20000; ++n) {
            stopwords += "mot" + std::to_string(n) + "\n";
        }
        mail.emplace_back("stopwords.txt", std::move(stopwords));
        fs::create_directories(templates + "/mail_templates");
        WriteFolder(templates, mail);
    }
    ::malloc_trim(0);
    const long base = PeakOfCommand(self, {"--help"});
    struct TShape {
        const char* Name;
        std::string Folder;
    };
    const TShape shapes[] = {
        {"the local folder", local}, {"many small files", small}, {"with templates", templates}};
    double worst = 0;
    bool allRan = true;
    for (const TShape& shape : shapes) {
        fs::remove_all(output);
        fs::create_directories(output);
        std::size_t files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(shape.Folder)) {
            files += entry.is_regular_file() ? 1 : 0;
        }
        const std::size_t bytes = AllBytesUnder(shape.Folder);
        const double start = Now();
        const long peak = PeakOfCommand(self, {"convert", shape.Folder, output, "--to", "UTF-8"});
        const double seconds = Now() - start;
        if (peak < 0) {
            std::printf("  convert, %-18s failed\n", shape.Name);
            allRan = false;
            continue;
        }
        const double perByte = (peak - base) * 1024.0 / static_cast<double>(bytes);
        worst = std::max(worst, perByte);
        std::printf("  convert, %-18s %6zu files %6.1f MB: peak %6.1f MB  %5.2f bytes per "
                    "byte; %.2f s\n",
                    shape.Name, files, bytes / MB, (peak - base) / 1024.0, perByte, seconds);
        std::fflush(stdout);
    }
    if (!o.KeepWorkDir) {
        fs::remove_all(folder);
    }
    char text[96];
    std::snprintf(text, sizeof text, "convert <= 4 bytes per byte on every shape (worst %.2f)",
                  worst);
    verdicts.Target("(6) convert memory, every shape", text, allRan && worst <= 4.0);
}

// Every command of verbilo-cli on one generated file of o.SingleFileBytes, English and
// local: the shape whose words all live in one file and one array. The commands that
// compare also run on a local file that is a copy of the English one (a translator's
// start: every word untranslated) and on an old translation whose keys mostly differ from
// the English ones (a report line for most words).
void FigureMemorySingleFile(const std::string& self, const TOptions& o, TVerdicts& verdicts) {
    // import-po holds about 13 bytes a byte of the local file; on a machine without that
    // much memory free the rows would only push other work out.
    const double needed = 14.0 * static_cast<double>(o.SingleFileBytes);
    const double available = StatusKb("MemAvailable", "/proc/meminfo") * 1024.0;
    if (available < needed) {
        char why[128];
        std::snprintf(why, sizeof why, "one file of %.0f MB needs about %.1f GB free, %.1f GB is",
                      o.SingleFileBytes / MB, needed / MB / 1024, available / MB / 1024);
        verdicts.Skipped("(6) memory per byte, one file", why);
        return;
    }
    const std::string folder = o.WorkDir + "/SingleFile";
    const std::string english = folder + "/English";
    const std::string local = folder + "/Local";
    const std::string copy = folder + "/Copy";
    const std::string renamedEnglish = folder + "/RenamedEnglish";
    const std::string renamed = folder + "/Renamed";
    const std::string output = folder + "/Output";
    fs::remove_all(folder);
    std::unordered_map<std::string, std::size_t> bytesOf;
    for (const bool differ : {false, true}) {
        TGenOptions g;
        g.Seed = 2024;
        g.Entries = EntriesForBytes(o.SingleFileBytes);
        g.EntriesPerVariable = g.Entries;
        g.VariablesPerFile = 1;
        if (differ) {
            g.OnlyEnglishPerMille = 500;
            g.OnlyLocalPerMille = 500;
        }
        const TLanguagePair pair = GenerateLanguagePair(g);
        WriteFolder(differ ? renamedEnglish : english, pair.English);
        WriteFolder(differ ? renamed : local, pair.Local);
        bytesOf[differ ? renamedEnglish : english] = pair.EnglishBytes();
        bytesOf[differ ? renamed : local] = pair.LocalBytes();
        if (!differ) {
            WriteFolder(copy, pair.English);
            bytesOf[copy] = pair.EnglishBytes();
        }
    }
    // What the generator kept goes back to the system before the commands run beside it.
    ::malloc_trim(0);
    const long base = PeakOfCommand(self, {"--help"});
    std::printf("  one file of %.1f MB English, %.1f MB local; verbilo-cli --help peaks at "
                "%.1f MB, taken off each row\n",
                bytesOf[english] / MB, bytesOf[local] / MB, base / 1024.0);
    struct TCommand {
        std::string Name;
        std::vector<std::string> Args;
        std::vector<std::string> Inputs; // the folders and files it reads
    };
    const std::string po = folder + "/out.po";
    std::vector<TCommand> commands = {
        {"words", {"words", local}, {local}},
        {"find", {"find", local, "forum"}, {local}},
        {"find --key", {"find", "--key", local, "no such key"}, {local}},
        {"convert", {"convert", local, output, "--to", "UTF-8"}, {local}},
        {"export-po", {"export-po", english, local, po}, {english, local}},
        {"import-po", {"import-po", english, local, po, output}, {english, local, po}},
    };
    const std::pair<std::string, std::string> shapes[] = {
        {"", local}, {" (copy)", copy}, {" (renamed)", renamed}};
    for (const auto& [suffix, old] : shapes) {
        const std::string& en = old == renamed ? renamedEnglish : english;
        commands.push_back({"words --state" + suffix, {"words", "--state", en, old}, {en, old}});
        commands.push_back({"report" + suffix, {"report", en, old}, {en, old}});
        commands.push_back({"check" + suffix, {"check", en, old}, {en, old}});
        commands.push_back({"upgrade" + suffix, {"upgrade", en, old, output}, {en, old}});
    }
    // What the PO rows are held against: loading both sets, and the save of the local
    // set that import-po ends with.
    fs::remove_all(output);
    fs::create_directories(output);
    double loadBoth = 0;
    double saveLocal = 0;
    std::sscanf(OutputOf({self, "--load-save-child", english, local, output}).c_str(), "%lf %lf",
                &loadBoth, &saveLocal);
    std::printf("  loading both sets %.2f s; saving the local set whole %.2f s\n", loadBoth,
                saveLocal);
    std::unordered_map<std::string, double> catOf; // the files read, joined: cat's seconds
    double worst = 0;
    double worstTime = 0;
    double exportRatio = 0;
    double importRatio = 0;
    bool allRan = true;
    for (const TCommand& command : commands) {
        fs::remove_all(output);
        fs::create_directories(output);
        const double start = Now();
        const long peak = PeakOfCommand(self, command.Args);
        const double seconds = Now() - start;
        std::size_t bytes = 0;
        std::string inputs;
        for (const std::string& input : command.Inputs) {
            std::error_code noPo;
            bytes += input == po ? fs::file_size(po, noPo) : bytesOf[input];
            inputs += input + "\n";
        }
        if (peak < 0) {
            std::printf("  %-24s failed\n", command.Name.c_str());
            allRan = false;
            continue;
        }
        if (!catOf.count(inputs)) {
            std::vector<std::string> cat = {"cat"};
            const std::vector<std::string> files = FilesOf(command.Inputs);
            cat.insert(cat.end(), files.begin(), files.end());
            catOf[inputs] = MedianDrainedSeconds(cat, 3);
        }
        const double perByte = (peak - base) * 1024.0 / static_cast<double>(bytes);
        const double ofCat = seconds / catOf[inputs];
        worst = std::max(worst, perByte);
        std::string against;
        char ratio[64];
        if (command.Name == "export-po") {
            exportRatio = seconds / loadBoth;
            std::snprintf(ratio, sizeof ratio, "x%.2f loading both", exportRatio);
        } else if (command.Name == "import-po") {
            importRatio = seconds / saveLocal;
            std::snprintf(ratio, sizeof ratio, "x%.2f its save", importRatio);
        } else {
            worstTime = std::max(worstTime, ofCat);
            std::snprintf(ratio, sizeof ratio, "x%.2f cat", ofCat);
        }
        std::printf("  %-24s peak %7.1f MB  %5.2f bytes per byte of its %.1f MB of files; "
                    "%.2f s, %s\n",
                    command.Name.c_str(), (peak - base) / 1024.0, perByte, bytes / MB, seconds,
                    ratio);
        std::fflush(stdout);
    }
    if (!o.KeepWorkDir) {
        fs::remove_all(folder);
    }
    char text[96];
    std::snprintf(text, sizeof text, "every command <= 4 bytes per byte of files (worst %.2f)",
                  worst);
    verdicts.Target("(6) memory per byte, one file", text, allRan && worst <= 4.0);
    std::snprintf(text, sizeof text, "every other command <= 3 x cat of its files (worst x%.2f)",
                  worstTime);
    verdicts.Target("(6) time against cat, one file", text, allRan && worstTime <= 3.0);
    std::snprintf(text, sizeof text,
                  "export-po <= 3 x loading both (x%.2f), import-po <= 2 x its save (x%.2f)",
                  exportRatio, importRatio);
    verdicts.Target("(6) PO exchange, one file", text,
                    allRan && exportRatio <= 3.0 && importRatio <= 2.0);
}

// The checks of the local folder against its English one, as the window runs them after
// a load: every finding kept. Compared with the checks of the same folders before the
// reviewer's rules (placeholders, tags, untranslated, spaces and the file and place
// checks alone), measured on the machine of PERFORMANCE.md's last run.
void FigureChecks(const TOptions& o, const std::string& english, const std::string& local,
                  TVerdicts& verdicts) {
    std::printf("(8) The checks of the local folder against the English one\n");
    auto en = std::make_unique<TLangFiles>();
    auto lcl = std::make_unique<TLangFiles>();
    en->LoadFromFolder(english);
    lcl->LoadFromFolder(local);
    std::vector<double> times;
    std::size_t findings = 0;
    for (int run = 0; run < o.Runs; ++run) {
        const double t0 = Now();
        const MyParser::TCheckResult result = MyParser::CheckLangFiles(*en, *lcl);
        times.push_back(Now() - t0);
        findings = result.Findings.size();
    }
    const double t = Median(times);
    std::printf("  %.1f MB local: %.3f s (median), %zu findings\n",
                static_cast<double>(FolderBytes(PhpFiles(local))) / MB, t, findings);
    if (o.FolderBytes != TOptions().FolderBytes) {
        verdicts.Skipped("(8) checks", "the earlier figure is of the 50 MB folder");
        return;
    }
    constexpr double Before = 0.206; // the median of 7 runs, 1 January 2027
    char text[128];
    std::snprintf(text, sizeof text, "<= 1.5 times the checks before the new rules, %.3f s (%.2f)",
                  Before, t / Before);
    verdicts.Target("(8) checks", text, t <= 1.5 * Before);
}

void Usage() {
    std::printf(
        "usage: verbilo-bench [--quick] [--mb N] [--runs N] [--max-words N] [--dir D] [--keep]\n"
        "  --quick        small sizes and one run: a smoke run, not a measurement\n"
        "  --mb N         megabytes of the local folder of figures 1, 2 and 6 (50)\n"
        "  --runs N       runs of each measurement; the median is shown (5)\n"
        "  --max-words N  the largest set of figures 3 and 4 (1000000)\n"
        "  --single-mb N  megabytes of the single file of figure 6's commands (1024)\n"
        "  --dir D        where the generated folders go (a fresh temporary folder)\n"
        "  --keep         leave the generated folders in place\n"
        "  --only LIST    only the figures listed, e.g. --only 13 (all of 1, 2, 3, 4, 6)\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--memory-child") {
        return MemoryChild(argv[2], argv[3]);
    }
    if (argc == 5 && std::string(argv[1]) == "--load-save-child") {
        return LoadSaveChild(argv[2], argv[3], argv[4]);
    }
    if (argc >= 3 && std::string(argv[1]) == "--peak-of") {
        std::printf("%ld\n", PeakOfRun(argv + 2));
        return 0;
    }
    TOptions o;
    if (const auto status = ParseOptions(argc, argv, o, Usage)) {
        return *status;
    }
    try {
        const bool madeWorkDir = MakeWorkDir(o, "verbilo-bench");
        const std::string english = o.WorkDir + "/English";
        const std::string local = o.WorkDir + "/Local";
        {
            const TLanguagePair pair = WriteLanguagePair(o.FolderBytes, english, local);
            std::printf("verbilo-bench: %d runs each; generated %s: English %zu files %.1f MB "
                        "(%zu words), local %.1f MB (%zu words)\n\n",
                        o.Runs, o.WorkDir.c_str(), pair.English.size(), pair.EnglishBytes() / MB,
                        pair.EnglishWords, pair.LocalBytes() / MB, pair.LocalWords);
        }
        TVerdicts verdicts;
        if (o.Wants('1')) {
            FigureLoad(o, local, verdicts);
        }
        if (o.Wants('2')) {
            FigureSave(o, local, o.WorkDir, verdicts);
        }
        if (o.Wants('3')) {
            FigureCompare(o, verdicts);
        }
        if (o.Wants('4')) {
            FigureSearch(o, verdicts);
            FigureFindAgainstGrep(o, local, verdicts);
        }
        std::printf("(5) The window: see verbilo-bench-window\n\n");
        if (o.Wants('6')) {
            const std::string self = fs::canonical("/proc/self/exe").string();
            FigureMemory(self, english, local, verdicts);
            FigureConvertShapes(self, o, local, verdicts);
            FigureMemorySingleFile(self, o, verdicts);
        }
        if (o.Wants('8')) {
            FigureChecks(o, english, local, verdicts);
        }
        verdicts.PrintSummary();
        if (madeWorkDir && !o.KeepWorkDir) {
            fs::remove_all(o.WorkDir);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "verbilo-bench: %s\n", e.what());
        return 1;
    }
}
