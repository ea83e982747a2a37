/*
 * Checks how two texts are compared: each is cut into tokens, and a score and a short note are
 * worked out from the two token lists. The score falls with the words that differ, while the note
 * appears when the texts differ in numbers, placeholders or tags alone.
 */
#include "Similarity.h"

#include <gtest/gtest.h>

namespace {

using namespace Memory;

TEST(SimilarityTest, TokensTellWordsNumbersPlaceholdersAndTags) {
    using K = TToken::TKind;
    const std::vector<TToken> expected = {
        {K::Tag, "<b>"},   {K::Word, "posted"}, {K::Placeholder, "%1$s"}, {K::Word, "ago"},
        {K::Number, "42"}, {K::Tag, "</b>"},    {K::Word, "été"},         {K::Placeholder, "%d"}};
    // Words come out in lower case and the comma and exclamation mark vanish, while tags and
    // placeholders stay as written.
    EXPECT_EQ(Tokens("<b>Posted %1$s ago, 42!</b> été %d"), expected);
    // A lone % and a < that opens no tag are punctuation.
    EXPECT_EQ(Tokens("100 % < 5"), (std::vector<TToken>{{K::Number, "100"}, {K::Number, "5"}}));
}

TEST(SimilarityTest, ScoresCountTheWordsToChange) {
    struct Case {
        const char* a;
        const char* b;
        int score;
    };
    // One word too many and one word exchanged cost the same: 3 of 4 words remain, which makes 75.
    // Two empty texts count as equal.
    const Case cases[] = {
        {"Save changes", "Save changes", 100},
        {"Save changes", "save Changes!", 100}, // case and punctuation are not words
        {"Save all changes now", "Save changes now", 75},
        {"Save all changes now", "Save some changes now", 75},
        {"Save changes", "Discard everything", 0},
        {"", "", 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Similarity(Tokens(c.a), Tokens(c.b)), c.score) << c.a << " / " << c.b;
    }
}

TEST(SimilarityTest, NotesWhatAloneTellsTwoTextsApart) {
    struct Case {
        const char* a;
        const char* b;
        const char* note;
    };
    // The last case has a number on one side and none on the other; that is not a changed number,
    // so there is no note.
    const Case cases[] = {
        {"Show 10 posts", "Show 25 posts", "differs only in numbers"},
        {"Hello %s", "Hello %d", "differs only in placeholders"},
        {"<b>Hello</b> 1", "<i>Hello</i> 2", "differs only in numbers and tags"},
        {"Show 10 posts", "Show 10 topics", ""},
        {"Show 10 posts", "Show 10 posts", ""},
        {"Show 10 posts", "Show posts", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DifferenceNote(Tokens(c.a), Tokens(c.b)), c.note) << c.a << " / " << c.b;
    }
}

} // namespace
