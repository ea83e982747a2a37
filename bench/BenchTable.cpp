// verbilo-bench-table: figure (7), the Table page on a local set of a million words: the
// time to build the table's model and show its first screen, and the time of one filter
// keystroke, each against one value search (FindFirstValue) through the same set in the
// same run; and the memory of the model per word. Runs on any Qt platform (offscreen
// included) and takes the options of verbilo-bench (--max-words sets the size).

#include "Dialogs.h"
#include "ErrorHandler.h"
#include "Generator.h"
#include "Measure.h"
#include "Options.h"
#include "TranslationModel.h"
#include "WindowDriver.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace verbilo::bench;

namespace {

// The median seconds of runs calls of timed, each after an untimed call of before.
double MedianOf(int runs, const std::function<void()>& before,
                const std::function<void()>& timed) {
    std::vector<double> samples;
    for (int run = 0; run < runs; ++run) {
        // Runs once for each sample, outside the clock, because timed leaves the window changed
        // and the next sample must start from the same state.
        before();
        const double t0 = Now();
        timed();
        samples.push_back(Now() - t0);
    }
    return Median(samples);
}

void Usage() {
    std::printf("usage: verbilo-bench-table [--quick] [--max-words N] [--runs N]\n"
                "  (the other options of verbilo-bench are ignored; --only runs this figure\n"
                "  when it lists 7)\n");
}

} // namespace

