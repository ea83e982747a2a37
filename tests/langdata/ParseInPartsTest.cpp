// A file parsed in parts on several threads must be exactly the file parsed one line after
// the other: the same lines and breaks, variables, words, places, marks and places not
// read, wherever the parts are cut.

#include "LoadThreads.h"
#include "MyParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace MyParser;
using verbilo::test::TempDir;

namespace {

// Everything a parse leaves in file, one line of text per thing, so that a difference
// shows where it is.
std::vector<std::string> Described(const TLangFile& file) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < file.Lines.size(); ++i) {
        out.push_back("line " + std::string(file.Lines[i]) + "|" +
                      std::string(BreakBytes(file.Lines.Break(i))));
    }
    for (const TVariableItem* variable : file.Variables) {
        out.push_back("variable " + variable->Name +
                      (variable->LangFile == &file ? "" : " !file"));
        for (const TWordItem* w : *variable) {
            std::ostringstream s;
            s << "  word " << w->Key.view() << "=>" << w->Value.view() << " @" << w->LineIndex
              << ":" << w->ValueStart << "+" << w->ValueLength << (w->ReadOnly ? " ro" : "")
              << (w->Modified ? " mod" : "") << (w->Variable == variable ? "" : " !variable");
            out.push_back(s.str());
        }
    }
    for (const TNotRead& place : file.NotRead) {
        out.push_back("not read " + std::to_string(place.LineIndex) + " " + place.What);
    }
    out.push_back("state " + std::to_string(file.ParseState) + " at " +
                  std::to_string(file.CurrentLine));
    return out;
}

std::vector<std::string> Serial(const std::string& bytes) {
    TLangFile file;
    file.Lines.AssignInParts(bytes, {});
    file.ParseInParts({});
    return Described(file);
}

std::vector<std::string> InParts(const std::string& bytes, const std::vector<std::size_t>& cuts,
                                 const std::vector<std::int32_t>& starts) {
    TLangFile file;
    file.Lines.AssignInParts(bytes, cuts);
    file.ParseInParts(starts);
    return Described(file);
}

// Lines of the kinds a language file holds, and of the kinds that trip a parse up, each
// with a break of its own.
std::string GeneratedText(unsigned seed, std::size_t lines) {
    static const char* const Kinds[] = {
        "<?php",
        "$lang_common = array(",
        "$lang_profile = array(",
        "$noname=array(",
        "  'key' => 'value',",
        "'a\\'b' => 'it\\'s here',",
        "'list' => array('one', 'two', 'three'),",
        "'open' => 'goes on past",
        "the line',",
        "'dq' => \"it's quoted\",",
        "\"key\" => 'double-quoted key',",
        "// 'a comment' => 'not read'",
        "# 'hash' => 'comment'",
        ");",
        "'x' => 'y'); $next = 'z';",
        "$inline = array('a' => 'b');",
        "$broken = array('a' => 'b',",
        "'outside' => 'an entry',",
        "",
        "   ",
        "'back\\\\' => 'slash\\\\',",
        "'tail' => 'ends with a backslash\\",
    };
    static const char* const Breaks[] = {"\n", "\r\n", "\r", "\n\r"};
    std::mt19937 random(seed);
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) {
        text += Kinds[random() % std::size(Kinds)];
        text += Breaks[random() % 7 < 4 ? 0 : random() % std::size(Breaks)];
    }
    // Now and then the file ends without a break, or in the middle of a value.
    if (seed % 3 == 1) {
        text += "'last' => 'no break'";
    } else if (seed % 3 == 2) {
        text += "'cut' => 'in the mid";
    }
    return text;
}

std::vector<std::string> ExampleFiles() {
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::string(VERBILO_SOURCE_DIR) + "/examples")) {
        if (entry.is_regular_file() && entry.path().extension() == ".php") {
            TLangFile file;
            file.LoadFromFile(entry.path().string());
            texts.push_back(file.Lines.Join());
        }
    }
    return texts;
}

std::vector<std::string> Texts(std::size_t generatedLines) {
    std::vector<std::string> texts = ExampleFiles();
    for (unsigned seed = 0; seed < 12; ++seed) {
        texts.push_back(GeneratedText(seed, generatedLines));
    }
    return texts;
}

// The lines of the bytes as split in parts at cuts.
std::vector<std::string> LinesOf(const std::string& bytes, const std::vector<std::size_t>& cuts) {
    TLines lines;
    lines.AssignInParts(bytes, cuts);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out.push_back(std::string(lines[i]) + "|" + std::string(BreakBytes(lines.Break(i))));
    }
    return out;
}

} // namespace

