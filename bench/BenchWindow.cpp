// verbilo-bench-window: figure (5), the time from the open wizard's Finish to the first
// word shown in the main window, and on to the load's end (its findings in), and the
// longest gap between turns of the event loop over the whole load, for a pack of a real
// pack's shape; and the window's save of one edited word in that pack against the plain
// replacement of its one file. On any Qt platform (offscreen included). Takes the options
// of verbilo-bench; those of other figures are ignored.

#include "Dialogs.h"
#include "Dictionaries.h"
#include "ErrorHandler.h"
#include "Generator.h"
#include "Measure.h"
#include "Options.h"
#include "Settings.h"
#include "SpellChecks.h"
#include "WindowDriver.h"
#include "WizardForms.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace verbilo::bench;

namespace {

// No dialog may wait for an answer in a measurement: any question or error ends the run.
class TNoDialogs : public TDialogs {
public:
    TAnswer Ask(QWidget*, const QString& text, const QString&) override { Stop("question", text); }
    bool InputQuery(const QString&, const QString& prompt, QString&) override {
        Stop("input", prompt);
    }
    void ShowMessage(const QString& text) override { Stop("message", text); }
    void ShowError(const QString& text) override { Stop("error", text); }
    std::optional<QString> BrowseFolder(QWidget*, const QString& title, const QString&) override {
        Stop("browse", title);
    }
    std::optional<QString> ChooseItem(QWidget*, const QString& caption, const QString&,
                                      const QStringList&, int) override {
        if (!Choice) {
            Stop("choice", caption);
        }
        return std::exchange(Choice, std::nullopt);
    }
    // The answer to the next choice, such as File, Convert's code page.
    std::optional<QString> Choice;
    void Beep() override {}

private:
    [[noreturn]] static void Stop(const char* what, const QString& text) {
        throw std::runtime_error(std::string("unexpected ") + what + ": " + text.toStdString());
    }
};

// A pack of a real pack's shape: files of about 2.7 KB, three arrays of eight entries
// each, English and local of about folderBytes each.
TLanguagePair WritePack(std::size_t folderBytes, const std::string& english,
                        const std::string& local) {
    TGenOptions g;
    g.Seed = 2024;
    g.Entries = EntriesForBytes(folderBytes);
    g.EntriesPerVariable = 8;
    g.VariablesPerFile = 3;
    TLanguagePair pair = GenerateLanguagePair(g);
    fs::remove_all(english);
    fs::remove_all(local);
    WriteFolder(english, pair.English);
    WriteFolder(local, pair.Local);
    // The pages just written reach the disk now, not inside a measured save's flush.
    ::sync();
    return pair;
}

// The event loop's turns while until() is false, as the screen sees them: a timer that
// asks for a turn every 10 ms stands for the frames, and the longest time between two
// turns is the longest the window went without repainting. Throws after limit seconds.
struct TTurns {
    double Seconds = 0;
    double LongestGap = 0;
    int Count = 0;
};
template <class Until> TTurns RunTurns(Until until, double limit) {
    QTimer frames;
    frames.start(10);
    TTurns turns;
    const double start = Now();
    double last = start;
    while (!until()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double now = Now();
        turns.LongestGap = std::max(turns.LongestGap, now - last);
        ++turns.Count;
        last = now;
        if (now - start > limit) {
            throw std::runtime_error("the window did not get there within the limit");
        }
    }
    turns.Seconds = Now() - start;
    return turns;
}

struct TFinishFigure {
    // Until the first word shows, and until the load has ended: the findings in and
    // everything that shows them.
    TTurns FirstWord;
    double Ended = 0;
    // The longest time between two turns over the whole load.
    double LongestGap = 0;
};

// One measurement: a fresh window and wizard, as after start-up; the Finish and the
// event loop's turns after it are timed until the first word shows, and on until the
// load has ended. The Finish itself counts as a turn.
TFinishFigure FinishToFirstWord(const std::string& english, const std::string& local) {
    TWindowDriver mainForm;
    mainForm.SkipStartWizard(); // the wizard is driven here, not opened by activation
    mainForm.Window().show();
    TWizardForm wizard(&mainForm.Window(), mainForm.StartingOpener());
    wizard.loadFilesRadio->setChecked(true);
    wizard.Next();
    wizard.englishFolderEdit->setText(QFile::decodeName(english.c_str()));
    wizard.localFolderEdit->setText(QFile::decodeName(local.c_str()));
    QApplication::processEvents();

    const double t0 = Now();
    wizard.Finish();
    const double finish = Now() - t0;
    TFinishFigure figure;
    figure.FirstWord = RunTurns(
        [&] { return mainForm.CurrentWord() && !mainForm.ValueEdit()->toPlainText().isEmpty(); },
        120);
    figure.FirstWord.Seconds += finish;
    const TTurns rest = RunTurns([&] { return !mainForm.Loading(); }, 120);
    figure.Ended = figure.FirstWord.Seconds + rest.Seconds;
    figure.LongestGap = std::max({finish, figure.FirstWord.LongestGap, rest.LongestGap});
    return figure;
}

// What a save of one file must do at least: write its bytes into a file beside it,
// flush that file, rename it over the file and flush the folder.
double PlainReplace(const std::string& folder, const std::string& name, const std::string& bytes) {
    const double t0 = Now();
    const std::string temp = folder + "/." + name + ".plain";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 ||
        ::rename(temp.c_str(), (folder + "/" + name).c_str()) != 0) {
        throw std::runtime_error("cannot replace " + folder + "/" + name);
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) {
        throw std::runtime_error("cannot flush " + folder);
    }
    ::close(dir);
    return Now() - t0;
}

