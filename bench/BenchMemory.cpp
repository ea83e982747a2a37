// verbilo-bench-memory: the translation memory with a million pairs. One look-up (the
// exact matches and the five best close ones) takes at most 50 ms at the median and
// 200 ms at the worst of 1,000 queries, each an English text of the memory with a word
// changed; the import adds at least 50,000 pairs a second.

#include "Measure.h"

#include "MemoryPairs.h"
#include "MyParser.h"
#include "TranslationMemory.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace verbilo::bench;

namespace {

// The English and local texts of every translated word of the example packs.
std::vector<Memory::TPair> ExamplePairs(const std::string& examples) {
    std::unique_ptr<MyParser::TLangFiles> english;
    MyParser::LoadLangFiles(english, examples + "/English");
    std::vector<Memory::TPair> pairs;
    for (const char* pack : {"French", "Arabic"}) {
        std::unique_ptr<MyParser::TLangFiles> local;
        MyParser::LoadLangFiles(local, examples + "/" + pack);
        // English is loaded once and paired with each pack in turn. The loop variable is a
        // non-const reference, so the strings can be moved out of it.
        for (Memory::TPair& pair : Memory::PairsOf(Memory::RawPairsOf(*english, *local))) {
            pairs.push_back(std::move(pair));
        }
    }
    return pairs;
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    // Runs one step past the last character so that a word at the end of the text is pushed too;
    // the size test comes first, before text[i] is read. Runs of spaces give no empty words: in "a
    // b" the second space finds i equal to start and only moves start on.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            if (i > start) {
                words.push_back(text.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return words;
}

std::string JoinWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

// Words made up for the varied texts: pronounceable, most of them rare.
std::vector<std::string> MadeUpWords(std::size_t n, std::mt19937& random) {
    static const char* const Syllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo",
                                            "be", "da", "fu", "go", "pi", "ze", "xo", "yu"};
    std::vector<std::string> words;
    for (std::size_t i = 0; i < n; ++i) {
        std::string word;
        // The limit is drawn again at each test, not once a word. The tests for s = 0, 1 and 2
        // pass whatever is drawn, s = 3 passes when the draw is 1 and s = 4 fails either way, so a
        // word has three or four syllables. Duplicates stay in: there are only 16 * 16 * 16 =
        // 4,096 words of three syllables.
        for (int s = 0; s < 3 + static_cast<int>(random() % 2); ++s) {
            word += Syllables[random() % 16];
        }
        words.push_back(word);
    }
    return words;
}

// text with one of its words (or one more word, for a text of one) in place of another.
std::string VaryOneWord(const std::string& text, const std::vector<std::string>& vocabulary,
                        std::mt19937& random) {
    std::vector<std::string> words = SplitWords(text);
    // vocabulary must not be empty, as its size is the divisor. The word drawn can equal the one
    // it replaces, and then the words of the text stay the same.
    const std::string& other = vocabulary[random() % vocabulary.size()];
    if (words.size() < 2) {
        // A text of one word grows to two and an empty one becomes the drawn word, so the modulo
        // below never divides by zero.
        words.push_back(other);
    } else {
        words[random() % words.size()] = other;
    }
    return JoinWords(words);
}

void Usage() {
    std::printf("Usage: verbilo-bench-memory [--pairs N] [--queries N] [--examples DIR]\n"
                "  --pairs N      pairs in the memory (1000000)\n"
                "  --queries N    look-ups timed (1000)\n"
                "  --examples DIR the example language folders (English, French, Arabic)\n");
}

} // namespace

