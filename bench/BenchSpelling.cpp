// verbilo-bench-spelling: the cost of spell checking a translation word by word, against
// the cost of the dictionary's own checks of the same words. The skipping of marks and the
// conversion into the dictionary's encoding must cost at most as much again as the checks.
// And check --spell of a pack in a language the dictionary is not for, in under 10 s.

#include "Generator.h"
#include "Measure.h"

#include "MyParser.h"
#include "SpellChecks.h"
#include "Speller.h"
#include "Tokenizer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace verbilo::bench;

namespace {

std::unique_ptr<MyParser::TLangFiles> FolderSet(const std::string& folder) {
    std::unique_ptr<MyParser::TLangFiles> set;
    MyParser::LoadLangFiles(set, folder);
    return set;
}

// Word points into the local set, which must outlive the pair; the two texts are decoded copies.
struct TPair {
    const MyParser::TWordItem* Word;
    std::u16string Text;
    std::u16string English;
};

// Every local word with its text and its English text, decoded as the window has them.
std::vector<TPair> Pairs(const MyParser::TLangFiles& english, const MyParser::TLangFiles& local) {
    std::vector<TPair> pairs;
    for (const MyParser::TLangFile* file : local) {
        for (const MyParser::TVariableItem* variable : file->Variables) {
            const MyParser::TVariableItem* en = english.FindVariable(variable->Name);
            for (const MyParser::TWordItem* word : *variable) {
                const MyParser::TWordItem* e = MyParser::FindWord(en, word->Key);
                // Each text is decoded with the code page of its own set. A word with no English
                // counterpart gets an empty English text.
                pairs.push_back({word, local.CodePage().Decode(word->Value),
                                 e ? english.CodePage().Decode(e->Value) : u""});
            }
        }
    }
    return pairs;
}

// Times the checks of every word of local: through the tokenizer and the conversion as
// the window and verbilo-cli check, and the dictionary's own calls on the same words,
// already converted, alone.
void Figure(const std::string& name, const MyParser::TLangFiles& english,
            const MyParser::TLangFiles& local, const Spelling::TSpeller& speller, int runs,
            TVerdicts& verdicts) {
    const std::vector<TPair> pairs = Pairs(english, local);
    // The words are split and converted once, outside the timed loops, so that the second timing
    // holds the dictionary's calls alone. Repeated words are kept.
    std::vector<std::string> encoded;
    for (const TPair& pair : pairs) {
        for (const std::u16string& word : Spelling::Words(pair.Text)) {
            encoded.push_back(speller.ToDictionary(word));
        }
    }
    std::vector<double> ours, theirs;
    std::size_t misspelled = 0, wrong = 0;
    // Both ways are timed in each run, one after the other, so a slow spell of the machine tends
    // to fall on both. The counters start from zero in each run and so end with the figures of the
    // last one, not a sum.
    for (int run = 0; run < runs; ++run) {
        double start = Now();
        misspelled = 0;
        for (const TPair& pair : pairs) {
            misspelled += Spelling::Misspellings(speller, pair.Text, pair.English).size();
        }
        ours.push_back(Now() - start);
        start = Now();
        wrong = 0;
        for (const std::string& word : encoded) {
            wrong += speller.IsCorrectEncoded(word) ? 0 : 1;
        }
        theirs.push_back(Now() - start);
    }
    // The floor of 1 avoids a division by zero for a set without words. Both medians are divided
    // by the same n: 0.2 s for 100,000 words gives 2 us a word.
    const double n = static_cast<double>(std::max<std::size_t>(encoded.size(), 1));
    const double perWord = Median(ours) / n * 1e6, spell = Median(theirs) / n * 1e6;
    std::printf("%s: %zu values, %zu words checked, %zu misspelled (%zu not in the "
                "dictionary, the rest are words of the English text)\n",
                name.c_str(), pairs.size(), encoded.size(), misspelled, wrong);
    // The percentage is of the dictionary's own time: 2.7 us against 1.5 us leaves 1.2 us, or 80%.
    // A dictionary time of zero prints 0 instead of dividing by it.
    std::printf("  per word: %.3f us checked as the window does, %.3f us in the dictionary's "
                "own calls alone; skipping and conversion %.3f us (%.0f%% of the calls)\n",
                perWord, spell, perWord - spell, spell > 0 ? (perWord - spell) / spell * 100 : 0);
    // An extra cost of at most 100% is the same as a total of at most twice the calls: with calls
    // of 1.5 us the limit is 3 us, so 2.7 us passes.
    verdicts.Target(name, "skipping and conversion at most as much again as the calls",
                    perWord <= 2 * spell);
}

// One keystroke in the value editor checks the words of its one block again: the
// longest value of the set is the worst case.
void Keystroke(const MyParser::TLangFiles& english, const MyParser::TLangFiles& local,
               const Spelling::TSpeller& speller, int runs, TVerdicts& verdicts) {
    const std::vector<TPair> pairs = Pairs(english, local);
    // pairs must not be empty, since front() is taken at once. The pointer goes into pairs, which
    // does not change afterwards.
    const TPair* longest = &pairs.front();
    for (const TPair& pair : pairs) {
        // Length counts UTF-16 units; of values equally long the first is kept.
        longest = pair.Text.size() > longest->Text.size() ? &pair : longest;
    }
    std::vector<double> samples;
    // Twenty samples for each run, so the default of five runs takes 100.
    for (int run = 0; run < runs * 20; ++run) {
        const double start = Now();
        Spelling::Misspellings(speller, longest->Text, longest->English);
        samples.push_back(Now() - start);
    }
    std::printf("keystroke: the longest value (%zu characters) checked again in %.3f ms\n",
                longest->Text.size(), Median(samples) * 1e3);
    // The samples are in seconds, so 0.010 is 10 ms. The median is held against it, not the worst
    // sample.
    verdicts.Target("keystroke", "under 10 ms, well inside one frame of typing",
                    Median(samples) < 0.010);
}

// A language pack the size of a forum's (16 files, 1 280 values, about 10 000 words),
// its texts in Polish-looking words, its English in English-looking ones. The same
// bytes every run.
void PolishLikePack(std::unique_ptr<MyParser::TLangFiles>& english,
                    std::unique_ptr<MyParser::TLangFiles>& local) {
    // The letters outside ASCII are written as escaped UTF-8 bytes, so the encoding of the source
    // file does not matter. The local set must be given the matching code page, as the last step
    // of the function does.
    static constexpr const char* Polish[] = {"prz",
                                             "sz",
                                             "cz",
                                             "rz",
                                             "\xC5\x9B",
                                             "\xC5\xBC",
                                             "\xC5\xBA",
                                             "\xC5\x82",
                                             "a",
                                             "\xC4\x85",
                                             "\xC4\x99",
                                             "\xC3\xB3",
                                             "\xC4\x87",
                                             "\xC5\x84",
                                             "wy",
                                             "po",
                                             "na",
                                             "do",
                                             "ie",
                                             "ow",
                                             "ych",
                                             "ami",
                                             "o\xC5\x9B\xC4\x87",
                                             "a\xC4\x87",
                                             "ko",
                                             "ni",
                                             "ta",
                                             "we"};
    static constexpr const char* EnglishSyllables[] = {"post", "re", "ply", "for", "um",
                                                       "top",  "ic", "us",  "er",  "mes",
                                                       "sage", "in", "dex", "new", "read"};
    // The state must not start at zero: the shifts and exclusive ors in next would then give zero
    // for ever.
    std::uint64_t state = 88172645463325252ull;
    // A xorshift generator that returns 0 to n - 1, so n must not be zero. state is captured by
    // reference, so each call moves the sequence on, and adding or reordering calls changes the
    // texts made after them.
    auto next = [&state](std::size_t n) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::size_t>(state % n);
    };
    auto text = [&](const auto& syllables, std::size_t words) {
        std::string out;
        for (std::size_t w = 0; w < words; ++w) {
            out += w ? " " : "";
            // n is drawn once, in the initialiser, so a word has two to four syllables.
            for (std::size_t s = 0, n = 2 + next(3); s < n; ++s) {
                out += syllables[next(std::size(syllables))];
            }
        }
        return out;
    };
    std::vector<MyParser::TFileBytes> englishFiles, localFiles;
    for (int f = 0; f < 16; ++f) {
        const std::string name = "file" + std::to_string(f) + ".php";
        // Each file declares one array, $lang_0 to $lang_15, under the same name in both sets, so
        // that words can be matched by variable and key. ForeignPack looks up lang_0 by name.
        std::string en = "<?php\n$lang_" + std::to_string(f) + " = array(\n";
        std::string pl = en;
        for (int k = 0; k < 80; ++k) {
            // 4 to 12 words, 8 on average, which makes about 16 * 80 * 8 = 10,240 words in a set.
            // The English and the local text of a key get the same number.
            const std::size_t words = 4 + next(9);
            const std::string key = "'key " + std::to_string(k) + "' => '";
            en += key + text(EnglishSyllables, words) + "',\n";
            // The syllables hold no quote or backslash, so the texts need no escaping inside the
            // PHP string.
            pl += key + text(Polish, words) + "',\n";
        }
        englishFiles.push_back({name, en + ");\n"});
        localFiles.push_back({name, pl + ");\n"});
    }
    english = MyParser::TLangFiles::FromBytes(englishFiles);
    local = MyParser::TLangFiles::FromBytes(localFiles);
    local->SetCodePage("UTF-8");
}