struct TSaveFigure {
    std::vector<double> Save;
    std::vector<double> Plain;
    // The longest turn of the event loop in the second after each save: the watcher's
    // look at what the save renamed, and whatever else follows a save.
    std::vector<double> After;
};

// One word edited in the open pack and saved with File, Save, runs times, a word of
// another file each time; each against the plain replacement of that one file.
TSaveFigure OneWordSaves(const std::string& english, const std::string& local,
                         const std::string& scratch, int runs) {
    TWindowDriver mainForm;
    mainForm.SkipStartWizard();
    mainForm.Window().show();
    mainForm.Open(
        {TOpenMode::Load, QFile::decodeName(english.c_str()), QFile::decodeName(local.c_str())});
    RunTurns([] { return true; }, 10);
    fs::create_directories(scratch);
    MyParser::TLangFiles& set = *mainForm.LocalSet();
    TSaveFigure figure;
    for (int run = 0; run < runs; ++run) {
        const MyParser::TLangFile* file = set[(run * 7919 + 1) % set.Count()];
        const MyParser::TVariableItem* variable = file->Variables[0];
        mainForm.SelectWord(variable->Name, std::string((*variable)[0]->Key));
        mainForm.TypeValue(QStringLiteral("edited %1").arg(run));
        if (!set.Modified) {
            throw std::runtime_error("the edit did not reach the set");
        }
        figure.Plain.push_back(PlainReplace(scratch, file->FileName, file->SavedBytes()));
        const double t0 = Now();
        mainForm.Trigger(QStringLiteral("saveAction"));
        figure.Save.push_back(Now() - t0);
        if (set.Modified) {
            throw std::runtime_error("the save left the set modified");
        }
        const double start = Now();
        const TTurns after = RunTurns([start] { return Now() - start > 1.0; }, 10);
        figure.After.push_back(after.LongestGap);
    }
    return figure;
}

