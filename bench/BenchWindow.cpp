// verbilo-bench-window: figure (5), the time from the open wizard's Finish to the first
// word shown in the main window, for a large local set, on any Qt platform (offscreen
// included). Takes the options of verbilo-bench; those of other figures are ignored.

#include "Dialogs.h"
#include "ErrorHandler.h"
#include "Generator.h"
#include "Measure.h"
#include "Options.h"
#include "WindowDriver.h"
#include "WizardForms.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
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
        Stop("choice", caption);
    }
    void Beep() override {}

private:
    [[noreturn]] static void Stop(const char* what, const QString& text) {
        throw std::runtime_error(std::string("unexpected ") + what + ": " + text.toStdString());
    }
};

// One measurement: a fresh window and wizard, as after start-up; only the Finish and the
// events it leaves behind are timed. Returns the seconds, or throws when no word shows.
double FinishToFirstWord(const std::string& english, const std::string& local) {
    TWindowDriver mainForm;
    mainForm.SkipStartWizard(); // the wizard is driven here, not opened by activation
    mainForm.Window().show();
    TWizardForm wizard(&mainForm.Window(), mainForm.Opener());
    wizard.loadFilesRadio->setChecked(true);
    wizard.Next();
    wizard.englishFolderEdit->setText(QFile::decodeName(english.c_str()));
    wizard.localFolderEdit->setText(QFile::decodeName(local.c_str()));
    QApplication::processEvents();

    const double t0 = Now();
    wizard.Finish();
    QApplication::processEvents();
    const double seconds = Now() - t0;

    if (!mainForm.CurrentWord() || mainForm.ValueEdit()->toPlainText().isEmpty()) {
        throw std::runtime_error("no word is shown after Finish");
    }
    return seconds;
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
        TDialogs::Install(std::make_unique<TNoDialogs>());

        const std::string english = o.WorkDir + "/WindowEnglish";
        const std::string local = o.WorkDir + "/WindowLocal";
        const TLanguagePair pair = WriteLanguagePair(o.FolderBytes, english, local);

        std::printf("(5) The window: from the wizard's Finish to the first word shown\n");
        std::printf("  platform %s; local %zu files %.1f MB (%zu words), English %.1f MB; "
                    "page cache warm\n",
                    qPrintable(QApplication::platformName()), pair.Local.size(),
                    pair.LocalBytes() / MB, pair.LocalWords, pair.EnglishBytes() / MB);
        FinishToFirstWord(english, local); // warms the page cache and the heap
        std::vector<double> samples;
        for (int run = 0; run < o.Runs; ++run) {
            samples.push_back(FinishToFirstWord(english, local));
        }
        const double median = Median(samples);
        std::printf("  Finish -> first word  median %.3f s  (runs:", median);
        for (double s : samples) {
            std::printf(" %.3f", s);
        }
        std::printf(")\n");
        PrintLangDataShare(english, local, o.Runs);
        TVerdicts verdicts;
        char text[96];
        std::snprintf(text, sizeof text, "first word shown within 1 s of Finish (%.3f s)", median);
        verdicts.Target("(5) window Finish -> first word", text, median < 1.0);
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