// Returns 0 when the targets are met, when the benchmark is skipped and for --help, 1 when a
// target is missed, and 2 for a bad argument or an exception.
int main(int argc, char** argv) {
    std::size_t pairCount = 1000000, queryCount = 1000;
    std::string examples = VERBILO_EXAMPLES;
    // Options apply from left to right, so --quick overrides a --pairs before it but not one after
    // it. An option without its value falls through to the usage text.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--pairs" && i + 1 < argc) {
            pairCount = std::max<std::size_t>(1000, std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--queries" && i + 1 < argc) {
            // strtoul gives 0 for text that is not a number, which the floor lifts to 10. The
            // samples must not be empty when their largest element is read below.
            queryCount = std::max<std::size_t>(10, std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--examples" && i + 1 < argc) {
            examples = argv[++i];
        } else if (arg == "--quick") {
            pairCount = 50000;
            queryCount = 100;
        } else {
            Usage();
            return arg == "--help" ? 0 : 2;
        }
    }
    TVerdicts verdicts;
    if (!Memory::MemoryAvailable()) {
        verdicts.Skipped("memory", "this build has no SQLite");
        verdicts.PrintSummary();
        return 0;
    }
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("verbilo-bench-memory-" + std::to_string(std::random_device()())))
                                   .string();
    try {
        // Each pair is a text of the packs with two words varied, in each variant's own
        // language; the vocabulary is the packs' own words and made-up ones.
        const std::vector<Memory::TPair> base = ExamplePairs(examples);
        // The fixed seed gives the same texts and queries for the same options and packs. One
        // generator serves the vocabulary, the pairs and the queries in turn, so an extra draw
        // shifts all that follow it.
        std::mt19937 random(42);
        std::vector<std::string> vocabulary = MadeUpWords(50000, random);
        for (const Memory::TPair& pair : base) {
            for (const std::string& word : SplitWords(pair.English)) {
                vocabulary.push_back(word);
            }
        }
        std::vector<Memory::TPair> pairs;
        pairs.reserve(pairCount);
        for (std::size_t i = 0; i < pairCount; ++i) {
            Memory::TPair pair = base[i % base.size()];
            // The second change can fall on the word the first one put in, so a text may differ
            // from its base in one word only.
            pair.English =
                VaryOneWord(VaryOneWord(pair.English, vocabulary, random), vocabulary, random);
            pair.Translation += " " + vocabulary[random() % vocabulary.size()];
            pair.Origin.Folder = "/bench/pack-" + std::to_string(i % 100);
            // The running number keeps origins distinct when pairs share a base: i = 250 gives the
            // folder /bench/pack-50 and a word ending in #250.
            pair.Origin.Word += "#" + std::to_string(i);
            pairs.push_back(std::move(pair));
        }
        std::printf("Translation memory: %zu pairs made from %zu translated words of %s\n\n",
                    pairs.size(), base.size(), examples.c_str());

        // Declared inside the try block so that it is destroyed before the folder is removed, on
        // the normal way out and when an exception unwinds to the handler.
        Memory::TTranslationMemory memory(folder + "/memory.sqlite");
        const std::size_t batch = 100000; // as one import of a large pack
        const double start = Now();
        const std::clock_t cpuStart = std::clock();
        // The min cuts the last batch short: 250,000 pairs go in as 100,000, 100,000 and 50,000.
        // Copying each batch into its own vector is part of the timed span.
        for (std::size_t at = 0; at < pairs.size(); at += batch) {
            memory.Add(std::vector<Memory::TPair>(
                pairs.begin() + static_cast<std::ptrdiff_t>(at),
                pairs.begin() + static_cast<std::ptrdiff_t>(std::min(at + batch, pairs.size()))));
        }
        const double seconds = Now() - start;
        const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const double rate = static_cast<double>(pairs.size()) / seconds;
        // The processor time tells how much of the time the machine gave to others.
        std::printf("import: %zu pairs in %.2f s (%.2f s of processor time), %.0f pairs a "
                    "second\n",
                    pairs.size(), seconds, cpu, rate);
        verdicts.Target("import", "at least 50,000 pairs a second", rate >= 50000);

        std::vector<double> samples;
        std::size_t offered = 0, exact = 0;
        for (std::size_t q = 0; q < queryCount; ++q) {
            const Memory::TPair& pair = pairs[random() % pairs.size()];
            const std::string query = VaryOneWord(pair.English, vocabulary, random);
            const double t = Now();
            const auto suggestions = memory.Suggest(query, pair.Language, 6);
            samples.push_back(Now() - t);
            offered += suggestions.size();
            // Only the first suggestion is looked at, so a query adds at most one. An exact match
            // is possible because the drawn word may be the one it replaced.
            exact += !suggestions.empty() && suggestions.front().Exact ? 1 : 0;
        }
        const double median = Median(samples) * 1e3;
        const double worst = *std::max_element(samples.begin(), samples.end()) * 1e3;
        std::printf("look-up: %zu queries, each a text of the memory with a word changed: "
                    "median %.2f ms, worst %.2f ms; %.1f suggestions each, %zu exact\n",
                    samples.size(), median, worst,
                    static_cast<double>(offered) / static_cast<double>(samples.size()), exact);
        verdicts.Target("look-up median", "at most 50 ms", median <= 50);
        verdicts.Target("look-up worst", "at most 200 ms", worst <= 200);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "verbilo-bench-memory: %s\n", e.what());
        // remove_all reports no error for a folder that does not exist, so an exception thrown
        // before anything was written there is handled too.
        std::filesystem::remove_all(folder);
        return 2;
    }
    std::filesystem::remove_all(folder);
    verdicts.PrintSummary();
    return verdicts.AllMet() ? 0 : 1;
}
