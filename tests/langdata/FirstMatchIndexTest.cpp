#include "FirstMatchIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

using MyParser::TFirstMatchIndex;

namespace {

struct TItem {
    std::string Name;
};

struct TNameOf {
    std::string_view operator()(const TItem* item) const { return item->Name; }
};

// What a scan from the first item answers, for every name of items.
std::unordered_map<std::string, const TItem*> FirstOfEachName(const std::vector<TItem*>& items) {
    std::unordered_map<std::string, const TItem*> first;
    for (const TItem* item : items) {
        first.try_emplace(item->Name, item);
    }
    return first;
}

// Names from a small pool, so that most come again, some of them right after each other
// as the words of a list line do.
std::vector<std::unique_ptr<TItem>> MakeItems(std::size_t count, std::mt19937& random) {
    std::vector<std::unique_ptr<TItem>> items;
    std::uniform_int_distribution<std::size_t> pool(0, count / 2 + 1);
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = random() % 5 == 0 && !items.empty()
                               ? items.back()->Name
                               : "n" + std::to_string(pool(random));
        items.push_back(std::make_unique<TItem>(TItem{std::move(name)}));
    }
    return items;
}

void CheckAgainstScan(std::size_t count, std::size_t chunk) {
    std::mt19937 random(static_cast<std::uint32_t>(count * 31 + chunk));
    const auto owned = MakeItems(count, random);
    std::vector<TItem*> list;
    TFirstMatchIndex<TItem, TNameOf> index;
    // The list grows between look-ups, as a set does when files are added after a search.
    for (std::size_t done = 0; done < count || list.empty(); done += chunk) {
        for (std::size_t i = done; i < done + chunk && i < count; ++i) {
            list.push_back(owned[i].get());
        }
        index.Extend(list);
        std::vector<std::string> names;
        for (const TItem* item : list) {
            names.push_back(item->Name); // in order: the path two sets in one order take
        }
        for (std::size_t i = list.size(); i-- > 0;) {
            names.push_back(list[i]->Name); // backwards
        }
        for (int i = 0; i < 50; ++i) {
            names.push_back("n" + std::to_string(random() % (count + 3))); // anywhere
        }
        names.push_back("absent");
        names.push_back("");
        const auto first = FirstOfEachName(list);
        // Also with a guess of the caller's own, as threads that look up at once keep it.
        std::size_t guess = SIZE_MAX;
        for (const std::string& name : names) {
            const auto scan = first.find(name);
            const TItem* expected = scan == first.end() ? nullptr : scan->second;
            ASSERT_EQ(index.Find(list, name), expected)
                << name << " among " << list.size() << " items";
            const int place = index.PlaceOf(list, name, guess);
            ASSERT_EQ(place < 0 ? nullptr : list[static_cast<std::size_t>(place)], expected)
                << name << " among " << list.size() << " items, the caller's guess";
        }
        if (list.empty()) {
            break;
        }
    }
}

} // namespace

// Sizes on both sides of where the index keeps its marks inline and where its table
// grows, and of a list so large that its names are hashed on several threads; the list
// given whole or in steps.
TEST(FirstMatchIndex, AnswersAsAScanFromTheFirstItem) {
    const std::size_t sizes[] = {0, 1, 2, 47, 48, 49, 63, 64, 65, 129, 1000, 30000, 200000};
    for (std::size_t count : sizes) {
        for (std::size_t chunk : {count + 1, count < 1000 ? 7 : count / 3, std::size_t(64)}) {
            if (chunk == 64 && count > 1000) {
                continue;
            }
            SCOPED_TRACE("count " + std::to_string(count) + ", steps of " + std::to_string(chunk));
            CheckAgainstScan(count, chunk);
        }
    }
}

// The item after the last answer is tried first; past a long run of repeated names it
// must still not be taken for a later copy of the name.
TEST(FirstMatchIndex, ALaterCopyAfterTheLastAnswerIsNotTheAnswer) {
    std::vector<std::unique_ptr<TItem>> owned;
    auto add = [&](const std::string& name) {
        owned.push_back(std::make_unique<TItem>(TItem{name}));
    };
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 40; ++i) {
            add("x" + std::to_string(i));
        }
        if (round == 0) {
            add("y");
        }
    }
    std::vector<TItem*> list;
    for (const auto& item : owned) {
        list.push_back(item.get());
    }
    TFirstMatchIndex<TItem, TNameOf> index;
    index.Extend(list);
    for (int i = 0; i < 40; ++i) {
        const std::string name = "x" + std::to_string(i);
        ASSERT_EQ(index.Find(list, "y"), list[40]);
        ASSERT_EQ(index.Find(list, name), list[static_cast<std::size_t>(i)]) << name;
    }
}
