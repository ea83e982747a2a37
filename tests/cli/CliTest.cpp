/*
 * Runs the command line program as a child process and compares its exit status, both output
 * streams and the files it leaves with exact expectations. Spawn starts the program with its
 * streams going to files, RunCli gathers them into a Result, and ExpectOutputs and ExpectErrors
 * put tables of cases through it. The fixtures hold the packs on disk in a TempDir of their own,
 * and a test then runs commands on them, often feeding the output folder of one run to the next.
 * Status 2 is an error; 1 means that find or a memory lookup met nothing, or that the other
 * commands have something to look at.
 */
#include "MyParser.h"
#include "ReviewMarks.h"
#include "TestFiles.h"
#include "TranslationMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare environ. Spawn hands it to posix_spawn, so a variable
// that a test sets with setenv reaches the child; the spelling test relies on that for
// XDG_CONFIG_HOME.
extern char** environ;
#endif

namespace {

using verbilo::test::NamesIn;
using verbilo::test::Php;
using verbilo::test::ReadBytes;
using verbilo::test::TempDir;
using Args = std::vector<std::string>;

// What one run gave. A status of -1 means there was no normal exit to read, and since the program
// itself is expected to give 0, 1 or 2, a run that could not start fails the comparison instead of
// passing for a result.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

#ifdef _WIN32
// arg as one argument of a command line, as the C run time splits it.
std::string Quote(const std::string& arg) {
    // An argument without blanks or quotes goes out as it is: backslashes are special to the C run
    // time only in front of a quote. An empty argument must take the quoted path, or it would
    // vanish from the command line and the case that searches for an empty text would test a
    // missing argument instead.
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) {
        return arg;
    }
    std::string quoted = "\"";
    // The length of the run of backslashes read but not yet written. How many have to be written
    // depends on the character after the run, so they are held back until it is known.
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // In front of a quote a run of n backslashes becomes 2n + 1: each one doubled, and one
        // more to escape the quote. In front of another character the run stays n. So one
        // backslash and a quote come out as three backslashes and a quote, while the backslash in
        // a\b c stays single.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // A run at the end stands in front of the closing quote, so it is doubled; otherwise its last
    // backslash would escape that quote and the next argument would be drawn into this one. A
    // folder "my dir\" is written with two backslashes before the closing quote.
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

// Asks twice: the call without a buffer answers the number of UTF-16 units, the second fills a
// string of just that size. The length is passed explicitly, so no terminating zero is counted.
// For an empty text both calls answer 0 and the result is empty.
std::wstring WideFromUtf8(const std::string& text) {
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// Runs the program with its output going to the two files; answers its exit status. The
// arguments are UTF-8 and reach the program as Unicode text, as a terminal gives them.
int Spawn(const Args& args, const std::string& outPath, const std::string& errPath) {
    // The TRUE makes the two file handles inheritable. It works together with the TRUE given to
    // CreateProcessW below; without either of them the child would have no usable output handles.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // The share mode of 0 keeps others from opening the file while a handle to it is open, so the
    // parent's handle has to be closed, and the child ended, before RunCli can read what was
    // written.
    HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, 0, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE err = CreateFileA(errPath.c_str(), GENERIC_WRITE, 0, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // With this flag the three handles of the structure replace the child's standard ones
    // together, so the standard input has to be filled in too, although the tests redirect the two
    // outputs alone.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    // The command line starts with the program's own path, because the C run time takes its first
    // word as argv[0] and the arguments after it.
    std::string commandLine = Quote(VERBILO_CLI);
    for (const std::string& arg : args) {
        commandLine += " " + Quote(arg);
    }
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line it is given, so the text needs a named buffer
    // that can be changed; a constant or a temporary c_str() will not do.
    std::wstring wideCommandLine = WideFromUtf8(commandLine);
    const BOOL started =
        CreateProcessW(WideFromUtf8(VERBILO_CLI).c_str(), wideCommandLine.data(), nullptr, nullptr,
                       TRUE, 0, nullptr, nullptr, &startup, &process);
    // The child has inherited handles of its own by now, so the parent's are closed at once,
    // before the check of started, and a failed start leaves none open.
    CloseHandle(out);
    CloseHandle(err);
    if (!started) {
        return -1;
    }
    // The exit code means something only once the process has ended; asked earlier,
    // GetExitCodeProcess answers the code for a process still running.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
#else
// Runs the program with its output going to the two files; answers its exit status.
int Spawn(const Args& args, const std::string& outPath, const std::string& errPath) {
    // The file actions are carried out in the child before the program begins, so the test's own
    // output is left alone. Nothing here empties a file that exists, so a capture path should be a
    // new one, as RunCli's are. The standard input is inherited.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    // posix_spawn wants pointers to plain char but does not change the strings, hence the casts.
    // The vector borrows the text of args, which the caller keeps alive until the call returns.
    std::vector<char*> argv = {const_cast<char*>(VERBILO_CLI)};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // The argument list has no count; the null pointer is what ends it.
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, VERBILO_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order matters: without a successful spawn, pid names no child to wait for. A program
    // ended by a signal has no exit status and counts as -1, so a crash is not mistaken for one of
    // the program's own error exits.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}
#endif

// Runs verbilo-cli with args and collects what it wrote.
Result RunCli(const Args& args) {
    // A folder for this call alone, so the output of two runs cannot mix. Files take any amount on
    // either stream without being read meanwhile, which matters for the listings of several
    // megabytes below. Both are read back before capture goes out of scope.
    TempDir capture;
    Result result;
    result.status = Spawn(args, capture / "out", capture / "err");
    result.out = ReadBytes(capture / "out");
    result.err = ReadBytes(capture / "err");
    return result;
}

constexpr char EnglishCommon[] = "<?php\n"
                                 "$lang_common = array(\n"
                                 "'lang_direction' => 'ltr',\n"
                                 "'lang_encoding' => 'UTF-8',\n"
                                 "'yes' => 'Yes', // comment\n"
                                 "'tab' => 'a\tb',\n"
                                 ");\n";
// The old translation has no file of this name, so both words count as new in a report or an
// upgrade. The key Hello with its capital serves the search for a key written HELLO.
constexpr char EnglishOther[] = "<?php\n"
                                "$lang_other = array(\n"
                                "'fresh' => 'Fresh',\n"
                                "'Hello' => 'Hello world',\n"
                                ");\n";
// Differs from EnglishCommon by one word in each direction: it lacks lang_encoding and has gone,
// which English dropped. Its rtl is the translation's own setting and has to outlive an upgrade,
// although English says ltr.
constexpr char OldCommon[] = "<?php\n"
                             "$lang_common = array(\n"
                             "'lang_direction' => 'rtl',\n"
                             "'yes' => 'Oui',\n"
                             "'gone' => 'Parti',\n"
                             "'tab' => 'x\ty',\n"
                             ");\n";

constexpr char EnglishWords[] = "common.php\t3\tlang_common\tlang_direction\tltr\n"
                                "common.php\t4\tlang_common\tlang_encoding\tUTF-8\n"
                                "common.php\t5\tlang_common\tyes\tYes\n"
                                "common.php\t6\tlang_common\ttab\ta\\tb\n"
                                "other.php\t3\tlang_other\tfresh\tFresh\n"
                                "other.php\t4\tlang_other\tHello\tHello world\n";

constexpr char UpgradeLog[] = "--------- deprecated words ---------\n"
                              "\n"
                              "common.php Line:5 : lang_common=>gone\n"
                              "\n"
                              "--------- New words ---------\n"
                              "\n"
                              "common.php Line:4 : lang_common=>lang_encoding\n"
                              "other.php Line:3 : lang_other=>fresh\n"
                              "other.php Line:4 : lang_other=>Hello\n"
                              "\n"
                              "--------- Files copied from English ---------\n"
                              "\n"
                              "notes.txt\n";

// Both headings are printed even with nothing below them. As the text ends right after the second
// heading, cases with new words alone append their lines to it.
constexpr char EmptyLog[] = "--------- deprecated words ---------\n"
                            "\n"
                            "\n"
                            "--------- New words ---------\n"
                            "\n";

// Not only a value but a key and a comment are in windows-1251, so a conversion that looked at
// values alone would be caught. The pack names its code page in lang_encoding, and the CR LF line
// ends must come through too.
constexpr char Cp1251Common[] = "<?php\r\n"
                                "$lang_common = array(\r\n"
                                "'lang_encoding' => 'windows-1251',\r\n"
                                "'hello' => '\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0',\r\n"
                                "'\xEA\xEB\xFE\xF7' => 'x', // \xEA\xEB\xFE\xF7\r\n"
                                ");\r\n";
// The same in UTF-8.
constexpr char Utf8Hello[] =
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80";
constexpr char Utf8Key[] = "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87";

// A command line, the exit status it must give and all it must print.
struct OutputCase {
    // Given to SCOPED_TRACE, so a failure tells which row of the table it belongs to.
    const char* name;
    Args args;
    int status;
    // Compared whole, not searched. ExpectOutputs also demands an empty error output, so a command
    // that fails belongs in an ErrorCase.
    std::string out;
};

// Uses EXPECT and not ASSERT, so a wrong row does not hide those after it. The rows run in order
// on the folders of one fixture, so rows that write need output folders of their own where the
// second would otherwise meet the files of the first.
void ExpectOutputs(const std::vector<OutputCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

// The packs that the tests start from, each in a folder of one TempDir. The folders exist as soon
// as the fixture is built; their files come with SetUp, which a derived fixture may extend or
// replace.
class CliTest : public ::testing::Test {
protected:
    // Has to stay the first member: members are built in the order of declaration, and each folder
    // below is made through dir.
    TempDir dir;
    std::string english = dir.MakeDir("english");
    std::string old = dir.MakeDir("old");
    std::string empty = dir.MakeDir("empty");
    std::string dbcs = dir.MakeDir("dbcs");
    // Made in advance because the program does not create its output folder; an OUTPUT that does
    // not exist is an error, as the argument tests show.
    std::string output = dir.MakeDir("output");
    std::string cyrillic = dir.MakeDir("cyrillic");
    std::string newEnglish = dir.MakeDir("new-english");

    // PackCliTest and MemoryCliTest call this and add files of their own. PoCliTest does not, so
    // its English folder holds nothing but what it writes itself.
    void SetUp() override {
        // "Привет мир", and a key "ключ" that the English files lack, in windows-1251.
        dir.Write("cyrillic/common.php", Cp1251Common);
        // The newer English files: UTF-8 and no lang_encoding.
        dir.Write("new-english/common.php",
                  "<?php\r\n$lang_common = array(\r\n'hello' => 'Hello world',\r\n);\r\n");
        dir.Write("english/common.php", EnglishCommon);
        dir.Write("english/other.php", EnglishOther);
        // A file that holds no words: words, find and report pass over it, while an upgrade copies
        // it into the new pack and lists it as copied.
        dir.Write("english/notes.txt", "not a language file");
        dir.Write("old/common.php", OldCommon);
        // Katakana A: its second byte is the letter A in ASCII.
        dir.Write("dbcs/a.php", "<?php\n$lang_x = array(\n'k' => '\x83\x41',\n);\n");
    }
};

// Covers the commands that only read. Their exit statuses differ in sense: find gives 0 for a hit
// and 1 for none, as grep does, while report gives 0 when the two sets hold the same words and 1
// when they do not.
TEST_F(CliTest, CommandsPrintTheirResultsAndExitByWhatTheyFound) {
    // The search for "E" shows two rules at once: it ignores case, and it looks at values only,
    // since lang_direction has an e in its key and is not listed. The "--" makes "--all" a text to
    // find. In dbcs the bytes 83 41 match "a" when the code page is guessed, but as Shift_JIS they
    // are one character that holds no letter A.
    const std::vector<OutputCase> cases = {
        {"words", {"words", english}, 0, EnglishWords},
        {"words of an empty folder", {"words", empty}, 0, ""},
        // The rows and states of the Table page: the local words, then the missing ones.
        {"words with their states",
         {"words", "--state", english, old},
         0,
         "common.php\t3\tlang_common\tlang_direction\trtl\tTranslated\n"
         "common.php\t4\tlang_common\tyes\tOui\tTranslated\n"
         "common.php\t5\tlang_common\tgone\tParti\tDeprecated\n"
         "common.php\t6\tlang_common\ttab\tx\\ty\tTranslated\n"
         "common.php\t4\tlang_common\tlang_encoding\t\tMissing\n"
         "other.php\t3\tlang_other\tfresh\t\tMissing\n"
         "other.php\t4\tlang_other\tHello\t\tMissing\n"},
        {"words with their states, all still English",
         {"words", "--state", old, old},
         0,
         "common.php\t3\tlang_common\tlang_direction\trtl\tTranslated\n"
         "common.php\t4\tlang_common\tyes\tOui\tUntranslated,Problem\n"
         "common.php\t5\tlang_common\tgone\tParti\tUntranslated,Problem\n"
         "common.php\t6\tlang_common\ttab\tx\\ty\tUntranslated,Problem\n"},
        {"report with missing words on both sides",
         {"report", english, old},
         1,
         "--------- deprecated words ---------\n\ncommon.php Line:5 : lang_common=>gone\n\n"
         "--------- New words ---------\n\ncommon.php Line:4 : lang_common=>lang_encoding\n"
         "other.php Line:3 : lang_other=>fresh\nother.php Line:4 : lang_other=>Hello\n"},
        {"report of a set against itself", {"report", english, english}, 0, EmptyLog},
        {"report with new words only",
         {"report", english, empty},
         1,
         std::string(EmptyLog) + "common.php Line:3 : lang_common=>lang_direction\n"
                                 "common.php Line:4 : lang_common=>lang_encoding\n"
                                 "common.php Line:5 : lang_common=>yes\n"
                                 "common.php Line:6 : lang_common=>tab\n"
                                 "other.php Line:3 : lang_other=>fresh\n"
                                 "other.php Line:4 : lang_other=>Hello\n"},
        {"find every value hit in order",
         {"find", english, "E"},
         0,
         "common.php\t5\tlang_common\tyes\tYes\n"
         "other.php\t3\tlang_other\tfresh\tFresh\n"
         "other.php\t4\tlang_other\tHello\tHello world\n"},
        {"find a text with a TAB",
         {"find", english, "A\tB"},
         0,
         "common.php\t6\tlang_common\ttab\ta\\tb\n"},
        {"find nothing", {"find", english, "zzz"}, 1, ""},
        {"find an empty text", {"find", english, ""}, 1, ""},
        {"find a text that looks like an option", {"find", english, "--", "--all"}, 1, ""},
        {"find in the guessed code page",
         {"find", dbcs, "a"},
         0,
         "a.php\t3\tlang_x\tk\t\x83\x41\n"},
        {"find in a named double-byte code page",
         {"find", dbcs, "a", "--encoding", "Shift_JIS"},
         1,
         ""},
        {"find a key",
         {"find", "--key", english, "HELLO"},
         0,
         "other.php\t4\tlang_other\tHello\tHello world\n"},
        {"find a key that is not there", {"find", "--key", english, "hell"}, 1, ""},
    };
    // None of these commands changes a file, so the rows can share the folders and stand in any
    // order.
    ExpectOutputs(cases);
}

// A pack with mail templates: one with CR LF breaks, one without a final break.
class PackCliTest : public CliTest {
protected:
    // The base class's files are wanted as well: the expected listings and logs hold the words of
    // the PHP files and the templates together.
    void SetUp() override {
        CliTest::SetUp();
        dir.Write("english/mail_templates/welcome.tpl",
                  "Subject: Welcome to <board_title>\r\n\r\nHi <username>.\r\n");
        // Has no counterpart in old, so an upgrade must take it from English, and its missing
        // final line break shows whether the copy is byte for byte.
        dir.Write("english/mail_templates/bye.tpl", "Subject: Bye\n\nBye <username>.");
        // Leaves out <username>, which the English template has. That is the one finding about
        // this file that check must give, and the upgrade still has to keep the translation as it
        // is.
        dir.Write("old/mail_templates/welcome.tpl",
                  "Subject: Bienvenue sur <board_title>\r\n\r\nC'est tout.\r\n");
        dir.Write("old/mail_templates/gone.tpl", "Subject: Parti\n");
    }
};

TEST_F(PackCliTest, TemplatesAreWordsOfEveryCommand) {
    const std::vector<OutputCase> cases = {
        {"words: a template's text on its line, its breaks as marks",
         {"words", old},
         0,
         "common.php\t3\tlang_common\tlang_direction\trtl\n"
         "common.php\t4\tlang_common\tyes\tOui\n"
         "common.php\t5\tlang_common\tgone\tParti\n"
         "common.php\t6\tlang_common\ttab\tx\\ty\n"
         "mail_templates/gone.tpl\t1\tmail_templates\tgone.tpl\tSubject: Parti\\n\n"
         "mail_templates/welcome.tpl\t1\tmail_templates\twelcome.tpl\tSubject: Bienvenue sur "
         "<board_title>\\r\\n\\r\\nC'est tout.\\r\\n\n"},
        {"report: the templates each side lacks",
         {"report", english, old},
         1,
         "--------- deprecated words ---------\n\ncommon.php Line:5 : lang_common=>gone\n"
         "mail_templates/gone.tpl Line:1 : mail_templates=>gone.tpl\n\n"
         "--------- New words ---------\n\ncommon.php Line:4 : lang_common=>lang_encoding\n"
         "other.php Line:3 : lang_other=>fresh\nother.php Line:4 : lang_other=>Hello\n"
         "mail_templates/bye.tpl Line:1 : mail_templates=>bye.tpl\n"},
        {"find: inside a template",
         {"find", old, "tout"},
         0,
         "mail_templates/welcome.tpl\t1\tmail_templates\twelcome.tpl\tSubject: Bienvenue sur "
         "<board_title>\\r\\n\\r\\nC'est tout.\\r\\n\n"},
    };
    ExpectOutputs(cases);

    // The lost placeholder is found, the apostrophe and line breaks are no unsafe value.
    const Result check = RunCli({"check", english, old});
    EXPECT_NE(check.out.find("mail_templates/welcome.tpl\t1\tmail_templates=>welcome.tpl\t"
                             "template-placeholders\tmissing <username>\n"),
              std::string::npos)
        << check.out;
    EXPECT_EQ(check.out.find("unsafe-value"), std::string::npos) << check.out;

    // The upgrade takes the old template whole, the missing one from English, and Save
    // writes both beside the language files.
    const Result upgrade = RunCli({"upgrade", english, old, output});
    // Not a failure: 1 says that the log holds new or deprecated words, here both.
    EXPECT_EQ(upgrade.status, 1);
    EXPECT_NE(upgrade.out.find("mail_templates/bye.tpl Line:1 : mail_templates=>bye.tpl\n"),
              std::string::npos);
    EXPECT_NE(upgrade.out.find("mail_templates/gone.tpl Line:1 : mail_templates=>gone.tpl\n"),
              std::string::npos);
    EXPECT_EQ(ReadBytes(output + "/mail_templates/welcome.tpl"),
              "Subject: Bienvenue sur <board_title>\r\n\r\nC'est tout.\r\n");
    EXPECT_EQ(ReadBytes(output + "/mail_templates/bye.tpl"), "Subject: Bye\n\nBye <username>.");
    EXPECT_EQ(ReadBytes(output + "/notes.txt"), "not a language file");
    // English has no such template any more, so it is named among the deprecated words and not
    // carried into the new pack. The old folder still has it.
    EXPECT_FALSE(std::filesystem::exists(output + "/mail_templates/gone.tpl"));
}

// Works on the example packs of the source tree instead of a fixture's, so a file added to or
// dropped from them changes what is compared here.
TEST_F(CliTest, UpgradeOfTheExamplesOntoTheOlderFrenchWritesTheWholePack) {
    const std::string examples = std::string(VERBILO_SOURCE_DIR) + "/examples";
    const Result r = RunCli({"upgrade", "--previous-english", examples + "/1.4/English",
                             examples + "/English", examples + "/1.4/French", output});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    // Every file of the English pack, and nothing else.
    std::vector<std::string> want, got;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(examples + "/English")) {
        // Paths relative to the pack, with forward slashes on each platform, so the two lists can
        // be compared directly. The iterator also yields folders, so a missing subfolder would
        // show as well.
        want.push_back(entry.path().lexically_relative(examples + "/English").generic_string());
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(output)) {
        got.push_back(entry.path().lexically_relative(output).generic_string());
    }
    // A directory iterator gives its entries in no particular order; without sorting, two equal
    // packs could compare as different.
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
    // The French template taken whole, the one French lacks in English, the pack's own
    // index.html French's.
    EXPECT_EQ(ReadBytes(output + "/mail_templates/welcome.tpl"),
              ReadBytes(examples + "/1.4/French/mail_templates/welcome.tpl"));
    EXPECT_EQ(ReadBytes(output + "/mail_templates/new_reply.tpl"),
              ReadBytes(examples + "/English/mail_templates/new_reply.tpl"));
    EXPECT_EQ(ReadBytes(output + "/index.html"), ReadBytes(examples + "/1.4/French/index.html"));
    for (const char* line :
         {"mail_templates/form_email.tpl Line:1 : mail_templates=>form_email.tpl",
          "mail_templates/new_reply.tpl Line:1 : mail_templates=>new_reply.tpl",
          "stopwords.txt Line:1 : stopwords=>stopwords.txt",
          "--------- Files copied from English ---------\n\nmail_templates/index.html\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
}

// A command line that must fail with status 2. The message is checked by parts, since it may hold
// wording that comes from the system.
struct ErrorCase {
    const char* name;
    Args args;
    std::vector<std::string> err; // each of these is in the message
    // Empty unless a case says otherwise. An upgrade that fails while saving has already printed
    // its log, so such a case gives that log here.
    std::string out = "";
};

// Beyond the parts, it holds each message to the same form: the program's name in front and a line
// break at the end. The parts may stand anywhere in the message and in any order.
void ExpectErrors(const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, c.out);
        EXPECT_TRUE(r.err.starts_with("verbilo-cli: ")) << r.err;
        EXPECT_TRUE(r.err.ends_with("\n")) << r.err;
        for (const std::string& part : c.err) {
            EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
        }
    }
}

TEST_F(CliTest, CheckPrintsOneLinePerFindingAndASummary) {
    // Three findings are built in: yes has the English text, and tab has a %d that English lacks
    // and a space at its end. The two settings also equal the English ones but are no findings,
    // and the comment behind yes does not excuse it.
    dir.Write("checked/common.php", "<?php\n$lang_common = array(\n"
                                    "'lang_direction' => 'ltr',\n"
                                    "'lang_encoding' => 'UTF-8',\n"
                                    "'yes' => 'Yes', // not translated yet\n"
                                    "'tab' => '%d\tb ',\n"
                                    ");\n");
    dir.Write("checked/extra.php", "<?php\n");
    dir.Write("one/common.php", Php("lang_common", {"'yes' => 'Yes',"}));
    // The first row adds up as three findings in common.php and one each for extra.php and
    // other.php: five findings in three files. With --only or --skip the totals and the exit
    // status follow what is left, so asking for numbers alone gives 0 although the pack has other
    // faults.
    const std::vector<OutputCase> cases = {
        {"findings",
         {"check", english, dir / "checked"},
         1,
         "common.php\t5\tlang_common=>yes\tuntranslated\tsame text as English\n"
         "common.php\t6\tlang_common=>tab\tplaceholders\tEnglish none, local %d\n"
         "common.php\t6\tlang_common=>tab\tspaces\ttrailing: English none, local 1 space\n"
         "extra.php\t0\t\tfile-not-in-english\tthe English folder has no such file\n"
         "other.php\t0\t\tfile-not-in-local\tthe local folder has no such file\n"
         "5 findings in 3 files\n"},
        {"nothing found", {"check", empty, empty}, 0, "No findings\n"},
        {"one finding, counted in the singular",
         {"check", dir / "one", dir / "one"},
         1,
         "common.php\t3\tlang_common=>yes\tuntranslated\tsame text as English\n"
         "1 finding in 1 file\n"},
        {"only some kinds, counted",
         {"check", english, dir / "checked", "--only", "spaces,file-not-in-local", "--summary"},
         1,
         "common.php\t6\tlang_common=>tab\tspaces\ttrailing: English none, local 1 space\n"
         "other.php\t0\t\tfile-not-in-local\tthe local folder has no such file\n"
         "spaces\t1\n"
         "file-not-in-local\t1\n"
         "2 findings in 2 files\n"},
        {"all but some kinds",
         {"check", "--skip", "untranslated,placeholders,spaces", english, dir / "checked"},
         1,
         "extra.php\t0\t\tfile-not-in-english\tthe English folder has no such file\n"
         "other.php\t0\t\tfile-not-in-local\tthe local folder has no such file\n"
         "2 findings in 2 files\n"},
        {"none of the kinds asked for",
         {"check", english, dir / "checked", "--only", "numbers"},
         0,
         "No findings\n"},
    };
    ExpectOutputs(cases);
    EXPECT_EQ(RunCli({"check", english}).status, 2);
    // The kind is misspelt on purpose. A name that matches nothing must be an error, since taking
    // it silently would leave those findings out and look like a good result. The message also
    // lists the kinds there are, which is why end-punctuation is looked for.
    ExpectErrors({
        {"an unknown kind",
         {"check", english, dir / "checked", "--only", "spaces,nubmers"},
         {"check: --only: there is no kind of finding \"nubmers\"", "end-punctuation"}},
        {"an empty kind",
         {"check", english, dir / "checked", "--skip", ""},
         {"--skip: there is no kind of finding \"\""}},
        {"no kinds", {"check", english, dir / "checked", "--skip"}, {"--skip needs"}},
    });
}

TEST_F(CliTest, PlacesNotReadAreFindingsOfCheckAndASectionOfTheReport) {
    dir.Write("unread/common.php", "<?php\n$lang_common = array(\n"
                                   "'yes' => \"Oui\",\n"
                                   ");\n"
                                   "'tab' => 'x',\n");
    // Both sides are the same folder, so no word is new or deprecated and the report gives 0, yet
    // it lists the places of both sides, the English ones with a prefix. For check the same places
    // are findings of the local files, counted once, and give 1.
    ExpectOutputs({
        {"check",
         {"check", dir / "unread", dir / "unread"},
         1,
         "common.php\t3\t\tnot-read\tan entry whose key or text is in double quotes\n"
         "common.php\t5\t\tnot-read\tan entry outside any array\n"
         "2 findings in 1 file\n"},
        {"report",
         {"report", dir / "unread", dir / "unread"},
         0,
         std::string(EmptyLog) + "\n--------- Not read ---------\n\n"
                                 "common.php Line:3 : an entry whose key or text is in double "
                                 "quotes\n"
                                 "common.php Line:5 : an entry outside any array\n"
                                 "English: common.php Line:3 : an entry whose key or text is in "
                                 "double quotes\n"
                                 "English: common.php Line:5 : an entry outside any array\n"},
    });
}

// An upgrade saved into the old translation's own folder: the old files are copied
// aside first, LF line ends stay, an unchanged file is written back identical, and the
// old files, unchanged since they were read, are replaced without a question.
TEST_F(CliTest, UpgradeIntoTheOldFolderCopiesItAsideAndKeepsTheBytes) {
    // The same bytes as the English file, so nothing in it needs changing; --all has it written
    // back all the same, and the copy must equal the original.
    dir.Write("old/other.php", EnglishOther);
    const Result r = RunCli({"upgrade", "--all", english, old, old});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
    // The copy stands beside the folder, not in it, so the next upgrade does not read it as part
    // of the pack.
    const std::string backup = old + "-before-upgrade";
    EXPECT_TRUE(r.out.ends_with("\nThe files replaced were copied to \"" + backup + "\"\n"))
        << r.out;
    EXPECT_EQ(ReadBytes(backup + "/common.php"), OldCommon);
    EXPECT_EQ(ReadBytes(backup + "/other.php"), EnglishOther);
    // The order and the comment come from the English file, the values from the old one. The word
    // gone is dropped, and lang_encoding, which the old file lacked, comes in with its English
    // text.
    EXPECT_EQ(ReadBytes(old + "/common.php"), "<?php\n"
                                              "$lang_common = array(\n"
                                              "'lang_direction' => 'rtl',\n"
                                              "'lang_encoding' => 'UTF-8',\n"
                                              "'yes' => 'Oui', // comment\n"
                                              "'tab' => 'x\ty',\n"
                                              ");\n");
    EXPECT_EQ(ReadBytes(old + "/other.php"), EnglishOther);

    // A second upgrade makes a second copy beside the first.
    EXPECT_EQ(RunCli({"upgrade", english, old, old}).err, "");
    // The first copy holds the files from before the first upgrade and must not be overwritten, so
    // the second copy gets a number behind its name.
    EXPECT_TRUE(std::filesystem::exists(backup + " 2/common.php"));
}

// Three runs into three folders: a plain upgrade, one with --all, and one of a pack against
// itself. The output folder differs from the old one each time, so no files are copied aside.
TEST_F(CliTest, UpgradeSavesTheModifiedAndTheNewFilesOrAllWithAll) {
    // The English files' LF line ends stay.
    const std::string upgradedCommon = "<?php\n"
                                       "$lang_common = array(\n"
                                       "'lang_direction' => 'rtl',\n"
                                       "'lang_encoding' => 'UTF-8',\n"
                                       "'yes' => 'Oui', // comment\n"
                                       "'tab' => 'x\ty',\n"
                                       ");\n";
    // Without --all, other.php is written too: the old translation never had it.
    Result r = RunCli({"upgrade", english, old, output});
    EXPECT_EQ(r.status, 1);
    // The extra line names the file written although the old translation had none. With --all it
    // is not printed, as the second run shows.
    EXPECT_EQ(r.out, std::string(UpgradeLog) + "Added \"other.php\", new in the English files\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadBytes(output + "/common.php"), upgradedCommon);
    EXPECT_EQ(ReadBytes(output + "/other.php"), EnglishOther);
    // An upgrade into another folder leaves its source alone.
    EXPECT_EQ(ReadBytes(old + "/common.php"), OldCommon);

    const std::string all = dir.MakeDir("all");
    r = RunCli({"upgrade", "--all", english, old, all});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, UpgradeLog);
    EXPECT_EQ(ReadBytes(all + "/common.php"), upgradedCommon);
    EXPECT_EQ(ReadBytes(all + "/other.php"), EnglishOther) << "unchanged, byte for byte";

    const std::string same = dir.MakeDir("same");
    r = RunCli({"upgrade", english, english, same});
    // Nothing differs between the two sides, so the status is 0 and the log is empty, but
    // other.php still has to be in the output folder. notes.txt is not listed as copied, because
    // the local side has it too.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, EmptyLog);
    EXPECT_TRUE(std::filesystem::exists(same + "/other.php"));
}

// Goes through one story: an upgrade that knows the English of the release before, a check that
// reports what that brought up, and review marks that settle two of the three findings.
TEST_F(CliTest, PreviousEnglishReportsChangedWordsCarriesRenamedKeysAndHonoursReviewMarks) {
    const std::string previous = dir.MakeDir("previous");
    const std::string before = dir.MakeDir("before");
    const std::string after = dir.MakeDir("after");
    // Against the newer English file, k has changed its text from Old to New, and Old name has
    // become New name with the same text Same. The word ok is the same in both and in the
    // translation.
    dir.Write("previous/a.php", "<?php\n$lang_a = array(\n'k' => 'Old',\n'Old name' => 'Same',\n"
                                "'ok' => 'OK',\n);\n");
    dir.Write("english/a.php", "<?php\n$lang_a = array(\n'k' => 'New',\n'New name' => 'Same',\n"
                               "'ok' => 'OK',\n);\n");
    dir.Write("before/a.php", "<?php\n$lang_a = array(\n'k' => 'Vieux',\n'Old name' => 'Pareil',\n"
                              "'ok' => 'OK',\n);\n");
    // The fixture's other English files are in this folder too and add new words to the log, so
    // the expected part is searched for instead of comparing the whole output.
    Result r = RunCli({"upgrade", english, before, after, "--previous-english", previous});
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("--------- Changed English words ---------\n\n"
                         "a.php Line:3 : lang_a=>k\n\n"
                         "--------- Carried by English text ---------\n\n"
                         "a.php Line:4 : lang_a=>New name\n"),
              std::string::npos)
        << r.out;
    // The key New name is not in the old translation, but its English text stood under Old name
    // before, so the translation of that key is carried over.
    EXPECT_NE(ReadBytes(after + "/a.php").find("'New name' => 'Pareil'"), std::string::npos);

    // One text for the three findings, so it also checks that they come directly one after another
    // in the order of the file.
    const std::string findings =
        "a.php\t3\tlang_a=>k\tenglish-changed\tEnglish was \"Old\", now \"New\"\n"
        "a.php\t4\tlang_a=>New name\tenglish-changed\tcarried from the key \"Old name\" by "
        "the English \"Same\"\n"
        "a.php\t5\tlang_a=>ok\tuntranslated\tsame text as English\n";
    r = RunCli({"check", "--previous-english", previous, english, after});
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(findings), std::string::npos) << r.out;

    // The window's review marks: "OK" is right as it is, and k was looked at.
    char hash[2][17];
    // Sixteen hexadecimal digits and the terminating zero fill the 17 characters. The hash comes
    // from the parser's own function, so the marks fit the current English texts New and OK.
    std::snprintf(hash[0], 17, "%016llx",
                  static_cast<unsigned long long>(MyParser::EnglishTextHash("New")));
    std::snprintf(hash[1], 17, "%016llx",
                  static_cast<unsigned long long>(MyParser::EnglishTextHash("OK")));
    // The marks lie in the translation's folder, one per line, with file, word and the hash of the
    // English text. k and ok are marked and must disappear from the findings; New name is not
    // marked and must stay.
    dir.Write("after/.verbilo-reviewed", std::string("a.php\tlang_a=>k\t1\t") + hash[0] +
                                             "\na.php\tlang_a=>ok\t1\t" + hash[1] + "\n");
    r = RunCli({"check", english, after, "--previous-english", previous});
    EXPECT_EQ(r.out.find("lang_a=>k\t"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("lang_a=>ok\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("lang_a=>New name\tenglish-changed"), std::string::npos) << r.out;

    EXPECT_EQ(RunCli({"check", english, after, "--previous-english"}).status, 2);
    r = RunCli({"check", english, after, "--previous-english", dir / "missing"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--previous-english"), std::string::npos) << r.err;
    // The option belongs to upgrade and check; report refuses it instead of ignoring it.
    EXPECT_EQ(RunCli({"report", english, after, "--previous-english", previous}).status, 2);
}

// Besides the status, this holds the messages to naming the argument by its role, such as LOCAL or
// OLD_LOCAL. With several folders on one command line, the path alone would not tell which one is
// wrong.
TEST_F(CliTest, ArgumentErrorsExitWith2NamingTheArgumentAndTheReason) {
    // An empty file that exists, to tell "not a folder" from "no such folder", which the path in
    // missing is for.
    const std::string file = dir.Write("file.php", "");
    const std::string missing = dir / "missing";
    ExpectErrors({
        {"no command", {}, {"missing argument COMMAND", "--help"}},
        {"unknown command", {"list", english}, {"unknown command \"list\""}},
        {"missing folder argument", {"words"}, {"words: missing argument FOLDER"}},
        {"missing LOCAL", {"report", english}, {"report: missing argument LOCAL"}},
        {"states without LOCAL", {"words", "--state", english}, {"words: missing argument LOCAL"}},
        {"missing OUTPUT", {"upgrade", english, old}, {"missing argument OUTPUT"}},
        {"missing TEXT", {"find", english}, {"find: missing argument TEXT"}},
        {"missing KEY", {"find", "--key", english}, {"find: missing argument KEY"}},
        {"one argument too many", {"words", english, old}, {"unexpected argument \"" + old}},
        {"an option of another command",
         {"words", "--all", english},
         {"unknown option \"--all\""}},
        {"--encoding without its name", {"find", english, "x", "--encoding"}, {"--encoding"}},
        {"--encoding with --key",
         {"find", "--key", english, "x", "--encoding", "UTF-8"},
         {"--encoding", "--key"}},
        {"unknown code page",
         {"find", english, "x", "--encoding", "klingon"},
         {"\"klingon\"", "not known"}},
        {"folder that does not exist",
         {"words", missing},
         {"FOLDER \"" + missing + "\": no such folder"}},
        {"a file given as folder", {"words", file}, {"FOLDER \"" + file + "\": not a folder"}},
        {"ENGLISH does not exist", {"report", missing, old}, {"ENGLISH \"" + missing}},
        {"LOCAL does not exist", {"report", english, missing}, {"LOCAL \"" + missing}},
        {"OLD_LOCAL does not exist",
         {"upgrade", english, missing, output},
         {"OLD_LOCAL \"" + missing}},
        {"OUTPUT does not exist", {"upgrade", english, old, missing}, {"OUTPUT \"" + missing}},
    });
}

#ifndef _WIN32 // a dangling symbolic link and POSIX reasons
TEST_F(CliTest, FileErrorsExitWith2NamingTheFileAndTheReason) {
    const std::string broken = dir.MakeDir("broken");
    // A link to nothing is listed with the folder but cannot be opened. Unlike a file without read
    // permission, it also fails when the tests run as root.
    std::filesystem::create_symlink(dir / "nowhere", broken + "/b.php");
    const std::string blocked = dir.MakeDir("blocked");
    // Writing a file below it makes common.php a folder, so the upgrade cannot put its own
    // common.php there.
    dir.Write("blocked/common.php/keep", "a folder where the file should go");
    // The last case expects the full log on the standard output along with the error: the log is
    // printed before the files are saved, so a failure to save comes too late to hold it back.
    ExpectErrors({
        {"unreadable file", {"words", broken}, {broken + "/b.php\"", "No such file or directory"}},
        {"unreadable file in a report", {"report", english, broken}, {broken + "/b.php\""}},
        {"unwritable output",
         {"upgrade", english, old, blocked},
         {blocked + "/common.php\"", "Is a directory"},
         UpgradeLog},
    });
    // Nothing was written over the folder that stood in the way.
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/common.php"));
}
#endif

#ifndef _WIN32 // permissions, for a user they stop
// A folder that cannot be listed is no empty set: every command that reads it stops with
// exit 2 naming it and the reason, and writes nothing.
TEST_F(CliTest, AnUnreadableFolderIsAnErrorNamingItAndTheReason) {
    // Permission bits do not stop root, so the commands have to run as another user. Where there
    // is none to use, the test is skipped with the reason that the helper leaves here.
    std::string whyNot;
    const auto user = verbilo::test::UnprivilegedUser(whyNot);
    if (!user) {
        GTEST_SKIP() << whyNot;
    }
    const std::string locked = dir.MakeDir("locked");
    dir.Write("locked/common.php", OldCommon);
    // The other user must be able to pass through the temporary folder, or the error would be
    // about that folder and not the locked one.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    // Open for writing to everyone, so that an empty output folder afterwards shows that the
    // program held back and not that the system stopped it.
    ASSERT_EQ(::chmod(output.c_str(), 0777), 0);
    const std::vector<std::pair<const char*, Args>> commands = {
        {"words", {"words", locked}},
        {"convert", {"convert", locked, output, "--to", "UTF-8"}},
        {"export-po", {"export-po", english, locked, output + "/fr.po"}},
        {"upgrade", {"upgrade", english, locked, output}},
    };
    // Mode 0311 lets a user pass through the folder and open files by name but not list them. This
    // is the case that could be mistaken for an empty pack; mode 0 refuses both.
    for (const mode_t mode : {0000, 0311}) {
        SCOPED_TRACE(mode == 0 ? "no permission at all" : "no read permission");
        // Set again for each mode. After the loop the folder gets 0755 back, so that it can be
        // listed and removed again.
        ASSERT_EQ(::chmod(locked.c_str(), mode), 0);
        for (const auto& [name, args] : commands) {
            SCOPED_TRACE(name);
            // 0: as it should be; 1: another exit status; 2: the error does not say it.
            const int found = verbilo::test::RunAs(*user, [&] {
                const Result r = RunCli(args);
                if (r.status != 2) {
                    return 1;
                }
                // The quotes and the slash at the end belong to what is looked for, so the message
                // must name the folder itself and not a file in it.
                return r.err.find("\"" + locked + "/\"") != std::string::npos &&
                               r.err.find("Permission denied") != std::string::npos
                           ? 0
                           : 2;
            });
            EXPECT_EQ(found, 0);
            EXPECT_TRUE(std::filesystem::is_empty(output)) << "something was written";
        }
    }
    ::chmod(locked.c_str(), 0755);
}
#endif

#ifdef _WIN32 // the same faults as Windows has them: a file that another program holds
TEST_F(CliTest, FileErrorsExitWith2NamingTheFileAndTheReasonOnWindows) {
    const std::string held = dir.MakeDir("held");
    // The share mode of 0 makes any other attempt to open the file fail while this handle is open,
    // which is how Windows gets its unreadable file. The system's wording of the reason varies, so
    // the cases look for the path and the colon after it.
    HANDLE handle = CreateFileA(dir.Write("held/b.php", EnglishOther).c_str(), GENERIC_READ, 0,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    const std::string blocked = dir.MakeDir("blocked");
    dir.Write("blocked/common.php/keep", "a folder where the file should go");
    ExpectErrors({
        {"unreadable file", {"words", held}, {held + "\\b.php\": "}},
        {"unreadable file in a report", {"report", english, held}, {held + "\\b.php\": "}},
        {"unwritable output",
         {"upgrade", english, old, blocked},
         {blocked + "\\common.php\": "},
         UpgradeLog},
    });
    // Closed before the fixture ends, since Windows does not delete a file that is held like this.
    CloseHandle(handle);
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/common.php"));
}
#endif

TEST_F(CliTest, FindTakesUtf8TextAndUtf8WritesTheFilesTextsInUtf8) {
    const std::string hello =
        std::string("common.php\t4\tlang_common\thello\t") + Utf8Hello + "\n";
    // The text to find comes as UTF-8 and is compared in the code page of the files, without
    // regard to case. A letter that windows-1251 lacks is simply not found and gives 1, not an
    // error. The row for check shows that words which only the local side has are no findings
    // there, while report lists them as deprecated.
    const std::vector<OutputCase> cases = {
        {"find UTF-8 capitals in a windows-1251 pack, written as the file's bytes",
         {"find", cyrillic, "\xD0\x9C\xD0\x98\xD0\xA0"},
         0,
         "common.php\t4\tlang_common\thello\t\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0\n"},
        {"find with --utf8", {"find", "--utf8", cyrillic, "\xD0\xBC\xD0\xB8\xD1\x80"}, 0, hello},
        {"find a text the code page cannot hold", {"find", cyrillic, "\xC5\x81"}, 1, ""},
        {"find a key in UTF-8",
         {"find", "--key", cyrillic, Utf8Key, "--utf8"},
         0,
         std::string("common.php\t5\tlang_common\t") + Utf8Key + "\tx\n"},
        {"words with --utf8",
         {"words", cyrillic, "--utf8"},
         0,
         "common.php\t3\tlang_common\tlang_encoding\twindows-1251\n" + hello +
             "common.php\t5\tlang_common\t" + Utf8Key + "\tx\n"},
        {"report with --utf8",
         {"report", "--utf8", newEnglish, cyrillic},
         1,
         std::string("--------- deprecated words ---------\n\n"
                     "common.php Line:3 : lang_common=>lang_encoding\n"
                     "common.php Line:5 : lang_common=>") +
             Utf8Key + "\n\n--------- New words ---------\n\n"},
        {"check with --utf8", {"check", newEnglish, cyrillic, "--utf8"}, 0, "No findings\n"},
    };
    ExpectOutputs(cases);
#ifndef _WIN32 // Windows hands the program Unicode text, which is always valid
    // The byte E9 opens a sequence of three bytes in UTF-8 and nothing follows it, so the argument
    // cannot be decoded.
    ExpectErrors({{"TEXT that is no UTF-8", {"find", cyrillic, "\xE9"}, {"TEXT", "UTF-8"}}});
#endif
}

TEST_F(CliTest, UpgradeMovesAWindows1251TranslationOntoUtf8EnglishFiles) {
    // The newer English files have no lang_encoding, so that word is dropped and the translation
    // moves to UTF-8. Of its three words only hello is still wanted, which is why the log counts
    // one converted word.
    const Result r = RunCli({"upgrade", newEnglish, cyrillic, output, "--utf8"});
    EXPECT_EQ(r.status, 1); // the words dropped
    EXPECT_EQ(r.out, std::string("--------- deprecated words ---------\n\n"
                                 "common.php Line:3 : lang_common=>lang_encoding\n"
                                 "common.php Line:5 : lang_common=>") +
                         Utf8Key +
                         "\n\n--------- New words ---------\n\n\n"
                         "Converted 1 word from windows-1251 to UTF-8\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadBytes(output + "/common.php"),
              std::string("<?php\r\n$lang_common = array(\r\n'hello' => '") + Utf8Hello +
                  "',\r\n);\r\n");
}

TEST_F(CliTest, ConvertSavesEveryFileInTheNewCodePageOrNothing) {
    // Four things must change together: the value, the key, the comment and lang_encoding itself,
    // which has to name the new code page or the pack would be read wrongly the next time.
    const std::string utf8Common = std::string("<?php\r\n$lang_common = array(\r\n"
                                               "'lang_encoding' => 'UTF-8',\r\n'hello' => '") +
                                   Utf8Hello + "',\r\n'" + Utf8Key + "' => 'x', // " + Utf8Key +
                                   "\r\n);\r\n";
    Result r = RunCli({"convert", cyrillic, output, "--to", "UTF-8"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Converted 1 file from windows-1251 to UTF-8\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadBytes(output + "/common.php"), utf8Common);
    EXPECT_EQ(ReadBytes(cyrillic + "/common.php"), Cp1251Common);

    // Back again, and the same bytes from a pack that does not say it is windows-1251.
    const std::string back = dir.MakeDir("back");
    // There and back must give the original bytes, so this also shows that line ends and the text
    // around the entries are not touched.
    EXPECT_EQ(RunCli({"convert", output, back, "--to", "windows-1251"}).status, 0);
    EXPECT_EQ(ReadBytes(back + "/common.php"), Cp1251Common);
    const std::string undeclared = dir.MakeDir("undeclared");
    dir.Write("undeclared/a.php", "<?php\r\n$lang_x = array(\r\n'k' => '\xEC\xE8\xF0',\r\n);\r\n");
    const std::string fromNamed = dir.MakeDir("from-named");
    // This pack has no lang_encoding, so --from tells its code page. The target is written as
    // utf8, another spelling that the program has to know.
    EXPECT_EQ(RunCli({"convert", "--from", "windows-1251", undeclared, fromNamed, "--to", "utf8"})
                  .status,
              0);
    EXPECT_EQ(ReadBytes(fromNamed + "/a.php"),
              "<?php\r\n$lang_x = array(\r\n'k' => '\xD0\xBC\xD0\xB8\xD1\x80',\r\n);\r\n");

    const std::string untouched = dir.MakeDir("untouched");
    // Its first letter is not in windows-1251. The d is written as \x64 because a plain d behind
    // \xB3 would be read as one more digit of that escape.
    dir.Write("polish/a.php",
              "<?php\n$lang_x = array(\n'city' => '\xC5\x81\xC3\xB3\x64\xC5\xBA',\n);\n");
    ExpectErrors({
        {"a character the target lacks",
         {"convert", dir / "polish", untouched, "--to", "windows-1251"},
         {"\"a.php\" line 3", "lang_x=>city", "\xC5\x81", "windows-1251"}},
        {"unknown target", {"convert", cyrillic, untouched, "--to", "klingon"}, {"\"klingon\""}},
        {"unknown source",
         {"convert", cyrillic, untouched, "--to", "UTF-8", "--from", "klingon"},
         {"\"klingon\""}},
        {"no target", {"convert", cyrillic, untouched}, {"--to"}},
        {"--to without its name", {"convert", cyrillic, untouched, "--to"}, {"--to"}},
        {"OUTPUT does not exist",
         {"convert", cyrillic, dir / "missing", "--to", "UTF-8"},
         {"OUTPUT \""}},
    });
    // The same folder was the target of the failed conversions, and one of them got as far as the
    // texts themselves; not even a part of a file may be left.
    EXPECT_TRUE(std::filesystem::is_empty(untouched));
}

#ifndef _WIN32 // RLIMIT_FSIZE
// verbilo-cli with files limited to bytes (SIGXFSZ ignored, so a write past the limit
// fails as on a full disk); its exit status.
int RunCliWithFileLimit(const Args& args, rlim_t bytes) {
    // Limits are inherited, so they are set in a forked copy of the test, which then runs the
    // program as its own child. Set in the test process itself, the limit would also hold for the
    // files that later tests write.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A signal that is ignored stays ignored across the start of a new program. Without this
        // line the program would be killed at the limit and could not report the failed write.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(RunCli(args).status);
    }
    int status = 0;
    // The copy passes the program's status on as its own, so the caller sees the same number as
    // from RunCli.
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The disk fills at big.php, the second of three files, during a conversion or an upgrade
// into the pack's own folder: no file is replaced, so the pack is never half in one code
// page or release and half in the other, and the run once there is room does it all.
TEST_F(CliTest, AFullDiskDuringConvertOrUpgradeInPlaceReplacesNoFile) {
    const std::string cyrillicWord = "'k' => '\xEC\xE8\xF0',\r\n";
    // The long word takes 4,000 bytes in windows-1251 and 8,000 in UTF-8. With a limit of 6,000
    // the file fits as it is but not converted.
    const std::string big = "<?php\r\n$lang_big = array(\r\n" + cyrillicWord + "'long' => '" +
                            std::string(4000, '\xEC') + "',\r\n);\r\n";
    // PACK and ENGLISH stand for paths that are known only once the folders of the case have been
    // made; the loop below puts them in.
    const struct {
        const char* name;
        Args args; // {} for the pack's folder
        // Picks the result of the run without a limit: an upgrade gives 1 for its new words where
        // a conversion gives 0, and it leaves the translated words in windows-1251.
        bool upgrade;
    } cases[] = {
        {"convert", {"convert", "PACK", "PACK", "--to", "UTF-8"}, false},
        {"upgrade", {"upgrade", "ENGLISH", "PACK", "PACK"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir here;
        const std::string pack = here.MakeDir("pack");
        const std::string en = here.MakeDir("en");
        const std::string oldA = "<?php\r\n$lang_a = array(\r\n" + cyrillicWord + ");\r\n";
        here.Write("pack/a.php", oldA);
        here.Write("pack/big.php", big);
        here.Write("pack/common.php", Cp1251Common);
        here.Write("en/a.php", "<?php\r\n$lang_a = array(\r\n'k' => 'peace',\r\n);\r\n");
        // In UTF-8 big.php's long word takes 8,000 bytes; as an upgrade, its new English word
        // does.
        here.Write("en/big.php",
                   "<?php\r\n$lang_big = array(\r\n'k' => 'peace',\r\n'english' => '" +
                       std::string(8000, 'x') + "',\r\n'more' => 'x',\r\n);\r\n");
        here.Write("en/common.php", "<?php\r\n$lang_common = array(\r\n'lang_encoding' => "
                                    "'UTF-8',\r\n'hello' => 'Hello world',\r\n);\r\n");
        Args args;
        for (const std::string& arg : c.args) {
            args.push_back(arg == "PACK" ? pack : arg == "ENGLISH" ? en : arg);
        }
        // Taken before the failing run, so a temporary file left in the pack shows as a
        // difference.
        const std::vector<std::string> before = NamesIn(pack);
        // a.php and common.php stay far below 6,000 bytes in their new form, so the failure comes
        // at big.php, when the file before it could already have been replaced.
        EXPECT_EQ(RunCliWithFileLimit(args, 6000), 2);
        EXPECT_EQ(ReadBytes(pack + "/a.php"), oldA);
        // Compared inside EXPECT_TRUE, so a failure does not print two texts of thousands of
        // bytes.
        EXPECT_TRUE(ReadBytes(pack + "/big.php") == big);
        EXPECT_EQ(ReadBytes(pack + "/common.php"), Cp1251Common);
        EXPECT_EQ(NamesIn(pack), before) << "a file is left beside the pack";

        // The same command with no limit must go through, which shows that the failed run left the
        // pack in a state to start from.
        EXPECT_EQ(RunCli(args).status, c.upgrade ? 1 : 0);
        const std::string a = ReadBytes(pack + "/a.php");
        // The byte EC is the first letter of the word in windows-1251. After the conversion it
        // must be gone, since UTF-8 writes the letter with other bytes; after the upgrade it must
        // still be there.
        EXPECT_EQ(a.find('\xEC') == std::string::npos, !c.upgrade) << a;
        EXPECT_FALSE(ReadBytes(pack + "/big.php") == big);
    }
}

// The disk fills while a large export is written, its parts made on several threads: the
// command ends with the error, and the PO file that was there is still there, whole.
TEST_F(CliTest, AFullDiskDuringALargeExportLeavesThePoFileAsItWas) {
    // A folder apart from the fixture's, so that the list of names at the end holds these three
    // and nothing else.
    TempDir here;
    std::string en = "<?php\n$lang_a = array(\n";
    std::string fr = en;
    // With 40,000 entries, 13 bytes for each would already exceed the limit of 500,000, and an
    // entry of a PO file needs more than that for its context line alone.
    for (int i = 0; i < 40000; ++i) {
        const std::string n = std::to_string(i);
        en += "'k" + n + "' => 'English text " + n + "',\n";
        fr += "'k" + n + "' => 'Texte " + n + "',\n";
    }
    here.MakeDir("en");
    here.MakeDir("fr");
    here.Write("en/a.php", en + ");\n");
    here.Write("fr/a.php", fr + ");\n");
    const std::string po = here.Write("out.po", "old");
    // The two packs were written before, without a limit; it holds for the files of the export
    // alone.
    EXPECT_EQ(RunCliWithFileLimit({"export-po", here / "en", here / "fr", po}, 500000), 2);
    EXPECT_EQ(ReadBytes(po), "old");
    EXPECT_EQ(NamesIn(here.Path()), (std::vector<std::string>{"en", "fr", "out.po"}));
}
#endif

// A listing of several of the output's blocks, long values and short ones, tabs among
// them, comes out whole and in order.
TEST_F(CliTest, AListingOfManyBlocksIsWrittenWhole) {
    std::string file = "<?php\n$lang_big = array(\n";
    std::string listing;
    // Every seventh value is 3,000 to 3,499 bytes long, so a value can begin in one block and end
    // in another. Of the rest, those divisible by three mix TABs with other control bytes: n = 3
    // gives aaa, TAB, 01, 0B, bbb, TAB. The changing lengths move the TABs from row to row.
    for (int n = 0; n < 20000; ++n) {
        // Tabs at every place of eight bytes, beside other bytes below 14 that stay as
        // they are.
        const std::string value =
            n % 7 == 0   ? std::string(3000 + n % 500, 'v')
            : n % 3 == 0 ? std::string(n % 19, 'a') + "\t\x01\x0B" + std::string(n % 5, 'b') + "\t"
                         : "value " + std::to_string(n);
        file += "'k" + std::to_string(n) + "' => '" + value + "',\n";
        std::string shown;
        // The expectation is built one character at a time: a TAB turns into two characters, and
        // the other control bytes stay as they are.
        for (const char c : value) {
            shown += c == '\t' ? std::string("\\t") : std::string(1, c);
        }
        // Two lines stand before the first entry, so entry n is on line n + 3.
        listing += "big.php\t" + std::to_string(n + 3) + "\tlang_big\tk" + std::to_string(n) +
                   "\t" + shown + "\n";
    }
    file += ");\n";
    const std::string big = dir.MakeDir("big");
    dir.Write("big/big.php", file);
    // Guards the test itself: smaller values could make the listing fit into few blocks, and the
    // test would pass without checking what it is for. The long values alone give more than 8
    // million bytes here.
    ASSERT_GT(listing.size(), 3u << 20);
    const Result r = RunCli({"words", big});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == listing) << r.out.size() << " bytes of " << listing.size();
}

// Results of tens of thousands of lines and megabytes leave in parts: every line comes
// whole and in order, its tabs as marks, across the files and words that make them.
TEST_F(CliTest, FindWritesManyResultsWholeAndInOrder) {
    std::string expected;
    for (const std::string file : {"a.php", "b.php"}) {
        std::string php = "<?php\n$lang_" + file.substr(0, 1) + " = array(\n";
        for (int i = 0; i < 20000; ++i) {
            const std::string key = "k" + std::to_string(i);
            // Every 500th value has 30,000 characters, the others 20 to 79, all of one letter, so
            // the filler cannot contain the word that is searched for. The shortest has 20, so the
            // place of the TAB at index 7 exists in each.
            std::string value(i % 500 == 0 ? 30000 : 20 + i % 60, 'a' + static_cast<char>(i % 26));
            value[7] = '\t';
            // One entry in eight ends in hay and must be left out, so the results are not simply
            // the whole file.
            value += i % 8 == 3 ? " hay" : " needle";
            php += "'" + key + "' => '" + value + "',\n";
            if (i % 8 != 3) {
                expected += file + "\t" + std::to_string(i + 3) + "\tlang_" + file.substr(0, 1) +
                            "\t" + key + "\t" + value.substr(0, 7) + "\\t" + value.substr(8) +
                            "\n";
            }
        }
        dir.Write("big/" + file, php + ");\n");
    }
    // The long values ensure this: 40 in each file, of 30,000 characters, make 2.4 million bytes,
    // and 2 << 20 is 2,097,152. None of them falls on a hay entry, as multiples of 500 leave 0 or
    // 4 when divided by 8.
    ASSERT_GT(expected.size(), std::size_t(2) << 20);
    // In capitals, while the files have it in small letters, so the search without regard to case
    // is tested on this amount too.
    const Result r = RunCli({"find", dir / "big", "NEEDLE"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == expected) << r.out.size() << " bytes, not " << expected.size();
    EXPECT_EQ(r.err, "");
}

#ifndef _WIN32 // /dev/full
// Results that cannot be written are an error that says so, not a silent success.
TEST_F(CliTest, ResultsThatCannotBeWrittenExitWith2SayingSo) {
    for (const Args& args : {Args{"find", english, "e"}, Args{"words", english}}) {
        SCOPED_TRACE(args[0]);
        TempDir capture;
        // The device can be opened but refuses each write as a full disk does. Spawn is called
        // directly because there is no output file to read back. Results as short as these may
        // wait in a buffer, so the error can come as late as the last flush.
        EXPECT_EQ(Spawn(args, "/dev/full", capture / "err"), 2);
        EXPECT_EQ(ReadBytes(capture / "err"),
                  "verbilo-cli: cannot write the results to standard output\n");
    }
}
#endif

TEST_F(CliTest, HelpPrintsTheUsage) {
    // Help asked for is a result and not an error: it goes to the standard output with status 0,
    // also behind a command whose folder is missing.
    for (const Args& args : {Args{"--help"}, Args{"words", "--help"}, Args{"-h"}}) {
        const Result r = RunCli(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.starts_with("Usage: verbilo-cli")) << r.out;
        for (const char* command :
             {"words FOLDER", "report ENGLISH LOCAL", "upgrade ENGLISH OLD_LOCAL OUTPUT [--all]",
              "find FOLDER TEXT [--encoding NAME]", "find --key FOLDER KEY",
              "convert FOLDER OUTPUT --to NAME [--from NAME]"}) {
            EXPECT_NE(r.out.find(command), std::string::npos) << command;
        }
        EXPECT_EQ(r.err, "");
    }
}

// PO exchange: an English set in UTF-8 and a translation in windows-1251 with CR LF line
// ends, so that a save changes nothing but the values it sets.
constexpr char PoEnglish[] = "<?php\n"
                             "$lang_common = array(\n"
                             "'lang_identifier' => 'en',\n"
                             "'lang_encoding' => 'UTF-8',\n"
                             "'yes' => 'Yes',\n"
                             "'quote' => 'Don\\'t',\n"
                             "'path' => 'C:\\\\',\n"
                             "'html' => '<b>%s</b> posts',\n"
                             "'new' => 'New',\n"
                             ");\n";
constexpr char PoLocal[] = "<?php\r\n"
                           "$lang_common = array(\r\n"
                           "'lang_identifier' => 'ru',\r\n"
                           "'lang_encoding' => 'windows-1251',\r\n"
                           "'yes' => '\xC4\xE0', // comment\r\n"
                           "'quote' => '\xCD\xE5 \xED\xE0\xE4\xEE',\r\n"
                           "'path' => 'a\\\\b',\r\n"
                           "'html' => '<b>%s</b> posts',\r\n"
                           ");\r\n";

// A PO header as editors write it.
constexpr char PoHeader[] = "# Russian translation.\n"
                            "msgid \"\"\n"
                            "msgstr \"\"\n"
                            "\"Project-Id-Version: forum\\n\"\n"
                            "\"Language: ru\\n\"\n"
                            "\"MIME-Version: 1.0\\n\"\n"
                            "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                            "\"Content-Transfer-Encoding: 8bit\\n\"\n\n";

class PoCliTest : public CliTest {
protected:
    std::string local = dir.MakeDir("local");
    // A path only; nothing is there until a test exports to it, and two tests below depend on
    // that.
    std::string po = dir / "local.po";

    void SetUp() override {
        // Does not go through CliTest::SetUp. English has to consist of common.php alone, or the
        // counts of entries in the tests would be different.
        dir.Write("english/common.php", PoEnglish);
        std::filesystem::remove(english + "/other.php");
        dir.Write("local/common.php", PoLocal);
    }
};

#ifndef _WIN32
// gettext's own validator.
int Msgfmt(const std::string& po) {
    // The compiled catalogue is thrown away, as only the verdict counts. A result other than 0
    // also stands for a shell that could not find msgfmt, so its absence fails the test.
    return std::system(("msgfmt --check-format -o /dev/null '" + po + "'").c_str());
}
#endif

// One word on each side, to see "1 entry" where the other tests have "6 entries".
TEST_F(PoCliTest, ExportCountsASingleEntryInTheSingular) {
    const std::string oneEnglish =
        dir.WriteFolder("one-en", {{"common.php", Php("lang_common", {"'yes' => 'Yes',"})}});
    const std::string oneLocal =
        dir.WriteFolder("one-fr", {{"common.php", Php("lang_common", {"'yes' => 'Oui',"})}});
    const Result r = RunCli({"export-po", oneEnglish, oneLocal, po});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1 entry, 1 translated\n");
}

TEST_F(PoCliTest, ExportedPoIsValidAndImportsBackWithoutWritingAnything) {
    Result r = RunCli({"export-po", english, local, po});
    EXPECT_EQ(r.status, 0) << r.err;
    // English has seven words: lang_encoding is left out, and of the six others html equals the
    // English text and new is missing from the local file, which leaves four translated.
    EXPECT_EQ(r.out, "6 entries, 4 translated\n"); // no lang_encoding
    const std::string bytes = ReadBytes(po);
    // The PHP escapes are resolved before those of PO are put on. Don\'t goes out as Don't, as PO
    // needs nothing before an apostrophe, while the path keeps two backslashes because PO doubles
    // its single one again.
    for (const char* part :
         {"\"Language: ru\\n\"", "\"Content-Type: text/plain; charset=UTF-8\\n\"",
          "\"X-Generator: Verbilo ",
          "#: common.php:5\nmsgctxt \"common.php:lang_common=>yes\"\n"
          "msgid \"Yes\"\nmsgstr \"Да\"\n",
          "msgid \"Don't\"\nmsgstr \"Не надо\"\n", "msgid \"C:\\\\\"\nmsgstr \"a\\\\b\"\n",
          "msgid \"<b>%s</b> posts\"\nmsgstr \"\"\n",
          "msgctxt \"common.php:lang_common=>new\"\nmsgid \"New\"\nmsgstr \"\"\n"}) {
        EXPECT_NE(bytes.find(part), std::string::npos) << part << "\n" << bytes;
    }
#ifndef _WIN32
    EXPECT_EQ(Msgfmt(po), 0) << bytes;
#endif

    r = RunCli({"import-po", english, local, po, output});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0 taken, 4 unchanged, 0 skipped, 2 untranslated\n");
    // No value changed, so no file is written, although the command succeeded.
    EXPECT_EQ(NamesIn(output), std::vector<std::string>{});
}

#ifndef _WIN32
// The output of command, its error output with it, and its exit status.
std::pair<std::string, int> Output(const std::string& command) {
    // Runs command through the shell with both outputs in one text, because the warnings of msgfmt
    // go to the error output and come with a status of 0.
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char buffer[4096];
    // Reads until the pipe ends before pclose waits for the command; a command with more output
    // than the pipe holds could not finish otherwise.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    const int status = pclose(pipe);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST_F(PoCliTest, TheExportedHeaderIsWhatGettextAndTranslateToolkitAskFor) {
    ASSERT_EQ(RunCli({"export-po", english, local, po}).status, 0);
    // msgfmt warns of each header field a translation should have and lacks.
    const auto [warnings, status] = Output("msgfmt --check -o /dev/null '" + po + "'");
    EXPECT_EQ(status, 0) << warnings;
    // The quote behind Language belongs to the message of msgfmt and keeps a warning about
    // Language-Team from matching, as that field is not asked for here.
    for (const char* field : {"Project-Id-Version", "PO-Revision-Date", "Language'",
                              "Plural-Forms", "Content-Type", "MIME-Version"}) {
        EXPECT_EQ(warnings.find(field), std::string::npos) << field << "\n" << warnings;
    }
    // Debian's package is for Debian's Python, whichever python3 comes first in PATH.
    if (Output("/usr/bin/python3 -c 'import translate.storage.po'").second != 0) {
        GTEST_SKIP() << "translate-toolkit is not installed (scripts/bootstrap.sh installs it)";
    }
    // The PO file's path goes in as an argument, so it need not be quoted for Python as well as
    // for the shell.
    const auto [fields, read] = Output(
        "/usr/bin/python3 -c 'import sys; from translate.storage import factory; "
        "h = factory.getobject(sys.argv[1]).parseheader(); "
        "print(h[\"Project-Id-Version\"], h[\"Language\"], h[\"Plural-Forms\"], sep=\"|\")' '" +
        po + "'");
    EXPECT_EQ(read, 0) << fields;
    // The project is the name of the local folder and the language its lang_identifier. The plural
    // rule has three forms: 1 and 21 take form 0, 2 to 4 and 22 form 1, and 5, 11 and 12 form 2.
    EXPECT_EQ(fields, "local|ru|nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && "
                      "n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n");
}
#endif

TEST_F(PoCliTest, SettingsAndStaleEntriesAreSkippedUnlessTheyMayBeTaken) {
    // A PO made for another release, from a tool that lists lang_encoding as a text.
    dir.Write("other.po", std::string(PoHeader) +
                              "msgctxt \"common.php:lang_common=>lang_encoding\"\n"
                              "msgid \"UTF-8\"\n"
                              "msgstr \"UTF-8\"\n\n"
                              "msgctxt \"common.php:lang_common=>yes\"\n"
                              "msgid \"Yes!\"\n"
                              "msgstr \"Ага\"\n");
    const std::string encoding = "Skipped: common.php:lang_common=>lang_encoding: lang_encoding "
                                 "is not taken from a PO file: File > Convert moves a set into "
                                 "another code page\n";
    const std::string plain = dir.MakeDir("plain");
    const std::string fuzzy = dir.MakeDir("fuzzy");
    // The entry for yes has the English text "Yes!" where the pack has "Yes", so it counts as
    // stale and is taken only with --fuzzy. That option does not open the way for lang_encoding.
    // One entry is skipped in both runs, so both give 1. Words that the PO file does not mention
    // are not counted.
    ExpectOutputs({
        {"stale left out",
         {"import-po", english, local, dir / "other.po", plain},
         1,
         encoding + "Skipped: common.php:lang_common=>yes: English changed since the export\n"
                    "0 taken, 0 unchanged, 2 skipped, 0 untranslated\n"},
        {"stale taken",
         {"import-po", "--fuzzy", english, local, dir / "other.po", fuzzy},
         1,
         encoding + "Taken: common.php Line:5 : lang_common=>yes (English changed since the "
                    "export)\n"
                    "1 taken, 0 unchanged, 1 skipped, 0 untranslated\n"},
    });
    EXPECT_EQ(NamesIn(plain), std::vector<std::string>{});
    // The word is written in windows-1251, although the PO file is in UTF-8, and lang_encoding
    // still says so.
    const std::string written = ReadBytes(fuzzy + "/common.php");
    EXPECT_NE(written.find("'lang_encoding' => 'windows-1251',"), std::string::npos) << written;
    EXPECT_NE(written.find("'yes' => '\xC0\xE3\xE0', // comment"), std::string::npos) << written;
}

TEST_F(PoCliTest, ImportOfAnEditedPoChangesOnlyTheTranslatedValues) {
    // Entries reordered, lines wrapped, comments added, as PO editors write them.
    dir.Write("edited.po", std::string(PoHeader) + "#. Generated comment.\n"
                                                   "#: common.php:7\n"
                                                   "msgctxt \"common.php:lang_common=>path\"\n"
                                                   "msgid \"C:\\\\\"\n"
                                                   "msgstr \"a\\\\b\"\n\n"
                                                   "# Checked by the reviewer.\n"
                                                   "msgctxt \"common.php:lang_common=>yes\"\n"
                                                   "msgid \"Yes\"\n"
                                                   "msgstr \"\"\n"
                                                   "\"Да, \"\n"
                                                   "\"конечно\"\n\n"
                                                   "msgctxt \"\"\n"
                                                   "\"common.php:lang_common=>html\"\n"
                                                   "msgid \"<b>%s</b> posts\"\n"
                                                   "msgstr \"<b>%s</b> сообщений\"\n\n"
                                                   "msgctxt \"common.php:lang_common=>quote\"\n"
                                                   "msgid \"Don't\"\n"
                                                   "msgstr \"Не 'надо' \\\\\"\n");
    const Result r = RunCli({"import-po", english, local, dir / "edited.po", output});
    EXPECT_EQ(r.status, 0) << r.err;
    // The words are listed in the order of the PO file, with their lines in the local file: 5, 8,
    // 6. The entry for path has the text that is there already and counts as unchanged.
    EXPECT_EQ(r.out, "Taken: common.php Line:5 : lang_common=>yes\n"
                     "Taken: common.php Line:8 : lang_common=>html\n"
                     "Taken: common.php Line:6 : lang_common=>quote\n"
                     "3 taken, 1 unchanged, 0 skipped, 0 untranslated\n");
    // Built from the original by exchanging the three values, so the comparison at the end also
    // covers the comment, the CR LF line ends and the words that were not taken.
    std::string expected = PoLocal;
    // Should a text to replace not be in expected, find answers npos and replace throws, so a
    // fixture that has changed is noticed here.
    auto replace = [&expected](const std::string& from, const std::string& to) {
        expected.replace(expected.find(from), from.size(), to);
    };
    replace("'\xC4\xE0'", "'\xC4\xE0, \xEA\xEE\xED\xE5\xF7\xED\xEE'");
    // The text in the PO file has bare apostrophes and one backslash; in the PHP string each must
    // have a backslash in front.
    replace("'\xCD\xE5 \xED\xE0\xE4\xEE'", "'\xCD\xE5 \\'\xED\xE0\xE4\xEE\\' \\\\'");
    replace("posts',", "\xF1\xEE\xEE\xE1\xF9\xE5\xED\xE8\xE9',");
    EXPECT_EQ(ReadBytes(output + "/common.php"), expected);
    EXPECT_EQ(ReadBytes(local + "/common.php"), PoLocal);
}

TEST_F(PoCliTest, ImportReportsEverySkippedEntryAndTakesFuzzyOnesOnlyWhenAsked) {
    dir.Write("skips.po", std::string(PoHeader) + "#, fuzzy\n"
                                                  "msgctxt \"common.php:lang_common=>yes\"\n"
                                                  "msgid \"Yes\"\n"
                                                  "msgstr \"Ага\"\n\n"
                                                  "msgctxt \"common.php:lang_common=>new\"\n"
                                                  "msgid \"New\"\n"
                                                  "msgstr \"Новый\"\n\n"
                                                  "msgctxt \"common.php:lang_common=>gone\"\n"
                                                  "msgid \"Gone\"\n"
                                                  "msgstr \"Нет\"\n\n"
                                                  "msgctxt \"common.php:lang_common=>quote\"\n"
                                                  "msgid \"Don't\"\n"
                                                  "msgstr \"日本\"\n");
    // The three that no option lets in: a word the local file lacks, a key that neither side has,
    // and a text with a letter outside windows-1251, which is named. They follow the order of the
    // PO file, so the fuzzy yes comes before them in both logs.
    const std::string skipped =
        "Skipped: common.php:lang_common=>new: not in the local files (an upgrade adds it)\n"
        "Skipped: common.php:lang_common=>gone: unknown context\n"
        "Skipped: common.php:lang_common=>quote: The character \"日\" cannot be written in the "
        "code page windows-1251\n";
    const std::string plain = dir.MakeDir("plain");
    const std::string fuzzy = dir.MakeDir("fuzzy");
    ExpectOutputs({
        {"fuzzy left out",
         {"import-po", english, local, dir / "skips.po", plain},
         1,
         "Skipped: common.php:lang_common=>yes: fuzzy\n" + skipped +
             "0 taken, 0 unchanged, 4 skipped, 0 untranslated\n"},
        {"fuzzy taken",
         {"import-po", "--fuzzy", english, local, dir / "skips.po", fuzzy},
         1,
         "Taken: common.php Line:5 : lang_common=>yes\n" + skipped +
             "1 taken, 0 unchanged, 3 skipped, 0 untranslated\n"},
    });
    EXPECT_EQ(NamesIn(plain), std::vector<std::string>{});
    EXPECT_NE(ReadBytes(fuzzy + "/common.php").find("'yes' => '\xC0\xE3\xE0', // comment\r\n"),
              std::string::npos);

    const std::string all = dir.MakeDir("all");
    // Nothing has been exported yet, so the missing PO file is an error, and the same command
    // succeeds once it is there.
    EXPECT_EQ(RunCli({"import-po", "--all", english, local, po, all}).status, 2); // no PO yet
    ASSERT_EQ(RunCli({"export-po", english, local, po}).status, 0);
    EXPECT_EQ(RunCli({"import-po", "--all", english, local, po, all}).status, 0);
    // With --all a file is written even though no value changed, and it must then be the same
    // bytes as the original.
    EXPECT_EQ(ReadBytes(all + "/common.php"), PoLocal);
}

// The reason a file that does not exist cannot be opened, as the system words it; on
// Windows the wording varies, and only the path is looked for.
#ifdef _WIN32
constexpr const char* NoSuchFileReason = "";
#else
constexpr const char* NoSuchFileReason = "No such file";
#endif

TEST_F(PoCliTest, ATemplateGoesOutAndComesBackWithoutPhpEscapes) {
    // The templates have CR LF line breaks, while gettext expects \n alone in its texts. The
    // breaks must leave as \n and come back as CR LF.
    dir.Write("english/mail_templates/hi.tpl", "Subject: It's <username>\r\n\r\nHi.\r\n");
    dir.Write("local/mail_templates/hi.tpl", "Subject: C'est <username>\r\n\r\nSalut.\r\n");
    Result r = RunCli({"export-po", english, local, po});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string bytes = ReadBytes(po);
    // A text of several lines starts with an empty string and goes on with one string per line.
    // The apostrophes are plain, since a template is no PHP string and has no escapes to resolve.
    const std::string entry = "#: mail_templates/hi.tpl:1\n"
                              "msgctxt \"mail_templates/hi.tpl:mail_templates=>hi.tpl\"\n"
                              "msgid \"\"\n"
                              "\"Subject: It's <username>\\n\"\n"
                              "\"\\n\"\n"
                              "\"Hi.\\n\"\n"
                              "msgstr \"\"\n"
                              "\"Subject: C'est <username>\\n\"\n"
                              "\"\\n\"\n"
                              "\"Salut.\\n\"\n";
    // An ASSERT, because the replacement below needs the text to be there.
    ASSERT_NE(bytes.find(entry), std::string::npos) << bytes;
#ifndef _WIN32
    EXPECT_EQ(Msgfmt(po), 0) << bytes;
#endif
    bytes.replace(bytes.find("Salut."), 6, "Bonjour, l'ami.");
    dir.Write("edited.po", bytes);
    r = RunCli({"import-po", english, local, dir / "edited.po", output});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Taken: mail_templates/hi.tpl Line:1 : mail_templates=>hi.tpl\n"),
              std::string::npos)
        << r.out;
    // The apostrophe that was put in must come back without a backslash, which a PHP value would
    // have needed.
    EXPECT_EQ(ReadBytes(output + "/mail_templates/hi.tpl"),
              "Subject: C'est <username>\r\n\r\nBonjour, l'ami.\r\n");
}

#ifndef _WIN32 // a link to nothing
// The two folders load at once, and the PO file is read beside them: of several faults,
// the one that reading them one after the other meets first is told.
TEST_F(PoCliTest, OfSeveralFaultsTheFirstInTheOrderOfReadingIsTold) {
    ASSERT_EQ(RunCli({"export-po", english, local, po}).status, 0);
    const std::string badEnglish = dir.MakeDir("bad-english");
    const std::string badLocal = dir.MakeDir("bad-local");
    std::filesystem::create_symlink(dir / "nowhere", badEnglish + "/a.php");
    std::filesystem::create_symlink(dir / "nowhere", badLocal + "/a.php");
    const std::string broken = dir.Write("broken.po", "msgid \"a\"\nxyz\n");
    // Each row has more than one fault, or the one that remains when English is good. The folders
    // load side by side, so without a rule the message could change from run to run with the
    // thread that finishes first.
    const struct {
        const char* name;
        Args args;
        std::string told;
    } cases[] = {
        {"export, English before local", {"export-po", badEnglish, badLocal, po}, badEnglish},
        {"export, local", {"export-po", english, badLocal, po}, badLocal},
        {"import, the PO file before the folders",
         {"import-po", badEnglish, badLocal, broken, output},
         broken},
        {"import, English before local",
         {"import-po", badEnglish, badLocal, po, output},
         badEnglish},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
    }
}
#endif

TEST_F(PoCliTest, ErrorsExitWith2AndWriteNothing) {
    const std::string broken =
        dir.Write("broken.po", "msgctxt \"a\"\nmsgid \"b\"\nmsgstr \"c\"\nmsgstr \"d\"\n");
    const std::string missing = dir / "missing";
    // The row with the missing OUTPUT names a PO file that does not exist either, and still the
    // message must be about OUTPUT.
    ExpectErrors({
        {"PO file that does not parse",
         {"import-po", english, local, broken, output},
         {broken, "line 4"}},
        {"PO file that does not exist",
         {"import-po", english, local, dir / "none.po", output},
         {dir / "none.po", NoSuchFileReason}},
        {"OUTPUT that does not exist",
         {"import-po", english, local, po, missing},
         {"OUTPUT \"" + missing}},
        {"LOCAL that does not exist", {"export-po", english, missing, po}, {"LOCAL \"" + missing}},
        {"PO file that cannot be written",
         {"export-po", english, local, missing + "/out.po"},
         {missing + "/out.po"}},
        {"unknown option", {"export-po", "--fuzzy", english, local, po}, {"--fuzzy"}},
        {"missing OUTPUT", {"import-po", english, local, po}, {"missing argument OUTPUT"}},
    });
    EXPECT_EQ(NamesIn(output), std::vector<std::string>{});
    // Two of the cases named this path as the file to export to and failed on other grounds, so it
    // must not have been created on the way.
    EXPECT_FALSE(std::filesystem::exists(po));
}

} // namespace

TEST_F(CliTest, CheckSpellAddsSpellingFindingsInTheLanguageOfTheTranslation) {
    // No lang_identifier: the folder's name tells the language.
    const std::string french = dir.MakeDir("French");
    // The misspelt word stands behind a TAB and after words with accents, so the text must be
    // decoded and cut at the TAB before the word can be found.
    dir.Write("French/common.php", "<?php\n$lang_common = array(\n"
                                   "'lang_direction' => 'ltr',\n"
                                   "'yes' => 'Oui',\n"
                                   "'tab' => 'R\xC3\xA9pondre \xC3\xA0 la\tdicussion',\n"
                                   ");\n");
    // The same file in a folder whose name tells no language, for the cases that must name one.
    const std::string unnamed = dir.MakeDir("x");
    dir.Write("x/common.php", ReadBytes(french + "/common.php"));
#ifndef _WIN32
    // The user's personal words, of this test alone.
    const std::string config = dir.MakeDir("config");
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
#endif
    Result r = RunCli({"check", english, french, "--spell"});
#ifdef _WIN32
    // This platform's build has no spell checker, and asking for one must fail instead of
    // reporting a pack without mistakes. The rest of the test needs a dictionary, hence the
    // return.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("without Hunspell"), std::string::npos) << r.err;
    return;
#endif
    // No suggestions: they cost a dictionary that does not fit the text seconds a word.
    const std::string spelling = "common.php\t5\tlang_common=>tab\tspelling\t\"dicussion\"\n";
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    // Found at position 0: the spelling finding is the first line of the output.
    EXPECT_EQ(r.out.find(spelling), 0u) << r.out;
    EXPECT_NE(r.out.find("\nother.php\t0\t\tfile-not-in-local\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n2 findings in 2 files\n"), std::string::npos) << r.out;

    // The language named, before or after the folders; without --spell, no spelling.
    for (const Args& args : {Args{"check", "--spell", "fr", english, unnamed},
                             Args{"check", english, unnamed, "--spell", "fr_FR"},
                             Args{"check", english, unnamed, "--spell=fr_FR"}}) {
        // The language is optional, so --spell has to tell it from a folder: in the first form two
        // folders follow it, in the second nothing does. Both fr and fr_FR must lead to the same
        // dictionary.
        r = RunCli(args);
        EXPECT_EQ(r.out.find(spelling), 0u) << args[1] << args.back() << r.out << r.err;
    }
    EXPECT_EQ(RunCli({"check", english, french}).out.find("spelling"), std::string::npos);

    // What cannot be checked is an error, not a clean report.
    r = RunCli({"check", english, unnamed, "--spell"});
    EXPECT_EQ(r.status, 2);
    // The message has to show how to name a language, by example.
    EXPECT_NE(r.err.find("--spell fr_FR"), std::string::npos) << r.err;
    r = RunCli({"check", english, french, "--spell", "xx_YY"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no Hunspell dictionary for \"xx_YY\""), std::string::npos) << r.err;

#ifndef _WIN32
    // A word of the personal list is right.
    dir.Write("config/Verbilo/personal-words.txt", "dicussion\n");
    // The word now counts as right without a change to the pack.
    r = RunCli({"check", english, french, "--spell"});
    EXPECT_EQ(r.out.find("spelling"), std::string::npos) << r.out;
    ::unsetenv("XDG_CONFIG_HOME");
#endif
}

namespace {

class MemoryCliTest : public CliTest {
protected:
    // Only a path: the first import makes the database, and a test that skips the import has none.
    std::string db = dir / "memory.sqlite";
    std::string french = dir.MakeDir("French");
    std::string other = dir.MakeDir("other-pack");

    void SetUp() override {
        // Must come first. A skip in SetUp returns from it and keeps the test's body from running,
        // so nothing tries to open a memory that this build does not have.
        if (!Memory::MemoryAvailable()) {
            GTEST_SKIP() << "built without SQLite";
        }
        CliTest::SetUp();
        dir.Write("French/common.php", OldCommon);
        // A single word that English also has, so an import gives exactly one pair. Its
        // apostrophes are escaped as PHP wants it, and the memory has to give them back plain.
        dir.Write("other-pack/other.php",
                  "<?php\n$lang_other = array(\n'Hello' => 'Bonjour \\'le\\' monde',\n);\n");
    }
};

TEST_F(MemoryCliTest, ImportThenSuggestPrintsScoreEnglishTranslationAndOrigin) {
    Result r = RunCli({"memory", "import", english, other, "--lang", "fr", "--db", db});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1 pair of fr, 1 new or changed, in \"" + db + "\"\n");
    // The pairs were stored for fr and are asked for as fr_FR, so the region must not keep them
    // apart. The line ends in a TAB because its last column is empty.
    r = RunCli({"memory", "suggest", "Hello world", "--lang", "fr_FR", "--db", db});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "100%\tHello world\tBonjour 'le' monde\t" + other +
                         "/other.php:lang_other=>Hello\t\n");
    // The text is not in the memory as such; the near match is offered with a lower score and with
    // the English it was stored for, so that the user can see the difference.
    r = RunCli(
        {"memory", "suggest", "Hello there world", "--lang", "fr", "--limit", "1", "--db", db});
    EXPECT_EQ(r.out, "66%\tHello world\tBonjour 'le' monde\t" + other +
                         "/other.php:lang_other=>Hello\t\n");
    r = RunCli({"memory", "suggest", "Hello world", "--lang", "de", "--db", db});
    // As with find, no result is status 1 with no output, not an error.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
}

TEST_F(MemoryCliTest, UpgradeFillsNewWordsFromTheMemoryListsThemAndCountsThemAsNew) {
    ASSERT_EQ(RunCli({"memory", "import", english, other, "--lang", "fr", "--db", db}).status, 0);
    // The language is not given, so it has to come from the pack, which has no lang_identifier but
    // a folder named French.
    Result r = RunCli({"upgrade", english, french, output, "--fill-from-memory", "--db", db});
    // A filled word still counts as new, since nobody has looked at the translation in this place,
    // so the status stays 1.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("\n--------- Filled from memory ---------\n\n"
                         "other.php Line:4 : lang_other=>Hello\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(ReadBytes(output + "/other.php").find("'Hello' => 'Bonjour \\'le\\' monde',"),
              std::string::npos);
    // Given just the two folders, check still knows which word came from the memory, so the
    // upgrade must have recorded it.
    r = RunCli({"check", english, output});
    EXPECT_NE(r.out.find("other.php\t4\tlang_other=>Hello\tfrom-memory\t"), std::string::npos)
        << r.out;

    // Without the flag the memory is not asked, and --db alone is a mistake.
    const std::string plain = dir.MakeDir("plain");
    r = RunCli({"upgrade", "--all", english, french, plain});
    EXPECT_EQ(r.out.find("Filled from memory"), std::string::npos);
    EXPECT_EQ(ReadBytes(plain + "/other.php").find("Bonjour"), std::string::npos);
    // Without --fill-from-memory there is nothing to use the database for, and the command line is
    // refused instead of leaving the option without effect.
    EXPECT_EQ(RunCli({"upgrade", english, french, plain, "--db", db}).status, 2);
}

TEST_F(MemoryCliTest, ExportAndImportTmxCarryThePairsOver) {
    ASSERT_EQ(RunCli({"memory", "import", english, other, "--lang", "fr", "--db", db}).status, 0);
    const std::string tmx = dir / "out.tmx";
    Result r = RunCli({"memory", "export", tmx, "--db", db});
    EXPECT_EQ(r.out, "1 pair written to \"" + tmx + "\"\n");
    const std::string second = dir / "second.sqlite";
    // No --lang here: a TMX file tells the languages of its texts itself.
    r = RunCli({"memory", "import-tmx", tmx, "--db", second});
    EXPECT_EQ(r.out, "1 pair, 1 new or changed, in \"" + second + "\"\n");
    // Compares the whole answers, so the score, the translation and the place it came from must
    // all have survived the way through the file.
    EXPECT_EQ(RunCli({"memory", "suggest", "Hello world", "--lang", "fr", "--db", second}).out,
              RunCli({"memory", "suggest", "Hello world", "--lang", "fr", "--db", db}).out);
}

TEST_F(MemoryCliTest, ADamagedMemoryOrABadTmxExitsWith2NamingTheFile) {
    // As long as a small database but without the header that SQLite looks for, so it is refused
    // when it is first read.
    const std::string damaged = dir.Write("damaged.sqlite", std::string(4096, '\x01'));
    // The body is never closed, which shows only at the end tag on the third line; the message
    // must give that line.
    const std::string bad = dir.Write("bad.tmx", "<tmx>\n<body>\n</tmx>\n");
    // The first two cases reach the same damaged file by different commands, as an upgrade opens
    // the memory too. The others are faults of the TMX file or of the command line itself.
    const struct {
        Args args;
        std::string says;
    } cases[] = {
        {{"memory", "suggest", "Yes", "--lang", "fr", "--db", damaged}, damaged},
        {{"upgrade", english, french, output, "--fill-from-memory", "--db", damaged}, damaged},
        {{"memory", "import-tmx", bad, "--db", db}, "line 3"},
        {{"memory", "suggest", "Yes", "--db", db}, "missing option --lang LANG"},
        {{"memory", "suggest", "Yes", "--lang", "fr", "--limit", "0", "--db", db}, "--limit"},
        {{"memory", "frobnicate"}, "memory: unknown command \"frobnicate\""},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // The upgrade stopped before it wrote anything.
    EXPECT_TRUE(NamesIn(output).empty());
}

} // namespace