TEST(ParseInParts, EveryCutGivesTheSerialParse) {
    const std::vector<std::string> texts = Texts(60);
    ASSERT_GE(texts.size(), 20u);
    for (const std::string& text : texts) {
        const std::vector<std::string> serial = Serial(text);
        TLangFile whole;
        whole.LoadFromBytes("t.php", text);
        ASSERT_EQ(Described(whole), serial);
        const auto lines = static_cast<std::int32_t>(whole.Lines.size());
        // One cut at every line, and at every byte of the split.
        for (std::int32_t cut = 0; cut <= lines; ++cut) {
            ASSERT_EQ(InParts(text, {}, {cut}), serial) << "cut at line " << cut << " of\n"
                                                        << text;
        }
        // Every byte near a break, where a cut is moved to the next line.
        const std::vector<std::string> serialLines = LinesOf(text, {});
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            const std::string_view near =
                std::string_view(text).substr(cut < 2 ? 0 : cut - 2, cut < 2 ? cut + 2 : 4);
            if (near.find_first_of("\r\n") != std::string_view::npos) {
                ASSERT_EQ(LinesOf(text, {cut}), serialLines) << "cut at byte " << cut << " of\n"
                                                             << text;
            }
        }
        // Every line a part of its own, and every byte a cut.
        std::vector<std::int32_t> everyLine;
        for (std::int32_t line = 1; line < lines; ++line) {
            everyLine.push_back(line);
        }
        std::vector<std::size_t> everyByte;
        for (std::size_t byte = 0; byte < text.size(); ++byte) {
            everyByte.push_back(byte);
        }
        ASSERT_EQ(InParts(text, everyByte, everyLine), serial) << text;
    }
}

TEST(ParseInParts, RandomCutsGiveTheSerialParse) {
    std::mt19937 random(35);
    for (const std::string& text : Texts(400)) {
        const std::vector<std::string> serial = Serial(text);
        const auto lines = static_cast<std::int32_t>(SplitLines(text).size());
        for (int round = 0; round < 40; ++round) {
            std::vector<std::size_t> cuts(random() % 6);
            for (std::size_t& cut : cuts) {
                cut = random() % (text.size() + 1);
            }
            std::sort(cuts.begin(), cuts.end());
            std::vector<std::int32_t> starts(random() % 8);
            for (std::int32_t& start : starts) {
                start = static_cast<std::int32_t>(random() % static_cast<unsigned>(lines + 1));
            }
            std::sort(starts.begin(), starts.end());
            ASSERT_EQ(InParts(text, cuts, starts), serial) << text;
        }
    }
}

// A file large enough for the load to cut it itself, read as a load reads it.
TEST(ParseInParts, ALargeFileLoadsAsTheSerialParse) {
    std::string text;
    for (unsigned seed = 0; text.size() < 2 * MinPartBytes + MinPartBytes / 2; ++seed) {
        text += GeneratedText(seed, 2000);
        text += "\n";
    }
    TLangFile loaded;
    loaded.LoadFromBytes("large.php", text);
    EXPECT_GT(loaded.Variables.Count(), 1000);
    EXPECT_EQ(Described(loaded), Serial(text));
}

// The hash of a large file's bytes read at once, made in parts, is the hash its save made
// of the same bytes as it wrote them: else every save would leave the file changed on disk.
TEST(ParseInParts, ALargeFileSavedIsNotChangedOnDisk) {
    TempDir dir;
    std::string text = "<?php\n$lang_large = array(\n";
    for (int n = 0; text.size() < 2 * MinPartBytes + 12345; ++n) {
        text += "'key" + std::to_string(n) + "' => 'a value of some length, number " +
                std::to_string(n) + "',\n";
    }
    text += ");\n";
    const std::string path = dir.Write("large.php", text);
    TLangFiles set;
    TLangFile& file = *set.AddFile(std::make_unique<TLangFile>());
    file.LoadFromFile(path);
    EXPECT_FALSE(file.ChangedOnDisk());
    file.Variables[0]->SetValue("key7", "a new value");
    file.SaveToFolder(dir.Path(), false);
    EXPECT_FALSE(file.ChangedOnDisk());
    verbilo::test::WriteBytes(path, text);
    EXPECT_TRUE(file.ChangedOnDisk());
}