// verbilo-cli check --spell of a pack whose language the dictionary is not for, where
// nearly every word is misspelled: the checks and the spelling findings without
// suggestions, as it makes them; and, on a few words, what each word's suggestions
// would have cost.
void ForeignPack(const Spelling::TSpeller& speller, TVerdicts& verdicts) {
    std::unique_ptr<MyParser::TLangFiles> english, local;
    PolishLikePack(english, local);
    // The clock starts after the pack is made and parsed. It covers the general checks, the
    // spelling check and the joining of their findings.
    const double start = Now();
    MyParser::TCheckResult result = MyParser::CheckLangFiles(*english, *local);
    std::vector<MyParser::TFinding> spelling =
        Spelling::CheckSpelling(*english, *local, speller, 0);
    // Counted here because the findings are moved away on the next line.
    const std::size_t misspelled = spelling.size();
    result.Join(std::move(spelling));
    const double seconds = Now() - start;

    // One value of the first file, 4 to 12 words long, serves as the sample for the cost of
    // suggestions.
    const MyParser::TWordItem* sample = (*local->FindVariable("lang_0"))[0];
    const double suggestStart = Now();
    const std::size_t sampled =
        Spelling::CheckWordSpelling(*english, *local, *sample, speller, 3).size();
    // The time is shared among the words found misspelled, with a floor of 1 in case there are
    // none. The total printed from it is an estimate: 0.05 s a word and 10,000 misspelled words
    // would give 500 s.
    const double perSuggested =
        (Now() - suggestStart) / static_cast<double>(std::max<std::size_t>(sampled, 1));
    std::printf("a Polish-like pack with %s: %d values, %zu misspelled words, checked in %.2f s "
                "without suggestions; with 3 suggestions a word, %.0f ms a word (%.0f s in "
                "all)\n",
                speller.Name().c_str(), 16 * 80, misspelled, seconds, perSuggested * 1e3,
                perSuggested * static_cast<double>(misspelled));
    verdicts.Target("check --spell, a dictionary that does not fit", "the pack in under 10 s",
                    seconds < 10);
}