// File, Convert of the open pack into UTF-8: the event loop's turns from the command
// until the converted set shows its word and the commands are back. The command itself
// counts as a turn.
TTurns ConvertTurns(const std::string& english, const std::string& local, TNoDialogs& dialogs) {
    TWindowDriver mainForm;
    mainForm.SkipStartWizard();
    mainForm.Window().show();
    mainForm.Open(
        {TOpenMode::Load, QFile::decodeName(english.c_str()), QFile::decodeName(local.c_str())});
    RunTurns([] { return true; }, 10);
    if (mainForm.LocalSet()->CodePage().IsUtf8()) {
        throw std::runtime_error("the pack to convert is UTF-8 already");
    }
    dialogs.Choice = QStringLiteral("UTF-8");
    const double t0 = Now();
    mainForm.Trigger(QStringLiteral("convertAction"));
    const double command = Now() - t0;
    TTurns turns = RunTurns(
        [&] {
            return !mainForm.Loading() && mainForm.LocalSet()->CodePage().IsUtf8() &&
                   mainForm.CurrentWord();
        },
        120);
    turns.Seconds += command;
    turns.LongestGap = std::max(turns.LongestGap, command);
    return turns;
}

// The conversion of the pack into UTF-8 and the check of the converted set against
// English, each in one go, as one turn of the event loop held them before.
void PrintConversionShare(const std::string& english, const std::string& local) {
    std::unique_ptr<MyParser::TLangFiles> localFiles;
    std::unique_ptr<MyParser::TLangFiles> orgFiles;
    MyParser::LoadLangFiles(localFiles, local);
    MyParser::LoadLangFiles(orgFiles, english);
    double t0 = Now();
    const std::unique_ptr<MyParser::TLangFiles> converted =
        MyParser::ConvertLangFiles(*localFiles, "UTF-8");
    const double convert = Now() - t0;
    t0 = Now();
    const MyParser::TCheckResult checks = MyParser::CheckLangFiles(*orgFiles, *converted);
    std::printf("  of which the language data alone: conversion %.3f s, checks of the "
                "converted set %.3f s\n",
                convert, Now() - t0);
}

// The Finish of a load of the pack with a dictionary chosen for its folder: the event
// loop's turns until the first word shows and the spelling findings are in.
TTurns SpelledLoadTurns(const std::string& english, const std::string& local,
                        const std::string& dictionary) {
    WriteSpellingLanguage(QFile::decodeName(local.c_str()), dictionary);
    TWindowDriver mainForm;
    mainForm.SkipStartWizard();
    mainForm.Window().show();
    const double t0 = Now();
    mainForm.StartingOpener()(
        {TOpenMode::Load, QFile::decodeName(english.c_str()), QFile::decodeName(local.c_str())});
    const double finish = Now() - t0;
    TTurns turns = RunTurns(
        [&] {
            return !mainForm.Loading() && mainForm.CurrentWord() &&
                   !mainForm.Session().SpellingPending();
        },
        300);
    if (!mainForm.Speller()) {
        throw std::runtime_error("no dictionary " + dictionary + " to spell the pack with");
    }
    turns.Seconds += finish;
    turns.LongestGap = std::max(turns.LongestGap, finish);
    WriteSpellingLanguage(QFile::decodeName(local.c_str()), std::string());
    return turns;
}

// The spelling of the whole pack in one go, as one turn of the event loop held it before
// it was made in slices.
double WholeSpelling(const std::string& english, const std::string& local,
                     const std::string& dictionary, std::size_t& findings) {
    std::unique_ptr<MyParser::TLangFiles> localFiles;
    std::unique_ptr<MyParser::TLangFiles> orgFiles;
    MyParser::LoadLangFiles(localFiles, local);
    MyParser::LoadLangFiles(orgFiles, english);
    const std::vector<Spelling::TDictionary> dictionaries =
        Spelling::FindDictionaries(Spelling::StandardDictionaryFolders());
    const Spelling::TDictionary* found = Spelling::FindDictionary(dictionaries, dictionary);
    if (!found) {
        throw std::runtime_error("no dictionary " + dictionary + " to spell the pack with");
    }
    const Spelling::TSpeller speller(*found);
    const double t0 = Now();
    findings = Spelling::CheckSpelling(*orgFiles, *localFiles, speller, 0).size();
    return Now() - t0;
}