int main(int argc, char** argv) {
    TOptions o;
    if (const auto status = ParseOptions(argc, argv, o, Usage)) {
        return *status;
    }
    if (!o.Wants('7')) {
        return 0;
    }
    try {
        TApplication application(argc, argv);
        TGenOptions g;
        // A fixed seed gives the same set on each run, so the figures of two runs can be compared.
        g.Seed = 11;
        // By the generator's shares an entry holds about 1.1 words: 95 in 100 hold one, 3 hold 3
        // to 8 and 2 hold none. For 1,000,000 words this asks for 909,090 entries, which come to
        // about a million.
        g.Entries = o.MaxWords * 10 / 11; // a list line holds several words
        g.EntriesPerVariable = 40;
        g.VariablesPerFile = 3;
        const TLanguagePair pair = GenerateLanguagePair(g);

        TWindowDriver form;
        form.SkipStartWizard();
        form.SetSets(MyParser::TLangFiles::FromBytes(pair.Local),
                     MyParser::TLangFiles::FromBytes(pair.English));
        MyParser::TLangFiles& local = *form.LocalSet();
        form.Pages()->setCurrentWidget(form.TablePage());
        // A fixed size keeps the number of rows to paint the same, and the window is shown and
        // painted here so that no sample below pays for its first layout.
        form.Window().resize(1000, 700);
        form.Window().show();
        QApplication::processEvents();
        TTranslationModel& model = *form.TableModel();

        std::printf("(7) The Table page: model and first screen, filter keystrokes, against one "
                    "value search through the set\n");
        std::printf("  local %zu words in %zu files, English %zu words; platform %s; %d runs\n",
                    pair.LocalWords, pair.Local.size(), pair.EnglishWords,
                    qPrintable(QApplication::platformName()), o.Runs);

        // The text must occur in no value, so that the search goes through the whole set instead
        // of ending at a first hit.
        const std::string nowhere = "no such text anywhere";
        const auto nothing = [] {};
        const double search = MedianOf(o.Runs, nothing, [&] { local.FindFirstValue(nowhere); });
        const double build = MedianOf(o.Runs, nothing, [&] {
            model.Reset(form.EnglishSet(), form.LocalSet());
            QApplication::processEvents();
        });
        // Serves as the untimed step: it lifts the filters and lets the event loop finish the work
        // that follows, so that none of it falls into the next sample.
        const auto unfiltered = [&] {
            form.Widget<QToolButton>("tableProblemButton")->setChecked(false);
            form.Widget<QToolButton>("tableUntranslatedButton")->setChecked(false);
            form.TableFilterEdit()->clear();
            QApplication::processEvents();
        };
        // Sets the text in one go, so a sample is one change of the filter whatever the length of
        // text, with the repaint it causes.
        const auto type = [&](const char* text) {
            return MedianOf(o.Runs, unfiltered, [&] {
                form.TableFilterEdit()->setText(QString::fromLatin1(text));
                QApplication::processEvents();
            });
        };
        const double textNone = type("no such text anywhere");
        const double textMany = type("e");
        const double state = MedianOf(o.Runs, unfiltered, [&] {
            form.Widget<QToolButton>("tableUntranslatedButton")->setChecked(true);
            QApplication::processEvents();
        });
        // Problem is switched on in the untimed part, so the sample holds only the change of text
        // with a state filter already at work.
        const double both = MedianOf(
            o.Runs,
            [&] {
                unfiltered();
                form.Widget<QToolButton>("tableProblemButton")->setChecked(true);
                QApplication::processEvents();
            },
            [&] {
                form.TableFilterEdit()->setText(QStringLiteral("forum"));
                QApplication::processEvents();
            });
        // Read before the filters are lifted: the last sample left both in place.
        const int keptByBoth = model.rowCount();

        // The most the model holds: sorted by a column of text and filtered.
        unfiltered();
        // The clock stops before the next turn of the event loop, so repainting is not in this
        // figure. The sort stays in force for the memory count below.
        const double sortStart = Now();
        form.TableView()->sortByColumn(TTranslationModel::KeyColumn, Qt::AscendingOrder);
        const double sort = Now() - sortStart;
        form.TableFilterEdit()->setText(QStringLiteral("e"));
        QApplication::processEvents();
        // Divides by AllRows, not by rowCount, which shrinks with the filter and would make the
        // share of a word look larger.
        const double perWord =
            static_cast<double>(model.MemoryBytes()) / static_cast<double>(model.AllRows());

        std::printf("  FindFirstValue, no hit (whole set)   %8.3f s\n", search);
        std::printf("  model built and first screen shown   %8.3f s  (%d rows)\n", build,
                    model.AllRows());
        std::printf("  keystroke: text kept by no row       %8.3f s  x%.2f of the search\n",
                    textNone, textNone / search);
        std::printf("  keystroke: text \"e\" (most rows)      %8.3f s  x%.2f\n", textMany,
                    textMany / search);
        std::printf("  keystroke: state Untranslated        %8.3f s  x%.2f\n", state,
                    state / search);
        std::printf("  keystroke: \"forum\" with Problem on   %8.3f s  x%.2f  (%d rows kept)\n",
                    both, both / search, keptByBoth);
        std::printf("  for comparison: sort by Key          %8.3f s (once)\n", sort);
        std::printf("  model memory, sorted and filtered    %8.2f bytes per word (the sets' word "
                    "indexes, which the first search builds, not counted)\n",
                    perWord);

        // The slowest of the four keystrokes is judged; building and sorting are only printed.
        // With a search of 0.050 s and a worst keystroke of 0.120 s the ratio is 2.40 and the
        // target of 3 is met.
        const double worst = std::max({textNone, textMany, state, both});
        TVerdicts verdicts;
        char text[128];
        std::snprintf(text, sizeof text, "filter keystroke <= 3 x one value search (worst x%.2f)",
                      worst / search);
        verdicts.Target("(7) table filter keystroke", text, worst <= 3 * search);
        std::snprintf(text, sizeof text, "model memory <= 16 bytes per word (%.2f)", perWord);
        verdicts.Target("(7) table model memory", text, perWord <= 16);
        verdicts.PrintSummary();
        // A missed target shows in the summary and leaves the exit status at 0; an exception gives
        // 1.
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "verbilo-bench-table: %s\n", e.what());
        return 1;
    }
}