void Usage() {
    std::printf("Usage: verbilo-bench-spelling [--runs N] [--words N] [--examples DIR]\n"
                "  --runs N       samples of each figure (5)\n"
                "  --words N      words of the generated set (100000)\n"
                "  --examples DIR the example language folders (English, French)\n");
}

} // namespace

// Returns 0 when the targets are met, when the benchmark is skipped and for --help, 1 when a
// target is missed, and 2 for a bad argument or an exception.
int main(int argc, char** argv) {
    int runs = 5;
    std::size_t words = 100000;
    std::string examples = VERBILO_EXAMPLES;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            // atoi gives 0 for text that is not a number; the floor of 1 keeps the sample lists
            // from being empty when their median is taken.
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--words" && i + 1 < argc) {
            words = std::max<std::size_t>(1000, std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--examples" && i + 1 < argc) {
            examples = argv[++i];
        } else if (arg == "--quick") {
            runs = 1;
            words = 10000;
        } else {
            Usage();
            return arg == "--help" ? 0 : 2;
        }
    }
    TVerdicts verdicts;
    try {
        // Without Hunspell, or without a French dictionary further down, the benchmark counts as
        // skipped and not as failed.
        if (!Spelling::SpellingAvailable()) {
            verdicts.Skipped("spelling", "this build has no Hunspell");
            verdicts.PrintSummary();
            return 0;
        }
        const auto dictionaries =
            Spelling::FindDictionaries(Spelling::StandardDictionaryFolders());
        const Spelling::TDictionary* french = Spelling::FindDictionary(dictionaries, "fr");
        if (!french) {
            verdicts.Skipped("spelling",
                             "no French dictionary (scripts/bootstrap.sh installs it)");
            verdicts.PrintSummary();
            return 0;
        }
        const Spelling::TSpeller speller(*french);
        std::printf("Spelling with %s\n\n", french->Name.c_str());

        const auto english = FolderSet(examples + "/English");
        const auto local = FolderSet(examples + "/French");
        // Twenty times the samples that the generated set gets: 100 against 5 by default.
        Figure("examples/French", *english, *local, speller, runs * 20, verdicts);

        TGenOptions options;
        // Multiplied before dividing, so that the whole-number division loses less than one entry:
        // 100,000 words ask for 90,909 entries. The figure's name carries the word count the
        // generator reports, not the one asked for.
        options.Entries = words * 10 / 11;
        const TLanguagePair pair = GenerateLanguagePair(options);
        const auto genEnglish = MyParser::TLangFiles::FromBytes(pair.English);
        const auto genLocal = MyParser::TLangFiles::FromBytes(pair.Local);
        Figure("generated " + std::to_string(pair.LocalWords) + " words", *genEnglish, *genLocal,
               speller, runs, verdicts);
        Keystroke(*genEnglish, *genLocal, speller, runs, verdicts);
        ForeignPack(speller, verdicts);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "verbilo-bench-spelling: %s\n", e.what());
        return 2;
    }
    verdicts.PrintSummary();
    return verdicts.AllMet() ? 0 : 1;
}