// The language data's share of a Finish, without any widget: both loads, the load's
// report and the check of the local set, each timed alone.
void PrintLangDataShare(const std::string& english, const std::string& local, int runs) {
    std::vector<double> load;
    std::vector<double> report;
    std::vector<double> check;
    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<MyParser::TLangFiles> localFiles;
        std::unique_ptr<MyParser::TLangFiles> orgFiles;
        double t0 = Now();
        MyParser::LoadLangFiles(localFiles, local);
        MyParser::LoadLangFiles(orgFiles, english);
        load.push_back(Now() - t0);
        MyParser::TLog log;
        t0 = Now();
        MyParser::ReportLoad(*localFiles, *orgFiles, log);
        report.push_back(Now() - t0);
        t0 = Now();
        const MyParser::TCheckResult checks = MyParser::CheckLangFiles(*orgFiles, *localFiles);
        check.push_back(Now() - t0);
    }
    std::printf("  of which the language data alone: load both %.3f s, load report %.3f s, "
                "checks %.3f s\n",
                Median(load), Median(report), Median(check));
}

void Usage() {
    std::printf("usage: verbilo-bench-window [--quick] [--mb N] [--runs N] [--dir D] [--keep]\n"
                "  (--max-words N is ignored and --only runs this figure when it lists 5, as\n"
                "  verbilo-bench's options are passed on)\n");
}

} // namespace

