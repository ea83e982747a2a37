#include "WordParts.h"
#include "MyParser.h"
#include "TestFiles.h"
#include "WordPairing.h"

#include <gtest/gtest.h>

using namespace MyParser;
using verbilo::test::PhpLines;

namespace {

// A set of files of one, many and no words, with a key that comes again far apart and
// lists of several values under one key.
std::unique_ptr<TLangFiles> SetOfSeveralShapes(bool english) {
    std::string many;
    for (int i = 0; i < 90; ++i) {
        many += "'k" + std::to_string(i % (english ? 37 : 41)) + "' => 'v" + std::to_string(i) +
                "',\n";
        if (i % 11 == 0) {
            many += "'l' => array('a', 'b'" + std::string(english ? "" : ", 'c'") + "),\n";
        }
    }
    return TLangFiles::FromBytes({{"a.php", PhpLines("lang_a", "'x' => 'y',\n")},
                                  {"b.php", PhpLines("lang_b", many) + PhpLines("lang_c", many)},
                                  {"c.php", "<?php\n"},
                                  {"d.php", PhpLines("lang_d", "")}});
}

} // namespace

// The parts hold every word once, in set order, none more words than asked, a file's
// parts one after the other from its first variable to its end.
TEST(WordParts, EveryWordOnceInOrder) {
    const auto set = SetOfSeveralShapes(false);
    std::vector<const TWordItem*> inOrder;
    for (const TLangFile* file : *set) {
        for (const TVariableItem* variable : file->Variables) {
            inOrder.insert(inOrder.end(), variable->begin(), variable->end());
        }
    }
    for (const std::size_t most : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{90},
                                   std::size_t{1000}, SIZE_MAX}) {
        std::vector<const TWordItem*> walked;
        std::vector<std::size_t> firstParts;
        const auto parts = WordParts(*set, TWorkSplit{.WordsPerPart = most});
        for (const TWordPart& part : parts) {
            std::size_t words = 0;
            part.ForEachVariable([&](const TVariableItem& variable, int first, int last) {
                for (int i = first; i < last; ++i) {
                    walked.push_back(variable[i]);
                }
                words += static_cast<std::size_t>(last - first);
            });
            EXPECT_LE(words, most);
            if (part.FirstOfFile()) {
                firstParts.push_back(part.FileIndex);
            }
        }
        EXPECT_EQ(walked, inOrder) << most << " words a part";
        EXPECT_EQ(firstParts, (std::vector<std::size_t>{0, 1, 2, 3})) << most << " words a part";
        EXPECT_TRUE(parts.back().LastOfFile());
    }
}

// Worked out on threads, the pairing is the one made in order, whichever side repeats a
// key more often, and without the other variable.
TEST(WordParts, PairingOnThreadsAsInOrder) {
    const auto english = SetOfSeveralShapes(true);
    const auto local = SetOfSeveralShapes(false);
    const TVariableItem& localMany = *local->FindVariable("lang_b");
    const TVariableItem& englishMany = *english->FindVariable("lang_b");
    const TWorkSplit split{.WordsPerPart = 5, .MaxThreads = 4, .PartsPerThread = 1};
    EXPECT_EQ(PairedPlacesOnThreads(localMany, &englishMany, split),
              PairedPlaces(localMany, &englishMany));
    EXPECT_EQ(PairedPlacesOnThreads(englishMany, &localMany, split),
              PairedPlaces(englishMany, &localMany));
    EXPECT_EQ(PairedPlacesOnThreads(localMany, nullptr, split), PairedPlaces(localMany, nullptr));
    EXPECT_EQ(PairedPlacesOnThreads(localMany, local->FindVariable("lang_a"), split),
              PairedPlaces(localMany, local->FindVariable("lang_a")));
}