int main(int argc, char** argv) {
    TOptions o;
    if (const auto status = ParseOptions(argc, argv, o, Usage)) {
        return *status;
    }
    if (!o.Wants('5')) {
        return 0; // figure (5) is not asked for
    }
    try {
        const bool madeWorkDir = MakeWorkDir(o, "verbilo-bench-window");
        // The user's own settings (last folders, window places) stay untouched.
        const std::string config = o.WorkDir + "/config";
        fs::create_directories(config);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);

        TApplication application(argc, argv);
        TApplication::setApplicationName(QStringLiteral("Verbilo"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QFile::decodeName(config.c_str()));
        auto installed = std::make_unique<TNoDialogs>();
        TNoDialogs* dialogs = installed.get();
        TDialogs::Install(std::move(installed));

        const std::string english = o.WorkDir + "/WindowEnglish";
        const std::string local = o.WorkDir + "/WindowLocal";
        const TLanguagePair pair = WritePack(o.FolderBytes, english, local);

        std::printf("(5) The window: from the wizard's Finish to the first word shown\n");
        std::printf("  platform %s; local %zu files %.1f MB (%zu words, %.1f KB a file), "
                    "English %.1f MB; page cache warm\n",
                    qPrintable(QApplication::platformName()), pair.Local.size(),
                    pair.LocalBytes() / MB, pair.LocalWords,
                    pair.LocalBytes() / 1024.0 / static_cast<double>(pair.Local.size()),
                    pair.EnglishBytes() / MB);
        FinishToFirstWord(english, local); // warms the page cache and the heap
        std::vector<double> samples;
        std::vector<double> ended;
        std::vector<double> gaps;
        for (int run = 0; run < o.Runs; ++run) {
            const TFinishFigure figure = FinishToFirstWord(english, local);
            samples.push_back(figure.FirstWord.Seconds);
            ended.push_back(figure.Ended);
            gaps.push_back(figure.LongestGap);
        }
        const double median = Median(samples);
        const double longestGap = *std::max_element(gaps.begin(), gaps.end());
        std::printf("  Finish -> first word  median %.3f s  (runs:", median);
        for (double s : samples) {
            std::printf(" %.3f", s);
        }
        std::printf(")\n  Finish -> the findings in and the load ended (the editors take edits) "
                    "median %.3f s  (runs:",
                    Median(ended));
        for (double s : ended) {
            std::printf(" %.3f", s);
        }
        std::printf(")\n  longest time between two turns of the event loop over the whole "
                    "load %.0f ms (runs:",
                    longestGap * 1000);
        for (double g : gaps) {
            std::printf(" %.0f", g * 1000);
        }
        std::printf(")\n");
        PrintLangDataShare(english, local, o.Runs);
        TVerdicts verdicts;
        char text[96];
        std::snprintf(text, sizeof text, "first word shown within 1 s of Finish (%.3f s)", median);
        verdicts.Target("(5) window Finish -> first word", text, median < 1.0);
        std::snprintf(text, sizeof text, "every frame of the load <= 100 ms apart (%.0f ms)",
                      longestGap * 1000);
        verdicts.Target("(5) window frames during the load", text, longestGap <= 0.1);

        std::printf("(5) The window: File, Save after one word edited, %zu files\n",
                    pair.Local.size());
        const TSaveFigure save =
            OneWordSaves(english, local, o.WorkDir + "/PlainReplace", std::max(3, o.Runs));
        const double beyond = Median(save.Save) - Median(save.Plain);
        const double after = *std::max_element(save.After.begin(), save.After.end());
        std::printf("  save %.4f s; the one file written, flushed and renamed %.4f s: %.1f ms "
                    "beyond\n  longest turn of the event loop in the second after a save "
                    "%.0f ms\n",
                    Median(save.Save), Median(save.Plain), beyond * 1000, after * 1000);
        std::snprintf(text, sizeof text,
                      "one-word save <= 100 ms beyond writing its file (%.1f ms)", beyond * 1000);
        verdicts.Target("(5) window one-word save", text, beyond <= 0.1);
        std::snprintf(text, sizeof text, "every frame after a save <= 100 ms apart (%.0f ms)",
                      after * 1000);
        verdicts.Target("(5) window frames after a save", text, after <= 0.1);

        std::printf("(5) The window: File, Convert of the pack into UTF-8\n");
        std::vector<double> convertSeconds;
        std::vector<double> convertGaps;
        for (int run = 0; run < o.Runs; ++run) {
            const TTurns turns = ConvertTurns(english, local, *dialogs);
            convertSeconds.push_back(turns.Seconds);
            convertGaps.push_back(turns.LongestGap);
        }
        const double convertGap = *std::max_element(convertGaps.begin(), convertGaps.end());
        std::printf("  command -> converted word shown  median %.3f s; longest time between two "
                    "turns %.0f ms (runs:",
                    Median(convertSeconds), convertGap * 1000);
        for (double g : convertGaps) {
            std::printf(" %.0f", g * 1000);
        }
        std::printf(")\n");
        PrintConversionShare(english, local);
        std::snprintf(text, sizeof text, "every frame of a conversion <= 100 ms apart (%.0f ms)",
                      convertGap * 1000);
        verdicts.Target("(5) window frames during a conversion", text, convertGap <= 0.1);

        const std::string dictionary = "fr";
        if (Spelling::SpellingAvailable()) {
            std::printf("(5) The window: a load with the dictionary \"%s\" chosen\n",
                        dictionary.c_str());
            std::size_t findings = 0;
            const double whole = WholeSpelling(english, local, dictionary, findings);
            std::vector<double> spelledSeconds;
            std::vector<double> spelledGaps;
            for (int run = 0; run < o.Runs; ++run) {
                const TTurns turns = SpelledLoadTurns(english, local, dictionary);
                spelledSeconds.push_back(turns.Seconds);
                spelledGaps.push_back(turns.LongestGap);
            }
            const double spelledGap = *std::max_element(spelledGaps.begin(), spelledGaps.end());
            std::printf("  the whole pack's spelling in one go %.3f s (%zu findings)\n"
                        "  Finish -> first word and spelling marks in  median %.3f s; longest "
                        "time between two turns %.0f ms (runs:",
                        whole, findings, Median(spelledSeconds), spelledGap * 1000);
            for (double g : spelledGaps) {
                std::printf(" %.0f", g * 1000);
            }
            std::printf(")\n");
            std::snprintf(text, sizeof text,
                          "every frame of a spelled load <= 100 ms apart (%.0f ms)",
                          spelledGap * 1000);
            verdicts.Target("(5) window frames during a load's spelling", text, spelledGap <= 0.1);
        }
        verdicts.PrintSummary();
        TDialogs::Install(nullptr);
        if (madeWorkDir && !o.KeepWorkDir) {
            fs::remove_all(o.WorkDir);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "verbilo-bench-window: %s\n", e.what());
        return 1;
    }
}
